#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kovra/ui/IKovraCustomTreeHost.h"
#include "kovra/ui/ZrKovraIndicatorTree.h"

// The user's own indicators: the catalogue tree's rows and actions over the
// user's set, with folders, new indicators, names edited in place, deletion,
// import, export and manual editing. Each change goes to the user-data store
// first, off the user-interface thread (the store may take its whole wait to
// answer); the tree shows it once the store has taken it, and offers no
// other change meanwhile. The rows are the
// binder's items of the set's indicator tree (KovraTreeOfUserTree), each
// node's id an indicator's. The tree opens the user-data dialogs itself,
// as their IKovraCustomTreeHost; what they need of the session (the user's
// profile, the settings, the export folder) comes from the main frame.
// Main thread only: the base's platform::ThreadAffinity checks it.
namespace kovra {

class TKovraTree;
class TZrKovraCustomDataAdapter;
class TZrKovraCustomIndicate;
class TZrKovraCustomTree;

class TCustomIndictionTreeView : public TIndictionTreeView, public IKovraCustomTreeHost {
public:
    static constexpr int kNodeCountLimit = IKovraCustomTreeHost::kNodeCountLimit;
    enum : int {
        kActImportUPD = 4,
        kActExportUPD = 5,
        kActImportExcel = 6,
        kActNewFolder = 7,
        kActNewSubfolder = 8,
        kActNewIndicator = 9,
        kActRename = 10,
        kActDelete = 11,
        kActManualEdit = 12,
    };

    explicit TCustomIndictionTreeView(QWidget* AParent = nullptr);

    // The user's set shown (not owned; null: none loaded).
    void SetCustomTree(TZrKovraCustomTree* ATree);
    TZrKovraCustomTree* CustomTree() const { return FCustomTree; }
    TZrKovraCustomTree* CustomTree() override { return FCustomTree; }
    std::int64_t OwnerId() const override;

    // The user-data store the changes go to; the dialogs call it directly.
    std::function<TZrKovraCustomDataAdapter&()> Adapter;
    // The same store as a worker reaches it: it holds what it needs itself
    // (the page's session), never the view or its page, so a worker may call
    // it after both went. The import's worker uses it (Adapter when unset).
    std::function<TZrKovraCustomDataAdapter&()> WorkerAdapter;
    // Runs ACall on a worker that holds the store (never the view), handing
    // it the store's getter (which may throw), then posts AThen to the
    // user-interface thread. New folders, new indicators, renames and the
    // manual edit's fresh copy go through it.
    using TStoreCall = std::function<void(const std::function<TZrKovraCustomDataAdapter&()>& AStore)>;
    std::function<void(TStoreCall ACall, std::function<void()> AThen)> RunOnStore;
    // A change is with the store: the editing actions wait for its answer.
    bool IsStoreBusy() const { return FStoreBusy; }
    // Around an in-place rename.
    std::function<void()> OnBeginRename;
    std::function<void()> OnEndRename;
    bool IsEditing() const { return FIsEditing; }
    // When set, a row taken out of the tree takes its indicator out of the
    // set and frees it (the deletion's own rows); off after construction.
    bool IsFreeKovraTreeNodeOnDeleteNode() const { return FIsFreeKovraTreeNodeOnDeleteNode; }
    void SetIsFreeKovraTreeNodeOnDeleteNode(bool AValue) { FIsFreeKovraTreeNodeOnDeleteNode = AValue; }

