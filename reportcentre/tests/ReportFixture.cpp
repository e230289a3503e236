/*
 * Builds the two halves a grid test needs, a decoded report and a band of columns, and reads back
 * a row's shown texts.
 */
#include "reportcentre/tests/ReportFixture.h"

#include "screener/broker/PelmoResponse.h"

namespace reportcentre::tests {

std::unique_ptr<TPelmoReport> Decode(const std::string& AReport) {
    screener::broker::TPelmoResponse response;
    response.Deserialize(pelmo::reportAnswer(AReport));
    // The response is local, so the report is moved out and the caller owns it.
    return std::move(response.Report);
}

void AddBand(TZrReportGrid& AGrid, const std::vector<std::string>& ACaptions, bool ASeq,
             const std::string& ABandCaption) {
    TZrGridBand& band = AGrid.AddBand();
    band.Caption = ABandCaption;
    for (std::size_t i = 0; i < ACaptions.size(); ++i) {
        TZrGridColumn& c = band.AddColumn();
        c.Caption = ACaptions[i];
        c.ColumnName = ACaptions[i];
        // Only the first column can become the sequence column; the captions after it stay data
        // columns.
        if (ASeq && i == 0)
            c.SetColumnType(wctSeqNo);
    }
}

std::vector<std::string> RowTexts(const TZrReportGrid& AGrid, int ARow) {
    std::vector<std::string> out;
    for (int c = 0; c < AGrid.ColCount(); ++c)
        out.push_back(AGrid.GetValueText(AGrid.GetVisibleColumnByIndex(c), ARow));
    return out;
}

}  // namespace reportcentre::tests
