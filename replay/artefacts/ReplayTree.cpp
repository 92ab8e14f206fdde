/*
 * Recognises a tree comment and lists a component tree as text rows. ParseTreeComment extracts the
 * path; TreeCommentRows resolves it and either explains the failure in one row or prefixes the
 * rows that TreeRows collects by recursion.
 */
#include "ReplayTree.h"

#include "Quorvel_nav.h"
#include "Quorvel_nav_explain.h"
#include "ScriptLine.h"
#include "TypInfo.h"

#include <cstring>

namespace {

bool IsBlank(char C)
{
    return C == ' ' || C == '\t';
}

// Compares names up the Parent chain, starting with Class itself; a null Class gives false.
bool InheritsFromName(TClass Class, const char* Name)
{
    for (; Class; Class = Class->Parent)
        if (std::strcmp(Class->Name, Name) == 0)
            return true;
    return false;
}

// What C shows a person: its caption, an edit's text, a box's state.
AnsiString Shows(TComponent* C)
{
    const TClass Class = C->ClassType();
    AnsiString Row;
    // Caption takes precedence: a component that has both properties shows no Text, even when its
    // caption is empty.
    if (PPropInfo Caption = GetPropInfo(Class, "Caption"))
        Row += " " + CppStringLiteral(GetStrProp(C, Caption));
    else if (PPropInfo Text = GetPropInfo(Class, "Text"))
        Row += " text " + CppStringLiteral(GetStrProp(C, Text));
    PPropInfo Checked = GetPropInfo(Class, "Checked");
    if (Checked && Checked->Kind == tkBoolean && Checked->GetOrd) {
        const bool On = Checked->GetOrd(C) != 0;
        // Every menu item has the property; only a checked one is worth a word.
        if (On)
            Row += " checked";
        else if (!InheritsFromName(Class, "TMenuItem"))
            Row += " unchecked";
    }
    return Row;
}

// The parent's row goes in before its children's, which gives the depth-first order. Child paths
// extend the parent's text, so Labels must match GetComponent index for index.
void AddRows(TComponent* C, const AnsiString& Path, std::vector<AnsiString>& Rows)
{
    Rows.push_back(Path + Shows(C));
    const std::vector<AnsiString> Labels = LabelsOfChildren(C);
    for (int I = 0; I < C->ComponentCount(); ++I)
        AddRows(C->GetComponent(I), Path + kPathSeparator + Labels[static_cast<size_t>(I)], Rows);
}

} // namespace

bool ParseTreeComment(const AnsiString& Comment, AnsiString& Path)
{
    static const char kWord[] = "tree";
    const size_t WordLength = sizeof kWord - 1;
    size_t Pos = 0;
    while (Pos < Comment.size() && IsBlank(Comment[Pos]))
        ++Pos;
    if (Comment.compare(Pos, WordLength, kWord) != 0)
        return false;
    Pos += WordLength;
    // The word must end here: "tree" alone passes, "trees" does not.
    if (Pos < Comment.size() && !IsBlank(Comment[Pos]))
        return false;
    while (Pos < Comment.size() && IsBlank(Comment[Pos]))
        ++Pos;
    AnsiString Rest = Comment.substr(Pos);
    while (!Rest.empty() && IsBlank(Rest.back()))
        Rest.pop_back();
    // Only the start is tested; whether the path names a component is left to ExplainPath.
    if (!Rest.empty() && Rest.compare(0, std::strlen(kPathRoot), kPathRoot) != 0)
        return false;
    // Assigned only on success, so a false result leaves the caller's Path as it was.
    Path = Rest;
    return true;
}

std::vector<AnsiString> TreeRows(TComponent* Root)
{
    std::vector<AnsiString> Rows;
    const AnsiString Path = PathOfComponent(Root);
    // A null Root or one without a path gives no rows.
    if (Root && !Path.empty())
        AddRows(Root, Path, Rows);
    return Rows;
}

std::vector<AnsiString> TreeCommentRows(int Number, const AnsiString& Path)
{
    const AnsiString Head = IntToStr(Number) + ": tree: ";
    std::vector<AnsiString> Rows;
    const TPathExplanation E = ExplainPath(Path);
    if (E.Verdict != pvResolved || !E.Found) {
        Rows.push_back(Head + EscapeControls(Path) + " // " + EscapeControls(ExplainLine(E)));
        return Rows;
    }
    for (const AnsiString& Row : TreeRows(E.Found))
        Rows.push_back(Head + EscapeControls(Row));
    return Rows;
}
