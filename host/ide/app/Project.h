// The IDE's current project: its name and the options Project|Options... edits.
// One value, owned by the IDE; the options dialog reads it when it opens and writes
// it back on OK.
#pragma once

#include "System.h"

struct TProject {
    AnsiString Name = "Project1";
    AnsiString FileName; // the source file the editor shows; empty until opened or saved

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
