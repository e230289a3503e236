// The trade and queue widgets end to end: a layout's page built by the real
// page frame, each widget on a data object of the quote layer, the real
// request service over the real market-data libraries, and the test kit's
// loopback quote server answering from a fixture day with its own encoders.
// The page asks for what each widget needs, and the widgets show what the
// market-data item gives them of the answers.

#include "quotes/widgets/HisHandshake.h"
#include "quotes/widgets/HisRequestRules.h"
#include "quotes/widgets/QuoteWidgetsStartup.h"
#include "quotes/widgets/UGPBABQueueReport.h"
#include "quotes/widgets/UGPConsignQueue.h"
#include "quotes/widgets/UGPDealReport.h"
#include "quotes/widgets/UGPF2DealReaport.h"
#include "quotes/widgets/UGPHKBrokers.h"
#include "quotes/widgets/UGPOrderInfo.h"
#include "quotes/widgets/UGPPartDealList.h"
#include "quotes/widgets/UGPSpecificDeal.h"
#include "quotes/widgets/UGPTradeSignReport.h"

#include "core/log/AppLogs.h"
#include "platform/dynlib/DynLib.h"
#include "platform/paths/Paths.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/TavroItemApi.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotedata/uZrHQHKBrokerList.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "tavroint/include/TavroInt.h"
#include "tavroint/tests/TavroIntFakes.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/QuoteWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/layout/LayoutLoader.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/UGPReport.h"
#include "widgets/report/UGPReportFlash.h"
#include "widgets/uColorMgrEx.h"

#include <QImage>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

namespace quotes::widgets {
namespace {

namespace q = testkit::quote;

constexpr const char* kShare = "600000.SH";
constexpr const char* kHongKong = "0005.HK";
constexpr const char* kFutures = "IF2603.CFE";
constexpr std::int32_t kDate = 20260304;

// The page: the tick list, the distribution and the bid/ask queue side by
// side, then the bid order queue, the per-order trades and the orders, the
// broker queue and the signal list.
constexpr const char* kLayout = R"(<Root><Layout name="Std">
  <Group name="A.SH" defaultpage="1"><PAGE ID="1" Align="alClient">
    <DEALREPORT ID="11" Align="alLeft" Width="300" Visible="True" RequestHis="True"/>
    <F2DEALREPORT ID="12" Align="alLeft" Width="300" Visible="True" RequestHis="True"/>
    <BABQUEUEREPORT ID="13" Align="alLeft" Width="600" Visible="True" RequestHis="True"/>
    <CONSIGNQUEUE ID="14" Align="alLeft" Width="250" Visible="True" RequestHis="True"/>
    <SPECIFICDEAL ID="15" Align="alLeft" Width="300" Visible="True" RequestHis="True"/>
    <ORDERINFO ID="16" Align="alLeft" Width="300" Visible="True" RequestHis="True"/>
    <HKBROKERS ID="17" Align="alLeft" Width="250" Visible="True" RequestHis="True"/>
    <PARTDEALLIST ID="19" Align="alLeft" Width="250" Visible="True"/>
    <TRADESIGNREPORT ID="18" Align="alClient" Visible="True" RequestHis="True"/>
  </PAGE></Group>
</Layout></Root>)";

// The fields the quote layer keeps per security: the day's prices and the
// ten bid and ask levels.
std::string Dictionary() {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><dictionary>
  <item id="1" name="TradeDate" type="double"/><item id="2" name="TradeTime" type="double"/>
  <item id="3" name="NewPrice" type="double"/><item id="4" name="PrevClose" type="double"/>
  <item id="8" name="Volume" type="double"/><item id="59" name="Amount" type="double"/>
  <item id="600" name="TheEnd" type="double"/>)";
    for (int i = 1; i <= 10; ++i) {
        const std::string n = std::to_string(i);
        xml += "<item id=\"" + std::to_string(10 + i) + "\" name=\"BidPrice" + n + "\" type=\"double\"/>";
        xml += "<item id=\"" + std::to_string(20 + i) + "\" name=\"AskPrice" + n + "\" type=\"double\"/>";
        xml += "<item id=\"" + std::to_string(30 + i) + "\" name=\"BidValume" + n + "\" type=\"double\"/>";
        xml += "<item id=\"" + std::to_string(40 + i) + "\" name=\"AskValume" + n + "\" type=\"double\"/>";
    }
    return xml + "</dictionary>";
}

