#pragma once

// Registration of the quote controls: their published properties and their
// layout tags.

namespace widgets {
class TWidgetRegistry;
}

namespace core::rtti {
class TPublishedRegistry;
}

namespace quotes::controls {

// The layout tags.
void RegisterControlClasses(::widgets::TWidgetRegistry& reg);
// The published properties (after the widget framework's classes).
void RegisterControlProperties(core::rtti::TPublishedRegistry& reg);

}  // namespace quotes::controls

// Registers both in the program's registries (after the widget framework's).
void registerStartupQuoteControls();
