/*
 * Exercises the workbook model in memory: sheets, cells, ranges and the format, font and XF tables
 * they use. Item(row, column) hands out a cell even where nothing is stored, while Find returns
 * stored cells only, so the tests write through the first and verify through the second. Refused
 * calls run inside XlsErrorOf with the expected error code, and many tests then look again to see
 * that the model did not change.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/format/ZrFormat.h"
#include "export/xls/tests/TestSupport.h"
#include "export/xls/uZrXlsFile.h"

using namespace xls;
using xls::test::XlsErrorOf;

namespace {

class Model : public xls::test::WorkbookTest {};

TEST_F(Model, ANewFileHasOneSheet) {
    ASSERT_EQ(sheets.Count(), 1);
    EXPECT_EQ(sheets.Items(0).Name(), "Sheet1");
    // The duplicate check does not exempt the sheet being renamed: giving it the name it already
    // has is refused too.
    EXPECT_EQ(XlsErrorOf([&] { sheets.Items(0).SetName("Sheet1"); }, EXLS_BADSHEETNAME),
              "Invalid or duplicated sheet name");
    EXPECT_EQ(sheets.Items(0).Name(), "Sheet1");
    TWorkbook three(3);
    EXPECT_EQ(three.Sheets().Items(2).Name(), "Sheet3");
}

TEST_F(Model, SheetNamesAreChecked) {
    struct Case {
        std::string name;
        TXLSErrorCode code;
    };
    // Lengths 0 and 256 lie just outside the accepted 1 to 255 and have their own code. Names made
    // only of white space and the name of an existing sheet share the other one.
    const Case refused[] = {
        {"", EXLS_BADSHEETNAMELENGTH}, {std::string(256, 'x'), EXLS_BADSHEETNAMELENGTH},
        {"  ", EXLS_BADSHEETNAME},     {"\t\r\n", EXLS_BADSHEETNAME},
        {"Sheet1", EXLS_BADSHEETNAME},
    };
    for (const Case& c : refused) {
        XlsErrorOf([&] { sheets.Add(c.name); }, c.code);
        EXPECT_EQ(sheets.Count(), 1) << c.name;
    }
    // Case matters; a length counts UTF-16 units.
    EXPECT_EQ(sheets.Add("sheet1").Index(), 1);
    EXPECT_EQ(sheets.Add(std::string(255, 'y')).Index(), 2);
    // Each of these characters takes three UTF-8 bytes but one UTF-16 unit, so 255 of them (765
    // bytes) are accepted and one more is refused.
    std::string chinese;
    for (int i = 0; i < 255; ++i)
        chinese += "表";
    EXPECT_EQ(sheets.Add(chinese).Index(), 3);
    XlsErrorOf([&] { sheets.Items(3).SetName(chinese + "表"); }, EXLS_BADSHEETNAMELENGTH);
    EXPECT_EQ(book.SheetByName("sheet1"), &sheets.Items(1));
    EXPECT_EQ(book.SheetByName("SHEET1"), nullptr);
}

TEST_F(Model, SheetPositions) {
    sheets.Add("b");
    sheets.Add("c");
    // The sheets behind the deleted one move up: "b" goes from 1 to 0 and "c" from 2 to 1, and
    // Index() follows.
    sheets.Delete(0);
    EXPECT_EQ(sheets.Items(0).Name(), "b");
    EXPECT_EQ(sheets.Items(1).Index(), 1);
    // An unknown name is ignored, whereas a bad position raises ERangeError.
    sheets.DeleteByName("none");
    sheets.DeleteByName("b");
    EXPECT_EQ(sheets.Count(), 1);
    try {
        sheets.Items(5);
        FAIL();
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "List index (5) out of bounds !");
    }
    EXPECT_THROW(sheets.Delete(1), ERangeError);
}

TEST_F(Model, CellPlaces) {
    EXPECT_EQ(XlsErrorOf([&] { cells.Item(0, 256); }, EXLS_BADROWCOL), "Invalid row or column number");
    XlsErrorOf([&] { cells.Item(65536, 0); }, EXLS_BADROWCOL);
    XlsErrorOf([&] { cells.Item(-1, 0); }, EXLS_BADROWCOL);
    TCell& corner = cells.Item(65535, 255);
    EXPECT_EQ(corner.Row(), 65535);
    EXPECT_EQ(corner.Col(), 255);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(corner.Value()));
    // Asking for a cell and reading it stores nothing. Items(0) counts through stored cells, so it
    // has nothing to return here.
    EXPECT_EQ(cells.Count(), 0);
    EXPECT_THROW(cells.Items(0), ERangeError);
}

TEST_F(Model, RefusedValuesChangeNothing) {
    cells.Item(1, 1).SetValue(7.5);
    EXPECT_EQ(XlsErrorOf([&] { cells.Item(1, 1).SetValue(TXlsNull{}); }, EXLS_BADCELLVALUE),
              "Invalid cell value or type");
    // An empty variant is refused as well, so SetValue cannot be used to empty a cell; the old 7.5
    // stays.
    XlsErrorOf([&] { cells.Item(1, 1).SetValue(TVariant{}); }, EXLS_BADCELLVALUE);
    EXPECT_EQ(std::get<double>(cells.Find(1, 1)->Value()), 7.5);
    // The place has no stored cell yet, and the refused value must not leave an empty one behind.
    XlsErrorOf([&] { cells.Item(2, 2).SetValue(TXlsNull{}); }, EXLS_BADCELLVALUE);
    EXPECT_EQ(cells.Count(), 1);

    // 65535 bytes in code page 936 is the limit; a Chinese character takes two.
    cells.Item(3, 0).SetValue(std::string(65535, 'a'));
    // 32768 characters of two bytes make 65536 bytes, one more than the limit.
    std::string chinese;
    for (int i = 0; i < 32768; ++i)
        chinese += "字";
    XlsErrorOf([&] { cells.Item(3, 1).SetValue(chinese); }, EXLS_BADCELLVALUE);
    // Characters outside the basic plane count one byte ('?') but two UTF-16 units.
    std::string emoji;
    // In bytes this would pass with 32768, but it makes 65536 UTF-16 units, so that length is
    // limited separately.
    for (int i = 0; i < 32768; ++i)
        emoji += "\xF0\x9F\x98\x80";
    XlsErrorOf([&] { cells.Item(3, 2).SetValue(emoji); }, EXLS_BADCELLVALUE);
    // Only the cells at (1, 1) and (3, 0) were accepted.
    EXPECT_EQ(cells.Count(), 2);
}

TEST_F(Model, DatesGetADateFormatOnce) {
    cells.Item(0, 0).SetValue(TXlsDate{45000});
    // A date put into a fresh cell with format 0 moves it to format 13.
    EXPECT_EQ(cells.Find(0, 0)->FormatStringIndex(), 13);
    cells.Item(0, 1).SetFormatStringIndex(2);
    // A format chosen before the date arrives is kept.
    cells.Item(0, 1).SetValue(TXlsDate{45000});
    EXPECT_EQ(cells.Find(0, 1)->FormatStringIndex(), 2);
    // The cell is back at format 0 but already holds a date, so the default date format is not
    // applied again.
    cells.Item(0, 0).SetFormatStringIndex(0);
    cells.Item(0, 0).SetValue(TXlsDate{45001});  // a second date keeps the format it has
    EXPECT_EQ(cells.Find(0, 0)->FormatStringIndex(), 0);
}

TEST_F(Model, ValueAsString) {
    const int percent = 9;    // "0.00%"
    const int thousands = 3;  // "#,##0"
    const int accounting = 23;
    const int dateFormat = book.FormatStrings().AddFormat("yyyy-m-d;@");
    struct Case {
        TVariant value;
        int format;
        const char* text;
    };
    // Percent formats multiply by 100, texts ignore a number format, and currency counts
    // ten-thousandths: 123456 is 12.3456 and shows as 12.35.
    const Case cases[] = {
        {0.25, percent, "25.00%"},
        {std::int32_t{3}, 8, "300%"},  // "0%"
        {true, 0, "TRUE"},
        {false, 0, "FALSE"},
        {std::string("文字"), percent, "文字"},
        {1.5, 0, "1.5"},
        {std::int16_t{-12}, 0, "-12"},
        {std::uint8_t{200}, 0, "200"},
        {1234567.891, thousands, "1,234,568"},
        {1234.0, accounting, " 1,234"},
        {TXlsCurrency{123456}, 2, "12.35"},
        {TXlsDate{core::format::EncodeDate(2024, 3, 5)}, dateFormat, "2024-3-5"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        TCell& cell = cells.Item(0, static_cast<int>(i));
        // The value goes in before the format, so the default format that a date brings is
        // replaced by the one under test.
        cell.SetValue(cases[i].value);
        cell.SetFormatStringIndex(cases[i].format);
        EXPECT_EQ(cells.Find(0, static_cast<int>(i))->ValueAsString(), cases[i].text) << i;
    }
    EXPECT_EQ(cells.Item(9, 9).ValueAsString(), "");
}

TEST_F(Model, RangeNames) {
    TRange& range = sheets.Items(0).Ranges().Add();
    EXPECT_EQ(XlsErrorOf([&] { range.SetName("a b"); }, EXLS_INVALIDNAME), "Invalid range name: a b");
    EXPECT_EQ(XlsErrorOf([&] { range.SetName("50% off"); }, EXLS_INVALIDNAME), "Invalid range name: 50% off");
    XlsErrorOf([&] { range.SetName(std::string(256, 'n')); }, EXLS_INVALIDNAME);
    // The refused names left the range unnamed.
    EXPECT_EQ(range.Name(), "");
    range.SetName("数据区");
    EXPECT_EQ(range.Name(), "数据区");
}

TEST_F(Model, UsedRect) {
    TRangeRect r;
    EXPECT_FALSE(sheets.Items(0).GetUsedRect(r));
    cells.Item(3, 7).SetValue(1.0);
    // The bounds combine both cells: the first row and last column come from (3, 7), the last row
    // and first column from (10, 2).
    cells.Item(10, 2).SetFontBold(true);  // a stored cell without a value counts
    ASSERT_TRUE(sheets.Items(0).GetUsedRect(r));
    EXPECT_EQ(r.RowFrom, 3);
    EXPECT_EQ(r.RowTo, 10);
    EXPECT_EQ(r.ColumnFrom, 2);
    EXPECT_EQ(r.ColumnTo, 7);
}

TEST_F(Model, ClearingCells) {
    cells.Item(0, 0).SetValue(1.0);
    cells.Item(0, 1).SetValue(2.0);
    // Clearing removes the stored cell itself, not just its value, so Find returns null
    // afterwards.
    cells.Item(0, 0).Clear();
    EXPECT_EQ(cells.Count(), 1);
    EXPECT_EQ(cells.Find(0, 0), nullptr);
    cells.Item(4, 4).Clear();  // a temporary cell is left alone
    EXPECT_EQ(cells.Count(), 1);
}

TEST_F(Model, RangesApplyToEveryCell) {
    TRange& range = sheets.Items(0).Ranges().Add();
    // The order is first row, last row, first column, last column: rows 1 to 2 and columns 1 to 3,
    // which gives the six cells counted below.
    range.AddRect(1, 2, 1, 3);
    range.AddRect(5, 4, 0, 0);  // upside down: skipped
    range.SetValue(std::string("x"));
    EXPECT_EQ(cells.Count(), 6);
    range.MergeCells();
    EXPECT_TRUE(range.Merged());
    EXPECT_TRUE(cells.Find(2, 3)->Merged());
    // Only the outer edges of the rectangle are drawn. The corner (1, 1) gets top and left, (2, 2)
    // in the middle of the last row gets only the bottom, and (2, 3) closes the right side in
    // colour 3.
    range.BordersOutline(3, bsMedium);
    EXPECT_EQ(cells.Find(1, 1)->BorderStyle(xlBorderTop), bsMedium);
    EXPECT_EQ(cells.Find(1, 1)->BorderStyle(xlBorderLeft), bsMedium);
    EXPECT_EQ(cells.Find(1, 1)->BorderStyle(xlBorderBottom), bsNone);
    EXPECT_EQ(cells.Find(2, 2)->BorderStyle(xlBorderBottom), bsMedium);
    EXPECT_EQ(cells.Find(2, 2)->BorderStyle(xlBorderRight), bsNone);
    EXPECT_EQ(cells.Find(2, 3)->BorderColorIndex(xlBorderRight), 3);
    range.UnMergeCells();
    EXPECT_FALSE(cells.Find(2, 3)->Merged());
    TRangeRect found;
    EXPECT_TRUE(range.FindRectContainingCellCoord(2, 2, found));
    // Row 3 is the first one below the rectangle, so the last row counts as inside and the next
    // does not.
    EXPECT_FALSE(range.FindRectContainingCellCoord(3, 2, found));
    range.Clear();
    EXPECT_EQ(cells.Count(), 0);
    XlsErrorOf([&] { range.AddRect(0, 65536, 0, 0); }, EXLS_BADROWCOL);
    XlsErrorOf([&] { range.AddRect(0, 0, 0, 256); }, EXLS_BADROWCOL);
}

TEST_F(Model, ClearingTheWorkbook) {
    book.FormatStrings().AddFormat("0.0");
    // Bold adds a font and an XF entry. After Clear the font is gone again, along with the added
    // format, but the XF entry is not.
    cells.Item(0, 0).SetFontBold(true);
    // This removes the sheets too, so the fixture's cells are not touched after it.
    file.Clear();
    EXPECT_EQ(sheets.Count(), 0);
    EXPECT_EQ(book.FormatStrings().FormatsCount(), 36);
    EXPECT_EQ(book.FontTable().Count(), 1);
    EXPECT_EQ(book.XFTable().Count(), 2);  // the XF table stays
}

}  // namespace
