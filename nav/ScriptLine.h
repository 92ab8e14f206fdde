// ScriptLine: the recorded script line, in one place: the seven command forms and
// " *async*", writing a line (as the script window records it, and as the C++
// export states it) and reading lines back (the replay's parser). Portable: no
// <windows.h>. Part of quorvel.bpl, where the script window writes lines, and
// used from there by qvreplay.bpl; natively part of the library quorvel_nav.
//
// The recorder inserts the Path and Value texts verbatim, without any escaping,
// so a line is read by its fixed pieces only, never by scanning for quotes:
//
//   ClickMenuItem("P");          optionally followed by " *async*" (one space)
//   ClickButton("P");            optionally followed by " *async*"
//   val=GetEditText("P");
//   b=GetCheckBox("P");
//   SetEditText("P","V");
//   SetCheckBox("P",true);       or false, lower case
//   SetActivePage("P","V");
//   an empty line, or a line whose first characters are "//" (a comment)
//
// The fixed start of each form (up to and including its first quote) is not the
// start of any other, and no form starts or ends with a blank, so:
//
// - Blanks (spaces and tabs) before and after a line are dropped before it is
//   matched; they can never belong to an argument, so nothing is lost, and an
//   editor that indents or leaves trailing blanks does not break a script. Every
//   other character is taken exactly as it stands: `ClickButton( "x" );`,
//   `SetEditText("a", "b");` or `SetCheckBox("a",TRUE);` are errors.
// - One-argument forms (the clicks, the getters, SetCheckBox) are never
//   ambiguous: P is everything between the fixed start and the fixed end, quotes,
//   "\");" and " *async*" inside it included. A click line ending in "); *async*"
//   is asynchronous; ClickButton("x"); *async*"); is the synchronous click of the
//   path `x"); *async*`.
// - SetEditText and SetActivePage put `","` between their two texts, and either
//   text may itself contain `","`. The part between `SetEditText("` and the final
//   `");` must therefore contain `","` exactly once, counting overlapping
//   occurrences (`",","` holds two); otherwise the line is a script error, since
//   more than one split would fit and the replay cannot know which was typed.
//
// Lines end at LF, CR LF or a lone CR, so a text can never contain CR or LF.
// Lines are numbered from 1 and blank and comment lines count. A NUL character
// anywhere, a UTF-8 byte order mark at the start (the recorder writes the ANSI
// code page) and " *async*" after anything but a click are script errors too.
#pragma once

#include "System.h"

#include <vector>

enum TScriptCommand {
    scBlank,
    scComment,
    scClickMenuItem,
    scClickButton,
    scGetEditText,
    scGetCheckBox,
    scSetEditText,
    scSetCheckBox,
    scSetActivePage,
};

// One line of a checked script.
struct TScriptLine {
    int Number = 0;          // from 1; blank and comment lines count
    AnsiString Text;         // the line without its line end and outer blanks
    TScriptCommand Command = scBlank;
    AnsiString Path;         // the first text; for a comment, what follows "//"
    AnsiString Value;        // SetEditText's text, SetActivePage's tab-sheet path
    bool Checked = false;    // SetCheckBox's wanted state
    bool Async = false;      // a click followed by " *async*"
};

// One rejected line.
struct TScriptErrorLine {
    int Number = 0;
    AnsiString Text;         // as it stands in the script, outer blanks dropped
    AnsiString Reason;
};

// Raised by ParseScript for a script with at least one bad line; it lists every
// bad line, not only the first. This is the only exception the parser and the
// export raise. The message has one "line N: REASON: TEXT" row per bad line (the
// first 20, then a count of the rest); control characters of TEXT show as \xHH.
class EScriptError : public Exception {
public:
    explicit EScriptError(std::vector<TScriptErrorLine> Errors);
    const std::vector<TScriptErrorLine>& Errors() const { return FErrors; }

private:
    std::vector<TScriptErrorLine> FErrors;
};

// Checks the whole text and answers its lines, blank and comment lines included,
// in order. Raises EScriptError when any line is bad: then nothing is answered,
// so nothing of a bad script can run.
std::vector<TScriptLine> ParseScript(const AnsiString& Text);

// The line that the script window records for Line's command and texts: the texts
// inserted verbatim, " *async*" after an asynchronous click. For every line that
// ParseScript answers, WriteScriptLine gives back its Text.
AnsiString WriteScriptLine(const TScriptLine& Line);

// A command line's parts, for WriteScriptLine: Checked is SetCheckBox's state,
// Async a click's mark.
TScriptLine ScriptCommand(TScriptCommand Command, const AnsiString& Path,
                          const AnsiString& Value = AnsiString(), bool Checked = false, bool Async = false);

// The same call as a C++ statement for the export: each text a CppStringLiteral,
// " // *async*" after an asynchronous click; empty for a blank or comment line.
AnsiString CppScriptStatement(const TScriptLine& Line);

// Text as a C++ narrow string literal, quotes included, that denotes exactly these
// bytes: \" \\ \n \r \t are written as such, every other byte below 0x20, 0x7F and
// every byte above 0x7F as a three-digit octal escape (which never takes a
// following digit into it), and a '?' that follows a '?' as \? (so no trigraph
// such as ??= can form). NUL becomes \000; note that a literal is cut at its first
// NUL where it is turned into an AnsiString.
AnsiString CppStringLiteral(const AnsiString& Text);

// The line as the replay output shows it, e.g. for a getter's value.
inline const char* BoolText(bool B) { return B ? "true" : "false"; }
