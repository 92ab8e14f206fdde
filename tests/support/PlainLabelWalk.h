// The label rule as plainly as it reads, to hold the navigation library's quicker
// lookup against: the name runs to the first "[", the class to the next "]", the
// rest is the occurrence (the label ends at its first NUL); then one walk over
// the owner's components counting those of that name and class. Portable.
#pragma once

#include "Classes.h"

inline TComponent* PlainChildFromLabel(TComponent* Owner, AnsiString Label)
{
    Label = Label.substr(0, Label.find('\0'));
    const size_t Open = Label.find('[');
    const AnsiString Name = Label.substr(0, Open);
    AnsiString ClassName, Number;
    if (Open != AnsiString::npos) {
        const size_t Close = Label.find(']', Open + 1);
        ClassName = Label.substr(Open + 1, Close == AnsiString::npos ? AnsiString::npos : Close - Open - 1);
        if (Close != AnsiString::npos)
            Number = Label.substr(Close + 1);
    }
    const int Wanted = Number.empty() ? 1 : StrToInt(Number);
    int Count = 0;
    for (int I = 0; I < Owner->ComponentCount(); ++I) {
        TComponent* C = Owner->GetComponent(I);
        if (C->GetName() == Name && C->ClassName() == ClassName && ++Count == Wanted)
            return C;
    }
    return nullptr;
}
