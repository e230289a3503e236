// The updater's dialogs, and a compulsory update run in this process under
// the real progress dialog (offscreen).
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

#include "testkit/Paths.h"
#include "testkit/WaitFor.h"
#include "updater/LevelLog.h"
#include "updater/UpdaterUi.h"
#include "updater/ZelmUpdateApp.h"
#include "updater/tests/UpdaterRig.h"
#include "updater/ui/QtUpdaterUi.h"
#include "updater/ui/UpdaterDialogs.h"

using namespace updater;
using namespace updater::testing;
using updater::ui::CCnProductOldDlg;
using updater::ui::CProgressDlg;
namespace fs = std::filesystem;

namespace {

// The literals spell non-ASCII text as UTF-8 bytes, so the conversion is stated here and does not
// depend on the source file's encoding.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Pictures go beside the build's programs, for a person to look at.
fs::path picture(const char* name) { return testkit::binDir().parent_path() / name; }

// Drives the dialog by direct calls, without an event loop. The position and the bar are separate:
// five steps in a range of 0 to 3 give position 5, while the bar stays at 3.
TEST(Dialogs, TheProgressBarStaysFullPastItsRangeAndOnlyTheUpdateClosesIt) {
    CProgressDlg d;
    EXPECT_EQ(d.windowTitle(), u8("Zelm\xE8\xB5\x84\xE8\xAE\xAF"));
    // An empty caption is ignored, so the built-in title stays.
    d.SetDialogCaption(QString());
    EXPECT_EQ(d.windowTitle(), u8("Zelm\xE8\xB5\x84\xE8\xAE\xAF"));
    d.SetDialogCaption(u8("Term"));
    EXPECT_EQ(d.windowTitle(), u8("Term"));
    EXPECT_EQ(d.StatusLabel()->text(), QString());
    EXPECT_EQ(d.ProgressBar()->maximum(), 100);

    d.SetProgressRange(0, 3);
    for (int i = 0; i < 5; ++i)
        d.OnProgressMessage(kProgressStep);
    EXPECT_EQ(d.Position(), 5);
    EXPECT_EQ(d.ProgressBar()->value(), 3);

    d.show();
    // The dialog swallows reject(), so a user cannot dismiss it halfway through an update. Only
    // kProgressClose ends it, and it ends as Accepted.
    d.reject();  // Escape or the close box
    EXPECT_TRUE(d.isVisible());
    d.OnProgressMessage(kProgressClose);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// Saves the pictures and also checks that each dialog can be drawn at its full size.
TEST(Dialogs, PicturesOfTheProgressAndTooOldDialogs) {
    CProgressDlg progress;
    progress.SetProgressRange(0, 5);
    progress.OnProgressMessage(kProgressStep);
    progress.OnProgressMessage(kProgressStep);
    progress.SetStatusText(u8("download : bin\\a.dll"));
    CCnProductOldDlg old;
    old.SetAddress(u8("\xE7\xBD\x91\xE5\x9D\x80: www.term.test"));
    EXPECT_EQ(old.AddressLabel()->text(), u8("\xE7\xBD\x91\xE5\x9D\x80: www.term.test"));
    for (auto [dialog, name] : {std::pair<QDialog*, const char*>{&progress, "updater-dialog-136.png"},
                                std::pair<QDialog*, const char*>{&old, "updater-dialog-131.png"}}) {
        dialog->show();
        const QImage image = dialog->grab().toImage();
        ASSERT_FALSE(image.isNull()) << name;
        // QWidget::grab() returns device pixels, so this equality holds at a device pixel ratio of
        // 1.
        EXPECT_EQ(image.size(), dialog->size()) << name;
        ASSERT_TRUE(image.save(QString::fromStdString(picture(name).string()))) << name;
        dialog->hide();
    }
}

// The Qt windows, recording what the update asked of the progress dialog and
// taking a picture of it while it shows.
class RecordingUi : public IUpdaterUi {
public:
    // Wraps the real dialog in a recorder that notes each call and passes it on, so the update
    // runs against the Qt window itself and not a fake.
    std::unique_ptr<IProgressDlg> CreateProgressDlg(const std::string& caption) override {
        return std::make_unique<Progress>(qt.CreateProgressDlg(caption), *this);
    }
    void MessageBox(const std::string& caption, const std::string& text, bool errorIcon) override {
        qt.MessageBox(caption, text, errorIcon);
    }
    void ShowUpdateInfo(const std::string& caption) override { qt.ShowUpdateInfo(caption); }
    void ShowProductOld(bool chinese, const std::string& address) override { qt.ShowProductOld(chinese, address); }

    // Must stand before qt, which is built from it.
    LevelLog log;
    ui::QtUpdaterUi qt{log};
    // Atomic because the modal loop occupies the thread that called DoModal, and progress may be
    // posted from another one meanwhile. The -1 tells a range that was never set from a real one.
    std::atomic<int> high{-1};
    std::atomic<int> steps{0};
    std::atomic<bool> closed{false};
    QImage shown;

private:
    class Progress : public IProgressDlg {
    public:
        Progress(std::unique_ptr<IProgressDlg> inner, RecordingUi& ui) : inner_(std::move(inner)), ui_(ui) {}
        void SetRange(int low, int high) override {
            ui_.high = high;
            inner_->SetRange(low, high);
        }
        void SetStatusText(const std::string& text) override { inner_->SetStatusText(text); }
        void PostProgress(int wParam) override {
            if (wParam == kProgressClose)
                ui_.closed = true;
            else
                ++ui_.steps;
            inner_->PostProgress(wParam);
        }
        void DoModal() override {
            // Queued before DoModal is entered, since that call returns only once the dialog has
            // closed. The zero timer fires as soon as the modal loop handles events, when the
            // dialog has become the active modal widget.
            QTimer::singleShot(0, [this] {
                if (QWidget* w = QApplication::activeModalWidget())
                    ui_.shown = w->grab().toImage();
            });
            inner_->DoModal();
        }

    private:
        std::unique_ptr<IProgressDlg> inner_;
        RecordingUi& ui_;
    };
};

// Runs the update inside the test process on an installation with two old files. The files and
// settings are written first, and ApplyToProcess then makes this process use them; TearDown undoes
// that, so later tests are not affected.
class Compulsory : public ::testing::Test {
protected:
    void SetUp() override {
        rig.Write("bin/a.dll", "old a");
        rig.Write("bin/b.dll", "old b");
        // The dialog shows a moment before the work starts, as it does for a person.
        rig.SetSetting("Intervals", "ForegroundStartDelay", "300");
        rig.WriteUpgradeIni({}, {{"CompelUpdate", "1"}});
        rig.ApplyToProcess();
    }
    void TearDown() override { rig.RestoreProcess(); }

    // The app lives only for this call. Whatever a test checks afterwards is what the run left in
    // the rig and in ui.
    void runInProcess() {
        CZelmUpdateApp app(rig.InProcessPaths(), ui.log, ui);
        app.InitInstance();
    }
    std::vector<std::string> standinArgs() {
        // The main program is started as a process of its own and may record its arguments after
        // InitInstance has returned. If it never does, the list stays empty and the caller's
        // comparison fails.
        testkit::waitFor([&] { return !rig.StandinArgs().empty(); });
        return rig.StandinArgs();
    }

    UpdaterRig rig;
    RecordingUi ui;
};

TEST_F(Compulsory, DownloadsAndInstallsUnderTheDialogThenStartsTheMainProgram) {
    ListBuilder list;
    list.File("bin\\a.dll", "new a");
    list.File("bin\\b.dll", "new b");
    rig.Publish(list);
    runInProcess();
    // One step for the list, one per file fetched and one per file copied.
    EXPECT_EQ(ui.high, 2 * 2 + 1);
    EXPECT_EQ(ui.steps, 2 * 2 + 1);
    EXPECT_TRUE(ui.closed);
    ASSERT_FALSE(ui.shown.isNull());
    EXPECT_TRUE(ui.shown.save(QString::fromStdString(picture("updater-dialog-136-running.png").string())));
    EXPECT_EQ(rig.Read("bin/a.dll"), "new a");
    EXPECT_EQ(rig.Read("bin/b.dll"), "new b");
    // A compulsory update reports nothing: the next background run does.
    EXPECT_EQ(rig.Record("Status"), "31");
    EXPECT_TRUE(rig.ReportRequests().empty());
    EXPECT_EQ(standinArgs(), std::vector<std::string>{"/autologin"});
}

TEST_F(Compulsory, AFailedUpdateSaysSoAndStillStartsTheMainProgram) {
    ListBuilder list;
    // The digest belongs to other content than the file published, so the download fails its check
    // and the old a.dll must remain.
    list.File("bin\\a.dll", "new a").md5 = Md5Upper("other");
    rig.Publish(list);
    runInProcess();
    EXPECT_TRUE(ui.closed);
    EXPECT_EQ(rig.Read("bin/a.dll"), "old a");
    EXPECT_EQ(rig.Record("Status"), "2");
    EXPECT_NE(rig.Log().find("Message box(Term): \xE5\x8D\x87\xE7\xBA\xA7\xE5\xA4\xB1\xE8\xB4\xA5\xEF\xBC\x81"),
              std::string::npos)
        << rig.Log();
    // The main program starts after a failure too, with the same argument as after a success, so a
    // broken update does not lock the user out.
    EXPECT_EQ(standinArgs(), std::vector<std::string>{"/autologin"});
}

}  // namespace
