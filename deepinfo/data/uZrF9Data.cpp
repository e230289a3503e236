/*
 * Holds query results as a data set of tables, each owning its columns and rows, and converts cell
 * values from and to text. A row has one slot per column of its table, and the table keeps the two
 * in step by calling AdjustData on its rows after a column change. Slots stay null until something
 * is written, so reading goes through Cells and writing through CellAt. A cell can refer to
 * another table by id, which TableOf looks up in the data set.
 */
#include "deepinfo/data/uZrF9Data.h"

#include <charconv>
#include <cmath>

#include "core/format/ZrFormat.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace deepinfo::data {

using platform::text::asciiEqualNoCase;

// An empty value gives an empty text, and a table reference gives the id of the table. std::visit
// needs an overload for each alternative, so a type added to TZrValue needs one here too.
std::string ValueToText(const TZrValue& AValue) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return core::format::FloatToStr(v); }
        std::string operator()(TZrDate v) const { return core::format::FormatDate(v.Value); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(TZrTableRef v) const { return std::to_string(v.Id); }
    };
    return std::visit(Visitor{}, AValue);
}

// Accepts a number only if the whole text is one, with spaces allowed around it. AValue is written
// on success alone, so a caller's default survives a failure.
bool ParseF9Double(std::string_view AText, double& AValue) {
    while (!AText.empty() && AText.front() == ' ')
        AText.remove_prefix(1);
    while (!AText.empty() && AText.back() == ' ')
        AText.remove_suffix(1);
    // std::from_chars does not take a leading plus sign.
    if (!AText.empty() && AText.front() == '+')
        AText.remove_prefix(1);
    if (AText.empty())
        return false;
    // Digits, a point, a sign and an exponent only: no "inf" or "nan".
    for (char c : AText)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), v);
    // The character check lets "1-2" through, but parsing stops after the "1", and the end test
    // refuses it. A number too large for a double, such as "1e999", fails with an error code.
    if (ec != std::errc() || end != AText.data() + AText.size() || !std::isfinite(v))
        return false;
    AValue = v;
    return true;
}

// The normal style returns the typed value; the other styles are kept as attribute texts and come
// back as a double. A missing attribute, an empty text and a text that is no number all give an
// empty value.
TZrValue TZrDataCell::GetValue(TZrReportStyle AStyle) const {
    if (AStyle == rpNormal)
        return FValue;
    const std::string_view name = ReportStyleAttribute(AStyle);
    const int at = FAttributes.IndexOf(name);
    if (at < 0)
        return {};
    const std::string text = FAttributes.Values(at);
    double v = 0;
    if (text.empty() || !ParseF9Double(text, v))
        return {};
    return v;
}

TZrDataRow::TZrDataRow(TZrDataTable* AOwner) : FOwner(AOwner) {
    FData.resize(static_cast<std::size_t>(AOwner ? AOwner->ColumnCount() : 0));
}

// Drops the cells but keeps the slots, so the row still matches its table's columns.
void TZrDataRow::Clear() {
    for (auto& cell : FData)
        cell.reset();
}

// To be called after the table has changed its columns, because the new slot count is read from
// the owner. AIndex is the position of the column removed or inserted; adding always works at the
// end.
void TZrDataRow::AdjustData(TZrAdjustDataReason AReason, int AIndex) {
    const std::size_t columns = static_cast<std::size_t>(FOwner ? FOwner->ColumnCount() : 0);
    switch (AReason) {
        case adrAddColumn:
            FData.resize(columns);
            break;
        case adrRemoveColumn:
            if (AIndex >= 0 && AIndex < SlotCount())
                FData.erase(FData.begin() + AIndex);
            // Changes nothing if the row was in step before the erase.
            FData.resize(columns);
            break;
        case adrInsertColumn:
            FData.resize(columns);
            if (AIndex >= 0 && AIndex < SlotCount()) {
                // The resize has put an empty slot at the end; it is taken off and a null one goes
                // in at AIndex. Inserting at 1 turns [a, b, null] into [a, b] and then [a, null,
                // b].
                FData.pop_back();
                FData.insert(FData.begin() + AIndex, nullptr);
            }
            break;
    }
}