// The page's formats for shares: prices in two decimals against the
// previous close, volumes and order sizes in lots of 100, the average order
// in lots with one decimal.
constexpr const char* kFormats = R"(<formats><group name="A.SH">
  <column name="NewPrice" format="0.00" compareto="PrevClose" gtcolor="HQC_PRICEUP" ltcolor="HQC_PRICEDOWN"
    eqcolor="HQC_PRICESAME" defcolor="HQC_PRICESAME"/>
  <column name="ReportVolume" format="[CALCUNIT:100:0:4:3]" defcolor="HQC_VOLUMEVALUE"/>
  <column name="WeiTuoDuiLieVolume" format="[CALCUNIT:100:0:4:3]"/>
  <column name="WeiTuoDuiLieMin" format="[CALCUNIT:100:2:4:3]"/>
  <column name="WeiTuoDuiLieTotal" format="[CALCUNIT:100:1:4:3]"/>
</group></formats>)";

// The fixture day of the share: the previous close 10.40, bids from 10.49
// down and asks from 10.50 up in cents; 30 trades from 09:30:00, three in
// some seconds; thirteen orders queued at the best bid (one of 120000 and
// one of 600000 shares, the large and very large ones) and seven at the
// best ask; per-order trades, orders and which orders each trade matched.
struct FixtureDay {
    std::vector<q::Trade> trades;
    std::vector<q::QueueLevel> bids, asks;
    std::vector<q::OrderTrade> orderTrades, orders;
    std::vector<q::Restore> restores;
    std::vector<q::Signal> signals;

    FixtureDay() {
        for (int i = 0; i < 30; ++i)
            trades.push_back({93000 + i / 3 * 2 + (i % 3 == 2 ? 1 : 0), 1049 + (i * 7) % 5 - 2,
                              int64_t(100) * (1 + (i * 37) % 40), (i / 4) % 2});
        bids = {{10490, 13, {}}};
        for (int i = 0; i < 13; ++i)
            bids[0].sizes.push_back(i == 3 ? 120000 : i == 8 ? 600000 : 100 * (1 + (i * 5) % 9));
        asks = {{10500, 7, {300, 1200, 500, 100, 800, 2000, 400}}};
        for (int i = 1; i < 10; ++i) {
            bids.push_back({10490 - 10 * i, 10 + i, {}});
            asks.push_back({10500 + 10 * i, 20 + i, {}});
        }
        for (int i = 0; i < 12; ++i) {
            // Level-2 times come in hundredths of a second (HHMMSSxx).
            orderTrades.push_back({(93000 + i) * 100, 1001 + i, 10490 + 10 * (i % 2), 100 * (1 + i % 4), 1 + i % 2});
            orders.push_back(
                {(92500 + i * 10) * 100, 501 + i, 10480 + 10 * (i % 3), 100 * (2 + i % 5), i % 3 == 2 ? 4 : 1});
            restores.push_back({1001 + i, 1 + i % 2, 10490 + 10 * (i % 2), 100 * (1 + i % 4), 501 + i / 3,
                                100 * (1 + i % 4), 520 + i / 4, 900, i % 3 == 0 ? 1 : 0, i % 4 == 3 ? 2 : 0});
        }
        signals = {{20260303, 140500, 386000, 1}, {20260304, 93500, 387250, 4}, {20260304, 101000, 386800, 2}};
    }

