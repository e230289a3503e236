/*
 * Feeds one quote packet and one packet of minute rows to two consumers and requires their
 * intraday rows to be equal. The client side takes the packets straight into its local store and
 * answers through a data item handle. The quote side takes the packages built from the same
 * packets, passing them first to the shared real-time store and then to the security's own data.
 * Both sides are given the code and the trading sessions before any data arrives, and the rows are
 * then compared bar by bar.
 */
#include <gtest/gtest.h>

#include "hqcalc/SessionMinutes.h"
#include "platform/paths/Paths.h"
#include "platform/time/Clock.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQRealDataImpl.h"
#include "tavro/data/DataGlobals.h"
#include "tavro/data/DataItemApi.h"
#include "tavro/data/LocalStore.h"
#include "tavro/data/tests/PacketFixtures.h"
#include "tavroint/Packages.h"

namespace quotedata::test {
namespace {

// Ids 1 to 8 and 59 are the columns that the two packets below carry, so a column added there
// needs its entry here too.
constexpr const char* kSharedRowsDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <item id="1" name="TradeDate" type="double"/>
  <item id="2" name="TradeTime" type="double"/>
  <item id="3" name="NewPrice" type="double"/>
  <item id="4" name="PrevClose" type="double"/>
  <item id="5" name="TodayOpen" type="double"/>
  <item id="6" name="TodayHigh" type="double"/>
  <item id="7" name="TodayLow" type="double"/>
  <item id="8" name="Volume" type="double"/>
  <item id="59" name="Amount" type="double"/>
  <item id="98" name="TheEndOfTavro" type="double"/>
  <item id="99" name="TheEnd" type="double"/>
</dictionary>)";

// The same decoded messages reach the market-data client's data item (its
// local store) and, through the interface library's package conversion, the
// quote layer's intraday data: the intraday rows agree.
TEST_F(QuoteDataTest, IntradayRowsOfTheDataItemEqualTheQuoteLayers) {
    using namespace tavro::testing;
    // The api is handed the addresses of param, calc and local, and local is built on the clock.
    // They are declared first so that they outlive it.
    platform::ManualClock clock{0};
    tavro::CLocalStoreManager local{clock};
    tavro::CHQIndicaParam param;
    tavro::CHQIndicaCalc calc{param};
    tavro::DataItemApi api{&param, &calc, &local};
    const int32_t h = api.CreateTavroDataItem();
    api.SetZelmCode(h, "600000.SH");
    hqcalc::TMarketTimeSep sessions{4, {930, 1130, 1300, 1500}};
    api.SetMarketTimeSep(h, &sessions);

    RecordingMessageBox box;
    TZrHQDictionaryImpl dict(Etc("HQ/HQDictionary.xml", kSharedRowsDictionary), nullptr, &box);
    ZrPtr<TGlobalRealTimeData> store = zrMake<TGlobalRealTimeData>(dict, nullptr);
    ZrPtr<IRealTimeItem> item = store->CreateRealTimeItem();
    item->SetSecurityID("600000.SH");
    store->AddRealTimeItem(item.get());
    TZrHQRealDataImpl quotes;
    quotes.SetGlobalRealTimeData(store.get());
    // These are the sessions 930, 1130, 1300 and 1500 again, as fractions of a day: 09:30 is 570
    // minutes, hence 570 / 1440. The two forms must stay in step, or the sides would place a
    // minute in different bars.
    const double bounds[4] = {570 / 1440.0, 690 / 1440.0, 780 / 1440.0, 900 / 1440.0};
    quotes.SetMinuteMomentProc([&](double t) { return hqcalc::SessionMinuteIndex(bounds, 4, false, t); });
    quotes.SetSecurityID("600000.SH");

    // The latest quote, then the minutes so far with a gap at 09:33-09:34.
    tavro::CDecodedPacket quote;
    // Times are packed as hour, minute, second, so 93615 is 09:36:15, later than the last minute
    // row.
    AddQuote(
        quote, "600000.SH",
        {{1, 20261217}, {2, 93615}, {3, 10.32}, {4, 10.0}, {5, 10.05}, {6, 10.4}, {7, 9.95}, {8, 900}, {59, 9000}});
    tavro::CDecodedPacket minutes;
    AddTable(minutes, "600000.SH", 1, 0, {1, 2, 3, 8, 59},
             {{20261217, 93000, 10.05, 100, 1005},
              {20261217, 93100, 10.1, 200, 2020},
              {20261217, 93200, 10.2, 150, 1530},
              {20261217, 93500, 10.3, 300, 3090}});
    // The quote goes in before the minutes on both sides, each packet with its own message type
    // and data kind.
    for (auto [packet, type, kind] : {std::tuple{&quote, 64, 0u}, std::tuple{&minutes, 21, 1u}}) {
        local.StoreMessage(packet, type);
        for (const tavroint::TPackage& p : tavroint::BuildPackages(type, packet)) {
            store->SetTavroData(p.Data);
            quotes.SetData(p.Data, kind);
        }
    }
    for (int32_t id = 201; id <= 206; ++id) {
        ASSERT_TRUE(quotes.Cycle().Prepare(id, 0, 0)) << id;
        const std::vector<double>& mine = quotes.Cycle().GetCyclearrayPtr(id);
        const int32_t length = api.GetCycleLength(h, id, 0);
        // Equal lengths are asserted before the loop, because it indexes both arrays by the
        // client's length.
        ASSERT_EQ(length, static_cast<int32_t>(mine.size())) << id;
        const double* theirs = api.GetCycleArrayPtr(h, id, 0);
        ASSERT_NE(theirs, nullptr) << id;
        for (int32_t i = 0; i < length; ++i)
            EXPECT_DOUBLE_EQ(theirs[i], mine[static_cast<std::size_t>(i)]) << "row " << id << " bar " << i;
    }
    // Only four minute rows were sent, yet the length is 6: 09:30 to 09:35 inclusive is six
    // minutes, so the gap takes up bars as well.
    EXPECT_EQ(api.GetCycleLength(h, 200, 0), 6);
    api.DestoryTavroDataItem(h);
}

}  // namespace
}  // namespace quotedata::test
