/*
 * Orders a suite's scripts for a shared queue and takes them one at a time by creating claim
 * files. QueueOrder only reads the folder's durations report; ClaimScript keeps no state in the
 * process, so the claim file alone records that a script is taken. Nothing here deletes claims, so
 * a script stays taken while its file exists.
 */
#include "SuiteQueue.h"

#include "JUnitReport.h"
#include "WidePaths.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <map>

const wchar_t kQueueDurationsFile[] = L"durations.xml";

namespace {

// A claim's name: 64-bit FNV-1a of the case's folder and name, so that the same
// script has the same claim in every suite of the queue.
std::wstring ClaimName(const TScript& S)
{
    uint64_t H = 14695981039346656037ull;
    // The line break keeps folder and name apart: "a" with "bc" and "ab" with "c" would otherwise
    // give the same key.
    const AnsiString Key = S.ClassName + "\n" + S.TestName;
    for (char C : Key) {
        H ^= static_cast<unsigned char>(C == '\\' ? '/' : C);
        H *= 1099511628211ull;
    }
    wchar_t Name[32];
    swprintf(Name, 32, L"%016llx.claim", static_cast<unsigned long long>(H));
    return Name;
}

std::wstring InFolder(const std::wstring& Folder, const std::wstring& Name)
{
    return Folder + (Folder.empty() || IsSeparator(Folder.back()) ? L"" : L"\\") + Name;
}

} // namespace

std::vector<size_t> QueueOrder(const std::vector<TScript>& Scripts, const std::wstring& Folder)
{
    std::vector<size_t> Order;
    for (size_t I = 0; I < Scripts.size(); ++I)
        Order.push_back(I);
    AnsiString Xml, Reason;
    TSuiteReport Earlier;
    if (!ReadFileWide(InFolder(Folder, kQueueDurationsFile), Xml, Reason) ||
        !ReadShardReport(Xml, [](const AnsiString& S) { return S; }, Earlier, Reason))
        return Order;
    std::map<AnsiString, double> Times;
    double Sum = 0;
    for (const TSuiteCase& C : Earlier.Cases) {
        Times[C.ClassName + "\n" + C.TestName] = C.Seconds;
        Sum += C.Seconds;
    }
    // Times is empty exactly when the report has no cases, so this test also prevents a division
    // by zero. With known times 9 and 3 an unknown script counts as 6 and is taken between them.
    const double Mean = Times.empty() ? 0 : Sum / static_cast<double>(Earlier.Cases.size());
    std::vector<double> Of;
    for (const TScript& S : Scripts) {
        const auto It = Times.find(S.ClassName + "\n" + S.TestName);
        Of.push_back(It == Times.end() ? Mean : It->second);
    }
    std::stable_sort(Order.begin(), Order.end(), [&](size_t A, size_t B) { return Of[A] > Of[B]; });
    return Order;
}

bool ClaimScript(const std::wstring& Folder, const TScript& S, AnsiString& Error)
{
    // CREATE_NEW fails if the file exists, so test and creation are one step. The handle is closed
    // at once because the file's existence is the claim.
    const HANDLE H = CreateFileW(LongForm(InFolder(Folder, ClaimName(S))).c_str(), GENERIC_WRITE, 0, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (H != INVALID_HANDLE_VALUE) {
        CloseHandle(H);
        return true;
    }
    const DWORD Code = GetLastError();
    // Losing to another process is the normal case and leaves Error untouched, which is how a
    // caller tells it from a real failure.
    if (Code != ERROR_FILE_EXISTS && Code != ERROR_ALREADY_EXISTS)
        Error = "replay: cannot take " + S.Shown + " from the queue " + Shown(Folder) + ": " + Why(Code);
    return false;
}
