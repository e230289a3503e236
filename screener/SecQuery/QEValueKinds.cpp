/*
 * Converts parameter values between text, Variant and the compact stored numbers. StrToFuncValue
 * and FuncValueToStr choose the form by function type and hand year-quarter values to
 * QEStrToVariant and QEVariantToStr under code 13, which use the coding of EncodeYQByte and
 * DecodeYQByte. Macros and defaults take the day from ScreenerNow, so their results move with the
 * clock and a test can fix them. Text that toInt32 or toFloat refuses raises EConvertError, and
 * the converters here let it pass.
 */
#include "screener/SecQuery/QEValueKinds.h"

#include <cmath>
#include <cstdlib>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEShared.h"

namespace screener::secquery {

namespace {

// Indexed by TQEFuncType, so the order must follow the enum; the empty entry is ftUnsupported.
const char* const kFuncTypeNames[] = {
    "Variant",        "String",         "TradeDate",        "Date",    "YQ",
    "Year",           "Float",          "Boolean",          "Integer", "OleIntegerArray",
    "OleStringArray", "OleDoubleArray", "OleDateTimeArray", "",        "Currency"};
const char* const kQuarterNames[] = {"一季", "中期", "三季", "年度"};

struct Today {
    int y = 0, m = 0, d = 0;
    int mmdd() const { return m * 100 + d; }
};
Today today() {
    Today t;
    core::format::DecodeDate(ScreenerNow(), t.y, t.m, t.d);
    return t;
}

// "year.period name"; the empty text for "最新资料".
bool macroPeriod(std::string_view AText, std::string& AOut) {
    const Today t = today();
    auto period = [&](int y, int q) { AOut = std::to_string(y) + "." + kQuarterNames[q - 1]; };
    if (AText == "最新资料")
        AOut.clear();
    else if (AText == "最近报告期") {
        // Each of the first three quarters counts from its last day on: 30 March 2024 (330) gives
        // 2023.年度, 31 March (331) gives 2024.一季. The last branch holds until 31 December.
        if (t.mmdd() <= 330)
            period(t.y - 1, 4);
        else if (t.mmdd() <= 629)
            period(t.y, 1);
        else if (t.mmdd() <= 929)
            period(t.y, 2);
        else
            period(t.y, 3);
    } else if (AText == "最近一季报")
        period(t.mmdd() <= 330 ? t.y - 1 : t.y, 1);
    else if (AText == "最近中报")
        period(t.mmdd() <= 629 ? t.y - 1 : t.y, 2);
    else if (AText == "最近三季报")
        period(t.mmdd() <= 929 ? t.y - 1 : t.y, 3);
    else if (AText == "最近年报" || AText == "自定义")
        period(t.y - 1, 4);
    else
        return false;
    // True with an empty text still means a known macro; false sends the caller on to the other
    // text forms.
    return true;
}

std::int32_t toInt32(std::string_view AText) {
    const std::string s(platform::text::trim(AText));
    char* end = nullptr;
    const long long v = s.empty() ? 0 : std::strtoll(s.c_str(), &end, 10);
    // The whole trimmed text must be a number, so "12a" fails. On overflow strtoll returns a limit
    // of long long, which the range test then refuses.
    if (s.empty() || end != s.c_str() + s.size() || v < INT32_MIN || v > INT32_MAX)
        throw EConvertError("'" + std::string(AText) + "' is not a valid integer value");
    return static_cast<std::int32_t>(v);
}

double toFloat(std::string_view AText) {
    const std::optional<double> v = platform::text::parseDecimal(AText);
    if (!v)
        throw EConvertError("'" + std::string(AText) + "' is not a valid floating point value");
    return *v;
}

// A quarter digit "1".."4" as such, else the number of its period name.
std::int32_t quarterOf(std::string_view APart) {
    if (APart.size() == 1 && APart[0] >= '1' && APart[0] <= '4')
        return APart[0] - '0';
    return QuarterFromName(APart);
}

}  // namespace

TQEFuncType FuncTypeFromName(std::string_view AName) {
    // ftUnsupported is skipped because its name is empty; otherwise an empty AName would match it
    // instead of raising the error. The loop relies on ftCurrency being the last enumerator.
    for (int i = 0; i <= ftCurrency; ++i)
        if (i != ftUnsupported && platform::text::asciiEqualNoCase(kFuncTypeNames[i], AName))
            return static_cast<TQEFuncType>(i);
    throw Exception("bad FuncType name:" + std::string(AName));
}

std::string FuncTypeToName(TQEFuncType AType) { return AType <= ftCurrency ? kFuncTypeNames[AType] : ""; }

std::string FuncTypeDateMacro(TQEFuncType AType) {
    switch (AType) {
        case ftTradeDate:
            return "defaultTradeDateMacro";
        case ftDate:
            return "defaultDateMacro";
        case ftYQ:
            return "defaultYQMacro";
        default:
            return "";
    }
}

std::int32_t DefaultReportYear() {
    const Today t = today();
    return t.mmdd() > 531 ? t.y : t.y - 1;
}

void StrToFuncValue(std::string_view AText, TQEFuncType AType, Variant& AValue) {
    // Each case converts before it assigns, so a conversion error leaves AValue as it was.
    switch (AType) {
        case ftVariant:
        case ftString:
            AValue = Variant::FromUtf8(AText);
            return;
        case ftTradeDate:
        case ftDate:
            if (platform::text::asciiEqualNoCase(AText, "beforeoneyear"))
                AValue = Variant::Date(tools::DateAdd(ScreenerNow(), tools::dpYear, -1));
            else
                AValue = Variant::Date(tools::EncodeDateFromString(AText));
            return;
        case ftYQ:
            // Code 13 also accepts the report macros; the result is the year-quarter byte as an
            // integer, 161 for "2010.2".
            AValue = QEStrToVariant(AText, 13);
            return;
        case ftYear:
        case ftInteger:
            AValue = Variant(toInt32(AText));
            return;
        case ftFloat:
            AValue = Variant(toFloat(AText));
            return;
        case ftBoolean:
            // Only "true" in any letter case is true; other texts, "1" among them, give false
            // without an error.
            AValue = Variant(platform::text::asciiUpper(AText) == "TRUE");
            return;
        default:
            return;
    }
}

Variant StrToFuncValue(std::string_view AText, TQEFuncType AType) {
    Variant v;
    StrToFuncValue(AText, AType, v);
    return v;
}

std::string FuncValueToStr(const Variant& AValue, TQEFuncType AType) {
    using namespace screener::engine;
    switch (AType) {
        case ftVariant:
        case ftString:
            return U8(ToText(AValue));
        case ftTradeDate:
        case ftDate:
            return core::format::FormatDateTime("yyyy-mm-dd", ToDateTime(AValue));
        case ftYQ:
            // Zero stands for no period and prints as empty, so byte 0, the first quarter of 1970,
            // has no text here.
            return ValueToInteger(AValue) != 0 ? QEVariantToStr(AValue, 13) : std::string();
        case ftYear:
        case ftInteger:
            return std::to_string(ValueToInteger(AValue));
        case ftFloat:
            return core::format::FloatToStr(ToDouble(AValue));
        case ftBoolean:
            return ToBoolean(AValue) ? "true" : "false";
        default:
            return "";
    }
}

std::string NormalizeFuncValueText(std::string_view AText, TQEFuncType AType) {
    // Uses ToText and not FuncValueToStr, so a ftYQ text comes back as its stored number ("161"
    // for "2010.2") instead of year.quarter.
    return screener::engine::U8(screener::engine::ToText(StrToFuncValue(AText, AType)));
}

void DefaultFuncValue(TQEFuncType AType, Variant& AValue) {
    switch (AType) {
        case ftString:
            AValue = Variant::FromUtf8("");
            return;
        case ftTradeDate:
        case ftDate:
            AValue = Variant::Date(std::trunc(ScreenerNow()));
            return;
        case ftYQ:
            // Same form as StrToFuncValue gives for ftYQ: in 2024 the default is (2023 - 1970) * 4
            // + 3 = 215.
            AValue = Variant(static_cast<int>(EncodeYQByte(today().y - 1, 4)));
            return;
        case ftYear:
            AValue = Variant(DefaultReportYear());
            return;
        case ftFloat:
            AValue = Variant(0.0);
            return;
        case ftBoolean:
            AValue = Variant(false);
            return;
        case ftInteger:
            AValue = Variant(0);
            return;
        default:
            return;
    }
}

std::string DaySetUnitName(TDaySet ADaySet) {
    switch (ADaySet) {
        case mdYear:
            return "年";
        case mdQuarter:
            return "季";
        case mdMonth:
            return "月";
        case mdDay:
            return "日";
        // mdHalfYear and mdWeek have no unit name; their empty text reads back as mdYear through
        // DaySetFromUnitName.
        default:
            return "";
    }
}

TDaySet DaySetFromUnitName(std::string_view AName) {
    if (AName == "日")
        return mdDay;
    if (AName == "月")
        return mdMonth;
    if (AName == "季")
        return mdQuarter;
    return mdYear;
}

std::string ReportPeriodToYQText(std::string_view AText) {
    std::string out;
    if (macroPeriod(AText, out))
        return out;
    // Quarter ends become digits, "20100630" to "2010.2", while macros give period names;
    // quarterOf reads both. Eight characters with another ending pass through unchanged.
    if (AText.size() == 8) {
        const std::string_view mmdd = AText.substr(4);
        const char* const ends[] = {"0331", "0630", "0930", "1231"};
        for (int q = 0; q < 4; ++q)
            if (mmdd == ends[q])
                return std::string(AText.substr(0, 4)) + "." + std::to_string(q + 1);
    }
    return std::string(AText);
}

std::string QuarterName(std::int32_t AQuarter) {
    return AQuarter >= 1 && AQuarter <= 4 ? kQuarterNames[AQuarter - 1] : "";
}

std::int32_t QuarterFromName(std::string_view AName) {
    for (int q = 0; q < 4; ++q)
        if (AName == kQuarterNames[q])
            return q + 1;
    return 0;
}

bool ParseYQText(std::string_view AText, std::int32_t& AYear, std::int32_t& AQuarter) {
    const std::size_t dot = AText.find('.');
    // Without a dot the outputs stay untouched. A year that is no number raises EConvertError, but
    // an unknown quarter name still returns true with AQuarter 0.
    if (dot == std::string_view::npos)
        return false;
    AYear = toInt32(AText.substr(0, dot));
    AQuarter = quarterOf(AText.substr(dot + 1));
    return true;
}

std::string YQTextToDisplay(std::string_view AText) {
    std::int32_t y = 0, q = 0;
    if (!ParseYQText(AText, y, q))
        return "0";
    return std::to_string(y) + QuarterName(q);
}

std::int32_t YearToQEYear(std::int32_t AYear) { return AYear - 1970; }

std::uint8_t EncodeYQByte(std::int32_t AYear, std::int32_t AQuarter) {
    // Counts quarters from the first of 1970: 2010 quarter 2 is 40 * 4 + 1 = 161. A byte reaches
    // to 2033 quarter 4 (255); the cast wraps later ones, so callers must keep the year within
    // 1970 to 2033.
    return static_cast<std::uint8_t>((AYear - 1970) * 4 + AQuarter - 1);
}

void DecodeYQByte(std::uint8_t AValue, std::int32_t& AYear, std::int32_t& AQuarter) {
    AYear = AValue / 4 + 1970;
    AQuarter = AValue % 4 + 1;
}

std::int32_t YQByteYear(std::uint8_t AValue) { return AValue / 4 + 1970; }

std::int32_t YQByteQuarter(std::uint8_t AValue) { return AValue % 4 + 1; }

std::uint16_t EncodePackedDate(std::int32_t AYear, std::int32_t AMonth, std::int32_t ADay) {
    // Seven bits of years since 1949, four of month, five of day: 2010-06-30 is 61 * 512 + 6 * 32
    // + 30 = 31454. Valid values sort by date. Nothing is checked, so a year outside 1949 to 2076
    // does not come back from DecodePackedDate.
    return static_cast<std::uint16_t>(((AYear - 1949) << 9) + (AMonth << 5) + ADay);
}

void DecodePackedDate(std::uint16_t AValue, std::int32_t& AYear, std::int32_t& AMonth, std::int32_t& ADay) {
    AYear = ((AValue >> 9) & 127) + 1949;
    AMonth = (AValue >> 5) & 15;
    ADay = AValue & 31;
}

double PackedDateToDateTime(std::uint16_t AValue) {
    std::int32_t y = 0, m = 0, d = 0;
    DecodePackedDate(AValue, y, m, d);
    // The bit fields can hold month 0 or 31 February; value 0 unpacks to 1949-0-0 and is refused
    // here.
    if (!core::format::IsValidDate(y, m, d))
        throw EConvertError("Invalid argument to date encode");
    return core::format::EncodeDate(y, m, d);
}

std::uint16_t DateTimeToPackedDate(double ADateTime) {
    int y = 0, m = 0, d = 0;
    core::format::DecodeDate(ADateTime, y, m, d);
    return EncodePackedDate(y, m, d);
}

std::int32_t QEDataTypeSize(std::int32_t ACode) {
    // Indexed by code; -1 marks a code without a size, while the 0 for code 3 is a valid answer.
    // The range test must come before the lookup.
    static const int sizes[] = {-1, 1, 4, 0, 4, 8, 2, 4, 4, 4, -1, 1, 1, 1, 2, 3, 8, 2};
    if (ACode < 0 || ACode > 17 || sizes[ACode] < 0)
        throw Exception("bad qe datatype: " + std::to_string(ACode));
    return sizes[ACode];
}

bool IsValidQEDataType(std::int32_t ACode) {
    // Narrower than QEDataTypeSize: codes 1, 6, 9, 12, 15 and 16 have a size but are refused. The
    // accepted codes are those that QEStrToVariant and QEVariantToStr convert.
    switch (ACode) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
        case 8:
        case 11:
        case 13:
        case 14:
        case 17:
            return true;
        default:
            return false;
    }
}

