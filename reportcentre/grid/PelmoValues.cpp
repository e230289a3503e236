/*
 * Turns one raw value block of a report into a number, a text or the verdict that it is missing,
 * chosen by the data type passed with it. The block carries no type of its own, so the caller must
 * give the matching one. IsMissingValue has to come first: PelmoNumber and PelmoIntegerText do not
 * look for the missing-value markers and give them back as ordinary numbers.
 */
#include "reportcentre/grid/PelmoValues.h"

#include <cmath>
#include <limits>

#include "platform/text/Text.h"

namespace reportcentre {

using namespace screener::broker;

namespace {

// A longer block passes too; only one too short to hold T is refused.
template <class T>
bool Sized(const TPelmoValue& AValue) {
    return AValue.size() >= sizeof(T);
}

}  // namespace

// Rests on the enum's order: the integer types must stay together between qdtByte and qdtInt64.
bool PelmoIsInteger(TPelmoDataType AType) { return AType >= qdtByte && AType <= qdtInt64; }

bool IsMissingValue(const TPelmoValue& AValue, TPelmoDataType AType) {
    // An empty block is missing whatever the type, booleans included; a boolean that has bytes
    // never is.
    if (AValue.empty())
        return true;
    switch (AType) {
        case qdtBool:
            return false;
        case qdtByte:
            return PelmoRead<std::uint8_t>(AValue) == 255;
        case qdtSmallInt:
            return PelmoRead<std::int16_t>(AValue) == 32767;
        // Day numbers are stored as 16-bit words, so both types share the marker 65535. A block
        // too short counts as missing, and the || keeps PelmoRead away from it.
        case qdtWord:
        case qdtChar8Date:
            return !Sized<std::uint16_t>(AValue) || PelmoRead<std::uint16_t>(AValue) == 65535;
        case qdtInteger:
            return !Sized<std::int32_t>(AValue) || PelmoRead<std::int32_t>(AValue) == 2147483647;
        case qdtDWord:
            return !Sized<std::uint32_t>(AValue) || PelmoRead<std::uint32_t>(AValue) == 4294967295u;
        case qdtInt64:
            return !Sized<std::int64_t>(AValue) ||
                   PelmoRead<std::int64_t>(AValue) == std::numeric_limits<std::int64_t>::max();
        case qdtFloat: {
            if (!Sized<float>(AValue))
                return true;
            const float f = PelmoRead<float>(AValue);
            // Infinities and NaN count as missing as well, so a float that passes this test is
            // finite.
            return !std::isfinite(f) || IsNullSingle(f);
        }
        case qdtDouble:
        case qdtDateTime: {
            if (!Sized<double>(AValue))
                return true;
            const double d = PelmoRead<double>(AValue);
            return !std::isfinite(d) || IsNullDouble(d);
        }
        default:
            return false;
    }
}

// A word block holding 65535 gives 65535.0 here. nullopt means a block too short or a type without
// a number, not a missing value.
std::optional<double> PelmoNumber(const TPelmoValue& AValue, TPelmoDataType AType) {
    switch (AType) {
        case qdtBool:
            return Sized<std::uint8_t>(AValue) ? std::optional<double>(PelmoRead<std::uint8_t>(AValue) != 0)
                                               : std::nullopt;
        case qdtByte:
            return Sized<std::uint8_t>(AValue) ? std::optional<double>(PelmoRead<std::uint8_t>(AValue)) : std::nullopt;
        case qdtSmallInt:
            return Sized<std::int16_t>(AValue) ? std::optional<double>(PelmoRead<std::int16_t>(AValue)) : std::nullopt;
        case qdtWord:
        case qdtChar8Date:
            return Sized<std::uint16_t>(AValue) ? std::optional<double>(PelmoRead<std::uint16_t>(AValue))
                                                : std::nullopt;
        case qdtInteger:
            return Sized<std::int32_t>(AValue) ? std::optional<double>(PelmoRead<std::int32_t>(AValue)) : std::nullopt;
        case qdtDWord:
            return Sized<std::uint32_t>(AValue) ? std::optional<double>(PelmoRead<std::uint32_t>(AValue))
                                                : std::nullopt;
        case qdtInt64:
            // A double holds whole numbers exactly up to 2^53; larger ones may be rounded, while
            // PelmoIntegerText keeps all their digits.
            return Sized<std::int64_t>(AValue)
                       ? std::optional<double>(static_cast<double>(PelmoRead<std::int64_t>(AValue)))
                       : std::nullopt;
        case qdtFloat:
            return Sized<float>(AValue) ? std::optional<double>(PelmoRead<float>(AValue)) : std::nullopt;
        case qdtDouble:
        case qdtDateTime:
            return Sized<double>(AValue) ? std::optional<double>(PelmoRead<double>(AValue)) : std::nullopt;
        default:
            return std::nullopt;
    }
}

std::string PelmoIntegerText(const TPelmoValue& AValue, TPelmoDataType AType) {
    switch (AType) {
        case qdtByte:
            return std::to_string(PelmoRead<std::uint8_t>(AValue));
        case qdtSmallInt:
            return std::to_string(PelmoRead<std::int16_t>(AValue));
        case qdtWord:
            return std::to_string(PelmoRead<std::uint16_t>(AValue));
        case qdtInteger:
            return std::to_string(PelmoRead<std::int32_t>(AValue));
        case qdtDWord:
            return std::to_string(PelmoRead<std::uint32_t>(AValue));
        case qdtInt64:
            return std::to_string(PelmoRead<std::int64_t>(AValue));
        // Day numbers end here too: although stored as words, they get no integer text.
        default:
            return {};
    }
}

std::string OneLineText(std::string_view AText) {
    std::string out;
    out.reserve(AText.size());
    for (std::size_t i = 0; i < AText.size(); ++i) {
        // Only the pair is replaced: "a\r\nb" gives "a b", while a lone CR or LF stays as it is.
        if (AText[i] == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else {
            out += AText[i];
        }
    }
    return out;
}

std::string PelmoText(const TPelmoValue& AValue) {
    std::string_view bytes(AValue);
    // Code page 936 has no zero byte inside a two-byte character, so the cut can be made on the
    // raw bytes before decoding.
    if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos)
        bytes = bytes.substr(0, zero);
    return platform::text::cp936ToUtf8(bytes);
}

}  // namespace reportcentre
