/*
 * Exercises the layout designer end to end: a fixture writes a small layout file into a temporary
 * user folder, opens the designer on it, calls its handlers or sends it events, and checks the
 * widgets, the layout in memory and the file read back. The fake master page supplies the command
 * registry and stands in for the smart input. Message boxes are replaced by a recorder, except in
 * the last test, which needs a real modal box. The last two tests delete the designer from inside
 * a nested call to check that its handlers stop there.
 */
#include "shell/dialogs/ufrmLayoutDesigner.h"

#include "core/commands/ZrCommand.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/layout/ZrMacroHelper.h"
#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"
#include "testkit/WhenModal.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// A registry keyed by command ID, which holds borrowed pointers. Lookup by ID is the one that
// answers; lookup by position or name gives null, and the DoXxx calls do nothing.
class Commands : public TZrRefCounted, public IZrCommand {
public:
    std::map<std::uint32_t, TZrCommand*> byId;
    TStringList prohibited;
    std::int32_t GetCount() override { return std::int32_t(byId.size()); }
    TZrCommand* GetCommand(std::int32_t) override { return nullptr; }
    TZrCommand* GetCommandByID(std::uint32_t id) override {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }
    TZrCommand* GetCommandByName(const std::string&) override { return nullptr; }
    // Registering a second command with the same ID replaces the first.
    void RegisterCommand(TZrCommand* c) override { byId[c->CommandID()] = c; }
    void RemoveCommand(TZrCommand* c) override { byId.erase(c->CommandID()); }
    void DoCommand(std::uint32_t, TZrParamInfo*) override {}
    void DoCommand(const std::string&, TZrParamInfo*) override {}
    void DoNextCommand() override {}
    void DoPriorCommand() override {}
    void DoFirstCommand() override {}
    void DoLastCommand() override {}
    void DoHomeCommand() override {}
    TStringList& GetProhibitList() override { return prohibited; }
};

// Records the smart input it is asked for and answers with `choice`.
class MasterPage : public zrfakes::MasterPage {
public:
    ZrPtr<Commands> commands = zrMake<Commands>();
    std::vector<char32_t> keys;
    // Starts at a value other than the expected anBottomRight, so the check proves that the
    // designer passed the anchor.
    TZrAnchor lastAnchor = anTopLeft;
    ZrPtr<IZrCommand> GetCommands() override { return commands; }
    TZrCommand* ShowSmartInputEx(TPoint, TZrAnchor a, char32_t c, bool) override {
        // The key is recorded before `during` runs, so it is kept even when that callback deletes
        // the caller. Nothing of the caller is used after it.
        keys.push_back(c);
        lastAnchor = a;
        if (during)
            during();
        return choice;
    }
    // Runs inside the smart input, as a close of the owner would.
    std::function<void()> during;
};

// Each test gets its own folder, master page and message list. The designer is opened by the test
// itself, after the layout file has been written and the captions set.
class LayoutDesignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Paths must be redirected before the first GetUserPath, and the folder for "u1" must
        // exist before a layout is written: a save into a missing folder fails, as one test below
        // relies on.
        tools::Configure({dir / "inst", dir / "user"});
        std::filesystem::create_directories(tools::GetUserPath("u1"));
        page->commands->RegisterCommand(&quote);
        page->commands->RegisterCommand(&chart);
    }
    // Drops the redirected paths, so that a later test does not work with a folder that is gone.
    void TearDown() override { tools::Configure({}); }

    // Two monitors, master pages 0 and 1 on the first, 2 on the second.
    void WriteLayout(std::vector<std::uint8_t> ABind, std::uint32_t AFirstCommand = 2001) {
        TZrLayoutInfo layout;
        TZrMonitorItem* m1 = layout.AddMonitorItem();
        TZrMonitorItem* m2 = layout.AddMonitorItem();
        for (int i = 0; i < 3; ++i) {
            TZrMPInfoItem* mp = layout.AddMPItem();
            // Only the first master page gets a command, so one layout shows both a command's
            // caption and the placeholder for none.
            if (i == 0) {
                auto cmd = std::make_unique<TZrCmdItem>();
                cmd->FID = AFirstCommand;
                mp->AddCmdItem(std::move(cmd));
            }
            (i < 2 ? m1 : m2)->AddMP(mp);
        }
        // The first byte is the position of the main form and the rest are the positions of the
        // forms bound to it. An empty vector means no binding.
        layout.MPBindInfo = std::move(ABind);
        TZrLayoutInfoWriter::WriteLayoutInfo("u1", layout);
    }
    std::unique_ptr<TfrmLayoutDesigner> Open() {
        auto d = std::make_unique<TfrmLayoutDesigner>(nullptr, page.get(), "u1", 2);
        // Takes the place of the modal box, so a handler returns at once. Each message is kept as
        // "caption:text", and `answer` decides the yes/no questions.
        d->MessageBox = [this](const QString& t, const QString& c, bool yesNo) {
            messages.push_back((c + ":" + t).toStdString());
            return yesNo ? answer : int(QMessageBox::Ok);
        };
        return d;
    }
    static QStringList Texts(QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }

    testkit::TempDir dir{"designer"};
    ZrPtr<MasterPage> page = zrMake<MasterPage>();
    // The registry stores the addresses of these two, so they have to live as long as the designer
    // under test.
    TZrCommand quote{2001, "Quote", ""};
    TZrCommand chart{2002, "Chart", ""};
    std::vector<std::string> messages;
    int answer = QMessageBox::Yes;
};

}  // namespace

