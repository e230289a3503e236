#pragma once

// The intraday chart's registration: its layout tag with the history modes
// and the published attributes the layout loader sets.

namespace core::rtti {
class TPublishedRegistry;
}

namespace widgets {
class TWidgetRegistry;
}

namespace quotes::charts {

// "MINUTE" (history modes 1, 22, 29, 40), "MINUTEMAIN", "MINUTEFIX" and
// "MINUTEFIXHIS" (mode 1), "MINUTEINDEX" (modes 1, 15-21, 27) and
// "MINUTEINDEXCONTAINER".
void RegisterMinuteWidgetClasses(::widgets::TWidgetRegistry& reg);
// The attributes and test operations of the intraday chart, the fixed
// chart and the indicator panes and strip, below the frame's classes, which
// must be registered first.
void RegisterMinutePublishedClasses(core::rtti::TPublishedRegistry& reg);

}  // namespace quotes::charts

// Registers both in the program's registries, once (after the K-line's).
void registerStartupMinuteCharts();
