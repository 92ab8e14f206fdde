{
    // One variable takes the result of each read below and is overwritten by the next, so no line
    // may rely on an earlier value. The cast to void keeps a script without a reading command from
    // leaving it unused.
    AnsiString val;
    (void)val;
    // Lines of every command of the controls on the test form (tests/controls/ControlsForm.h):
    // each holds once and fails once, in that order. Replayed, and run as its export
    // (control-lines.cpp, what --export-cpp prints for this file), both must fail the
    // same lines for the same reasons (ControlCommandsTest.cpp).
    if (!SetListItem("Application->ControlsForm[TForm]->Files[TListBox]","Unit2.cpp")) CommandFailed(5, "SetListItem(\"Application->ControlsForm[TForm]->Files[TListBox]\",\"Unit2.cpp\");");
    // Fails because the list has no such item: it holds Unit1.cpp, Warning, Unit2.cpp, Warning.
    // The number given to CommandFailed is the line's place in the script, with comment lines
    // counted: four of them come first, so the commands start at 5 and this one is 6. A line added
    // or removed shifts every number after it.
    if (!SetListItem("Application->ControlsForm[TForm]->Files[TListBox]","Unit3.cpp")) CommandFailed(6, "SetListItem(\"Application->ControlsForm[TForm]->Files[TListBox]\",\"Unit3.cpp\");");
    // The index counts from 0, so 3 is the fourth and last item, the second Warning. The item's
    // text occurs twice, and the index says which one is meant. The check for Warning below
    // depends on this selection.
    if (!SetListIndex("Application->ControlsForm[TForm]->Files[TListBox]","3")) CommandFailed(7, "SetListIndex(\"Application->ControlsForm[TForm]->Files[TListBox]\",\"3\");");
    // Out of range, since four items give the indexes 0 to 3. The selection must stay on 3 for the
    // later check to hold.
    if (!SetListIndex("Application->ControlsForm[TForm]->Files[TListBox]","9")) CommandFailed(8, "SetListIndex(\"Application->ControlsForm[TForm]->Files[TListBox]\",\"9\");");
    // A read returns text, not success, so there is no result to test with an if. CommandRead gets
    // the line number and the text but not val, so it stays directly behind its read.
    val=GetListItems("Application->ControlsForm[TForm]->Files[TListBox]"); CommandRead(9, "val=GetListItems(\"Application->ControlsForm[TForm]->Files[TListBox]\");");
    // Fails by the kind of control: an edit has no list of items.
    val=GetListItems("Application->ControlsForm[TForm]->Name[TEdit]"); CommandRead(10, "val=GetListItems(\"Application->ControlsForm[TForm]->Name[TEdit]\");");
    val=GetListItem("Application->ControlsForm[TForm]->Files[TListBox]"); CommandRead(11, "val=GetListItem(\"Application->ControlsForm[TForm]->Files[TListBox]\");");
    val=GetListItem("Application->ControlsForm[TForm]->Nothing[TListBox]"); CommandRead(12, "val=GetListItem(\"Application->ControlsForm[TForm]->Nothing[TListBox]\");");
    // Check commands are called without a number or a CommandFailed, but they still take up script
    // lines: the read above is 12, eight checks follow, and the double click after them is 21.
    CheckListItem("Application->ControlsForm[TForm]->Files[TListBox]","Warning");
    // The item is in the list but is not the selected one, so this fails where the next check,
    // which looks through the whole list, holds for the same text.
    CheckListItem("Application->ControlsForm[TForm]->Files[TListBox]","Unit1.cpp");
    CheckListHolds("Application->ControlsForm[TForm]->Files[TListBox]","Unit1.cpp");
    CheckListHolds("Application->ControlsForm[TForm]->Files[TListBox]","Unit9.cpp");
    CheckListCount("Application->ControlsForm[TForm]->Files[TListBox]","4");
    CheckListCount("Application->ControlsForm[TForm]->Files[TListBox]","5");
    // The doubled backslash passes a backslash and an n, two characters, not a line break. The
    // command itself has to take them as the separator between items. Order and duplicates count
    // here, as Warning is named twice.
    CheckListItems("Application->ControlsForm[TForm]->Files[TListBox]","Unit1.cpp\\nWarning\\nUnit2.cpp\\nWarning");
    // Fails although the list starts with this item, because the whole list is compared.
    CheckListItems("Application->ControlsForm[TForm]->Files[TListBox]","Unit1.cpp");
    if (!DoubleClickListItem("Application->ControlsForm[TForm]->Files[TListBox]","Unit1.cpp")) CommandFailed(21, "DoubleClickListItem(\"Application->ControlsForm[TForm]->Files[TListBox]\",\"Unit1.cpp\");");
    // Off exists but is disabled, as the CheckEnabled line for it further down shows by failing.
    if (!DoubleClickListItem("Application->ControlsForm[TForm]->Off[TListBox]","x")) CommandFailed(22, "DoubleClickListItem(\"Application->ControlsForm[TForm]->Off[TListBox]\",\"x\");");
    // Gives the memo three lines, which the caret, selection and line checks below count on.
    // Changing this text changes what their positions mean.
    if (!SetMemoText("Application->ControlsForm[TForm]->Source[TMemo]","one\\ntwo\\nthree")) CommandFailed(23, "SetMemoText(\"Application->ControlsForm[TForm]->Source[TMemo]\",\"one\\ntwo\\nthree\");");
    if (!SetMemoText("Application->ControlsForm[TForm]->Files[TListBox]","x")) CommandFailed(24, "SetMemoText(\"Application->ControlsForm[TForm]->Files[TListBox]\",\"x\");");
    val=GetMemoText("Application->ControlsForm[TForm]->Source[TMemo]"); CommandRead(25, "val=GetMemoText(\"Application->ControlsForm[TForm]->Source[TMemo]\");");
    val=GetMemoText("Application->ControlsForm[TForm]->Name[TEdit]"); CommandRead(26, "val=GetMemoText(\"Application->ControlsForm[TForm]->Name[TEdit]\");");
    CheckMemoText("Application->ControlsForm[TForm]->Source[TMemo]","one\\ntwo\\nthree");
    // The first line alone is not enough: the check compares the whole text.
    CheckMemoText("Application->ControlsForm[TForm]->Source[TMemo]","one");
    CheckMemoLine("Application->ControlsForm[TForm]->Source[TMemo]","2:two");
    CheckMemoLine("Application->ControlsForm[TForm]->Source[TMemo]","4:four");
    // Line and column both count from 1, and the column may stand just behind the last character:
    // three has 5 letters, so 6 is its end.
    if (!SetMemoCaret("Application->ControlsForm[TForm]->Source[TMemo]","3:6")) CommandFailed(31, "SetMemoCaret(\"Application->ControlsForm[TForm]->Source[TMemo]\",\"3:6\");");
    // One column past the end of the line is refused, not moved back to 6. The caret has to stay
    // where the line before put it, because the next check expects 3:6.
    if (!SetMemoCaret("Application->ControlsForm[TForm]->Source[TMemo]","3:7")) CommandFailed(32, "SetMemoCaret(\"Application->ControlsForm[TForm]->Source[TMemo]\",\"3:7\");");
    // Must come before the selection is set, which moves the caret away from 3:6.
    CheckMemoCaret("Application->ControlsForm[TForm]->Source[TMemo]","3:6");
    CheckMemoCaret("Application->ControlsForm[TForm]->Source[TMemo]","1:1");
    // The end position is the caret place behind the last selected character: 2:4 is behind the
    // three letters of two, so the selection is one, a line break and two.
    if (!SetMemoSelection("Application->ControlsForm[TForm]->Source[TMemo]","1:1-2:4")) CommandFailed(35, "SetMemoSelection(\"Application->ControlsForm[TForm]->Source[TMemo]\",\"1:1-2:4\");");
    // The end is not a line and column pair, so the command fails and must leave the earlier
    // selection alone for the check below.
    if (!SetMemoSelection("Application->ControlsForm[TForm]->Source[TMemo]","1:1-x")) CommandFailed(36, "SetMemoSelection(\"Application->ControlsForm[TForm]->Source[TMemo]\",\"1:1-x\");");
    CheckMemoSelection("Application->ControlsForm[TForm]->Source[TMemo]","one\\ntwo");
    CheckMemoSelection("Application->ControlsForm[TForm]->Source[TMemo]","one");
    if (!SetTreeNode("Application->ControlsForm[TForm]->Project[TTreeView]","Project1->Unit2.cpp")) CommandFailed(39, "SetTreeNode(\"Application->ControlsForm[TForm]->Project[TTreeView]\",\"Project1->Unit2.cpp\");");
    // Arrows separate the levels of a node's path. Project1 is there but has no such child.
    if (!SetTreeNode("Application->ControlsForm[TForm]->Project[TTreeView]","Project1->Unit3.cpp")) CommandFailed(40, "SetTreeNode(\"Application->ControlsForm[TForm]->Project[TTreeView]\",\"Project1->Unit3.cpp\");");
    // Opens a node that has a child, Unit1.h, and is not the selected one, so the selection stays
    // on Unit2.cpp.
    if (!SetTreeExpanded("Application->ControlsForm[TForm]->Project[TTreeView]","Project1->Unit1.cpp")) CommandFailed(41, "SetTreeExpanded(\"Application->ControlsForm[TForm]->Project[TTreeView]\",\"Project1->Unit1.cpp\");");
    if (!SetTreeExpanded("Application->ControlsForm[TForm]->Project[TTreeView]","Project2")) CommandFailed(42, "SetTreeExpanded(\"Application->ControlsForm[TForm]->Project[TTreeView]\",\"Project2\");");
    if (!SetTreeCollapsed("Application->ControlsForm[TForm]->Project[TTreeView]","Project1->Unit1.cpp")) CommandFailed(43, "SetTreeCollapsed(\"Application->ControlsForm[TForm]->Project[TTreeView]\",\"Project1->Unit1.cpp\");");
    // Fails by the kind of control, a memo, before the node's name can matter.
    if (!SetTreeCollapsed("Application->ControlsForm[TForm]->Source[TMemo]","Project1")) CommandFailed(44, "SetTreeCollapsed(\"Application->ControlsForm[TForm]->Source[TMemo]\",\"Project1\");");
    val=GetTreeNode("Application->ControlsForm[TForm]->Project[TTreeView]"); CommandRead(45, "val=GetTreeNode(\"Application->ControlsForm[TForm]->Project[TTreeView]\");");
    val=GetTreeNode("Application->ControlsForm[TForm]->Files[TListBox]"); CommandRead(46, "val=GetTreeNode(\"Application->ControlsForm[TForm]->Files[TListBox]\");");
    // Still holds after the expanding and collapsing above, since these acted on a sibling of the
    // selected node.
    CheckTreeNode("Application->ControlsForm[TForm]->Project[TTreeView]","Project1->Unit2.cpp");
    // The parent of the selected node does not count as selected.
    CheckTreeNode("Application->ControlsForm[TForm]->Project[TTreeView]","Project1");
    // Found although its parent was collapsed above: the check asks whether the node exists, not
    // whether it can be seen.
    CheckTreeHolds("Application->ControlsForm[TForm]->Project[TTreeView]","Project1->Unit1.cpp->Unit1.h");
    // Fails because the path leaves out a level: Unit1.h is under Unit1.cpp, not directly under
    // Project1.
    CheckTreeHolds("Application->ControlsForm[TForm]->Project[TTreeView]","Project1->Unit1.h");
    if (!TypeText("Application->ControlsForm[TForm]->Name[TEdit]","Hi")) CommandFailed(51, "TypeText(\"Application->ControlsForm[TForm]->Name[TEdit]\",\"Hi\");");
    // Hidden exists but is not shown, so it cannot be typed into.
    if (!TypeText("Application->ControlsForm[TForm]->Hidden[TListBox]","x")) CommandFailed(52, "TypeText(\"Application->ControlsForm[TForm]->Hidden[TListBox]\",\"x\");");
    { TNoDialogExpected Watch(53); if (!PressKey("Application->ControlsForm[TForm]->Name[TEdit]","Ctrl+F9")) CommandFailed(53, "PressKey(\"Application->ControlsForm[TForm]->Name[TEdit]\",\"Ctrl+F9\");"); }
    { TNoDialogExpected Watch(54); if (!PressKey("Application->ControlsForm[TForm]->Name[TEdit]","Ctrl+F13")) CommandFailed(54, "PressKey(\"Application->ControlsForm[TForm]->Name[TEdit]\",\"Ctrl+F13\");"); }
    { TNoDialogExpected Watch(55); if (!ClickControlAt("Application->ControlsForm[TForm]","20,310")) CommandFailed(55, "ClickControlAt(\"Application->ControlsForm[TForm]\",\"20,310\");"); }
    { TNoDialogExpected Watch(56); if (!ClickControlAt("Application->ControlsForm[TForm]","2000,10")) CommandFailed(56, "ClickControlAt(\"Application->ControlsForm[TForm]\",\"2000,10\");"); }
    val=GetCaption("Application->ControlsForm[TForm]->Caption1[TLabel]"); CommandRead(57, "val=GetCaption(\"Application->ControlsForm[TForm]->Caption1[TLabel]\");");
    val=GetCaption("Application->ControlsForm[TForm]->Nothing[TLabel]"); CommandRead(58, "val=GetCaption(\"Application->ControlsForm[TForm]->Nothing[TLabel]\");");
    CheckEnabled("Application->ControlsForm[TForm]->Files[TListBox]",true);
    // Fails because Off is disabled. The second argument is the state expected, not one to set.
    CheckEnabled("Application->ControlsForm[TForm]->Off[TListBox]",true);
    CheckShown("Application->ControlsForm[TForm]->Files[TListBox]",true);
    CheckShown("Application->ControlsForm[TForm]->Hidden[TListBox]",true);
    CheckProperty("Application->ControlsForm[TForm]->Caption1[TLabel]","Caption=Found 2");
    // The misspelled property name is what makes this line fail, as the value is right. With the
    // name corrected it would hold, and the failing case would be lost.
    CheckProperty("Application->ControlsForm[TForm]->Caption1[TLabel]","Captoin=Found 2");
    // A part of the caption is enough here, while CheckCaption below compares all of it.
    CheckCaptionHolds("Application->ControlsForm[TForm]->Caption1[TLabel]","Found");
    CheckCaptionHolds("Application->ControlsForm[TForm]->Caption1[TLabel]","Lost");
    CheckCaption("Application->ControlsForm[TForm]->Caption1[TLabel]","Found 2");
    CheckCaption("Application->ControlsForm[TForm]->Caption1[TLabel]","Found 3");
    if (!SetComboItem("Application->ControlsForm[TForm]->Pick[TComboBox]","IDE")) CommandFailed(69, "SetComboItem(\"Application->ControlsForm[TForm]->Pick[TComboBox]\",\"IDE\");");
    if (!SetComboItem("Application->ControlsForm[TForm]->Pick[TComboBox]","Emacs")) CommandFailed(70, "SetComboItem(\"Application->ControlsForm[TForm]->Pick[TComboBox]\",\"Emacs\");");
    if (!SetComboText("Application->ControlsForm[TForm]->Find[TComboBox]","Answer")) CommandFailed(71, "SetComboText(\"Application->ControlsForm[TForm]->Find[TComboBox]\",\"Answer\");");
    // Pick has its value chosen from its items and refuses this text, where Find accepted a free
    // one.
    if (!SetComboText("Application->ControlsForm[TForm]->Pick[TComboBox]","x")) CommandFailed(72, "SetComboText(\"Application->ControlsForm[TForm]->Pick[TComboBox]\",\"x\");");
    val=GetComboText("Application->ControlsForm[TForm]->Pick[TComboBox]"); CommandRead(73, "val=GetComboText(\"Application->ControlsForm[TForm]->Pick[TComboBox]\");");
    val=GetComboText("Application->ControlsForm[TForm]->Files[TListBox]"); CommandRead(74, "val=GetComboText(\"Application->ControlsForm[TForm]->Files[TListBox]\");");
    val=GetComboItems("Application->ControlsForm[TForm]->Find[TComboBox]"); CommandRead(75, "val=GetComboItems(\"Application->ControlsForm[TForm]->Find[TComboBox]\");");
    val=GetComboItems("Application->ControlsForm[TForm]->Nothing[TComboBox]"); CommandRead(76, "val=GetComboItems(\"Application->ControlsForm[TForm]->Nothing[TComboBox]\");");
    CheckComboText("Application->ControlsForm[TForm]->Find[TComboBox]","Answer");
    // Question is one of Find's items, as the next check shows, but its text is Answer since
    // SetComboText.
    CheckComboText("Application->ControlsForm[TForm]->Find[TComboBox]","Question");
    CheckComboHolds("Application->ControlsForm[TForm]->Find[TComboBox]","Question");
    CheckComboHolds("Application->ControlsForm[TForm]->Find[TComboBox]","Why");
    if (!SetCheckListItem("Application->ControlsForm[TForm]->Options[TCheckListBox]","Debug info")) CommandFailed(81, "SetCheckListItem(\"Application->ControlsForm[TForm]->Options[TCheckListBox]\",\"Debug info\");");
    if (!SetCheckListItem("Application->ControlsForm[TForm]->Options[TCheckListBox]","Release")) CommandFailed(82, "SetCheckListItem(\"Application->ControlsForm[TForm]->Options[TCheckListBox]\",\"Release\");");
    if (!SetItemChecked("Application->ControlsForm[TForm]->Options[TCheckListBox]","Debug info")) CommandFailed(83, "SetItemChecked(\"Application->ControlsForm[TForm]->Options[TCheckListBox]\",\"Debug info\");");
    if (!SetItemChecked("Application->ControlsForm[TForm]->Options[TCheckListBox]","Release")) CommandFailed(84, "SetItemChecked(\"Application->ControlsForm[TForm]->Options[TCheckListBox]\",\"Release\");");
    if (!SetItemUnchecked("Application->ControlsForm[TForm]->Options[TCheckListBox]","Map file")) CommandFailed(85, "SetItemUnchecked(\"Application->ControlsForm[TForm]->Options[TCheckListBox]\",\"Map file\");");
    // The item exists in Files, but a plain list box has no check marks to clear.
    if (!SetItemUnchecked("Application->ControlsForm[TForm]->Files[TListBox]","Unit1.cpp")) CommandFailed(86, "SetItemUnchecked(\"Application->ControlsForm[TForm]->Files[TListBox]\",\"Unit1.cpp\");");
    val=GetCheckedItems("Application->ControlsForm[TForm]->Options[TCheckListBox]"); CommandRead(87, "val=GetCheckedItems(\"Application->ControlsForm[TForm]->Options[TCheckListBox]\");");
    val=GetCheckedItems("Application->ControlsForm[TForm]->Files[TListBox]"); CommandRead(88, "val=GetCheckedItems(\"Application->ControlsForm[TForm]->Files[TListBox]\");");
    // Holds through the SetItemChecked line above; selecting the item is a separate command from
    // checking it.
    CheckItemChecked("Application->ControlsForm[TForm]->Options[TCheckListBox]","Debug info");
    // Fails because SetItemUnchecked cleared this item, so that line has to stay ahead of this
    // one.
    CheckItemChecked("Application->ControlsForm[TForm]->Options[TCheckListBox]","Map file");
    { TNoDialogExpected Watch(91); if (!ClickToolButton("Application->ControlsForm[TForm]->Tool[TSpeedButton]")) CommandFailed(91, "ClickToolButton(\"Application->ControlsForm[TForm]->Tool[TSpeedButton]\");"); }
    { TNoDialogExpected Watch(92); if (!ClickToolButton("Application->ControlsForm[TForm]->Press[TButton]")) CommandFailed(92, "ClickToolButton(\"Application->ControlsForm[TForm]->Press[TButton]\");"); }
    CheckAbsent("Application->ControlsForm[TForm]->Nothing[TLabel]","0");
    // Fails because the label exists, as the caption checks above have shown.
    CheckAbsent("Application->ControlsForm[TForm]->Caption1[TLabel]","0");
}
