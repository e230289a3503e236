/*
 * Checks how the adapter fills a fund pane from a local store: rows that cover the view are saved
 * at once, otherwise the uncovered dates are requested and saved when the completion runs. The
 * fixture derives start and end from the bars in view, and each test sets the store's range before
 * calling ProcessObjRequest on the pane. What comes out is read from the recording sink, its calls
 * through Take and its packages through Saved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quotes/addin/adapter/tests/NetAdapterKit.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "testkit/NumberTexts.h"

namespace quotes::addin::test {
namespace {

// The fund store of the cloud dataset: its local range, the requests it is
// asked and their completions, which the test runs.
class FundStore final : public IFundNetValueStore {
public:
    std::optional<std::pair<std::int32_t, std::int32_t>> range;
    std::vector<std::pair<std::int32_t, double>> rows;
    std::vector<std::string> requests;
    // Holds the completion of the latest request. A test calls it to play the arrival of the
    // answer, so the time between asking and storing can be examined.
    std::function<void()> done;
    std::optional<std::pair<std::int32_t, std::int32_t>> LocalRange() override { return range; }
    void Request(const std::string& AStart, const std::string& AEnd, std::function<void()> ADone) override {
        requests.push_back(AStart + "-" + AEnd);
        done = std::move(ADone);
    }
    std::vector<std::pair<std::int32_t, double>> Rows() override { return rows; }
};

class FundOverlayData final : public quotedata::IZrHQSecurityNew {
public:
    std::string GetSecurityID() override { return "510300.SH"; }
    void SetSecurityID(const std::string&) override {}
    std::string GetGUID() override { return "{fund}"; }
};

// A K-line page of 400 day bars with a fund net-value pane, served by an
// adapter of its own over the store.
class FundOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        chart.Load(400);
        // The data object sits on the price chart, while the requests are made for the volume
        // pane. Its security id is the code that Saved prints first.
        chart.price->SetDataObject(&data);
        chart.vol->SetIndexType(40);
        chart.vol->SetRequestHis(true);
        adapter = std::make_unique<THQNetAdapter>();
        TNetAdapterServices services;
        services.RequestData = sink;
        services.FundStore = store;
        adapter->SetServices(services);
        adapter->SetFrame(chart.frame.get());
        const auto& vc = chart.price->GetVCKLine();
        const int bars = static_cast<int>(chart.src.dates.size());
        start = chart.src.dates[static_cast<std::size_t>(vc.StartCycle())];
        // StartCycle plus the viewed count can point one past the last bar. With 400 bars, a start
        // of 300 and 100 in view, the sum 400 is cut to index 399.
        end = chart.src.dates[static_cast<std::size_t>(std::min(vc.StartCycle() + vc.GetViewedKLineCount(), bars - 1))];
        // One ordinary value, one too small to count and one NaN: they are saved as d1.25, i0 and
        // i0. The third row lies past the view and is saved all the same. Its date is plain
        // integer addition and need not be a real day.
        store->rows = {{start, 1.25}, {end, 1e-9}, {end + 1, std::numeric_limits<double>::quiet_NaN()}};
        // Drops the calls recorded during set-up, so a test sees just those of its own request.
        sink->Take();
    }
    void TearDown() override {
        // The adapter was given the frame's plain pointer, so it goes before the frame is emptied
        // and destroyed.
        adapter.reset();
        chart.frame->RemoveAllGraphics();
    }
    // The one stored package's lines, as text.
    std::string Saved() const {
        // Anything but one package with one history entry reads as "none", so a second save fails
        // the comparison instead of hiding behind the first.
        if (sink->saved.size() != 1 || sink->saved[0].FHisData.size() != 1)
            return "none";
        const hqcalc::TTavroHisData& h = sink->saved[0].FHisData[0];
        std::string s = h.FZelmCode + " " + std::to_string(h.FPeriod) + "/" + std::to_string(h.FHisType);
        for (const hqcalc::TTavroLine& l : h.FLineSet) {
            s += " " + std::to_string(l.FItemID) + ":";
            // The letter keeps the stored type visible, since a double 0 and an integer 0 would
            // otherwise look alike. Doubles are cut to four characters: 1.25 becomes 1.250000 and
            // then d1.25.
            for (const hqcalc::TZrItemValue& v : l.FValueArray)
                s += std::holds_alternative<double>(v) ? "d" + testkit::fixedC(std::get<double>(v), 6).substr(0, 4)
                     : std::holds_alternative<std::int64_t>(v) ? "i" + std::to_string(std::get<std::int64_t>(v))
                                                               : "?";
        }
        return s;
    }

    quotes::charts::kit::Chart chart{600, 400, true};
    FundOverlayData data;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<FundStore> store = std::make_shared<FundStore>();
    std::unique_ptr<THQNetAdapter> adapter;
    std::int32_t start = 0, end = 0;
};

TEST_F(FundOverlayTest, ALocalStoreCoveringTheViewSendsNothingAndFeedsTheChart) {
    ASSERT_GT(start, 0);
    ASSERT_GT(end, start);
    // The range reaches past both ends of the view, so no date is left to ask for.
    store->range = std::make_pair(start - 10, end + 10);
    adapter->ProcessObjRequest(chart.vol);
    EXPECT_TRUE(store->requests.empty());
    EXPECT_EQ(sink->Take(), std::vector<std::string>{"reg 3 @101 2025"});
    // Noise and values that are no number are stored as integer 0.
    EXPECT_EQ(Saved(), "510300.SH 10/2 1:i" + std::to_string(start) + "i" + std::to_string(end) + "i" +
                           std::to_string(end + 1) + " 247:d1.25i0i0");
}

TEST_F(FundOverlayTest, AStoreThatHoldsPartOfTheViewAsksForTheRest) {
    struct Case {
        std::optional<std::pair<std::int32_t, std::int32_t>> range;
        std::string asked;
    };
    // A store that covers one end leaves the other to be asked for, and the edge of its range is
    // asked again: with start - 5 to start + 3 held, the request runs from start + 3, not start +
    // 4.
    const std::vector<Case> cases{
        {std::nullopt, std::to_string(start) + "-" + std::to_string(end)},  // nothing known: the whole view
        {std::make_pair(start - 5, start + 3), std::to_string(start + 3) + "-" + std::to_string(end)},
        {std::make_pair(end - 3, end + 5), std::to_string(start) + "-" + std::to_string(end - 3)},
    };
    for (const Case& c : cases) {
        // The checks compare the whole request list and the package count, so leftovers of the
        // previous case would break them.
        store->requests.clear();
        sink->saved.clear();
        store->range = c.range;
        adapter->ProcessObjRequest(chart.vol);
        EXPECT_EQ(store->requests, std::vector<std::string>{c.asked});
        EXPECT_TRUE(sink->saved.empty());  // until the answer is stored
        store->done();
        EXPECT_EQ(sink->saved.size(), 1u);
    }
}

TEST_F(FundOverlayTest, AnAnswerAfterTheAdapterWentIsDroppedAndNoRowsSaveNothing) {
    store->range.reset();
    adapter->ProcessObjRequest(chart.vol);
    ASSERT_TRUE(store->done);
    // The store still holds the completion after the adapter is destroyed, so the callback must
    // notice that its adapter has gone before it uses it.
    adapter.reset();
    store->done();
    EXPECT_TRUE(sink->saved.empty());

    adapter = std::make_unique<THQNetAdapter>();
    TNetAdapterServices services;
    services.RequestData = sink;
    services.FundStore = store;
    adapter->SetServices(services);
    adapter->SetFrame(chart.frame.get());
    // With a covering range and no rows the adapter takes the direct path, and the empty store
    // alone keeps a package from being saved.
    store->rows.clear();
    store->range = std::make_pair(start - 10, end + 10);
    adapter->ProcessObjRequest(chart.vol);
    EXPECT_TRUE(sink->saved.empty());
    // Without a data object on the K-line the pane asks nothing.
    chart.price->SetDataObject(nullptr);
    sink->Take();
    adapter->ProcessObjRequest(chart.vol);
    EXPECT_TRUE(sink->Take().empty());
}

}  // namespace
}  // namespace quotes::addin::test
