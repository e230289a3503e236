#pragma once

// TWater: the watermark layer under the chart: a white picture the size of
// the chart with the watermark file at (10, 10), pure green keyed out and
// at 30 % alpha, and a caption line along the bottom.

#include "Components/tzmchart/uZrChartCommon.h"
#include "platform/gfx/Bitmap.h"

#include <functional>
#include <string>

namespace tzmchart {

class TWater {
public:
    TLanguage Language = TLanguage::Chinese;
    bool ShowWater = false;
    // The layer the result goes to (owned by the chart control).
    gfx::Bitmap* ImgWater = nullptr;
    // Whether the layer is shown.
    bool Shown = false;
    std::function<void(const std::string&)> Notify;

    const std::string& WaterFile() const { return FWaterFile; }
    // Composes at once when the file exists; otherwise, for a non-empty
    // name, the message and the name is cleared. False when cleared.
    bool SetWaterFile(const std::string& file);
    // Composes when the layer was never composed.
    void Init();
    // Shows (recomposing on pan or zoom) or hides the layer.
    void Draw(bool panZoom);
    void LoadWater(const std::string& file);
    bool Composed() const { return FComposedWidth > 0; }
    // The caption line along the bottom.
    static constexpr const char* kCaption = "Tarsk";

private:
    std::string FWaterFile;
    int FComposedWidth = 0;
};

}  // namespace tzmchart
