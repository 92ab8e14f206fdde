// The "// tree [PATH]" comment: the component tree below PATH as replay rows, so
// that a script finds the paths of a dialog's controls while the dialog runs,
// without a display. Portable: the component tree and its type information only;
// the IDE's side (ReplaySession.cpp) picks the active form when PATH is left out.
//
// One row per component, PATH's own first, then depth first in each owner's
// order, each with the comment's line number N:
//   N: tree: PATH                    a component with nothing to show
//   N: tree: PATH "Caption"          its Caption, as a C++ literal
//   N: tree: PATH text "..."         an edit: the text it holds now
//   ... checked / unchecked          a check box's state (a menu item's only when checked)
//   N: tree: PATH // WHY             PATH names nothing: where it stops, the nearest labels
//
// To any other tool the line is the comment it reads as.
#pragma once

#include "Classes.h"

#include <vector>

// "tree", or "tree" and a path (blanks between, any number), in Comment, the text
// after "//" of a comment line (TScriptLine::Path). False for anything else, a
// comment that merely starts with the word included ("// tree of the dialog
// below"): the path, when there is one, starts with "Application". Path is then
// the path, or empty for the active form.
bool ParseTreeComment(const AnsiString& Comment, AnsiString& Path);

// The rows for Root and everything below it (without "N: tree: "): each one its
// strict path and what it shows. An exception from a property's getter is not
// caught here.
std::vector<AnsiString> TreeRows(TComponent* Root);

// The rows of the comment on line Number: the tree at Path (ComponentFromPath),
// or one row saying why Path names nothing.
std::vector<AnsiString> TreeCommentRows(int Number, const AnsiString& Path);
