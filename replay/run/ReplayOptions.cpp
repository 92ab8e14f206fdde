/*
 * Holds the table of the replay options with their help texts, and turns option values into
 * numbers, shard pairs, trace modes and folders. FindReplayOption searches the table that
 * ReplayOptions builds; the parsers do not consult it. A parser answers a bad value with false and
 * no message, so wording the error is left to its caller. ParseShard rests on ParseCount for both
 * of its numbers, and ParseTraceOption on MistakenFolder to catch a mistyped mode. Apart from the
 * table nothing is kept between calls.
 */
#include "ReplayOptions.h"

#include <cstdlib>

const std::vector<TReplayOption>& ReplayOptions()
{
    // Built at the first call and kept from then on, so the pointers that FindReplayOption hands
    // out stay good. An entry holds the option, the name of its value (empty when it takes none,
    // as --last-failed), the option it goes with (--durations goes with --shard, not --replay),
    // and the help, whose line breaks are written by hand. The flag before the help is true for
    // the options whose text lets them be given several times: --replay, --tag, --exclude-tag,
    // --grep and --merge-junit. A new entry has to keep these in step with its text.
    static const std::vector<TReplayOption> kOptions = {
        {"--replay", "FILE", "", osSuite, true,
         "then replay the script FILE, print a row per line and a\n"
         "summary row, and exit with 0 all ok, 1 something failed,\n"
         "2 script error or usage, 3 timed out, 4 a --package or\n"
         "--expert missing (nothing run), 6 the IDE crashed; messages\n"
         "on standard error.\n"
         "Given several times, or a folder (its *.txt files): a suite,\n"
         "each script replayed in a fresh IDE of its own, its rows after\n"
         "a row '== FILE', then a suite row; the exit code is the highest\n"
         "of the scripts' codes (another code counts as 1)"},
        {"--timeout", "SECONDS", "--replay", osChild, false,
         "how long the whole replay may take (default 60),\n"
         "checked before each line and in every modal loop (whose\n"
         "dialogs it then cancels); an IDE that stops pumping\n"
         "messages is ended 10 seconds later"},
        {"--wait", "SECONDS", "--replay", osChild, false,
         "each line's budget (default 3) for the IDE to settle after\n"
         "the line before and for the line's target to be there,\n"
         "shown and enabled, or its check to hold; a comment line\n"
         "\"// wait SECONDS\" sets it for the lines after it; 0 for\n"
         "suites of checks meant to fail at once"},
        {"--screenshots", "DIR", "--replay", osSuite, false,
         "save the pictures that the script's comments\n"
         "\"// screenshot NAME [PATH]\" ask for in DIR, as NAME.bmp"},
        {"--junit", "FILE", "--replay", osSuite, false,
         "also write a JUnit XML report to FILE, one test case per\n"
         "script (the scripts run as a suite); exit code 2 when FILE\n"
         "cannot be written"},
        {"--report", "DIR", "--replay", osSuite, false,
         "also write the run's report to DIR/index.html, one page\n"
         "that opens in a browser from disk, with the failure\n"
         "artefacts of each failed or error line beside it and in\n"
         "it (the scripts run as a suite); exit code 2 when DIR\n"
         "cannot be written"},
        {"--trace", "WHAT", "--replay", osSuite, false,
         "which lines keep artefacts: failures (the default: a picture\n"
         "of the active window, the component tree and the target's\n"
         "properties for each failed or error line) or all (also a\n"
         "picture and properties before every line); they go to\n"
         "the --report folder, else beside the --junit file, else to\n"
         "the folder given as DIR, failures:DIR or all:DIR"},
        {"--workers", "N", "--replay", osSuite, false,
         "replay N scripts of a suite at a time, each in its IDE\n"
         "(default: the machine's cores, at most one per script);\n"
         "the rows and the report are a one-at-a-time run's"},
        {"--shard", "I/N", "--replay", osSuite, false,
         "run only the I-th of N parts of the suite, split by a\n"
         "stable hash of each script's name in its folder (the same\n"
         "split on every machine), or by --durations; env/N takes I\n"
         "from QUORVEL_SHARD_INDEX (1 to N), JOB_COMPLETION_INDEX (0\n"
         "to N-1) or CI_NODE_INDEX (1 to N); merge with --merge-junit"},
        {"--durations", "FILE", "--shard", osSuite, false,
         "split the shards by the times of an earlier run's JUnit\n"
         "report FILE: the longest scripts first, each onto the shard\n"
         "with the least time so far; a script with no time there\n"
         "goes by its name's hash"},
        {"--retries", "N", "--replay", osSuite, false,
         "run a script that failed or ended in an error again, in a\n"
         "fresh IDE, up to N times; one that then passes is flaky:\n"
         "its own verdict, which fails the run only with\n"
         "--fail-on-flaky; every attempt's rows and artefacts are kept"},
        {"--repeat-each", "N", "--replay", osSuite, false,
         "run every script N times, each in a fresh IDE, to find the\n"
         "flaky ones: a script that passes on some and not on others\n"
         "is flaky"},
        {"--fail-on-flaky", "", "--replay", osSuite, false,
         "a flaky script makes the exit code 1"},
        {"--last-failed", "", "--replay", osSuite, false,
         "run only the scripts that failed, ended in an error or were\n"
         "flaky in the last run, as its --junit file (or, without\n"
         "one, DIR/results.xml of its --report DIR) says"},
        {"--tag", "TAG", "--replay", osSuite, true,
         "run only the scripts with one of these tags (given again:\n"
         "any of them), from lines \"// tags: smoke, options\" among\n"
         "a script's leading comments"},
        {"--exclude-tag", "TAG", "--replay", osSuite, true,
         "leave out the scripts with this tag (given again: any of them)"},
        {"--grep", "PATTERN", "--replay", osSuite, true,
         "run only the scripts whose name in their folder a match of\n"
         "the regular expression PATTERN is found in (given again: any\n"
         "of them); a selection that chooses no script is exit code 2"},
        {"--queue", "DIR", "--replay", osSuite, false,
         "run only the scripts this suite takes first from the queue\n"
         "in DIR, which other suites of the same --replay share (one\n"
         "per Wine prefix, as scripts/suite.sh runs them), longest\n"
         "first by DIR/durations.xml, an earlier JUnit report; merge\n"
         "their reports with --merge-junit"},
        {"--max-failures", "K", "--replay", osSuite, false,
         "start no more scripts once K have failed or ended in an\n"
         "error; the rest are reported as skipped"},
        {"--merge-junit", "FILE", "--replay", osSuite, true,
         "run nothing: merge the JUnit reports FILE (given once per\n"
         "shard) of the suite that --replay names into the report of\n"
         "--junit (and --report), its rows printed as a run prints\n"
         "them, and exit with the code of the whole suite"},
        {"--export-cpp", "FILE", "", osChild, false,
         "print the script FILE as a C++ function body and exit\n"
         "with 0, 2 or 4 as --replay does; only C++ goes to\n"
         "standard output, messages to standard error"},
    };
    return kOptions;
}

