// The sector grid of intraday charts on a real page frame, with sector
// report definitions read by the real loader from a temporary folder, a
// recording request adapter and fixture sectors: paging a sector of 20, the
// grid keys and menu, subscriptions kept while codes stay, picking, Enter
// and double clicks in a normal and a pad frame, the message of a sector
// that does not offer the grid, sector records, user sector edits, the
// layout attributes, and a picture of a 3 x 3 grid.

#include "quotes/chartpanels/ChartPanelsStartup.h"
#include "quotes/chartpanels/UGPMultiContainer.h"
#include "quotes/chartpanels/tests/MinuteGridKit.h"
#include "quotes/charts/ChartsStartup.h"
#include "testkit/Paths.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/VirtualControl.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <map>

namespace quotes::chartpanels {
namespace {

namespace reports = quotedata::reports;
using kit::Codes;
using kit::TypedSector;

class MultiContainerFrame : public widgets::TGraphicsFrameEx {
public:
    ~MultiContainerFrame() override { RemoveAllGraphics(); }
    widgets::IHQNetAdapter* GetNetAdapter() const override { return &net; }
    reports::TzrLoadReport* ReportLoader() override { return loader; }
    std::string SectorAnalysisPath() override { return path; }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : net.log)
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
    mutable widgets::test::NetAdapterDouble net;
    reports::TzrLoadReport* loader = nullptr;
    std::string path;
};

class MultiContainerMenuHost : public widgets::test::TestHost {
public:
    using TestHost::TestHost;
    int PopupMenu(const std::vector<widgets::TMenuItem>& items, gfx::Point) override {
        offered.clear();
        for (const widgets::TMenuItem& item : items)
            offered.push_back(item.Caption);
        for (const widgets::TMenuItem& item : items)
            if (item.Caption == choose)
                return item.Command;
        return 0;
    }
    std::string choose;
    std::vector<std::string> offered;
};

class PostingGrid : public TGPMultiContainer {
public:
    std::vector<std::uint32_t> posted;

protected:
    void PostToFrame(std::uint32_t msg) override { posted.push_back(msg); }
};

struct MultiContainer : ::testing::Test {
    testkit::TempDir dir{"multicontainer"};
    kit::SectorReports definitions{dir};
    widgets::TColorMgrEx scheme;
    kit::ChartSource source;  // outlives the frame's charts
    MultiContainerMenuHost host{600, 450, false};
    MultiContainerFrame frame;
    widgets::TGPPage* page = new widgets::TGPPage;
    PostingGrid* grid = new PostingGrid;
    ZrPtr<IZrSector> userRoot = new TypedSector("自选股", 5, {});
    ZrPtr<TypedSector> mine = new TypedSector("我的", 2, {"600001.SH", "600002.SH"}, userRoot);
    std::map<std::string, ZrPtr<IZrSector>> sectors;
    std::vector<quotedata::CodeData> signals;

