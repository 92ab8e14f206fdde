#include "ControlActs.h"

#include "CommandActs.h"
#include "Quorvel_nav.h"
#include "ScriptCheck.h"

#include "AnyControl.h"
#include "KeyInput.h"
#include "ListControls.h"
#include "MemoControls.h"
#include "ScriptValues.h"
#include "TreeControls.h"

#include "Buttons.h"
#include "CheckLst.h"
#include "ComCtrls.h"
#include "StdCtrls.h"

#include <vector>

namespace {

AnsiString Joined(const std::vector<AnsiString>& Texts)
{
    AnsiString Text;
    for (size_t I = 0; I < Texts.size(); ++I)
        Text += (I ? "\n" : "") + Texts[I];
    return Text;
}

AnsiString BadForm(const AnsiString& Value, const char* Form)
{
    return "\"" + Value + "\" is not " + Form;
}

// ---- lists ----

bool ReadListItem(TComponent* C, TControlValue& Value)
{
    if (!IsItemList(C))
        return false;
    Value = TextValue(ListItemOf(C));
    return true;
}

bool ReadListIndex(TComponent* C, TControlValue& Value)
{
    if (!IsItemList(C))
        return false;
    Value = TextValue(IntToStr(ListIndexOf(C)));
    return true;
}

bool ReadListItems(TComponent* C, TControlValue& Value)
{
    std::vector<AnsiString> Items;
    if (!ListItemsOf(C, Items))
        return false;
    Value = TextValue(Joined(Items));
    return true;
}

// The items as a script line writes them, \n between them.
bool ReadListItemsAsWritten(TComponent* C, TControlValue& Value)
{
    std::vector<AnsiString> Items;
    if (!ListItemsOf(C, Items))
        return false;
    Value = TextValue(EscapeLineBreaks(Joined(Items)));
    return true;
}

bool ReadListCount(TComponent* C, TControlValue& Value)
{
    std::vector<AnsiString> Items;
    if (!ListItemsOf(C, Items))
        return false;
    Value = TextValue(IntToStr(static_cast<int>(Items.size())));
    return true;
}

// The item itself when the list holds it, else every item: what the check found.
bool ReadListHolds(TComponent* C, const TScriptLine& L, TControlValue& Value)
{
    std::vector<AnsiString> Items;
    if (!ListItemsOf(C, Items))
        return false;
    Value = TextValue(FindListItem(Items, L.Value) >= 0 ? L.Value : Joined(Items));
    return true;
}

bool SetItem(const TScriptLine& L)
{
    return ::SetListItem(L.Path, L.Value);
}

bool DoubleClickItem(const TScriptLine& L)
{
    return ::DoubleClickListItem(L.Path, L.Value);
}

bool SetIndex(const TScriptLine& L)
{
    return ::SetListIndex(L.Path, L.Value);
}

AnsiString WhyNoItem(TComponent* C, const TScriptLine& L)
{
    std::vector<AnsiString> Items;
    if (!ListItemsOf(C, Items) || FindListItem(Items, L.Value) >= 0)
        return WhyNotChoosable(C);
    return MissingItemReason(C, L.Value);
}

AnsiString WhyNoIndex(TComponent* C, const TScriptLine& L)
{
    int Index = 0;
    if (!ParseIndex(L.Value, Index))
        return BadForm(L.Value, kIndexForm);
    std::vector<AnsiString> Items;
    if (ListItemsOf(C, Items) && Index >= static_cast<int>(Items.size()))
        return MissingIndexReason(C, Index);
    return WhyNotChoosable(C);
}

AnsiString WhyNotHeld(TComponent* C, const TScriptLine& L)
{
    std::vector<AnsiString> Items;
    if (!ListItemsOf(C, Items) || FindListItem(Items, L.Value) >= 0)
        return AnsiString();
    return MissingItemReason(C, L.Value);
}

bool ReadComboText(TComponent* C, TControlValue& Value)
{
    AnsiString Text;
    if (!ComboTextOf(C, Text))
        return false;
    Value = TextValue(Text);
    return true;
}

bool ReadCheckedItems(TComponent* C, TControlValue& Value)
{
    std::vector<AnsiString> Items;
    if (!CheckedItemsOf(C, Items))
        return false;
    Value = TextValue(Joined(Items));
    return true;
}

// The item itself when its box is ticked, else the ticked items.
bool ReadItemChecked(TComponent* C, const TScriptLine& L, TControlValue& Value)
{
    std::vector<AnsiString> Items;
    if (!CheckedItemsOf(C, Items))
        return false;
    Value = TextValue(FindListItem(Items, L.Value) >= 0 ? L.Value : Joined(Items));
    return true;
}

bool SetComboItem(const TScriptLine& L)
{
    return ::SetComboItem(L.Path, L.Value);
}

bool SetComboText(const TScriptLine& L)
{
    return ::SetComboText(L.Path, L.Value);
}

bool SetCheckListItem(const TScriptLine& L)
{
    return ::SetCheckListItem(L.Path, L.Value);
}

bool SetChecked(const TScriptLine& L)
{
    return ::SetItemChecked(L.Path, L.Value);
}

bool SetUnchecked(const TScriptLine& L)
{
    return ::SetItemUnchecked(L.Path, L.Value);
}

AnsiString WhyNoComboText(TComponent* C, const TScriptLine&)
{
    return ::WhyNoComboText(C);
}

// ---- memos ----

bool ReadMemoText(TComponent* C, TControlValue& Value)
{
    if (!IsMemo(C))
        return false;
    Value = TextValue(MemoTextOf(C));
    return true;
}

// As a script line writes a memo's text, \n between lines, for a check and a
// setter's reason to compare with the line's value.
bool ReadMemoTextAsWritten(TComponent* C, TControlValue& Value)
{
    if (!IsMemo(C))
        return false;
    Value = TextValue(EscapeLineBreaks(MemoTextOf(C)));
    return true;
}

bool ReadMemoLine(TComponent* C, const TScriptLine& L, TControlValue& Value)
{
    std::vector<AnsiString> Lines;
    if (!MemoLinesOf(C, Lines))
        return false;
    int N = 0;
    AnsiString Text;
    const bool Named = ParseNumberedText(L.Value, N, Text) && N >= 1 && N <= static_cast<int>(Lines.size());
    Value = TextValue(Named ? IntToStr(N) + ":" + Lines[static_cast<size_t>(N - 1)] : AnsiString());
    return true;
}

bool ReadMemoCaret(TComponent* C, TControlValue& Value)
{
    int Line = 0, Column = 0;
    if (!MemoCaretOf(C, Line, Column))
        return false;
    Value = TextValue(PlaceText(Line, Column));
    return true;
}

bool ReadMemoSelection(TComponent* C, TControlValue& Value)
{
    if (!IsMemo(C))
        return false;
    Value = TextValue(EscapeLineBreaks(MemoSelectionOf(C)));
    return true;
}

bool SetText(const TScriptLine& L)
{
    return ::SetMemoText(L.Path, L.Value);
}

bool SetCaret(const TScriptLine& L)
{
    return ::SetMemoCaret(L.Path, L.Value);
}

bool SetSelection(const TScriptLine& L)
{
    return ::SetMemoSelection(L.Path, L.Value);
}

AnsiString WhyNoLine(TComponent* C, const TScriptLine& L)
{
    int N = 0;
    AnsiString Text;
    if (!ParseNumberedText(L.Value, N, Text))
        return BadForm(L.Value, kNumberedTextForm);
    std::vector<AnsiString> Lines;
    if (MemoLinesOf(C, Lines) && (N < 1 || N > static_cast<int>(Lines.size())))
        return MissingLineReason(C, N);
    return AnsiString();
}

AnsiString WhyNoPlace(TComponent* C, const TScriptLine& L)
{
    int Line = 0, Column = 0;
    if (!ParsePlace(L.Value, Line, Column))
        return BadForm(L.Value, kPlaceForm);
    return MissingPlaceReason(C, Line, Column);
}

AnsiString WhyNoRange(TComponent* C, const TScriptLine& L)
{
    int FromLine = 0, FromColumn = 0, ToLine = 0, ToColumn = 0;
    if (!ParseRange(L.Value, FromLine, FromColumn, ToLine, ToColumn))
        return BadForm(L.Value, kRangeForm);
    const AnsiString From = MissingPlaceReason(C, FromLine, FromColumn);
    return From.empty() ? MissingPlaceReason(C, ToLine, ToColumn) : From;
}

AnsiString WhyBadPlace(TComponent* C, const TScriptLine& L)
{
    int Line = 0, Column = 0;
    return ParsePlace(L.Value, Line, Column) ? AnsiString() : BadForm(L.Value, kPlaceForm);
}

// ---- trees ----

bool ReadTreeNode(TComponent* C, TControlValue& Value)
{
    if (!IsTree(C))
        return false;
    Value = TextValue(SelectedNodePath(C));
    return true;
}

// The node's path when the tree has it, else the tree's outline.
bool ReadTreeHolds(TComponent* C, const TScriptLine& L, TControlValue& Value)
{
    if (!IsTree(C))
        return false;
    Value = TextValue(TreeNodeAt(C, L.Value) ? L.Value : Joined(TreeOutline(C)));
    return true;
}

bool SetNode(const TScriptLine& L)
{
    return ::SetTreeNode(L.Path, L.Value);
}

bool SetExpanded(const TScriptLine& L)
{
    return ::SetTreeExpanded(L.Path, L.Value);
}

bool SetCollapsed(const TScriptLine& L)
{
    return ::SetTreeCollapsed(L.Path, L.Value);
}

AnsiString WhyNoNode(TComponent* C, const TScriptLine& L)
{
    const AnsiString Missing = MissingNodeReason(C, L.Value);
    return Missing.empty() ? WhyNotChoosable(C) : Missing;
}

AnsiString WhyNodeNotHeld(TComponent* C, const TScriptLine& L)
{
    return MissingNodeReason(C, L.Value);
}

// ---- keys and clicks ----

bool ReadControlText(TComponent* C, TControlValue& Value)
{
    AnsiString Caption;
    if (!CaptionOf(C, Caption))
        return false;
    Value = TextValue(Caption);
    return true;
}

bool Type(const TScriptLine& L)
{
    return ::TypeText(L.Path, L.Value);
}

bool Press(const TScriptLine& L)
{
    return ::PressKey(L.Path, L.Value);
}

bool ClickAt(const TScriptLine& L)
{
    return ::ClickControlAt(L.Path, L.Value);
}

AnsiString WhyNoKeys(TComponent* C, const TScriptLine& L)
{
    return KeyWindowOf(C) ? AnsiString() : WhyNotChoosable(C);
}

AnsiString WhyNoKey(TComponent* C, const TScriptLine& L)
{
    TKeyStroke Stroke;
    AnsiString Reason;
    if (!ParseKeyStroke(L.Value, Stroke, Reason))
        return Reason;
    return WhyNoKeys(C, L);
}

AnsiString WhyNoPoint(TComponent* C, const TScriptLine& L)
{
    int X = 0, Y = 0;
    if (!ParsePoint(L.Value, X, Y))
        return BadForm(L.Value, kPointForm);
    auto* Control = dynamic_cast<TControl*>(C);
    if (!Control || !Control->Showing())
        return "it is not shown";
    return "the point " + L.Value + " is outside its client area of " + IntToStr(Control->GetClientWidth()) + "x" +
           IntToStr(Control->GetClientHeight());
}

// ---- any component ----

// The line's text when the caption holds it (a file's name in a full path), else
// the whole caption.
bool ReadCaptionHolds(TComponent* C, const TScriptLine& L, TControlValue& Value)
{
    AnsiString Caption;
    if (!CaptionOf(C, Caption))
        return false;
    Value = TextValue(!L.Value.empty() && Caption.find(L.Value) != AnsiString::npos ? L.Value : Caption);
    return true;
}

bool ReadEnabled(TComponent* C, TControlValue& Value)
{
    bool Enabled = false;
    if (!EnabledOf(C, Enabled))
        return false;
    Value = StateValue(Enabled);
    return true;
}

bool ReadShown(TComponent* C, TControlValue& Value)
{
    bool Shown = false;
    if (!ShownOf(C, Shown))
        return false;
    Value = StateValue(Shown);
    return true;
}

// "Name=text" of the property the line names, as GetStrProp gives it; the
// line's value alone when it names none, so that only the reason says why.
bool ReadProperty(TComponent* C, const TScriptLine& L, TControlValue& Value)
{
    AnsiString Name, Expected, Text, Reason;
    if (SplitPropertyValue(L.Value, Name, Expected) && PropertyTextOf(C, Name, Text, Reason))
        Value = TextValue(Name + "=" + Text);
    else
        Value = TextValue(AnsiString());
    return true;
}

AnsiString WhyNoProperty(TComponent* C, const TScriptLine& L)
{
    AnsiString Name, Expected, Text, Reason;
    if (!SplitPropertyValue(L.Value, Name, Expected))
        return BadForm(L.Value, "a property and its text such as \"Caption=OK\"");
    PropertyTextOf(C, Name, Text, Reason);
    return Reason;
}

const TCommandAct kControlActs[] = {
    // command              click    set           read                   click with  read for        why
    {scSetListItem,         nullptr, SetItem,      ReadListItem,          nullptr,    nullptr,        WhyNoItem},
    {scSetListIndex,        nullptr, SetIndex,     ReadListIndex,         nullptr,    nullptr,        WhyNoIndex},
    {scGetListItems,        nullptr, nullptr,      ReadListItems},
    {scGetListItem,         nullptr, nullptr,      ReadListItem},
    {scCheckListItem,       nullptr, nullptr,      ReadListItem},
    {scCheckListHolds,      nullptr, nullptr,      nullptr,               nullptr,    ReadListHolds,  WhyNotHeld},
    {scCheckListCount,      nullptr, nullptr,      ReadListCount},
    {scSetMemoText,         nullptr, SetText,      ReadMemoTextAsWritten},
    {scGetMemoText,         nullptr, nullptr,      ReadMemoText},
    {scCheckMemoText,       nullptr, nullptr,      ReadMemoTextAsWritten},
    {scCheckMemoLine,       nullptr, nullptr,      nullptr,               nullptr,    ReadMemoLine,   WhyNoLine},
    {scSetMemoCaret,        nullptr, SetCaret,     ReadMemoCaret,         nullptr,    nullptr,        WhyNoPlace},
    {scCheckMemoCaret,      nullptr, nullptr,      ReadMemoCaret,         nullptr,    nullptr,        WhyBadPlace},
    {scSetMemoSelection,    nullptr, SetSelection, ReadMemoSelection,     nullptr,    nullptr,        WhyNoRange},
    {scCheckMemoSelection,  nullptr, nullptr,      ReadMemoSelection},
    {scSetTreeNode,         nullptr, SetNode,      ReadTreeNode,          nullptr,    nullptr,        WhyNoNode},
    {scSetTreeExpanded,     nullptr, SetExpanded,  ReadTreeNode,          nullptr,    nullptr,        WhyNoNode},
    {scSetTreeCollapsed,    nullptr, SetCollapsed, ReadTreeNode,          nullptr,    nullptr,        WhyNoNode},
    {scGetTreeNode,         nullptr, nullptr,      ReadTreeNode},
    {scCheckTreeNode,       nullptr, nullptr,      ReadTreeNode},
    {scCheckTreeHolds,      nullptr, nullptr,      nullptr,               nullptr,    ReadTreeHolds,  WhyNodeNotHeld},
    {scTypeText,            nullptr, Type,         ReadControlText,       nullptr,    nullptr,        WhyNoKeys},
    {scPressKey,            nullptr, nullptr,      nullptr,               Press,      nullptr,        WhyNoKey},
    {scClickControlAt,      nullptr, nullptr,      nullptr,               ClickAt,    nullptr,        WhyNoPoint},
    {scGetCaption,          nullptr, nullptr,      ReadControlText},
    {scCheckEnabled,        nullptr, nullptr,      ReadEnabled},
    {scCheckShown,          nullptr, nullptr,      ReadShown},
    {scCheckProperty,       nullptr, nullptr,      nullptr,               nullptr,    ReadProperty,   WhyNoProperty},
    {scCheckCaptionHolds,   nullptr, nullptr,      nullptr,               nullptr,    ReadCaptionHolds},
    {scSetComboItem,        nullptr, SetComboItem, ReadListItem,          nullptr,    nullptr,        WhyNoItem},
    {scSetComboText,        nullptr, SetComboText, ReadComboText,         nullptr,    nullptr,        WhyNoComboText},
    {scGetComboText,        nullptr, nullptr,      ReadComboText},
    {scGetComboItems,       nullptr, nullptr,      ReadListItems},
    {scCheckComboText,      nullptr, nullptr,      ReadComboText},
    {scCheckComboHolds,     nullptr, nullptr,      nullptr,               nullptr,    ReadListHolds,  WhyNotHeld},
    {scSetCheckListItem,    nullptr, SetCheckListItem, ReadListItem,      nullptr,    nullptr,        WhyNoItem},
    {scSetItemChecked,      nullptr, SetChecked,   ReadCheckedItems,      nullptr,    nullptr,        WhyNoItem},
    {scSetItemUnchecked,    nullptr, SetUnchecked, ReadCheckedItems,      nullptr,    nullptr,        WhyNoItem},
    {scGetCheckedItems,     nullptr, nullptr,      ReadCheckedItems},
    {scCheckItemChecked,    nullptr, nullptr,      nullptr,               nullptr,    ReadItemChecked, WhyNotHeld},
    {scClickToolButton,     ::ClickToolButton},
    {scCheckListItems,      nullptr, nullptr,      ReadListItemsAsWritten},
    {scDoubleClickListItem, nullptr, DoubleClickItem, ReadListItem,       nullptr,    nullptr,        WhyNoItem},
    {scBlank,               nullptr, nullptr,      nullptr},
};

const TKindClass kControlKindClasses[] = {
    {ckListBox,    []() -> TClass { return &TListBox::StaticClass(); }},
    {ckMemo,       []() -> TClass { return &TMemo::StaticClass(); }},
    {ckTreeView,   []() -> TClass { return &TTreeView::StaticClass(); }},
    {ckWinControl, []() -> TClass { return &TWinControl::StaticClass(); }},
    {ckComponent,  []() -> TClass { return &TComponent::StaticClass(); }},
    {ckComboBox,   []() -> TClass { return &TComboBox::StaticClass(); }},
    {ckCheckListBox, []() -> TClass { return &TCheckListBox::StaticClass(); }},
    {ckToolButton, []() -> TClass { return &TSpeedButton::StaticClass(); }},
    {ckNone,       nullptr},
};

} // namespace

