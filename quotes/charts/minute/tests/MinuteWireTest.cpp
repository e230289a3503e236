// The minute charts end to end: a chart handed no source reads its data
// object of the quote layer, which the real request service fills over the
// real market-data libraries from the test kit's loopback quote server and
// its stand-in market. The fixed chart lays out the day's minutes the market
// traded; the intraday chart's index overlay reads its own data object of
// the frame's pool.

#include "quotes/charts/minute/MinuteScaling.h"
#include "quotes/charts/minute/MinuteSecuritySource.h"
#include "quotes/charts/minute/UGPMinute.h"
#include "quotes/charts/minute/UGPMinuteFix.h"

#include "core/log/AppLogs.h"
#include "platform/dynlib/DynLib.h"
#include "platform/paths/Paths.h"
#include "quotedata/TavroItemApi.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "tavroint/include/TavroInt.h"
#include "tavroint/tests/TavroIntFakes.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/QuoteMarket.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace quotes::charts {
namespace {

constexpr const char* kDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <item id="1" name="TradeDate" type="double"/>
  <item id="3" name="NewPrice" type="double"/>
</dictionary>)";

class NoBoxes final : public quotedata::IQuoteMessageBox {
public:
    quotedata::TMsgResult ShowMessageBox(const std::string&, const std::string&, quotedata::TMsgIcon,
                                         quotedata::TMsgButtons) override {
        return quotedata::TMsgResult::Ok;
    }
};

// The answers of the request service reach the chart as the frame's 2024
// would bring them.
class Answers final : public quotedata::IHQRequestWidget {
public:
    widgets::THQBaseWidget* chart = nullptr;
    int updates = 0;
    void StartFireDataUpdate(const quotedata::THQTypeList&, const quotedata::THQIdList&) override {
        ++updates;
        if (chart)
            chart->OnDataUpdate(true);
    }
    void NotifyHisDataReceive(std::uint32_t) override {}
    bool GetRequestMaster() override { return false; }
    void FireCleanData(const std::string&) override {}
};

class TypedFrame : public widgets::test::TestFrame {
public:
    std::string GetHQTypeOfCode(const std::string&) const override { return "A.SH"; }
};

class FixChart : public TGPMinuteFix {
public:
    explicit FixChart(widgets::TColorMgrEx* scheme) {
        SetScheme(scheme);
        SetID(2);
        SetAlign(widgets::TAlign::alClient);
        SetVisible(true);
    }
};

// The loopback quote server over a stand-in market, the real market-data
// libraries and the request service the frames' data objects ask.
class LoopbackQuotes : public ::testing::Test {
protected:
    void SetUp() override {
        const char* saved = std::getenv("XDG_DATA_HOME");
        oldXdg = saved ? std::optional<std::string>(saved) : std::nullopt;
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        platform::paths::setInstallRoot(dir / "install");
        platform::paths::setUserDir(dir / "user");
        AppLog::SetFolder(dir / "user/log");

        server.setResponder([this](const testkit::QuoteFrame& f) { return market.answer(f); });
        lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        auto* createData = reinterpret_cast<decltype(::CreateTavroData)*>(dlsym(lib, "CreateTavroData"));
        setExecutor = reinterpret_cast<decltype(::TavroIntSetHostExecutor)*>(dlsym(lib, "TavroIntSetHostExecutor"));
        ASSERT_TRUE(createData && setExecutor);
        setExecutor(&tavroint::test::HostLoop::post, &loop);
        items = std::make_unique<platform::DynLib>("TavroInt.dll", testkit::binDir());
        api = quotedata::LoadTavroItemApi(*items);
        dict = std::make_unique<quotedata::TZrHQDictionaryImpl>(
            dir.write("install/etc/HQ/HQDictionary.xml", dictionaryText), nullptr, &boxes);
        store = zrMake<quotedata::TGlobalRealTimeData>(*dict, nullptr);
        createData(tavro.put());
        ASSERT_TRUE(tavro);
        service = zrMake<quotedata::TZrHQRequestDataImpl>(
            tavro.get(), store.get(), [this](std::function<void()> f) { posted.push_back(std::move(f)); });
        tavro->SetAutoReconnect(false);
        tavro->SetServerAddress(server.address());
        tavro->SetUserName("tester");
        tavro->SetMarketRights({1});
        tavro->Connect();
        ASSERT_TRUE(testkit::waitFor([&] {
            pump();
            return tavro->IsConnected();
        }));
    }

