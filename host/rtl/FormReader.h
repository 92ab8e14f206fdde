// The form reader: makes a component's layout real. Given a root (a form, say) and
// the tree of its layout, it creates the layout's components by class name, sets
// their published properties, binds events to the root's published methods and the
// root's published fields to the components of the same name. Portable: no
// <windows.h> here; finding the layout in a module's resources is the caller's part.
//
// Ownership as in the real class library: the root owns every component of its
// layout, however deeply the layout nests them; the nesting only decides each
// component's parent (SetParentComponent). When reading fails, every component the
// read created is destroyed again and the root's fields that pointed at them are
// cleared, so a failed read leaves no half-built components behind.
#pragma once

#include "Classes.h"
#include "FormStream.h"

// Applies Layout to Root. Layout's class must be Root's class or one of its
// ancestors. Records marked inherited refer to components that an ancestor's layout
// already made; they get new property values, nothing is created for them.
//
// Raises EReadError "Error reading <path>: <what>" for an unknown class, property,
// component or handler, a value of the wrong kind for its property, a duplicate name,
// or an exception a property setter raised (its message is kept). The path is the
// layout's nesting: "ScriptForm.Panel1.bRedraw.Font.Name".
//
// Property values by the property's kind:
//   tkInteger      integers (32 bits, or unsigned 32 bits as hex colours come), or a
//                  named value the property knows (clBtnFace)
//   tkBoolean      True / False
//   tkEnumeration  an identifier of the enumeration
//   tkSet          a set of its identifiers
//   tkLString      a string, or binary data as its bytes (Icon.Data, Picture.Data)
//   tkClass        "Sub.Prop = ..." sets Prop of the sub-object; "Prop = Name" refers
//                  to the component Name of the layout (resolved once every component
//                  exists, so a reference may come before its component), nil for none
//   tkMethod       the name of a published method of the root
// A TStrings sub-object takes "Strings = ( 'line' ... )". Names compare as the
// layout's author wrote them first, then ignoring case. Components keep the order of
// their records; a record's child position ([n] in the text) is not used.
void ReadComponentLayout(TComponent* Root, const TStreamObject& Layout);

// The same for a binary form stream (a module's RCDATA resource).
void ReadComponentStream(TComponent* Root, const void* Data, size_t Size);
