#pragma once

// Numbers a user types into a field, read by one rule whatever the field:
// the user's decimal mark (the locale's), platform::text::parseTypedDecimal's
// grammar, and a refusal with a message for what it cannot read instead of
// a silent 0 or a cut. Texts from servers, files and the program itself go
// through platform::text::parseDecimal instead.

#include <cstdint>
#include <limits>
#include <optional>

class QString;

namespace core::ui {

// The user's decimal mark: '.' or ','.
char UserDecimalMark();
std::optional<double> ReadTypedNumber(const QString& AText);
// A whole number within [AMin, AMax] ("1e3" is 1000; "2.5" is none).
std::optional<std::int64_t> ReadTypedInteger(const QString& AText,
                                             std::int64_t AMin = std::numeric_limits<std::int32_t>::min(),
                                             std::int64_t AMax = std::numeric_limits<std::int32_t>::max());
// The message that refuses AText typed into the field named AField.
QString TypedNumberRefusal(const QString& AField, const QString& AText, bool AWhole);

}  // namespace core::ui
