// The walks of the IM in the event and notice panel as a new user meets it:
// the log-in window coming up over the terminal while he types there, the
// chats opening on their tabs in the panel's chat area (one behind another
// flashing), the chat window's keys, the own profile saved and friends
// invited into a permanent group; then the panel's own buttons, its close
// and the tray's items.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "app/tests/TourImKit.h"
#include "testkit/standin/StandinServers.h"

namespace apptest::tour {

namespace {

using testkit::standin::kMessagingUserId;

// The tab strip of the panel's chat area.
const ScreenEntry* TabStrip(const Screen& AScreen) {
    const ScreenEntry* panel = AScreen.window("TfrmLumoMain");
    return panel ? NamedBelow(AScreen, *panel, "FTabGroup") : nullptr;
}

// Whether the strip paints a tab of that caption.
bool HasTab(const Screen& AScreen, const std::string& ACaption) {
    const ScreenEntry* strip = TabStrip(AScreen);
    return strip && AScreen.textCell(ACaption, strip) != nullptr;
}

// The badge of a flashing tab: a count painted beside its caption.
bool TabBadge(const Screen& AScreen, const std::string& ACaption) {
    const ScreenEntry* strip = TabStrip(AScreen);
    const ScreenEntry* tab = strip ? AScreen.textCell(ACaption, strip) : nullptr;
    if (!tab)
        return false;
    for (const ScreenEntry* t : AScreen.textEntries(*strip))
        if (t != tab && !t->text.empty() && t->text.find_first_not_of("0123456789") == std::string::npos &&
            t->rect.bottom > tab->rect.top - 40 && t->rect.top < tab->rect.bottom)
            return true;
    return false;
}

// The journal holds a line starting with ACommand and holding AText.
bool JournalHas(const std::filesystem::path& AJournal, const std::string& ACommand, const std::string& AText) {
    for (const std::string& line : FileLines(AJournal))
        if (line.rfind(ACommand + " ", 0) == 0 && line.find(AText) != std::string::npos)
            return true;
    return false;
}

}  // namespace

// A new user's log-in: the IM starts by itself after the terminal's login
// and its log-in window comes up over the terminal, but what he types there
// stays there ("60" and Enter: the ranking); asked for ("IM" and Enter) it
// comes forward with its password box taking his password. In the panel
// his chats open on their tabs.
TEST_F(TourImLogOn, ANewUserLogsInChatsOnTabsInThePanelAndKeepsHisProfile) {
    const std::string self = std::to_string(kMessagingUserId);
    ASSERT_TRUE(testkit::waitFor([&] { return ImRequests(ImJournal(), "1571") >= 1; }, 90s)) << ImLog(rig.UserFolder());
    Screen s = Step("im-log-in-over-the-terminal", [](const Screen& s) {
        const ScreenEntry* w = s.window("TLumoLogInForm");
        const ScreenEntry* active = s.activeWindow();
        return LogInWindowUp(s) && !w->has("active") && active && active->cls.ends_with("TMasterForm");
    });
    display->Type("60");
    s = Step("im-60-in-the-terminal", [](const Screen& s) {
        const ScreenEntry* box = PasswordBox(s);
        return s.window("TfrmCommand") && s.shows("60") && box && box->text.empty();
    });
    display->Key(keys::Return);
    s = Step("im-ranking-by-60", [](const Screen& s) {
        const ScreenEntry* box = PasswordBox(s);
        const ScreenEntry* w = s.window("TLumoLogInForm");
        return !s.window("TfrmCommand") && w && !w->has("active") && box && box->text.empty();
    });
    // He asks for it: the password box takes the focus, and his password.
    LogInWindow("im-log-in-taken");
    s = LogOnToPanel("im-panel");

    // 李静 from the friend list: her chat opens on its tab in the chat area.
    s = Step(
        "im-friends-in-the-panel",
        [](const Screen& s) {
            const ScreenEntry* list = Named(s, "FrdTeamList");
            return list && s.textCell("李静", list) && s.textCell("刘洋", list);
        },
        60s);
    const ScreenEntry* liJing = s.textCell("李静", Named(s, "FrdTeamList"));
    display->DoubleClick(liJing->rect.centreX(), liJing->rect.centreY());
    s = Step("im-chat-on-its-tab", [](const Screen& s) {
        const ScreenEntry* panel = s.window("TfrmLumoMain");
        const ScreenEntry* chat = Chat(s, "与李静聊天");
        return panel && chat && chat->kind == "widget" && Inside(s, *chat, *panel) && HasTab(s, "李静") &&
               panel->has("active");
    });
    // Alt+S sends what is typed.
    display->Type("你好");
    display->Key('s', keys::Alt);
    ASSERT_TRUE(testkit::waitFor([&] { return JournalHas(ImJournal(), "1517", "你好"); }, 20s))
        << ImLog(rig.UserFolder());
    s = Step(
        "im-her-answer-on-the-tab", [](const Screen& s) { return ShowsBelow(s, Chat(s, "与李静聊天"), "周报在这里"); },
        30s);

    // 刘洋's chat comes on a second tab, in front.
    const ScreenEntry* liuYang = s.textCell("刘洋", Named(s, "FrdTeamList"));
    ASSERT_TRUE(liuYang) << s.raw();
    display->DoubleClick(liuYang->rect.centreX(), liuYang->rect.centreY());
    s = Step("im-second-tab", [](const Screen& s) {
        const ScreenEntry* chat = Chat(s, "与刘洋聊天");
        return chat && HasTab(s, "李静") && HasTab(s, "刘洋") && !Chat(s, "与李静聊天");
    });
    // Back on 李静's tab a line to her, then 刘洋's tab again before she
    // answers: her answer makes her tab flash with its count.
    const ScreenEntry* strip = TabStrip(s);
    ASSERT_TRUE(strip) << s.raw();
    const int tabX = strip->rect.left + 30, firstTab = strip->rect.top + 18 + 35, secondTab = firstTab + 70;
    display->Click(tabX, firstTab);
    s = Step("im-first-tab-again", [](const Screen& s) { return Chat(s, "与李静聊天") && !Chat(s, "与刘洋聊天"); });
    display->Type("收到了");
    display->Key(keys::Return);
    display->Click(tabX, secondTab);
    ASSERT_TRUE(testkit::waitFor([&] { return JournalHas(ImJournal(), "1517", "收到了"); }, 20s));
    Step(
        "im-second-chat-flashing",
        [](const Screen& s) { return Chat(s, "与刘洋聊天") && !Chat(s, "与李静聊天") && TabBadge(s, "李静"); }, 30s);

    // Esc closes the chat in front, Alt+C the next one: the empty frame shows.
    display->Key(keys::Escape);
    s = Step("im-esc-closed-the-chat",
             [](const Screen& s) { return !Chat(s, "与刘洋聊天") && !HasTab(s, "刘洋") && Chat(s, "与李静聊天"); });
    // Her file still waits for an answer: the window asks before it goes.
    display->Key('c', keys::Alt);
    s = Step("im-alt-c-asks-over-the-transfer", [](const Screen& s) {
        const ScreenEntry* box = s.window("QMessageBox");
        return box && box->has("active") && s.shows("有文件在传输中，确实要取消吗?");
    });
    display->Key(keys::Return);
    s = Step("im-alt-c-closed-the-chat",
             [](const Screen& s) { return !s.window("QMessageBox") && !Chat(s, "与李静聊天") && !HasTab(s, "李静"); });

    // The own portrait opens the own profile; a company saved goes to the server.
    ASSERT_FALSE(s.window("QMessageBox")) << s.raw();
    const ScreenEntry* band = s.first("widget", "TIMLumoUserInfo");
    const ScreenEntry* head = band ? NamedBelow(s, *band, "FHeadControl") : nullptr;
    ClickEntry(head, s, "the own portrait");
    s = Step("im-own-profile", [](const Screen& s) {
        const ScreenEntry* w = s.window("TIMSetInfoForm");
        const ScreenEntry* company = w ? NamedIn(s, *w, "edtCompany") : nullptr;
        return w && w->title == "设置个人信息" && w->has("active") && company && !company->has("disabled") &&
               s.shows("上海");
    });
    ClickNamedIn(s, "TIMSetInfoForm", "edtCompany");
    display->Key('a', keys::Control);
    display->Type("价值资本");
    s = Step("im-own-profile-typed", [](const Screen& s) {
        const ScreenEntry* w = s.window("TIMSetInfoForm");
        const ScreenEntry* company = w ? NamedIn(s, *w, "edtCompany") : nullptr;
        return company && company->text == "价值资本";
    });
    ClickNamedIn(s, "TIMSetInfoForm", "btnOK");
    EXPECT_TRUE(testkit::waitFor([&] { return JournalHas(ImJournal(), "1536 " + self, "company=价值资本"); }, 20s))
        << ImLog(rig.UserFolder());
    s = Step("im-own-profile-saved", [](const Screen& s) { return !s.window("TIMSetInfoForm"); });

    // 添加成员 in 价值投资交流群's information: friends invited into it.
    ClickNamed(s, "img_page_group");
    s = Step("im-groups-for-the-invitation", [](const Screen& s) {
        const ScreenEntry* groups = Named(s, "GroupTree");
        return groups && s.textCell("价值投资交流群", groups);
    });
    const ScreenEntry* group = s.textCell("价值投资交流群", Named(s, "GroupTree"));
    ASSERT_TRUE(group) << s.raw();
    display->Click(group->rect.centreX(), group->rect.centreY());
    display->Click(group->rect.centreX(), group->rect.centreY(), 3);
    s = Step("im-group-menu", [](const Screen& s) { return MenuWith(s, "查看群资料") != nullptr; });
    PickMenuEntry(s, "查看群资料");
    s = Step("im-group-information", [](const Screen& s) {
        const ScreenEntry* w = s.window("TIMGroupInfoForm");
        return w && ItemBelow(s, *w, "群成员") && s.shows("300001");
    });
    {
        const ScreenEntry* tab = ItemBelow(s, *s.window("TIMGroupInfoForm"), "群成员");
        display->Click(tab->rect.centreX(), tab->rect.centreY());
    }
    s = Step("im-group-members", [](const Screen& s) {
        const ScreenEntry* w = s.window("TIMGroupInfoForm");
        const ScreenEntry* add = w ? NamedIn(s, *w, "btnAdd") : nullptr;
        return add && !add->has("disabled") && add->text == "添加成员";
    });
    ClickNamedIn(s, "TIMGroupInfoForm", "btnAdd");
    // The friends to choose from: the group's members (李静 and the next six)
    // cannot be added; the first other one shown is chosen and invited.
    static const char* const kFriends[] = {"李静", "张伟", "王芳", "刘洋", "李四", "杨帆", "赵磊",
                                           "黄敏", "周杰", "吴昊", "徐丽", "孙强", "胡军", "朱琳",
                                           "高峰", "林涛", "何静", "郭鹏", "马超", "罗兰"};
    const auto candidate = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* w = s.window("TIMInvAddFormlForm");
        if (!w)
            return nullptr;
        for (const ScreenEntry* t : s.textEntries(*w))
            for (int i = 7; i < 20; ++i)
                if (t->text == kFriends[i])
                    return t;
        return nullptr;
    };
    s = Step("im-invitation-into-the-group", [&](const Screen& s) {
        const ScreenEntry* w = s.window("TIMInvAddFormlForm");
        return w && w->title == "选择联系人" && s.shows("(提示：只能邀请好友)") && candidate(s);
    });
    const ScreenEntry* chosen = candidate(s);
    const std::string name = chosen->text;
    const int index = int(std::find(std::begin(kFriends), std::end(kFriends), name) - std::begin(kFriends));
    display->DoubleClick(chosen->rect.centreX(), chosen->rect.centreY());
    s = Step("im-invitation-chosen", [&](const Screen& s) { return Count(s.raw(), "\"" + name + "\"") >= 2; });
    ClickNamedIn(s, "TIMInvAddFormlForm", "btnOK");
    s = Step("im-invitation-sent", [](const Screen& s) { return s.shows("已发出邀请信息"); });
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            return JournalHas(ImJournal(), "1554 " + self,
                              "group=300001 ids=" + std::to_string(kMessagingUserId + 1 + std::uint32_t(index)));
        },
        20s))
        << testing::PrintToString(FileLines(ImJournal()));
    display->Key(keys::Return);
}

