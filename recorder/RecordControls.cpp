// The recorder's rules for what a control holds once the person is done with it
// (Recorder.h lists them): an edit's and a combo box's text, the page shown,
// choices in lists, combo boxes and trees, a check-list's ticks, typing into a
// memo, and the keys that are lines of their own. What a person does to a memo is written
// as the keys that did it, so a replay makes the IDE react as it did (a
// completion list after "."), not as its final text.
#include "Recorder.h"

#include "CommandActs.h"
#include "KeyInput.h"
#include "ListControls.h"
#include "ScriptValues.h"
#include "TreeControls.h"

#include "CheckLst.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "Quorvel_nav.h"
#include "ScriptCheck.h"
#include "StdCtrls.h"

#include <commctrl.h>

namespace {

// The name PressKey takes for Key with those modifiers, empty for a key that has none.
AnsiString KeyName(WORD Key, bool Shift, bool Ctrl, bool Alt)
{
    static const struct {
        WORD Key;
        const char* Name;
    } kNames[] = {
        {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},   {VK_TAB, "Tab"},   {VK_SPACE, "Space"}, {VK_BACK, "Backspace"},
        {VK_DELETE, "Del"},   {VK_INSERT, "Ins"},   {VK_HOME, "Home"}, {VK_END, "End"},     {VK_PRIOR, "PgUp"},
        {VK_NEXT, "PgDn"},    {VK_LEFT, "Left"},    {VK_RIGHT, "Right"}, {VK_UP, "Up"},     {VK_DOWN, "Down"},
    };
    AnsiString Name;
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
        Name = AnsiString(1, static_cast<char>(Key));
    else if (Key >= VK_F1 && Key <= VK_F12)
        Name = "F" + IntToStr(Key - VK_F1 + 1);
    for (const auto& K : kNames)
        if (K.Key == Key)
            Name = K.Name;
    if (Name.empty())
        return Name;
    return AnsiString(Ctrl ? "Ctrl+" : "") + (Shift ? "Shift+" : "") + (Alt ? "Alt+" : "") + Name;
}

bool IsModifier(WORD Key)
{
    return Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU;
}

// A memo's keys that change it or move its caret without making a character.
bool IsEditingKey(WORD Key)
{
    switch (Key) {
    case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        return true;
    }
    return false;
}

// The text of the Index-th item as a choice names it: its text when no other
// item has it, else nothing (the index says it then).
bool UniqueText(const std::vector<AnsiString>& Items, int Index)
{
    return FindListItem(Items, Items[static_cast<size_t>(Index)], 2) < 0;
}

} // namespace

TControl* TRecorder::KeyControl(HWND Window) const
{
    if (TControl* C = IdeControl(Window))
        return C;
    // A combo box's edit is a window of the system's, inside the box's own.
    auto* Combo = dynamic_cast<TComboBox*>(IdeControl(GetParent(Window)));
    return Combo;
}

void TRecorder::ChoiceMade(HWND From, WORD Code)
{
    TControl* C = IdeControl(From);
    std::vector<AnsiString> Items;
    const int Index = ListIndexOf(C);
    const AnsiString Path = PathOfComponent(C);
    if (!ListItemsOf(C, Items) || Index < 0 || Index >= static_cast<int>(Items.size()) || Path.empty())
        return;
    TScriptCommand Command = scSetListItem;
    if (auto* Combo = dynamic_cast<TComboBox*>(C)) {
        Command = scSetComboItem;
        if (From == FEdit || GetParent(FEdit) == From)
            FEditText = Combo->GetText(); // the choice gave it its text; nothing is typed
    } else if (dynamic_cast<TCheckListBox*>(C)) {
        Command = scSetCheckListItem;
    }
    if (Command == scSetListItem && !UniqueText(Items, Index))
        EmitLine(ScriptCommand(scSetListIndex, Path, IntToStr(Index)));
    else
        EmitLine(ScriptCommand(Command, Path, Items[static_cast<size_t>(Index)]));
    FActionRecorded = true;
}

// A tree's own mouse handling takes messages of its own before it notifies its
// parent, so what a person changed in a tree is read from the tree once the
// input is over (CompareTree), not from its notifications.
namespace {

void TreeState(TTreeView* Tree, const void*& Selected, std::vector<std::pair<const void*, bool>>& Open)
{
    Selected = Tree->GetSelected();
    Open.clear();
    std::vector<TTreeNode*> Stack;
    for (int I = Tree->GetItems()->TopCount() - 1; I >= 0; --I)
        Stack.push_back(Tree->GetItems()->GetTop(I));
    while (!Stack.empty()) {
        TTreeNode* N = Stack.back();
        Stack.pop_back();
        Open.push_back({N, N->GetExpanded() && N->Count() > 0});
        for (int J = N->Count() - 1; J >= 0; --J)
            Stack.push_back(N->GetItem(J));
    }
}

TTreeNode* NodeIn(TTreeView* Tree, const void* Node)
{
    std::vector<TTreeNode*> Stack;
    for (int I = 0; I < Tree->GetItems()->TopCount(); ++I)
        Stack.push_back(Tree->GetItems()->GetTop(I));
    while (!Stack.empty()) {
        TTreeNode* N = Stack.back();
        Stack.pop_back();
        if (N == Node)
            return N;
        for (int J = 0; J < N->Count(); ++J)
            Stack.push_back(N->GetItem(J));
    }
    return nullptr;
}

} // namespace

