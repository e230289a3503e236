// The economic database's export: the workbook's layout (titles, data,
// formats, widths, the source line), the dBase file of one record per date,
// the document, the clipboard's text and the cell comment's codec.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "core/format/UILanguage.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "export/writers/DocxWriter.h"
#include "export/writers/ExportHost.h"
#include "export/writers/uZrExcelExport.h"
#include "export/xls/uZrXlsFile.h"
#include "kovra/calc/ZrKovraDataRequest.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/calc/uZrKovraExcelComment.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/ui/ZrKovraExportInfo.h"
#include "kovra/ui/tests/KovraExportFixture.h"
#include "kovra/ui/uZrKovraExport.h"
#include "outside/tools/ZipWriter.h"
#include "platform/text/Base64.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

class KovraExportTest : public ::testing::Test {
protected:
    // The language is a global setting, so it is saved here and put back in TearDown. F is built
    // before this runs, but its grid is filled in the test bodies and so is bound under language
    // 2052, whose Chinese texts the tests compare.
    void SetUp() override {
        FSaved = core::format::UILanguageID();
        core::format::SwitchUILanguage(2052);
    }
    void TearDown() override { core::format::SwitchUILanguage(FSaved); }

    int FSaved = 0;
    TKovraExportFixture F;
};

// What one stored cell holds and shows.
struct TSheetCell {
    // Points into the workbook and is null where nothing was stored; it may be used only while the
    // book lives.
    const xls::TCell* Cell = nullptr;
    std::string Format;
};

// Reads the first sheet, rows and columns counted from 0. A cell holds only the index of its
// number format, so the text is looked up in the workbook's format table; for a missing cell it
// stays empty.
TSheetCell sheetCell(const exportwriters::TFileExcel& ABook, int ARow, int ACol) {
    const xls::TWorkbook& wb = ABook.Xls().Workbook();
    const xls::TCell* cell = wb.Sheets().Items(0).Cells().Find(ARow, ACol);
    TSheetCell out{cell, {}};
    if (cell != nullptr)
        out.Format = wb.FormatStrings().Formats(cell->FormatStringIndex()).FormatString;
    return out;
}

// The two bracketed words keep a missing cell and a cell without text apart in a failure message.
std::string cellText(const TSheetCell& ACell) {
    if (ACell.Cell == nullptr)
        return "<empty>";
    if (const auto* s = std::get_if<std::string>(&ACell.Cell->Value()))
        return *s;
    return "<number>";
}

// A cell may store a number as a double or as a 32 or 16 bit integer; all three are widened to
// double. A missing cell or a text gives NaN, which equals nothing, so a comparison with it fails.
double cellNumber(const TSheetCell& ACell) {
    if (ACell.Cell == nullptr)
        return NAN;
    if (const auto* d = std::get_if<double>(&ACell.Cell->Value()))
        return *d;
    if (const auto* i = std::get_if<std::int32_t>(&ACell.Cell->Value()))
        return *i;
    if (const auto* i = std::get_if<std::int16_t>(&ACell.Cell->Value()))
        return *i;
    return NAN;
}

}  // namespace

