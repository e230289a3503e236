#include "quotes/charts/PriceAxis.h"

#include "outside/Ctulo/Ctulo.h"
#include "quotes/charts/KLineCycleLogic.h"
#include "quotes/charts/KLinePriceAxis.h"

#include <gtest/gtest.h>

namespace quotes::charts {
namespace {

TEST(PriceAxis, RoundAxisTruncatesItsStepAndStart) {
    struct Case {
        double bottom, length, start, step;
    } cases[] = {
        {10.37, 6.6, 10, 1},       // s = 1.1: k = 0
        {9.123, 0.3, 9.12, 0.05},  // s = 0.05: round(0.5) is 0, so k = 2
        {100, 600, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottom);
        const std::vector<double> v = RoundGraduationRefLines(c.bottom, c.length);
        ASSERT_EQ(v.size(), 12u);
        EXPECT_NEAR(v[0], c.start, 1e-9);
        EXPECT_NEAR(v[1] - v[0], c.step, 1e-9);
    }
    EXPECT_TRUE(RoundGraduationRefLines(5, 0).empty());
    EXPECT_TRUE(RoundGraduationRefLines(5, -1).empty());
}

TEST(PriceAxis, AutoAxisDescendsFromTheRoundedMaximumOrFallsBack) {
    TCtuloGrad* grad = grad_create();
    // 198 rows: at most 18 graduations over 9.12..10.37, a step of 0.1.
    std::vector<double> v = AutoGraduationRefLines(grad, 198, 9.12, 1.25);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_NEAR(v.front(), 10.3, 1e-9);
    EXPECT_NEAR(v.back(), 9.2, 1e-9);

    // An empty range fits no step: bottom, middle and top.
    v = AutoGraduationRefLines(grad, 198, 5, 0);
    EXPECT_EQ(v, (std::vector<double>{5, 5, 5}));
    // 22 rows allow two graduations: the second try with a minimum of 2.
    v = AutoGraduationRefLines(grad, 22, 0, 100);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], 100);
    grad_free(grad);
}

// The kind shown decides the mapping: attached securities on day bars show
// percentages over linear prices whatever was chosen, the range's ends land
// on the plot's bottom and top rows on every kind, and the value read at a
// price's row is that price.
TEST(PriceAxis, TheKindShownDecidesTheMapping) {
    TKLineCycleLogic rows;
    rows.SetMapOfWindow(0, 210, 400, 200);
    rows.SetCycleCount(50);
    bool overlaid = false;
    TKLinePriceAxis axis(rows, [&] { return overlaid; });
    using enum eCoordType;
    struct Case {
        int chosen;
        bool overlaid;
        eCoordType shown;
    } cases[] = {
        {0, false, ctNormal}, {3, false, ctLog}, {3, true, ctPercent2}, {1, true, ctPercent2}, {5, false, ctAuto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << (c.overlaid ? " overlaid" : ""));
        ASSERT_TRUE(axis.Choose(c.chosen));
        overlaid = c.overlaid;
        axis.Fit(40, 10, 20);
        EXPECT_EQ(axis.Chosen(), static_cast<eCoordType>(c.chosen));
        EXPECT_EQ(axis.Shown(), c.shown);
        EXPECT_EQ(axis.Log(), c.shown == ctLog);
        EXPECT_NEAR(axis.RowOf(10), 210, 1);
        EXPECT_NEAR(axis.RowOf(40), 10, 1);
        // Halfway up: 25 on linear prices, 20 (the ends' geometric mean) on
        // their logarithms.
        EXPECT_EQ(axis.RowOf(c.shown == ctLog ? 20 : 25), 110);
        for (double price : {12.5, 25.0, 37.0})
            EXPECT_NEAR(axis.ValueAtRow(axis.RowOf(price)), price, 0.3) << price;
    }
    // An unknown kind keeps the chosen one.
    EXPECT_FALSE(axis.Choose(6));
    EXPECT_FALSE(axis.Choose(-1));
    EXPECT_EQ(axis.Chosen(), ctAuto);
}

}  // namespace
}  // namespace quotes::charts
