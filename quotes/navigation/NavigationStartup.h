#pragma once

// Sector navigation's start-up registration: its layout tags and the
// published properties of its widgets.

namespace core::rtti {
class TPublishedRegistry;
}

namespace widgets {
class TWidgetRegistry;
}

namespace quotes::navigation {

void RegisterNavigationWidgetTags(::widgets::TWidgetRegistry& reg);
void RegisterNavigationWidgetClasses(core::rtti::TPublishedRegistry& reg);

}  // namespace quotes::navigation

// Both into the program's registries, once; after the quote controls'
// registration, whose toolbar classes the sector toolbars extend.
void registerStartupQuoteNavigation();
