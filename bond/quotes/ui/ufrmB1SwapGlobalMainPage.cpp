/*
 * Each tab frame pairs two grids with tick-list filters and sends their queries through QuerySide,
 * once a grid's configuration has loaded and again on a later refresh or change. For the current
 * tabs the answer goes to DataIn, which rebuilds the lists and hides rows; on the quotes tab,
 * left-side data or filter changes then redraw the chart. For the history tabs OnModifyCommand
 * appends the ticks and dates to the command, and a separate hidden grid fills the lists. The main
 * frame starts only the shown tab's timer; the page stops the timers on leaving and resumes
 * through pgeMainChange on entering.
 */
#include "bond/quotes/ui/ufrmB1SwapGlobalMainPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/base/uZrB1CommandText.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/quotes/uZrBQModules.h"
#include "bond/quotes/ui/uZrBQControls.h"
#include "bond/quotes/ui/ufrmBQGlobalBasePage.h"
#include "core/format/ZrFormat.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/zmcombo/uZrZMComboBox.h"

namespace bond::quotes::ui {

namespace {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;

// The grids' configurations by tab and side.
constexpr std::array<std::array<const char*, 2>, 4> kConfigs = {{{"SwapFix2FLDataGrid", "SwapFL2FLDataGrid"},
                                                                 {"SwapRTPriceFix", "SwapRTPriceFloat"},
                                                                 {"SwapHisPriceFix", "SwapHisPriceFloat"},
                                                                 {"SwapHisQuoteFix", "SwapHisQuoteFloat"}}};
// In the order of TfrmSwapFrame::TKind, as are the rows of kConfigs and the sheet names:
// pgeMainChange casts the tab index straight to a kind, so a reordering must be made in all of
// them.
constexpr std::array<const char*, 4> kTabs = {"利率互换报价", "实时行情", "历史报价", "历史行情"};

// Decides where filtering happens: false hides rows in the grid already loaded, true sends the
// ticks with a new query. It also decides between a refresh timer and date pickers.
bool IsHistory(TfrmSwapFrame::TKind AKind) {
    return AKind == TfrmSwapFrame::HisQuotePrice || AKind == TfrmSwapFrame::HisQuotes;
}

}  // namespace

// --- the scatter ----------------------------------------------------------------------------

struct TfrmSwapDiagram::TPointObject : tzmchart::TChartObject {
    // Carries a whole point through the chart, which takes only a TChartObject pointer per data
    // item, so that the hint callback can recover the party, term and rate behind the coordinates.
    explicit TPointObject(TSwapPoint APoint) : Point(std::move(APoint)) {}
    TSwapPoint Point;
};

TfrmSwapDiagram::TfrmSwapDiagram(QWidget* AParent) : QWidget(AParent) {
    setObjectName(QStringLiteral("frmSwapDiagram"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FChart = new tzmchart::TZMChart(this);
    FChart->setObjectName(QStringLiteral("Chart"));
    layout->addWidget(FChart);
    FChart->BackColor = 0xFFFFFF;
    FChart->Chart().ShowToolbar = false;
    FChart->AllSe().LegendPosition = tzmchart::TlegendPosition::lpBottom;
    FChart->SetLegendVisible(true);
    FChart->AllSe().ShowGrid = true;
    // The parties' own colours, not the template's; x labels as a smoothed
    // line's (terms in years).
    FChart->Chart().UseTemplate = false;
    FChart->AllSe().HasSpLine = true;
    FChart->AxBottom().XLabelByOrder = false;
    FChart->AxBottom().AutoLabel = true;
    FChart->AxBottom().DateUnit = tzmchart::TDateUnit::duYear;
    // AObject is the pointer DrawScatter gave with the data item. The cast gives null for an item
    // that has none or another type, and then no hint is shown.
    FChart->OnPtInSeriesHint = [this](const std::string&, double, double, const std::string&, int AX, int AY,
                                      tzmchart::TChartObject* AObject) {
        if (auto* point = dynamic_cast<TPointObject*>(AObject))
            FChart->ShowHint(SwapPointHint(point->Point), AX, AY);
    };
}

// Left to QWidget, the child chart would be deleted only after this class's members, FObjects
// included. Deleting it here also takes it off the parent's child list, so it is not deleted
// twice.
TfrmSwapDiagram::~TfrmSwapDiagram() {
    // The chart's points point at the objects: the chart goes first.
    delete FChart;
}

// Works in two stages: SwapScatter reads the grid first, and the old chart is dropped only when
// that gives a result. An empty result still clears the chart; only nullopt keeps it.
void TfrmSwapDiagram::DrawScatter(TZrB1Grid& AGrid, const std::string& AIRKind, TSwapScatterType AType) {
    std::optional<std::vector<TSwapParty>> parties = SwapScatter(AGrid, AIRKind, AType);
    if (!parties)
        return;
    // The series go before FObjects is cleared, because their data items hold raw pointers into
    // it.
    FChart->DeleteAllSeries();
    FObjects.clear();
    FParties = std::move(*parties);
    using tzmchart::TAxisPosition;
    using tzmchart::TImgPosition;
    using tzmchart::TSeriesStyle;
    for (const TSwapParty& party : FParties) {
        const gfx::Color color = SwapPartyColor(party.Slot);
        // One series per party and side, named by party and suffix, such as "XBid" and "XAsk" for
        // a party "X". An empty list adds no series, so the lookup of the last series below is
        // reached only after an add.
        const auto points = [&](const std::vector<TSwapPoint>& APoints, const char* ASuffix, int AStyle) {
            if (APoints.empty())
                return;
            const std::string name = party.Name + ASuffix;
            FChart->AddSeries(name, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssDisPoint, color, color,
                              false);
            // The series just added is taken as the last one, here by reference and below by the
            // index Count() - 1. Both must follow AddSeries directly, before another series is
            // added.
            tzmchart::TZrSeries& series = *FChart->AllSe().Series.back();
            series.PointStyle = AStyle;
            FChart->AllSe().SetPointStyleBMP(FChart->AllSe().Count() - 1, tzmchart::PointSymbols());
            series.PointRadio = 4;
            // The point series stay out of the legend; the line series added under the party's
            // bare name stands for both, so a party has one entry and not up to three.
            series.ShowLegend = false;
            for (const TSwapPoint& p : APoints) {
                const std::string label = core::format::FormatFixed(p.X, 2);
                // The vector owns the objects through unique_ptr, so when it grows the pointers
                // move but the objects keep their addresses, and those already given to the chart
                // stay valid.
                FObjects.push_back(std::make_unique<TPointObject>(p));
                FChart->AddSeriesDataObject(name, p.X, p.Y, label, false, FObjects.back().get());
            }
        };
        // The points first: the chart writes a scatter's x labels in the
        // style of its first series.
        points(party.Bids, "Bid", 4);
        points(party.Asks, "Ask", 1);
        // Gets no data: it exists for the legend entry in the party's colour. It is added even
        // when both point lists are empty, so unticking bids and asks leaves the party names in
        // the legend.
        FChart->AddSeries(party.Name, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssLine, color, color,
                          false);
    }
    // Holds back painting while the chart is redrawn; turning updates on again schedules one
    // repaint of the widget.
    setUpdatesEnabled(false);
    FChart->Draw();
    setUpdatesEnabled(true);
}

// --- a tab ------------------------------------------------------------------------------

TfrmSwapFrame::TfrmSwapFrame(TKind AKind, TBQFormEnv AEnv, QWidget* AParent)
    : TfrmB1BaseFrame(AParent), FKind(AKind), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmSwapFrame"));
    ModuleName = kSwapModule.DataModuleName;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // One menu for both grids: it exports the grid it was opened on.
    pmGrid = new base::ui::TZrB1GridMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    QAction* mniExportExcel = pmGrid->addAction(QString::fromUtf8("导出Execl"));
    mniExportExcel->setObjectName(QStringLiteral("mniExportExcel"));
    connect(mniExportExcel, &QAction::triggered, this, [this] {
        core::Guarded(this, [this] {
            if (TZrB1GridView* grid = pmGrid->PopupGrid())
                base::ui::ExportB1GridToExcel(&grid->b1Grid(), this);
        });
    });
    auto* outer = new QSplitter(Qt::Vertical, this);
    layout->addWidget(outer);
    auto* halves = new QSplitter(Qt::Horizontal, outer);
    outer->addWidget(halves);
    // The two quote tabs get a quoting-party filter in front of the others, which moves the term
    // and rate filters one place on. HistoryParams counts on this order of the AddFilter calls, so
    // a filter added or moved here must be matched there.
    const bool quotes = AKind == IRSQuote || AKind == HisQuotePrice;
    for (int side = 0; side < 2; ++side) {
        auto* half = new QWidget(halves);
        half->setObjectName(QString::fromUtf8(side ? "pnlRight" : "pnlLeft"));
        auto* column = new QVBoxLayout(half);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new QLabel(QString::fromUtf8(side ? " 浮动－浮动 " : " 固定－浮动 "), half));
        auto* bar = new QWidget(half);
        (new QHBoxLayout(bar))->setContentsMargins(2, 0, 2, 0);
        column->addWidget(bar);
        if (side == 0) {
            if (quotes)
                AddFilter(0, bar, "报 价 方:", "cbbBidPart", AKind == IRSQuote ? "bidPart" : "fixQuoteBidPart");
            // On the current tabs the column belongs to the side's own grid, whose rows it hides.
            // On the history tabs it belongs to the hidden grid FCbbGrid, and FillHistoryCombos
            // reads the choices from it.
            AddFilter(0, bar, "期限:", "cbbYearTerm",
                      IsHistory(AKind) ? (quotes ? "fixQuoteTerm" : "fixMarketTerm") : "term");
            AddFilter(0, bar, "参考利率:", "cbbIRKind",
                      IsHistory(AKind) ? (quotes ? "fixQuoteRate" : "fiaMarketRate") : "referenceRate");
        } else {
            if (quotes)
                AddFilter(1, bar, "报价方:", "cbbBid", AKind == IRSQuote ? "bidPart" : "floatQuoteBidPart");
            AddFilter(1, bar, "期限:", "cbbYear",
                      IsHistory(AKind) ? (quotes ? "floatQuoteTerm" : "floatMarketTerm") : "term");
            AddFilter(1, bar, "参考利率1:", "cbbIntr1",
                      IsHistory(AKind) ? (quotes ? "floatQuoteRate1" : "floatMarketRate1") : "referenceRate1");
            AddFilter(1, bar, "参考利率2:", "cbbIR2",
                      IsHistory(AKind) ? (quotes ? "floatQuoteRate2" : "floatMarketRate2") : "referenceRate2");
        }
        if (IsHistory(AKind)) {
            bar->layout()->addWidget(new QLabel(QString::fromUtf8("起始日期:"), bar));
            dtpBegin[std::size_t(side)] = NewBQDatePicker(bar, side ? "dtpFBeginDate" : "dtpBeginDate");
            // The start and end dates are set before dateChanged is connected below, so building
            // the tab sends no query. Later a change of either date queries its own side only.
            dtpBegin[std::size_t(side)]->setDate(BQServerDate(FEnv, 7));
            bar->layout()->addWidget(dtpBegin[std::size_t(side)]);
            bar->layout()->addWidget(new QLabel(QString::fromUtf8("截止日期:"), bar));
            dtpEnd[std::size_t(side)] = NewBQDatePicker(bar, side ? "dtpFEndDate" : "dtpEndDate");
            dtpEnd[std::size_t(side)]->setDate(BQServerDate(FEnv, 0));
            bar->layout()->addWidget(dtpEnd[std::size_t(side)]);
            for (QDateEdit* d : {dtpBegin[std::size_t(side)], dtpEnd[std::size_t(side)]}) {
                d->installEventFilter(this);
                connect(d, &QDateEdit::dateChanged, this,
                        [this, side] { core::Guarded(this, [&] { QuerySide(side); }); });
            }
        }
        static_cast<QHBoxLayout*>(bar->layout())->addStretch();
        auto* view = new TZrB1GridView(half);
        view->setObjectName(QString::fromUtf8(side ? "FFLGrid" : "FFixGrid"));
        column->addWidget(view, 1);
        TZrB1Grid& grid = view->b1Grid();
        grid.ConfigName = kConfigs[std::size_t(AKind)][std::size_t(side)];
        view->SetPopupMenu(pmGrid);
        // The parameters are read when a command is made, not when the tab is built, so each query
        // carries the ticks and dates of that moment. The current tabs send no filters, as they
        // hide rows themselves.
        if (IsHistory(AKind))
            grid.OnModifyCommand = [this, side](TZrB1Grid&, std::string& ACommand) { ACommand += HistoryParams(side); };
        FGrids[std::size_t(side)] = view;
        halves->addWidget(half);
    }
    // The other kinds leave Diagram, the rate box and the check boxes null; RefreshChartRates and
    // DrawIRSChart return early on that.
    if (AKind == IRSQuote) {
        auto* bottom = new QWidget(outer);
        bottom->setObjectName(QStringLiteral("pnlBottom"));
        auto* column = new QVBoxLayout(bottom);
        column->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QWidget(bottom);
        auto* tools = new QHBoxLayout(bar);
        tools->setContentsMargins(2, 0, 2, 0);
        tools->addWidget(new QLabel(QString::fromUtf8("参考利率:"), bar));
        cbbIRKindChart = new QComboBox(bar);
        cbbIRKindChart->setObjectName(QStringLiteral("cbbIRKindChart"));
        cbbIRKindChart->setMinimumWidth(120);
        tools->addWidget(cbbIRKindChart);
        chkBid = new QCheckBox(QString::fromUtf8("●"), bar);
        chkAsk = new QCheckBox(QString::fromUtf8("▲"), bar);
        // Ticked before toggled is connected further down, so no drawing starts while the frame is
        // still being built.
        chkBid->setChecked(true);
        chkAsk->setChecked(true);
        tools->addWidget(chkBid);
        tools->addWidget(chkAsk);
        tools->addStretch();
        column->addWidget(bar);
        Diagram = new TfrmSwapDiagram(bottom);
        column->addWidget(Diagram, 1);
        outer->addWidget(bottom);
        // The grids above, the chart below, half and half.
        outer->setSizes({1000, 1000});
        for (QCheckBox* box : {chkBid, chkAsk})
            connect(box, &QCheckBox::toggled, this, [this] { core::Guarded(this, [this] { DrawIRSChart(); }); });
        connect(cbbIRKindChart, &QComboBox::currentIndexChanged, this,
                [this] { core::Guarded(this, [this] { DrawIRSChart(); }); });
    }
    // The timer is left null for the histories, which SetTimerState takes as nothing to do. The
    // main frame starts it when the tab is shown.
    if (!IsHistory(AKind)) {
        Timer = new QTimer(this);
        Timer->setObjectName(QString::fromUtf8(AKind == IRSQuote ? "tmrIRSQuote" : "tmrRTPrice"));
        SetBQTimerMs(*Timer, FEnv.SwapRefreshMs, false);
        connect(Timer, &QTimer::timeout, this, [this] { core::Guarded(this, [this] { TimerTick(); }); });
    }
    // Comes after the filters, pickers and chart are made, because the first query runs from this
    // callback and its command or its answer uses them.
    for (int side = 0; side < 2; ++side)
        LoadB1GridConfig(FEnv.Threads, kSwapModule, *FGrids[std::size_t(side)], [this, side] { QuerySide(side); });
    if (IsHistory(AKind)) {
        // This grid is never shown: it only holds the rows from which the lists of both sides are
        // filled. It is queried only when its configuration names a report; otherwise the lists
        // keep their first two items.
        auto* hidden = new QWidget(this);
        hidden->setObjectName(QStringLiteral("pnlCbb"));
        (new QVBoxLayout(hidden))->setContentsMargins(0, 0, 0, 0);
        hidden->setVisible(false);
        FCbbGrid = new TZrB1GridView(hidden);
        hidden->layout()->addWidget(FCbbGrid);
        FCbbGrid->b1Grid().ConfigName = "SwapHisCbb";
        LoadB1GridConfig(FEnv.Threads, kSwapModule, *FCbbGrid, [this] {
            if (!FCbbGrid->b1Grid().ReportName.empty())
                QueryB1Grid(FEnv.Threads, kSwapModule, *FCbbGrid, [this] { FillHistoryCombos(); });
        });
    }
}

// The list starts with "全部" ticked, as index "0", matching AllOff = false. The returned reference
// holds only until the next filter is added to the same side, as the vector may then move its
// items.
TSwapFilter& TfrmSwapFrame::AddFilter(int ASide, QWidget* ABar, const char* ALabel, const char* AName,
                                      std::string AColumn) {
    ABar->layout()->addWidget(new QLabel(QString::fromUtf8(ALabel), ABar));
    auto* box = new zmcombo::TZMComboBox(ABar);
    box->setObjectName(QString::fromUtf8(AName));
    box->setMinimumWidth(110);
    box->SetItems({kSwapAll, IsHistory(FKind) ? "正在更新.." : kSwapUpdating});
    box->SetChkList("0");
    box->SetText(kSwapAll);
    ABar->layout()->addWidget(box);
    std::vector<TSwapFilter>& filters = FFilters[std::size_t(ASide)];
    filters.push_back({box, std::move(AColumn), false});
    // The handler keeps the position and not a reference: later calls for this side may reallocate
    // the vector, and a captured reference would then dangle.
    const std::size_t at = filters.size() - 1;
    box->OnChange = [this, ASide, at] {
        core::Guarded(this, [&] { FilterChanged(ASide, FFilters[std::size_t(ASide)][at]); });
    };
    return filters.back();
}

// Outside trading hours the timer keeps running and its ticks do nothing, so refreshing resumes by
// itself at the first tick inside them.
void TfrmSwapFrame::TimerTick() {
    if (!base::IsBondTradingHours(FEnv.Now()))
        return;
    QuerySide(0);
    QuerySide(1);
}

// Starting does not query at once: the first refresh comes one full interval later, and starting a
// timer that already runs begins its interval anew.
void TfrmSwapFrame::SetTimerState(bool AEnabled) {
    if (!Timer)
        return;
    if (AEnabled)
        Timer->start();
    else
        Timer->stop();
}

// A grid without a report name is skipped, so timer ticks and date or filter changes have no
// effect on it. A history query passes an empty callback, since its rows need no hiding and its
// lists do not come from them.
void TfrmSwapFrame::QuerySide(int ASide) {
    FFrameThread.check();
    TZrB1GridView* view = FGrids[std::size_t(ASide)];
    if (view->b1Grid().ReportName.empty())
        return;
    QueryB1Grid(
        FEnv.Threads, kSwapModule, *view,
        IsHistory(FKind) ? std::function<void()>{} : [this, ASide] { DataIn(ASide); });
}

void TfrmSwapFrame::DataIn(int ASide) {
    TZrB1GridView* view = FGrids[std::size_t(ASide)];
    TZrB1Grid& grid = view->b1Grid();
    // Before the filters hide rows of the new data, so ticks that match nothing do not cost the
    // caption its date.
    SwapCaptionFromFirstDate(grid);
    grid.LockUpdate();
    // Ticks are carried over by text, as positions shift with the data. With "1Y" ticked and new
    // terms 1M and 1Y, the list is "全部", "1M", "1Y" and Ticked is "2", so AllOff becomes true; if
    // 1Y is gone, Ticked is "0" and AllOff false. A filter whose column the grid lacks keeps its
    // list and ticks.
    for (TSwapFilter& f : FFilters[std::size_t(ASide)])
        if (const std::optional<TSwapList> list = RebuildSwapList(grid, f.Column, f.Box->SelectedItems())) {
            f.Box->SetItems(list->Items);
            f.Box->SetChkList(list->Ticked);
            f.AllOff = list->Ticked != "0";
            ShowTicks(f);
        }
    grid.UnlockUpdate();
    view->refresh();
    // The chart reads the left grid's shown rows, so it follows once every filter of that side has
    // been applied.
    if (FKind == IRSQuote && ASide == 0)
        RefreshChartRates();
}

// Two ticks show as "1M,1Y"; no tick shows as "全部". Called after each SetChkList that may change
// the ticks to something other than "全部".
void TfrmSwapFrame::ShowTicks(TSwapFilter& AFilter) {
    std::string text;
    for (const std::string& t : AFilter.Box->SelectedItems())
        text += (text.empty() ? "" : ",") + t;
    AFilter.Box->SetText(text.empty() ? kSwapAll : text);
}

// The previous AllOff tells which item is the new one. With indexes 0 and 2 ticked, AllOff false
// means item 2 was just added and gives "2"; AllOff true means "全部" was just added and gives "0".
// The new state must be stored each time, or the next change is read the wrong way round.
void TfrmSwapFrame::FilterChanged(int ASide, TSwapFilter& AFilter) {
    const TSwapTicks ticks =
        NormalizeSwapTicks(AFilter.Box->SelectedItemsIndex(), AFilter.Box->SelectedItems(), AFilter.AllOff);
    AFilter.Box->SetChkList(ticks.Indexes);
    AFilter.AllOff = ticks.AllOff;
    ShowTicks(AFilter);
    // The corrected ticks are already in the list here, which matters because HistoryParams reads
    // them from it while the command is made.
    if (IsHistory(FKind)) {
        QuerySide(ASide);
        return;
    }
    TZrB1GridView* view = FGrids[std::size_t(ASide)];
    TZrB1Grid& grid = view->b1Grid();
    grid.LockUpdate();
    // The filters only hide rows, so all are shown first; otherwise a row hidden by an earlier
    // tick could not come back. Each filter then hides more, and a row stays only if it passes all
    // of them.
    ShowAllSwapRows(grid);
    for (const TSwapFilter& f : FFilters[std::size_t(ASide)])
        FilterSwapByColumn(grid, f.Column, f.Box->SelectedItems());
    grid.UnlockUpdate();
    view->refresh();
    if (FKind == IRSQuote && ASide == 0)
        RefreshChartRates();
}

// Keeps the chosen rate when the shown rows still have it. With rates A and B and B chosen, index
// 1 is set again; without B the first rate is taken, and with no rates the index is -1 and the
// chart is drawn for an empty name.
void TfrmSwapFrame::RefreshChartRates() {
    if (!cbbIRKindChart)
        return;
    const std::vector<std::string> rates = SwapReferenceRates(FGrids[0]->b1Grid());
    const QString remembered = cbbIRKindChart->currentText();
    {
        // Clearing, filling and selecting would each be able to fire currentIndexChanged and draw
        // a half-filled state. With the signals blocked, the single call after this block draws
        // once, even when the selection ends up the same.
        const QSignalBlocker quiet(cbbIRKindChart);
        cbbIRKindChart->clear();
        for (const std::string& r : rates)
            cbbIRKindChart->addItem(QString::fromStdString(r));
        const int at = cbbIRKindChart->findText(remembered);
        cbbIRKindChart->setCurrentIndex(at >= 0 ? at : (rates.empty() ? -1 : 0));
    }
    DrawIRSChart();
}

void TfrmSwapFrame::DrawIRSChart() {
    if (!Diagram)
        return;
    const bool bid = chkBid->isChecked(), ask = chkAsk->isChecked();
    // With neither box ticked the scatter is still drawn, with None, so that the points of the
    // last drawing go away.
    const TSwapScatterType type = bid && ask ? TSwapScatterType::All
                                  : bid      ? TSwapScatterType::Bid
                                  : ask      ? TSwapScatterType::Ask
                                             : TSwapScatterType::None;
    Diagram->DrawScatter(FGrids[0]->b1Grid(), cbbIRKindChart->currentText().toStdString(), type);
}

// Each filter takes the non-empty cells of its column in row order, without sorting or removing
// repeats; columns of different length may leave blanks, which are skipped. A column the grid
// lacks leaves "全部" alone in the list.
void TfrmSwapFrame::FillHistoryCombos() {
    TZrB1Grid& grid = FCbbGrid->b1Grid();
    for (auto& side : FFilters)
        for (TSwapFilter& f : side) {
            std::vector<std::string> items = {kSwapAll};
            if (const TZrF9DataGridColumn* column = grid.GetColumn(f.Column))
                for (int i = 0; i < grid.Nodes().Count(); ++i) {
                    const std::string text = grid.GetCellDisplayStr(column, grid.Nodes().GetNode(i));
                    if (!text.empty())
                        items.push_back(text);
                }
            f.Box->SetItems(items);
            // The earlier indexes belonged to the replaced list, so the tick goes back to "全部",
            // and AllOff must follow it for the next FilterChanged.
            f.Box->SetChkList("0");
            f.AllOff = false;
        }
}

// Builds the part of a history command that follows the configured text. Filters are found by
// position, not by name, and a position beyond the side's filters gives an empty value.
std::string TfrmSwapFrame::HistoryParams(int ASide) const {
    const auto list = [&](std::size_t AIndex) {
        const std::vector<TSwapFilter>& filters = FFilters[std::size_t(ASide)];
        return AIndex < filters.size() ? SwapListText(filters[AIndex].Box->SelectedItems()) : std::string();
    };
    // Through the command builder, which refuses a value that would add,
    // split or end a part (the list items are held to safe ones already).
    base::TZrB1CommandText text("");
    const auto add = [&](const char* AKey, std::size_t AIndex) { text.Add(AKey, list(AIndex)); };
    // Steps through the filters in the order they were added. On the right side of HisQuotePrice
    // that is bidPart 0, term 1, referenceRate1 2 and referenceRate2 3; on HisQuotes there is no
    // bidPart, so term is 0 and the rates are 1 and 2.
    std::size_t next = 0;
    if (FKind == HisQuotePrice)
        add("bidPart", next++);
    add("term", next++);
    if (ASide == 0) {
        add("referenceRate", next++);
    } else {
        add("referenceRate1", next++);
        add("referenceRate2", next++);
    }
    text.Add("beginDate", BQYmdOf(dtpBegin[std::size_t(ASide)]));
    text.Add("endDate", BQYmdOf(dtpEnd[std::size_t(ASide)]));
    return text.Text();
}

// --- the main frame ------------------------------------------------------------------------

TfrmB1SwapMainFrame::TfrmB1SwapMainFrame(TBQFormEnv AEnv, QWidget* AParent)
    : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmB1SwapMainFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pgeMain = new QTabWidget(this);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    layout->addWidget(pgeMain);
    const char* sheets[] = {"tsIRSQuote", "tsRealTimeQuotes", "tsHisQuotePrice", "tsHisQuotes"};
    for (int i = 0; i < 4; ++i)
        NewBQTab(pgeMain, sheets[i], kTabs[std::size_t(i)]);
    // Connected after the tabs are added, as adding the first one already changes the current
    // index. No frame is therefore made here; the page calls pgeMainChange itself once its edit
    // handlers are set.
    connect(pgeMain, &QTabWidget::currentChanged, this, [this] { core::Guarded(this, [this] { pgeMainChange(); }); });
}

