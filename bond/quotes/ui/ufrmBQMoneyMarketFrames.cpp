/*
 * Puts the money market's forms and grids on tabs, one frame per market, inside a page that picks
 * its frame by command. Each frame's constructor adds the tabs in a fixed order and connects the
 * tab signal last. From then on RzPageControl1Change, run by a tab change or by PageEnter, turns
 * on the timer of a real-time tab in front and refreshes that tab at once, while PageLeave calls
 * TurnOffTimer. The handlers know the tabs by position, so adding or moving a tab means changing
 * their numbers too.
 */
#include "bond/quotes/ui/ufrmBQMoneyMarketFrames.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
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

QTabWidget* NewPages(QWidget* AFrame) {
    auto* layout = new QVBoxLayout(AFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pages = new QTabWidget(AFrame);
    pages->setObjectName(QStringLiteral("RzPageControl1"));
    layout->addWidget(pages);
    return pages;
}

// To be called when the frame is complete: a QTabWidget reports a new current tab as soon as its
// first page is added, and the handler would then use forms that do not exist yet.
void ConnectTabs(TfrmBQBaseFrame* AFrame, QTabWidget* APages) {
    QObject::connect(APages, &QTabWidget::currentChanged, AFrame,
                     [AFrame] { core::Guarded(AFrame, [AFrame] { AFrame->RzPageControl1Change(); }); });
}

// The timer is made stopped. Its object name matters, because ActivateTimer is given that name to
// choose the timer to run.
QTimer* NewFrameTimer(QWidget* AFrame, const char* AName, int ASeconds) {
    auto* timer = new QTimer(AFrame);
    timer->setObjectName(QString::fromUtf8(AName));
    SetBQTimer(*timer, ASeconds, false);
    return timer;
}

// The repo and lending calculators on a frame's menu, opened without
// their page in front.
void AddRepoCalculators(TfrmBQBaseFrame& AFrame) {
    AFrame.pmMain->addSeparator();
    // The commands are string literals, so the pointer each action keeps stays valid after the
    // loop. The frame is the connection's context, so the connection ends when the frame is
    // destroyed.
    for (const auto& [caption, command] :
         {std::pair{"质押式回购分析(简版)", "BC3MINI"}, std::pair{"买断式回购分析(简版)", "BC4MINI"},
          std::pair{"拆借分析(简版)", "BC6MINI"}})
        QObject::connect(AFrame.pmMain->addAction(QString::fromUtf8(caption)), &QAction::triggered, &AFrame,
                         [frame = &AFrame, c = command] {
                             core::Guarded(frame,
                                           [&] { base::ExecuteB1Command(frame->Env().Context, "NotActivePage", c); });
                         });
}

// The null check lets a caller pass a grid its form may lack, as FDetailGrid is never made in the
// pledge-style forms.
void Route(TZrBQGridView* AView, const TfrmBQBaseFrame::TDblClick& AHandler) {
    if (AView)
        AView->bqGrid().OnNodeDataDblClick = AHandler;
}

}  // namespace

// --- pledge-style repo ---------------------------------------------------------------------

TfrmBQPledgeStyleRepoMainFrame::TfrmBQPledgeStyleRepoMainFrame(TBQFormEnv AEnv, QWidget* AParent)
    : TfrmBQBaseFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmBQPledgeStyleRepoMainFrame"));
    pmMain->addSeparator();
    RzPageControl1 = NewPages(this);
    const TBQFormEnv& env = Env();
    // The order of these calls fixes the tab numbers: 0 latest, 1 intraday, 2 and 3 the histories.
    // RzPageControl1Change tests for 0 and 1.
    FfrmBQPSTodayHQ = NewBQFormTab<TfrmBQMMToday<TBQMMKind::PS>>(RzPageControl1, "tsTodayHQ", "今日最新行情", env);
    FfrmBQPSTodayHQDetail =
        NewBQFormTab<TfrmBQMMToday<TBQMMKind::PSDetail>>(RzPageControl1, "tsDealDetail", "今日日内行情", env);
    FfrmBQPSRepoHistory =
        NewBQFormTab<TfrmBQMMHistory<TBQMMHistoryKind::PSRepo>>(RzPageControl1, "tsHistoryHQ", "历史行情查询", env);
    FfrmBQPSRepoHistory->SetGridCellReDrawType(1);
    FfrmBQPSRepoHistoryDetail = NewBQFormTab<TfrmBQMMHistory<TBQMMHistoryKind::PSRepoDetail>>(
        RzPageControl1, "tsHisdetail", "历史日内行情", env);
    for (TfrmBQBaseWorkForm* form : std::initializer_list<TfrmBQBaseWorkForm*>{
             FfrmBQPSTodayHQ, FfrmBQPSTodayHQDetail, FfrmBQPSRepoHistory, FfrmBQPSRepoHistoryDetail})
        form->SetPopMenuSchemeB();
    for (TfrmBQMMHistoryForm* form : {FfrmBQPSRepoHistory, FfrmBQPSRepoHistoryDetail}) {
        WatchDateEdit(form->dtpFrom);
        WatchDateEdit(form->dtpTo);
    }
    ConnectTabs(this, RzPageControl1);
}

