/*
 * Answers the calculators' text commands with encoded reports and registers the help, warrant and
 * layout files on the HTTP server. CalculatorReport picks a handler by the command's prefix; the
 * handler reads its keys with CalcParam, computes, and encodes the cells in a fixed order.
 * Starting figures are drawn from generators seeded with the seed and a code, so a later command
 * finds the same ones without stored state. The betas share one path, from daily bars through
 * BetaReturns to FitBeta, whether the chart, the figures, the industry table or the WACC asks.
 */
#include "testkit/standin/CalculatorService.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

#include "platform/text/Text.h"
#include "testkit/HttpServer.h"
#include "testkit/NumberTexts.h"
#include "testkit/PelmoWire.h"
#include "testkit/ServerClock.h"
#include "testkit/standin/KovraService.h"
#include "testkit/standin/Universe.h"

// The layouts' texts, generated from reportcentre/layouts by the build.
namespace testkit::standin::layouts {
extern const char* const kWaccCalculatorLayout;
extern const char* const kDDMCalculatorLayout;
extern const char* const kWarrantsCalcuLayout;
extern const char* const kBetaCalculatorLayout;
extern const char* const kSifaFixtureLayout;
}  // namespace testkit::standin::layouts

namespace testkit::standin {

namespace pelmo = testkit::pelmo;
using pelmo::raw;

namespace {

std::string CalcCp936(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

// The value of "key=[value]" or "key=value" (up to the next blank) in a
// command, empty when absent. The key starts a word, so "Code" does not
// match inside "zelmCode".
std::string CalcParam(const std::string& ACommand, const std::string& AKey) {
    const std::string open = AKey + "=";
    // A match in the middle of a longer word is passed over and the search goes on one character
    // later, so a later whole-word occurrence of the key is still found.
    for (std::size_t at = ACommand.find(open); at != std::string::npos; at = ACommand.find(open, at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(ACommand[at - 1])) || ACommand[at - 1] == '_'))
            continue;
        const std::size_t from = at + open.size();
        // Brackets let a value hold blanks and equals signs: "sort=[2=desc]" gives "2=desc". The
        // value ends at the first closing bracket, and a bracket that is never closed gives an
        // empty value, the same as an absent key.
        if (from < ACommand.size() && ACommand[from] == '[') {
            const std::size_t to = ACommand.find(']', from);
            return to == std::string::npos ? std::string() : ACommand.substr(from + 1, to - from - 1);
        }
        const std::size_t to = ACommand.find(' ', from);
        return ACommand.substr(from, to == std::string::npos ? std::string::npos : to - from);
    }
    return {};
}

// The first match wins. The pointer leads into the caller's vector, so it holds only while that
// vector lives and is not resized.
const Security* CalcFind(const std::vector<Security>& AShares, const std::string& ACode) {
    for (const Security& s : AShares)
        if (s.code == ACode)
            return &s;
    return nullptr;
}

std::string CalcFixed(double AValue, int ADecimals = 2) { return testkit::fixedC(AValue, ADecimals); }

// One row of text cells, the whole answer of a calculator's valuation.
std::string CalcRow(const std::vector<std::string>& AValues) {
    std::vector<std::string> cells;
    for (const std::string& v : AValues)
        cells.push_back(CalcCp936(v));
    // The columns are made to match the number of cells and carry no names, so the reader can tell
    // the values apart only by position. Adding a cell in the middle of a row shifts the meaning
    // of those after it.
    return pelmo::encodeReport(2, std::vector<pelmo::Column>(cells.size(), {"", pelmo::String}), {cells});
}

double Round2(double AValue) { return std::round(AValue * 100) / 100; }

// --- beta ---------------------------------------------------------------------------

// A company's capital structure (ten thousands): the WACC's inputs and the
// leverage its beta is unlevered by.
struct CalcCapital {
    // Preferred stock keeps its 0 in what CalcCapitalOf returns; it is still a field because the
    // WACC report has a cell for it.
    double common = 0, preferred = 0, shortDebt = 0, longDebt = 0;
};

CalcCapital CalcCapitalOf(const Security& AStock, uint64_t ASeed) {
    // WaccInit and BetaLeverage both come here, and the shared seed text gives them the same
    // capital for a stock. Changing the text or the order of the draws changes both results
    // together.
    Rng rng(mix(ASeed, "wacc" + AStock.code));
    CalcCapital c;
    // The draw is in tenths, so 600000 stands for 60000.0. The lowest draw is well above zero,
    // which keeps equity and total capital usable as divisors.
    c.common = Round2(static_cast<double>(rng.between(100000, 900000)) / 10.0);
    c.shortDebt = Round2(static_cast<double>(rng.between(10000, 90000)) / 10.0);
    c.longDebt = Round2(static_cast<double>(rng.between(10000, 300000)) / 10.0);
    return c;
}

// The index and the returns the calculator's layout starts with: weekly
// simple returns against the Shanghai composite over the year to yesterday.
constexpr const char* kBetaDefaultIndex = "000001.SH";
constexpr int kBetaDefaultPeriod = 2, kBetaDefaultKind = 1;
// The income tax the leverage is removed with (the WACC's default).
constexpr double kBetaIncomeTax = 0.25;

// Both dates are yyyymmdd numbers and belong to the range. Period runs from 1 to 4 for day, week,
// month and year; kind is 1 for simple returns and 2 for logarithmic ones.
struct BetaRange {
    int32_t from = 0, to = 0;
    int period = 0, kind = 0;
};

// From a year before ADate to the day before it.
BetaRange BetaDefaultRange(int32_t ADate) {
    using namespace std::chrono;
    const year_month_day day{dayOf(ADate)};
    // Subtracting a year keeps the month and day, so 20260130 gives a range from 20250130 to
    // 20260129. For 20240229 the result is no real date and falls back to 20230228.
    year_month_day yearBefore = day - years(1);
    if (!yearBefore.ok())  // 29 February
        yearBefore = year_month_day_last{yearBefore.year(), month_day_last{yearBefore.month()}};
    return {dateOf(sys_days{yearBefore}), dateOf(dayOf(ADate) - days(1)), kBetaDefaultPeriod, kBetaDefaultKind};
}

std::vector<quote::Bar> BetaBars(const DayBarsOf& ABars, const std::string& ACode) {
    // Calling an empty std::function would throw, so a missing source counts as a stock without
    // bars. The fit then fails in the ordinary way and callers need no case of their own.
    return ABars ? ABars(ACode) : std::vector<quote::Bar>{};
}

// The one beta of a stock: the chart's rows, the figures, the industry's
// members and the WACC all come from here.
BetaFit BetaOf(const std::vector<quote::Bar>& AStock, const std::vector<quote::Bar>& AIndex, const BetaRange& ARange) {
    return FitBeta(BetaReturns(AStock, AIndex, ARange.from, ARange.to, ARange.period, ARange.kind));
}

// Blume's adjustment towards the market's beta of 1.
double BetaAdjusted(double ABeta) { return 0.33 + 0.67 * ABeta; }

// The debt-to-equity ratio a D/E choice removes: 0 none; 1 book value and 2
// market value, both from the company's one capital structure (the stand-in
// keeps no book equity of its own); 3 the user's percentage.
double BetaLeverage(const Security& AStock, uint64_t ASeed, int AChoice, double APercent) {
    // The user's figure is a percentage, so 50 becomes a ratio of 0.5; a negative one counts as no
    // debt.
    if (AChoice == 3)
        return std::max(0.0, APercent) / 100;
    if (AChoice != 1 && AChoice != 2)
        return 0;
    const CalcCapital c = CalcCapitalOf(AStock, ASeed);
    // Preferred stock counts as equity here. Debt of 5000 and 10000 against equity of 60000 gives
    // 0.25, and a beta of 1.2 then unlevers to 1.2 / 1.1875, about 1.01.
    const double equity = c.common + c.preferred;
    return equity > 0 ? (c.shortDebt + c.longDebt) / equity : 0;
}

// The beta without the financial leverage: levered / (1 + (1 - tax) D/E).
double BetaUnlevered(double ABeta, double ALeverage) { return ABeta / (1 + (1 - kBetaIncomeTax) * ALeverage); }

std::string BetaDashedDate(int32_t ADate) {
    char text[16];
    // Splits the number by division: 20260130 / 100 is 202601, whose remainder by 100 is month 01.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", ADate / 10000, ADate / 100 % 100, ADate % 100);
    return text;
}

// A well-formed report with a column and no rows, for a stock that cannot be served. It differs
// from the empty string, which CalculatorReport gives for a command it does not recognise.
std::string BetaEmpty() { return pelmo::encodeReport(3, {{"OTHER", pelmo::String}}, {}); }

// Process rows of the company beta: dates, stock and index returns
// (fractions), ordered by "sort=[position=asc|desc]" (1 the date, 2 the
// stock return, 3 the index return), else by date.
std::string BetaChart(const std::string& ACommand, const DayBarsOf& ABars) {
    // The braces fill BetaRange in its field order, so the keys must stay in this sequence. A
    // missing key reads as 0, and a period or kind of 0 makes BetaReturns give nothing, which
    // leaves the chart with no rows.
    const BetaRange range{
        std::atoi(CalcParam(ACommand, "startDate").c_str()), std::atoi(CalcParam(ACommand, "endDate").c_str()),
        std::atoi(CalcParam(ACommand, "period").c_str()), std::atoi(CalcParam(ACommand, "calcType").c_str())};
    std::vector<BetaReturn> returns =
        BetaReturns(BetaBars(ABars, CalcParam(ACommand, "zelmCode")), BetaBars(ABars, CalcParam(ACommand, "indexCode")),
                    range.from, range.to, range.period, range.kind);
    const std::string sort = CalcParam(ACommand, "sort");
    // CalcParam has already taken off the brackets, so "2=desc" splits into column 2 and the
    // direction. Without an equals sign the order is by date, ascending; a direction other than
    // "desc" also means ascending.
    const std::size_t equals = sort.find('=');
    const int by = equals == std::string::npos ? 1 : std::atoi(sort.substr(0, equals).c_str());
    const bool descending = equals != std::string::npos && sort.substr(equals + 1) == "desc";
    // One numeric key serves the three orders; a yyyymmdd date fits in a double exactly. A
    // position other than 2 or 3 falls back to the date.
    const auto key = [by](const BetaReturn& r) {
        return by == 2 ? r.stock : by == 3 ? r.index : static_cast<double>(r.date);
    };
    // BetaReturns delivers the rows by date, and the stable sort keeps that order among equal
    // returns. Both directions compare strictly, as the sort requires; negating the ascending test
    // would break that for equal keys.
    std::stable_sort(returns.begin(), returns.end(), [&](const BetaReturn& a, const BetaReturn& b) {
        return descending ? key(a) > key(b) : key(a) < key(b);
    });
    const std::vector<pelmo::Column> columns = {{"OTHER", pelmo::String},
                                                {"TRADEDATE", pelmo::String},
                                                {"STOCKRETURN", pelmo::Double},
                                                {"INDEXRETURN", pelmo::Double},
                                                {"EXTRA", pelmo::Double}};
    std::vector<std::vector<std::string>> rows;
    for (const BetaReturn& r : returns)
        rows.push_back({"", BetaDashedDate(r.date), raw<double>(r.stock), raw<double>(r.index), raw<double>(0)});
    return pelmo::encodeReport(3, columns, rows);
}

// Empty parts are kept, so "a;;b" gives three parts and an empty text gives one empty part.
// BetaFigures relies on this when it counts a call's arguments.
std::vector<std::string> BetaSplit(const std::string& AText, char ASeparator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = AText.find(ASeparator, start)) != std::string::npos; start = end + 1)
        parts.push_back(AText.substr(start, end - start));
    parts.push_back(AText.substr(start));
    return parts;
}

