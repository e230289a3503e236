// The price pane over the quote data layer's data object: a data item of the
// client library as a table of plain functions serving day bars, read
// through the object into the chart.

#include "hqcalc/QuoteValues.h"
#include "quotedata/TavroItemApi.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotes/charts/KLineSecuritySource.h"
#include "quotes/charts/tests/KLineTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace quotes::charts {
namespace {

// The data item's series by item id; item 0 holds the bars' date-times.
struct Item {
    std::map<std::int32_t, std::vector<double>> series;
    std::vector<std::int32_t> prepared;
    std::int32_t cycle = 0;
    std::int32_t localStart = 0, localEnd = 0;
    std::vector<std::uint8_t> cleared;  // the flags of ClearLocalData
    int dateRowReads = 0;               // asks that load the date-time row whole
};
Item g;

quotedata::TTavroItemApi FakeApi() {
    quotedata::TTavroItemApi api;
    api.CreateTavroDataItemC = [] { return 7; };
    api.DestoryTavroDataItemC = [](int32_t) { return 1; };
    api.SetZelmCodeC = [](int32_t, const char*) { return 1; };
    api.SetCycleTypeC = [](int32_t, int32_t c) { g.cycle = c; };
    api.PrepareC = [](int32_t, int32_t id, double, int32_t, const int32_t*, int32_t, double) {
        g.prepared.push_back(id);
        return 1;
    };
    api.GetCycleLengthC = [](int32_t, int32_t id, double) {
        auto it = g.series.find(id);
        return it == g.series.end() ? 0 : static_cast<int32_t>(it->second.size());
    };
    api.GetCycleArrayPtrC = [](int32_t, int32_t id, double) -> const double* {
        g.dateRowReads += id == 0;
        auto it = g.series.find(id);
        return it == g.series.end() || it->second.empty() ? nullptr : it->second.data();
    };
    api.GetCycleDateTimeC = [](int32_t, int32_t i, double) {
        ++g.dateRowReads;
        const std::vector<double>& d = g.series[0];
        return i >= 0 && static_cast<std::size_t>(i) < d.size() ? d[static_cast<std::size_t>(i)] : 0.0;
    };
    api.GetCycleByDateFastC = [](int32_t, double dt, uint8_t left) {
        const std::vector<double>& d = g.series[0];
        auto it = std::lower_bound(d.begin(), d.end(), dt);
        if (it != d.end() && *it == dt)
            return static_cast<int32_t>(it - d.begin());
        const auto i = static_cast<int32_t>(it - d.begin()) - (left ? 1 : 0);
        return i < 0 || static_cast<std::size_t>(i) >= d.size() ? -2 : i;
    };
    api.GetDataStartCycleC = [](int32_t, int32_t) { return 0; };
    api.GetLocalKLineDateC = [](int32_t, uint8_t which) { return which == 0 ? g.localEnd : g.localStart; };
    api.GetLocalKLineStatusC = [](int32_t, uint8_t) -> uint8_t { return 0; };
    api.ClearLocalDataC = [](int32_t, uint8_t flag) { g.cleared.push_back(flag); };
    return api;
}

TEST(KLineSecuritySource, ThePricePaneReadsTheDataObject) {
    g = {};
    kit::VectorSource bars;
    bars.MakeDays(300);
    for (const auto& [item, values] : bars.data)
        g.series[item] = values;
    std::vector<double>& times = g.series[0];
    for (std::size_t i = 0; i < times.size(); ++i)
        times[i] = hqcalc::DateIntToDateTime(bars.dates[i]);
    g.localStart = bars.dates.front();
    g.localEnd = bars.dates.back();

    kit::Chart c(1200, 800);
    c.frame->names["600000.SH"] = "浦发银行";
    ZrPtr<quotedata::TZrHQNewSecurity> sec = zrMake<quotedata::TZrHQNewSecurity>(FakeApi());
    sec->SetSecurityID("600000.SH");
    for (widgets::THQBaseWidget* w : std::vector<widgets::THQBaseWidget*>{c.price, c.vol, c.macd, c.kdj})
        w->SetDataObject(sec.get());
    c.price->OnEndChangeCode();
    c.price->FireRequest();
    c.price->OnDataUpdate(false);

    ASSERT_NE(c.price->Source(), nullptr);
    EXPECT_EQ(c.vol->Source(), c.price->Source());
    EXPECT_EQ(c.price->Source()->BarCount(), 300);
    EXPECT_EQ(c.price->Source()->BarDate(299), bars.dates.back());
    EXPECT_EQ(c.price->Source()->CycleByDate(bars.dates[120], true), 120);
    EXPECT_LT(c.price->Source()->CycleByDate(20230231, true), 0);  // no such day
    // The bars' dates come from a few reads of the row, never one per bar.
    EXPECT_LT(g.dateRowReads, 30);
    EXPECT_FALSE(c.price->KLineData().empty());
    ASSERT_EQ(c.net->requests.size(), 1u);
    EXPECT_EQ(c.net->requests[0].start, std::to_string(bars.dates.back()));
    EXPECT_NE(std::find(g.prepared.begin(), g.prepared.end(), 10), g.prepared.end());
    // The info line opens with the frame's name of the security.
    ASSERT_FALSE(c.price->InfoPieces().empty());
    EXPECT_EQ(c.price->InfoPieces().front().Text, "浦发银行");

    // A switch of cycle reaches the data item.
    c.price->SetCycleType(1121);
    EXPECT_EQ(g.cycle, 1121);

    // RefreshHis clears the data item's local store and asks for the bars
    // again (once the pending request was answered).
    c.price->NotifyHisDataReceive(c.net->requests.back().id);
    const std::size_t asked = c.net->requests.size();
    c.price->RefreshHis();
    EXPECT_EQ(g.cleared, std::vector<std::uint8_t>{1});
    EXPECT_GT(c.net->requests.size(), asked);
    c.frame->RemoveAllGraphics();
}

}  // namespace
}  // namespace quotes::charts
