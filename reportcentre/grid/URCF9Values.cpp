/*
 * Turns raw cell bytes into what the data grid shows, sorts by and exports, choosing the handling
 * by a switch on the data type. A value first goes through URCF9CopyValue, which gives fixed-width
 * types a block of exactly their width, so the later functions can test for the missing pattern
 * and read the number without a null pointer. URCF9ValueText and URCF9ValueNumber are the two
 * readers, and URCF9Compare is built on both. The functions share no state. Failures while
 * formatting or comparing end as an empty text or a tie, while URCF9ValueNumber lets its exception
 * out.
 */
#include "reportcentre/grid/URCF9Values.h"

#include <cstring>
#include <exception>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "reportcentre/grid/PelmoValues.h"

namespace reportcentre {

using namespace screener::broker;

namespace {

// Copies the object's bytes in the machine's own byte order, so T must have exactly the width the
// data type is stored in; hence the explicit template argument at the calls.
template <class T>
TPelmoValue Block(T AValue) {
    TPelmoValue v(sizeof(T), '\0');
    std::memcpy(v.data(), &AValue, sizeof(T));
    return v;
}

int Sign(double a) { return a < 0 ? -1 : (a > 0 ? 1 : 0); }

}  // namespace

// A Boolean has no spare value, so its missing block is the same byte as False. The floating types
// are given as integer bit patterns, which keeps the stored bytes exact with no decimal conversion
// in between.
TPelmoValue URCF9MissingBlock(TPelmoDataType AType) {
    switch (AType) {
        case qdtBool:
            return Block<std::uint8_t>(0);
        case qdtString:
        case qdtMemo:
        case qdtMemoURL:
        case qdtCustom:
            return TPelmoValue(1, '\0');
        case qdtByte:
            return Block<std::uint8_t>(255);
        case qdtSmallInt:
            return Block<std::int16_t>(32767);
        case qdtWord:
        case qdtChar8Date:
            return Block<std::uint16_t>(65535);
        case qdtInteger:
            return Block<std::int32_t>(2147483647);
        case qdtDWord:
            return Block<std::uint32_t>(4294967295u);
        case qdtInt64:
            return Block<std::int64_t>(9223372036854775807LL);
        case qdtFloat:
            return Block<std::uint32_t>(0x7F7FFFFFu);
        case qdtDouble:
        case qdtDateTime:
            return Block<std::uint64_t>(0x7FEFFFFFFFF241A5ull);
        default:
            return {};
    }
}

// A null or empty value becomes the missing block. A fixed-width value that is too short also
// stays missing: two bytes for a qdtInteger give 2147483647. Bytes beyond the block's width are
// dropped.
TPelmoValue URCF9CopyValue(TPelmoDataType AType, const TPelmoValue* AValue) {
    TPelmoValue block = URCF9MissingBlock(AType);
    if (!AValue || AValue->empty())
        return block;
    if (PelmoIsText(AType)) {
        // A text that reads as empty is reduced to a single zero byte, and any other keeps its
        // bytes and gains a closing zero if it lacks one.
        TPelmoValue text = PelmoText(*AValue).empty() ? TPelmoValue() : *AValue;
        if (text.empty() || text.back() != '\0')
            text += '\0';
        return text;
    }
    if (AValue->size() >= block.size())
        std::memcpy(block.data(), AValue->data(), block.size());
    return block;
}

std::string URCF9ValueText(TPelmoDataType AType, const TPelmoValue& AValue, std::string_view AFormat) {
    if (AValue.empty())
        return {};
    try {
        const bool plain = AFormat == "NON";
        switch (AType) {
            case qdtBool:
                return plain ? std::to_string(AValue[0] != 0 ? 1 : 0) : (AValue[0] != 0 ? "True" : "False");
            case qdtByte:
            case qdtSmallInt:
            case qdtWord:
            case qdtInteger:
            case qdtDWord:
            case qdtInt64:
                return IsMissingValue(AValue, AType) ? kF9Missing : PelmoIntegerText(AValue, AType);
            case qdtFloat:
            case qdtDouble: {
                if (IsMissingValue(AValue, AType))
                    return kF9Missing;
                // The dereference relies on the missing test above; should reading still throw,
                // the handler below turns it into an empty text.
                const double x = *PelmoNumber(AValue, AType);
                if (plain)
                    return core::format::FloatToStr(x);
                return core::format::FormatFloat(AFormat.empty() ? "###,###,###,##0.0000" : AFormat, x);
            }
            case qdtChar8Date: {
                if (IsMissingValue(AValue, AType))
                    return kF9Missing;
                const double day = *PelmoNumber(AValue, AType);
                return core::format::FormatDateTime(plain ? "yyyyMMdd" : (AFormat.empty() ? "yyyy-MM-dd" : AFormat),
                                                    day);
            }
            case qdtString:
            case qdtMemo:
            case qdtMemoURL:
            case qdtCustom:
                return PelmoText(AValue);
            default:
                return {};
        }
    } catch (const std::exception&) {
        return {};
    }
}

double URCF9ValueNumber(TPelmoDataType AType, const TPelmoValue& AValue) {
    if (AType == qdtBool)
        return !AValue.empty() && AValue[0] != 0 ? 1 : 0;
    if (const auto n = PelmoNumber(AValue, AType))
        return *n;
    throw Exception(kNotConvertible);
}

int URCF9Compare(TPelmoDataType AType, const TPelmoValue& A, const TPelmoValue& B, std::string_view AFormat,
                 TZrColumnSortType AState) {
    if (AState == cstNone)
        return 0;
    const bool desc = AState == cstDesc;
    try {
        switch (AType) {
            case qdtInteger:
            case qdtInt64:
            case qdtFloat:
            case qdtDouble:
            case qdtChar8Date:
            case qdtDateTime: {
                // Descending order swaps the operands before the null tests, so nulls change ends
                // too: they come first ascending and last descending. For 3 and 5 the result is -1
                // ascending and 1 descending.
                double a = URCF9ValueNumber(AType, A), b = URCF9ValueNumber(AType, B);
                if (desc)
                    std::swap(a, b);
                const bool na = IsNullDouble(a), nb = IsNullDouble(b);
                if (na && nb)
                    return 0;
                if (na)
                    return -1;
                if (nb)
                    return 1;
                return Sign(a - b);
            }
            case qdtString: {
                const std::string a = URCF9ValueText(AType, A, AFormat), b = URCF9ValueText(AType, B, AFormat);
                const int c = desc ? a.compare(b) : b.compare(a);
                // std::string::compare promises just a sign, so the result is folded to -1, 0 or 1
                // like the numeric case.
                return c < 0 ? -1 : (c > 0 ? 1 : 0);
            }
            case qdtBool: {
                const int t1 = URCF9ValueText(AType, A, AFormat) == "True";
                const int t2 = URCF9ValueText(AType, B, AFormat) == "True";
                return desc ? t1 - t2 : t2 - t1;
            }
            default:
                return 0;
        }
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace reportcentre