TEST_F(KovraExportTest, TheWorkbookOfTheSeriesColumnsHasTitlesValuesFormatsAndTheSourceLast) {
    F.MonthlyAndQuarterly();
    TZrKovraExport e(&F.Grid, nullptr);
    TExportTitleOption3 titles;  // the description only
    const auto book = e.MakeWorkbook(TKovraExportContent::ecTable, &titles);
    // One title line, then one sheet row per month of 2010.
    EXPECT_EQ(cellText(sheetCell(*book, 0, 0)), "指标名称");
    EXPECT_EQ(cellText(sheetCell(*book, 0, 1)), "CPI series");
    EXPECT_EQ(cellText(sheetCell(*book, 0, 2)), "GDP series");
    const TSheetCell jan = sheetCell(*book, 1, 0);
    // The date is stored as a number for the last day of the month, though the format shows only
    // year and month.
    EXPECT_EQ(cellNumber(jan), D(2010, 1, 31));
    EXPECT_EQ(jan.Format, "yyyy-mm;@");
    EXPECT_EQ(cellNumber(sheetCell(*book, 1, 1)), 100.1235);  // currency keeps four decimals
    EXPECT_EQ(sheetCell(*book, 1, 1).Format, "###,###,###,###,##0.00_ ");
    // February is missing, March beyond 1E30: both stay empty.
    EXPECT_EQ(sheetCell(*book, 2, 1).Cell, nullptr);
    EXPECT_EQ(sheetCell(*book, 3, 1).Cell, nullptr);
    // The quarterly values stand in the quarter-end rows only.
    EXPECT_EQ(sheetCell(*book, 1, 2).Cell, nullptr);
    // With one title line in row 0, January is row 1 and March, the end of the first quarter, is
    // row 3.
    const TSheetCell march = sheetCell(*book, 3, 2);
    EXPECT_EQ(cellNumber(march), 1234.5);
    // The three zeros after the point come from the three decimals the fixture gave GDP.
    EXPECT_EQ(march.Format, "0.000E+00");
    EXPECT_EQ(march.Cell->HAlign(), xls::xlHAlignRight);
    EXPECT_EQ(sheetCell(*book, 0, 1).Cell->HAlign(), xls::xlHAlignLeft);
    // Rows 1 + 12 data rows, one blank, then the source in red.
    const int source = 1 + 12 + 1;
    // Row 0 is the title, rows 1 to 12 the months and row 13 is blank, which makes the source row
    // 14.
    const TSheetCell s = sheetCell(*book, source, 0);
    EXPECT_EQ(cellText(s), "数据来源:Zelm资讯");
    EXPECT_EQ(s.Cell->FontColorIndex(), 3);
    xls::TRangeRect used;
    ASSERT_TRUE(book->Xls().Workbook().Sheets().Items(0).GetUsedRect(used));
    // The used area ends at the source, so nothing is written below it.
    EXPECT_EQ(used.RowTo, source);
    EXPECT_EQ(book->Xls().Workbook().Sheets().Items(0).Columns().Find(1)->Width(), 50);
}

TEST_F(KovraExportTest, TitleElementsMakeOneLineEachAndTheDataMoveDown) {
    F.MonthlyAndQuarterly();
    TZrKovraExport e(&F.Grid, nullptr);
    TExportTitleOption3 titles;
    // Two elements beside the description make three title lines, rows 0 to 2. January moves to
    // row 3 and the source to 3 + 12 + 1 = 16.
    titles.Frequency = titles.Units = true;
    const auto book = e.MakeWorkbook(TKovraExportContent::ecTable, &titles);
    EXPECT_EQ(cellText(sheetCell(*book, 0, 1)), "CPI series");
    EXPECT_EQ(cellText(sheetCell(*book, 1, 1)), GetFrequencyName(TZrKovraFreqType::ftMonthly));
    EXPECT_EQ(cellText(sheetCell(*book, 2, 1)), "%");
    EXPECT_EQ(cellNumber(sheetCell(*book, 3, 0)), D(2010, 1, 31));
    EXPECT_EQ(cellText(sheetCell(*book, 3 + 12 + 1, 0)), "数据来源:Zelm资讯");
}

