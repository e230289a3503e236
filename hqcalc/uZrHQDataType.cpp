/*
 * Compares the whole rest after the first point, so "A.B.OC" fails.
 */
#include "hqcalc/uZrHQDataType.h"

namespace hqcalc {

bool IsOCCode(std::string_view code) {
    const auto point = code.find('.');
    return point != std::string_view::npos && code.substr(point + 1) == "OC";
}

}  // namespace hqcalc
