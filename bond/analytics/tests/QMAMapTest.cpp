/*
 * Checks the rules behind the curve tree and the quote map: which curves the tree offers, which
 * years the map spans, and which points, quotes and hints it shows. The tree cases build
 * configuration nodes by hand and compare positions in the filled list, where a parent is given by
 * its index. The map cases feed small tables of years and rates, with null, infinite and
 * out-of-range numbers among them, as those must neither be drawn nor stretch the year range.
 */
#include <gtest/gtest.h>

#include <limits>

#include "bond/analytics/uZrQMAConst.h"
#include "bond/analytics/uZrQMAMap.h"
#include "core/xml/XmlHelpers.h"

namespace bond::analytics {
namespace {

using yieldcurve::ArrayOfBondCurveCfgNode;
using yieldcurve::BondCurveCfgNode;

// Fills just the three fields these cases set; a parent of "0" marks a top-level node.
BondCurveCfgNode Node(std::string AId, std::string AName, std::string AParent) {
    BondCurveCfgNode n;
    n.NodeID = std::move(AId);
    n.NodeName = std::move(AName);
    n.ParentID = std::move(AParent);
    return n;
}

TEST(QMAConst, TheMapsFilterHidesItsNineKindsAndNothingElse) {
    int hidden = 0;
    // Walks the kinds by their enum values, so a kind placed outside ckSpotRate to ckCMRate would
    // go uncounted.
    for (int k = ckSpotRate; k <= ckCMRate; ++k)
        hidden += QMAFilteredCurve(kQMAMapCurveFilter, QMACurveKindID(TQMACurveKind(k)));
    EXPECT_EQ(hidden, 9);
    EXPECT_TRUE(QMAFilteredCurve(kQMAMapCurveFilter, "{89AE39E3-B913-4616-8B3F-E0C6FDF6C52F}"));
    EXPECT_TRUE(QMAFilteredCurve(kQMAMapCurveFilter, "{940C9C2E-EFD2-8022-E040-C80AE6013075}"));
    EXPECT_FALSE(QMAFilteredCurve(kQMAMapCurveFilter, QMACurveKindID(ckZBSpot)));
    EXPECT_FALSE(QMAFilteredCurve(kQMAMapCurveFilter, "")) << "ckNone names no curve";
    // A mask of 0 hides nothing, not even the forward curve that the map's filter removes in the
    // tree case below.
    EXPECT_FALSE(QMAFilteredCurve(0, QMACurveKindID(ckForwardRate)));
    EXPECT_STREQ(QMACurveKindID(ckCMRate), "{9057AAD9-FC35-F0C6-E040-C80AE601416A}");
}

TEST(QMAConst, TreeFillFollowsTheCurrentParentAndDropsOrphans) {
    const ArrayOfBondCurveCfgNode nodes = {
        Node("G1", "中债收益率曲线", "0"),
        Node("G2", "国债曲线", "G1"),
        Node("C1", "国债", "G2"),  // not under the current parent G1: found by search
        Node("C2", "国开债", "G2"),
        Node("X", "孤儿", "nowhere"),                       // dropped
        Node(QMACurveKindID(ckForwardRate), "远期", "G2"),  // filtered
        Node("G3", "短期利率曲线", "0"),
        Node("S1", "Shibor", "G3"),
        Node("C3", "国债(到期)", "G2"),  // back under G2 by search
    };
    // Of nine nodes the orphan and the forward curve fall out, leaving seven. Parent is an index
    // into this result, not into the input: G3 is input 6 but lands at 4, and S1 points to 4.
    const std::vector<TQMATreeItem> t = QMAFillCurveTree(nodes, kQMAMapCurveFilter);
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0].Parent, -1);
    EXPECT_EQ(t[1].Parent, 0);
    EXPECT_EQ(t[2].Parent, 1);
    EXPECT_EQ(t[3].Parent, 1);
    EXPECT_EQ(t[4].NodeID, "G3");
    EXPECT_EQ(t[5].Parent, 4);
    EXPECT_EQ(t[6].NodeID, "C3");
    // C3 comes after the G3 group, yet its parent is found again at index 1.
    EXPECT_EQ(t[6].Parent, 1);
    EXPECT_TRUE(t[1].HasChildren);
    EXPECT_FALSE(t[2].HasChildren);
    // The answer for a curve depends on the group above it: S1 sits under G3, while C1 at index 2
    // leads up through G2 to G1.
    EXPECT_TRUE(QMAIsShortTerm(t, 5));
    EXPECT_FALSE(QMAIsShortTerm(t, 0)) << "a top-level node";
    EXPECT_TRUE(QMAIsChinaBond(t, 2));
    EXPECT_FALSE(QMAIsChinaBond(t, 5));

