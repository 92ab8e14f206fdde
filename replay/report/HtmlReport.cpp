/*
 * Builds the replay report as one HTML string, and holds the path, escaping and Base64 helpers
 * that go with it. ReadCaseArtefacts loads a case's records first; HtmlReport then judges each
 * case, renders the sections through a single TPage, and puts the summary, filters and failing
 * lines in front of them. That order matters, because rendering the sections is what fills the
 * list of failing lines. The TPage carries the count of embedded picture bytes from one section to
 * the next. Element ids, class names and data attributes written here are what the inline style
 * and script select on.
 */
#include "HtmlReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

AnsiString Seconds(double S)
{
    // A negative time is written as zero, so -0.2 gives "0.000" and 1.5 gives "1.500". Callers for
    // whom a negative value means that no time is known test for it before they come here.
    char Buffer[32];
    std::snprintf(Buffer, sizeof Buffer, "%.3f", S < 0 ? 0.0 : S);
    return Buffer;
}

// The selectors depend on class names put together elsewhere: the verdict words from KindWord on
// sections and attempts, the status words from RowKindWord on rows. The closing [hidden] rule is
// !important because a display value set by an author's rule would otherwise beat the browser's
// own rule for hidden elements, and the filters hide by that attribute.
const char kStyle[] =
    "body{font-family:sans-serif;margin:1.5em;color:#222;background:#fff}"
    "h1{font-size:1.4em;margin:0 0 .5em}h2{font-size:1.1em;margin:0;display:inline}"
    "table{border-collapse:collapse}td,th{padding:.2em .6em;text-align:left;vertical-align:top}"
    "#summary td,#summary th{border:1px solid #bbb;font-size:1.1em}"
    // The row's own status wins over its section's: a section that failed has ok rows.
    "section.passed h2 .status,tr.ok td.status{color:#176317}"
    "section.failed h2 .status,tr.failed td.status,li.failed .status{color:#b00020}"
    "section.error h2 .status,tr.error td.status,li.error .status{color:#8a4b00}"
    "section.skipped h2 .status{color:#666}figure{margin:0}"
    "section.script{margin:1em 0;border-left:4px solid #bbb;padding-left:.6em}"
    "section.failed{border-color:#b00020}section.error{border-color:#8a4b00}section.passed{border-color:#176317}"
    "table.rows td{border-top:1px solid #eee;font-family:monospace;font-size:.9em}"
    "td.text{white-space:pre-wrap;word-break:break-all}"
    ".artefact{font-family:sans-serif;font-size:1em;margin:.4em 0 .8em;white-space:normal;background:#fff;"
    "padding:.3em .5em}"
    ".artefact dl{display:grid;grid-template-columns:max-content 1fr;gap:.1em .8em;margin:.3em 0}"
    ".artefact dt{font-weight:bold}.artefact dd{margin:0;font-family:monospace;white-space:pre-wrap}"
    ".artefact img{border:1px solid #888;max-width:100%;image-rendering:pixelated}"
    ".parts{display:flex;flex-wrap:wrap;gap:1.2em;align-items:flex-start}"
    "ol.tree{list-style:none;padding:0;margin:0;font-family:monospace;font-size:.9em}"
    "ol.tree li.marked{background:#ffe08a;font-weight:bold}"
    "table.properties td{font-family:monospace;font-size:.9em;border-top:1px solid #eee}"
    ".note{color:#555;font-style:italic}summary{cursor:pointer}"
    // The failing line's whole row, and the failing control framed in its picture.
    "tr.row.failed>td{background:#fde7ea}tr.row.error>td{background:#fdf0df}"
    ".framed{position:relative;display:inline-block;max-width:100%;line-height:0}"
    ".framed .frame{position:absolute;box-sizing:border-box;border:2px solid #e0001b;"
    "box-shadow:0 0 0 1px #fff,0 0 0 3px rgba(224,0,27,.35);pointer-events:none}"
    "section.flaky{border-color:#a15c00}section.flaky h2 .status{color:#a15c00}"
    "#filters{display:flex;flex-wrap:wrap;gap:.4em 1.2em;align-items:center;margin:.8em 0;padding:.4em .6em;"
    "background:#f4f4f4;border:1px solid #ddd}#filters label{white-space:nowrap}"
    "#filters input[type=search]{min-width:18em}tr.match>td{outline:2px solid #f0b400}"
    "td.own{color:#666;white-space:nowrap;font-size:.85em}.tag{font-size:.8em;background:#e4ecf7;border-radius:.6em;"
    "padding:0 .5em;margin-left:.3em}details.attempt{margin:.4em 0 .4em .4em}"
    "[hidden]{display:none!important}";