    // The values of one field of the subscription: prices in cents,
    // volumes in shares.
    std::optional<int64_t> Value(uint32_t id) const {
        const auto volume = [](const q::QueueLevel& l, uint32_t level, int64_t step) {
            int64_t sum = 0;
            for (int64_t v : l.sizes)
                sum += v;
            return level == 0 ? sum : step * (level + 1);
        };
        if (id >= 11 && id <= 20)
            return bids[id - 11].price / 10;
        if (id >= 21 && id <= 30)
            return asks[id - 21].price / 10;
        if (id >= 31 && id <= 40)
            return volume(bids[id - 31], id - 31, 700);
        if (id >= 41 && id <= 50)
            return volume(asks[id - 41], id - 41, 500);
        switch (id) {
            case 1:
                return kDate;
            case 2:
                return 93100;
            case 3:
                return trades.back().price;
            case 4:
                return 1040;
            default:
                return std::nullopt;
        }
    }
};

// The quote server's side: subscriptions answered with the fixture's
// values, the history of each kind from the fixture day.
struct FixtureMarket {
    FixtureDay day;
    std::mutex mutex;
    std::vector<q::HistoryRequest> asked;  // every history request, in order

    std::vector<std::string> Answer(const testkit::QuoteFrame& f) {
        const uint32_t id = q::requestId(f.bytes);
        if (f.type == 24 || f.type == 25) {
            const auto sub = q::readSubscription(f.bytes);
            if (!sub)
                return {};
            std::set<uint32_t> listed;
            std::vector<q::SecurityValues> list;
            for (const auto& r : sub->added) {
                q::SecurityValues s{r.code, {}};
                for (uint32_t field : r.ids)
                    if (auto v = r.code == kShare ? day.Value(field) : std::nullopt) {
                        s.values.push_back({field, *v, {}});
                        listed.insert(field);
                    }
                if (!s.values.empty())
                    list.push_back(std::move(s));
            }
            if (list.empty())
                return {};
            return {q::message(f.type, q::subscribedBody({listed.begin(), listed.end()}, list), id)};
        }
        const auto r = q::readHistoryRequest(f.bytes);
        if (!r)
            return {};
        {
            std::lock_guard lock(mutex);
            asked.push_back(*r);
        }
        if (r->type != 21)
            return {q::message(r->type, q::packedUInt(0), id)};
        const bool share = r->code == kShare;
        if (r->code == kHongKong && r->kind == 4) {
            // Its broker queues: two brokers (one unknown) at the best ask;
            // two at the best bid and one a level below.
            const std::vector<q::HistoryColumn> brokers = {{57, 0, 0, {1001, 9999, 0, 0}},
                                                           {58, 0, 0, {1001, 1002, 1, 2001}}};
            return {q::message(21, q::historyBody(*r, 0, brokers), id)};
        }
        switch (share || r->kind == 33 ? r->kind : 0) {
            case 3:
                return {q::message(21, q::historyBody(*r, 5, q::tradeColumns(kDate, day.trades)), id)};
            case 10:
                return {q::message(21, q::historyBody(*r, 0, q::orderTradeColumns(kDate, day.orderTrades)), id)};
            case 11:
                return {q::message(21, q::orderQueueHistoryBody(*r, 93100, day.bids, day.asks), id)};
            case 12:
                return {q::message(21, q::historyBody(*r, 0, q::restoreColumns(day.restores)), id)};
            case 13:
                return {q::message(21, q::historyBody(*r, 0, q::orderColumns(day.orders)), id)};
            case 33:
                return {q::message(21, q::historyBody(*r, 0, q::signalColumns(day.signals)), id)};
            default:
                return {q::message(21, q::historyBody(*r, 0, {}), id)};
        }
    }
    std::vector<q::HistoryRequest> Asked() {
        std::lock_guard lock(mutex);
        return asked;
    }
};

// The formats' colour keys through the page's colour scheme.
class SchemeColors final : public quotedata::IQuoteColorManager {
public:
    explicit SchemeColors(::widgets::TColorMgrEx& scheme) : m_scheme(scheme) {}
    std::uint32_t GetColor(const std::string& key) override { return m_scheme.GetColor(key); }

private:
    ::widgets::TColorMgrEx& m_scheme;
};

class NoBoxes final : public quotedata::IQuoteMessageBox {
public:
    quotedata::TMsgResult ShowMessageBox(const std::string&, const std::string&, quotedata::TMsgIcon,
                                         quotedata::TMsgButtons) override {
        return quotedata::TMsgResult::Ok;
    }
};