void TRecorder::CompareTree()
{
    auto* Tree = dynamic_cast<TTreeView*>(FTree ? IdeControl(FTree) : nullptr);
    if (!Tree) {
        FTree = nullptr;
        return;
    }
    const void* Selected = nullptr;
    std::vector<std::pair<const void*, bool>> Open;
    TreeState(Tree, Selected, Open);
    const AnsiString Path = PathOfComponent(Tree);
    // Opened or closed first: a node chosen may have opened its parents.
    for (const auto& [Node, IsOpen] : Open)
        for (const auto& [Was, WasOpen] : FTreeOpen)
            if (Was == Node && WasOpen != IsOpen)
                if (TTreeNode* N = NodeIn(Tree, Node)) {
                    EmitLine(ScriptCommand(IsOpen ? scSetTreeExpanded : scSetTreeCollapsed, Path, TreeNodePath(N)));
                    FActionRecorded = true;
                }
    if (Selected != FTreeSelected && Selected) {
        EmitLine(ScriptCommand(scSetTreeNode, Path, TreeNodePath(static_cast<const TTreeNode*>(Selected))));
        FActionRecorded = true;
    }
    FTreeSelected = Selected;
    FTreeOpen = Open;
}

void TRecorder::ControlInput(MSG& Msg, TControl* C)
{
    if (auto* Tree = dynamic_cast<TTreeView*>(C)) {
        // Watched from the first input on, until input goes to another control.
        if (FTree != Msg.hwnd) {
            FTree = Msg.hwnd;
            TreeState(Tree, FTreeSelected, FTreeOpen);
        }
        return;
    }
    if (Msg.message == WM_LBUTTONDOWN || Msg.message == WM_KEYDOWN) {
        CompareTree();
        FTree = nullptr;
    }
    if (auto* Checks = dynamic_cast<TCheckListBox*>(C)) {
        // Its ticks before the input is handled; compared once it has been.
        if ((Msg.message == WM_LBUTTONDOWN || Msg.message == WM_KEYDOWN) && !FChecks) {
            FChecks = Msg.hwnd;
            FTicks.clear();
            for (int I = 0; I < Checks->GetItems()->Count(); ++I)
                FTicks.push_back(Checks->GetChecked(I));
        }
        return;
    }
    if (Msg.message == WM_LBUTTONDBLCLK && dynamic_cast<TListBox*>(C)) {
        std::vector<AnsiString> Items;
        const int Index = static_cast<TListBox*>(C)->ItemAtPos(static_cast<short>(LOWORD(Msg.lParam)),
                                                                static_cast<short>(HIWORD(Msg.lParam)));
        if (ListItemsOf(C, Items) && Index >= 0 && Index < static_cast<int>(Items.size())) {
            if (UniqueText(Items, Index))
                EmitLine(ScriptCommand(scDoubleClickListItem, PathOfComponent(C), Items[static_cast<size_t>(Index)]));
            else
                Emit("// not recorded: a double click on item " + IntToStr(Index) + " of " +
                     EscapeControls(PathOfComponent(C)) + ", whose text another item has too");
            FActionRecorded = true;
        }
        return;
    }
    if (Msg.message != WM_CHAR || !dynamic_cast<TMemo*>(C))
        return;
    const char Ch = static_cast<char>(Msg.wParam);
    if (Ch == '\b') {
        FlushTyping();
        EmitLine(ScriptCommand(scPressKey, PathOfComponent(C), "Backspace"));
        return;
    }
    // Ctrl and a letter make a control character: the key's line says it.
    if (static_cast<unsigned char>(Ch) < 0x20 && Ch != '\r' && Ch != '\t')
        return;
    if (FTyping != Msg.hwnd)
        FlushTyping();
    FTyping = Msg.hwnd;
    FTyped += Ch == '\r' ? AnsiString("\\n") : EscapeLineBreaks(AnsiString(1, Ch));
}

