// Fuzz target: a zipped indicator tree file as the data service sends it.
// Any bytes either load a tree or fail with the reader's own error.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/ZrKovraTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        auto tree = kovra::LoadKovraTreeFromZipStream(bytes, -1.0);
        for (const auto& node : tree->Nodes)
            (void)kovra::TKovraUtil::GetNodeName(*tree, node.get());
    } catch (const EReadError&) {
        return 0;
    }
    return 0;
}
