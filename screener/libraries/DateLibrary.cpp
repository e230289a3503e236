/*
 * Registers the date routines a script can call and holds the calendar arithmetic behind them. A
 * date-time is a double: whole days counted from 1899-12-30 plus the time as a fraction of a day.
 * Most routines split that number with decode, work on the integer parts, and rebuild it with
 * encodeDate, timeValue and combine. Separate validators run before the checked encoders, whose
 * failures become a conversion error or, in the Try routines, a False result. The approximate
 * month and year lengths are shared by the whole process and affect the year and month distances;
 * PrevAnniversary and NextAnniversary are also open to other C++ code.
 */
#include "screener/libraries/DateLibrary.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/format/ZrFormat.h"
#include "screener/SecQuery/TradeDates.h"

namespace screener::libraries {

namespace {

using M = TQEVirtualMachine;
using core::format::FormatArg;

// Marks a field that recoding has to keep. No real field value reaches 65535, and it is the
// largest 16-bit value, so a script passing -1 gets the same mark through w16.
constexpr std::uint16_t kLeave = 65535;  // RecodeLeaveFieldAsIs
// The tolerance for calling two date-times equal. The fraction of a day is rarely exact in binary,
// so a direct comparison would tell equal clock times apart.
constexpr double kOneMillisecond = 1.0 / 86400000.0;

// Function-local statics, set up on first use and then shared by each caller in the process, so a
// script that changes the value changes it for the others as well. Being atomic they can be read
// and written from several threads. 30.4375 is 365.25 / 12.
std::atomic<double>& daysPerMonth() {
    static std::atomic<double> v{30.4375};
    return v;
}
std::atomic<double>& daysPerYear() {
    static std::atomic<double> v{365.25};
    return v;
}

// Arguments: date-times, 16-bit parts, plain numbers.
double dt(M& m, int i) { return m.GetInputArgAsDateTime(i); }
// Keeps the low 16 bits, so -1 arrives as 65535 and 65537 as 1. The validators therefore see
// values from 0 to 65535 and never a negative part.
std::uint16_t w16(M& m, int i) { return static_cast<std::uint16_t>(m.GetInputArgAsInteger(i)); }
void date(M& m, double v) { m.ReturnOutputArg(Variant::Date(v)); }
void num(M& m, double v) { m.ReturnOutputArg(Variant(v)); }
// Returns a 32-bit integer when the value fits and a 64-bit one otherwise, so the result type a
// script sees depends on the size of the number.
void integer(M& m, std::int64_t v) {
    if (v >= INT32_MIN && v <= INT32_MAX)
        m.ReturnOutputArg(Variant(static_cast<std::int32_t>(v)));
    else
        m.ReturnOutputArg(Variant(static_cast<long long>(v)));
}
void boolean(M& m, bool v) { m.ReturnOutputArg(Variant(v)); }

// The seven fields of a date-time in the order year, month, day, hour, minute, second,
// millisecond. Brace initialisation and the field tables in recode rely on this order. While
// recoding, a field may hold kLeave in place of a real value.
struct Parts {
    int y = 0, mo = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
};
Parts decode(double v) {
    Parts p;
    DecodeDateChecked(v, p.y, p.mo, p.d);
    core::format::DecodeTime(v, p.h, p.n, p.s, p.ms);
    return p;
}

bool validDate(int y, int mo, int d) { return core::format::IsValidDate(y, mo, d); }
bool validTime(int h, int n, int s, int ms) {
    // Apart from normal clock times, exactly 24:00:00.000 is accepted. timeValue makes it 1.0, so
    // a date from day 0 on moves to midnight of the next day.
    return (h < 24 && n < 60 && s < 60 && ms < 1000 && h >= 0 && n >= 0 && s >= 0 && ms >= 0) ||
           (h == 24 && n == 0 && s == 0 && ms == 0);
}
double encodeDate(int y, int mo, int d) { return core::format::EncodeDate(y, mo, d); }
// Counts whole milliseconds first and divides once at the end, so only that division rounds. 06:00
// is 21600000 / 86400000 = 0.25.
double timeValue(int h, int n, int s, int ms) { return ((h * 3600.0 + n * 60.0 + s) * 1000.0 + ms) / 86400000.0; }
// The time of day added away from the day count (days before 1899-12-30 count backwards).
double combine(double ADate, double ATime) { return ADate >= 0 ? ADate + ATime : ADate - ATime; }

// The date-time of the parts; an invalid date leaves AValue, an invalid time leaves the date at 00:00.
bool tryEncodeDateTime(const Parts& p, double& AValue) {
    if (!validDate(p.y, p.mo, p.d))
        return false;
    // Stored before the time is checked: a valid date with an invalid time must leave the bare
    // date behind, which TryEncodeDateTime and TryRecodeDateTime pass on to the script.
    AValue = encodeDate(p.y, p.mo, p.d);
    if (!validTime(p.h, p.n, p.s, p.ms))
        return false;
    AValue = combine(AValue, timeValue(p.h, p.n, p.s, p.ms));
    return true;
}

// Builds the message with unpadded numbers. A field marked kLeave shows the base date's value, or
// "?" when ABase is 0, which stands for "no base". Recoding the day of 2023-02-10 to 30 reports
// '2023-2-30 0:0:0.0'.
[[noreturn]] void invalidDateTime(const Parts& p, double ABase) {
    const Parts base = ABase != 0 ? decode(ABase) : Parts{};
    auto part = [&](int v, int b) {
        const auto w = static_cast<std::uint16_t>(v);
        if (w != kLeave)
            return std::to_string(w);
        return ABase != 0 ? std::to_string(b) : std::string("?");
    };
    const std::string text = part(p.y, base.y) + "-" + part(p.mo, base.mo) + "-" + part(p.d, base.d) + " " +
                             part(p.h, base.h) + ":" + part(p.n, base.n) + ":" + part(p.s, base.s) + "." +
                             part(p.ms, base.ms);
    throw EConvertError("'" + text + "' is not a valid date and time");
}

// Formats the numbers of an error message as "(2023, 54, 1)", each shown as the 16-bit value a
// script argument is reduced to.
std::string quad(std::initializer_list<int> AValues) {
    std::string out = "(";
    for (int v : AValues)
        out += (out.size() > 1 ? ", " : "") + std::to_string(static_cast<std::uint16_t>(v));
    return out + ")";
}
// This and the following error helpers never return, so callers can go straight on after a failed
// check without an else.
[[noreturn]] void invalidDateWeek(int y, int w, int dow) {
    throw EConvertError(quad({y, w, dow}) + " is not a valid DateWeek triplet");
}
[[noreturn]] void invalidDateDay(int y, int doy) {
    throw EConvertError(quad({y, doy}) + " is not a valid DateDay pair");
}
[[noreturn]] void invalidDateMonthWeek(int y, int mo, int w, int dow) {
    throw EConvertError(quad({y, mo, w, dow}) + " is not a valid DateMonthWeek quad");
}
[[noreturn]] void invalidDayOfWeekInMonth(int y, int mo, int nth, int dow) {
    throw EConvertError(quad({y, mo, nth, dow}) + " is not a valid DayOfWeekInMonth quad");
}
[[noreturn]] void invalidJulian(double jd) {
    throw EConvertError(core::format::Format("%f Julian cannot be represented as a DateTime", {jd}));
}

// 1 = Monday .. 7 = Sunday; 1899-12-30 (day 0) was a Saturday.
int dayOfTheWeek(double v) {
    // Truncates toward zero instead of flooring, because before day 0 the time is subtracted:
    // -1.25 is still day -1, at 06:00.
    const auto days = static_cast<std::int64_t>(std::trunc(v));
    // Day 0 gives 5 % 7 + 1 = 6, Saturday. The added 7 and the second remainder lift the negative
    // remainders of earlier days: day -6 gives -1, then 6, and so 7, Sunday.
    return static_cast<int>(((days + 5) % 7 + 7) % 7) + 1;
}
int daysInYear(int y) { return core::format::IsLeapYear(y) ? 366 : 365; }
// A year has 53 ISO weeks when it holds 53 Thursdays: when 1 January is a Thursday, or a Wednesday
// in a leap year. 2020 is leap and began on a Wednesday, so it has 53.
int weeksInAYear(int y) {
    const int j = dayOfTheWeek(encodeDate(y, 1, 1));
    return (j == 4 || (j == 3 && core::format::IsLeapYear(y))) ? 53 : 52;
}
int dayOfTheYear(double v) {
    const Parts p = decode(v);
    // The truncation drops the time for dates on both sides of day 0, and the final 1 makes 1
    // January day 1.
    return static_cast<int>(std::trunc(v) - encodeDate(p.y, 1, 1)) + 1;
}

// The ISO year, week and day of week.
void decodeDateWeek(double v, int& AYear, int& AWeek, int& ADow) {
    const Parts p = decode(v);
    ADow = dayOfTheWeek(v);
    AYear = p.y;
    const double start = encodeDate(p.y, 1, 1);
    const int startDow = dayOfTheWeek(start);
    int doy = dayOfTheYear(v);
    // Shifts the day number so that dividing by 7 gives ISO weeks. If the year starts on Friday or
    // later, its first days belong to the old year's last week and are taken off; otherwise the
    // missing days of week 1 are added.
    if (startDow >= 5)
        doy -= 8 - startDow;
    else
        doy += startDow - 1;
    // The date lies in the last week of the year before, so 31 December of that year decides year
    // and week. 2021-01-01, a Friday, gives 1 - 3 = -2 and ends as week 53 of 2020. The local dow
    // keeps the recursive call from replacing the weekday of v.
    if (doy <= 0) {
        int dow = 0;
        decodeDateWeek(start - 1, AYear, AWeek, dow);
        return;
    }
    AWeek = doy / 7 + (doy % 7 != 0 ? 1 : 0);
    // A 53rd week whose year ends on Monday to Wednesday has its Thursday in the next year, so it
    // is week 1 there. 2024-12-30 counts as week 53 first; 31 December 2024 is a Tuesday, so it
    // becomes week 1 of 2025.
    if (AWeek > 52 && dayOfTheWeek(encodeDate(p.y, 12, 31)) <= 3) {
        ++AYear;
        AWeek = 1;
    }
}

bool validDateWeek(int y, int w, int dow) {
    return y >= 1 && y <= 9999 && w >= 1 && w <= weeksInAYear(y) && dow >= 1 && dow <= 7;
}
// Expects arguments that passed validDateWeek. Week 1 is the week with the first Thursday, so a
// year starting on Friday or later begins it seven days further on. Week 1, day 1 of 2021, which
// starts on a Friday, is 1 January + 7 + 1 - 5 - 7 + 7, that is 4 January.
double encodeDateWeekUnchecked(int y, int w, int dow) {
    const double j = encodeDate(y, 1, 1);
    const int jd = dayOfTheWeek(j);
    return j + 7 * w + dow - jd - 7 + (jd >= 5 ? 7 : 0);
}
double encodeDateWeek(int y, int w, int dow) {
    if (!validDateWeek(y, w, dow))
        invalidDateWeek(y, w, dow);
    return encodeDateWeekUnchecked(y, w, dow);
}

// Day 366 passes only in a leap year, as daysInYear sets the upper limit.
bool validDateDay(int y, int doy) { return y >= 1 && y <= 9999 && doy >= 1 && doy <= daysInYear(y); }

bool validDateMonthWeek(int y, int mo, int w, int dow) {
    return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && w >= 1 && w <= 5 && dow >= 1 && dow <= 7;
}
// The month counterpart of the week encoder: week 1 holds the month's first Thursday. January 2021
// starts on a Friday, so week 1, day 1 is the 1st + 1 + 7 - 5 = the 4th. A month starting by
// Thursday takes off 7 days, and the result may then lie in the month before.
double encodeDateMonthWeekUnchecked(int y, int mo, int w, int dow) {
    const double f = encodeDate(y, mo, 1);
    const int fd = dayOfTheWeek(f);
    return f + dow + 7 * w - fd - (fd <= 4 ? 7 : 0);
}
// Year, month, week of the month and day of week, the month the week's Thursday lies in.
void decodeDateMonthWeek(double v, int& AYear, int& AMonth, int& AWeek, int& ADow) {
    const Parts p = decode(v);
    ADow = dayOfTheWeek(v);
    AYear = p.y;
    AMonth = p.mo;
    const double start = encodeDate(p.y, p.mo, 1);
    const int startDow = dayOfTheWeek(start);
    const int days = core::format::DaysInAMonth(p.y, p.mo);
    const int endDow = dayOfTheWeek(encodeDate(p.y, p.mo, days));
    int day = p.d;
    // The days before the first Monday of a month that starts on Friday or later belong to the
    // previous month's last week, so the day before the month is decoded instead. 2021-01-01
    // becomes week 5 of December 2020, with its own weekday kept.
    if (startDow >= 5 && day < 8 - startDow) {
        int dow = 0;
        decodeDateMonthWeek(start - 1, AYear, AMonth, AWeek, dow);
    } else if (endDow <= 3 && days - day < endDow) {
        // The month ends before Thursday and this day lies in its last, partial week, so it counts
        // as week 1 of the next month. 2021-03-30 belongs to April because 31 March is a
        // Wednesday. December carries into the next year.
        if (++AMonth == 13) {
            AMonth = 1;
            ++AYear;
        }
        AWeek = 1;
    } else {
        if (startDow >= 5)
            day -= 8 - startDow;
        else
            day += startDow - 1;
        // Rounds up to whole weeks. 2021-01-04 has its day lowered by 3 to 1, which gives week 1.
        AWeek = day / 7 + (day % 7 != 0 ? 1 : 0);
    }
}

bool tryEncodeDayOfWeekInMonth(int y, int mo, int nth, int dow, double& AValue) {
    // Tests year and month with day 1 first, because the weekday of the first of the month is
    // needed before the real day is known.
    if (!validDate(y, mo, 1) || dow < 1 || dow > 7)
        return false;
    const int f = dayOfTheWeek(encodeDate(y, mo, 1));
    // Finds the first such weekday and adds whole weeks. In January 2021, which starts on a
    // Friday, the third Friday is 5 + 21 - 5 - 6 = 15, and the first Monday is 1 + 7 - 5 - 6 + 7 =
    // 4.
    const int day = dow + 7 * nth - f - 6 + (dow < f ? 7 : 0);
    // Rejects an occurrence the month does not have: a fifth Monday in January 2021 would be day
    // 32, and nth = 0 gives a day below 1.
    if (!validDate(y, mo, day))
        return false;
    AValue = encodeDate(y, mo, day);
    return true;
}

// Takes the absolute difference, so the distance routines give the same answer whichever date
// comes first.
double span(M& m) { return std::fabs(dt(m, 0) - dt(m, 1)); }
std::int64_t whole(double v) { return static_cast<std::int64_t>(std::trunc(v)); }

// The distance of the unit: days scaled by the unit (years and months by the approximations).
double unitSpan(double ADays, int AUnit) {
    // AUnit follows the order of the kUnits names registered in Init. 45 days are about 1.48
    // months at the default month length, and changing the approximations changes the first two
    // cases.
    switch (AUnit) {
        case 0:
            return ADays / daysPerYear().load();
        case 1:
            return ADays / daysPerMonth().load();
        case 2:
            return ADays / 7;
        case 3:
            return ADays;
        case 4:
            return ADays * 24;
        case 5:
            return ADays * 1440;
        case 6:
            return ADays * 86400;
        default:
            return ADays * 86400000.0;
    }
}

// Below a day the magnitude moves: days before 1899-12-30 keep their time of day forward.
double incSmall(double v, double count, double perDay) {
    // Scales to the unit before adding, so the count is added as a whole number: 1.5 plus 3 hours
    // is (36 + 3) / 24 = 1.625. Zero takes the second branch, so 6 hours after day 0 is stored as
    // -0.25, whose size still reads as 06:00.
    return v > 0 ? (perDay * v + count) / perDay : (perDay * v - count) / perDay;
}

std::int64_t julianDayNumber(int y, int m, int d) {
    // Is -1 for January and February and 0 for the other months, which counts those two as the end
    // of the previous year. This needs the division to truncate toward zero, as C++ integers do.
    const std::int64_t a = (m - 14) / 12;
    // Pure integer arithmetic in which each division must drop its remainder. 1970-01-01 gives
    // 2472377 + 336 - 51 + 1 - 32075 = 2440588.
    return (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 - (3 * ((y + 4900 + a) / 100)) / 4 + d - 32075;
}
double toJulian(double v) {
    const Parts p = decode(v);
    // A Julian day starts at noon, so midnight lies half a day below the day number: 1970-01-01
    // 00:00 is 2440587.5.
    return static_cast<double>(julianDayNumber(p.y, p.mo, p.d)) - 0.5 + TimePartOf(v);
}
// The day of jd + 0.5 and its fraction as the time (the noon-based day of a Julian date).
bool tryFromJulian(double jd, double& AValue) {
    // The negated comparison refuses a NaN too, and the limit keeps the conversion to a 64-bit
    // integer in range.
    if (!(std::fabs(jd) < 1e9))
        return false;
    const double shifted = jd + 0.5;
    // Floors, so that the fraction left for the time is never negative. 2440587.5 becomes day
    // 2440588 with fraction 0, and the integer steps below turn that day back into 1970-01-01.
    const double day = std::floor(shifted);
    std::int64_t l = static_cast<std::int64_t>(day) + 68569;
    const std::int64_t n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const std::int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const std::int64_t j = 80 * l / 2447;
    const auto d = static_cast<int>(l - 2447 * j / 80);
    l = j / 11;
    const auto mo = static_cast<int>(j + 2 - 12 * l);
    const auto y = static_cast<int>(100 * (n - 49) + i + l);
    if (!validDate(y, mo, d))
        return false;
    // Goes through combine, because dates before day 0 carry their time in the other direction.
    AValue = combine(encodeDate(y, mo, d), shifted - day);
    return true;
}

int compareValues(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

// Replaces the fields of v that APart sets and keeps the ones marked kLeave. The result is
// validated as a whole, so moving 31 January to month 2 raises an error rather than being
// adjusted.
double recode(double v, Parts APart) {
    const Parts base = decode(v);
    // Works on a copy so that the error below still knows which fields were left alone and takes
    // those from v.
    Parts p = APart;
    int* fields[] = {&p.y, &p.mo, &p.d, &p.h, &p.n, &p.s, &p.ms};
    const int bases[] = {base.y, base.mo, base.d, base.h, base.n, base.s, base.ms};
    for (int k = 0; k < 7; ++k)
        if (static_cast<std::uint16_t>(*fields[k]) == kLeave)
            *fields[k] = bases[k];
    double out = 0;
    if (!tryEncodeDateTime(p, out))
        invalidDateTime(APart, v);
    return out;
}
// The starting point of a recode: a caller overwrites just the fields it wants to change.
Parts leaveAll() { return Parts{kLeave, kLeave, kLeave, kLeave, kLeave, kLeave, kLeave}; }

// The anniversaries (month, day) of a pattern date.
std::vector<std::pair<int, int>> anniversaries(double APattern, std::int32_t APeriodType) {
    std::vector<std::pair<int, int>> out;
    const Parts p = decode(APattern);
    out.emplace_back(p.mo, p.d);
    // Period type 2 means two anniversaries a year, the second six months after the first: 15
    // March adds 15 September. Other values give one a year.
    if (APeriodType == 2) {
        const Parts half = decode(IncMonths(DatePartOf(APattern), 6));
        out.emplace_back(half.mo, half.d);
    }
    return out;
}

}  // namespace

// The shared values themselves sit in the unnamed namespace, so these four functions are the way
// in for other code and for the script properties defined at the end of Init.
double ApproxDaysPerMonth() { return daysPerMonth().load(); }
double ApproxDaysPerYear() { return daysPerYear().load(); }
void SetApproxDaysPerMonth(double AValue) { daysPerMonth().store(AValue); }
void SetApproxDaysPerYear(double AValue) { daysPerYear().store(AValue); }

// Finds the latest anniversary on or before ADate. The previous year is tried as well, because
// this year's may still lie ahead: for a 15 March pattern and 2024-02-01 the answer is 2023-03-15,
// or 2023-09-15 with period type 2.
double PrevAnniversary(double APattern, double ADate, std::int32_t APeriodType) {
    const int year = decode(ADate).y;
    double best = -1e18;
    for (int y : {year - 1, year})
        for (const auto& [mo, d] : anniversaries(APattern, APeriodType)) {
            const double c = encodeDate(y, mo, d);
            if (c <= ADate)
                best = std::max(best, c);
        }
    return best;
}

// The mirror image: the earliest anniversary on or after ADate, with the next year tried for dates
// late in the year. Candidates are midnights, so from day 0 on an ADate with a time of day on the
// anniversary itself moves to the following one.
double NextAnniversary(double APattern, double ADate, std::int32_t APeriodType) {
    const int year = decode(ADate).y;
    double best = 1e18;
    for (int y : {year, year + 1})
        for (const auto& [mo, d] : anniversaries(APattern, APeriodType)) {
            const double c = encodeDate(y, mo, d);
            if (c >= ADate)
                best = std::min(best, c);
        }
    return best;
}

void TQEDateUtilsLibrary::Init() {
    TQEClass& cls = Scripter().DefineClass(StaticClass());
    TRoutineRegistrar def(cls, *this);
    // Short names for the result kinds used in the registrations below; P marks routines that give
    // back no function result, only var arguments or an error.
    const TQETypeKind V = tkVariant, I = tkInteger, E = tkEnumeration, P = tkNone;

    // Parts and tests.
    def("DateOf", 1, V, [](void*, M& m) { date(m, DatePartOf(dt(m, 0))); });
    def("TimeOf", 1, V, [](void*, M& m) { date(m, TimePartOf(dt(m, 0))); });
    def("IsLeapYear", 1, V, [](void*, M& m) { boolean(m, core::format::IsLeapYear(decode(dt(m, 0)).y)); });
    // Noon itself counts as PM, since its hour is 12.
    def("IsPM", 1, V, [](void*, M& m) { boolean(m, decode(dt(m, 0)).h > 11); });
    def("IsValidDate", 3, V, [](void*, M& m) { boolean(m, validDate(w16(m, 0), w16(m, 1), w16(m, 2))); });
    def("IsValidTime", 4, V, [](void*, M& m) { boolean(m, validTime(w16(m, 0), w16(m, 1), w16(m, 2), w16(m, 3))); });
    def("IsValidDateTime", 7, V, [](void*, M& m) {
        boolean(m, validDate(w16(m, 0), w16(m, 1), w16(m, 2)) && validTime(w16(m, 3), w16(m, 4), w16(m, 5), w16(m, 6)));
    });
    def("IsValidDateDay", 2, V, [](void*, M& m) { boolean(m, validDateDay(w16(m, 0), w16(m, 1))); });
    def("IsValidDateWeek", 3, V, [](void*, M& m) { boolean(m, validDateWeek(w16(m, 0), w16(m, 1), w16(m, 2))); });
    def("IsValidDateMonthWeek", 4, V,
        [](void*, M& m) { boolean(m, validDateMonthWeek(w16(m, 0), w16(m, 1), w16(m, 2), w16(m, 3))); });
    def("WeeksInYear", 1, I, [](void*, M& m) { integer(m, weeksInAYear(decode(dt(m, 0)).y)); });
    def("WeeksInAYear", 1, I, [](void*, M& m) { integer(m, weeksInAYear(w16(m, 0))); });
    def("DaysInYear", 1, I, [](void*, M& m) { integer(m, daysInYear(decode(dt(m, 0)).y)); });
    def("DaysInAYear", 1, I, [](void*, M& m) { integer(m, daysInYear(w16(m, 0))); });
    def("DaysInMonth", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, core::format::DaysInAMonth(p.y, p.mo));
    });
    def("DaysInAMonth", 2, I, [](void*, M& m) { integer(m, core::format::DaysInAMonth(w16(m, 0), w16(m, 1))); });
    def("Today", 0, V, [](void*, M& m) { date(m, DatePartOf(ScriptNow())); });
    def("Yesterday", 0, V, [](void*, M& m) { date(m, DatePartOf(ScriptNow()) - 1); });
    def("Tomorrow", 0, V, [](void*, M& m) { date(m, DatePartOf(ScriptNow()) + 1); });
    def("IsToday", 1, V, [](void*, M& m) {
        // The current day is read once, so both ends of the range belong to the same day even if
        // midnight passes meanwhile. The range includes its start and excludes the next midnight.
        const double today = DatePartOf(ScriptNow()), v = dt(m, 0);
        boolean(m, v >= today && v < today + 1);
    });
    def("IsSameDay", 2, V, [](void*, M& m) {
        const double basis = DatePartOf(dt(m, 1)), v = dt(m, 0);
        boolean(m, v >= basis && v < basis + 1);
    });
    def("YearOf", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).y); });
    def("MonthOf", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).mo); });
    def("WeekOf", 1, I, [](void*, M& m) {
        int y, w, dow;
        decodeDateWeek(dt(m, 0), y, w, dow);
        integer(m, w);
    });
    def("DayOf", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).d); });
    def("HourOf", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).h); });
    def("MinuteOf", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).n); });
    def("SecondOf", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).s); });
    def("MilliSecondOf", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).ms); });

    // Period bounds.
    static const double kEndOfDay = timeValue(23, 59, 59, 999);
    def("StartOfTheYear", 1, V, [](void*, M& m) { date(m, encodeDate(decode(dt(m, 0)).y, 1, 1)); });
    // The end of a period is its last day at 23:59:59.999. combine puts the time on the right side
    // for days before 1899-12-30.
    def("EndOfTheYear", 1, V, [](void*, M& m) { date(m, combine(encodeDate(decode(dt(m, 0)).y, 12, 31), kEndOfDay)); });
    def("StartOfAYear", 1, V, [](void*, M& m) { date(m, encodeDate(w16(m, 0), 1, 1)); });
    def("EndOfAYear", 1, V, [](void*, M& m) { date(m, combine(encodeDate(w16(m, 0), 12, 31), kEndOfDay)); });
    def("StartOfTheMonth", 1, V, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        date(m, encodeDate(p.y, p.mo, 1));
    });
    def("EndOfTheMonth", 1, V, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        date(m, combine(encodeDate(p.y, p.mo, core::format::DaysInAMonth(p.y, p.mo)), kEndOfDay));
    });
    def("StartOfAMonth", 2, V, [](void*, M& m) { date(m, encodeDate(w16(m, 0), w16(m, 1), 1)); });
    def("EndOfAMonth", 2, V, [](void*, M& m) {
        const int y = w16(m, 0), mo = w16(m, 1);
        // The day handed to encodeDate is at least 1, whatever DaysInAMonth answers for a month
        // number outside the calendar.
        date(m, combine(encodeDate(y, mo, std::max(core::format::DaysInAMonth(y, mo), 1)), kEndOfDay));
    });
    // Goes back to Monday: a Wednesday has day number 3, so the date moves by -3 + 1 = -2 days.
    def("StartOfTheWeek", 1, V, [](void*, M& m) { date(m, DatePartOf(dt(m, 0)) - dayOfTheWeek(dt(m, 0)) + 1); });
    def("EndOfTheWeek", 1, V,
        [](void*, M& m) { date(m, combine(DatePartOf(dt(m, 0)) - dayOfTheWeek(dt(m, 0)) + 7, kEndOfDay)); });
    // The third argument picks the day of the week, so this is the start of that day, and
    // EndOfAWeek is the end of the same day; pass 1 and 7 for the limits of the whole week.
    def("StartOfAWeek", 3, V, [](void*, M& m) { date(m, encodeDateWeek(w16(m, 0), w16(m, 1), w16(m, 2))); });
    def("EndOfAWeek", 3, V,
        [](void*, M& m) { date(m, combine(encodeDateWeek(w16(m, 0), w16(m, 1), w16(m, 2)), kEndOfDay)); });
    def("StartOfTheDay", 1, V, [](void*, M& m) { date(m, DatePartOf(dt(m, 0))); });
    def("EndOfTheDay", 1, V, [](void*, M& m) { date(m, combine(DatePartOf(dt(m, 0)), kEndOfDay)); });

    // Positions within a period.
    def("MonthOfTheYear", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).mo); });
    def("DayOfTheYear", 1, I, [](void*, M& m) { integer(m, dayOfTheYear(dt(m, 0))); });
    // Counts full days before the current one, hence the - 1: 1 February at 05:00 is day 32 and
    // gives 31 * 24 + 5 = 749. The LL constant moves the arithmetic to 64 bits.
    def("HourOfTheYear", 1, I,
        [](void*, M& m) { integer(m, (dayOfTheYear(dt(m, 0)) - 1) * 24LL + decode(dt(m, 0)).h); });
    def("MinuteOfTheYear", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, ((dayOfTheYear(dt(m, 0)) - 1) * 24LL + p.h) * 60 + p.n);
    });
    def("SecondOfTheYear", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, (((dayOfTheYear(dt(m, 0)) - 1) * 24LL + p.h) * 60 + p.n) * 60 + p.s);
    });
    def("MilliSecondOfTheYear", 1, V, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        // A year has more milliseconds than 32 bits can hold, so this one returns a 64-bit value
        // even early in January, unlike its neighbours, which go through integer.
        m.ReturnOutputArg(Variant(static_cast<long long>(
            ((((dayOfTheYear(dt(m, 0)) - 1) * 24LL + p.h) * 60 + p.n) * 60 + p.s) * 1000 + p.ms)));
    });
    def("DayOfTheMonth", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).d); });
    def("HourOfTheMonth", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, (p.d - 1) * 24LL + p.h);
    });
    def("MinuteOfTheMonth", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, ((p.d - 1) * 24LL + p.h) * 60 + p.n);
    });
    def("SecondOfTheMonth", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, (((p.d - 1) * 24LL + p.h) * 60 + p.n) * 60 + p.s);
    });
    def("MilliSecondOfTheMonth", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        // During the 25th day the count passes 2147483647, and integer then switches to a 64-bit
        // result.
        integer(m, ((((p.d - 1) * 24LL + p.h) * 60 + p.n) * 60 + p.s) * 1000 + p.ms);
    });
    def("DayOfTheWeek", 1, I, [](void*, M& m) { integer(m, dayOfTheWeek(dt(m, 0))); });
    def("HourOfTheWeek", 1, I,
        [](void*, M& m) { integer(m, (dayOfTheWeek(dt(m, 0)) - 1) * 24LL + decode(dt(m, 0)).h); });
    def("MinuteOfTheWeek", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, ((dayOfTheWeek(dt(m, 0)) - 1) * 24LL + p.h) * 60 + p.n);
    });
    def("SecondOfTheWeek", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, (((dayOfTheWeek(dt(m, 0)) - 1) * 24LL + p.h) * 60 + p.n) * 60 + p.s);
    });
    def("MilliSecondOfTheWeek", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, ((((dayOfTheWeek(dt(m, 0)) - 1) * 24LL + p.h) * 60 + p.n) * 60 + p.s) * 1000 + p.ms);
    });
    def("HourOfTheDay", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).h); });
    def("MinuteOfTheDay", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, p.h * 60 + p.n);
    });
    def("SecondOfTheDay", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, p.h * 3600 + p.n * 60 + p.s);
    });
    def("MilliSecondOfTheDay", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        // Stays below 86400000, so plain int arithmetic is enough here.
        integer(m, (p.h * 3600 + p.n * 60 + p.s) * 1000 + p.ms);
    });
    def("MinuteOfTheHour", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).n); });
    def("SecondOfTheHour", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, p.n * 60 + p.s);
    });
    def("MilliSecondOfTheHour", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, p.n * 60000 + p.s * 1000 + p.ms);
    });
    def("SecondOfTheMinute", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).s); });
    def("MilliSecondOfTheMinute", 1, I, [](void*, M& m) {
        const Parts p = decode(dt(m, 0));
        integer(m, p.s * 1000 + p.ms);
    });
    def("MilliSecondOfTheSecond", 1, I, [](void*, M& m) { integer(m, decode(dt(m, 0)).ms); });

    // Distances: within-past, between, span; each Years .. MilliSeconds.
    static const char* const kUnits[] = {"Years", "Months",  "Weeks",   "Days",
                                         "Hours", "Minutes", "Seconds", "MilliSeconds"};
    // Each entry fixes its unit number, so the tables, kUnits and the cases of unitSpan must keep
    // one order. Part units are dropped before the comparison: 13.9 days are 1.98 weeks, which
    // count as 1 and so lie within one week.
    static const TRoutine kWithin[] = {
        [](void*, M& m) { boolean(m, whole(unitSpan(span(m), 0)) <= m.GetInputArgAsInteger(2)); },
        [](void*, M& m) { boolean(m, whole(unitSpan(span(m), 1)) <= m.GetInputArgAsInteger(2)); },
        [](void*, M& m) { boolean(m, whole(unitSpan(span(m), 2)) <= m.GetInputArgAsInteger(2)); },
        [](void*, M& m) { boolean(m, whole(unitSpan(span(m), 3)) <= m.GetInputArgAsInteger(2)); },
        [](void*, M& m) { boolean(m, whole(unitSpan(span(m), 4)) <= m.GetInputArgAsInteger(2)); },
        [](void*, M& m) { boolean(m, whole(unitSpan(span(m), 5)) <= m.GetInputArgAsInteger(2)); },
        [](void*, M& m) { boolean(m, whole(unitSpan(span(m), 6)) <= m.GetInputArgAsInteger(2)); },
        [](void*, M& m) { boolean(m, whole(unitSpan(span(m), 7)) <= m.GetInputArgAsInteger(2)); },
    };
    // Counts completed units only: two dates 47 hours apart are 1 day apart here and about 1.96 in
    // DaySpan.
    static const TRoutine kBetween[] = {
        [](void*, M& m) { integer(m, whole(unitSpan(span(m), 0))); },
        [](void*, M& m) { integer(m, whole(unitSpan(span(m), 1))); },
        [](void*, M& m) { integer(m, whole(unitSpan(span(m), 2))); },
        [](void*, M& m) { integer(m, whole(unitSpan(span(m), 3))); },
        [](void*, M& m) { integer(m, whole(unitSpan(span(m), 4))); },
        [](void*, M& m) { integer(m, whole(unitSpan(span(m), 5))); },
        [](void*, M& m) { integer(m, whole(unitSpan(span(m), 6))); },
        [](void*, M& m) { integer(m, whole(unitSpan(span(m), 7))); },
    };
    static const TRoutine kSpan[] = {
        [](void*, M& m) { num(m, unitSpan(span(m), 0)); }, [](void*, M& m) { num(m, unitSpan(span(m), 1)); },
        [](void*, M& m) { num(m, unitSpan(span(m), 2)); }, [](void*, M& m) { num(m, unitSpan(span(m), 3)); },
        [](void*, M& m) { num(m, unitSpan(span(m), 4)); }, [](void*, M& m) { num(m, unitSpan(span(m), 5)); },
        [](void*, M& m) { num(m, unitSpan(span(m), 6)); }, [](void*, M& m) { num(m, unitSpan(span(m), 7)); },
    };
    // These names use the singular, so they cannot be built from kUnits as the other two families
    // are; the order still has to match kSpan.
    static const char* const kSpanNames[] = {"YearSpan", "MonthSpan",  "WeekSpan",   "DaySpan",
                                             "HourSpan", "MinuteSpan", "SecondSpan", "MilliSecondSpan"};
    for (int u = 0; u < 8; ++u)
        def(std::string("WithinPast") + kUnits[u], 3, V, kWithin[u]);
    // The first four units, years to days, are declared as integer results and the finer ones as
    // variants.
    for (int u = 0; u < 8; ++u)
        def(std::string(kUnits[u]) + "Between", 2, u < 4 ? I : V, kBetween[u]);
    for (int u = 0; u < 8; ++u)
        def(kSpanNames[u], 2, V, kSpan[u]);

    // Increments.
    def("IncYear", 2, V, [](void*, M& m) { date(m, IncMonths(dt(m, 0), 12 * m.GetInputArgAsInteger(1))); });
    // Weeks and days are whole numbers in this representation, so a plain addition leaves the time
    // alone for dates from day 0 on; hours and smaller units go through incSmall.
    def("IncWeek", 2, V, [](void*, M& m) { date(m, dt(m, 0) + 7.0 * m.GetInputArgAsInteger(1)); });
    def("IncDay", 2, V, [](void*, M& m) { date(m, dt(m, 0) + m.GetInputArgAsInteger(1)); });
    def("IncHour", 2, V, [](void*, M& m) { date(m, incSmall(dt(m, 0), m.GetInputArgAsInteger(1), 24)); });
    def("IncMonth", 2, V, [](void*, M& m) { date(m, IncMonths(dt(m, 0), m.GetInputArgAsInteger(1))); });
    def("IncMinute", 2, V, [](void*, M& m) { date(m, incSmall(dt(m, 0), m.GetInputArgAsInteger(1), 1440)); });
    def("IncSecond", 2, V, [](void*, M& m) { date(m, incSmall(dt(m, 0), m.GetInputArgAsInteger(1), 86400)); });
    def("IncMilliSecond", 2, V,
        [](void*, M& m) { date(m, incSmall(dt(m, 0), m.GetInputArgAsInteger(1), 86400000.0)); });

    // Encoding and decoding.
    def("EncodeDateTime", 7, V, [](void*, M& m) {
        const Parts p{w16(m, 0), w16(m, 1), w16(m, 2), w16(m, 3), w16(m, 4), w16(m, 5), w16(m, 6)};
        double v = 0;
        if (!tryEncodeDateTime(p, v))
            invalidDateTime(p, 0);
        date(m, v);
    });
    def("DecodeDateTime", 8, P, [](void*, M& m) {
        // All parts are decoded before the first var argument is written, so passing the same
        // variable as input and output does not disturb the later parts.
        const Parts p = decode(dt(m, 0));
        const int values[] = {p.y, p.mo, p.d, p.h, p.n, p.s, p.ms};
        for (int k = 0; k < 7; ++k)
            m.SetInputArg(k + 1, Variant(values[k]));
    }).SetVarArgs({1, 2, 3, 4, 5, 6, 7});
    def("EncodeDateWeek", 3, V, [](void*, M& m) { date(m, encodeDateWeek(w16(m, 0), w16(m, 1), w16(m, 2))); });
    def("DecodeDateWeek", 4, P, [](void*, M& m) {
        int y, w, dow;
        decodeDateWeek(dt(m, 0), y, w, dow);
        m.SetInputArg(1, Variant(y));
        m.SetInputArg(2, Variant(w));
        m.SetInputArg(3, Variant(dow));
    }).SetVarArgs({1, 2, 3});
    def("EncodeDateDay", 2, V, [](void*, M& m) {
        const int y = w16(m, 0), doy = w16(m, 1);
        if (!validDateDay(y, doy))
            invalidDateDay(y, doy);
        // Day 1 is 1 January itself, hence the - 1: day 60 of 2024 is 29 February.
        date(m, encodeDate(y, 1, 1) + doy - 1);
    });
    def("DecodeDateDay", 3, P, [](void*, M& m) {
        const double v = dt(m, 0);
        m.SetInputArg(1, Variant(decode(v).y));
        m.SetInputArg(2, Variant(dayOfTheYear(v)));
    }).SetVarArgs({1, 2});
    def("EncodeDateMonthWeek", 4, V, [](void*, M& m) {
        const int y = w16(m, 0), mo = w16(m, 1), w = w16(m, 2), dow = w16(m, 3);
        if (!validDateMonthWeek(y, mo, w, dow))
            invalidDateMonthWeek(y, mo, w, dow);
        date(m, encodeDateMonthWeekUnchecked(y, mo, w, dow));
    });
    def("DecodeDateMonthWeek", 5, P, [](void*, M& m) {
        int y, mo, w, dow;
        decodeDateMonthWeek(dt(m, 0), y, mo, w, dow);
        m.SetInputArg(1, Variant(y));
        m.SetInputArg(2, Variant(mo));
        m.SetInputArg(3, Variant(w));
        m.SetInputArg(4, Variant(dow));
    }).SetVarArgs({1, 2, 3, 4});
    def("TryEncodeDateTime", 8, V, [](void*, M& m) {
        const Parts p{w16(m, 0), w16(m, 1), w16(m, 2), w16(m, 3), w16(m, 4), w16(m, 5), w16(m, 6)};
        // The old value of the var argument is only a starting value; tryEncodeDateTime replaces
        // it once the date part proves valid.
        double v = ToDouble(m.GetInputArg(7));
        const bool ok = tryEncodeDateTime(p, v);
        // The argument is also updated when only the time is wrong: it then holds the date at
        // 00:00 while the function returns False. An invalid date puts the old value back
        // unchanged.
        m.SetInputArg(7, ok || validDate(p.y, p.mo, p.d) ? Variant::Date(v) : m.GetInputArg(7));
        boolean(m, ok);
    }).SetVarArgs({7});
    def("TryEncodeDateWeek", 4, V, [](void*, M& m) {
        // The result argument sits at position 2, between the week and the day of week, so the day
        // is read from position 3.
        const int y = w16(m, 0), w = w16(m, 1), dow = w16(m, 3);
        const bool ok = validDateWeek(y, w, dow);
        m.SetInputArg(2, ok ? Variant::Date(encodeDateWeekUnchecked(y, w, dow)) : m.GetInputArg(2));
        boolean(m, ok);
    }).SetVarArgs({2});
    def("TryEncodeDateDay", 3, V, [](void*, M& m) {
        const int y = w16(m, 0), doy = w16(m, 1);
        const bool ok = validDateDay(y, doy);
        m.SetInputArg(2, ok ? Variant::Date(encodeDate(y, 1, 1) + doy - 1) : m.GetInputArg(2));
        boolean(m, ok);
    }).SetVarArgs({2});
    def("TryEncodeDateMonthWeek", 5, V, [](void*, M& m) {
        const int y = w16(m, 0), mo = w16(m, 1), w = w16(m, 2), dow = w16(m, 3);
        const bool ok = validDateMonthWeek(y, mo, w, dow);
        m.SetInputArg(4, ok ? Variant::Date(encodeDateMonthWeekUnchecked(y, mo, w, dow)) : m.GetInputArg(4));
        boolean(m, ok);
    }).SetVarArgs({4});

    // Recoding.
    static const TRoutine kRecodeOne[] = {
        [](void*, M& m) {
            Parts p = leaveAll();
            p.y = w16(m, 1);
            date(m, recode(dt(m, 0), p));
        },
        [](void*, M& m) {
            Parts p = leaveAll();
            p.mo = w16(m, 1);
            date(m, recode(dt(m, 0), p));
        },
        [](void*, M& m) {
            Parts p = leaveAll();
            p.d = w16(m, 1);
            date(m, recode(dt(m, 0), p));
        },
        [](void*, M& m) {
            Parts p = leaveAll();
            p.h = w16(m, 1);
            date(m, recode(dt(m, 0), p));
        },
        [](void*, M& m) {
            Parts p = leaveAll();
            p.n = w16(m, 1);
            date(m, recode(dt(m, 0), p));
        },
        [](void*, M& m) {
            Parts p = leaveAll();
            p.s = w16(m, 1);
            date(m, recode(dt(m, 0), p));
        },
        [](void*, M& m) {
            Parts p = leaveAll();
            p.ms = w16(m, 1);
            date(m, recode(dt(m, 0), p));
        },
    };
    static const char* const kRecodeNames[] = {"RecodeYear",   "RecodeMonth",  "RecodeDay",        "RecodeHour",
                                               "RecodeMinute", "RecodeSecond", "RecodeMilliSecond"};
    for (int k = 0; k < 7; ++k)
        def(kRecodeNames[k], 2, V, kRecodeOne[k]);
    def("RecodeDate", 4, V, [](void*, M& m) {
        Parts p = leaveAll();
        p.y = w16(m, 1);
        p.mo = w16(m, 2);
        p.d = w16(m, 3);
        date(m, recode(dt(m, 0), p));
    });
    def("RecodeTime", 5, V, [](void*, M& m) {
        Parts p = leaveAll();
        p.h = w16(m, 1);
        p.n = w16(m, 2);
        p.s = w16(m, 3);
        p.ms = w16(m, 4);
        date(m, recode(dt(m, 0), p));
    });
    def("RecodeDateTime", 8, V, [](void*, M& m) {
        // Each of the seven parts may be RecodeLeaveFieldAsIs, which keeps that field of the first
        // argument.
        date(m, recode(dt(m, 0), Parts{w16(m, 1), w16(m, 2), w16(m, 3), w16(m, 4), w16(m, 5), w16(m, 6), w16(m, 7)}));
    });
    def("TryRecodeDateTime", 9, V, [](void*, M& m) {
        const double v = dt(m, 0);
        const Parts base = decode(v);
        Parts p{w16(m, 1), w16(m, 2), w16(m, 3), w16(m, 4), w16(m, 5), w16(m, 6), w16(m, 7)};
        int* fields[] = {&p.y, &p.mo, &p.d, &p.h, &p.n, &p.s, &p.ms};
        const int bases[] = {base.y, base.mo, base.d, base.h, base.n, base.s, base.ms};
        // Fills the marked fields from the date, as recode does, but here a bad combination leads
        // to a False result instead of an error.
        for (int k = 0; k < 7; ++k)
            if (*fields[k] == kLeave)
                *fields[k] = bases[k];
        double out = ToDouble(m.GetInputArg(8));
        const bool ok = tryEncodeDateTime(p, out);
        // Follows the rule of TryEncodeDateTime: a valid date with an invalid time still stores
        // the date, and an invalid date leaves the argument's value as it was.
        m.SetInputArg(8, ok || validDate(p.y, p.mo, p.d) ? Variant::Date(out) : m.GetInputArg(8));
        boolean(m, ok);
    }).SetVarArgs({8});

    // Comparisons.
    def("CompareDateTime", 2, E, [](void*, M& m) {
        const double a = dt(m, 0), b = dt(m, 1);
        // Values less than one millisecond apart count as equal; otherwise the result is -1 or 1.
        // The test runs before compareValues so that rounding noise does not decide the order.
        integer(m, std::fabs(a - b) < kOneMillisecond ? 0 : compareValues(a, b));
    });
    def("SameDateTime", 2, V, [](void*, M& m) { boolean(m, std::fabs(dt(m, 0) - dt(m, 1)) < kOneMillisecond); });
    def("CompareDate", 2, E,
        [](void*, M& m) { integer(m, compareValues(DatePartOf(dt(m, 0)), DatePartOf(dt(m, 1)))); });
    def("SameDate", 2, V, [](void*, M& m) { boolean(m, DatePartOf(dt(m, 0)) == DatePartOf(dt(m, 1))); });
    def("CompareTime", 2, E, [](void*, M& m) {
        const double a = TimePartOf(dt(m, 0)), b = TimePartOf(dt(m, 1));
        integer(m, std::fabs(a - b) < kOneMillisecond ? 0 : compareValues(a, b));
    });
    def("SameTime", 2, V,
        [](void*, M& m) { boolean(m, std::fabs(TimePartOf(dt(m, 0)) - TimePartOf(dt(m, 1))) < kOneMillisecond); });

    // Day of week in a month.
    def("NthDayOfWeek", 1, I, [](void*, M& m) { integer(m, (decode(dt(m, 0)).d - 1) / 7 + 1); });
    def("DecodeDayOfWeekInMonth", 5, P, [](void*, M& m) {
        const double v = dt(m, 0);
        const Parts p = decode(v);
        m.SetInputArg(1, Variant(p.y));
        m.SetInputArg(2, Variant(p.mo));
        // Days 1 to 7 hold the first of each weekday, 8 to 14 the second, and so on: day 15 gives
        // 14 / 7 + 1 = 3.
        m.SetInputArg(3, Variant((p.d - 1) / 7 + 1));
        m.SetInputArg(4, Variant(dayOfTheWeek(v)));
    }).SetVarArgs({1, 2, 3, 4});
    def("EncodeDayOfWeekInMonth", 4, V, [](void*, M& m) {
        const int y = w16(m, 0), mo = w16(m, 1), nth = w16(m, 2), dow = w16(m, 3);
        double v = 0;
        if (!tryEncodeDayOfWeekInMonth(y, mo, nth, dow, v))
            invalidDayOfWeekInMonth(y, mo, nth, dow);
        date(m, v);
    });
    def("TryEncodeDayOfWeekInMonth", 5, V, [](void*, M& m) {
        double v = 0;
        const bool ok = tryEncodeDayOfWeekInMonth(w16(m, 0), w16(m, 1), w16(m, 2), w16(m, 3), v);
        // v is only set on success, so on failure the argument gets its own value back rather than
        // day 0.
        m.SetInputArg(4, ok ? Variant::Date(v) : m.GetInputArg(4));
        boolean(m, ok);
    }).SetVarArgs({4});

    // Calendar errors.
    def("InvalidDateTimeError", 8, P, [](void*, M& m) {
        // Parts marked as left alone are shown from the date in the last argument, or as "?" if
        // that date is 0.
        invalidDateTime(Parts{w16(m, 0), w16(m, 1), w16(m, 2), w16(m, 3), w16(m, 4), w16(m, 5), w16(m, 6)}, dt(m, 7));
    });
    def("InvalidDateWeekError", 3, P, [](void*, M& m) { invalidDateWeek(w16(m, 0), w16(m, 1), w16(m, 2)); });
    def("InvalidDateDayError", 2, P, [](void*, M& m) { invalidDateDay(w16(m, 0), w16(m, 1)); });
    def("InvalidDateMonthWeekError", 4, P,
        [](void*, M& m) { invalidDateMonthWeek(w16(m, 0), w16(m, 1), w16(m, 2), w16(m, 3)); });
    def("InvalidDayOfWeekInMonthError", 4, P,
        [](void*, M& m) { invalidDayOfWeekInMonth(w16(m, 0), w16(m, 1), w16(m, 2), w16(m, 3)); });

    // Julian and Unix dates.
    def("DateTimeToJulianDate", 1, V, [](void*, M& m) { num(m, toJulian(dt(m, 0))); });
    def("JulianDateToDateTime", 1, V, [](void*, M& m) {
        const double jd = m.GetInputArgAsFloat(0);
        double v = 0;
        if (!tryFromJulian(jd, v))
            invalidJulian(jd);
        date(m, v);
    });
    def("TryJulianDateToDateTime", 2, V, [](void*, M& m) {
        double v = 0;
        const bool ok = tryFromJulian(m.GetInputArgAsFloat(0), v);
        m.SetInputArg(1, ok ? Variant::Date(v) : m.GetInputArg(1));
        boolean(m, ok);
    }).SetVarArgs({1});
    // The modified count starts at midnight and has a smaller origin: 1970-01-01 is 2440587.5 -
    // 2400000.5 = 40587.
    def("DateTimeToModifiedJulianDate", 1, V, [](void*, M& m) { num(m, toJulian(dt(m, 0)) - 2400000.5); });
    def("ModifiedJulianDateToDateTime", 1, V, [](void*, M& m) {
        // The offset goes on first, so the error message shows the full Julian value, not the
        // modified one the script passed.
        const double jd = m.GetInputArgAsFloat(0) + 2400000.5;
        double v = 0;
        if (!tryFromJulian(jd, v))
            invalidJulian(jd);
        date(m, v);
    });
    def("TryModifiedJulianDateToDateTime", 2, V, [](void*, M& m) {
        double v = 0;
        const bool ok = tryFromJulian(m.GetInputArgAsFloat(0) + 2400000.5, v);
        m.SetInputArg(1, ok ? Variant::Date(v) : m.GetInputArg(1));
        boolean(m, ok);
    }).SetVarArgs({1});
    // 25569 is the day number of 1970-01-01, so day 25570 gives 86400. Rounding comes before the
    // conversion to an integer, as the product may fall just short of a whole second. The result
    // is a 32-bit integer.
    def("DateTimeToUnix", 1, V, [](void*, M& m) {
        m.ReturnOutputArg(Variant(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(RoundToInt64((dt(m, 0) - 25569.0) * 86400.0)))));
    });
    // Takes a float and does not round, so parts of a second survive: 43200 gives 25569.5, noon on
    // the first day.
    def("UnixToDateTime", 1, V, [](void*, M& m) { date(m, m.GetInputArgAsFloat(0) / 86400.0 + 25569.0); });

    // Trade dates and anniversaries.
    def("TradeDateToDate", 1, I,
        [](void*, M& m) { date(m, secquery::DecodeTradeDate(static_cast<std::int32_t>(ToInt64(m.GetInputArg(0))))); });
    def("DateToTradeDate", 1, I, [](void*, M& m) { integer(m, secquery::EncodeTradeDate(m.GetInputArgAsFloat(0))); });
    def("TradeDateCount", 2, I, [](void*, M& m) {
        integer(m, secquery::CountTradeDates(static_cast<std::int32_t>(ToInt64(m.GetInputArg(0))),
                                             static_cast<std::int32_t>(ToInt64(m.GetInputArg(1)))));
    });
    // The result goes back as a plain number, not as a date-typed value, so a script that needs a
    // date has to convert it. NextDate does the same.
    def("PrevDate", 3, V, [](void*, M& m) {
        num(m, PrevAnniversary(m.GetInputArgAsFloat(0), m.GetInputArgAsFloat(1),
                               static_cast<std::int32_t>(ToInt64(m.GetInputArg(2)))));
    });
    def("NextDate", 3, V, [](void*, M& m) {
        num(m, NextAnniversary(m.GetInputArgAsFloat(0), m.GetInputArgAsFloat(1),
                               static_cast<std::int32_t>(ToInt64(m.GetInputArg(2)))));
    });

    // Each property has a reader and a writer on the process-wide value. A new length applies at
    // once to the year or month forms of the WithinPast, Between and Span routines.
    cls.DefineProp("ApproxDaysPerMonth", tkVariant,
                   TMachineProc{[](void*, M& m) { num(m, ApproxDaysPerMonth()); }, this},
                   TMachineProc{[](void*, M& m) { SetApproxDaysPerMonth(m.GetInputArgAsFloat(0)); }, this});
    cls.DefineProp("ApproxDaysPerYear", tkVariant, TMachineProc{[](void*, M& m) { num(m, ApproxDaysPerYear()); }, this},
                   TMachineProc{[](void*, M& m) { SetApproxDaysPerYear(m.GetInputArgAsFloat(0)); }, this});

    // The day numbers match dayOfTheWeek, with Monday as 1 and Sunday as 7, so scripts can compare
    // them with DayOfTheWeek and pass them to the week encoders.
    static const std::pair<const char*, int> kIntegers[] = {
        {"DaysPerWeek", 7},       {"WeeksPerFortnight", 2},     {"MonthsPerYear", 12}, {"YearsPerDecade", 10},
        {"YearsPerCentury", 100}, {"YearsPerMillennium", 1000}, {"DayMonday", 1},      {"DayTuesday", 2},
        {"DayWednesday", 3},      {"DayThursday", 4},           {"DayFriday", 5},      {"DaySaturday", 6},
        {"DaySunday", 7},
    };
    for (const auto& [name, value] : kIntegers)
        Scripter().AddConstant(name, Variant(value));
    // Fractions of a day, ready to be added to a date-time or multiplied by a count.
    Scripter().AddConstant("OneHour", Variant(1.0 / 24));
    Scripter().AddConstant("OneMinute", Variant(1.0 / 1440));
    Scripter().AddConstant("OneSecond", Variant(1.0 / 86400));
    Scripter().AddConstant("OneMillisecond", Variant(1.0 / 86400000));
    // Exposed as an ordinary integer; w16 brings it back unchanged as kLeave when a script passes
    // it to a recode routine.
    Scripter().AddConstant("RecodeLeaveFieldAsIs", Variant(int{kLeave}));
}

}  // namespace screener::libraries
