#pragma once

#include "standards/TabulkyOdolnosti.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kx {

// The choice of usage items behind the usage-table window: the two trees with their tick states
// and the rules of ticking, without a window. The window shows the trees and hands clicks here.
class tVolbaPouziti
{
public:
    enum State { Ticked = 1, Unticked = 2, Partly = 3 };

    struct Node
    {
        QString Text;
        QString Name;      // root: the root ID of its text; item: its root's ID, ".", its own ID
        int State = Unticked;
        int Parent = -1;   // index of the root of an item
        std::vector<int> Children;
        bool Uzaver = false;
    };

    struct Tree
    {
        QString Prefix;    // "02" or "04"
        bool Shown = false;
        std::vector<Node> Nodes; // in tree order: each root followed by its items
        QString FullName(int node) const { return Prefix + u'.' + Nodes[node].Name; }
        std::vector<int> Roots() const;
    };

    // The choice of a mode: iData is the comma list of the incoming IDs.
    void Setup(const QString& iData, tZadani mode, bool uzavery, bool multiEdit);

    static QString Caption(tZadani mode, bool uzavery);

    bool MultiEdit() const noexcept { return fMulti; }
    // The link box is shown in multi mode for modes 0, 3 and 4; it acts while shown and ticked.
    bool PropojVisible() const noexcept { return fPropojVisible; }
    bool Propoj = true;

    Tree& tree(int i) { return fTrees[i]; }
    const Tree& tree(int i) const { return fTrees[i]; }

    // Sets a node's state; when the link acts, the corresponding node of the other tree follows
    // and its root's state is set from its children.
    void SetState(int treeIndex, int node, int state);
    // Root state from its children.
    void UpdateRoot(int treeIndex, int root);
    void UpdateRoots();
    // A click on a node's state picture (or Space). Returns true when the root was only to be
    // expanded or collapsed (the caller toggles it), false when states changed.
    bool Click(int treeIndex, int node);
    // Header buttons 2 to 4 on one tree.
    void TickAll(int treeIndex);
    void UntickAll(int treeIndex);
    void InvertAll(int treeIndex);
    // Ticks, in each shown tree, exactly the nodes whose full names the mask names.
    void ApplyMask(std::uint64_t mask);
    // The mask of the ticked items of the shown trees.
    std::uint64_t TickedMask() const;
    // Comma text of the full names of the ticked items, 0802 first.
    QString Result() const;
    // Full names of the item nodes that name no item of the store, each followed by ", ".
    QString UnknownIDs() const;

private:
    void Fill(Tree& t, const QStringList& lines, const QStringList& incoming);
    void UntickEverything();
    void SetItems(int treeIndex, const std::function<int(int)>& state);

    Tree fTrees[2];
    bool fMulti = false;
    bool fPropojVisible = false;
};

} // namespace kx
