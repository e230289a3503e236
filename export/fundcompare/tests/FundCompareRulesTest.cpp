// The comparison's rules: the parameter macros on given days, the commands
// and bodies the servers get, the values shown and the pages' addresses.
#include <gtest/gtest.h>

#include "core/contracts/tests/ContractFakes.h"
#include "export/fundcompare/FundCompareRules.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"

namespace fundcompare {
namespace {

using namespace std::chrono;

// No check is made that the day exists in its month, so each row below has to name a real date.
year_month_day Day(int y, unsigned m, unsigned d) { return year_month_day(year(y), month(m), day(d)); }

// Families may share a configuration yet keep separate choices: types 2 and 5 both read
// BrokerCompare but store their selections in different files, and so do types 3 and 4. Type 9 is
// no family of its own: it falls back to the fund's files and label, while its caption and sector
// stay empty.
TEST(FundCompareRules, FamiliesNameTheirFilesCaptionsAndSectors) {
    struct Case {
        TMoudleType type;
        const char *config, *selected, *label, *caption, *sector;
    } cases[] = {
        {1, "FundCompare", "FundSelectedIndex.dat", "基金名称：", "基金产品比较", ""},
        {2, "BrokerCompare", "BrokerSelectedIndex.dat", "理财产品名称：", "券商集合理财产品比较", "券商集合理财类"},
        {3, "PrivateSunScreenCompare", "PrivateSunSelectedIndex.dat", "阳光私募产品名称：", "阳光私募产品比较",
         "阳光私募类"},
        {4, "PrivateSunScreenCompare", "IntrustSelectedIndex.dat", "信托产品名称：", "信托产品比较", "信托产品类"},
        {5, "BrokerCompare", "FinancingSelectedIndex.dat", "理财产品名称：", "理财产品比较", ""},
        {9, "FundCompare", "FundSelectedIndex.dat", "基金名称：", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IndexFileName(c.type), c.config) << int(c.type);
        EXPECT_EQ(SelectedIndexFileName(c.type), c.selected) << int(c.type);
        EXPECT_EQ(ProductNameLabel(c.type), c.label) << int(c.type);
        EXPECT_EQ(WindowCaption(c.type), c.caption) << int(c.type);
        EXPECT_EQ(FundSubSectorName(c.type), c.sector) << int(c.type);
    }
}

// A value is a macro name with an optional remainder, mostly a signed shift. The $curYear and
// $curMonth shifts count months: January 2024 less 1 is December 2023, hence "2023" and "12". In
// $tomorrowDayMonth the day is added before the month shift: 30 March becomes 31 March, and a
// month back is clamped to 29 February. The other order would give 1 March.
TEST(FundCompareRules, MacrosExpandOnTheDayGiven) {
    struct Case {
        const char* value;
        year_month_day today;
        TMoudleType type;
        const char* out;
    } cases[] = {
        {"$zelmcode", Day(2024, 5, 31), 1, "zelmcode"},
        {"$now", Day(2024, 5, 31), 1, "20240531"},
        {"plain", Day(2024, 5, 31), 1, "plain"},
        // Month arithmetic keeps the day where the month has it.
        {"$month-3", Day(2024, 5, 31), 1, "20240229"},
        {"$month", Day(2024, 5, 31), 1, "20240531"},
        {"$month+1", Day(2024, 1, 31), 1, "20240229"},
        {"$year-1", Day(2024, 2, 29), 1, "20230228"},
        {"$year", Day(2024, 2, 29), 1, "20240229"},
        {"$year x", Day(2024, 2, 29), 1, "20240229"},
        {"$curYear-12", Day(2024, 5, 31), 1, "2023"},
        {"$curYear-1", Day(2024, 1, 15), 1, "2023"},
        {"$curYear-1", Day(2024, 2, 1), 1, "2024"},
        {"$curMonth-1", Day(2024, 1, 15), 1, "12"},
        {"$preStartYear", Day(2024, 7, 1), 1, "20240101"},
        {"$preStartYear-2", Day(2024, 7, 1), 1, "20220101"},
        {"$preEndYear-1", Day(2024, 7, 1), 1, "20221231"},
        // A one-character remainder is ignored.
        {"$preEndYear1", Day(2024, 7, 1), 1, "20231231"},
        {"$preEndYear", Day(2024, 7, 1), 1, "20231231"},
        {"$preStartMonth", Day(2024, 3, 17), 1, "20240301"},
        {"$preStartMonth-1", Day(2024, 3, 17), 1, "20240201"},
        {"$preStartMonth1", Day(2024, 3, 17), 1, "20240301"},
        {"$tomorrowDayMonth", Day(2024, 12, 31), 1, "20250101"},
        {"$tomorrowDayMonth-1", Day(2024, 3, 30), 1, "20240229"},
        // Funds report within 24 days of a quarter's end.
        {"$reportDate", Day(2024, 12, 15), 1, "20240930"},
        {"$reportDate", Day(2024, 1, 10), 1, "20230930"},
        {"$reportDate", Day(2024, 2, 1), 1, "20231231"},
        {"$reportDate", Day(2024, 4, 24), 1, "20231231"},
        {"$reportDate", Day(2024, 4, 25), 1, "20240331"},
        {"$reportDate", Day(2024, 7, 25), 1, "20240630"},
        // Broker products within a month.
        {"$reportDate", Day(2024, 1, 31), 2, "20230930"},
        {"$reportDate", Day(2024, 4, 30), 2, "20231231"},
        {"$reportDate", Day(2024, 5, 1), 2, "20240331"},
        {"$reportDate", Day(2024, 8, 1), 2, "20240630"},
        {"$reportDate", Day(2024, 8, 1), 3, ""},
    };
    // The $reportDate rows sit on both sides of a limit. For type 1, 31 March plus 24 days is 24
    // April, so that day still gives the December quarter and 25 April is the first to give March.
    // For type 2 the change falls between 30 April and 1 May.
    for (const Case& c : cases) {
        const std::optional<std::string> v = ExpandParamValue(c.value, c.today, c.type);
        // A missing value and an empty one differ: type 3 has no report date and still yields a
        // value, the empty string. The check comes first because the next line dereferences v.
        ASSERT_TRUE(v) << c.value;
        EXPECT_EQ(*v, c.out) << c.value << " on " << int(c.today.year()) << "-" << unsigned(c.today.month()) << "-"
                             << unsigned(c.today.day()) << " type " << int(c.type);
    }
    // A month shift that cannot be read gives no value at all, which is how AssembleCommand learns
    // that a function has to be left out.
    EXPECT_FALSE(ExpandParamValue("$month-x", Day(2024, 5, 31), 1));
}

// The id list and the function part are chosen independently. The flag alone decides the ids,
// while the type, compared without regard to case, and the presence of parameters decide what is
// asked.
TEST(FundCompareRules, OnlyIndexFunctionsWithParametersMakeTheCommand) {
    const std::vector<TIndexEntry> entries = {
        {"1", "F1", "index", {"a", "b"}, true},
        {"2", "F2", "Index", {"c"}, false},
        // Other types and functions without parameters are shown, not asked.
        {"3", "F3", "info", {"d"}, true},
        {"4", "F4", "index", {}, false},
        // A month shift that is no number leaves its function out.
        {"5", "F5", "index", {"$month-x"}, true},
    };
    const TAssembledCommand c = AssembleCommand(entries, Day(2024, 5, 31), 1);
    // Entry 5 keeps its id here although its function is dropped below, and entry 2 is missing
    // here although F2 is asked.
    EXPECT_EQ(c.IndexList, "1,3,5");
    EXPECT_EQ(c.FunctionPart, "F1(a,b);F2(c)");
    // Only a function whose parameter failed to expand is reported as skipped. F3 and F4 are left
    // out of the command without a message.
    ASSERT_EQ(c.Skipped.size(), 1u);
    // The message has to quote the parameter text, so that a reader can find it in the
    // configuration.
    EXPECT_NE(c.Skipped[0].find("$month-x"), std::string::npos);

    const std::string command = IndexQueryCommand(c.FunctionPart, "000001.OF");
    using namespace std::string_literals;
    // The body ends with a zero byte. The s suffix keeps that byte in the expected string, where a
    // plain literal would be cut off at it.
    EXPECT_EQ(IndexQueryBody(command), "x\t..matrix2 functions=[F1(a,b);F2(c)] zelmcode=[000001.OF]\0"s);
    // The command is written in UTF-8 and sent in code page 936, so the two Chinese characters
    // shrink from three bytes each to two.
    EXPECT_EQ(IndexQueryBody(IndexQueryCommand("F(基金)", "1")),
              "x\t..matrix2 functions=[F(\xBB\xF9\xBD\xF0)] zelmcode=[1]\0"s);
}

// The values of one answer: two columns the user does not see, then one per
// index function.
TEST(FundCompareRules, AnswerColumnsBecomeShownValues) {
    namespace pelmo = testkit::pelmo;
    using pelmo::raw;
    // IndexValueOfColumn counts from the first index function, so k = 0 is RATE in column 2 and k
    // = 9 is DIVIDE in column 11. With 12 columns, k = 10 is the first to lie past the end.
    const std::vector<pelmo::Column> columns = {
        {"CODE", pelmo::String},   {"NAME", pelmo::String},    {"RATE", pelmo::Double}, {"SCALE", pelmo::Double},
        {"COUNT", pelmo::Integer}, {"NONE", pelmo::Double},    {"TEXT", pelmo::String}, {"BLANK", pelmo::String},
        {"DAY", pelmo::Char8Date}, {"SMALL", pelmo::SmallInt}, {"BYTE", pelmo::Byte},   {"DIVIDE", pelmo::Double},
    };
    // Each cell is written in the width its column type calls for, and text goes in as code page
    // 936. The expected values are UTF-8, so the conversion is tested as well.
    const std::vector<std::vector<std::string>> rows = {
        {"000001.OF", platform::text::utf8ToCp936("华夏成长"), raw<double>(0.1234), raw<double>(1234567.891),
         raw<std::int32_t>(7), raw<double>(-1e-9), platform::text::utf8ToCp936(" 股票型 "), "  ",
         raw<std::uint16_t>(45443), raw<std::int16_t>(3), raw<std::uint8_t>(5), raw<double>(10)}};
    screener::broker::TPelmoResponse response;
    response.Deserialize(pelmo::reportAnswer(pelmo::encodeReport(3, columns, rows)));
    // These pointers are borrowed from the report's columns, so the response has to outlive them.
    std::vector<const screener::broker::TPelmoReportColumn*> cols;
    for (const auto& c : response.Report->Columns)
        cols.push_back(c.get());
    // The leading $result may be left out, as "+1" and "*100" show. A null is recognised before
    // the arithmetic; otherwise -1e-9 times 100 would come out as a figure. Rounding comes last:
    // 0.1234 * 0.5 = 0.0617 is shown as 0.06, and 1234567.891 / 1000 as 1,234.57.
    struct Case {
        std::size_t k;
        const char* result;
        const char* shown;
    } cases[] = {
        {0, "$result*100", "12.34"},      // the factor applied, two decimals
        {0, "$result*0.5", "0.06"},       // a fraction, whatever the user's locale
        {0, "$result*abc", "-"},          // an operand that is no number makes no figure
        {1, "", "1,234,567.89"},          // thousands separators
        {1, "$result/1000", "1,234.57"},  // divided
        {2, "+1", "8.00"},                // Integer: two decimals, no separators
        {3, "*100", "-"},                 // exactly the null value
        {4, "", "股票型"},                // trimmed text
        {5, "", "-"},                     // blank text
        {6, "", "20240531"},              // a date (day 45443) as its text
        {7, "-1", "2.00"},                // SmallInt
        {8, "", "5"},                     // other numbers: shortest text
        {9, "/0", "-"},                   // no number from a division by 0
        {10, "", "-"},                    // a column the answer lacks
        {11, "", "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexValueOfColumn(cols, c.k, c.result), c.shown) << c.k << " " << c.result;
}

// With 35 codes the limit falls inside the list, so the test can look for the last code kept and
// the first one dropped.
TEST(FundCompareRules, PagesListThirtyEncodedCodesAtMost) {
    std::vector<std::string> codes;
    // Starting from 100001 gives each code six digits, so no code can be found as part of another.
    for (int i = 1; i <= 35; ++i)
        codes.push_back(std::to_string(100000 + i) + ".OF");
    const std::string url = ComparePageUrl(1, "127.0.0.1:8080", "101,102", codes);
    EXPECT_EQ(url.rfind("http://127.0.0.1:8080/fendralweb/FundCompare.aspx?indexList=101,102&fundList=100001.OF,", 0),
              0u)
        << url;
    EXPECT_NE(url.find("100030.OF"), std::string::npos);
    EXPECT_EQ(url.find("100031.OF"), std::string::npos);
    // Values a server sent cannot add parameters: each is encoded, the commas stay.
    EXPECT_EQ(ComparePageUrl(2, "http://h", "a&b,c", {"x y", "1&fundList=2"}),
              "http://h/fendralweb/BrokerProductCompare.aspx?indexList=a%26b,c&productList=x%20y,1%26fundList%3D2");
    // Types 3 and 4 share one page, so only the product codes in the address tell them apart.
    EXPECT_EQ(ComparePageUrl(3, "h", "7", {"P1"}),
              "http://h/fendralweb/PrivateSunScreenProductCompare.aspx?indexList=7&productList=P1");
    EXPECT_EQ(ComparePageUrl(4, "h", "7", {"P1"}),
              "http://h/fendralweb/PrivateSunScreenProductCompare.aspx?indexList=7&productList=P1");
    // The page for type 5 takes no index list, so the "7" passed in is dropped.
    EXPECT_EQ(ComparePageUrl(5, "h", "7", {"LC000001", "LC000002"}),
              "http://h/fendralweb/FinanceProductCompare.aspx?productList=LC000001,LC000002");
    // A type without a page gives an empty address, not a fallback to the fund page.
    EXPECT_EQ(ComparePageUrl(6, "h", "7", {"P1"}), "");
}

// The host in the address, or the alias when one is given, is looked up among the session's
// servers by name without regard to case. Path and query are kept and the fragment is dropped.
TEST(FundCompareRules, SessionServersReplaceTheHostAlias) {
    zrfakes::Session session;
    session.servers.push_back(TZrServerItem("FENDRALWEB", "10.0.0.5:81", 1, 81, "web"));
    session.servers.push_back(TZrServerItem("PelmoDataServer", "10.0.0.6", 2, 0, "broker"));
    struct Case {
        const char *url, *alias, *out;
    } cases[] = {
        {"http://fendralweb/BrokerPlatformWeb/a.aspx?x=1#top", "", "http://10.0.0.5:81/BrokerPlatformWeb/a.aspx?x=1"},
        {"http://anything:8080/p/q.aspx", "PELMODATASERVER", "http://10.0.0.6:8080/p/q.aspx"},
        // A host no server is called: no address at all.
        {"http://nowhere/BrokerPlatformWeb/b.aspx", "", "http:///BrokerPlatformWeb/b.aspx"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveSessionServerUrl(c.url, &session, c.alias), c.out) << c.url;
    // Without a session there is nothing to look up, and the address comes back unchanged instead
    // of losing its host.
    EXPECT_EQ(ResolveSessionServerUrl("http://x/y", nullptr, ""), "http://x/y");
    // The first argument becomes the host as it stands, which is the form that
    // ResolveSessionServerUrl can later replace by a real address.
    EXPECT_EQ(RecommendUrlTemplate("FENDRALWEB", "S"),
              "http://FENDRALWEB/BrokerPlatformWeb/RecommendStock/RecommendMain.aspx?UserType=S&Page=record");
}

// Currencies go out one higher than the position ticked, so {0} becomes [1] and {5} becomes [6],
// while states go out unchanged. With nothing ticked both send 0, whereas issuers and keyword send
// empty brackets.
TEST(FundCompareRules, BankQueriesSendTheTickedFiltersInBrackets) {
    struct Case {
        std::vector<std::string> issuers;
        std::vector<int> states, currencies;
        const char *keyword, *command;
    } cases[] = {
        {{},
         {1, 2},
         {0},
         "",
         "report name=Fund.FundComparison.BankFinancingProducts issuer=[] productState=[1,2] currencyType=[1] "
         "productKey=[]"},
        {{"工商银行", "招商银行"},
         {},
         {},
         "稳健",
         "report name=Fund.FundComparison.BankFinancingProducts issuer=[工商银行,招商银行] productState=[0] "
         "currencyType=[0] productKey=[稳健]"},
        // A bracket would end the keyword's list early.
        {{"a]b"},
         {0, 5},
         {5},
         "a]b[",
         "report name=Fund.FundComparison.BankFinancingProducts issuer=[ab] productState=[0,5] currencyType=[6] "
         "productKey=[ab]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BankProductsCommand(c.issuers, c.states, c.currencies, c.keyword), c.command);
    // An empty command gives an empty body, without even a length of 0. Otherwise the length
    // counts encoded bytes, low byte first: "a" and one two-byte character make 3, so the whole
    // body has 4 + 3 = 7 bytes.
    EXPECT_EQ(LengthPrefixedBody(""), "");
    // 4 code page 936 bytes after their length.
    EXPECT_EQ(LengthPrefixedBody("a基"), std::string("\x03\x00\x00\x00"
                                                     "a\xBB\xF9",
                                                     7));
}

}  // namespace
}  // namespace fundcompare
