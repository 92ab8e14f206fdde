#include "SuiteReporter.h"

namespace {

class TJUnitReporter : public TSuiteReporter {
public:
    explicit TJUnitReporter(TTextConversion ToUtf8) : FToUtf8(std::move(ToUtf8)) {}
    const char* What() const override { return "the JUnit report"; }
    bool WhileRunning() const override { return true; }
    AnsiString Render(const TSuiteReport& Report, const std::vector<TCaseArtefacts>&) const override
    {
        return JUnitXml(Report, FToUtf8, FCache);
    }

private:
    TTextConversion FToUtf8;
    // Rewritten as the suite goes: each case that has ended is rendered once.
    mutable TJUnitCaseCache FCache;
};

class THtmlPageReporter : public TSuiteReporter {
public:
    THtmlPageReporter(AnsiString ArtefactFolder, TTextConversion ToUtf8)
        : FArtefactFolder(std::move(ArtefactFolder)), FToUtf8(std::move(ToUtf8))
    {
    }
    const char* What() const override { return "the report"; }
    bool WhileRunning() const override { return true; }
    AnsiString Render(const TSuiteReport& Report, const std::vector<TCaseArtefacts>& Artefacts) const override
    {
        std::vector<TCaseArtefacts> All = Artefacts;
        All.resize(Report.Cases.size());
        // While the suite runs the page shows where it stands, its records but
        // no pictures: reading and embedding up to 64 MB of them at every rewrite
        // would cost more than the run. The page of the ended run has them.
        return HtmlReport(Report, All, Report.Finished ? FArtefactFolder : AnsiString(), FToUtf8);
    }

private:
    AnsiString FArtefactFolder;
    TTextConversion FToUtf8;
};

} // namespace

std::unique_ptr<TSuiteReporter> JUnitReporter(TTextConversion ToUtf8)
{
    return std::unique_ptr<TSuiteReporter>(new TJUnitReporter(std::move(ToUtf8)));
}

std::unique_ptr<TSuiteReporter> HtmlPageReporter(AnsiString ArtefactFolder, TTextConversion ToUtf8)
{
    return std::unique_ptr<TSuiteReporter>(new THtmlPageReporter(std::move(ArtefactFolder), std::move(ToUtf8)));
}
