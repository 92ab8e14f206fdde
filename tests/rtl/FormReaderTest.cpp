// The form reader against a small family of test classes: what a layout creates,
// who owns and parents it, how values reach the published properties, and that a
// layout it refuses names the place and leaves no components behind.
#include "FormReader.h"

#include <gtest/gtest.h>

namespace {

// Class names start with TFr so they cannot meet another test's classes in the
// shared registry.

const char* const kAlignNames[] = {"frNone", "frTop", "frClient"};
// The order must match kAlignNames, because the property is registered with that array and the
// index of a name becomes the stored value: frClient is index 2 in both. Moving an enumerator in
// one place only would give a control the wrong alignment.
enum TFrAlign { frNone, frTop, frClient };
const char* const kAnchorNames[] = {"akLeft", "akTop", "akRight", "akBottom"};

// Turns a named color into its number for the Color property. On false Value stays as it was, and
// the reader then reports the identifier as not being a value of the property, which the clPlaid
// case below relies on.
bool IdentToFrColor(const AnsiString& Ident, int64_t& Value)
{
    // The comma operator stores the number first and then yields true as the result.
    if (Ident == "clRed")
        return Value = 0x0000FF, true;
    // The cast makes the number -2147483633 before it widens to int64_t. Without it Value would be
    // 2147483663, which is more than an int property can hold.
    if (Ident == "clBtnFace")
        return Value = int32_t(0x8000000F), true;
    return false;
}

// A sub-object that each TFrControl holds by value and the reader reaches through dotted names
// such as Font.Name. The defaults differ from what kLayout sets, so a value that was not applied
// shows up in the test.
class TFrFont : public TPersistent {
    DECLARE_CLASS(TFrFont)
public:
    AnsiString GetName() const { return FName; }
    void SetName(const AnsiString& Value) { FName = Value; }
    int GetSize() const { return FSize; }
    void SetSize(int Value) { FSize = Value; }
    int GetColor() const { return FColor; }
    void SetColor(int Value) { FColor = Value; }

private:
    AnsiString FName = "MS Sans Serif";
    int FSize = 8;
    int FColor = 0;
};

// A control stand-in: one of each property kind, and a record of what the reader did.
class TFrControl : public TComponent {
    DECLARE_CLASS(TFrControl)
public:
    explicit TFrControl(TComponent* AOwner) : TComponent(AOwner) {}

    // Keeps the parent and records the name as it is at this moment. If a control were parented
    // before it was named, NameWhenParented would be empty instead of "bOk".
    void SetParentComponent(TComponent* Value) override
    {
        FParent = Value;
        NameWhenParented = GetName();
    }
    TComponent* GetParentComponent() const override { return FParent; }
    void Loaded() override
    {
        // Counted before the possible throw, so a call that fails is still a call.
        ++LoadedCount;
        // Sampled inside the call, because IsLoading() looked at afterwards could not tell whether
        // the state was cleared before or after Loaded ran.
        LoadingInLoaded = IsLoading();
        if (FFailOnLoad)
            throw EInvalidOperation("cannot finish loading");
    }

    int GetLeft() const { return FLeft; }
    void SetLeft(int Value) { FLeft = Value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    TFrAlign GetAlign() const { return FAlign; }
    void SetAlign(TFrAlign Value) { FAlign = Value; }
    unsigned GetAnchors() const { return FAnchors; }
    void SetAnchors(unsigned Value) { FAnchors = Value; }
    AnsiString GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& Value) { FCaption = Value; }
    // Like an icon's data: bytes of a known shape or an error.
    AnsiString GetData() const { return FData; }
    // Throws before it stores anything, so refused bytes leave the old data in place. The reader
    // has to turn this EConvertError into its own error with the path of the property in front:
    // "Error reading FrForm.bOk.Data: not an icon".
    void SetData(const AnsiString& Value)
    {
        // Compares at most the first three bytes, so shorter data is refused too: {00} is one zero
        // byte and fails, while {49434F00} is "ICO" and a zero byte and passes.
        if (Value.compare(0, 3, "ICO") != 0)
            throw EConvertError("not an icon");
        FData = Value;
    }
    int GetVersion() const { return 3; }
    // The control keeps ownership of the font. The const_cast is needed because the getter is
    // const, yet the reader writes through the returned pointer when it sets Font.Name or
    // Font.Size.
    TFrFont* GetFont() const { return const_cast<TFrFont*>(&FFont); }
    // Same arrangement as GetFont, but returned as the base class TStrings, which is what
    // Lines.Strings is filled through.
    TStrings* GetLines() const { return const_cast<TStringList*>(&FLines); }
    TFrControl* GetBuddy() const { return FBuddy; }
    // A plain reference to another component of the form; the control neither owns nor frees it.
    void SetBuddy(TFrControl* Value) { FBuddy = Value; }
    bool GetFailOnLoad() const { return FFailOnLoad; }
    // Lets a layout arm the exception in Loaded, so that the error comes after the component
    // exists and its property has been set.
    void SetFailOnLoad(bool Value) { FFailOnLoad = Value; }

