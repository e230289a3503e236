/*
 * Checks the fund store against an in-memory cloud manager, without a server or a database. The
 * fake manager hands out one table and one request, both for the name "FUNDSTORE". Tests put cells
 * into the table under the exact query text and read them back through LocalRange and Rows. For
 * requests they look at the recorded parameters and call the update handler themselves, playing
 * the server's answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "quotedata/cloud/uZrCloudDataMgr.h"
#include "quotes/addin/adapter/CloudFundStore.h"
#include "testkit/NumberTexts.h"

namespace quotes::addin::test {
namespace {

namespace cloud = quotedata::cloud;

// The dataset's table: each query answers the cells a test set for it.
class Table final : public cloud::ICloudDataItem {
public:
    // Keyed by the full SQL text. A query no test has set yields an empty answer, because
    // operator[] inserts one.
    std::map<std::string, std::vector<std::string>> answers;
    bool broken = false;
    void PrepareData() override {}
    void PrepareData(const std::string&) override {}
    void PrepareData(const std::string&, std::span<const std::string>) override {}
    const std::vector<std::string>& ExecuteSQL(const std::string& AQuery) override {
        if (broken)
            throw std::runtime_error("no such table: FUNDSTORE");
        // Copied into a member because the method returns a reference: the caller's cells stay
        // valid until the next query, even if the test changes answers meanwhile.
        last = answers[AQuery];
        return last;
    }
    std::int32_t GetRowCounts() override { return 0; }
    std::int32_t GetColCounts() override { return 0; }
    std::int32_t ValueAsInt(std::int32_t, std::int32_t) override { return 0; }
    std::int32_t ValueAsInt(const std::string&, std::int32_t) override { return 0; }
    double ValueAsDouble(std::int32_t, std::int32_t) override { return 0; }
    double ValueAsDouble(const std::string&, std::int32_t) override { return 0; }
    std::string ValueAsString(std::int32_t, std::int32_t) override { return {}; }
    std::string ValueAsString(const std::string&, std::int32_t) override { return {}; }
    std::vector<std::string> last;
};

class Item final : public cloud::IRequestItem {
public:
    // Kept as "name=value" in call order, so a test checks names, values and order in one
    // comparison.
    std::vector<std::string> params;
    int fired = 0;
    void SetRequestParam(const std::string& n, const std::string& v) override { params.push_back(n + "=" + v); }
    std::int32_t Abort() override { return 0; }
    void FireRequest(std::uint32_t) override { ++fired; }
    bool IsBlock() override { return false; }
    std::shared_ptr<cloud::ICloudReportAnalysis> GetReportAnalysis() override { return nullptr; }
    void SetReportAnalysis(std::shared_ptr<cloud::ICloudReportAnalysis>) override {}
};

class Request final : public cloud::ICloudDataRequest {
public:
    // Public so that a test can fire the handler the store installed, and see whether it is still
    // there.
    cloud::TOnCloudDataUpdate onUpdate;
    std::shared_ptr<Item> item = std::make_shared<Item>();
    cloud::TOnCloudDataUpdate GetOnCloudDataUpdate() override { return onUpdate; }
    void SetOnCloudDataUpdate(cloud::TOnCloudDataUpdate v) override { onUpdate = std::move(v); }
    cloud::TOnProgressEvent GetOnProgressEvent() override { return nullptr; }
    void SetOnProgressEvent(cloud::TOnProgressEvent) override {}
    std::shared_ptr<cloud::IRequestItem> GetRequestItem() override { return item; }
};

class Mgr final : public cloud::ICloudDataMgr {
public:
    std::shared_ptr<Table> table = std::make_shared<Table>();
    std::shared_ptr<Request> request = std::make_shared<Request>();
    std::shared_ptr<cloud::ICloudReportItem> GetCloudReportItem(const std::string&) override { return nullptr; }
    // Any other dataset name gets null, so a store asking under a wrong name would find neither
    // request nor table.
    std::shared_ptr<cloud::ICloudDataRequest> GetCloudDataRequest(const std::string& n) override {
        return n == "FUNDSTORE" ? request : nullptr;
    }
    std::shared_ptr<cloud::ICloudDataItem> GetCloudDataItem(const std::string& n) override {
        return n == "FUNDSTORE" ? table : nullptr;
    }
};

// These texts must equal the store's queries character for character, as the fake table looks
// answers up by them. The maximum comes first here, while LocalRange returns the earliest date
// first.
constexpr const char* kRange = "select max(DATE),min(DATE) from FUNDSTORE";
constexpr const char* kRows = "select DATE,PERCENT from FUNDSTORE order by DATE ASC";

TEST(CloudFundStoreTest, RangeAndRowsComeFromTheTable) {
    auto mgr = std::make_shared<Mgr>();
    TCloudFundStore store(mgr);
    EXPECT_FALSE(store.LocalRange());        // an empty answer
    mgr->table->answers[kRange] = {"", ""};  // max and min of no rows
    EXPECT_FALSE(store.LocalRange());
    // Latest, then earliest: the expected pair is the other way round, (20240102, 20240531).
    mgr->table->answers[kRange] = {"20240531", "20240102"};
    EXPECT_EQ(store.LocalRange(), std::make_pair(20240102, 20240531));
    // The query now throws, and the store has to turn that into "no range" instead of letting it
    // out.
    mgr->table->broken = true;
    EXPECT_FALSE(store.LocalRange());
    mgr->table->broken = false;

    // Cells come flat, two to a row: (20240102, 1.5), (x, 2) and (20240103, n/a). The bad date
    // drops its row, while the bad percentage keeps its row with NaN.
    mgr->table->answers[kRows] = {"20240102", "1.5", "x", "2", "20240103", "n/a"};
    const auto rows = store.Rows();
    ASSERT_EQ(rows.size(), 2u);  // a row without a date is skipped
    EXPECT_EQ(rows[0], std::make_pair(20240102, 1.5));
    EXPECT_EQ(rows[1].first, 20240103);
    EXPECT_TRUE(std::isnan(rows[1].second));
}

// A stored percentage reads as every reader of numbers does; no number is
// NaN, a gap in the line.
TEST(CloudFundStoreTest, PercentagesReadAsTheSharedTableSays) {
    auto mgr = std::make_shared<Mgr>();
    TCloudFundStore store(mgr);
    // The row must survive whatever the text is, so the size is asserted before the value. NaN
    // needs isnan, since it compares unequal even to itself.
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        mgr->table->answers[kRows] = {"20240102", std::string(c.text)};
        const auto rows = store.Rows();
        ASSERT_EQ(rows.size(), 1u);
        if (c.value) {
            EXPECT_EQ(rows[0].second, *c.value) << "'" << c.text << "'";
        } else {
            EXPECT_TRUE(std::isnan(rows[0].second)) << "'" << c.text << "'";
        }
    }
}

// The inner scope ends the store's life while the manager lives on, which lets the last check see
// what the destructor left behind.
TEST(CloudFundStoreTest, ARequestCarriesTheDatesAndCompletesOnlyWhenStored) {
    auto mgr = std::make_shared<Mgr>();
    int done = 0;
    {
        TCloudFundStore store(mgr);
        store.Request("20240101", "20240630", [&] { ++done; });
        EXPECT_EQ(mgr->request->item->params, (std::vector<std::string>{"startDate=20240101", "endDate=20240630"}));
        EXPECT_EQ(mgr->request->item->fired, 1);
        // A failed update must not run the callback; the successful one after it still does, so
        // the failure did not drop the request.
        mgr->request->onUpdate(false, 0, "timeout");
        EXPECT_EQ(done, 0);
        mgr->request->onUpdate(true, 0, "");
        EXPECT_EQ(done, 1);
    }
    // The store took its handler back when it went.
    EXPECT_FALSE(mgr->request->onUpdate);
}

// A null manager is a valid state: reads come back empty and a request is dropped. The callback
// fails the test if it ever runs.
TEST(CloudFundStoreTest, NoCloudStoreMeansNoRangeNoRowsAndNoRequest) {
    TCloudFundStore store(nullptr);
    EXPECT_FALSE(store.LocalRange());
    EXPECT_TRUE(store.Rows().empty());
    store.Request("1", "2", [] { FAIL(); });
}

}  // namespace
}  // namespace quotes::addin::test
