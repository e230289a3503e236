#pragma once

// The money market's frames and their page. The pledge-style repo frame
// (3008) and the lending frame (3010): today's rows, today's ticks, the
// daily and the intraday history. The buyout-repo frame (3009): the same for
// the repo tenors and for the bonds of the first and the maturity leg, by net
// price, yield or both. Only the visible real-time view runs its minute
// timer; histories fetch on "提取数据" only. Main thread only.

#include <array>
#include <vector>

#include "bond/quotes/ui/ufrmBQBaseFrame.h"
#include "bond/quotes/ui/ufrmBQGlobalBasePage.h"
#include "bond/quotes/ui/ufrmBQMoneyMarketForms.h"

class QComboBox;
class QDateEdit;
class QTabWidget;
class QToolButton;

namespace bond::quotes::ui {

class TfrmBQPledgeStyleRepoMainFrame : public TfrmBQBaseFrame {
public:
    TfrmBQPledgeStyleRepoMainFrame(TBQFormEnv AEnv, QWidget* AParent);
    void SetDblClick(TDblClick AValue) override;
    void TurnOffTimer() override;
    void RzPageControl1Change() override;

    QTabWidget* RzPageControl1;
    TfrmBQMMTodayForm* FfrmBQPSTodayHQ;
    TfrmBQMMTodayForm* FfrmBQPSTodayHQDetail;
    TfrmBQMMHistoryForm* FfrmBQPSRepoHistory;
    TfrmBQMMHistoryForm* FfrmBQPSRepoHistoryDetail;
};

class TfrmBQIBOMainFrame : public TfrmBQBaseFrame {
public:
    TfrmBQIBOMainFrame(TBQFormEnv AEnv, QWidget* AParent);
    void SetDblClick(TDblClick AValue) override;
    void TurnOffTimer() override;
    void RzPageControl1Change() override;
    void QueryTodayHQGridDetail();

    QTabWidget* RzPageControl1;
    TfrmBQMMTodayForm* FTodayHQForm;
    TZrBQGridView* FTodayHQDetailGrid;
    QTimer* tmTodayDetail;
    TfrmBQMMHistoryForm* FHistoryForm;
    TfrmBQMMHistoryForm* FHistoryDetailForm;
};

class TfrmBQBuyoutRepoMainFrame : public TfrmBQBaseFrame {
public:
    TfrmBQBuyoutRepoMainFrame(TBQFormEnv AEnv, QWidget* AParent);
    void SetDblClick(TDblClick AValue) override;
    void TurnOffTimer() override;
    void RzPageControl1Change() override;
    // The request of a grid tab (1, 2, 4 to 8).
    void QueryTab(int ATab);

    // A tab of the frame's own: its quote-type list, grid, timer (the
    // real-time tabs) and dates (the history tabs).
    struct TLegTab {
        int Tab = 0;
        QComboBox* Type = nullptr;  // the repo code list on tab 6
        TZrBQGridView* Grid = nullptr;
        QTimer* Timer = nullptr;
        QDateEdit* From = nullptr;
        QDateEdit* To = nullptr;
        QToolButton* Query = nullptr;
        QToolButton* Export = nullptr;
    };
    const TLegTab* Tab(int ATab) const;

    QTabWidget* RzPageControl1;
    TfrmBQMMTodayForm* FTodayHQForm;
    TfrmBQMMTodayForm* FTodayHQDetailForm;
    TfrmBQMMHistoryForm* FHistoryHQDetail;
    TfrmBQMMHistoryForm* FFirstTradeHistoryHQDetail;
    TfrmBQMMHistoryForm* FMaturityHistoryHQDetail;

private:
    void AddLegTab(int ATab, const char* ASheet, const char* ACaption, const char* AGridName, const char* ATimer,
                   bool AHistory);
    void DeclareTabColumns(const TLegTab& ATab);
    std::vector<TLegTab> FTabs;
};

// Commands 3008, 3009 and 3010: the money market's page with the frame of
// its command.
class TfrmBQMMQGlobalMainPage : public TfrmBQGlobalBasePage {
public:
    TfrmBQMMQGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv, std::uint32_t ACommandID);
    void PageEnter() override;
    void PageLeave() override;
    TfrmBQBaseFrame* Frame() const { return FFrame; }
    std::uint32_t CommandId() const { return FCommandId; }

private:
    TfrmBQBaseFrame* FFrame = nullptr;
    std::uint32_t FCommandId;
};

}  // namespace bond::quotes::ui
