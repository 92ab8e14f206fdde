{
    // Each click marked *async* is made after the rest of the script has been
    // posted as a deferred call, which its modal loop runs; the first one is made
    // from a deferred call too, so this function returns before that loop starts.
    struct TScriptSteps : TObject {
        AnsiString val;
        bool b = false;

        // Posts the next step; when that is refused the script stops here.
        bool Post(void (TScriptSteps::*Step)(void*), int Line)
        {
            if (PostDeferredCall(MakeDeferredMethod(this, Step)))
                return true;
            ScriptStopped(Line, "the deferred call was refused: another one is pending");
            delete this;
            return false;
        }

        void Step0(void*)
        {
            // The export. The script window records texts exactly as they were typed, quotes
            // and backslashes included, so a recorded line is no C++ yet:
            //
            //   demoide.exe --export-cpp examples/export.txt
            //
            // prints the script as the body of a C++ function with every text escaped
            // (examples/export.cpp is what it prints). The script replays as it is, too.
            // Its clicks are asynchronous, so the exported function returns at once and the
            // rest runs inside the dialog's loop from deferred calls; the checks state what
            // the dialog holds before OK.
            Post(&TScriptSteps::Click1, 11);
        }

        void Click1(void*)
        {
            if (Post(&TScriptSteps::Step1, 11))
                ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]"); // *async*
        }

        void Step1(void*)
        {
            SetActivePage("Application->ProjectOptions[TProjectOptionsForm]->OptionPages[TPageControl]","Application->ProjectOptions[TProjectOptionsForm]->DirectoriesPage[TTabSheet]");
            val=GetEditText("Application->ProjectOptions[TProjectOptionsForm]->IncludeEdit[TEdit]");
            SetEditText("Application->ProjectOptions[TProjectOptionsForm]->IncludeEdit[TEdit]","C:\\Program Files\\Tour\\include;\"$(BCB)\\include\"");
            // "??=" would be a trigraph in a C++ literal, and this comment's last character
            // would join the next line to it in C++: the export takes care of both. C:\lib\.
            SetEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","What?\?= \"Tour\"");
            b=GetCheckBox("Application->ProjectOptions[TProjectOptionsForm]->MapFileCheck[TCheckBox]");
            SetCheckBox("Application->ProjectOptions[TProjectOptionsForm]->MapFileCheck[TCheckBox]",true);
            CheckCheckBox("Application->ProjectOptions[TProjectOptionsForm]->MapFileCheck[TCheckBox]",true);
            CheckEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","What?\?= \"Tour\"");
            CheckActivePage("Application->ProjectOptions[TProjectOptionsForm]->OptionPages[TPageControl]","Application->ProjectOptions[TProjectOptionsForm]->DirectoriesPage[TTabSheet]");
            if (Post(&TScriptSteps::Step2, 23))
                ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]"); // *async*
        }

        void Step2(void*)
        {
            delete this;
        }
    };
    (new TScriptSteps)->Step0(nullptr);
}
