// The user's own indicators on the page: new folders and indicators, their
// names edited in place, the tree's menu. Each change goes to the user-data
// store first; the tree shows it once the store has taken it.
#include <QAbstractItemDelegate>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <set>

#include "core/contracts/ICache.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraUserTreeRules.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "kovra/ui/IKovraCustomTreeHost.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/ZrKovraUi.h"

namespace kovra {

namespace {

TZrKovraCustomDataAdapter& userStoreOfPage(IZrContext& AContext) {
    if (!AContext.GetCache())
        throw Exception("no cache");
    return TZrKovraContext::Instance(*AContext.GetCache())->CustomDataAdapter();
}

std::string trimmedNodeName(const std::string& AText) {
    const std::size_t first = AText.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const std::size_t last = AText.find_last_not_of(" \t\r\n");
    return AText.substr(first, last - first + 1);
}

}  // namespace

void TfrmKovraPage::wireUserTree() {
    FTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTreeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { core::Guarded(this, [&] { treePopup(APos); }); });
    // The name edited in place is taken after the editor has closed.
    connect(FTreeView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem, int) {
        if (!FUserRenaming || FUserItemUpdating)
            return;
        const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(AItem);
        if (!node || node->Id != FUserRenamingId)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, id = node->Id, text = AItem->text(0).toStdString()] {
                core::Guarded(this, [&] { RenameUserNode(id, text); });
            },
            Qt::QueuedConnection);
    });
    connect(FTreeView->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { endUserRename(); });
}

TZrKovraCustomIndicate* TfrmKovraPage::userNodeOfItem(const QTreeWidgetItem* AItem) const {
    const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(AItem);
    return node && FCustomMode && FCustomTree ? FCustomTree->IndicateById(node->Id) : nullptr;
}

TZrKovraCustomIndicate* TfrmKovraPage::SelectedIndicate() const {
    QTreeWidgetItem* item = FTreeView->currentItem();
    return item && item->isSelected() ? userNodeOfItem(item) : nullptr;
}

bool TfrmKovraPage::CheckIsOutOfNodeCountLimit(int AAdd) {
    const int count = FCustomTree ? FCustomTree->Count() : 0;
    constexpr int limit = IKovraCustomTreeHost::kNodeCountLimit;
    if (AAdd + count <= limit)
        return false;
    ShowLanguageMessageBoxEx(core::format::Format("自有数据节点数量不能超过%d个！", {limit}),
                             core::format::Format("The number of user data nodes should not be more than %d!", {limit}),
                             "云数据", miInformation, "Cloud Data");
    return true;
}

bool TfrmKovraPage::NewUserFolder(bool ASubfolder) {
    if (!FCustomMode || !FCustomTree || !FContext)
        return false;
    const TZrKovraCustomIndicate* selected = SelectedIndicate();
    if (ASubfolder)
        return selected && selected->IsFolder() && createUserFolder(selected->Id());
    if (FCustomTree->Count() == 0)
        return createUserFolder(0);
    return selected && createUserFolder(KovraShownParentId(*FCustomTree, *selected));
}

bool TfrmKovraPage::createUserFolder(std::int64_t AParentId) {
    if (CheckIsOutOfNodeCountLimit(1))
        return false;
    std::vector<std::string> folders;
    for (const TZrKovraCustomIndicate* p : KovraUserChildren(*FCustomTree, AParentId))
        if (p->IsFolder())
            folders.push_back(p->IndicateName());
    auto folder = std::make_unique<TZrKovraCustomIndicate>();
    folder->SetParentId(AParentId);
    folder->SetIsFolder(true);
    folder->SetIndicateName(KovraNewFolderName(folders, SelectTextByLanguage("新目录", "New Folder")));
    const std::string failCn = "新建目录失败!", failEn = "Failed to create new folder!";
    try {
        if (!userStoreOfPage(*FContext).AddNode(*folder)) {
            ShowLanguageMessageBoxEx(failCn, failEn, "新建节点", miInformation, "New Node");
            return false;
        }
    } catch (const std::exception& e) {
        ShowLanguageMessageBoxEx(failCn + e.what(), failEn + e.what(), "新建节点", miInformation, "New Node");
        return false;
    }
    const std::int64_t id = folder->Id();
    FCustomTree->AddIndicate(folder.release());
    ShowCustomTreeAgain(id);
    BeginUserRename();
    return true;
}

