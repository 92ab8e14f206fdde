/*
 * Installs a process-wide filter for unhandled exceptions that prints the code and address to
 * standard error and ends the process with exit code 3.
 */
#include "tests/support/CrashGuard.h"

#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* Info)
{
    const EXCEPTION_RECORD* R = Info->ExceptionRecord;
    std::fprintf(stderr, "test process crashed: exception 0x%08lx at %p\n",
                 static_cast<unsigned long>(R->ExceptionCode), R->ExceptionAddress);
    // TerminateProcess does not flush the C runtime's buffers, so the line is flushed first.
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

bool InstallCrashGuard()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(ReportCrash);
    return true;
}
