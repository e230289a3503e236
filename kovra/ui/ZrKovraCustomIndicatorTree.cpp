/*
 * Shows a user's own folders and indicators as a tree and carries out the edits on them: create,
 * rename, delete, import, export and edit by hand. Rows hold node ids, and each action looks its
 * indicator up by id in FCustomTree, the set shown. Adding and renaming go through AskStore: the
 * store is asked first, and on its yes the set is changed and BindAll rebuilds the rows.
 * FStoreBusy lets one such request run at a time. FTreeGeneration, raised by SetCustomTree, makes
 * late answers for an earlier set fall away.
 */
#include "kovra/ui/ZrKovraCustomIndicatorTree.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/ZrKovraUserTreeRules.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "kovra/ui/IKovraMainFrame.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/uZrKovraCustomDataGrid.h"
#include "kovra/ui/ufrmKovraCustomDataDlg.h"
#include "kovra/ui/ufrmKovraCustomDataImportDlg.h"
#include "kovra/ui/ufrmKovraCustomDeleteDlg.h"
#include "kovra/ui/ufrmKovraCustomExportDlg.h"
#include "kovra/ui/ufrmKovraNewIndicateDlg.h"

namespace kovra {

namespace {

// A new node the store did not take: told in a box, its reason after the text.
void TellAddRefused(const std::string& AError, const std::string& AFailCn, const std::string& AFailEn,
                    const char* ATitleCn, const char* ATitleEn) {
    ShowLanguageMessageBoxEx(AFailCn + AError, AFailEn + AError, ATitleCn, miInformation, ATitleEn);
}

using TOwnedIndicate = std::shared_ptr<std::unique_ptr<TZrKovraCustomIndicate>>;

// The user tree's actions 4 to 12: caption, image, shortcut.
struct TUserTreeActionText {
    const char* Cn;
    const char* En;
    int Image;
    QKeyCombination Key;
};
// A row is found as action id minus kActImportUPD, so the rows must stand in the order of the ids,
// one for each up to kActManualEdit. The id three above kActImportUPD, for instance, reads row 3,
// "New Folder".
const TUserTreeActionText kUserTreeActionTexts[] = {
    {"导入UPD文件", "Import UPD File", 113, {}},
    {"导出UPD文件", "Export UPD File", 114, {}},
    {"导入Excel文件", "Import Excel File", 111, {}},
    {"新建目录", "New Folder", 108, {}},
    {"新建子目录", "New Subfolder", 107, {}},
    {"新建指标", "New Indicator", 106, {}},
    {"重命名", "Rename", 105, Qt::Key_F2},
    {"删除", "Delete", 110, Qt::Key_Delete},
    {"手工编辑", "Manual Edit", 103, {}},
};

// Cuts blanks, tabs and line ends off both ends and keeps those inside. For " \tSales 1\r\n" first
// is 2 and last is 8, so 7 characters from position 2 remain: "Sales 1". Other kinds of space,
// such as the full-width one, are kept.
std::string trimmedUserNodeName(const std::string& AText) {
    const std::size_t first = AText.find_first_not_of(" \t\r\n");
    // Nothing but blanks gives an empty name; without this test substr would be called with npos
    // and throw.
    if (first == std::string::npos)
        return {};
    const std::size_t last = AText.find_last_not_of(" \t\r\n");
    return AText.substr(first, last - first + 1);
}

}  // namespace

TCustomIndictionTreeView::TCustomIndictionTreeView(QWidget* AParent) : TIndictionTreeView(AParent) {
    // The view opens no editor by itself on a click or key; editing starts where Rename calls
    // editItem.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Wraps an action's work so that triggering it just posts the work to the event loop. The menu
    // or shortcut handling has then returned before a dialog opens or rows are rebuilt. As the
    // call is queued on this view, it is dropped if the view is destroyed first.
    const auto later = [this](std::function<void()> ARun) {
        return [this, ARun = std::move(ARun)] {
            QMetaObject::invokeMethod(
                this, [this, ARun] { core::Guarded(this, ARun); }, Qt::QueuedConnection);
        };
    };
    CreateAction(kActImportUPD, later([this] { ImportUserData(true); }));
    CreateAction(kActExportUPD, later([this] { ExportUserData(); }));
    CreateAction(kActImportExcel, later([this] { ImportUserData(false); }));
    CreateAction(kActNewFolder, later([this] { NewFolder(); }));
    CreateAction(kActNewSubfolder, later([this] { NewSubfolder(); }));
    CreateAction(kActNewIndicator, later([this] { CreateIndicator(); }));
    CreateAction(kActRename, later([this] { Rename(); }));
    CreateAction(kActDelete, later([this] { DeleteIndicators(); }));
    CreateAction(kActManualEdit, later([this] { ManualEdit(); }));
    for (int i = kActImportUPD; i <= kActManualEdit; ++i) {
        const TUserTreeActionText& t = kUserTreeActionTexts[i - kActImportUPD];
        Action(i)->setIcon(KovraImageIcon(t.Image));
        Action(i)->setShortcut(QKeySequence(t.Key));
    }
    RebuildPopupMenu();
    // The name edited in place is taken after the editor has closed.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem, int) {
        // itemChanged also comes when code sets a row's text or flags. FItemUpdating is raised
        // around such changes in Rename, EndRename and BindAll so that they are not taken for a
        // typed name.
        if (!FIsEditing || FItemUpdating)
            return;
        const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(AItem);
        if (!node || node->Id != FRenamingId)
            return;
        // Id and text are copied because the row may have been rebuilt by the time the queued call
        // runs. FIsEditing is not tested again there: the closing editor has normally cleared it
        // through EndRename by then.
        QMetaObject::invokeMethod(
            this,
            [this, id = node->Id, text = AItem->text(0).toStdString()] {
                core::Guarded(this, [&] { DoTreeEdited(id, text); });
            },
            Qt::QueuedConnection);
    });
    // This also covers an edit given up with Escape, where no itemChanged arrives to end the
    // renaming.
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { EndRename(); });
    // The signal comes before the rows go, while they and their children can still be read to find
    // their indicators.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& AParent, int AFirst, int ALast) {
                core::Guarded(this, [&] { DoTreeDeletion(AParent, AFirst, ALast); });
            });
    UpdateUILanguage();
    UpdateActions();
}

