/*
 * Keeps two trees of usage items, prefixed "02" and "04", with their tick states, and converts the
 * choice to and from ID text and a 64-bit mask. Setup has to run first: it loads the table lines
 * through Fill, drops items of the other kind and derives the root states. Clicks and whole-tree
 * commands change items through SetState, which may carry the change to the linked item of the
 * other tree, and the roots are then recomputed from their children. Nodes refer to each other by
 * index within their own tree, so rebuilding Nodes means renumbering Parent and Children.
 */
#include "standards/VolbaPouziti.h"

#include "core/text/StringList.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The indices come in ascending tree order and hold until Setup rebuilds Nodes.
std::vector<int> tVolbaPouziti::Tree::Roots() const
{
    std::vector<int> roots;
    for (int i = 0; i < static_cast<int>(Nodes.size()); ++i)
        if (Nodes[i].Parent < 0)
            roots.push_back(i);
    return roots;
}

QString tVolbaPouziti::Caption(tZadani mode, bool uzavery)
{
    switch (mode) {
    case tzPouziti:
        return uzavery ? u"Výběr možného rozsahu použití požárních uzávěrů dle ČSN"_s
                       : u"Výběr možného rozsahu použití požárních materiálů dle ČSN"_s;
    case tzSetFilter:
        return u"Výběr rozsahu zobrazení požárních materiálů dle ČSN"_s;
    default:
        return uzavery ? u"Zadání použití požárních uzávěrů dle ČSN"_s : u"Zadání použití požárních konstrukcí dle ČSN"_s;
    }
}

void tVolbaPouziti::Setup(const QString& iData, tZadani mode, bool uzavery, bool multiEdit)
{
    fMulti = multiEdit;
    fPropojVisible = multiEdit && (mode == tzNormaAll || mode == tzPouziti || mode == tzSetFilter);
    const QStringList incoming = FromCommaText(iData);
    // A mode for one standard hides the other tree; the remaining modes show both. A hidden tree
    // is left without nodes, so loops over its nodes do nothing.
    const bool shown[2] = {mode != tzNorma04, mode != tzNorma02};
    for (int i = 0; i < 2; ++i) {
        Tree& t = fTrees[i];
        t.Prefix = i == 0 ? u"02"_s : u"04"_s;
        t.Shown = shown[i];
        t.Nodes.clear();
        if (!t.Shown)
            continue;
        Fill(t, tTabulkyOdolnosti::SourceLines(i == 0 ? 2 : 4), incoming);
        // The filter mode keeps items of both kinds, and also roots that have no items.
        if (mode == tzSetFilter)
            continue;
        // Only the kind asked for stays; roots left without items go too.
        std::vector<Node> kept;
        int root = -1;
        for (const Node& n : t.Nodes) {
            if (n.Parent < 0) {
                // A root is pushed before its items are known. If none followed, it is still the
                // last element, so pop_back removes exactly that root.
                if (root >= 0 && kept[root].Children.empty())
                    kept.pop_back();
                root = static_cast<int>(kept.size());
                kept.push_back(n);
                // The copied child indices point into the unfiltered list, so they are rebuilt as
                // items are kept. With a root at 0 and items 1, 2, 3, dropping item 1 renumbers
                // the others to 1 and 2.
                kept.back().Children.clear();
            } else if (n.Uzaver == uzavery) {
                kept.push_back(n);
                kept.back().Parent = root;
                kept[root].Children.push_back(static_cast<int>(kept.size()) - 1);
            }
        }
        // The loop checks a root when the next one arrives, so the last root needs its own check.
        if (root >= 0 && kept[root].Children.empty())
            kept.pop_back();
        t.Nodes = std::move(kept);
    }
    UpdateRoots();
}

// Reads tab-separated lines: a line with a positive group number starts a root, and the lines
// after it become its items. Item states come from the incoming IDs; root states are left to
// UpdateRoots, because items of the wrong kind may still be dropped.
void tVolbaPouziti::Fill(Tree& t, const QStringList& lines, const QStringList& incoming)
{
    const auto& store = tTabulkyOdolnosti::Instance();
    int root = -1;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        QStringList f = line.split(u'\t');
        // Short lines are allowed: a missing column reads as an empty string.
        auto field = [&f](int i) { return i < f.size() ? f.at(i).trimmed() : QString(); };
        if (const int n = GroupNumberOfLine(f); n > 0) {
            Node node;
            const QString own = OwnIDOfText(field(2));
            node.Text = QString::number(n) + u' ' + (own.isEmpty() ? QString() : u'\t' + own + u')') + u' ' + field(1);
            if (!field(2).isEmpty())
                node.Text += u" - bod "_s + field(2);
            node.Name = RootIDOfText(node.Text);
            root = static_cast<int>(t.Nodes.size());
            t.Nodes.push_back(std::move(node));
            continue;
        }
        // Lines before the first group heading have no root to hang on and are skipped. Setup
        // relies on this when it indexes kept[root].
        if (root < 0)
            continue;
        Node node;
        node.Text = field(1);
        node.Name = t.Nodes[root].Name + u'.' + OwnIDOfText(node.Text);
        node.Parent = root;
        const QString full = t.Prefix + u'.' + node.Name;
        node.State = incoming.contains(full, Qt::CaseInsensitive) ? Ticked : Unticked;
        // An item the store does not know keeps Uzaver false, so the kind filter treats it as a
        // non-closure.
        if (const auto* item = store.Find(full))
            node.Uzaver = item->Uzaver;
        t.Nodes[root].Children.push_back(static_cast<int>(t.Nodes.size()));
        t.Nodes.push_back(std::move(node));
    }
}

