#pragma once

namespace screener::broker {
class TPelmoReport;
}

namespace reportcentre {

class TZrURCReportGrid;

// Keeps the report's records whose shown text equals the text of every
// entry of the grid's filter list (exactly, letter case kept); no record
// kept leaves one empty row. Qt-free; main thread.
void FilterReportGrid(TZrURCReportGrid& AGrid, screener::broker::TPelmoReport& AReport);

}  // namespace reportcentre
