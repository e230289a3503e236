/*
 * Lays out tabbed grids for one instrument and asks for the data of the tab on show. The
 * constructor makes six grids for a bond or three for the money-market kinds and stores them in
 * tab order, so one index finds both a tab's grid and its request. A tab change or a call from the
 * host runs QueryGridByTabIndex, which builds the request from kind, index, code and server day
 * and passes it to DoQuery with the grid to fill.
 */
#include "bond/quotes/ui/ufrmBQQuoteDetailForms.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "bond/base/uZrB1Utils.h"
#include "bond/quotes/ui/ufrmBQBestQuoteForm.h"
#include "core/datetime/ServerClock.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::quotes::ui {

namespace {

using Columns = std::vector<std::string>;

// One money-market tab: its title, the heading over its columns and the columns in display order.
// With an empty Cols the grid gets no band at all.
struct TTab {
    const char* Caption;
    const char* Band;
    Columns Cols;
};

const Columns kRateTail = {"成交量(万元)", "加权平均利率", "前收盘利率", "前加权平均利率"};

// AHead comes by value, so a list such as rates in moneyTabs stays unchanged and can go into the
// next tab too.
Columns join(Columns AHead, const Columns& ATail) {
    AHead.insert(AHead.end(), ATail.begin(), ATail.end());
    return AHead;
}

// The history adds the trade date after the short name and shows closing instead of latest values:
// 16 columns for today, 17 for the history.
void bondDailyColumns(TZrBQGrid& AGrid, bool AHistory) {
    Columns c = {"序号", "债券代码", "债券简称"};
    if (AHistory)
        c.push_back("成交日期");
    c.push_back("交易方式");
    c.push_back(AHistory ? "收盘净价" : "最新净价");
    c.push_back(AHistory ? "收盘收益率" : "最新收益率");
    AddBQBand(AGrid, "",
              join(c, {"成交量(万元)", "涨跌幅(%)", "加权平均净价", "加权平均收益率", "开盘净价", "最高净价",
                       "最低净价", "开盘收益率", "最高收益率", "最低收益率"}));
}

void bondDealColumns(TZrBQGrid& AGrid, bool AHistory) {
    Columns c = {"序号", "债券代码", "债券简称"};
    if (AHistory)
        c.push_back("成交日期");
    c.push_back("时间");
    c.push_back("交易方式");
    c.push_back(AHistory ? "成交净价" : "最新净价");
    c.push_back(AHistory ? "成交收益率" : "最新收益率");
    AddBQBand(AGrid, "", join(c, {"成交量(万元)", "涨跌幅(%)", "加权平均净价", "加权平均收益率"}));
}

// The money-market forms' three tabs.
std::vector<TTab> moneyTabs(TBQDetailKind AKind) {
    const char* code = AKind == TBQDetailKind::BuyoutRepo ? "交易品种"
                       : AKind == TBQDetailKind::Lending  ? "拆借代码"
                                                          : "回购代码";
    const Columns rates = {"开盘利率", "最高利率", "最低利率", "最新利率"};
    std::vector<TTab> tabs;
    // Lending has no today's quotes. The empty entry still holds index 0, so deals stay at 1 and
    // the history at 2 for every kind.
    if (AKind == TBQDetailKind::Lending)
        tabs.push_back({"今日行情", "", {}});
    else
        tabs.push_back({"今日行情", "日期", join(join({"序号", code}, rates), kRateTail)});
    if (AKind == TBQDetailKind::Lending)
        tabs.push_back({"今日成交明细", "日期",
                        join({"序号", code, "时间", "开盘利率", "最新利率", "最高利率", "最低利率"}, kRateTail)});
    else
        tabs.push_back({"今日成交明细", "日期", join(join({"序号", code, "时间"}, rates), kRateTail)});
    if (AKind == TBQDetailKind::BuyoutRepo)
        tabs.push_back({"近一月日行情", "日期", join(join({"序号", code, "交易日期"}, rates), kRateTail)});
    else
        tabs.push_back({"近一月日行情", "",
                        join({"序号", code, "日期", "开盘利率", "最高利率", "最低利率", "收盘利率"}, kRateTail)});
    return tabs;
}

}  // namespace