    // Events are public data members, published through a member pointer instead of a getter and a
    // setter.
    TNotifyEvent OnClick;
    TKeyEvent OnKeyDown;
    int LoadedCount = 0;
    // Starts as true, the failing value, so that the check for false also fails if Loaded never
    // ran.
    bool LoadingInLoaded = true;
    AnsiString NameWhenParented = "(never parented)";

private:
    // The parent is kept apart from the owner: in kLayout the form owns bOk, but Panel1 is its
    // parent.
    TComponent* FParent = nullptr;
    int FLeft = 0;
    // True by default, so that "Enabled = False" in the layout has a visible effect.
    bool FEnabled = true;
    TFrAlign FAlign = frNone;
    unsigned FAnchors = 0;
    AnsiString FCaption;
    AnsiString FData;
    TFrFont FFont;
    TStringList FLines;
    TFrControl* FBuddy = nullptr;
    bool FFailOnLoad = false;
};

// Adds no properties of its own, so Align and Anchors on a panel must be found through the base
// class. It also gives the field Panel1 a type narrower than TFrControl, which the "field of
// another class" case needs.
class TFrPanel : public TFrControl {
    DECLARE_CLASS(TFrPanel)
public:
    using TFrControl::TFrControl;
};

// Registered, but not a control: a property that takes a TFrControl refuses it.
class TFrTimer : public TComponent {
    DECLARE_CLASS(TFrTimer)
public:
    using TComponent::TComponent;
};

// Registered like the others but impossible to instantiate, so the reader finds the class and
// still has to refuse it. That gives a different message from a class that is not registered.
class TFrAbstract : public TComponent {
    DECLARE_CLASS(TFrAbstract)
public:
    using TComponent::TComponent;
    // The pure virtual method is what makes the class abstract; nothing calls it.
    virtual void Run() = 0;
};

// The root object the layouts are read into. The reader looks up event handlers by name among its
// published methods, and sets its published fields to the components that have the same names.
class TFrForm : public TComponent {
    DECLARE_CLASS(TFrForm)
public:
    explicit TFrForm(TComponent* AOwner) : TComponent(AOwner) {}
    void Loaded() override { ++LoadedCount; }

    AnsiString GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& Value) { FCaption = Value; }
    TFrControl* GetActiveControl() const { return FActiveControl; }
    void SetActiveControl(TFrControl* Value) { FActiveControl = Value; }

    void bOkClick(TObject* Sender) { Clicks.push_back(Sender); }
    // Clearing Key, which is passed by reference, gives the caller a visible sign that the handler
    // ran. The signature differs from that of bOkClick on purpose, so that binding this method to
    // OnClick can be refused.
    void EditKeyDown(TObject*, Word& Key, TShiftState) { Key = 0; }

    TFrControl* bOk = nullptr;
    TFrPanel* Panel1 = nullptr;
    // Published, but no layout here has a component of this name, so it must stay null.
    TFrControl* NotInLayout = nullptr;
    std::vector<TObject*> Clicks;
    int LoadedCount = 0;

private:
    AnsiString FCaption;
    TFrControl* FActiveControl = nullptr;
};

IMPLEMENT_CLASS(TFrFont, TPersistent)
PUBLISHED_PROPERTY(TFrFont, "Name", tkLString, &TFrFont::GetName, &TFrFont::SetName);
PUBLISHED_PROPERTY(TFrFont, "Size", tkInteger, &TFrFont::GetSize, &TFrFont::SetSize);
// Registered by hand because the property information needs IdentToInt filled in. The lambda runs
// once during static initialization, and its result goes to the registrar.
static TPropRegistrar GFrFontColor(TFrFont::StaticClass(), [] {
    TPropInfo P = MakePropInfo<TFrFont>("Color", tkInteger, &TFrFont::GetColor, &TFrFont::SetColor, nullptr, 0);
    P.IdentToInt = IdentToFrColor;
    return P;
}());

