#include "FailureArtefacts.h"

#include "AnyControl.h"
#include "CommandActs.h"
#include "Controls.h"
#include "Forms.h"
#include "Menus.h"
#include "PngWriter.h"
#include "Quorvel_nav.h"
#include "Quorvel_nav_explain.h"
#include "WindowPicture.h"
#include "ScriptFile.h"
#include "TypInfo.h"

#include <algorithm>
#include <cstring>

namespace {

// Where C shows in the picture of Window (its frame included), in the picture's
// pixels: false when C has no window of its own there, is hidden, or is outside it.
bool PlaceInPicture(TComponent* C, HWND Window, RECT& Place)
{
    auto* Control = dynamic_cast<TControl*>(C);
    if (!Control || !Control->HandleAllocated())
        return false;
    const HWND Own = Control->GetHandle();
    RECT Frame, Its;
    if (GetAncestor(Own, GA_ROOT) != Window || !IsWindowVisible(Own) || !GetWindowRect(Window, &Frame) ||
        !GetWindowRect(Own, &Its) || !IntersectRect(&Place, &Frame, &Its))
        return false;
    OffsetRect(&Place, -Frame.left, -Frame.top);
    return true;
}

AnsiString Caption(HWND W)
{
    char Text[256];
    const int N = GetWindowTextA(W, Text, sizeof Text);
    return N > 0 ? AnsiString(Text, static_cast<size_t>(N)) : AnsiString();
}

// A value cut to its bound, saying how long it was.
AnsiString Bounded(const AnsiString& Value, size_t Most)
{
    if (Value.size() <= Most)
        return Value;
    return Value.substr(0, Most) + "... (" + IntToStr(static_cast<int64_t>(Value.size())) + " characters)";
}

bool OneColour(const std::vector<unsigned char>& Rgb)
{
    for (size_t I = 3; I + 2 < Rgb.size(); I += 3)
        if (std::memcmp(&Rgb[I], &Rgb[0], 3) != 0)
            return false;
    return true;
}

// Half the size, each pixel the mean of four.
void Halve(int& Width, int& Height, std::vector<unsigned char>& Rgb)
{
    const int W = Width / 2, H = Height / 2;
    std::vector<unsigned char> Half(static_cast<size_t>(W) * static_cast<size_t>(H) * 3);
    const size_t From = static_cast<size_t>(Width) * 3;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            for (int C = 0; C < 3; ++C) {
                const size_t P = (static_cast<size_t>(2 * Y) * From) + static_cast<size_t>(2 * X) * 3 + C;
                const unsigned Sum = Rgb[P] + Rgb[P + 3] + Rgb[P + From] + Rgb[P + From + 3];
                Half[(static_cast<size_t>(Y) * W + X) * 3 + C] = static_cast<unsigned char>((Sum + 2) / 4);
            }
    Width = W;
    Height = H;
    Rgb.swap(Half);
}

// A picture as PNG within Room bytes, halved as often as that takes (down to 32
// pixels a side); empty when it does not fit even then.
AnsiString PngWithin(int& Width, int& Height, std::vector<unsigned char>& Rgb, size_t Room, int& Halvings)
{
    Halvings = 0;
    for (;;) {
        AnsiString Png = EncodePng(Width, Height, Rgb.data(), static_cast<size_t>(Width) * 3);
        if (!Png.empty() && Png.size() <= Room)
            return Png;
        if (Width < 64 || Height < 64)
            return AnsiString();
        Halve(Width, Height, Rgb);
        ++Halvings;
    }
}

void AddProperties(TComponent* C, size_t ValueChars, TArtefactRecord& R)
{
    const int Count = GetPropCount(C->ClassInfo());
    std::vector<PPropInfo> Props(static_cast<size_t>(std::max(Count, 0)));
    const int Got = Count > 0 ? GetPropInfos(C->ClassInfo(), Props.data(), Count) : 0;
    for (int I = 0; I < Got; ++I) {
        TArtefactProperty P;
        P.Name = Props[static_cast<size_t>(I)]->Name;
        try {
            const PPropInfo Prop = Props[static_cast<size_t>(I)];
            // A menu item's ShortCut as the class library writes it ("Ctrl+O"), as the inspector shows it.
            if (Prop->Name == "ShortCut" && Prop->Kind == tkInteger && dynamic_cast<TMenuItem*>(C)) {
                const AnsiString Text = ShortCutToText(static_cast<TShortCut>(GetOrdProp(C, Prop)));
                P.Value = Text.empty() ? AnsiString("(none)") : Text;
            } else {
                P.Value = Bounded(GetStrProp(C, Prop), ValueChars);
            }
        } catch (const Exception& E) {
            P.Value = "(cannot be read: " + E.Message() + ")";
        } catch (...) {
            P.Value = "(cannot be read)";
        }
        R.Properties.push_back(P);
    }
    // A list's items, a memo's lines round the caret, a tree's nodes: what the
    // line most likely looked for.
    for (const TContentRow& Row : ContentsOf(C))
        R.Properties.push_back({Row.Name, Bounded(Row.Value, ValueChars)});
}

void AddTree(TComponent* C, int Depth, TComponent* Marked, const AnsiString& Label, size_t Most,
             TArtefactRecord& R, size_t& Left)
{
    if (R.Tree.size() >= Most) {
        ++Left;
        return;
    }
    R.Tree.push_back({Depth, Label, C == Marked});
    const std::vector<AnsiString> Labels = LabelsOfChildren(C);
    for (int I = 0; I < C->ComponentCount(); ++I)
        AddTree(C->GetComponent(I), Depth + 1, Marked, Labels[static_cast<size_t>(I)], Most, R, Left);
}

// The marked component and its owners up to Root, outermost first.
std::vector<TComponent*> ChainTo(TComponent* Root, TComponent* Marked)
{
    std::vector<TComponent*> Chain;
    for (TComponent* C = Marked; C; C = C->GetOwner()) {
        Chain.insert(Chain.begin(), C);
        if (C == Root)
            return Chain;
    }
    return {};
}

// What the line wanted and what the control holds now, for the commands that
// carry a value (a setter's value is what its check would expect), as the
// command table says the value is written.
void ExpectedAndActual(const TScriptLine& L, size_t ValueChars, TArtefactRecord& R)
{
    const TCommandRow* Row = FindCommandRow(L.Command);
    if (!Row || Row->Value == vkNone || (Row->Role != crSet && Row->Role != crCheck))
        return;
    auto Shown = [&](const AnsiString& Text, bool State) {
        switch (Row->Value) {
        case vkState: return AnsiString(BoolText(State));
        case vkText: return CppStringLiteral(Text);
        default: return Text;
        }
    };
    R.Expected = Bounded(Shown(L.Value, L.Checked), ValueChars);
    TControlValue Now;
    bool Read = false;
    try {
        Read = ReadCommand(*Row, L, Now);
    } catch (...) {
    }
    if (!Read) {
        R.Actual = AnsiString("the path names no ") + KindNoun(Row->Control);
        return;
    }
    R.Actual = Bounded(Shown(Now.Text, Now.State), ValueChars);
}


// "STEM-<digits>[-before|-screen].(png|record)", the names this script's artefacts have.
bool IsArtefactOf(const AnsiString& Stem, const AnsiString& Name)
{
    if (Name.size() <= Stem.size() + 1 || Name.compare(0, Stem.size(), Stem) != 0 || Name[Stem.size()] != '-')
        return false;
    size_t I = Stem.size() + 1, Digits = 0;
    while (I < Name.size() && Name[I] >= '0' && Name[I] <= '9')
        ++I, ++Digits;
    if (!Digits)
        return false;
    AnsiString Rest = Name.substr(I);
    for (const char* Tail : {".png", ".record", "-before.png", "-before.record", "-screen.png", "-before-screen.png"})
        if (Rest == Tail)
            return true;
    return false;
}

// Whether the suite that started this IDE runs others on the same display.
bool SharedDisplay()
{
    wchar_t Value[8];
    const DWORD N = GetEnvironmentVariableW(kSharedDisplayVariable, Value, 8);
    return N > 0 && N < 8 && Value[0] != L'0';
}

// Read by the hard stop's thread as well.
volatile LONGLONG gArtefactMilliseconds = 0;

// Adds Name to the index the suite asked for, if it asked.
void ListKept(const AnsiString& Name)
{
    wchar_t Index[32768];
    const DWORD N = GetEnvironmentVariableW(kArtefactIndexVariable, Index, 32768);
    if (N == 0 || N >= 32768)
        return;
    HANDLE H = CreateFileW(Index, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (H == INVALID_HANDLE_VALUE)
        return;
    const AnsiString Row = Name + "\n";
    DWORD Wrote = 0;
    WriteFile(H, Row.data(), static_cast<DWORD>(Row.size()), &Wrote, nullptr);
    CloseHandle(H);
}

} // namespace

ULONGLONG ArtefactMilliseconds()
{
    return static_cast<ULONGLONG>(InterlockedCompareExchange64(&gArtefactMilliseconds, 0, 0));
}

TFailureArtefacts::TFailureArtefacts(TArtefactSettings Settings, ULONGLONG StartTicks)
    : FSettings(std::move(Settings)), FStartTicks(StartTicks)
{
    if (FSettings.Folder.empty())
        return;
    // An earlier run's artefacts of this script go; a file is taken for one
    // only when it is a record, or a picture such a record names: whatever else
    // has the name stays (it is no file of a run).
    WIN32_FIND_DATAA Found;
    HANDLE Find = FindFirstFileA(FileInFolder(FSettings.Folder, FSettings.Stem + "-*.record").c_str(), &Found);
    if (Find == INVALID_HANDLE_VALUE)
        return;
    do {
        const AnsiString Name = Found.cFileName;
        AnsiString Text;
        TArtefactRecord R;
        if ((Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsArtefactOf(FSettings.Stem, Name) ||
            !ReadWholeFile(FileInFolder(FSettings.Folder, Name), 4u << 20, Text) || !ReadArtefactRecord(Text, R))
            continue;
        for (const AnsiString& Picture : {R.Picture, R.Screen})
            if (!Picture.empty() && IsArtefactOf(FSettings.Stem, Picture))
                DeleteFileA(FileInFolder(FSettings.Folder, Picture).c_str());
        DeleteFileA(FileInFolder(FSettings.Folder, Name).c_str());
    } while (FindNextFileA(Find, &Found));
    FindClose(Find);
}

bool TFailureArtefacts::WriteOwn(const AnsiString& Name, const AnsiString& Data, AnsiString& Why)
{
    const AnsiString File = FileInFolder(FSettings.Folder, Name);
    const bool Ours = std::find(FWritten.begin(), FWritten.end(), Name) != FWritten.end();
    if (!Ours && GetFileAttributesA(File.c_str()) != INVALID_FILE_ATTRIBUTES) {
        Why = "a file of that name is there, which this run did not write: it is left as it is";
        return false;
    }
    if (!WriteBinaryFile(File, Data, Why))
        return false;
    if (!Ours)
        FWritten.push_back(Name);
    return true;
}

bool TFailureArtefacts::Capture(const TScriptLine& Line, const AnsiString& Kind, const AnsiString& Reason)
{
    return Timed(Line, Kind, Reason);
}

bool TFailureArtefacts::CaptureBefore(const TScriptLine& Line)
{
    return FSettings.EveryLine && Timed(Line, "before", AnsiString());
}

bool TFailureArtefacts::Timed(const TScriptLine& Line, const AnsiString& Kind, const AnsiString& Reason)
{
    const ULONGLONG Began = GetTickCount64();
    const bool Kept = Keep(Line, Kind, Reason);
    InterlockedExchangeAdd64(&gArtefactMilliseconds, static_cast<LONGLONG>(GetTickCount64() - Began));
    ListKept("#spent " + IntToStr(static_cast<int64_t>(ArtefactMilliseconds())));
    return Kept;
}

bool TFailureArtefacts::Keep(const TScriptLine& Line, const AnsiString& Kind, const AnsiString& Reason)
{
    if (FSettings.Folder.empty())
        return false;
    const TArtefactBounds& B = FSettings.Bounds;
    const bool Before = Kind == "before";
    const AnsiString Name = ArtefactName(FSettings.Stem, Line.Number, Before);
    AnsiString Problem;
    try {
        if (!FFolderMade && !(FFolderMade = MakeFolders(FSettings.Folder))) {
            StderrRow("replay: line " + IntToStr(Line.Number) + ": no failure artefacts: cannot make the folder " +
                      FSettings.Folder);
            return false;
        }
        TArtefactRecord R;
        R.Script = FSettings.Stem;
        R.Line = Line.Number;
        R.Kind = Kind;
        R.Text = Bounded(Line.Text, B.ValueChars);
        R.Reason = Bounded(Reason, B.ValueChars);
        R.Seconds = (GetTickCount64() - FStartTicks) / 1000.0;
        R.Target = Bounded(Line.Path, B.ValueChars);
        if (!Before)
            ExpectedAndActual(Line, B.ValueChars, R);
        // A command whose path names what it needs and that still answered false
        // (a check box that puts its old state back) has no reason in its row.
        if (R.Reason.empty() && !Before)
            R.Reason = R.Actual.empty() ? AnsiString("the command answered false")
                                        : "the line set " + R.Expected + ", the control holds " + R.Actual;

        const bool Spent = FBytes >= B.RunBytes;
        TComponent* Marked = nullptr;
        // The line's target, as its row of the command table names it: the
        // component its path names (of whatever class), or where the path stopped.
        if (const TCommandRow* Row = FindCommandRow(Line.Command)) {
            const TPathExplanation E = ExplainPath(Line.Path, KindClass(Row->Control));
            Marked = E.Found ? E.Found : E.StoppedAt;
        }
        if (Marked)
            R.Marked = PathOfComponent(Marked);
        HWND Window = ArtefactWindow(Marked);
        if (Window)
            R.Window = Caption(Window);

        AnsiString Png, ScreenPng;
        if (Spent) {
            R.Notes.push_back("the pictures, the tree and the properties are left out: this replay's artefacts "
                              "have reached the bound of " + IntToStr(static_cast<int64_t>(B.RunBytes >> 20)) + " MB");
        } else {
            if (Marked)
                AddProperties(Marked, B.ValueChars, R);
            auto* Form = dynamic_cast<TCustomForm*>(TControl::FindControl(Window));
            TComponent* Root = Form ? static_cast<TComponent*>(Form) : nullptr;
            if (!Root && Marked) {
                // No form of ours is active (a message box): the target's own form.
                Root = Marked;
                while (Root->GetOwner() && Root->GetOwner() != Application)
                    Root = Root->GetOwner();
            }
            if (Root && !Before) {
                size_t Left = 0;
                AddTree(Root, 0, Marked, Root->GetOwner() ? LabelOfChild(Root->GetOwner(), Root) : Root->GetName(),
                        B.TreeRows, R, Left);
                if (Left) {
                    R.Notes.push_back("the tree is cut after " + IntToStr(static_cast<int64_t>(B.TreeRows)) +
                                      " components, " + IntToStr(static_cast<int64_t>(Left)) + " more");
                    bool Shown = false;
                    for (const TArtefactNode& N : R.Tree)
                        Shown = Shown || N.Marked;
                    const std::vector<TComponent*> Chain = ChainTo(Root, Marked);
                    for (size_t I = 1; !Shown && I < Chain.size(); ++I)
                        R.Tree.push_back({static_cast<int>(I), LabelOfChild(Chain[I]->GetOwner(), Chain[I]),
                                          Chain[I] == Marked});
                }
                if (Marked && ChainTo(Root, Marked).empty())
                    R.Notes.push_back("the marked component is not on the active form: " + R.Marked);
            }

            // What is left of the line's bound once its record is written.
            const size_t RecordBytes = WriteArtefactRecord(R).size() + 512;
            size_t Room = B.LineBytes > RecordBytes ? B.LineBytes - RecordBytes : 0;
            Room = std::min(Room, B.RunBytes - FBytes);
            int Width = 0, Height = 0, Halvings = 0;
            std::vector<unsigned char> Rgb;
            if (!Window)
                R.Notes.push_back("no picture: no window is shown");
            else if (!PictureOfWindow(Window, Width, Height, Rgb))
                R.Notes.push_back("no picture: the window cannot be drawn");
            else if ((Png = PngWithin(Width, Height, Rgb, Room, Halvings)).empty())
                R.Notes.push_back("no picture: it does not fit in the bound of a line");
            if (!Png.empty()) {
                R.Picture = Name + ".png";
                R.PictureWidth = Width;
                R.PictureHeight = Height;
                RECT Place;
                if (PlaceInPicture(Marked, Window, Place)) {
                    R.FrameLeft = Place.left >> Halvings;
                    R.FrameTop = Place.top >> Halvings;
                    R.FrameWidth = std::max(1, static_cast<int>((Place.right - Place.left) >> Halvings));
                    R.FrameHeight = std::max(1, static_cast<int>((Place.bottom - Place.top) >> Halvings));
                }
                if (Halvings)
                    R.Notes.push_back("the picture is shrunk to 1/" + IntToStr(1 << Halvings) +
                                      " of its width and height to fit in the bound of a line");
                Room -= Png.size();
            }
            // The whole screen, when there is a display to show: without one it is a
            // single colour and says nothing.
            RECT Area;
            Area.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
            Area.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
            Area.right = Area.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
            Area.bottom = Area.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
            std::vector<unsigned char> Screen;
            if (!Before && SharedDisplay()) {
                R.Notes.push_back("the whole screen is left out: other IDEs run on this display, and it could "
                                  "show theirs");
            } else if (!Before && PictureOfScreen(Area, Screen) && !OneColour(Screen)) {
                int SW = Area.right - Area.left, SH = Area.bottom - Area.top, SHalvings = 0;
                ScreenPng = PngWithin(SW, SH, Screen, Room, SHalvings);
                if (ScreenPng.empty()) {
                    R.Notes.push_back("the whole screen is left out: it does not fit in the bound of a line");
                } else {
                    R.Screen = Name + "-screen.png";
                    R.ScreenWidth = SW;
                    R.ScreenHeight = SH;
                }
            }
        }

        AnsiString Why;
        if (!Png.empty() && !WriteOwn(R.Picture, Png, Why)) {
            Problem = R.Picture + ": " + Why;
            R.Picture.clear();
        }
        if (!ScreenPng.empty() && !WriteOwn(R.Screen, ScreenPng, Why)) {
            Problem = R.Screen + ": " + Why;
            R.Screen.clear();
        }
        const AnsiString Text = WriteArtefactRecord(R);
        const AnsiString Record = ArtefactRecordFile(Name);
        if (!WriteOwn(Record, Text, Why))
            Problem = Record + ": " + Why;
        else
            ListKept(Record);
        FBytes += Png.size() + ScreenPng.size() + Text.size();
    } catch (const Exception& E) {
        Problem = E.Message();
    } catch (const std::exception& E) {
        Problem = E.what();
    } catch (...) {
        Problem = "unknown exception";
    }
    if (Problem.empty())
        return true;
    StderrRow("replay: line " + IntToStr(Line.Number) + ": failure artefacts not kept: " + Problem);
    return false;
}
