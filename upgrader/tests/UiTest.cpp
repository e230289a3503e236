// The message form and the window offscreen, and the program as a process.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/text/Text.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"
#include "upgrader/UpgradeConfig.h"
#include "upgrader/tests/UpgradeRig.h"
#include "upgrader/ui/BackgroundUpgradeForm.h"
#include "upgrader/ui/MessageBoxForm.h"

namespace fs = std::filesystem;
using namespace upgrader;
using upgrader::testing::UpgradeList;
using upgrader::testing::UpgradeRig;
using upgrader::ui::TfrmBackgroundUpgrade;
using upgrader::ui::TfrmMessageBox;
using namespace std::chrono_literals;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Pictures go beside the build's programs, for a person to look at.
fs::path picture(const char* name) { return testkit::binDir().parent_path() / name; }

std::vector<QString> shownButtons(const TfrmMessageBox& f) {
    std::vector<QString> out;
    for (QPushButton* b : {f.Button1, f.Button2, f.Button3})
        out.push_back(b->isVisibleTo(&f) ? b->text() : QString("-"));
    return out;
}

// Answers the next modal message form by the button's text.
void answerNextForm(const QString& button) {
    QTimer::singleShot(50, [button] {
        auto* form = dynamic_cast<TfrmMessageBox*>(QApplication::activeModalWidget());
        if (!form) {
            answerNextForm(button);
            return;
        }
        for (QPushButton* b : {form->Button1, form->Button2, form->Button3})
            if (b->isVisible() && b->text() == button) {
                b->click();
                return;
            }
    });
}

}  // namespace

TEST(MessageForm, ButtonSetsShowTheirButtonsInValueOrder) {
    UpgradeRig rig;
    const TZrZelmInfo info(std::nullopt);
    const struct {
        TButtonSet set;
        std::vector<QString> shown;
    } cases[] = {
        {1, {"-", u8("确定"), "-"}},
        {5, {u8("确定"), "-", u8("取消")}},
        {16, {"-", u8("确定"), "-"}},
        {96, {u8("是"), "-", u8("否")}},
        {2 | 8 | 64, {u8("忽略"), u8("退出"), u8("否")}},
        {0, {"-", "-", "-"}},
        {1 | 2 | 4 | 8, {"-", "-", "-"}},
    };
    for (const auto& c : cases) {
        TfrmMessageBox f("text", c.set, nullptr, info);
        EXPECT_EQ(shownButtons(f), c.shown) << int(c.set);
    }
    const std::pair<TButtonSet, int> results[] = {{1, mrOk},  {2, mrIgnore}, {4, mrCancel}, {8, mrOk},
                                                  {16, mrOk}, {32, mrOk},    {64, mrCancel}};
    for (const auto& [set, result] : results) {
        TfrmMessageBox f("text", set, nullptr, info);
        QTimer::singleShot(0, f.Button2, &QPushButton::click);
        EXPECT_EQ(f.exec(), result) << int(set);
    }
}

TEST(MessageForm, EscapeAnswersOnlyWhereACancellingButtonShows) {
    const TZrZelmInfo info(std::nullopt);
    TfrmMessageBox choice("text", kButtonsChoice, nullptr, info);
    QTimer::singleShot(0, &choice, [&] { QTest::keyClick(&choice, Qt::Key_Escape); });
    EXPECT_EQ(choice.exec(), mrCancel);

    TfrmMessageBox notice("text", kButtonsNotice, nullptr, info);
    notice.show();
    QTest::keyClick(&notice, Qt::Key_Escape);
    notice.close();  // nor does the title bar close it
    EXPECT_TRUE(notice.isVisible());
    notice.Button2->click();
    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(notice.result(), mrOk);
}

