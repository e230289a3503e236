// Fuzz target: the cell comment reader. Whatever the text, the reader never
// reads past its bytes, bounds what it decodes and unpacks, and a comment
// it accepts saves and loads back to the same settings.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "kovra/calc/uZrKovraExcelComment.h"

namespace {

// The series list as a length byte and its bytes.
class TFuzzList final : public kovra::IKovraSeriesListStream {
public:
    void SaveSeriesListToStream(std::string& AStream) override {
        AStream += static_cast<char>(List.size());
        AStream += List;
    }
    void LoadSeriesListFromStream(std::string_view AStream, std::size_t& at) override {
        if (at >= AStream.size())
            throw EReadError("no list");
        const std::size_t n = static_cast<unsigned char>(AStream[at]);
        if (AStream.size() - at - 1 < n)
            throw EReadError("short list");
        List = std::string(AStream.substr(at + 1, n));
        at += 1 + n;
    }
    std::string List;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TFuzzList list;
    kovra::TZrKovraExcelComment c;
    c.WorkFileTreeView = &list;
    if (!c.LoadFromString(text))
        return 0;
    const std::string saved = c.GetSerialiedString();
    TFuzzList back;
    kovra::TZrKovraExcelComment again;
    again.WorkFileTreeView = &back;
    if (!again.LoadFromString(saved) || back.List != list.List || !(again.TitleOption == c.TitleOption) ||
        again.LastObs != c.LastObs || again.ObsFrom != c.ObsFrom || again.ObsTo != c.ObsTo ||
        again.DisplayMode != c.DisplayMode || again.TFPeriodType != c.TFPeriodType)
        __builtin_trap();
    return 0;
}