// The panel's own buttons and its close, the IM's command once logged on,
// and the tray's items: 显示/隐藏主窗体 hides and shows the panel, 退出 ends
// the IM.
TEST_F(TourImLogOn, ThePanelsButtonsItsCloseTheCommandAndTheTrayItems) {
    Screen s = LoggedOnToPanel();
    // The lower function button: the event function's calendar; its page
    // buttons switch between the calendar and all the events.
    const ScreenEntry* functions = Named(s, "FFuncButonList");
    ASSERT_TRUE(functions) << s.raw();
    display->Click(functions->rect.centreX(), functions->rect.top + functions->rect.height() * 3 / 4);
    s = Step(
        "im-events-calendar", [](const Screen& s) { return PanelPage(s, "日程") && Named(s, "img_allevent_normal"); },
        60s);
    ClickNamed(s, "img_allevent_normal");
    s = Step(
        "im-all-events", [](const Screen& s) { return PanelPage(s, "全部事件") && !PanelPage(s, "tsCalendar"); }, 60s);
    ClickNamed(s, "img_schedule_normal");
    s = Step(
        "im-calendar-again", [](const Screen& s) { return PanelPage(s, "日程") && !PanelPage(s, "全部事件"); }, 60s);

    // 新增事件 in the detail title: the new event's page.
    ClickNamed(s, "img_event_add");
    s = Step(
        "im-new-event", [](const Screen& s) { return PanelPage(s, "新增事件"); }, 60s);

    // The collapse strip hides the function area, the panel's right edge kept; again shows it.
    const ScreenEntry* panel = s.window("TfrmLumoMain");
    const int right = panel->rect.right;
    ClickNamed(s, "FResizeButton");
    s = Step("im-collapsed", [&](const Screen& s) {
        const ScreenEntry* p = s.window("TfrmLumoMain");
        return p && p->rect.right == right && p->rect.width() < 1020 && !Named(s, "FFuncButonList");
    });
    ClickNamed(s, "FResizeButton");
    s = Step("im-expanded", [&](const Screen& s) {
        const ScreenEntry* p = s.window("TfrmLumoMain");
        return p && p->rect.right == right && p->rect.width() == 1020 && Named(s, "FFuncButonList");
    });

    // The panel's close asks whether to end the IM; 取消 keeps it.
    ClickNamedIn(s, "TfrmLumoMain", "btnClose");
    s = Step("im-exit-question", [](const Screen& s) { return s.shows("是否确认退出iZelm？"); });
    display->Key(keys::Escape);
    s = Step("im-exit-refused", [](const Screen& s) {
        const ScreenEntry* p = s.window("TfrmLumoMain");
        return p && !s.shows("是否确认退出iZelm？");
    });

    // The terminal in front, "IM" and Enter bring the running IM's panel forward.
    display->Key(keys::Escape);
    Command("im", "即时通讯");
    Step("im-panel-by-the-command", [](const Screen& s) {
        const ScreenEntry* p = s.window("TfrmLumoMain");
        return p && p->has("active") && !s.window("TLumoLogInForm");
    });
    EXPECT_EQ(ImRequests(ImJournal(), "1571"), 1);

    // The tray's menu: 显示/隐藏主窗体 hides the panel, then shows it; 退出 ends the IM.
    // The notices resting over the icon go first (the right click again when
    // one came up just then).
    const auto trayItem = [&](const std::string& AStep, const std::string& AItem) {
        Screen t;
        for (int attempt = 0; attempt < 3 && !MenuWith(t, AItem); ++attempt) {
            t = Step(AStep + "-tray-" + std::to_string(attempt), [](const Screen& s) {
                const ScreenEntry* icon = s.first("tray");
                return icon && icon->rect.width() > 0;
            });
            ASSERT_TRUE(t.first("tray")) << t.raw();
            t = CloseNoticesOver(t.first("tray")->rect);
            const ScreenEntry* icon = t.first("tray");
            ASSERT_TRUE(icon) << t.raw();
            display->Click(icon->rect.centreX(), icon->rect.centreY(), 3);
            t = rig.WaitForScreen([&](const Screen& s) { return MenuWith(s, AItem) != nullptr; }, 10s);
        }
        t = Step(AStep + "-menu", [&](const Screen& s) { return MenuWith(s, AItem) != nullptr; });
        PickMenuEntry(t, AItem);
    };
    trayItem("im-hide", "显示/隐藏主窗体");
    Step("im-panel-hidden", [](const Screen& s) { return !s.window("TfrmLumoMain"); });
    trayItem("im-show", "显示/隐藏主窗体");
    Step("im-panel-shown", [](const Screen& s) {
        const ScreenEntry* p = s.window("TfrmLumoMain");
        return p && p->has("exposed");
    });
    trayItem("im-exit", "退出");
    s = Step("im-exit-asked", [](const Screen& s) { return s.shows("是否确认退出iZelm？"); });
    display->Key(keys::Return);
    Step(
        "im-ended",
        [](const Screen& s) {
            bool tray = false;
            for (const ScreenEntry* t : s.all("tray"))
                tray = tray || (t->values.count("name") && t->values.at("name") == "IMTray");
            return !s.window("TfrmLumoMain") && !tray;
        },
        40s);
}

}  // namespace apptest::tour
