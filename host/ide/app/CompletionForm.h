// The code editor's code-completion list: a borderless window under the caret
// with the members that may follow "." or "->", shown about half a second
// (TIdeDelay::Completion) after one is typed. It never takes the focus: the editor
// hands it Up, Down, Enter and Esc while it shows. Enter or a double click puts
// the chosen member into the source; Esc, or the editor losing the focus, closes it.
// Owned by the code editor, made the first time it shows.
#pragma once

#include "Forms.h"
#include "StdCtrls.h"

#include <functional>

class TCompletionForm : public TForm {
    DECLARE_CLASS(TCompletionForm)
public:
    explicit TCompletionForm(TComponent* AOwner);

    // Shows Items at the screen point without activating; the first one selected.
    void Popup(POINT At, const std::vector<AnsiString>& Items);
    void Close();
    bool Shown() const { return GetVisible(); }
    // Up and Down move the choice; Enter chooses; Esc closes. True when taken.
    bool HandleKey(Word Key);

    TListBox* CompletionList = nullptr;
    // The member chosen.
    std::function<void(const AnsiString&)> OnChoose;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;

private:
    void Choose();
};
