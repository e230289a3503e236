/*
 * Shows a bond service report in a grid, refreshes it on a timer, and draws it as a chart in the
 * derived frames. A load runs in a fixed order: the grid's configuration arrives, GridConfigLoaded
 * asks for the data, and QueryedEvent reports the end and, in the diagram frames, draws. Each
 * level extends QueryGrid, QueryedEvent and DrawDiagram by calling its base version first, so an
 * override that leaves out that call breaks the chain. TfrmCBACompare stands apart: it keeps a
 * list pairing bond codes with stock codes and reports the stock for its current bond through a
 * callback.
 */
#include "bond/analytics/ui/ufrmCBAQueryFrame.h"

#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/analytics/uZrCBACommands.h"
#include "bond/analytics/ui/uZrCBAUiText.h"
#include "bond/base/uZrB1CommandText.h"
#include "bond/base/uZrCBAThread.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "core/format/ZrFormat.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::analytics::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;
using base::ui::TZrF9DataGridColumn;
using base::ui::TZrF9DataGridNode;

// --- the query frame ------------------------------------------------------------------

TfrmCBAQueryFrame::TfrmCBAQueryFrame(TCBAEnv AEnv, QWidget* AParent) : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmCBAQueryFrame"));
    ModuleName = base::kCBAModule.DataModuleName;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FQueryGrid = new TZrB1GridView(this);
    FQueryGrid->setObjectName(QStringLiteral("FQueryGrid"));
    layout->addWidget(FQueryGrid);
    PopupMenu1 = new QMenu(this);
    Refresh1 = PopupMenu1->addAction(QString::fromUtf8("刷新数据(&R)"));
    Excel1 = PopupMenu1->addAction(QString::fromUtf8("导出到Excel(&E)"));
    N2 = PopupMenu1->addAction(QString::fromUtf8("导出到剪贴板(&C)"));
    N2->setVisible(false);
    // The negative interval makes InitGrid keep the present refresh settings, so this reloads the
    // configuration and then the data without turning automatic refresh on or off.
    connect(Refresh1, &QAction::triggered, this, [this] { core::Guarded(this, [this] { InitGrid(-1); }); });
    connect(Excel1, &QAction::triggered, this,
            [this] { core::Guarded(this, [this] { base::ui::ExportB1GridToExcel(&Grid(), this); }); });
    // Qt emits customContextMenuRequested only under this policy. The position it carries is in
    // the widget's coordinates, hence the mapping to global ones before the popup.
    FQueryGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FQueryGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { PopupMenu1->popup(FQueryGrid->mapToGlobal(APos)); });
    WireGrid(*FQueryGrid);
    // The refresh runs on the env's clock: a poll compares it with the due time.
    FPoll = new QTimer(this);
    // The poll interval bounds the precision of a refresh: it happens at the first poll at or
    // after the due time, not exactly on it.
    FPoll->setInterval(kCBATimerPollMs);
    connect(FPoll, &QTimer::timeout, this, [this] { core::Guarded(this, [this] { CheckTimer(); }); });
}

TfrmCBAQueryFrame::~TfrmCBAQueryFrame() = default;

TZrB1Grid& TfrmCBAQueryFrame::Grid() { return FQueryGrid->b1Grid(); }

void TfrmCBAQueryFrame::WireGrid(TZrB1GridView& AView) {
    TZrB1Grid& grid = AView.b1Grid();
    // The sender differs between the two code callbacks: a focus change passes this frame, a
    // double click passes the grid view. Both callbacks are looked up when the event comes, so
    // they may be assigned after the wiring.
    grid.OnGridFocusedNodeChange = [this, view = &AView](widgets::TZrF9DataGrid*, TZrF9DataGridNode*,
                                                         TZrF9DataGridNode*) {
        if (OnZelmCodeChanged)
            OnZelmCodeChanged(this, view->b1Grid().GetZelmCode());
    };
    grid.OnNodeDataDblClick = [this, view = &AView](widgets::TZrF9DataGrid*, TZrF9DataGridColumn*,
                                                    TZrF9DataGridNode* ANode) {
        const std::string code = view->b1Grid().GetZelmCode(ANode);
        // A row that yields no code is ignored here, whereas the focus handler above passes on
        // whatever code it gets, even an empty one.
        if (!code.empty() && OnZelmCodeDblClick)
            OnZelmCodeDblClick(view, code);
    };
    AView.OnGridMouseMove = [this](TZrB1GridView& AGridView, int x, int y) { GridMouseMove(AGridView, x, y); };
}