TEST_F(KovraExportTest, TheDateFormatFollowsTheHighestFrequency) {
    // Each case names the language and the grid to build, and the format expected for its dates.
    struct TCase {
        const char* Name;
        int Language;
        std::function<void(TKovraExportFixture&)> Make;
        std::string Format;
    };
    // The first two cases mix monthly and quarterly series and expect a format with months: the
    // more frequent series decides. The same grid gives another format in another language.
    const TCase cases[] = {
        {"monthly", 2052, [](TKovraExportFixture& f) { f.MonthlyAndQuarterly(); }, "yyyy-mm;@"},
        {"monthly, English", 1033, [](TKovraExportFixture& f) { f.MonthlyAndQuarterly(); }, "[$-409]mmm-yyyy"},
        {"yearly", 2052, [](TKovraExportFixture& f) { f.Yearly(); }, "yyyy;@"},
        {"weekly, English", 1033, [](TKovraExportFixture& f) { f.Weekly(); }, "[$-409]dd-mmm yyyy;@"},
    };
    for (const TCase& c : cases) {
        // The switch comes before the grid is built, so the whole case runs in one language.
        // TearDown undoes the last switch.
        core::format::SwitchUILanguage(c.Language);
        // A new fixture for each case, because filling F again would add series to those of the
        // case before.
        TKovraExportFixture f;
        c.Make(f);
        TZrKovraExport e(&f.Grid, nullptr);
        EXPECT_EQ(e.ExcelDateFormat(), c.Format) << c.Name;
        // Without title options there is still one title line, so the first date stands in row 1.
        const auto book = e.MakeWorkbook(TKovraExportContent::ecTable, nullptr);
        EXPECT_EQ(sheetCell(*book, 1, 0).Format, c.Format) << c.Name;
    }
}

TEST_F(KovraExportTest, TheDatesLayoutWritesTheShownHeadersDatesAndOneFormatPerSeriesRow) {
    F.MonthlyAndQuarterly();
    // MonthlyAndQuarterly has already bound the grid in its first layout, so the mode and the flag
    // are set first and the grid is then bound again.
    F.Grid.DisplayMode = TZrKovraDGDisplayMode::dmDates;
    F.Grid.ReserveSeriesInfo = true;
    F.Grid.Bind(false);
    TZrKovraExport e(&F.Grid, nullptr);
    TExportTitleOption3 titles;
    titles.Units = true;  // the units column only, beside the description
    const auto book = e.MakeWorkbook(TKovraExportContent::ecTable, &titles);
    EXPECT_EQ(cellText(sheetCell(*book, 0, 0)), "指标名称");
    EXPECT_EQ(cellText(sheetCell(*book, 0, 1)), "单位");
    // Description and units take columns 0 and 1, so January is column 2 and March column 4.
    const TSheetCell first = sheetCell(*book, 0, 2);
    EXPECT_EQ(cellNumber(first), D(2010, 1, 31));
    EXPECT_EQ(first.Format, "yyyy-mm;@");
    EXPECT_EQ(cellText(sheetCell(*book, 1, 0)), "CPI series");
    EXPECT_EQ(cellText(sheetCell(*book, 1, 1)), "%");
    EXPECT_EQ(cellNumber(sheetCell(*book, 1, 2)), 100.1235);
    EXPECT_EQ(sheetCell(*book, 1, 2).Format, "###,###,###,###,##0.00_ ");
    // GDP is the second series and so row 2; its first quarter stands under March.
    EXPECT_EQ(cellNumber(sheetCell(*book, 2, 4)), 1234.5);
    EXPECT_EQ(sheetCell(*book, 2, 4).Format, "0.000E+00");
    // GDP has no value for January, and its cell is left out instead of holding a zero.
    EXPECT_EQ(sheetCell(*book, 2, 2).Cell, nullptr);
    // Header, two series rows, a blank row, the source.
    EXPECT_EQ(cellText(sheetCell(*book, 4, 0)), "数据来源:Zelm资讯");
    const xls::TSheet& sheet = book->Xls().Workbook().Sheets().Items(0);
    // The description column is wide and the date columns are narrow; column 5 is April.
    EXPECT_EQ(sheet.Columns().Find(0)->Width(), 50);
    EXPECT_EQ(sheet.Columns().Find(5)->Width(), 15);
}

