// The page's side of the indicator search, the note and the dialogs of the
// user's own indicators: the main frame's catalogue calls, the user tree's
// host, the tree's popup and the two user-data commands.
#include <QApplication>
#include <QMenu>
#include <QMetaObject>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>

#include "core/contracts/ICache.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraPageFrame.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/ZrKovraProfileManager.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "kovra/ui/IKovraCustomTreeHost.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/uZrKovraCustomDataGrid.h"
#include "kovra/ui/uZrKovraNote.h"
#include "kovra/ui/uZrKovraSearch.h"
#include "kovra/ui/ufrmKovraCustomDataDlg.h"
#include "kovra/ui/ufrmKovraCustomDataImportDlg.h"
#include "kovra/ui/ufrmKovraCustomDeleteDlg.h"
#include "kovra/ui/ufrmKovraCustomExportDlg.h"
#include "kovra/ui/ufrmKovraNewIndicateDlg.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

QString pageDialogText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

// The list of a user tree in depth-first order, each folder before its
// contents, which the tree's binder expects; indicators whose parent is not
// in the set stand at the top.
void orderUserTreeDepthFirst(TZrKovraCustomTree& ATree) {
    std::vector<TZrKovraCustomIndicate*> all;
    for (int i = 0; i < ATree.Count(); ++i)
        all.push_back(ATree.Indicates(i));
    std::map<std::int64_t, std::vector<TZrKovraCustomIndicate*>> children;
    std::vector<TZrKovraCustomIndicate*> top;
    for (TZrKovraCustomIndicate* p : all)
        (ATree.IndicateById(p->ParentId()) && p->ParentId() != p->Id() ? children[p->ParentId()] : top).push_back(p);
    std::vector<TZrKovraCustomIndicate*> ordered;
    std::vector<TZrKovraCustomIndicate*> stack(top.rbegin(), top.rend());
    while (!stack.empty() && ordered.size() <= all.size()) {
        TZrKovraCustomIndicate* p = stack.back();
        stack.pop_back();
        ordered.push_back(p);
        const auto it = children.find(p->Id());
        if (it != children.end())
            stack.insert(stack.end(), it->second.rbegin(), it->second.rend());
    }
    if (ordered.size() != all.size())
        return;  // a cycle of parents: keep the store's order
    ATree.Clear(false);
    for (TZrKovraCustomIndicate* p : ordered)
        ATree.AddIndicate(p);
}

TZrKovraCustomDataAdapter& pageUserAdapter(IZrContext* AContext) {
    if (!AContext || !AContext->GetCache())
        throw Exception("The page has no context");
    return TZrKovraContext::Instance(*AContext->GetCache())->CustomDataAdapter();
}

}  // namespace

// The user tree's side of the user-data dialogs over the page's tree view.
class TKovraPageCustomTreeHost final : public IKovraCustomTreeHost {
public:
    explicit TKovraPageCustomTreeHost(TfrmKovraPage& APage) : FPage(APage) {}

    TZrKovraCustomTree* CustomTree() override { return FPage.CustomTree(); }

    bool CheckIsOutOfNodeCountLimit(int AAdd) override {
        const int count = CustomTree() ? CustomTree()->Count() : 0;
        if (count + AAdd <= kNodeCountLimit)
            return false;
        const std::string n = std::to_string(kNodeCountLimit);
        ShowLanguageMessageBoxEx("自有数据节点数量不能超过" + n + "个！",
                                 "The number of user data nodes should not be more than " + n + "!", "云数据",
                                 miInformation, "Cloud Data");
        return true;
    }

    bool IsHasSameNameChildNode(const TZrKovraCustomIndicate* AParent, const std::string& AName,
                                bool AIsFolder) override {
        const TZrKovraCustomTree* tree = CustomTree();
        if (!tree)
            return false;
        for (int i = 0; i < tree->Count(); ++i) {
            const TZrKovraCustomIndicate* p = tree->Indicates(i);
            const bool under = AParent ? p->ParentId() == AParent->Id() : tree->IndicateById(p->ParentId()) == nullptr;
            if (under && p->IsFolder() == AIsFolder && p->IndicateName() == AName)
                return true;
        }
        return false;
    }

