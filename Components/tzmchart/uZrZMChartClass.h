#pragma once

// The chart's published properties and methods, so report scripts set and
// call them by name.

namespace core::rtti {
class TPublishedRegistry;
}

namespace tzmchart {

void RegisterTZMChartClass(core::rtti::TPublishedRegistry& reg);
// Registers the chart's class in the program's registry.
void registerStartupTzmchart();

}  // namespace tzmchart