TEST_F(KovraExportTest, TheDbfFileHoldsOneRecordPerDateInEitherLayout) {
    testkit::TempDir dir("kovraexport");
    F.MonthlyAndQuarterly();
    // Both layouts go through the same checks: turning the grid must not turn the file, which
    // keeps dates as records and series as fields.
    for (const bool dates : {false, true}) {
        F.Grid.DisplayMode = dates ? TZrKovraDGDisplayMode::dmDates : TZrKovraDGDisplayMode::dmIndication;
        F.Grid.ReserveSeriesInfo = dates;
        F.Grid.Bind(false);
        TZrKovraExport e(&F.Grid, nullptr);
        // The name is given without an extension and the export adds .DBF. The second pass writes
        // to the same name.
        e.ExportToDBF((dir / "out").string());
        const std::string bytes = dir.read("out.DBF");
        // Stops on a file too short for the fixed header of 32 bytes, which is read by position
        // below.
        ASSERT_GT(bytes.size(), 32u);
        // dBase stores numbers with the low byte first. The casts to unsigned char keep a byte
        // above 127 from turning negative before the two are joined.
        const auto u16 = [&](std::size_t at) {
            return static_cast<int>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                << 8);
        };
        // In a dBase header the record count starts at byte 4, the header length at byte 8 and the
        // record length at byte 10. Two bytes of the count are enough for twelve records.
        const int records = u16(4), header = u16(8), record = u16(10);
        EXPECT_EQ(records, 12) << dates;
        // Date C(12), then N(16,4) per series named by its identity.
        EXPECT_EQ(bytes.substr(32, 4), "Date");
        // Field descriptors are 32 bytes each and follow the fixed header, Date at 32 and CPI at
        // 64. Within one, byte 11 is the type, byte 16 the length and byte 17 the decimals.
        EXPECT_EQ(bytes[32 + 11], 'C');
        EXPECT_EQ(static_cast<int>(bytes[32 + 16]), 12);
        EXPECT_EQ(bytes.substr(64, 3), std::string("CPI"));
        EXPECT_EQ(bytes[64 + 11], 'N');
        EXPECT_EQ(static_cast<int>(bytes[64 + 16]), 16);
        EXPECT_EQ(static_cast<int>(bytes[64 + 17]), 4);
        // The fixed part, three descriptors and one closing byte: 129.
        EXPECT_EQ(header, 32 + 3 * 32 + 1);
        // The leading byte is the deletion mark of dBase; with the three fields a record takes 45
        // bytes.
        EXPECT_EQ(record, 1 + 12 + 16 + 16);
        const std::string first = bytes.substr(static_cast<std::size_t>(header), static_cast<std::size_t>(record));
        // Byte 0 is the deletion mark, so the date starts at 1, CPI at 13 and GDP at 29. Text is
        // padded on the right, numbers on the left.
        EXPECT_EQ(first.substr(1, 12), "2010-01     ");
        EXPECT_EQ(first.substr(13, 16), "        100.1235");
        // A missing value is written as blanks, so a reader can tell it from zero.
        EXPECT_EQ(first.substr(29, 16), std::string(16, ' '));
    }
}

