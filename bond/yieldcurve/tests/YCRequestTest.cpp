// The yield curves' requests against the stand-in bond service on a
// loopback server: the tree download and its cache, fitted parameters and
// on-the-run points through the models, and the history export.

#include <gtest/gtest.h>

#include <atomic>

#include "bond/base/tests/B1TestKit.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/yieldcurve/uZrYCModel.h"
#include "bond/yieldcurve/uZrYCSpace.h"
#include "bond/yieldcurve/uZrYCSpaceLink.h"
#include "bond/yieldcurve/uZrYCThreads.h"
#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "testkit/XlsxFixture.h"
#include "testkit/standin/BondCurves.h"

namespace bond::yieldcurve {
namespace {

// Drives the tree download, the curve models and the history export from end to end, with the
// fixture's service answering and logging the requests. A test starts a thread or a model, then
// calls PumpUntil, which runs the waiting deliveries until the wanted state is reached. The
// manager's count of zero marks the point where the files and the request log can be read.
// TreeFile() is the shared state of the tree tests: what lies there before the start decides the
// digest sent, the pause and the number of deliveries.
struct YCRequests : test::BondServiceFixture {
    static void SetUpTestSuite() {
        RegisterYieldCurveModels();
        RegisterYieldCurveLinks();
    }
    // The user folder must be the same dir / "user" that TreeFile() builds on. If the two differ,
    // the tests prepare and inspect a cache file that the thread does not use.
    base::TZrB1ThreadEnv YCEnv() {
        base::TZrB1ThreadEnv env = Env();
        env.UserFolder = dir / "user";
        return env;
    }
    std::filesystem::path TreeFile() { return base::GetB1ModulePath(dir / "user", "YC") / kYCTreeFileName; }

