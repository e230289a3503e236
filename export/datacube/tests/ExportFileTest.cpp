/*
 * Drives the export-file writers in a temporary folder and checks the table cells, the bytes on
 * disk and the questions asked before a file is replaced. A test fills records, lets Make point a
 * writer at them and at the recording host, then runs ExportFile for one file, ExportMuchFile for
 * a file per security, or Start and Step by hand. IsAllowExport tells afterwards whether the
 * export went through: a refusal, a stop or too many rows leaves it false.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "export/datacube/tests/DataCubeTestSupport.h"
#include "export/datacube/uZrE2ExportFile.h"
#include "export/writers/ExportDataSet.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace datacube {
namespace {

namespace fs = std::filesystem;
using exportwriters::TExportValue;
using exportwriters::ValueText;

// A NaN becomes a missing value, flagged true with 0 in its place, so {kNone, 11} is stored as
// {true, 0}, {false, 11} and no NaN reaches the writer.
std::unique_ptr<TE2DataContext> Rec(const std::string& ACode, const std::string& ADate, std::vector<double> AValues) {
    auto r = std::make_unique<TE2DataContext>();
    r->ZelmCode = ACode;
    r->DateStr = ADate;
    for (double v : AValues)
        r->Data.push_back({std::isnan(v), std::isnan(v) ? 0 : v});
    return r;
}

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

class E2ExportFiles : public ::testing::Test {
protected:
    // The writer holds plain pointers to the fixture's records and host, so it must not outlive
    // the fixture. The layout goes both to the factory and into the configuration.
    std::unique_ptr<TZrE2BaseExportFile> Make(int ALayout, const std::string& AFileType, const std::string& AName) {
        auto f = MakeE2ExportFile(ALayout, dir / AName);
        f->ContextList = &records;
        f->E2Config.E2ExportFileType = AFileType;
        f->E2Config.E2ExportType = ALayout;
        f->IsDataSetExport = AFileType == kFileExcel;
        f->FuncList = {"开盘价(元)", "收盘价(元)"};
        f->DirectoryName = dir.path();
        f->Host = &host;
        // Any code but 600000.SH gets the second name, 600036.SH included.
        f->ShortNameOf = [](const std::string& ACode) { return ACode == "600000.SH" ? "浦发银行" : "平安银行"; };
        f->SliceSize = 2;  // several slices even for a few records
        return f;
    }
    // Reads the writer's in-memory table, not the file; rows and columns count from 0 and include
    // the title rows.
    static std::string Cell(const TZrE2BaseExportFile& AFile, int ARow, int ACol) {
        return ValueText(AFile.Table().At(ARow, ACol));
    }

    testkit::TempDir dir{"e2export"};
    datacubetest::RecordingHost host;
    std::vector<std::unique_ptr<TE2DataContext>> records;
};

TEST_F(E2ExportFiles, StockByStockCsvInCodePage936) {
    records.push_back(Rec("600000.SH", "20240102", {10.5, 10.75}));
    records.push_back(Rec("600000.SH", "", {kNone, 11}));
    auto f = Make(1, kFileCsv, "one.csv");
    f->ExportFile();
    EXPECT_TRUE(f->IsAllowExport());
    ASSERT_EQ(f->WrittenFiles().size(), 1u);
    // The CSV writer puts its extension in upper case, which matters where file names are
    // case-sensitive.
    EXPECT_EQ(f->WrittenFiles()[0], dir / "one.CSV");
    const std::string bytes = dir.read("one.CSV");
    EXPECT_EQ(bytes.rfind(platform::text::utf8ToCp936("代码,简称,日期,"), 0), 0u);
    // A record without date and a missing value take the null text.
    EXPECT_EQ(platform::text::cp936ToUtf8(bytes),
              "代码,简称,日期,开盘价(元),收盘价(元),\r\n"
              "600000.SH,浦发银行,2024-01-02,10.5,10.75,\r\n"
              "600000.SH,浦发银行,--,--,11,\r\n");
}

TEST_F(E2ExportFiles, DatesFollowTheFormatExceptInDbf) {
    records.push_back(Rec("600000.SH", "20240102", {1, 2}));
    auto f = Make(2, kFileCsv, "a.csv");
    f->E2Config.E2TimeFormate = kDateFormatPlain;
    EXPECT_EQ(f->FormatDate(*records[0]), "20240102");
    // FormatDate looks at the file type when called, so changing it on the same writer is enough;
    // the export then also writes a.DBF although the name given was a.csv.
    f->E2Config.E2ExportFileType = kFileDbf;
    EXPECT_EQ(f->FormatDate(*records[0]), "2024-01-02");
    f->ExportFile();
    const std::string dbf = dir.read("a.DBF");
    ASSERT_GE(dbf.size(), 32u);
    // Header 32 bytes, five descriptors of 32 and 0x0D: the record starts
    // behind them with its deletion blank; the date is its third field.
    const std::size_t record = 32 + 5 * 32 + 1;
    // The record starts at 32 + 160 + 1 = 193. One deletion byte and 20 bytes of code and name put
    // the date at 214 to 223, which this size check covers.
    ASSERT_GT(dbf.size(), record + 31);
    EXPECT_EQ(dbf.substr(record + 1 + 20, 10), "2024-01-02");
}

TEST_F(E2ExportFiles, VarietyTimeOneRowPerSecurityLaterRecordWins) {
    // The later date comes first, so the sorting of the date columns shows.
    records.push_back(Rec("600000.SH", "20240103", {1, 2}));
    records.push_back(Rec("600000.SH", "20240102", {3, 4}));
    records.push_back(Rec("600000.SH", "20240102", {5, kNone}));
    records.push_back(Rec("000001.SZ", "20240103", {7, 8}));
    auto f = Make(3, kFileCsv, "vt.csv");
    f->ExportFile();
    ASSERT_TRUE(f->IsAllowExport());
    // Columns: code, name, then per indicator the dates in order.
    EXPECT_EQ(Cell(*f, 0, 2), "开盘价(元)");
    EXPECT_EQ(Cell(*f, 1, 2), "2024-01-02");
    EXPECT_EQ(Cell(*f, 1, 3), "2024-01-03");
    EXPECT_EQ(Cell(*f, 0, 4), "收盘价(元)");
    EXPECT_EQ(Cell(*f, 2, 0), "600000.SH");
    // The third record repeats the second's code and date and replaces it whole: the opening price
    // is 5, not 3, and its missing closing price shows as "--" rather than the older 4.
    EXPECT_EQ(Cell(*f, 2, 2), "5");
    EXPECT_EQ(Cell(*f, 2, 4), "--");
    EXPECT_EQ(Cell(*f, 2, 5), "2");
    EXPECT_EQ(Cell(*f, 3, 1), "平安银行");
    EXPECT_EQ(Cell(*f, 3, 3), "7");
    // Two title rows and one row for each of the two securities.
    EXPECT_EQ(f->Table().RowCount(), 4);
}

TEST_F(E2ExportFiles, TimeVarietyTitlesInRowsZeroToTwo) {
    records.push_back(Rec("600000.SH", "20240102", {1, 2}));
    records.push_back(Rec("000001.SZ", "20240102", {3, 4}));
    auto f = Make(4, kFileExcel, "tv.xls");
    f->ExportFile();
    ASSERT_TRUE(f->IsAllowExport());
    EXPECT_TRUE(fs::exists(dir / "tv.xls"));
    // Columns run by indicator, then by security: 1 and 2 hold the opening prices of 600000.SH and
    // 000001.SZ, 3 and 4 their closing prices. Data begins in row 3.
    EXPECT_EQ(Cell(*f, 0, 1), "600000.SH");
    EXPECT_EQ(Cell(*f, 1, 1), "浦发银行");
    EXPECT_EQ(Cell(*f, 2, 1), "开盘价(元)");
    EXPECT_EQ(Cell(*f, 0, 3), "600000.SH");
    EXPECT_EQ(Cell(*f, 2, 3), "收盘价(元)");
    EXPECT_EQ(Cell(*f, 3, 0), "2024-01-02");
    EXPECT_EQ(Cell(*f, 3, 2), "3");
    EXPECT_EQ(Cell(*f, 3, 4), "4");
}

TEST_F(E2ExportFiles, FilePerSecurityAnswersAllAndNo) {
    for (const char* code : {"600000.SH", "000001.SZ", "600036.SH"})
        records.push_back(Rec(code, "20240102", {1, 2}));
    dir.write("600000.SH.CSV", "old1");
    dir.write("000001.SZ.CSV", "old2");
    dir.write("600036.SH.CSV", "old3");
    std::vector<std::string> asked;
    auto f = Make(1, kFileCsv, "");
    f->Ask = [&asked](const std::string& AText, bool AWithAll) {
        EXPECT_TRUE(AWithAll);
        asked.push_back(AText);
        return TE2Answer::All;
    };
    f->ExportMuchFile();
    EXPECT_TRUE(f->IsAllowExport());
    // One answer of All covers the two remaining files, which are then replaced without a
    // question.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "该导出目录存在同文件名600000.SH.CSV，是否要覆盖？");
    for (const char* name : {"600000.SH.CSV", "000001.SZ.CSV", "600036.SH.CSV"})
        EXPECT_NE(dir.read(name).find("2024-01-02"), std::string::npos) << name;

    dir.write("000001.SZ.CSV", "kept");
    asked.clear();
    f->Ask = [&asked](const std::string& AText, bool) {
        asked.push_back(AText);
        return AText.find("000001.SZ") != std::string::npos ? TE2Answer::No : TE2Answer::Yes;
    };
    // The same writer runs again. The earlier All does not carry over, so three questions come,
    // and WrittenFiles lists just the two files of this run.
    f->ExportMuchFile();
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(dir.read("000001.SZ.CSV"), "kept");
    EXPECT_EQ(f->WrittenFiles().size(), 2u);
}

TEST_F(E2ExportFiles, StopKeepsTheFilesWrittenBefore) {
    for (const char* code : {"600000.SH", "000001.SZ", "600036.SH"})
        records.push_back(Rec(code, "20240102", {1, 2}));
    auto f = Make(1, kFileCsv, "");
    f->Start(true);
    // Steps until the first file is complete, or until Step reports the end. The second security's
    // file is left unchecked, since the stop falls somewhere before the third.
    while (f->Step() && f->WrittenFiles().size() < 1) {}
    f->StopExport();
    EXPECT_FALSE(f->Step());
    EXPECT_FALSE(f->IsAllowExport());
    EXPECT_EQ(f->State(), qsStopped);
    EXPECT_TRUE(fs::exists(dir / "600000.SH.CSV"));
    EXPECT_FALSE(fs::exists(dir / "600036.SH.CSV"));
}

TEST_F(E2ExportFiles, LongFileNameStillMakesAWorkbook) {
    // A sheet's name holds at most 31 characters; the file's name may be longer.
    records.push_back(Rec("600000.SH", "20240102", {1, 2}));
    // The name without its extension has 35 characters, four more than a sheet's name may have.
    // The export must cope without a message box.
    const std::string name = "浦发银行行情序列导出结果二零二四年一月至二零二四年十二月全部交易日数据.xls";
    auto f = Make(2, kFileExcel, name);
    f->ExportFile();
    EXPECT_TRUE(f->IsAllowExport());
    EXPECT_TRUE(fs::exists(dir / name));
    EXPECT_TRUE(host.texts.empty());
}

TEST_F(E2ExportFiles, OverwriteRefusedWritesNothing) {
    records.push_back(Rec("600000.SH", "20240102", {1, 2}));
    dir.write("x.xls", "old");
    // Make sets no Ask, so the question goes to the host as a yes/no box; its text names no file,
    // unlike the one asked per security.
    host.answer = exportwriters::TMsgResult::No;
    auto f = Make(2, kFileExcel, "x.xls");
    f->ExportFile();
    EXPECT_FALSE(f->IsAllowExport());
    EXPECT_EQ(dir.read("x.xls"), "old");
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0], "该导出目录存在同文件名，是否要覆盖？");
}

TEST_F(E2ExportFiles, WorkbookRefusingTheRowsEndsTheExport) {
    // One row past what a sheet holds under its title and above the footer.
    for (int i = 0; i < 65534; ++i)
        records.push_back(Rec("600000.SH", "20240102", {1, 2}));
    auto f = Make(2, kFileExcel, "big.xls");
    // With the fixture's slices of 2 this would take over 32000 steps; 20000 needs four.
    f->SliceSize = 20000;
    f->ExportFile();
    EXPECT_FALSE(f->IsAllowExport());
    // The refused export leaves no partial workbook behind, and the user is told once.
    EXPECT_FALSE(fs::exists(dir / "big.xls"));
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0], "输出行数超过Excel的最大长度！");
}

}  // namespace
}  // namespace datacube
