/*
 * Turns an artefact record into text and back, and names the files that belong to it. The text is
 * a fixed first line followed by "KEY: VALUE" rows; values are escaped so that each fits on one
 * row, whatever it holds. WriteArtefactRecord and ReadArtefactRecord must agree on the keys and on
 * the small formats inside the values, so a change to one needs the same change in the other. The
 * naming functions build a file name from a script's name, a line number and a suffix.
 */
#include "ArtefactRecord.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The reader compares the whole row and refuses a text that starts otherwise, so changing this
// makes records already written unreadable.
const char kFirstLine[] = "quorvel-artefact 1";

AnsiString Escaped(const AnsiString& S)
{
    static const char kHex[] = "0123456789ABCDEF";
    AnsiString R;
    R.reserve(S.size());
    for (char Ch : S) {
        // Without the unsigned type, bytes from 0x80 up could be negative and pass for control
        // characters below 0x20. They are copied unchanged.
        const unsigned char C = static_cast<unsigned char>(Ch);
        if (C == '\\')
            R += "\\\\";
        else if (C == '\n')
            R += "\\n";
        else if (C == '\r')
            R += "\\r";
        else if (C < 0x20 || C == 0x7F) {
            // Two digits, the high one first: byte 0x1B becomes \x1B. Unescaped relies on there
            // being exactly two.
            R += "\\x";
            R += kHex[C >> 4];
            R += kHex[C & 15];
        } else
            R += Ch;
    }
    return R;
}

int HexDigit(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

AnsiString Unescaped(const AnsiString& S)
{
    AnsiString R;
    R.reserve(S.size());
    for (size_t I = 0; I < S.size(); ++I) {
        // A backslash at the very end has nothing to escape and is kept.
        if (S[I] != '\\' || I + 1 == S.size()) {
            R += S[I];
            continue;
        }
        const char N = S[++I];
        if (N == 'n')
            R += '\n';
        else if (N == 'r')
            R += '\r';
        else if (N == 'x' && I + 2 < S.size() && HexDigit(S[I + 1]) >= 0 && HexDigit(S[I + 2]) >= 0) {
            // Reached only with two hex digits present; otherwise the branch below keeps the
            // letter, so \x4 reads as x4. That same branch turns a doubled backslash back into
            // one.
            R += static_cast<char>(HexDigit(S[I + 1]) * 16 + HexDigit(S[I + 2]));
            I += 2;
        } else
            R += N;
    }
    return R;
}

void Field(AnsiString& Out, const char* Key, const AnsiString& Value)
{
    Out += Key;
    Out += ": ";
    Out += Escaped(Value);
    Out += '\n';
}

AnsiString SecondsText(double S)
{
    char Buffer[32];
    // A negative time is written as 0.000, and 1.23456 becomes 1.235.
    std::snprintf(Buffer, sizeof Buffer, "%.3f", S < 0 ? 0.0 : S);
    return Buffer;
}

// "NAME W H" -> its parts; a name with no size keeps 0 x 0.
void ReadPicture(const AnsiString& Value, AnsiString& Name, int& Width, int& Height)
{
    // Searched from the right, because the name may hold spaces: "my shot.png 640 480" gives my
    // shot.png, 640 and 480. With fewer than two spaces the whole value is the name.
    size_t Second = Value.rfind(' ');
    size_t First = Second == AnsiString::npos || Second == 0 ? AnsiString::npos : Value.rfind(' ', Second - 1);
    if (First == AnsiString::npos) {
        Name = Value;
        return;
    }
    Name = Value.substr(0, First);
    Width = std::atoi(Value.c_str() + First + 1);
    Height = std::atoi(Value.c_str() + Second + 1);
}

// "X Y W H" -> the frame; anything else, or a frame with no area, leaves none.
void ReadFrame(const AnsiString& Value, TArtefactRecord& R)
{
    // The numbers are collected here first, so that a bad row leaves the record's frame untouched.
    int V[4];
    const char* P = Value.c_str();
    for (int& N : V) {
        char* End = nullptr;
        const long L = std::strtol(P, &End, 10);
        // End stays at P when there is no number to read. The upper limit also keeps the value
        // within an int.
        if (End == P || L < 0 || L > 1000000)
            return;
        N = static_cast<int>(L);
        P = End;
    }
    // Text after the fourth number makes the row invalid, just as a width or height of 0 does.
    if (*P || V[2] == 0 || V[3] == 0)
        return;
    R.FrameLeft = V[0];
    R.FrameTop = V[1];
    R.FrameWidth = V[2];
    R.FrameHeight = V[3];
}

} // namespace

