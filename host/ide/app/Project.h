// The IDE's current project: its name, its units and the options Project|Options...
// edits. One value, owned by the IDE; the options dialog reads it when it opens and
// writes it back on OK.
#pragma once

#include "System.h"

#include <vector>

// One unit: NAME.cpp and NAME.h, and the form it designs, if any. The source of the
// unit the code editor shows lives in the editor's memo (TIde::UnitSource).
struct TProjectUnit {
    AnsiString Name;     // "Unit1"
    AnsiString Source;   // NAME.cpp's text
    AnsiString Header;   // NAME.h's text
    AnsiString FormName; // "Form1", or empty for a unit without a form
    bool Compiled = false; // compiled without errors since its text last changed

    AnsiString SourceName() const { return Name + ".cpp"; }
    AnsiString HeaderName() const { return Name + ".h"; }
};

// The text of a new unit's files, as File|New Unit makes them (without a form).
AnsiString NewUnitSource(const AnsiString& Name);
AnsiString NewUnitHeader(const AnsiString& Name, const AnsiString& FormClass = AnsiString());

// "UnitN" with the smallest N from 1 up that no unit of Units has.
AnsiString NextUnitName(const std::vector<TProjectUnit>& Units);

struct TProject {
    AnsiString Name = "Project1";
    AnsiString FileName; // the source file the editor shows; empty until opened or saved
    std::vector<TProjectUnit> Units; // Unit1 (Form1's) from the start

    AnsiString TargetName() const { return Name + ".exe"; }
    // The index of the unit named Name (or whose NAME.cpp or NAME.h it is), or -1.
    int IndexOfUnit(const AnsiString& NameOrFile) const;

    // Application page
    AnsiString Title = "Project1";
    AnsiString HelpFile;
    bool AutoCreateForms = true;
    // Compiler page
    bool DebugInfo = true;
    bool Optimize = false;
    bool ShowWarnings = true;
    AnsiString Defines = "_DEBUG";
    // Linker page. The project is built with runtime packages, and the dialog does
    // not let that change (its check box puts its old state back).
    bool MapFile = false;
    bool RuntimePackages = true;
    AnsiString RuntimePackageList = "vcl35;quorvel";
    // Directories page
    AnsiString IncludePath = "$(BCB)\\include;$(BCB)\\include\\vcl";
    AnsiString LibraryPath = "$(BCB)\\lib;$(BCB)\\lib\\obj";
};
