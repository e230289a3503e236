#pragma once

// What the price and indicator panes ask of their user drawing lines. The
// lines live in the line target above the chart, which implements this and
// hands the chart factories at start-up; without them the panes draw no
// lines. Points are in the pane's object coordinates. Called from the charts'
// handlers on their frame's thread, which the graphics frame checks
// (platform::ThreadAffinity).

#include "platform/gfx/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace gfx {
class Canvas;
}

namespace quotes::charts {

class TGPKLine;
class TGPKLineIndex;

class IKLineUserLineLayer {
public:
    virtual ~IKLineUserLineLayer() = default;

    // A line is being placed or dragged.
    virtual bool Drawing() const = 0;
    // A press: the first line hit becomes current and is dragged by the part
    // hit; else with a tool (not 0) a new line of that kind starts. True
    // when a line was hit or started.
    virtual bool ButtonDown(gfx::Point pt, int tool, gfx::Point screen) = 0;
    virtual void MouseMove(gfx::Point pt) = 0;
    virtual void ButtonUp(gfx::Point pt) = 0;
    // A text mark under the point gets its text edited; true when one was hit.
    virtual bool EditTextAt(gfx::Point pt, gfx::Point screen) = 0;
    // The line under the point becomes current and selected.
    virtual bool SelectAt(gfx::Point pt) = 0;
    // The selected current line goes; true when there was one.
    virtual bool DeleteCurrent() = 0;
    virtual void DeleteAll() = 0;
    virtual int LineCount() const = 0;
    // The lines of a security and cycle from its line file, and back.
    virtual void Load(const std::string& code, int cycle) = 0;
    virtual void Save() = 0;
    // After a recalculation: the bar logic, coordinates and bars of the dates.
    virtual void Rebind() = 0;
    virtual void Paint(gfx::Canvas& dc) = 0;
};

// The range-statistics panel over the chart (the line target draws it).
class IKLineAreaPanel {
public:
    virtual ~IKLineAreaPanel() = default;
    // The statistics of the bars between the dates (yyyymmdd); false, the
    // panel hidden, for a range it refuses.
    virtual bool Show(int cycle, int startDate, int endDate) = 0;
    virtual void Hide() = 0;
    virtual bool Shown() const = 0;
    // Its close box: a press and a release inside it hide it. True when
    // the panel took the button.
    virtual bool ButtonDown(gfx::Point pt) = 0;
    virtual bool ButtonUp(gfx::Point pt) = 0;
    virtual void Paint(gfx::Canvas& dc) = 0;
};

using TKLineUserLineFactory = std::function<std::unique_ptr<IKLineUserLineLayer>(TGPKLine&)>;
using TKLineAreaPanelFactory = std::function<std::unique_ptr<IKLineAreaPanel>(TGPKLine&)>;
using TKLineIndexUserLineFactory = std::function<std::unique_ptr<IKLineUserLineLayer>(TGPKLineIndex&)>;
// The program's factory (empty: no user lines).
TKLineUserLineFactory& KLineUserLineFactory();
// The same for the indicator panes: lines filed under the pane's kind.
TKLineIndexUserLineFactory& KLineIndexUserLineFactory();
TKLineAreaPanelFactory& KLineAreaPanelFactory();

}  // namespace quotes::charts