    // Defaults: every leaf of the ID; none for an unmatched or a group ID;
    // the first leaf without a default.
    EXPECT_EQ(QMADefaultSelection(t, "C2"), std::vector<int>{3});
    EXPECT_TRUE(QMADefaultSelection(t, "nothing").empty());
    EXPECT_TRUE(QMADefaultSelection(t, "G2").empty());
    // Items 0 and 1 have children, so C1 at index 2 is the first leaf.
    EXPECT_EQ(QMADefaultSelection(t, ""), std::vector<int>{2});
}

TEST(QMAConst, TreeFillIsLinearAndHeldToTheServerTreeDepth) {
    // Half the nodes at the top, then children that alternate between the
    // last two: every child looks its parent up among all the nodes so far.
    constexpr int kTop = 100000;
    ArrayOfBondCurveCfgNode wide;
    for (int i = 0; i < kTop; ++i)
        wide.push_back(Node("t" + std::to_string(i), "t", "0"));
    // The last i is 99999, which is odd, so the last child hangs on t99998; that is the kTop - 2
    // expected below.
    for (int i = 0; i < kTop; ++i)
        wide.push_back(Node("c" + std::to_string(i), "c", "t" + std::to_string(kTop - 1 - i % 2)));
    const std::vector<TQMATreeItem> items = QMAFillCurveTree(wide, 0);
    ASSERT_EQ(items.size(), 2u * kTop);
    EXPECT_EQ(items.back().Parent, kTop - 2);
    EXPECT_TRUE(items[kTop - 1].HasChildren);

    // A single line of nodes, each the child of the one before, exactly as deep as the limit
    // allows.
    ArrayOfBondCurveCfgNode chain;
    for (int i = 0; i < core::ServerTreeDepth(); ++i)
        chain.push_back(Node("n" + std::to_string(i), "n", i == 0 ? "0" : "n" + std::to_string(i - 1)));
    EXPECT_EQ(QMAFillCurveTree(chain, 0).size(), chain.size());
    // One node too deep empties the whole result rather than cutting off the tail, so a caller
    // never gets a partial tree here.
    chain.push_back(Node("deeper", "n", chain.back().NodeID));
    EXPECT_TRUE(QMAFillCurveTree(chain, 0).empty()) << "one level more: refused whole";
}

TEST(QMAConst, HistoryCurveCommandAndThemes) {
    // The one day is sent as both start and end date, and the braces of the curve ID may stand in
    // the command.
    EXPECT_EQ(QMAHistoryCurveCommand(kQMADefaultCurveId, 20261228),
              "report name=B1.YC.HistoryCurveData curveIDs={23D2FC58-CA3C-0BEA-E044-0003BABBC2B1} sDate=20261228 "
              "eDate=20261228 periodType=0 yearSpace=all dataType=0 isSingleDate=1");
    // An ID holding a blank and "=", or no ID, gives no command at all, unlike the detail
    // parameters below, which keep the pair with an empty value.
    EXPECT_EQ(QMAHistoryCurveCommand("{x} sDate=1", 20261228), "");
    EXPECT_EQ(QMAHistoryCurveCommand("", 20261228), "");
    EXPECT_EQ(QMAScatterTheme(1).PointStyle, 10);
    EXPECT_EQ(QMAScatterTheme(5).Color, 0xFF9999u);
    EXPECT_EQ(QMAScatterTheme(9).Color, QMAScatterTheme(0).Color);
    EXPECT_STREQ(kQMASeriesNames[2], "BuyQuote");
}

