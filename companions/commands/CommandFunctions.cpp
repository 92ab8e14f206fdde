/*
 * Judges the checks of an exported script and collects the failures. Each Check function builds a
 * script line from its arguments and passes it to JudgeCheck, which finds the command's row, reads
 * the control and has the result compared. A check that fails adds one sentence to a list they all
 * share. TakeScriptFailures hands that list over and empties it, so a runner that wants one
 * script's failures has to take them before the next script starts.
 */
#include "CommandFunctions.h"

#include "CommandActs.h"

namespace {

// One UI thread runs every script, so one list serves them all.
std::vector<AnsiString>& Failures()
{
    // Built on the first call, so a failure can be kept even while other static objects are still
    // being constructed.
    static std::vector<AnsiString> List;
    return List;
}

} // namespace

bool JudgeCheck(const TScriptLine& Check)
{
    const TCommandRow* Row = FindCommandRow(Check.Command);
    // A command that is in neither table, or is no check, answers false without keeping a failure.
    if (!Row || Row->Role != crCheck)
        return false;
    TControlValue Now;
    const bool Found = ReadCommand(*Row, Check, Now);
    // Found goes along with the text because a missing control and one that holds an empty text
    // can both arrive here with an empty text.
    AnsiString Why = CommandCheckFailure(Check, Found, Now.Text);
    if (Why.empty())
        return true;
    // What the path names instead, or what the act could not find there: the
    // reason the replay's row gives after the verdict.
    const AnsiString Reason = CommandFailureReason(*Row, Check);
    if (!Reason.empty())
        Why += "; " + Reason;
    AnsiString Call = CommandStatement(Check);
    Call.pop_back(); // the statement's semicolon
    KeepScriptFailure(Call + ": " + Why);
    return false;
}

bool CheckEditText(const AnsiString& Path, const AnsiString& Expected)
{
    return JudgeCheck(ScriptCommand(scCheckEditText, Path, Expected));
}

bool CheckCheckBox(const AnsiString& Path, bool Expected)
{
    // The expected state goes in as the flag, with an empty text in the value's place.
    return JudgeCheck(ScriptCommand(scCheckCheckBox, Path, AnsiString(), Expected));
}

bool CheckActivePage(const AnsiString& PagePath, const AnsiString& SheetPath)
{
    // SheetPath need not be spelled as the read spells it: ReadCommand takes over the check's
    // spelling when both paths name the same component.
    return JudgeCheck(ScriptCommand(scCheckActivePage, PagePath, SheetPath));
}

bool CheckListItem(const AnsiString& Path, const AnsiString& Expected)
{
    return JudgeCheck(ScriptCommand(scCheckListItem, Path, Expected));
}

bool CheckListHolds(const AnsiString& Path, const AnsiString& Item)
{
    return JudgeCheck(ScriptCommand(scCheckListHolds, Path, Item));
}

bool CheckListCount(const AnsiString& Path, const AnsiString& Expected)
{
    return JudgeCheck(ScriptCommand(scCheckListCount, Path, Expected));
}

bool CheckMemoText(const AnsiString& Path, const AnsiString& Expected)
{
    return JudgeCheck(ScriptCommand(scCheckMemoText, Path, Expected));
}

bool CheckMemoLine(const AnsiString& Path, const AnsiString& Expected)
{
    return JudgeCheck(ScriptCommand(scCheckMemoLine, Path, Expected));
}

bool CheckMemoCaret(const AnsiString& Path, const AnsiString& Expected)
{
    return JudgeCheck(ScriptCommand(scCheckMemoCaret, Path, Expected));
}

bool CheckMemoSelection(const AnsiString& Path, const AnsiString& Expected)
{
    return JudgeCheck(ScriptCommand(scCheckMemoSelection, Path, Expected));
}

bool CheckTreeNode(const AnsiString& Path, const AnsiString& Expected)
{
    return JudgeCheck(ScriptCommand(scCheckTreeNode, Path, Expected));
}

bool CheckTreeHolds(const AnsiString& Path, const AnsiString& Node)
{
    return JudgeCheck(ScriptCommand(scCheckTreeHolds, Path, Node));
}

bool CheckCaption(const AnsiString& Path, const AnsiString& Expected)
{
    return JudgeCheck(ScriptCommand(scCheckCaption, Path, Expected));
}

bool CheckAbsent(const AnsiString& Path, const AnsiString& Seconds)
{
    // Seconds must still be a valid time although nothing waits for it: "abc" fails the check even
    // when nothing is shown at Path.
    return JudgeCheck(ScriptCommand(scCheckAbsent, Path, Seconds));
}

bool CheckEnabled(const AnsiString& Path, bool Expected)
{
    return JudgeCheck(ScriptCommand(scCheckEnabled, Path, AnsiString(), Expected));
}

bool CheckShown(const AnsiString& Path, bool Expected)
{
    return JudgeCheck(ScriptCommand(scCheckShown, Path, AnsiString(), Expected));
}

bool CheckProperty(const AnsiString& Path, const AnsiString& Expected)
{
    return JudgeCheck(ScriptCommand(scCheckProperty, Path, Expected));
}

bool CheckCaptionHolds(const AnsiString& Path, const AnsiString& Part)
{
    return JudgeCheck(ScriptCommand(scCheckCaptionHolds, Path, Part));
}

bool CheckComboText(const AnsiString& Path, const AnsiString& Expected)
{
    return JudgeCheck(ScriptCommand(scCheckComboText, Path, Expected));
}

bool CheckComboHolds(const AnsiString& Path, const AnsiString& Item)
{
    return JudgeCheck(ScriptCommand(scCheckComboHolds, Path, Item));
}

bool CheckItemChecked(const AnsiString& Path, const AnsiString& Item)
{
    return JudgeCheck(ScriptCommand(scCheckItemChecked, Path, Item));
}

bool CheckListItems(const AnsiString& Path, const AnsiString& Items)
{
    return JudgeCheck(ScriptCommand(scCheckListItems, Path, Items));
}

void KeepScriptFailure(const AnsiString& Failure)
{
    Failures().push_back(Failure);
}

std::vector<AnsiString> TakeScriptFailures()
{
    std::vector<AnsiString> Taken;
    // The swap moves the sentences out without copying them and leaves the shared list empty, so a
    // second call straight after returns nothing.
    Taken.swap(Failures());
    return Taken;
}
