/*
 * Turns a layout tree into live components in a fixed order of phases. ReadRoot checks the class,
 * marks the root as loading and names it, then ReadRecord and ReadChild walk the tree, setting a
 * record's properties before entering its children. References to components are queued during the
 * walk and resolved after it; then fields are bound, loading flags cleared and Loaded() called.
 * The lists in TFormReader record what has been done so far, so that Read can take it back through
 * Undo when a phase throws. The helpers ahead of the class search class tables by name and word
 * the messages.
 */
#include "FormReader.h"

#include <algorithm>
#include <utility>

namespace {

// The class's (or an ancestor's) entry named Name: spelled exactly first, then
// ignoring case, as the real reader compares identifiers.
template <class E, class L>
const E* FindInClass(TClass Class, const AnsiString& Name, L Entries)
{
    // The exact pass covers the whole ancestry before case is ignored. If a class has "caption"
    // and its parent "Caption", a search for "Caption" gives the parent's entry; within one pass
    // the derived class wins.
    for (int Exact = 1; Exact >= 0; --Exact)
        for (TClass C = Class; C; C = C->Parent)
            for (const E& Entry : Entries(C))
                if (Exact ? Entry.Name == Name : SameText(Entry.Name, Name))
                    return &Entry;
    return nullptr;
}

PPropInfo FindProp(TClass Class, const AnsiString& Name)
{
    // The lambda's explicit reference return type matters: without it the vector would be returned
    // by value, and the entry's address would point into a destroyed copy. The two lookups below
    // depend on the same thing.
    return FindInClass<TPropInfo>(Class, Name, [](TClass C) -> const std::vector<TPropInfo>& { return C->Props; });
}

const TMethodInfo* FindMethod(TClass Class, const AnsiString& Name)
{
    return FindInClass<TMethodInfo>(Class, Name,
                                    [](TClass C) -> const std::vector<TMethodInfo>& { return C->Methods; });
}

const TFieldInfo* FindField(TClass Class, const AnsiString& Name)
{
    return FindInClass<TFieldInfo>(Class, Name, [](TClass C) -> const std::vector<TFieldInfo>& { return C->Fields; });
}

// Gives the position of Ident in the property's name list, or -1. SetValue uses that position as
// the ordinal of an enumeration and as the bit number of a set member.
int FindIdent(PPropInfo P, const AnsiString& Ident)
{
    for (int Exact = 1; Exact >= 0; --Exact)
        for (int I = 0; I < P->EnumCount; ++I)
            if (Exact ? Ident == P->EnumNames[I] : SameText(Ident, P->EnumNames[I]))
                return I;
    return -1;
}

// Words a value so that it fits after "not" or "found" in a message. An identifier is quoted by
// name, since the name is often what is wrong.
AnsiString KindText(const TStreamValue& V)
{
    if (V.IsInteger())
        return "an integer";
    switch (V.Type) {
    case vaNull: return "Null";
    case vaList: return "a list";
    case vaExtended:
    case vaSingle:
    case vaDate:
    case vaCurrency: return "a floating-point number";
    case vaString:
    case vaLString:
    case vaUTF8String:
    case vaWString: return "a string";
    case vaIdent: return "the identifier " + V.Bytes;
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaBinary: return "binary data";
    case vaSet: return "a set";
    case vaNil: return "nil";
    case vaCollection: return "a collection";
    default: return "a value of an unknown type";
    }
}

// A wide string in the IDE's 8-bit text: units beyond one byte have no character.
AnsiString NarrowText(const TStreamValue& V)
{
    // Other types keep their bytes unchanged, which lets SetValue pass binary data through here as
    // well as text.
    if (V.Type != vaWString)
        return V.Bytes;
    AnsiString S;
    // Unit 0x00E9 becomes the byte 0xE9, while 0x20AC becomes a question mark. A surrogate pair is
    // two units and so gives two question marks.
    for (uint16_t U : V.WideUnits())
        S += U <= 0xFF ? static_cast<char>(U) : '?';
    return S;
}

// Serves a single read: the lists below start empty and are not cleared afterwards, so a second
// Read on the same object would work on leftovers.
class TFormReader {
public:
    explicit TFormReader(TComponent* Root) : FRoot(Root) {}