TEST(QMAMap, DetailParamsByListOrByCompanies) {
    TQMADetailQuery q;
    q.Date = 20261229;
    q.IsZelmcodeList = true;
    q.Codes = {"010107.IB", "bad code", "019001.SH"};
    q.PriceType = "1";
    // "bad code" holds a blank and is dropped from the list, while the codes around it stay.
    EXPECT_EQ(QMADetailParams(q), " zelmCodes=010107.IB,019001.SH priceType=1 date=20261229");
    // Codes stays filled but plays no part in this form; without companies the text says "none".
    q.IsZelmcodeList = false;
    q.PriceType.clear();
    q.BondType = "国债";
    EXPECT_EQ(QMADetailParams(q), " quoteCompany=none bondType=国债 date=20261229");
    q.QuoteCompanys = "甲,乙";
    q.BondType = "x y=1";
    // The unsafe bond type leaves its key with an empty value, so the date that follows still
    // stands as its own pair.
    EXPECT_EQ(QMADetailParams(q), " quoteCompany=甲,乙 bondType= date=20261229");
}

TEST(QMAMap, YearButtonsJumpBetweenThirtyAndFifty) {
    // The first two numbers of a start are begin and end. The last three rows show that the two
    // stay at least a year apart: end 6 down to 5 meets begin 5, which drops to 4; begin 5 up to 6
    // leaves end 7 alone; begin 6 up to 7 moves the end to 8.
    const struct {
        TQMAYearRange start;
        bool end;
        TSpinButtonType button;
        int begin, finish;
    } cases[] = {
        // The end's up button at 30 (maximum 50): 31, then 50.
        {{2, 30, 0, 30, 0, 50}, true, TSpinButtonType::sbUp, 2, 50},
        // Down at 50: 49, then 30.
        {{2, 50, 0, 30, 0, 50}, true, TSpinButtonType::sbDown, 2, 30},
        // Down at 30 is an ordinary step.
        {{2, 30, 0, 30, 0, 50}, true, TSpinButtonType::sbDown, 2, 29},
        // The end pushed into the begin: the begin makes room.
        {{5, 6, 0, 30, 0, 30}, true, TSpinButtonType::sbDown, 4, 5},
        // The begin pushed into the end: the end moves up.
        {{5, 7, 0, 30, 0, 30}, false, TSpinButtonType::sbUp, 6, 7},
        {{6, 7, 0, 30, 0, 30}, false, TSpinButtonType::sbUp, 7, 8},
    };
    for (const auto& c : cases) {
        // QMASpin changes the range in place, so it works on a copy and the messages can still
        // print the start.
        TQMAYearRange r = c.start;
        QMASpin(r, c.end, c.button);
        EXPECT_EQ(r.Begin, c.begin) << c.start.Begin << "-" << c.start.End;
        EXPECT_EQ(r.End, c.finish) << c.start.Begin << "-" << c.start.End;
    }
    // A value outside the limits is moved to the nearer one.
    EXPECT_EQ(QMAValidate(60, 0, 50), 50);
    EXPECT_EQ(QMAValidate(-1, 0, 50), 0);
}

// The range covers every curve point and every bond, whichever answer came
// last: the curve's years, then the bonds', or the other way round.
TEST(QMAMap, TheYearRangeCoversTheCurveAndEveryBondInEitherOrder) {
    // The begin rounds down and the end rounds up: a curve from 0.08 to 29.5 gives 0 to 30. With a
    // curve to 7.3 and bonds to 9.5 the bonds decide, giving 10; with a curve to 30 and a bond at
    // 9.5 the curve does.
    const struct {
        std::optional<std::pair<double, double>> curve;
        std::vector<double> remains;
        int begin, end;
    } cases[] = {
        {std::pair(0.08, 50.0), {}, 0, 50},       {std::pair(0.08, 29.5), {}, 0, 30},
        {std::pair(1.0, 7.3), {8.2, 9.5}, 1, 10}, {std::pair(1.0, 7.3), {9.5, 8.2}, 1, 10},
        {std::pair(0.5, 30.0), {9.5}, 0, 30},     {std::nullopt, {12.4}, 0, 13},
    };
    for (const auto& c : cases) {
        const int bonds = QMAMaxRemainYear(c.remains);
        // Curve first, then the bonds; the bonds first, then the curve.
        TQMAYearRange curveFirst, bondsFirst;
        // The 5 is what QMAMaxRemainYear gives for no bonds, so this call stands for the moment
        // before the bonds have come.
        QMACoverYears(curveFirst, c.curve, 5);
        QMACoverYears(curveFirst, c.curve, bonds);
        // The mirror case: the bonds set the range while no curve is there, and the curve must
        // then widen it without losing them.
        QMACoverYears(bondsFirst, std::nullopt, bonds);
        QMACoverYears(bondsFirst, c.curve, bonds);
        for (const TQMAYearRange& r : {curveFirst, bondsFirst}) {
            EXPECT_EQ(r.Begin, c.begin);
            EXPECT_EQ(r.End, c.end);
            // The editor's upper limit has to reach the end as well, or the range could not hold
            // the year it was given.
            EXPECT_GE(r.EndMax, c.end);
            for (double y : c.remains)
                EXPECT_TRUE(QMAPointPasses(y, 2.5, r.Begin, r.End)) << y;
            // The row without a curve has no last curve year to test.
            if (c.curve) {
                EXPECT_TRUE(QMAPointPasses(c.curve->second, 2.5, r.Begin, r.End));
            }
        }
    }
}