// The figures of the calls in "functions=[...]", in their order, each from
// its own arguments: (zelmcode,F,E,P,C,I) for s_risk_beta,
// s_risk_betaadjusted and s_risk_observepoints, (zelmcode,I,F,E,P,C) for
// the others, the unlevered ones with U (the user's D/E percentage) and R
// (the D/E choice) after them. No row when the returns give no line;
// nothing for a call it does not know.
std::string BetaFigures(const std::string& ACommand, const Security& AStock, uint64_t ASeed, const DayBarsOf& ABars) {
    std::vector<pelmo::Column> columns = {{"OTHER", pelmo::String}, {"CODE", pelmo::String}};
    std::vector<std::string> row = {"", AStock.code};
    const std::vector<quote::Bar> stockBars = BetaBars(ABars, AStock.code);
    // Each call names its own index, though several may name the same one. Keeping the bars by
    // index code avoids asking for a series again.
    std::map<std::string, std::vector<quote::Bar>> indexBars;
    bool fitted = true;
    for (const std::string& call : BetaSplit(CalcParam(ACommand, "functions"), ';')) {
        const std::size_t open = call.find('('), close = call.rfind(')');
        // A part without a proper pair of brackets makes the whole answer empty. A trailing
        // semicolon does so too, because BetaSplit then gives an empty last part.
        if (open == std::string::npos || close == std::string::npos || close < open)
            return {};
        const std::string name = call.substr(0, open);
        const std::vector<std::string> args = BetaSplit(call.substr(open + 1, close - open - 1), ',');
        const bool indexFirst =
            name != "s_risk_beta" && name != "s_risk_betaadjusted" && name != "s_risk_observepoints";
        const bool unlevered = name == "s_risk_betaunleveraged" || name == "s_risk_betaunleveragedadjusted";
        // The count is checked before any argument is read by position, so the indexing below
        // stays inside the vector. The two unlevered calls carry two more arguments than the rest.
        if (args.size() != (unlevered ? 8u : 6u))
            return {};
        // Position of the start date; the end date, period and kind follow it. In
        // (600000.SH,20250101,20251231,2,1,000001.SH) the dates begin at 1 and the index is at 5,
        // while the index-first form has the index at 1 and the dates from 2.
        const std::size_t at = indexFirst ? 2 : 1;
        const std::string& index = args[indexFirst ? 1 : 5];
        if (!indexBars.count(index))
            indexBars.emplace(index, BetaBars(ABars, index));
        const BetaFit fit = BetaOf(stockBars, indexBars[index],
                                   {std::atoi(args[at].c_str()), std::atoi(args[at + 1].c_str()),
                                    std::atoi(args[at + 2].c_str()), std::atoi(args[at + 3].c_str())});
        // One call without a line drops the row for all of them. The loop still goes on, so the
        // report keeps its full set of columns and an unknown call is still noticed.
        fitted = fitted && fit.valid;
        double value = 0;
        if (name == "s_risk_beta")
            value = fit.beta;
        else if (name == "s_risk_betaadjusted")
            value = BetaAdjusted(fit.beta);
        else if (unlevered) {
            value = BetaUnlevered(fit.beta, BetaLeverage(AStock, ASeed, std::atoi(args[7].c_str()),
                                                         testkit::strtodC(args[6].c_str(), nullptr)));
            // The adjustment comes after the leverage is removed, and the order matters: an
            // unlevered beta of 0.9 becomes 0.933, whereas unlevering an adjusted beta would give
            // another figure.
            if (name == "s_risk_betaunleveragedadjusted")
                value = BetaAdjusted(value);
        } else if (name == "s_risk_alpha")
            value = fit.alpha;
        else if (name == "s_risk_betarsquare")
            value = fit.rSquare;
        else if (name == "s_risk_betaesd")
            value = fit.residualDeviation;
        else if (name == "s_risk_betarsr")
            value = fit.betaDeviation;
        else if (name == "s_risk_observepoints")
            value = fit.points;
        else
            return {};
        // The name takes the number of columns before this one is added, so the first figure is
        // F2, after OTHER and CODE. Column and cell are pushed together to keep their counts
        // equal.
        columns.push_back({"F" + std::to_string(columns.size()), pelmo::Double});
        row.push_back(raw<double>(value));
    }
    return pelmo::encodeReport(
        3, columns, fitted ? std::vector<std::vector<std::string>>{row} : std::vector<std::vector<std::string>>{});
}