    void SetUp() override {
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        registerStartupChartPanels();
        frame.loader = definitions.loader.get();
        frame.path = definitions.path;
        frame.m_colorMgr = &scheme;
        std::vector<std::string> twenty = Codes(1, 20);
        std::reverse(twenty.begin(), twenty.end());  // shown sorted
        sectors["二十"] = new TypedSector("二十", 2, twenty);
        sectors["全部A股"] = new TypedSector("全部A股", 1, {"000001.SZ", "600000.SH", "000002.SZ"});
        sectors["不提供"] = new TypedSector("不提供", 3, Codes(1, 5));
        sectors["我的"] = mine;
        frame.SectorByName = [this](const std::string& n) -> ZrPtr<IZrSector> {
            auto it = sectors.find(n);
            return it == sectors.end() ? nullptr : it->second;
        };
        frame.UserSectorRoot = [this] { return userRoot; };
        frame.DataObjectFactory = [] { return std::make_shared<widgets::test::DataObjectDouble>(); };
        frame.OnFireSignalProc = [this](widgets::TGraphicsFrameEx&, const quotedata::CodeData& c) {
            signals.push_back(c);
        };
        frame.AttachHost(&host);
        page->SetID(1);
        page->SetAlign(widgets::TAlign::alClient);
        page->SetVisible(true);
        grid->SetID(2);
        grid->SetAlign(widgets::TAlign::alClient);
        grid->SetVisible(true);
        page->AddChild(grid, false);
        frame.AddGraphics(page);
        frame.SetCurPage(page);
        grid->OnInitialize();
        frame.WMSize();
        Paint();
    }
    void Paint() {
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> codes;
        for (const TGPMinuteFixNoRequest* chart : grid->Charts())
            if (chart->SelfVisible())
                codes.push_back(chart->DataObject()->GetSecurityID());
        return codes;
    }
    // The grid's own painting: its empty boxes and focus frames.
    std::pair<int, int> BoxesAndFocus() {
        gfx::RecordingCanvas dc(600, 450);
        gfx::Rect rc{0, 0, 600, 450}, inv = rc;
        grid->PaintGP(dc, rc, inv);
        return {static_cast<int>(dc.opsOf(gfx::OpKind::Rectangle).size()),
                static_cast<int>(dc.opsOf(gfx::OpKind::Polyline).size())};
    }
};

TEST_F(MultiContainer, ASectorOfTwentyPagesThroughThreeByThreeAndUnchangedChartsKeepTheirSubscription) {
    ASSERT_EQ(grid->Charts().size(), 16u);
    EXPECT_EQ(grid->Charts()[5]->Caption(), "caption:5");
    EXPECT_EQ(grid->Charts()[0]->DataIDs(), TGPMultiContainer::ChartItems());
    EXPECT_EQ(grid->Charts()[0]->TimeTick(), 6000);
    EXPECT_TRUE(grid->Charts()[0]->DisableAutoRequest());
    grid->SetSector("二十");
    ASSERT_TRUE(grid->ShowData());
    EXPECT_EQ(Shown(), Codes(1, 9));
    EXPECT_EQ(frame.Count("subdata:"), 9);
    EXPECT_EQ(frame.Count("req:"), 9);
    // 600 / 3 = 200 wide, 450 / 3 = 150 high.
    EXPECT_EQ(grid->Charts()[4]->GetControlRect(), (gfx::Rect{200, 150, 400, 300}));

    // A refresh with the same codes subscribes and requests nothing again.
    grid->UpdateCells();
    EXPECT_EQ(frame.Count("subdata:"), 9);
    EXPECT_EQ(frame.Count("req:"), 9);

    struct Step {
        std::uint16_t key;
        bool taken;
        std::vector<std::string> shown;
        int emptyBoxes;
    };
    const Step steps[] = {
        {34, false, Codes(10, 18), 0},  // Page Down
        {34, false, Codes(19, 20), 7},  // the last page: seven empty slots
        {34, true, Codes(19, 20), 7},   // nothing follows
        {33, false, Codes(10, 18), 0},  // Page Up
        {33, false, Codes(1, 9), 0},    // the first page
        {33, true, Codes(1, 9), 0},     // nothing before it
    };

    for (const Step& s : steps) {
        const std::size_t from = frame.net.log.size();
        std::vector<bool> wasShown;
        for (const TGPMinuteFixNoRequest* chart : grid->Charts())
            wasShown.push_back(chart->SelfVisible());
        EXPECT_EQ(grid->OnKeyUp(s.key, 0), s.taken) << s.key;
        EXPECT_EQ(Shown(), s.shown);
        EXPECT_EQ(BoxesAndFocus().first, s.emptyBoxes);
        // A chart given a new code subscribes and requests once; a chart
        // hidden now ends its subscription; a chart hidden before is left
        // alone.
        const std::vector<std::string> step(frame.net.log.begin() + static_cast<std::ptrdiff_t>(from),
                                            frame.net.log.end());
        for (std::size_t i = 0; i < grid->Charts().size(); ++i) {
            const std::string id = std::to_string(grid->Charts()[i]->ID());
            const auto n = [&](const char* what) { return std::count(step.begin(), step.end(), what + id); };
            const bool shown = grid->Charts()[i]->SelfVisible();
            EXPECT_EQ(n("subdata:"), shown && !s.taken ? 1 : 0) << i;
            EXPECT_EQ(n("req:"), n("subdata:")) << i;
            if (!shown) {  // the frame's own hiding unsubscribes a request master too
                EXPECT_EQ(n("unsub:") > 0, wasShown[i]) << i;
            }
        }
    }
}

TEST_F(MultiContainer, GridKeysWalkTheSizesAndTheMenuKeepsTheStart) {
    grid->SetSector("二十");
    std::vector<GridSize> walked;
    while (!grid->OnKeyUp(38, 0))  // Up
        walked.push_back(grid->Grid());
    EXPECT_EQ(walked, (std::vector<GridSize>{{2, 3}, {3, 2}, {2, 2}, {1, 2}, {2, 1}}));
    EXPECT_EQ(grid->Grid(), (GridSize{2, 1}));
    EXPECT_EQ(Shown(), Codes(1, 2));
    while (!grid->OnKeyUp(40, 0)) {  // Down
    }
    EXPECT_EQ(grid->Grid(), (GridSize{4, 4}));
    EXPECT_EQ(Shown(), Codes(1, 16));

    host.choose = "3x3";
    gfx::Point p{5, 5};
    grid->OnRButtonDown(0, p);
    EXPECT_EQ(host.offered, (std::vector<std::string>{"2x1", "1x2", "2x2", "3x2", "2x3", "3x3", "4x3", "3x4", "4x4"}));
    EXPECT_FALSE(grid->OnKeyUp(34, 0));
    EXPECT_EQ(grid->StartIndex(), 9);
    host.choose = "3x4";
    grid->OnRButtonDown(0, p);
    EXPECT_EQ(grid->Grid(), (GridSize{3, 4}));
    EXPECT_EQ(grid->StartIndex(), 9);
    EXPECT_EQ(Shown(), Codes(10, 20));  // eleven of twelve slots
    EXPECT_EQ(BoxesAndFocus().first, 1);
}

TEST_F(MultiContainer, PickingEnterAndDoubleClicks) {
    grid->SetSector("二十");
    EXPECT_TRUE(grid->OnKeyDown(13, 0));  // nothing picked: taken, nothing posted
    EXPECT_TRUE(grid->posted.empty());
    EXPECT_FALSE(grid->OnKeyDown(65, 0));

    gfx::Point second{399, 10};  // the right edge belongs to the chart
    grid->OnLButtonDown(0, second);
    EXPECT_EQ(grid->FocusIndex(), 1);
    EXPECT_EQ(page->CurrentCode(), "600002.SH");
    EXPECT_EQ(BoxesAndFocus().second, 1);
    EXPECT_TRUE(grid->OnKeyDown(13, 0));
    EXPECT_EQ(grid->posted, (std::vector<std::uint32_t>{2044}));
    // Paging keeps the pick and hands the page the new code under it.
    grid->OnKeyUp(34, 0);
    EXPECT_EQ(page->CurrentCode(), "600011.SH");

    // A click on an empty slot clears the pick and its frame.
    grid->OnKeyUp(34, 0);  // 19 and 20 shown
    gfx::Point empty{500, 400};
    grid->OnLButtonDown(0, empty);
    EXPECT_EQ(grid->FocusIndex(), -1);
    EXPECT_EQ(BoxesAndFocus().second, 0);

    // A double click in a chart's plot: in a pad frame nothing happens and a
    // pick goes out as a signal; in any other frame the intraday page opens
    // through the frame's queue.
    TGPMinuteFixNoRequest* first = grid->Charts()[0];
    source.chart = first;
    kit::FillDay(source, 1);
    first->SetSource(&source);
    first->SetAnalyzer(kit::ShareScale());
    first->ChangeCode();
    first->OnDataUpdate(true);
    gfx::Point inFirst{100, 75};
    frame.FIsFreePad = true;
    signals.clear();
    grid->OnLButtonDown(0, inFirst);
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_EQ(signals[0].t, 1);
    EXPECT_EQ(signals[0].GetZelmCode(), "600019.SH");
    grid->posted.clear();
    EXPECT_TRUE(grid->OnKeyDown(13, 0));
    EXPECT_TRUE(grid->posted.empty());
    EXPECT_FALSE(first->OnLButtonDblClk(0, inFirst));
    EXPECT_EQ(frame.Messages().pump(), 0u);

    frame.FIsFreePad = false;
    page->SetCurrentCode("600001.SH");
    EXPECT_FALSE(first->OnLButtonDblClk(0, inFirst));
    EXPECT_EQ(page->CurrentCode(), "600019.SH");
    EXPECT_EQ(frame.Messages().pump(), 1u);  // the page changes: nothing of it is used after
}

TEST_F(MultiContainer, ASectorThatDoesNotOfferTheGridShowsOnlyTheMessage) {
    grid->SetSector("不提供");
    EXPECT_FALSE(grid->ShowData());
    EXPECT_EQ(grid->Codes(), Codes(1, 5));
    for (const TGPMinuteFixNoRequest* chart : grid->Charts())
        EXPECT_FALSE(chart->Visible());
    EXPECT_EQ(BoxesAndFocus(), (std::pair<int, int>{0, 0}));
    // A sector that offers it, with the same first members: the charts show
    // and subscribe again, since none was shown while the message was.
    const std::size_t from = frame.net.log.size();
    grid->SetSector("二十");
    EXPECT_TRUE(grid->ShowData());
    EXPECT_EQ(Shown(), Codes(1, 9));
    const std::vector<std::string> after(frame.net.log.begin() + static_cast<std::ptrdiff_t>(from),
                                         frame.net.log.end());
    for (const TGPMinuteFixNoRequest* chart : grid->Charts()) {
        EXPECT_EQ(chart->Visible(), chart->SelfVisible());
        const std::string id = std::to_string(chart->ID());
        EXPECT_EQ(std::count(after.begin(), after.end(), "subdata:" + id), chart->SelfVisible() ? 1 : 0);
    }
}

TEST_F(MultiContainer, SectorRecordsAndUnknownSectors) {
    auto sectorRecord = [](const std::string& name) {
        quotedata::CodeData c;
        c.Clear();
        c.t = 2;
        c.SetSectorName(name);
        return c;
    };
    grid->SetCode(sectorRecord("二十"), false);
    EXPECT_EQ(grid->SectorName(), "二十");
    ASSERT_FALSE(signals.empty());
    EXPECT_EQ(signals.back().t, 2);
    EXPECT_EQ(signals.back().GetSectorName(), "二十");
    // The sector shown already: nothing is reloaded.
    grid->OnKeyUp(34, 0);
    const std::size_t signalCount = signals.size();
    grid->SetCode(sectorRecord("二十"), false);
    EXPECT_EQ(grid->StartIndex(), 9);
    EXPECT_EQ(signals.size(), signalCount);
    // A name the frame does not know shows all A shares.
    grid->SetCode(sectorRecord("没有"), false);
    EXPECT_EQ(grid->SectorName(), "全部A股");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"000001.SZ", "000002.SZ", "600000.SH"}));
    // SetSector with an unknown name empties the grid.
    grid->SetSector("没有");
    EXPECT_TRUE(grid->Codes().empty());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MultiContainer, AUserSectorEditShowsAtOnceAndTheFramesListKeepsItsOrder) {
    grid->SetSector("我的");
    EXPECT_EQ(Shown(), Codes(1, 2));
    mine->members = {"600003.SH", "600001.SH", "600002.SH"};
    grid->OnUserConfigChange(2);
    EXPECT_EQ(Shown(), Codes(1, 2));
    grid->OnUserConfigChange(1);
    EXPECT_EQ(Shown(), Codes(1, 3));
    // Another sector's edit is not a user sector's: nothing reloads.
    grid->SetSector("二十");
    sectors["二十"] = new TypedSector("二十", 2, Codes(1, 3));
    grid->OnUserConfigChange(1);
    EXPECT_EQ(grid->Codes().size(), 20u);

    // Shown again while the frame lists this sector: the frame's order.
    frame.SetCurrentSector("二十");
    frame.m_lsCurSectorElement = {"600005.SH", "600004.SH"};
    grid->OnKeyUp(34, 0);
    grid->SetVisible(false);
    grid->SetVisible(true);
    EXPECT_EQ(grid->StartIndex(), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"600005.SH", "600004.SH"}));
}

