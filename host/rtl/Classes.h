// The object model of the class library: TObject, TPersistent, TComponent (the
// owner/owned tree every path walks), string lists, events, and the macros that
// declare a class's type information. Portable: no <windows.h> here.
#pragma once

#include "System.h"
#include "TypInfo.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

// Declares the type information of a class; put it first in the class body.
#define DECLARE_CLASS(Cls)                                                             \
public:                                                                                \
    static TClassInfo& StaticClass();                                                  \
    TClass ClassType() const override { return &Cls::StaticClass(); }                  \
                                                                                       \
private:

// Defines the type information of Cls (a direct descendant of Base) and registers
// the class by name while its module is loaded. Put it in the class's source file.
#define IMPLEMENT_CLASS(Cls, Base)                                                     \
    TClassInfo& Cls::StaticClass()                                                     \
    {                                                                                  \
        static TClassInfo Info(#Cls, &Base::StaticClass(), ::ClassCreator<Cls>(),      \
                               QV_THIS_MODULE);                                        \
        return Info;                                                                   \
    }                                                                                  \
    static ::TClassRegistrar QV_CONCAT(qvClass_, __LINE__)(Cls::StaticClass());

// The module this code is linked into.
#ifdef _WIN32
extern "C" char __ImageBase;
#define QV_THIS_MODULE (static_cast<const void*>(&__ImageBase))
#else
#define QV_THIS_MODULE nullptr
#endif

#define QV_CONCAT2(a, b) a##b
#define QV_CONCAT(a, b) QV_CONCAT2(a, b)

// PUBLISHED_PROPERTY(TEdit, "Text", tkLString, &TEdit::GetText, &TEdit::SetText);
// The setter may be nullptr. For tkEnumeration and tkSet use
// PUBLISHED_ENUM_PROPERTY with an array of the identifiers.
#define PUBLISHED_PROPERTY(Cls, Name, Kind, Get, Set)                                  \
    static ::TPropRegistrar QV_CONCAT(qvProp_, __LINE__)(                              \
        Cls::StaticClass(), ::MakePropInfo<Cls>(Name, Kind, Get, Set, nullptr, 0))
#define PUBLISHED_ENUM_PROPERTY(Cls, Name, Kind, Get, Set, Names)                      \
    static ::TPropRegistrar QV_CONCAT(qvProp_, __LINE__)(                              \
        Cls::StaticClass(),                                                            \
        ::MakePropInfo<Cls>(Name, Kind, Get, Set, Names,                               \
                            static_cast<int>(sizeof(Names) / sizeof(Names[0]))))
// PUBLISHED_EVENT(TButton, "OnClick", &TButton::OnClick): a TEvent member.
#define PUBLISHED_EVENT(Cls, Name, Member)                                             \
    static ::TPropRegistrar QV_CONCAT(qvProp_, __LINE__)(                              \
        Cls::StaticClass(), ::MakeEventPropInfo<Cls>(Name, Member))