// Once the page has loaded, each picture's natural width on its element: 0 for
// one that did not decode.
// The filters, with no server: by verdict, by tag, and a search over the scripts'
// names and their rows (matching rows are marked, their sections opened). The
// failing lines' list follows the sections it points into.
const char kScript[] =
    "(function(){var d=document,all=function(s,e){return [].slice.call((e||d).querySelectorAll(s));};"
    "var sections=all('section.script'),index=null,tags={};"
    "sections.forEach(function(s){(s.getAttribute('data-tags')||'').split(' ').forEach(function(t){"
    "if(t)tags[t]=1;});});"
    "var pick=d.getElementById('tag'),search=d.getElementById('search');"
    "Object.keys(tags).sort().forEach(function(t){var o=d.createElement('option');o.value=t;o.textContent=t;"
    "pick.appendChild(o);});"
    "if(!Object.keys(tags).length)pick.parentNode.hidden=true;"
    "function build(){index=sections.map(function(s){var rows=all('table.rows>tbody>tr,table.rows>tr',s);"
    "return{name:(s.getAttribute('data-script')||'').toLowerCase(),rows:rows,texts:rows.map(function(r){"
    "var t=r.querySelector('td.text>details>summary')||r.querySelector('td.text');"
    "return t?t.textContent.toLowerCase():'';})};});}"
    "function apply(){var on={};all('#filters input.verdict').forEach(function(c){on[c.value]=c.checked;});"
    "var tag=pick.value,text=search.value.trim().toLowerCase(),shown=0,hidden={};"
    "if(text&&!index)build();"
    "sections.forEach(function(s,i){var ok=on[s.getAttribute('data-verdict')]!==false,hit=false;"
    "if(ok&&tag)ok=(' '+(s.getAttribute('data-tags')||'')+' ').indexOf(' '+tag+' ')>=0;"
    "if(index){var x=index[i];x.rows.forEach(function(r,j){var m=!!text&&x.texts[j].indexOf(text)>=0;"
    "r.classList.toggle('match',m);hit=hit||m;});if(ok&&text)ok=hit||x.name.indexOf(text)>=0;}"
    "s.hidden=!ok;if(ok)shown++;else hidden[s.id]=1;"
    "if(ok&&hit){var o=s.querySelector('details');if(o)o.open=true;}});"
    "all('#failing li').forEach(function(l){var a=l.querySelector('a'),h=a?a.getAttribute('href'):'';"
    "l.hidden=!!hidden[h.slice(1).replace(/-l[0-9]+$/,'')];});"
    "d.getElementById('shown').textContent=shown+' of '+sections.length+' scripts shown';"
    "d.body.setAttribute('data-shown',String(shown));}"
    "all('#filters input.verdict').forEach(function(c){c.addEventListener('change',apply);});"
    "pick.addEventListener('change',apply);search.addEventListener('input',apply);apply();"
    "window.addEventListener('load',function(){"
    "all('img').forEach(function(p){p.setAttribute('data-natural-width',String(p.naturalWidth));});"
    "d.body.setAttribute('data-loaded','true');});})();";

// The marked component's frame over its picture, placed in hundredths of the
// picture's size so that it stays on the control however the picture is scaled.
AnsiString FrameOver(const TArtefactRecord& R)
{
    // No frame is drawn for a record without a usable size, or when the control starts beyond the
    // picture's right or bottom edge. The test also keeps the divisions in Share away from a zero
    // picture size.
    if (R.FrameWidth <= 0 || R.FrameHeight <= 0 || R.PictureWidth <= 0 || R.PictureHeight <= 0 ||
        R.FrameLeft >= R.PictureWidth || R.FrameTop >= R.PictureHeight)
        return AnsiString();
    // The share is a CSS percentage: 50 of 200 gives "25.000%". The factor 100.0 makes the
    // division a floating one; with integers the fraction would be lost.
    auto Share = [](int Part, int Whole) {
        char Buffer[32];
        std::snprintf(Buffer, sizeof Buffer, "%.3f%%", 100.0 * Part / Whole);
        return AnsiString(Buffer);
    };
    // The frame is cut off at the picture's edge. A control at left 180 and 50 wide in a picture
    // 200 wide gets a width of 20, which Share turns into 10.000%.
    const int W = std::min(R.FrameWidth, R.PictureWidth - R.FrameLeft);
    const int H = std::min(R.FrameHeight, R.PictureHeight - R.FrameTop);
    // The clipped frame is written twice: in picture pixels in data-frame, and as percentages in
    // the style that places it. The span has to sit inside the "framed" element with the picture,
    // since its position is relative to that element.
    return "<span class=\"frame\" data-frame=\"" + IntToStr(R.FrameLeft) + " " + IntToStr(R.FrameTop) + " " +
           IntToStr(W) + " " + IntToStr(H) + "\" style=\"left:" + Share(R.FrameLeft, R.PictureWidth) +
           ";top:" + Share(R.FrameTop, R.PictureHeight) + ";width:" + Share(W, R.PictureWidth) +
           ";height:" + Share(H, R.PictureHeight) + "\"></span>";
}

