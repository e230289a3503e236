/*
 * Runs the request threads end to end: in-process servers answer, a TestFrame receives, and the
 * grid's text is compared with a figure worked out separately. The steps depend on each other: the
 * tree must arrive before indicators can be picked from it, and the query must be set up before
 * its threads start. The tool paths are process-wide, so they are redirected at the start and put
 * back at the end.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/format/ZrFormat.h"
#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"
#include "testkit/standin/StandinServers.h"
#include "testkit/standin/TimeSeriesService.h"
#include "testkit/standin/Universe.h"
#include "timeseries/tests/TestFrame.h"

using namespace std::chrono_literals;
using namespace timeseries;
using timeseries::testing::TestFrame;

// The request threads against the running stand-in servers: the tree, the
// properties of two indicators picked in it, and their query for two shares
// over the 2010 and 2009 annual reports.
TEST(TimeSeriesStandinTest, TreePropertiesAndAQueryOfTwoShares) {
    testkit::TempDir tmp;
    const tools::Paths saved = tools::CurrentPaths();
    tools::Configure({tmp / "inst", tmp / "user"});
    testkit::standin::Options options;
    options.userFolder = tmp / "standin-user";
    options.seed = 7;
    options.newsPushEvery = 0ms;
    testkit::standin::StandinServers servers(options);
    std::string address;
    for (const std::string& line : servers.describe())
        if (line.rfind("online http://", 0) == 0)
            address = line.substr(14);
    ASSERT_FALSE(address.empty());

    TestFrame frame(address);
    frame.start<TTimeSeriesTreeRequest>(2052);
    ASSERT_TRUE(frame.pumpUntil([&] { return frame.tree != nullptr; }));
    std::vector<TTimeSeriesNodeRef> picked;
    for (const auto& node : frame.tree->Nodes) {
        const std::string name = kovra::TKovraUtil::GetNodeName(*frame.tree, node.get());
        if (name == "营业收入" || name == "净利润")
            picked.push_back({static_cast<std::uint64_t>(node->Id), name});
    }
    ASSERT_EQ(picked.size(), 2u);

    TQueryContext& q = frame.QueryContext();
    q.ClearYQTypes();
    q.AddYQType(2010, 4);
    q.AddYQType(2009, 4);
    q.DisplayInfo.SortMode = TSortMode::stDescend;
    q.SetMultiSec(true);
    q.AddSecurityItem("600000.SH[浦发银行]");
    q.AddSecurityItem("000001.SZ[平安银行]");
    for (const TTimeSeriesNodeRef& n : picked)
        q.AddSeriesItem(n.Caption, n.Id);
    frame.grid.RefreshGrid();
    frame.start<TZrTimeSeriesPropsThread>(picked);
    // Started straight after the properties thread, without a wait between them; the data request
    // itself holds back until the functions are known.
    frame.start<TTimeSeriesDataRequest>();
    ASSERT_TRUE(frame.pumpUntil([&] { return frame.answers == 1; }));

    TZrTimeSeriesGrid& grid = frame.grid;
    // Descending order puts 2010 in band 1 and 2009 in band 2; quarter 4 of 2010 is captioned by
    // its last day, 20101231.
    EXPECT_EQ(grid.Band(1).Caption, "20101231");
    EXPECT_EQ(grid.Band(2).Caption, "20091231");
    ASSERT_EQ(grid.Band(2).ColumnCount(), 2);
    EXPECT_EQ(grid.Band(2).Column(1).Caption, "平安银行");
    // The stand-in's figures: consolidated statements ("$rt" sent as 1).
    const testkit::standin::TimeSeriesService figures(testkit::standin::makeUniverse(7, 201205), 7, tmp / "own");
    const std::string revenue = FieldText(q.IndicationList()[0]->FProps.Func);
    ASSERT_EQ(revenue, "zb_yysr_$rt");
    // The separate service is built from seed 7, as the servers were, so both give the same figure
    // for the second share in 2009.
    const double expected = *figures.figure("000001.SZ", "zb_yysr_1", 2009, 4, 1);
    EXPECT_EQ(grid.GetValueText(&grid.Band(2).Column(1), grid.FirstDataRow()),
              core::format::FormatFloat(kPeriodNumberFormat, expected));
    EXPECT_TRUE(grid.CheckHasData());
    EXPECT_TRUE(grid.CheckGridDataIntegrated());
    tools::Configure(saved);
}
