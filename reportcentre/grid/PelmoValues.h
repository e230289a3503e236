#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screener/broker/PelmoReport.h"

// Reading one raw report value by its data type: the missing-value tests,
// numbers, texts (code page 936 decoded to UTF-8) and day numbers. The three
// report-centre grids format from these. Qt-free.
namespace reportcentre {

using screener::broker::TPelmoDataType;
using screener::broker::TPelmoValue;

// Whether the block holds the type's missing value (a nil block for texts;
// NaN and infinities for the floats). Booleans are never missing.
bool IsMissingValue(const TPelmoValue& AValue, TPelmoDataType AType);
// Integers, floats and day numbers as a double; nullopt for other types or a
// block of the wrong size.
std::optional<double> PelmoNumber(const TPelmoValue& AValue, TPelmoDataType AType);
// The decimal text of an integer type (unsigned types unsigned).
std::string PelmoIntegerText(const TPelmoValue& AValue, TPelmoDataType AType);
// The stored text bytes without their ending zero, decoded from code page
// 936 ("?" for bytes that do not decode).
std::string PelmoText(const TPelmoValue& AValue);
bool PelmoIsInteger(TPelmoDataType AType);
// Each CR LF inside a text becomes one blank (cells as one line of text).
std::string OneLineText(std::string_view AText);

}  // namespace reportcentre
