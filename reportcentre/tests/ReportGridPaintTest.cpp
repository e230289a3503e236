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

}  // namespace
}  // namespace reportcentre::tests
