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

        // Runs Step once the IDE has settled after the click before it (the loop
        // of a dialog it closed has returned), as the replay waits before a line;
        // after typing, also once the next line's control is shown.
        void Settle(void (TScriptSteps::*Step)(void*), int Line, const char* Next = nullptr)
        {
            if (!SettleThen(MakeDeferredMethod(this, Step), Line, Next))
                Done = true;
        }

        void Step0(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Post(&TScriptSteps::Click1, 1);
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
                Line = 1;
                if (Post(&TScriptSteps::Step1, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectMakeItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectMakeItem[TMenuItem]\"); *async*");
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
                Line = 2;
                if (Post(&TScriptSteps::Step2, Line) && !ClickButton("Application->CompileDialog[TCompileForm]->OkButton[TButton]")) // *async*
                    CommandFailed(Line, "ClickButton(\"Application->CompileDialog[TCompileForm]->OkButton[TButton]\"); *async*");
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
                Line = 3; { TNoDialogExpected Watch(3); if (!ClickToolButton("Application->MainForm[TMainForm]->PaletteTButton[TSpeedButton]")) CommandFailed(3, "ClickToolButton(\"Application->MainForm[TMainForm]->PaletteTButton[TSpeedButton]\");"); }
                Settle(&TScriptSteps::Step3, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step3(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 4; { TNoDialogExpected Watch(4); if (!ClickControlAt("Application->Form1[TForm1]","109,130")) CommandFailed(4, "ClickControlAt(\"Application->Form1[TForm1]\",\"109,130\");"); }
                Settle(&TScriptSteps::Step4, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step4(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 5; if (!SetListItem("Application->ObjectInspector[TInspectorForm]->PropertyList[TListBox]","Caption\tButton1")) CommandFailed(5, "SetListItem(\"Application->ObjectInspector[TInspectorForm]->PropertyList[TListBox]\",\"Caption\tButton1\");");
                Line = 6; if (!SetEditText("Application->ObjectInspector[TInspectorForm]->ValueEdit[TEdit]","Go")) CommandFailed(6, "SetEditText(\"Application->ObjectInspector[TInspectorForm]->ValueEdit[TEdit]\",\"Go\");");
                Line = 7; { TNoDialogExpected Watch(7); if (!PressKey("Application->ObjectInspector[TInspectorForm]->ValueEdit[TEdit]","Enter")) CommandFailed(7, "PressKey(\"Application->ObjectInspector[TInspectorForm]->ValueEdit[TEdit]\",\"Enter\");"); }
                Settle(&TScriptSteps::Step5, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step5(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 8; { TNoDialogExpected Watch(8); if (!PressKey("Application->CodeEditor[TEditorForm]->SourceMemo[TMemo]","Ctrl+End")) CommandFailed(8, "PressKey(\"Application->CodeEditor[TEditorForm]->SourceMemo[TMemo]\",\"Ctrl+End\");"); }
                Settle(&TScriptSteps::Step6, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step6(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 9; if (!TypeText("Application->CodeEditor[TEditorForm]->SourceMemo[TMemo]","\\nvoid Go() { Form1->")) CommandFailed(9, "TypeText(\"Application->CodeEditor[TEditorForm]->SourceMemo[TMemo]\",\"\\nvoid Go() { Form1->\");");
                Settle(&TScriptSteps::Step7, Line, "Application->CodeEditor[TEditorForm]->CodeCompletion[TCompletionForm]->CompletionList[TListBox]");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step7(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 10; if (!DoubleClickListItem("Application->CodeEditor[TEditorForm]->CodeCompletion[TCompletionForm]->CompletionList[TListBox]","Caption")) CommandFailed(10, "DoubleClickListItem(\"Application->CodeEditor[TEditorForm]->CodeCompletion[TCompletionForm]->CompletionList[TListBox]\",\"Caption\");");
                Line = 11; if (!TypeText("Application->CodeEditor[TEditorForm]->SourceMemo[TMemo]"," = \"Hi\"; }")) CommandFailed(11, "TypeText(\"Application->CodeEditor[TEditorForm]->SourceMemo[TMemo]\",\" = \"Hi\"; }\");");
                Done = true;
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }
    };
    (new TScriptSteps)->Step0(nullptr);
}
