#pragma once

// The DOM reader of the Hong Kong data answers: "configuration/subject"
// names the data set, "schemas/schema" define the fields once, "data" is a
// table of "r" records whose "f" fields refer to their definitions by id;
// a "data" in a record or a field, and a "subject" in a field, hold nested
// tables. A field column reads the first field whose id is that of the
// definition its caption names.

#include <memory>
#include <string_view>

#include "deepinfo/data/uZrF9DataReader.h"

namespace deepinfo::data {

class TZrF9HKDataFieldList;
class TZrF9HKDataFieldDef;

class TZrF9HKDataReader {
public:
    // Null when the document does not parse, lacks "configuration/subject"
    // or is past the caps (logged).
    static std::unique_ptr<TZrDataSet> Load(std::string_view ABytes);
};

class TZrF9HKDataXMLReader : public IZrF9DataReader {
public:
    std::unique_ptr<TZrDataSet> Load(std::string_view ABytes) override { return TZrF9HKDataReader::Load(ABytes); }
};

// A definition's attributes that reach the cells of its field: all but
// "name", "id", "caption" and "type".
void AddF9HKDefinitionAttributes(const TZrF9HKDataFieldDef* ADef, TZrDataCell& ACell);

}  // namespace deepinfo::data
