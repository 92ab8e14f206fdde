// ScriptCommands: the one table of the script's commands. Each row says how the
// command's line is written and read (its call text, its arguments, what follows
// the path), which control its path must name, what it does with it, and how the
// C++ export writes it. The line grammar (ScriptLine.h), the script window's
// buttons, the replay, its failure reasons, the checks, the export and the
// recorder all read their command's row, so a command is one row here plus its
// function in the navigation library. Portable: the control kinds are named here;
// ScriptControls.h binds them to the class library's classes.
#pragma once

#include "System.h"

// Of int, so that the companions' table, which extends this one, numbers its
// commands after these with values of the same type.
enum TScriptCommand : int {
    scBlank,
    scComment,
    scClickMenuItem,
    scClickButton,
    scGetEditText,
    scGetCheckBox,
    scSetEditText,
    scSetCheckBox,
    scSetActivePage,
    scCheckEditText,
    scCheckCheckBox,
    scCheckActivePage,
};

// The control a path must name: an instance of that class or of one derived from
// it. The test is on these classes themselves, not on their general bases. Of
// int, as TScriptCommand, for the kinds the companions' commands add.
enum TControlKind : int {
    ckNone,
    ckMenuItem,
    ckButton,
    ckEdit,
    ckCheckBox,
    ckPageControl,
    ckTabSheet,
};

// What a line carries after its path.
enum TValueKind {
    vkNone,  // nothing:                   ClickButton("P");
    vkText,  // a text:                    SetEditText("P","V");
    vkState, // true or false, lower case: SetCheckBox("P",true);
    vkSheet, // the path of a tab sheet:   SetActivePage("P","S");
};

// What the command does with the control its path names.
enum TCommandRole {
    crClick, // clicks it; the line may end in " *async*"
    crRead,  // reads it into the line's variable
    crSet,   // gives it the line's value
    crCheck, // compares what it holds with the line's value; acts on nothing
};

struct TCommandRow {
    TScriptCommand Command;
    // The line up to its "(": the function's name, after "VARIABLE=" for a getter.
    const char* Call;
    // The call's arguments: 1 (the path) or 2 (the path and the value).
    int Arity;
    TControlKind Control;
    TValueKind Value;
    TCommandRole Role;
    // The export's declaration of the variable a getter's statement assigns to
    // (without the ";"), null for the other commands. The statement itself is the
    // line with each text a C++ literal.
    const char* ExportDeclares;
};

// The rows, one per command, in the order of TScriptCommand.
struct TCommandTable {
    const TCommandRow* begin() const;
    const TCommandRow* end() const;
};
TCommandTable CommandRows();

// The row of Command; null for scBlank and scComment.
const TCommandRow* CommandRow(TScriptCommand Command);

// The function the line calls: Call without "VARIABLE=" ("GetEditText").
const char* CommandName(const TCommandRow& Row);
// The variable a getter's line assigns to ("val"), empty for the other commands.
AnsiString ResultVariable(const TCommandRow& Row);

// The control the value's path must name: ckTabSheet for vkSheet, else ckNone.
TControlKind ValueControl(const TCommandRow& Row);

// The class a kind stands for ("TMenuItem"), and how a sentence names one
// ("menu item"); empty for ckNone.
const char* ControlClassName(TControlKind Kind);
const char* ControlNoun(TControlKind Kind);
