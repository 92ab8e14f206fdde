{
    // Each click marked *async* is made after the rest of the script has been
    // posted as a deferred call, which its modal loop runs; the first one is made
    // from a deferred call too, so this function returns before that loop starts.
    struct TScriptSteps : TObject {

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
            // A script that a package of its own runs as C++ (see OptionsCheck.cpp beside it):
            //
            //   demoide.exe --export-cpp examples/export-package/options-check.txt
            //
            // prints options-check.cpp, which OptionsCheck.cpp includes as the body of a
            // function. The last check does not hold: the Linker page's runtime packages box
            // puts its old state back, so it is still checked. The package reads that from
            // TakeScriptFailures() once the script has run.
            Post(&TScriptSteps::Click1, 9);
        }

        void Click1(void*)
        {
            if (Post(&TScriptSteps::Step1, 9))
                ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]"); // *async*
        }

        void Step1(void*)
        {
            SetEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","Checked by a package");
            CheckEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","Checked by a package");
            SetCheckBox("Application->ProjectOptions[TProjectOptionsForm]->RuntimePackagesCheck[TCheckBox]",false);
            CheckCheckBox("Application->ProjectOptions[TProjectOptionsForm]->RuntimePackagesCheck[TCheckBox]",false);
            if (Post(&TScriptSteps::Step2, 14))
                ClickButton("Application->ProjectOptions[TProjectOptionsForm]->CancelButton[TButton]"); // *async*
        }

        void Step2(void*)
        {
            delete this;
        }
    };
    (new TScriptSteps)->Step0(nullptr);
}