void TfrmBQPledgeStyleRepoMainFrame::SetDblClick(TDblClick AValue) {
    TfrmBQBaseFrame::SetDblClick(AValue);
    for (TfrmBQMMTodayForm* form : {FfrmBQPSTodayHQ, FfrmBQPSTodayHQDetail}) {
        Route(form->FMainGrid, AValue);
        Route(form->FChildGrid, AValue);
    }
    Route(FfrmBQPSRepoHistory->Grid(), AValue);
    Route(FfrmBQPSRepoHistoryDetail->Grid(), AValue);
}

// Both timers belong to the forms; this frame makes none of its own.
void TfrmBQPledgeStyleRepoMainFrame::TurnOffTimer() {
    FfrmBQPSTodayHQ->SetTimerState(false);
    FfrmBQPSTodayHQDetail->SetTimerState(false);
}

void TfrmBQPledgeStyleRepoMainFrame::RzPageControl1Change() {
    FThread.check();
    const int tab = RzPageControl1->currentIndex();
    // On tabs 2 and 3 both tests are false: the timers stop and nothing is asked, as the histories
    // wait for their button.
    FfrmBQPSTodayHQ->SetTimerState(tab == 0);
    FfrmBQPSTodayHQDetail->SetTimerState(tab == 1);
    if (tab == 0)
        FfrmBQPSTodayHQ->QueryMainGrid();
    else if (tab == 1)
        FfrmBQPSTodayHQDetail->QueryMainGrid();
}

// --- inter-bank lending ----------------------------------------------------------------------

TfrmBQIBOMainFrame::TfrmBQIBOMainFrame(TBQFormEnv AEnv, QWidget* AParent) : TfrmBQBaseFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmBQIBOMainFrame"));
    AddRepoCalculators(*this);
    RzPageControl1 = NewPages(this);
    const TBQFormEnv& env = Env();
    FTodayHQForm = NewBQFormTab<TfrmBQMMToday<TBQMMKind::IBO>>(RzPageControl1, "tsTodayHQ", "今日最新行情", env);
    FTodayHQForm->SetPopMenuSchemeB();
    // Tab 1 is a bare grid on the frame, not a form, so the frame itself looks after its columns,
    // timer and query.
    FTodayHQDetailGrid =
        CreateGridView(NewBQTab(RzPageControl1, "tsTodayHQDetail", "今日日内行情"), "FTodayHQDetailGrid");
    DeclareBQColumns(*FTodayHQDetailGrid, BQLendingTickColumns());
    tmTodayDetail = NewFrameTimer(this, "tmTodayDetail", env.RefreshSeconds);
    // Trading hours limit only the minute tick; choosing the tab asks at any hour.
    connect(tmTodayDetail, &QTimer::timeout, this, [this] {
        core::Guarded(this, [this] {
            if (base::IsBondTradingHours(Env().Now()))
                QueryTodayHQGridDetail();
        });
    });
    FHistoryForm =
        NewBQFormTab<TfrmBQMMHistory<TBQMMHistoryKind::IBO>>(RzPageControl1, "tsHistoryHQ", "历史行情查询", env);
    FHistoryForm->SetGridCellReDrawType(1);
    FHistoryDetailForm = NewBQFormTab<TfrmBQMMHistory<TBQMMHistoryKind::IBODetail>>(RzPageControl1, "tsHistoryHQDetail",
                                                                                    "历史日内行情", env);
    for (TfrmBQMMHistoryForm* form : {FHistoryForm, FHistoryDetailForm}) {
        form->SetPopMenuSchemeB();
        WatchDateEdit(form->dtpFrom);
        WatchDateEdit(form->dtpTo);
    }
    ConnectTabs(this, RzPageControl1);
}

