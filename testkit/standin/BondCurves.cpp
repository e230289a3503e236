/*
 * Builds a fixed tree of yield curves and works out their rates by formula, so that one curve, day
 * and term give the same rate again and again. The numbers start in curveRate: fitCurve turns its
 * rates into spline parameters, and the handlers registered by addYieldCurves sample it by term
 * and day. Requests name a curve by its ID, which is looked up in the tree that curveTree builds
 * once and keeps; the same tree also goes out as a config file. Days are plain numbers counted
 * from the epoch in ycTodayDay, and requested days are held to about a year back.
 */
#include "testkit/standin/BondCurves.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/PelmoWire.h"
#include "testkit/XlsxFixture.h"
#include "testkit/standin/BondService.h"
#include "testkit/standin/Universe.h"

namespace testkit::standin {

namespace {

namespace pelmo = testkit::pelmo;
using namespace std::chrono;

// Deterministic group IDs of the stand-in's own groups.
std::string ycGid(int n) {
    // The 38 characters of a braced ID and the closing zero fit the 40 bytes. The number fills the
    // last part with leading zeros, so 90 ends the ID in 000000000090.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{5A1E0000-0000-4000-8000-%012d}", n);
    return buf;
}

const char* kYCGov = "{A2F25D1A-1144-4574-910B-B95D5949F053}";

// The order of the pushes is part of the result: curveTreeStream writes each node's position as
// its order number, so moving a line renumbers the nodes behind it.
std::vector<CurveNode> ycMakeTree() {
    std::vector<CurveNode> t;
    // A group has curve false and model 0. The risk text, where one is given, holds the bond type
    // and the markets.
    auto group = [&](std::string id, std::string name, std::string parent, std::string risk = {}) {
        t.push_back({std::move(id), std::move(name), std::move(parent), false, 0, std::move(risk), {}, 1});
    };
    // The related ID is set for the forward curves, which are fitted from the curve it names.
    // Status is 1 unless given; the stopped test curve passes 0.
    auto curve = [&](std::string id, std::string name, std::string parent, int model, std::string related = {},
                     std::int32_t status = 1) {
        t.push_back({std::move(id), std::move(name), std::move(parent), true, model, {}, std::move(related), status});
    };
    // Group numbers are handed out in the order of the lines and reach 12. The numbers 90 and 100
    // to 102 are set by hand and c counts curves from 110, so these ranges must stay apart.
    int n = 1;
    // ChinaBond first: the page opens on its government curve.
    const std::string zb = ycGid(n++);
    group(zb, "中债收益率曲线", "0");
    group(kYCGov, "国债曲线", zb, "BondType:国债;TradeMarket:银行间");
    curve("{49CBA8F4-E5AD-4F26-84B0-F2C51333BD12}", "国债", kYCGov, 1);
    curve("{32C16B8C-2D0B-1E09-E044-0003BABBC2B1}", "国开债", kYCGov, 1);
    group("{1B695CB7-871E-4E5F-AF19-ECA791C531F9}", "到期收益率曲线", zb);
    curve("{B96F2E92-2B9D-40B9-9886-0BD86847A3F7}", "国债(到期)", "{1B695CB7-871E-4E5F-AF19-ECA791C531F9}", 2);
    curve("{469A05C1-EB0D-468A-BF7B-BE5C9AC679D9}", "政策性金融债(到期)", "{1B695CB7-871E-4E5F-AF19-ECA791C531F9}", 2);
    // The quote-depth map opens on this corporate curve.
    const std::string zbCorp = ycGid(90);
    group(zbCorp, "企业债曲线", zb, "BondType:企业债;TradeMarket:银行间");
    curve("{23D2FC58-CA3C-0BEA-E044-0003BABBC2B1}", "企业债AAA", zbCorp, 1);
    const std::string zbf = ycGid(n++);
    group(zbf, "中债收益率曲线(远期)", "0");
    group("{7A1F2211-6293-9B6F-E040-C80AE6016E1D}", "远期曲线", zbf);
    curve("{7A1F2211-6297-9B6F-E040-C80AE6016E1D}", "国债(远期)", "{7A1F2211-6293-9B6F-E040-C80AE6016E1D}", 4);
    curve("{7A1F2211-629B-9B6F-E040-C80AE6016E1D}", "国债到期(远期)", "{7A1F2211-6293-9B6F-E040-C80AE6016E1D}", 4);

    const std::string zelm = ycGid(n++);
    group(zelm, "Zelm收益率曲线", "0");
    const std::string gov = ycGid(n++);
    group(gov, "国债", zelm, "BondType:国债");
    curve("{8BC06F53-71EF-411F-B1C2-D8459EBE0047}", "银行间国债即期利率曲线", gov, 1);
    curve("{9F0B61BB-A74E-4404-9FCC-6C20AF7389FC}", "银行间国债收益率曲线", gov, 2);
    curve(ycGid(100), "银行间国债远期利率曲线", gov, 3, "{8BC06F53-71EF-411F-B1C2-D8459EBE0047}");
    curve("{F343E14A-97BA-4570-B06C-F45F3A81A1EA}", "交易所国债即期利率曲线", gov, 1);
    curve("{8F7A8DBE-4128-45B2-A381-156933249A50}", "交易所国债收益率曲线", gov, 2);
    curve("{89AE39E3-B913-4616-8B3F-E0C6FDF6C52F}", "交易所国债远期利率曲线", gov, 3,
          "{F343E14A-97BA-4570-B06C-F45F3A81A1EA}");
    const std::string policy = ycGid(n++);
    group(policy, "政策性金融债", zelm, "BondType:金融债;TradeMarket:银行间");
    curve("{4424456B-99A1-485D-BF68-E34154BB64C6}", "银行间金融债即期利率曲线", policy, 1);
    curve(ycGid(101), "银行间金融债收益率曲线", policy, 2);
    curve(ycGid(102), "银行间金融债远期利率曲线", policy, 3, "{4424456B-99A1-485D-BF68-E34154BB64C6}");
    const std::string corp = ycGid(n++);
    group(corp, "企业债", zelm, "BondType:企业债;TradeMarket:银行间,上海,深圳");
    // c runs on to the end of the tree. A curve's ID is part of the seed in curveRate, so a curve
    // inserted in the middle shifts the numbers behind it and with them those curves' daily noise.
    int c = 110;
    for (const char* rating : {"AAA", "AA+", "AA", "AA-"}) {
        curve(ycGid(c++), std::string("企业债") + rating + "即期利率曲线", corp, 1);
        curve(ycGid(c++), std::string("企业债") + rating + "收益率曲线", corp, 2);
    }
    const std::string mtn = ycGid(n++);
    group(mtn, "中期票据", zelm, "BondType:中期票据");
    for (const char* rating : {"AAA", "AA+", "AA"})
        curve(ycGid(c++), std::string("中期票据") + rating + "收益率曲线", mtn, 2);
    const std::string cp = ycGid(n++);
    group(cp, "短期融资券", zelm, "BondType:短期融资券");
    for (const char* rating : {"A-1", "A-1-"})
        curve(ycGid(c++), std::string("短期融资券") + rating + "收益率曲线", cp, 2);
    curve(ycGid(c++), "测试曲线(停用)", zelm, 2, {}, 0);

    const std::string csi = ycGid(n++);
    group(csi, "中证收益率曲线", "0");
    group("{4DA7B94A-D5BC-1A45-E040-640AE6015A09}", "中证国债曲线", csi);
    curve("{4DA7B94A-D5BE-1A45-E040-640AE6015A09}", "中证即期", "{4DA7B94A-D5BC-1A45-E040-640AE6015A09}", 4);
    curve("{4DA7B94A-D5C0-1A45-E040-640AE6015A09}", "中证到期", "{4DA7B94A-D5BC-1A45-E040-640AE6015A09}", 4);
    curve("{4DA7B94A-D5C2-1A45-E040-640AE6015A09}", "中证远期", "{4DA7B94A-D5BC-1A45-E040-640AE6015A09}", 4);

    const std::string st = "{2FEA3B71-448D-47BE-A6E0-A3CD70D9A408}";
    group(st, "短期利率曲线", "0");
    curve(ycGid(c++), "Shibor", st, 4);
    curve(ycGid(c++), "银行间回购利率", st, 4);
    curve(ycGid(c++), "央行票据利率", st, 4);

    const std::string other = ycGid(n++);
    group(other, "其他曲线", "0");
    group("{34582439-2AA7-41A3-8DFE-2CDEC4C869AF}", "OTR曲线", other);
    curve(ycGid(c++), "银行间国债OTR", "{34582439-2AA7-41A3-8DFE-2CDEC4C869AF}", 4);
    curve(ycGid(c++), "交易所国债OTR", "{34582439-2AA7-41A3-8DFE-2CDEC4C869AF}", 4);
    group("{494C5251-8DDC-47F7-87E3-8955888C98CB}", "美国国债收益率", other);
    curve(ycGid(c++), "美国国债", "{494C5251-8DDC-47F7-87E3-8955888C98CB}", 4);
    group("{940C9C2E-EFD2-8022-E040-C80AE6013075}", "剩余年限曲线", "0");
    const std::string cmr = ycGid(n++);
    group(cmr, "CMR", "{940C9C2E-EFD2-8022-E040-C80AE6013075}");
    const std::string cmrGov = ycGid(n++);
    group(cmrGov, "国债剩余年限", cmr);
    curve("{9057AAD9-FC35-F0C6-E040-C80AE601416A}", "国债", cmrGov, 4);
    return t;
}

// The level of a curve: government lowest, lower ratings higher.
double ycLevelOf(const std::string& AName) {
    double level = 2.2;
    const std::pair<const char*, double> marks[] = {
        {"国开", 0.35},    {"金融债", 0.35},     {"企业债AAA", 1.0},   {"企业债AA+", 1.4},  {"企业债AA-", 2.1},
        {"企业债AA", 1.7}, {"中期票据AAA", 0.9}, {"中期票据AA+", 1.3}, {"中期票据AA", 1.6}, {"短期融资券", 1.1},
        {"Shibor", -0.4},  {"回购", -0.3},       {"央行票据", -0.2},   {"美国", 1.1},
    };
    // The first mark found wins, so the plain AA mark must stand behind AAA, AA+ and AA-, whose
    // names contain it. An AA- corporate curve gets 2.2 + 2.1 = 4.3; a name without a mark, or an
    // empty one, stays at 2.2.
    for (const auto& [mark, add] : marks)
        if (AName.find(mark) != std::string::npos)
            return level + add;
    return level;
}

// The pointer leads into the static tree and stays valid. Null means that no node has the ID; a
// group's ID is found too, so callers that need a curve also test the curve flag.
const CurveNode* ycNodeOf(const std::string& AID) {
    for (const CurveNode& n : curveTree())
        if (n.id == AID)
            return &n;
    return nullptr;
}

// Solves A x = b in place (Gaussian elimination with partial pivoting).
std::vector<double> ycSolve(std::vector<std::vector<double>> A, std::vector<double> b) {
    // Both arguments are copies, so the caller's matrix stays as it was. A must be square, of b's
    // size and non-singular, since the pivots are divided by.
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        // Bringing the column's largest entry to the diagonal limits rounding errors and avoids a
        // zero pivot while a row below still holds a value.
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::fabs(A[r][col]) > std::fabs(A[pivot][col]))
                pivot = r;
        std::swap(A[col], A[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t r = col + 1; r < n; ++r) {
            const double f = A[r][col] / A[col][col];
            for (std::size_t k = col; k < n; ++k)
                A[r][k] -= f * A[col][k];
            b[r] -= f * b[col];
        }
    }
    std::vector<double> x(n);
    // Solves from the last row upwards, as each row needs the unknowns behind it. The index is
    // unsigned: the test before the decrement ends the loop after row 0.
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t k = i + 1; k < n; ++k)
            s -= A[i][k] * x[k];
        x[i] = s / A[i][i];
    }
    return x;
}

