// The export dialog: content and format rules, file checks, the limits of
// the formats, the export report's answer, and files left whole when the
// user says no or the export fails; the graph export dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <filesystem>

#include "core/format/UILanguage.h"
#include "export/writers/ExportHost.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/ui/tests/KovraExportFixture.h"
#include "kovra/ui/uZrKovraExport.h"
#include "kovra/ui/uZrKovraExportDlg.h"
#include "testkit/TempDir.h"

using namespace kovra;

namespace {

// Holds the grid, the frame and a temporary folder for the dialogs. Messages are collected instead
// of shown, so a test can check both their text and that none came.
class KovraExportDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSaved = core::format::UILanguageID();
        core::format::SwitchUILanguage(1033);
        // Yes/No questions get whatever Answer holds at that moment, so a test can change its mind
        // between two clicks; other messages get OK. The lambda captures the fixture, which is why
        // TearDown removes it.
        SetMessageNotifier([this](const std::string& AText, const std::string&, int AFlags) {
            Messages.push_back(AText);
            return (AFlags & kMsgYesNo) != 0 ? Answer : kMsgOk;
        });
        F.MonthlyAndQuarterly();
    }
    void TearDown() override {
        SetMessageNotifier(nullptr);
        core::format::SwitchUILanguage(FSaved);
    }

    // The format goes into the settings before the dialog is built, since the dialog starts from
    // them. The file name is typed after show, so that it is the name the dialog ends up with.
    std::unique_ptr<TfrmKovraExportDlg> open(TKovraExportFormat AFormat, const std::string& AFile) {
        F.Frame.Settings.ExportFormat = AFormat;
        auto dlg = std::make_unique<TfrmKovraExportDlg>(F.Grid, F.Frame);
        dlg->show();
        dlg->FileName()->setText(QString::fromStdString(AFile));
        return dlg;
    }

    int FSaved = 0;
    int Answer = kMsgYes;
    std::vector<std::string> Messages;
    TKovraExportFixture F;
    testkit::TempDir Dir{"kovraexportdlg"};
};

}  // namespace

TEST_F(KovraExportDlgTest, EachFormatSetsItsContentControlsAndExtension) {
    auto dlg = open(TKovraExportFormat::efExcel, (Dir / "out.txt").string());
    // The handler is called directly. It swaps the extension for the format's own, so out.txt
    // becomes out.xls.
    dlg->CBFormatClick();
    EXPECT_EQ(dlg->FileName()->text().toStdString(), (Dir / "out.xls").string());
    dlg->Format()->setCurrentIndex(2);  // dBase
    dlg->CBFormatClick();
    EXPECT_EQ(dlg->FileName()->text().toStdString(), (Dir / "out.DBF").string());
    EXPECT_TRUE(dlg->TableBox()->isChecked());
    EXPECT_FALSE(dlg->TableBox()->isEnabled());
    EXPECT_FALSE(dlg->GraphBox()->isChecked());
    EXPECT_FALSE(dlg->GraphBox()->isEnabled());
    EXPECT_FALSE(dlg->GraphWidth()->isEnabled());
    // A dBase file carries only the table, so the boxes are forced and locked and the content
    // follows them.
    EXPECT_EQ(dlg->ExportContent(), TKovraExportContent::ecTable);
    dlg->Format()->setCurrentIndex(1);  // the document: both boxes again
    dlg->CBFormatClick();
    EXPECT_EQ(dlg->FileName()->text().toStdString(), (Dir / "out.docx").string());
    EXPECT_TRUE(dlg->GraphBox()->isEnabled());
    dlg->GraphBox()->setChecked(true);
    // Ticking the graph box in code is followed by its click handler, after which the graph's size
    // can be edited.
    dlg->chkTableClick();
    EXPECT_EQ(dlg->ExportContent(), TKovraExportContent::ecTableAndGraph);
    EXPECT_TRUE(dlg->GraphWidth()->isEnabled());
    dlg->Format()->setCurrentIndex(3);  // the clipboard: radio buttons, no file
    dlg->CBFormatClick();
    EXPECT_TRUE(dlg->TableButton()->isVisibleTo(dlg.get()));
    EXPECT_FALSE(dlg->TableBox()->isVisibleTo(dlg.get()));
    EXPECT_FALSE(dlg->FileName()->isEnabled());
    EXPECT_FALSE(dlg->GraphWidth()->isEnabled());
}