// The flag and the timer change together. The flag decides whether QueryGrid rearms the timer, so
// stopping the timer alone would last only until the next query.
void TfrmCBAQueryFrame::SetAutoQuery(bool AValue) {
    FAutoQuery = AValue;
    SetTimer(AValue);
}

void TfrmCBAQueryFrame::SetTimer(bool AOn) {
    FTimerOn = AOn;
    if (AOn) {
        // The due time is absolute on the env's clock. With the clock at 1000 and an interval of
        // 5000 it is 6000, and calling this again while the timer runs pushes it back by a full
        // interval.
        FDueMs = FEnv.Clock->nowMs() + FInterval;
        FPoll->start();
    } else {
        FPoll->stop();
    }
}

void TfrmCBAQueryFrame::InitGrid(int AInterval) {
    ResetHint();
    // Zero counts as an interval; a negative value leaves both the interval and the automatic
    // refresh as they were. The timer is not started here but in QueryGrid, once the configuration
    // has come and the first query goes out.
    if (AInterval >= 0) {
        FInterval = AInterval;
        FAutoQuery = true;
    }
    LoadGridConfig(*FQueryGrid, true);
}

// With AChain the data query follows the configuration; without it the grid is configured and
// nothing more is asked. The edit handlers report the frame, not the grid, as the place where
// editing began or ended.
void TfrmCBAQueryFrame::LoadGridConfig(TZrB1GridView& AGrid, bool AChain) {
    TZrB1Grid& grid = AGrid.b1Grid();
    grid.OnEditEnter = [this](void*) {
        if (OnEditEnter)
            OnEditEnter(*this);
    };
    grid.OnEditExit = [this](void*) {
        if (OnEditExit)
            OnEditExit(*this);
    };
    // The configuration arrives later, so the view is held by a QPointer and the step is dropped
    // if the view has gone by then. Left empty, the function means there is nothing to chain.
    std::function<void()> chained;
    if (AChain)
        chained = [this, view = QPointer<TZrB1GridView>(&AGrid)] {
            if (view)
                GridConfigLoaded(*view);
        };
    LoadB1GridConfig(FEnv.Threads, base::kCBAModule, AGrid, std::move(chained));
}

// The first data query has to wait for this point, because the report name QueryGrid tests is set
// by the configuration.
void TfrmCBAQueryFrame::GridConfigLoaded(TZrB1GridView& AGrid) {
    QueryGrid(AGrid, [this] { QueryedEvent(); });
}

void TfrmCBAQueryFrame::QueryGrid(TZrB1GridView& AGrid, std::function<void()> AQueried) {
    // A grid without a report (its configuration not in) asks nothing.
    if (!AGrid.b1Grid().ReportName.empty())
        QueryB1Grid(FEnv.Threads, base::kCBAModule, AGrid, std::move(AQueried));
    // The next refresh is counted from the moment of asking, not from the answer. This also runs
    // when no query was sent, so a grid still waiting for its configuration is tried again at the
    // next due time.
    if (FAutoQuery)
        SetTimer(true);
}

void TfrmCBAQueryFrame::QueryedEvent() {
    ResetHint();
    if (OnQueryFinish)
        OnQueryFinish(*this);
}

void TfrmCBAQueryFrame::tmrGridTimer() {
    // Stopping first makes the timer one-shot: QueryGrid starts it again if automatic refresh is
    // on, and otherwise it stays off.
    SetTimer(false);
    QueryGrid(*FQueryGrid, [this] { QueryedEvent(); });
}

void TfrmCBAQueryFrame::CheckTimer() {
    // FDueMs keeps its old value after a stop, so the flag is tested along with the time.
    if (FTimerOn && FEnv.Clock->nowMs() >= FDueMs)
        tmrGridTimer();
}

// --- the bonds and their shares ---------------------------------------------------------

TfrmCBACompare::TfrmCBACompare(TCBAEnv AEnv, QWidget* AParent) : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmCBACompare"));
    ModuleName = base::kCBAModule.DataModuleName;
    // The list is requested as soon as the frame exists. OnCompareStr may be assigned afterwards,
    // since NotifyCompare looks at it only when it has something to report.
    RequestCompare();
}

void TfrmCBACompare::SetZelmCode(const std::string& AValue) {
    FThread.check();
    // An empty code stands for the default one. The comparison comes after this replacement, so
    // setting an empty code while the default is current does nothing.
    const std::string code = AValue.empty() ? std::string(kCBADefaultCode) : AValue;
    if (code == ZelmCode())
        return;
    TfrmB1BaseFrame::SetZelmCode(code);
    RequestCompare();
}