void TfrmBQIBOMainFrame::QueryTodayHQGridDetail() {
    const TBQRequest r = BQLendingTickRequest();
    QueryGrid(*FTodayHQDetailGrid, r.CMD, r.DataSource, r.HasRowTime, r.IsLastAlwaysBottom);
}

void TfrmBQIBOMainFrame::SetDblClick(TDblClick AValue) {
    TfrmBQBaseFrame::SetDblClick(AValue);
    for (TZrBQGridView* view : FTodayHQForm->Grids())
        Route(view, AValue);
    Route(FHistoryForm->Grid(), AValue);
    Route(FHistoryDetailForm->Grid(), AValue);
}

void TfrmBQIBOMainFrame::TurnOffTimer() {
    TfrmBQBaseFrame::TurnOffTimer();
    FTodayHQForm->SetTimerState(false);
}

void TfrmBQIBOMainFrame::RzPageControl1Change() {
    FThread.check();
    const int tab = RzPageControl1->currentIndex();
    // With tab 0 in front only the form's timer is on, with tab 1 only tmTodayDetail, and with tab
    // 2 or 3 neither.
    FTodayHQForm->SetTimerState(tab == 0);
    if (tab == 1)
        ActivateTimer("tmTodayDetail", [this] { QueryTodayHQGridDetail(); });
    else
        tmTodayDetail->stop();
    if (tab == 0)
        FTodayHQForm->QueryMainGrid();
}

// --- buyout repo ----------------------------------------------------------------------------

TfrmBQBuyoutRepoMainFrame::TfrmBQBuyoutRepoMainFrame(TBQFormEnv AEnv, QWidget* AParent)
    : TfrmBQBaseFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmBQBuyoutRepoMainFrame"));
    AddRepoCalculators(*this);
    RzPageControl1 = NewPages(this);
    const TBQFormEnv& env = Env();
    FTodayHQForm = NewBQFormTab<TfrmBQMMToday<TBQMMKind::BO>>(RzPageControl1, "tsTodayHQ", "今日最新行情", env);
    // The number given to AddLegTab must equal the tab's real position. Forms fill 0, 3 and 9 to
    // 11, the leg tabs 1, 2 and 4 to 8. RzPageControl1Change looks a leg tab up by that position,
    // and BQBuyoutRequest gets the same number.
    AddLegTab(1, "tsFirstTradeHQ", "首次交易行情", "FFirstBORepoGrid", "tmFirstRepoHQ", false);
    AddLegTab(2, "tsMaturityHQ", "到期交易行情", "FMaturityGrid", "tmMaturity", false);
    FTodayHQDetailForm =
        NewBQFormTab<TfrmBQMMToday<TBQMMKind::BODetail>>(RzPageControl1, "tsTodayHQDetail", "今日日内行情", env);
    AddLegTab(4, "tsFirstTradeHQDetail", "首次交易日内行情", "FFirstBORepoDetailGrid", "tmFirstRepoHQDetail", false);
    AddLegTab(5, "tsMaturityHQDetail", "到期交易日内行情", "FMaturityDetailGrid", "tmMaturityDetail", false);
    AddLegTab(6, "tsHistoryHQ", "历史行情", "FHistoryHQGrid", nullptr, true);
    AddLegTab(7, "tsFirstTradeHistory", "首次交易历史行情", "FFirstBOHistoryGrid", nullptr, true);
    AddLegTab(8, "tsMaturityHistoryHQ", "到期交易历史行情", "FMaturityHisGrid", nullptr, true);
    FHistoryHQDetail = NewBQFormTab<TfrmBQMMHistory<TBQMMHistoryKind::BODetail>>(RzPageControl1, "tsHistoryHQDetail",
                                                                                 "历史日内行情", env);
    FFirstTradeHistoryHQDetail = NewBQFormTab<TfrmBQMMHistory<TBQMMHistoryKind::BOFirstDetail>>(
        RzPageControl1, "tsFirstTradeHistoryDetail", "首次交易历史日内行情", env);
    FMaturityHistoryHQDetail = NewBQFormTab<TfrmBQMMHistory<TBQMMHistoryKind::BOMaturityDetail>>(
        RzPageControl1, "tsMaturityHistoryHQDetail", "到期交易历史日内行情", env);
    for (TfrmBQBaseWorkForm* form : std::initializer_list<TfrmBQBaseWorkForm*>{
             FTodayHQForm, FTodayHQDetailForm, FHistoryHQDetail, FFirstTradeHistoryHQDetail, FMaturityHistoryHQDetail})
        form->SetPopMenuSchemeB();
    for (TfrmBQMMHistoryForm* form : {FHistoryHQDetail, FFirstTradeHistoryHQDetail, FMaturityHistoryHQDetail}) {
        WatchDateEdit(form->dtpFrom);
        WatchDateEdit(form->dtpTo);
    }
    ConnectTabs(this, RzPageControl1);
}

