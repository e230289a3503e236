/*
 * Makes GUIDs, keeps a series' information block, lays the user's observations over its values and
 * computes statistics on index ranges. MergeUserObs changes Values in place, relies on them
 * ascending by VEndDate, and notes what it displaces in UndoUserObss. The range statistics read
 * through rangeValues, which clips to existing indexes; RangeStdDev builds on RangeVariance, and
 * that on RangeMean.
 */
#include "kovra/calc/uZrKovraSeriesCalc.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "kovra/core/ZrKovraCommon.h"
#include "platform/text/Text.h"

namespace kovra {

TZrKovraGUID NewKovraGUID() {
    static thread_local std::mt19937_64 engine{[] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }()};
    std::uint8_t b[16];
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t v = engine();
        std::memcpy(b + i, &v, 8);
    }
    // With D3 stored low byte first, its high byte is b[7], so 0xAB becomes 0x4B; D4 starts at
    // b[8], where 0xFF becomes 0xBF.
    b[7] = static_cast<std::uint8_t>((b[7] & 0x0F) | 0x40);  // version 4 in D3
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // the variant in D4
    TZrKovraGUID g;
    std::memcpy(&g, b, sizeof g);
    return g;
}

TZrKovraWorkfileSeries::TZrKovraWorkfileSeries() : GUID(NewKovraGUID()) {}

// Creates the block on first use, so merely asking changes the series; Props and IsBlankSeries
// test for the block without creating it.
TZrKovraSeriesInfo5& TZrKovraWorkfileSeries::SeriesInfo() {
    if (!POrigSeriesInfo) {
        POrigSeriesInfo = std::make_unique<TZrKovraSeriesInfo5>();
        std::memset(POrigSeriesInfo.get(), 0, sizeof(TZrKovraSeriesInfo5));
    }
    return *POrigSeriesInfo;
}

const TKovraTreeNodeProps4* TZrKovraWorkfileSeries::Props() const {
    return POrigSeriesInfo ? &POrigSeriesInfo->Props : nullptr;
}

bool TZrKovraWorkfileSeries::IsBlankSeries() const {
    return !POrigSeriesInfo || IsBlankText(platform::text::cp936ToUtf8(FieldText(POrigSeriesInfo->Description)));
}

void TZrKovraWorkfileSeries::MergeUserObs() {
    for (auto& v : Values)
        v.IsUserObs = 0;
    // Keeps the first record per date, across repeated merges as well, so the state before the
    // first user change survives a second edit of that date. A zero VBeginDate marks a date that
    // had no value.
    const auto recordUndo = [this](std::uint8_t kind, TZrKovraOneData data, bool hadNoValue) {
        for (const auto& u : UndoUserObss)
            if (u.Data.VEndDate == data.VEndDate)
                return;
        if (hadNoValue)
            data.VBeginDate = 0;
        UndoUserObss.push_back({kind, data});
    };
    for (const TZrKovraUserObs& u : UserObss) {
        if (u.Data.VEndDate < u.Data.VBeginDate)
            continue;
        const int end = u.Data.VEndDate;  // packed fields bind to no reference
        // Finds the slot that keeps the dates ascending and unique. With end dates 10, 20 and 30,
        // a user date of 20 replaces that entry and 25 goes in before 30; Action 1 for 25 does
        // nothing.
        const auto at = std::lower_bound(Values.begin(), Values.end(), end,
                                         [](const TZrKovraOneData& o, int d) { return o.VEndDate < d; });
        const bool same = at != Values.end() && at->VEndDate == end;
        if (u.Action == 0) {
            TZrKovraOneData data = u.Data;
            data.IsUserObs = 1;
            if (same) {
                recordUndo(0, *at, false);
                *at = data;
            } else {
                Values.insert(at, data);
                recordUndo(0, data, true);
            }
        } else if (u.Action == 1 && same) {
            recordUndo(1, *at, false);
            Values.erase(at);
        }
    }
}

void MergeUserObsOfList(const TZrKovraSeriesList& AList) {
    for (TZrKovraWorkfileSeries* s : AList)
        if (s != nullptr)
            s->MergeUserObs();
}

