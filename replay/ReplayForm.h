// TReplayForm: Tools|Replay Script..., the IDE's window for replaying a script
// file or the clipboard's text, with the replay's rows in its Results memo. One
// per IDE, owned by Application (so it is part of the tree a script can name);
// closing it hides it, and it keeps the last replay's rows.
#pragma once

#include "Forms.h"
#include "StdCtrls.h"
#include "ReplaySession.h"

#include <memory>

class TReplayForm : public TForm {
    DECLARE_CLASS(TReplayForm)
public:
    explicit TReplayForm(TComponent* AOwner);
    ~TReplayForm() override;

    // The one replay window, made on first use.
    static TReplayForm* Instance();
    // Tools|Replay Script...: shows that window, in front.
    static void ShowInstance();

    // Checks and starts Text as a script, the rows going to Results. False (with
    // the reason in Results) for a bad script, or while a replay is running.
    bool Replay(const AnsiString& Text);
    bool Running() const;

    TLabel* FileLabel = nullptr;
    TEdit* FileName = nullptr;
    TButton* bBrowse = nullptr;
    TButton* bReplayFile = nullptr;
    TButton* bReplayClipboard = nullptr;
    TLabel* StatusLabel = nullptr;
    TMemo* Results = nullptr;

    void bBrowseClick(TObject* Sender);
    void bReplayFileClick(TObject* Sender);
    void bReplayClipboardClick(TObject* Sender);

private:
    void AddRow(const AnsiString& Row);
    void ReplayEnded(int ExitCode);

    std::unique_ptr<TReplaySession> FSession;
    static TReplayForm* FInstance;
};
