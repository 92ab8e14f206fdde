// ScriptIsolation: what each script's IDE has of its own. It runs in a working
// folder and with a temporary folder (TEMP, TMP) of its own, under
// TEMP\qvsPID-TICK\N, and with an empty volatile key of its own in place of
// HKEY_CURRENT_USER (UseSuiteRegistryKey), so that no script sees what another
// left, in any order. All of it goes when the script ends; a run that was killed
// leaves its folder, which the next run removes.
#pragma once

#include "System.h"

#include <windows.h>

#include <string>
#include <vector>

// The environment variable that hands a script's IDE its registry key.
constexpr const wchar_t* kSuiteRegistryVariable = L"QUORVEL_SUITE_REGISTRY";
// And the one that hands it the text the suite read of its script, so that the
// script is read once and the IDE runs exactly what the suite judged and hashed.
constexpr const wchar_t* kSuiteScriptVariable = L"QUORVEL_SUITE_SCRIPT";

struct TPrivate {
    std::wstring Base, Work, Temp, RegistryKey;
    // The file where the script's IDE lists the failure artefacts it kept
    // (FailureArtefacts.h), read before the folders go.
    std::wstring KeptIndex;
    // The script's text as the suite read it (kSuiteScriptVariable).
    std::wstring ScriptText;
    // The file where it writes each command line's own time (LineTimes.h).
    std::wstring LineTimes;
    // Other scripts run on the display beside this one (FailureArtefacts.h).
    bool SharedDisplay = false;
};

// This run's folder (TEMP\qvsPID-TICK), made after removing those of runs whose
// process is gone; empty when it cannot be made.
std::wstring SweepAndMakeRunFolder();

// Makes the folders and key of script Index (from 0) in RunFolder; false with
// the reason.
bool MakePrivate(const std::wstring& RunFolder, size_t Index, TPrivate& Own, DWORD& Error);

// The text of its script that a suite handed this IDE, read in place of the
// file; false when no suite did, or it cannot be read.
bool SuiteScriptText(AnsiString& Text);

// Removes what the script had of its own.
void ReleasePrivate(TPrivate& Own);

// This process's environment with TEMP, TMP, the registry key, the index and
// the lines' times file of Own.
std::vector<wchar_t> EnvironmentFor(const TPrivate& Own);

// In a script's IDE started by a suite: HKEY_CURRENT_USER becomes the key the
// suite made for this script (empty, volatile), so what one script writes there
// no other script sees, side by side or one after another. Elsewhere nothing.
void UseSuiteRegistryKey();
