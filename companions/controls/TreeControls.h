// TreeControls: the trees of the IDE (the Project Manager among them) read and
// acted on through the class library's own nodes. A node is named by its path of
// node texts from a top-level node down, joined by "->" ("Project1->Unit1.cpp");
// a text that repeats among siblings names the first of them. A choice is made
// as a person's is seen by the tree's owner: the window selects the node and its
// notification runs OnChange. Win32: linked into both companions.
#pragma once

#include "Classes.h"

#include <vector>

class TTreeNode;

// Whether C is a tree view (or of a class derived from TTreeView).
bool IsTree(TComponent* C);

// The node NodePath names in the tree C, or null.
TTreeNode* TreeNodeAt(TComponent* C, const AnsiString& NodePath);
// The path of node texts of Node.
AnsiString TreeNodePath(const TTreeNode* Node);
// The path of the selected node, empty when none is or C is no tree.
AnsiString SelectedNodePath(TComponent* C);
// The texts of the children of the node at NodePath (the top-level nodes for the
// empty path); false when there is no such node.
bool TreeChildrenOf(TComponent* C, const AnsiString& NodePath, std::vector<AnsiString>& Texts);
// Every node's path, in the order the tree shows them, expanded or not, each
// indented two blanks per level below the top (for a failing line's record).
std::vector<AnsiString> TreeOutline(TComponent* C);
// Why NodePath names no node: the first text that names no child there, with
// the nearest of those children.
AnsiString MissingNodeReason(TComponent* C, const AnsiString& NodePath);

// By path. Each resolves the path afresh and answers false when Path names no
// tree or NodePath no node of it.
// Selects the node (its parents expanded so that it can be seen).
bool SetTreeNode(const AnsiString& Path, const AnsiString& NodePath);
// Expands or collapses the node, as its button does.
bool SetTreeExpanded(const AnsiString& Path, const AnsiString& NodePath, bool Expanded);
bool SetTreeExpanded(const AnsiString& Path, const AnsiString& NodePath);
bool SetTreeCollapsed(const AnsiString& Path, const AnsiString& NodePath);
// Whether the node exists, is selected, is expanded.
bool TreeHasNode(const AnsiString& Path, const AnsiString& NodePath);
bool TreeNodeSelected(const AnsiString& Path, const AnsiString& NodePath);
bool TreeNodeExpanded(const AnsiString& Path, const AnsiString& NodePath);
// The children's texts joined by "\n".
AnsiString GetTreeChildren(const AnsiString& Path, const AnsiString& NodePath);
AnsiString GetTreeNode(const AnsiString& Path);
