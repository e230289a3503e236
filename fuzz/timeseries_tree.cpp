// Fuzz target: the time-series indicator tree as the data service answers
// it, a zip archive of one tree file. Any bytes either give a tree or fail
// with the readers' own errors, and unzipping stays within its cap.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/ZrKovraTree.h"
#include "timeseries/core/ZrTimeSeriesWire.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const std::string file = timeseries::UnzipTreeAnswer(bytes);
        kovra::TKovraTree tree;
        if (kovra::TKovraTreeSerializer::Deserialize(tree, file, -1.0))
            for (const auto& node : tree.Nodes) {
                (void)kovra::TKovraUtil::GetNodeName(tree, node.get());
                (void)timeseries::GetTreeNodePath(tree, node->Id);
            }
    } catch (const EReadError&) {}
    return 0;
}