IMPLEMENT_CLASS(TFrControl, TComponent)
PUBLISHED_PROPERTY(TFrControl, "Left", tkInteger, &TFrControl::GetLeft, &TFrControl::SetLeft);
PUBLISHED_PROPERTY(TFrControl, "Enabled", tkBoolean, &TFrControl::GetEnabled, &TFrControl::SetEnabled);
PUBLISHED_ENUM_PROPERTY(TFrControl, "Align", tkEnumeration, &TFrControl::GetAlign, &TFrControl::SetAlign,
                        kAlignNames);
// A name's index is its bit number, so [akLeft, akBottom] becomes bits 0 and 3, the value 9.
PUBLISHED_ENUM_PROPERTY(TFrControl, "Anchors", tkSet, &TFrControl::GetAnchors, &TFrControl::SetAnchors,
                        kAnchorNames);
PUBLISHED_PROPERTY(TFrControl, "Caption", tkLString, &TFrControl::GetCaption, &TFrControl::SetCaption);
PUBLISHED_PROPERTY(TFrControl, "Data", tkLString, &TFrControl::GetData, &TFrControl::SetData);
// The null setter makes the property read-only, and "Version = 4" must be refused.
PUBLISHED_PROPERTY(TFrControl, "Version", tkInteger, &TFrControl::GetVersion, nullptr);
// There is no setter here either, yet Font.Name can be set, since the reader only needs the getter
// to reach the sub-object.
PUBLISHED_PROPERTY(TFrControl, "Font", tkClass, &TFrControl::GetFont, nullptr);
PUBLISHED_PROPERTY(TFrControl, "Lines", tkClass, &TFrControl::GetLines, nullptr);
// A class property with a setter takes the name of another component. The component must be of the
// class the property holds: a TFrTimer is refused.
PUBLISHED_PROPERTY(TFrControl, "Buddy", tkClass, &TFrControl::GetBuddy, &TFrControl::SetBuddy);
PUBLISHED_PROPERTY(TFrControl, "FailOnLoad", tkBoolean, &TFrControl::GetFailOnLoad, &TFrControl::SetFailOnLoad);
PUBLISHED_EVENT(TFrControl, "OnClick", &TFrControl::OnClick);
PUBLISHED_EVENT(TFrControl, "OnKeyDown", &TFrControl::OnKeyDown);

IMPLEMENT_CLASS(TFrPanel, TFrControl)
IMPLEMENT_CLASS(TFrTimer, TComponent)
IMPLEMENT_CLASS(TFrAbstract, TComponent)

IMPLEMENT_CLASS(TFrForm, TComponent)
PUBLISHED_PROPERTY(TFrForm, "Caption", tkLString, &TFrForm::GetCaption, &TFrForm::SetCaption);
PUBLISHED_PROPERTY(TFrForm, "ActiveControl", tkClass, &TFrForm::GetActiveControl, &TFrForm::SetActiveControl);
PUBLISHED_METHOD(TFrForm, bOkClick);
PUBLISHED_METHOD(TFrForm, EditKeyDown);
PUBLISHED_FIELD(TFrForm, bOk);
PUBLISHED_FIELD(TFrForm, Panel1);
PUBLISHED_FIELD(TFrForm, NotInLayout);

// ActiveControl and Buddy name components that come later in the text, "font.size" differs in case
// from the registered names, and the timer has no name. Each of these is checked in
// LayoutBecomesComponents.
const char* const kLayout = R"(object FrForm: TFrForm
  Caption = 'Reader test'
  ActiveControl = bOk
  object Panel1: TFrPanel
    Align = frClient
    Anchors = [akLeft, akBottom]
    object bOk: TFrControl
      Left = 200
      Enabled = False
      Caption = 'OK'
      Font.Name = 'Arial'
      font.size = 12
      Font.Color = clBtnFace
      OnClick = bOkClick
      Buddy = Edit1
    end
    object Edit1: TFrControl
      Left = $FFFFFFFF
      Data = {49434F00}
      Lines.Strings = (
        'first'
        ''
        'third')
      OnKeyDown = EditKeyDown
    end
  end
  object TFrTimer
  end
end
)";