TEST_F(MultiContainer, LayoutSizesStayWithinTheSixteenCharts) {
    core::rtti::TPublishedRegistry& reg = core::rtti::PublishedClasses();
    struct Case {
        std::int64_t rows, cols;
        GridSize kept;
    };
    for (const Case& c : {Case{2, 3, {2, 3}}, Case{9, 7, {4, 4}}, Case{0, -3, {1, 1}}}) {
        EXPECT_TRUE(reg.SetProp(*grid, "RowCount", core::rtti::TPropValue(c.rows)));
        EXPECT_TRUE(reg.SetProp(*grid, "ColumnCount", core::rtti::TPropValue(c.cols)));
        EXPECT_EQ(grid->Grid(), c.kept);
    }
    grid->SetRowCount(4);
    grid->SetColumnCount(4);
    grid->SetSector("二十");
    EXPECT_EQ(Shown(), Codes(1, 16));
}

TEST_F(MultiContainer, TheFramesRemovalEndsTheShownChartsSubscriptionsBeforeTheyGo) {
    grid->SetSector("二十");
    grid->OnKeyUp(34, 0);
    grid->OnKeyUp(34, 0);  // two charts shown
    std::vector<std::string> expected;
    for (const TGPMinuteFixNoRequest* chart : grid->Charts())
        if (chart->SelfVisible())
            expected.push_back("unsub:" + std::to_string(chart->ID()));
    ASSERT_EQ(expected.size(), 2u);
    const std::size_t from = frame.net.log.size();
    frame.RemoveGraphics(page->ID());  // the page, the grid and its charts go
    const std::vector<std::string> after(frame.net.log.begin() + static_cast<std::ptrdiff_t>(from),
                                         frame.net.log.end());
    for (const std::string& unsub : expected)
        EXPECT_GE(std::count(after.begin(), after.end(), unsub), 1) << unsub;
    EXPECT_EQ(frame.GetGraphicsByID(2), nullptr);
}