// The frame's network adapter over the real request service: a widget's
// history goes out as the page's rules say, the bid/ask levels are
// subscribed for the queue, and every answer reaches the widgets of the page
// as the frame's 2024 brings it (the request's id first, then the update).
class WireAdapter final : public ::widgets::IHQNetAdapter, public quotedata::IHQRequestWidget {
public:
    quotedata::TZrHQRequestDataImpl* service = nullptr;
    std::vector<::widgets::THQBaseWidget*> widgets;
    std::vector<std::int32_t> ids;  // request ids handed back by the service
    int updates = 0;

    void ProcessObjRequest(::widgets::THQBaseWidget* w) override {
        auto* data = dynamic_cast<quotedata::TZrHQNewSecurity*>(w->DataObject());
        if (!data || !service)
            return;
        for (const TWidgetHisRequest& r : WidgetHisRequests(*w)) {
            const std::int32_t id =
                service->Request_HisData(static_cast<std::uint32_t>(r.kind), r.params, r.msg, 0, data, this);
            if (id > 0)
                ids.push_back(id);
            if (auto* h = dynamic_cast<IHisRequestHandshake*>(w); h && r.saveRequestId && id > 0)
                h->SaveRequestID(id, data->GetSecurityID(), {static_cast<std::int32_t>(r.kind)});
        }
    }
    void FireRequests(bool, bool) override {}
    void SubscribeData(::widgets::THQBaseWidget*) override {}
    void SubscribeData(::widgets::IZrHQSecurityNew*, const std::vector<std::int32_t>&, std::uint32_t) override {}
    void UnSubscribeData(::widgets::THQBaseWidget*) override {}
    void UnSubscribeData(::widgets::IZrHQSecurityNew*) override {}
    void ProcessSubObjRequest(::widgets::THQBaseWidget*) override {}
    std::vector<::widgets::THQBaseWidget*> GetLastVisibleObjects() override { return {}; }
    bool Disable() const override { return false; }
    void SetDisable(bool) override {}

    void StartFireDataUpdate(const quotedata::THQTypeList&, const quotedata::THQIdList&) override {
        ++updates;
        for (::widgets::THQBaseWidget* w : widgets)
            w->OnDataUpdate(true);
    }
    void NotifyHisDataReceive(std::uint32_t id) override {
        for (::widgets::THQBaseWidget* w : widgets)
            if (auto* h = dynamic_cast<IHisRequestHandshake*>(w))
                h->NotifyHisDataReceive(static_cast<std::int32_t>(id));
    }
    bool GetRequestMaster() override { return false; }
    void FireCleanData(const std::string&) override {}
};

std::vector<std::string> Cells(const ::widgets::TEnhanceMultiText* row) {
    std::vector<std::string> out;
    if (row)
        for (const auto& item : row->Items())
            out.push_back(item.strText);
    return out;
}

struct Asked {
    uint32_t kind;
    std::string code;
    std::vector<uint32_t> args;
    bool operator<(const Asked& o) const { return std::tie(kind, code, args) < std::tie(o.kind, o.code, o.args); }
};