    std::vector<TZrKovraCustomIndicate*> SelectedIndicates() override {
        std::vector<TZrKovraCustomIndicate*> out;
        if (!CustomTree())
            return out;
        for (QTreeWidgetItem* item : FPage.TreeView()->selectedItems())
            if (const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(item))
                if (TZrKovraCustomIndicate* p = CustomTree()->IndicateById(node->Id))
                    out.push_back(p);
        return out;
    }

    void SetSelectedIndicates(const std::vector<TZrKovraCustomIndicate*>& AIndicates) override {
        FPage.TreeView()->clearSelection();
        for (QTreeWidgetItemIterator it(FPage.TreeView()); *it; ++it)
            if (const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(*it))
                for (const TZrKovraCustomIndicate* p : AIndicates)
                    if (p->Id() == node->Id)
                        (*it)->setSelected(true);
    }

    void DeleteIndicateNode(TZrKovraCustomIndicate* AIndicate) override {
        TZrKovraCustomTree* tree = CustomTree();
        if (!tree || tree->IndexOfIndicate(AIndicate) < 0)
            return;
        std::vector<TZrKovraCustomIndicate*> gone{AIndicate};
        for (std::size_t k = 0; k < gone.size(); ++k)
            for (int i = 0; i < tree->Count(); ++i)
                if (tree->Indicates(i)->ParentId() == gone[k]->Id() && tree->Indicates(i) != gone[k])
                    gone.push_back(tree->Indicates(i));
        for (TZrKovraCustomIndicate* p : gone) {
            tree->DeleteIndicate(p);
            delete p;
        }
    }

    void RebuildKovraTreeNodes() override {
        const TZrKovraCustomIndicate* selected = FPage.SelectedIndicate();
        FPage.ShowCustomTreeAgain(selected ? selected->Id() : 0);
    }

private:
    TfrmKovraPage& FPage;
};

// --- the main frame's catalogue calls ---------------------------------------------------

int TKovraPageMainFrame::CurrentDBId() const { return FPage.KovraDBId(); }
int TKovraPageMainFrame::CurrentLanguage() const { return FPage.CatalogueLanguage(); }
std::uint32_t TKovraPageMainFrame::SupportDBs() const { return FPage.SupportDBBits(); }
bool TKovraPageMainFrame::HasLoadedTree(int ADBId, int ALanguage) const { return FPage.HasCatalogue(ADBId, ALanguage); }
void TKovraPageMainFrame::SetDBId(int ADBId, std::function<void()> AOnChanged) {
    FPage.SetDBIdThen(ADBId, std::move(AOnChanged));
}
bool TKovraPageMainFrame::IsCustomMode() const { return FPage.IsCustomMode(); }
void TKovraPageMainFrame::SetIsCustomMode(bool AValue) {
    if (AValue)
        FPage.ShowCustomData();
    else if (FPage.IsCustomMode())
        FPage.LoadCatalogue();
}
bool TKovraPageMainFrame::LocateCatalogueNode(std::int64_t ANodeId) { return FPage.LocateCatalogueNode(ANodeId); }
void TKovraPageMainFrame::AddNodeToWorkFile(const TKovraTreeNode& ANode, const TKovraTreeNodeProps4& AProps,
                                            int ADBId) {
    FPage.AddFoundToWorkFile(ANode, AProps, ADBId);
}
TZrKovraCustomTree* TKovraPageMainFrame::LoadedCustomTree() const { return FPage.CustomTree(); }

// --- the page ----------------------------------------------------------------------------------

int TfrmKovraPage::CatalogueLanguage() const { return FTree ? FTree->Language : core::format::UILanguageID(); }

bool TfrmKovraPage::HasCatalogue(int ADBId, int ALanguage) const {
    const auto it = FCatalogues.find(ADBId);
    return it != FCatalogues.end() && it->second && it->second->Language == ALanguage;
}

void TfrmKovraPage::initDialogs() {
    FCustomHost = std::make_shared<TKovraPageCustomTreeHost>(*this);
    FTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTreeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { core::Guarded(this, [&] { treePopup(APos); }); });
}

TfrmKovraSearch* TfrmKovraPage::SearchForm() const { return FSearchForm.data(); }