    // Runs a tree download; the deliveries' node counts.
    std::shared_ptr<TZrYCTreeThd> StartTree(std::vector<std::size_t>& ADeliveries) {
        // The handler is set before Start, so a cached tree delivered at once is not missed. It
        // keeps a reference to the caller's vector, which therefore has to outlive the thread; the
        // tests see to that by waiting for the manager's count to reach zero.
        auto thread = base::TZrB1BaseThread::CreateEx<TZrYCTreeThd>(true, YCEnv());
        thread->OnDownloadFinish = [&ADeliveries](const ArrayOfBondCurveCfgNode& ANodes) {
            ADeliveries.push_back(ANodes.size());
        };
        thread->Start();
        return thread;
    }
};

TEST_F(YCRequests, TreeWithoutCacheAsksWithAnEmptyDigestAndCachesTheArchive) {
    std::vector<std::size_t> deliveries;
    StartTree(deliveries);
    // The delivery alone is not enough to wait for. With the count at zero the thread is done as
    // well, so the cache file read below is complete.
    ASSERT_TRUE(PumpUntil([&] { return deliveries.size() == 1 && manager->Count() == 0; }));
    const std::size_t n = testkit::standin::curveTree().size();
    EXPECT_EQ(deliveries[0], n);
    EXPECT_GE(n, 50u) << "groups and about forty curves";
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    // With no cache file there is nothing to digest, so MD5Value is sent with an empty value and
    // the key itself stays in the command.
    EXPECT_EQ(requests[0].command, "report name=YC.CurveTree MD5Value= v=3");
    EXPECT_EQ(requests[0].module, "YC");
    EXPECT_EQ(requests[0].isData, 0);
    EXPECT_EQ(requests[0].dataSource, 1);
    // The cache holds the archive byte for byte as it was served, not the unpacked stream. The
    // digest of a later run is taken over these bytes.
    EXPECT_EQ(*platform::file::readFile(TreeFile(), 1 << 24), testkit::standin::curveTreeArchive());

    // The tree builds into a space with the curves the bond pages name.
    ArrayOfBondCurveCfgNode nodes;
    std::string error;
    std::string stream;
    ASSERT_TRUE(tools::UnZipToStream(testkit::standin::curveTreeArchive(), stream, &error));
    ASSERT_TRUE(ReadCurveTreeNodes(stream, nodes, error)) << error;
    const auto curves = BuildBondCurves(nodes);
    for (const char* id : {"{8BC06F53-71EF-411F-B1C2-D8459EBE0047}", "{9057AAD9-FC35-F0C6-E040-C80AE601416A}",
                           "{4DA7B94A-D5C2-1A45-E040-640AE6015A09}"})
        EXPECT_TRUE(AsCurve(curves->FindRiskNodeByID(id))) << id;
    EXPECT_EQ(curves->FindRiskNodeByID("{9057AAD9-FC35-F0C6-E040-C80AE601416A}")->GreatGrandParent()->NodeID,
              "{940C9C2E-EFD2-8022-E040-C80AE6013075}");
}

TEST_F(YCRequests, ACachedTreeGoesAtOnceAndANewerOneFourSecondsLater) {
    // An older tree: one group only.
    std::filesystem::create_directories(TreeFile().parent_path());
    // One group makes the first delivery tell itself apart by its count: 1 from this cache,
    // against the service's full tree in the second delivery.
    const std::string old =
        testkit::storedZip({{"t", testkit::standin::curveTreeStream({{"g", "旧", "0", false, 0, {}, {}, 1}})}});
    platform::file::writeFileAtomic(TreeFile(), {old});
    std::vector<std::size_t> deliveries;
    StartTree(deliveries);
    // Waits until the thread is in its pause before the clock moves. An advance made too early
    // could pass before the pause began, and the thread would then go on waiting.
    ASSERT_TRUE(PumpUntil([&] { return deliveries.size() == 1 && manager->Pausing() == 1; }));
    EXPECT_EQ(deliveries[0], 1u);
    EXPECT_TRUE(service.requests().empty()) << "nothing asked before the pause";
    clock.advance(4000);
    ASSERT_TRUE(PumpUntil([&] { return deliveries.size() == 2 && manager->Count() == 0; }));
    EXPECT_EQ(deliveries[1], testkit::standin::curveTree().size());
    // The digest covers the cached zip file, not the stream inside it, and goes out in upper case.
    EXPECT_NE(service.requests().at(0).command.find("MD5Value=" + platform::text::asciiUpper(tools::MD5Encode(old))),
              std::string::npos);
}

TEST_F(YCRequests, ACurrentCacheIsKeptAndDeliveredOnce) {
    std::filesystem::create_directories(TreeFile().parent_path());
    // The cache equals the served archive, so the digests agree. The request is still made after
    // the pause, but it brings neither a second delivery nor a new file.
    platform::file::writeFileAtomic(TreeFile(), {testkit::standin::curveTreeArchive()});
    const auto before = std::filesystem::last_write_time(TreeFile());
    std::vector<std::size_t> deliveries;
    StartTree(deliveries);
    ASSERT_TRUE(PumpUntil([&] { return manager->Pausing() == 1; }));
    clock.advance(4000);
    ASSERT_TRUE(PumpUntil([&] { return manager->Count() == 0; }));
    // A second delivery might still be queued when the count reaches zero. One more pump would run
    // it, so the size of 1 below is a real result.
    manager->Window().pump();
    EXPECT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(service.requests().size(), 1u);
    // Rewriting the same bytes would leave the contents equal, so the write time is what shows
    // that the file was left alone.
    EXPECT_EQ(std::filesystem::last_write_time(TreeFile()), before);
}

TEST_F(YCRequests, ATreeDeeperThanTheCapIsNeitherDeliveredNorCachedAndACachedOneGoes) {
    std::vector<testkit::standin::CurveNode> chain;
    // The loop includes the cap itself, so the chain has one node more than the cap: n0 at the top
    // down to a node one level too deep.
    for (int i = 0; i <= core::ServerTreeDepth(); ++i) {
        testkit::standin::CurveNode node;
        node.id = "n" + std::to_string(i);
        node.name = "g";
        node.parent = i == 0 ? "0" : "n" + std::to_string(i - 1);
        chain.push_back(node);
    }
    const std::string deep = testkit::storedZip({{"t", testkit::standin::curveTreeStream(chain)}});
    service.addConfigFile("YC.CurveTree", deep);
    // Left by a run that cached before reading.
    std::filesystem::create_directories(TreeFile().parent_path());
    platform::file::writeFileAtomic(TreeFile(), {deep});
    std::vector<std::size_t> deliveries;
    StartTree(deliveries);
    // The clock is not advanced here. A refused cache delivers nothing, so the request follows
    // without the four-second pause that a delivered cache brings.
    ASSERT_TRUE(PumpUntil([&] { return service.requests().size() == 1 && manager->Count() == 0; }));
    manager->Window().pump();
    EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(service.requests()[0].command, "report name=YC.CurveTree MD5Value= v=3")
        << "the refused cache is gone, so the whole tree is asked for";
    EXPECT_FALSE(std::filesystem::exists(TreeFile())) << "a refused tree is not cached";
}

TEST_F(YCRequests, ModelsFetchTheirDataAndAFreedModelHearsNothing) {
    // The requests object is shared by the models until it is replaced, so it must be set before
    // the first QueryData and is cleared at the end of the test.
    SetYCRequests(std::make_shared<TZrYCThreadRequests>(YCEnv()));
    std::string stream, error;
    ASSERT_TRUE(tools::UnZipToStream(testkit::standin::curveTreeArchive(), stream, &error));
    ArrayOfBondCurveCfgNode nodes;
    ASSERT_TRUE(ReadCurveTreeNodes(stream, nodes, error));
    TZrBondCurveSpaceManager spaces;
    // The space joins the manager passed to it, which is why it is created with new and not
    // deleted here.
    auto* space = new TZrYCSpace(&spaces);
    space->SetBondCurves(BuildBondCurves(nodes));

    auto fitted =
        TBondCurveModel::CreateModel(AsCurve(space->FindRiskNodeByNodeID("{8BC06F53-71EF-411F-B1C2-D8459EBE0047}")));
    fitted->SetTradeDate("20100105");
    int done = 0;
    // Set before QueryData, like the other handlers here. Two models share the counter, and the
    // wait below ends when both have answered.
    fitted->OnDataDownloadFinished = [&](TBondCurveModel&) { ++done; };
    fitted->QueryData(TDateChangeStyle::dcsLastDate);

    auto* otrCurve = AsCurve(space->FindRiskNodeByNodeID("{7A1F2211-6297-9B6F-E040-C80AE6016E1D}"));
    auto otr = TBondCurveModel::CreateModel(otrCurve);
    // The cast holds because this curve's model type creates a TBCMTOTR. A base term of 0.5 years
    // shows up in the request as longTerm=6, that is 0.5 * 12 months.
    static_cast<TBCMTOTR*>(otr.get())->BaseT = 0.5;
    otr->SetTradeDate("20100105");
    otr->OnDataDownloadFinished = [&](TBondCurveModel&) { ++done; };
    otr->QueryData(TDateChangeStyle::dcsSelectDate);

    // A model freed before its answer is unhooked.
    auto gone =
        TBondCurveModel::CreateModel(AsCurve(space->FindRiskNodeByNodeID("{9F0B61BB-A74E-4404-9FCC-6C20AF7389FC}")));
    bool heard = false;
    gone->OnDataDownloadFinished = [&](TBondCurveModel&) { heard = true; };
    gone->QueryData(TDateChangeStyle::dcsLastDate);
    // The model goes before the next pump, so its answer arrives after its end. The handler holds
    // a reference to heard, which would turn true if the answer still reached it.
    gone.reset();

    ASSERT_TRUE(PumpUntil([&] { return done == 2 && manager->Count() == 0; }));
    manager->Window().pump();
    EXPECT_FALSE(heard);
    const auto requests = service.requests();
    // Three, not two: freeing the model unhooks its answer but does not take back the request it
    // has made.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].command,
              "report name=B1.YC.ZelmCurveFitParams curveID={8BC06F53-71EF-411F-B1C2-D8459EBE0047} relateDate=20100105 "
              "queryStyle=dcsLastDate");
    EXPECT_EQ(requests[0].dataSource, 0);
    EXPECT_EQ(requests[0].isData, 1);
    EXPECT_NE(requests[1].command.find("report name=B1.YC.OtherCurveRates curveID={7A1F2211-6297"), std::string::npos);
    EXPECT_NE(requests[1].command.find(" relateDate=20100105 queryStyle=dcsSelectDate longTerm=6"), std::string::npos);

