#pragma once

// The special report servers' start-up registration: the research-view,
// analyst-rating, recommendation, strong-stock, cloud and F7 servers get
// their classes under the names the report engine lists, and the list
// widgets over them their tags.

namespace quotes::reports {
class TReportServerRegistry;
}

namespace quotes::special {
// Names the registry does not list, or that have a class already, stay as they are.
void RegisterSpecialReportServers(reports::TReportServerRegistry& reg);
}  // namespace quotes::special

// Into the program's registry, once (after the report engine's).
void registerStartupQuoteSpecial();
