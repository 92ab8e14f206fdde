// The floor of the IDE's start: a plain Win32 program, with no class library, that
// makes, shows, paints and destroys the same windows as the IDE's start to its
// script window: the main form with its menu, the editor and inspector forms, the
// script window with its comctl32 pages, each control of the same system class,
// style, place, size, text and font.
// scripts/bench.sh times it beside the IDE's start, in the same prefix.
//
// The table is the IDE's windows as they stand once the script window is shown
// (class, style, extended style, place and size in the parent, text), listed with
// GetWindow from outside the IDE's process; a window of the library's own classes
// gets a class of the same name here, with the default window procedure.
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Rows form a tree written parent first: a row's parent is the nearest row above it that is one
// less deep. The first row must have Depth 0, and Depth may grow by only one from a row to the
// next, though it may fall by any number.
struct TWindow {
    int Depth;             // 0: top level; otherwise a child of the last window one less deep
    const char* Class;     // the system class, or the library's own class name
    bool OwnClass;         // registered here, with the default window procedure
    // Style keeps the WS_VISIBLE bit as listed, but main() masks it out at creation and uses it
    // afterwards to decide whether a child is shown. The "Script" page, 0x46000000, lacks the bit
    // and stays hidden.
    DWORD Style, ExStyle;
    // Relative to the parent's client area for a child, to the screen at depth 0.
    int X, Y, Width, Height;
    // The window's text; for a row directly under a tab control it is also the label of its tab.
    const char* Text;
};

