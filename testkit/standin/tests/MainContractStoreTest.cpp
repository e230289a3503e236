// The shipped cloud-store definitions (etc/HQ/CLOUD) and the data broker's
// address (etc/HQ/UrlFactory.xml, "Celvis") against the stand-in data
// broker, read by the quote data layer's own store: the main contract of the
// index futures is the nearest contract of the universe not yet expired.
#include "core/url/UrlMgr.h"
#include "platform/msgwin/MsgTarget.h"
#include "quotedata/cloud/uZrCloudDataMgr.h"
#include "quotedata/cloud/uZrMainContract.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/ServerClock.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/DataBroker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace testkit::standin;
using namespace std::chrono_literals;

void postToTestLoop(void* context, void (*run)(void*), void* arg) {
    static_cast<platform::MsgTarget*>(context)->post([run, arg] { run(arg); });
}

TEST(StandinDataBroker, TheShippedStoreFetchesTheMainContractOfTheIndexFutures) {
    // The universe of this month, as the stand-in servers make it.
    const int32_t today = testkit::serverClockOf(std::chrono::system_clock::now()).date;
    const std::vector<Security> universe = makeUniverse(1, today / 100);
    DataBroker broker(universe, 1);
    testkit::HttpServer server;
    server.on("POST", kDataBrokerPath, [&](const testkit::HttpRequest& r) { return broker.answer(r.body); });
    server.start();

    const core::TURLMgr urls(testkit::sourceDir() / "etc/HQ/UrlFactory.xml", nullptr);
    const ZrPtr<core::IURLItem> celvis = urls.GetTheUrlItem("Celvis");
    ASSERT_TRUE(celvis);
    testkit::TempDir user("maincontract");
    quotedata::cloud::TCloudStoreSettings settings;
    settings.EtcPath = testkit::sourceDir() / "etc";
    settings.UserDataPath = user.path();
    settings.ServerAddress = "127.0.0.1:" + std::to_string(server.port());
    settings.Url = celvis->GetTheUrl();
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    settings.Comm = ZrPtr<core::IComm>(comm);
    std::vector<std::string> logLines;
    settings.Log = [&](const std::string& line) { logLines.push_back(line); };
    platform::MsgTarget loop;
    {
        std::shared_ptr<quotedata::cloud::TCloudDataMgr> store = quotedata::cloud::TCloudDataMgr::Create(settings);
        store->SetHostExecutor(postToTestLoop, &loop);
        quotedata::cloud::TMainContract main(store.get(), [today] { return std::to_string(today); });
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pumpFor(10ms);
            return !main.GetStockCode().empty();
        })) << testing::PrintToString(logLines);
        EXPECT_EQ(broker.asked(), std::vector<std::string>{"HQ_MAINCONTRACT"});

        // An index future of the universe whose last day, in its own
        // month, is still ahead.
        std::set<std::string> contracts;
        for (const Security& s : universe)
            if (kindOf(s) == Kind::IndexFuture && s.code.rfind("IF", 0) == 0 && s.code.rfind("IF00", 0) != 0)
                contracts.insert(s.code.substr(0, 6));
        EXPECT_TRUE(contracts.count(main.GetStockCode())) << main.GetStockCode();
        EXPECT_EQ(main.GetZelmCode(), main.GetStockCode() + ".CFE");
        EXPECT_GE(main.GetEndDate(), std::to_string(today));
        EXPECT_EQ(main.GetEndDate().substr(2, 4), main.GetStockCode().substr(2, 4));  // in its own month
    }
    comm->CleanUp();
    loop.pump();
}

}  // namespace
