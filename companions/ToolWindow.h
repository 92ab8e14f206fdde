// TToolWindow: what the companions' tool windows (the inspector, the replay window
// and its debugger) do alike, held by each such form and fed its messages:
//
//   - usable while a modal dialog runs: a dialog running modally disables every
//     window of the IDE; a tool window is there to look at or drive that dialog, so
//     it takes itself back (the dialog's end enables what it disabled, it included);
//   - its remembered place: where the person left it (DesktopIntf.h), opened there
//     again, at least its layout's size and wholly on the work area. A place the
//     program moved it to (MoveClearOf) is not the person's and is not remembered;
//   - the one placement rule (Placement.h): brought forward by the program (a
//     menu pick, Record Here, a hold) while a modal dialog runs, it goes beside the
//     dialog and the framed control, never over them. A window the person
//     activates stays where it is: it does not jump from under the mouse.
//
// Owned by its form (a member); it keeps no state outside the form's lifetime.
#pragma once

#include "Forms.h"

class TToolWindow {
public:
    TToolWindow(TCustomForm* Form, const char* PlaceKey) : FForm(Form), FPlaceKey(PlaceKey) {}

    // In the form's constructor, after its layout: the remembered place, at least
    // Least in size, else the layout's; either wholly on the work area. False when
    // none is remembered.
    bool RestorePlace(SIZE Least);
    // In the form's destructor: the place the person left it in, when there is one.
    void KeepPlace();
    // First thing in the form's WndProc: true when Message was taken (the form
    // passes the others on as usual).
    bool Handle(TMessage& Message);
    // Shows the window in front, beside the modal dialog that runs (if any).
    void ComeForward();
    // Moves the window off Dialog (a top-level window) and Framed (a screen
    // rectangle inside it, or empty), by the placement rule; a modal Dialog may be
    // moved along when that makes room and MayMoveDialog; else, with no Framed and
    // no place clear of Dialog, where it covers least of it. Nothing when it covers
    // neither.
    void MoveClearOf(HWND Dialog, const RECT& Framed, bool MayMoveDialog = true);
    // The person's place (window rectangle), when the person or the layout put it somewhere.
    bool UserPlace(RECT& Place) const;

private:
    TCustomForm* FForm;
    const char* FPlaceKey;
    RECT FUserPlace{};
    bool FHasUserPlace = false;
    bool FPlacing = false;   // a move of the program's own is under way
    RECT FProgramPlace{};    // where it last put the window
    bool FMovedByProgram = false;
};

// The modal form that shows now, or null.
TCustomForm* ShowingModalForm();
// The work area of the screen Window is on.
RECT WorkAreaOf(HWND Window);
// Moves Window off Dialog and Framed by the placement rule (Placement.h), Dialog
// moved along when MayMoveDialog and that makes room; false when it was clear of
// them already or no place beside them is clear. DialogMover moves a script window
// by it; TToolWindow::MoveClearOf a tool window.
bool PlaceClearOf(HWND Window, HWND Dialog, const RECT& Framed, bool MayMoveDialog);
