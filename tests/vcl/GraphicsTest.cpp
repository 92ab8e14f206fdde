// Icons, pictures, fonts and colours: what a layout streams into them and what they
// hand to Windows.
#include "VclFixture.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <fstream>
#include <iterator>

namespace {

// The icon of the test layout, from the resource the build linked in: the layout's
// Icon.Data are the bytes of an .ico file.
AnsiString IconBytes()
{
    // The resource is looked up in the module this code is linked into, not in the process's main
    // executable, which is what a null module would mean.
    auto Module = static_cast<HMODULE>(const_cast<void*>(QV_THIS_MODULE));
    HRSRC Info = FindResourceA(Module, "TLAYOUTTESTFORM", reinterpret_cast<LPCSTR>(RT_RCDATA));
    const char* Data = static_cast<const char*>(LockResource(LoadResource(Module, Info)));
    // The length is passed because the stream is binary: without it the string would end at the
    // first zero byte.
    AnsiString Stream(Data, SizeofResource(Module, Info));
    // The .ico starts with 00 00 01 00 and the layout holds it whole.
    size_t At = Stream.find(AnsiString("\0\0\1\0\1\0", 6));
    // A stream without the marker gives an empty string, so the size check in the first test tells
    // a missing icon from a refused one.
    return At == AnsiString::npos ? AnsiString() : Stream.substr(At, 766);
}

} // namespace

class GraphicsTest : public VclTest {};

TEST_F(GraphicsTest, IconFromIcoBytesAndBadBytesRefused)
{
    const AnsiString Ico = IconBytes();
    ASSERT_EQ(766u, Ico.size());
    TIcon Icon;
    Icon.SetData(Ico);
    ASSERT_NE(nullptr, Icon.GetHandle());
    EXPECT_EQ(32, Icon.GetWidth());
    EXPECT_EQ(32, Icon.GetHeight());
    HICON Good = Icon.GetHandle();
    // Each case breaks at a later point: five bytes are less than the six-byte header, the x's are
    // no header, 300 of 766 bytes keep the header and entry but cut the image, and 22 bytes are
    // the header plus one 16-byte entry whose image would lie beyond the ten zeros that follow.
    const struct {
        const char* Case;
        AnsiString Bytes;
    } Bad[] = {
        {"too short", Ico.substr(0, 5)},
        {"not an icon", AnsiString(100, 'x')},
        {"image cut off", Ico.substr(0, 300)},
        {"entry pointing past the end", Ico.substr(0, 22) + AnsiString(10, '\0')},
    };
    for (const auto& B : Bad) {
        EXPECT_THROW(Icon.SetData(B.Bytes), EInvalidGraphic) << B.Case;
        EXPECT_EQ(Good, Icon.GetHandle()) << B.Case << ": the icon keeps what it had";
    }
    // Empty data is not an error like the cases above: it clears the icon.
    Icon.SetData("");
    EXPECT_EQ(nullptr, Icon.GetHandle());
}

TEST_F(GraphicsTest, IconGivenAHandleLeavesItAlive)
{
    // One bit a pixel makes 4 bytes for a row of 32, so each mask takes 32 * 4 = 128 bytes.
    BYTE And[32 * 4], Xor[32 * 4];
    memset(And, 0xFF, sizeof(And));
    memset(Xor, 0, sizeof(Xor));
    HICON Handle = CreateIcon(GetModuleHandleA(nullptr), 32, 32, 1, 1, And, Xor);
    ASSERT_NE(nullptr, Handle);
    {
        // The inner block ends the TIcon's life before the handle is tested.
        TIcon Icon;
        Icon.SetHandle(Handle);
        EXPECT_EQ(32, Icon.GetWidth());
    }
    ICONINFO Info{};
    EXPECT_TRUE(GetIconInfo(Handle, &Info)) << "a handle the icon did not make is not destroyed";
    // GetIconInfo hands out copies of the bitmaps, which the caller must delete apart from the
    // icon itself.
    DeleteObject(Info.hbmColor);
    DeleteObject(Info.hbmMask);
    DestroyIcon(Handle);
}

TEST_F(GraphicsTest, PictureDataIsTheClassNameThenTheIcon)
{
    const AnsiString Ico = IconBytes();
    auto* Form = NewForm();
    auto* Image = NewControl<TImage>(Form, 8, 16, 33, 33);
    TPicture* Picture = Image->GetPicture();
    // The name is a length byte and then its characters, so "\x05TIcon" is 1 + 5 = 6 bytes.
    Picture->SetData(AnsiString("\x05TIcon", 6) + Ico);
    ASSERT_NE(nullptr, Picture->GetIcon());
    EXPECT_EQ(AnsiString("\x05TIcon", 6) + Ico, Picture->GetData());
    EXPECT_EQ(33, Image->GetWidth()) << "the image keeps its size";
    EXPECT_THROW(Picture->SetData(AnsiString("\x07TBitmap", 8) + Ico), EInvalidGraphic);
    EXPECT_THROW(Picture->SetData(AnsiString("\x09TIcon", 6)), EInvalidGraphic) << "a name longer than the data";
    Image->SetAutoSize(true);
    EXPECT_EQ(32, Image->GetWidth()) << "AutoSize takes the picture's size";
    delete Form;
}

TEST_F(GraphicsTest, FontAndColourPropertiesByName)
{
    auto* Form = NewForm();
    auto* Edit = NewControl<TEdit>(Form, 8, 8, 100, 21);
    EXPECT_EQ("clWindow", GetStrProp(Edit, "Color"));
    SetStrProp(Edit, GetPropInfo(Edit->ClassInfo(), "Color"), "clRed");
    EXPECT_EQ(clRed, Edit->GetColor());
    SetStrProp(Edit, GetPropInfo(Edit->ClassInfo(), "Color"), "255");
    EXPECT_EQ("clRed", GetStrProp(Edit, "Color")) << "a value with a name shows by its name";
    EXPECT_TRUE(Edit->GetParentFont());
    Form->GetFont()->SetName("Arial");
    EXPECT_EQ("Arial", Edit->GetFont()->GetName()) << "ParentFont follows the form";
    // Changing the edit's own font object is enough to cut the link. It keeps the Arial it had
    // taken from the form, and the form's later change to Courier New passes it by.
    Edit->GetFont()->SetHeight(-16);
    EXPECT_FALSE(Edit->GetParentFont()) << "a font of its own ends ParentFont";
    Form->GetFont()->SetName("Courier New");
    EXPECT_EQ("Arial", Edit->GetFont()->GetName());
    EXPECT_EQ(reinterpret_cast<LRESULT>(Edit->GetFont()->GetHandle()),
              SendMessageA(Edit->GetHandle(), WM_GETFONT, 0, 0))
        << "the window uses the control's font";
    // The comma operator sets the style first and then yields the property's text. Each style is
    // the bit at its enum position, hence the shifts.
    EXPECT_EQ("[fsBold,fsItalic]", (Edit->GetFont()->SetStyle((1u << fsBold) | (1u << fsItalic)),
                                    GetStrProp(Edit->GetFont(), "Style")));
    delete Form;
}
