// Answers message boxes the way a person would: it waits for a box of this thread
// to appear (a "#32770" window), reads its caption and text, and presses a button.
//
//   TMessageBoxAnswerer Answer(IDOK);
//   Application->MessageBox("Failed", "Failed", 0);
//   ASSERT_EQ(1u, Answer.Count());
//   EXPECT_EQ("Failed", Answer.Boxes()[0].Text);
//
// It polls with a thread timer, so it works inside any modal loop of the thread (a
// box's own, ShowModal's). Pair it with a TWatchdog: a box it cannot answer still
// must not hang the test.
#pragma once

#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

struct TAnsweredBox {
    std::string Caption;
    std::string Text;    // the box's text controls, joined by "\n"
    HWND Owner = nullptr;
    bool Enabled = true; // the box's owner was disabled, as a modal box does
    int Pressed = 0;     // the button pressed (IDOK, ...), 0 when none fitted
};

class TMessageBoxAnswerer {
public:
    // Presses Button on every box.
    explicit TMessageBoxAnswerer(int Button = IDOK, UINT PollMs = 15);
    // Chooser sees the box (caption, text, owner) and names the button to press.
    explicit TMessageBoxAnswerer(std::function<int(const TAnsweredBox&)> Chooser, UINT PollMs = 15);
    ~TMessageBoxAnswerer();
    TMessageBoxAnswerer(const TMessageBoxAnswerer&) = delete;
    TMessageBoxAnswerer& operator=(const TMessageBoxAnswerer&) = delete;

    const std::vector<TAnsweredBox>& Boxes() const { return FBoxes; }
    size_t Count() const { return FBoxes.size(); }
    // The text of the last box, or "" when none came.
    std::string LastText() const { return FBoxes.empty() ? std::string() : FBoxes.back().Text; }

    // The caption and text of a dialog window, as the answerer reads them.
    static TAnsweredBox Read(HWND Box);

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD);
    void Poll();

    std::function<int(const TAnsweredBox&)> FChooser;
    std::vector<TAnsweredBox> FBoxes;
    std::set<HWND> FAnswered;
    UINT_PTR FTimer = 0;
};
