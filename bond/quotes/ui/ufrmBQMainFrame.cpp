/*
 * Hosts seven quote and trade forms in tabs and makes sure that at most one real-time form
 * refreshes at a time. A tab change, or entering the page, leads to RzPageControl1Change, which
 * sets the timers and then either queries the live form or prepares a history form's filter lists.
 * The page wires clicks, double clicks and calculators from the forms' grids to its base class.
 * Leaving the page stops the timers, and entering it starts the right one again.
 */
#include "bond/quotes/ui/ufrmBQMainFrame.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "bond/base/uZrB1Utils.h"
#include "bond/quotes/ui/uZrBQControls.h"
#include "bond/quotes/ui/ufrmBQBestQuoteForm.h"
#include "bond/quotes/ui/ufrmBQHistoryForms.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::quotes::ui {

namespace {

// The grids of a best-quote form whose rows a double click opens: the main
// grid and the detail tabs but today's intraday trades.
void RouteDblClick(TfrmBQBestQuoteForm& AForm, const TfrmBQBaseFrame::TDblClick& AHandler) {
    // The handler is copied into each grid, so a later change of handler has to come through here
    // again. Detail views that do not exist are skipped.
    AForm.MainGrid()->bqGrid().OnNodeDataDblClick = AHandler;
    for (int tab : {0, 1, 3, 4, 5})
        if (TZrBQGridView* view = AForm.DetailGrid(tab))
            view->bqGrid().OnNodeDataDblClick = AHandler;
}

}  // namespace

TfrmBQMainFrame::TfrmBQMainFrame(TBQFormEnv AEnv, QWidget* AParent) : TfrmBQBaseFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmBQMainFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    layout->addWidget(RzPageControl1);
    const TBQFormEnv& env = Env();
    // The order of these calls fixes the tab indexes 0 to 6 that RzPageControl1Change switches on.
    // Moving or inserting a tab means changing the cases there as well.
    FBestQuoteForm = NewBQFormTab<TfrmBQBestQuoteForm>(RzPageControl1, "tsBestQuote", "最优报价", env);
    FDoubleQuoteForm = NewBQFormTab<TfrmBQDoubleQuoteForm>(RzPageControl1, "tsBilateralQuote", "双边报价", env);
    FTodayHQForm = NewBQFormTab<TfrmBQTodayHQ>(RzPageControl1, "tsTodayHQ", "今日最新行情", env);
    FHisQuoteForm = NewBQFormTab<TfrmBQHisQuoteForm>(RzPageControl1, "tsHistoryQuote", "历史报价查询", env);
    FHisHQForm = NewBQFormTab<TfrmBQHisHQForm>(RzPageControl1, "tsHistoryHQ", "历史行情查询", env);
    FTodayDealForm = NewBQFormTab<TfrmBQTodayHQDetail>(RzPageControl1, "tsTodayDealDetail", "今日日内行情", env);
    FHisDealForm = NewBQFormTab<TfrmBQHisDealForm>(RzPageControl1, "tsHisDealDetail", "历史日内行情", env);
    // The best-quote tab is already current, but the change handler is not connected yet, so its
    // timer is started by hand.
    FBestQuoteForm->SetTimerState(true);
    // The casts give the list one element type; without them the braces would mix pointers to
    // different classes and the loop would not compile.
    for (TfrmBQBestQuoteForm* form :
         {static_cast<TfrmBQBestQuoteForm*>(FBestQuoteForm), static_cast<TfrmBQBestQuoteForm*>(FDoubleQuoteForm),
          static_cast<TfrmBQBestQuoteForm*>(FTodayHQForm), static_cast<TfrmBQBestQuoteForm*>(FHisQuoteForm),
          static_cast<TfrmBQBestQuoteForm*>(FTodayDealForm)})
        WatchCodeEdit(form->edtBondCode);
    for (TfrmBQHisHQForm* form :
         {static_cast<TfrmBQHisHQForm*>(FHisHQForm), static_cast<TfrmBQHisHQForm*>(FHisDealForm)}) {
        WatchCodeEdit(form->edtBondCode);
        WatchDateEdit(form->dtpFrom);
        WatchDateEdit(form->dtpTo);
    }
    // This form descends from the best-quote form and not from TfrmBQHisHQForm, so the loop above
    // does not cover its date pickers.
    WatchDateEdit(FHisQuoteForm->dtpFrom);
    WatchDateEdit(FHisQuoteForm->dtpTo);
    // Connected after all tabs exist, because QTabWidget emits currentChanged when its first tab
    // is added. The handler would then use form pointers that are not set yet.
    connect(RzPageControl1, &QTabWidget::currentChanged, this,
            [this] { core::Guarded(this, [this] { RzPageControl1Change(); }); });
}

// Lists the forms in tab order, through the base type that the best-quote and the history trade
// forms share.
std::array<TfrmBQBaseWorkForm*, 7> TfrmBQMainFrame::Forms() const {
    return {FBestQuoteForm, FDoubleQuoteForm, FTodayHQForm, FHisQuoteForm, FHisHQForm, FTodayDealForm, FHisDealForm};
}

void TfrmBQMainFrame::SetDblClick(TDblClick AValue) {
    // The base class gets the handler as well as the grids below. The two history trade forms are
    // set one by one because they have a main grid but no detail tabs for RouteDblClick.
    TfrmBQBaseFrame::SetDblClick(AValue);
    for (TfrmBQBestQuoteForm* form :
         {static_cast<TfrmBQBestQuoteForm*>(FBestQuoteForm), static_cast<TfrmBQBestQuoteForm*>(FDoubleQuoteForm),
          static_cast<TfrmBQBestQuoteForm*>(FHisQuoteForm), static_cast<TfrmBQBestQuoteForm*>(FTodayHQForm),
          static_cast<TfrmBQBestQuoteForm*>(FTodayDealForm)})
        RouteDblClick(*form, AValue);
    FHisDealForm->MainGrid()->bqGrid().OnNodeDataDblClick = AValue;
    FHisHQForm->MainGrid()->bqGrid().OnNodeDataDblClick = AValue;
}

