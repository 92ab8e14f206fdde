// What a replay's artefacts share with the suite that runs it, with no capture in
// it: the environment variables by which a suite tells its script's IDE where to
// list what it kept and that other IDEs share its display, and making the
// folders the files go in. A suite includes this, never FailureArtefacts.h.
#pragma once

#include "System.h"

constexpr const wchar_t* kArtefactIndexVariable = L"QUORVEL_ARTEFACT_INDEX";
constexpr const wchar_t* kSharedDisplayVariable = L"QUORVEL_SHARED_DISPLAY";

// Makes Folder and the folders above it that are missing; false when it is not a
// folder afterwards.
bool MakeFolders(const AnsiString& Folder);
