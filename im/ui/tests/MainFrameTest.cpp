// The IM main frame: its pages and tool buttons by the rights, the tool
// bar's width over skin fixtures, the search box and its drop-down, the
// notices of a lost connection and the manual reconnect; and the log-on
// frame's link on a manual clock.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <future>
#include <thread>

#include "im/common/uIMConfiger.h"
#include "im/ui/IMMainFormPanes.h"
#include "im/ui/IMTimers.h"
#include "im/ui/tests/DialogRig.h"
#include "im/ui/uIMFriendListFrame.h"
#include "im/ui/uIMGroupListFrame.h"
#include "im/ui/uPageButton.h"
#include "im/ui/ufrmIMMainForm.h"
#include "im/ui/ufrmIMMainFrame.h"
#include "im/ui/ufrmSearchSmart.h"
#include "platform/paths/Paths.h"
#include "testkit/Gate.h"
#include "testkit/TcpServer.h"

using namespace dialogstest;

namespace {

// Friends and groups to search, without a logged-on user.
struct MainFrameSource : ISearchSource {
    // The fourth field sets person 11 apart from the group: both entries contain "价值", but person
    // 11 has it there and the group in its name. A search for "价值" on the groups page is expected
    // to list the group alone.
    std::vector<TSearchCandidate> items{
        {ctPerson, 11, "王芳", "价值投资"}, {ctPerson, 12, "李静", ""}, {ctGroup, 300001, "价值投资交流群", ""}};
    void ForEachCandidate(const std::function<void(const TSearchCandidate&)>& AVisit) const override {
        for (const TSearchCandidate& c : items)
            AVisit(c);
    }
    // Kind and id must both match, so a person and a group with the same number stay two different
    // candidates.
    bool Exists(TIMChatType AKind, std::uint32_t AId) const override {
        return std::any_of(items.begin(), items.end(), [&](const auto& c) { return c.Kind == AKind && c.Id == AId; });
    }
};

struct MainFrameRig : DialogRig {
    // Keeps Msg and WParam of what the frame posts, in posting order. The other message fields are
    // not recorded, so tests cannot check them here.
    std::vector<std::pair<std::uint32_t, std::int64_t>> posted;
    QWidget window;
    std::unique_ptr<TfrmIMMainFrame> frame;
    MainFrameSource source;

    explicit MainFrameRig(const std::string& rights = kAllRights) : DialogRig(rights) {}
    // Members are destroyed in reverse order, which would take source away before frame, although
    // the frame was given its address. Resetting the frame first lets it go while source, window
    // and posted still exist.
    ~MainFrameRig() { frame.reset(); }
    // Builds the frame and shows its window. It has to run before pageTags(), which dereferences
    // frame. The rights are fixed earlier, by the rig's constructor.
    TfrmIMMainFrame& make() {
        frame = std::make_unique<TfrmIMMainFrame>([this](TIMWindowMessage m) { posted.emplace_back(m.Msg, m.WParam); },
                                                  &window);
        frame->SetSearchSource(&source);
        frame->setGeometry(0, 0, 300, 500);
        window.resize(300, 500);
        // Away from the screen's origin, global and local coordinates differ, so the drop-down's
        // position check would notice a mix-up of the two.
        window.move(200, 300);
        window.show();
        // Keyboard focus needs an active window, and showing and activating take effect through
        // events. They are processed here so that the tests can set and check focus straight away.
        window.activateWindow();
        QApplication::processEvents();
        return *frame;
    }
    // Returns the tags in button order. A tag is not an index: without the group page the tags are
    // {0, 2} while the indexes are 0 and 1.
    std::vector<int> pageTags() const {
        std::vector<int> out;
        for (int i = 0; i < frame->PageButton().ButtonCount(); ++i)
            out.push_back(frame->PageButton().Button(i).Info.Tag);
        return out;
    }
};

// A skin whose main-frame tool pictures are all there but the named one.
void WriteMainFrameSkin(const testkit::TempDir& ADir, const std::string& AMissing) {
    QImage img(30, 30, QImage::Format_RGB32);
    img.fill(QColor(189, 199, 209));
    std::string xml = "<configer><TfrmIMMainFrame><toolbutton>";
    // Every name gets its XML entry with width 30, and just the picture file of AMissing is left
    // out. The 55 expected by the test thus comes from an absent file, not from an absent entry.
    // An empty AMissing matches no name and writes all four pictures.
    for (const char* name : {"img_set", "img_addfriend", "img_creategroup", "img_sysmsg"}) {
        const std::string file = std::string("Picture/Main/") + name + ".png";
        if (name != AMissing) {
            std::filesystem::create_directories(ADir.path() / "etc/IM/Picture/Main");
            // A failed ASSERT leaves this helper and not the calling test, which goes on without a
            // configer.xml from this call. ASSERT is also why the helper must return void.
            ASSERT_TRUE(img.save(QString::fromStdString((ADir.path() / "etc/IM" / file).string())));
        }
        xml += std::string("<") + name + " path=\"\\" + file + "\" width=\"30\" height=\"30\"/>";
    }
    xml += "</toolbutton></TfrmIMMainFrame></configer>";
    ADir.write("etc/IM/Configer/configer.xml", xml);
}

}  // namespace