// The form is laid out with its captions and the settings' controls before
// it first shows: where its buttons first appear is where they stay (a click
// aimed at OK from the first picture must not land on the box above it).
TEST_F(KovraExportDlgTest, TheFormShowsAtItsFinalLayout) {
    for (const TKovraExportFormat format : {TKovraExportFormat::efExcel, TKovraExportFormat::efClipboard}) {
        F.Frame.Settings.ExportFormat = format;
        TfrmKovraExportDlg dlg(F.Grid, F.Frame);
        dlg.show();
        // Taken straight after show, before the event loop has run. Posted layout requests are
        // then processed, and a form that was still settling would move its button or change its
        // size.
        const QRect ok = dlg.OKButton()->geometry();
        const QSize size = dlg.size();
        EXPECT_EQ(dlg.OKButton()->text(), QStringLiteral("&OK"));
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        EXPECT_EQ(dlg.OKButton()->geometry(), ok) << static_cast<int>(format);
        EXPECT_EQ(dlg.size(), size) << static_cast<int>(format);
    }
}

TEST_F(KovraExportDlgTest, TheClipboardNeedsNoNameAndWaitsForTheServiceToAccept) {
    // The frame keeps the report's callback in Pending instead of answering at once, which holds
    // the dialog in its waiting state for the checks below.
    F.Frame.AnswerLater = true;
    auto dlg = open(TKovraExportFormat::efClipboard, "");
    dlg->TableButton()->setChecked(true);
    dlg->chkTableClick();
    // Emptied first, so the text found at the end can only come from this export.
    QApplication::clipboard()->clear();
    dlg->BtnOKClick();
    ASSERT_EQ(F.Frame.Reported.size(), 1u);
    EXPECT_EQ(F.Frame.Reported[0], F.Grid.SeriesList);
    EXPECT_TRUE(dlg->IsValidating());
    EXPECT_FALSE(dlg->OKButton()->isEnabled());
    dlg->close();
    EXPECT_TRUE(dlg->isVisible());  // no closing while the report is out
    // A second click while waiting must not send a second report; the count stays at 1.
    dlg->BtnOKClick();
    EXPECT_EQ(F.Frame.Reported.size(), 1u);
    // Answer 1 accepts the report: only now is the table copied and the dialog closed.
    F.Frame.Pending(1);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Description\t")));
    EXPECT_EQ(F.Frame.Settings.ExportFormat, TKovraExportFormat::efClipboard);
}

TEST_F(KovraExportDlgTest, AnAnswerOtherThanOneEndsTheAttemptQuietly) {
    // Only the answer 1 lets an export go on. With 6 no file and no message appear, and the dialog
    // stays open and usable for another try.
    F.Frame.AnswerCode = 6;
    const std::string file = (Dir / "refused.xls").string();
    auto dlg = open(TKovraExportFormat::efExcel, file);
    dlg->BtnOKClick();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->OKButton()->isEnabled());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(KovraExportDlgTest, FileChecksRefuseEmptyNamesAndBadCharactersAndMakeFolders) {
    // A name of spaces alone counts as empty.
    auto dlg = open(TKovraExportFormat::efExcel, "  ");
    dlg->BtnOKClick();
    EXPECT_EQ(Messages, std::vector<std::string>{"Invalid filename!"});
    Messages.clear();
    dlg->FileName()->setText(QString::fromStdString((Dir / "a|b.xls").string()));
    dlg->BtnOKClick();
    EXPECT_EQ(Messages, std::vector<std::string>{"invalid char exists in filename"});
    // Both refusals come before the export report, so a bad name is never reported to the service.
    EXPECT_TRUE(F.Frame.Reported.empty());
    Messages.clear();
    // Neither folder exists yet; the dialog makes both, and remembers the deeper one as the last
    // export path.
    const std::string nested = (Dir / "new" / "deeper" / "out.xls").string();
    dlg->FileName()->setText(QString::fromStdString(nested));
    dlg->BtnOKClick();
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(std::filesystem::exists(nested));
    EXPECT_EQ(F.Frame.Settings.LastExportPath, (Dir / "new" / "deeper").string());
}

