#include "AnyControl.h"

#include "ListControls.h"
#include "MemoControls.h"
#include "ScriptValues.h"
#include "TreeControls.h"

#include "Quorvel_nav.h"

#include "Controls.h"
#include "Menus.h"
#include "TypInfo.h"

#include <algorithm>
#include <vector>

bool CaptionOf(TComponent* C, AnsiString& Caption)
{
    if (auto* Control = dynamic_cast<TControl*>(C)) {
        Caption = Control->GetText();
        return true;
    }
    if (auto* Item = dynamic_cast<TMenuItem*>(C)) {
        Caption = Item->GetCaption();
        return true;
    }
    return false;
}

bool EnabledOf(TComponent* C, bool& Enabled)
{
    if (auto* Control = dynamic_cast<TControl*>(C)) {
        Enabled = Control->GetEnabled();
        return true;
    }
    if (auto* Item = dynamic_cast<TMenuItem*>(C)) {
        Enabled = Item->GetEnabled();
        return true;
    }
    return false;
}

bool ShownOf(TComponent* C, bool& Shown)
{
    if (auto* Control = dynamic_cast<TControl*>(C)) {
        Shown = Control->Showing();
        return true;
    }
    if (auto* Item = dynamic_cast<TMenuItem*>(C)) {
        Shown = Item->GetVisible();
        return true;
    }
    return false;
}

bool PropertyTextOf(TComponent* C, const AnsiString& Name, AnsiString& Text, AnsiString& Reason)
{
    if (!C)
        return false;
    if (PPropInfo Info = GetPropInfo(C->ClassInfo(), Name)) {
        Text = GetStrProp(C, Info);
        return true;
    }
    // As many slots as any class here has properties, and more.
    PPropInfo Slots[256] = {};
    const int N = GetPropInfos(C->ClassInfo(), Slots, 256);
    std::vector<AnsiString> Names;
    for (int I = 0; I < N && Slots[I]; ++I)
        Names.push_back(Slots[I]->Name);
    Reason = AnsiString("a ") + C->ClassName() + " has no property " + "\"" + Name + "\"" +
             (Names.empty() ? AnsiString() : "; nearest: " + QuotedItems(NearestItems(Names, Name)));
    return false;
}

bool SplitPropertyValue(const AnsiString& Value, AnsiString& Name, AnsiString& Text)
{
    const size_t Equals = Value.find('=');
    if (Equals == AnsiString::npos || Equals == 0)
        return false;
    Name = Value.substr(0, Equals);
    Text = Value.substr(Equals + 1);
    return true;
}

AnsiString GetCaption(const AnsiString& Path)
{
    AnsiString Caption;
    CaptionOf(ComponentFromPath(Path), Caption);
    return Caption;
}

bool GetEnabled(const AnsiString& Path)
{
    bool Enabled = false;
    return EnabledOf(ComponentFromPath(Path), Enabled) && Enabled;
}

bool GetShown(const AnsiString& Path)
{
    bool Shown = false;
    return ShownOf(ComponentFromPath(Path), Shown) && Shown;
}

AnsiString GetProperty(const AnsiString& Path, const AnsiString& Name)
{
    AnsiString Text, Reason;
    PropertyTextOf(ComponentFromPath(Path), Name, Text, Reason);
    return Text;
}

std::vector<TContentRow> ContentsOf(TComponent* C, size_t Most)
{
    std::vector<TContentRow> Rows;
    std::vector<AnsiString> Items, Checked;
    const bool Checks = CheckedItemsOf(C, Checked);
    auto Add = [&](const AnsiString& Name, const AnsiString& Value) { Rows.push_back({Name, Value}); };
    auto Numbered = [&](const char* Name, int I) { return AnsiString(Name) + "[" + IntToStr(I) + "]"; };
    if (ListItemsOf(C, Items)) {
        for (size_t I = 0; I < Items.size(); ++I) {
            const bool Ticked = Checks && FindListItem(Checked, Items[I]) >= 0;
            Add(Numbered("Items", static_cast<int>(I)), Items[I] + (Ticked ? " [x]" : ""));
        }
        Add("ItemIndex", IntToStr(ListIndexOf(C)));
    } else if (IsMemo(C)) {
        int Line = 0, Column = 0;
        MemoCaretOf(C, Line, Column);
        Add("Caret", PlaceText(Line, Column));
        std::vector<AnsiString> Lines;
        MemoLinesOf(C, Lines);
        const int N = static_cast<int>(Lines.size());
        for (int I = std::max(1, Line - 3); I <= std::min(N, Line + 3); ++I)
            Add(Numbered("Lines", I), (I == Line ? "> " : "  ") + Lines[static_cast<size_t>(I - 1)]);
    } else if (IsTree(C)) {
        const std::vector<AnsiString> Outline = TreeOutline(C);
        for (size_t I = 0; I < Outline.size(); ++I)
            Add(Numbered("Nodes", static_cast<int>(I)), Outline[I]);
    }
    if (Rows.size() > Most) {
        const size_t Left = Rows.size() - (Most - 1);
        Rows.resize(Most - 1);
        Rows.push_back({"...", IntToStr(static_cast<int64_t>(Left)) + " more rows"});
    }
    return Rows;
}