// The lower enum number wins, after a candidate's ftAnnual is taken as ftYearly and its ftUndated
// as ftEveryday. A tie keeps ACurrent, unless both are weekly and the candidate has the later
// EndDate. A candidate without Props never replaces ACurrent.
TZrKovraWorkfileSeries* HigherFrequencySeries(TZrKovraWorkfileSeries* ACurrent, TZrKovraWorkfileSeries* ACandidate) {
    using F = TZrKovraFreqType;
    if (ACandidate == nullptr || ACandidate->Props() == nullptr)
        return ACurrent;
    F candidate = KovraFreqOf(ACandidate->Props()->TimeFrequency);
    if (candidate == F::ftAnnual)
        candidate = F::ftYearly;
    else if (candidate == F::ftUndated)
        candidate = F::ftEveryday;
    if (ACurrent == nullptr)
        return ACandidate;
    if (ACurrent->Props() == nullptr)
        return ACandidate;
    const int current = ACurrent->Props()->TimeFrequency;
    if (static_cast<int>(candidate) < current)
        return ACandidate;
    if (static_cast<int>(candidate) == current && candidate == F::ftWeekly &&
        ACandidate->Props()->EndDate > ACurrent->Props()->EndDate)
        return ACandidate;
    return ACurrent;
}

double DerivedLevelSortKey(const TZrKovraSeriesList& AList, int AIndex) {
    return AList[static_cast<std::size_t>(AIndex)]->DerivedLevel;
}

namespace {

// The values at indexes AFrom..ATo that exist.
std::vector<double> rangeValues(const TKovraObsList& v, int AFrom, int ATo) {
    std::vector<double> out;
    // Both ends are inclusive and clipped: with five values, -2..9 reads 0..4. A range wholly
    // outside gives an empty list.
    const int from = std::max(AFrom, 0), to = std::min(ATo, static_cast<int>(v.size()) - 1);
    for (int i = from; i <= to; ++i) {
        const double value = v[static_cast<std::size_t>(i)].Value;  // by copy: the record is packed
        out.push_back(value);
    }
    return out;
}

}  // namespace

// The start value has to be NaN, since that is how the first value gets in; an empty range returns
// it unchanged.
double TZrKovraWorkfileSeries::RangeMin(int AFrom, int ATo) const {
    double r = KovraMissingValue();
    for (double x : rangeValues(Values, AFrom, ATo))
        if (std::isnan(r) || x < r)
            r = x;
    return r;
}

double TZrKovraWorkfileSeries::RangeMax(int AFrom, int ATo) const {
    double r = KovraMissingValue();
    for (double x : rangeValues(Values, AFrom, ATo))
        if (std::isnan(r) || x > r)
            r = x;
    return r;
}

// Divides by the number of values found, not by the width asked for. An empty range gives 0 here,
// where RangeMedian gives the missing value.
double TZrKovraWorkfileSeries::RangeMean(int AFrom, int ATo) const {
    const std::vector<double> xs = rangeValues(Values, AFrom, ATo);
    if (ATo < AFrom || xs.empty())
        return 0;
    double sum = 0;
    for (double x : xs)
        sum += x;
    return sum / static_cast<double>(xs.size());
}

double TZrKovraWorkfileSeries::RangeMedian(int AFrom, int ATo) const {
    std::vector<double> xs = rangeValues(Values, AFrom, ATo);
    if (ATo < AFrom || xs.empty())
        return KovraMissingValue();
    std::sort(xs.begin(), xs.end());
    const std::size_t n = xs.size();
    // An even count averages the two middle values: 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5.
    return n % 2 == 1 ? xs[n / 2] : (xs[n / 2 - 1] + xs[n / 2]) / 2;
}

double TZrKovraWorkfileSeries::RangeVariance(int AFrom, int ATo) const {
    const double mean = RangeMean(AFrom, ATo);
    double sum = 0;
    for (double x : rangeValues(Values, AFrom, ATo))
        sum += (x - mean) * (x - mean);
    // Divides by n - 1 for a range inside Values: 2, 4, 6 has mean 4 and squares summing to 8, so
    // the variance is 8 / 2 = 4. A single index would divide by zero, so it takes the bare sum.
    const double v = ATo - AFrom < 1 ? sum : sum / (ATo - AFrom);
    return std::isfinite(v) ? v : KovraMissingValue();
}

double TZrKovraWorkfileSeries::RangeStdDev(int AFrom, int ATo) const {
    const double v = RangeVariance(AFrom, ATo);
    return std::isnan(v) || v < 0 ? KovraMissingValue() : std::sqrt(v);
}

}  // namespace kovra
