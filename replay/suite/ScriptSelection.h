// ScriptSelection: which scripts of a suite run, by their tags and names.
// Portable.
//
// A script's tags are in its leading comments (the comment and blank lines
// before its first command line), each a line "// tags: smoke, options": words
// separated by commas or blanks, compared without regard to case, several such
// lines adding up. --tag T (given again: any of them) keeps the scripts that
// have one of them, --exclude-tag T drops those that have one, and --grep
// PATTERN (an ECMAScript regular expression, given again: any of them) keeps
// those whose name in their folder (TSuiteCase::TestName, '/' between its parts)
// it finds a match in. A script is chosen when it passes every kind given.
#pragma once

#include "System.h"

#include <memory>
#include <vector>

// The tags of a script's text, in the order written, lower case, each once.
std::vector<AnsiString> ScriptTags(const AnsiString& Text);

class TScriptSelection {
public:
    TScriptSelection();

    void AddTag(const AnsiString& Tag);
    void AddExcludedTag(const AnsiString& Tag);
    // False, with Error, for a pattern that is no regular expression.
    bool AddPattern(const AnsiString& Pattern, AnsiString& Error);

    // Whether anything narrows the suite.
    bool Narrows() const;
    bool Chooses(const AnsiString& TestName, const std::vector<AnsiString>& Tags) const;
    // What the selection asks, for the message when it chooses nothing:
    // "--tag smoke --exclude-tag slow --grep 'log.*in'".
    AnsiString Described() const;

private:
    struct TPatterns;
    std::vector<AnsiString> FTags, FExcluded, FPatternTexts;
    std::shared_ptr<TPatterns> FPatterns;
};
