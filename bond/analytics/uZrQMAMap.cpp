/*
 * Holds the calculations between the map's grids and its drawing: the years shown, the points of
 * the curve, its band and the quote clouds, and the texts for a clicked point. QMACurvePoints
 * finds the curve's first and last year on its initial call; QMACoverYears turns these and the
 * result of QMAMaxRemainYear into the range, which QMASpin then moves. The point filters take that
 * range as plain begin and end values. The state stays with the caller, in the range and the two
 * year references passed in.
 */
#include "bond/analytics/uZrQMAMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bond/base/uZrB1CommandText.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoReport.h"

namespace bond::analytics {

namespace {

// The years are doubles, so they are compared with a tolerance: 0.250004 counts as the key year
// 0.25, 0.2501 does not.
bool IsKeyYear(const std::vector<double>& AKeyYears, double AYear) {
    return std::any_of(AKeyYears.begin(), AKeyYears.end(), [&](double k) { return std::fabs(k - AYear) < 0.00001; });
}

// A value of the service that can be drawn and turned into a year: finite,
// not the null marker, and of a sane size.
bool Drawable(double AValue) {
    // The size limit also keeps a year within what an int can hold, which the casts in
    // QMACoverYears rely on.
    return std::isfinite(AValue) && !screener::broker::IsNullDouble(AValue) && std::fabs(AValue) <= 1e6;
}

std::string Safe(const std::string& AValue) { return base::IsSafeB1CommandValue(AValue) ? AValue : std::string(); }

}  // namespace

std::string QMADetailParams(const TQMADetailQuery& AQuery) {
    std::string s;
    if (AQuery.IsZelmcodeList) {
        std::string codes;
        for (const std::string& c : AQuery.Codes)
            if (base::IsSafeB1CommandValue(c) && c.find(',') == std::string::npos && !c.empty())
                codes += (codes.empty() ? "" : ",") + c;
        s += " zelmCodes=" + codes;
    } else {
        // An empty company list is sent as "none", but one that may not stand in a command as an
        // empty value.
        s += " quoteCompany=" + (AQuery.QuoteCompanys.empty() ? std::string("none") : Safe(AQuery.QuoteCompanys));
        s += " bondType=" + Safe(AQuery.BondType);
    }
    if (!AQuery.PriceType.empty())
        s += " priceType=" + Safe(AQuery.PriceType);
    s += " date=" + std::to_string(AQuery.Date);
    return s;
}

// An end two or more years above the begin is left alone, even past 30. With begin and end both at
// 30 the end becomes 31 and so jumps to 50.
void QMABeginButtonClick(TQMAYearRange& r) {
    if (r.End <= r.Begin + 1) {
        r.End = r.Begin + 1;
        if (r.End >= r.EndMax)
            r.Begin = r.End - 1;
        if (r.End > kQMAFarYears)
            r.End = kQMAFarthestYears;
    }
}

void QMAEndButtonClick(TQMAYearRange& r, TSpinButtonType AButton) {
    if (r.End <= r.Begin + 1) {
        r.Begin = r.End - 1;
        if (r.Begin >= r.BeginMin)
            r.End = r.Begin + 1;
    }
    // The end has already been moved one step when this runs: up from 30 arrives as 31 and becomes
    // 50, down from 50 arrives as 49 and becomes 30. QMASpin clamps to EndMax first, so with an
    // EndMax of 30 the end stays at 30.
    if (r.End > kQMAFarYears && AButton == TSpinButtonType::sbUp)
        r.End = kQMAFarthestYears;
    if (r.End > kQMAFarYears && r.End < kQMAFarthestYears && AButton == TSpinButtonType::sbDown)
        r.End = kQMAFarYears;
}

void QMASpin(TQMAYearRange& r, bool AEnd, TSpinButtonType AButton) {
    const int step = AButton == TSpinButtonType::sbUp ? 1 : -1;
    if (AEnd) {
        r.End = QMAValidate(r.End + step, r.EndMin, r.EndMax);
        QMAEndButtonClick(r, AButton);
    } else {
        r.Begin = QMAValidate(r.Begin + step, r.BeginMin, r.BeginMax);
        QMABeginButtonClick(r);
    }
}

int QMAValidate(int AValue, int AMin, int AMax) { return AValue > AMax ? AMax : AValue < AMin ? AMin : AValue; }

int QMAMaxRemainYear(const std::vector<double>& ARemainYears) {
    int farthest = 0;
    for (const double y : ARemainYears) {
        // Skipped before the cast, because converting a NaN or a huge double to int is undefined.
        if (!std::isfinite(y) || screener::broker::IsNullDouble(y) || std::fabs(y) > 1e6)
            continue;
        farthest = std::max(farthest, static_cast<int>(y));
    }
    return farthest > 5 ? farthest + 1 : 5;
}

// With a curve from 0.08 to 29.5 years and a farthest bond year of 12, the begin becomes 0 and the
// end and its maximum 30. Without a curve the begin side is left as it is and the maximum can only
// grow.
void QMACoverYears(TQMAYearRange& r, const std::optional<std::pair<double, double>>& ACurveYears, int AMaxRemainYear) {
    int end = AMaxRemainYear;
    if (ACurveYears) {
        r.BeginMin = static_cast<int>(std::floor(ACurveYears->first));
        r.EndMin = r.BeginMin;
        r.Begin = r.BeginMin;
        // The curve's last point stays inside the range.
        end = std::max(end, static_cast<int>(std::ceil(ACurveYears->second)));
        r.EndMax = end;
    } else {
        r.EndMax = std::max(r.EndMax, end);
    }
    r.End = end;
}

bool QMAPointPasses(double AX, double AY, double ABegin, double AEnd) {
    return !screener::broker::IsNullDouble(AX) && !screener::broker::IsNullDouble(AY) && ABegin <= AX && AX <= AEnd;
}

std::string QMAXLabel(double AX) { return core::format::FormatFixed(AX, 2); }

std::vector<TQMAPoint> QMACurvePoints(const std::vector<std::pair<double, double>>& AYearRates,
                                      const std::vector<double>& AKeyYears, bool AInit, double& ABegin, double& AEnd) {
    std::vector<TQMAPoint> points;
    // Copied first, since an initial call sets both references to 0 before the rows are read.
    const double begin = ABegin, end = AEnd;
    bool first = true;
    if (AInit)
        ABegin = AEnd = 0;
    for (const auto& [year, rate] : AYearRates) {
        // A row without a usable year or rate is a gap: no point, no year range.
        if (!Drawable(year) || !Drawable(rate))
            continue;
        if (AInit || (begin <= year && year <= end))
            points.push_back({year, rate, QMAXLabel(year), IsKeyYear(AKeyYears, year)});
        if (AInit) {
            // The first usable row sets both ends; a plain minimum against the 0 set above would
            // never rise to the curve's real first year.
            ABegin = first ? year : std::min(ABegin, year);
            AEnd = first ? year : std::max(AEnd, year);
            first = false;
        }
    }
    return points;
}

TQMABand QMABandPoints(const std::vector<TQMAPoint>& ACurve, double ABP) {
    TQMABand band;
    // Written as a negation so that a NaN gives no band either.
    if (!(ABP > 0))
        return band;
    for (const TQMAPoint& p : ACurve) {
        // The x read back from its label, as the chart keeps it.
        const double x = platform::text::parseDecimal(p.Label).value_or(0.0);
        // The band's x has the label's two decimals: a point at 0.083 years gets its band points
        // at 0.08.
        band.Up.push_back({x, p.Y + ABP, QMAXLabel(x), false});
        band.Down.push_back({x, p.Y - ABP, QMAXLabel(x), false});
    }
    return band;
}

// Returns indices into ARows, not copies, so they hold only while the rows keep their order.
std::vector<int> QMAQuoteCloud(const std::vector<TQMADetailQuote>& ARows, bool ABuy, double ABegin, double AEnd) {
    std::vector<int> kept;
    for (std::size_t i = 0; i < ARows.size(); ++i) {
        const TQMADetailQuote& r = ARows[i];
        if (r.Visible && QMAPointPasses(r.RemainYear, ABuy ? r.BuyYieldValue : r.SellYieldValue, ABegin, AEnd))
            kept.push_back(static_cast<int>(i));
    }
    return kept;
}

TQMAPriceList QMAPriceRows(const std::vector<TQMADetailQuote>& ARows, const std::string& ACode,
                           const std::string& AXLabel) {
    TQMAPriceList list;
    if (ACode.empty())
        return list;
    for (const TQMADetailQuote& r : ARows) {
        if (!r.Visible || r.Code != ACode)
            continue;
        if (list.Label.empty())
            list.Label = r.Code + "[" + r.Name + "]";
        // Both sides are listed for each matching row, the buy side first, even when a side's
        // texts are empty.
        list.Rows.push_back({r.BuyCompany, "买入", r.BuyNet, r.BuyYield, AXLabel});
        list.Rows.push_back({r.SellCompany, "卖出", r.SellNet, r.SellYield, AXLabel});
    }
    return list;
}

std::string QMAPointHint(const std::string& ACode, const std::string& AName, const std::string& AXLabel, double AY) {
    return "代码:" + ACode + "\r\n" + "名称:" + AName + "\r\n" +
           core::format::FormatFloat("0.0000", platform::text::parseDecimal(AXLabel).value_or(0.0)) + "," +
           core::format::FormatFloat("0.0000", AY);
}

TQMAKeyYearFilter QMAKeyYearFilter(const std::vector<double>& AYears, const std::vector<double>& AKeyYears,
                                   bool AOnlyKeyYears) {
    TQMAKeyYearFilter f;
    for (const double y : AYears) {
        const bool shown = !AOnlyKeyYears || IsKeyYear(AKeyYears, y);
        f.Visible.push_back(shown);
        if (!shown)
            f.LogLines.push_back("关键年期 " + core::format::FloatToStr(y) + "未找到");
    }
    return f;
}

}  // namespace bond::analytics
