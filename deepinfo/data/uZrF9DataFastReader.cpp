#include "deepinfo/data/uZrF9DataFastReader.h"

#include <unordered_map>
#include <vector>

#include "deepinfo/data/F9FastCommon.h"

namespace deepinfo::data {

using namespace fast;

namespace {

constexpr std::string_view kUnit = "uZrF9DataFastReader";

struct Names {
    TCp936Name subject{"主题"}, table{"数据集"}, record{"记录"}, field{"字段"};
    TCp936Name period{"报告期"}, time{"时间"}, title{"标题"};
};
const Names& names() {
    static const Names n;
    return n;
}

// The reading state of one open table.
struct TEnvParam {
    TZrDataTable* Data = nullptr;
    int RecordCount = 0;
    int RecordLevel = 0;
    int RecordCols = 0;  // attribute columns of the first record
    bool RecordOpen = false;
    // The column the open field took; -1 when none (or it was skipped).
    int FieldColumn = -1;
    // Tables met directly in the current record, and the columns of the
    // first record's ones, in order.
    int DirectTables = 0;
    std::vector<int> TableColumns;
    // The record's field names met so far, by match key.
    std::unordered_map<std::string, int> ColNames;
    // The table's columns of each match key, in order.
    std::unordered_map<std::string, std::vector<int>> ColumnsByKey;
    int Level = 1;        // nesting: 1 for a top-level table
    int StartLevel = 0;   // FNodeLevel of its start tag
    bool Nested = false;  // inside a record of the table below it
    bool Sealed = false;  // past the depth cap: its content is skipped
};

}  // namespace

class TZrF9DataFastReader::TState : public TFastState<TEnvParam> {
public:
    using TFastState::TFastState;