bool TfrmKovraPage::NewUserIndicator() {
    const TZrKovraCustomIndicate* folder = FContext ? SelectedIndicate() : nullptr;
    if (!folder || !folder->IsFolder() || CheckIsOutOfNodeCountLimit(1))
        return false;
    const std::int64_t folderId = folder->Id();
    auto indicator = std::make_unique<TZrKovraCustomIndicate>();
    indicator->SetParentId(folderId);
    indicator->SetIsFolder(false);
    if (!EditNewIndicator || !EditNewIndicator(*indicator))
        return false;
    const std::string failCn = "新建指标失败!", failEn = "Failed to create new indicator!";
    try {
        if (!userStoreOfPage(*FContext).AddNode(*indicator)) {
            ShowLanguageMessageBoxEx(failCn, failEn, "新建指标", miInformation, "New Indicator");
            return false;
        }
    } catch (const std::exception& e) {
        ShowLanguageMessageBoxEx(failCn + e.what(), failEn + e.what(), "新建指标", miInformation, "New Indicator");
        return false;
    }
    const std::int64_t id = indicator->Id();
    FCustomTree->AddIndicate(indicator.release());
    ShowCustomTreeAgain(id);
    return true;
}

void TfrmKovraPage::BeginUserRename() {
    QTreeWidgetItem* item = FTreeView->currentItem();
    const TZrKovraCustomIndicate* node = userNodeOfItem(item);
    if (!node || FUserRenaming)
        return;
    FUserRenaming = true;
    FUserRenamingId = node->Id();
    FUserItemUpdating = true;
    item->setText(0, QString::fromUtf8(node->IndicateName()));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    FUserItemUpdating = false;
    FTreeView->editItem(item, 0);
}

void TfrmKovraPage::endUserRename() {
    if (!FUserRenaming)
        return;
    FUserRenaming = false;
    FUserItemUpdating = true;
    for (QTreeWidgetItemIterator it(FTreeView); *it; ++it)
        (*it)->setFlags((*it)->flags() & ~Qt::ItemIsEditable);
    FUserItemUpdating = false;
}

bool TfrmKovraPage::RenameUserNode(std::int64_t AId, const std::string& AName) {
    TZrKovraCustomIndicate* node = FCustomMode && FCustomTree && FContext ? FCustomTree->IndicateById(AId) : nullptr;
    if (!node)
        return false;
    const std::string name = trimmedNodeName(AName);
    bool renamed = false;
    if (name != node->IndicateName()) {
        const bool folder = node->IsFolder();
        const std::string kindCn = folder ? "目录" : "指标", kindEn = folder ? "folder" : "indicator";
        try {
            CheckNodeName(name);
            if (KovraHasSameNameSibling(*FCustomTree, *node, name, folder)) {
                ShowLanguageMessageBoxEx(
                    core::format::Format("重命名%s失败, 同级%s之间不允许有相同的名称!", {kindCn, kindCn}),
                    core::format::Format("Failed to rename the %s as the sibling %ss are not allowed to have the "
                                         "same name!",
                                         {kindEn, kindEn}),
                    "重命名", miInformation, "Rename");
            } else {
                TZrKovraCustomIndicate copy;
                copy.CopyFrom(*node, true);
                copy.SetIndicateName(name);
                std::string errorText;
                try {
                    renamed = userStoreOfPage(*FContext).UpdateNode(copy);
                } catch (const std::exception& e) {
                    errorText = e.what();
                }
                if (renamed)
                    node->CopyFrom(copy, false);
                else
                    ShowLanguageMessageBoxEx(core::format::Format("重命名%s失败!", {kindCn}) + errorText,
                                             core::format::Format(" Failed to rename %s!", {kindEn}) + errorText,
                                             "重命名", miInformation, "Rename");
            }
        } catch (const std::exception& e) {
            // The name is no name a node may have.
            ShowLanguageMessageBoxEx(e.what(), e.what(), "重命名", miInformation, "Rename");
        }
    }
    endUserRename();
    ShowCustomTreeAgain(AId);
    return renamed;
}

void TfrmKovraPage::ShowCustomTreeAgain(std::int64_t ASelectId) {
    if (!FCustomMode || !FCustomTree)
        return;
    std::set<std::int64_t> open;
    for (QTreeWidgetItemIterator it(FTreeView); *it; ++it)
        if (const TKovraTreeNode* n = TZrKovraTreeWidgetItems::NodeOfItem(*it); n && (*it)->isExpanded())
            open.insert(n->Id);
    KovraSortUserTreeDepthFirst(*FCustomTree);
    // The chosen node's folders open (a looping chain ends at the set's size).
    const TZrKovraCustomIndicate* p = FCustomTree->IndicateById(ASelectId);
    for (int steps = 0; p && steps < FCustomTree->Count(); ++steps) {
        const std::int64_t parent = KovraShownParentId(*FCustomTree, *p);
        if (parent == 0)
            break;
        open.insert(parent);
        p = FCustomTree->IndicateById(parent);
    }
    FUserItemUpdating = true;
    showTree(std::shared_ptr<TKovraTree>(KovraTreeOfUserTree(*FCustomTree, core::format::UILanguageID())), "",
             FTreeToken);
    QTreeWidgetItem* selected = nullptr;
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* AItem) {
        const TKovraTreeNode* n = TZrKovraTreeWidgetItems::NodeOfItem(AItem);
        if (n && n->Id == ASelectId)
            selected = AItem;
        if (n && open.count(n->Id))
            AItem->setExpanded(true);
        for (int i = 0; i < AItem->childCount(); ++i)
            walk(AItem->child(i));
    };
    for (int i = 0; i < FTreeView->topLevelItemCount(); ++i)
        walk(FTreeView->topLevelItem(i));
    FUserItemUpdating = false;
    if (selected) {
        FTreeView->setCurrentItem(selected);
        FTreeView->scrollToItem(selected);
    }
}

