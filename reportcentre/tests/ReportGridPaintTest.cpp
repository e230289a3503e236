#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/RecordingCanvas.h"
#include "reportcentre/grid/ReportGridPaint.h"
#include "reportcentre/grid/URCImages.h"
#include "reportcentre/tests/ReportFixture.h"

namespace reportcentre::tests {
namespace {

using gfx::OpKind;
using pelmo::raw;

struct Painted {
    std::unique_ptr<TPelmoReport> report;
    TZrURCReportGrid grid;
    Painted() {
        report =
            Decode(pelmo::encodeReport(3, {{"CODE", pelmo::String}, {"V", pelmo::Integer}},
                                       {{"600000.SH", raw<std::int32_t>(7)}, {"600036.SH", raw<std::int32_t>(8)}}));
        AddBand(grid, {"No"}, true, "");
        grid.Band(0).Fixed = true;
        AddBand(grid, {"CODE", "V"}, false, "Deal");
        grid.ShowBandCaption = true;
        grid.SetReport(report.get());
        grid.Bind();
    }
};

TEST(ReportGridPaint, BandsCaptionsAndInterlacedRows) {
    Painted p;
    gfx::RecordingCanvas canvas(600, 200);
    PaintReportGrid(canvas, p.grid, kURCGridColor);
    const std::vector<std::string> texts = canvas.texts();
    for (const char* t : {"Deal", "CODE", "V", "1", "600000.SH", "7", "2", "600036.SH", "8"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    // Grid row 2, the first data row, takes the second interlaced colour in
    // its scrolling cells; row 3 the first. The current cell is selected.
    const gfx::Rect code3{ColumnSpan(p.grid, 1).From, RowSpan(p.grid, 3).From, ColumnSpan(p.grid, 1).To - 1,
                          RowSpan(p.grid, 3).To - 1};
    const gfx::Rect v2{ColumnSpan(p.grid, 2).From, RowSpan(p.grid, 2).From, ColumnSpan(p.grid, 2).To - 1,
                       RowSpan(p.grid, 2).To - 1};
    bool second = false, first = false;
    for (const gfx::RecordedOp& op : canvas.opsOf(OpKind::FillRect)) {
        second |= op.rect == v2 && op.brush.color == p.grid.InterlacedColorSecond;
        first |= op.rect == code3 && op.brush.color == p.grid.InterlacedColorFirst;
    }
    EXPECT_TRUE(second);
    EXPECT_TRUE(first);
}

TEST(ReportGridPaint, WrappedCaptionsDrawAsWrappedText) {
    Painted p;
    p.grid.isHeaderWrap = true;
    p.grid.CaptionRowHeight = 46;
    gfx::RecordingCanvas canvas(600, 300);
    PaintReportGrid(canvas, p.grid, kURCGridColor);
    int wrapped = 0;
    for (const gfx::RecordedOp& op : canvas.opsOf(OpKind::DrawText))
        wrapped += op.text == "CODE" && (op.flags & gfx::DT_WORDBREAK) && !(op.flags & gfx::DT_CALCRECT);
    EXPECT_EQ(wrapped, 1);
    // The data rows start below the taller caption row.
    EXPECT_EQ(RowSpan(p.grid, 2).From, 23 + 46);
    EXPECT_EQ(CellAt(p.grid, 3, 23 + 40).Row, 1);
}

TEST(ReportGridPaint, MarkersComeFromTheGridImages) {
    EXPECT_EQ(TZrComponentDM::Instance().il1().count(), 5);
    EXPECT_EQ(TZrURCImageDM::CreateURCImageDM().ImageList1().count(), 11);
    Painted p;
    p.grid.CaptionClick(2);  // sorted descending
    gfx::RecordingCanvas canvas(600, 300);
    PaintReportGrid(canvas, p.grid, kURCGridColor);
    const TSpan v = ColumnSpan(p.grid, 2);
    const TSpan caption = RowSpan(p.grid, 1);
    // The descending triangle's pixels, in the caption's right 16 pixels.
    int pixels = 0;
    for (const gfx::RecordedOp& op : canvas.opsOf(OpKind::SetPixel)) {
        const gfx::Point q = op.points.at(0);
        pixels += q.x >= v.To - 16 && q.x < v.To && q.y >= caption.From && q.y < caption.To;
    }
    EXPECT_EQ(pixels, 7 + 5 + 3 + 1);
}

TEST(ReportGridPaint, CellsUnderPoints) {
    Painted p;
    const int h = p.grid.DefaultRowHeight;
    const TGridCell caption = CellAt(p.grid, ColumnSpan(p.grid, 2).From + 3, h + 3);
    EXPECT_EQ(caption.Col, 2);
    EXPECT_EQ(caption.Row, 1);
    const TGridCell data = CellAt(p.grid, 3, 2 * h + 3);
    EXPECT_EQ(data.Col, 0);
    EXPECT_EQ(data.Row, 2);
    EXPECT_EQ(CellAt(p.grid, 5000, 5).Col, -1);
}

TEST(ReportGridPaint, TheColumnSizingHitRule) {
    Painted p;
    // Widths 50 (fixed), 80, 60: borders at 50, 130 and 190.
    p.grid.SetColWidth(0, 50);
    p.grid.SetColWidth(1, 80);
    p.grid.SetColWidth(2, 60);
    const int caption = RowSpan(p.grid, 1).From + 2;
    struct Case {
        int x, y, client, col, offset;
    };
    const Case cases[] = {
        {47, caption, 600, 0, 3},                        // the fixed column's border, 3 left of it
        {49, caption, 600, 0, 1},                        // and right up to it
        {52, caption, 600, -1, 0},                       // right of the fixed columns the search starts there
        {46, caption, 600, -1, 0},                       // too far left
        {55, caption, 600, -1, 0},                       // too far right
        {130, caption, 600, 1, 0},                       // a scrolling column's border
        {132, 2, 600, 1, -2},                            // the band caption row counts too
        {132, RowSpan(p.grid, 2).From + 2, 600, -1, 0},  // a data row never
        {188, caption, 190, 2, 2},                       // the last column ending at the client's edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const TSizingHit hit = SizingHitAt(p.grid, c.x, c.y, c.client);
        EXPECT_EQ(hit.Col, c.col);
        if (c.col >= 0) {
            EXPECT_EQ(hit.Offset, c.offset);
        }
    }
    // Scrolled by one column: the search starts at the end of the fixed
    // columns with the first scrolled-in column.
    p.grid.LeftCol = 2;
    EXPECT_EQ(SizingHitAt(p.grid, 110, caption, 600).Col, 2);
    EXPECT_EQ(SizingHitAt(p.grid, 130, caption, 600).Col, -1);
}

TEST(ReportGridPaint, ABandCaptionOverFixedColumnsLiesFlat) {
    Painted p;
    gfx::RecordingCanvas canvas(600, 200);
    PaintReportGrid(canvas, p.grid, kURCGridColor);
    // The colours of a cell's lines.
    auto linesIn = [&](int ACol, int ARow) {
        const gfx::Rect cell{ColumnSpan(p.grid, ACol).From, RowSpan(p.grid, ARow).From, ColumnSpan(p.grid, ACol).To,
                             RowSpan(p.grid, ARow).To};
        std::vector<gfx::Color> colours;
        for (const gfx::RecordedOp& op : canvas.opsOf(OpKind::Polyline)) {
            // A cell's own lines start inside it (its neighbours' on its edges).
            const gfx::Point q = op.points.front();
            if (q.x >= cell.left && q.x < cell.right && q.y >= cell.top && q.y < cell.bottom)
                colours.push_back(op.state.pen.color);
        }
        return colours;
    };
    // The fixed column's band caption: shadow lines only, no raised edge.
    const std::vector<gfx::Color> flat = linesIn(0, 0);
    EXPECT_FALSE(flat.empty());
    EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [](gfx::Color AColour) { return AColour == kBtnShadow; }));
    // Its column caption and a scrolling band's caption keep the raised edge.
    for (const auto& [col, row] : {std::pair{0, 1}, std::pair{1, 0}}) {
        const std::vector<gfx::Color> lines = linesIn(col, row);
        EXPECT_NE(std::find(lines.begin(), lines.end(), gfx::Color(0xFFFFFF)), lines.end()) << col << "," << row;
    }
}

}  // namespace
}  // namespace reportcentre::tests