void TfrmKovraPage::ShowSearch() {
    if (FPages->currentIndex() != 0)
        return;
    if (!FSearchForm) {
        FSearchForm = new TfrmKovraSearch(FContext.get(), this);
        FSearchForm->setWindowFlag(Qt::Dialog);
        FSearchForm->SetProfile(&FProfiles->CreateUserProfile());
        FSearchForm->ResultTreeView()->OnShowNote = [this](const TZrKovraSearchItem& AItem) {
            TfrmKovraNote note(FContext.get(), FSearchForm);
            note.SetMainFrame(FMainFrame.get());
            note.SetNodeId(AItem.NodeId);
            if (AItem.DBId == -1 && FCustomTree) {
                note.SetOwnerID(FCustomTree->OwnerID);
                note.CurrentUserID = FCustomTree->OwnerID;
            }
            note.exec();
        };
    }
    FSearchForm->SetMainFrame(FMainFrame.get());
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        FSearchForm->move((area.width() - FSearchForm->width()) / 2, (area.height() - 498) / 2);
    }
    FSearchForm->show();
    FSearchForm->raise();
    FSearchForm->activateWindow();
}

bool TfrmKovraPage::LocateCatalogueNode(std::int64_t ANodeId) {
    if (!FTree)
        return false;
    const TKovraTreeNode* node = FTree->FindANode(static_cast<std::uint32_t>(ANodeId));
    if (!node || node == FTree->Nodes.front().get())
        return false;
    // The node and its ancestors below the root, the top first.
    std::vector<std::int64_t> chain{node->Id};
    for (const TKovraTreeNode* p = FTree->FindANode(static_cast<std::uint32_t>(node->ParentId));
         p && p != FTree->Nodes.front().get() && chain.size() <= FTree->Nodes.size();
         p = FTree->FindANode(static_cast<std::uint32_t>(p->ParentId)))
        chain.push_back(p->Id);
    std::reverse(chain.begin(), chain.end());
    QTreeWidgetItem* at = nullptr;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const int count = at ? at->childCount() : FTreeView->topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* c = at ? at->child(i) : FTreeView->topLevelItem(i);
            if (const TKovraTreeNode* n = TZrKovraTreeWidgetItems::NodeOfItem(c); n && n->Id == chain[k])
                next = c;
        }
        if (!next)
            return false;
        at = next;
        if (k + 1 < chain.size())
            at->setExpanded(true);
    }
    FTreeView->clearSelection();
    FTreeView->scrollToItem(at);
    FTreeView->setCurrentItem(at);
    at->setSelected(true);
    return true;
}

void TfrmKovraPage::SetDBIdThen(int ADBId, std::function<void()> AThen) {
    if (!KovraSupportsDB(ADBId))
        return;
    if (!FCustomMode && ADBId == FDBId && FTree && FTree->Language == core::format::UILanguageID()) {
        if (AThen)
            AThen();
        return;
    }
    FOnDBIdChanged = std::move(AThen);
    SetDBId(ADBId);
}

void TfrmKovraPage::AddFoundToWorkFile(const TKovraTreeNode& ANode, const TKovraTreeNodeProps4& AProps, int ADBId) {
    if (FPages->currentIndex() != 0 || ADBId < 0 || ADBId > 255)
        return;
    auto series = std::make_unique<TZrKovraWorkfileSeries>();
    TZrKovraSeriesInfo5& info = series->SeriesInfo();
    info.DBId = static_cast<std::uint8_t>(ADBId);
    info.Id = ANode.Id;
    std::memcpy(info.Description, AProps.Description, sizeof info.Description);
    info.Props = AProps;
    info.Props.HasData = 1;
    FNodeProps[static_cast<std::uint32_t>(ANode.Id)] = AProps;
    series->GUID = NewKovraGUID();
    FJustAdded.clear();
    FJustAdded.push_back(series.get());
    FWorkFile.push_back(std::move(series));
    refreshWorkFileView();
    setWorkFileDirty(true);
}

TZrKovraCustomIndicate* TfrmKovraPage::SelectedIndicate() const {
    if (!FCustomMode || !FCustomTree || !FTreeView->currentItem())
        return nullptr;
    const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(FTreeView->currentItem());
    return node ? FCustomTree->IndicateById(node->Id) : nullptr;
}

