// Fuzz target: a topic's report list as the data server sends it. Whatever
// the bytes, reading never recurses past the program's server-tree depth,
// raises nothing, and what it reads can be walked.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reportcentre/layout/URCReportList.h"

namespace {

std::size_t CountNodes(const std::vector<reportcentre::layout::TURCReportNode>& ANodes) {
    std::size_t n = ANodes.size();
    for (const auto& node : ANodes)
        n += CountNodes(node.Children);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    using namespace reportcentre::layout;
    const TURCReportList list = ParseReportList(bytes, "URC00101");
    (void)CountNodes(list.Nodes);
    // The selection names a path of the tree read.
    const std::vector<TURCReportNode>* level = &list.Nodes;
    for (const int i : list.Selected) {
        if (i < 0 || static_cast<std::size_t>(i) >= level->size())
            __builtin_trap();
        level = &(*level)[static_cast<std::size_t>(i)].Children;
    }
    return 0;
}
