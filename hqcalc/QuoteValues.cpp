/*
 * Converts between yyyymmdd and hhmmss numbers, calendar parts and date-times, and sorts out zero
 * and absent values. The number-based encoders check their input with IsValidDate and then call
 * EncodeDateTimeParts, which counts days through DaysFromCivil; DecodeDateParts runs the same
 * arithmetic backwards. Bad input is reported differently by each function: as 0, false or an
 * exception.
 */
#include "hqcalc/QuoteValues.h"

#include "platform/text/Text.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace hqcalc {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so the leap day comes last and month lengths follow one
    // formula. 1970-01-01 becomes year 1969, day 306 of that year, and the result is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr int64_t kEpochOffset = 25569;  // days from 1899-12-30 (day 0 of date-times) to 1970-01-01

// The digits of a whole, non-negative number below 10^15 (its shortest
// decimal form); empty for any other value.
std::string WholeDigits(double x) {
    // NaN fails the range test too; below 10^15 a double holds whole numbers exactly, so the cast
    // loses nothing.
    if (!(x >= 0 && x < 1e15) || x != std::floor(x))
        return {};
    return std::to_string(static_cast<int64_t>(x));
}

int32_t Digits(const std::string& s, std::size_t pos, std::size_t n) {
    return platform::text::parseInt32(s.substr(pos, n)).value_or(0);
}

}  // namespace

bool IsZeroValue(double x) { return std::fabs(x) <= 0.00000001; }

bool IsInvalidValue(double x) { return std::isnan(x) || std::fabs(x) >= 1.79769313486232E307; }

bool IsZeroOrInvalidValue(double x) {
    // 1.79769313486232E308 lies above the largest double: only infinities reach it.
    return std::isnan(x) || std::isinf(x) || std::fabs(x) <= 0.00000001;
}

bool IsValidDate(int32_t AYear, int32_t AMonth, int32_t ADay) {
    if (AYear < 1 || AYear > 9999 || AMonth < 1 || AMonth > 12 || ADay < 1)
        return false;
    static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0;
    return ADay <= kDays[AMonth - 1] + (AMonth == 2 && leap ? 1 : 0);
}

double EncodeDateTimeParts(int32_t AYear, int32_t AMonth, int32_t ADay, int32_t AHour, int32_t AMinute,
                           int32_t ASecond) {
    const double days = static_cast<double>(DaysFromCivil(AYear, AMonth, ADay) + kEpochOffset);
    return days + (AHour * 3600 + AMinute * 60 + ASecond) / 86400.0;
}

bool DecodeDateParts(double ADateTime, int32_t& AYear, int32_t& AMonth, int32_t& ADay) {
    // The upper bound is the day after 9999-12-31, exclusive, so any time on that last day still
    // decodes.
    if (!(ADateTime >= -693593 && ADateTime < 2958466))  // 0001-01-01 .. 9999-12-31
        return false;
    // Floor, not truncation, keeps dates before day 0 right: -0.25 is 18:00 on day -1, matching
    // how EncodeDateTimeParts adds the time of day.
    const int64_t z = static_cast<int64_t>(std::floor(ADateTime)) - kEpochOffset + 719468;
    // Subtracting 146096 makes the division round down for negative z; an era is 400 years, or
    // 146097 days.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out the leap days passed so far, so that dividing by 365 gives the year
    // within the era, 0 to 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    ADay = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    AMonth = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    AYear = static_cast<int32_t>(yoe + era * 400 + (AMonth <= 2));
    return true;
}

double IntDateTimeToDateTime(int32_t AIntDate, int32_t AIntTime) {
    const int32_t y = AIntDate / 10000, m = AIntDate / 100 % 100, d = AIntDate % 100;
    if (AIntDate <= 0 || !IsValidDate(y, m, d))
        return 0;
    const int32_t h = AIntTime / 10000, mi = AIntTime / 100 % 100, s = AIntTime % 100;
    // A bad time costs only the time of day: 20240131 with 250000 gives midnight of 2024-01-31.
    if (AIntTime < 0 || h > 23 || mi > 59 || s > 59)
        return EncodeDateTimeParts(y, m, d, 0, 0, 0);
    return EncodeDateTimeParts(y, m, d, h, mi, s);
}

int32_t DateTimeToDateInt(double ADateTime) {
    int32_t y, m, d;
    return DecodeDateParts(ADateTime, y, m, d) ? y * 10000 + m * 100 + d : 0;
}

double DateIntToDateTime(int32_t ADate) {
    const int32_t y = ADate / 10000, m = ADate / 100 % 100, d = ADate % 100;
    // Unlike IntDateTimeToDateTime, which returns 0 here, a bad date throws, so callers must be
    // ready for the exception.
    if (ADate <= 0 || !IsValidDate(y, m, d))
        throw std::invalid_argument("'" + std::to_string(ADate) + "' is not a valid date");
    return EncodeDateTimeParts(y, m, d, 0, 0, 0);
}

double EncodeQuoteDateTime(double ATime, double ADate) {
    std::string time = WholeDigits(ATime);
    const std::string date = WholeDigits(ADate);
    if ((time.size() != 5 && time.size() != 6) || date.size() != 8)
        return 0;
    // A number loses its leading zero: 93000 becomes "093000", read as 09, 30 and 00. Times before
    // 01:00:00 have fewer than five digits and were already answered with 0.
    if (time.size() == 5)
        time.insert(0, "0");
    const int32_t y = Digits(date, 0, 4), m = Digits(date, 4, 2), d = Digits(date, 6, 2);
    const int32_t h = Digits(time, 0, 2), mi = Digits(time, 2, 2), s = Digits(time, 4, 2);
    if (!IsValidDate(y, m, d) || h > 23 || mi > 59 || s > 59)
        return 0;
    return EncodeDateTimeParts(y, m, d, h, mi, s);
}

}  // namespace hqcalc
