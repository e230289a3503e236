#pragma once

// The Akima spline of the chart's spline series: each interior knot's slope
// is the average of its neighbouring chords weighted by how much the chords
// beyond them turn (Akima 1970); the two knots at each end take the slope of
// the parabola through the three end knots. Between knots the curve is the
// cubic Hermite piece of those slopes.

#include <vector>

namespace tzmchart {

// One piece: y = A + B t + C t^2 + D t^3 for t = x - X0 over [X0, X1].
struct TAkimaPiece {
    double X0, X1, A, B, C, D;
};

// The pieces through the knots (xs strictly increasing, at least 5 knots, all
// finite); empty otherwise, and the caller joins the knots instead.
std::vector<TAkimaPiece> BuildAkimaSpline(const std::vector<double>& xs, const std::vector<double>& ys);

}  // namespace tzmchart
