// Project|Make and Project|Build All: the modal "Compiling" dialog. It compiles the
// job's units one a step, on its StepTimer (TIdeDelay::CompileUnit each, then
// TIdeDelay::Link when no unit had errors), showing the project, the file being
// compiled, the lines so far and the warnings and errors found; each diagnostic goes
// to Found as soon as its unit's step ends. Cancel (or Esc) stops it at once; at the
// end the dialog says "Done:" and OK closes it. Created by TIde for one ShowModal.
#pragma once

#include "Compiler.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <functional>
#include <vector>

struct TCompileUnit {
    int Unit = 0; // the project's index of the unit
    AnsiString SourceName, Source;
    AnsiString HeaderName, Header;
};

struct TCompileJob {
    AnsiString Target; // "Project1.exe"
    bool BuildAll = false;
    std::vector<TCompileUnit> Units;
    std::function<void(const TDiagnostic&)> Found;
    std::function<void(int Unit, bool Clean)> UnitDone; // Clean: no error in it
};

class TCompileForm : public TForm {
    DECLARE_CLASS(TCompileForm)
public:
    explicit TCompileForm(TComponent* AOwner);

    // Sets the job up; ShowModal runs it. The dialog answers mrOk when it ran to the
    // end (OK pressed), mrCancel when it was cancelled.
    void Prepare(TCompileJob Job);
    bool Finished() const { return FFinished; }
    int WarningCount() const { return FWarnings; }
    int ErrorCount() const { return FErrors; }

    TLabel* ProjectCaption = nullptr;
    TLabel* ProjectName = nullptr;
    TLabel* StatusCaption = nullptr;
    TLabel* StatusText = nullptr;
    TLabel* CurrentLineCaption = nullptr;
    TLabel* CurrentLine = nullptr;
    TLabel* TotalLinesCaption = nullptr;
    TLabel* TotalLines = nullptr;
    TLabel* WarningsCaption = nullptr;
    TLabel* Warnings = nullptr;
    TLabel* ErrorsCaption = nullptr;
    TLabel* Errors = nullptr;
    TButton* CancelButton = nullptr;
    TButton* OkButton = nullptr;
    TTimer* StepTimer = nullptr;

    void FormShow(TObject* Sender);
    void StepTimerTimer(TObject* Sender);
    void CancelButtonClick(TObject* Sender);

private:
    void ShowCounts();
    void Finish();

    TCompileJob FJob;
    size_t FNext = 0;       // the unit the current step compiles
    bool FLinking = false;  // the current step is the link
    bool FFinished = false;
    int FLines = 0, FTotalLines = 0, FWarnings = 0, FErrors = 0;
};
