// The walk of instant messaging's ways in: its start by itself after the
// login, the smart input's "IM" and the Tools menu's entry; each start
// queries the user's mail account at the stand-in IM server, and its log-in
// window, closed by any means, lets the next one begin.
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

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
    // It comes up over the terminal, which keeps the activation; asked for
    // ("IM" and Enter) it comes forward with its password box focused.
    Screen s = Step("im-log-in-window-up", [](const Screen& s) {
        const ScreenEntry* w = s.window("TLumoLogInForm");
        const ScreenEntry* active = s.activeWindow();
        return LogInWindowUp(s) && !w->has("active") && active && active->cls.ends_with("TMasterForm");
    });
    Command("im", "即时通讯");
    AskedLogInWindow("im-log-in-window-asked-for");
    EXPECT_EQ(ImRequests(journal, "1571"), 1);
    // Closed through the window manager (Alt+F4), the log-on ends; it may begin again.
    CloseLogInWindowByAltF4("im-log-in-closed-by-alt-f4");
    ASSERT_TRUE(testkit::waitFor([&] { return Count(ImLog(rig.UserFolder()), "LogEvent: 0") >= 1; }, 20s))
        << ImLog(rig.UserFolder());

    // "IM" in the smart input offers the command; Enter starts it again, and
    // the new window takes the keys with no click on it.
    Command("im", "即时通讯");
    ASSERT_TRUE(testkit::waitFor([&] { return ImRequests(journal, "1571") >= 2; }, 40s)) << ImLog(rig.UserFolder());
    s = AskedLogInWindow("im-log-in-by-command");
    // Closed by its own button, the log-on ends too.
    CloseLogInWindow(s, "im-log-in-closed-again");
    ASSERT_TRUE(testkit::waitFor([&] { return Count(ImLog(rig.UserFolder()), "LogEvent: 0") >= 2; }, 20s))
        << ImLog(rig.UserFolder());

    // Alt+T opens the Tools menu, which lists the entry; choosing it starts a third.
    display->Key('t', keys::Alt);
    s = Step("tools-menu", [](const Screen& s) { return MenuWith(s, "即时通讯(I)") != nullptr; });
    // The menu's entries carry no places of their own: the keys pick it.
    PickMenuEntry(s, "即时通讯(I)");
    ASSERT_TRUE(testkit::waitFor([&] { return ImRequests(journal, "1571") >= 3; }, 40s)) << ImLog(rig.UserFolder());
    ASSERT_TRUE(testkit::waitFor([&] { return Count(ImLog(rig.UserFolder()), "启动成功---StartMirel") >= 4; }, 20s));
    // The password typed at once goes into its box.
    AskedLogInWindow("im-log-in-from-the-menu");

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
    // The start by itself, the request that brought its window forward, the command and the menu.
    EXPECT_EQ(Count(log, "启动成功---StartMirel"), 4);
    EXPECT_EQ(log.find(testkit::standin::kPassword), std::string::npos);
}

