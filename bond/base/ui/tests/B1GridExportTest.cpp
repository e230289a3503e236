// A grid to a workbook: the file name checked before anything happens to a
// file, an existing file replaced only when the user agrees, the records.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"

namespace {

using namespace bond::base;
using namespace bond::base::ui;
namespace pelmo = testkit::pelmo;
namespace ew = exportwriters;

// Stands in for the user: SetUp swaps the save dialog and the message box for lambdas that answer
// from this state. `chosen` is the path picked, `replace` the answer to every box whatever its
// kind, and `messages` keeps each box as caption:text in the order shown.
struct Export : ::testing::Test {
    testkit::TempDir dir{"bondexport"};
    TZrB1Grid grid;
    std::filesystem::path chosen;
    std::vector<std::string> messages;
    bool replace = false;

    void SetUp() override {
        B1UiHooks().SaveFile = [this](QWidget*, const TZrB1SaveDialog& ADialog) {
            EXPECT_EQ(ADialog.DefaultExt, ".xls");
            EXPECT_EQ(ADialog.Filter, "Excel|*.xls");
            return chosen;
        };
        B1UiHooks().MessageBox = [this](QWidget*, const std::string& AText, const std::string& ACaption, TZrB1BoxKind) {
            messages.push_back(ACaption + ":" + AText);
            return replace;
        };
        // Six columns in two bands. The check box column and the one with v="0" are there to be
        // left out of the export, which leaves four.
        grid.LoadFromStream(R"(<g sb="1"><B n="债券"><C c="序号" no="1"/><C c="代码" n="code" t="ZX"/>
            <C c="选" n="pick" t="CHECK"/></B><B n="行情"><C c="价" n="p" dt="DOUBLE" df="2"/>
            <C c="日" n="d" dt="CHAR8DATE"/><C c="隐" n="h" v="0"/></B></g>)");
        screener::broker::TPelmoResponse r;
        r.Deserialize(pelmo::reportAnswer(
            pelmo::encodeReport(3, {{"code", pelmo::String}, {"p", pelmo::Double}, {"d", pelmo::Char8Date}},
                                {{"110003.SH", pelmo::raw(1234.5), pelmo::raw<std::uint16_t>(45000)},
                                 {"-", pelmo::raw(2.0), pelmo::raw<std::uint16_t>(65535)}})));
        // The names go in the order of the report's columns; the serial number column is filled
        // without one.
        grid.DecodeResponse({"code", "p", "d"}, r);
    }
    // The hooks outlive the fixture and their lambdas hold its `this`, so they must be put back
    // before it goes.
    void TearDown() override { ResetB1UiHooks(); }
};

TEST_F(Export, TheRecordsOfTheVisibleColumns) {
    const ew::TExportDataSet data = B1GridExportData(grid);
    ASSERT_EQ(data.FieldCount(), 4);  // no check box, no hidden column
    EXPECT_EQ(data.Fields(0).Name, "序号_0_0");
    // A field's name is its caption, band index and column index within the band: the price is
    // column 0 of band 1.
    EXPECT_EQ(data.Fields(2).Name, "价_1_0");
    ASSERT_EQ(data.RecordCount(), 2);
    EXPECT_EQ(std::get<std::int64_t>(data.Value(0, 0)), 1);
    EXPECT_EQ(std::get<std::string>(data.Value(0, 1)), "110003.SH");
    // Numbers of a configured format go with four decimals, dates dashed.
    EXPECT_EQ(std::get<std::string>(data.Value(0, 2)), "1,234.5000");
    // The report carries a 16-bit day number: 45000 days after 1899-12-30 is 2023-03-15.
    EXPECT_EQ(std::get<std::string>(data.Value(0, 3)), "2023-03-15");
    // "-" and null values leave their fields empty.
    EXPECT_TRUE(ew::IsUnassigned(data.Value(1, 1)));
    // This row's raw date is 65535, which reads as null.
    EXPECT_TRUE(ew::IsUnassigned(data.Value(1, 3)));
    // 0.125 is exact in binary, so this is a true tie, and it rounds up to 0.13. With an empty
    // format, as below, the number stays a number instead of becoming text.
    EXPECT_EQ(FormatB1ExportValue("2", b1dtDouble, 0.125), ew::TExportValue(std::string("0.13")));
    EXPECT_EQ(FormatB1ExportValue("", b1dtInteger, std::int64_t{5}), ew::TExportValue(std::int64_t{5}));
}

TEST_F(Export, ANameWithARefusedCharacterLeavesTheOldFileWhole) {
    chosen = dir / "a[1].xls";
    dir.write("a[1].xls", "old");
    // The user would agree, so only the name check can keep the old file.
    replace = true;
    EXPECT_FALSE(ExportB1GridToExcel(&grid, nullptr));
    EXPECT_EQ(dir.read("a[1].xls"), "old");
    // A single message shows that the name was refused before the question about replacing was
    // asked.
    EXPECT_EQ(messages, (std::vector<std::string>{"提示:" + InvalidFileNameMessage()}));
}

TEST_F(Export, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    chosen = dir / "bonds.xls";
    dir.write("bonds.xls", "old");
    EXPECT_FALSE(ExportB1GridToExcel(&grid, nullptr));
    EXPECT_EQ(dir.read("bonds.xls"), "old");
    EXPECT_EQ(messages, (std::vector<std::string>{"提示:该导出目录存在同文件名，是否要覆盖？"}));
    replace = true;
    ASSERT_TRUE(ExportB1GridToExcel(&grid, nullptr));
    // A compound document now: its signature first.
    EXPECT_EQ(dir.read("bonds.xls").substr(0, 4), "\xD0\xCF\x11\xE0");
    // Cancelled, or a grid without rows: nothing.
    chosen.clear();
    // An empty path from the save hook means the dialog was cancelled.
    EXPECT_FALSE(ExportB1GridToExcel(&grid, nullptr));
    TZrB1Grid empty;
    EXPECT_FALSE(ExportB1GridToExcel(&empty, nullptr));
}

TEST_F(Export, TheQtDialogsOfAnOwnerFreedWhileTheyAreUpAnswerNoAndNoFile) {
    // Brings back the real Qt dialogs in place of SetUp's lambdas.
    ResetB1UiHooks();
    // Kinds 0 to 2 are cast to the message box kinds; 3 stands for the save dialog.
    for (int kind = 0; kind < 4; ++kind) {
        QPointer<QWidget> owner(new QWidget);
        owner->show();
        // The page ends while the dialog runs its loop.
        bool shown = false;
        // The call below blocks in its own event loop, and that loop fires this timer. The timer
        // hangs on qApp, not on the owner it deletes.
        QTimer::singleShot(0, qApp, [&] {
            shown = QApplication::activeModalWidget() != nullptr;
            delete owner.data();
        });
        if (kind == 3) {
            EXPECT_TRUE(B1UiHooks().SaveFile(owner, {".xls", "Excel|*.xls", "a.xls"}).empty());
        } else {
            const auto box = static_cast<TZrB1BoxKind>(kind);
            // Only a question answers false when its owner goes; the other kinds still return
            // true.
            EXPECT_EQ(B1UiHooks().MessageBox(owner, "text", "提示", box), box != TZrB1BoxKind::Question) << kind;
        }
        EXPECT_TRUE(shown) << kind;
        EXPECT_FALSE(owner) << kind;
    }
}

// A box quotes what the service sent (an error text, a code): markup in it
// shows as its characters.
TEST_F(Export, TheQtBoxShowsItsTextAsPlainText) {
    ResetB1UiHooks();
    for (const std::string text : {"<b>x</b>", "<img src=\"file:///etc/x.png\">"}) {
        // Starts as a value the test does not expect, so a box that was never found fails the
        // check.
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        QTimer::singleShot(0, qApp, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                format = box->textFormat();
                shown = box->text();
                // Ends the box's loop; without it the call below would not return.
                box->accept();
            }
        });
        EXPECT_TRUE(B1UiHooks().MessageBox(nullptr, text, "提示", TZrB1BoxKind::Error));
        EXPECT_EQ(format, Qt::PlainText) << text;
        // text() gives back the string as set under any format, so the format check above is what
        // proves that markup is not rendered.
        EXPECT_EQ(shown.toStdString(), text);
    }
}

}  // namespace