// Switches to another set, or to none with null. The rows are not rebuilt here; BindAll does that.
void TCustomIndictionTreeView::SetCustomTree(TZrKovraCustomTree* ATree) {
    FThread.check();
    FCustomTree = ATree;
    // Answers still under way compare this number with the one they were asked under and are
    // dropped on a mismatch. A dropped answer does not clear FStoreBusy, which is why the flag is
    // reset here too.
    ++FTreeGeneration;
    FStoreBusy = false;
    ClearSubNodeInfo();
    UpdateActions();
    viewport()->update();
}

std::int64_t TCustomIndictionTreeView::OwnerId() const { return FCustomTree ? FCustomTree->OwnerID : 0; }

// False means the row has no node at all. A node without an indicator in the set gives true with a
// blank AInfo, so a caller that needs real data must look at the fields and not just at the
// result.
bool TCustomIndictionTreeView::GetNodeInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const {
    const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(AItem);
    if (!node)
        return false;
    AInfo = TZrKovraSeriesInfo5{};
    const TZrKovraCustomIndicate* p = IndicateOfItem(AItem);
    if (!p)
        return true;
    // memcpy copies the whole fixed-size field, so both sides must have the same size; a change to
    // one of them stops the build here.
    static_assert(sizeof AInfo.Description == sizeof p->Props.Description);
    std::memcpy(AInfo.Description, p->Props.Description, sizeof AInfo.Description);
    AInfo.Id = node->Id;
    // FCustomTree is set at this point, since IndicateOfItem gives null without it.
    AInfo.OwnerId = FCustomTree->OwnerID;
    AInfo.IsFolder = DecodeNodeFlags(node->PFlags).IsFolder ? 1 : 0;
    AInfo.Props = p->Props;
    // HasData is set for every indicator found, folders included, whatever its own properties say.
    AInfo.Props.HasData = 1;
    return true;
}

// Frees the indicators of rows about to be removed, but only while
// FIsFreeKovraTreeNodeOnDeleteNode is set, as DeleteIndicateNode does around its delete. With the
// flag off, rows can go and the set keeps its indicators.
void TCustomIndictionTreeView::DoTreeDeletion(const QModelIndex& AParent, int AFirst, int ALast) {
    if (!FIsFreeKovraTreeNodeOnDeleteNode || !FCustomTree)
        return;
    // A row goes with the rows under it: each takes its indicator along.
    std::vector<TZrKovraCustomIndicate*> gone;
    // Takes the row's own indicator and then goes down through its children. Rows with no
    // indicator in the set are passed over, but their children are still visited.
    const std::function<void(const QTreeWidgetItem*)> collect = [&](const QTreeWidgetItem* AItem) {
        if (TZrKovraCustomIndicate* p = IndicateOfItem(AItem))
            gone.push_back(p);
        for (int i = 0; i < AItem->childCount(); ++i)
            collect(AItem->child(i));
    };
    // AFirst and ALast are both included: 2 and 4 mean the three rows 2, 3 and 4 under AParent.
    for (int row = AFirst; row <= ALast; ++row)
        if (const QTreeWidgetItem* item = itemFromIndex(model()->index(row, 0, AParent)))
            collect(item);
    // Freeing starts after all rows have been read, as the lookup goes through the set. Each
    // indicator leaves the set before it is deleted, so the set does not keep a pointer to freed
    // memory.
    for (TZrKovraCustomIndicate* p : gone) {
        FCustomTree->DeleteIndicate(p);
        delete p;
    }
    ClearSubNodeInfo();
}

