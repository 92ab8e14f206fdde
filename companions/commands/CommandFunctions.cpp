#include "CommandFunctions.h"

#include "CommandActs.h"

namespace {

// One UI thread runs every script, so one list serves them all.
std::vector<AnsiString>& Failures()
{
    static std::vector<AnsiString> List;
    return List;
}

} // namespace

bool JudgeCheck(const TScriptLine& Check)
{
    const TCommandRow* Row = FindCommandRow(Check.Command);
    if (!Row || Row->Role != crCheck)
        return false;
    TControlValue Now;
    const bool Found = ReadCommand(*Row, Check, Now);
    AnsiString Why = CommandCheckFailure(Check, Found, Now.Text);
    if (Why.empty())
        return true;
    const AnsiString Reason = Found ? AnsiString() : CommandFailureReason(*Row, Check);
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
    return JudgeCheck(ScriptCommand(scCheckCheckBox, Path, AnsiString(), Expected));
}

bool CheckActivePage(const AnsiString& PagePath, const AnsiString& SheetPath)
{
    return JudgeCheck(ScriptCommand(scCheckActivePage, PagePath, SheetPath));
}

void KeepScriptFailure(const AnsiString& Failure)
{
    Failures().push_back(Failure);
}

std::vector<AnsiString> TakeScriptFailures()
{
    std::vector<AnsiString> Taken;
    Taken.swap(Failures());
    return Taken;
}
