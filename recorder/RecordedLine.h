// The text the recorder writes for a line: the line itself when it reads back as
// itself (CommandLineReadsBack, CommandSet.h), else a comment that says what was left
// out and why, so that one odd text never makes a whole script unreadable.
#pragma once

#include "ScriptLine.h"

// Line's text as it goes into a script: its written form, or the comment in its
// place; Why says what made it a comment (empty for the line itself).
AnsiString RecordedText(const TScriptLine& Line, AnsiString& Why);
