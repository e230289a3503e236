// The walk of the IM's lists in the event and notice panel: the friend
// teams with their counts, a friend moved to another team, the list by
// state, the group page, the tray's waiting messages by Alt+Q and the own
// status from the tray's menu; and a friend added from the main frame.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "app/tests/TourImKit.h"
#include "testkit/standin/ImServer.h"
#include "testkit/standin/StandinServers.h"

namespace apptest::tour {

namespace {

using testkit::standin::ImServer;
using testkit::standin::kMessagingUserId;

// The stand-in's roster: twenty friends after the user's id (10002 to
// 10021) over 我的好友, 同事 and 客户 by turns, so 10003 and 10009 are of
// 同事; 李四 (10006) comes and goes with the scenario.
constexpr const char* kTeamNames[3] = {"我的好友", "同事", "客户"};
constexpr uint32_t kFirstFriend = kMessagingUserId + 1;
constexpr uint32_t kLiSi = kMessagingUserId + ImServer::kLiSiOffset;
constexpr uint32_t kHuangMin = kMessagingUserId + 8;  // "黄敏" of 同事

std::vector<uint32_t> IdsOf(const std::string& AList) {
    std::vector<uint32_t> ids;
    std::stringstream in(AList);
    for (std::string id; std::getline(in, id, ',');)
        if (!id.empty())
            ids.push_back(static_cast<uint32_t>(std::stoul(id)));
    return ids;
}

// The text after "key=" in a journal line, up to the next space.
std::string FieldOf(const std::string& ALine, const std::string& AKey) {
    const std::size_t at = ALine.find(" " + AKey + "=");
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + AKey.size() + 2;
    return ALine.substr(from, ALine.find(' ', from) - from);
}

// The friends' teams and who is available, as the journal has them: the
// moves of 1516 on the starting roster, the last states' answer (1505) and
// 李四's comings and goings after it.
struct Roster {
    std::map<uint32_t, int> team;
    std::set<uint32_t> online;

