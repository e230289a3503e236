/*
 * Sends quotation and size-check commands to a simulated broker and checks what the download class
 * decodes from its answers. A command goes in as text, the report body that comes back is wrapped
 * as a wire answer, and the deserialized response is either decoded into records or handed over as
 * a report so its columns can be checked. Decoding is called directly rather than through a
 * started download, so these tests tie the command texts, the report format and the row decoding
 * together.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "export/datacube/VantorE2Types.h"
#include "export/datacube/tests/DataCubeTestSupport.h"
#include "export/datacube/uZrVantorE2Download.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/DataBroker.h"
#include "testkit/standin/QuoteMarket.h"
#include "testkit/standin/Universe.h"

namespace datacube {
namespace {

using namespace testkit::standin;

// The stand-in's broker over its own market: the commands the page sends
// give rows the download decodes.
class E2Standin : public ::testing::Test, protected datacubetest::DataCubeRig {
protected:
    std::vector<std::unique_ptr<TE2DataContext>> Decode(const std::string& ACommand) {
        const std::string body = broker.report(ACommand);
        std::vector<std::unique_ptr<TE2DataContext>> out;
        // A code the broker does not know gives an empty body, and there is no report to decode.
        if (body.empty())
            return out;
        screener::broker::TPelmoResponse response;
        response.Deserialize(testkit::pelmo::reportAnswer(body));
        TZrVantorE2Download download;
        download.Host = &host;
        download.ContextList = &out;
        // DecodeRows is called without DownLoad, so the running state is set by hand.
        download.SetState(qsStarted);
        download.DecodeRows(*response.Report);
        return out;
    }
    std::unique_ptr<screener::broker::TPelmoReport> Report(const std::string& ACommand) {
        screener::broker::TPelmoResponse response;
        response.Deserialize(testkit::pelmo::reportAnswer(broker.report(ACommand)));
        // The response ends with this call, so ownership of the report moves to the caller, which
        // must check it for null.
        return std::move(response.Report);
    }

    // Members are built in the order they stand here: the market needs the universe, and the
    // broker's callback reaches the market through this.
    const std::vector<Security> universe = makeUniverse(1);
    QuoteMarket market{universe, 1, std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours(2)};
    DataBroker broker{universe, 1, [this](const std::string& ACode) { return market.dayBars(ACode); }};
    datacubetest::RecordingHost host;
};

TEST_F(E2Standin, DailyAndWeeklyRowsOfAShare) {
    TE2RequestParams p;
    p.Funcs = E2Bit(eestOpen) | E2Bit(eestClose) | E2Bit(eestVolume) | E2Bit(eestStockPE) | E2Bit(eestFundUnitNet);
    const auto days = Decode(QuotationCommand("600000.SH", p));
    ASSERT_GT(days.size(), 100u);
    EXPECT_EQ(days[0]->ZelmCode, "600000.SH");
    EXPECT_EQ(days[0]->ZelmName, "浦发银行");
    EXPECT_EQ(days[0]->DateStr.size(), 8u);
    ASSERT_EQ(days[0]->Data.size(), 5u);
    EXPECT_FALSE(days[0]->Data[0].Null);
    EXPECT_GT(days[0]->Data[1].Number, 0);
    EXPECT_FALSE(days[0]->Data[3].Null);  // the ratio of a share
    EXPECT_TRUE(days[0]->Data[4].Null);   // no net value
    p.Period = kpWeek;
    const auto weeks = Decode(QuotationCommand("600000.SH", p));
    // A week has about five trading days: 250 days must give more than 41 and fewer than 62 weeks,
    // and about 50 are expected.
    EXPECT_LT(weeks.size(), days.size() / 4);
    EXPECT_GT(weeks.size(), days.size() / 6);
    // A week's close is its last day's.
    EXPECT_EQ(weeks.back()->DateStr, days.back()->DateStr);
    EXPECT_DOUBLE_EQ(weeks.back()->Data[1].Number, days.back()->Data[1].Number);
    EXPECT_TRUE(host.texts.empty());
}

TEST_F(E2Standin, SizeCheckAndUnknownCodes) {
    TE2RequestParams p;
    p.Period = kpMonth;
    const auto size = Report(SizeCheckCommand("600000.SH,000001.SZ", p));
    ASSERT_TRUE(size);
    ASSERT_EQ(size->RecCount(), 1);
    ASSERT_EQ(size->Columns.size(), 5u);
    EXPECT_EQ(size->Columns[2]->DataType, screener::broker::qdtInteger);
    // The first argument is the column and the second the record, which can only be 0 here.
    EXPECT_GT(size->GetValueAsFloat(1, 0), size->GetValueAsFloat(0, 0));
    EXPECT_GE(size->GetValueAsFloat(2, 0), 2);
    p.Funcs = E2Bit(eestClose);
    EXPECT_EQ(broker.report(QuotationCommand("999999.SH", p)), "");
    EXPECT_EQ(broker.report(SizeCheckCommand("999999.SH", p)), "");
}

}  // namespace
}  // namespace datacube