// The sector's stocks with their betas, one row each, and on the first row
// the weighted means (raw, adjusted, unlevered, unlevered adjusted, four
// decimals) with the number of members left out for too few returns in the
// range. avgType: 0 equal weights, 1 by total shares, 2 by total market value
// (the close at the range's end times the shares); the stand-in knows only
// the free float, which stands for the total shares too.
std::string IndustryBeta(const std::string& ACommand, const std::vector<Security>& AUniverse, uint64_t ASeed,
                         const DayBarsOf& ABars) {
    // Three text columns, thirteen numeric ones from F3 to F15 and the averages make seventeen.
    // The rows built below must hold the same cells in the same order.
    std::vector<pelmo::Column> columns = {{"SEQ", pelmo::String}, {"CODE", pelmo::String}, {"NAME", pelmo::String}};
    for (int i = 3; i <= 15; ++i)
        columns.push_back({"F" + std::to_string(i), pelmo::Double});
    columns.push_back({"AVERAGES", pelmo::String});
    const std::string sector = CalcParam(ACommand, "sector");
    std::vector<std::string> codes;
    // The sector may be given by name or by id, and the first match ends the search. An empty
    // sector matches nothing, so the answer has the columns but no rows.
    for (const SectorRow& row : makeSectors(AUniverse))
        if (!sector.empty() && (row.name == sector || row.id == sector)) {
            codes = row.codes;
            break;
        }
    // Avoids a walk through the whole universe for each member. The pointers lead into AUniverse,
    // which outlives the map.
    std::map<std::string, const Security*> byCode;
    for (const Security& s : AUniverse)
        byCode.emplace(s.code, &s);
    const BetaRange range{
        std::atoi(CalcParam(ACommand, "startDate").c_str()), std::atoi(CalcParam(ACommand, "endDate").c_str()),
        std::atoi(CalcParam(ACommand, "period").c_str()), std::atoi(CalcParam(ACommand, "calcType").c_str())};
    const std::vector<quote::Bar> indexBars = BetaBars(ABars, CalcParam(ACommand, "indexCode"));
    const int leverage = std::atoi(CalcParam(ACommand, "unleveragedType").c_str());
    const double percent = testkit::strtodC(CalcParam(ACommand, "customValue").c_str(), nullptr);
    const int weighting = std::atoi(CalcParam(ACommand, "avgType").c_str());
    struct Member {
        double weight, beta, adjusted, unlevered, unleveredAdjusted;
    };
    std::vector<Member> members;
    std::vector<std::vector<std::string>> rows;
    int leftOut = 0;
    for (const std::string& code : codes) {
        const auto found = byCode.find(code);
        if (found == byCode.end())
            continue;
        const Security& s = *found->second;
        // Codes outside the universe and securities that are not A or B shares are passed over
        // silently. They do not count as left out, which is kept for shares whose returns give no
        // line.
        if (kindOf(s) != Kind::Share && kindOf(s) != Kind::BShare)
            continue;
        const std::vector<quote::Bar> bars = BetaBars(ABars, code);
        const BetaFit fit = BetaOf(bars, indexBars, range);
        if (!fit.valid) {
            ++leftOut;
            continue;
        }
        double close = 0;
        // There is no early exit, so the last bar at or before the end date stands, which takes
        // the bars to be in date order. A valid fit means some bar lies in the range, so a close
        // has been found. Prices are in hundredths: 1234 becomes 12.34.
        for (const quote::Bar& b : bars)
            if (b.date <= range.to)
                close = static_cast<double>(b.close) / 100.0;
        // Shares are in ten thousands, so 50000000 becomes 5000, and the market value is in ten
        // thousands as well.
        const double shares = static_cast<double>(s.floatShares) / 10000.0, value = close * shares;
        const double unlevered = BetaUnlevered(fit.beta, BetaLeverage(s, ASeed, leverage, percent));
        // A weighting other than 1 or 2, including a missing key read as 0, gives every member the
        // weight 1.
        members.push_back({weighting == 1   ? shares
                           : weighting == 2 ? value
                                            : 1.0,
                           fit.beta, BetaAdjusted(fit.beta), unlevered, BetaAdjusted(unlevered)});
        // The number counts the rows kept so far, so members left out make no gaps in the
        // sequence.
        std::vector<std::string> row = {std::to_string(rows.size() + 1), s.code, CalcCp936(s.name)};
        for (double v :
             {close, fit.beta, fit.alpha, fit.rSquare, fit.residualDeviation, fit.betaDeviation, BetaAdjusted(fit.beta),
              static_cast<double>(fit.points), shares, shares, unlevered, BetaAdjusted(unlevered), value})
            row.push_back(raw<double>(v));
        // Holds the place of the averages, which are known only after the last member. The first
        // row's cell is filled in below and the others stay empty.
        row.push_back("");
        rows.push_back(std::move(row));
    }
    // Without rows there is no cell to carry the averages, so they and the count of members left
    // out are not sent.
    if (!rows.empty()) {
        double total = 0;
        for (const Member& m : members)
            total += m.weight;
        double means[4] = {};
        for (const Member& m : members) {
            // With no weight at all (no shares known) the members count equally.
            const double w = total > 0 ? m.weight / total : 1.0 / static_cast<double>(members.size());
            means[0] += w * m.beta;
            means[1] += w * m.adjusted;
            means[2] += w * m.unlevered;
            means[3] += w * m.unleveredAdjusted;
        }
        std::string averages;
        for (const double m : means)
            averages += CalcFixed(m, 4) + ",";
        // The text has five parts, such as "1.0500,1.0335,0.9000,0.9330,2": the four means and
        // then the number left out. The first row's last cell must be the averages cell for this
        // to land in the right column.
        rows.front().back() = averages + std::to_string(leftOut);
    }
    return pelmo::encodeReport(3, columns, rows);
}

