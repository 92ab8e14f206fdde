{
    // Both reads below assign this variable and nothing uses it afterwards, hence the cast to
    // void.
    AnsiString val;
    (void)val;
    bool b = false;
    (void)b;
    // Lines of every command of the tables on the test tree (tests/support/FakeIde.h):
    // each fails once and holds once. Replayed, and run as its export
    // (failing-lines.cpp, what --export-cpp prints for this file), both must fail the
    // same lines for the same reasons (ExportAgreementTest.cpp).
    { TNoDialogExpected Watch(5); if (!ClickButton("Application->IdeForm[TForm]->Nothing[TButton]")) CommandFailed(5, "ClickButton(\"Application->IdeForm[TForm]->Nothing[TButton]\");"); }
    { TNoDialogExpected Watch(6); if (!ClickMenuItem("Application->IdeForm[TForm]->Button1[TButton]")) CommandFailed(6, "ClickMenuItem(\"Application->IdeForm[TForm]->Button1[TButton]\");"); }
    { TNoDialogExpected Watch(7); if (!ClickMenuItem("Application->IdeForm[TForm]->PlainItem[TMenuItem]")) CommandFailed(7, "ClickMenuItem(\"Application->IdeForm[TForm]->PlainItem[TMenuItem]\");"); }
    { TNoDialogExpected Watch(8); if (!ClickButton("Application->IdeForm[TForm]->Button1[TButton]")) CommandFailed(8, "ClickButton(\"Application->IdeForm[TForm]->Button1[TButton]\");"); }
    // A check box is no TEdit, so this fails and Edit1 keeps its text.
    if (!SetEditText("Application->IdeForm[TForm]->Check1[TCheckBox]","x")) CommandFailed(9, "SetEditText(\"Application->IdeForm[TForm]->Check1[TCheckBox]\",\"x\");");
    // Later lines rely on this text: the read, both CheckEditText lines and the caption check of
    // Edit1 see "new", not the starting "hello".
    if (!SetEditText("Application->IdeForm[TForm]->Edit1[TEdit]","new")) CommandFailed(10, "SetEditText(\"Application->IdeForm[TForm]->Edit1[TEdit]\",\"new\");");
    // The test's click handler unchecks this box whenever it becomes checked, so the state asked
    // for here does not last.
    if (!SetCheckBox("Application->IdeForm[TForm]->Check1[TCheckBox]",true)) CommandFailed(11, "SetCheckBox(\"Application->IdeForm[TForm]->Check1[TCheckBox]\",true);");
    if (!SetCheckBox("Application->IdeForm[TForm]->Edit1[TEdit]",true)) CommandFailed(12, "SetCheckBox(\"Application->IdeForm[TForm]->Edit1[TEdit]\",true);");
    // The handler acts only on a checked box, so clearing it stays in effect for the checks below.
    if (!SetCheckBox("Application->IdeForm[TForm]->Check1[TCheckBox]",false)) CommandFailed(13, "SetCheckBox(\"Application->IdeForm[TForm]->Check1[TCheckBox]\",false);");
    // The page control is right; it is the value path that names no sheet.
    if (!SetActivePage("Application->IdeForm[TForm]->Pages[TPageControl]","Application->IdeForm[TForm]->Sheet9[TTabSheet]")) CommandFailed(14, "SetActivePage(\"Application->IdeForm[TForm]->Pages[TPageControl]\",\"Application->IdeForm[TForm]->Sheet9[TTabSheet]\");");
    // Leaves Sheet2 active, which decides both CheckActivePage lines.
    if (!SetActivePage("Application->IdeForm[TForm]->Pages[TPageControl]","Application->IdeForm[TForm]->Sheet2[TTabSheet]")) CommandFailed(15, "SetActivePage(\"Application->IdeForm[TForm]->Pages[TPageControl]\",\"Application->IdeForm[TForm]->Sheet2[TTabSheet]\");");
    // A getter returns the value, not success, so there is no result to test with an if as the
    // setters have; CommandRead follows the read instead.
    val=GetEditText("Application->IdeForm[TForm]->Pages[TPageControl]"); CommandRead(16, "val=GetEditText(\"Application->IdeForm[TForm]->Pages[TPageControl]\");");
    val=GetEditText("Application->IdeForm[TForm]->Edit1[TEdit]"); CommandRead(17, "val=GetEditText(\"Application->IdeForm[TForm]->Edit1[TEdit]\");");
    b=GetCheckBox("Application->IdeForm[TForm]->Edit1[TEdit]"); CommandRead(18, "b=GetCheckBox(\"Application->IdeForm[TForm]->Edit1[TEdit]\");");
    // An unchecked box reads false, yet this read succeeds, unlike the one above on an edit.
    b=GetCheckBox("Application->IdeForm[TForm]->Check1[TCheckBox]"); CommandRead(19, "b=GetCheckBox(\"Application->IdeForm[TForm]->Check1[TCheckBox]\");");
    // Fails because the edit now holds "new". A check's kept failure starts with the call and
    // carries no "line N", unlike a command's.
    CheckEditText("Application->IdeForm[TForm]->Edit1[TEdit]","old");
    CheckEditText("Application->IdeForm[TForm]->Edit1[TEdit]","new");
    CheckCheckBox("Application->IdeForm[TForm]->Nothing[TCheckBox]",true);
    CheckCheckBox("Application->IdeForm[TForm]->Check1[TCheckBox]",false);
    // Sheet1 is no longer active after the switch to Sheet2, so this one fails.
    CheckActivePage("Application->IdeForm[TForm]->Pages[TPageControl]","Application->IdeForm[TForm]->Sheet1[TTabSheet]");
    CheckActivePage("Application->IdeForm[TForm]->Pages[TPageControl]","Application->IdeForm[TForm]->Sheet2[TTabSheet]");
    // A menu item is no control, so it has no caption to read, whatever text is expected.
    CheckCaption("Application->IdeForm[TForm]->PlainItem[TMenuItem]","Plain");
    // For an edit the caption is its text.
    CheckCaption("Application->IdeForm[TForm]->Edit1[TEdit]","new");
    CheckCaption("Application->IdeForm[TForm]->Button1[TButton]","OK");
    CheckAbsent("Application->IdeForm[TForm]->Nothing[TButton]","0");
    // Fails because Edit1 exists; absence holds only where the path finds nothing, as above.
    CheckAbsent("Application->IdeForm[TForm]->Edit1[TEdit]","0");
}
