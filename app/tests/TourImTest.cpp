// The walk of instant messaging's ways in: its start by itself after the
// login, the smart input's "IM" and the Tools menu's entry; each start
// queries the user's mail account at the stand-in IM server.
#include "app/tests/TourImKit.h"
#include "testkit/standin/StandinServers.h"

namespace apptest::tour {

TEST_F(TourImLogOn, InstantMessagingStartsByItselfByItsCommandAndFromTheToolsMenu) {
    const auto journal = rig.UserFolder() / "standin" / "im-requests.txt";
    // The start after the login: the mail query of the user, answered by
    // the log-in window greeting him.
    ASSERT_TRUE(testkit::waitFor([&] { return ImRequests(journal, "1571") >= 1; }, 90s))
        << ImLog(rig.UserFolder()) << [&] {
               std::string out;
               for (const std::string& l : rig.AppLogLines())
                   if (l.find("Mirel") != std::string::npos || l.find("GetAddIn") != std::string::npos ||
                       l.find("essaging") != std::string::npos)
                       out += l + "\n";
               return out + rig.TarskErrors();
           }();
    Screen s = LogInWindow("im-log-in-window");
    EXPECT_EQ(Count(ImLog(rig.UserFolder()), "启动成功---StartMirel"), 1);
    // Closed, the log-on ends; it may begin again.
    CloseLogInWindow(s, "im-log-in-closed");
    ASSERT_TRUE(testkit::waitFor([&] { return Count(ImLog(rig.UserFolder()), "LogEvent: 0") >= 1; }, 20s))
        << ImLog(rig.UserFolder());

    // "IM" in the smart input offers the command; Enter starts it again.
    Command("im", "即时通讯");
    ASSERT_TRUE(testkit::waitFor([&] { return ImRequests(journal, "1571") >= 2; }, 40s)) << ImLog(rig.UserFolder());
    s = LogInWindow("im-log-in-by-command");
    CloseLogInWindow(s, "im-log-in-closed-again");

    // Alt+T opens the Tools menu, which lists the entry; choosing it starts a third.
    display->Key('t', keys::Alt);
    s = Step("tools-menu", [](const Screen& s) { return MenuWith(s, "即时通讯(I)") != nullptr; });
    // The menu's entries carry no places of their own: the keys pick it.
    PickMenuEntry(s, "即时通讯(I)");
    ASSERT_TRUE(testkit::waitFor([&] { return ImRequests(journal, "1571") >= 3; }, 40s)) << ImLog(rig.UserFolder());
    ASSERT_TRUE(testkit::waitFor([&] { return Count(ImLog(rig.UserFolder()), "启动成功---StartMirel") >= 3; }, 20s));
    LogInWindow("im-log-in-from-the-menu");

    LogOnToPanel("im-panel");

    // Each mail query came from the stand-in user; nothing secret reached the log.
    std::ifstream in(journal);
    int queries = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("1571 ", 0) == 0) {
            ++queries;
            EXPECT_EQ(line.rfind("1571 10001 type=1", 0), 0u) << line;
        }
    EXPECT_EQ(queries, 3);
    const std::string log = ImLog(rig.UserFolder());
    EXPECT_EQ(Count(log, "启动成功---StartMirel"), 3);
    EXPECT_EQ(log.find(testkit::standin::kPassword), std::string::npos);
}

// The add-friend walk (a click on "img_addfriend", "张" and Enter, 张伟's
// row, "你好" and "添加", 张伟 in the friend tree) needs the IM main window
// and its frame in the event and notice panel; they come with a later
// share of the IM windows. The dialogs, trees and the stand-in's answers
// are walked by im/ui/tests meanwhile.
TEST(TourIm, AddFriendFromTheMainFrame) {
    GTEST_SKIP() << "the IM main window (its buttons img_addfriend, img_creategroup, img_set) is not built yet";
}

