// The sector map's history over the real cloud store: a SQLite file in a
// temporary user folder, downloads from a loopback data broker answering
// reports of the test's own encoder.

#include "core/download/ZrHttpDownLoader.h"
#include "core/sector/tests/SectorFakes.h"
#include "quotedata/cloud/tests/CloudFixture.h"
#include "quotes/special/SectorMap.h"
#include "testkit/NumberTexts.h"

namespace quotes::special::test {
namespace {

using quotedata::cloud::tests::encodeTextReport;
using quotedata::cloud::tests::reportAnswer;

// A value equal to a band's edge belongs to the lower band: -0.391 is band 1 while -0.3909 is
// already 2, and 0.53 is band 7 while 0.5300001 is 8. The ends are open, so -5 and 3 land in the
// first and last bands tested.
TEST(SectorMapBandTest, ThresholdsAreInclusive) {
    struct Case {
        double v;
        int band;
    } cases[] = {{-5, 1},    {-0.391, 1}, {-0.3909, 2}, {-0.205, 2}, {-0.077, 3},    {0.00000001, 4},
                 {0.039, 4}, {0.159, 5},  {0.302, 6},   {0.53, 7},   {0.5300001, 8}, {3, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(SectorMapBand(c.v), c.band) << c.v;
    // The previous EMA weighs 9 and the new value 2 out of 11, so 0.2 followed by 0.5 gives 2.8 /
    // 11, about 0.2545.
    EXPECT_DOUBLE_EQ(SectorMapEma(0.2, 0.5), (9 * 0.2 + 2 * 0.5) / 11);
}

// Ties the view SECTORMAP to SectorMap.xml, the name under which SetUp writes the second text, so
// the two must change together.
const char* kCloudFile = R"xml(<?xml version="1.0" encoding="utf-8"?>
<files><file name="SectorMap.xml"><view name="SECTORMAP"/></file></files>)xml";

// The table has four fields however many stocks a report covers. The param names and their order
// reappear in the command text that the download test compares, so a change here changes that
// expectation too.
const char* kSectorMapFile = R"xml(<?xml version="1.0" encoding="utf-8"?>
<report>
  <table name="SECTORMAP" bappend="yes">
    <fields><field name="STOCKCODE"/><field name="DATE"/><field name="INCREASERATION"/><field name="EMA"/></fields>
    <requestcmd cmd="GetSectorMap"><param name="startDate"/><param name="endDate"/><param name="zelmCodes"/></requestcmd>
  </table>
  <view name="SECTORMAP_VIEW" relatetable="SECTORMAP" contion="">
    <column name="STOCKCODE" mapname="STOCKCODE"/>
    <column name="DATE" mapname="DATE"/>
    <column name="INCREASERATION" mapname="INCREASERATION"/>
    <column name="EMA" mapname="EMA"/>
  </view>
</report>)xml";

class SectorMapStore : public quotedata::cloud::tests::CloudFixture {
protected:
    // The order matters: the manager is let go before the configuration is written, openStore runs
    // once both files are in place, and services takes mgr after that because earlier it would
    // copy an empty pointer.
    void SetUp() override {
        CloudFixture::SetUp();
        mgr.reset();
        install.write("etc/HQ/CLOUD/CloudFile.xml", kCloudFile);
        install.write("etc/HQ/CLOUD/SectorMap.xml", kSectorMapFile);
        openStore();
        services.CloudDataMgr = mgr;
        // Reads latest when called, so a test moves the trade day by assigning the member, without
        // building the services again.
        services.LatestTradeDate = [this] { return latest; };
        // A name that is not in sectors yields null, which is the path the unknown-sector test
        // takes.
        services.ContextSector = [this](const std::string& name) -> ZrPtr<IZrSector> {
            auto it = sectors.find(name);
            return it == sectors.end() ? nullptr : it->second;
        };
        sectors["单股"] = zrMake<Members>("单股", TStringList{"600000.SH"});
        sectors["板块"] = zrMake<Members>("板块", TStringList{"600000.SH", "600001.SH", "600002.SH"});
        request = std::make_unique<TSectorMapRequest>(nullptr, services);
        request->SetOnUpdateHis([this](bool ok, std::uint32_t data, const std::string& error) {
            events.push_back({ok, data, error});
        });
    }
    // The request is destroyed before the base fixture takes down the store and broker it works
    // with.
    void TearDown() override {
        request.reset();
        CloudFixture::TearDown();
    }
    struct Event {
        bool ok;
        std::uint32_t data;
        std::string error;
    };
    class Members : public fakes::Sector {
    public:
        using fakes::Sector::Sector;
        // Gives the same list as GetElementAll, so a test does not depend on which of the two the
        // request reads.
        TStringList GetElements() override { return GetElementAll(); }
    };
    // The command the broker was sent last.
    std::string LastCommand() {
        // Works on a copy of the list and answers an empty text when nothing was sent, because
        // back() needs at least one element.
        const auto sent = server.requests();
        return sent.empty() ? std::string() : sent.back().body;
    }

