/*
 * Drives TMasterForm windows through a Host whose journal records application-level calls by name,
 * so tests check how often and in what order they came. The close dialog never waits for a user: a
 * hook clicks the button held in `answer` and notes what the dialog showed, and a test changes
 * that button between two close() calls. Effects on pages, menus and tool buttons are read from
 * the widgets, from the two ChildPage members and from the list of commands run. Work that is
 * posted or laid out later needs the event loop, so those tests wait on a condition before they
 * check.
 */
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform/ipc/Bus.h"
#include "shell/ui/tests/FormsFixture.h"
#include "shell/ui/uEventManager.h"
#include "shell/ui/uPageManager.h"
#include "testkit/TimeScale.h"

namespace {

using formstest::ChildPage;
using formstest::Host;

// Keeps the event loop running while it polls, so posted messages and layout work can make the
// condition true. It returns early on success and false once the time is up. qWaitFor reads the
// number as milliseconds, so the unit that scaled returns matters.
bool MasterFormSettle(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, int(testkit::scaled(std::chrono::seconds(5)).count()));
}

// The close question's answer: which button the user presses, and what the
// dialog looked like.
struct Answer {
    // A pointer to member, because it is chosen before the dialog exists; the hook binds it to the
    // dialog it is given. The default is Cancel, so a test that sets nothing keeps its form open.
    QPushButton* TfrmCloseQuery::*button = &TfrmCloseQuery::btnCancel;
    int asked = 0;
    QString text, title;
    // Taken from isHidden, the button's own flag. isVisible would also depend on the dialog being
    // on screen.
    bool closeAllShown = false;
};

class MasterFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The numbering belongs to the class and outlives a form, so without the reset the
        // captions would depend on which tests ran before.
        TMasterForm::ResetNumbering();
        // The hook is global and captures this fixture, so TearDown has to remove it before the
        // fixture is gone.
        shell::SetCloseQuestion([this](TfrmCloseQuery& d) {
            ++answer.asked;
            answer.text = d.ContextText();
            answer.title = d.windowTitle();
            answer.closeAllShown = !d.btnCloseAll->isHidden();
            (d.*answer.button)->click();
            // click() runs the button's slots before it returns, so the result is already set
            // here.
            return d.result();
        });
    }
    void TearDown() override { shell::SetCloseQuestion(nullptr); }

    Answer answer;
    ChildPage a{"A"}, b{"B"};
    // Declared last and therefore destroyed first, while the pages and the answer still exist.
    Host host;
};

// A number is not reused: window 2 is closed before the next one opens, and that one is still
// called 3. Counting the open windows would give 2 again. The first form carries no number.
TEST_F(MasterFormTest, FormsAreNumberedForTheirCaptionsAndOnlyTheFirstStartsTheApplication) {
    TMasterForm* first = host.Open();
    TMasterForm* second = host.Open();
    EXPECT_EQ(first->windowTitle(), QString("Tarsk V2012"));
    EXPECT_EQ(second->windowTitle(), QString::fromUtf8("Tarsk V2012 [窗口 2]"));
    second->close();
    TMasterForm* third = host.Open();
    EXPECT_EQ(third->windowTitle(), QString::fromUtf8("Tarsk V2012 [窗口 3]"));

    // The guard start is journalled later from the event loop, not necessarily inside Open().
    ASSERT_TRUE(MasterFormSettle([&] { return host.Count("StartGuardProgram TMasterForm") == 1; }));
    // One more round of events gives a start queued by the second or third form the chance to show
    // up before the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.Count("InitApplication"), 1);
    // Nothing may be journalled between initialising and the guard start, so the neighbouring
    // entry is checked and not just the order.
    const auto init = std::find(host.journal.begin(), host.journal.end(), "InitApplication");
    EXPECT_EQ(*(init + 1), "StartGuardProgram TMasterForm");
}

