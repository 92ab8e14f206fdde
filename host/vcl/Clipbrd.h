// The Windows clipboard. One TClipboard for the process (Clipboard()), created on
// first use and freed when vcl35 unloads.
#pragma once

#include <windows.h>

#include "Classes.h"

class TClipboard : public TPersistent {
    DECLARE_CLASS(TClipboard)
public:
    TClipboard();
    ~TClipboard() override;

    // CF_TEXT. Reading an empty or non-text clipboard gives the empty text. Raises
    // EClipboardError when the clipboard cannot be opened.
    AnsiString GetAsText();
    void SetAsText(const AnsiString& Value);
    bool HasFormat(UINT Format);
    void Clear();

private:
    void Open();
    void Close();
    HWND FWindow = nullptr; // owns what we put on the clipboard
    int FOpenCount = 0;
};

class EClipboardError : public Exception {
public:
    using Exception::Exception;
};

TClipboard* Clipboard();