// The beta the WACC starts from: the calculator's own for the stock with the
// layout's starting choices, over the year to the day before its last bar;
// 1, the market's, when its bars give none.
double WaccBeta(const Security& AStock, const DayBarsOf& ABars) {
    const std::vector<quote::Bar> bars = BetaBars(ABars, AStock.code);
    // The check must come first, because the range below is measured from the last bar and back()
    // needs one.
    if (bars.empty())
        return 1;
    const BetaFit fit = BetaOf(bars, BetaBars(ABars, kBetaDefaultIndex), BetaDefaultRange(bars.back().date));
    return fit.valid ? fit.beta : 1;
}

std::string WaccInit(const Security& AStock, uint64_t ASeed, const DayBarsOf& ABars) {
    std::vector<pelmo::Column> columns = {{"OTHER", pelmo::String}};
    for (int i = 1; i <= 15; ++i)
        columns.push_back({"V" + std::to_string(i), pelmo::Double});
    columns.push_back({"REPORTDATE", pelmo::String});
    columns.push_back({"MARKETDATE", pelmo::String});
    const CalcCapital c = CalcCapitalOf(AStock, ASeed);
    const double total = c.common + c.preferred + c.shortDebt + c.longDebt;
    // The beta is rounded before it is used, so the cost of equity agrees with the beta shown in
    // the form: 1.20 gives 2.25 + 1.2 * 7.55 = 11.31.
    const double riskFree = 2.25, beta = Round2(WaccBeta(AStock, ABars)), market = 9.8;
    const double ke = Round2(riskFree + beta * (market - riskFree));
    // The cost of debt after tax. Its two numbers repeat the 5.94 and the 25.0 percent tax sent in
    // the row below, so they must change together, or WaccCalc would answer the untouched form
    // with a different figure.
    const double kd = Round2(5.94 * 0.75);
    const double wacc = Round2((c.common * ke + (c.shortDebt + c.longDebt) * kd) / total);
    std::vector<std::string> row = {CalcCp936(AStock.name)};
    // Fifteen values for the columns V1 to V15, matched by position.
    for (double v : {c.common, c.preferred, c.shortDebt, c.longDebt, riskFree, beta, market, ke, 5.31, 5.94, 2.0, 25.0,
                     kd, wacc, total})
        row.push_back(raw<double>(v));
    row.push_back("2025-12-31");
    row.push_back("2026-01-30");
    return pelmo::encodeReport(3, columns, {row});
}

std::string WaccCalc(const std::string& ACommand) {
    const auto num = [&](const char* AKey) { return testkit::strtodC(CalcParam(ACommand, AKey).c_str(), nullptr); };
    const double common = num("CommonStockPrice"), preferred = num("PreferenceStockPrice");
    const double shortDebt = num("ShortTermDebt"), longDebt = num("LongTermDebt");
    const double total = common + preferred + shortDebt + longDebt;
    // The choices of the two lists, 1-based, the last the user's own value:
    // the one-year deposit before and after tax, the one-, five- and
    // ten-year bonds, the latest central-bank bill and the 7-day repo; the
    // ten-year averages of the Shanghai-Shenzhen and Shanghai indexes, the
    // five-year ones of those and of the CSI 300.
    static constexpr double kRiskFree[] = {2.25, 1.80, 2.10, 2.65, 2.95, 2.05, 1.95};
    static constexpr double kMarket[] = {9.8, 9.2, 8.6, 10.4, 8.9};
    // A number one past the end of the table means the user's own value, so for the seven
    // risk-free rates 8 reads "riskFreeValue". A missing or out-of-range choice falls back to the
    // first rate.
    const auto choice = [&](const char* AKey, const double* ARates, int ACount, const char* AOwn) {
        const int n = std::atoi(CalcParam(ACommand, AKey).c_str());
        if (n == ACount + 1)
            return num(AOwn);
        return n >= 1 && n <= ACount ? ARates[n - 1] : ARates[0];
    };
    const double riskFree = choice("RiskFreeYield", kRiskFree, 7, "riskFreeValue");
    const double market = choice("marketYieldindex", kMarket, 5, "MarketYield");
    const double ke = Round2(riskFree + num("Beta") * (market - riskFree));
    const double kd = Round2(num("LongTermYield") * (1 - num("IncomeTax") / 100));
    // A form with no capital gives 0 instead of a division by zero. Otherwise equity of 60000 at
    // 11.31 and debt of 20000 at 4.46 give 767800 / 80000, rounded to 9.60.
    const double wacc = total == 0 ? 0 : Round2(((common + preferred) * ke + (shortDebt + longDebt) * kd) / total);
    std::vector<pelmo::Column> columns = {{"OTHER", pelmo::String}};
    for (int i = 1; i <= 6; ++i)
        columns.push_back({"V" + std::to_string(i), pelmo::Double});
    std::vector<std::string> row = {""};
    // The two rates come back as the choices resolved them, so the caller can show the numbers
    // behind the positions it sent.
    for (double v : {riskFree, ke, kd, total, wacc, market})
        row.push_back(raw<double>(v));
    return pelmo::encodeReport(3, columns, {row});
}

// The arbitrage fixture's grids: index weights, tracking errors, the basket
// (two summary rows at its end) and its industry split.
std::string SifaGrid(const std::string& ACommand, const std::vector<Security>& AShares, uint64_t ASeed) {
    const std::string part = CalcParam(ACommand, "part");
    std::vector<std::vector<std::string>> rows;
    // The part belongs to the seed, so each grid has its own sequence and the answer to one does
    // not depend on whether another was asked for.
    Rng rng(mix(ASeed, "sifa" + part));
    if (part == "error") {
        for (int d = 1; d <= 20; ++d)
            rows.push_back({"2025-03-" + std::to_string(d + 9), testkit::fixedC(rng.between(1, 90) / 1000.0, 6)});
        return pelmo::encodeTextReport({"日期", "追踪误差"}, rows);
    }
    if (part == "chart") {
        for (const char* industry : {"金融", "工业", "消费", "信息技术"})
            rows.push_back({CalcCp936(industry), std::to_string(rng.between(5, 40))});
        return pelmo::encodeTextReport({CalcCp936("行业"), CalcCp936("权重(%)")}, rows);
    }
    // Spreads up to 30 rows over the list: with 100 shares the step is 3 and the rows come from
    // positions 0 to 87. The minimum of 1 matters for fewer than 30 shares, where the division
    // gives 0 and the loop would never move on.
    const std::size_t step = std::max<std::size_t>(1, AShares.size() / 30);
    for (std::size_t i = 0; i < AShares.size() && rows.size() < 30; i += step)
        rows.push_back({AShares[i].code, CalcCp936(AShares[i].name), testkit::fixedC(rng.between(10, 500) / 100.0, 6)});
    // The summary rows put free text in the weight column, which a text report allows.
    if (part == "result") {
        rows.push_back({CalcCp936("合计"), "", "100"});
        rows.push_back({CalcCp936("样本外"), "", "TE=0.0123"});
    }
    return pelmo::encodeTextReport({CalcCp936("代码"), CalcCp936("名称"), CalcCp936("权重(%)")}, rows);
}