// Answering 赵敏's friend request by Alt+Q ("收到添加好友请求", "欢迎",
// "同意", 赵敏 under 我的好友), 李四's "上线提示" resting at the screen's
// bottom right and the pending list behind "img_sysmsg" need the IM main
// window and the event and notice panel's tray, which come with a later
// share of the IM windows: the steps below are written and wait for it
// (TEST_F(TourImPanel, ...) then replaces the skip). The dialogs, notices,
// the pending list and the stand-in's scenario are walked by im/ui/tests
// meanwhile.
class TourImPanel : public TourImLogOn {
protected:
    void WalkRequestsNoticesAndPendingMessages();
};

void TourImPanel::WalkRequestsNoticesAndPendingMessages() {
    const auto journal = rig.UserFolder() / "standin" / "im-requests.txt";
    // The log-on through the panel asks for the lists; 10 s later 赵敏 asks.
    ASSERT_TRUE(testkit::waitFor([&] { return ImRequests(journal, "1500") >= 1; }, 90s)) << ImLog(rig.UserFolder());
    ASSERT_TRUE(testkit::waitFor([&] { return ImRequests(journal, "1532") >= 1; }, 30s)) << ImLog(rig.UserFolder());

    // Alt+Q opens the queued request.
    display->Key('q', keys::Alt);
    Screen s = Step("im-friend-request", [](const Screen& s) {
        const ScreenEntry* w = s.window("TIMFrdConfirmForm");
        return w && w->title == "收到添加好友请求" && s.shows("【赵敏】") && s.shows("你好，我是赵敏");
    });
    // "欢迎" typed into the focused reply, then "同意".
    display->Type("欢迎");
    s = Step("im-friend-reply", [](const Screen& s) {
        const ScreenEntry* reply = Named(s, "edtRespInfo");
        return reply && reply->has("focus") && reply->text == "欢迎";
    });
    ClickNamed(s, "btnOK");
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            for (const std::string& line : FileLines(journal))
                if (line.find("TAddFrdConfirm msg=7101 Approval 0 text=欢迎") != std::string::npos)
                    return true;
            return false;
        },
        20s));
    Step("im-zhaomin-listed", [](const Screen& s) {
        const ScreenEntry* tree = s.first("widget", "TIMFriendTree");
        return !s.window("TIMFrdConfirmForm") && tree && s.shows(*tree, "我的好友") && s.shows(*tree, "赵敏");
    });

    // 李四 goes away at 20 s and comes back at 30 s: his notice rises and
    // rests at the bottom right, 2 pixels from the screen's edge.
    const int right = display->Width() - 2;
    Step(
        "im-online-notice",
        [right](const Screen& s) {
            const ScreenEntry* n = s.window("TfrmRiser");
            return n && n->title == "上线提示" && s.shows("李四") && s.shows("刚登录") && n->rect.right == right;
        },
        60s);

    // The pending list behind the main frame's "img_sysmsg": 周琳's join request, its dialog by a double click.
    s = Step("im-main-frame", [](const Screen& s) { return Named(s, "img_sysmsg") != nullptr; });
    ClickNamed(s, "img_sysmsg");
    s = Step("im-pending-list", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmIMQrySysInfo");
        return w && w->title == "离线系统消息(双击处理)" && s.shows("周琳请求加入群-价值投资交流群");
    });
    const ScreenEntry* row = s.textCell("周琳请求加入群-价值投资交流群");
    ASSERT_TRUE(row) << s.raw();
    display->DoubleClick(row->rect.centreX(), row->rect.centreY());
    s = Step("im-join-request", [](const Screen& s) {
        return s.window("TfrmIMApplyJoinGrpConfirm") && s.shows("【周琳】") && s.shows("申请加入群 【价值投资交流群】");
    });
    // The dialog's strip: its close answers nothing.
    ClickNamed(s, "btnClose");
    Step("im-join-request-closed", [](const Screen& s) { return !s.window("TfrmIMApplyJoinGrpConfirm"); });
    EXPECT_EQ(ImRequests(journal, "1520"), 0);
}

TEST(TourIm, RequestsNoticesAndPendingMessages) {
    GTEST_SKIP() << "the IM main window (Alt+Q, the tray, img_sysmsg, the friend list's menus) is not built yet; "
                    "the walk's steps wait in TourImPanel::WalkRequestsNoticesAndPendingMessages";
}

}  // namespace apptest::tour