// Null when the name is missing or belongs to something that is not a TFrControl. Searching the
// form is enough for nested controls too, since the form owns them all.
TFrControl* Control(TComponent* Form, const char* Name)
{
    return dynamic_cast<TFrControl*>(Form->FindComponent(Name));
}

TEST(FormReader, LayoutBecomesComponents)
{
    TFrForm Form(nullptr);
    ReadComponentLayout(&Form, ReadTextLayout(kLayout, "FrForm.dfm"));

    EXPECT_EQ("FrForm", Form.GetName());
    EXPECT_EQ("Reader test", Form.GetCaption());
    // An assertion that stops the test, because GetComponent(3) is used below. The four are
    // Panel1, bOk, Edit1 and the nameless timer.
    ASSERT_EQ(4, Form.ComponentCount()) << "the form owns every component, nested or not";
    EXPECT_EQ("Panel1", Form.GetComponent(0)->GetName()) << "in layout order";
    EXPECT_EQ("TFrTimer", Form.GetComponent(3)->ClassName());
    EXPECT_EQ("", Form.GetComponent(3)->GetName());

    TFrControl* Panel = Control(&Form, "Panel1");
    TFrControl* Ok = Control(&Form, "bOk");
    TFrControl* Edit = Control(&Form, "Edit1");
    ASSERT_TRUE(Panel && Ok && Edit);
    EXPECT_EQ(&Form, Panel->GetParentComponent());
    EXPECT_EQ(Panel, Ok->GetParentComponent()) << "the record a control stands in is its parent";
    EXPECT_EQ("bOk", Ok->NameWhenParented) << "named before it is parented";

    EXPECT_EQ(frClient, Panel->GetAlign());
    EXPECT_EQ((1u << 0) | (1u << 3), Panel->GetAnchors());
    EXPECT_EQ(200, Ok->GetLeft());
    EXPECT_FALSE(Ok->GetEnabled());
    EXPECT_EQ("OK", Ok->GetCaption());
    EXPECT_EQ("Arial", Ok->GetFont()->GetName());
    EXPECT_EQ(12, Ok->GetFont()->GetSize()) << "names compare ignoring case";
    EXPECT_EQ(int32_t(0x8000000F), Ok->GetFont()->GetColor()) << "a named integer value";
    // $FFFFFFFF is 4294967295 in the layout tree and becomes -1 in the int property. The decimal
    // 5000000000 does not fit and is refused, as a case below shows.
    EXPECT_EQ(-1, Edit->GetLeft()) << "hex integers wrap to 32 bits";
    // The length is given because the literal ends in a zero byte that would otherwise be dropped.
    EXPECT_EQ(AnsiString("ICO\0", 4), Edit->GetData()) << "binary data reaches a string property";
    ASSERT_EQ(3, Edit->GetLines()->Count());
    EXPECT_EQ("third", Edit->GetLines()->Get(2));

    EXPECT_EQ(Edit, Ok->GetBuddy()) << "a reference to a component defined later";
    EXPECT_EQ(Ok, Form.GetActiveControl());
    EXPECT_EQ(Ok, Form.bOk);
    EXPECT_EQ(Form.GetComponent(0), Form.Panel1);
    EXPECT_EQ(nullptr, Form.NotInLayout);

    // Fired through the event itself, so the check covers the bound object as well as the method.
    Ok->OnClick(Ok);
    ASSERT_EQ(1u, Form.Clicks.size()) << "OnClick is bound to the form's bOkClick";
    EXPECT_EQ(Ok, Form.Clicks[0]);
    EXPECT_EQ("bOkClick", Ok->OnClick.HandlerName());
    Word Key = 13;
    Edit->OnKeyDown(Edit, Key, TShiftState());
    EXPECT_EQ(0, Key) << "OnKeyDown is bound to EditKeyDown";

    for (TFrControl* C : {Panel, Ok, Edit}) {
        EXPECT_EQ(1, C->LoadedCount) << C->GetName();
        EXPECT_FALSE(C->LoadingInLoaded) << C->GetName() << " was still loading in Loaded";
    }
    EXPECT_EQ(1, Form.LoadedCount);
    EXPECT_FALSE(Form.IsLoading());
}