// Returns AIndicate followed by everything below it, found by parent ids in the set and not by
// rows. FCustomTree must not be null.
std::vector<TZrKovraCustomIndicate*> TCustomIndictionTreeView::indicatesUnder(TZrKovraCustomIndicate* AIndicate) const {
    std::vector<TZrKovraCustomIndicate*> out{AIndicate};
    // The list is result and work queue in one: entries appended here are visited later in the
    // same loop. With 2 and 3 under 1, and 4 under 2, it grows from {1} to {1, 2, 3} to {1, 2, 3,
    // 4}. An index is used because push_back may move the elements. The find keeps parent ids that
    // form a ring from adding a node twice and looping for ever.
    for (std::size_t k = 0; k < out.size(); ++k)
        for (int i = 0; i < FCustomTree->Count(); ++i)
            if (TZrKovraCustomIndicate* c = FCustomTree->Indicates(i);
                c->ParentId() == out[k]->Id() && std::find(out.begin(), out.end(), c) == out.end())
                out.push_back(c);
    return out;
}

void TCustomIndictionTreeView::UpdateUILanguage() {
    TIndictionTreeView::UpdateUILanguage();
    for (int i = kActImportUPD; i <= kActManualEdit; ++i) {
        const TUserTreeActionText& t = kUserTreeActionTexts[i - kActImportUPD];
        if (QAction* a = Action(i))
            a->setText(QString::fromUtf8(SelectTextByLanguage(t.Cn, t.En)));
    }
}

void TCustomIndictionTreeView::BuildPopupMenu(QMenu* AMenu) {
    TIndictionTreeView::BuildPopupMenu(AMenu);
    // The menu's order is set here, apart from the order of the ids; -1 stands for a separator.
    for (int i : {-1, int(kActNewFolder), int(kActNewSubfolder), int(kActNewIndicator), -1, int(kActImportExcel),
                  int(kActExportUPD), int(kActImportUPD), -1, int(kActRename), int(kActDelete), int(kActManualEdit)}) {
        if (i < 0)
            AddMenuSeparator(AMenu);
        else
            AddActionMenuItem(AMenu, i);
    }
}

// Enables the actions by what is selected, by the frame's mode and by whether the store is busy.
// With a plain indicator selected in custom mode, export, rename, delete, manual edit and new
// folder are on, while the imports, new subfolder and new indicator are off because they need a
// folder.
void TCustomIndictionTreeView::UpdateActions() {
    TIndictionTreeView::UpdateActions();
    // kActManualEdit is the last action the constructor creates, so once it exists the others do
    // too.
    if (!Action(kActManualEdit))
        return;  // still constructing
    const IKovraMainFrame* frame = MainFrame();
    const bool m = frame && frame->DataGraphPageIndex() == 0 && frame->IsCustomMode();
    const TZrKovraCustomIndicate* selected = SelectedIndicate();
    // A request under way counts as nothing selected, which switches off all nine actions until
    // its answer has come.
    const bool s = FCustomTree && selected && !FStoreBusy;
    const bool f = s && selected->IsFolder();
    for (int i : {int(kActImportUPD), int(kActImportExcel), int(kActNewSubfolder), int(kActNewIndicator)})
        Action(i)->setEnabled(s && f && m);
    for (int i : {int(kActExportUPD), int(kActRename), int(kActDelete)})
        Action(i)->setEnabled(s && m);
    Action(kActManualEdit)->setEnabled(s && m && !f);
    // An empty set has no row to select, so a first folder may be made without a selection and
    // without regard to the frame's mode. NewFolder puts it at the top level.
    Action(kActNewFolder)->setEnabled((s && m) || (FCustomTree && !FStoreBusy && FCustomTree->Count() == 0));
}

bool TCustomIndictionTreeView::DoShortCut(QKeyEvent* AEvent) {
    if (TIndictionTreeView::DoShortCut(AEvent))
        return true;
    // The keypad modifier is ignored so that the Delete key of the number pad works as well.
    // Shift+Delete or Ctrl+F2 is not handled here.
    const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
    // During a rename, F2 and Delete belong to the name editor.
    if (FIsEditing || mods != Qt::NoModifier)
        return false;
    if (AEvent->key() == Qt::Key_F2) {
        Rename();
        return true;
    }
    if (AEvent->key() == Qt::Key_Delete) {
        DeleteIndicators();
        return true;
    }
    return false;
}

// Moving to another row ends a rename in progress; EndRename does nothing when there is none.
void TCustomIndictionTreeView::DoTreeChange() {
    TIndictionTreeView::DoTreeChange();
    EndRename();
}

// The row's node carries the id, and the set is searched with it at each call. The result is null
// without a node, without a set, or when the id is no longer in the set. Keep the id and not the
// pointer across anything that may delete nodes.
TZrKovraCustomIndicate* TCustomIndictionTreeView::IndicateOfItem(const QTreeWidgetItem* AItem) const {
    const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(AItem);
    return node && FCustomTree ? FCustomTree->IndicateById(node->Id) : nullptr;
}

// In Qt a row can stay current after it has been deselected, so being current alone does not count
// as selected.
TZrKovraCustomIndicate* TCustomIndictionTreeView::SelectedIndicate() const {
    QTreeWidgetItem* item = currentItem();
    return item && item->isSelected() ? IndicateOfItem(item) : nullptr;
}

