// Fuzz target: graph files as the chart control reads them (the version
// word, the attachment, the time frame, the chart body and the drawing
// objects). Whatever the bytes, reading ends normally (a damaged file is a
// logged read error), and what was read saves, loads and saves again byte
// for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kovra/chart/ZrKovraChartControl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kovra::TZrKovraChartControl control;
    control.Logger = [](const std::string&) {};
    control.LoadFromStream(bytes);
    std::string saved;
    control.SaveToStream(saved);
    kovra::TZrKovraChartControl again;
    bool failed = false;
    again.Logger = [&](const std::string&) { failed = true; };
    again.LoadFromStream(saved);
    std::string resaved;
    again.SaveToStream(resaved);
    if (failed || resaved != saved)
        __builtin_trap();
    return 0;
}
