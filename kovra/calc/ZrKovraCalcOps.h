#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "kovra/calc/ZrKovraRecords.h"
#include "kovra/core/ZrKovraCommon.h"

// The 51 operations that derive a series from series, as pure functions:
// the reference's observations, the parameters, the frequencies and the
// operand observations in, observations out. The work-file series' Calc is
// a thin facade over them.
namespace kovra {

using TKovraObsList = std::vector<TZrKovraOneData>;

inline constexpr int kKovraOperationCount = 51;

// One target period of a frequency conversion. Observations are named by
// their index in the reference's list.
struct TKovraPeriodGroup {
    std::uint16_t PeriodBegin = 0;
    std::uint16_t PeriodEnd = 0;
    int SourceObs = -1;  // disaggregation: the observation covering the period
    std::uint16_t RunCount = 0;
    std::vector<int> Members;  // aggregation: the observations inside, in date order
};

struct TKovraCalcInput {
    std::span<const TZrKovraOneData> Ref;
    TZrKovraFreqType RefFreq = TZrKovraFreqType::ftUndated;
    int RefBegin = 0, RefEnd = 0;                         // the reference's BeginDate and EndDate
    TZrKovraFreqType Freq = TZrKovraFreqType::ftUndated;  // the derived series' own
    int Begin = 0, End = 0;                               // the derived series' current BeginDate and EndDate
    const TZrKovraParamsData* Params = nullptr;
    // Operations 33, 34, 37..41: the operand series, when one was found.
    bool HasOperand = false;
    std::span<const TZrKovraOneData> Operand;
    // Operations 48, 49: one entry per line of the selection, null where the
    // line names no series; SelectedFreq is the first found series' frequency.
    std::vector<const TKovraObsList*> Selected;
    TZrKovraFreqType SelectedFreq = TZrKovraFreqType::ftUndated;
    // The latest EndDate over the work file's series, the derived one's own
    // included (the extension of FILLGAPS and REPLACE).
    int LatestEnd = 0;
};

struct TKovraCalcResult {
    TKovraObsList Values;
    // Conversions write their target range into the derived series.
    bool HasRange = false;
    int Begin = 0, End = 0;
    std::vector<TKovraPeriodGroup> Periods;
};

// Runs operation AFuncIndex; outside 0..50 it gives nothing.
TKovraCalcResult RunKovraOperation(int AFuncIndex, const TKovraCalcInput& AInput);

// A frequency byte as read from a record; values past ftAnnual count as undated.
TZrKovraFreqType KovraFreqOf(std::uint8_t AByte);

// IncDateByFreq kept inside the day range: n = 0 gives the day itself; an
// undated frequency or a result outside 1..65535 gives 0, so a stepping loop
// that stops at 0 always ends. Day 0 may be stepped from.
int KovraStep(TZrKovraFreqType AFreq, int ADay, int N);

// Day of the week, 1 Sunday to 7 Saturday.
int KovraDayOfWeek(int ADay);

// The operand identity an operation names (33, 34, 37..41), empty for others.
std::string_view KovraOperandIdentity(int AFuncIndex, const TZrKovraParamsData& AParams);

// Range rules of the frequency conversions over day numbers; false (and the
// outputs untouched) where a month or day index is outside its rules or the
// dates do not allow a range.
bool AnnualRangeOfDates(int B, int E, bool AUseIncomplete, int& ABegin, int& AEnd);
bool YearlyRangeOfDates(int B, int E, int AMonth, bool AUseIncomplete, int& ABegin, int& AEnd);
bool SemiAnnualRangeOfDates(int B, int E, int AMonth, bool AUseIncomplete, int& ABegin, int& AEnd);
bool QuarterlyRangeOfDates(int B, int E, int AMonth, bool AUseIncomplete, int& ABegin, int& AEnd);
bool MonthlyRangeOfDates(int B, int E, bool AUseIncomplete, int& ABegin, int& AEnd);
bool WeeklyRangeOfDates(int B, int E, int ADay, bool AUseIncomplete, int& ABegin, int& AEnd);
int FirstPeriodStart(int B, int AEnd, int k);
// The range rule of any frequency: AIndex is the alignment of the aligned
// ones (the weekday index, or the month index ending quarters, half-years or
// years); everyday and working days keep B and E.
bool KovraRangeOfDates(TZrKovraFreqType AFreq, int AIndex, int B, int E, bool AUseIncomplete, int& ABegin, int& AEnd);

// The conversions 0..7 (frequency conversions) and the rest (transforms).
TKovraCalcResult KovraTransformFrequency(int AFuncIndex, const TKovraCalcInput& AInput);
TKovraObsList KovraTransform(int AFuncIndex, const TKovraCalcInput& AInput);

}  // namespace kovra
