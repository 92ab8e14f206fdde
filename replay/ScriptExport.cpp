#include "ScriptExport.h"

namespace {

bool EndsWith(const AnsiString& S, const AnsiString& Suffix)
{
    return S.size() >= Suffix.size() && S.compare(S.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

AnsiString ExportComment(const AnsiString& Text)
{
    AnsiString R = "//" + Text;
    if (EndsWith(R, "\\") || EndsWith(R, "?\?/"))
        R += '.';
    return R;
}

// A line of the body at Indent: a blank line stays blank, a comment stays a
// comment, a command becomes its statement; a click not marked *async* is made
// under a watch for a dialog that it opens and nobody handles (CompiledScript.h).
AnsiString BodyLine(const TScriptLine& L, const AnsiString& Indent)
{
    switch (L.Command) {
    case scBlank: return "\n";
    case scComment: return Indent + ExportComment(L.Path) + "\n";
    default: break;
    }
    const TCommandRow* Row = CommandRow(L.Command);
    if (Row && Row->Role == crClick && !L.Async)
        return Indent + "{ TNoDialogExpected Watch(" + IntToStr(L.Number) + "); " + CppScriptStatement(L) + " }\n";
    return Indent + CppScriptStatement(L) + "\n";
}

bool IsAsyncClick(const TScriptLine& L)
{
    const TCommandRow* Row = CommandRow(L.Command);
    return L.Async && Row && Row->Role == crClick;
}

// The rows whose statements assign to a variable of the body, each once, in the
// table's order.
std::vector<const TCommandRow*> DeclaringRows(const std::vector<TScriptLine>& Lines)
{
    std::vector<const TCommandRow*> Rows;
    for (const TCommandRow& Row : CommandRows()) {
        if (!Row.ExportDeclares)
            continue;
        for (const TScriptLine& L : Lines)
            if (L.Command == Row.Command) {
                Rows.push_back(&Row);
                break;
            }
    }
    return Rows;
}

// The click of an asynchronous line, without the mark that CppScriptStatement
// adds: here it is the code around it that makes the click asynchronous.
AnsiString ClickStatement(const TScriptLine& L)
{
    TScriptLine Plain = L;
    Plain.Async = false;
    return CppScriptStatement(Plain);
}

AnsiString StepName(size_t K)
{
    return "Step" + IntToStr(static_cast<int64_t>(K));
}

// The script as deferred steps: Step0 runs the lines before the first
// asynchronous click and posts Click1, which posts Step1 and clicks, so the
// exported function has returned before the click's modal loop starts. From then
// on a step runs the lines after one asynchronous click, inside its loop, and at
// the next one posts the step after it and clicks, as the replay does.
AnsiString StepsBody(const std::vector<TScriptLine>& Lines, const std::vector<const TCommandRow*>& Declaring)
{
    const AnsiString In = "            ";
    AnsiString R = "{\n"
                   "    // Each click marked *async* is made after the rest of the script has been\n"
                   "    // posted as a deferred call, which its modal loop runs; the first one is made\n"
                   "    // from a deferred call too, so this function returns before that loop starts.\n"
                   "    struct TScriptSteps : TObject {\n";
    for (const TCommandRow* Row : Declaring)
        R += AnsiString("        ") + Row->ExportDeclares + ";\n";
    R += "\n"
         "        // Posts the next step; when that is refused the script stops here.\n"
         "        bool Post(void (TScriptSteps::*Step)(void*), int Line)\n"
         "        {\n"
         "            if (PostDeferredCall(MakeDeferredMethod(this, Step)))\n"
         "                return true;\n"
         "            ScriptStopped(Line, \"the deferred call was refused: another one is pending\");\n"
         "            delete this;\n"
         "            return false;\n"
         "        }\n"
         "\n"
         "        void Step0(void*)\n"
         "        {\n";
    size_t Step = 0;
    bool First = true;
    for (const TScriptLine& L : Lines) {
        if (!IsAsyncClick(L)) {
            R += BodyLine(L, In);
            continue;
        }
        const AnsiString Number = IntToStr(L.Number);
        ++Step;
        if (First) {
            // Step0 ends by posting the click, which gets a step of its own.
            R += In + "Post(&TScriptSteps::Click1, " + Number + ");\n"
                 "        }\n"
                 "\n"
                 "        void Click1(void*)\n"
                 "        {\n";
            First = false;
        }
        R += In + "if (Post(&TScriptSteps::" + StepName(Step) + ", " + Number + "))\n" + In + "    " +
             ClickStatement(L) + " // *async*\n"
             "        }\n"
             "\n"
             "        void " + StepName(Step) + "(void*)\n"
             "        {\n";
    }
    // Every line has run (inside the modal loops of the clicks still running).
    R += In + "delete this;\n"
         "        }\n"
         "    };\n"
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
