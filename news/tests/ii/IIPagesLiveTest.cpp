// The information page's sheets against a messaging server on 127.0.0.1
// with the real client library: what the server holds of the news sheet's
// subscription as the sheet rolls, stops and searches, and what the top
// news asks for first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <map>
#include <mutex>

#include "core/contracts/ICache.h"
#include "news/ii/pages/uZrIIGlobalManager.h"
#include "news/ii/pages/uZrIISheetManager.h"
#include "news/ii/pages/ufrmIISheet.h"
#include "news/ii/pages/ufrmIISideBar.h"
#include "news/ii/pages/ufrmTopNews.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/ui/uZrIIGrid.h"
#include "news/tests/ii/IITestCache.h"
#include "nimraclient/include/NimraClient.h"
#include "testkit/NimraClientLibrary.h"
#include "testkit/NimraServer.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace news::ii {
namespace {

using namespace std::chrono_literals;

using IILiveCache = iitest::IITestCache;

// Each test runs its own server and a real client logged in as alice. The server's handler fills
// requests under m, and the tests read that list back under the same lock, either by text (Asked,
// Count) or by asking the server what it holds for the user me (Subscriptions).
class IIPagesLiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::NimraClientLibrary& lib = testkit::NimraClientLibrary::get();
        IILog().SetFolder(lib.userFolder() / "log");
        // A fatal assertion here ends SetUp, and gtest then skips the test body but still runs
        // TearDown, so TearDown must cope with a client that was not made.
        ASSERT_NE(lib.create, nullptr);
        server = std::make_unique<testkit::NimraServer>(lib.privateKey);
        // Whatever is asked, the answer is the same: four zero bytes and one item, A1. The tests
        // therefore judge a request by its text and not by what came back.
        server->setAppHandler([this](const testkit::NimraRequest& r) -> std::optional<testkit::NimraReply> {
            std::lock_guard lock(m);
            requests.push_back(r);
            return testkit::NimraReply{2, std::string(4, '\0') + "<result><i><id>A1</id><title>t</title></i></result>"};
        });
        client = lib.makeClient(server->port(), "alice", "s-alice");
        ASSERT_TRUE(client && client->Connect(false));
        cache->SetObject("INimraClient", ZrPtr<IZrUnknown>(client.get()));
        manager = std::make_unique<TZrIIGlobalManager>();
        manager->EtcFolder = testkit::sourceDir() / "etc";
        manager->UserFolder = user.path();
        manager->Cache = ZrPtr<IZrCache>(cache.get());
        // The client gives its id as text while subscriptionsOf takes a number; stoul throws on
        // text that is not a number, which fails the test at once.
        me = static_cast<std::uint32_t>(std::stoul(client->GetUserID()));
    }
    void TearDown() override {
        // The page goes first, while the client and the server it talks to still exist; then the
        // client is freed, and the server stops last.
        manager.reset();
        if (client)
            client->Free();
        client.reset();
        server.reset();
    }
    // The subscriptions the server holds once they stop changing for a while.
    bool Subscriptions(std::size_t AWant) {
        // Returns true at the first poll where the number matches, and false when the wait runs
        // out. A test that no further subscription turns up needs a wait of its own afterwards.
        return testkit::waitFor([&] {
            QApplication::processEvents();
            return server->subscriptionsOf(me).size() == AWant;
        });
    }
    // Counts requests, not occurrences: a body that contains the text twice adds one.
    std::size_t Count(const std::string& APart) {
        std::lock_guard lock(m);
        std::size_t n = 0;
        for (const auto& r : requests)
            n += r.body.find(APart) != std::string::npos;
        return n;
    }
    bool Asked(const std::string& APart) {
        return testkit::waitFor([&] {
            QApplication::processEvents();
            // Locked only after the events were processed, because a request sent while processing
            // them leads to the handler, which takes the same mutex.
            std::lock_guard lock(m);
            for (const auto& r : requests)
                if (r.body.find(APart) != std::string::npos)
                    return true;
            return false;
        });
    }

    // Declared before the manager and so destroyed after it: the manager's user folder is this
    // one.
    testkit::TempDir user;
    std::unique_ptr<testkit::NimraServer> server;
    ZrPtr<IBaseNimraClient> client;
    ZrPtr<IILiveCache> cache = zrMake<IILiveCache>();
    std::unique_ptr<TZrIIGlobalManager> manager;
    std::uint32_t me = 0;
    std::mutex m;
    std::vector<testkit::NimraRequest> requests;
};