TEST_F(KovraExportDlgTest, TheFormatsLimitsRefuseWideGridsForTheWorkbookAndTheDocument) {
    // Two series plus nine make eleven columns, too many for the document, while the workbook
    // below takes the same grid.
    F.AddSeries(9);  // eleven grid columns
    auto word = open(TKovraExportFormat::efWord, (Dir / "wide.docx").string());
    word->BtnOKClick();
    EXPECT_EQ(Messages, std::vector<std::string>{"Column count too large!"});
    EXPECT_FALSE(std::filesystem::exists(Dir / "wide.docx"));
    Messages.clear();
    auto excel = open(TKovraExportFormat::efExcel, (Dir / "wide.xls").string());
    excel->BtnOKClick();
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(std::filesystem::exists(Dir / "wide.xls"));
    // 11 + 246 = 257, one column past the workbook's limit of 256.
    F.AddSeries(246);  // 257 data columns
    Messages.clear();
    auto wider = open(TKovraExportFormat::efExcel, (Dir / "wider.xls").string());
    wider->BtnOKClick();
    EXPECT_EQ(Messages, std::vector<std::string>{"Column count exceed 256!"});
    EXPECT_FALSE(std::filesystem::exists(Dir / "wider.xls"));
}

TEST_F(KovraExportDlgTest, NoAtTheOverwriteQuestionAndAFailedExportLeaveTheOldFile) {
    const std::string old = "the old file";
    const std::string file = (Dir / "kept.xls").string();
    Dir.write("kept.xls", old);
    Answer = kMsgNo;
    auto dlg = open(TKovraExportFormat::efExcel, file);
    dlg->BtnOKClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("already exist"), std::string::npos);
    EXPECT_EQ(Dir.read("kept.xls"), old);
    // The overwrite question comes before the report, so answering No means nothing was reported.
    EXPECT_TRUE(F.Frame.Reported.empty());
    // A name the folder holds but whose temporary file it cannot: the export
    // fails after the checks, tells the user and keeps the file.
    Answer = kMsgYes;
    Messages.clear();
    // 246 letters and the extension make 250 characters, which fits the usual limit of 255 for a
    // file name but leaves only five for anything a temporary name adds.
    const std::string longName = std::string(246, 'k') + ".xls";
    Dir.write(longName, old);
    dlg->FileName()->setText(QString::fromStdString((Dir / longName).string()));
    dlg->BtnOKClick();
    // The first message is the overwrite question, answered Yes, and the second is the error. The
    // rfind from position 0 tests that the text starts with the given words.
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1].rfind("Error occured:", 0), 0u);
    EXPECT_EQ(Dir.read(longName), old);
    EXPECT_TRUE(dlg->isVisible());
    // Yes replaces it once the export is complete.
    Messages.clear();
    // The same dialog is used again, which shows that a failed export leaves it able to run
    // another.
    dlg->FileName()->setText(QString::fromStdString(file));
    dlg->BtnOKClick();
    EXPECT_NE(Dir.read("kept.xls"), old);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(KovraExportDlgTest, UseForNewExportAlsoSetsTheProfile) {
    TZrKovraProfile profile(Dir / "kovra.ini", Dir / "FullChart.ini", {});
    F.Frame.Profile = &profile;
    // The name is given without an extension, and the file is found as out.DBF.
    auto dlg = open(TKovraExportFormat::efDBF, (Dir / "out").string());
    dlg->ForDefault()->setChecked(true);
    dlg->BtnOKClick();
    EXPECT_EQ(profile.ExportFormat, TKovraExportFormat::efDBF);
    // A finished dBase export tells the user so, unlike the workbook exports in these tests, which
    // end without a message.
    EXPECT_EQ(Messages, std::vector<std::string>{"Export finished!"});
    EXPECT_TRUE(std::filesystem::exists(Dir / "out.DBF"));
}

