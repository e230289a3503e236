#pragma once

// The data of one subject of one security: a data set of tables, each a
// list of typed columns and rows of cells. A cell may refer to a further
// table of the same data set (nested data); the reference is the table's
// id within its data set, so a reference to a removed table reads as none.
// A data set owns its tables, a table its columns and rows, a row its
// cells. Plain data: the thread that holds it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "deepinfo/data/uZrF9DataTypes.h"

namespace deepinfo::data {

// A date: days since 1899-12-30, the time of day as the fraction.
struct TZrDate {
    double Value = 0;
    friend bool operator==(TZrDate a, TZrDate b) { return a.Value == b.Value; }
};
// A cell's reference to a table of its data set.
struct TZrTableRef {
    std::int32_t Id = 0;
    friend bool operator==(TZrTableRef a, TZrTableRef b) { return a.Id == b.Id; }
};
// Unassigned, Boolean, 32- and 64-bit integer, double, date, text or a
// table reference.
using TZrValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, TZrDate, std::string, TZrTableRef>;

inline bool IsUnassigned(const TZrValue& AValue) { return std::holds_alternative<std::monostate>(AValue); }
// The value as text: "" when unassigned, "True"/"False", numbers with "."
// and 15 significant digits, dates "yyyy-mm-dd", table references as their id.
std::string ValueToText(const TZrValue& AValue);

enum TZrColumnSourceType : std::uint8_t { cstAttribute, cstNode };

class TZrDataSet;
class TZrDataTable;
class TZrDataRow;

class TZrDataColumn {
public:
    TZrDataColumn(TZrDataTable* AOwner, std::string AName, int AIndex)
        : FOwner(AOwner), FName(std::move(AName)), FIndex(AIndex) {}
    TZrDataTable* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // The table's column count when the column was made: its slot in every
    // row. Not renumbered when an earlier column goes.
    int _Index() const { return FIndex; }

    TZrSecDataType FDataType = dtString;
    TZrColumnSourceType FSource = cstAttribute;
    TZrAttributes FAttributes;

private:
    friend class TZrDataTable;
    TZrDataTable* FOwner;
    std::string FName;
    int FIndex;
};

class TZrDataCell {
public:
    explicit TZrDataCell(TZrValue AValue = {}) : FValue(std::move(AValue)) {}
    bool AttributeExists(std::string_view AName) const { return FAttributes.Exists(AName); }
    // The value for a report style: for rpNormal the value; else the
    // style's attribute ("MP", "AP", "CV", "QCV") as a double, unassigned
    // when absent, empty or no number.
    TZrValue GetValue(TZrReportStyle AStyle) const;

    std::string FDisplayText;
    TZrValue FValue;
    TZrAttributes FAttributes;
};

using TZrDataCellArray = std::vector<std::unique_ptr<TZrDataCell>>;

enum TZrAdjustDataReason : std::uint8_t { adrAddColumn, adrRemoveColumn, adrInsertColumn };

class TZrDataRow {
public:
    explicit TZrDataRow(TZrDataTable* AOwner);
    TZrDataTable* Owner() const { return FOwner; }
    void Clear();
    void AdjustData(TZrAdjustDataReason AReason, int AIndex);
    int SlotCount() const { return static_cast<int>(FData.size()); }
    // Unassigned out of range or for an empty slot.
    TZrValue Values(int AIndex) const;
    // Ignored out of range; makes the cell of an empty slot.
    void SetValue(int AIndex, TZrValue AValue);
    TZrValue ValueByName(std::string_view AColumnName) const;
    // Null out of range or for an empty slot.
    TZrDataCell* Cells(int AIndex) const;
    // The cell of a slot, made (unassigned) when empty; null out of range.
    TZrDataCell* CellAt(int AIndex);
    const TZrDataCellArray& Data() const { return FData; }

private:
    TZrDataTable* FOwner;
    TZrDataCellArray FData;
};

class TZrDataTable {
public:
    // Not entered in the owner's list (AddDataTable does that).
    TZrDataTable(TZrDataSet* AOwner, std::string AName, std::int32_t AId);
    TZrDataTable(const TZrDataTable&) = delete;
    TZrDataTable& operator=(const TZrDataTable&) = delete;

