// Run-time type information: one TClassInfo per class, with the class's published
// properties, methods and fields. Each class declares these once (the macros in
// Classes.h); the same tables serve the form reader and the property browser.
// Portable: no <windows.h> here.
#pragma once

#include "System.h"

#include <functional>
#include <typeinfo>
#include <vector>

class TObject;
class TComponent;
struct TClassInfo;
using TClass = const TClassInfo*;

enum TTypeKind {
    tkUnknown,
    tkInteger,
    tkLString,
    tkBoolean,
    tkEnumeration,
    tkSet,
    tkClass,
    tkMethod,
};

// One published method, callable as an event handler. Code is the member function
// converted to a member of TObject; Signature tells which event type it fits.
struct TMethodInfo {
    AnsiString Name;
    const std::type_info* Signature = nullptr;
    void (TObject::*Code)() = nullptr;
};

// One published property. Which accessors are set depends on Kind:
//   tkInteger, tkBoolean, tkEnumeration, tkSet (bit mask): GetOrd/SetOrd
//   tkLString: GetStr/SetStr
//   tkClass: GetObject (a sub-object owned by the instance, or a reference to another
//     component); SetObject for a reference that can be set
//   tkMethod: GetMethodName/SetMethod (bind to a published method of Target)
// A missing setter means the property is read-only.
struct TPropInfo {
    AnsiString Name;
    TTypeKind Kind = tkUnknown;
    const char* const* EnumNames = nullptr; // identifiers of an enumeration or of a set's members
    int EnumCount = 0;

    // An integer property may have named values (a colour such as clWindowText, a
    // character set such as DEFAULT_CHARSET): the form reader accepts the names, and
    // GetStrProp shows a value by its name when it has one.
    std::function<bool(const AnsiString& Ident, int64_t& Value)> IdentToInt;
    std::function<bool(int64_t Value, AnsiString& Ident)> IntToIdent;

    std::function<int64_t(TObject*)> GetOrd;
    std::function<void(TObject*, int64_t)> SetOrd;
    std::function<AnsiString(TObject*)> GetStr;
    std::function<void(TObject*, const AnsiString&)> SetStr;
    std::function<TObject*(TObject*)> GetObject;
    // Answers false when Value is not of the property's class (null is always taken).
    std::function<bool(TObject* Instance, TObject* Value)> SetObject;
    std::function<AnsiString(TObject*)> GetMethodName;
    // Answers false when the method's signature does not fit the event.
    std::function<bool(TObject* Instance, TObject* Target, const TMethodInfo& Method)> SetMethod;
};
using PPropInfo = const TPropInfo*;

// One published field: a pointer member of a form that the form reader sets to the
// component of the same name. Assign answers false when the component has the wrong class.
struct TFieldInfo {
    AnsiString Name;
    std::function<bool(TObject* Instance, TComponent* Value)> Assign;
};

struct TClassInfo {
    TClassInfo(const char* AName, TClass AParent, TComponent* (*ACreate)(TComponent*),
               const void* AModule = nullptr)
        : Name(AName), Parent(AParent), Create(ACreate), Module(AModule)
    {
    }
    const char* Name;
    TClass Parent;
    // Constructs an instance with the given owner; null for classes the form reader
    // cannot create (abstract classes and non-components).
    TComponent* (*Create)(TComponent* Owner);
    // The module (on Win32 its HINSTANCE) that defines the class: a form's layout is
    // read from this module's resources.
    const void* Module;
    std::vector<TPropInfo> Props;     // this class's own, in declaration order
    std::vector<TMethodInfo> Methods; // this class's own
    std::vector<TFieldInfo> Fields;   // this class's own

    bool InheritsFrom(TClass Ancestor) const;
    // Searches this class and its ancestors.
    PPropInfo FindProp(const AnsiString& PropName) const;
    const TMethodInfo* FindMethod(const AnsiString& MethodName) const;
    const TFieldInfo* FindField(const AnsiString& FieldName) const;
};

// Number of published properties of the class, its ancestors' included.
int GetPropCount(TClass ClassInfo);
// Fills List with the published properties of the class, ancestors' first, each
// class's in declaration order, and answers how many were stored. Never writes more
// than Capacity slots: the rest of a longer list is left out.
int GetPropInfos(TClass ClassInfo, PPropInfo* List, int Capacity);
PPropInfo GetPropInfo(TClass ClassInfo, const AnsiString& PropName);

// Any property as text: strings as they are, integers in decimal, booleans and
// enumerations by name, sets as "[a,b]", a class property by its component's name
// (or "(TClassName)" for an object that is not a component, "" for none), an event
// by its handler's name. An exception raised by the getter leaves GetStrProp.
AnsiString GetStrProp(TObject* Instance, PPropInfo PropInfo);
AnsiString GetStrProp(TObject* Instance, const AnsiString& PropName);

// Sets a property from text: the inverse of GetStrProp for integer, string,
// boolean, enumeration and set properties. Raises EConvertError for text that does
// not fit the property, EInvalidOperation for read-only or class/event properties.
void SetStrProp(TObject* Instance, PPropInfo PropInfo, const AnsiString& Value);

int64_t GetOrdProp(TObject* Instance, PPropInfo PropInfo);
void SetOrdProp(TObject* Instance, PPropInfo PropInfo, int64_t Value);

// Index of Ident among the property's identifiers, or -1.
int GetEnumValue(PPropInfo PropInfo, const AnsiString& Ident);

// The class registry: classes the form reader creates by name. (Not RegisterClass:
// <windows.h> makes that name a macro.)
void RegisterComponentClass(TClass Class);
void UnRegisterComponentClass(TClass Class);
// The registered class of that name, or null.
TClass GetClass(const AnsiString& ClassName);
