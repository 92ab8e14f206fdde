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
                // function. The last check does not hold: the Linker page's runtime packages box
                // puts its old state back, so it is still checked. The package reads that from
                // TakeScriptFailures() once the script has run.
                Post(&TScriptSteps::Click1, 9);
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
                Line = 9;
                if (Post(&TScriptSteps::Step1, Line))
                    ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]"); // *async*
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
                Line = 10; SetEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","Checked by a package");
                Line = 11; CheckEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","Checked by a package");
                Line = 12; SetCheckBox("Application->ProjectOptions[TProjectOptionsForm]->RuntimePackagesCheck[TCheckBox]",false);
                Line = 13; CheckCheckBox("Application->ProjectOptions[TProjectOptionsForm]->RuntimePackagesCheck[TCheckBox]",false);
                Line = 14;
                if (Post(&TScriptSteps::Step2, Line))
                    ClickButton("Application->ProjectOptions[TProjectOptionsForm]->CancelButton[TButton]"); // *async*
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
