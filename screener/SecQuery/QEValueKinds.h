#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screener/engine/Variant.h"

// The screener's value kinds: indicator function types, update frequencies,
// report periods (year.quarter) and their macros, and the compact stored
// forms of the local data files.
namespace screener::secquery {

using screener::engine::Variant;

enum TQEFuncType : std::uint8_t {
    ftVariant,
    ftString,
    ftTradeDate,
    ftDate,
    ftYQ,
    ftYear,
    ftFloat,
    ftBoolean,
    ftInteger,
    ftOleIntegerArray,
    ftOleStringArray,
    ftOleDoubleArray,
    ftOleDateTimeArray,
    ftUnsupported,
    ftCurrency,
};

// The type of that name (ASCII case ignored); "bad FuncType name:<name>" otherwise.
TQEFuncType FuncTypeFromName(std::string_view AName);
// ftUnsupported has no name (empty).
std::string FuncTypeToName(TQEFuncType AType);
std::string FuncTypeDateMacro(TQEFuncType AType);
// Today's year after 31 May, else the year before.
std::int32_t DefaultReportYear();

// Parameter values of a function type from and to their texts. The array
// types, ftUnsupported and ftCurrency leave AValue as it was (and give "").
// Dates read through the tools library ("yyyy-mm-dd", "yyyymmdd", ...) and
// "beforeoneyear" (any case) is now minus one year; conversion errors reach
// the caller.
void StrToFuncValue(std::string_view AText, TQEFuncType AType, Variant& AValue);
Variant StrToFuncValue(std::string_view AText, TQEFuncType AType);
std::string FuncValueToStr(const Variant& AValue, TQEFuncType AType);
// StrToFuncValue, then the value's standard text.
std::string NormalizeFuncValueText(std::string_view AText, TQEFuncType AType);
// The type's default (today, last year's fourth quarter, DefaultReportYear,
// zero, false, ""); the types without one leave AValue as it was.
void DefaultFuncValue(TQEFuncType AType, Variant& AValue);

enum TDaySet : std::uint8_t { mdYear, mdHalfYear, mdQuarter, mdMonth, mdWeek, mdDay };
std::string DaySetUnitName(TDaySet ADaySet);
TDaySet DaySetFromUnitName(std::string_view AName);

// Report periods: "2010.2", or a macro ("最近报告期") read on today's date,
// or yyyymmdd of a quarter's end, to "year.period name"; other texts unchanged.
std::string ReportPeriodToYQText(std::string_view AText);
std::string QuarterName(std::int32_t AQuarter);
std::int32_t QuarterFromName(std::string_view AName);
bool ParseYQText(std::string_view AText, std::int32_t& AYear, std::int32_t& AQuarter);
std::string YQTextToDisplay(std::string_view AText);

// Stored forms.
std::int32_t YearToQEYear(std::int32_t AYear);
std::uint8_t EncodeYQByte(std::int32_t AYear, std::int32_t AQuarter);
void DecodeYQByte(std::uint8_t AValue, std::int32_t& AYear, std::int32_t& AQuarter);
std::int32_t YQByteYear(std::uint8_t AValue);
std::int32_t YQByteQuarter(std::uint8_t AValue);
std::uint16_t EncodePackedDate(std::int32_t AYear, std::int32_t AMonth, std::int32_t ADay);
void DecodePackedDate(std::uint16_t AValue, std::int32_t& AYear, std::int32_t& AMonth, std::int32_t& ADay);
// A packed date as a date-time (EConvertError for a day that does not exist) and back.
double PackedDateToDateTime(std::uint16_t AValue);
std::uint16_t DateTimeToPackedDate(double ADateTime);

// QE field type codes: their byte size ("bad qe datatype: <code>" for none)
// and validity as field types.
std::int32_t QEDataTypeSize(std::int32_t ACode);
bool IsValidQEDataType(std::int32_t ACode);
Variant QEStrToVariant(std::string_view AText, std::int32_t ACode);
std::string QEVariantToStr(const Variant& AValue, std::int32_t ACode);
// The part AIndex (from 1) of the text split at the separator; "" on any error.
std::string GetDelimitedPart(std::string_view AText, std::int32_t AIndex, char ASeparator);

}  // namespace screener::secquery
