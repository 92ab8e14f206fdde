// --merge-junit (SuiteRun.h): the reports of a suite's shards as one.
#include "SuiteRun.h"

#include "ArtefactRecord.h"
#include "JUnitReport.h"
#include "ScriptFile.h"
#include "ScriptSelection.h"
#include "SuiteChoice.h"
#include "SuiteReports.h"
#include "SuiteScripts.h"
#include "TimedRead.h"
#include "WidePaths.h"

#include <algorithm>

namespace {

struct TShardCase {
    TSuiteCase Case;
    AnsiString ReportFolder; // the folder of the report it came from, for its attachments
    AnsiString Report;       // that report as given
    bool Used = false;
};

// How bad a verdict is, to keep the worst of a script's cases: did not finish,
// then an error (the worse its code), failed, flaky, passed, skipped. A case's
// attempts are one case, judged together.
int Badness(const TSuiteCase& C)
{
    const TCaseVerdict V = JudgeCase(C);
    switch (V.Kind) {
    case ckSkipped: return 0;
    case ckPassed: return 1;
    case ckFlaky: return 2;
    case ckFailed: return 3;
    case ckError: break;
    }
    return V.Type == "did not finish" ? 10 : 4 + SuiteExitCode({C});
}

bool ReadReports(const std::vector<AnsiString>& Reports, std::vector<TShardCase>& Found, TSuiteReport& Merged,
                 int Seconds)
{
    for (const AnsiString& R : Reports) {
        AnsiString Xml, Reason;
        TSuiteReport Shard;
        if (!ReadFileWide(Widened(R), Xml, Reason, ReadMilliseconds(Seconds)) || !ReadShardReport(Xml, Utf8ToAnsi, Shard, Reason)) {
            StderrRow("replay: cannot read the report " + EscapeControls(R) + ": " + Reason);
            return false;
        }
        if (!Shard.Finished)
            StderrRow("replay: the report " + EscapeControls(R) +
                      " is of a suite that did not finish: its scripts that had not ended are errors");
        Merged.Finished = Merged.Finished && Shard.Finished;
        if (Merged.Timestamp.empty() || (!Shard.Timestamp.empty() && Shard.Timestamp < Merged.Timestamp))
            Merged.Timestamp = Shard.Timestamp;
        if (Merged.Hostname.empty())
            Merged.Hostname = Shard.Hostname;
        Merged.Seconds = std::max(Merged.Seconds, Shard.Seconds);
        const AnsiString Folder = FolderOfFile(Widened(R));
        for (TSuiteCase& C : Shard.Cases) {
            TShardCase S;
            S.Case = std::move(C);
            S.ReportFolder = Folder;
            S.Report = EscapeControls(R);
            Found.push_back(std::move(S));
        }
    }
    return true;
}

// The records among an attempt's attachments (full paths), read for the page in
// PageFolder (a full path; empty: no page): the pictures beside them are named
// from there.
TCaseArtefacts ArtefactsOf(const std::vector<AnsiString>& Full, const AnsiString& PageFolder)
{
    const AnsiString Suffix = ArtefactRecordFile("");
    std::vector<AnsiString> Kept;
    AnsiString Folder;
    for (const AnsiString& F : Full) {
        const size_t Cut = F.find_last_of("/\\");
        if (Cut == AnsiString::npos || F.size() < Suffix.size() ||
            F.compare(F.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
            continue;
        if (Folder.empty())
            Folder = F.substr(0, Cut);
        if (F.substr(0, Cut) == Folder)
            Kept.push_back(F.substr(Cut + 1));
    }
    if (PageFolder.empty() || Kept.empty())
        return TCaseArtefacts();
    const AnsiString Sub = RelativePath(PageFolder, Folder);
    return ReadCaseArtefacts(Kept, PageFolder, Sub == "." ? AnsiString() : Sub);
}

// The case of script S in the merge: the worst of the reports' cases of it,
// none of another text of it.
TSuiteCase MergedCase(const TScript& S, std::vector<TShardCase>& Shards, const AnsiString& JUnitFolder,
                      const AnsiString& PageFolder, TCaseArtefacts& Found)
{
    std::vector<TShardCase*> Mine;
    for (TShardCase& F : Shards)
        if (F.Case.TestName == S.TestName && F.Case.ClassName == S.ClassName) {
            F.Used = true;
            Mine.push_back(&F);
        }
    TSuiteCase C;
    if (Mine.empty()) {
        C.State = csNotStarted;
        C.Reason = "replay: " + S.Shown + " is in none of the reports merged";
        return C;
    }
    const TShardCase* Worst = Mine[0];
    AnsiString Files;
    for (const TShardCase* F : Mine) {
        if (Badness(F->Case) > Badness(Worst->Case))
            Worst = F;
        Files += (Files.empty() ? "" : ", ") + F->Report;
    }
    C = Worst->Case;
    // Attachments relative to the merged report's folder, each attempt's; the
    // page shows the shards' records and pictures where they are.
    auto Place = [&](TSuiteCase& Attempt, TCaseArtefacts& Kept) {
        std::vector<AnsiString> Full;
        for (AnsiString& A : Attempt.Attachments) {
            Full.push_back(InCodePage(FullPathOf(Widened(FileInFolder(Worst->ReportFolder, A))), CP_ACP));
            if (!JUnitFolder.empty())
                A = RelativePath(JUnitFolder, Full.back());
        }
        Kept = ArtefactsOf(Full, PageFolder);
    };
    Place(C, Found);
    Found.Reruns.resize(C.Reruns.size());
    for (size_t N = 0; N < C.Reruns.size(); ++N)
        Place(C.Reruns[N], Found.Reruns[N]);
    if (Mine.size() > 1)
        C.Err += "replay: " + S.Shown + " is in " + IntToStr(static_cast<int64_t>(Mine.size())) +
                 " of the reports merged (" + Files + "): the worst of their verdicts is kept, " + Worst->Report +
                 "'s\n";
    // Rows of another text of the script say nothing of this one.
    std::vector<TScriptLine> Lines;
    AnsiString Text, Errors;
    if (!C.ScriptHash.empty() && ReadScript(S, Lines, Text, Errors) && ScriptHash(Text) != C.ScriptHash) {
        C.State = csStale;
        C.Reason = "replay: the report " + Worst->Report + " holds the rows of another text of " + S.Shown +
                   " (the script changed since); run it again";
    }
    return C;
}

} // namespace

int MergeSuite(const TSuiteOptions& Options, const std::vector<AnsiString>& Reports)
{
    std::vector<TScript> Scripts;
    AnsiString Error;
    if (!ExpandScripts(Options.Given, Scripts, Error)) {
        StderrRow(Error);
        return rcScriptError;
    }
    // The scripts the shards chose (--tag, --exclude-tag, --grep given alike to
    // the shards and the merge): the rest are no part of this suite's run. With
    // --last-failed, those that failed in the last run as the merge's --junit
    // (or page) keeps it, which is what scripts/suite.sh hands each prefix.
    if (Options.LastFailed) {
        std::vector<TScriptText> Texts;
        AnsiString Row;
        if (!ChooseScripts(Options, Scripts, Texts, Row)) {
            StderrRow(Row);
            return NothingFailedLastTime(Row) ? static_cast<int>(rcOk) : static_cast<int>(rcScriptError);
        }
    } else if (Options.Selection.Narrows()) {
        std::vector<TScript> Chosen;
        for (const TScript& S : Scripts) {
            std::vector<TScriptLine> Lines;
            AnsiString Text, Errors;
            const bool Read = ReadScript(S, Lines, Text, Errors);
            if (Options.Selection.Chooses(S.TestName, Read ? ScriptTags(Text) : std::vector<AnsiString>()))
                Chosen.push_back(S);
        }
        Scripts.swap(Chosen);
    }
    TSuiteReports Files(Options, true);
    if (!Files.Check(Scripts))
        return rcScriptError;
    std::vector<TShardCase> Found;
    TSuiteReport Report;
    if (!ReadReports(Reports, Found, Report, Options.TimeoutSeconds))
        return rcScriptError;
    const AnsiString JUnitFolder = Options.JUnitFile.empty() ? AnsiString() : FolderOfFile(Options.JUnitFile);
    const AnsiString PageFolder = Options.Artefacts.ReportFolder.empty()
                                      ? AnsiString()
                                      : InCodePage(FullPathOf(Widened(Options.Artefacts.ReportFolder)), CP_ACP);
    std::vector<TCaseArtefacts> Artefacts;
    for (const TScript& S : Scripts) {
        Artefacts.emplace_back();
        TSuiteCase C = MergedCase(S, Found, JUnitFolder, PageFolder, Artefacts.back());
        C.Name = S.Shown;
        C.TestName = S.TestName;
        C.ClassName = S.ClassName;
        WriteStd(stdout, PrintedCase(C));
        for (const TSuiteCase* A : AttemptsOf(C)) {
            WriteStd(stderr, A->Err);
            if (A->State != csRan && A->State != csSkipped)
                StderrRow(A->Reason);
        }
        Report.Cases.push_back(C);
    }
    // A case of no script of the suite (a script removed since its shard ran) is
    // said, and counts: it may have been the one that failed.
    for (TShardCase& F : Found) {
        if (F.Used)
            continue;
        F.Used = true;
        TSuiteCase C = F.Case;
        C.State = csForeign;
        C.Name = C.ClassName + "/" + C.TestName;
        C.Reason = "replay: the report " + F.Report + " holds " + C.Name + ", which is no script of the suite";
        StderrRow(C.Reason);
        Report.Cases.push_back(C);
    }
    StdoutRow(SuiteSummaryRow(Report.Cases));
    int Code = SuiteExitCode(Report.Cases);
    if (!Files.Write(Report, Artefacts, true))
        Code = std::max(Code, static_cast<int>(rcScriptError));
    return Code;
}
