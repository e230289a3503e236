#pragma once

// The trade and queue widgets' start-up registration: their layout tags with
// the history modes the page frame asks about.

namespace widgets {
class TWidgetRegistry;
}

namespace quotes::widgets {

void RegisterQuoteWidgetClasses(::widgets::TWidgetRegistry& reg);

}  // namespace quotes::widgets

// Registers them in the program's registry.
void registerStartupQuoteWidgets();
