// The form designer: Form1, the project's designed form (class TForm1), and what
// the component palette puts on it. A palette button chosen, then a click on Form1,
// makes a component of the button's class there; a double click on a palette
// button makes one at once. Each is named as the designer names them: the class
// name without its T and the next number no component of Form1 has (Button1,
// Button2, Label1), owned by Form1, selected in the Object Inspector, and declared
// in Unit1.h. A click on a component selects it. Form1 is made the first time it
// is needed (View|Toggle Form/Unit, the palette, its Project Manager node).
#pragma once

#include "Forms.h"

class TIde;

class TForm1 : public TForm {
    DECLARE_CLASS(TForm1)
public:
    explicit TForm1(TComponent* AOwner);
};

// The classes the palette offers, by page: {"Standard", "TButton"}, ...
struct TPaletteEntry {
    const char* Page;
    const char* ClassName;
};
const std::vector<TPaletteEntry>& PaletteEntries();

// "Button" for TButton: the stem the designer numbers.
AnsiString NameStem(const AnsiString& ClassName);
// Stem followed by the smallest number from 1 that no component of Owner is
// named (case aside), nor Owner itself.
AnsiString NextComponentName(const TComponent* Owner, const AnsiString& Stem);

class TDesigner {
public:
    explicit TDesigner(TIde& Ide) : FIde(Ide) {}

    // Form1, made and shown when there is none yet.
    TForm1* Form();
    TForm1* FormIfMade() const { return FForm; }
    // The class the palette has chosen (its button is down), or empty.
    AnsiString Chosen() const { return FChosen; }
    void Choose(const AnsiString& ClassName) { FChosen = ClassName; }
    // Makes a component of the class on Form1 with its top-left corner there (in
    // Form1's client area), or at the next free place when X is negative; selects
    // it. Raises EComponentError for a class the palette does not offer.
    TControl* Drop(const AnsiString& ClassName, int X = -1, int Y = -1);
    void Select(TComponent* Component);
    TComponent* Selected() const { return FSelected; }
    // Form1 and everything on it are gone (shutdown).
    void Forget();

private:
    void FormMouseDown(int X, int Y);

    TIde& FIde;
    TForm1* FForm = nullptr;
    TComponent* FSelected = nullptr;
    AnsiString FChosen;
    int FDropped = 0;
};