TEST(QMAMap, MaxRemainYearAndPointFilter) {
    // A whole year above 5 still moves on to the next one, 8 to 9, while 5 itself stays 5, as no
    // result here is lower than 5.
    EXPECT_EQ(QMAMaxRemainYear({8}), 9);
    EXPECT_EQ(QMAMaxRemainYear({1, 5, 4.9}), 5);
    EXPECT_EQ(QMAMaxRemainYear({}), 5);
    EXPECT_EQ(QMAMaxRemainYear({6.5, 12.2, 3}), 13);
    EXPECT_EQ(QMAMaxRemainYear({8.2, 9.5}), 10);
    EXPECT_EQ(QMAMaxRemainYear({9.5, 8.2}), 10);
    // The largest double stands for a null number; taken as a term it would blow up the year
    // range.
    const double null = 1.7976931348623157e308;
    EXPECT_EQ(QMAMaxRemainYear({null}), 5);
    EXPECT_TRUE(QMAPointPasses(2, 3.1, 2, 5));
    // Both ends of the range count as inside, so 5 passes and 5.01 does not.
    EXPECT_TRUE(QMAPointPasses(5, 3.1, 2, 5));
    EXPECT_FALSE(QMAPointPasses(5.01, 3.1, 2, 5));
    EXPECT_FALSE(QMAPointPasses(3, null, 2, 5));
    EXPECT_FALSE(QMAPointPasses(null, 3, 0, 50));
}

TEST(QMAMap, CurveRangeInitialDrawAndBand) {
    const std::vector<std::pair<double, double>> rows = {{1, 2.0}, {2, 2.2}, {3, 2.4}, {5, 2.8}, {7, 3.0}, {10, 3.2}};
    double begin = 2, end = 5;
    // With the initial flag off, begin and end act as the filter: of six rows the years 2, 3 and 5
    // remain.
    std::vector<TQMAPoint> p = QMACurvePoints(rows, {1, 3, 5, 10}, false, begin, end);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].X, 2);
    EXPECT_EQ(p[2].X, 5);
    // The label is the year with two decimals, not the rate, which is 2.2 at this point.
    EXPECT_EQ(p[0].Label, "2.00");
    EXPECT_FALSE(p[0].ShowLabel);
    EXPECT_TRUE(p[1].ShowLabel) << "3 is a key year";
    // With the initial flag on, the incoming 2 to 5 is ignored: all rows are taken and begin and
    // end are written back as 1 and 10.
    p = QMACurvePoints(rows, {}, true, begin, end);
    EXPECT_EQ(p.size(), 6u);
    EXPECT_EQ(begin, 1);
    EXPECT_EQ(end, 10);
    // Starting from 4 shows that an initial draw without rows resets both ends to 0 and does not
    // leave old values standing.
    double b = 4, e = 4;
    EXPECT_TRUE(QMACurvePoints({}, {}, true, b, e).empty());
    EXPECT_EQ(b, 0);
    EXPECT_EQ(e, 0);
    EXPECT_TRUE(QMABandPoints(p, 0).Up.empty()) << "a band of 0 draws nothing";
    // The band shifts each rate by its width: year 2 has 2.2, giving 2.3 above and 2.1 below.
    const TQMABand band = QMABandPoints(p, 0.1);
    ASSERT_EQ(band.Up.size(), 6u);
    EXPECT_DOUBLE_EQ(band.Up[1].Y, 2.3);
    EXPECT_DOUBLE_EQ(band.Down[1].Y, 2.1);
    EXPECT_EQ(band.Down[5].Label, "10.00");

    // Years and rates the service gives as no usable number are gaps,
    // and stay out of the years the range editors get.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity(),
                 null = std::numeric_limits<double>::max();
    // Only years 3 and 9 have both numbers usable. The finite 1e12 and -1e12 must go too, since as
    // years they would ruin the range.
    const std::vector<std::pair<double, double>> odd = {{nan, 2.0},   {3, 2.4}, {inf, 2.5}, {null, 2.6}, {1e12, 2.7},
                                                        {-1e12, 2.8}, {7, nan}, {5, null},  {9, 3.1}};
    // With the flag on no range limits the years, so the number check alone keeps the odd rows
    // out; with it off, 0 to 100 must come back untouched.
    for (const bool init : {true, false}) {
        b = 0, e = 100;
        const std::vector<TQMAPoint> q = QMACurvePoints(odd, {}, init, b, e);
        ASSERT_EQ(q.size(), 2u) << init;
        EXPECT_EQ(q[0].X, 3);
        EXPECT_EQ(q[1].X, 9);
        EXPECT_EQ(b, init ? 3 : 0);
        EXPECT_EQ(e, init ? 9 : 100);
    }
}

