// The page's side of the indicator search, the note and the dialogs of the
// user's own indicators: the main frame's catalogue calls, the user tree's
// host and the user-data dialogs.
#include <QApplication>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "core/contracts/ICache.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraPageFrame.h"
#include "kovra/calc/uZrKovraSearch.h"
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
#include "kovra/ui/ZrKovraWorkFileTree.h"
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

TZrKovraCustomDataAdapter& pageUserAdapter(IZrContext* AContext) {
    if (!AContext || !AContext->GetCache())
        throw Exception("The page has no context");
    return TZrKovraContext::Instance(*AContext->GetCache())->CustomDataAdapter();
}

// The note form of an indicator, modal over AParent: owner 0 is a catalogue
// indicator; a user's own is read from the loaded user tree or the store.
void showPageIndicatorNote(IZrContext* AContext, IKovraMainFrame* AFrame, const TZrKovraCustomTree* AUserTree,
                           std::int64_t AOwnerId, std::int64_t ANodeId, QWidget* AParent) {
    TfrmKovraNote note(AContext, AParent);
    note.SetMainFrame(AFrame);
    note.SetNodeId(ANodeId);
    note.SetOwnerID(AOwnerId);
    if (AUserTree)
        note.CurrentUserID = AUserTree->OwnerID;
    if (AOwnerId != 0 && AContext && AContext->GetCache())
        note.Adapter = &pageUserAdapter(AContext);
    note.exec();
}

}  // namespace

// The user tree's side of the user-data dialogs over the page's tree view.
class TKovraPageCustomTreeHost final : public IKovraCustomTreeHost {
public:
    explicit TKovraPageCustomTreeHost(TfrmKovraPage& APage) : FPage(APage) {}

    TZrKovraCustomTree* CustomTree() override { return FPage.CustomTree(); }

    bool CheckIsOutOfNodeCountLimit(int AAdd) override {
        return FPage.CustomTreeView()->CheckIsOutOfNodeCountLimit(AAdd);
    }

    bool IsHasSameNameChildNode(const TZrKovraCustomIndicate* AParent, const std::string& AName,
                                bool AIsFolder) override {
        return CustomTree() && FPage.CustomTreeView()->IsHasSameNameChildNode(AParent, AName, AIsFolder);
    }

    std::vector<TZrKovraCustomIndicate*> SelectedIndicates() override {
        std::vector<TZrKovraCustomIndicate*> out;
        if (!CustomTree())
            return out;
        for (QTreeWidgetItem* item : FPage.CustomTreeView()->selectedItems())
            if (const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(item))
                if (TZrKovraCustomIndicate* p = CustomTree()->IndicateById(node->Id))
                    out.push_back(p);
        return out;
    }

