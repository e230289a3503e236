/*
 * Matches the bars of an added series to those of a main series by storing, per main bar, an index
 * into the added one. Date-times are split into calendar parts, and the cycle type decides which
 * parts must agree for two of them to count as the same bar. MappingDataCycle carries a position
 * in the added series from one main bar to the next, and FindAddIndex moves it with the help of
 * CompareDateTime. The cycle type must be set before mapping, since a type without a rule leaves
 * the bars unmatched.
 */
#include "quotes/charts/addins/UDataCycleMapping.h"

#include <chrono>
#include <cmath>

namespace quotes::charts::addins {

namespace {

struct TParts {
    long long Day = 0;
    int Year = 0, Month = 0, Hour = 0, Minute = 0;
};

// Day 0 of the date-time scale; day 45296 counted from here is 2024-01-05.
constexpr std::chrono::sys_days kEpoch{std::chrono::year{1899} / std::chrono::December / 30};

TParts Split(double dt) {
    using namespace std::chrono;
    TParts p;
    // Floor rather than truncation keeps the time part non-negative before the epoch: -0.25 is day
    // -1 at 18:00.
    p.Day = static_cast<long long>(std::floor(dt));
    const year_month_day ymd{kEpoch + days{p.Day}};
    p.Year = static_cast<int>(ymd.year());
    p.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    // Rounded to the second, so 09:35:00 stored as 09:34:59.999 stays 09:35.
    const long long secs = std::llround((dt - static_cast<double>(p.Day)) * 86400.0);
    p.Hour = static_cast<int>(secs / 3600);
    p.Minute = static_cast<int>(secs / 60 % 60);
    return p;
}

int Cmp(long long a, long long b) { return a < b ? -1 : a > b ? 1 : 0; }

// Minute 0 is slot 0, minutes 1..N slot 1, so a bar labelled with the end of
// its period meets every minute of it.
int Slot(int minute, int n) { return (minute + n - 1) / n; }

}  // namespace

double EncodeDateTime(std::int32_t yyyymmdd, std::int32_t hhmmss) {
    using namespace std::chrono;
    const year_month_day ymd{year{yyyymmdd / 10000}, month{static_cast<unsigned>(yyyymmdd / 100 % 100)},
                             day{static_cast<unsigned>(yyyymmdd % 100)}};
    const double d = static_cast<double>((sys_days{ymd} - kEpoch).count());
    // 20240105 and 93000 give 45296 + 34200 / 86400, about 45296.3958. The parts are not checked
    // here, so callers pass a real date and time.
    return d + (hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100) / 86400.0;
}

std::int32_t DateOfDateTime(double dt) {
    const TParts p = Split(dt);
    const std::chrono::year_month_day ymd{kEpoch + std::chrono::days{p.Day}};
    return p.Year * 10000 + p.Month * 100 + static_cast<int>(static_cast<unsigned>(ymd.day()));
}

int TDataCycleMapping::CompareDateTime(std::int32_t cycleType, double A, double B) {
    const TParts a = Split(A), b = Split(B);
    int n = 0;
    switch (cycleType) {
        case 1120:
        case 1121:
            return Cmp(a.Day, b.Day);
        case 1122:
            if (int c = Cmp(a.Year, b.Year))
                return c;
            return Cmp(a.Month, b.Month);
        case 1123:
            return Cmp(a.Year, b.Year);
        case 1124:
        case 1129:
            if (int c = Cmp(a.Day, b.Day))
                return c;
            if (int c = Cmp(a.Hour, b.Hour))
                return c;
            return Cmp(a.Minute, b.Minute);
        case 1125:
            n = 5;
            break;
        case 1126:
            n = 15;
            break;
        case 1127:
            n = 30;
            break;
        case 1128:
            if (int c = Cmp(a.Day, b.Day))
                return c;
            return Cmp(a.Hour, b.Hour);
        default:
            return -2;
    }
    if (int c = Cmp(a.Day, b.Day))
        return c;
    if (int c = Cmp(a.Hour, b.Hour))
        return c;
    // Slots restart with each hour, so they are compared only once day and hour agree. With n = 5,
    // minutes 31 to 35 all give slot 7 and minute 36 gives slot 8.
    return Cmp(Slot(a.Minute, n), Slot(b.Minute, n));
}

std::int32_t TDataCycleMapping::FindAddIndex(std::int32_t from, std::span<const double> add, double X) const {
    const auto last = static_cast<std::int32_t>(add.size()) - 1;
    // Only the first main bar of a mapping comes in with 0, and its place may be anywhere in the
    // added series, hence a binary search. Later bars continue from a position that is already
    // close and step forward.
    if (from == 0) {
        std::int32_t lo = 0, hi = last;
        while (lo <= hi) {
            const std::int32_t mid = (lo + hi) / 2;
            const int c = CompareDateTime(m_cycleType, add[static_cast<std::size_t>(mid)], X);
            if (c == -1)
                lo = mid + 1;
            else if (c == 1)
                hi = mid - 1;
            else if (c == 0)
                return mid;
            else
                return -1;  // no rule for the cycle: nothing can be matched
        }
        // Without an equal bar, lo is the first added bar later than X, or the last bar when X is
        // later than them all.
        return lo > last ? last : lo;
    }
    for (std::int32_t i = from; i <= last; ++i) {
        const int c = CompareDateTime(m_cycleType, add[static_cast<std::size_t>(i)], X);
        if (c == -1)
            continue;
        if (c == -2)
            return -1;
        // An added bar later than X means X falls in a gap, so the bar before it is taken. As from
        // is at least 1 here, i - 1 stays a valid index, and the caller's next search starts at
        // the same bar again.
        return c == 0 ? i : i - 1;
    }
    return from;
}

void TDataCycleMapping::MappingDataCycle(std::span<const double> AAddDateTimeArray,
                                         std::span<const double> AMainDateTimeArray, std::int32_t AStartCycle) {
    // Resizing keeps the entries below the start cycle, which lets a caller remap just the tail;
    // entries new to the vector begin as 0.
    m_mapArray.resize(AMainDateTimeArray.size(), 0);
    const auto n = static_cast<std::int32_t>(AMainDateTimeArray.size());
    const std::int32_t start = AStartCycle < 0 ? 0 : AStartCycle;
    if (AAddDateTimeArray.empty()) {
        for (std::int32_t i = start; i < n; ++i)
            m_mapArray[static_cast<std::size_t>(i)] = -1;
        return;
    }
    const auto last = static_cast<std::int32_t>(AAddDateTimeArray.size()) - 1;
    std::int32_t a = 0;
    // Added days 10, 12 and main days 10, 11, 12 map to 0, 0, 1: day 11 is before added bar 1, so
    // it repeats index 0 and leaves the position at 1 for day 12.
    for (std::int32_t i = start; i < n; ++i) {
        std::int32_t r;
        // The added series is used up, so the remaining main bars stay on its last bar.
        if (a > last) {
            r = last;
        } else {
            r = FindAddIndex(a, AAddDateTimeArray, AMainDateTimeArray[static_cast<std::size_t>(i)]);
            // Without a comparison rule the search cannot move: every bar is
            // unmatched instead of looping on the first.
            if (r < 0) {
                for (; i < n; ++i)
                    m_mapArray[static_cast<std::size_t>(i)] = -1;
                return;
            }
            a = r + 1;
        }
        m_mapArray[static_cast<std::size_t>(i)] = r;
    }
}

}  // namespace quotes::charts::addins