Variant QEStrToVariant(std::string_view AText, std::int32_t ACode) {
    switch (ACode) {
        case 2:
            return Variant(toInt32(AText));
        case 3:
        case 7:
        case 8:
            return Variant::FromUtf8(AText);
        case 4:
            return Variant::Single(static_cast<float>(toFloat(AText)));
        case 5:
            return Variant(toFloat(AText));
        case 11:
            // Years are stored as the distance from 1970, 2010 as 40; QEVariantToStr adds it back.
            return Variant(toInt32(AText) - 1970);
        case 13: {
            const std::string yq = ReportPeriodToYQText(AText);
            return Variant(static_cast<int>(
                EncodeYQByte(toInt32(GetDelimitedPart(yq, 1, '.')), quarterOf(GetDelimitedPart(yq, 2, '.')))));
        }
        case 14:
        case 17:
            return Variant(static_cast<int>(EncodePackedDate(toInt32(GetDelimitedPart(AText, 1, '-')),
                                                             toInt32(GetDelimitedPart(AText, 2, '-')),
                                                             toInt32(GetDelimitedPart(AText, 3, '-')))));
        default:
            return Variant(1);
    }
}

std::string QEVariantToStr(const Variant& AValue, std::int32_t ACode) {
    switch (ACode) {
        case 2:
            return std::to_string(screener::engine::ValueToInteger(AValue));
        case 3:
        case 7:
        case 8:
            return screener::engine::U8(screener::engine::ToText(AValue));
        case 4:
        case 5:
            return core::format::FloatToStr(screener::engine::ToDouble(AValue));
        case 11:
            return std::to_string(screener::engine::ValueToInteger(AValue) + 1970);
        case 13: {
            std::int32_t y = 0, q = 0;
            DecodeYQByte(static_cast<std::uint8_t>(screener::engine::ValueToInteger(AValue)), y, q);
            return std::to_string(y) + "." + std::to_string(q);
        }
        case 14:
        case 17: {
            std::int32_t y = 0, m = 0, d = 0;
            DecodePackedDate(static_cast<std::uint16_t>(screener::engine::ValueToInteger(AValue)), y, m, d);
            // Month and day are not padded, as in 2010-6-30; QEStrToVariant reads that back to the
            // same value.
            return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
        }
        default:
            return "";
    }
}

std::string GetDelimitedPart(std::string_view AText, std::int32_t AIndex, char ASeparator) {
    std::string_view text = AText;
    for (std::int32_t i = 1; i < AIndex; ++i) {
        // With no separator left the text stays as it is, so an index past the end gives the last
        // part: part 3 of "2010.2" is "2".
        const std::size_t p = text.find(ASeparator);
        if (p != std::string_view::npos)
            text = text.substr(p + 1);
    }
    const std::size_t p = text.find(ASeparator);
    if (p == std::string_view::npos || p == 0)
        return std::string(text);
    return std::string(text.substr(0, p));
}

}  // namespace screener::secquery
