// Records the user32 calls that this executable's own code makes on the deferred
// call window, by redirecting the executable's import slots (the PE import address
// table) to recorders that log each call and pass it on unchanged.
//
// Each call is logged as one line of text; window handles appear as W1, W2... in the
// order they were first seen, module handles as "module" for this executable.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TUserSpy {
public:
    TUserSpy();
    ~TUserSpy();
    TUserSpy(const TUserSpy&) = delete;
    TUserSpy& operator=(const TUserSpy&) = delete;

    // False when an import slot could not be found (the test cannot observe).
    bool Installed() const { return FInstalled; }
    const std::vector<std::string>& Log() const { return FLog; }
    // Adds a line of the test's own (e.g. "call runs"), to show ordering.
    void Note(const std::string& Line) { FLog.push_back(Line); }
    void Clear();
    // While set, RegisterClassExA of the deferred class fails (not enough memory)
    // without reaching user32.
    bool FailClassRegistration = false;

    // Used by the recorders.
    static TUserSpy* Current;
    std::string NameOf(HWND Window);
    // A destroyed window's handle may come back for a new window, which gets a new name.
    void Forget(HWND Window);
    void Add(std::string Line) { FLog.push_back(std::move(Line)); }

private:
    struct TSlot {
        void** Address;
        void* Original;
    };
    std::vector<TSlot> FSlots;
    std::vector<HWND> FWindows;
    std::vector<std::string> FLog;
    bool FInstalled = false;
};

// Whether Window is of the deferred call window's class (logged only then).
bool IsDeferredClassWindow(HWND Window);
