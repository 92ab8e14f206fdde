#include "AnyControl.h"

#include "ListControls.h"

#include "Quorvel_nav.h"

#include "Controls.h"
#include "Menus.h"
#include "TypInfo.h"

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
