// Options|Environment...: the IDE's modal Environment Options. The Editor page
// holds the keystroke mapping (a combo box), the editor's options (a list of check
// boxes) and the block indent (an edit with an up-down); the Code Insight page
// turns code completion on or off and shows its delay. OK keeps what was set.
#pragma once

#include "CheckLst.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <vector>

struct TEnvironment {
    int KeyMapping = 0; // index into EnvironmentKeyMappings()
    std::vector<bool> EditorOptions{true, true, false, false, false, false};
    int BlockIndent = 2;
    bool CodeCompletion = true;
};

const std::vector<AnsiString>& EnvironmentKeyMappings();
const std::vector<AnsiString>& EnvironmentEditorOptions();

class TEnvironmentForm : public TForm {
    DECLARE_CLASS(TEnvironmentForm)
public:
    explicit TEnvironmentForm(TComponent* AOwner);

    void LoadFrom(const TEnvironment& Environment, unsigned CompletionDelayMs);
    void SaveTo(TEnvironment& Environment) const;

    TPageControl* EnvPages = nullptr;
    TTabSheet* EditorPage = nullptr;
    TLabel* KeyMappingLabel = nullptr;
    TComboBox* KeyMappingCombo = nullptr;
    TLabel* EditorOptionsLabel = nullptr;
    TCheckListBox* EditorOptionsList = nullptr;
    TLabel* BlockIndentLabel = nullptr;
    TEdit* BlockIndentEdit = nullptr;
    TUpDown* BlockIndentUpDown = nullptr;
    TTabSheet* CodeInsightPage = nullptr;
    TCheckBox* CodeCompletionCheck = nullptr;
    TLabel* DelayLabel = nullptr;
    TLabel* DelayValue = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;
};
