#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/contracts/ZrTypes.h"

// The in-memory data set that pages fill for the export writers (named,
// typed fields; records of nullable values), and the two-dimensional table
// of the same values that the plain writers take. Texts are UTF-8; the
// writers convert at the file.
namespace exportwriters {

// The database null.
struct TNullValue {
    bool operator==(const TNullValue&) const = default;
};
// A date and time (days since 1899-12-30).
struct TDateValue {
    TDateTime Value = 0;
    bool operator==(const TDateValue&) const = default;
};

// A value: unassigned (monostate, a table cell nobody filled), null, or a
// Boolean, an integer, a floating-point number, a text or a date.
using TExportValue = std::variant<std::monostate, TNullValue, bool, std::int64_t, double, std::string, TDateValue>;

inline bool IsUnassigned(const TExportValue& AValue) { return std::holds_alternative<std::monostate>(AValue); }
inline bool IsNull(const TExportValue& AValue) { return std::holds_alternative<TNullValue>(AValue); }

// The value as text: empty for unassigned and null, "True"/"False", the
// shortest decimal form of a number (15 significant digits), "yyyy-mm-dd"
// for a date ("yyyy-mm-dd hh:nn:ss" when it has a time of day).
std::string ValueText(const TExportValue& AValue);

// The number a value stands for: finite numbers, Booleans (1, 0) and dates
// as they are; a text when all of it (blanks around allowed) is one finite
// decimal number; nullopt otherwise (unassigned, null, infinities, NaN, any
// other text).
std::optional<double> ValueNumber(const TExportValue& AValue);

enum TFieldType : std::uint8_t {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftAutoInc,
    ftLargeint,
    ftFixedChar,
    ftWideString,
    ftVariant,
};

struct TExportField {
    std::string Name;
    TFieldType DataType = ftVariant;
    // Texts: the width in bytes; BCD: the decimals.
    int Size = 0;
    // BCD: the total number of digits.
    int Precision = 0;
    bool Visible = true;
};

class TExportDataSet {
public:
    // The field's position.
    int AddField(std::string AName, TFieldType ADataType = ftVariant, int ASize = 0, int APrecision = 0);
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    const TExportField& Fields(int AIndex) const { return FFields.at(AIndex); }
    TExportField& Fields(int AIndex) { return FFields.at(AIndex); }
    // The first field of exactly that name, -1 when none.
    int FindField(std::string_view AName) const;

    // A record of the fields' values in field order; fields it leaves out
    // are null. More values than fields throws std::invalid_argument.
    void AppendRecord(std::vector<TExportValue> AValues);
    int RecordCount() const { return static_cast<int>(FRecords.size()); }
    const TExportValue& Value(int ARecord, int AField) const { return FRecords.at(ARecord).at(AField); }
    void SetValue(int ARecord, int AField, TExportValue AValue) { FRecords.at(ARecord).at(AField) = std::move(AValue); }
    // Every record goes; the fields stay.
    void ClearRecords() { FRecords.clear(); }

private:
    std::vector<TExportField> FFields;
    std::vector<std::vector<TExportValue>> FRecords;
};

// Rows × columns of values, every cell unassigned at first.
class TExportTable {
public:
    TExportTable() = default;
    // Negative counts throw Exception.
    TExportTable(int ARowCount, int AColCount);

    int RowCount() const { return FRowCount; }
    int ColCount() const { return FColCount; }
    const TExportValue& At(int ARow, int ACol) const { return FCells.at(Index(ARow, ACol)); }
    TExportValue& At(int ARow, int ACol) { return FCells.at(Index(ARow, ACol)); }

private:
    // Out-of-range positions throw Exception.
    std::size_t Index(int ARow, int ACol) const;

    int FRowCount = 0;
    int FColCount = 0;
    std::vector<TExportValue> FCells;
};

}  // namespace exportwriters
