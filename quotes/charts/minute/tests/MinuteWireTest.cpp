// The fixed minute chart end to end: a chart handed no source reads its data
// object of the quote layer, which the real request service fills over the
// real market-data libraries from the test kit's loopback quote server and
// its stand-in market. The chart lays out the day's minutes the market
// traded.

#include "quotes/charts/minute/UGPMinuteFix.h"

#include "core/log/AppLogs.h"
#include "platform/dynlib/DynLib.h"
#include "platform/paths/Paths.h"
#include "quotes/data/TavroItemApi.h"
#include "quotes/data/uZrGlobalRealTimeData.h"
#include "quotes/data/uZrHQDictionaryImpl.h"
#include "quotes/data/uZrHQRequestDataImpl.h"
#include "quotes/data/uZrHQSecurityNew.h"
#include "tavroint/include/TavroInt.h"
#include "tavroint/tests/TavroIntFakes.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/QuoteMarket.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <optional>

namespace quotes::charts {
namespace {

constexpr const char* kDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <item id="1" name="TradeDate" type="double"/>
  <item id="3" name="NewPrice" type="double"/>
</dictionary>)";

class NoBoxes final : public quotes::data::IQuoteMessageBox {
public:
    quotes::data::TMsgResult ShowMessageBox(const std::string&, const std::string&, quotes::data::TMsgIcon,
                                            quotes::data::TMsgButtons) override {
        return quotes::data::TMsgResult::Ok;
    }
};

// The answers of the request service reach the chart as the frame's 2024
// would bring them.
class Answers final : public quotes::data::IHQRequestWidget {
public:
    widgets::THQBaseWidget* chart = nullptr;
    int updates = 0;
    void StartFireDataUpdate(const quotes::data::THQTypeList&, const quotes::data::THQIdList&) override {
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

TEST(MinuteFixWire, AChartOnItsDataObjectShowsTheMinutesTheMarketTraded) {
    testkit::TempDir dir;
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> oldXdg = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    platform::paths::setInstallRoot(dir / "install");
    platform::paths::setUserDir(dir / "user");
    AppLog::SetFolder(dir / "user/log");

    const std::string code = "600000.SH";
    // A Monday after the close (15:30 at the servers' UTC+8): the whole day
    // traded, whenever the test runs.
    using namespace std::chrono;
    const system_clock::time_point afterClose = sys_days{year{2026} / 1 / 5} + hours(7) + minutes(30);
    testkit::standin::QuoteMarket market({{code, "浦发银行", "SPDB", false, 1000}}, 7, afterClose);
    const std::vector<testkit::quote::Bar> traded = market.minutes(code);
    ASSERT_FALSE(traded.empty());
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
        const quotes::data::TTavroItemApi api = quotes::data::LoadTavroItemApi(*items);
        NoBoxes boxes;
        quotes::data::TZrHQDictionaryImpl dict(dir.write("install/etc/HQ/HQDictionary.xml", kDictionary), nullptr,
                                               &boxes);
        ZrPtr<quotes::data::TGlobalRealTimeData> store = zrMake<quotes::data::TGlobalRealTimeData>(dict, nullptr);
        ZrPtr<ITavro> tavro;
        createData(tavro.put());
        ASSERT_TRUE(tavro);
        std::vector<std::function<void()>> posted;
        auto pump = [&] {
            loop.pump();
            for (auto& f : std::exchange(posted, {}))
                f();
        };
        ZrPtr<quotes::data::TZrHQRequestDataImpl> service = zrMake<quotes::data::TZrHQRequestDataImpl>(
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

        ZrPtr<quotes::data::TZrHQNewSecurity> data = zrMake<quotes::data::TZrHQNewSecurity>(api);
        data->SetHQRequestData(service.get());
        data->SetGlobalRealTimeData(store.get());
        data->SetSecurityID(code);
        data->SetMinuteSepInfo({930, 1130, 1300, 1500});  // the share's sessions, as its stock type gives them
        {
            widgets::TColorMgrEx scheme;
            widgets::test::TestHost host(320, 240, false);
            TypedFrame frame;
            auto* fix = new FixChart(&scheme);
            frame.AttachHost(&host);
            frame.AddGraphics(fix);
            frame.WMSize();
            ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
            analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
                <M name="09:30" value="09:30" span="120" type="StartScale"/>
                <M name="13:00" value="13:01" span="120" type="MiddleScale"/>
                <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
            fix->SetAnalyzer(analyzer);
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
        }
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

}  // namespace
}  // namespace quotes::charts