TEST(QMAMap, CloudsPricesHintAndKeyYears) {
    const double null = 1.7976931348623157e308;
    // The three numbers near the end of a row are the remaining term, the buy yield and the sell
    // yield; the last flag tells whether the row is shown.
    std::vector<TQMADetailQuote> rows = {
        {"010107.IB", "21国债07", "甲银行", "乙证券", "101.2", "101.4", "2.80", "2.78", 3.2, 2.80, 2.78, true},
        {"010107.IB", "21国债07", "丙基金", "丁银行", "101.1", "101.5", "2.81", "2.77", 3.2, 2.81, null, true},
        {"019001.SH", "19附息01", "甲银行", "乙证券", "99.0", "99.3", "3.1", "3.0", 12, 3.1, 3.0, true},
        {"010108.IB", "21国债08", "戊", "己", "100", "100.1", "2.5", "2.4", 1, 2.5, 2.4, false},
    };
    // The result holds row indexes. Row 2 is out because its term of 12 passes the end of 10; row
    // 3 is in range at 1 but not shown.
    EXPECT_EQ(QMAQuoteCloud(rows, true, 0, 10), (std::vector<int>{0, 1}));
    EXPECT_EQ(QMAQuoteCloud(rows, false, 0, 10), (std::vector<int>{0})) << "a null sell yield";
    EXPECT_EQ(QMAQuoteCloud(rows, true, 0, 50).size(), 3u) << "the hidden row stays out";

    const TQMAPriceList list = QMAPriceRows(rows, "010107.IB", "3.20");
    EXPECT_EQ(list.Label, "010107.IB[21国债07]");
    // Each quoting row gives its buy side, then its sell side, so index 3 is the seller of the
    // second row.
    ASSERT_EQ(list.Rows.size(), 4u) << "two price rows per quoting row";
    EXPECT_EQ(list.Rows[0], (std::array<std::string, 5>{"甲银行", "买入", "101.2", "2.80", "3.20"}));
    EXPECT_EQ(list.Rows[1], (std::array<std::string, 5>{"乙证券", "卖出", "101.4", "2.78", "3.20"}));
    EXPECT_EQ(list.Rows[3][0], "丁银行");
    EXPECT_TRUE(QMAPriceRows(rows, "", "1").Rows.empty());
    // The term arrives as the text "3.20" and is written again with four decimals, like the yield.
    EXPECT_EQ(QMAPointHint("010107.IB", "21国债07", "3.20", 2.8), "代码:010107.IB\r\n名称:21国债07\r\n3.2000,2.8000");

    // The first list is tested against the second: 2 and 4.5 have no match and are logged, while
    // the unmatched 5 of the second list is not.
    const TQMAKeyYearFilter f = QMAKeyYearFilter({1, 2, 3, 4.5}, {1, 3, 5}, true);
    EXPECT_EQ(f.Visible, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(f.LogLines, (std::vector<std::string>{"关键年期 2未找到", "关键年期 4.5未找到"}));
    // With the filter off, year 2 stays visible although it is missing from the second list.
    EXPECT_EQ(QMAKeyYearFilter({1, 2}, {1}, false).Visible, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace bond::analytics
