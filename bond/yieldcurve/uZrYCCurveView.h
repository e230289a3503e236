#pragma once

// What a curve display page shows once its models have their data, worked
// out without widgets: the curve classes that decide styles and columns,
// the chart's series (each curve at its key terms, and the spreads against
// the base curve in basis points for the lower pane), and the data grid's
// bands and rows (all curves merged by term, ascending). Main thread.

#include <optional>
#include <string>
#include <vector>

#include "bond/yieldcurve/uZrYCDataDefine.h"
#include "bond/yieldcurve/uZrYCModel.h"
#include "bond/yieldcurve/uZrYCSpace.h"

namespace bond::yieldcurve {

inline constexpr const char* kYCShortTermGroupID = "{2FEA3B71-448D-47BE-A6E0-A3CD70D9A408}";
inline constexpr const char* kYCBondPointGroupID = "{34582439-2AA7-41A3-8DFE-2CDEC4C869AF}";
inline constexpr const char* kYCRemainYearRootID = "{940C9C2E-EFD2-8022-E040-C80AE6013075}";
inline constexpr const char* kYCPolylineGroupID = "{494C5251-8DDC-47F7-87E3-8955888C98CB}";

// The family (grandparent) name holds "中债收益率曲线".
bool IsChinaBondCurve(const TBondCurve* ACurve);
// A forward-rate model, or an on-the-run curve of the forward ChinaBond family.
bool IsFutureCurve(const TBondCurve* ACurve);
bool IsFutureRateModelCurve(const TBondCurve* ACurve);
bool IsShortTermCurve(const TBondCurve* ACurve);
bool IsBondPointCurve(const TBondCurve* ACurve);
bool IsBondRemainYearCurve(const TBondCurve* ACurve);
bool IsPolylineCurve(const TBondCurve* ACurve);

// (rate - base) x 100 in basis points; 0 when either is missing (the data
// broker's null, an infinity, not a number).
double CalcRealRateDiff(double ARate, double ABaseRate);

// One curve of the page: its model, its line colour, and the key terms it
// is drawn at (the short-term ones for a short-term page).
struct TYCCurveEntry {
    TBondCurveModel* Model = nullptr;
    std::uint32_t Color = 0;  // 0xBBGGRR
};

struct TYCChartPoint {
    std::string XLabel;  // the year "%.2f"
    double X = 0, Y = 0;
    bool IsNull = false;
    bool ShowLabel = false;  // a key term
};
struct TYCChartSeries {
    std::string Name;  // caption + index, "利差" + index for spreads
    std::string Text;  // the caption
    bool Spread = false;
    bool Smooth = true;
    bool MarkLast = true;
    std::uint32_t Color = 0;
    std::vector<TYCChartPoint> Points;
};
struct TYCChartPlan {
    std::vector<TYCChartSeries> Series;
    double ImageScale = 1.0;  // the upper pane's share
};
// The chart: AShowSpread adds the spread bars of every curve after the first.
TYCChartPlan PlanCurveChart(const std::vector<TYCCurveEntry>& ACurves, const std::vector<double>& AKeyYears,
                            bool AShortTermPage, bool AShowSpread);

struct TYCGridBand {
    std::string Caption;
    std::vector<std::string> Columns;
    std::vector<bool> TextColumns;  // per column: a text, not a number
};
struct TYCGridRow {
    double Term = 0;
    std::string Key;  // the term "#,##0.0000"
    // One cell per column of the curve bands, in band order; none: empty.
    std::vector<std::optional<std::string>> Texts;
    std::vector<std::optional<double>> Numbers;
};
struct TYCGridTable {
    std::string TermCaption;  // "期限(年)", "期限(天)" for a short-term page
    std::vector<TYCGridBand> Bands;
    std::vector<TYCGridRow> Rows;
    int ColumnCount() const;
};
// The grid: AOnlyKeyTerms keeps the key terms, AShowSpread adds spread
// columns to every curve after the first. ALang gives the English captions.
TYCGridTable PlanCurveGrid(const std::vector<TYCCurveEntry>& ACurves, const std::vector<double>& AKeyYears,
                           bool AShortTermPage, bool AOnlyKeyTerms, bool AShowSpread, bool AEnglish = false);

// The model's rates at the key terms (an on-the-run model of a short-term page marked so).
TZrYCBondRates GetTargetCurveRates(TBondCurveModel& AModel, const std::vector<double>& AKeyYears, bool AShortTermPage);
bool IsKeyYearTerm(const std::vector<double>& AKeyYears, double AYear);

}  // namespace bond::yieldcurve
