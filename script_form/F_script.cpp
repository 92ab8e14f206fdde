#include "F_script.h"

#include "Quorvel_nav.h"
#include "ScriptControls.h"
#include "ScriptLine.h"

#include <windows.h>

IMPLEMENT_CLASS(TScriptForm, TForm)

PUBLISHED_FIELD(TScriptForm, PageControl);
PUBLISHED_FIELD(TScriptForm, Interactive);
PUBLISHED_FIELD(TScriptForm, Path);
PUBLISHED_FIELD(TScriptForm, ClickMenuItem);
PUBLISHED_FIELD(TScriptForm, SetCheckbox);
PUBLISHED_FIELD(TScriptForm, GetEditText);
PUBLISHED_FIELD(TScriptForm, SetEditText);
PUBLISHED_FIELD(TScriptForm, GetCheckbox);
PUBLISHED_FIELD(TScriptForm, ClickButton);
PUBLISHED_FIELD(TScriptForm, Value);
PUBLISHED_FIELD(TScriptForm, SetActivePage);
PUBLISHED_FIELD(TScriptForm, Hierarchy);
PUBLISHED_FIELD(TScriptForm, Property);
PUBLISHED_FIELD(TScriptForm, Label1);
PUBLISHED_FIELD(TScriptForm, Label2);
PUBLISHED_FIELD(TScriptForm, Asynchronous);
PUBLISHED_FIELD(TScriptForm, Script);
PUBLISHED_FIELD(TScriptForm, ScriptMemo);
PUBLISHED_FIELD(TScriptForm, bRedraw);
PUBLISHED_FIELD(TScriptForm, About);
PUBLISHED_FIELD(TScriptForm, Label3);
PUBLISHED_FIELD(TScriptForm, Image1);
PUBLISHED_FIELD(TScriptForm, Image2);
PUBLISHED_FIELD(TScriptForm, Label4);
PUBLISHED_FIELD(TScriptForm, Label5);
PUBLISHED_FIELD(TScriptForm, Label6);
PUBLISHED_FIELD(TScriptForm, Label7);
PUBLISHED_FIELD(TScriptForm, Label8);
PUBLISHED_FIELD(TScriptForm, Label9);
PUBLISHED_FIELD(TScriptForm, Label10);
PUBLISHED_FIELD(TScriptForm, Label11);

PUBLISHED_METHOD(TScriptForm, HierarchyClick);
PUBLISHED_METHOD(TScriptForm, HierarchyKeyDown);
PUBLISHED_METHOD(TScriptForm, bRedrawClick);
PUBLISHED_METHOD(TScriptForm, ClickMenuItemClick);
PUBLISHED_METHOD(TScriptForm, ClickButtonClick);
PUBLISHED_METHOD(TScriptForm, GetEditTextClick);
PUBLISHED_METHOD(TScriptForm, GetCheckboxClick);
PUBLISHED_METHOD(TScriptForm, SetEditTextClick);
PUBLISHED_METHOD(TScriptForm, SetCheckboxClick);
PUBLISHED_METHOD(TScriptForm, SetActivePageClick);
PUBLISHED_METHOD(TScriptForm, FormClose);
PUBLISHED_METHOD(TScriptForm, ScriptMemoKeyDown);
PUBLISHED_METHOD(TScriptForm, ScriptMemoKeyPress);

namespace {

const char kRegistryKey[] = "Software\\Tamsel\\Quorvel";

} // namespace

TScriptForm::TScriptForm(TComponent* Owner) : TForm(Owner)
{
    LoadLayout();
    Navigate("");
    PageControl->SetActivePage(IsFirstRun("HelpPageWarning") ? About : Interactive);
}

TScriptForm::~TScriptForm()
{
    // Freed while its re-show is still pending (the IDE code it clicked freed it):
    // the call would run on a freed window, so it goes with the window.
    CancelDeferredCall(this);
}

// ---- Browsing ----