// True means the AAdd further nodes do not fit and the user has already been told, so callers just
// give up. The limit itself may be reached: one node below it, adding 1 passes; at the limit,
// adding 1 is refused.
bool TCustomIndictionTreeView::CheckIsOutOfNodeCountLimit(int AAdd) {
    const int count = FCustomTree ? FCustomTree->Count() : 0;
    if (AAdd + count <= kNodeCountLimit)
        return false;
    ShowLanguageMessageBoxEx(
        core::format::Format("自有数据节点数量不能超过%d个！", {kNodeCountLimit}),
        core::format::Format("The number of user data nodes should not be more than %d!", {kNodeCountLimit}), "云数据",
        miInformation, "Cloud Data");
    return true;
}

bool TCustomIndictionTreeView::IsHasSameNameSiblingNode(const TZrKovraCustomIndicate& AIndicate,
                                                        const std::string& ANewName, bool AIsFolder) const {
    return FCustomTree && KovraHasSameNameSibling(*FCustomTree, AIndicate, ANewName, AIsFolder);
}

bool TCustomIndictionTreeView::IsHasSameNameChildNode(const TZrKovraCustomIndicate* AParent,
                                                      const std::string& ANewName, bool AIsFolder) {
    // A null parent stands for the top level, whose parent id is 0.
    return FCustomTree && KovraHasSameNameChild(*FCustomTree, AParent ? AParent->Id() : 0, ANewName, AIsFolder);
}

// Only folders' names are handed on, so an indicator named like ABase does not affect the number.
// CreateFolder reads 0 as "use ABase without a number".
int TCustomIndictionTreeView::GetNextFolderNumber(std::int64_t AParentId, const std::string& ABase) const {
    std::vector<std::string> folders;
    if (FCustomTree)
        for (const TZrKovraCustomIndicate* p : KovraUserChildren(*FCustomTree, AParentId))
            if (p->IsFolder())
                folders.push_back(p->IndicateName());
    return KovraNextFolderNumber(folders, ABase);
}

// Makes the new folder beside the selected node, under the parent that node is shown under. With
// nodes in the set but none selected, it does nothing and returns false.
bool TCustomIndictionTreeView::NewFolder() {
    if (!FCustomTree)
        return false;
    if (FCustomTree->Count() == 0)
        return CreateFolder(0);
    const TZrKovraCustomIndicate* selected = SelectedIndicate();
    return selected && CreateFolder(KovraShownParentId(*FCustomTree, *selected));
}

bool TCustomIndictionTreeView::NewSubfolder() {
    const TZrKovraCustomIndicate* selected = SelectedIndicate();
    return selected && selected->IsFolder() && CreateFolder(selected->Id());
}

// Runs AWork on the store and later AThen on this view with the outcome. True means only that the
// request was handed over. On false neither function runs. AWork should carry its data in its
// captures and leave the view alone; AThen may use the view, as it is called just when the view
// still exists and shows the same set.
bool TCustomIndictionTreeView::AskStore(std::function<bool(TZrKovraCustomDataAdapter&)> AWork,
                                        std::function<void(const TStoreAnswer&)> AThen) {
    FThread.check();
    if (!RunOnStore || FStoreBusy)
        return false;
    // Shared by both functions below, as they outlive this call. It starts as "no" and keeps that
    // if AWork throws, with the exception's text as the error.
    auto answer = std::make_shared<TStoreAnswer>();
    // Raised before the request is handed over: were the completion to run at once, raising it
    // afterwards would leave the view busy for good.
    FStoreBusy = true;
    UpdateActions();
    RunOnStore(
        [answer, AWork = std::move(AWork)](const std::function<TZrKovraCustomDataAdapter&()>& AStore) {
            try {
                answer->Ok = AWork(AStore());
            } catch (const std::exception& e) {
                answer->Error = e.what();
            }
        },
        [self = QPointer<TCustomIndictionTreeView>(this), generation = FTreeGeneration, answer,
         AThen = std::move(AThen)] {
            // FStoreBusy is left alone on this path: SetCustomTree has cleared it already, and a
            // request for the new set may have raised it again.
            if (!self || self->FTreeGeneration != generation)
                return;  // the set it was asked for is no longer shown: its next load shows the change
            core::Guarded(self.data(), [&] {
                // Cleared before AThen, so AThen can start another request, and an exception in it
                // does not leave the actions switched off.
                self->FStoreBusy = false;
                self->UpdateActions();
                AThen(*answer);
            });
        });
    return true;
}