// --- dividend discount models ------------------------------------------------------

struct DdmInputs {
    // Cost and dps are amounts per share; the rates and growths are percentages. ddmValue does not
    // read interimYears, which is only shown in the starting form.
    double cost, dps, riskFree, market, beta, growth, abnormal, abnormalYears, interimYears;
};

DdmInputs ddmDefaults(const Security& AShare, uint64_t ASeed) {
    Rng rng(mix(ASeed, "ddm" + AShare.code));
    // The base price is in hundredths. Its floor of 100 makes the cost at least 1.00, so ddmValue
    // can divide by a default cost.
    const double cost = static_cast<double>(std::max<int64_t>(AShare.basePrice, 100)) / 100.0;
    // Initialisers in braces are evaluated from left to right, so the draws happen in field order.
    // The dividend is 1.5 to 4.5 percent of the cost, which keeps it in proportion to the price.
    return {cost,
            cost * static_cast<double>(rng.between(15, 45)) / 1000.0,
            2.25,
            9.5,
            static_cast<double>(rng.between(80, 130)) / 100.0,
            static_cast<double>(rng.between(10, 40)) / 10.0,
            static_cast<double>(rng.between(50, 150)) / 10.0,
            5,
            3};
}

// Premium, cost of equity, price, change against cost, internal return.
std::vector<double> ddmValue(int AModel, const DdmInputs& A) {
    const double premium = A.market - A.riskFree;
    // The cost of equity is the risk-free rate plus beta times the premium: 2.25 + 1.2 * 7.25 =
    // 10.95 percent.
    const double coe = A.riskFree + A.beta * premium;
    double price = 0, irr = 0;
    if (AModel == 1) {
        // A level dividend for ever is worth the dividend over the rate: 0.30 at 9.5 percent gives
        // about 3.16.
        price = A.dps / (coe / 100.0);
        irr = A.dps / A.cost * 100.0;
    } else {
        const double g = (AModel == 2 ? A.growth : A.growth) / 100.0;
        const double r = coe / 100.0;
        double lead = 0, dividend = A.dps;
        // Only model 3 has the years of abnormal growth. Each year's dividend is discounted into
        // lead, and the last one stays in dividend as the base from which the steady growth
        // continues.
        if (AModel == 3)
            for (int y = 1; y <= static_cast<int>(A.abnormalYears); ++y) {
                dividend *= 1 + A.abnormal / 100.0;
                lead += dividend / std::pow(1 + r, y);
            }
        // The growing perpetuity has a finite value only while the rate exceeds the growth;
        // otherwise the tail counts as 0. With a dividend of 0.30, growth of 2 and a rate of 9.5
        // percent it is 0.306 / 0.075 = 4.08.
        const double tail = r > g ? dividend * (1 + g) / (r - g) : 0;
        // The tail is a value at the end of the abnormal years, so model 3 discounts it back over
        // them. In model 2 the exponent is 0 and the tail is already today's value.
        price = lead + tail / std::pow(1 + r, AModel == 3 ? A.abnormalYears : 0);
        irr = A.dps / A.cost * 100.0 + A.growth;
    }
    return {premium, coe, price, (price / A.cost - 1) * 100.0, irr};
}

// A name with neither word means the model without growth. "Steady" is tested first, so it decides
// for a name that holds both words.
int ddmModelOf(const std::string& AName) {
    if (AName.find("Steady") != std::string::npos)
        return 2;
    if (AName.find("Stage") != std::string::npos)
        return 3;
    return 1;
}

// "d|s;a;b": the default slot's value when its source is 0, the stand-in's
// own when not; the two scenarios as given.
std::vector<double> ddmSlots(const std::string& AText, double AOwn) {
    std::vector<double> out(3, AOwn);
    const std::size_t bar = AText.find('|');
    const std::size_t first = AText.find(';');
    const std::size_t second = first == std::string::npos ? std::string::npos : AText.find(';', first + 1);
    if (bar != std::string::npos && first != std::string::npos && AText.substr(bar + 1, first - bar - 1) == "0")
        out[0] = testkit::atofC(AText.substr(0, bar).c_str());
    if (first != std::string::npos)
        out[1] = testkit::atofC(AText.substr(first + 1, second - first - 1).c_str());
    if (second != std::string::npos)
        out[2] = testkit::atofC(AText.substr(second + 1).c_str());
    return out;
}

