#include <gtest/gtest.h>

#include <thread>

#include "hqcalc/QuoteValues.h"
#include "hqcalc/SessionMinutes.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQRealDataImpl.h"
#include "quotedata/uZrHQSecurity.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "testkit/AffinityProbe.h"

namespace quotedata::test {
namespace {

using namespace hqcalc;

// The quote fields the real-time data reads from the store, at their ids.
constexpr const char* kRealDataDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <item id="1" name="TradeDate" type="double"/>
  <item id="2" name="TradeTime" type="double"/>
  <item id="3" name="NewPrice" type="double"/>
  <item id="4" name="PrevClose" type="double"/>
  <item id="5" name="TodayOpen" type="double"/>
  <item id="6" name="TodayHigh" type="double"/>
  <item id="7" name="TodayLow" type="double"/>
  <item id="8" name="Volume" type="double"/>
  <item id="9" name="LastAmount" type="double"/>
  <item id="10" name="LastVolume" type="double"/>
  <item id="59" name="Amount" type="double"/>
  <item id="79" name="AveragePrice" type="double"/>
  <item id="92" name="DealCount" type="double"/>
  <item id="202" name="SuspensionFlag" type="double"/>
  <item id="398" name="TheEndOfTavro" type="double"/>
  <item id="399" name="TheEnd" type="double"/>
</dictionary>)";

constexpr double kMin = 1.0 / 1440;
const double kSessions[4] = {570 * kMin, 690 * kMin, 780 * kMin, 900 * kMin};

class RealDataTest : public QuoteDataTest {
protected:
    void SetUp() override {
        QuoteDataTest::SetUp();
        dict = std::make_unique<TZrHQDictionaryImpl>(Etc("HQ/HQDictionary.xml", kRealDataDictionary), nullptr, &box);
        store = zrMake<TGlobalRealTimeData>(*dict, nullptr);
        item = store->CreateRealTimeItem();
        item->SetSecurityID("600000.SH");
        store->AddRealTimeItem(item.get());
        data = std::make_unique<TZrHQRealDataImpl>();
        data->SetGlobalRealTimeData(store.get());
        data->SetMinuteMomentProc([](double t) { return SessionMinuteIndex(kSessions, 4, false, t); });
        data->SetSecurityID("600000.sh");
    }
    void TearDown() override {
        data.reset();
        item = nullptr;
        store = nullptr;
        dict.reset();
        QuoteDataTest::TearDown();
    }
    // A quote package as the store and the object both receive it.
    void Push(TZrItemIDDynArray ids, TZrItemValueDynArray values, std::uint32_t kind = 0, std::int32_t type = 64,
              std::string code = "600000.SH") {
        TZrTavroData d;
        d.FPacketType = type;
        d.FQuoteData.push_back({std::move(code), std::move(ids), std::move(values)});
        store->SetTavroData(d);
        data->SetData(d, kind);
    }
    static TTavroLine Line(std::int32_t id, std::vector<double> v) {
        TTavroLine l;
        l.FItemID = id;
        for (double x : v)
            l.FValueArray.emplace_back(x);
        return l;
    }
    static TZrTavroData History(std::uint8_t type, std::vector<TTavroLine> lines, std::string code = "600000.SH") {
        TZrTavroData d;
        d.FHisData.push_back({std::move(code), std::move(lines), 0, type, 0, 0});
        return d;
    }

