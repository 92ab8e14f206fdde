/*
 * Looks up published members, reads and writes properties as text or ordinals, and keeps the
 * registry of classes by name. Lookups walk from a class up its Parent chain; the property they
 * find supplies the accessors that GetStrProp and SetStrProp choose by Kind. The text routines
 * share the name tables in TPropInfo, so enumeration and set names are written and read from one
 * source. The registry is one process-wide map used by the register, unregister and GetClass
 * calls, with no locking here.
 */
#include "Classes.h"

#include <map>

namespace {

// Classes by name. A class may be registered by more than one module under the same
// name (a test package, say); the latest registration answers until it goes away.
std::map<AnsiString, std::vector<TClass>>& Registry()
{
    // Built on first use, so classes can register during static initialization, whatever the order
    // of the modules' initializers.
    static std::map<AnsiString, std::vector<TClass>> R;
    return R;
}

void CollectProps(TClass C, std::vector<PPropInfo>& Out)
{
    if (!C)
        return;
    // Recursing before adding its own properties puts the root class first. The stored pointers
    // lead into each class's Props, so they hold only while those vectors stay unchanged.
    CollectProps(C->Parent, Out);
    for (const TPropInfo& P : C->Props)
        Out.push_back(&P);
}

AnsiString SetToText(PPropInfo P, int64_t Bits)
{
    AnsiString R = "[";
    bool First = true;
    for (int I = 0; I < P->EnumCount && I < 64; ++I) {
        // With the names a, b, c, the mask 5 gives "[a,c]". Bits at or beyond EnumCount have no
        // name and are left out.
        if (!((static_cast<uint64_t>(Bits) >> I) & 1u))
            continue;
        if (!First)
            R += ",";
        R += P->EnumNames[I];
        First = false;
    }
    return R + "]";
}

AnsiString Trimmed(const AnsiString& S)
{
    // Only spaces are stripped; a tab stays part of the text.
    size_t B = S.find_first_not_of(' ');
    if (B == AnsiString::npos)
        return AnsiString();
    size_t E = S.find_last_not_of(' ');
    return S.substr(B, E - B + 1);
}

} // namespace

bool TClassInfo::InheritsFrom(TClass Ancestor) const
{
    for (TClass C = this; C; C = C->Parent)
        if (C == Ancestor)
            return true;
    return false;
}

