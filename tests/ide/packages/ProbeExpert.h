// The expert of the test packages: its identity is given at construction and it
// records what the IDE does with it in the probe. Compiled into each package, so
// its code lives (and dies) with the package, as a real expert's does.
#pragma once

#include "ExptIntf.h"

class TProbeExpert : public TIExpert {
public:
    TProbeExpert(const AnsiString& Name, const AnsiString& Page, TExpertStyle Style, HICON Glyph);
    ~TProbeExpert() override;

    AnsiString GetName() override { return FName; }
    AnsiString GetAuthor() override { return "Quorvel tests"; }
    AnsiString GetComment() override { return "An expert of a test package"; }
    AnsiString GetPage() override { return FPage; }
    HICON GetGlyph() override { return FGlyph; }
    TExpertStyle GetStyle() override { return FStyle; }
    TExpertState GetState() override { return TExpertState(); }
    AnsiString GetIDString() override { return "QUORVEL.TEST." + FName; }
    AnsiString GetMenuText() override { return ""; }
    void Execute() override;

private:
    AnsiString FName;
    AnsiString FPage;
    TExpertStyle FStyle;
    HICON FGlyph;
};

// Records "load NAME" when the package's code first runs and "unload NAME" when
// the module is freed. Define one per package.
struct TPackageLifetime {
    explicit TPackageLifetime(const char* Name);
    ~TPackageLifetime();
    const char* FName;
};

// The module the calling code is linked into.
HINSTANCE ThisPackage();
