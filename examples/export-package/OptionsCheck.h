// OptionsCheck: the unit of optionscheck.bpl, a small package that runs an exported
// script (options-check.cpp) as a test of the IDE. Its Register adds the command-line
// option --options-check through the IDE's one registration point (CommandLineIntf.h).
#pragma once

namespace OptionsCheck {
void Register();
}

// The exported script: it returns at once, and its steps run from the message loop
// that comes next (the dialog's included) as deferred calls.
void RunOptionsCheck();