void TScriptForm::Navigate(const AnsiString& APath)
{
    // The walk first: a bad occurrence number raises here, before anything shown
    // changes, so the window keeps describing the previous component.
    AnsiString Shown;
    TComponent* Current = WalkPath(APath, Shown);
    if (!Current)
        return; // no root installed: nothing to show

    Path->SetText(Shown);

    // One pass over the children gives the same labels as LabelOfChild for each,
    // without walking the list again per child. Both lists are filled without a
    // redraw per line: a list box on screen re-lays its scroll bar at every change.
    {
        TStringsUpdate Update(Hierarchy->GetItems());
        Hierarchy->GetItems()->Clear();
        if (Current->GetOwner())
            Hierarchy->GetItems()->Add("..");
        for (const AnsiString& Label : LabelsOfChildren(Current))
            Hierarchy->GetItems()->Add(Label);
    }
    Hierarchy->SetItemIndex(-1);

    const AnsiString Name = Current->GetName();
    SetCaption((Name.empty() ? AnsiString() : Name + " ") + "[" + Current->ClassName() + "]");

    TStringsUpdate Update(Property->GetItems());
    Property->GetItems()->Clear();
    // A class with more published properties than the buffer holds shows the first
    // PropertySlots of them: the list stops at the end of the buffer.
    PPropInfo Slots[PropertySlots] = {};
    GetPropInfos(Current->ClassInfo(), Slots, PropertySlots);
    for (int I = 0; I < PropertySlots && Slots[I]; ++I)
        Property->GetItems()->Add(Slots[I]->Name + " = " + GetStrProp(Current, Slots[I]));
}

void TScriptForm::NavigateUp()
{
    const AnsiString Text = Path->GetText();
    const size_t Last = Text.rfind(kPathSeparator);
    if (Last != AnsiString::npos)
        Navigate(Text.substr(0, Last));
    else
        Navigate("");
}

void TScriptForm::HierarchyClick(TObject*)
{
    const int Index = Hierarchy->GetItemIndex();
    if (Index == -1)
        return;
    const AnsiString Item = Hierarchy->GetItems()->Get(Index);
    if (Item == "..")
        NavigateUp();
    else
        Navigate(Path->GetText() + kPathSeparator + Item);
}

void TScriptForm::HierarchyKeyDown(TObject*, Word& Key, TShiftState)
{
    if (Key == VK_BACK)
        NavigateUp();
}

void TScriptForm::bRedrawClick(TObject*)
{
    Navigate(Path->GetText());
}

// ---- Command buttons ----

void TScriptForm::AppendScriptLine(const AnsiString& Line)
{
    // A window on its way out has freed its memo already.
    if (ScriptMemo)
        ScriptMemo->GetLines()->Add(Line);
}

bool TScriptForm::Accepts(TScriptCommand Command)
{
    const TCommandRow& Row = *CommandRow(Command);
    // A value that is a path is looked up too; both lookups run before either
    // answer is looked at.
    const AnsiString ValuePath = ValueControl(Row) != ckNone ? Value->GetText() : AnsiString();
    // A click too deep in the stack would be refused by the library after its
    // line was recorded: the check fails first, and the "Failed" box still has
    // the margin's room for its own loop.
    if (CommandAccepts(Row, Path->GetText(), ValuePath) &&
        (Row.Role != crClick || StackFitsClick(ClickCheckReserve)))
        return true;
    ShowFailed();
    return false;
}

void TScriptForm::ShowFailed()
{
    Application->MessageBox("Failed", "Failed", 0);
}

void TScriptForm::GoAsynchronous()
{
    Hide();
    // Refused (another window's re-show is pending, or the hidden window cannot be
    // made): nothing would ever show this window again, and its lines would be out
    // of reach. So it stays on screen for this click.
    if (!PostDeferredCall(MakeDeferredMethod(this, &TScriptForm::ReShow)))
        Show();
}

void TScriptForm::ReShow(void*)
{
    Show();
}

void TScriptForm::ClickMenuItemClick(TObject*)
{
    if (!Accepts(scClickMenuItem))
        return;
    AppendScriptLine(WriteScriptLine(ScriptCommand(scClickMenuItem, Path->GetText(), "", false,
                                                    Asynchronous->GetChecked())));
    if (Asynchronous->GetChecked())
        GoAsynchronous();
    ::ClickMenuItem(Path->GetText());
}

void TScriptForm::ClickButtonClick(TObject*)
{
    if (!Accepts(scClickButton))
        return;
    AppendScriptLine(WriteScriptLine(ScriptCommand(scClickButton, Path->GetText(), "", false,
                                                    Asynchronous->GetChecked())));
    if (Asynchronous->GetChecked())
        GoAsynchronous();
    ::ClickButton(Path->GetText());
}

