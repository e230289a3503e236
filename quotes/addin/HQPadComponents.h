#pragma once

// The composite pad components the quotes add-in registers (each a layout
// of etc/HQ/Frame by its frame name), beside the short-term alerts and the
// web TV, which have forms of their own.

#include <string>
#include <utility>
#include <vector>

namespace quotes::addin {

inline std::vector<std::string> CompositePadComponents() {
    std::vector<std::string> names;
    for (const auto& [from, to] : {std::pair{1001, 1024}, std::pair{1050, 1065}, std::pair{1067, 1071}})
        for (int n = from; n <= to; ++n)
            names.push_back("FP" + std::to_string(n));
    return names;
}

}  // namespace quotes::addin
