/*
 * Keeps an ordered tree in which every parent owns its children through raw pointers. The tree
 * object is itself the root node and its own FOwner, which is how the methods recognise the top
 * level. Child lists and parent pointers must change together: Append and Unlink do this for
 * single moves, and LinkChildren rebuilds many links at once. Deleting a node frees its whole
 * subtree.
 */
#include "bond/yieldcurve/uZrYCTreeData.h"

#include <algorithm>
#include <cstdint>

namespace bond::yieldcurve {

// The new node joins the end of the top level at once and belongs to the tree from then on. The
// check comes before Append, so a failed construction leaves no pointer behind.
TZrYCTreeNode::TZrYCTreeNode(TZrYCTreeObject* AOwner) : FOwner(AOwner), FParent(AOwner) {
    if (!AOwner)
        throw EAssertionFailed("A tree node needs its tree");
    FOwner->Append(this);
}

TZrYCTreeNode::TZrYCTreeNode(RootTag) : FOwner(this), FParent(nullptr) {}

TZrYCTreeObject* TZrYCTreeNode::Owner() const { return static_cast<TZrYCTreeObject*>(FOwner); }

TZrYCTreeNode::~TZrYCTreeNode() {
    FFreeing = true;
    // The subtree level by level, each node taken out of its list; freed in
    // reverse, so every node goes after its descendants and its own
    // destructor finds no children: the depth of a tree costs no stack.
    std::vector<TZrYCTreeNode*> subtree;
    subtree.swap(FChildren);
    // Walked by index because the list grows during the loop. With A above B above C, destroying A
    // collects B, then C, and frees C before B.
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        TZrYCTreeNode* node = subtree[i];
        node->FParent = nullptr;
        node->FFreeing = true;
        subtree.insert(subtree.end(), node->FChildren.begin(), node->FChildren.end());
        node->FChildren.clear();
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        delete *it;
    // Collected descendants had their parent cleared above, so only a node deleted directly
    // searches its parent's list here.
    if (FParent && !FParent->FFreeing)
        Unlink();
}

TZrYCTreeObject::TZrYCTreeObject() : TZrYCTreeNode(RootTag{}) {}

TZrYCTreeObject::~TZrYCTreeObject() = default;

// Entry i names the parent of child i by index, and a negative entry keeps it at this level: {-1,
// 0, 0, 1} puts 1 and 2 under 0, and 3 under 1. All checks run before any list changes, so a
// refusal leaves the tree as it was.
void TZrYCTreeNode::LinkChildren(const std::vector<int>& AParents) {
    const std::size_t n = FChildren.size();
    if (AParents.size() != n)
        throw EAssertionFailed("One parent per top-level node");
    for (std::size_t i = 0; i < n; ++i)
        if (!FChildren[i]->FChildren.empty() || AParents[i] >= static_cast<int>(n) || AParents[i] == int(i))
            throw EAssertionFailed("Top-level nodes without children and parents among them");
    // A forest: climbing from any node reaches the top within n steps.
    std::vector<std::uint8_t> rooted(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t steps = 0;
        int at = static_cast<int>(i);
        // Stops early at a node known to reach the top, so shared paths are climbed once. For the
        // cycle {1, 0} the counter passes n and the call is refused.
        while (at >= 0 && !rooted[std::size_t(at)] && steps++ <= n)
            at = AParents[std::size_t(at)];
        if (steps > n)
            throw EAssertionFailed("Con't set parent to child ");
        for (at = static_cast<int>(i); at >= 0 && !rooted[std::size_t(at)]; at = AParents[std::size_t(at)])
            rooted[std::size_t(at)] = 1;
    }
    std::vector<TZrYCTreeNode*> nodes;
    nodes.swap(FChildren);
    for (std::size_t i = 0; i < n; ++i)
        (AParents[i] < 0 ? this : nodes[std::size_t(AParents[i])])->Append(nodes[i]);
}

// Does not take the node out of an earlier list; callers see to that first, or it would have two
// owners.
void TZrYCTreeNode::Append(TZrYCTreeNode* ANode) {
    FChildren.push_back(ANode);
    ANode->FParent = this;
}

void TZrYCTreeNode::Unlink() {
    if (!FParent)
        return;
    auto& list = FParent->FChildren;
    const auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end())
        list.erase(it);
    FParent = nullptr;
}

