// A module built from an exported script, as a person would build one: the body
// that --export-cpp prints for examples/export.txt (the tour test checks that
// examples/export.cpp is exactly that) as the body of a function this DLL exports.
#include "ExportedScriptRuntime.h"
#include "Quorvel_nav.h"

extern "C" __declspec(dllexport) void RunExportedScript()
#include "examples/export.cpp"

// The audit's script and its cycles (tests/replay/ide/cycles.txt), exported: every
// OK a plain click inside the dialog it closes.
extern "C" __declspec(dllexport) void RunExportedCycles()
#include "tests/replay/ide/cycles.cpp"
