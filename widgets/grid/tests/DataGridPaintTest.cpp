// The grid's layout and paint step, on recorded calls and on pixels.
#include "widgets/grid/tests/GridFixture.h"

#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <map>

namespace widgets {
namespace {

TEST(DataGridPaint, PaintStepDrawsHeaderArrowsInterlaceAndWidens) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 200);
    auto* name = g.Columns().AddColumn("Name");
    auto* check = g.Columns().AddColumn("On", gctCheckBox);
    auto* memo = g.Columns().AddColumn("Memo", gctMemo);
    g.Columns().AddColumn("No", gctSerNo);
    fill(g, {{"b", "TRUE", "x"}, {"a", "yes", ""}});
    g.UsesInterlacedColor = true;
    g.SetSortColumn(name);
    g.DoSortColumn();

    gfx::RecordingCanvas c(400, 200);
    g.Paint(c);
    const auto texts = c.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Name\u2191"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "<CONTENT>"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "<EMPTY>"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "2"), texts.end());  // serial numbers
    // Interlaced rows: the first visible row second colour, then the first.
    auto fills = c.opsOf(gfx::OpKind::FillRect);
    auto filledAt = [&](int x, int y) {
        gfx::Color col = 0;
        for (const auto& f : fills)
            if (f.rect.contains({x, y}))
                col = f.brush.color;
        return col;
    };
    const gfx::Rect r1 = g.CellRect(0, 1), r2 = g.CellRect(0, 2);
    EXPECT_EQ(filledAt(r1.left + 1, r1.top + 1), g.InterlacedColorSecond);
    EXPECT_EQ(filledAt(r2.left + 1, r2.top + 1), g.InterlacedColorFirst);
    // The tick of the TRUE check box only (polylines of pen width 2).
    int ticks = 0;
    for (const auto& op : c.opsOf(gfx::OpKind::Polyline))
        ticks += op.state.pen.width == 2;
    EXPECT_EQ(ticks, 1);
    (void)check;
    (void)memo;

    // A text wider than its column widens it to text width + 2 margins.
    TZrF9DataGridNode* n = g.GetVisibleNode(0);
    n->SetValue(name->Tag(), std::string(30, 'w'));
    gfx::RecordingCanvas c2(400, 200);
    c2.setFont(g.Font);
    const int tw = c2.textExtent(std::string(30, 'w')).cx;
    EXPECT_TRUE(g.Paint(c2));
    EXPECT_EQ(g.ColWidth(0), tw + 6);
}

TEST(DataGridPaint, ScrollByPixelCopyMatchesAFullPaint) {
    TZrF9DataGrid g;
    for (int c = 0; c < 4; ++c)
        g.Columns().AddColumn(std::string{'C', char('0' + c)});
    g.LockUpdate();
    for (int r = 0; r < 200; ++r) {
        TZrF9DataGridNode* n = g.Nodes().AddNode();
        for (int c = 0; c < 4; ++c)
            n->SetValue(c, std::to_string(r * 10 + c));
    }
    g.UnlockUpdate();
    g.UsesInterlacedColor = true;
    g.SetClientSize(300, 207);  // the last row is cut off
    g.SetCurrentNode(g.GetVisibleNode(5));
    for (int step : {1, 3, -2, 7, -8, 40}) {
        gfx::Bitmap fast(300, 207), full(300, 207);
        const int from = 20;
        g.SetTopRow(from);
        {
            gfx::ImageCanvas c(fast);
            g.Paint(c);
            g.ScrollTopRow(c, fast, from + step);
        }
        {
            gfx::ImageCanvas c(full);
            g.Paint(c);
        }
        for (int y = 0; y < 207; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(fast.pixel(x, y), full.pixel(x, y)) << "step " << step << " at " << x << "," << y;
    }
}

TEST(DataGridPaint, VerticalBandsPlaceTheirCellsUnderTheBandClip) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 300);
    auto* a = g.Columns().AddColumn("a");
    auto* b = g.Columns().AddColumn("b");
    auto* c = g.Columns().AddColumn("c");
    auto* d = g.Columns().AddColumn("d");
    a->IsFixed = true;
    TZrBandItem* one = g.Bands().Add();
    one->AddColumn(a);
    one->AddColumn(b);
    TZrBandItem* two = g.Bands().Add();
    two->AddColumn(c);
    two->AddColumn(d);
    g.SetIsShowBand(true);
    g.SetIsVertical(true);
    fill(g, {{"A", "B", "C", "D"}});
    ASSERT_EQ(g.FixedRows(), 1);  // row a stays, the others scroll
    ASSERT_EQ(g.FixedCols(), 2);  // the band and header columns

    auto textTop = [&](const gfx::RecordingCanvas& rc, const std::string& text) {
        for (const auto& op : rc.opsOf(gfx::OpKind::TextOut))
            if (op.text == text)
                return op.points[0].y;
        return -1;
    };
    // Unscrolled, every cell sits in its own row.
    gfx::RecordingCanvas plain(400, 300);
    g.Paint(plain);
    const int pitch = g.DefaultRowHeight() + g.GridLineWidth();
    const int cTop = textTop(plain, "C");
    EXPECT_EQ(textTop(plain, "D") - cTop, pitch);
    // Row b scrolled away: band one (anchored at the fixed row a) still
    // spans two rows, so band two's clip and its cells start below it.
    g.SetTopRow(2);
    gfx::RecordingCanvas scrolled(400, 300);
    g.Paint(scrolled);
    const gfx::Rect clip = g.Bands().GetBandClipRect(two);
    EXPECT_EQ(clip.top, g.Bands().GetBandRect(one).bottom + g.GridLineWidth());
    EXPECT_EQ(textTop(scrolled, "C") - cTop, clip.top - pitch * 2);
    EXPECT_EQ(textTop(scrolled, "D") - textTop(scrolled, "C"), pitch);
}