void TScriptForm::GetEditTextClick(TObject*)
{
    if (!Accepts(scGetEditText))
        return;
    AppendScriptLine(WriteScriptLine(ScriptCommand(scGetEditText, Path->GetText())));
    Value->SetText(::GetEditText(Path->GetText()));
}

void TScriptForm::GetCheckboxClick(TObject*)
{
    if (!Accepts(scGetCheckBox))
        return;
    AppendScriptLine(WriteScriptLine(ScriptCommand(scGetCheckBox, Path->GetText())));
    Value->SetText(::GetCheckBox(Path->GetText()) ? "true" : "false");
}

void TScriptForm::SetEditTextClick(TObject*)
{
    if (!Accepts(scSetEditText))
        return;
    const AnsiString V = Value->GetText();
    AppendScriptLine(WriteScriptLine(ScriptCommand(scSetEditText, Path->GetText(), V)));
    ::SetEditText(Path->GetText(), V);
}

void TScriptForm::SetCheckboxClick(TObject*)
{
    if (!Accepts(scSetCheckBox))
        return;
    const AnsiString Lowered = AnsiLowerCase(Value->GetText());
    const bool Wanted =
        Lowered == "true" || Lowered == "t" || Lowered == "1" || Lowered == "checked" || Lowered == "x";
    AppendScriptLine(WriteScriptLine(ScriptCommand(scSetCheckBox, Path->GetText(), "", Wanted)));
    ::SetCheckBox(Path->GetText(), Wanted);
}

void TScriptForm::SetActivePageClick(TObject*)
{
    if (!Accepts(scSetActivePage))
        return;
    AppendScriptLine(WriteScriptLine(ScriptCommand(scSetActivePage, Path->GetText(), Value->GetText())));
    ::SetActivePage(Path->GetText(), Value->GetText());
}

// ---- Lifecycle ----

bool TScriptForm::IsFirstRun(const AnsiString& ValueName)
{
    bool FirstRun = true;
    HKEY Key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRegistryKey, 0, KEY_ALL_ACCESS, &Key) == ERROR_SUCCESS) {
        // A value shorter than 4 bytes reads as the number its bytes make, the
        // missing high bytes zero; a longer one fails the read.
        BYTE Data[4] = {0, 0, 0, 0};
        DWORD Size = sizeof(Data);
        if (RegQueryValueExA(Key, ValueName.c_str(), nullptr, nullptr, Data, &Size) == ERROR_SUCCESS) {
            const DWORD Number = Data[0] | (Data[1] << 8) | (Data[2] << 16) | (DWORD(Data[3]) << 24);
            FirstRun = Number == 0;
        }
        RegCloseKey(Key);
    }
    if (!FirstRun)
        return false;

    HKEY Created = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &Created, nullptr) == ERROR_SUCCESS) {
        const DWORD One = 1;
        RegSetValueExA(Created, ValueName.c_str(), 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&One), sizeof(One));
        RegCloseKey(Created);
    }
    return true;
}

void TScriptForm::FormClose(TObject*, TCloseAction& Action)
{
    Action = caFree;
}

void TScriptForm::ScriptMemoKeyDown(TObject*, Word& Key, TShiftState Shift)
{
    if (!Shift.Contains(ssCtrl))
        return;
    switch (Key) {
    case 'C': ScriptMemo->CopyToClipboard(); break;
    case 'X': ScriptMemo->CutToClipboard(); break;
    case 'V': ScriptMemo->PasteFromClipboard(); break;
    case 'Z': ScriptMemo->Clear(); break;
    default: break;
    }
}

void TScriptForm::ScriptMemoKeyPress(TObject*, char& Key)
{
    // The edit control has its own Ctrl+C/X/V/Z on the characters these keys make.
    // The key-down handler has already done what the window promises for them, so
    // the control must not do it a second time (a second paste, or an undo that
    // brings back the text Ctrl+Z emptied).
    switch (Key) {
    case 0x03: // Ctrl+C
    case 0x18: // Ctrl+X
    case 0x16: // Ctrl+V
    case 0x1A: // Ctrl+Z
        Key = 0;
        break;
    default:
        break;
    }
}