// Renders the pieces of one page and counts the picture bytes embedded so far. One object must
// serve the whole report: a second one would start its count at zero and the limit would no longer
// hold for the page.
class TPage {
public:
    // The folder is copied but the converter is kept by reference, so the function object passed
    // in must outlive the page. A temporary built in the call would be gone by the first use of T.
    TPage(const AnsiString& Folder, const TToUtf8& ToUtf8) : FFolder(Folder), FToUtf8(ToUtf8) {}

    // Conversion comes before escaping, because HtmlEscaped works on UTF-8 bytes. Text must pass
    // through here once: a second pass would turn "&lt;" into "&amp;lt;".
    AnsiString T(const AnsiString& Ansi) const { return HtmlEscaped(FToUtf8(Ansi)); }

    // Returns an img element with the picture's bytes inside it, or a link to the file if they
    // cannot be embedded. Class and Alt go into the markup as they are, so the caller escapes what
    // they hold; File is escaped here when it is linked.
    AnsiString Picture(const AnsiString& File, int Width, int Height, const char* Class, const AnsiString& Alt)
    {
        // The read is given only what is left of the budget as its limit. An unsuccessful read or
        // an empty file also ends in the link, and leaves the count as it was.
        AnsiString Bytes, Src;
        // No folder (a merge, a page of a run still going): linked, never read.
        if (!FFolder.empty() && FEmbedded < kMaxEmbeddedBytes &&
            ReadWholeFile(FileInFolder(FFolder, File), kMaxEmbeddedBytes - FEmbedded, Bytes) && !Bytes.empty()) {
            // The budget counts the file's own bytes. The Base64 text in the page is about a third
            // longer, so the page can grow beyond kMaxEmbeddedBytes.
            FEmbedded += Bytes.size();
            Src = "data:image/png;base64," + Base64(Bytes);
        } else {
            Src = T(File);
        }
        return AnsiString("<img class=\"") + Class + "\" src=\"" + Src + "\" width=\"" + IntToStr(Width) +
               "\" height=\"" + IntToStr(Height) + "\" alt=\"" + Alt + "\">";
    }

