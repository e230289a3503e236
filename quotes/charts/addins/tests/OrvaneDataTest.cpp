/*
 * Checks the way from the research server's JSON to the ratings, target prices and day reports
 * that callers read. The first test gives the readers literal text, good and bad. The OrvaneItems
 * tests run a TZrOrvaneManager against a local HTTP server that answers with the fixture's
 * strings, which a test may swap between requests. Ratings and target prices are fetched for a
 * code by RequestData, which reports through a completion, whereas looking up the day list itself
 * starts the fetch and has to be repeated until the answer is in.
 */
#include "core/http/UHttpCommIntf.h"
#include "quotes/charts/addins/OrvaneData.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace quotes::charts::addins::test {
namespace {

TEST(OrvaneData, RatingsAndTargetPricesAreReadOrRefusedWhole) {
    // 30 February costs only its own entry. A missing field or a wrong type, as in the bad texts
    // below, refuses the whole answer instead.
    const auto ratings = ReadOrvaneRatings(
        R"({"code":"600000.SH","ratings":[{"date":20260105,"title":"上调","flag":1},)"
        R"({"date":20260230,"title":"no such day","flag":0},{"date":20260110,"title":"维持","flag":0}]})");
    ASSERT_TRUE(ratings);
    ASSERT_EQ(ratings->size(), 2u);  // the day that does not exist is dropped
    EXPECT_EQ((*ratings)[0].FDateTime, 20260105);
    EXPECT_EQ((*ratings)[0].FTital, "上调");
    EXPECT_EQ((*ratings)[0].FBuyFlag, 1);
    EXPECT_EQ((*ratings)[1].FBuyFlag, 0);
    // An empty list is a valid answer and differs from a refused one: the result holds a value,
    // and that value has no entries.
    EXPECT_TRUE(ReadOrvaneRatings(R"({"ratings":[]})")->empty());
    // From the outside in: no text, a wrong or unclosed root, ratings missing or not an array, an
    // entry that is no object, a date given as a string, and an entry without its title.
    for (const char* bad :
         {"", "[]", "{", R"({"code":"x"})", R"({"ratings":{}})", R"({"ratings":[1]})",
          R"({"ratings":[{"date":"20260105","title":"t","flag":1}]})", R"({"ratings":[{"date":20260105,"flag":1}]})"})
        EXPECT_FALSE(ReadOrvaneRatings(bad)) << bad;

    const auto prices = ReadOrvaneTargetPrices(R"({"code":"600000.SH","high":12.35,"average":11,"low":9.5})");
    ASSERT_TRUE(prices);
    EXPECT_DOUBLE_EQ(prices->High, 12.35);
    EXPECT_DOUBLE_EQ(prices->Average, 11);
    EXPECT_DOUBLE_EQ(prices->Low, 9.5);
    // All three prices must be there as numbers, and a negative one is refused even though it is a
    // number.
    for (const char* bad : {"", "null", R"({"high":1,"average":1})", R"({"high":"1","average":1,"low":1})",
                            R"({"high":-1,"average":1,"low":1})"})
        EXPECT_FALSE(ReadOrvaneTargetPrices(bad)) << bad;
    // The ampersand becomes %26, so "60&1" stays one parameter value, 60%261, and does not begin a
    // second parameter.
    EXPECT_EQ(OrvaneRatingsPath("60&1"), "/orvane/ratings.aspx?StockCode=60%261");

    const auto day = ReadOrvaneDayReports(
        R"({"date":20260105,"reports":[{"code":"600000.sh","time":"0945","writer":"甲证券","title":"买入","change":1},)"
        R"({"code":"000001.SZ","time":"1310","writer":"乙证券","title":"观望","change":7}]})");
    ASSERT_TRUE(day);
    ASSERT_EQ(day->size(), 2u);
    // The code is put into upper case on reading: "600000.sh" in the answer becomes "600000.SH".
    EXPECT_EQ((*day)[0].FRPZelmCode, "600000.SH");
    EXPECT_EQ((*day)[0].FRPTime, "0945");
    EXPECT_EQ((*day)[0].FRPWriter, "甲证券");
    EXPECT_EQ((*day)[0].FRPTitle, "买入");
    EXPECT_EQ((*day)[0].FRPAChange, 1);
    EXPECT_EQ((*day)[1].FRPAChange, -2);  // a change the markers do not know
    EXPECT_TRUE(ReadOrvaneDayReports(R"({"reports":[]})")->empty());
    // Among these, "945" lacks its fourth digit, and "2561" has four digits but names hour 25 and
    // minute 61. One bad report refuses the whole list.
    for (const char* bad :
         {"", "[]", R"({"reports":{}})", R"({"reports":[1]})",
          R"({"reports":[{"code":"","time":"0945","writer":"w","title":"t","change":1}]})",
          R"({"reports":[{"code":"600000.SH","time":"945","writer":"w","title":"t","change":1}]})",
          R"({"reports":[{"code":"600000.SH","time":"2561","writer":"w","title":"t","change":1}]})",
          R"({"reports":[{"code":"600000.SH","time":"0945","title":"t","change":1}]})",
          R"({"reports":[{"code":"600000.SH","time":"0945","writer":"w","title":"t","change":"1"}]})"})
        EXPECT_FALSE(ReadOrvaneDayReports(bad)) << bad;
    EXPECT_EQ(OrvaneTargetPricePath("600000.SH"), "/orvane/targetprice.aspx?StockCode=600000.SH");
}

// The handlers build each answer from the fixture's strings at the time of the request, so a test
// changes what the server says by assigning a new string.
struct OrvaneItems : ::testing::Test {
    void SetUp() override {
        http.on("GET", "/orvane/ratings.aspx", [this](const testkit::HttpRequest&) {
            testkit::HttpAnswer a = testkit::httpAnswer(200, ratings, "application/json");
            a.delay = delay;
            return a;
        });
        http.on("GET", kOrvaneDayReportsPath, [this](const testkit::HttpRequest&) {
            // The manager may ask for the day list while a test is replacing it, hence the lock.
            // The other two strings have none and are changed only when no request that reads them
            // is under way.
            std::lock_guard<std::mutex> lock(dayLock);
            return testkit::httpAnswer(200, dayReports, "application/json");
        });
        http.on("GET", "/orvane/targetprice.aspx", [this](const testkit::HttpRequest&) {
            testkit::HttpAnswer a = testkit::httpAnswer(200, targets, "application/json");
            a.delay = targetsDelay;
            return a;
        });
        http.start();
    }
    void TearDown() override {
        http.stop();
        // The manager is a local of the test body and is already gone here; the communication
        // object is cleaned up while the fixture's members still exist.
        comm->CleanUp();
    }
    // Asks for a data type and waits until its completion ran.
    bool Fetched(IOrvaneItem& item, int type) {
        // Atomic because the completion may run on another thread. It stores the type it was
        // given, so the wait ends only if that is the type that was asked for.
        std::atomic<int> arrived{0};
        item.RequestData(type, {"600000.SH"}, [&arrived](int t) { arrived = t; });
        return testkit::waitFor([&] { return arrived == type; });
    }

