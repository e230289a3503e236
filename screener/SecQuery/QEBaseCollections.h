#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "screener/engine/Variant.h"

// The screener's base collections: owned items in insertion order with an
// index by name (names are code page 936 bytes cut after byte 80, compared
// ignoring ASCII case), and a small table of variant cells keyed by its
// first column. One thread at a time.
namespace screener::secquery {

using screener::engine::Variant;

struct TQEVersionInfo {
    std::int32_t Major = 0;
    std::int32_t Minor = 0;
};
enum TDownLoadDataMode : std::uint8_t { dlmOnLine, dlmOffLine };

class TQEHashItem {
public:
    virtual ~TQEHashItem() = default;
    // UTF-8; stored and looked up as at most 80 bytes of code page 936.
    std::string Name;
};

// The name index: keys are names as the collection compares them (see
// TQEHashCollection::HashKey), each with one item.
class TQEHashTable {
public:
    explicit TQEHashTable(std::int32_t ABins = 0);
    // False (and nothing changed) when the name is present.
    bool ValueAdd(std::string_view AName, TQEHashItem* AData);
    bool ValueDelete(std::string_view AName);
    // True when the name is present; its item in AData.
    bool ValueExists(std::string_view AName, TQEHashItem*& AData) const;
    // The key an item is indexed under; false when it is not.
    bool ValueFind(const TQEHashItem* AData, std::string& AKey) const;
    // Replaces the item of a present name; false when absent.
    bool ValueUpdate(std::string_view AName, TQEHashItem* AData);
    TQEHashItem* FindData(std::string_view AName) const;
    void Clear() { map_.clear(); }
    std::int32_t Count() const { return static_cast<std::int32_t>(map_.size()); }

private:
    std::unordered_map<std::string, TQEHashItem*> map_;
};

class TQEHashCollection {
public:
    explicit TQEHashCollection(std::int32_t ADefaultSize = 0);
    virtual ~TQEHashCollection();
    TQEHashCollection(const TQEHashCollection&) = delete;
    TQEHashCollection& operator=(const TQEHashCollection&) = delete;

    // Takes the item; an item of the same name is removed and freed first.
    std::int32_t Add(std::unique_ptr<TQEHashItem> AItem);
    bool Exists(std::string_view AName) const;
    TQEHashItem* Find(std::string_view AName) const;
    // Frees the item (one of this collection's).
    void Remove(TQEHashItem* AItem);
    void Clear();
    std::int32_t Count() const { return static_cast<std::int32_t>(list_.size()); }
    TQEHashItem& operator[](std::int32_t AIndex) const { return *list_[static_cast<std::size_t>(AIndex)]; }
    const TQEHashTable& HashTable() const { return index_; }

    // The index key of a name: its first 80 code page 936 bytes, ASCII upper-cased.
    static std::string HashKey(std::string_view AName);

private:
    std::vector<std::unique_ptr<TQEHashItem>> list_;
    TQEHashTable index_;
};

enum TQEColumnOperMode : std::uint8_t { omAdd, omInsert, omDelete, omMove };
enum TQESortDirection : std::uint8_t { sdAsc, sdDesc, sdNone };

struct TQEDataColumn {
    std::string Name;
    std::int32_t _Type = 0;  // the data service's DataType
};

using TQEColumnUpdateEvent = std::function<void(TQEColumnOperMode AOpMode, std::int32_t APos, std::int32_t ANewPos)>;

class TQEDataColumnCollection {
public:
    TQEDataColumn& Add(std::string_view AName = {}, std::int32_t AType = 0);
    // A position outside 0..Count-1 is taken as Count-1; EListError when empty.
    TQEDataColumn& Insert(std::int32_t APos, std::string_view AName = {}, std::int32_t AType = 0);
    void Remove(std::int32_t AIndex);
    void Move(std::int32_t APos, std::int32_t ANewPos);
    std::int32_t GetColIDByName(std::string_view AName) const;
    TQEDataColumn* GetColumn(std::int32_t AIndex) const;
    [[noreturn]] void RemoveByName(std::string_view AName);
    std::int32_t Count() const { return static_cast<std::int32_t>(list_.size()); }
    TQEColumnUpdateEvent OnColumnUpdated;

private:
    void DoColumnUpdated(TQEColumnOperMode AOpMode, std::int32_t APos, std::int32_t ANewPos);
    std::vector<std::unique_ptr<TQEDataColumn>> list_;
};

class TQEDataRow {
public:
    void Init(std::int32_t AColCount) { data_.assign(static_cast<std::size_t>(AColCount), Variant::Null()); }
    Variant GetValue(std::int32_t AIndex) const;
    void SetValue(std::int32_t AIndex, const Variant& AValue);
    std::vector<Variant>& Data() { return data_; }
    const std::vector<Variant>& Data() const { return data_; }

private:
    std::vector<Variant> data_;
};

class TQEDataTable;

class TQEDataRowCollection {
public:
    explicit TQEDataRowCollection(TQEDataTable& AOwner) : owner_(&AOwner) {}
    TQEDataRow& Add();
    TQEDataRow& Insert(std::int32_t APos);
    void Move(std::int32_t APos, std::int32_t ANewPos);
    void Remove(std::int32_t AIndex);
    TQEDataRow* GetRow(std::int32_t AIndex) const;
    // Binary search by the first cell (rows ascending, ASCII case ignored).
    TQEDataRow* FindRow(std::string_view AKey) const;
    [[noreturn]] void Sort(std::int32_t AColumn, TQESortDirection ADirection);
    std::int32_t Count() const { return static_cast<std::int32_t>(list_.size()); }

private:
    friend class TQEDataTable;
    TQEDataTable* owner_;
    std::vector<std::unique_ptr<TQEDataRow>> list_;
};

class TQEDataTable {
public:
    TQEDataTable();
    TQEDataColumnCollection& Columns() { return columns_; }
    const TQEDataColumnCollection& Columns() const { return columns_; }
    TQEDataRowCollection& Rows() { return rows_; }
    std::int32_t ColCount() const { return columns_.Count(); }
    std::int32_t RowCount() const { return rows_.Count(); }
    // The cell of the row keyed AKey in the named column; Null when either is missing.
    Variant GetValue(std::string_view AKey, std::string_view AColumnName) const;

private:
    void ColumnUpdated(TQEColumnOperMode AOpMode, std::int32_t APos, std::int32_t ANewPos);
    TQEDataColumnCollection columns_;
    TQEDataRowCollection rows_;
};

}  // namespace screener::secquery
