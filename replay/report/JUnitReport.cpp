/*
 * Turns a suite's results into one JUnit XML document and parses such a document back into cases.
 * When writing, Document gets each case's text from CaseXml, or from the cache while its EndingKey
 * is unchanged, and adds up the verdict kinds as it goes. When reading, ReadShardReport walks the
 * testcases in order, splits their output into attempts with AttemptTexts and hands the failed
 * ones their elements from FailureElements. Both directions share the constants below, the attempt
 * rows and the numbering of cases from 1, so a change of form on one side needs the same change on
 * the other.
 */
#include "JUnitReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The first part of a property's name. The writer adds the case's place, as in "script-hash-3" for
// the third case, and CaseProperty looks for the same name, so after a renaming the values in
// older reports are no longer found.
const char kScriptHash[] = "script-hash";
const char kTags[] = "tags";
const char kLineSeconds[] = "line-seconds";
// Between two attempts' rows in a case's system-out.
const char kAttemptRow[] = "== attempt ";
// Written whole and searched for whole: ReadShardReport takes a suite as finished when this exact
// text is absent, so its spacing and quotes matter.
const char kUnfinished[] = "<property name=\"finished\" value=\"false\"/>";

// Three decimals, so 0.3124 gives "0.312"; a negative time gives "0.000".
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
        // As a signed char, a UTF-8 byte such as 0xC3 would be negative, pass for a control
        // character below and index kHex out of its range.
        unsigned char C = static_cast<unsigned char>(Ch);
        switch (C) {
        case '&': R += "&amp;"; break;
        case '<': R += "&lt;"; break;
        case '>': R += "&gt;"; break;
        // Within an attribute a quote would end the value, and an XML parser turns a bare newline
        // or tab into a space, so these three become references only there.
        case '"': R += Attribute ? "&quot;" : "\""; break;
        case '\n': R += Attribute ? "&#10;" : "\n"; break;
        case '\t': R += Attribute ? "&#9;" : "\t"; break;
        // XML parsers read a bare carriage return as a newline in element text too, so it is a
        // reference in both forms.
        case '\r': R += "&#13;"; break;
        default:
            // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole. 0x1B becomes
            // the four characters \x1B: 0x1B >> 4 is 1, and 0x1B & 15 is 11, the digit B.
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
    // The references Escaped writes, and two spellings of the apostrophe that it does not. Any
    // other reference, and the \xHH form, stays as it stands.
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
                    // Stepping over the whole reference decodes it only once: "&amp;lt;" gives '&'
                    // and then the plain characters "lt;", so the result is "&lt;" and not '<'.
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
    // The leading space keeps "name" from matching inside "classname". Values carry their quotes
    // as references, so the next quote ends the value. A missing attribute and an empty one both
    // give an empty string.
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
    // The character after the name is part of the search, so a longer name that begins with the
    // same letters does not match.
    size_t At = Body.find(Open + " ");
    if (At == AnsiString::npos)
        At = Body.find(Open + ">");
    if (At == AnsiString::npos)
        return false;
    // Escaped writes '>' inside a value as a reference, so the first one found ends the tag.
    const size_t TagEnd = Body.find('>', At);
    if (TagEnd == AnsiString::npos)
        return false;
    Tag = Body.substr(At, TagEnd + 1 - At);
    Text.clear();
    // A self-closed element, as CaseXml writes for a skipped case, has no text and no closing tag
    // to look for.
    if (Tag.size() >= 2 && Tag[Tag.size() - 2] == '/')
        return true;
    const AnsiString Close = AnsiString("</") + Name + ">";
    const size_t End = Body.find(Close, TagEnd);
    if (End == AnsiString::npos)
        return false;
    Text = Unescaped(Body.substr(TagEnd + 1, End - TagEnd - 1));
    return true;
}

