#pragma once

// The DOM reader of the data XML: a document element "主题" naming the data
// set, its first "数据集" the top-level table, "记录" its records and
// "字段" their fields; a field holding "主题/数据集" or "数据集", and a
// "数据集" in a record, refer to nested tables of the same data set. The
// document's declaration decides its encoding (gb2312 is transcoded).

#include <memory>
#include <string_view>

#include "deepinfo/data/uZrF9DataReader.h"

namespace pugi {
class xml_node;
class xml_document;
}  // namespace pugi

namespace deepinfo::data {

class TZrF9DataReader {
public:
    // Null when the document does not parse, its element is not "主题" or
    // it is past the caps (logged); a "主题" without "数据集" gives a data
    // set of no tables.
    static std::unique_ptr<TZrDataSet> Load(std::string_view ABytes);
};

class TZrF9DataXMLReader : public IZrF9DataReader {
public:
    std::unique_ptr<TZrDataSet> Load(std::string_view ABytes) override { return TZrF9DataReader::Load(ABytes); }
};

// What the two DOM readers share for one load: the data set, the caps, the
// table counter, and the reading of a nested table into a cell.
class TZrF9DomReaderBase {
public:
    TZrF9DomReaderBase(TZrDataSet& ADataSet, const TZrF9ReadLimits& ALimits);
    virtual ~TZrF9DomReaderBase() = default;
    // A table element read into a new table of the set at a nesting level
    // (1 at the top); past the depth cap the table is made and left empty.
    virtual TZrDataTable* ReadDataTable(const pugi::xml_node& AElement, int ALevel) = 0;

protected:
    // The table a table element starts (past the depth cap, logged, the
    // caller leaves it empty).
    TZrDataTable* StartTable(const pugi::xml_node& AElement, int ALevel);
    // The nested table ATable, held by AHolder, into the cell: the column
    // becomes dtTable and the cell shows the holder's leading text.
    void ReadNested(const pugi::xml_node& AHolder, const pugi::xml_node& ATable, TZrDataColumn& AColumn,
                    TZrDataCell& ACell, int ALevel);

    TZrDataSet& FDataSet;
    TZrF9LoadBudget FBudget;
    int FDepth;
    int FCounter = 0;
};

// The answer's document, or false when it is past the size cap (logged
// under AWhat) or does not parse.
bool F9LoadDocument(pugi::xml_document& ADoc, std::string_view ABytes, const char* AWhat);
// The first child element of that name, whatever comes between.
pugi::xml_node F9ChildElement(const pugi::xml_node& AParent, const char* AName);

// What the DOM readers share: an element's text (its text children,
// trimmed) and its leading text (the text after its start tag up to the
// first child element, as XML, trimmed).
std::string F9ElementText(const pugi::xml_node& AElement);
std::string F9LeadingText(const pugi::xml_node& AElement);

}  // namespace deepinfo::data
