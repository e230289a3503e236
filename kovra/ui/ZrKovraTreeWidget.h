#pragma once

#include <memory>

#include "kovra/core/ZrKovraTreeBinder.h"
#include "platform/thread/ThreadAffinity.h"

class QObject;
class QTreeWidget;
class QTreeWidgetItem;

// The tree binder's view in Qt: a QTreeWidget whose items carry the
// catalogue node they show, filled level by level, a folder's children when
// it first opens. Main thread only.
namespace kovra {

class TKovraTree;

class TZrKovraTreeWidgetItems : public IKovraTreeItems {
public:
    explicit TZrKovraTreeWidgetItems(QTreeWidget& AView);
    // The tree that names items bound without a caption.
    void SetTree(const TKovraTree* ATree) { FTree = ATree; }

    void BeginUpdate() override;
    void EndUpdate() override;
    void Clear() override;
    Item AddTopItem(TKovraTreeNode* ANode, const std::string& ACaption) override;
    Item AddChildItem(Item AParent, TKovraTreeNode* ANode, const std::string& ACaption) override;
    Item ParentOf(Item AItem) const override;
    TKovraTreeNode* NodeOf(Item AItem) const override;
    bool HasChildren(Item AItem) const override;
    void SetHasChildren(Item AItem, bool AValue) override;
    void ForEachItem(const std::function<void(Item)>& AVisit) override;

    static QTreeWidgetItem* ItemOf(Item AItem) { return static_cast<QTreeWidgetItem*>(AItem); }
    // The catalogue node an item of such a view shows (null for none).
    static TKovraTreeNode* NodeOfItem(const QTreeWidgetItem* AItem);

private:
    void show(QTreeWidgetItem* AItem, TKovraTreeNode* ANode, const std::string& ACaption);

    QTreeWidget& FView;
    const TKovraTree* FTree = nullptr;
    int FUpdates = 0;
    platform::ThreadAffinity FThread;
};

// A view, its items and a binder together: showing a tree binds its top
// level; opening a folder binds its children.
class TZrKovraTreeWidgetBinder {
public:
    explicit TZrKovraTreeWidgetBinder(QTreeWidget& AView);
    ~TZrKovraTreeWidgetBinder();
    // Shows ATree (owned by the caller, kept alive while shown); null clears.
    void ShowTree(TKovraTree* ATree);
    // The two halves of ShowTree: the tree the view shows from now on (the
    // items of the one before go), and binding its top level afresh.
    void SetTree(TKovraTree* ATree);
    void Bind();
    TZrKovraTreeBinder& Binder() { return FBinder; }

private:
    QTreeWidget& FView;
    TZrKovraTreeWidgetItems FItems;
    TZrKovraTreeBinder FBinder;
    std::unique_ptr<QObject> FGuard;
};

}  // namespace kovra
