/*
 * Asks for a file name with the system's save dialog, then copies the memo's lines and hands them
 * to the script file writer. Each early exit puts its reason in Status and returns false, so the
 * caller has a sentence to show either way.
 */
#include "SaveScript.h"

#include "F_script.h"
#include "ScriptFileWriter.h"
#include "StdCtrls.h"

#include <vector>

#include <commdlg.h>

namespace {

using TGetSaveFileName = BOOL(WINAPI*)(OPENFILENAMEA*);

// comdlg32 (and the DLLs it pulls in) is loaded when the dialog is first wanted, not
// with the IDE; from the system folder, never through the search path.
TGetSaveFileName SaveDialog()
{
    // Runs once: a failed lookup is kept as null too, and later calls do not try again.
    static const TGetSaveFileName Proc = [] {
        char Folder[MAX_PATH];
        const UINT N = GetSystemDirectoryA(Folder, MAX_PATH);
        // 0 is failure; a result of MAX_PATH or more is the size needed, with Folder not filled
        // in.
        if (N == 0 || N >= MAX_PATH)
            return TGetSaveFileName(nullptr);
        HMODULE Module = LoadLibraryA((AnsiString(Folder, N) + "\\comdlg32.dll").c_str());
        if (!Module)
            return TGetSaveFileName(nullptr);
        return reinterpret_cast<TGetSaveFileName>(
            reinterpret_cast<void (*)()>(GetProcAddress(Module, "GetSaveFileNameA")));
    }();
    return Proc;
}

} // namespace

bool SaveScriptAs(TScriptForm* Window, HWND Owner, AnsiString& Status)
{
    if (!Window) {
        Status = "No script window to save: open one (File|New..., Quorvel) and record into it.";
        return false;
    }
    const TGetSaveFileName Dialog = SaveDialog();
    if (!Dialog) {
        Status = "No file dialog here: the Script page cannot be saved.";
        return false;
    }
    // Goes in as the suggested name and comes back as the full path chosen.
    char Name[MAX_PATH] = "script.txt";
    OPENFILENAMEA Save = {};
    Save.lStructSize = sizeof Save;
    Save.hwndOwner = Owner;
    // Pairs of label and pattern; the literal's own NUL after the last \0 makes the double NUL
    // that ends the list.
    Save.lpstrFilter = "Scripts (*.txt)\0*.txt\0All files\0*.*\0";
    Save.lpstrFile = Name;
    Save.nMaxFile = sizeof Name;
    Save.lpstrTitle = "Save Script As";
    Save.lpstrDefExt = "txt";
    // The IDE's current folder is not the dialog's to change.
    Save.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Zero means cancelled or failed; both are reported alike.
    if (!Dialog(&Save)) {
        Status = "Not saved.";
        return false;
    }
    // Read after the dialog closes, so lines added while it was open are saved too.
    std::vector<AnsiString> Text;
    TStrings* Memo = Window->ScriptMemo->GetLines();
    for (int I = 0; I < Memo->Count(); ++I)
        Text.push_back(Memo->Get(I));
    const int Lines = static_cast<int>(Text.size());
    AnsiString Reason;
    if (!WriteScriptFile(Name, Text, "\r\n", false, Reason)) {
        Status = "Not saved: " + Reason + ".";
        return false;
    }
    Status = "Saved " + IntToStr(Lines) + (Lines == 1 ? " line of " : " lines of ") + Window->GetName() +
             " to " + Name + "; it replays as it is (--replay, or Tools|Replay Script...).";
    return true;
}
