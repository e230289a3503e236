#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/contracts/ZrTypes.h"

// Number and date formatting as the system's texts expect them, used in
// place of printf wherever a value is shown or written:
// - numbers round half away from zero on their decimal digits (15
//   significant digits of a double), so "%.0f" of 1234.5 shows 1235;
// - the decimal point is '.', the thousands separator ',', the date
//   separator '-' and the time separator ':'.
namespace core::format {

// A number by a FormatFloat pattern: up to three sections
// "positive;negative;zero", digit placeholders '0' (always shown)
// and '#' (shown when significant), '.' the decimal point, ',' anywhere in
// the integer part for thousands separators, "E+00"/"E-00" for a scientific
// form, quoted text ("..." or '...') and other characters as they stand.
std::string FormatFloat(std::string_view APattern, double AValue);

// The value rounded half away from zero to ADecimals decimal places.
double RoundHalfAway(double AValue, int ADecimals);

// "%.<n>f": fixed decimals, no separators.
std::string FormatFixed(double AValue, int ADecimals);
// "%.<n>n": fixed decimals with thousands separators.
std::string FormatNumber(double AValue, int ADecimals);
// The shortest text of the value with 15 significant digits ("1.5", "0.1", "1E20").
std::string FloatToStr(double AValue);

// One argument of Format.
class FormatArg {
public:
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : v_(static_cast<std::int64_t>(v)) {}
    FormatArg(double v) : v_(v) {}
    FormatArg(float v) : v_(static_cast<double>(v)) {}
    FormatArg(std::string_view v) : v_(std::string(v)) {}
    FormatArg(const std::string& v) : v_(v) {}
    FormatArg(const char* v) : v_(std::string(v ? v : "")) {}
    const std::variant<std::int64_t, double, std::string>& value() const { return v_; }

private:
    std::variant<std::int64_t, double, std::string> v_;
};

// Format's specifiers: "%" [index ":"] ["-"] [width] ["." precision]
// type, types d u e f g n m p s x, "%%" for a percent sign. Throws
// EConvertError on a bad specifier or a missing or mistyped argument.
std::string Format(std::string_view AFormat, std::initializer_list<FormatArg> AArgs);
// The same with a list built at run time (a script's argument array).
std::string Format(std::string_view AFormat, std::span<const FormatArg> AArgs);

// --- dates and times --------------------------------------------------------

// A date-time (days since 1899-12-30) from its parts; throws EConvertError
// on an impossible date or time.
TDateTime EncodeDate(int AYear, int AMonth, int ADay);
TDateTime EncodeTime(int AHour, int AMinute, int ASecond, int AMilliSecond);
void DecodeDate(TDateTime ADate, int& AYear, int& AMonth, int& ADay);
void DecodeTime(TDateTime ATime, int& AHour, int& AMinute, int& ASecond, int& AMilliSecond);
bool IsValidDate(int AYear, int AMonth, int ADay);
bool IsLeapYear(int AYear);
// The days of a month (28 to 31); 0 for a month outside 1..12.
int DaysInAMonth(int AYear, int AMonth);

// A date-time by a FormatDateTime pattern: y yy yyyy,
// m mm mmm mmmm (minutes right after h or hh), d dd ddd dddd, h hh, n nn,
// s ss, z zzz, am/pm a/p ampm, c, ddddd, t tt, '/' the date separator '-',
// ':' the time separator, quoted text as it stands.
std::string FormatDateTime(std::string_view APattern, TDateTime AValue);

// The separator and the names a date pattern writes, handed to one call
// instead of changing what every other caller sees.
struct TFormatSettings {
    char DateSeparator = '-';
    std::array<std::string, 12> ShortMonthNames;
    std::array<std::string, 12> LongMonthNames;
    std::array<std::string, 7> ShortDayNames;  // Sunday first
    std::array<std::string, 7> LongDayNames;
    // The settings FormatDateTime(APattern, AValue) uses: '-' and English names.
    static TFormatSettings Default();
};
std::string FormatDateTime(std::string_view APattern, TDateTime AValue, const TFormatSettings& ASettings);

// "yyyy-mm-dd" and "hh:nn:ss".
std::string FormatDate(TDateTime AValue);
std::string FormatTime(TDateTime AValue);

}  // namespace core::format
