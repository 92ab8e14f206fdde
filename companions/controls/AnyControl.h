// AnyControl: what every control holds, read through the class library's own
// accessors: its caption (a label's, a form's, a button's, a menu item's, the
// text of a status line), whether it is enabled and shown, and any published
// property as the text GetStrProp gives for it, the text the script window's
// property list shows. Win32: linked into both companions.
#pragma once

#include "Classes.h"

#include <vector>

// The caption of C: a control's text, a menu item's Caption; false when C has
// neither.
bool CaptionOf(TComponent* C, AnsiString& Caption);
// Whether C is enabled (a control, a menu item); false when it has no Enabled.
bool EnabledOf(TComponent* C, bool& Enabled);
// Whether C is shown: a control that is visible with all its parents, a menu
// item that is visible.
bool ShownOf(TComponent* C, bool& Shown);
// The published property Name of C as GetStrProp shows it; false with the reason
// (the nearest names C has) when C has no property of that name.
bool PropertyTextOf(TComponent* C, const AnsiString& Name, AnsiString& Text, AnsiString& Reason);

// A property check's value, "Name=Text": the name before the first "=", the
// text after it. False when there is no "=" or no name before it.
bool SplitPropertyValue(const AnsiString& Value, AnsiString& Name, AnsiString& Text);

// What a list, a memo or a tree holds beyond its published properties, a row
// each, for a failing line's record and the inspector's properties: a list's
// items ("Items[0]"; a check-list's ticked ones end in " [x]"), a memo's caret
// ("Caret", "4:11") and its lines round it ("Lines[4]"; the caret's line starts
// with ">"), a tree's nodes ("Nodes[0]", two blanks of indent a level, the chosen
// one ending in "(selected)"). At most Most rows, the last saying how many more.
struct TContentRow {
    AnsiString Name;
    AnsiString Value;
};
std::vector<TContentRow> ContentsOf(TComponent* C, size_t Most = 40);

// By path.
AnsiString GetCaption(const AnsiString& Path);
bool GetEnabled(const AnsiString& Path);
bool GetShown(const AnsiString& Path);
// The property's text; empty when Path names nothing or it has no such property.
AnsiString GetProperty(const AnsiString& Path, const AnsiString& Name);
