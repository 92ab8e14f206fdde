// --merge-junit (SuiteRun.h): the reports of a suite's shards as one.
#include "SuiteRun.h"

#include "JUnitReport.h"
#include "ScriptFile.h"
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

// How bad a verdict is, to keep the worst of a script's cases.
int Badness(const TSuiteCase& C)
{
    const TCaseVerdict V = JudgeCase(C);
    switch (V.Kind) {
    case ckSkipped: return 0;
    case ckPassed: return 1;
    case ckFailed: return 2;
    case ckError: break;
    }
    return 3 + SuiteExitCode({C});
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

// The case of script S in the merge: the worst of the reports' cases of it,
// none of another text of it.
TSuiteCase MergedCase(const TScript& S, std::vector<TShardCase>& Found, const AnsiString& JUnitFolder)
{
    std::vector<TShardCase*> Mine;
    for (TShardCase& F : Found)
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
    // Attachments relative to the merged report's folder.
    for (AnsiString& A : C.Attachments)
        if (!JUnitFolder.empty())
            A = RelativePath(JUnitFolder,
                             InCodePage(FullPathOf(Widened(FileInFolder(Worst->ReportFolder, A))), CP_ACP));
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
    TSuiteReports Files(Options, true);
    if (!Files.Check(Scripts))
        return rcScriptError;
    std::vector<TShardCase> Found;
    TSuiteReport Report;
    if (!ReadReports(Reports, Found, Report, Options.TimeoutSeconds))
        return rcScriptError;
    const AnsiString JUnitFolder = Options.JUnitFile.empty() ? AnsiString() : FolderOfFile(Options.JUnitFile);
    for (const TScript& S : Scripts) {
        TSuiteCase C = MergedCase(S, Found, JUnitFolder);
        C.Name = S.Shown;
        C.TestName = S.TestName;
        C.ClassName = S.ClassName;
        StdoutRow("== " + C.Name);
        WriteStd(stdout, C.Out);
        WriteStd(stderr, C.Err);
        if (C.State != csRan && C.State != csSkipped)
            StderrRow(C.Reason);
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
    if (!Files.Write(Report, std::vector<TCaseArtefacts>(), true))
        Code = std::max(Code, static_cast<int>(rcScriptError));
    return Code;
}