    TSpecialServices services;
    // A test sets this to 0 for a trade day that is not known yet.
    std::int32_t latest = 20240105;
    std::map<std::string, ZrPtr<IZrSector>> sectors;
    std::unique_ptr<TSectorMapRequest> request;
    std::vector<Event> events;
};

TEST_F(SectorMapStore, DownloadsFromTheFirstDayStoresEmaAndAnswersTheSameDayAtOnce) {
    // Day 1: 0.2 and 1 start the EMAs; day 2: (9 x 0.2 + 2 x 0.5) / 11 and (9 x 1 + 2 x -1) / 11.
    setAnswer(reportAnswer(encodeTextReport({"DATE", "600000.SH", "600001.SH", "600002.SH"},
                                            {{"20240104", "0.2", "1", "0"}, {"20240105", "0.5", "-1", "0"}})));
    request->RequestHis("板块", 5);
    // The answer arrives only while the loop is pumped, and the ASSERT ends the test before
    // events[0] could be read from an empty vector.
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    EXPECT_TRUE(events[0].ok) << events[0].error;
    // A download does not hand back the caller's 5, whereas the answer given at once further down
    // carries the caller's 6.
    EXPECT_EQ(events[0].data, 101u);  // the value the store was fired with
    // With nothing stored the range starts at 20100101 and ends at latest, and the codes follow
    // the order of the sector's members.
    EXPECT_EQ(LastCommand(),
              core::TZrHttpDownLoader::BuildPostStream(
                  "GetSectorMap startDate=[20100101] endDate=[20240105] zelmCodes=[600000.SH,600001.SH,600002.SH]"));

    TSectorMapDataItem item(nullptr, services);
    item.PrepareData("600000.SH", "20240101", "20240131");
    ASSERT_EQ(item.GetCount(), 2);
    EXPECT_EQ(item.ValueAsString("DATE", 0), "20240104");
    // Stored as text of 15 decimals.
    EXPECT_NEAR(testkit::stodC(item.ValueAsString("EMA", 1)), (9 * 0.2 + 2 * 0.5) / 11, 1e-12);
    // 0.2545 lies between the edges 0.159 and 0.302, so the colour is band 6.
    EXPECT_EQ(item.GetColorMap(1), SectorMapBand((9 * 0.2 + 2 * 0.5) / 11));
    // Both ends of the range are inclusive: one day given as start and end finds that day's row,
    // with an EMA of 7 / 11, about 0.636.
    item.PrepareData("600001.SH", "20240105", "20240105");
    ASSERT_EQ(item.GetCount(), 1);
    EXPECT_NEAR(testkit::stodC(item.ValueAsString("EMA", 0)), (9 * 1.0 + 2 * -1.0) / 11, 1e-12);

    // The same day again: answered at once, nothing sent.
    const std::size_t sent = server.requestCount();
    // There is no pumping here, so the callback has to run inside RequestHis itself.
    request->RequestHis("板块", 6);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[1].ok);
    EXPECT_EQ(events[1].data, 6u);
    EXPECT_EQ(server.requestCount(), sent);

