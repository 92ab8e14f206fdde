#include "CrashReport.h"

#include "ReplayRows.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* Info)
{
    const EXCEPTION_RECORD* R = Info ? Info->ExceptionRecord : nullptr;
    char Row[160];
    // No C runtime stream: the crash may have come while one was locked.
    const int Length = std::snprintf(Row, sizeof Row, "%s: exception 0x%08lX at 0x%08lX\n", kCrashedRow,
                                     R ? static_cast<unsigned long>(R->ExceptionCode) : 0ul,
                                     R ? static_cast<unsigned long>(reinterpret_cast<uintptr_t>(R->ExceptionAddress))
                                       : 0ul);
    HANDLE Err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD Written;
    if (Length > 0 && Err && Err != INVALID_HANDLE_VALUE)
        WriteFile(Err, Row, static_cast<DWORD>(Length < static_cast<int>(sizeof Row) ? Length : sizeof Row - 1),
                  &Written, nullptr);
    // Not ExitProcess: the modules' detach code of a crashed IDE could crash again.
    TerminateProcess(GetCurrentProcess(), rcCrashed);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

void ReportCrashesOfThisRun()
{
    HMODULE Self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&ReportCrash), &Self);
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(ReportCrash);
}
