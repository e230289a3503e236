// The user-line file reader: whatever the bytes, it reads only whole groups
// inside them, and writing those groups back gives the same bytes after the
// group count (a byte-exact round trip of everything it accepted).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/charts/lines/UserLineFile.h"

using quotes::charts::lines::kLineRecordSize;
using quotes::charts::lines::LineGroup;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<LineGroup> groups;
    quotes::charts::lines::ParseLineFile(bytes, groups);
    std::size_t need = 4;
    for (const LineGroup& g : groups)
        need += 8 + 2 * g.key.size() + kLineRecordSize * g.records.size();
    if (!groups.empty() && need > size)
        std::abort();
    const std::string out = quotes::charts::lines::WriteLineFile(groups);
    if (out.size() != need)
        std::abort();
    if (!groups.empty() && bytes.substr(4, need - 4) != std::string_view(out).substr(4))
        std::abort();
    std::vector<LineGroup> again;
    if (!quotes::charts::lines::ParseLineFile(out, again) || again.size() != groups.size() ||
        quotes::charts::lines::WriteLineFile(again) != out)
        std::abort();
    return 0;
}
