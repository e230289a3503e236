#pragma once

// The report engine's start-up registration: its layout tags, the published
// properties of its widgets and the seven report data-server names.

namespace core::rtti {
class TPublishedRegistry;
}

namespace widgets {
class TWidgetRegistry;
}

namespace quotes::reports {

class TReportServerRegistry;

// The widget plug-in library's name and the tags of the classes built here.
void RegisterReportWidgetTags(::widgets::TWidgetRegistry& reg);
void RegisterReportWidgetClasses(core::rtti::TPublishedRegistry& reg);
// In their order; the names of servers not built here make no server.
void RegisterReportServers(TReportServerRegistry& reg);

}  // namespace quotes::reports

// All three into the program's registries, once.
void registerStartupQuoteReports();
