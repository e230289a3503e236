/*
 * Checks the main contract object with a date the test sets and a store fed by direct SQL or by
 * the loopback server. A stored row serves through its end date, one day later a download replaces
 * it, and a download of two rows changes nothing.
 */
#include <gtest/gtest.h>

#include "quotedata/cloud/tests/CloudFixture.h"
#include "quotedata/cloud/uZrMainContract.h"

using namespace quotedata::cloud;
using namespace quotedata::cloud::tests;

namespace {

struct MainContract : CloudFixture {
    std::string today = "20260105";
    // Reads today at each call, so a test moves the date by assigning the string.
    std::function<std::string()> clock = [this] { return today; };

    void storeRow(const std::string& code, const std::string& end) {
        auto item = mgr->GetCloudDataItem("MAINCONTRACT");
        mgr->GetCloudReportItem("MAINCONTRACT");  // creates the table
        item->ExecuteSQL("INSERT INTO MAINCONTRACT VALUES('" + code + "', '" + end + "')");
    }
};

TEST_F(MainContract, KeepsTheLocalRowThroughItsEndDateAndFetchesAnewAfter) {
    storeRow("IF2601", "20260105");
    {
        TMainContract c(mgr.get(), clock);
        EXPECT_EQ(c.GetZelmCode(), "IF2601.CFE");
        EXPECT_EQ(c.GetStockCode(), "IF2601");
        EXPECT_EQ(c.GetEndDate(), "20260105");
        EXPECT_EQ(server.requestCount(), 0u);
    }
    today = "20260106";
    setAnswer(reportAnswer(encodeTextReport({"STOCKCODE", "ENDDATE"}, {{"IF2602", "20260220"}})));
    TMainContract c(mgr.get(), clock);
    EXPECT_EQ(c.GetZelmCode(), "");  // no suffix without a code
    // The code of the expired row is already withheld, while its end date still shows until the
    // download arrives.
    EXPECT_EQ(c.GetEndDate(), "20260105");
    ASSERT_TRUE(pumpUntil([&] { return c.GetStockCode() == "IF2602"; }));
    EXPECT_EQ(c.GetZelmCode(), "IF2602.CFE");
    EXPECT_EQ(c.GetEndDate(), "20260220");
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(MainContract, DownloadOfTwoRowsChangesNothing) {
    setAnswer(reportAnswer(encodeTextReport({"STOCKCODE", "ENDDATE"}, {{"A", "1"}, {"B", "2"}})));
    TMainContract c(mgr.get(), clock);
    // Constructing the object is enough to send the request when no row is stored.
    ASSERT_TRUE(server.waitForRequests(1));
    auto item = mgr->GetCloudDataItem("MAINCONTRACT");
    ASSERT_TRUE(pumpUntil([&] {
        item->PrepareData();
        return item->GetRowCounts() == 2;
    }));
    // Two rows in the table show that the import is done; the extra pumping gives its update time
    // to reach the object before the checks.
    loop.pumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(c.GetStockCode(), "");
    EXPECT_EQ(c.GetEndDate(), "");
}

TEST(MainContractAlone, WithoutAStoreStaysEmpty) {
    TMainContract c(nullptr, [] { return std::string("20260101"); });
    EXPECT_EQ(c.GetZelmCode(), "");
    EXPECT_EQ(c.GetStockCode(), "");
}

}  // namespace