TEST_F(MultiContainer, RegisteredByTag) {
    widgets::TWidgetRegistry& reg = widgets::WidgetRegistry();
    std::unique_ptr<widgets::THQBaseWidget> c(reg.CreateWidgetByTag("MULTICONTAINER"));
    std::unique_ptr<widgets::THQBaseWidget> m(reg.CreateWidgetByTag("MINUTEFINOREQUEST"));
    ASSERT_NE(c, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(c->GetWidgetType(), 10015);
    EXPECT_EQ(m->ClassName(), "TGPMinuteFixNoRequest");
    const std::uint8_t minuteHistory[] = {1};
    EXPECT_TRUE(reg.WidgetHasHisMode(*m, minuteHistory));
}

// The multi-cycle grid places its intraday chart by hand as well: the chart
// must size itself by its cell, not by a layout size it never got.
TEST(MultiCycleGrid, TheIntradayChartTakesItsCellsSize) {
    registerStartupWidgets();
    registerStartupChartWidgets();
    registerStartupCharts();
    registerStartupChartPanels();
    widgets::test::TestHost host{300, 240, true};
    widgets::test::TestFrame frame;
    frame.AttachHost(&host);
    auto* g = new TGPMultiCycleContainer;
    g->SetID(widgets::NewGraphicsObjectID());
    g->SetControlRect({0, 0, 300, 240}, false);
    frame.AddGraphics(g);
    g->OnInitialize();
    g->SetVisible(true);
    g->UpdateCells();
    ASSERT_NE(g->MinuteChart(), nullptr);
    EXPECT_EQ(g->MinuteChart()->GetControlRect(), (gfx::Rect{0, 0, 100, 80}));
    EXPECT_EQ(g->MinuteChart()->Width(), 100);
    EXPECT_EQ(g->MinuteChart()->Height(), 80);
    frame.RemoveAllGraphics();
}

TEST_F(MultiContainer, PictureOfAThreeByThreeGrid) {
    const ZrPtr<quotes::charts::TGPMinuteConfigAnalyzer> analyzer = kit::ShareScale();
    std::vector<std::unique_ptr<kit::ChartSource>> sources;
    for (TGPMinuteFixNoRequest* chart : grid->Charts()) {
        auto src = std::make_unique<kit::ChartSource>();
        src->chart = chart;
        chart->SetSource(src.get());
        chart->SetAnalyzer(analyzer);
        sources.push_back(std::move(src));
    }
    grid->SetSector("二十");
    grid->OnKeyUp(34, 0);  // 10 to 18
    for (std::size_t i = 0; i < 9; ++i) {
        kit::FillDay(*sources[i], static_cast<int>(i) + 10);
        grid->Charts()[i]->ChangeCode();
        grid->Charts()[i]->OnDataUpdate(true);
    }
    gfx::Point third{450, 20};
    grid->OnLButtonDown(0, third);
    Paint();
    const gfx::Bitmap& b = *host.Surface();
    // Every chart drew its price line across its own cell's plot (50 pixels
    // of labels on the left, an 18-pixel title row, the price area the upper
    // two thirds of the rest).
    const gfx::Color price = *scheme.colorSlot("HQC_MINUTEPRICE");
    for (int slot = 0; slot < 9; ++slot) {
        const int x0 = slot % 3 * 200, y0 = slot / 3 * 150;
        int n = 0;
        for (int y = y0 + 20; y < y0 + 95; ++y)
            for (int x = x0 + 55; x < x0 + 180; ++x)
                n += b.pixel(x, y) == price;
        EXPECT_GT(n, 50) << slot;
    }
    EXPECT_NE(grid->Charts()[2]->TitleText().find("600012.SH"), std::string::npos);
    QImage out(b.width(), b.height(), QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.setPixel(x, y, b.bits()[y * b.width() + x]);
    const std::filesystem::path file = testkit::binDir().parent_path() / "multi_container_3x3.png";
    EXPECT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
}

}  // namespace
}  // namespace quotes::chartpanels
