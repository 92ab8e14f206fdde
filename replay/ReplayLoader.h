// How the IDE reaches qvreplay.bpl without a link-time tie to it: header only,
// loading the DLL by full path from the executable's own folder on first use and
// calling its entry points (Quorvel_replay_run.h) through GetProcAddress.
//
// In the IDE's main, once the packages are loaded and every --expert has run:
//     if (!Options.ExportCppFile.empty())
//         return QvExportCppFile(Options.ExportCppFile.c_str());
//     if (!Options.ReplayFile.empty())   // after QvSetScreenshotFolder for --screenshots
//         ExitCode = QvReplayFile(Options.ReplayFile.c_str(), TimeoutOrNull);
//     else
//         Application->Run();
// and from Tools|Replay Script...'s OnClick:  QvShowReplayWindow();
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace qvreplay_loader {

inline HMODULE Module()
{
    static HMODULE Loaded = [] {
        char Exe[MAX_PATH];
        DWORD N = GetModuleFileNameA(nullptr, Exe, sizeof Exe);
        if (N == 0 || N >= sizeof Exe)
            return HMODULE(nullptr);
        std::string Path(Exe, N);
        Path.erase(Path.find_last_of("\\/") + 1);
        Path += "qvreplay.bpl";
        // Its imports (quorvel.bpl, vcl35.bpl) are the modules already loaded.
        HMODULE M = LoadLibraryExA(Path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!M)
            std::fprintf(stderr, "cannot load %s (error %lu)\n", Path.c_str(), GetLastError());
        return M;
    }();
    return Loaded;
}

template <class F>
F Entry(const char* Name)
{
    HMODULE M = Module();
    return M ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(M, Name))) : nullptr;
}

} // namespace qvreplay_loader

// --replay FILE [--timeout SECONDS]: runs Application->Run itself and answers the
// replay's exit code; 2 when qvreplay.bpl cannot be loaded.
inline int QvReplayFile(const char* FileName, const char* Timeout)
{
    auto Fn = qvreplay_loader::Entry<int (*)(const char*, const char*)>("QuorvelReplayFile");
    return Fn ? Fn(FileName, Timeout) : 2;
}

// --screenshots DIR, before QvReplayFile (nothing when qvreplay.bpl cannot be loaded:
// QvReplayFile then fails as well).
inline void QvSetScreenshotFolder(const char* Folder)
{
    if (auto Fn = qvreplay_loader::Entry<void (*)(const char*)>("QuorvelSetScreenshotFolder"))
        Fn(Folder);
}

// --export-cpp FILE: 0, or 2 for a bad script or a missing qvreplay.bpl.
inline int QvExportCppFile(const char* FileName)
{
    auto Fn = qvreplay_loader::Entry<int (*)(const char*)>("QuorvelExportCppFile");
    return Fn ? Fn(FileName) : 2;
}

// Tools|Replay Script...: false when qvreplay.bpl cannot be loaded.
inline bool QvShowReplayWindow()
{
    auto Fn = qvreplay_loader::Entry<void (*)()>("QuorvelShowReplayWindow");
    if (Fn)
        Fn();
    return Fn != nullptr;
}
