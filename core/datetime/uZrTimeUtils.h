#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/contracts/ZrTypes.h"

// Dates as integers yyyymmdd and times as hhmmss (the forms of the market-data
// wire and the local history files), minute indexes of the trading day, short
// "MM-DD"/"HH:MM" texts and the parsing of "YYYY-MM-DD" date-and-time text.
// Date-times are days since 1899-12-30 with the time of day as the fraction;
// nothing here reads the machine's local zone.

// The unit's own copy of the format settings.
struct TZrFormatSettings {
    std::uint8_t CurrencyFormat = 0;
    std::uint8_t NegCurrFormat = 0;
    char ThousandSeparator = 0;
    char DecimalSeparator = 0;
    std::uint8_t CurrencyDecimals = 0;
    char DateSeparator = 0;
    char TimeSeparator = 0;
    char ListSeparator = 0;
    std::string CurrencyString;
    std::string ShortDateFormat;
    std::string LongDateFormat;
    std::string TimeAMString;
    std::string TimePMString;
    std::string ShortTimeFormat;
    std::string LongTimeFormat;
    std::array<std::string, 12> ShortMonthNames;
    std::array<std::string, 12> LongMonthNames;
    std::array<std::string, 7> ShortDayNames;
    std::array<std::string, 7> LongDayNames;
    std::uint16_t TwoDigitYearCenturyWindow = 0;
};

// The settings StrToDateEx parses with; filled by the start-up registration
// (core::InitTimeUtilsFormatSettings), empty before.
const TZrFormatSettings& TimeUtilsFormatSettings();
namespace core {
// Date separator "-", time separator ":", date formats "YYYY-MM-DD", time
// format "HH:MM:SS", everything else zero or empty.
void InitTimeUtilsFormatSettings();
}  // namespace core

// year * 10000 + month * 100 + day; 0 when the value is no date.
std::int32_t DateToIntDate(TDateTime ADate);
// 0 for 0; 1900-01-01 below 18491231 or above 21991231; throws EConvertError
// for an impossible month or day.
TDateTime IntDateToDate(std::int32_t AIntDate);
// 0 for 0; throws EConvertError for an impossible time.
TDateTime IntTimeToTime(std::int32_t AIntTime);
// hour * 10000 + minute * 100 + second of the time of day.
std::int32_t TimeToIntTime(TDateTime ATime);
// |whole days of ADate2 - ADate1|, truncated toward zero first.
std::int64_t DaysBetweenAbs(TDateTime ADate1, TDateTime ADate2);
// "03-07" for separator '-'.
std::string FormatMonthDay(char ASeparator, TDateTime ADate);
// "09:05" for separator ':'.
std::string FormatHourMinute(char ASeparator, TDateTime ATime);

// 0..150 -> 10:00..12:30, 151..241 -> 14:31..16:01, anything else 0.
TDateTime MinuteOffsetToTime(std::int32_t AMinute);
// The trading day's minutes: 0..120 -> 09:30..11:30, 121..241 -> 13:00..15:00;
// out of range 09:30.
TDateTime TradeMinuteToTime(std::int32_t AMinute);

// Parses date-and-time text under ASettings (date order from the short date
// format; year-month-day for the unit's own settings). AcurrentYear completes
// a date without a year and a two-digit year; 0 takes the current year of the
// servers' zone (UTC+8). Throws EConvertError "'<text>' is not a valid date
// and time".
TDateTime StrToDateTimeWith(std::string_view AText, const TZrFormatSettings& ASettings, int ACurrentYear = 0);
TDateTime StrToDateEx(std::string_view AText, int ACurrentYear = 0);

namespace core {
// The current year in the servers' zone (UTC+8).
int CurrentYearUtc8();
}  // namespace core
