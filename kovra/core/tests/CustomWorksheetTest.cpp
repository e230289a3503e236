/*
 * Checks how a worksheet turns into a list of custom indicators: seven head rows describe the
 * columns, and the dated rows below give the values. Some tests build the grid of cells in memory
 * and pass it to LoadIndicateListFromSheet; the last two start from workbook files, which
 * ReadKovraWorksheet turns into the same kind of grid. Failures are compared by their message, so
 * the fixture sets English first.
 */
#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <string>
#include <utility>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/uZrKovraCustomImportHelper.h"
#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/Packed.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

using namespace kovra;
using core::format::SwitchUILanguage;
namespace fs = std::filesystem;

namespace {

using CustomWorksheetF = TZrKovraFreqType;
using Cell = TKovraSheetCell;

Cell num(double v) { return {Cell::Number, v, ""}; }
Cell txt(std::string s) { return {Cell::Text, 0, std::move(s)}; }
Cell none() { return {}; }

// Rows 1-7 of the columns' heads, then dated rows.
TKovraSheet sheetOf(const std::vector<std::vector<Cell>>& AHeads, const std::vector<std::vector<Cell>>& ARows) {
    TKovraSheet s;
    for (const auto& r : AHeads)
        s.push_back(r);
    for (const auto& r : ARows)
        s.push_back(r);
    return s;
}

// Heads of one column per (name, frequency).
std::vector<std::vector<Cell>> heads(const std::vector<std::pair<std::string, std::string>>& AColumns) {
    // Column 1 stays blank in the heads because the dates stand there further down, so the first
    // indicator is in column 2. Rows 1 to 4 hold name, frequency, decimals and unit, and rows 5 to
    // 7 are blank.
    std::vector<std::vector<Cell>> h(7);
    for (auto& r : h)
        r.push_back(none());
    for (const auto& [name, freq] : AColumns) {
        h[0].push_back(txt(name));
        h[1].push_back(txt(freq));
        h[2].push_back(num(2));
        h[3].push_back(txt("亿元"));
        for (int i = 4; i < 7; ++i)
            h[i].push_back(none());
    }
    return h;
}

std::string failureOf(const TKovraSheet& ASheet, bool AIsLastDay = true) {
    TZrKovraIndicateList list;
    try {
        LoadIndicateListFromSheet(list, ASheet, AIsLastDay);
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

class CustomWorksheetTest : public ::testing::Test {
protected:
    void SetUp() override { SwitchUILanguage(core::format::kLanguageEnglish); }
    void TearDown() override { SwitchUILanguage(core::format::kLanguageChinese); }
    testkit::TempDir dir{"kovra-sheet"};
};

// The ASSERT macros return from the function they stand in, which therefore has to be void. A
// failure here is recorded but does not by itself stop the calling test.
void zipParts(const fs::path& AFile, const std::vector<std::pair<std::string, std::string>>& AParts) {
    zipFile z = zipOpen(AFile.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : AParts) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(z, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
        zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
}

}  // namespace

TEST_F(CustomWorksheetTest, ColumnsBecomeIndicatorsOnFittingDates) {
    const int mar1 = EncodeKovraDay(2008, 3, 1), jan1 = EncodeKovraDay(2008, 1, 1), jun1 = EncodeKovraDay(2008, 6, 1);
    // Frequencies are matched without regard to case or outer spaces, as "q" and " yearly " show.
    // A dated row serves only the columns whose frequency it fits: CPI leaves out its 30 on 1
    // June, while M2 takes 100 and 200 and skips its blank.
    const TKovraSheet sheet =
        sheetOf(heads({{"GDP", "q"}, {"CPI", " yearly "}, {"M2", "M"}}), {{num(jan1), num(1), num(10), num(100)},
                                                                          {num(mar1), num(2), none(), num(200)},
                                                                          {num(jun1), num(3), txt(" 30 "), none()}});
    TZrKovraIndicateList list;
    LoadIndicateListFromSheet(list, sheet, false);
    ASSERT_EQ(list.size(), 3u);
    // Dates are first days: a quarter's month moves to its end, 1 January is no quarter.
    EXPECT_EQ(list[0]->IndicateFreq(), CustomWorksheetF::ftQuarterly);
    ASSERT_EQ(list[0]->DataList.size(), 2u);
    EXPECT_EQ(list[0]->DataList[0].Date, EncodeKovraDay(2008, 3, 31));
    EXPECT_EQ(list[0]->DataList[1].Date, EncodeKovraDay(2008, 6, 30));
    EXPECT_EQ(list[0]->IndicateUnit(), "亿元");
    EXPECT_EQ(list[0]->ParentId(), 1);
    // A yearly column dates 1 January's value on 31 December.
    EXPECT_EQ(list[1]->IndicateFreq(), CustomWorksheetF::ftYearly);
    ASSERT_EQ(list[1]->DataList.size(), 1u);
    EXPECT_EQ(list[1]->DataList[0].Date, EncodeKovraDay(2008, 12, 31));
    EXPECT_EQ(list[2]->DataList.size(), 2u);
    // As period ends, only month ends fit a monthly column.
    TZrKovraIndicateList ends;
    // With AIsLastDay true the load keeps the 5 of 31 January and drops the 6 of 1 March without
    // an error: a date that does not fit the column is not a bad cell.
    LoadIndicateListFromSheet(
        ends, sheetOf(heads({{"M2", "月"}}), {{num(EncodeKovraDay(2008, 1, 31)), num(5)}, {num(mar1), num(6)}}), true);
    ASSERT_EQ(ends[0]->DataList.size(), 1u);
    EXPECT_EQ(testkit::byCopy(ends[0]->DataList[0].Value), 5);
}

TEST_F(CustomWorksheetTest, BadCellsNameTheirPlace) {
    const int d = EncodeKovraDay(2008, 3, 31);
    // Cells are named as (row, column), counted from 1. Names clash regardless of case, and the
    // later column is reported. 70000 is past 65535, the largest 16-bit day number, and a value
    // without a date is an error too. The last sheet has a single row: its missing frequency row
    // has to be reported as cell (2, 2) and not read out of bounds.
    const std::pair<TKovraSheet, std::string> cases[] = {
        {sheetOf(heads({{"GDP", "Q"}, {"gdp", "Q"}}), {{num(d), num(1), num(1)}}),
         "The content of cell (1, 3) is not valid 'Description' data\rIndicators of one level cannot share a name, "
         "please enter another name!"},
        {sheetOf(heads({{"GDP", "Quarter"}}), {{num(d), num(1)}}),
         "The content of cell (2, 2) is not valid 'Frequency' data"},
        {sheetOf(heads({{"GDP", "Q"}}), {{num(d), txt("n/a")}}),
         "The content of cell (8, 2) is not valid 'Numeric' data"},
        {sheetOf(heads({{"GDP", "Q"}}), {{num(70000), num(1)}}), "The content of cell (8, 1) is not valid 'Date' data"},
        {sheetOf(heads({{"GDP", "Q"}}), {{none(), num(1)}}), "The content of cell (8, 1) is not valid 'Date' data"},
        {sheetOf(heads({{"", "Q"}}), {}), "The content of cell (1, 2) is not valid 'Description' data"},
        {sheetOf(heads({{"a/b", "Q"}}), {}),
         "Node name can not contain any of the following characters: \r    \\ / : * ? \" < > |"},
        {{{none(), txt("X")}}, "The content of cell (2, 2) is not valid 'Frequency' data"},
    };
    for (const auto& [sheet, message] : cases)
        EXPECT_EQ(failureOf(sheet), message);
    TKovraSheet decimals = sheetOf(heads({{"GDP", "Q"}}), {});
    // Indexes count from 0 here, so [2][1] is the cell (3, 2) of the message. 11 decimals are
    // refused, where the 2 that heads() writes is accepted.
    decimals[2][1] = num(11);
    EXPECT_EQ(failureOf(decimals), "The content of cell (3, 2) is not valid 'Decimal' data");
}

// A workbook's text cell reads as the user's typed value does ("+5" is
// five); a blank one is skipped.
TEST_F(CustomWorksheetTest, TextValuesReadAsTheSharedTableSays) {
    // 31 March ends a quarter, so the date fits the column and a missing value can only come from
    // the text.
    const int d = EncodeKovraDay(2008, 3, 31);
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        TZrKovraIndicateList list;
        // This stays empty both when the load yields no value and when the text is refused with
        // EConvertError. Another kind of exception is not caught and fails the test.
        std::optional<double> read;
        try {
            LoadIndicateListFromSheet(list, sheetOf(heads({{"GDP", "Q"}}), {{num(d), txt(std::string(c.text))}}), true);
            if (!list.empty() && !list[0]->DataList.empty())
                read = testkit::byCopy(list[0]->DataList[0].Value);
        } catch (const EConvertError&) {}
        if (platform::text::trim(c.text).empty())
            EXPECT_FALSE(read) << "'" << c.text << "'";
        else
            EXPECT_EQ(read, c.value) << "'" << c.text << "'";
    }
}

TEST_F(CustomWorksheetTest, AnXlsxWorkbookReadsItsFirstSheet) {
    const fs::path file = dir / "book.xlsx";
    // The first sheet is the one listed first in workbook.xml, and its rId7 leads to sheet2.xml.
    // The relationships stand in the other order and sheet1.xml is empty, so choosing by file name
    // or by the first relationship would fail. The cells cover a plain shared string, one split
    // into runs, and an inline string in C9.
    zipParts(
        file,
        {{"xl/workbook.xml", R"(<workbook xmlns:r="urn:r"><sheets><sheet name="数据" sheetId="1" r:id="rId7"/>)"
                             R"(<sheet name="Other" sheetId="2" r:id="rId8"/></sheets></workbook>)"},
         {"xl/_rels/workbook.xml.rels", R"(<Relationships><Relationship Id="rId8" Target="worksheets/sheet1.xml"/>)"
                                        R"(<Relationship Id="rId7" Target="worksheets/sheet2.xml"/></Relationships>)"},
         {"xl/sharedStrings.xml", R"(<sst><si><t>国内生产总值</t></si><si><r><t>Q</t></r></si></sst>)"},
         {"xl/worksheets/sheet1.xml", R"(<worksheet><sheetData/></worksheet>)"},
         {"xl/worksheets/sheet2.xml",
          R"(<worksheet><sheetData><row r="1"><c r="B1" t="s"><v>0</v></c></row>)"
          R"(<row r="2"><c r="B2" t="s"><v>1</v></c></row><row r="3"><c r="B3"><v>1</v></c></row>)"
          R"(<row r="8"><c r="A8"><v>39538</v></c><c r="B8"><v>12.5</v></c></row>)"
          R"(<row r="9"><c r="A9"><v>39629</v></c><c r="C9" t="inlineStr"><is><t>x</t></is></c></row>)"
          R"(</sheetData></worksheet>)"}});
    const TKovraSheet sheet = ReadKovraWorksheet(file);
    ASSERT_EQ(sheet.size(), 9u);  // the bounding box from A1
    ASSERT_EQ(sheet[0].size(), 3u);
    EXPECT_EQ(sheet[0][1].text, "国内生产总值");
    EXPECT_EQ(sheet[7][0].number, 39538);  // 31 March 2008
    EXPECT_EQ(sheet[8][2].text, "x");
    TZrKovraIndicateList list;
    // Column C has a text in row 9 but no head, so the copy is cut to columns A and B before
    // loading. Row 9 is then a date, 30 June 2008, without a value, which leaves one observation.
    TKovraSheet two = sheet;
    for (auto& r : two)
        r.resize(2);
    LoadIndicateListFromSheet(list, two, true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->IndicateName(), "国内生产总值");
    ASSERT_EQ(list[0]->DataList.size(), 1u);
    EXPECT_EQ(list[0]->DataList[0].Date, EncodeKovraDay(2008, 3, 31));

    const fs::path bad = dir.write("bad.xlsx", "not a workbook");
    try {
        ReadKovraWorksheet(bad);
        // Without this line a read that throws nothing would pass the test.
        ADD_FAILURE() << "read";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
    }
    // The single cell is the last one an xlsx sheet can have, so a box from A1 would need 1048576
    // x 16384 cells, about 17 billion. The reader has to refuse it instead of building the grid.
    const fs::path huge = dir / "huge.xlsx";
    zipParts(
        huge,
        {{"xl/workbook.xml", R"(<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)"},
         {"xl/_rels/workbook.xml.rels",
          R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)"},
         {"xl/worksheets/sheet1.xml",
          R"(<worksheet><sheetData><row r="1048576"><c r="XFD1048576"><v>1</v></c></row></sheetData></worksheet>)"}});
    EXPECT_THROW(ReadKovraWorksheet(huge), Exception);
}

TEST_F(CustomWorksheetTest, AnXlsWorkbookReadsItsFirstSheetThroughItsDateCells) {
    // A small workbook saved by a spreadsheet program: the heads of one
    // quarterly column, then three dated rows (the last without a value).
    const fs::path file = testkit::sourceDir() / "kovra/core/tests/data/user-sheet.xls";
    const TKovraSheet sheet = ReadKovraWorksheet(file);
    ASSERT_EQ(sheet.size(), 10u);
    ASSERT_EQ(sheet[0].size(), 2u);
    // A date cell must come out as a plain number on the scale of EncodeKovraDay, because the
    // loader takes its dates as numbers.
    EXPECT_EQ(sheet[7][0].kind, Cell::Number);
    EXPECT_EQ(sheet[7][0].number, EncodeKovraDay(2008, 3, 31));
    TZrKovraIndicateList list;
    // This call takes the file itself and covers reading and loading in one go. Three dated rows
    // give two observations, since the one without a value is skipped.
    TZrKovraCustomCommonHelper::LoadIndicateListFromExcel(list, file, true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->IndicateName(), "国内生产总值");
    EXPECT_EQ(list[0]->IndicateFreq(), CustomWorksheetF::ftQuarterly);
    EXPECT_EQ(list[0]->IndicateUnit(), "亿元");
    ASSERT_EQ(list[0]->DataList.size(), 2u);
    EXPECT_EQ(list[0]->DataList[1].Date, EncodeKovraDay(2008, 6, 30));
    EXPECT_EQ(testkit::byCopy(list[0]->DataList[1].Value), 13.5);
    // A compound file that is no workbook names the file.
    const fs::path bad = dir.write("bad.xls", std::string("\xD0\xCF\x11\xE0", 4) + std::string(600, '\0'));
    try {
        ReadKovraWorksheet(bad);
        ADD_FAILURE() << "read";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
    }
}