TfrmBQQuoteDetailForm::TfrmBQQuoteDetailForm(TBQFormEnv AEnv, TBQDetailKind AKind, QWidget* AParent)
    : TfrmBQBaseWorkForm(std::move(AEnv), AParent), FKind(AKind) {
    setObjectName(QStringLiteral("frmBQQuoteDetailForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcChild = new QTabWidget(this);
    layout->addWidget(pcChild);
    const gfx::Color colour = gfx::rgb(241, 246, 250);
    if (AKind == TBQDetailKind::Bond) {
        const char* const captions[] = {"今日报价明细",   "今日行情",     "今日成交明细",
                                        "近一月历史报价", "近一月日行情", "近一个月成交明细"};
        // The remainder of i by 3 picks the column set, and the second three are the histories: i
        // = 4 gives remainder 1, the daily columns with the date.
        for (int i = 0; i < 6; ++i) {
            auto* tab = new QWidget(pcChild);
            pcChild->addTab(tab, QString::fromUtf8(captions[i]));
            TZrBQGridView* view = CreateGridView(tab, std::string("BQBondDetail") + std::to_string(i));
            TZrBQGrid& grid = view->bqGrid();
            grid.Color = colour;
            if (i % 3 == 0)
                AddBQQuoteColumns(grid, i == 3, Env().Context);
            else if (i % 3 == 1)
                bondDailyColumns(grid, i == 4);
            else
                bondDealColumns(grid, i == 5);
            grid.DrawDataCellType = i % 3 == 0 ? kBQDrawPlain : kBQDrawColoured;
            view->refresh();
            FTabGrids.push_back(view);
        }
    } else {
        const std::vector<TTab> tabs = moneyTabs(AKind);
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            auto* tab = new QWidget(pcChild);
            pcChild->addTab(tab, QString::fromUtf8(tabs[i].Caption));
            TZrBQGridView* view = CreateGridView(tab, std::string("BQMoneyDetail") + std::to_string(i));
            TZrBQGrid& grid = view->bqGrid();
            grid.Color = colour;
            if (!tabs[i].Cols.empty())
                AddBQBand(grid, tabs[i].Band, tabs[i].Cols);
            if (i == 2)
                grid.SetIsShowBand(false);
            view->refresh();
            FTabGrids.push_back(view);
        }
        // The empty first tab is hidden, not removed, which keeps tab and grid indexes equal.
        if (AKind == TBQDetailKind::Lending) {
            pcChild->setTabVisible(0, false);
            pcChild->setCurrentIndex(1);
        }
    }
    // Connected last, because adding the first tab and the switch to tab 1 change the current
    // index and would otherwise query during construction.
    connect(pcChild, &QTabWidget::currentChanged, this,
            [this](int) { core::Guarded(this, [this] { QueryGridByTabIndex(); }); });
}

void TfrmBQQuoteDetailForm::ClearGrids() {
    for (TZrBQGridView* view : FTabGrids) {
        view->bqGrid().ClearRows();
        view->refresh();
    }
}

void TfrmBQQuoteDetailForm::QueryGridByTabIndex() {
    FThread.check();
    // A bond form without a code empties all its grids, not just the shown one, so no rows of an
    // earlier bond remain. The other kinds go on with an empty code.
    if (FKind == TBQDetailKind::Bond && FZelmCode.empty()) {
        ClearGrids();
        return;
    }
    const int index = pcChild->currentIndex();
    // The index is -1 without a current tab, and a tab the host appends lies past the stored
    // grids: a seventh one on a bond form has index 6.
    if (index < 0 || index >= static_cast<int>(FTabGrids.size()))
        return;
    const auto day = core::ServerDay(Env().Now());
    // The day as a yyyymmdd number: year 2024, month 3, day 5 gives 20240000 + 300 + 5 = 20240305.
    const std::int32_t today = int(day.year()) * 10000 + int(unsigned(day.month())) * 100 + int(unsigned(day.day()));
    const TBQGridRequest request = QuoteDetailRequest(FKind, index, FZelmCode, today);
    if (request.Command.empty())
        return;
    DoQuery(*FTabGrids[std::size_t(index)], request.Command, request.DataSource, request.HasBandTime,
            request.IsLastAlwaysBottom);
}

}  // namespace bond::quotes::ui