// Null both for an index out of range and for a tab not yet visited, so callers must check the
// result.
TfrmSwapFrame* TfrmB1SwapMainFrame::GetModule(int ATab) const {
    return ATab >= 0 && ATab < 4 ? FModules[std::size_t(ATab)] : nullptr;
}

// Reaches every frame made so far, shown or not. True would also start hidden tabs, which is why
// pgeMainChange uses it only to stop and then starts the one frame directly.
void TfrmB1SwapMainFrame::SetTimerState(bool AEnable) {
    for (TfrmSwapFrame* frame : FModules)
        if (frame)
            frame->SetTimerState(AEnable);
}

// Can be called again for the same tab: the frame is kept and only its timer restarts. PageEnter
// relies on that.
void TfrmB1SwapMainFrame::pgeMainChange() {
    SetTimerState(false);
    const int tab = pgeMain->currentIndex();
    if (tab < 0 || tab >= 4)
        return;
    if (!FModules[std::size_t(tab)]) {
        QWidget* sheet = pgeMain->widget(tab);
        // The sheet is the parent and owns the frame; FModules only refers to it. A failure in the
        // constructor leaves the entry null, so the next visit tries again.
        auto* frame = new TfrmSwapFrame(static_cast<TfrmSwapFrame::TKind>(tab), FEnv, sheet);
        // Frames made after the handlers were set take them over here; those that already exist
        // get changes from SetOnEditEnter and SetOnEditExit.
        frame->SetOnEditEnter(OnEditEnter);
        frame->SetOnEditExit(OnEditExit);
        sheet->layout()->addWidget(frame);
        FModules[std::size_t(tab)] = frame;
    }
    FModules[std::size_t(tab)]->SetTimerState(true);
}

