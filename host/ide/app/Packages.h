// The packages the IDE has loaded. A package is a DLL whose resources say what it
// needs and what it holds (host/rtl/PackageInfo.h); the IDE reads them from the file
// mapped as data, refuses a package whose required packages are not loaded or whose
// own units another loaded package holds already (the same package under another
// file name), refuses a file cut short, and only then loads its code and calls the
// Register of each unit it contains.
//
// TPackageList owns the modules it loaded and frees them, the last one first, in
// Unload (or its destructor). Code of a package stays in use while any expert, form
// or class it made is alive, so the IDE releases its experts and destroys its forms
// before it unloads the packages.
//
// A package whose Register raises stays loaded until Unload: the units before it may
// have registered experts, classes or windows whose code lives in the module, and
// there is no telling which. Such a package is not installed, though: it is not
// listed among the installed packages and does not satisfy another package's
// requirement; the experts it registered before the failure stay with the IDE.
#pragma once

#include "PackageInfo.h"

#include <windows.h>

#include <vector>

struct TPackage {
    AnsiString FileName;    // the full path it was loaded from
    AnsiString Name;        // the file name without folder and extension: "quorvel"
    AnsiString Description; // the DESCRIPTION resource; empty when it has none
    TPackageInfo Info;
    HMODULE Handle = nullptr;
};

class TPackageList {
public:
    TPackageList();
    ~TPackageList();
    TPackageList(const TPackageList&) = delete;
    TPackageList& operator=(const TPackageList&) = delete;

    // Loads the package at Path (made a full path first). On failure answers false
    // and sets Error to one line naming the file and the reason; nothing of a refused
    // package stays loaded, except a package whose Register raised (see above).
    bool Load(const AnsiString& Path, AnsiString& Error);

    // The installed packages, in the order they were loaded.
    const std::vector<TPackage>& Installed() const { return FInstalled; }
    // Whether a package of that name is present: the class library's own module
    // (VCL35) or an installed package. Package names compare case-insensitively.
    bool IsLoaded(const AnsiString& Name) const;
    // The class library's own package name, from its module file: "VCL35".
    const AnsiString& ClassLibraryName() const { return FClassLibrary; }

    // Frees every module this list loaded, the last one first.
    void Unload();

private:
    // The steps of Load, in order; each answers false with Error set, as Load does.
    // The full path and name of the file, which must be a 32-bit DLL and not named
    // like the class library or a package already loaded.
    bool CheckFile(const AnsiString& Path, TPackage& Package, AnsiString& Error);
    // Its DESCRIPTION and PACKAGEINFO, read without running any of its code.
    bool ReadDescription(TPackage& Package, AnsiString& Error);
    // The packages it requires are loaded; Entries gets the Register entry name of
    // each unit it contains.
    bool CheckRequirements(const TPackage& Package, std::vector<AnsiString>& Entries, AnsiString& Error);
    // Loads its code and calls each Register it exports.
    bool LoadAndRegister(TPackage& Package, const std::vector<AnsiString>& Entries, AnsiString& Error);
    bool Refuse(const AnsiString& FileName, const AnsiString& Reason, AnsiString& Error);

    AnsiString FClassLibrary;
    std::vector<TPackage> FInstalled;
    // Every module loaded by Load, installed or kept after a failed Register, in order.
    std::vector<HMODULE> FModules;
};

// The name of a package file: "C:\ide\quorvel.bpl" gives "quorvel".
AnsiString PackageNameOf(const AnsiString& FileName);
