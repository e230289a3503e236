/*
 * Runs the quote service against the real interface library and a test server on loopback, with no
 * fake in between. Each test loads libTavroInt.so at run time, gives it a host executor, creates
 * the ITavro object through it and builds a TZrHQRequestDataImpl on top. Work from the library is
 * queued in HostLoop and runs on the test's thread when pump is called, so every wait for a result
 * has to keep pumping. Teardown has a fixed order: disconnect, pump, release the service, pump,
 * release the interface object, clear the executor, unload the library.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQSecOBServer.h"
#include "tavroint/include/TavroInt.h"
#include "tavroint/tests/TavroIntFakes.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/WaitFor.h"

namespace quotedata::test {
namespace {

// The request names the field by id 3 while the widget reads it by the name NewPrice, so this
// entry has to keep both.
constexpr const char* kEndToEndDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <item id="1" name="TradeDate" type="double"/>
  <item id="2" name="TradeTime" type="double"/>
  <item id="3" name="NewPrice" type="double"/>
  <item id="4" name="PrevClose" type="double"/>
  <item id="18" name="TheEndOfTavro" type="double"/>
  <item id="19" name="TheEnd" type="double"/>
</dictionary>)";

// A security with just enough behaviour for a real-time request: it answers no whenever asked
// about historical data, which leaves the subscription as the one thing to follow.
class EndToEndSecurity final : public TZrRefCounted, public IZrHQRequestSecurity {
public:
    // The body reads the member code and not c, because c has already been moved from. Both
    // members are initialised before the body runs, so observer can be used here.
    explicit EndToEndSecurity(std::string c) : code(std::move(c)) { observer->SetSecurityID(code); }
    std::string GetSecurityID() override { return code; }
    std::string GetGUID() override { return "{" + code + "}"; }
    IZrObserver* GetObServer() override { return observer.get(); }
    void Prepare() override {}
    void SetLocalData(const hqcalc::TZrTavroData&) override {}
    bool IsNeedRequestData(std::uint32_t) override { return false; }
    bool GetHisLocalDataNew() override { return false; }
    bool GetHisLocalDataOld() override { return false; }
    std::int32_t GetCycleType() override { return 1120; }
    bool GetMultiMinuteStatus(std::int32_t) override { return false; }
    std::string code;
    ZrPtr<TZrHQSecObServer> observer = zrMake<TZrHQSecObServer>();
};

// A widget that reads the pushed price from the store when told.
class Widget final : public IHQRequestWidget {
public:
    // The store is a plain pointer without a reference count, so it has to outlive the widget.
    explicit Widget(IGlobalRealTimeData* AStore) : store(AStore) {}
    // Notes the calling thread so the test can compare it with the main one. The count rises even
    // if the store has no item for the code, which tells an update without a price from no update
    // at all.
    void StartFireDataUpdate(const THQTypeList&, const THQIdList& AIDs) override {
        ids = AIDs;
        thread = std::this_thread::get_id();
        if (ZrPtr<IRealTimeItem> item = store->GetRealTimeItem("600000.SH"))
            price = item->GetDoubleDataByName("NewPrice");
        ++updates;
    }
    void NotifyHisDataReceive(std::uint32_t) override {}
    bool GetRequestMaster() override { return true; }
    void FireCleanData(const std::string&) override {}
    IGlobalRealTimeData* store;
    THQIdList ids;
    std::thread::id thread;
    double price = 0;
    int updates = 0;
};

// The real interface library and client over loopback: a widget's real-time
// request reaches the server as a subscription, a pushed quote lands in the
// store and reaches the widget on the main thread, withdrawing prunes the store.
TEST_F(QuoteDataTest, RealTimeRequestEndToEndOverTheRealLibraries) {
    namespace q = testkit::quote;
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The text is copied before setenv runs, because changing the variable may invalidate the
    // pointer from getenv. Afterwards saved only serves to tell whether the variable was set.
    const std::string old = saved ? saved : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    RecordingMessageBox box;
    TZrHQDictionaryImpl dict(Etc("HQ/HQDictionary.xml", kEndToEndDictionary), nullptr, &box);
    ZrPtr<TGlobalRealTimeData> store = zrMake<TGlobalRealTimeData>(dict, nullptr);
    testkit::QuoteServer server;

    // RTLD_NOW resolves every symbol here, so an incomplete library fails at the assertion below
    // and not at some later call. RTLD_LOCAL keeps its symbols out of the global scope, which is
    // why the entry points are fetched with dlsym.
    void* lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    // decltype takes the function type from the header, so the cast follows any change to the
    // declaration.
    auto* createData = reinterpret_cast<decltype(::CreateTavroData)*>(dlsym(lib, "CreateTavroData"));
    auto* setExecutor = reinterpret_cast<decltype(::TavroIntSetHostExecutor)*>(dlsym(lib, "TavroIntSetHostExecutor"));
    ASSERT_TRUE(createData && setExecutor);
    tavroint::test::HostLoop loop;
    // The executor has to be in place before the first object is created and connected, since the
    // results of both reach the test through loop.
    setExecutor(&tavroint::test::HostLoop::post, &loop);
    const std::thread::id mainThread = std::this_thread::get_id();
    {
        // The inner block makes sure that the last reference to tavro goes before dlclose, as the
        // code of its methods lives in the library.
        ZrPtr<ITavro> tavro;
        createData(tavro.put());
        ASSERT_TRUE(tavro);
        std::vector<std::function<void()>> posted;
        ZrPtr<TZrHQRequestDataImpl> service = zrMake<TZrHQRequestDataImpl>(
            tavro.get(), store.get(), [&](std::function<void()> f) { posted.push_back(f); });
        tavro->SetAutoReconnect(false);
        tavro->SetServerAddress(server.address());
        tavro->SetUserName("tester");
        tavro->SetMarketRights({1});
        tavro->Connect();
        ASSERT_TRUE(server.waitForType(80, 1));
        // The server having seen the login is not enough: the client counts as connected only
        // after its answer has been run by the loop on this thread.
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return tavro->IsConnected();
        }));

        ZrPtr<EndToEndSecurity> sec = zrMake<EndToEndSecurity>("600000.SH");
        Widget widget(store.get());
        service->Request_RealData(sec.get(), {3}, 0, 0, &widget);
        ASSERT_TRUE(server.waitForType(24, 1));  // the subscription
        // The request alone creates the entry in the store, before any quote has arrived.
        EXPECT_EQ(store->GetRealTimeItemList(), std::vector<std::string>{"600000.SH"});

        server.push(q::frame(q::type(64) + std::string("\x81\xBC\x80\x81\x83\x08\x9A", 7)));
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return widget.updates > 0;
        }));
        // The library hands the update to the executor, and pump ran it here, so the widget must
        // have been called on this thread.
        EXPECT_EQ(widget.thread, mainThread);
        EXPECT_NE(std::find(widget.ids.begin(), widget.ids.end(), 3), widget.ids.end());
        EXPECT_GT(widget.price, 0);
        // The widget's price, read by name during the update, must equal what the store now gives
        // by id, so both ways lead to the same value.
        EXPECT_EQ(widget.price, store->GetRealTimeItem("600000.SH")->GetDoubleDataByID(3));

        // The request is withdrawn while the connection is still up. The first pump runs what the
        // disconnect queued, the second what releasing the service queued, so nothing is left in
        // the loop when the library goes.
        service->TerminateRequest(sec.get());
        EXPECT_TRUE(store->GetRealTimeItemList().empty());
        tavro->Disconnect();
        loop.pump();
        service = nullptr;
        loop.pump();
    }
    // The library must let go of the pointer to loop before either of them disappears.
    setExecutor(nullptr, nullptr);
    dlclose(lib);
    // A variable that was not set has to be removed again, because an empty value is not the same
    // as none.
    if (saved)
        setenv("XDG_DATA_HOME", old.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// A port on loopback where nothing listens: bound once, then closed.
std::uint16_t DeadPort() {
    // The port in addr stays 0, which asks the system to pick a free one, and getsockname then
    // reads back the choice. As listen is never called, a connection to that port is refused. A
    // return of 0 means failure, since no bound socket has that port.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // The condition above stops at the first failure, so the descriptor may be invalid or may
        // be open and in need of closing.
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

// The service's own connection over the real libraries: the pool's first
// server refuses, the interface library reports the failed attempt with
// status -1, the service moves along the pool and the library's next
// attempt reaches the live server. The library waits its retry period
// between attempts, so this takes some seconds.
TEST_F(QuoteDataTest, ADeadFirstServerFailsOverToThePoolsNext) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string old = saved ? saved : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    RecordingMessageBox box;
    TZrHQDictionaryImpl dict(Etc("HQ/HQDictionary.xml", kEndToEndDictionary), nullptr, &box);
    ZrPtr<TGlobalRealTimeData> store = zrMake<TGlobalRealTimeData>(dict, nullptr);
    testkit::QuoteServer server;
    const std::uint16_t dead = DeadPort();
    ASSERT_NE(dead, 0);

    void* lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto* createData = reinterpret_cast<decltype(::CreateTavroData)*>(dlsym(lib, "CreateTavroData"));
    auto* setExecutor = reinterpret_cast<decltype(::TavroIntSetHostExecutor)*>(dlsym(lib, "TavroIntSetHostExecutor"));
    ASSERT_TRUE(createData && setExecutor);
    tavroint::test::HostLoop loop;
    setExecutor(&tavroint::test::HostLoop::post, &loop);
    {
        ZrPtr<ITavro> tavro;
        createData(tavro.put());
        ASSERT_TRUE(tavro);
        // The library posts from its own thread: the list is shared.
        std::mutex postedLock;
        std::vector<std::function<void()>> posted;
        // Takes the whole list under the lock and leaves an empty one behind. The functions then
        // run with the lock released, so one that posts more work neither deadlocks on the mutex
        // nor changes the vector being walked.
        const auto takePosted = [&] {
            std::lock_guard lock(postedLock);
            return std::exchange(posted, {});
        };
        ZrPtr<TZrHQRequestDataImpl> service =
            zrMake<TZrHQRequestDataImpl>(tavro.get(), store.get(), [&](std::function<void()> f) {
                std::lock_guard lock(postedLock);
                posted.push_back(std::move(f));
            });
        tavro->SetUserName("tester");
        // The plan's own host and port repeat the first pool entry, the dead one. The first
        // attempt therefore must fail, and only a step along the pool leads to the live server.
        TTavroConnectPlan plan;
        plan.Host = "127.0.0.1";
        plan.Port = std::to_string(dead);
        plan.Pool = {"127.0.0.1:" + std::to_string(dead), "127.0.0.1:" + std::to_string(server.port())};
        plan.Markets = {1};
        service->ConnectSelfMade(plan);
        // Each round first runs the library's queued work, which reports the failed attempt, and
        // then the service's own posted work. Leaving out either would stall the move to the next
        // server. The limit of 40 seconds leaves room for the retry period.
        ASSERT_TRUE(testkit::waitFor(
            [&] {
                loop.pump();
                for (auto& f : takePosted())
                    f();
                return tavro->IsConnected();
            },
            std::chrono::seconds(40)));
        EXPECT_TRUE(server.waitForType(80, 1));  // the login reached the live server
        EXPECT_EQ(tavro->GetServerAddress(), "127.0.0.1");
        // The pool entry was one "host:port" text; the interface object ends up with its two
        // halves set separately.
        EXPECT_EQ(tavro->GetServerPort(), std::to_string(server.port()));

        service->Disconnect();
        loop.pump();
        service = nullptr;
        loop.pump();
    }
    setExecutor(nullptr, nullptr);
    dlclose(lib);
    if (saved)
        setenv("XDG_DATA_HOME", old.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace quotedata::test
