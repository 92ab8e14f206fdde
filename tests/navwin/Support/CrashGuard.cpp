// A crash (e.g. a message dispatched into unloaded code) ends the test process at
// once with a line saying where, instead of waiting for a debugger that never comes.
#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* Info)
{
    const EXCEPTION_RECORD* R = Info->ExceptionRecord;
    fprintf(stderr, "test process crashed: exception 0x%08lx at %p\n",
            static_cast<unsigned long>(R->ExceptionCode), R->ExceptionAddress);
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

struct TCrashGuard {
    TCrashGuard()
    {
        SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
        SetUnhandledExceptionFilter(ReportCrash);
    }
} CrashGuard;

} // namespace