    void Read(const TStreamObject& Layout)
    {
        // Needed for failure alone. After success ReadRoot has already set the root's flag to
        // false.
        const bool WasLoading = FRoot->IsLoading();
        try {
            ReadRoot(Layout);
        } catch (...) {
            // Undo leaves the root's flag alone, so the root still counts as loading while its new
            // components are destroyed. The flag is put back after that.
            Undo();
            FRoot->SetLoading(WasLoading);
            throw;
        }
    }

private:
    // A property that names a component, set once every component exists.
    struct TFixup {
        // May be a sub-object reached through a dotted name, not just a component, hence TObject.
        TObject* Instance;
        PPropInfo Prop;
        AnsiString Name;
        // The position in the layout is kept because the walk is over when a failed reference is
        // reported.
        AnsiString Path;
    };

    TComponent* FRoot;
    std::vector<TComponent*> FCreated; // in creation order; destroyed again on failure
    std::vector<TComponent*> FLoaded;  // told Loaded() at the end, root first
    std::vector<TFixup> FFixups;
    // Fields that were assigned, with their components. Inherited components are listed too; Undo
    // tells them apart through FCreated.
    std::vector<std::pair<const TFieldInfo*, TComponent*>> FBound;

    // Callers rely on this not returning: the code after a failed null check uses the pointer
    // without a further test.
    [[noreturn]] static void Fail(const AnsiString& Path, const AnsiString& What)
    {
        throw EReadError("Error reading " + Path + ": " + What);
    }

    // A nameless record appears in paths by its class in parentheses, such as "(TMenuItem)".
    static AnsiString ObjectLabel(const TStreamObject& Rec)
    {
        return Rec.Name.empty() ? "(" + Rec.ClassName + ")" : Rec.Name;
    }

    void ReadRoot(const TStreamObject& Layout)
    {
        TClass RootClass = FRoot->ClassType();
        const AnsiString Path = ObjectLabel(Layout);
        bool ClassFits = false;
        // Walks from the root's class up to its ancestors, so a layout saved for a base class fits
        // a root of a derived class, but not the reverse.
        for (TClass C = RootClass; C && !ClassFits; C = C->Parent)
            ClassFits = SameText(Layout.ClassName, C->Name);
        if (!ClassFits)
            Fail(Path, "the layout of " + Layout.ClassName + " does not fit a " + RootClass->Name);

        // Set before the name and any property, so that setters can see that the values come from
        // a layout.
        FRoot->SetLoading(true);
        FLoaded.push_back(FRoot);
        if (!Layout.Name.empty())
            NameRoot(Layout.Name, Path);
        ReadRecord(FRoot, Layout, Path, 1);

        // Runs after the whole walk, when forward references have their targets, and before
        // Loaded(), so that components find their references in place there.
        for (const TFixup& F : FFixups)
            ResolveFixup(F);
        BindFields();
        // A separate pass: all flags are down before the first Loaded() runs, so that call meets
        // no component of this layout still marked as loading.
        for (TComponent* C : FLoaded)
            C->SetLoading(false);
        for (TComponent* C : FLoaded) {
            try {
                // Can still fail the whole read. The exception reaches Read, which also destroys
                // components whose Loaded() has already succeeded.
                C->Loaded();
            } catch (const EReadError&) {
                throw;
            } catch (const Exception& E) {
                Fail(ComponentPath(C), E.Message());
            }
        }
    }

