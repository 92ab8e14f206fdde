#include "Packages.h"

#include "Classes.h"

#include <algorithm>

namespace {

AnsiString SystemErrorText(DWORD Code)
{
    char* Buffer = nullptr;
    const DWORD N = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, Code, 0, reinterpret_cast<char*>(&Buffer), 0, nullptr);
    AnsiString Text = N && Buffer ? AnsiString(Buffer, N) : AnsiString();
    if (Buffer)
        LocalFree(Buffer);
    // Messages about a file name it with an insert ("Bad EXE format for %1"),
    // which is not filled here: the reason is always about the package's file.
    for (size_t At = Text.find("%1"); At != AnsiString::npos; At = Text.find("%1", At))
        Text.replace(At, 2, "the file");
    while (!Text.empty() && (Text.back() == '\r' || Text.back() == '\n' || Text.back() == ' ' ||
                             Text.back() == '.'))
        Text.pop_back();
    if (Text.empty())
        return "error " + IntToStr(Code);
    return Text + " (error " + IntToStr(Code) + ")";
}

AnsiString ModuleFileName(HMODULE Module)
{
    char Path[MAX_PATH];
    const DWORD N = GetModuleFileNameA(Module, Path, MAX_PATH);
    return AnsiString(Path, N < MAX_PATH ? N : 0);
}

// Reads Size bytes at Offset; false when the file is shorter.
bool ReadAt(HANDLE File, DWORD Offset, void* Buffer, DWORD Size)
{
    if (SetFilePointer(File, static_cast<LONG>(Offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    DWORD Read = 0;
    return ReadFile(File, Buffer, Size, &Read, nullptr) && Read == Size;
}

// Whether the file holds every section its headers describe: a file cut short
// (a copy that did not finish) is damaged, whatever part of it is missing.
AnsiString CheckSections(HANDLE File, DWORD OptionalHeaderAt, const IMAGE_FILE_HEADER& Header)
{
    LARGE_INTEGER Size{};
    if (!GetFileSizeEx(File, &Size))
        return "the file cannot be read: " + SystemErrorText(GetLastError());
    const DWORD TableAt = OptionalHeaderAt + Header.SizeOfOptionalHeader;
    uint64_t Needed = TableAt + uint64_t(Header.NumberOfSections) * sizeof(IMAGE_SECTION_HEADER);
    for (WORD I = 0; I < Header.NumberOfSections && Needed <= uint64_t(Size.QuadPart); ++I) {
        IMAGE_SECTION_HEADER Section{};
        if (!ReadAt(File, TableAt + I * sizeof Section, &Section, sizeof Section))
            break;
        if (Section.SizeOfRawData)
            Needed = std::max<uint64_t>(Needed, uint64_t(Section.PointerToRawData) + Section.SizeOfRawData);
    }
    if (Needed <= uint64_t(Size.QuadPart))
        return AnsiString();
    return "it is damaged: the file has " + IntToStr(static_cast<int64_t>(Size.QuadPart)) +
           " bytes, its headers describe " + IntToStr(static_cast<int64_t>(Needed)) + " (a copy cut short?)";
}

// Whether the file is a 32-bit x86 DLL, from its executable headers, so that a
// program or a module of another machine is never loaded as code. Empty when it is,
// otherwise why not.
AnsiString CheckModuleHeaders(const AnsiString& FileName)
{
    HANDLE File = CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return "the file cannot be read: " + SystemErrorText(GetLastError());

    AnsiString Reason;
    IMAGE_DOS_HEADER Dos{};
    DWORD Signature = 0;
    IMAGE_FILE_HEADER Header{};
    if (!ReadAt(File, 0, &Dos, sizeof Dos) || Dos.e_magic != IMAGE_DOS_SIGNATURE ||
        Dos.e_lfanew <= 0 || !ReadAt(File, static_cast<DWORD>(Dos.e_lfanew), &Signature, sizeof Signature) ||
        Signature != IMAGE_NT_SIGNATURE ||
        !ReadAt(File, static_cast<DWORD>(Dos.e_lfanew) + sizeof Signature, &Header, sizeof Header))
        Reason = "it is not a Windows DLL";
    else if (Header.Machine != IMAGE_FILE_MACHINE_I386)
        Reason = "it is not a 32-bit x86 module";
    else if (!(Header.Characteristics & IMAGE_FILE_DLL))
        Reason = "it is a program, not a DLL";
    else
        Reason = CheckSections(File, static_cast<DWORD>(Dos.e_lfanew) + sizeof Signature + sizeof Header, Header);
    CloseHandle(File);
    return Reason;
}

// One resource of a module mapped as data: its bytes, or false when it has none.
bool ReadResource(HMODULE Module, const char* Name, AnsiString& Bytes)
{
    HRSRC Info = FindResourceA(Module, Name, RT_RCDATA);
    if (!Info)
        return false;
    HGLOBAL Loaded = LoadResource(Module, Info);
    const void* Data = Loaded ? LockResource(Loaded) : nullptr;
    if (!Data)
        return false;
    Bytes.assign(static_cast<const char*>(Data), SizeofResource(Module, Info));
    return true;
}

// Whether a package's unit is its own: not Sysinit, which every package links in,
// and not packaged weakly (unit flags 0x04 and 0x08), as the Windows interface
// units are, so that each package that uses one has its own copy.
bool OwnUnit(const TPackageUnit& U)
{
    return (U.Flags & 0x0C) == 0 && !SameText(U.Name, "Sysinit");
}

// Windows must not put up its own "cannot find DLL" boxes while a package loads:
// the IDE reports the failure itself.
class TQuietErrors {
public:
    TQuietErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &FOld); }
    ~TQuietErrors() { SetThreadErrorMode(FOld, nullptr); }

private:
    DWORD FOld = 0;
};

// The class library's classes are defined in its module, so the module recorded in
// TComponent's type information is vcl35.bpl, whatever the file is called.
HMODULE ClassLibraryModule()
{
    return static_cast<HMODULE>(const_cast<void*>(TComponent::StaticClass().Module));
}

} // namespace