// The root is passed on as null, which SetParentNode reads as the top level. A node that is
// already a child here keeps its place.
int TZrYCTreeNode::Add(TZrYCTreeNode* ANode) {
    if (!ANode || ANode->FOwner != FOwner)
        throw EAssertionFailed("Belong different collection");
    if (ANode == this)
        throw EAssertionFailed("Cannot add node to self");
    ANode->SetParentNode(this == FOwner ? nullptr : this);
    return IndexOf(ANode);
}

void TZrYCTreeNode::Insert(int AIndex, TZrYCTreeNode* ANode) {
    const int at = Add(ANode);
    Move(at, AIndex);
}

// Detached before it is freed, so the destructor has no parent list to search. An index out of
// range is ignored.
void TZrYCTreeNode::Delete(int AIndex) {
    TZrYCTreeNode* node = GetNode(AIndex);
    if (!node)
        return;
    FChildren.erase(FChildren.begin() + AIndex);
    node->FParent = nullptr;
    delete node;
}

int TZrYCTreeNode::Remove(TZrYCTreeNode* ANode) {
    const int at = IndexOf(ANode);
    if (at >= 0)
        Delete(at);
    return at;
}

void TZrYCTreeNode::Clear() {
    while (!FChildren.empty())
        Delete(Count() - 1);
}

void TZrYCTreeNode::Exchange(int AIndex1, int AIndex2) {
    if (GetNode(AIndex1) && GetNode(AIndex2))
        std::swap(FChildren[AIndex1], FChildren[AIndex2]);
}

// The new index counts after the removal: in A, B, C, Move(0, 2) gives B, C, A, and larger values
// are clamped to the end.
void TZrYCTreeNode::Move(int ACurIndex, int ANewIndex) {
    TZrYCTreeNode* node = GetNode(ACurIndex);
    if (!node || ACurIndex == ANewIndex)
        return;
    FChildren.erase(FChildren.begin() + ACurIndex);
    const int at = std::clamp(ANewIndex, 0, Count());
    FChildren.insert(FChildren.begin() + at, node);
}

TZrYCTreeNode* TZrYCTreeNode::GetNode(int AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? FChildren[static_cast<std::size_t>(AIndex)] : nullptr;
}

int TZrYCTreeNode::IndexOf(const TZrYCTreeNode* ANode) const {
    const auto it = std::find(FChildren.begin(), FChildren.end(), ANode);
    return it == FChildren.end() ? -1 : static_cast<int>(it - FChildren.begin());
}

int TZrYCTreeNode::Index() const { return FParent ? FParent->IndexOf(this) : -1; }

TZrYCTreeNode* TZrYCTreeNode::ParentNode() const { return FParent == FOwner ? nullptr : FParent; }

void TZrYCTreeNode::SetParentNode(TZrYCTreeNode* AValue) {
    TZrYCTreeNode* target = AValue ? AValue : FOwner;
    if (target->FOwner != FOwner)
        throw EAssertionFailed("Belong different collection");
    // Climbs from the new parent to the root; meeting this node on the way means the move would
    // close a cycle. Nothing has been unlinked yet.
    for (const TZrYCTreeNode* n = target; n && n != FOwner; n = n->FParent)
        if (n == this)
            throw EAssertionFailed("Con't set parent to child ");
    if (target == FParent)
        return;
    Unlink();
    target->Append(this);
}

void TZrYCTreeNode::MoveTo(TZrYCTreeNode* AParent, int AIndex) {
    SetParentNode(AParent);
    FParent->Move(Index(), AIndex);
}

}  // namespace bond::yieldcurve
