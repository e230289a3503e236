#pragma once

// The layout tags of the quote pages: every tag with the class it makes and
// the history-data kinds that concern that class, in registration order.
// Each module registers the tags of the classes it builds from its own
// start-up; this table is what they are held against.

#include <cstdint>
#include <string>
#include <vector>

namespace widgets {

struct TWidgetTagRow {
    const char* Tag;
    // Null: the class name without its leading "TGP" (or "T"), upper-cased,
    // is the tag.
    const char* ClassName;
    std::vector<std::uint8_t> DataKinds;
};

// The 143 rows in registration order.
const std::vector<TWidgetTagRow>& WidgetTagTable();
// The row of a tag (exact), null when the table has none.
const TWidgetTagRow* FindWidgetTag(const std::string& ATag);
// Whether a class name fits a row: its own class, or by the naming rule.
bool ClassFitsTag(const TWidgetTagRow& ARow, const std::string& AClassName);
// The tags whose class's data kinds hold the kind, in table order.
std::vector<std::string> TagsConcerningKind(std::uint8_t AKind);

}  // namespace widgets
