// Fuzz target: the data broker's answer and report decoders. Whatever the
// bytes, decoding never reads out of bounds or allocates past what the input
// can hold, and raises nothing but the decoders' own exceptions; whatever
// decodes can be rendered, sorted and read cell by cell.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screener/broker/PelmoResponse.h"

namespace {

void exercise(screener::broker::TPelmoReport& report) {
    (void)report.Report2String();
    for (std::size_t c = 0; c < report.Columns.size(); ++c) {
        for (int row = 0; row < report.RecCount(); ++row) {
            (void)screener::broker::ColumnValueToFloat(*report.Columns[c], row);
            (void)screener::broker::ColumnValueToAnsiString(*report.Columns[c], row);
            try {
                (void)report.GetValueAsFloat(static_cast<int>(c), row);
            } catch (const Exception&) {}
        }
        report.QuickSort(static_cast<int>(c), c % 2 ? screener::broker::smDesc : screener::broker::smAsc);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    screener::broker::TPelmoResponse response;
    response.MaxReportBytes = 1u << 20;
    try {
        response.Deserialize(bytes);
        if (response.Report)
            exercise(*response.Report);
    } catch (const Exception&) {}
    screener::broker::TPelmoReport report;
    try {
        report.LoadFromStream(bytes);
        exercise(report);
    } catch (const Exception&) {}
    return 0;
}
