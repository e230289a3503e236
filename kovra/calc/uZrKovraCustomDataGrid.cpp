/*
 * Turns an indicator's observations into one row per period end and, on request, back into
 * observations. Bind and Rebuild create blank rows through generate and lay known values on them
 * by date. The rows live in FRows, while FShown holds indices into it and is what the row numbers
 * of the editing methods refer to. Anything that replaces or reorders FRows must therefore call
 * fill afterwards. Edits change only the rows, and MergeInto is the step that carries them into an
 * indicator.
 */
#include "kovra/calc/uZrKovraCustomDataGrid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

using F = TZrKovraFreqType;

// The tolerance is relative to the smaller magnitude but at least 1e-12, so that values near zero
// can still match. For two values near 1000000 it is 1e-6, while 0 and 1e-13 count as the same
// through the floor.
bool customGridSameValue(double A, double B) {
    const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(A), std::fabs(B)));
    return std::fabs(A - B) <= tolerance;
}

}  // namespace

std::vector<std::uint16_t> TZrKovraCustomDataGridModel::PeriodDates(TZrKovraFreqType AFreq, int AFrom, int ATo) {
    std::vector<std::uint16_t> out;
    // A reversed range, or one that ends before day 1, gives an empty list. The clamps below keep
    // the bounds of other ranges within 1 to 65535, since dates are stored in 16 bits.
    if (AFrom > ATo || ATo <= 0)
        return out;
    AFrom = std::max(AFrom, 1);
    ATo = std::min(ATo, 65535);
    // Walks whole months back from ATo's month to AFrom's and keeps those divisible by the step,
    // so a step of 3 keeps months 3, 6, 9 and 12. The days inside the two border months don't
    // count: 15 February to 10 May with step 1 yields the ends of February through May.
    const auto monthly = [&](int AStep) {
        int y = KovraYearOf(ATo), m = KovraMonthOf(ATo);
        const int y0 = KovraYearOf(AFrom), m0 = KovraMonthOf(AFrom);
        for (; y > y0 || (y == y0 && m >= m0);) {
            if (m % AStep == 0)
                out.push_back(static_cast<std::uint16_t>(KovraMonthEnd(y, m)));
            if (--m == 0) {
                m = 12;
                --y;
            }
        }
        // The walk runs backwards, so the list is turned round to be ascending.
        std::reverse(out.begin(), out.end());
    };
    switch (AFreq) {
        case F::ftEveryday:
            // The counter is an int so that it can pass 65535 and end the loop; a 16-bit one would
            // wrap to 0.
            for (int d = AFrom; d <= ATo; ++d)
                out.push_back(static_cast<std::uint16_t>(d));
            break;
        case F::ftDaily:
            for (int d = AFrom; d <= ATo; ++d)
                if (IsWorkday(d))
                    out.push_back(static_cast<std::uint16_t>(d));
            break;
        case F::ftWeekly:
            for (int d = AFrom; d <= ATo; ++d)
                if (KovraWeekday(d) == 5)
                    out.push_back(static_cast<std::uint16_t>(d));
            break;
        case F::ftMonthly:
            monthly(1);
            break;
        case F::ftQuarterly:
            monthly(3);
            break;
        case F::ftSemiAnnual:
            monthly(6);
            break;
        case F::ftYearly:
        case F::ftAnnual:
            // Runs from the last year down and isn't reversed. The 31 December of ATo's own year
            // is included even when ATo lies earlier in that year.
            for (int y = KovraYearOf(ATo); y >= KovraYearOf(AFrom); --y)
                out.push_back(static_cast<std::uint16_t>(EncodeKovraDay(y, 12, 31)));
            break;
        default:
            break;
    }
    return out;
}

int TZrKovraCustomDataGridModel::PeriodEnd(TZrKovraFreqType AFreq, int AToday) {
    const int y = KovraYearOf(AToday), m = KovraMonthOf(AToday);
    switch (AFreq) {
        case F::ftDaily:
            return PrevWorkday(AToday);
        case F::ftWeekly: {
            // The Friday of the week that starts on Monday.
            const int w = KovraWeekday(AToday);
            // Weekday 0 is Sunday and belongs to the week begun six days before. A Wednesday (3)
            // goes back two days; a Saturday (6) goes back five, so its Friday is the day before
            // it.
            const int monday = AToday - (w == 0 ? 6 : w - 1);
            return monday + 4;
        }
        case F::ftMonthly:
            return KovraMonthEnd(y, m);
        case F::ftQuarterly:
            // Integer division rounds the month up to its quarter's last: May gives (5 + 2) / 3 *
            // 3 = 6, December gives 14 / 3 * 3 = 12.
            return KovraMonthEnd(y, (m + 2) / 3 * 3);
        case F::ftSemiAnnual:
            return KovraMonthEnd(y, m <= 6 ? 6 : 12);
        case F::ftYearly:
        case F::ftAnnual:
            return EncodeKovraDay(y, 12, 31);
        default:
            return AToday;
    }
}