    // Case says where the record's pictures are in the folder.
    AnsiString Artefact(const TArtefactRecord& R, const TCaseArtefacts& Case)
    {
        // A record of kind "before" shows the state ahead of the line, so its reason, expected and
        // actual values are left out below and the picture's alternative text says "before line".
        const bool Before = R.Kind == "before";
        AnsiString H = "<div class=\"artefact\" data-kind=\"" + T(R.Kind) + "\">";
        H += "<dl>";
        // An empty value leaves out the whole entry, label included. Name serves as both the label
        // and the CSS class and is not escaped, so it must be a plain word.
        auto Item = [&](const char* Name, const AnsiString& Value) {
            if (!Value.empty())
                H += AnsiString("<dt>") + Name + "</dt><dd class=\"" + Name + "\">" + T(Value) + "</dd>";
        };
        if (!Before) {
            Item("reason", R.Reason);
            Item("expected", R.Expected);
            Item("actual", R.Actual);
        }
        // This entry is present for each record, since the text around the number keeps the value
        // from being empty.
        Item("time", Seconds(R.Seconds) + " s since the replay began");
        Item("window", R.Window);
        Item("marked", R.Marked);
        H += "</dl>";
        for (const AnsiString& N : R.Notes)
            H += "<p class=\"note\">" + T(N) + "</p>";
        H += "<div class=\"parts\">";
        // FrameOver must stay in the same span as the picture, because its percentages are taken
        // from that span's box. The window's title is escaped here, as Picture inserts the
        // alternative text unchanged.
        if (!R.Picture.empty())
            H += "<figure><span class=\"framed\">" +
                 Picture(Case.FromFolder(R.Picture), R.PictureWidth, R.PictureHeight, "picture",
                         "the window " + T(R.Window) + (Before ? " before line " : " at line ") + IntToStr(R.Line)) +
                 FrameOver(R) + "</span><figcaption>" + T(Case.FromFolder(R.Picture)) + "</figcaption></figure>";
        if (!R.Tree.empty()) {
            H += "<div><b>Component tree</b><ol class=\"tree\">";
            // The tree is a flat list whose nesting shows only as left padding of one em per
            // level. The padding stops at 30, so a node at depth 42 is set in as far as one at
            // depth 30 and its label stays within reach.
            for (const TArtefactNode& N : R.Tree)
                H += AnsiString("<li") + (N.Marked ? " class=\"marked\"" : "") + " style=\"padding-left:" +
                     IntToStr(N.Depth < 30 ? N.Depth : 30) + "em\">" + (N.Marked ? "&#9658; " : "") +
                     T(N.Label) + "</li>";
            H += "</ol></div>";
        }
        if (!R.Properties.empty()) {
            H += "<div><b>Properties</b><table class=\"properties\">";
            for (const TArtefactProperty& P : R.Properties)
                H += "<tr><td>" + T(P.Name) + "</td><td>" + T(P.Value) + "</td></tr>";
            H += "</table></div>";
        }
        H += "</div>";
        // The screen's picture is embedded after the window's own, so within one record the
        // window's picture has first claim on what is left of the budget.
        if (!R.Screen.empty())
            H += "<details><summary>The whole screen</summary>" +
                 Picture(Case.FromFolder(R.Screen), R.ScreenWidth, R.ScreenHeight, "screen", "the whole screen") +
                 "</details>";
        return H + "</div>";
    }

    // One attempt's rows, each with its own time, a failed or error row marked
    // whole and open with its artefacts; then any record no row of it names (a
    // line whose row is no line's own), so that every artefact kept is shown.
    // Each failing line is added to Failing for the summary.
    AnsiString Attempt(const TSuiteCase& C, const TCaseArtefacts* A, const AnsiString& Id, const AnsiString& Name,
                       AnsiString& Failing)
    {
        AnsiString Rows;
        // Holds the addresses of records already placed under a row. They point into A->Records,
        // which is const here and so does not move while the pointers are in use.
        std::vector<const TArtefactRecord*> Shown;
        for (const AnsiString& Row : RowsOf(C.Out)) {
            TLineRow L;
            // Output that is not a line's result is kept as plain text with empty number, status
            // and time cells. It gets no id, so nothing can link to it.
            if (!ReadLineRow(Row, L)) {
                Rows += "<tr class=\"other\"><td></td><td></td><td class=\"text\">" + T(Row) + "</td><td></td></tr>";
                continue;
            }
            const int Line = L.Number;
            const AnsiString Status = RowKindWord(L.Kind);
            const AnsiString& Rest = L.Rest;
            const AnsiString RowId = Id + "-l" + IntToStr(Line);
            // A failure record is looked up only for a row that is not ok. One whose line
            // nevertheless reads ok is left for the loop after the rows, as is a second record of
            // the same line and kind, because Find returns the first.
            const TArtefactRecord* Failure = A && Status != "ok" ? A->Find(Line, false) : nullptr;
            const TArtefactRecord* Before = A ? A->Find(Line, true) : nullptr;
            AnsiString Cell = T(Rest);
            if (Failure || Before) {
                AnsiString Inside;
                if (Failure)
                    Inside += Artefact(*Failure, *A);
                if (Before)
                    Inside += "<details class=\"before\"><summary>Before the line ran</summary>" + Artefact(*Before, *A) +
                              "</details>";
                // The row starts open only for a failure. A row that has just the picture from
                // before the line stays folded, with its text as the summary.
                Cell = AnsiString("<details") + (Failure ? " open" : "") + "><summary>" + Cell + "</summary>" + Inside +
                       "</details>";
                // Either pointer may be null here. That does no harm, since the search below
                // compares with addresses of real records.
                Shown.push_back(Failure);
                Shown.push_back(Before);
            }
            // A negative result means that no time is known for the line, and the cell is then
            // left empty instead of showing zero.
            const double Own = TimeOfLine(C.LineTimes, Line);
            Rows += "<tr class=\"row " + T(Status) + "\" id=\"" + RowId + "\" data-line=\"" + IntToStr(Line) +
                    "\" data-status=\"" + T(Status) + "\"><td class=\"line\">" + IntToStr(Line) +
                    "</td><td class=\"status\">" + T(Status) + "</td><td class=\"text\">" + Cell +
                    "</td><td class=\"own\">" + (Own < 0 ? AnsiString() : Seconds(Own) + " s") + "</td></tr>";
            // The list entry gives the record's reason when there is one, and otherwise the row's
            // own text. A failing line without artefacts is therefore still explained.
            if (Status != "ok")
                Failing += "<li class=\"" + T(Status) + "\"><a href=\"#" + RowId + "\">" + T(Name) + ", line " +
                           IntToStr(Line) + "</a>: <span class=\"status\">" + T(Status) + "</span> " +
                           T(Failure && !Failure->Reason.empty() ? Failure->Reason : Rest) + "</li>";
        }
        AnsiString H = "<table class=\"rows\">" + Rows + "</table>";
        // Records are compared by address and not by content, so two equal records count as two
        // and the one not yet placed is still shown.
        if (A)
            for (const TArtefactRecord& R : A->Records)
                if (std::find(Shown.begin(), Shown.end(), &R) == Shown.end())
                    H += "<details class=\"unplaced\" open><summary>Line " + IntToStr(R.Line) + ", " + T(R.Kind) +
                         ": what it kept</summary>" + Artefact(R, *A) + "</details>";
        if (!C.Err.empty())
            H += "<details><summary>Standard error</summary><pre>" + T(C.Err) + "</pre></details>";
        return H;
    }

private:
    AnsiString FFolder;
    const TToUtf8& FToUtf8;
    // Grows through the whole report in page order, so pictures near the top are embedded first
    // and later ones are the first to be linked. It is also why Picture, Artefact and Attempt are
    // not const.
    size_t FEmbedded = 0;
};