void TfrmCBACompare::RequestCompare() {
    FThread.check();
    // Once filled, the list serves every later code change without another request, and the
    // callback then runs before this method returns.
    if (!CompareList.empty()) {
        NotifyCompare();
        return;
    }
    base::TZrB1ThreadManager* manager = FEnv.Threads.Manager;
    // One request at a time is enough. A code set while it runs needs no request of its own,
    // because NotifyCompare reads the current code when the thread ends.
    if (!manager || manager->FindThread(base::cttData, this, this))
        return;
    auto thread = base::TZrB1BaseThread::CreateEx<base::TZrB1ModuleDataThread>(true, FEnv.Threads, base::kCBAModule);
    thread->SetMainFrame(this);
    thread->SetTarget(this);
    thread->SetCommand(base::TZrB1CommandText::Report("CBA.CBCodeAndStockACode").Text());
    // The handlers hold the frame through a QPointer, since it may be destroyed before the answer
    // comes. They are set before Start, so the thread cannot finish without them.
    thread->OnDecode = [frame = QPointer<TfrmCBACompare>(this)](const TStringList& AColumns,
                                                                screener::broker::TPelmoResponse& AResponse) {
        if (frame)
            frame->DecodeCompare(AColumns, AResponse);
    };
    // The report is made at the end of the thread rather than in the decoding, so an answer
    // without a usable report still reaches the callback, with an empty stock.
    thread->OnTerminate = [frame = QPointer<TfrmCBACompare>(this)](base::TZrB1BaseThread&) {
        if (frame)
            frame->NotifyCompare();
    };
    thread->Start();
}

void TfrmCBACompare::DecodeCompare(const std::vector<std::string>&, screener::broker::TPelmoResponse& AResponse) {
    // An answer without a report or with fewer than two columns leaves the list as it was. Column
    // 0 is read as the bond and column 1 as the stock.
    screener::broker::TPelmoReport* report = AResponse.Report.get();
    if (!report || report->Columns.size() < 2)
        return;
    ++FDecodes;
    CompareList.clear();
    const auto text = [&](int ACol, int ARow) {
        const screener::broker::TPelmoReportColumn& column = *report->Columns[std::size_t(ACol)];
        if (column.DataType == screener::broker::qdtString || column.DataType == screener::broker::qdtMemo)
            return report->GetValueAsString(ACol, ARow);
        // Columns of other types are rendered as ANSI text and converted from code page 936, so
        // that all list entries are UTF-8.
        return platform::text::cp936ToUtf8(screener::broker::ColumnValueToAnsiString(column, ARow));
    };
    // Caps what a list answer can grow to.
    const int rows = std::min(report->RecCount(), 100000);
    for (int r = 0; r < rows; ++r) {
        const std::string bond = text(0, r), stock = text(1, r);
        CompareList.push_back(bond + "=" + stock);
        LCBList.push_back(bond);
    }
}

std::string TfrmCBACompare::StockOf(const std::string& ABond) const {
    for (const std::string& line : CompareList) {
        const std::size_t eq = line.find('=');
        // The whole part before the first equals sign must match, not just a prefix: for the line
        // "AB1=X", asking for "AB1" gives "X" and asking for "AB" gives nothing. With duplicate
        // bonds the first line wins; an unknown bond gives an empty string.
        if (eq != std::string::npos && line.compare(0, eq, ABond) == 0)
            return line.substr(eq + 1);
    }
    return {};
}

void TfrmCBACompare::NotifyCompare() {
    if (OnCompareStr)
        OnCompareStr(ZelmCode(), StockOf(ZelmCode()));
}

// --- the diagram frames -----------------------------------------------------------------