// A case's verdict back from the element Name (its tag Tag) that reports it:
// the state, exit code and reason that JudgeAttempt turns into the same verdict
// again.
void VerdictFromElement(const AnsiString& Name, const AnsiString& Tag, const TTextConversion& FromUtf8, TSuiteCase& C)
{
    if (Name == "skipped") {
        C.State = csSkipped;
        C.Reason = FromUtf8(AttributeOf(Tag, "message"));
        return;
    }
    const AnsiString Type = AttributeOf(Tag, "type");
    // Matches failure, flakyFailure and rerunFailure. Their message is not read back; the exit
    // code is set here, and the rows come back with system-out.
    if (Name == "failure" || (Name.size() > 7 && Name.compare(Name.size() - 7, 7, "Failure") == 0)) {
        C.ExitCode = rcFailed;
        return;
    }
    const AnsiString Message = FromUtf8(AttributeOf(Tag, "message"));
    // The exit code is read from the message's wording: in "ended before its summary (exit code
    // 3)" the number stands 10 characters after Code, and atoi stops at the bracket with 3. A
    // change to that wording must be made here too.
    const size_t Code = Message.find("exit code ");
    C.ExitCode = Type == "script error" ? rcScriptError
                 : Type == "timed out"  ? rcTimedOut
                 : Type == "crashed"    ? rcCrashed
                 : Type == "ended" && Code != AnsiString::npos ? std::atoi(Message.c_str() + Code + 10)
                                                               : rcFailed;
    static const struct {
        const char* Type;
        TCaseState State;
    } kNotRun[] = {{"not started", csNotStarted}, {"interrupted", csInterrupted}, {"did not finish", csUnfinished},
                   {"stale report", csStale},      {"not in the suite", csForeign}};
    // These types stand for a state and not for an exit code: the message comes back as the
    // reason, and the exit code stays at the rcFailed chosen above.
    for (const auto& N : kNotRun)
        if (Type == N.Type) {
            C.State = N.State;
            C.Reason = Message;
        }
}

// The elements that report a case's failed attempts, in the order they are
// written: the verdict's own first, then the reruns' (each its name and tag).
std::vector<std::pair<AnsiString, AnsiString>> FailureElements(const AnsiString& Body)
{
    std::vector<std::pair<AnsiString, AnsiString>> Found;
    AnsiString Tag, Text;
    // CaseXml writes at most one of these three for a case, and none for one that passed or was
    // flaky, so the search ends with the first one found.
    for (const char* Name : {"skipped", "failure", "error"})
        if (ElementOf(Body, Name, Tag, Text)) {
            Found.push_back({Name, Tag});
            break;
        }
    // Each form is searched for by itself, so what is found comes grouped by name; the position
    // kept with it allows the sort below.
    static const char* kReruns[] = {"<flakyFailure ", "<flakyError ", "<rerunFailure ", "<rerunError "};
    std::vector<std::pair<size_t, std::pair<AnsiString, AnsiString>>> Reruns;
    for (const char* Open : kReruns)
        for (size_t At = Body.find(Open); At != AnsiString::npos; At = Body.find(Open, At + 1)) {
            const size_t End = Body.find('>', At);
            if (End == AnsiString::npos)
                break;
            // Drops the opening bracket and the trailing space of Open: of the 14 characters for
            // flakyFailure, the 12 from index 1 are the name.
            Reruns.push_back({At, {AnsiString(Open + 1, std::strlen(Open) - 2), Body.substr(At, End + 1 - At)}});
        }
    // Order in the document is order of attempts, since CaseXml writes these elements while it
    // walks the attempts. ReadShardReport pairs elements with attempts by this order alone.
    std::sort(Reruns.begin(), Reruns.end(),
              [](const auto& A, const auto& B) { return A.first < B.first; });
    for (const auto& R : Reruns)
        Found.push_back(R.second);
    return Found;
}

// Body without the reruns' elements, whose system-out and system-err are theirs.
AnsiString WithoutReruns(const AnsiString& Body)
{
    AnsiString Own = Body;
    for (const char* Name : {"flakyFailure", "flakyError", "rerunFailure", "rerunError"}) {
        const AnsiString Open = AnsiString("<") + Name + " ", Close = AnsiString("</") + Name + ">";
        // After an erase the following text has moved up to At, so the next search starts at At
        // again. An element without its closing tag ends the search for that name.
        for (size_t At = Own.find(Open); At != AnsiString::npos; At = Own.find(Open, At)) {
            const size_t End = Own.find(Close, At);
            if (End == AnsiString::npos)
                break;
            Own.erase(At, End + Close.size() - At);
        }
    }
    return Own;
}

