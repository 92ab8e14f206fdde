// Path lookups and the Hierarchy list's labels at scale, each beside its floor:
// a plain loop over the same names, or the same work done the quadratic way.
// Each lookup takes turns with its floor on the same tree, which is then freed
// (the biggest, 20 levels of 100,000, holds two million components); the table
// gives the median of the rounds.
//
// Prints Google Benchmark's table, then the table rows of scripts/bench.sh.
#include "Quorvel_nav.h"

#include "BenchTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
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

// A tree Depth levels deep with Width children per level: a third of them nameless
// (so they carry occurrence suffixes), the rest named, two classes mixed. The path
// leads through the last child of each level, the worst case for a linear scan.
struct TTree {
    std::unique_ptr<TComponent> Root;
    AnsiString Path;
    TComponent* Target = nullptr;
    std::vector<std::vector<std::pair<AnsiString, AnsiString>>> Names; // per level
    std::vector<AnsiString> Labels;                                       // per level
};

TTree BuildTree(int Depth, int Width)
{
    TTree T;
    T.Root = std::make_unique<TComponent>(nullptr);
    T.Path = "Application";
    TComponent* Owner = T.Root.get();
    for (int D = 0; D < Depth; ++D) {
        T.Names.emplace_back();
        T.Names.back().reserve(static_cast<size_t>(Width));
        TComponent* Last = nullptr;
        for (int I = 0; I < Width; ++I) {
            TComponent* C = (I % 2) ? static_cast<TComponent*>(new TBenchItem(Owner))
                                    : static_cast<TComponent*>(new TBenchForm(Owner));
            if (I % 3 != 2)
                C->SetName("Child" + IntToStr(I));
            T.Names.back().emplace_back(C->GetName(), C->ClassName());
            Last = C;
        }
        AnsiString Label = LabelOfChild(Owner, Last);
        T.Labels.push_back(Label);
        T.Path += "->" + Label;
        Owner = Last;
    }
    T.Target = Owner;
    return T;
}

std::map<std::pair<int, int>, TTree>& Trees()
{
    static std::map<std::pair<int, int>, TTree> M;
    return M;
}

TTree& Tree(int Depth, int Width)
{
    auto Key = std::make_pair(Depth, Width);
    auto It = Trees().find(Key);
    if (It == Trees().end())
        It = Trees().emplace(Key, BuildTree(Depth, Width)).first;
    SetPathRoot(It->second.Root.get());
    return It->second;
}

void FreeTree(int Depth, int Width)
{
    SetPathRoot(nullptr);
    Trees().erase(std::make_pair(Depth, Width));
}

void BM_ComponentFromPath(benchmark::State& S, int Depth, int Width)
{
    TTree& T = Tree(Depth, Width);
    for (auto _ : S) {
        TComponent* C = ComponentFromPath(T.Path);
        benchmark::DoNotOptimize(C);
        if (C != T.Target)
            S.SkipWithError("wrong component");
    }
    S.counters["components"] = static_cast<double>(Depth) * Width;
}

// The floor: the same name and class comparisons over plain vectors, level by level,
// with the label already split.
void BM_PlainScan(benchmark::State& S, int Depth, int Width)
{
    TTree& T = Tree(Depth, Width);
    std::vector<std::pair<AnsiString, AnsiString>> Wanted;
    for (size_t D = 0; D < T.Names.size(); ++D)
        Wanted.push_back(T.Names[D].back());
    for (auto _ : S) {
        size_t Found = 0;
        for (size_t D = 0; D < T.Names.size(); ++D) {
            const auto& Level = T.Names[D];
            int Count = 0;
            for (const auto& N : Level)
                if (N.first == Wanted[D].first && N.second == Wanted[D].second)
                    ++Count;
            Found += Count;
        }
        benchmark::DoNotOptimize(Found);
    }
}