namespace {

// A colour of a vertical gradient at row AY of [ATop, ABottom) from AFrom
// to ATo (the form's BGR integers), each channel within ATolerance.
bool GradientAt(const QImage& AShot, int AX, int AY, int ATop, int ABottom, std::uint32_t AFrom, std::uint32_t ATo,
                int ATolerance = 12) {
    const double t = double(AY - ATop) / std::max(1, ABottom - 1 - ATop);
    const QColor c = AShot.pixelColor(AX, AY);
    const int got[3] = {c.red(), c.green(), c.blue()};
    for (int channel = 0; channel < 3; ++channel) {
        const int from = int(AFrom >> (8 * channel) & 0xFF), to = int(ATo >> (8 * channel) & 0xFF);
        if (std::abs(got[channel] - int(from + (to - from) * t + 0.5)) > ATolerance)
            return false;
    }
    return true;
}

// The link of the event reminder of that topic ("日程提醒"; reminders stay
// where they rose, one over another, until answered).
const ScreenEntry* ReminderLink(const Screen& AScreen, const std::string& ATopic) {
    for (const ScreenEntry* n : AScreen.all("window", "TfrmRiser"))
        if (n->title == "日程提醒")
            for (const ScreenEntry& e : AScreen.entries())
                if (e.kind == "widget" && e.values.count("name") && e.values.at("name") == "lblLink" &&
                    e.text.find(ATopic) != std::string::npos && n->rect.contains(e.rect.centreX(), e.rect.centreY()))
                    return &e;
    return nullptr;
}

// While the stand-in's 李四 is away (10 s of every 20) no notice of his
// return rises over the others: a click on a notice or on the tray icon
// below them reaches what the walk sees.
bool LiSiAway(const std::filesystem::path& AJournal) {
    std::string last;
    for (const std::string& line : FileLines(AJournal))
        if (line.rfind("scenario 李四 ", 0) == 0)
            last = line;
    return last == "scenario 李四 off line";
}

// A step's condition that reads the journal as well as the screen, held
// once it held: the step checks the screen it answers once more, when 李四
// may be back already.
std::function<bool(const Screen&)> HeldOnceSeen(std::function<bool(const Screen&)> AShows) {
    auto seen = std::make_shared<bool>(false);
    return [seen, AShows = std::move(AShows)](const Screen& s) { return *seen = *seen || AShows(s); };
}

// Whether a notice other than the event reminders is on the screen.
bool PassingNotice(const Screen& AScreen) {
    for (const ScreenEntry* n : AScreen.all("window", "TfrmRiser"))
        if (n->title != "日程提醒")
            return true;
    return false;
}

// Whether every notice has come to rest with its bottom at ABottom (a
// click then finds it where the screen showed it).
bool NoticesAtRest(const Screen& AScreen, int ABottom) {
    const std::vector<const ScreenEntry*> notices = AScreen.all("window", "TfrmRiser");
    return std::all_of(notices.begin(), notices.end(), [&](const ScreenEntry* n) { return n->rect.bottom == ABottom; });
}

// The first line of the journal holding AWhat; empty when none does.
std::string JournalLine(const std::filesystem::path& AJournal, const std::string& AWhat) {
    for (const std::string& line : FileLines(AJournal))
        if (line.find(AWhat) != std::string::npos)
            return line;
    return {};
}

bool Journaled(const std::filesystem::path& AJournal, const std::string& AWhat) {
    return !JournalLine(AJournal, AWhat).empty();
}

// What the tray's double click opened in front: a message that waited
// there (a request's window, a chat's page in the panel), rather than the
// panel or the terminal.
const ScreenEntry* OpenedFromTheTray(const Screen& AScreen) {
    const ScreenEntry* w = AScreen.activeWindow();
    if (w && w->cls.ends_with("TfrmLumoMain"))
        for (const ScreenEntry* chat : AScreen.all("widget"))
            if (chat->cls.find("Chat") != std::string::npos && !chat->title.empty() && Inside(AScreen, *chat, *w) &&
                NamedBelow(AScreen, *chat, "btnChatClose"))
                return chat;
    if (!w || w->cls.ends_with("TfrmLumoMain") || w->cls.ends_with("TMasterForm") ||
        w->cls.ends_with("TfrmIMQrySysInfo"))
        return nullptr;
    return w;
}

}  // namespace

