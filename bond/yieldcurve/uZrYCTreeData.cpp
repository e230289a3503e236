#include "bond/yieldcurve/uZrYCTreeData.h"

#include <algorithm>

namespace bond::yieldcurve {

TZrYCTreeNode::TZrYCTreeNode(TZrYCTreeObject* AOwner) : FOwner(AOwner), FParent(AOwner) {
    if (!AOwner)
        throw EAssertionFailed("A tree node needs its tree");
    FOwner->Append(this);
}

TZrYCTreeNode::TZrYCTreeNode(RootTag) : FOwner(this), FParent(nullptr) {}

TZrYCTreeObject* TZrYCTreeNode::Owner() const { return static_cast<TZrYCTreeObject*>(FOwner); }

TZrYCTreeNode::~TZrYCTreeNode() {
    FFreeing = true;
    Clear();
    if (FParent && !FParent->FFreeing)
        Unlink();
}

TZrYCTreeObject::TZrYCTreeObject() : TZrYCTreeNode(RootTag{}) {}

TZrYCTreeObject::~TZrYCTreeObject() = default;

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
