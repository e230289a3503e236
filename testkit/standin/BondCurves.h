#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The stand-in bond service's yield curves: a curve tree of about forty
// curves (government, policy-bank, corporate by rating, medium-term notes,
// short-term rates, the ChinaBond and CSI families, on-the-run and
// remaining-year curves), fitted spline parameters per curve and trade date
// for a year back (curves between about 1.5 % and 5 % out to 30 years),
// on-the-run points and histories. Its own encoder writes the tree stream
// byte by byte; nothing here is shared with the client.
namespace testkit::standin {

class BondService;

struct CurveNode {
    std::string id, name, parent;  // parent "0" at the top
    bool curve = false;
    int model = 0;  // 0 none, 1 term structure, 2 return rate, 3 forward, 4 on the run
    std::string riskProperty, related;
    std::int32_t status = 1;
};

// The tree, parents before their children.
const std::vector<CurveNode>& curveTree();
// The stream of the tree (4-byte header, count, records) and its archive.
std::string curveTreeStream(const std::vector<CurveNode>& ANodes);
std::string curveTreeArchive();

// The fitted parameters of a term-structure (model 1) or yield (model 2)
// curve on a day: knots, parameters, the largest year.
struct CurveFit {
    std::vector<double> knots, params;
    double maxYear = 30;
};
CurveFit fitCurve(const std::string& ACurveID, int AModel, int ADayNumber);
// The curve's spot or yield rate in percent at a term on a day.
double curveRate(const std::string& ACurveID, int ADayNumber, double AYears);

// Registers the curve reports and the tree on the service.
void addYieldCurves(BondService& AService);

}  // namespace testkit::standin