TEST_F(KovraExportTest, TheDocumentHoldsTheTableThePictureAndTheRedSource) {
    F.MonthlyAndQuarterly();
    F.AddSeries(2);  // six grid columns: landscape
    TZrKovraExport e(&F.Grid, &F.Frame.Chart);
    // A dirty graph has to be redrawn before its picture is taken, and the export asks the frame
    // set below to do that.
    F.Frame.GraphDirty = true;
    e.MainFrame = &F.Frame;
    TExportTitleOption3 titles;
    e.ExportToWord(TKovraExportContent::ecNone, "", &titles);  // a content without parts: the source only
    const auto doc = e.MakeDocument(TKovraExportContent::ecTableAndGraph);
    // Views counts the redraws of both calls above together, so there was exactly one.
    EXPECT_EQ(F.Frame.Views, 1);  // the dirty graph was redrawn first
    EXPECT_TRUE(doc->Landscape);
    const std::string xml = doc->DocumentXml();
    EXPECT_NE(xml.find("w:orient=\"landscape\""), std::string::npos);
    // The picture stands before the table. Were the drawing missing, find would give npos, the
    // largest position, and the comparison would fail.
    EXPECT_LT(xml.find("<w:drawing>"), xml.find("<w:tbl>"));
    EXPECT_NE(xml.find(">CPI series<"), std::string::npos);
    // The document holds the text as the grid shows it, 100.12, where the workbook keeps 100.1235.
    EXPECT_NE(xml.find(">100.12<"), std::string::npos);
    // The source line in red; w:sz counts half points, so 24 means 12 points.
    EXPECT_NE(xml.find("<w:color w:val=\"FF0000\"/><w:sz w:val=\"24\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<w:b/>"), std::string::npos);
    // A zip archive stores the names of its entries as plain bytes, so the picture's name can be
    // found without unpacking.
    const std::string package = doc->Package();
    EXPECT_NE(package.find("word/media/image1.png"), std::string::npos);
    // Only CPI and GDP stay listed, which brings the grid down to four columns and the page back
    // to portrait. The dropped series still belong to F.
    F.Grid.SeriesList.resize(2);
    F.Grid.Bind(true);
    EXPECT_FALSE(e.MakeDocument(TKovraExportContent::ecTable)->Landscape);
}

TEST_F(KovraExportTest, TheClipboardTextHasALinePerGridRowAndTheSourceWithoutLineEnd) {
    core::format::SwitchUILanguage(1033);
    F.OneObservation();  // two rows, three columns
    TZrKovraExport e(&F.Grid, nullptr);
    // Tabs part the cells and CR LF parts the rows. The value 100.123 appears as shown, with two
    // decimals.
    EXPECT_EQ(e.TableText(), "Description\tCPI series\r\nJan-2010\t100.12\r\nSource:Zelm");
    e.ExportToClipboard(TKovraExportContent::ecTable, TKovraExportFormat::efClipboard);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), e.TableText());
}

TEST(KovraExcelComment, TheCommentWrittenIsTheFourthLayoutZippedInBase64) {
    TKovraTestFrame frame;
    TZrKovraExcelComment c;
    // The comment does not hold the series list itself but has the frame write and read it, so
    // this must be set before saving or loading.
    c.WorkFileTreeView = &frame;
    c.DisplayMode = TZrKovraDGDisplayMode::dmDates;
    c.LastObs = 24;
    c.ObsFrom = 40000;
    c.TitleOption.Source = true;
    std::string stream;
    c.SaveToStreamV4(stream);
    // The mark KVR with a zero byte, then the version in four bytes, low byte first. The length is
    // given because a plain literal would end at the first zero.
    EXPECT_EQ(stream.substr(0, 8), std::string("KVR\0\4\0\0\0", 8));
    // The frame's list goes in as a length byte and its text. The literal is split because a, b
    // and c are hex digits and would otherwise be read as part of the \x03 escape. With the header
    // this makes the first 12 bytes; the settings add 24 more, 36 in all.
    EXPECT_EQ(stream.substr(8, 4), std::string("\x03"
                                               "abc",
                                               4));
    // hide, mode, asc, ten flags, kind, n, unit, from, to, series information
    EXPECT_EQ(stream.size(), 12u + 3 + 10 + 1 + 4 + 1 + 2 + 2 + 1);
    const std::string text = c.GetSerialiedString();
    TZrKovraExcelComment back;
    back.WorkFileTreeView = &frame;
    ASSERT_TRUE(back.LoadFromString(text));
    // The frame got back the list it wrote, so the reader took the length byte off correctly.
    EXPECT_EQ(frame.LoadedList, "abc");
    EXPECT_EQ(back.DisplayMode, TZrKovraDGDisplayMode::dmDates);
    EXPECT_EQ(back.LastObs, 24);
    // 40000 fits the two bytes only as an unsigned number; read as signed it would come back
    // negative.
    EXPECT_EQ(back.ObsFrom, 40000);
    EXPECT_TRUE(back.TitleOption.Source);
}

