/*
 * Appends to the shared probe when a package loads or unloads and when its expert executes or is
 * destroyed, so tests can check the order.
 */
#include "ProbeExpert.h"

#include "IdeProbe.h"
#include "ToolIntf.h"

// The linker places this symbol at the module's base address, which equals its HINSTANCE, so each
// package linking this code gets its own.
extern "C" char __ImageBase;

HINSTANCE ThisPackage()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

TProbeExpert::TProbeExpert(const AnsiString& Name, const AnsiString& Page, TExpertStyle Style,
                           HICON Glyph)
    : FName(Name), FPage(Page), FStyle(Style), FGlyph(Glyph)
{
}

TProbeExpert::~TProbeExpert()
{
    IdeProbe().Events.push_back("release " + FName);
}

void TProbeExpert::Execute()
{
    IdeProbe().Events.push_back("execute " + FName);
    // Without tool services or a parent window the flag becomes false.
    HWND Parent = ToolServices ? ToolServices->GetParentHandle() : nullptr;
    IdeProbe().ParentEnabledAtExecute = Parent && IsWindowEnabled(Parent);
}

TPackageLifetime::TPackageLifetime(const char* Name) : FName(Name)
{
    IdeProbe().Events.push_back(std::string("load ") + FName);
}

TPackageLifetime::~TPackageLifetime()
{
    IdeProbe().Events.push_back(std::string("unload ") + FName);
}
