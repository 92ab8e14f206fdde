{
    AnsiString val;
    bool b = false;
    (void)b;
    // The export. The script window records texts exactly as they were typed, quotes
    // and backslashes included, so a recorded line is no C++ yet:
    //
    //   demoide.exe --export-cpp examples/export.txt
    //
    // prints the script as the body of a C++ function with every text escaped
    // (examples/export.cpp is what it prints). The script replays as it is, too.
    ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]"); // *async*
    SetActivePage("Application->ProjectOptions[TProjectOptionsForm]->OptionPages[TPageControl]","Application->ProjectOptions[TProjectOptionsForm]->DirectoriesPage[TTabSheet]");
    val=GetEditText("Application->ProjectOptions[TProjectOptionsForm]->IncludeEdit[TEdit]");
    SetEditText("Application->ProjectOptions[TProjectOptionsForm]->IncludeEdit[TEdit]","C:\\Program Files\\Tour\\include;\"$(BCB)\\include\"");
    // "??=" would be a trigraph in a C++ literal, and this comment's last character
    // would join the next line to it in C++: the export takes care of both. C:\lib\.
    SetEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","What?\?= \"Tour\"");
    b=GetCheckBox("Application->ProjectOptions[TProjectOptionsForm]->MapFileCheck[TCheckBox]");
    SetCheckBox("Application->ProjectOptions[TProjectOptionsForm]->MapFileCheck[TCheckBox]",true);
    ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]"); // *async*
}
