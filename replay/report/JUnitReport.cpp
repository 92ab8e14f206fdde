#include "JUnitReport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kScriptHash[] = "script-hash";
const char kUnfinished[] = "<property name=\"finished\" value=\"false\"/>";

AnsiString Seconds(double S)
{
    char Buffer[32];
    std::snprintf(Buffer, sizeof Buffer, "%.3f", S < 0 ? 0.0 : S);
    return Buffer;
}

// Text for an attribute or an element: the markup characters as references, and
// the control characters XML 1.0 has no room for as \xHH.
AnsiString Escaped(const AnsiString& Utf8, bool Attribute)
{
    static const char kHex[] = "0123456789ABCDEF";
    AnsiString R;
    for (char Ch : Utf8) {
        unsigned char C = static_cast<unsigned char>(Ch);
        switch (C) {
        case '&': R += "&amp;"; break;
        case '<': R += "&lt;"; break;
        case '>': R += "&gt;"; break;
        case '"': R += Attribute ? "&quot;" : "\""; break;
        case '\n': R += Attribute ? "&#10;" : "\n"; break;
        case '\t': R += Attribute ? "&#9;" : "\t"; break;
        case '\r': R += "&#13;"; break;
        default:
            if (C < 0x20 || C == 0x7F) {
                R += "\\x";
                R += kHex[C >> 4];
                R += kHex[C & 15];
            } else {
                R += Ch;
            }
        }
    }
    return R;
}

// XML text back as Escaped had it.
AnsiString Unescaped(const AnsiString& X)
{
    static const struct {
        const char* Ref;
        char C;
    } kRefs[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#10;", '\n'}, {"&#9;", '\t'},
                 {"&#13;", '\r'}, {"&#39;", '\''}, {"&apos;", '\''}};
    AnsiString R;
    for (size_t I = 0; I < X.size();) {
        bool Done = false;
        if (X[I] == '&')
            for (const auto& Ref : kRefs)
                if (X.compare(I, std::strlen(Ref.Ref), Ref.Ref) == 0) {
                    R += Ref.C;
                    I += std::strlen(Ref.Ref);
                    Done = true;
                    break;
                }
        if (!Done)
            R += X[I++];
    }
    return R;
}

// The value of attribute Name in the tag Tag ("<testcase name=... >").
AnsiString AttributeOf(const AnsiString& Tag, const char* Name)
{
    const AnsiString Key = AnsiString(" ") + Name + "=\"";
    const size_t At = Tag.find(Key);
    if (At == AnsiString::npos)
        return AnsiString();
    const size_t From = At + Key.size();
    return Unescaped(Tag.substr(From, Tag.find('"', From) - From));
}

// The text of the first element Name in Body, and its opening tag.
bool ElementOf(const AnsiString& Body, const char* Name, AnsiString& Tag, AnsiString& Text)
{
    const AnsiString Open = AnsiString("<") + Name;
    size_t At = Body.find(Open + " ");
    if (At == AnsiString::npos)
        At = Body.find(Open + ">");
    if (At == AnsiString::npos)
        return false;
    const size_t TagEnd = Body.find('>', At);
    if (TagEnd == AnsiString::npos)
        return false;
    Tag = Body.substr(At, TagEnd + 1 - At);
    Text.clear();
    if (Tag.size() >= 2 && Tag[Tag.size() - 2] == '/')
        return true;
    const AnsiString Close = AnsiString("</") + Name + ">";
    const size_t End = Body.find(Close, TagEnd);
    if (End == AnsiString::npos)
        return false;
    Text = Unescaped(Body.substr(TagEnd + 1, End - TagEnd - 1));
    return true;
}

// The case's verdict back from its element: the state, exit code and reason that
// JudgeCase turns into the same verdict again.
void VerdictBack(const AnsiString& Body, const TTextConversion& FromUtf8, TSuiteCase& C)
{
    AnsiString Tag, Text;
    if (ElementOf(Body, "skipped", Tag, Text)) {
        C.State = csSkipped;
        C.Reason = FromUtf8(AttributeOf(Tag, "message"));
    } else if (ElementOf(Body, "failure", Tag, Text)) {
        C.ExitCode = rcFailed;
    } else if (ElementOf(Body, "error", Tag, Text)) {
        const AnsiString Type = AttributeOf(Tag, "type");
        const AnsiString Message = FromUtf8(AttributeOf(Tag, "message"));
        const size_t Code = Message.find("exit code ");
        C.ExitCode = Type == "script error" ? rcScriptError
                     : Type == "timed out"  ? rcTimedOut
                     : Type == "ended" && Code != AnsiString::npos ? std::atoi(Message.c_str() + Code + 10)
                                                                   : rcFailed;
        static const struct {
            const char* Type;
            TCaseState State;
        } kNotRun[] = {{"not started", csNotStarted}, {"interrupted", csInterrupted}, {"did not finish", csUnfinished},
                       {"stale report", csStale},      {"not in the suite", csForeign}};
        for (const auto& N : kNotRun)
            if (Type == N.Type) {
                C.State = N.State;
                C.Reason = Message;
            }
    }
}

} // namespace

