// ScriptLine: the recorded script line, in one place: the seven command forms, the
// three checks and " *async*", writing a line (as the script window records it,
// and as the C++ export states it) and reading lines back (the replay's parser).
// Each form is its command's row of the table (ScriptCommands.h): the call text,
// the arguments and what follows the path. Portable: no <windows.h>. Part of
// quorvel.bpl, where the script window writes lines, and used from there by
// qvreplay.bpl; natively the library quorvel_script.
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
//   CheckEditText("P","V");      the edit at P holds exactly V
//   CheckCheckBox("P",true);     or false: the box at P is in that state
//   CheckActivePage("P","V");    the page control at P shows the tab sheet at path V
//   an empty line, or a line whose first characters are "//" (a comment)
//
// The fixed start of each form (up to and including its first quote) is not the
// start of any other, and no form starts or ends with a blank, so:
//
// - Blanks (spaces and tabs) before and after a line are dropped before it is
//   matched, and so are all but one of the blanks before "*async*"; they can
//   never belong to an argument, so nothing is lost, and an editor that indents
//   or leaves blanks does not break a script. The line's Text is then the line as
//   the writer writes it. Every other character is taken exactly as it stands:
//   `ClickButton( "x" );`, `ClickButton("x");*async*`, `SetEditText("a", "b");`
//   or `SetCheckBox("a",TRUE);` are errors.
// - The three Check forms state what a control holds, for a replay to compare;
//   they act on nothing. CheckCheckBox reads like SetCheckBox, CheckEditText and
//   CheckActivePage like SetEditText.
// - One-text forms (the clicks, the getters, SetCheckBox, CheckCheckBox): P is
//   everything between the fixed start and the fixed end, quotes, "\");" and
//   "*async*" inside it included. A click line ending in "); *async*" is
//   asynchronous; ClickButton("x"); *async*"); is the synchronous click of the
//   path `x"); *async*`. A P that holds `","` is a script error: the line reads
//   as a call with two texts (`ClickButton("a","b");`), and its export would
//   compile as one.
// - SetEditText, SetActivePage, CheckEditText and CheckActivePage put `","`
//   between their two texts, and either text may itself contain `","`. The part
//   between `SetEditText("` and the final `");` must therefore contain `","`
//   exactly once, counting overlapping occurrences (`",","` holds two); otherwise the line is a script error, since
//   more than one split would fit and the replay cannot know which was typed.
//
// Lines end at LF, CR LF or a lone CR, so a text can never contain CR or LF.
// Lines are numbered from 1 and blank and comment lines count. A NUL character
// anywhere, a UTF-8 byte order mark at the start (the recorder writes the ANSI
// code page), UTF-16 text and " *async*" after anything but a click are script
// errors too. So is a script larger than kMaxScriptBytes or longer than
// kMaxScriptLines lines: far beyond anything recorded, and what the replay would
// hold of it in memory grows with it.
#pragma once

#include "ScriptCommands.h"
#include "System.h"

#include <vector>


// One line of a checked script.
struct TScriptLine {
    int Number = 0;          // from 1; blank and comment lines count
    AnsiString Text;         // the line without its line end and outer blanks
    TScriptCommand Command = scBlank;
    AnsiString Path;         // the first text; for a comment, what follows "//"
    AnsiString Value;        // the text set or expected, or the tab sheet's path
    bool Checked = false;    // SetCheckBox's wanted state, CheckCheckBox's expected one
    bool Async = false;      // a click followed by " *async*"
};

// The most a script may be: 8 MiB, ten times what a script window holds after
// 10,000 recorded commands, with room for a few values of a megabyte.
constexpr size_t kMaxScriptBytes = 8u << 20;
// The most lines a script may have: ten times those 10,000 commands.
constexpr int kMaxScriptLines = 100000;

// One rejected line.
struct TScriptErrorLine {
    int Number = 0;          // 0: the script as a whole (too big, UTF-16)
    AnsiString Text;         // as it stands in the script, outer blanks dropped
    AnsiString Reason;
};

// Raised by ParseScript for a script with at least one bad line; it lists the bad
// lines, not only the first (up to kKeptErrors of them, and how many there are).
// This is the only exception the parser and the export raise. The message has one
// "line N: REASON: TEXT" row per bad line (the first 20, then a count of the
// rest), or the one REASON of a script refused as a whole; control characters of
// TEXT show as \xHH, and a TEXT longer than 80 characters shows its start and its
// length.
class EScriptError : public Exception {
public:
    static constexpr size_t kKeptErrors = 1000;
    // Errors holds at most kKeptErrors lines; Count is how many lines are bad
    // (Errors.size() when 0).
    explicit EScriptError(std::vector<TScriptErrorLine> Errors, int Count = 0);
    const std::vector<TScriptErrorLine>& Errors() const { return FErrors; }
    int Count() const { return FCount; }

private:
    std::vector<TScriptErrorLine> FErrors;
    int FCount;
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

// Text with its control characters (below 0x20, and DEL) escaped as CppStringLiteral
// escapes them and every other byte as it is: a replay row shows a line or a message
// this way, so that it never carries an ESC, a BEL or a BS to a terminal.
AnsiString EscapeControls(const AnsiString& Text);

// The line as the replay output shows it, e.g. for a getter's value.
inline const char* BoolText(bool B) { return B ? "true" : "false"; }

// A check's verdict on what its path holds now. Found is false when the path names
// no control of the check's kind (an edit, a check box, a page control); Actual is
// the edit's text, "true" or "false", or the path of the page control's active
// sheet (empty when it shows none). Answers an empty text when the check holds,
// otherwise why not, the texts as C++ literals:
//   expected "Tour", actual "Project1"
//   expected true, actual false
//   expected "V", but the path names no edit
AnsiString CheckFailure(const TScriptLine& Check, bool Found, const AnsiString& Actual);
