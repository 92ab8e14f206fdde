// Path lookups and the Hierarchy list's labels at scale, each beside the floor of
// the same work, taking turns with it in one run:
//  - a lookup beside a plain walk of the same component objects along the same
//    path: each segment cut, each name compared once (with the class where the
//    label is nameless), stopping where the lookup stops. Named and nameless
//    labels; warm (the tree just looked up) and cold (right after walking another
//    large tree, so the caches hold none of it).
//  - the labels of one pass beside the same labels made from a plain array of the
//    names and classes.
// Each figure and its floor take turns kRounds times; the ratio is that of their
// medians.
//
// Prints each figure, then the table rows of scripts/bench.sh.
#include "Quorvel_nav.h"

#include "BenchTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

class TBenchForm : public TComponent {
    DECLARE_CLASS(TBenchForm)
public:
    using TComponent::TComponent;
};
class TBenchItem : public TComponent {
    DECLARE_CLASS(TBenchItem)
public:
    using TComponent::TComponent;
};
IMPLEMENT_CLASS(TBenchForm, TComponent)
IMPLEMENT_CLASS(TBenchItem, TComponent)

const int kRounds = 9;      // turns of each figure and its floor
const int kColdSamples = 5; // cold lookups per turn, each after a walk of another tree
const double kMinBatchNs = 2e6;

