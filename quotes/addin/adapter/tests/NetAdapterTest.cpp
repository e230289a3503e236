/*
 * Checks which requests the adapter makes for real widgets by comparing the recorded lines with
 * exact lists, so a missing, extra or reordered request fails. The fixture joins adapter,
 * recording sink and frame; Add puts a configured widget in the frame, and the test then calls the
 * adapter directly, runs a round with FireRequests or drives the frame's timer. Adding or changing
 * a widget may itself send requests, so many tests call Take first to drop those. The sink has no
 * inner here, so no data comes back and no widget gets loaded by a request.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quotes/addin/adapter/tests/NetAdapterKit.h"
#include "quotes/addin/adapter/uZrHQDataCollection.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "quotes/charts/minute/UGPMinute.h"
#include "quotes/charts/minute/UGPMinuteFix.h"
#include "quotes/charts/minute/UGPMinuteIndex.h"
#include "quotes/widgets/UGPBABQueueReport.h"
#include "quotes/widgets/UGPConsignQueue.h"
#include "quotes/widgets/UGPDealReport.h"
#include "quotes/widgets/UGPDealReportList.h"
#include "quotes/widgets/UGPF2DealReaport.h"
#include "quotes/widgets/UGPMinuteDealReaport.h"
#include "quotes/widgets/UGPOrderInfo.h"
#include "quotes/widgets/UGPPartDealList.h"
#include "quotes/widgets/UGPSpecificDeal.h"
#include "quotes/widgets/UGPTradeSignReport.h"
#include "quotes/widgets/shortsmart/UGPShortSmart.h"
#include "quotes/widgets/shortsmart/UGPShortSmartTotal.h"
#include "widgets/content/SimpleWidgets.h"
#include "widgets/http/UHttpHQBaseWidget.h"

namespace quotes::addin::test {
namespace {

using ::widgets::THQBaseWidget;

// A security that is nothing but its code. Widgets given the same object share it, so a code set
// through one of them shows in the requests of the others.
class Data final : public quotedata::IZrHQSecurityNew {
public:
    explicit Data(std::string c = "600000.SH") : code(std::move(c)) {}
    std::string GetSecurityID() override { return code; }
    void SetSecurityID(const std::string& c) override { code = c; }
    std::string GetGUID() override { return "{" + code + "}"; }
    std::string code;
};

// Data items of the client library that hold nothing (the intraday chart's
// day dates come from the object's calendar rule).
quotedata::TTavroItemApi EmptyApi() {
    quotedata::TTavroItemApi api;
    api.CreateTavroDataItemC = [] { return 1; };
    api.DestoryTavroDataItemC = [](int32_t) { return 1; };
    api.SetZelmCodeC = [](int32_t, const char*) { return 1; };
    api.SetCycleTypeC = [](int32_t, int32_t) {};
    // Null quotes and null arrays go with a cycle length of 0, so there are no elements to read
    // behind them.
    api.GetMultiDataC = [](int32_t, double) -> const hqcalc::TZrRealTimeQuote* { return nullptr; };
    api.GetCycleLengthC = [](int32_t, int32_t, double) { return 0; };
    api.GetCycleArrayPtrC = [](int32_t, int32_t, double) -> const double* { return nullptr; };
    api.IsSuspentionC = [](int32_t) -> uint8_t { return 0; };
    api.SetSuspentionC = [](int32_t, uint8_t) {};
    // 0 means that no bars are stored locally, which lets K-line requests go out; the stored-bars
    // test puts 1 here to stop them.
    api.GetLocalKLineStatusC = [](int32_t, uint8_t) -> uint8_t { return 0; };
    api.GetLocalKLineDateC = [](int32_t, uint8_t) { return 0; };
    return api;
}

// An HTTP widget that counts its own requests.
class HttpProbe final : public ::widgets::THttpHQBaseWidget {
public:
    void FireRequest() override {
        ++fired;
        if (onFire)
            onFire();
    }
    int fired = 0;
    std::function<void()> onFire;
};

class NetAdapterTest : public ::testing::Test {
protected:
    // The adapter gets its sink and its frame before the frame points back to it, so a widget
    // added later reaches an adapter that is ready for requests.
    void SetUp() override {
        adapter = std::make_unique<THQNetAdapter>();
        TNetAdapterServices services;
        services.RequestData = sink;
        adapter->SetServices(services);
        adapter->SetFrame(&frame);
        frame.adapter = adapter.get();
    }
    // The widgets go first, while the adapter and the shared data object still exist. The frame's
    // plain pointer is cleared before the adapter it names is destroyed.
    void TearDown() override {
        frame.RemoveAllGraphics();
        frame.adapter = nullptr;
        adapter.reset();
    }
    template <class T>
    T* Add(std::uint32_t id, quotedata::IZrHQSecurityNew* data, bool visible = true) {
        // The widget is set up completely before it joins the frame, because a visible one may
        // send its requests on joining. The returned pointer is for the test's use only and ends
        // with RemoveGraphics or TearDown.
        auto* w = new T();
        w->SetID(id);
        w->SetRequestHis(true);
        w->SetDataObject(data);
        w->SetVisible(visible);
        EXPECT_TRUE(frame.AddGraphics(w));
        return w;
    }

    FieldNames names;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    AdapterFrame frame;
    std::unique_ptr<THQNetAdapter> adapter;
    Data data;
};

// Which history each kind of widget asks for (the widget is asked alone).
TEST_F(NetAdapterTest, EachWidgetClassAsksForItsOwnHistory) {
    using namespace quotes::charts;
    using namespace quotes::widgets;
    struct Case {
        std::string name;
        THQBaseWidget* widget;
        std::vector<std::string> calls;
    };
    auto* fixDated = Add<TGPMinuteFix>(1, &data);
    // Of the two dates only the first appears in the expected request, as "his 5 [20240105]".
    fixDated->SetMinuteHisDate(20240105, 20240110);
    auto* fixPositions = Add<TGPMinuteFix>(2, &data);
    fixPositions->ShowPosition = true;
    // The K-lines are added hidden and their cycle is set without a request. A K-line does not
    // repeat what it has asked, so a request sent this early would leave nothing for its case
    // below.
    auto* klineMinute = Add<TGPKLine>(3, &data, false);
    klineMinute->SetShowMinuteCycle(true);
    klineMinute->SetCycleTypeNoRequest(1127);
    // The start date is read from the widget, not written out, so the expected line holds whatever
    // date the widget works out.
    const std::string minuteStart = klineMinute->DownloadStartDate();
    auto* klineWeek = Add<TGPKLine>(4, &data, false);
    klineWeek->SetCycleTypeNoRequest(1121);
    const std::string weekStart = klineWeek->DownloadStartDate();
    // This widget's request names 881001.ZL although its object starts as 600000.SH. An object of
    // its own keeps that other code out of the data shared by the remaining cases.
    Data shortSmartData;
    // The braces evaluate their elements in order, so all these widgets are in the frame before
    // the loop starts and one Take clears what they sent on joining.
    const std::vector<Case> cases{
        {"minute fix, dated", fixDated, {"his 5 [20240105] @1 2024 600000.SH"}},
        {"minute fix, positions", fixPositions, {"his 1 [] @2 2024 600000.SH", "his 22 [] @2 2024 600000.SH"}},
        {"k-line 1127", klineMinute, {"his 4 [" + minuteStart + ",0] @3 2025 600000.SH"}},
        {"k-line 1121", klineWeek, {"his 3 [" + weekStart + ",0] @4 2025 600000.SH"}},
        {"content", Add<::widgets::TGPContent>(6, &data), {}},
        {"deals", Add<TGPDealReport>(7, &data), {"his 1 [] @7 2024 600000.SH"}},
        {"trade signs", Add<TGPTradeSignReport>(8, &data), {"his 28 [] @8 2025 600000.SH"}},
        {"F2 deals", Add<TUGPF2DealReaport>(9, &data), {"his 2 [] @9 2024 600000.SH"}},
        {"minute deals", Add<TMinuteDealReaport>(10, &data), {"his 2 [] @10 2024 600000.SH"}},
        {"deal list", Add<TGPDealReportList>(11, &data), {"his 2 [] @11 2024 600000.SH"}},
        {"part deals", Add<TGPPartDeal>(12, &data), {"his 7 [0,0] @12 2024 600000.SH"}},
        {"queue", Add<TGPBABQueueReport>(13, &data), {"his 1 [] @13 2024 600000.SH"}},
        {"consign queue", Add<TGPConsignQueue>(14, &data), {"his 1 [] @14 2024 600000.SH"}},
        {"specific deals, first",
         Add<TGPSpecificDeal>(15, &data),
         {"his 7 [0,0] @15 2024 600000.SH", "his 9 [0,0] @15 2024 600000.SH"}},
        {"24h deals", Add<T24MinuteDealReaport>(16, &data), {"his 1 [] @16 2024 600000.SH"}},
        {"orders, first", Add<TGPOrderInfo>(17, &data), {"his 6 [0,0] @17 2024 600000.SH"}},
        {"alert total", Add<shortsmart::TGPShortSmartTotal>(18, &data), {}},
        {"alerts", Add<shortsmart::TGPShortSmart>(19, &shortSmartData), {"his 25 [] @19 2024 881001.ZL"}},
    };
    sink->Take();  // what the widgets asked for when they were shown
    for (const Case& c : cases) {
        // The adapter is called directly here, outside a round, so the hidden K-lines are served
        // as well.
        adapter->ProcessObjRequest(c.widget);
        EXPECT_EQ(sink->Take(), c.calls) << c.name;
    }
    // A widget that does not ask for history asks nothing.
    auto* quiet = Add<TGPDealReport>(20, &data, false);
    quiet->SetRequestHis(false);
    adapter->ProcessObjRequest(quiet);
    EXPECT_TRUE(sink->Take().empty());
    // A K-line asks once for what it already asked.
    adapter->ProcessObjRequest(klineMinute);
    EXPECT_TRUE(sink->Take().empty());
}

// One pane goes through the index types over a collection of 600000.SH and two added members.
// Plain types ask for the main security; types 41, 43 and 44 ask for the two members and not for
// the main one.
TEST_F(NetAdapterTest, IndexPanesAskByIndexTypeAndComparedPanesForEveryMember) {
    using quotes::charts::TGPKLineIndex;
    ZrPtr<TZrHQDataCollection> coll =
        zrMake<TZrHQDataCollection>(EmptyApi(), [] { return zrMake<quotedata::TZrHQNewSecurity>(EmptyApi()); });
    coll->SetSecurityID("600000.SH");
    coll->AddSecurity("000001.SZ");
    coll->AddSecurity("399001.SZ");
    struct Case {
        std::int32_t type;
        std::vector<std::string> calls;
    };
    // Types 29 and 37 follow each other and expect the same line, so an equal request made for an
    // earlier index type must not hold back the later one. For 43 the order is by history type
    // first: 29 for both members, then 28 for both.
    const std::vector<Case> cases{
        {33, {"his 16 [0,0] @1 2025 600000.SH", "his 20 [0,0] @1 2025 600000.SH"}},
        {29, {"his 11 [0,0] @1 2025 600000.SH"}},
        {37, {"his 11 [0,0] @1 2025 600000.SH"}},
        {30, {"his 13 [0,0] @1 2025 600000.SH"}},
        {31, {"his 17 [0,0] @1 2025 600000.SH"}},
        {32, {"his 17 [0,0] @1 2025 600000.SH"}},
        {39, {"his 28 [0,0] @1 2025 600000.SH"}},
        {43,
         {"his 29 [0,0] @1 2025 000001.SZ", "his 29 [0,0] @1 2025 399001.SZ", "his 28 [0,0] @1 2025 000001.SZ",
          "his 28 [0,0] @1 2025 399001.SZ"}},
        {41, {"his 27 [0,0] @1 2025 000001.SZ", "his 27 [0,0] @1 2025 399001.SZ"}},
        {44, {"his 27 [0,0] @1 2025 000001.SZ", "his 27 [0,0] @1 2025 399001.SZ"}},
        {40, {}},  // the fund overlay needs its K-line
        {1, {}},
    };
    // There is no Take before the loop, so adding the hidden pane and setting its index type must
    // send nothing by themselves.
    auto* pane = Add<TGPKLineIndex>(1, coll.get(), false);
    for (const Case& c : cases) {
        pane->SetIndexType(c.type);
        adapter->ProcessObjRequest(pane);
        EXPECT_EQ(sink->Take(), c.calls) << c.type;
    }
    // A compared pane over a plain data object has no members to ask for.
    pane->SetDataObject(&data);
    pane->SetIndexType(41);
    adapter->ProcessObjRequest(pane);
    EXPECT_TRUE(sink->Take().empty());
}

// The pairs sit on the edges of the ranges: 1120 and 1123 give 3, 1124 and 1129 give 4, and one
// step outside, 1119 or 1130, gives 0, as does 0 itself.
TEST(KLineRequestTypeTest, CyclesGiveDayOrMinuteBars) {
    const std::vector<std::pair<std::int32_t, std::uint32_t>> cases{{1120, 3}, {1123, 3}, {1124, 4}, {1127, 4},
                                                                    {1129, 4}, {1119, 0}, {1130, 0}, {0, 0}};
    for (const auto& [cycle, type] : cases)
        EXPECT_EQ(KLineRequestType(cycle), type) << cycle;
}

TEST_F(NetAdapterTest, IntradayIndexPanesAskByTheirKind) {
    auto* pane = Add<quotes::charts::TGPMinuteIndex>(1, &data, false);
    // Index kind first, then the history type it must ask for: kind 53 gives "his 14 [] @1 2024
    // 600000.SH".
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> kinds{{51, 10}, {52, 12}, {53, 14},
                                                                     {54, 15}, {55, 21}, {56, 23}};
    for (const auto& [kind, type] : kinds) {
        pane->SetCurIndexType(kind);
        if (pane->CurIndexType() != kind)
            continue;  // a kind the catalogue does not define cannot be set
        adapter->ProcessObjRequest(pane);
        EXPECT_EQ(sink->Take(), std::vector<std::string>{"his " + std::to_string(type) + " [] @1 2024 600000.SH"})
            << kind;
    }
}

// Three days mean the current one and two earlier ones. The current day's minutes and positions
// are asked for on every call, while an earlier day is asked for just once.
TEST_F(NetAdapterTest, AnIntradayChartAsksForEachEarlierDayOnce) {
    ZrPtr<quotedata::TZrHQNewSecurity> sec = zrMake<quotedata::TZrHQNewSecurity>(EmptyApi());
    sec->SetSecurityID("600000.SH");
    // Three days shown before it joins the frame (showing days asks at once).
    auto* minute = new quotes::charts::TGPMinute();
    minute->SetID(1);
    minute->SetRequestHis(true);
    minute->SetDataObject(sec.get());
    minute->SetMultiDays(3);
    minute->SetShowPosition(true);
    ASSERT_TRUE(frame.AddGraphics(minute));
    sink->Take();
    adapter->ProcessObjRequest(minute);
    // The earlier days are taken from the security itself, one and two steps before the latest, so
    // the test does not depend on the day it runs.
    const std::string day1 = std::to_string(sec->GetLatestDateBef(1));
    const std::string day2 = std::to_string(sec->GetLatestDateBef(2));
    EXPECT_EQ(sink->Take(), (std::vector<std::string>{"his 1 [] @1 2024 600000.SH", "his 22 [] @1 2024 600000.SH",
                                                      "his 5 [" + day1 + "] @1 2024 600000.SH",
                                                      "his 5 [" + day2 + "] @1 2024 600000.SH"}));
    // The second call repeats types 1 and 22 but neither of the type 5 requests, since both days
    // have been asked for.
    adapter->ProcessObjRequest(minute);
    EXPECT_EQ(sink->Take(), (std::vector<std::string>{"his 1 [] @1 2024 600000.SH", "his 22 [] @1 2024 600000.SH"}));
    // Its secondary requests: its own lead-index line and positions.
    minute->SetShowLeadIndexLine(true);
    adapter->ProcessSubObjRequest(minute);
    EXPECT_EQ(sink->Take(), (std::vector<std::string>{"his 24 [] @1 2024 600000.SH", "his 22 [] @1 2024 600000.SH"}));
}

// A variant's own overlay (the television chart's futures index line) has
// its minutes asked for with the chart's secondary requests, before its
// lead-index line.
TEST_F(NetAdapterTest, AnIntradayChartsOverlaysComeWithItsSecondaryRequests) {
    // Stands for a chart variant with a security of its own to overlay; with no overlay set it
    // behaves like the plain chart.
    struct WithOverlay : quotes::charts::TGPMinute {
        Data* overlay = nullptr;
        std::vector<quotedata::IZrHQSecurityNew*> ExtraOverlayData() const override {
            if (overlay)
                return {overlay};
            return {};
        }
    };
    Data index("000300.SH");
    auto* minute = new WithOverlay;
    minute->SetID(1);
    minute->SetDataObject(&data);
    ASSERT_TRUE(frame.AddGraphics(minute));
    minute->SetShowLeadIndexLine(true);
    sink->Take();
    adapter->ProcessSubObjRequest(minute);
    EXPECT_EQ(sink->Take(), std::vector<std::string>{"his 24 [] @1 2024 600000.SH"});
    // Set after the first call on purpose: the adapter must ask the chart for its overlays each
    // time. The new line carries the overlay's code, 000300.SH, but still answers to the chart,
    // @1.
    minute->overlay = &index;
    adapter->ProcessSubObjRequest(minute);
    EXPECT_EQ(sink->Take(), (std::vector<std::string>{"his 1 [] @1 2024 000300.SH", "his 24 [] @1 2024 600000.SH"}));
}

// A page of visible and hidden widgets: a round subscribes the request
// masters and asks for the history of the visible widgets only.
TEST_F(NetAdapterTest, ARoundServesVisibleWidgetsAndOnlyChangedOnesUnlessForced) {
    auto* deals = Add<quotes::widgets::TGPDealReport>(10, &data);
    // The master subscribes for the page: its own fields 3 and 10 are joined by 7 from the visible
    // queue, giving [3,10,7], while field 8 of the hidden list stays out.
    deals->SetRequestMaster(true);
    deals->SetDataList("NewPrice,Volume");
    auto* queue = Add<quotes::widgets::TGPBABQueueReport>(11, &data);
    queue->SetDataList("7");
    auto* hidden = Add<quotes::widgets::TGPDealReportList>(12, &data, false);
    hidden->SetDataList("8");
    auto* off = Add<quotes::widgets::TGPConsignQueue>(13, &data);
    // Visible, but kept out of automatic requests: it gets no history line in the rounds below and
    // is not among the last visible objects.
    off->SetDisableAutoRequest(true);

    adapter->FireRequests(false, false);  // new widgets count as changed
    EXPECT_EQ(sink->Take(), (std::vector<std::string>{"sub [3,10,7] @10 2024 600000.SH", "his 1 [] @10 2024 600000.SH",
                                                      "his 1 [] @11 2024 600000.SH"}));
    EXPECT_EQ(adapter->GetLastVisibleObjects(), (std::vector<THQBaseWidget*>{deals, queue}));

    adapter->FireRequests(false, false);  // nothing changed since
    EXPECT_TRUE(sink->Take().empty());

    // The queue and the deals share one data object, so both now show 000001.SZ, yet only the
    // queue counts as changed and is asked for in the next unforced round.
    queue->FireSetCode(CodeOf("000001.SZ"), false);
    EXPECT_EQ(data.code, "000001.SZ");
    // Drops whatever the code change sent by itself, so that the next list holds the round alone.
    sink->Take();
    adapter->FireRequests(false, false);
    EXPECT_EQ(sink->Take(), std::vector<std::string>{"his 1 [] @11 2024 000001.SZ"});

    // The first flag forces unchanged widgets into the round; the second limits it to
    // subscriptions, so no "his" line may follow.
    adapter->FireRequests(true, true);  // subscriptions only
    EXPECT_EQ(sink->Take(), std::vector<std::string>{"sub [3,10,7] @10 2024 000001.SZ"});

    // A widget that keeps what it loaded asks again only until it has data.
    queue->SetIfHadDataOnShowDontRequest(true);
    // The recording sink delivers no data, so the queue still has none and must be asked for again
    // despite the setting.
    adapter->FireRequests(true, false);
    EXPECT_EQ(sink->Take(), (std::vector<std::string>{"sub [3,10,7] @10 2024 000001.SZ", "his 1 [] @10 2024 000001.SZ",
                                                      "his 1 [] @11 2024 000001.SZ"}));

    // A widget freed since the collection is not handed out again.
    frame.RemoveGraphics(11);
    EXPECT_EQ(adapter->GetLastVisibleObjects(), std::vector<THQBaseWidget*>{deals});

    // Calls made while the adapter is disabled are dropped, not kept for later: once it is enabled
    // again, the list holds just the one new "stop" line.
    adapter->SetDisable(true);
    adapter->FireRequests(true, false);
    adapter->SubscribeData(deals);
    adapter->UnSubscribeData(deals);
    adapter->ProcessObjRequest(deals);
    EXPECT_TRUE(sink->Take().empty());
    adapter->SetDisable(false);
    adapter->UnSubscribeData(deals);
    EXPECT_EQ(sink->Take(), std::vector<std::string>{"stop 000001.SZ"});
}

TEST_F(NetAdapterTest, AWidgetWithoutASecurityIsNotSubscribed) {
    Data none("");
    auto* deals = Add<quotes::widgets::TGPDealReport>(10, &none);
    deals->SetRequestMaster(true);
    // History is switched off so that any line in the sink would have to come from subscribing or
    // unsubscribing.
    deals->SetRequestHis(false);
    deals->SetDataList("NewPrice");
    adapter->FireRequests(true, false);
    adapter->UnSubscribeData(deals);
    EXPECT_TRUE(sink->Take().empty());
    // Subscriptions for a widget id the frame does not have go nowhere.
    adapter->SubscribeData(&data, {3}, 77);
    EXPECT_TRUE(sink->Take().empty());
    // The security comes from the object passed in and the widget is found by id. Widget 10 holds
    // an object with an empty code, yet the subscription goes out for 600000.SH.
    adapter->SubscribeData(&data, {3}, 10);
    EXPECT_EQ(sink->Take(), std::vector<std::string>{"sub [3] @10 2024 600000.SH"});
}

TEST_F(NetAdapterTest, HttpWidgetsAreServedOnTheirOwnTick) {
    auto* http = Add<HttpProbe>(30, &data);
    http->SetRequestHis(false);
    http->SetTimeTick(5000);
    adapter->FireRequests(true, false);
    ASSERT_EQ(http->fired, 1);  // the round itself
    // A tick adds 2000 ms, so two ticks make 4000, still under the widget's 5000.
    for (int tick = 1; tick <= 2; ++tick) {
        frame.WMTimer(adapter->HttpTimerID());
        EXPECT_EQ(http->fired, 1) << tick;
    }
    frame.WMTimer(adapter->HttpTimerID());  // 6000 ms >= 5000
    EXPECT_EQ(http->fired, 2);

    // Disabled, the count goes on and the widget waits for the adapter.
    adapter->SetDisable(true);
    // These three ticks add 6000 ms and make the widget due, but nothing fires while the adapter
    // is disabled.
    for (int tick = 0; tick < 3; ++tick)
        frame.WMTimer(adapter->HttpTimerID());
    EXPECT_EQ(http->fired, 2);
    adapter->SetDisable(false);
    // One tick is enough now. Had the count stood still or been cleared while the adapter was
    // disabled, 2000 ms would not reach 5000.
    frame.WMTimer(adapter->HttpTimerID());
    EXPECT_EQ(http->fired, 3);
    EXPECT_TRUE(sink->Take().empty());  // nothing went to the request service

    // A widget that left the frame since the round is no longer ticked.
    int others = 0;
    auto* second = Add<HttpProbe>(31, &data);
    second->SetRequestHis(false);
    second->SetTimeTick(2000);
    // This round makes the new list of ticked widgets. Widget 30 is removed after it, so the ticks
    // below must pass over a listed widget that is gone.
    adapter->FireRequests(true, false);
    frame.RemoveGraphics(30);
    // Added after the round, so it must wait for another round before the timer serves it.
    auto* third = Add<HttpProbe>(32, &data);
    third->onFire = [&] { ++others; };
    for (int tick = 0; tick < 3; ++tick)
        frame.WMTimer(adapter->HttpTimerID());
    // One request from the round plus one for each of the three ticks, as its 2000 ms are reached
    // by every single tick.
    EXPECT_EQ(second->fired, 4);  // its round, then every tick
    EXPECT_EQ(others, 0);         // not collected yet
}

// The widget is looked up by id and the security by code within that widget's collection. If
// either is not found, the request is dropped without a line, so one of the three calls is
// recorded.
TEST_F(NetAdapterTest, KLineHistoryOfAComparedSecurityGoesToItsMember) {
    ZrPtr<TZrHQDataCollection> coll =
        zrMake<TZrHQDataCollection>(EmptyApi(), [] { return zrMake<quotedata::TZrHQNewSecurity>(EmptyApi()); });
    coll->SetSecurityID("600000.SH");
    coll->AddSecurity("000001.SZ");
    Add<quotes::charts::TGPKLine>(3, coll.get(), false);
    adapter->RequestKLineHisData("20240101", "0", 3, "000001.SZ", 3);
    adapter->RequestKLineHisData("20240101", "0", 3, "300001.SZ", 3);   // not a member
    adapter->RequestKLineHisData("20240101", "0", 99, "000001.SZ", 3);  // no such widget
    EXPECT_EQ(sink->Take(), std::vector<std::string>{"his 3 [20240101,0] @3 2025 000001.SZ"});
}

// A security whose bars are all stored locally asks for no more bars, but
// still for its trading signals (kind 28), which the flags do not cover.
TEST_F(NetAdapterTest, StoredBarsStopTheBarsRequestOnlyNotTheSignals) {
    quotedata::TTavroItemApi api = EmptyApi();
    // Reports stored bars for every cycle. The hook is replaced before the security is made from
    // the table.
    api.GetLocalKLineStatusC = [](int32_t, uint8_t) -> uint8_t { return 1; };
    ZrPtr<quotedata::TZrHQNewSecurity> sec = zrMake<quotedata::TZrHQNewSecurity>(api);
    sec->SetSecurityID("000300.SH");
    Add<quotes::charts::TGPKLine>(4, sec.get(), false);
    sink->Take();
    // Types 3 and 4 are the two kinds of bars and must both be held back; 28 goes out with the
    // same start date and end value.
    for (std::int32_t type : {3, 4, 28})
        adapter->RequestKLineHisData("20240101", "0", 4, sec.get(), type);
    EXPECT_EQ(sink->Take(), std::vector<std::string>{"his 28 [20240101,0] @4 2025 000300.SH"});
}

}  // namespace
}  // namespace quotes::addin::test
