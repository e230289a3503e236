/*
 * Runs the data request against a local HTTP server and checks what it posts, what it does to the
 * series and what it logs. A test builds series in the fixture, sets the zipped answer, runs the
 * adapter and looks at the posted body, the header code and the values. Dates travel as yyyymmdd
 * numbers and are stored as day numbers, with the begin of a period worked out from its end. Later
 * tests cover series kept in a user's store, malformed answer bytes and a load on a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/log/DayLog.h"
#include "kovra/calc/ZrKovraDataRequest.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/tests/KovraNimraRig.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "outside/cache/ZrCache.h"
#include "testkit/Hex.h"
#include "testkit/HttpServer.h"
#include "testkit/Packed.h"
#include "testkit/TempDir.h"
#include "testkit/standin/KovraUserStore.h"

using namespace kovra;
using testkit::fromHex;
using testkit::toHex;

namespace {

// The request's day log in a temporary folder; lines() gives the texts.
class RequestLog : public core::log::TZrBaseLog {
public:
    RequestLog() : core::log::TZrBaseLog({}) {}
    std::filesystem::path GetLogPath() const override { return dir.path(); }
    // Returns the text after the first double space of each line, which cuts off what the log
    // writes ahead of its message; a line without one is kept whole. The files are opened as
    // binary, so a carriage return can be left at the end and is removed.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            std::ifstream in(e.path(), std::ios::binary);
            std::string line;
            while (std::getline(in, line)) {
                const std::size_t at = line.find("  ");
                out.push_back(line.substr(at == std::string::npos ? 0 : at + 2));
                if (!out.back().empty() && out.back().back() == '\r')
                    out.back().pop_back();
            }
        }
        return out;
    }
    void clear() {
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(e.path());
    }
    testkit::TempDir dir{"kovra-request-log"};
};

std::string le32(std::uint32_t v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}
std::string f64(double v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}
// Builds one answer item: the update date, a 16-bit count with the low byte first, then twelve
// bytes per observation, a 4-byte date and a double. Two observations give 4 + 2 + 24 = 30 bytes.
std::string item(std::uint32_t AUpdate, std::vector<std::pair<std::uint32_t, double>> AObs) {
    std::string s = le32(AUpdate);
    s += static_cast<char>(AObs.size() & 0xFF);
    s += static_cast<char>(AObs.size() >> 8);
    for (const auto& [d, v] : AObs)
        s += le32(d) + f64(v);
    return s;
}

int day(int y, int m, int d) { return EncodeKovraDay(y, m, d); }

class DataRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetKovraTodayForTesting([] { return EncodeKovraDay(2024, 3, 15); });
        // The handler reads status and answer when a request comes in, so a test can set or change
        // them after SetUp.
        server.on("POST", TZrKovraDataRequestAdapter::kDataServicePath, [this](const testkit::HttpRequest& r) {
            posted.push_back(r);
            return testkit::httpAnswer(status, answer, "application/x-zip-compressed");
        });
        server.start();
    }
    void TearDown() override { SetKovraTodayForTesting(nullptr); }

    // The series are held by pointer in owned, so the references handed out stay valid when the
    // vector grows. A long name is cut so that the last byte of the field stays free for the
    // terminator.
    TZrKovraWorkfileSeries& series(std::uint8_t ADb, std::int64_t AId, TZrKovraFreqType AFreq,
                                   const char* AName = "s") {
        auto s = std::make_unique<TZrKovraWorkfileSeries>();
        TZrKovraSeriesInfo5& info = s->SeriesInfo();
        info.DBId = ADb;
        info.Id = AId;
        std::strncpy(info.Description, AName, sizeof info.Description - 1);
        info.Props.TimeFrequency = static_cast<std::uint8_t>(AFreq);
        owned.push_back(std::move(s));
        return *owned.back();
    }
    // Needs the server started, since the address contains its port. The adapter points to the
    // fixture's log and its callback to the fixture's counter, so it must not outlive the test.
    std::unique_ptr<TZrKovraDataRequestAdapter> request(ZrPtr<IZrKovraContext> AContext = nullptr,
                                                        TZrKovraCustomDataAdapter* AUserData = nullptr) {
        auto r = std::make_unique<TZrKovraDataRequestAdapter>(std::make_unique<core::TZrHTTPClientWrapper>(),
                                                              "127.0.0.1:" + std::to_string(server.port()),
                                                              std::move(AContext), AUserData);
        r->Log = &log;
        r->AfterReceiveData = [this](TZrKovraDataRequestAdapter&) { ++notified; };
        return r;
    }
    // The answer: header and items, zipped as the service sends it.
    void answerWith(std::uint8_t ACode, std::uint16_t ACount, const std::string& AItems) {
        answer = ZipStreamToStream(std::string{static_cast<char>(ACode), '\1', static_cast<char>(ACount & 0xFF),
                                               static_cast<char>(ACount >> 8)} +
                                   AItems);
    }

    testkit::HttpServer server;
    std::vector<testkit::HttpRequest> posted;
    int status = 200;
    std::string answer;
    RequestLog log;
    int notified = 0;
    std::vector<std::unique_ptr<TZrKovraWorkfileSeries>> owned;
};

}  // namespace

TEST_F(DataRequestTest, OneMonthlySeriesIsPostedAndItsAnswerApplied) {
    TZrKovraWorkfileSeries& s = series(3, 123456, TZrKovraFreqType::ftMonthly);
    TKovraTree tree;
    auto node = std::make_unique<TKovraTreeNode>();
    node->Id = 123456;
    node->PProps = std::make_unique<TKovraNodeProps>();
    tree.Nodes.push_back(std::move(node));
    answerWith(1, 1, item(20240315, {{20240131, 1.5}, {20240229, 2.5}}));
    auto r = request();
    r->SeriesList = {&s};
    r->Tree = &tree;
    r->RequestServerData();

    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].target, std::string(TZrKovraDataRequestAdapter::kDataServicePath) + "?action=1");
    EXPECT_NE(posted[0].body.find("zippedfile"), std::string::npos);
    // Reads as one byte 01, a record count of 1 (01 00), database 3, the Id 123456 in eight bytes
    // (40 E2 01 and zeros), the date 20240315 in four (BB D7 34 01), which equals the fixed day,
    // and six zero bytes.
    EXPECT_EQ(toHex(UnZipStreamFirstEntry(posted[0].body)),
              "01 01 00 03 40 E2 01 00 00 00 00 00 BB D7 34 01 00 00 00 00 00 00");
    EXPECT_EQ(r->Header().Code, 1);
    ASSERT_EQ(s.Values.size(), 2u);
    // The answer names just the last day of each month; the first day follows from the monthly
    // frequency.
    EXPECT_EQ(testkit::byCopy(s.Values[0].VBeginDate), day(2024, 1, 1));
    EXPECT_EQ(testkit::byCopy(s.Values[0].VEndDate), day(2024, 1, 31));
    EXPECT_EQ(testkit::byCopy(s.Values[1].VBeginDate), day(2024, 2, 1));
    EXPECT_EQ(testkit::byCopy(s.Values[1].VEndDate), day(2024, 2, 29));
    EXPECT_EQ(testkit::byCopy(s.Values[1].Value), 2.5);
    // 45366 is the day number of 15 March 2024, 45292 of 1 January and 45351 of 29 February, so
    // the range runs from the first begin to the last end.
    EXPECT_EQ(testkit::byCopy(s.Props()->UpdateDate), 45366);
    EXPECT_EQ(testkit::byCopy(s.Props()->BeginDate), 45292);
    EXPECT_EQ(testkit::byCopy(s.Props()->EndDate), 45351);
    EXPECT_EQ(testkit::byCopy(tree.Nodes[0]->PProps->BeginDate), 45292);
    EXPECT_EQ(testkit::byCopy(tree.Nodes[0]->PProps->EndDate), 45351);
    EXPECT_EQ(notified, 1);
}

TEST_F(DataRequestTest, ItemsApplyInTheOrderOfTheCarriedRecords) {
    TZrKovraWorkfileSeries& a = series(0, 1, TZrKovraFreqType::ftEveryday, "a");
    // The spacer stands between the two real series so that a wrong pairing would show: if it took
    // the second item, b would get the third and begin on 11 January instead of the 10th.
    TZrKovraWorkfileSeries& spacer = series(0, 0, TZrKovraFreqType::ftUndated, "\xA1\xA1");
    TZrKovraWorkfileSeries& b = series(0, 2, TZrKovraFreqType::ftEveryday, "b");
    a.Values = {{9, 1, 1, 0}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // a: NaN skipped; b: one observation sets BeginDate only; a third item is surplus.
    answerWith(1, 3,
               item(20240301, {{20240104, 1}, {20240105, nan}, {20240108, 3}}) + item(20240301, {{20240110, 7}}) +
                   item(20240301, {{20240111, 8}}));
    auto r = request();
    r->SeriesList = {&a, &spacer, &b};
    r->RequestServerData();
    // The spacer takes neither a record nor an answer item.
    EXPECT_EQ(UnZipStreamFirstEntry(posted.at(0).body).substr(0, 3), fromHex("01 02 00"));
    // The old value 9 is replaced, not added to, and the NaN of 5 January leaves no observation,
    // so 3 is at index 1.
    ASSERT_EQ(a.Values.size(), 2u);
    EXPECT_EQ(testkit::byCopy(a.Values[1].Value), 3);
    EXPECT_EQ(testkit::byCopy(a.Props()->EndDate), day(2024, 1, 8));
    ASSERT_EQ(b.Values.size(), 1u);
    EXPECT_EQ(testkit::byCopy(b.Props()->BeginDate), day(2024, 1, 10));
    EXPECT_EQ(testkit::byCopy(b.Props()->EndDate), 0);
    EXPECT_TRUE(spacer.Values.empty());
}

TEST_F(DataRequestTest, FailuresLeaveTheSeriesAndSaySo) {
    TZrKovraWorkfileSeries& s = series(0, 5, TZrKovraFreqType::ftEveryday);
    const TZrKovraOneData kept{4, 100, 100, 0};
    struct Case {
        const char* what;
        int status;
        std::string answer;
        int code;
        const char* logged;
    };
    // The item claims 65535 observations, which would need 786420 bytes, but four follow. Reading
    // has to fail before the series is touched.
    const std::string zippedHuge =
        ZipStreamToStream(fromHex("01 01 01 00") + le32(20240101) + fromHex("FF FF") + le32(20240101));
    // An empty answer is not treated as a transport failure: the header keeps code 1 and the log
    // tells of it. The last case arrives intact with the service's code 0, and its log is not
    // checked.
    const Case cases[] = {
        {"service error", 500, "", TZrKovraDataRequestAdapter::kCodeTransportFailure, "Zelm Data request failure"},
        {"empty answer", 200, "", 1, "Data Request Thread return zero AStream Size"},
        {"not a zip", 200, "garbage", TZrKovraDataRequestAdapter::kCodeTransportFailure,
         "Data Request Thread HandleResponseStream failure"},
        {"observations beyond the end", 200, zippedHuge, TZrKovraDataRequestAdapter::kCodeTransportFailure,
         "Data Request Thread HandleResponseStream failure"},
        {"the service's own code", 200, ZipStreamToStream(fromHex("00 01 00 00")), 0, nullptr},
    };
    for (const Case& c : cases) {
        // The series is put back to one known value for each case, so that a change made by one
        // failure cannot affect the next.
        s.Values = {kept};
        status = c.status;
        answer = c.answer;
        log.clear();
        auto r = request();
        r->SeriesList = {&s};
        r->RequestServerData();
        EXPECT_EQ(r->Header().Code, c.code) << c.what;
        ASSERT_EQ(s.Values.size(), 1u) << c.what;
        EXPECT_EQ(testkit::byCopy(s.Values[0].Value), 4) << c.what;
        if (c.logged) {
            const std::vector<std::string> lines = log.lines();
            ASSERT_EQ(lines.size(), 1u) << c.what;
            EXPECT_EQ(lines[0].rfind(c.logged, 0), 0u) << lines[0];
        }
    }
    // One call per case: AfterReceiveData also runs when the request has failed.
    EXPECT_EQ(notified, 5);
}

TEST_F(DataRequestTest, ReportingAnExportAppliesAndRecalculatesNothing) {
    TZrKovraWorkfileSeries& s = series(0, 5, TZrKovraFreqType::ftEveryday);
    TZrKovraWorkfileSeries& derived = series(0, 0, TZrKovraFreqType::ftEveryday, "d");
    derived.IsDerived = true;
    derived.RefSeries = &s;
    derived.FuncIndex = 26;  // lag
    derived.Values = {{1, 9, 9, 0}};
    s.Values = {{4, 100, 100, 0}};
    answerWith(1, 1, item(20240301, {{20240104, 1}}));
    auto r = request();
    r->ActionType = TZrKovraDataRequestAdapter::kActionReportExport;
    r->SeriesList = {&s, &derived};
    r->RequestServerData();
    EXPECT_EQ(posted.at(0).target, std::string(TZrKovraDataRequestAdapter::kDataServicePath) + "?action=2");
    // The action goes into the address while the first byte of the body stays 01. The count is 1
    // because the derived series takes no record.
    EXPECT_EQ(UnZipStreamFirstEntry(posted.at(0).body).substr(0, 4), fromHex("01 01 00 00"));
    // The server did answer with 1, so finding 4 shows that the answer was ignored.
    EXPECT_EQ(s.Values.at(0).Value, 4);
    EXPECT_FALSE(derived.IsCalced);
    // Loading applies the answer and recalculates the derived series.
    auto load = request();
    load->SeriesList = {&s, &derived};
    load->RequestServerData();
    EXPECT_EQ(s.Values.at(0).Value, 1);
    EXPECT_TRUE(derived.IsCalced);
}

TEST_F(DataRequestTest, NoServerSeriesPostsNothing) {
    TZrKovraWorkfileSeries& derived = series(0, 0, TZrKovraFreqType::ftEveryday, "d");
    derived.IsDerived = true;
    auto r = request();
    r->SeriesList = {&derived};
    r->RequestServerData();
    // Nothing is sent, yet the header says 1 and the callback runs, so a caller sees a list of
    // purely derived series as a success.
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(r->Header().Code, 1);
    EXPECT_EQ(notified, 1);
}

TEST_F(DataRequestTest, UserSeriesComeFromTheUsersStore) {
    kovratest::KovraNimraPair pair;
    ASSERT_TRUE(pair.start());
    testkit::standin::KovraUserStore store;
    pair.server->setAppHandler([&store](const testkit::NimraRequest& q) { return store.answer(q); });
    ZrPtr<cachelib::TZrCache> cache = zrMake<cachelib::TZrCache>();
    ZrPtr<TZrKovraContext> context = TZrKovraContext::Instance(*cache);
    context->Sleep = [](std::chrono::milliseconds) {};
    context->SetNimraClient(pair.client);
    TZrKovraCustomDataGenericProvider provider(pair.client, 42);
    TZrKovraCustomDataAdapter userData(provider);
    TZrKovraCustomIndicate mine;
    mine.SetIndicateName("mine");
    mine.SetIndicateFreq(TZrKovraFreqType::ftMonthly);
    mine.DataList = {{static_cast<std::uint16_t>(day(2024, 1, 31)), 1.5},
                     {static_cast<std::uint16_t>(day(2024, 2, 29)), std::numeric_limits<double>::quiet_NaN()},
                     {static_cast<std::uint16_t>(day(2024, 3, 31)), 3.5}};
    ASSERT_TRUE(userData.AddNode(mine));

    TZrKovraWorkfileSeries& own = series(99, mine.Id(), TZrKovraFreqType::ftMonthly, "own");
    own.SeriesInfo().OwnerId = 42;
    {
        auto r = request(context, &userData);
        r->SeriesList = {&own};
        r->RequestServerData();
        EXPECT_EQ(r->Header().Code, 1);
        // The NaN of February is left out, so March is at index 1 and the range still ends on 31
        // March. No request goes to the data service.
        ASSERT_EQ(own.Values.size(), 2u);
        EXPECT_EQ(testkit::byCopy(own.Values[0].VBeginDate), day(2024, 1, 1));
        EXPECT_EQ(testkit::byCopy(own.Values[1].Value), 3.5);
        EXPECT_EQ(testkit::byCopy(own.Props()->EndDate), day(2024, 3, 31));
        EXPECT_TRUE(posted.empty());
    }
    TZrKovraWorkfileSeries& gone = series(99, mine.Id() + 100, TZrKovraFreqType::ftMonthly, "gone");
    gone.SeriesInfo().OwnerId = 42;
    TZrKovraWorkfileSeries& theirs = series(99, mine.Id(), TZrKovraFreqType::ftMonthly, "theirs");
    theirs.SeriesInfo().OwnerId = 43;
    // An Id that was not stored gives code 6; a series owned by user 43 but asked for as user 42
    // gives 7. Neither gets values.
    const std::pair<TZrKovraWorkfileSeries*, int> cases[] = {{&gone, 6}, {&theirs, 7}};
    for (const auto& [s, code] : cases) {
        auto r = request(context, &userData);
        r->SeriesList = {s};
        r->RequestServerData();
        EXPECT_EQ(r->Header().Code, code);
        EXPECT_TRUE(s->Values.empty());
    }
    // The context was given the pair's client, so it is taken out of the cache and released before
    // the pair is stopped.
    TZrKovraContext::DisposeInstance(*cache);
    context.reset();
    pair.stop();
}

TEST(DataAnswerTest, CountsBeyondTheBytesAreReadErrors) {
    std::vector<TKovraDataAnswerItem> items;
    // The first text ends inside the 4-byte header. The second announces 65535 items and has bytes
    // for one empty item. The third announces two observations and has four bytes where 24 are
    // needed.
    for (const char* hex : {"01 01", "01 01 FF FF 00 00 00 00 00 00", "01 01 01 00 00 00 00 00 02 00 01 00 00 00"}) {
        items.clear();
        EXPECT_THROW(ReadKovraDataAnswer(fromHex(hex), &items), EReadError) << hex;
        // clear() keeps the capacity, so a large reserve made from an announced count in an
        // earlier round would still show here.
        EXPECT_EQ(items.capacity() <= 1, true) << hex;
    }
}

// The load thread fills copies while this thread keeps reading the series
// as the grid paints them; they change only at the hand-over, which also
// gives the catalogue's node the new range. References among the series
// point among the copies.
TEST_F(DataRequestTest, ALoadFillsCopiesThatTheShownSeriesTakeOverAtOnce) {
    TZrKovraWorkfileSeries& s = series(3, 123456, TZrKovraFreqType::ftMonthly);
    s.Values = {{9.0, 1, 2, 0}};
    TZrKovraWorkfileSeries& derived = series(3, 7, TZrKovraFreqType::ftMonthly, "d");
    derived.IsDerived = true;
    derived.RefSeries = &s;
    TKovraTree tree;
    auto node = std::make_unique<TKovraTreeNode>();
    node->Id = 123456;
    node->PProps = std::make_unique<TKovraNodeProps>();
    tree.Nodes.push_back(std::move(node));
    answerWith(1, 1, item(20240315, {{20240131, 1.5}, {20240229, 2.5}}));

    const TZrKovraSeriesList all{&s, &derived};
    TZrKovraSeriesShadow shadow(all);
    EXPECT_EQ(shadow.CopyOf(&derived)->RefSeries, shadow.CopyOf(&s));
    EXPECT_EQ(shadow.ShownSeriesOf(shadow.CopyOf(&s)), &s);
    auto r = request();
    // The request knows all the copies but loads just the one of s. Its Tree is not set, so the
    // catalogue's node waits for the hand-over.
    r->WorkFileSeriesList = &shadow.Copies();
    r->SeriesList = shadow.CopiesOf({&s});
    std::atomic<bool> done{false};
    std::thread load([&] {
        r->RequestServerData();
        done = true;
    });
    double painted = 0;
    // The loop body runs at least once, so painted is above 0 even if the load ends first. The
    // flag is atomic because both threads use it.
    do {
        for (const TZrKovraOneData& v : s.Values)
            painted += v.Value;
    } while (!done);
    load.join();
    EXPECT_GT(painted, 0);
    // The load has ended and the shown series still has its single old value; the new data is in
    // the copy.
    ASSERT_EQ(s.Values.size(), 1u);
    EXPECT_EQ(testkit::byCopy(tree.Nodes[0]->PProps->BeginDate), 0);

    // Needs the finished request, so it comes after the join. It brings the loaded values into the
    // shown series on the thread that reads them, so no reader can meet a half-filled list.
    shadow.HandOver(r->SeriesList, r->ServerSeries(), &tree);
    ASSERT_EQ(s.Values.size(), 2u);
    EXPECT_EQ(testkit::byCopy(s.Values[1].Value), 2.5);
    EXPECT_EQ(testkit::byCopy(s.Props()->UpdateDate), 45366);
    EXPECT_EQ(testkit::byCopy(s.Props()->EndDate), 45351);
    EXPECT_EQ(testkit::byCopy(tree.Nodes[0]->PProps->BeginDate), 45292);
    EXPECT_EQ(testkit::byCopy(tree.Nodes[0]->PProps->EndDate), 45351);
    EXPECT_EQ(shadow.ShownOf(r->SeriesList), TZrKovraSeriesList{&s});
}