TEST(DataGridPaint, ThreeDLookRaisesFixedCells) {
    auto paint = [](bool ctl3d, gfx::Bitmap& bmp) {
        TZrF9DataGrid g;
        g.Ctl3D = ctl3d;
        g.SetClientSize(200, 100);
        g.Columns().AddColumn("H");
        fill(g, {{"x"}});
        gfx::ImageCanvas c(bmp);
        g.Paint(c);
        return g.CellRect(0, 0);
    };
    gfx::Bitmap flat(200, 100), raised(200, 100);
    const gfx::Rect h = paint(false, flat);
    paint(true, raised);
    EXPECT_EQ(flat.pixel(h.left, h.top), 0xF0F0F0u);
    EXPECT_EQ(raised.pixel(h.left, h.top), 0xFFFFFFu);
    EXPECT_EQ(raised.pixel(h.right - 2, h.top), 0xFFFFFFu);
    EXPECT_EQ(raised.pixel(h.right - 1, h.bottom - 1), 0xA0A0A0u);
    EXPECT_EQ(raised.pixel(h.left + 1, h.bottom - 1), 0xA0A0A0u);
    // Data cells stay flat.
    const gfx::Point data{h.left, h.bottom + 1};
    EXPECT_EQ(raised.pixel(data.x, data.y), flat.pixel(data.x, data.y));

    // A header wider than its column: text + margins + the edge's 2 pixels.
    TZrF9DataGrid g;
    g.Ctl3D = true;
    g.SetClientSize(400, 100);
    g.Columns().AddColumn(std::string(20, 'W'));
    gfx::RecordingCanvas rc(400, 100);
    rc.setFont(g.Font);
    const int tw = rc.textExtent(std::string(20, 'W')).cx;
    g.Paint(rc);
    EXPECT_EQ(g.ColWidth(0), tw + 6 + 2);
}

