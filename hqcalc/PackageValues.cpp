/*
 * Reads the variant values of decoded packages as numbers or text and looks up a series by item
 * id. ItemText formats through ItemNumber, and no state is kept.
 */
#include "hqcalc/PackageValues.h"

#include <charconv>
#include <cmath>

namespace hqcalc {

double ItemNumber(const TZrItemValue& v) {
    if (const double* d = std::get_if<double>(&v))
        return *d;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*i);
    return 0;
}

std::string ItemText(const TZrItemValue& v) {
    if (const std::string* s = std::get_if<std::string>(&v))
        return *s;
    if (std::holds_alternative<std::monostate>(v))
        return {};
    char buf[32];
    const double d = ItemNumber(v);
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

std::int32_t RoundToInt(double v) {
    // The negated test also catches NaN, which fails both comparisons; 2147483647.5 is excluded
    // because it would round up past the range.
    if (!(v > -2147483648.5 && v < 2147483647.5))
        return 0;
    return static_cast<std::int32_t>(std::llround(v));
}

std::int32_t TruncToInt(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return 0;
    return static_cast<std::int32_t>(std::trunc(v));
}

// The first match wins, and the pointer is into d, so it must not outlive d or a change to its
// line set.
const TTavroLine* FindLine(const TTavroHisData& d, std::int32_t id) {
    for (const TTavroLine& l : d.FLineSet)
        if (l.FItemID == id)
            return &l;
    return nullptr;
}

}  // namespace hqcalc