// Asks the store for a folder under AParentId, 0 being the top level, then selects it and opens
// its name for editing. True means the store was asked, not that the folder exists.
bool TCustomIndictionTreeView::CreateFolder(std::int64_t AParentId) {
    FThread.check();
    if (!FCustomTree || !Adapter || FStoreBusy || CheckIsOutOfNodeCountLimit(1))
        return false;
    const std::string base = SelectTextByLanguage("新目录", "New Folder");
    const int n = GetNextFolderNumber(AParentId, base);
    // The unique_ptr sits in a shared_ptr because std::function needs copyable captures, while the
    // folder must still have one owner to give up later. If the store refuses or the answer is
    // dropped, the folder is freed with the last copy.
    auto folder = std::make_shared<std::unique_ptr<TZrKovraCustomIndicate>>(std::make_unique<TZrKovraCustomIndicate>());
    (*folder)->SetParentId(AParentId);
    (*folder)->SetIsFolder(true);
    (*folder)->SetIndicateName(n == 0 ? base : base + std::to_string(n));
    return AskStore([folder](TZrKovraCustomDataAdapter& AStore) { return AStore.AddNode(**folder); },
                    [this, folder](const TStoreAnswer& AAnswer) {
                        if (!AAnswer.Ok) {
                            TellAddRefused(AAnswer.Error, "新建目录失败!", "Failed to create new folder!", "新建节点",
                                           "New Node");
                            return;
                        }
                        // The id is read while the holder still owns the folder; after release()
                        // the holder is null.
                        const std::int64_t id = (*folder)->Id();
                        FCustomTree->AddIndicate(folder->release());
                        BindAll(id);
                        // Rename works on the current row, so BindAll must have made the new
                        // folder's row current first.
                        Rename();
                    });
}

bool TCustomIndictionTreeView::CreateIndicator() {
    FThread.check();
    const TZrKovraCustomIndicate* folder = Adapter && !FStoreBusy ? SelectedIndicate() : nullptr;
    if (!folder || !folder->IsFolder() || CheckIsOutOfNodeCountLimit(1))
        return false;
    const std::int64_t folderId = folder->Id();
    auto indicator =
        std::make_shared<std::unique_ptr<TZrKovraCustomIndicate>>(std::make_unique<TZrKovraCustomIndicate>());
    (*indicator)->SetParentId(folderId);
    (*indicator)->SetIsFolder(false);
    auto* dialog = new TfrmKovraNewIndicateDlg(this);
    // The dialog works on the indicator inside the shared holder, which outlives the dialog and
    // then travels on to the store.
    dialog->SetIndicate(indicator->get());
    dialog->SetParentNode(folder);
    dialog->SetTreeHost(this);
    dialog->SetProfile(MainFrame() ? MainFrame()->UserProfile() : nullptr);
    // On cancel the holder goes out of scope and frees the indicator; neither store nor set has
    // been touched.
    if (!core::ui::ExecAccepted(dialog))
        return false;
    return AskStore([indicator](TZrKovraCustomDataAdapter& AStore) { return AStore.AddNode(**indicator); },
                    [this, indicator](const TStoreAnswer& AAnswer) {
                        if (!AAnswer.Ok) {
                            TellAddRefused(AAnswer.Error, "新建指标失败!", "Failed to create new indicator!",
                                           "新建指标", "New Indicator");
                            return;
                        }
                        const std::int64_t id = (*indicator)->Id();
                        // The set takes over the indicator only after the store has accepted it,
                        // so a refused one never shows in the tree.
                        FCustomTree->AddIndicate(indicator->release());
                        BindAll(id);
                    });
}

void TCustomIndictionTreeView::Rename() {
    QTreeWidgetItem* item = currentItem();
    const TZrKovraCustomIndicate* node = IndicateOfItem(item);
    if (!node || FIsEditing)
        return;
    if (OnBeginRename)
        OnBeginRename();
    FIsEditing = true;
    FRenamingId = node->Id();
    // Setting text and flags fires itemChanged, which must not count as the user's input since
    // FIsEditing is already set.
    FItemUpdating = true;
    // The editor opens on the row's text, so the plain name is put there first in case the caption
    // shown differs from it.
    item->setText(0, QString::fromUtf8(node->IndicateName()));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    FItemUpdating = false;
    // editItem needs the editable flag set just above; EndRename takes it away again.
    editItem(item, 0);
}

void TCustomIndictionTreeView::EndRename() {
    if (!FIsEditing)
        return;
    // Several paths lead here for one rename: the closing editor, a change of row and
    // DoTreeEdited. Clearing the flag first makes the later calls return at once, so OnEndRename
    // is called once.
    FIsEditing = false;
    FItemUpdating = true;
    // The row being edited is not remembered as a pointer, so the flag is taken from all rows.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setFlags((*it)->flags() & ~Qt::ItemIsEditable);
    FItemUpdating = false;
    if (OnEndRename)
        OnEndRename();
}

