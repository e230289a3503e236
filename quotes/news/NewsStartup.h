#pragma once

// The news widgets' start-up registration: their layout tags and published
// properties.

namespace core::rtti {
class TPublishedRegistry;
}

namespace widgets {
class TWidgetRegistry;
}

namespace quotes::news {

void RegisterNewsWidgetTags(::widgets::TWidgetRegistry& reg);
void RegisterNewsWidgetClasses(core::rtti::TPublishedRegistry& reg);

}  // namespace quotes::news

// Both into the program's registries, once.
void registerStartupQuoteNews();
