// A crash (a message dispatched into unloaded code, a freed control touched, a
// stack run out) ends the test process at once with a line saying where, instead of
// waiting for a debugger that never comes. A test executable that wants it installs
// it once, from a static initializer:
//
//     const bool kCrashGuard = InstallCrashGuard();
#pragma once

bool InstallCrashGuard();
