#pragma once

// TQEDataTable: a small table of text cells with named columns and an
// optional index of its rows by the upper-case text of their first cell.
// The static-data manager fills one per sector-analysis file; the static
// report finds a security's row by its code. Not synchronised: plain values,
// one thread at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quotes::filedata {

enum TQEDataType { ptString, ptBoolean, ptChar, ptSingle, ptDouble, ptInteger };
enum TQESortDirection { sdAsc, sdDesc, sdNone };
enum TQEColumnOperMode { omAdd, omInsert, omDelete, omMove };

// A cell: absent (nil) or its text.
using TQECell = std::optional<std::string>;

class TQEDataColumn {
public:
    TQEDataColumn() = default;
    explicit TQEDataColumn(std::string AName, TQEDataType AType = ptString) : Name(std::move(AName)), _Type(AType) {}
    std::string Name;
    TQEDataType _Type = ptString;
};

class TQEDataColumnCollection {
public:
    using TQEColumnUpdateEvent = std::function<void(TQEColumnOperMode, int APos, int ANewPos)>;

    int Count() const { return static_cast<int>(FList.size()); }
    // Null outside 0..Count-1.
    TQEDataColumn* Items(int AIndex) const;
    TQEDataColumn* Add(const std::string& AName = {}, TQEDataType AType = ptString);
    // A position outside 0..Count-1 becomes Count-1; on an empty collection
    // that is -1, refused with the list's index error.
    TQEDataColumn* Insert(int APos, const std::string& AName = {}, TQEDataType AType = ptString);
    void Remove(int AIndex);
    [[noreturn]] void RemoveByName(const std::string& AName);
    void Move(int APos, int ANewPos);
    // Position of the first column of that name, letter case ignored; -1 for none.
    int GetColIDByName(const std::string& AName) const;

    TQEColumnUpdateEvent OnColumnUpdated;

private:
    void Report(TQEColumnOperMode AMode, int APos, int ANewPos) {
        if (OnColumnUpdated)
            OnColumnUpdated(AMode, APos, ANewPos);
    }
    std::vector<std::unique_ptr<TQEDataColumn>> FList;
};

class TQEDataRow {
public:
    using TQERowUpdateEvent = std::function<void(TQEDataRow&, const TQECell&)>;

    void Init(const TQEDataColumnCollection* AColumns);
    // Null outside the cells, or for a nil cell.
    const TQECell* Data(int AIndex) const;
    // Outside the cells nothing is stored and nothing reported; the first
    // cell reports its new value.
    void SetData(int AIndex, TQECell AValue);
    void InsertData(int APos);
    void DeleteData(int APos);
    void ExchangeData(int APos, int ANewPos);
    int CellCount() const { return static_cast<int>(FData.size()); }

    TQERowUpdateEvent OnRowUpdated;

private:
    friend class TQEDataTable;
    std::vector<TQECell> FData;
    const TQEDataColumnCollection* FColumns = nullptr;
};

class TQEDataTable;

class TQEDataRowCollection {
public:
    TQEDataRowCollection(TQEDataTable* AOwner, int ASize, bool AIsBuildIndex);
    int Count() const { return static_cast<int>(FList.size()); }
    TQEDataRow* Items(int AIndex) const;
    TQEDataRow* Add();
    // APos in 0..Count; null otherwise.
    TQEDataRow* Insert(int APos);
    // The row put last under the upper-case key; throws without an index.
    TQEDataRow* FindByKey(const std::string& AKey) const;
    void Move(int APos, int ANewPos);
    void Remove(int AIndex);
    [[noreturn]] void Sort(int AColIndex, TQESortDirection ADirection);
    bool IsBuildIndex() const { return FIsBuildIndex; }

private:
    friend class TQEDataTable;
    void Bind(TQEDataRow& ARow);
    void DoRowUpdated(TQEDataRow& ARow, const TQECell& AValue);

    TQEDataTable* FOwner;
    std::vector<std::unique_ptr<TQEDataRow>> FList;
    bool FIsBuildIndex;
    // Upper-case key -> rows put under it, oldest first.
    std::unordered_map<std::string, std::vector<TQEDataRow*>> FIndexTable;
};

class TQEDataTable {
public:
    explicit TQEDataTable(bool AIsBuildIndex = false, int AIndexTableCount = 0);
    ~TQEDataTable();
    TQEDataTable(const TQEDataTable&) = delete;
    TQEDataTable& operator=(const TQEDataTable&) = delete;

    int ColCount() const { return FColumns.Count(); }
    int RowCount() const { return FRows.Count(); }
    TQEDataColumnCollection& Columns() { return FColumns; }
    const TQEDataColumnCollection& Columns() const { return FColumns; }
    TQEDataRowCollection& Rows() { return FRows; }
    const TQEDataRowCollection& Rows() const { return FRows; }

private:
    void DoColumnUpdated(TQEColumnOperMode AOpMode, int APos, int ANewPos);
    TQEDataColumnCollection FColumns;
    TQEDataRowCollection FRows;
};

}  // namespace quotes::filedata
