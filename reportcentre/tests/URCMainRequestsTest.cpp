#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/http/tests/ZipFixture.h"
#include "reportcentre/layout/URCMainRequests.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"
#include "testkit/WaitFor.h"

namespace reportcentre::layout {
namespace {

namespace pelmo = testkit::pelmo;
using namespace std::chrono_literals;

// The main thread's queue: requests post, the test pumps.
class MainSteps {
public:
    TURCPoster Poster() {
        return [this](std::function<void()> AJob) {
            std::lock_guard lock(FLock);
            FJobs.push_back(std::move(AJob));
        };
    }
    bool PumpUntil(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            while (true) {
                std::function<void()> job;
                {
                    std::lock_guard lock(FLock);
                    if (FJobs.empty())
                        break;
                    job = std::move(FJobs.front());
                    FJobs.pop_front();
                }
                job();
            }
            return ACondition();
        });
    }

private:
    std::mutex FLock;
    std::deque<std::function<void()>> FJobs;
};

std::string Records(int ACount) {
    std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(ACount), {pelmo::raw<std::uint8_t>(1)});
    return pelmo::reportAnswer(pelmo::encodeReport(3, {{"N", pelmo::Byte}}, rows));
}

// The command of a data-broker body (its 4-byte length skipped).
std::string CommandOf(const testkit::HttpRequest& ARequest) { return ARequest.body.substr(4); }

struct MainRequests : ::testing::Test {
    testkit::HttpServer Server;
    MainSteps Main;
    std::mutex LogLock;
    std::vector<std::string> Lines;

    TURCRequestSettings Settings() const {
        TURCRequestSettings s;
        s.ServerAddress = "http://127.0.0.1:" + std::to_string(Server.port());
        s.Timeout = 5000ms;
        return s;
    }
    template <class T>
    std::shared_ptr<T> Make() {
        auto r = std::make_shared<T>();
        r->Settings = Settings();
        r->Post = Main.Poster();
        r->OnLog = [this](const std::string& ALine) {
            std::lock_guard lock(LogLock);
            Lines.push_back(ALine);
        };
        return r;
    }
    bool Logged(const std::string& APart) {
        std::lock_guard lock(LogLock);
        for (const std::string& l : Lines)
            if (l.find(APart) != std::string::npos)
                return true;
        return false;
    }
    void ServeBroker(std::function<testkit::HttpAnswer(const std::string& ACommand)> AAnswer) {
        Server.on("POST", "/Pelmo/DataBroker.aspx",
                  [AAnswer](const testkit::HttpRequest& r) { return AAnswer(CommandOf(r)); });
    }
};

TEST_F(MainRequests, ALayoutComesFromItsCatalogFolderAndALateOneIsNotShown) {
    testkit::HttpAnswer slow = testkit::httpAnswer(200, httptest::zipOneEntry("a.dfm", "first"), "application/zip");
    slow.delay = 300ms;
    Server.answer("GET", "/pelmo/URC110519/dfm/chinese/Cat/URC1.dfm.zip", slow);
    Server.answer("GET", "/pelmo/URC110519/dfm/chinese/Cat/URC2.dfm.zip",
                  testkit::httpAnswer(200, httptest::zipOneEntry("b.dfm", "second"), "application/zip"));
    Server.start();
    TURCRequestList list;
    std::vector<std::string> shown;
    auto layout = [&](const std::string& AID) {
        auto r = Make<TURCDFMRequest>();
        r->ID = AID;
        r->CataLog = "Cat";
        r->OnLayout = [&](TURCDFMRequest&, const std::string& AText) { shown.push_back(AText); };
        list.Start(r);
        return r;
    };
    auto first = layout("URC1");
    EXPECT_EQ(list.PendingLayout(), first);
    ASSERT_TRUE(Server.waitForRequests(1));
    // Another report chosen: the first is stopped, the second is current.
    list.TryToStopAllThread();
    auto second = layout("URC2");
    EXPECT_TRUE(list.IsCurrentLayout(second.get()));
    EXPECT_FALSE(list.IsCurrentLayout(first.get()));
    ASSERT_TRUE(Main.PumpUntil([&] { return !shown.empty() && list.Count() == 0; }));
    EXPECT_EQ(shown, std::vector<std::string>{"second"});
    EXPECT_TRUE(Logged("Request http://127.0.0.1:"));
    EXPECT_EQ(second->Url(), Settings().ServerAddress + "/pelmo/URC110519/dfm/chinese/Cat/URC2.dfm.zip");
    second->UILanguage = 1041;
    EXPECT_NE(second->Url().find("/dfm//Cat/"), std::string::npos);
}

