/*
 * Drives the alert pop-up and the settings dialog as real Qt widgets, with recorders in place of
 * the command manager, the quotes command, the smart input, the browser and the sound player.
 * SetUp puts the recorders into the context, a test then registers a manager in the cache, and the
 * dialog takes it from there, so Registered() has to run before Dialog(). Clicks, keys and quotes
 * go in at one end; the results are read from the widgets, the manager's items, the recorders and
 * the files in the test directory. Two of the tests also save a screenshot.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest/QTest>

#include "core/commands/ZrCommand.h"
#include "core/contracts/IPagr.h"
#include "core/infofiles/uZrPositionUtils.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "platform/sound/Sound.h"
#include "quotes/addin/alerts/tests/AlertsFixture.h"
#include "quotes/addin/alerts/ui/FrmInvestAssist.h"
#include "quotes/addin/alerts/ui/FrmInvestHint.h"
#include "testkit/Paths.h"

namespace quotes::addin::alerts::test {
namespace {

// The forms hold QString and the expected literals are UTF-8 bytes, so texts are compared as
// std::string.
std::string S(const QString& t) { return t.toUtf8().toStdString(); }

// Screenshots go next to the binary directory, not into it.
std::filesystem::path Picture(const char* name) { return testkit::binDir().parent_path() / name; }

// Records the commands run through the context's command manager.
class Commands final : public TZrRefCounted, public IZrCommand {
public:
    std::int32_t GetCount() override { return 0; }
    TZrCommand* GetCommand(std::int32_t) override { return nullptr; }
    TZrCommand* GetCommandByID(std::uint32_t) override { return nullptr; }
    TZrCommand* GetCommandByName(const std::string&) override { return nullptr; }
    void RegisterCommand(TZrCommand*) override {}
    void RemoveCommand(TZrCommand*) override {}
    // Only commands run by number are recorded; the overload taking a name does nothing, so a form
    // that switched to names would leave run empty.
    void DoCommand(std::uint32_t id, TZrParamInfo*) override { run.push_back(id); }
    void DoCommand(const std::string&, TZrParamInfo*) override {}
    void DoNextCommand() override {}
    void DoPriorCommand() override {}
    void DoFirstCommand() override {}
    void DoLastCommand() override {}
    void DoHomeCommand() override {}
    TStringList& GetProhibitList() override { return prohibit; }
    std::vector<std::uint32_t> run;
    TStringList prohibit;
};

// Records the quotes commands.
class GlobalCommand final : public TZrRefCounted, public IHQGlobalCommand {
public:
    bool IsHQFormCreated() override { return created; }
    // Assigns and returns at once; the flag tells a test that the quotes page was asked for.
    bool CreateHQForm() override { return created = true; }
    void DoHQCommand(const std::string& c, const std::vector<ZrVariant>& p) override {
        // Joins the command and its parameters with blanks, as in "HQCMD_TECHANALYZE HSI.HK
        // Minute". std::get throws for a parameter that is not a string, so a wrong type shows up
        // as a failure.
        std::string line = c;
        for (const ZrVariant& v : p)
            line += " " + std::get<std::string>(v);
        run.push_back(line);
    }
    ZrVariant GetHQInfo(const std::string&, const std::vector<ZrVariant>&) override { return {}; }
    bool created = false;
    std::vector<std::string> run;
};

// The smart input answers with a command named by the chosen code.
class MasterPage final : public zrfakes::MasterPage {
public:
    // Records the typed character, runs the hook, then answers. The hook may delete the dialog
    // that is calling, so nothing of the caller may be used here afterwards.
    TZrCommand* ShowSmartInputEx(TPoint, TZrAnchor, char32_t c, bool) override {
        typed.push_back(c);
        if (during)
            during();
        // An empty code plays a user who leaves the smart input without a choice. The returned
        // command is a member, so it stays valid as long as this page does.
        return chosen.empty() ? nullptr : &command;
    }
    // Runs inside the smart input, as a close of the owner would.
    std::function<void()> during;
    // Only decides whether there is an answer; the code the dialog receives is the command's name,
    // so both have to be set together, as Choose does.
    std::string chosen;
    TZrCommand command{0, "", ""};
    std::u32string typed;
};

// A browser page that records what it is told.
using PagrPage = zrfakes::PagrPage;

// Hands out embedded pages and keeps them.
class Pagr final : public TZrRefCounted, public IZrPagr {
public:
    // The references kept here let a test look at a page whatever the dialog does with its own.
    std::vector<ZrPtr<PagrPage>> pages;
    ZrHandle GetApplicationHandle() override { return 0; }
    void SetApplicationHandle(ZrHandle) override {}
    // Only the embedded variant yields a page, so a dialog asking for the other kind would get
    // none.
    ZrPtr<IZrPagrPage> GetPagrPage(IZrSession*, IZrMasterPage*) override { return nullptr; }
    ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession*, IZrMasterPage*, ZrHandle) override {
        pages.push_back(zrMake<PagrPage>());
        return pages.back();
    }
};

// Shared setup for both forms. The recorders are created with the fixture, before SetUp runs, so
// they are ready to be put into the context.
class InvestFormsTest : public AlertsTest {
protected:
    void SetUp() override {
        // The base goes first because the lines below fill the context it prepares.
        AlertsTest::SetUp();
        context->commands = commands;
        context->cache->SetObject(core::kHQGlobalCommandKey, global);
        context->masterPages.push_back(master);
        // Replaces real playback, so the tests make no noise and can compare the files asked for.
        platform::sound::setPlayer([this](const std::filesystem::path& f) { played.push_back(f); });
    }
    void TearDown() override {
        // The player holds a pointer to this fixture, so it has to be removed before the fixture
        // goes.
        platform::sound::setPlayer({});
        AlertsTest::TearDown();
    }
    // A manager registered in the cache, as the add-in registers it.
    ZrPtr<TZrInvestAssistManager> Registered() {
        ZrPtr<TZrInvestAssistManager> m = NewManager();
        // The cache gets the pointer typed as the interface, while the caller keeps the class type
        // to reach the items and their fields.
        context->cache->SetObject(kInvestAssistKey, ZrPtr<IZrInvestAssist>(m.get()));
        return m;
    }
    // Opens the dialog on the manager, recording its message boxes.
    std::unique_ptr<TfrmInvestAssist> Dialog() {
        auto form = std::make_unique<TfrmInvestAssist>(context.get());
        // A real message box would wait for a user and block the test. The kind is dropped, so a
        // record reads as caption, colon and text.
        form->SetShowMessage([this](TfrmInvestAssist::TMsgKind, const std::string& text, const std::string& caption) {
            messages.push_back(caption + ": " + text);
        });
        return form;
    }
    // The answer is set before the key because the smart input runs inside keyClick. The key only
    // decides which character is recorded, not which code is chosen.
    void Choose(TfrmInvestAssist& form, const std::string& code, Qt::Key key = Qt::Key_6) {
        master->chosen = code;
        master->command.SetCommandName(code);
        QTest::keyClick(form.edtInput, key);
    }

    ZrPtr<Commands> commands = zrMake<Commands>();
    ZrPtr<GlobalCommand> global = zrMake<GlobalCommand>();
    ZrPtr<MasterPage> master = zrMake<MasterPage>();
    std::vector<std::filesystem::path> played;
    // Grows over the whole test and over several dialogs; a test that looks at the first entry
    // clears it before.
    std::vector<std::string> messages;
};

TEST_F(InvestFormsTest, PopUpShowsTheAlertAndLinksToChartAndSettings) {
    // The pop-up plays only when the switch is "1" and the file is found. The content does not
    // matter, since the player is replaced.
    dir.write("install/etc/sound/sound.wav", "RIFF");
    core::TZrPositionConfig::SavePositionForName("HINT", "Sound", "1");
    ZrPtr<TZrInvestAssistManager> m = Registered();
    TZrAssistBase* item = m->AddHint("600000.SH");
    // The four values stand in the order high, low, rise, fall: here a price above 10 and a rise
    // above 3 percent.
    item->SetConditions(ConditionBit(hcHigh) | ConditionBit(hcSwingUp), {10, 0, 3, 0});
    m->Save();
    // Created without a parent, so the test can delete it while the manager is still alive.
    auto* hint = new TfrmInvestHint(context.get());
    ConnectInvestHint(*m, hint);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(hint->tmrClose->interval(), 60000);

    // 10.5 is above 10 and 3.5 above 3, so one quote meets both conditions; 93001 is the time
    // 09:30:01.
    Quote("600000.SH", 20261217, 93001, 10.5, 3.5);
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(S(hint->windowTitle()), "到价提示！");
    EXPECT_EQ(hint->ZelmCode(), "600000.SH");
    // Only a part is compared, because the label's text also holds the link markup.
    EXPECT_NE(S(hint->lblStock->text()).find("浦发银行 ( 600000 ) "), std::string::npos);
    EXPECT_EQ(S(hint->lblTime->text()), "09:30:01");
    EXPECT_EQ(S(hint->lblPrice->text()), "10.500  3.50%");
    EXPECT_EQ(hint->lblPrice->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(S(hint->lblCondition->text()), "满足条件：价格高于 10.000\n满足条件：涨幅超过 3.00%");
    // Two conditions met in one quote still make one pop-up and one sound.
    EXPECT_EQ(played, std::vector<std::filesystem::path>{dir / "install/etc/sound/sound.wav"});
    EXPECT_TRUE(hint->tmrClose->isActive());
    // Lets the window lay itself out and paint before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(hint->grab().save(QString::fromStdString(Picture("alerts-hint-popup.png").string())));

    // A fall shows green; the timer closes the pop-up.
    hint->SetMsg("10:00:00\r\n9.650  -3.50%\r\n满足条件：跌幅超过 3.00%\r\n");
    // SetMsg alone changes nothing on the screen; the labels are filled here. The code differs
    // from the first alert to show that the name follows it.
    hint->SetZelmCode("HSI.HK");
    EXPECT_EQ(hint->lblPrice->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_NE(S(hint->lblStock->text()).find("恒生指数 ( HSI ) "), std::string::npos);
    // The handler is called directly, as waiting for the timer would take a minute.
    hint->tmrCloseTimer();
    EXPECT_FALSE(hint->isVisible());

    // The code link opens the quotes page on the security's intraday view.
    hint->ShowHint();
    // Emitting the signal saves finding the link's place inside the label with the mouse.
    hint->lblStock->linkActivated("#");
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(global->created);
    EXPECT_EQ(global->run, std::vector<std::string>{"HQCMD_TECHANALYZE HSI.HK Minute"});
    hint->ShowHint();
    hint->lblSetup->linkActivated("#");
    EXPECT_EQ(commands->run, std::vector<std::uint32_t>{203});

    // Dragging the caption moves the pop-up; the close button keeps the
    // place for the next one.
    hint->ShowHint();
    // A known start makes the result exact: the pointer moves 20 pixels both ways, so the corner
    // goes from (20, 30) to (40, 50) and the size stays. The caption's own place in the window
    // cancels out.
    hint->setGeometry(20, 30, 270, 160);
    QTest::mousePress(hint->pnlCaption, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(hint->pnlCaption, QPoint(25, 25));
    QTest::mouseRelease(hint->pnlCaption, Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_EQ(hint->pos(), QPoint(40, 50));
    hint->btnClose->click();
    EXPECT_FALSE(hint->isVisible());
    delete hint;
    // The stored geometry is loaded in the constructor, so the new pop-up need not be shown.
    TfrmInvestHint again(context.get());
    EXPECT_EQ(again.geometry(), QRect(40, 50, 270, 160));

    // Alerts after the pop-up went are dropped safely.
    m->GetHintByCode("600000.SH")->FFireOnce = false;
    // Clearing FFireOnce above lets the item alert again on the same day; otherwise a missing
    // sound would prove nothing about the deleted pop-up.
    Quote("600000.SH", 20261217, 93500, 10.6, 4.0);
    // One show came from the first quote and three from calling ShowHint after a close;
    // SetZelmCode on a visible pop-up plays nothing.
    EXPECT_EQ(played.size(), 4u);  // the shows above, none for the dropped alert
}

// Follows the items from the manager into the grid, through refused and accepted edits, and back
// into the items and the file when the dialog is left.
TEST_F(InvestFormsTest, GridShowsTheItemsAndSavesTheEdits) {
    ZrPtr<TZrInvestAssistManager> m = Registered();
    TZrAssistBase* a = m->AddHint("600000.SH");
    a->SetConditions(ConditionBit(hcHigh) | ConditionBit(hcSwingDown), {10.5, 0, 0, 3});
    TZrAssistBase* b = m->AddHint("HSI.HK");
    // A level switched off earlier stays stored but shows blank.
    b->SetConditions(ConditionBit(hcLow), {21000, 19000, 0, 0});
    b->SetConditions(ConditionBit(hcSwingUp), {0, 0, 2, 0});
    // Unlimited alerts and a paused state are the opposite of a new item's settings, so row 1 must
    // differ from row 0 in both columns.
    b->FFireOnce = false;
    b->FEnabled = false;
    // This item is only here to lose its single level further down and be dropped on leaving.
    m->AddHint("IF1.OC")->SetConditions(ConditionBit(hcHigh), {4000, 0, 0, 0});
    m->Save();

    auto form = Dialog();
    EXPECT_EQ(S(form->windowTitle()), "到价提示设置");
    ASSERT_EQ(form->vstItem->rowCount(), 3);
    EXPECT_EQ(S(form->vstItem->item(0, 0)->text()), "浦发银行");
    // Price levels show three decimals, percentages two, and a level that is not switched on shows
    // blank. Column 0 gives the code here, though the cell itself shows the name.
    const std::vector<std::string> row0 = {"600000.SH", "10.500", "", "", "3.00", "每天一次", "启动"};
    const std::vector<std::string> row1 = {"HSI.HK", "", "", "2.00", "", "次数不限", "暂停"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(form->RowText(0, c), row0[c]) << c;
        EXPECT_EQ(form->RowText(1, c), row1[c]) << c;
    }
    // Red marks the high level and the started state; green marks the fall level, unlimited alerts
    // and the paused state.
    EXPECT_EQ(form->vstItem->item(0, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(form->vstItem->item(0, 4)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(form->vstItem->item(1, 5)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(form->vstItem->item(1, 6)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(form->vstItem->item(0, 6)->foreground().color(), QColor(Qt::red));
    // Only the levels are editable.
    EXPECT_FALSE(form->vstItem->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(form->vstItem->item(0, 3)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(form->vstItem->item(0, 5)->flags() & Qt::ItemIsEditable);
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(QString::fromStdString(Picture("alerts-settings-grid.png").string())));

    // Bad numbers are refused with a warning and leave the cell.
    struct Edit {
        // An empty message means that no warning is expected.
        int row, col;
        const char* text;
        bool accepted;
        const char* message;
    };
    // An accepted text stays as typed, "9.8" and not "9.800". Blanks are accepted and clear the
    // high level of row 0, and a zero leaves row 2 without any level.
    for (const Edit& e :
         {Edit{0, 2, "abc", false, "提示: 非法的数字！"}, Edit{0, 2, "-1", false, "提示: 设定值不能小于0！"},
          Edit{0, 2, "9.8", true, ""}, Edit{0, 1, "  ", true, ""}, Edit{2, 1, "0", true, ""}}) {
        // Cleared in each round, so the first message belongs to the edit being tried.
        messages.clear();
        const std::string before = form->RowText(e.row, e.col);
        EXPECT_EQ(form->vstItemNewText(e.row, e.col, e.text), e.accepted) << e.text;
        EXPECT_EQ(form->RowText(e.row, e.col), e.accepted ? e.text : before) << e.text;
        EXPECT_EQ(messages.empty() ? std::string() : messages[0], e.message) << e.text;
    }
    // Through the grid's own editor.
    form->vstItem->setCurrentCell(1, 3);
    form->vstItem->editItem(form->vstItem->item(1, 3));
    QApplication::processEvents();
    auto* editor = form->vstItem->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("x5");
    // Emitting the delegate's signals by hand does what finishing the edit with a key would do:
    // the view takes the text over, then closes the editor.
    form->vstItem->itemDelegate()->commitData(editor);
    form->vstItem->itemDelegate()->closeEditor(editor);
    EXPECT_EQ(form->RowText(1, 3), "2.00");
    EXPECT_EQ(messages, std::vector<std::string>{"提示: 非法的数字！"});
    // The view frees a closed editor with a deferred delete. Without this flush findChild could
    // return the old editor instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->vstItem->editItem(form->vstItem->item(1, 3));
    QApplication::processEvents();
    editor = form->vstItem->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("5");
    form->vstItem->itemDelegate()->commitData(editor);
    form->vstItem->itemDelegate()->closeEditor(editor);
    EXPECT_EQ(form->RowText(1, 3), "5");

    // The headers toggle the focused row; row 1 starts and alerts once a day.
    form->vstItem->setCurrentCell(1, 1);
    // One toggle calls the handler, the other goes through the header's signal, so the connection
    // is tested as well.
    form->vstItemColumnClick(TfrmInvestAssist::colFrequency);
    form->vstItem->horizontalHeader()->sectionClicked(TfrmInvestAssist::colState);
    EXPECT_EQ(form->RowText(1, 5), "每天一次");
    EXPECT_EQ(form->RowText(1, 6), "启动");

    // Leaving with Esc: the all-zero row goes, the others are written.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    // QDialog by itself rejects on Esc; Accepted shows that the key went through the form's own
    // way out, which saves.
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_EQ(m->GetHintCount(), 2);
    EXPECT_EQ(m->GetHintByCode("IF1.OC"), nullptr);
    const TZrAssistBase* first = m->GetHintByCode("600000.SH");
    // The high level was cleared with blanks, the low level of 9.8 was added and the fall of 3 was
    // left alone.
    EXPECT_EQ(first->FConditionSet, ConditionBit(hcLow) | ConditionBit(hcSwingDown));
    EXPECT_DOUBLE_EQ(first->FConditionValues[hcLow], 9.8);
    EXPECT_TRUE(first->FIsBeep);
    // Only the rise of 5: the cleared low level of 19000 does not come back.
    const TZrAssistBase* second = m->GetHintByCode("HSI.HK");
    EXPECT_EQ(second->FConditionSet, ConditionBit(hcSwingUp));
    EXPECT_DOUBLE_EQ(second->FConditionValues[hcSwingUp], 5);
    EXPECT_TRUE(second->FEnabled);
    EXPECT_TRUE(second->FFireOnce);
    EXPECT_EQ(m->ActiveZelmCodeList(), (std::vector<std::string>{"600000.SH", "HSI.HK"}));
    // The file is read as well, because correct items in memory would not show that leaving wrote
    // them.
    EXPECT_NE(dir.read("user/Users/u1/investassist/ia.xml").find("<ZelmCode>HSI.HK</ZelmCode>"), std::string::npos);
    EXPECT_EQ(dir.read("user/Users/u1/investassist/ia.xml").find("IF1.OC"), std::string::npos);
}

// The dialog freed while the smart input is up is not touched after it.
TEST_F(InvestFormsTest, TheDialogFreedDuringTheSmartInputIsNotTouchedAfter) {
    ZrPtr<TZrInvestAssistManager> m = Registered();
    // The pointer is released because the hook deletes the form; a unique_ptr would delete it a
    // second time. The QPointer turns null and shows that it went.
    QPointer<TfrmInvestAssist> form = Dialog().release();
    master->chosen = "600000.SH";
    master->command.SetCommandName("600000.SH");
    master->during = [&] { delete form.data(); };
    // The handler is called directly, so no key event is being delivered to the input field while
    // its dialog is freed. The key still counts as handled.
    EXPECT_TRUE(form->edtInputKeyDown(Qt::Key_6, QStringLiteral("6"), Qt::NoModifier));
    // The hook refers to a local variable, while the page holding it lives on with the fixture.
    master->during = nullptr;
    EXPECT_FALSE(form);
    EXPECT_EQ(m->GetHintCount(), 0) << "nothing is added for a dialog that went";
}

// Covers the life of a row: found again, added, left blank, paused and deleted, with the manager's
// items checked next to the grid.
TEST_F(InvestFormsTest, AddingPausingAndDeletingRows) {
    ZrPtr<TZrInvestAssistManager> m = Registered();
    m->AddHint("600000.SH")->SetConditions(ConditionBit(hcHigh), {10, 0, 0, 0});
    m->Save();
    auto form = Dialog();
    form->show();

    // A typed code opens the smart input; an existing code focuses its row.
    Choose(*form, "600000.SH", Qt::Key_6);
    // The smart input gets the key's character, not the code; the code comes back with its answer.
    EXPECT_EQ(master->typed, U"6");
    EXPECT_EQ(form->vstItem->rowCount(), 1);
    EXPECT_EQ(m->GetHintCount(), 1);
    // A new one adds a row with empty levels, once a day, started.
    Choose(*form, "HSI.HK", Qt::Key_H);
    ASSERT_EQ(form->vstItem->rowCount(), 2);
    EXPECT_EQ(m->GetHintCount(), 2);
    // The new row takes the focus on its first level, so the user can type a price at once.
    EXPECT_EQ(form->vstItem->currentRow(), 1);
    EXPECT_EQ(form->vstItem->currentColumn(), 1);
    EXPECT_EQ(form->RowText(1, 5), "每天一次");
    EXPECT_EQ(form->RowText(1, 6), "启动");
    // The typed character went to the smart input and must not stay behind in the field.
    EXPECT_TRUE(form->edtInput->text().isEmpty());
    // Keypad digits reach the smart input as digits; nothing chosen adds nothing.
    master->chosen.clear();
    QTest::keyClick(form->edtInput, Qt::Key_3, Qt::KeypadModifier);
    // H arrives as a small letter because the key was sent without Shift.
    EXPECT_EQ(master->typed, U"6h3");
    EXPECT_EQ(form->vstItem->rowCount(), 2);
    // A code the cache does not know adds nothing.
    Choose(*form, "NOPE.XX");
    EXPECT_EQ(form->vstItem->rowCount(), 2);

    // A row left blank goes when leaving.
    Choose(*form, "IF1.OC", Qt::Key_I);
    EXPECT_EQ(form->vstItem->rowCount(), 3);
    // The item exists as soon as the code is chosen; a blank row is dropped only when the dialog
    // is left.
    EXPECT_NE(m->GetHintByCode("IF1.OC"), nullptr);

    // Pausing keeps the item but takes it off the watch list.
    form->vstItemNewText(1, 3, "5");
    // The rise of 5 set above keeps row 1 from being dropped as blank. The focus then moves to row
    // 0, because the state header acts on the focused row.
    form->vstItem->setCurrentCell(0, 1);
    form->vstItemColumnClick(TfrmInvestAssist::colState);
    EXPECT_EQ(form->RowText(0, 6), "暂停");
    // Deleting the focused row removes its item.
    form->btnApply->click();
    // Leaving through btnApply drops the blank IF1.OC. The paused 600000.SH still counts as an
    // item, so two of the three remain.
    EXPECT_EQ(m->GetHintCount(), 2);
    EXPECT_EQ(m->GetHintByCode("IF1.OC"), nullptr);
    EXPECT_FALSE(m->GetHintByCode("600000.SH")->FEnabled);
    EXPECT_EQ(m->ActiveZelmCodeList(), std::vector<std::string>{"HSI.HK"});
    // One attached object with one symbol matches the watch list, which leaves out the paused
    // code.
    ASSERT_EQ(tavro->attached.size(), 1u);
    EXPECT_EQ(tavro->attached[0]->GetSymbolCount(), 1);

    // A second dialog is built from what the first one left in the manager, so row 1 is now
    // HSI.HK.
    auto again = Dialog();
    again->vstItem->setCurrentCell(1, 1);
    again->btnDelHint->click();
    EXPECT_EQ(again->vstItem->rowCount(), 1);
    // The item is gone right after the click, without leaving the dialog.
    ASSERT_EQ(m->GetHintCount(), 1);
    EXPECT_EQ(m->GetHintByIndex(0)->FZelmCode, "600000.SH");
}

TEST_F(InvestFormsTest, SoundSwitchAndTodaysAlerts) {
    ZrPtr<TZrInvestAssistManager> m = Registered();
    auto form = Dialog();
    // The caption names what a click will do, not the present state: with the sound off it offers
    // to switch it on.
    EXPECT_EQ(S(form->btnOpenSound->text()), "开启声音");
    EXPECT_EQ(form->SoundImageIndex(), 0);
    form->btnOpenSound->click();
    EXPECT_EQ(S(form->btnOpenSound->text()), "关闭声音");
    EXPECT_EQ(form->SoundImageIndex(), 1);
    std::string sound;
    // The switch is stored at the click, under the same entry the pop-up reads when it is shown.
    ASSERT_TRUE(core::TZrPositionConfig::LoadPositionForName("HINT", "Sound", sound));
    EXPECT_EQ(sound, "1");
    // A fresh dialog has to start from the stored switch, not from its default.
    EXPECT_EQ(S(Dialog()->btnOpenSound->text()), "关闭声音");
    form->btnOpenSound->click();
    core::TZrPositionConfig::LoadPositionForName("HINT", "Sound", sound);
    EXPECT_EQ(sound, "0");

    // No log today: a message, no page.
    form->RzBitBtn5->click();
    EXPECT_EQ(messages, std::vector<std::string>{"信息: 今日无到价提示！"});
    // With a log and a style sheet but no browser: the failure message.
    m->AddHint("600000.SH")->SetConditions(ConditionBit(hcHigh), {10, 0, 0, 0});
    m->Save();
    // 10.5 is above the level of 10, so this quote raises an alert and puts it into the day's log.
    // No pop-up is connected here, and none is needed for that.
    Quote("600000.SH", 20261217, 100000, 10.5, 5.0);
    // A small style sheet that makes one link for each logged event; {symbol} is replaced by the
    // event's code, which the test looks for in the result.
    dir.write("install/etc/XSL/Hint/Hint.xsl",
              R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/"><html><body><xsl:for-each select="events/event">
<a href="x!PAGE(KLINE,{symbol})"><xsl:value-of select="time"/></a></xsl:for-each></body></html></xsl:template>
</xsl:stylesheet>)X");
    form->RzBitBtn5->click();
    EXPECT_EQ(messages.back(), "错误: 打开今日到价提示文件失败！");
    // With the browser: a page over the work area shows the transformed log.
    ZrPtr<Pagr> pagr = zrMake<Pagr>();
    // The dialog was built before the browser was set, so it has to ask the context for it at the
    // click.
    context->pagr = pagr;
    messages.clear();
    form->RzBitBtn5->click();
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(pagr->pages.size(), 1u);
    PagrPage& page = *pagr->pages[0];
    EXPECT_TRUE(page.shown);
    EXPECT_EQ(page.caption, "Tarsk");
    EXPECT_GT(page.width, 0);
    EXPECT_GT(page.height, 0);
    ASSERT_EQ(page.navigated.size(), 1u);
    // The page is given a file URL, which is turned back into a path for the comparison.
    const QString html = QUrl(QString::fromStdString(page.navigated[0])).toLocalFile();
    EXPECT_EQ(html.toStdString(), (dir / "user/tmp/2026-12-17.html").string());
    EXPECT_NE(dir.read("user/tmp/2026-12-17.html").find("x!PAGE(KLINE,600000.SH)"), std::string::npos);
    ASSERT_TRUE(page.before);
    // The link names the view first and the code second, while the quotes command takes them the
    // other way round.
    std::string url = "file:///x!PAGE(KLINE,600000.SH)", module, code, headers;
    bool cancelled = false, session = false;
    page.before(&page, url, module, code, headers, cancelled, session);
    // The link is a command and not a real address, so the browser must not try to load it.
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(global->run, std::vector<std::string>{"HQCMD_TECHANALYZE 600000.SH KLINE"});
    // The next call expects the same line again; a record left over would make two.
    global->run.clear();

    // The page's "!PAGE(" links open the quotes page and stay put.
    bool cancel = false;
    // Here the marker is in small letters and the values are in quotes; both forms have to give
    // the same command.
    TfrmInvestAssist::HintPageBeforeNavigate(context.get(), "file:///x.html!page('KLINE','600000.SH')", cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(global->run, std::vector<std::string>{"HQCMD_TECHANALYZE 600000.SH KLINE"});
    cancel = false;
    // An address without the marker is left to the browser.
    TfrmInvestAssist::HintPageBeforeNavigate(context.get(), "https://example.com/", cancel);
    EXPECT_FALSE(cancel);
}

}  // namespace
}  // namespace quotes::addin::alerts::test
