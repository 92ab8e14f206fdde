#include "Project.h"

namespace {

const char* const kRule = "//---------------------------------------------------------------------------\n";

} // namespace

AnsiString NewUnitSource(const AnsiString& Name)
{
    return AnsiString(kRule) + "#include <vcl.h>\n#pragma hdrstop\n\n#include \"" + Name + ".h\"\n" + kRule +
           "#pragma package(smart_init)\n";
}

AnsiString NewUnitHeader(const AnsiString& Name, const AnsiString& FormClass)
{
    const AnsiString Guard = Name + "H";
    AnsiString Text = AnsiString(kRule) + "#ifndef " + Guard + "\n#define " + Guard + "\n" + kRule;
    if (!FormClass.empty())
        Text += "#include <Classes.hpp>\n#include <Controls.hpp>\n#include <Forms.hpp>\n" + AnsiString(kRule) +
                "class " + FormClass + " : public TForm\n{\n__published:\nprivate:\npublic:\n    __fastcall " +
                FormClass + "(TComponent* Owner);\n};\n" + kRule + "extern " + FormClass + " *" +
                FormClass.substr(1) + ";\n" + kRule;
    return Text + "#endif\n";
}

AnsiString NextUnitName(const std::vector<TProjectUnit>& Units)
{
    for (int N = 1;; ++N) {
        const AnsiString Name = "Unit" + IntToStr(N);
        bool Taken = false;
        for (const TProjectUnit& U : Units)
            Taken = Taken || SameText(U.Name, Name);
        if (!Taken)
            return Name;
    }
}

int TProject::IndexOfUnit(const AnsiString& NameOrFile) const
{
    for (size_t I = 0; I < Units.size(); ++I)
        if (SameText(Units[I].Name, NameOrFile) || SameText(Units[I].SourceName(), NameOrFile) ||
            SameText(Units[I].HeaderName(), NameOrFile))
            return static_cast<int>(I);
    return -1;
}
