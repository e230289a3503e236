#pragma once

#include "hqcalc/uZrTavroTypes.h"

#include <cstdint>
#include <string>

// Reading the values of decoded market-data packages: a text or a missing
// value where a number belongs reads 0, and numbers outside the integer range
// never overflow a conversion.
namespace hqcalc {

double ItemNumber(const TZrItemValue& AValue);
// The text of a value (a number gives its shortest decimal form); "" for none.
std::string ItemText(const TZrItemValue& AValue);
// Rounded half away from zero; 0 outside the 32-bit range or for NaN.
std::int32_t RoundToInt(double AValue);
// Truncated towards zero; 0 outside the 32-bit range or for NaN.
std::int32_t TruncToInt(double AValue);
// The series of a history answer with that item id; nullptr when none.
const TTavroLine* FindLine(const TTavroHisData& AData, std::int32_t AItemID);

}  // namespace hqcalc
