// Fuzz target: the indicator tree file reader. Whatever the bytes, reading
// never reads past its input and fails whole with its own error, and every
// node of a tree it accepts decodes to a name without reading past its bits.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/ZrKovraTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kovra::TKovraTree tree;
    try {
        if (!kovra::TKovraTreeSerializer::Deserialize(tree, bytes, -1.0))
            return 0;
    } catch (const EReadError&) {
        if (!tree.Nodes.empty() || !tree.StringTables.empty())
            __builtin_trap();  // a damaged file keeps no half tree
        return 0;
    }
    for (const auto& node : tree.Nodes)
        (void)kovra::TKovraUtil::GetNodeName(tree, node.get());
    return 0;
}