// Follows the number of open forms from two to none: with another form left, close() goes through
// without a question and finalises nothing. Only the last form asks, and only a confirmed answer
// finalises.
TEST_F(MasterFormTest, ClosingOneOfTwoAsksNothingAndTheLastFinalisesOnce) {
    TMasterForm* first = host.Open();
    TMasterForm* second = host.Open();
    second->close();
    EXPECT_EQ(answer.asked, 0);
    EXPECT_EQ(host.forms, std::vector<TMasterForm*>{first});
    EXPECT_EQ(host.Count("FinalizeApplication"), 0);
    EXPECT_EQ(host.Count("FinalizeTavroAndNimra"), 0);

    // The last one asks; cancelled, it stays.
    first->close();
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(answer.text, QString::fromUtf8("确定退出系统？"));
    // No other instance runs here, so there is nothing for a close-all button to offer.
    EXPECT_FALSE(answer.closeAllShown);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(host.Count("FinalizeApplication"), 0);

    // The same form is asked a second time with another answer, which shows that a cancelled close
    // leaves it able to close later.
    answer.button = &TfrmCloseQuery::btnClose;
    first->close();
    EXPECT_TRUE(host.forms.empty());
    EXPECT_EQ(host.Count("FinalizeApplication"), 1);
    EXPECT_EQ(host.Count("FinalizeTavroAndNimra"), 1);
    EXPECT_EQ(host.Count("QuitMessageLoop"), 1);
    // Closing the last form ends the message loop; it does not go through the host's Shutdown.
    EXPECT_EQ(host.Count("Shutdown"), 0);
    const auto fin = std::find(host.journal.begin(), host.journal.end(), "FinalizeApplication");
    EXPECT_EQ(*(fin + 1), "FinalizeTavroAndNimra");
}

// Under ENU the question is English while the title keeps its Chinese text, so the two must not be
// expected to switch together.
TEST_F(MasterFormTest, TheCloseQuestionFollowsLocaleRoleAndInstances) {
    host.config->SetLocale("ENU");
    host.context->user = zrMake<zrfakes::User>("S7");
    // Another instance runs: the dialog offers this window or all.
    auto other = std::make_unique<TZrMultiMonitorsHelper>(formstest::TestMonitorSettings());
    auto rights = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_MULTIMONITOR2"});
    host.monitors.SetPrincipal(rights.get());
    other->SetPrincipal(rights.get());
    // The order of these two checks matters: the host asks first and holds id 0, the other
    // instance then gets 1.
    ASSERT_EQ(host.monitors.MonitorID(), 0);
    ASSERT_EQ(other->MonitorID(), 1);

    TMasterForm* form = host.Open();
    form->close();
    EXPECT_EQ(answer.text, QString("Exit Application?"));
    EXPECT_EQ(answer.title, QString::fromUtf8("Tarsk 多屏版 V2012::退出"));
    EXPECT_TRUE(answer.closeAllShown);
    // The answer was left at Cancel.
    EXPECT_TRUE(form->isVisible());
}

// The second helper keeps its id and reacts to no message, so the wait for it has to run out. The
// form must close all the same, leaving one log line.
TEST_F(MasterFormTest, ClosingAllInstancesTellsTheOthersAndDoesNotWaitForever) {
    auto rights = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_MULTIMONITOR2"});
    host.monitors.SetPrincipal(rights.get());
    auto other = std::make_unique<TZrMultiMonitorsHelper>(formstest::TestMonitorSettings());
    other->SetPrincipal(rights.get());
    ASSERT_EQ(host.monitors.MonitorID(), 0);
    ASSERT_EQ(other->MonitorID(), 1);
    // Opened before close(), so that it is there when the messages are sent.
    platform::ipc::BusListener bus("forms-test-bus", nullptr);

    TMasterForm* form = host.Open();
    answer.button = &TfrmCloseQuery::btnCloseAll;
    form->close();
    EXPECT_TRUE(host.forms.empty());
    EXPECT_EQ(host.Count("FinalizeApplication"), 1);
    std::vector<std::string> seen;
    // Ends at the first 100 ms without a message.
    while (auto m = bus.receive(std::chrono::milliseconds(100)))
        seen.push_back(m->name + ":" + std::to_string(m->lParam));
    // The closing notice comes first, then an exit message whose lParam is the id of the instance
    // meant. With a right to two instances and the own id 0, that leaves only id 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"WM_KRM_CLOSING:0", "WM_KRM_APP_EXIT:1"}));
    ASSERT_EQ(host.monitorLog.size(), 1u);
    EXPECT_NE(host.monitorLog[0].find("did not end"), std::string::npos);
}