AnsiString ArtefactRecordFile(const AnsiString& Name)
{
    return Name + ".record";
}

AnsiString ArtefactStem(const AnsiString& ScriptFile)
{
    // Folder and .txt are dropped and unusual characters replaced, so ui\open file.txt gives
    // open_file. A name that is only .txt is left whole.
    size_t Start = ScriptFile.find_last_of("/\\");
    AnsiString Name = Start == AnsiString::npos ? ScriptFile : ScriptFile.substr(Start + 1);
    if (Name.size() > 4 && Name.compare(Name.size() - 4, 4, ".txt") == 0)
        Name.resize(Name.size() - 4);
    for (char& C : Name) {
        // Spelled out as ranges so that the result does not depend on the locale; bytes outside
        // ASCII become underscores.
        const bool Plain = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') ||
                           C == '-' || C == '_' || C == '.';
        if (!Plain)
            C = '_';
    }
    if (Name.size() > kMaxArtefactStem) {
        // A file name holds 255 characters: the longest artefact's tail
        // ("-100000-before-screen.png") and a temporary name's must fit beside
        // the stem, and two long names that differ late must stay two.
        unsigned Hash = 2166136261u;
        // Runs over the whole name before it is cut, so that a difference near the end still
        // reaches the tail.
        for (char C : Name)
            Hash = (Hash ^ static_cast<unsigned char>(C)) * 16777619u;
        char Tail[16];
        std::snprintf(Tail, sizeof Tail, "~%08x", Hash);
        // The tail is a tilde and eight hex digits, nine characters, so the result is exactly
        // kMaxArtefactStem long.
        Name = Name.substr(0, kMaxArtefactStem - 9) + Tail;
    }
    // The name is empty when the path ends in a separator.
    return Name.empty() ? AnsiString("script") : Name;
}

AnsiString ArtefactName(const AnsiString& Stem, int Line, bool Before)
{
    return Stem + "-" + IntToStr(Line) + (Before ? "-before" : "");
}

AnsiString FileInFolder(const AnsiString& Folder, const AnsiString& Name)
{
    // Without a folder the name stays relative, with no separator put in front.
    if (Folder.empty())
        return Name;
    const char Last = Folder[Folder.size() - 1];
    if (Last == '/' || Last == '\\')
        return Folder + Name;
    // A folder written with forward slashes only gets another one; otherwise, as for a plain out,
    // a backslash is added.
    const bool Slash = Folder.find('/') != AnsiString::npos && Folder.find('\\') == AnsiString::npos;
    return Folder + (Slash ? "/" : "\\") + Name;
}

AnsiString WriteArtefactRecord(const TArtefactRecord& R)
{
    AnsiString Out = AnsiString(kFirstLine) + "\n";
    Field(Out, "script", R.Script);
    Field(Out, "line", IntToStr(R.Line));
    Field(Out, "kind", R.Kind);
    Field(Out, "text", R.Text);
    Field(Out, "reason", R.Reason);
    Field(Out, "expected", R.Expected);
    Field(Out, "actual", R.Actual);
    Field(Out, "seconds", SecondsText(R.Seconds));
    Field(Out, "window", R.Window);
    // Left out when there is no picture, so that the reader keeps its defaults. The size follows
    // the name because ReadPicture takes the numbers from the end.
    if (!R.Picture.empty())
        Field(Out, "picture", R.Picture + " " + IntToStr(R.PictureWidth) + " " + IntToStr(R.PictureHeight));
    // A frame is written only along with a picture and with an area, which is also what ReadFrame
    // accepts.
    if (!R.Picture.empty() && R.FrameWidth > 0 && R.FrameHeight > 0)
        Field(Out, "frame", IntToStr(R.FrameLeft) + " " + IntToStr(R.FrameTop) + " " + IntToStr(R.FrameWidth) + " " +
                                IntToStr(R.FrameHeight));
    if (!R.Screen.empty())
        Field(Out, "screen", R.Screen + " " + IntToStr(R.ScreenWidth) + " " + IntToStr(R.ScreenHeight));
    Field(Out, "target", R.Target);
    Field(Out, "marked", R.Marked);
    // Depth 2, marked, with the label Button1 gives "node: 2 * Button1". The nodes carry only a
    // depth, so their order must be kept for the tree to be read back.
    for (const TArtefactNode& N : R.Tree)
        Field(Out, "node", IntToStr(N.Depth) + (N.Marked ? " * " : " - ") + N.Label);
    for (const TArtefactProperty& P : R.Properties)
        Field(Out, "property", P.Name + " = " + P.Value);
    for (const AnsiString& N : R.Notes)
        Field(Out, "note", N);
    return Out;
}

