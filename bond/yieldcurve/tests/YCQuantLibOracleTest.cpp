// An independent oracle of the spline formulas: a term structure of the
// outside quantitative library whose discount function is the fitted
// spline's d(t) gives annually compounded zero and forward rates that the
// closed forms here must match, around the knots and far from them.

#include <gtest/gtest.h>

#include <ql/termstructures/yieldtermstructure.hpp>
#include <ql/time/daycounters/actual365fixed.hpp>

#include "bond/yieldcurve/uZrYCDataDefine.h"

namespace bond::yieldcurve {
namespace {

class SplineDiscount : public QuantLib::YieldTermStructure {
public:
    SplineDiscount(std::vector<double> AParams, std::vector<double> AKnots)
        : QuantLib::YieldTermStructure(QuantLib::Date(5, QuantLib::January, 2010), QuantLib::Calendar(),
                                       QuantLib::Actual365Fixed()),
          FParams(std::move(AParams)),
          FKnots(std::move(AKnots)) {}
    QuantLib::Date maxDate() const override { return QuantLib::Date::maxDate(); }

protected:
    QuantLib::DiscountFactor discountImpl(QuantLib::Time t) const override {
        return t == 0 ? 1.0 : *DiscountFactor(FParams, FKnots, t);
    }

private:
    std::vector<double> FParams, FKnots;
};

TEST(YCQuantLibOracle, ZeroAndForwardRatesMatchTheClosedForms) {
    const std::vector<double> p = {-0.03, 0.0003, -0.000005, -0.000002};
    const std::vector<double> k = {5};
    const SplineDiscount curve(p, k);
    for (const double t : {0.5, 1.0, 4.9, 4.999, 5.0, 5.001, 5.1, 7.0, 12.5, 19.5, 20.0}) {
        const double zero = curve.zeroRate(t, QuantLib::Compounded, QuantLib::Annual, true).rate();
        EXPECT_NEAR(*SpotRate(p, k, t), zero, 1e-12) << t;
        const double forward = curve.forwardRate(t, t + 0.5, QuantLib::Compounded, QuantLib::Annual, true).rate();
        EXPECT_NEAR(*ForwardRate(p, k, t, 0.5), forward, 1e-12) << t;
    }
}

}  // namespace
}  // namespace bond::yieldcurve
