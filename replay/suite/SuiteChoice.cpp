/*
 * Narrows a suite's script list to what one run executes, and locates and reads the earlier
 * reports this depends on. ChooseScripts loads the last run's failures if asked, reads every
 * script and filters it by selection and failures, then cuts the survivors down to one shard. The
 * caller's two lists are replaced together at the very end, so a false return leaves them as they
 * were.
 */
#include "SuiteChoice.h"

#include "ArtefactRecord.h"
#include "JUnitReport.h"
#include "ShardPlan.h"
#include "ShardSplit.h"
#include "WidePaths.h"

#include <windows.h>

#include <map>
#include <set>

// A JUnit report this suite wrote before (a shard's, a merge's), read back; false
// with the row that says why.
bool ReadEarlierReport(const std::wstring& File, const char* For, TSuiteReport& Report, AnsiString& Row)
{
    AnsiString Xml, Reason;
    // Reason comes from whichever step failed, the file read or the parse; the parse is not tried
    // on a file that did not read.
    if (!ReadFileWide(File, Xml, Reason) || !ReadShardReport(Xml, Utf8ToAnsi, Report, Reason)) {
        Row = AnsiString("replay: ") + For + ": cannot read " + EscapeControls(InCodePage(File, CP_ACP)) + ": " + Reason;
        return false;
    }
    return true;
}

bool NothingFailedLastTime(const AnsiString& Row)
{
    // This matches the wording ChooseScripts puts in Row, so the two texts must change together;
    // MergeSuite turns a match into rcOk instead of rcScriptError.
    return Row.find("--last-failed: nothing failed") != AnsiString::npos;
}

bool ChooseScripts(const TSuiteOptions& FOptions, std::vector<TScript>& FScripts, std::vector<TScriptText>& FTexts,
                   AnsiString& Row)
{
    std::set<std::pair<AnsiString, AnsiString>> Failed;
    const std::wstring Last = LastRunFile(FOptions);
    bool UseLast = false;
    if (FOptions.LastFailed) {
        TSuiteReport Before;
        // A report that is not there only sets Row and leaves UseLast false, so no script is
        // filtered out. One that exists but does not read stops the run.
        if (Last.empty() || GetFileAttributesW(LongForm(Last).c_str()) == INVALID_FILE_ATTRIBUTES) {
            Row = "replay: --last-failed: no last run to read (" +
                  (Last.empty() ? AnsiString("give --junit FILE or --report DIR") : EscapeControls(InCodePage(Last, CP_ACP))) +
                  "): every script runs";
        } else if (!ReadEarlierReport(Last, "--last-failed", Before, Row)) {
            return false;
        } else {
            UseLast = true;
            for (const TSuiteCase& C : Before.Cases) {
                const TCaseKind K = JudgeCase(C).Kind;
                if (K == ckFailed || K == ckError || K == ckFlaky)
                    Failed.insert({C.TestName, C.ClassName});
            }
        }
    }
    std::vector<TScript> Chosen;
    std::vector<TScriptText> Texts;
    for (const TScript& S : FScripts) {
        TScriptText T;
        T.Read = ReadScript(S, T.Lines, T.Text, T.Errors, FOptions.TimeoutSeconds);
        // An unread script counts as having no tags. If it is still chosen, it goes on with Read
        // false and its Errors.
        const std::vector<AnsiString> Tags = T.Read ? ScriptTags(T.Text) : std::vector<AnsiString>();
        if (!FOptions.Selection.Chooses(S.TestName, Tags))
            continue;
        if (UseLast && !Failed.count({S.TestName, S.ClassName}))
            continue;
        Chosen.push_back(S);
        Texts.push_back(std::move(T));
    }
    // A suite that was empty from the start is not refused here, nor is a shard that ends up with
    // no script below: both return true with empty lists.
    if (Chosen.empty() && !FScripts.empty()) {
        if (UseLast)
            Row = "replay: --last-failed: nothing failed, ended in an error or was flaky in the last run (" +
                  EscapeControls(InCodePage(Last, CP_ACP)) + ")" +
                  (FOptions.Selection.Narrows() ? " among the scripts " + FOptions.Selection.Described() + " chooses" : "") +
                  ": nothing to run";
        else
            Row = "replay: " + FOptions.Selection.Described() + " chooses none of the suite's " +
                  IntToStr(static_cast<int64_t>(FScripts.size())) + (FScripts.size() == 1 ? " script" : " scripts");
        return false;
    }
    std::vector<AnsiString> Names;
    for (const TScript& S : Chosen)
        Names.push_back(S.TestName);
    std::vector<size_t> Mine;
    if (!FOptions.DurationsFile.empty() && FOptions.ShardCount > 1) {
        TSuiteReport Earlier;
        AnsiString Why;
        if (!ReadEarlierReport(FOptions.DurationsFile, "--durations", Earlier, Why)) {
            Row = Why;
            return false;
        }
        std::map<AnsiString, double> Seconds;
        // Cases that did not run or took no measurable time are left out, so ShardsByDuration
        // places their scripts by hash.
        for (const TSuiteCase& C : Earlier.Cases)
            if (C.State == csRan && C.Seconds > 0)
                Seconds[C.TestName] = C.Seconds;
        const std::vector<int> Shards = ShardsByDuration(Names, Seconds, FOptions.ShardCount);
        for (size_t I = 0; I < Shards.size(); ++I)
            if (Shards[I] == FOptions.Shard)
                Mine.push_back(I);
    } else {
        Mine = ShardScripts(Names, FOptions.Shard, FOptions.ShardCount);
    }
    FScripts.clear();
    FTexts.clear();
    // Chosen, Texts and Names share their indexes, and Mine is ascending with each index once: the
    // suite's order is kept and each text can be moved out.
    for (size_t I : Mine) {
        FScripts.push_back(Chosen[I]);
        FTexts.push_back(std::move(Texts[I]));
    }
    return true;
}

AnsiString ResultsFileIn(const AnsiString& ReportFolder)
{
    return FileInFolder(ReportFolder, "results.xml");
}

std::wstring LastRunFile(const TSuiteOptions& Options)
{
    // The order mirrors the TSuiteReports constructor, which writes results.xml in the report
    // folder only when no JUnit file is given.
    if (!Options.JUnitFile.empty())
        return Options.JUnitFile;
    if (!Options.Artefacts.ReportFolder.empty())
        return Widened(ResultsFileIn(Options.Artefacts.ReportFolder));
    return std::wstring();
}

