// The catalogue and plans the installation ships, screened against the
// stand-in matrix service as the program does: every data indicator is one
// that the service serves, and each plan's hits are exactly the shares whose
// served values pass its conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "screener/SecQuery/QEDataClient.h"
#include "screener/SecQuery/QEDataManager.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QEPlan.h"
#include "screener/SecQuery/ZrDataServiceBroker.h"
#include "screener/engine/VariantOps.h"
#include "screener/engine/ZQLScripter.h"
#include "screener/libraries/EquityLibrary.h"
#include "shell/tests/VaskoRig.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/standin/MatrixService.h"

using namespace screener::secquery;

namespace {

// Tests run against the files in the source tree's etc/EquityQuery, not copies, so an edit to a
// plan or to the catalogue is what they read.
std::filesystem::path Shipped(const char* AName) { return testkit::sourceDir() / "etc" / "EquityQuery" / AName; }

// The service answers over a real local HTTP server, and the same MatrixService object serves as
// the reference for expected values. Both sides therefore draw on one generated universe.
class ShippedCatalogue : public ::testing::Test, protected shelltest::VaskoRig {
protected:
    static void SetUpTestSuite() { registerStartupEquityLibrary(); }
    void SetUp() override {
        // Only securities of kind Share enter the scope; the rest of the universe stays in the
        // service but is never screened here.
        for (const testkit::standin::Security& s : universe)
            if (testkit::standin::kindOf(s) == testkit::standin::Kind::Share)
                shares.push_back(s.code);
        server.on("POST", testkit::standin::kMatrixPath,
                  [this](const testkit::HttpRequest& r) { return matrix.answer(r.body); });
        // The address is built from server.port() after start(), and the session must hold it
        // before the data manager is put to use.
        server.start();
        session->servers = {{"MATRIXSERVER", "127.0.0.1:" + std::to_string(server.port())}};
        attach(session);
        catalogue = std::make_unique<TQEFunctionManager>(TQECatalogueFiles{{}, Shipped("funcDefine.xml"), {}});
        // The broker gets a raw pointer to the catalogue and a lambda that reads ctx when it is
        // called. Both belong to the fixture, so TearDown calls InitInstance(true) again while
        // they still exist.
        TJPDataManager::InitInstance(true, {}, std::make_unique<TZrDataServiceBroker>(catalogue.get(), [this] {
                                         return ZrPtr<IZrContext>(ctx.get());
                                     }));
    }
    void TearDown() override {
        TJPDataManager::InitInstance(true);
        TQEDataManager::CreateInstance()->SetCurrentEquityID("");
    }

    std::vector<testkit::standin::Security> universe = testkit::standin::makeUniverse(7);
    // Built from universe, so universe has to stay declared above it: members are initialised in
    // declaration order.
    testkit::standin::MatrixService matrix{universe, 7};
    std::vector<std::string> shares;
    testkit::HttpServer server;
    ZrPtr<shelltest::FakeSession> session = zrMake<shelltest::FakeSession>();
    std::unique_ptr<TQEFunctionManager> catalogue;
};

// Walks the tree depth first. A group is not passed to AVisit itself, but its children are, at any
// depth.
void EachFunction(TQEFunctionDefine& ADefine, const std::function<void(TQEFunctionDefine&)>& AVisit) {
    if (!ADefine.IsGroup)
        AVisit(ADefine);
    for (std::int32_t i = 0; i < ADefine.Count(); ++i)
        EachFunction(ADefine[i], AVisit);
}

}  // namespace