// Makes one tab that has no form of its own: the list and the grid, with a fetch bar and a date
// range when AHistory is set, kept together in a TLegTab. The parts a tab lacks stay unset and the
// other methods test for them: From and To in QueryTab, Timer in RzPageControl1Change. ATimer may
// be null.
void TfrmBQBuyoutRepoMainFrame::AddLegTab(int ATab, const char* ASheet, const char* ACaption, const char* AGridName,
                                          const char* ATimer, bool AHistory) {
    QWidget* sheet = NewBQTab(RzPageControl1, ASheet, ACaption);
    TLegTab t;
    t.Tab = ATab;
    if (AHistory) {
        sheet->layout()->addWidget(NewBQFetchBar(sheet, t.Query, t.Export));
    }
    auto* panel = new QWidget(sheet);
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(4, 2, 4, 2);
    // Tab 6 lists repo codes, the other leg tabs quote types, whose index selects the columns in
    // DeclareTabColumns.
    const bool codes = ATab == 6;
    bar->addWidget(new QLabel(QString::fromUtf8(codes ? "回购代码" : "报价方式"), panel));
    t.Type = NewBQList(panel, "cbType", codes ? kBQOutrightRepoCodes : kBQQuoteTypes);
    bar->addWidget(t.Type);
    if (AHistory) {
        bar->addWidget(new QLabel(QString::fromUtf8("起始日期"), panel));
        t.From = NewBQDatePicker(panel, "dtpFrom");
        bar->addWidget(t.From);
        bar->addWidget(new QLabel(QString::fromUtf8("截止日期"), panel));
        t.To = NewBQDatePicker(panel, "dtpTo");
        bar->addWidget(t.To);
        t.From->setDate(BQServerDate(Env(), 0, 1));
        t.To->setDate(BQServerDate(Env(), 0));
        WatchDateEdit(t.From);
        WatchDateEdit(t.To);
    }
    bar->addStretch();
    sheet->layout()->addWidget(panel);
    t.Grid = CreateGridView(sheet, AGridName);
    if (AHistory)
        t.Grid->bqGrid().SetIsShowBand(false);
    if (ATimer) {
        t.Timer = NewFrameTimer(this, ATimer, Env().RefreshSeconds);
        // Captures the tab's number and not t, a local that ends with this call; QueryTab finds
        // the stored copy again.
        connect(t.Timer, &QTimer::timeout, this, [this, ATab] {
            core::Guarded(this, [&] {
                if (base::IsBondTradingHours(Env().Now()))
                    QueryTab(ATab);
            });
        });
    }
    // Stored once the grid, the timer and the rest are filled in: FTabs holds a copy, so later
    // changes to t would not reach it.
    FTabs.push_back(t);
    const TLegTab& tab = FTabs.back();
    DeclareTabColumns(tab);
    if (t.Query) {
        connect(t.Query, &QToolButton::clicked, this, [this, ATab] { core::Guarded(this, [&] { QueryTab(ATab); }); });
        connect(t.Export, &QToolButton::clicked, this,
                [this, view = t.Grid] { core::Guarded(this, [&] { ExportBQGridToExcel(&view->bqGrid(), this); }); });
    }
    // Tab 6 needs no handler: its columns are fixed, and the code chosen is read at the next
    // fetch.
    if (!codes)
        // A new quote type: its columns; the real-time tabs ask again at once.
        connect(t.Type, &QComboBox::currentIndexChanged, this, [this, ATab, AHistory] {
            core::Guarded(this, [&] {
                // Columns first, then the request, so that the answer meets the columns of the new
                // type. Tab cannot give null here, as the entry was stored before this signal was
                // connected.
                DeclareTabColumns(*Tab(ATab));
                if (!AHistory)
                    QueryTab(ATab);
            });
        });
}

