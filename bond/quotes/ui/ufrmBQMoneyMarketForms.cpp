/*
 * Builds and drives the money market's today and history forms. In the today form a new row in the
 * top grid clears the lower grids and asks for the row's code on the lower tab in front; choosing
 * another lower tab asks for that one, and the timer repeats the top query. The history form asks
 * only through its fetch button, with the dates and list entry then chosen. The constructors make
 * the bare widgets and AfterConstruction the grids, so nothing may query or set up a grid before
 * it has run.
 */
#include "bond/quotes/ui/ufrmBQMoneyMarketForms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "bond/base/uZrB1Utils.h"
#include "bond/quotes/ui/uZrBQControls.h"
#include "bond/quotes/ui/uZrBQGridExport.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::quotes::ui {

namespace {

// True for BO, BODetail and IBO, and for a kind added later, since the test only excludes the two
// pledge-style kinds.
bool IsBuyoutOrLending(TBQMMKind AKind) { return AKind != TBQMMKind::PS && AKind != TBQMMKind::PSDetail; }

}  // namespace

// --- today ------------------------------------------------------------------------------

TfrmBQMMTodayForm::TfrmBQMMTodayForm(TBQFormEnv AEnv, QWidget* AParent, TBQMMKind AKind)
    : TfrmBQBaseWorkForm(std::move(AEnv), AParent), FKind(AKind) {
    setObjectName(QStringLiteral("frmBQMMTodayForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, this);
    layout->addWidget(split);
    auto* pnlWorkSpace = new QWidget(split);
    pnlWorkSpace->setObjectName(QStringLiteral("pnlWorkSpace"));
    (new QVBoxLayout(pnlWorkSpace))->setContentsMargins(0, 0, 0, 0);
    pcChild = new QTabWidget(split);
    pcChild->setObjectName(QStringLiteral("pcChild"));
    split->addWidget(pnlWorkSpace);
    split->addWidget(pcChild);
    // The lower pane takes two fifths.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    tmMain = new QTimer(this);
    tmMain->setObjectName(QStringLiteral("tmMain"));
    // Made stopped; SetTimerState starts it when the frame brings this form's tab to the front.
    SetBQTimer(*tmMain, Env().RefreshSeconds, false);
    connect(tmMain, &QTimer::timeout, this, [this] { core::Guarded(this, [this] { tmMainTimer(); }); });
}

void TfrmBQMMTodayForm::AfterConstruction() {
    auto* pnlWorkSpace = findChild<QWidget*>(QStringLiteral("pnlWorkSpace"));
    FMainGrid = CreateGridView(pnlWorkSpace, "FMainGrid");
    FMainGrid->bqGrid().OnGridFocusedNodeChange = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode*,
                                                         TZrF9DataGridNode* ANode) {
        core::Guarded(this, [&] { MainGridRowChange(ANode); });
    };
    // The lower pane complements the top one: where the top lists ticks (the detail kinds) the
    // first lower tab is for today's row, otherwise it is captioned for the ticks.
    const bool detail = FKind == TBQMMKind::PSDetail || FKind == TBQMMKind::BODetail;
    const char* latest = detail ? "今日最新行情" : "今日日内行情";
    FChildGrid = CreateGridView(NewBQTab(pcChild, "tsChild1", latest), "FChildGrid");
    if (IsBuyoutOrLending(FKind)) {
        FDetailGrid = CreateGridView(NewBQTab(pcChild, "tsChildDetail", "今日日内行情"), "FDetailGrid");
        FLastMonthHQGrid = CreateGridView(NewBQTab(pcChild, "tsLastMonthHQ", "近一月日行情"), "FLastMonthHQGrid");
    }
    FHisHQGrid = CreateGridView(NewBQTab(pcChild, "tsHisHQ", "近一月日行情"), "FHisHQGrid");
    // FPageGrids must follow the order in which the tabs were added, since QueryChildGrid uses the
    // tab's index for both the grid and the request. FHisHQGrid is thus index 3 for buyout and
    // lending but index 1 for the pledge-style kinds.
    if (IsBuyoutOrLending(FKind)) {
        FPageGrids = {FChildGrid, FDetailGrid, FLastMonthHQGrid, FHisHQGrid};
        // The buyout and lending forms show their own intraday and month tabs.
        pcChild->setTabVisible(3, false);
        // BODetail shows tab 0 and hides tab 1; BO and IBO do the reverse. Tab 2, the last month,
        // shows for all three.
        const bool latestTab = FKind == TBQMMKind::BODetail;
        pcChild->setTabVisible(0, latestTab);
        pcChild->setTabVisible(1, !latestTab);
        pcChild->setCurrentIndex(latestTab ? 0 : 1);
        FLastMonthHQGrid->bqGrid().SetIsShowBand(false);
    } else
        FPageGrids = {FChildGrid, FHisHQGrid};
    // The columns of each grid.
    const auto main =
        FKind == TBQMMKind::PSDetail || FKind == TBQMMKind::BODetail ? TBQMMSet::Intraday : TBQMMSet::Today;
    DeclareBQColumns(*FMainGrid, BQMMColumns(FKind, main));
    // IBO declares no columns for FChildGrid, whose tab is hidden for that kind.
    if (FKind != TBQMMKind::IBO)
        DeclareBQColumns(*FChildGrid,
                         BQMMColumns(FKind, FKind == TBQMMKind::PS ? TBQMMSet::Intraday : TBQMMSet::Today));
    if (FKind == TBQMMKind::BO || FKind == TBQMMKind::IBO)
        DeclareBQColumns(*FDetailGrid, BQMMColumns(FKind, TBQMMSet::Intraday));
    DeclareBQColumns(IsBuyoutOrLending(FKind) ? *FLastMonthHQGrid : *FHisHQGrid,
                     BQMMColumns(FKind, TBQMMSet::LastMonth));
    // Connected last, so that adding, hiding and selecting tabs above does not run pcChildChange
    // before the grids have their columns.
    connect(pcChild, &QTabWidget::currentChanged, this, [this] { core::Guarded(this, [this] { pcChildChange(); }); });
}

// FShown limits this query to the first show; when the user comes back to the form later, the
// frame's tab change asks instead.
void TfrmBQMMTodayForm::showEvent(QShowEvent* AEvent) {
    TfrmBQBaseWorkForm::showEvent(AEvent);
    // The pledge-style forms ask at once; the others when their tab is chosen.
    if (!FShown && !IsBuyoutOrLending(FKind))
        core::Guarded(this, [this] { QueryMainGrid(); });
    FShown = true;
}

void TfrmBQMMTodayForm::QueryMainGrid() {
    const TBQRequest r = BQMMMainRequest(FKind);
    DoQuery(*FMainGrid, r.CMD, r.DataSource, r.HasRowTime, r.IsLastAlwaysBottom);
}

void TfrmBQMMTodayForm::QueryChildGrid(const std::string& ACode) {
    FThread.check();
    const int page = pcChild->currentIndex();
    // currentIndex is -1 when no tab is current, so the check must come before the cast to size_t.
    if (page < 0 || page >= int(FPageGrids.size()))
        return;
    const TBQRequest r =
        BQMMChildRequest(FKind, page, ACode, BQYmd(BQServerDate(Env(), 0, 1)), BQYmd(BQServerDate(Env(), 0)));
    // An empty CMD means there is nothing to ask for this tab; its grid then stays as it is.
    if (!r.CMD.empty())
        DoQuery(*FPageGrids[std::size_t(page)], r.CMD, r.DataSource, r.HasRowTime, r.IsLastAlwaysBottom);
}

void TfrmBQMMTodayForm::SetTimerState(bool AEnabled) { SetBQTimer(*tmMain, Env().RefreshSeconds, AEnabled); }

void TfrmBQMMTodayForm::MainGridRowChange(TZrF9DataGridNode* ANode) {
    if (!ANode)
        return;
    const std::string code = BQNodeCode(FMainGrid->bqGrid(), ANode);
    // The lower tabs show nothing of the row left.
    for (TZrBQGridView* view : FPageGrids) {
        // All lower grids are cleared although only the active one is asked again: the others
        // would otherwise show the previous code's rows when their tab is chosen, until
        // pcChildChange has fetched for the new code.
        view->bqGrid().ClearRows();
        view->refresh();
    }
    QueryChildGrid(code);
}

void TfrmBQMMTodayForm::pcChildChange() {
    // A row change may have emptied this tab while it was behind, so each switch asks again.
    // Without a current row there is no code and nothing is asked.
    TZrBQGrid& grid = FMainGrid->bqGrid();
    if (TZrF9DataGridNode* node = grid.CurrentNode())
        QueryChildGrid(BQNodeCode(grid, node));
}

// Outside trading hours a tick asks nothing but the timer is not stopped, so refreshing resumes by
// itself once the hours begin.
void TfrmBQMMTodayForm::tmMainTimer() {
    if (base::IsBondTradingHours(Env().Now()))
        QueryMainGrid();
}

// --- history ------------------------------------------------------------------------------

TfrmBQMMHistoryForm::TfrmBQMMHistoryForm(TBQFormEnv AEnv, QWidget* AParent, TBQMMHistoryKind AKind)
    : TfrmBQBaseWorkForm(std::move(AEnv), AParent), FKind(AKind) {
    setObjectName(QStringLiteral("frmBQMMHistoryForm"));
    const TBQMMHistorySpec& spec = BQMMHistorySpec(AKind);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(NewBQFetchBar(this, tbQuery, tbExportExcel));
    auto* panel = new QWidget(this);
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(new QLabel(QString::fromUtf8(spec.Label), panel));
    cbCode = NewBQList(panel, "cbCode", spec.Items);
    bar->addWidget(cbCode);
    bar->addWidget(new QLabel(QString::fromUtf8("起始日期"), panel));
    dtpFrom = NewBQDatePicker(panel, "dtpFrom");
    bar->addWidget(dtpFrom);
    bar->addWidget(new QLabel(QString::fromUtf8("截止日期"), panel));
    dtpTo = NewBQDatePicker(panel, "dtpTo");
    bar->addWidget(dtpTo);
    bar->addStretch();
    layout->addWidget(panel);
    pnlGrid = new QWidget(this);
    layout->addWidget(pnlGrid, 1);
}

void TfrmBQMMHistoryForm::AfterConstruction() {
    const TBQMMHistorySpec& spec = BQMMHistorySpec(FKind);
    FForegroundQueries = spec.Foreground;
    FGrid = CreateGridView(pnlGrid, "FGrid");
    // The lending history shows no row hint.
    isShowHint = FKind != TBQMMHistoryKind::IBO;
    // Column set 0 belongs to the list's first entry, which a combo box selects by itself when it
    // is filled.
    DeclareBQColumns(*FGrid, BQMMHistoryColumns(FKind, 0));
    FGrid->bqGrid().SetIsShowBand(false);
    dtpFrom->setDate(BQServerDate(Env(), spec.FromDaysBack));
    dtpTo->setDate(BQServerDate(Env(), spec.ToDaysBack));
    connect(tbQuery, &QToolButton::clicked, this, [this] { core::Guarded(this, [this] { QueryMainGrid(); }); });
    connect(tbExportExcel, &QToolButton::clicked, this,
            [this] { core::Guarded(this, [this] { ExportBQGridToExcel(&FGrid->bqGrid(), this); }); });
    // Forms without ByQuoteType keep column set 0 whatever the list shows; there the entry matters
    // only to the request.
    if (spec.ByQuoteType)
        connect(cbCode, &QComboBox::currentIndexChanged, this,
                [this] { core::Guarded(this, [this] { cbCodeChange(); }); });
}

void TfrmBQMMHistoryForm::QueryMainGrid() {
    const TBQRequest r = BQMMHistoryRequest(FKind, BQYmdOf(dtpFrom), BQYmdOf(dtpTo),
                                            cbCode->currentText().toStdString(), cbCode->currentIndex());
    if (!r.CMD.empty())
        DoQuery(*FGrid, r.CMD, r.DataSource, r.HasRowTime, r.IsLastAlwaysBottom);
}

void TfrmBQMMHistoryForm::cbCodeChange() {
    DeclareBQColumns(*FGrid, BQMMHistoryColumns(FKind, cbCode->currentIndex()));
}

void TfrmBQMMHistoryForm::SetGridCellReDrawType(int AValue) {
    // FGrid is null until AfterConstruction has run, so this is for a finished form only.
    FGrid->bqGrid().DrawDataCellType = AValue;
    FGrid->refresh();
}

}  // namespace bond::quotes::ui