// These words end up as CSS classes, as data-verdict values and in the comparison in FilterBar. A
// changed word has to be changed in kStyle and in FilterBar's list as well.
const char* KindWord(TCaseKind K)
{
    return CaseKindWord(K);
}

// The filters' controls (kScript does the filtering): a box per verdict with its
// count, the tags (filled from the sections' own), and the search.
AnsiString FilterBar(const std::vector<TCaseVerdict>& Verdicts)
{
    AnsiString H = "<div id=\"filters\">";
    // Each word must equal what KindWord returns, or its count stays at zero. A verdict without a
    // box here would stay visible, since kScript hides a section only when the box of its verdict
    // exists and is unchecked.
    for (const char* Word : {"passed", "failed", "error", "flaky", "skipped"}) {
        int N = 0;
        // The conversion to AnsiString makes this a comparison of text; two char pointers would be
        // compared by address. The bool adds 0 or 1 to the count.
        for (const TCaseVerdict& V : Verdicts)
            N += AnsiString(KindWord(V.Kind)) == Word;
        H += AnsiString("<label><input type=\"checkbox\" class=\"verdict\" value=\"") + Word + "\" checked> " + Word +
             " <span class=\"count\">" + IntToStr(N) + "</span></label>";
    }
    // kScript fetches "tag", "search" and "shown" by id without testing for their absence, so
    // these ids must stay. The empty value of "any" is what switches the tag filter off.
    H += "<label>tag <select id=\"tag\"><option value=\"\">any</option></select></label>"
         "<label>search <input type=\"search\" id=\"search\" placeholder=\"names and rows\"></label>"
         "<span id=\"shown\"></span></div>\n";
    return H;
}

} // namespace

// Searches in order and returns the first record of the line, or null. Any kind other than
// "before" counts as a failure record. The pointer is valid only while Records is left unchanged.
const TArtefactRecord* TCaseArtefacts::Find(int Line, bool Before) const
{
    for (const TArtefactRecord& R : Records)
        if (R.Line == Line && (R.Kind == "before") == Before)
            return &R;
    return nullptr;
}

AnsiString TCaseArtefacts::FromFolder(const AnsiString& Name) const
{
    // The separator is '/' because the name is used both to find the file and as a link in the
    // page, where a backslash would not do.
    return Subfolder.empty() ? Name : Subfolder + "/" + Name;
}