int ycTodayDay() {
    // The servers' day (UTC+8), stepped back to a weekday.
    const auto now = floor<days>(system_clock::now() + hours(8));
    // Whole days since the epoch, the number that requests, rows and curveRate all work with.
    int day = static_cast<int>((now - sys_days{year{1899} / December / 30}).count());
    while ((day + 5) % 7 >= 5)  // 1899-12-30 was a Saturday
        --day;
    return day;
}

// The remainder counts from Monday as 0: day 2, the first Monday, gives 7 % 7 = 0, while 5 and 6
// are Saturday and Sunday. Public holidays count as weekdays.
bool ycIsWeekday(int ADay) { return (ADay + 5) % 7 < 5; }

// Moves at least once, so a weekday is not returned as itself: Friday with step 1 gives Monday.
// The step must not be 0, or a weekend day would loop without end.
int ycStepWeekday(int ADay, int AStep) {
    do
        ADay += AStep;
    while (!ycIsWeekday(ADay));
    return ADay;
}

std::string ycI32(std::int32_t v) { return pelmo::raw(v); }
std::string ycText(const std::string& AUtf8) {
    const std::string t = platform::text::utf8ToCp936(AUtf8);
    // The length is taken after the conversion and counts bytes: two Chinese characters, six bytes
    // in UTF-8, get the length 4.
    return ycI32(static_cast<std::int32_t>(t.size())) + t;
}

