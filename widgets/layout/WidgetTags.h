#pragma once

// The widget framework's own layout tags (pages, containers, tab and simple
// widgets) and the published properties of their classes, entered once at
// start-up by the framework's registration.

namespace core::rtti {
class TPublishedRegistry;
}

namespace widgets {

class TWidgetRegistry;

void RegisterFrameTags(TWidgetRegistry& reg);
void RegisterPageClasses(core::rtti::TPublishedRegistry& reg);

}  // namespace widgets

// Both, once per process (later calls do nothing).
void registerStartupWidgetTags();
