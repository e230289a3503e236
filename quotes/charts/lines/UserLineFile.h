#pragma once

// The line file of one security and pane: G groups, each N, L, the key in L
// UTF-16LE units and N records of 126 bytes (kind, five points of two
// doubles, 21 text units); all little-endian, no header. Reading checks
// every count against the bytes left, so a damaged file yields the whole
// groups before the damage and never a read past its end.

#include "widgets/UGraphicsUtil.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quotes::charts::lines {

inline constexpr std::size_t kLineRecordSize = 126;
// Larger files are not line files a user drew; they are refused unread.
inline constexpr std::size_t kMaxLineFileSize = std::size_t{16} << 20;

struct LineRecord {
    std::int32_t kind = 0;
    std::array<widgets::TFPoint, 5> points{};
    std::array<char16_t, 21> text{};
};

struct LineGroup {
    std::u16string key;
    std::vector<LineRecord> records;
};

// The groups of the bytes, in file order; false when the bytes end or break
// before the last group (the whole groups read so far are kept).
bool ParseLineFile(std::string_view bytes, std::vector<LineGroup>& groups);
// The exact mirror of ParseLineFile.
std::string WriteLineFile(const std::vector<LineGroup>& groups);

}  // namespace quotes::charts::lines