// Gives null for the tabs that are forms: 0, 3 and 9 to 11. The pointer leads into FTabs, so do
// not hold it across a call of AddLegTab, which adds to FTabs.
const TfrmBQBuyoutRepoMainFrame::TLegTab* TfrmBQBuyoutRepoMainFrame::Tab(int ATab) const {
    for (const TLegTab& t : FTabs)
        if (t.Tab == ATab)
            return &t;
    return nullptr;
}

void TfrmBQBuyoutRepoMainFrame::DeclareTabColumns(const TLegTab& ATab) {
    if (ATab.Tab == 6) {
        DeclareBQColumns(*ATab.Grid, BQBuyoutHistoryColumns());
        return;
    }
    // Tab 6 has been dealt with above, so 7 and 8 give History, 4 and 5 Intraday, 1 and 2 Today.
    // Tab 5, for example, fails the test for 7, passes the one for 4 and gets Intraday.
    const TBQLegGrid kind = ATab.Tab >= 7   ? TBQLegGrid::History
                            : ATab.Tab >= 4 ? TBQLegGrid::Intraday
                                            : TBQLegGrid::Today;
    DeclareBQColumns(*ATab.Grid, BQLegColumns(kind, ATab.Type->currentIndex()));
}

void TfrmBQBuyoutRepoMainFrame::QueryTab(int ATab) {
    const TLegTab* t = Tab(ATab);
    if (!t)
        return;
    // The real-time tabs have no date pickers and pass empty dates: tab 1 asks with from and to
    // both empty, tab 7 with the dates of its pickers.
    const std::string from = t->From ? BQYmdOf(t->From) : std::string();
    const std::string to = t->To ? BQYmdOf(t->To) : std::string();
    const TBQRequest r = BQBuyoutRequest(ATab, t->Type->currentIndex(), from, to, t->Type->currentText().toStdString());
    if (!r.CMD.empty())
        QueryGrid(*t->Grid, r.CMD, r.DataSource, r.HasRowTime, r.IsLastAlwaysBottom);
}

void TfrmBQBuyoutRepoMainFrame::SetDblClick(TDblClick AValue) {
    TfrmBQBaseFrame::SetDblClick(AValue);
    // Of the two today forms only grids on visible tabs are routed: BO hides the tabs of
    // FChildGrid and FHisHQGrid, BODetail those of FDetailGrid and FHisHQGrid.
    Route(FTodayHQForm->FMainGrid, AValue);
    Route(FTodayHQForm->FDetailGrid, AValue);
    Route(FTodayHQForm->FLastMonthHQGrid, AValue);
    Route(FTodayHQDetailForm->FMainGrid, AValue);
    Route(FTodayHQDetailForm->FChildGrid, AValue);
    Route(FTodayHQDetailForm->FLastMonthHQGrid, AValue);
    for (const TLegTab& t : FTabs)
        Route(t.Grid, AValue);
    for (TfrmBQMMHistoryForm* form : {FHistoryHQDetail, FFirstTradeHistoryHQDetail, FMaturityHistoryHQDetail})
        Route(form->Grid(), AValue);
}

void TfrmBQBuyoutRepoMainFrame::TurnOffTimer() {
    TfrmBQBaseFrame::TurnOffTimer();
    FTodayHQForm->SetTimerState(false);
    FTodayHQDetailForm->SetTimerState(false);
}

