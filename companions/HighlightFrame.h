// THighlightFrame: a red frame shown round a rectangle of the screen for a moment.
// It is a window of its own (a top-most, layered, click-through tool popup whose
// region is only the frame's ring), so it is seen above every window of the IDE,
// a modal dialog included, and is never drawn into the IDE's windows. It is no
// component: it is not part of the tree the inspector shows.
//
// Owned by whoever made it (the inspector); its window exists only while it shows.
#pragma once

#include <windows.h>

class THighlightFrame {
public:
    THighlightFrame() = default;
    ~THighlightFrame();
    THighlightFrame(const THighlightFrame&) = delete;
    THighlightFrame& operator=(const THighlightFrame&) = delete;

    // Shows the frame round Rect (screen coordinates, the frame drawn just outside
    // it) for DurationMs, then takes it away; a second Flash moves it and starts the
    // time again. Answers false when the window could not be made.
    bool Flash(const RECT& Rect, UINT DurationMs = 1000);
    void Hide();
    // The frame's window while it shows, else null.
    HWND Handle() const { return FHandle; }

    // The frame's thickness in pixels, outside the rectangle it marks.
    static constexpr int Thickness = 3;
    static const char* const WindowClassName;

private:
    static LRESULT CALLBACK WindowProc(HWND Handle, UINT Message, WPARAM wParam, LPARAM lParam);
    HWND FHandle = nullptr;
};
