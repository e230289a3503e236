// The calculator page's plain rules: the command table, the tool buttons,
// the repo trees' filter, the picker entry, the bond type of a code, the
// tax text, the holding-period calculator's tails, choices and editable
// cells, and the layout arithmetic.
#include <gtest/gtest.h>

#include <set>

#include "bond/calc/uZrBCCalcRules.h"

namespace {

using namespace bond::calc;

// A floating command is its docked one plus 7: 3306 and 3313 both open calculator 5, 3309 and 3316
// both open 6. 3303 and 3317 lie just outside the range and must give None.
TEST(BCRules, CommandsOpenTheirCalculatorDockedOrFloating) {
    struct Row {
        int id;
        TZrBCCommandAction::TKind kind;
        int index;
        bool floating;
    };
    // The names "BC3" to "BC5" (3306 to 3308) open calculators 5, 3 and 4.
    const Row rows[] = {
        {3304, TZrBCCommandAction::Show, 1, false},        {3305, TZrBCCommandAction::Show, 2, false},
        {3306, TZrBCCommandAction::Show, 5, false},        {3307, TZrBCCommandAction::Show, 3, false},
        {3308, TZrBCCommandAction::Show, 4, false},        {3309, TZrBCCommandAction::Show, 6, false},
        {3310, TZrBCCommandAction::TaxSettings, 0, false}, {3311, TZrBCCommandAction::Show, 1, true},
        {3313, TZrBCCommandAction::Show, 5, true},         {3316, TZrBCCommandAction::Show, 6, true},
        {3303, TZrBCCommandAction::None, 0, false},        {3317, TZrBCCommandAction::None, 0, false},
    };
    // The id is added to each check, since a failure inside the loop would not tell which row it
    // came from.
    for (const Row& r : rows) {
        const TZrBCCommandAction a = BCCommandAction(r.id);
        EXPECT_EQ(a.Kind, r.kind) << r.id;
        EXPECT_EQ(a.Index, r.index) << r.id;
        EXPECT_EQ(a.Floating, r.floating) << r.id;
    }
    // Buttons count from 3304, so 3306 is button 2 and 3310 is button 6, the one whose text is
    // read below. Floating commands have no button and give -1.
    EXPECT_EQ(BCToolButtonIndex(3306), 2);
    EXPECT_EQ(BCToolButtonIndex(3310), 6);
    EXPECT_EQ(BCToolButtonIndex(3311), -1);
    EXPECT_STREQ(BCToolButtons()[6].NameEN, "设定费率");
    // The flag selects the English caption. An index past the last calculator gives an empty text,
    // as index 0 does for the default code.
    EXPECT_EQ(BCCalculatorCaption(5, false), "质押式回购分析");
    EXPECT_EQ(BCCalculatorCaption(6, true), "IBO Calculator.");
    EXPECT_EQ(BCCalculatorCaption(7, false), "");
    EXPECT_EQ(BCDefaultCode(6), "080025.IB");
    EXPECT_EQ(BCDefaultCode(0), "");
}

TEST(BCRules, RepoTreesPickerEntriesAndBondTypes) {
    // Calculators 3 and 4 refuse 质押式回购 and 5 refuses 买断式回购. The names with a market in front show
    // that the kind is found inside the name, not only when it is the whole name.
    EXPECT_FALSE(BCAcceptRepoSector(3, "银行间质押式回购"));
    EXPECT_FALSE(BCAcceptRepoSector(4, "质押式回购"));
    EXPECT_TRUE(BCAcceptRepoSector(4, "买断式回购"));
    EXPECT_FALSE(BCAcceptRepoSector(5, "上交所买断式回购"));
    EXPECT_TRUE(BCAcceptRepoSector(5, "质押式回购"));
    EXPECT_TRUE(BCAcceptRepoSector(6, "买断式回购"));

    // The code is what stands before the bracket. Without a bracket, or with nothing before it,
    // the result is empty, so a bare code is not taken for an entry.
    EXPECT_EQ(BCPickerEntryCode("080025.IB[08国债25]"), "080025.IB");
    EXPECT_EQ(BCPickerEntryCode("080025.IB"), "");
    EXPECT_EQ(BCPickerEntryCode("[x]"), "");

    auto in = [](std::set<std::string> ASectors) {
        // The set is captured by copy because the returned predicate outlives the parameter.
        return [ASectors](const std::string& ASector) { return ASectors.count(ASector) > 0; };
    };
    // A code may be in several sectors, so the order of the tests decides: embedded options win
    // over floating, and discount bonds count as fixed rate even when they are also listed as
    // floating. A code in none of them has no type, which differs from a default type.
    EXPECT_EQ(BCBondTypeOfCode("a", in({"浮动利率债券", "所有含权债券"})), btEmbedded);
    EXPECT_EQ(BCBondTypeOfCode("a", in({"浮动利率债券", "贴现债券"})), btFixedRate);
    EXPECT_EQ(BCBondTypeOfCode("a", in({"浮动利率债券"})), btFloatingRate);
    EXPECT_EQ(BCBondTypeOfCode("a", in({"国债"})), std::nullopt);
}

TEST(BCRules, TheTaxTextFollowsTheList) {
    // Each text begins with its own space, so the parts can be joined without a separator. The
    // three sources give different texts, which lets the checks below see both the choice and the
    // order.
    TZrBCTaxTexts t{[] { return std::string(" Day=365"); }, [] { return std::string(" Tax=T"); },
                    [] { return std::string(" Com=C"); }};
    EXPECT_EQ(BCReadTaxText("Tax,Com", t), " Tax=T Com=C");
    EXPECT_EQ(BCReadTaxText("Com,Tax", t), " Com=C Tax=T");
    EXPECT_EQ(BCReadTaxText("yearDays", t), " Day=365");
    // An unknown name is passed over and does not spoil the names beside it.
    EXPECT_EQ(BCReadTaxText("Tax,other", t), " Tax=T");
    EXPECT_EQ(BCReadTaxText("  ", t), "");
    EXPECT_EQ(BCReadTaxText("", t), "");
}

TEST(BCRules, HoldingPeriodTailsCarryTheNestedYieldRequestOutsideModeZero) {
    const std::string hy = "report name=HY version=2";
    // Mode 0 ends with the given tail alone; mode 1, below, puts the yield request in brackets at
    // the end, even when the tail is empty.
    EXPECT_EQ(BC2TradeSettingTail(0, "100", "3.50", " Tax=1", "[R]", hy),
              " version=2 CalcMode=0  TradeVolume=100 CapitalCost=3.50 Tax=1[R]");
    EXPECT_EQ(BC2TradeSettingTail(1, "100", "3.50", "", "", hy),
              " version=2 CalcMode=1  TradeVolume=100 CapitalCost=3.50[report name=HY version=2]");
    // Only numbers: a text that would add, split or nest a key goes as 0.
    for (const char* bad : {"", " ", "1 x=2", "=", "abc", "1]", "[report name=X]"})
        EXPECT_EQ(BC2TradeSettingTail(0, bad, bad, "", "", hy), " version=2 CalcMode=0  TradeVolume=0 CapitalCost=0")
            << bad;
    // A number keeps its thousands separator, while the spaces around it are dropped: " -2.50 "
    // goes as -2.50.
    EXPECT_EQ(BC2TradeSettingTail(0, "1,000", " -2.50 ", "", "", hy),
              " version=2 CalcMode=0  TradeVolume=1,000 CapitalCost=-2.50");
    // Both sides of the comparison are truth values: the nested request must be found exactly when
    // the mode is not 0. The loop runs to kBC2ModeCount, so a mode added later is checked too.
    for (int mode = 0; mode < kBC2ModeCount; ++mode)
        EXPECT_EQ(BC2ResultTail(mode, "[R]", hy).find("[report name=HY") != std::string::npos, mode != 0) << mode;
    EXPECT_EQ(BC2ResultTail(2, "", hy), " version=2[report name=HY version=2]");
}

TEST(BCRules, HoldingPeriodEditableCellsAndChoicesByMode) {
    struct Row {
        int mode, col, row;
        bool editable;
    };
    // In mode 1 the rows 5 and 8 of column 2 are locked while 4 and 9 stay open, which pins both
    // ends of the locked block. Mode 2 locks its cell in column 1, mode 3 in column 2.
    const Row rows[] = {
        {0, 1, 5, true}, {0, 2, 8, true},  {1, 2, 5, false}, {1, 2, 8, false}, {1, 1, 5, true}, {1, 2, 4, true},
        {1, 2, 9, true}, {2, 1, 6, false}, {2, 2, 6, true},  {3, 2, 7, false}, {3, 1, 7, true},
    };
    // The message joins the three numbers: 125 means mode 1, column 2, row 5.
    for (const Row& r : rows)
        EXPECT_EQ(BC2TradeSettingEditable(r.mode, r.col, r.row), r.editable) << r.mode << r.col << r.row;
    EXPECT_FALSE(BC2HoldingYieldEditable(0));
    EXPECT_TRUE(BC2HoldingYieldEditable(1));
    EXPECT_TRUE(BC2HoldingYieldEditable(2));
    EXPECT_FALSE(BC2HoldingYieldEditable(3));

    // The column to clear is the one the table above shows locked: 1 in mode 2 and 2 in mode 3. If
    // the two rules drifted apart, a cleared cell could be left open or a filled one locked.
    const TZrBC2Choices c0 = BC2ModeChoices(0), c2 = BC2ModeChoices(2), c3 = BC2ModeChoices(3);
    EXPECT_TRUE(c0.ClearYield);
    EXPECT_EQ(c0.EnsureTradeColumns, (std::vector<int>{1, 2}));
    EXPECT_EQ(c2.ClearTradeColumn, 1);
    EXPECT_EQ(c2.EnsureTradeColumns, std::vector<int>{2});
    EXPECT_TRUE(c2.EnsureYield);
    EXPECT_TRUE(c3.ZeroHoldingYield2);
    EXPECT_EQ(c3.ClearTradeColumn, 2);
}

TEST(BCRules, LayoutAndFloatingForms) {
    // 1000 wide: the right 600, the P&L 600*5/12-2 = 248, the cash flows
    // from 250 to 598; the main part 400 x 500 with a 96 pixel yield tab
    // and 30 pixel buttons: the yield at 500-30-96-2 = 372, the trade
    // setting 500-0-96-30-4 = 370 high; the option row 398 wide: the cost
    // label at 199+16 = 215, the volume edit 215-90-16 = 109 wide, the
    // cost edit at 215+60+8 = 283.
    const TZrBC2LayoutOut o = BC2Layout({1000, 400, 500, 0, 0, 96, 0, 0, 30, 398, 90, 60});
    EXPECT_EQ(o.RightWidth, 600);
    EXPECT_EQ(o.HoldingPLWidth, 248);
    EXPECT_EQ(o.CashFlowLeft, 250);
    EXPECT_EQ(o.CashFlowWidth, 348);
    EXPECT_EQ(o.HoldingYieldTop, 372);
    EXPECT_EQ(o.HoldingYieldWidth, 398);
    EXPECT_EQ(o.TradeSettingHeight, 370);
    EXPECT_EQ(o.CapitalCostLabelLeft, 215);
    EXPECT_EQ(o.TradeVolumeWidth, 109);
    EXPECT_EQ(o.CapitalCostLeft, 283);

    struct Row {
        TZrBCRect form;
        int growW, growH;
        TZrBCRect out;
    };
    // Rectangles are left, top, width, height on a 1280 x 800 screen. Second row: 647+400 = 1047
    // wide, so the left edge moves to 1280-1047 = 233. Third: 300+247 = 547 high, so the top moves
    // to 800-547-30 = 223. Fourth: the height is cut to 800, and the same 30 pixels put the top at
    // -30.
    const Row rows[] = {
        // Room enough: grows in place.
        {{100, 100, 647, 300}, 400, 247, {100, 100, 1047, 547}},
        // At the right edge: moved left to stay on the screen.
        {{1000, 100, 647, 300}, 400, 247, {233, 100, 1047, 547}},
        // Near the bottom: 30 pixels stay free.
        {{100, 600, 970, 300}, 0, 247, {100, 223, 970, 547}},
        // Larger than the screen: the screen's size.
        {{0, 0, 1200, 700}, 400, 247, {0, -30, 1280, 800}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BCExpandFloat(r.form, 1280, 800, r.growW, r.growH), r.out);
}

TEST(BCRules, BondCalculatorGridNamesByTabAndSource) {
    // The flag picks Original or Custom in the info grid's name. The cash-flow name has no
    // Original: it gains Custom for false and nothing for true. The Calc name carries neither
    // word.
    const TZrBC1GridNames fixed = BC1GridNames(btFixedRate, true);
    EXPECT_EQ(fixed.Calc, "BC1FixedVevuZido2");
    EXPECT_EQ(fixed.Info, "BC1FixedBondOriginalBasicInfo");
    EXPECT_EQ(fixed.CashFlow, "BC1FixedBondCashFlow");
    const TZrBC1GridNames eo = BC1GridNames(btEmbedded, false);
    EXPECT_EQ(eo.Calc, "BC1EOVevuZido2");
    EXPECT_EQ(eo.Info, "BC1EOBondCustomBasicInfo");
    EXPECT_EQ(eo.CashFlow, "BC1EOBondCustomCashFlow");
    EXPECT_EQ(BC1GridNames(btFloatingRate, false).CashFlow, "BC1FloatingBondCustomCashFlow");
    // 7 is no bond type; such a value falls back to the fixed-rate names, so a grid name is never
    // empty here.
    EXPECT_EQ(BC1GridNames(static_cast<TZrBCBondType>(7), true).Calc, "BC1FixedVevuZido2");
    EXPECT_EQ(BC1DefaultCode(btFloatingRate), "050224.IB");
    EXPECT_EQ(BC1DefaultCode(btEmbedded), "080225.IB");
    // Spelled Eo here but EO in the grid names above; the comparison is case-sensitive, so both
    // spellings must be kept.
    EXPECT_EQ(BC1CompareName(btEmbedded), "BC1EoBondCompare");
}

}  // namespace