    // Ends the connection while the test's data objects and answer targets
    // still live, so nothing arrives for them once they are gone.
    void Disconnect() {
        if (tavro && !std::exchange(disconnected, true)) {
            tavro->Disconnect();
            pump();
        }
    }

    void TearDown() override {
        Disconnect();
        service = nullptr;
        tavro = nullptr;
        pump();
        store = nullptr;
        dict.reset();
        items.reset();
        if (setExecutor)
            setExecutor(nullptr, nullptr);
        // The library stays loaded: its client may still be winding down a
        // thread of its own, which must not find its code gone.
        AppLog::SetFolder({});
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
        if (oldXdg)
            setenv("XDG_DATA_HOME", oldXdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    void pump() {
        loop.pump();
        for (auto& f : std::exchange(posted, {}))
            f();
    }

    // A data object of the pool, on the request service, with the shares'
    // sessions as their stock type gives them.
    ZrPtr<quotedata::TZrHQNewSecurity> NewData(const std::string& code = {}) {
        ZrPtr<quotedata::TZrHQNewSecurity> data = zrMake<quotedata::TZrHQNewSecurity>(api);
        data->SetHQRequestData(service.get());
        data->SetGlobalRealTimeData(store.get());
        data->SetMinuteSepInfo({930, 1130, 1300, 1500});
        if (!code.empty())
            data->SetSecurityID(code);
        return data;
    }

    static ZrPtr<TGPMinuteConfigAnalyzer> Analyzer() {
        ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
        analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
            <M name="09:30" value="09:30" span="120" type="StartScale"/>
            <M name="13:00" value="13:01" span="120" type="MiddleScale"/>
            <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
        return analyzer;
    }

    testkit::TempDir dir;
    std::string dictionaryText = kDictionary;
    std::optional<std::string> oldXdg;
    // A Monday after the close (15:30 at the servers' UTC+8): the whole day
    // traded, whenever the test runs.
    testkit::standin::QuoteMarket market{
        {{"600000.SH", "浦发银行", "SPDB", false, 1000},
         {"600036.SH", "招商银行", "CMB", false, 3000},
         {"000001.SH", "上证指数", "SSE", true, 300000},
         {"000300.SH", "沪深300", "CSI300", true, 380000},
         {"510050.SH", "50ETF", "SSE50ETF", false, 280},
         {"510051.SH", "50ETF净值", "SSE50IOPV", false, 280},
         {"IF2601.CFE", "沪深300期指2601", "CSI 300 Index Futures 2601", false, 380000}},
        7,
        std::chrono::sys_days{std::chrono::year{2026} / 1 / 5} + std::chrono::hours(7) + std::chrono::minutes(30)};
    testkit::QuoteServer server;
    void* lib = nullptr;
    decltype(::TavroIntSetHostExecutor)* setExecutor = nullptr;
    tavroint::test::HostLoop loop;
    std::unique_ptr<platform::DynLib> items;
    quotedata::TTavroItemApi api{};
    NoBoxes boxes;
    std::unique_ptr<quotedata::TZrHQDictionaryImpl> dict;
    ZrPtr<quotedata::TGlobalRealTimeData> store;
    ZrPtr<ITavro> tavro;
    std::vector<std::function<void()>> posted;
    ZrPtr<quotedata::TZrHQRequestDataImpl> service;
    bool disconnected = false;
};

using MinuteFixWire = LoopbackQuotes;

TEST_F(MinuteFixWire, AChartOnItsDataObjectShowsTheMinutesTheMarketTraded) {
    const std::string code = "600000.SH";
    const std::vector<testkit::quote::Bar> traded = market.minutes(code);
    ASSERT_FALSE(traded.empty());
    ZrPtr<quotedata::TZrHQNewSecurity> data = NewData(code);
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host(320, 240, false);
    TypedFrame frame;
    auto* fix = new FixChart(&scheme);
    frame.AttachHost(&host);
    frame.AddGraphics(fix);
    frame.WMSize();
    fix->SetAnalyzer(Analyzer());
    fix->SetDataObject(data.get());
    fix->OnChangeCode();
    EXPECT_TRUE(fix->CleanData());

    // The day's minutes, asked as the frame's adapter asks for them.
    Answers answers;
    answers.chart = fix;
    ASSERT_GT(service->Request_HisData(1, {}, 2024, 0, data.get(), &answers), 0);
    ASSERT_TRUE(testkit::waitFor([&] {
        pump();
        return !fix->CleanData();
    })) << "answers: "
        << answers.updates << ", minutes on the object: " << data->GetCycleRealTimeLength();
    ASSERT_NE(fix->Source(), nullptr);
    const std::span<const double> price = fix->Source()->Series(kMinPrice, 0);
    ASSERT_EQ(price.size(), traded.size());
    EXPECT_NEAR(price.back(), traded.back().close / 100.0, 1e-6);
    EXPECT_FALSE(fix->Layout().rcGlyph.isEmpty());
    frame.RemoveAllGraphics();
    answers.chart = nullptr;
    Disconnect();
}

// On the shipped field dictionary.
class ShippedDictionaryWire : public LoopbackQuotes {
protected:
    ShippedDictionaryWire() {
        std::ifstream in(testkit::sourceDir() / "etc/HQ/HQDictionary.xml", std::ios::binary);
        dictionaryText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// A future's previous open interest, the reference of the intraday chart's
// open-interest scale, reaches the chart by its field name.
TEST_F(ShippedDictionaryWire, TheIntradayChartOfAFutureReadsItsPreviousOpenInterest) {
    const std::string code = "IF2601.CFE";
    const std::int32_t id = dict->GetIDByName("PrevPosition");
    ASSERT_GT(id, 0) << "the dictionary names no PrevPosition";
    ZrPtr<quotedata::TZrHQNewSecurity> data = NewData(code);
    Answers answers;
    service->Request_RealData(data.get(), {dict->GetIDByName("PrevClose"), id}, 2024, 0, &answers);
    ZrPtr<quotedata::IRealTimeItem> item;
    ASSERT_TRUE(testkit::waitFor([&] {
        pump();
        item = store->GetRealTimeItem(code);
        return item && item->GetDoubleDataByID(id) > 0;
    }));
    TMinuteSecuritySource src;
    src.Bind(data.get());
    const std::optional<TMinuteGlobalQuote> global = src.Global();
    ASSERT_TRUE(global.has_value());
    EXPECT_DOUBLE_EQ(global->PrevPosition, item->GetDoubleDataByID(id));
    EXPECT_GT(global->PrevClose, 0);
    // The open-interest scale is laid about it.
    TMinuteScaleOptions options;
    options.ShowPosition = true;
    options.ScaleCount = 241;
    TMinuteScaleResult scaled;
    ScaleMinuteDays(options, global, {}, gfx::Rect{0, 0, 400, 300}, scaled);
    EXPECT_DOUBLE_EQ(scaled.PrevPosition, global->PrevPosition);
    service->TerminateRequest(data.get());
    Disconnect();
}

// The page's adapter as far as the intraday chart's overlays need it: it
// forwards subscriptions to the request service, records them, and its
// secondary request asks the day's minutes of the chart's joined index and
// IOPV.
class OverlayAdapter final : public widgets::IHQNetAdapter {
public:
    struct Call {
        bool subscribe;
        std::string code;
        std::size_t fields;
        bool disabled;
    };
    quotedata::TZrHQRequestDataImpl* service = nullptr;
    Answers* answers = nullptr;
    std::vector<Call> calls;
    bool disabled = false;  // true while the page holds its requests

    void FireRequests(bool, bool) override {}
    void SubscribeData(widgets::THQBaseWidget*) override {}
    void SubscribeData(widgets::IZrHQSecurityNew* data, const std::vector<std::int32_t>& ids, std::uint32_t) override {
        calls.push_back({true, data->GetSecurityID(), ids.size(), disabled});
        if (!disabled)
            service->Request_RealData(Requested(data), ids, 2024, 0, answers);
    }
    void UnSubscribeData(widgets::THQBaseWidget*) override {}
    void UnSubscribeData(widgets::IZrHQSecurityNew* data) override {
        calls.push_back({false, data->GetSecurityID(), 0, disabled});
        service->TerminateRequest(Requested(data));
    }
    void ProcessObjRequest(widgets::THQBaseWidget*) override {}
    void ProcessSubObjRequest(widgets::THQBaseWidget* w) override {
        auto* chart = dynamic_cast<TGPMinute*>(w);
        if (disabled || !chart)
            return;
        if (chart->IsJoinIndex() && chart->IndexData())
            service->Request_HisData(1, {}, 2024, 0, Requested(chart->IndexData()), answers);
        if (chart->HasIOPV() && chart->IOPVData())
            service->Request_HisData(1, {}, 2024, 0, Requested(chart->IOPVData()), answers);
    }
    std::vector<widgets::THQBaseWidget*> GetLastVisibleObjects() override { return {}; }
    bool Disable() const override { return disabled; }
    void SetDisable(bool v) override { disabled = v; }

private:
    static quotedata::TZrHQNewSecurity* Requested(widgets::IZrHQSecurityNew* data) {
        return dynamic_cast<quotedata::TZrHQNewSecurity*>(data);
    }
};

class PoolFrame : public widgets::TGraphicsFrameEx {
public:
    std::string GetHQTypeOfCode(const std::string&) const override { return "A.SH"; }
};

class MinuteChart : public TGPMinute {
public:
    explicit MinuteChart(widgets::TColorMgrEx* scheme) {
        SetScheme(scheme);
        SetID(3);
        SetAlign(widgets::TAlign::alClient);
        SetVisible(true);
    }
};

// A page frame with the data pool and the adapter, holding one intraday
// chart on a data object of the pool, the day's minutes of its code loaded.
class MinuteWire : public LoopbackQuotes {
protected:
    void OpenPage(const std::string& code) {
        data = NewData(code);
        frame = std::make_unique<PoolFrame>();
        frame->m_colorMgr = &scheme;
        frame->NetAdapterFactory = [this] {
            auto n = std::make_unique<OverlayAdapter>();
            n->service = service.get();
            n->answers = &answers;
            net = n.get();
            return n;
        };
        // The pool's objects, held by the frame's shared owners.
        frame->DataObjectFactory = [this]() -> std::shared_ptr<widgets::IZrHQSecurityNew> {
            pool.push_back(NewData());
            quotedata::TZrHQNewSecurity* raw = pool.back().get();
            raw->AddRef();
            return std::shared_ptr<widgets::IZrHQSecurityNew>(raw,
                                                              [raw](widgets::IZrHQSecurityNew*) { raw->Release(); });
        };
        ASSERT_NE(frame->CreateHQNetAdapter(), nullptr);
        chart = new MinuteChart(&scheme);
        chart->SecurityIndexCode = [](const std::string& c) {
            return c == "600000.SH" ? std::string("000001.SH") : std::string("000300.SH");
        };
        chart->IOPVSymbols = [](const std::string& c) {
            return c == "510050.SH" ? std::vector<std::string>{"510051.SH"} : std::vector<std::string>{};
        };
        frame->AttachHost(&host);
        frame->AddGraphics(chart);
        frame->WMSize();
        chart->OnInitialize();
        ASSERT_NE(chart->IndexData(), nullptr);
        ASSERT_NE(chart->IndexData(), chart->IOPVData());
        chart->SetAnalyzer(Analyzer());
        chart->SetDataObject(data.get());
        answers.chart = chart;
        chart->OnChangeCode();
        ASSERT_GT(service->Request_HisData(1, {}, 2024, 0, data.get(), &answers), 0);
        ASSERT_TRUE(testkit::waitFor([&] {
            pump();
            return !chart->CleanData();
        }));
    }

    // Waits for the day's minutes of a code on an overlay line, its first
    // point and its last (where the subscribed real-time price lands; the
    // market does not trade here, so it is the last minute's close).
    bool LineShows(const widgets::TMinuteLine& line, const std::string& code) {
        const std::vector<testkit::quote::Bar> minutes = market.minutes(code);
        return testkit::waitFor([&] {
            pump();
            return !minutes.empty() && line.m_nLength == static_cast<int>(minutes.size()) &&
                   std::abs(line.m_data[0] - minutes.front().close / 100.0) < 1e-6 &&
                   std::abs(line.m_data[line.m_nLength - 1] - minutes.back().close / 100.0) < 1e-6;
        });
    }

    void TearDown() override {
        if (frame)
            frame->RemoveAllGraphics();
        answers.chart = nullptr;
        Disconnect();
        frame.reset();
        pool.clear();
        data = nullptr;
        LoopbackQuotes::TearDown();
    }

    ZrPtr<quotedata::TZrHQNewSecurity> data;
    std::vector<ZrPtr<quotedata::TZrHQNewSecurity>> pool;
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{640, 400, false};
    Answers answers;
    std::unique_ptr<PoolFrame> frame;
    OverlayAdapter* net = nullptr;
    MinuteChart* chart = nullptr;
};

TEST_F(MinuteWire, TheIndexOverlayFollowsTheSecuritysIndexOnItsOwnDataObject) {
    OpenPage("600000.SH");
    EXPECT_EQ(chart->IndexData()->GetSecurityID(), "000001.SH");
    EXPECT_TRUE(net->calls.empty());  // the overlay is off

    // On: the index is subscribed with its 13 fields and its minutes reach
    // the overlay line.
    chart->SetIsJoinIndex(true);
    ASSERT_EQ(net->calls.size(), 1u);
    EXPECT_TRUE(net->calls[0].subscribe);
    EXPECT_EQ(net->calls[0].code, "000001.SH");
    EXPECT_EQ(net->calls[0].fields, 13u);
    EXPECT_TRUE(LineShows(chart->IndexLine(), "000001.SH")) << "index points: " << chart->IndexLine().m_nLength;

    // A code change moves the index object to the new security's index: the
    // old code is let go, the new one subscribed even while the page holds
    // its requests, and drawn once the page lets them go.
    net->disabled = true;
    data->SetSecurityID("600036.SH");
    chart->OnChangeCode();
    EXPECT_EQ(chart->IndexData()->GetSecurityID(), "000300.SH");
    ASSERT_EQ(net->calls.size(), 3u);
    EXPECT_FALSE(net->calls[1].subscribe);
    EXPECT_EQ(net->calls[1].code, "000001.SH");
    EXPECT_TRUE(net->calls[2].subscribe);
    EXPECT_EQ(net->calls[2].code, "000300.SH");
    EXPECT_FALSE(net->calls[2].disabled);
    EXPECT_TRUE(net->disabled);
    net->disabled = false;
    ASSERT_GT(service->Request_HisData(1, {}, 2024, 0, data.get(), &answers), 0);
    net->ProcessSubObjRequest(chart);
    EXPECT_TRUE(LineShows(chart->IndexLine(), "000300.SH")) << "index points: " << chart->IndexLine().m_nLength;

    // Off unsubscribes, and the line goes.
    chart->SetIsJoinIndex(false);
    ASSERT_EQ(net->calls.size(), 4u);
    EXPECT_FALSE(net->calls[3].subscribe);
    EXPECT_EQ(net->calls[3].code, "000300.SH");
    EXPECT_EQ(chart->IndexLine().m_nLength, 0);

    // Leaving the page with the overlay on lets the index go too.
    chart->SetIsJoinIndex(true);
    chart->PreDestroy();
    ASSERT_EQ(net->calls.size(), 6u);
    EXPECT_FALSE(net->calls[5].subscribe);
}

TEST_F(MinuteWire, AFundsIOPVIsSubscribedAndDrawnWhileItsSecurityIsShown) {
    OpenPage("510050.SH");
    EXPECT_TRUE(chart->HasIOPV());
    EXPECT_EQ(chart->IOPVData()->GetSecurityID(), "510051.SH");
    ASSERT_EQ(net->calls.size(), 1u);
    EXPECT_TRUE(net->calls[0].subscribe);
    EXPECT_EQ(net->calls[0].code, "510051.SH");
    EXPECT_EQ(net->calls[0].fields, 18u);
    // The page asks its secondary requests again (the first went before the
    // IOPV had a code).
    net->ProcessSubObjRequest(chart);
    EXPECT_TRUE(LineShows(chart->IOPVLine(), "510051.SH")) << "IOPV points: " << chart->IOPVLine().m_nLength;

    // A share has none: the IOPV is let go and its line goes.
    data->SetSecurityID("600000.SH");
    chart->OnChangeCode();
    EXPECT_FALSE(chart->HasIOPV());
    ASSERT_EQ(net->calls.size(), 2u);
    EXPECT_FALSE(net->calls[1].subscribe);
    EXPECT_EQ(net->calls[1].code, "510051.SH");
    EXPECT_EQ(chart->IOPVLine().m_nLength, 0);
}

}  // namespace
}  // namespace quotes::charts
