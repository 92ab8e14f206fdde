// Scripts from arbitrary bytes. Only EScriptError may leave the parser; every line
// it accepts must be written back as it stands from the parts it read (the round
// trip of ScriptLine.h), quorvel.bpl's reader must read its own lines alike, the
// script must export, and must run to its end against a fake IDE whose clicks may
// run modal loops.
#include "ReplayRunner.h"
#include "ScriptExport.h"
#include "ScriptLine.h"
#include "tests/support/FakeDeferredCall.h"

#include <cstdlib>
#include <functional>

namespace {

// Answers by the path's first byte; a click on a path starting with 'M' runs a
// modal loop that delivers the deferred call and ends when a path starting with
// 'K' is clicked, or after a few idle turns through the watchdog.
class TFuzzIde : public TReplayTarget {
public:
    TReplayRunner* Runner = nullptr;
    TFakeDeferredCall Deferred;
    int Depth = 0, Closes = 0;

    bool Click(const TCommandRow&, const TScriptLine& L) override { return Click(L.Path); }
    bool Set(const TCommandRow& Row, const TScriptLine& L) override
    {
        return Answer(L.Path) && (Row.Value != vkSheet || Answer(L.Value));
    }
    bool Read(const TCommandRow& Row, const TScriptLine& L, TControlValue& Value) override
    {
        Value = Row.Value == vkState ? StateValue(L.Path.size() % 2) : TextValue(L.Path);
        return Answer(L.Path);
    }
    bool PostDeferred(std::function<void()> Call) override { return Deferred.Post(std::move(Call)); }
    void Output(const AnsiString&) override {}
    void Ended(int, int StillRunning) override
    {
        if (StillRunning != Depth)
            abort();
        Closes = Depth;
    }

private:
    static bool Answer(const AnsiString& P)
    {
        if (!P.empty() && P[0] == 'x')
            throw EConvertError("'x' is not a valid integer value");
        return P.empty() || P[0] != 'n';
    }
    bool Click(const AnsiString& P)
    {
        bool Ok = Answer(P);
        if (!Ok)
            return false;
        if (!P.empty() && P[0] == 'K' && Depth > 0)
            ++Closes;
        if (!P.empty() && P[0] == 'M' && Depth < 8) {
            ++Depth;
            int Idle = 0;
            while (Closes == 0) {
                if (Deferred.Deliver()) {
                    Idle = 0;
                } else if (++Idle == 3) {
                    Runner->TimedOut(1);
                } else if (Idle > 5) {
                    abort(); // the watchdog did not end the loop
                }
            }
            --Closes;
            --Depth;
        }
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    AnsiString Text(reinterpret_cast<const char*>(Data), Size);
    std::vector<TScriptLine> Lines;
    try {
        Lines = ParseCompanionScript(Text);
    } catch (const EScriptError& E) {
        if (E.Errors().empty() || E.Message().empty())
            abort();
        return 0;
    }
    // The companions' reader extends the package's: what quorvel.bpl reads of the
    // same text, it reads alike, or it refuses the whole text as the companions do.
    try {
        const std::vector<TScriptLine> Package = ParseScript(Text);
        if (Package.size() != Lines.size())
            abort();
        for (size_t I = 0; I < Lines.size(); ++I)
            if (Package[I].Command != Lines[I].Command || Package[I].Text != Lines[I].Text ||
                Package[I].Path != Lines[I].Path || Package[I].Value != Lines[I].Value)
                abort();
    } catch (const EScriptError&) {
        // A line of the companions' commands.
    }
    for (const TScriptLine& L : Lines) {
        if (WriteCommandLine(L) != L.Text)
            abort();
        if (L.Text.find_first_of("\r\n") != AnsiString::npos)
            abort();
    }
    for (unsigned char C : ExportCpp(Lines))
        if (C == 0)
            abort();
    TFuzzIde Ide;
    TReplayRunner Runner(Lines, Ide);
    Ide.Runner = &Runner;
    Runner.Start();
    // Each call delivered moves the script on, so this ends.
    while (Ide.Deferred.Deliver()) {
    }
    if (!Runner.HasEnded() || Runner.StillRunning() != 0)
        abort();
    return 0;
}