// Leaves the rows blank and FShown stale, so callers fill in the values and then call fill.
// Without an indicator the frequency is ftUndated, which PeriodDates answers with no dates.
void TZrKovraCustomDataGridModel::generate(int AFrom, int ATo) {
    FRows.clear();
    for (std::uint16_t d : PeriodDates(Indicate ? Indicate->IndicateFreq() : F::ftUndated, AFrom, ATo))
        FRows.push_back({d, 0, true});
}

void TZrKovraCustomDataGridModel::Bind() {
    // Start above end is the mark of no sample that HasSample tests.
    FStartDate = 0xFFFF;
    FEndDate = 0;
    FRows.clear();
    FShown.clear();
    if (!Indicate)
        return;
    const auto& data = Indicate->DataList;
    if (!data.empty()) {
        // The observations need not be sorted, so both ends are searched for. A BeginDate of 0
        // counts as unset and must not pull the start down to 0; an EndDate of 0 needs no test
        // because the maximum ignores it.
        const auto [lo, hi] =
            std::minmax_element(data.begin(), data.end(), [](const auto& a, const auto& b) { return a.Date < b.Date; });
        FStartDate =
            std::min<std::uint16_t>(lo->Date, Indicate->Props.BeginDate ? Indicate->Props.BeginDate : lo->Date);
        FEndDate = std::max<std::uint16_t>(hi->Date, Indicate->Props.EndDate);
    }
    if (!HasSample()) {
        const TZrKovraFreqType freq = Indicate->IndicateFreq();
        // With no observations the sample ends with the current period and starts 23 periods
        // earlier. A monthly indicator gets 24 rows this way.
        const int end = PeriodEnd(freq, KovraToday());
        FEndDate = static_cast<std::uint16_t>(end);
        FStartDate = static_cast<std::uint16_t>(IncDateByFreq(freq, end, -23));
    }
    generate(FStartDate, FEndDate);
    std::map<std::uint16_t, std::size_t> at;
    for (std::size_t i = 0; i < FRows.size(); ++i)
        at[FRows[i].Date] = i;
    // An observation whose date is not one of the period ends finds no row and is not shown. If a
    // date occurs twice, the later entry wins.
    for (const TZrKovraCustomObs& o : data)
        if (const auto it = at.find(o.Date); it != at.end()) {
            FRows[it->second].Value = o.Value;
            FRows[it->second].IsBlank = false;
        }
    fill();
}

// Stores positions in FRows, not copies. A row blanked by SetEditText or DoDelete keeps its place
// here until the next call.
void TZrKovraCustomDataGridModel::fill() {
    FShown.clear();
    for (std::size_t i = 0; i < FRows.size(); ++i)
        if (FIsShowBlank || !FRows[i].IsBlank)
            FShown.push_back(static_cast<int>(i));
}

void TZrKovraCustomDataGridModel::SetIsShowBlank(bool AValue) {
    FIsShowBlank = AValue;
    fill();
}

std::string TZrKovraCustomDataGridModel::EditText(int AIndex) const {
    const TZrKovraDisplayRow& row = ShownRow(AIndex);
    if (row.IsBlank)
        return {};
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so opening and closing the editor unchanged does not alter the value.
    char buf[64];
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, row.Value);
    return ec == std::errc() ? std::string(buf, p) : std::string();
}

bool TZrKovraCustomDataGridModel::SetEditText(int AIndex, std::string_view AText) {
    TZrKovraDisplayRow& row = FRows.at(FShown.at(AIndex));
    double value = 0;
    if (KovraParseNumber(AText, value)) {
        // A blank row takes any number, 0 included, as a change, because its stored 0 is only a
        // filler.
        if (!row.IsBlank && customGridSameValue(row.Value, value))
            return false;
        row.Value = value;
        row.IsBlank = false;
    } else {
        // Only an empty text clears the cell; one that is no number changes
        // nothing (blanking it would drop that date when the data is saved).
        if (row.IsBlank || !platform::text::trim(AText).empty())
            return false;
        row.Value = 0;
        row.IsBlank = true;
    }
    // Calling an empty std::function would throw, hence the test.
    if (OnGridEditEvent)
        OnGridEditEvent();
    return true;
}

bool TZrKovraCustomDataGridModel::DoDelete(int AIndex) {
    if (AIndex < 0 || AIndex >= DisplayCount())
        return false;
    TZrKovraDisplayRow& row = FRows.at(FShown.at(AIndex));
    if (row.IsBlank)
        return false;
    row.Value = 0;
    row.IsBlank = true;
    if (OnGridEditEvent)
        OnGridEditEvent();
    return true;
}