TCaseArtefacts ReadCaseArtefacts(const std::vector<AnsiString>& Kept, const AnsiString& ArtefactFolder,
                                 const AnsiString& Subfolder)
{
    TCaseArtefacts A;
    A.Subfolder = Subfolder;
    // Without a folder there is nothing to read: the result has its Subfolder but no records.
    // Reruns is not filled here in either case, so the caller adds the later attempts.
    if (ArtefactFolder.empty())
        return A;
    for (const AnsiString& Name : Kept) {
        // A name of the case's own folder, nothing above or beside it.
        if (Name.empty() || Name.find_first_of("/\\:") != AnsiString::npos || Name == "." || Name == "..")
            continue;
        AnsiString Text;
        TArtefactRecord R;
        // A record file is read with a limit of 4 MiB. One that cannot be read or parsed is passed
        // over, and the others are still taken.
        if (ReadWholeFile(FileInFolder(ArtefactFolder, A.FromFolder(Name)), 4u << 20, Text) &&
            ReadArtefactRecord(Text, R)) {
            // Both lists grow together, which keeps a record and its file name at the same index.
            // FailureFiles relies on this.
            A.Records.push_back(std::move(R));
            A.RecordFiles.push_back(Name);
        }
    }
    return A;
}

// Covers the records of this one object; the attempts in Reruns are not walked.
std::vector<AnsiString> FailureFiles(const TCaseArtefacts& Artefacts)
{
    std::vector<AnsiString> Files, Records;
    for (size_t I = 0; I < Artefacts.Records.size(); ++I) {
        const TArtefactRecord& R = Artefacts.Records[I];
        // Records from before the line describe no failure, so neither their pictures nor their
        // own files are listed.
        if (R.Kind == "before")
            continue;
        if (!R.Picture.empty())
            Files.push_back(Artefacts.FromFolder(R.Picture));
        if (!R.Screen.empty())
            Files.push_back(Artefacts.FromFolder(R.Screen));
        // Record files are gathered apart and appended at the end, which puts the pictures of all
        // records ahead of them.
        Records.push_back(Artefacts.FromFolder(Artefacts.RecordFiles[I]));
    }
    Files.insert(Files.end(), Records.begin(), Records.end());
    return Files;
}

