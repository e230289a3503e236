/*
 * Checks the bank financing model with no window: the query text built from filters, the clean-up
 * of typed numbers, the grid layouts, the region and bank lists, the column file and the row
 * export. Broker answers are encoded in memory with the testkit and passed through Decode, so the
 * readers work on a decoded report. Tests share no state; each builds its own grid. ASSERT guards
 * the sizes and pointers that later lines index or dereference, while EXPECT lets the remaining
 * checks go on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/Text.h"
#include "reportcentre/financing/BankFinancingModel.h"
#include "reportcentre/grid/ReportGrid.h"
#include "reportcentre/tests/ReportFixture.h"
#include "testkit/TempDir.h"

namespace reportcentre::financing {
namespace {

using reportcentre::tests::Decode;
namespace pelmo = testkit::pelmo;

// The whole text is compared, so order and spacing count too. A date range that is on sends
// Filter=1 with its begin and end; one that is off sends only Filter=0. An empty list such as
// ConceptSector still sends its name with nothing after the equals sign.
TEST(BankFinancingQuery, FiltersGiveTheParametersInTheBrokersOrder) {
    TBankFinancingFilters f;
    f.IssuerIDs = {"B001", "B007"};
    f.SaleStatus = {"1", "2"};
    f.SaleStart = {true, "20261001", "20270301"};
    f.ProfitEnd = {true, "20260101", "20261231"};
    f.Entrust = {"0"};
    f.ProfitType = {"3"};
    f.Currency = {"1"};
    f.AssetType = {"0"};
    f.BusinessModel = {"0"};
    f.Liquidity = {"4"};
    f.ConceptSector = {};
    f.IssueTarget = {"1", "3"};
    f.RegionCode = "310000";
    // The second member is a zero-based choice and is sent as a one-based state: 2 gives
    // consignDayState=3, and 0 below gives yearProfitLowestPreplanedState=1. State 0 is left for a
    // filter that is off, which also drops its Benchmark part.
    f.ConsignDay = {true, 2, "90"};
    f.YearProfitLowest = {true, 0, "4.5"};
    f.Keyword = "稳健";
    EXPECT_EQ(BuildProductQuery(f),
              "report name=Financing.FinancingProductFilter2  "
              " issuerID=B001,B007 salingStatus=1,2"
              " salingStartDateFilter=1 salingStartDateBegin=20261001 salingStartDateEnd=20270301"
              " salingEndDateFilter=0 profitStartDateFilter=0"
              " profitEndDateFilter=1 profitEndDateBegin=20260101 profitEndDateEnd=20261231"
              " entrustPeriod=0 profitType=3 currency=1 assetType=0 businessModel=0 liquidityType=4 conceptSector="
              " issueTarget=1,3 regionCode=310000"
              " consignDayState=3 consignDayBenchmark=90 keepRateState=0 yearProfitUpperPreplanedState=0"
              " yearProfitLowestPreplanedState=1 yearProfitLowestPreplanedBenchmark=4.5"
              " actualYearProfitRateState=0 collectTopState=0 preplanCollectingMoneyState=0"
              " keyword=[稳健]");
}

// Default filters treat their empty parts differently: issuerID stays with an empty value, the
// region becomes "all", and the keyword part is left out altogether.
TEST(BankFinancingQuery, NoBankAndNoKeywordLeaveTheirParts) {
    const std::string q = BuildProductQuery({});
    EXPECT_NE(q.find("  issuerID= salingStatus="), std::string::npos);
    EXPECT_NE(q.find(" regionCode=all "), std::string::npos);
    EXPECT_EQ(q.find("keyword"), std::string::npos);
}

// Spaces and equals signs may stay because the brackets hold them together, so "x=y issuerID=1"
// adds no second issuerID parameter. Typed brackets are removed, as they would end the value
// early: "[x]]" is sent as [x].
TEST(BankFinancingQuery, TheKeywordStaysOneBracketedValue) {
    const struct {
        const char* Typed;
        const char* Sent;
    } cases[] = {
        {"a b", " keyword=[a b]"},
        {"x=y issuerID=1", " keyword=[x=y issuerID=1]"},
        {"[x]]", " keyword=[x]"},
    };
    for (const auto& c : cases) {
        TBankFinancingFilters f;
        f.Keyword = c.Typed;
        const std::string q = BuildProductQuery(f);
        // The keyword is the last parameter, so comparing the tail also proves that nothing
        // follows the closing bracket.
        EXPECT_EQ(q.substr(q.size() - std::string(c.Sent).size()), c.Sent) << c.Typed;
    }
}

// Unfinished input such as "", "-" or "12." is kept, so a number can be typed character by
// character. The length cut comes before the leading zeros go: "0012345" with 5 becomes "00123"
// and then "123", where the other order would give "12345". A full-width digit does not count as a
// digit.
TEST(BankFinancingNumberEdit, KeepsPlainNumbersAndTurnsTheRestToZero) {
    const struct {
        const char* In;
        int Max;
        const char* Out;
    } cases[] = {
        {"007.50", 16, "7.50"}, {"1.2.3", 16, "0"},    {"5-", 16, "0"},       {"--5", 16, "0"},   {"a1", 16, "0"},
        {"", 16, ""},           {"-", 16, "-"},        {"-0", 16, "-0"},      {"-007", 16, "-7"}, {"000", 16, "0"},
        {"12.", 16, "12."},     {"123456", 4, "1234"}, {"0012345", 5, "123"}, {"５", 16, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeNumberText(c.In, c.Max), c.Out) << c.In;
}

TEST(BankFinancingGrids, TheResultGridHasItsBandsColumnsAndStartingColumns) {
    TZrReportGrid grid;
    BuildGridColumns(grid, BankGridLayout(kQueryGrid));
    ASSERT_EQ(grid.BandCount(), 6);
    EXPECT_TRUE(grid.ShowBandCaption);
    EXPECT_TRUE(grid.Band(0).Fixed);
    EXPECT_FALSE(grid.Band(1).Fixed);
    EXPECT_EQ(grid.Band(1).Caption, "基本资料");
    // Columns per band, 49 in all.
    const int counts[] = {5, 7, 8, 9, 7, 13};
    for (int b = 0; b < 6; ++b)
        EXPECT_EQ(grid.Band(b).ColumnCount(), counts[b]) << b;
    EXPECT_EQ(grid.Band(0).Column(0).ColumnType(), wctSeqNo);
    EXPECT_EQ(grid.Band(5).Column(5).DataFormat, "0.00");    // 管理费率
    EXPECT_EQ(grid.Band(4).Column(5).DataFormat, "0.0000");  // 销售规模(亿元)
    EXPECT_TRUE(grid.GetColumnByName("发行人")->Visible);
    EXPECT_FALSE(grid.GetColumnByName("代码")->Visible);
    EXPECT_TRUE(grid.GetColumnByName("发售地区")->Visible);
    EXPECT_FALSE(grid.GetColumnByName("购买渠道")->Visible);

    screener::broker::TPelmoReport empty;
    BuildEmptyReport(grid, empty);
    // One less than the grid's 49 columns, which fits a sequence-number column that takes no value
    // from the report.
    EXPECT_EQ(empty.Columns.size(), 48u);

    TZrReportGrid banks;
    BuildGridColumns(banks, BankGridLayout(kBankGrid));
    ASSERT_EQ(banks.BandCount(), 1);
    EXPECT_FALSE(banks.ShowBandCaption);
    EXPECT_EQ(banks.Band(0).ColumnCount(), 4);
    EXPECT_TRUE(banks.Band(0).Column(3).Visible);
}

// Report text travels in code page 936, while the expected values in these tests are UTF-8.
std::string Cp(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

TEST(BankFinancingRegions, ProvincesAndCitiesWithTheirInitials) {
    const auto report = Decode(pelmo::encodeTextReport(
        {"P", "C", "N", "K"}, {{Cp("上海市"), "310000", Cp("黄浦区,浦东新区"), "310101,310115"},
                               {Cp("香港特别行政区"), "810000", Cp("中西区"), "810001"},
                               {Cp("澳门"), "820000", "", ""},
                               {Cp("台湾省"), "710000", "", ""},
                               {Cp("内蒙古自治区"), "150000", Cp("呼和浩特市,锡林郭勒盟"), "150100,152500"}}));
    ASSERT_TRUE(report);
    const std::vector<TRegionProvince> regions = ReadRegions(*report);
    // Five rows go in and two provinces come out: the Hong Kong, Macau and Taiwan rows are
    // dropped, whether or not they list cities. Inner Mongolia therefore moves up to index 1.
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].Province.Name, "上海市");
    EXPECT_EQ(regions[0].Province.Initials, "SH");
    ASSERT_EQ(regions[1].Cities.size(), 2u);
    // City names and codes are paired by their position in the two comma lists. The initials omit
    // the closing unit word, here 盟, just as 上海市 gives SH.
    EXPECT_EQ(regions[1].Cities[1].Initials, "XLGL");
    EXPECT_EQ(regions[1].Cities[1].Code, "152500");
    const std::vector<TRegionEntry> list = RegionList(regions);
    // The flat list holds provinces and cities alike: 2 provinces plus 2 cities each make 6.
    ASSERT_EQ(list.size(), 6u);
    ASSERT_NE(FindRegionByInitials(list, "sh"), nullptr);
    EXPECT_EQ(FindRegionByInitials(list, "sh")->Name, "上海市");
    // Initials match in either case but only as a whole, so a bare "S" finds nothing although "SH"
    // is listed.
    EXPECT_EQ(FindRegionByInitials(list, "S"), nullptr);
    EXPECT_EQ(FindRegionByInitials(list, "ZZ"), nullptr);
    EXPECT_EQ(RegionCodeOf(list, "浦东新区"), "310115");
    // "全部" and an empty name both give the code that the query sends when no region is chosen.
    EXPECT_EQ(RegionCodeOf(list, "全部"), "all");
    EXPECT_EQ(RegionCodeOf(list, ""), "all");
}

TEST(BankFinancingBanks, TypesWithTheirBanksAndCodes) {
    const auto report = Decode(pelmo::encodeTextReport(
        {"T", "K", "N", "C"}, {{Cp("国有控股商业银行"), "1", Cp("工商银行,农业银行"), "B001,B002"},
                               {Cp("城市商业银行"), "4", Cp("上海银行"), "B101"}}));
    ASSERT_TRUE(report);
    const std::vector<TBankType> types = ReadBankTypes(*report);
    ASSERT_EQ(types.size(), 2u);
    ASSERT_EQ(types[0].Banks.size(), 2u);
    EXPECT_EQ(types[0].Banks[1].Name, "农业银行");
    EXPECT_EQ(types[0].Banks[1].Code, "B002");
    // Expansion is decided by the type's name alone; its code and its banks are not passed in.
    EXPECT_TRUE(IsExpandedBankType(types[0].Name));
    EXPECT_FALSE(IsExpandedBankType(types[1].Name));
}

TEST(BankFinancingColumns, TheColumnFileShowsOnlyItsColumnsAndItsAbsenceNothingChanges) {
    testkit::TempDir dir;
    const std::filesystem::path file = BankColumnFile(dir.path());
    EXPECT_EQ(file, dir.path() / "Config" / "BankColumn.txt");
    // A missing file gives no value rather than an empty list, so a caller can keep the default
    // columns instead of hiding them all.
    EXPECT_FALSE(ReadColumnFile(file).has_value());
    WriteColumnFile(file, {"托管人", "购买渠道"});
    const auto captions = ReadColumnFile(file);
    ASSERT_TRUE(captions.has_value());
    TZrReportGrid grid;
    BuildGridColumns(grid, BankGridLayout(kQueryGrid));
    ApplyVisibleColumns(grid, *captions);
    int visible = 0;
    for (const std::string& c : ConfigurableColumns(grid))
        visible += grid.GetColumnByName(c)->Visible ? 1 : 0;
    EXPECT_EQ(visible, 2);
    EXPECT_TRUE(grid.GetColumnByName("购买渠道")->Visible);
    EXPECT_FALSE(grid.GetColumnByName("币种")->Visible);
    // The fixed columns keep their own state.
    EXPECT_TRUE(grid.GetColumnByName("产品名称")->Visible);
    // The 49 columns less the 5 of the fixed band, which is why 产品名称 stays visible though the file
    // does not name it.
    EXPECT_EQ(ConfigurableColumns(grid).size(), 44u);
}

TEST(BankFinancingExport, SelectedRowsGoInSelectionOrderBelowTheCaptions) {
    TZrReportGrid grid;
    reportcentre::tests::AddBand(grid, {"序号", "代码", "名称"}, true);
    const auto report = Decode(pelmo::encodeReport(2, {{"", pelmo::String}, {"", pelmo::Memo}},
                                                   {{"P1", Cp("一\r\n二")}, {"P2", Cp("三\n四")}, {"P3", Cp("五")}}));
    ASSERT_TRUE(report);
    grid.SetReport(report.get());
    grid.Bind();
    // Row numbers start at 1, and their order is the order of the output: 3 then 1 gives P3 before
    // P1.
    const std::vector<int> rows = {3, 1};
    const auto out = ExportRows(grid, &rows);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], (std::vector<std::string>{"序号", "代码", "名称"}));
    EXPECT_EQ(out[1][1], "P3");
    EXPECT_EQ(out[2][1], "P1");
    // A CR LF pair becomes a single space, which keeps the cell on one line.
    EXPECT_EQ(out[2][2], "一 二");
    // A null selection means every row: three of data and one of captions.
    EXPECT_EQ(ExportRows(grid, nullptr).size(), 4u);
}

}  // namespace
}  // namespace reportcentre::financing