// The catalogue's menu; on the user's own indicators also their editing and
// their dialogs. What an entry runs waits until the popup has gone, so a
// dialog or the in-place editor takes the keys from it.
void TfrmKovraPage::treePopup(const QPoint& APos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmKovraTree"));
    const auto add = [&](const char* ACn, const char* AEn, int AImage, QKeySequence AKey, bool AEnabled,
                         std::function<void()> ARun) {
        QAction* a = menu.addAction(QString::fromUtf8(SelectTextByLanguage(ACn, AEn)));
        if (AImage >= 0)
            a->setIcon(KovraImageIcon(AImage));
        a->setShortcut(AKey);
        a->setEnabled(AEnabled);
        connect(a, &QAction::triggered, this, [this, ARun = std::move(ARun)] {
            QMetaObject::invokeMethod(
                this, [this, ARun] { core::Guarded(this, ARun); }, Qt::QueuedConnection);
        });
    };
    const bool onData = FPages->currentIndex() == 0;
    bool indicators = false;
    for (QTreeWidgetItem* item : FTreeView->selectedItems())
        if (const TKovraTreeNode* n = TZrKovraTreeWidgetItems::NodeOfItem(item); n && (n->PFlags & 0x10) == 0)
            indicators = true;
    add("增加指标", "Add Series...", -1, QKeySequence(Qt::CTRL | Qt::Key_D), onData && indicators,
        [this] { AddIndicationsToWorkFile(); });
    add("提取数据", "Load Data", -1, QKeySequence(Qt::CTRL | Qt::Key_T), onData && indicators, [this] {
        AddIndicationsToWorkFile();
        ViewData();
    });
    add("指标查找", "Search", 57, QKeySequence(Qt::CTRL | Qt::Key_F), true, [this] { ShowSearch(); });
    menu.addSeparator();
    add("全部收缩", "Collapse All...", -1, {}, true, [this] { FTreeView->collapseAll(); });
    if (FCustomMode && FCustomTree) {
        const TZrKovraCustomIndicate* selected = SelectedIndicate();
        const bool s = selected != nullptr, f = s && selected->IsFolder(), m = onData;
        menu.addSeparator();
        add("新建目录", "New Folder", 108, {}, (s && m) || FCustomTree->Count() == 0, [this] { NewUserFolder(false); });
        add("新建子目录", "New Subfolder", 107, {}, s && f && m, [this] { NewUserFolder(true); });
        add("新建指标", "New Indicator", 106, {}, s && f && m, [this] { NewUserIndicator(); });
        menu.addSeparator();
        add("导入Excel文件", "Import Excel File", 111, {}, s && f && m, [this] { ImportExcelData(); });
        add("导出UPD文件", "Export UPD File", 114, {}, s && m, [this] { ExportUserData(); });
        add("导入UPD文件", "Import UPD File", 113, {}, s && f && m, [this] { ImportUPDData(); });
        menu.addSeparator();
        add("重命名", "Rename", 105, QKeySequence(Qt::Key_F2), s && m, [this] { BeginUserRename(); });
        add("删除", "Delete", 110, QKeySequence(Qt::Key_Delete), s && m, [this] { DeleteIndicators(); });
        add("手工编辑", "Manual Edit", 103, {}, s && m && !f, [this] { ManualEdit(); });
    }
    menu.exec(FTreeView->viewport()->mapToGlobal(APos));
}

bool TfrmKovraPage::userTreeKey(QKeyEvent* AEvent) {
    const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
    if (!FCustomMode || FUserRenaming || mods != Qt::NoModifier)
        return false;
    if (AEvent->key() == Qt::Key_F2)
        BeginUserRename();
    else if (AEvent->key() == Qt::Key_Delete)
        DeleteIndicators();
    else
        return false;
    return true;
}

}  // namespace kovra
