/*
 * Decides which report files a run or merge writes, refuses destinations that would clash, and
 * writes the files as results come in. The constructor fills FFiles with a path and a reporter
 * each; Check goes through that list before any work starts, and Write renders each file from the
 * same report. Write holds back calls that come too soon and notes it in FWaiting, from which
 * DueIn tells the caller how long to wait. A last Write with Final set is needed to bring every
 * file up to date.
 */
#include "SuiteReports.h"

#include "ArtefactFiles.h"
#include "ScriptFile.h"
#include "WidePaths.h"

#include <windows.h>

#include <cwchar>
#include <new>

namespace {

std::wstring FolderOf(const std::wstring& File)
{
    // The full path is taken first so that a bare file name still yields a folder.
    const std::wstring Full = FullPathOf(File);
    const size_t Cut = Full.find_last_of(L"\\/");
    return Cut == std::wstring::npos ? WorkingFolder() : Full.substr(0, Cut);
}

bool EndsWith(const std::wstring& Name, const wchar_t* Tail)
{
    const size_t N = std::wcslen(Tail);
    return Name.size() >= N && _wcsicmp(Name.c_str() + Name.size() - N, Tail) == 0;
}

void Refused(const AnsiString& Why)
{
    StderrRow("replay: " + Why);
}

} // namespace

bool SameFile(const std::wstring& A, const std::wstring& B)
{
    unsigned long long IdA = 0, IdB = 0;
    // Identities settle it when both can be had, so two spellings of one file match. Otherwise, as
    // for a report not yet written, the paths are compared without regard to case.
    if (Identity(A, IdA) && Identity(B, IdB))
        return IdA == IdB;
    std::wstring FA = LongForm(A), FB = LongForm(B);
    // Trailing separators go, so that a folder written with and without one compares equal; the
    // length limit stops this from eating into a short path.
    while (FA.size() > 7 && IsSeparator(FA.back()))
        FA.pop_back();
    while (FB.size() > 7 && IsSeparator(FB.back()))
        FB.pop_back();
    return FA.size() == FB.size() && _wcsicmp(FA.c_str(), FB.c_str()) == 0;
}

TSuiteReports::TSuiteReports(const TSuiteOptions& Options, bool Merge) : FOptions(Options), FMerge(Merge)
{
    if (!Options.JUnitFile.empty()) {
        TFile F;
        F.Path = Options.JUnitFile;
        F.Reporter = JUnitReporter(AnsiToUtf8);
        FFiles.push_back(std::move(F));
    }
    if (!Options.Artefacts.ReportFolder.empty()) {
        TFile F;
        F.Path = Widened(ReportPageFile(Options.Artefacts.ReportFolder));
        // A merge's page reads the shards' records and pictures from where they are,
        // named from the page's own folder.
        F.Reporter = HtmlPageReporter(Merge ? Options.Artefacts.ReportFolder : Options.Artefacts.Folder, AnsiToUtf8);
        FFiles.push_back(std::move(F));
        // Without a JUnit file of its own, the run keeps its results beside its
        // page, for the next run's --last-failed.
        if (Options.JUnitFile.empty()) {
            TFile R;
            R.Path = Widened(ResultsFileIn(Options.Artefacts.ReportFolder));
            R.Reporter = JUnitReporter(AnsiToUtf8);
            FFiles.push_back(std::move(R));
        }
    }
}

