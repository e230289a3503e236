#pragma once

// The published properties of the chart containers of this folder, entered
// by the framework's registration at start-up.

namespace core::rtti {
class TPublishedRegistry;
}

namespace widgets {

// TMouseTrackContainer's layout attributes (its base "TContainerObject"
// must be registered first).
void RegisterChartClasses(core::rtti::TPublishedRegistry& reg);

}  // namespace widgets

// The above into the program's registry, once; after the framework's own
// registration.
void registerStartupChartWidgets();
