// The rating lists' pure steps: the top 20, the user's order, the rows.

#include "quotes/filedata/F11ListModel.h"

#include <gtest/gtest.h>

namespace quotes::filedata {
namespace {

TZrStockRatingInfo Rating(const std::string& code, int lRank, int sRank = 0) {
    TZrStockRatingInfo r;
    r.StockId = code;
    r.LSortId = lRank;
    r.SSortId = sRank;
    r.PJPJStr = "4.0";
    r.KXDStr = "80";
    r.PJTZD5Str = r.PJTZD10Str = r.PJTZD30Str = "0.0";
    return r;
}

TRatingInfoMap Ratings(std::initializer_list<TZrStockRatingInfo> list) {
    TRatingInfoMap m;
    for (const auto& r : list)
        m[r.StockId] = r;
    return m;
}

std::optional<TF11Security> Known(const std::string& code) {
    if (code.starts_with("X"))
        return std::nullopt;
    return TF11Security{code.substr(0, code.find('.')), "N" + code};
}

TEST(F11Lists, TopTwentyFollowsCompetitionRanks) {
    // Ranks 1, 2, 2, 4: rank 1, both 2s by code, then 4.
    auto m = Ratings({Rating("D", 4), Rating("C", 2), Rating("B", 2), Rating("A", 1), Rating("E", 6)});
    EXPECT_EQ(BuildSysStockList(m, f11Long), (std::vector<std::string>{"A", "B", "C", "D"}));  // no rank 5
    // A tie group that would pass 20 is cut at 20.
    TRatingInfoMap big;
    big["A00"] = Rating("A00", 1);
    for (int i = 1; i <= 25; ++i) {
        const std::string code = "B" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        big[code] = Rating(code, 2);
    }
    const auto top = BuildSysStockList(big, f11Long);
    ASSERT_EQ(top.size(), 20u);
    EXPECT_EQ(top.back(), "B19");
    // The short list reads its own rank.
    EXPECT_EQ(BuildSysStockList(Ratings({Rating("A", 1, 2), Rating("B", 2, 1)}), f11Short),
              (std::vector<std::string>{"B", "A"}));
}

TEST(F11Lists, UserCodesByRankThenCodeThenUnrated) {
    // Rank 0 is appended where it comes; ranked codes go before the first
    // code of a higher rank (or of the same rank and a higher code).
    auto m = Ratings({Rating("R3", 3), Rating("R1", 1), Rating("Q3", 3), Rating("Z0", 0)});
    EXPECT_EQ(OrderUserStockList(m, f11Long, {"U2", "R3", "Z0", "R1", "U1", "Q3"}),
              (std::vector<std::string>{"R1", "Q3", "R3", "Z0", "U1", "U2"}));
}

TEST(F11Lists, HintAndNoteTexts) {
    EXPECT_EQ(RatingHintText({{"A", "买入", 3}, {"A", "强烈推荐增持", 1}, {"A", "非常长的评级类别名", 2}}),
              ";买入　　　　3家;强烈推荐增持1家;非常长的评级2家");
    EXPECT_EQ(RatingNoteText({{"A", 251, "x"}, {"A", 246, "y"}, {"A", 251, "z"}}, 251), ";x;z");
    EXPECT_EQ(AssessmentStyle("一般"), 3);
    EXPECT_EQ(AssessmentStyle("较看好"), 4);
    EXPECT_EQ(AssessmentStyle("非常看好"), 4);
    EXPECT_EQ(AssessmentStyle("不看好"), 5);
    EXPECT_EQ(AssessmentStyle("看好"), 6);
}

TEST(F11Lists, RowsOfTopAndUserCodes) {
    TZrStockRatingInfo a = Rating("600000.SH", 1, 1);
    a.LSort = 1;
    a.LZHPJ = "较看好";
    a.CXSB = "今天";
    TZrStockRatingInfo b = Rating("600001.SH", 2, 2);
    b.LSort = 255;
    const TRatingInfoMap m = Ratings({a, b, Rating("600002.SH", 0, 0)});
    const TRatingHintMap hints = {{"600000.SH", {{"600000.SH", "买入", 2}}}};
    const auto rows = BuildF11Rows(f11Long, {"600000.SH", "600001.SH", "X.SH"},
                                   {"600001.SH", "600002.SH", "600003.SH", "X2.SH"}, m, hints, {}, Known);
    ASSERT_EQ(rows.size(), 4u);  // unknown codes skipped, 600001 once
    EXPECT_EQ(rows[0].Cells[0].Text, "↑");
    EXPECT_EQ(rows[0].Cells[0].Style, f11sUp);
    EXPECT_EQ(rows[0].Cells[1].Text, "1");
    EXPECT_EQ(rows[0].Cells[2].Text, "600000");
    EXPECT_EQ(rows[0].Cells[2].Data, "600000.SH");
    EXPECT_EQ(rows[0].Cells[2].Style, f11sItem);
    EXPECT_EQ(rows[0].Cells[4].Style, f11sUp);
    EXPECT_EQ(rows[0].Cells[5].Data, ";买入　　　　2家");
    EXPECT_EQ(rows[0].Cells[7].Style, f11sUp);  // "今天"
    EXPECT_EQ(rows[0].Cells[7].Align, kF11AlignRight);
    // A user code in the top 20 shows once, among them, in style 1.
    EXPECT_EQ(rows[1].Code, "600001.SH");
    EXPECT_FALSE(rows[1].UserRow);
    EXPECT_EQ(rows[1].Cells[0].Text, "↓");
    EXPECT_EQ(rows[1].Cells[2].Style, f11sUser);
    EXPECT_EQ(rows[1].Cells[3].Style, f11sUser);
    EXPECT_EQ(rows[1].Cells[7].Text, "-");
    // A user row of rank 0 and one without rating.
    EXPECT_EQ(rows[2].Cells[1].Text, "无");
    EXPECT_EQ(rows[2].Cells[1].Style, f11sBoldOther);
    EXPECT_TRUE(rows[3].UserRow);
    EXPECT_EQ(rows[3].Cells[0].Text, "");
    EXPECT_EQ(rows[3].Cells[4].Text, "无");
    EXPECT_EQ(rows[3].Cells[5].Text, "-");
    EXPECT_EQ(rows[3].Cells.size(), F11Columns(f11Long).size());
}

TEST(F11Lists, ShortListChanges) {
    TZrStockRatingInfo a = Rating("A", 0, 1);
    a.PJTZD30 = -6.0f;
    a.PJTZD30Str = "-6.0";
    a.PJTZD10 = 1.5f;
    a.PJTZD10Str = "1.5";
    a.PJTZD5 = -0.4f;
    a.PJTZD5Str = "-0.4";
    const TRatingMemoMap memos = {{"A", {{"A", 236, "thirty"}, {"A", 246, "ten"}, {"A", 251, "five"}}}};
    const auto rows = BuildF11Rows(f11Short, {"A"}, {}, Ratings({a}), {}, memos, Known);
    ASSERT_EQ(rows.size(), 1u);
    const auto& c = rows[0].Cells;
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[5].Text, "-");  // "-6.0": no value, no note
    EXPECT_EQ(c[5].Data, "");
    EXPECT_EQ(c[5].Style, f11sItem);
    EXPECT_EQ(c[6].Text, "2");  // "%.0f", half away from zero
    EXPECT_EQ(c[6].Data, ";ten");
    EXPECT_EQ(c[7].Text, "0");
    EXPECT_EQ(c[7].Data, ";five");
}

}  // namespace
}  // namespace quotes::filedata
