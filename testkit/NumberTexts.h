#pragma once

#include <optional>
#include <string_view>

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

}  // namespace testkit
