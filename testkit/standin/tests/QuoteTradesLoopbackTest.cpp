// The pushed trades, level-2 queues, broker queues and counted tables reach a
// host of the market-data library over loopback as the library decodes them:
// the library loaded from the bin folder by its exported names, the test
// kit's quote server pushing what its encoders make.
#include "testkit/NumberTexts.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/QuoteWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include "tavro/DecodedPacket.h"
#include "tavro/include/Tavro.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace q = testkit::quote;

// What the host callback saw of each decoded push, as text (the objects are
// freed when the callback returns).
struct Seen {
    std::mutex mutex;
    std::vector<std::string> lines;
    static Seen& instance() {
        static Seen s;
        return s;
    }
    std::vector<std::string> all() {
        std::lock_guard lock(mutex);
        return lines;
    }
};

std::string quoteTradesLoopbackNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s", testkit::generalC(std::round(v * 1e6) / 1e6, 10).c_str());
    return buf;
}

std::string describe(int32_t type, const tavro::CDecodedPacket& p) {
    std::string s = std::to_string(type);
    for (const tavro::CDataTable* t = p.tables.first; t; t = t->next) {
        s += " table " + std::to_string(t->kind) + ":";
        for (int32_t c = 0; c < t->fieldCount; ++c) {
            s += " " + std::to_string(t->fieldIds[c]) + "=";
            for (int32_t r = 0; r < t->rowCount; ++r)
                s += (r ? "," : "") + quoteTradesLoopbackNumber(t->fieldTypes[c] == tavro::fvDouble
                                                                    ? t->columns[c][r].d
                                                                    : static_cast<double>(t->columns[c][r].i64));
        }
    }
    for (const tavro::CL2OrderQueue* q = p.queues.first; q; q = q->next) {
        s += " queue " + std::to_string(q->side) + ":";
        for (uint32_t l = 0; l < q->levelCount && l < 10; ++l) {
            s += " " + quoteTradesLoopbackNumber(q->levels[l].price) + "x" + std::to_string(q->levels[l].levelValue) +
                 "[";
            for (int32_t k = 0; k < q->levels[l].orderCount; ++k)
                s += (k ? "," : "") + std::to_string(q->levels[l].orders[k].main);
            s += "]";
        }
    }
    return s;
}

void callback(int32_t code, void*, void* object) {
    if ((code != 18 && code != 64) || !object)
        return;
    const std::string line = describe(code, *static_cast<const tavro::CDecodedPacket*>(object));
    std::lock_guard lock(Seen::instance().mutex);
    Seen::instance().lines.push_back(line);
}

// The library's user folder for one test, the old one back afterwards.
struct UserFolder {
    explicit UserFolder(const std::string& path) {
        if (const char* v = std::getenv("XDG_DATA_HOME"))
            old = v;
        ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~UserFolder() {
        if (old)
            ::setenv("XDG_DATA_HOME", old->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    std::optional<std::string> old;
};

TEST(QuoteTradesLoopback, TheLibrarysHostReadsThePushedTradesQueuesBrokersAndCountedTables) {
    testkit::TempDir dir;
    const UserFolder folder(dir.path().string());
    testkit::QuoteServer server;
    void* lib = dlopen((testkit::binDir() / "libTavro.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto* initialize = reinterpret_cast<decltype(::Initialize)*>(dlsym(lib, "Initialize"));
    auto* connect = reinterpret_cast<decltype(::Connect)*>(dlsym(lib, "Connect"));
    auto* disconnect = reinterpret_cast<decltype(::DisConnect)*>(dlsym(lib, "DisConnect"));
    ASSERT_TRUE(initialize && connect && disconnect);
    ConnectInfo info{};
    info.serverCount = 1;
    std::snprintf(info.servers, sizeof info.servers, "%s", server.address().c_str());
    info.clientType = 80;
    info.idCount = 1;
    info.ids[0] = 5;
    std::snprintf(info.user, sizeof info.user, "%s", "tester");
    ASSERT_EQ(initialize(&callback, &info), 0);
    ASSERT_EQ(connect(nullptr), 0);
    ASSERT_TRUE(server.waitForType(80, 1));
    ASSERT_TRUE(testkit::waitFor([&] { return server.openConnections() == 1; }));

    // Two ticks of the day; a bid queue of two levels; broker queues of a
    // Hong Kong security; per-order trades, orders and restore records.
    server.push(q::message(18, q::ticksBody("600000.SH", {{93000, 1050, 500, 0}, {93003, 1049, 1000, 1}}, 7)));
    server.push(q::message(
        64,
        q::quotePushBody(
            {{"600000.SH", {{91, 0, {}, q::orderQueueValue(93005, 1, {{10490, 2, {300, 500}}, {10480, 4, {}}})}}}})));
    server.push(q::message(
        64, q::quotePushBody(
                {{"0005.HK", {{58, 0, {}, q::brokerValue({1234, -1, 4321})}, {57, 0, {}, q::brokerValue({8765})}}}})));
    const std::vector<q::OrderTrade> trades = {{9300000, 11, 10500, 300, 1}, {9300150, 12, 10510, 200, 2}};
    server.push(q::message(
        64, q::quotePushBody({{"600000.SH",
                               {{90, 0, {}, q::orderTradesValue(20260304, trades, 812)},
                                {93, 0, {}, q::ordersValue(20260304, trades, 640)},
                                {89, 0, {}, q::restoreValue({{11, 1, 10500, 300, 5, 300, 6, 900, 1, 1}}, 811)}}}})));
    ASSERT_TRUE(testkit::waitFor([] { return Seen::instance().all().size() >= 4; })) << Seen::instance().all().size();
    const std::vector<std::string> seen = Seen::instance().all();
    EXPECT_EQ(seen[0], "18 table 3: 2=93000,93003 3=10.5,10.49 8=500,1000 56=0,1 92=6,7");
    EXPECT_EQ(seen[1], "64 queue 1: 10.49x2[300,500] 10.48x4[]");
    EXPECT_EQ(seen[2], "64 table 4: 58=1234,-1,4321 table 4: 57=8765");
    EXPECT_EQ(seen[3],
              "64 table 10: 330=20260304,20260304 102=9300000,9300150 331=11,12 332=10.5,10.51 333=300,200"
              " table 13: 331=11,12 330=20260304,20260304 332=10.5,10.51 333=300,200 102=9300000,9300150 345=1,2"
              " table 12: 342=11 334=1 332=10.5 333=300 335=5 336=300 337=6 338=900 339=1 348=1");
    EXPECT_EQ(disconnect(), 0);
    // Unloaded, as a host does at its end: the library's single client goes
    // with it, so a later test of this process starts a fresh one.
    dlclose(lib);
}

}  // namespace
