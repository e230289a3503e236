/*
 * Exercises rows and columns: their sizes in screen units, and the inserting, deleting, moving,
 * copying and clearing of whole blocks. Such an edit has to carry cells, row heights, column
 * styles and merged rectangles together, and whatever is pushed past the sheet's edge is cut or
 * dropped. The fixture adds Put and At, so a test can place numbers, run one edit and read where
 * they went. Blocks are mostly given as first and last position, both included.
 */
#include <gtest/gtest.h>

#include <string>

#include "export/xls/tests/TestSupport.h"
#include "export/xls/uZrXlsFile.h"

using namespace xls;
using xls::test::XlsErrorOf;

namespace {

class RowsColumns : public xls::test::WorkbookTest {
protected:
    // The base class is constructed before these members, so its sheet already exists when the
    // references are bound.
    TRows& rows = sheet.Rows();
    TColumns& columns = sheet.Columns();

    void Put(int ARow, int ACol, double AValue) { cells.Item(ARow, ACol).SetValue(AValue); }
    // The value at a place, or -1 when no cell is stored there.
    double At(int ARow, int ACol) const {
        const TCell* c = cells.Find(ARow, ACol);
        // std::get throws if the cell holds anything but a double, so this serves number cells
        // only. Tests avoid storing -1, which would look like a missing cell.
        return c ? std::get<double>(c->Value()) : -1;
    }
};

TEST_F(RowsColumns, ScreenUnits) {
    struct Case {
        int dpi;
        int columnPx;
        double columnWidth;
        int widthTenPx;
        int rowPx;
        double rowHeight;
    };
    // At 96 dpi a width is (pixels - 5) / 7, so 64 pixels give 59/7 and width 10 needs 75 pixels.
    // At 120 dpi the divisor is 9, which turns width 10 into 95 pixels. Row heights are points: 17
    // pixels at 72/96 make 12.75, and 22 at 72/120 make 13.2.
    const Case cases[] = {{96, 64, 59.0 / 7, 75, 17, 12.75}, {120, 80, 75.0 / 9, 95, 22, 13.2}};
    for (const Case& c : cases) {
        SetXlsScreenInfo({c.dpi, false});
        TXLSFile f;
        TSheet& s = f.Workbook().Sheets().Items(0);
        TColumn& column = s.Columns().Item(0);
        EXPECT_EQ(column.WidthPx(), c.columnPx) << c.dpi;
        EXPECT_DOUBLE_EQ(column.Width(), c.columnWidth) << c.dpi;
        TRow& row = s.Rows().Item(0);
        EXPECT_EQ(row.HeightPx(), c.rowPx) << c.dpi;
        EXPECT_DOUBLE_EQ(row.Height(), c.rowHeight) << c.dpi;
        // Reading default sizes through Item stores no row or column; the setters below do, which
        // is why Find then succeeds.
        EXPECT_EQ(s.Columns().Count() + s.Rows().Count(), 0);
        s.Columns().Item(3).SetWidth(10);
        EXPECT_EQ(s.Columns().Find(3)->WidthPx(), c.widthTenPx) << c.dpi;
        s.Rows().Item(3).SetHeightPx(20);
        EXPECT_DOUBLE_EQ(s.Rows().Find(3)->Height(), 20 * c.rowHeight / c.rowPx) << c.dpi;
        EXPECT_TRUE(s.Rows().Find(3)->SizeChanged());
    }
}

TEST_F(RowsColumns, PlacesAreChecked) {
    EXPECT_EQ(XlsErrorOf([&] { columns.Item(256); }, EXLS_BADROWCOL), "Invalid row or column number");
    XlsErrorOf([&] { rows.Item(65536); }, EXLS_BADROWCOL);
    XlsErrorOf([&] { rows.InsertRows(65536, 1); }, EXLS_BADROWCOL);
    XlsErrorOf([&] { columns.MoveColumns(0, 300, 2); }, EXLS_BADROWCOL);
    XlsErrorOf([&] { columns.Item(1).SetWidth(300); }, EXLS_BADCELLPROPERTY);
    XlsErrorOf([&] { rows.Item(1).SetHeight(-1); }, EXLS_BADCELLPROPERTY);
    // A refused size must not leave a stored row or column behind, even though Item was called for
    // it.
    EXPECT_EQ(columns.Count() + rows.Count(), 0);
}

TEST_F(RowsColumns, InsertRows) {
    Put(4, 0, 4);
    Put(5, 0, 5);
    Put(5, 3, 53);
    Put(65535, 1, 99);
    Put(65533, 1, 33);
    rows.Item(5).SetHeight(30);
    // The new rows go in below row 4, not above it: row 4 stays and row 5 becomes row 7.
    rows.InsertRows(4, 2);
    EXPECT_EQ(At(4, 0), 4);
    EXPECT_EQ(At(5, 0), -1);
    EXPECT_EQ(At(6, 0), -1);
    EXPECT_EQ(At(7, 0), 5);
    EXPECT_EQ(At(7, 3), 53);
    EXPECT_EQ(At(65535, 1), 33);  // row 65533 went to the last row
    EXPECT_EQ(cells.Count(), 4);  // and the old last row was dropped
    // The height belongs to the row and travels with it, leaving the inserted row 5 without a
    // stored item.
    EXPECT_FALSE(rows.Exists(5));
    ASSERT_TRUE(rows.Exists(7));
    EXPECT_EQ(rows.Find(7)->Height(), 30);
}

TEST_F(RowsColumns, DeleteRows) {
    for (int r = 0; r < 6; ++r)
        Put(r, 0, r);
    // The arguments are the first and last row, not a count: rows 2 and 3 go, and 4 and 5 move up
    // to take their places.
    rows.DeleteRows(2, 3);
    const double expected[] = {0, 1, 4, 5, -1, -1};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(At(r, 0), expected[r]) << r;
}

// Deleting a block larger than what follows it: the rows between the end of
// the moved data and the end of the block must not keep their contents.
TEST_F(RowsColumns, DeletingALargeBlockLeavesNothingBehind) {
    Put(0, 100, 1);
    Put(0, 160, 2);
    Put(0, 210, 3);
    // The block is 101 columns wide but only 55 follow it. They land on 100 to 154, so column 210
    // becomes 109, while 160 lies beyond the moved data and has to be cleared separately.
    columns.DeleteColumns(100, 200);
    EXPECT_EQ(At(0, 100), -1);
    EXPECT_EQ(At(0, 160), -1);
    EXPECT_EQ(At(0, 109), 3);
    EXPECT_EQ(cells.Count(), 1);
    Put(40000, 0, 4);
    Put(50000, 0, 5);
    // The block reaches the last row, so nothing moves up to overwrite it and clearing is all that
    // happens.
    rows.DeleteRows(30000, 65535);
    EXPECT_EQ(At(40000, 0), -1);
    EXPECT_EQ(At(50000, 0), -1);
}

TEST_F(RowsColumns, MovedRowsKeepTheirMerge) {
    TRange& range = sheet.Ranges().Add();
    range.AddRect(0, 1, 0, 2);
    range.SetValue(std::string("title"));
    range.MergeCells();
    // Rows 0 to 1 go to 10 to 11. The range's rectangle must follow its cells, or it would
    // describe a merge at the old place.
    rows.MoveRows(0, 1, 10);
    ASSERT_EQ(range.RectsCount(), 1);
    EXPECT_EQ(range.Rects(0).RowFrom, 10);
    EXPECT_EQ(range.Rects(0).RowTo, 11);
    EXPECT_EQ(range.Rects(0).ColumnTo, 2);
    EXPECT_TRUE(range.Merged());
    EXPECT_TRUE(cells.Find(11, 2)->Merged());
    EXPECT_EQ(cells.Find(0, 0), nullptr);
}

TEST_F(RowsColumns, MergedRectanglesAfterAMove) {
    struct Case {
        int from, to, dest;
        int first, last;        // the rectangle's rows (columns) before
        int newFirst, newLast;  // after; -1: dropped
    };
    // A moved edge shifts by dest - from: in the second case row 5 goes up by 3, so 0..5 shrinks
    // to 0..2. In the third, row 5 becomes 10 while the last row stays at 8, so no rectangle is
    // left.
    const Case rowCases[] = {
        {0, 1, 10, 0, 1, 10, 11},                           // both ends move
        {5, 6, 2, 0, 5, 0, 2},                              // the last row moves up
        {5, 6, 10, 5, 8, -1, -1},                           // the first moves past the last
        {5, 6, 10, 0, 20, 0, 9},                            // the destination lies inside: cut before it
        {5, 6, 10, 11, 15, 12, 15},                         // the moved rows' new end lies inside: cut after it
        {10, 12, 0, 0, 30, -1, -1},                         // cut before row 0
        {65530, 65535, 65534, 65533, 65535, -1, -1},        // the first row leaves the sheet
        {65530, 65531, 65534, 65530, 65531, 65534, 65535},  // the last row stops at the edge
    };
    for (const Case& c : rowCases) {
        // A new workbook for each case keeps the rectangles of earlier cases out of the move.
        TXLSFile f;
        TSheet& s = f.Workbook().Sheets().Items(0);
        TRange& range = s.Ranges().Add();
        range.AddRect(c.first, c.last, 1, 2);
        range.MergeCells();
        s.Rows().MoveRows(c.from, c.to, c.dest);
        if (c.newFirst < 0) {
            EXPECT_EQ(range.RectsCount(), 0) << c.first << ".." << c.last;
            continue;
        }
        // An assertion that ends the test, because Rects(0) below needs a rectangle to exist.
        ASSERT_EQ(range.RectsCount(), 1) << c.first << ".." << c.last;
        EXPECT_EQ(range.Rects(0).RowFrom, c.newFirst) << c.first << ".." << c.last;
        EXPECT_EQ(range.Rects(0).RowTo, c.newLast) << c.first << ".." << c.last;
        EXPECT_EQ(range.Rects(0).ColumnFrom, 1);
    }
    TRange& range = sheet.Ranges().Add();
    range.AddRect(3, 4, 250, 255);
    range.MergeCells();
    // The shift is 3: the first column goes from 250 to 253, and the last would reach 258 but
    // stops at 255. A last edge past the sheet is cut, while a first edge past it drops the
    // rectangle.
    columns.MoveColumns(250, 255, 253);
    ASSERT_EQ(range.RectsCount(), 1);
    EXPECT_EQ(range.Rects(0).ColumnFrom, 253);
    EXPECT_EQ(range.Rects(0).ColumnTo, 255);
    EXPECT_EQ(range.Rects(0).RowFrom, 3);
}

TEST_F(RowsColumns, CopyRowOntoAnEmptyRow) {
    Put(0, 0, 7);
    cells.Item(0, 0).SetFontItalic(true);
    Put(0, 5, 8);
    rows.Item(0).SetHeight(24);
    // The copy takes values, cell style and row height, and unlike a move it leaves the source row
    // as it was.
    rows.CopyRows(0, 0, 1);
    EXPECT_EQ(At(0, 0), 7);
    EXPECT_EQ(At(1, 0), 7);
    EXPECT_EQ(At(1, 5), 8);
    EXPECT_TRUE(cells.Find(1, 0)->FontItalic());
    EXPECT_EQ(rows.Find(1)->Height(), 24);
    EXPECT_EQ(rows.Find(0)->Height(), 24);
}

// A styled column of default width moves with its style: stored like its
// source, not left a temporary item that is then dropped.
TEST_F(RowsColumns, AMovedColumnKeepsItsStyle) {
    // The alignment alone is enough to have the column stored, although its width is still the
    // default.
    columns.Item(3).SetHAlign(xlHAlignCenter);
    columns.InsertColumns(0, 1);
    EXPECT_FALSE(columns.Exists(3));
    ASSERT_TRUE(columns.Exists(4));
    EXPECT_EQ(columns.Find(4)->HAlign(), xlHAlignCenter);
    // No cell is stored at this place, so the alignment it reports comes from the column.
    EXPECT_EQ(cells.Item(0, 4).HAlign(), xlHAlignCenter);
}

TEST_F(RowsColumns, ClearingRowsKeepsThemStored) {
    rows.Item(2).SetHeight(30);
    rows.Item(2).SetFontBold(true);
    Put(2, 0, 1);
    Put(3, 0, 2);
    // The row returns to default height and style index 0 and loses its cells, but its item
    // remains. Row 3 is outside the block and keeps its value.
    rows.ClearRows(2, 2);
    ASSERT_TRUE(rows.Exists(2));
    EXPECT_EQ(rows.Find(2)->Height(), 12.75);
    EXPECT_EQ(rows.Find(2)->XFTableIndex(), 0);
    EXPECT_EQ(At(2, 0), -1);
    EXPECT_EQ(At(3, 0), 2);
}

}  // namespace