namespace {

// One <testcase> and its verdict's kind.
TJUnitCaseCache::TEntry CaseXml(const TSuiteCase& C, const AnsiString& SuiteName, const TTextConversion& ToUtf8)
{
    auto Attr = [&](const AnsiString& S) { return Escaped(ToUtf8(S), true); };
    auto Text = [&](const AnsiString& S) { return Escaped(ToUtf8(S), false); };
    TJUnitCaseCache::TEntry E;
    const TCaseVerdict V = JudgeCase(C);
    E.Kind = V.Kind;
    const AnsiString Name = C.TestName.empty() ? ToUtf8(C.Name) : C.TestName;
    const AnsiString Class = C.ClassName.empty() ? ToUtf8(SuiteName) : C.ClassName;
    AnsiString& Cases = E.Xml;
    Cases += "  <testcase name=\"" + Escaped(Name, true) + "\" classname=\"" + Escaped(Class, true) +
             "\" time=\"" + Seconds(C.Seconds) + "\">\n";
    if (V.Kind == ckSkipped) {
        Cases += "    <skipped message=\"" + Attr(V.Message) + "\"/>\n";
    } else if (V.Kind != ckPassed) {
        const char* Element = V.Kind == ckFailed ? "failure" : "error";
        Cases += "    <" + AnsiString(Element) + " type=\"" + Attr(V.Type) + "\" message=\"" + Attr(V.Message) +
                 "\">" + Text(V.Details) + "</" + Element + ">\n";
    }
    Cases += "    <system-out>" + Text(C.Out);
    for (const AnsiString& A : C.Attachments)
        Cases += "[[ATTACHMENT|" + Text(A) + "]]\n";
    Cases += "</system-out>\n";
    if (!C.Err.empty())
        Cases += "    <system-err>" + Text(C.Err) + "</system-err>\n";
    Cases += "  </testcase>\n";
    return E;
}

// What a case ended with, enough to tell one ending from another of its name
// (a script given twice has two cases of one name).
AnsiString EndingKey(const TSuiteCase& C)
{
    return IntToStr(static_cast<int>(C.State)) + " " + IntToStr(C.ExitCode) + " " + Seconds(C.Seconds) + " " +
           IntToStr(static_cast<int64_t>(C.Out.size())) + " " + IntToStr(static_cast<int64_t>(C.Err.size())) + " " +
           IntToStr(static_cast<int64_t>(C.Attachments.size())) + " " + C.ScriptHash + " " +
           ScriptHash(C.Out + "\n" + C.Err + "\n" + C.Reason);
}

AnsiString Document(const TSuiteReport& Report, const TTextConversion& ToUtf8, TJUnitCaseCache* Cache)
{
    auto Attr = [&](const AnsiString& S) { return Escaped(ToUtf8(S), true); };
    int Failures = 0, Errors = 0, Skipped = 0;
    AnsiString Cases, Properties = Report.Finished ? AnsiString() : AnsiString("    ") + kUnfinished + "\n";
    for (size_t I = 0; I < Report.Cases.size(); ++I) {
        const TSuiteCase& C = Report.Cases[I];
        // The schema CI tools check gives a testcase no properties: the suite's hold
        // each case's hash, by the case's place.
        if (!C.ScriptHash.empty())
            Properties += AnsiString("    <property name=\"") + kScriptHash + "-" + IntToStr(static_cast<int64_t>(I + 1)) +
                          "\" value=\"" + Escaped(C.ScriptHash, true) + "\"/>\n";
        TJUnitCaseCache::TEntry Fresh;
        const TJUnitCaseCache::TEntry* E = &Fresh;
        if (Cache && C.State != csUnfinished) {
            TJUnitCaseCache::TEntry& Kept = Cache->Cases[C.Name + "\n" + C.ClassName + "\n" + C.TestName];
            const AnsiString Key = EndingKey(C);
            if (Kept.Key != Key || Kept.Xml.empty()) {
                Kept = CaseXml(C, Report.Name, ToUtf8);
                Kept.Key = Key;
            }
            E = &Kept;
        } else {
            Fresh = CaseXml(C, Report.Name, ToUtf8);
        }
        Failures += E->Kind == ckFailed;
        Errors += E->Kind == ckError;
        Skipped += E->Kind == ckSkipped;
        Cases += E->Xml;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<testsuite name=\"" + Attr(Report.Name) + "\" tests=\"" +
           IntToStr(static_cast<int64_t>(Report.Cases.size())) + "\" failures=\"" + IntToStr(Failures) +
           "\" errors=\"" + IntToStr(Errors) + "\" skipped=\"" + IntToStr(Skipped) + "\" time=\"" +
           Seconds(Report.Seconds) + "\" timestamp=\"" + Attr(Report.Timestamp) + "\" hostname=\"" +
           Attr(Report.Hostname.empty() ? AnsiString("localhost") : Report.Hostname) + "\">\n" +
           (Properties.empty() ? AnsiString("  <properties/>\n") : "  <properties>\n" + Properties + "  </properties>\n") +
           Cases + "</testsuite>\n";
}

} // namespace

AnsiString JUnitXml(const TSuiteReport& Report, const TTextConversion& ToUtf8)
{
    return Document(Report, ToUtf8, nullptr);
}

AnsiString JUnitXml(const TSuiteReport& Report, const TTextConversion& ToUtf8, TJUnitCaseCache& Cache)
{
    return Document(Report, ToUtf8, &Cache);
}

bool ReadShardReport(const AnsiString& Xml, const TTextConversion& FromUtf8, TSuiteReport& Report,
                     AnsiString& Reason)
{
    const size_t SuiteAt = Xml.find("<testsuite ");
    const size_t SuiteEnd = SuiteAt == AnsiString::npos ? AnsiString::npos : Xml.find('>', SuiteAt);
    if (SuiteEnd == AnsiString::npos) {
        Reason = "it is no JUnit report of a suite";
        return false;
    }
    // A report cut short (a full disk, a writer killed) is no report of the run.
    if (Xml.find("</testsuite>", SuiteEnd) == AnsiString::npos) {
        Reason = "it is cut short (no </testsuite>)";
        return false;
    }
    const AnsiString SuiteTag = Xml.substr(SuiteAt, SuiteEnd + 1 - SuiteAt);
    Report = TSuiteReport();
    Report.Name = FromUtf8(AttributeOf(SuiteTag, "name"));
    Report.Timestamp = AttributeOf(SuiteTag, "timestamp");
    Report.Hostname = AttributeOf(SuiteTag, "hostname");
    Report.Seconds = std::atof(AttributeOf(SuiteTag, "time").c_str());
    const size_t FirstCase = Xml.find("<testcase ", SuiteEnd);
    const AnsiString Head = Xml.substr(SuiteEnd, FirstCase == AnsiString::npos ? AnsiString::npos : FirstCase - SuiteEnd);
    Report.Finished = Head.find(kUnfinished) == AnsiString::npos;
    for (size_t At = FirstCase; At != AnsiString::npos; At = Xml.find("<testcase ", At + 1)) {
        const size_t TagEnd = Xml.find('>', At);
        if (TagEnd == AnsiString::npos)
            break;
        const AnsiString Tag = Xml.substr(At, TagEnd + 1 - At);
        size_t End = Xml.find("</testcase>", TagEnd);
        if (Tag.size() >= 2 && Tag[Tag.size() - 2] == '/')
            End = TagEnd;
        const AnsiString Body = End == AnsiString::npos ? AnsiString() : Xml.substr(TagEnd + 1, End - TagEnd - 1);
        TSuiteCase C;
        C.TestName = AttributeOf(Tag, "name");
        C.ClassName = AttributeOf(Tag, "classname");
        C.Seconds = std::atof(AttributeOf(Tag, "time").c_str());
        AnsiString ETag, EText;
        const AnsiString HashKey = AnsiString("<property name=\"") + kScriptHash + "-" +
                                   IntToStr(static_cast<int64_t>(Report.Cases.size() + 1)) + "\" value=\"";
        const size_t HashAt = Head.find(HashKey);
        if (HashAt != AnsiString::npos) {
            const size_t From = HashAt + HashKey.size();
            C.ScriptHash = Unescaped(Head.substr(From, Head.find('"', From) - From));
        }
        if (ElementOf(Body, "system-out", ETag, EText)) {
            size_t Pos = 0;
            while (Pos < EText.size()) {
                size_t LineEnd = EText.find('\n', Pos);
                LineEnd = LineEnd == AnsiString::npos ? EText.size() : LineEnd + 1;
                const AnsiString Line = EText.substr(Pos, LineEnd - Pos);
                if (Line.compare(0, 13, "[[ATTACHMENT|") == 0 && Line.find("]]") != AnsiString::npos)
                    C.Attachments.push_back(FromUtf8(Line.substr(13, Line.find("]]") - 13)));
                else
                    C.Out += FromUtf8(Line);
                Pos = LineEnd;
            }
        }
        if (ElementOf(Body, "system-err", ETag, EText))
            C.Err = FromUtf8(EText);
        VerdictBack(Body, FromUtf8, C);
        Report.Cases.push_back(C);
    }
    return true;
}
