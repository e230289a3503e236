// Fuzz target: graph files as the chart control reads them (the version
// word, the attachment, the time frame, the chart body and the drawing
// objects). Whatever the bytes, reading ends normally (a damaged file is a
// logged read error), what was read saves, loads and saves again byte for
// byte, and the loaded chart paints and takes clicks and drags on each of
// its objects without a throw.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kovra/chart/ZrKovraChartControl.h"
#include "platform/gfx/RecordingCanvas.h"

namespace {

class TFuzzHost : public kovra::IZrKovraChartHost {
public:
    void SetCursor(kovra::TZrKovraCursor) override {}
    std::unique_ptr<kovra::IZrKovraTextEditor> CreateEditor() override {
        return std::make_unique<kovra::TZrKovraMemoryEditor>();
    }
    gfx::Size HostClientSize() const override { return {1000, 700}; }
};

// Paints, then presses, drags and releases at each object's corners and
// middle, and double-clicks the last: as the user would.
void PlayWith(kovra::TZrKovraChartControl& AControl) {
    TFuzzHost host;
    gfx::RecordingCanvas canvas(800, 600);
    AControl.Host = &host;
    AControl.Canvas = &canvas;
    AControl.Chart->Canvas = &canvas;
    AControl.CanvasMaker = [](gfx::Bitmap& ABitmap) {
        return std::make_unique<gfx::RecordingCanvas>(ABitmap.width(), ABitmap.height());
    };
    AControl.SetBounds(0, 0, 800, 600);
    AControl.RepaintAll(canvas, 0, 0, 800, 600);
    std::vector<std::pair<int, int>> points;
    for (const auto& o : AControl.ChartObjects)
        points.insert(
            points.end(),
            {{o->StartX, o->StartY}, {o->EndX, o->EndY}, {o->StartX / 2 + o->EndX / 2, o->StartY / 2 + o->EndY / 2}});
    for (const auto& [x, y] : points) {
        AControl.MouseDown(kovra::TZrKovraMouseButton::mbLeft, x, y);
        AControl.MouseMove(x + 7, y + 5);
        AControl.MouseUp(kovra::TZrKovraMouseButton::mbLeft, x + 7, y + 5);
        canvas.clear();
    }
    AControl.DblClick();
    AControl.RepaintAll(canvas, 0, 0, 800, 600);
    AControl.Host = nullptr;
    AControl.Canvas = nullptr;
    AControl.Chart->Canvas = nullptr;
}

}  // namespace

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
    PlayWith(control);
    return 0;
}
