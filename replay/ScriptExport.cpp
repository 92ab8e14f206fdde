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

} // namespace

AnsiString ExportCpp(const std::vector<TScriptLine>& Lines)
{
    bool UsesVal = false, UsesB = false;
    for (const TScriptLine& L : Lines) {
        UsesVal = UsesVal || L.Command == scGetEditText;
        UsesB = UsesB || L.Command == scGetCheckBox;
    }
    AnsiString R = "{\n";
    if (UsesVal)
        R += "    AnsiString val;\n";
    // Read back by the caller's own code, if at all; the cast keeps the compiler
    // from warning about a variable that is only set.
    if (UsesB)
        R += "    bool b = false;\n    (void)b;\n";
    for (const TScriptLine& L : Lines) {
        switch (L.Command) {
        case scBlank: R += "\n"; break;
        case scComment: R += "    " + ExportComment(L.Path) + "\n"; break;
        default: R += "    " + CppScriptStatement(L) + "\n";
        }
    }
    R += "}\n";
    return R;
}
