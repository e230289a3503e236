#pragma once

#include <cstdint>
#include <string>

// The indicator name tables by indicator id: short names and captions of
// ids 1 to 45, and the minute-chart names of ids 51 to 56 (both the short
// name and the caption). Any other id has empty names.
namespace indicators {

std::string IndicatorShortName(int32_t id);
std::string IndicatorCaption(int32_t id);

}  // namespace indicators