void TfrmBQBuyoutRepoMainFrame::RzPageControl1Change() {
    FThread.check();
    const int tab = RzPageControl1->currentIndex();
    FTodayHQForm->SetTimerState(tab == 0);
    FTodayHQDetailForm->SetTimerState(tab == 3);
    const TLegTab* leg = Tab(tab);
    // leg is null on a form's tab and its Timer is null on a history tab; both cases pass "-", a
    // name that none of the timers made here bears, with an empty query. Tab 4, for example,
    // passes "tmFirstRepoHQDetail" and a query of tab 4.
    if (leg && leg->Timer)
        ActivateTimer(leg->Timer->objectName().toStdString(), [this, tab] { QueryTab(tab); });
    else
        ActivateTimer("-", {});
    if (tab == 0)
        FTodayHQForm->QueryMainGrid();
    else if (tab == 3)
        FTodayHQDetailForm->QueryMainGrid();
}

// --- the page -------------------------------------------------------------------------------

namespace {

// The index handed to the base page along with the tool buttons: 3008 gives 1 and 3009 gives 2,
// while 3010 and an unknown command both give 0.
int MoneyMarketDownIndex(std::uint32_t ACommandID) {
    switch (ACommandID) {
        case 3008:
            return 1;
        case 3009:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

TfrmBQMMQGlobalMainPage::TfrmBQMMQGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv, std::uint32_t ACommandID)
    : TfrmBQGlobalBasePage(AParent, BQToolItems(BQMoneyMarketToolButtons.data(), BQMoneyMarketToolButtons.size()),
                           MoneyMarketDownIndex(ACommandID)),
      FCommandId(ACommandID) {
    setObjectName(QStringLiteral("frmBQMMQGlobalMainPage"));
    setWindowTitle(QString::fromUtf8("货币市场报价"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const char* caption = nullptr;
    // Hands a form's calculator command on to the page. The view may be null, and OpenCalculator
    // then gets a null grid.
    auto routeCalculators = [this](TfrmBQBaseWorkForm* AForm) {
        AForm->OnCalculator = [this](TZrBQGridView* AView, const std::string& ACommand) {
            OpenCalculator(AView ? &AView->bqGrid() : nullptr, ACommand);
        };
    };
    switch (ACommandID) {
        case 3008:
            // Only one case runs, so AEnv is moved from once; it must not be read after the
            // switch.
            FFrame = new TfrmBQPledgeStyleRepoMainFrame(std::move(AEnv), this);
            caption = "银行间质押式回购";
            break;
        case 3009: {
            auto* frame = new TfrmBQBuyoutRepoMainFrame(std::move(AEnv), this);
            for (TfrmBQBaseWorkForm* form : std::initializer_list<TfrmBQBaseWorkForm*>{
                     frame->FHistoryHQDetail, frame->FFirstTradeHistoryHQDetail, frame->FMaturityHistoryHQDetail})
                routeCalculators(form);
            FFrame = frame;
            caption = "银行间买断式回购";
            break;
        }
        case 3010:
            FFrame = new TfrmBQIBOMainFrame(std::move(AEnv), this);
            caption = "银行间拆借";
            break;
        default:
            // An unknown command ends here: the page stays empty under the general title and makes
            // no frame, which is why PageEnter and PageLeave test FFrame.
            return;
    }
    layout->addWidget(FFrame);
    WireFrame(*FFrame);
    // The repo and lending rows take the repo calculators, not the bonds'.
    FFrame->Y1->setVisible(ACommandID == 3009);
    FFrame->Y2->setVisible(ACommandID == 3009);
    FFrame->setVisible(true);
    FFrame->GotoPage(0);
    setWindowTitle(QString::fromUtf8(caption));
}

// Runs the tab handler although no tab has changed: it restarts the timer that PageLeave stopped
// and refreshes a real-time tab at once, so old rows do not stand until the next tick.
void TfrmBQMMQGlobalMainPage::PageEnter() {
    TfrmBQGlobalBasePage::PageEnter();
    if (FFrame)
        FFrame->RzPageControl1Change();
}

void TfrmBQMMQGlobalMainPage::PageLeave() {
    TfrmBQGlobalBasePage::PageLeave();
    if (FFrame)
        FFrame->TurnOffTimer();
}

}  // namespace bond::quotes::ui
