#include "deepinfo/data/uZrF9HKDataSerializer.h"

#include <pugixml.hpp>

#include <unordered_map>

#include "core/xml/XmlHelpers.h"
#include "deepinfo/data/uZrF9DataSerializer.h"
#include "deepinfo/data/uZrF9HKDataSchema.h"

namespace deepinfo::data {

namespace {

bool named(const pugi::xml_node& ANode, const char* AName) { return std::string_view(ANode.name()) == AName; }

pugi::xml_node childElement(const pugi::xml_node& AParent, const char* AName) { return F9ChildElement(AParent, AName); }

}  // namespace

void AddF9HKDefinitionAttributes(const TZrF9HKDataFieldDef* ADef, TZrDataCell& ACell) {
    if (!ADef)
        return;
    for (int i = 0; i < ADef->FAttributes.Count(); ++i) {
        const TZrAttributeItem* a = ADef->FAttributes.Items(i);
        const std::string& n = a->Name();
        if (n != "name" && n != "id" && n != "caption" && n != "type")
            ACell.FAttributes.Add(n, a->Value());
    }
}

namespace {

void readSchemas(const pugi::xml_node& ASchemas, TZrF9HKDataFieldList& AFields) {
    for (pugi::xml_node s : ASchemas.children("schema")) {
        TZrF9HKDataFieldDef* def = AFields.Add(core::GetXMLDOMAttrText(s, "id"));
        def->FDataType = StrToSecDataType(core::GetXMLDOMAttrText(s, "type"));
        for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view n = a.name();
            if (n != "id" && n != "type")
                def->FAttributes.Add(n, a.value());
        }
    }
    AFields.Changed();
}

class TReader : public TZrF9DomReaderBase {
public:
    TReader(TZrDataSet& ADataSet, TZrF9HKDataFieldList& AFields, const TZrF9ReadLimits& ALimits)
        : TZrF9DomReaderBase(ADataSet, ALimits), FFields(AFields) {}
    TZrDataTable* ReadDataTable(const pugi::xml_node& AElement, int ALevel) override;

private:
    void ReadRecord(const pugi::xml_node& ARecord, TZrDataTable& ATable, int ALevel);

    TZrF9HKDataFieldList& FFields;
};

TZrDataTable* TReader::ReadDataTable(const pugi::xml_node& AElement, int ALevel) {
    TZrDataTable* table = StartTable(AElement, ALevel);
    if (ALevel > FDepth)
        return table;
    const pugi::xml_node first = childElement(AElement, "r");
    if (!first)
        return table;
    for (pugi::xml_attribute a = first.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view n = a.name();
        if (n != "reportDate" && n != "date")
            continue;
        FBudget.Column(*table);
        TZrDataColumn* column = table->AddColumn(n == "reportDate" ? "报告期" : "");
        column->FDataType = n == "reportDate" ? dtQuarter : dtDate;
        column->FSource = cstAttribute;
    }
    for (pugi::xml_node child = first.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (named(child, "data")) {
            FBudget.Column(*table);
            TZrDataColumn* column = table->AddColumn("data");
            column->FDataType = dtTable;
            column->FSource = cstNode;
        } else if (named(child, "f")) {
            FBudget.Column(*table);
            const TZrF9HKDataFieldDef* def = FFields.FindByID(core::GetXMLDOMAttrText(child, "id"));
            TZrDataColumn* column = table->AddColumn(def ? def->Caption() : F9ElementText(child));
            if (def) {
                column->FDataType = def->FDataType;
                column->FAttributes = def->FAttributes;
            }
            column->FSource = cstNode;
            for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
                const std::string_view n = a.name();
                if (n != "name" && n != "type")
                    column->FAttributes.Add(n, a.value());
            }
        }
        const std::string currency = core::GetXMLDOMAttrText(child, "currency");
        if (!currency.empty())
            table->FCurrencyName = currency;
    }
    for (pugi::xml_node record = first; record; record = record.next_sibling())
        if (record.type() == pugi::node_element && named(record, "r"))
            ReadRecord(record, *table, ALevel);
    return table;
}

