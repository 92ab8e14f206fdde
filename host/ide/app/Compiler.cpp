/*
 * Derives diagnostics from text alone and converts them to and from Message view lines. Diagnose
 * cuts the text into lines and lets Directive test each one, MessageLine formats a result, and
 * ParseMessageLine recovers the file and line from that format. The formatter and the parser must
 * change together, as the parser relies on the "] ", "(" and "): " marks.
 */
#include "Compiler.h"

namespace {

AnsiString Trim(const AnsiString& S)
{
    // Carriage returns count as blanks, so a line ended by "\r\n" gives the same directive text as
    // one ended by "\n".
    const size_t First = S.find_first_not_of(" \t\r");
    if (First == AnsiString::npos)
        return AnsiString();
    return S.substr(First, S.find_last_not_of(" \t\r") - First + 1);
}

// The text after the directive when Line holds it (after blanks alone), else false.
bool Directive(const AnsiString& Line, const char* Name, AnsiString& Rest)
{
    const AnsiString T = Trim(Line);
    const AnsiString Word = AnsiString("#") + Name;
    if (T.compare(0, Word.size(), Word) != 0)
        return false;
    // The word must end here: "#errors" is no "#error", while "#error" alone matches with an empty
    // text.
    if (T.size() > Word.size() && T[Word.size()] != ' ' && T[Word.size()] != '\t')
        return false;
    Rest = Trim(T.substr(Word.size()));
    return true;
}

} // namespace

AnsiString TDiagnostic::MessageLine() const
{
    return AnsiString(Kind == dkError ? "[C++ Error] " : "[C++ Warning] ") + FileName + "(" + IntToStr(Line) +
           "): " + (Kind == dkError ? "Error directive: " : "Warning directive: ") + Text;
}

std::vector<TDiagnostic> Diagnose(const AnsiString& FileName, const AnsiString& Text)
{
    std::vector<TDiagnostic> Found;
    int Number = 0;
    for (size_t Start = 0; Start < Text.size();) {
        size_t End = Text.find('\n', Start);
        if (End == AnsiString::npos)
            End = Text.size();
        ++Number;
        const AnsiString Line = Text.substr(Start, End - Start);
        AnsiString Rest;
        if (Directive(Line, "error", Rest))
            Found.push_back({dkError, FileName, Number, Rest});
        else if (Directive(Line, "warning", Rest))
            Found.push_back({dkWarning, FileName, Number, Rest});
        // Steps over the line break; on a last line without one, Start becomes size + 1 and the
        // loop ends.
        Start = End + 1;
    }
    return Found;
}

int LineCount(const AnsiString& Text)
{
    int N = 0;
    for (char C : Text)
        N += C == '\n';
    // "a\nb" has one break plus an unfinished last line, so 2; "a\n" gives 1.
    return N + (!Text.empty() && Text.back() != '\n');
}

bool ParseMessageLine(const AnsiString& Line, AnsiString& FileName, int& LineNumber)
{
    // In "[C++ Error] Unit1.cpp(12): ..." Bracket is 10 and Open is 21, so the name starts at 12
    // and is 21 - 10 - 2 = 9 characters long.
    const size_t Bracket = Line.find("] ");
    const size_t Open = Line.find('(', Bracket == AnsiString::npos ? 0 : Bracket);
    const size_t Close = Open == AnsiString::npos ? Open : Line.find("): ", Open);
    if (Bracket == AnsiString::npos || Open == AnsiString::npos || Close == AnsiString::npos || Close == Open + 1)
        return false;
    int N = 0;
    for (size_t I = Open + 1; I < Close; ++I) {
        // The bound is tested before N grows, so N stays far below the limit of int however many
        // digits follow.
        if (Line[I] < '0' || Line[I] > '9' || N > 1000000)
            return false;
        N = N * 10 + (Line[I] - '0');
    }
    FileName = Line.substr(Bracket + 2, Open - Bracket - 2);
    LineNumber = N;
    return !FileName.empty() && N > 0;
}