// Takes the typed name for node AId. The result is true only if the store was asked; an unchanged,
// clashing or invalid name gives false, and the row goes back to the name in the set.
bool TCustomIndictionTreeView::DoTreeEdited(std::int64_t AId, const std::string& ANewName) {
    FThread.check();
    TZrKovraCustomIndicate* node = FCustomTree && Adapter ? FCustomTree->IndicateById(AId) : nullptr;
    if (!node)
        return false;
    const std::string name = trimmedUserNodeName(ANewName);
    bool asked = false;
    if (name != node->IndicateName()) {
        const bool folder = node->IsFolder();
        const std::string kindCn = folder ? "目录" : "指标", kindEn = folder ? "folder" : "indicator";
        try {
            CheckNodeName(name);
            if (IsHasSameNameSiblingNode(*node, name, folder)) {
                ShowLanguageMessageBoxEx(
                    core::format::Format("重命名%s失败, 同级%s之间不允许有相同的名称!", {kindCn, kindCn}),
                    core::format::Format("Failed to rename the %s as the sibling %ss are not allowed to have the "
                                         "same name!",
                                         {kindEn, kindEn}),
                    "重命名", miInformation, "Rename");
            } else {
                // The new name is put on a copy, so the set keeps the old name until the store has
                // agreed and a refusal needs nothing undone.
                auto copy = std::make_shared<TZrKovraCustomIndicate>();
                copy->CopyFrom(*node, true);
                copy->SetIndicateName(name);
                asked = AskStore([copy](TZrKovraCustomDataAdapter& AStore) { return AStore.UpdateNode(*copy); },
                                 [this, AId, copy, kindCn, kindEn](const TStoreAnswer& AAnswer) {
                                     // Looked up again by id, as the node may have been deleted
                                     // while the store was working.
                                     TZrKovraCustomIndicate* renamed =
                                         FCustomTree ? FCustomTree->IndicateById(AId) : nullptr;
                                     if (AAnswer.Ok && renamed)
                                         renamed->CopyFrom(*copy, false);
                                     else if (!AAnswer.Ok)
                                         ShowLanguageMessageBoxEx(
                                             core::format::Format("重命名%s失败!", {kindCn}) + AAnswer.Error,
                                             core::format::Format(" Failed to rename %s!", {kindEn}) + AAnswer.Error,
                                             "重命名", miInformation, "Rename");
                                     BindAll(AId);
                                 });
            }
        } catch (const std::exception& e) {
            // The name is no name a node may have.
            const QPointer<QWidget> self(this);
            ShowLanguageMessageBoxEx(e.what(), e.what(), "重命名", miInformation, "Rename");
            // The view may be destroyed while the message box is open, so no member may be touched
            // after it without this test.
            if (!self)
                return false;
        }
    }
    EndRename();
    // Shows the set's name again, which is still the old one while a request is under way; the
    // answer rebuilds the rows once more.
    BindAll(AId);
    return asked;
}

void TCustomIndictionTreeView::RebuildKovraTreeNodes() {
    if (!FCustomTree)
        return;
    const TZrKovraCustomIndicate* selected = SelectedIndicate();
    BindAll(selected ? selected->Id() : 0);
}

