/*
 * Walks a tree's flat node list and makes matching view items: the top level alone, everything
 * under an already bound top level, or the direct children of one opened item. BindTop and BindAll
 * note the tree to bind and run BindByLevel, which puts levelPass between the view's update calls.
 * BindTop fills FTopLevelNodes and BindAll reads it back by position, so BindTop has to come
 * first. FillChildren is the on-demand route; the fetched flag in PFlags keeps it from adding the
 * same children twice.
 */
#include "kovra/core/ZrKovraTreeBinder.h"

#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/ZrKovraTree.h"

namespace kovra {

void TZrKovraTreeBinder::BindTop() {
    thread_.check();
    if (!TreeView || !KovraTree)
        return;
    FBindingKovraTree = KovraTree;
    BindByLevel(true);
}

void TZrKovraTreeBinder::BindAll() {
    thread_.check();
    if (!TreeView || !KovraTree)
        return;
    FBindingKovraTree = KovraTree;
    BindByLevel(false);
}

void TZrKovraTreeBinder::BindByLevel(bool AIsTopLevel) {
    thread_.check();
    if (!TreeView || !FBindingKovraTree)
        return;
    TreeView->BeginUpdate();
    try {
        if (AIsTopLevel) {
            // The recorded items point into the view's old contents, so both are emptied together.
            TreeView->Clear();
            FTopLevelNodes.clear();
        }
        levelPass(AIsTopLevel);
    } catch (...) {
        // The error path has to close the update too, or the view would stay inside BeginUpdate.
        TreeView->EndUpdate();
        throw;
    }
    TreeView->EndUpdate();
}

std::string TZrKovraTreeBinder::captionOf(const TKovraTreeNode* ANode) const {
    return IsUseCaption ? TKovraUtil::GetNodeName(*FBindingKovraTree, ANode) : std::string();
}

void TZrKovraTreeBinder::log(const std::string& AText) {
    (Log ? *Log : static_cast<core::log::TZrBaseLog&>(TZrKovraLog::CreateLog())).AddOneLog(AText);
}

// With nodes (id 1, parent 0), (2, 1), (3, 2), (4, 1) the top pass adds 2 and 4 and lets 3 merely
// mark 2 as having children. The full pass takes 2 and 4 from FTopLevelNodes and adds 3 beneath 2.
void TZrKovraTreeBinder::levelPass(bool AIsTopLevel) {
    TKovraTree* tree = FBindingKovraTree;
    const std::size_t count = tree->Nodes.size();
    IKovraTreeItems::Item current = nullptr;
    std::int64_t currentParent = 2147483647;
    std::size_t topPosition = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A switch of database, language or tree while binding ends this pass.
        if (tree->DBId != CurrentDatabaseId() || tree->Language != core::format::UILanguageID() ||
            FBindingKovraTree != KovraTree || tree->Nodes.size() < count)
            return;
        TKovraTreeNode* node = tree->Nodes[i].get();
        // A node with parent 0 gets no item of its own; its children form the top level.
        if (node->ParentId == 0) {
            currentParent = node->Id;
            continue;
        }
        if (node->ParentId == currentParent) {
            if (AIsTopLevel) {
                current = TreeView->AddTopItem(node, captionOf(node));
                FTopLevelNodes.push_back(current);
            } else {
                current = topPosition < FTopLevelNodes.size() ? FTopLevelNodes[topPosition++] : nullptr;
            }
            continue;
        }
        if (AIsTopLevel && current && TreeView->HasChildren(current))
            continue;
        const bool folder = DecodeNodeFlags(node->PFlags).IsFolder;
        if (folder) {
            IKovraTreeItems::Item found = current;
            // Climbs from the latest folder to the one that owns this node, so a folder may close
            // several levels at once.
            while (found && TreeView->NodeOf(found)->Id != node->ParentId)
                found = TreeView->ParentOf(found);
            if (!found) {
                log(core::format::Format(
                    "Parent Not found,Index:%d ,NodeId:%d, ParentId:%d",
                    {static_cast<int>(i), static_cast<int>(node->Id), static_cast<int>(node->ParentId)}));
                return;
            }
            current = found;
        }
        // An indicator goes under the latest folder without a look at its ParentId, so the list
        // must hold indicators straight after their own folder.
        if (!current)
            continue;  // an indicator before any folder has nowhere to go
        if (AIsTopLevel) {
            TreeView->SetHasChildren(current, true);
        } else {
            IKovraTreeItems::Item child = TreeView->AddChildItem(current, node, captionOf(node));
            // Marked fetched, so a later FillChildren on this item returns at once.
            TreeView->NodeOf(current)->PFlags = EncodeNodeFlags(true, true);
            if (folder)
                current = child;
        }
    }
}

void TZrKovraTreeBinder::FillChildren(IKovraTreeItems::Item ANode) {
    thread_.check();
    if (!ANode || !TreeView || !KovraTree)
        return;
    TKovraTreeNode* node = TreeView->NodeOf(ANode);
    const TNodeFlags flags = DecodeNodeFlags(node->PFlags);
    if (flags.IsFetched)
        return;
    auto& nodes = KovraTree->Nodes;
    std::size_t at = 0;
    while (at < nodes.size() && nodes[at].get() != node)
        ++at;
    if (at == nodes.size())
        return;
    node->PFlags = EncodeNodeFlags(flags.IsFolder, true);
    // captionOf reads names through FBindingKovraTree, so it is switched to the current tree for
    // the loop and put back after.
    const TKovraTree* saved = FBindingKovraTree;
    FBindingKovraTree = KovraTree;
    for (std::size_t i = at + 1; i < nodes.size(); ++i) {
        TKovraTreeNode* n = nodes[i].get();
        // The next node with the same parent is a sibling, and in depth-first order the subtree
        // ends there.
        if (n->ParentId == node->ParentId)
            break;
        if (n->ParentId != node->Id)
            continue;
        IKovraTreeItems::Item child = TreeView->AddChildItem(ANode, n, captionOf(n));
        if (DecodeNodeFlags(n->PFlags).IsFolder)
            TreeView->SetHasChildren(child, true);
    }
    FBindingKovraTree = const_cast<TKovraTree*>(saved);
}

// Keeps the folder flag and drops the fetched one, so FillChildren will add children again; the
// view itself is not touched.
void TZrKovraTreeBinder::ResetFetchedState() {
    if (!KovraTree)
        return;
    for (auto& n : KovraTree->Nodes)
        n->PFlags = EncodeNodeFlags(DecodeNodeFlags(n->PFlags).IsFolder, false);
}

void TZrKovraTreeBinder::UpdateTreeViewHasChildren() {
    if (!TreeView)
        return;
    TreeView->BeginUpdate();
    TreeView->ForEachItem([this](IKovraTreeItems::Item item) {
        if (DecodeNodeFlags(TreeView->NodeOf(item)->PFlags).IsFolder)
            TreeView->SetHasChildren(item, true);
    });
    TreeView->EndUpdate();
}

}  // namespace kovra
