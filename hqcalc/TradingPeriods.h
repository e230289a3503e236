#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hqcalc/uZrHQDataType.h"
#include "hqcalc/uZrILocalDataCenter.h"

// A market's trading periods and the intraday time axis built from them.
// Periods are HHMM bounds in pairs, open and close (930 is 09:30); a bound
// after the first that is not later than it lies on the next day (the
// session runs past midnight). Date-times are days since 1899-12-30 with the
// time of day as the fraction.
namespace hqcalc {

// An even list of at least two bounds whose last equals its first.
bool IsFullDayTrade(const TArrayMarketTimeSep& APeriods);
// An even list of at least two bounds with a bound after the first that is
// not later than the first.
bool IsCrossDayTrade(const TArrayMarketTimeSep& APeriods);
// The clean time, 55 minutes before the first open (HHMM); an open at 00:55
// or earlier is its own clean time; 0 for no periods.
int32_t CalcMarketCleanTime(const TArrayMarketTimeSep& APeriods);
// "M-D" with an optional blank and "H:MM[:SS]" after it (the year is the
// given one, only to check the day). False, and the outputs untouched, when
// the text is not such a date.
bool ParseSummerDate(std::string_view AText, int32_t AYear, int32_t& AMonth, int32_t& ADay, double& ATime);
// Whether the date-time's month and day lie in the zone's summer period:
// months strictly between the start and end months, the start month from
// its day on, the end month up to its day (the times of day are not used).
// The start month is judged first, so a period that wraps the new year is
// summer only in its two boundary months.
bool IsInSummerTimeZone(const TTimeZoneInfo& AZone, double ADateTime);
// A wall-clock date-time of zone AFrom as the wall clock of zone ATo: back
// to UTC by AFrom's offset (less its summer shift when AFrom is in summer at
// that date), then forward by ATo's offset (plus its summer shift when the
// result lies in ATo's summer).
double ShiftDateTimeEx(const TTimeZoneInfo& AFrom, const TTimeZoneInfo& ATo, double ADateTime);
// Each bound as a time of day, a day added to those after the first that
// are not later than it. Throws std::invalid_argument for an hour above 23,
// a minute above 59 or a negative bound.
TArrayDateTime MarketTimeSepToDateTimes(const TArrayMarketTimeSep& APeriods);
TArrayTimeStamp DateTimesToTimeStamps(const TArrayDateTime& AValues);
// The minute axis of intraday data: 0 at the first open, each close the
// whole minutes of its period after its open, each later open one minute
// after the previous close (930, 1130, 1300, 1500 give 0, 120, 121, 241).
TArrayMinute TimeStampsToMinuteOffsets(const TArrayTimeStamp& AStamps);
// The 1-based number of the first period whose offsets hold the value; 0
// when none does.
int32_t FindPeriodIndex(const TArrayMinute& AOffsets, int32_t AValue);
// The text from the first point on (".SH" of "600000.SH"); the whole code
// when it has no point.
std::string ExtractCodeSuffix(std::string_view ACode);

// The session record handed to the market-data client; throws
// std::invalid_argument for more than kMaxMarketBounds bounds.
TMarketTimeSep MakeMarketTimeSepRecord(const TArrayMarketTimeSep& APeriods);
// The periods of a session record; throws std::invalid_argument for a count
// outside 0..kMaxMarketBounds.
TArrayMarketTimeSep MarketTimeSepOfRecord(const TMarketTimeSep& ARecord);

// Sessions as fractions of a day, ascending, above 1.0 after midnight, and
// whether they run past midnight.
struct TDaySessions {
    std::vector<double> Bounds;
    bool Overnight = false;
};
// Throws std::invalid_argument as MarketTimeSepOfRecord and
// MarketTimeSepToDateTimes do.
TDaySessions DaySessionsOfRecord(const TMarketTimeSep& ARecord);

}  // namespace hqcalc
