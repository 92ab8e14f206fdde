#include "FlakyFixture.h"

#include "Forms.h"
#include "StdCtrls.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void FlakyFixture::Register()
{
    // Only a script's IDE counts (the suite hands it a registry key), never the
    // suite's own process, which loads the same packages.
    const char* Folder = std::getenv("QUORVEL_TEST_ATTEMPTS");
    if (!Folder || !*Folder || !std::getenv("QUORVEL_SUITE_REGISTRY") || !Application)
        return;
    // One count per script, by its file's name: scripts side by side count apart.
    const char* Script = "script";
    for (int I = 1; I + 1 < __argc; ++I)
        if (std::strcmp(__argv[I], "--replay") == 0)
            Script = __argv[I + 1];
    const char* Name = Script;
    for (const char* P = Script; *P; ++P)
        if (*P == '\\' || *P == '/')
            Name = P + 1;
    long Count = 0;
    if (std::FILE* F = std::fopen((AnsiString(Folder) + "\\" + Name + ".count").c_str(), "ab")) {
        std::fputc('x', F);
        // Where an append stream stands before its first flush is the C runtime's
        // own: the file's end says.
        std::fflush(F);
        std::fseek(F, 0, SEEK_END);
        Count = std::ftell(F);
        std::fclose(F);
    }
    auto* Form = new TForm(Application);
    Form->SetName("FlakyForm");
    auto* Edit = new TEdit(Form);
    Edit->SetName("AttemptEdit");
    Edit->SetText(IntToStr(static_cast<int64_t>(Count)));
}
