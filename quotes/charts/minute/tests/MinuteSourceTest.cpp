// The intraday chart over the quote data layer's data object: a data item of
// the client library as a table of plain functions serving minute series by
// day, read through the object into the chart.

#include "hqcalc/QuoteValues.h"
#include "quotes/charts/minute/MinuteSecuritySource.h"
#include "quotes/data/TavroItemApi.h"
#include "quotes/data/uZrHQSecurityNew.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace quotes::charts {
namespace {

// The data item: series by (item, day index), the latest day's record.
struct Item {
    std::map<std::pair<std::int32_t, int>, std::vector<double>> series;
    std::vector<std::pair<std::int32_t, double>> prepared;
    hqcalc::TZrRealTimeQuote record{};
};
Item g;

quotes::data::TTavroItemApi FakeApi() {
    quotes::data::TTavroItemApi api;
    api.CreateTavroDataItemC = [] { return 7; };
    api.DestoryTavroDataItemC = [](int32_t) { return 1; };
    api.SetZelmCodeC = [](int32_t, const char*) { return 1; };
    api.PrepareC = [](int32_t, int32_t id, double, int32_t, const int32_t*, int32_t, double date) {
        g.prepared.push_back({id, date});
        return 1;
    };
    api.GetCycleLengthC = [](int32_t, int32_t id, double date) {
        auto it = g.series.find({id, static_cast<int>(date)});
        return it == g.series.end() ? 0 : static_cast<int32_t>(it->second.size());
    };
    api.GetCycleArrayPtrC = [](int32_t, int32_t id, double date) -> const double* {
        auto it = g.series.find({id, static_cast<int>(date)});
        return it == g.series.end() || it->second.empty() ? nullptr : it->second.data();
    };
    api.GetCycleRealTimeLengthC = [](int32_t) {
        auto it = g.series.find({201, 0});
        return it == g.series.end() ? 0 : static_cast<int32_t>(it->second.size());
    };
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

TEST(MinuteSecuritySource, TheChartReadsTheDataObject) {
    g = {};
    for (int i = 0; i < 241; ++i) {
        g.series[{201, 0}].push_back(10 + 0.001 * i);
        g.series[{204, 0}].push_back(10.1);
        g.series[{203, 0}].push_back(100 + i);
    }
    g.series[{201, 1}] = {9.9, 9.95};
    g.record.PrevClose = 10;
    g.record.TodayHigh = 10.3;
    g.record.TodayLow = 9.9;
    g.record.TradeDateTime = hqcalc::DateIntToDateTime(20260105) + 0.6;

    ZrPtr<quotes::data::TZrHQNewSecurity> sec = zrMake<quotes::data::TZrHQNewSecurity>(FakeApi());
    sec->SetSecurityID("600000.SH");
    TMinuteSecuritySource src;
    src.Bind(sec.get());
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
    EXPECT_EQ(chart->ChangeCode(), "");
    chart->OnDataUpdate(true);
    ASSERT_EQ(chart->Scale().Days.size(), 1u);
    EXPECT_DOUBLE_EQ(chart->Scale().Ref, 10);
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
    ZrPtr<quotes::data::TZrHQNewSecurity> sec = zrMake<quotes::data::TZrHQNewSecurity>(FakeApi());
    sec->SetSecurityID("600000.SH");
    widgets::TColorMgrEx scheme;
    Chart chart(&scheme);
    chart.SetDataObject(sec.get());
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

}  // namespace
}  // namespace quotes::charts
