#pragma once

// The K-line charts' start-up registration: their layout tags and the
// published attributes the layout loader sets.

namespace widgets {
class TWidgetRegistry;
}

namespace quotes::charts {

void RegisterChartWidgetClasses(::widgets::TWidgetRegistry& reg);

}  // namespace quotes::charts

// Registers them in the program's registries (after the chart containers').
void registerStartupCharts();