TEST(FormReader, BinaryStreamAndSecondInstance)
{
    const AnsiString Binary = WriteBinaryStream(ReadTextLayout(kLayout, "FrForm.dfm"));
    // The shared owner matters: both forms are called FrForm in the stream, and the clash between
    // them under one owner is what forces the second name to change.
    TComponent Application(nullptr);
    auto* First = new TFrForm(&Application);
    auto* Second = new TFrForm(&Application);
    ReadComponentStream(First, Binary.data(), Binary.size());
    ReadComponentStream(Second, Binary.data(), Binary.size());
    EXPECT_EQ("FrForm", First->GetName());
    EXPECT_EQ("FrForm_1", Second->GetName()) << "its owner's components keep unique names";
    EXPECT_EQ(4, Second->ComponentCount());
    EXPECT_EQ("Arial", Second->bOk->GetFont()->GetName());
}

TEST(FormReader, InheritedRecordsChangeWhatTheAncestorMade)
{
    TFrForm Form(nullptr);
    ReadComponentLayout(&Form, ReadTextLayout(kLayout, "FrForm.dfm"));
    // Read on top of the form that kLayout has already filled. An "inherited" record must find the
    // existing component and change it, while an "object" record creates a new one, so the count
    // goes from 4 to 5.
    const char* const kDerived = "inherited FrForm2: TFrForm\n"
                                 "  inherited Panel1: TFrPanel\n"
                                 "    inherited bOk: TFrControl\n"
                                 "      Caption = 'Go'\n"
                                 "    end\n"
                                 "    object bCancel: TFrControl\n"
                                 "    end\n"
                                 "  end\n"
                                 "end\n";
    ReadComponentLayout(&Form, ReadTextLayout(kDerived, "FrForm2.dfm"));
    EXPECT_EQ("Go", Form.bOk->GetCaption());
    EXPECT_EQ(5, Form.ComponentCount()) << "only bCancel is new";
    EXPECT_EQ(Form.Panel1, Control(&Form, "bCancel")->GetParentComponent());
    // Loaded runs once for each layout read, so a component touched by both has been called twice.
    EXPECT_EQ(2, Form.bOk->LoadedCount);
}

