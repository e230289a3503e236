#include "kovra/core/ZrKovraDates.h"

#include <chrono>
#include <cmath>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"

namespace kovra {

namespace {

using namespace std::chrono;
using F = TZrKovraFreqType;

constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};

year_month_day ymdOf(int d) { return year_month_day{kEpoch + days{d}}; }
int dayOf(const year_month_day& ymd) { return static_cast<int>((sys_days{ymd} - kEpoch).count()); }
int yearOf(int d) { return static_cast<int>(ymdOf(d).year()); }
int monthOf(int d) { return static_cast<int>(static_cast<unsigned>(ymdOf(d).month())); }
// 0 Sunday .. 6 Saturday.
int weekdayOf(int d) { return static_cast<int>(weekday{kEpoch + days{d}}.c_encoding()); }

int lastDayOfMonth(int y, int m) {
    return dayOf(year_month_day_last{year{y}, month_day_last{month{static_cast<unsigned>(m)}}});
}
// The last day of the month `months` after the month of d.
int monthEndAfter(int d, int months) {
    const year_month_day ymd = ymdOf(d);
    const int total =
        static_cast<int>(ymd.year()) * 12 + static_cast<int>(static_cast<unsigned>(ymd.month())) - 1 + months;
    return lastDayOfMonth(total / 12 - (total % 12 < 0 ? 1 : 0), ((total % 12) + 12) % 12 + 1);
}

int incMonth(int d, int months) {
    const year_month_day ymd = ymdOf(d);
    const int total =
        static_cast<int>(ymd.year()) * 12 + static_cast<int>(static_cast<unsigned>(ymd.month())) - 1 + months;
    const int y = total / 12, m = total % 12 + 1;
    const int last = static_cast<int>(
        static_cast<unsigned>(year_month_day_last{year{y}, month_day_last{month{static_cast<unsigned>(m)}}}.day()));
    const int dd = std::min(static_cast<int>(static_cast<unsigned>(ymd.day())), last);
    return dayOf(year{y} / m / dd);
}

bool isChinese() { return core::format::IsChineseUILanguage(); }

std::string twoDigits(int v) {
    std::string s = std::to_string(((v % 100) + 100) % 100);
    if (s.size() < 2)
        s.insert(s.begin(), '0');
    return s;
}

}  // namespace

TKovraDay EncodeKovraDay(int AYear, int AMonth, int ADay) {
    if (AMonth < 1 || AMonth > 12 || ADay < 1)
        return 0;
    const year_month_day ymd{year{AYear}, month{static_cast<unsigned>(AMonth)}, day{static_cast<unsigned>(ADay)}};
    if (!ymd.ok())
        return 0;
    const int d = dayOf(ymd);
    return d < 0 || d > 65535 ? 0 : static_cast<TKovraDay>(d);
}