    explicit Roster(const std::filesystem::path& AJournal) {
        for (uint32_t id = kFirstFriend; id < kFirstFriend + ImServer::kFriendCount; ++id)
            team[id] = static_cast<int>(id - kFirstFriend) % 3;
        const std::string self = " " + std::to_string(kMessagingUserId);
        for (const std::string& line : FileLines(AJournal)) {
            if (line.rfind("1505" + self + " ", 0) == 0) {
                const std::vector<uint32_t> ids = IdsOf(FieldOf(line, "online"));
                online = {ids.begin(), ids.end()};
            } else if (line == "scenario 李四 off line") {
                online.erase(kLiSi);
            } else if (line == "scenario 李四 on line") {
                online.insert(kLiSi);
            } else if (line.rfind("1516" + self + " ", 0) == 0) {
                const int from = std::stoi(FieldOf(line, "from")), to = std::stoi(FieldOf(line, "to"));
                for (uint32_t id : IdsOf(FieldOf(line, "ids")))
                    if (team.count(id) && team[id] == from && to >= 0 && to < 3)
                        team[id] = to;
            }
        }
    }
    // "同事 (5/7)": the team's available friends of its friends.
    std::string Caption(int ATeam) const {
        int total = 0, available = 0;
        for (const auto& [id, t] : team)
            if (t == ATeam) {
                ++total;
                available += online.count(id) != 0;
            }
        return std::string(kTeamNames[ATeam]) + " (" + std::to_string(available) + "/" + std::to_string(total) + ")";
    }
};

// The painted text below AEntry that begins with APrefix.
const ScreenEntry* TextStarting(const Screen& AScreen, const ScreenEntry& AEntry, const std::string& APrefix) {
    for (const ScreenEntry* t : AScreen.textEntries(AEntry))
        if (t->text.rfind(APrefix, 0) == 0)
            return t;
    return nullptr;
}

// The tray line of the IM's icon, its hint and picture index.
struct TrayState {
    const ScreenEntry* entry = nullptr;
    std::string hint;
    int icon = -100;
};
TrayState TrayOf(const Screen& AScreen) {
    for (const ScreenEntry* t : AScreen.all("tray"))
        if (auto name = t->values.find("name"); name != t->values.end() && name->second == "IMTray") {
            TrayState s{t, {}, -100};
            if (auto hint = t->values.find("hint"); hint != t->values.end())
                s.hint = hint->second;
            if (auto icon = t->values.find("icon"); icon != t->values.end())
                s.icon = std::stoi(icon->second);
            return s;
        }
    return {};
}
// The pictures of the own states (0 on line to 5 off line): the icon does not flash.
bool StateIcon(int AIcon) { return AIcon >= 0 && AIcon <= 5; }

// A chat of that partner shown: a person's ("与李静聊天"), a stranger's
// ("临时会话-孙悦") or a group's (its name).
bool ChatShown(const Screen& AScreen, const std::string& AName) {
    for (const ScreenEntry& e : AScreen.entries())
        if ((e.kind == "window" || e.kind == "widget") && e.cls.find("Chat") != std::string::npos &&
            (e.title == "与" + AName + "聊天" || e.title == "临时会话-" + AName || e.title == AName))
            return true;
    return false;
}

}  // namespace

class TourImLists : public TourImLogOn {
protected:
    // Whether the stand-in's journal holds that line, waiting for it a while.
    bool Journaled(const std::string& ALine) {
        return testkit::waitFor(
            [&] {
                const std::vector<std::string> lines = FileLines(ImJournal());
                return std::find(lines.begin(), lines.end(), ALine) != lines.end();
            },
            20s);
    }
    // The friend tree as the dump lists it.
    static const ScreenEntry* Tree(const Screen& AScreen) { return Named(AScreen, "FrdTeamList"); }
    // The tree's captions are those of the journal's roster.
    bool ShowsTeams(const Screen& AScreen) {
        const ScreenEntry* tree = Tree(AScreen);
        if (!tree || ImRequests(ImJournal(), "1505") == 0)
            return false;
        const Roster roster(ImJournal());
        for (int t = 0; t < 3; ++t)
            if (!AScreen.shows(*tree, roster.Caption(t)))
                return false;
        return true;
    }
    // A click on the painted text of the tree that begins with APrefix
    // (a right click with button 3).
    void ClickTreeText(const Screen& AScreen, const std::string& APrefix, int AButton = 1) {
        const ScreenEntry* tree = Tree(AScreen);
        ASSERT_TRUE(tree) << AScreen.raw();
        const ScreenEntry* t = TextStarting(AScreen, *tree, APrefix);
        ASSERT_TRUE(t) << APrefix << "\n" << AScreen.raw();
        display->Click(t->rect.centreX(), t->rect.centreY(), AButton);
    }
    // In a sub-menu just opened by the keys (its first entry current), the
    // entry of that caption, by the keys.
    void PickSubMenuEntry(const Screen& AScreen, const std::string& ACaption) {
        const ScreenEntry* m = MenuWith(AScreen, ACaption);
        ASSERT_TRUE(m) << AScreen.raw();
        int downs = -1;
        for (int c : m->children) {
            const ScreenEntry& e = AScreen.entries()[std::size_t(c)];
            if (e.kind != "item" || e.has("disabled") || e.text.empty())
                continue;
            ++downs;
            if (e.text == ACaption)
                break;
        }
        for (int k = 0; k < downs; ++k)
            display->Key(keys::Down);
        display->Key(keys::Return);
    }
    // The tray's waiting messages, each by Alt+Q, until the hint reads
    // "iZelm" and the icon shows the own state; the chats opened, in order.
    std::vector<std::string> OpenTheWaitingMessages();
    // A request or answer the tray's key just opened: its dialog shows and is closed.
    void CloseTheSystemMessageOpened(const std::string& n);
};

void TourImLists::CloseTheSystemMessageOpened(const std::string& n) {
    // A request or answer waiting: its dialog opens; closed, the next one's turn.
    std::string dialog;
    Step("im-tray-system-message-" + n, [&](const Screen& s) {
        static const char* const kDialogs[] = {"TIMFrdConfirmForm",         "TfrmIMDOAddFrdApply",
                                               "TfrmIMApplyJoinGrpConfirm", "TfrmIMApplyJoinGrpRet",
                                               "TIMGroupInvitForm",         "TIMGroupInvitResultForm"};
        const ScreenEntry* w = s.activeWindow();
        for (const char* d : kDialogs)
            if (w && w->cls == std::string("im::ui::") + d)
                dialog = d;
        return !dialog.empty();
    });
    display->Key(keys::Escape);
    Step("im-tray-system-message-closed-" + n, [&](const Screen& s) { return !dialog.empty() && !s.window(dialog); });
}

std::vector<std::string> TourImLists::OpenTheWaitingMessages() {
    std::vector<std::string> opened;
    for (int round = 0; round < 10; ++round) {
        const std::string n = std::to_string(round);
        const Screen s = Step("im-tray-" + n, [](const Screen& s) { return TrayOf(s).entry != nullptr; });
        const TrayState tray = TrayOf(s);
        if (tray.hint == "iZelm" && StateIcon(tray.icon))
            return opened;
        display->Key('q', keys::Alt);
        if (tray.hint == "系统消息") {
            CloseTheSystemMessageOpened(n);
            continue;
        }
        // "iZelm" while it flashes: a stranger, 孙悦 of the scenario, wrote.
        const std::string partner = tray.hint == "iZelm" ? "孙悦" : tray.hint;
        Step("im-tray-chat-" + n, [&](const Screen& s) {
            const TrayState now = TrayOf(s);
            return ChatShown(s, partner) && now.entry && now.hint != tray.hint;
        });
        opened.push_back(partner);
    }
    ADD_FAILURE() << "the waiting messages did not end";
    return opened;
}

TEST_F(TourImLists, FriendTeamsMoveSortGroupsTrayAndOwnStatus) {
    LoggedOnToPanel();

    // The friend page's teams with their (available/total) counts as the stand-in has them.
    Screen s = Step(
        "im-friend-teams", [&](const Screen& s) { return ShowsTeams(s); }, 60s);

    // 我的好友 closed and 同事 opened by clicks on their captions; a right
    // click on 黄敏, "移动联系人至", "客户".
    ClickTreeText(s, "我的好友 (");
    s = Step("im-friends-closed", [](const Screen& s) {
        const ScreenEntry* tree = Tree(s);
        return tree && !s.shows(*tree, "李静");
    });
    ClickTreeText(s, "同事 (");
    s = Step("im-colleagues-open", [](const Screen& s) {
        const ScreenEntry* tree = Tree(s);
        return tree && s.shows(*tree, "黄敏");
    });
    ClickTreeText(s, "黄敏", 3);
    s = Step("im-friend-menu", [](const Screen& s) { return MenuWith(s, "移动联系人至") != nullptr; });
    PickMenuEntry(s, "移动联系人至");
    s = Step("im-move-targets", [](const Screen& s) {
        const ScreenEntry* m = MenuWith(s, "客户");
        return m && s.items(*m) == std::vector<std::string>{"我的好友", "客户"};
    });
    PickSubMenuEntry(s, "客户");
    const std::string move =
        "1516 " + std::to_string(kMessagingUserId) + " ids=" + std::to_string(kHuangMin) + " from=1 to=2";
    ASSERT_TRUE(Journaled(move)) << ImLog(rig.UserFolder());
    // 同事 one friend fewer, 客户 one more.
    s = Step("im-friend-moved", [&](const Screen& s) {
        const Roster roster(ImJournal());
        return ShowsTeams(s) && roster.Caption(1).find("/6)") != std::string::npos &&
               roster.Caption(2).find("/7)") != std::string::npos;
    });

    // 同事 closed again, the blank below the teams: "排序模式", "按状态排序".
    ClickTreeText(s, "同事 (");
    s = Step("im-colleagues-closed", [](const Screen& s) {
        const ScreenEntry* tree = Tree(s);
        return tree && !s.shows(*tree, "罗兰");
    });
    const ScreenEntry* tree = Tree(s);
    ASSERT_TRUE(tree);
    display->Click(tree->rect.centreX(), tree->rect.bottom - 20, 3);
    s = Step("im-blank-menu", [](const Screen& s) { return MenuWith(s, "排序模式") != nullptr; });
    PickMenuEntry(s, "排序模式");
    s = Step("im-sort-modes", [](const Screen& s) { return MenuWith(s, "按状态排序") != nullptr; });
    PickSubMenuEntry(s, "按状态排序");
    // Every friend under one of the two: the available ones on line (the
    // team open), the others off line below it once it is closed.
    s = Step("im-sorted-by-state", [&](const Screen& s) {
        const ScreenEntry* tree = Tree(s);
        if (!tree)
            return false;
        const std::string on = std::to_string(Roster(ImJournal()).online.size());
        return s.shows(*tree, "在线联系人 (" + on + "/" + on + ")") && !s.shows(*tree, "同事 (");
    });
    ClickTreeText(s, "在线联系人 (");
    Step("im-off-line-team", [&](const Screen& s) {
        const ScreenEntry* tree = Tree(s);
        if (!tree)
            return false;
        const Roster roster(ImJournal());
        const std::string on = std::to_string(roster.online.size());
        const std::string off = std::to_string(roster.team.size() - roster.online.size());
        return s.shows(*tree, "在线联系人 (" + on + "/" + on + ")") && s.shows(*tree, "离线联系人 (0/" + off + ")") &&
               !s.shows(*tree, "李静");
    });

    // The group page by its button: the two permanent groups.
    s = Step("im-page-buttons", [](const Screen& s) { return Named(s, "img_page_group") != nullptr; });
    ClickNamed(s, "img_page_group");
    Step("im-groups", [](const Screen& s) {
        const ScreenEntry* groups = Named(s, "GroupTree");
        return groups && s.shows(*groups, "价值投资交流群") && s.shows(*groups, "港股研究");
    });

    // The scenario's first half minute has passed: 赵敏's friend request
    // (10 s after the log-on) and the stranger 孙悦's line (30 s) wait in
    // the tray's queue behind the two offline messages of the log-on.
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            bool request = false, stranger = false;
            for (const std::string& line : FileLines(ImJournal())) {
                request = request || line.rfind("1532 ", 0) == 0;
                stranger = stranger || (line.rfind("1517 ", 0) == 0 && line.find(" 孙悦") != std::string::npos);
            }
            return request && stranger;
        },
        90s))
        << ImLog(rig.UserFolder());
    // The tray names the newest waiting sender, a system message first;
    // Alt+Q opens that one, and again, until the hint reads "iZelm".
    EXPECT_EQ(OpenTheWaitingMessages(), (std::vector<std::string>{"孙悦", "价值投资交流群", "李静"}));

    // The tray's menu: "我的状态", "忙碌": the state goes to the server, the
    // icon shows it. The notices resting over the icon go first (the right
    // click again when one came up just then).
    for (int attempt = 0; attempt < 3 && !MenuWith(s, "我的状态"); ++attempt) {
        s = Step("im-tray-settled-" + std::to_string(attempt), [](const Screen& s) {
            const TrayState t = TrayOf(s);
            return t.entry && t.entry->rect.width() > 0 && t.hint == "iZelm" && StateIcon(t.icon);
        });
        ASSERT_TRUE(TrayOf(s).entry) << s.raw();
        s = CloseNoticesOver(TrayOf(s).entry->rect);
        const ScreenEntry* icon = TrayOf(s).entry;
        ASSERT_TRUE(icon) << s.raw();
        display->Click(icon->rect.centreX(), icon->rect.centreY(), 3);
        s = rig.WaitForScreen([](const Screen& s) { return MenuWith(s, "我的状态") != nullptr; }, 10s);
    }
    s = Step("im-tray-menu", [](const Screen& s) { return MenuWith(s, "我的状态") != nullptr; });
    PickMenuEntry(s, "我的状态");
    s = Step("im-tray-states", [](const Screen& s) { return MenuWith(s, "忙碌") != nullptr; });
    ASSERT_TRUE(MenuWith(s, "忙碌"));
    EXPECT_EQ(s.items(*MenuWith(s, "忙碌")),
              (std::vector<std::string>{"我在线上", "隐身", "忙碌", "请勿打扰", "离开"}));
    PickSubMenuEntry(s, "忙碌");
    const std::string busy = "1651 " + std::to_string(kMessagingUserId) + " state=2";
    EXPECT_TRUE(Journaled(busy)) << ImLog(rig.UserFolder());
    Step("im-tray-busy", [](const Screen& s) {
        const TrayState t = TrayOf(s);
        return t.hint == "iZelm" && t.icon == 2;
    });
}

