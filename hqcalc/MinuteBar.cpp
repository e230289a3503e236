#include "hqcalc/MinuteBar.h"

#include <cmath>
#include <cstdlib>

namespace hqcalc {

namespace {

constexpr int64_t kMinuteBarMsPerDay = 86400000;

struct Stamp {
    int64_t day;     // whole days, as the date part
    int32_t minute;  // minute of the day, seconds ignored
};

// A date-time rounded to the millisecond, so that 09:35 stored a hair below
// still reads as 09:35.
Stamp stampOf(double t) {
    const double ms = std::round(t * static_cast<double>(kMinuteBarMsPerDay));
    const int64_t total = std::isfinite(ms) && std::fabs(ms) < 9e18 ? static_cast<int64_t>(ms) : 0;
    Stamp s;
    s.day = total / kMinuteBarMsPerDay;
    s.minute = static_cast<int32_t>(std::llabs(total) % kMinuteBarMsPerDay / 60000);
    return s;
}

int hm(int h, int m) { return h * 60 + m; }

struct Sessions {
    int morningClose;  // the lunch rule needs the earlier time strictly after it
    int afterClose;    // the earlier time at or past it is after the close
    int first[10];     // opening-bar boundary by cycle type - 1120
    int second[10];    // lunch-bar boundary by cycle type - 1120
};

//                        types 1124    1125      1126       1127       1128       1129
const Sessions kMainland{hm(11, 30),
                         hm(15, 0) + 1,
                         {0, 0, 0, 0, hm(9, 30), hm(9, 35), hm(9, 45), hm(10, 0), hm(10, 30), hm(9, 40)},
                         {0, 0, 0, 0, hm(13, 0), hm(13, 5), hm(13, 15), hm(13, 30), hm(14, 0), hm(13, 10)}};
const Sessions kHongKong{hm(12, 30),
                         hm(16, 0),
                         {0, 0, 0, 0, hm(10, 0), hm(10, 5), hm(10, 15), hm(10, 30), hm(11, 0), hm(10, 10)},
                         {0, 0, 0, 0, hm(14, 30), hm(14, 35), hm(14, 45), hm(15, 0), hm(15, 0), hm(14, 40)}};

bool sameBar(const Sessions& ss, uint16_t cycle, double t1, double t2) {
    if (t1 == t2)
        return true;
    if (t1 == 0 || t2 == 0)
        return false;
    if (cycle == 1124 && !IsWithinOneMinute(t1, t2))
        return false;
    const Stamp a = stampOf(t1 < t2 ? t1 : t2);
    const Stamp b = stampOf(t1 < t2 ? t2 : t1);
    // Equal minutes of day on two different days are two bars.
    if (a.day != b.day)
        return false;
    const int e = a.minute, le = b.minute;
    if (le == e)
        return true;
    if (le - e >= 60)
        return false;
    if (cycle < 1124 || cycle > 1129)
        return false;
    const int k = cycle - 1120;
    if (le <= ss.first[k])
        return true;
    if (le <= ss.second[k] && e > ss.morningClose)
        return true;
    if (e >= ss.afterClose)
        return true;
    const int em = e % 60, lm = le % 60, eh = e / 60, lh = le / 60;
    switch (cycle) {
        case 1124:
            return eh == lh && em == lm;
        case 1128:
            if (em == 0)
                return false;
            if (lm == 0)
                return true;
            return eh == lh;
        default: {
            const int step = cycle == 1125 ? 5 : cycle == 1129 ? 10 : cycle == 1126 ? 15 : 30;
            if (le - e >= step)
                return false;
            if (em % step == 0)
                return false;
            if (lm % step == 0)
                return true;
            return lm / step == em / step;
        }
    }
}

}  // namespace

bool IsSameMinuteBar(uint16_t CycleType, double T1, double T2) { return sameBar(kMainland, CycleType, T1, T2); }

bool IsSameMinuteBarHK(uint16_t CycleType, double T1, double T2) { return sameBar(kHongKong, CycleType, T1, T2); }

int32_t CycleTypeToMinutes(int32_t CycleType) {
    switch (CycleType) {
        case 1124:
            return 1;
        case 1125:
            return 5;
        case 1126:
            return 15;
        case 1127:
            return 30;
        case 1128:
            return 60;
        default:
            return -1;
    }
}

bool IsWithinOneMinute(double T1, double T2) {
    const double f1 = T1 - std::trunc(T1);
    const double f2 = T2 - std::trunc(T2);
    return f1 > f2 ? f1 - f2 < OneMinuteSpan : f2 - f1 < OneMinuteSpan;
}

}  // namespace hqcalc