void TfrmKovraPage::ShowCustomTreeAgain(std::int64_t ASelectId) {
    if (!FCustomMode || !FCustomTree)
        return;
    orderUserTreeDepthFirst(*FCustomTree);
    std::shared_ptr<TKovraTree> tree = KovraTreeOfUserTree(*FCustomTree, core::format::UILanguageID());
    showTree(std::move(tree), "", ++FTreeToken);
    if (ASelectId != 0)
        LocateCatalogueNode(ASelectId);
}

void TfrmKovraPage::CreateIndicator() {
    TZrKovraCustomIndicate* folder = SelectedIndicate();
    if (!folder || !folder->IsFolder() || !FCustomHost)
        return;
    if (FCustomHost->CheckIsOutOfNodeCountLimit(1))
        return;
    auto indicate = std::make_unique<TZrKovraCustomIndicate>();
    indicate->SetParentId(folder->Id());
    indicate->SetIsFolder(false);
    TfrmKovraNewIndicateDlg dialog(this);
    dialog.SetIndicate(indicate.get());
    dialog.SetParentNode(folder);
    dialog.SetTreeHost(FCustomHost.get());
    dialog.SetProfile(&FProfiles->CreateUserProfile());
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::string reason;
    bool added = false;
    try {
        added = pageUserAdapter(FContext.get()).AddNode(*indicate);
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (!added) {
        ShowLanguageMessageBoxEx("新建指标失败!" + reason, "Failed to create new indicator!" + reason, "新建指标",
                                 miInformation, "New Indicator");
        return;
    }
    const std::int64_t id = indicate->Id();
    FCustomTree->AddIndicate(indicate.release());
    ShowCustomTreeAgain(id);
}

void TfrmKovraPage::ManualEdit() {
    TZrKovraCustomIndicate* own = SelectedIndicate();
    if (!own || own->IsFolder())
        return;
    const TZrKovraCustomIndicate* parent = FCustomTree->IndicateById(own->ParentId());
    // The store's observations are the ones edited; the tree's copy serves
    // when the store does not answer.
    try {
        if (const auto stored = pageUserAdapter(FContext.get()).GetIndicator(own->Id())) {
            const std::int64_t id = own->Id(), parentId = own->ParentId();
            const std::string code = own->IndicateCode();
            own->CopyFrom(*stored, true);
            own->SetId(id);
            own->SetParentId(parentId);
            own->SetIndicateCode(code);
        }
    } catch (const std::exception& e) {
        TZrKovraLog::CreateLog().AddOneLog(std::string("Get custom indicator failure, Exception : ") + e.what());
    }
    TZrKovraCustomIndicate copy;
    copy.CopyFrom(*own, true);
    TfrmKovraCustomDataDlg dialog(this);
    dialog.Indicate = &copy;
    dialog.TableName = parent ? parent->IndicateName() : std::string();
    dialog.Grid()->State = FChartState;
    dialog.Grid()->UserProfile = &FProfiles->CreateUserProfile();
    IZrContext* context = FContext.get();
    dialog.UpdateNode = [context](const TZrKovraCustomIndicate& AIndicate) {
        return pageUserAdapter(context).UpdateNode(AIndicate);
    };
    if (dialog.exec() != QDialog::Accepted)
        return;
    own->CopyFrom(copy, true);
    ShowCustomTreeAgain(own->Id());
}

void TfrmKovraPage::DeleteIndicators() {
    if (!SelectedIndicate() || !FCustomHost)
        return;
    TfrmKovraCustomDeleteDlg dialog(this);
    dialog.SetCustomTreeView(FCustomHost.get());
    IZrContext* context = FContext.get();
    dialog.DeleteNode = [context](const TZrKovraCustomIndicate& AIndicate) {
        return pageUserAdapter(context).DeleteNode(AIndicate);
    };
    dialog.exec();
}

void TfrmKovraPage::ExportUserData() {
    const TZrKovraCustomIndicate* selected = SelectedIndicate();
    if (!selected)
        return;
    orderUserTreeDepthFirst(*FCustomTree);
    TfrmKovraCustomExportDlg dialog(this);
    dialog.SetCustomTree(FCustomTree.get());
    dialog.SetExportIndicate(selected);
    dialog.UserProfile = &FProfiles->CreateUserProfile();
    try {
        dialog.DefaultFolder = GetKovraExportFolder(FContext ? FContext->GetUserID() : std::string());
    } catch (const std::exception& e) {
        TZrKovraLog::CreateLog().AddOneLog(std::string("Export folder failure, Exception : ") + e.what());
    }
    dialog.exec();
}

void TfrmKovraPage::ImportUserData(bool AIsUPD) {
    TZrKovraCustomIndicate* folder = SelectedIndicate();
    if (!folder || !folder->IsFolder() || !FCustomHost)
        return;
    TfrmKovraCustomDataImportDlg dialog(this);
    dialog.IsUPDType = AIsUPD;
    dialog.DesTreeNode = folder;
    dialog.SetCustomTreeView(FCustomHost.get());
    dialog.UserProfile = &FProfiles->CreateUserProfile();
    IZrContext* context = FContext.get();
    dialog.AddNode = [context](TZrKovraCustomIndicate& AIndicate) {
        return pageUserAdapter(context).AddNode(AIndicate);
    };
    dialog.UpdateNode = [context](const TZrKovraCustomIndicate& AIndicate) {
        return pageUserAdapter(context).UpdateNode(AIndicate);
    };
    dialog.GetUserTree = [context](std::int64_t AId) { return pageUserAdapter(context).GetUserTree(AId); };
    dialog.exec();
}

void TfrmKovraPage::treePopup(const QPoint& APos) {
    // The dialogs open once the popup has gone, so they take the keys from it.
    const auto later = [this](void (TfrmKovraPage::*ARun)()) {
        return [this, ARun] {
            QMetaObject::invokeMethod(
                this, [this, ARun] { core::Guarded(this, [&] { (this->*ARun)(); }); }, Qt::QueuedConnection);
        };
    };
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmKovraTree"));
    QAction* search = menu.addAction(pageDialogText("指标查找", "Search"));
    search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    search->setEnabled(FPages->currentIndex() == 0);
    connect(search, &QAction::triggered, this, later(&TfrmKovraPage::ShowSearch));
    if (FCustomMode) {
        const TZrKovraCustomIndicate* selected = SelectedIndicate();
        const bool dataPage = FPages->currentIndex() == 0;
        menu.addSeparator();
        QAction* create = menu.addAction(KovraImageIcon(106), pageDialogText("新建指标", "New Indicator"));
        create->setEnabled(dataPage && selected && selected->IsFolder());
        connect(create, &QAction::triggered, this, later(&TfrmKovraPage::CreateIndicator));
        menu.addSeparator();
        QAction* importExcel =
            menu.addAction(KovraImageIcon(111), pageDialogText("导入Excel文件", "Import Excel File"));
        importExcel->setEnabled(dataPage && selected && selected->IsFolder());
        connect(importExcel, &QAction::triggered, this, later(&TfrmKovraPage::ImportExcelData));
        QAction* exportUpd = menu.addAction(KovraImageIcon(114), pageDialogText("导出UPD文件", "Export UPD File"));
        exportUpd->setEnabled(dataPage && selected);
        connect(exportUpd, &QAction::triggered, this, later(&TfrmKovraPage::ExportUserData));
        QAction* importUpd = menu.addAction(KovraImageIcon(113), pageDialogText("导入UPD文件", "Import UPD File"));
        importUpd->setEnabled(dataPage && selected && selected->IsFolder());
        connect(importUpd, &QAction::triggered, this, later(&TfrmKovraPage::ImportUPDData));
        menu.addSeparator();
        QAction* remove = menu.addAction(KovraImageIcon(110), pageDialogText("删除", "Delete"));
        remove->setEnabled(dataPage && selected);
        connect(remove, &QAction::triggered, this, later(&TfrmKovraPage::DeleteIndicators));
        QAction* edit = menu.addAction(KovraImageIcon(103), pageDialogText("手工编辑", "Manual Edit"));
        edit->setEnabled(dataPage && selected && !selected->IsFolder());
        connect(edit, &QAction::triggered, this, later(&TfrmKovraPage::ManualEdit));
    }
    menu.exec(FTreeView->viewport()->mapToGlobal(APos));
}

}  // namespace kovra
