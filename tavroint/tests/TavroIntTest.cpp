#include <gtest/gtest.h>

#include "tavroint/include/TavroInt.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <dlfcn.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The host's main loop: the library posts into it from any thread; the test
// drains it on its own thread.
struct HostLoop {
    std::mutex m;
    std::deque<std::pair<void (*)(void*), void*>> queue;

    static void post(void* context, void (*run)(void*), void* arg) {
        auto* self = static_cast<HostLoop*>(context);
        std::lock_guard lock(self->m);
        self->queue.emplace_back(run, arg);
    }
    void pump() {
        for (;;) {
            std::pair<void (*)(void*), void*> item;
            {
                std::lock_guard lock(m);
                if (queue.empty())
                    return;
                item = queue.front();
                queue.pop_front();
            }
            item.first(item.second);
        }
    }
};

struct LedLog {
    std::vector<int> statuses;
    std::vector<std::thread::id> threads;
    ITavro* sender = nullptr;
    static void changed(void* data, ITavro* sender, int32_t status) {
        auto* self = static_cast<LedLog*>(data);
        self->statuses.push_back(status);
        self->threads.push_back(std::this_thread::get_id());
        self->sender = sender;
    }
};

template <class F>
F* symbol(void* lib, const char* name) {
    return reinterpret_cast<F*>(dlsym(lib, name));
}

}  // namespace

TEST(TavroIntHost, ForwardsDataItemsConnectsAndReportsTheLink) {
    testkit::TempDir dir;
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    testkit::QuoteServer server;
    // A port nobody listens on: a server that is gone.
    uint16_t deadPort = 0;
    {
        testkit::QuoteServer gone;
        deadPort = gone.port();
    }

    void* lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto* createData = symbol<decltype(::CreateTavroData)>(lib, "CreateTavroData");
    auto* createQuote = symbol<decltype(::CreateTavro)>(lib, "CreateTavro");
    auto* setExecutor = symbol<decltype(::TavroIntSetHostExecutor)>(lib, "TavroIntSetHostExecutor");
    ASSERT_TRUE(createData && createQuote && setExecutor);

    // The per-item exports reach the client's data items.
    auto* create = symbol<int32_t()>(lib, "CreateTavroDataItemC");
    auto* setCode = symbol<int32_t(int32_t, const char*)>(lib, "SetZelmCodeC");
    auto* destroy = symbol<int32_t(int32_t)>(lib, "DestoryTavroDataItemC");
    ASSERT_TRUE(create && setCode && destroy);
    void* client = dlopen((testkit::binDir() / "libTavro.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(client, nullptr);
    auto* getCode = symbol<const char*(int32_t)>(client, "GetZelmCode");
    ASSERT_NE(getCode, nullptr);
    const int32_t item = create();
    EXPECT_GT(item, 0);
    setCode(item, "600000.SH");
    EXPECT_STREQ(getCode(item), "600000.SH");
    destroy(item);
    dlclose(client);

    HostLoop loop;
    setExecutor(&HostLoop::post, &loop);
    LedLog led;
    int disconnects = 0;
    {
        ZrPtr<ITavro> tavro;
        createData(tavro.put());
        ASSERT_TRUE(tavro);
        {
            // One object per library, and only in the mode it was opened in.
            ZrPtr<ITavro> again, quote;
            createData(again.put());
            createQuote(quote.put());
            EXPECT_EQ(again.get(), tavro.get());
            EXPECT_FALSE(quote);
        }
        tavro->SetOnLEDChanged(&LedLog::changed, &led);
        tavro->SetOnDisconnected([&](ITavro*) { ++disconnects; });
        tavro->SetUserName("tester");
        tavro->SetMarketRights({1, 5});
        tavro->SetClientType(80);
        tavro->SetAutoReconnect(false);

        // A failed attempt reports -1.
        tavro->SetServerAddress("127.0.0.1");
        tavro->SetServerPort(std::to_string(deadPort));
        tavro->Connect();
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return !led.statuses.empty();
        }));
        EXPECT_EQ(led.statuses, std::vector<int>{-1});
        EXPECT_FALSE(tavro->IsConnected());

        tavro->SetServerAddress("127.0.0.1");
        tavro->SetServerPort(std::to_string(server.port()));
        EXPECT_EQ(tavro->GetServerPort(), std::to_string(server.port()));
        tavro->Connect();
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return led.statuses.size() == 2;
        }));
        EXPECT_EQ(led.statuses.back(), 1);
        EXPECT_TRUE(tavro->IsConnected());
        ASSERT_TRUE(server.waitForType(80, 1));
        EXPECT_NE(server.framesOfType(80)[0].bytes.find("tester"), std::string::npos);
        // Every call into the host ran on the host's thread.
        for (auto id : led.threads)
            EXPECT_EQ(id, std::this_thread::get_id());
        EXPECT_EQ(led.sender, tavro.get());

        // A lost link reports a change and the disconnect.
        server.dropAll();
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return disconnects == 1;
        }));
        EXPECT_EQ(led.statuses.back(), 1);
        EXPECT_FALSE(tavro->IsConnected());

        // And a new connection another change.
        const size_t before = led.statuses.size();
        tavro->Connect();
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return led.statuses.size() > before;
        }));
        EXPECT_EQ(led.statuses.back(), 1);
        EXPECT_TRUE(tavro->IsConnected());
        EXPECT_TRUE(server.waitForType(80, 2));

        tavro->SetOnLEDChanged(nullptr, nullptr);
        tavro->Disconnect();
        loop.pump();
    }
    setExecutor(nullptr, nullptr);
    dlclose(lib);
}

