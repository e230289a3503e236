/*
 * Carries a market's HHMM bounds through a chain of forms: day fractions, then date and
 * millisecond stamps, then offsets on a minute axis, in which a period can be looked up. Beside
 * the chain stand the reading and applying of summer-time rules and the conversion to and from a
 * fixed-size session record. The functions share no mutable state. Bounds or records that do not
 * fit raise exceptions, while unreadable summer-date text is reported by a false result.
 */
#include "hqcalc/TradingPeriods.h"

#include <cmath>
#include <stdexcept>

#include "hqcalc/QuoteValues.h"
#include "platform/text/Text.h"

namespace hqcalc {
namespace {

constexpr int64_t kMsPerDay = 86400000;

bool EvenPairs(const TArrayMarketTimeSep& p) { return p.size() >= 2 && p.size() % 2 == 0; }

// Digits only, at least one; the value, or -1.
int32_t SmallNumber(std::string_view s) {
    // Four digits at most keep v within 9999, so it cannot overflow. The -1 for longer text fails
    // the hour, minute and second checks in ParseSummerDate.
    if (s.empty() || s.size() > 4)
        return -1;
    int32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

bool IsFullDayTrade(const TArrayMarketTimeSep& APeriods) {
    return EvenPairs(APeriods) && APeriods.back() == APeriods.front();
}

bool IsCrossDayTrade(const TArrayMarketTimeSep& APeriods) {
    if (!EvenPairs(APeriods))
        return false;
    // An equal bound counts as the next day, so a list that IsFullDayTrade accepts passes here
    // too. MarketTimeSepToDateTimes uses the same comparison to add its day; the two must stay in
    // step.
    for (std::size_t i = 1; i < APeriods.size(); ++i)
        if (APeriods[i] <= APeriods[0])
            return true;
    return false;
}

int32_t CalcMarketCleanTime(const TArrayMarketTimeSep& APeriods) {
    if (APeriods.empty())
        return 0;
    const int32_t t = APeriods[0];
    // 930 becomes 930 - 40 * 9 = 570 minutes.
    const int32_t m = t - 40 * (t / 100);  // HHMM to minutes of the day
    // Below one hour, minutes and HHMM are the same number, so m needs no conversion back.
    if (m <= 55)
        return m;
    // 570 - 55 = 515 minutes holds 8 full hours, and 515 + 40 * 8 gives 835.
    return m - 55 + 40 * ((m - 55) / 60);  // back to HHMM
}

bool ParseSummerDate(std::string_view AText, int32_t AYear, int32_t& AMonth, int32_t& ADay, double& ATime) {
    std::string_view s = platform::text::trim(AText, " ");
    const auto blank = s.find(' ');
    std::string_view date = s.substr(0, blank);
    std::string_view time =
        blank == std::string_view::npos ? std::string_view() : platform::text::trim(s.substr(blank), " ");
    const auto dash = date.find('-');
    if (dash == std::string_view::npos)
        return false;
    const int32_t month = SmallNumber(date.substr(0, dash));
    const int32_t day = SmallNumber(date.substr(dash + 1));
    if (!IsValidDate(AYear, month, day))
        return false;
    int32_t h = 0, mi = 0, sec = 0;
    if (!time.empty()) {
        const auto c1 = time.find(':');
        if (c1 == std::string_view::npos)
            return false;
        const std::string_view rest = time.substr(c1 + 1);
        const auto c2 = rest.find(':');
        h = SmallNumber(time.substr(0, c1));
        // Without a second colon c2 is npos and substr takes all of rest. An empty part, as in
        // "2:", becomes -1 and is refused below.
        mi = SmallNumber(rest.substr(0, c2));
        sec = c2 == std::string_view::npos ? 0 : SmallNumber(rest.substr(c2 + 1));
        if (h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
            return false;
    }
    // The outputs are assigned after the last check, which is what keeps them untouched on every
    // false return.
    AMonth = month;
    ADay = day;
    ATime = (h * 3600 + mi * 60 + sec) / 86400.0;
    return true;
}

bool IsInSummerTimeZone(const TTimeZoneInfo& AZone, double ADateTime) {
    int32_t y, m, d;
    if (!DecodeDateParts(ADateTime, y, m, d))
        return false;
    if (AZone.SummerStartMon < m && m < AZone.SummerEndMon)
        return true;
    if (m == AZone.SummerStartMon)
        return d >= AZone.SummerStartDay;
    if (m == AZone.SummerEndMon)
        return d <= AZone.SummerEndDay;
    return false;
}

double ShiftDateTimeEx(const TTimeZoneInfo& AFrom, const TTimeZoneInfo& ATo, double ADateTime) {
    double utc = ADateTime - AFrom.TimeZone / 24;
    // The summer test takes AFrom's own wall clock, not utc, because the zone's start and end days
    // are compared with local dates.
    if (IsInSummerTimeZone(AFrom, ADateTime))
        utc -= AFrom.SummerDiff / 24.0;
    double r = utc + ATo.TimeZone / 24;
    // r is still ATo's time without the summer shift, so close to midnight on a boundary day the
    // unshifted date decides.
    if (IsInSummerTimeZone(ATo, r))
        r += ATo.SummerDiff / 24.0;
    return r;
}

TArrayDateTime MarketTimeSepToDateTimes(const TArrayMarketTimeSep& APeriods) {
    TArrayDateTime out;
    out.reserve(APeriods.size());
    for (std::size_t i = 0; i < APeriods.size(); ++i) {
        const int32_t hhmm = APeriods[i];
        const int32_t h = hhmm / 100, m = hhmm % 100;
        // The sign needs its own test: -30 would give hour 0 and minute -30 and pass the other
        // two.
        if (hhmm < 0 || h > 23 || m > 59)
            throw std::invalid_argument("'" + std::to_string(hhmm) + "' is not a valid trading time");
        double t = (h * 60 + m) / 1440.0;
        // For 2100 and 230 the second bound becomes 150 / 1440 + 1, about 1.104. The comparison is
        // with the first bound, not the previous one, so at most one day is added.
        if (i > 0 && hhmm <= APeriods[0])
            t += 1;
        out.push_back(t);
    }
    return out;
}

TArrayTimeStamp DateTimesToTimeStamps(const TArrayDateTime& AValues) {
    TArrayTimeStamp out;
    out.reserve(AValues.size());
    for (double v : AValues) {
        // Rounding matters because a fraction such as that of 09:30 is not exact in binary, and
        // truncation could lose a millisecond.
        const int64_t ms = std::llround(v * kMsPerDay);
        // Division is rounded down for negative values so that the time part stays within 0 to
        // 86399999: -0.25 gives day -1 and 64800000 ms, which is 18:00.
        const int64_t day = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
        out.push_back({static_cast<int32_t>(ms - day * kMsPerDay), static_cast<int32_t>(day + kDateDelta)});
    }
    return out;
}

TArrayMinute TimeStampsToMinuteOffsets(const TArrayTimeStamp& AStamps) {
    TArrayMinute out(AStamps.size());
    for (std::size_t i = 1; i < AStamps.size(); ++i) {
        // Even positions are opens. They follow the previous close by one whatever the length of
        // the break, so the gap between stamps is not read.
        if (i % 2 == 0) {
            out[i] = out[i - 1] + 1;
            continue;
        }
        // The date difference carries a period over midnight: 21:00 to 02:30 is 86400000 + 9000000
        // - 75600000 ms, or 330 minutes.
        const int64_t ms = (static_cast<int64_t>(AStamps[i].Date) - AStamps[i - 1].Date) * kMsPerDay + AStamps[i].Time -
                           AStamps[i - 1].Time;
        out[i] = out[i - 1] + static_cast<int32_t>(ms / 60000);
    }
    return out;
}

int32_t FindPeriodIndex(const TArrayMinute& AOffsets, int32_t AValue) {
    // Both ends belong to the period. With offsets 0, 120, 121, 241 the value 121 matches at i = 3
    // and gives (3 + 1) / 2 = 2.
    for (std::size_t i = 1; i < AOffsets.size(); i += 2)
        if (AOffsets[i - 1] <= AValue && AValue <= AOffsets[i])
            return static_cast<int32_t>((i + 1) / 2);
    return 0;
}

std::string ExtractCodeSuffix(std::string_view ACode) {
    const auto point = ACode.find('.');
    return std::string(point == std::string_view::npos ? ACode : ACode.substr(point));
}

TMarketTimeSep MakeMarketTimeSepRecord(const TArrayMarketTimeSep& APeriods) {
    if (APeriods.size() > static_cast<std::size_t>(kMaxMarketBounds))
        throw std::invalid_argument(std::to_string(APeriods.size()) + " trading-period bounds do not fit the record");
    TMarketTimeSep r{};
    r.count = static_cast<int32_t>(APeriods.size());
    for (std::size_t i = 0; i < APeriods.size(); ++i)
        r.bounds[i] = APeriods[i];
    return r;
}

TArrayMarketTimeSep MarketTimeSepOfRecord(const TMarketTimeSep& ARecord) {
    // The count must be checked before it is used as a pointer offset, or the copy could run
    // outside bounds.
    if (ARecord.count < 0 || ARecord.count > kMaxMarketBounds)
        throw std::invalid_argument("a session record of " + std::to_string(ARecord.count) + " bounds");
    return TArrayMarketTimeSep(ARecord.bounds, ARecord.bounds + ARecord.count);
}

TDaySessions DaySessionsOfRecord(const TMarketTimeSep& ARecord) {
    const TArrayMarketTimeSep periods = MarketTimeSepOfRecord(ARecord);
    TDaySessions out;
    out.Bounds = MarketTimeSepToDateTimes(periods);
    // A close at exactly midnight counts as overnight: 2100 and 0 become 0.875 and 1.0.
    for (double b : out.Bounds)
        out.Overnight = out.Overnight || b >= 1.0;
    return out;
}

}  // namespace hqcalc
