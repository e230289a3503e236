// The series exporter: the dBase route through the writer's series layout,
// the workbook route's band titles and the graph size of the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include <filesystem>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "export/writers/ExportHost.h"
#include "kovra/chart/tests/ChartControlFixture.h"
#include "kovra/ui/uZrPelmoExport.h"
#include "platform/gfx/ImageCanvas.h"
#include "testkit/TempDir.h"

using namespace kovra;
using exportwriters::TExportDataSet;

namespace {

// Stands in for the desktop: questions are answered No and documents are only noted in Opened, so
// an export runs to its end with nobody at the screen and the tests can see which file it would
// have shown.
class TOpenedHost final : public exportwriters::IExportHost {
public:
    exportwriters::TMsgResult MessageBox(const std::string&, const std::string&, exportwriters::TMsgIcon,
                                         exportwriters::TMsgButtons) override {
        return exportwriters::TMsgResult::No;
    }
    void OpenDocument(const std::filesystem::path& AFile) override { Opened.push_back(AFile); }
    std::vector<std::filesystem::path> Opened;
};

// Supplies a small table through both data set hooks, so the export routes run without a chart
// control. Fields and Records are set before the export, because each hook builds a fresh table
// when it is called.
class TTestExport : public TPelmoExport {
public:
    int Fields = 2;
    int Records = 1;
    std::unique_ptr<TExportDataSet> makeData() const {
        auto ds = std::make_unique<TExportDataSet>();
        if (Fields > 0)
            ds->AddField("Date", exportwriters::ftDate);
        if (Fields > 1)
            ds->AddField("GDP", exportwriters::ftFloat);
        // Without fields no record is appended, since its date would have no column to go into.
        // The record holds the date alone even with two fields, so GDP has no value.
        for (int r = 0; r < Records && Fields > 0; ++r)
            ds->AppendRecord({exportwriters::TDateValue{core::format::EncodeDate(2024, 3, 31)}});
        return ds;
    }
    std::vector<std::string> TitlesLeft;

protected:
    std::unique_ptr<TExportDataSet> CreateExportDataSet() override { return makeData(); }
    std::unique_ptr<TExportDataSet> CreateDateDataSet() override { return makeData(); }
    void DoExportToExcelFile(const std::string& AFileName) override {
        TPelmoExport::DoExportToExcelFile(AFileName);
        // Copied after the inherited export, which takes the band titles out of the list; before
        // it the list would still be whole.
        TitlesLeft = TitleList();
    }
};

TEST(PelmoExport, TheDbfRouteForcesTheExtensionAndWritesTheSeriesLayout) {
    testkit::TempDir dir("pelmo");
    for (const char* name : {"out.txt", "out"}) {
        // Removes the file of the pass before, so that the second name has to produce out.DBF by
        // itself.
        std::filesystem::remove(dir / "out.DBF");
        TTestExport e;
        e.ExportToDBF((dir / name).string());
        EXPECT_EQ(e.Format(), TKovraExportFormat::efDBF);
        const std::string bytes = dir.read("out.DBF");
        // The dBase header takes 32 bytes, 32 for each of two fields and 1 terminator, 97 in all.
        // The one record is a deletion flag, 8 date digits and 16 bytes for GDP, 25 together, and
        // 1 end byte follows.
        ASSERT_EQ(bytes.size(), 97u + 25 + 1) << name;
        // The first record starts right behind the header: a blank flag means not deleted, then
        // the date as year, month and day.
        EXPECT_EQ(bytes.substr(97, 9), " 20240331");
        EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
    }
    TPelmoDBF writer;
    EXPECT_FALSE(writer.StartOut("", nullptr));
    const TExportDataSet none;
    EXPECT_FALSE(writer.StartOut((dir / "none").string(), &none));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.DBF"));
}

TEST(PelmoExport, TwoTitleLinesPerFieldMakeTheBandRow) {
    testkit::TempDir dir("pelmo");
    TOpenedHost host;
    exportwriters::SetExportHost(&host);
    struct TCase {
        std::vector<std::string> Titles;
        std::vector<std::string> Left;
    };
    // The table has two fields. Four titles are two lines per field, so the first two become the
    // band row and the last two stay; three titles do not make two full lines and are left alone.
    for (const TCase& c : {TCase{{"日期", "国内生产总值", "Date", "GDP"}, {"Date", "GDP"}},
                           TCase{{"one", "two", "three"}, {"one", "two", "three"}}}) {
        TTestExport e;
        e.TitleList() = c.Titles;
        const std::string file = (dir / "table.xls").string();
        e.ExportToExcel(TKovraExportContent::ecTable, file, nullptr, false, false);
        EXPECT_EQ(e.TitlesLeft, c.Left);
        ASSERT_FALSE(host.Opened.empty());
        EXPECT_EQ(host.Opened.back(), file);
    }
    // The host is a local of this test and is registered by address, so the registration must not
    // outlive it.
    exportwriters::SetExportHost(nullptr);
}

// The writers answer false and write nothing for a table without rows or
// fields: the export raises, so that its dialog says so and stays, and
// nothing is opened.
TEST(PelmoExport, AnExportThatWritesNoFileRaises) {
    testkit::TempDir dir("pelmo");
    TOpenedHost host;
    exportwriters::SetExportHost(&host);
    TTestExport noRows;
    noRows.Records = 0;
    const std::string file = (dir / "empty.xls").string();
    EXPECT_THROW(noRows.ExportToExcel(TKovraExportContent::ecTable, file, nullptr, false, false), EWriteError);
    EXPECT_FALSE(std::filesystem::exists(file));
    // A workbook the writer could not save (no room for its temporary name).
    TTestExport rows;
    // The name has 254 characters, within the usual limit of 255 for one file name, but anything
    // longer built from it no longer fits.
    const std::string tooLong = (dir / (std::string(250, 'p') + ".xls")).string();
    // Caught by hand instead of with EXPECT_THROW, because the message must also name the full
    // path.
    try {
        rows.ExportToExcel(TKovraExportContent::ecTable, tooLong, nullptr, false, false);
        ADD_FAILURE() << "no error for a workbook that was not written";
    } catch (const EWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(tooLong), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(tooLong));
    TTestExport noFields;
    noFields.Fields = 0;
    EXPECT_THROW(noFields.ExportToDBF((dir / "none").string()), EWriteError);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.DBF"));
    // Checked once after all three failures, as the one host saw every export of this test.
    EXPECT_TRUE(host.Opened.empty());
    exportwriters::SetExportHost(nullptr);
}

TEST(PelmoExport, AControlWithoutWidthExportsAtEightHundredBySixHundred) {
    TZrKovraChartControl control;
    // Draws into the bitmap in memory, so the picture needs no window.
    control.CanvasMaker = [](gfx::Bitmap& b) -> std::unique_ptr<gfx::Canvas> {
        return std::make_unique<gfx::ImageCanvas>(b);
    };
    FixtureAddSeries(*control.Chart, 0, FixtureMonthly({1, 3, 2, 5}), "GDP");
    control.Chart->PrepareSeries();
    TTestExport e;
    e.ChartControl = &control;
    int before = 0;
    e.OnBeforeSetGraphSize = [&] { ++before; };
    // Only the width is zeroed, yet the height falls back to 600 as well: the two are replaced as
    // a pair.
    control.Width = 0;
    ASSERT_TRUE(e.CopyGraphToClipboard());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(e.Width(), 800);
    EXPECT_EQ(e.Height(), 600);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(800, 600));
    // The same exporter is used again, so the 800 by 600 of the first copy must give way to the
    // control's own size.
    control.Width = 500;
    control.Height = 300;
    ASSERT_TRUE(e.CopyGraphAsBitmap());
    EXPECT_EQ(e.Width(), 500);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(500, 300));
}

}  // namespace
