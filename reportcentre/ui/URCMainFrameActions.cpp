/*
 * Wires the report frame's layout grids to it and carries out its menu actions. WireGrid prepares
 * a grid and hooks its events. HookGridRequest hooks a data request, whose callbacks share the
 * frame's progress label and a count of running requests. Focus or a right click makes a grid the
 * current one, and FCurrentGrid is what most actions then work on. The detail panel moves between
 * a floating window and a tab of FPageControl, and its parent widget tells which. Callbacks that
 * may run after the frame or a grid has gone hold weak references and test them first.
 */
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
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "core/ui/ModalSteps.h"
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

// The byte length is passed along, so a zero byte inside the text does not end it.
QString ActionText(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// A layout grid's focus (it becomes the current grid) and key releases.
class TURCGridFocusWatch : public QObject {
public:
    // The watcher is a child of the grid, so Qt deletes it with the grid and WireGrid need not
    // keep the pointer.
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
        // False lets the event go on to the grid, which still has to handle its own focus and
        // keys.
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
    // The slot keeps ownership of the empty report and the grid gets a bare pointer, so the slot's
    // report must not go while the grid still shows it.
    grid.SetReport(slot.Empty.get());
    grid.DefaultRowHeight = 21;
    grid.PrepareEmptyGrid();
    AGrid.Redraw();
    // The grid stores the lambdas below, so they must not keep the frame or the view alive. Both
    // references are tested again at each call, because either object may have gone since the
    // wiring.
    const platform::WeakRef<TfrmURCMainFrame> weak = AFrame.FWeak.ref();
    QPointer<TZrURCReportGridView> view(&AGrid);
    grid.OnDownloadData = [weak, view](TZrURCReportGrid& AModel) {
        // A grid without a command has nothing to ask for, so no request is made for it.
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
        // Stored before the event is raised, so a handler that reads FCurrentZelmCode finds the
        // new code.
        self->FCurrentZelmCode = AModel.CurrentZelmCode();
        if (self->OnZelmCodeChanged)
            self->OnZelmCodeChanged();
    };
    grid.OnFilter = [view](TZrGridColumn*) {
        if (!view || !view->grid().Report())
            return;
        // Filters the report the grid already holds, so a changed filter needs no new request.
        FilterReportGrid(view->grid(), *view->grid().Report());
        view->Redraw();
    };
    grid.OnDblClick = [weak, view](TZrURCReportGrid&) {
        if (TfrmURCMainFrame* self = weak.get(); self && view && self->OnGridDblClick)
            self->OnGridDblClick(*view);
    };
    grid.OnCustomClick = [weak](const std::string& AValue) {
        // The code is read at the moment of the click and is the last one the frame took, which
        // need not come from the clicked grid.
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
        // Qt allows widgets to be touched only on the GUI thread, so the request is given this way
        // to bring its steps onto the Qt loop.
        request->Post = [](std::function<void()> AStep) { core::PostToQtLoop(std::move(AStep)); };
        request->OnLog = [](const std::string& ALine) { URCWriteLog(ALine); };
        request->OnMemo = [view](TURCMemoRequest&, const std::string& AText) {
            if (!view)
                return;
            view->MemoPopup().lbProgress()->hide();
            view->MemoPopup().memoContent()->setPlainText(ActionText(AText));
        };
        // Shown before Start. The other way round, an OnMemo that ran within Start would hide the
        // label first, and it would then stay on.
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
    // With this policy Qt emits customContextMenuRequested instead of opening a menu itself.
    AGrid.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&AGrid, &QWidget::customContextMenuRequested, &AFrame, [weak, view](const QPoint& APos) {
        TfrmURCMainFrame* self = weak.get();
        if (!self || !view)
            return;
        // The menu's actions work on the current grid, so the grid under the pointer must become
        // current before the menu opens.
        self->SetCurrentGrid(view);
        self->pmGrid()->popup(view->mapToGlobal(APos));
    });
}

// Ties a request's life to the frame's progress display and to the grid's slot. OnBegin counts the
// request, and OnEnd takes it off again and frees the slot.
void TURCMainFrameWiring::HookGridRequest(TfrmURCMainFrame& AFrame, TZrURCReportGridView& AGrid,
                                          TURCGridDataRequest& ARequest) {
    const platform::WeakRef<TfrmURCMainFrame> weak = AFrame.FWeak.ref();
    QPointer<TZrURCReportGridView> view(&AGrid);
    ARequest.OnBegin = [weak](TURCGridDataRequest& R) {
        if (TfrmURCMainFrame* self = weak.get()) {
            self->FThread.check();
            // Marks that this request is in the count, so OnEnd takes off only what was added
            // here. A request that ends without having begun leaves the count alone.
            R.Counted = true;
            ++self->FRunningGrids;
            self->FProcess->show();
            self->FProcess->raise();
        }
    };
    ARequest.OnFill = [weak, view](TURCGridDataRequest&, std::unique_ptr<screener::broker::TPelmoResponse> AResponse) {
        // The response arrives by value, so it is freed with the parameter when the frame or the
        // grid has gone.
        if (TfrmURCMainFrame* self = weak.get(); self && view)
            core::Guarded(self, [&] { self->FillGrid(*view, std::move(AResponse)); });
    };
    ARequest.OnFailed = [weak](TURCGridDataRequest&) {
        if (TfrmURCMainFrame* self = weak.get()) {
            self->FThread.check();
            // A failure hides the progress label at once and brings back the report name. The
            // count is left to OnEnd.
            self->FProcess->hide();
            self->FReportName->show();
        }
    };
    ARequest.OnEnd = [weak, view](TURCGridDataRequest& R) {
        TfrmURCMainFrame* self = weak.get();
        if (!self)
            return;
        self->FThread.check();
        // The test of Counted comes first, so an uncounted request never reaches the decrement.
        // With two grids loading, the first end brings the count from 2 to 1 and the label stays;
        // the second brings it to 0 and hides it.
        if (R.Counted && --self->FRunningGrids <= 0) {
            self->FRunningGrids = 0;
            self->FProcess->hide();
        }
        if (view) {
            TURCGridSlot& slot = self->SlotOf(*view);
            // The slot may by now hold a newer request for the same grid. It is cleared only if it
            // still points to the one that ended.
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

// Gathers what ReportWebPageFor needs to know about session, user and servers. Without a session
// the alias list gets no entries and AddressOf hands back the alias it was given.
TURCLinkEnv TURCMainFrameWiring::LinkEnv(const TfrmURCMainFrame& AFrame) {
    TURCLinkEnv env;
    IZrContext* context = AFrame.FContext;
    const ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
    // The lambda holds its own ZrPtr to the session, so it can still look up an address after this
    // method has returned.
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
        // Set only when there is a context. With no host policy it answers false for every
        // address.
        env.IsOwnUrl = [policy](std::string_view AUrl) { return policy && policy->IsOwnUrl(AUrl); };
    }
    return env;
}

// --- grid actions -------------------------------------------------------------------

void TfrmURCMainFrame::ActFilter() {
    FThread.check();
    if (!FReportFrame) {
        // With no report frame there are no grids to switch, so the call is handed to OnDFMLoaded
        // and ends here.
        if (OnDFMLoaded)
            OnDFMLoaded();
        return;
    }
    for (TZrURCReportGridView* grid : LayoutGrids()) {
        // Each grid flips its own state. If one grid has its filter on and another off, they swap
        // rather than become alike.
        grid->grid().SetFilter(!grid->grid().Filter());
        grid->Redraw();
    }
}

void TfrmURCMainFrame::ActFitColumn() {
    FThread.check();
    if (!FCurrentGrid)
        return;
    TZrURCReportGrid& grid = FCurrentGrid->grid();
    // Switches between two modes; a mode other than fctNormal goes back to fctNormal.
    grid.FitColumnType = grid.FitColumnType == fctNormal ? fctFitData : fctNormal;
    grid.SetColumnFittableWidth();
    grid.SetGridColumnWidth();
    FCurrentGrid->Redraw();
    // The mode has changed, and with it the caption of MIFitColumn, which UpdateUILanguage sets
    // again from FitColumnCaption.
    UpdateUILanguage();
}

// The caption names what the next click will do, not the present state: a fitted grid offers
// "Expand Columns". Without a current grid it is "Collapse Columns".
std::string TfrmURCMainFrame::FitColumnCaption() const {
    return FCurrentGrid && FCurrentGrid->grid().FitColumnType != fctNormal
               ? URCLangText("舒展列宽", "Expand Columns")
               : URCLangText("收缩列宽", "Collapse Columns");
}

void TfrmURCMainFrame::ActCopySelected() {
    FThread.check();
    if (!FCurrentGrid)
        return;
    // SourceLine brings no line break of its own, so it stands on a separate line only if the
    // copied text ends with one.
    const std::string text = FCurrentGrid->grid().DoDataCopy() + SourceLine();
    // When set, SetClipboardText takes the place of the system clipboard, which is then not
    // touched.
    if (SetClipboardText)
        SetClipboardText(text);
    else
        QApplication::clipboard()->setText(ActionText(text));
}

void TfrmURCMainFrame::ActExportToClipboard() {
    FThread.check();
    if (!FCurrentGrid)
        return;
    const std::string text = FCurrentGrid->grid().GridToString() + SourceLine();
    if (SetClipboardText)
        SetClipboardText(text);
    else
        QApplication::clipboard()->setText(ActionText(text));
}

void TfrmURCMainFrame::ActExportExcel() {
    FThread.check();
    const std::string none = URCLangText("请选择一个表格导出.", "Please choose a grid to export.");
    TZrURCReportGridView* grid = FCurrentGrid;
    if (grid && !grid->isVisible()) {
        // Cleared before the search, so that when no layout grid is visible the user gets the
        // message and a hidden grid is not exported.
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
    // No dialogs, no report or an inactive report ends the export without a message.
    if (!ExportDialogs || !grid->grid().Report() || !grid->grid().Report()->Active)
        return;
    TZrURCExport exporter(*ExportDialogs);
    exporter.ExportFolder = (platform::paths::userDir() / "export").string();
    exporter.ExportToExcel(true, &grid->grid());
}

void TfrmURCMainFrame::ActExportDBF() {
    FThread.check();
    // Unlike ActExportExcel, this does not look for a visible grid: the current one is exported or
    // none.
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

namespace {

// Tells the frame of each move of its detail panel while it floats.
class TURCDetailMoveRelay : public QObject {
public:
    TURCDetailMoveRelay(QWidget& APanel, std::function<void()> AMoved) : QObject(&APanel), FMoved(std::move(AMoved)) {
        APanel.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override {
        // Move events also come while the panel sits in the tab, where its position is relative to
        // the parent; isWindow leaves those out. The cast holds because the filter is installed on
        // the panel alone.
        if (AEvent->type() == QEvent::Move && static_cast<QWidget*>(AObject)->isWindow())
            FMoved();
        return false;
    }

private:
    std::function<void()> FMoved;
};

}  // namespace

// Puts a 400 by 600 panel 20 pixels inside the frame's lower right corner. A frame at (100, 100)
// of 1200 by 800 gives left 900 and top 300, so the place is (880, 280). Below 30 the value
// becomes 10, and exactly 30 also gives 10, so neither result is under 10. The size must match the
// one ActViewSelected passes to setGeometry.
std::pair<int, int> DetailPanelPlace(int AX, int AY, int AWidth, int AHeight) {
    const int left = AX + AWidth - 400;
    const int top = AY + AHeight - 600;
    return {left < 30 ? 10 : left - 20, top < 30 ? 10 : top - 20};
}

void TfrmURCMainFrame::ActViewSelected() {
    FThread.check();
    TZrURCReportGridView* grid = FCurrentGrid;
    if (!grid)
        return;
    QWidget* hadFocus = QApplication::focusWidget();
    // A panel belongs to the grid it was built with, so another current grid needs a new one. The
    // tab is taken out first, while the old panel still exists for DetailDocked to ask. removeTab
    // does not delete the page, so FDetailTab can be added again.
    if (FDetail && &FDetail->MainView() != grid) {
        if (DetailDocked())
            FPageControl->removeTab(FPageControl->indexOf(FDetailTab));
        delete FDetail;
        FDetail = nullptr;
    }
    if (!FDetail) {
        FDetail = new TZrURCDetailPanel(*grid, this);
        FDetail->setObjectName("FDetailPanel");
        FDetail->setWindowFlags(Qt::Tool);
        const platform::WeakRef<TfrmURCMainFrame> weak = FWeak.ref();
        new TURCDetailMoveRelay(*FDetail, [weak] {
            if (TfrmURCMainFrame* self = weak.get())
                self->DetailPanelMoved();
        });
        FDetail->OnVisableChanged = [weak] {
            if (TfrmURCMainFrame* self = weak.get())
                self->DetailPanelVisibilityChanged();
        };
    }
    // The panel is placed only while FShowDetail is false, so a later call does not undo a move by
    // the user. The place is remembered for DetailPanelRested to compare with.
    if (!FShowDetail) {
        const QPoint at = mapToGlobal(QPoint(0, 0));
        const auto [left, top] = DetailPanelPlace(at.x(), at.y(), width(), height());
        FDetail->setGeometry(left, top, 400, 600);
        FDetailPlaced = QPoint(left, top);
        FShowDetail = true;
    }
    // A docked panel that was closed has lost its tab but not its parent, so the tab is added
    // again before it is selected.
    if (DetailDocked()) {
        if (FPageControl->indexOf(FDetailTab) < 0)
            FPageControl->addTab(FDetailTab, ActionText(URCLangText("单行转置", "Show Detail")));
        FPageControl->setCurrentWidget(FDetailTab);
    }
    FDetail->show();
    FDetail->Refill();
    if (hadFocus)
        hadFocus->setFocus();
}

// The parent itself is the docked state, so there is no separate flag to keep in step. False when
// there is no panel.
bool TfrmURCMainFrame::DetailDocked() const { return FDetail && FDetail->parentWidget() == FDetailTab; }

void TfrmURCMainFrame::DetailPanelMoved() {
    if (!FDetail || !FDetail->isWindow())
        return;
    if (!FDetailRest) {
        FDetailRest = new QTimer(this);
        FDetailRest->setSingleShot(true);
        FDetailRest->setInterval(250);
        connect(FDetailRest, &QTimer::timeout, this, [this] { DetailPanelRested(); });
    }
    // Starting a running timer begins its wait afresh, so it fires 250 ms after the last move.
    // Moves at 0, 100 and 200 ms give one timeout at about 450 ms.
    FDetailRest->start();
}

void TfrmURCMainFrame::DetailPanelRested() {
    // Checked again because the panel may have been closed or docked during the wait.
    if (!FDetail || !FDetail->isWindow() || !FDetail->isVisible())
        return;
    // Not moved by the user: the window manager only settled it.
    const QRect at = FDetail->geometry();
    // The distance is the sum of both offsets: 3 across and 5 down make 8 and are ignored, 5 and 4
    // make 9 and count as a move. Both points leave out the window's border, as setGeometry and
    // geometry do.
    if ((at.topLeft() - FDetailPlaced).manhattanLength() <= 8)
        return;
    // The panel is held by its caption: the middle of its top edge.
    const QRect target(FPageControl->mapToGlobal(QPoint(0, 0)), FPageControl->size());
    // Only this one point decides. A panel whose lower part covers the pages while its top edge is
    // above them stays floating.
    if (target.contains(QPoint(at.center().x(), at.top())))
        DockDetailPanel();
}

void TfrmURCMainFrame::DockDetailPanel() {
    FThread.check();
    if (!FDetail || DetailDocked())
        return;
    auto* box = qobject_cast<QVBoxLayout*>(FDetailTab->layout());
    // The layout is made at the first docking and used again at later ones.
    if (!box) {
        box = new QVBoxLayout(FDetailTab);
        box->setContentsMargins(0, 0, 0, 0);
    }
    // The floating window was the active one. When it goes, the window
    // system passes the focus to the frame's window, which then holds it
    // already: no activation change follows, and the application keeps no
    // active window (keys and shortcuts go nowhere) until the user leaves the
    // program and comes back. The frame's window is made the active one.
    QWidget* top = window();
    // Must be read before setParent: after that the panel is no longer a window and could not be
    // the active one.
    const bool wasActive = QApplication::activeWindow() == FDetail;
    // Qt::Widget takes away the tool window flag, so the panel becomes an ordinary child. Qt hides
    // a widget when its parent changes, which is why show is called again below.
    FDetail->setParent(FDetailTab, Qt::Widget);
    box->addWidget(FDetail);
    if (FPageControl->indexOf(FDetailTab) < 0)
        FPageControl->addTab(FDetailTab, ActionText(URCLangText("单行转置", "Show Detail")));
    FPageControl->setCurrentWidget(FDetailTab);
    FDetail->show();
    if (wasActive || !QApplication::activeWindow()) {
        QApplication::setActiveWindow(top);
        top->activateWindow();
    }
    FDetail->table()->setFocus();
    // Dropped here: the names take half the width, the values the rest.
    const int width = FDetail->table()->viewport()->width();
    FDetail->table()->setColumnWidth(0, width / 2);
    // The second column takes the remainder, so an odd width loses no pixel: 301 is split into 150
    // and 151.
    FDetail->table()->setColumnWidth(1, width - width / 2);
}

void TfrmURCMainFrame::DetailPanelVisibilityChanged() {
    // isHidden is true only when the panel itself was hidden. Testing isVisible instead would also
    // catch a switch to another tab, and the detail tab would then vanish whenever the user left
    // it.
    if (!DetailDocked() || !FDetail->isHidden())
        return;
    FPageControl->removeTab(FPageControl->indexOf(FDetailTab));
    FPageControl->setCurrentIndex(0);
    if (FCurrentGrid)
        FCurrentGrid->setFocus();
}

void TfrmURCMainFrame::ActF9() { RunSecurityF9Command(FContext, FCurrentZelmCode, false); }

void TfrmURCMainFrame::ActSaveSector() {
    FThread.check();
    if (OnSaveSector)
        OnSaveSector();
}

// Appends to AList without clearing it, taking the value in column 1 of each selected row. Without
// a selection the current row is used, provided it is a data row. With FirstDataRow 1, Row 4 adds
// one value and Row 0 adds none.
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

// The favourites, made once: the manager reads urc.xml itself. Only a first
// start that converts an older file asks the server for its report list.
void EnsureFavourites(std::unique_ptr<TZrURCFavManager>& AManager, const TURCRequestSettings& ASettings) {
    // Later calls return here, so the manager keeps the settings of the first call. They are
    // captured by value because the download may run after the caller's copy has gone.
    if (AManager)
        return;
    AManager = std::make_unique<TZrURCFavManager>(platform::paths::userDir(), [ASettings]() -> std::string {
        const std::string zipped =
            URCHttpGet(ASettings, URCServerUrl(ASettings, kURCReportListPath), ASettings.MaxZipBytes);
        // The unpacked size has a limit of its own, since a small archive can unpack to something
        // far larger.
        return URCUnzipFirstEntry(zipped, ASettings.MaxLayoutBytes);
    });
}

// Walks the groups depth first. AFirst is shared by reference through the whole recursion, so it
// ends as the topmost report in tree order, even one inside a nested group, and stays null if
// there are only groups.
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
    FThread.check();
    QTreeWidget* tree = FTreeFrame->tvReports();
    TURCFormInfo* info = FTreeFrame->FormInfoOf(tree->currentItem());
    int nodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++nodes;
    // A tree with fewer than two nodes, or a current node without form info, offers nothing to
    // add.
    if (nodes < 2 || !info)
        return;
    EnsureFavourites(FFavManager, RequestSettings());
    auto* dialog =
        new TfrmURCSaveUserReport(*FFavManager, info, info->Catalog.empty() ? FTreeFrame->ID : info->Catalog, this);
    if (core::ui::ExecAccepted(dialog))
        FFavManager->SaveFile();
}

void TfrmURCMainFrame::ActManageFavorite() {
    FThread.check();
    EnsureFavourites(FFavManager, RequestSettings());
    if (!core::ui::ExecAccepted(new TfrmManagerFavourite(*FFavManager, this)))
        return;
    FFavManager->SaveFile();
    QTreeWidget* tree = FTreeFrame->tvReports();
    // Image 7 marks the root that FavouriteReportClickAction adds. The tree is rebuilt only if it
    // shows the favourites now, so another report list is not replaced.
    if (tree->topLevelItemCount() > 0 && tree->topLevelItem(0)->data(0, kURCImageRole).toInt() == 7)
        FavouriteReportClickAction();
}

void TfrmURCMainFrame::ActFavorite() {
    FavouriteReportClickAction();
    if (OnUpdateCaptionEvent)
        OnUpdateCaptionEvent(URCLangText("报表收藏夹", "My Favourite"));
}

void TfrmURCMainFrame::FavouriteReportClickAction() {
    FThread.check();
    EnsureFavourites(FFavManager, RequestSettings());
    QTreeWidget* tree = FTreeFrame->tvReports();
    QTreeWidgetItem* first = nullptr;
    QTreeWidgetItem* root = nullptr;
    {
        // Clearing and filling would otherwise signal selection changes from a half-built tree.
        // The inner block ends the blocking before the final step.
        const QSignalBlocker quiet(tree);
        FTreeFrame->ClearReportTree();
        // A list still on its way must not replace the favourites.
        FTreeFrame->ID.clear();
        root = FTreeFrame->AddNode(nullptr, URCLangText("报表收藏夹", "My Favourite"), nullptr, 7);
        AddFavouriteItems(*FTreeFrame, root, FFavManager->Root(), first);
        root->setExpanded(true);
        // Without any favourite report the root is selected, so there is a current item either
        // way.
        tree->setCurrentItem(first ? first : root);
        tree->scrollToItem(first ? first : root);
        FTreeFrame->IsReportLoaded = true;
    }
    // The selection made above gave no signal, so the change is reported here once, with the tree
    // complete.
    ReportTreeChange(tree->currentItem());
}

// --- the finance-area tree -----------------------------------------------------------

namespace {

void AddAreaItems(QTreeWidgetItem* AParent, QTreeWidget& ATree, const std::vector<TURCAreaNode>& ANodes) {
    for (const TURCAreaNode& node : ANodes) {
        // The constructor attaches the item to its parent or to the tree, which then owns it.
        // ATree is used only for items of the top level.
        auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(&ATree);
        item->setText(0, ActionText(node.Caption));
        item->setData(0, kURCAreaCodeRole, ActionText(node.Code));
        AddAreaItems(item, ATree, node.Children);
    }
}

}  // namespace

// Running requests are told to stop before the new one starts, which FillFinanceAreaTree does not
// do. AEvent is passed on without a weak reference, so the caller must make sure that what it
// captures may still be used when the answer comes.
void TfrmURCMainFrame::LoadReportInfo(const std::string& AReport, std::function<void(const TZrURCReportInfo&)> AEvent) {
    FThread.check();
    FRequests->TryToStopAllThread();
    auto request = std::make_shared<TURCReportLstRequest>();
    request->Settings = RequestSettings();
    request->ReportID = AReport;
    request->Post = [](std::function<void()> AStep) { core::PostToQtLoop(std::move(AStep)); };
    request->OnLog = [](const std::string& ALine) { URCWriteLog(ALine); };
    request->OnLoadInfo = std::move(AEvent);
    FRequests->Start(request);
}

void TfrmURCMainFrame::FillFinanceAreaTree(QTreeWidget& ATree) {
    auto request = std::make_shared<TURCGetRequest>(TURCRequestKind::AreaTree);
    request->Settings = RequestSettings();
    // Built from the request's own settings, so Settings must be assigned first.
    request->Url = URCServerUrl(request->Settings, std::string(kURCListFolder) + "FinanceAreaTree.xml");
    request->FailureText = "Request Zelm template List failure, Exception : ";
    request->Post = [](std::function<void()> AStep) { core::PostToQtLoop(std::move(AStep)); };
    request->OnLog = [](const std::string& ALine) { URCWriteLog(ALine); };
    request->Parse = [](const std::string& ABytes) -> std::shared_ptr<void> {
        // The result travels as a shared_ptr<void>, which still deletes it as a vector. OnDone
        // casts it back, so both places must name the same type.
        return std::make_shared<std::vector<TURCAreaNode>>(ParseFinanceAreaTree(ABytes));
    };
    // The tree may be destroyed before the answer comes; the QPointer is then null and the nodes
    // are dropped.
    request->OnDone = [tree = QPointer<QTreeWidget>(&ATree)](TURCGetRequest&, std::shared_ptr<void> ANodes) {
        if (!tree)
            return;
        // Painting is held back until the tree is complete, so it is not redrawn for single items.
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
    FThread.check();
    FProcess->setText(ActionText(URCLangText("正在提取数据...", "Loading...")));
    FDFMProgress->setText(ActionText(URCLangText("正在加载报表...", "Loading...")));
    FPageControl->setTabText(0, ActionText(URCLangText("报表栏目", "Reports")));
    // The keys are the object names of the menu's actions. An action whose name is not in this
    // list keeps its text, so a renamed action must be renamed here too.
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
    // Without a context or a principal this is false, so the three export entries are hidden
    // rather than shown.
    const bool canExport = principal && principal->IsAuthorized("F_EXPORT2EXCEL");
    for (QAction* a : FGridMenu->actions())
        if (a->objectName() == "MIExportExcel" || a->objectName() == "MIDBF" || a->objectName() == "MIExportClip")
            a->setVisible(canExport);
    FTreeFrame->UpdateUILanguage();
}

void TfrmURCMainFrame::ShowReportWebPage(const std::string& AText, const std::string& AZelmCode) {
    FThread.check();
    // ReportWebPageFor decides what the text leads to, and this method only carries it out. The
    // link environment is built anew for each call, so it holds the session and user of that
    // moment.
    const TURCWebAction action = ReportWebPageFor(AText, AZelmCode, TURCMainFrameWiring::LinkEnv(*this));
    switch (action.Kind) {
        case TURCWebAction::Error:
            MessageBox(URCLangText("错误", "Error"), action.Message);
            break;
        case TURCWebAction::Browser:
            QDesktopServices::openUrl(QUrl(ActionText(action.Url)));
            break;
        case TURCWebAction::Page:
            // A set OpenWebAction takes the page over; otherwise a new page window is made with
            // the frame as its parent.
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
