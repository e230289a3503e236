#include <gtest/gtest.h>

#include "quotedata/tests/RealTimeFixture.h"
#include "testkit/NumberTexts.h"

namespace quotedata::test {
namespace {

class GlobalRealTimeDataTest : public RealTimeTest {
protected:
    ZrPtr<IRealTimeItem> Add(const std::string& code) {
        ZrPtr<IRealTimeItem> item = store->CreateRealTimeItem();
        item->SetSecurityID(code);
        store->AddRealTimeItem(item.get());
        return item;
    }
};

TEST_F(GlobalRealTimeDataTest, QuoteRecordStoresNumbersAndTextsInTheirOwnSlots) {
    ZrPtr<IRealTimeItem> item = Add("600000.sh");
    EXPECT_EQ(item->GetSecurityID(), "600000.SH");
    EXPECT_TRUE(item->IsValid());
    EXPECT_EQ(store->GetRealTimeItem("600000.Sh").get(), item.get());

    item->SetRealTimeData(
        Quote("600000.SH", {kNewPrice, kStockName, 999, -4}, {10.5, std::string("浦发银行"), 1.0, 2.0}));
    EXPECT_DOUBLE_EQ(item->GetDoubleDataByName("newprice"), 10.5);
    ASSERT_NE(item->GetStringDataByID(kStockName), nullptr);
    EXPECT_EQ(*item->GetStringDataByID(kStockName), "浦发银行");
    // The text lives beside the number slot, which stays a number.
    EXPECT_DOUBLE_EQ(item->GetDoubleDataByID(kStockName), 0.0);
    EXPECT_FALSE(item->IsNullByID(kStockName));
    // Every id of the update (ids outside the arrays ignored), ascending, then 0.
    EXPECT_EQ(item->GetUpdateIndexList(), (hqcalc::TZrItemIDDynArray{kNewPrice, kStockName, 0}));

    // A number where a text belongs stores no text but marks the field; a
    // text that is no number leaves the number; values missing at the end of
    // the array change nothing.
    item->SetRealTimeData(Quote("600000.SH", {kStockName, kNewPrice, kTradeDate}, {7.0, std::string("x")}));
    EXPECT_EQ(*item->GetStringDataByID(kStockName), "浦发银行");
    EXPECT_DOUBLE_EQ(item->GetDoubleDataByID(kNewPrice), 10.5);
    EXPECT_TRUE(item->IsNullByID(kTradeDate));
    EXPECT_EQ(item->GetUpdateIndexList().front(), kNewPrice);

    item->SetDoubleDataByID(kTradeDate, 20261217);
    item->ClearAllData();
    EXPECT_EQ(item->GetStringDataByID(kStockName), nullptr);
    EXPECT_TRUE(item->IsNullByID(kNewPrice));
    EXPECT_DOUBLE_EQ(item->GetDoubleDataByID(kTradeDate), 20261217);
}

TEST_F(GlobalRealTimeDataTest, LevelVolumeDifferencesFollowThePriceAcrossLevels) {
    ZrPtr<IRealTimeItem> item = Add("600000.SH");
    // Bid 10.00 x 100 and 9.99 x 200; ask 10.01 x 300 and 10.02 x 400.
    item->SetRealTimeData(Quote("600000.SH",
                                {kBidPrice1, kBidPrice1 + 1, kBidVolume1, kBidVolume1 + 1, kAskPrice1, kAskPrice1 + 1,
                                 kAskVolume1, kAskVolume1 + 1},
                                {10.00, 9.99, 100.0, 200.0, 10.01, 10.02, 300.0, 400.0}));
    EXPECT_DOUBLE_EQ(item->GetDoubleDataByID(kBidDiff1), 0.0);
    EXPECT_FALSE(item->IsNullByID(kBidDiff1));
    // Level 1 moves to 9.99 (level 2's price before) with 250: 250 - 200 = 50;
    // level 2 at the new price 9.98 gets 0. Ask level 1 stays at 10.01 with
    // 320: 320 - 300 = 20.
    item->SetRealTimeData(Quote("600000.SH", {kBidPrice1, kBidPrice1 + 1, kBidVolume1, kBidVolume1 + 1, kAskVolume1},
                                {9.99, 9.98, 250.0, 50.0, 320.0}));
    EXPECT_DOUBLE_EQ(item->GetDoubleDataByID(kBidDiff1), 50.0);
    EXPECT_DOUBLE_EQ(item->GetDoubleDataByID(kBidDiff1 + 1), 0.0);
    EXPECT_DOUBLE_EQ(item->GetDoubleDataByID(kAskDiff1), 20.0);
    EXPECT_DOUBLE_EQ(item->GetDoubleDataByID(kAskDiff1 + 1), 0.0);
}

TEST_F(GlobalRealTimeDataTest, SuspensionMinutesByFlagAndDay) {
    ZrPtr<IRealTimeItem> item = Add("600000.SH");
    EXPECT_DOUBLE_EQ(item->GetDoubleSpecialDataByID(1), 0.0);  // nothing known yet
    item->SetDoubleDataByID(kTradeDate, 20261217);
    struct Case {
        double flag;
        double minutes;
    };
    for (const Case& c : {Case{12171, 60}, Case{2179, 240}, Case{12173, 120}, Case{12175, 0}, Case{12161, 0},
                          Case{2169, 0}, Case{1, 0}, Case{99, 240}}) {
        item->SetDoubleDataByID(kSuspensionFlag, c.flag);
        EXPECT_DOUBLE_EQ(item->GetDoubleSpecialDataByID(1), c.minutes) << c.flag;
    }
    EXPECT_DOUBLE_EQ(item->GetDoubleSpecialDataByID(2), 0.0);
}

TEST_F(GlobalRealTimeDataTest, WatchListAlignmentPrunesAndResubscribes) {
    ZrPtr<IRealTimeItem> kept = Add("600000.SH");
    ZrPtr<IRealTimeItem> gone = Add("000001.SZ");
    kept->SetRealTimeData(Quote("600000.SH", {kNewPrice, kTradeDate}, {10.0, 20261217.0}));
    gone->SetRealTimeData(Quote("000001.SZ", {kNewPrice}, {5.0}));

    store->UpdateRealTimeDataCode({{"600000.sh", {kNewPrice}}});
    EXPECT_EQ(store->GetRealTimeItemList(), std::vector<std::string>{"600000.SH"});
    EXPECT_EQ(store->GetRealTimeItem("000001.SZ").get(), nullptr);
    EXPECT_FALSE(gone->IsValid());
    // The old holder keeps a usable but empty item.
    EXPECT_DOUBLE_EQ(gone->GetDoubleDataByID(kNewPrice), 0.0);
    EXPECT_TRUE(gone->IsNullByID(kNewPrice));
    gone->SetDoubleDataByID(kNewPrice, 3.0);
    EXPECT_TRUE(gone->IsNullByID(kNewPrice));
    // A field no longer subscribed reads as null until it gets a value again.
    EXPECT_FALSE(kept->IsNullByID(kNewPrice));
    EXPECT_TRUE(kept->IsNullByID(kTradeDate));
}

// A code is found in any case, again and again (a row's cells ask in
// turn), and an item replaced or removed is never handed out after.
TEST_F(GlobalRealTimeDataTest, ACodeFindsItsCurrentItemWhateverWasAskedBefore) {
    ZrPtr<IRealTimeItem> first = Add("600000.SH");
    Add("000001.SZ");
    for (const char* code : {"600000.SH", "600000.sh", "600000.SH"})
        EXPECT_EQ(store->GetRealTimeItem(code).get(), first.get()) << code;
    ZrPtr<IRealTimeItem> second = Add("600000.sh");
    EXPECT_EQ(store->GetRealTimeItem("600000.SH").get(), second.get());
    store->RemoveRealTimeItem(second.get());
    EXPECT_EQ(store->GetRealTimeItem("600000.SH").get(), nullptr);
    EXPECT_NE(store->GetRealTimeItem("000001.sz").get(), nullptr);
    EXPECT_EQ(store->GetRealTimeItem("000002.SZ").get(), nullptr);
}

TEST_F(GlobalRealTimeDataTest, CirculationsComeFromHistoryAnswers) {
    ZrPtr<IRealTimeItem> item = Add("600000.SH");
    hqcalc::TTavroHisData his{"600000.SH", {{1, {1.0}}, {kCirculations, {100.0, std::int64_t{200}, std::string("?")}}}};
    item->SetHisData(his);
    EXPECT_EQ(item->GetDoubleHisData(kCirculations), (std::vector<double>{100, 200, 0}));
    EXPECT_TRUE(item->GetDoubleHisData(kNewPrice).empty());
}

// A circulation sent as text reads as every reader of numbers does (none
// is 0).
TEST_F(GlobalRealTimeDataTest, CirculationTextsReadAsTheSharedTableSays) {
    ZrPtr<IRealTimeItem> item = Add("600000.SH");
    hqcalc::TTavroLine line{kCirculations, {}};
    std::vector<double> expected;
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        line.FValueArray.emplace_back(std::string(c.text));
        expected.push_back(c.value.value_or(0));
    }
    item->SetHisData(hqcalc::TTavroHisData{"600000.SH", {line}});
    const std::vector<double> read = item->GetDoubleHisData(kCirculations);
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i], expected[i]) << "'" << testkit::kNumberTexts[i].text << "'";
}

TEST_F(GlobalRealTimeDataTest, UpdatedSecuritiesFollowThePackage) {
    hqcalc::TZrTavroData package;
    package.FQuoteData = {Quote("600000.SH", {}, {}), Quote("000001.SZ", {}, {})};
    store->SetTavroData(package);
    EXPECT_EQ(store->GetUpdateSecurityList(), (std::vector<std::string>{"600000.SH", "000001.SZ"}));
}

}  // namespace
}  // namespace quotedata::test