TEST(WidgetsWire, APageOfTradeAndQueueWidgetsAsksForItsHistoryAndShowsTheQueues) {
    registerStartupWidgets();
    registerStartupQuoteWidgets();
    testkit::TempDir dir;
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> oldXdg = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    platform::paths::setInstallRoot(dir / "install");
    platform::paths::setUserDir(dir / "user");
    AppLog::SetFolder(dir / "user/log");

    FixtureMarket market;
    testkit::QuoteServer server;
    server.setResponder([&market](const testkit::QuoteFrame& f) { return market.Answer(f); });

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
        quotedata::TZrHQDictionaryImpl dict(dir.write("install/etc/HQ/HQDictionary.xml", Dictionary()), nullptr,
                                            &boxes);
        ZrPtr<quotedata::TGlobalRealTimeData> store = zrMake<quotedata::TGlobalRealTimeData>(dict, nullptr);
        ZrPtr<ITavro> tavro;
        createData(tavro.put());
        ASSERT_TRUE(tavro);
        std::vector<std::function<void()>> posted;
        auto pump = [&] {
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

        // One data object per security: the share, the Hong Kong security
        // of the broker queue and the futures contract of the signals.
        std::map<std::string, ZrPtr<quotedata::TZrHQNewSecurity>> data;
        for (const char* code : {kShare, kHongKong, kFutures}) {
            data[code] = zrMake<quotedata::TZrHQNewSecurity>(api);
            data[code]->SetHQRequestData(service.get());
            data[code]->SetGlobalRealTimeData(store.get());
            data[code]->SetSecurityID(code);
        }
        {
            ::widgets::TColorMgrEx scheme;
            ::widgets::test::TestHost host(2800, 420, false);
            ::widgets::TzrLayoutLoaderNewArt loader;
            loader.LoadConfigText(kLayout);
            auto frame = std::make_unique<::widgets::TGraphicsFrameEx>();
            frame->m_colorMgr = &scheme;
            frame->FSysConfigPath = (dir.path() / "sys").string();
            frame->SetFrameConfigPath((dir.path() / "user").string());
            frame->FInfo = {"Std", "V", "P", "F", "g1"};
            frame->m_LayoutLoader = &loader;
            SchemeColors colors(scheme);
            quotedata::TZrHQFormatManager formats(dir.write("install/etc/HQ/FormatColumns.xml", kFormats), &colors,
                                                  nullptr, nullptr, nullptr);
            frame->m_oFormatManager = &formats;
            frame->SecurityInfo = [](const std::string&) {
                return std::optional<::widgets::TFrameSecurityInfo>(::widgets::TFrameSecurityInfo{"A.SH", "A", "SHA"});
            };
            WireAdapter* net = nullptr;
            frame->NetAdapterFactory = [&] {
                auto a = std::make_unique<WireAdapter>();
                a->service = service.get();
                net = a.get();
                return a;
            };
            frame->AttachHost(&host);
            frame->SetCode(kShare);
            frame->WMSize();
            ASSERT_NE(net, nullptr);
            auto* ticks = dynamic_cast<TGPDealReport*>(frame->GetGraphicsByID(11));
            auto* dist = dynamic_cast<TUGPF2DealReaport*>(frame->GetGraphicsByID(12));
            auto* queue = dynamic_cast<TGPBABQueueReport*>(frame->GetGraphicsByID(13));
            auto* consign = dynamic_cast<TGPConsignQueue*>(frame->GetGraphicsByID(14));
            auto* specific = dynamic_cast<TGPSpecificDeal*>(frame->GetGraphicsByID(15));
            auto* orders = dynamic_cast<TGPOrderInfo*>(frame->GetGraphicsByID(16));
            auto* brokers = dynamic_cast<TGPHKBrokers*>(frame->GetGraphicsByID(17));
            auto* signals = dynamic_cast<TGPTradeSignReport*>(frame->GetGraphicsByID(18));
            auto* partial = dynamic_cast<TGPPartDealList*>(frame->GetGraphicsByID(19));
            ASSERT_TRUE(ticks && dist && queue && consign && specific && orders && brokers && signals && partial);
            net->widgets = {ticks, dist, queue, consign, specific, orders, brokers, signals, partial};
            for (::widgets::THQBaseWidget* w : net->widgets) {
                const std::string code = w == brokers ? kHongKong : w == signals ? kFutures : kShare;
                w->SetDataObject(data[code].get());
            }

            // The levels of the queue come with the share's subscription.
            std::vector<std::int32_t> fields = {1, 2, 3, 4};
            for (std::int32_t f = 11; f <= 50; ++f)
                fields.push_back(f);
            service->Request_RealData(data[kShare].get(), fields, 2024, 0, net);
            for (::widgets::THQBaseWidget* w : net->widgets)
                w->FireRequest();

            // First requests: the minute history of the day (with the tick
            // history and the level-2 queues the service adds) for the tick
            // list, the queues; the tick history for the distribution;
            // per-order trades and restore records (0, 0) for the detail,
            // orders (0, 0) for the order list; the signals of the contract.
            const std::set<Asked> expected = {
                {1, kShare, {0, 0, 0, 0}}, {3, kShare, {0, 0, 0, 0}},
                {11, kShare, {0, 0}},      {3, kShare, {0xFFFF0000u, 0, 0, 0}},
                {10, kShare, {0, 0}},      {12, kShare, {0, 0}},
                {13, kShare, {0, 0}},      {33, kFutures, {0, 0}},
            };
            ASSERT_TRUE(testkit::waitFor([&] {
                pump();
                std::set<Asked> seen;
                for (const q::HistoryRequest& r : market.Asked())
                    seen.insert({r.kind, r.code, r.args});
                return std::includes(seen.begin(), seen.end(), expected.begin(), expected.end());
            })) << "history requests: "
                << market.Asked().size();
            // Nothing for the broker queue: it shows what its object holds.
            for (const q::HistoryRequest& r : market.Asked())
                EXPECT_NE(r.code, kHongKong) << r.kind;

            // The answers: at 600 px the best bid's queue of thirteen orders
            // in rows of seven and six, the large and very large orders
            // marked; the best ask's seven orders; the bid order queue in
            // rows of five. Each first level's order count and average take
            // the row below it (its six pieces pass the half's width).
            ASSERT_TRUE(testkit::waitFor([&] {
                pump();
                return Cells(queue->RowText(true, 0)).size() >= 3 && queue->RowText(true, 3) &&
                       consign->RowText(0) != nullptr;
            })) << "updates: "
                << net->updates;
            const std::vector<std::string> bid1 = Cells(queue->RowText(true, 0));
            ASSERT_GE(bid1.size(), 3u);
            EXPECT_EQ(bid1[0], "买一");
            EXPECT_EQ(bid1[1], "10.49");
            EXPECT_EQ(Cells(queue->RowText(true, 2)).size(), 7u);
            EXPECT_EQ(Cells(queue->RowText(true, 3)).size(), 6u);
            EXPECT_EQ(Cells(queue->RowText(true, 4)).at(0), "买二");
            EXPECT_EQ(Cells(queue->RowText(false, 0)).at(1), "10.50");
            EXPECT_EQ(Cells(queue->RowText(false, 2)).size(), 7u);
            EXPECT_EQ(queue->BuyReport()->Count(), 100);
            EXPECT_NE(queue->BuyTitle().find("委买队列(13笔,"), std::string::npos) << queue->BuyTitle();
            EXPECT_EQ(queue->BringTitle().rfind("委卖队列(7笔,", 0), 0u) << queue->BringTitle();
            const auto& big = queue->RowText(true, 2)->Items();
            const auto& veryBig = queue->RowText(true, 3)->Items();
            EXPECT_TRUE(big[3].brushBk && big[1].brushBk && big[3].brushBk != big[1].brushBk);
            EXPECT_TRUE(veryBig[1].brushBk && veryBig[1].brushBk != big[3].brushBk &&
                        veryBig[1].brushBk != big[1].brushBk);
            EXPECT_EQ(Cells(consign->RowText(0)).size(), 5u);
            EXPECT_EQ(consign->Title(), "委买队列");
            EXPECT_EQ(consign->Display().rfind("(共13笔,", 0), 0u) << consign->Display();
            // The level volume in lots of the page's volume format, and the
            // level's order count.
            EXPECT_EQ(bid1.at(2), "7249");
            EXPECT_EQ(Cells(queue->RowText(true, 1)).at(0), "13笔");
            // The per-order trade detail and the order list hold a row for
            // each of the day's twelve records.
            EXPECT_TRUE(testkit::waitFor([&] {
                pump();
                return specific->Report()->Count() == 12 && orders->Report()->Count() == 12;
            })) << specific->Report()->Count()
                << " " << orders->Report()->Count();
            // Their rows are loaded: trades from 09:30:00 at 10.49 and 10.50
            // by turns, orders from 09:25:00 at 10.48 and 10.49, every third
            // a market order (kind 4).
            EXPECT_TRUE(testkit::waitFor([&] {
                pump();
                const ::widgets::PGridItem t = specific->Report()->GetItem(1, 0);
                const ::widgets::PGridItem o = orders->Report()->GetItem(2, 0);
                return t && o && t->strText == "09:30:01" && o->strText == "09:25:20";
            }));
            const struct {
                ::widgets::TGPReportControl* grid;
                int row, priceCol;
                const char *time, *price;
            } detailRows[] = {
                {specific->Report(), 0, 1, "09:30:00", "10.49"},  {specific->Report(), 1, 1, "09:30:01", "10.50"},
                {specific->Report(), 11, 1, "09:30:11", "10.50"}, {orders->Report(), 0, 2, "09:25:00", "10.48"},
                {orders->Report(), 1, 2, "09:25:10", "10.49"},    {orders->Report(), 2, 2, "09:25:20", "市价"}};
            for (const auto& r : detailRows) {
                const ::widgets::PGridItem time = r.grid->GetItem(r.row, 0);
                const ::widgets::PGridItem price = r.grid->GetItem(r.row, r.priceCol);
                ASSERT_TRUE(time && price) << r.row;
                EXPECT_EQ(time->strText, r.time) << r.row;
                EXPECT_EQ(price->strText, r.price) << r.row;
                // Coloured against the previous close by the page's formats, not black.
                if (std::string(r.price) != "市价") {
                    EXPECT_NE(price->crText, 0u) << r.row;
                }
            }
            // Order sizes in lots by the page's formats: 200 shares, 2 lots.
            ASSERT_TRUE(orders->Report()->GetItem(0, 3));
            EXPECT_EQ(orders->Report()->GetItem(0, 3)->strText, "2");

            // The tick list holds the day's thirty trades in their order:
            // two in 09:30:00 (the second numbered 2), one in 09:30:01;
            // prices against the previous close, volumes in lots; the first
            // four buyer-initiated (arrow 0), the next four seller-initiated.
            ASSERT_TRUE(testkit::waitFor([&] {
                pump();
                return ticks->Report()->Count() == 30;
            })) << ticks->Report()->Count();
            const struct {
                int row;
                const char* time;
                std::uint32_t number;
                const char* price;
                const char* volume;
                int arrow;
            } tickRows[] = {
                // price 1049 + (7i mod 5) - 2 cents, volume 100 (1 + 37i mod 40) shares
                {0, "09:30:00", 1, "10.47", "1", 0},   {1, "09:30:00", 2, "10.49", "38", 0},
                {2, "09:30:01", 1, "10.51", "35", 0},  {4, "09:30:02", 2, "10.50", "29", 1},
                {29, "09:30:19", 1, "10.50", "34", 1},
            };
            for (const auto& r : tickRows) {
                const ::widgets::PGridItem time = ticks->Report()->GetItem(r.row, 0);
                ASSERT_NE(time, nullptr) << r.row;
                EXPECT_EQ(time->strText, r.time) << r.row;
                EXPECT_EQ(time->lParam, r.number) << r.row;
                EXPECT_EQ(ticks->Report()->GetItem(r.row, 1)->strText, r.price) << r.row;
                EXPECT_EQ(ticks->Report()->GetItem(r.row, 2)->strText, r.volume) << r.row;
                EXPECT_EQ(ticks->Report()->GetItem(r.row, 4)->nImg, r.arrow) << r.row;
            }
            // The distribution holds a row per traded price.
            EXPECT_TRUE(testkit::waitFor([&] {
                pump();
                return dist->Report()->Count() == 5;
            })) << dist->Report()->Count();
            // A change of code reads the new data object, not the one it
            // replaced (the Hong Kong security has traded nothing here).
            dist->SetDataObject(data[kHongKong].get());
            dist->OnChangeCode();
            EXPECT_EQ(dist->Report()->Count(), 0);
            dist->SetDataObject(data[kShare].get());
            dist->OnChangeCode();
            EXPECT_EQ(dist->Report()->Count(), 5);

            // The contract's three signals in time order, the last one
            // highlighted by the first fill.
            ASSERT_TRUE(testkit::waitFor([&] {
                pump();
                return signals->Report()->Count() == 3;
            })) << signals->Report()->Count();
            const struct {
                int row;
                const char *time, *price, *kind, *position;
            } signalRows[] = {{0, "2026-03-03 14:05", "3860.0", "多开", "1"},
                              {1, "2026-03-04 09:35", "3872.5", "平仓", "0"},
                              {2, "2026-03-04 10:10", "3868.0", "空开", "-1"}};
            for (const auto& r : signalRows) {
                const std::vector<std::string> cells = {
                    signals->Report()->GetItem(r.row, 0)->strText, signals->Report()->GetItem(r.row, 1)->strText,
                    signals->Report()->GetItem(r.row, 2)->strText, signals->Report()->GetItem(r.row, 3)->strText};
                EXPECT_EQ(cells, (std::vector<std::string>{r.time, r.price, r.kind, r.position})) << r.row;
            }

            // The partial-trade list asks for nothing: it lists every
            // per-order trade the detail's request brought, in their order.
            ASSERT_TRUE(testkit::waitFor([&] {
                pump();
                return partial->Report()->Count() == 12;
            })) << partial->Report()->Count();
            EXPECT_EQ(partial->Report()->GetItem(0, 1)->strText, "10.49");
            EXPECT_EQ(partial->Report()->GetItem(11, 1)->strText, "10.50");

            // The Hong Kong security's day as its intraday chart asks it
            // brings its broker queues: both sides, brokers named from the
            // request service's list, an unknown seat by its number.
            dir.write("install/etc/Go.Zelm/HKBrokersList.xml", R"(<gomsg><brokerList>
  <brokerItem><code>B1</code><name>一号证券</name><shortname>一号</shortname>
    <brokernum>1001</brokernum><brokernum>1002</brokernum></brokerItem>
  <brokerItem><code>B2</code><name>二号证券</name><shortname>二号</shortname><brokernum>2001</brokernum></brokerItem>
</brokerList></gomsg>)");
            service->SetBrokerList(std::make_unique<quotedata::TZrHKBrokerList>(dir / "install/etc"));
            // A broker answer notifies the security's real-time requests, as
            // the page's subscription of the share makes one: without it only
            // a later update of another security would show the queues.
            service->Request_RealData(data[kHongKong].get(), {57, 58}, 2024, 0, net);
            service->Request_HisData(1, {}, 2024, 0, data[kHongKong].get(), net);
            const auto column = [&](int col) {
                std::vector<std::string> out;
                for (int row = 0; row < brokers->Report()->Count(); ++row)
                    if (const ::widgets::PGridItem cell = brokers->Report()->GetItem(row, col)) {
                        const THKBrokersItem* level = brokers->LevelItem(row, col);
                        out.push_back(level ? level->StrCaption : cell->strText);
                    }
                return out;
            };
            ASSERT_TRUE(testkit::waitFor([&] {
                pump();
                return column(0).size() == 5;
            })) << brokers->Report()->Count();
            EXPECT_EQ(column(0), (std::vector<std::string>{"买入", "一号", "一号", "-1s", "二号"}));
            EXPECT_EQ(column(2), (std::vector<std::string>{"卖出", "一号", "9999", "", ""}));
            // The broker rows in the price format's default colour, not black.
            EXPECT_EQ(brokers->Report()->GetItem(1, 0)->crText, *scheme.colorSlot("HQC_PRICESAME"));

            // The picture of the tick list, the distribution and the queue.
            frame->InvalidateRect(frame->ClientRect(), true);
            frame->UpdateWindow();
            const gfx::Bitmap& surface = *host.Surface();
            QImage out(1200, surface.height(), QImage::Format_RGB32);
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    out.setPixel(x, y, surface.bits()[y * surface.width() + x]);
            const std::filesystem::path file = testkit::binDir().parent_path() / "quotes_widgets_wire_day.png";
            EXPECT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
            frame->RemoveAllGraphics();
            frame->m_oFormatManager = nullptr;  // the manager goes first
        }
        tavro->Disconnect();
        pump();
        data.clear();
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

}  // namespace
}  // namespace quotes::widgets
