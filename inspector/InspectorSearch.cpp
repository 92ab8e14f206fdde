// Searching the tree by name or class, and explaining a typed path.
#include "QuorvelInspector.h"

#include "InspectorParts.h"
#include "Quorvel_nav.h"
#include "Quorvel_nav_explain.h"

#include <vector>

namespace {

// S is a by-value copy, so lowering it in place leaves the caller's string alone. The length is
// passed explicitly.
AnsiString Lower(AnsiString S)
{
    CharLowerBuffA(&S[0], static_cast<DWORD>(S.size()));
    return S;
}

// Walks the owned components depth first, an owner ahead of what it owns. Wanted must already be
// lower case, since only the names are lowered here. C itself is not tested, so the root is never
// a hit.
void FindAll(TComponent* C, const AnsiString& Wanted, std::vector<TComponent*>& Hits)
{
    for (int I = 0; I < C->ComponentCount(); ++I) {
        TComponent* Child = C->GetComponent(I);
        if (Lower(Child->GetName()).find(Wanted) != AnsiString::npos ||
            Lower(Child->ClassName()).find(Wanted) != AnsiString::npos)
            Hits.push_back(Child);
        FindAll(Child, Wanted, Hits);
    }
}

} // namespace

void TQuorvelInspector::bSearchClick(TObject*)
{
    const AnsiString Wanted = Lower(SearchEdit->GetText());
    FSearchHits.clear();
    if (GetPathRoot() && !Wanted.empty())
        FindAll(GetPathRoot(), Wanted, FSearchHits);
    TStringsUpdate Update(SearchResults->GetItems());
    SearchResults->GetItems()->Clear();
    for (TComponent* Hit : FSearchHits)
        SearchResults->GetItems()->Add(PathOfComponent(Hit));
    // A path longer than the list is wide can be scrolled to, not cut.
    SearchResults->FitScrollWidth();
    // A form that is closed has no components to find: say so, or "0 found" misleads.
    SetStatus(IntToStr(static_cast<int>(FSearchHits.size())) +
              " found; a closed form's controls are not searched (open it first).");
}

// Enter in the text to look for, or in the path to explain, does what the button beside it does.
void TQuorvelInspector::SearchEditKeyDown(TObject*, Word& Key, TShiftState)
{
    if (Key != VK_RETURN)
        return;
    // Zero marks Enter as handled, so it gets no further processing as a key.
    Key = 0;
    bSearchClick(bSearch);
}

void TQuorvelInspector::SearchResultsClick(TObject*)
{
    const int Index = SearchResults->GetItemIndex();
    // The index is -1 when no row is selected.
    if (Index < 0 || Index >= static_cast<int>(FSearchHits.size()))
        return;
    if (TComponent* Hit = FSearchHits[static_cast<size_t>(Index)])
        Select(Hit);
    else
        SetStatus("That component has been freed.");
}

void TQuorvelInspector::bExplainClick(TObject*)
{
    const AnsiString Path = ExplainEdit->GetText();
    const TPathExplanation E = ExplainPath(Path);
    TStrings* Lines = ExplainMemo->GetLines();
    TStringsUpdate Update(Lines);
    Lines->Clear();
    for (size_t I = 0; I < E.Segments.size(); ++I) {
        // With three segments and one reached, the rows are marked "ok", "stops" and blank; when
        // all are reached, none says "stops".
        const char* Mark = I < E.Reached.size() ? "ok    " : (I == E.Reached.size() ? "stops " : "      ");
        Lines->Add(AnsiString(Mark) + IntToStr(static_cast<int>(I + 1)) + "  " + E.Segments[I]);
    }
    Lines->Add(E.Reason);
    for (const AnsiString& Note : E.Notes)
        Lines->Add(Note);
    if (!E.Nearest.empty()) {
        Lines->Add("Children there, the nearest first:");
        for (const AnsiString& Label : E.Nearest)
            Lines->Add("    " + Label);
    }
    // Filling the memo can leave it scrolled down; this brings the first segment back into view.
    ExplainMemo->SetSelStart(0);
    ExplainMemo->Perform(EM_SCROLLCARET);
    if (E.Found)
        Select(E.Found);
    SetStatus("Explained: " + E.Reason + ".");
}

void TQuorvelInspector::ExplainEditKeyDown(TObject*, Word& Key, TShiftState)
{
    if (Key != VK_RETURN)
        return;
    Key = 0;
    bExplainClick(bExplain);
}
