/*
 * Edits a condition grid the way its page does and checks three things that must stay in step: the
 * grid's rows, its expression text and the conditions of the plan behind it. AddFunction appends a
 * row, EndEdit changes a cell, and OperatorCloseup or OperatorBlurred then brings the expression
 * up to date. PrepareTempPlan carries the cells and the expression into the plan, so the tests
 * call it before they read compare values, scale names or visibility there. The grid and its plan
 * are new for each fixture test, while the indicators come from the installed catalogue.
 */
#include <gtest/gtest.h>

#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QEPlan.h"
#include "screener/pages/ConditionGrid.h"
#include "screener/pages/tests/ScreenerUiFixture.h"

using namespace screener::pages;
using namespace screener::secquery;

namespace {

class Grid : public ::testing::Test {
protected:
    // The grid is already bound to the plan when this runs; the plan gets its catalogue here,
    // before a row is added.
    void SetUp() override {
        install = &screener_ui_test::Install();
        plan.IsGroup = false;
        plan.SetFunctionManager(install->catalogue.get());
    }
    const TQEFunctionDefine* Define(const char* AName) { return install->catalogue->GetFunctionDefine(AName, true); }
    // Adds the indicators and gives the rows the operators (blank for none).
    void Conditions(std::initializer_list<std::pair<const char*, const char*>> AConditions) {
        // The row just added is taken to be the last one. A name that adds no row would put its
        // operator into the row before it.
        for (const auto& [name, op] : AConditions) {
            grid.AddFunction(Define(name), true);
            grid.EndEdit(static_cast<int>(grid.Rows.size()) - 1, ccOperator, op, true);
        }
        // One closeup after the loop builds the expression from the whole set of operators at
        // once.
        grid.OperatorCloseup();
    }

    screener_ui_test::Installation* install = nullptr;
    // Declared before the grid, which is constructed on it and must be destroyed first.
    TQEPlan plan;
    TConditionGrid grid{plan};
};

}  // namespace

TEST(GridLayout, ColumnWidthsRoundHalvesToEven) {
    // A = 1130 - 130 = 1000: 300, 300, 100, 150, 100; A = 135: 40.5 -> 40, 13.5 -> 14, 20.25 -> 20.
    EXPECT_EQ(ColumnWidths(1130), (std::array<int, 7>{50, 300, 300, 100, 150, 100, 50}));
    // Both ties end in .5 yet go opposite ways, 40.5 down and 13.5 up. Rounding half up would give
    // 41, and cutting off the fraction would give 13.
    EXPECT_EQ(ColumnWidths(265), (std::array<int, 7>{50, 40, 40, 14, 20, 14, 50}));
    EXPECT_EQ(OperatorTexts().size(), 9u);
}

// ISST gets its operator and value when it is added, so it enters the expression at once; EPS
// starts with a blank operator and stays out of it.
TEST_F(Grid, BooleanIndicatorJoinsTheExpressionAndOthersWaitForAnOperator) {
    grid.AddFunction(Define("ISST"), true);
    ASSERT_EQ(grid.Rows.size(), 1u);
    EXPECT_EQ(grid.Rows[0].Value[ccNumber], "#1");
    EXPECT_EQ(grid.Rows[0].Value[ccIndicator], "是否ST");
    EXPECT_EQ(grid.Rows[0].Value[ccOperator], "=");
    EXPECT_EQ(grid.Rows[0].Value[ccValue], "true");
    // The visible cell spells its state with a capital while the Boolean value cell holds
    // lowercase "true"; the two texts are not interchangeable.
    EXPECT_EQ(grid.Rows[0].Value[ccVisible], "True");
    EXPECT_EQ(grid.ExpressionText, "#1");

    grid.AddFunction(Define("EPS"), true);
    EXPECT_EQ(grid.Rows[1].Value[ccOperator], "");
    EXPECT_EQ(grid.ExpressionText, "#1");
    // A group or nothing adds nothing.
    EXPECT_FALSE(grid.AddFunction(install->catalogue->RootGroup().FindGroup("G1"), true));
    EXPECT_FALSE(grid.AddFunction(nullptr, false));
    // Conditions enter the plan at AddFunction, without PrepareTempPlan, so the two refused calls
    // must not leave one behind.
    EXPECT_EQ(plan.ConditionCount(), 2);
}

