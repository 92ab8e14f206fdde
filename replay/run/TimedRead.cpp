#include "TimedRead.h"

#include <algorithm>

namespace {

// What the reading thread and its caller share; whichever lets go last frees it,
// since a caller that gave up does not wait for the thread.
struct TReadJob {
    LONG Holders = 2;
    HANDLE File = nullptr; // a duplicate of the caller's, the thread's to close
    size_t MaxBytes = 0;
    AnsiString Text;
    DWORD Error = 0;
};

void LetGo(TReadJob* Job)
{
    if (InterlockedDecrement(&Job->Holders) == 0)
        delete Job;
}

// Reads to the end, an error, or one byte past the bound.
void ReadAll(HANDLE File, size_t MaxBytes, AnsiString& Text, DWORD& Error)
{
    static const size_t kChunk = 65536;
    std::string Buffer(kChunk, '\0');
    for (;;) {
        const size_t Room = MaxBytes + 1 - Text.size();
        DWORD Read = 0;
        if (!ReadFile(File, &Buffer[0], static_cast<DWORD>(std::min(kChunk, Room)), &Read, nullptr)) {
            const DWORD E = GetLastError();
            // The writer's end closed: the end of what it wrote.
            Error = E == ERROR_BROKEN_PIPE ? 0 : E;
            return;
        }
        if (Read == 0)
            return;
        Text.append(Buffer.data(), Read);
        if (Text.size() > MaxBytes)
            return;
    }
}

DWORD WINAPI ReadThread(void* Parameter)
{
    auto* Job = static_cast<TReadJob*>(Parameter);
    ReadAll(Job->File, Job->MaxBytes, Job->Text, Job->Error);
    CloseHandle(Job->File);
    LetGo(Job);
    return 0;
}

AnsiString ReadError(DWORD Error)
{
    return "read error " + IntToStr(static_cast<int>(Error));
}

} // namespace

DWORD ReadMilliseconds(int Seconds)
{
    return static_cast<DWORD>(std::max(Seconds, 1)) * 1000u;
}

bool ReadWithin(HANDLE H, size_t MaxBytes, DWORD Milliseconds, AnsiString& Text, AnsiString& Reason)
{
    Text.clear();
    DWORD Error = 0;
    if (GetFileType(H) == FILE_TYPE_DISK) {
        ReadAll(H, MaxBytes, Text, Error);
        if (Error)
            Reason = ReadError(Error);
        return Error == 0;
    }
    auto* Job = new TReadJob;
    Job->MaxBytes = MaxBytes;
    if (!DuplicateHandle(GetCurrentProcess(), H, GetCurrentProcess(), &Job->File, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        Reason = ReadError(GetLastError());
        delete Job;
        return false;
    }
    HANDLE Thread = CreateThread(nullptr, 0, ReadThread, Job, 0, nullptr);
    if (!Thread) {
        Reason = ReadError(GetLastError());
        CloseHandle(Job->File);
        delete Job;
        return false;
    }
    const bool Ended = WaitForSingleObject(Thread, Milliseconds) == WAIT_OBJECT_0;
    if (!Ended) {
        // Where the system can, the stuck read ends now; where it cannot, the
        // thread ends with the process, and frees the job if it ends before.
        CancelSynchronousIo(Thread);
        Reason = "nothing more came from it for " + IntToStr(static_cast<int>(Milliseconds / 1000)) +
                 " seconds (--timeout) and it did not end: it is a pipe or a device whose writer neither writes "
                 "nor closes it";
    } else if (Job->Error) {
        Reason = ReadError(Job->Error);
    } else {
        Text = std::move(Job->Text);
    }
    const bool Ok = Ended && Job->Error == 0;
    CloseHandle(Thread);
    LetGo(Job);
    return Ok;
}
