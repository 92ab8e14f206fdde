// Explaining a path. The walk mirrors ComponentFromPath step for step (the same
// segment splitter, the same label lookup), so what it reports is what the strict
// lookup does.
#include "Quorvel_nav_explain.h"

#include "Quorvel_nav.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

const char kRootKeyword[] = "Application";

AnsiString Quoted(const AnsiString& S)
{
    return "\"" + S + "\"";
}

// Index counts from 0 while the text counts from 1, so index 1 with Btn[TButton] reads: segment 2
// "Btn[TButton]".
AnsiString SegmentName(size_t Index, const AnsiString& Segment)
{
    return "segment " + IntToStr(static_cast<int>(Index + 1)) + " " + Quoted(Segment);
}

// Folds only A to Z; other bytes, accented letters of the code page included, stay as they are and
// still have to match exactly.
AnsiString Lower(const AnsiString& S)
{
    AnsiString Out = S;
    for (char& C : Out)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return Out;
}

AnsiString Trimmed(const AnsiString& S)
{
    // A string of nothing but spaces and tabs has no First and gives an empty result; past that
    // test, find_last_not_of is sure to find a character too.
    const size_t First = S.find_first_not_of(" \t");
    if (First == AnsiString::npos)
        return AnsiString();
    return S.substr(First, S.find_last_not_of(" \t") - First + 1);
}

// The three parts of a label as ChildFromLabel cuts them.
struct TLabelParts {
    AnsiString Name, ClassName, Number;
    // Tells Btn from Btn[, which both come out with an empty ClassName.
    bool HasBracket = false;
};

// Btn[TButton]2 gives Btn, TButton and 2. Nothing is rejected here: without "[" the whole text is
// the name, and without "]" the rest is the class and the number stays empty.
TLabelParts SplitLabel(const AnsiString& Label)
{
    TLabelParts P;
    // Without a NUL, find returns npos, the largest size_t, and min brings it down to the length;
    // with one, whatever follows the NUL is ignored.
    const size_t End = std::min(Label.find('\0'), Label.size());
    size_t I = 0;
    while (I < End && Label[I] != '[')
        ++I;
    P.Name = Label.substr(0, I);
    P.HasBracket = I < End;
    if (I < End)
        ++I;
    const size_t ClassStart = I;
    while (I < End && Label[I] != ']')
        ++I;
    P.ClassName = Label.substr(ClassStart, I - ClassStart);
    if (I < End)
        ++I;
    P.Number = Label.substr(I, End - I);
    return P;
}

// Edit distance, ignoring case: how far a child's label is from what was typed.
size_t Distance(const AnsiString& A0, const AnsiString& B0)
{
    const AnsiString A = Lower(A0), B = Lower(B0);
    std::vector<size_t> Row(B.size() + 1);
    std::iota(Row.begin(), Row.end(), size_t{0});
    for (size_t I = 1; I <= A.size(); ++I) {
        size_t Diagonal = Row[0];
        Row[0] = I;
        for (size_t J = 1; J <= B.size(); ++J) {
            // Row[J] still holds the previous round's value here and is about to be overwritten;
            // the next column needs it as its Diagonal.
            const size_t Up = Row[J];
            // The cheapest of a deletion, an insertion and a replacement, which is free when the
            // characters agree. For ab against b the row goes from 0 1 to 1 1 and then 2 1, so the
            // distance is 1.
            Row[J] = std::min({Row[J] + 1, Row[J - 1] + 1, Diagonal + (A[I - 1] == B[J - 1] ? 0 : 1)});
            Diagonal = Up;
        }
    }
    return Row[B.size()];
}

