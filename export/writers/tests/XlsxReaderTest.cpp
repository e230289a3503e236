/*
 * Tests the xlsx reader on small workbooks: a file made by the fixture's encoder and loaded from
 * disk, then hand-written XML zipped in memory for cell forms and failures the encoder does not
 * produce. OneSheet builds the zip around a piece of sheet data, and ReadError turns the outcome
 * of reading bytes into a text that can be compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/contracts/ZrExceptions.h"
#include "export/writers/XlsxReader.h"
#include "platform/file/AtomicFile.h"
#include "testkit/TempDir.h"
#include "testkit/XlsxFixture.h"

using namespace exportwriters;

namespace {

// Only EReadError is turned into text; any other exception escapes and fails the test. Bytes that
// read without trouble give "no error", which matches none of the expected messages.
std::string ReadError(std::string_view ABytes) {
    try {
        TXlsxWorkbook::FromBytes(ABytes, "in.xlsx");
    } catch (const EReadError& e) {
        return e.what();
    }
    return "no error";
}

// A workbook part written by hand, with the forms the fixture's encoder
// does not write.
std::string OneSheet(const std::string& ASheetData, const std::string& AStrings = "<sst/>") {
    // Sheet data and strings go in unescaped, so a case can hold whatever XML it needs. The
    // relationship's target starts with a slash and so counts from the archive's root, not from
    // xl/.
    return testkit::storedZip(
        {{"xl/workbook.xml", R"(<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)"},
         {"xl/_rels/workbook.xml.rels",
          R"(<Relationships><Relationship Id="rId1" Target="/xl/worksheets/a.xml"/></Relationships>)"},
         {"xl/sharedStrings.xml", AStrings},
         {"xl/worksheets/a.xml", "<worksheet><sheetData>" + ASheetData + "</sheetData></worksheet>"}});
}

}  // namespace

TEST(XlsxReader, SheetsByNameAndPositionWithSharedStringsAndNumbers) {
    testkit::TempDir dir("xlsx");
    const std::string file = (dir / "上海.xlsx").string();
    platform::file::writeFileAtomic(
        file, {testkit::xlsxWorkbook({{"机构", {{"名称", "", "金额"}, {"基金", "1.5", "-12345678"}, {"", "", "0.1"}}},
                                      {"Sheet2", {{"x & <y>"}}}})});
    const TXlsxWorkbook book = TXlsxWorkbook::Load(file);
    ASSERT_EQ(book.SheetCount(), 2);
    const TXlsxSheet& first = book.Sheet(1);
    EXPECT_EQ(first.Name, "机构");
    EXPECT_EQ(first.Cell(1, 1), "名称");
    EXPECT_EQ(first.Cell(1, 2), "");
    EXPECT_EQ(first.Cell(1, 3), "金额");
    EXPECT_EQ(first.Cell(2, 2), "1.5");
    EXPECT_EQ(first.Cell(2, 3), "-12345678");
    EXPECT_EQ(first.Cell(3, 3), "0.1");
    // A position outside the written cells reads as empty text and does not raise.
    EXPECT_EQ(first.Cell(99, 99), "");
    ASSERT_NE(book.SheetByName("Sheet2"), nullptr);
    EXPECT_EQ(book.SheetByName("Sheet2")->Cell(1, 1), "x & <y>");
    // Sheet names are matched with their case.
    EXPECT_EQ(book.SheetByName("sheet2"), nullptr);
    // Sheets count from 1, so with two sheets 3 is the first index past the end.
    EXPECT_THROW(book.Sheet(3), EReadError);
}

TEST(XlsxReader, CellFormsAndReferences) {
    // Cells without a reference follow the one before: after B2 come C2 and D2, then F2 skips
    // column E. Shared string 1 is the second entry, whose text joins the two runs and leaves out
    // the phonetic text "x".
    const TXlsxWorkbook book = TXlsxWorkbook::FromBytes(
        OneSheet(R"(<row r="2"><c r="B2" t="s"><v>1</v></c><c t="b"><v>1</v></c><c><v>0.30000000000000004</v></c>)"
                 R"(<c r="F2" t="inlineStr"><is><t>内联</t></is></c><c r="G2" t="str"><v>公式</v></c>)"
                 R"(<c r="H2"><f>A1</f></c></row><row><c><v>1E+3</v></c></row>)",
                 "<sst><si><t>a</t></si><si><r><t>富</t></r><rPh><t>x</t></rPh><r><t>文本</t></r></si></sst>"),
        "in.xlsx");
    const TXlsxSheet& s = book.Sheet(1);
    EXPECT_EQ(s.Cell(2, 2), "富文本");
    EXPECT_EQ(s.Cell(2, 3), "TRUE");
    EXPECT_EQ(s.Cell(2, 4), "0.3");
    EXPECT_EQ(s.Cell(2, 6), "内联");
    EXPECT_EQ(s.Cell(2, 7), "公式");
    // A formula stored without a result reads as empty.
    EXPECT_EQ(s.Cell(2, 8), "");
    EXPECT_EQ(s.Cell(3, 1), "1000");  // a row without a number follows the last

    // A row and column of 0 mean the reference was refused. XFD1048576 is the last cell, with XFD
    // = 24*676 + 6*26 + 4 = 16384; XFE1 and A1048577 lie one step beyond it.
    struct Ref {
        const char* text;
        int row, column;
    } refs[] = {{"A1", 1, 1},   {"Z9", 9, 26}, {"AA10", 10, 27},   {"XFD1048576", 1048576, 16384},
                {"XFE1", 0, 0}, {"A0", 0, 0},  {"A1048577", 0, 0}, {"1A", 0, 0},
                {"a1", 0, 0},   {"", 0, 0}};
    for (const Ref& r : refs)
        EXPECT_EQ(XlsxCellRef(r.text), std::make_pair(r.row, r.column)) << r.text;
}

// The cases fail at different depths: the archive, the workbook part, its sheet list, then single
// rows and cells. Index 7 points into an empty string table, and A2 contradicts the row numbered 1
// that holds it.
TEST(XlsxReader, BadInputRaisesAClearError) {
    struct Case {
        std::string bytes;
        const char* error;
    } cases[] = {
        {"plain text, no archive", "in.xlsx: the file is no zip archive"},
        {testkit::storedZip({{"word/document.xml", "<w/>"}}), "in.xlsx: the file is no workbook"},
        {testkit::storedZip({{"xl/workbook.xml", "<workbook"}}), "in.xlsx: xl/workbook.xml is no XML"},
        {testkit::storedZip({{"xl/workbook.xml", "<workbook><sheets/></workbook>"}}),
         "in.xlsx: the workbook has no sheets"},
        {OneSheet(R"(<row r="1"><c r="A1" t="s"><v>7</v></c></row>)"), "in.xlsx: a shared string is missing"},
        {OneSheet(R"(<row r="1"><c r="A1"><v>12abc</v></c></row>)"), "in.xlsx: the number \"12abc\" cannot be read"},
        {OneSheet(R"(<row r="1"><c r="A2"><v>1</v></c></row>)"), "in.xlsx: the cell reference \"A2\" is wrong"},
        {OneSheet(R"(<row r="0"/>)"), "in.xlsx: a row number is out of range"},
        {testkit::storedZip(
             {{"xl/workbook.xml", R"(<workbook><sheets><sheet name="S" r:id="x"/></sheets></workbook>)"}}),
         "in.xlsx: the sheet \"S\" has no part"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadError(c.bytes), c.error);
    testkit::TempDir dir("xlsx");
    // A file that cannot be opened raises the same type as bad content, so callers need one
    // handler.
    EXPECT_THROW(TXlsxWorkbook::Load(dir / "missing.xlsx"), EReadError);
}
