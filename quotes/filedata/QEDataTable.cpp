/*
 * Keeps a table's columns, its rows and the optional row index in step. A change to the column
 * list is reported through OnColumnUpdated after it is made, and the table repeats it on the cells
 * of its rows. A row in an indexed table reports a write to its first cell through OnRowUpdated,
 * and the row collection then files the row under that text. Columns are best added before rows:
 * rows made later start with absent cells, while a column added later gives existing rows empty
 * text.
 */
#include "quotes/filedata/QEDataTable.h"

#include <algorithm>
#include <stdexcept>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"

namespace quotes::filedata {

namespace {
bool InRange(int AIndex, std::size_t ACount) { return AIndex >= 0 && static_cast<std::size_t>(AIndex) < ACount; }

// ANewPos is the place in the finished list, not in the list before the erase: moving 0 to 2 in A
// B C D gives B C D, then B C A D. Both positions must already be inside the list, as nothing is
// checked here.
template <class T>
void MoveItem(std::vector<T>& AList, int APos, int ANewPos) {
    T item = std::move(AList[APos]);
    AList.erase(AList.begin() + APos);
    AList.insert(AList.begin() + ANewPos, std::move(item));
}
}  // namespace

// ---- columns ----

TQEDataColumn* TQEDataColumnCollection::Items(int AIndex) const {
    return InRange(AIndex, FList.size()) ? FList[AIndex].get() : nullptr;
}

TQEDataColumn* TQEDataColumnCollection::Add(const std::string& AName, TQEDataType AType) {
    FList.push_back(std::make_unique<TQEDataColumn>(AName, AType));
    // The report follows the push, so Count() - 1 is the new column's own position.
    Report(omAdd, Count() - 1, 0);
    return FList.back().get();
}

TQEDataColumn* TQEDataColumnCollection::Insert(int APos, const std::string& AName, TQEDataType AType) {
    // With three columns, position 3 becomes 2, so the new column lands before the last one
    // instead of after it; Add is the call that appends.
    if (APos < 0 || APos > Count() - 1)
        APos = Count() - 1;
    if (APos < 0)
        throw Exception("List index out of bounds (" + std::to_string(APos) + ")");
    FList.insert(FList.begin() + APos, std::make_unique<TQEDataColumn>(AName, AType));
    Report(omInsert, APos, 0);
    return FList[APos].get();
}

void TQEDataColumnCollection::Remove(int AIndex) {
    if (!InRange(AIndex, FList.size()))
        return;
    FList.erase(FList.begin() + AIndex);
    Report(omDelete, AIndex, 0);
}

void TQEDataColumnCollection::RemoveByName(const std::string&) { throw Exception("not implemented yet !"); }

void TQEDataColumnCollection::Move(int APos, int ANewPos) {
    if (!InRange(APos, FList.size()) || !InRange(ANewPos, FList.size()) || APos == ANewPos)
        return;
    MoveItem(FList, APos, ANewPos);
    Report(omMove, APos, ANewPos);
}

int TQEDataColumnCollection::GetColIDByName(const std::string& AName) const {
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (platform::text::asciiEqualNoCase(FList[i]->Name, AName))
            return static_cast<int>(i);
    return -1;
}

// ---- rows ----

void TQEDataRow::Init(const TQEDataColumnCollection* AColumns) {
    FColumns = AColumns;
    // All cells start absent, one for each column that exists now; later column changes arrive
    // through InsertData and DeleteData.
    FData.assign(AColumns ? AColumns->Count() : 0, std::nullopt);
}

const TQECell* TQEDataRow::Data(int AIndex) const {
    if (!InRange(AIndex, FData.size()) || !FData[AIndex])
        return nullptr;
    // A non-null result points at a cell that holds text, so callers may dereference twice. It
    // points into the row's vector and lasts only until cells are inserted or erased.
    return &FData[AIndex];
}

void TQEDataRow::SetData(int AIndex, TQECell AValue) {
    if (!InRange(AIndex, FData.size()))
        return;
    FData[AIndex] = std::move(AValue);
    // In an indexed table this report is the only way into the index: a row whose first cell is
    // never set cannot be found by key.
    if (AIndex == 0 && OnRowUpdated)
        OnRowUpdated(*this, FData[0]);
}

void TQEDataRow::InsertData(int APos) {
    // The clamp turns a position past the end into an append, so a row with fewer cells than there
    // are columns still takes the new one.
    APos = std::clamp(APos, 0, CellCount());
    FData.insert(FData.begin() + APos, TQECell(std::string()));
}

void TQEDataRow::DeleteData(int APos) {
    if (InRange(APos, FData.size()))
        FData.erase(FData.begin() + APos);
}

void TQEDataRow::ExchangeData(int APos, int ANewPos) {
    if (InRange(APos, FData.size()) && InRange(ANewPos, FData.size()))
        std::swap(FData[APos], FData[ANewPos]);
}

TQEDataRowCollection::TQEDataRowCollection(TQEDataTable* AOwner, int ASize, bool AIsBuildIndex)
    : FOwner(AOwner), FIsBuildIndex(AIsBuildIndex) {
    if (AIsBuildIndex && ASize > 0)
        FIndexTable.reserve(static_cast<std::size_t>(ASize));
}

TQEDataRow* TQEDataRowCollection::Items(int AIndex) const {
    return InRange(AIndex, FList.size()) ? FList[AIndex].get() : nullptr;
}

void TQEDataRowCollection::Bind(TQEDataRow& ARow) {
    ARow.Init(&FOwner->Columns());
    // The handler holds this collection's address, so the collection must stay where it is while
    // its rows live.
    if (FIsBuildIndex)
        ARow.OnRowUpdated = [this](TQEDataRow& r, const TQECell& v) { DoRowUpdated(r, v); };
}

TQEDataRow* TQEDataRowCollection::Add() { return Insert(Count()); }

TQEDataRow* TQEDataRowCollection::Insert(int APos) {
    if (APos < 0 || APos > Count())
        return nullptr;
    auto row = std::make_unique<TQEDataRow>();
    Bind(*row);
    // The pointer is taken before ownership moves into the list. It stays valid when the list
    // grows, since the list stores pointers and not the rows themselves.
    TQEDataRow* p = row.get();
    FList.insert(FList.begin() + APos, std::move(row));
    return p;
}

void TQEDataRowCollection::DoRowUpdated(TQEDataRow& ARow, const TQECell& AValue) {
    // An absent first cell is filed under the empty key. Setting the same code twice lists the row
    // twice, which Remove copes with by erasing every match.
    FIndexTable[platform::text::asciiUpper(AValue.value_or(std::string()))].push_back(&ARow);
}

TQEDataRow* TQEDataRowCollection::FindByKey(const std::string& AKey) const {
    if (!FIsBuildIndex)
        throw Exception("未建立索引表，所以不能通过索引查询");
    auto it = FIndexTable.find(platform::text::asciiUpper(AKey));
    // With two rows under one code the later one is found; once that is removed, the earlier one
    // is found again.
    return it == FIndexTable.end() || it->second.empty() ? nullptr : it->second.back();
}

void TQEDataRowCollection::Move(int APos, int ANewPos) {
    if (InRange(APos, FList.size()) && InRange(ANewPos, FList.size()) && APos != ANewPos)
        MoveItem(FList, APos, ANewPos);
}

void TQEDataRowCollection::Remove(int AIndex) {
    if (!InRange(AIndex, FList.size()))
        return;
    // The index is cleaned while the row still exists, and the whole index is walked, so removal
    // costs time in proportion to the number of keys.
    TQEDataRow* row = FList[AIndex].get();
    if (FIsBuildIndex) {
        // Every key the row was put under goes, so no entry outlives its row
        // (a rewritten first cell leaves older keys behind).
        for (auto it = FIndexTable.begin(); it != FIndexTable.end();) {
            std::erase(it->second, row);
            it = it->second.empty() ? FIndexTable.erase(it) : std::next(it);
        }
    }
    FList.erase(FList.begin() + AIndex);
}

void TQEDataRowCollection::Sort(int, TQESortDirection) { throw Exception("not implemented yet."); }

// ---- table ----

TQEDataTable::TQEDataTable(bool AIsBuildIndex, int AIndexTableCount) : FRows(this, AIndexTableCount, AIsBuildIndex) {
    FColumns.OnColumnUpdated = [this](TQEColumnOperMode m, int p, int n) { DoColumnUpdated(m, p, n); };
}

// Rows go first, while the column collection they point to is still there.
TQEDataTable::~TQEDataTable() { FRows.FList.clear(); }

void TQEDataTable::DoColumnUpdated(TQEColumnOperMode AOpMode, int APos, int ANewPos) {
    for (auto& row : FRows.FList) {
        switch (AOpMode) {
            case omAdd:
            case omInsert:
                row->InsertData(APos);
                break;
            case omDelete:
                row->DeleteData(APos);
                break;
            case omMove:
                // The columns checked these positions against their own list, so each row checks
                // them again against its own cell count.
                if (InRange(APos, row->FData.size()) && InRange(ANewPos, row->FData.size()))
                    MoveItem(row->FData, APos, ANewPos);
                break;
        }
    }
}

}  // namespace quotes::filedata
