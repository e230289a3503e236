/*
 * Exports a bound grid to DBF and Excel files in temporary folders and compares the results, for
 * DBF down to the single byte. A fake set of dialogs supplies the right to export and the file
 * names, and records the warnings, so no window opens. The exporter asks for the right, then for a
 * name, and returns the path it wrote or an empty text when nothing was written. The small helpers
 * build the expected DBF bytes independently of the writer, and the date is pinned because the
 * header contains it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <deque>
#include <filesystem>

#include "core/format/ZrFormat.h"
#include "export/writers/VantorE2DataToOut.h"
#include "reportcentre/export/URCExport.h"
#include "reportcentre/tests/ReportFixture.h"
#include "testkit/TempDir.h"

namespace reportcentre::tests {
namespace {

using pelmo::raw;
namespace fs = std::filesystem;

// Stands in for the user. The queued names are offered one after another, as a user would retype a
// refused name in the same dialog.
struct FakeDialogs : IURCExportDialogs {
    bool right = true;
    std::deque<std::string> names;
    std::vector<std::string> warnings;
    int asked = 0;
    bool CanExportToExcel() override { return right; }
    std::string AskExportFileName(const std::string&, const std::string&, const std::string&, const std::string&,
                                  const std::function<bool(const std::string&)>& ACanClose) override {
        // Counts openings of the dialog, not names tried, so 0 proves that it was never shown.
        ++asked;
        while (!names.empty()) {
            std::string n = names.front();
            names.pop_front();
            // The callback decides whether the name is accepted. When the queue runs out the
            // result is empty, which is the same as cancelling.
            if (ACanClose(n))
                return n;
        }
        return {};
    }
    void Warning(const std::string& ACaption, const std::string& AText) override {
        warnings.push_back(ACaption + ":" + AText);
    }
};

// Band "Codes" (No, 代码) and band "Values" (Int, Price, Date, Flag) over
// two rows; the second row's values are missing.
struct ExportGrid {
    // Declared before the grid so that it is destroyed after it; the grid holds only a plain
    // pointer to the report.
    std::unique_ptr<TPelmoReport> report;
    TZrURCReportGrid grid;
    // Day number 40000 is 2009-07-06. In the second row the empty text, 2147483647 and 65535 are
    // the missing values, while the price -1.25 is a real one.
    explicit ExportGrid(
        std::vector<std::vector<std::string>> ARows = {
            {"600000.SH", raw<std::int32_t>(123), raw<double>(9.5), raw<std::uint16_t>(40000), raw<std::uint8_t>(1)},
            {"", raw<std::int32_t>(2147483647), raw<double>(-1.25), raw<std::uint16_t>(65535), raw<std::uint8_t>(0)}}) {
        report = Decode(pelmo::encodeReport(
            2,
            {{"", pelmo::String}, {"", pelmo::Integer}, {"", pelmo::Double}, {"", pelmo::Char8Date}, {"", pelmo::Bool}},
            ARows));
        AddBand(grid, {"No", "代码"}, true, "Codes");
        AddBand(grid, {"Int", "Price", "Date", "Flag"}, false, "Values");
        grid.ShowBandCaption = true;
        grid.SetReport(report.get());
        grid.Bind();
    }
};

// Low byte first: 311 is 0x0137 and gives the bytes 37 01.
std::string i16(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string i32(int v) { return i16(v & 0xFFFF) + i16((v >> 16) & 0xFFFF); }
// One field descriptor of 32 bytes: 11 for the zero-padded name, 1 for the type, 2 + 2 for the
// position, 1 for the width, 1 for the decimals and 14 zeros.
std::string field(const std::string& name, char type, int pos, int width, int decimals) {
    std::string f = name;
    f.resize(11, '\0');
    return f + type + i16(pos) + std::string(2, '\0') + char(width) + char(decimals) + std::string(14, '\0');
}
// The text must not be longer than w, as the subtraction is unsigned.
std::string right(const std::string& s, int w) { return std::string(w - s.size(), ' ') + s; }
std::string left(const std::string& s, int w) { return s + std::string(w - s.size(), ' '); }

// A fixed day makes the header's date bytes predictable: 2026 - 1900 = 126, then 12 and 19.
TDateTime Pinned() { return core::format::EncodeDate(2026, 12, 19); }

TEST(URCExport, TheFixtureGridGivesTheseDbfBytes) {
    ExportGrid g;
    testkit::TempDir dir("urcdbf");
    FakeDialogs dialogs;
    dialogs.names = {(dir / "out.xls").string()};
    TZrURCExport exporter(dialogs);
    exporter.Today = &Pinned;
    const std::string written = exporter.ExportToDBF(&g.grid);
    // The extension the user typed is replaced, and no file is left under the typed name.
    EXPECT_EQ(written, (dir / "out.DBF").string());
    EXPECT_FALSE(fs::exists(dir / "out.xls"));

    // Five fields (the Boolean has none): header 32 × 5 + 33 = 193 bytes,
    // records 1 + 16 + 254 + 16 + 16 + 8 = 311 bytes; the year byte counts
    // from 1900.
    std::string want =
        std::string("\x03") + char(126) + char(12) + char(19) + i32(2) + i16(193) + i16(311) + std::string(20, '\0');
    // Positions start at 1 because byte 0 of a record is the deletion flag. Each next one adds the
    // previous width: 1 + 16 = 17, 17 + 254 = 271, then 287 and 303.
    want += field("Field_0_0", 'N', 1, 16, 0);
    want += field("Field_0_1", 'C', 17, 254, 0);
    want += field("Field_1_0", 'N', 271, 16, 0);
    want += field("Field_1_1", 'N', 287, 16, 4);
    want += field("Field_1_2", 'D', 303, 8, 0);
    want += '\x0D';
    // The leading blank marks a record that is not deleted. Integers too are expected with four
    // decimals within their 16 bytes.
    want += " " + right("1.0000", 16) + left("600000.SH", 254) + std::string(8, ' ') + "123.0000" +
            right("9.5000", 16) + "20090706";
    // Missing and blank values are null: blanks.
    want += " " + right("2.0000", 16) + std::string(254, ' ') + std::string(16, ' ') + right("-1.2500", 16) +
            std::string(8, ' ');
    want += '\x1A';
    EXPECT_EQ(dir.read("out.DBF"), want);
}

TEST(URCExport, EdgesOfTheDbfTable) {
    testkit::TempDir dir("urcdbf2");
    {
        // No rows (an owner's filter kept none): header, descriptors, 0x0D
        // and 0x1A only.
        ExportGrid g;
        // Cutting the row count down to the first data row leaves the header rows and no data.
        g.grid.SetRowCount(g.grid.FirstDataRow());
        FakeDialogs dialogs;
        dialogs.names = {(dir / "empty").string()};
        TZrURCExport exporter(dialogs);
        ASSERT_EQ(exporter.ExportToDBF(&g.grid), (dir / "empty.DBF").string());
        const int n = 5;
        // The header takes 32 × 5 + 33 = 193 bytes and the closing 0x1A one more, 194 in all.
        EXPECT_EQ(fs::file_size(dir / "empty.DBF"), 32u * n + 34);
    }
    {
        // A long text keeps 254 bytes; a number too wide loses decimals,
        // then turns to asterisks, logged.
        ExportGrid g(
            {{std::string(300, 'x'), raw<std::int32_t>(1), raw<double>(1e20), raw<std::uint16_t>(1),
              raw<std::uint8_t>(1)},
             {"y", raw<std::int32_t>(2), raw<double>(12345678901234.5), raw<std::uint16_t>(1), raw<std::uint8_t>(1)}});
        FakeDialogs dialogs;
        dialogs.names = {(dir / "wide.dbf").string()};
        TZrURCExport exporter(dialogs);
        ASSERT_FALSE(exporter.ExportToDBF(&g.grid).empty());
        const std::string bytes = dir.read("wide.DBF");
        // Skips the 193 header bytes and the first record's deletion flag.
        const std::size_t first = 193 + 1;
        EXPECT_EQ(bytes.substr(first + 16, 254), std::string(254, 'x'));
        EXPECT_EQ(bytes.substr(first + 16 + 254 + 16, 16), std::string(16, '*'));
        // One record of 311 bytes further on, then past the sequence number, the text and the
        // integer to the price.
        EXPECT_EQ(bytes.substr(first + 311 + 16 + 254 + 16, 16), "12345678901234.5");
    }
}

TEST(URCExport, NothingWithoutTheRightAndALockedFileKeepsTheDialog) {
    ExportGrid g;
    testkit::TempDir dir("urcdbf3");
    FakeDialogs none;
    // The right is checked before the dialog opens, for both formats, so the queued name is never
    // used.
    none.right = false;
    none.names = {(dir / "a").string()};
    TZrURCExport refused(none);
    EXPECT_EQ(refused.ExportToDBF(&g.grid), "");
    EXPECT_EQ(refused.ExportToExcel(false, &g.grid), "");
    EXPECT_EQ(none.asked, 0);
    EXPECT_TRUE(fs::is_empty(dir.path()));

    dir.write("locked.dbf", "old");
    // A flock belongs to the open file, so opening the path again, even in this process, meets the
    // lock. The descriptor has to stay open until the export is over, since closing it releases
    // the lock.
    const int fd = ::open((dir / "locked.dbf").c_str(), O_RDWR);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    FakeDialogs dialogs;
    dialogs.names = {(dir / "locked.dbf").string(), (dir / "free.dbf").string()};
    TZrURCExport exporter(dialogs);
    EXPECT_EQ(exporter.ExportToDBF(&g.grid), (dir / "free.DBF").string());
    EXPECT_EQ(dialogs.warnings, std::vector<std::string>{"错误:文件访问被拒绝，请重新指定文件"});
    ::close(fd);
}

TEST(URCExport, AFailedExportLeavesNoFile) {
    ExportGrid g;
    testkit::TempDir dir("urcdbf5");
    dir.write("taken", "a file where the folder should be");
    FakeDialogs dialogs;
    // The parent "taken" is an ordinary file, so nothing can be created beneath it and the write
    // must fail after the name was accepted.
    dialogs.names = {(dir / "taken" / "out.dbf").string()};
    TZrURCExport exporter(dialogs);
    EXPECT_EQ(exporter.ExportToDBF(&g.grid), "");
    EXPECT_EQ(dir.read("taken"), "a file where the folder should be");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path()))
        left.push_back(e.path().filename().string());
    // Neither an unfinished export nor a temporary file may remain beside the original.
    EXPECT_EQ(left, std::vector<std::string>{"taken"});
}

TEST(URCExport, NamesCutToTenBytesStayUnique) {
    ExportGrid g;
    auto table = BuildExportTable(g.grid, true);
    // The table itself keeps the Boolean, six fields in all; it is the DBF output that has five.
    ASSERT_EQ(table->FieldCount(), 6);
    EXPECT_EQ(table->Fields(5).DataType, exportwriters::ftBoolean);
    exportwriters::TExportDataSet set;
    // Both names are 11 bytes long and become "Field_10_1" when cut to ten. The second one then
    // gives up its last two bytes for "~1".
    set.AddField("Field_10_10", exportwriters::ftInteger);
    set.AddField("Field_10_11", exportwriters::ftInteger);
    set.AppendRecord({std::int64_t(1), std::int64_t(2)});
    testkit::TempDir dir("urcdbf4");
    exportwriters::TPelmoDBF dbf;
    ASSERT_TRUE(dbf.StartOut((dir / "n").string(), &set));
    const std::string bytes = dir.read("n.DBF");
    // The length is passed because the expected name includes its closing zero byte, where a plain
    // literal would stop.
    EXPECT_EQ(bytes.substr(32, 11), std::string("Field_10_1\0", 11));
    EXPECT_EQ(bytes.substr(64, 11), std::string("Field_10~1\0", 11));
    // An empty file name or a null data set is refused before any file is created.
    EXPECT_FALSE(dbf.StartOut("", &set));
    EXPECT_FALSE(dbf.StartOut((dir / "m").string(), nullptr));
    EXPECT_FALSE(fs::exists(dir / "m.DBF"));
}

TEST(URCExport, TheWorkbookGetsBandsCaptionsAndNumberFormats) {
    ExportGrid g;
    const exportwriters::TZrExcelCfgInfo cfg = TZrURCExport::ExcelConfig(g.grid);
    EXPECT_TRUE(cfg.IsShowBand);
    ASSERT_EQ(cfg.BandInfos().Count(), 2);
    EXPECT_EQ(cfg.BandInfos().GetItem(0)->Caption, "Codes");
    EXPECT_EQ(cfg.BandInfos().GetItem(1)->Caption, "Values");
    // The hidden column still occupies index 0 of its band, so the indexes of the configuration
    // and of the grid's band agree.
    EXPECT_FALSE(cfg.BandInfos().GetItem(0)->GetColumnInfo(0)->Visible);  // the sequence column
    EXPECT_EQ(cfg.BandInfos().GetItem(1)->GetColumnInfo(1)->Caption, "Price");
    EXPECT_EQ(cfg.BandInfos().GetItem(1)->GetColumnInfo(1)->Format, "#,##0.00");
    EXPECT_EQ(cfg.BandInfos().GetItem(1)->GetColumnInfo(0)->Format, "");
    EXPECT_EQ(cfg.FixedCols, g.grid.FixedCols() - 1);

    testkit::TempDir dir("urcxls");
    FakeDialogs dialogs;
    dialogs.names = {(dir / "book.xls").string()};
    TZrURCExport exporter(dialogs);
    EXPECT_EQ(exporter.ExportToExcel(false, &g.grid), (dir / "book.xls").string());
    EXPECT_GT(fs::file_size(dir / "book.xls"), 512u);
}

}  // namespace
}  // namespace reportcentre::tests
