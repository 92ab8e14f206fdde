// TIde's designer side: what a component dropped on Form1 and an event handler
// named in the Object Inspector write into Unit1, and View|Toggle Form/Unit.
#include "Ide.h"

#include "Designer.h"
#include "EditorForm.h"

#include <cctype>

namespace {

// The name is pasted into C++ source as it stands, so only letters, digits and underscores pass,
// with no digit in front. The casts matter because the ctype functions are undefined for negative
// char values.
bool ValidHandlerName(const AnsiString& S)
{
    if (S.empty() || !(isalpha(static_cast<unsigned char>(S[0])) || S[0] == '_'))
        return false;
    for (char C : S)
        if (!(isalnum(static_cast<unsigned char>(C)) || C == '_'))
            return false;
    return true;
}

// Inserts Line (with its line break) after the first line of Text that starts
// with Marker; at the end when there is none.
AnsiString InsertAfter(const AnsiString& Text, const AnsiString& Marker, const AnsiString& Line)
{
    // The line break in front of Marker keeps a match in the middle of a line from counting. At is
    // the position of that break, so the search for the marker line's own end starts one character
    // later.
    const size_t At = Text.find("\n" + Marker);
    if (At == AnsiString::npos)
        return Text + Line;
    const size_t End = Text.find('\n', At + 1);
    const size_t Pos = End == AnsiString::npos ? Text.size() : End + 1;
    return Text.substr(0, Pos) + Line + Text.substr(Pos);
}

} // namespace

void TIde::ComponentAdded(const AnsiString& Name, const AnsiString& ClassName)
{
    if (FProject.Units.empty())
        return;
    TProjectUnit& Unit = FProject.Units[0];
    // Each line goes directly under the marker, so a later component is declared above an earlier
    // one.
    Unit.Header = InsertAfter(Unit.Header, "__published:", "    " + ClassName + " *" + Name + ";\n");
    Unit.Compiled = false;
    ShowStatus("Added " + Name + ": " + ClassName);
}

AnsiString TIde::HandlerOf(TComponent* Component, const AnsiString& Event) const
{
    // find leaves the map as it is, where operator[] would add an empty entry for each event asked
    // about.
    auto Found = FHandlers.find({Component, Event});
    return Found == FHandlers.end() ? AnsiString() : Found->second;
}

void TIde::WriteEventHandler(TComponent* Component, const AnsiString& Event, const AnsiString& Handler)
{
    if (!Component || FProject.Units.empty() || !ValidHandlerName(Handler))
        return;
    FHandlers[{Component, Event}] = Handler;
    TProjectUnit& Unit = FProject.Units[0];
    const AnsiString Declaration = "void __fastcall " + Handler + "(TObject *Sender);";
    // Looking for the whole declaration first keeps a second call for the same handler from
    // declaring it twice.
    if (Unit.Header.find(Declaration) == AnsiString::npos)
        Unit.Header = InsertAfter(Unit.Header, "__published:", "    " + Declaration + "\n");
    // The memo's text is what gets compiled, so the body is looked for and added there and not in
    // the unit's stored Source. A body already present is left untouched.
    TMemo* Memo = FEditor->MemoOf(0);
    const AnsiString Head = "void __fastcall TForm1::" + Handler + "(TObject *Sender)";
    AnsiString Source = Memo->GetText();
    if (Source.find(Head) == AnsiString::npos) {
        if (!Source.empty() && Source.back() != '\n')
            Source += "\r\n";
        Source += Head + "\r\n{\r\n\r\n}\r\n//---------------------------------------------------------------------------\r\n";
        Memo->GetLines()->SetText(Source);
        UnitChanged(0);
    }
    // The caret on the body's empty line.
    int Line = 0;
    for (int I = 0; I < Memo->GetLines()->Count(); ++I)
        if (Memo->GetLines()->Get(I) == Head)
            Line = I + 3;
    FEditor->GoToLine(0, Line);
    ShowStatus(Event + " of " + Component->GetName() + ": " + Handler);
}

void TIde::ToggleFormUnit()
{
    TForm1* Form = FDesigner->FormIfMade();
    // A form that has not been made counts as not in front, so the command then goes to the form
    // and selects it in the designer.
    if (!Form || !Form->Active()) {
        FDesigner->Form()->BringToFront();
        FDesigner->Select(FDesigner->Form());
    } else {
        FEditor->BringToFront();
    }
}
