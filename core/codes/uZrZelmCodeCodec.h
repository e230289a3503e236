#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The two constant tables that a security code's text form (ZelmCode, such
// as "600000.SH": the market's own code, a point, the market suffix) rests
// on: the 29 market suffixes with their one-byte codes, and the 128 security
// classes indexed by a one-byte class id. Both are empty until
// BuildCodecTables runs at start-up, and never change afterwards.

struct TZrAbbrSuffixTableItem {
    std::string Suffix;  // without the point
    std::uint8_t AbbrSuffixCode = 0;
};
using TZrAbbrSuffixTable = std::vector<TZrAbbrSuffixTableItem>;

struct TZrZelmCodecLookUpTableItem {
    std::uint8_t IdCode = 0;
    std::int32_t CodePrefix = 0;  // lowest numeric code of the class
    std::int32_t CodeMax = 0;     // highest numeric code of the class
    std::int32_t CodeLen = 0;     // digits, leading zeros included
    std::int32_t PriceUnit = 0;   // 100, 1000 or 10000
    std::string Suffix;           // without the point
};

namespace core {
constexpr std::size_t kCodecSuffixCount = 29;
constexpr std::size_t kCodecClassCount = 128;
using TZrZelmCodecLookUpTable = std::array<TZrZelmCodecLookUpTableItem, kCodecClassCount>;
}  // namespace core

TZrZelmCodecLookUpTableItem SetCodecLookUpItem(std::uint8_t AIdCode, std::int32_t ACodePrefix, std::int32_t ACodeMax,
                                               std::int32_t ACodeLen, std::int32_t APriceUnit,
                                               const std::string& ASuffix);

// Sets the suffix table to its 29 items, item i holding the i-th suffix and code i.
void FillCodecSuffixTable();

// Builds both tables once; later calls change nothing. Start-up calls it
// on the main thread before any reader exists.
void BuildCodecTables();

bool CodecTablesBuilt();
const TZrAbbrSuffixTable& CodecSuffixTable();
const core::TZrZelmCodecLookUpTable& CodecLookUpTable();