void TZrKovraCustomDataGridModel::DoSortColumn(int ACol, TZrKovraDataGridSortType ASortType) {
    // With no rows the requested order isn't remembered either.
    if (FRows.empty() || ACol <= 0 || ACol > 2)
        return;
    FSortCol = ACol;
    FSortType = ASortType;
    // Records the state only; the rows stay in the order they have.
    if (ASortType == TZrKovraDataGridSortType::dgsNone)
        return;
    const bool desc = ASortType == TZrKovraDataGridSortType::dgsDesc;
    const auto key = [ACol](const TZrKovraDisplayRow& r) {
        // Blank rows sort as minus infinity: first when ascending, last when descending.
        return ACol == 1 ? double(r.Date) : (r.IsBlank ? -HUGE_VAL : r.Value);
    };
    // Being stable, the sort leaves equal keys, such as several blank rows, in their previous
    // order. Descending swaps the operands instead of negating the result, which keeps the
    // comparison strict as the sort requires.
    std::stable_sort(FRows.begin(), FRows.end(), [&](const TZrKovraDisplayRow& a, const TZrKovraDisplayRow& b) {
        return desc ? key(b) < key(a) : key(a) < key(b);
    });
    fill();
}

void TZrKovraCustomDataGridModel::HeaderClick(int ACol) {
    if (ACol != 1 && ACol != 2)
        return;
    using S = TZrKovraDataGridSortType;
    S next = S::dgsDesc;
    if (ACol == FSortCol)
        next = FSortType == S::dgsDesc ? S::dgsAsc : S::dgsDesc;
    DoSortColumn(ACol, next);
}

void TZrKovraCustomDataGridModel::Rebuild(int AFrom, int ATo) {
    // Values are kept by date because generate discards the rows. One whose date is missing from
    // the new range is dropped.
    std::map<std::uint16_t, double> kept;
    for (const TZrKovraDisplayRow& r : FRows)
        if (!r.IsBlank)
            kept[r.Date] = r.Value;
    generate(AFrom, ATo);
    for (TZrKovraDisplayRow& r : FRows)
        if (const auto it = kept.find(r.Date); it != kept.end()) {
            r.Value = it->second;
            r.IsBlank = false;
        }
    FStartDate = static_cast<std::uint16_t>(std::clamp(AFrom, 0, 65535));
    FEndDate = static_cast<std::uint16_t>(std::clamp(ATo, 0, 65535));
    // DoSortColumn returns before its own fill when there are no rows, so this call is what
    // empties FShown in that case.
    fill();
    DoSortColumn(1, TZrKovraDataGridSortType::dgsAsc);
}

int TZrKovraCustomDataGridModel::Widen(TZrKovraCustomNewObsTFType AType, int ALast, int ABefore, int AFrom, int ATo) {
    if (!Indicate)
        return -1;
    const TZrKovraFreqType freq = Indicate->IndicateFreq();
    using T = TZrKovraCustomNewObsTFType;
    switch (AType) {
        case T::notLastObs:
            if (!HasSample())
                return -1;
            Rebuild(FStartDate, IncDateByFreq(freq, FEndDate, ALast));
            // Rebuild leaves the rows ascending by date, so the last shown row is the latest one.
            // An empty list gives -1.
            return DisplayCount() - 1;
        case T::notBeforeObs:
            if (!HasSample())
                return -1;
            Rebuild(IncDateByFreq(freq, FStartDate, -ABefore), FEndDate);
            return DisplayCount() > 0 ? 0 : -1;
        case T::notObsBetween:
            if (ATo < AFrom)
                return -1;
            // The asked range is joined with the current sample, so that rebuilding cannot cut off
            // rows the user already has.
            if (HasSample()) {
                AFrom = std::min<int>(AFrom, FStartDate);
                ATo = std::max<int>(ATo, FEndDate);
            }
            Rebuild(AFrom, ATo);
            return -1;
    }
    return -1;
}

void TZrKovraCustomDataGridModel::MergeInto(TZrKovraCustomIndicate& AIndicate) const {
    // The map orders by date and holds each date once, so the rewritten observations come out
    // ascending whatever order the rows are sorted in.
    std::map<std::uint16_t, double> obs;
    for (const TZrKovraCustomObs& o : AIndicate.DataList)
        obs[o.Date] = o.Value;
    for (const TZrKovraDisplayRow& r : FRows) {
        if (r.IsBlank)
            obs.erase(r.Date);
        else
            obs[r.Date] = r.Value;
    }
    AIndicate.DataList.clear();
    for (const auto& [date, value] : obs)
        AIndicate.DataList.push_back({date, value});
}

}  // namespace kovra
