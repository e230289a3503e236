// The multi-chart grids on a test frame with a recording request adapter:
// paging a sector, the size keys and menu, focus and Enter, the multi-cycle
// views and the empty boxes they paint, and the cells' data lines.

#include "core/sector/tests/SectorFakes.h"
#include "quotes/chartpanels/ChartPanelsStartup.h"
#include "quotes/chartpanels/KLineFixWidgets.h"
#include "quotes/chartpanels/MultiChartGrids.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/lines/KLineInfoObject.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace quotes::chartpanels {
namespace {

class Adapter : public widgets::IHQNetAdapter {
public:
    void FireRequests(bool, bool) override {}
    void SubscribeData(widgets::THQBaseWidget* w) override { subscribed.push_back(w->ID()); }
    void SubscribeData(widgets::IZrHQSecurityNew*, const std::vector<std::int32_t>&, std::uint32_t id) override {
        subscribed.push_back(id);
    }
    void UnSubscribeData(widgets::THQBaseWidget* w) override { unsubscribed.push_back(w->ID()); }
    void UnSubscribeData(widgets::IZrHQSecurityNew*) override {}
    void ProcessObjRequest(widgets::THQBaseWidget* w) override {
        requested.push_back(w->ID());
        askedOn[w->ID()] = w->DataObject() ? w->DataObject()->GetSecurityID() : "(no data object)";
    }
    void ProcessSubObjRequest(widgets::THQBaseWidget*) override {}
    std::vector<widgets::THQBaseWidget*> GetLastVisibleObjects() override { return {}; }
    bool Disable() const override { return false; }
    void SetDisable(bool) override {}
    std::vector<std::uint32_t> subscribed, unsubscribed, requested;
    // The security of the data object each request went out on, by widget.
    std::map<std::uint32_t, std::string> askedOn;
};

// A page frame that knows one sector and, as the program's, gives related
// widgets a shared data object.
class Frame : public widgets::TGraphicsFrameEx {
public:
    Frame() {
        SectorByName = [](const std::string& name) -> ZrPtr<IZrSector> {
            return name == "银行" ? zrMake<fakes::Sector>(name, TStringList{"601398.SH", "600036.SH", "601398.SH"})
                                  : nullptr;
        };
        DataObjectFactory = [] { return std::make_shared<widgets::test::DataObjectDouble>(); };
    }
    ~Frame() override { RemoveAllGraphics(); }
    widgets::IHQNetAdapter* GetNetAdapter() const override { return &adapter; }
    mutable Adapter adapter;
};

class MenuHost : public widgets::test::TestHost {
public:
    using TestHost::TestHost;
    int PopupMenu(const std::vector<widgets::TMenuItem>& items, gfx::Point) override {
        for (const widgets::TMenuItem& item : items)
            if (item.Caption == choose)
                return item.Command;
        return 0;
    }
    std::string choose;
};

template <class Base>
class Posting : public Base {
public:
    std::vector<std::uint32_t> posted;

protected:
    void PostToFrame(std::uint32_t msg) override { posted.push_back(msg); }
};

struct Grids : ::testing::Test {
    MenuHost host{301, 250, true};
    Frame frame;
    void SetUp() override {
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        registerStartupChartPanels();
        frame.AttachHost(&host);
    }
    template <class G>
    G* Make() {
        auto* g = new G;
        g->SetID(widgets::NewGraphicsObjectID());
        g->SetControlRect({0, 0, 301, 250}, false);
        frame.AddGraphics(g);
        g->OnInitialize();
        g->SetVisible(true);
        return g;
    }
    static std::vector<std::string> ShownCodes(const TMultiChartGrid& g) {
        std::vector<std::string> codes;
        for (const auto& cell : g.Cells())
            if (cell.box->SelfVisible())
                codes.push_back(cell.kline->Code().GetZelmCode());
        return codes;
    }
    // The grid's own painting: empty boxes are its rectangles.
    int EmptyBoxes(TMultiChartGrid& g) {
        gfx::RecordingCanvas dc(301, 250);
        gfx::Rect rc{0, 0, 301, 250}, inv = rc;
        g.PaintGP(dc, rc, inv);
        int n = 0;
        for (const auto& op : dc.ops())
            n += op.kind == gfx::OpKind::Rectangle;
        return n;
    }
};

std::vector<std::string> GridCodes(int from, int to) {
    std::vector<std::string> codes;
    for (int i = from; i <= to; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "6000%02d.SH", i);
        codes.push_back(text);
    }
    return codes;
}