std::vector<AnsiString> NearestLabels(TComponent* Owner, const AnsiString& Segment)
{
    // Children of the name typed (whatever its case) come first, then the rest by
    // how far their label is from the segment; equally near ones keep the owner's order.
    const std::vector<AnsiString> Labels = LabelsOfChildren(Owner);
    const AnsiString Name = Lower(SplitLabel(Segment).Name);
    // The flag is true when the name differs, and false sorts before true, so a shared name
    // outweighs any distance. For OK[TBitBtn] typed, ok[TButton] comes before OL[TBitBtn], though
    // the latter is one letter off.
    std::vector<std::pair<bool, size_t>> Cost(Labels.size());
    for (size_t I = 0; I < Labels.size(); ++I)
        Cost[I] = {Lower(Owner->GetComponent(static_cast<int>(I))->GetName()) != Name, Distance(Labels[I], Segment)};
    std::vector<size_t> Order(Labels.size());
    std::iota(Order.begin(), Order.end(), size_t{0});
    std::stable_sort(Order.begin(), Order.end(), [&](size_t L, size_t R) { return Cost[L] < Cost[R]; });
    std::vector<AnsiString> Out;
    Out.reserve(Labels.size());
    for (size_t I : Order)
        Out.push_back(Labels[I]);
    return Out;
}

// Why no child of Owner answers to Segment; fills the reason and the notes.
void ExplainMissingChild(TPathExplanation& E, TComponent* Owner, size_t Index, const AnsiString& Segment)
{
    const AnsiString Where = Owner == GetPathRoot() ? AnsiString(kRootKeyword) : PathOfComponent(Owner);
    const TLabelParts P = SplitLabel(Segment);
    int Count = 0;
    // Each other class is listed once. Nameless children are kept out, or a segment such as
    // [TLabel] would list the classes of all of them.
    std::vector<AnsiString> OtherClasses;
    // Only the first child that differs just by case is kept, as its full label, ready to be typed
    // in.
    AnsiString CaseSlip;
    for (int I = 0; I < Owner->ComponentCount(); ++I) {
        TComponent* C = Owner->GetComponent(I);
        const AnsiString ClassName = C->ClassName();
        if (C->GetName() == P.Name && ClassName == P.ClassName)
            ++Count;
        else if (C->GetName() == P.Name && !P.Name.empty() &&
                 std::find(OtherClasses.begin(), OtherClasses.end(), ClassName) == OtherClasses.end())
            OtherClasses.push_back(ClassName);
        else if (CaseSlip.empty() && Lower(C->GetName()) == Lower(P.Name) && Lower(ClassName) == Lower(P.ClassName))
            CaseSlip = LabelOfChild(Owner, C);
    }
    const AnsiString Kind = P.Name + "[" + P.ClassName + "]";
    // Children of this name and class exist, so only the number can have failed. With two of them,
    // Btn[TButton]5 reads "has 2 children Btn[TButton], not 5", while a 0 is told that occurrences
    // count from 1.
    if (Count > 0) {
        const int Wanted = P.Number.empty() ? 1 : StrToInt(P.Number);
        E.Verdict = pvNoSuchOccurrence;
        E.Reason = SegmentName(Index, Segment) + ": " + Where + " has " + IntToStr(Count) + " " +
                   (Count == 1 ? "child " : "children ") + Kind +
                   (Wanted < 1 ? ", and occurrences count from 1" : ", not " + IntToStr(Wanted));
        return;
    }
    E.Verdict = pvNoChild;
    E.Reason = SegmentName(Index, Segment) + ": no child of " + Where + " is " +
               (P.HasBracket ? Kind : Quoted(Segment));
    if (!P.HasBracket)
        E.Notes.push_back("a child's label is Name[Class], and this one has no \"[\"");
    for (const AnsiString& ClassName : OtherClasses)
        E.Notes.push_back(P.Name + " is a " + ClassName + ": " + P.Name + "[" + ClassName + "]");
    if (!CaseSlip.empty())
        E.Notes.push_back("names and classes are case-sensitive: " + CaseSlip);
    if (Trimmed(Segment) != Segment)
        E.Notes.push_back("spaces are part of a segment");
    if (P.Name.empty() && P.HasBracket)
        E.Notes.push_back("a nameless child's label is [Class], then 2, 3, ... from its second of that class");
}

} // namespace