// Names the same four forms as the timer loop in RzPageControl1Change; a further real-time form
// has to be added to both. The history forms are left out, as they do not refresh by themselves.
void TfrmBQMainFrame::TurnOffTimer() {
    FBestQuoteForm->SetTimerState(false);
    FDoubleQuoteForm->SetTimerState(false);
    FTodayDealForm->SetTimerState(false);
    FTodayHQForm->SetTimerState(false);
}

void TfrmBQMainFrame::RzPageControl1Change() {
    FThread.check();
    // Without a current tab the index is -1, which falls to the default case and leaves all four
    // timers stopped.
    const int tab = RzPageControl1->currentIndex();
    // Which real-time form runs its timer: best, bilateral, intraday, today.
    TfrmBQBestQuoteForm* live = nullptr;
    switch (tab) {
        case 0:
            live = FBestQuoteForm;
            break;
        case 1:
            live = FDoubleQuoteForm;
            break;
        case 2:
            live = FTodayHQForm;
            break;
        case 5:
            live = FTodayDealForm;
            break;
        default:
            break;
    }
    // One pass both stops and starts: on tab 2 only FTodayHQForm compares equal and gets true,
    // while on tab 4 live is null and all four get false.
    for (TfrmBQBestQuoteForm* form :
         {static_cast<TfrmBQBestQuoteForm*>(FBestQuoteForm), static_cast<TfrmBQBestQuoteForm*>(FDoubleQuoteForm),
          static_cast<TfrmBQBestQuoteForm*>(FTodayDealForm), static_cast<TfrmBQBestQuoteForm*>(FTodayHQForm)})
        form->SetTimerState(form == live);
    if (live) {
        // Queries at once, so the user does not wait for the first timer tick to see current rows.
        live->QueryMainGrid();
        return;
    }
    // History tabs only get their filter lists here; fetching is left to the query button.
    if (tab == 3)
        FHisQuoteForm->InitComBox();
    else if (tab == 4)
        FHisHQForm->InitComBox();
    else if (tab == 6)
        FHisDealForm->InitComBox();
}

// --- the page --------------------------------------------------------------------------

TfrmBQGlobalMainPage::TfrmBQGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv)
    : TfrmBQGlobalBasePage(AParent, BQToolItems(BQMainToolButtons.data(), BQMainToolButtons.size()), 0) {
    setObjectName(QStringLiteral("frmBQGlobalMainPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FMainFrame = new TfrmBQMainFrame(std::move(AEnv), this);
    layout->addWidget(FMainFrame);
    // WireFrame sets the double-click handler, which SetDblClick passes down to the forms' grids,
    // so the frame must be fully built first.
    WireFrame(*FMainFrame);
    for (TfrmBQBaseWorkForm* form : FMainFrame->Forms()) {
        form->SetPopMenuSchemeA();
        form->OnCalculator = [this](TZrBQGridView* AView, const std::string& ACommand) {
            // A null view becomes a null grid, for which OpenCalculator finds no code and does
            // nothing.
            OpenCalculator(AView ? &AView->bqGrid() : nullptr, ACommand);
        };
    }
    // Single clicks are wired on main grids only, so a click in a detail grid does not change the
    // current security through this handler, although a double click there can open the K-line.
    for (TfrmBQBestQuoteForm* form : {static_cast<TfrmBQBestQuoteForm*>(FMainFrame->FBestQuoteForm),
                                      static_cast<TfrmBQBestQuoteForm*>(FMainFrame->FDoubleQuoteForm),
                                      static_cast<TfrmBQBestQuoteForm*>(FMainFrame->FTodayHQForm),
                                      static_cast<TfrmBQBestQuoteForm*>(FMainFrame->FHisQuoteForm),
                                      static_cast<TfrmBQBestQuoteForm*>(FMainFrame->FTodayDealForm)})
        form->MainGrid()->bqGrid().OnNodeDataClick = [this](widgets::TZrF9DataGrid* AGrid, TZrF9DataGridColumn*,
                                                            TZrF9DataGridNode* ANode) {
            DoGridNodeClick(AGrid, ANode);
        };
    for (TfrmBQHisHQForm* form : {static_cast<TfrmBQHisHQForm*>(FMainFrame->FHisHQForm),
                                  static_cast<TfrmBQHisHQForm*>(FMainFrame->FHisDealForm)})
        form->MainGrid()->bqGrid().OnNodeDataClick = [this](widgets::TZrF9DataGrid* AGrid, TZrF9DataGridColumn*,
                                                            TZrF9DataGridNode* ANode) {
            DoGridNodeClick(AGrid, ANode);
        };
    setWindowTitle(QString::fromUtf8("银行间现券"));
}

void TfrmBQGlobalMainPage::PageEnter() {
    TfrmBQGlobalBasePage::PageEnter();
    const ZrPtr<IZrContext> context = PageContext();
    setWindowTitle(QString::fromStdString(base::GetLangText(context.get(), "银行间现券", "银行间现券")));
    FMainFrame->setVisible(true);
    // Called directly, because coming back to the page with the same tab emits no currentChanged.
    // It restarts the timer that PageLeave stopped and refreshes the live form.
    FMainFrame->RzPageControl1Change();
}

void TfrmBQGlobalMainPage::PageLeave() {
    TfrmBQGlobalBasePage::PageLeave();
    FMainFrame->TurnOffTimer();
}

}  // namespace bond::quotes::ui
