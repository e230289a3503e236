#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// The texts every reader of a number in a text is tested on, each with the
// one answer they all give (none: no number), so that a user's typed value,
// a script's text, a file's value and a server's field read alike. A
// reader's own table test walks these; cases only one reader has stay in
// that reader's test.
namespace testkit {

struct TNumberText {
    std::string_view text;
    std::optional<double> value;
};

inline constexpr TNumberText kNumberTexts[] = {
    {"5", 5},
    {"+5", 5},
    {"-5", -5},
    {" 12.5\t", 12.5},
    {"\r\n3\r\n", 3},
    {".5", 0.5},
    {"5.", 5},
    {"1e3", 1000},
    {"-2.5E-1", -0.25},
    {"1e+2", 100},
    {"0", 0},
    {"-0.0", -0.0},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"++5", std::nullopt},
    {"+-5", std::nullopt},
    {"--5", std::nullopt},
    {"5-", std::nullopt},
    {"1,234.5", std::nullopt},
    {"1,5", std::nullopt},
    {"\xef\xbc\x95", std::nullopt},  // a full-width five
    {"12abc", std::nullopt},
    {"1 2", std::nullopt},
    {"5e", std::nullopt},
    {"e5", std::nullopt},
    {"1e999", std::nullopt},
    {"1e-400", std::nullopt},
    {"nan", std::nullopt},
    {"inf", std::nullopt},
    {"-Infinity", std::nullopt},
    {"0x10", std::nullopt},
    {"$10", std::nullopt},
};

// strtod, atof and std::stod as the C locale reads them, for tests that take
// a number from a text the program showed or a server sent: a test process
// adopts the user's locale as the program does (scripts/test-locale), and
// the C library's own readers would then take "12.5" for 12.
inline double strtodC(const char* AText, char** AEnd) {
    const char* p = AText;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool plus = *p == '+' && p[1] != '-';
    std::string_view rest(p + (plus ? 1 : 0));
    double v = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
    const bool read = ec == std::errc() || ec == std::errc::result_out_of_range;
    if (AEnd)
        *AEnd = const_cast<char*>(read ? end : AText);
    if (ec == std::errc::result_out_of_range) {
        // As strtod: HUGE_VAL with the sign past a double's range, 0 below it.
        const std::string_view number(rest.data(), static_cast<std::size_t>(end - rest.data()));
        long double wide = 0;
        bool huge = number.find("e-") == std::string_view::npos && number.find("E-") == std::string_view::npos;
        if (std::from_chars(number.data(), number.data() + number.size(), wide).ec == std::errc())
            huge = std::fabs(wide) > 1;
        return std::copysign(huge ? HUGE_VAL : 0.0, rest.front() == '-' ? -1.0 : 1.0);
    }
    return read ? v : 0;
}
inline double atofC(const char* AText) { return strtodC(AText, nullptr); }
inline double stodC(const std::string& AText) {
    char* end = nullptr;
    const double v = strtodC(AText.c_str(), &end);
    if (end == AText.c_str())
        throw std::invalid_argument("stodC: no number in '" + AText + "'");
    return v;
}

// "%.<n>f" and "%.<n>g" as the C locale writes them (the same digits).
inline std::string fixedC(double AValue, int ADecimals) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, AValue, std::chars_format::fixed, ADecimals);
    if (r.ec != std::errc{})
        throw std::invalid_argument("fixedC: no room for the digits");
    return std::string(buf, static_cast<std::size_t>(r.ptr - buf));
}
inline std::string generalC(double AValue, int APrecision) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, AValue, std::chars_format::general, APrecision);
    if (r.ec != std::errc{})
        throw std::invalid_argument("generalC: no room for the digits");
    return std::string(buf, static_cast<std::size_t>(r.ptr - buf));
}

}  // namespace testkit
