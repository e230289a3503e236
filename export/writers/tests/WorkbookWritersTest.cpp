#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "export/writers/tests/WritersTestSupport.h"
#include "export/writers/uZrDSWriteToExcelFile.h"
#include "export/writers/uZrExcelExport.h"
#include "export/xls/uZrXlsFile.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "testkit/TempDir.h"

using namespace exportwriters;
using namespace exportwriters::test;
namespace fs = std::filesystem;

namespace {

TExportValue WorkbookWritersText(const char* AText) { return std::string(AText); }

// One text field and one number field, ARecords records.
TExportDataSet Quotes(int ARecords) {
    TExportDataSet ds;
    ds.AddField("code", ftString, 10);
    ds.AddField("price", ftFloat);
    for (int r = 0; r < ARecords; ++r)
        ds.AppendRecord({std::string("6000") + std::to_string(r), 10.0 + r});
    return ds;
}

struct Logged {
    std::vector<std::string> Lines;
    std::function<void(const std::string&)> Sink() {
        return [this](const std::string& ALine) { Lines.push_back(ALine); };
    }
    bool Has(const std::string& APrefix) const { return !Line(APrefix).empty(); }
    // The first line that starts with the prefix, or empty.
    std::string Line(const std::string& APrefix) const {
        for (const std::string& l : Lines)
            if (l.rfind(APrefix, 0) == 0)
                return l;
        return {};
    }
};

// --- the data set to workbook writer ---------------------------------------------

TEST(DS2ExcelFile, NoRecordsWriteNoFile) {
    testkit::TempDir dir("ds2xls");
    const TExportDataSet empty = Quotes(0);
    for (const TExportDataSet* ds : {&empty, static_cast<const TExportDataSet*>(nullptr)}) {
        TDS2ExcelFile writer(ds, dir / "none.xls");
        writer.TitleList = {"代码", "价格"};
        EXPECT_FALSE(writer.ExportFile());
    }
    EXPECT_FALSE(fs::exists(dir / "none.xls"));
}

// The row is never cut to 16 bits: records whose rows with the footer's
// would pass the sheet's last row are refused whole, and the footer of the
// last record that fits lands on row 65535.
TEST(DS2ExcelFile, RowsPastTheSheetAreRefusedNotWrapped) {
    testkit::TempDir dir("ds2xls");
    const auto old = dir.write("big.xls", "old content");
    struct Case {
        int records;
        bool written;
    };
    // A title row, the records, an empty row and the footer: 65533 records
    // end on row 65533 and put the footer on 65535.
    for (const Case c : {Case{65536, false}, Case{65534, false}, Case{65533, true}}) {
        TExportDataSet ds;
        ds.AddField("n", ftInteger);
        for (int r = 0; r < c.records; ++r)
            ds.AppendRecord({std::int64_t{r}});
        TDS2ExcelFile writer(&ds, old);
        writer.TitleList = {"n"};
        Logged log;
        writer.OnDS2ExcelLogEvent = log.Sink();
        EXPECT_EQ(writer.ExportFile(), c.written) << c.records;
        EXPECT_EQ(log.Has("WriteDataSet Failed "), !c.written) << c.records;
        if (!c.written) {
            EXPECT_EQ(dir.read("big.xls"), "old content");
        }
    }
    EXPECT_NE(dir.read("big.xls"), "old content");
}

TEST(DS2ExcelFile, FailuresOfTheStepsAreLogged) {
    testkit::TempDir dir("ds2xls");
    struct Case {
        std::string name;
        std::function<void(TDS2ExcelFile&)> setUp;
        const TExportDataSet* data;
        bool result;
        std::string logged;
    };
    TExportDataSet wide;
    for (int k = 0; k < 257; ++k)
        wide.AddField("f" + std::to_string(k));
    wide.AppendRecord({});
    const TExportDataSet quotes = Quotes(2);
    const std::vector<std::string> tooLong(257, "t");
    const Case cases[] = {
        // More fields than the sheet has columns.
        {"wide", [](TDS2ExcelFile&) {}, &wide, false, "WriteDataSet Failed "},
        // A band or title list past the last column is logged; the export goes on.
        {"band", [&](TDS2ExcelFile& w) { w.BandList = tooLong; }, &quotes, true, "WriteBand Failed "},
        {"title", [&](TDS2ExcelFile& w) { w.TitleList = tooLong; }, &quotes, true, "WriteTitle Failed "},
        {"sheet", [](TDS2ExcelFile& w) { w.SheetName = ""; }, &quotes, false, "SaveToFile Failed "},
    };
    for (const Case& c : cases) {
        TDS2ExcelFile writer(c.data, dir / (c.name + ".xls"));
        c.setUp(writer);
        Logged log;
        writer.OnDS2ExcelLogEvent = log.Sink();
        EXPECT_EQ(writer.ExportFile(), c.result) << c.name;
        EXPECT_TRUE(log.Has(c.logged)) << c.name;
        EXPECT_EQ(fs::exists(dir / (c.name + ".xls")), c.result) << c.name;
    }
}

// A file that cannot be written is logged with its path; an old file stays.
TEST(DS2ExcelFile, AnUnwritableFileIsLoggedWithItsPath) {
    testkit::TempDir dir("ds2xls");
    const TExportDataSet quotes = Quotes(1);
    const fs::path file = dir / "no-such-folder" / "x.xls";
    TDS2ExcelFile writer(&quotes, file);
    Logged log;
    writer.OnDS2ExcelLogEvent = log.Sink();
    EXPECT_FALSE(writer.ExportFile());
    EXPECT_NE(log.Line("SaveToFile Failed ").find(file.string()), std::string::npos) << log.Line("SaveToFile");
}

// The workbook's first sheet is "Sheet1": naming it so again is no rename.
TEST(DS2ExcelFile, TheFirstSheetsOwnNameIsAccepted) {
    testkit::TempDir dir("ds2xls");
    const TExportDataSet quotes = Quotes(1);
    TDS2ExcelFile writer(&quotes, dir / "sheet1.xls");
    writer.SheetName = "Sheet1";
    Logged log;
    writer.OnDS2ExcelLogEvent = log.Sink();
    EXPECT_TRUE(writer.ExportFile());
    EXPECT_TRUE(log.Lines.empty());
}

// --- the file back end -------------------------------------------------------------

TEST(FileExcel, TheFirstSheetIsRenamedOnlyWhenItsNameDiffers) {
    for (const char* first : {"Sheet1", "数据"}) {
        TFileExcel excel;
        excel.AddSheet(first);
        excel.AddSheet("Two");
        const xls::TSheets& sheets = excel.Xls().Workbook().Sheets();
        ASSERT_EQ(sheets.Count(), 2);
        EXPECT_EQ(sheets.Items(0).Name(), first);
        EXPECT_EQ(sheets.Items(1).Name(), "Two");
    }
}

TEST(FileExcel, NothingBeforeTheFirstSheet) {
    TFileExcel excel;
    try {
        excel.SetCellValue(1, 1, WorkbookWritersText("x"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Current Sheet is not Exit");
    }
}

TEST(FileExcel, AFormatOfTwoColumnsIsStoredOnce) {
    TFileExcel excel;
    excel.AddSheet("s");
    const int before = excel.Xls().Workbook().FormatStrings().FormatsCount();
    excel.SetColumnFormat(1, "0.000%");
    excel.SetColumnFormat(3, "0.000%");
    excel.SetColumnFormat(2, "  ");    // blank: nothing
    excel.SetColumnFormat(4, "0.00");  // built in
    const xls::TWorkbook& book = excel.Xls().Workbook();
    EXPECT_EQ(book.FormatStrings().FormatsCount(), before + 1);
    const xls::TSheet& sheet = book.Sheets().Items(0);
    ASSERT_NE(sheet.Columns().Find(0), nullptr);
    ASSERT_NE(sheet.Columns().Find(2), nullptr);
    EXPECT_EQ(sheet.Columns().Find(0)->FormatStringIndex(), sheet.Columns().Find(2)->FormatStringIndex());
    EXPECT_EQ(sheet.Columns().Find(1), nullptr);
    EXPECT_EQ(excel.GetColumnFormat(3), "0.000%");
    EXPECT_EQ(excel.GetColumnFormat(4), "0.00");
}

TEST(FileExcel, RangesCellsAndPanes) {
    TFileExcel excel;
    excel.AddSheet("s");
    excel.SetRangeValues(2, 3, 1, 2, TableOf({{WorkbookWritersText("a"), TNullValue{}}, {std::monostate{}, 2.5}}));
    excel.SetRangeValues(5, 4, 1, 1, TExportTable());  // nothing
    EXPECT_EQ(excel.GetCellValue(2, 1), WorkbookWritersText("a"));
    EXPECT_EQ(excel.GetCellValue(3, 2), TExportValue(2.5));
    const xls::TSheet& sheet = excel.Xls().Workbook().Sheets().Items(0);
    EXPECT_EQ(sheet.Cells().Count(), 2);  // null and unassigned leave the cells empty
    excel.SetCellValue(2, 1, TNullValue{});
    EXPECT_EQ(sheet.Cells().Count(), 1);

    excel.MergeCells(1, 1, 1, 1);
    excel.MergeCells(1, 2, 2, 3);
    ASSERT_EQ(sheet.Ranges().RangesCount(), 2);
    EXPECT_FALSE(sheet.Ranges().Items(0).Merged());  // one cell has nothing to merge with
    EXPECT_TRUE(sheet.Ranges().Items(1).Merged());

    excel.FreezePanes(-1, 2);
    EXPECT_EQ(sheet.WindowOptions().FreezePoint.Row, 0);
    EXPECT_EQ(sheet.WindowOptions().FreezePoint.Column, 2);
}

// --- the grid export ------------------------------------------------------------

TEST(ExcelExport, CheckFileName) {
    testkit::TempDir dir("grid");
    dir.write("a-file", "x");
    struct Case {
        std::string name;
        bool result;
        std::vector<std::string> messages;
    };
    const std::string root = dir.path().string();
    const Case cases[] = {
        {root + "/new/deeper/ok.xls", true, {}},
        {root + "/what?.xls", false, {"文件名当中包含非法字符!"}},
        {root + "/b[1].xls", false, {"文件名当中包含非法字符!"}},
        {root + "/a\\b.xls", false, {"文件名当中包含非法字符!"}},
        // Only the name part is checked for those characters.
        {root + "/fold?er/ok.xls", true, {}},
        {"no-folder.xls", false, {"无效的目录名!"}},
        {root + "/a-file/x.xls", false, {"无效的目录名" + root + "/a-file!"}},
        {root + "/a-file/x?.xls", false, {"无效的目录名" + root + "/a-file!", "文件名当中包含非法字符!"}},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        TZrExcelExport excel;
        excel.Host = &host;
        EXPECT_EQ(excel.CheckFileName(c.name), c.result) << c.name;
        EXPECT_EQ(host.Texts(), c.messages) << c.name;
        for (const auto& m : host.Messages)
            EXPECT_EQ(m.Caption, "提示");
    }
    EXPECT_TRUE(fs::is_directory(dir / "new/deeper"));
    EXPECT_TRUE(fs::is_directory(dir / "fold?er"));
}

TEST(ExcelExport, ARefusedNameWritesNothing) {
    testkit::TempDir dir("grid");
    const TExportDataSet quotes = Quotes(2);
    RecordingHost host;
    TZrExcelExport excel;
    excel.Host = &host;
    EXPECT_FALSE(excel.ExportFile(&quotes, (dir / "a?.xls").string(), {}, {"code", "price"}, false));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The format's 256 columns: the stand-in of automation refuses more with
// its message, the file back end fails in the title step.
TEST(ExcelExport, ColumnLimit) {
    testkit::TempDir dir("grid");
    struct Case {
        int columns;
        bool ole;
        bool result;
        std::vector<std::string> messages;
        std::string logged;
    };
    const Case cases[] = {
        {256, true, true, {}, ""},
        {257, true, false, {"Excel 2003 及以下版本，列数不能超过256！请检查"}, ""},
        {256, false, true, {}, ""},
        {257, false, false, {}, "ExportColumn Failed "},
    };
    for (const Case& c : cases) {
        TExportDataSet ds;
        std::vector<std::string> titles;
        for (int k = 0; k < c.columns; ++k) {
            ds.AddField("f" + std::to_string(k), ftFloat);
            titles.push_back("t" + std::to_string(k));
        }
        ds.AppendRecord({1.5});
        RecordingHost host;
        TZrExcelExport excel;
        excel.Host = &host;
        Logged log;
        excel.OnExcelLogEvent = log.Sink();
        const fs::path file = dir / (std::to_string(c.columns) + (c.ole ? "-ole.xls" : ".xls"));
        EXPECT_EQ(excel.ExportFile(&ds, file.string(), {}, titles, c.ole), c.result) << file;
        EXPECT_EQ(host.Texts(), c.messages) << file;
        EXPECT_EQ(fs::exists(file), c.result) << file;
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Has(c.logged)) << file;
        }
        EXPECT_EQ(host.Opened, c.result && c.ole ? std::vector<fs::path>{file} : std::vector<fs::path>{}) << file;
    }
}

class UserFolder : public ::testing::Test {
protected:
    UserFolder() { platform::paths::setUserDir(dir.path()); }
    ~UserFolder() override { platform::paths::setUserDir({}); }
    testkit::TempDir dir{"grid-user"};
};

// Where automation left the workbook open, the stand-in saves it under the
// sheet's name in the user's tmp/ folder and opens it.
TEST_F(UserFolder, WithoutAFileNameTheOpenerGetsAFileInTmp) {
    const TExportDataSet quotes = Quotes(2);
    TZrExcelCfgInfo cfg;
    cfg.SheetName = "债券/行情";
    cfg.BandInfos().Add("", 1);
    cfg.BandInfos().GetItem(0)->AddColumn("code", "", xls::xlHAlignGeneral, xls::xlVAlignTop, ftString, true);
    RecordingHost host;
    TZrExcelExport excel;
    excel.Host = &host;
    ASSERT_TRUE(excel.ExportFile(&quotes, "  ", cfg, true));
    ASSERT_EQ(host.Opened.size(), 1u);
    EXPECT_EQ(host.Opened[0], platform::paths::tmpDir() / "债券_行情.xls");
    EXPECT_TRUE(fs::is_regular_file(host.Opened[0]));

    // The file back end without a name writes and opens nothing.
    host.Opened.clear();
    ASSERT_TRUE(excel.ExportFile(&quotes, "", cfg, false));
    EXPECT_TRUE(host.Opened.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(platform::paths::tmpDir()), fs::directory_iterator()), 1);
}

// Each export left open gets a file of its own: the spreadsheet may still
// show the first, and a file already there is never written over.
TEST_F(UserFolder, EachExportLeftOpenGetsAFileOfItsOwn) {
    TZrExcelCfgInfo cfg;
    cfg.SheetName = "600000.SH  利润表-1";
    cfg.BandInfos().Add("", 1);
    cfg.BandInfos().GetItem(0)->AddColumn("code", "", xls::xlHAlignGeneral, xls::xlVAlignTop, ftString, true);
    const fs::path tmp = platform::paths::tmpDir();
    fs::create_directories(tmp);
    // Someone's file under the third name.
    platform::file::writeFileAtomic(tmp / "600000.SH  利润表-1 (3).xls", {"kept"});
    RecordingHost host;
    TZrExcelExport excel;
    excel.Host = &host;
    for (const int rows : {2, 5, 3}) {
        const TExportDataSet quotes = Quotes(rows);
        ASSERT_TRUE(excel.ExportFile(&quotes, "", cfg, true));
    }
    const std::vector<fs::path> expected{tmp / "600000.SH  利润表-1.xls", tmp / "600000.SH  利润表-1 (2).xls",
                                         tmp / "600000.SH  利润表-1 (4).xls"};
    EXPECT_EQ(host.Opened, expected);
    // Each file holds its own export (2, 5 and 3 rows): none was written over.
    std::set<std::string> books;
    for (const fs::path& f : expected)
        books.insert(platform::file::readFile(f, 1 << 20).value_or(""));
    EXPECT_EQ(books.size(), 3u);
    EXPECT_FALSE(books.count(""));
    EXPECT_EQ(platform::file::readFile(tmp / "600000.SH  利润表-1 (3).xls", 100), "kept");
}

TEST(ExcelExport, FailuresOfTheStepsAreLogged) {
    testkit::TempDir dir("grid");
    fs::create_directories(dir / "a-folder.xls");
    TExportDataSet many;
    many.AddField("n", ftInteger);
    for (int r = 0; r < 65536; ++r)
        many.AppendRecord({std::int64_t{r}});
    const TExportDataSet quotes = Quotes(2);
    struct Case {
        const TExportDataSet* data;
        fs::path file;
        std::string logged;
    };
    const Case cases[] = {
        {&quotes, dir / "a-folder.xls", "SaveToFile Failed "},
        {&many, dir / "many.xls", "ExportData Failed "},  // under a title row
    };
    for (const Case& c : cases) {
        TZrExcelExport excel;
        Logged log;
        excel.OnExcelLogEvent = log.Sink();
        EXPECT_FALSE(excel.ExportFile(c.data, c.file.string(), {}, {"t"}, false)) << c.file;
        EXPECT_TRUE(log.Has(c.logged)) << c.file;
        if (c.logged == "SaveToFile Failed ") {
            EXPECT_NE(log.Line(c.logged).find(c.file.string()), std::string::npos) << log.Line(c.logged);
        }
        EXPECT_FALSE(fs::is_regular_file(c.file)) << c.file;
    }
}

// The footer is no step: records that fit but leave it no row raise, as
// the callers expect of the export, and write no file.
TEST(ExcelExport, AFooterPastTheLastRowRaises) {
    testkit::TempDir dir("grid");
    for (const int records : {65533, 65534}) {
        TExportDataSet ds;
        ds.AddField("n", ftInteger);
        for (int r = 0; r < records; ++r)
            ds.AppendRecord({std::int64_t{r}});
        const fs::path file = dir / (std::to_string(records) + ".xls");
        TZrExcelExport excel;
        if (records == 65533) {
            // A title row, the records, an empty row, the footer on the last row.
            EXPECT_TRUE(excel.ExportFile(&ds, file.string(), {}, {"n"}, false));
            EXPECT_TRUE(fs::is_regular_file(file));
        } else {
            EXPECT_THROW(excel.ExportFile(&ds, file.string(), {}, {"n"}, false), Exception);
            EXPECT_FALSE(fs::exists(file));
        }
    }
}

TEST(ExcelExport, BandsAndColumns) {
    TZrExcelBandInfos bands;
    bands.Add("A", 0);
    bands.Add("B", 3);
    EXPECT_EQ(bands.GetItem(0)->BandHeight(), 1);  // below 1 becomes 1
    EXPECT_EQ(bands.GetItem(1)->BandHeight(), 3);
    bands.GetItem(0)->AddColumn("a0", "", xls::xlHAlignGeneral, xls::xlVAlignTop, ftDate, false);
    bands.GetItem(0)->AddColumn("a1", "", xls::xlHAlignGeneral, xls::xlVAlignTop, ftTime, true);
    bands.GetItem(1)->AddColumn("b0", " 0.0 ", xls::xlHAlignGeneral, xls::xlVAlignTop, ftDate, true);
    bands.GetItem(1)->AddColumn("b1", " ", xls::xlHAlignGeneral, xls::xlVAlignTop, ftFloat, true);
    EXPECT_EQ(bands.ColumnCount(), 4);
    EXPECT_EQ(bands.VisibleColumnCount(), 3);
    const std::vector<std::pair<std::string, std::string>> visible = {{"a1", "h:mm:ss"}, {"b0", " 0.0 "}, {"b1", ""}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(bands.GetVisibleColumn(i), nullptr);
        EXPECT_EQ(bands.GetVisibleColumn(i)->Caption, visible[i].first);
        EXPECT_EQ(bands.GetVisibleColumn(i)->GetFormat(), visible[i].second);
    }
    EXPECT_EQ(bands.GetColumn(0)->GetFormat(), "yyyy-m-d;@");
    EXPECT_EQ(bands.GetColumn(2)->Caption, "b0");
    EXPECT_EQ(bands.GetColumn(4), nullptr);
    EXPECT_EQ(bands.GetVisibleColumn(3), nullptr);
    EXPECT_EQ(bands.GetVisibleColumn(-1), nullptr);
}

}  // namespace
