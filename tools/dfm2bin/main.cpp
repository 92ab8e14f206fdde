// dfm2bin: turns a form's text layout (.dfm) into the binary form stream (signature
// "TPF0") that a module links in as an RCDATA resource.
//
//   dfm2bin INPUT.dfm OUTPUT.bin
//
// A layout that does not read is reported as "INPUT.dfm:line:column: what was
// expected" on stderr, with exit status 1; then no output file is left, not even
// an older one, so a build can never link a layout that no longer matches its text.
//
// Built for the build machine, not the target: it runs while the modules are built.

#include "FormStream.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

bool ReadFile(const std::string& Name, AnsiString& Text)
{
    std::ifstream In(Name, std::ios::binary);
    if (!In)
        return false;
    Text.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    return !In.bad();
}

// Written beside the output and renamed over it, so an interrupted run leaves
// either the old file or the new one, never half of one.
bool WriteFile(const std::string& Name, const AnsiString& Data)
{
    const std::string Temp = Name + ".tmp";
    {
        std::ofstream Out(Temp, std::ios::binary | std::ios::trunc);
        Out.write(Data.data(), static_cast<std::streamsize>(Data.size()));
        Out.close();
        if (!Out) {
            std::remove(Temp.c_str());
            return false;
        }
    }
    std::remove(Name.c_str()); // rename does not replace an existing file on Windows
    if (std::rename(Temp.c_str(), Name.c_str()) != 0) {
        std::remove(Temp.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: dfm2bin INPUT.dfm OUTPUT.bin\n";
        return 1;
    }
    const std::string Input = argv[1];
    const std::string Output = argv[2];

    AnsiString Text;
    if (!ReadFile(Input, Text)) {
        std::cerr << Input << ": cannot read the file\n";
        std::remove(Output.c_str());
        return 1;
    }
    AnsiString Binary;
    try {
        Binary = WriteBinaryStream(ReadTextLayout(Text, Input));
    } catch (const Exception& E) {
        std::cerr << E.Message() << "\n";
        std::remove(Output.c_str());
        return 1;
    }
    if (!WriteFile(Output, Binary)) {
        std::cerr << Output << ": cannot write the file\n";
        std::remove(Output.c_str());
        return 1;
    }
    return 0;
}
