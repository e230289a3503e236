#include "quotes/charts/lines/RegressionLine.h"

#include "quotes/charts/lines/UUserLine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quotes::charts::lines;

namespace {

// Closes on y = 10 + x for bars 0-5; bar 2's high sticks out 3 above the
// line, bar 4's low 2 below.
const std::vector<double> kDates = {1, 2, 3, 4, 5, 6};
const std::vector<double> kCloses = {10, 11, 12, 13, 14, 15};
const std::vector<double> kHighs = {10.5, 11.5, 15, 13.5, 14.5, 15.5};
const std::vector<double> kLows = {9.5, 10.5, 11.5, 12.5, 12, 14.5};
const RegressionBars kBars{kDates, kCloses, kHighs, kLows};

}  // namespace

TEST(RegressionLine, PointsOnTheFitAndTheEnvelope) {
    TUserTropicAlley ch(nullptr);
    ch.m_anCycle = {5, 1, 0, 0, 0};  // drawn right to left
    ASSERT_TRUE(PlaceRegressionLine(ch, kBars));
    EXPECT_NEAR(ch.m_aptSelect[0].Y, 15, 1e-9);
    EXPECT_NEAR(ch.m_aptSelect[1].Y, 11, 1e-9);
    EXPECT_EQ(ch.m_anCycle[2], 2);
    EXPECT_EQ(ch.m_aptSelect[2].X, 3);
    EXPECT_EQ(ch.m_aptSelect[2].Y, 15);
    EXPECT_EQ(ch.m_anCycle[3], 4);
    EXPECT_EQ(ch.m_aptSelect[3].Y, 12);

    TUserTropicLine line(nullptr);
    line.m_anCycle = {0, 3, 0, 0, 0};
    ASSERT_TRUE(PlaceRegressionLine(line, {kDates, kCloses, {}, {}}));
    EXPECT_NEAR(line.m_aptSelect[1].Y, 13, 1e-9);
}

TEST(RegressionLine, AFailedFitLeavesTheLine) {
    struct Case {
        int kind;
        int c0, c1;
    } cases[] = {
        {ulTropicArea, 2, 2},   // one bar: fewer than two rows
        {ulTropicArea, 3, 9},   // past the bars
        {ulTropicArea, -1, 3},  // before them
        {ulBeeLine, 0, 3},      // not a regression kind
    };
    for (const Case& c : cases) {
        auto line = CreateUserLine(c.kind, nullptr);
        line->m_anCycle = {c.c0, c.c1, 0, 0, 0};
        line->m_aptSelect[0] = {7, 7};
        line->m_aptSelect[1] = {8, 8};
        EXPECT_FALSE(PlaceRegressionLine(*line, kBars)) << c.kind << " " << c.c0 << " " << c.c1;
        EXPECT_EQ(line->m_aptSelect[0].Y, 7);
        EXPECT_EQ(line->m_aptSelect[1].Y, 8);
    }
}