TEST(KovraExcelComment, OlderLayoutsUnknownVersionsAndDamageLoadAsTheyShould) {
    TKovraTestFrame frame;
    // Builds the settings part by hand: the list "xy", the bytes for hide, mode and order, AFlags
    // flags all set, the kind, the count 5 in four bytes, the unit 3, the range 0x10 to 0x20 and
    // the series information. The parameters leave out what an older layout lacks.
    const auto body = [](int AFlags, bool AUnit, bool AInfo) {
        std::string s = std::string(
                            "\x02"
                            "xy",
                            3) +
                        std::string("\x01\x00\x00", 3) + std::string(AFlags, '\x01');
        s += std::string("\x01\x05\x00\x00\x00", 5);
        if (AUnit)
            s += '\x03';
        s += std::string("\x10\x00\x20\x00", 4);
        if (AInfo)
            s += '\x01';
        return s;
    };
    // The version goes into the low byte of a four byte number, as the writer stores it.
    const auto header = [](int AVersion) {
        return std::string("KVR\0", 4) + std::string(1, char(AVersion)) + std::string(3, '\0');
    };
    // The stream is zipped first and turned into Base64 after, so loading undoes the two in the
    // opposite order.
    const auto zipped = [](const std::string& AStream) {
        return platform::text::base64Encode(ZipStreamToStream(AStream));
    };
    {
        // Layout 3: nine flags, so Source stays false.
        TZrKovraExcelComment c;
        c.WorkFileTreeView = &frame;
        // Set beforehand, so that false after the load shows the value was reset and not merely
        // left at its default.
        c.TitleOption.Source = true;
        ASSERT_TRUE(c.LoadFromString(zipped(header(3) + body(9, true, true))));
        EXPECT_TRUE(c.TitleOption.UpdateDate);
        EXPECT_FALSE(c.TitleOption.Source);
        // The unit byte 3 of the body stands for months.
        EXPECT_EQ(c.LastType, TZrKovraTimeFrameLastType::ltMonths);
        EXPECT_TRUE(c.ReserveSeriesInfo);
        EXPECT_EQ(frame.LoadedList, "xy");
    }
    // Version 1 behind a header counts as unknown just like 5, since layout 1 was written without
    // a header. An unknown version loads as true but takes over nothing, neither the count 5 nor
    // the list.
    for (const int version : {1, 5}) {
        TZrKovraExcelComment c;
        c.WorkFileTreeView = &frame;
        // The frame is shared by all the cases and still holds the list of the one before.
        frame.LoadedList.clear();
        EXPECT_TRUE(c.LoadFromString(zipped(header(version) + body(10, true, true)))) << version;
        EXPECT_EQ(c.LastObs, 0) << version;
        EXPECT_TRUE(frame.LoadedList.empty()) << version;
    }
    {
        // The oldest comments: layout 1, not zipped.
        TZrKovraExcelComment c;
        c.WorkFileTreeView = &frame;
        // Not the unit the other bodies carry, so the check below can tell a kept value from a
        // loaded one.
        c.LastType = TZrKovraTimeFrameLastType::ltDays;
        ASSERT_TRUE(c.LoadFromString(platform::text::base64Encode(body(8, false, false))));
        // The count and both ends of the range come after eight flags here. Reading nine or ten
        // would shift them and give other numbers.
        EXPECT_EQ(c.LastObs, 5);
        EXPECT_EQ(c.ObsFrom, 0x10);
        EXPECT_EQ(c.ObsTo, 0x20);
        EXPECT_EQ(c.LastType, TZrKovraTimeFrameLastType::ltDays);  // layout 1 has no unit
    }
    {
        // No Base64, a cut stream, a setting out of range: false, nothing changed.
        TZrKovraExcelComment c;
        c.WorkFileTreeView = &frame;
        c.LastObs = 7;
        EXPECT_FALSE(c.LoadFromString("not base64 !"));
        // The cut applies to the body only: behind a whole header come the list, the three
        // settings bytes and six of the ten flags, and then the stream ends.
        EXPECT_FALSE(c.LoadFromString(zipped(header(4) + body(10, true, true).substr(0, 12))));
        std::string bad = body(10, true, true);
        // Bytes 0 to 2 are the list and byte 3 is hide, so byte 4 is the display mode.
        bad[4] = '\x09';  // a display mode that does not exist
        EXPECT_FALSE(c.LoadFromString(zipped(header(4) + bad)));
        // The last stream carries a count of 5 after the bad mode, yet 7 is still there: a load
        // that fails leaves the old value.
        EXPECT_EQ(c.LastObs, 7);
    }
}