    // Shows the set again (depth first, the open folders kept), selecting
    // the node of ASelectId.
    void BindAll(std::int64_t ASelectId = 0);
    // The set in the order the tree shows it, shown again (after the
    // dialogs added or took indicators), the selection kept.
    void RebuildKovraTreeNodes() override;
    // The selected node's indicator, or null; an item's.
    TZrKovraCustomIndicate* SelectedIndicate() const;
    TZrKovraCustomIndicate* IndicateOfItem(const QTreeWidgetItem* AItem) const;
    // True, after telling the user, when AAdd more nodes would pass the limit.
    bool CheckIsOutOfNodeCountLimit(int AAdd) override;
    // Whether another node beside AIndicate, or a child of AParent (null:
    // the top level), of that kind is named exactly ANewName.
    bool IsHasSameNameSiblingNode(const TZrKovraCustomIndicate& AIndicate, const std::string& ANewName,
                                  bool AIsFolder) const;
    bool IsHasSameNameChildNode(const TZrKovraCustomIndicate* AParent, const std::string& ANewName,
                                bool AIsFolder) override;
    // The dialogs' view of the selection; DeleteIndicateNode takes the
    // indicator's row out with the indicators under it, freeing them.
    std::vector<TZrKovraCustomIndicate*> SelectedIndicates() override;
    void SetSelectedIndicates(const std::vector<TZrKovraCustomIndicate*>& AIndicates) override;
    void DeleteIndicateNode(TZrKovraCustomIndicate* AIndicate) override;
    // The number a new folder named ABase takes under AParentId.
    int GetNextFolderNumber(std::int64_t AParentId, const std::string& ABase) const;

    // Action 7: a new folder beside the selected node (at the top of an empty
    // tree); 8: under the selected folder. Its name is then edited in place.
    // These, CreateIndicator and DoTreeEdited answer whether the change went
    // to the store; the tree shows it when the store's answer comes.
    bool NewFolder();
    bool NewSubfolder();
    bool CreateFolder(std::int64_t AParentId);
    // Action 9: a new indicator under the selected folder, filled in the
    // new-indicator dialog.
    bool CreateIndicator();
    // Actions 4 and 6: the import into the selected folder (UPD or Excel);
    // 5: the export from the selected node; 11: the deletion of the
    // selected nodes; 12: the observations of the selected indicator.
    void ImportUserData(bool AIsUPD);
    void ExportUserData();
    void DeleteIndicators();
    void ManualEdit();
    // Action 10: the selected node's name edited in place; the edit ends in
    // DoTreeEdited.
    void Rename();
    // Renames a node on the store: a name a node may not have, or that a
    // sibling of its kind has, is told and sends nothing.
    bool DoTreeEdited(std::int64_t AId, const std::string& ANewName);
    void EndRename();

    void UpdateUILanguage() override;
    void UpdateActions() override;

protected:
    void BuildPopupMenu(QMenu* AMenu) override;
    bool DoShortCut(QKeyEvent* AEvent) override;
    void DoTreeChange() override;
    bool ShowsChildlessFolderGlyph() const override { return true; }
    // The row of an indicator of the set: its name, its id, the set's owner,
    // its properties; a row whose indicator the set lacks stays all zero.
    bool GetNodeInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const override;

private:
    struct TStoreAnswer {
        bool Ok = false;
        std::string Error;  // what the store's call threw
    };
    // AWork runs on the store's worker; AThen on this thread, if the view
    // and the set it was asked for are still there.
    bool AskStore(std::function<bool(TZrKovraCustomDataAdapter&)> AWork,
                  std::function<void(const TStoreAnswer&)> AThen);
    void OpenManualEdit(std::int64_t AId, std::unique_ptr<TZrKovraCustomIndicate> AStored);
    QTreeWidgetItem* itemOfIndicate(const TZrKovraCustomIndicate* AIndicate) const;
    // The indicator and those the set holds under it.
    std::vector<TZrKovraCustomIndicate*> indicatesUnder(TZrKovraCustomIndicate* AIndicate) const;
    void DoTreeDeletion(const QModelIndex& AParent, int AFirst, int ALast);

    TZrKovraCustomTree* FCustomTree = nullptr;
    bool FIsFreeKovraTreeNodeOnDeleteNode = false;
    bool FIsEditing = false;
    bool FItemUpdating = false;
    std::int64_t FRenamingId = 0;
    bool FStoreBusy = false;
    // Counts the sets shown, so an answer for a set that went is dropped.
    std::uint64_t FTreeGeneration = 0;
};

}  // namespace kovra
