/*
 * Reads the service's comma lists and dates, writes dates and numbers back as text, and evaluates
 * the fitted splines. The text readers throw EConvertError on bad input, while the formulas hand
 * back nullopt, which each caller passes on. The rates build on one another: DiscountFactor feeds
 * spotRoot, spotRoot feeds SpotRate and AccumulationFactor, and ForwardRate divides two
 * accumulation factors. SplineYield stands apart and gives the yield directly from its polynomial.
 * Rates come out as fractions, not percent.
 */
#include "bond/yieldcurve/uZrYCDataDefine.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "bond/base/uZrB1Utils.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

namespace bond::yieldcurve {

namespace {

// Drops control characters and spaces at both ends. The unsigned cast matters: where char is
// signed, the bytes of Chinese UTF-8 text are negative and would count as blanks. The result
// points into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

std::optional<double> finite(double v) {
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

// A power as the formulas need it: a non-integer exponent of a
// non-positive base fails, and so does a result that overflows.
std::optional<double> power(double ABase, double AExponent) {
    // Stricter than std::pow in one case: 0 to the power 0.5 is refused here, although pow would
    // give 0.
    if (ABase <= 0 && AExponent != std::trunc(AExponent))
        return std::nullopt;
    if (ABase == 0 && AExponent < 0)
        return std::nullopt;
    return finite(std::pow(ABase, AExponent));
}

// The knot sum of a spline: the coefficient after knot i is p[i + AFirst],
// the one before it p[i + AFirst - 1]. nullopt when a knot below t has no
// coefficient.
std::optional<double> knotSum(const std::vector<double>& p, const std::vector<double>& k, double t,
                              std::size_t AFirst) {
    double sum = 0;
    // Stops at the first knot not below t, so the knots must ascend. With AFirst 3, knots {1, 3}
    // and t = 2, just knot 1 counts and adds (p[3] - p[2]) * 1.
    for (std::size_t i = 0; i < k.size() && k[i] < t; ++i) {
        // With four parameters, AFirst 3 and knots {1, 3}, t = 2 can be computed, but t = 4
        // reaches i = 1, needs p[4] and fails. A short parameter list thus spoils the long terms
        // and leaves the short ones usable.
        if (i + AFirst >= p.size())
            return std::nullopt;
        const double x = t - k[i];
        sum += (p[i + AFirst] - p[i + AFirst - 1]) * x * x * x;
    }
    return sum;
}

}  // namespace

std::string DateChangeStyleToText(TDateChangeStyle AStyle) {
    switch (AStyle) {
        case TDateChangeStyle::dcsFirstDate:
            return "dcsFirstDate";
        case TDateChangeStyle::dcsPreDate:
            return "dcsPreDate";
        case TDateChangeStyle::dcsSelectDate:
            return "dcsSelectDate";
        case TDateChangeStyle::dcsNextDate:
            return "dcsNextDate";
        case TDateChangeStyle::dcsLastDate:
            return "dcsLastDate";
    }
    // Reached just for a value outside the enumeration, such as one cast from a number.
    return "dcsLastDate";
}

void SplitText(std::string_view AText, std::vector<std::string>& AList, char ASeparator) {
    while (!AText.empty()) {
        const std::size_t at = AText.find(ASeparator);
        AList.emplace_back(AText.substr(0, at));
        if (at == std::string_view::npos)
            break;
        // After a trailing separator the rest is empty and the loop ends, which is why no empty
        // last part appears. AList is not cleared first, so parts add to what it already holds.
        AText.remove_prefix(at + 1);
    }
}

std::vector<double> ParseDoubleList(std::string_view AText) {
    std::vector<std::string> parts;
    SplitText(AText, parts, ',');
    std::vector<double> values;
    values.reserve(parts.size());
    for (const std::string& part : parts) {
        // Blank parts leave no gap: "1,,2" gives two numbers, and the 2 moves up to index 1.
        if (trimmed(part).empty())
            continue;
        const std::optional<double> v = platform::text::parseDecimal(part);
        if (!v)
            throw EConvertError("'" + std::string(trimmed(part)) + "' is not a valid floating point value");
        values.push_back(*v);
    }
    return values;
}

TDateTime YYYYMMDDToDate(std::string_view AText) {
    const std::string_view t = trimmed(AText);
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The end check refuses text with anything after the digits: "2010-01-05" stops at the first
    // dash. The upper bound keeps the year within four digits and the cast to int in range.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v <= 0 || v > 99991231)
        throw EConvertError("'" + std::string(t) + "' is not a valid date");
    // For 20100105 the year is 2010, the month (105 - 5) / 100 = 1 and the day 5. A month such as
    // 13 gets through here and is passed to EncodeDate.
    const int year = static_cast<int>(v / 10000), month = static_cast<int>((v % 10000 - v % 100) / 100),
              day = static_cast<int>(v % 100);
    return core::format::EncodeDate(year, month, day);
}

std::string YCDateToYYYYMMDD(TDateTime ADate) { return base::FormatB1Date(ADate); }

std::string YCDateToDashed(TDateTime ADate) { return core::format::FormatDateTime("yyyy-mm-dd", ADate); }

std::string YCNumberText(double AValue) {
    char buffer[64];
    // Takes no notice of the locale and picks scientific form where that is shorter, so 100000
    // reads "1e+05".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, AValue);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

bool SameYears(double A, double B) { return std::fabs(A - B) < 1e-5; }

std::optional<double> DiscountFactor(const std::vector<double>& p, const std::vector<double>& k, double t) {
    // Three coefficients are needed even without knots. With p = {-0.03, 0, 0}, no knots and t = 2
    // the factor is 1 - 0.06 = 0.94; at t = 0 it is 1.
    if (p.size() < 3)
        return std::nullopt;
    const std::optional<double> sum = knotSum(p, k, t, 3);
    if (!sum)
        return std::nullopt;
    return finite(1 + p[0] * t + p[1] * t * t + p[2] * t * t * t + *sum);
}

namespace {
// d(t)^(-1/t): one plus the spot rate.
std::optional<double> spotRoot(const std::vector<double>& p, const std::vector<double>& k, double t) {
    if (t == 0)
        return std::nullopt;
    const std::optional<double> d = DiscountFactor(p, k, t);
    return d ? power(*d, -1 / t) : std::nullopt;
}
}  // namespace

// Continuing with a discount factor of 0.94 at t = 2: 0.94^(-1/2) is about 1.0314, so the rate is
// about 0.0314.
std::optional<double> SpotRate(const std::vector<double>& p, const std::vector<double>& k, double t) {
    const std::optional<double> r = spotRoot(p, k, t);
    return r ? std::optional<double>(*r - 1) : std::nullopt;
}

std::optional<double> AccumulationFactor(const std::vector<double>& p, const std::vector<double>& k, double t) {
    const std::optional<double> r = spotRoot(p, k, t);
    return r ? power(*r, t) : std::nullopt;
}

std::optional<double> ForwardRate(const std::vector<double>& p, const std::vector<double>& k, double t, double h) {
    // The exponent 1 / h below needs a period other than zero. A start of t = 0 fails as well,
    // because spotRoot refuses it.
    if (h == 0)
        return std::nullopt;
    const std::optional<double> a = AccumulationFactor(p, k, t), b = AccumulationFactor(p, k, t + h);
    if (!a || !b || *a == 0)
        return std::nullopt;
    // With p = {-0.03, 0, 0}, t = 1 and h = 1 the factors are 1/0.97 and 1/0.94; their ratio is
    // about 1.0319, a forward rate of about 0.0319.
    const std::optional<double> f = power(*b / *a, 1 / h);
    if (!f)
        return std::nullopt;
    return *f - 1;
}

std::optional<double> SplineYield(const std::vector<double>& p, const std::vector<double>& k, double t) {
    // Has one more leading coefficient than DiscountFactor, so the first knot uses p[4]. Unlike
    // the spot rate it also works at t = 0, where it gives p[0].
    if (p.size() < 4)
        return std::nullopt;
    const std::optional<double> sum = knotSum(p, k, t, 4);
    if (!sum)
        return std::nullopt;
    return finite(p[0] + p[1] * t + p[2] * t * t + p[3] * t * t * t + *sum);
}

}  // namespace bond::yieldcurve
