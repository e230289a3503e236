#include <gtest/gtest.h>

#include "tavroint/include/TavroInt.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <dlfcn.h>

#include <cstdlib>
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