TEST(IMMainFrame, PagesAndToolButtonsFollowTheRights) {
    struct Case {
        const char* rights;
        std::vector<int> pages;
        bool groupFrame;
        std::vector<std::string> tools;
    };
    // The second case lacks F_IM_GROUP_QUERY and loses img_creategroup even though it has
    // F_IM_GROUP_MANAGE. The third has the query but neither manage right, so it keeps the group
    // page and drops both img_addfriend and img_creategroup.
    const Case cases[] = {
        {kAllRights, {0, 1, 2}, true, {"img_set", "img_addfriend", "img_creategroup", "img_sysmsg"}},
        // Without the group query: no group page, no group list, no create-group button.
        {"F_IM,F_IM_FRIEND_MANAGE,F_IM_GROUP_MANAGE", {0, 2}, false, {"img_set", "img_addfriend", "img_sysmsg"}},
        {"F_IM,F_IM_GROUP_QUERY", {0, 1, 2}, true, {"img_set", "img_sysmsg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        MainFrameRig rig(c.rights);
        TfrmIMMainFrame& f = rig.make();
        EXPECT_EQ(rig.pageTags(), c.pages);
        EXPECT_EQ(f.GetGrpListFrame() != nullptr, c.groupFrame);
        EXPECT_NE(f.GetRctListFrame(), nullptr);
        EXPECT_NE(f.GetFrdListFrame(), nullptr);
        EXPECT_EQ(f.ToolButtonNames(), c.tools);
        EXPECT_EQ(f.ActivePage(), 0);
        EXPECT_TRUE(f.lblAutoReConnect()->isHidden());
        // The last page button shows the recent contacts.
        f.PageButton().ClickButton(f.PageButton().ButtonCount() - 1);
        // In the second case the button clicked has index 1 and tag 2, so this also shows that a
        // click chooses the page by the button's tag and not by its position.
        EXPECT_EQ(f.pgcMain()->currentWidget(), f.tabRecent());
        // Focusing the list of a page without one does nothing.
        f.SelectPage(1);
        // No expectation follows: the step passes if the call and the events it leaves behind run
        // through, including in the second case, where GetGrpListFrame() is null.
        f.FocusFrame();
        QApplication::processEvents();
    }
}

TEST(IMMainFrame, TheToolBarIsAsWideAsItsPicturesWith55ForAMissingOne) {
    testkit::TempDir dir("im-mainframe-skin");
    struct Case {
        const char* rights;
        std::string missing;
        int width;
    };
    // The widths are sums over the buttons the rights leave. Four pictures give 120; with
    // img_addfriend absent it is 30 + 55 + 30 + 30 = 145; the last case has just img_set and
    // img_sysmsg, so 30 + 55 = 85.
    const Case cases[] = {
        {kAllRights, "", 4 * 30},
        {kAllRights, "img_addfriend", 30 + 55 + 30 + 30},
        {"F_IM,F_IM_GROUP_QUERY", "img_sysmsg", 30 + 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Pictures of the previous case have to go first. Otherwise the second case would still
        // find the img_addfriend.png written by the first, and its width would be 120 instead of
        // 145.
        std::filesystem::remove_all(dir.path() / "etc");
        WriteMainFrameSkin(dir, c.missing);
        // The new root and the release of the loaded configuration both come before the rig,
        // because the frame takes its pictures and widths while it is being built.
        platform::paths::setInstallRoot(dir.path());
        TConfigerData::FreeConfigData();
        MainFrameRig rig(c.rights);
        TfrmIMMainFrame& f = rig.make();
        EXPECT_EQ(f.ToolButtonHost()->width(), c.width);
        // A button must have its first image exactly when its name is not the one left out. With
        // an empty name in c.missing, each button must have one.
        for (int i = 0; i < f.ToolButton().ButtonCount(); ++i)
            EXPECT_EQ(f.ToolButton().Button(i).Info.FirstImage() != nullptr,
                      f.ToolButtonNames()[std::size_t(i)] != c.missing);
    }
    // The shipped skin draws all ten pictures.
    platform::paths::setInstallRoot(testkit::binDir().parent_path());
    TConfigerData::FreeConfigData();
    {
        // The block ends the rig, and with it the frame, before the configuration is freed and the
        // root is reset below.
        MainFrameRig rig;
        TfrmIMMainFrame& f = rig.make();
        EXPECT_EQ(f.ToolButtonHost()->width(), 4 * 30);
        // Two pictures for each of the three page buttons and one for each of the four tool
        // buttons make the ten.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NE(f.PageButton().Button(i).Info.ImgList[0], std::nullopt);
            EXPECT_NE(f.PageButton().Button(i).Info.ImgList[1], std::nullopt);
        }
        f.SelectPage(1);
        f.PageButtonHost()->PaintNow();
        f.ToolButtonHost()->PaintNow();
        const std::filesystem::path shot = testkit::binDir().parent_path() / "im" / "main-frame.png";
        std::filesystem::create_directories(shot.parent_path());
        // The test checks that the screenshot can be saved, not what it shows; the file is there
        // for a person to look at.
        EXPECT_TRUE(f.grab().save(QString::fromStdString(shot.string())));
    }
    // The root and the configuration are process-wide, so they are put back for the tests that run
    // afterwards.
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
}

TEST(IMMainFrame, TypingThePromptFiltersWithoutOpeningTheDropDown) {
    MainFrameRig rig;
    TfrmIMMainFrame& f = rig.make();
    QLineEdit* edit = f.edtHistorySearch();
    EXPECT_EQ(edit->text().toStdString(), kIMSearchPrompt);
    edit->setFocus();
    // The click empties the box of its prompt. Without it the text inserted below would be added
    // to the prompt already there.
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(edit->text().isEmpty());
    // Pasted whole: one change whose text is the prompt.
    edit->insert(QString::fromUtf8(kIMSearchPrompt));
    // The form exists and has taken the text as its filter, yet stays hidden. Creating the form
    // and showing it are separate steps.
    ASSERT_NE(f.SearchFormHandle(), nullptr);
    EXPECT_EQ(f.SearchFormHandle()->Filter(), kIMSearchPrompt);
    EXPECT_FALSE(f.SearchFormHandle()->isVisible());
    // Up and Down before a search stay in the edit.
    EXPECT_FALSE(f.edtSearchKeyDown(Qt::Key_Up));
    EXPECT_FALSE(f.edtSearchKeyDown(Qt::Key_Down));
    // Home must still reach the edit: the cursor goes from 3 to 0, which it would not do if the
    // search's key handling swallowed the key.
    edit->setCursorPosition(3);
    QTest::keyClick(edit, Qt::Key_Home);
    EXPECT_EQ(edit->cursorPosition(), 0);
}

TEST(IMMainFrame, TheDropDownOpensAboveTheBoxAtItsWidthAndEscFocusesTheList) {
    MainFrameRig rig;
    TfrmIMMainFrame& f = rig.make();
    // The page chosen here decides which list gets the focus on Esc at the end: page 1 is the
    // groups page, hence the check on the group list's tree.
    f.SelectPage(1);
    QLineEdit* edit = f.edtHistorySearch();
    edit->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton);
    TypeText(edit, QStringLiteral("价值"));
    TfrmSearchSmart* form = f.SearchFormHandle();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->width(), edit->width());
    const QPoint top = edit->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(form->x(), top.x());
    // The form's bottom edge meets the top edge of the box, so its y is the box's global top minus
    // the form's own height.
    EXPECT_EQ(form->y() + form->height(), top.y());
    EXPECT_EQ(form->RowTexts(), std::vector<std::string>{"价值投资交流群"});
    EXPECT_TRUE(edit->hasFocus());
    // Enter opens the chat of the chosen row and keeps it in the history.
    QTest::keyClick(edit, Qt::Key_Return);
    using Posts = std::vector<std::pair<std::uint32_t, std::int64_t>>;
    // One choice posts two messages whose order matters: first the id of the row, then the chat
    // request carrying the kind.
    EXPECT_EQ(rig.posted, (Posts{{WM_IM_SEARCH_LOCATE, 300001}, {WM_IM_SEARCH_CHAT, ctGroup}}));
    EXPECT_TRUE(f.SearchHistory().Contains(ctGroup, 300001));
    // With results Down goes to the drop-down.
    EXPECT_TRUE(f.edtSearchKeyDown(Qt::Key_Down));
    // Back in the box (its window active again), Esc closes the drop-down.
    rig.window.activateWindow();
    QApplication::processEvents();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    // The local pointer form must not be used after this point, since the drop-down is freed when
    // the box loses the focus. The checks below ask SearchFormHandle() again.
    QApplication::processEvents();
    EXPECT_TRUE(f.GetGrpListFrame()->TreeView()->Host().hasFocus());
    // Leaving the box puts the prompt back and frees the drop-down.
    EXPECT_EQ(edit->text().toStdString(), kIMSearchPrompt);
    EXPECT_EQ(f.SearchFormHandle(), nullptr);
    // The find button shows the history; again hides it.
    f.edtHistorySearchAltBtnClick();
    ASSERT_NE(f.SearchFormHandle(), nullptr);
    EXPECT_TRUE(f.SearchFormHandle()->isVisible());
    // Unlike leaving the box, the second click hides the form without freeing it, so the handle
    // can still be dereferenced in the next check.
    f.edtHistorySearchAltBtnClick();
    EXPECT_FALSE(f.SearchFormHandle()->isVisible());
}