AnsiString HtmlReport(const TSuiteReport& Report, const std::vector<TCaseArtefacts>& Artefacts,
                      const AnsiString& ArtefactFolder, const TToUtf8& ToUtf8)
{
    TPage Page(ArtefactFolder, ToUtf8);
    // Indexed by the verdict's kind, so kCaseKinds must be greater than every kind that JudgeCase
    // can return.
    int Count[kCaseKinds] = {};
    std::vector<TCaseVerdict> Verdicts;
    // All verdicts are worked out up front and kept by the case's index, since the summary, the
    // filters and the sections each need them.
    for (const TSuiteCase& C : Report.Cases) {
        Verdicts.push_back(JudgeCase(C));
        ++Count[Verdicts.back().Kind];
    }
    const int Skipped = Count[ckSkipped];

    AnsiString Failing, Sections;
    for (size_t I = 0; I < Report.Cases.size(); ++I) {
        const TSuiteCase& C = Report.Cases[I];
        const TCaseVerdict& V = Verdicts[I];
        // Artefacts are matched to cases by position. The list may be shorter than the cases, or
        // empty; a case beyond its end is shown with its rows alone.
        const TCaseArtefacts* A = I < Artefacts.size() ? &Artefacts[I] : nullptr;
        // Ids count from 1, so the first case is "s1". The number keeps two scripts of the same
        // name apart, and kScript uses the id to hide a script's entries in the list of failing
        // lines.
        const AnsiString Id = "s" + IntToStr(static_cast<int64_t>(I + 1));
        const char* Kind = KindWord(V.Kind);
        // The tags are joined with single spaces because kScript splits the attribute at spaces to
        // fill its list of tags.
        AnsiString Tags;
        for (const AnsiString& T : C.Tags)
            Tags += (Tags.empty() ? "" : " ") + Page.T(T);
        AnsiString S = "<section class=\"script " + AnsiString(Kind) + "\" id=\"" + Id + "\" data-script=\"" +
                       Page.T(C.Name) + "\" data-verdict=\"" + Kind + "\"" +
                       (Tags.empty() ? AnsiString() : " data-tags=\"" + Tags + "\"") + ">";
        // Whatever did not pass starts open, which includes flaky and skipped scripts. The same
        // test decides whether the message below is shown.
        S += AnsiString("<details") + (V.Kind == ckPassed ? "" : " open") + "><summary><h2><span class=\"status\">" +
             Kind + "</span> " + Page.T(C.Name) + "</h2> <span class=\"time\">" + Seconds(C.Seconds) + " s</span>";
        for (const AnsiString& T : C.Tags)
            S += " <span class=\"tag\">" + Page.T(T) + "</span>";
        S += "</summary>";
        if (V.Kind != ckPassed)
            S += "<p class=\"message\">" + Page.T(V.Type) + ": " + Page.T(V.Message) + "</p>";
        const std::vector<const TSuiteCase*> Attempts = AttemptsOf(C);
        for (size_t N = 0; N < Attempts.size(); ++N) {
            const TSuiteCase& At = *Attempts[N];
            // The first attempt uses the case's own artefacts and the later ones the reruns, one
            // index lower: the third attempt has N = 2 and takes Reruns[1]. With no such entry the
            // pointer is null and the attempt shows its rows without artefacts.
            const TCaseArtefacts* AA = !A ? nullptr : N == 0 ? A : N - 1 < A->Reruns.size() ? &A->Reruns[N - 1] : nullptr;
            // The first attempt's rows keep the ids of a case that ran once.
            const AnsiString AttemptId = N == 0 ? Id : Id + "-a" + IntToStr(static_cast<int64_t>(N + 1));
            // The attempt's number is added to the name only when there were several, so that
            // entries in the list of failing lines can be told apart.
            const AnsiString Label =
                Attempts.size() == 1 ? C.Name : C.Name + " (attempt " + IntToStr(static_cast<int64_t>(N + 1)) + ")";
            const AnsiString Body = Page.Attempt(At, AA, AttemptId, Label, Failing);
            // A single attempt goes straight into the section; a fold of its own would only repeat
            // the section's heading.
            if (Attempts.size() == 1) {
                S += Body;
                continue;
            }
            // Each attempt is judged alone, so its word can differ from the section's.
            const TCaseKind K = JudgeAttempt(At).Kind;
            S += "<details class=\"attempt " + AnsiString(KindWord(K)) + "\"" + (K == ckPassed ? "" : " open") +
                 "><summary>attempt " + IntToStr(static_cast<int64_t>(N + 1)) + ": <span class=\"status\">" +
                 KindWord(K) + "</span> <span class=\"time\">" + Seconds(At.Seconds) + " s</span></summary>" + Body +
                 "</details>";
        }
        Sections += S + "</details></section>\n";
    }

    const int N = static_cast<int>(Report.Cases.size());
    AnsiString H = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                   "<title>Replay report</title><style>" + AnsiString(kStyle) + "</style></head>\n<body>\n";
    H += "<h1>Replay report</h1>\n<table id=\"summary\"><tr><th>scripts</th><th>passed</th><th>failed</th>"
         "<th>errors</th><th>skipped</th><th>flaky</th><th>time</th></tr><tr><td class=\"scripts\">" + IntToStr(N) +
         "</td><td class=\"passed\">" + IntToStr(Count[ckPassed]) + "</td><td class=\"failed\">" +
         IntToStr(Count[ckFailed]) + "</td><td class=\"errors\">" + IntToStr(Count[ckError]) +
         "</td><td class=\"skipped\">" + IntToStr(Skipped) + "</td><td class=\"flaky\">" + IntToStr(Count[ckFlaky]) +
         "</td><td class=\"time\">" + Seconds(Report.Seconds) +
         " s</td></tr></table>\n";
    H += "<p class=\"when\">" + Page.T(Report.Timestamp) + (Report.Hostname.empty() ? "" : " on ") +
         Page.T(Report.Hostname) + "</p>\n";
    H += FilterBar(Verdicts);
    // Failing has been filled by the calls to Attempt above. The list is left out when it is
    // empty, and kScript then finds no entries to go through.
    if (!Failing.empty())
        H += "<h2>Failing lines</h2><ul id=\"failing\">" + Failing + "</ul>\n";
    H += Sections;
    // The script comes last because it looks up the sections and filters as soon as it runs. Style
    // and script are inserted unescaped, so neither constant may contain the closing tag of its
    // own element.
    H += "<script>" + AnsiString(kScript) + "</script>\n</body></html>\n";
    return H;
}

