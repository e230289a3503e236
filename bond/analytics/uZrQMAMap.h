#pragma once

// The quote-depth map's rules, without windows: the detail command, the
// years shown and how the spin buttons move them, the largest remaining
// year, the point filter, the curve and its band, the quote clouds, the
// prices behind a clicked point, its hint and the key-year filter of the
// curve grid. The map frame reads its grids into these records and draws
// what comes back. Any thread; no state.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace bond::analytics {

// --- the detail query ----------------------------------------------------------------

struct TQMADetailQuery {
    int Date = 0;  // yyyymmdd
    bool IsZelmcodeList = false;
    std::vector<std::string> Codes;
    std::string QuoteCompanys, BondType, PriceType;
};
// " zelmCodes=" + the codes (comma text) or " quoteCompany=" (none when
// empty) " bondType=", then " priceType=" when given, then " date=". A
// value that may not stand in a command is sent empty.
std::string QMADetailParams(const TQMADetailQuery& AQuery);

// --- years ------------------------------------------------------------------------------

enum class TSpinButtonType { sbUp, sbDown };
struct TQMAYearRange {
    int Begin = 0, End = 30;
    int BeginMin = 0, BeginMax = 30;
    int EndMin = 0, EndMax = 30;
};
inline constexpr int kQMAFarYears = 30;
inline constexpr int kQMAFarthestYears = 50;
// The rule after the begin year's buttons (or Enter): the end at least one
// year above, the end above 30 jumps to 50.
void QMABeginButtonClick(TQMAYearRange& ARange);
// The rule after the end year's buttons: above 30 the end jumps between
// 30 and 50 with the button's direction.
void QMAEndButtonClick(TQMAYearRange& ARange, TSpinButtonType AButton);
// A spin button of the begin (false) or end (true) edit: one year in its
// direction within the edit's bounds, then its rule.
void QMASpin(TQMAYearRange& ARange, bool AEnd, TSpinButtonType AButton);
// A typed value back within the bounds.
int QMAValidate(int AValue, int AMin, int AMax);
// The end year the detail rows ask for: 5, or one above the largest
// remaining year's integer part when that is above 5, whatever the rows'
// order.
int QMAMaxRemainYear(const std::vector<double>& ARemainYears);
// The years the map shows once the curve (its first and last year, when it
// was drawn) or the detail rows (their end year) came, in either order:
// the begin at the curve's first year, the end, and its maximum, past
// every curve point and every bond.
void QMACoverYears(TQMAYearRange& ARange, const std::optional<std::pair<double, double>>& ACurveYears,
                   int AMaxRemainYear);

// A point is drawn when neither value is the reports' null and its years
// lie in the range shown.
bool QMAPointPasses(double AX, double AY, double ABegin, double AEnd);

// --- the curve ---------------------------------------------------------------------------

struct TQMAPoint {
    double X = 0, Y = 0;
    std::string Label;  // the x written "%.2f"
    bool ShowLabel = false;
};
// The curve's points from rows of years and rates: all of them when AInit,
// else the years from ABegin to AEnd; after an initial call ABegin and
// AEnd hold the smallest and the largest year (0 and 0 without rows).
// Rows whose year or rate is no usable number (null, not finite, past a
// million) are left out. Key years show their labels.
std::vector<TQMAPoint> QMACurvePoints(const std::vector<std::pair<double, double>>& AYearRates,
                                      const std::vector<double>& AKeyYears, bool AInit, double& ABegin, double& AEnd);
// The band ABP percentage points above and below; nothing for ABP <= 0.
struct TQMABand {
    std::vector<TQMAPoint> Up, Down;
};
TQMABand QMABandPoints(const std::vector<TQMAPoint>& ACurve, double ABP);
std::string QMAXLabel(double AX);

// --- clouds and prices -----------------------------------------------------------------

// One row of the detail grid as the clouds and the price list read it.
struct TQMADetailQuote {
    std::string Code, Name, BuyCompany, SellCompany, BuyNet, SellNet, BuyYield, SellYield;
    double RemainYear = 0, BuyYieldValue = 0, SellYieldValue = 0;
    bool Visible = true;
};
// The rows of a buy (or sell) cloud: visible rows whose point passes.
std::vector<int> QMAQuoteCloud(const std::vector<TQMADetailQuote>& ARows, bool ABuy, double ABegin, double AEnd);
// The prices behind a clicked point: the bond's label "code[name]" and two
// rows per quoting row (company, side, price, yield, the point's x label).
struct TQMAPriceList {
    std::string Label;
    std::vector<std::array<std::string, 5>> Rows;
};
TQMAPriceList QMAPriceRows(const std::vector<TQMADetailQuote>& ARows, const std::string& ACode,
                           const std::string& AXLabel);
// "代码:" code "\r\n名称:" name "\r\n" x "," y, both "0.0000".
std::string QMAPointHint(const std::string& ACode, const std::string& AName, const std::string& AXLabel, double AY);

// Which curve rows stay visible under "只显示关键年限", and the log lines
// of those hidden.
struct TQMAKeyYearFilter {
    std::vector<bool> Visible;
    std::vector<std::string> LogLines;
};
TQMAKeyYearFilter QMAKeyYearFilter(const std::vector<double>& AYears, const std::vector<double>& AKeyYears,
                                   bool AOnlyKeyYears);

}  // namespace bond::analytics
