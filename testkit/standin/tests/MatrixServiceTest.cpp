/*
 * Calls the matrix service's answer() directly with SOAP text built by small helpers, so no HTTP
 * server is involved. Replies are read back by plain text search, and the Base64 data block is
 * unpacked byte by byte and compared with value(), which gives the same figure without the wire
 * format. The last test hands the service a market's day bars and recomputes each bar-based item
 * from those bars. Universe, service and market are built from the same seed within a test,
 * because the figures are compared across them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/text/Base64.h"
#include "testkit/standin/MatrixService.h"
#include "testkit/standin/QuoteMarket.h"

namespace testkit::standin {
namespace {

// Both arguments are pasted in unescaped, so they must be well-formed XML already. ACodes brings
// its own enclosing element, which lets an empty string leave the code list out altogether.
std::string Request(const std::string& AItems, const std::string& ACodes) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<GetMarketData xmlns=\"http://tarsk.example/MatrixDataService/\"><request><Type>TimePoint</Type><Code/>"
           "<Items>" +
           AItems + "</Items>" + ACodes + "</request></GetMarketData></soap:Body></soap:Envelope>";
}

std::string Item(const char* AName) {
    return std::string("<DataItemDef><qeName/><ID>0</ID><Name>") + AName +
           "</Name><FieldName/><NameCN/><DataType>ptDouble</DataType><Cachable>false</Cachable><Params/></DataItemDef>";
}

std::string Between(const std::string& AText, const std::string& AOpen, const std::string& AClose) {
    const auto from = AText.find(AOpen);
    if (from == std::string::npos)
        return {};
    const auto start = from + AOpen.size();
    // When AClose is missing, find gives npos and the count is larger than what remains, so substr
    // stops at the end and the rest of the text is returned.
    return AText.substr(start, AText.find(AClose, start) - start);
}

std::string FirstShare(const std::vector<Security>& AUniverse) {
    for (const Security& s : AUniverse)
        if (kindOf(s) == Kind::Share)
            return s.code;
    return {};
}

TEST(MatrixService, AnswersTheAskedSharesRowByRow) {
    const std::vector<Security> universe = makeUniverse(3);
    const MatrixService matrix(universe, 3);
    const std::string share = FirstShare(universe);
    // An index and an unknown code have no row.
    const HttpAnswer a = matrix.answer(Request(
        Item("PE") + Item("VOLRATIO5"), "<ZelmCodes><string>000001.SH," + share + ",999999.XX</string></ZelmCodes>"));
    ASSERT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(Between(a.body, "<Status>", "</Status>"), "Success");
    // Two items were asked; the third column is the code itself, which comes first.
    EXPECT_EQ(Between(a.body, "<ColumnCount>", "</ColumnCount>"), "3");
    EXPECT_EQ(Between(a.body, "<RowCount>", "</RowCount>"), "1");
    EXPECT_NE(a.body.find("<DataColumn><Name>0</Name><Type>ptZelmCode</Type>"), std::string::npos);
    EXPECT_NE(a.body.find("<DataColumn><Name>VOLRATIO5</Name><Type>ptDouble</Type>"), std::string::npos);
    const std::optional<std::string> data = platform::text::base64DecodeStrict(Between(a.body, "<Data>", "</Data>"));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->size(), 16u + 8u + 8u);  // the code in 16 bytes, two doubles
    // c_str() ends at the first zero byte, so a nine-character code compares equal without the
    // seven bytes that pad it to 16.
    EXPECT_EQ(std::string(data->c_str()), share);
    double pe = 0, ratio = 0;
    // memcpy because a double inside a string's buffer need not be aligned. The offsets 16 and 24
    // follow the order of the items in the request.
    std::memcpy(&pe, data->data() + 16, 8);
    std::memcpy(&ratio, data->data() + 24, 8);
    EXPECT_EQ(pe, matrix.value("PE", share));
    EXPECT_EQ(ratio, matrix.value("VOLRATIO5", share));
    // This service got no day bars, so the ratio is a drawn one and is only checked for its range.
    EXPECT_TRUE(ratio >= 0.3 && ratio <= 4.0) << ratio;
    // NaN never compares equal, not even to itself, hence isnan.
    EXPECT_TRUE(std::isnan(matrix.value("PE", "000001.SH")));
}

TEST(MatrixService, WithoutCodesEveryShareAndBadRequestsFault) {
    const std::vector<Security> universe = makeUniverse(3);
    const MatrixService matrix(universe, 3);
    std::size_t shares = 0;
    for (const Security& s : universe)
        shares += kindOf(s) == Kind::Share;
    const HttpAnswer all = matrix.answer(Request(Item("PB"), ""));
    EXPECT_EQ(Between(all.body, "<RowCount>", "</RowCount>"), std::to_string(shares));
    EXPECT_GT(shares, 1000u);
    // An unknown item, no items at all, broken XML, and well-formed XML that is no envelope.
    for (const std::string& body :
         {Request(Item("NOSUCH"), ""), Request("", ""), std::string("<not xml"), std::string("<a/>")}) {
        const HttpAnswer a = matrix.answer(body);
        EXPECT_EQ(a.status, 500) << body;
        EXPECT_NE(a.body.find("<faultstring>"), std::string::npos) << body;
    }
}

// With the market's day bars the quote items are the bars' figures, as
// the quote pages show them: the last close (and the earnings per share of
// it and the drawn PE), its 20-day change, its rise over the 20 days' high
// before it, the last volume on the 5 days' before, the 5 days' on the 20's.
TEST(MatrixService, TheQuoteItemsAreTheMarketsDayBars) {
    const std::vector<Security> universe = makeUniverse(1);
    // 02:00 UTC is 10:00 on the servers' clock, so the newest bar is that of a day still trading.
    const QuoteMarket market(universe, 1,
                             std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours(2));
    // The callback holds the market by reference, so the market must be declared first and outlive
    // the service.
    const MatrixService matrix(universe, 1, [&](const std::string& ACode) { return market.dayBars(ACode); });
    for (const std::string code : {std::string("600036.SH"), FirstShare(universe)}) {
        SCOPED_TRACE(code);
        const std::vector<quote::Bar> bars = market.dayBars(code);
        // The newest bar and the 20 before it.
        ASSERT_GE(bars.size(), 21u);
        const std::size_t n = bars.size();
        const double last = static_cast<double>(bars[n - 1].close);
        int64_t high = 0;
        double before5 = 0, last5 = 0, last20 = 0;
        // The newest bar is left out of the high; otherwise the rise over it could never be
        // positive.
        for (std::size_t i = n - 21; i < n - 1; ++i)
            high = std::max(high, bars[i].high);
        // Walks back from the newest bar, i = 0. The 20-day and 5-day means include it, while
        // before5 takes i = 1 to 5.
        for (std::size_t i = 0; i < 20; ++i) {
            const double v = static_cast<double>(bars[n - 1 - i].volume);
            last20 += v / 20;
            last5 += i < 5 ? v / 5 : 0;
            before5 += i >= 1 && i <= 5 ? v / 5 : 0;
        }
        // Bar prices are in hundredths: 4000 is 40.00. The tolerance is half of the second
        // decimal, so a figure rounded to two decimals passes.
        EXPECT_NEAR(matrix.value("CLOSE", code), last / 100, 0.005);
        EXPECT_NEAR(matrix.value("EPS", code), last / 100 / matrix.value("PE", code), 0.005);
        EXPECT_NEAR(matrix.value("CHGPCT20", code), (last / static_cast<double>(bars[n - 21].close) - 1) * 100, 0.005);
        EXPECT_NEAR(matrix.value("BREAKOUT20", code), (last / static_cast<double>(high) - 1) * 100, 0.005);
        EXPECT_NEAR(matrix.value("VOLRATIO5", code), static_cast<double>(bars[n - 1].volume) / before5, 0.005);
        EXPECT_NEAR(matrix.value("VOLCHG5", code), (last5 / last20 - 1) * 100, 0.005);
    }
    // The drawn items stay the seed's.
    const MatrixService drawn(universe, 1);
    EXPECT_EQ(matrix.value("PE", "600036.SH"), drawn.value("PE", "600036.SH"));
    EXPECT_EQ(matrix.value("DIVYIELD", "600036.SH"), drawn.value("DIVYIELD", "600036.SH"));
}

}  // namespace
}  // namespace testkit::standin
