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
            // The deferred call is bound to this object, so the object has to outlive it. As long
            // as Done is false no Leave deletes it, even when Running falls to 0 between two steps
            // and only the pending call still leads to it.
            if (PostDeferredCall(MakeDeferredMethod(this, Step)))
                return true;
            // Line is the script line the caller was about to run, not one that has run: the steps
            // post before they click.
            ScriptStopped(Line, "the deferred call was refused: another one is pending");
            Done = true;
            // The false result matters as much as the report. The callers that click join Post and
            // the click with &&, so a refusal also skips the click, and no dialog opens that no
            // later step would close.
            return false;
        }

        // Line raised the exception being handled: the script stops there, as the
        // replay does. The stop is kept for TakeScriptFailures(), and the step that
        // an asynchronous click posted before it raised is withdrawn unrun.
        void Raised(int Line)
        {
            // This text stays for whatever the second handler below swallows, since such an object
            // has no what() to ask.
            AnsiString What = "an exception that is no std::exception";
            try {
                // Rethrows the exception that the calling step is handling, only to find out its
                // type. With no exception being handled, a bare throw ends the program through
                // std::terminate, so Raised may be called only from within a catch block.
                throw;
            } catch (const std::exception& E) {
                What = E.what();
            } catch (...) {
            }
            ScriptStopped(Line, "the line raised: " + What);
            // This has to come before the step's Leave, which may delete the object: a call left
            // pending would then run a step on freed memory. It also keeps the script from going
            // on after it has been reported as stopped.
            CancelDeferredCall(this);
            Done = true;
        }

        // Ends a step, and has to be the last thing the step does, because the object may be gone
        // when it returns. It stands after the try block, so it runs whether the step finished or
        // raised.
        void Leave()
        {
            // The count goes down on every call, whatever Done says. For example, Click1 makes it
            // 1 and Step1, run inside the click's modal loop, makes it 2. If Step1 stops the
            // script, its Leave only gets to 1 and the object stays, because Click1 still needs
            // it; Click1's Leave then gets to 0 and deletes it.
            if (--Running == 0 && Done)
                delete this;
        }

        // Runs Step once the IDE has settled after the click before it (the loop
        // of a dialog it closed has returned), as the replay waits before a line.
        void Settle(void (TScriptSteps::*Step)(void*), int Line)
        {
            // Post would not do here: a plain deferred call could run while the closed dialog's
            // loop is still returning, and the next click would open its dialog inside the old
            // one. A refusal ends the script as in Post, but nothing is reported from here; Line
            // is handed to SettleThen instead.
            if (!SettleThen(MakeDeferredMethod(this, Step), Line))
                Done = true;
        }

        // The one step that is called directly and not from a message loop. It runs no script
        // line, only posts Click1. If that is refused, Done is set and the Leave below deletes the
        // object before the call returns, so the caller must not keep the pointer.
        void Step0(void*)
        {
            int Line = 0;
            // Counted before the try block, so that the Leave at the end has its matching
            // increment on every path, an exception in the first statement included.
            ++Running;
            try {
                // The audit's script, then more cycles, as the script window records them: a
                // plain OK (Asynchronous unchecked) closes Project Options and the next line
                // opens it again. The replay and the export both run one dialog at a time.
                Post(&TScriptSteps::Click1, 4);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        // Opens the dialog for the first time. It is a step apart from Step0 so that the click is
        // made from the message loop; the later opening clicks need no such extra step, because
        // Settle already has them called back.
        void Click1(void*)
        {
            // A local and not a field, because steps nest. Step1 runs inside this step's click and
            // sets its own Line to 5 and 6; if the click raises after that, this one must still
            // say 4.
            int Line = 0;
            ++Running;
            try {
                Line = 4;
                // The order around && is needed: a click that opens a modal dialog returns only
                // when the dialog has closed, so a step posted after it would come too late to
                // close that dialog. The click's result is therefore looked at only after Step1
                // has had its turn.
                if (Post(&TScriptSteps::Step1, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        // Runs inside the modal loop that Click1's click started, so Click1 is still on the stack
        // below it. This step has to close the dialog, or that click does not return.
        void Step1(void*)
        {
            int Line = 0;
            ++Running;
            try {
                // The line number stands here twice, in Line for an exception and as a literal for
                // a command that returns false. Both have to change together when the script's
                // lines move.
                Line = 5; if (!SetEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","Audit")) CommandFailed(5, "SetEditText(\"Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]\",\"Audit\");");
                // The inner braces end Watch's life right after the click and its report, before
                // Settle is called, so the watch covers this one click and not the wait that
                // follows.
                Line = 6; { TNoDialogExpected Watch(6); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(6, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                Settle(&TScriptSteps::Step2, Line);
            } catch (...) {
                // The exception is caught within the step, so it does not travel up through the
                // modal loop into Click1's click. Click1 goes on normally when its click returns,
                // and its Leave frees the object.
                Raised(Line);
            }
            Leave();
        }

        // Called back once the first dialog's loop has returned, so Click1 has left by then and
        // Running goes from 0 to 1 here. From this step on, an even step opens the dialog and the
        // odd step after it closes it.
        void Step2(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 7;
                if (Post(&TScriptSteps::Step3, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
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
                Line = 8; CheckEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","Audit");
                Line = 9; { TNoDialogExpected Watch(9); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(9, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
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
                Line = 10;
                if (Post(&TScriptSteps::Step5, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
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
                // This cycle and those after it only open and close the dialog; the title is
                // neither typed nor checked again.
                Line = 11; { TNoDialogExpected Watch(11); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(11, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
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
                Line = 12;
                if (Post(&TScriptSteps::Step7, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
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
                Line = 13; { TNoDialogExpected Watch(13); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(13, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                // The steps are chained only by the names given to Post and Settle. To take out a
                // cycle, such as Step8 and Step9, this call has to name Step10 instead, and the
                // line numbers after it have to follow.
                Settle(&TScriptSteps::Step8, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step8(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 14;
                if (Post(&TScriptSteps::Step9, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step9(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 15; { TNoDialogExpected Watch(15); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(15, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                // The number passed is 15, the click just made, and not 16, which Step10 sets for
                // itself when it starts.
                Settle(&TScriptSteps::Step10, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step10(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 16;
                if (Post(&TScriptSteps::Step11, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step11(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 17; { TNoDialogExpected Watch(17); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(17, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                Settle(&TScriptSteps::Step12, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step12(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 18;
                if (Post(&TScriptSteps::Step13, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step13(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 19; { TNoDialogExpected Watch(19); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(19, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                Settle(&TScriptSteps::Step14, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step14(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 20;
                if (Post(&TScriptSteps::Step15, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step15(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 21; { TNoDialogExpected Watch(21); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(21, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                Settle(&TScriptSteps::Step16, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step16(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 22;
                if (Post(&TScriptSteps::Step17, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step17(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 23; { TNoDialogExpected Watch(23); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(23, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                // When this is refused, Done is set while Step16 may still be inside its click.
                // The object then lasts until Step16 leaves, since this step's Leave finds Running
                // at 1.
                Settle(&TScriptSteps::Step18, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step18(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 24;
                if (Post(&TScriptSteps::Step19, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step19(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 25; { TNoDialogExpected Watch(25); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(25, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                Settle(&TScriptSteps::Step20, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step20(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 26;
                if (Post(&TScriptSteps::Step21, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step21(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 27; { TNoDialogExpected Watch(27); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(27, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                Settle(&TScriptSteps::Step22, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step22(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 28;
                if (Post(&TScriptSteps::Step23, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step23(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 29; { TNoDialogExpected Watch(29); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(29, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                Settle(&TScriptSteps::Step24, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step24(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 30;
                if (Post(&TScriptSteps::Step25, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            // Running normally falls to 0 here with Done still false: Step25 has closed the dialog
            // and asked for Step26, which has not started yet. Testing Running alone would delete
            // the object under that waiting call.
            Leave();
        }

        void Step25(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 31; { TNoDialogExpected Watch(31); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(31, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                Settle(&TScriptSteps::Step26, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step26(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 32;
                if (Post(&TScriptSteps::Step27, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step27(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 33; { TNoDialogExpected Watch(33); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(33, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                Settle(&TScriptSteps::Step28, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step28(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 34;
                if (Post(&TScriptSteps::Step29, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step29(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 35; { TNoDialogExpected Watch(35); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(35, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                Settle(&TScriptSteps::Step30, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step30(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 36;
                if (Post(&TScriptSteps::Step31, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step31(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 37; { TNoDialogExpected Watch(37); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(37, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                Settle(&TScriptSteps::Step32, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step32(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 38;
                if (Post(&TScriptSteps::Step33, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step33(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 39; { TNoDialogExpected Watch(39); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(39, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                Settle(&TScriptSteps::Step34, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step34(void*)
        {
            int Line = 0;
            ++Running;
            try {
                // The last of the 18 openings: one in Click1 and 17 in the even steps from Step2
                // to Step34. Each has its closing click in the odd step that follows.
                Line = 40;
                if (Post(&TScriptSteps::Step35, Line) && !ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]")) // *async*
                    CommandFailed(Line, "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*");
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step35(void*)
        {
            int Line = 0;
            ++Running;
            try {
                Line = 41; { TNoDialogExpected Watch(41); if (!ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]")) CommandFailed(41, "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");"); }
                // The next step works on the code editor and not on the dialog, so it too has to
                // wait until the dialog's modal loop has returned.
                Settle(&TScriptSteps::Step36, Line);
            } catch (...) {
                Raised(Line);
            }
            Leave();
        }

        void Step36(void*)
        {
            int Line = 0;
            ++Running;
            try {
                // The only line after the first that touches another form than the dialog and the
                // main menu. It runs only if no step before it stopped the script, so the text
                // "done" in the search box shows that the chain got to its end.
                Line = 42; if (!SetEditText("Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]","done")) CommandFailed(42, "SetEditText(\"Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]\",\"done\");");
                // Set by hand, because this step neither posts nor settles and so nothing else
                // would mark the end. Without it the Leave below would keep the object for good.
                // If the line raises instead, Raised sets it.
                Done = true;
            } catch (...) {
                Raised(Line);
            }
            // Usually the outermost step by now, as Step34 left when its click returned, so
            // Running goes from 1 to 0 and the object is deleted here.
            Leave();
        }
    };
    (new TScriptSteps)->Step0(nullptr);
}
