// The stand-in's pricing and analysis reports asked with the pages' own
// commands through the real client: every configured grid finds its
// columns in its report, and the figures follow from what was sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "bond/analysis/uZrBARules.h"
#include "bond/base/tests/B1TestKit.h"
#include "bond/base/uZrB1Client.h"
#include "bond/base/uZrB1GridXML.h"
#include "bond/pricing/uZrBPRules.h"
#include "platform/text/Text.h"
#include "testkit/standin/BondAnalysisReports.h"

namespace bond::analysis {
namespace {

using pricing::TBPModel;
using pricing::TZrBPType;

struct Answer {
    std::vector<std::string> names;
    int rows = 0;
    std::vector<std::vector<std::string>> text;  // String columns only, by column
};

struct BAStandin : bond::test::BondServiceFixture {
    screener::broker::TPelmoReport* report = nullptr;
    std::unique_ptr<base::TZrB1Client> client;

    // Returns void because the ASSERT macros need it; a failed one leaves this helper, not the
    // test that called it.
    void Ask(const std::string& ACommand) {
        ASSERT_FALSE(ACommand.empty());
        // A fresh client for every command, so no columns or rows of an earlier answer can satisfy
        // a later check. Assigning it destroys the old client together with the report it held.
        client = std::make_unique<base::TZrB1Client>(base::B1PoolTransport(context->pool));
        client->Post("http://127.0.0.1:" + std::to_string(server.port()) + "/b1/b1.aspx", "BA", ACommand, 1, 1, 1);
        ASSERT_TRUE(client->DecodeToPelmoReport()) << ACommand;
        // Borrowed from the client's response, not owned here.
        report = client->Response().Report.get();
        ASSERT_NE(report, nullptr);
    }
    // Gives the position of a column by its exact name, or -1 when the answer lacks it. Float and
    // Str pass that number on unchecked, so a test should first make sure the column is there.
    int Col(const std::string& AName) {
        const auto& names = client->ColumnNameList();
        const auto it = std::find(names.begin(), names.end(), AName);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    }
    double Float(const std::string& AName, int ARow) { return report->GetValueAsFloat(Col(AName), ARow); }
    std::string Str(const std::string& AName, int ARow) { return report->GetValueAsString(Col(AName), ARow); }
    // Every named column of the configuration stands in the answer.
    void ExpectColumnsOf(const std::string& AConfig) {
        // The service must offer the configuration under this name even when its columns cannot be
        // compared below.
        const std::string zip = service.gridConfigZip(AConfig);
        ASSERT_FALSE(zip.empty()) << AConfig << " is not served";
        const auto& configs = testkit::standin::BondGridConfigs();
        std::string xml;
        for (const auto& [name, text] : configs)
            if (name == AConfig)
                xml = text;
        // A name that is served but not in the list of configurations passes on the download
        // alone; its columns are not compared.
        if (xml.empty()) {
            // An alias: the shape's file.
            SUCCEED();
            return;
        }
        const base::TZrB1GridLayout layout = base::DecodeB1GridLayout(xml);
        for (const auto& band : layout.Bands)
            for (const auto& c : band.Columns) {
                // The serial number column is counted by the grid and has no counterpart in the
                // report.
                if (!c.IsSerNo) {
                    EXPECT_GE(Col(c.Name), 0) << AConfig << " column " << c.Name;
                }
            }
    }
};

TEST_F(BAStandin, PricingGridsFindTheirColumnsAndPricesFollowTheRatesSent) {
    const TBPModel fixed{TZrBPType::BP1, 0, 0};
    const pricing::TBPKindDefaults d = pricing::BPKindDefaults(TZrBPType::BP1);
    Ask(pricing::BPCashFlowCommand(fixed, d.ZelmCode, d.CurveId));
    ExpectColumnsOf("BPUI." + pricing::BPQueryBaseName("pnlBPCashFlow", fixed) + "Grid");
    // Kept as a number because the next Ask replaces the report; the curve must then answer with
    // exactly this many rows.
    const int flows = report->RecCount();
    ASSERT_GT(flows, 0);

    Ask(pricing::BPCashCurveCommand(fixed, d.ZelmCode, d.CurveId));
    ExpectColumnsOf("BPUI." + pricing::BPQueryBaseName("PnlBPCashCurveData", fixed) + "Grid");
    ASSERT_EQ(report->RecCount(), flows) << "one rate per cash flow";
    std::vector<std::string> rates;
    // The rates go back as texts, one per cash flow in row order, just as the page would send its
    // edited cells.
    for (int r = 0; r < flows; ++r)
        rates.push_back(core::format::FloatToStr(Float("customRate", r)));

    const pricing::TBPParams p = pricing::BPCollectParams(fixed, {}, rates, {}, {});
    Ask(pricing::BPPricingCommand(fixed, d.ZelmCode, p));
    ExpectColumnsOf("BPUI.BP1FixPriceGrid");
    // Copied before the shifted request, whose answer takes the place of this report.
    const double price = Float("dirtyPrice", 0);
    const pricing::TBPShift up = pricing::BPShiftCurve(rates, "50");
    Ask(pricing::BPPricingCommand(fixed, d.ZelmCode, pricing::BPCollectParams(fixed, p, up.Texts, {}, {})));
    EXPECT_LT(Float("dirtyPrice", 0), price) << "50 bp up prices lower";

    Ask(pricing::BPBasicInfoCommand(d.ZelmCode));
    ExpectColumnsOf("BPUI.BondBaseInfoGrid");
    EXPECT_EQ(Str("bondName", 0), "05国开20");
    Ask(pricing::BPSpreadCommand("3.1", d.ZelmCode2));
    ExpectColumnsOf("BPUI.RateDifferenceGrid");
    Ask(pricing::BPStandardCurveCommand(fixed, d.CurveId));
    ExpectColumnsOf("BPUI.StandardCurveDataGrid");
    Ask(pricing::BPAnalysisCommand(fixed, d.ZelmCode, d.ZelmCode2, p));
    ExpectColumnsOf("BPUI.BP1GuideLineGrid");
    EXPECT_EQ(report->RecCount(), 4);

    // The trees: three rows send three rates and three volatilities.
    const TBPModel bdt{TZrBPType::BP2, 2, 0};
    Ask(pricing::BPCashCurveCommand(bdt, "060202.IB", pricing::BPKindDefaults(TZrBPType::BP2).CurveId));
    ExpectColumnsOf("BPUI." + pricing::BPQueryBaseName("PnlBPCashCurveData", bdt) + "Grid");
    // The third list holds the rates and the fourth the volatilities; both must keep their row
    // order, since the pairs are matched by position.
    const pricing::TBPParams tree = pricing::BPCollectParams(bdt, {}, {"3.1", "3.2", "3.3"}, {"18", "17", "16"}, {});
    const std::string command = pricing::BPPricingCommand(bdt, "060202.IB", tree);
    // Checks the command's text itself, because a swapped or shortened list could still bring back
    // an answer with two rows.
    EXPECT_NE(command.find("curveRates=3.1,3.2,3.3 curveWaves=18,17,16"), std::string::npos);
    Ask(command);
    EXPECT_EQ(report->RecCount(), 2);
    const TBPModel option{TZrBPType::BP3, 0, 0};
    Ask(pricing::BPExerciseCommand("061201.IB"));
    ExpectColumnsOf("BPUI.BP3CalendarGrid");
    Ask(pricing::BPPriceToOASCommand(option, "061201.IB", 101, tree));
    ExpectColumnsOf("BPUI.BP3EdtPriceGrid");
    // The spread found for a price of 101 is saved here and sent back below. Pricing with it must
    // return to 101 within 0.05, which ties the two calculations to each other without fixing
    // either figure.
    const double oas = Float("oas", 0);
    Ask(pricing::BPOASToPriceCommand(option, "061201.IB", oas, tree));
    ExpectColumnsOf("BPUI.BP3EdtOASGrid");
    EXPECT_NEAR(Float("dirtyPrice", 0), 101, 0.05) << "the trial goes back where it came from";
    // Three bond types, four panels and two models make 24 grid names. They are only checked for
    // being served, as a missing one would leave its panel without columns.
    for (const TZrBPType k : {TZrBPType::BP1, TZrBPType::BP2, TZrBPType::BP3})
        for (const char* panel : {"pnlBPCashFlow", "PnlFixPrice", "PnlGuideLine", "PnlStandardCurveData"})
            for (int m = 0; m < 2; ++m)
                EXPECT_FALSE(
                    service.gridConfigZip("BPUI." + pricing::BPQueryBaseName(panel, {k, m, 0}) + "Grid").empty())
                    << panel;
}

TEST_F(BAStandin, AnalysisReportsAnswerTheRangesAsked) {
    // One row comes back for each code asked.
    Ask("report name=BABondGrid zelmcode=050220.IB,020005.IB");
    ExpectColumnsOf("BAUI.BABondGrid");
    EXPECT_EQ(report->RecCount(), 2);

    Ask("report name=BABondCompareAnalyse zelmCode=050220.IB,020005.IB startDate=20240101 endDate=20240131 "
        "curveID={8BC06F53-71EF-411F-B1C2-D8459EBE0047}");
    ExpectColumnsOf("BAUI.BABondCompareAnalyse");
    // 1 January 2024 was a Monday: four full weeks give 20 weekdays, and the 29th to the 31st add
    // three. Holidays are not left out, so the first row is New Year's Day.
    EXPECT_EQ(report->RecCount(), 23) << "the weekdays of January 2024";
    EXPECT_EQ(Str("TradeDate", 0), "2024-01-01");
    // Slots count from 0, and the two codes sent fill 0 and 1; slot 2 still has its columns,
    // filled with the missing mark the comparison rules expect.
    EXPECT_EQ(Str("NetPrice2", 0), "－") << "an empty slot";
    EXPECT_TRUE(platform::text::parseDecimal(Str("CurveYTM1", 0)).has_value());

    Ask("report name=BABondSensitivity" + BASensitivityParams({"050220.IB", "060202.IB"}, 20241231, 100, 5, "0.5"));
    ExpectColumnsOf("BAUI.BABondSensitivity");
    // From 95 to 105 in steps of 0.5 is 20 steps and so 21 prices per bond. Rows are grouped by
    // bond, which makes row 20 the first bond's last price, 105.
    EXPECT_EQ(report->RecCount(), 42) << "21 prices of two bonds";
    EXPECT_DOUBLE_EQ(Float("netPrice", 20), 105);
    EXPECT_GT(Float("ytm", 0), Float("ytm", 20)) << "a lower price yields more";

    Ask("report name=BARisk zelmCodes=050220.IB,020005.IB,010107.IB analyseDate=20241231");
    ExpectColumnsOf("BAUI.BARisk");
    EXPECT_EQ(report->RecCount(), 3);

    // The parameters come from the page's own rule, so this also checks that the service
    // understands the weights as that rule writes them.
    Ask("report name=BABondFlow" +
        BAFlowParams({"050220.IB", "020005.IB", "010107.IB"}, 20241101, 20241201, BAWeightsAfterChange(30, 30)));
    ExpectColumnsOf("BAUI.BABondFlow");
    ASSERT_EQ(report->RecCount(), 3);
    // The rows must arrive in falling order of flowIndex, whatever the order of the codes sent.
    EXPECT_GE(Float("flowIndex", 0), Float("flowIndex", 1)) << "ranked";
    EXPECT_GE(Float("flowIndex", 1), Float("flowIndex", 2));
    EXPECT_FALSE(service.gridConfigZip("BAUI.BABondFlowInfo").empty());
}

TEST_F(BAStandin, WildRequestsStayAnswers) {
    // A million divided by 0.0001 would be ten thousand million prices; the cap keeps such a
    // request from using up time and memory.
    Ask("report name=BABondSensitivity zelmCodes=050220.IB balanceDate=20241231 minNetPrice=0 maxNetPrice=1000000 "
        "priceInterval=0.0001");
    EXPECT_EQ(report->RecCount(), 2001) << "the price grid is capped";
    // An unknown bond with a rate that is no number still gets a report that decodes, only without
    // rows. Ask would already fail if the service sent an error or nothing.
    Ask("report name=BP.FixedPricing zelmCode=NOPE.IB cashCurveRates=x");
    EXPECT_EQ(report->RecCount(), 0);
    Ask("report name=BABondCompareAnalyse zelmCode=050220.IB startDate=19000101 endDate=20240131");
    // The range spans 124 years, more than 32,000 weekdays, so the answer has to be cut short.
    EXPECT_LE(report->RecCount(), 1200);
}

// The two modules' configuration downloads: their envelopes, their
// configuration names and their caches in the user's folder.
TEST_F(BAStandin, TheModulesDownloadTheirConfigurationsIntoTheirOwnCaches) {
    // Both modules run through the same thread class and differ only in the module record handed
    // to it, which supplies the names checked below.
    const struct {
        const base::TZrB1Module& module;
        const char* config;
    } cases[] = {{kBAModule, "BABondFlow"}, {pricing::kBPModule, "BP1FixPriceGrid"}};
    for (const auto& c : cases) {
        std::string xml;
        auto t = base::TZrB1BaseThread::CreateEx<base::TZrB1ModuleGridConfigThread>(true, Env(), c.module);
        // The file name and the callback are set between creation and Start, so they are in place
        // before the download begins.
        t->ConfigFileName = c.config;
        t->OnAfterLoad = [&](const std::string& AXml) { xml = AXml; };
        t->Start();
        // Waits for two things: the manager has let go of the thread, and the callback has
        // delivered a text that is not empty. Either alone could come true before the other.
        ASSERT_TRUE(PumpUntil([&] { return manager->Count() == 0 && !xml.empty(); })) << c.config;
        // The report a grid asks for need not share its configuration's name: BP1FixPriceGrid
        // belongs to BP.FixedPricing.
        EXPECT_EQ(base::DecodeB1GridLayout(xml).ReportName,
                  c.config == std::string("BABondFlow") ? "BABondFlow" : "BP.FixedPricing");
        const auto r = service.requests().back();
        EXPECT_EQ(r.module, c.module.ConfigModuleName);
        // MD5Value is sent empty on this first download, when there is no stored copy to compare
        // with.
        EXPECT_EQ(r.command, std::string("report name=") + c.module.ConfigFolder + "." + c.config + " MD5Value=");
        // The file goes under the user's B1 folder into the module's own DataFolder, so
        // configurations of the same name in two modules cannot overwrite each other.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(tools::GetUserPath("u1")) / "B1" /
                                            c.module.DataFolder / (std::string(c.config) + ".zip")));
    }
}

}  // namespace
}  // namespace bond::analysis