std::vector<double> ddmTriple(const std::string& AText, double AOwn) {
    std::vector<double> out(3, AOwn);
    std::size_t start = 0;
    // An empty part keeps the own value, so "3;;5" changes the first and third slots. Parts beyond
    // the third are ignored.
    for (int i = 0; i < 3 && start <= AText.size(); ++i) {
        const std::size_t end = AText.find(';', start);
        const std::string part = AText.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty())
            out[static_cast<std::size_t>(i)] = testkit::atofC(part.c_str());
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

std::string DdmReport(const std::string& ACommand, const std::vector<Security>& AUniverse, uint64_t ASeed) {
    // The name runs from the prefix to the next blank. The search starts at 12, the length of
    // "report name=", to get past the blank after "report". CalculatorReport has checked the
    // prefix, so the cut stays inside the command.
    const std::string name = ACommand.substr(std::string("report name=Misc.DDM.").size(),
                                             ACommand.find(' ', 12) - std::string("report name=Misc.DDM.").size());
    const Security* share = CalcFind(AUniverse, CalcParam(ACommand, "zelmCode"));
    if (!share)
        return {};
    const int model = ddmModelOf(name);
    const DdmInputs d = ddmDefaults(*share, ASeed);
    // An "Init" report gives the starting form and its valuation, both from the defaults. Other
    // names value what the user sent, with the same defaults filling the gaps.
    if (name.ends_with("Init")) {
        std::vector<std::string> v = {CalcFixed(d.cost), CalcFixed(d.dps, 3), CalcFixed(d.riskFree),
                                      CalcFixed(d.market), CalcFixed(d.beta)};
        // The cells after the beta depend on the model: none for 1, the growth for 2, and four for
        // 3, with the abnormal growth ahead of the steady one.
        if (model == 2)
            v.push_back(CalcFixed(d.growth));
        if (model == 3)
            v.insert(v.end(), {CalcFixed(d.abnormal), CalcFixed(d.growth), CalcFixed(d.abnormalYears, 0),
                               CalcFixed(d.interimYears, 0)});
        for (const double x : ddmValue(model, d))
            v.push_back(CalcFixed(x));
        return CalcRow(v);
    }
    // These five keys carry a source mark on their first slot, so ddmSlots reads them; the growth
    // and year keys below are plain triples.
    const auto cost = ddmSlots(CalcParam(ACommand, "lastClose"), d.cost);
    const auto dps = ddmSlots(CalcParam(ACommand, "futureDPS"), d.dps);
    const auto rf = ddmSlots(CalcParam(ACommand, "riskFreeYield"), d.riskFree);
    const auto market = ddmSlots(CalcParam(ACommand, "marketYield"), d.market);
    const auto beta = ddmSlots(CalcParam(ACommand, "beta"), d.beta);
    const auto growth = ddmTriple(CalcParam(ACommand, "riseRate"), d.growth);
    const auto abnormal = ddmTriple(CalcParam(ACommand, "riseRateOverNormal"), d.abnormal);
    const auto years = ddmTriple(CalcParam(ACommand, "overNormalYear"), d.abnormalYears);
    std::vector<std::string> v = {CalcFixed(cost[0]), CalcFixed(dps[0], 3), CalcFixed(rf[0]), CalcFixed(market[0]),
                                  CalcFixed(beta[0])};
    for (std::size_t s = 0; s < 3; ++s) {
        // Slot 0 is the default case, 1 and 2 are the scenarios; one index across all the lists
        // keeps a case's inputs together.
        const DdmInputs in{cost[s], dps[s], rf[s], market[s], beta[s], growth[s], abnormal[s], years[s], 3};
        for (const double x : ddmValue(model, in))
            v.push_back(CalcFixed(x));
    }
    return CalcRow(v);
}

// --- warrants ----------------------------------------------------------------------

const Security* underlyingOf(const std::vector<Security>& AUniverse, const Security& AWarrant) {
    // The link is found through the English names: a warrant called "X Call" or "X Put" belongs to
    // the share called "X". The result is null when the name has neither ending or no share bears
    // the rest of it.
    for (const char* tail : {" Call", " Put"})
        if (AWarrant.english.ends_with(tail)) {
            const std::string english = AWarrant.english.substr(0, AWarrant.english.size() - std::string(tail).size());
            for (const Security& s : AUniverse)
                if (kindOf(s) == Kind::Share && s.english == english)
                    return &s;
        }
    return nullptr;
}

// The cumulative normal distribution through erfc, which stays accurate far into the lower tail;
// an x of 0 gives 0.5.
double CalcNormal(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

std::string WarrantReport(const std::string& ACommand, const std::vector<Security>& AUniverse, uint64_t ASeed) {
    // The blank at the end of each prefix ends the report's name. Without it "WarrantCalculator"
    // would also match the two longer names that begin with it.
    if (ACommand.rfind("report name=Stock.Warrants.WarrantCalculatorDefaultArguments ", 0) == 0) {
        const Security* w = CalcFind(AUniverse, CalcParam(ACommand, "zelmCode"));
        if (!w || kindOf(*w) != Kind::Warrant)
            return {};
        const Security* s = underlyingOf(AUniverse, *w);
        Rng rng(mix(ASeed, "warrant" + w->code));
        // A warrant whose share is not found still gets a form, built on a stock price of 10.
        const double stock = s ? static_cast<double>(s->basePrice) / 100.0 : 10.0;
        const bool call = w->english.ends_with(" Call");
        // The strike lies between 80 and 120 percent of the stock price, so the warrants fall on
        // both sides of the money.
        const double strike = stock * static_cast<double>(rng.between(80, 120)) / 100.0;
        return CalcRow({w->code,
                        CalcParam(ACommand, "analysisDate"),
                        w->name,
                        s ? s->name : "-",
                        "CNY",
                        CalcFixed(static_cast<double>(w->basePrice) / 100.0, 3),
                        CalcFixed(stock),
                        CalcFixed(strike, 3),
                        "1.0000",
                        "欧式",
                        call ? "认购权证" : "认沽权证",
                        "备兑权证",
                        CalcFixed(rng.between(50, 300), 4),
                        CalcFixed(static_cast<double>(rng.between(10, 200)) / 10.0, 4),
                        "20271231",
                        "0.0000",
                        "2.25",
                        CalcFixed(static_cast<double>(rng.between(200, 600)) / 10.0),
                        CalcFixed(static_cast<double>(rng.between(200, 600)) / 10.0),
                        CalcFixed(static_cast<double>(rng.between(200, 600)) / 10.0)});
    }
    if (ACommand.rfind("report name=Stock.Warrants.WarrantCalculatorStockPrice ", 0) == 0) {
        const Security* s = CalcFind(AUniverse, CalcParam(ACommand, "zelmCode"));
        if (!s)
            return {};
        return CalcRow({s->code, s->name, CalcFixed(static_cast<double>(s->basePrice) / 100.0), "CNY"});
    }
    if (ACommand.rfind("report name=Stock.Warrants.WarrantCalculator ", 0) == 0) {
        const double S = testkit::atofC(CalcParam(ACommand, "stockPrice").c_str());
        const double W = testkit::atofC(CalcParam(ACommand, "warrantPrice").c_str());
        const double K = testkit::atofC(CalcParam(ACommand, "exercisePrice").c_str());
        // The floors here and on the volatility keep later divisors above zero: the warrant price
        // is divided by the ratio, and d1 by the volatility.
        const double ratio = std::max(testkit::atofC(CalcParam(ACommand, "exerciseProportion").c_str()), 0.0001);
        // Only "2" means a put; a missing or other value counts as a call.
        const bool call = CalcParam(ACommand, "exerciseMethod") != "2";
        const double r = testkit::atofC(CalcParam(ACommand, "riskFreeInterestRate").c_str()) / 100.0;
        const double vol = std::max(testkit::atofC(CalcParam(ACommand, "historicVolatility").c_str()), 1.0) / 100.0;
        const std::string from = CalcParam(ACommand, "analysisDate"), to = CalcParam(ACommand, "maturityDate");
        // Calendar days from the analysis date to maturity.
        const auto day = [](const std::string& AYmd) { return testkit::dayOf(std::atoi(AYmd.substr(0, 8).c_str())); };
        // At least one day is left, even when maturity is the analysis date or earlier, or when a
        // date is too short to read. A time of 0 would make the divisor of d1 zero.
        const int left =
            from.size() >= 8 && to.size() >= 8 ? std::max(1, static_cast<int>((day(to) - day(from)).count())) : 1;
        const double t = left / 365.0;
        // The logarithm needs both prices above zero. The dashes fill the same sixteen cells as a
        // full answer, so the caller reads one row shape in both cases.
        if (S <= 0 || K <= 0)
            return CalcRow(std::vector<std::string>(16, "-"));
        // The Black-Scholes terms for a share without dividends, with the rate and volatility as
        // fractions and the time in years.
        const double d1 = (std::log(S / K) + (r + vol * vol / 2) * t) / (vol * std::sqrt(t));
        const double d2 = d1 - vol * std::sqrt(t);
        // The formula values an option on one whole share; the ratio scales it to what one warrant
        // gives a right to. Price and intrinsic value are for each warrant, while the delta below
        // is for each share.
        const double price = (call ? S * CalcNormal(d1) - K * std::exp(-r * t) * CalcNormal(d2)
                                   : K * std::exp(-r * t) * CalcNormal(-d2) - S * CalcNormal(-d1)) *
                             ratio;
        const double intrinsic = std::max(0.0, call ? S - K : K - S) * ratio;
        const double delta = call ? CalcNormal(d1) : CalcNormal(d1) - 1;
        const double pdf = std::exp(-d1 * d1 / 2) / std::sqrt(2 * M_PI);
        // The warrant price over the ratio is the cost of the right to one share. With a share at
        // 10, a warrant at 1 and a ratio of 0.5 that cost is 2 and the gearing is 5.
        const double gearing = W > 0 ? S / (W / ratio) : 0;
        // The second cell is the premium in percent: for a call with strike 11 on those numbers,
        // (11 - 10 + 2) / 10 is 30. The tenth scales the historic volatility by the warrant's
        // price over the model's and leaves it unscaled when either is not above zero.
        return CalcRow({CalcFixed(price, 3), CalcFixed(W > 0 ? ((call ? K - S : S - K) + W / ratio) / S * 100 : 0, 3),
                        CalcFixed(intrinsic, 3), CalcFixed(vol * 100, 3), CalcFixed(std::max(0.0, W - intrinsic), 3),
                        CalcFixed(call ? K + W / ratio : K - W / ratio, 3), CalcFixed(S / K, 3), CalcFixed(gearing, 3),
                        CalcFixed(gearing * delta, 3), CalcFixed(vol * 100 * (W > 0 && price > 0 ? W / price : 1), 3),
                        CalcFixed(left, 0), CalcFixed(delta, 3), CalcFixed(pdf / (S * vol * std::sqrt(t)), 3),
                        CalcFixed(S * pdf * std::sqrt(t) / 100, 3),
                        // Theta a day with its interest term; rho per point, negative for a put.
                        CalcFixed((-S * pdf * vol / (2 * std::sqrt(t)) -
                                   (call ? 1 : -1) * r * K * std::exp(-r * t) * CalcNormal(call ? d2 : -d2)) /
                                      365,
                                  3),
                        CalcFixed((call ? 1 : -1) * K * t * std::exp(-r * t) * CalcNormal(call ? d2 : -d2) / 100, 3)});
    }
    return {};
}

// --- the help server's files --------------------------------------------------------

// A one-page PDF showing a line of text, its cross-reference table at the
// offsets where its objects start.
std::string CalcHelpPdf(const std::string& ATitle) {
    // The title goes into a PDF string between round brackets as it stands, so it must hold no
    // backslash and no unpaired bracket.
    const std::string stream = "BT /F1 18 Tf 72 720 Td (" + ATitle + ") Tj ET";
    // An object's number is its place in this list plus one. References such as "5 0 R" depend on
    // that order, so an object put in the middle means renumbering them.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is written, because the table must point at its
        // first byte. The first object starts at 9, after the header line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The count includes object 0, the head of the free list, which has the fixed entry written
    // here.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t at : offsets) {
        char line[24];
        // A table entry must be exactly 20 bytes, so that readers can jump to one by its number.
        // The blank before the line feed is part of that length.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// The listed warrants with their underlying shares, exercise terms dated 1
// January of last year, this year and next year, and the risk-free rate.
std::string CalcSystemWarrants(const std::vector<Security>& AUniverse, int AYear) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<warrants>\n<FreeRiskRate>2.50</FreeRiskRate>\n";
    int count = 0;
    for (const Security& w : AUniverse) {
        // The file stops at 20 warrants. One without a known share is passed over before it is
        // counted, so it takes up no place.
        if (kindOf(w) != Kind::Warrant || count == 20)
            continue;
        const Security* stock = underlyingOf(AUniverse, w);
        if (!stock)
            continue;
        ++count;
        // The floor keeps the strike at 1.00 or more for shares with a very low or missing price.
        const double strike = std::max(1.0, static_cast<double>(stock->basePrice) / 100);
        xml += "<warrant warrantZelmCode=\"" + w.code + "\" warrantName=\"" + w.name + "\" stockZelmCode=\"" +
               stock->code + "\" stockName=\"" + stock->name + "\" 到期日期=\"" + std::to_string(AYear + 1) +
               "-12-31\">\n<行权表>\n";
        // The strike moves by 5 percent a year around the current one: 10.00 gives 9.500 for last
        // year, 10.000 for this year and 10.500 for next year.
        for (int y = AYear - 1; y <= AYear + 1; ++y)
            xml += "<行权 日期=\"" + std::to_string(y) + "0101\" 行权价=\"" +
                   CalcFixed(strike * (1 + 0.05 * (y - AYear)), 3) + "\" 行权比例=\"1.00\"/>\n";
        xml += "</行权表>\n</warrant>\n";
    }
    return xml + "</warrants>\n";
}

}  // namespace

void ServeCalculatorFiles(HttpServer& AServer, const std::vector<Security>& AUniverse,
                          const std::filesystem::path& AWork) {
    for (const auto& [file, title] :
         {std::pair<const char*, const char*>{kCalculatorHelpPdf, "Calculators: user guide"},
          {kWarrantCalculatorHelpPdf, "Warrant calculator: user guide"},
          {kBondModuleHelpPdf, "Bond pages: user guide"},
          {kQuotationSequenceHelpPdf, "Quotation sequences: user guide"},
          {kConvertibleBondPricingHelpPdf, "Convertible bond pricing: the two models"},
          {kBondCalculatorHelpPdf, "Bond calculators: user guide"},
          {kBondPricingHelpPdf, "Bond pricing: the methodology"}})
        AServer.answer("GET", std::string(kCalculatorHelpPath) + file,
                       httpAnswer(200, CalcHelpPdf(title), "application/pdf"));
    // Moving the clock 8 hours ahead and reading it as UTC gives the date in UTC+8 whatever the
    // machine's time zone is. The year is taken once, when the files are registered.
    const std::time_t now = std::time(nullptr) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&now, &tm);
    // The directory has to exist before the archive is made at a path inside it.
    std::filesystem::create_directories(AWork);
    const std::string packed = zipOfOne(AWork / "SystemWarrantInfo.xml.zip", "SystemWarrantInfo.xml",
                                        CalcSystemWarrants(AUniverse, tm.tm_year + 1900));
    // The address ends in .xml, but the body is the zip with that file inside.
    AServer.answer("GET", std::string(kWarrantFilesPath) + "SystemWarrantInfo.xml",
                   httpAnswer(200, packed, "application/x-zip-compressed"));
}

