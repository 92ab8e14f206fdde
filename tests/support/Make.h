// Building a test's component tree by hand: Make<TButton>(Owner, "Button1") creates
// a component owned by Owner under that name; with a parent control as well, a
// control is put on it. Portable apart from the parent's overload.
#pragma once

#include "Classes.h"

#include <type_traits>

template <class T>
T* Make(TComponent* Owner, const AnsiString& Name)
{
    T* C = new T(Owner);
    C->SetName(Name);
    return C;
}

#ifdef _WIN32
#include "Controls.h"

template <class T>
T* Make(TComponent* Owner, TWinControl* Parent, const AnsiString& Name)
{
    T* C = Make<T>(Owner, Name);
    if constexpr (std::is_base_of_v<TControl, T>)
        if (Parent)
            C->SetParent(Parent);
    return C;
}
#endif
