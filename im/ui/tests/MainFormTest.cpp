/*
 * Drives the IM main window by window messages, direct calls and simulated input, then checks what
 * it asked of its panes, its tray, its dialogs and the user's managers. Messages enter through
 * Sink() or PostMessage() and wait in a queue, so a test pumps before it looks at the outcome.
 * Some tests put recording fake panes behind the window, others use the real ones, and several log
 * on to a test server first. Options, dialog service, form manager, skin data and install root are
 * shared by the whole process. A test or its rig therefore puts back what it changed, after the
 * window is gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/tests/FakeKeyGrabber.h"
#include "im/common/IMCommon.h"
#include "im/common/uIMConfiger.h"
#include "im/data/IMSubscribeManagement.h"
#include "im/protocol/uIMClient.h"
#include "im/ui/tests/DialogRig.h"
#include "im/ui/tests/ModalRig.h"
#include "im/ui/uIMFriendListFrame.h"
#include "im/ui/uIMRiser.h"
#include "im/ui/uIMScreenCut.h"
#include "im/ui/uIMTray.h"
#include "im/ui/ufrmIMChatContainer.h"
#include "im/ui/ufrmIMGroupChat.h"
#include "im/ui/ufrmIMMainForm.h"
#include "im/ui/ufrmIMMainFrame.h"
#include "im/ui/ufrmIMPersonChat.h"
#include "platform/paths/Paths.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

namespace mainformtest {
using namespace im;
using namespace im::ui;
using dialogstest::DialogRig;

// What the window asked of its parts, one line per call.
struct FakePanes : IIMMainFormPanes {
    // Borrowed from the rig, which must keep the list alive longer than the window that owns these
    // panes. A test can so read the lines after the window has gone.
    std::vector<std::string>* calls;
    // The answer of HasGroupList(); set to false, it plays a window without a group list.
    bool groups = true;
    bool throwOnGroupInfo = false;
    // The main frame's stand-in, when a test gives one.
    QWidget* frame = nullptr;
    explicit FakePanes(std::vector<std::string>* ACalls) : calls(ACalls) {}
    void log(const std::string& s) { calls->push_back(s); }
    // Null until a test sets the frame, so code of the window that needs a main frame has to cope
    // with none.
    QWidget* MainFrame() const override { return frame; }
    void Disconnect() override { log("Disconnect"); }
    void AutoReConnected() override { log("AutoReConnected"); }
    void AutoReConnectFailed() override { log("AutoReConnectFailed"); }
    void HideSearchForm() override { log("HideSearchForm"); }
    QWidget* SearchForm() const override { return nullptr; }
    void FocusList() override { log("FocusList"); }
    QWidget* LogOnFrame() const override { return nullptr; }
    void StartLog() override { log("StartLog"); }
    void EndLog() override { log("EndLog"); }
    void InitFrdList() override { log("InitFrdList"); }
    // Arguments are appended with single spaces, so friend 7 in team 3 is logged as "AddFriend 7
    // 3". Tests compare whole lines, so a change of this format breaks them.
    void AddFriend(std::uint32_t id, std::uint16_t team) override {
        log("AddFriend " + std::to_string(id) + " " + std::to_string(team));
    }
    void InitBlackList() override { log("InitBlackList"); }
    void UpdateAllTeam() override { log("UpdateAllTeam"); }
    void UpdateFriendState(std::uint32_t id) override { log("UpdateFriendState " + std::to_string(id)); }
    void AddTeam(std::uint16_t id) override { log("AddTeam " + std::to_string(id)); }
    void DeleteTeam(std::uint8_t id) override { log("DeleteTeam " + std::to_string(id)); }
    void FriendLoggedOn(std::uint32_t id) override { log("FriendLoggedOn " + std::to_string(id)); }
    void LocateFriend(std::uint32_t id) override { log("LocateFriend " + std::to_string(id)); }
    void UpdateFriendPersonInfo(std::uint32_t id) override { log("UpdateFriendPersonInfo " + std::to_string(id)); }
    bool HasGroupList() const override { return groups; }
    void AddAGroup(std::uint32_t id) override { log("AddAGroup " + std::to_string(id)); }
    void RemoveGroup(std::uint32_t id) override { log("RemoveGroup " + std::to_string(id)); }
    void InitGroups() override { log("InitGroups"); }
    void UpdateGroupInfo(std::uint32_t id) override {
        // Thrown before the line is logged, so a failed call leaves no trace in the list.
        if (throwOnGroupInfo)
            throw std::runtime_error("group list failed");
        log("UpdateGroupInfo " + std::to_string(id));
    }
    void InitRecent() override { log("InitRecent"); }
    void DelRecentMember(std::uint32_t rank) override { log("DelRecentMember " + std::to_string(rank)); }
    void AddRecentMember() override { log("AddRecentMember"); }
    void UpdateRecentMembers() override { log("UpdateRecentMembers"); }
    void UpdateRecentDetail(const TFRDDetail& d) override { log("UpdateRecentDetail " + std::to_string(d.CRMUserID)); }
};

// A record that counts its own end.
template <class T>
struct Counted : TIMPayloadOf<T> {
    // The counter belongs to the test and must outlive the message. The record is made once and
    // then travels by pointer, so one message adds exactly one to the count, wherever it ends.
    Counted(T v, int* AFreed) : TIMPayloadOf<T>(std::move(v)), freed(AFreed) {}
    ~Counted() override { ++*freed; }
    int* freed;
};

// Builds a message whose record reports its own destruction through AFreed. The lParam is fixed at
// 0, and the message owns the record, so the message can be moved but not copied.
template <class T>
TIMWindowMessage CountedMessage(std::uint32_t AMsg, std::int64_t AWParam, T AValue, int* AFreed) {
    TIMWindowMessage m{AMsg, AWParam, 0, nullptr};
    m.Data = std::make_unique<Counted<T>>(std::move(AValue), AFreed);
    return m;
}

// The window over fake parts; the user it makes is its own (no server).
struct WindowRig {
    imtest::IMFolder folder;
    std::vector<std::string> calls;
    // Borrowed from the window, which owns the panes; it is set when BuildUI runs the factory and
    // dangles once the window is reset.
    FakePanes* parts = nullptr;
    std::unique_ptr<TfrmIMMainForm> window;
    std::vector<std::string> asked;
    // Read at the time of each question, so a test can change the answer between two messages.
    bool answer = true;

    // The order matters: the Confirm answer is in place before the window exists, and the factory
    // is set before BuildUI, which calls it. Both lambdas hold this, so a rig must stay where it
    // was made.
    WindowRig() {
        TIMDialogService::Instance().Confirm = [this](const std::string& q) {
            asked.push_back(q);
            return answer;
        };
        window = std::make_unique<TfrmIMMainForm>();
        window->PanesFactory = [this](QWidget*, TIMMainFormPanesHooks) {
            auto p = std::make_unique<FakePanes>(&calls);
            parts = p.get();
            return p;
        };
        window->BuildUI();
    }
    // The window goes first because it still uses the objects freed after it. The pump runs what
    // is left in the main target's queue before the target itself is freed. The last line replaces
    // the dialog service, which drops the Confirm lambda that points into this rig.
    ~WindowRig() {
        window.reset();
        FreeIMDialogs();
        TIMFormManager::Instance().Clear();
        FreeIMSubscribeManagement();
        FreeIMClient();
        IMMainTarget().pump();
        FreeIMMainTarget();
        TIMSetOption::FreeIMSetOption();
        TIMDialogService::Instance() = TIMDialogService{};
    }
    // Only queues the message; its handler runs in drain().
    void send(TIMWindowMessage m) { window->Sink()(std::move(m)); }
    // Runs what the window's target and the core's hold.
    void drain() {
        // A handler may post to the main target while it runs from Qt's queue, and the other way
        // round. Several rounds let such follow-up messages run too.
        for (int i = 0; i < 5; ++i) {
            IMMainTarget().pump();
            QApplication::processEvents();
        }
    }
    // Looks for the whole line: "AddTeam" does not match "AddTeam 5".
    bool has(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
};

TEST(IMMainForm, TrayIconOfEachState) {
    // The index is the state and the value is the picture. State 6 has picture 1, states 5, 7, 8
    // and 9 share picture 5, and a number outside the table, such as 42, falls back to 0.
    const int want[] = {0, 0, 2, 3, 4, 5, 1, 5, 5, 5};
    for (int s = 0; s < 10; ++s)
        EXPECT_EQ(TrayIconIndexOfState(s), want[s]) << s;
    EXPECT_EQ(TrayIconIndexOfState(42), 0);
}

TEST(IMMainForm, StatusAfterLogOnFromTheOptions) {
    imtest::IMFolder folder;
    struct Case {
        bool cur;
        int last;
        TIMUserState want;
    };
    // With CurStatus off the last status is ignored, so 2 gives STONLINE. With it on, 2, 3, 4 and
    // 6 are restored as busy, interrupt, away and hidden, while 0, 5, 7 and 9 start on line.
    const Case cases[] = {{false, 2, STONLINE},   {true, 5, STONLINE}, {true, 0, STONLINE},
                          {true, 7, STONLINE},    {true, 9, STONLINE}, {true, 2, STBUSY},
                          {true, 3, STINTERRUPT}, {true, 4, STAWAY},   {true, 6, STHIDE}};
    for (const Case& c : cases) {
        TIMSetOption::CreateIMSetOption().SetBooleanOption("CurStatus", c.cur);
        TIMSetOption::CreateIMSetOption().SetIntOption("LASTSTATUS", c.last);
        EXPECT_EQ(StatusAfterLogOn(), c.want) << c.cur << " " << c.last;
    }
    // The options are one object for the process; freeing it keeps these values away from the next
    // test.
    TIMSetOption::FreeIMSetOption();
}

TEST(IMMainForm, TheTableRoutesTheCoresNoticesToTheParts) {
    WindowRig rig;
    struct Case {
        TIMWindowMessage msg;
        std::string call;
    };
    std::vector<Case> cases;
    auto add = [&](std::uint32_t m, std::int64_t w, std::int64_t l, std::string call) {
        cases.push_back({MakeIMMessage(m, w, l), std::move(call)});
    };
    add(2027, 0, 0, "InitFrdList");
    // The lParam packs more than the team: of 0x10003 the low word, 3, is the team, and the high
    // word must not show up in the call.
    add(2028, 7, 0x10003, "AddFriend 7 3");
    add(2030, 40, 0, "AddAGroup 40");
    add(2031, 0, 0, "InitBlackList");
    add(2043, 0, 0, "UpdateAllTeam");
    add(2046, 0, 0, "InitRecent");
    add(2047, 4, 0, "DelRecentMember 4");
    add(2048, 0, 0, "AddRecentMember");
    // The same number as the row above, but an lParam of 1 asks for a refresh of the recent
    // contacts instead of a new one.
    add(2048, 0, 1, "UpdateRecentMembers");
    add(2053, 9, 0, "UpdateFriendState 9");
    add(2058, 11, 0, "LocateFriend 11");
    add(2526, 0, 0, "InitGroups");
    add(2537, 5, 0, "AddTeam 5");
    add(3025, 0, 0, "Disconnect");
    add(3026, 0, 0, "AutoReConnected");
    add(3027, 0, 0, "AutoReConnectFailed");
    add(3030, 0, 0, "EndLog");
    add(2059, 1, 77, "HideSearchForm");
    for (Case& c : cases) {
        rig.calls.clear();
        // Kept for the failure text, because the message is moved into send() on the next line.
        const std::uint32_t number = c.msg.Msg;
        rig.send(std::move(c.msg));
        rig.drain();
        EXPECT_TRUE(rig.has(c.call)) << number << " " << c.call;
    }
    // A failed team asks nothing of the list; the box says so.
    rig.calls.clear();
    std::vector<std::string> boxes;
    TIMFormManager::Instance().SetMessageBox([&](const std::string& t) { boxes.push_back(t); });
    // The lParam carries the outcome: 0 in the table above added team 5, and 1 reports a failure.
    rig.send(MakeIMMessage(2537, 5, 1));
    rig.drain();
    EXPECT_FALSE(rig.has("AddTeam 5"));
    EXPECT_EQ(boxes, std::vector<std::string>{"创建分组失败"});
    // Deleting a team asks first; a "no" deletes nothing, a "yes" team 6 (low byte).
    rig.answer = false;
    rig.send(MakeIMMessage(2539, 0x106));
    rig.drain();
    EXPECT_FALSE(rig.has("DeleteTeam 6"));
    // Exactly one question so far, so the refused delete did not ask twice.
    ASSERT_EQ(rig.asked.size(), 1u);
    EXPECT_EQ(rig.asked[0], "确定要删除该分组吗?\n\r分组中的成员将被移动到我的好友中。");
    rig.answer = true;
    rig.send(MakeIMMessage(2539, 0x106));
    rig.drain();
    EXPECT_TRUE(rig.has("DeleteTeam 6"));
    // Without the group list the group steps are skipped.
    rig.parts->groups = false;
    // Cleared after groups is switched off, so an empty list at the end shows that neither message
    // reached a group call.
    rig.calls.clear();
    rig.send(MakeIMMessage(2030, 41));
    rig.send(MakeIMMessage(2526));
    rig.drain();
    EXPECT_TRUE(rig.calls.empty());
}

TEST(IMMainForm, RecordsGoWithTheirMessageWhenTheWindowIsGoneTheHandlerFailsOrTheNumberIsUnknown) {
    WindowRig rig;
    // The count runs on through the whole test. Each step adds one freed record, so a leaked or
    // doubly freed one shows at the step that caused it.
    int freed = 0;
    // 3128 for a group without an open chat: the list updates, the record goes.
    rig.send(CountedMessage<TSubGrpInfoValue>(3128, 40, {}, &freed));
    rig.drain();
    EXPECT_TRUE(rig.has("UpdateGroupInfo 40"));
    EXPECT_EQ(freed, 1);
    // 2049 for a stranger whose chat is gone.
    TFRDDetail detail;
    detail.CRMUserID = 20501;
    rig.send(CountedMessage<TFRDDetail>(2049, 20501, detail, &freed));
    rig.drain();
    EXPECT_EQ(freed, 2);
    // A handler that throws: caught, the record freed, the next notice handled.
    rig.parts->throwOnGroupInfo = true;
    rig.send(CountedMessage<TSubGrpInfoValue>(3128, 40, {}, &freed));
    // Queued behind the failing message. InitFrdList can appear only if the exception was caught
    // per message and the queue went on.
    rig.send(MakeIMMessage(2027));
    rig.drain();
    EXPECT_EQ(freed, 3);
    EXPECT_TRUE(rig.has("InitFrdList"));
    // An unknown number: logged and dropped with its record.
    EXPECT_EQ(TfrmIMMainForm::HandlerOf(9999), nullptr);
    rig.send(CountedMessage<int>(9999, 0, 1, &freed));
    rig.drain();
    EXPECT_EQ(freed, 4);
    EXPECT_TRUE(rig.folder.logHas("TfrmIMMainForm: unknown message 9999 dropped"));
    // 2049, 3127 and 3128 without their record do nothing.
    rig.calls.clear();
    // These three carry no record, so their handlers must check for one before reading it. Even
    // 3128, which updated group 40 above, must leave the list alone.
    rig.send(MakeIMMessage(2049, 20501));
    rig.send(MakeIMMessage(3127, imtest::kUserA + 1));
    rig.send(MakeIMMessage(3128, 40));
    rig.drain();
    EXPECT_TRUE(rig.calls.empty());
    // What is still queued when the window goes is dropped with its record.
    rig.send(CountedMessage<int>(9999, 0, 1, &freed));
    // No drain() comes before this, so the message is still waiting. Ending the window must free
    // the queue and the records in it, which brings the count to 5.
    rig.window.reset();
    EXPECT_EQ(freed, 5);
}

TEST(IMMainForm, MinimiseItsButtonAndCloseHideToTheTrayRestoreShows) {
    WindowRig rig;
    TfrmIMMainForm& w = *rig.window;
    int exits = 0;
    w.NotifyExitEvent = [&] { ++exits; };
    // Each row names a way to minimise or close, the close-min setting it runs under, and what
    // must follow: whether the window hides and how often the owner is asked to exit.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool closeMin;
        bool hidden;
        int exits;
    };
    const Case cases[] = {
        {"minimise", [&] { w.SysCommand(scMinimize); }, true, true, 0},
        {"button", [&] { w.btnMinimizeClick(); }, true, true, 0},
        {"title close", [&] { QTest::mouseClick(w.btnClose(), Qt::LeftButton); }, true, true, 0},
        {"window close", [&] { w.close(); }, true, true, 0},
        {"close, no close-min", [&] { w.SysCommand(scClose); }, false, false, 1},
    };
    for (const Case& c : cases) {
        exits = 0;
        w.MutableState().IsCloseMin = c.closeMin;
        // The row before may have hidden the window, so each round first brings it back; otherwise
        // the hidden state could be a leftover.
        w.SysCommand(scRestore);
        ASSERT_TRUE(w.isVisible());
        EXPECT_FALSE(w.State().IsHidden);
        c.act();
        rig.drain();
        EXPECT_EQ(w.State().IsHidden, c.hidden) << c.what;
        EXPECT_EQ(!w.isVisible(), c.hidden) << c.what;
        EXPECT_EQ(exits, c.exits) << c.what;
    }
}

TEST(IMMainForm, ExitAsksUnlessExitConfirmIsOffAndAnOpenModalWindowRefuses) {
    WindowRig rig;
    TfrmIMMainForm& w = *rig.window;
    TIMSetOption::CreateIMSetOption().SetBooleanOption("ExitConfirm", true);
    rig.answer = false;
    EXPECT_FALSE(w.TryExit());
    rig.answer = true;
    EXPECT_TRUE(w.TryExit());
    // One question per attempt while ExitConfirm is on: the first is answered no, the second yes.
    // With the option off TryExit succeeds and the count stays at 2.
    EXPECT_EQ(rig.asked, (std::vector<std::string>{"是否确认退出iZelm？", "是否确认退出iZelm？"}));
    TIMSetOption::CreateIMSetOption().SetBooleanOption("ExitConfirm", false);
    EXPECT_TRUE(w.TryExit());
    EXPECT_EQ(rig.asked.size(), 2u);
    // A modal IM window open: refused, that window raised.
    TIMConfirmForm modal("?");
    bool checked = false;
    // A zero timer set before ShowOut fires inside the modal's own event loop, so the checks run
    // while the dialog is open. Cancelling it there lets ShowOut return, and the flag proves that
    // the checks ran at all.
    QTimer::singleShot(0, [&] {
        checked = true;
        EXPECT_TRUE(w.CheckAllModalForm());
        EXPECT_FALSE(w.TryExit());
        modal.btnCancelClick();
    });
    modal.ShowOut();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(w.CheckAllModalForm());
}

TEST(IMMainForm, QueuedSystemMessageFlashesTheTrayNothingQueuedShowsTheState) {
    WindowRig rig;
    TfrmIMMainForm& w = *rig.window;
    ASSERT_NE(w.User(), nullptr);
    EXPECT_EQ(w.TrayHint(), "iZelm");
    TInviteFrdMsgInfo ask;
    ask.SendCUserID = 30001;
    ask.SendUserName = "赵敏";
    // The queue entry holds the invitation through a shared pointer, so copying the entry into the
    // message shares the record and does not duplicate it.
    TIMSysQueueEntryData entry{std::make_shared<TIMPayloadOf<TInviteFrdMsgInfo>>(ask)};
    rig.send(MakeIMMessage(WM_IM_SYSMSG, SYS_ADDFRIEND_ASK, 0, entry));
    rig.drain();
    EXPECT_EQ(w.TrayHint(), "系统消息");
    EXPECT_TRUE(w.TrayFlashing());
    std::vector<int> phases;
    for (int i = 0; i < 4; ++i) {
        // The timer's handler is called directly, so the phases don't depend on real time. Each
        // call switches the index between -1 and 6, and the first call gives -1.
        w.tmrFlashTrayTimer();
        phases.push_back(w.TrayIconIndex());
    }
    EXPECT_EQ(phases, (std::vector<int>{-1, 6, -1, 6}));
    // A double click shows the message's dialog (answered here) and the tray
    // goes back to the own state.
    std::vector<std::string> shown;
    // Stands in for the modal loop: it notes the title and answers false at once, so the test
    // needs nobody to close the dialog.
    TIMDialogService::Instance().RunModal = [&](TIMDialogBaseForm& d) {
        shown.push_back(d.Title());
        return false;
    };
    // 515 is the left double click. The result says whether the click was taken, which is true
    // here because a system message is waiting.
    EXPECT_TRUE(w.TrayDoubleClick(515));
    rig.drain();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(w.TrayHint(), "iZelm");
    EXPECT_FALSE(w.TrayFlashing());
    EXPECT_EQ(w.TrayIconIndex(), TrayIconIndexOfState(w.User()->UserState()));
    // Nothing waits: a double click is not taken; another mouse message never.
    EXPECT_FALSE(w.TrayDoubleClick(515));
    EXPECT_FALSE(w.TrayDoubleClick(512));
}

TEST(IMMainForm, DestructionLeavesNoUserAndNoIMWindow) {
    WindowRig rig;
    RegisterIMDialogFactories();
    rig.window->show();
    // Nothing in the test deletes this form. The window's end has to free it along with the user,
    // and the entries of the form list are guarded pointers that then read as null.
    auto* other = new TIMConfirmForm("?");
    other->show();
    ASSERT_NE(GetIMUser(), nullptr);
    rig.window.reset();
    EXPECT_EQ(GetIMUser(), nullptr);
    for (auto& [id, form] : GetIMFormList())
        EXPECT_TRUE(form.isNull()) << id;
}

// The IM may end while one of the engine window's modal steps runs its loop
// (the terminal closes, the panel goes): a system message's dialog, the mail
// alias, the question before a team goes. The window frees its dialogs once,
// and nothing runs on the window after the step.
TEST(IMMainForm, AWindowFreedDuringItsModalStepFreesTheDialogOnceAndIsNotTouchedAgain) {
    // Taken before a rig exists, because the rig puts its own Confirm into the service. The real
    // functions are put back for each case.
    const TIMDialogService defaults = TIMDialogService::Instance();
    TInviteFrdMsgInfo ask;
    ask.SendCUserID = 30001;
    ask.SendUserName = "赵敏";
    // The message comes from a function, not a stored value: it owns its record and can't be
    // copied, so it is made when the case runs.
    struct Case {
        const char* dialog;
        std::function<TIMWindowMessage()> message;
    };
    const Case cases[] = {
        {"TIMConfirmForm", [] { return MakeIMMessage(WM_IMMAIN_DELETE_TEAM, 3); }},
        {"TIMSetEmailAlisForm", [] { return MakeIMMessage(WM_IMMAIN_MAIL_ALIAS); }},
        {"TIMFrdConfirmForm", [&] { return MakeIMMessage(SYS_ADDFRIEND_ASK, 0, 0, ask); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        WindowRig rig;
        // The real modal runs, not the rig's answers.
        TIMDialogService::Instance().Confirm = defaults.Confirm;
        TIMDialogService::Instance().RunModal = defaults.RunModal;
        rig.window->show();
        // Runs once a modal window is up and frees the main window inside that window's loop,
        // which is the nesting this test is about.
        imtest::WhenModalUp up([&](QWidget*) { rig.window.reset(); });
        rig.send(c.message());
        // Returns once the modal loop has ended. Code of the handler that follows the dialog then
        // runs with the window gone, so it must not touch a member.
        rig.drain();
        EXPECT_NE(up.Shown().find(c.dialog), std::string::npos) << up.Shown();
        EXPECT_EQ(rig.window, nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (auto& [id, form] : GetIMFormList())
            EXPECT_TRUE(form.isNull()) << id;
    }
}

// --- over the stand-in IM server ---------------------------------------------------------

struct LoggedOnRig : DialogRig {
    std::unique_ptr<TfrmIMMainForm> window;
    std::vector<std::string> calls;
    // False when the log-on fails; callers assert on it. The window is made after the log-on, so
    // it is built over a user that exists already, and its panes are the recording fakes.
    bool start() {
        if (!logOn())
            return false;
        window = std::make_unique<TfrmIMMainForm>();
        window->PanesFactory = [this](QWidget*, TIMMainFormPanesHooks) { return std::make_unique<FakePanes>(&calls); };
        window->BuildUI();
        // The core's notices go on to the window after the rig's own steps.
        onMessage = [this](TIMWindowMessage& m) {
            // reset() clears the pointer before it deletes, so a notice that comes during or after
            // the window's end is left alone here.
            if (window)
                window->PostMessage(std::move(m));
        };
        return true;
    }
    // Members end in reverse order, so calls would be destroyed before the window whose fake panes
    // write to it. Resetting the window by hand ends it while the list still exists.
    ~LoggedOnRig() { window.reset(); }
};

TEST(IMMainForm, AwayTheAnswerIsShownAndSentWithTagOne) {
    LoggedOnRig rig;
    ASSERT_TRUE(rig.start());
    TIMSetOption::CreateIMSetOption().SetStrOption("AutoResponseString", "");
    TIMUser& user = *GetIMUser();
    const std::uint32_t friendId = imtest::kUserA + 1;  // 李静
    // On line nothing is answered (the offline lines settle meanwhile).
    rig.window->PostMessage(MakeIMMessage(WM_IM_AUTOANSWER, friendId));
    // The condition is never true, so this simply waits 300 ms. The offline lines must be in
    // before ChatCount() is taken as the base for the comparison below.
    rig.pump([] { return false; }, std::chrono::milliseconds(300));
    const std::size_t queued = user.MsgManager().ChatCount();
    EXPECT_TRUE(rig.server->requestsOf(imtest::kNIMRA + 1517).empty());
    // Sets the own state to away; the same message that stayed unanswered a moment ago now has to
    // produce an answer.
    user.BroadcastState(stState, {STAWAY, {}, 0});
    rig.window->PostMessage(MakeIMMessage(WM_IM_AUTOANSWER, friendId));
    ASSERT_TRUE(rig.pump([&] { return !rig.server->requestsOf(imtest::kNIMRA + 1517).empty(); }));
    const testkit::NimraRequest sent = rig.server->requestsOf(imtest::kNIMRA + 1517)[0];
    EXPECT_EQ(sent.destUserId, friendId);
    EXPECT_NE(sent.body.find("你好，我暂时不在，请留言[自动回复]"), std::string::npos);
    EXPECT_NE(sent.body.find("#02D1EF"), std::string::npos);
    // The body ends with a big-endian 32-bit 1, the tag in the test's name. The length 4 is given
    // because the text starts with zero bytes, where a plain string literal would stop.
    EXPECT_EQ(sent.body.substr(sent.body.size() - 4), std::string("\0\0\0\1", 4));
    // Shown: with the chat closed it waits in the tray queue under the friend.
    ASSERT_TRUE(rig.pump([&] { return user.MsgManager().ChatCount() == queued + 1; }))
        << queued << " " << user.MsgManager().ChatCount();
    const TIMChatQueueEntry* shown = user.MsgManager().GetRecentChatMsg();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->Msg->MsgInfo.find("[自动回复]"), std::string::npos);
    // The line waits under the friend, but its sender is the user himself, since the answer went
    // out in his name.
    EXPECT_EQ(shown->Msg->MsgSendId, user.CRMUserId());
}

TEST(IMMainForm, AStrangersDetailsReachHisOpenChat) {
    LoggedOnRig rig;
    ASSERT_TRUE(rig.start());
    const std::uint32_t stranger = imtest::kUserA + 500;  // 张伟 of the strangers
    IIMChatForm* form = GetIMUser()->ChatManager().CreateChatForm(ctNone, stranger);
    auto* chat = dynamic_cast<TIMPersonChatForm*>(form);
    ASSERT_NE(chat, nullptr);
    // The title gets the name once the stranger's details have come from the server, so it is
    // polled. Form() is checked first because the chat may not have its window yet.
    ASSERT_TRUE(rig.pump([&] { return chat->Form() && chat->Form()->Title() == "临时会话-张伟"; }));
    EXPECT_NE(std::find(rig.calls.begin(), rig.calls.end(), "UpdateRecentDetail " + std::to_string(stranger)),
              rig.calls.end());
}

// The engine window inside the panel's four areas, over a user of the rig.
struct PanelRig : DialogRig {
    // Before the window: the panel's areas outlive it, as in the panel.
    QWidget info, fun, detail, tile;
    std::unique_ptr<TfrmIMMainForm> window;
    std::vector<std::string> calls;
    // Like the start of the logged-on rig, but BuidUI spreads the window's parts over the four
    // areas. Only the chat area is sized and shown, because the tests look at what appears there.
    bool start() {
        if (!logOn())
            return false;
        detail.resize(720, 620);
        window = std::make_unique<TfrmIMMainForm>();
        window->PanesFactory = [this](QWidget*, TIMMainFormPanesHooks) { return std::make_unique<FakePanes>(&calls); };
        window->BuidUI(&info, &fun, &detail, &tile);
        onMessage = [this](TIMWindowMessage& m) {
            if (window)
                window->PostMessage(std::move(m));
        };
        detail.show();
        return true;
    }
    ~PanelRig() { window.reset(); }
};

// Makes a chat line stamped with the current time. The caller owns it and hands it on to
// DispatchChat; fields not set here keep their defaults.
std::unique_ptr<TIMSendMsgInfoRec> ChatLine(const std::string& AText, std::uint32_t ASender) {
    auto m = std::make_unique<TIMSendMsgInfoRec>();
    m->MsgInfo = AText;
    m->MsgSendId = ASender;
    m->MsgSendTime = GetNowStamp();
    return m;
}

TEST(IMMainForm, InThePanelChatsOpenOnTabsOfTheChatAreaAndOneBehindFlashes) {
    PanelRig rig;
    ASSERT_TRUE(rig.start());
    TIMUser& user = *GetIMUser();
    TIMChatManager& chats = user.ChatManager();
    ASSERT_EQ(chats.ChatMode(), twInplace);
    // A cast to a reference throws when the displayer is of another type, so the lines below need
    // no null check.
    auto& displayer = dynamic_cast<TIMMultiChatFormsDisplayer&>(chats.Displayer());
    TIMChatContainer& container = displayer.Container();
    const std::uint32_t liJing = imtest::kUserA + 1, other = imtest::kUserA + 3;
    // The empty frame fills the chat area until a chat opens there, on its tab.
    EXPECT_TRUE(container.InitFrame()->isVisibleTo(&rig.detail));
    auto* first = ChatWindowOf(chats.CreateChatForm(ctPerson, liJing));
    ASSERT_NE(first, nullptr);
    // In place, a chat is a child of the chat area and not a window: its own title bar is hidden,
    // and the empty frame makes room for it.
    EXPECT_TRUE(rig.detail.isAncestorOf(first));
    EXPECT_TRUE(first->isVisibleTo(&rig.detail));
    EXPECT_FALSE(first->isWindow());
    EXPECT_EQ(first->ChatMode(), twInplace);
    EXPECT_FALSE(first->pnlTitle()->isVisibleTo(first));
    EXPECT_FALSE(container.InitFrame()->isVisibleTo(&rig.detail));
    auto* second = ChatWindowOf(chats.CreateChatForm(ctPerson, other));
    ASSERT_NE(second, nullptr);
    // Tabs stand in the order of opening: tab 0 is the first chat, tab 1 the second, which also
    // came to the front and hid the first one.
    ASSERT_EQ(container.Tabs().TabCount(), 2);
    EXPECT_EQ(container.Tabs().Tab(0).Caption, first->ChatInfo().ChatName);
    EXPECT_EQ(chats.Displayer().GetFrontChatId(), other);
    EXPECT_FALSE(first->isVisibleTo(&rig.detail));

    // A line to the chat behind: its tab flashes with a badge, the tray keeps a notice.
    // (Her offline lines came meanwhile and flashed her tab: brought
    // forward and back, the tray keeps nothing of her.)
    rig.pump([] { return false; }, std::chrono::milliseconds(300));
    container.Tabs().ActiveATab(int(liJing));
    container.Tabs().ActiveATab(int(other));
    rig.pump([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(container.Tabs().Tab(0).IsFlashing);
    // Read after the tab was brought forward and back, so the steps below can count from a settled
    // number: +1 for the chat behind, +2 with the front one, then down again.
    const std::size_t queued = user.MsgManager().ChatCount();
    chats.DispatchChat(liJing, ChatLine("在吗", liJing), ctPerson);
    ASSERT_TRUE(rig.pump([&] { return container.Tabs().Tab(0).IsFlashing; }));
    EXPECT_FALSE(container.Tabs().Tab(1).IsFlashing);
    EXPECT_EQ(user.MsgManager().ChatCount(), queued + 1);
    EXPECT_EQ(user.MsgManager().GetRecentChatMsg()->ChatId, liJing);
    // A line to the front chat while the user works in another window (the
    // panel not in front): 2074, a tray notice.
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    // Tells the window that the panel is not in front. Without it a line to the front chat would
    // count as seen and leave no tray notice.
    rig.window->CheckMainFront = [] { return false; };
    chats.DispatchChat(other, ChatLine("你好", other), ctPerson);
    ASSERT_TRUE(rig.pump([&] { return user.MsgManager().ChatCount() == queued + 2; }));
    EXPECT_EQ(user.MsgManager().GetRecentChatMsg()->ChatId, other);
    EXPECT_FALSE(container.Tabs().Tab(1).IsFlashing);
    // 2075 (the IM page came forward): the front chat's notices go.
    rig.window->PostMessage(MakeIMMessage(WM_IMMAIN_CLEAR_FRONT_POP));
    // Only the front chat's notice goes: from queued + 2 to queued + 1, and the one left belongs
    // to the chat behind.
    ASSERT_TRUE(rig.pump([&] { return user.MsgManager().ChatCount() == queued + 1; }));
    // A click on the flashing tab brings its chat forward, its notices gone (2073).
    container.Tabs().ActiveATab(int(liJing));
    ASSERT_TRUE(rig.pump([&] { return user.MsgManager().ChatCount() == queued; }));
    EXPECT_EQ(chats.Displayer().GetFrontChatId(), liJing);
    EXPECT_TRUE(first->isVisibleTo(&rig.detail));

    // A group chat in place: its members pop up from the header.
    auto* group = ChatWindowOf<TfrmIMFixGroupChat>(chats.CreateChatForm(ctGroup, 300001));  // 价值投资交流群
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(dynamic_cast<TGroupListPopDisplayer*>(group->GroupListDisplayer()));
    EXPECT_EQ(container.Tabs().TabCount(), 3);

    // Closed, a chat's page and tab go and its window is freed; the last
    // one closed shows the empty frame again.
    const QPointer<TIMChatBaseForm> gone(second);
    second->CloseChat();
    ASSERT_TRUE(rig.pump([&] { return gone.isNull(); }));
    EXPECT_EQ(container.Tabs().TabCount(), 2);
    EXPECT_FALSE(chats.SearchAChat(other));
    first->CloseChat();
    group->CloseChat();
    ASSERT_TRUE(rig.pump([&] { return container.PageCount() == 0; }));
    EXPECT_TRUE(container.InitFrame()->isVisibleTo(&rig.detail));
}

// A stranger's pushed state (3127) reaches his open chat: his person
// takes it, the header and the state line show it.
TEST(IMMainForm, AStrangersPushedStateReachesHisOpenChat) {
    LoggedOnRig rig;
    ASSERT_TRUE(rig.start());
    const std::uint32_t stranger = imtest::kUserA + 500;  // 张伟 of the strangers
    auto* chat = ChatWindowOf<TIMStrangerChat>(GetIMUser()->ChatManager().CreateChatForm(ctNone, stranger));
    ASSERT_NE(chat, nullptr);
    // The person arrives from the server after the chat has opened; a state pushed before that
    // would have nobody to take it.
    ASSERT_TRUE(rig.pump([&] { return chat->Person() != nullptr; }));
    for (const TIMUserState state : {STBUSY, STOFFLINE}) {
        TSubPersonStateValue v;
        // The record holds more than the state, and this flag says that the state is the part that
        // changed.
        v.IsUserStateChange = true;
        v.UserState = state;
        rig.window->PostMessage(MakeIMMessage(WM_IM_USERSTATE, stranger, 0, v));
        ASSERT_TRUE(rig.pump([&] { return chat->Person()->State() == state; })) << int(state);
        EXPECT_EQ(chat->Header().ChatInfo().State, state);
    }
    EXPECT_EQ(chat->FriendState().text(), QString::fromUtf8("张伟已经离线"));
}

TEST(IMMainForm, AnIdChangeReKeysTheManagers) {
    LoggedOnRig rig;
    ASSERT_TRUE(rig.start());
    TIMUser& user = *GetIMUser();
    const std::uint32_t oldId = imtest::kUserA + 2, newId = 39001;  // 王芳, a member of 价值投资交流群
    // The five managers each hold him: a friend, a recent contact, a group
    // member, an open chat and a tray entry of his.
    ASSERT_NE(user.FriendManager().SearchFriend(oldId), nullptr);
    user.RecentManager().AddRecent(user.FriendManager().SearchFriend(oldId));
    ASSERT_TRUE(user.ChatManager().CreateChatForm(ctGroup, 300001));
    // The group's members are loaded after its chat opens, so the old id has to be there before
    // the change can be tested on it.
    ASSERT_TRUE(rig.pump([&] { return user.GroupManager().SearchAGroupMember(oldId) != nullptr; }));
    auto* chat = ChatWindowOf(user.ChatManager().CreateChatForm(ctPerson, oldId));
    ASSERT_NE(chat, nullptr);
    user.ChatManager().AddAFlashTrayChat(oldId, ctPerson);
    // The recent list is searched by the id inside each entry, so it shows whether the entry's
    // person was renumbered and not just a key.
    const auto recent = [&](std::uint32_t AId) {
        for (const auto& m : user.RecentManager().RecentList())
            if (m->PersonBaseInfo().CRMUserID == AId)
                return true;
        return false;
    };
    ASSERT_TRUE(recent(oldId));

    rig.window->PostMessage(MakeIMMessage(WM_IM_IDCHANGE, oldId, newId));
    // Once the friend carries the new id the other managers are checked without a further wait, so
    // one handling of the message has to renumber them all.
    ASSERT_TRUE(rig.pump([&] { return user.FriendManager().SearchFriend(newId) != nullptr; }));
    EXPECT_EQ(user.FriendManager().SearchFriend(oldId), nullptr);
    EXPECT_TRUE(recent(newId));
    EXPECT_FALSE(recent(oldId));
    EXPECT_NE(user.GroupManager().SearchAGroupMember(newId), nullptr);
    EXPECT_EQ(user.GroupManager().SearchAGroupMember(oldId), nullptr);
    // The very same window must answer to the new id: the open chat is renumbered, not closed and
    // opened again.
    EXPECT_EQ(ChatWindowOf(user.ChatManager().SearchAChat(newId)), chat);
    EXPECT_EQ(user.ChatManager().SearchAChat(oldId), nullptr);
    EXPECT_EQ(chat->ChatInfo().ChatId, newId);
    // (Other chats' offline lines may queue meanwhile: his entry is looked for by id.)
    int at = -1;
    EXPECT_TRUE(user.MsgManager().AttainAChatMsg(newId, at));
    at = -1;
    EXPECT_FALSE(user.MsgManager().AttainAChatMsg(oldId, at));
}

}  // namespace mainformtest

namespace mainformtest {

// Gives the cut form a plain 400 x 300 picture at the origin instead of the real screen. It is
// large enough for the corner at (300, 250) used below.
class FakeScreen : public IScreenSource {
public:
    std::optional<TScreenPicture> Grab() override {
        gfx::Bitmap picture(400, 300, gfx::rgb(40, 90, 160));
        return TScreenPicture{std::move(picture), {0, 0}};
    }
};

// Counts the .jpg files directly in the folder. With the error code passed in, a folder that can't
// be opened counts as 0 instead of throwing.
int JpegsIn(const std::filesystem::path& ADir) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ADir, ec))
        n += e.path().extension() == ".jpg";
    return n;
}

TEST(IMMainForm, ACaptureSmallerThanTwoByTwoOrWithoutAChatIsNotHandedOn) {
    struct Case {
        std::uint32_t chat;
        int w, h;
        bool handed;
    };
    // Both sides must be at least 2, so 1 x 5 and 5 x 1 fail and 2 x 2 passes. Chat id 0 means no
    // chat and refuses even 201 x 151.
    const Case cases[] = {{7, 1, 5, false}, {7, 5, 1, false},    {7, 0, 0, false},
                          {7, 2, 2, true},  {7, 201, 151, true}, {0, 201, 151, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CaptureHandedOn(c.chat, c.w, c.h), c.handed) << c.chat << " " << c.w << "x" << c.h;
}

TEST(IMMainForm, ACaptureReachesTheOpenChatOfItsId) {
    LoggedOnRig rig;
    ASSERT_TRUE(rig.start());
    const std::uint32_t friendId = imtest::kUserA + 1;
    ASSERT_NE(GetIMUser()->ChatManager().CreateChatForm(ctPerson, friendId), nullptr);
    TScreenCutForm& cut = TScreenCutForm::CreateScreenCutForm();
    struct Case {
        int x1, y1;
        int pictures;
    };
    // A press at (100, 100) and a release at (x1, y1): 2 x 2 (the least a
    // selection holds) and 201 x 151 pixels.
    const Case cases[] = {{101, 101, 1}, {300, 250, 1}};
    for (const Case& c : cases) {
        // Earlier rounds leave their pictures in the folder, so the test compares the count before
        // and after instead of expecting a total.
        const int before = JpegsIn(IMTempDir());
        cut.SetScreenSource(std::make_unique<FakeScreen>());
        rig.window->PostMessage(MakeIMMessage(2063, friendId));
        // The capture starts from a queued message, so the mouse steps have to wait until the form
        // holds its picture.
        ASSERT_TRUE(rig.pump([&] { return cut.IsScreenInit(); }));
        cut.MouseMove(100, 100);
        cut.MouseDown(TCutMouseButton::Left, false, 100, 100);
        cut.MouseMove(c.x1, c.y1);
        cut.MouseUp(TCutMouseButton::Left, c.x1, c.y1);
        // A double click inside the selection is "done".
        cut.MouseDown(TCutMouseButton::Left, true, 100, 100);
        cut.MouseUp(TCutMouseButton::Left, 100, 100);
        // A fixed wait and no condition, so that a second picture written by mistake would be
        // counted too.
        rig.pump([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(JpegsIn(IMTempDir()) - before, c.pictures)
            << c.x1 << "," << c.y1 << " " << cut.GetScreenCutData().width() << "x" << cut.GetScreenCutData().height();
        // Ends the capture in any case, so the next round starts from a closed form.
        cut.EndScreen();
    }
}

}  // namespace mainformtest

namespace mainformtest {

// The stand-alone window making its own user and logging on over the stand-in.
struct StandAloneRig : DialogRig {
    std::unique_ptr<TfrmIMMainForm> window;
    ~StandAloneRig() { window.reset(); }
};

// Null when there are no panes yet, when the main frame is not the real one (the fakes have none),
// or when it has no friend list. The result belongs to the window and ends with it.
TIMFrdListManager* FriendsOf(TfrmIMMainForm& AWindow) {
    auto* frame = AWindow.Panes() ? dynamic_cast<TfrmIMMainFrame*>(AWindow.Panes()->MainFrame()) : nullptr;
    return frame && frame->GetFrdListFrame() ? &frame->GetFrdListFrame()->ListManager() : nullptr;
}

TEST(IMMainForm, TheStandAloneWindowLogsOnAndShowsTwentyFriendsInThreeTeams) {
    // The real skin is read from here. The loaded configuration is kept for the process, so it is
    // dropped after the root changes and again at the end, before the root is put back.
    platform::paths::setInstallRoot(testkit::binDir().parent_path());
    TConfigerData::FreeConfigData();
    {
        // The inner block ends the rig and its window before the configuration they use is freed.
        StandAloneRig rig;
        // Only connects. The log-on itself is left to the window, which starts it in Run().
        ASSERT_TRUE(rig.connect());
        rig.window = std::make_unique<TfrmIMMainForm>();
        TfrmIMMainForm& w = *rig.window;
        ASSERT_NE(w.User(), nullptr);
        w.BuildUI();
        ASSERT_NE(w.Panes(), nullptr);
        EXPECT_NE(w.Panes()->LogOnFrame(), nullptr);
        // Until the log-on is through, the main frame exists but stays hidden behind the log-on
        // frame.
        EXPECT_FALSE(w.Panes()->MainFrame()->isVisibleTo(&w));
        w.show();
        w.Run();
        // 3030 ends the log-on display: the log-on frame goes, the main frame shows.
        ASSERT_TRUE(rig.pump([&] { return w.Panes()->LogOnFrame() == nullptr; }));
        EXPECT_TRUE(w.Panes()->MainFrame()->isVisible());
        TIMFrdListManager* friends = FriendsOf(w);
        ASSERT_NE(friends, nullptr);
        // Teams and friends arrive in several steps, so the wait needs both the three teams and
        // the full sum of 20 nodes before the captions are read.
        ASSERT_TRUE(rig.pump([&] {
            int n = 0;
            for (const auto& [id, team] : friends->GetTeamDic())
                n += team->NodeCount();
            return friends->GetTeamDic().size() >= 3 && n == 20;
        }));
        std::vector<std::string> captions;
        for (const auto& [id, team] : friends->GetTeamDic())
            captions.push_back(team->Caption());
        ASSERT_GE(captions.size(), 3u);
        // rfind with position 0 tests the start of the text: a caption may carry more after the
        // team's name.
        EXPECT_EQ(captions[0].rfind("我的好友", 0), 0u) << captions[0];
        EXPECT_EQ(captions[1].rfind("同事", 0), 0u) << captions[1];
        EXPECT_EQ(captions[2].rfind("客户", 0), 0u) << captions[2];
        // The band shows the own user; the two offline lines of the log-on
        // wait in the tray, which names the newest sender and flashes.
        auto* band = dynamic_cast<TIMSingleInfoDisplayer*>(w.InfoDisplay());
        ASSERT_TRUE(band && band->Frame());
        EXPECT_EQ(band->Frame()->lblName()->text().toStdString(), "王明");
        ASSERT_TRUE(rig.pump([&] { return w.TrayFlashing(); }));
        EXPECT_TRUE(w.TrayHint() == "价值投资交流群" || w.TrayHint() == "李静") << w.TrayHint();
        EXPECT_EQ(w.Tray()->TrayTip(), w.TrayHint());
        rig.pump([] { return false; }, std::chrono::milliseconds(300));
        // Tall enough for the three teams' headers.
        w.resize(296, 760);
        rig.pump([] { return false; }, std::chrono::milliseconds(100));
        const std::filesystem::path dir = testkit::binDir().parent_path() / "im";
        std::filesystem::create_directories(dir);
        // Leaves a picture of the window in the im folder next to the folder of the binaries, for
        // a look at the layout; the test checks just that it could be saved.
        EXPECT_TRUE(w.grab().save(QString::fromStdString((dir / "main-form.png").string())));
    }
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
}

// The protocol client outlives the IM panel. Once the panel closed, a peer's
// file notices, the file server's answers and the core's other pushes find
// no handler of what went with it.
TEST(IMMainForm, AfterThePanelClosedNoNoticeReachesWhatWentWithIt) {
    StandAloneRig rig;
    ASSERT_TRUE(rig.connect());
    rig.window = std::make_unique<TfrmIMMainForm>();
    rig.window->BuildUI();
    rig.window->Run();
    ASSERT_TRUE(rig.pump([&] { return rig.window->Panes()->LogOnFrame() == nullptr; }));
    // Kept to compare after the window is gone: the client must be the same object, not a new one
    // made on demand.
    TIMClient* client = GetIMClient();
    ASSERT_NE(client, nullptr);
    // The handlers must be there first; otherwise finding none afterwards would prove nothing.
    EXPECT_TRUE(client->HasHandler(TIMEvent::ReceiveFileNotifyMsg));
    EXPECT_TRUE(client->HasHandler(TIMEvent::RecvBroadCastChat));
    rig.window.reset();
    ASSERT_EQ(GetIMClient(), client);
    // Walks every event up to Count, so a kind of event added later is covered without a change
    // here.
    for (int e = 0; e < static_cast<int>(TIMEvent::Count); ++e)
        EXPECT_FALSE(client->HasHandler(static_cast<TIMEvent>(e))) << e;

    using imtest::be16;
    using imtest::be32;
    using imtest::kFILE;
    using imtest::kNIMRA;
    using imtest::text;
    const std::string tag = "{0123ABCD-4567-89EF-0123-456789ABCDEF}";
    const std::string done = text(tag) + be16(0) + text("");
    struct Notice {
        std::uint32_t command;
        std::string body;
    };
    const Notice notices[] = {
        {kNIMRA + 1900, text(tag) + text("a.txt") + be32(100) + "\x01"},
        {kNIMRA + 1910, text(tag) + "\x00"},
        {kFILE + 1901, text(tag) + text("127.0.0.1") + be16(9) + be32(1)},
        {kNIMRA + 1902, text(tag) + text("127.0.0.1") + be16(9)},
        {kNIMRA + 1912, text(tag) + text(tag)},
        {kFILE + 1903, done},
        {kNIMRA + 1904, done},
        {kFILE + 1905, done},
        {kNIMRA + 1517, text("20240105 093007") + text("你好") + be32(0)},
    };
    for (const Notice& n : notices)
        ASSERT_TRUE(rig.server->server().sendTo(kUserA, n.command, 1, 0, n.body)) << n.command;
    // A handler of the test's own marks when the client got that far.
    int marks = 0;
    // The mark is sent after the notices to the same user. When its handler runs, the client has
    // worked through them, so their silence is a result and not just a delay.
    const TIMHandlerToken mark = client->SetOnRecvTestMsgEvent([&](std::uint32_t, const std::string&) { ++marks; });
    ASSERT_TRUE(rig.server->server().sendTo(kUserA, kNIMRA + 9990, 1, 0, be32(0) + text("mark")));
    ASSERT_TRUE(rig.pump([&] { return marks == 1; }));
    // Gives time to anything the notices may have queued before the log is searched.
    rig.pump([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(rig.folder.logHas("收到对方传送文件通知(1900)"));
}

}  // namespace mainformtest

namespace mainformtest {

TEST(IMMainForm, HotKeysFromTheOptionsAltQOpensTheQueueAndNothingStaysGrabbed) {
    imtest::IMFolder folder;
    // Shared between the test and the window, so the test can still ask what is grabbed once the
    // window is gone.
    auto grabber = std::make_shared<coretest::FakeKeyGrabber>();
    const core::TZrGrabKey altQ{core::kGrabAlt, 'q'}, altG{core::kGrabAlt, 'g'},
        ctrlShiftX{core::kGrabControl | core::kGrabShift, 'x'};
    {
        TIMMainFormSettings settings;
        settings.KeyGrabber = grabber;
        TfrmIMMainForm w(settings);
        // An id of -1 stands for a key that is not registered; both keys must have one, and the
        // grabber must hold the two default combinations.
        EXPECT_NE(w.ChatKeyId(), -1);
        EXPECT_NE(w.ScreenCutKeyId(), -1);
        EXPECT_TRUE(grabber->Holds(altQ));
        EXPECT_TRUE(grabber->Holds(ctrlShiftX));
        // A queued system message: Alt+Q acts as a double click on the tray icon.
        TInviteFrdMsgInfo ask;
        ask.SendCUserID = 30001;
        w.Sink()(MakeIMMessage(WM_IM_SYSMSG, SYS_ADDFRIEND_ASK, 0,
                               TIMSysQueueEntryData{std::make_shared<TIMPayloadOf<TInviteFrdMsgInfo>>(ask)}));
        // There is no rig in this test, so it needs its own pump for the two queues.
        auto drain = [] {
            for (int i = 0; i < 5; ++i) {
                IMMainTarget().pump();
                QApplication::processEvents();
            }
        };
        drain();
        ASSERT_EQ(w.TrayHint(), "系统消息");
        int shown = 0;
        TIMDialogService::Instance().RunModal = [&](TIMDialogBaseForm&) {
            ++shown;
            return false;
        };
        // True when somebody holds the key. The press is only queued, so the dialog count is read
        // after the drain.
        EXPECT_TRUE(grabber->Press(altQ));
        drain();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(w.TrayHint(), "iZelm");
        // The settings changed the key: 3038 registers it again.
        TIMSetOption::CreateIMSetOption().SetIntOption("MsgKey", 2);
        w.Sink()(MakeIMMessage(3038, 0));
        drain();
        // The old combination has to be released, not just joined by the new one; with MsgKey at 2
        // the key becomes Alt+G.
        EXPECT_FALSE(grabber->Holds(altQ));
        EXPECT_TRUE(grabber->Holds(altG));
        EXPECT_NE(w.ChatKeyId(), -1);
    }
    EXPECT_TRUE(grabber->Grabs.empty());
    // A key another program holds leaves its slot at -1; the window runs on.
    grabber->Refused = {altG};
    {
        TIMMainFormSettings settings;
        settings.KeyGrabber = grabber;
        TfrmIMMainForm w(settings);
        EXPECT_EQ(w.ChatKeyId(), -1);
        EXPECT_NE(w.ScreenCutKeyId(), -1);
    }
    EXPECT_TRUE(grabber->Grabs.empty());
    // The RunModal lambda points to a variable of the block that has ended, so the service is
    // replaced before anything can call it.
    TIMDialogService::Instance() = TIMDialogService{};
    FreeIMDialogs();
    FreeIMMainTarget();
    TIMSetOption::FreeIMSetOption();
}

TEST(IMMainForm, TrayStatusItemsFollowTheConnectionAndChangeTheOwnStatus) {
    WindowRig rig;
    TfrmIMMainForm& w = *rig.window;
    ASSERT_NE(w.Tray(), nullptr);
    const TIMTrayMenuItem* parent = w.Tray()->Menu().Root().Child(w.TrayStateParentId());
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->Caption, "我的状态");
    std::vector<std::string> captions;
    for (const auto& item : parent->Items)
        captions.push_back(item->Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"我在线上", "隐身", "忙碌", "请勿打扰", "离开"}));
    // Counts the status items that can be chosen: 0 without a connection and all 5 with one.
    auto enabled = [&] {
        int n = 0;
        for (const auto& item : parent->Items)
            n += item->Enabled;
        return n;
    };
    w.SetIsConnect(false);
    EXPECT_EQ(enabled(), 0);
    EXPECT_EQ(w.TrayIconIndex(), TrayIconIndexOfState(w.User()->UserState()));
    w.SetIsConnect(true);
    EXPECT_EQ(enabled(), 5);
    // The stand-alone window's own items.
    std::vector<std::string> roots;
    for (const auto& item : w.Tray()->Menu().Root().Items)
        roots.push_back(item->Caption);
    EXPECT_EQ(roots, (std::vector<std::string>{"我的状态", "显示/隐藏主窗体", "退出"}));
    // "忙碌" shows on the band.
    ASSERT_TRUE(w.Tray()->Menu().Root().Child(w.TrayStateParentId()));
    // The ids follow the order of the captions above, so index 2 is the third item, the busy one.
    w.TrayStateItemClick(w.TrayStateMenuItemIds()[2]);
    auto* band = dynamic_cast<TIMSingleInfoDisplayer*>(w.InfoDisplay());
    ASSERT_TRUE(band && band->Frame());
    EXPECT_EQ(band->Frame()->lblState()->text().toStdString(), "[忙碌]");
    // A state published: the tray shows its picture.
    w.ShowTrayStateIcon(STBUSY);
    // Checked twice: once as the window remembers it and once in the tray object, so the two can't
    // drift apart.
    EXPECT_EQ(w.TrayIconIndex(), 2);
    EXPECT_EQ(w.Tray()->TrayIconIndex(), 2);
}

}  // namespace mainformtest

namespace mainformtest {

TEST(IMMainForm, DockingPlacesTheWindowItselfAtTheEdgeTopmostAndSlidesItOff) {
    WindowRig rig;
    TfrmIMMainForm& w = *rig.window;
    ASSERT_TRUE(w.DockingActive());
    w.show();
    w.setGeometry(500, 200, 296, 573);
    // The rectangle is the window's own 296 x 573 with its top at 9, near the edge. Docking pulls
    // the top to 0, both in the result and on the window itself.
    const gfx::Rect placed = w.Docking().Moving({500, 9, 796, 582});
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(w.geometry().top(), 0);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());
    // Sliding off: the shrink timer's steps move the window itself.
    w.Docking().SetForceShow(false);
    // The steps are called directly instead of waiting for the timer. Qt's bottom() is one less
    // than the edge, hence the + 1. The limit of 100 ends the loop if the window stops moving, and
    // the check below then fails.
    for (int i = 0; i < 100 && w.geometry().bottom() + 1 > 5; ++i)
        w.Docking().ShrinkStep();
    // Five pixels stay on the screen, so the window can still be reached.
    EXPECT_EQ(w.geometry().bottom() + 1, 5);
    // The minimise button undocks: no longer topmost.
    w.btnMinimizeClick();
    EXPECT_FALSE(w.Docking().IsShrink());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace mainformtest

namespace mainformtest {

TEST(IMMainForm, AGroupGoneLeavesTheListTheManagerAndItsSubscription) {
    LoggedOnRig rig;
    ASSERT_TRUE(rig.start());
    TIMGroupManager& groups = GetIMUser()->GroupManager();
    ASSERT_TRUE(rig.pump([&] { return !groups.GroupList().empty(); }));
    // The id is copied out, because the entry it comes from is about to be removed from this list.
    const std::uint32_t id = groups.GroupList().begin()->first;
    rig.window->PostMessage(MakeIMMessage(WM_IM_GROUP_GONE, id));
    ASSERT_TRUE(rig.pump([&] { return groups.SearchGroup(id) == nullptr; }));
    EXPECT_NE(std::find(rig.calls.begin(), rig.calls.end(), "RemoveGroup " + std::to_string(id)), rig.calls.end());
    // An unknown group changes nothing.
    rig.calls.clear();
    rig.window->PostMessage(MakeIMMessage(WM_IM_GROUP_GONE, 987654));
    // Nothing is expected to happen, so there is no condition to wait for; the pump gives a wrong
    // call 100 ms to appear.
    rig.pump([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(rig.calls.empty());
}

TEST(IMMainForm, AFriendComingOnLineIsAnnouncedWhenLogOnHintAsks) {
    LoggedOnRig rig;
    ASSERT_TRUE(rig.start());
    TIMFriendManager& friends = GetIMUser()->FriendManager();
    std::uint32_t offline = 0;
    // Takes the first of the twenty ids whose friend exists and is off line; the loop stops as
    // soon as one is found.
    for (std::uint32_t id = imtest::kUserA + 1; id <= imtest::kUserA + 20 && !offline; ++id)
        if (const TIMFriendMember* f = friends.SearchFriend(id); f && !f->IsPersonAvailable())
            offline = id;
    ASSERT_NE(offline, 0u);
    struct Case {
        bool hint;
        TIMUserState state;
        bool announced;
    };
    // An announcement needs both the option and a state that counts as present: off with on line
    // fails, on with off line fails, on with busy succeeds.
    const Case cases[] = {{false, STONLINE, false}, {true, STOFFLINE, false}, {true, STBUSY, true}};
    for (const Case& c : cases) {
        TIMSetOption::CreateIMSetOption().SetBooleanOption("LogOnHint", c.hint);
        // Off line again before each case.
        friends.SearchFriend(offline)->SetState(STOFFLINE);
        rig.calls.clear();
        TSubPersonStateValue v;
        v.IsUserStateChange = true;
        v.UserState = c.state;
        rig.window->PostMessage(MakeIMMessage(WM_IM_USERSTATE, offline, 0, v));
        const std::string info = "UpdateFriendPersonInfo " + std::to_string(offline);
        // The info update comes in all three cases, so it marks that the message was handled.
        // After it, a missing announcement is a real result and not one still to come.
        ASSERT_TRUE(rig.pump([&] { return std::count(rig.calls.begin(), rig.calls.end(), info) == 1; }));
        const bool announced =
            std::count(rig.calls.begin(), rig.calls.end(), "FriendLoggedOn " + std::to_string(offline)) == 1;
        EXPECT_EQ(announced, c.announced) << c.hint << " " << c.state;
        EXPECT_EQ(friends.SearchFriend(offline)->State(), c.state);
        EXPECT_EQ(std::count(rig.calls.begin(), rig.calls.end(), "UpdateFriendState " + std::to_string(offline)), 1);
    }
}

}  // namespace mainformtest

namespace mainformtest {

TEST(IMMainForm, InThePanelsControlsThePartsLiveThereAndTheWindowStaysHidden) {
    imtest::IMFolder folder;
    {
        // Declared before the window, so they outlive it: its parts are children of these areas.
        QWidget info, fun, detail, tile;
        TfrmIMMainForm w;
        w.BuidUI(&info, &fun, &detail, &tile);
        ASSERT_NE(w.Panes(), nullptr);
        auto* band = dynamic_cast<TIMSingleInfoDisplayer*>(w.InfoDisplay());
        ASSERT_TRUE(band && band->Frame());
        EXPECT_EQ(band->InfoMode(), tfmInplace);
        EXPECT_EQ(band->Frame()->parentWidget(), &info);
        EXPECT_TRUE(fun.isAncestorOf(w.Panes()->MainFrame()));
        EXPECT_TRUE(fun.isAncestorOf(w.Panes()->LogOnFrame()));
        EXPECT_FALSE(w.Panes()->MainFrame()->isVisibleTo(&fun));
        EXPECT_TRUE(w.Panes()->LogOnFrame()->isVisibleTo(&fun));
        EXPECT_FALSE(w.isVisible());
        // Only the stand-alone window adds its own tray items.
        EXPECT_EQ(w.Tray()->Menu().Root().Items.size(), 1u);
        EXPECT_EQ(w.TrayMessageEventIds().size(), 1u);
        EXPECT_FALSE(w.DockingActive());
        // 3030: the log-on frame goes, the main frame shows.
        w.Sink()(MakeIMMessage(WM_IM_LOGGED_ON));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(w.Panes()->LogOnFrame(), nullptr);
        EXPECT_TRUE(w.Panes()->MainFrame()->isVisibleTo(&fun));
    }
    FreeIMDialogs();
    TIMFormManager::Instance().Clear();
    FreeIMMainTarget();
    TIMSetOption::FreeIMSetOption();
}

// The IM's dialogs open as dialogs transient for its own window, the panel
// or the stand-alone window (which may stay on top), so that the window
// manager keeps them above it; with that window hidden a dialog opens on its
// own.
TEST(IMMainForm, TheDialogsOpenOverTheIMsOwnWindow) {
    imtest::IMFolder folder;
    // Runs Qt's queue alone, a few rounds of it, which is enough for the messages this test sends
    // through Sink().
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    // Gives the window a dialog is transient for, or null when it stands alone. It also checks
    // that the dialog has a native window of the dialog type.
    const auto transientFor = [](QWidget* ADialog) -> QWindow* {
        QWindow* own = ADialog->windowHandle();
        EXPECT_TRUE(own && own->type() == Qt::Dialog) << ADialog->objectName().toStdString();
        return own ? own->transientParent() : nullptr;
    };
    RegisterIMDialogFactories();
    {
        // One parent for the four areas: the expected owner of a dialog is their common top
        // window, not the area that holds the frame.
        QWidget panel;
        QWidget* info = new QWidget(&panel);
        QWidget* fun = new QWidget(&panel);
        QWidget* detail = new QWidget(&panel);
        QWidget* tile = new QWidget(&panel);
        TfrmIMMainForm w;
        w.BuidUI(info, fun, detail, tile);
        panel.show();
        w.Sink()(MakeIMMessage(WM_IM_LOGGED_ON));
        settle();
        auto* frame = dynamic_cast<TfrmIMMainFrame*>(w.Panes()->MainFrame());
        ASSERT_NE(frame, nullptr);
        frame->ShowAddFriendForm();
        auto* add = IMDialogs().DialogAs<TIMAddFriendForm>(TIMDialogKind::AddFriend);
        ASSERT_TRUE(add && add->isVisible());
        EXPECT_EQ(transientFor(add), panel.windowHandle());
        frame->ShowCreateGroupForm();
        auto* group = IMDialogs().DialogAs<TIMCreateGroupForm>(TIMDialogKind::CreateGroup);
        ASSERT_TRUE(group && group->isVisible());
        EXPECT_EQ(transientFor(group), panel.windowHandle());
        // Hidden panel: opened again, the dialog stands alone.
        add->hide();
        panel.hide();
        frame->ShowAddFriendForm();
        // The owner is worked out again at each opening and not kept from the first time, so the
        // same dialog loses it here and gets it back below.
        EXPECT_EQ(transientFor(add), nullptr);
        panel.show();
        add->hide();
        frame->ShowAddFriendForm();
        EXPECT_EQ(transientFor(add), panel.windowHandle());
    }
    FreeIMDialogs();
    TIMFormManager::Instance().Clear();
    FreeIMMainTarget();
    TIMSetOption::FreeIMSetOption();
}

TEST(IMMainForm, TheStandAloneWindowsDialogsStayOverIt) {
    WindowRig rig;
    RegisterIMDialogFactories();
    rig.window->show();
    // A missing dialog is reported as a failure in the else branch instead of crashing on a null
    // pointer.
    if (auto* form = IMDialogs().DialogAs<TIMCreateGroupForm>(TIMDialogKind::CreateGroup)) {
        form->ShowNormal();
        ASSERT_NE(form->windowHandle(), nullptr);
        EXPECT_EQ(form->windowHandle()->type(), Qt::Dialog);
        EXPECT_EQ(form->windowHandle()->transientParent(), rig.window->windowHandle());
    } else {
        ADD_FAILURE() << "no create-group dialog";
    }
}

TEST(IMMainForm, TheStandAloneDoubleClickRestoresAHiddenWindowAndMinimisesAShownOne) {
    WindowRig rig;
    TfrmIMMainForm& w = *rig.window;
    // Two handlers are asked in turn: the first serves waiting messages, the second shows or hides
    // the window if the first one passed.
    ASSERT_EQ(w.TrayMessageEventIds().size(), 2u);
    w.SysCommand(scMinimize);
    ASSERT_TRUE(w.State().IsHidden);
    // Nothing waits: the first handler passes, the stand-alone one restores.
    w.Sink()(MakeIMMessage(WM_IM_TRAYICON, 0, WM_LBUTTONDBLCLK));
    rig.drain();
    EXPECT_FALSE(w.State().IsHidden);
    EXPECT_TRUE(w.isVisible());
    // Shown and undocked: a double click hides it again.
    w.Sink()(MakeIMMessage(WM_IM_TRAYICON, 0, WM_LBUTTONDBLCLK));
    rig.drain();
    EXPECT_TRUE(w.State().IsHidden);
    EXPECT_FALSE(w.isVisible());
    // Disconnected: it is shown whatever it was.
    w.SetIsConnect(false);
    w.Sink()(MakeIMMessage(WM_IM_TRAYICON, 0, WM_LBUTTONDBLCLK));
    rig.drain();
    EXPECT_TRUE(w.isVisible());
    // The menu's show/hide item toggles.
    const auto& items = w.Tray()->Menu().Root().Items;
    ASSERT_EQ(items.size(), 3u);
    w.SysCommand(scRestore);
    // The item's own handler is called with its id, as the tray does on a click. Item 1 is
    // show/hide and item 2 is exit, after the status menu at 0.
    items[1]->OnClick(items[1]->Id);
    EXPECT_FALSE(w.isVisible());
    items[1]->OnClick(items[1]->Id);
    EXPECT_TRUE(w.isVisible());
    // "退出" asks the owner.
    int exits = 0;
    w.NotifyExitEvent = [&] { ++exits; };
    items[2]->OnClick(items[2]->Id);
    // The exit item only reports the wish once through the owner's callback; the window doesn't
    // end itself.
    EXPECT_EQ(exits, 1);
}

}  // namespace mainformtest

namespace mainformtest {

TEST(IMMainForm, APopUpNoticeRisesWithItsRecord) {
    WindowRig rig;
    // Fixed areas, with a work area 40 pixels shorter than the screen, make the notice's place
    // independent of the machine's real display.
    TIMRiserManager::Instance().SetScreenAreas(std::make_pair(QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 760)));
    rig.send(MakeIMMessage(WM_IM_POPUP, 0, 0x10002, TTextRiserStruct{0, "服务器维护通知"}));
    rig.drain();
    ASSERT_TRUE(TIMRiserManager::Exists());
    // Whether the notice is up already or still waits depends on timing, so the two counts are
    // added: one notice in all.
    EXPECT_EQ(TIMRiserManager::Instance().ShownCount() + TIMRiserManager::Instance().WaitingCount(), 1u);
}

}  // namespace mainformtest

namespace mainformtest {

TEST(IMMainForm, LastStatusOffLineWithCurStatusLogsOnAsOnLine) {
    StandAloneRig rig;
    ASSERT_TRUE(rig.connect());
    TIMSetOption::CreateIMSetOption().SetBooleanOption("CurStatus", true);
    // Off line can't be a status to log on with, so it is expected to turn into on line, although
    // CurStatus asks for the last one.
    TIMSetOption::CreateIMSetOption().SetIntOption("LASTSTATUS", STOFFLINE);
    rig.window = std::make_unique<TfrmIMMainForm>();
    TfrmIMMainForm& w = *rig.window;
    w.BuildUI();
    w.Run();
    ASSERT_TRUE(rig.pump([&] { return w.Panes()->LogOnFrame() == nullptr; }));
    auto* band = dynamic_cast<TIMSingleInfoDisplayer*>(w.InfoDisplay());
    ASSERT_TRUE(band && band->Frame());
    EXPECT_EQ(band->Frame()->lblState()->text().toStdString(), "[我在线上]");
    const std::string published = "1651 " + std::to_string(imtest::kUserA) + " state=1";
    // The server's journal shows what was really published for the user, not just what the window
    // displays.
    ASSERT_TRUE(rig.pump([&] { return rig.journalText().find(published) != std::string::npos; }));
    EXPECT_EQ(GetIMUser()->UserState(), STONLINE);
    // The picture is that of the on-line state unless offline lines have come in, in which case
    // the tray is flashing.
    EXPECT_TRUE(w.TrayIconIndex() == 0 || w.TrayFlashing());
}

// Activated by the window system the list takes the focus (3032); a click
// that activates the window leaves the focus where it was aimed.
TEST(IMMainForm, ActivationByTheWindowSystemFocusesTheListAClickDoesNot) {
    WindowRig rig;
    // The fake panes have no main frame of their own, so the test gives them a visible one inside
    // the window's main area for the activation to work on.
    QWidget frame(rig.window->pnlMain());
    rig.parts->frame = &frame;
    rig.window->show();
    frame.show();
    const auto focused = [&] { return std::count(rig.calls.begin(), rig.calls.end(), std::string("FocusList")); };
    rig.drain();
    // Showing the window may already have focused the list, so the test counts from here and not
    // from 0.
    const auto before = focused();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(rig.window.get(), &activate);
    rig.drain();
    EXPECT_EQ(focused(), before + 1);
    QTest::mousePress(rig.window.get(), Qt::LeftButton, {}, QPoint(60, 60));
    // The button must count as held while the second activation arrives, since that is how an
    // activation by click differs from one by the window system.
    ASSERT_NE(QGuiApplication::mouseButtons(), Qt::NoButton);
    QApplication::sendEvent(rig.window.get(), &activate);
    rig.drain();
    EXPECT_EQ(focused(), before + 1);
    QTest::mouseRelease(rig.window.get(), Qt::LeftButton, {}, QPoint(60, 60));
    // The local frame ends before the rig does, so the fake panes must stop pointing to it.
    rig.parts->frame = nullptr;
}

TEST(IMMainForm, TheSkinsCaptionShowsItsTextAndASizeHeldBetweenOneAnd72) {
    struct Case {
        const char* Visible;
        const char* Size;
        bool Shown;
        int Pixels;
    };
    // Unreadable sizes keep the title's own 12 pixels.
    const Case cases[] = {{"TRUE", "20", true, 20}, {"true", "500", true, 72}, {"1", "-3", true, 1},
                          {"yes", "abc", true, 12}, {"true", "", true, 12},    {"false", "20", false, 12}};
    testkit::TempDir root("skin");
    std::filesystem::create_directories(root / "etc/IM/Configer");
    platform::paths::setInstallRoot(root.path());
    for (const Case& c : cases) {
        {
            // The stream is closed at the end of this block, which puts the file on disk before
            // the window below reads it.
            std::ofstream(root / "etc/IM/Configer/configer.xml")
                << R"(<configer><TfrmIMMainForm><captionarea><icon visible=")" << c.Visible
                << R"("/><imglogo visible="false"/><caption visible=")" << c.Visible << R"(" text="Desk" fontsize=")"
                << c.Size << R"("/></captionarea></TfrmIMMainForm></configer>)";
        }
        // The configuration of the round before is still in memory and must be dropped, or the new
        // file would not be read.
        TConfigerData::FreeConfigData();
        WindowRig rig;
        const QLabel* caption = rig.window->lblFormCaption();
        // isVisibleTo is used because the window itself is never shown here; isVisible would be
        // false in each row.
        EXPECT_EQ(caption->isVisibleTo(rig.window.get()), c.Shown) << c.Visible;
        // The title icon as the skin says.
        EXPECT_EQ(rig.window->imgIcon()->isVisibleTo(rig.window.get()), c.Shown) << c.Visible;
        EXPECT_FALSE(rig.window->imgLogo()->isVisibleTo(rig.window.get()));
        if (c.Shown) {
            EXPECT_EQ(caption->text(), QString("Desk"));
        }
        EXPECT_EQ(caption->font().pixelSize(), c.Pixels) << c.Size;
    }
    // Drops the skin of the temporary folder, so that a later test doesn't start with it.
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
}

}  // namespace mainformtest