    RecordingMessageBox box;
    std::unique_ptr<TZrHQDictionaryImpl> dict;
    ZrPtr<TGlobalRealTimeData> store;
    ZrPtr<IRealTimeItem> item;
    std::unique_ptr<TZrHQRealDataImpl> data;
};

TEST_F(RealDataTest, QuoteFieldsFollowTheirRules) {
    Push({1, 2, 3, 4, 5, 6, 7, 8}, {20261217.0, 93100.0, 10.2, 10.0, 10.1, 10.1, 10.0, 1000.0});
    TZrRealTimeQuote q = data->GetRealTimeQuote();
    EXPECT_EQ(DateTimeToDateInt(q.TradeDateTime), 20261217);
    EXPECT_DOUBLE_EQ(q.NowPrice, 10.2);
    EXPECT_DOUBLE_EQ(q.TodayHigh, 10.2);  // a stored high below the price is raised to it
    Push({3, 7}, {0.0, 10.5});
    q = data->GetRealTimeQuote();
    EXPECT_DOUBLE_EQ(q.NowPrice, 10.2);  // a price of 0 changes nothing
    EXPECT_DOUBLE_EQ(q.TodayLow, 10.2);  // a stored low above the price is lowered to it
    // An older trade date is ignored; a newer one alone starts a new day.
    Push({1}, {20261216.0});
    EXPECT_EQ(DateTimeToDateInt(data->GetRealTimeQuote().TradeDateTime), 20261217);
    Push({1}, {20261218.0});
    q = data->GetRealTimeQuote();
    EXPECT_EQ(DateTimeToDateInt(q.TradeDateTime), 20261218);
    EXPECT_EQ(q.NowPrice, 0);
    // Value arrays shorter than their ids, texts where numbers belong and other codes change nothing more.
    Push({3, 5, 6}, {std::string("x")});
    Push({3}, {11.0}, 0, 64, "600001.SH");
    EXPECT_EQ(data->GetRealTimeQuote().NowPrice, 0);
}

TEST_F(RealDataTest, HistoryMinutesGiveTheSameRowsAsTheSharedComputation) {
    Push({1, 2, 3, 4, 5, 6, 7}, {20261217.0, 93600.0, 10.3, 10.0, 10.1, 10.4, 9.9});
    const auto minutes = History(
        1, {Line(2, {93000, 93100, 93200, 93500}), Line(3, {10.0, 10.1, 0, 10.3}), Line(8, {100, 200, 300, 400}),
            Line(59, {1000, 2020, 3030, 4120}), Line(79, {10.0, 10.05, 10.08, 10.1})});
    data->SetData(minutes, 1);
    EXPECT_TRUE(data->IsHisMinute());

    TZrHQCycleDataToMinuteImpl same;
    same.SetMinuteMomentProc([](double t) { return SessionMinuteIndex(kSessions, 4, false, t); });
    same.SetGlobalValueProc([&](const std::string& n) { return item->GetDoubleDataByName(n); });
    same.SetSecurityID("600000.SH");
    same.SetRealTimeQuote(data->GetRealTimeQuote());
    TStockDayMinuteQuote line;
    for (auto [t, p, v, a, av] : {std::tuple{930, 10.0, 100, 1000, 10.0},
                                  {931, 10.1, 200, 2020, 10.05},
                                  {932, 10.1, 300, 3030, 10.05},
                                  {935, 10.3, 400, 4120, 10.1}})
        line.push_back({(t / 100 * 60 + t % 100) * kMin, p, static_cast<double>(a), static_cast<double>(v), av});
    same.SetOldDateMinuteData(line);
    for (std::int32_t id = 201; id <= 206; ++id) {
        ASSERT_TRUE(data->Cycle().Prepare(id, 0, 0)) << id;
        ASSERT_TRUE(same.Prepare(id, 0, 0)) << id;
        EXPECT_EQ(data->Cycle().GetCyclearrayPtr(id), same.GetCyclearrayPtr(id)) << id;
    }
    EXPECT_EQ(data->Cycle().GetCycleLength(200), 6);  // 09:30 to 09:35
}

TEST_F(RealDataTest, TicksBrokersQueuesRestoreAndSignals) {
    Push({1, 2, 3, 4}, {20261217.0, 93000.0, 10.0, 10.0});
    data->SetData(History(3, {Line(2, {93000, 93001}), Line(3, {10.0, 10.01}), Line(8, {5, 6})}), 2);
    EXPECT_EQ(data->GetDealData().size(), 2u);
    EXPECT_FALSE(data->GetIsNeedRequestAllDeal());
    data->SetData(History(3, {Line(2, {93002}), Line(3, {10.0}), Line(8, {5})}), 2);
    EXPECT_EQ(data->GetDealData().size(), 2u);  // a later tick answer is ignored

    Push({51, 53}, {10.0, 0.01});
    EXPECT_NEAR(data->GetBrokerListPrice(':', 2), 9.98, 1e-12);
    data->SetData(History(4, {Line(57, {1234, 2, 5678}), Line(58, {4321})}), 19);
    EXPECT_EQ(data->GetBrokerCount('9'), 3);
    EXPECT_EQ(data->GetBrokerName('9', 2, 0), "5678");
    EXPECT_EQ(data->GetBrokerName('9', 7, 0), "");
    EXPECT_EQ(data->GetBrokerCount('x'), 0);

    data->SetData(History(12, {Line(342, {5, 6, 7, 8, 9}), Line(333, {1, 1, 1, 1, 1})}), 9);
    EXPECT_EQ(data->GetDealRestoreData().GetDataCount(), 10);
    EXPECT_EQ(data->GetDealRestoreData().GetTradeDate(), 20261217);

    TZrTavroData signal;
    TMarketEventDataItem e;
    e.FEventID = 3;
    e.FZelmCode = "600000.SH";
    e.FFieldsTotal = 4;
    e.FFieldValues = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    signal.FMarketEventData = {e};
    data->SetData(signal, 25);
    EXPECT_EQ(data->GetShortSmartData().GetCountByEventID(3), 1);

    TZrTavroData queue;
    queue.FL2OrderQueue.FZelmCode = "600000.SH";
    queue.FL2OrderQueue.FSide = 2;
    queue.FL2OrderQueue.FImageStatus = 1;
    queue.FL2OrderQueue.FNoPriceLevel = 1;
    TL2OrderQueuePriceLevel level;
    level.FPrice = 10.01;
    level.FNumofOrders = 2;
    level.FNoOrders = 2;
    level.FOrders = {{0, 0, 100}, {0, 0, 200}};
    queue.FL2OrderQueue.FPriceLevel = {level};
    data->SetData(queue, 18);
    EXPECT_EQ(data->GetLevel2ConsignTotalCount(10.01, 2), 2);
    EXPECT_EQ(data->GetLevel2ConsignCountLength(10.01, 1), 0);
    double t = 0;
    EXPECT_EQ(data->GetLevel2ConsignCountData(10.01, 2, 1, t).Count, 200);

    EXPECT_TRUE(data->ClearNonSeriesData(true));
    EXPECT_TRUE(data->GetDealData().empty());
    EXPECT_TRUE(data->GetIsNeedRequestAllDeal());
    EXPECT_EQ(data->GetCycleRealTimeLength(), 1);
}

TEST_F(RealDataTest, SuspensionAndDayMinuteFile) {
    Push({1, 2, 3, 4, 202}, {20261217.0, 93000.0, 10.0, 10.0, 12171.0});
    EXPECT_EQ(data->GetRealTimeIndexData(202), 60);
    EXPECT_EQ(data->Cycle().GetSuspensionTime(), 60);
    data->SetDataDir(dir / "data");
    data->SetData(History(1, {Line(2, {93000, 93100}), Line(3, {10.0, 10.1})}), 1);
    EXPECT_TRUE(data->SaveHistoryMinuteData());
    TZrHQRealDataImpl again;
    again.SetDataDir(dir / "data");
    again.SetMinuteMomentProc([](double t) { return SessionMinuteIndex(kSessions, 4, false, t); });
    again.SetSecurityID("600000.SH");
    EXPECT_FALSE(again.ReadHistoryMinuteData());  // no trading day known
    TZrRealTimeQuote q{};
    q.TradeDateTime = DateIntToDateTime(20261217);
    again.SetRealTimeQuote(q);
    EXPECT_TRUE(again.ReadHistoryMinuteData());
    EXPECT_EQ(again.DayMinuteQuote().size(), 2u);
}

// Earlier days by date and by trading days back, before and after the
// clean-up time that starts the market's new day.
TEST_F(RealDataTest, EarlierDaysByDateAndDaysBackFollowTheCleanUpTime) {
    ZrPtr<ShMap> map = zrMake<ShMap>();
    map->clean = 900;  // 09:00
    data->SetHQSecurityManager(map.get());
    data->SetStockType(1);
    // The calendar: today 2026-12-18, then 17th, 16th, 15th.
    const std::int32_t calendar[] = {20261218, 20261217, 20261216, 20261215};
    data->SetGetLastDateBefProc([&](std::int32_t n) { return n >= 0 && n < 4 ? calendar[n] : 0; });
    double now = DateIntToDateTime(20261218) + 10.0 / 24;  // 10:00, after the clean-up
    data->SetMarketNowProc([&] { return now; });
    auto earlier = [&](std::int32_t date, double close) {
        TZrTavroData d;
        d.FQuoteData.push_back({"600000.SH", {1, 3, 4}, {double(date), close, close - 0.5}});
        d.FHisData.push_back({"600000.SH", {Line(2, {93000, 93100}), Line(3, {close, close})}, 0, 1, 0, 0});
        data->SetMulteMinuteData(d, 1);
    };
    earlier(20261217, 10.0);
    earlier(20261216, 9.0);
    Push({1, 2, 3, 4}, {20261218.0, 100000.0, 11.0, 10.5});

    EXPECT_EQ(DateTimeToDateInt(data->GetCycleRealTimeDataTime(0)), 20261218);
    EXPECT_EQ(DateTimeToDateInt(data->GetCycleRealTimeDataTime(1)), 20261217);
    EXPECT_DOUBLE_EQ(data->GetTotalData(1).NowPrice, 10.0);
    EXPECT_DOUBLE_EQ(data->GetTotalData(20261216).NowPrice, 9.0);
    EXPECT_DOUBLE_EQ(data->GetTotalData(0).NowPrice, 11.0);
    EXPECT_NE(data->GetCycleRealTimeData(2), nullptr);
    // A day count the object does not hold gives the day before it.
    EXPECT_DOUBLE_EQ(data->GetTotalData(3).NowPrice, 9.0);
    // An unknown date: a cleared quote of that date.
    const TZrRealTimeQuote unknown = data->GetTotalData(20261201);
    EXPECT_EQ(DateTimeToDateInt(unknown.TradeDateTime), 20261201);
    EXPECT_EQ(unknown.NowPrice, 0);

    // Before the clean-up the quote still belongs to the day before: one day
    // back is two trading days back.
    now = DateIntToDateTime(20261218) + 8.5 / 24;
    EXPECT_EQ(DateTimeToDateInt(data->GetCycleRealTimeDataTime(1)), 20261216);
    EXPECT_DOUBLE_EQ(data->GetTotalData(1).NowPrice, 9.0);
    EXPECT_EQ(data->GetCycleRealTimeData(2), nullptr);

    // Without a quote the day is the calendar's latest.
    TZrHQRealDataImpl fresh;
    fresh.SetGetLastDateBefProc([&](std::int32_t n) { return calendar[n]; });
    EXPECT_EQ(DateTimeToDateInt(fresh.GetCycleRealTimeDataTime(0)), 20261218);
}

// The data layer lives on the main thread: a call from another is reported
// in every build.
TEST(DataLayerThreads, CallsOffTheOwningThreadAreReported) {
    testkit::AffinityProbe probe;  // first, so it sees the objects go as well
    TZrHQRealDataImpl data;
    EXPECT_TRUE(probe.caughtOffThread([&] { data.SetSecurityID("600000.SH"); }));
    THQDataPool pool;
    EXPECT_TRUE(probe.caughtOffThread([&] { pool.CreateDataObjectNew(); }));
}

}  // namespace
}  // namespace quotedata::test
