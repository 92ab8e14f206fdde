// Writes what ReplayCompiledTest.cpp compiles: every nasty text as a literal of
// CppStringLiteral, and a script that uses them, exported by ExportCpp. Run at
// build time; the compiler then has the last word on what the literals mean.
#include "NastyValues.h"
#include "ScriptExport.h"

#include <cstdio>

// The script lines for one text, in the order CompiledCalls() in the test expects.
AnsiString ScriptFor(const AnsiString& V)
{
    return "// " + V + "\n"
           "ClickButton(\"" + V + "\");\n"
           "ClickMenuItem(\"" + V + "\"); *async*\n"
           "SetEditText(\"Application->E[TEdit]\",\"" + V + "\");\n"
           "SetActivePage(\"" + V + "\",\"" + V + "\");\n"
           "SetCheckBox(\"" + V + "\",true);\n"
           "val=GetEditText(\"" + V + "\");\n"
           "b=GetCheckBox(\"" + V + "\");\n"
           "CheckEditText(\"" + V + "\",\"" + V + "\");\n"
           "CheckCheckBox(\"" + V + "\",false);\n"
           "CheckActivePage(\"" + V + "\",\"" + V + "\");\n";
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    AnsiString Out = "// Written by replay_export_gen at build time.\n";
    Out += "const TCompiledLiteral kCompiledLiterals[] = {\n";
    for (const TNastyValue& V : kNastyValues)
        Out += "    {" + CppStringLiteral(V.Text) + ", sizeof(" + CppStringLiteral(V.Text) + ") - 1},\n";
    Out += "};\n\n";
    AnsiString Script;
    for (const TNastyValue& V : kNastyValues)
        if (V.InScript)
            Script += ScriptFor(V.Text);
    try {
        Out += "void ExportedBody()\n" + ExportCpp(ParseScript(Script));
    } catch (const EScriptError& E) {
        std::fprintf(stderr, "replay_export_gen: %s\n", E.what());
        return 1;
    }
    std::FILE* F = std::fopen(argv[1], "wb");
    if (!F || std::fwrite(Out.data(), 1, Out.size(), F) != Out.size() || std::fclose(F) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
