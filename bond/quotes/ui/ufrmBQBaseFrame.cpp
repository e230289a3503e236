/*
 * Builds grids for a frame and routes their events: CreateGridView makes and records a view,
 * InitFrameGrid wires its handlers, and QueryGrid sends a request whose answer comes back through
 * BQViewFill. A grid must have its columns before QueryGrid will ask for anything. FGrids ties the
 * grids to the destructor, while FMenuGrid carries the grid under the pop-up menu to the export.
 * Timers and watched controls are found through Qt's child list and a widget property, so the
 * frame keeps no list of them.
 */
#include "bond/quotes/ui/ufrmBQBaseFrame.h"

#include <QEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include "bond/base/uZrB1Utils.h"
#include "bond/quotes/ui/uZrBQGridExport.h"
#include "bond/quotes/ui/uZrBQImages.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"

namespace bond::quotes::ui {

TfrmBQBaseFrame::TfrmBQBaseFrame(TBQFormEnv AEnv, QWidget* AParent) : QWidget(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmBQBaseFrame"));
    setFont(QFont(QStringLiteral("Tahoma")));
    pmMain = new QMenu(this);
    Excel1 = pmMain->addAction(QString::fromUtf8("导出Excel"));
    connect(Excel1, &QAction::triggered, this, [this] { core::Guarded(this, [this] { Excel1Click(); }); });
    // The calculators are the frames' own to connect.
    Y1 = pmMain->addAction(QString::fromUtf8("收益率计算器(Y1)"));
    Y2 = pmMain->addAction(QString::fromUtf8("持有期收益率计算器(Y2)"));
}

TfrmBQBaseFrame::~TfrmBQBaseFrame() {
    // The threads still working for the frame's grids hand nothing over.
    if (FEnv.Manager)
        for (TZrBQGridView* view : FGrids)
            FEnv.Manager->ExitThreadsOf(&view->bqGrid());
}

// The destructor dereferences every entry of FGrids, so a view made here must live as long as the
// frame. A view given straight to InitFrameGrid is not recorded.
TZrBQGridView* TfrmBQBaseFrame::CreateGridView(QWidget* AParent, const std::string& AName) {
    FThread.check();
    TZrBQGridView* view = NewBQGridView(AParent, AName);
    FGrids.push_back(view);
    InitFrameGrid(*view);
    return view;
}

void TfrmBQBaseFrame::InitFrameGrid(TZrBQGridView& AView, QMenu* APopupMenu) {
    FThread.check();
    TZrBQGrid& grid = AView.bqGrid();
    grid.ClearAll();
    grid.InitGrid(kBQDrawPlain);
    grid.Images = &BQGridImages();
    AView.PopupMenu = APopupMenu ? APopupMenu : pmMain;
    InstallBQCompare(grid);
    TZrBQGridView* view = &AView;
    // Capturing the raw view is sound because the handler is stored in the grid that this view
    // owns.
    grid.OnGridFocusedNodeChange = [this, view](widgets::TZrF9DataGrid*, TZrF9DataGridNode*, TZrF9DataGridNode* ANode) {
        GridFocusedNodeChange(*view, ANode);
    };
    AView.OnPopup = [this](TZrBQGridView& AGridView) { FMenuGrid = &AGridView; };
}

void TfrmBQBaseFrame::GridFocusedNodeChange(TZrBQGridView& AView, TZrF9DataGridNode* ANode) {
    FThread.check();
    // No focused node leaves the current security as it is; a node that fails the checks below
    // sets an empty code instead.
    if (!ANode)
        return;
    TZrBQGrid& grid = AView.bqGrid();
    const auto& list = grid.visibleList();
    const auto at = std::find(list.begin(), list.end(), ANode);
    std::string code;
    if (at != list.end()) {
        // Rows folded to a pixel are no bond of the user's choosing.
        const int row = int(at - list.begin()) + (grid.IsShowBand() ? 2 : 1);
        TZrF9DataGridColumn* column = nullptr;
        TZrF9DataGridNode* node = nullptr;
        grid.CellToNC(1, row, column, node);
        // Comparing the node confirms that the computed row really is the focused one before the
        // code is read from column 1.
        if (grid.RowHeight(row) > 1 && column && node == ANode)
            code = ANode->GetValue(column->Tag());
    }
    base::SetContextZelmCode(FEnv.Context, code);
}

void TfrmBQBaseFrame::QueryGrid(TZrBQGridView& AView, const std::string& ACMD, std::uint8_t ADataSource,
                                bool AHasRowTime, bool IsLastAlwaysBottom) {
    FThread.check();
    TZrBQGrid& grid = AView.bqGrid();
    if (!FEnv.Manager || grid.Columns().ColumnCount() <= 1)
        return;
    TBQQuery q;
    q.Target = &grid;
    q.CMD = ACMD;
    q.DataSource = ADataSource;
    q.HasBandTime = AHasRowTime;
    q.IsLastAlwaysBottom = IsLastAlwaysBottom;
    q.OnFill = BQViewFill(std::weak_ptr<const void>(FAlive), &AView);
    StartBQQuery(*FEnv.Manager, FEnv.Threads, q);
    // Copies the handler as it is now, so a later SetDblClick reaches this grid only with its next
    // QueryGrid.
    grid.OnNodeDataDblClick = GridDblClick;
}

void TfrmBQBaseFrame::ActivateTimer(const std::string& ATimerName, const std::function<void()>& AOnActivate) {
    FThread.check();
    // Direct children only, so timers inside nested widgets keep their state. Starting a timer
    // that already runs begins its interval anew.
    for (QTimer* timer : findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
        if (platform::text::asciiEqualNoCase(timer->objectName().toStdString(), ATimerName)) {
            timer->start();
            if (AOnActivate)
                AOnActivate();
        } else
            timer->stop();
    }
}

void TfrmBQBaseFrame::TurnOffTimer() {
    FThread.check();
    for (QTimer* timer : findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        timer->stop();
}

// Starts each direct child timer, including those ActivateTimer had stopped; use ActivateTimer to
// have one run alone.
void TfrmBQBaseFrame::TurnOnTimer() {
    FThread.check();
    for (QTimer* timer : findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        timer->start();
}

namespace {

// Dynamic property that tells eventFilter which pair of events a control uses: 1 for a code edit,
// 2 for other controls. A control without it reads as 0.
constexpr const char* kFocusRole = "bqFocusRole";

}  // namespace

// Watching a control again replaces its role, and Qt keeps a single installation of the same
// filter, so events are not doubled.
void TfrmBQBaseFrame::WatchCodeEdit(QWidget* AEdit) {
    if (!AEdit)
        return;
    AEdit->setProperty(kFocusRole, 1);
    AEdit->installEventFilter(this);
}

void TfrmBQBaseFrame::WatchDateEdit(QWidget* AControl) {
    if (!AControl)
        return;
    AControl->setProperty(kFocusRole, 2);
    AControl->installEventFilter(this);
}

bool TfrmBQBaseFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    const bool in = AEvent->type() == QEvent::FocusIn, out = AEvent->type() == QEvent::FocusOut;
    if (in || out) {
        const int role = AWatched->property(kFocusRole).toInt();
        // Bound by reference at the moment of the focus change. Role 1 gaining focus picks
        // SmartInputEvent, role 2 losing it picks LeaveEvent; role 0 also lands on a pair here but
        // is dropped by the next test.
        const TNotify& event =
            role == 1 ? (in ? SmartInputEvent : SmartInputCloseEvent) : (in ? EnterEvent : LeaveEvent);
        if (role && event)
            core::Guarded(this, [&] { event(AWatched); });
    }
    // The event goes on to the control in every case; the filter only observes it.
    return QWidget::eventFilter(AWatched, AEvent);
}

void TfrmBQBaseFrame::GotoPage(int APageIndex) {
    FThread.check();
    auto* pages = findChild<QTabWidget*>();
    if (!pages || APageIndex < 0 || APageIndex >= pages->count())
        return;
    // Qt emits currentChanged only when the index changes, so for the page already showing it is
    // emitted by hand. Emitting it in the other branch too would run the change handling twice.
    if (pages->currentIndex() == APageIndex)
        Q_EMIT pages->currentChanged(APageIndex);
    else
        pages->setCurrentIndex(APageIndex);
}

widgets::TZrF9DataGrid* TfrmBQBaseFrame::MenuGrid() const { return FMenuGrid ? &FMenuGrid->bqGrid() : nullptr; }

void TfrmBQBaseFrame::Excel1Click() {
    if (FMenuGrid)
        ExportBQGridToExcel(&FMenuGrid->bqGrid(), this);
}

}  // namespace bond::quotes::ui
