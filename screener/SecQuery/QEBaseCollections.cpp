#include "screener/SecQuery/QEBaseCollections.h"

#include <algorithm>

#include "platform/text/Text.h"
#include "screener/engine/ScriptErrors.h"

namespace screener::secquery {

namespace {

constexpr std::size_t kHashNameBytes = 80;

template <class T>
void moveItem(std::vector<T>& AList, std::int32_t AFrom, std::int32_t ATo) {
    auto item = std::move(AList[static_cast<std::size_t>(AFrom)]);
    AList.erase(AList.begin() + AFrom);
    AList.insert(AList.begin() + ATo, std::move(item));
}

void checkIndex(std::int64_t AIndex, std::int64_t ACount) {
    if (AIndex < 0 || AIndex >= ACount)
        engine::RaiseListIndexError(AIndex);
}

}  // namespace

// --- TQEHashTable -----------------------------------------------------------------

TQEHashTable::TQEHashTable(std::int32_t ABins) {
    if (ABins > 0)
        map_.reserve(static_cast<std::size_t>(ABins));
}

bool TQEHashTable::ValueAdd(std::string_view AName, TQEHashItem* AData) {
    return map_.emplace(TQEHashCollection::HashKey(AName), AData).second;
}

bool TQEHashTable::ValueDelete(std::string_view AName) { return map_.erase(TQEHashCollection::HashKey(AName)) > 0; }

bool TQEHashTable::ValueExists(std::string_view AName, TQEHashItem*& AData) const {
    const auto it = map_.find(TQEHashCollection::HashKey(AName));
    if (it == map_.end())
        return false;
    AData = it->second;
    return true;
}

bool TQEHashTable::ValueFind(const TQEHashItem* AData, std::string& AKey) const {
    for (const auto& [key, data] : map_)
        if (data == AData) {
            AKey = key;
            return true;
        }
    return false;
}

bool TQEHashTable::ValueUpdate(std::string_view AName, TQEHashItem* AData) {
    const auto it = map_.find(TQEHashCollection::HashKey(AName));
    if (it == map_.end())
        return false;
    it->second = AData;
    return true;
}

TQEHashItem* TQEHashTable::FindData(std::string_view AName) const {
    TQEHashItem* data = nullptr;
    return ValueExists(AName, data) ? data : nullptr;
}

// --- TQEHashCollection ------------------------------------------------------------

TQEHashCollection::TQEHashCollection(std::int32_t ADefaultSize) : index_(ADefaultSize) {}

TQEHashCollection::~TQEHashCollection() { Clear(); }

std::string TQEHashCollection::HashKey(std::string_view AName) {
    // Byte 80 may fall inside a two-byte character: the cut is on bytes, as stored.
    // ASCII names (codes, field names) are their own code page 936 form.
    const bool ascii =
        std::all_of(AName.begin(), AName.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string bytes = ascii ? std::string(AName) : platform::text::utf8ToCp936(AName);
    if (bytes.size() > kHashNameBytes)
        bytes.resize(kHashNameBytes);
    return platform::text::asciiUpper(bytes);
}

std::int32_t TQEHashCollection::Add(std::unique_ptr<TQEHashItem> AItem) {
    if (TQEHashItem* old = Find(AItem->Name))
        Remove(old);
    index_.ValueAdd(AItem->Name, AItem.get());
    list_.push_back(std::move(AItem));
    return Count() - 1;
}

bool TQEHashCollection::Exists(std::string_view AName) const { return Find(AName) != nullptr; }

TQEHashItem* TQEHashCollection::Find(std::string_view AName) const { return index_.FindData(AName); }

void TQEHashCollection::Remove(TQEHashItem* AItem) {
    if (!AItem)
        return;
    if (index_.FindData(AItem->Name) == AItem)
        index_.ValueDelete(AItem->Name);
    const auto it = std::find_if(list_.begin(), list_.end(), [&](const auto& p) { return p.get() == AItem; });
    if (it != list_.end())
        list_.erase(it);
}

void TQEHashCollection::Clear() {
    index_.Clear();
    while (!list_.empty())
        list_.pop_back();
}

// --- Columns ----------------------------------------------------------------------

void TQEDataColumnCollection::DoColumnUpdated(TQEColumnOperMode AOpMode, std::int32_t APos, std::int32_t ANewPos) {
    if (OnColumnUpdated)
        OnColumnUpdated(AOpMode, APos, ANewPos);
}

TQEDataColumn& TQEDataColumnCollection::Add(std::string_view AName, std::int32_t AType) {
    list_.push_back(std::make_unique<TQEDataColumn>(TQEDataColumn{std::string(AName), AType}));
    DoColumnUpdated(omAdd, Count() - 1, -1);
    return *list_.back();
}

TQEDataColumn& TQEDataColumnCollection::Insert(std::int32_t APos, std::string_view AName, std::int32_t AType) {
    if (APos < 0 || APos > Count() - 1)
        APos = Count() - 1;
    checkIndex(APos, Count());
    list_.insert(list_.begin() + APos, std::make_unique<TQEDataColumn>(TQEDataColumn{std::string(AName), AType}));
    DoColumnUpdated(omInsert, APos, -1);
    return *list_[static_cast<std::size_t>(APos)];
}

void TQEDataColumnCollection::Remove(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= Count())
        return;
    list_.erase(list_.begin() + AIndex);
    DoColumnUpdated(omDelete, AIndex, -1);
}

void TQEDataColumnCollection::Move(std::int32_t APos, std::int32_t ANewPos) {
    if (APos < 0 || APos >= Count() || ANewPos < 0 || ANewPos >= Count() || APos == ANewPos)
        return;
    moveItem(list_, APos, ANewPos);
    DoColumnUpdated(omMove, APos, ANewPos);
}

std::int32_t TQEDataColumnCollection::GetColIDByName(std::string_view AName) const {
    for (std::int32_t i = 0; i < Count(); ++i)
        if (platform::text::asciiEqualNoCase(list_[static_cast<std::size_t>(i)]->Name, AName))
            return i;
    return -1;
}

TQEDataColumn* TQEDataColumnCollection::GetColumn(std::int32_t AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? list_[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

void TQEDataColumnCollection::RemoveByName(std::string_view) { throw Exception("not implemented yet !"); }

// --- Rows -------------------------------------------------------------------------

Variant TQEDataRow::GetValue(std::int32_t AIndex) const {
    return AIndex >= 0 && AIndex < static_cast<std::int32_t>(data_.size()) ? data_[static_cast<std::size_t>(AIndex)]
                                                                           : Variant::Null();
}

void TQEDataRow::SetValue(std::int32_t AIndex, const Variant& AValue) {
    if (AIndex >= 0 && AIndex < static_cast<std::int32_t>(data_.size()))
        data_[static_cast<std::size_t>(AIndex)] = AValue.deref();
}

TQEDataRow& TQEDataRowCollection::Add() { return Insert(Count()); }

TQEDataRow& TQEDataRowCollection::Insert(std::int32_t APos) {
    checkIndex(APos, Count() + 1);
    auto row = std::make_unique<TQEDataRow>();
    row->Init(owner_->ColCount());
    list_.insert(list_.begin() + APos, std::move(row));
    return *list_[static_cast<std::size_t>(APos)];
}

void TQEDataRowCollection::Move(std::int32_t APos, std::int32_t ANewPos) {
    checkIndex(APos, Count());
    checkIndex(ANewPos, Count());
    moveItem(list_, APos, ANewPos);
}

void TQEDataRowCollection::Remove(std::int32_t AIndex) {
    checkIndex(AIndex, Count());
    list_.erase(list_.begin() + AIndex);
}

TQEDataRow* TQEDataRowCollection::GetRow(std::int32_t AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? list_[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

TQEDataRow* TQEDataRowCollection::FindRow(std::string_view AKey) const {
    const std::string key = platform::text::asciiUpper(AKey);
    std::int32_t lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        TQEDataRow& row = *list_[static_cast<std::size_t>(mid)];
        const Variant first = row.GetValue(0);
        const std::string text = first.isNull() || first.isEmpty() ? std::string() : first.toUtf8();
        const int c = platform::text::asciiCompareNoCase(text, key);
        if (c == 0)
            return &row;
        if (c > 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

void TQEDataRowCollection::Sort(std::int32_t, TQESortDirection) { throw Exception("not implemented yet."); }

// --- Table ------------------------------------------------------------------------

TQEDataTable::TQEDataTable() : rows_(*this) {
    columns_.OnColumnUpdated = [this](TQEColumnOperMode m, std::int32_t p, std::int32_t n) { ColumnUpdated(m, p, n); };
}

void TQEDataTable::ColumnUpdated(TQEColumnOperMode AOpMode, std::int32_t APos, std::int32_t ANewPos) {
    for (const auto& row : rows_.list_) {
        std::vector<Variant>& cells = row->Data();
        switch (AOpMode) {
            case omAdd:
            case omInsert:
                cells.insert(cells.begin() + std::min<std::size_t>(static_cast<std::size_t>(APos), cells.size()),
                             Variant());
                break;
            case omDelete:
                if (APos >= 0 && static_cast<std::size_t>(APos) < cells.size())
                    cells.erase(cells.begin() + APos);
                break;
            case omMove:
                if (static_cast<std::size_t>(std::max(APos, ANewPos)) < cells.size())
                    moveItem(cells, APos, ANewPos);
                break;
        }
    }
}

Variant TQEDataTable::GetValue(std::string_view AKey, std::string_view AColumnName) const {
    const TQEDataRow* row = rows_.FindRow(AKey);
    const std::int32_t column = columns_.GetColIDByName(AColumnName);
    if (!row || column < 0)
        return Variant::Null();
    return row->GetValue(column);
}

}  // namespace screener::secquery
