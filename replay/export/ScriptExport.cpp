#include "ScriptExport.h"

#include <cstring>

namespace {

bool EndsWith(const AnsiString& S, const AnsiString& Suffix)
{
    return S.size() >= Suffix.size() && S.compare(S.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

// A comment never joins the next line: the compiler takes a backslash (or the
// trigraph ??/) before the line end as a continuation, white space between them
// included (a form feed, a vertical tab), so such a comment ends in '.'.
AnsiString ExportComment(const AnsiString& Text)
{
    AnsiString R = "//" + Text;
    AnsiString Bare = R;
    while (!Bare.empty() && Bare.back() != '\0' && std::strchr(" \t\f\v\r", Bare.back()))
        Bare.pop_back();
    if (EndsWith(Bare, "\\") || EndsWith(Bare, "?\?/"))
        R += '.';
    return R;
}

// The statement of a command line without its semicolon, and without the mark
// of an asynchronous click (the code around such a click makes it asynchronous).
AnsiString PlainCall(const TScriptLine& L)
{
    TScriptLine Plain = L;
    Plain.Async = false;
    AnsiString Call = CommandStatement(Plain);
    if (!Call.empty())
        Call.pop_back();
    return Call;
}

// The line as a C++ literal, for the runtime to give the replay's reason from
// (ExportedScriptRuntime.h).
AnsiString LineLiteral(const TScriptLine& L)
{
    return CppStringLiteral(WriteCommandLine(L));
}

// A command's statement that keeps the failure the replay would report: a
// function's false answer (a click, a setter), a getter whose path names no
// control of its kind. A check's own function keeps its failure.
AnsiString JudgedStatement(const TScriptLine& L, const TCommandRow& Row, const AnsiString& Number)
{
    switch (Row.Role) {
    case crClick:
    case crSet: return "if (!" + PlainCall(L) + ") CommandFailed(" + Number + ", " + LineLiteral(L) + ");";
    case crRead: return PlainCall(L) + "; CommandRead(" + Number + ", " + LineLiteral(L) + ");";
    case crCheck: break;
    }
    return PlainCall(L) + ";";
}

// A line of the body at Indent: a blank line stays blank, a comment stays a
// comment, a command becomes its statement; a click not marked *async* is made
// under a watch for a dialog that it opens and nobody handles (ExportedScriptRuntime.h).
AnsiString BodyLine(const TScriptLine& L, const AnsiString& Indent)
{
    switch (L.Command) {
    case scBlank: return "\n";
    case scComment: return Indent + ExportComment(L.Path) + "\n";
    default: break;
    }
    const TCommandRow* Row = FindCommandRow(L.Command);
    if (!Row)
        return "\n";
    const AnsiString Number = IntToStr(L.Number);
    if (Row->Role == crClick && !L.Async)
        return Indent + "{ TNoDialogExpected Watch(" + Number + "); " + JudgedStatement(L, *Row, Number) + " }\n";
    return Indent + JudgedStatement(L, *Row, Number) + "\n";
}

bool IsPlainClick(const TScriptLine& L)
{
    const TCommandRow* Row = FindCommandRow(L.Command);
    return !L.Async && Row && Row->Role == crClick;
}

bool IsAsyncClick(const TScriptLine& L)
{
    const TCommandRow* Row = FindCommandRow(L.Command);
    return L.Async && Row && Row->Role == crClick;
}

// A plain click after the first asynchronous one: it runs inside a dialog's loop.
bool SettlesAfterAClick(const std::vector<TScriptLine>& Lines)
{
    bool InLoop = false;
    for (const TScriptLine& L : Lines) {
        if (InLoop && IsPlainClick(L))
            return true;
        InLoop = InLoop || IsAsyncClick(L);
    }
    return false;
}

// The rows whose statements assign to a variable of the body, each once, in the
// table's order.
std::vector<const TCommandRow*> DeclaringRows(const std::vector<TScriptLine>& Lines)
{
    std::vector<const TCommandRow*> Rows;
    auto Add = [&](const TCommandRow& Row) {
        if (!Row.ExportDeclares)
            return;
        // Getters of both tables may assign to the same variable: declared once.
        for (const TCommandRow* R : Rows)
            if (std::strcmp(R->ExportDeclares, Row.ExportDeclares) == 0)
                return;
        for (const TScriptLine& L : Lines)
            if (L.Command == Row.Command) {
                Rows.push_back(&Row);
                return;
            }
    };
    for (const TCommandRow& Row : CommandRows())
        Add(Row);
    for (const TCommandRow& Row : CompanionRows())
        Add(Row);
    return Rows;
}

AnsiString StepName(size_t K)
{
    return "Step" + IntToStr(static_cast<int64_t>(K));
}

// A command line of a step at Indent, after the number of the line it is, so
// that an exception it raises is reported with that number.
AnsiString StepLine(const TScriptLine& L, const AnsiString& Indent)
{
    if (L.Command == scBlank || L.Command == scComment)
        return BodyLine(L, Indent);
    return Indent + "Line = " + IntToStr(L.Number) + "; " + BodyLine(L, AnsiString());
}

// What every step begins and ends with: its lines run inside a try block, so that
// an exception one of them raises ends the script there instead of going on to
// whatever message loop ran the step.
const char kStepOpen[] = "        {\n"
                         "            int Line = 0;\n"
                         "            ++Running;\n"
                         "            try {\n";
const char kStepClose[] = "            } catch (...) {\n"
                          "                Raised(Line);\n"
                          "            }\n"
                          "            Leave();\n"
                          "        }\n";

// The script as deferred steps: Step0 runs the lines before the first
// asynchronous click and posts Click1, which posts Step1 and clicks, so the
// exported function has returned before the click's modal loop starts. From then
// on a step runs the lines after one asynchronous click, inside its loop, and at
// the next one posts the step after it and clicks, as the replay does.
//
// The object goes when the script has ended and no step of it is running any
// more: a step that clicked asynchronously is still on the stack while the steps
// after it run inside the click's modal loop, so the last step cannot free it.
AnsiString StepsBody(const std::vector<TScriptLine>& Lines, const std::vector<const TCommandRow*>& Declaring)
{
    const AnsiString In = "                ";
    AnsiString R = "{\n"
                   "    // Each click marked *async* is made after the rest of the script has been\n"
                   "    // posted as a deferred call, which its modal loop runs; the first one is made\n"
                   "    // from a deferred call too, so this function returns before that loop starts.\n"
                   "    struct TScriptSteps : TObject {\n";
    for (const TCommandRow* Row : Declaring)
        R += AnsiString("        ") + Row->ExportDeclares + ";\n";
    R += "        // Steps on the stack now: the one that made an asynchronous click runs on\n"
         "        // while the steps after it run inside the click's modal loop.\n"
         "        int Running = 0;\n"
         "        // The script has ended (its last line has run, or it stopped): nothing of\n"
         "        // it is pending, and the object goes when the outermost step returns.\n"
         "        bool Done = false;\n"
         "\n"
         "        // Posts the next step; when that is refused the script stops here.\n"
         "        bool Post(void (TScriptSteps::*Step)(void*), int Line)\n"
         "        {\n"
         "            if (PostDeferredCall(MakeDeferredMethod(this, Step)))\n"
         "                return true;\n"
         "            ScriptStopped(Line, \"the deferred call was refused: another one is pending\");\n"
         "            Done = true;\n"
         "            return false;\n"
         "        }\n"
         "\n"
         "        // Line raised the exception being handled: the script stops there, as the\n"
         "        // replay does. The stop is kept for TakeScriptFailures(), and the step that\n"
         "        // an asynchronous click posted before it raised is withdrawn unrun.\n"
         "        void Raised(int Line)\n"
         "        {\n"
         "            AnsiString What = \"an exception that is no std::exception\";\n"
         "            try {\n"
         "                throw;\n"
         "            } catch (const std::exception& E) {\n"
         "                What = E.what();\n"
         "            } catch (...) {\n"
         "            }\n"
         "            ScriptStopped(Line, \"the line raised: \" + What);\n"
         "            CancelDeferredCall(this);\n"
         "            Done = true;\n"
         "        }\n"
         "\n"
         "        void Leave()\n"
         "        {\n"
         "            if (--Running == 0 && Done)\n"
         "                delete this;\n"
         "        }\n"
         "\n";
    if (SettlesAfterAClick(Lines))
        R += "        // Runs Step once the IDE has settled after the click before it (the loop\n"
             "        // of a dialog it closed has returned), as the replay waits before a line.\n"
             "        void Settle(void (TScriptSteps::*Step)(void*), int Line)\n"
             "        {\n"
             "            if (!SettleThen(MakeDeferredMethod(this, Step), Line))\n"
             "                Done = true;\n"
             "        }\n"
             "\n";
    R += "        void Step0(void*)\n";
    R += kStepOpen;
    size_t Step = 0;
    bool First = true;
    for (const TScriptLine& L : Lines) {
        if (!IsAsyncClick(L)) {
            R += StepLine(L, In);
            // Inside a dialog's loop, a plain click may close it (its OK): the
            // lines after it run from a step of their own, once that loop has
            // returned, never nested inside it.
            if (!First && IsPlainClick(L)) {
                ++Step;
                R += In + "Settle(&TScriptSteps::" + StepName(Step) + ", Line);\n";
                R += kStepClose;
                R += "\n"
                     "        void " + StepName(Step) + "(void*)\n";
                R += kStepOpen;
            }
            continue;
        }
        const AnsiString Number = IntToStr(L.Number);
        ++Step;
        if (First) {
            // Step0 ends by posting the click, which gets a step of its own.
            R += In + "Post(&TScriptSteps::Click1, " + Number + ");\n";
            R += kStepClose;
            R += "\n"
                 "        void Click1(void*)\n";
            R += kStepOpen;
            First = false;
        }
        R += In + "Line = " + Number + ";\n" + In + "if (Post(&TScriptSteps::" + StepName(Step) + ", Line) && !" +
             PlainCall(L) + ") // *async*\n" + In + "    CommandFailed(Line, " + LineLiteral(L) + ");\n";
        R += kStepClose;
        R += "\n"
             "        void " + StepName(Step) + "(void*)\n";
        R += kStepOpen;
    }
    // Every line has run (inside the modal loops of the clicks still running).
    R += In + "Done = true;\n";
    R += kStepClose;
    R += "    };\n"
         "    (new TScriptSteps)->Step0(nullptr);\n"
         "}\n";
    return R;
}

} // namespace

AnsiString ExportCpp(const std::vector<TScriptLine>& Lines)
{
    const std::vector<const TCommandRow*> Declaring = DeclaringRows(Lines);
    for (const TScriptLine& L : Lines)
        if (IsAsyncClick(L))
            return StepsBody(Lines, Declaring);
    AnsiString R = "{\n";
    // Read back by the caller's own code, if at all; the cast keeps the compiler
    // from warning about a variable that is only set.
    for (const TCommandRow* Row : Declaring)
        R += AnsiString("    ") + Row->ExportDeclares + ";\n    (void)" + ResultVariable(*Row) + ";\n";
    for (const TScriptLine& L : Lines)
        R += BodyLine(L, "    ");
    R += "}\n";
    return R;
}
