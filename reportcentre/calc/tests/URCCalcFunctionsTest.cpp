/*
 * Checks the calculators' screen-free helpers by calling them directly: key filtering and code
 * texts, grouped number reading, help and sector choices, and the cells and chart that the beta
 * and WACC exports build. The export tests pass small grids and lookup functions in place of a
 * form, where an empty optional plays the part of a control that does not exist. The tests share
 * no state and may run in any order.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/URCCalcLayouts.h"
#include "testkit/NumberTexts.h"

namespace reportcentre::calc::tests {
namespace {

TEST(URCCalcKeys, TheNumberEditsKeyFilter) {
    const std::string full(21, '1');
    // The field after is the text the filter returns. An accepted character is not yet in it ("12"
    // with the key 3 stays "12"); Enter is the key that rewrites it, to two decimals, with "abc"
    // read as 0.00.
    struct Case {
        std::string text;
        char32_t key;
        bool accept;
        bool moveNext;
        std::string after;
    } cases[] = {
        {"12", U'3', true, false, "12"},           {"12", U'.', true, false, "12"},
        {"1.2", U'.', false, false, "1.2"},  // a second "." is refused
        {"12", U'a', false, false, "12"},          {"12", U'-', false, false, "12"},
        {"12", kKeyBackspace, true, false, "12"},  {"1,234.5", kKeyEnter, false, true, "1,234.50"},
        {"abc", kKeyEnter, false, true, "0.00"},   {std::string(20, '1'), U'1', true, false, std::string(20, '1')},
        {full, U'1', false, false, full},  // at 21 characters every key is refused
        {full, kKeyBackspace, false, false, full},
    };
    for (const Case& c : cases) {
        const TNumberKeyOutcome out = FilterNumberKey(c.text, c.key);
        // The key is cast because C++20 deletes the stream output of a char32_t; the failure text
        // shows its number.
        EXPECT_EQ(out.Accept, c.accept) << c.text << " " << static_cast<int>(c.key);
        EXPECT_EQ(out.MoveNext, c.moveNext) << c.text;
        EXPECT_EQ(out.Text, c.after) << c.text;
    }
}

TEST(URCCalcKeys, CodeEntryRules) {
    // The managers take warrants; the forms then refuse them.
    EXPECT_TRUE(IsCodeEntryType("QZ"));
    EXPECT_FALSE(IsCalculatorStockType("QZ"));
    EXPECT_TRUE(IsCalculatorStockType("A"));
    EXPECT_TRUE(IsCalculatorStockType("B"));
    EXPECT_FALSE(IsCodeEntryType("J"));
    EXPECT_FALSE(IsCalculatorStockType(""));
    EXPECT_EQ(InvalidSecurityCodeText("510050"), "无效证券代码: [510050]");
    EXPECT_EQ(CodeOfChosenEntry("600000.SH[浦发银行]"), "600000.SH");
    // An entry without a bracketed name is the code as it stands.
    EXPECT_EQ(CodeOfChosenEntry("600000.SH"), "600000.SH");
    EXPECT_EQ(CodeBeforeDot("600000.SH"), "600000");
}

// A grouped number edit's value: the shared table's answer where a text has
// no separator (0 for none), separators only among the whole part's digits.
TEST(URCCalcKeys, GroupedEditsReadAsTheSharedTableSays) {
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        // Texts with a separator are left to the cases below the loop, since grouping is
        // DelComma's own rule.
        if (c.text.find(',') == std::string_view::npos) {
            // A table entry without a value must read as 0 and not throw.
            EXPECT_EQ(DelComma(c.text), c.value.value_or(0)) << "'" << c.text << "'";
        }
    }
    EXPECT_DOUBLE_EQ(DelComma("1,234,567.5"), 1234567.5);
    // A separator behind the dot, or one with no digit before it, makes the whole text read as 0;
    // it is not cut down to 1.2 or 5.
    EXPECT_DOUBLE_EQ(DelComma("1.2,3"), 0);
    EXPECT_DOUBLE_EQ(DelComma(",5"), 0);
}

TEST(URCCalcFunctions, HelpAddressAndSectorTreeKinds) {
    EXPECT_EQ(CalculatorHelpUrl("http://10.0.0.1:81", kCalculatorHelpFile),
              "http://10.0.0.1:81/zelmnet/Bulletin/help/估值计算器使用说明.pdf");
    EXPECT_EQ(CalculatorHelpUrl("https://help.example", "a.pdf"), "https://help.example/zelmnet/Bulletin/help/a.pdf");
    // Without a server there is no address at all, rather than a path that lacks its host.
    EXPECT_EQ(CalculatorHelpUrl("", "a.pdf"), "");
    struct Case {
        int kind;
        bool commodity;
        std::uint32_t mask;
        bool own;
    } cases[] = {{1, false, 2050, false}, {2, false, 2080, true}, {3, true, 0, false},
                 {4, false, 18449, true}, {5, false, 2048, true}, {6, false, 2049, false}};
    for (const Case& c : cases) {
        const TCalculatorSectorTree t = CalculatorSectorTreeOf(c.kind);
        EXPECT_EQ(t.CommodityTree, c.commodity) << c.kind;
        EXPECT_EQ(t.Mask, c.mask) << c.kind;
        EXPECT_EQ(t.OwnNode, c.own) << c.kind;
    }
    // Kind 0 lies outside the table above and gets the same tree as kind 6: mask 2049 and no node
    // of its own.
    const TCalculatorSectorTree zero = CalculatorSectorTreeOf(0), six = CalculatorSectorTreeOf(6);
    EXPECT_EQ(zero.Mask, six.Mask);
    EXPECT_EQ(zero.OwnNode, six.OwnNode);
    EXPECT_EQ(SelectorDuplicateText("600000.SH"), "成份已存在: [600000.SH]，\n请重新输入。");
    EXPECT_EQ(SelectorInvalidStockText("580001.SH"), "无效股票代码: [580001.SH]");
}

TEST(URCBetaExport, ProcessValuesArePercentagesWithTwoDecimalsAfterTheProduct) {
    // The product is rounded last: 0.01234 times 100 is 1.234, shown as "1.23".
    EXPECT_EQ(BetaProcessPercent("0.01234"), "1.23");
    EXPECT_EQ(BetaProcessPercent("-0.0500"), "-5.00");
    EXPECT_EQ(BetaProcessPercent("1,000.5"), "100050.00");
    // The full-width dash of a missing figure is no number and must throw, so that it cannot be
    // exported as 0.
    EXPECT_THROW(BetaProcessPercent("－"), EConvertError);
    // The points start in row 3, so ten of them end in row 3 + 10 - 1 = 12.
    EXPECT_EQ(BetaScatterValues(10), "=Sheet2!R3C2:R12C2");
    EXPECT_EQ(BetaScatterCategories(10), "=Sheet2!R3C3:R12C3");
    // The chart takes those cells: sheet 2 (position 1), rows 3 to 12.
    const xls::TChart chart = BetaScatterChart(10, "浦发银行", "上证综合指数", true);
    const auto range = [](const xls::TChartRange& R) {
        return std::vector<int>{R.Sheet, R.RowFrom, R.RowTo, R.ColumnFrom, R.ColumnTo};
    };
    // Chart ranges count from 0 while the R1C1 texts count from 1: column 2 becomes 1, and rows 3
    // to 12 become 2 to 11.
    EXPECT_EQ(range(chart.Series.Values), (std::vector<int>{1, 2, 11, 1, 1}));
    EXPECT_EQ(range(chart.Series.Categories), (std::vector<int>{1, 2, 11, 2, 2}));
    EXPECT_EQ(chart.Type, xls::xlChartXYScatter);
    EXPECT_TRUE(chart.Series.LinearTrendLine);
    EXPECT_EQ(chart.Series.LineColor, 255);
    EXPECT_EQ(chart.ValueAxisTitle, "浦发银行股票收益率(%)");
    EXPECT_EQ(chart.CategoryAxisTitle, "上证综合指数指数收益率(%)");
    EXPECT_EQ(chart.Legend, xls::xlLegendNone);
    EXPECT_EQ((std::vector<double>{chart.Left, chart.Top, chart.Width, chart.Height}),
              (std::vector<double>{280, 130, 420, 320}));
    EXPECT_FALSE(BetaScatterChart(10, "", "", false).Series.LinearTrendLine);
}

TEST(URCBetaExport, IndustryProcessSheetOfATenColumnGrid) {
    TGridCopy grid;
    for (int c = 0; c < 10; ++c)
        grid.Captions.push_back("c" + std::to_string(c));
    grid.Visible.assign(10, true);
    grid.Visible[3] = false;
    grid.Rows.push_back({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    // Column 0 is not exported and the hidden column 3 is missing from the data row, so 10 - 2 = 8
    // values remain and close up to the left; the last one therefore stands in column 8.
    const std::vector<TExportCell> cells = BetaIndustryProcess(grid);
    std::vector<std::string> captions, row;
    for (const TExportCell& cell : cells)
        (cell.Row == 1 ? captions : row).push_back(cell.Text);
    EXPECT_EQ(captions, (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}));
    EXPECT_EQ(row, (std::vector<std::string>{"1", "2", "4", "5", "6", "7", "8", "9"}));
    EXPECT_TRUE(cells[5].AsText);  // the code column is text
    EXPECT_EQ(cells.back().Col, 8);
}

TEST(URCBetaExport, SummaryRowsFollowTheControlsThatExist) {
    // Of all controls only lbCode exists here; other names get no text.
    const TControlText text = [](std::string_view AName) -> std::optional<std::string> {
        if (AName == "lbCode")
            return "600000.SH";
        return std::nullopt;
    };
    const TGridText noGrid = [](std::string_view, int, int) -> std::optional<std::string> { return std::nullopt; };
    const std::vector<TExportCell> without = BetaCompanySummary(text, noGrid);
    EXPECT_EQ(without.back().Row, 8);
    EXPECT_EQ(without[1].Text, "600000.SH");
    EXPECT_TRUE(without[1].AsText);
    // The grid answers with the column it was asked for, so a cell's text tells which column it
    // was read from.
    const TGridText grid = [](std::string_view, int ACol, int) -> std::optional<std::string> {
        return "v" + std::to_string(ACol);
    };
    const std::vector<TExportCell> with = BetaCompanySummary(text, grid);
    EXPECT_EQ(with.back().Row, 19);
    EXPECT_EQ(with.back().Text, "数据来源：Zelm资讯");
    // The source line comes last, which puts the final figure one cell before it.
    EXPECT_EQ(with[with.size() - 2].Text, "v10");  // 观察值点数: column 10
    const std::vector<TExportCell> industry = BetaIndustrySummary(text, grid, 7);
    EXPECT_EQ(industry[3].Text, "7");
    EXPECT_EQ(industry.back().Row, 15);
}

TEST(URCWaccExport, ARowIsWrittenOnlyForAControlThatExists) {
    // Each control's text is its own name, so the cells show which control they were read from;
    // lbtotalCapital is the one left out.
    const TControlText text = [](std::string_view AName) -> std::optional<std::string> {
        if (AName == "lbtotalCapital")
            return std::nullopt;
        return std::string(AName);
    };
    const std::vector<TExportCell> cells = WaccExportCells(text);
    bool row19 = false, row20 = false;
    // The missing control's row 19 stays empty, and the source line keeps row 20 instead of moving
    // up.
    for (const TExportCell& cell : cells) {
        row19 = row19 || cell.Row == 19;
        row20 = row20 || (cell.Row == 20 && cell.Text == "数据来源：Zelm资讯");
    }
    EXPECT_FALSE(row19);
    EXPECT_TRUE(row20);
    EXPECT_EQ(cells[0].Text, "代码");
    EXPECT_EQ(cells[1].Text, "lbCode");
    // Captions and values alternate, so the caption of pair 17, counted from 0, is at index 34.
    EXPECT_EQ(cells[2 * 17].Text, "资本加权平均成本(WACC)%");
}

}  // namespace
}  // namespace reportcentre::calc::tests
