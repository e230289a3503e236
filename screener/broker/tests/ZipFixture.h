#pragma once

#include <string>
#include <utility>
#include <vector>

namespace screener::broker::tests {

// A zip archive (deflated entries, in the order given) as bytes.
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace screener::broker::tests
