/*
 * Carries environment settings between a TEnvironment and the controls of a modal dialog. The
 * constructor loads the layout and fills the combo box and check list from two fixed name lists,
 * so LoadFrom finds rows to select and check. LoadFrom copies the settings into the controls and
 * SaveTo reads them back. The form keeps no reference to the settings, so edits reach the caller's
 * copy only through SaveTo.
 */
#include "EnvironmentForm.h"

#include <cstdio>

IMPLEMENT_CLASS(TEnvironmentForm, TForm)
PUBLISHED_FIELD(TEnvironmentForm, EnvPages);
PUBLISHED_FIELD(TEnvironmentForm, EditorPage);
PUBLISHED_FIELD(TEnvironmentForm, KeyMappingLabel);
PUBLISHED_FIELD(TEnvironmentForm, KeyMappingCombo);
PUBLISHED_FIELD(TEnvironmentForm, EditorOptionsLabel);
PUBLISHED_FIELD(TEnvironmentForm, EditorOptionsList);
PUBLISHED_FIELD(TEnvironmentForm, BlockIndentLabel);
PUBLISHED_FIELD(TEnvironmentForm, BlockIndentEdit);
PUBLISHED_FIELD(TEnvironmentForm, BlockIndentUpDown);
PUBLISHED_FIELD(TEnvironmentForm, CodeInsightPage);
PUBLISHED_FIELD(TEnvironmentForm, CodeCompletionCheck);
PUBLISHED_FIELD(TEnvironmentForm, DelayLabel);
PUBLISHED_FIELD(TEnvironmentForm, DelayValue);
PUBLISHED_FIELD(TEnvironmentForm, OkButton);
PUBLISHED_FIELD(TEnvironmentForm, CancelButton);

// KeyMapping holds a position in this list, so inserting or reordering names changes what a held
// number selects: 2 is "BRIEF emulation" now.
const std::vector<AnsiString>& EnvironmentKeyMappings()
{
    static const std::vector<AnsiString> Names = {"Default", "IDE classic", "BRIEF emulation", "Epsilon emulation"};
    return Names;
}

// The order pairs with the flags in EditorOptions. The default flags start with two trues, so
// "Auto indent mode" and "Insert mode" begin checked.
const std::vector<AnsiString>& EnvironmentEditorOptions()
{
    static const std::vector<AnsiString> Names = {"Auto indent mode", "Insert mode",        "Smart tab",
                                                  "Use tab character", "Cursor beyond EOF", "Undo after save"};
    return Names;
}

TEnvironmentForm::TEnvironmentForm(TComponent* AOwner) : TForm(AOwner)
{
    // The control pointers are null until the layout is loaded, and the loops below use them.
    LoadLayout();
    for (const AnsiString& S : EnvironmentKeyMappings())
        KeyMappingCombo->GetItems()->Add(S);
    for (const AnsiString& S : EnvironmentEditorOptions())
        EditorOptionsList->GetItems()->Add(S);
}

void TEnvironmentForm::LoadFrom(const TEnvironment& E, unsigned CompletionDelayMs)
{
    KeyMappingCombo->SetItemIndex(E.KeyMapping);
    // Stops at the shorter of the two: with four flags and six rows, the last two rows stay as
    // they were.
    for (size_t I = 0; I < E.EditorOptions.size() && static_cast<int>(I) < EditorOptionsList->GetItems()->Count(); ++I)
        EditorOptionsList->SetChecked(static_cast<int>(I), E.EditorOptions[I]);
    BlockIndentUpDown->SetPosition(E.BlockIndent);
    BlockIndentEdit->SetText(IntToStr(E.BlockIndent));
    CodeCompletionCheck->SetChecked(E.CodeCompletion);
    char Text[32];
    snprintf(Text, sizeof Text, "%.1f sec", CompletionDelayMs / 1000.0);
    DelayValue->SetCaption(Text);
}

void TEnvironmentForm::SaveTo(TEnvironment& E) const
{
    // No selection gives -1, which is stored as 0 ("Default") so that KeyMapping stays a usable
    // index.
    E.KeyMapping = KeyMappingCombo->GetItemIndex() < 0 ? 0 : KeyMappingCombo->GetItemIndex();
    // Sized from the rows, not from the old flags, so E leaves with one flag for each row whatever
    // length it came with.
    E.EditorOptions.assign(static_cast<size_t>(EditorOptionsList->GetItems()->Count()), false);
    for (int I = 0; I < EditorOptionsList->GetItems()->Count(); ++I)
        E.EditorOptions[static_cast<size_t>(I)] = EditorOptionsList->GetChecked(I);
    // The edit may hold what a person typed: a number in range, else the old value.
    try {
        const int N = StrToInt(BlockIndentEdit->GetText());
        if (N >= BlockIndentUpDown->GetMin() && N <= BlockIndentUpDown->GetMax())
            E.BlockIndent = N;
    } catch (const EConvertError&) {
    }
    E.CodeCompletion = CodeCompletionCheck->GetChecked();
}