TEST_F(Grids, ASectorOfTwentyPagesThroughAThreeByThreeGrid) {
    auto* g = Make<Posting<TGPMultiKLineContainer>>();
    ASSERT_EQ(g->Cells().size(), 16u);
    std::vector<std::string> codes = GridCodes(1, 20);
    std::reverse(codes.begin(), codes.end());
    codes.push_back("600001.SH");  // a duplicate goes
    g->SetCodes(codes);
    EXPECT_EQ(ShownCodes(*g), GridCodes(1, 9));
    // The shown K-lines, and only they, asked for their history.
    for (const auto& cell : g->Cells()) {
        const auto& asked = frame.adapter.requested;
        EXPECT_EQ(std::count(asked.begin(), asked.end(), cell.kline->ID()) > 0, cell.box->SelfVisible());
    }
    // Cells 100 pixels wide: 301 / 3 rounded; the K-line fills its cell.
    EXPECT_EQ(g->Cells()[1].box->GetControlRect(), (gfx::Rect{100, 0, 200, 83}));
    EXPECT_EQ(g->Cells()[0].kline->Caption(), "KLineFix:0");
    EXPECT_EQ(g->Cells()[0].pane->IndexType(), 1);
    EXPECT_EQ(g->Cells()[0].kline->OnDbClickSwitchPage(), "kline2");

    EXPECT_FALSE(g->OnKeyUp(34, 0));  // Page Down
    EXPECT_EQ(ShownCodes(*g), GridCodes(10, 18));
    EXPECT_EQ(EmptyBoxes(*g), 0);
    EXPECT_FALSE(g->OnKeyUp(34, 0));
    EXPECT_EQ(ShownCodes(*g), GridCodes(19, 20));
    EXPECT_EQ(EmptyBoxes(*g), 7);
    EXPECT_TRUE(g->OnKeyUp(34, 0));  // nothing follows
    EXPECT_EQ(ShownCodes(*g), GridCodes(19, 20));
    EXPECT_FALSE(g->OnKeyUp(33, 0));  // Page Up
    EXPECT_EQ(ShownCodes(*g), GridCodes(10, 18));
    // Hidden cells ended their subscriptions.
    EXPECT_FALSE(frame.adapter.unsubscribed.empty());
}

TEST_F(Grids, SizeKeysMenuFocusAndEnter) {
    auto* g = Make<Posting<TGPMultiKLineContainer>>();
    g->SetCodes(GridCodes(1, 20));
    // Enter without a focused cell does nothing and reports handled.
    EXPECT_TRUE(g->OnKeyDown(13, 0));
    EXPECT_TRUE(g->posted.empty());

    while (!g->OnKeyUp(40, 0)) {  // Down to 4x4
    }
    EXPECT_EQ(g->Grid(), (GridSize{4, 4}));
    EXPECT_EQ(ShownCodes(*g).size(), 16u);
    std::vector<GridSize> walked;
    while (!g->OnKeyUp(38, 0))
        walked.push_back(g->Grid());
    EXPECT_EQ(walked.size(), 8u);
    EXPECT_EQ(g->Grid(), (GridSize{2, 1}));
    EXPECT_EQ(ShownCodes(*g), GridCodes(1, 2));

    host.choose = "4x3";
    gfx::Point p{5, 5};
    g->OnRButtonDown(0, p);
    EXPECT_EQ(g->Grid(), (GridSize{4, 3}));
    host.choose = "3x4";
    g->OnRButtonDown(0, p);
    EXPECT_EQ(g->Grid(), (GridSize{3, 4}));

    gfx::Point inSecond{120, 10};  // 301 / 4 = 75 wide: the second cell
    g->OnLButtonDown(0, inSecond);
    EXPECT_EQ(g->FocusIndex(), 1);
    EXPECT_TRUE(g->OnKeyDown(13, 0));
    EXPECT_EQ(g->posted, (std::vector<std::uint32_t>{2045}));
}