void DecodeKovraDay(int ADay, int& AYear, int& AMonth, int& ADayOfMonth) {
    const year_month_day ymd = ymdOf(ADay);
    AYear = static_cast<int>(ymd.year());
    AMonth = static_cast<int>(static_cast<unsigned>(ymd.month()));
    ADayOfMonth = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

int KovraWeekday(int ADay) { return weekdayOf(ADay); }
int KovraMonthEnd(int AYear, int AMonth) {
    if (AMonth < 1 || AMonth > 12)
        return 0;
    const int last = lastDayOfMonth(AYear, AMonth);
    return last > 0 && last <= 65535 ? last : 0;
}
int KovraYearOf(int ADay) { return yearOf(ADay); }
int KovraMonthOf(int ADay) { return monthOf(ADay); }
int KovraDayOfMonth(int ADay) { return static_cast<int>(static_cast<unsigned>(ymdOf(ADay).day())); }

std::string GetFrequencyNameByIndex(int AIndex) {
    static const char* const cn[7] = {"", "日", "周", "月", "季", "半年", "年"};
    static const char* const en[7] = {"", "Daily", "Weekly", "Monthly", "Quarterly", "Semi-annual", "Yearly"};
    if (AIndex < 0 || AIndex > 6)
        return {};
    return isChinese() ? cn[AIndex] : en[AIndex];
}

int FreqTypeToNameIndex(TZrKovraFreqType AFreq) {
    switch (AFreq) {
        case F::ftEveryday:
        case F::ftDaily:
            return 1;
        case F::ftWeekly:
            return 2;
        case F::ftMonthly:
            return 3;
        case F::ftQuarterly:
            return 4;
        case F::ftSemiAnnual:
            return 5;
        case F::ftYearly:
        case F::ftAnnual:
            return 6;
        default:
            return 0;
    }
}

std::string GetFrequencyName(TZrKovraFreqType AFreq) { return GetFrequencyNameByIndex(FreqTypeToNameIndex(AFreq)); }

TZrKovraFreqType FreqNameIndexToFreqType(int AIndex) {
    static const F map[7] = {F::ftUndated,   F::ftEveryday,   F::ftWeekly, F::ftMonthly,
                             F::ftQuarterly, F::ftSemiAnnual, F::ftAnnual};
    return AIndex >= 0 && AIndex <= 6 ? map[AIndex] : F::ftUndated;
}

std::string GetDateFormatByFreq(TZrKovraFreqType AFreq, bool AIsShort) {
    const bool cn = isChinese();
    switch (AFreq) {
        case F::ftEveryday:
        case F::ftDaily:
            return AIsShort ? (cn ? "mm-dd" : "mm/dd") : (cn ? "yyyy-mm-dd" : "yyyy/mm/dd");
        case F::ftWeekly:
            return AIsShort ? (cn ? "mm-dd" : "dd-mmm") : (cn ? "yyyy-mm-dd" : "dd-mmm yyyy");
        case F::ftMonthly:
        case F::ftQuarterly:
        case F::ftSemiAnnual:
            return AIsShort ? (cn ? "mm" : "mmm") : (cn ? "yyyy-mm" : "mmm-yyyy");
        case F::ftYearly:
        case F::ftAnnual:
            return "yyyy";
        default:
            return "yyyy-mm-dd";
    }
}

std::string FormatDateByFreq(TZrKovraFreqType AFreq, int ADate) {
    if (ADate == 0)
        return {};
    return core::format::FormatDateTime(GetDateFormatByFreq(AFreq, false), static_cast<TDateTime>(ADate),
                                        core::format::UIFormatSettings());
}

namespace {
const char* const kDateLabelCn[18] = {"<缺省>", "yyyy", "yy",       "yyyy-MM",   "yy-MM",    "yy-mmm",
                                      "mm-dd",  "yy-M", "",         "yy-mmm-dd", "yy-mm-dd", "ddd",
                                      "",       "mmm",  "yy-mmm-d", "mmm-d",     "yyyy-mmm", "d"};
const char* const kDateLabelEn[18] = {"<Default>", "yyyy", "yy",       "yyyy/MM",   "MM/yy",    "mmm-yy",
                                      "mmmm-yy",   "M-yy", "",         "dd-mmm-yy", "dd-mm-yy", "ddd",
                                      "",          "mmm",  "d-mmm-yy", "d-mmm",     "mmm-yyyy", "d"};
}  // namespace

std::string DateLabelPattern(int AIndex) {
    if (AIndex < 0 || AIndex > 17)
        AIndex = 0;
    return isChinese() ? kDateLabelCn[AIndex] : kDateLabelEn[AIndex];
}

std::string FormatDateLabel(int AIndex, int ADay) {
    const auto& cn = kDateLabelCn;
    const auto& en = kDateLabelEn;
    if (AIndex < 0 || AIndex > 17)
        AIndex = 0;
    const bool chinese = isChinese();
    if (AIndex == 8) {
        const char q[3] = {'Q', static_cast<char>('1' + (monthOf(ADay) - 1) / 3), 0};
        const std::string yy = twoDigits(yearOf(ADay));
        return chinese ? yy + "-" + q : std::string(q) + "-" + yy;
    }
    if (AIndex == 12) {
        // ISO week: the week holding the Thursday of this week.
        const int thursday = ADay - (weekdayOf(ADay) + 6) % 7 + 3;
        const int isoYear = yearOf(thursday);
        const int week = (thursday - dayOf(year{isoYear} / January / 1)) / 7 + 1;
        const int labelYear = monthOf(ADay) == 12 && week == 1 ? yearOf(ADay + 7) : yearOf(ADay);
        const std::string w = std::to_string(week), yy = twoDigits(labelYear);
        std::string label = chinese ? yy + "-W" : std::string(1, 'W');
        label += w;
        if (!chinese)
            label += "-" + yy;
        return label;
    }
    if (AIndex == 0)
        return chinese ? cn[0] : en[0];
    return core::format::FormatDateTime(chinese ? cn[AIndex] : en[AIndex], static_cast<TDateTime>(ADay),
                                        core::format::UIFormatSettings());
}

TZrKovraFreqType ChartFreqToFreqType(TZrKovraChartFreqType ACF) {
    using C = TZrKovraChartFreqType;
    switch (ACF) {
        case C::cfUndated:
            return F::ftUndated;
        case C::cfEveryday:
            return F::ftEveryday;
        case C::cfWeekly:
            return F::ftWeekly;
        case C::cfQuarterly:
            return F::ftQuarterly;
        case C::cfSemiAnnual:
            return F::ftSemiAnnual;
        case C::cfYearly:
            return F::ftYearly;
        default:
            return F::ftMonthly;
    }
}

TZrKovraChartFreqType FreqTypeToChartFreq(TZrKovraFreqType AFreq) {
    using C = TZrKovraChartFreqType;
    switch (AFreq) {
        case F::ftUndated:
            return C::cfUndated;
        case F::ftEveryday:
        case F::ftDaily:
            return C::cfEveryday;
        case F::ftWeekly:
            return C::cfWeekly;
        case F::ftMonthly:
            return C::cfMonthly;
        case F::ftQuarterly:
            return C::cfQuarterly;
        case F::ftSemiAnnual:
            return C::cfSemiAnnual;
        case F::ftYearly:
        case F::ftAnnual:
            return C::cfYearly;
        default:
            return C::cfMonthly;
    }
}

int GetPeriodsPerYear(TZrKovraFreqType AFreq) {
    const int f = static_cast<int>(AFreq);
    if (f >= 1 && f <= 4)
        return 12;
    if (f == 5)
        return 4;
    if (f == 6)
        return 2;
    return 1;
}

bool IsWorkday(int ADay) {
    const int w = weekdayOf(ADay);
    return w >= 1 && w <= 5;
}

int SkipWeekend(int ADay) {
    const int w = weekdayOf(ADay);
    return w == 0 ? ADay + 1 : w == 6 ? ADay + 2 : ADay;
}

int NextWorkday(int ADate) {
    while (!IsWorkday(ADate))
        ++ADate;
    return ADate;
}

int PrevWorkday(int ADate) {
    while (!IsWorkday(ADate))
        --ADate;
    return ADate;
}

int LastWorkdayOfMonth(int ADay) {
    const int last = monthEndAfter(ADay, 0);
    const int w = weekdayOf(last);
    return w == 0 ? last - 2 : w == 6 ? last - 1 : last;
}

int IncDateByFreq(TZrKovraFreqType AFreq, int ADay, int N) {
    if (N == 0)
        return ADay;
    switch (AFreq) {
        case F::ftEveryday:
            return ADay + N;
        case F::ftDaily: {
            int d = ADay + (N / 5) * 7;
            const int step = N > 0 ? 1 : -1;
            for (int k = 0; k < std::abs(N) % 5; ++k) {
                d += step;
                while (!IsWorkday(d))
                    d += step;
            }
            return d;
        }
        case F::ftWeekly:
            return ADay + 7 * N;
        case F::ftMonthly:
            return monthEndAfter(ADay, N);
        case F::ftQuarterly:
            return monthEndAfter(ADay, 3 * N);
        case F::ftSemiAnnual:
            return monthEndAfter(ADay, 6 * N);
        case F::ftYearly:
            return monthEndAfter(ADay, 12 * N);
        case F::ftAnnual:
            return dayOf(year{yearOf(ADay) + N} / December / 31);
        default:
            return ADay;
    }
}

void GetObsPeriodDates(TZrKovraFreqType AFreq, int ADateInt, int& ABegin, int& AEnd) {
    if (ADateInt == 0) {
        ABegin = AEnd = 0;
        return;
    }
    int y, m = 12, d = 0;
    if (ADateInt > 19000000) {
        y = ADateInt / 10000;
        m = ADateInt / 100 % 100;
        d = ADateInt % 100;
    } else if (ADateInt >= 18000001) {
        y = 1910;
        m = 1;
        d = 1;
    } else if (ADateInt < 190001) {
        y = ADateInt;
    } else {
        y = ADateInt / 100;
        m = ADateInt % 100;
    }
    if (m < 1 || m > 12 || y < 1900 || y > 2079) {
        ABegin = AEnd = 0;
        return;
    }
    const int monthEnd = lastDayOfMonth(y, m);
    const int e = d == 0 ? monthEnd : EncodeKovraDay(y, m, d);
    if (e == 0 || e > 65535) {
        ABegin = AEnd = 0;
        return;
    }
    switch (AFreq) {
        case F::ftUndated:
        case F::ftEveryday:
            ABegin = AEnd = e;
            break;
        case F::ftDaily:
            ABegin = AEnd = SkipWeekend(e);
            break;
        case F::ftWeekly:
            AEnd = e;
            ABegin = e - 6;
            break;
        case F::ftMonthly:
            ABegin = dayOf(year{y} / m / 1);
            AEnd = monthEnd;
            break;
        case F::ftQuarterly:
            AEnd = monthEnd;
            ABegin = monthEndAfter(monthEnd, -3) + 1;
            break;
        case F::ftSemiAnnual:
            AEnd = monthEnd;
            ABegin = monthEndAfter(monthEnd, -6) + 1;
            break;
        case F::ftYearly:
            AEnd = monthEnd;
            ABegin = monthEndAfter(monthEnd, -12) + 1;
            break;
        case F::ftAnnual:
            ABegin = dayOf(year{y} / January / 1);
            AEnd = dayOf(year{y} / December / 31);
            break;
        default:
            break;
    }
}

int DateIntToDateTime(int ADateInt) {
    if (ADateInt <= 0)
        return 0;
    if (ADateInt > 19000000)
        return EncodeKovraDay(ADateInt / 10000, ADateInt / 100 % 100, ADateInt % 100);
    if (ADateInt < 190001)
        return EncodeKovraDay(ADateInt, 12, 31);
    return KovraMonthEnd(ADateInt / 100, ADateInt % 100);
}

int DateTimeToDateInt(int ADate) {
    int y, m, d;
    DecodeKovraDay(ADate, y, m, d);
    return y * 10000 + m * 100 + d;
}

int CountWorkdaysBetween(int AFrom, int ATo) {
    int i = AFrom, j = ATo;
    if (i >= j)
        return 0;
    i = NextWorkday(i);
    int count = 0;
    while (IsWorkday(i) && i <= j) {
        ++count;
        ++i;
    }
    j = PrevWorkday(j);
    while (IsWorkday(j) && j - 1 >= i) {
        ++count;
        --j;
    }
    return count + static_cast<int>(std::nearbyint((j - i) / 7.0)) * 5 - 1;
}

int CountDays(int AFrom, int ATo) { return ATo - AFrom; }

int CountMonthSteps(int AFrom, int ATo) {
    if (AFrom >= ATo)
        return 0;
    const bool ends = IsMonthEnd(AFrom) && IsMonthEnd(ATo);
    int steps = 0;
    for (int d = AFrom; d < ATo; ++steps) {
        d = incMonth(d, 1);
        if (ends)
            d = monthEndAfter(d, 0);
    }
    return steps;
}

int CountQuarterSteps(int AFrom, int ATo) { return CountMonthSteps(AFrom, ATo) / 3; }

double ChartFreqPeriodsBetween(TZrKovraChartFreqType ACF, int AFrom, int ATo) {
    using C = TZrKovraChartFreqType;
    switch (ACF) {
        case C::cfEveryday:
            return CountDays(AFrom, ATo);
        case C::cfWeekly:
            return CountDays(AFrom, ATo) / 7.0;
        case C::cfMonthly:
            return CountMonthSteps(AFrom, ATo);
        case C::cfQuarterly:
            return CountQuarterSteps(AFrom, ATo);
        case C::cfSemiAnnual:
            return CountMonthSteps(AFrom, ATo) / 6.0;
        case C::cfYearly:
            return CountDays(AFrom, ATo) / 365.0;
        default:
            return 1;
    }
}

bool IsMonthEnd(int ADate) { return monthEndAfter(ADate, 0) == ADate; }
bool IsYearEnd(int ADate) { return monthOf(ADate) == 12 && IsMonthEnd(ADate); }
bool IsYearStart(int ADate) { return monthOf(ADate) == 1 && static_cast<unsigned>(ymdOf(ADate).day()) == 1; }
bool IsQuarterEnd(int ADay) { return monthOf(ADay) % 3 == 0 && IsMonthEnd(ADay); }
bool IsHalfYearEnd(int ADay) { return monthOf(ADay) % 6 == 0 && IsMonthEnd(ADay); }
int EndOfQuarter(int ADay) { return monthEndAfter(ADay, (3 - monthOf(ADay) % 3) % 3); }
int EndOfHalfYear(int ADay) { return monthEndAfter(ADay, (6 - monthOf(ADay) % 6) % 6); }
int EndOfYearDay(int ADay) { return dayOf(year{yearOf(ADay)} / December / 31); }
bool IsSameYear(int A, int B) { return yearOf(A) == yearOf(B); }

bool IsFirstPeriodOfYear(TZrKovraFreqType AFreq, int ADay) { return !IsSameYear(IncDateByFreq(AFreq, ADay, -1), ADay); }

int QuarterEndDate(int AYear, int AQuarter) {
    if (AQuarter < 1 || AQuarter > 4)
        throw Exception("Invalid Quarter value:" + std::to_string(AQuarter));
    return lastDayOfMonth(AYear, AQuarter * 3);
}

TQuarterPos QuarterOfMonth(int AMonth, int AQuarterTypeIndex) {
    if (AQuarterTypeIndex < 0 || AQuarterTypeIndex > 2)
        throw Exception("Invalid QuarterTypeIndex!");
    const int start = AQuarterTypeIndex + 1;
    const int m = AMonth < start ? AMonth + 12 : AMonth;
    return {(m - start) / 3, (m - start) % 3};
}

int WeekdayIndexToDayOfWeek(int AIndex) { return AIndex >= 0 && AIndex <= 5 ? AIndex + 2 : 1; }

int DayOfWeekToWeekdayIndex(int ADOW) {
    if (ADOW == 1)
        return 6;
    if (ADOW >= 2 && ADOW <= 7)
        return ADOW - 2;
    throw Exception("Not a valid day of week!");
}

int SameDayPreviousYear(int ADay) {
    const year_month_day ymd = ymdOf(ADay);
    const int y = static_cast<int>(ymd.year()) - 1;
    const unsigned m = static_cast<unsigned>(ymd.month()), d = static_cast<unsigned>(ymd.day());
    if (m == 2 && d == 29)
        return dayOf(year{y} / February / 28);
    if (m == 2 && d == 28 && year{y}.is_leap())
        return dayOf(year{y} / February / 29);
    return dayOf(year{y} / month{m} / day{d});
}

}  // namespace kovra