    // Used after the walk, when the nesting is no longer at hand. It gives root and component
    // without the parents between: "ScriptForm.bRedraw", not "ScriptForm.Panel1.bRedraw".
    AnsiString ComponentPath(TComponent* C) const
    {
        AnsiString Path = FRoot->GetName().empty() ? "(" + FRoot->ClassName() + ")" : FRoot->GetName();
        if (C != FRoot)
            Path += "." + (C->GetName().empty() ? "(" + C->ClassName() + ")" : C->GetName());
        return Path;
    }

    // A second instance of a form gets the layout's name with a number, as its
    // owner's components must keep unique names.
    void NameRoot(const AnsiString& Name, const AnsiString& Path)
    {
        TComponent* Owner = FRoot->GetOwner();
        AnsiString Candidate = Name;
        // Without an owner the name is taken as it stands. If the owner already has Form and
        // Form_1, the candidates run Form, Form_1, Form_2 and the last one is used.
        for (int N = 1; Owner; ++N) {
            TComponent* Other = Owner->FindComponent(Candidate);
            // Finding the root itself means that it already bears this name, which is no clash.
            if (!Other || Other == FRoot)
                break;
            Candidate = Name + "_" + IntToStr(N);
        }
        try {
            FRoot->SetName(Candidate);
        } catch (const Exception& E) {
            Fail(Path, E.Message());
        }
    }

    void ReadRecord(TComponent* Instance, const TStreamObject& Rec, const AnsiString& Path, int Depth)
    {
        // The root is level 1, so level 256 is still read and level 257 fails. The check is needed
        // here too, because a layout can be passed in without having gone through a stream reader.
        if (Depth > MaxStreamNesting)
            Fail(Path, "components nest deeper than " + IntToStr(MaxStreamNesting) + " levels");
        // Properties are set in stream order, so with a repeated name the later value stands.
        // Children come afterwards and find their parent's own values already set.
        for (const TStreamProperty& P : Rec.Properties)
            ReadProperty(Instance, P, Path);
        for (const TStreamObject& Child : Rec.Children)
            ReadChild(Instance, Child, Path, Depth + 1);
    }

    void ReadChild(TComponent* Parent, const TStreamObject& Rec, const AnsiString& ParentPath, int Depth)
    {
        const AnsiString Path = ParentPath + "." + ObjectLabel(Rec);
        TComponent* Child = nullptr;
        if (Rec.Flags & ffInherited) {
            // The search goes through the root whatever the nesting, since the root owns the
            // components. A nameless inherited record cannot be looked up and fails below.
            Child = Rec.Name.empty() ? nullptr : FRoot->FindComponent(Rec.Name);
            if (!Child)
                Fail(Path, "the inherited component " + ObjectLabel(Rec) + " is not in " +
                               FRoot->ClassName());
            if (!SameText(Child->ClassName(), Rec.ClassName))
                Fail(Path, "the inherited component is a " + Child->ClassName() + ", not a " +
                               Rec.ClassName);
            // An inherited component joins FLoaded but not FCreated: it gets Loaded() again, yet
            // Undo must not delete it. Its name and parent stay as they are.
            Child->SetLoading(true);
            FLoaded.push_back(Child);
        } else {
            TClass Class = GetClass(Rec.ClassName);
            if (!Class)
                Fail(Path, "the class " + Rec.ClassName + " is not registered");
            if (!Class->Create)
                Fail(Path, "the class " + Rec.ClassName + " cannot be created by the form reader");
            try {
                // The owner is the root even for deeply nested records; Parent comes in through
                // SetParentComponent below.
                Child = Class->Create(FRoot);
            } catch (const Exception& E) {
                Fail(Path, E.Message());
            }
            // Recorded before naming and parenting, as either may throw, for instance on a
            // duplicate name. Recorded later, the component would be missed by Undo.
            FCreated.push_back(Child);
            Child->SetLoading(true);
            FLoaded.push_back(Child);
            try {
                Child->SetName(Rec.Name);
                Child->SetParentComponent(Parent);
            } catch (const EReadError&) {
                // An EReadError already carries its path. Passing it to Fail would put a second
                // "Error reading" prefix around it.
                throw;
            } catch (const Exception& E) {
                Fail(Path, E.Message());
            }
        }
        // Depth was already raised by the calling ReadRecord, so it is passed on unchanged.
        ReadRecord(Child, Rec, Path, Depth);
    }

