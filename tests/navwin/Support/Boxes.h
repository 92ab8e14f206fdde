// Message boxes answered the way a person would: find the box of this thread, read
// its caption and text, press its button.
#pragma once

#include "Pump.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

struct TBoxSeen {
    std::string Caption;
    std::string Text;
};

// A dialog-class (#32770) top-level window of this thread, or null.
HWND FindThreadBox();
TBoxSeen ReadBox(HWND Box);
// Presses the box's button Id (IDOK, IDCANCEL...) with a real BM_CLICK.
bool PressBoxButton(HWND Box, int Id);

// While it lives, every box of this thread is read and its OK pressed as soon as it
// shows, from inside the box's own modal loop.
class TBoxAnswerer {
public:
    TBoxAnswerer();
    const std::vector<TBoxSeen>& Seen() const { return FSeen; }

private:
    std::vector<TBoxSeen> FSeen;
    std::unique_ptr<TTicker> FTicker;
};