TEST_F(MasterFormTest, WhileShuttingDownOrClosingAllNothingIsAsked) {
    TMasterForm* form = host.Open();
    bool handled = false;
    // Handed over directly, as if another instance had announced that it closes them all.
    host.monitors.HandleMessage({shell::WM_KRM_CLOSING, 0, 0, {}}, handled);
    // Close is chosen so that the form staying open cannot be put down to a Cancel.
    answer.button = &TfrmCloseQuery::btnClose;
    form->close();
    EXPECT_TRUE(form->isVisible()) << "another instance closes them all";

    host.Shutdown();
    // The count covers close() and the Shutdown() after it together. Shutdown removes the form
    // that close() had left open.
    EXPECT_EQ(answer.asked, 1);
    EXPECT_TRUE(host.forms.empty());
    EXPECT_EQ(host.Count("FinalizeApplication"), 1);
}

// Shutdown runs inside the question, so close() is still on the stack when the form is told to go.
// Both paths lead to finalising, and it must happen only once.
TEST_F(MasterFormTest, AShutdownWhileTheQuestionIsOpenAnswersIt) {
    TMasterForm* form = host.Open();
    // Starts at -1 because Rejected is 0: a hook that was never called would otherwise pass as a
    // rejection.
    int result = -1;
    shell::SetCloseQuestion([&](TfrmCloseQuery& d) {
        host.Shutdown();  // message 2023 arrives while the user thinks
        result = d.result();
        return result;
    });
    form->close();
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(host.forms.empty());
    EXPECT_EQ(host.Count("FinalizeApplication"), 1);
    EXPECT_EQ(host.Count("FinalizeTavroAndNimra"), 1);
}

// A closed form lives on until its deferred deletion, so late calls can still reach it. In that
// time it must refuse key capture, even when asked to turn it on, and hold no pages.
TEST_F(MasterFormTest, AfterClosingItCapturesNoKeys) {
    TMasterForm* first = host.Open();
    TMasterForm* second = host.Open();
    EXPECT_TRUE(second->GetIsCaptureKeyEvent());
    // Becomes null when the form is destroyed, so the deletion can be checked without touching the
    // object.
    QPointer<TMasterForm> watch(second);
    second->close();
    EXPECT_FALSE(second->GetIsCaptureKeyEvent());
    second->SetIsCaptureKeyEvent(true);
    EXPECT_FALSE(second->GetIsCaptureKeyEvent());
    EXPECT_EQ(second->GetPages().get(), nullptr);
    // Deferred deletions are sent by naming their type; a plain processEvents() here could leave
    // them pending. The calls on `second` above must come before this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(host.forms, std::vector<TMasterForm*>{first});
}

TEST_F(MasterFormTest, PageToolBarFollowsTheActivePage) {
    TMasterForm* form = host.Open();
    // The first field is the command id a click runs, and 0 means none. The separator is an item
    // of the list too.
    a.tools = {{31, ttToolItem, "日线", "Day", "", false},
               {0, ttSeperator, "", "", "", false},
               {32, ttToolItem, "周线", "Week", "", false},
               {0, ttToolItem, "无", "None", "", false}};
    // Counts tool items with separators included, so the second button is down index 2, not 1.
    a.downIndex = 0;
    form->PageManager()->SetActivePage(&a);
    const auto& all = form->PageButtons();
    ASSERT_EQ(all.size(), 4u);
    // A separator keeps its place as a null entry, so positions in PageButtons match those in
    // `tools`. Code that walks the list must check for null.
    EXPECT_EQ(all[1], nullptr);
    std::vector<QString> captions;
    for (QToolButton* b : all)
        if (b)
            captions.push_back(b->text());
    EXPECT_EQ(captions,
              (std::vector<QString>{QString::fromUtf8("日线"), QString::fromUtf8("周线"), QString::fromUtf8("无")}));
    // Maps a button number to its position past the null entry: 0 to 0, 1 to 2, 2 to 3. It reads
    // the list anew on each call.
    auto button = [&](int i) { return form->PageButtons()[i == 0 ? 0 : static_cast<std::size_t>(i) + 1]; };
    EXPECT_TRUE(button(0)->isChecked());

    button(0)->click();  // already down: nothing
    EXPECT_TRUE(button(0)->isChecked());
    EXPECT_TRUE(host.commands->runs.empty());

    button(1)->click();  // tool item 2: down index 2, command 32
    EXPECT_EQ(a.downIndex, 2);
    EXPECT_FALSE(button(0)->isChecked());
    EXPECT_TRUE(button(1)->isChecked());
    EXPECT_EQ(host.commands->runs, (std::vector<std::string>{"id:32"}));

    button(2)->click();  // tag 0: nothing runs, nothing stays down
    EXPECT_FALSE(button(2)->isChecked());
    EXPECT_EQ(host.commands->runs.size(), 1u);

    // A command's state reaches its button.
    TZrCommand week(32, "WEEK", "");
    // The command's id 32 equals the tag of the second button, and that is how the state finds it.
    week.SetCaption("周K");
    week.SetEnabled(false);
    form->DoCommandStateChange(&week);
    EXPECT_EQ(button(1)->text(), QString::fromUtf8("周K"));
    EXPECT_FALSE(button(1)->isEnabled());

    // Buttons are 70 x 19; a caption longer than that widens its button
    // rather than being clipped.
    EXPECT_EQ(button(0)->size(), QSize(70, 19));
    week.SetCaption("固定利率债券定价与分析");
    form->DoCommandStateChange(&week);
    EXPECT_GE(button(1)->width(), button(1)->fontMetrics().horizontalAdvance(button(1)->text()));
    EXPECT_GT(button(1)->width(), 70);

    // A page without tool items leaves the bar empty.
    form->PageManager()->SetActivePage(&b);
    EXPECT_TRUE(form->PageButtons().empty());
    EXPECT_TRUE(form->ToolBar1->actions().empty());
}

