#pragma once

// An ordered tree whose nodes own their children. A node always sits in a
// list: its parent's, or its tree's top level (the root object's own
// list). Moving a node between parents keeps it alive; deleting or
// removing one frees it with its subtree. Misuse (a node of another tree,
// a node made its own ancestor) raises EAssertionFailed. Main thread.

#include <cstddef>
#include <vector>

#include "core/contracts/ZrExceptions.h"

namespace bond::yieldcurve {

class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

class TZrYCTreeObject;

class TZrYCTreeNode {
public:
    // A new node at the top level of AOwner's tree.
    explicit TZrYCTreeNode(TZrYCTreeObject* AOwner);
    // Frees the subtree (without recursion, descendants before their
    // ancestors), then leaves the parent's list.
    virtual ~TZrYCTreeNode();
    TZrYCTreeNode(const TZrYCTreeNode&) = delete;
    TZrYCTreeNode& operator=(const TZrYCTreeNode&) = delete;

    // Makes this node Node's parent; Node's new index.
    int Add(TZrYCTreeNode* ANode);
    void Insert(int AIndex, TZrYCTreeNode* ANode);
    // Takes the child out and frees it.
    void Delete(int AIndex);
    // Frees Node when it is a child; its former index, or -1.
    int Remove(TZrYCTreeNode* ANode);
    // Frees every child, last first.
    void Clear();
    void Exchange(int AIndex1, int AIndex2);
    void Move(int ACurIndex, int ANewIndex);

    int Count() const { return static_cast<int>(FChildren.size()); }
    TZrYCTreeNode* GetNode(int AIndex) const;
    TZrYCTreeNode* First() const { return FChildren.empty() ? nullptr : FChildren.front(); }
    TZrYCTreeNode* Last() const { return FChildren.empty() ? nullptr : FChildren.back(); }
    int IndexOf(const TZrYCTreeNode* ANode) const;
    // The position in the parent's list (the top level's for a top-level node).
    int Index() const;

    // nullptr for a top-level node.
    TZrYCTreeNode* ParentNode() const;
    // nullptr: the top level.
    virtual void SetParentNode(TZrYCTreeNode* AValue);
    // Sets the parent, then moves to AIndex among the new siblings.
    void MoveTo(TZrYCTreeNode* AParent, int AIndex);
    TZrYCTreeObject* Owner() const;

    // For the user; never followed here.
    void* Data = nullptr;

protected:
    // The root's constructor: its own owner, in no list.
    struct RootTag {};
    explicit TZrYCTreeNode(RootTag);
    // The root's bulk link: see TZrYCTreeObject::LinkTopNodes.
    void LinkChildren(const std::vector<int>& AParents);

private:
    void Unlink();
    void Append(TZrYCTreeNode* ANode);

    std::vector<TZrYCTreeNode*> FChildren;
    // The root as a node: a root's own pointer is taken before it is a root.
    TZrYCTreeNode* FOwner;
    TZrYCTreeNode* FParent;  // the owner itself for a top-level node
    bool FFreeing = false;
};

// The root of a tree: its children are the top-level nodes.
class TZrYCTreeObject : public TZrYCTreeNode {
public:
    TZrYCTreeObject();
    ~TZrYCTreeObject() override;
    // A root never gets a parent.
    void SetParentNode(TZrYCTreeNode*) override {}
    // Links the top-level nodes at once, in linear time: node i goes under
    // top-level node AParents[i] (-1: stays at the top), siblings in the
    // nodes' order. The nodes must have no children yet and AParents must
    // make a forest (as CurveTreeParents gives); otherwise EAssertionFailed
    // and nothing changes.
    void LinkTopNodes(const std::vector<int>& AParents) { LinkChildren(AParents); }
};

}  // namespace bond::yieldcurve
