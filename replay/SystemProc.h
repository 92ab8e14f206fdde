// A function of a Windows system DLL, looked up when it is first needed, so that
// the package does not load that DLL (and the DLLs it pulls in) with the IDE: the
// file dialog's comdlg32, the command line splitter's shell32. The DLL comes from
// the system folder, never through the search path, and stays loaded.
#pragma once

#include "System.h"

#include <windows.h>

// F is the function's pointer type; null when the DLL or the function cannot be had.
template <class F>
F SystemProc(const char* Dll, const char* Name)
{
    char Folder[MAX_PATH];
    const UINT N = GetSystemDirectoryA(Folder, MAX_PATH);
    if (N == 0 || N >= MAX_PATH)
        return nullptr;
    HMODULE Module = LoadLibraryA((AnsiString(Folder, N) + "\\" + Dll).c_str());
    if (!Module)
        return nullptr;
    // Through void (*)(), the one function pointer type that any other converts from.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(Module, Name)));
}
