/*
 * Formats cells, rows and columns through their setters and checks what ends up in the workbook's
 * shared font and XF tables. Item() hands out a cell even where none is stored, while Find() and
 * Count() look at stored cells, so together they show whether a change stored anything. Rows and
 * columns lend their style to cells asked for later, and a column also passes it on to cells
 * already stored. The fixture builds a new workbook for each test, so XF entry 0 is the default
 * style and the first new style gets entry 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "export/xls/tests/TestSupport.h"
#include "export/xls/uZrXlsFile.h"

using namespace xls;
using xls::test::XlsErrorOf;

namespace {

class Styles : public xls::test::WorkbookTest {};

TEST_F(Styles, ADefaultValueKeepsACellTemporaryAnotherStoresIt) {
    cells.Item(0, 0).SetHAlign(xlHAlignGeneral);
    cells.Item(0, 1).SetFillPatternBGColorIndex(kColorWindowBackground);
    cells.Item(0, 2).SetIndent(0);
    // Setting a property to the value it already has makes no new style, so three touched
    // positions still leave the collection empty.
    EXPECT_EQ(cells.Count(), 0);
    cells.Item(0, 0).SetHAlign(xlHAlignCenter);
    EXPECT_EQ(cells.Count(), 1);
    EXPECT_EQ(cells.Find(0, 0)->HAlign(), xlHAlignCenter);
}

// Bottom is the vertical default: top is a change like any other.
TEST_F(Styles, VerticalTopIsKept) {
    cells.Item(1, 1).SetVAlign(xlVAlignTop);
    ASSERT_EQ(cells.Count(), 1);
    EXPECT_EQ(cells.Find(1, 1)->VAlign(), xlVAlignTop);
    sheet.Columns().Item(4).SetVAlign(xlVAlignTop);
    ASSERT_TRUE(sheet.Columns().Exists(4));
    // Cell (9, 4) was never set: its alignment comes from column 4, which the setter above brought
    // into being.
    EXPECT_EQ(cells.Item(9, 4).VAlign(), xlVAlignTop);
}

TEST_F(Styles, EqualStylesShareFontAndXFEntries) {
    cells.Item(0, 0).SetFontBold(true);
    cells.Item(5, 3).SetFontBold(true);
    // The default font plus one bold font: the second cell finds the equal entry and reuses it.
    EXPECT_EQ(book.FontTable().Count(), 2);
    EXPECT_EQ(book.XFTable().Count(), 2);
    EXPECT_EQ(cells.Find(0, 0)->XFTableIndex(), 1);
    EXPECT_EQ(cells.Find(5, 3)->XFTableIndex(), 1);
    EXPECT_TRUE(cells.Find(5, 3)->FontBold());
    cells.Item(5, 3).SetFontBold(false);
    // Undoing the change leads back to entry 0 instead of adding a third entry equal to the
    // default. The bold entries remain, and cell (0, 0) still uses them.
    EXPECT_EQ(cells.Find(5, 3)->XFTableIndex(), 0);
    EXPECT_EQ(book.FontTable().Count(), 2);
    EXPECT_EQ(book.XFTable().Count(), 2);
}

TEST_F(Styles, IndentAboveFifteenIsFifteen) {
    cells.Item(2, 2).SetIndent(20);
    ASSERT_EQ(cells.Count(), 1);
    // Too large an indent is cut to the limit without an error, unlike a negative one, which is
    // refused.
    EXPECT_EQ(cells.Find(2, 2)->Indent(), 15);
}

TEST_F(Styles, NearestPaletteColour) {
    struct Case {
        int r, g, b;
        TXLColorIndex index;
    };
    const Case cases[] = {
        {255, 0, 0, 3},      // red
        {250, 5, 5, 3},      // near red
        {255, 0, 255, 7},    // magenta is both 7 and 26: the lower
        {128, 128, 64, 12},  // as far from olive (12) as from grey (16): the lower
        {224, 224, 224, 24}, {255, 255, 255, 2}, {0x33, 0x33, 0x33, 56},
    };
    // A colour is packed with red in the lowest byte, then green, then blue, so 255 alone is pure
    // red. On equal distance the lower palette index wins: (128, 128, 64) is 64 away in blue from
    // both olive and grey.
    for (const Case& c : cases)
        EXPECT_EQ(RGBToXLColor(c.r | c.g << 8 | c.b << 16), c.index) << c.r << "," << c.g << "," << c.b;
    cells.Item(0, 0).SetFontColorRGB(255);
    EXPECT_EQ(cells.Find(0, 0)->FontColorIndex(), 3);
    EXPECT_EQ(cells.Find(0, 0)->FontColorRGB(), 255);
    EXPECT_EQ(cells.Find(0, 0)->FillPatternBGColorRGB(), 0);  // 58 reads as black
}

TEST_F(Styles, AddedFormatsTakeCodesFrom164) {
    TFormatStrings& f = book.FormatStrings();
    // AddFormat returns a position in the list, which differs from the format's code ifmt. The 36
    // built-in formats take positions 0 to 35, so the first added one is at 36 with code 164.
    EXPECT_EQ(f.FormatsCount(), 36);
    EXPECT_EQ(f.AddFormat("0.000"), 36);
    EXPECT_EQ(f.Formats(36).ifmt, 164);
    EXPECT_EQ(f.AddFormat("0.0000"), 37);
    EXPECT_EQ(f.Formats(37).ifmt, 165);
    EXPECT_EQ(f.AddFormatAndIfmt("#", 200), 38);
    // The next code is one above the highest in use, not a count of additions: after the explicit
    // 200 comes 201.
    EXPECT_EQ(f.AddFormat("##"), 39);
    EXPECT_EQ(f.Formats(39).ifmt, 201);
    // An existing code gets the new text at its place.
    EXPECT_EQ(f.AddFormatAndIfmt("0.0", 2), 2);
    EXPECT_EQ(f.Formats(2).FormatString, "0.0");
    EXPECT_EQ(f.Formats(24).FormatString, "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)");
    // Replacing the text of code 2 added no entry, so 39 is the last position and 40 lies just
    // past it.
    EXPECT_THROW(f.Formats(40), ERangeError);
}

TEST_F(Styles, ARowOrColumnAloneGivesItsXFToANewCell) {
    TRow& row = sheet.Rows().Item(3);
    row.SetFontItalic(true);
    const int xf = row.XFTableIndex();
    ASSERT_NE(xf, 0);
    TCell& cell = cells.Item(3, 9);
    // With only the row styled, the row's XF entry already describes the cell in full. Item() can
    // lend that index without storing a cell.
    EXPECT_EQ(cell.XFTableIndex(), xf);
    EXPECT_FALSE(cell.Stored());
    EXPECT_EQ(cells.Count(), 0);
}

TEST_F(Styles, ARowAndAColumnTogetherBuildTheCellsStyle) {
    sheet.Rows().Item(2).SetFontBold(true);
    sheet.Columns().Item(5).SetVAlign(xlVAlignCenter);
    sheet.Columns().Item(5).SetFormatStringIndex(2);
    TCell& cell = cells.Item(2, 5);
    // Neither the row's entry nor the column's fits alone, so Item() has to build a combined style
    // and stores the cell at once.
    EXPECT_TRUE(cell.Stored());
    EXPECT_TRUE(cell.FontBold());
    EXPECT_EQ(cell.VAlign(), xlVAlignCenter);  // the row was left at bottom
    EXPECT_EQ(cell.FormatStringIndex(), 2);
}

TEST_F(Styles, AColumnsStyleReachesItsStoredCells) {
    cells.Item(0, 1).SetValue(1.0);
    cells.Item(7, 1).SetValue(2.0);
    cells.Item(7, 2).SetValue(3.0);
    // The cells are stored before the column is styled, so they can get the alignment only by
    // being updated, not by taking it over when made.
    TColumn& column = sheet.Columns().Item(1);
    column.SetHAlign(xlHAlignRight);
    column.SetMerged(true);  // the one setter not passed on
    EXPECT_EQ(cells.Find(0, 1)->HAlign(), xlHAlignRight);
    EXPECT_EQ(cells.Find(7, 1)->HAlign(), xlHAlignRight);
    EXPECT_FALSE(cells.Find(7, 1)->Merged());
    EXPECT_EQ(cells.Find(7, 2)->HAlign(), xlHAlignGeneral);
    EXPECT_EQ(cells.Item(100, 1).HAlign(), xlHAlignRight);  // a later cell takes it over
}

TEST_F(Styles, BordersPerEdgeAndAll) {
    TCell& cell = cells.Item(0, 0);
    cell.SetBorderStyle(xlBorderAll, bsThin);
    cell.SetBorderColorIndex(xlBorderTop, 3);
    TCell& stored = *cells.Find(0, 0);
    EXPECT_EQ(stored.BorderStyle(xlBorderLeft), bsThin);
    EXPECT_EQ(stored.BorderStyle(xlBorderBottom), bsThin);
    EXPECT_EQ(stored.BorderColorIndex(xlBorderTop), 3);
    EXPECT_EQ(stored.BorderColorIndex(xlBorderLeft), kColorWindowBackground);
    // xlBorderAll works as a shorthand when setting. Reading with it gives the defaults, not a
    // summary, even though all four edges are thin here.
    EXPECT_EQ(stored.BorderStyle(xlBorderAll), bsNone);
    EXPECT_EQ(stored.BorderColorIndex(xlBorderAll), kColorWindowBackground);
}

TEST_F(Styles, FontNamesAreCutWithoutSplittingACharacter) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
    // The limit is 99 UTF-16 units. 98 letters and the two-unit emoji make 100, so the emoji goes
    // as a whole; 97 letters and the emoji make exactly 99, and only the "b" is lost.
    cells.Item(0, 0).SetFontName(std::string(98, 'a') + emoji);
    EXPECT_EQ(cells.Find(0, 0)->FontName(), std::string(98, 'a'));
    cells.Item(0, 0).SetFontName(std::string(97, 'a') + emoji + "b");
    EXPECT_EQ(cells.Find(0, 0)->FontName(), std::string(97, 'a') + emoji);
}

TEST_F(Styles, DefaultFontFollowsTheInstalledFonts) {
    EXPECT_EQ(cells.Item(0, 0).FontName(), "Arial");
    // The screen info is global and must be set before the new file is made. It needs no resetting
    // here, since the fixture's base class sets it again for the next test.
    SetXlsScreenInfo({96, true});
    TXLSFile chinese;
    EXPECT_EQ(chinese.Workbook().Sheets().Items(0).Cells().Item(0, 0).FontName(), "宋体");
}

TEST_F(Styles, OutOfRangePropertiesAreRefusedAndChangeNothing) {
    TCell& cell = cells.Item(0, 0);
    XlsErrorOf([&] { cell.SetFontColorIndex(0); }, EXLS_BADCELLPROPERTY);
    XlsErrorOf([&] { cell.SetFillPatternFGColorIndex(59); }, EXLS_BADCELLPROPERTY);
    // 36 formats and one XF entry exist in a new workbook, so index 36 here and index 1 below are
    // each one past the last valid one.
    XlsErrorOf([&] { cell.SetFormatStringIndex(36); }, EXLS_BADCELLPROPERTY);
    XlsErrorOf([&] { cell.SetXFTableIndex(1); }, EXLS_BADCELLPROPERTY);
    XlsErrorOf([&] { cell.SetIndent(-1); }, EXLS_BADCELLPROPERTY);
    XlsErrorOf([&] { cell.SetFontHeight(0); }, EXLS_BADCELLPROPERTY);
    // The unchanged counts show that a refused value left no cell, XF entry or font behind.
    EXPECT_EQ(cells.Count(), 0);
    EXPECT_EQ(book.XFTable().Count(), 1);
    EXPECT_EQ(book.FontTable().Count(), 1);
}

}  // namespace