TEST_F(ShippedCatalogue, EveryDataIndicatorReadsAnItemTheServiceServes) {
    const auto& served = testkit::standin::MatrixService::items();
    int data = 0;
    EachFunction(catalogue->RootGroup(), [&](TQEFunctionDefine& f) {
        // A failed ASSERT in this lambda leaves only the lambda: the walk goes on, and the skipped
        // increment makes the count below fail too.
        ASSERT_TRUE(f.IsData) << f.Name();
        ++data;
        EXPECT_NE(f.OriBody.find("DATAVALUESYS('" + f.Name() + "'"), std::string::npos) << f.Name();
        EXPECT_NE(std::find(served.begin(), served.end(), f.Name()), served.end()) << f.Name();
        EXPECT_FALSE(f.DisplayName.empty()) << f.Name();
    });
    // Each name was found among the served items; the equal count adds the other direction, that
    // no served item lacks an indicator, as long as names do not repeat.
    EXPECT_EQ(data, static_cast<int>(served.size()));
    // The user's own indicators have their group.
    EXPECT_NE(catalogue->CreateUserGroup(), nullptr);
    // The sector catalogue reads too.
    TQESectorFunctionManager sectors(TQECatalogueFiles{{}, Shipped("SectorDefine.xml"), {}});
    EXPECT_NE(sectors.GetFunctionDefine("SECTORPE"), nullptr);
}

TEST_F(ShippedCatalogue, EachPlanHitsTheSharesWhoseServedValuesPass) {
    TQEPlan system;
    system.SetFunctionManager(catalogue.get());
    system.LoadFromFile(Shipped("plan_system.xml"));
    // Asks the service object directly, past HTTP, broker and script, so the expected set does not
    // depend on the code under test.
    const auto v = [&](const char* AItem, const std::string& ACode) { return matrix.value(AItem, ACode); };
    // The keys must equal the plan names in plan_system.xml exactly. A plan added, renamed or
    // given another threshold needs its oracle changed here as well.
    const std::map<std::string, std::function<bool(const std::string&)>> oracles = {
        {"股票筛选模板——低市盈率",
         [&](const std::string& c) { return v("PE", c) > 0 && v("PE", c) <= 15 && v("PB", c) <= 3; }},
        {"股票筛选模板——向上突破",
         [&](const std::string& c) { return v("BREAKOUT20", c) > 0 && v("VOLRATIO5", c) >= 1.5; }},
        {"股票筛选模板——温和放量", [&](const std::string& c) { return v("VOLCHG5", c) >= 30 && v("CHGPCT20", c) > 0; }},
    };
    ASSERT_EQ(system.Count(), static_cast<std::int32_t>(oracles.size()));
    for (std::int32_t p = 0; p < system.Count(); ++p) {
        TQEPlan& plan = system.Items(p);
        ASSERT_TRUE(oracles.count(plan.Name)) << plan.Name;
        std::string syntax;
        plan.CheckSyntax(syntax);
        EXPECT_TRUE(syntax.empty()) << plan.Name << ": " << syntax;
        screener::engine::TQEZQLScripter scripter;
        scripter.SetSourceText(plan.Script());
        ASSERT_NO_THROW(scripter.Compile()) << plan.Script();
        const std::shared_ptr<TJPDataManager> data = TJPDataManager::InitInstance();
        data->SetZelmCodes(shares);
        data->ClearData();
        // Taken after the scope is set and the data cleared, so the difference counts only what
        // evaluating this plan asks for.
        const std::size_t asked = server.requestCount();
        std::set<std::string> hits, expected;
        for (const std::string& code : shares) {
            // _main takes no argument; the share it judges is the current one of the shared data
            // manager, so it must be set before each run.
            TQEDataManager::CreateInstance()->SetCurrentEquityID(code);
            if (screener::engine::ToBoolean(scripter.ExecuteSubroutine("_main")))
                hits.insert(code);
            if (oracles.at(plan.Name)(code))
                expected.insert(code);
        }
        EXPECT_EQ(hits, expected) << plan.Name;
        // A plan a user starts from finds some shares, not all of them.
        EXPECT_GT(hits.size(), 10u) << plan.Name;
        // Integer division with a strict bound: of 101 shares at most 49 may pass.
        EXPECT_LT(hits.size(), shares.size() / 2) << plan.Name;
        // One whole-scope table per indicator, kept for every share.
        EXPECT_LE(server.requestCount() - asked, static_cast<std::size_t>(plan.ConditionCount())) << plan.Name;
    }
}