// The trade day a request names: the style moves the given date.
int ycTradeDayOf(const BondCommand& ACommand) {
    const int latest = ycTodayDay();
    const auto param = [&](const char* k) {
        const auto it = ACommand.params.find(k);
        return it == ACommand.params.end() ? std::string() : it->second;
    };
    const std::string style = param("queryStyle");
    int d = bondDayNumberOf(param("relateDate"), latest);
    // A day after the latest one is caught before the other styles are read, so it becomes the
    // latest day whatever the style. Without a known style the given day stands.
    if (style == "dcsLastDate" || d > latest)
        d = latest;
    else if (style == "dcsFirstDate")
        d = latest - 365;
    else if (style == "dcsPreDate")
        d = ycStepWeekday(d, -1);
    else if (style == "dcsNextDate")
        d = std::min(latest, ycStepWeekday(d, 1));
    // Comes after the styles because both the requested day and the day 365 back can fall on a
    // weekend; a Sunday goes back two days to Friday.
    while (!ycIsWeekday(d))
        --d;
    return std::max(d, latest - 366);
}

std::string ycCommaList(const std::vector<double>& AValues) {
    std::string s;
    char buf[40];
    for (const double v : AValues) {
        // "%.12g" with the point a '.' whatever the locale.
        const char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 12).ptr;
        if (!s.empty())
            s += ',';
        // to_chars writes no closing zero, so the length comes from its end pointer. The list 2,
        // 5, 10, 20 becomes "2,5,10,20"; an empty list gives an empty text.
        s.append(buf, static_cast<std::size_t>(end - buf));
    }
    return s;
}

