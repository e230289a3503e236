#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/log/AppLogs.h"
#include "platform/dynlib/DynLib.h"
#include "platform/paths/Paths.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotes/addin/adapter/tests/NetAdapterKit.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/minute/UGPMinute.h"
#include "quotes/widgets/UGPBABQueueReport.h"
#include "quotes/widgets/UGPDealReport.h"
#include "tavroint/include/TavroInt.h"
#include "tavroint/tests/TavroIntFakes.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace quotes::addin::test {
namespace {

constexpr const char* kDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <item id="1" name="TradeDate" type="double"/>
  <item id="2" name="TradeTime" type="double"/>
  <item id="3" name="NewPrice" type="double"/>
  <item id="10" name="Volume" type="double"/>
</dictionary>)";

class NoBoxes final : public quotedata::IQuoteMessageBox {
public:
    quotedata::TMsgResult ShowMessageBox(const std::string&, const std::string&, quotedata::TMsgIcon,
                                         quotedata::TMsgButtons) override {
        return quotedata::TMsgResult::Ok;
    }
};

// The real market-data interface library connected to the test kit's quote
// server, the real request service over it, and a page frame whose adapter
// sends through a recorder wrapped around the real sink.
class NetAdapterEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const char* saved = std::getenv("XDG_DATA_HOME");
        oldXdg = saved ? std::optional<std::string>(saved) : std::nullopt;
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        platform::paths::setInstallRoot(dir / "install");
        platform::paths::setUserDir(dir / "user");
        AppLog::SetFolder(dir / "user/log");

        lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        auto* createData = reinterpret_cast<decltype(::CreateTavroData)*>(dlsym(lib, "CreateTavroData"));
        setExecutor = reinterpret_cast<decltype(::TavroIntSetHostExecutor)*>(dlsym(lib, "TavroIntSetHostExecutor"));
        ASSERT_TRUE(createData && setExecutor);
        setExecutor(&tavroint::test::HostLoop::post, &loop);
        items = std::make_unique<platform::DynLib>("TavroInt.dll", testkit::binDir());
        api = quotedata::LoadTavroItemApi(*items);

        dict = std::make_unique<quotedata::TZrHQDictionaryImpl>(
            dir.write("install/etc/HQ/HQDictionary.xml", kDictionary), nullptr, &boxes);
        store = zrMake<quotedata::TGlobalRealTimeData>(*dict, nullptr);
        createData(tavro.put());
        ASSERT_TRUE(tavro);
        service = zrMake<quotedata::TZrHQRequestDataImpl>(tavro.get(), store.get(),
                                                          [this](std::function<void()> f) { posted.push_back(f); });
        tavro->SetAutoReconnect(false);
        tavro->SetServerAddress(server.address());
        tavro->SetUserName("tester");
        tavro->SetMarketRights({1});
        tavro->Connect();
        ASSERT_TRUE(server.waitForType(80, 1));
        ASSERT_TRUE(testkit::waitFor([&] {
            Pump();
            return tavro->IsConnected();
        }));

        real = std::make_shared<THQRequestDataSink>(service);
        recorder->inner = real.get();
        adapter = std::make_unique<THQNetAdapter>();
        TNetAdapterServices services;
        services.RequestData = recorder;
        adapter->SetServices(services);
        adapter->SetFrame(&frame);
        adapter->SetNotifyHandle(77);
        frame.adapter = adapter.get();
    }
    void TearDown() override {
        frame.RemoveAllGraphics();
        frame.adapter = nullptr;
        adapter.reset();
        data = nullptr;
        // Everything that holds the service or the library's objects goes
        // before the library is unloaded.
        recorder->inner = nullptr;
        real.reset();
        if (tavro)
            tavro->Disconnect();
        Pump();
        service = nullptr;
        tavro = nullptr;
        Pump();
        if (setExecutor)
            setExecutor(nullptr, nullptr);
        // The library stays loaded: a thread of its connection may still be
        // winding down after the disconnect, and must not run in unmapped code.
        items.reset();
        AppLog::SetFolder({});
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
        if (oldXdg)
            setenv("XDG_DATA_HOME", oldXdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    void Pump() {
        loop.pump();
        for (auto& f : std::exchange(posted, {}))
            f();
    }
    // A widget of the page, sharing the page's data object; it joins the
    // frame hidden and is shown by the test.
    template <class T>
    T* Add(std::uint32_t id, bool visible) {
        auto* w = new T();
        w->SetID(id);
        w->SetRequestHis(true);
        w->SetDataObject(data.get());
        EXPECT_TRUE(frame.AddGraphics(w));
        w->SetVisible(visible);
        return w;
    }
    std::size_t Subscriptions() const { return server.framesOfType(24).size(); }

    testkit::TempDir dir;
    std::optional<std::string> oldXdg;
    FieldNames names;
    testkit::QuoteServer server;
    void* lib = nullptr;
    decltype(::TavroIntSetHostExecutor)* setExecutor = nullptr;
    tavroint::test::HostLoop loop;
    std::unique_ptr<platform::DynLib> items;
    quotedata::TTavroItemApi api;
    NoBoxes boxes;
    std::unique_ptr<quotedata::TZrHQDictionaryImpl> dict;
    ZrPtr<quotedata::TGlobalRealTimeData> store;
    ZrPtr<ITavro> tavro;
    std::vector<std::function<void()>> posted;
    ZrPtr<quotedata::TZrHQRequestDataImpl> service;
    std::shared_ptr<THQRequestDataSink> real;
    std::shared_ptr<RecordingSink> recorder = std::make_shared<RecordingSink>();
    AdapterFrame frame;
    std::unique_ptr<THQNetAdapter> adapter;
    ZrPtr<quotedata::TZrHQNewSecurity> data;
};

// A page with a K-line, an intraday chart and a deal list (the request
// master) and a hidden queue: a forced round asks for exactly what the
// visible widgets show, the subscription reaches the server, a code change
// asks again for the new code only, and a round without a change asks
// nothing.
TEST_F(NetAdapterEndToEnd, APageAsksForWhatItsVisibleWidgetsShow) {
    data = zrMake<quotedata::TZrHQNewSecurity>(api);
    data->SetHQRequestData(service.get());
    auto* kline = Add<quotes::charts::TGPKLine>(10, true);
    auto* minute = Add<quotes::charts::TGPMinute>(11, true);
    auto* deals = Add<quotes::widgets::TGPDealReport>(12, true);
    deals->SetRequestMaster(true);
    deals->SetDataList("NewPrice,Volume");
    auto* queue = Add<quotes::widgets::TGPBABQueueReport>(13, false);
    queue->SetDataList("7");
    for (::widgets::THQBaseWidget* w : std::vector<::widgets::THQBaseWidget*>{kline, minute, deals, queue})
        w->StoreCode(CodeOf("600000.SH"));
    data->SetSecurityID("600000.SH");
    recorder->Take();
    const std::size_t subsBefore = Subscriptions();

    const std::string start = std::to_string(std::atoi(kline->DownloadStartDate().c_str()));
    adapter->FireRequests(false, false);  // widgets new to the page count as changed
    EXPECT_EQ(recorder->Take(), (std::vector<std::string>{
                                    "sub [3,10] @12 2024 600000.SH",
                                    "his 3 [" + start + ",0] @10 2025 600000.SH",
                                    "his 1 [] @11 2024 600000.SH",
                                    "his 1 [] @12 2024 600000.SH",
                                }));
    // The service sent them: positive ids for the history, the
    // subscription on the wire.
    // One history request of the K-line, those of the intraday kind for
    // the other two.
    EXPECT_TRUE(server.waitForType(21, 3));
    EXPECT_TRUE(server.waitForType(24, subsBefore + 1));
    EXPECT_EQ(adapter->GetLastVisibleObjects(), (std::vector<::widgets::THQBaseWidget*>{kline, minute, deals}));

    adapter->FireRequests(false, false);
    EXPECT_EQ(recorder->Take(), std::vector<std::string>{});

    // The page changes its code: every visible widget takes it.
    recorder->ids.clear();
    for (::widgets::THQBaseWidget* w : std::vector<::widgets::THQBaseWidget*>{kline, minute, deals, queue})
        w->FireSetCode(CodeOf("000001.SZ"), false);
    ASSERT_EQ(data->GetSecurityID(), "000001.SZ");
    recorder->Take();
    const std::size_t subsAfter = Subscriptions();
    adapter->FireRequests(false, false);
    const std::vector<std::string> again = recorder->Take();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), "sub [3,10] @12 2024 000001.SZ");
    for (const std::string& call : again) {
        EXPECT_NE(call.find("000001.SZ"), std::string::npos) << call;
        EXPECT_EQ(call.find("@13"), std::string::npos) << call;  // the hidden queue
    }
    EXPECT_TRUE(server.waitForType(24, subsAfter + 1));
}

}  // namespace
}  // namespace quotes::addin::test
