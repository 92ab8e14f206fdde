// quorvel.bpl keeps its exports. Its free functions are the navigation library's
// seven commands and lookups and the script language its window writes (the
// table of ten rows, the lines, the checks); a command beyond the seven belongs to
// the companions' table (companions/commands), never to nav, script, script_form
// or expert. So the names of the free functions the package exports are exactly
// these, and a row's act or a command's function added under those folders fails
// here. The export table is read from the file, as a linker reads it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kFreeFunctions[] = {
    "ActivePageOf", "BoolText", "CancelDeferredCall", "CheckFailure", "CheckLineFor", "ChildFromLabel",
    "ClassCreator", "ClickButton", "ClickMenuItem", "CommandAccepts", "CommandControl", "CommandName",
    "CommandRow", "CommandRows", "ComponentFromPath", "ControlAt", "ControlClass", "ControlClassName",
    "ControlNoun", "CppScriptStatement", "CppStringLiteral", "CreateDeferredWindow", "DeferredWindowProc",
    "DestroyDeferredWindow", "EscapeControls", "EvaluateCheck", "ExplainLine", "ExplainPath", "GetCheckBox",
    "GetEditText", "LabelOfChild", "LabelsOfChildren", "MakeDeferredMethod", "MakeFieldInfo", "MakeMethodInfo",
    "NextPathSegment", "OfKind", "ParseScript", "PathOfComponent", "PostDeferredCall", "ReadCheckedValue",
    "ReadControlValue", "ResultVariable", "RowForControl", "ScriptCommand", "SetActivePage", "SetCheckBox",
    "SetEditText", "StackFitsClick", "StackLeft", "StateLineFor", "ValueControl", "WalkPath", "WriteScriptLine",
};

std::string BinPath(const char* Name)
{
    char Path[MAX_PATH];
    const DWORD N = GetModuleFileNameA(nullptr, Path, MAX_PATH);
    std::string S(Path, N);
    return S.substr(0, S.find_last_of("\\/") + 1) + Name;
}

std::vector<char> ReadFile(const std::string& Path)
{
    std::vector<char> Bytes;
    if (FILE* F = std::fopen(Path.c_str(), "rb")) {
        char Buffer[65536];
        for (size_t Got; (Got = std::fread(Buffer, 1, sizeof Buffer, F)) > 0;)
            Bytes.insert(Bytes.end(), Buffer, Buffer + Got);
        std::fclose(F);
    }
    return Bytes;
}

// The names of a DLL's export table; empty for a file that is no PE image.
std::vector<std::string> ExportNames(const std::vector<char>& File)
{
    std::vector<std::string> Names;
    auto At = [&](size_t Offset, size_t Size) { return Offset + Size <= File.size() ? File.data() + Offset : nullptr; };
    const auto* Dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(At(0, sizeof(IMAGE_DOS_HEADER)));
    if (!Dos || Dos->e_magic != IMAGE_DOS_SIGNATURE)
        return Names;
    const auto* Nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(At(Dos->e_lfanew, sizeof(IMAGE_NT_HEADERS32)));
    if (!Nt || Nt->Signature != IMAGE_NT_SIGNATURE)
        return Names;
    const auto* Sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        At(Dos->e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + Nt->FileHeader.SizeOfOptionalHeader,
           Nt->FileHeader.NumberOfSections * sizeof(IMAGE_SECTION_HEADER)));
    if (!Sections)
        return Names;
    // A relative address as an offset into the file, through the section holding it.
    auto Offset = [&](DWORD Rva) -> size_t {
        for (WORD I = 0; I < Nt->FileHeader.NumberOfSections; ++I) {
            const IMAGE_SECTION_HEADER& S = Sections[I];
            if (Rva >= S.VirtualAddress && Rva < S.VirtualAddress + S.SizeOfRawData)
                return Rva - S.VirtualAddress + S.PointerToRawData;
        }
        return File.size();
    };
    const IMAGE_DATA_DIRECTORY& Dir = Nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* Exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(At(Offset(Dir.VirtualAddress), sizeof(IMAGE_EXPORT_DIRECTORY)));
    if (!Exports)
        return Names;
    const auto* NameRvas =
        reinterpret_cast<const DWORD*>(At(Offset(Exports->AddressOfNames), Exports->NumberOfNames * sizeof(DWORD)));
    for (DWORD I = 0; NameRvas && I < Exports->NumberOfNames; ++I) {
        const size_t Start = Offset(NameRvas[I]);
        const char* Name = At(Start, 1);
        if (Name)
            Names.emplace_back(Name, strnlen(Name, File.size() - Start));
    }
    return Names;
}

TEST(PackageExports, FreeFunctionsAreTheNavigationLibrarysAndTheScriptLanguagesOnly)
{
    const std::vector<std::string> Names = ExportNames(ReadFile(BinPath("quorvel.bpl")));
    ASSERT_GT(Names.size(), 100u) << "quorvel.bpl's export table";
    // A free function's mangled name: _Z, the length of its name, the name.
    std::set<std::string> Found;
    for (const std::string& N : Names) {
        if (N.compare(0, 2, "_Z") != 0 || N.size() < 3 || N[2] < '1' || N[2] > '9')
            continue;
        size_t End = 2;
        const unsigned long Length = std::stoul(N.substr(2), &End);
        Found.insert(N.substr(2 + End, Length));
    }
    const std::set<std::string> Pinned(std::begin(kFreeFunctions), std::end(kFreeFunctions));
    for (const std::string& F : Found)
        EXPECT_TRUE(Pinned.count(F)) << "quorvel.bpl exports " << F
                                     << ": a command's row, act or function beyond the seven belongs to "
                                        "the companions' table (companions/commands)";
    for (const std::string& P : Pinned)
        EXPECT_TRUE(Found.count(P)) << "quorvel.bpl no longer exports " << P;
}

} // namespace