    void OnNodeStart(const TZrF9DataNodeRecord& ANode) override;
    void OnNodeEnd(const TZrF9DataNodeRecord& ANode) override;

private:
    void StartTable(const TZrF9DataNodeRecord& ANode);
    void StartRecord(const TZrF9DataNodeRecord& ANode);
    void StartField(const TZrF9DataNodeRecord& ANode);
    void EndTable();
};

void TZrF9DataFastReader::TState::OnNodeStart(const TZrF9DataNodeRecord& ANode) {
    ++FNodeLevel;
    if (TEnvParam* top = Top(); top && top->Sealed) {
        return;
    }
    const Names& n = names();
    if (n.subject == ANode.Name) {
        // A subject inside a table only wraps its nested table.
        if (FStack.empty()) {
            FDataSet = std::make_unique<TZrDataSet>(FText(attr(ANode, "name")));
            FDataSet->FNameSpace = FText(attr(ANode, "nameSpace"));
        }
    } else if (n.table == ANode.Name) {
        StartTable(ANode);
    } else if (n.record == ANode.Name) {
        StartRecord(ANode);
    } else if (n.field == ANode.Name) {
        StartField(ANode);
    }
}

void TZrF9DataFastReader::TState::OnNodeEnd(const TZrF9DataNodeRecord& ANode) {
    --FNodeLevel;
    const Names& n = names();
    if (TEnvParam* top = Top(); top && top->Sealed) {
        if (n.table == ANode.Name && FNodeLevel == top->StartLevel - 1)
            EndTable();
        return;
    }
    if (n.record == ANode.Name) {
        if (TEnvParam* top = Top()) {
            top->DirectTables = 0;
            top->ColNames.clear();
            top->RecordOpen = false;
        }
    } else if (n.field == ANode.Name) {
        if (TEnvParam* top = Top())
            top->FieldColumn = -1;
    } else if (n.table == ANode.Name) {
        EndTable();
    }
}

void TZrF9DataFastReader::TState::StartTable(const TZrF9DataNodeRecord& ANode) {
    if (!FDataSet)
        fail(kUnit, "a 数据集 before any 主题");
    TZrDataTable* table = F9NewTable(*FDataSet, FBudget, FText(attr(ANode, "name")), FTableID,
                                     FText(attr(ANode, "currency")), attr(ANode, "type"));
    auto entry = std::make_unique<TEnvParam>();
    entry->Data = table;
    entry->StartLevel = FNodeLevel;
    if (TEnvParam* top = Top(); top && top->RecordOpen && FNodeLevel > top->RecordLevel) {
        entry->Nested = true;
        entry->Level = top->Level + 1;
    }
    if (entry->Level > FDepth) {
        FBudget.DepthReached(entry->Level);
        entry->Sealed = true;
    }
    FStack.push_back(std::move(entry));
}

void TZrF9DataFastReader::TState::StartRecord(const TZrF9DataNodeRecord& ANode) {
    TEnvParam* top = Top();
    if (!top)
        fail(kUnit, "a 记录 outside any 数据集");
    TZrDataTable& table = *top->Data;
    ++top->RecordCount;
    top->RecordLevel = FNodeLevel;
    top->RecordOpen = true;
    top->DirectTables = 0;
    top->FieldColumn = -1;
    top->ColNames.clear();
    const Names& n = names();
    if (top->RecordCount == 1 && ANode.Attrs) {
        for (const TZrF9DataAttrRecord& a : *ANode.Attrs) {
            const bool period = n.period == a.Name;
            if (!period && !(n.time == a.Name) && !(n.title == a.Name))
                continue;
            FBudget.Column(table);
            TZrDataColumn* column = table.AddColumn(FText(a.Name));
            column->FDataType = period ? dtQuarter : dtString;
            column->FSource = cstAttribute;
            ++top->RecordCols;
        }
    }
    FBudget.Row(table);
    TZrDataRow* row = table.AddRow();
    if (!ANode.Attrs)
        return;
    for (const TZrF9DataAttrRecord& a : *ANode.Attrs)
        if (TZrDataColumn* column = table.ColumnByName(FText(a.Name)))
            SetCellFromText(*row->CellAt(column->_Index()), column->FDataType, FText(a.Value));
}

void TZrF9DataFastReader::TState::StartField(const TZrF9DataNodeRecord& ANode) {
    TEnvParam* top = Top();
    if (!top)
        fail(kUnit, "a 字段 outside any 数据集");
    TZrDataTable& table = *top->Data;
    top->FieldColumn = -1;
    const std::string name = FText(attr(ANode, "name"));
    const std::string key = matchKey(name);
    if (top->RecordCount == 1) {
        const std::string currency = FText(attr(ANode, "currency"));
        if (!currency.empty())
            table.FCurrencyName = currency;
        FBudget.Column(table);
        TZrDataColumn* column = table.AddColumn(name);
        column->FDataType = StrToSecDataType(attr(ANode, "type"));
        column->FSource = cstNode;
        for (const TZrF9DataAttrRecord& a : *ANode.Attrs)
            if (a.Name != "name" && a.Name != "type")
                column->FAttributes.Add(FText(a.Name), FText(a.Value));
        top->ColumnsByKey[key].push_back(table.ColumnCount() - 1);
    }
    const int nth = ++top->ColNames[key];
    const auto columns = top->ColumnsByKey.find(key);
    TZrDataRow* row = table.Rows(table.RowCount() - 1);
    if (columns == top->ColumnsByKey.end() || nth > static_cast<int>(columns->second.size()) || !row) {
        F9DataLog("a field with no column of its own skipped: " + name);
        return;
    }
    top->FieldColumn = columns->second[static_cast<std::size_t>(nth - 1)];
    TZrDataColumn* column = table.Columns(top->FieldColumn);
    TZrDataCell& cell = *row->CellAt(column->_Index());
    const std::string text = FText(ANode.Value);
    SetCellFromText(cell, column->FDataType, text);
    if (column->FDataType == dtTable)
        cell.FDisplayText = text;
    for (const TZrF9DataAttrRecord& a : *ANode.Attrs)
        if (a.Name != "name" && a.Name != "type")
            cell.FAttributes.Add(FText(a.Name), FText(a.Value));
}

void TZrF9DataFastReader::TState::EndTable() {
    if (FStack.empty())
        fail(kUnit, "the end of a 数据集 outside any 数据集");
    if (FStack.size() == 1)
        return;  // the outermost table stays until the load ends
    std::unique_ptr<TEnvParam> nested = std::move(FStack.back());
    FStack.pop_back();
    if (!nested->Nested)
        return;  // a further top-level table
    TEnvParam& top = *FStack.back();
    TZrDataTable& table = *top.Data;
    TZrDataRow* row = table.Rows(table.RowCount() - 1);
    // The column a nested table fills: the n-th table column for the n-th
    // table directly in the record, else the column of the field that
    // holds it. (Taken by name, so a later record that lacks a field
    // before it never writes into another column.)
    int i = -1;
    if (FNodeLevel == top.RecordLevel) {
        const int nth = ++top.DirectTables;
        if (top.RecordCount == 1) {
            FBudget.Column(table);
            TZrDataColumn* column = table.AddColumn("数据集");
            column->FDataType = dtTable;
            column->FSource = cstNode;
            top.TableColumns.push_back(table.ColumnCount() - 1);
        }
        if (nth <= static_cast<int>(top.TableColumns.size()))
            i = top.TableColumns[static_cast<std::size_t>(nth - 1)];
    } else if (TZrDataColumn* column = table.Columns(top.FieldColumn)) {
        i = top.FieldColumn;
        F9MakeTableColumn(*column, row, i);
    }
    if (!row || i < 0) {
        F9DataLog("a nested table with no column of its own skipped: " + nested->Data->Name());
        return;
    }
    row->SetValue(i, TZrDataSet::RefOf(*nested->Data));
}

TZrF9DataFastReader::TZrF9DataFastReader() = default;
TZrF9DataFastReader::~TZrF9DataFastReader() = default;

std::unique_ptr<TZrDataSet> TZrF9DataFastReader::Load(std::string_view ABytes) {
    // A slot the answer says nothing of stays empty and reads unassigned:
    // a cell made for each would cost the rows times the columns, whatever
    // the answer holds.
    return LoadWith(kUnit, ABytes, FState);
}

}  // namespace deepinfo::data