AnsiString HtmlEscaped(const AnsiString& Utf8)
{
    static const char kHex[] = "0123456789ABCDEF";
    AnsiString R;
    R.reserve(Utf8.size());
    for (char Ch : Utf8) {
        // Where char is signed, a UTF-8 byte of 0x80 or more would be negative and pass the test
        // for control characters below. As an unsigned value it is copied unchanged.
        const unsigned char C = static_cast<unsigned char>(Ch);
        switch (C) {
        case '&': R += "&amp;"; break;
        case '<': R += "&lt;"; break;
        case '>': R += "&gt;"; break;
        case '"': R += "&quot;"; break;
        case '\'': R += "&#39;"; break;
        // Line breaks and tabs are kept, since the cells styled with pre-wrap show them as they
        // are. A carriage return is not among them and becomes "\x0D".
        case '\n':
        case '\t': R += Ch; break;
        default:
            if (C < 0x20 || C == 0x7F) {
                // The two digits are the high and low half of the byte, so the escape character
                // 0x1B is written as "\x1B". Left raw, most such bytes are not allowed in HTML.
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

AnsiString Base64(const AnsiString& Bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    AnsiString R;
    // Four digits for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    R.reserve((Bytes.size() + 2) / 3 * 4);
    size_t I = 0;
    // Written as I + 2 < size because size - 2 would wrap around to a huge number for an input
    // shorter than two bytes.
    for (; I + 2 < Bytes.size(); I += 3) {
        // Three bytes make one 24-bit number, which is cut into four groups of six bits. "Man" is
        // 0x4D616E, giving 19, 22, 5 and 46, or "TWFu".
        const unsigned V = static_cast<unsigned char>(Bytes[I]) << 16 | static_cast<unsigned char>(Bytes[I + 1]) << 8 |
                           static_cast<unsigned char>(Bytes[I + 2]);
        R += kDigits[V >> 18];
        R += kDigits[(V >> 12) & 63];
        R += kDigits[(V >> 6) & 63];
        R += kDigits[V & 63];
    }
    // One or two bytes may be left over. The missing ones count as zero bits and '=' stands in for
    // the unused digits: "M" gives "TQ==" and "Ma" gives "TWE=".
    if (I < Bytes.size()) {
        const bool Two = I + 1 < Bytes.size();
        const unsigned V = static_cast<unsigned char>(Bytes[I]) << 16 |
                           (Two ? static_cast<unsigned char>(Bytes[I + 1]) << 8 : 0);
        R += kDigits[V >> 18];
        R += kDigits[(V >> 12) & 63];
        R += Two ? kDigits[(V >> 6) & 63] : '=';
        R += '=';
    }
    return R;
}

namespace {

// Splits at either kind of slash and drops empty parts, so "C:\a\\b/" gives "C:", "a" and "b". A
// leading slash leaves no trace, and "." or ".." is kept as an ordinary part without being
// resolved.
std::vector<AnsiString> PartsOf(const AnsiString& Path)
{
    std::vector<AnsiString> Parts;
    AnsiString Part;
    for (char C : Path) {
        if (C == '/' || C == '\\') {
            if (!Part.empty())
                Parts.push_back(Part);
            Part.clear();
        } else {
            Part += C;
        }
    }
    if (!Part.empty())
        Parts.push_back(Part);
    return Parts;
}

// Folds only the letters A to Z, independent of the locale. Other bytes, accented letters
// included, must be identical.
bool SameName(const AnsiString& A, const AnsiString& B)
{
    if (A.size() != B.size())
        return false;
    for (size_t I = 0; I < A.size(); ++I) {
        char X = A[I], Y = B[I];
        if (X >= 'A' && X <= 'Z')
            X = static_cast<char>(X - 'A' + 'a');
        if (Y >= 'A' && Y <= 'Z')
            Y = static_cast<char>(Y - 'A' + 'a');
        if (X != Y)
            return false;
    }
    return true;
}

} // namespace

// Counts the leading parts the two paths share, climbs out of the rest of From and goes down the
// rest of To. From "C:\run\out" to "c:\Run\pics\a.png" two parts are shared, which gives
// "../pics/a.png".
AnsiString RelativePath(const AnsiString& From, const AnsiString& To)
{
    const std::vector<AnsiString> F = PartsOf(From), T = PartsOf(To);
    size_t Common = 0;
    while (Common < F.size() && Common < T.size() && SameName(F[Common], T[Common]))
        ++Common;
    AnsiString R;
    // With different drives no chain of "../" leads across, so the full path is returned: "D:\x\y"
    // becomes "D:/x/y".
    if (Common == 0) {
        for (char C : To)
            R += C == '\\' ? '/' : C;
        return R;
    }
    // Each part left in From is one folder to climb, so From must name a folder; a file name at
    // its end would add one step too many.
    for (size_t I = Common; I < F.size(); ++I)
        R += "../";
    // The parts keep To's own spelling, and the last one gets no slash. If both paths are the
    // same, neither loop runs and the result is empty.
    for (size_t I = Common; I < T.size(); ++I)
        R += T[I] + (I + 1 < T.size() ? "/" : "");
    return R;
}
