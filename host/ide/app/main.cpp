// demoide.exe: the demo IDE. Everything it does is in TIde (Ide.h), so that tests
// can run the same IDE in their own process.
#include "Ide.h"

int main(int argc, char** argv)
{
    std::vector<AnsiString> Args;
    for (int I = 1; I < argc; ++I)
        Args.push_back(argv[I]);
    return IdeMain(Args);
}
