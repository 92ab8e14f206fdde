{
    // Each click marked *async* is made after the rest of the script has been
    // posted as a deferred call, which its modal loop runs; the first one is made
    // from a deferred call too, so this function returns before that loop starts.
    struct TScriptSteps : TObject {
        AnsiString val;
        bool b = false;
        // Steps on the stack now: the one that made an asynchronous click runs on
        // while the steps after it run inside the click's modal loop.
        int Running = 0;
        // The script has ended (its last line has run, or it stopped): nothing of
        // it is pending, and the object goes when the outermost step returns.
        bool Done = false;

        // Posts the next step; when that is refused the script stops here.
        bool Post(void (TScriptSteps::*Step)(void*), int Line)
        {
            if (PostDeferredCall(MakeDeferredMethod(this, Step)))
                return true;
            ScriptStopped(Line, "the deferred call was refused: another one is pending");
            Done = true;
            return false;
        }

        // Line raised the exception being handled: the script stops there, as the
        // replay does. The stop is kept for TakeScriptFailures(), and the step that
        // an asynchronous click posted before it raised is withdrawn unrun.
        void Raised(int Line)
        {
            AnsiString What = "an exception that is no std::exception";
            try {
                throw;
            } catch (const std::exception& E) {
                What = E.what();
            } catch (...) {
            }
            ScriptStopped(Line, "the line raised: " + What);
            CancelDeferredCall(this);
            Done = true;
        }

        void Leave()
        {
            if (--Running == 0 && Done)
                delete this;
        }

        void Step0(void*)
        {
            int Line = 0;
            ++Running;
            try {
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
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Click1(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 11;
                if (Post(&TScriptSteps::Step1, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step1(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 12; if (!SetActivePage("Application->ProjectOptions[TProjectOptionsForm]->OptionPages[TPageControl]","Application->ProjectOptions[TProjectOptionsForm]->DirectoriesPage[TTabSheet]")) CommandFailed(12, "SetActivePage(\"Application->ProjectOptions[TProjectOptionsForm]->OptionPages[TPageControl]\",\"Application->ProjectOptions[TProjectOptionsForm]->DirectoriesPage[TTabSheet]\");");
                Line = 13; val=GetEditText("Application->ProjectOptions[TProjectOptionsForm]->IncludeEdit[TEdit]"); CommandRead(13, "val=GetEditText(\"Application->ProjectOptions[TProjectOptionsForm]->IncludeEdit[TEdit]\");");
                Line = 14; if (!SetEditText("Application->ProjectOptions[TProjectOptionsForm]->IncludeEdit[TEdit]","C:\\Program Files\\Tour\\include;\"$(BCB)\\include\"")) CommandFailed(14, "SetEditText(\"Application->ProjectOptions[TProjectOptionsForm]->IncludeEdit[TEdit]\",\"C:\\Program Files\\Tour\\include;\"$(BCB)\\include\"\");");
                // "??=" would be a trigraph in a C++ literal, and this comment's last character
                // would join the next line to it in C++: the export takes care of both. C:\lib\.
                Line = 17; if (!SetEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","What?\?= \"Tour\"")) CommandFailed(17, "SetEditText(\"Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]\",\"What?\?= \"Tour\"\");");
                Line = 18; b=GetCheckBox("Application->ProjectOptions[TProjectOptionsForm]->MapFileCheck[TCheckBox]"); CommandRead(18, "b=GetCheckBox(\"Application->ProjectOptions[TProjectOptionsForm]->MapFileCheck[TCheckBox]\");");
                Line = 19; if (!SetCheckBox("Application->ProjectOptions[TProjectOptionsForm]->MapFileCheck[TCheckBox]",true)) CommandFailed(19, "SetCheckBox(\"Application->ProjectOptions[TProjectOptionsForm]->MapFileCheck[TCheckBox]\",true);");
                Line = 20; CheckCheckBox("Application->ProjectOptions[TProjectOptionsForm]->MapFileCheck[TCheckBox]",true);
                Line = 21; CheckEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","What?\?= \"Tour\"");
                Line = 22; CheckActivePage("Application->ProjectOptions[TProjectOptionsForm]->OptionPages[TPageControl]","Application->ProjectOptions[TProjectOptionsForm]->DirectoriesPage[TTabSheet]");
                Line = 23;
                if (Post(&TScriptSteps::Step2, Line) && !ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) // *async*
                    CommandFailed(Line, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step2(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Done = true;
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }
    };
    (new TScriptSteps)->Step0(nullptr);
}
