#pragma once

// The interest-rate swaps (command 3004 "SWAP"): four tabs made on their
// first visit, each two configured grids side by side (fixed against
// floating on the left, floating against floating on the right): the
// current quotes with a scatter of each party's bids and asks by term, the
// real-time market, and the quotes' and the market's history. The current
// tabs filter their rows in the client and refresh every 45 seconds in
// trading hours while they show and the page is active; the histories send
// their filters to the service. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bond/base/ui/ufrmB1BaseFrame.h"
#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "bond/quotes/ui/uZrSwapFilters.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"
#include "core/contracts/IPage.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTabWidget;
class QTimer;

namespace tzmchart {
class TZMChart;
}
namespace zmcombo {
class TZMComboBox;
}
namespace bond::base::ui {
class TZrB1GridMenu;
class TZrB1GridView;
}  // namespace bond::base::ui

namespace bond::quotes::ui {

// The scatter of one reference rate's quotes: a legend entry per party and
// its bids ("●") and asks ("▲") by term, one colour per party.
class TfrmSwapDiagram : public QWidget {
public:
    explicit TfrmSwapDiagram(QWidget* AParent);
    ~TfrmSwapDiagram() override;
    // Rebuilds the chart from the grid's shown rows; a grid without the
    // columns it reads leaves the chart as it was.
    void DrawScatter(base::ui::TZrB1Grid& AGrid, const std::string& AIRKind, TSwapScatterType AType);
    tzmchart::TZMChart* Chart() const { return FChart; }
    // The parties drawn last (for tests).
    const std::vector<TSwapParty>& Parties() const { return FParties; }

private:
    tzmchart::TZMChart* FChart;
    std::vector<TSwapParty> FParties;
    struct TPointObject;
    std::vector<std::unique_ptr<TPointObject>> FObjects;
};

// A tick-list filter of a grid's column.
struct TSwapFilter {
    zmcombo::TZMComboBox* Box = nullptr;
    std::string Column;
    bool AllOff = false;
};

// One tab: two grids and their filters.
class TfrmSwapFrame : public base::ui::TfrmB1BaseFrame {
public:
    enum TKind { IRSQuote, RealTime, HisQuotePrice, HisQuotes };
    TfrmSwapFrame(TKind AKind, TBQFormEnv AEnv, QWidget* AParent);
    TKind Kind() const { return FKind; }
    // The refresh of the current tabs; the histories have none.
    void SetTimerState(bool AEnabled);
    // The refresh: both grids again, in trading hours only.
    void TimerTick();
    void QuerySide(int ASide);
    base::ui::TZrB1GridView* Grid(int ASide) const { return FGrids[std::size_t(ASide)]; }
    std::vector<TSwapFilter>& Filters(int ASide) { return FFilters[std::size_t(ASide)]; }
    // A filter of a side changed (its ticks as the list shows them).
    void FilterChanged(int ASide, TSwapFilter& AFilter);
    // The current quotes' chart: the rates of the shown rows, then the scatter.
    void RefreshChartRates();
    void DrawIRSChart();

    QTimer* Timer = nullptr;
    TfrmSwapDiagram* Diagram = nullptr;
    QComboBox* cbbIRKindChart = nullptr;
    QCheckBox* chkBid = nullptr;
    QCheckBox* chkAsk = nullptr;
    std::array<QDateEdit*, 2> dtpBegin{}, dtpEnd{};
    // The grids' menu: "导出Execl" of the grid it was opened on.
    base::ui::TZrB1GridMenu* pmGrid = nullptr;

private:
    TSwapFilter& AddFilter(int ASide, QWidget* ABar, const char* ALabel, const char* AName, std::string AColumn);
    void DataIn(int ASide);
    // The ticked texts in the list's edit.
    void ShowTicks(TSwapFilter& AFilter);
    void FillHistoryCombos();
    std::string HistoryParams(int ASide) const;

    TKind FKind;
    TBQFormEnv FEnv;
    std::array<base::ui::TZrB1GridView*, 2> FGrids{};
    std::array<std::vector<TSwapFilter>, 2> FFilters;
    base::ui::TZrB1GridView* FCbbGrid = nullptr;
    platform::ThreadAffinity FFrameThread;
};

class TfrmB1SwapMainFrame : public base::ui::TfrmB1BaseFrame {
public:
    TfrmB1SwapMainFrame(TBQFormEnv AEnv, QWidget* AParent);
    // Every timer off, the active tab's frame made when new, its timer on.
    void pgeMainChange();
    void SetTimerState(bool AEnable);
    TfrmSwapFrame* GetModule(int ATab) const;
    void SetOnEditEnter(TNotify AValue) override;
    void SetOnEditExit(TNotify AValue) override;

    QTabWidget* pgeMain;

private:
    TBQFormEnv FEnv;
    std::array<TfrmSwapFrame*, 4> FModules{};
};

class TfrmB1SwapGlobalMainPage : public base::ui::TfrmB1GlobalBasePage {
public:
    TfrmB1SwapGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv);
    std::int32_t GetToolButtonCount() override { return std::int32_t(FToolItems.size()); }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;
    void PageEnter() override;
    void PageLeave() override;
    TfrmB1SwapMainFrame* MainFrame() const { return FMainFrame; }

private:
    TfrmB1SwapMainFrame* FMainFrame;
    std::vector<TMbToolItem> FToolItems;
};

}  // namespace bond::quotes::ui