namespace {

double number(const hqcalc::TZrItemValue& v) {
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<int64_t>(&v))
        return static_cast<double>(*i);
    return 0;
}

// The main program's side: every call is recorded with its thread.
struct Host final : TZrRefCounted, ICallBack {
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    std::vector<TZrTavroData> packages;
    std::vector<std::pair<int32_t, uint32_t>> responses;
    bool throwNext = false;

    void note(std::string call) {
        calls.push_back(std::move(call));
        threads.push_back(std::this_thread::get_id());
    }
    int32_t GetBondPriceType() override { return 0; }
    std::string userId;
    std::vector<std::string> members;
    bool modified = false;
    std::string GetMember(const std::string&, int32_t i) override { return members.at(static_cast<size_t>(i)); }
    int32_t GetMemberTotal(const std::string& sector) override {
        note("members:" + sector);
        return static_cast<int32_t>(members.size());
    }
    std::string GetTavroUserID() override { return userId; }
    bool IsModified(const std::string&) override { return modified; }
    bool IsReadOnly(const std::string&) override { return false; }
    void ResetAllUserSector() override {}
    void SaveTavroData(const TZrTavroData& data) override {
        note("save");
        packages.push_back(data);
        if (std::exchange(throwNext, false))
            throw std::runtime_error("host failed on a package");
    }
    void SaveRawData(const std::vector<uint8_t>&) override {}
    void SetIsModified(const std::string&, bool) override {}
    void Notify(IZrObserver*, const TZrSymbolDataDynArray&) override {}
    void NotifyNewData(IZrObserver*, const TZrSymbolDataDynArray&) override {}
    void NotifyHisData(IZrObserver*, const THistoryDescDynArray&) override {}
    void NotifyReqResponse(int32_t err, uint32_t id) override {
        note("response");
        responses.emplace_back(err, id);
    }
};

struct Top8 final : TZrRefCounted, IZrTop8 {
    std::string sector;
    void FillData(const TSectorChartData&) override {}
    std::string GetSectorName() override { return sector; }
    void SetSectorName(const std::string& s) override { sector = s; }
};

struct Observer final : TZrRefCounted, IZrObserver {
    Host& host;
    std::vector<TZrSymbolData> symbols;
    TZrQERequest request{};
    bool wants = true;
    int updates = 0;
    bool refreshRanking = false;
    TZrObserverRankingCondition ranking{};