    // A new day continues from the stored EMAs and the last stored date.
    latest = 20240108;
    // A new request object remembers nothing of the first download, so the date it reports must
    // come from the store.
    TSectorMapRequest next(nullptr, services);
    EXPECT_EQ(next.LastStoredDate("600000.SH"), "20240105");
    std::vector<Event> nextEvents;
    next.SetOnUpdateHis([&](bool ok, std::uint32_t d, const std::string& e) { nextEvents.push_back({ok, d, e}); });
    setAnswer(reportAnswer(
        encodeTextReport({"DATE", "600000.SH", "600001.SH", "600002.SH"}, {{"20240108", "0.1", "0", "0"}})));
    next.RequestHis("板块", 7);
    ASSERT_TRUE(pumpUntil([&] { return !nextEvents.empty(); }));
    // The new range begins on the last stored day itself, not on the day after it.
    EXPECT_NE(LastCommand().find("startDate=[20240105]"), std::string::npos);
    item.PrepareData("600000.SH", "20240108", "20240108");
    ASSERT_EQ(item.GetCount(), 1);
    const double ema2 = (9 * 0.2 + 2 * 0.5) / 11;
    // Continues from the stored 0.2545: (9 x 0.2545 + 2 x 0.1) / 11 is about 0.2264. Had the EMA
    // started afresh, it would be 0.1.
    EXPECT_NEAR(testkit::stodC(item.ValueAsString("EMA", 0)), (9 * ema2 + 2 * 0.1) / 11, 1e-9);
}

// A one-member sector's report has two columns, its table four: the EMA
// is stored all the same.
TEST_F(SectorMapStore, AOneMemberSectorStoresItsEma) {
    setAnswer(reportAnswer(encodeTextReport({"DATE", "600000.SH"}, {{"20240105", "0.5"}})));
    request->RequestHis("单股", 1);
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    ASSERT_TRUE(events[0].ok) << events[0].error;
    TSectorMapDataItem item(nullptr, services);
    item.PrepareData("600000.SH", "20240101", "20240131");
    ASSERT_EQ(item.GetCount(), 1);
    EXPECT_FALSE(item.ValueAsString("EMA", 0).empty());
}

// Codes and dates reach the store as bound values, never as statement text.
TEST_F(SectorMapStore, ACodeIsABoundValueAndReadsOnlyItsOwnRows) {
    setAnswer(reportAnswer(
        encodeTextReport({"DATE", "600000.SH", "600001.SH", "600002.SH"}, {{"20240105", "0.2", "1", "0"}})));
    request->RequestHis("板块", 1);
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    TSectorMapDataItem item(nullptr, services);
    // This query over the full range finds the one stored row, which shows that the zero counts
    // below come from the code and not from the dates.
    item.PrepareData("600000.SH", "20100101", "20991231");
    EXPECT_EQ(item.GetCount(), 1);
    // Pasted into the statement, the quote would end the literal and the OR would match other
    // rows. As bound values they are compared as whole codes, and no row has such a code.
    for (const char* code : {"X' OR '1'='1", "600000.SH' OR STOCKCODE<>'"}) {
        item.PrepareData(code, "20100101", "20991231");
        EXPECT_EQ(item.GetCount(), 0) << code;
    }
    TSectorMapRequest other(nullptr, services);
    // A code without rows gives the first date, the same answer as for a stock that was never
    // downloaded.
    EXPECT_EQ(other.LastStoredDate("x' OR '1'='1"), kSectorMapFirstDate);
}

// Before the market's live date or the calendar has come, the latest trade
// day is the one the map knows from its members' live data; with none known
// the request fails instead of answering "fetched" with nothing stored.
TEST_F(SectorMapStore, ATradeDayNotYetKnownIsTakenFromTheCallerOrReportedAsAFailure) {
    latest = 0;
    request->RequestHis("板块", 4);
    // The failure is reported inside RequestHis, with the caller's number and before anything is
    // sent.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].ok);
    EXPECT_EQ(events[0].data, 4u);
    EXPECT_EQ(server.requestCount(), 0u);

    setAnswer(reportAnswer(
        encodeTextReport({"DATE", "600000.SH", "600001.SH", "600002.SH"}, {{"20240105", "0.2", "1", "0"}})));
    // latest is still 0, so the end date in the command can only come from the third argument.
    request->RequestHis("板块", 5, "20240105");
    // Waits for the second event because the failure above already holds the first place.
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 2; }));
    EXPECT_TRUE(events[1].ok) << events[1].error;
    EXPECT_NE(LastCommand().find("endDate=[20240105]"), std::string::npos) << LastCommand();
    TSectorMapDataItem item(nullptr, services);
    item.PrepareData("600000.SH", "20100101", "20991231");
    EXPECT_EQ(item.GetCount(), 1);
}

TEST_F(SectorMapStore, UnknownSectorReportsFailure) {
    request->RequestHis("无此板块", 3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].ok);
    EXPECT_EQ(events[0].data, 3u);
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace quotes::special::test
