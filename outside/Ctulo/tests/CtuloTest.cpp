/*
 * Feeds a range and a pair of count limits to the graduation calculator and checks the step and
 * rounded ends it reports. Each table case uses a fresh handle and sets the limits and the range
 * before grad_calc, whose result tells success from refusal. Successful cases are compared with
 * worked values and with the requested bounds.
 */
#include "outside/Ctulo/Ctulo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Ties the handle to a scope, so it is also freed when an ASSERT returns early from the test.
struct Grad {
    TCtuloGrad* g = grad_create();
    ~Grad() { grad_free(g); }
};

TEST(Ctulo, RoundedScalesInTheOneTwoFiveSeries) {
    struct Case {
        double top, bottom;
        int maxCount, minCount;
        double roundMax, roundMin, step;
    } cases[] = {
        {10.37, 9.12, 18, 3, 10.3, 9.2, 0.1},  // 12 graduations of 0.1
        {10.37, 9.12, 6, 3, 10.2, 9.2, 0.2},   // 0.1 gives 12, too many
        {100, 0, 11, 3, 100, 0, 10},           // both ends lie on graduations
        {0, 100, 6, 3, 100, 0, 20},            // range in either order
        {-3.3, -7.9, 10, 3, -3.5, -7.5, 0.5},  // 0.2 gives 23
        {123456, 98765, 8, 3, 120000, 100000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " " << c.bottom << " max " << c.maxCount);
        Grad g;
        grad_setgradcount(g.g, c.maxCount, c.minCount);
        grad_setrange(g.g, c.top, c.bottom);
        const bool ok = grad_calc(g.g);
        ASSERT_TRUE(ok);
        // Both ends count as graduations, hence the + 1: 10.3 down to 9.2 by 0.1 is 11 steps but
        // 12 graduations. The division is inexact, so lround is applied before comparing with the
        // limits.
        const double n = (grad_getroundmax(g.g) - grad_getroundmin(g.g)) / grad_getstep(g.g) + 1;
        EXPECT_NEAR(grad_getroundmax(g.g), c.roundMax, 1e-9);
        EXPECT_NEAR(grad_getroundmin(g.g), c.roundMin, 1e-9);
        EXPECT_NEAR(grad_getstep(g.g), c.step, 1e-9);
        EXPECT_LE(std::lround(n), c.maxCount);
        EXPECT_GE(std::lround(n), c.minCount);
        // The rounded ends must lie inside the range; fmax and fmin are needed because one case
        // passes top below bottom.
        EXPECT_LE(grad_getroundmax(g.g), std::fmax(c.top, c.bottom) + 1e-9);
        EXPECT_GE(grad_getroundmin(g.g), std::fmin(c.top, c.bottom) - 1e-9);
    }
}

TEST(Ctulo, ReportsFailureWhenNoStepFits) {
    struct Case {
        double top, bottom;
        int maxCount, minCount;
    } cases[] = {
        {5, 5, 10, 3},        // empty range
        {NAN, 1, 10, 3},      // not a number
        {10.37, 9.12, 2, 3},  // fewer allowed than asked for
        {10.37, 9.12, 0, 0},  // none allowed
        {1.05, 0.96, 3, 3},   // 0.05 gives 2 inside, 0.02 gives 5: nothing between
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " " << c.bottom << " max " << c.maxCount);
        Grad g;
        grad_setgradcount(g.g, c.maxCount, c.minCount);
        grad_setrange(g.g, c.top, c.bottom);
        EXPECT_FALSE(grad_calc(g.g));
        EXPECT_EQ(grad_getstep(g.g), 0);
    }
    EXPECT_FALSE(grad_calc(nullptr));
}

}  // namespace
