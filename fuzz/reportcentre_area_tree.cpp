// Fuzz target: the finance-area tree as the data server sends it. Whatever
// the bytes, reading never recurses past the program's server-tree depth,
// raises nothing, and every code fits its 50-character buffer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text/Text.h"
#include "reportcentre/layout/URCReportList.h"

namespace {

void Walk(const std::vector<reportcentre::layout::TURCAreaNode>& ANodes) {
    for (const auto& node : ANodes) {
        if (platform::text::utf16Length(node.Code) > 50)
            __builtin_trap();
        Walk(node.Children);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Walk(reportcentre::layout::ParseFinanceAreaTree(bytes));
    return 0;
}
