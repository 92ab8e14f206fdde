/*
 * Keeps the process-wide lists of registered options and reserved names, and the unattended flag.
 * Registration checks a new option against both lists and adds it only when every check has
 * passed, so a refusal changes nothing.
 */
#include "CommandLineIntf.h"

#include <algorithm>

namespace {

// A function's static is built on first use, so registering works even during static
// initialization.
std::vector<TCommandLineOption>& Options()
{
    static std::vector<TCommandLineOption> List;
    return List;
}

std::vector<AnsiString>& Reserved()
{
    static std::vector<AnsiString> Names;
    return Names;
}

bool IsOptionName(const AnsiString& Name)
{
    // "--a" is the shortest name accepted; "--" is too short and "---a" fails on its third
    // character.
    if (Name.size() < 3 || Name.compare(0, 2, "--") != 0 || Name[2] == '-')
        return false;
    return std::all_of(Name.begin() + 2, Name.end(), [](char C) {
        return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '-';
    });
}

// Answers false so that a caller can report and return in one statement; Error may be null.
bool Refuse(AnsiString* Error, const AnsiString& Text)
{
    if (Error)
        *Error = Text;
    return false;
}

} // namespace

bool RegisterCommandLineOption(const TCommandLineOption& Option, AnsiString* Error)
{
    if (!IsOptionName(Option.Name))
        return Refuse(Error, "'" + Option.Name + "' is not an option name");
    // Only the form of Requires is checked, not whether that option exists, so an option may be
    // registered before the one it needs.
    if (!Option.Requires.empty() && (!IsOptionName(Option.Requires) || Option.Requires == Option.Name))
        return Refuse(Error, "option " + Option.Name + " cannot require '" + Option.Requires + "'");
    for (const AnsiString& Name : Reserved())
        if (Name == Option.Name)
            return Refuse(Error, "option " + Option.Name + " is the IDE's own");
    for (const TCommandLineOption& Known : Options())
        if (Known.Name == Option.Name)
            return Refuse(Error, "option " + Option.Name + " is registered already");
    Options().push_back(Option);
    return true;
}

const std::vector<TCommandLineOption>& CommandLineOptions()
{
    return Options();
}

namespace {
bool GUnattendedRun = false;
}

void ReleaseCommandLineOptions()
{
    // The unattended flag is left alone, because it must hold until the process ends.
    Options().clear();
    Reserved().clear();
}

bool UnattendedRun()
{
    return GUnattendedRun;
}

void SetUnattendedRun(bool Value)
{
    GUnattendedRun = Value;
}

void ReserveCommandLineOption(const AnsiString& Name)
{
    Reserved().push_back(Name);
}
