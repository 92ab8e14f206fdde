#include "RecordedLine.h"

#include "CommandSet.h"
#include "ScriptCommands.h"

namespace {

// Why Line cannot stand in a script as itself: the replay would refuse it, or read
// another command, path or value from it (the texts go in verbatim). Empty when
// its written form, in Text, reads back as the very same line (CommandLineReadsBack).
AnsiString UnreadableBecause(const TScriptLine& Line, AnsiString& Text)
{
    if (CommandLineReadsBack(Line, Text))
        return AnsiString();
    const AnsiString Texts = Line.Path + '\n' + Line.Value;
    if (Line.Path.find_first_of("\r\n") != AnsiString::npos || Line.Value.find_first_of("\r\n") != AnsiString::npos)
        return "holds a line break";
    if (Texts.find('\0') != AnsiString::npos)
        return "holds a NUL character";
    if (Line.Path.find("\",\"") != AnsiString::npos || Line.Value.find("\",\"") != AnsiString::npos)
        return "holds \",\", which would make the line's texts ambiguous";
    return "cannot be written as a line that reads back the same";
}

// The comment that stands in a script for Line, which cannot (UnreadableBecause):
// the text of an edit, or else the command and its path, named so that the
// comment is one line of plain text whatever they hold.
AnsiString NotRecordedComment(const TScriptLine& Line, const AnsiString& Why)
{
    const TCommandRow* Row = FindCommandRow(Line.Command);
    if (Row && Row->Value == vkText)
        return "// not recorded: the text of " + EscapeControls(Line.Path) + " " + Why;
    return AnsiString("// not recorded: ") + (Row ? CommandName(*Row) : "a line") + " of " +
           EscapeControls(Line.Path) + ": it " + Why;
}

} // namespace

AnsiString RecordedText(const TScriptLine& Line, AnsiString& Why)
{
    AnsiString Text;
    Why = UnreadableBecause(Line, Text);
    return Why.empty() ? Text : NotRecordedComment(Line, Why);
}