TEST_F(Grid, BlankOperatorKeepsTheValueEmpty) {
    Conditions({{"EPS", ""}});
    EXPECT_FALSE(grid.EditsValue(0, ccValue));
    grid.EndEdit(0, ccOperator, ">", true);
    EXPECT_TRUE(grid.EditsValue(0, ccValue));
    grid.EndEdit(0, ccValue, "10", true);
    // Choosing the blank operator empties the value.
    grid.EndEdit(0, ccOperator, "", true);
    EXPECT_EQ(grid.Rows[0].Value[ccValue], "");
    EXPECT_TRUE(grid.Rows[0].Changed);
    // A value left behind a blank operator goes when an editor opens.
    grid.Rows[0].Value[ccValue] = "5";
    // BeforeEdit does more than answer: it clears the stale value. Writing the cell directly above
    // went round EndEdit, which empties the value when the operator is blanked.
    EXPECT_TRUE(grid.BeforeEdit(0, ccValue));
    EXPECT_EQ(grid.Rows[0].Value[ccValue], "");
    grid.PrepareTempPlan(false);
    EXPECT_EQ(plan.Conditions(0).CompareValue, "");
}

// The two events treat typed text differently. A closeup discards the typed "or" and joins the
// numbers with "and" again; a blur keeps what was typed and adds what is missing.
TEST_F(Grid, ChoosingAnOperatorResetsTheExpressionLeavingAValueMerges) {
    Conditions({{"EPS", ">"}, {"NAV", "<"}});
    EXPECT_EQ(grid.ExpressionText, "#1 and #2");
    grid.ExpressionText = "#1 or #2";
    grid.EndEdit(1, ccOperator, ">=", true);
    grid.OperatorCloseup();
    EXPECT_EQ(grid.ExpressionText, "#1 and #2");

    // The doubled space shows that merging also tidies the spacing, while the typed "or" survives.
    grid.ExpressionText = "#1  or #2";
    grid.EndEdit(0, ccValue, "3", true);
    grid.OperatorBlurred();
    EXPECT_EQ(grid.ExpressionText, "#1 or #2");
    // A third condition with an operator is appended to what was typed.
    grid.AddFunction(Define("NETPROFIT"), false);
    grid.ExpressionText = "(#1 or #2)";
    // Only now does the third row count. Its number is missing from the typed text, so the blur
    // appends " and #3" behind the closing bracket instead of rebuilding.
    grid.EndEdit(2, ccOperator, "=", true);
    grid.OperatorBlurred();
    EXPECT_EQ(grid.ExpressionText, "(#1 or #2) and #3");
    grid.PrepareTempPlan(false);
    EXPECT_EQ(plan.Expression, "(#1 or #2) and #3");
    EXPECT_EQ(plan.Conditions(0).CompareValue, "3");
}

TEST_F(Grid, UnitCellGivesTheLongestScaleName) {
    Conditions({{"PROFIT", ">"}});
    EXPECT_EQ(grid.UnitChoices(0), (std::vector<std::string>{"元", "万元", "百万元"}));
    // "百万元" contains both "万" and "百万", so the longer scale must win or the value would be off by
    // a factor of 100. Plain "元" has no scale and gives an empty name.
    const std::pair<const char*, const char*> cases[] = {{"百万元", "百万"}, {"万元", "万"}, {"元", ""}};
    for (const auto& [cell, scalar] : cases) {
        grid.EndEdit(0, ccUnit, cell, true);
        grid.PrepareTempPlan(false);
        EXPECT_EQ(plan.Conditions(0).ScalarName, scalar) << cell;
    }
    // A row that does not exist gives an empty list.
    EXPECT_TRUE(grid.UnitChoices(5).empty());
}