// The order of the rows is the order of creation, of the tabs in each tab control and of showing
// the top-level windows; destruction goes the other way. A row moved away from its parent's block
// is attached to whatever parent then stands above it.
const TWindow kWindows[] = {
    {0, "TScriptForm", true, 0x16cf0000, 0x00000100, 275, 178, 474, 412, "Quorvel"},
    {1, "SysTabControl32", false, 0x56010000, 0x00000000, 8, 8, 449, 369, ""},
    {2, "TTabSheet", true, 0x56000000, 0x00000000, 4, 22, 441, 343, "Interactive"},
    {3, "EDIT", false, 0x560100c0, 0x00000200, 8, 8, 353, 21, ""},
    {3, "BUTTON", false, 0x56010000, 0x00000000, 8, 32, 75, 25, "ClickMenuItem"},
    {3, "BUTTON", false, 0x56010000, 0x00000000, 344, 80, 75, 17, "SetCheckbox"},
    {3, "BUTTON", false, 0x56010000, 0x00000000, 8, 70, 75, 17, "GetEditText"},
    {3, "BUTTON", false, 0x56010000, 0x00000000, 344, 62, 75, 17, "SetEditText"},
    {3, "BUTTON", false, 0x56010000, 0x00000000, 8, 88, 75, 17, "GetCheckbox"},
    {3, "BUTTON", false, 0x56010000, 0x00000000, 88, 32, 75, 25, "ClickButton"},
    {3, "EDIT", false, 0x560100c0, 0x00000200, 96, 80, 241, 21, ""},
    {3, "BUTTON", false, 0x56010000, 0x00000000, 344, 98, 75, 17, "SetActivePage"},
    {3, "LISTBOX", false, 0x56010141, 0x00000200, 8, 152, 233, 185, ""},
    {3, "LISTBOX", false, 0x56010141, 0x00000200, 248, 152, 185, 185, ""},
    {3, "STATIC", false, 0x54000101, 0x00000000, 8, 136, 233, 13, "Parent and children"},
    {3, "STATIC", false, 0x54000101, 0x00000000, 248, 136, 185, 13, "Properties"},
    {3, "BUTTON", false, 0x56010002, 0x00000000, 176, 36, 97, 17, "Asynchronous"},
    {3, "BUTTON", false, 0x56010000, 0x00000000, 368, 10, 51, 21, "Redraw"},
    {2, "TTabSheet", true, 0x46000000, 0x00000000, 4, 24, 441, 341, "Script"},
    {3, "EDIT", false, 0x563110c4, 0x00000200, 0, 0, 441, 341, ""},
    {2, "TTabSheet", true, 0x46000000, 0x00000000, 0, 0, 0, 0, "About"},
    {3, "STATIC", false, 0x54000100, 0x00000000, 56, 16, 249, 13, "Quorvel -- programmatic control of the IDE"},
    {3, "TImage", true, 0x54000000, 0x00000000, 8, 16, 33, 33, ""},
    {3, "TImage", true, 0x54000000, 0x00000000, 8, 56, 33, 33, ""},
    {3, "STATIC", false, 0x54000100, 0x00000000, 56, 30, 249, 13, "by Tamsel Vorskal"},
    {3, "STATIC", false, 0x54000100, 0x00000000, 56, 56, 249, 13, "Made for the Quorvel project, to browse,"},
    {3, "STATIC", false, 0x54000100, 0x00000000, 56, 70, 249, 13, "drive and script the IDE from inside it."},
    {3, "STATIC", false, 0x54000100, 0x00000000, 56, 96, 361, 41, "BCB3 design-time packages give you direct access to the components in the IDE itself. You can get programmatic access to the TMenuItems, TForms, TPropertyInspector that make up BCB3 and invoke their methods."},
    {3, "STATIC", false, 0x54000100, 0x00000000, 56, 144, 361, 41, "On the first page of this expert, the components that make up the IDE are displayed in the list box to the left sort of like a directory dialog. Single-click on a subcomponent to inspect it; click on the .. to go back up a level."},
    {3, "STATIC", false, 0x54000100, 0x00000000, 56, 192, 361, 33, "Buttons at the top let you invoke the Click() method in TMenuItems or TButtons, and read and set certain limited properties."},
    {3, "STATIC", false, 0x54000100, 0x00000000, 56, 232, 361, 41, "ASYNCHRONOUS: Some dialogs, like File"},
    {3, "STATIC", false, 0x54000100, 0x00000000, 56, 280, 361, 41, "Do be careful! Just as you can screw up your current project from within the IDE, so too you can screw it up using this program. Make sure you have saved anything important before playing with Quorvel."},
    {0, "TEditorForm", true, 0x16cf0000, 0x00000100, 224, 128, 560, 420, "Unit1.cpp"},
    {1, "STATIC", false, 0x5400010c, 0x00000000, 8, 8, 28, 13, "Find:"},
    {1, "EDIT", false, 0x560100c0, 0x00000200, 40, 4, 200, 21, ""},
    {1, "BUTTON", false, 0x56010000, 0x00000000, 244, 4, 69, 21, "Find Next"},
    {1, "STATIC", false, 0x5400010c, 0x00000000, 320, 8, 224, 13, ""},
    {1, "SysTabControl32", false, 0x56010000, 0x00000000, 0, 32, 552, 24, ""},
    {2, "TUnitPage", true, 0x56000000, 0x00000000, 4, 22, 544, 0, "Unit1.cpp"},
    {1, "EDIT", false, 0x563110c4, 0x00000200, 0, 56, 552, 318, ""},
    {1, "msctls_statusbar32", false, 0x5600010c, 0x00000000, 0, 374, 552, 19, ""},
    {0, "TInspectorForm", true, 0x16cf0000, 0x00000100, 0, 128, 220, 420, "Object Inspector"},
    {1, "EDIT", false, 0x560108c0, 0x00000200, 4, 4, 204, 21, ""},
    {1, "SysTabControl32", false, 0x56010000, 0x00000000, 4, 30, 204, 356, ""},
    {2, "TTabSheet", true, 0x56000000, 0x00000000, 4, 22, 196, 330, "Properties"},
    {3, "LISTBOX", false, 0x56010141, 0x00000200, 0, 0, 196, 300, ""},
    {3, "EDIT", false, 0x560100c0, 0x00000200, 0, 304, 196, 21, ""},
    {2, "TTabSheet", true, 0x46000000, 0x00000000, 0, 0, 0, 0, "Events"},
    {3, "LISTBOX", false, 0x56010141, 0x00000200, 0, 0, 196, 324, ""},
    {0, "TMainForm", true, 0x16cf0000, 0x00000100, 0, 0, 792, 104, "Quorvel Demo IDE - Project1"},
    {1, "BUTTON", false, 0x56010000, 0x00000000, 4, 4, 57, 25, "New"},
    {1, "BUTTON", false, 0x56010000, 0x00000000, 64, 4, 57, 25, "Open"},
    {1, "BUTTON", false, 0x56010000, 0x00000000, 124, 4, 57, 25, "Save"},
    {1, "BUTTON", false, 0x56010000, 0x00000000, 192, 4, 57, 25, "Options"},
    {1, "BUTTON", false, 0x56010000, 0x00000000, 252, 4, 57, 25, "Packages"},
    {1, "BUTTON", false, 0x56010000, 0x00000000, 320, 4, 57, 25, "About"},
    {1, "STATIC", false, 0x5400010c, 0x00000000, 4, 36, 372, 13, "Ready: 3 packages, 1 expert"},
    {1, "SysTabControl32", false, 0x56010000, 0x00000000, 384, 0, 396, 56, ""},
    {2, "TTabSheet", true, 0x56000000, 0x00000000, 4, 22, 388, 30, "Standard"},
    {3, "TSpeedButton", true, 0x54000000, 0x00000000, 2, 2, 55, 26, "Button"},
    {3, "TSpeedButton", true, 0x54000000, 0x00000000, 57, 2, 55, 26, "Label"},
    {3, "TSpeedButton", true, 0x54000000, 0x00000000, 112, 2, 55, 26, "Edit"},
    {3, "TSpeedButton", true, 0x54000000, 0x00000000, 167, 2, 55, 26, "Memo"},
    {3, "TSpeedButton", true, 0x54000000, 0x00000000, 222, 2, 55, 26, "CheckBox"},
    {3, "TSpeedButton", true, 0x54000000, 0x00000000, 277, 2, 55, 26, "ListBox"},
    {3, "TSpeedButton", true, 0x54000000, 0x00000000, 332, 2, 55, 26, "ComboBox"},
    {2, "TTabSheet", true, 0x46000000, 0x00000000, 0, 0, 0, 0, "Additional"},
    {3, "TSpeedButton", true, 0x54000000, 0x00000000, 2, 2, 76, 26, "SpeedButton"},
    {3, "TSpeedButton", true, 0x54000000, 0x00000000, 78, 2, 76, 26, "Image"},
    {3, "TSpeedButton", true, 0x54000000, 0x00000000, 154, 2, 76, 26, "CheckListBox"},
};

