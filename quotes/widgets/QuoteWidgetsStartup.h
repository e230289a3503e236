#pragma once

// The trade and queue widgets' start-up registration: their layout tags with
// the history modes the page frame asks about.

namespace widgets {
class TWidgetRegistry;
}
namespace core::rtti {
class TPublishedRegistry;
}

namespace quotes::widgets {

void RegisterQuoteWidgetClasses(::widgets::TWidgetRegistry& reg);
// Their layout attributes, so that a layout places and sets them up.
void RegisterQuoteWidgetProperties(core::rtti::TPublishedRegistry& reg);

}  // namespace quotes::widgets

// Registers both in the program's registries.
void registerStartupQuoteWidgets();