TEST_F(MainRequests, AGridRequestWaitsForTheLayoutAndPostsTheLatestCommand) {
    testkit::HttpAnswer layoutAnswer =
        testkit::httpAnswer(200, httptest::zipOneEntry("a.dfm", "layout"), "application/zip");
    layoutAnswer.delay = 200ms;
    Server.answer("GET", "/pelmo/URC110519/dfm/chinese/C/R.dfm.zip", layoutAnswer);
    ServeBroker([](const std::string& ACommand) {
        testkit::HttpAnswer a = testkit::httpAnswer(200, Records(ACommand == "B" ? 2 : 1));
        if (ACommand == "A")
            a.delay = 300ms;
        return a;
    });
    Server.start();
    TURCRequestList list;
    auto layout = Make<TURCDFMRequest>();
    layout->ID = "R";
    layout->CataLog = "C";
    bool layoutShown = false;
    layout->OnLayout = [&](TURCDFMRequest&, const std::string&) { layoutShown = true; };
    list.Start(layout);

    auto grid = Make<TURCGridDataRequest>();
    ASSERT_TRUE(grid->AddCommand("A"));
    std::vector<int> filled;
    int begun = 0, ended = 0;
    grid->OnBegin = [&](TURCGridDataRequest&) { ++begun; };
    grid->OnEnd = [&](TURCGridDataRequest&) { ++ended; };
    grid->OnFill = [&](TURCGridDataRequest&, std::unique_ptr<screener::broker::TPelmoResponse> AResponse) {
        EXPECT_TRUE(layoutShown);
        filled.push_back(AResponse->Report->RecCount());
    };
    list.Start(grid);
    // Not before the layout is shown.
    ASSERT_TRUE(Main.PumpUntil([&] { return layoutShown; }));
    ASSERT_TRUE(testkit::waitFor([&] { return Server.requestCount() == 2; }));
    // A second load while the first answer is on its way: posted again.
    ASSERT_TRUE(grid->AddCommand("B"));
    ASSERT_TRUE(Main.PumpUntil([&] { return ended == 1; }));
    EXPECT_EQ(grid->Posted(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(filled, std::vector<int>{2});
    EXPECT_EQ(begun, 1);
    // Past its end the request takes no command: the frame starts another.
    EXPECT_FALSE(grid->AddCommand("C"));
}

TEST_F(MainRequests, RefusalsOversizedAndUndecodableAnswers) {
    const std::string limit = Records(165535), over = Records(165536);
    int decodes = 0;
    ServeBroker([&](const std::string& ACommand) {
        if (ACommand == "LIMIT")
            return testkit::httpAnswer(200, limit);
        if (ACommand == "OVER")
            return testkit::httpAnswer(200, over);
        if (ACommand == "DAMAGED")
            return ++decodes, testkit::httpAnswer(200, std::string("\x01\x02\x03", 3));
        if (ACommand == "ERROR")
            return testkit::httpAnswer(200, pelmo::errorAnswer("bad command"));
        return testkit::httpAnswer(403, "403.100 - the data right is refused");
    });
    Server.start();
    TURCRequestList list;
    struct Outcome {
        int Filled = 0, Failed = 0, Ended = 0, Refused = 0;
    };
    std::map<std::string, Outcome> outcomes;
    auto run = [&](const std::string& ACommand) {
        auto r = Make<TURCGridDataRequest>();
        r->AddCommand(ACommand);
        Outcome& o = outcomes[ACommand + std::to_string(outcomes.size())];
        r->OnFill = [&o](TURCGridDataRequest&, std::unique_ptr<screener::broker::TPelmoResponse>) { ++o.Filled; };
        r->OnFailed = [&o](TURCGridDataRequest&) { ++o.Failed; };
        r->OnEnd = [&o](TURCGridDataRequest&) { ++o.Ended; };
        r->OnNoPrivilege = [&o](TURCGridDataRequest&) { ++o.Refused; };
        list.Start(r);
    };
    for (const char* c : {"LIMIT", "OVER", "DAMAGED", "ERROR", "NO", "NO", "NO"})
        run(c);
    ASSERT_TRUE(Main.PumpUntil([&] {
        int ended = 0;
        for (const auto& [name, o] : outcomes)
            ended += o.Ended;
        return ended == 7;
    }));
    int refused = 0;
    for (const auto& [name, o] : outcomes) {
        if (name.starts_with("LIMIT"))
            EXPECT_EQ(o.Filled, 1);
        else
            EXPECT_EQ(o.Failed, 1) << name;
        refused += o.Refused;
    }
    // Three refusals at once: one privilege box.
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(list.HasPrivilege());
    EXPECT_TRUE(Logged("Response data is too large."));
    EXPECT_TRUE(Logged("Request Data Error:bad command"));
    EXPECT_TRUE(Logged("Request Data failure, Exception : "));
    // An undecodable answer is tried three times.
    EXPECT_EQ(decodes, 3);
    EXPECT_TRUE(Logged("Request Data Error : "));
}

TEST_F(MainRequests, ClosingWithRequestsRunningReturnsPromptly) {
    testkit::HttpAnswer stall = testkit::httpAnswer(200, "x");
    stall.delay = 20s;
    Server.answer("POST", "/Pelmo/DataBroker.aspx", stall);
    Server.answer("GET", "/pelmo/URC110519/L.xml", stall);
    Server.start();
    bool touched = false;
    const auto start = std::chrono::steady_clock::now();
    {
        TURCRequestList list;
        auto grid = Make<TURCGridDataRequest>();
        grid->AddCommand("A");
        grid->OnEnd = [&](TURCGridDataRequest&) { touched = true; };
        list.Start(grid);
        auto tree = Make<TURCGetRequest>();
        tree->Url = Settings().ServerAddress + "/pelmo/URC110519/L.xml";
        list.Start(tree);
        ASSERT_TRUE(Server.waitForRequests(2));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    // A stopped request's end step still runs: the frame's counters and
    // binders let go of it.
    EXPECT_TRUE(Main.PumpUntil([&] { return touched; }));
}

}  // namespace
}  // namespace reportcentre::layout