// A row needs one cell per column, in column order and already in the bytes of the column's type.
// The column names travel beside the encoded answer.
BondService::Report ycReport(const std::vector<pelmo::Column>& AColumns,
                             const std::vector<std::vector<std::string>>& ARows) {
    std::vector<std::string> names;
    for (const pelmo::Column& c : AColumns)
        names.push_back(c.name);
    return {names, pelmo::reportAnswer(pelmo::encodeReport(3, AColumns, ARows))};
}

const std::vector<double> kYCOTRYears = {0.25, 0.5, 1, 2, 3, 5, 7, 10, 15, 20, 30};
// One day, one week and two weeks as parts of a 365-day year, then one month up to a year.
const std::vector<double> kYCShortYears = {1 / 365.0, 7 / 365.0, 14 / 365.0, 1 / 12.0, 0.25, 0.5, 0.75, 1};

}  // namespace

const std::vector<CurveNode>& curveTree() {
    // Built on the first call and kept until the program ends, so references to it and pointers
    // from ycNodeOf stay valid.
    static const std::vector<CurveNode> tree = ycMakeTree();
    return tree;
}

std::string curveTreeStream(const std::vector<CurveNode>& ANodes) {
    std::string s = ycI32(3) + ycI32(static_cast<std::int32_t>(ANodes.size()));
    // Nodes are numbered from 0 by their place in ANodes. A record has no separators, so the order
    // and width of the fields written below are the format itself.
    std::int32_t order = 0;
    for (const CurveNode& n : ANodes) {
        s += ycText(n.id) + ycText(n.name);
        s += static_cast<char>(n.curve ? 1 : 0);
        // The model byte: 1 term structure, 2 return rate, 3 forward, 4 on the run.
        s += static_cast<char>(n.model);
        s += ycText(n.parent) + ycText(n.riskProperty) + ycText(n.related) + ycI32(order++) + ycI32(n.status);
    }
    return s;
}