TEST(DataGridPaint, TreeIconsComeFromTheImageList) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 200);
    auto* t = g.Columns().AddColumn("Tree");
    g.SetIsTreeStyle(true);
    fill(g, {{"iconed"}, {"plain"}});
    gfx::ImageList icons(16, 16);
    icons.add(gfx::Bitmap(16, 16, 0x0000FF));
    g.ImageList = &icons;

    auto paint = [&](gfx::RecordingCanvas& rc) {
        g.Paint(rc);
        std::map<std::string, int> x;
        for (const auto& op : rc.opsOf(gfx::OpKind::TextOut))
            x[op.text] = op.points[0].x;
        return x;
    };
    // No handler: no icon.
    gfx::RecordingCanvas none(400, 200);
    auto x0 = paint(none);
    EXPECT_TRUE(none.opsOf(gfx::OpKind::Blit).empty());
    EXPECT_EQ(x0["iconed"], x0["plain"]);

    int asked = 0;
    g.OnCustomSetNodeIconIndex = [&](TZrF9DataGrid*, TZrF9DataGridColumn* col, TZrF9DataGridNode* node, gfx::Color& bg,
                                     int& icon, bool&) {
        ++asked;
        EXPECT_EQ(col, t);
        if (node->GetValue(t->Tag()) == "iconed") {
            icon = 0;
            bg = 0x00FFFF;
        } else {
            icon = 5;  // beyond the list: none
        }
    };
    gfx::RecordingCanvas rc(400, 200);
    auto x1 = paint(rc);
    EXPECT_EQ(asked, 2);
    const auto blits = rc.opsOf(gfx::OpKind::Blit);
    ASSERT_EQ(blits.size(), 1u);
    const gfx::Rect cell = g.CellRect(0, 1);
    EXPECT_EQ(blits[0].rect, (gfx::Rect{cell.left + 4 + g.Indent(), cell.top + g.Margin,
                                        cell.left + 4 + g.Indent() + 16, cell.top + g.Margin + 16}));
    EXPECT_EQ(x1["iconed"] - x1["plain"], 16);  // the text moves right of the icon

    // On pixels: the icon over the handler's background.
    gfx::Bitmap bmp(400, 200);
    gfx::ImageCanvas ic(bmp);
    g.Paint(ic);
    EXPECT_EQ(bmp.pixel(blits[0].rect.left + 3, blits[0].rect.top + 3), 0x0000FFu);
    EXPECT_EQ(bmp.pixel(cell.right - 2, cell.top + 2), 0x00FFFFu);
}

TEST(DataGridPaint, TreeLinesAndExpandMarksInTheirColours) {
    TZrF9DataGrid g;
    g.SetClientSize(300, 120);
    auto* t = g.Columns().AddColumn("Tree");
    g.SetIsTreeStyle(true);
    g.LockUpdate();
    TZrF9DataGridNode* parent = g.Nodes().AddNode();
    parent->SetValue(t->Tag(), "p");
    TZrF9DataGridNode* child = parent->AddNode();
    child->SetValue(t->Tag(), "c");
    g.UnlockUpdate();
    g.SetCurrentNode(child);
    ASSERT_EQ(g.CurrentNode(), child);

    gfx::Bitmap bmp(300, 120);
    gfx::ImageCanvas ic(bmp);
    g.Paint(ic);
    // Mark rectangles: left = level * Indent + cell left + 4, top and bottom
    // Margin inside the cell; the even default row height (24) puts the
    // middle line at (top + bottom) / 2 - 1. The stub at x = left + 14 lies
    // right of the expand box (left + 1 .. left + 9) on the middle line.
    auto markLeft = [&](int level, const gfx::Rect& cell) { return level * g.Indent() + cell.left + 4; };
    auto middle = [&](const gfx::Rect& cell) { return (cell.top + g.Margin + cell.bottom - g.Margin) / 2 - 1; };
    const gfx::Rect pc = g.CellRect(0, 1), cc = g.CellRect(0, 2);
    const gfx::Color other = 0x99A8AC, current = 0xD2D8D9;  // $00BBGGRR as the colours are written
    EXPECT_EQ(bmp.pixel(markLeft(0, pc) + 14, middle(pc)), other);
    EXPECT_EQ(bmp.pixel(markLeft(1, cc) + 14, middle(cc)), current);
    // The parent's expand box: frame in the line colour, minus stroke black.
    const int boxLeft = markLeft(0, pc) + 1, boxTop = pc.top + g.Margin + (pc.height() - 2 * g.Margin - 9) / 2;
    EXPECT_EQ(bmp.pixel(boxLeft, boxTop + 4), other);
    EXPECT_EQ(bmp.pixel(boxLeft + 4, boxTop + 4), 0u);
    // The child's connector runs up from the top of its cell at left + 5.
    EXPECT_EQ(bmp.pixel(markLeft(1, cc) + 5, cc.top + 2), current);
}

}  // namespace
}  // namespace widgets