TEST_F(LayoutDesignerTest, TreeAndListsShowTheLayout) {
    // The caption is set before Open, because the row texts are built in the designer's
    // constructor.
    quote.SetCaption("行情");
    WriteLayout({});
    auto d = Open();
    ASSERT_EQ(d->tvMPInfo->topLevelItemCount(), 2);
    EXPECT_EQ(d->tvMPInfo->topLevelItem(0)->text(0), QString::fromUtf8("显示器 1"));
    EXPECT_EQ(d->tvMPInfo->topLevelItem(1)->text(0), QString::fromUtf8("显示器 2"));
    ASSERT_EQ(d->tvMPInfo->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(d->tvMPInfo->topLevelItem(0)->child(0)->text(0), QString::fromUtf8("窗体 [行情]"));
    EXPECT_EQ(d->tvMPInfo->topLevelItem(0)->child(1)->text(0), QString::fromUtf8("窗体 [<未定义命令>]"));
    EXPECT_EQ(d->lbAll->count(), 3);
    EXPECT_EQ(d->lblMain->text(), QString::fromUtf8("<未设置>"));
    EXPECT_EQ(d->PageControl1->currentIndex(), 0);
}

TEST_F(LayoutDesignerTest, UnknownCommandShowsUndefined) {
    // 7777 is not registered, so the lookup gives null and the row falls back to the same
    // placeholder as a form without a command.
    WriteLayout({}, 7777);
    auto d = Open();
    EXPECT_EQ(d->tvMPInfo->topLevelItem(0)->child(0)->text(0), QString::fromUtf8("窗体 [<未定义命令>]"));
}

TEST_F(LayoutDesignerTest, SavedBindingReadsBackTheSame) {
    WriteLayout({});
    {
        auto d = Open();
        d->lbAll->setCurrentRow(2);
        d->btnBindClick();  // no main form yet: nothing
        EXPECT_EQ(d->lbBinds->count(), 0);
        // Row 2 is still current in the full list, so form 2 becomes the main form.
        d->btnSetMainClick();
        d->lbAll->setCurrentRow(0);
        d->btnBindClick();
        d->btnBindClick();  // bound once only
        d->lbAll->setCurrentRow(2);
        d->btnBindClick();  // the main form itself: no
        d->lbAll->setCurrentRow(1);
        d->btnBindClick();
        EXPECT_EQ(d->lbBinds->count(), 2);
        ASSERT_TRUE(d->btnSaveClick());
    }
    auto layout = TZrLayoutInfoReader::ReadLayoutInfo("u1", 2);
    // The main form 2 comes first, then forms 0 and 1 in the order they were bound. The repeated
    // bind of 0 and the attempt to bind 2 to itself leave no trace.
    EXPECT_EQ(layout->MPBindInfo, (std::vector<std::uint8_t>{2, 0, 1}));
    auto d = Open();
    EXPECT_EQ(d->MainItem(), d->Layout()->GetMPItem(2));
    EXPECT_EQ(d->lblMain->text(), QString::fromUtf8("窗体 [<未定义命令>]"));
    EXPECT_EQ(Texts(d->lbBinds).size(), 2);

    // Making a bound form the main form takes it out of the bound list.
    d->lbAll->setCurrentRow(0);
    // Form 0 was bound to form 2 and now becomes the main form, so only form 1 stays in the bound
    // list.
    d->btnSetMainClick();
    EXPECT_EQ(d->lbBinds->count(), 1);
    d->lbBinds->setCurrentRow(0);
    d->btnUnbindClick();
    EXPECT_EQ(d->lbBinds->count(), 0);
    // A main form without bound forms is no binding.
    ASSERT_TRUE(d->btnSaveClick());
    EXPECT_TRUE(TZrLayoutInfoReader::ReadLayoutInfo("u1", 2)->MPBindInfo.empty());
}

TEST_F(LayoutDesignerTest, StaleBindBytesAreSkipped) {
    WriteLayout({9, 0});  // main form 9 does not exist
    auto d = Open();
    EXPECT_EQ(d->MainItem(), nullptr);
    EXPECT_EQ(d->lbBinds->count(), 0);
    // With three forms, main form 1 is valid, 7 and 200 are out of range, and 0 is kept: one bound
    // form. In the case above, the valid 0 is dropped as well, because its main form is missing.
    WriteLayout({1, 7, 0, 200});
    auto e = Open();
    EXPECT_EQ(e->MainItem(), e->Layout()->GetMPItem(1));
    EXPECT_EQ(e->lbBinds->count(), 1);
}

TEST_F(LayoutDesignerTest, AddAndDeleteMasterPages) {
    WriteLayout({0, 1});
    auto d = Open();
    d->tvMPInfo->setCurrentItem(d->tvMPInfo->topLevelItem(0)->child(0));
    d->btnAddClick();  // a master page is selected: nothing
    EXPECT_EQ(d->Layout()->MPCount(), 3);
    // The second monitor already holds one form, so the new one appears as its child 1.
    d->tvMPInfo->setCurrentItem(d->tvMPInfo->topLevelItem(1));
    d->btnAddClick();
    EXPECT_EQ(d->Layout()->MPCount(), 4);
    EXPECT_EQ(d->tvMPInfo->topLevelItem(1)->child(1)->text(0), QString::fromUtf8("窗体 [<未定义命令>]"));
    EXPECT_EQ(d->lbAll->count(), 4);

    // Deleting the main form asks, then clears the binding.
    d->tvMPInfo->setCurrentItem(d->tvMPInfo->topLevelItem(0)->child(0));
    answer = QMessageBox::No;
    d->btnDelClick();
    EXPECT_EQ(d->Layout()->MPCount(), 4);
    answer = QMessageBox::Yes;
    d->btnDelClick();
    EXPECT_EQ(d->Layout()->MPCount(), 3);
    EXPECT_EQ(d->MainItem(), nullptr);
    EXPECT_EQ(d->lbBinds->count(), 0);
    EXPECT_EQ(d->lbAll->count(), 3);
    EXPECT_EQ(messages.back(), "确认:确定要删除该主窗体吗？");

    // A new master page without a command is saved with none.
    ASSERT_TRUE(d->btnSaveClick());
    auto back = TZrLayoutInfoReader::ReadLayoutInfo("u1", 2);
    ASSERT_EQ(back->MPCount(), 3);
    // With old form 0 gone, old forms 1 and 2 move to positions 0 and 1, and the added form is at
    // 2.
    EXPECT_EQ(back->GetMPItem(2)->CmdCount(), 0);
}

TEST_F(LayoutDesignerTest, LastMasterPageCannotGo) {
    TZrLayoutInfo one;
    // One form in the whole layout, on one monitor, although the designer is opened for two.
    one.AddMonitorItem()->AddMP(one.AddMPItem());
    TZrLayoutInfoWriter::WriteLayoutInfo("u1", one);
    auto d = Open();
    d->tvMPInfo->setCurrentItem(d->tvMPInfo->topLevelItem(0)->child(0));
    d->btnDelClick();
    EXPECT_EQ(d->Layout()->MPCount(), 1);
    // Exactly one message: the refusal comes before the question, so nobody is asked to confirm a
    // deletion that cannot happen.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "错误:应用程序至少应该包含一个主窗体！");
}

TEST_F(LayoutDesignerTest, KeysOpenSmartInputAndNeverReachTheMasterPage) {
    chart.SetCaption("图表");
    WriteLayout({1, 0});
    auto d = Open();
    page->capture = true;
    // Activation is sent by hand, because the designer is never shown in this test. Capture is
    // switched on first, so that turning it off is a visible change.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(d.get(), &activate);
    EXPECT_FALSE(page->capture);

    // No master page selected: the choice goes nowhere.
    page->choice = &chart;
    QTest::keyClick(d->edtCommand, Qt::Key_6);
    EXPECT_EQ(page->keys, (std::vector<char32_t>{U'6'}));
    EXPECT_EQ(page->lastAnchor, anBottomRight);
    EXPECT_TRUE(d->edtCommand->text().isEmpty());  // the key is consumed
    // A key without a character opens nothing.
    QTest::keyClick(d->edtCommand, Qt::Key_Shift);
    QTest::keyClick(d->edtCommand, Qt::Key_Left);
    // Still one: both keys carry no text, so the filter swallows them without calling the smart
    // input.
    EXPECT_EQ(page->keys.size(), 1u);

    d->tvMPInfo->setCurrentItem(d->tvMPInfo->topLevelItem(0)->child(1));
    // A keypad digit is taken from its key code, and must arrive as the same character as the
    // digit in the main row.
    QTest::keyClick(d->edtCommand, Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(page->keys.back(), U'3');
    EXPECT_EQ(d->tvMPInfo->topLevelItem(0)->child(1)->text(0), QString::fromUtf8("窗体 [图表]"));
    EXPECT_EQ(d->lbAll->item(1)->text(), QString::fromUtf8("窗体 [图表]"));
    EXPECT_EQ(d->lblMain->text(), QString::fromUtf8("窗体 [图表]"));  // master page 1 is the main form
    // The form had no command, so one is added. For a form that has one, the ID of the first
    // command is replaced instead.
    ASSERT_EQ(d->Layout()->GetMPItem(1)->CmdCount(), 1);
    EXPECT_EQ(d->Layout()->GetMPItem(1)->GetCmdItem(0)->ID(), 2002u);

    // Cancelled: nothing changes.
    page->choice = nullptr;
    d->tvMPInfo->setCurrentItem(d->tvMPInfo->topLevelItem(0)->child(0));
    QTest::keyClick(d->edtCommand, Qt::Key_A);
    // The smart input opened but gave null, so form 0 keeps its command 2001.
    EXPECT_EQ(d->Layout()->GetMPItem(0)->GetCmdItem(0)->ID(), 2001u);

    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(d.get(), &deactivate);
    EXPECT_TRUE(page->capture);
}

TEST_F(LayoutDesignerTest, AFailedSaveKeepsTheDesignerOpenWithAMessage) {
    WriteLayout({});
    auto d = Open();
    // Removed after the layout has been read, so opening succeeds and only the write fails.
    std::filesystem::remove_all(tools::GetUserPath("u1"));
    EXPECT_FALSE(d->btnSaveClick());
    ASSERT_EQ(messages.size(), 1u);
    // Only the caption is checked, as a prefix; the text after it comes from the exception.
    EXPECT_EQ(messages[0].rfind("错误:", 0), 0u);
}

// The designer freed while the smart input is up is not touched after it.
TEST_F(LayoutDesignerTest, TheDesignerFreedDuringTheSmartInputIsNotTouchedAfter) {
    WriteLayout({});
    // Held by QPointer, which turns null when the object is deleted, and allocated without an
    // owner because the callback deletes it.
    QPointer<TfrmLayoutDesigner> d = new TfrmLayoutDesigner(nullptr, page.get(), "u1", 2);
    d->tvMPInfo->setCurrentItem(d->tvMPInfo->topLevelItem(0)->child(1));
    // A real command is returned after the deletion, so a handler that went on would have
    // something to write into the freed form.
    page->choice = &chart;
    page->during = [&] { delete d.data(); };
    // Called directly and not through a key event, so no event is being delivered to a child
    // widget while the designer is deleted.
    d->edtCommandKeyDown(U'6');
    page->during = nullptr;
    EXPECT_FALSE(d);
}

// The designer freed while it asks whether a form goes (its owner closed
// meanwhile) frees the question once and changes nothing after it.
TEST_F(LayoutDesignerTest, TheDesignerFreedWhileItAsksIsNotTouchedAfter) {
    WriteLayout({});
    // Not made through Open(), so the designer keeps its own MessageBox and shows a real box.
    QPointer<TfrmLayoutDesigner> d = new TfrmLayoutDesigner(nullptr, page.get(), "u1", 2);
    d->show();
    d->tvMPInfo->setCurrentItem(d->tvMPInfo->topLevelItem(0)->child(1));
    QString asked;
    // Has to be set up before btnDelClick, which blocks until the box is gone. The text is copied
    // before the deletion, which may take the box with it.
    testkit::whenModal([&](QWidget* AModal) {
        if (auto* box = dynamic_cast<QMessageBox*>(AModal))
            asked = box->text();
        delete d.data();
    });
    d->btnDelClick();
    EXPECT_EQ(asked, QString::fromUtf8("确定要删除该主窗体吗？"));
    EXPECT_FALSE(d);
}