struct TMenuEntry {
    int Level; // 1: on the menu bar
    // An "&" marks the access key; a caption of just "-" stands for a separator.
    const char* Caption;
};

// An entry of level 2 goes into the drop-down of the last level 1 entry above it, so moving a line
// can move it to another menu. "&Tools" has nothing under it and gets an empty drop-down.
const TMenuEntry kMenu[] = {
    {1, "&File"},
    {2, "&New..."},
    {2, "New &Unit"},
    {2, "&Open..."},
    {2, "&Save"},
    {2, "-"},
    {2, "E&xit"},
    {1, "&Edit"},
    {2, "&Undo"},
    {2, "-"},
    {2, "Cu&t"},
    {2, "&Copy"},
    {2, "&Paste"},
    {2, "-"},
    {2, "Select &All"},
    {1, "&Project"},
    {2, "&Options..."},
    {2, "-"},
    {2, "&Make"},
    {2, "&Build All"},
    {2, "-"},
    {2, "&Remove from Project"},
    {1, "&Search"},
    {2, "&Find..."},
    {2, "&Replace..."},
    {2, "&Search Again"},
    {1, "&View"},
    {2, "&Project Manager"},
    {2, "&Message View"},
    {2, "&Toggle Form/Unit"},
    {1, "&Options"},
    {2, "&Environment..."},
    {1, "&Component"},
    {2, "Install &Packages..."},
    {1, "&Tools"},
    {1, "&Help"},
    {2, "&About..."},
};

// The main form's menu bar, its drop-downs as the form file gives them.
HMENU MakeMenu()
{
    // The caller hands the bar to CreateWindowExA. From then on it belongs to the window, and
    // destroying the window frees the bar with its drop-downs, so nothing here calls DestroyMenu.
    HMENU Bar = CreateMenu();
    HMENU Drop = nullptr;
    for (const TMenuEntry& E : kMenu) {
        const bool Separator = std::strcmp(E.Caption, "-") == 0;
        if (E.Level == 1) {
            // The drop-down is attached to the bar while still empty. The bar refers to it by
            // handle, so the entries appended to Drop afterwards appear in it.
            Drop = CreatePopupMenu();
            AppendMenuA(Bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(Drop), E.Caption);
        } else if (Drop) {
            // Item ids are all 0, as no window procedure here acts on a menu command. An entry of
            // level 2 before the first drop-down would be skipped.
            AppendMenuA(Drop, Separator ? MF_SEPARATOR : MF_STRING, 0, Separator ? nullptr : E.Caption);
        }
    }
    return Bar;
}

// Handles what is waiting and returns once the queue is empty, without blocking for more. WM_PAINT
// stays pending until its window is validated, which the window procedures do as they paint;
// otherwise this loop would not end.
void Pump()
{
    MSG Msg;
    while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
}

} // namespace