TfrmCBADiagramBase::TfrmCBADiagramBase(TCBAEnv AEnv, QWidget* AParent) : TfrmCBAQueryFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmCBADiagramBase"));
    pgeDiagram = new QTabWidget(this);
    pgeDiagram->setObjectName(QStringLiteral("pgeDiagram"));
    pgeDiagram->setTabPosition(QTabWidget::South);
    auto* chartTab = new QWidget(pgeDiagram);
    chartTab->setObjectName(QStringLiteral("tsDiagramChart"));
    auto* chartLayout = new QVBoxLayout(chartTab);
    chartLayout->setContentsMargins(0, 0, 4, 4);
    ZMChart1 = new tzmchart::TZMChart(chartTab);
    ZMChart1->setObjectName(QStringLiteral("ZMChart1"));
    chartLayout->addWidget(ZMChart1);
    auto* dataTab = new QWidget(pgeDiagram);
    dataTab->setObjectName(QStringLiteral("tsDiagramData"));
    auto* dataLayout = new QVBoxLayout(dataTab);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    // The grid moves to the data tab.
    layout()->removeWidget(GridView());
    // The same view object is kept and only its parent changes, so the handlers wired by the base
    // constructor and all later queries go on working with it.
    GridView()->setParent(dataTab);
    dataLayout->addWidget(GridView());
    pgeDiagram->addTab(chartTab, QString::fromUtf8("图表"));
    pgeDiagram->addTab(dataTab, QString::fromUtf8("数据"));
    pgeDiagram->setCurrentIndex(0);
    layout()->addWidget(pgeDiagram);
    ZMChart1->BackColor = 0xFFFFFF;
    ZMChart1->Chart().ShowToolbar = false;
    ZMChart1->SetLegendVisible(false);
    ZMChart1->AxBottom().XLabelByOrder = true;
    ZMChart1->AxBottom().AutoLabel = true;
    ClearDiagram();
}

TfrmCBADiagramBase::~TfrmCBADiagramBase() = default;

void TfrmCBADiagramBase::QueryGrid(TZrB1GridView& AGrid, std::function<void()> AQueried) {
    TfrmCBAQueryFrame::QueryGrid(AGrid, std::move(AQueried));
    ClearDiagram();
}

void TfrmCBADiagramBase::QueryedEvent() {
    // The base call comes first, so OnQueryFinish handlers run before the chart is drawn and can
    // still affect what it shows.
    TfrmCBAQueryFrame::QueryedEvent();
    DrawDiagram();
}

void TfrmCBADiagramBase::DrawDiagram() {
    if (OnCustomDraw)
        OnCustomDraw(*this);
}

TfrmCBAScatterDiagram::TfrmCBAScatterDiagram(TCBAEnv AEnv, QWidget* AParent)
    : TfrmCBADiagramBase(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmCBAScatter"));
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    auto* bar = new QHBoxLayout(top);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(new QLabel(QString::fromUtf8("日期："), top));
    dtpSelected = new QDateEdit(top);
    dtpSelected->setObjectName(QStringLiteral("dtpSelected"));
    dtpSelected->setCalendarPopup(true);
    dtpSelected->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpSelected->setDate(CBAServerDate(Env()));
    // The date edit has no signals for gaining and losing focus, so eventFilter watches for those
    // events.
    dtpSelected->installEventFilter(this);
    bar->addWidget(dtpSelected);
    RzBitBtn1 = new QPushButton(QString::fromUtf8("提取数据"), top);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    bar->addWidget(RzBitBtn1);
    bar->addStretch();
    // The cast holds because the TfrmCBAQueryFrame constructor installs a QVBoxLayout. Index 0
    // puts the bar above the tabs.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, top);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { actQueryGridExecute(); }); });
    ZMChart1->SetTitle("可转债债性股性分析");
    ZMChart1->SetTitleAlign(tzmchart::TAlignZM::alCenter);
    ZMChart1->Chart().UseTemplate = false;
    TZrB1Grid& grid = Grid();
    // The date is read when the command is built, so each query, timed or by the button, asks for
    // the day shown at that moment.
    grid.OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        base::TZrB1CommandText t{std::string()};
        t.AddNumber("date", static_cast<long long>(CBAYmd(dtpSelected->date())));
        ACommand += t.Text();
    };
    // Puts the date of the first shown row back into the date edit, so that it shows the day the
    // data belongs to, which may differ from the day asked for.
    grid.OnDecode = [this](TZrB1Grid& AGrid) {
        const TZrF9DataGridColumn* column = AGrid.GetColumn("date");
        TZrF9DataGridNode* first = FirstShownRow(AGrid);
        if (!column || !first)
            return;
        const double day = AGrid.GetCellAsFloat(column, first);
        // The cell holds days counted from 1899-12-30, with any fraction cut off: 45000.75 becomes
        // 45000, which is 2023-03-15. The upper bound admits 2958465, which is 9999-12-31, and a
        // NaN fails both comparisons.
        if (day > 0 && day < 2958466) {
            // Blocks dateChanged while the date is set from the data, so that no listener takes it
            // for the user's choice.
            const QSignalBlocker quiet(dtpSelected);
            dtpSelected->setDate(QDate(1899, 12, 30).addDays(static_cast<qint64>(day)));
        }
    };
}