    // "Font.Name": every part but the last names a sub-object.
    void ReadProperty(TObject* Instance, const TStreamProperty& P, const AnsiString& ObjectPath)
    {
        AnsiString Path = ObjectPath;
        size_t Start = 0;
        // For "Font.Name" the first round finds the dot at 4, fetches the Font object and moves
        // Start to 5. The second finds no dot and sets Name on that object. Path grows with each
        // part, so an error names the part that failed.
        for (;;) {
            size_t Dot = P.Name.find('.', Start);
            const AnsiString Part = P.Name.substr(Start, Dot == AnsiString::npos ? AnsiString::npos : Dot - Start);
            Path += "." + Part;
            if (Dot == AnsiString::npos) {
                SetProperty(Instance, Part, P.Value, Path);
                return;
            }
            PPropInfo Prop = FindProp(Instance->ClassType(), Part);
            if (!Prop)
                Fail(Path, "the property " + Part + " does not exist in " + Instance->ClassName());
            if (Prop->Kind != tkClass || !Prop->GetObject)
                Fail(Path, "the property " + Part + " has no sub-object to set " + P.Name.substr(Dot + 1) + " of");
            TObject* Sub = nullptr;
            try {
                Sub = Prop->GetObject(Instance);
            } catch (const Exception& E) {
                Fail(Path, E.Message());
            }
            // The getter exists but this instance has no object at present, unlike the check
            // above, which is about the property itself.
            if (!Sub)
                Fail(Path, "the property " + Part + " has no object to set " + P.Name.substr(Dot + 1) + " of");
            Instance = Sub;
            Start = Dot + 1;
        }
    }

    // TStrings is streamed through the pseudo-property Strings rather than a table
    // entry: its lines are its content, not a setting.
    static bool SetStrings(TObject* Instance, const AnsiString& Name, const TStreamValue& V,
                           const AnsiString& Path)
    {
        auto* Lines = dynamic_cast<TStrings*>(Instance);
        // False means "not handled", and SetProperty goes on to the normal table lookup. A
        // TStrings can therefore still have published properties of its own.
        if (!Lines || !SameText(Name, "Strings"))
            return false;
        if (V.Type != vaList)
            Fail(Path, "expected a list of strings, found " + KindText(V));
        // The texts are gathered before Clear, so a wrong element leaves the old lines untouched.
        // An empty list simply clears them.
        std::vector<AnsiString> Texts;
        for (const TStreamValue& E : V.List) {
            if (!E.IsString())
                Fail(Path, "expected a list of strings, found " + KindText(E) + " in it");
            Texts.push_back(NarrowText(E));
        }
        Lines->Clear();
        for (const AnsiString& T : Texts)
            Lines->Add(T);
        return true;
    }

    // Sets one undotted property and turns exceptions from setters into EReadError with the path.
    // The Strings case goes first because the table lookup would reject that name.
    void SetProperty(TObject* Instance, const AnsiString& Name, const TStreamValue& V, const AnsiString& Path)
    {
        try {
            if (SetStrings(Instance, Name, V, Path))
                return;
            PPropInfo Prop = FindProp(Instance->ClassType(), Name);
            if (!Prop)
                Fail(Path, "the property " + Name + " does not exist in " + Instance->ClassName());
            SetValue(Instance, Prop, V, Path);
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& E) {
            Fail(Path, E.Message()); // a setter's own complaint, e.g. an icon that is no icon
        }
    }

    [[noreturn]] static void WrongKind(PPropInfo Prop, const char* Expected, const TStreamValue& V,
                                       const AnsiString& Path)
    {
        Fail(Path, "the property " + Prop->Name + " takes " + Expected + ", not " + KindText(V));
    }

