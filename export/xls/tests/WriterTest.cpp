/*
 * Saves workbooks in memory and checks the BIFF8 records that come out, byte by byte where the
 * layout matters. A test sets up cells, styles or page options through the object model, the
 * stream is split into records, and Globals, SheetRecords and OfId narrow these down by substream
 * and identifier. Fields are then read little-endian at fixed offsets. Two shifts recur: XF entry
 * n of the workbook is written as XF record 21 + n, and a colour index is written 7 higher. Texts
 * of all sheets go to one shared string table in the globals, which ReadSST decodes on its own.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/format/ZrFormat.h"
#include "export/xls/tests/TestSupport.h"
#include "export/xls/uZrXlsFile.h"
#include "platform/text/Text.h"
#include "testkit/Hex.h"

using namespace xls;
using namespace xls::test;
using testkit::fromHex;
using testkit::toHex;

namespace {

class Writer : public WorkbookTest {
protected:
    // Each call writes the workbook anew, so changes made between two calls show up in the second.
    std::vector<Record> Save() { return ParseRecords(WorkbookStream(file)); }
};

// A fresh workbook's globals, record by record (identifier, then the data
// in hexadecimal, little-endian).
TEST_F(Writer, EmptyWorkbookGlobals) {
    const std::string styleXF = "00 00 00 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20";
    std::vector<std::pair<std::uint16_t, std::string>> expected = {
        {0x0809, "00 06 05 00 46 18 00 00"},  // BOF: BIFF8, globals, build 1846
        {0x00E1, "B0 04"},                    // INTERFACEHDR: code page 1200
        {0x00C1, "00 00"},
        {0x00E2, ""},
        {0x01C0, ""},
        {0x0161, "00 00"},
        {0x013D, "00 00"},  // TABID: sheet 0
        // WINDOW1: 360, 15, 11340, 6795, 0038, 0, 0, 1, 600
        {0x003D, "68 01 0F 00 4C 2C 8B 1A 38 00 00 00 00 00 01 00 58 02"},
        {0x008D, "00 00"},
        {0x0022, "00 00"},
        {0x0019, "00 00"},
        {0x0012, "00 00"},
        // FONT: 200 twips, no flags, colour 57 + 7, weight 400, no escapement
        // or underline, family 0, character set 1, "Arial" (5 units).
        {0x0031, "C8 00 00 00 40 00 90 01 00 00 00 00 01 00 05 01 41 00 72 00 69 00 61 00 6C 00"},
    };
    // 15 style records, one cell record and five number-format styles come before the workbook's
    // own XF entries. These 15 + 1 + 5 records are the 21 that the other tests add to an
    // XFTableIndex.
    for (int i = 0; i < 15; ++i)
        expected.push_back({0x00E0, styleXF});
    expected.push_back({0x00E0, "00 00 00 00 01 00 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"});
    for (const char* format : {"2C", "2A", "09", "2B", "29"})
        expected.push_back(
            {0x00E0, std::string("01 00 ") + format + " 00 F5 FF 20 00 00 F8 00 00 00 00 00 00 00 00 C0 20"});
    // The workbook's XF entry 0: 0000 0000 0001 0020 0400 0000 0000 0000 0000 20C0.
    expected.push_back({0x00E0, "00 00 00 00 01 00 20 00 00 04 00 00 00 00 00 00 00 00 C0 20"});
    // Without its top bit, the first word is the position of the style's XF record: 0x10 to 0x14
    // are the five pushed just above, behind the 16 before them, and 0 is the first record.
    for (const char* style : {"10 80 04 FF", "11 80 07 FF", "00 80 00 FF", "12 80 05 FF", "13 80 03 FF", "14 80 06 FF"})
        expected.push_back({0x0293, style});
    // This record starts with the stream offset of the sheet, which depends on the size of every
    // globals record, so it can't be a fixed text in the table.
    expected.push_back({0x0085, "?"});  // BOUNDSHEET: checked below
    expected.push_back({0x01AE, "01 00 01 04"});
    expected.push_back({0x0017, "01 00 00 00 00 00 00 00"});
    expected.push_back({0x00FC, "00 00 00 00 00 00 00 00"});
    expected.push_back({0x00FF, "00 00"});
    expected.push_back({0x000A, ""});

    const std::string stream = WorkbookStream(file);
    // The stream is filled up to whole 512-byte sectors, which is why ParseRecords has to stop at
    // padding.
    EXPECT_EQ(stream.size() % 512, 0u);
    const std::vector<Record> all = ParseRecords(stream);
    const std::vector<Record> globals = Globals(all);
    ASSERT_EQ(globals.size(), expected.size());
    // Each record takes a 4-byte header plus its data; the sum over the globals is the offset of
    // the first byte behind them.
    std::size_t sheetBof = 0;
    for (const Record& r : globals)
        sheetBof += 4 + r.data.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(globals[i].id, expected[i].first) << i;
        if (expected[i].second == "?") {
            // The sheet's BOF lies right behind the globals' EOF.
            EXPECT_EQ(U32(globals[i].data, 0), sheetBof);
            // Behind the offset come two zero bytes, the length 6, the option byte 01 for 16-bit
            // characters, and "Sheet1".
            EXPECT_EQ(toHex(globals[i].data.substr(4)), "00 00 06 01 53 00 68 00 65 00 65 00 74 00 31 00");
        } else {
            // The expected text goes through fromHex and toHex so that its spacing doesn't matter
            // in the comparison.
            EXPECT_EQ(toHex(globals[i].data), toHex(fromHex(expected[i].second))) << std::hex << globals[i].id;
        }
    }
    const std::vector<Record> sheetRecords = SheetRecords(all, 0);
    ASSERT_FALSE(sheetRecords.empty());
    EXPECT_EQ(toHex(sheetRecords[0].data), "00 06 10 00 46 18 00 00");
    // A sheet without content writes no dimensions, rows, cells, panes, column information or
    // merged ranges at all, rather than empty records.
    for (const std::uint16_t absent : {0x0200, 0x0208, 0x0201, 0x0203, 0x00FD, 0x0205, 0x0041, 0x007D, 0x00E5})
        EXPECT_TRUE(OfId(sheetRecords, absent).empty()) << std::hex << absent;
    // WINDOW2 of the first sheet with grid, headers and zeros shown: 04A0 + 0200 + 0002 + 0004 + 0010.
    ASSERT_EQ(OfId(sheetRecords, 0x023E).size(), 1u);
    EXPECT_EQ(U16(OfId(sheetRecords, 0x023E)[0].data, 0), 0x06B6);
    EXPECT_EQ(sheetRecords.back().id, 0x000A);
}

TEST_F(Writer, DatesAreSerialsOfThe1900System) {
    struct Case {
        int y, m, d;
        double serial;
    };
    // The 1900 system counts a 29 February 1900 that never existed. Serial 60 belongs to it, so 28
    // February is 59 and 1 March is 61.
    const Case cases[] = {{1900, 1, 1, 1}, {1900, 2, 28, 59}, {1900, 3, 1, 61}, {2024, 3, 5, 45356}};
    for (int i = 0; i < 4; ++i)
        cells.Item(i, 0).SetValue(TXlsDate{core::format::EncodeDate(cases[i].y, cases[i].m, cases[i].d)});
    // The time of day is the fraction of the serial: noon on day 59 is 59.5.
    cells.Item(4, 0).SetValue(TXlsDate{core::format::EncodeDate(1900, 2, 28) + 0.5});
    const std::vector<Record> numbers = OfId(SheetRecords(Save(), 0), 0x0203);
    ASSERT_EQ(numbers.size(), 5u);
    // A number record starts with row, column and XF index, two bytes each, so the double begins
    // at byte 6 and the XF index lies at byte 4.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(F64(numbers[i].data, 6), cases[i].serial) << i;
    EXPECT_EQ(F64(numbers[4].data, 6), 59.5);
    EXPECT_EQ(U16(numbers[0].data, 4), 21 + cells.Find(0, 0)->XFTableIndex());
}

TEST_F(Writer, CellRecordsByValueKind) {
    // The first six values all become number records, whatever their C++ type, and keep their
    // order. TXlsCurrency holds ten-thousandths, so 12345 is written as 1.2345.
    const TVariant values[] = {std::int16_t{-3},  std::int32_t{70000}, 1.5f, 2.25, TXlsCurrency{12345},
                               std::uint8_t{255}, std::string("text"), true, false};
    const double numbers[] = {-3, 70000, 1.5, 2.25, 1.2345, 255};
    for (int i = 0; i < 9; ++i)
        cells.Item(0, i).SetValue(values[i]);
    cells.Item(1, 0).SetFontBold(true);  // stored without a value
    const std::vector<Record> records = SheetRecords(Save(), 0);
    const std::vector<Record> n = OfId(records, 0x0203);
    ASSERT_EQ(n.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(F64(n[i].data, 6), numbers[i]) << i;
    ASSERT_EQ(OfId(records, 0x00FD).size(), 1u);
    const std::vector<Record> b = OfId(records, 0x0205);
    ASSERT_EQ(b.size(), 2u);
    // The byte after the value is 0 for a Boolean; a 1 there would mark an error code.
    EXPECT_EQ(toHex(b[0].data.substr(6)), "01 00");
    EXPECT_EQ(toHex(b[1].data.substr(6)), "00 00");
    const std::vector<Record> blank = OfId(records, 0x0201);
    ASSERT_EQ(blank.size(), 1u);
    // The bold cell at row 1, column 0 has a style but no value and so becomes a blank record. It
    // also stretches the dimensions below to a second row.
    EXPECT_EQ(toHex(blank[0].data.substr(0, 4)), "01 00 00 00");
    // DIMENSIONS: rows 0 to 1 + 1, columns 0 to 8 + 1.
    ASSERT_EQ(OfId(records, 0x0200).size(), 1u);
    EXPECT_EQ(toHex(OfId(records, 0x0200)[0].data), "00 00 00 00 02 00 00 00 00 00 09 00 00 00");
}

TEST_F(Writer, FontFourIsSkipped) {
    cells.Item(0, 0).SetFontBold(true);
    cells.Item(1, 0).SetFontItalic(true);
    cells.Item(2, 0).SetFontHeight(12);
    cells.Item(3, 0).SetFontName("Courier New");
    // The default font is at position 0; bold, italic, height and name follow in the order set, so
    // "Courier New" gets position 4.
    ASSERT_EQ(book.FontTable().Count(), 5);
    const std::vector<Record> globals = Globals(Save());
    // No filler record stands in for the skipped number: five fonts give five records.
    EXPECT_EQ(OfId(globals, 0x0031).size(), 5u);
    const std::vector<Record> xfs = OfId(globals, 0x00E0);
    const int xf = cells.Find(3, 0)->XFTableIndex();
    ASSERT_EQ(cells.Find(3, 0)->FontTableIndex(), 4);
    // BIFF has no font number 4. Position 4 is therefore written as 5, while positions below it
    // keep their number, as the check for position 3 shows.
    EXPECT_EQ(U16(xfs[21 + xf].data, 0), 5);
    EXPECT_EQ(U16(xfs[21 + cells.Find(2, 0)->XFTableIndex()].data, 0), 3);
}

TEST_F(Writer, ColoursAndBorders) {
    TCell& solid = cells.Item(0, 0);
    // This cell and the next get the same two colour indexes, so any difference in the written
    // colours comes from the pattern alone.
    solid.SetFillPattern(xlPatternSolid);
    solid.SetFillPatternBGColorIndex(3);
    solid.SetFillPatternFGColorIndex(5);
    TCell& gray = cells.Item(1, 0);
    gray.SetFillPattern(xlPatternGray50);
    gray.SetFillPatternBGColorIndex(3);
    gray.SetFillPatternFGColorIndex(5);
    TCell& bordered = cells.Item(2, 0);
    bordered.SetBorderColorIndex(xlBorderAll, 4);
    bordered.SetBorderStyle(xlBorderLeft, bsThin);
    bordered.SetBorderStyle(xlBorderBottom, bsDouble);
    bordered.SetFontColorIndex(10);
    const std::vector<Record> globals = Globals(Save());
    const std::vector<Record> xfs = OfId(globals, 0x00E0);
    const std::string s = xfs[21 + cells.Find(0, 0)->XFTableIndex()].data;
    // Solid: pattern colour = background 3 + 7, background = foreground 5 + 7.
    EXPECT_EQ(U16(s, 18), (3 + 7) | (5 + 7) << 7);
    // The top six bits of the word at byte 14 hold the pattern: 1 for solid, 2 for the 50% grey
    // below.
    EXPECT_EQ(U32(s, 14) >> 26, 1u);
    const std::string g = xfs[21 + cells.Find(1, 0)->XFTableIndex()].data;
    // For any pattern but solid the colours are not swapped: foreground 5 + 7 in the low seven
    // bits, background 3 + 7 above them.
    EXPECT_EQ(U16(g, 18), (5 + 7) | (3 + 7) << 7);
    EXPECT_EQ(U32(g, 14) >> 26, 2u);
    const std::string b = xfs[21 + cells.Find(2, 0)->XFTableIndex()].data;
    // Left thin (1), bottom double (6) at bits 12-15; only those edges carry a colour.
    EXPECT_EQ(U32(b, 10), 1u | 6u << 12 | (4u + 7) << 16);
    // The bottom colour sits at bits 7 to 13. The top colour in bits 0 to 6 stays 0: index 4 was
    // set for all edges, but the top has no line.
    EXPECT_EQ(U32(b, 14), (4u + 7) << 7);
    const std::vector<Record> fonts = OfId(globals, 0x0031);
    // The font colour was the last font change, so its font is the last record; the colour is at
    // byte 4.
    EXPECT_EQ(U16(fonts.back().data, 4), 10 + 7);
}

TEST_F(Writer, FrozenPanes) {
    struct Case {
        int row, column;
        std::uint16_t pane;
    };
    // The active pane is the one that scrolls: 2 is below when only rows are frozen, 1 is to the
    // right when only columns are, and 0 is the lower right when both are.
    const Case cases[] = {{1, 0, 2}, {0, 3, 1}, {2, 1, 0}};
    for (const Case& c : cases) {
        // Each case gets a file of its own, so a freeze from one case can't reach the next.
        TXLSFile f;
        f.Workbook().Sheets().Items(0).Freeze(c.row, c.column);
        f.Workbook().Sheets().Add("second").Freeze(c.row, c.column);
        const std::vector<Record> all = ParseRecords(WorkbookStream(f));
        for (int s = 0; s < 2; ++s) {
            const std::vector<Record> records = SheetRecords(all, s);
            // Every display option on, frozen: 04A0 + 0002 + 0004 + 0010 + 0108, and 0200 on the first sheet.
            EXPECT_EQ(U16(OfId(records, 0x023E).at(0).data, 0), s == 0 ? 0x07BE : 0x05BE);
            const std::vector<Record> pane = OfId(records, 0x0041);
            ASSERT_EQ(pane.size(), 1u);
            // The first two words are the size of the frozen part, columns before rows. The next
            // two are the first visible row and column behind it, rows before columns.
            EXPECT_EQ(U16(pane[0].data, 0), c.column);
            EXPECT_EQ(U16(pane[0].data, 2), c.row);
            EXPECT_EQ(U16(pane[0].data, 4), c.row);
            EXPECT_EQ(U16(pane[0].data, 6), c.column);
            EXPECT_EQ(U16(pane[0].data, 8), c.pane);
        }
    }
}

TEST_F(Writer, MergedCellsInRecordsOf1024) {
    TRange& range = sheet.Ranges().Add();
    // AddRect takes first row, last row, first column, last column. Each of the 1500 rectangles
    // joins columns 0 and 1 of one row.
    for (int i = 0; i < 1500; ++i)
        range.AddRect(i, i, 0, 1);
    range.MergeCells();
    sheet.Ranges().Add().AddRect(0, 0, 5, 6);  // not merged
    const std::vector<Record> merged = OfId(SheetRecords(Save(), 0), 0x00E5);
    ASSERT_EQ(merged.size(), 2u);
    // A record holds at most 1024 rectangles, so 1500 split into 1024 and 476. The range that was
    // not merged would have made it 477.
    EXPECT_EQ(U16(merged[0].data, 0), 1024);
    // A 2-byte count, then four 2-byte bounds for each rectangle.
    EXPECT_EQ(merged[0].data.size(), 2u + 8 * 1024);
    EXPECT_EQ(U16(merged[1].data, 0), 476);
    EXPECT_EQ(toHex(merged[1].data.substr(2 + 8 * 475)), "DB 05 DB 05 00 00 01 00");  // rows 1499, columns 0-1
}

TEST_F(Writer, OneTextInTwoSheetsIsOneSharedString) {
    cells.Item(0, 0).SetValue(std::string("共享"));
    book.Sheets().Add("two").Cells().Item(3, 3).SetValue(std::string("共享"));
    cells.Item(0, 1).SetValue(std::string("other"));
    const std::vector<Record> all = Save();
    const std::vector<Record> sst = OfId(Globals(all), 0x00FC);
    ASSERT_EQ(sst.size(), 1u);
    // Counts 2 and 2; then 2 characters, option 01, UTF-16LE.
    EXPECT_EQ(toHex(sst[0].data.substr(0, 15)), "02 00 00 00 02 00 00 00 02 00 01 71 51 AB 4E");
    // Behind row, column and XF index, byte 6 holds the position in the shared table. Both sheets
    // refer to position 0, and "other" gets position 1.
    EXPECT_EQ(U32(OfId(SheetRecords(all, 0), 0x00FD).at(0).data, 6), 0u);
    EXPECT_EQ(U32(OfId(SheetRecords(all, 0), 0x00FD).at(1).data, 6), 1u);
    EXPECT_EQ(U32(OfId(SheetRecords(all, 1), 0x00FD).at(0).data, 6), 0u);
}

// Reads the shared strings back as a reader must: a string continued in the
// next record starts there with its option byte.
std::vector<std::u16string> ReadSST(const std::vector<Record>& AGlobals, std::vector<std::size_t>& APieces) {
    std::vector<std::string> blocks;
    bool inSST = false;
    // Continue records (003C) belong to the string table only while they follow it directly;
    // behind another record they continue something else and are left out.
    for (const Record& r : AGlobals) {
        if (r.id == 0x00FC)
            inSST = true;
        else if (r.id != 0x003C)
            inSST = false;
        if (inSST)
            blocks.push_back(r.data);
    }
    std::vector<std::u16string> out;
    // The first 8 bytes are two counts. The second, at byte 4, is the number of strings in the
    // table and drives the loop.
    std::size_t block = 0, at = 8;
    const std::uint32_t count = U32(blocks.at(0), 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        // When the last string ended exactly with its record, the next one begins at byte 0 with a
        // full header. No extra option byte comes first, since nothing is being continued.
        if (at == blocks[block].size()) {
            ++block;
            at = 0;
        }
        // Length and option byte are read from one record; a header split between two would fail
        // the test here.
        const std::uint16_t chars = U16(blocks[block], at);
        EXPECT_EQ(blocks[block][at + 2], 1);
        at += 3;
        std::u16string text;
        while (text.size() < chars) {
            if (at == blocks[block].size()) {
                ++block;
                EXPECT_EQ(blocks[block][0], 1) << "a continued string starts with its option byte";
                at = 1;
            }
            // Takes what the string still needs or the whole characters left in this record,
            // whichever is less.
            const std::size_t n = std::min<std::size_t>(chars - text.size(), (blocks[block].size() - at) / 2);
            APieces.push_back(n);
            for (std::size_t k = 0; k < n; ++k)
                text.push_back(static_cast<char16_t>(U16(blocks[block], at + 2 * k)));
            at += 2 * n;
            EXPECT_TRUE(n > 0 || at == blocks[block].size()) << "half a character left at a record's end";
        }
        out.push_back(text);
    }
    return out;
}

TEST_F(Writer, LongStringsContinueWithoutSplittingACharacter) {
    cells.Item(0, 0).SetValue(std::string(5000, 'a'));
    const std::vector<Record> globals = Globals(Save());
    const std::vector<Record> sst = OfId(globals, 0x00FC), more = OfId(globals, 0x003C);
    ASSERT_EQ(sst.size(), 1u);
    ASSERT_EQ(more.size(), 1u);
    // 8 count bytes, the 3-byte header and 4106 characters fill 8223 of 8224 bytes.
    EXPECT_EQ(sst[0].data.size(), 8223u);
    // One byte of the first record stays unused, since half a character may not go there. The
    // other 894 characters follow behind one option byte: 1 + 1788 = 1789 bytes.
    EXPECT_EQ(more[0].data.size(), 1u + 2 * (5000 - 4106));
    EXPECT_EQ(more[0].data[0], 1);
    std::vector<std::size_t> pieces;
    EXPECT_EQ(ReadSST(globals, pieces), std::vector<std::u16string>{std::u16string(5000, u'a')});
}

// Whatever lengths come before it, a string split across records reads back
// whole: strings with room of 0 to 4 bytes left at a record's end, and ones
// split anywhere in their characters.
TEST_F(Writer, SharedStringsReadBackAcrossRecordBoundaries) {
    // Half of lead, rounded down, shortens the first string by 0 to 3 units. Behind the 8 count
    // bytes and its 3-byte header, that leaves 3, 5, 7 or 9 of 8224 bytes for the second string.
    for (int lead = 0; lead < 8; ++lead) {
        TXLSFile f;
        TCells& c = f.Workbook().Sheets().Items(0).Cells();
        std::vector<std::u16string> expected;
        // 4105 units fill the first record but for lead bytes.
        const std::u16string first(4105 - lead / 2, u'x');
        // Odd and even leads leave the same room in pairs, so each room is tried with a tail of
        // three units and with one of two.
        const std::u16string tail = lead % 2 ? u"中文z" : u"yy";
        // 9000 units take 18000 bytes, more than two full records, so this string is continued at
        // least twice. The short "end" behind it shows that reading goes on at the right place.
        const std::u16string long_(9000, u'字');
        // The four strings differ, so none is shared and their order in the table is the order of
        // the rows.
        for (const std::u16string& s : {first, tail, long_, std::u16string(u"end")}) {
            c.Item(static_cast<int>(expected.size()), 0).SetValue(platform::text::utf16ToUtf8(s));
            expected.push_back(s);
        }
        std::vector<std::size_t> pieces;
        EXPECT_EQ(ReadSST(Globals(ParseRecords(WorkbookStream(f))), pieces), expected) << lead;
    }
}

TEST_F(Writer, ColumnInfo) {
    sheet.Columns().Item(2).SetHAlign(xlHAlignCenter);
    sheet.Columns().Item(5).SetWidth(10);
    const std::vector<Record> info = OfId(SheetRecords(Save(), 0), 0x007D);
    // A column gets a record if its style or its width was changed; columns 3 and 4 between them
    // get none.
    ASSERT_EQ(info.size(), 2u);
    // (7 x 59/7 + 5) / 7 x 256 = 2340.57: 2341.
    EXPECT_EQ(toHex(info[0].data),
              toHex(fromHex("02 00 02 00 25 09") + std::string(1, char(21 + 1)) + fromHex("00 00 00 00")));
    EXPECT_EQ(U16(info[1].data, 4), 2743);  // (70 + 5) / 7 x 256 = 2742.86
}

TEST_F(Writer, Rows) {
    sheet.Rows().Item(4).SetHeight(20);
    sheet.Rows().Item(6).SetFontBold(true);
    const std::vector<Record> rows = OfId(SheetRecords(Save(), 0), 0x0208);
    ASSERT_EQ(rows.size(), 2u);
    // Row 4, columns 0-0, 400 twips, options 0180 + 0040 (size set), XF 21.
    EXPECT_EQ(toHex(rows[0].data), "04 00 00 00 00 00 90 01 00 00 00 00 C0 01 15 00");
    // Row 6 has only a style: the height is the default 0x00FF = 255 twips (12.75 points), the
    // size bit 0040 is off, and XF is 21 + 1 = 0x16.
    EXPECT_EQ(toHex(rows[1].data), "06 00 00 00 00 00 FF 00 00 00 00 00 80 01 16 00");
}

// Texts the file counts in characters are counted in UTF-16 units, so a
// Chinese text gains no NUL characters.
TEST_F(Writer, TextsCountUTF16Units) {
    const int wan = book.FormatStrings().AddFormat("0.00万");
    TRange& named = sheet.Ranges().Add();
    named.AddRect(1, 2, 0, 3);
    named.SetName("数据");
    sheet.PageSetup().FooterText = "页脚";
    sheet.PageSetup().HeaderTextLeft = "L";
    sheet.PageSetup().HeaderTextRight = "R";
    const std::vector<Record> all = Save();
    const std::vector<Record> formats = OfId(Globals(all), 0x041E);
    // The built-in formats are not written, only the added one, even though no cell uses it.
    ASSERT_EQ(formats.size(), 1u);
    // The record carries the format's code, not the position that AddFormat returned.
    EXPECT_EQ(U16(formats[0].data, 0), book.FormatStrings().Formats(wan).ifmt);
    // Five characters are counted, although the text takes seven bytes in UTF-8.
    EXPECT_EQ(toHex(formats[0].data.substr(2)), "05 00 01 30 00 2E 00 30 00 30 00 07 4E");
    const std::vector<Record> names = OfId(Globals(all), 0x0018);
    ASSERT_EQ(names.size(), 1u);
    // No flags, no key, 2 characters, formula of 11 bytes, sheet 1; the name;
    // tArea3d over rows 1-2, columns 0-3 of EXTERNSHEET entry 0.
    EXPECT_EQ(toHex(names[0].data),
              "00 00 00 02 0B 00 00 00 01 00 00 00 00 00 01 70 65 6E 63 "
              "3B 00 00 01 00 02 00 00 00 03 00");
    const std::vector<Record> records = SheetRecords(all, 0);
    // The "&C" of the centre section counts as well: 2 + 2 = 4.
    EXPECT_EQ(toHex(OfId(records, 0x0015).at(0).data), "04 00 01 26 00 43 00 75 98 1A 81");
    // Each part follows its own section mark, "&L" or "&R". The empty centre part adds no "&C".
    EXPECT_EQ(toHex(OfId(records, 0x0014).at(0).data), "06 00 01 26 00 4C 00 4C 00 26 00 52 00 52 00");
}

// The file's fields for these texts hold 255 characters; a longer text is
// cut there, never between the halves of a surrogate pair.
TEST_F(Writer, LongTextsAreCutAtTheFileLimit) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    book.FormatStrings().AddFormat(std::string(300, '0'));
    book.FormatStrings().AddFormat(std::string(254, '#') + emoji);
    sheet.PageSetup().FooterText = std::string(300, 'f');  // "&C" + 253 of them
    const std::vector<Record> all = Save();
    const std::vector<Record> formats = OfId(Globals(all), 0x041E);
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(U16(formats[0].data, 2), 255);
    // The five bytes before the text are the code, the count and the option byte.
    EXPECT_EQ(formats[0].data.size(), 5u + 2 * 255);
    // 254 signs and a two-unit emoji would make 256. Cutting at 255 would leave half of the emoji,
    // so the text ends at 254.
    EXPECT_EQ(U16(formats[1].data, 2), 254);
    const std::vector<Record> footer = OfId(SheetRecords(all, 0), 0x0015);
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_EQ(U16(footer[0].data, 0), 255);
    EXPECT_EQ(footer[0].data.size(), 3u + 2 * 255);
}

// After Clear the XF table keeps entries that name fonts and formats of the
// replaced tables; they are written with the default font and format.
TEST_F(Writer, StalePositionsAfterClearFallBack) {
    const int format = book.FormatStrings().AddFormat("0.000");
    cells.Item(0, 0).SetFontBold(true);
    cells.Item(0, 0).SetFormatStringIndex(format);
    // The position is read while the sheet is still in the workbook; Clear takes the sheet away
    // along with its cells.
    const int stale = cells.Find(0, 0)->XFTableIndex();
    file.Clear();
    sheets.Add("again").Cells().Item(0, 0).SetValue(1.0);
    const std::vector<Record> xfs = OfId(Globals(Save()), 0x00E0);
    // Just the default font is left, so the font position kept in the old XF entry points past the
    // new table.
    ASSERT_EQ(OfId(Globals(Save()), 0x0031).size(), 1u);
    // The first word of an XF record is the font and the second the format; both have fallen back
    // to 0.
    EXPECT_EQ(U16(xfs[21 + stale].data, 0), 0);
    EXPECT_EQ(U16(xfs[21 + stale].data, 2), 0);
}

TEST_F(Writer, BuiltInNames) {
    TSheet& second = book.Sheets().Add("two");
    second.PageSetup().PrintArea.AddRect(0, 9, 0, 4);
    second.PageSetup().PrintArea.AddRect(20, 29, 0, 4);
    second.PageSetup().PrintTitleRows(0, 1);
    second.PageSetup().PrintTitleColumns(0, 0);
    // A last row below the first turns the setting off, so the first sheet adds no name and only
    // two are expected.
    sheet.PageSetup().PrintTitleRows(2, -1);  // inactive
    const std::vector<Record> names = OfId(Globals(Save()), 0x0018);
    // In each formula an area takes 11 bytes and the joining tList one: 11 + 11 + 1 = 23 = 0x17.
    // The name record counts sheets from 1 and the EXTERNSHEET entry from 0, so the second sheet
    // appears as both 2 and 1.
    ASSERT_EQ(names.size(), 2u);
    // Print area: built-in, 1 character, formula 3 + 23 bytes, sheet 2, name 06;
    // tMemFunc of 23 bytes: two areas of EXTERNSHEET entry 1 joined by tList.
    EXPECT_EQ(toHex(names[0].data),
              "20 00 00 01 1A 00 00 00 02 00 00 00 00 00 00 06 "
              "29 17 00 3B 01 00 00 00 09 00 00 00 04 00 3B 01 00 14 00 1D 00 00 00 04 00 10");
    // Print titles: rows 0-1 over all columns, then column 0 over all rows.
    EXPECT_EQ(toHex(names[1].data),
              "20 00 00 01 1A 00 00 00 02 00 00 00 00 00 00 07 "
              "29 17 00 3B 01 00 00 00 01 00 00 00 FF 00 3B 01 00 00 00 FF FF 00 00 00 00 10");
}

TEST_F(Writer, ProgressRisesFromZeroToOne) {
    for (int i = 0; i < 10; ++i)
        cells.Item(i, 0).SetValue(double(i));
    std::vector<double> seen;
    file.OnProgress = [&](double ARate) { seen.push_back(ARate); };
    std::ostringstream out;
    file.SaveToStream(out);
    // Four fixed calls and one for each of the ten cells.
    ASSERT_EQ(seen.size(), 4u + 10);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen[1], 0.05);
    EXPECT_EQ(seen[2], 0.1);
    // Calls 3 to 12 belong to the cells and bring the rate from 0.1 to 0.9. Rounding may add up
    // along the way, hence the tolerance; the fixed steps are compared exactly.
    EXPECT_NEAR(seen[12], 0.9, 1e-9);
    EXPECT_EQ(seen.back(), 1);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(Writer, AWorkbookWithoutSheetsIsRefused) {
    file.Clear();
    std::ostringstream out;
    EXPECT_EQ(XlsErrorOf([&] { file.SaveToStream(out); }, EXLS_NOSHEETS), "There are no sheets in the workbook");
    // The check comes before any output, so a refused save leaves the stream untouched.
    EXPECT_TRUE(out.str().empty());
}

TEST_F(Writer, BadPrintTitlesAreRefused) {
    // The setter takes the value as it is. The error comes only on saving, because the last row of
    // a BIFF8 sheet is 65535.
    sheet.PageSetup().PrintTitleRows(0, 70000);
    std::ostringstream out;
    XlsErrorOf([&] { file.SaveToStream(out); }, EXLS_BADROWCOL);
}

TEST_F(Writer, PageSetup) {
    TPageSetup& p = sheet.PageSetup();
    p.PaperSize = xlPaperA4;
    // Turning the zoom off makes the page counts below take effect; the scale is then written as
    // 100.
    p.Zoom = false;
    p.FitPagesWidth = 2;
    p.FitPagesHeight = 3;
    p.Orientation = xlLandscape;
    p.PrintPagesOrder = xlOverDown;
    p.StartPageNum = 5;
    p.Draft = true;
    p.PrintGrid = true;
    p.CenterVertically = true;
    p.TopMargin = 1.5;
    sheet.PageBreaks().Add(10, 3);
    // Landscape shows in the SETUP options as the absence of the portrait bit 0002: 0x91 is 01 +
    // 10 + 80.
    const std::vector<Record> r = SheetRecords(Save(), 0);
    // SETUP: A4 (9), scale 100, start 5, fit 2 x 3, over-then-down + draft + start page.
    EXPECT_EQ(toHex(OfId(r, 0x00A1).at(0).data.substr(0, 16)), "09 00 64 00 05 00 02 00 03 00 91 00 00 00 00 00");
    // The header margin lies behind the 16 bytes checked above and keeps its default, as only the
    // top margin was changed.
    EXPECT_EQ(F64(OfId(r, 0x00A1)[0].data, 16), 0.5);
    // 0x0100 is the fit-to-pages bit, without which the 2 x 3 pages in SETUP would not be used.
    EXPECT_EQ(U16(OfId(r, 0x0081).at(0).data, 0), 0x0040 | 0x0080 | 0x0400 | 0x0100);
    EXPECT_EQ(U16(OfId(r, 0x002B).at(0).data, 0), 1);
    EXPECT_EQ(U16(OfId(r, 0x0084).at(0).data, 0), 1);
    EXPECT_EQ(F64(OfId(r, 0x0028).at(0).data, 0), 1.5);
    // One call to Add makes two breaks. The row break at 10 spans columns 0 to 255, and the column
    // break at 3 spans rows 0 to 65535.
    EXPECT_EQ(toHex(OfId(r, 0x001B).at(0).data), "01 00 0A 00 00 00 FF 00");
    EXPECT_EQ(toHex(OfId(r, 0x001A).at(0).data), "01 00 03 00 00 00 FF FF");
}

}  // namespace
