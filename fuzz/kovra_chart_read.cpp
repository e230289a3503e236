// Fuzz target: the chart part of graph files, layouts 1 to 7 (the first byte
// picks the layout). Whatever the bytes, a reader never reads past its
// input, a damaged stream fails with EReadError, and an accepted chart saves
// in layout 7, loads and saves again byte for byte, and paints and answers
// hit tests over its plot.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "kovra/chart/ZrKovraChart.h"
#include "platform/gfx/RecordingCanvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int layout = data[0] % 7 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    kovra::TZrKovraChart chart;
    std::size_t at = 0;
    try {
        chart.LoadFromStreamVersion(layout, bytes, at);
    } catch (const EReadError&) {
        if (at > bytes.size())
            __builtin_trap();
        return 0;
    }
    if (at > bytes.size())
        __builtin_trap();
    std::string saved;
    chart.SaveToStreamV7(saved);
    kovra::TZrKovraChart again;
    std::size_t at2 = 0;
    again.LoadFromStreamVersion(7, saved, at2);
    std::string resaved;
    again.SaveToStreamV7(resaved);
    if (at2 != saved.size() || resaved != saved)
        __builtin_trap();
    // Painted, and the pointer across the plot as the data-point hint moves.
    gfx::RecordingCanvas canvas(800, 600);
    chart.Canvas = &canvas;
    chart.Width = 800;
    chart.Height = 600;
    chart.PrepareSeries();
    chart.Paint();
    kovra::TZrKovraSeries* series = nullptr;
    kovra::TZrKovraOneData point{};
    for (int x = 0; x < 800; x += 37)
        for (int y = 0; y < 600; y += 41)
            (void)chart.InRegion(x, y, series, point);
    for (const gfx::RecordedOp& op : canvas.ops())
        for (const gfx::Point& p : op.points)
            if (p.x < -(1 << 30) || p.y < -(1 << 30))
                __builtin_trap();
    chart.Canvas = nullptr;
    return 0;
}
