// The C++ export: every literal it writes, read back by a decoder of C++ literal
// syntax, is the original text. What an exported body does is checked by compiling
// and running one (ReplayCompiledTest.cpp natively, the exported example in the
// IDE in ReplayIdeTest.cpp), not by restating its text here.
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

// A body declares val and b only when a getter assigns to them; the rest of its
// shape is checked by compiling and running it (ReplayCompiledTest.cpp, and the
// exported example run in the IDE beside its replay, ReplayIdeTest.cpp).
TEST(ReplayExport, VariablesOnlyWhenRead)
{
    const struct {
        const char* Script;
        bool Val, B;
    } kCases[] = {
        {"ClickButton(\"b\");", false, false},
        {"val=GetEditText(\"e\");", true, false},
        {"b=GetCheckBox(\"c\");\nClickButton(\"b\"); *async*", false, true},
        {"", false, false},
    };
    for (const auto& C : kCases) {
        const AnsiString Body = ExportCpp(ParseScript(C.Script));
        EXPECT_EQ(C.Val, Body.find("AnsiString val;") != AnsiString::npos) << C.Script << "\n" << Body;
        EXPECT_EQ(C.B, Body.find("bool b = false;") != AnsiString::npos) << C.Script << "\n" << Body;
    }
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
        // The compiler joins a backslash and the line end with white space between.
        {"backslash, then a form feed", "// C:\\dir\\\f", "    // C:\\dir\\\f.\n"},
        {"backslash, then a vertical tab", "// C:\\dir\\\v", "    // C:\\dir\\\v.\n"},
        {"trigraph backslash, then a form feed and a vertical tab", "// what?\?/\f\v", "    // what?\?/\f\v.\n"},
        {"a form feed alone", "// page\f", "    // page\f\n"},
    };
    for (const auto& C : kCases)
        EXPECT_EQ("{\n" + C.Exported + "}\n", ExportCpp(ParseScript(C.Comment))) << C.Shows;
}

} // namespace
