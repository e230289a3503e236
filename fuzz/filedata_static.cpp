// A sector-analysis file read into an indexed table as the static-data
// manager does, then half its rows removed: nothing may crash, and every
// key still found leads to a live row (a freed row left in the index is
// what AddressSanitizer reports here).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/filedata/QEDataTable.h"
#include "quotes/filedata/StaticDataManager.h"

using namespace quotes::filedata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TStaticColumnSet& set = StaticColumnSetOf("SA05.xml");
    TQEDataTable table(true, set.Buckets);
    for (const std::string& name : set.Columns)
        table.Columns().Add(name);
    if (!LoadStaticTable(table, bytes))
        return 0;
    std::vector<std::string> keys;
    for (int i = 0; i < table.RowCount(); ++i)
        if (const TQECell* cell = table.Rows().Items(i)->Data(0))
            keys.push_back(**cell);
    for (int i = table.RowCount() - 1; i >= 0; i -= 2)
        table.Rows().Remove(i);
    for (const std::string& key : keys)
        if (const TQEDataRow* row = table.Rows().FindByKey(key))
            (void)row->CellCount();
    return 0;
}
