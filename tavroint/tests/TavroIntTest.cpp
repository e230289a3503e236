#include <gtest/gtest.h>

#include "tavroint/include/TavroInt.h"
#include "tavroint/tests/TavroIntFakes.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace tavroint::test;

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
            return !led.changes().empty();
        }));
        EXPECT_EQ(led.changes(), std::vector<int>{-1});
        EXPECT_FALSE(tavro->IsConnected());

        tavro->SetServerAddress("127.0.0.1");
        tavro->SetServerPort(std::to_string(server.port()));
        EXPECT_EQ(tavro->GetServerPort(), std::to_string(server.port()));
        tavro->Connect();
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return led.changes().size() == 2;
        }));
        EXPECT_EQ(led.changes().back(), 1);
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
        EXPECT_EQ(led.changes().back(), 1);
        EXPECT_FALSE(tavro->IsConnected());

        // And a new connection another change.
        const size_t before = led.changes().size();
        tavro->Connect();
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return led.changes().size() > before;
        }));
        EXPECT_EQ(led.changes().back(), 1);
        EXPECT_TRUE(tavro->IsConnected());
        EXPECT_TRUE(server.waitForType(80, 2));

        // Without a change the status is refreshed now and then.
        led.statuses.clear();
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return !led.statuses.empty();
        }));
        EXPECT_EQ(led.statuses[0], 0);

        tavro->SetOnLEDChanged(nullptr, nullptr);
        tavro->Disconnect();
        loop.pump();
    }
    setExecutor(nullptr, nullptr);
    dlclose(lib);
}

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
        server.push(q::frame(q::type(64) + std::string("\x81\xBC\x80\x81\x83\x08\x9A", 7)));
        server.push(q::frame(q::type(64) + std::string("\x81\xBC\x80\x81\x83\x08\x9B", 7)));
        const bool both = testkit::waitFor([&] {
            loop.pump();
            return host->packages.size() == 2 && observer->updates == 2;
        });
        ASSERT_TRUE(both);
        // The failure went to the application log of the user's folder.
        std::string logged;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            if (entry.path().extension() == ".log") {
                std::ifstream in(entry.path(), std::ios::binary);
                logged.append(std::istreambuf_iterator<char>(in), {});
            }
        EXPECT_NE(logged.find("SaveTavroData: host failed on a call"), std::string::npos) << logged;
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