// A bad index and a slot never written look the same to the caller: both give an empty value.
TZrValue TZrDataRow::Values(int AIndex) const {
    const TZrDataCell* cell = Cells(AIndex);
    return cell ? cell->FValue : TZrValue{};
}

void TZrDataRow::SetValue(int AIndex, TZrValue AValue) {
    if (TZrDataCell* cell = CellAt(AIndex))
        cell->FValue = std::move(AValue);
}

// Without an owner or a matching column the index is -1, which Values answers with an empty value.
TZrValue TZrDataRow::ValueByName(std::string_view AColumnName) const {
    return Values(FOwner ? FOwner->IndexOf(AColumnName) : -1);
}

TZrDataCell* TZrDataRow::Cells(int AIndex) const {
    return AIndex >= 0 && AIndex < SlotCount() ? FData[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

// Creates the cell on first access, so use Cells for a mere look. Cells are allocated one by one,
// so the pointer stays good when slots are added or moved, until its own slot is cleared or
// removed.
TZrDataCell* TZrDataRow::CellAt(int AIndex) {
    if (AIndex < 0 || AIndex >= SlotCount())
        return nullptr;
    auto& slot = FData[static_cast<std::size_t>(AIndex)];
    if (!slot)
        slot = std::make_unique<TZrDataCell>();
    return slot.get();
}

TZrDataTable::TZrDataTable(TZrDataSet* AOwner, std::string AName, std::int32_t AId)
    : FOwner(AOwner), FName(std::move(AName)), FId(AId) {}

TZrDataColumn* TZrDataTable::AddColumn(std::string_view AName) {
    // Unless equal names are allowed, asking for a column that exists returns it unchanged and the
    // rows are not touched.
    if (!FAllowFieldWithSameName)
        if (TZrDataColumn* existing = ColumnByName(AName))
            return existing;
    FColumns.push_back(std::make_unique<TZrDataColumn>(this, std::string(AName), ColumnCount()));
    // Has to follow the push_back, since the rows size themselves by the new column count.
    for (auto& row : FRows)
        row->AdjustData(adrAddColumn, ColumnCount() - 1);
    return FColumns.back().get();
}

TZrDataRow* TZrDataTable::AddRow() {
    FRows.push_back(std::make_unique<TZrDataRow>(this));
    return FRows.back().get();
}

// The first match wins, so where columns share a name the later ones are reached by index only.
int TZrDataTable::IndexOf(std::string_view AColumnName) const {
    for (std::size_t i = 0; i < FColumns.size(); ++i)
        if (asciiEqualNoCase(FColumns[i]->Name(), AColumnName))
            return static_cast<int>(i);
    return -1;
}

void TZrDataTable::RemoveColumnAt(int AIndex) {
    if (AIndex < 0 || AIndex >= ColumnCount())
        return;
    FColumns.erase(FColumns.begin() + AIndex);
    // The column is already gone here, so each row erases the same position and ends at the new
    // count.
    for (auto& row : FRows)
        row->AdjustData(adrRemoveColumn, AIndex);
}

// Needs at least one text per column: three columns and two texts throw for index 2. Surplus texts
// are ignored. A text that does not fit its column's type is no error and leaves an empty value.
TZrDataRow* TZrDataTable::ImportRow(const std::vector<std::string>& ATexts) {
    TZrDataRow* row = AddRow();
    for (int i = 0; i < ColumnCount(); ++i) {
        if (static_cast<std::size_t>(i) >= ATexts.size())
            throw EListError("List index out of bounds (" + std::to_string(i) + ")");
        row->SetValue(i, StrToSecDataValue(FColumns[static_cast<std::size_t>(i)]->FDataType,
                                           ATexts[static_cast<std::size_t>(i)]));
    }
    return row;
}

// Copies by position, without converting types, up to the shorter of the two sides. The new row
// gets cells of its own and shares none with the source.
TZrDataRow* TZrDataTable::ImportRow(const TZrDataCellArray& ACells) {
    TZrDataRow* row = AddRow();
    for (int i = 0; i < ColumnCount() && static_cast<std::size_t>(i) < ACells.size(); ++i) {
        // Called before the source is checked, so a null source cell becomes an empty cell and not
        // a null slot.
        TZrDataCell* target = row->CellAt(i);
        if (const TZrDataCell* source = ACells[static_cast<std::size_t>(i)].get()) {
            target->FValue = source->FValue;
            for (int a = 0; a < source->FAttributes.Count(); ++a)
                target->FAttributes.Add(source->FAttributes.Items(a)->Name(), source->FAttributes.Values(a));
        }
    }
    return row;
}

// The clone takes an id from the same data set but is not added to it: the caller owns it, and
// TableOf does not find it. Columns are copied first because imported rows take their slots from
// them.
std::unique_ptr<TZrDataTable> TZrDataTable::Clone(std::string_view AName, bool ASchemaOnly) const {
    auto clone = std::make_unique<TZrDataTable>(FOwner, std::string(AName), FOwner ? FOwner->NextTableId() : 0);
    for (const auto& column : FColumns) {
        TZrDataColumn* c = clone->AddColumn(column->Name());
        c->FDataType = column->FDataType;
        for (int a = 0; a < column->FAttributes.Count(); ++a)
            c->FAttributes.Add(column->FAttributes.Items(a)->Name(), column->FAttributes.Values(a));
    }
    if (!ASchemaOnly)
        for (const auto& row : FRows)
            clone->ImportRow(row->Data());
    return clone;
}

void TZrDataTable::Clear() {
    FRows.clear();
    FColumns.clear();
}

TZrDataColumn* TZrDataTable::Columns(int AIndex) const {
    return AIndex >= 0 && AIndex < ColumnCount() ? FColumns[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

TZrDataRow* TZrDataTable::Rows(int AIndex) const {
    return AIndex >= 0 && AIndex < RowCount() ? FRows[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

TZrDataTable* TZrDataSet::AddDataTable(std::string_view AName) {
    // An unknown name gives index -1, for which Tables returns null, so only then is a table
    // created.
    if (TZrDataTable* existing = Tables(IndexOfTable(AName)))
        return existing;
    FData.push_back(std::make_unique<TZrDataTable>(this, std::string(AName), NextTableId()));
    return FData.back().get();
}

// Destroys the table, so pointers to it, its columns and its rows end here.
void TZrDataSet::RemoveTable(std::string_view AName) {
    const int at = IndexOfTable(AName);
    if (at >= 0)
        FData.erase(FData.begin() + at);
}

TZrDataTable* TZrDataSet::Tables(int AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? FData[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

int TZrDataSet::IndexOfTable(std::string_view AName) const {
    for (std::size_t i = 0; i < FData.size(); ++i)
        if (asciiEqualNoCase(FData[i]->Name(), AName))
            return static_cast<int>(i);
    return -1;
}

// Null for a value that is no table reference, and for an id that no table in this set has.
TZrDataTable* TZrDataSet::TableOf(const TZrValue& AValue) const {
    const auto* ref = std::get_if<TZrTableRef>(&AValue);
    if (!ref)
        return nullptr;
    for (const auto& table : FData)
        if (table->Id() == ref->Id)
            return table.get();
    return nullptr;
}

// Text that cannot be read as an integer, a number or a date gives an empty value. Booleans have
// no such case: whatever is not one of the accepted words is false.
TZrValue StrToSecDataValue(TZrSecDataType AType, std::string_view AText) {
    switch (AType) {
        case dtBoolean:
            return asciiEqualNoCase(AText, "true") || asciiEqualNoCase(AText, "yes") || AText == "是" || AText == "1";
        case dtInteger: {
            if (const auto v = platform::text::parseInt32(AText))
                return *v;
            return {};
        }
        case dtFloat:
        case dtCurrency: {
            double v = 0;
            if (ParseF9Double(AText, v))
                return v;
            return {};
        }
        case dtDate:
            // A bad date is ordinary input here, so the exception stops at this point and one bad
            // cell does not end the import of a row.
            try {
                return TZrDate{tools::EncodeDateFromString(AText)};
            } catch (const tools::EInvalidDate&) {
                return {};
            }
        // A table reference cannot be made from text.
        case dtTable:
            return {};
        default:
            return std::string(AText);
    }
}

}  // namespace deepinfo::data