    // A missing setter in the property table marks the property as read-only. The value must
    // already be checked for the kind, as it is passed on unchanged.
    static void SetOrd(TObject* Instance, PPropInfo Prop, int64_t Value, const AnsiString& Path)
    {
        if (!Prop->SetOrd)
            Fail(Path, "the property " + Prop->Name + " is read-only");
        Prop->SetOrd(Instance, Value);
    }

    void SetValue(TObject* Instance, PPropInfo Prop, const TStreamValue& V, const AnsiString& Path)
    {
        switch (Prop->Kind) {
        case tkInteger: {
            int64_t Value = 0;
            if (V.IsInteger()) {
                // The accepted range joins the signed and unsigned 32-bit ranges. The casts below
                // wrap the upper half: 0xFF000000, or 4278190080, becomes -16777216, while -1
                // stays -1.
                if (V.Integer < INT32_MIN || V.Integer > int64_t(UINT32_MAX))
                    Fail(Path, "the value " + IntToStr(V.Integer) + " does not fit the property " + Prop->Name);
                Value = static_cast<int32_t>(static_cast<uint32_t>(V.Integer));
            } else if (V.Type == vaIdent) {
                // The property's own function translates the name and stores the number in Value;
                // its result tells whether the name is known.
                if (!Prop->IdentToInt || !Prop->IdentToInt(V.Bytes, Value))
                    Fail(Path, V.Bytes + " is not a value of the property " + Prop->Name);
            } else {
                WrongKind(Prop, "an integer", V, Path);
            }
            SetOrd(Instance, Prop, Value, Path);
            return;
        }
        case tkBoolean:
            if (V.Type != vaTrue && V.Type != vaFalse)
                WrongKind(Prop, "True or False", V, Path);
            SetOrd(Instance, Prop, V.Type == vaTrue, Path);
            return;
        case tkEnumeration: {
            if (V.Type != vaIdent)
                WrongKind(Prop, "an identifier", V, Path);
            int Value = FindIdent(Prop, V.Bytes);
            if (Value < 0)
                Fail(Path, V.Bytes + " is not a value of the property " + Prop->Name);
            SetOrd(Instance, Prop, Value, Path);
            return;
        }
        case tkSet: {
            if (V.Type != vaSet)
                WrongKind(Prop, "a set", V, Path);
            uint64_t Bits = 0;
            // Members at positions 0 and 2 give the mask 5. A repeated member changes nothing, and
            // an empty set stores 0, which clears the property.
            for (const AnsiString& M : V.Members) {
                int Bit = FindIdent(Prop, M);
                // The mask has 64 bits, so a name at position 64 or beyond is refused; shifting
                // that far would be undefined.
                if (Bit < 0 || Bit >= 64)
                    Fail(Path, M + " is not a member of the property " + Prop->Name);
                Bits |= uint64_t(1) << Bit;
            }
            SetOrd(Instance, Prop, static_cast<int64_t>(Bits), Path);
            return;
        }
        case tkLString:
            if (!V.IsString() && V.Type != vaBinary)
                WrongKind(Prop, "a string", V, Path);
            if (!Prop->SetStr)
                Fail(Path, "the property " + Prop->Name + " is read-only");
            Prop->SetStr(Instance, NarrowText(V));
            return;
        case tkClass:
            if (V.Type != vaIdent && V.Type != vaNil)
                WrongKind(Prop, "a component name or nil", V, Path);
            // Checked while reading, so ResolveFixup can call SetObject without testing it again.
            if (!Prop->SetObject)
                Fail(Path, "the property " + Prop->Name + " is read-only");
            // Nil needs no target and is applied at once. A name waits in FFixups, even if its
            // component already exists.
            if (V.Type == vaNil)
                Prop->SetObject(Instance, nullptr);
            else
                FFixups.push_back({Instance, Prop, V.Bytes, Path});
            return;
        case tkMethod: {
            if (V.Type != vaIdent)
                WrongKind(Prop, "the name of a handler", V, Path);
            // Handlers are looked up in the root's class, not in the class of the component that
            // has the event.
            const TMethodInfo* M = FindMethod(FRoot->ClassType(), V.Bytes);
            if (!M)
                Fail(Path, FRoot->ClassName() + " has no published method " + V.Bytes);
            // SetMethod receives the root as the object to call the handler on, and answers false
            // if the method does not fit.
            if (!Prop->SetMethod || !Prop->SetMethod(Instance, FRoot, *M))
                Fail(Path, "the method " + V.Bytes + " does not fit the event " + Prop->Name);
            return;
        }
        default:
            Fail(Path, "the property " + Prop->Name + " cannot be read from a layout");
        }
    }