// Stores the handler in the base for frames still to be made, then hands it to the existing ones.
// Both steps are needed, because tabs are made at different times.
void TfrmB1SwapMainFrame::SetOnEditEnter(TNotify AValue) {
    TfrmB1BaseFrame::SetOnEditEnter(AValue);
    for (TfrmSwapFrame* frame : FModules)
        if (frame)
            frame->SetOnEditEnter(AValue);
}

void TfrmB1SwapMainFrame::SetOnEditExit(TNotify AValue) {
    TfrmB1BaseFrame::SetOnEditExit(AValue);
    for (TfrmSwapFrame* frame : FModules)
        if (frame)
            frame->SetOnEditExit(AValue);
}

// --- the page -------------------------------------------------------------------------------

TfrmB1SwapGlobalMainPage::TfrmB1SwapGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv)
    : TfrmB1GlobalBasePage(AParent),
      FToolItems(BQToolItems(BQMoneyMarketToolButtons.data(), BQMoneyMarketToolButtons.size())) {
    setObjectName(QStringLiteral("frmB1SwapGlobalMainPage"));
    // Reads AEnv.Context before AEnv is moved into the main frame below; after the move it must
    // not be used.
    setWindowTitle(QString::fromStdString(base::GetLangText(AEnv.Context, "利率互换报价", "Interest Rate Swap Quote")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FMainFrame = new TfrmB1SwapMainFrame(std::move(AEnv), this);
    layout->addWidget(FMainFrame);
    // Smart input is off while an edit of a tab has the entry and on again when it leaves. Set
    // before the first frame is made, so that the frame gets both handlers as it is created.
    FMainFrame->SetOnEditEnter([this](base::ui::TfrmB1BaseFrame&) { DisableSmartInput(); });
    FMainFrame->SetOnEditExit([this](base::ui::TfrmB1BaseFrame&) { EnableSmartInput(); });
    // Makes the first tab's frame, which starts loading its grids, and starts its timer.
    FMainFrame->pgeMainChange();
}

// The pointer leads into FToolItems, so it is good only while the page lives and the vector is not
// changed.
PMbToolItem TfrmB1SwapGlobalMainPage::GetToolButton(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetToolButtonCount())
        return nullptr;
    return &FToolItems[std::size_t(AIndex)];
}

// Restarts the shown tab's timer that PageLeave stopped; its rows and ticks are still there, as
// the frame is kept.
void TfrmB1SwapGlobalMainPage::PageEnter() {
    TfrmB1GlobalBasePage::PageEnter();
    FMainFrame->pgeMainChange();
    SetToolButtonDownIndex(3);
}

// Stops the timers of all tabs, so a page out of view sends no refresh queries.
void TfrmB1SwapGlobalMainPage::PageLeave() {
    TfrmB1GlobalBasePage::PageLeave();
    FMainFrame->SetTimerState(false);
}

}  // namespace bond::quotes::ui
