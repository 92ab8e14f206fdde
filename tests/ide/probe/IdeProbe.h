// What the test packages did, recorded in a DLL of its own (bin/ideprobe.dll) that
// the test links and every test package imports, so the record outlives a package
// that the IDE unloads.
#pragma once

#include <string>
#include <vector>

struct TIdeProbe {
    // In order: "load PKG" (a package's code ran for the first time), "register UNIT",
    // "execute EXPERT", "release EXPERT", "unload PKG".
    std::vector<std::string> Events;
    // Whether the IDE's main window took input when an expert's Execute ran: false
    // while a modal dialog is still up.
    bool ParentEnabledAtExecute = false;

    void Clear()
    {
        Events.clear();
        ParentEnabledAtExecute = false;
    }
};

TIdeProbe& IdeProbe();