    explicit Observer(Host& h) : host(h) {}
    TZrObserverInitCondition GetInitCondition() override { return {}; }
    TZrObserverRankingCondition GetRankingCondition() override { return ranking; }
    TZrSymbolData GetSymbol(int32_t i) override { return symbols.at(static_cast<size_t>(i)); }
    int32_t GetSymbolCount() override { return static_cast<int32_t>(symbols.size()); }
    bool IsNeedRefreshRankingList() override { return std::exchange(refreshRanking, false); }
    bool IsNeedUpdate(const TZrTavroDesc& desc) override {
        host.note("need:" + (desc.FQuoteDesc.empty() ? std::string() : desc.FQuoteDesc[0].FZelmCode));
        return wants;
    }
    void SetInitCondition(const TZrObserverInitCondition&) override {}
    void SetRankingCondition(const TZrObserverRankingCondition&) override {}
    TTavroZelmCodeDynArray rankingList;
    void SetRankingList(const TTavroZelmCodeDynArray& codes) override { rankingList = codes; }
    void SetSymbol(int32_t, const TZrSymbolData&) override {}
    void SetSymbolCount(int32_t) override {}
    void Update() override {
        host.note("update");
        ++updates;
    }
    TZrQERequest GetQERequests() override { return request; }
    void SetQERequests(const TZrQERequest&) override {}
    void SetStrongStocks(const TTavroQuoteDataDynArray&) override {}
};

}  // namespace