    testkit::HttpServer http;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    std::string ratings = R"({"code":"600000.SH","ratings":[{"date":20260105,"title":"上调","flag":1}]})";
    std::string targets = R"({"code":"600000.SH","high":12.5,"average":11.2,"low":9.8})";
    std::chrono::milliseconds delay{0}, targetsDelay{0};
    std::mutex dayLock;
    std::string dayReports =
        R"({"date":20260105,"reports":[{"code":"600000.SH","time":"0945","writer":"甲","title":"买入","change":1},)"
        R"({"code":"000001.SZ","time":"1030","writer":"乙","title":"增持","change":0},)"
        R"({"code":"600000.SH","time":"1400","writer":"丙","title":"卖出","change":-1}]})";
};

// The day's reports of every security come in one answer: the list of 504
// serves all codes or one, the items answer their own; a list past its
// interval is asked for again and a broken answer keeps the last one.
TEST_F(OrvaneItems, TheDaysReportsServeEveryCodeAndRefreshWhenOld) {
    // With an interval of 0 the list is always old, so looking it up again can start a new request
    // without any waiting time.
    TZrOrvaneManager manager(comm, {"127.0.0.1", http.port()}, 5, std::chrono::milliseconds(0));
    // Ratings belong to the single items; this look-up has no list for them and returns an empty
    // one.
    EXPECT_TRUE(manager.GetOrvaneListData(kOrvaneRatings, "").empty());
    // The first look-up finds nothing yet. Repeating it both starts the request and notices its
    // answer.
    ASSERT_TRUE(testkit::waitFor([&] { return manager.GetOrvaneListData(kOrvaneQuoteTimeReports, "").size() == 3; }));
    EXPECT_EQ(http.requests().back().target, kOrvaneDayReportsPath);
    // The look-up ignores case too. Two of the three reports are of this code, and they keep the
    // order of the answer.
    const std::vector<TZrOrvaneReportItem> own = manager.GetOrvaneListData(kOrvaneQuoteTimeReports, "600000.sh");
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].FRPWriter, "甲");
    EXPECT_EQ(own[1].FRPTime, "1400");
    // This item was never asked to request anything: its report list comes from the day list the
    // manager already has.
    EXPECT_EQ(manager.GetOrvane("000001.SZ")->GetOrvaneReportList().size(), 1u);

    {
        std::lock_guard<std::mutex> lock(dayLock);
        dayReports = R"({"reports":[{"code":"000002.SZ","time":"1100","writer":"丁","title":"买入","change":3}]})";
    }
    // The new list replaces the old one and is not added to it, so the size drops from 3 to 1.
    ASSERT_TRUE(testkit::waitFor([&] {
        const auto all = manager.GetOrvaneListData(kOrvaneQuoteTimeReports, "");
        return all.size() == 1 && all[0].FRPZelmCode == "000002.SZ";
    }));
    {
        std::lock_guard<std::mutex> lock(dayLock);
        dayReports = "{broken";
    }
    // Counted after the text was broken. The wait wants two more requests: the first shows that
    // the broken text was asked for, the second gives its answer time to come back.
    const std::size_t asked = http.requests().size();
    ASSERT_TRUE(testkit::waitFor([&] {
        manager.GetOrvaneListData(kOrvaneQuoteTimeReports, "");
        return http.requests().size() > asked + 1;
    }));
    EXPECT_EQ(manager.GetOrvaneListData(kOrvaneQuoteTimeReports, "000002.SZ").size(), 1u);
}

