#pragma once

// What every bond module shares: the cell data types of the bond service's
// reports with their null markers and display formats, the rights of a
// report, the thread and hint kinds, the number format of configured
// columns and the cap on an answer's list rows. Plain functions; the cap is
// the only state. Any thread.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrTypes.h"
#include "screener/broker/PelmoReport.h"

namespace bond::base {

// A cell's data type: the data broker's column types 0 to 15
// (screener::broker::TPelmoDataType), as grid configurations name them.
using TZrB1DataType = std::uint8_t;

inline constexpr TZrB1DataType b1dtBool = 0, b1dtString = 1, b1dtByte = 2, b1dtSmallInt = 3, b1dtWord = 4,
                               b1dtInteger = 5, b1dtDWord = 6, b1dtInt64 = 7, b1dtFloat = 8, b1dtDouble = 9,
                               b1dtChar8Date = 10, b1dtMemo = 11, b1dtMemoURL = 12, b1dtCustom = 13, b1dtDateTime = 14,
                               b1dtStop = 15;

// The display text of a null value: a full-width dash.
inline constexpr const char* kB1NullText = "－";
// The day number that stands for no date (2079-06-04).
inline constexpr std::uint16_t kB1NullDay = 65535;

// The type of a configuration's name ("double" is 9, after upper-casing);
// a name not in the list, or an empty one, is text (1).
TZrB1DataType StrToB1DataType(std::string_view AName);
// Text types: 1, 11, 12 and 13.
bool IsB1TextType(TZrB1DataType AType);

// One cell's typed value: the value's bytes for the fixed types (little
// endian, as the report holds them), the text (UTF-8) for the text types.
// A cell without a value is a null pointer wherever one is taken.
struct TZrB1CellValue {
    TZrB1DataType Type = b1dtString;
    std::uint64_t Bits = 0;
    std::string Text;

    template <class T>
    T As() const;
};

// A new value preset to its type's null marker (texts empty, BOOL false);
// false for types above 14, which hold no value.
bool NewB1NullCellValue(TZrB1DataType AType, TZrB1CellValue& AValue);
// Copies a report's raw value (screener::broker::TPelmoValue: the value's
// bytes, a text's code page 936 bytes and its zero) into the value.
void CopyB1CellValue(const screener::broker::TPelmoValue& ASource, TZrB1CellValue& ADest);
// Whether the value holds its type's null marker; false for no value, BOOL,
// texts, DATETIME and STOP.
bool IsB1CellNull(const TZrB1CellValue* AValue);
// The value as a number (the null markers are not special); raises
// Exception "Column value cann't convert to double!" for the text types, STOP
// and no value.
double GetB1CellAsFloat(const TZrB1CellValue* AValue);
// The display text by a format: "NON" asks for the plain form, an empty
// format for the type's default ("###,###,###,##0.0000", "yyyy-MM-dd");
// "－" for null values; empty for no value and types above 13.
std::string FormatB1CellValue(TZrB1DataType AType, const TZrB1CellValue* AValue, std::string_view AFormat);
// The display text without separators: FLOAT and DOUBLE lose ",", CHAR8DATE
// and DATETIME "-", every type "－" (a null value gives an empty text).
std::string FormatB1CellPlainValue(TZrB1DataType AType, const TZrB1CellValue* AValue, std::string_view AFormat);

// A date text: 5 characters a day number, 8 "YYYYMMDD", 10 "YYYY-MM-DD";
// a part that is no number takes that of day 65535, any other length gives
// day 65535. Raises EConvertError for a date that does not exist.
TDateTime B1StrToDate(std::string_view AText);

// The format of a FLOAT or DOUBLE column configured with AText decimals
// (4 when it is no number): "###,###,###,##0" and "." with that many zeros;
// the text itself for other types.
std::string MakeB1FloatFormat(std::string_view AText, TZrB1DataType AType);

// A report's right of one column (its indicator rights) or one row (its
// code rights): 0 hides the value. The arrays come as the service sends
// them, of any length: a position they do not reach counts as 1, as a
// report without rights shows every value.
inline std::uint8_t B1ReportRight(const std::vector<std::uint8_t>& ARights, std::size_t AIndex) {
    return AIndex < ARights.size() ? ARights[AIndex] : 1;
}

// How many rows one answer of the bond service may add to a calculator's
// list columns: a setting of the program (etc/Limits.ini [BondAnswers]
// MaxListRows), kDefaultB1AnswerListRows unless set; tests lower it. An
// answer with more is refused whole.
inline constexpr int kDefaultB1AnswerListRows = 10000;
int B1AnswerListRows();
void SetB1AnswerListRows(int ARows);

// What a bond thread does.
enum TZrB1ThreadType : std::uint8_t { cttGridConfig = 0, cttData = 1, cttGridHint = 2 };
// Whether a grid column asks the bond service for cell hints.
enum TZrB1HintType : std::uint8_t { chtNone = 0, chtBase = 1 };

// --- inline ------------------------------------------------------------------------

template <class T>
T TZrB1CellValue::As() const {
    static_assert(sizeof(T) <= sizeof(Bits));
    T v;
    std::memcpy(&v, &Bits, sizeof(T));
    return v;
}

}  // namespace bond::base
