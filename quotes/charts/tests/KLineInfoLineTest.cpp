#include "quotes/charts/KLineInfoLine.h"

#include <gtest/gtest.h>

namespace quotes::charts {
namespace {

using C = TInfoPiece::TColor;

TEST(KLineInfoLine, NameCycleAndShownAverages) {
    TMALines lines;
    lines[0] = {true, 1130, 5};
    lines[1] = {true, 1130, 10};
    lines[2] = {false, 1130, 20};
    lines[3] = {true, 1199, 1};
    // Closes 10, 11, 12, 13, 14: the 5-bar average at bar 4 is 12.
    const std::vector<double> ma5{0, 0, 0, 0, 12.0004, 13};
    const std::vector<double> ma10{0, 0, 0, 0, 0, 0};
    const std::vector<double> ma1{10, 11, 12, 13, 14.5};
    TInfoLineInput in;
    in.SecurityName = "测试股份";
    in.Cycle = 1120;
    in.Lines = &lines;
    in.Values[0] = ma5;
    in.Values[1] = ma10;
    in.Values[3] = ma1;

    std::vector<TInfoPiece> p = BuildKLineInfoPieces(in, 4);
    ASSERT_EQ(p.size(), 6u);  // the 10-bar average has no value yet at bar 4
    EXPECT_EQ(p[0].Text, "测试股份");
    EXPECT_EQ(p[0].Color, C::SchemeText);
    EXPECT_EQ(p[1].Text, "日线");
    EXPECT_EQ(p[1].Color, C::Red);
    EXPECT_EQ(p[2].Text, " ");
    EXPECT_EQ(p[3].Text, "PMA5:12.000");
    EXPECT_EQ(p[3].MALine, 0);
    EXPECT_EQ(p[4].Text, " ");
    EXPECT_EQ(p[5].Text, "UNKNOWN1:14.500");
    EXPECT_EQ(p[5].MALine, 3);

    // The 1-bar line's series ends before bar 5: never read past it.
    p = BuildKLineInfoPieces(in, 5);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[3].Text, "PMA5:13.000");

    in.Authority = 2;
    in.Cycle = 1199;
    p = BuildKLineInfoPieces(in, -1);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].Text, "");
    EXPECT_EQ(p[2].Text, "向前复权 ");
}

}  // namespace
}  // namespace quotes::charts