AnsiString PackageNameOf(const AnsiString& FileName)
{
    const size_t Slash = FileName.find_last_of("\\/:");
    AnsiString Name = Slash == AnsiString::npos ? FileName : FileName.substr(Slash + 1);
    const size_t Dot = Name.find_last_of('.');
    if (Dot != AnsiString::npos && Dot > 0)
        Name.erase(Dot);
    return Name;
}

TPackageList::TPackageList()
{
    FClassLibrary = AnsiUpperCase(PackageNameOf(ModuleFileName(ClassLibraryModule())));
}

TPackageList::~TPackageList()
{
    Unload();
}

bool TPackageList::IsLoaded(const AnsiString& Name) const
{
    if (SameText(Name, FClassLibrary))
        return true;
    return std::any_of(FInstalled.begin(), FInstalled.end(),
                       [&](const TPackage& P) { return SameText(P.Name, Name); });
}

bool TPackageList::Refuse(const AnsiString& FileName, const AnsiString& Reason, AnsiString& Error)
{
    Error = "Cannot load package " + FileName + ": " + Reason + ".";
    return false;
}

bool TPackageList::CheckFile(const AnsiString& Path, TPackage& Package, AnsiString& Error)
{
    char Full[MAX_PATH];
    char* FilePart = nullptr;
    const DWORD N = GetFullPathNameA(Path.c_str(), MAX_PATH, Full, &FilePart);
    if (Path.empty() || N == 0 || N >= MAX_PATH)
        return Refuse("'" + Path + "'", "the name is not a valid file name", Error);
    Package.FileName.assign(Full, N);
    Package.Name = PackageNameOf(Package.FileName);
    const AnsiString& File = Package.FileName;

    const DWORD Attributes = GetFileAttributesA(File.c_str());
    if (Attributes == INVALID_FILE_ATTRIBUTES)
        return Refuse(File, "the file does not exist", Error);
    if (Attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Refuse(File, "it is a folder, not a package file", Error);
    const AnsiString NotModule = CheckModuleHeaders(File);
    if (!NotModule.empty())
        return Refuse(File, NotModule, Error);
    if (SameText(Package.Name, FClassLibrary))
        return Refuse(File, "it has the name of the IDE's class library, " + FClassLibrary, Error);
    for (const TPackage& Other : FInstalled)
        if (SameText(Other.Name, Package.Name))
            return Refuse(File, "a package named " + Other.Name + " is already loaded from " +
                                    Other.FileName, Error);
    return true;
}

bool TPackageList::ReadDescription(TPackage& Package, AnsiString& Error)
{
    const AnsiString& File = Package.FileName;
    // What the package is, read from the file mapped as data: none of its code runs,
    // not even its DLL entry point, until it has passed every check.
    AnsiString InfoBytes;
    {
        HMODULE Data = LoadLibraryExA(File.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!Data)
            return Refuse(File, "its resources cannot be read: " + SystemErrorText(GetLastError()), Error);
        const bool HasInfo = ReadResource(Data, "PACKAGEINFO", InfoBytes);
        AnsiString DescriptionBytes;
        if (ReadResource(Data, "DESCRIPTION", DescriptionBytes))
            Package.Description = DecodeDescription(DescriptionBytes.data(), DescriptionBytes.size());
        FreeLibrary(Data);
        if (!HasInfo)
            return Refuse(File, "it has no PACKAGEINFO resource, so it is not a package", Error);
    }
    try {
        Package.Info = ReadPackageInfo(InfoBytes.data(), InfoBytes.size());
    } catch (const EReadError& E) {
        return Refuse(File, "its PACKAGEINFO is damaged: " + E.Message(), Error);
    }
    return true;
}

bool TPackageList::CheckRequirements(const TPackage& Package, std::vector<AnsiString>& Entries,
                                     AnsiString& Error)
{
    const AnsiString& File = Package.FileName;
    // The same package under another file name: its units would register twice.
    for (const TPackageUnit& U : Package.Info.Contains) {
        if (!OwnUnit(U))
            continue;
        for (const TPackage& Other : FInstalled)
            for (const TPackageUnit& Held : Other.Info.Contains)
                if (SameText(U.Name, Held.Name))
                    return Refuse(File, "its unit " + U.Name + " is already loaded with the package " + Other.Name +
                                            " from " + Other.FileName, Error);
    }

    AnsiString Missing;
    int MissingCount = 0;
    for (const TPackageRequire& R : Package.Info.Requires)
        if (!IsLoaded(R.Name)) {
            Missing += (MissingCount++ ? ", " : "") + R.Name;
        }
    if (MissingCount == 1)
        return Refuse(File, "it requires the package " + Missing + ", which is not loaded", Error);
    if (MissingCount > 1)
        return Refuse(File, "it requires the packages " + Missing + ", which are not loaded", Error);

    for (const TPackageUnit& U : Package.Info.Contains) {
        try {
            Entries.push_back(RegisterEntryName(U.Name));
        } catch (const EConvertError& E) {
            return Refuse(File, "its PACKAGEINFO names a unit that cannot be registered: " + E.Message(), Error);
        }
    }
    return true;
}

bool TPackageList::LoadAndRegister(TPackage& Package, const std::vector<AnsiString>& Entries,
                                   AnsiString& Error)
{
    const AnsiString& File = Package.FileName;
    // The package's own dependencies are looked up in its folder first, as they
    // would be for a program in that folder; the IDE's folder and the DLL search
    // path of the IDE play no part in finding the package itself.
    HMODULE Module = LoadLibraryExA(File.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!Module)
        return Refuse(File, "Windows cannot load it: " + SystemErrorText(GetLastError()), Error);
    if (Module == ClassLibraryModule() || std::find(FModules.begin(), FModules.end(), Module) != FModules.end()) {
        FreeLibrary(Module);
        return Refuse(File, "the same module is already loaded", Error);
    }
    FModules.push_back(Module);
    Package.Handle = Module;

    for (size_t I = 0; I < Entries.size(); ++I) {
        auto Register = reinterpret_cast<void (*)()>(
            reinterpret_cast<void*>(GetProcAddress(Module, Entries[I].c_str())));
        if (!Register)
            continue;
        const AnsiString Unit = Package.Info.Contains[I].Name;
        AnsiString Failure;
        bool Failed = true;
        try {
            Register();
            Failed = false;
        } catch (const Exception& E) {
            Failure = E.Message();
        } catch (const std::exception& E) {
            Failure = E.what();
        } catch (...) {
            Failure = "an exception of unknown type";
        }
        // The module stays in FModules either way: see the header.
        if (Failed)
            return Refuse(File, "the Register of unit " + Unit + " raised an exception: " +
                                    (Failure.empty() ? AnsiString("(no message)") : Failure), Error);
    }
    return true;
}

bool TPackageList::Load(const AnsiString& Path, AnsiString& Error)
{
    TQuietErrors Quiet;
    TPackage Package;
    std::vector<AnsiString> Entries;
    if (!CheckFile(Path, Package, Error) || !ReadDescription(Package, Error) ||
        !CheckRequirements(Package, Entries, Error) || !LoadAndRegister(Package, Entries, Error))
        return false;
    FInstalled.push_back(std::move(Package));
    return true;
}

void TPackageList::Unload()
{
    FInstalled.clear();
    while (!FModules.empty()) {
        FreeLibrary(FModules.back());
        FModules.pop_back();
    }
}