void ServeCalculatorLayouts(HttpServer& AServer, const std::filesystem::path& AWork) {
    const std::pair<const char*, const char*> layouts[] = {
        {"WaccCalcu/uframeWaccCalculator", layouts::kWaccCalculatorLayout},
        {"BetaCalcu/uframeBetaCalculator", layouts::kBetaCalculatorLayout},
        {"DDMCalcu/uframeDDMCalculator", layouts::kDDMCalculatorLayout},
        {"WarrantsCalcu/uframeWarrantsCalcu", layouts::kWarrantsCalcuLayout},
        {"SIFA/ufrmSifaFrame", layouts::kSifaFixtureLayout},
    };
    for (const auto& [path, text] : layouts) {
        // The part after the slash names the archive and the file in it, while the address keeps
        // the whole path: "SIFA/ufrmSifaFrame" gives "ufrmSifaFrame.dfm".
        const std::string file = std::string(path).substr(std::string(path).find('/') + 1);
        std::filesystem::create_directories(AWork);
        const std::string archive = zipOfOne(AWork / (file + ".dfm.zip"), file + ".dfm", text);
        // Both languages get the same archive, so the layout does not change with the language
        // asked for.
        for (const char* language : {"chinese", "english"})
            AServer.answer("GET", std::string("/pelmo/URC110519/dfm/") + language + "/" + path + ".dfm.zip",
                           httpAnswer(200, archive, "application/x-zip-compressed"));
    }
}

