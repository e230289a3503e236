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
}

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

// What the DOM readers share: an element's text (its text children,
// trimmed) and its leading text (the text after its start tag up to the
// first child element, as XML, trimmed).
std::string F9ElementText(const pugi::xml_node& AElement);
std::string F9LeadingText(const pugi::xml_node& AElement);

}  // namespace deepinfo::data