double NowNs()
{
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

// Nanoseconds per call of Body, called in batches that grow until one takes 2 ms.
double WarmNs(const std::function<void()>& Body)
{
    for (long N = 1;; N *= 4) {
        const double T0 = NowNs();
        for (long I = 0; I < N; ++I)
            Body();
        const double Ns = NowNs() - T0;
        if (Ns >= kMinBatchNs || N >= (1L << 26))
            return Ns / static_cast<double>(N);
    }
}

// A tree Depth levels deep with Width children per level: a third of them nameless
// (so they carry occurrence suffixes), the rest named, two classes mixed. The path
// leads through the last child of each level, the worst case of a walk; Nameless()
// takes the names of that chain away, so that each of its labels is a class and an
// occurrence that only a walk to the end of the list finds.
struct TTree {
    std::unique_ptr<TComponent> Root;
    std::vector<TComponent*> Chain;
    AnsiString Path;

    TTree(int Depth, int Width) : Root(std::make_unique<TComponent>(nullptr))
    {
        TComponent* Owner = Root.get();
        for (int D = 0; D < Depth; ++D) {
            TComponent* Last = nullptr;
            for (int I = 0; I < Width; ++I) {
                TComponent* C = (I % 2) ? static_cast<TComponent*>(new TBenchItem(Owner))
                                        : static_cast<TComponent*>(new TBenchForm(Owner));
                if (I % 3 != 2)
                    C->SetName("Child" + IntToStr(I));
                Last = C;
            }
            Chain.push_back(Last);
            Owner = Last;
        }
        MakePath();
    }
    void MakePath()
    {
        Path = kPathRoot;
        TComponent* Owner = Root.get();
        for (TComponent* C : Chain) {
            Path += kPathSeparator + LabelOfChild(Owner, C);
            Owner = C;
        }
    }
    void Nameless()
    {
        for (TComponent* C : Chain)
            C->SetName("");
        MakePath();
    }
};

// The floor of a lookup: the path cut at each "->", each segment into name, class
// and occurrence, and the owner's components walked once, as plainly as it can be
// written: a named label ends the walk where the name is met, a nameless one where
// its occurrence is.
TComponent* WalkFloor(TComponent* Root, const std::string_view Path)
{
    const std::string_view RootName = kPathRoot;
    TComponent* Current = nullptr;
    size_t Pos = 0;
    while (Pos < Path.size()) {
        size_t Sep = Path.find("->", Pos);
        if (Sep == std::string_view::npos)
            Sep = Path.size();
        const std::string_view Segment = Path.substr(Pos, Sep - Pos);
        Pos = Sep + 2;
        if (Segment == RootName) {
            Current = Root;
            continue;
        }
        const size_t Open = Segment.find('['), Close = Segment.find(']');
        const std::string_view Name = Segment.substr(0, Open);
        const std::string_view Class = Segment.substr(Open + 1, Close - Open - 1);
        int Wanted = 1;
        if (Close + 1 < Segment.size())
            Wanted = std::atoi(std::string(Segment.substr(Close + 1)).c_str());
        TComponent* Found = nullptr;
        const int N = Current->ComponentCount();
        if (!Name.empty()) {
            // Names of one owner mostly differ in their last characters: the
            // cheapest test of a name comes first.
            const char Last = Name.back();
            for (int K = 0; K < N; ++K) {
                TComponent* C = Current->GetComponent(K);
                const AnsiString& Own = C->GetName();
                if (Own.size() == Name.size() && Own.back() == Last &&
                    std::memcmp(Own.data(), Name.data(), Name.size()) == 0) {
                    Found = Class == C->ClassType()->Name ? C : nullptr;
                    break;
                }
            }
        } else {
            int Count = 0;
            for (int K = 0; K < N && !Found; ++K) {
                TComponent* C = Current->GetComponent(K);
                if (C->GetName().empty() && Class == C->ClassType()->Name && ++Count == Wanted)
                    Found = C;
            }
        }
        if (!Found)
            return nullptr;
        Current = Found;
    }
    return Current;
}

// What a cold lookup comes right after: a walk over every component of another
// large tree, reading what a lookup reads.
struct TFlush {
    TTree Other{1, 200000};
    size_t Sink = 0;
    void operator()()
    {
        TComponent* Owner = Other.Root.get();
        for (int K = 0; K < Owner->ComponentCount(); ++K) {
            TComponent* C = Owner->GetComponent(K);
            Sink += C->GetName().size() + static_cast<unsigned char>(C->ClassType()->Name[1]);
        }
    }
};

struct TPair {
    double Figure = 0, Floor = 0;
    double FigureSpread = 0, FloorSpread = 0; // see bench::Spread
};

// The medians of a figure and its floor taking turns, warm or cold.
TPair InTurns(const std::function<void()>& Figure, const std::function<void()>& Floor, TFlush* Cold)
{
    std::vector<double> F, P;
    auto ColdNs = [&](const std::function<void()>& Body) {
        std::vector<double> Ns;
        for (int S = 0; S < kColdSamples; ++S) {
            (*Cold)();
            const double T0 = NowNs();
            Body();
            Ns.push_back(NowNs() - T0);
        }
        return Median(Ns);
    };
    for (int R = 0; R < kRounds; ++R) {
        F.push_back(Cold ? ColdNs(Figure) : WarmNs(Figure));
        P.push_back(Cold ? ColdNs(Floor) : WarmNs(Floor));
    }
    return {Median(F), Median(P), bench::Spread(F), bench::Spread(P)};
}

struct TRow {
    std::string What, Figure, Baseline, BaselineFigure, Target;
    double Ratio;
    std::string Spread;
};
std::vector<TRow> Rows;

void Keep(const std::string& What, const TPair& T, const std::string& Baseline, const std::string& Target)
{
    Rows.push_back({What, bench::Duration(T.Figure / 1e3), Baseline, bench::Duration(T.Floor / 1e3), Target,
                    T.Figure / T.Floor, bench::SpreadCell(T.FigureSpread, T.FloorSpread)});
    std::printf("%-70s %12.0f ns  floor %12.0f ns  %.2f\n", What.c_str(), T.Figure, T.Floor, T.Figure / T.Floor);
    std::fflush(stdout);
}

void BenchPaths(TFlush& Flush)
{
    const int kDepths[] = {1, 5, 20};
    const int kWidths[] = {10, 100, 1000, 10000, 100000};
    for (int Depth : kDepths)
        for (int Width : kWidths) {
            TTree T(Depth, Width);
            SetPathRoot(T.Root.get());
            TComponent* const Target = T.Chain.back();
            for (const bool Nameless : {false, true}) {
                if (Nameless)
                    T.Nameless();
                const AnsiString Path = T.Path;
                bool Right = true;
                auto Lookup = [&] { Right &= ComponentFromPath(Path) == Target; };
                auto Floor = [&] { Right &= WalkFloor(T.Root.get(), Path) == Target; };
                for (const bool Cold : {false, true}) {
                    const TPair P = InTurns(Lookup, Floor, Cold ? &Flush : nullptr);
                    if (!Right) {
                        std::fprintf(stderr, "paths: a lookup of depth %d x %d missed its component\n", Depth, Width);
                        std::exit(1);
                    }
                    Keep("`ComponentFromPath`, depth " + std::to_string(Depth) + " x " + bench::Count(Width) +
                             " children, " + (Nameless ? "nameless" : "named") + " labels, " +
                             (Cold ? "cold" : "warm"),
                         P, "walk of the same components", "<= 1.5");
                }
            }
            SetPathRoot(nullptr);
        }
}

// The floor of the labels: the same counting and the same strings made from a
// plain array of names and classes.
std::vector<AnsiString> LabelsFromArray(const std::vector<std::pair<std::string, std::string>>& Kinds)
{
    using TKind = std::pair<std::string_view, std::string_view>;
    struct THash {
        size_t operator()(const TKind& K) const
        {
            const size_t H = std::hash<std::string_view>()(K.first);
            return H ^ (std::hash<std::string_view>()(K.second) + 0x9e3779b9 + (H << 6) + (H >> 2));
        }
    };
    std::unordered_map<TKind, int, THash> Seen;
    Seen.reserve(Kinds.size());
    std::vector<AnsiString> Labels;
    Labels.reserve(Kinds.size());
    for (const auto& K : Kinds) {
        const int Count = ++Seen[TKind(K.first, K.second)];
        AnsiString Label;
        Label.reserve(K.first.size() + K.second.size() + 2 + (Count >= 2 ? 10 : 0));
        Label.append(K.first).append(1, '[').append(K.second).append(1, ']');
        if (Count >= 2)
            Label += std::to_string(Count);
        Labels.push_back(std::move(Label));
    }
    return Labels;
}

void BenchLabels()
{
    for (int Width : {100, 1000, 10000}) {
        TTree T(1, Width);
        std::vector<std::pair<std::string, std::string>> Kinds;
        for (int K = 0; K < T.Root->ComponentCount(); ++K) {
            TComponent* C = T.Root->GetComponent(K);
            Kinds.emplace_back(C->GetName(), C->ClassType()->Name);
        }
        if (LabelsOfChildren(T.Root.get()) != LabelsFromArray(Kinds)) {
            std::fprintf(stderr, "paths: the labels of the floor differ\n");
            std::exit(1);
        }
        size_t Sink = 0;
        const TPair P = InTurns([&] { Sink += LabelsOfChildren(T.Root.get()).size(); },
                                [&] { Sink += LabelsFromArray(Kinds).size(); }, nullptr);
        Keep("Hierarchy labels, " + bench::Count(Width) + " children, one pass (what `Navigate` uses)", P,
             "the same labels from a plain array of names and classes", "");
        if (!Sink)
            std::exit(1);
    }
}

} // namespace

int main()
{
    TFlush Flush;
    BenchPaths(Flush);
    BenchLabels();
    std::printf("\nRows (same run)\n");
    for (const TRow& R : Rows)
        bench::Row(R.What, R.Figure, R.Baseline, R.BaselineFigure, R.Ratio, R.Target, R.Spread);
    return Flush.Sink == 42 ? 2 : 0;
}