TEST_F(Grids, MultiCycleViews) {
    auto* g = Make<Posting<TGPMultiCycleContainer>>();
    ASSERT_EQ(g->Cells().size(), 15u);
    ASSERT_NE(g->MinuteChart(), nullptr);
    EXPECT_EQ(g->Cells()[0].kline->Caption(), "KLineFix:1");
    g->UpdateCells();
    EXPECT_TRUE(g->MinuteChart()->SelfVisible());
    EXPECT_EQ(g->MinuteChart()->Code().GetZelmCode(), "600000.SH");
    std::vector<int> cycles;
    for (const auto& cell : g->Cells())
        if (cell.box->SelfVisible())
            cycles.push_back(cell.kline->CycleType());
    EXPECT_EQ(cycles, (std::vector<int>{1120, 1121, 1122, 1123, 1124, 1125, 1126, 1127}));
    EXPECT_EQ(EmptyBoxes(*g), 0);

    EXPECT_FALSE(g->OnKeyUp(34, 0));
    EXPECT_EQ(g->StartIndex(), 9);
    EXPECT_FALSE(g->MinuteChart()->SelfVisible());
    cycles.clear();
    for (const auto& cell : g->Cells())
        if (cell.box->SelfVisible())
            cycles.push_back(cell.kline->CycleType());
    EXPECT_EQ(cycles, (std::vector<int>{1128}));
    EXPECT_EQ(EmptyBoxes(*g), 8);
    EXPECT_TRUE(g->OnKeyUp(34, 0));

    EXPECT_FALSE(g->OnKeyUp(33, 0));
    EXPECT_EQ(g->StartIndex(), 0);
    EXPECT_TRUE(g->MinuteChart()->SelfVisible());

    // The intraday chart's cell opens the intraday page, another the K-line page.
    gfx::Point onMinute{10, 10};
    g->OnLButtonDown(0, onMinute);
    EXPECT_EQ(g->FocusIndex(), 0);
    EXPECT_TRUE(g->OnKeyDown(13, 0));
    gfx::Point onWeek{210, 10};
    g->OnLButtonDown(0, onWeek);
    EXPECT_EQ(g->FocusIndex(), 2);
    EXPECT_TRUE(g->OnKeyDown(13, 0));
    EXPECT_EQ(g->posted, (std::vector<std::uint32_t>{2044, 2045}));
}

TEST_F(Grids, ASectorFillsTheGridSortedAndAnUnknownOneEmptiesIt) {
    auto* g = Make<Posting<TGPMultiKLineContainer>>();
    g->SetSector("银行");
    EXPECT_EQ(g->Codes(), (std::vector<std::string>{"600036.SH", "601398.SH"}));
    EXPECT_EQ(ShownCodes(*g), g->Codes());
    g->SetSector("没有");
    EXPECT_TRUE(g->Codes().empty());
    EXPECT_TRUE(ShownCodes(*g).empty());
    EXPECT_EQ(EmptyBoxes(*g), 9);
}

