{
    // Each click marked *async* is made after the rest of the script has been
    // posted as a deferred call, which its modal loop runs; the first one is made
    // from a deferred call too, so this function returns before that loop starts.
    struct TScriptSteps : TObject {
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
                // A script that a package of its own runs as C++ (see OptionsCheck.cpp beside it):
                //
                //   demoide.exe --export-cpp examples/export-package/options-check.txt
                //
                // prints options-check.cpp, which OptionsCheck.cpp includes as the body of a
                // function. The Linker page's runtime packages box puts its old state back, so
                // the line that clears it fails and the last check does not hold: it is still
                // checked. The package reads both from TakeScriptFailures() once the script has
                // run, as the replay fails both lines.
                Post(&TScriptSteps::Click1, 10);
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
                Line = 10;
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
                Line = 11; if (!SetEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","Checked by a package")) CommandFailed(11, "SetEditText(\"Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]\",\"Checked by a package\");");
                Line = 12; CheckEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","Checked by a package");
                Line = 13; if (!SetCheckBox("Application->ProjectOptions[TProjectOptionsForm]->RuntimePackagesCheck[TCheckBox]",false)) CommandFailed(13, "SetCheckBox(\"Application->ProjectOptions[TProjectOptionsForm]->RuntimePackagesCheck[TCheckBox]\",false);");
                Line = 14; CheckCheckBox("Application->ProjectOptions[TProjectOptionsForm]->RuntimePackagesCheck[TCheckBox]",false);
                Line = 15;
                if (Post(&TScriptSteps::Step2, Line) && !ClickButton("Application->ProjectOptions[TProjectOptionsForm]->CancelButton[TButton]")) // *async*
                    CommandFailed(Line, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->CancelButton[TButton]\"); *async*");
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