std::string curveTreeArchive() {
    static const std::string zip = storedZip({{"YC.CurveTree", curveTreeStream(curveTree())}});
    return zip;
}

double curveRate(const std::string& ACurveID, int ADayNumber, double AYears) {
    // An unknown ID is no error here: it gets the rates of an unmarked name, at the level of 2.2.
    // Callers that want such a curve refused look the node up themselves.
    const CurveNode* node = ycNodeOf(ACurveID);
    const double level = ycLevelOf(node ? node->name : std::string());
    // The day moves the curve a little: a slow wave and a little noise.
    Rng rng(mix(7, ACurveID + std::to_string(ADayNumber)));
    // The noise depends on curve and day but not on the term, so it moves the whole curve at once
    // and leaves its shape smooth for the spline. The sine adds at most 0.25 either way.
    const double shift = 0.25 * std::sin(ADayNumber / 40.0) + 0.03 * (rng.unit() - 0.5);
    const double slope = 1.3 + 0.1 * std::cos(ADayNumber / 55.0);
    // The term's part is 0 at term 0 and nearly the full slope at 30 years. With a slope of 1.3, a
    // term of 4.5 years adds 1.3 * (1 - 1/e), about 0.82, so a government curve stands near 3.0
    // before the shift.
    return level + shift + slope * (1 - std::exp(-AYears / 4.5));
}

CurveFit fitCurve(const std::string& ACurveID, int AModel, int ADayNumber) {
    CurveFit fit;
    fit.knots = {2, 5, 10, 20};
    // Each knot starts a new cubic whose t^3 coefficient is a parameter of its own, so the count
    // is 4 + 4 for a yield curve and 3 + 4 otherwise. The term lists below must be exactly as
    // long, or the matrix is not square.
    const std::size_t k = fit.knots.size();
    // The spline through the curve's rates at as many terms as it has parameters.
    if (AModel == 2) {
        const std::vector<double> at = {0.5, 1, 3, 5, 7, 10, 20, 30};
        std::vector<std::vector<double>> A;
        std::vector<double> b;
        for (const double t : at) {
            // y(t) = p0 + p1 t + p2 t^2 + p3 t^3 + sum (p[i+4] - p[i+3]) (t - k[i])^3
            std::vector<double> row(4 + k, 0.0);
            row[0] = 1, row[1] = t, row[2] = t * t, row[3] = t * t * t;
            // Knots at or past t add nothing and, as they ascend, end the loop. For t = 7 the
            // knots 2 and 5 give x = 125 and 8, so row[3] is 343 - 125 = 218, row[4] is 125 - 8 =
            // 117 and row[5] is 8.
            for (std::size_t i = 0; i < k && fit.knots[i] < t; ++i) {
                const double x = std::pow(t - fit.knots[i], 3);
                row[i + 4] += x;
                row[i + 3] -= x;
            }
            A.push_back(row);
            // curveRate answers in percent and the fitted curve in fractions: 3 becomes 0.03.
            b.push_back(curveRate(ACurveID, ADayNumber, t) / 100);
        }
        fit.params = ycSolve(A, b);
        return fit;
    }
    // Any model but 2 is fitted through discount factors. There is no constant term, so d(0) = 1
    // holds by itself, and one term fewer is needed than above.
    const std::vector<double> at = {1, 3, 5, 7, 10, 20, 30};
    std::vector<std::vector<double>> A;
    std::vector<double> b;
    for (const double t : at) {
        // d(t) - 1 = p0 t + p1 t^2 + p2 t^3 + sum (p[i+3] - p[i+2]) (t - k[i])^3
        std::vector<double> row(3 + k, 0.0);
        row[0] = t, row[1] = t * t, row[2] = t * t * t;
        for (std::size_t i = 0; i < k && fit.knots[i] < t; ++i) {
            const double x = std::pow(t - fit.knots[i], 3);
            row[i + 3] += x;
            row[i + 2] -= x;
        }
        A.push_back(row);
        // The discount factor with yearly compounding, less 1: a rate of 3 percent at one year
        // gives 1 / 1.03 - 1, about -0.0291.
        b.push_back(std::pow(1 + curveRate(ACurveID, ADayNumber, t) / 100, -t) - 1);
    }
    fit.params = ycSolve(A, b);
    return fit;
}