    fitted->InitRateSeriesData();
    const TZrYCBondRates series = fitted->GetRateSeries();
    // 300 points over 30 years come to ten points a year.
    ASSERT_EQ(series.size(), 300u) << "the service's largest year is 30";
    for (const TZrYCBondRate& r : series) {
        ASSERT_FALSE(r.IsNull) << r.Year;
        EXPECT_GT(r.Rate, 1.5);
        EXPECT_LT(r.Rate, 5.0);
    }
    EXPECT_EQ(fitted->GetTradeDate().size(), 8u);
    EXPECT_EQ(otr->GetRateSeries().size(), 11u);
    // Drops the shared object, which was built from this test's environment, so that later tests
    // do not send through it.
    SetYCRequests(nullptr);
}

TEST_F(YCRequests, ExportReportsProgressPerCurveThenOnce) {
    auto thread = base::TZrB1BaseThread::CreateEx<TZrYCExportThd>(true, YCEnv());
    TZrYCExportThd::TSettings settings;
    settings.CurveIDs = {"{8BC06F53-71EF-411F-B1C2-D8459EBE0047}", "{9F0B61BB-A74E-4404-9FCC-6C20AF7389FC}",
                         "{4424456B-99A1-485D-BF68-E34154BB64C6}"};
    settings.StartDate = "20000101";
    settings.EndDate = "20991231";
    settings.PeriodType = 0;
    settings.YearSpace = "'1.0','3.0','5.0'";
    settings.DataType = "0";
    thread->SetSettings(settings);
    std::mutex lock;
    std::vector<int> progress;
    // Progress may come from another thread than the test's, so the vector is locked here. The
    // comparison below reads it without the lock because the manager's count is zero by then.
    thread->OnProgress = [&](int APercent) {
        std::lock_guard g(lock);
        progress.push_back(APercent);
    };
    int exports = 0;
    std::vector<TZrYCExportResultItem> results;
    thread->OnExport = [&](std::vector<TZrYCExportResultItem> AResults) {
        ++exports;
        results = std::move(AResults);
    };
    thread->Start();
    ASSERT_TRUE(PumpUntil([&] { return exports == 1 && manager->Count() == 0; }));
    // Percentages are whole numbers rounded down after each of the three curves: 100 / 3 gives 33,
    // 200 / 3 gives 66 and 300 / 3 gives 100.
    EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));
    ASSERT_FALSE(results.empty());
    // Node is the curve's position in CurveIDs, so the results run from 0 for the first to 2 for
    // the last and keep the order of the settings.
    EXPECT_EQ(results.front().Node, 0);
    EXPECT_EQ(results.back().Node, 2);
    // Three curves were asked for, yet the first command names just the first one: the export
    // sends a command per curve, which is what gives progress its steps.
    EXPECT_EQ(service.requests().at(0).command,
              "report name=B1.YC.HistoryCurveData curveIDs={8BC06F53-71EF-411F-B1C2-D8459EBE0047} sDate=20000101 "
              "eDate=20991231 periodType=0 yearSpace='1.0','3.0','5.0' dataType=0");
    // Parameters are separated by blanks, so this value would read as yearSpace=1 followed by a
    // parameter x=2. The command is refused as an empty text instead.
    settings.YearSpace = "1 x=2";
    EXPECT_EQ(TZrYCExportThd::HistoryCommand("c", settings), "") << "a blank may not split the command";
}

TEST(YCCommands, TextsAndDates) {
    // 65535 is answered with a dash in place of a date, while 40183 is a day number counted from
    // 30 December 1899 and gives 5 January 2010.
    EXPECT_EQ(YCReportTradeDate(65535), "-");
    EXPECT_EQ(YCReportTradeDate(40183), "20100105");
    EXPECT_EQ(YCTreeCommand("AB", "4"), "report name=YC.CurveTree MD5Value=AB v=4");
    EXPECT_EQ(YCFitParamsCommand("x y", "20100105", "dcsLastDate"), "") << "a blank may not split the command";
    // A long term of 0 leaves the longTerm parameter out altogether; it is not sent as longTerm=0.
    EXPECT_EQ(YCOTRCommand("c", "d", "dcsLastDate", 0),
              "report name=B1.YC.OtherCurveRates curveID=c relateDate=d queryStyle=dcsLastDate");
}

}  // namespace
}  // namespace bond::yieldcurve