std::vector<BetaReturn> BetaReturns(const std::vector<quote::Bar>& AStock, const std::vector<quote::Bar>& AIndex,
                                    int32_t AFrom, int32_t ATo, int APeriod, int AKind) {
    // Stops the zeros that missing keys turn into, as well as choices outside the lists; callers
    // then see no returns and a fit that is not valid.
    if (APeriod < 1 || APeriod > 4 || AKind < 1 || AKind > 2)
        return {};
    // The maps put the days in date order whatever order the bars come in, and a repeated date
    // keeps its last bar.
    std::map<int32_t, int64_t> stock, index;
    for (const quote::Bar& b : AStock)
        if (b.date >= AFrom && b.date <= ATo)
            stock[b.date] = b.close;
    for (const quote::Bar& b : AIndex)
        if (b.date >= AFrom && b.date <= ATo && stock.count(b.date))
            index[b.date] = b.close;
    // The period a day falls in; weeks are counted from a Monday (1 January
    // 1970 was a Thursday).
    const auto periodOf = [APeriod](int32_t ADate) -> int64_t {
        switch (APeriod) {
            case 2:
                // Day 0 is a Thursday, and adding 3 moves the boundary to Monday: Sunday 4 January
                // 1970 is day 3 and falls in week 0, Monday the 5th is day 4 and falls in week 1.
                return (dayOf(ADate).time_since_epoch().count() + 3) / 7;
            case 3:
                return ADate / 100;
            case 4:
                return ADate / 10000;
            default:
                return ADate;
        }
    };
    struct PeriodEnd {
        int64_t period;
        int32_t date;
        int64_t stock, index;
    };
    std::vector<PeriodEnd> ends;
    for (const auto& [date, close] : index) {
        const PeriodEnd end{periodOf(date), date, stock[date], close};
        // Days arrive in order, so replacing the entry within a period leaves its last common
        // trading day as the period's end.
        if (!ends.empty() && ends.back().period == end.period)
            ends.back() = end;
        else
            ends.push_back(end);
    }
    std::vector<BetaReturn> out;
    // The first period serves only as a base, so a number of periods gives one return fewer.
    for (std::size_t i = 1; i < ends.size(); ++i) {
        const PeriodEnd &before = ends[i - 1], &now = ends[i];
        // A close of zero or less cannot form a ratio or a logarithm. The bad end drops the return
        // into it and the one out of it; the gap is not bridged.
        if (before.stock <= 0 || before.index <= 0 || now.stock <= 0 || now.index <= 0)
            continue;
        const double stockRatio = static_cast<double>(now.stock) / static_cast<double>(before.stock);
        const double indexRatio = static_cast<double>(now.index) / static_cast<double>(before.index);
        // A rise from 1000 to 1050 is 0.05 as a simple return and about 0.0488 as a logarithmic
        // one. The row carries the date of the period's end.
        out.push_back({now.date, AKind == 2 ? std::log(stockRatio) : stockRatio - 1,
                       AKind == 2 ? std::log(indexRatio) : indexRatio - 1});
    }
    return out;
}

BetaFit FitBeta(const std::vector<BetaReturn>& ARows) {
    BetaFit fit;
    // Set before the checks, so the number of returns is known even when the fit is not valid.
    fit.points = static_cast<int>(ARows.size());
    // The residual deviation divides by the number of returns less 2, so three are the least that
    // can be fitted.
    if (ARows.size() < 3)
        return fit;
    const double n = static_cast<double>(ARows.size());
    double meanX = 0, meanY = 0;
    for (const BetaReturn& r : ARows) {
        meanX += r.index / n;
        meanY += r.stock / n;
    }
    double sxx = 0, sxy = 0, syy = 0;
    for (const BetaReturn& r : ARows) {
        sxx += (r.index - meanX) * (r.index - meanX);
        sxy += (r.index - meanX) * (r.stock - meanY);
        syy += (r.stock - meanY) * (r.stock - meanY);
    }
    // An index that never moved gives no slope. Written as a negation, the test also catches a sum
    // that is not a number.
    if (!(sxx > 0))
        return fit;
    fit.valid = true;
    fit.beta = sxy / sxx;
    fit.alpha = meanY - fit.beta * meanX;
    // Rounding can push the residual sum slightly below zero for a perfect line, and the square
    // root needs it at zero or above.
    const double residuals = std::max(0.0, syy - fit.beta * sxy);
    // For index returns of -1, 0, 1 and stock returns of 1, 2, 2 the beta is 0.5, the residual sum
    // 1/6 of a total 2/3, and this gives 0.75. A stock that never moved gets 0.
    fit.rSquare = syy > 0 ? 1 - residuals / syy : 0;
    fit.residualDeviation = std::sqrt(residuals / (n - 2));
    fit.betaDeviation = fit.residualDeviation / std::sqrt(sxx);
    return fit;
}

std::string CalculatorReport(const std::string& ACommand, const std::vector<Security>& AShares,
                             const std::vector<Security>& AUniverse, uint64_t ASeed, const DayBarsOf& ABars) {
    // The WACC looks in AShares, while the beta, dividend and warrant reports search the whole
    // universe.
    const auto stock = [&](const char* AKey) { return CalcFind(AShares, CalcParam(ACommand, AKey)); };
    // The blank after the name keeps this prefix and the shorter "WACCCalc" one apart, so the
    // order of the two tests does not matter.
    if (ACommand.rfind("report name=Misc.WACCCalcInit ", 0) == 0) {
        const Security* s = stock("zelmCode");
        return s ? WaccInit(*s, ASeed, ABars) : BetaEmpty();
    }
    if (ACommand.rfind("report name=Misc.WACCCalc ", 0) == 0)
        return WaccCalc(ACommand);
    // The beta calculator takes A and B shares.
    const auto betaStock = [&](const char* AKey) {
        const Security* s = CalcFind(AUniverse, CalcParam(ACommand, AKey));
        return s && (kindOf(*s) == Kind::Share || kindOf(*s) == Kind::BShare) ? s : nullptr;
    };
    if (ACommand.rfind("report name=Misc.BetaCalculatorChart ", 0) == 0)
        return betaStock("zelmCode") ? BetaChart(ACommand, ABars) : BetaEmpty();
    // This command is recognised by its first call, so the list of functions must begin with
    // s_risk_beta. Its stock key is "zelmcode" in small letters, and CalcParam minds the case.
    if (ACommand.rfind("matrix2 functions=[s_risk_beta(", 0) == 0) {
        const Security* s = betaStock("zelmcode");
        return s ? BetaFigures(ACommand, *s, ASeed, ABars) : BetaEmpty();
    }
    if (ACommand.rfind("report name=Misc.IndustryBetaCalculator ", 0) == 0)
        return IndustryBeta(ACommand, AUniverse, ASeed, ABars);
    // This prefix and the two below cover whole families, so they end without a blank and the
    // handlers tell the members apart.
    if (ACommand.rfind("report name=Misc.SIFA", 0) == 0)
        return SifaGrid(ACommand, AShares, ASeed);
    if (ACommand.rfind("report name=Misc.DDM.", 0) == 0)
        return DdmReport(ACommand, AUniverse, ASeed);
    if (ACommand.rfind("report name=Stock.Warrants.", 0) == 0)
        return WarrantReport(ACommand, AUniverse, ASeed);
    // The empty string tells the caller that the command belongs to none of the calculators.
    return {};
}

}  // namespace testkit::standin