// Splits the whole path first, then moves Current down one segment at a time. Each early return
// leaves Reached one entry per resolved segment, so its size is the index of the segment that
// failed.
TPathExplanation ExplainPath(const AnsiString& Path, TClass WantedKind)
{
    TPathExplanation E;
    // The reference keeps the conditional's temporary alive until the function returns. An empty
    // path is thus walked as the single segment Application.
    const AnsiString& Text = Path.empty() ? AnsiString(kRootKeyword) : Path;
    for (size_t Pos = 0; Pos < Text.size();)
        E.Segments.push_back(NextPathSegment(Text, Pos));

    // Null until the root keyword has been met; that is how a path with another first segment is
    // recognised below.
    TComponent* Current = nullptr;
    for (size_t I = 0; I < E.Segments.size(); ++I) {
        const AnsiString& Segment = E.Segments[I];
        // Tested before any child lookup and at every position, so Application in the middle of a
        // path drops what was reached and goes on from the root.
        if (Segment == kRootKeyword) {
            if (I > 0)
                E.Notes.push_back(SegmentName(I, Segment) + " starts again at the root");
            Current = GetPathRoot();
            E.Reached.push_back(Current);
            continue;
        }
        // Set ahead of the checks so that every failing return below already carries it; a
        // completed walk clears it again.
        E.StoppedAt = Current;
        if (!Current) {
            E.Verdict = pvNoRoot;
            E.Reason = SegmentName(I, Segment) + ": a path starts with " + kRootKeyword;
            if (Lower(Trimmed(Segment)) == Lower(kRootKeyword))
                E.Notes.push_back(Trimmed(Segment) == kRootKeyword ? "spaces are part of a segment"
                                                                   : "the root keyword is case-sensitive");
            else if (GetPathRoot() && !Segment.empty()) {
                // Tries the segment as a child of the root only to offer a hint. A bad number here
                // must not replace the pvNoRoot verdict, so the conversion error is dropped.
                try {
                    if (ChildFromLabel(GetPathRoot(), Segment))
                        E.Notes.push_back(Quoted(Segment) + " is a child of the root: " + kRootKeyword + "->" + Segment);
                } catch (const EConvertError&) {
                }
            }
            return E;
        }
        if (Segment.empty()) {
            E.Verdict = pvEmptySegment;
            E.Reason = SegmentName(I, Segment) + ": empty, two separators in a row";
            // The distance from an empty segment is the label's length, so nameless children lead
            // and shorter labels come first within each group.
            E.Nearest = NearestLabels(Current, Segment);
            return E;
        }
        TComponent* Next = nullptr;
        // Only the conversion error becomes a verdict; any other exception passes through to the
        // caller.
        try {
            Next = ChildFromLabel(Current, Segment);
        } catch (const EConvertError&) {
            E.Verdict = pvBadNumber;
            E.Reason = SegmentName(I, Segment) + ": " + Quoted(SplitLabel(Segment).Number) +
                       " after \"]\" is not a number, and the lookup raises a conversion error";
            E.Nearest = NearestLabels(Current, Segment);
            return E;
        }
        if (!Next) {
            ExplainMissingChild(E, Current, I, Segment);
            E.Nearest = NearestLabels(Current, Segment);
            return E;
        }
        Current = Next;
        E.Reached.push_back(Current);
    }
    E.StoppedAt = nullptr;
    E.Found = Current;
    const AnsiString Names = Current == GetPathRoot() ? AnsiString("the root") : "a " + Current->ClassName();
    // InheritsFrom also accepts descendants of the wanted class. On a mismatch Found stays set, so
    // the caller can still show the component.
    if (WantedKind && !Current->InheritsFrom(WantedKind)) {
        E.Verdict = pvWrongKind;
        E.Reason = "the path names " + Names + ", not a " + WantedKind->Name;
        return E;
    }
    E.Verdict = pvResolved;
    E.Reason = "the path names " + Names;
    return E;
}

AnsiString ExplainLine(const TPathExplanation& E, int MaxNearest)
{
    AnsiString Line = E.Reason;
    for (const AnsiString& Note : E.Notes)
        Line += "; " + Note;
    // The test for a positive MaxNearest must precede the cast, since -1 as size_t would let every
    // label through. With five labels and a limit of 3, the line ends in three labels and ", ...".
    if (!E.Nearest.empty() && MaxNearest > 0) {
        Line += "; nearest: ";
        const size_t N = std::min(E.Nearest.size(), static_cast<size_t>(MaxNearest));
        for (size_t I = 0; I < N; ++I)
            Line += (I ? ", " : "") + E.Nearest[I];
        if (E.Nearest.size() > N)
            Line += ", ...";
    }
    return Line;
}