    const std::string& Name() const { return FName; }
    TZrDataSet* Owner() const { return FOwner; }
    std::int32_t Id() const { return FId; }

    // With AllowFieldWithSameName always a new column; otherwise the first
    // of that name (ASCII letter case ignored) when there is one. A new
    // column gives every row one more, empty, slot.
    TZrDataColumn* AddColumn(std::string_view AName);
    TZrDataRow* AddRow();
    int IndexOf(std::string_view AColumnName) const;
    // Out of range: nothing.
    void RemoveColumnAt(int AIndex);
    void RemoveColumnByName(std::string_view AName) { RemoveColumnAt(IndexOf(AName)); }
    // One text per column, converted by the column's type; a shorter list
    // throws EListError (after the row is added, as the list's index error
    // left it).
    TZrDataRow* ImportRow(const std::vector<std::string>& ATexts);
    // The cells' values and attributes, not their display texts; the array
    // holds a slot for every column (an empty slot gives an empty cell).
    TZrDataRow* ImportRow(const TZrDataCellArray& ACells);
    // A table of the same owner, not entered in its list; columns of one
    // name merge, Source, CurrencyName and _Type are not copied.
    std::unique_ptr<TZrDataTable> Clone(std::string_view AName, bool ASchemaOnly) const;
    void Clear();

    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    int RowCount() const { return static_cast<int>(FRows.size()); }
    TZrDataColumn* Columns(int AIndex) const;
    TZrDataColumn* ColumnByName(std::string_view AName) const { return Columns(IndexOf(AName)); }
    TZrDataRow* Rows(int AIndex) const;

    TZrSubjectViewType F_Type = svtShowTopLevel;
    bool FAllowFieldWithSameName = false;
    std::string FCurrencyName;

private:
    TZrDataSet* FOwner;
    std::string FName;
    std::int32_t FId;
    std::vector<std::unique_ptr<TZrDataColumn>> FColumns;
    std::vector<std::unique_ptr<TZrDataRow>> FRows;
};

class TZrDataSet {
public:
    explicit TZrDataSet(std::string AName) : FName(std::move(AName)) {}
    TZrDataSet(const TZrDataSet&) = delete;
    TZrDataSet& operator=(const TZrDataSet&) = delete;

    const std::string& Name() const { return FName; }
    // The table of that name (ASCII letter case ignored), else a new one.
    TZrDataTable* AddDataTable(std::string_view AName);
    void RemoveTable(std::string_view AName);
    void Clear() { FData.clear(); }
    int Count() const { return static_cast<int>(FData.size()); }
    TZrDataTable* Tables(int AIndex) const;
    int IndexOfTable(std::string_view AName) const;

    // What a cell of a dtTable column refers to: null for a value that is
    // no reference or a table no longer in the set.
    TZrDataTable* TableOf(const TZrValue& AValue) const;
    static TZrValue RefOf(const TZrDataTable& ATable) { return TZrTableRef{ATable.Id()}; }
    // An id for a table made for this set.
    std::int32_t NextTableId() { return ++FLastId; }

    std::string FNameSpace;

private:
    std::string FName;
    std::vector<std::unique_ptr<TZrDataTable>> FData;
    std::int32_t FLastId = 0;
};

// A text converted by a data type for ImportRow: Booleans from "true",
// "yes", "是" or "1", 32-bit integers, doubles ("." whatever the locale),
// dates through the tools library's date texts; unassigned when it does
// not convert.
TZrValue StrToSecDataValue(TZrSecDataType AType, std::string_view AText);
// A decimal number with "." (blanks around and a sign allowed); none for
// anything else or a value that is not finite.
bool ParseF9Double(std::string_view AText, double& AValue);

}  // namespace deepinfo::data