TEST_F(Grid, DeletingRowsRenumbersAndKeepsOperatorsInTheExpression) {
    Conditions({{"EPS", ">"}, {"NAV", ""}, {"NETPROFIT", "<"}, {"ISST", "="}});
    grid.EndEdit(2, ccValue, "7", true);
    // Of the rows EPS, NAV, NETPROFIT and ISST the second and fourth stay and become #1 and #2.
    // NAV has no operator, so the expression shrinks to "#2".
    grid.DeleteRows({2, 0});
    ASSERT_EQ(grid.Rows.size(), 2u);
    EXPECT_EQ(grid.Rows[0].Value[ccNumber], "#1");
    EXPECT_EQ(grid.Rows[0].Value[ccIndicator], "每股净资产");
    EXPECT_EQ(grid.Rows[1].Value[ccNumber], "#2");
    EXPECT_EQ(grid.Rows[1].Value[ccIndicator], "是否ST");
    EXPECT_EQ(grid.ExpressionText, "#2");
    EXPECT_EQ(plan.ConditionCount(), 2);

    grid.MoveUp(1);
    EXPECT_EQ(grid.Rows[0].Value[ccIndicator], "是否ST");
    EXPECT_EQ(grid.ExpressionText, "#1");
    // Moving the first row up or the last one down leaves the order as it is.
    grid.MoveUp(0);
    grid.MoveDown(1);
    EXPECT_EQ(grid.Rows[0].Value[ccIndicator], "是否ST");
    grid.Clear();
    EXPECT_TRUE(grid.Rows.empty());
    EXPECT_EQ(grid.ExpressionText, "");
}

// The row keeps the marker and the answer goes only into the plan, which is why a second run asks
// again.
TEST_F(Grid, AskAtQueryValueIsAskedAtEachRunAndKeptInTheRow) {
    Conditions({{"PROFIT", ">"}});
    grid.EndEdit(0, ccValue, std::string(AskAtQueryMarker), true);
    std::vector<std::string> prompts;
    const auto ask = [&](const std::string& ACaption, const std::string& APrompt, std::string& AValue) {
        EXPECT_EQ(ACaption, "请输入参数值");
        prompts.push_back(APrompt);
        // The blanks round the answer are trimmed before it reaches the plan.
        AValue = " 12 ";
        return true;
    };
    grid.PrepareTempPlan(true, ask);
    EXPECT_EQ(plan.Conditions(0).CompareValue, "12");
    grid.PrepareTempPlan(true, ask);
    EXPECT_EQ(prompts.size(), 2u);
    // rfind with position 0 tests for a prefix. The parameters between the bracket and the
    // operator are left unchecked.
    EXPECT_EQ(prompts[0].rfind("条件 1 : 利润(", 0), 0u) << prompts[0];
    EXPECT_EQ(prompts[0].substr(prompts[0].size() - 2), " >");
    // Cancelled: an empty value; not running: the marker itself, as saving needs it.
    grid.PrepareTempPlan(true, [](const std::string&, const std::string&, std::string&) { return false; });
    EXPECT_EQ(plan.Conditions(0).CompareValue, "");
    grid.PrepareTempPlan(false);
    EXPECT_EQ(plan.Conditions(0).CompareValue, AskAtQueryMarker);
}

TEST_F(Grid, EditingRulesCheckCellsAndTheParameterText) {
    Conditions({{"EPS", ""}});
    EXPECT_FALSE(grid.BeforeEdit(0, ccNumber));
    EXPECT_FALSE(grid.BeforeEdit(0, ccIndicator));
    EXPECT_TRUE(grid.BeforeEdit(0, ccParams));
    EXPECT_TRUE(grid.BeforeEdit(0, ccOperator));
    // False means that no editor opens, yet the call has flipped the cell from "True" to "False".
    EXPECT_FALSE(grid.BeforeEdit(0, ccVisible));
    EXPECT_EQ(grid.Rows[0].Value[ccVisible], "False");
    grid.PrepareTempPlan(false);
    EXPECT_FALSE(plan.Conditions(0).Visible);
    // The layout has seven columns, so 9 names none and is refused.
    EXPECT_FALSE(grid.BeforeEdit(0, 9));

    // The button edit keeps 1023 characters; list texts are stored whole.
    const std::string chinese = "条";
    std::string long1100;
    for (int i = 0; i < 1100; ++i)
        long1100 += chinese;
    grid.EndEdit(0, ccParams, long1100, false);
    // The limit counts UTF-16 units. "条" is one unit but three UTF-8 bytes, so 1023 units are 3069
    // bytes, and a byte limit would keep far less.
    EXPECT_EQ(platform::text::utf16Length(grid.Rows[0].Value[ccParams]), 1023u);
    grid.EndEdit(0, ccValue, long1100, true);
    EXPECT_EQ(grid.Rows[0].Value[ccValue], long1100);
}