// The main frame's add-contact button: 张 searched, 张伟's row, "你好" and
// "添加"; he agrees within a second and joins 我的好友.
TEST_F(TourImLists, AddFriendFromTheMainFrame) {
    LoggedOnToPanel();
    Screen s = Step(
        "im-tool-buttons", [](const Screen& s) { return Named(s, "img_addfriend") && Tree(s); }, 60s);
    ClickNamed(s, "img_addfriend");
    // On the screen first: until the window manager maps it, its place is
    // the one it was made at, not where it shows.
    s = Step("im-add-friend", [](const Screen& s) {
        const ScreenEntry* w = s.window("TIMAddFriendForm");
        return w && w->has("exposed") && Named(s, "edtName") && Named(s, "btnPersonNext");
    });
    s = FocusNamedIn(s, "TIMAddFriendForm", "edtName", "im-add-friend-name-box");
    display->Type("张");
    s = Step("im-add-friend-name", [](const Screen& s) {
        const ScreenEntry* name = Named(s, "edtName");
        return name && name->has("focus") && name->text == "张";
    });
    display->Key(keys::Return);
    const std::string search = "1533 " + std::to_string(kMessagingUserId) + " alias= name=张 rows=3";
    s = Step("im-add-friend-results", [&](const Screen& s) {
        const ScreenEntry* grid = Named(s, "PersonGrid");
        return grid && s.textCell("张伟", grid) && s.textCell("张敏", grid);
    });
    EXPECT_EQ(ImRequests(ImJournal(), "1533"), 1);
    EXPECT_TRUE(Journaled(search)) << ImLog(rig.UserFolder());
    const ScreenEntry* row = s.textCell("张伟", Named(s, "PersonGrid"));
    ASSERT_TRUE(row);
    display->Click(row->rect.centreX(), row->rect.centreY());
    s = FocusNamedIn(s, "TIMAddFriendForm", "memAddFrd", "im-add-friend-note-box");
    display->Type("你好");
    s = Step("im-add-friend-note", [](const Screen& s) {
        const ScreenEntry* memo = Named(s, "memAddFrd");
        return memo && memo->has("focus") && memo->text == "你好";
    });
    ClickNamed(s, "btnAddFrd");
    s = Step("im-add-friend-sent", [](const Screen& s) { return s.shows("已经提交请求，对方确认后即可添加为好友。"); });
    display->Key(keys::Return);
    const uint32_t zhang = kMessagingUserId + ImServer::kStrangerOffset;
    const std::string request =
        "1507 " + std::to_string(kMessagingUserId) + " alias=u" + std::to_string(zhang) + " type=1 text=你好";
    EXPECT_TRUE(Journaled(request)) << ImLog(rig.UserFolder());
    // 张伟 below 我的好友, now of eight, above the next team (同事, where
    // the other 张伟 stays, is closed).
    Step("im-friend-added", [](const Screen& s) {
        const ScreenEntry* tree = Tree(s);
        if (!tree || s.window("TIMAddFriendForm"))
            return false;
        const ScreenEntry* mine = TextStarting(s, *tree, "我的好友 (");
        if (!mine || mine->text.find("/8)") == std::string::npos)
            return false;
        int next = tree->rect.bottom;
        for (const char* team : {"客户 (", "同事 ("})
            if (const ScreenEntry* t = TextStarting(s, *tree, team); t && t->rect.top > mine->rect.top)
                next = std::min(next, t->rect.top);
        for (const ScreenEntry* t : s.textEntries(*tree))
            if (t->text == "张伟" && t->rect.top > mine->rect.top && t->rect.top < next)
                return true;
        return false;
    });
}