TEST(FormReader, RefusedLayoutsNameThePlaceAndLeaveNothingBehind)
{
    struct TCase {
        const char* Shows;
        const char* Body; // the records inside "object FrForm: TFrForm ... end"
        // Searched for as a part of the error text, so a case may leave out the path in front.
        const char* Message;
    };
    // The path runs from the root to the place that failed, as in FrForm.Panel1.P2.P3.Caption. It
    // ends at Left for "Left.X = 1", because an integer has no sub-object to go into.
    const TCase kCases[] = {
        {"unknown class", "object bOk: TNoSuchButton\nend",
         "Error reading FrForm.bOk: the class TNoSuchButton is not registered"},
        {"class that cannot be created", "object X: TFrAbstract\nend",
         "Error reading FrForm.X: the class TFrAbstract cannot be created by the form reader"},
        {"unknown property", "object bOk: TFrControl\nNme = 1\nend",
         "Error reading FrForm.bOk.Nme: the property Nme does not exist in TFrControl"},
        {"unknown property of a sub-object", "object bOk: TFrControl\nFont.Nme = 'x'\nend",
         "Error reading FrForm.bOk.Font.Nme: the property Nme does not exist in TFrFont"},
        {"sub-object of an integer", "object bOk: TFrControl\nLeft.X = 1\nend",
         "Error reading FrForm.bOk.Left: the property Left has no sub-object to set X of"},
        {"string for an integer", "object bOk: TFrControl\nLeft = '12'\nend",
         "Error reading FrForm.bOk.Left: the property Left takes an integer, not a string"},
        {"integer beyond 32 bits", "object bOk: TFrControl\nLeft = 5000000000\nend",
         "Error reading FrForm.bOk.Left: the value 5000000000 does not fit the property Left"},
        {"unknown named value", "object bOk: TFrControl\nFont.Color = clPlaid\nend",
         "Error reading FrForm.bOk.Font.Color: clPlaid is not a value of the property Color"},
        {"integer for a boolean", "object bOk: TFrControl\nEnabled = 1\nend",
         "the property Enabled takes True or False, not an integer"},
        {"unknown enumeration value", "object bOk: TFrControl\nAlign = alClient\nend",
         "Error reading FrForm.bOk.Align: alClient is not a value of the property Align"},
        {"unknown set member", "object bOk: TFrControl\nAnchors = [akLeft, akMiddle]\nend",
         "akMiddle is not a member of the property Anchors"},
        {"read-only property", "object bOk: TFrControl\nVersion = 4\nend",
         "Error reading FrForm.bOk.Version: the property Version is read-only"},
        {"a setter's own error", "object bOk: TFrControl\nData = {00}\nend",
         "Error reading FrForm.bOk.Data: not an icon"},
        {"lines that are not a list", "object bOk: TFrControl\nLines.Strings = 'a'\nend",
         "Error reading FrForm.bOk.Lines.Strings: expected a list of strings, found a string"},
        {"unknown handler", "object bOk: TFrControl\nOnClick = bOkClik\nend",
         "Error reading FrForm.bOk.OnClick: TFrForm has no published method bOkClik"},
        {"handler of another event type", "object bOk: TFrControl\nOnClick = EditKeyDown\nend",
         "the method EditKeyDown does not fit the event OnClick"},
        {"reference to a missing component", "object bOk: TFrControl\nBuddy = Ghost\nend",
         "Error reading FrForm.bOk.Buddy: the component Ghost does not exist"},
        {"reference to a component of the wrong class", "object bOk: TFrControl\nBuddy = T1\nend\n"
                                                        "object T1: TFrTimer\nend",
         "T1 is a TFrTimer, which the property Buddy does not take"},
        {"duplicate name", "object bOk: TFrControl\nend\nobject bOk: TFrControl\nend",
         "Error reading FrForm.bOk: A component named bOk already exists"},
        {"field of another class", "object Panel1: TFrControl\nend",
         "Error reading FrForm.Panel1: the field Panel1 of TFrForm cannot hold a TFrControl"},
        {"inherited component that is not there", "inherited Gone: TFrControl\nend",
         "Error reading FrForm.Gone: the inherited component Gone is not in TFrForm"},
        {"Loaded fails", "object bOk: TFrControl\nFailOnLoad = True\nend",
         "Error reading FrForm.bOk: cannot finish loading"},
        {"error deep inside the layout",
         "object Panel1: TFrPanel\nobject P2: TFrPanel\nobject P3: TFrControl\nCaption = 1\nend\nend\nend",
         "Error reading FrForm.Panel1.P2.P3.Caption: the property Caption takes a string, not an integer"},
    };
    // Taken before any form of the loop exists; the check below adds 1 for the form that is still
    // alive at that point.
    const int Live = TComponent::LiveCount();
    for (const TCase& C : kCases) {
        // A new form for each case, so that nothing a refused layout did can affect the next one.
        TFrForm Form(nullptr);
        AnsiString Message;
        try {
            // The conversion to AnsiString comes first, since two character pointers cannot be
            // added. Body has no line end of its own, so one is put before the closing "end".
            ReadComponentLayout(&Form, ReadTextLayout(AnsiString("object FrForm: TFrForm\n") + C.Body + "\nend\n",
                                                      "FrForm.dfm"));
        } catch (const EReadError& E) {
            Message = E.Message();
        }
        // A layout that was accepted leaves Message empty, so the search fails and the case is
        // reported.
        EXPECT_NE(AnsiString::npos, Message.find(C.Message))
            << C.Shows << ": expected \"" << C.Message << "\", got \"" << Message << "\"";
        EXPECT_EQ(0, Form.ComponentCount()) << C.Shows << ": components were left behind";
        EXPECT_EQ(Live + 1, TComponent::LiveCount()) << C.Shows << ": components leaked or were lost";
        // The case may have created bOk and set this field before the error came, so the field has
        // to be cleared again when the component goes.
        EXPECT_EQ(nullptr, Form.bOk) << C.Shows << ": a field still points at a destroyed component";
        EXPECT_EQ(nullptr, Form.Panel1) << C.Shows;
        EXPECT_FALSE(Form.IsLoading()) << C.Shows;
    }
}

TEST(FormReader, LayoutOfAnotherClassIsRefused)
{
    TFrForm Form(nullptr);
    AnsiString Message;
    try {
        ReadComponentLayout(&Form, ReadTextLayout("object Other: TOtherForm\nend\n", "Other.dfm"));
    } catch (const EReadError& E) {
        Message = E.Message();
    }
    // Compared as a whole, unlike the table above. The class is checked before the name is
    // applied, which the next line confirms.
    EXPECT_EQ("Error reading Other: the layout of TOtherForm does not fit a TFrForm", Message);
    EXPECT_EQ("", Form.GetName()) << "nothing of the layout was applied";
}

} // namespace
