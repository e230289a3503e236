#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Rules keyed by the security code alone: the security type name, the
// number of price decimals, the unit of a field and the futures correction,
// and the expansion of compact dividend texts.
namespace tavro {

std::string GetSecurityTypeName(std::string_view code);
int GetCodeDecimals(std::string_view code);
// Unit code of a field for a code with these decimals.
int GetFieldDecimals(int decimals, uint32_t fieldId);
int AdjustFuturesUnit(std::string_view code, uint32_t fieldId, int unit);
// Same, with the code's type name already known.
int AdjustFuturesUnitForType(std::string_view code, std::string_view typeName, uint32_t fieldId, int unit);
// The unit code of two scalings applied one after the other.
int CombineUnits(int a, int b);

bool IsFundNavCode(std::string_view code);
bool IsFxOnsCode(std::string_view code);
bool IsBondRateCode(std::string_view code);
bool IsEtfValueCode(std::string_view code);
bool IsTaiwanIndexCode(std::string_view code);
// The code in upper case (at most 31 characters) contains `text`.
bool ContainsUpper(std::string_view code, std::string_view text);

// Expands a compact dividend text (code page 936 bytes) into its phrases,
// in code page 936, at most 103 bytes (a phrase or character that would not
// fit is left out, with all that follows). nullptr gives the empty text.
std::string ExpandDividendText(const char* compact);

// A text is all digits when it is non-empty and made of 0-9 only; the value
// is then stored (wrapping at 32 bits, as the stored rules expect).
bool ParseDecimal(std::string_view text, uint32_t* value);

}  // namespace tavro
