// The K-line end to end: a layout's KLINECONTAINER built by the real page
// frame, its price pane on the quote layer's data object, the real request
// service over the real market-data interface library, and the test kit's
// loopback quote server answering from its stand-in market. The pane shows
// the market's newest bars and, with the view at the oldest loaded bar,
// back-fills the older ones.

#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/KLineInteraction.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/tests/KLineTestKit.h"

#include "core/log/AppLogs.h"
#include "platform/dynlib/DynLib.h"
#include "platform/paths/Paths.h"
#include "quotedata/TavroItemApi.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "tavroint/include/TavroInt.h"
#include "tavroint/tests/TavroIntFakes.h"
#include "testkit/NumberTexts.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/QuoteMarket.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/layout/LayoutLoader.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quotes::charts {
namespace {

// The price pane lists the fields of the shipped K-line pages: a trade at an
// unchanged price comes with its time and volume but not its price, and
// still concerns the pane (it opens its minute's bar).
constexpr const char* kLayout = R"(<Root><Layout name="Std">
  <Group name="A.SH" defaultpage="2"><PAGE ID="2" type="ptKLine" Align="alClient">
    <KLINECONTAINER ID="100" Align="alClient" Visible="True">
      <KLINE ID="101" Align="alClient" Visible="True" InitHeight="300" DataList="TradeDate,TradeTime,NewPrice,PrevClose,TodayOpen,TodayHigh,TodayLow,Volume,Amount,AveragePrice"/>
      <KLINEINDEX ID="102" Align="alClient" Visible="True" RequestHis="True" InitHeight="100" IndexType="1"/>
    </KLINECONTAINER>
  </PAGE></Group>
</Layout></Root>)";