TEST(TavroIntHost, DeliversPackagesObserversAndRequestsOnTheHostThread) {
    namespace q = testkit::quote;
    testkit::TempDir dir;
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    testkit::QuoteServer server;
    void* lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto* createData = symbol<decltype(::CreateTavroData)>(lib, "CreateTavroData");
    auto* setExecutor = symbol<decltype(::TavroIntSetHostExecutor)>(lib, "TavroIntSetHostExecutor");
    ASSERT_TRUE(createData && setExecutor);

    HostLoop loop;
    setExecutor(&HostLoop::post, &loop);
    {
        ZrPtr<Host> host = zrMake<Host>();
        ZrPtr<Observer> observer = zrMake<Observer>(*host);
        ZrPtr<Observer> declined = zrMake<Observer>(*host);
        declined->wants = false;
        observer->symbols = {{"600000.SH", {3, 4}}};
        ZrPtr<ITavro> tavro;
        createData(tavro.put());
        ASSERT_TRUE(tavro);
        tavro->SetCallBack(host.get());
        EXPECT_EQ(tavro->GetCallBack(), host.get());
        tavro->SetAutoReconnect(false);
        tavro->SetServerAddress(server.address());
        tavro->SetUserName("tester");
        tavro->SetMarketRights({1});
        tavro->Connect();
        ASSERT_TRUE(server.waitForType(80, 1));
        ASSERT_TRUE(testkit::waitFor([&] { return tavro->IsConnected(); }));

        // Attaching takes a reference and subscribes the codes with their ids.
        const int32_t refs = observer->RefCount();
        tavro->AttachObserver(observer.get());
        tavro->AttachObserver(nullptr);
        EXPECT_EQ(observer->RefCount(), refs + 1);
        ASSERT_TRUE(server.waitForType(24, 1));
        TZrSymbolDataDynArray watched;
        ASSERT_TRUE(testkit::waitFor([&] {
            watched = tavro->GetWatchList();
            return !watched.empty();
        }));
        ASSERT_EQ(watched.size(), 1u);
        EXPECT_EQ(watched[0].FZelmCode, "600000.SH");
        EXPECT_EQ(watched[0].FItemArray, (std::vector<int32_t>{3, 4}));
        tavro->AttachObserver(declined.get());

        // Two pushes of field 3 (1050, then 1051 raw); the host throws on
        // the first, which is logged, and the second still arrives.
        host->throwNext = true;
        testing::internal::CaptureStderr();
        server.push(q::frame(q::type(64) + std::string("\x81\xBC\x80\x81\x83\x08\x9A", 7)));
        server.push(q::frame(q::type(64) + std::string("\x81\xBC\x80\x81\x83\x08\x9B", 7)));
        const bool both = testkit::waitFor([&] {
            loop.pump();
            return host->packages.size() == 2 && observer->updates == 2;
        });
        const std::string logged = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(both);
        EXPECT_NE(logged.find("host failed on a package"), std::string::npos) << logged;
        for (const TZrTavroData& p : host->packages) {
            EXPECT_EQ(p.FPacketType, 64);
            ASSERT_EQ(p.FQuoteData.size(), 1u);
            EXPECT_EQ(p.FQuoteData[0].FZelmCode, "600000.SH");
            ASSERT_EQ(p.FQuoteData[0].FItemArray, (std::vector<int32_t>{3}));
            ASSERT_EQ(p.FQuoteData[0].FValueArray.size(), 1u);
        }
        EXPECT_LT(number(host->packages[0].FQuoteData[0].FValueArray[0]),
                  number(host->packages[1].FQuoteData[0].FValueArray[0]));
        // Per package: the host, then each observer asked, and updated when
        // it wants to be.
        const std::vector<std::string> perPackage{"save", "need:600000.SH", "update", "need:600000.SH"};
        std::vector<std::string> expected = perPackage;
        expected.insert(expected.end(), perPackage.begin(), perPackage.end());
        EXPECT_EQ(host->calls, expected);
        EXPECT_EQ(declined->updates, 0);

        // A history request is numbered; the server's notice answers under
        // that number.
        const size_t before = server.frames().size();
        std::memcpy(observer->request.FZelmCode, "600000.SH", 9);
        observer->request.FHisType = 2;
        observer->request.FReqStyle = 1;
        observer->request.FPeriod = 11;
        const int32_t id = tavro->RequestHisData(observer.get());
        EXPECT_GT(id, 0);
        EXPECT_EQ(tavro->RequestHisData(nullptr), 0);
        ASSERT_TRUE(testkit::waitFor([&] {
            const auto frames = server.frames();
            for (size_t i = before; i < frames.size(); ++i)
                if (frames[i].type != 58 && q::requestId(frames[i].bytes) == static_cast<uint32_t>(id))
                    return true;
            return false;
        }));
        server.push(q::frame(q::type(61) + q::packedUInt(static_cast<uint32_t>(id)) + q::packedUInt(7) +
                             std::string("\xBC\x80", 2)));
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return !host->responses.empty();
        }));
        EXPECT_EQ(host->responses[0], (std::pair<int32_t, uint32_t>{7, static_cast<uint32_t>(id)}));
        for (auto t : host->threads)
            EXPECT_EQ(t, std::this_thread::get_id());

        // The ranking poll asks each observer; one that wants a refresh of a
        // modified sector sends a rank list with the host's member list.
        host->userId = "user1";
        host->modified = true;
        host->members = {"600000.SH", "600001.SH"};
        ZrPtr<Observer> ranker = zrMake<Observer>(*host);
        std::memcpy(ranker->ranking.FSectorName, "SHA", 3);
        ranker->ranking.FSortItemID = 3;
        ranker->refreshRanking = true;
        tavro->AttachObserver(ranker.get());
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return server.countOfType(34) == 1;
        }));
        EXPECT_NE(server.framesOfType(34)[0].bytes.find("SHA"), std::string::npos);
        EXPECT_NE(std::find(host->calls.begin(), host->calls.end(), "members:SHA"), host->calls.end());
        // Asked once: no second request.
        loop.pump();
        EXPECT_EQ(server.countOfType(34), 1u);
        // The answer (one code, then the request id trailer) goes to the
        // observer that asked.
        const uint32_t rankId = q::requestId(server.framesOfType(34)[0].bytes);
        std::string trailer(1, '\0');
        for (int shift = 0; shift < 32; shift += 8)
            trailer += static_cast<char>((rankId >> shift) & 0xFF);
        server.push(q::frame(q::type(34) + q::packedUInt(0) + q::packedUInt(1) + std::string("\xBC\x80", 2) + trailer));
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return !ranker->rankingList.empty();
        }));
        EXPECT_EQ(ranker->rankingList, (TTavroZelmCodeDynArray{"600000.SH"}));
        tavro->DetachObserver(ranker.get());

        // Top-eight and ranged rank-list requests reach the server.
        ZrPtr<Top8> top8 = zrMake<Top8>();
        top8->sector = "SHA";
        tavro->RequestTop8Data(top8.get());
        tavro->RequestTop8Data(nullptr);
        EXPECT_TRUE(server.waitForType(9, 1));
        tavro->RequestRangedRankList(observer.get(), "SHA", 3, 20260101, 20261231);
        EXPECT_TRUE(server.waitForType(46, 1));

        // Detaching releases the reference and ends the subscription; an
        // unknown or nil observer is ignored.
        tavro->DetachObserver(observer.get());
        tavro->DetachObserver(observer.get());
        tavro->DetachObserver(nullptr);
        EXPECT_EQ(observer->RefCount(), refs);
        ASSERT_TRUE(testkit::waitFor([&] { return tavro->GetWatchList().empty(); }));
        tavro->DetachObserver(declined.get());

        tavro->SetCallBack(nullptr);
        tavro->Disconnect();
        loop.pump();
    }
    setExecutor(nullptr, nullptr);
    dlclose(lib);
}
