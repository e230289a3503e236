#include "core/datetime/uZrTimeUtils.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/contracts/ZrExceptions.h"
#include "core/datetime/ServerClock.h"
#include "core/format/ZrFormat.h"

using core::format::DecodeDate;
using core::format::DecodeTime;
using core::format::EncodeDate;
using core::format::EncodeTime;
using core::format::IsValidDate;

namespace {

TZrFormatSettings& settings() {
    static TZrFormatSettings s;
    return s;
}

// The valid range of a date-time: 0001-01-01 to 9999-12-31 (inclusive of its last day).
constexpr double kMinDateTime = -693594.0;
constexpr double kMaxDateTime = 2958466.0;

std::string twoDigits(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// The scanner of the date-and-time parser.
class Scanner {
public:
    Scanner(std::string_view s, const TZrFormatSettings& fs) : s_(s), fs_(fs) {}

    std::size_t pos = 0;
    bool atEnd() const { return pos >= s_.size(); }

    void blanks() {
        while (pos < s_.size() && s_[pos] == ' ')
            ++pos;
    }
    bool number(int& n, int& digits) {
        blanks();
        std::size_t i = pos;
        n = 0;
        while (i < s_.size() && s_[i] >= '0' && s_[i] <= '9' && n < 1000)
            n = n * 10 + (s_[i++] - '0');
        digits = static_cast<int>(i - pos);
        if (digits == 0)
            return false;
        pos = i;
        return true;
    }
    bool chr(char c) {
        blanks();
        if (c == 0 || pos >= s_.size() || s_[pos] != c)
            return false;
        ++pos;
        return true;
    }
    bool str(std::string_view sym) {
        if (sym.empty())
            return false;
        blanks();
        if (s_.size() - pos < sym.size())
            return false;
        for (std::size_t i = 0; i < sym.size(); ++i) {
            char a = s_[pos + i], b = sym[i];
            if (a >= 'a' && a <= 'z')
                a = static_cast<char>(a - 32);
            if (b >= 'a' && b <= 'z')
                b = static_cast<char>(b - 32);
            if (a != b)
                return false;
        }
        pos += sym.size();
        return true;
    }

    bool date(TDateTime& out, int currentYear) {
        enum { YMD, MDY, DMY } order = MDY;
        for (char c : fs_.ShortDateFormat) {
            char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
            if (u == 'E' || u == 'Y') {
                order = YMD;
                break;
            }
            if (u == 'M') {
                order = MDY;
                break;
            }
            if (u == 'D') {
                order = DMY;
                break;
            }
        }
        int n1, n2, n3, l1, l2, l3;
        if (!(number(n1, l1) && chr(fs_.DateSeparator) && number(n2, l2)))
            return false;
        int y, m, d;
        if (chr(fs_.DateSeparator)) {
            if (!number(n3, l3))
                return false;
            int yl;
            switch (order) {
                case MDY:
                    y = n3;
                    yl = l3;
                    m = n1;
                    d = n2;
                    break;
                case DMY:
                    y = n3;
                    yl = l3;
                    m = n2;
                    d = n1;
                    break;
                default:
                    y = n1;
                    yl = l1;
                    m = n2;
                    d = n3;
                    break;
            }
            if (yl <= 2) {
                int base = currentYear - fs_.TwoDigitYearCenturyWindow;
                y += base / 100 * 100;
                if (fs_.TwoDigitYearCenturyWindow > 0 && y < base)
                    y += 100;
            }
        } else {
            y = currentYear;
            if (order == DMY) {
                d = n1;
                m = n2;
            } else {
                m = n1;
                d = n2;
            }
        }
        chr(fs_.DateSeparator);
        blanks();
        if (!IsValidDate(y, m, d))
            return false;
        out = EncodeDate(y, m, d);
        return true;
    }

    bool time(TDateTime& out) {
        int ampm = 0;
        if (str(fs_.TimeAMString) || str("AM"))
            ampm = 1;
        else if (str(fs_.TimePMString) || str("PM"))
            ampm = 2;
        if (ampm > 0)
            blanks();
        int h, mi = 0, sec = 0, ms = 0, l;
        if (!number(h, l))
            return false;
        if (chr(fs_.TimeSeparator)) {
            if (!number(mi, l))
                return false;
            if (chr(fs_.TimeSeparator)) {
                if (!number(sec, l))
                    return false;
                if (chr(fs_.DecimalSeparator) && !number(ms, l))
                    return false;
            }
        }
        if (ampm == 0) {
            if (str(fs_.TimeAMString) || str("AM"))
                ampm = 1;
            else if (str(fs_.TimePMString) || str("PM"))
                ampm = 2;
        }
        if (ampm > 0) {
            if (h == 0 || h > 12)
                return false;
            if (h == 12)
                h = 0;
            if (ampm == 2)
                h += 12;
        }
        if (h > 23 || mi > 59 || sec > 59 || ms > 999)
            return false;
        out = EncodeTime(h, mi, sec, ms);
        return true;
    }

private:
    std::string_view s_;
    const TZrFormatSettings& fs_;
};

}  // namespace

const TZrFormatSettings& TimeUtilsFormatSettings() { return settings(); }

void core::InitTimeUtilsFormatSettings() {
    TZrFormatSettings s;
    s.DateSeparator = '-';
    s.TimeSeparator = ':';
    s.ShortDateFormat = "YYYY-MM-DD";
    s.LongDateFormat = "YYYY-MM-DD";
    s.ShortTimeFormat = "HH:MM:SS";
    settings() = s;
}

std::int32_t DateToIntDate(TDateTime ADate) {
    if (!(ADate > kMinDateTime && ADate < kMaxDateTime))
        return 0;
    int y, m, d;
    DecodeDate(ADate, y, m, d);
    return y * 10000 + m * 100 + d;
}

TDateTime IntDateToDate(std::int32_t AIntDate) {
    if (AIntDate == 0)
        return 0;
    if (AIntDate < 18491231 || AIntDate > 21991231)
        return EncodeDate(1900, 1, 1);
    return EncodeDate(AIntDate / 10000, AIntDate % 10000 / 100, AIntDate % 100);
}

TDateTime IntTimeToTime(std::int32_t AIntTime) {
    if (AIntTime == 0)
        return 0;
    return EncodeTime(AIntTime / 10000, AIntTime % 10000 / 100, AIntTime % 100, 0);
}

std::int32_t TimeToIntTime(TDateTime ATime) {
    if (!std::isfinite(ATime))
        return 0;
    int h, m, s, ms;
    DecodeTime(ATime, h, m, s, ms);
    return h * 10000 + m * 100 + s;
}

std::int64_t DaysBetweenAbs(TDateTime ADate1, TDateTime ADate2) {
    double d = std::trunc(ADate2 - ADate1);
    if (!std::isfinite(d))
        return 0;
    return static_cast<std::int64_t>(std::fabs(d));
}

std::string FormatMonthDay(char ASeparator, TDateTime ADate) {
    int y, m, d;
    DecodeDate(ADate, y, m, d);
    return twoDigits(m) + ASeparator + twoDigits(d);
}

std::string FormatHourMinute(char ASeparator, TDateTime ATime) {
    int h, m, s, ms;
    DecodeTime(ATime, h, m, s, ms);
    return twoDigits(h) + ASeparator + twoDigits(m);
}

TDateTime MinuteOffsetToTime(std::int32_t AMinute) {
    int h;
    if (AMinute >= 0 && AMinute <= 150)
        h = 10 + AMinute / 60;
    else if (AMinute >= 151 && AMinute <= 241)
        h = 12 + AMinute / 60;
    else
        return 0;
    return IntTimeToTime(h * 10000 + AMinute % 60 * 100);
}

TDateTime TradeMinuteToTime(std::int32_t AMinute) {
    int h, m;
    if (AMinute < 0 || AMinute > 241) {
        h = 9;
        m = 30;
    } else if (AMinute <= 120) {
        h = 9 + AMinute / 60;
        m = AMinute % 60 + 30;
        if (m >= 60) {
            m -= 60;
            ++h;
        }
    } else if (AMinute == 180) {
        h = 13;
        m = 59;
    } else if (AMinute == 240) {
        h = 14;
        m = 59;
    } else {
        h = 13 + (AMinute - 120) / 60;
        m = (AMinute - 121) % 60;
    }
    return EncodeTime(h, m, 0, 0);
}

int core::CurrentYearUtc8() { return static_cast<int>(core::ServerToday().year()); }

TDateTime StrToDateTimeWith(std::string_view AText, const TZrFormatSettings& ASettings, int ACurrentYear) {
    if (ACurrentYear == 0)
        ACurrentYear = core::CurrentYearUtc8();
    Scanner sc(AText, ASettings);
    TDateTime date = 0, time = 0;
    if (sc.date(date, ACurrentYear) && (sc.atEnd() || sc.time(time)))
        return date >= 0 ? date + time : date - time;
    Scanner only(AText, ASettings);
    if (only.time(time) && only.atEnd())
        return time;
    throw EConvertError("'" + std::string(AText) + "' is not a valid date and time");
}

TDateTime StrToDateEx(std::string_view AText, int ACurrentYear) {
    return StrToDateTimeWith(AText, TimeUtilsFormatSettings(), ACurrentYear);
}