void BM_ChildFromLabel(benchmark::State& S)
{
    TTree& T = Tree(1, static_cast<int>(S.range(0)));
    for (auto _ : S) {
        TComponent* C = ChildFromLabel(T.Root.get(), T.Labels[0]);
        benchmark::DoNotOptimize(C);
    }
    S.counters["per_component"] = benchmark::Counter(
        static_cast<double>(S.iterations() * S.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The Hierarchy list's labels: LabelOfChild per child walks from the start each
// time; LabelsOfChildren counts in one pass.
void BM_LabelsPerChild(benchmark::State& S)
{
    TTree& T = Tree(1, static_cast<int>(S.range(0)));
    TComponent* Owner = T.Root.get();
    for (auto _ : S)
        for (int I = 0; I < Owner->ComponentCount(); ++I)
            benchmark::DoNotOptimize(LabelOfChild(Owner, Owner->GetComponent(I)));
}

void BM_LabelsOnePass(benchmark::State& S)
{
    TTree& T = Tree(1, static_cast<int>(S.range(0)));
    for (auto _ : S)
        benchmark::DoNotOptimize(LabelsOfChildren(T.Root.get()));
}

const int kDepths[] = {1, 5, 20};
const int kWidths[] = {10, 100, 1000, 10000, 100000};

BENCHMARK(BM_ChildFromLabel)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_LabelsPerChild)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsOnePass)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Per tree: the floor and the lookup taking turns, kRounds times each, so that a
// change in the machine's load weighs on both alike; then the tree goes.
const int kRounds = 5;

std::string PathArgs(int Depth, int Width, int Round)
{
    return "/" + std::to_string(Depth) + "/" + std::to_string(Width) + "/round" + std::to_string(Round);
}

void RegisterPathBenchmarks()
{
    for (int Depth : kDepths)
        for (int Width : kWidths)
            for (int Round = 0; Round < kRounds; ++Round) {
                const std::string Args = PathArgs(Depth, Width, Round);
                benchmark::RegisterBenchmark(("BM_PlainScan" + Args).c_str(), [Depth, Width](benchmark::State& S) {
                    BM_PlainScan(S, Depth, Width);
                })->MinTime(0.05);
                benchmark::RegisterBenchmark(("BM_ComponentFromPath" + Args).c_str(),
                                             [Depth, Width, Round](benchmark::State& S) {
                                                 BM_ComponentFromPath(S, Depth, Width);
                                                 if (Round == kRounds - 1)
                                                     FreeTree(Depth, Width);
                                             })->MinTime(0.05);
            }
}

// Collects each run's time per iteration (ns) so the summary can set figures side by side.
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Ns;
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        for (const Run& R : Runs)
            if (!R.error_occurred)
                Ns[R.benchmark_name().substr(0, R.benchmark_name().find("/min_time:"))] = R.GetAdjustedRealTime() *
                                         (R.time_unit == benchmark::kMillisecond ? 1e6 : 1.0);
        ConsoleReporter::ReportRuns(Runs);
    }
};

double Get(const TSummaryReporter& R, const std::string& Name)
{
    auto It = R.Ns.find(Name);
    return It == R.Ns.end() ? 0 : It->second;
}

// The median over the rounds of one path benchmark, 0 when a round is missing.
double MedianOfRounds(const TSummaryReporter& R, const std::string& Name, int Depth, int Width)
{
    std::vector<double> Ns;
    for (int Round = 0; Round < kRounds; ++Round) {
        const double T = Get(R, Name + PathArgs(Depth, Width, Round));
        if (T <= 0)
            return 0;
        Ns.push_back(T);
    }
    std::sort(Ns.begin(), Ns.end());
    return Ns[Ns.size() / 2];
}


} // namespace

int main(int argc, char** argv)
{
    RegisterPathBenchmarks();
    benchmark::Initialize(&argc, argv);
    TSummaryReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);

    std::printf("\nRows (same run)\n");
    for (int Depth : kDepths)
        for (int Width : kWidths) {
            const double L = MedianOfRounds(Reporter, "BM_ComponentFromPath", Depth, Width);
            const double P = MedianOfRounds(Reporter, "BM_PlainScan", Depth, Width);
            if (L > 0 && P > 0)
                bench::Row("`ComponentFromPath`, depth " + std::to_string(Depth) + " x " + bench::Count(Width) +
                               " children",
                           bench::Duration(L / 1e3), "plain scan of the same names", bench::Duration(P / 1e3), L / P,
                           "<= 2");
        }
    const double Q = Get(Reporter, "BM_LabelsPerChild/10000"), L = Get(Reporter, "BM_LabelsOnePass/10000");
    if (Q > 0 && L > 0)
        bench::Row("Hierarchy labels, 10,000 children, one pass (what `Navigate` uses)", bench::Duration(L / 1e3),
                   "`LabelOfChild` per child, each walking from the start", bench::Duration(Q / 1e3), L / Q, "");
    benchmark::Shutdown();
    return 0;
}