// Builds the windows hidden in one pass over the table, shows and paints the top-level ones, then
// destroys them. The exit code is 1 if a class cannot be registered or a window cannot be made,
// otherwise 0.
int main()
{
    // Comes before the loop because the second row of the table already needs the tab control's
    // class.
    INITCOMMONCONTROLSEX Init{sizeof Init, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&Init);
    const HINSTANCE Instance = GetModuleHandleA(nullptr);
    // The forms' font: 8-point MS Sans Serif.
    const HDC Screen = GetDC(nullptr);
    // A negative height asks for the height of the characters, not of the line cell. At 96 dots
    // per inch, 8 points give MulDiv(8, 96, 72) = 11, so the height passed is -11.
    const HFONT Font = CreateFontA(-MulDiv(8, GetDeviceCaps(Screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                   DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    ReleaseDC(nullptr, Screen);

    std::set<std::string> Registered;
    // Tops gathers the depth 0 windows for showing and destroying. Chain is the path from the
    // current top-level window down to the last window made, indexed by depth.
    std::vector<HWND> Tops, Chain;
    for (const TWindow& W : kWindows) {
        // Several rows share a class, TTabSheet for one, and registering a name a second time
        // fails, which would end the program. insert() reports true only the first time it sees a
        // name.
        if (W.OwnClass && Registered.insert(W.Class).second) {
            WNDCLASSEXA Class{};
            Class.cbSize = sizeof Class;
            Class.style = CS_DBLCLKS;
            Class.lpfnWndProc = DefWindowProcA;
            Class.hInstance = Instance;
            Class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
            // Win32 takes a system colour as its index plus one in place of a brush handle; such a
            // brush is not ours to delete.
            Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            Class.lpszClassName = W.Class;
            if (!RegisterClassExA(&Class))
                return 1;
        }
        // Cuts the path back to this row's ancestors. After the "Redraw" button, at depth 3, Chain
        // holds four handles; the "Script" page at depth 2 cuts it to the form and the tab
        // control, and the latter is its parent. A row that skipped a depth would get a null
        // parent here.
        Chain.resize(static_cast<size_t>(W.Depth));
        const HWND Parent = W.Depth ? Chain.back() : nullptr;
        const bool Main = std::strcmp(W.Class, "TMainForm") == 0;
        // This argument of CreateWindowExA is a control id for a child but a menu handle for a
        // top-level window. Chain has just been cut to W.Depth entries, so the ids are 1001 to
        // 1003 and siblings share one; nothing here looks a control up by id.
        const HMENU Menu = W.Depth ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(Chain.size() + 1000))
                                   : Main ? MakeMenu() : nullptr;
        // Made hidden; shown once its children are there, as the IDE's forms are.
        const HWND Window = CreateWindowExA(W.ExStyle, W.Class, W.Text, W.Style & ~WS_VISIBLE, W.X, W.Y, W.Width,
                                            W.Height, Parent, Menu, Instance, nullptr);
        if (!Window)
            return 1;
        if (W.Depth) {
            // No redraw is asked for, since the window is still hidden.
            SendMessageA(Window, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
            // A page of a tab control is one of its tabs.
            char ParentClass[64] = "";
            GetClassNameA(Parent, ParentClass, sizeof ParentClass);
            if (std::strcmp(ParentClass, WC_TABCONTROLA) == 0) {
                TCITEMA Item{};
                Item.mask = TCIF_TEXT;
                Item.pszText = const_cast<char*>(W.Text);
                // The current count as the index appends the tab, so the script window's pages
                // become tabs 0, 1 and 2 in row order. The control copies the text and does not
                // write to it, which is why the const_cast above is allowed.
                SendMessageA(Parent, TCM_INSERTITEMA, SendMessageA(Parent, TCM_GETITEMCOUNT, 0, 0),
                             reinterpret_cast<LPARAM>(&Item));
            }
            // SW_SHOWNA shows the child without activating it. Nothing appears yet, as its
            // top-level window is still hidden; a visible control on a hidden page remains unseen
            // even later.
            if (W.Style & WS_VISIBLE)
                ShowWindow(Window, SW_SHOWNA);
        } else {
            Tops.push_back(Window);
        }
        // Added only now, after the row's own parent was read from the end of Chain, so that the
        // next deeper row finds this window there.
        Chain.push_back(Window);
    }
    for (const HWND Top : Tops) {
        ShowWindow(Top, SW_SHOW);
        // Sends the pending WM_PAINT straight to the window procedure instead of leaving it to the
        // queue; Pump() below handles whatever is left.
        UpdateWindow(Top);
    }
    Pump();
    // Destroying a top-level window destroys its children too, so Tops is enough. The main form,
    // last in the table, goes first.
    for (auto It = Tops.rbegin(); It != Tops.rend(); ++It)
        DestroyWindow(*It);
    Pump();
    // WM_SETFONT leaves the font with the program, so it is deleted only once the controls using
    // it are gone.
    DeleteObject(Font);
    return 0;
}
