/*
 * Checks how a query frame runs its command on a worker: two commands given in quick succession, a
 * frame with no command, and a frame freed while its query is out. In the first case a gate in
 * front of the service's handler decides when answers leave, so that the outcome does not hang on
 * the machine's speed. The tests pump events until the manager has no worker left before they
 * judge the result.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "bond/base/tests/B1TestKit.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/pricing/uZrBPRules.h"
#include "bond/pricing/ui/ufrmBPQueryFrame.h"
#include "platform/text/Text.h"
#include "testkit/Gate.h"
#include "testkit/standin/BondAnalysisReports.h"
#include "testkit/standin/BondWorld.h"

namespace bond::pricing::ui {
namespace {

struct BPQuery : bond::test::BondServiceFixture {
    bool Until(const std::function<bool()>& ACondition) {
        return PumpUntil([&] {
            QApplication::processEvents();
            return ACondition();
        });
    }
    // While the gate is closed, the service's answers wait.
    void HoldAnswers() {
        answers.close();
        const auto route = [this](const testkit::HttpRequest& ARequest) {
            answers.pass();
            return service.answer(ARequest.body);
        };
        server.on("POST", testkit::standin::BondService::kPath, route);
        server.on("POST", platform::text::asciiUpper(testkit::standin::BondService::kPath), route);
    }
    void TearDown() override {
        // The gate opens before the base class tears the service down: a handler still held in
        // pass would otherwise never answer.
        answers.open();
        BondServiceFixture::TearDown();
    }
    std::size_t Count(const std::string& AHead) const {
        std::size_t n = 0;
        for (const auto& r : service.requests())
            n += r.command.rfind(AHead, 0) == 0;
        return n;
    }

    testkit::Gate answers;
};

TEST_F(BPQuery, TwoQuickQueriesShareOneWorkerAndOneFinish) {
    TfrmBPQueryFrame frame(Env(), nullptr);
    frame.Grid().ConfigName = "BP1FixPriceGrid";
    const TBPModel fixed{TZrBPType::BP1, 0, 0};
    frame.SetQueryCommand(BPPricingCommand(fixed, "050220.IB", {"3,3,3,3,3,3,3,3,3,3,3,3,3,3,3", ""}));
    // InitGrid asks the grid's configuration and, as a command is already set, runs the query too;
    // the first finish belongs to this one.
    frame.InitGrid();
    ASSERT_TRUE(Until([&] { return frame.Finished() == 1 && manager->Count() == 0; }));
    ASSERT_GT(frame.Grid().Nodes().Count(), 0);
    EXPECT_EQ(Count("report name=BPUI.BP1FixPriceGrid"), 1u);
    EXPECT_EQ(service.requests().back().module, "BP");

    int finishes = 0;
    frame.OnQueryFinish = [&](QObject&) { ++finishes; };
    const std::string a = BPPricingCommand(fixed, "050220.IB", {"2", ""});
    const std::string b = BPPricingCommand(fixed, "050220.IB", {"4", ""});
    // The service answers once both commands were given: "quick" means the
    // first is still being asked when the second comes (else its worker may
    // have ended, and a second worker rightly asks again).
    HoldAnswers();
    frame.SetQueryCommand(a);
    frame.QueryGrid();
    frame.SetQueryCommand(b);
    frame.QueryGrid();
    answers.open();
    // Waiting for exactly one finish could hide a second that comes late, so the wait takes one or
    // more and the events are pumped further before the count is checked.
    ASSERT_TRUE(Until([&] { return finishes >= 1 && manager->Count() == 0; }));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(finishes, 1) << "one worker, one end";
    EXPECT_EQ(service.requests().back().command, b);
    // The grid shows the answer to the later command.
    const auto* universe = &bond::test::BondUniverse();
    const auto it =
        std::find_if(universe->begin(), universe->end(), [](const auto& s) { return s.code == "050220.IB"; });
    ASSERT_NE(it, universe->end());
    const auto w = testkit::standin::BondWorld::RecordOf(*it, 1);
    ASSERT_TRUE(w);
    const double want = w->DirtyAtRates(w->Years(testkit::standin::BondWorldToday()), {4});
    auto& grid = frame.Grid();
    const auto* column = grid.GetColumn("dirtyPrice");
    ASSERT_TRUE(column);
    EXPECT_NEAR(grid.GetCellAsFloat(column, grid.Nodes().GetNode(0)), want, 0.0001);
}

TEST_F(BPQuery, AnEmptyCommandAsksNothingAndAFreedFrameDropsItsAnswer) {
    auto frame = std::make_unique<TfrmBPQueryFrame>(Env(), nullptr);
    frame->Grid().ConfigName = "BP1GuideLineGrid";
    frame->InitGrid();
    ASSERT_TRUE(Until([&] { return manager->Count() == 0 && Count("report name=BPUI.BP1GuideLineGrid") == 1; }));
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // The frame has a configuration name but no command, so InitGrid asked for the configuration
    // and for no analysis.
    EXPECT_EQ(Count("report name=BP.FixedAnalysis"), 0u);
    frame->SetQueryCommand(BPAnalysisCommand({TZrBPType::BP1, 0, 0}, "050220.IB", "", {"3", ""}));
    frame->QueryGrid();
    // Freed with the query just begun. The worker still ends, and the pumps below let whatever it
    // left for the manager's window be delivered.
    frame.reset();
    ASSERT_TRUE(Until([&] { return manager->Count() == 0; }));
    for (int i = 0; i < 3; ++i)
        manager->Window().pump();
    SUCCEED() << "no decode into a freed grid (the sanitizers watch)";
}

}  // namespace
}  // namespace bond::pricing::ui