TEST(MessageForm, TextContactsAndCaption) {
    UpgradeRig rig;
    const TZrZelmInfo none(std::nullopt);
    TfrmMessageBox plain("文件不一致\r\n第二行", kButtonsError, nullptr, none);
    EXPECT_EQ(plain.windowTitle(), u8("Zelm资讯"));
    EXPECT_EQ(plain.mmInfo->toPlainText(), u8("亲爱的客户：\n    文件不一致\n第二行"));
    EXPECT_EQ(plain.lblZelmPhone1->text(), TfrmMessageBox::kHotline);
    EXPECT_EQ(plain.lblZelmEmail->text(), TfrmMessageBox::kServiceEmail);
    EXPECT_TRUE(plain.mmInfo->isReadOnly());

    // The file is in code page 936, as the installation ships it.
    rig.Write("etc/zelminfo.ini",
              platform::text::utf8ToCp936("[ZelmInfo]\r\nCompanyName=Acme 资讯\r\nPhone1=111\r\nblnShowUser=false\r\n"
                                          "[AgentInfo]\r\nName=Li\r\nMP=139\r\nEMail=li@acme.test\r\n"));
    const TZrZelmInfo info(rig.Root() / "etc" / "zelminfo.ini");
    TfrmMessageBox shown("m", kButtonsNotice, nullptr, info);
    EXPECT_EQ(shown.windowTitle(), u8("Acme 资讯"));
    EXPECT_EQ(shown.lblZelmPhone1->text(), "111");
    EXPECT_EQ(shown.lblZelmPhone2->text(), TfrmMessageBox::kSecondPhone);
    EXPECT_EQ(shown.lblAgentName->text(), "Li");
    // Without the account manager the service rows move into its column.
    EXPECT_FALSE(shown.Label1->isVisibleTo(&shown));
    EXPECT_FALSE(shown.lblAgentName->isVisibleTo(&shown));
    EXPECT_EQ(shown.Label4->x(), plain.Label1->x());
    EXPECT_EQ(shown.lblZelmPhone1->x(), plain.lblAgentName->x());
    EXPECT_EQ(shown.lblZelmPhone2->x(), plain.lblAgentMP->x());
    EXPECT_EQ(shown.Label5->y(), shown.Label4->y());
    EXPECT_EQ(shown.lblZelmEmail->y(), shown.lblZelmPhone1->y());
    const int row = plain.mmInfo->y() - shown.mmInfo->y();
    EXPECT_GT(row, 0);
    EXPECT_EQ(plain.bvl1->y() - shown.bvl1->y(), row);
    EXPECT_EQ(shown.mmInfo->height() - plain.mmInfo->height(), row);

    const TZrAgentInfo agent{"Wang", "138", "wang@acme.test"};
    TfrmMessageBox withAgent("m", kButtonsQuestion, &agent, none);
    EXPECT_EQ(withAgent.lblAgentName->text(), "Wang");
    EXPECT_EQ(withAgent.lblAgentEmail->text(), "wang@acme.test");
    EXPECT_TRUE(withAgent.grab().save(QString::fromStdString(picture("upgrader-message-form.png").string())));

    // The server's files and the agent's record are shown as written, never
    // as markup (an <img> would load what it names).
    rig.Write("etc/zelminfo.ini",
              "[ZelmInfo]\r\nPhone2=<img src=\"x.png\">\r\nEMail=<b>e</b>\r\n"
              "[AgentInfo]\r\nName=<i>n</i>\r\nMP=<u>1</u>\r\nEMail=<s>m</s>\r\n");
    const TZrZelmInfo marked(rig.Root() / "etc" / "zelminfo.ini");
    const TZrAgentInfo markedAgent{"<i>n</i>", "<img src=\"y.png\">", "<b>a</b>"};
    for (const TZrAgentInfo* a : {static_cast<const TZrAgentInfo*>(nullptr), &markedAgent}) {
        TfrmMessageBox form("m", kButtonsNotice, a, marked);
        for (QLabel* l : {form.lblZelmPhone1, form.lblZelmPhone2, form.lblZelmEmail, form.lblAgentName, form.lblAgentMP,
                          form.lblAgentEmail})
            EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->text().toStdString();
        EXPECT_EQ(form.lblZelmPhone2->text(), "<img src=\"x.png\">");
    }
}

TEST(Window, RefusingTheQuitQuestionKeepsTheRunAcceptingStopsIt) {
    UpgradeRig rig;
    rig.WriteUpgradeIni();
    rig.Write("etc/zelminfo.ini", "[ZelmInfo]\r\nCompanyName=Acme\r\n");
    testkit::HttpAnswer stall = testkit::httpAnswer(200, std::string(100000, 'x'), "application/octet-stream");
    stall.stallAfter = 10;
    rig.Server().answer("GET", "/Zelmnet/img/__sysfilelist.xml.bz2", stall);
    bool ended = false;
    {
        TfrmBackgroundUpgrade w(rig.Folders(), rig.Settings());
        w.SetOnFinished([&] { ended = true; });
        EXPECT_EQ(w.windowTitle(), u8("Zelm资讯在线升级程序"));
        EXPECT_EQ(w.lblInfo->text(), u8("正在升级"));
        EXPECT_EQ(w.mnuStopUpgrade->text(), u8("停止升级"));
        w.show();
        w.Start();
        ASSERT_TRUE(testkit::waitFor([&] {
            QApplication::processEvents();
            return rig.Server().requestCount() > 0;
        }));
        EXPECT_EQ(w.windowTitle(), u8("Acme在线升级程序"));
        w.progUpgrade->setValue(10);
        EXPECT_TRUE(w.grab().save(QString::fromStdString(picture("upgrader-window.png").string())));

        answerNextForm(u8("否"));
        w.mnuStopUpgradeClick();
        EXPECT_FALSE(w.Stopping());
        EXPECT_FALSE(w.Finished());

        answerNextForm(u8("是"));
        w.close();
        EXPECT_TRUE(w.Stopping());
        ASSERT_TRUE(testkit::waitFor([&] {
            QApplication::processEvents();
            return ended;
        }));
        EXPECT_TRUE(w.Finished());
    }
    EXPECT_FALSE(rig.Exists("upgrade/__sysfilelist.xml"));
}

TEST(Program, RunsOneUpgradeFromItsFolderAndEnds) {
    UpgradeRig rig;
    const fs::path program = rig.Root() / "bin" / "ZelmUpgrade";
    fs::copy_file(testkit::binDir() / "ZelmUpgrade", program);
    rig.WriteUpgradeIni();
    UpgradeList list;
    list.File("bin\\a.so.bz2", "new a");
    list.File("etc\\b.ini", "new b");
    rig.Publish(list);
    const fs::path tmp = rig.Root().parent_path();
    std::vector<std::string> env{"HOME=" + (tmp / "home").string(),
                                 "XDG_DATA_HOME=" + (tmp / "data").string(),
                                 "XDG_CONFIG_HOME=" + (tmp / "config").string(),
                                 "XDG_RUNTIME_DIR=" + (tmp / "run").string(),
                                 "QT_QPA_PLATFORM=offscreen",
                                 "LANG=C.UTF-8",
                                 "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program.string();
    std::string title;
    char* argv[] = {path.data(), title.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    const bool ended = testkit::waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 40s);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(rig.Read("bin/a.so"), "new a");
    EXPECT_EQ(rig.Read("etc/b.ini"), "new b");
    EXPECT_EQ(rig.Read("upgrade/__sysfilelist.xml"), list.Xml());
    EXPECT_EQ(rig.RequestsFor("/CustomerServiceWeb/UpgradeStatusUpdater.aspx").size(), 1u);
}