const TReplayOption* FindReplayOption(const AnsiString& Name)
{
    // Name has to be the whole option with its dashes, as the table spells it; a shortened one
    // finds nothing and gives null.
    for (const TReplayOption& O : ReplayOptions())
        if (Name == O.Name)
            return &O;
    return nullptr;
}

bool ParseTimeoutSeconds(const AnsiString& Text, int& Seconds)
{
    // The length is checked first so that V stays within an int: seven digits reach 9999999 at
    // most, which the range check then refuses. Blanks and signs fail the digit test.
    if (Text.empty() || Text.size() > 7)
        return false;
    int V = 0;
    for (char C : Text) {
        if (C < '0' || C > '9')
            return false;
        V = V * 10 + (C - '0');
    }
    if (V < 1 || V > kMaxTimeoutSeconds)
        return false;
    Seconds = V;
    return true;
}

bool ParseCount(const AnsiString& Text, int From, int& Value)
{
    // With one to seven digits and nothing else, atoi can neither overflow nor stop early. Leading
    // zeros pass here: "007" reads as 7.
    if (Text.empty() || Text.size() > 7 || Text.find_first_not_of("0123456789") != AnsiString::npos)
        return false;
    // Value is written before its range is checked, so after a false it may hold the refused
    // number.
    Value = std::atoi(Text.c_str());
    return Value >= From && Value <= 1000000;
}