TEST(KovraExportInfo, TheServiceHearsOfEachRootSeriesOnceAndTheAnswerComesBackOnTheMainThread) {
    testkit::HttpServer server;
    std::vector<std::string> bodies;
    std::mutex lock;
    std::uint8_t code = 1;
    server.on("POST", TZrKovraDataRequestAdapter::kDataServicePath, [&](const testkit::HttpRequest& r) {
        // The handler and the test both use bodies, so each takes the lock first.
        std::lock_guard guard(lock);
        bodies.push_back(UnZipStreamFirstEntry(r.body));
        // The first byte of the unzipped answer is the code the caller gets. The braces build the
        // string byte by byte and so keep its zeros.
        return testkit::httpAnswer(200, ZipStreamToStream(std::string{static_cast<char>(code), '\1', '\0', '\0'}),
                                   "application/x-zip-compressed");
    });
    server.start();
    auto a = MakeSeries("A", F::ftMonthly);
    // DBId and Id together name a series to the service; A and B differ in Id only.
    a->SeriesInfo().DBId = 1;
    a->SeriesInfo().Id = 11;
    auto b = MakeSeries("B", F::ftMonthly);
    b->SeriesInfo().DBId = 1;
    b->SeriesInfo().Id = 12;
    auto derived = Derive(*a, 20, F::ftMonthly, "D");
    // The derived series comes first but stands for its root A, which is also listed itself. A is
    // reported once, so three series make two records.
    EXPECT_EQ(KovraExportInfoSeries({derived.get(), a.get(), b.get()}), (TZrKovraSeriesList{a.get(), b.get()}));
    const std::string address = "127.0.0.1:" + std::to_string(server.port());
    // The address is captured by reference, so it has to outlive the sender.
    auto sender = std::make_unique<TKovraExportInfoSender>([&address] {
        return std::make_unique<TZrKovraDataRequestAdapter>(std::make_unique<core::TZrHTTPClientWrapper>(), address,
                                                            nullptr, nullptr);
    });
    // -1 means that no answer has come yet.
    int answered = -1;
    sender->Send({derived.get(), a.get(), b.get()}, [&answered](int ACode) { answered = ACode; });
    ASSERT_TRUE(testkit::waitFor([&] {
        // The answer is delivered through this thread's event loop; without this call the wait
        // would run out.
        QApplication::processEvents();
        return answered != -1;
    }));
    EXPECT_EQ(answered, 1);
    {
        std::lock_guard guard(lock);
        // Three series went out in one request, not one request each.
        ASSERT_EQ(bodies.size(), 1u);
        // The export action, two records.
        EXPECT_EQ(bodies[0].substr(0, 3), std::string("\1\2\0", 3));
    }
    // Sending again after the work file changed: the copies went out, not the series.
    code = 6;
    answered = -1;
    sender->Send({b.get()}, [&answered](int ACode) { answered = ACode; });
    b.reset();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return answered != -1;
    }));
    EXPECT_EQ(answered, 6);
    // A sender that goes before its answer drops it.
    answered = -1;
    sender->Send({a.get()}, [&answered](int ACode) { answered = ACode; });
    // The sender goes while its request may still be under way. The events processed next give a
    // late answer its chance to arrive, and answered must still be -1.
    sender.reset();
    QApplication::processEvents();
    EXPECT_EQ(answered, -1);
}