void TReader::ReadRecord(const pugi::xml_node& ARecord, TZrDataTable& ATable, int ALevel) {
    FBudget.Row(ATable);
    TZrDataRow* row = ATable.AddRow();
    // The record's first field of each id.
    std::unordered_map<std::string, pugi::xml_node> byID;
    for (pugi::xml_node f = ARecord.first_child(); f; f = f.next_sibling())
        if (f.type() == pugi::node_element && named(f, "f"))
            byID.emplace(core::GetXMLDOMAttrText(f, "id"), f);
    for (int c = 0; c < ATable.ColumnCount(); ++c) {
        TZrDataColumn* column = ATable.Columns(c);
        // A cell is made only for what the record says (see the data XML's
        // reader): a slot it says nothing of stays empty.
        const auto cellOf = [&]() -> TZrDataCell& { return *row->CellAt(column->_Index()); };
        if (column->FSource == cstAttribute) {
            if (const pugi::xml_attribute a = ARecord.attribute(column->FDataType == dtDate ? "date" : "reportDate"))
                SetCellFromText(cellOf(), column->FDataType, a.value());
            continue;
        }
        const TZrF9HKDataFieldDef* def = nullptr;
        if (column->Name() == "data") {
            if (const pugi::xml_node nested = childElement(ARecord, "data"))
                ReadNested(nested, nested, *column, cellOf(), ALevel);
            continue;
        }
        if (column->Name() == "subject") {
            if (const pugi::xml_node schemas = childElement(ARecord, "schemas"))
                readSchemas(schemas, FFields);
            pugi::xml_node nested = childElement(ARecord, "data");
            if (!nested)
                nested = childElement(childElement(ARecord, "subject"), "data");
            if (nested)
                ReadNested(nested, nested, *column, cellOf(), ALevel);
            continue;
        }
        def = FFields.FindByCaption(column->Name());
        const std::string id = def ? def->ID() : std::string();
        const auto found = byID.find(id);
        if (found == byID.end())
            continue;
        const pugi::xml_node element = found->second;
        TZrDataCell& cell = cellOf();
        if (const pugi::xml_node subject = childElement(element, "subject")) {
            if (const pugi::xml_node schemas = childElement(subject, "schemas"))
                readSchemas(schemas, FFields);
            if (const pugi::xml_node nested = childElement(subject, "data")) {
                ReadNested(element, nested, *column, cell, ALevel);
                AddF9HKDefinitionAttributes(FFields.FindByCaption(column->Name()), cell);
            }
        } else if (const pugi::xml_node nested = childElement(element, "data")) {
            ReadNested(element, nested, *column, cell, ALevel);
            AddF9HKDefinitionAttributes(def, cell);
        } else {
            SetCellFromText(cell, column->FDataType, F9ElementText(element));
            AddF9HKDefinitionAttributes(def, cell);
            for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
                if (std::string_view(a.name()) != "id")
                    cell.FAttributes.Add(a.name(), a.value());
        }
    }
}

}  // namespace

std::unique_ptr<TZrDataSet> TZrF9HKDataReader::Load(std::string_view ABytes) {
    const TZrF9ReadLimits limits = F9ReadLimits();
    pugi::xml_document doc;
    if (!F9LoadDocument(doc, ABytes, "Hong Kong data answer"))
        return nullptr;
    const pugi::xml_node root = doc.document_element();
    const pugi::xml_node subject = named(root, "configuration") ? childElement(root, "subject") : pugi::xml_node();
    if (!subject)
        return nullptr;
    auto dataSet = std::make_unique<TZrDataSet>(core::GetXMLDOMAttrText(subject, "name"));
    dataSet->FNameSpace = core::GetXMLDOMAttrText(subject, "nameSpace");
    TZrF9HKDataFieldList fields;
    if (const pugi::xml_node schemas = childElement(subject, "schemas"))
        readSchemas(schemas, fields);
    if (const pugi::xml_node table = childElement(subject, "data")) {
        try {
            TReader(*dataSet, fields, limits).ReadDataTable(table, 1);
        } catch (const EF9LimitExceeded& e) {
            F9DataLog(std::string("Hong Kong data answer refused: ") + e.what());
            return nullptr;
        }
    }
    return dataSet;
}

}  // namespace deepinfo::data
