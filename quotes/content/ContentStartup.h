#pragma once

// The content panels' start-up registration: their layout tags and the
// published properties of their widgets.

namespace core::rtti {
class TPublishedRegistry;
}

namespace widgets {
class TWidgetRegistry;
}

namespace quotes::content {

void RegisterContentWidgetTags(::widgets::TWidgetRegistry& reg);
void RegisterContentWidgetClasses(core::rtti::TPublishedRegistry& reg);

}  // namespace quotes::content

// Both into the program's registries, once.
void registerStartupQuoteContent();
