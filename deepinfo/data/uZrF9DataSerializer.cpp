/*
 * Turns the bytes of a data answer into a data set whose tables refer to one another. The loader
 * parses the bytes into a DOM, checks the root element and hands its first table element to a
 * reader made for that one load. The reader takes the columns from the first record, then reads
 * the records row by row against them. A nested table goes back through the same table reading one
 * level deeper, so the levels share one data set, one budget and one counter. A limit exception
 * raised on the way ends the load, and the partly filled set is dropped.
 */
#include "deepinfo/data/uZrF9DataSerializer.h"

#include <pugixml.hpp>

#include <unordered_map>
#include <vector>

#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"

namespace deepinfo::data {

namespace {

constexpr const char* kSubject = "主题";
constexpr const char* kTable = "数据集";
constexpr const char* kRecord = "记录";
constexpr const char* kField = "字段";

// Bytes up to 32 count as blank. The cast matters where char is signed: the bytes of a Chinese
// character would be negative there and be cut off as blanks. The result points into the caller's
// text and must not outlive it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

bool named(const pugi::xml_node& ANode, const char* AName) { return std::string_view(ANode.name()) == AName; }

// The first child element of that name, whatever comes between.
pugi::xml_node childElement(const pugi::xml_node& AParent, const char* AName) {
    // A null parent has no first child, so the result is null as well. ReadRecord relies on this
    // when it chains two calls.
    for (pugi::xml_node n = AParent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && named(n, AName))
            return n;
    return {};
}

class TReader : public TZrF9DomReaderBase {
public:
    using TZrF9DomReaderBase::TZrF9DomReaderBase;
    TZrDataTable* ReadDataTable(const pugi::xml_node& AElement, int ALevel) override;

private:
    // AKeys: each column's name in lower case, the key its fields go by.
    void ReadRecord(const pugi::xml_node& ARecord, TZrDataTable& ATable, int ALevel,
                    const std::vector<std::string>& AKeys);
};

// The first record alone decides the columns: a field name that first turns up in a later record
// gets no column and is not read.
TZrDataTable* TReader::ReadDataTable(const pugi::xml_node& AElement, int ALevel) {
    TZrDataTable* table = StartTable(AElement, ALevel);
    // This ends the recursion. The empty table is still returned, so the holding cell has
    // something to refer to.
    if (ALevel > FDepth)
        return table;
    const pugi::xml_node first = childElement(AElement, kRecord);
    if (!first)
        return table;
    // These attribute columns come before the field columns, and attributes of other names are
    // passed over.
    for (pugi::xml_attribute a = first.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view n = a.name();
        if (n != "报告期" && n != "时间" && n != "标题")
            continue;
        // The budget is called before the column is added, so an exception from it leaves the
        // table without that column. ReadRecord does the same with rows.
        FBudget.Column(*table);
        TZrDataColumn* column = table->AddColumn(n);
        column->FDataType = n == "报告期" ? dtQuarter : dtString;
        column->FSource = cstAttribute;
    }
    for (pugi::xml_node child = first.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        // A name that repeats within the record asks for a column each time; ReadRecord pairs such
        // columns with the fields by position.
        if (named(child, kField)) {
            FBudget.Column(*table);
            TZrDataColumn* column = table->AddColumn(core::GetXMLDOMAttrText(child, "name"));
            column->FDataType = StrToSecDataType(core::GetXMLDOMAttrText(child, "type"));
            column->FSource = cstNode;
            for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
                const std::string_view n = a.name();
                if (n != "name" && n != "type")
                    column->FAttributes.Add(n, a.value());
            }
        } else if (named(child, kTable)) {
            FBudget.Column(*table);
            // The column bears the element's own name, and by that name ReadRecord knows to look
            // for a table instead of a field.
            TZrDataColumn* column = table->AddColumn(kTable);
            column->FDataType = dtTable;
            column->FSource = cstNode;
        }
        // Any child element of the first record may carry a currency. The last non-empty one wins
        // over the earlier ones and over the one given on the table element.
        const std::string currency = core::GetXMLDOMAttrText(child, "currency");
        if (!currency.empty())
            table->FCurrencyName = currency;
    }
    // Worked out once per table, not once per record. Entry c belongs to column c, so no column
    // may be added between here and the last ReadRecord.
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(table->ColumnCount()));
    for (int c = 0; c < table->ColumnCount(); ++c)
        keys.push_back(platform::text::asciiLower(table->Columns(c)->Name()));
    // Starts at the first record again, since it supplied the columns but is a row too.
    for (pugi::xml_node record = first; record; record = record.next_sibling()) {
        if (record.type() != pugi::node_element || !named(record, kRecord))
            continue;
        ReadRecord(record, *table, ALevel, keys);
    }
    return table;
}