bool CompanionCheckLineFor(TComponent* C, AnsiString& Line, AnsiString& Reason)
{
    if (CheckLineFor(C, Line, Reason))
        return true;
    const AnsiString Path = PathOfComponent(C);
    if (Path.empty())
        return false;
    // The check that says most about a control of the kind: a list's items, a
    // combo box's text, a memo's text, a tree's chosen node, any control's caption.
    const TScriptCommand kPreferred[] = {scCheckListItems, scCheckComboText, scCheckMemoText, scCheckTreeNode,
                                         scCheckCaption};
    for (TScriptCommand Command : kPreferred) {
        const TCommandRow* Row = FindCommandRow(Command);
        TControlValue Now;
        if (!Row || !ReadControl(*Row, C, Now))
            continue;
        const TScriptLine Check = ScriptCommand(Command, Path, Now.Text, Now.State);
        const AnsiString Text = WriteCommandLine(Check);
        TScriptLine Back;
        AnsiString Ignored;
        // Texts are verbatim: only a line that reads back as the same check is offered.
        if (ParseOneLine(Text, Back, Ignored) && Back.Command == Check.Command && Back.Path == Check.Path &&
            Back.Value == Check.Value) {
            Line = Text;
            return true;
        }
        Reason = "what it holds cannot be written in a script line that reads back the same";
        return false;
    }
    return false;
}

const TCommandAct* ControlActs()
{
    return kControlActs;
}

const TKindClass* ControlKindClasses()
{
    return kControlKindClasses;
}