bool ParseShard(const AnsiString& Text, int& Shard, int& Count)
{
    // "2/4" splits into I "2" and N "4". The split is at the first slash, so "1/2/3" leaves "2/3"
    // as N, which ParseCount refuses for its slash.
    const size_t Slash = Text.find('/');
    if (Slash == AnsiString::npos)
        return false;
    const AnsiString I = Text.substr(0, Slash), N = Text.substr(Slash + 1);
    // "01/2" names the same shard as "1/2" only by accident of the reader.
    if (I.size() > 1 && I[0] == '0')
        return false;
    if (N.size() > 1 && N[0] == '0')
        return false;
    // The order matters: Shard and Count are compared only once both have been read. Shards count
    // from 1, so "0/3" fails in the first ParseCount and "4/3" in the comparison. After a false
    // either number may already have been changed.
    return ParseCount(I, 1, Shard) && ParseCount(N, 1, Count) && Shard <= Count;
}

namespace {

// Changes the ASCII letters alone, whatever the locale. The result serves for comparing; the
// folder handed to the caller keeps its own case.
AnsiString Lower(const AnsiString& S)
{
    AnsiString R = S;
    for (char& C : R)
        C = (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
    return R;
}

// A word that reads as a mode ("ALL", "none") or a folder that is no name
// (":"), or one that repeats a mode ("failures:all:/x"), is a mistake, never a
// folder of that name.
bool MistakenFolder(const AnsiString& Folder)
{
    // The search for a character other than ':' finds none in ":" or "::", nor in an empty text,
    // so all of these count as mistakes.
    const AnsiString L = Lower(Folder);
    if (L == "all" || L == "failures" || L == "none" || L.find_first_not_of(':') == AnsiString::npos)
        return true;
    // Only the start of the text is looked at, and each length is that of its word with the colon.
    // A folder that really is called "all" can still be given as "./all", which matches none of
    // these.
    return L.compare(0, 4, "all:") == 0 || L.compare(0, 9, "failures:") == 0 || L.compare(0, 5, "none:") == 0;
}

} // namespace

bool ParseTraceOption(const AnsiString& Value, bool& EveryLine, AnsiString& Folder)
{
    EveryLine = false;
    Folder.clear();
    for (const char* Mode : {"failures", "all"}) {
        const AnsiString M = Mode;
        // Modes are matched in their exact case. "all:out" gives EveryLine true and Folder "out";
        // "All:out" matches no mode, reaches the end as a folder and is refused there by
        // MistakenFolder, which ignores case.
        if (Value == M || Value.compare(0, M.size() + 1, M + ":") == 0) {
            EveryLine = M == "all";
            if (Value.size() == M.size())
                return true;
            Folder = Value.substr(M.size() + 1);
            // "all:" fails as empty, and "failures:all:/x" because its rest, "all:/x", starts with
            // a mode again. Both outputs are already set by then, so they mean something only
            // after a true.
            return !Folder.empty() && !MistakenFolder(Folder);
        }
    }
    // No mode was named, so the whole value is the folder and EveryLine stays false, as for
    // "failures".
    Folder = Value;
    return !Folder.empty() && !MistakenFolder(Folder);
}

AnsiString ArtefactFolderFor(const AnsiString& ReportFolder, const AnsiString& JUnitFile,
                             const AnsiString& TraceFolder)
{
    // The first folder that is given wins; an empty text stands for an option not given. When all
    // three are empty, so is the result.
    if (!ReportFolder.empty())
        return ReportFolder;
    if (!JUnitFile.empty()) {
        const size_t Slash = JUnitFile.find_last_of("/\\");
        const size_t Dot = JUnitFile.rfind('.');
        // The dot must lie in the file's own name, past its first character. "build/suite.xml"
        // (slash at 5, dot at 11) gives "build/suite"; "out.d/suite" has its dot before the slash,
        // so it counts as having no extension and gives "out.d/suite.artefacts". Without the
        // suffix the folder would bear the same name as the report file.
        const bool Extension = Dot != AnsiString::npos && (Slash == AnsiString::npos || Dot > Slash + 1);
        return Extension ? JUnitFile.substr(0, Dot) : JUnitFile + ".artefacts";
    }
    return TraceFolder;
}
