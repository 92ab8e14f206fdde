/*
 * Holds the companions' command table and joins it to the package's, so that one grammar parses,
 * writes and checks the commands of both. BothTables packs the bounds of the two tables, and the
 * parse, write, statement and check functions pass them on to the grammar. The control values
 * built here carry what was read from a control to the code that compares or shows it. CheckAbsent
 * is the exception among the checks: it is judged here, by its own rule, and does not reach the
 * grammar's comparison.
 */
#include "CommandSet.h"

#include "ScriptGrammar.h"

#include <cstdlib>

namespace {

// The companions' rows, after the package's ten (ScriptCommands.cpp, whose
// columns these have). No row's start ("Call(\"") may be a prefix of another's in
// either table. The last row only marks the table's end.
const TCommandRow kCompanionRows[] = {
    // command            call                    arity control       value    role     export
    {scCheckCaption,       "CheckCaption",         2,    ckControl,    vkText,  crCheck, nullptr},
    {scSetListItem,        "SetListItem",          2,    ckListBox,    vkText,  crSet,   nullptr},
    {scSetListIndex,       "SetListIndex",         2,    ckListBox,    vkText,  crSet,   nullptr},
    {scGetListItems,       "val=GetListItems",     1,    ckListBox,    vkNone,  crRead,  "AnsiString val"},
    {scGetListItem,        "val=GetListItem",      1,    ckListBox,    vkNone,  crRead,  "AnsiString val"},
    {scCheckListItem,      "CheckListItem",        2,    ckListBox,    vkText,  crCheck, nullptr},
    {scCheckListHolds,     "CheckListHolds",       2,    ckListBox,    vkText,  crCheck, nullptr},
    {scCheckListCount,     "CheckListCount",       2,    ckListBox,    vkText,  crCheck, nullptr},
    {scSetMemoText,        "SetMemoText",          2,    ckMemo,       vkText,  crSet,   nullptr},
    {scGetMemoText,        "val=GetMemoText",      1,    ckMemo,       vkNone,  crRead,  "AnsiString val"},
    {scCheckMemoText,      "CheckMemoText",        2,    ckMemo,       vkText,  crCheck, nullptr},
    {scCheckMemoLine,      "CheckMemoLine",        2,    ckMemo,       vkText,  crCheck, nullptr},
    {scSetMemoCaret,       "SetMemoCaret",         2,    ckMemo,       vkText,  crSet,   nullptr},
    {scCheckMemoCaret,     "CheckMemoCaret",       2,    ckMemo,       vkText,  crCheck, nullptr},
    {scSetMemoSelection,   "SetMemoSelection",     2,    ckMemo,       vkText,  crSet,   nullptr},
    {scCheckMemoSelection, "CheckMemoSelection",   2,    ckMemo,       vkText,  crCheck, nullptr},
    {scSetTreeNode,        "SetTreeNode",          2,    ckTreeView,   vkText,  crSet,   nullptr},
    {scSetTreeExpanded,    "SetTreeExpanded",      2,    ckTreeView,   vkText,  crSet,   nullptr},
    {scSetTreeCollapsed,   "SetTreeCollapsed",     2,    ckTreeView,   vkText,  crSet,   nullptr},
    {scGetTreeNode,        "val=GetTreeNode",      1,    ckTreeView,   vkNone,  crRead,  "AnsiString val"},
    {scCheckTreeNode,      "CheckTreeNode",        2,    ckTreeView,   vkText,  crCheck, nullptr},
    {scCheckTreeHolds,     "CheckTreeHolds",       2,    ckTreeView,   vkText,  crCheck, nullptr},
    {scTypeText,           "TypeText",             2,    ckWinControl, vkText,  crSet,   nullptr},
    {scPressKey,           "PressKey",             2,    ckWinControl, vkText,  crClick, nullptr},
    {scClickControlAt,     "ClickControlAt",       2,    ckControl,    vkText,  crClick, nullptr},
    {scGetCaption,         "val=GetCaption",       1,    ckComponent,  vkNone,  crRead,  "AnsiString val"},
    {scCheckEnabled,       "CheckEnabled",         2,    ckComponent,  vkState, crCheck, nullptr},
    {scCheckShown,         "CheckShown",           2,    ckComponent,  vkState, crCheck, nullptr},
    {scCheckProperty,      "CheckProperty",        2,    ckComponent,  vkText,  crCheck, nullptr},
    {scCheckCaptionHolds,  "CheckCaptionHolds",    2,    ckComponent,  vkText,  crCheck, nullptr},
    {scSetComboItem,       "SetComboItem",         2,    ckComboBox,   vkText,  crSet,   nullptr},
    {scSetComboText,       "SetComboText",         2,    ckComboBox,   vkText,  crSet,   nullptr},
    {scGetComboText,       "val=GetComboText",     1,    ckComboBox,   vkNone,  crRead,  "AnsiString val"},
    {scGetComboItems,      "val=GetComboItems",    1,    ckComboBox,   vkNone,  crRead,  "AnsiString val"},
    {scCheckComboText,     "CheckComboText",       2,    ckComboBox,   vkText,  crCheck, nullptr},
    {scCheckComboHolds,    "CheckComboHolds",      2,    ckComboBox,   vkText,  crCheck, nullptr},
    {scSetCheckListItem,   "SetCheckListItem",     2,    ckCheckListBox, vkText, crSet,  nullptr},
    {scSetItemChecked,     "SetItemChecked",       2,    ckCheckListBox, vkText, crSet,  nullptr},
    {scSetItemUnchecked,   "SetItemUnchecked",     2,    ckCheckListBox, vkText, crSet,  nullptr},
    {scGetCheckedItems,    "val=GetCheckedItems",  1,    ckCheckListBox, vkNone, crRead, "AnsiString val"},
    {scCheckItemChecked,   "CheckItemChecked",     2,    ckCheckListBox, vkText, crCheck, nullptr},
    {scClickToolButton,    "ClickToolButton",      1,    ckToolButton, vkNone,  crClick, nullptr},
    {scCheckListItems,     "CheckListItems",       2,    ckListBox,    vkText,  crCheck, nullptr},
    {scDoubleClickListItem, "DoubleClickListItem", 2,    ckListBox,    vkText,  crSet,   nullptr},
    {scCheckAbsent,        "CheckAbsent",          2,    ckControl,    vkText,  crCheck, nullptr},
    {scBlank,              nullptr,                0,    ckNone,       vkNone,  crClick, nullptr},
};

// The kinds the companions' commands add: the class a control of the kind is of
// (or derives from), and how a sentence names one. The last row marks the end.
struct TKindName {
    // The key CompanionKind searches by; the first row that has it wins, so a kind belongs in the
    // table once.
    TControlKind Kind;
    const char* ClassName;
    const char* Noun;
};
// A row here gives a kind only its names. KindClass (CommandActs.cpp) has to find a class for it
// as well, or ControlOfKind matches no control to it.
const TKindName kCompanionKinds[] = {
    {ckControl,    "TControl",    "control"},
    {ckListBox,    "TListBox",    "list box"},
    {ckMemo,       "TMemo",       "memo"},
    {ckTreeView,   "TTreeView",   "tree view"},
    {ckWinControl, "TWinControl", "control with a window"},
    {ckComponent,  "TComponent",  "component"},
    {ckComboBox,   "TComboBox",   "combo box"},
    {ckCheckListBox, "TCheckListBox", "check-list box"},
    {ckToolButton, "TSpeedButton", "tool button"},
    {ckNone,       "",            ""},
};

// Null means the kind is not in this table, and the callers then ask the package. ckNone is ruled
// out explicitly because the end row carries it and would otherwise answer with empty names.
const TKindName* CompanionKind(TControlKind Kind)
{
    for (const TKindName& K : kCompanionKinds)
        if (K.Kind == Kind && Kind != ckNone)
            return &K;
    return nullptr;
}

TGrammarRows BothTables()
{
    // The first list holds where each table starts and the second where each ends, so a table must
    // stand at the same position in both. KindNoun goes along because it can name the kinds of
    // either table.
    return {{CommandRows().begin(), CompanionRows().begin()}, {CommandRows().end(), CompanionRows().end()},
            KindNoun};
}

} // namespace

