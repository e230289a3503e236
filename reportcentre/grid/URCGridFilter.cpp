/*
 * Narrows a report to the records matching the grid's filter by rewriting RowInfos, the list that
 * maps shown rows to records, and leaves the records themselves alone.
 */
#include "reportcentre/grid/URCGridFilter.h"

#include "reportcentre/grid/URCReportGrid.h"

namespace reportcentre {

void FilterReportGrid(TZrURCReportGrid& AGrid, screener::broker::TPelmoReport& AReport) {
    const int first = AGrid.FirstDataRow();
    const int records = AReport.RecCount();
    // Every record in its own row while the texts are read.
    AReport.RowInfos.clear();
    AReport.RowInfos.reserve(static_cast<std::size_t>(records));
    for (int r = 0; r < records; ++r)
        AReport.RowInfos.push_back({0, r});
    // (An earlier filter shortened the grid.)
    AGrid.SetRowCount(first + records);
    // Collected apart from RowInfos, because the grid reads its texts through that list during the
    // loop. With no filter entries every record is kept.
    std::vector<screener::broker::TPelmoRowInfo> kept;
    const auto& entries = AGrid.FilterString();
    for (int r = 0; r < records; ++r) {
        bool match = true;
        for (std::size_t e = 0; match && e < entries.size(); ++e)
            match = AGrid.GetValueDisplayText(entries[e].Column, first + r) == entries[e].Text;
        if (match)
            kept.push_back({0, r});
    }
    AReport.RowInfos = std::move(kept);
    const int shown = static_cast<int>(AReport.RowInfos.size());
    // With one fixed row and nothing kept the count is 2, so the selection below still has a row.
    AGrid.SetRowCount(first + (shown > 0 ? shown : 1));
    AGrid.SelectCell(AGrid.Col, first);
}

}  // namespace reportcentre
