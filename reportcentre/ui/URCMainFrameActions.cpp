#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/paths/Paths.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/common/URCServices.h"
#include "reportcentre/export/URCExport.h"
#include "reportcentre/grid/URCGridFilter.h"
#include "reportcentre/layout/URCFavourite.h"
#include "reportcentre/layout/URCMainRequests.h"
#include "reportcentre/layout/URCReportList.h"
#include "reportcentre/ui/URCFavDialogs.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCLayoutFactory.h"
#include "reportcentre/ui/URCMainFrame.h"
#include "reportcentre/ui/URCMainFrameSlots.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "reportcentre/ui/URCTreeFrame.h"
#include "reportcentre/ui/URCWebPages.h"

namespace reportcentre::ui {

using namespace layout;

namespace {

QString ActionText(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// A layout grid's focus (it becomes the current grid) and key releases.
class TURCGridFocusWatch : public QObject {
public:
    TURCGridFocusWatch(QObject& AGrid, std::function<void()> AEnter, std::function<void(int)> AKeyUp)
        : QObject(&AGrid), FEnter(std::move(AEnter)), FKeyUp(std::move(AKeyUp)) {
        AGrid.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override {
        core::Guarded(nullptr, [&] {
            if (AEvent->type() == QEvent::FocusIn)
                FEnter();
            else if (AEvent->type() == QEvent::KeyRelease)
                FKeyUp(static_cast<QKeyEvent*>(AEvent)->key());
        });
        return false;
    }

private:
    std::function<void()> FEnter;
    std::function<void(int)> FKeyUp;
};

// The line every text put on the clipboard ends with.
std::string SourceLine() { return URCLangText("数据来源:Zelm资讯", "Source:Zelm"); }

}  // namespace

// --- wiring -------------------------------------------------------------------------

void TURCMainFrameWiring::WireGrid(TfrmURCMainFrame& AFrame, TZrURCReportGridView& AGrid) {
    TURCGridSlot& slot = AFrame.SlotOf(AGrid);
    TZrURCReportGrid& grid = AGrid.grid();
    grid.SetReport(slot.Empty.get());
    grid.DefaultRowHeight = 21;
    grid.PrepareEmptyGrid();
    AGrid.Redraw();
    const platform::WeakRef<TfrmURCMainFrame> weak = AFrame.FWeak.ref();
    QPointer<TZrURCReportGridView> view(&AGrid);
    grid.OnDownloadData = [weak, view](TZrURCReportGrid& AModel) {
        if (TfrmURCMainFrame* self = weak.get(); self && view && !AModel.CMD.empty())
            self->RequestGridData(*view);
    };
    grid.OnZelmCodeChanged = [weak, view](TZrURCReportGrid& AModel) {
        TfrmURCMainFrame* self = weak.get();
        if (!self || !view)
            return;
        // Another grid of the layout has the focus: its code counts.
        for (TZrURCReportGridView* other : self->LayoutGrids())
            if (other != view && other->hasFocus())
                return;
        self->FCurrentZelmCode = AModel.CurrentZelmCode();
        if (self->OnZelmCodeChanged)
            self->OnZelmCodeChanged();
    };
    grid.OnFilter = [view](TZrGridColumn*) {
        if (!view || !view->grid().Report())
            return;
        FilterReportGrid(view->grid(), *view->grid().Report());
        view->Redraw();
    };
    grid.OnDblClick = [weak, view](TZrURCReportGrid&) {
        if (TfrmURCMainFrame* self = weak.get(); self && view && self->OnGridDblClick)
            self->OnGridDblClick(*view);
    };
    grid.OnCustomClick = [weak](const std::string& AValue) {
        if (TfrmURCMainFrame* self = weak.get())
            self->ShowReportWebPage(AValue, self->FCurrentZelmCode);
    };
    grid.OnLoadMemo = [weak, view](TZrURCReportGrid&, const std::string& ACommand) {
        TfrmURCMainFrame* self = weak.get();
        if (!self || !view)
            return;
        auto request = std::make_shared<TURCMemoRequest>();
        request->CMD = ACommand;
        request->Settings = self->RequestSettings();
        request->Post = [](std::function<void()> AStep) { core::PostToQtLoop(std::move(AStep)); };
        request->OnLog = [](const std::string& ALine) { URCWriteLog(ALine); };
        request->OnMemo = [view](TURCMemoRequest&, const std::string& AText) {
            if (!view)
                return;
            view->MemoPopup().lbProgress()->hide();
            view->MemoPopup().memoContent()->setPlainText(ActionText(AText));
        };
        view->MemoPopup().lbProgress()->show();
        self->FRequests->Start(request);
    };
    new TURCGridFocusWatch(
        AGrid,
        [weak, view] {
            if (TfrmURCMainFrame* self = weak.get(); self && view)
                self->SetCurrentGrid(view);
        },
        [weak, view](int AKey) {
            if (TfrmURCMainFrame* self = weak.get(); self && view && self->OnGridKeyUp)
                self->OnGridKeyUp(*view, AKey);
        });
    AGrid.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&AGrid, &QWidget::customContextMenuRequested, &AFrame, [weak, view](const QPoint& APos) {
        TfrmURCMainFrame* self = weak.get();
        if (!self || !view)
            return;
        self->SetCurrentGrid(view);
        self->pmGrid()->popup(view->mapToGlobal(APos));
    });
}

void TURCMainFrameWiring::HookGridRequest(TfrmURCMainFrame& AFrame, TZrURCReportGridView& AGrid,
                                          TURCGridDataRequest& ARequest) {
    const platform::WeakRef<TfrmURCMainFrame> weak = AFrame.FWeak.ref();
    QPointer<TZrURCReportGridView> view(&AGrid);
    ARequest.OnBegin = [weak](TURCGridDataRequest& R) {
        if (TfrmURCMainFrame* self = weak.get()) {
            R.Counted = true;
            ++self->FRunningGrids;
            self->FProcess->show();
            self->FProcess->raise();
        }
    };
    ARequest.OnFill = [weak, view](TURCGridDataRequest&, std::unique_ptr<screener::broker::TPelmoResponse> AResponse) {
        if (TfrmURCMainFrame* self = weak.get(); self && view)
            core::Guarded(self, [&] { self->FillGrid(*view, std::move(AResponse)); });
    };
    ARequest.OnFailed = [weak](TURCGridDataRequest&) {
        if (TfrmURCMainFrame* self = weak.get()) {
            self->FProcess->hide();
            self->FReportName->show();
        }
    };
    ARequest.OnEnd = [weak, view](TURCGridDataRequest& R) {
        TfrmURCMainFrame* self = weak.get();
        if (!self)
            return;
        if (R.Counted && --self->FRunningGrids <= 0) {
            self->FRunningGrids = 0;
            self->FProcess->hide();
        }
        if (view) {
            TURCGridSlot& slot = self->SlotOf(*view);
            if (slot.Request.lock().get() == &R)
                slot.Request.reset();
        }
    };
    ARequest.OnNoPrivilege = [weak](TURCGridDataRequest&) {
        if (TfrmURCMainFrame* self = weak.get())
            self->MessageBox(URCLangText("错误", "Error"),
                             URCLangText("您没有此功能权限。", "No enough privileges, access denied."));
    };
}

TURCLinkEnv TURCMainFrameWiring::LinkEnv(const TfrmURCMainFrame& AFrame) {
    TURCLinkEnv env;
    IZrContext* context = AFrame.FContext;
    const ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
    env.AddressOf = [session](const std::string& AAlias) {
        const TZrServerItem* server = session ? session->GetServerByAlias(AAlias) : nullptr;
        return server ? server->FServerAddress : AAlias;
    };
    if (session) {
        for (int i = 0; i < session->GetServerCount(); ++i)
            if (const TZrServerItem* server = session->GetServer(i))
                env.Aliases.push_back(server->FServerAlias);
        env.SessionID = session->GetSessionID();
    }
    if (context) {
        env.UserID = context->GetUserID();
        const auto policy = core::SharedHttpSettings(context->GetCache().get()).hostPolicy;
        env.IsOwnUrl = [policy](std::string_view AUrl) { return policy && policy->IsOwnUrl(AUrl); };
    }
    return env;
}

// --- grid actions -------------------------------------------------------------------

void TfrmURCMainFrame::ActFilter() {
    if (!FReportFrame) {
        if (OnDFMLoaded)
            OnDFMLoaded();
        return;
    }
    for (TZrURCReportGridView* grid : LayoutGrids()) {
        grid->grid().SetFilter(!grid->grid().Filter());
        grid->Redraw();
    }
}

void TfrmURCMainFrame::ActFitColumn() {
    if (!FCurrentGrid)
        return;
    TZrURCReportGrid& grid = FCurrentGrid->grid();
    grid.FitColumnType = grid.FitColumnType == fctNormal ? fctFitData : fctNormal;
    grid.SetColumnFittableWidth();
    grid.SetGridColumnWidth();
    FCurrentGrid->Redraw();
    UpdateUILanguage();
}

std::string TfrmURCMainFrame::FitColumnCaption() const {
    return FCurrentGrid && FCurrentGrid->grid().FitColumnType != fctNormal
               ? URCLangText("舒展列宽", "Expand Columns")
               : URCLangText("收缩列宽", "Collapse Columns");
}

void TfrmURCMainFrame::ActCopySelected() {
    if (!FCurrentGrid)
        return;
    const std::string text = FCurrentGrid->grid().DoDataCopy() + SourceLine();
    if (SetClipboardText)
        SetClipboardText(text);
    else
        QApplication::clipboard()->setText(ActionText(text));
}

void TfrmURCMainFrame::ActExportToClipboard() {
    if (!FCurrentGrid)
        return;
    const std::string text = FCurrentGrid->grid().GridToString() + SourceLine();
    if (SetClipboardText)
        SetClipboardText(text);
    else
        QApplication::clipboard()->setText(ActionText(text));
}

void TfrmURCMainFrame::ActExportExcel() {
    const std::string none = URCLangText("请选择一个表格导出.", "Please choose a grid to export.");
    TZrURCReportGridView* grid = FCurrentGrid;
    if (grid && !grid->isVisible()) {
        grid = nullptr;
        for (TZrURCReportGridView* g : LayoutGrids())
            if (g->isVisible()) {
                grid = g;
                break;
            }
    }
    if (!grid) {
        MessageBox(URCLangText("提示", "Information"), none);
        return;
    }
    if (!ExportDialogs || !grid->grid().Report() || !grid->grid().Report()->Active)
        return;
    TZrURCExport exporter(*ExportDialogs);
    exporter.ExportFolder = (platform::paths::userDir() / "export").string();
    exporter.ExportToExcel(true, &grid->grid());
}

void TfrmURCMainFrame::ActExportDBF() {
    if (!FCurrentGrid) {
        MessageBox(URCLangText("提示", "Information"),
                   URCLangText("请选择一个表格导出.", "Please choose a grid to export."));
        return;
    }
    if (!ExportDialogs || !FCurrentGrid->grid().Report() || !FCurrentGrid->grid().Report()->Active)
        return;
    TZrURCExport exporter(*ExportDialogs);
    exporter.ExportFolder = (platform::paths::userDir() / "export").string();
    exporter.ExportToDBF(&FCurrentGrid->grid());
}

std::pair<int, int> DetailPanelPlace(int AX, int AY, int AWidth, int AHeight) {
    const int left = AX + AWidth - 400;
    const int top = AY + AHeight - 600;
    return {left < 30 ? 10 : left - 20, top < 30 ? 10 : top - 20};
}

void TfrmURCMainFrame::ActViewSelected() {
    TZrURCReportGridView* grid = FCurrentGrid;
    if (!grid)
        return;
    QWidget* hadFocus = QApplication::focusWidget();
    if (FDetail && &FDetail->MainView() != grid) {
        delete FDetail;
        FDetail = nullptr;
    }
    if (!FDetail) {
        FDetail = new TZrURCDetailPanel(*grid, this);
        FDetail->setObjectName("FDetailPanel");
        FDetail->setWindowFlags(Qt::Tool);
    }
    if (!FShowDetail) {
        const QPoint at = mapToGlobal(QPoint(0, 0));
        const auto [left, top] = DetailPanelPlace(at.x(), at.y(), width(), height());
        FDetail->setGeometry(left, top, 400, 600);
        FShowDetail = true;
    }
    FDetail->show();
    FDetail->Refill();
    if (hadFocus)
        hadFocus->setFocus();
}

void TfrmURCMainFrame::ActF9() { RunSecurityF9Command(FContext, FCurrentZelmCode, false); }

void TfrmURCMainFrame::ActSaveSector() {
    if (OnSaveSector)
        OnSaveSector();
}

void TfrmURCMainFrame::FillSectorMembers(std::vector<std::string>& AList) const {
    if (!FCurrentGrid)
        return;
    TZrURCReportGrid& grid = FCurrentGrid->grid();
    for (int row : grid.RowSelections())
        AList.push_back(grid.Values(1, row));
    if (grid.RowSelections().empty() && grid.Row >= grid.FirstDataRow())
        AList.push_back(grid.Values(1, grid.Row));
}

// --- favourites ---------------------------------------------------------------------

namespace {

void EnsureFavourites(std::unique_ptr<TZrURCFavManager>& AManager) {
    if (AManager)
        return;
    AManager = std::make_unique<TZrURCFavManager>(platform::paths::userDir(),
                                                  []() -> std::string { throw Exception("no report list"); });
    AManager->LoadFromFile();
}

void AddFavouriteItems(TfrmURCTreeFrame& ATree, QTreeWidgetItem* AParent, const TZrURCFavItem& AItem,
                       QTreeWidgetItem*& AFirst) {
    for (int i = 0; i < AItem.Count(); ++i) {
        const TZrURCFavItem& item = *AItem.GetItem(i);
        if (item.IsGroup) {
            QTreeWidgetItem* group = ATree.AddNode(AParent, item.Name, nullptr, 1);
            group->setExpanded(true);
            AddFavouriteItems(ATree, group, item, AFirst);
            continue;
        }
        auto info = std::make_unique<TURCFormInfo>();
        info->ID = item.ID;
        info->Name = item.Name;
        info->EnName = item.EnName;
        info->ShowSectors = item.ShowSector;
        info->Catalog = item.Catalog;
        info->FrameType = item.ReportType;
        info->HotType = item.IsHot;
        QTreeWidgetItem* node =
            ATree.AddNode(AParent, URCLangText(item.Name, item.EnName), std::move(info), item.IsHot ? 4 : 3);
        if (!AFirst)
            AFirst = node;
    }
}

}  // namespace

void TfrmURCMainFrame::ActAddFavorite() {
    QTreeWidget* tree = FTreeFrame->tvReports();
    TURCFormInfo* info = FTreeFrame->FormInfoOf(tree->currentItem());
    int nodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++nodes;
    if (nodes < 2 || !info)
        return;
    EnsureFavourites(FFavManager);
    TfrmURCSaveUserReport dialog(*FFavManager, info, info->Catalog.empty() ? FTreeFrame->ID : info->Catalog, this);
    if (dialog.exec() == QDialog::Accepted)
        FFavManager->SaveFile();
}

void TfrmURCMainFrame::ActManageFavorite() {
    EnsureFavourites(FFavManager);
    TfrmManagerFavourite dialog(*FFavManager, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    FFavManager->SaveFile();
    QTreeWidget* tree = FTreeFrame->tvReports();
    if (tree->topLevelItemCount() > 0 && tree->topLevelItem(0)->data(0, kURCImageRole).toInt() == 7)
        FavouriteReportClickAction();
}

void TfrmURCMainFrame::ActFavorite() {
    FavouriteReportClickAction();
    if (OnUpdateCaptionEvent)
        OnUpdateCaptionEvent(URCLangText("报表收藏夹", "My Favourite"));
}

void TfrmURCMainFrame::FavouriteReportClickAction() {
    EnsureFavourites(FFavManager);
    QTreeWidget* tree = FTreeFrame->tvReports();
    QTreeWidgetItem* first = nullptr;
    QTreeWidgetItem* root = nullptr;
    {
        const QSignalBlocker quiet(tree);
        FTreeFrame->ClearReportTree();
        // A list still on its way must not replace the favourites.
        FTreeFrame->ID.clear();
        root = FTreeFrame->AddNode(nullptr, URCLangText("报表收藏夹", "My Favourite"), nullptr, 7);
        AddFavouriteItems(*FTreeFrame, root, FFavManager->Root(), first);
        root->setExpanded(true);
        tree->setCurrentItem(first ? first : root);
        tree->scrollToItem(first ? first : root);
        FTreeFrame->IsReportLoaded = true;
    }
    ReportTreeChange(tree->currentItem());
}

// --- the finance-area tree -----------------------------------------------------------

namespace {

void AddAreaItems(QTreeWidgetItem* AParent, QTreeWidget& ATree, const std::vector<TURCAreaNode>& ANodes) {
    for (const TURCAreaNode& node : ANodes) {
        auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(&ATree);
        item->setText(0, ActionText(node.Caption));
        item->setData(0, kURCAreaCodeRole, ActionText(node.Code));
        AddAreaItems(item, ATree, node.Children);
    }
}

}  // namespace

void TfrmURCMainFrame::FillFinanceAreaTree(QTreeWidget& ATree) {
    auto request = std::make_shared<TURCGetRequest>(TURCRequestKind::AreaTree);
    request->Settings = RequestSettings();
    request->Url = URCServerUrl(request->Settings, std::string(kURCListFolder) + "FinanceAreaTree.xml");
    request->FailureText = "Request Zelm template List failure, Exception : ";
    request->Post = [](std::function<void()> AStep) { core::PostToQtLoop(std::move(AStep)); };
    request->OnLog = [](const std::string& ALine) { URCWriteLog(ALine); };
    request->Parse = [](const std::string& ABytes) -> std::shared_ptr<void> {
        return std::make_shared<std::vector<TURCAreaNode>>(ParseFinanceAreaTree(ABytes));
    };
    request->OnDone = [tree = QPointer<QTreeWidget>(&ATree)](TURCGetRequest&, std::shared_ptr<void> ANodes) {
        if (!tree)
            return;
        tree->setUpdatesEnabled(false);
        tree->clear();
        AddAreaItems(nullptr, *tree, *static_cast<std::vector<TURCAreaNode>*>(ANodes.get()));
        tree->setUpdatesEnabled(true);
        if (tree->topLevelItemCount() > 0)
            tree->setCurrentItem(tree->topLevelItem(0));
    };
    FRequests->Start(request);
}

// --- texts and links -----------------------------------------------------------------

void TfrmURCMainFrame::UpdateUILanguage() {
    FProcess->setText(ActionText(URCLangText("正在提取数据...", "Loading...")));
    FDFMProgress->setText(ActionText(URCLangText("正在加载报表...", "Loading...")));
    FPageControl->setTabText(0, ActionText(URCLangText("报表栏目", "Reports")));
    const std::pair<const char*, std::string> texts[] = {
        {"MIViewSelected", URCLangText("单行转置", "Show Detail")},
        {"MICopySelected", URCLangText("复制选中", "Copy Selected")},
        {"MIFitColumn", FitColumnCaption()},
        {"MIExportExcel", URCLangText("导出到Excel", "Export to Excel")},
        {"MIDBF", URCLangText("导出到DBF", "Export to DBF")},
        {"MIExportClip", URCLangText("导出到剪贴板", "Export to Clip")},
        {"MISaveSector", URCLangText("存为板块", "Saved as a Sector")},
        {"MIF9", URCLangText("品种资料(F9)", "DES(F9)")},
    };
    for (QAction* a : FGridMenu->actions())
        for (const auto& [name, text] : texts)
            if (a->objectName() == name)
                a->setText(ActionText(text));
    const ZrPtr<IZrPrincipal> principal = FContext ? FContext->GetPrincipal() : nullptr;
    const bool canExport = principal && principal->IsAuthorized("F_EXPORT2EXCEL");
    for (QAction* a : FGridMenu->actions())
        if (a->objectName() == "MIExportExcel" || a->objectName() == "MIDBF" || a->objectName() == "MIExportClip")
            a->setVisible(canExport);
    FTreeFrame->UpdateUILanguage();
}

void TfrmURCMainFrame::ShowReportWebPage(const std::string& AText, const std::string& AZelmCode) {
    const TURCWebAction action = ReportWebPageFor(AText, AZelmCode, TURCMainFrameWiring::LinkEnv(*this));
    switch (action.Kind) {
        case TURCWebAction::Error:
            MessageBox(URCLangText("错误", "Error"), action.Message);
            break;
        case TURCWebAction::Browser:
            QDesktopServices::openUrl(QUrl(ActionText(action.Url)));
            break;
        case TURCWebAction::Page:
            if (OpenWebAction)
                OpenWebAction(action);
            else
                (new TfrmURCGlobalWebPage(this))->ShowAction(action);
            break;
        case TURCWebAction::None:
            break;
    }
}

}  // namespace reportcentre::ui