// The commands of the lists and the main frame's tools, one after the
// other on the panel's IM page: a new team, a friend onto the black list,
// a group's message setting and leaving it, a new group, the hot keys
// changed in the settings, the recent page, and "连接" after the link was
// lost.
TEST_F(TourImLists, TeamsBlackListGroupsANewGroupHotKeysRecentAndReconnecting) {
    Screen s = LoggedOnToPanel();
    s = Step(
        "im-lists-teams", [&](const Screen& s) { return ShowsTeams(s); }, 60s);
    const std::string self = std::to_string(kMessagingUserId);

    // 新建分组 from a team's menu: the name asked, the team made and listed.
    ClickTreeText(s, "我的好友 (", 3);
    s = Step("im-team-menu", [](const Screen& s) { return MenuWith(s, "新建分组") != nullptr; });
    PickMenuEntry(s, "新建分组");
    s = Step("im-new-team", [](const Screen& s) {
        const ScreenEntry* w = s.window("TIMCreateTeamForm");
        const ScreenEntry* name = w ? NamedIn(s, *w, "edtTeamName") : nullptr;
        return name && name->has("focus");
    });
    display->Type("研究员");
    ClickNamedIn(s, "TIMCreateTeamForm", "btnOK");
    EXPECT_TRUE(Journaled("1513 " + self + " name=研究员 team=3")) << ImLog(rig.UserFolder());
    s = Step("im-new-team-listed", [](const Screen& s) {
        const ScreenEntry* tree = Tree(s);
        return !s.window("TIMCreateTeamForm") && tree && s.shows(*tree, "研究员 (0/0)");
    });

    // 移至黑名单 on 黄敏 of 同事, after the question.
    ClickTreeText(s, "同事 (");
    s = Step("im-colleagues", [](const Screen& s) {
        const ScreenEntry* tree = Tree(s);
        return tree && s.shows(*tree, "黄敏");
    });
    ClickTreeText(s, "黄敏", 3);
    s = Step("im-huang-min-menu", [](const Screen& s) { return MenuWith(s, "移至黑名单") != nullptr; });
    PickMenuEntry(s, "移至黑名单");
    s = Step("im-black-list-question",
             [](const Screen& s) { return s.window("TIMConfirmForm") && s.shows("是否确认将好友[黄敏]移至黑名单？"); });
    ClickNamedIn(s, "TIMConfirmForm", "btnOK");
    EXPECT_TRUE(Journaled("1511 " + self + " id=" + std::to_string(kHuangMin))) << ImLog(rig.UserFolder());
    // Off 同事 (one friend fewer there).
    s = Step("im-on-the-black-list", [](const Screen& s) {
        const ScreenEntry* tree = Tree(s);
        const ScreenEntry* colleagues = tree ? TextStarting(s, *tree, "同事 (") : nullptr;
        return !s.window("TIMConfirmForm") && colleagues && colleagues->text.find("/6)") != std::string::npos &&
               !s.shows(*tree, "黄敏");
    });

    // The group page: 港股研究's 群消息设置 to 不接收消息, kept when the menu opens again.
    ClickNamed(s, "img_page_group");
    s = Step("im-lists-groups", [](const Screen& s) {
        const ScreenEntry* groups = Named(s, "GroupTree");
        return groups && s.textCell("港股研究", groups);
    });
    const auto groupMenu = [&](const std::string& AStep) {
        const ScreenEntry* hk = s.textCell("港股研究", Named(s, "GroupTree"));
        ASSERT_TRUE(hk) << s.raw();
        display->Click(hk->rect.centreX(), hk->rect.centreY());
        display->Click(hk->rect.centreX(), hk->rect.centreY(), 3);
        s = Step(AStep, [](const Screen& s) { return MenuWith(s, "群消息设置") != nullptr; });
    };
    groupMenu("im-group-menu");
    PickMenuEntry(s, "群消息设置");
    s = Step("im-group-message-settings", [](const Screen& s) { return MenuWith(s, "不接收消息") != nullptr; });
    PickSubMenuEntry(s, "不接收消息");
    s = Step("im-group-menu-closed", [](const Screen& s) { return !s.window("QMenu"); });
    groupMenu("im-group-menu-again");
    PickMenuEntry(s, "群消息设置");
    s = Step("im-group-not-received", [](const Screen& s) {
        const ScreenEntry* m = MenuWith(s, "不接收消息");
        const ScreenEntry* item = m ? ItemBelow(s, *m, "不接收消息") : nullptr;
        return item && item->has("checked");
    });
    display->Key(keys::Escape);
    display->Key(keys::Escape);
    s = Step("im-group-menu-gone", [](const Screen& s) { return !s.window("QMenu"); });

    // 退出该群 after the question: the group goes from the page.
    groupMenu("im-group-menu-to-leave");
    PickMenuEntry(s, "退出该群");
    s = Step("im-leave-question",
             [](const Screen& s) { return s.window("TIMConfirmForm") && s.shows("确定要退出该群？"); });
    ClickNamedIn(s, "TIMConfirmForm", "btnOK");
    EXPECT_TRUE(Journaled("1656 " + self + " group=300002")) << ImLog(rig.UserFolder());
    s = Step("im-group-left", [](const Screen& s) {
        const ScreenEntry* groups = Named(s, "GroupTree");
        return !s.window("TIMConfirmForm") && groups && !s.shows(*groups, "港股研究") &&
               s.shows(*groups, "价值投资交流群");
    });

    // img_creategroup: a new permanent group, its result and its place on the page.
    ClickNamed(s, "img_creategroup");
    s = Step("im-create-group", [](const Screen& s) {
        const ScreenEntry* w = s.window("TIMCreateGroupForm");
        const ScreenEntry* name = w ? NamedIn(s, *w, "edtName") : nullptr;
        return w && w->title == "新建群" && name && name->has("focus");
    });
    display->Type("量化交流");
    ClickNamedIn(s, "TIMCreateGroupForm", "btnOK");
    // The request's answer comes over the box that says it went: the
    // result first, then the box.
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            for (const std::string& line : FileLines(ImJournal()))
                if (line.rfind("1525 " + self + " ", 0) == 0 && line.find(" name=量化交流") != std::string::npos)
                    return true;
            return false;
        },
        20s))
        << ImLog(rig.UserFolder());
    s = Step("im-group-created", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmIMCreateFormalGrpRet");
        return w && w->has("active") && s.shows("【量化交流】 恭喜，群创建成功！") && s.shows("已提交创建永久群申请。");
    });
    ClickNamedIn(s, "TfrmIMCreateFormalGrpRet", "btnOK");
    s = Step("im-group-created-closed", [](const Screen& s) {
        return !s.window("TfrmIMCreateFormalGrpRet") && WidgetWithTextIn(s, "QMessageBox", "OK");
    });
    ClickEntry(WidgetWithTextIn(s, "QMessageBox", "OK"), s, "the box's OK");
    s = Step("im-new-group-listed", [](const Screen& s) {
        const ScreenEntry* groups = Named(s, "GroupTree");
        return !s.window("QMessageBox") && groups && s.shows(*groups, "量化交流");
    });

    // The recent page: the contacts of the last days.
    ClickNamed(s, "img_page_circle");
    Step("im-recent-page", [](const Screen& s) {
        const ScreenEntry* recent = Named(s, "RecentTree");
        return recent && !s.textEntries(*recent).empty();
    });

    // img_set: the hot keys become Alt+G and Ctrl+Shift+Z, saved; the new
    // capture key freezes the screen.
    ClickNamed(s, "img_set");
    s = Step("im-settings", [](const Screen& s) {
        const ScreenEntry* w = s.window("TIMSetForm");
        return w && ItemBelow(s, *w, "按键设置");
    });
    s = ClickUntil(
        s,
        [](const Screen& s) {
            const ScreenEntry* w = s.window("TIMSetForm");
            return w ? ItemBelow(s, *w, "按键设置") : nullptr;
        },
        [](const Screen& s) { return Named(s, "cbbMsgKey") && Named(s, "cbbScreenCutKey"); }, "im-settings-keys");
    const auto choose = [&](const char* ACombo, const std::string& AChoice) {
        ClickNamed(s, ACombo);
        s = Step(std::string("im-settings-") + ACombo, [&](const Screen& s) {
            return s.first("widget", "QComboBoxListView") || ViewWithItem(s, "QListView", AChoice);
        });
        const ScreenEntry* item = nullptr;
        for (const ScreenEntry* i : s.all("item"))
            if (i->text == AChoice && i->rect.width() > 0)
                item = i;
        ASSERT_TRUE(item) << s.raw();
        display->Click(item->rect.centreX(), item->rect.centreY());
        s = Step(std::string("im-settings-") + ACombo + "-chosen", [&](const Screen& s) {
            const ScreenEntry* c = Named(s, ACombo);
            return c && c->text == AChoice;
        });
    };
    choose("cbbMsgKey", "G");
    choose("cbbScreenCutKey", "Z");
    ClickNamedIn(s, "TIMSetForm", "btnOK");
    s = Step("im-settings-saved", [](const Screen& s) {
        return !s.window("TIMSetForm") && s.shows("保存成功。") && WidgetWithTextIn(s, "QMessageBox", "OK");
    });
    ClickEntry(WidgetWithTextIn(s, "QMessageBox", "OK"), s, "the box's OK");
    Step("im-settings-box-closed", [](const Screen& s) { return !s.window("QMessageBox"); });
    display->Key('z', keys::Control, keys::Shift);
    Step("im-capture-by-the-new-key", [](const Screen& s) {
        const ScreenEntry* w = s.window("TScreenCutForm");
        return w && w->rect.left == 0 && w->rect.top == 0;
    });
    display->Key(keys::Escape);
    s = Step("im-capture-ended", [](const Screen& s) { return !s.window("TScreenCutForm"); });
    // Alt+G opens what waits in the tray: the group's offline lines of the
    // log-on, once the requests and answers that came after them (on a busy
    // machine the log-on's system messages can) were opened and closed. The
    // tray reads "iZelm" while nothing waits, as when the group's lines come
    // after a system message was closed: each step waits for a sender named.
    const auto named = [](const Screen& s) {
        const TrayState t = TrayOf(s);
        return t.entry && !t.hint.empty() && t.hint != "iZelm";
    };
    TrayState waiting = TrayOf(Step("im-tray-waiting", named));
    for (int n = 0; n < 5 && waiting.hint == "系统消息"; ++n) {
        display->Key('g', keys::Alt);
        CloseTheSystemMessageOpened("alt-g-" + std::to_string(n));
        waiting = TrayOf(Step("im-tray-after-system-message-" + std::to_string(n), named));
    }
    EXPECT_EQ(waiting.hint, "价值投资交流群") << s.raw();
    display->Key('g', keys::Alt);
    Step("im-alt-g-opens-the-waiting-chat", [&](const Screen& s) { return ChatShown(s, waiting.hint); });

    // Two more chats from the recent page, each on its tab in front: three
    // chats open, the user in the last one's input.
    for (const std::string who : {"李静", "张伟"}) {
        s = Step("im-recent-" + who, [&](const Screen& s) {
            const ScreenEntry* recent = Named(s, "RecentTree");
            return recent && s.textCell(who, recent);
        });
        const ScreenEntry* cell = s.textCell(who, Named(s, "RecentTree"));
        display->DoubleClick(cell->rect.centreX(), cell->rect.centreY());
        Step("im-chat-with-" + who, [&](const Screen& s) {
            const ScreenEntry* chat = Chat(s, "与" + who + "聊天");
            const ScreenEntry* focus = nullptr;
            for (const ScreenEntry& e : s.entries())
                if (e.kind == "widget" && e.has("focus"))
                    focus = &e;
            return chat && focus && Inside(s, *focus, *chat);
        });
    }

    // The link lost: one box says so (not one a chat), the main frame says
    // so too and, once reconnecting failed, offers "连接", which brings the
    // link back, and the box goes with the loss.
    const auto lostBoxes = [](const Screen& s) {
        int n = 0;
        for (const ScreenEntry* w : s.all("window", "QMessageBox"))
            n += ShowsBelow(s, w, "与服务器断开连接。");
        return n;
    };
    ASSERT_TRUE(rig.BreakMessaging(true));
    s = Step(
        "im-link-lost", [](const Screen& s) { return Named(s, "lblConnect") != nullptr; }, 180s);
    EXPECT_EQ(lostBoxes(s), 1) << s.raw();
    ASSERT_TRUE(rig.BreakMessaging(false));
    ClickNamed(s, "lblConnect");
    s = Step(
        "im-link-back",
        [&](const Screen& s) {
            const ScreenEntry* recent = Named(s, "RecentTree");
            return !Named(s, "lblConnect") && !Named(s, "lblDisConnectInfo") && !Named(s, "lblAutoReConnect") &&
                   recent && !recent->has("disabled") && lostBoxes(s) == 0;
        },
        60s);
    EXPECT_EQ(lostBoxes(s), 0) << s.raw();
}

}  // namespace apptest::tour