// After the log-on: the panel as the skin paints it, the event function's
// calendar from the event service under the login's session, the reminder
// pushed after the log-on with its pages and confirmation, and the tray's
// double clicks that hide and show the panel.
TEST_F(TourImLogOn, ThePanelsEventCalendarReminderAndTray) {
    Screen s = LoggedOnToPanel();
    const ScreenEntry* panel = s.window("TfrmLumoMain");
    ASSERT_TRUE(panel) << s.raw();
    const auto shot = rig.Root() / "panel.png";
    ASSERT_TRUE(display->Screenshot(shot));
    {
        const QImage image(QString::fromStdString(shot.string()));
        const ScreenEntry* base = Named(s, "pnlBase");
        const ScreenEntry* title = Named(s, "pnlDtlTitle");
        const ScreenEntry* resize = Named(s, "pnlResizeLeft");
        ASSERT_TRUE(base && title && resize) << s.raw();
        // The top bar from 15987183 to 12826547, near its top and its bottom.
        for (int y : {base->rect.top + 1, base->rect.bottom - 2})
            EXPECT_TRUE(
                GradientAt(image, base->rect.left + 40, y, base->rect.top, base->rect.bottom, 15987183, 12826547))
                << y;
        // The detail title from 6250335 to black, left of its caption.
        EXPECT_TRUE(GradientAt(image, title->rect.left + 4, title->rect.centreY(), title->rect.top, title->rect.bottom,
                               6250335, 0));
        // The collapse strip from 6310698 to 2364163 below its top panel.
        const int y = resize->rect.top + resize->rect.height() * 3 / 4;
        EXPECT_TRUE(
            GradientAt(image, resize->rect.left + 1, y, resize->rect.top, resize->rect.bottom, 6310698, 2364163));
    }

    // The function strip holds the IM's button over the event function's
    // (pictures of one height): the lower one shows the calendar page.
    const int bottom = display->Height() - 2;
    const ScreenEntry* strip = Named(s, "FFuncButonList");
    ASSERT_TRUE(strip) << s.raw();
    display->Click(strip->rect.centreX(), strip->rect.top + strip->rect.height() * 3 / 4);
    s = Step(
        "im-event-calendar", [](const Screen& s) { return PanelPage(s, "日程") && PanelPage(s, "事件"); }, 60s);
    const auto events = rig.UserFolder() / "standin" / "event-requests.txt";
    // The pages asked with the login's session, over the trusted authority.
    EXPECT_TRUE(Journaled(events, "GET /iZelm/EventsManager/CalendarList.aspx zelm.sessionid=login"))
        << testing::PrintToString(FileLines(events));
    EXPECT_TRUE(Journaled(events, "GET /iZelm/iZelmBackGround.aspx zelm.sessionid=login"));

    // The reminder pushed 10 s after the log-on: its link opens its pages.
    s = Step("im-event-reminder", HeldOnceSeen([&](const Screen& s) {
                 return ReminderLink(s, "研究例会") && !PassingNotice(s) && LiSiAway(ImJournal()) &&
                        NoticesAtRest(s, bottom);
             }),
             90s);
    const ScreenEntry* link = ReminderLink(s, "研究例会");
    ASSERT_TRUE(link) << s.raw();
    display->Click(link->rect.centreX(), link->rect.centreY());
    s = Step(
        "im-event-detail",
        [](const Screen& s) {
            return PanelPage(s, "事件详情") && PanelPage(s, "日程") && !ReminderLink(s, "研究例会");
        },
        60s);
    // Asked under the login's session: its header, or the cookie the first pages set.
    const std::string detail = JournalLine(events, "GET /iZelm/EventsManager/EventDetail.aspx?id=900003 ");
    EXPECT_TRUE(detail.find("zelm.sessionid=login") != std::string::npos ||
                detail.find("cookie=yes") != std::string::npos)
        << testing::PrintToString(FileLines(events));
    EXPECT_TRUE(testkit::waitFor([&] { return Journaled(ImJournal(), "8004 10001 app=6 msg=900003"); }, 40s))
        << testing::PrintToString(FileLines(ImJournal()));
    // The two reminders that waited for the log-on rest one over the
    // other at the bottom right, over the tray icon: closed by their close
    // buttons, they are confirmed.
    for (int left = 2; left > 0; --left) {
        s = Step("im-event-reminders-" + std::to_string(left), HeldOnceSeen([&](const Screen& s) {
                     return s.all("window", "TfrmRiser").size() == std::size_t(left) && !PassingNotice(s) &&
                            LiSiAway(ImJournal()) && NoticesAtRest(s, bottom);
                 }),
                 60s);
        const ScreenEntry* close = NamedIn(s, *s.all("window", "TfrmRiser").front(), "btnClose");
        ASSERT_TRUE(close) << s.raw();
        display->Click(close->rect.centreX(), close->rect.centreY());
    }
    for (const char* id : {"msg=900001", "msg=900002"})
        EXPECT_TRUE(
            testkit::waitFor([&] { return Journaled(ImJournal(), std::string("8004 10001 app=6 ") + id); }, 40s))
            << id;

    // The tray icon's double click hides the panel; the next shows it.
    // What waits in the tray comes first (the chats that came while the
    // user was away, 赵敏's request, 孙悦's lines): each opens instead and
    // is put aside by its close button before the next try.
    std::optional<ScreenRect> icon;
    auto trayDoubleClick = [&](const std::string& AName, const std::function<bool(const Screen&)>& AShows) {
        for (int attempt = 1; attempt <= 8; ++attempt) {
            const std::string tray = AName + "-tray-" + std::to_string(attempt);
            Screen t = Step(
                tray, HeldOnceSeen([&](const Screen& s) { return s.first("tray") && LiSiAway(ImJournal()); }), 60s);
            if (!t.first("tray"))
                return;
            // A notice resting over the icon goes by its close button: it
            // fades by its timer's ticks, which a busy machine stretches past
            // 李四's time away.
            if (!t.all("window", "TfrmRiser").empty()) {
                for (const ScreenEntry* riser : t.all("window", "TfrmRiser"))
                    if (const ScreenEntry* close = NamedIn(t, *riser, "btnClose"))
                        display->Click(close->rect.centreX(), close->rect.centreY());
                t = Step(tray + "-clear", HeldOnceSeen([&](const Screen& s) {
                             return s.first("tray") && s.all("window", "TfrmRiser").empty() && LiSiAway(ImJournal());
                         }),
                         60s);
                if (!t.first("tray"))
                    return;
            }
            icon = t.first("tray")->rect;
            display->DoubleClick(icon->centreX(), icon->centreY());
            t = Step(AName, [&](const Screen& s) { return AShows(s) || OpenedFromTheTray(s); });
            if (AShows(t))
                return;
            const ScreenEntry* opened = OpenedFromTheTray(t);
            // A window by its title strip's close, a chat's page by its own.
            const bool page = opened && opened->kind == "widget";
            const ScreenEntry* close = !opened ? nullptr
                                       : page  ? NamedBelow(t, *opened, "btnChatClose")
                                               : NamedIn(t, *opened, "btnClose");
            ASSERT_TRUE(close) << t.raw();
            const std::string cls = opened->cls, title = opened->title;
            display->Click(close->rect.centreX(), close->rect.centreY());
            Step(AName + "-put-aside-" + std::to_string(attempt),
                 [&](const Screen& s) { return page ? !Chat(s, title) : !s.window(cls); });
        }
        ADD_FAILURE() << AName << ": the tray kept opening what waited there";
    };
    trayDoubleClick("im-panel-hidden", [](const Screen& s) { return !s.window("TfrmLumoMain"); });
    trayDoubleClick("im-panel-shown-again", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmLumoMain");
        return w && w->has("exposed");
    });
}