PPropInfo TClassInfo::FindProp(const AnsiString& PropName) const
{
    // The nearest class wins, so a property declared again in a descendant hides the ancestor's.
    // Names must match in case, here and in the method and field lookups.
    for (TClass C = this; C; C = C->Parent)
        for (const TPropInfo& P : C->Props)
            if (P.Name == PropName)
                return &P;
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const AnsiString& MethodName) const
{
    for (TClass C = this; C; C = C->Parent)
        for (const TMethodInfo& M : C->Methods)
            if (M.Name == MethodName)
                return &M;
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(const AnsiString& FieldName) const
{
    for (TClass C = this; C; C = C->Parent)
        for (const TFieldInfo& F : C->Fields)
            if (F.Name == FieldName)
                return &F;
    return nullptr;
}

// Counts a redeclared property once for each class that declares it, just as GetPropInfos lists
// it, so the result is a sufficient Capacity for that call.
int GetPropCount(TClass ClassInfo)
{
    int N = 0;
    for (TClass C = ClassInfo; C; C = C->Parent)
        N += static_cast<int>(C->Props.size());
    return N;
}

int GetPropInfos(TClass ClassInfo, PPropInfo* List, int Capacity)
{
    if (!List || Capacity <= 0)
        return 0;
    std::vector<PPropInfo> All;
    CollectProps(ClassInfo, All);
    int N = 0;
    for (PPropInfo P : All) {
        if (N >= Capacity)
            break;
        List[N++] = P;
    }
    return N;
}

PPropInfo GetPropInfo(TClass ClassInfo, const AnsiString& PropName)
{
    return ClassInfo ? ClassInfo->FindProp(PropName) : nullptr;
}

AnsiString GetStrProp(TObject* Instance, PPropInfo P)
{
    // A null argument or a missing getter gives empty text, not an exception; only the overload
    // that takes a name raises for an unknown property.
    if (!Instance || !P)
        return AnsiString();
    switch (P->Kind) {
    case tkLString:
        return P->GetStr ? P->GetStr(Instance) : AnsiString();
    case tkInteger: {
        if (!P->GetOrd)
            return AnsiString();
        int64_t V = P->GetOrd(Instance);
        AnsiString Ident;
        if (P->IntToIdent && P->IntToIdent(V, Ident))
            return Ident;
        return IntToStr(V);
    }
    case tkBoolean:
        return P->GetOrd ? (P->GetOrd(Instance) ? "True" : "False") : AnsiString();
    case tkEnumeration: {
        if (!P->GetOrd)
            return AnsiString();
        int64_t V = P->GetOrd(Instance);
        // A value outside the name table is shown as its number instead of indexing past the end.
        if (V >= 0 && V < P->EnumCount)
            return P->EnumNames[V];
        return IntToStr(V);
    }
    case tkSet:
        return P->GetOrd ? SetToText(P, P->GetOrd(Instance)) : AnsiString();
    case tkClass: {
        TObject* O = P->GetObject ? P->GetObject(Instance) : nullptr;
        if (!O)
            return AnsiString();
        if (auto* C = dynamic_cast<TComponent*>(O))
            return C->GetName();
        return "(" + O->ClassName() + ")";
    }
    case tkMethod:
        return P->GetMethodName ? P->GetMethodName(Instance) : AnsiString();
    default:
        return AnsiString();
    }
}

AnsiString GetStrProp(TObject* Instance, const AnsiString& PropName)
{
    if (!Instance)
        return AnsiString();
    PPropInfo P = GetPropInfo(Instance->ClassInfo(), PropName);
    if (!P)
        throw EInvalidOperation("Property " + PropName + " does not exist");
    return GetStrProp(Instance, P);
}

int GetEnumValue(PPropInfo P, const AnsiString& Ident)
{
    // Identifiers are compared exactly, case included.
    if (!P || !P->EnumNames)
        return -1;
    for (int I = 0; I < P->EnumCount; ++I)
        if (Ident == P->EnumNames[I])
            return I;
    return -1;
}

void SetStrProp(TObject* Instance, PPropInfo P, const AnsiString& Value)
{
    if (!Instance || !P)
        return;
    // Only builds the exception; each case throws it, before the text is parsed. So a read-only
    // property reports that even when the text is bad as well.
    auto ReadOnly = [&] { return EInvalidOperation("Property " + P->Name + " is read-only"); };
    switch (P->Kind) {
    case tkLString:
        if (!P->SetStr)
            throw ReadOnly();
        P->SetStr(Instance, Value);
        return;
    case tkInteger: {
        if (!P->SetOrd)
            throw ReadOnly();
        int64_t V = 0;
        // Named values are tried first, and text that is no known name must then pass StrToInt.
        if (P->IdentToInt && P->IdentToInt(Value, V))
            P->SetOrd(Instance, V);
        else
            P->SetOrd(Instance, StrToInt(Value));
        return;
    }
    case tkBoolean: {
        if (!P->SetOrd)
            throw ReadOnly();
        // Any mix of case is accepted, such as "TRUE", unlike enumeration names.
        AnsiString L = AnsiLowerCase(Value);
        if (L == "true")
            P->SetOrd(Instance, 1);
        else if (L == "false")
            P->SetOrd(Instance, 0);
        else
            throw EConvertError("'" + Value + "' is not a valid boolean value");
        return;
    }
    case tkEnumeration: {
        if (!P->SetOrd)
            throw ReadOnly();
        int V = GetEnumValue(P, Value);
        if (V < 0)
            throw EConvertError("'" + Value + "' is not a value of " + P->Name);
        P->SetOrd(Instance, V);
        return;
    }
    case tkSet: {
        if (!P->SetOrd)
            throw ReadOnly();
        AnsiString T = Trimmed(Value);
        if (T.size() < 2 || T.front() != '[' || T.back() != ']')
            throw EConvertError("'" + Value + "' is not a valid set");
        int64_t Bits = 0;
        AnsiString Body = T.substr(1, T.size() - 2);
        size_t Start = 0;
        // Start may equal the length, for an empty body or after a trailing comma; find and substr
        // both allow that. For "[a, c]" with the names a, b, c, the first pass sets bit 0 and the
        // second trims " c" and sets bit 2, giving 5.
        while (Start <= Body.size()) {
            size_t Comma = Body.find(',', Start);
            AnsiString Item = Trimmed(Body.substr(Start, Comma == AnsiString::npos ? AnsiString::npos : Comma - Start));
            // Empty items are skipped, so "[]" clears the set.
            if (!Item.empty()) {
                int V = GetEnumValue(P, Item);
                if (V < 0 || V >= 64)
                    throw EConvertError("'" + Item + "' is not a member of " + P->Name);
                Bits |= int64_t(1) << V;
            }
            if (Comma == AnsiString::npos)
                break;
            Start = Comma + 1;
        }
        // The setter runs once, after each item has been accepted, so a bad member leaves the
        // property untouched.
        P->SetOrd(Instance, Bits);
        return;
    }
    default:
        throw EInvalidOperation("Property " + P->Name + " cannot be set from text");
    }
}

int64_t GetOrdProp(TObject* Instance, PPropInfo P)
{
    // A 0 may also mean a null argument or a missing getter.
    return (Instance && P && P->GetOrd) ? P->GetOrd(Instance) : 0;
}

void SetOrdProp(TObject* Instance, PPropInfo P, int64_t Value)
{
    if (!Instance || !P)
        return;
    if (!P->SetOrd)
        throw EInvalidOperation("Property " + P->Name + " is read-only");
    P->SetOrd(Instance, Value);
}

void RegisterComponentClass(TClass Class)
{
    // Stores the pointer, not a copy, so the class information must stay alive until it is
    // unregistered.
    if (Class)
        Registry()[Class->Name].push_back(Class);
}

void UnRegisterComponentClass(TClass Class)
{
    if (!Class)
        return;
    auto It = Registry().find(Class->Name);
    if (It == Registry().end())
        return;
    auto& V = It->second;
    // Removes one entry per call, so a class registered twice needs two calls. Other classes of
    // the same name keep their order, and the last one left answers GetClass.
    for (auto I = V.begin(); I != V.end(); ++I)
        if (*I == Class) {
            V.erase(I);
            break;
        }
    // V refers to the list inside the map entry, so it must not be used after this erase.
    if (V.empty())
        Registry().erase(It);
}

TClass GetClass(const AnsiString& ClassName)
{
    auto It = Registry().find(ClassName);
    return (It == Registry().end() || It->second.empty()) ? nullptr : It->second.back();
}