TEST_F(IIPagesLiveTest, TheNewsSheetsSubscriptionFollowsRollingAndAutoRefresh) {
    manager->DoCommand("NEWSBETA", "");
    auto* sheet = static_cast<TfrmIISheet*>(manager->MainForm()->MainFrame().SheetManager().GetNormalSheet(0));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(Asked("param=section:macro,market&pagesize="));
    ASSERT_TRUE(Subscriptions(1));
    // Off and on twice: the server holds one subscription.
    sheet->SetAutoRefresh(false);
    EXPECT_TRUE(Subscriptions(0));
    sheet->SetAutoRefresh(true);
    sheet->SetAutoRefresh(true);
    EXPECT_TRUE(Subscriptions(1));
    // A negative check: it waits half a second for a second subscription and expects to run out of
    // time, since Subscriptions(1) above is already content with the first match.
    EXPECT_FALSE(testkit::waitFor(
        [&] {
            QApplication::processEvents();
            return server->subscriptionsOf(me).size() > 1;
        },
        500ms));
    // Stopped: pulled by the timer, no subscription.
    sheet->actStopRolling();
    EXPECT_TRUE(Subscriptions(0));
    EXPECT_TRUE(sheet->MainTimer()->isActive());
    // Rolling again, then a full-text search: no subscription.
    sheet->StartRolling();
    EXPECT_TRUE(Subscriptions(1));
    sheet->actSearch(true);
    EXPECT_TRUE(Subscriptions(0));
}

TEST_F(IIPagesLiveTest, TheTopNewsFirstPullAsksForNewsOfTheLastEightHoursMostReadFirst) {
    manager->DoCommand("TOPBETA", "");
    EXPECT_TRUE(Asked("calltype=C#&name=topnews&param=period:5;kind:1;order:desc&pagesize="));
    // Page Up on page 1 asks for nothing.
    auto* top = static_cast<TfrmIITopNews*>(manager->MainForm()->MainFrame().SheetManager().GetNormalSheet(0));
    ASSERT_TRUE(top);
    // Counted after the first pull was seen, so that only a request caused by the click can raise
    // the number.
    const std::size_t before = Count("name=topnews");
    top->btnPageUpClick();
    EXPECT_FALSE(testkit::waitFor(
        [&] {
            QApplication::processEvents();
            return Count("name=topnews") > before;
        },
        500ms));
}

TEST_F(IIPagesLiveTest, TheSideBarSwitchedOnTwiceQueriesOnce) {
    manager->DoCommand("NEWSBETA", "");
    TfrmIIBaseSheet* sheet = manager->MainForm()->MainFrame().SheetManager().GetNormalSheet(0);
    ASSERT_TRUE(sheet);
    TfrmIISideBar* bar = sheet->SideBar();
    // Switched off first, so that of the two later calls only the first one changes the state.
    bar->SetAutoRefresh(false);
    // The market tab's grid asks "section:market".
    ASSERT_TRUE(Asked("param=section:market&pagesize="));
    // Waits for the answer to fill the grid and not just for the request, so the first query is
    // finished before the counting starts.
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !bar->BarList()[0].second->GridList()[1].second->IIGrid().Model().InfoList().empty();
    }));
    // The text starts at "param=" on purpose: the news sheet's own "param=section:macro,market&"
    // does not contain it, so only the market tab's queries are counted.
    const std::size_t before = Count("param=section:market&");
    bar->SetAutoRefresh(true);
    bar->SetAutoRefresh(true);
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return Count("param=section:market&") == before + 1;
    }));
    // The count reached before + 1 above; this wait would catch a second query arriving late from
    // the second call.
    EXPECT_FALSE(testkit::waitFor(
        [&] {
            QApplication::processEvents();
            return Count("param=section:market&") > before + 1;
        },
        500ms));
}

}  // namespace
}  // namespace news::ii