// PUBLISHED_METHOD(TScriptForm, bRedrawClick): an event handler the form reader binds by name.
#define PUBLISHED_METHOD(Cls, Method)                                                  \
    static ::TMethodRegistrar QV_CONCAT(qvMethod_, __LINE__)(                          \
        Cls::StaticClass(), ::MakeMethodInfo<Cls>(#Method, &Cls::Method))
// PUBLISHED_FIELD(TScriptForm, Path): a pointer member set to the component of that name.
#define PUBLISHED_FIELD(Cls, Field)                                                    \
    static ::TFieldRegistrar QV_CONCAT(qvField_, __LINE__)(                            \
        Cls::StaticClass(), ::MakeFieldInfo<Cls>(#Field, &Cls::Field))

// The root of every object. Objects are created with new and destroyed with delete
// through the virtual destructor.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static TClassInfo& StaticClass();
    virtual TClass ClassType() const { return &TObject::StaticClass(); }
    // The class's type information, as GetPropInfos takes it.
    TClass ClassInfo() const { return ClassType(); }
    AnsiString ClassName() const { return ClassType()->Name; }
    bool InheritsFrom(TClass Ancestor) const { return ClassType()->InheritsFrom(Ancestor); }
};

// An object with published properties that can be streamed.
class TPersistent : public TObject {
    DECLARE_CLASS(TPersistent)
public:
    TPersistent() = default;
};

// A method bound to an object, called when the event fires. Calling an empty event
// does nothing. HandlerName is the published method's name when the form reader (or
// a caller) bound one by name; GetStrProp shows it.
template <class... A>
class TEvent {
public:
    TEvent() = default;
    TEvent(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, A...> &&
                                                !std::is_same_v<std::decay_t<F>, TEvent>>>
    TEvent(F Fn) : FFn(std::move(Fn))
    {
    }
    template <class T>
    TEvent(T* Target, void (T::*Code)(A...), const AnsiString& Name = AnsiString())
        : FFn([Target, Code](A... Args) { (Target->*Code)(std::forward<A>(Args)...); }),
          FName(Name)
    {
    }

    explicit operator bool() const { return static_cast<bool>(FFn); }
    void operator()(A... Args) const
    {
        if (FFn)
            FFn(std::forward<A>(Args)...);
    }
    const AnsiString& HandlerName() const { return FName; }

private:
    std::function<void(A...)> FFn;
    AnsiString FName;
};

using TNotifyEvent = TEvent<TObject*>;

// Shift state of a key or mouse event.
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
class TShiftState {
public:
    TShiftState() = default;
    TShiftState& operator<<(TShiftStateItem Item)
    {
        FBits |= 1u << Item;
        return *this;
    }
    bool Contains(TShiftStateItem Item) const { return (FBits >> Item) & 1u; }
    unsigned ToInt() const { return FBits; }
    bool operator==(const TShiftState& Other) const { return FBits == Other.FBits; }

private:
    unsigned FBits = 0;
};

using Word = uint16_t;
using TKeyEvent = TEvent<TObject*, Word&, TShiftState>;

enum TOperation { opInsert, opRemove };

// A component: a named object in the owner/owned tree. The owner destroys the
// components it owns when it is destroyed (the last one first); destroying a
// component removes it from its owner. Non-empty names are unique among one owner's
// components; empty names may repeat.
class TComponent : public TPersistent {
    DECLARE_CLASS(TComponent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    const AnsiString& GetName() const { return FName; }
    // Raises EComponentError for a name another component of the same owner has,
    // or one that is not an identifier (letters, digits, '_', not starting with a digit).
    virtual void SetName(const AnsiString& NewName);
    int GetTag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    TComponent* GetOwner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // Index from 0 to ComponentCount() - 1; raises EComponentError outside that range.
    // Inline: path lookups call it once for every component they pass.
    TComponent* GetComponent(int Index) const
    {
        if (Index < 0 || Index >= ComponentCount())
            IndexError(Index);
        return FComponents[static_cast<size_t>(Index)];
    }
    int GetComponentIndex() const;
    // From this many owned components on, an owner keeps them indexed by name and
    // FindComponent takes the same time however many there are; below, it scans.
    static constexpr size_t NameIndexFrom = 64;
    TComponent* FindComponent(const AnsiString& AName) const;

    // Takes AComponent away from its current owner (if any) and appends it here.
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Destroys every owned component, the last one first.
    void DestroyComponents();

    // The form reader calls this with the object a component stands in (a control's
    // parent control). Components that have no parent ignore it.
    virtual void SetParentComponent(TComponent* Value);
    virtual TComponent* GetParentComponent() const { return nullptr; }
    // Called by the form reader once every property of the layout has been set.
    virtual void Loaded() {}
    // Told when a component it owns is inserted or removed, and when a component
    // it asked to be told about (FreeNotification) is destroyed.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    bool IsLoading() const { return FLoading; }
    void SetLoading(bool Value) { FLoading = Value; }
    bool IsDestroying() const { return FDestroying; }

    // Components alive in the process, for leak checks.
    static int LiveCount();

protected:
    // Marks the component as being destroyed; descendants call it first in their
    // destructors so that notifications reaching them meanwhile can tell.
    void Destroying() { FDestroying = true; }

private:
    [[noreturn]] static void IndexError(int Index);
    // The owned components by name, kept once there are many of them, so that
    // naming and inserting one does not scan all the others.
    using TNameIndex = std::unordered_map<AnsiString, TComponent*>;
    void IndexName(TComponent* AComponent);
    void UnindexName(TComponent* AComponent);

    AnsiString FName;
    int FTag = 0;
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::unique_ptr<TNameIndex> FNameIndex;
    std::vector<TComponent*> FFreeNotifies;
    bool FLoading = false;
    bool FDestroying = false;
};

// The root of component paths. The Win32 class library sets it to Application;
// tests may install any component.
TComponent* GetPathRoot();
void SetPathRoot(TComponent* Root);

// Component paths name a component by the labels of its owners' chain:
// kPathRoot, then kPathSeparator and one label per level. The navigation library
// resolves them; the IDE's tree dump writes them.
constexpr char kPathSeparator[] = "->";
constexpr char kPathRoot[] = "Application";
// The label of a component of that name and class that is the Rank-th (from 1)
// of that name and class among its owner's components: Name + "[" + ClassName +
// "]", then Rank when it is 2 or more.
AnsiString ComponentLabel(const AnsiString& Name, const AnsiString& ClassName, int Rank);
// The labels of all of Owner's components, in component order, in one pass.
std::vector<AnsiString> ComponentLabels(const TComponent* Owner);

// An ordered list of text lines.
class TStrings : public TPersistent {
    DECLARE_CLASS(TStrings)
public:
    virtual int Count() const = 0;
    virtual AnsiString Get(int Index) const = 0;
    virtual void Put(int Index, const AnsiString& S);
    virtual void Insert(int Index, const AnsiString& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual int Add(const AnsiString& S);
    int IndexOf(const AnsiString& S) const;
    // The lines joined, each followed by CR LF.
    virtual AnsiString GetText() const;
    // Splits at CR LF, CR or LF.
    virtual void SetText(const AnsiString& Text);
    void Assign(const TStrings& Source);
    AnsiString operator[](int Index) const { return Get(Index); }

    // Between BeginUpdate and the matching EndUpdate a list shown on screen is not
    // redrawn item by item; calls nest.
    void BeginUpdate();
    void EndUpdate();

protected:
    // Told when the first BeginUpdate starts an update and the last EndUpdate ends it.
    virtual void SetUpdateState(bool Updating);

private:
    int FUpdateCount = 0;
};

// Keeps a list in update state for a scope, whatever leaves it.
class TStringsUpdate {
public:
    explicit TStringsUpdate(TStrings* Strings) : FStrings(Strings) { FStrings->BeginUpdate(); }
    ~TStringsUpdate() { FStrings->EndUpdate(); }
    TStringsUpdate(const TStringsUpdate&) = delete;
    TStringsUpdate& operator=(const TStringsUpdate&) = delete;

private:
    TStrings* FStrings;
};

class TStringList : public TStrings {
    DECLARE_CLASS(TStringList)
public:
    TStringList() = default;
    int Count() const override { return static_cast<int>(FItems.size()); }
    AnsiString Get(int Index) const override;
    void Put(int Index, const AnsiString& S) override;
    void Insert(int Index, const AnsiString& S) override;
    void Delete(int Index) override;
    void Clear() override { FItems.clear(); }

private:
    std::vector<AnsiString> FItems;
};

// ---- Type information plumbing used by the macros above ----

// Published methods are stored as members of TObject with no arguments and cast back
// to their own signature (checked against Signature) before they are called.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"

template <class T>
TComponent* (*ClassCreator())(TComponent*)
{
    if constexpr (std::is_base_of_v<TComponent, T> && !std::is_abstract_v<T> &&
                  std::is_constructible_v<T, TComponent*>)
        return [](TComponent* Owner) -> TComponent* { return new T(Owner); };
    else
        return nullptr;
}

struct TClassRegistrar {
    explicit TClassRegistrar(TClassInfo& Info) : FInfo(Info) { RegisterComponentClass(&Info); }
    ~TClassRegistrar() { UnRegisterComponentClass(&FInfo); }
    TClassInfo& FInfo;
};
struct TPropRegistrar {
    TPropRegistrar(TClassInfo& Info, TPropInfo Prop) { Info.Props.push_back(std::move(Prop)); }
};
struct TMethodRegistrar {
    TMethodRegistrar(TClassInfo& Info, TMethodInfo M) { Info.Methods.push_back(std::move(M)); }
};
struct TFieldRegistrar {
    TFieldRegistrar(TClassInfo& Info, TFieldInfo F) { Info.Fields.push_back(std::move(F)); }
};

// The accessors and events may be members of an ancestor B of the class T whose
// table they go into (TEdit publishes TControl's GetText as "Text").
template <class T, class B, class G, class S>
TPropInfo MakePropInfo(const char* Name, TTypeKind Kind, G (B::*Get)() const, S Set,
                       const char* const* Names, int NameCount)
{
    static_assert(std::is_base_of_v<B, T>, "the getter must be a member of the class or an ancestor");
    TPropInfo P;
    P.Name = Name;
    P.Kind = Kind;
    P.EnumNames = Names;
    P.EnumCount = NameCount;
    using V = std::decay_t<G>;
    if constexpr (std::is_same_v<V, AnsiString>) {
        P.GetStr = [Get](TObject* O) { return (static_cast<T*>(O)->*Get)(); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            P.SetStr = [Set](TObject* O, const AnsiString& Value) { (static_cast<T*>(O)->*Set)(Value); };
    } else if constexpr (std::is_pointer_v<V>) {
        P.GetObject = [Get](TObject* O) -> TObject* { return (static_cast<T*>(O)->*Get)(); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            P.SetObject = [Set](TObject* O, TObject* Value) {
                auto* Typed = dynamic_cast<V>(Value);
                if (Value && !Typed)
                    return false;
                (static_cast<T*>(O)->*Set)(Typed);
                return true;
            };
    } else {
        P.GetOrd = [Get](TObject* O) { return static_cast<int64_t>((static_cast<T*>(O)->*Get)()); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            P.SetOrd = [Set](TObject* O, int64_t Value) { (static_cast<T*>(O)->*Set)(static_cast<V>(Value)); };
    }
    return P;
}

template <class T, class B, class... A>
TPropInfo MakeEventPropInfo(const char* Name, TEvent<A...> B::*Member)
{
    static_assert(std::is_base_of_v<B, T>, "the event must be a member of the class or an ancestor");
    TPropInfo P;
    P.Name = Name;
    P.Kind = tkMethod;
    P.GetMethodName = [Member](TObject* O) { return (static_cast<T*>(O)->*Member).HandlerName(); };
    P.SetMethod = [Member](TObject* O, TObject* Target, const TMethodInfo& M) {
        if (!M.Signature || *M.Signature != typeid(void(A...)))
            return false;
        auto Code = reinterpret_cast<void (TObject::*)(A...)>(M.Code);
        static_cast<T*>(O)->*Member = TEvent<A...>(Target, Code, M.Name);
        return true;
    };
    return P;
}

template <class T, class... A>
TMethodInfo MakeMethodInfo(const char* Name, void (T::*Method)(A...))
{
    TMethodInfo M;
    M.Name = Name;
    M.Signature = &typeid(void(A...));
    M.Code = reinterpret_cast<void (TObject::*)()>(static_cast<void (TObject::*)(A...)>(Method));
    return M;
}

template <class T, class F>
TFieldInfo MakeFieldInfo(const char* Name, F* T::*Field)
{
    TFieldInfo Info;
    Info.Name = Name;
    Info.Assign = [Field](TObject* O, TComponent* Value) {
        F* Typed = dynamic_cast<F*>(Value);
        if (Value && !Typed)
            return false;
        static_cast<T*>(O)->*Field = Typed;
        return true;
    };
    return Info;
}
#pragma GCC diagnostic pop