void addYieldCurves(BondService& AService) {
    AService.addConfigFile("YC.CurveTree", curveTreeArchive());

    AService.addReport("B1.YC.ZelmCurveFitParams", [](const BondCommand& c) -> std::optional<BondService::Report> {
        const auto id = c.params.find("curveID");
        const CurveNode* node = id == c.params.end() ? nullptr : ycNodeOf(id->second);
        // Set up before the curve is checked, so a missing or unknown ID, or that of a group, is
        // answered with the columns and no rows.
        const std::vector<pelmo::Column> columns = {{"tradeDate", pelmo::Char8Date},
                                                    {"keyDatePoints", pelmo::String},
                                                    {"fitParams", pelmo::String},
                                                    {"maxYear", pelmo::Double}};
        if (!node || !node->curve)
            return ycReport(columns, {});
        // A forward curve is fitted as its term structure.
        const int model = node->model == 2 ? 2 : 1;
        // With the related ID a forward curve gets the same parameters as that curve's own answer
        // for the day. The reference is bound to a string of the static tree, so nothing is
        // copied.
        const std::string& curveID = node->model == 3 && !node->related.empty() ? node->related : node->id;
        const int d = ycTradeDayOf(c);
        const CurveFit fit = fitCurve(curveID, model, d);
        return ycReport(columns, {{pelmo::raw(static_cast<std::uint16_t>(d)), ycCommaList(fit.knots),
                                   ycCommaList(fit.params), pelmo::raw(fit.maxYear)}});
    });

    AService.addReport("B1.YC.OtherCurveRates", [](const BondCommand& c) -> std::optional<BondService::Report> {
        const auto id = c.params.find("curveID");
        const CurveNode* node = id == c.params.end() ? nullptr : ycNodeOf(id->second);
        const std::vector<pelmo::Column> columns = {{"tradeDate", pelmo::Char8Date}, {"year", pelmo::Double},
                                                    {"rate", pelmo::Double},         {"bondID", pelmo::String},
                                                    {"tradeCode", pelmo::String},    {"bondName", pelmo::String},
                                                    {"zelmCode", pelmo::String},     {"remains", pelmo::Double}};
        if (!node || !node->curve)
            return ycReport(columns, {});
        // The short-rate group is known by its ID, which must stay the one given in ycMakeTree.
        // Its curves stop at one year, the others run to 30.
        const bool shortTerm = node->parent == "{2FEA3B71-448D-47BE-A6E0-A3CD70D9A408}";
        const int d = ycTradeDayOf(c);
        std::vector<std::vector<std::string>> rows;
        int serial = 1;
        for (const double y : shortTerm ? kYCShortYears : kYCOTRYears) {
            char code[16];
            // Always six digits: the day's part lies between 10 and 99, then comes the point's
            // number. Day 45658 gives 45658 % 90 + 10 = 38, so its first code is 380001.
            std::snprintf(code, sizeof code, "%02d%04d", d % 90 + 10, serial++);
            // Six bytes of UTF-8 are two whole Chinese characters, or all of "Shibor". A new curve
            // name that mixes letters and Chinese at its start could be cut inside a character.
            const std::string name = node->name.substr(0, 6) + std::to_string(serial);
            rows.push_back({pelmo::raw(static_cast<std::uint16_t>(d)), pelmo::raw(y),
                            pelmo::raw(std::round(curveRate(node->id, d, y) * 10000) / 10000),
                            platform::text::utf8ToCp936(code), platform::text::utf8ToCp936(code),
                            platform::text::utf8ToCp936(name), platform::text::utf8ToCp936(std::string(code) + ".IB"),
                            pelmo::raw(y)});
        }
        return ycReport(columns, rows);
    });

    AService.addReport("B1.YC.HistoryCurveData", [](const BondCommand& c) -> std::optional<BondService::Report> {
        const auto param = [&](const char* k) {
            const auto it = c.params.find(k);
            return it == c.params.end() ? std::string() : it->second;
        };
        const int latest = ycTodayDay();
        // Start and end are held to the year up to the latest weekday. A start after the end
        // leaves the loop below without a day, and the answer without rows.
        const int from = std::max(bondDayNumberOf(param("sDate"), latest - 30), latest - 366);
        const int to = std::min(bondDayNumberOf(param("eDate"), latest), latest);
        std::vector<double> years;
        // A quote mark before a term is skipped. Terms not above zero are dropped and at most 200
        // are kept; if none is left, the default terms below serve.
        for (const std::string& part : platform::text::splitText(param("yearSpace"), ','))
            if (const double y = testkit::atofC(part.c_str() + (part.rfind('\'', 0) == 0 ? 1 : 0));
                y > 0 && years.size() < 200)
                years.push_back(y);
        if (years.empty())
            years = {1, 3, 5, 7, 10};
        // One day's whole curve ("yearSpace=all isSingleDate=1"): its date,
        // years out to 50 and rates, as the quote-depth map reads them.
        if (param("isSingleDate") == "1" && param("yearSpace") == "all") {
            // The day is the end date as limited above; the start date and the period play no part
            // in this answer.
            const CurveNode* node = ycNodeOf(param("curveIDs"));
            const std::vector<pelmo::Column> single = {
                {"date", pelmo::Char8Date}, {"year", pelmo::Double}, {"rate", pelmo::Double}};
            if (!node || !node->curve)
                return ycReport(single, {});
            std::vector<std::vector<std::string>> rows;
            // The formula is not asked beyond 30 years, where the fitted curves end: 40 and 50
            // repeat the 30-year rate.
            for (const double y : {0.08, 0.25, 0.5, 0.75, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 15.0, 20.0,
                                   30.0, 40.0, 50.0})
                rows.push_back({pelmo::raw(static_cast<std::uint16_t>(to)), pelmo::raw(y),
                                pelmo::raw(std::round(curveRate(node->id, to, std::min(y, 30.0)) * 10000) / 10000)});
            return ycReport(single, rows);
        }
        const std::vector<pelmo::Column> columns = {
            {"tradeDate", pelmo::Char8Date}, {"term", pelmo::Double}, {"rate", pelmo::Double}};
        std::vector<std::vector<std::string>> rows;
        // Weekly: Fridays; monthly: the last weekday of a month.
        const std::string period = param("periodType");
        // A period other than "1" or "2", or none, keeps every weekday.
        auto sampled = [&](int d) {
            if (!ycIsWeekday(d))
                return false;
            if (period == "1")
                return (d + 5) % 7 == 4;
            if (period == "2") {
                // A day is the last weekday of its month when the next weekday lies in another
                // month: Friday the 30th of a 31-day month counts, as Monday is the 2nd.
                const auto ymd = [](int x) { return year_month_day{sys_days{year{1899} / December / 30} + days{x}}; };
                return ymd(ycStepWeekday(d, 1)).month() != ymd(d).month();
            }
            return true;
        };
        // Runs from the newest day back. The row limit is tested between days, so a day's terms
        // stay together; 367 days of 200 terms make 73,400 rows, which is below it.
        for (int d = to; d >= from && rows.size() < 100000; --d) {
            if (!sampled(d))
                continue;
            // The whole curveIDs text is taken as one ID, and the rates go out unrounded, unlike
            // those of the single day.
            for (const double y : years)
                rows.push_back({pelmo::raw(static_cast<std::uint16_t>(d)), pelmo::raw(y),
                                pelmo::raw(curveRate(param("curveIDs"), d, y))});
        }
        return ycReport(columns, rows);
    });
}

}  // namespace testkit::standin