void TfrmCBAScatterDiagram::actQueryGridExecute() {
    QueryGrid(*GridView(), [this] { QueryedEvent(); });
}

void TfrmCBAScatterDiagram::QueryGrid(TZrB1GridView& AGrid, std::function<void()> AQueried) {
    TfrmCBADiagramBase::QueryGrid(AGrid, std::move(AQueried));
    RzBitBtn1->setEnabled(false);
}

void TfrmCBAScatterDiagram::QueryedEvent() {
    TfrmCBADiagramBase::QueryedEvent();
    // Lifts the disabling done in QueryGrid, after the base call has finished drawing.
    RzBitBtn1->setEnabled(true);
}

void TfrmCBAScatterDiagram::SetOnEditEnter(TNotify AValue) { TfrmCBADiagramBase::SetOnEditEnter(std::move(AValue)); }

void TfrmCBAScatterDiagram::SetOnEditExit(TNotify AValue) { TfrmCBADiagramBase::SetOnEditExit(std::move(AValue)); }

bool TfrmCBAScatterDiagram::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == dtpSelected) {
        if (AEvent->type() == QEvent::FocusIn && OnEditEnter)
            core::Guarded(this, [this] { OnEditEnter(*this); });
        else if (AEvent->type() == QEvent::FocusOut && OnEditExit)
            core::Guarded(this, [this] { OnEditExit(*this); });
    }
    // The focus events are observed, not consumed; the date edit still has to handle them itself.
    return TfrmCBADiagramBase::eventFilter(AWatched, AEvent);
}

void TfrmCBAScatterDiagram::DrawDiagram() {
    TfrmCBADiagramBase::DrawDiagram();
    using tzmchart::TAxisPosition;
    using tzmchart::TImgPosition;
    using tzmchart::TSeriesStyle;
    tzmchart::TZMChart& chart = *ZMChart1;
    // Each drawing starts from an empty chart, so repeated refreshes do not pile up points. Series
    // added by an OnCustomDraw handler in the base call above are removed here too.
    chart.DeleteAllSeries();
    const gfx::Color red = gfx::rgb(192, 80, 77);
    chart.AddSeries("曲线", TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssDisPoint, red, red, false);
    // The base constructor turned this on. Here the horizontal position is the row's CR value, not
    // its place in the grid.
    chart.AxBottom().XLabelByOrder = false;
    chart.Chart().UseTemplate = false;
    chart.AxBottom().Title = "转股溢价率(%)";
    chart.AllAx().SetAxisUnitString("纯债溢价率(%),,,,,");
    // The series added above is the only one after the deletion, so it is the front one, and index
    // 0 below refers to it as well.
    tzmchart::TZrSeries& series = *chart.AllSe().Series.front();
    series.Text = "转债散点图";
    series.MarkVisible = true;
    series.MarkColor = 0xFFFFFF;
    series.MarkBorderColor = 0xFFFFFF;
    series.MarkArrowColor = 0x000000;
    series.PointStyle = 10;
    series.LineColor = red;
    chart.AllSe().SetPointStyleBMP(0, tzmchart::PointSymbols());
    TZrB1Grid& grid = Grid();
    const TZrF9DataGridColumn* cr = grid.GetColumn("CR");
    const TZrF9DataGridColumn* br = grid.GetColumn("BR");
    const TZrF9DataGridColumn* name = grid.GetColumn("name");
    // If a column is missing, the loop is skipped and the chart is still drawn, with its title and
    // axes but no points.
    if (cr && br && name)
        for (int i = 0; i < grid.Nodes().Count(); ++i) {
            const TZrF9DataGridNode* node = grid.Nodes().GetNode(i);
            // An empty cell reads as 0.
            const auto value = [&](const TZrF9DataGridColumn* AColumn) {
                const double v = grid.GetCellAsFloat(AColumn, node);
                // A null or non-finite value becomes 0 rather than dropping the row: CR 12.5 with
                // an empty BR is plotted at (12.5, 0) under the bond's name.
                return std::isfinite(v) && !screener::broker::IsNullDouble(v) ? v : 0.0;
            };
            chart.AddSeriesData("曲线", value(cr), value(br), grid.GetCellDisplayStr(name, node), false);
        }
    // Holds back repainting while the chart is drawn; turning updates on again schedules one
    // repaint.
    setUpdatesEnabled(false);
    chart.Draw();
    setUpdatesEnabled(true);
}

}  // namespace bond::analytics::ui
