#pragma once

// TfrmBQMainFrame: the inter-bank cash bonds in seven tabs, each a form of
// its own: best quotes, bilateral quotes, today's latest trades, the
// quotes' history, the daily trades' history, today's intraday trades and
// the trades' history. Only the visible real-time form runs its minute
// timer; the history tabs fetch on "提取数据" only. TfrmBQGlobalMainPage
// (command 3001) shows it. Main thread only.

#include <array>

#include "bond/quotes/ui/ufrmBQBaseFrame.h"
#include "bond/quotes/ui/ufrmBQGlobalBasePage.h"

class QTabWidget;

namespace bond::quotes::ui {

class TfrmBQBestQuoteForm;
class TfrmBQDoubleQuoteForm;
class TfrmBQTodayHQ;
class TfrmBQTodayHQDetail;
class TfrmBQHisQuoteForm;
class TfrmBQHisHQForm;
class TfrmBQHisDealForm;
class TfrmBQBaseWorkForm;

class TfrmBQMainFrame : public TfrmBQBaseFrame {
public:
    TfrmBQMainFrame(TBQFormEnv AEnv, QWidget* AParent);

    void SetDblClick(TDblClick AValue) override;
    // The minute timers of the four real-time forms off.
    void TurnOffTimer() override;
    // The tab's form refreshes at once and alone runs its timer.
    void RzPageControl1Change() override;
    // Every form, in tab order (for the page's menu and click routing).
    std::array<TfrmBQBaseWorkForm*, 7> Forms() const;

    QTabWidget* RzPageControl1;
    TfrmBQBestQuoteForm* FBestQuoteForm;
    TfrmBQDoubleQuoteForm* FDoubleQuoteForm;
    TfrmBQTodayHQ* FTodayHQForm;
    TfrmBQHisQuoteForm* FHisQuoteForm;
    TfrmBQHisHQForm* FHisHQForm;
    TfrmBQTodayHQDetail* FTodayDealForm;
    TfrmBQHisDealForm* FHisDealForm;
};

// Command 3001: the cash-bond frame under the caption "银行间现券".
class TfrmBQGlobalMainPage : public TfrmBQGlobalBasePage {
public:
    explicit TfrmBQGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv);
    void PageEnter() override;
    void PageLeave() override;
    TfrmBQMainFrame* MainFrame() const { return FMainFrame; }

private:
    TfrmBQMainFrame* FMainFrame;
};

}  // namespace bond::quotes::ui
