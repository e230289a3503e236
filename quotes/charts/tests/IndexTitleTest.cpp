// The indicator pane's title line: the long name with the shown parameters,
// the values of the named lines for a bar and what each kind adds or leaves out.

#include "quotes/charts/IndexTitle.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace quotes::charts {
namespace {

std::string Joined(const std::vector<TTitlePiece>& pieces) {
    std::string t;
    for (const TTitlePiece& p : pieces)
        t += p.Text;
    return t;
}

// Bar 2 holds 3.456 so that the expected 3.46 shows rounding to two decimals, and the last value,
// 5, is what a bar index past the end falls back to.
const std::vector<double> kRising{1, 2, 3.456, 5};

// Gives a line the four values of kRising and a fixed colour, and leaves the other fields at their
// defaults, so that each case changes only what it is about.
TTitleLineIn Line(std::string name, std::vector<std::string> params = {}) {
    TTitleLineIn l;
    l.Name = std::move(name);
    l.ShownParams = std::move(params);
    l.Values = kRising;
    l.Colour = 0x123456;
    return l;
}

TEST(IndexTitle, NamesValuesAndWhatEachKindShows) {
    struct Case {
        const char* what;
        TTitleIn in;
        std::string text;
    };
    // BarCount stays at 4 to match the four values in kRising. The default cycle 1120 lets the
    // money-flow kinds show values, while 1121 is the week cycle that hides them.
    auto in = [](int kind, int bar, std::vector<TTitleLineIn> lines, int cycle = 1120) {
        TTitleIn t;
        t.Kind = kind;
        t.Bar = bar;
        t.BarCount = 4;
        t.Cycle = cycle;
        t.Lines = std::move(lines);
        return t;
    };
    TTitleLineIn late = Line("DEA");
    // The case asks for bar 2, which lies before FirstValid 3, so DEA drops out although it has a
    // value there.
    late.FirstValid = 3;
    // The parameter 9 is set so that the case can show it missing: neither "(9)" nor a K value may
    // appear, and two spaces stand before D.
    TTitleLineIn hidden = Line("K", {"9"});
    hidden.Visible = false;
    TTitleLineIn vol = Line("MAVOL");
    vol.ParamCount = 2;
    // The fraction is dropped in the label: 5.4 gives "MAVOL5".
    vol.SecondParam = 5.4;
    // Z follows this line in its case and has values, yet must be missing too, because the title
    // stops here instead of skipping one line.
    TTitleLineIn empty = Line("X");
    empty.Values = {};
    const Case cases[] = {
        {"parameters of visible lines; values at the bar", in(13, 2, {Line("DIF", {"12", "26"}), Line("DEA", {"9"})}),
         "MACD指标(12,26,9) DIF:3.46 DEA:3.46"},
        {"no parameters; past the last bar the last", in(3, 9, {Line("BIAS")}), "BIAS乖离率 BIAS:5.00"},
        {"hidden lines give no parameters", in(12, 0, {hidden, Line("D")}), "KDJ随机指标  D:1.00"},
        {"a line not valid yet is left out", in(13, 2, {Line("DIF"), late}), "MACD指标 DIF:3.46"},
        {"volume kinds name the second parameter", in(1, 1, {vol}), "VOL MAVOL5:2.00"},
        {"percent kinds", in(29, 1, {Line("MF")}), "资金流向 MF:2.00%"},
        {"money-flow kinds on weeks show no values", in(29, 1, {Line("MF")}, 1121), "资金流向 "},
        {"kind 30 adds lots and the arrow", in(30, 2, {Line("M")}), "资金博弈(手)  M:3.46↑"},
        {"an item without bars ends the title", in(13, 1, {Line("DIF"), empty, Line("Z")}), "MACD指标 DIF:2.00"},
        {"a kind outside 1-45 has no name", in(99, 0, {}), " "},
    };
    // Whole strings are compared, so spaces, separators and the bare name's trailing space count
    // as well.
    for (const Case& c : cases)
        EXPECT_EQ(Joined(IndexTitlePieces(c.in)), c.text) << c.what;

    // Kind 34 shows its values by the market's amount format; other kinds
    // keep the number format.
    TTitleIn amount = in(34, 2, {Line("AMO")});
    // For bar 2 this gives 3.456 * 1000 = 3456, which cannot be mistaken for the number format's
    // 3.46.
    amount.AmountText = [](double v) { return std::to_string(std::llround(v * 1000)) + "万"; };
    EXPECT_NE(Joined(IndexTitlePieces(amount)).find("AMO:3456万"), std::string::npos);
    TTitleIn other = in(13, 2, {Line("DIF")});
    other.AmountText = amount.AmountText;
    EXPECT_NE(Joined(IndexTitlePieces(other)).find("DIF:3.46"), std::string::npos);
}

TEST(IndexTitle, TowerTrendAndColours) {
    const std::vector<double> h{10, 11}, m{9, 9.5}, l{8, 8.25};
    TTitleIn tower;
    tower.Kind = 25;
    tower.Bar = 1;
    tower.BarCount = 2;
    TTitleLineIn t = Line("TWR");
    t.Tower = true;
    tower.Lines = {t};
    tower.TowerHigh = h;
    tower.TowerMid = m;
    tower.TowerLow = l;
    const std::vector<TTitlePiece> p = IndexTitlePieces(tower);
    EXPECT_EQ(Joined(p), "TWR宝塔线 TH:11.00 TM:9.50 TL:8.25");
    // Stops the test here if pieces are lacking, since p[5] is read below.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[1].Scheme, "HQC_INDICA1");
    EXPECT_EQ(p[5].Scheme, "HQC_INDICA3");

    // A line's value takes the line's colour; the trend kind shows no values
    // but the market state.
    const std::vector<double> state{2}, support{7.5}, resistance{9.125};
    TTitleIn trend;
    trend.Kind = 33;
    trend.BarCount = 1;
    trend.Lines = {Line("BS")};
    trend.TrendState = state;
    trend.TrendSupport = support;
    trend.TrendResistance = resistance;
    const std::vector<TTitlePiece> q = IndexTitlePieces(trend);
    EXPECT_EQ(Joined(q), "趋势 BS市场状态：下滑 均线支撑位：7.50 均线阻力位：9.13 ");
    EXPECT_TRUE(q[1].Scheme.empty());
    EXPECT_EQ(q[1].Colour, 0x123456u);
    // On the week cycle the line name goes as well as the market state, leaving the kind's name
    // and a space.
    trend.Cycle = 1121;
    EXPECT_EQ(Joined(IndexTitlePieces(trend)), "趋势 ");
}

}  // namespace
}  // namespace quotes::charts
