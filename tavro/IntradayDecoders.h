#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavro {

// Field ids of a locally stored series of this kind (and period) for the
// code's security type; empty for kinds without a stored series.
std::vector<int32_t> GetSeriesFieldIds(std::string_view code, int32_t kind, int32_t period);

}  // namespace tavro
