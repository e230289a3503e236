// A host that knows libTavro.so only by its exported names: it loads the
// library from the bin folder, drives it against a loopback quote server
// and unloads it again.
#include "tavro/client/tests/EventLog.h"
#include "tavro/include/Tavro.h"

#include "testkit/QuoteServer.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace tavro::test {
namespace {

namespace q = testkit::quote;

class Library {
public:
    explicit Library(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() { close(); }
    void close() {
        if (handle_)
            dlclose(handle_);
        handle_ = nullptr;
    }
    bool loaded() const { return handle_ != nullptr; }
    template <class F>
    F* fn(const char* name) const {
        return reinterpret_cast<F*>(dlsym(handle_, name));
    }

private:
    void* handle_;
};

bool mappedInProcess(const std::string& fileName) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/" + fileName) != std::string::npos)
            return true;
    return false;
}

// The library loaded from the bin folder, with a user folder of its own and
// a loopback server.
class Host : public ::testing::Test {
protected:
    ~Host() override { ::unsetenv("XDG_DATA_HOME"); }

    // Unloaded for real: its destructors ran, joined its threads and the
    // library is gone from the process.
    void expectUnloaded() {
        EXPECT_FALSE(mappedInProcess("libTavro.so"));
        EXPECT_TRUE(testkit::waitFor([&] { return threadCount() <= threadsBefore; }))
            << threadCount() << " threads, " << threadsBefore << " before";
    }

    testkit::TempDir dir;
    const int env = ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    testkit::QuoteServer server;
    const size_t threadsBefore = (EventLog::instance().clear(), threadCount());
    Library lib{std::string(std::getenv("TARSK_BIN_DIR")) + "/libTavro.so"};
    decltype(::Initialize)* initialize = lib.fn<decltype(::Initialize)>("Initialize");
    decltype(::Connect)* connect = lib.fn<decltype(::Connect)>("Connect");
    decltype(::DisConnect)* disconnect = lib.fn<decltype(::DisConnect)>("DisConnect");
    decltype(::SetWatchList)* setWatchList = lib.fn<decltype(::SetWatchList)>("SetWatchList");
    decltype(::GetTavroStatus)* status = lib.fn<decltype(::GetTavroStatus)>("GetTavroStatus");
};

TEST_F(Host, LoadsConnectsSubscribesReceivesAndUnloads) {
    ASSERT_TRUE(lib.loaded()) << dlerror();
    auto* syncHistory = lib.fn<decltype(::SyncGetHisData)>("SyncGetHisData");
    auto* bondcode = lib.fn<decltype(::BondcodeToZelmcode)>("BondcodeToZelmcode");
    ASSERT_TRUE(initialize && connect && disconnect && setWatchList && status && syncHistory && bondcode);
    // The data-item exports travel in the same library.
    EXPECT_NE(lib.fn<void>("CreateTavroDataItem"), nullptr);

    const ConnectInfo info = connectInfo(server.address());
    ASSERT_EQ(initialize(&EventLog::callback, &info), 0);
    ASSERT_EQ(connect(nullptr), 0);
    ASSERT_TRUE(EventLog::instance().waitFor(TAVRO_EV_CONNECTED));
    ASSERT_TRUE(server.waitForType(80, 1));
    EXPECT_NE(server.framesOfType(80)[0].bytes.find("tester"), std::string::npos);

    EXPECT_EQ(status(TAVRO_STATUS_CONNECTED, nullptr), 1);
    const char* text = nullptr;
    EXPECT_EQ(status(TAVRO_STATUS_SERVER, &text), 0);
    EXPECT_EQ(std::string(text), server.address());
    EXPECT_EQ(status(TAVRO_STATUS_VERSION, &text), 0);
    EXPECT_STREQ(text, "1.0.0.0");
    EXPECT_GE(status(TAVRO_STATUS_PING, nullptr), 0);

    const WatchItem item = watchItem("600000.SH", 3);
    ASSERT_EQ(setWatchList(11, &item, 1, 16), 0);
    ASSERT_TRUE(server.waitForType(24, 1));
    ASSERT_EQ(setWatchList(12, &item, 1, 16), 0);
    ASSERT_TRUE(EventLog::instance().waitFor(TAVRO_EV_ALREADY_FLOWING));
    EXPECT_EQ(EventLog::instance().last(TAVRO_EV_ALREADY_FLOWING).value, 12);
    EXPECT_EQ(server.countOfType(24), 1u);
    CSymbolArray* merged = nullptr;
    EXPECT_EQ(status(TAVRO_STATUS_MERGED_LIST, &merged), 0);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->count, 1);

    server.push(q::frame(q::type(64) + std::string("\x81\xBC\x80\x81\x83\x08\x9A", 7)));
    ASSERT_TRUE(EventLog::instance().waitFor(64));
    EXPECT_EQ(EventLog::instance().last(64).text, "600000.SH:3;");
    EXPECT_GE(EventLog::instance().count(TAVRO_EV_DATA), 1u);

    char code[40] = {};
    EXPECT_EQ(bondcode("YTM_110001.IB", code), 3);
    EXPECT_STREQ(code, "110001.IB");

    HisDataInfo h{};
    std::strcpy(h.code, "600000.SH");
    h.hisKind = 2;
    h.requestStyle = 1;
    h.period = 11;
    EXPECT_EQ(syncHistory(&h, 200), nullptr);  // the server never answers

    EXPECT_EQ(disconnect(), 0);
    EXPECT_EQ(status(TAVRO_STATUS_CONNECTED, nullptr), 0);
    ASSERT_EQ(initialize(nullptr, nullptr), 0);
    ASSERT_TRUE(EventLog::instance().waitFor(TAVRO_EV_ENDED));
    lib.close();
    expectUnloaded();
}

// Whatever the host called before, unloading ends every thread the library
// started and unmaps it: here after DisConnect alone, once the dispatch
// thread has decoded quotes (texts in code page 936 among them) and the
// host's thread has sent and waited.
TEST_F(Host, UnloadingAfterDisConnectEndsEveryThread) {
    ASSERT_TRUE(lib.loaded()) << dlerror();
    const ConnectInfo info = connectInfo(server.address());
    ASSERT_EQ(initialize(&EventLog::callback, &info), 0);
    ASSERT_EQ(connect(nullptr), 0);
    ASSERT_TRUE(EventLog::instance().waitFor(TAVRO_EV_CONNECTED));
    const WatchItem item = watchItem("600000.SH", 3);
    ASSERT_EQ(setWatchList(11, &item, 1, 16), 0);
    ASSERT_TRUE(server.waitForType(24, 1));
    // 600000.SH: price (field 3) and its name (field 130, a text).
    server.push(q::frame(q::type(64) + std::string("\x81\xBC\x80\x82\x83\x08\x9A", 7) + q::packedUInt(130) +
                         q::text("\xD6\xD0\xCE\xC4")));
    ASSERT_TRUE(EventLog::instance().waitFor(64));
    EXPECT_GE(status(TAVRO_STATUS_PING, nullptr), 0);
    EXPECT_GT(threadCount(), threadsBefore);

    EXPECT_EQ(disconnect(), 0);
    lib.close();
    expectUnloaded();
    // Nothing calls back into a host that unloads the library (its own
    // code may be gone by then).
    EXPECT_EQ(EventLog::instance().count(TAVRO_EV_ENDED), 0u);
}

}  // namespace
}  // namespace tavro::test