bool TSuiteReports::Check(const std::vector<TScript>& Scripts)
{
    // A merge leaves this empty, which skips both artefact checks below.
    const std::wstring Artefacts = FMerge ? std::wstring() : Widened(FOptions.Artefacts.Folder);
    if (!Artefacts.empty()) {
        // Records and pictures where scripts are read would be read as scripts
        // next time, and could take a script's name.
        for (const std::wstring& G : FOptions.Given) {
            // A script given as a file stands for the folder it lies in.
            const std::wstring Read = IsFolder(G) ? G : FolderOf(G);
            if (SameFile(Artefacts, Read)) {
                Refused("the failure artefacts would go to " + Shown(Artefacts) +
                        ", where the suite reads its scripts; give them a folder of their own "
                        "(--report DIR, --trace failures:DIR, or a --junit file in another folder)");
                return false;
            }
        }
    }
    for (size_t I = 0; I < FFiles.size(); ++I) {
        const TFile& F = FFiles[I];
        const AnsiString Name = Shown(F.Path);
        if (IsFolder(F.Path)) {
            Refused("cannot write the report " + Name + ": it is a folder");
            return false;
        }
        for (const TScript& S : Scripts)
            if (SameFile(F.Path, S.Path)) {
                Refused("the report " + Name + " would be written over a script of the suite (" + S.Shown + ")");
                return false;
            }
        // Given is checked besides Scripts because MergeSuite passes a list already narrowed by
        // the selection: a script given by path but not chosen must not be overwritten either.
        for (const std::wstring& G : FOptions.Given)
            if (SameFile(F.Path, G)) {
                Refused("the report " + Name + " would be written over a script of the suite (" + Shown(G) + ")");
                return false;
            }
        // Comparing only with earlier entries tests each pair once.
        for (size_t J = 0; J < I; ++J)
            if (SameFile(F.Path, FFiles[J].Path)) {
                Refused(AnsiString(FFiles[J].Reporter->What()) + " and " + F.Reporter->What() + " would be the same file " +
                        Name);
                return false;
            }
        if (!Artefacts.empty() && F.Reporter->WhileRunning() && SameFile(FolderOf(F.Path), Artefacts) &&
            (EndsWith(F.Path, L".png") || EndsWith(F.Path, L".record"))) {
            Refused("the report " + Name + " would take the name of a failure artefact in " + Shown(Artefacts));
            return false;
        }
    }
    // The folder is made after the refusals above, so a refused run does not create it, and before
    // the write test below, which needs it for the page.
    if (!FOptions.Artefacts.ReportFolder.empty() && !MakeFolders(FOptions.Artefacts.ReportFolder)) {
        Refused("cannot write the report " + ReportPageFile(FOptions.Artefacts.ReportFolder) +
                ": cannot make the folder");
        return false;
    }
    for (const TFile& F : FFiles) {
        AnsiString Reason;
        if (!CanWriteFile(F.Path, Reason)) {
            Refused("cannot write the report " + Shown(F.Path) + ": " + Reason);
            return false;
        }
    }
    return true;
}

namespace {
const unsigned long kReportInterval = 1000; // ms between writes while the suite runs
}

unsigned long TSuiteReports::DueIn() const
{
    // INFINITE means no write was held back, so there is nothing to wake up for.
    if (!FWaiting)
        return INFINITE;
    // Unsigned subtraction stays right when the tick count wraps to 0. With FLast at 5000 and the
    // clock at 5300, 700 ms remain.
    const unsigned long Spent = GetTickCount() - FLast;
    return Spent >= kReportInterval ? 0 : kReportInterval - Spent;
}

bool TSuiteReports::Write(const TSuiteReport& Report, const std::vector<TCaseArtefacts>& Artefacts, bool Final)
{
    // A held-back write still returns true; the caller is expected to call again once DueIn has
    // run out. Final ignores the interval.
    if (!Final && FWritten && GetTickCount() - FLast < kReportInterval) {
        FWaiting = true;
        return true;
    }
    FWritten = true;
    FWaiting = false;
    FLast = GetTickCount();
    bool Ok = true;
    for (TFile& F : FFiles) {
        // A file that failed once is not tried again, so its error is printed once, but each later
        // call that gets this far still returns false.
        if (F.Failed) {
            Ok = false;
            continue;
        }
        if (!Final && !F.Reporter->WhileRunning())
            continue;
        AnsiString Reason;
        bool Written = false;
        try {
            // Running out of memory while rendering counts as this file's failure alone; the loop
            // goes on to the others.
            Written = WriteFileWhole(F.Path, F.Reporter->Render(Report, Artefacts), Reason);
        } catch (const std::bad_alloc&) {
            Reason = "out of memory";
        }
        if (!Written) {
            StderrRow("replay: cannot write the report " + Shown(F.Path) + ": " + Reason);
            F.Failed = true;
            Ok = false;
        }
    }
    return Ok;
}

bool CheckRunFiles(const TSuiteOptions& Options)
{
    std::vector<TScript> Scripts;
    AnsiString Error;
    if (!ExpandScripts(Options.Given, Scripts, Error)) {
        StderrRow(Error);
        return false;
    }
    // The temporary writes no report, but Check can create the report folder. Scripts is the whole
    // expanded suite here, before any selection.
    return TSuiteReports(Options, false).Check(Scripts);
}
