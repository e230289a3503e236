/*
 * Turns the raw cells of a report into typed values and those into numbers or text, and reads
 * dates and decimal counts from text. StrToB1DataType picks the type, NewB1NullCellValue prepares
 * a cell holding that type's null marker, and CopyB1CellValue puts the report's bytes over it.
 * Fixed types live in Bits and texts in Text, so a cell needs its type before anything is copied.
 * The row limit at the end is one value shared by the whole process.
 */
#include "bond/base/uZrB1Common.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

namespace bond::base {

namespace broker = screener::broker;

namespace {

// Paired with kTypeCodes by position, so a new type goes into both arrays at the same index. The
// names are upper case because the look-up raises its input to upper case first.
constexpr std::array<const char*, 15> kTypeNames = {"BOOL",  "BYTE",    "SMALLINT", "WORD",     "INTEGER",
                                                    "DWORD", "INT64",   "FLOAT",    "DOUBLE",   "CHAR8DATE",
                                                    "MEMO",  "MEMOURL", "CUSTOM",   "DATETIME", "STOP"};
constexpr std::array<TZrB1DataType, 15> kTypeCodes = {b1dtBool,  b1dtByte,    b1dtSmallInt, b1dtWord,     b1dtInteger,
                                                      b1dtDWord, b1dtInt64,   b1dtFloat,    b1dtDouble,   b1dtChar8Date,
                                                      b1dtMemo,  b1dtMemoURL, b1dtCustom,   b1dtDateTime, b1dtStop};

constexpr const char* kDefaultFloatFormat = "###,###,###,##0.0000";
// The bit pattern of the double null marker (about 1.7976931346825508e308).
constexpr std::uint64_t kNullDoubleBits = 0x7FEFFFFFFFF241A5ull;
constexpr std::uint32_t kNullFloatBits = 0x7F7FFFFFu;

// The bytes of a fixed type's value; 0 for texts and types without a value.
std::size_t fixedSize(TZrB1DataType AType) {
    switch (AType) {
        case b1dtBool:
        case b1dtByte:
            return 1;
        case b1dtSmallInt:
        case b1dtWord:
        case b1dtChar8Date:
            return 2;
        case b1dtInteger:
        case b1dtDWord:
        case b1dtFloat:
            return 4;
        case b1dtInt64:
        case b1dtDouble:
        case b1dtDateTime:
            return 8;
        default:
            return 0;
    }
}

// A whole decimal number (an optional sign, then digits only).
bool readInt(std::string_view AText, std::int64_t& AValue) {
    if (AText.empty())
        return false;
    std::size_t i = AText[0] == '-' || AText[0] == '+' ? 1 : 0;
    // 18 digits fit into 64 bits whatever they are, so the loop cannot overflow. A sign alone is
    // refused, and AValue keeps its old content on each failure.
    if (i == AText.size() || AText.size() - i > 18)
        return false;
    std::int64_t v = 0;
    for (; i < AText.size(); ++i) {
        if (AText[i] < '0' || AText[i] > '9')
            return false;
        v = v * 10 + (AText[i] - '0');
    }
    AValue = AText[0] == '-' ? -v : v;
    return true;
}

// Gives the default for anything but a plain whole number within int, such as an empty text,
// full-width digits or "2147483648".
int intOr(std::u16string_view AText, int ADefault) {
    std::string ascii;
    for (char16_t c : AText) {
        if (c > 0x7F)
            return ADefault;
        ascii += static_cast<char>(c);
    }
    std::int64_t v = 0;
    if (!readInt(ascii, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return ADefault;
    return static_cast<int>(v);
}

std::string formatFloat(double AValue, std::string_view AFormat) {
    // "NON" asks for the number without a display format.
    if (AFormat == "NON")
        return core::format::FloatToStr(AValue);
    return core::format::FormatFloat(AFormat.empty() ? std::string_view(kDefaultFloatFormat) : AFormat, AValue);
}

void eraseAll(std::string& AText, std::string_view AWhat) {
    // AWhat must not be empty: an empty text is found every time and removes nothing, so the loop
    // would not end.
    for (std::size_t at; (at = AText.find(AWhat)) != std::string::npos;)
        AText.erase(at, AWhat.size());
}

}  // namespace

TZrB1DataType StrToB1DataType(std::string_view AName) {
    const std::string upper = platform::text::asciiUpper(AName);
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (upper == kTypeNames[i])
            return kTypeCodes[i];
    // An unknown name is no error; its column is treated as text.
    return b1dtString;
}

bool IsB1TextType(TZrB1DataType AType) {
    return AType == b1dtString || AType == b1dtMemo || AType == b1dtMemoURL || AType == b1dtCustom;
}

bool NewB1NullCellValue(TZrB1DataType AType, TZrB1CellValue& AValue) {
    // Goes by the order of the enum: a type numbered above b1dtDateTime gives false and leaves
    // AValue untouched.
    if (AType > b1dtDateTime)
        return false;
    AValue.Type = AType;
    AValue.Text.clear();
    switch (AType) {
        case b1dtByte:
            AValue.Bits = 0xFF;
            break;
        case b1dtSmallInt:
            AValue.Bits = 0x7FFF;
            break;
        case b1dtWord:
        case b1dtChar8Date:
            AValue.Bits = 0xFFFF;
            break;
        case b1dtInteger:
            AValue.Bits = 0x7FFFFFFF;
            break;
        case b1dtDWord:
            AValue.Bits = 0xFFFFFFFF;
            break;
        case b1dtInt64:
            AValue.Bits = 0x7FFFFFFFFFFFFFFFull;
            break;
        case b1dtFloat:
            AValue.Bits = kNullFloatBits;
            break;
        case b1dtDouble:
        case b1dtDateTime:
            AValue.Bits = kNullDoubleBits;
            break;
        default:
            // Booleans and texts have no null marker. Such a cell starts as False or as an empty
            // text, and IsB1CellNull is false for it.
            AValue.Bits = 0;
            break;
    }
    return true;
}

void CopyB1CellValue(const broker::TPelmoValue& ASource, TZrB1CellValue& ADest) {
    if (IsB1TextType(ADest.Type)) {
        std::string_view bytes = ASource;
        // One closing zero byte is dropped, so it does not end up in the displayed text.
        if (!bytes.empty() && bytes.back() == '\0')
            bytes.remove_suffix(1);
        ADest.Text = platform::text::cp936ToUtf8(bytes);
        return;
    }
    const std::size_t size = fixedSize(ADest.Type);
    // Without source bytes the cell keeps what it had, which is the null marker if
    // NewB1NullCellValue has just prepared it.
    if (size == 0 || ASource.empty())
        return;
    // The bytes the report has, which a complete report always has whole.
    ADest.Bits = 0;
    // Bits was cleared first because a short type fills just its own bytes: a two-byte value
    // leaves the other six at zero. The smaller of the two sizes keeps the copy inside the source.
    std::memcpy(&ADest.Bits, ASource.data(), std::min(size, ASource.size()));
}

bool IsB1CellNull(const TZrB1CellValue* AValue) {
    // A missing cell is not a null one: it gives false here and an empty text in
    // FormatB1CellValue, where a null cell shows kB1NullText.
    if (!AValue)
        return false;
    // The markers are ordinary values of their types, so a byte of 255 or a small integer of 32767
    // reads as null.
    switch (AValue->Type) {
        case b1dtByte:
            return AValue->As<std::uint8_t>() == 0xFF;
        case b1dtSmallInt:
            return AValue->As<std::int16_t>() == 0x7FFF;
        case b1dtWord:
        case b1dtChar8Date:
            return AValue->As<std::uint16_t>() == 0xFFFF;
        case b1dtInteger:
            return AValue->As<std::int32_t>() == 0x7FFFFFFF;
        case b1dtDWord:
            return AValue->As<std::uint32_t>() == 0xFFFFFFFFu;
        case b1dtInt64:
            return AValue->As<std::int64_t>() == std::numeric_limits<std::int64_t>::max();
        case b1dtFloat:
            return broker::IsNullSingle(AValue->As<float>());
        case b1dtDouble:
            return broker::IsNullDouble(AValue->As<double>());
        default:
            return false;
    }
}

// Null markers are not filtered: a null byte cell returns 255, so ask IsB1CellNull first. A
// missing cell or a text raises the exception, and a 64-bit integer beyond 2^53 may be rounded.
double GetB1CellAsFloat(const TZrB1CellValue* AValue) {
    if (AValue) {
        switch (AValue->Type) {
            case b1dtBool:
                return AValue->As<std::uint8_t>() != 0 ? 1.0 : 0.0;
            case b1dtByte:
                return AValue->As<std::uint8_t>();
            case b1dtSmallInt:
                return AValue->As<std::int16_t>();
            case b1dtWord:
            case b1dtChar8Date:
                return AValue->As<std::uint16_t>();
            case b1dtInteger:
                return AValue->As<std::int32_t>();
            case b1dtDWord:
                return AValue->As<std::uint32_t>();
            case b1dtInt64:
                return static_cast<double>(AValue->As<std::int64_t>());
            case b1dtFloat:
                return AValue->As<float>();
            case b1dtDouble:
            case b1dtDateTime:
                return AValue->As<double>();
            default:
                break;
        }
    }
    throw Exception("Column value cann't convert to double!");
}

// AType chooses the branch while the null test goes by the cell's own type, so the two must agree.
// Types past b1dtCustom in the enum give an empty text.
std::string FormatB1CellValue(TZrB1DataType AType, const TZrB1CellValue* AValue, std::string_view AFormat) {
    if (!AValue || AType > b1dtCustom)
        return {};
    if (IsB1TextType(AType))
        return AValue->Text;
    if (AType == b1dtBool) {
        const std::uint8_t b = AValue->As<std::uint8_t>();
        return AFormat == "NON" ? std::to_string(b) : std::string(b != 0 ? "True" : "False");
    }
    // Doubles come before the general null test because they have a second marker, the null value
    // negated, with a text of its own.
    if (AType == b1dtDouble) {
        const double v = AValue->As<double>();
        // The service marks the values of the national bond valuation so.
        if (v < 0 && broker::IsNullDouble(-v))
            return "ChinaBond";
        return broker::IsNullDouble(v) ? std::string(kB1NullText) : formatFloat(v, AFormat);
    }
    if (IsB1CellNull(AValue))
        return kB1NullText;
    switch (AType) {
        case b1dtByte:
            return std::to_string(AValue->As<std::uint8_t>());
        case b1dtSmallInt:
            return std::to_string(AValue->As<std::int16_t>());
        case b1dtWord:
            return std::to_string(AValue->As<std::uint16_t>());
        case b1dtInteger:
            return std::to_string(AValue->As<std::int32_t>());
        case b1dtDWord:
            return std::to_string(AValue->As<std::uint32_t>());
        case b1dtInt64:
            return std::to_string(AValue->As<std::int64_t>());
        case b1dtFloat:
            return formatFloat(AValue->As<float>(), AFormat);
        case b1dtChar8Date: {
            // The 16-bit value is a day number: 45000 shows as "2023-03-15" by default and as
            // "20230315" for "NON".
            const TDateTime day = AValue->As<std::uint16_t>();
            if (AFormat == "NON")
                return core::format::FormatDateTime("yyyymmdd", day);
            return core::format::FormatDateTime(AFormat.empty() ? std::string_view("yyyy-mm-dd") : AFormat, day);
        }
        default:
            return {};
    }
}

std::string FormatB1CellPlainValue(TZrB1DataType AType, const TZrB1CellValue* AValue, std::string_view AFormat) {
    // The separators are removed by type, so "1,234.5000" becomes "1234.5000" and "2023-03-15"
    // becomes "20230315", while a text column keeps its commas. A null cell ends up empty.
    std::string text = FormatB1CellValue(AType, AValue, AFormat);
    if (AType == b1dtFloat || AType == b1dtDouble)
        eraseAll(text, ",");
    else if (AType == b1dtChar8Date || AType == b1dtDateTime)
        eraseAll(text, "-");
    eraseAll(text, kB1NullText);
    return text;
}

TDateTime B1StrToDate(std::string_view AText) {
    // Lengths and positions are counted in UTF-16 units, so a Chinese separator takes one place:
    // "2023年03月15" has 10 units and is read like "2023-03-15".
    const std::u16string text = platform::text::utf8ToUtf16(AText);
    const std::u16string_view t = text;
    // The parts of day 65535, 2079-06-04, for the parts that are no numbers.
    constexpr int kYear = 2079, kMonth = 6, kDay = 4;
    switch (t.size()) {
        case 5:
            // Five characters are a day number, taken as it is: "45000" gives 45000.
            return intOr(t, kB1NullDay);
        case 8:
            // Each part falls back by itself, so "2023XX15" becomes 2023-06-15 and not the null
            // day.
            return core::format::EncodeDate(intOr(t.substr(0, 4), kYear), intOr(t.substr(4, 2), kMonth),
                                            intOr(t.substr(6, 2), kDay));
        case 10:
            return core::format::EncodeDate(intOr(t.substr(0, 4), kYear), intOr(t.substr(5, 2), kMonth),
                                            intOr(t.substr(8, 2), kDay));
        default:
            return kB1NullDay;
    }
}

std::string MakeB1FloatFormat(std::string_view AText, TZrB1DataType AType) {
    if (AType != b1dtFloat && AType != b1dtDouble)
        return std::string(AText);
    // For the two floating types the text is a count of decimals: "2" gives "###,###,###,##0.00",
    // zero or less gives no decimal point, and a text that is no number gives four. More than 30
    // are cut to 30. For other types the text is itself the format and is returned unchanged.
    std::int64_t decimals = 4;
    if (!readInt(AText, decimals))
        decimals = 4;
    std::string format = "###,###,###,##0";
    if (decimals >= 1)
        format += "." + std::string(static_cast<std::size_t>(std::min<std::int64_t>(decimals, 30)), '0');
    return format;
}

namespace {
std::atomic<int>& listRows() {
    // Created on first use and atomic, so worker threads can read it while another thread sets it.
    // The value is stored as given, without a range check.
    static std::atomic<int> rows{kDefaultB1AnswerListRows};
    return rows;
}
}  // namespace

int B1AnswerListRows() { return listRows(); }
void SetB1AnswerListRows(int ARows) { listRows() = ARows; }

}  // namespace bond::base