TControlValue TextValue(const AnsiString& Text)
{
    TControlValue V;
    V.Kind = vkText;
    V.Text = Text;
    return V;
}

TControlValue StateValue(bool State)
{
    TControlValue V;
    V.Kind = vkState;
    V.State = State;
    // The text is filled as well as the flag because JudgeCheck hands on only the text of what was
    // read.
    V.Text = BoolText(State);
    return V;
}

// Path is empty when a page control has no active sheet; ReadSheet passes it so.
TControlValue SheetValue(const AnsiString& Path)
{
    TControlValue V;
    V.Kind = vkSheet;
    V.Text = Path;
    return V;
}

const TCommandRow* TCompanionRows::begin() const
{
    return kCompanionRows;
}

const TCommandRow* TCompanionRows::end() const
{
    // The element count less one points at the scBlank row, which makes that row the end and keeps
    // loops from visiting it. Without the subtraction a loop would reach a row whose call is null.
    return kCompanionRows + sizeof kCompanionRows / sizeof kCompanionRows[0] - 1;
}

TCompanionRows CompanionRows()
{
    return TCompanionRows();
}

const TCommandRow* FindCommandRow(TScriptCommand Command)
{
    // The package's row wins should both tables have the command. Null is left for a command in
    // neither, and JudgeCheck tests for it.
    if (const TCommandRow* Row = CommandRow(Command))
        return Row;
    for (const TCommandRow& Row : CompanionRows())
        if (Row.Command == Command)
            return &Row;
    return nullptr;
}