// An answer other than acceptance is told to the user before the caller
// hears the code (the export dialog then stays open without a word of its
// own): a refusal of the service by its text, an unknown code by its number,
// no answer at all as such.
TEST(KovraExportInfo, TheUserHearsWhyAReportFailedBeforeTheCallerHearsTheCode) {
    const int savedLanguage = core::format::UILanguageID();
    core::format::SwitchUILanguage(1033);
    std::vector<std::string> shown;
    int answered = -1;
    // Takes the place of the message box, which would otherwise wait for a user. It holds
    // references to locals of this test, so it is taken out again at the end.
    SetMessageNotifier([&](const std::string& AText, const std::string& ACaption, int) {
        // A message shown after the callback has set answered gets a mark that no expected text
        // contains, so comparing the texts also checks the order.
        shown.push_back(AText + (answered == -1 ? "" : " (after the caller)") + " | " + ACaption);
        return kMsgOk;
    });
    testkit::HttpServer server;
    // Atomic because the test changes it between requests while the handler reads it.
    std::atomic<int> code = 1;
    server.on("POST", TZrKovraDataRequestAdapter::kDataServicePath, [&](const testkit::HttpRequest&) {
        return testkit::httpAnswer(200,
                                   ZipStreamToStream(std::string{static_cast<char>(code.load()), '\1', '\0', '\0'}),
                                   "application/x-zip-compressed");
    });
    server.start();
    std::string address = "127.0.0.1:" + std::to_string(server.port());
    TKovraExportInfoSender sender([&address] {
        return std::make_unique<TZrKovraDataRequestAdapter>(std::make_unique<core::TZrHTTPClientWrapper>(), address,
                                                            nullptr, nullptr);
    });
    auto a = MakeSeries("A", F::ftMonthly);
    a->SeriesInfo().DBId = 1;
    a->SeriesInfo().Id = 11;
    // Clears both results before each request, so a case sees only its own messages. Gives false
    // if no answer comes within the wait.
    const auto send = [&] {
        answered = -1;
        shown.clear();
        sender.Send({a.get()}, [&answered](int ACode) { answered = ACode; });
        return testkit::waitFor([&] {
            QApplication::processEvents();
            return answered != -1;
        });
    };
    const std::string caption = " | Economic Database(Kovra)";
    // Acceptance, code 1, shows nothing. Codes 6 and 0 have texts of their own, and 3 has none, so
    // its number appears in the message.
    const struct {
        int Code;
        std::vector<std::string> Shown;
    } cases[] = {
        {1, {}},
        {6, {"The selected series doesn’t exist as it has been deleted!" + caption}},
        {0, {"Reach maximal limitation allowed,please try later!" + caption}},
        {3, {"The data service refused the export (3)!" + caption}},
    };
    for (const auto& c : cases) {
        code = c.Code;
        ASSERT_TRUE(send()) << c.Code;
        EXPECT_EQ(answered, c.Code);
        EXPECT_EQ(shown, c.Shown) << c.Code;
    }
    // The service gone: the request fails, and says so.
    server.stop();
    ASSERT_TRUE(send());
    // A failed request also reaches the caller, with a code other than -1; otherwise send would
    // wait until its time ran out.
    EXPECT_EQ(answered, TZrKovraDataRequestAdapter::kCodeTransportFailure);
    EXPECT_EQ(shown, std::vector<std::string>{"The data service did not answer; nothing was exported!" + caption});
    SetMessageNotifier(nullptr);
    core::format::SwitchUILanguage(savedLanguage);
}