// The value of the suite's property KEY-N, or empty.
AnsiString CaseProperty(const AnsiString& Head, const char* Key, size_t N)
{
    // The quote after the number closes the name, so a search for place 1 does not stop at place
    // 12.
    const AnsiString Name = AnsiString("<property name=\"") + Key + "-" + IntToStr(static_cast<int64_t>(N)) + "\" value=\"";
    const size_t At = Head.find(Name);
    if (At == AnsiString::npos)
        return AnsiString();
    const size_t From = At + Name.size();
    return Unescaped(Head.substr(From, Head.find('"', From) - From));
}

// The case's own system-out (or system-err) back as its attempts' rows and
// attachments: kAttemptRow rows between two attempts.
void AttemptTexts(const AnsiString& Text, const TTextConversion& FromUtf8, bool Out, std::vector<TSuiteCase>& Parts)
{
    // Text ahead of the first attempt row belongs to attempt 1, which is Parts[0], so the caller
    // must pass at least one part.
    size_t Part = 0, Pos = 0;
    while (Pos < Text.size()) {
        size_t LineEnd = Text.find('\n', Pos);
        // The newline stays in Line, so adding the lines up again keeps the line ends; the last
        // line may have none.
        LineEnd = LineEnd == AnsiString::npos ? Text.size() : LineEnd + 1;
        const AnsiString Line = Text.substr(Pos, LineEnd - Pos);
        Pos = LineEnd;
        if (Line.compare(0, std::strlen(kAttemptRow), kAttemptRow) == 0) {
            const char* After = Line.c_str() + std::strlen(kAttemptRow);
            const int N = std::atoi(After);
            // Attempt 1 has no row of its own, so numbers start at 2, and "== attempt 2" selects
            // Parts[1]. The upper bound keeps a huge number from growing Parts without limit; a
            // row outside the range is kept as ordinary text.
            if (N >= 2 && N <= 1000) {
                Part = static_cast<size_t>(N - 1);
                if (Parts.size() <= Part)
                    Parts.resize(Part + 1);
                // "== attempt 2, 0.312 s": its own time.
                if (const char* Comma = std::strchr(After, ','))
                    Parts[Part].Seconds = std::atof(Comma + 1);
                continue;
            }
        }
        TSuiteCase& C = Parts[Part];
        // Attachments are looked for in system-out only. The marker before the path is 13
        // characters long, and the path ends at the first "]]"; a row without one stays output.
        if (!Out)
            C.Err += FromUtf8(Line);
        else if (Line.compare(0, 13, "[[ATTACHMENT|") == 0 && Line.find("]]") != AnsiString::npos)
            C.Attachments.push_back(FromUtf8(Line.substr(13, Line.find("]]") - 13)));
        else
            C.Out += FromUtf8(Line);
    }
}

} // namespace

