#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/quotes/ui/tests/BQUiKit.h"
#include "bond/quotes/ui/uZrSwapFilters.h"
#include "bond/quotes/ui/ufrmB1SwapGlobalMainPage.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "testkit/Paths.h"

namespace bond::quotes::ui {
namespace {

using base::ui::TZrB1Grid;

TEST(SwapFilters, TickListsKeepAllOrTheOthers) {
    const struct {
        std::vector<std::string> indexes, texts;
        bool allWasOff;
        std::string want;
        bool allOff;
    } cases[] = {
        // "1Y" ticked while "全部" was: "1Y" alone.
        {{"0", "5"}, {"全部", "1Y"}, false, "5", true},
        // "全部" ticked again over "1Y": "全部" alone.
        {{"0", "5"}, {"全部", "1Y"}, true, "0", false},
        {{}, {}, true, "0", false},
        {{"3", "5"}, {"6M", "1Y"}, true, "3,5", true},
        {{"0", "1"}, {"全部", "正在更新"}, false, "0", false},
        {{"0"}, {"全部"}, false, "0", false},
    };
    for (const auto& c : cases) {
        const TSwapTicks t = NormalizeSwapTicks(c.indexes, c.texts, c.allWasOff);
        EXPECT_EQ(t.Indexes, c.want);
        EXPECT_EQ(t.AllOff, c.allOff) << c.want;
    }
}

TEST(SwapFilters, TermsSortByUnitThenNumber) {
    std::vector<std::string> terms = {"10Y", "1Y", "6M", "2Y", "1M", "9M", "3M"};
    std::sort(terms.begin(), terms.end(),
              [](const std::string& a, const std::string& b) { return CompareTermText(a, b) < 0; });
    EXPECT_EQ(terms, (std::vector<std::string>{"1M", "3M", "6M", "9M", "1Y", "2Y", "10Y"}));
    EXPECT_LT(CompareTermText("7D", "1M"), 0);
    // A number part that is none falls back to text order.
    EXPECT_EQ(CompareTermText("xY", "1Y") < 0, std::string("xY") < std::string("1Y"));
    EXPECT_LT(CompareTermText("", "1Y"), 0);
    EXPECT_EQ(CompareTermText("3M", "3M"), 0);
}

// The service reads no quoting: an item that would split, add or end a
// part is left out, as every bond command leaves it out.
TEST(SwapFilters, HistoryListsLeaveOutWhatWouldSplitOrEndAValue) {
    EXPECT_EQ(SwapListText({"全部"}), "全部");
    EXPECT_EQ(SwapListText({"1Y", "Shibor 3M", "a,b", "say \"x\"", "FR007"}), "1Y,FR007");
    EXPECT_EQ(SwapListText({"a=b", "ok", std::string("c\nd"), "1 x=2", "[r]", "a;b"}), "ok");
}

// A grid of swap quotes from rows of texts: party, rate, term, years, bid, ask.
struct Quotes {
    TZrB1Grid grid;
    explicit Quotes(const std::vector<std::vector<std::string>>& ARows) {
        grid.LoadFromStream(
            "<grid c=\"T\"><B n=\"\"><C c=\"报价方\" n=\"bidPart\"/><C c=\"参考利率\" n=\"referenceRate\"/>"
            "<C c=\"期限\" n=\"term\"/><C c=\"年\" n=\"doubleTerm\"/><C c=\"Bid\" n=\"Bid\"/><C c=\"Ask\" "
            "n=\"Ask\"/></B></grid>");
        for (const auto& row : ARows) {
            TZrF9DataGridNode* node = grid.Nodes().AddNode();
            for (std::size_t c = 0; c < row.size(); ++c)
                node->SetValue(grid.Columns().GetColumn(int(c))->Tag(), row[c]);
        }
    }
};

TEST(SwapFilters, EachPartyKeepsItsOwnColourWhateverItsPoints) {
    const std::string null = "1.7976931348623157e308";
    std::vector<std::vector<std::string>> rows = {{"甲", "FR007", "1Y", "1", "2.1", "2.2"},
                                                  {"乙", "FR007", "1Y", "1", null, "2.25"},
                                                  {"丙", "FR007", "2Y", "2", "2.3", "2.4"},
                                                  {"甲", "FR007", "2Y", "2", "2.31", "2.41"},
                                                  {"丁", "Shibor3M", "1Y", "1", "2.5", "2.6"}};
    for (int i = 0; i < 12; ++i)
        rows.push_back({"p" + std::to_string(i), "FR007", "5Y", "5", "2.5", "2.6"});
    Quotes q(rows);
    auto parties = SwapScatter(q.grid, "FR007", TSwapScatterType::All);
    ASSERT_TRUE(parties);
    ASSERT_EQ(parties->size(), 15u);
    EXPECT_EQ((*parties)[0].Name, "甲");
    EXPECT_EQ((*parties)[0].Bids.size(), 2u);
    // The party without bids has its entry and its ask, no bid; the next keeps slot 2.
    EXPECT_EQ((*parties)[1].Bids.size(), 0u);
    EXPECT_EQ((*parties)[1].Asks.size(), 1u);
    EXPECT_EQ((*parties)[2].Slot, 2);
    EXPECT_EQ((*parties)[14].Slot, 0) << "a fifteenth party wraps around";
    EXPECT_EQ(SwapPartyColor(0), gfx::Color(0x663399));
    parties = SwapScatter(q.grid, "FR007", TSwapScatterType::Bid);
    EXPECT_TRUE((*parties)[0].Asks.empty());
    EXPECT_EQ(SwapScatter(q.grid, "ShiborON", TSwapScatterType::All)->size(), 0u);
    EXPECT_EQ(SwapScatter(q.grid, "FR007", TSwapScatterType::None)->size(), 0u);
    EXPECT_EQ(SwapPointHint((*parties)[0].Bids[0]),
              "参考利率: FR007\r\n报 价 方: 甲\r\n期    限: 1Y\r\n利 率 值: 2.1000");

    // The term list rebuilt in term order; rows off the ticks hidden.
    const auto list = RebuildSwapList(q.grid, "term", {"2Y"});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Items, (std::vector<std::string>{"全部", "1Y", "2Y", "5Y"}));
    EXPECT_EQ(list->Ticked, "2");
    EXPECT_FALSE(q.grid.Nodes().GetNode(0)->Visible());
    EXPECT_TRUE(q.grid.Nodes().GetNode(2)->Visible());
    EXPECT_FALSE(RebuildSwapList(q.grid, "nothing", {}));
    ShowAllSwapRows(q.grid);
    FilterSwapByColumn(q.grid, "bidPart", {"甲"});
    EXPECT_TRUE(q.grid.Nodes().GetNode(3)->Visible());
    EXPECT_FALSE(q.grid.Nodes().GetNode(1)->Visible());
    // A grid without the columns the scatter reads leaves the chart alone.
    TZrB1Grid empty;
    EXPECT_FALSE(SwapScatter(empty, "FR007", TSwapScatterType::All));
}

struct SwapPage : BQForms {
    std::size_t Count(const std::string& AHead) const { return Commands(AHead).size(); }
};

TEST_F(SwapPage, CurrentQuotesScatterAndOnlyTheActiveTabsTimer) {
    TfrmB1SwapGlobalMainPage page(nullptr, FormEnv());
    TfrmB1SwapMainFrame& main = *page.MainFrame();
    TfrmSwapFrame* quotes = main.GetModule(0);
    ASSERT_TRUE(quotes);
    TZrB1Grid& left = quotes->Grid(0)->b1Grid();
    ASSERT_TRUE(PumpUntil([&] { return left.Nodes().Count() > 50 && !quotes->Diagram->Parties().empty(); }));
    EXPECT_EQ(Last("report name=SwapFix2FLDataGrid").module, "Swap");
    EXPECT_EQ(Last("report name=SWAPUI.SwapFix2FLDataGrid").module, "QMA");
    EXPECT_EQ(quotes->Diagram->Parties().size(), 14u);
    EXPECT_EQ(quotes->cbbIRKindChart->currentText().toStdString(), "FR007");
    EXPECT_EQ(left.Bands().GetBand(0)->Caption, StandinServerDay());
    // The filters rebuilt from the rows: terms in term order.
    TSwapFilter& terms = quotes->Filters(0)[1];
    ASSERT_EQ(terms.Box->Items().size(), 11u);
    EXPECT_EQ(terms.Box->Items()[1], "1M");
    EXPECT_EQ(terms.Box->Items()[10], "10Y");
    // Ticking "1Y" under "全部" leaves "1Y"; the rows follow.
    terms.Box->SetChkList("0,5");
    quotes->FilterChanged(0, terms);
    EXPECT_EQ(terms.Box->SelectedItems(), std::vector<std::string>{"1Y"});
    for (int i = 0; i < left.Nodes().Count(); ++i)
        if (left.Nodes().GetNode(i)->Visible()) {
            EXPECT_EQ(left.GetCellDisplayStr(left.GetColumn("term"), left.Nodes().GetNode(i)), "1Y");
        }

    // Both marks unticked: the chart is empty.
    quotes->chkBid->setChecked(false);
    quotes->chkAsk->setChecked(false);
    EXPECT_TRUE(quotes->Diagram->Chart()->AllSe().Series.empty());
    quotes->chkBid->setChecked(true);
    quotes->chkAsk->setChecked(true);
    terms.Box->SetChkList("0,5");
    quotes->FilterChanged(0, terms);
    EXPECT_EQ(terms.Box->SelectedItems(), std::vector<std::string>{"全部"});

    // Timers: the active tab's only, 45 seconds; none once the page is left.
    page.PageEnter();
    EXPECT_TRUE(quotes->Timer->isActive());
    EXPECT_EQ(quotes->Timer->interval(), 45000);
    main.pgeMain->setCurrentIndex(2);
    EXPECT_FALSE(quotes->Timer->isActive());
    TfrmSwapFrame* history = main.GetModule(2);
    ASSERT_TRUE(history);
    ASSERT_TRUE(PumpUntil([&] { return Count("report name=SwapHisPriceFix") >= 1; }));
    const std::string asked = Last("report name=SwapHisPriceFix").command;
    EXPECT_NE(asked.find(" bidPart=全部 term=全部 referenceRate=全部 beginDate=20261222 endDate=20261229"),
              std::string::npos)
        << asked;
    const std::size_t before = Count("report name=SwapFix2FLDataGrid");
    main.pgeMain->setCurrentIndex(0);
    EXPECT_TRUE(quotes->Timer->isActive());
    QApplication::processEvents();
    EXPECT_EQ(Count("report name=SwapFix2FLDataGrid"), before) << "back on the tab: no query at once";
    // Outside trading hours a tick asks nothing.
    now = ServerMoment(18, 1);
    quotes->TimerTick();
    EXPECT_EQ(Count("report name=SwapFix2FLDataGrid"), before);
    page.PageLeave();
    EXPECT_FALSE(quotes->Timer->isActive());

    // A picture of the quotes and their scatter for a person to look at.
    page.resize(1200, 760);
    page.show();
    QApplication::processEvents();
    quotes->DrawIRSChart();
    QApplication::processEvents();
    const QString folder = QString::fromStdString((testkit::binDir().parent_path() / "bond-quotes").string());
    QDir().mkpath(folder);
    const QImage shot = page.grab().toImage();
    EXPECT_TRUE(shot.save(folder + "/swap-quotes.png"));
    // The first party's colour (0x663399 as 0x00BBGGRR: #993366) is among the points.
    const QImage chart = quotes->Diagram->grab().toImage();
    int first = 0;
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            first += chart.pixelColor(x, y) == QColor(0x99, 0x33, 0x66);
    EXPECT_GT(first, 20);
}

// The current quotes' refresh is a setting of the environment: it asks
// again by itself in trading hours, and ticks without asking after them.
TEST_F(SwapPage, TheRefreshRunsOnItsSettingInTradingHoursOnly) {
    TBQFormEnv env = FormEnv();
    env.SwapRefreshMs = 20;
    TfrmB1SwapGlobalMainPage page(nullptr, env);
    TfrmSwapFrame* quotes = page.MainFrame()->GetModule(0);
    ASSERT_TRUE(quotes && quotes->Timer);
    EXPECT_EQ(quotes->Timer->interval(), 20);
    ASSERT_TRUE(PumpUntil([&] { return Count("report name=SwapFix2FLDataGrid") >= 1 && manager->Running() == 0; }));
    int ticks = 0;
    QObject::connect(quotes->Timer, &QTimer::timeout, [&] { ++ticks; });
    page.PageEnter();
    std::size_t before = Count("report name=SwapFix2FLDataGrid");
    EXPECT_TRUE(PumpUntil([&] {
        QApplication::processEvents();
        return Count("report name=SwapFix2FLDataGrid") >= before + 2;
    }));
    now = ServerMoment(18, 1);
    ASSERT_TRUE(PumpUntil([&] { return manager->Running() == 0; }));
    before = Count("report name=SwapFix2FLDataGrid");
    ticks = 0;
    ASSERT_TRUE(PumpUntil([&] {
        QApplication::processEvents();
        return ticks >= 3;
    }));
    EXPECT_EQ(Count("report name=SwapFix2FLDataGrid"), before);
    page.PageLeave();
}

// Every tab's two grids share one menu, "导出Execl", which exports the grid
// it was opened on.
TEST_F(SwapPage, EveryGridExportsFromItsMenu) {
    TfrmB1SwapGlobalMainPage page(nullptr, FormEnv());
    TfrmB1SwapMainFrame& main = *page.MainFrame();
    page.resize(1200, 760);
    page.show();
    for (int tab = 0; tab < 4; ++tab) {
        main.pgeMain->setCurrentIndex(tab);
        TfrmSwapFrame* frame = main.GetModule(tab);
        ASSERT_TRUE(frame && frame->pmGrid);
        EXPECT_EQ(MenuTexts(*frame->pmGrid), std::vector<std::string>{"导出Execl"});
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(frame->Grid(side)->PopupMenu(), frame->pmGrid) << tab << side;
    }
    main.pgeMain->setCurrentIndex(0);
    TfrmSwapFrame* quotes = main.GetModule(0);
    ASSERT_TRUE(PumpUntil([&] {
        return quotes->Grid(0)->b1Grid().Nodes().Count() > 5 && quotes->Grid(1)->b1Grid().Nodes().Count() > 5;
    }));
    QApplication::processEvents();
    for (int side = 0; side < 2; ++side) {
        const std::filesystem::path file = dir / ("side" + std::to_string(side) + ".xls");
        SaveExportsTo(file);
        ASSERT_TRUE(ChooseFromGridMenu(*quotes->Grid(side), "mniExportExcel"));
        EXPECT_EQ(quotes->pmGrid->PopupGrid(), quotes->Grid(side));
        EXPECT_GT(std::filesystem::file_size(file), 0u) << side;
    }
}

}  // namespace
}  // namespace bond::quotes::ui
