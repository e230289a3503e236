// The intraday charts over the quote data layer's data object: a data item
// of the client library as a table of plain functions serving minute series
// by day, read through the object into the chart; the market's times handed
// to the time control bar from the real stock-type map.

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/tests/ContractFakes.h"
#include "hqcalc/QuoteValues.h"
#include "outside/cache/ZrCache.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/TavroItemApi.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "quotes/charts/minute/MinuteSecuritySource.h"
#include "quotes/charts/minute/UGPMinuteFix.h"
#include "testkit/TempDir.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

namespace quotes::charts {
namespace {

// The data item: series by (item, day index), the latest day's record.
struct Item {
    // Keyed by item id and day index, where day 0 is the latest. A key that is absent stands for a
    // series the library has no data for.
    std::map<std::pair<std::int32_t, int>, std::vector<double>> series;
    // Each PrepareC call is logged here in order, with the item id and the day index as a double,
    // so a test can look for the request afterwards.
    std::vector<std::pair<std::int32_t, double>> prepared;
    hqcalc::TZrRealTimeQuote record{};
};
// The functions of the table capture nothing, so their state has to live at namespace scope. It is
// shared by every object made from FakeApi, which is why each test starts with g = {}.
Item g;

// Builds the table the data object calls through. No entry looks at the handle it gets, so two
// objects over this table see the same series and record.
quotedata::TTavroItemApi FakeApi() {
    quotedata::TTavroItemApi api;
    api.CreateTavroDataItemC = [] { return 7; };
    api.DestoryTavroDataItemC = [](int32_t) { return 1; };
    api.SetZelmCodeC = [](int32_t, const char*) { return 1; };
    api.PrepareC = [](int32_t, int32_t id, double, int32_t, const int32_t*, int32_t, double date) {
        g.prepared.push_back({id, date});
        return 1;
    };
    // The date argument arrives as a double holding a day index and is cut to an int for the
    // lookup. An unknown series has length 0.
    api.GetCycleLengthC = [](int32_t, int32_t id, double date) {
        auto it = g.series.find({id, static_cast<int>(date)});
        return it == g.series.end() ? 0 : static_cast<int32_t>(it->second.size());
    };
    // The pointer goes straight into the vector in g.series, so it holds until that vector is
    // changed. Absent and empty series both give null, matching the length of 0 above.
    api.GetCycleArrayPtrC = [](int32_t, int32_t id, double date) -> const double* {
        auto it = g.series.find({id, static_cast<int>(date)});
        return it == g.series.end() || it->second.empty() ? nullptr : it->second.data();
    };
    // The live length is the length of item 201 on day 0, so a test sets it by filling that one
    // series.
    api.GetCycleRealTimeLengthC = [](int32_t) {
        auto it = g.series.find({201, 0});
        return it == g.series.end() ? 0 : static_cast<int32_t>(it->second.size());
    };
    // Every day gets the address of the same record. A later write to g.record is therefore
    // visible through a pointer handed out earlier.
    api.GetMultiDataC = [](int32_t, double) -> const hqcalc::TZrRealTimeQuote* { return &g.record; };
    return api;
}

class Chart : public TGPMinute {
public:
    explicit Chart(widgets::TColorMgrEx* scheme) {
        SetScheme(scheme);
        SetID(1);
        SetAlign(widgets::TAlign::alClient);
        SetVisible(true);
    }
};

// Checks the source alone first, through its own methods, and then the same source under a chart,
// so a failure tells which of the two layers lost the data.
TEST(MinuteSecuritySource, TheChartReadsTheDataObject) {
    g = {};
    // 241 points fit an axis of 240 minutes with both ends counted. The prices run from 10.000 to
    // 10.240.
    for (int i = 0; i < 241; ++i) {
        g.series[{201, 0}].push_back(10 + 0.001 * i);
        g.series[{204, 0}].push_back(10.1);
        g.series[{203, 0}].push_back(100 + i);
    }
    // Day 1 gets two points against 241 on day 0, so mixing up the day index would show in the
    // sizes checked below.
    g.series[{201, 1}] = {9.9, 9.95};
    g.record.PrevClose = 10;
    g.record.TodayHigh = 10.3;
    g.record.TodayLow = 9.9;
    // The record carries date and time in one value, here the day plus 0.6 of a day, which is
    // 14:24. DayRecord must give back the bare date 20260105.
    g.record.TradeDateTime = hqcalc::DateIntToDateTime(20260105) + 0.6;

    ZrPtr<quotedata::TZrHQNewSecurity> sec = zrMake<quotedata::TZrHQNewSecurity>(FakeApi());
    sec->SetSecurityID("600000.SH");
    TMinuteSecuritySource src;
    src.Bind(sec.get());
    // The object supplies the numbers, while name, type and type variables come in through these
    // three callbacks. "A.SH" has to equal the G name of the scale list loaded below, or
    // ChangeCode would find no list.
    src.NameOf = [](const std::string&) { return std::string("浦发银行"); };
    src.HQTypeOf = [](const std::string&) { return std::string("A.SH"); };
    src.VariableOf = [](const std::string&, std::string_view name) {
        return name == "ShowVolume" ? std::string("TRUE") : std::string();
    };

    EXPECT_EQ(src.SecurityName(), "浦发银行");
    EXPECT_EQ(src.RealTimeLength(), 241);
    EXPECT_EQ(src.DayRecord(0).Date, 20260105);
    EXPECT_DOUBLE_EQ(src.DayRecord(0).PrevClose, 10);
    EXPECT_EQ(src.Series(201, 1).size(), 2u);
    EXPECT_FALSE(src.Global().has_value());  // no global store here
    TDateTime s = 0, e = 0;
    // The times in s and e are not looked at, because a false result means the security has no
    // sessions of its own.
    EXPECT_FALSE(src.OwnSessions(s, e));

    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{800, 500, true};
    widgets::test::TestFrame frame;
    auto* chart = new Chart(&scheme);
    frame.AttachHost(&host);
    frame.AddGraphics(chart);
    frame.WMSize();
    ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
    analyzer->LoadFromText(
        R"(<r><SCALECONFIG><G name="A.SH"><M name="09:30" value="09:30" span="240" type="StartScale"/>
        <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
    chart->SetAnalyzer(analyzer);
    chart->SetSource(&src);
    // An empty string means a scale list was found for the type. The code change comes before the
    // data update, which then builds the days on that axis.
    EXPECT_EQ(chart->ChangeCode(), "");
    chart->OnDataUpdate(true);
    // An assertion rather than an expectation, since the next lines index Days[0].
    ASSERT_EQ(chart->Scale().Days.size(), 1u);
    EXPECT_DOUBLE_EQ(chart->Scale().Ref, 10);
    // The parentheses around the braced pair keep its comma from splitting the macro's arguments.
    EXPECT_EQ(chart->Scale().Days[0].Price, g.series[(std::pair{201, 0})]);
    // The day's items were prepared for day index 0 before they were read.
    EXPECT_NE(std::find(g.prepared.begin(), g.prepared.end(), std::pair<std::int32_t, double>{201, 0}),
              g.prepared.end());
    frame.RemoveAllGraphics();
}

TEST(MinuteSecuritySource, AChartWithoutASourceReadsItsDataObject) {
    // The page frame gives its charts data objects only: a chart left
    // without a source drew no data at all.
    g = {};
    g.series[{201, 0}] = {10.0, 10.1};
    ZrPtr<quotedata::TZrHQNewSecurity> sec = zrMake<quotedata::TZrHQNewSecurity>(FakeApi());
    sec->SetSecurityID("600000.SH");
    widgets::TColorMgrEx scheme;
    Chart chart(&scheme);
    chart.SetDataObject(sec.get());
    // The code change is the step at which a chart with a data object and no source gets a source
    // of its own over that object.
    chart.OnChangeCode();
    ASSERT_NE(chart.Source(), nullptr);
    EXPECT_EQ(chart.Source()->SecurityID(), "600000.SH");
    EXPECT_EQ(chart.Source()->RealTimeLength(), 2);

    // A source handed in is kept.
    TMinuteSecuritySource own;
    Chart handed(&scheme);
    handed.SetSource(&own);
    handed.SetDataObject(sec.get());
    handed.OnChangeCode();
    EXPECT_EQ(handed.Source(), &own);
}

// Every code is of the type the scale list knows.
class TypedFrame : public widgets::test::TestFrame {
public:
    // These charts are given no type callback, so the type comes from the frame. It must match the
    // G name in the lists the tests load.
    std::string GetHQTypeOfCode(const std::string&) const override { return "A.SH"; }
};

// The information row's change and its ratio are the shown security's, as
// of the latest data: read again with every update and after a new code on
// the same data object (they once kept the first security's first figures).
TEST(MinuteSecuritySource, TheInformationRowsChangeFollowsTheDataAndTheCode) {
    g = {};
    // Writes one consistent set of figures: the first point at the previous close, the second at
    // the price. For 9.37 against 9.40 the change is -0.03 and the ratio about -0.0032, a fraction
    // and not a percentage.
    const auto day = [](double APrice, double APrevClose) {
        g.series[{201, 0}] = {APrevClose, APrice};
        g.series[{205, 0}] = {0, APrice - APrevClose};
        g.series[{206, 0}] = {0, (APrice - APrevClose) / APrevClose};
        g.record.PrevClose = APrevClose;
    };
    day(9.37, 9.40);
    ZrPtr<quotedata::TZrHQNewSecurity> sec = zrMake<quotedata::TZrHQNewSecurity>(FakeApi());
    sec->SetSecurityID("600000.SH");
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{800, 500, true};
    TypedFrame frame;
    auto* chart = new Chart(&scheme);
    frame.AttachHost(&host);
    frame.AddGraphics(chart);
    frame.WMSize();
    ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
    analyzer->LoadFromText(
        R"(<r><SCALECONFIG><G name="A.SH"><M name="09:30" value="09:30" span="240" type="StartScale"/>
        <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
    chart->SetAnalyzer(analyzer);
    chart->SetDataObject(sec.get());
    chart->OnChangeCode();
    // Finds a piece of the information row by its format name. The fallback of -1 equals no change
    // or ratio in the steps below, so a missing piece fails the comparison instead of passing by
    // chance.
    const auto shown = [&](const char* AFormat) {
        for (const TMinuteInfoPiece& p : chart->InfoRow(0, -1))
            if (p.FormatName == AFormat)
                return p.Value;
        return -1.0;
    };
    struct Step {
        const char* what;
        const char* code;  // null: the same security's next figures
        double price, prevClose;
    };
    // The steps run in order on one chart and one data object. Each starts from what the step
    // before left behind, which is what would expose figures kept too long.
    const Step steps[] = {
        {"the first figures", nullptr, 9.37, 9.40},
        {"a later trade", nullptr, 9.45, 9.40},
        {"another security on the same object", "601318.SH", 42.81, 42.60},
        {"its next trade", nullptr, 42.50, 42.60},
    };
    for (const Step& step : steps) {
        // The new figures are in place before the code change and the update, so whatever the
        // chart reads in either call is already the new state.
        day(step.price, step.prevClose);
        if (step.code) {
            sec->SetSecurityID(step.code);
            chart->OnChangeCode();
        }
        chart->OnDataUpdate(true);
        // For the third step this is 42.81 - 42.60 = 0.21, and the ratio is 0.21 / 42.60, about
        // 0.0049.
        EXPECT_NEAR(shown("Change"), step.price - step.prevClose, 1e-9) << step.what;
        EXPECT_NEAR(shown("MinuteChangeRange"), (step.price - step.prevClose) / step.prevClose, 1e-9) << step.what;
    }
    frame.RemoveAllGraphics();
}

class FixChart : public TGPMinuteFix {
public:
    explicit FixChart(widgets::TColorMgrEx* scheme) {
        SetScheme(scheme);
        SetID(2);
        SetAlign(widgets::TAlign::alClient);
        SetVisible(true);
    }
};

TEST(MinuteSecuritySource, AFixedChartWithoutASourceReadsItsDataObject) {
    // The grids of small charts give their charts data objects only: a chart
    // that read only a handed-in source showed its background.
    g = {};
    // 120 minutes on an axis of 240, so the price line should cover the left half of the plot.
    for (int i = 0; i < 120; ++i) {
        g.series[{201, 0}].push_back(10 + 0.002 * i);
        g.series[{204, 0}].push_back(10.1);
        g.series[{203, 0}].push_back(100 + i);
    }
    g.record.PrevClose = 10;
    g.record.TodayHigh = 10.3;
    g.record.TodayLow = 9.9;
    ZrPtr<quotedata::TZrHQNewSecurity> sec = zrMake<quotedata::TZrHQNewSecurity>(FakeApi());
    sec->SetSecurityID("600000.SH");

    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{320, 240, false};
    TypedFrame frame;
    auto* fix = new FixChart(&scheme);
    frame.AttachHost(&host);
    frame.AddGraphics(fix);
    frame.WMSize();
    ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
    analyzer->LoadFromText(
        R"(<r><SCALECONFIG><G name="A.SH"><M name="09:30" value="09:30" span="240" type="StartScale"/>
        <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
    fix->SetAnalyzer(analyzer);
    fix->SetDataObject(sec.get());
    fix->OnChangeCode();
    fix->OnDataUpdate(true);
    ASSERT_NE(fix->Source(), nullptr);
    EXPECT_EQ(fix->Source()->SecurityID(), "600000.SH");
    EXPECT_FALSE(fix->CleanData());
    // On the 320 by 240 host this leaves 50 pixels at the left and 18 on each other side, a plot
    // of 252 by 204.
    EXPECT_EQ(fix->Layout().rcGlyph, (gfx::Rect{50, 18, 302, 222}));
    // The price line is drawn from the object's minutes.
    frame.InvalidateRect(frame.ClientRect(), true);
    frame.UpdateWindow();
    const gfx::Color line = *scheme.colorSlot("HQC_MINUTEPRICE");
    int drawn = 0;
    for (int y = 18; y < 222; ++y)
        for (int x = 50; x < 302; ++x)
            drawn += host.Surface()->pixel(x, y) == line;
    // Half of 252 columns is 126, so more than 100 pixels means the line was drawn over most of
    // the minutes held.
    EXPECT_GT(drawn, 100);

    // Another code on the same object: the old day's minutes are not kept.
    g.series[{201, 0}].clear();
    // With the price series emptied, the fake answers a length of 0 and a null pointer for the new
    // code, so valid data here could only be left over from the old one.
    sec->SetSecurityID("600004.SH");
    fix->OnChangeCode();
    fix->OnDataUpdate(true);
    EXPECT_EQ(fix->Source()->SecurityID(), "600004.SH");
    EXPECT_FALSE(fix->IsDataValid());

    // A source handed in is kept.
    TMinuteSecuritySource own;
    FixChart handed(&scheme);
    handed.SetSource(&own);
    handed.SetDataObject(sec.get());
    handed.OnChangeCode();
    EXPECT_EQ(handed.Source(), &own);
    frame.RemoveAllGraphics();
}

// The time control bar as the chart sees it.
class BarProbe : public widgets::THQBaseWidget, public widgets::ITimeControlBar {
public:
    // The same text is given to SetAssocWidgetList below, and the chart finds its bars by it.
    std::string_view ClassName() const override { return "TGPTimeControlBar"; }
    // Keeps every call rather than the last one, so a test can also tell that a bar was told twice
    // or not at all.
    void SetChangeTime(double AStart, double AEnd) override { times.push_back({AStart, AEnd}); }
    std::vector<std::pair<double, double>> times;
};

// A constant time keeps the stock-type map's results independent of the day the test runs on.
class FixedClock : public quotedata::IQuoteClock {
public:
    TDateTime Now() override { return 46000; }
    std::int32_t StandardOffsetHours() override { return 8; }
};

class TestAddIn : public TZrUserAddInBase {
public:
    TestAddIn() : TZrUserAddInBase("MinuteTest") {}
    void RegisterCommands() override {}
    void RegisterAutoEvents() override {}
};

TEST(MinuteTimeBar, ACodeChangeHandsTheMarketsTimesToTheAssociatedBars) {
    // The stock-type map leaves a security's open and close at 0; its
    // sessions give the times then.
    testkit::TempDir dir;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadStockTypeMap opens it.
    std::ofstream(dir.path() / "StockTypeMap.xml") << R"(<map><globalindex>
        <i code="600000.SH" MarketTimeSep="930,1130,1300,1500"/>
        <i code="CL.NYM" MarketTimeSep="2100,0430"/>
        <i code="BAD.SH" MarketTimeSep="930,2575"/>
        </globalindex></map>)";
    ZrPtr<quotedata::TZrHQStockTypeManagerImpl> types(
        new quotedata::TZrHQStockTypeManagerImpl(std::make_shared<FixedClock>(), nullptr));
    types->LoadStockTypeMap(dir.path() / "StockTypeMap.xml");
    auto context = zrMake<zrfakes::BasicContext<cachelib::TZrCache>>();
    context->cache = zrMake<cachelib::TZrCache>();
    // The manager is found in the cache by this name. The cast goes through IZrHQSecurityManager,
    // so the pointer stored belongs to that interface.
    context->cache->SetObject("IZrHQSecurityManager",
                              ZrPtr<IZrUnknown>(static_cast<quotedata::IZrHQSecurityManager*>(types.get())));
    // The add-in is global and outlives the test body, so it is set back to null at the end, while
    // the context it points to still exists.
    GlobalAddIn() = zrMake<TestAddIn>();
    GlobalAddIn()->SetContext(context.get());

    g = {};
    ZrPtr<quotedata::TZrHQNewSecurity> sec = zrMake<quotedata::TZrHQNewSecurity>(FakeApi());
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{800, 500, true};
    widgets::test::PageFrame frame;
    auto* page = new widgets::TGPPage;
    auto* chart = new Chart(&scheme);
    auto* bar = new BarProbe;
    auto* other = new BarProbe;  // on another data object: not associated
    page->SetID(10);
    bar->SetID(11);
    other->SetID(12);
    page->AddChild(chart, false);
    page->AddChild(bar, false);
    page->AddChild(other, false);
    frame.AttachHost(&host);
    frame.AddGraphics(page);
    // A second object from the same table: what sets the two bars apart is the object they hold,
    // not their data or class name.
    ZrPtr<quotedata::TZrHQNewSecurity> elsewhere = zrMake<quotedata::TZrHQNewSecurity>(FakeApi());
    chart->SetDataObject(sec.get());
    bar->SetDataObject(sec.get());
    other->SetDataObject(elsewhere.get());
    chart->SetAssocWidgetList("TGPTimeControlBar");
    chart->OnGlyphChange();

    // The times expected are the first and the last of MarketTimeSep. In "2100,0430" the close is
    // earlier than the open and is handed over as it is, with no day added.
    const struct {
        const char* code;
        bool told;
        double open, close;  // hours
    } cases[] = {
        {"600000.SH", true, 9.5, 15},
        {"CL.NYM", true, 21, 4.5},
        {"BAD.SH", false, 0, 0},  // no time of day: the bar keeps its times
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Cleared for each code, so the count below covers this code change alone.
        bar->times.clear();
        sec->SetSecurityID(c.code);
        chart->OnChangeCode();
        if (!c.told) {
            EXPECT_TRUE(bar->times.empty());
            continue;
        }
        ASSERT_EQ(bar->times.size(), 1u);
        // The bar takes fractions of a day: 9.5 hours is about 0.3958, and the overnight market
        // gives 0.875 and 0.1875.
        EXPECT_NEAR(bar->times[0].first, c.open / 24, 1e-9);
        EXPECT_NEAR(bar->times[0].second, c.close / 24, 1e-9);
    }
    EXPECT_TRUE(other->times.empty());
    frame.RemoveAllGraphics();
    GlobalAddIn() = nullptr;
}

}  // namespace
}  // namespace quotes::charts
