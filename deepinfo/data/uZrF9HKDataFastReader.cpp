#include "deepinfo/data/uZrF9HKDataFastReader.h"

#include <algorithm>
#include <vector>

#include "deepinfo/data/F9FastCommon.h"
#include "deepinfo/data/uZrF9HKDataSchema.h"
#include "deepinfo/data/uZrF9HKDataSerializer.h"

namespace deepinfo::data {

using namespace fast;

namespace {

constexpr std::string_view kUnit = "uZrF9HKDataFastReader";

// The reading state of one subject or table.
struct TEnvParam {
    TZrDataTable* FDataTable = nullptr;
    int FRecordLevel = 0;
    int FRecordCount = 0;
    int FRecordColCount = 0;  // attribute columns of the first record
    int FFieldColCount = 0;   // fields and directly nested tables of the current record
    int FFieldLevel = 0;      // depth of the open field, 0 when none
    int FFieldColumn = -1;    // the column the open field took
    int Level = 1;            // nesting of its table: 1 at the top
    int SealLevel = 0;        // past the depth cap: the depth of the table's start tag
    int SubjectLevel = 0;     // the depth of the subject that pushed it, 0 for a table's own
};

}  // namespace

class TZrF9HKDataFastReader::TState : public TFastState<TEnvParam> {
public:
    using TFastState::TFastState;

    void OnNodeStart(const TZrF9DataNodeRecord& ANode) override;
    void OnNodeEnd(const TZrF9DataNodeRecord& ANode) override;

private:
    TEnvParam& TopWithTable(std::string_view AWhat);
    void Push(int ALevel) {
        FStack.push_back(std::make_unique<TEnvParam>());
        FStack.back()->Level = ALevel;
    }
    void StartData(const TZrF9DataNodeRecord& ANode);
    void StartRecord(const TZrF9DataNodeRecord& ANode);
    void StartField(const TZrF9DataNodeRecord& ANode);
    void EndData();