// Answering 赵敏's friend request by Alt+Q ("收到添加好友请求", "欢迎",
// "同意", 赵敏 under 我的好友), 李四's "上线提示" resting at the screen's
// bottom right and the pending list behind "img_sysmsg" with 周琳's join
// request, on the panel's IM page.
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
    // "欢迎" typed into the reply, then "同意".
    s = FocusNamedIn(s, "TIMFrdConfirmForm", "edtRespInfo", "im-friend-reply-box");
    display->Type("欢迎");
    s = Step("im-friend-reply", [](const Screen& s) {
        const ScreenEntry* w = s.window("TIMFrdConfirmForm");
        const ScreenEntry* reply = w ? NamedIn(s, *w, "edtRespInfo") : nullptr;
        return reply && reply->has("focus") && reply->text == "欢迎";
    });
    ClickNamedIn(s, "TIMFrdConfirmForm", "btnOK");
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            for (const std::string& line : FileLines(journal))
                if (line.find("TAddFrdConfirm msg=7101 Approval 0 text=欢迎") != std::string::npos)
                    return true;
            return false;
        },
        20s));
    Step("im-zhaomin-listed", [](const Screen& s) {
        const ScreenEntry* tree = Named(s, "FrdTeamList");
        return !s.window("TIMFrdConfirmForm") && tree && s.shows(*tree, "我的好友") && s.shows(*tree, "赵敏");
    });

    // 李四 goes away at 20 s and comes back at 30 s: his notice rises and
    // rests at the bottom right, 2 pixels from the screen's edge.
    const int right = display->Width() - 2;
    Step(
        "im-online-notice",
        [right](const Screen& s) {
            // Over the event reminders that wait for an answer there.
            for (const ScreenEntry* n : s.all("window", "TfrmRiser")) {
                const ScreenEntry* info = n->title == "上线提示" ? NamedIn(s, *n, "lblInfo") : nullptr;
                if (info && info->text.find("李四") != std::string::npos &&
                    info->text.find("刚登录") != std::string::npos && n->rect.right == right)
                    return true;
            }
            return false;
        },
        60s);

    // The pending list behind the main frame's "img_sysmsg": 周琳's join
    // request, its dialog by a double click.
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
    ClickNamedIn(s, "TfrmIMApplyJoinGrpConfirm", "btnClose");
    Step("im-join-request-closed", [](const Screen& s) { return !s.window("TfrmIMApplyJoinGrpConfirm"); });
    EXPECT_EQ(ImRequests(journal, "1520"), 0);
}

TEST_F(TourImPanel, RequestsNoticesAndPendingMessages) {
    LoggedOnToPanel();
    WalkRequestsNoticesAndPendingMessages();
}

}  // namespace apptest::tour
