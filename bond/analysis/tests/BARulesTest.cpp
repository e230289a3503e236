/*
 * Pins down the bond analysis pages' plain rules by calling them with literal inputs and comparing
 * the exact texts, column numbers and messages they return, with no service or window involved.
 * The comparison tests share one table layout: a row of text cells is first filled with raw
 * figures, BACompareDifferences then writes the difference cells into the same row, and the layout
 * and series rules pick columns out of it by number. A full-width "－" stands for a missing figure
 * throughout, so it must never be read as zero. The expected Chinese texts are part of the
 * contract.
 */
#include <gtest/gtest.h>

#include <limits>

#include "bond/analysis/uZrBARules.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoReport.h"

namespace bond::analysis {
namespace {

TEST(BARules, TextsAndCells) {
    EXPECT_EQ(BABondCode("050220.IB[05国债20]"), "050220.IB");
    EXPECT_EQ(BABondName("050220.IB[05国债20]"), "05国债20");
    EXPECT_EQ(BABondCode("050220.IB"), "") << "a code without \"[\" is no bond";
    // The prompt of an empty slot gives no code, which lets the other rules tell an empty slot
    // from a picked bond.
    EXPECT_EQ(BABondCode(kBAPrompt), "");
    // A missing separator counts as found at position 0, and the result starts at the 1-based
    // character numbered by the separator's length. With "[" that is character 1, the whole text;
    // with "::" below it is character 2, so the "a" is lost.
    EXPECT_EQ(GetBATextAfter("abc", "["), "abc");
    EXPECT_EQ(GetBATextAfter("abcdef", "::"), "bcdef") << "from the separator's length on";
    EXPECT_EQ(GetBATextBefore("abc", "["), "");
    const struct {
        std::optional<double> in;
        double want;
    } cells[] = {
        {std::nullopt, 0},
        {std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {2.5, 2.5},
    };
    // Missing, infinite and not-a-number cells all become 0, so callers can calculate without
    // testing for them first.
    for (const auto& c : cells)
        EXPECT_EQ(BACellFloat(c.in), c.want);
}

TEST(BARules, SectorMaskAndTreeTrimming) {
    EXPECT_EQ(BASectorMask(0x808), 0x808u);
    // Bit 21 comes out as bit 20, while an incoming bit 20 or 22 is dropped, as the next check
    // shows. The old bit 20 therefore has to be cleared before bit 21 is moved, or the moved bit
    // would be lost as well.
    EXPECT_EQ(BASectorMask(1u << 21 | 8), (1u << 20) | 8);
    EXPECT_EQ(BASectorMask(1u << 22 | 1u << 20), 0u);
    const std::vector<TBATreeNode> tree = {
        {"债券", 0}, {"国债", 1}, {"转债类", 1}, {"可转债", 2}, {"存款类", 1}, {"定期", 2}, {"固定利率债券", 1},
    };
    // Nodes are pairs of name and depth in display order. A trimmed node takes the deeper ones
    // after it along: 转债类 at index 2 takes 3, 存款类 at 4 takes 5, and 固定利率债券 at 6 stays because it
    // is back at depth 1.
    EXPECT_EQ(BATrimmedNodes(tree), (std::vector<int>{2, 3, 4, 5})) << "no 回购类: only the other two go";
}

TEST(BARules, SlotPicksFillFromTheClickedSlotAndRefuseDuplicates) {
    std::array<std::string, 5> codes = {"A.IB", "B.IB", "", "", ""};
    // Slots are numbered from 1, while the code array starts at 0. Three bonds dropped on slot 4
    // fill slots 4 and 5, and the third is left out: there is no wrap to the empty slot 3.
    const TBASlotPick three = BAPickSlots(codes, 4, "C.IB[c],D.IB[d],E.IB[e]");
    ASSERT_TRUE(three.Ok);
    EXPECT_EQ(three.Codes, (std::array<std::string, 5>{"A.IB", "B.IB", "", "C.IB", "D.IB"}));
    ASSERT_EQ(three.Edits.size(), 2u);
    EXPECT_EQ(three.Edits[1], (std::pair<int, std::string>{5, "D.IB[d]"}));
    // B.IB already stands in slot 2, so putting it in slot 3 is refused as a whole. Picking it for
    // slot 2 itself, as the last check does, is no duplicate.
    const TBASlotPick dup = BAPickSlots(codes, 3, "B.IB[b]");
    EXPECT_FALSE(dup.Ok);
    EXPECT_EQ(dup.Message, "债券[B.IB]重复!");
    EXPECT_EQ(dup.Codes, codes) << "nothing changes";
    EXPECT_TRUE(BAPickSlots(codes, 2, "B.IB[b]").Ok) << "the same slot again";
}

TEST(BARules, ComparisonBondsAndChecks) {
    std::array<TBASlot, 5> slots = {
        TBASlot{"A.IB[a]", false}, {"B.IB[b]", true}, {kBAPrompt, true}, {"D.IB[d]", false}, {"E.IB[e]", true}};
    // Slot 0 is the benchmark and joins without a tick. Slot 2 is ticked but holds the prompt, and
    // slot 3 has a bond but no tick, so both are left out.
    EXPECT_EQ(BACompareBonds(slots, false), (std::vector<int>{0, 1, 4}));
    std::array<TBASlot, 5> alone = {TBASlot{"A.IB[a]", false}, {}, {}, {}, {}};
    // A lone benchmark is worth comparing when there is a curve to set it against; without one the
    // list is empty and there is nothing to show.
    EXPECT_EQ(BACompareBonds(alone, true), (std::vector<int>{0})) << "the benchmark with a curve";
    EXPECT_TRUE(BACompareBonds(alone, false).empty());
    slots[1].Ticked = true;
    // Sensitivity has no benchmark, so the unticked slot 0 is not added here as it was for the
    // comparison.
    EXPECT_EQ(BASensitivityBonds(slots), (std::vector<int>{1, 4}));

    EXPECT_EQ(BACompareCheck(false, 20240101, 20240201), "请选择基准债券");
    EXPECT_EQ(BACompareCheck(true, 20240202, 20240201), "截止日期不能小于起始日期!");
    // The limit is three calendar years and includes its first day: for an end of 20240201 the
    // start 20210201 passes and 20210131, one day earlier, does not.
    EXPECT_EQ(BACompareCheck(true, 20210201, 20240201), "");
    EXPECT_EQ(BACompareCheck(true, 20210131, 20240201), "请选择三年内数据!");
    EXPECT_EQ(BACompareCheck(true, 20210228, 20240229), "") << "29 February three years back is the 28th";
    EXPECT_EQ(BACompareCheck(true, 20240201, 20240201), "");
}

// Builds a row as the comparison report gives it: 42 cells, the date in cell 1. Five bonds take
// four cells each from 2 on (net, dirty, yield, curve), and their differences take four each from
// 22 on. Bond b's yield is thus at 4 + 4b and its difference at 24 + 4b. Cells not named stay "－".
TBARow Row(const std::string& date, std::initializer_list<std::pair<int, std::string>> cells) {
    TBARow r(42, "－");
    r[1] = date;
    for (const auto& [c, t] : cells)
        r[c] = t;
    return r;
}

TEST(BARules, DifferencesAreCutNotRoundedAndReuseTheLastBenchmark) {
    // Benchmark: net 2, dirty 3, yield 4, curve 5; bond 1: 6..9.
    std::vector<TBARow> rows = {
        Row("20240102",
            {{2, "100.5"}, {3, "101"}, {4, "3.5"}, {5, "3.4"}, {6, "99.12345"}, {8, "3.7123456"}, {9, "3.6"}}),
        Row("20240103", {{2, "100.5"}, {4, "3.5"}, {8, "3.41"}}),
        Row("20240104", {{2, "－"}, {4, "－"}, {6, "100"}, {8, "3.6"}}),
    };
    BACompareDifferences(rows, 2, true);
    // Yield differences are in basis points: (3.7123456 - 3.5) * 100 = 21.23456, cut to 21.2345
    // where rounding would give 21.2346.
    EXPECT_EQ(rows[0][28], "21.2345");
    // Price differences stay in yuan and are cut toward zero: 99.12345 - 100.5 = -1.37655 becomes
    // -1.3765.
    EXPECT_EQ(rows[0][26], "-1.3765");
    EXPECT_EQ(rows[0][24], "3.5000") << "the benchmark's columns hold its own values";
    EXPECT_EQ(rows[0][22], "100.5000");
    EXPECT_EQ(rows[0][25], "10.0000") << "the benchmark's yield over its curve";
    EXPECT_EQ(rows[0][29], "11.2345") << "bond 1's yield over its curve";
    // 3.41 - 3.5 is not exact in binary, and cutting shows it where rounding would give -9.0000. A
    // change in the order of the arithmetic can change this text.
    EXPECT_EQ(rows[1][28], "-8.9999") << "the double difference lies just above -9";
    EXPECT_EQ(rows[1][26], "－") << "bond 1 has no net price on that day";
    // The yield 3.5 carries over from the row before, so 3.6 gives 10 basis points. Rows must
    // therefore be handled in date order. The carried number is not shown as the benchmark's own,
    // whose cell 24 stays "－".
    EXPECT_EQ(rows[2][28], "10.0000") << "a later \"－\" benchmark reuses the last number";
    EXPECT_EQ(rows[2][26], "-0.5000");
    EXPECT_EQ(rows[2][24], "－");

    // The benchmark's own texts shown to four places, as the pattern "0.0000" shows them.
    for (const auto& [text, shown] : std::vector<std::pair<std::string, std::string>>{{"3.71235", "3.7124"},
                                                                                      {"-0.00004", "0.0000"},
                                                                                      {"007", "7.0000"},
                                                                                      {"-2", "-2.0000"},
                                                                                      {"1e2", "100.0000"},
                                                                                      {" 4.25 ", "4.2500"},
                                                                                      {"0", "0.0000"}}) {
        std::vector<TBARow> one = {Row("20240102", {{2, text}})};
        BACompareDifferences(one, 1, false);
        // Own values are rounded, unlike the differences: 3.71235 shows as 3.7124, where a cut
        // would give 3.7123. A negative that rounds to zero loses its sign.
        EXPECT_EQ(one[0][22], shown) << text;
    }

    std::vector<TBARow> noCurve = {Row("20240102", {{4, "3.5"}, {5, "3.4"}, {8, "3.6"}, {9, "3.5"}})};
    BACompareDifferences(noCurve, 2, false);
    // Both curve cells are filled here, so it is the flag and not the data that keeps cell 29 at
    // "－".
    EXPECT_EQ(noCurve[0][29], "－") << "no curve, no curve difference";
}

TEST(BARules, ComparisonLayoutTitlesAndSeries) {
    using T = TBACompareType;
    using M = TBACompareMode;
    EXPECT_EQ(BACompareTitle(T::Yield, M::Difference), "债券比较分析(收益率差值比较)");
    EXPECT_EQ(BACompareTitle(T::NetPrice, M::Raw), "债券比较分析(净价比较)");
    const auto diff = BACompareLayout(T::Yield, M::Difference, {"A", "B"}, true);
    ASSERT_EQ(diff.size(), 4u);
    // The benchmark's curve difference, cell 25, is placed before its own yield, so the layout
    // does not follow the cell numbers.
    EXPECT_EQ(diff[0].Index, 25);
    EXPECT_EQ(diff[0].Caption, "[A-收益率曲线](bp)");
    EXPECT_EQ(diff[1].Caption, "A(%)");
    // Seven for each of the four characters of "A(%)" plus five, 33 in all.
    EXPECT_EQ(diff[1].Width, 7 * 4 + 5);
    EXPECT_EQ(diff[3].Index, 28);
    EXPECT_EQ(diff[3].Caption, "[B-A](bp)");
    const auto raw = BACompareLayout(T::DirtyPrice, M::Raw, {"A", "B"}, true);
    // The curve flag is on, yet a price comparison gets no curve columns. B's dirty price is cell
    // 2 + 4 + 1 = 7.
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_EQ(raw[1].Index, 7);
    EXPECT_EQ(raw[1].Caption, "B(元)");

    std::vector<TBARow> rows = {Row("2024-01-02", {{4, "3.5"}, {5, "3.4"}, {8, "3.6"}}),
                                Row("2024-01-03", {{4, "3.5"}, {8, "－"}})};
    // Has to run before the series are taken, since the rows so far hold raw figures only.
    BACompareDifferences(rows, 2, true);
    const auto series = BACompareSeries(rows, 2, T::Yield, M::Difference, true);
    ASSERT_EQ(series.size(), 4u);
    EXPECT_TRUE(series[0].Curve);
    ASSERT_EQ(series[1].Points.size(), 2u);
    // Cell 24 holds the benchmark's yield of 3.5000, but the difference chart plots it as 0 so
    // that the other bonds are read against it.
    EXPECT_EQ(series[1].Points[0].Y, 0) << "the benchmark is the zero line";
    ASSERT_EQ(series[3].Points.size(), 1u) << "\"－\" is a missing point";
    EXPECT_DOUBLE_EQ(series[3].Points[0].Y, 10);
    EXPECT_EQ(series[3].Points[0].Label, "2024-01-02");
    const auto net = BACompareSeries(rows, 2, T::NetPrice, M::Raw, true);
    // A bond without figures keeps its series with no points, so the number of series still
    // matches the number of bonds.
    EXPECT_EQ(net.size(), 2u);
    EXPECT_TRUE(net[0].Points.empty());
}

TEST(BARules, SensitivityChecksParamsAndAxes) {
    // The bounds are price minus and plus range, 100 - 5 and 100 + 5. The text begins and ends
    // with a blank so it can be joined straight to a report name.
    EXPECT_EQ(BASensitivityParams({"050220.IB", "060202.IB"}, 20241231, 100, 5, "0.5"),
              " zelmCodes=050220.IB,060202.IB balanceDate=20241231 minNetPrice=95 maxNetPrice=105 priceInterval=0.5 ");
    // Blanks separate the parameters of a command, so a code with a blank in it would split into
    // two; the whole text is refused instead.
    EXPECT_EQ(BASensitivityParams({"a b"}, 20241231, 100, 5, "0.5"), "");
    EXPECT_EQ(BASensitivityParams({}, 20241231, 100, 5, "0.5"), "");
    const struct {
        double price, range, step;
        int field;
    } checks[] = {{100, 150, 0.5, 0}, {100, 0, 0.5, 1}, {100, 5, 0, 2}, {100, 100, 0.1, -1}, {100, 5, 0.5, -1}};
    // Field names the input at fault, and -1 means the inputs pass. A range equal to the price is
    // still allowed, as it only brings the lowest price down to 0.
    for (const auto& c : checks)
        EXPECT_EQ(BASensitivityCheck(c.price, c.range, c.step).Field, c.field) << c.range;
    EXPECT_EQ(BASensitivityCheck(100, 150, 0.5).Message, "'变动幅度'不能大于'净价价格'");
    EXPECT_EQ(BAClampToLimit(250), 200);
    EXPECT_EQ(BAClampToLimit(150), 150);
    const TBAAxes a = BASensitivityAxes(2);
    EXPECT_EQ(a.XColumn, "ytm");
    EXPECT_EQ(a.YColumn, "macDuration");
    EXPECT_EQ(a.BottomTitle, "收益率(%)");
    EXPECT_EQ(a.LeftUnit, "久期");
    EXPECT_EQ(BASensitivityAxes(0).Title, "债券敏感性分析(净价 - 收益率)");
    EXPECT_DOUBLE_EQ(BACut4(1.23456789), 1.2345);
}

TEST(BARules, RiskPointsAxesAndColumns) {
    using R = TRiskReturnKind;
    EXPECT_EQ(BARiskWaveColumn(TWaveRateType::wrReturnRate, TWaveRateSpace::ws60Day), "waveRateYTM60");
    EXPECT_TRUE(BARiskShowsWave(R::riReturnWave));
    EXPECT_FALSE(BARiskShowsWave(R::riReturnTerm));
    const TBARiskTitles t = BARiskTitles(R::riReturnRemainYear, "固定利率债券");
    EXPECT_EQ(t.BottomTitle, "剩余期限(年)");
    EXPECT_EQ(t.LeftUnit, "收益率(%)");
    EXPECT_EQ(t.Title, "(固定利率债券板块)债券收益率 － 剩余期限");
    EXPECT_EQ(BARiskTitles(R::riReturnTerm, "x").BottomTitle, "久期");
    EXPECT_EQ(BARiskColumns(R::riReturnTerm, TWaveRateType::wrNetPrice, TWaveRateSpace::ws10Day).size(), 10u);
    EXPECT_EQ(BARiskColumns(R::riWaveRemainYear, TWaveRateType::wrFullPrice, TWaveRateSpace::ws30Day).back(),
              "waveRateFullPrice30");
    EXPECT_EQ(BARiskColumnWidth("到期收益率(%)"), 110);
    EXPECT_EQ(BARiskColumnWidth("代码"), 85);
    // Twelve characters get less width than the shorter 到期收益率(%), so a width cannot be worked out
    // from the caption's length alone.
    EXPECT_EQ(BARiskColumnWidth("一二三四五六七八九十一二"), 90);

    TBARiskBond b;
    b.Code = "050220.IB";
    b.RemainYear = 3.5;
    b.Return = 2.75;
    b.Wave = 0.4;
    const TBARiskPoint p = BARiskPointOf(R::riReturnRemainYear, b);
    EXPECT_TRUE(p.Shown);
    EXPECT_EQ(p.X, 3.5);
    EXPECT_NE(p.Hint.find("债券代码:     050220.IB\r"), std::string::npos);
    EXPECT_NE(p.Hint.find("\r\r比较分析数据\r剩余年限(年):  3.5000\r到期收益率(%): 2.7500"), std::string::npos);
    // The hint ends in "2.7500", so its last character is that zero.
    EXPECT_EQ(p.Hint.back(), '0') << "no carriage return after the last line";
    EXPECT_EQ(BARiskPointOf(R::riReturnWave, b).X, 0.4);
    b.Return = 0;
    EXPECT_FALSE(BARiskPointOf(R::riReturnRemainYear, b).Shown) << "a yield of 0 gives no point";
    // The same bond with a yield of 0 still shows here, because this kind does not plot the yield.
    // A zero hides a point only when the chosen kind uses that figure, as the remaining years do
    // below.
    EXPECT_TRUE(BARiskPointOf(R::riWaveRemainYear, b).Shown);
    b.RemainYear = 0;
    EXPECT_FALSE(BARiskPointOf(R::riWaveRemainYear, b).Shown);
}

TEST(BARules, LiquidityWeightsKeepTheirSumAtAHundred) {
    // Turnover is not entered but takes what is left: 100 - 30 - 30 = 40. The command then carries
    // the weights as fractions of 1.
    const TBAWeights w = BAWeightsAfterChange(30, 30);
    EXPECT_FALSE(w.Refused);
    EXPECT_EQ(w.Turnover, "40.00");
    EXPECT_EQ(BAWeightsText(w), "成交量权重: 30.00%; 成交天数权重: 30.00%; 换手率权重: 40.00%");
    EXPECT_EQ(BAFlowParams({"050220.IB", "060202.IB"}, 20241101, 20241201, w),
              " zelmCodeList=050220.IB,060202.IB beginDate=20241101 endDate=20241201 volumeWeight=0.3 "
              "tradeDaysWeight=0.3 turnoverRateWeight=0.4 ");
    // 80 + 30 exceeds 100 and would leave turnover negative, so the weights fall back to 40, 30
    // and 30, which again add up to 100.
    const TBAWeights refused = BAWeightsAfterChange(80, 30);
    EXPECT_TRUE(refused.Refused);
    EXPECT_EQ(refused.Volume, 40);
    EXPECT_EQ(refused.TradeDays, 30);
    EXPECT_EQ(refused.Turnover, "30");
    EXPECT_EQ(
        BAFlowParams({"050220.IB"}, 20241101, 20241201, refused).find("turnoverRateWeight=0.3 ") != std::string::npos,
        true);
    EXPECT_EQ(BAWeightsAfterChange(100, 0).Turnover, "0.00");
    EXPECT_EQ(BAFlowParams({}, 20241101, 20241201, w), "") << "no bonds, no query";
    // An equals sign would break the name=value form of the command, so such a code is refused
    // like the blank in the sensitivity parameters.
    EXPECT_EQ(BAFlowParams({"x=y"}, 20241101, 20241201, w), "");
}

}  // namespace
}  // namespace bond::analysis