// The tree is in place before Open(). ROOT itself is not shown; its two children become the titles
// of the menu bar.
TEST_F(MasterFormTest, MenusComeFromTheMenuTreeAndRunTheirCommands) {
    host.menu = std::make_unique<TMbMenu>(TMbMenuItem{0, mtMenuItem, atCommand, "ROOT", "ROOT", ' ', ""});
    auto quotes = std::make_unique<TMbMenu>(TMbMenuItem{0, mtMenuItem, atCommand, "行情", "Quotes", 'Q', ""});
    quotes->AddSubMenu(std::make_unique<TMbMenu>(TMbMenuItem{5001, mtMenuItem, atCommand, "沪深", "China", ' ', ""}));
    quotes->AddSubMenu(std::make_unique<TMbMenu>(TMbMenuItem{0, mtSeperator, atCommand, "", "", ' ', ""}));
    quotes->AddSubMenu(std::make_unique<TMbMenu>(TMbMenuItem{77, mtMenuItem, atLink, "链接", "Link", ' ', ""}));
    host.menu->AddSubMenu(std::move(quotes));
    host.menu->AddSubMenu(std::make_unique<TMbMenu>(TMbMenuItem{0, mtMenuItem, atCommand, "窗口", "Window", 'W', ""}));

    TMasterForm* form = host.Open();
    const auto top = form->MainMenu1->actions();
    ASSERT_EQ(top.size(), 2);
    // The mnemonic letter follows a Chinese caption in brackets; in the English one below it is
    // marked inside the word, as in &Quotes. A blank stands for no letter.
    EXPECT_EQ(top[0]->text(), QString::fromUtf8("行情(&Q)"));
    QMenu* quotesMenu = top[0]->menu();
    ASSERT_NE(quotesMenu, nullptr);
    const auto items = quotesMenu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[1]->isSeparator());
    items[0]->trigger();
    items[2]->trigger();  // a link runs no command
    EXPECT_EQ(host.commands->runs, (std::vector<std::string>{"id:5001"}));

    // The window menu lists the pages; choosing one activates it.
    form->PageManager()->SetActivePage(&a);
    form->PageManager()->SetActivePage(&b);
    ASSERT_NE(form->FWindowMenu, nullptr);
    const auto pages = form->FWindowMenu->actions();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0]->text(), QString("A"));
    pages[0]->trigger();
    EXPECT_EQ(form->PageManager()->GetActivePage().get(), &a);

    // English captions after the language switch.
    host.config->SetLocale("ENU");
    form->SwitchLanguage();
    // Fetched afresh from the menu bar, so the check does not rest on whether the old actions
    // survive the switch.
    EXPECT_EQ(form->MainMenu1->actions()[0]->text(), QString("&Quotes"));

    TZrCommand china(5001, "CHINA", "");
    // Id 5001 belongs to the first entry under the first title, so hiding the command hides that
    // entry.
    china.SetVisible(false);
    form->DoCommandStateChange(&china);
    EXPECT_FALSE(form->MainMenu1->actions()[0]->menu()->actions()[0]->isVisible());
}