namespace {

// One <testcase>, its verdict's kind and its properties among the suite's (the
// case at Place).
TJUnitCaseCache::TEntry CaseXml(const TSuiteCase& C, size_t Place, const AnsiString& SuiteName,
                                const TTextConversion& ToUtf8)
{
    auto Attr = [&](const AnsiString& S) { return Escaped(ToUtf8(S), true); };
    auto Text = [&](const AnsiString& S) { return Escaped(ToUtf8(S), false); };
    TJUnitCaseCache::TEntry E;
    // An empty value writes no property at all, and CaseProperty gives an empty string for a
    // missing one, so both sides agree.
    auto Property = [&](const char* Key, const AnsiString& Value) {
        if (!Value.empty())
            E.Properties += AnsiString("    <property name=\"") + Key + "-" + IntToStr(static_cast<int64_t>(Place)) +
                            "\" value=\"" + Escaped(Value, true) + "\"/>\n";
    };
    Property(kScriptHash, C.ScriptHash);
    AnsiString Tags;
    // All tags share one property with spaces between them, and ReadShardReport splits it at
    // spaces, so a tag must not contain one.
    for (const AnsiString& T : C.Tags)
        Tags += (Tags.empty() ? "" : " ") + ToUtf8(T);
    Property(kTags, Tags);
    Property(kLineSeconds, WriteLineTimes(C.LineTimes));
    const TCaseVerdict V = JudgeCase(C);
    E.Kind = V.Kind;
    const AnsiString Name = C.TestName.empty() ? ToUtf8(C.Name) : C.TestName;
    const AnsiString Class = C.ClassName.empty() ? ToUtf8(SuiteName) : C.ClassName;
    AnsiString& Cases = E.Xml;
    Cases += "  <testcase name=\"" + Escaped(Name, true) + "\" classname=\"" + Escaped(Class, true) +
             "\" time=\"" + Seconds(C.Seconds) + "\">\n";
    const std::vector<const TSuiteCase*> Attempts = AttemptsOf(C);
    bool VerdictShown = false;
    if (V.Kind == ckSkipped) {
        Cases += "    <skipped message=\"" + Attr(V.Message) + "\"/>\n";
    } else if (V.Kind == ckFailed || V.Kind == ckError) {
        const char* Element = V.Kind == ckFailed ? "failure" : "error";
        Cases += "    <" + AnsiString(Element) + " type=\"" + Attr(V.Type) + "\" message=\"" + Attr(V.Message) +
                 "\">" + Text(V.Details) + "</" + Element + ">\n";
        // The element just written reports the first failed attempt, so the loop below has to pass
        // over that one.
        VerdictShown = true;
    }
    // Every other attempt that failed, in the form CI servers read for reruns:
    // flakyFailure and flakyError when the case passed in the end, else
    // rerunFailure and rerunError; each with its own rows.
    for (const TSuiteCase* A : Attempts) {
        const TCaseVerdict AV = JudgeAttempt(*A);
        // A lone attempt is fully told by the verdict's own element. When attempt 1 fails and
        // attempt 2 passes, VerdictShown is false and attempt 1 becomes a flakyFailure; when both
        // fail, attempt 1 is already the failure element and attempt 2 becomes a rerunFailure.
        if (Attempts.size() < 2 || (AV.Kind != ckFailed && AV.Kind != ckError))
            continue;
        if (VerdictShown) {
            VerdictShown = false;  // the first failure is the verdict's own
            continue;
        }
        const AnsiString Element = AnsiString(V.Kind == ckFlaky ? "flaky" : "rerun") +
                                   (AV.Kind == ckFailed ? "Failure" : "Error");
        // The attempt's output stands here and again in the case's own system-out below; on
        // reading, WithoutReruns drops this copy.
        Cases += "    <" + Element + " type=\"" + Attr(AV.Type) + "\" message=\"" + Attr(AV.Message) +
                 "\"><stackTrace>" + Text(AV.Details) + "</stackTrace><system-out>" + Text(A->Out) +
                 "</system-out>" + (A->Err.empty() ? AnsiString() : "<system-err>" + Text(A->Err) + "</system-err>") +
                 "</" + Element + ">\n";
    }
    // Every attempt's rows and attachments, in the order they ran.
    AnsiString Out, Err;
    for (size_t N = 0; N < Attempts.size(); ++N) {
        if (N) {
            // Attempt 1 gets no row, as its time is the testcase's own. AttemptTexts reads the
            // number and the seconds after the comma back from this form.
            Out += kAttemptRow + IntToStr(static_cast<int64_t>(N + 1)) + ", " + Seconds(Attempts[N]->Seconds) + " s\n";
            // If only attempt 2 wrote standard error, the row is still needed, or the text would
            // read back as attempt 1's. While no attempt has written any, Err stays empty and its
            // element is left out.
            if (!Err.empty() || !Attempts[N]->Err.empty())
                Err += kAttemptRow + IntToStr(static_cast<int64_t>(N + 1)) + "\n";
        }
        Out += Text(Attempts[N]->Out);
        // The next attempt's row must begin a line, since AttemptTexts looks for it only at the
        // start of one.
        if (!Out.empty() && Out.back() != '\n' && Attempts.size() > 1)
            Out += "\n";
        for (const AnsiString& A : Attempts[N]->Attachments)
            Out += "[[ATTACHMENT|" + Text(A) + "]]\n";
        if (!Attempts[N]->Err.empty())
            Err += Text(Attempts[N]->Err);
    }
    Cases += "    <system-out>" + Out + "</system-out>\n";
    if (!Err.empty())
        Cases += "    <system-err>" + Err + "</system-err>\n";
    Cases += "  </testcase>\n";
    return E;
}

// What one attempt ended with.
AnsiString AttemptKey(const TSuiteCase& C)
{
    // Lengths and one hash represent the texts, so the key stays short however long the output is.
    return IntToStr(static_cast<int>(C.State)) + " " + IntToStr(C.ExitCode) + " " + Seconds(C.Seconds) + " " +
           IntToStr(static_cast<int64_t>(C.Out.size())) + " " + IntToStr(static_cast<int64_t>(C.Err.size())) + " " +
           IntToStr(static_cast<int64_t>(C.Attachments.size())) + " " +
           ScriptHash(C.Out + "\n" + C.Err + "\n" + C.Reason);
}

// What a case ended with, enough to tell one ending from another of its name
// (a script given twice has two cases of one name): its place, which its
// properties name, every attempt's ending, so that a case that runs again is
// rendered again, and what its properties say.
AnsiString EndingKey(const TSuiteCase& C, size_t Place)
{
    AnsiString Key = IntToStr(static_cast<int64_t>(Place)) + " " + C.ScriptHash + " " + IntToStr(static_cast<int64_t>(C.Reruns.size())) + " " + AttemptKey(C);
    for (const TSuiteCase& R : C.Reruns)
        Key += "\n" + AttemptKey(R);
    AnsiString Tags;
    for (const AnsiString& T : C.Tags)
        Tags += T + " ";
    return Key + "\n" + ScriptHash(Tags + "\n" + WriteLineTimes(C.LineTimes));
}

// Cases and Properties are built first, because the counts and the properties stand ahead of the
// cases in the document but are known only after the last case. Neither Report.Name nor ToUtf8 is
// part of a cached key, so one cache must serve one suite name and one conversion.
AnsiString Document(const TSuiteReport& Report, const TTextConversion& ToUtf8, TJUnitCaseCache* Cache)
{
    auto Attr = [&](const AnsiString& S) { return Escaped(ToUtf8(S), true); };
    int Failures = 0, Errors = 0, Skipped = 0;
    AnsiString Cases, Properties = Report.Finished ? AnsiString() : AnsiString("    ") + kUnfinished + "\n";
    for (size_t I = 0; I < Report.Cases.size(); ++I) {
        const TSuiteCase& C = Report.Cases[I];
        // The schema CI tools check gives a testcase no properties: the suite's hold
        // each case's hash, tags and lines' times, by the case's place; they are
        // rendered with the case, so a cached case brings its own.
        TJUnitCaseCache::TEntry Fresh;
        const TJUnitCaseCache::TEntry* E = &Fresh;
        if (Cache && C.State != csUnfinished) {
            // Two cases with the same three names share this slot. Their places differ, so their
            // keys do too, and the second is rendered over the first, whose text has been added to
            // Cases by then.
            TJUnitCaseCache::TEntry& Kept =
                Cache->Cases[C.Name + "\n" + C.ClassName + "\n" + C.TestName];
            const AnsiString Key = EndingKey(C, I + 1);
            // A slot that operator[] has just made has an empty Xml, so it is rendered whatever
            // its key.
            if (Kept.Key != Key || Kept.Xml.empty()) {
                Kept = CaseXml(C, I + 1, Report.Name, ToUtf8);
                // CaseXml returns an entry without a key, so the key has to be set after the
                // assignment, which replaces the whole entry.
                Kept.Key = Key;
            }
            E = &Kept;
        } else {
            Fresh = CaseXml(C, I + 1, Report.Name, ToUtf8);
        }
        // Each comparison adds 1 or 0. Passed and flaky cases count in the total of tests alone.
        Failures += E->Kind == ckFailed;
        Errors += E->Kind == ckError;
        Skipped += E->Kind == ckSkipped;
        Properties += E->Properties;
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

// Without a cache each call renders each case.
AnsiString JUnitXml(const TSuiteReport& Report, const TTextConversion& ToUtf8)
{
    return Document(Report, ToUtf8, nullptr);
}

// The caller keeps Cache from one call to the next; entries are replaced in place and not removed.
AnsiString JUnitXml(const TSuiteReport& Report, const TTextConversion& ToUtf8, TJUnitCaseCache& Cache)
{
    return Document(Report, ToUtf8, &Cache);
}

bool ReadShardReport(const AnsiString& Xml, const TTextConversion& FromUtf8, TSuiteReport& Report,
                     AnsiString& Reason)
{
    // The trailing space keeps an enclosing testsuites element from matching.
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
    // Report is replaced only after both checks, so a false return leaves the caller's as it was.
    Report = TSuiteReport();
    Report.Name = FromUtf8(AttributeOf(SuiteTag, "name"));
    Report.Timestamp = AttributeOf(SuiteTag, "timestamp");
    Report.Hostname = AttributeOf(SuiteTag, "hostname");
    Report.Seconds = std::atof(AttributeOf(SuiteTag, "time").c_str());
    const size_t FirstCase = Xml.find("<testcase ", SuiteEnd);
    // The properties are looked for only between the suite's tag and its first case, not among the
    // cases' rows. With no case, Head is the rest of the document and the loop below does not run.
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
        // The same number Document gave the case as I + 1. It holds only while cases are read in
        // document order and each one is added to Report.Cases.
        const size_t Place = Report.Cases.size() + 1;
        C.ScriptHash = CaseProperty(Head, kScriptHash, Place);
        const AnsiString Tags = CaseProperty(Head, kTags, Place);
        // "smoke slow" gives the ranges 0 to 5 and 6 to 10; the test below drops the empty pieces
        // that doubled spaces would leave.
        for (size_t From = 0; From < Tags.size();) {
            size_t To = Tags.find(' ', From);
            To = To == AnsiString::npos ? Tags.size() : To;
            if (To > From)
                C.Tags.push_back(FromUtf8(Tags.substr(From, To - From)));
            From = To + 1;
        }
        C.LineTimes = ReadLineTimes(CaseProperty(Head, kLineSeconds, Place));
        // One part from the start, so that Parts[0] exists even for a case without output;
        // AttemptTexts adds the others.
        std::vector<TSuiteCase> Parts(1);
        // A rerun's element comes before the case's own system-out and holds one itself. ElementOf
        // takes the first it meets, so the reruns have to go first.
        const AnsiString Own = WithoutReruns(Body);
        if (ElementOf(Own, "system-out", ETag, EText))
            AttemptTexts(EText, FromUtf8, true, Parts);
        if (ElementOf(Own, "system-err", ETag, EText))
            AttemptTexts(EText, FromUtf8, false, Parts);
        // The verdict of each attempt: one that reads as passed from its rows
        // passed; each other takes the next element that reports a failure.
        const std::vector<std::pair<AnsiString, AnsiString>> Elements = FailureElements(Body);
        size_t Next = 0;
        for (TSuiteCase& P : Parts) {
            // With attempts that failed, errored and passed, Parts[0] takes the flakyFailure,
            // Parts[1] the flakyError, and Parts[2] is passed over. A lone attempt is not judged
            // here: it takes its element if there is one.
            if (Parts.size() > 1 && JudgeAttempt(P).Kind == ckPassed)
                continue;
            if (Next < Elements.size()) {
                VerdictFromElement(Elements[Next].first, Elements[Next].second, FromUtf8, P);
                ++Next;
            }
        }
        // Attempt 1 is the case itself. Its seconds are not copied, since they came from the
        // testcase's tag and no attempt row gives them.
        C.Out = Parts[0].Out;
        C.Err = Parts[0].Err;
        C.Attachments = Parts[0].Attachments;
        C.State = Parts[0].State;
        C.Reason = Parts[0].Reason;
        C.ExitCode = Parts[0].ExitCode;
        // The later attempts become the reruns in their order, with the case's names and hash;
        // their seconds came from their attempt rows.
        for (size_t N = 1; N < Parts.size(); ++N) {
            TSuiteCase R = Parts[N];
            R.TestName = C.TestName;
            R.ClassName = C.ClassName;
            R.ScriptHash = C.ScriptHash;
            C.Reruns.push_back(std::move(R));
        }
        Report.Cases.push_back(C);
    }
    return true;
}
