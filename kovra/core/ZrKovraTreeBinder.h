#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

namespace core::log {
class TZrBaseLog;
}

// Puts the nodes of an indicator tree into a tree view: the top level
// first, children when a folder opens. The view is reached through a small
// item-target interface so the rules run without Qt. Main thread only.
namespace kovra {

class TKovraTree;
struct TKovraTreeNode;

class IKovraTreeItems {
public:
    using Item = void*;  // null: no item
    virtual ~IKovraTreeItems() = default;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Clear() = 0;
    virtual Item AddTopItem(TKovraTreeNode* ANode, const std::string& ACaption) = 0;
    virtual Item AddChildItem(Item AParent, TKovraTreeNode* ANode, const std::string& ACaption) = 0;
    virtual Item ParentOf(Item AItem) const = 0;
    virtual TKovraTreeNode* NodeOf(Item AItem) const = 0;
    virtual bool HasChildren(Item AItem) const = 0;
    virtual void SetHasChildren(Item AItem, bool AValue) = 0;
    virtual void ForEachItem(const std::function<void(Item)>& AVisit) = 0;
};

class TZrKovraTreeBinder {
public:
    TKovraTree* KovraTree = nullptr;
    IKovraTreeItems* TreeView = nullptr;
    std::int32_t ELWhenInit = 2;
    bool AutoFreeNodesWhenCollapse = false;
    bool IsUseCaption = false;
    // Where a catalogue out of order is reported; the economic database's log when null.
    core::log::TZrBaseLog* Log = nullptr;

    void BindTop();
    void BindAll();
    void BindByLevel(bool AIsTopLevel);
    void FillChildren(IKovraTreeItems::Item ANode);
    void ResetFetchedState();
    void UpdateTreeViewHasChildren();

    const std::vector<IKovraTreeItems::Item>& TopLevelNodes() const { return FTopLevelNodes; }

private:
    std::string captionOf(const TKovraTreeNode* ANode) const;
    void levelPass(bool AIsTopLevel);
    void log(const std::string& AText);

    TKovraTree* FBindingKovraTree = nullptr;
    std::vector<IKovraTreeItems::Item> FTopLevelNodes;
    platform::ThreadAffinity thread_;
};

}  // namespace kovra
