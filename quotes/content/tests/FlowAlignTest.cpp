// The flow-align line: wrapping and justifying, files, fields and the
// font proportion.

#include "quotes/content/FlowAlign.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quotes::content {
namespace {

// Groups of one item each, of the given widths; the measure is the width.
std::vector<TFlowGroup> Groups(std::vector<int> widths) {
    std::vector<TFlowGroup> groups;
    // The width is stored as text in both value fields, where Measure can read it back. State
    // starts at 0.
    for (int w : widths)
        groups.push_back({{{IT_CONST, "s", std::to_string(w), std::to_string(w), {}}}, 0});
    return groups;
}

// Width comes from the item's text and the height is a fixed 10, which makes the expected
// positions plain sums without any real font.
gfx::Size Measure(const TFlowItem& i) { return {std::stoi(i.ItemValue), 10}; }

TEST(FlowAlign, OneLineSharesWhatIsLeft) {
    // Width 121: 120 left, three groups of 30: 30 left, a gap of 10.
    auto groups = Groups({30, 30, 30});
    FlowLayout state;
    LayoutItems(groups, {0, 0, 121, 50}, Measure, 5, state);
    EXPECT_EQ(state.gap, 10);
    // The measured height of 10 plus 2.
    EXPECT_EQ(state.itemHeight, 12);
    EXPECT_EQ(groups[0].AGroup[0].Rect, (gfx::Rect{1, 1, 31, 13}));
    EXPECT_EQ(groups[1].AGroup[0].Rect.left, 31 + 10);
    // Without the gap the third group would start at 61; it moves by two gaps to 81 and ends at
    // 111, so the last 10 pixels stay free.
    EXPECT_EQ(groups[2].AGroup[0].Rect.left, 61 + 20);
}

TEST(FlowAlign, TheSmallestGapOfTheLinesIsUsed) {
    // Width 91: 90 left; 29 + 30 leave 31, the 50 wraps (candidate 31 / 1);
    // the last line has 91 - 51 = 40 left (candidate 40): 31 wins.
    auto groups = Groups({29, 30, 50});
    FlowLayout state;
    LayoutItems(groups, {0, 0, 91, 50}, Measure, 5, state);
    EXPECT_EQ(state.lines, 2);
    EXPECT_EQ(state.gap, 31);
    // The second group moves from 30 to 61 and ends at 91, exactly the right edge. The larger
    // candidate of 40 would have pushed it out.
    EXPECT_EQ(groups[1].AGroup[0].Rect.left, 30 + 31);
    // A group that opens a line has State 0 and takes no gap, so it starts at the left margin of
    // 1. Its top is 1 + 12 + 5 = 18, the 5 being the line spacing passed in.
    EXPECT_EQ(groups[2].State, 0);
    EXPECT_EQ(groups[2].AGroup[0].Rect, (gfx::Rect{1, 1 + 12 + 5, 51, 1 + 12 + 5 + 12}));
}

TEST(FlowAlign, AGroupTooWideStaysAndTheNextStartsALine) {
    auto groups = Groups({200, 20});
    FlowLayout state;
    LayoutItems(groups, {0, 0, 91, 50}, Measure, 5, state);
    // 200 does not fit into 90, yet the group is neither cut nor moved down: it runs past the
    // right edge, and minWidth reports its 200.
    EXPECT_EQ(groups[0].AGroup[0].Rect, (gfx::Rect{1, 1, 201, 13}));
    EXPECT_EQ(groups[1].State, 0);
    EXPECT_EQ(groups[1].AGroup[0].Rect.left, 1);
    EXPECT_EQ(groups[1].AGroup[0].Rect.top, 18);
    EXPECT_EQ(state.minWidth, 200);
}

TEST(FlowAlign, WheelAndTradeDate) {
    double p = WheelPortion(0.4, 0.2, false);
    EXPECT_DOUBLE_EQ(p, 0.2);
    // 0.2 is the floor: a further step down stays there instead of reaching 0, and a step up
    // leaves it again.
    EXPECT_DOUBLE_EQ(WheelPortion(p, 0.2, false), 0.2);
    EXPECT_DOUBLE_EQ(WheelPortion(p, 0.2, true), 0.4);
    EXPECT_EQ(TradeDateText("2024-01-05"), "24/01/05");
    EXPECT_EQ(TradeDateText("x"), "");
    // Names match whatever their case and the spaces round them. An unknown name yields a 0 in its
    // place and is not dropped, so the result is as long as the input.
    EXPECT_EQ(ParseFontParams("fs_Bold, FS_GB2312_CHARSET,bogus"), (std::vector<int>{1, 5, 0}));
}

TEST(FlowAlign, UserGroupsGrowShrinkAndSurviveSaving) {
    testkit::TempDir dir;
    std::vector<TFlowGroup> user;
    // A caption gives a group of two items, the constant text and then the variable. With an empty
    // caption the group starts with the variable itself.
    EXPECT_TRUE(AddFlowIndex(user, "最高", "High"));
    EXPECT_TRUE(AddFlowIndex(user, "", "StockName"));
    // Duplicates are found by the index name, ignoring case; the different caption does not help.
    EXPECT_FALSE(AddFlowIndex(user, "x", "high"));
    ASSERT_EQ(user.size(), 2u);
    EXPECT_EQ(user[0].AGroup.size(), 2u);
    EXPECT_EQ(user[1].AGroup[0].Style, "StockNameStyle");

    // The test never creates the Config folder, so saving has to.
    const auto file = dir.path() / "Config" / "FlowAlignItem.xml";
    ASSERT_TRUE(SaveFlowGroups(file, user));
    auto read = LoadFlowGroups(file);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].AGroup[0].ItemType, IT_CONST);
    EXPECT_EQ(read[0].AGroup[0].ItemValue, "最高");
    EXPECT_EQ(read[0].AGroup[1].ItemType, IT_VARIABLE);
    EXPECT_EQ(read[0].AGroup[1].Style, "NormalFont");

    EXPECT_TRUE(RemoveFlowIndex(read, "HIGH"));
    // The whole group went with the first call, caption included, so the second finds nothing and
    // says so.
    EXPECT_FALSE(RemoveFlowIndex(read, "HIGH"));
    EXPECT_EQ(read.size(), 1u);

    // A file that cannot be replaced keeps the old one: a folder stands in
    // the way of the temporary file's rename.
    const auto blocked = dir.path() / "blocked.xml";
    std::filesystem::create_directories(blocked / "inner");
    EXPECT_FALSE(SaveFlowGroups(blocked, user));
    // The inner folder shows that the failed save did not clear what stood in its way.
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inner"));
    EXPECT_TRUE(LoadFlowGroups(dir.path() / "missing.xml").empty());
}

TEST(FlowAlign, StylesKeepTheFirstOfAName) {
    testkit::TempDir dir;
    const auto sys = dir.path() / "sys.xml", user = dir.path() / "user.xml";
    std::ofstream(sys)
        << R"(<s><Style name="BoldFont" fontheight="16" fontwidth="7" fontfamily="Arial" fontparams="fs_bold"/></s>)";
    std::ofstream(user) << R"(<s><Style NAME="BoldFont" FONTHEIGHT="30"/><Style NAME="Mine" FONTHEIGHT="9"/></s>)";
    std::map<std::string, TFlowItemStyle> styles;
    LoadFlowStyles(sys, styles);
    // The order of the two loads decides: the first file's height of 16 stands against the 30 in
    // the second, which only adds "Mine". Attribute names in capitals are read as well.
    LoadFlowStyles(user, styles);
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles["BoldFont"].FontHeight, 16);
    EXPECT_EQ(styles["BoldFont"].FontBaseHeight, 16);
    EXPECT_EQ(styles["BoldFont"].FontWidth, 7);
    EXPECT_EQ(styles["Mine"].FontHeight, 9);
}

}  // namespace
}  // namespace quotes::content
