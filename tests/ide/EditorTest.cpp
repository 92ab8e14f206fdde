// The code editor's search edit: typed text and Enter select the next occurrence in
// the memo, round to the first again; text it cannot find is said so.
#include "IdeFixture.h"

#include "EditorForm.h"

TEST_F(TIdeFixture, EditorSearchEditFindsTheNextOccurrenceAndWraps)
{
    StartIde({});
    TEditorForm* Editor = FIde->Editor();
    HWND Search = Editor->SearchEdit->GetHandle();
    TMemo* Memo = Editor->SourceMemo;
    TypeChars(Search, "TForm1");

    // The unit's source names TForm1 three times.
    std::vector<int> Found;
    for (int I = 0; I < 4; ++I) {
        PressKey(Search, VK_RETURN);
        EXPECT_EQ("TForm1", Memo->GetSelText()) << "press " << I + 1;
        Found.push_back(Memo->GetSelStart());
    }
    EXPECT_LT(Found[0], Found[1]);
    EXPECT_LT(Found[1], Found[2]);
    EXPECT_EQ(Found[0], Found[3]) << "the fourth search wraps round to the first";
    EXPECT_EQ("", Editor->FindStatus->GetCaption());

    SendMessageA(Search, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("nowhere"));
    PressKey(Search, VK_RETURN);
    EXPECT_EQ("'nowhere' not found", Editor->FindStatus->GetCaption());
    EXPECT_EQ(Found[3], Memo->GetSelStart()) << "the selection stays";
}
