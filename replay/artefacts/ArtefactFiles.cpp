/*
 * Creates a folder path level by level from the top, ignoring the result of each step and judging
 * by what exists at the end.
 */
#include "ArtefactFiles.h"

#include <windows.h>

bool MakeFolders(const AnsiString& Folder)
{
    for (size_t I = 1; I <= Folder.size(); ++I) {
        if (I < Folder.size() && Folder[I] != '\\' && Folder[I] != '/')
            continue;
        const AnsiString Part = Folder.substr(0, I);
        // For C:\a\b the levels made are C:\a and C:\a\b; the bare drive is passed over.
        if (Part.size() == 2 && Part[1] == ':')
            continue;
        CreateDirectoryA(Part.c_str(), nullptr);
    }
    const DWORD A = GetFileAttributesA(Folder.c_str());
    return A != INVALID_FILE_ATTRIBUTES && (A & FILE_ATTRIBUTE_DIRECTORY);
}