// Rebuilds all rows from the set and makes the row of ASelectId current. Rows are made anew, so
// pointers to items from before the call must not be used after it.
void TCustomIndictionTreeView::BindAll(std::int64_t ASelectId) {
    FThread.check();
    if (!FCustomTree)
        return;
    // Open folders are remembered by id, the one thing that carries over from the old rows to the
    // new.
    std::set<std::int64_t> open;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (const TKovraTreeNode* n = TZrKovraTreeWidgetItems::NodeOfItem(*it); n && (*it)->isExpanded())
            open.insert(n->Id);
    KovraSortUserTreeDepthFirst(*FCustomTree);
    // The chosen node's folders open (a looping chain ends at the set's size).
    const TZrKovraCustomIndicate* p = FCustomTree->IndicateById(ASelectId);
    // For node 7 in folder 5 in folder 2, this adds 5 and then 2, so the chosen row ends up
    // visible.
    for (int steps = 0; p && steps < FCustomTree->Count(); ++steps) {
        const std::int64_t parent = KovraShownParentId(*FCustomTree, *p);
        if (parent == 0)
            break;
        open.insert(parent);
        p = FCustomTree->IndicateById(parent);
    }
    FItemUpdating = true;
    SetKovraTree(std::shared_ptr<TKovraTree>(KovraTreeOfUserTree(*FCustomTree, core::format::UILanguageID())));
    // The set shown is the database the binder binds.
    SetCurrentDatabaseId(KovraTree()->DBId);
    Bind();
    QTreeWidgetItem* selected = nullptr;
    // One pass over the new rows finds the chosen one and opens the folders remembered above.
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* AItem) {
        const TKovraTreeNode* n = TZrKovraTreeWidgetItems::NodeOfItem(AItem);
        if (n && n->Id == ASelectId)
            selected = AItem;
        if (n && open.count(n->Id))
            AItem->setExpanded(true);
        for (int i = 0; i < AItem->childCount(); ++i)
            walk(AItem->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
    FItemUpdating = false;
    // An id that has no row, such as 0, sets no current row here.
    if (selected) {
        setCurrentItem(selected);
        scrollToItem(selected);
    }
}

// --- the user-data dialogs' side -------------------------------------------------------

QTreeWidgetItem* TCustomIndictionTreeView::itemOfIndicate(const TZrKovraCustomIndicate* AIndicate) const {
    // The iterator wants a non-const tree, hence the cast; the tree is only read. The result is
    // null for a null indicator or one without a row.
    for (QTreeWidgetItemIterator it(const_cast<TCustomIndictionTreeView*>(this)); AIndicate && *it; ++it)
        if (const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(*it); node && node->Id == AIndicate->Id())
            return *it;
    return nullptr;
}

std::vector<TZrKovraCustomIndicate*> TCustomIndictionTreeView::SelectedIndicates() {
    std::vector<TZrKovraCustomIndicate*> out;
    for (QTreeWidgetItem* item : selectedItems())
        if (TZrKovraCustomIndicate* p = IndicateOfItem(item))
            out.push_back(p);
    return out;
}

void TCustomIndictionTreeView::SetSelectedIndicates(const std::vector<TZrKovraCustomIndicate*>& AIndicates) {
    clearSelection();
    for (const TZrKovraCustomIndicate* p : AIndicates)
        if (QTreeWidgetItem* item = itemOfIndicate(p))
            item->setSelected(true);
}

// Removes an indicator and all below it from the view and the set and frees them; the store is not
// called here.
void TCustomIndictionTreeView::DeleteIndicateNode(TZrKovraCustomIndicate* AIndicate) {
    FThread.check();
    // A pointer no longer in the set is ignored. This happens when a list holds a folder and its
    // child: the folder's removal has already freed the child.
    if (!FCustomTree || FCustomTree->IndexOfIndicate(AIndicate) < 0)
        return;
    // What the set holds under it, rows or not (a folder never opened has none).
    // By id: the row's deletion frees some of them.
    std::vector<std::int64_t> under;
    for (const TZrKovraCustomIndicate* p : indicatesUnder(AIndicate))
        under.push_back(p->Id());
    if (QTreeWidgetItem* item = itemOfIndicate(AIndicate)) {
        // The row goes and takes the indicators of its rows along.
        const bool was = std::exchange(FIsFreeKovraTreeNodeOnDeleteNode, true);
        // Deleting the item makes the model announce the removal, which runs DoTreeDeletion with
        // the flag set. AIndicate is freed by that and must not be used below.
        delete item;
        FIsFreeKovraTreeNodeOnDeleteNode = was;
    }
    // Finishes what had no row. If 1 and 2 have rows and 3 has none, the row's deletion frees 1
    // and 2, their lookup here gives null, and only 3 is freed by this loop.
    for (std::int64_t id : under)
        if (TZrKovraCustomIndicate* p = FCustomTree->IndicateById(id)) {
            FCustomTree->DeleteIndicate(p);
            delete p;
        }
}

// Opens the import dialog for the selected folder; AIsUPD chooses between the UPD and the Excel
// form of it.
void TCustomIndictionTreeView::ImportUserData(bool AIsUPD) {
    TZrKovraCustomIndicate* folder = SelectedIndicate();
    if (!folder || !folder->IsFolder() || !Adapter)
        return;
    auto* dialog = new TfrmKovraCustomDataImportDlg(this);
    dialog->IsUPDType = AIsUPD;
    dialog->DesTreeNode = folder;
    dialog->SetCustomTreeView(this);
    dialog->UserProfile = MainFrame() ? MainFrame()->UserProfile() : nullptr;
    // The import's worker calls the store: through copies that hold no view
    // (it called back into this view, which may have gone by then). The
    // folder it reloads comes back here, if the view is still there.
    const std::function<TZrKovraCustomDataAdapter&()> store = WorkerAdapter ? WorkerAdapter : Adapter;
    dialog->AddNode = [store](TZrKovraCustomIndicate& AIndicate) { return store().AddNode(AIndicate); };
    dialog->UpdateNode = [store](const TZrKovraCustomIndicate& AIndicate) { return store().UpdateNode(AIndicate); };
    dialog->GetUserTree = [store](std::int64_t AId) { return store().GetUserTree(AId); };
    // The folder's id and the generation are those at opening. A reloaded folder that arrives
    // after the view has moved to another set is dropped and not merged into the wrong one.
    dialog->SyncFolder = [self = QPointer<TCustomIndictionTreeView>(this), generation = FTreeGeneration,
                          id = folder->Id()](std::shared_ptr<TZrKovraCustomTree> ATree) {
        if (self && self->FTreeGeneration == generation)
            core::Guarded(self.data(), [&] { SyncImportedFolder(*self, id, std::move(ATree)); });
    };
    dialog->OpenHelp = [this](const std::string& APage) {
        if (IKovraMainFrame* frame = MainFrame())
            frame->OpenHelp(APage);
    };
    core::ui::ExecWatched(dialog);
}

void TCustomIndictionTreeView::ExportUserData() {
    if (!SelectedIndicate())
        return;
    RebuildKovraTreeNodes();
    // Read again because the rebuild sorts the set and replaces the rows, and the selection may
    // not have come through it.
    const TZrKovraCustomIndicate* selected = SelectedIndicate();
    if (!selected)
        return;
    auto* dialog = new TfrmKovraCustomExportDlg(this);
    dialog->SetCustomTree(FCustomTree);
    dialog->SetExportIndicate(selected);
    dialog->UserProfile = MainFrame() ? MainFrame()->UserProfile() : nullptr;
    if (MainFrame())
        dialog->DefaultFolder = MainFrame()->ExportFolder();
    core::ui::ExecWatched(dialog);
}

void TCustomIndictionTreeView::DeleteIndicators() {
    if (!SelectedIndicate() || !Adapter)
        return;
    auto* dialog = new TfrmKovraCustomDeleteDlg(this);
    dialog->SetCustomTreeView(this);
    // The store's part of a deletion, handed to the dialog as a callback. It calls Adapter
    // directly and not through AskStore, so FStoreBusy plays no part.
    dialog->DeleteNode = [this](const TZrKovraCustomIndicate& AIndicate) { return Adapter().DeleteNode(AIndicate); };
    core::ui::ExecWatched(dialog);
}

void TCustomIndictionTreeView::ManualEdit() {
    FThread.check();
    const TZrKovraCustomIndicate* own = SelectedIndicate();
    if (!own || own->IsFolder() || !Adapter)
        return;
    // The store's observations are the ones edited; the tree's copy serves
    // when the store does not answer.
    const std::int64_t id = own->Id();
    // Stays empty if the store throws, and OpenManualEdit then edits what the tree has.
    auto stored = std::make_shared<std::unique_ptr<TZrKovraCustomIndicate>>();
    const bool asked = AskStore(
        [stored, id](TZrKovraCustomDataAdapter& AStore) {
            *stored = AStore.GetIndicator(id);
            return true;
        },
        [this, stored, id](const TStoreAnswer& AAnswer) {
            // A failed read is just logged, and the dialog opens all the same.
            if (!AAnswer.Error.empty())
                TZrKovraLog::CreateLog().AddOneLog("Get custom indicator failure, Exception : " + AAnswer.Error);
            OpenManualEdit(id, std::move(*stored));
        });
    // Without RunOnStore the dialog opens at once on the tree's data. If the request was refused
    // because the store is busy, nothing opens.
    if (!asked && !RunOnStore)
        OpenManualEdit(id, nullptr);
}

void TCustomIndictionTreeView::OpenManualEdit(std::int64_t AId, std::unique_ptr<TZrKovraCustomIndicate> AStored) {
    TZrKovraCustomIndicate* own = FCustomTree ? FCustomTree->IndicateById(AId) : nullptr;
    if (!own || own->IsFolder())
        return;
    // The store's version replaces the tree's, but id, parent and code stay as the tree has them.
    // They are read before CopyFrom, which may overwrite them.
    if (AStored) {
        const std::int64_t parentId = own->ParentId();
        const std::string code = own->IndicateCode();
        own->CopyFrom(*AStored, true);
        own->SetId(AId);
        own->SetParentId(parentId);
        own->SetIndicateCode(code);
    }
    const TZrKovraCustomIndicate* parent = FCustomTree->IndicateById(own->ParentId());
    // The dialog edits this local copy, so a cancel leaves the edits out of the set. The copy
    // outlives the dialog's run because ExecAccepted returns only after the dialog has closed.
    TZrKovraCustomIndicate copy;
    copy.CopyFrom(*own, true);
    auto* dialog = new TfrmKovraCustomDataDlg(this);
    dialog->Indicate = &copy;
    dialog->TableName = parent ? parent->IndicateName() : std::string();
    if (MainFrame()) {
        dialog->Grid()->State = MainFrame()->State();
        dialog->Grid()->UserProfile = MainFrame()->UserProfile();
    }
    dialog->UpdateNode = [this](const TZrKovraCustomIndicate& AIndicate) { return Adapter().UpdateNode(AIndicate); };
    if (RunOnStore)
        dialog->SaveOnStore = [this](std::shared_ptr<const TZrKovraCustomIndicate> AIndicate,
                                     TfrmKovraCustomDataDlg::TSaveDone ADone) {
            // As in AskStore, an exception becomes the error text, but the outcome goes to the
            // dialog's ADone, and neither FStoreBusy nor the generation is involved.
            auto answer = std::make_shared<TStoreAnswer>();
            RunOnStore(
                [answer, AIndicate](const std::function<TZrKovraCustomDataAdapter&()>& AStore) {
                    try {
                        answer->Ok = AStore().UpdateNode(*AIndicate);
                    } catch (const std::exception& e) {
                        answer->Error = e.what();
                    }
                },
                [answer, ADone = std::move(ADone)] { ADone(answer->Ok, answer->Error); });
        };
    if (!core::ui::ExecAccepted(dialog))
        return;
    // The dialog's loop may have shown another set meanwhile.
    if (TZrKovraCustomIndicate* edited = FCustomTree ? FCustomTree->IndicateById(AId) : nullptr) {
        // Written to the indicator found anew by id, since `own` may have been freed while the
        // dialog was open. If the node is gone, the tree is left as it is.
        edited->CopyFrom(copy, true);
        BindAll(AId);
    }
}

}  // namespace kovra