// The shipped field dictionary, by whose names the layout's field lists are read.
std::string ShippedDictionary() {
    std::ifstream in(testkit::sourceDir() / "etc/HQ/HQDictionary.xml", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NoBoxes final : public quotedata::IQuoteMessageBox {
public:
    quotedata::TMsgResult ShowMessageBox(const std::string&, const std::string&, quotedata::TMsgIcon,
                                         quotedata::TMsgButtons) override {
        return quotedata::TMsgResult::Ok;
    }
};

// The frame's network adapter for the K-line pane, over the real request
// service: the pane's history request goes out as a bars request for its
// dates, and the answer comes back as the frame's 2025 would bring it
// (history received, then the data update).
class WireAdapter final : public widgets::IHQNetAdapter,
                          public IKLineHistoryRequester,
                          public quotedata::IHQRequestWidget {
public:
    quotedata::TZrHQRequestDataImpl* service = nullptr;
    quotedata::TZrHQNewSecurity* data = nullptr;
    TGPKLine* pane = nullptr;
    std::vector<std::pair<std::string, std::string>> sent;  // start and end of each request
    std::vector<std::int32_t> pending;                      // ids not answered yet
    std::map<std::uint32_t, int> paneRequests;              // the other panes' requests by id
    std::vector<int> pushesAtSend;                          // the pushes handed on before each request
    // The request service's own order: an answer's data first, then the
    // notice that its request was answered.
    bool noticeAfterData = false;

    void ProcessObjRequest(widgets::THQBaseWidget* w) override {
        auto* k = dynamic_cast<TGPKLine*>(w);
        if (!k && w)
            ++paneRequests[w->ID()];
        if (!k || k != pane || !k->Source() || !service || !data)
            return;
        const std::string start = k->DownloadStartDate(), end = k->DownloadEndDate();
        const std::vector<int> params{k->RequestType(), k->CycleType()};
        if (!k->IsNeedRequestHisData(k->Source()->SecurityID(), params))
            return;
        const std::int32_t id =
            service->Request_HisData(static_cast<std::uint32_t>(k->RequestType()),
                                     {testkit::atofC(start.c_str()), testkit::atofC(end.c_str())}, 2025, 0, data, this);
        sent.push_back({start, end});
        pushesAtSend.push_back(pushes);
        pending.push_back(id);
        k->SaveRequestID(id, k->Source()->SecurityID(), params);
        k->SetFirstRequestFlag(false);
    }
    void RequestKLineHisData(const std::string&, const std::string&, std::uint32_t, const std::string&,
                             std::int32_t) override {}
    void FireRequests(bool, bool) override {}
    void SubscribeData(widgets::THQBaseWidget*) override {}
    void SubscribeData(widgets::IZrHQSecurityNew*, const std::vector<std::int32_t>&, std::uint32_t) override {}
    void UnSubscribeData(widgets::THQBaseWidget*) override {}
    void UnSubscribeData(widgets::IZrHQSecurityNew*) override {}
    void ProcessSubObjRequest(widgets::THQBaseWidget*) override {}
    std::vector<widgets::THQBaseWidget*> GetLastVisibleObjects() override { return {}; }
    bool Disable() const override { return false; }
    void SetDisable(bool) override {}

    // The request service's answers, on the main loop. A push names the
    // fields that changed and reaches the pane's own update pass, as the
    // program's link hands it on; otherwise the bars of a request arrived,
    // as the frame's 2025 says.
    void StartFireDataUpdate(const quotedata::THQTypeList& ATypes, const quotedata::THQIdList& AIDs) override {
        if (!pane)
            return;
        if (ATypes.empty() && !AIDs.empty()) {
            pane->StartFireDataUpdate(std::span<const std::uint8_t>(ATypes), std::span<const std::int32_t>(AIDs));
            ++pushes;
        } else {
            std::vector<std::int32_t> answered = std::exchange(pending, {});
            if (!noticeAfterData)
                for (std::int32_t id : answered)
                    pane->NotifyHisDataReceive(id);
            pane->OnDataUpdate(true);
            if (noticeAfterData)
                for (std::int32_t id : answered)
                    pane->NotifyHisDataReceive(id);
        }
        // What the pane held after each answer: bars, oldest and newest date.
        IKLineDataSource* src = pane->Source();
        const int n = src ? src->BarCount() : 0;
        seen.push_back({n, n ? src->BarDate(0) : 0, n ? src->BarDate(n - 1) : 0});
    }
    struct Seen {
        int bars = 0, oldest = 0, newest = 0;
    };
    std::vector<Seen> seen;
    int pushes = 0;  // the pushes handed to the pane
    void NotifyHisDataReceive(std::uint32_t) override {}
    // Pushes go on to the pane when it is its data object's request
    // master, as in the program.
    bool GetRequestMaster() override { return pane && pane->RequestMaster(); }
    void FireCleanData(const std::string&) override {}
};

// What a test sees of the page the rig built, on its data object.
struct WirePage {
    testkit::standin::QuoteMarket& market;
    const std::vector<testkit::quote::Bar>& days;
    testkit::QuoteServer& server;
    const std::function<void()>& pump;
    WireAdapter& net;
    TGPKLineContainer& box;
    TGPKLine& price;
    quotedata::TZrHQRequestDataImpl& service;
    quotedata::TZrHQNewSecurity& data;
};

// One security of the stand-in market on the page of kLayout, with the
// frame's market type and the shipped formats; AChecks works the page.
void WithWirePage(const std::string& code, const std::string& name, std::int64_t basePrice,
                  const widgets::TFrameSecurityInfo& info, const std::function<void(WirePage&)>& AChecks,
                  std::chrono::system_clock::time_point ANow = std::chrono::system_clock::now()) {
    registerStartupWidgets();
    registerStartupChartWidgets();
    registerStartupCharts();
    testkit::TempDir dir;
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> oldXdg = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    platform::paths::setInstallRoot(dir / "install");
    platform::paths::setUserDir(dir / "user");
    AppLog::SetFolder(dir / "user/log");
    dir.write("sys/MAParam.xml", kit::kMAParam);

    // The market: a year of day bars of one security.
    testkit::standin::QuoteMarket market({{code, name, "", false, basePrice}}, 7, ANow);
    const std::vector<testkit::quote::Bar> days = market.dayBars(code);
    ASSERT_GT(days.size(), 200u);
    testkit::QuoteServer server;
    server.setResponder([&market](const testkit::QuoteFrame& f) { return market.answer(f); });

    void* lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto* createData = reinterpret_cast<decltype(::CreateTavroData)*>(dlsym(lib, "CreateTavroData"));
    auto* setExecutor = reinterpret_cast<decltype(::TavroIntSetHostExecutor)*>(dlsym(lib, "TavroIntSetHostExecutor"));
    ASSERT_TRUE(createData && setExecutor);
    tavroint::test::HostLoop loop;
    setExecutor(&tavroint::test::HostLoop::post, &loop);
    {
        auto items = std::make_unique<platform::DynLib>("TavroInt.dll", testkit::binDir());
        const quotedata::TTavroItemApi api = quotedata::LoadTavroItemApi(*items);
        NoBoxes boxes;
        quotedata::TZrHQDictionaryImpl dict(dir.write("install/etc/HQ/HQDictionary.xml", ShippedDictionary()), nullptr,
                                            &boxes);
        ASSERT_EQ(dict.GetIDByName("TradeTime"), 2) << "the shipped dictionary was not read";
        // The layout's field lists are read by name, as the program reads them.
        widgets::FrameGlobals().FieldIDByName = [&dict](std::string_view AName) { return dict.GetIDByName(AName); };
        ZrPtr<quotedata::TGlobalRealTimeData> store = zrMake<quotedata::TGlobalRealTimeData>(dict, nullptr);
        ZrPtr<ITavro> tavro;
        createData(tavro.put());
        ASSERT_TRUE(tavro);
        std::vector<std::function<void()>> posted;
        const std::function<void()> pump = [&] {
            loop.pump();
            for (auto& f : std::exchange(posted, {}))
                f();
        };
        ZrPtr<quotedata::TZrHQRequestDataImpl> service = zrMake<quotedata::TZrHQRequestDataImpl>(
            tavro.get(), store.get(), [&posted](std::function<void()> f) { posted.push_back(std::move(f)); });
        tavro->SetAutoReconnect(false);
        tavro->SetServerAddress(server.address());
        tavro->SetUserName("tester");
        tavro->SetMarketRights({1});
        tavro->Connect();
        ASSERT_TRUE(testkit::waitFor([&] {
            pump();
            return tavro->IsConnected();
        }));

        ZrPtr<quotedata::TZrHQNewSecurity> data = zrMake<quotedata::TZrHQNewSecurity>(api);
        data->SetHQRequestData(service.get());
        data->SetSecurityID(code);
        {
            widgets::TColorMgrEx scheme;
            widgets::test::TestHost host(1200, 800, false);
            widgets::TzrLayoutLoaderNewArt loader;
            loader.LoadConfigText(kLayout);
            const quotedata::TZrHQFormatManager formats(testkit::sourceDir() / "etc/HQ/FormatColumns.xml", nullptr,
                                                        nullptr, nullptr, nullptr);
            auto frame = std::make_unique<kit::NamingFrame>();
            frame->names[code] = name;
            frame->m_oFormatManager = &formats;
            frame->m_colorMgr = &scheme;
            frame->FSysConfigPath = (dir.path() / "sys").string();
            frame->SetFrameConfigPath((dir.path() / "user").string());
            frame->FInfo = {"Std", "V", "P", "F", "g1"};
            frame->m_LayoutLoader = &loader;
            frame->SecurityInfo = [&info](const std::string&) {
                return std::optional<widgets::TFrameSecurityInfo>(info);
            };
            WireAdapter* net = nullptr;
            frame->NetAdapterFactory = [&] {
                auto a = std::make_unique<WireAdapter>();
                a->service = service.get();
                a->data = data.get();
                net = a.get();
                return a;
            };
            frame->AttachHost(&host);
            frame->SetCode(code);
            frame->WMSize();
            auto* box = dynamic_cast<TGPKLineContainer*>(frame->GetGraphicsByID(100));
            auto* price = dynamic_cast<TGPKLine*>(frame->GetGraphicsByID(101));
            ASSERT_TRUE(box && price && net);
            net->pane = price;
            WirePage page{market, days, server, pump, *net, *box, *price, *service, *data};
            AChecks(page);
            frame->RemoveAllGraphics();
        }
        widgets::FrameGlobals().FieldIDByName = nullptr;
        tavro->Disconnect();
        pump();
        data = nullptr;
        service = nullptr;
        tavro = nullptr;
        pump();
        items.reset();
    }
    setExecutor(nullptr, nullptr);
    // The library stays loaded: its client may still be winding down a
    // thread of its own, which must not find its code gone.
    (void)lib;
    AppLog::SetFolder({});
    platform::paths::setUserDir({});
    platform::paths::setInstallRoot({});
    if (oldXdg)
        setenv("XDG_DATA_HOME", oldXdg->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// The page asks for the newest bars from "now" (the market's last
// trading day) and waits until the back-fill before them arrived.
void LoadNewestAndBackFill(WirePage& p) {
    TGPKLine* price = &p.price;
    WireAdapter* net = &p.net;
    const auto& days = p.days;
    price->NowDate = [&days] { return days.back().date; };
    price->SetDataObject(p.net.data);
    price->OnEndChangeCode();
    ASSERT_NE(price->Source(), nullptr);
    p.box.SetSource(price->Source());
    price->FireRequest();
    ASSERT_EQ(net->sent.size(), 1u);
    ASSERT_TRUE(testkit::waitFor([&] {
        p.pump();
        return net->seen.size() >= 2;
    })) << "answers: "
        << net->seen.size() << ", requests: " << net->sent.size();
}

TEST(KLineWire, ThePageShowsTheNewestBarsAndBackFillsAtTheOldest) {
    WithWirePage("600000.SH", "浦发银行", 1000, {"A.SH", "A", "SHA"}, [](WirePage& p) {
        TGPKLine* price = &p.price;
        WireAdapter* net = &p.net;
        const auto& days = p.days;
        auto& server = p.server;
        ASSERT_NO_FATAL_FAILURE(LoadNewestAndBackFill(p));
        // The pane asked for its newest bars, from "now", the market's
        // last trading day, up to the newest.
        EXPECT_EQ(net->sent[0], std::make_pair(std::to_string(days.back().date), std::string("0")));
        // The first answer brings the newest bar; the view then stands at
        // the oldest loaded bar, so the pane back-filled the span before
        // it, ending at that bar, and the older bars arrived.
        const WireAdapter::Seen first = net->seen[0], second = net->seen[1];
        EXPECT_EQ(first.newest, days.back().date);
        EXPECT_GE(first.bars, 1);
        ASSERT_GE(net->sent.size(), 2u);
        EXPECT_EQ(net->sent[1].second, std::to_string(first.oldest));
        EXPECT_GT(second.bars, first.bars);
        EXPECT_LT(second.oldest, first.oldest);
        EXPECT_EQ(second.newest, days.back().date);  // the newest kept
        // The pane shows the newest bars: the last record is the newest bar.
        IKLineDataSource& src = *price->Source();
        ASSERT_FALSE(price->KLineData().empty());
        EXPECT_EQ(price->GetVCKLine().StartCycle() + static_cast<int>(price->KLineData().size()), src.BarCount());
        EXPECT_EQ(src.BarDate(src.BarCount() - 1), days.back().date);
        EXPECT_GE(server.framesOfType(21).size(), 2u);
        // A 5-bar simple MA through the data object and the real library: the host hands
        // its parameters over in hundredths, the library takes them back, so the line
        // holds the mean of the last five closes (it stayed empty while only one side scaled).
        src.Prepare(10, {1130, 5});
        const std::span<const double> ma = src.Series(10), close = src.Series(kItemClose);
        ASSERT_EQ(ma.size(), close.size());
        ASSERT_GE(close.size(), 5u);
        double sum = 0;
        for (std::size_t i = close.size() - 5; i < close.size(); ++i)
            sum += close[i];
        EXPECT_NEAR(ma.back(), sum / 5, 1e-9);
        EXPECT_GT(ma.back(), 0);
        // No bar answer carries a previous close: each bar's is the close
        // of the day before, the market's own, and the candles rise and
        // fall against it (they all rose against an empty row).
        const std::span<const double> prev = src.Series(kItemPrevClose);
        ASSERT_EQ(prev.size(), close.size());
        for (std::size_t i = 1; i < close.size(); ++i)
            ASSERT_DOUBLE_EQ(prev[i], close[i - 1]) << i;
        EXPECT_NEAR(prev.back(), static_cast<double>(days[days.size() - 2].close) / 100, 1e-9);
        const auto start = static_cast<std::size_t>(price->GetVCKLine().StartCycle());
        int falls = 0;
        for (std::size_t d = 0; d < price->KLineData().size(); ++d) {
            const std::size_t c = start + d;
            if (c == 0)
                continue;
            EXPECT_EQ(price->KLineData()[d].bRise, close[c] >= close[c - 1]) << c;
            falls += close[c] < close[c - 1] ? 1 : 0;
        }
        EXPECT_GT(falls, 0);
    });
}

// The program's request service hands an answer's data over before its
// notice: the back-fill still goes out at that answer, not at a later quote.
TEST(KLineWire, TheBackFillFollowsAnAnswerWhoseNoticeComesAfterItsData) {
    WithWirePage("600000.SH", "浦发银行", 1000, {"A.SH", "A", "SHA"}, [](WirePage& p) {
        p.net.noticeAfterData = true;
        ASSERT_NO_FATAL_FAILURE(LoadNewestAndBackFill(p));
        ASSERT_GE(p.net.sent.size(), 2u);
        EXPECT_EQ(p.net.pushesAtSend[1], 0);
        EXPECT_EQ(p.net.sent[1].second, std::to_string(p.net.seen[0].oldest));
        EXPECT_GT(p.net.seen[1].bars, p.net.seen[0].bars);
    });
}

TEST(KLineWire, AFuturesDailyChartRisesAndFallsAgainstThePreviousSettlement) {
    WithWirePage("IF2603.CFE", "沪深300指数期货", 400000, {"F.CFE", "FU", "CFE"}, [](WirePage& p) {
        ASSERT_NO_FATAL_FAILURE(LoadNewestAndBackFill(p));
        IKLineDataSource& src = *p.price.Source();
        const int n = src.BarCount();
        ASSERT_GT(n, 20);
        // The server's settlements came with the bars: each bar's previous
        // settlement is the settlement of the bar before, inside that bar's range.
        const auto series = [&](std::int32_t AItem) {
            const std::span<const double> s = src.Series(AItem);
            return std::vector<double>(s.begin(), s.end());
        };
        const std::vector<double> settle = series(107), prevSettle = series(kItemPrevSettle),
                                  close = series(kItemClose), high = series(kItemHigh), low = series(kItemLow);
        for (const auto* column : {&settle, &prevSettle, &close, &high, &low})
            ASSERT_EQ(column->size(), static_cast<std::size_t>(n));
        for (int i = 1; i + 1 < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_DOUBLE_EQ(prevSettle[k], settle[k - 1]) << i;
            EXPECT_TRUE(settle[k] >= low[k] && settle[k] <= high[k]) << i << " " << settle[k];
        }
        // The candles compare with it; somewhere the previous close (the
        // close of the bar before) would say otherwise.
        const widgets::KDataArray& bars = p.price.KLineData();
        ASSERT_FALSE(bars.empty());
        const int first = p.price.GetVCKLine().StartCycle();
        int disagreeing = 0;
        for (std::size_t d = 0; d < bars.size(); ++d) {
            const auto i = static_cast<std::size_t>(first) + d;
            if (prevSettle[i] == 0 || i == 0)
                continue;
            EXPECT_EQ(bars[d].bRise, close[i] >= prevSettle[i]) << i;
            disagreeing += (close[i] >= prevSettle[i]) != (close[i] >= close[i - 1]) ? 1 : 0;
        }
        EXPECT_GT(disagreeing, 0);
    });
}

// 10:00 of the market's day (UTC+8) of now: the market trades.
// The price pane on one-minute bars of the page's security, its first
// history request sent.
void OpenOneMinuteKLine(WirePage& p) {
    TGPKLine& price = p.price;
    price.SetShowMinuteCycle(true);
    price.NowDate = [&p] { return p.market.today(); };
    price.SetDataObject(&p.data);
    price.OnEndChangeCode();
    price.SetCycleTypeNoRequest(1124);
    if (!price.Source())
        return;
    p.box.SetSource(price.Source());
    price.FireRequest();
}

std::chrono::system_clock::time_point MarketMorning() {
    using namespace std::chrono;
    const sys_days day = floor<days>(system_clock::now() + hours(8));
    return day + hours(10) - hours(8);
}

// A one-minute chart in session: the live trades join the bar of their
// minute (they were stored as bars of their second with the day's open,
// high and low: the newest bars looked like day bars and one came every
// second), a new minute opens one bar, and the volume pane asks for no
// history because a bar was added after the newest.
TEST(KLineWire, LiveTradesJoinTheOneMinuteBarOfTheirMinute) {
    const auto morning = MarketMorning();
    WithWirePage(
        "600000.SH", "浦发银行", 1000, {"A.SH", "A", "SHA"},
        [&](WirePage& p) {
            TGPKLine& price = p.price;
            OpenOneMinuteKLine(p);
            ASSERT_NE(price.Source(), nullptr);
            ASSERT_FALSE(p.net.sent.empty());
            IKLineDataSource& src = *price.Source();
            ASSERT_TRUE(testkit::waitFor([&] {
                p.pump();
                return !p.net.seen.empty() && src.BarCount() > 5;
            }));
            // The live quotes of the chart's security.
            p.service.Request_RealData(&p.data, {1, 2, 3, 4, 5, 6, 7, 8, 10, 59}, 2026, 0, &p.net);
            // The pane is its data object's request master: the pushes are its.
            ASSERT_TRUE(price.RequestMaster());
            ASSERT_TRUE(testkit::waitFor([&] {
                p.pump();
                return !p.server.framesOfType(24).empty();
            }));
            // One trade a second; each push reaches the chart (not some
            // history answer that happens to come meanwhile).
            const auto trade = [&](std::chrono::seconds at) {
                const int before = p.net.pushes;
                for (const auto& [connection, bytes] : p.market.tick(morning + at))
                    p.server.push(bytes);
                return testkit::waitFor([&] {
                    p.pump();
                    return p.net.pushes > before;
                });
            };
            ASSERT_TRUE(trade(std::chrono::seconds(1)));
            const int bars = src.BarCount();
            const auto panes = p.net.paneRequests;
            for (int s = 2; s <= 5; ++s)
                ASSERT_TRUE(trade(std::chrono::seconds(s)));
            // Still the bars of the minutes, the newest that of 10:00 ...
            const auto last = [&](std::int32_t item) { return src.Series(item)[src.Series(item).size() - 1]; };
            EXPECT_EQ(src.BarCount(), bars);
            EXPECT_EQ(src.BarTime(src.BarCount() - 1), 100000);
            // ... holding the market's minute: its close, within its range
            // (the day's open, high and low lie outside it).
            const testkit::quote::Bar minute = p.market.minutes("600000.SH").back();
            EXPECT_NEAR(last(kItemClose), static_cast<double>(minute.close) / 100, 1e-6);
            EXPECT_LE(last(kItemHigh), static_cast<double>(minute.high) / 100 + 1e-6);
            EXPECT_GE(last(kItemLow), static_cast<double>(minute.low) / 100 - 1e-6);
            const std::vector<testkit::quote::Bar> days = p.market.dayBars("600000.SH");
            EXPECT_TRUE(last(kItemHigh) < static_cast<double>(days.back().high) / 100 ||
                        last(kItemLow) > static_cast<double>(days.back().low) / 100);
            // The next minute opens one bar of its own.
            ASSERT_TRUE(trade(std::chrono::seconds(62)));
            EXPECT_EQ(src.BarCount(), bars + 1);
            EXPECT_EQ(src.BarTime(src.BarCount() - 1), 100100);
            const testkit::quote::Bar next = p.market.minutes("600000.SH").back();
            EXPECT_NEAR(last(kItemClose), static_cast<double>(next.close) / 100, 1e-6);
            EXPECT_LE(last(kItemHigh), static_cast<double>(next.high) / 100 + 1e-6);
            EXPECT_GE(last(kItemLow), static_cast<double>(next.low) / 100 - 1e-6);
            // The volume pane asked for nothing more: no older bars came.
            EXPECT_EQ(p.net.paneRequests, panes);
        },
        morning);
}

// A one-minute chart scrolled back to its oldest bar: the server holds the
// minutes of two trading days before today, and says so when an answer
// reaches the first of them. The back-fill stops there (it went on three
// days at a time back to 1800, one request per answer), and the chart
// shows every minute the server holds.
TEST(KLineWire, TheMinuteBackFillStopsWhereTheServersHistoryEnds) {
    const auto morning = MarketMorning();
    using namespace std::chrono;
    // The same market at the close: how many minutes a whole session has.
    const std::size_t session =
        testkit::standin::QuoteMarket({{"600000.SH", "浦发银行", "", false, 1000}}, 7, morning + hours(5))
            .minutes("600000.SH")
            .size();
    WithWirePage(
        "600000.SH", "浦发银行", 1000, {"A.SH", "A", "SHA"},
        [&](WirePage& p) {
            TGPKLine& price = p.price;
            OpenOneMinuteKLine(p);
            ASSERT_NE(price.Source(), nullptr);
            IKLineDataSource& src = *price.Source();
            ASSERT_TRUE(testkit::waitFor([&] {
                p.pump();
                return !p.net.seen.empty() && p.net.pending.empty();
            }));
            // Home moves the view 10 bars older each time and asks for
            // more once the view nears the oldest bar. Older bars that come
            // in move the view off the oldest again, so Home goes on until
            // it rests there: after a weekend the first answer does not
            // reach the server's first day (on a Monday, three days back is
            // Friday, and the server holds Thursday too).
            const auto atOldest = [&] {
                return testkit::waitFor([&] {
                    if (price.GetVCKLine().StartCycle() > 0)
                        price.OnKeyDown(36, 0);
                    p.pump();
                    return p.net.pending.empty() && price.GetVCKLine().StartCycle() == 0;
                });
            };
            ASSERT_TRUE(atOldest()) << "requests: " << p.net.sent.size();
            ASSERT_TRUE(atOldest()) << "requests: " << p.net.sent.size();
            const std::size_t sent = p.net.sent.size();
            EXPECT_LE(sent, 4u);
            EXPECT_TRUE(src.HisLocalDataNew() && src.HisLocalDataOld());
            // More Home presses at the oldest bar ask for nothing more.
            for (int k = 0; k < 5; ++k) {
                price.OnKeyDown(36, 0);
                p.pump();
            }
            EXPECT_EQ(p.net.sent.size(), sent);
            // Every minute the server holds: two whole sessions and today's so far.
            const std::vector<testkit::quote::Bar> days = p.market.dayBars("600000.SH");
            ASSERT_GT(src.BarCount(), 0);
            EXPECT_EQ(src.BarDate(0), days[days.size() - 3].date);
            EXPECT_EQ(static_cast<std::size_t>(src.BarCount()), 2 * session + p.market.minutes("600000.SH").size());
            EXPECT_EQ(src.BarDate(src.BarCount() - 1), p.market.today());
        },
        morning);
}

// An exchange rate trades no volume: its day bars carry none, and none of
// them is a suspended day. The day chart holds and draws the year of bars the
// server has, as a share's does.
TEST(KLineWire, AnExchangeRatesDayChartShowsItsDaysWithoutVolume) {
    WithWirePage("USDCNY.FX", "美元人民币", 71850, {"FX.FX", "FX", "FX"}, [](WirePage& p) {
        for (const testkit::quote::Bar& b : p.days)
            ASSERT_EQ(b.volume, 0) << b.date;
        ASSERT_NO_FATAL_FAILURE(LoadNewestAndBackFill(p));
        ASSERT_TRUE(testkit::waitFor([&] {
            p.pump();
            return p.net.pending.empty();
        }));
        IKLineDataSource& src = *p.price.Source();
        EXPECT_GT(src.BarCount(), 100) << "answers: " << p.net.seen.size();
        ASSERT_GT(src.BarCount(), 0);
        EXPECT_EQ(src.BarDate(src.BarCount() - 1), p.days.back().date);
        // The pane draws a screenful of them, at four decimals' precision.
        EXPECT_GT(p.price.KLineData().size(), 50u);
        const std::span<const double> close = src.Series(kItemClose);
        ASSERT_FALSE(close.empty());
        EXPECT_NEAR(close.back(), static_cast<double>(p.days.back().close) / 10000, 1e-9);
    });
}

// Answers until the page asks for nothing more.
void PumpUntilQuiet(WirePage& p) {
    for (std::size_t sent = 0; sent != p.net.sent.size() || !p.net.pending.empty();) {
        sent = p.net.sent.size();
        ASSERT_TRUE(testkit::waitFor([&] {
            p.pump();
            return p.net.pending.empty();
        }));
        p.pump();
    }
}

// The cycle menu's day, week and month over a page that showed its day
// bars first (as a user switches): the bars fill the pane from its left
// edge to the one empty slot at its right, the newest bar is the last one
// drawn, and the cross-hair over each bar names that bar's date. The
// weekly chart once kept the geometry of the day bars it was switched
// from (the data object served the old cycle's rows until prepared): its
// weeks started mid-pane and the newest ran off the right edge; and the
// monthly chart never back-filled past what the day chart had loaded.
// (One process a cycle: the market-data library keeps its store.)
class KLineWireCycle : public testing::TestWithParam<std::int32_t> {};

TEST_P(KLineWireCycle, FillsThePaneAndTheCrossHairNamesTheBarUnderIt) {
    const std::int32_t cycle = GetParam();
    {
        WithWirePage("600000.SH", "浦发银行", 1000, {"A.SH", "A", "SHA"}, [cycle](WirePage& p) {
            TGPKLine& price = p.price;
            ASSERT_NO_FATAL_FAILURE(LoadNewestAndBackFill(p));
            ASSERT_NO_FATAL_FAILURE(PumpUntilQuiet(p));
            // The mouse rests mid-pane while the cycle changes.
            const gfx::Rect glyph = price.GetGlyphRect();
            gfx::Point rest = price.ClientPoint2WindowPoint({(glyph.left + glyph.right) / 2, glyph.bottom / 2});
            price.OnMouseMove(0, rest);
            price.SetCycleType(cycle);
            ASSERT_NO_FATAL_FAILURE(PumpUntilQuiet(p));
            IKLineDataSource& src = *price.Source();
            const TKLineCycleLogic& logic = price.GetVCKLine();
            const widgets::KDataArray& bars = price.KLineData();
            ASSERT_EQ(price.CycleType(), cycle);
            ASSERT_FALSE(bars.empty());
            const int start = logic.StartCycle(), n = src.BarCount();
            // The newest bar (of the market's last day) is the last drawn,
            // and the view is full: every slot but the one kept empty.
            EXPECT_EQ(start + static_cast<int>(bars.size()), n);
            EXPECT_EQ(static_cast<int>(bars.size()), logic.CycleCount() - logic.Offset());
            EXPECT_GE(src.BarDate(n - 1), p.days.back().date / 100 * 100);
            // From the left edge to one slot before the right edge.
            const gfx::Rect plot = price.GetGlyphRect();
            const double pitch = logic.Pitch();
            EXPECT_GE(bars.front().XPos, plot.left);
            EXPECT_LT(bars.front().XPos, plot.left + pitch);
            EXPECT_GT(bars.back().XPos, plot.right - 2 * pitch);
            EXPECT_LT(bars.back().XPos, plot.right - pitch / 2);
            // The cross-hair left there names the bar now under it, and so
            // does the cross-hair over each bar's column.
            const int under = price.BarAtX(price.WindowPoint2ClientPoint(rest).x);
            EXPECT_EQ(p.box.BottomBoxContent(), KLineCycleDateText(cycle, src.BarDate(under), src.BarTime(under)));
            for (std::size_t d = 0; d < bars.size(); d += 5) {
                const int bar = start + static_cast<int>(d);
                ASSERT_EQ(price.BarAtX(bars[d].XPos), bar) << d;
                gfx::Point at = price.ClientPoint2WindowPoint({bars[d].XPos, (bars[d].nHigh + bars[d].nLow) / 2});
                price.OnMouseMove(0, at);
                EXPECT_EQ(p.box.BottomBoxContent(), KLineCycleDateText(cycle, src.BarDate(bar), src.BarTime(bar))) << d;
            }
        });
    }
}

INSTANTIATE_TEST_SUITE_P(DayWeekMonth, KLineWireCycle, testing::Values(1120, 1121, 1122));

// The share's ex-rights records come with its subscription (field 150) and
// reach the chart's data object: its ex-rights dates with their memos, and
// the adjustment the price pane asks for. Backward, each bar is the raw bar
// times the factor of its day, so the closes run on across an ex-date where
// the raw ones dropped by what was paid out; forward, the newest bar keeps
// its price; none, the raw bars again.
TEST(KLineWire, TheSubscriptionBringsTheExRightsRecordsAndTheChartAdjustsByThem) {
    WithWirePage("600000.SH", "浦发银行", 1000, {"A.SH", "A", "SHA"}, [](WirePage& p) {
        ASSERT_NO_FATAL_FAILURE(LoadNewestAndBackFill(p));
        ASSERT_NO_FATAL_FAILURE(PumpUntilQuiet(p));
        // Two years of days, zoomed out over them.
        for (int k = 0; k < 6 && p.price.Source()->BarCount() < 500; ++k) {
            while (p.price.ZoomOut()) {}
            ASSERT_NO_FATAL_FAILURE(PumpUntilQuiet(p));
        }
        IKLineDataSource& src = *p.price.Source();
        ASSERT_GE(src.BarCount(), 500);
        p.service.Request_RealData(&p.data, {1, 2, 3, 150}, 2026, 0, &p.net);
        std::vector<double> exDates;
        ASSERT_TRUE(testkit::waitFor([&] {
            p.pump();
            src.Prepare(9, {});
            const std::span<const double> row = src.Series(9);
            exDates.assign(row.begin(), row.end());
            return exDates.size() > 1;
        }));
        for (std::size_t k = 1; k < exDates.size(); ++k) {
            EXPECT_GT(exDates[k], exDates[k - 1]);
            EXPECT_NE(src.TextByCycle(9, exDates[k]).find("每10股"), std::string::npos) << exDates[k];
        }
        const auto closes = [&] {
            src.Prepare(kItemClose, {});
            const std::span<const double> c = src.Series(kItemClose);
            return std::vector<double>(c.begin(), c.end());
        };
        const std::vector<double> raw = closes();
        const int n = src.BarCount();
        ASSERT_EQ(static_cast<int>(raw.size()), n);
        // The loaded bars span an ex-date or more.
        std::vector<int> exBars;
        for (int i = 1; i < n; ++i)
            if (std::find(exDates.begin() + 1, exDates.end(), src.BarDate(i)) != exDates.end())
                exBars.push_back(i);
        ASSERT_FALSE(exBars.empty()) << src.BarDate(0) << ".." << src.BarDate(n - 1);

        src.SetHQAFInfo(true, 1138, 0);
        const std::vector<double> backward = closes();
        ASSERT_EQ(backward.size(), raw.size());
        for (int i : exBars) {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_LT(raw[k] / raw[k - 1], backward[k] / backward[k - 1]) << src.BarDate(i);
            EXPECT_LT(std::fabs(backward[k] / backward[k - 1] - 1), 0.105) << src.BarDate(i);
        }
        // Between ex-dates one factor: the same ratio to the raw bar.
        for (int i = 1; i < n; ++i) {
            if (std::find(exBars.begin(), exBars.end(), i) == exBars.end()) {
                EXPECT_NEAR(backward[static_cast<std::size_t>(i)] / raw[static_cast<std::size_t>(i)],
                            backward[static_cast<std::size_t>(i) - 1] / raw[static_cast<std::size_t>(i) - 1], 1e-9)
                    << src.BarDate(i);
            }
        }

        src.SetHQAFInfo(true, 1137, 0);
        const std::vector<double> forward = closes();
        ASSERT_EQ(forward.size(), raw.size());
        EXPECT_DOUBLE_EQ(forward.back(), raw.back());
        EXPECT_LT(forward.front(), raw.front());

        src.SetHQAFInfo(false, 1136, 0);
        EXPECT_EQ(closes(), raw);
    });
}

}  // namespace
}  // namespace quotes::charts