// Opened after a board, the grid shows the board's securities (it showed
// nothing: no one gave it a sector); shown again after another list, that one.
// Each shown K-line asks for its bars on a data object of the frame's that
// names its security, shared by its data line and pane, as the K-line page's
// chart does (the cells had none: no request reached the server, no bar
// was drawn).
TEST_F(Grids, TheGridShowsTheSecuritiesTheFrameWentThrough) {
    frame.m_lsCurSectorElement = {"600036.SH", "601398.SH", "600000.SH"};
    auto* g = Make<Posting<TGPMultiKLineContainer>>();
    const auto askedOnOwnData = [&] {
        for (const auto& cell : g->Cells()) {
            if (!cell.box->SelfVisible())
                continue;
            const std::string code = cell.kline->Code().GetZelmCode();
            EXPECT_EQ(frame.adapter.askedOn[cell.kline->ID()], code);
            ASSERT_NE(cell.kline->DataObject(), nullptr) << code;
            EXPECT_EQ(cell.pane->DataObject(), cell.kline->DataObject()) << code;
            EXPECT_EQ(cell.info->DataObject(), cell.kline->DataObject()) << code;
        }
    };
    EXPECT_EQ(ShownCodes(*g), (std::vector<std::string>{"600000.SH", "600036.SH", "601398.SH"}));
    askedOnOwnData();
    g->SetVisible(false);
    frame.m_lsCurSectorElement = GridCodes(1, 12);
    g->SetVisible(true);
    EXPECT_EQ(g->Codes().size(), 12u);
    EXPECT_EQ(ShownCodes(*g), GridCodes(1, 9));
    askedOnOwnData();
    // A frame without a list keeps what the grid has.
    g->SetVisible(false);
    frame.m_lsCurSectorElement.clear();
    g->SetVisible(true);
    EXPECT_EQ(ShownCodes(*g), GridCodes(1, 9));
}

TEST_F(Grids, ACellsDataLineSitsOnTopAndShowsTheNewestBar) {
    auto* g = Make<TGPMultiKLineContainer>();
    g->SetCodes({"600000.SH"});
    frame.FireOnGlyphChange();  // the frame's pass after a layout: the panes find their container
    const TMultiChartGrid::TCell& cell = g->Cells().front();
    ASSERT_NE(cell.info, nullptr);
    const gfx::Rect box = cell.box->GetControlRect(), line = cell.info->GetControlRect();
    EXPECT_EQ(line.top, box.top);
    EXPECT_EQ(line.height(), 20);
    EXPECT_GE(cell.kline->GetControlRect().top, line.bottom);
    // Below it the bars take three parts of the rest, the pane one.
    const gfx::Rect bars = cell.kline->GetControlRect(), pane = cell.pane->GetControlRect();
    EXPECT_EQ(pane.top, bars.bottom);
    EXPECT_LE(pane.bottom, box.bottom);  // above the date strip
    EXPECT_NEAR(bars.height(), 3 * pane.height(), 3);

    // The price pane fills the line: date, close and change of its newest bar only.
    charts::kit::VectorSource src;
    src.MakeDays(30);
    for (double c : src.data[charts::kItemClose]) {
        src.data[102].push_back(c - 20);
        src.data[133].push_back(1.5);
        src.data[103].push_back(2);
        src.data[104].push_back(3);
    }
    cell.box->SetSource(&src);
    cell.kline->OnDataUpdate(true);
    std::vector<std::string> names, values;
    for (const auto& p : cell.info->Pieces()) {
        names.push_back(p.Name);
        values.push_back(p.Value);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"日期", "收盘价标题", "收盘价值", "涨跌和涨跌幅标题", "涨跌和涨跌幅的值"}));
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), std::to_string(src.dates.back()));
}

TEST_F(Grids, RegisteredByTag) {
    std::unique_ptr<widgets::THQBaseWidget> k(widgets::WidgetRegistry().CreateWidgetByTag("MULTIKLINE"));
    std::unique_ptr<widgets::THQBaseWidget> c(widgets::WidgetRegistry().CreateWidgetByTag("MULTICYCLE"));
    ASSERT_NE(k, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(k->GetWidgetType(), 10114);
    EXPECT_EQ(c->GetWidgetType(), 10115);
}

}  // namespace
}  // namespace quotes::chartpanels