    void SetSelectedIndicates(const std::vector<TZrKovraCustomIndicate*>& AIndicates) override {
        FPage.CustomTreeView()->clearSelection();
        for (QTreeWidgetItemIterator it(FPage.CustomTreeView()); *it; ++it)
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
        const TZrKovraCustomIndicate* selected = FPage.CustomTreeView()->SelectedIndicate();
        FPage.CustomTreeView()->BindAll(selected ? selected->Id() : 0);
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
void TKovraPageMainFrame::AddNodesToWorkFile(const std::vector<TKovraFoundIndicator>& AFound) {
    FPage.AddFoundToWorkFile(AFound);
}
TZrKovraCustomTree* TKovraPageMainFrame::LoadedCustomTree() const { return FPage.CustomTree(); }
void TKovraPageMainFrame::AddIndicationsToWorkFile() { FPage.AddIndicationsToWorkFile(); }
void TKovraPageMainFrame::ViewData() { FPage.ViewData(); }
bool TKovraPageMainFrame::QueryIndicationsCanViewData() const { return FPage.QueryIndicationsCanViewData(); }
void TKovraPageMainFrame::ShowSearch() { FPage.ShowSearch(); }

// --- the page ----------------------------------------------------------------------------------

int TfrmKovraPage::CatalogueLanguage() const { return FTree ? FTree->Language : core::format::UILanguageID(); }

bool TfrmKovraPage::HasCatalogue(int ADBId, int ALanguage) const {
    const auto it = FCatalogues.find(ADBId);
    return it != FCatalogues.end() && it->second && it->second->Language == ALanguage;
}

void TfrmKovraPage::initDialogs() {
    FCustomHost = std::make_shared<TKovraPageCustomTreeHost>(*this);
    FTreeView->SetMainFrame(FMainFrame.get());
    FCustomTreeView->SetMainFrame(FMainFrame.get());
    FCustomTreeView->EditNewIndicator = [this](TZrKovraCustomIndicate& AIndicate) {
        TfrmKovraNewIndicateDlg dialog(this);
        dialog.SetIndicate(&AIndicate);
        dialog.SetParentNode(FCustomTree ? FCustomTree->IndicateById(AIndicate.ParentId()) : nullptr);
        dialog.SetTreeHost(FCustomHost.get());
        dialog.SetProfile(&FProfiles->CreateUserProfile());
        return dialog.exec() == QDialog::Accepted;
    };
    // A work-file row's note glyph.
    FWorkFileView->OnShowNote = [this](std::int64_t AOwnerId, std::int64_t ANodeId) {
        showPageIndicatorNote(FContext.get(), FMainFrame.get(), FCustomTree.get(), AOwnerId, ANodeId, FWorkFileView);
    };
    // A catalogue row's note glyph, or one of the user's own indicators.
    for (TIndictionTreeView* view : {FTreeView, static_cast<TIndictionTreeView*>(FCustomTreeView)})
        view->OnShowNote = [this, view](std::int64_t AOwnerId, std::int64_t ANodeId) {
            showPageIndicatorNote(FContext.get(), FMainFrame.get(), FCustomTree.get(), AOwnerId, ANodeId, view);
        };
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
            const bool own = AItem.DBId == -1 && FCustomTree;
            showPageIndicatorNote(FContext.get(), FMainFrame.get(), FCustomTree.get(), own ? FCustomTree->OwnerID : 0,
                                  AItem.NodeId, FSearchForm);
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

void TfrmKovraPage::AddFoundToWorkFile(const std::vector<TKovraFoundIndicator>& AFound) {
    if (FPages->currentIndex() != 0)
        return;
    bool first = true;
    for (const TKovraFoundIndicator& found : AFound) {
        if (!found.Node || !found.Props || found.DBId < -1 || found.DBId > 255)
            continue;
        if (std::exchange(first, false))
            FJustAdded.clear();
        // A user indicator (-1) loads from the user-data store.
        const int dbId = found.DBId < 0 ? kUserDataDBId : found.DBId;
        // The search's database, name and properties, not the shown catalogue's.
        TKovraTreeNodeProps4 props = *found.Props;
        props.HasData = 1;
        TKovraWorkFileModel::TIndication indication;
        indication.Id = found.Node->Id;
        indication.Flags = found.Node->PFlags;
        indication.Props = &props;
        indication.Text = platform::text::cp936ToUtf8(KovraFieldText(found.Props->Description));
        indication.ParentId = found.Node->ParentId;
        indication.DBId = dbId;
        indication.OwnerId = found.DBId < 0 && FCustomTree ? FCustomTree->OwnerID : 0;
        TZrKovraWorkfileSeries* added = FWorkFileView->Model().AddANode(indication)->Data;
        TZrKovraSeriesInfo5& info = added->SeriesInfo();
        info.DBId = static_cast<std::uint8_t>(dbId);
        std::memcpy(info.Description, found.Props->Description, sizeof info.Description);
        info.Props = props;
        added->GUID = NewKovraGUID();
        FJustAdded.push_back(added);
    }
    if (first)
        return;
    refreshWorkFileView();
    setWorkFileDirty(true);
}

void TfrmKovraPage::ManualEdit() {
    TZrKovraCustomIndicate* own = FCustomTreeView->SelectedIndicate();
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
    FCustomTreeView->BindAll(own->Id());
}

void TfrmKovraPage::DeleteIndicators() {
    if (!FCustomTreeView->SelectedIndicate() || !FCustomHost)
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
    const TZrKovraCustomIndicate* selected = FCustomTreeView->SelectedIndicate();
    if (!selected)
        return;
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
    TZrKovraCustomIndicate* folder = FCustomTreeView->SelectedIndicate();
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

}  // namespace kovra