    std::unique_ptr<TZrF9HKDataFieldList> FDataFields;
    // A subject nested past the depth cap: the depth of its start tag while
    // its content is skipped, 0 otherwise. One entry per subject would let
    // an answer of nested subjects grow the stack without bound.
    int FSkipLevel = 0;
};

TEnvParam& TZrF9HKDataFastReader::TState::TopWithTable(std::string_view AWhat) {
    TEnvParam* top = Top();
    if (!top || !top->FDataTable)
        fail(kUnit, std::string(AWhat) + " outside a table");
    return *top;
}

void TZrF9HKDataFastReader::TState::OnNodeStart(const TZrF9DataNodeRecord& ANode) {
    ++FNodeLevel;
    if (FSkipLevel)
        return;
    if (TEnvParam* top = Top(); top && top->SealLevel)
        return;
    const std::string_view name = ANode.Name;
    if (name == "subject") {
        if (!FDataSet) {
            FDataSet = std::make_unique<TZrDataSet>(FText(attr(ANode, "name")));
            FDataSet->FNameSpace = FText(attr(ANode, "nameSpace"));
            FDataFields = std::make_unique<TZrF9HKDataFieldList>();
        }
        const TEnvParam* top = Top();
        const int level = top ? top->Level + 1 : 1;
        if (level > FDepth) {
            FBudget.DepthReached(level);
            FSkipLevel = FNodeLevel;
            return;
        }
        Push(level);
        FStack.back()->SubjectLevel = FNodeLevel;
    } else if (name == "schemas") {
        if (FStack.empty())
            fail(kUnit, "schemas outside a subject");
    } else if (name == "schema") {
        if (FStack.empty() || !FDataFields)
            fail(kUnit, "a schema outside a subject");
        TZrF9HKDataFieldDef* def = FDataFields->Add(FText(attr(ANode, "id")));
        def->FDataType = StrToSecDataType(attr(ANode, "type"));
        for (const TZrF9DataAttrRecord& a : *ANode.Attrs)
            if (a.Name != "id" && a.Name != "type")
                def->FAttributes.Add(FText(a.Name), FText(a.Value));
        FDataFields->Changed();
    } else if (name == "data") {
        StartData(ANode);
    } else if (name == "r") {
        StartRecord(ANode);
    } else if (name == "f") {
        StartField(ANode);
    }
}

void TZrF9HKDataFastReader::TState::OnNodeEnd(const TZrF9DataNodeRecord& ANode) {
    --FNodeLevel;
    if (FSkipLevel) {
        if (FNodeLevel < FSkipLevel)
            FSkipLevel = 0;
        return;
    }
    const std::string_view name = ANode.Name;
    if (TEnvParam* top = Top(); top && top->SealLevel) {
        if (name == "data" && FNodeLevel == top->SealLevel - 1)
            EndData();
        return;
    }
    if (name == "subject") {
        // A nested subject that held no table leaves its entry behind, and
        // the enclosing table's next record would find it on top: it goes
        // with its subject.
        if (const TEnvParam* top = Top();
            top && FStack.size() > 1 && !top->FDataTable && top->SubjectLevel == FNodeLevel + 1)
            FStack.pop_back();
    } else if (name == "r") {
        if (TEnvParam* top = Top())
            top->FFieldColCount = 0;
    } else if (name == "f") {
        if (TEnvParam* top = Top())
            top->FFieldLevel = 0, top->FFieldColumn = -1;
    } else if (name == "data") {
        EndData();
    }
}

void TZrF9HKDataFastReader::TState::StartData(const TZrF9DataNodeRecord& ANode) {
    if (!FDataSet || FStack.empty())
        fail(kUnit, "a data before any subject");
    // A table directly in the current record, or directly in its open
    // field, nests in an entry of its own.
    if (TEnvParam& top = *Top(); top.FDataTable && ((top.FRecordLevel && FNodeLevel == top.FRecordLevel + 1) ||
                                                    (top.FFieldLevel && FNodeLevel == top.FFieldLevel + 1)))
        Push(top.Level + 1);
    TZrDataTable* table = F9NewTable(*FDataSet, FBudget, FText(attr(ANode, "name")), FTableID,
                                     FText(attr(ANode, "currency")), attr(ANode, "type"));
    TEnvParam& entry = *Top();
    entry.FDataTable = table;
    entry.FRecordLevel = 0;
    entry.FRecordCount = 0;
    entry.FRecordColCount = 0;
    entry.FFieldColCount = 0;
    entry.FFieldLevel = 0;
    if (entry.Level > FDepth) {
        FBudget.DepthReached(entry.Level);
        entry.SealLevel = FNodeLevel;
    }
}

void TZrF9HKDataFastReader::TState::StartRecord(const TZrF9DataNodeRecord& ANode) {
    TEnvParam& top = TopWithTable("an r");
    TZrDataTable& table = *top.FDataTable;
    ++top.FRecordCount;
    top.FRecordLevel = FNodeLevel;
    if (top.FRecordCount == 1)
        for (const TZrF9DataAttrRecord& a : *ANode.Attrs) {
            if (a.Name != "reportDate" && a.Name != "date")
                continue;
            FBudget.Column(table);
            TZrDataColumn* column = table.AddColumn(a.Name == "reportDate" ? "报告期" : "");
            column->FDataType = a.Name == "reportDate" ? dtQuarter : dtDate;
            column->FSource = cstAttribute;
            ++top.FRecordColCount;
        }
    FBudget.Row(table);
    TZrDataRow* row = table.AddRow();
    for (int i = 0; i < top.FRecordColCount && i < table.ColumnCount(); ++i) {
        TZrDataColumn* column = table.Columns(i);
        if (column->FDataType != dtDate && column->FDataType != dtQuarter)
            fail(kUnit, "an attribute column of another type");
        const std::string_view name = column->FDataType == dtDate ? "date" : "reportDate";
        // A record without the attribute says nothing: the cell stays missing.
        const auto it = std::find_if(ANode.Attrs->begin(), ANode.Attrs->end(),
                                     [&](const TZrF9DataAttrRecord& a) { return a.Name == name; });
        if (it != ANode.Attrs->end())
            SetCellFromText(*row->CellAt(column->_Index()), column->FDataType, FText(it->Value));
    }
}

void TZrF9HKDataFastReader::TState::StartField(const TZrF9DataNodeRecord& ANode) {
    TEnvParam& top = TopWithTable("an f");
    TZrDataTable& table = *top.FDataTable;
    TZrDataRow* row = table.Rows(table.RowCount() - 1);
    if (!row)
        fail(kUnit, "an f before its record's row");
    ++top.FFieldColCount;
    top.FFieldLevel = FNodeLevel;
    top.FFieldColumn = -1;
    const std::string id = FText(attr(ANode, "id"));
    const std::string text = FText(ANode.Value);
    const TZrF9HKDataFieldDef* def = FDataFields ? FDataFields->FindByID(id) : nullptr;
    if (top.FRecordCount == 1) {
        const std::string currency = FText(attr(ANode, "currency"));
        if (!currency.empty())
            table.FCurrencyName = currency;
        FBudget.Column(table);
        TZrDataColumn* column = table.AddColumn(def ? def->Caption() : text);
        if (def) {
            column->FDataType = def->FDataType;
            column->FAttributes = def->FAttributes;
        }
        column->FSource = cstNode;
        for (const TZrF9DataAttrRecord& a : *ANode.Attrs)
            if (a.Name != "name" && a.Name != "type")
                column->FAttributes.Add(FText(a.Name), FText(a.Value));
    }
    // By position, not by id.
    TZrDataColumn* column = table.Columns(top.FRecordColCount + top.FFieldColCount - 1);
    if (!column) {
        F9DataLog("a Hong Kong field with no column of its own skipped: " + id);
        return;
    }
    top.FFieldColumn = top.FRecordColCount + top.FFieldColCount - 1;
    TZrDataCell& cell = *row->CellAt(column->_Index());
    SetCellFromText(cell, column->FDataType, text);
    if (column->FDataType == dtTable)
        cell.FDisplayText = text;
    AddF9HKDefinitionAttributes(def, cell);
    for (const TZrF9DataAttrRecord& a : *ANode.Attrs)
        if (a.Name != "id")
            cell.FAttributes.Add(FText(a.Name), FText(a.Value));
}

void TZrF9HKDataFastReader::TState::EndData() {
    TopWithTable("the end of a data");
    if (FStack.size() == 1)
        return;
    std::unique_ptr<TEnvParam> nested = std::move(FStack.back());
    FStack.pop_back();
    TEnvParam& top = *FStack.back();
    if (!top.FDataTable || !nested->FDataTable)
        return;  // the enclosing entry is a subject that holds no table yet
    TZrDataTable& table = *top.FDataTable;
    TZrDataRow* row = table.Rows(table.RowCount() - 1);
    const TZrValue ref = TZrDataSet::RefOf(*nested->FDataTable);
    int i = -1;
    if (FNodeLevel == top.FRecordLevel) {
        ++top.FFieldColCount;
        const int at = top.FRecordColCount + top.FFieldColCount - 1;
        if (top.FRecordCount == 1) {
            FBudget.Column(table);
            TZrDataColumn* column = table.AddColumn("data");
            column->FDataType = dtTable;
            column->FSource = cstNode;
        }
        // Only into a table column: a later record that lacks a field
        // before it must not write into another kind of column.
        if (const TZrDataColumn* column = table.Columns(at); column && column->FDataType == dtTable)
            i = at;
    } else if (TZrDataColumn* column = table.Columns(top.FFieldColumn)) {
        // The table of the field that holds it (in a subject or directly).
        i = top.FFieldColumn;
        F9MakeTableColumn(*column, row, i);
    }
    if (!row || i < 0) {
        F9DataLog("a Hong Kong nested table with no column of its own skipped: " + nested->FDataTable->Name());
        return;
    }
    row->SetValue(i, ref);
}

TZrF9HKDataFastReader::TZrF9HKDataFastReader() = default;
TZrF9HKDataFastReader::~TZrF9HKDataFastReader() = default;

std::unique_ptr<TZrDataSet> TZrF9HKDataFastReader::Load(std::string_view ABytes) {
    return LoadWith(kUnit, ABytes, FState);
}

}  // namespace deepinfo::data