TEST(IMMainFrame, ConnectionNoticesAndTheManualReconnect) {
    MainFrameRig rig;
    TfrmIMMainFrame& f = rig.make();
    std::vector<bool> changed;
    f.SetOnConnectChanged([&](bool v) { changed.push_back(v); });
    // The order is connection lost, automatic reconnect running, manual "连接" link. A lost
    // connection gives {false, true, false}, a failed automatic reconnect {true, false, true}, and
    // a restored connection hides all three.
    const auto notices = [&] {
        return std::vector<bool>{f.lblDisConnectInfo()->isVisible(), f.lblAutoReConnect()->isVisible(),
                                 f.lblConnect()->isVisible()};
    };
    f.Disconnect();
    EXPECT_EQ(notices(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(f.edtHistorySearch()->isEnabled());
    EXPECT_FALSE(f.ToolButton().Enabled());
    EXPECT_FALSE(f.GetGrpListFrame()->IsConnect());
    EXPECT_FALSE(f.GetRctListFrame()->IsConnect());
    EXPECT_FALSE(f.GetFrdListFrame()->IsConnect());
    f.AutoReConnectFailed();
    EXPECT_EQ(notices(), (std::vector<bool>{true, false, true}));
    // A failed "连接" says so and leaves the notices as they were. The
    // attempt runs on a worker; its outcome comes back through the loop.
    std::atomic<int> tries{0};
    f.ManualReConnect = [&] {
        ++tries;
        return false;
    };
    f.lblConnectClick();
    // Reconnecting() falls back to false when the worker's outcome is handled on this thread, so
    // the events must be pumped; merely sleeping would never end the attempt.
    ASSERT_TRUE(rig.pump([&] { return !f.Reconnecting(); }));
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(rig.messages, std::vector<std::string>{kIMReconnectFailed});
    EXPECT_EQ(notices(), (std::vector<bool>{true, false, true}));
    // Without a client it fails as well, at once.
    f.ManualReConnect = nullptr;
    // This rig never logged on, so with no function set there is nothing to connect with. The
    // message is there when the click returns, and no pump is needed.
    f.lblConnectClick();
    EXPECT_EQ(rig.messages.size(), 2u);
    f.ManualReConnect = [] { return true; };
    f.lblConnectClick();
    ASSERT_TRUE(rig.pump([&] { return !f.Reconnecting(); }));
    EXPECT_EQ(notices(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(f.edtHistorySearch()->isEnabled());
    EXPECT_TRUE(f.GetGrpListFrame()->IsConnect());
    // The callback reports changes of state, not attempts: one false for Disconnect() and one true
    // for the success. The failed automatic reconnect and the two failed clicks add nothing.
    EXPECT_EQ(changed, (std::vector<bool>{false, true}));
}

TEST(IMMainFrame, AConnectToAStalledServerLeavesTheWindowRunningAndSaysItFailed) {
    // The server takes the link and never answers the key agreement.
    MainFrameRig rig;
    ASSERT_TRUE(rig.logOn());
    TfrmIMMainFrame& f = rig.make();
    testkit::TcpServer stalled;
    // Automatic reconnecting is switched off before the link is cut, and the address is changed
    // before the click, so that the attempt under test is the manual one and goes to the stalled
    // server.
    rig.a->SetAutoReConnect(false);
    rig.a->Disconnect();
    rig.a->SetNimraAddress("127.0.0.1");
    rig.a->SetNimraPort(stalled.port());
    // Drops whatever the log-on and the disconnect reported, so that the checks below see just the
    // messages of the click.
    rig.messages.clear();
    f.AutoReConnectFailed();
    // ManualReConnect is left unset here, so the click goes through the logged-on client and a
    // real socket, unlike in the tests that supply their own function.
    f.lblConnectClick();
    ASSERT_TRUE(f.Reconnecting());
    // Waits until the worker has reached the server, so that the ticks counted next fall within
    // its wait for an answer.
    ASSERT_TRUE(stalled.waitForConnections(1));
    // The UI thread goes on while the worker waits; another click starts nothing.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    // Five ticks of a 5 ms timer can arrive only if the event loop keeps turning while the attempt
    // is pending.
    ASSERT_TRUE(rig.pump([&] { return ticks >= 5; }));
    f.lblConnectClick();
    EXPECT_TRUE(f.Reconnecting());
    EXPECT_TRUE(rig.messages.empty());
    // Closing the link ends the worker's wait. Exactly one failure message must follow, which also
    // confirms that the second click started no attempt of its own.
    stalled.closeAll();
    ASSERT_TRUE(rig.pump([&] { return !f.Reconnecting(); }, std::chrono::seconds(20)));
    EXPECT_EQ(rig.messages, std::vector<std::string>{kIMReconnectFailed});
    EXPECT_TRUE(f.lblConnect()->isVisible());
}

TEST(IMMainFrame, AConnectWhoseFrameWentMeanwhileIsDropped) {
    MainFrameRig rig;
    TfrmIMMainFrame& f = rig.make();
    std::promise<bool> answer;
    std::shared_future<bool> later = answer.get_future().share();
    std::atomic<bool> done{false};
    // The future is copied into the function, so the worker's copy does not depend on the frame.
    // done is captured by reference, which is why the test must wait for it before returning.
    f.ManualReConnect = [later, &done] {
        const bool ok = later.get();
        done = true;
        return ok;
    };
    f.lblConnectClick();
    // The frame goes before the answer is set, so the worker cannot finish while the frame still
    // exists. The answer is false because a failure is the outcome that would show a message.
    rig.frame.reset();
    answer.set_value(false);
    ASSERT_TRUE(rig.pump([&] { return done.load(); }));
    // Its outcome reaches no frame and shows nothing.
    rig.pump([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(rig.messages.empty());
}

TEST(IMMainFrame, OverTheStandInEachPageShowsItsListAnd3032FocusesIt) {
    platform::paths::setInstallRoot(testkit::binDir().parent_path());
    TConfigerData::FreeConfigData();
    {
        MainFrameRig rig;
        ASSERT_TRUE(rig.logOn());
        TfrmIMMainFrame& f = rig.make();
        // Takes out the rig's fixture, which make() had set. The search at the end then finds
        // "港股研究", a name the fixture does not contain.
        f.SetSearchSource(nullptr);
        f.GetFrdListFrame()->ListManager().InitFrdList();
        f.GetGrpListFrame()->InitGroups();
        // The recent contacts arrive through the event loop after the log-on, so the list is
        // filled only once the manager has them.
        ASSERT_TRUE(rig.pump([&] { return !rig.user->RecentManager().RecentList().empty(); }));
        f.GetRctListFrame()->InitRecent();
        EXPECT_EQ(f.GetGrpListFrame()->GroupIds().size(), 3u);
        EXPECT_EQ(f.GetRctListFrame()->MemberIds().size(), 10u);
        EXPECT_FALSE(f.GetFrdListFrame()->ListManager().GetTeamDic().empty());
        const std::filesystem::path dir = testkit::binDir().parent_path() / "im";
        std::filesystem::create_directories(dir);
        const char* names[3] = {"main-frame-friends.png", "main-frame-groups.png", "main-frame-recent.png"};
        // The order must match the page indexes 0, 1 and 2, because the loop uses one number for
        // the button, the page, the list and the screenshot.
        TfrmIMBaseFrame* lists[3] = {f.GetFrdListFrame(), f.GetGrpListFrame(), f.GetRctListFrame()};
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(page);
            // The page buttons switch the pages as a click on them does.
            f.PageButton().ClickButton(page);
            EXPECT_EQ(f.ActivePage(), page);
            f.Perform(kIMActivateForm);
            QApplication::processEvents();
            QWidget* focus = QApplication::focusWidget();
            // The focus rests on a widget inside the list frame, so ancestry is tested and not
            // equality. focusWidget() may be null, which has to be ruled out first.
            EXPECT_TRUE(focus && lists[page]->isAncestorOf(focus));
            EXPECT_TRUE(f.grab().save(QString::fromStdString((dir / names[page]).string())));
        }
        // The user's own friends and groups are searched.
        QLineEdit* edit = f.edtHistorySearch();
        edit->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton);
        TypeText(edit, QStringLiteral("港股"));
        ASSERT_NE(f.SearchFormHandle(), nullptr);
        EXPECT_EQ(f.SearchFormHandle()->RowTexts(), std::vector<std::string>{"港股研究"});
    }
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
}

TEST(IMMainFrame, TheSettingsButtonWiresTheHotKeyNotices) {
    MainFrameRig rig;
    TfrmIMMainFrame& f = rig.make();
    // Button 0 is img_set, the first tool button under each set of rights tested above.
    f.ToolButton().ClickButton(0);
    TIMSetForm* set = IMDialogs().DialogAs<TIMSetForm>(TIMDialogKind::Settings);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->isVisible());
    // The handlers are called directly, without changing a key in the dialog, since the test is
    // about their wiring. WParam tells the two hot keys apart: 0 for the message key, 1 for the
    // screen-cut key.
    set->OnMsgKeyChange();
    set->OnScreenCutKeyChange();
    set->OnSetInfoEvent();
    using Posts = std::vector<std::pair<std::uint32_t, std::int64_t>>;
    EXPECT_EQ(rig.posted, (Posts{{WM_IM_HOTKEY_CHANGED, 0}, {WM_IM_HOTKEY_CHANGED, 1}, {WM_IM_SETINFO_CHANGED, 0}}));
    // The dialog is obtained from IMDialogs() and not owned by this test, so it is hidden, not
    // deleted.
    set->hide();
}

TEST(IMLogOnFrame, TheLinkShowsAgainAfterTwentySecondsEnabled) {
    // Time moves only through advance(), and TimerTick() is called by hand, so the twenty seconds
    // pass without waiting.
    platform::ManualClock clock(1000);
    TIMLogOnFrame frame({}, nullptr, &clock);
    frame.show();
    EXPECT_TRUE(frame.lblLog()->isHidden());
    int started = 0;
    frame.SetLogEvent([&] { ++started; });
    frame.StartLog();
    EXPECT_TRUE(frame.TimerActive());
    EXPECT_TRUE(frame.imgLog()->isVisible());
    const std::filesystem::path dir = testkit::binDir().parent_path() / "im";
    std::filesystem::create_directories(dir);
    frame.TimerTick();
    EXPECT_TRUE(frame.grab().save(QString::fromStdString((dir / "log-on-running.png").string())));
    // Stops just short of the limit: at 19900 ms the link is still hidden, and the further 200 ms
    // make 20100 and bring it back.
    clock.advance(19900);
    frame.TimerTick();
    EXPECT_TRUE(frame.lblLog()->isHidden());
    clock.advance(200);
    frame.TimerTick();
    EXPECT_FALSE(frame.TimerActive());
    EXPECT_TRUE(frame.lblLog()->isVisible());
    EXPECT_TRUE(frame.lblLog()->isEnabled());
    EXPECT_TRUE(frame.imgLog()->isHidden());
    EXPECT_TRUE(frame.grab().save(QString::fromStdString((dir / "log-on-timed-out.png").string())));
    // "登录" starts the log-on once and is disabled until the next time-out.
    frame.lblLogClick();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(frame.lblLog()->isEnabled());
    // StartLog() begins a new count from the clock's present value, so another 20001 ms are needed
    // before the link is enabled again.
    frame.StartLog();
    clock.advance(20001);
    frame.TimerTick();
    EXPECT_TRUE(frame.lblLog()->isEnabled());
    // The link stays centred in its panel.
    frame.resize(400, 500);
    QApplication::processEvents();
    const QRect r = frame.lblLog()->geometry();
    // One pixel of tolerance covers the rounding when the spare width or height is odd.
    EXPECT_NEAR(r.center().x(), frame.pnlLog()->width() / 2, 1);
    EXPECT_NEAR(r.center().y(), frame.pnlLog()->height() / 2, 1);
    frame.EndLog();
    EXPECT_FALSE(frame.TimerActive());
    EXPECT_TRUE(frame.lblLog()->isVisible());
}

// --- inside the IM engine window ---------------------------------------------------------------

namespace {

// The stand-alone engine window over the stand-in, logged on through its parts.
struct MainFrameEngineRig : DialogRig {
    std::unique_ptr<TfrmIMMainForm> window;
    explicit MainFrameEngineRig(const std::string& rights) : DialogRig(rights) {}
    ~MainFrameEngineRig() { window.reset(); }
    // Returns null if the connection fails, the window has no panes, the log-on frame does not go
    // away in time, or the main frame is of another type. The rig calls connect() alone because
    // the window does the log-on itself.
    TfrmIMMainFrame* start() {
        if (!connect())
            return nullptr;
        window = std::make_unique<TfrmIMMainForm>();
        window->BuildUI();
        window->show();
        window->Run();
        if (!window->Panes() || !pump([&] { return window->Panes()->LogOnFrame() == nullptr; }))
            return nullptr;
        return dynamic_cast<TfrmIMMainFrame*>(window->Panes()->MainFrame());
    }
    // Runs the event loop for a fixed 200 ms, for late effects that have no condition to wait for.
    void settle() {
        pump([] { return false; }, std::chrono::milliseconds(200));
    }
};

}  // namespace

TEST(IMMainFrame, WithoutTheGroupQueryTheGroupNoticesStillWork) {
    MainFrameEngineRig rig("F_IM,F_IM_FRIEND_MANAGE,F_IM_GROUP_MANAGE,F_IM_FRIEND_GROUP,F_IM_USERINFO_MODIFY");
    TfrmIMMainFrame* f = rig.start();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetGrpListFrame(), nullptr);
    EXPECT_EQ(f->PageButton().ButtonCount(), 2);
    EXPECT_EQ(f->ToolButtonNames(), (std::vector<std::string>{"img_set", "img_addfriend", "img_sysmsg"}));
    // The user's groups are not asked for without the right; two come by their notices.
    TIMGroupManager& groups = rig.window->User()->GroupManager();
    // Two groups are needed because their fates differ: 300010 gets the bulletin and is then
    // removed, while 300009 must survive it all.
    for (std::uint32_t id : {300009u, 300010u}) {
        TGrpDetailInfo info;
        info.GrpID = id;
        info.GrpName = "A股策略" + std::to_string(id);
        groups.AddGrp(std::make_unique<TIMGroup>(info, GTFIX, false));
    }
    // A group added (2030), the list (2526), a group's information (3128), a group gone (2039).
    rig.window->PostMessage(MakeIMMessage(WM_IM_GROUPNODE, 300009));
    rig.window->PostMessage(MakeIMMessage(WM_IM_GROUPLIST));
    TSubGrpInfoValue bulletin;
    bulletin.IsGrpBullenceChange = true;
    bulletin.GrpBullence = "周五复盘";
    rig.window->PostMessage(MakeIMMessage(WM_IM_GROUPINFO, 300010, 0, bulletin));
    rig.window->PostMessage(MakeIMMessage(WM_IM_GROUP_GONE, 300010));
    // The removal was posted last, so its visible effect on the manager is the one to wait for.
    ASSERT_TRUE(rig.pump([&] { return !groups.GroupExist(300010); }));
    rig.settle();
    EXPECT_TRUE(groups.GroupExist(300009));
    EXPECT_TRUE(f->isVisible());
}

// A "连接" held on its server: the frame goes at once, without waiting for
// its worker; the add-in's end joins the worker, after which none runs (its
// outcome, posted to a frame that is gone, is dropped).
TEST(IMMainFrame, AHeldReconnectOutlivesItsFrameButNotTheAddInsEnd) {
    // The gate and the flag are declared outside the block because the worker uses them by
    // reference; they must outlive the rig and the worker.
    testkit::Gate held;
    held.close();
    std::atomic<bool> entered{false};
    {
        MainFrameRig rig;
        TfrmIMMainFrame& f = rig.make();
        f.AutoReConnectFailed();
        f.ManualReConnect = [&] {
            entered = true;
            held.pass();
            return true;
        };
        f.lblConnectClick();
        // The worker must be inside the function, held at the gate, before the frame is destroyed;
        // otherwise the test would not cover an attempt in progress.
        ASSERT_TRUE(rig.pump([&] { return entered.load(); }));
        EXPECT_EQ(TfrmIMMainFrame::RunningReconnects(), 1);
        const auto before = std::chrono::steady_clock::now();
        // The gate is still closed and nobody is about to open it, so a destructor that waited for
        // the worker would hang here. From here on f is dangling, and the static members are used
        // instead.
        rig.frame.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
        EXPECT_EQ(TfrmIMMainFrame::RunningReconnects(), 1);
        // JoinReconnectWorkers() blocks this thread until the worker ends, so the gate has to be
        // opened from another one. The delay makes it likely that the join is already waiting by
        // then.
        std::thread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            held.open();
        });
        TfrmIMMainFrame::JoinReconnectWorkers();
        EXPECT_EQ(TfrmIMMainFrame::RunningReconnects(), 0);
        opener.join();
        rig.pump([] { return false; }, std::chrono::milliseconds(100));
    }
}
