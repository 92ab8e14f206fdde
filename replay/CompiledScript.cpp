/*
 * Checks called from a script compiled as C++ return whether they held and add each failure's text
 * to one shared list, which TakeScriptFailures hands over and empties.
 */
#include "CompiledScript.h"

#include "ScriptCheck.h"

namespace {

// One UI thread runs every script, so one list serves them all.
std::vector<AnsiString>& Failures()
{
    static std::vector<AnsiString> List;
    return List;
}

// An empty reason from EvaluateCheck means the check held; a failed one is only noted, so the
// caller decides whether to go on.
bool Judge(const TScriptLine& Check)
{
    AnsiString Why = EvaluateCheck(Check);
    if (Why.empty())
        return true;
    AnsiString Call = CppScriptStatement(Check);
    Call.pop_back(); // the statement's semicolon
    Failures().push_back(Call + ": " + Why);
    return false;
}

} // namespace

bool CheckEditText(const AnsiString& Path, const AnsiString& Expected)
{
    return Judge(ScriptCommand(scCheckEditText, Path, Expected));
}

bool CheckCheckBox(const AnsiString& Path, bool Expected)
{
    return Judge(ScriptCommand(scCheckCheckBox, Path, AnsiString(), Expected));
}

bool CheckActivePage(const AnsiString& PagePath, const AnsiString& SheetPath)
{
    return Judge(ScriptCommand(scCheckActivePage, PagePath, SheetPath));
}

void ScriptStopped(int Line, const AnsiString& Why)
{
    Failures().push_back("line " + IntToStr(Line) + ": stopped: " + Why);
}

std::vector<AnsiString> TakeScriptFailures()
{
    std::vector<AnsiString> Taken;
    // Swapping with the empty vector also clears the shared list, so a second call returns only
    // failures added since.
    Taken.swap(Failures());
    return Taken;
}