TEST_F(KovraExportDlgTest, TheGraphExportPutsTheChartOnTheClipboard) {
    TfrmKovraGraphExpDlg dlg(F.Frame);
    dlg.show();
    EXPECT_TRUE(dlg.WordButton()->isChecked());
    dlg.ClipboardButton()->setChecked(true);
    QApplication::clipboard()->clear();
    dlg.BtnOKClick();
    // The clipboard was emptied above, so an image of this size must be the chart just exported.
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(400, 300));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The workbook holds 65536 rows: a grid whose rows, title lines and source
// line pass that is refused before anything is written; one that fits
// exactly is written. Day numbers reach 65535, so a series of every day
// makes the longest grid (65536 rows with its header).
TEST_F(KovraExportDlgTest, AGridIsRefusedForTheWorkbookWhenTheSheetWouldPassItsLastRow) {
    // Swaps the last series for one with an observation on each day from 1 to ALast. The owner
    // list and the grid's list are shortened together to stay in step, and the grid is bound again
    // to count its new rows.
    const auto daily = [this](int ALast) {
        TKovraObsList days;
        for (int d = 1; d <= ALast; ++d)
            days.push_back(kovra::testing::Ob(d % 100, d, d));
        F.Owned.pop_back();
        F.Grid.SeriesList.pop_back();
        F.own(kovra::testing::MakeSeries("DAY", TZrKovraFreqType::ftEveryday, std::move(days)),
              TZrKovraDataFormatType::dftFixed, 2);
        F.Grid.Bind(true);
    };
    // An empty series to start with: the first call of daily removes the last series, and without
    // this one it would take the quarterly series away.
    F.own(kovra::testing::MakeSeries("DAY", TZrKovraFreqType::ftEveryday), TZrKovraDataFormatType::dftFixed, 2);
    daily(65535);
    // 65535 days and the header. The total also shows that the other two series add no rows, as
    // their dates fall on days already listed.
    ASSERT_EQ(F.Grid.RowCount(), 65536);
    TExportTitleOption3 fallback;
    const TExportTitleOption3* titles = F.Frame.State() != nullptr ? &F.Frame.State()->TitleOption : &fallback;
    // The number of sheet rows beyond the grid's own, taken by the title and source lines. It is
    // measured, not written as a constant, so the test follows the title options in use.
    const int extra = KovraWorkbookLastRow(F.Grid, titles) - F.Grid.RowCount();
    ASSERT_GT(extra, 1);
    auto dlg = open(TKovraExportFormat::efExcel, (Dir / "long.xls").string());
    dlg->BtnOKClick();
    EXPECT_EQ(Messages, std::vector<std::string>{"Row count exceed 65536!"});
    EXPECT_FALSE(std::filesystem::exists(Dir / "long.xls"));
    Messages.clear();
    // Leaves exactly enough room: if extra were 5, there would be 65530 days, 65531 grid rows with
    // the header, and a last sheet row of 65536.
    daily(65535 - extra);
    ASSERT_EQ(KovraWorkbookLastRow(F.Grid, titles), 65536);
    auto fits = open(TKovraExportFormat::efExcel, (Dir / "fits.xls").string());
    fits->BtnOKClick();
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    // 520000 bytes, eight for each of 65000 rows: a file with only titles or a cut-off table would
    // be smaller.
    EXPECT_GT(std::filesystem::file_size(Dir / "fits.xls"), 65000u * 8);
}