const char* KindClassName(TControlKind Kind)
{
    // The companions' names are asked first here, the reverse of FindCommandRow's order.
    const TKindName* K = CompanionKind(Kind);
    return K ? K->ClassName : ControlClassName(Kind);
}

const char* KindNoun(TControlKind Kind)
{
    const TKindName* K = CompanionKind(Kind);
    return K ? K->Noun : ControlNoun(Kind);
}

AnsiString ShownValue(const TControlValue& Value)
{
    // A state is shown as a bare word and anything else as a quoted literal, so the two cannot be
    // confused in a message.
    return Value.Kind == vkState ? AnsiString(BoolText(Value.State)) : CppStringLiteral(Value.Text);
}

namespace {

// "1", "0.5": the seconds a CheckAbsent states, as --wait takes them.
bool IsSeconds(const AnsiString& Text)
{
    const size_t Dot = Text.find('.');
    // Without a dot, Dot is npos and Whole becomes the entire text.
    const AnsiString Whole = Text.substr(0, Dot);
    const AnsiString Part = Dot == AnsiString::npos ? AnsiString() : Text.substr(Dot + 1);
    // ".5" and "5." are refused because one side of the dot is empty. Four digits at most before
    // the dot also keep the sum below within an int: it cannot exceed 9999 * 1000 + 1.
    if (Whole.empty() || Whole.size() > 4 || Part.size() > 3 || (Dot != AnsiString::npos && Part.empty()))
        return false;
    // This also catches a second dot: "1.2.3" splits into "1" and "2.3", and the dot left in the
    // second part is no digit.
    for (char C : Whole + Part)
        if (C < '0' || C > '9')
            return false;
    // Decimals of whatever size count as one thousandth, enough to push a full hour over the
    // limit: "3600" gives 3600000 and passes, "3599.999" gives 3599001 and passes, "3600.5" gives
    // 3600001 and is refused.
    return std::atoi(Whole.c_str()) * 1000 + (Part.empty() ? 0 : 1) <= 3600000;
}

} // namespace

// An empty answer means the check holds; any other text is the phrase JudgeCheck puts after the
// call.
AnsiString CommandCheckFailure(const TScriptLine& Check, bool Found, const AnsiString& Actual)
{
    // What it reads is "shown" or "hidden" (CommandActs.cpp); nothing found holds.
    if (Check.Command == scCheckAbsent) {
        // The time is judged before what was found, so a malformed one fails the check even when
        // the control is hidden or missing.
        if (!IsSeconds(Check.Value))
            return "the time must be seconds from 0 to 3600 (at most three decimals), not '" + Check.Value + "'";
        return Found && Actual == "shown" ? AnsiString("expected nothing shown, but it is shown") : AnsiString();
    }
    return CheckFailureWith(Check, BothTables(), Found, Actual);
}

std::vector<TScriptLine> ParseCompanionScript(const AnsiString& Text)
{
    return ParseScriptWith(Text, BothTables());
}

AnsiString WriteCommandLine(const TScriptLine& Line)
{
    return WriteLineWith(Line, BothTables());
}

AnsiString CommandStatement(const TScriptLine& Line)
{
    return StatementWith(Line, BothTables());
}

// Line is written only on success and Reason only on failure. Only EScriptError becomes a reason;
// another exception reaches the caller.
bool ParseOneLine(const AnsiString& Text, TScriptLine& Line, AnsiString& Reason)
{
    std::vector<TScriptLine> Parsed;
    try {
        Parsed = ParseCompanionScript(Text);
    } catch (const EScriptError& E) {
        Reason = E.Message();
        return false;
    }
    // A text can parse without an error and still give no line or several, and Parsed[0] below
    // needs exactly one.
    if (Parsed.size() != 1) {
        Reason = "a line is one line of script";
        return false;
    }
    Line = Parsed[0];
    return true;
}

// Writes the line, parses the result and compares the two, which finds a value the script's syntax
// does not carry unchanged. Text is filled even when the answer is false, so the caller has to
// look at the answer before using it.
bool CommandLineReadsBack(const TScriptLine& Line, AnsiString& Text)
{
    Text = WriteCommandLine(Line);
    try {
        const std::vector<TScriptLine> Back = ParseCompanionScript(Text);
        // The count is tested first because Back[0] needs a line to exist. A field added to
        // TScriptLine has to be compared here too, or its loss in writing goes unnoticed.
        return Back.size() == 1 && Back[0].Command == Line.Command && Back[0].Path == Line.Path &&
               Back[0].Value == Line.Value && Back[0].Checked == Line.Checked && Back[0].Async == Line.Async;
    } catch (const EScriptError&) {
        // Text that the parser rejects counts as not reading back, and the parser's reason is
        // dropped.
        return false;
    }
}