// Tags 1 to 4 step through the pages and 808 is passed on as a command id. 100 and 105 act on the
// application instead: a new master page, and closing this form.
TEST_F(MasterFormTest, ToolActions) {
    TMasterForm* form = host.Open();
    for (int tag : {1, 2, 3, 4, 808})
        form->DoToolAction(tag);
    EXPECT_EQ(host.commands->runs, (std::vector<std::string>{"first", "prior", "next", "last", "id:808"}));
    form->DoToolAction(100);
    EXPECT_EQ(host.Count("NewMasterPage"), 1);
    // Tag 105 goes through the close question, so the default Cancel would keep the form open.
    answer.button = &TfrmCloseQuery::btnClose;
    form->DoToolAction(105);
    EXPECT_TRUE(host.forms.empty());
}

TEST_F(MasterFormTest, VisualStatesAndThePageArea) {
    TMasterForm* form = host.Open();
    form->SetVisualStates(vsMenu);
    EXPECT_FALSE(form->MainMenu1->isHidden());
    EXPECT_TRUE(form->PLStatusBar->isHidden());
    EXPECT_TRUE(form->Panel4->isHidden());
    // The mask is the whole wanted state and adds nothing to the last one: leaving out vsMenu
    // hides the menu again.
    form->SetVisualStates(vsStatusBar | vsToolbar);
    EXPECT_TRUE(form->MainMenu1->isHidden());
    EXPECT_FALSE(form->PLStatusBar->isHidden());
    EXPECT_FALSE(form->Panel4->isHidden());
    EXPECT_EQ(form->GetMasterPageHandle(), reinterpret_cast<ZrHandle>(form->Panel1));

    // Pages fill the page area as it changes.
    a.setParent(form->Panel1);
    form->PageManager()->SetActivePage(&a);
    form->resize(700, 500);
    // The new size may reach the page only after layout events have run.
    ASSERT_TRUE(MasterFormSettle([&] { return a.size() == form->Panel1->size(); }));
    const std::string want =
        "Resized " + std::to_string(form->Panel1->width()) + "x" + std::to_string(form->Panel1->height());
    EXPECT_EQ(a.log.back(), want);
    // Qt deletes the children of a widget, but this page is a fixture member. It has to leave
    // Panel1 before the form is destroyed, or it would be destroyed twice.
    a.setParent(nullptr);
}

TEST_F(MasterFormTest, SmartInputAnchorsAndCategories) {
    TMasterForm* form = host.Open();
    form->ShowSmartInput(10, 20, U'6', true);
    form->ShowSmartInputEx2({30, 40}, anTopRight, U'A', 0);
    // The category set is a bit mask with one bit per category, so one bit set narrows the search,
    // while the 0 above means no restriction.
    form->ShowSmartInputEx2({30, 40}, anTopRight, U'A', 1u << bscFund);
    const auto& calls = host.smartInput.calls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].anchor, anTopLeft);
    EXPECT_EQ(calls[0].pos.X, 10);
    EXPECT_EQ(calls[0].pos.Y, 20);
    EXPECT_TRUE(calls[0].onlyEquity);
    EXPECT_TRUE(calls[0].fullCategory);
    // The category search is always of equities; an empty set means all.
    EXPECT_TRUE(calls[1].onlyEquity);
    EXPECT_TRUE(calls[1].fullCategory);
    EXPECT_TRUE(calls[2].onlyEquity);
    EXPECT_FALSE(calls[2].fullCategory);
    // Without a smart input window the call has to return null instead of failing.
    host.smart = false;
    EXPECT_EQ(form->ShowSmartInputEx({0, 0}, anTopLeft, U'A', false), nullptr);
}

TEST_F(MasterFormTest, EscapeThatNoPageTookGoesBackOnePage) {
    TMasterForm* form = host.Open();
    form->PageManager()->SetActivePage(&a);
    form->PageManager()->SetActivePage(&b);
    // Posted, not sent: the page changes only when the event loop delivers the message. The pages
    // were activated as A, then B, so one step back is A.
    shell::PostShellMessage(shell::TZrShellMsg::PriorPage, 0, {}, form);
    EXPECT_TRUE(MasterFormSettle([&] { return form->PageManager()->GetActivePage().get() == &a; }));
}

}  // namespace
