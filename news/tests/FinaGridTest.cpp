// The title list's cells: their texts by field, where texts go, and what the
// paint step draws (recorded, without a display).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/datetime/uZrTimeUtils.h"
#include "news/ui/uZrFinaGrid.h"
#include "platform/gfx/RecordingCanvas.h"

namespace news::ui {
namespace {

// Runs one record through the field ids. The ids 2, 12 and 21 are dates in the style's format, 10
// and 11 turn flags into yes or no, and an id without a text, such as 1 or 99, gives an empty
// string.
TEST(FinaGrid, CellTextsByField) {
    TZrRecordItem r;
    r.FCaption = "标题一";
    r.FStockCode = "000001";
    r.FSource = "新华社";
    r.FLink = "a/b.pdf";
    r.FImportant = true;
    r.FIsFree = false;
    // The whole part counts days and the fraction is the time of day, so .5 is noon.
    r.FDateTime = 45000.5;  // 2023-03-15 12:00
    r.FPublishDateTime = 45001;
    TZrFinaInfoStyle style;
    // Minutes are written nn, because mm already stands for the month.
    style.FFormat = "yyyy-mm-dd hh:nn";
    const struct {
        std::int32_t id;
        std::string want;
    } cases[] = {{2, "2023-03-15 12:00"},
                 {3, "000001"},
                 {5, "标题一"},
                 {6, "新华社"},
                 {10, "是"},
                 {11, "否"},
                 {12, "2023-03-16 00:00"},
                 {13, "a/b.pdf"},
                 {21, "2023-03-15 12:00"},
                 {1, ""},
                 {99, ""}};
    for (const auto& c : cases) {
        TZrFinaInfoField f;
        f.FID = c.id;
        EXPECT_EQ(FinaCellText(f, r, &style), c.want) << c.id;
    }
}

// The right and bottom edges are exclusive and the margin of 3 is taken inwards from them:
// right-aligned text starts at 111 - 3 - 30 = 78 and bottom-aligned text at 41 - 3 - 11 = 27.
// Centring ignores the margin.
TEST(FinaGrid, TextPositionsByAlignment) {
    const gfx::Rect r{10, 20, 111, 41};  // 101 wide, 21 high
    const gfx::Size t{30, 11};
    EXPECT_EQ(GetTextPosition(r, t, fiaLeft, fivTop, 3), (gfx::Point{13, 23}));
    EXPECT_EQ(GetTextPosition(r, t, fiaRight, fivBottom, 3), (gfx::Point{111 - 3 - 30, 41 - 3 - 11}));
    // (10 + 111) / 2 = 60, minus 15; (20 + 41) / 2 = 30, minus 5.
    EXPECT_EQ(GetTextPosition(r, t, fiaCenter, fivMiddle, 3), (gfx::Point{45, 25}));
}

// Two rows, the first one important, in a grid 600 by 200. The grid is given the addresses of the
// images, fields and rows, and the style callback captures this object, so it cannot be moved once
// built.
struct PaintedGrid {
    TZrFinaGird grid;
    gfx::ImageList images{16, 16};
    TZrFinaInfoField serial, important, caption;
    TZrFinaInfoStyle style;
    TZrRecordItem rows[2];

    PaintedGrid() {
        // Nine blank pictures, so an image index from 0 to 8 is valid when the mark is drawn.
        for (int i = 0; i < 9; ++i)
            images.add(gfx::Bitmap(16, 16));
        grid.Images = &images;
        important.FID = 10;
        important.FName = "important";
        caption.FID = 5;
        caption.FName = "FCaption";
        style.FAlign = fiaLeft;
        grid.OnGetStyle = [this](std::int32_t) { return &style; };
        grid.SetClientSize(600, 200);
        grid.LockUpdate();
        // No field is attached to this column, unlike the two after it.
        grid.Columns().AddColumn("序号")->SetWidth(36);
        auto* imp = grid.Columns().AddColumn("重要");
        imp->Data = &important;
        imp->SetWidth(40);
        auto* cap = grid.Columns().AddColumn("标题");
        cap->Data = &caption;
        cap->SetWidth(300);
        rows[0].FCaption = "甲";
        rows[0].FImportant = true;
        rows[1].FCaption = "乙";
        for (auto& r : rows) {
            auto* n = grid.Nodes().AddNode();
            n->Data = &r;
            // A text that occurs nowhere else, so that drawing the stored value instead of the
            // position would show up in the recording.
            n->SetValue(grid.Columns().GetColumn(0)->Tag(), "x");
            n->SetValue(grid.Columns().GetColumn(2)->Tag(), r.FCaption);
        }
        grid.UnlockUpdate();
    }
};

TEST(FinaGrid, PaintPutsTheImportantMarkAtTheCornerAndCentresTheSerial) {
    PaintedGrid p;
    gfx::RecordingCanvas c(600, 200);
    p.grid.Paint(c);
    int col = -1, row = -1;
    // The position on the grid is asked for and not assumed. Both variables start at -1 and are
    // filled by the call.
    p.grid.NCToCell(p.grid.Nodes().GetNode(0), p.grid.Columns().GetColumn(1), col, row);
    const gfx::Rect cell = p.grid.CellRect(col, row);
    const auto blits = c.opsOf(gfx::OpKind::Blit);
    // Stops the test if the count is wrong, since the first entry is read next.
    ASSERT_EQ(blits.size(), 1u);  // the second row is not important
    EXPECT_EQ(blits[0].rect.left, cell.left + 1);
    EXPECT_EQ(blits[0].rect.top, cell.top + 1);

    // The serial column shows position + 1 (not the stored text), centred.
    int scol = -1, srow = -1;
    p.grid.NCToCell(p.grid.Nodes().GetNode(1), p.grid.Columns().GetColumn(0), scol, srow);
    const gfx::Rect s = p.grid.CellRect(scol, srow);
    const auto texts = c.opsOf(gfx::OpKind::TextOut);
    // The second node has position 1, so its serial is drawn as "2".
    const auto two = std::find_if(texts.begin(), texts.end(), [](const gfx::RecordedOp& o) { return o.text == "2"; });
    ASSERT_NE(two, texts.end());
    // One digit is taken as 11 / 2 = 5 wide and 11 high. The height handed on below is 0, which
    // does no harm because only the horizontal position is compared.
    const gfx::Size size{std::max(1, 11 / 2), 11};
    const gfx::Point want = GetTextPosition(s, {size.cx, 0}, fiaCenter, fivMiddle, 3);
    EXPECT_EQ(two->points[0].x, want.x);
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(), [](const gfx::RecordedOp& o) { return o.text == "x"; }));
}

}  // namespace
}  // namespace news::ui
