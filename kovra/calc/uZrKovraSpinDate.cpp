/*
 * Steps, prints and parses day numbers to suit a frequency. FormatSpinDate and ParseSpinDate both
 * take their layout from GetDateFormatByFreq, and a parsed day goes through NormalizeSpinDate
 * before it is handed back. StepSpinDate moves one period from the current day, landing on a
 * month's end for the month-based frequencies. Nothing is kept between calls.
 */
#include "kovra/calc/uZrKovraSpinDate.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kovra/core/ZrKovraDates.h"

namespace kovra {

namespace {

using F = TZrKovraFreqType;

// Upper case, because ParseSpinDate raises typed names before comparing; FormatSpinDate lowers the
// second and third letters.
const char* const kSpinMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool isSpinSeparator(char c) { return c == ' ' || c == '-' || c == '/'; }

// Month steps on the month number; the result is the month's last day.
int spinMonthStep(int ADay, int AMonths) {
    int y, m, d;
    DecodeKovraDay(ADay, y, m, d);
    // The day of the month is dropped, so a step from 31 January cannot fall on a missing date.
    // November plus 3 is month 14, which becomes February of the next year; January minus 3 is -2,
    // which becomes October of the year before.
    m += AMonths;
    while (m > 12) {
        m -= 12;
        ++y;
    }
    while (m < 1) {
        m += 12;
        --y;
    }
    return KovraMonthEnd(y, m);
}

bool spinInteger(std::string_view s, int& out) {
    if (s.empty())
        return false;
    // from_chars would take a minus sign, so digits are checked first; a number too large for int
    // fails through r.ec.
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

}  // namespace

// Month-based frequencies, ftYearly included, move to the end of the day's own month, while
// ftAnnual goes to the year's end: 12 May gives 31 May for ftQuarterly and 31 December for
// ftAnnual. ftDaily moves back to a workday.
int NormalizeSpinDate(TZrKovraFreqType AFreq, int ADay) {
    int y, m, d;
    switch (AFreq) {
        case F::ftDaily:
            while (!IsWorkday(ADay))
                --ADay;
            return ADay;
        case F::ftMonthly:
        case F::ftQuarterly:
        case F::ftSemiAnnual:
        case F::ftYearly:
            DecodeKovraDay(ADay, y, m, d);
            return KovraMonthEnd(y, m);
        case F::ftAnnual:
            DecodeKovraDay(ADay, y, m, d);
            return EncodeKovraDay(y, 12, 31);
        default:
            return ADay;
    }
}

int StepSpinDate(TZrKovraFreqType AFreq, int ADay, bool AUp) {
    const int sign = AUp ? 1 : -1;
    int y, m, d;
    switch (AFreq) {
        case F::ftEveryday:
            return ADay + sign;
        case F::ftDaily:
            // Down takes the nearest workday before ADay. Up must advance before it tests, or a
            // day that is already a workday would stay put.
            if (!AUp)
                return NormalizeSpinDate(AFreq, ADay - 1);
            do
                ++ADay;
            while (!IsWorkday(ADay));
            return ADay;
        case F::ftWeekly:
            return ADay + 7 * sign;
        case F::ftMonthly:
            return spinMonthStep(ADay, sign);
        case F::ftQuarterly:
            return spinMonthStep(ADay, 3 * sign);
        case F::ftSemiAnnual:
            return spinMonthStep(ADay, 6 * sign);
        case F::ftYearly:
            return spinMonthStep(ADay, 12 * sign);
        case F::ftAnnual:
            DecodeKovraDay(ADay, y, m, d);
            return EncodeKovraDay(y + sign, 12, 31);
        default:
            return ADay;
    }
}

std::string FormatSpinDate(TZrKovraFreqType AFreq, int ADay) {
    const std::string format = GetDateFormatByFreq(AFreq, false);
    int y, m, d;
    DecodeKovraDay(ADay, y, m, d);
    std::string out;
    // Takes the format one run of equal letters at a time, ignoring case. The year is padded to
    // four digits whatever the run's length; three or more m give a month name, fewer give digits.
    for (std::size_t i = 0; i < format.size();) {
        std::size_t j = i;
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
        while (j < format.size() && std::tolower(static_cast<unsigned char>(format[j])) == c)
            ++j;
        const std::size_t n = j - i;
        char buffer[8];
        if (c == 'y') {
            std::snprintf(buffer, sizeof buffer, "%04d", y);
            out += buffer;
        } else if (c == 'm' && n >= 3) {
            // m + 11 keeps the index within the table: 1 gives 0, 12 gives 11, and a month of 0
            // gives 11 instead of -1.
            const std::string name = kSpinMonths[(m + 11) % 12];
            out +=
                name.substr(0, 1) + static_cast<char>(std::tolower(name[1])) + static_cast<char>(std::tolower(name[2]));
        } else if (c == 'm' || c == 'd') {
            std::snprintf(buffer, sizeof buffer, "%02d", c == 'm' ? m : d);
            out += buffer;
        } else {
            out.append(format, i, n);
        }
        i = j;
    }
    return out;
}

bool ParseSpinDate(TZrKovraFreqType AFreq, std::string_view AText, int& ADay) {
    const std::string format = GetDateFormatByFreq(AFreq, false);
    std::vector<std::string> fields, separators;
    for (std::size_t i = 0; i < format.size();) {
        std::size_t j = i;
        if (isSpinSeparator(format[i])) {
            while (j < format.size() && isSpinSeparator(format[j]))
                ++j;
            separators.push_back(format.substr(i, j - i));
        } else {
            // strchr also finds the terminating zero of its list, hence the extra test against 0.
            while (j < format.size() && std::strchr("dDmMyY", format[j]) != nullptr && format[j] != 0)
                ++j;
            if (j == i)
                return false;
            std::string token = format.substr(i, j - i);
            for (char& c : token)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (token != "YYYY" && token != "MM" && token != "MMM" && token != "DD")
                return false;
            fields.push_back(token);
        }
        i = j;
    }
    while (!AText.empty() && std::isspace(static_cast<unsigned char>(AText.front())))
        AText.remove_prefix(1);
    while (!AText.empty() && std::isspace(static_cast<unsigned char>(AText.back())))
        AText.remove_suffix(1);
    if (AText.empty() || isSpinSeparator(AText.front()))
        return false;
    int year = 0, month = 0, day = 0;
    // Read from the end: separator runs and field runs alternate.
    std::size_t end = AText.size();
    // Going backwards lets leading fields be left out. With a DD/MM/YYYY format, 05/2021 takes
    // 2021 as the year and 05 as the month and leaves day at 0.
    while (end > 0) {
        const bool separator = isSpinSeparator(AText[end - 1]);
        std::size_t begin = end;
        while (begin > 0 && isSpinSeparator(AText[begin - 1]) == separator) {
            const char c = AText[begin - 1];
            if (!separator && !std::isalnum(static_cast<unsigned char>(c)))
                return false;
            --begin;
        }
        const std::string_view run = AText.substr(begin, end - begin);
        if (separator) {
            // A separator run must equal the format's own run, so two blanks do not stand for one.
            if (separators.empty() || separators.back() != run)
                return false;
            separators.pop_back();
        } else {
            if (fields.empty())
                return false;
            const std::string field = fields.back();
            fields.pop_back();
            int value = 0;
            if (field == "MMM") {
                std::string upper(run);
                for (char& c : upper)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                value = 0;
                for (int k = 0; k < 12; ++k)
                    if (upper == kSpinMonths[k])
                        value = k + 1;
                if (value == 0)
                    return false;
                month = value;
            } else {
                if (!spinInteger(run, value))
                    return false;
                if (field == "YYYY") {
                    if (value < 1900 || value > 2050)
                        return false;
                    year = value;
                } else if (field == "MM") {
                    if (value > 12)
                        return false;
                    month = value;
                } else {
                    // The day has no bound of its own here; a date that EncodeKovraDay turns into
                    // 0 is refused below.
                    day = value;
                }
            }
        }
        end = begin;
    }
    int result = 0;
    // Missing parts select the end of the longer period: a year alone means its 31 December, and
    // 05/2021 means 31 May 2021.
    if (day == 0 && month == 0)
        result = EncodeKovraDay(year, 12, 31);
    else if (day != 0)
        result = EncodeKovraDay(year, month, day);
    else
        result = KovraMonthEnd(year, month);
    if (result == 0)
        return false;
    // ADay is written on success alone. Under ftDaily, a typed day that is not a workday comes
    // back as the workday before it.
    ADay = NormalizeSpinDate(AFreq, result);
    return true;
}

}  // namespace kovra