bool ReadArtefactRecord(const AnsiString& Text, TArtefactRecord& R)
{
    // Starts from defaults, so nothing from an earlier record remains and a missing row leaves its
    // field at the default.
    R = TArtefactRecord();
    size_t Pos = 0;
    bool First = true;
    while (Pos < Text.size()) {
        size_t End = Text.find('\n', Pos);
        if (End == AnsiString::npos)
            End = Text.size();
        AnsiString Row = Text.substr(Pos, End - Pos);
        Pos = End + 1;
        // Accepts text with CR LF line ends. No data is lost, since Escaped writes a carriage
        // return inside a value as \r.
        if (!Row.empty() && Row.back() == '\r')
            Row.pop_back();
        if (First) {
            if (Row != kFirstLine)
                return false;
            First = false;
            continue;
        }
        // The first ": " is the separator, because no key contains one while a value may. Rows
        // without it and rows with unknown keys are skipped.
        const size_t Colon = Row.find(": ");
        if (Colon == AnsiString::npos)
            continue;
        const AnsiString Key = Row.substr(0, Colon);
        const AnsiString Value = Unescaped(Row.substr(Colon + 2));
        if (Key == "script")
            R.Script = Value;
        else if (Key == "line")
            R.Line = std::atoi(Value.c_str());
        else if (Key == "kind")
            R.Kind = Value;
        else if (Key == "text")
            R.Text = Value;
        else if (Key == "reason")
            R.Reason = Value;
        else if (Key == "expected")
            R.Expected = Value;
        else if (Key == "actual")
            R.Actual = Value;
        else if (Key == "seconds")
            R.Seconds = std::atof(Value.c_str());
        else if (Key == "window")
            R.Window = Value;
        else if (Key == "picture")
            ReadPicture(Value, R.Picture, R.PictureWidth, R.PictureHeight);
        else if (Key == "frame")
            ReadFrame(Value, R);
        else if (Key == "screen")
            ReadPicture(Value, R.Screen, R.ScreenWidth, R.ScreenHeight);
        else if (Key == "target")
            R.Target = Value;
        else if (Key == "marked")
            R.Marked = Value;
        else if (Key == "node") {
            // "DEPTH * LABEL" or "DEPTH - LABEL"
            const size_t Space = Value.find(' ');
            // After the number come a blank, the mark and another blank, three characters from
            // Space on. An empty label passes; a shorter row is dropped.
            if (Space == AnsiString::npos || Space + 3 > Value.size())
                continue;
            TArtefactNode N;
            N.Depth = std::atoi(Value.c_str());
            N.Marked = Value[Space + 1] == '*';
            N.Label = Value.substr(Space + 3);
            R.Tree.push_back(N);
        } else if (Key == "property") {
            // Split at the first " = ", so "Caption = a = b" gives the name Caption and the value
            // a = b.
            const size_t Equals = Value.find(" = ");
            TArtefactProperty P;
            P.Name = Equals == AnsiString::npos ? Value : Value.substr(0, Equals);
            P.Value = Equals == AnsiString::npos ? AnsiString() : Value.substr(Equals + 3);
            R.Properties.push_back(P);
        } else if (Key == "note")
            R.Notes.push_back(Value);
    }
    // Still true when the text had no row at all, so an empty text is no record.
    return !First;
}

bool ReadWholeFile(const AnsiString& FileName, size_t MaxBytes, AnsiString& Data)
{
    Data.clear();
    std::FILE* F = std::fopen(FileName.c_str(), "rb");
    if (!F)
        return false;
    char Buffer[65536];
    bool Ok = true;
    for (;;) {
        const size_t N = std::fread(Buffer, 1, sizeof Buffer, F);
        if (N == 0)
            break;
        // Checked before the piece is added, so Data never grows past MaxBytes; a file of exactly
        // that size is accepted.
        if (Data.size() + N > MaxBytes) {
            Ok = false;
            break;
        }
        Data.append(Buffer, N);
    }
    // fread gives 0 both at the end of the file and on an error, and ferror tells them apart. On
    // failure Data is emptied, so a caller never gets part of a file.
    Ok = Ok && !std::ferror(F);
    std::fclose(F);
    if (!Ok)
        Data.clear();
    return Ok;
}
