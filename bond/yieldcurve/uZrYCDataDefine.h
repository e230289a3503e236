#pragma once

// The yield curves' data: the records curve data travels in between the
// request threads, the links and the models, the date-change styles of a
// request, the comma-list and date readers of the service's texts, and the
// spline formulas the models evaluate. The client neither interpolates nor
// bootstraps: the service fits the curves, and the formulas are closed
// forms over its parameters. Plain functions without state; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrTypes.h"

namespace bond::yieldcurve {

struct TZrYCBondRate {
    double Year = 0;  // years from the trade date
    double Rate = 0;  // percent
    bool IsNull = true;
};
using TZrYCBondRates = std::vector<TZrYCBondRate>;

// One sample bond of a fitted curve.
struct TZrYCSampleData {
    std::string BondID, TradeCode, BondName, BondType, TradeMarket, LastTradeDay;
    double FullPrice = 0, RemainYear = 0, YearRate = 0, PayFrequency = 0, NoTradeDays = 0;
    std::string ZelmCode;
    double ReturnRate = 0, Volume = 0, LastCashFlow = 0;
};
using TZrYCSampleDatas = std::vector<TZrYCSampleData>;

// One on-the-run point: a benchmark bond's rate at its remaining term.
struct TZrYCOTRRate {
    double Year = 0;
    std::string BondID, TradeCode, ZelmCode, BondName;
    double Rate = 0;
    double Remains = 0;
};
using TZrYCOTRRates = std::vector<TZrYCOTRRate>;

// Which trade date the service uses relative to the one asked for.
enum class TDateChangeStyle : std::uint8_t { dcsFirstDate, dcsPreDate, dcsSelectDate, dcsNextDate, dcsLastDate };
// The identifier itself ("dcsLastDate").
std::string DateChangeStyleToText(TDateChangeStyle AStyle);

// The fitted parameters of one curve on one trade date, as the service sends them.
struct FitCurveParam {
    std::string KeyDatePointes;  // comma list of knot years
    std::string FitParam;        // comma list of parameters
    double MaxYear = 0;
};

// Appends the parts of AText between separators: an empty text adds
// nothing, a trailing separator no empty last part; empty parts between
// separators stay ("a;;b" gives a, "", b).
void SplitText(std::string_view AText, std::vector<std::string>& AList, char ASeparator);
// The numbers of a comma list, parts trimmed and empty ones skipped, read
// with "." whatever the locale. Raises EConvertError for a part that is no number.
std::vector<double> ParseDoubleList(std::string_view AText);
// "20100105" as a date; raises EConvertError for a text or a date that is not one.
TDateTime YYYYMMDDToDate(std::string_view AText);
// A date as "yyyyMMdd" and as "yyyy-MM-dd".
std::string YCDateToYYYYMMDD(TDateTime ADate);
std::string YCDateToDashed(TDateTime ADate);
// A number's shortest decimal text ("6", "0.5").
std::string YCNumberText(double AValue);
// Whether two year values lie within 1e-5 of each other.
bool SameYears(double A, double B);

// --- spline formulas ---------------------------------------------------------------
// p the fitted parameters (p0 first), k the knot years ascending, t in
// years. A knot counts only while it is strictly below t. nullopt is a
// failure of the computation: too few parameters for the segment of t, a
// division by zero, an overflow, a power of a non-positive number.

// d(t) = 1 + p0 t + p1 t^2 + p2 t^3 + sum (p[i+3] - p[i+2]) (t - k[i])^3.
std::optional<double> DiscountFactor(const std::vector<double>& p, const std::vector<double>& k, double t);
// d(t)^(-1/t) - 1 (annual compounding).
std::optional<double> SpotRate(const std::vector<double>& p, const std::vector<double>& k, double t);
// (d(t)^(-1/t))^t.
std::optional<double> AccumulationFactor(const std::vector<double>& p, const std::vector<double>& k, double t);
// (A(t + h) / A(t))^(1/h) - 1: the forward rate for the period h after t.
std::optional<double> ForwardRate(const std::vector<double>& p, const std::vector<double>& k, double t, double h);
// y(t) = p0 + p1 t + p2 t^2 + p3 t^3 + sum (p[i+4] - p[i+3]) (t - k[i])^3.
std::optional<double> SplineYield(const std::vector<double>& p, const std::vector<double>& k, double t);

}  // namespace bond::yieldcurve