// Within its interval the list is not asked for again.
TEST_F(OrvaneItems, AFreshDayListIsNotAskedForAgain) {
    TZrOrvaneManager manager(comm, {"127.0.0.1", http.port()}, 5, std::chrono::hours(1));
    manager.RefreshDayReports();
    ASSERT_TRUE(testkit::waitFor([&] { return manager.GetOrvaneListData(kOrvaneQuoteTimeReports, "").size() == 3; }));
    for (int k = 0; k < 5; ++k)
        manager.GetOrvaneListData(kOrvaneQuoteTimeReports, "600000.SH");
    // The look-ups repeated inside the wait count as well, so asking while the first request is
    // still under way starts no second one.
    EXPECT_EQ(http.requests().size(), 1u);
}

TEST_F(OrvaneItems, AnItemPerCodeFetchesItsRatingsAndTargetPrices) {
    TZrOrvaneManager manager(comm, {"127.0.0.1", http.port()}, 5);
    const std::shared_ptr<IOrvaneItem> item = manager.GetOrvane("600000.sh");
    ASSERT_NE(item, nullptr);
    // The item is found whatever the case of the code, and callers share one object. An empty code
    // gives a null pointer, which a caller has to expect.
    EXPECT_EQ(manager.GetOrvane("600000.SH"), item);
    EXPECT_EQ(manager.GetOrvane(""), nullptr);
    // The getters only read what the item holds and fetch nothing. Before the first answer a price
    // is 0, the same as for an unknown id such as 512 below.
    EXPECT_TRUE(item->GetOrvaneLightList().empty());
    EXPECT_EQ(item->GetOrvaneTrigetPriceData(kOrvaneTargetHigh), 0);

    ASSERT_TRUE(Fetched(*item, kOrvaneRatings));
    EXPECT_EQ(http.requests().back().target, "/orvane/ratings.aspx?StockCode=600000.SH");
    ASSERT_EQ(item->GetOrvaneLightList().size(), 1u);
    EXPECT_EQ(item->GetOrvaneLightList()[0].FTital, "上调");
    ASSERT_TRUE(Fetched(*item, kOrvaneTargetPrices));
    EXPECT_DOUBLE_EQ(item->GetOrvaneTrigetPriceData(kOrvaneTargetHigh), 12.5);
    EXPECT_DOUBLE_EQ(item->GetOrvaneTrigetPriceData(kOrvaneTargetAverage), 11.2);
    EXPECT_DOUBLE_EQ(item->GetOrvaneTrigetPriceData(kOrvaneTargetLow), 9.8);
    EXPECT_EQ(item->GetOrvaneTrigetPriceData(512), 0);

    // A broken answer keeps what the item had, and the caller still hears of it.
    ratings = "{broken";
    targets = R"({"high":"x"})";
    // Fetched succeeds even though the text is refused, because the completion runs all the same.
    // A caller cannot take it as a sign of new data and has to read the item again.
    ASSERT_TRUE(Fetched(*item, kOrvaneRatings));
    ASSERT_TRUE(Fetched(*item, kOrvaneTargetPrices));
    EXPECT_EQ(item->GetOrvaneLightList().size(), 1u);
    EXPECT_DOUBLE_EQ(item->GetOrvaneTrigetPriceData(kOrvaneTargetHigh), 12.5);
    // Other data types ask nothing.
    const std::size_t asked = http.requests().size();
    // The completion must not run either: if it does, it fails the test.
    item->RequestData(504, {}, [](int) { ADD_FAILURE() << "no request for 504"; });
    EXPECT_EQ(http.requests().size(), asked);
}

TEST_F(OrvaneItems, ACancelledRequestIsNotHeardOf) {
    TZrOrvaneManager manager(comm, {"127.0.0.1", http.port()}, 5);
    const std::shared_ptr<IOrvaneItem> item = manager.GetOrvane("600000.SH");
    delay = std::chrono::milliseconds(300);
    std::atomic<bool> heard{false};
    item->RequestData(kOrvaneRatings, {}, [&heard](int) { heard = true; });
    item->CancelLastRequest();
    // An answer that comes well after the cancelled one did.
    targetsDelay = std::chrono::milliseconds(900);
    // The cancelled answer is due after 300 ms and this one after 900 ms, so about 600 ms remain
    // in which a completion that was not cancelled would have been heard.
    ASSERT_TRUE(Fetched(*item, kOrvaneTargetPrices));
    EXPECT_FALSE(heard);
    // Cancelling silences the completion and also keeps the late answer out of the item.
    EXPECT_TRUE(item->GetOrvaneLightList().empty());
}

}  // namespace
}  // namespace quotes::charts::addins::test
