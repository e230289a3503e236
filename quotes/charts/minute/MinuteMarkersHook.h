#pragma once

// The markers an intraday chart carries on its latest day (info-mine stars,
// research pictures) come from a module above this one: it registers a
// factory here, and the chart calls the markers at its code changes, data
// updates and paints. Called from the charts' handlers on their frame's
// thread, which the graphics frame checks (platform::ThreadAffinity).

#include <functional>
#include <memory>

namespace gfx {
class Canvas;
}

namespace quotes::charts {

class TGPMinute;

class IMinuteMarkers {
public:
    virtual ~IMinuteMarkers() = default;
    virtual void OnChangeCode() = 0;
    virtual void OnDataUpdate() = 0;
    // Over the chart's own drawing.
    virtual void Paint(gfx::Canvas& dc) = 0;
    // The chart was shown or hidden; the mouse moved over it (client point).
    virtual void OnChangeVisible(bool visible) { (void)visible; }
    virtual void OnMouseMove(int x, int y) {
        (void)x;
        (void)y;
    }
};

// None: the chart shows no markers.
std::function<std::unique_ptr<IMinuteMarkers>(TGPMinute&)>& MinuteMarkersFactory();

}  // namespace quotes::charts
