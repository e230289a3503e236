#include "tavro/data/BrokerQueues.h"

#include <cstddef>

namespace tavro {

std::vector<std::vector<double>> BrokerLevels(const std::vector<double>& values) {
    std::vector<std::vector<double>> levels(1);
    std::size_t current = 0;
    for (double v : values) {
        if (v == 0)
            continue;
        if (v >= 1 && v <= 98 && v == static_cast<double>(static_cast<int32_t>(v))) {
            const auto level = static_cast<std::size_t>(v);
            if (level > current) {
                levels.resize(level + 1);
                current = level;
            }
            continue;
        }
        levels[current].push_back(v);
    }
    return levels;
}

}  // namespace tavro
