// The quote board over the wire: a loopback quote server, the real
// market-data libraries loaded from the build's bin folder, the real quote
// data layer and the board on a real page frame. What the server is asked
// to send is what the board shows; what the board shows is all it asks for.

#include "quotes/reports/DynamicReportServer.h"
#include "quotes/reports/tests/BoardKit.h"
#include "tavroint/include/TavroInt.h"
#include "testkit/HostLoop.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/QuoteWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace quotes::reports::test {
namespace {

namespace q = testkit::quote;

using testkit::HostLoop;

// The codes the client holds subscribed, replayed from every subscription
// change the server received.
std::set<std::string> Subscribed(const testkit::QuoteServer& server) {
    std::map<std::string, std::set<std::uint32_t>> ids;
    for (const testkit::QuoteFrame& f : server.frames()) {
        if (f.type != 24 && f.type != 25)
            continue;
        const std::optional<q::Subscription> s = q::readSubscription(f.bytes);
        if (!s) {
            ADD_FAILURE() << "unreadable subscription";
            continue;
        }
        for (const q::SymbolRecord& r : s->removed) {
            for (std::uint32_t id : r.ids)
                ids[r.code].erase(id);
            if (r.ids.empty())
                ids.erase(r.code);
        }
        for (const q::SymbolRecord& r : s->added)
            ids[r.code].insert(r.ids.begin(), r.ids.end());
    }
    std::set<std::string> codes;
    for (const auto& [code, set] : ids)
        if (!set.empty())
            codes.insert(code);
    return codes;
}

class BoardWire : public ::testing::Test {
protected:
    void SetUp() override {
        const char* saved = std::getenv("XDG_DATA_HOME");
        if (saved)
            oldHome = saved;
        hadHome = saved != nullptr;
        setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        // The fixed order of the scripted ranking: 50 codes of the sector.
        for (int i = 0; i < 50; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%06d.SH", 600000 + (i * 37) % 100);
            ranked.push_back(code);
        }
        server.setResponder([this](const testkit::QuoteFrame& f) -> std::vector<std::string> {
            if (f.type != 34)
                return {};
            return {q::message(34, q::rankListBody(ranked), q::requestId(f.bytes))};
        });
        lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        auto* createData = reinterpret_cast<decltype(::CreateTavroData)*>(dlsym(lib, "CreateTavroData"));
        setExecutor = reinterpret_cast<decltype(::TavroIntSetHostExecutor)*>(dlsym(lib, "TavroIntSetHostExecutor"));
        ASSERT_TRUE(createData && setExecutor);
        setExecutor(&HostLoop::post, &loop);
        createData(tavro.put());
        ASSERT_TRUE(tavro);
        tavro->SetAutoReconnect(false);
        tavro->SetServerAddress(server.address());
        tavro->SetUserName("tester");
        tavro->SetMarketRights({1});
        board = std::make_unique<Board>(560, 420, false, 100, tavro.get());
        tavro->Connect();
        ASSERT_TRUE(server.waitForType(80, 1));  // the login
        ASSERT_TRUE(Until([&] { return tavro->IsConnected(); }));
    }
    void TearDown() override {
        board.reset();
        if (tavro) {
            tavro->Disconnect();
            loop.pump();
            tavro = nullptr;
            loop.pump();
        }
        if (setExecutor)
            setExecutor(nullptr, nullptr);
        if (lib)
            dlclose(lib);
        if (hadHome)
            setenv("XDG_DATA_HOME", oldHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // Waits for a condition while the host's loop runs.
    bool Until(const std::function<bool()>& done) {
        return testkit::waitFor([&] {
            loop.pump();
            return done();
        });
    }
    std::set<std::string> Codes(std::size_t first, std::size_t count, const std::vector<std::string>& from) {
        return {from.begin() + static_cast<std::ptrdiff_t>(first),
                from.begin() + static_cast<std::ptrdiff_t>(first + count)};
    }

    testkit::TempDir home{"boardwire"};
    std::string oldHome;
    bool hadHome = false;
    std::vector<std::string> ranked;
    testkit::QuoteServer server;
    void* lib = nullptr;
    decltype(::TavroIntSetHostExecutor)* setExecutor = nullptr;
    HostLoop loop;
    ZrPtr<ITavro> tavro;
    std::unique_ptr<Board> board;
};

TEST_F(BoardWire, ThePageIsSubscribedPushesReachTheirCellsAndHidingUnsubscribes) {
    Board& b = *board;
    b.Show("全部A股");
    const std::size_t page = static_cast<std::size_t>(b.report->Grid()->GetPageItemCount());
    ASSERT_GT(page, 5u);
    const std::set<std::string> visible = Codes(0, page + 1, b.members);
    ASSERT_TRUE(Until([&] { return Subscribed(server) == visible; })) << Subscribed(server).size();

    // A pushed price reaches its one cell and repaints nothing else.
    b.Paint();
    b.host.repaints.clear();
    server.push(q::message(64, q::quotePushBody({{b.members[1], {{1, 1050, {}}}}})));
    ASSERT_TRUE(Until([&] { return !b.Cell(1, 3).empty(); }));
    EXPECT_EQ(b.Cell(1, 3), "1050.00");
    ASSERT_EQ(b.host.repaints.size(), 1u);
    EXPECT_EQ(b.host.repaints[0], b.report->Grid()->CellRect(1, 3));
    // Volume and change of another visible row (ids 3 and 4 travel in hundredths); a code out of view
    // repaints nothing.
    b.host.repaints.clear();
    server.push(q::message(64, q::quotePushBody({{b.members[90], {{4, 5, {}}}}})));
    server.push(q::message(64, q::quotePushBody({{b.members[2], {{4, 120000, {}}, {3, 125, {}}}}})));
    ASSERT_TRUE(Until([&] { return !b.Cell(2, 5).empty(); }));
    EXPECT_EQ(b.Cell(2, 5), "1200");
    EXPECT_EQ(b.Cell(2, 4), "1.25");
    EXPECT_EQ(b.host.repaints.size(), 2u);

    // Hidden, the board asks for nothing.
    b.report->SetVisible(false);
    b.report->OnChangeVisible(false);
    EXPECT_TRUE(Until([&] { return Subscribed(server).empty(); }));
}

TEST_F(BoardWire, AQuoteColumnShowsTheServersRankingAndHidingSuspendsIt) {
    Board& b = *board;
    b.Show("全部A股", "按价格");
    ASSERT_EQ(b.report->Server()->GetRankStatus(), rsOpen);
    ASSERT_TRUE(Until([&] { return b.RowCodes() == ranked; }));
    const std::vector<testkit::QuoteFrame> asked = server.framesOfType(34);
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked[0].bytes.find("\xC8\xAB\xB2\xBF"
                                  "A\xB9\xC9"),
              std::string::npos);  // the sector, in the wire's code page
    // The ranked page is what is subscribed.
    b.Settle();
    const std::size_t page = static_cast<std::size_t>(b.report->Grid()->GetPageItemCount());
    const std::set<std::string> top = Codes(0, page + 1, ranked);
    ASSERT_TRUE(Until([&] { return Subscribed(server) == top; })) << Subscribed(server).size();

    b.report->SetVisible(false);
    b.report->OnChangeVisible(false);
    EXPECT_EQ(b.report->Server()->GetRankStatus(), rsSuspend);
    EXPECT_TRUE(Until([&] { return Subscribed(server).empty(); }));
}

}  // namespace
}  // namespace quotes::reports::test