void tVolbaPouziti::UpdateRoot(int treeIndex, int root)
{
    Node& r = fTrees[treeIndex].Nodes[root];
    // Without children both flags below would stay true and the root would become Ticked, so a
    // childless root keeps its state.
    if (r.Children.empty())
        return;
    bool all = true, none = true;
    for (int c : r.Children) {
        const bool ticked = fTrees[treeIndex].Nodes[c].State == Ticked;
        all = all && ticked;
        none = none && !ticked;
    }
    // With three children, two of them ticked, both flags end up false and the root is Partly.
    r.State = all ? Ticked : none ? Unticked : Partly;
}

void tVolbaPouziti::UpdateRoots()
{
    for (int i = 0; i < 2; ++i)
        for (int r : fTrees[i].Roots())
            UpdateRoot(i, r);
}

// The root above the node itself is not updated here, so callers do that once their changes are
// done. The partner is written directly instead of through SetState, which keeps the link from
// bouncing back.
void tVolbaPouziti::SetState(int treeIndex, int node, int state)
{
    fTrees[treeIndex].Nodes[node].State = state;
    if (!(fPropojVisible && Propoj))
        return;
    const QString partner = tTabulkyOdolnosti::Instance().Partner(fTrees[treeIndex].FullName(node));
    if (partner.isEmpty())
        return;
    const int other = partner.startsWith(u"02") ? 0 : 1;
    Tree& t = fTrees[other];
    // Cuts the prefix and its dot, three characters, because Node::Name is stored without them:
    // "02.1.a" gives "1.a".
    const QString name = partner.mid(3);
    for (int i = 0; i < static_cast<int>(t.Nodes.size()); ++i) {
        if (t.Nodes[i].Name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        t.Nodes[i].State = state;
        if (t.Nodes[i].Parent >= 0)
            UpdateRoot(other, t.Nodes[i].Parent);
        break;
    }
}

void tVolbaPouziti::UntickEverything()
{
    UntickAll(0);
    UntickAll(1);
}

bool tVolbaPouziti::Click(int treeIndex, int node)
{
    Tree& t = fTrees[treeIndex];
    // In single choice, ticking something new first clears both trees. A node that is already
    // Ticked skips this block and is simply unticked below.
    if (!fMulti && t.Nodes[node].State != Ticked) {
        if (t.Nodes[node].Parent >= 0) {
            UntickEverything();
            SetState(treeIndex, node, Ticked);
            UpdateRoot(treeIndex, t.Nodes[node].Parent);
            return false;
        }
        // In single choice a root can stand for its item when it has exactly one. With none or
        // several the click changes no state and the caller toggles the branch.
        if (t.Nodes[node].Children.size() != 1)
            return true;
        const int remembered = t.Nodes[node].State;
        UntickEverything();
        t.Nodes[node].State = remembered;
    }
    // A Partly root counts as not ticked, so in multi choice a click on it ticks its whole branch.
    const int state = t.Nodes[node].State == Ticked ? Unticked : Ticked;
    SetState(treeIndex, node, state);
    for (int c : std::vector<int>(t.Nodes[node].Children))
        SetState(treeIndex, c, state);
    if (t.Nodes[node].Parent >= 0)
        UpdateRoot(treeIndex, t.Nodes[node].Parent);
    return false;
}

// Passes each item's current state through the given function. Roots are skipped and recomputed
// afterwards, in both trees, since the link may have changed the other one.
void tVolbaPouziti::SetItems(int treeIndex, const std::function<int(int)>& state)
{
    auto& nodes = fTrees[treeIndex].Nodes;
    for (int n = 0; n < static_cast<int>(nodes.size()); ++n)
        if (nodes[n].Parent >= 0)
            SetState(treeIndex, n, state(nodes[n].State));
    UpdateRoots();
}

void tVolbaPouziti::TickAll(int treeIndex)
{
    SetItems(treeIndex, [](int) { return Ticked; });
}

void tVolbaPouziti::UntickAll(int treeIndex)
{
    SetItems(treeIndex, [](int) { return Unticked; });
}

void tVolbaPouziti::InvertAll(int treeIndex)
{
    SetItems(treeIndex, [](int s) { return s == Ticked ? Unticked : Ticked; });
}

// Sets the states directly, so the link plays no part. Roots are matched by name as well, but
// those with children are then overwritten by UpdateRoots.
void tVolbaPouziti::ApplyMask(std::uint64_t mask)
{
    const QStringList ids = FromCommaText(Pouziti2String(mask));
    for (Tree& t : fTrees) {
        if (!t.Shown)
            continue;
        for (int n = 0; n < static_cast<int>(t.Nodes.size()); ++n)
            t.Nodes[n].State = ids.contains(t.FullName(n), Qt::CaseInsensitive) ? Ticked : Unticked;
    }
    UpdateRoots();
}

std::uint64_t tVolbaPouziti::TickedMask() const
{
    return String2Pouziti(Result());
}

// Roots are left out, so a fully ticked group appears as its separate items.
QString tVolbaPouziti::Result() const
{
    QStringList ids;
    for (const Tree& t : fTrees) {
        if (!t.Shown)
            continue;
        for (int n = 0; n < static_cast<int>(t.Nodes.size()); ++n)
            if (t.Nodes[n].Parent >= 0 && t.Nodes[n].State == Ticked)
                ids << t.FullName(n);
    }
    return ToCommaText(ids);
}

QString tVolbaPouziti::UnknownIDs() const
{
    QString text;
    const auto& store = tTabulkyOdolnosti::Instance();
    for (const Tree& t : fTrees)
        for (int n = 0; n < static_cast<int>(t.Nodes.size()); ++n)
            if (t.Nodes[n].Parent >= 0 && !store.Find(t.FullName(n)))
                text += t.FullName(n) + u", "_s;
    return text;
}

} // namespace kx
