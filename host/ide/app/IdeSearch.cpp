// TIde's Search menu and Environment Options.
#include "Ide.h"

#include "EditorForm.h"
#include "IdeDelays.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

// Keeps the newest text first, without duplicates and at most 16 long: remembering "a" in {"b",
// "a"} gives {"a", "b"}. Empty text is not kept.
void Remember(std::vector<AnsiString>& History, const AnsiString& Text)
{
    if (Text.empty())
        return;
    History.erase(std::remove(History.begin(), History.end(), Text), History.end());
    History.insert(History.begin(), Text);
    if (History.size() > 16)
        History.resize(16);
}

bool WordChar(char C)
{
    return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
}

// Where Options.Text occurs in Text from From on, or npos.
size_t FindIn(const AnsiString& Text, const TSearchOptions& Options, size_t From)
{
    const AnsiString& Wanted = Options.Text;
    if (Wanted.empty())
        return AnsiString::npos;
    auto Same = [&](char A, char B) {
        return Options.CaseSensitive ? A == B
                                     : std::tolower(static_cast<unsigned char>(A)) ==
                                           std::tolower(static_cast<unsigned char>(B));
    };
    // The bound is written as a sum because Text.size() - Wanted.size() would wrap round, both
    // being unsigned, when the wanted text is the longer one.
    for (size_t At = From; At + Wanted.size() <= Text.size(); ++At) {
        if (!std::equal(Wanted.begin(), Wanted.end(), Text.begin() + static_cast<std::ptrdiff_t>(At), Same))
            continue;
        // The start and end of the text count as word boundaries, and an underscore counts as part
        // of a word: "cat" is refused in "cat_1" but found in "cat+1".
        if (Options.WholeWords && ((At > 0 && WordChar(Text[At - 1])) ||
                                   (At + Wanted.size() < Text.size() && WordChar(Text[At + Wanted.size()]))))
            continue;
        return At;
    }
    return AnsiString::npos;
}

} // namespace

bool TIde::SearchNext(const TSearchOptions& Options)
{
    TMemo* Memo = FEditor->ActiveMemo();
    if (!Memo)
        return false;
    const AnsiString Text = Memo->GetText();
    // Starting behind the selection steps past the match selected last time: one at 10 with length
    // 4 makes the next search start at 14. The search does not wrap round to the top.
    const size_t From = static_cast<size_t>(Memo->GetSelStart() + Memo->GetSelLength());
    const size_t At = FindIn(Text, Options, From);
    if (At == AnsiString::npos) {
        const AnsiString Says = "Search string '" + Options.Text + "' not found";
        if (FInteractive && Application)
            Application->MessageBox(Says, "Information", MB_OK | MB_ICONINFORMATION);
        else
            Report(Says, "Information");
        return false;
    }
    Memo->SetSelStart(static_cast<int>(At));
    Memo->SetSelLength(static_cast<int>(Options.Text.size()));
    // Setting the selection of a Windows edit control does not scroll it, so a match outside the
    // visible part would stay hidden without this message.
    SendMessageA(Memo->GetHandle(), EM_SCROLLCARET, 0, 0);
    FEditor->ShowCaretPosition();
    return true;
}

void TIde::Find(bool Replace)
{
    TMemo* Memo = FEditor->ActiveMemo();
    TSearchOptions Options;
    {
        // The options are copied out and the dialog is destroyed at the end of the block, before
        // the search can show its own box. Cancelling returns before the histories or the last
        // search change.
        std::unique_ptr<TFindForm> Dialog(new TFindForm(Application));
        const AnsiString Selected = Memo ? Memo->GetSelText() : AnsiString();
        // A selection over several lines is not offered as the search text.
        Dialog->Prepare(Replace, FFindHistory, FReplaceHistory, FLastSearch,
                        Selected.find('\n') == AnsiString::npos ? Selected : AnsiString());
        if (Dialog->ShowModal() != mrOk)
            return;
        Options = Dialog->Options();
    }
    if (Options.Text.empty())
        return;
    Remember(FFindHistory, Options.Text);
    if (Replace)
        Remember(FReplaceHistory, Options.ReplaceWith);
    FLastSearch = Options;
    // Search Again goes through SearchNext, which only selects, so repeating a Replace finds the
    // next match without changing it.
    FLastSearch.ReplaceAll = false;
    FSearched = true;
    // With no memo this ends in SearchNext, which returns false without a box.
    if (!Replace || !Memo) {
        SearchNext(Options);
        return;
    }
    // Replace: the next match, or every one from the caret on.
    int Count = 0;
    TSearchOptions Quiet = Options;
    AnsiString Text = Memo->GetText();
    // Unlike SearchNext, this starts at the selection's start, so a match that Find has just
    // selected is itself replaced.
    size_t From = static_cast<size_t>(Memo->GetSelStart());
    for (size_t At; (At = FindIn(Text, Quiet, From)) != AnsiString::npos;) {
        Text.replace(At, Options.Text.size(), Options.ReplaceWith);
        // Continuing behind the inserted text keeps it from being searched again; replacing "a"
        // with "aa" would otherwise never end.
        From = At + Options.ReplaceWith.size();
        ++Count;
        if (!Options.ReplaceAll)
            break;
    }
    if (Count == 0) {
        SearchNext(Options); // says it is not found
        return;
    }
    // The replacements were made in a copy, which goes into the memo in one step. From then lies
    // just behind the last replacement and becomes the caret position.
    Memo->GetLines()->SetText(Text);
    Memo->SetSelStart(static_cast<int>(From));
    UnitChanged(FEditor->ActiveUnit());
    ShowStatus(IntToStr(Count) + (Count == 1 ? " occurrence" : " occurrences") + " of '" + Options.Text +
               "' replaced");
}

void TIde::SearchAgain()
{
    // FSearched is set once a search with non-empty text has been confirmed; before that
    // FLastSearch holds nothing to repeat.
    if (!FSearched) {
        Find(false);
        return;
    }
    SearchNext(FLastSearch);
}

void TIde::EnvironmentOptions()
{
    std::unique_ptr<TEnvironmentForm> Dialog(new TEnvironmentForm(Application));
    // The dialog is given the completion delay with the slow factor already applied. FEnvironment
    // is written only after OK.
    Dialog->LoadFrom(FEnvironment, DelayMs(TIdeDelay::Completion));
    if (Dialog->ShowModal() != mrOk)
        return;
    Dialog->SaveTo(FEnvironment);
    ShowStatus("Environment options saved");
}