bool TRecorder::ControlKey(MSG& Msg, TWinControl* Control)
{
    const WORD Key = static_cast<WORD>(Msg.wParam);
    if (!Control || IsModifier(Key))
        return false;
    const bool Shift = GetKeyState(VK_SHIFT) < 0, Ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool Alt = (Msg.lParam & (1 << 29)) != 0;
    const bool Memo = dynamic_cast<TMemo*>(Control) != nullptr;
    const bool FKey = Key >= VK_F1 && Key <= VK_F12;
    // Keys a memo takes as editing, and shortcuts: a key with Ctrl, or an F key.
    // The others make characters (typing) or are the dialog's (Enter, Esc, Tab);
    // Alt and a letter opens a menu, whose pick is recorded, and Ctrl+Tab turns
    // a page, which is recorded as the page set.
    if (Alt || Key == VK_TAB || !(Ctrl || FKey || (Memo && IsEditingKey(Key))))
        return false;
    const AnsiString Name = KeyName(Key, Shift, Ctrl, Alt);
    const AnsiString Path = PathOfComponent(Control);
    if (Name.empty() || Path.empty() || FClick.Active)
        return false;
    FlushTyping();
    if (Memo && IsEditingKey(Key) && !Ctrl && !Alt) {
        EmitLine(ScriptCommand(scPressKey, Path, Name));
        return true;
    }
    // A shortcut is a click of the key: it may open a dialog, so its line waits
    // for the key's handling to return or a modal loop to start (" *async*").
    FClick = TPendingClick();
    FClick.Active = true;
    FClick.Command = scPressKey;
    FClick.Path = Path;
    FClick.Value = Name;
    FClick.Form = GetParentForm(Control);
    FClick.FormWasModal = FClick.Form && FClick.Form->IsModal();
    if (FClick.Form)
        FreeNotification(FClick.Form);
    PostEndMark();
    return true;
}

void TRecorder::FlushTyping()
{
    if (!FTyping || FFlushing)
        return;
    const HWND Window = FTyping;
    const AnsiString Typed = FTyped;
    FTyping = nullptr;
    FTyped.clear();
    TControl* C = IdeControl(Window);
    if (!C || Typed.empty())
        return;
    FFlushing = true;
    EmitLine(ScriptCommand(scTypeText, PathOfComponent(C), Typed));
    FFlushing = false;
}

void TRecorder::CompareChecks()
{
    const HWND Window = FChecks;
    const std::vector<bool> Before = FTicks;
    FChecks = nullptr;
    FTicks.clear();
    auto* Checks = dynamic_cast<TCheckListBox*>(Window ? IdeControl(Window) : nullptr);
    if (!Checks)
        return;
    std::vector<AnsiString> Items;
    ListItemsOf(Checks, Items);
    for (int I = 0; I < static_cast<int>(Items.size()) && I < static_cast<int>(Before.size()); ++I) {
        const bool Now = Checks->GetChecked(I);
        if (Now == Before[static_cast<size_t>(I)])
            continue;
        if (UniqueText(Items, I))
            EmitLine(ScriptCommand(Now ? scSetItemChecked : scSetItemUnchecked, PathOfComponent(Checks),
                                   Items[static_cast<size_t>(I)]));
        else
            Emit("// not recorded: the tick of item " + IntToStr(I) + " of " + EscapeControls(PathOfComponent(Checks)) +
                 ", whose text another item has too");
        FActionRecorded = true;
    }
}

// ---- Edits, combo boxes and pages ----

void TRecorder::CommitEdit(HWND Window)
{
    if (Window != FEdit)
        return;
    auto* Edit = dynamic_cast<TControl*>(IdeControl(Window));
    if (!dynamic_cast<TEdit*>(Edit))
        Edit = dynamic_cast<TComboBox*>(KeyControl(Window));
    if (!Edit)
        return;
    const AnsiString Text = Edit->GetText();
    // A form that is closing takes the focus from its edit: nothing is committed then.
    if (Text == FEditText || !IsWindowVisible(GetAncestor(Window, GA_ROOT)))
        return;
    FEditText = Text;
    TScriptLine Line;
    AnsiString Reason;
    if (auto* Combo = dynamic_cast<TComboBox*>(Edit)) {
        if (Combo->GetStyle() == csDropDown)
            EmitLine(ScriptCommand(scSetComboText, PathOfComponent(Combo), Text));
        return;
    }
    if (!StateLineFor(Edit, crSet, Line, Reason))
        return;
    EmitLine(Line);
}

void TRecorder::SnapshotPages(TCustomForm* Form)
{
    if (!FPages.empty())
        return;
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* Pages = dynamic_cast<TPageControl*>(Form->GetComponent(I)))
            if (Pages->HandleAllocated())
                FPages.push_back({Pages->GetHandle(), Pages->GetActivePage()});
}

void TRecorder::ComparePages()
{
    std::vector<TPageState> States;
    States.swap(FPages);
    // A click's handler may switch pages itself; the click's line covers that.
    if (FActionRecorded)
        return;
    for (const TPageState& State : States) {
        auto* Pages = dynamic_cast<TPageControl*>(IdeControl(State.PageControl));
        if (!Pages || !Pages->GetActivePage() || Pages->GetActivePage() == State.ActivePage)
            continue;
        TScriptLine Line;
        AnsiString Reason;
        if (StateLineFor(Pages, crSet, Line, Reason))
            EmitLine(Line);
    }
}
