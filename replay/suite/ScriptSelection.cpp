/*
 * Reads the tags from a script's leading comments and decides by tags and name patterns whether
 * the script is chosen. ScriptTags, AddTag and AddExcludedTag all store lower case, so Chooses can
 * compare tags exactly. A selection to which nothing was added chooses every script.
 */
#include "ScriptSelection.h"

#include <regex>

namespace {

// Changes ASCII letters only; other bytes stay as they are, whatever the locale.
AnsiString Lower(AnsiString S)
{
    for (char& C : S)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return S;
}

bool Blank(char C)
{
    return C == ' ' || C == '\t';
}

bool Has(const std::vector<AnsiString>& List, const AnsiString& Item)
{
    for (const AnsiString& L : List)
        if (L == Item)
            return true;
    return false;
}

} // namespace

std::vector<AnsiString> ScriptTags(const AnsiString& Text)
{
    std::vector<AnsiString> Tags;
    size_t Pos = 0;
    while (Pos < Text.size()) {
        size_t End = Text.find('\n', Pos);
        if (End == AnsiString::npos)
            End = Text.size();
        size_t A = Pos, B = End;
        Pos = End + 1;
        while (A < B && (Blank(Text[A]) || Text[A] == '\r'))
            ++A;
        while (B > A && (Blank(Text[B - 1]) || Text[B - 1] == '\r'))
            --B;
        // A blank line does not end the leading comments.
        if (A == B)
            continue;
        if (Text.compare(A, 2, "//") != 0)
            break;  // the first command line ends the leading comments
        A += 2;
        while (A < B && Blank(Text[A]))
            ++A;
        // Several such lines add up. "// Tags: Smoke, ui smoke" gives "smoke" and "ui": a repeated
        // tag is dropped.
        if (Lower(Text.substr(A, 5)) != "tags:")
            continue;
        AnsiString Word;
        // Runs one past the end, where a comma is assumed, so that the last word is stored like
        // the others.
        for (size_t I = A + 5; I <= B; ++I) {
            const char C = I < B ? Text[I] : ',';
            if (C == ',' || Blank(C)) {
                if (!Word.empty() && !Has(Tags, Lower(Word)))
                    Tags.push_back(Lower(Word));
                Word.clear();
            } else {
                Word += C;
            }
        }
    }
    return Tags;
}

struct TScriptSelection::TPatterns {
    std::vector<std::regex> List;
};

TScriptSelection::TScriptSelection() : FPatterns(std::make_shared<TPatterns>()) {}

void TScriptSelection::AddTag(const AnsiString& Tag)
{
    FTags.push_back(Lower(Tag));
}

void TScriptSelection::AddExcludedTag(const AnsiString& Tag)
{
    FExcluded.push_back(Lower(Tag));
}

bool TScriptSelection::AddPattern(const AnsiString& Pattern, AnsiString& Error)
{
    try {
        // A copy of the selection shares its patterns: a new one makes them its own.
        FPatterns = std::make_shared<TPatterns>(*FPatterns);
        // An expression that does not compile throws here, before its text is recorded, so the
        // selection still chooses as before.
        FPatterns->List.emplace_back(Pattern, std::regex::ECMAScript);
    } catch (const std::regex_error& E) {
        Error = "--grep takes a regular expression, not '" + Pattern + "': " + E.what();
        return false;
    }
    FPatternTexts.push_back(Pattern);
    return true;
}

bool TScriptSelection::Narrows() const
{
    return !FTags.empty() || !FExcluded.empty() || !FPatternTexts.empty();
}

bool TScriptSelection::Chooses(const AnsiString& TestName, const std::vector<AnsiString>& Tags) const
{
    // One of the wanted tags is enough, but each kind of condition must hold.
    if (!FTags.empty()) {
        bool Any = false;
        for (const AnsiString& T : FTags)
            Any = Any || Has(Tags, T);
        if (!Any)
            return false;
    }
    // Exclusion outweighs a wanted tag: with --tag smoke and --exclude-tag slow, a script that has
    // both is not chosen.
    for (const AnsiString& T : FExcluded)
        if (Has(Tags, T))
            return false;
    if (!FPatterns->List.empty()) {
        // Slashes are made uniform in a copy, so the pattern "forms/edit" finds "forms\edit".
        AnsiString Name = TestName;
        for (char& C : Name)
            if (C == '\\')
                C = '/';
        bool Any = false;
        for (const std::regex& R : FPatterns->List)
            Any = Any || std::regex_search(Name, R);
        if (!Any)
            return false;
    }
    return true;
}

AnsiString TScriptSelection::Described() const
{
    AnsiString D;
    // Puts a blank before each option but the first, as in "--tag smoke --grep 'edit'".
    auto Add = [&](const char* Option, const AnsiString& Value) {
        D += (D.empty() ? "" : " ") + AnsiString(Option) + " " + Value;
    };
    for (const AnsiString& T : FTags)
        Add("--tag", T);
    for (const AnsiString& T : FExcluded)
        Add("--exclude-tag", T);
    for (const AnsiString& P : FPatternTexts)
        Add("--grep", "'" + P + "'");
    return D;
}
