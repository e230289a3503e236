#pragma once

#include <filesystem>

namespace testkit {
class HttpServer;
}

// The report centre's layouts on the stand-in data server: the M&A events
// layout (a data grid over the broker's report, a chart of two series and
// the script that loads the grid and reports what it got), zipped in the
// stand-in's own folder at start, in the Chinese and the English folder,
// and the list of all reports ("/pelmo/urc/dfm/reports.xml.zip"); the report
// centre's topic lists ("/pelmo/URC110519/<list>.xml", code page 936: the
// M&A events, market overview, fund, bond and bank-financing topics), their
// layouts (banded report grids over the broker's reports) and the
// finance-area tree.
namespace testkit::standin {

inline constexpr const char* kStockEventLayoutPath = "Report";
inline constexpr const char* kStockEventLayoutID = "uframeStockEvent";

// The layout's text (UTF-8 with its byte-order mark).
const char* StockEventLayoutText();

// Routes the zipped layouts on AServer (before it starts); AWork holds the
// archives.
void ServeReportLayouts(HttpServer& AServer, const std::filesystem::path& AWork);

}  // namespace testkit::standin