void TReader::ReadRecord(const pugi::xml_node& ARecord, TZrDataTable& ATable, int ALevel,
                         const std::vector<std::string>& AKeys) {
    FBudget.Row(ATable);
    TZrDataRow* row = ATable.AddRow();
    // The record's fields by name, each taken once, in document order: the
    // n-th column of a name reads the n-th field of that name.
    std::unordered_map<std::string, std::pair<std::vector<pugi::xml_node>, std::size_t>> fields;
    // With fields A, B, A the key "a" holds two nodes and a position of 0. The first A column
    // takes node 0 and moves the position to 1, the second takes node 1, and a further one would
    // find nothing.
    for (pugi::xml_node f = ARecord.first_child(); f; f = f.next_sibling())
        if (f.type() == pugi::node_element && named(f, kField))
            fields[platform::text::asciiLower(core::GetXMLDOMAttrText(f, "name"))].first.push_back(f);
    for (int c = 0; c < ATable.ColumnCount(); ++c) {
        TZrDataColumn* column = ATable.Columns(c);
        // A cell is made only for what the record says: a slot it says
        // nothing of stays empty (unassigned), so an answer costs what its
        // texts cost, not its rows times its columns.
        if (column->FSource == cstAttribute) {
            // An attribute that is present but empty still makes a cell; a missing one does not.
            if (const pugi::xml_attribute a = ARecord.attribute(column->Name().c_str()))
                SetCellFromText(*row->CellAt(column->_Index()), column->FDataType, a.value());
            continue;
        }
        // Stays null when the record has nothing for this column, and the column is then skipped
        // before a cell is made.
        pugi::xml_node element;
        if (column->Name() == kTable) {
            element = childElement(ARecord, kTable);
            if (!element)
                element = childElement(childElement(ARecord, kSubject), kTable);
        } else if (!fields.empty()) {
            const auto it = fields.find(AKeys[static_cast<std::size_t>(c)]);
            if (it != fields.end() && it->second.second < it->second.first.size())
                element = it->second.first[it->second.second++];
        }
        if (!element)
            continue;
        TZrDataCell& cell = *row->CellAt(column->_Index());
        // The order of the tests decides what counts as nested: the element itself, then a table
        // inside a subject, then a table directly inside. A subject without a table leaves the
        // cell made but unfilled, and its text is not read.
        if (named(element, kTable)) {
            ReadNested(element, element, *column, cell, ALevel);
        } else if (const pugi::xml_node subject = childElement(element, kSubject)) {
            if (const pugi::xml_node nested = childElement(subject, kTable))
                ReadNested(element, nested, *column, cell, ALevel);
        } else if (const pugi::xml_node nested = childElement(element, kTable)) {
            ReadNested(element, nested, *column, cell, ALevel);
        } else {
            SetCellFromText(cell, column->FDataType, F9ElementText(element));
            for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
                const std::string_view n = a.name();
                if (n != "name" && n != "type")
                    cell.FAttributes.Add(n, a.value());
            }
        }
    }
}

}  // namespace

