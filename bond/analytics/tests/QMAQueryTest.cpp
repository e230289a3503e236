// The quote-depth tabs' rules: the bond-type box's "全部债券" rule, the
// selection record, the request texts and where the detail dialog's
// answers go.

#include <gtest/gtest.h>

#include "bond/analytics/uZrQMAQuery.h"

namespace bond::analytics {
namespace {

TEST(QMAQuery, BondTypeBoxAllBondsRule) {
    struct Case {
        const char *previous, *ticked, *applied;
    } cases[] = {
        {"0", "0,3", "3"},      // a type ticked while only "全部债券" was: the type alone
        {"0", "0,3,5", "3,5"},  //   several at once
        {"3,5", "0,3,5", "0"},  // "全部债券" ticked after types: it alone
        {"3", "0", "0"},        //
        {"3", "3,5", "3,5"},    // types among themselves as ticked
        {"3,5", "", ""},        // all unticked: left empty (the request ticks "全部债券")
        {"0", "", ""},          // "全部债券" unticked
        {"0", "10", "10"},      // a two-digit index is no "0"
        {"10", "0,10", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QMABondTypeSelection(c.previous, c.ticked), c.applied) << c.previous << " -> " << c.ticked;
    EXPECT_EQ(QMABondTypeText({}), "全部债券");
    EXPECT_EQ(QMABondTypeText({"国债", "企业债"}), "国债,企业债");
    ASSERT_EQ(QMABondTypes().size(), 12u);
    EXPECT_EQ(QMABondTypes().front(), "全部债券");
    EXPECT_EQ(QMABondTypes().back(), "地方政府债");
}

TEST(QMAQuery, SelectionKeepsItsLimitOrderAndSurvivesReloadsByKey) {
    EXPECT_EQ(QMALimitText(10), "最多只能选择10条记录!");
    EXPECT_EQ(QMALimitText(3), "最多只能选择3条记录!");
    TQMASelection s(3);
    s.Add("b");
    s.Add("a");
    s.Add("b");  // known: stays where it is
    s.Add("");   // no key, no entry
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(s.Full());
    s.Add("c");
    EXPECT_TRUE(s.Full());
    EXPECT_EQ(s.CommaText(), "b,a,c");
    // A reload: "a" gone, "b" shown twice, "c" again; the order ticked stays.
    EXPECT_EQ(s.Sync({"c", "x", "b", "b"}), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"b", "c"}));
    s.Remove("b");
    s.Remove("nothing");
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"c"});
    s.Clear();
    EXPECT_EQ(s.CommaText("none"), "none");
}

TEST(QMAQuery, RequestTexts) {
    EXPECT_EQ(QMAInstitutionParams(20240531, 0), " date=20240531 priceType=0");
    EXPECT_EQ(
        QMABondAnalyseParams(20240531, "固息债", 1, 2, 0, "国债,企业债"),
        " date=20240531 couponType=固息债 priceType=1 avePriceCalcType=2 rateDiffCalcType=0 bondType=国债,企业债");
    EXPECT_EQ(QMAQuoteDetailParams(20240531, "工商银行", 1, "全部债券"),
              " date=20240531 quoteCompany=工商银行 priceType=1 bondType=全部债券");
    EXPECT_EQ(QMAYieldParams({}, 20240531, "国债"), " quoteCompany=none date=20240531 bondType=国债");
    EXPECT_EQ(QMAYieldParams({"工商银行", "中信证券"}, 20240531, "全部债券"),
              " quoteCompany=工商银行,中信证券 date=20240531 bondType=全部债券");
    // A server's name that would add a pair or split the list is not sent.
    EXPECT_EQ(QMAYieldParams({"x date=1", "a,b", "招商银行"}, 20240531, "全部债券"),
              " quoteCompany=招商银行 date=20240531 bondType=全部债券");
    EXPECT_EQ(QMAQuoteDetailParams(20240531, "x y=1", 0, "全部债券"),
              " date=20240531 quoteCompany= priceType=0 bondType=全部债券");
    EXPECT_EQ(QMABondInfoParams("010107.IB", "20240531"), " zelmCode=010107.IB date=20240531");
    EXPECT_EQ(QMATopQuoteParams("010107.IB"), " zelmCode=010107.IB");
    EXPECT_EQ(QMATopQuoteParams("a b"), " zelmCode=");
}

TEST(QMAQuery, LayoutAndDetailCells) {
    EXPECT_EQ(QMAGridHeight(801, 30), 370);
    EXPECT_EQ(QMAGridHeight(40, 30), 0);
    EXPECT_TRUE(QMAZoomOpens(false, false));
    EXPECT_FALSE(QMAZoomOpens(true, false));
    EXPECT_FALSE(QMAZoomOpens(false, true));

    // All four must hold: any smaller grid or answer fills nothing.
    struct Fit {
        int answerColumns, records, gridColumns, gridRows;
        bool fits;
    } fits[] = {{8, 1, 4, 4, true},  {9, 2, 5, 6, true},  {7, 1, 4, 4, false},
                {8, 0, 4, 4, false}, {8, 1, 3, 4, false}, {8, 1, 4, 3, false}};
    for (const Fit& f : fits)
        EXPECT_EQ(QMABondInfoFits(f.answerColumns, f.records, f.gridColumns, f.gridRows), f.fits)
            << f.answerColumns << " " << f.records << " " << f.gridColumns << " " << f.gridRows;
    EXPECT_EQ(QMABondInfoCell(0).Row, 0);
    EXPECT_EQ(QMABondInfoCell(0).Column, 1);
    EXPECT_EQ(QMABondInfoCell(3).Row, 3);
    EXPECT_EQ(QMABondInfoCell(4).Row, 0);
    EXPECT_EQ(QMABondInfoCell(7).Column, 3);
    EXPECT_EQ(QMABondInfoCell(7).Row, 3);
    EXPECT_FALSE(QMATopQuoteCell(0).Offer);
    EXPECT_EQ(QMATopQuoteCell(2).Column, 3);
    EXPECT_TRUE(QMATopQuoteCell(3).Offer);
    EXPECT_EQ(QMATopQuoteCell(3).Column, 1);
    EXPECT_EQ(QMATopQuoteCell(5).Column, 3);
}

}  // namespace
}  // namespace bond::analytics
