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

TEST(Host, LoadsConnectsSubscribesReceivesAndUnloads) {
    testkit::TempDir dir;
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    testkit::QuoteServer server;
    EventLog::instance().clear();
    const size_t threadsBefore = threadCount();

    const char* bin = std::getenv("TARSK_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    Library lib(std::string(bin) + "/libTavro.so");
    ASSERT_TRUE(lib.loaded()) << dlerror();

    auto* initialize = lib.fn<decltype(::Initialize)>("Initialize");
    auto* connect = lib.fn<decltype(::Connect)>("Connect");
    auto* disconnect = lib.fn<decltype(::DisConnect)>("DisConnect");
    auto* setWatchList = lib.fn<decltype(::SetWatchList)>("SetWatchList");
    auto* status = lib.fn<decltype(::GetTavroStatus)>("GetTavroStatus");
    auto* syncHistory = lib.fn<decltype(::SyncGetHisData)>("SyncGetHisData");
    auto* bondcode = lib.fn<decltype(::BondcodeToZelmcode)>("BondcodeToZelmcode");
    ASSERT_TRUE(initialize && connect && disconnect && setWatchList && status && syncHistory && bondcode);
    // The data-item exports travel in the same library.
    EXPECT_NE(lib.fn<void>("CreateTavroDataItem"), nullptr);

    const ConnectInfo info = connectInfo(server.address());
    ASSERT_EQ(initialize(&EventLog::callback, &info), 0);
    ASSERT_EQ(connect(nullptr), 0);
    ASSERT_TRUE(EventLog::instance().waitFor(501));
    ASSERT_TRUE(server.waitForType(80, 1));
    EXPECT_NE(server.framesOfType(80)[0].bytes.find("tester"), std::string::npos);

    EXPECT_EQ(status(900, nullptr), 1);
    const char* text = nullptr;
    EXPECT_EQ(status(901, &text), 0);
    EXPECT_EQ(std::string(text), server.address());
    EXPECT_EQ(status(801, &text), 0);
    EXPECT_STREQ(text, "1.0.0.0");
    EXPECT_GE(status(720, nullptr), 0);

    const WatchItem item = watchItem("600000.SH", 3);
    ASSERT_EQ(setWatchList(11, &item, 1, 16), 0);
    ASSERT_TRUE(server.waitForType(24, 1));
    ASSERT_EQ(setWatchList(12, &item, 1, 16), 0);
    ASSERT_TRUE(EventLog::instance().waitFor(720));
    EXPECT_EQ(EventLog::instance().last(720).value, 12);
    EXPECT_EQ(server.countOfType(24), 1u);
    CSymbolArray* merged = nullptr;
    EXPECT_EQ(status(820, &merged), 0);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->count, 1);

    server.push(q::frame(q::type(64) + std::string("\x81\xBC\x80\x81\x83\x08\x9A", 7)));
    ASSERT_TRUE(EventLog::instance().waitFor(64));
    EXPECT_EQ(EventLog::instance().last(64).text, "600000.SH:3;");
    EXPECT_GE(EventLog::instance().count(511), 1u);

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
    EXPECT_EQ(status(900, nullptr), 0);
    ASSERT_EQ(initialize(nullptr, nullptr), 0);
    ASSERT_TRUE(EventLog::instance().waitFor(519));
    lib.close();
    // Unloaded for real: its destructors ran and joined its threads.
    const std::string path = std::string(bin) + "/libTavro.so";
    EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_TRUE(testkit::waitFor([&] { return threadCount() <= threadsBefore; }))
        << threadCount() << " threads, " << threadsBefore << " before";
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace tavro::test
