/*
 * Turns curve models into plain descriptions of what a chart draws and a grid lists, without
 * drawing anything. The tree checks at the top classify a curve by its ancestors or model type,
 * and the two planners use them to choose line style and columns. PlanCurveChart takes rates from
 * GetTargetCurveRates and emits rate series followed by spread series; PlanCurveGrid walks each
 * model's own series and merges the terms into shared rows. In both, the first entry is the base
 * of the spreads, so the order of the entries matters. The entries' model pointers are used
 * without a null check.
 */
#include "bond/yieldcurve/uZrYCCurveView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/format/ZrFormat.h"
#include "screener/broker/PelmoReport.h"

namespace bond::yieldcurve {

namespace broker = screener::broker;

namespace {

bool contains(const std::string& AText, const char* APart) { return AText.find(APart) != std::string::npos; }

const TRiskGroup* parentOf(const TBondCurve* ACurve) { return ACurve ? ACurve->ParentGroup() : nullptr; }

// A rate can be absent in two ways: as the null double mark, or as a NaN or infinity.
bool missing(double ARate) { return broker::IsNullDouble(ARate) || !std::isfinite(ARate); }

// Rounding to hundredths removes floating-point noise, so 0.2500001 and 0.25 get the same label
// and match the same key year.
double round2(double AYear) { return std::round(AYear * 100) / 100; }

std::string label2(double AYear) { return core::format::FormatFixed(AYear, 2); }

// This text identifies a grid row: terms that agree to four decimals, such as 1 and 1.00001, share
// the row "1.0000".
std::string termKey(double AYear) { return core::format::FormatFloat("#,##0.0000", AYear); }

bool bondVariant(const TBondCurve* ACurve) { return IsBondPointCurve(ACurve) || IsBondRemainYearCurve(ACurve); }

}  // namespace

bool IsChinaBondCurve(const TBondCurve* ACurve) {
    const TRiskGroup* g = ACurve ? ACurve->GrandParent() : nullptr;
    // This is a substring match, so the family "中债收益率曲线(远期)" counts as well.
    return g && contains(g->NodeName, "中债收益率曲线");
}

bool IsFutureCurve(const TBondCurve* ACurve) {
    if (!ACurve)
        return false;
    if (ACurve->ModelType == "BCMTFutureRate")
        return true;
    const TRiskGroup* g = ACurve->GrandParent();
    // A BCMTOTR curve counts only under the forward family, two levels up; a BCMTFutureRate curve
    // has already counted wherever it stands.
    return ACurve->ModelType == "BCMTOTR" && g && contains(g->NodeName, "中债收益率曲线(远期)");
}

// Narrower than IsFutureCurve: a BCMTOTR curve of the forward family is not included.
bool IsFutureRateModelCurve(const TBondCurve* ACurve) { return ACurve && ACurve->ModelType == "BCMTFutureRate"; }

bool IsShortTermCurve(const TBondCurve* ACurve) {
    const TRiskGroup* p = parentOf(ACurve);
    return p && p->NodeID == kYCShortTermGroupID;
}

bool IsBondPointCurve(const TBondCurve* ACurve) {
    const TRiskGroup* p = parentOf(ACurve);
    return p && p->NodeID == kYCBondPointGroupID;
}

bool IsBondRemainYearCurve(const TBondCurve* ACurve) {
    const TRiskGroup* g = ACurve ? ACurve->GreatGrandParent() : nullptr;
    return g && g->NodeID == kYCRemainYearRootID;
}

bool IsPolylineCurve(const TBondCurve* ACurve) {
    const TRiskGroup* p = parentOf(ACurve);
    return p && p->NodeID == kYCPolylineGroupID;
}

// Rates are in percent and the result in basis points: 3.25 against 3.0 gives 25. A missing side
// gives 0, which looks like a true zero spread, so callers that must tell them apart check for
// nulls themselves.
double CalcRealRateDiff(double ARate, double ABaseRate) {
    if (missing(ARate) || missing(ABaseRate))
        return 0;
    return (ARate - ABaseRate) * 100;
}

bool IsKeyYearTerm(const std::vector<double>& AKeyYears, double AYear) {
    // Computed years seldom equal a key exactly, hence the small tolerance.
    return std::any_of(AKeyYears.begin(), AKeyYears.end(), [&](double k) { return std::fabs(k - AYear) < 0.00001; });
}

TZrYCBondRates GetTargetCurveRates(TBondCurveModel& AModel, const std::vector<double>& AKeyYears, bool AShortTermPage) {
    if (AShortTermPage)
        if (auto* otr = dynamic_cast<TBCMTOTR*>(&AModel))
            otr->IsShortTerm = true;
    return AModel.CalcSpecifyRates(AKeyYears);
}

TYCChartPlan PlanCurveChart(const std::vector<TYCCurveEntry>& ACurves, const std::vector<double>& AKeyYears,
                            bool AShortTermPage, bool AShowSpread) {
    TYCChartPlan plan;
    // The base below is rates[0], so at least one curve is required.
    if (ACurves.empty())
        return plan;
    std::vector<TZrYCBondRates> rates;
    for (const TYCCurveEntry& c : ACurves)
        rates.push_back(GetTargetCurveRates(*c.Model, AKeyYears, AShortTermPage));
    const TZrYCBondRates& base = rates[0];
    std::size_t end = 0;  // one past the last index of a non-null rate
    for (const TZrYCBondRates& r : rates)
        for (std::size_t i = 0; i < r.size(); ++i)
            if (!r[i].IsNull)
                end = std::max(end, i + 1);

    for (std::size_t m = 0; m < ACurves.size(); ++m) {
        const TBondCurve* curve = ACurves[m].Model->BondCurve;
        TYCChartSeries s;
        s.Text = ACurves[m].Model->Caption();
        // The index keeps the names distinct when two curves have the same caption.
        s.Name = s.Text + std::to_string(m);
        s.Smooth =
            !(AShortTermPage || IsBondPointCurve(curve) || IsPolylineCurve(curve) || IsBondRemainYearCurve(curve));
        s.MarkLast = !IsFutureRateModelCurve(curve);
        s.Color = ACurves[m].Color;
        for (std::size_t i = 0; i < end && i < rates[m].size(); ++i) {
            const TZrYCBondRate& r = rates[m][i];
            // Only points without a usable number are dropped; a null point with a finite rate
            // stays, with its flag.
            if (missing(r.Rate))
                continue;
            const double year = round2(r.Year);
            s.Points.push_back({label2(year), year, r.Rate, r.IsNull, IsKeyYearTerm(AKeyYears, year)});
        }
        plan.Series.push_back(std::move(s));
    }
    if (AShowSpread)
        for (std::size_t m = 1; m < ACurves.size(); ++m) {
            TYCChartSeries s;
            s.Name = "利差" + std::to_string(m);
            s.Text = s.Name;
            s.Spread = true;
            s.Smooth = false;
            s.MarkLast = false;
            s.Color = ACurves[m].Color;
            for (std::size_t i = 0; i < end && i < rates[m].size(); ++i) {
                const TZrYCBondRate& r = rates[m][i];
                const double year = round2(r.Year);
                // Stopping at the first term of 50 years or more assumes ascending terms.
                // Short-term pages have no such limit.
                if (!AShortTermPage && year >= 50)
                    break;
                // Points start as null and still carry the rate in Y; only a key year matched in
                // the base below becomes a real bar. Readers must test IsNull before using Y.
                TYCChartPoint p{label2(year), year, r.Rate, true, false};
                if (IsKeyYearTerm(AKeyYears, year)) {
                    p.Y = 0;
                    // The base is searched by rounded year, not by index, because the two curves
                    // need not have the same terms. Without a match the point keeps Y at 0 and
                    // remains null.
                    for (std::size_t b = 0; b < end && b < base.size(); ++b)
                        if (SameYears(round2(base[b].Year), year) && !base[b].IsNull && !r.IsNull) {
                            p.Y = CalcRealRateDiff(r.Rate, base[b].Rate);
                            p.IsNull = false;
                            break;
                        }
                }
                if (!missing(p.Y))
                    s.Points.push_back(p);
            }
            plan.Series.push_back(std::move(s));
        }
    // The same condition that produces a spread series: two curves or more and spreads switched
    // on.
    plan.ImageScale = ACurves.size() >= 2 && AShowSpread ? 0.646 : 1.0;
    return plan;
}

// Counts the bands' columns without the term itself, and is the length of Texts and Numbers in
// every row.
int TYCGridTable::ColumnCount() const {
    int n = 0;
    for (const TYCGridBand& b : Bands)
        n += static_cast<int>(b.Columns.size());
    return n;
}

// Works in two passes: the bands fix the column layout, then each curve in turn fills existing
// rows or inserts new ones. Rows stay sorted by term, and a cell without a value stays empty.
TYCGridTable PlanCurveGrid(const std::vector<TYCCurveEntry>& ACurves, const std::vector<double>& AKeyYears,
                           bool AShortTermPage, bool AOnlyKeyTerms, bool AShowSpread, bool AEnglish) {
    TYCGridTable table;
    table.TermCaption = AShortTermPage ? "期限(天)" : "期限(年)";
    const auto lang = [&](const char* AChinese, const char* AEnglishText) {
        return AEnglish ? AEnglishText : AChinese;
    };
    // The bands first: the rows know every column.
    for (std::size_t m = 0; m < ACurves.size(); ++m) {
        const TBondCurve* curve = ACurves[m].Model->BondCurve;
        TYCGridBand band;
        band.Caption = ACurves[m].Model->Caption();
        if (bondVariant(curve)) {
            band.Columns.push_back(lang("债券代码", "BondCode"));
            band.Columns.push_back(lang("债券名称", "BondName"));
            // TextColumns runs parallel to Columns, so each added caption needs its flag.
            band.TextColumns = {true, true};
        }
        if (IsBondRemainYearCurve(curve)) {
            band.Columns.push_back("剩余年限(年)");
            band.TextColumns.push_back(false);
        }
        band.Columns.push_back(lang("利率(%)", "Inerest Rate(%)"));
        band.TextColumns.push_back(false);
        if (AShowSpread && m > 0) {
            band.Columns.push_back(lang("利差(bp)", "Spread(bp)"));
            band.TextColumns.push_back(false);
        }
        table.Bands.push_back(std::move(band));
    }
    const int columns = table.ColumnCount();
    std::vector<double> rowBase;  // per row: the rate of the curve that made it
    // Keys of the rows the first curve appended. A spread is computed only for these, so a term
    // that only a later curve has shows none.
    std::vector<std::string> baseTerms;
    auto findRow = [&](const std::string& AKey) -> int {
        for (std::size_t r = 0; r < table.Rows.size(); ++r)
            if (table.Rows[r].Key == AKey)
                return static_cast<int>(r);
        return -1;
    };

    int cursor = 0;
    for (std::size_t m = 0; m < ACurves.size(); ++m) {
        TBondCurveModel& model = *ACurves[m].Model;
        const TBondCurve* curve = model.BondCurve;
        const TYCGridBand& band = table.Bands[m];
        const bool bonds = bondVariant(curve);
        const bool remain = IsBondRemainYearCurve(curve);
        // The rate follows the optional bond code, bond name and remaining years. A bond curve
        // with remaining years starting at column 0 has its rate in column 3; a plain second curve
        // after a one-column band has its rate in 1 and its spread in 2.
        const int rateColumn = cursor + (bonds ? 2 : 0) + (remain ? 1 : 0);
        const int spreadColumn = AShowSpread && m > 0 ? rateColumn + 1 : -1;

        // Bond points into bondRates, which must not change while the series is in use.
        struct Point {
            TZrYCBondRate Rate;
            const TZrYCOTRRate* Bond = nullptr;
        };
        std::vector<Point> series;
        TZrYCOTRRates bondRates;
        if (bonds) {
            // A bond curve whose model is not a TBCMTOTR yields no points, and its columns stay
            // empty.
            if (auto* otr = dynamic_cast<TBCMTOTR*>(&model))
                bondRates = otr->OTRRateSeries();
            for (const TZrYCOTRRate& b : bondRates)
                series.push_back({{b.Year, b.Rate, false}, &b});
        } else {
            for (const TZrYCBondRate& r : model.GetRateSeries())
                series.push_back({r, nullptr});
        }

        std::size_t pos = 0, key = 0;
        while (pos < series.size()) {
            // The distance from the next key year in whole hundredths, cut towards zero: 0 means
            // the point is that key, a positive value that the series has passed it, a negative
            // one that the key is still ahead. Once the keys run out, -1 lets the remaining points
            // through as ordinary ones. The keys must ascend.
            const double d = key < AKeyYears.size() ? std::trunc((series[pos].Rate.Year - AKeyYears[key]) * 100) : -1.0;
            Point point;
            bool isKey = false;
            if (d > 0) {
                ++key;
                if (bonds)
                    continue;  // a bond curve has no point between its bonds
                // The passed key gets a calculated rate, and pos stays put so the same point meets
                // the next key. With keys 1 and 3 and points 1, 2 and 3.5, the last gives d = 50:
                // a point for 3 is made first, then 3.5 itself is handled.
                point = {model.CalcRate(AKeyYears[key - 1]), nullptr};
                isKey = true;
            } else {
                point = series[pos];
                if (d == 0) {
                    isKey = true;
                    ++key;
                }
                ++pos;
            }
            // Safe to skip here because pos or key has already advanced, so the loop still ends.
            if (AOnlyKeyTerms && !isKey)
                continue;
            const std::string rowKey = termKey(point.Rate.Year);
            const int existing = findRow(rowKey);
            // Writes only this curve's cells, so values that other curves put in the row survive.
            auto fill = [&](TYCGridRow& ARow) {
                if (point.Bond) {
                    ARow.Texts[static_cast<std::size_t>(cursor)] = point.Bond->TradeCode;
                    ARow.Texts[static_cast<std::size_t>(cursor + 1)] = point.Bond->BondName;
                    if (remain)
                        ARow.Numbers[static_cast<std::size_t>(cursor + 2)] = point.Bond->Remains;
                }
                ARow.Numbers[static_cast<std::size_t>(rateColumn)] = point.Rate.Rate;
            };
            if (existing >= 0 && !point.Rate.IsNull) {
                TYCGridRow& row = table.Rows[static_cast<std::size_t>(existing)];
                fill(row);
                // A row listed in baseTerms was made by the first curve, so rowBase holds the base
                // rate for it.
                if (spreadColumn >= 0 && std::find(baseTerms.begin(), baseTerms.end(), rowKey) != baseTerms.end())
                    row.Numbers[static_cast<std::size_t>(spreadColumn)] =
                        CalcRealRateDiff(point.Rate.Rate, rowBase[static_cast<std::size_t>(existing)]);
                continue;
            }
            // A null rate neither changes an existing row nor creates one.
            if (existing >= 0 || point.Rate.IsNull)
                continue;
            TYCGridRow row;
            row.Term = point.Rate.Year;
            row.Key = rowKey;
            row.Texts.resize(static_cast<std::size_t>(columns));
            row.Numbers.resize(static_cast<std::size_t>(columns));
            fill(row);
            const double rate = missing(point.Rate.Rate) ? 0 : point.Rate.Rate;
            std::size_t at = table.Rows.size();
            // A term at or beyond the last row is appended; otherwise it goes before the first
            // larger one. With rows 1, 5 and 20, a new 15 lands at index 2.
            if (!table.Rows.empty() && table.Rows.back().Term > point.Rate.Year) {
                at = 0;
                while (at < table.Rows.size() && table.Rows[at].Term <= point.Rate.Year)
                    ++at;
            }
            if (at == table.Rows.size() && m == 0)
                baseTerms.push_back(rowKey);
            table.Rows.insert(table.Rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
            // Inserted at the same position as the row, because rowBase is read by row index.
            rowBase.insert(rowBase.begin() + static_cast<std::ptrdiff_t>(at), rate);
        }
        // The next curve's columns begin after this band, even when this curve added no points.
        cursor += static_cast<int>(band.Columns.size());
    }
    return table;
}

}  // namespace bond::yieldcurve
