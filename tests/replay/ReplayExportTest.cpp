// The C++ export: every literal it writes, read back by a decoder of C++ literal
// syntax, is the original text; and the shape of an exported body. The native
// build also compiles an exported body (ReplayCompiledTest.cpp).
#include "NastyValues.h"
#include "ScriptExport.h"

#include <gtest/gtest.h>

namespace {

bool IsOctal(char C)
{
    return C >= '0' && C <= '7';
}

// Reads one narrow string literal the way a C++ compiler with trigraphs enabled
// does; false for anything a compiler would refuse or read differently.
bool DecodeLiteral(const AnsiString& Lit, AnsiString& Out)
{
    if (Lit.size() < 2 || Lit.front() != '"' || Lit.back() != '"')
        return false;
    if (Lit.find("?\?") != AnsiString::npos)
        return false; // a trigraph would be replaced before anything else
    Out.clear();
    for (size_t I = 1; I + 1 < Lit.size(); ++I) {
        char C = Lit[I];
        if (C == '"' || C == '\n' || C == '\r')
            return false;
        if (C != '\\') {
            Out += C;
            continue;
        }
        if (++I + 1 >= Lit.size())
            return false;
        char E = Lit[I];
        switch (E) {
        case '"': case '\\': case '?': case '\'': Out += E; break;
        case 'n': Out += '\n'; break;
        case 'r': Out += '\r'; break;
        case 't': Out += '\t'; break;
        case 'a': Out += '\a'; break;
        case 'b': Out += '\b'; break;
        case 'f': Out += '\f'; break;
        case 'v': Out += '\v'; break;
        case 'x': {
            // A hex escape takes every hex digit that follows.
            int V = 0, Digits = 0;
            while (I + 2 < Lit.size() && HexDigitValue(Lit[I + 1]) >= 0) {
                V = V * 16 + HexDigitValue(Lit[++I]);
                if (++Digits > 2)
                    return false; // out of range for a char
            }
            if (!Digits)
                return false;
            Out += static_cast<char>(V);
            break;
        }
        default: {
            if (!IsOctal(E))
                return false;
            int V = E - '0';
            for (int K = 0; K < 2 && I + 2 < Lit.size() && IsOctal(Lit[I + 1]); ++K)
                V = V * 8 + (Lit[++I] - '0');
            if (V > 255)
                return false;
            Out += static_cast<char>(V);
        }
        }
    }
    return true;
}

TEST(ReplayExport, EveryLiteralReadsBackAsItsText)
{
    for (const TNastyValue& V : kNastyValues) {
        AnsiString Lit = CppStringLiteral(V.Text), Back;
        ASSERT_TRUE(DecodeLiteral(Lit, Back)) << V.Name << ": " << Lit;
        EXPECT_EQ(V.Text, Back) << V.Name << ": " << Lit;
        for (unsigned char C : Lit)
            EXPECT_TRUE(C >= 0x20 && C < 0x7F) << V.Name << ": the literal is plain ASCII";
    }
    // And every single byte on its own and before each kind of follower.
    for (int B = 1; B < 256; ++B)
        for (const char* Next : {"", "0", "7", "8", "a", "F", "?", "\\"}) {
            AnsiString Text = AnsiString(1, static_cast<char>(B)) + Next, Back;
            AnsiString Lit = CppStringLiteral(Text);
            ASSERT_TRUE(DecodeLiteral(Lit, Back)) << "byte " << B << ": " << Lit;
            ASSERT_EQ(Text, Back) << "byte " << B << " then '" << Next << "': " << Lit;
        }
}

TEST(ReplayExport, LiteralsStayReadable)
{
    EXPECT_EQ("\"Application->MainForm[TMainForm]\"", CppStringLiteral("Application->MainForm[TMainForm]"));
    EXPECT_EQ("\"say \\\"hi\\\" C:\\\\x\"", CppStringLiteral("say \"hi\" C:\\x"));
    EXPECT_EQ("\"a\\tb\\n\\r\"", CppStringLiteral("a\tb\n\r"));
    EXPECT_EQ("\"\\212b\\0017\"", CppStringLiteral("\x8A" "b" "\x01" "7"));
    EXPECT_EQ("\"?\\?=?\"", CppStringLiteral("?\?=?"));
    EXPECT_EQ("\"\"", CppStringLiteral(""));
}

TEST(ReplayExport, BodyOfEveryForm)
{
    auto Lines = ParseScript("// Options dialog\n"
                             "ClickMenuItem(\"A->Options1[TMenuItem]\");\n"
                             "SetEditText(\"A->Edit1[TEdit]\",\"C:\\dir \"x\"\");\n"
                             "\n"
                             "SetCheckBox(\"A->Box[TCheckBox]\",true);\n"
                             "SetCheckBox(\"A->Box[TCheckBox]\",false);\n"
                             "SetActivePage(\"A->Pages[TPageControl]\",\"A->Tab2[TTabSheet]\");\n"
                             "val=GetEditText(\"A->Edit1[TEdit]\");\n"
                             "b=GetCheckBox(\"A->Box[TCheckBox]\");\n"
                             "CheckEditText(\"A->Edit1[TEdit]\",\"C:\\dir \"x\"\");\n"
                             "CheckCheckBox(\"A->Box[TCheckBox]\",false);\n"
                             "CheckActivePage(\"A->Pages[TPageControl]\",\"A->Tab2[TTabSheet]\");\n"
                             "ClickButton(\"A->bOK[TButton]\");\n");
    EXPECT_EQ("{\n"
              "    AnsiString val;\n"
              "    (void)val;\n"
              "    bool b = false;\n"
              "    (void)b;\n"
              "    // Options dialog\n"
              "    { TNoDialogExpected Watch(2); ClickMenuItem(\"A->Options1[TMenuItem]\"); }\n"
              "    SetEditText(\"A->Edit1[TEdit]\",\"C:\\\\dir \\\"x\\\"\");\n"
              "\n"
              "    SetCheckBox(\"A->Box[TCheckBox]\",true);\n"
              "    SetCheckBox(\"A->Box[TCheckBox]\",false);\n"
              "    SetActivePage(\"A->Pages[TPageControl]\",\"A->Tab2[TTabSheet]\");\n"
              "    val=GetEditText(\"A->Edit1[TEdit]\");\n"
              "    b=GetCheckBox(\"A->Box[TCheckBox]\");\n"
              "    CheckEditText(\"A->Edit1[TEdit]\",\"C:\\\\dir \\\"x\\\"\");\n"
              "    CheckCheckBox(\"A->Box[TCheckBox]\",false);\n"
              "    CheckActivePage(\"A->Pages[TPageControl]\",\"A->Tab2[TTabSheet]\");\n"
              "    { TNoDialogExpected Watch(13); ClickButton(\"A->bOK[TButton]\"); }\n"
              "}\n",
              ExportCpp(Lines));
}

// Asynchronous clicks: the lines before the first run at once, the first click
// comes from a deferred step of its own, and each later one posts what follows
// it before it clicks.
TEST(ReplayExport, AsyncClicksBecomeDeferredSteps)
{
    auto Lines = ParseScript("SetEditText(\"A->E[TEdit]\",\"before\");\n"
                             "ClickMenuItem(\"A->Options[TMenuItem]\"); *async*\n"
                             "val=GetEditText(\"A->D->E[TEdit]\");\n"
                             "// OK\n"
                             "ClickButton(\"A->D->OK[TButton]\"); *async*\n"
                             "CheckEditText(\"A->E[TEdit]\",\"before\");\n");
    EXPECT_EQ("{\n"
              "    // Each click marked *async* is made after the rest of the script has been\n"
              "    // posted as a deferred call, which its modal loop runs; the first one is made\n"
              "    // from a deferred call too, so this function returns before that loop starts.\n"
              "    struct TScriptSteps : TObject {\n"
              "        AnsiString val;\n"
              "\n"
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
              "        {\n"
              "            SetEditText(\"A->E[TEdit]\",\"before\");\n"
              "            Post(&TScriptSteps::Click1, 2);\n"
              "        }\n"
              "\n"
              "        void Click1(void*)\n"
              "        {\n"
              "            if (Post(&TScriptSteps::Step1, 2))\n"
              "                ClickMenuItem(\"A->Options[TMenuItem]\"); // *async*\n"
              "        }\n"
              "\n"
              "        void Step1(void*)\n"
              "        {\n"
              "            val=GetEditText(\"A->D->E[TEdit]\");\n"
              "            // OK\n"
              "            if (Post(&TScriptSteps::Step2, 5))\n"
              "                ClickButton(\"A->D->OK[TButton]\"); // *async*\n"
              "        }\n"
              "\n"
              "        void Step2(void*)\n"
              "        {\n"
              "            CheckEditText(\"A->E[TEdit]\",\"before\");\n"
              "            delete this;\n"
              "        }\n"
              "    };\n"
              "    (new TScriptSteps)->Step0(nullptr);\n"
              "}\n",
              ExportCpp(Lines));
}

TEST(ReplayExport, VariablesOnlyWhenRead)
{
    EXPECT_EQ("{\n    { TNoDialogExpected Watch(1); ClickButton(\"b\"); }\n}\n", ExportCpp(ParseScript("ClickButton(\"b\");")));
    EXPECT_EQ("{\n}\n", ExportCpp({}));
}

TEST(ReplayExport, CommentsCannotSwallowTheNextLine)
{
    struct {
        const char* Shows;
        AnsiString Comment;
        AnsiString Exported;
    } const kCases[] = {
        {"plain", "// see dialog", "    // see dialog\n"},
        {"backslash at the end", "// C:\\dir\\", "    // C:\\dir\\.\n"},
        {"trigraph backslash at the end", "// what?\?/", "    // what?\?/.\n"},
        {"backslash inside", "// a\\b", "    // a\\b\n"},
    };
    for (const auto& C : kCases)
        EXPECT_EQ("{\n" + C.Exported + "}\n", ExportCpp(ParseScript(C.Comment))) << C.Shows;
}

} // namespace
