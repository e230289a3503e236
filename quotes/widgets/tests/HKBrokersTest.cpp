// The Hong Kong broker queue on a frame of a test window, fed by series of
// level prices and broker numbers, with the broker list read from a fixture
// file: level rows and broker rows side by side, unknown brokers by number,
// no list file no names.

#include "quotedata/uZrHQHKBrokerList.h"
#include "quotes/widgets/BrokerQueueSource.h"
#include "quotes/widgets/UGPHKBrokers.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "testkit/TempDir.h"
#include "widgets/report/UGPReport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quotes::widgets {
namespace {

// Level prices per side and broker numbers per (side series, level).
struct FakeBrokers : IBrokerQueueSource {
    std::map<std::int32_t, std::vector<double>> levels;
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<double>> brokers;
    void Prepare(std::int32_t) override {}
    const std::vector<double>& Of(std::int32_t id, std::int32_t level) {
        // The two level series ignore the level argument, while broker series are looked up by id
        // and level together. A key that was never filled yields an empty vector, so its length is
        // 0.
        return id == kBidLevels || id == kAskLevels ? levels[id] : brokers[{id, level}];
    }
    std::int32_t Length(std::int32_t id, std::int32_t level) override {
        return static_cast<std::int32_t>(Of(id, level).size());
    }
    double Value(std::int32_t id, std::int32_t index, std::int32_t level) override {
        const auto& v = Of(id, level);
        return index >= 0 && index < static_cast<std::int32_t>(v.size()) ? v[index] : 0;
    }
};

// The first broker owns two numbers, so 1001 and 1002 must both resolve to the same short name.
// 3003 and 9999 are left out to act as unknown brokers.
constexpr const char* kBrokerFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<gomsg><brokerList>
  <brokerItem><code>B1</code><name>一号证券</name><shortname>一号</shortname>
    <brokernum>1001</brokernum><brokernum>1002</brokernum></brokerItem>
  <brokerItem><code>B2</code><name>二号证券</name><shortname>二号</shortname><brokernum>2001</brokernum></brokerItem>
</brokerList></gomsg>)";

struct HKBrokersFixture {
    // The list file is written before the list is built on its directory, and the source, list and
    // price format are all set before the view is initialised.
    explicit HKBrokersFixture(bool withList) {
        if (withList)
            dir.write("Go.Zelm/HKBrokersList.xml", kBrokerFile);
        list = std::make_unique<quotedata::TZrHKBrokerList>(dir.path());
        dealkit::AddToFrame(frame, host, view);
        view->SetSource(&source);
        view->SetBrokerList(list.get());
        // The price text is the value times 100 as a whole number, so 10.02 becomes "1002", which
        // shows that the cell went through this function. Prices above 10 get one colour, 10 and
        // below another; the last argument is the default.
        view->SetPriceFormat([](double v) { return std::to_string(static_cast<int>(v * 100)); },
                             [](double v) { return v > 10 ? 0x0000FFu : 0x00FF00u; }, 0x777777u);
        view->OnInitialize();
        view->OnSizeChange();
    }
    std::string Text(int row, int col) { return view->Report()->GetItem(row, col)->strText; }
    // Level rows answer with their caption; other cells give "b:" and their text, so a broker row
    // can't pass for a level row and a blank filler cell reads as a bare "b:".
    std::string Caption(int row, int col) {
        const THKBrokersItem* l = view->LevelItem(row, col);
        return l ? l->StrCaption : "b:" + Text(row, col);
    }

    testkit::TempDir dir;
    // The view holds only a raw pointer to this list. Members are destroyed in reverse order, so
    // the list outlives the frame declared below it.
    std::unique_ptr<quotedata::TZrHKBrokerList> list;
    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host{400, 300, true};
    dealkit::SchemeFrame frame{&scheme};
    FakeBrokers source;
    TGPHKBrokers* view = new TGPHKBrokers();
};

TEST(HKBrokers, LevelsAndBrokersOfBothSidesStandSideBySide) {
    HKBrokersFixture fx(true);
    fx.source.levels[kBidLevels] = {10.02, 10.01, 10.00};
    fx.source.levels[kAskLevels] = {10.03, 10.04};
    for (int q = 0; q < 3; ++q)
        fx.source.brokers[{kBidBrokers, q}] = {1001, 2001};
    fx.source.brokers[{kAskBrokers, 0}] = {1002};
    fx.source.brokers[{kAskBrokers, 1}] = {3003, 2001};
    fx.view->OnDataUpdate(false);
    auto* g = fx.view->Report();
    // The bid side needs 3 levels with 2 brokers each, 3 * (1 + 2) = 9 rows. The ask side needs (1
    // + 1) + (1 + 2) = 5, so its last four cells stay blank, and the longer side sets the count.
    ASSERT_EQ(g->Count(), 9);
    const std::vector<std::string> bid = {"买入",   "b:一号", "b:二号", "-1s",   "b:一号",
                                          "b:二号", "-2s",    "b:一号", "b:二号"};
    // 3003 isn't in the list, so its row shows the number itself.
    const std::vector<std::string> ask = {"卖出", "b:一号", "+1s", "b:3003", "b:二号", "b:", "b:", "b:", "b:"};
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(fx.Caption(r, 0), bid[r]) << r;
        EXPECT_EQ(fx.Caption(r, 2), ask[r]) << r;
    }
    // Level rows carry the price in the price format and its colour; broker
    // rows the format's default colour.
    EXPECT_EQ(fx.Text(0, 0), "1002");
    EXPECT_EQ(g->GetItem(0, 0)->crText, 0x0000FFu);
    // Row 6 is the third bid level, 10.00, which isn't above 10 and so takes the other colour.
    EXPECT_EQ(g->GetItem(6, 0)->crText, 0x00FF00u);
    EXPECT_EQ(g->GetItem(1, 0)->crText, 0x777777u);
    EXPECT_TRUE(g->GetItem(3, 0)->bOwnerDraw);
    EXPECT_FALSE(g->GetItem(1, 0)->bOwnerDraw);
    // The next update rebuilds the rows rather than adding to them.
    fx.view->OnDataUpdate(false);
    EXPECT_EQ(g->Count(), 9);
}

TEST(HKBrokers, WithoutTheListFileBrokerRowsAreEmpty) {
    HKBrokersFixture fx(false);
    fx.source.levels[kBidLevels] = {10.02};
    fx.source.brokers[{kBidBrokers, 0}] = {1001, 9999};
    fx.view->OnDataUpdate(false);
    // One level and two brokers still take 1 + 2 = 3 rows. Without a list even the number is left
    // out, unlike an unknown broker when a list is loaded.
    ASSERT_EQ(fx.view->Report()->Count(), 3);
    EXPECT_EQ(fx.Caption(0, 0), "买入");
    EXPECT_EQ(fx.Text(1, 0), "");
    EXPECT_EQ(fx.Text(2, 0), "");
}

TEST(HKBrokers, ColumnsSplitTheGridAroundAFivePixelGap) {
    HKBrokersFixture fx(true);
    auto* g = fx.view->Report();
    const int W = g->ControlRect().width();
    EXPECT_EQ(W, 400 - 13);
    EXPECT_EQ(g->GetColByID(0)->nWidth, (W - 5) / 2);
    EXPECT_EQ(g->GetColByID(1)->nWidth, 5);
    // The right column takes what the halving leaves, so the three widths always add up to W. Here
    // W is 387, giving 191, 5 and 191; an even W would make the right column one pixel wider.
    EXPECT_EQ(g->GetColByID(2)->nWidth, W - 5 - (W - 5) / 2);
}

}  // namespace
}  // namespace quotes::widgets
