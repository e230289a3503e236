/*
 * Tests the switch dialog and its model against a real log manager on temporary installation and
 * user folders. The fixture writes a configuration with one log on and one off before it makes the
 * manager, since the manager reads its paths and switches in the constructor. The first test
 * clicks the form's controls and compares both the shown cells and the manager's state; the second
 * drives the model without a window.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <chrono>

#include "core/log/PlayLogModel.h"
#include "core/log/uZrlog.h"
#include "core/log/ui/uChangeLogState.h"
#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"

namespace {

class PlayLog : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept because the paths outlive the fixture; TearDown puts them back for later tests.
        saved_ = tools::CurrentPaths();
        tools::Configure({tmp_ / "inst", tmp_ / "user"});
        tmp_.write("inst/etc/HQ/LogConfig.xml",
                   "<Groups IsOpen=\"1\"><Group FileName=\"Quote\" IsOpen=\"1\"/>"
                   "<Group FileName=\"Sector\" IsOpen=\"0\"/></Groups>");
        mgr_ = zrMake<TZrLogMgr>();
    }
    void TearDown() override {
        // Released while tmp_ still exists, as the manager's destructor saves its configuration
        // into that folder.
        mgr_ = nullptr;
        tools::Configure(saved_);
    }
    std::string text(TfrmPlayLog& f, int row, int col) { return f.vstItem->topLevelItem(row)->text(col).toStdString(); }
    QColor colour(TfrmPlayLog& f, int row, int col) { return f.vstItem->topLevelItem(row)->foreground(col).color(); }

    testkit::TempDir tmp_;
    tools::Paths saved_;
    ZrPtr<TZrLogMgr> mgr_;
};

TEST_F(PlayLog, ShowsAndFlipsTheSwitches) {
    TfrmPlayLog form(nullptr, mgr_);
    EXPECT_EQ(form.windowTitle().toStdString(), "日志功能修改");
    EXPECT_EQ(form.Label1->text().toStdString(), "文件开关：");
    EXPECT_EQ(form.Button1->text().toStdString(), "关闭");
    ASSERT_EQ(form.vstItem->topLevelItemCount(), 2);
    EXPECT_EQ(text(form, 0, 0), "Quote");
    // Column 1 shows the log's own switch, column 2 whether it is in effect together with the
    // master switch.
    EXPECT_EQ(text(form, 0, 1), "打开");
    EXPECT_EQ(text(form, 0, 2), "开启");
    EXPECT_EQ(text(form, 0, 3), "打开日志");
    EXPECT_EQ(text(form, 1, 1), "关闭");
    EXPECT_EQ(colour(form, 0, 1), QColor(Qt::red));
    EXPECT_EQ(colour(form, 1, 1), QColor(Qt::green));
    EXPECT_EQ(colour(form, 1, 3), QColor(Qt::red));

    // Master off: columns 1 and 2 grey, every row's switch in effect "关闭".
    form.Button1->click();
    EXPECT_EQ(form.Button1->text().toStdString(), "打开");
    EXPECT_EQ(text(form, 0, 2), "关闭");
    EXPECT_EQ(colour(form, 0, 1), QColor(Qt::gray));
    EXPECT_EQ(colour(form, 0, 2), QColor(Qt::gray));
    // Record 0 is the master switch, so Sector, the second row, is record 2 further down.
    EXPECT_FALSE(mgr_->GetLogState()[0].m_bState);
    // A row cannot be flipped while the master is off.
    form.ItemColumClick(form.vstItem->topLevelItem(1), 1);
    EXPECT_EQ(text(form, 1, 1), "关闭");

    form.Button1->click();
    EXPECT_EQ(text(form, 0, 2), "开启");
    form.ItemColumClick(form.vstItem->topLevelItem(1), 1);
    EXPECT_EQ(text(form, 1, 1), "打开");
    EXPECT_EQ(text(form, 1, 2), "开启");
    EXPECT_TRUE(mgr_->GetLogState()[2].m_bState);
    form.ItemColumClick(form.vstItem->topLevelItem(1), 0);  // other columns do nothing
    EXPECT_EQ(text(form, 1, 1), "打开");

    // Reload picks up names added to the configuration.
    mgr_->ChangeList("Cloud", true, false);
    form.Button3->click();
    ASSERT_EQ(form.vstItem->topLevelItemCount(), 3);
    EXPECT_EQ(text(form, 2, 0), "Cloud");
    form.Button4->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(PlayLog, ModelForgetsADeletedLog) {
    TZrPlayLogModel model(mgr_);
    model.DeleteNode("Quote");
    ASSERT_EQ(model.Rows().size(), 1u);
    EXPECT_EQ(model.Rows()[0].name, "Sector");
    // The master record and Sector remain.
    EXPECT_EQ(mgr_->GetLogState().size(), 2u);
    EXPECT_EQ(model.LogFileOf(0), mgr_->GetFilePath() / "Sector.Log");
    // An index past the last row gives an empty path, which the dialog takes as nothing to open.
    EXPECT_EQ(model.LogFileOf(5), std::filesystem::path());
}

}  // namespace