TZrF9DomReaderBase::TZrF9DomReaderBase(TZrDataSet& ADataSet, const TZrF9ReadLimits& ALimits)
    : FDataSet(ADataSet), FBudget(ALimits), FDepth(F9TableDepth(ALimits)) {}

TZrDataTable* TZrF9DomReaderBase::StartTable(const pugi::xml_node& AElement, int ALevel) {
    TZrDataTable* table =
        F9NewTable(FDataSet, FBudget, core::GetXMLDOMAttrText(AElement, "name"), FCounter,
                   core::GetXMLDOMAttrText(AElement, "currency"), core::GetXMLDOMAttrText(AElement, "type"));
    // This merely tells the budget; ReadDataTable makes the same comparison itself in order to
    // stop.
    if (ALevel > FDepth)
        FBudget.DepthReached(ALevel);
    return table;
}

void TZrF9DomReaderBase::ReadNested(const pugi::xml_node& AHolder, const pugi::xml_node& ATable, TZrDataColumn& AColumn,
                                    TZrDataCell& ACell, int ALevel) {
    // The type changes for the column as a whole, so cells read later in it see dtTable, whatever
    // the first record declared.
    AColumn.FDataType = dtTable;
    // The call is virtual, so a nested table is read by the same derived reader as its parent.
    TZrDataTable* nested = ReadDataTable(ATable, ALevel + 1);
    ACell.FValue = TZrDataSet::RefOf(*nested);
    ACell.FDisplayText = F9LeadingText(AHolder);
}

bool F9LoadDocument(pugi::xml_document& ADoc, std::string_view ABytes, const char* AWhat) {
    // Checked before parsing, so an oversized answer never becomes a DOM. A size equal to the cap
    // passes.
    if (ABytes.size() > F9ReadLimits().MaxBytes) {
        F9DataLog(std::string(AWhat) + " refused: " + std::to_string(ABytes.size()) + " bytes");
        return false;
    }
    return core::loadXmlText(ADoc, ABytes);
}

pugi::xml_node F9ChildElement(const pugi::xml_node& AParent, const char* AName) { return childElement(AParent, AName); }

// Joins the direct text and CDATA children and passes over text inside child elements: "1", an
// element, then "2" gives "12". Trimming comes after the joining, so blanks between the pieces
// stay.
std::string F9ElementText(const pugi::xml_node& AElement) {
    std::string text;
    for (pugi::xml_node n = AElement.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
    return std::string(trimmed(text));
}

// The text must be the very first child; an element or a CDATA section in that place gives an
// empty result.
std::string F9LeadingText(const pugi::xml_node& AElement) {
    const pugi::xml_node first = AElement.first_child();
    if (!first || first.type() != pugi::node_pcdata)
        return {};
    return core::XmlEscapeText(trimmed(first.value()));
}

std::unique_ptr<TZrDataSet> TZrF9DataReader::Load(std::string_view ABytes) {
    const TZrF9ReadLimits limits = F9ReadLimits();
    pugi::xml_document doc;
    if (!F9LoadDocument(doc, ABytes, "data answer"))
        return nullptr;
    const pugi::xml_node root = doc.document_element();
    if (!root || !named(root, kSubject))
        return nullptr;
    auto dataSet = std::make_unique<TZrDataSet>(core::GetXMLDOMAttrText(root, "name"));
    dataSet->FNameSpace = core::GetXMLDOMAttrText(root, "nameSpace");
    if (const pugi::xml_node table = childElement(root, kTable)) {
        try {
            TReader(*dataSet, limits).ReadDataTable(table, 1);
        } catch (const EF9LimitExceeded& e) {
            // Returning here frees the partly read set, so callers get a complete set or null.
            // Other exceptions pass through.
            F9DataLog(std::string("data answer refused: ") + e.what());
            return nullptr;
        }
    }
    return dataSet;
}

}  // namespace deepinfo::data
