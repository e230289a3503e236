// Fuzz target: a Hong Kong news answer. Any bytes either fail to load or
// give rows, merged into a stored file that never passes 500 rows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>

#include "news/uZrETNETTools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document answer;
    if (!answer.load_buffer(data, size))
        return 0;
    const std::vector<news::TZrETNItem> rows = news::ReadETNRowsReversed(answer);
    pugi::xml_document file;
    news::MergeETNRows(file, rows);
    news::MergeETNRows(file, rows);
    std::size_t n = 0;
    for (pugi::xml_node c : file.child("NewDataSet").children())
        (void)c, ++n;
    if (n > news::kMaxETNRows)
        std::abort();
    for (const news::TZrETNItem& r : rows)
        (void)news::ETNCategoriesOf(r.FPubCategory, {"01", "02"});
    return 0;
}