    void ResolveFixup(const TFixup& F)
    {
        TComponent* Target = SameText(F.Name, FRoot->GetName()) ? FRoot : FindComponentNamed(F.Name);
        if (!Target)
            Fail(F.Path, "the component " + F.Name + " does not exist");
        // SetObject answers false for a target of the wrong type. That becomes an error naming the
        // target's actual class.
        bool Fits = false;
        try {
            Fits = F.Prop->SetObject(F.Instance, Target);
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& E) {
            Fail(F.Path, E.Message());
        }
        if (!Fits)
            Fail(F.Path, F.Name + " is a " + Target->ClassName() + ", which the property " + F.Prop->Name +
                             " does not take");
    }

    // Tries the root's own lookup first and scans for a match in any case after that. Where
    // several names differ only in case, the first in component order is taken.
    TComponent* FindComponentNamed(const AnsiString& Name) const
    {
        if (TComponent* C = FRoot->FindComponent(Name))
            return C;
        for (int I = 0; I < FRoot->ComponentCount(); ++I)
            if (SameText(FRoot->GetComponent(I)->GetName(), Name))
                return FRoot->GetComponent(I);
        return nullptr;
    }

    void BindFields()
    {
        for (TComponent* C : FLoaded) {
            if (C == FRoot || C->GetName().empty())
                continue;
            // A component without a matching field is normal and is skipped. A field that exists
            // but refuses the component's type fails the read.
            const TFieldInfo* Field = FindField(FRoot->ClassType(), C->GetName());
            if (!Field)
                continue;
            if (!Field->Assign(FRoot, C))
                Fail(ComponentPath(C), "the field " + Field->Name + " of " + FRoot->ClassName() +
                                                        " cannot hold a " + C->ClassName());
            FBound.push_back({Field, C});
        }
    }

    void Undo()
    {
        // Fields are cleared while the components still exist. Those holding inherited components
        // keep them, because these survive the failed read.
        for (const auto& [Field, Component] : FBound)
            if (std::find(FCreated.begin(), FCreated.end(), Component) != FCreated.end())
                Field->Assign(FRoot, nullptr);
        // Must come before the deletions, since FLoaded also points at the created components.
        // Inherited ones live on and must not stay marked as loading.
        for (TComponent* C : FLoaded)
            if (C != FRoot)
                C->SetLoading(false);
        // Last first: a control goes before the parent it was placed in.
        for (auto It = FCreated.rbegin(); It != FCreated.rend(); ++It)
            delete *It;
    }
};

} // namespace

void ReadComponentLayout(TComponent* Root, const TStreamObject& Layout)
{
    if (!Root)
        throw EReadError("Error reading " + Layout.Name + ": there is no component to read it into");
    // A fresh reader for each call, so that nothing carries over from an earlier layout.
    TFormReader(Root).Read(Layout);
}

void ReadComponentStream(TComponent* Root, const void* Data, size_t Size)
{
    // The stream is parsed completely before the root is touched, so malformed data raises its
    // error with the root unchanged.
    ReadComponentLayout(Root, ReadBinaryStream(Data, Size));
}
