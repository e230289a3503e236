// The stand-in IM server's answers, against literal bytes: the mail query,
// the log-in's digest check, who may ask, and the journal.
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>
#include <vector>

#include "platform/time/Clock.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/ImServer.h"
#include "testkit/standin/ImServerPersonScenario.h"

using testkit::NimraRequest;
using testkit::standin::ImServer;

namespace {

std::string w16(uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string w32(uint32_t v) { return w16(static_cast<uint16_t>(v >> 16)) + w16(static_cast<uint16_t>(v)); }
std::string t(const std::string& s) { return w16(static_cast<uint16_t>(s.size())) + s; }

NimraRequest request(uint32_t user, uint32_t command, std::string body) {
    NimraRequest r;
    r.userId = user;
    r.commandTag = command;
    r.body = std::move(body);
    return r;
}

// A stand-in for 王明 (10001) writing its journal into a folder of its own.
struct Standin {
    testkit::TempDir dir;
    ImServer server;
    explicit Standin(const char* AFolder) : dir(AFolder), server({10001, "wangming", "王明", "standin"}, journal()) {}
    std::filesystem::path journal() const { return dir.path() / "im-requests.txt"; }
    std::string text() const { return dir.read("im-requests.txt"); }
    std::vector<std::string> lines() const {
        std::istringstream in(text());
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // The scenario on AClock, started by 王明's log-on (1500).
    void logOn(platform::ManualClock& AClock) {
        server.setScenarioClock(&AClock);
        server.answer(request(10001, ImServer::kIM + 1500, {}));
    }
    // How many of the journal's lines hold AWhat.
    int count(const std::string& AWhat) const {
        int n = 0;
        for (const std::string& line : lines())
            n += line.find(AWhat) != std::string::npos;
        return n;
    }
};

}  // namespace

TEST(ImServer, MailQueryAndLogInCheckTheSenderAndTheDigest) {
    Standin s("imserver");
    ImServer& server = s.server;
    // MD5("standin") in upper-case hex.
    EXPECT_EQ(ImServer::digestOf("standin"), "9A33753F4DCB92DF773BC27629CAEE10");
    EXPECT_EQ(ImServer::digestOf(""), "D41D8CD98F00B204E9800998ECF8427E");

    auto mail = server.answer(request(10001, ImServer::kIM + 1571, w32(1)));
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->body, w32(10001) + t("wangming") + t("王明") + w16(0) + t("查询成功"));
    // Another user is no account of this one.
    EXPECT_EQ(server.answer(request(10002, ImServer::kIM + 1571, w32(1)))->body.substr(0, 4), w32(10002));

    const std::string good = t("wangming") + t(ImServer::digestOf("standin")) + w32(1);
    const std::string bad = t("wangming") + t(ImServer::digestOf("wrong")) + w32(1);
    EXPECT_EQ(server.answer(request(10001, ImServer::kIM + 1570, good))->body, w32(10001) + w16(0) + t("登录成功"));
    EXPECT_EQ(server.answer(request(10001, ImServer::kIM + 1570, bad))->body, w32(10001) + w16(1) + t("密码错误"));
    // A short body is refused, not read past.
    EXPECT_EQ(server.answer(request(10001, ImServer::kIM + 1570, t("wangming")))->body.substr(4, 2), w16(1));

    // The log-on lists go to the user only.
    EXPECT_TRUE(server.answer(request(10001, ImServer::kIM + 1504, {})));
    EXPECT_FALSE(server.answer(request(10005, ImServer::kIM + 1504, {})));
    auto teams = server.answer(request(10001, ImServer::kIM + 1504, {}));
    EXPECT_EQ(teams->body.substr(0, 5), w16(3) + std::string(1, '\0') + t("我的好友").substr(0, 2));

    const std::vector<std::string> lines = s.lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "1571 10001 type=1");
    EXPECT_EQ(lines[2], "1570 10001 alias=wangming type=1");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(ImServer::digestOf("standin")), std::string::npos) << line;
}

TEST(ImServer, PendingMessagesAreAnsweredByTheirAddresseeOnlyAndThenGo) {
    Standin s("imserver-pending");
    ImServer& server = s.server;
    NimraRequest list = request(10001, ImServer::kIM + 1501, {});
    list.version = 17;
    ASSERT_EQ(server.answer(list)->body.substr(0, 6), w16(2) + w32(5101));
    // TApprovalJoinGrp: msg, approval, asker, alias, name, time, group, group name, reply.
    const auto join = [](uint32_t group) {
        return w32(5101) + std::string(1, '\0') + w32(10510) + t("u10510") + t("周琳") + t("20240102 100000") +
               w32(group) + t("价值投资交流群") + t("欢迎");
    };
    const struct {
        uint32_t sender, command;
        std::string body;
        uint16_t code;  // of the reply (1520 only)
        const char* line;
    } cases[] = {
        {10002, ImServer::kIM + 1520, join(300001), 1, "1520 10002 refused"},
        {10001, ImServer::kIM + 1520, join(300002), 1, "1520 10001 refused"},
        {10001, ImServer::kIM + 1520, join(300001).substr(0, 9), 1, "1520 10001 refused"},
        {10002, ImServer::kIM + 1522, w32(5102), 0, "1522 10002 refused"},
        {10001, ImServer::kIM + 1520, join(300001), 0,
         "1520 10001 TApprovalJoinGrp msg=5101 user=10510 group=300001 Approval 0 text=欢迎"},
        {10001, ImServer::kIM + 1522, w32(5102), 0, "1522 10001 seen msg=5102"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto reply = server.answer(request(c.sender, c.command, c.body));
        if (c.command == ImServer::kIM + 1520) {
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->body.substr(0, 2), w16(c.code));
        } else {
            EXPECT_FALSE(reply);
        }
        const std::vector<std::string> lines = s.lines();
        EXPECT_EQ(lines.empty() ? std::string() : lines.back(), c.line);
    }
    EXPECT_EQ(server.answer(list)->body, w16(0));
}

TEST(ImServer, TheScenarioRunsOnItsClockFromTheUsersLogOn) {
    Standin s("imserver-scenario");
    platform::ManualClock clock(500);
    ImServer& server = s.server;
    server.setScenarioClock(&clock);
    // Before any log-on nothing happens, however late; another user's 1500 is no log-on.
    clock.advance(60000);
    server.stepScenario();
    server.answer(request(10005, ImServer::kIM + 1500, {}));
    server.stepScenario();
    EXPECT_EQ(s.count("1532 "), 0);
    server.answer(request(10001, ImServer::kIM + 1500, {}));
    EXPECT_EQ(server.storedState(10006).state, std::optional<uint8_t>(1));  // 李四 online
    clock.advance(9999);
    server.stepScenario();
    EXPECT_EQ(s.count("1532 "), 0);
    clock.advance(1);
    server.stepScenario();
    server.stepScenario();
    EXPECT_EQ(s.count("1532 10001 from=10511 赵敏"), 1);
    // A step that comes late catches up with the state he should have.
    clock.advance(15000);  // 25 s: away
    server.stepScenario();
    EXPECT_EQ(server.storedState(10006).state, std::optional<uint8_t>(5));
    clock.advance(40000);  // 65 s: away again (60 s to 70 s), the return at 30 s missed
    server.stepScenario();
    EXPECT_EQ(server.storedState(10006).state, std::optional<uint8_t>(5));
    clock.advance(5000);  // 70 s: back
    server.stepScenario();
    EXPECT_EQ(server.storedState(10006).state, std::optional<uint8_t>(1));
    EXPECT_EQ(s.count("scenario 李四 off line"), 1);
    EXPECT_EQ(s.count("scenario 李四 on line"), 1);
    EXPECT_EQ(s.count("1532 "), 1);
}

TEST(ImServer, TheScenariosThreadStepsItUntilTheServerStops) {
    Standin s("imserver-thread");
    platform::ManualClock clock;
    ImServer& server = s.server;
    s.logOn(clock);
    server.runScenario(std::chrono::milliseconds(1));
    clock.advance(20000);
    const auto journal = [&] { return s.text(); };
    EXPECT_TRUE(testkit::waitFor([&] {
        const std::string j = journal();
        return j.find("1532 10001") != std::string::npos && j.find("scenario 李四 off line") != std::string::npos;
    }));
    // Stopped (the thread joined): a later step does nothing, 李四 stays away.
    server.stop();
    const std::string after = journal();
    clock.advance(10000);
    server.stepScenario();
    EXPECT_EQ(journal(), after);
}

TEST(ImServer, TheStrangerWritesOnceHerDetailsAnswerAndStateChangesAreJournaled) {
    using namespace testkit::standin;
    Standin s("imserver-person");
    platform::ManualClock clock(500);
    ImServer& server = s.server;
    s.logOn(clock);
    clock.advance(29999);
    server.stepScenario();
    EXPECT_EQ(s.count("孙悦"), 0);
    clock.advance(1);
    server.stepScenario();
    clock.advance(60000);
    server.stepScenario();
    EXPECT_EQ(s.count("1517 10512 to=10001 孙悦"), 1);
    const auto detail = server.answer(request(10001, ImServer::kIM + 1506, w32(10512)));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->body.substr(0, 14), w32(10512) + t("孙悦") + t("sunyue").substr(0, 2));
    EXPECT_EQ(SunYueMessageBody("20240105 093000").substr(0, 17), t("20240105 093000"));

    // A state and a signature: the usual line and one with what they set.
    server.answer(request(10001, ImServer::kSTATE + 1651, w16(2) + w16(1) + t("2") + w16(2) + t("今天看盘")));
    EXPECT_EQ(s.count("1651 10001 types=1,2"), 1);
    EXPECT_EQ(s.count("1651 10001 state=2 signature=今天看盘"), 1);
    server.answer(request(10001, ImServer::kSTATE + 1651, w16(1) + w16(9) + t("x")));  // nothing valid
    EXPECT_EQ(s.count("1651 10001 state"), 1);
}

TEST(ImServer, HerTypingNoticesAndAWeekOfHistory) {
    using namespace testkit::standin;
    using std::chrono::milliseconds;
    EXPECT_EQ(TypingNoticeTimes(milliseconds(1500)),
              (std::vector<milliseconds>{milliseconds(0), milliseconds(500), milliseconds(1000)}));
    EXPECT_EQ(TypingNoticeTimes(milliseconds(20)), (std::vector<milliseconds>{milliseconds(0)}));
    EXPECT_EQ(TypingNoticeBody(), "\x01");
    // Seven days before 2024-01-05, across the year's end, oldest first.
    const std::vector<PersonHistoryLine> week = WeekOfPersonHistory(10001, 10002, 20240105);
    ASSERT_EQ(week.size(), 21u);
    EXPECT_EQ(week.front().stamp.substr(0, 8), "20231229");
    EXPECT_EQ(week.back().stamp.substr(0, 8), "20240104");
    for (std::size_t i = 1; i < week.size(); ++i)
        EXPECT_LT(week[i - 1].stamp, week[i].stamp) << i;
    for (const PersonHistoryLine& l : week)
        EXPECT_TRUE((l.from == 10001 && l.to == 10002) || (l.from == 10002 && l.to == 10001));
}

namespace {

// The 1504 answer's teams: id, name and member count, in order.
std::vector<std::tuple<int, std::string, int>> teamsOf(const std::string& body) {
    std::size_t at = 0;
    const auto u8 = [&] { return at < body.size() ? static_cast<uint8_t>(body[at++]) : 0; };
    const auto u16 = [&] { return static_cast<uint16_t>((u8() << 8) | u8()); };
    const auto str = [&] {
        const uint16_t n = u16();
        std::string s = body.substr(std::min(at, body.size()), n);
        at += n;
        return s;
    };
    std::vector<std::tuple<int, std::string, int>> out;
    for (uint16_t teams = u16(); teams > 0 && at < body.size(); --teams) {
        const int id = u8();
        const std::string name = str();
        const uint16_t members = u16();
        for (uint16_t i = 0; i < members; ++i) {
            at += 4;
            str();
            str();
            u8();
        }
        out.emplace_back(id, name, members);
    }
    return out;
}

}  // namespace

TEST(ImServer, TheUsersFriendCommandsChangeHisListsAndAreJournaled) {
    Standin s("imserver-friends");
    ImServer& server = s.server;
    const auto ask = [&](uint32_t user, uint32_t command, const std::string& body) {
        return server.answer(request(user, ImServer::kIM + command, body));
    };
    using Teams = std::vector<std::tuple<int, std::string, int>>;
    const auto teams = [&] { return teamsOf(ask(10001, 1504, {})->body); };
    const std::string b0(1, '\0'), b1(1, '\1'), b2(1, '\2'), b3(1, '\3');
    EXPECT_EQ(teams(), (Teams{{0, "我的好友", 7}, {1, "同事", 7}, {2, "客户", 6}}));

    // 张伟 (10003) from 同事 to 客户.
    EXPECT_EQ(ask(10001, 1516, w16(1) + w32(10003) + b1 + b2)->body, w16(0) + t("移动成功"));
    EXPECT_EQ(teams(), (Teams{{0, "我的好友", 7}, {1, "同事", 6}, {2, "客户", 7}}));
    // Into a team that is not there: refused, nobody moves.
    EXPECT_EQ(ask(10001, 1516, w16(1) + w32(10004) + b2 + std::string(1, '\x09'))->body.substr(0, 2), w16(1));
    // Another user's commands are no business of this one's lists.
    EXPECT_FALSE(ask(10005, 1516, w16(1) + w32(10004) + b2 + b0));

    // A team made gets the lowest free id; renamed; deleted with its friends to 我的好友.
    EXPECT_EQ(ask(10001, 1513, b0 + t("基金") + b1)->body, b3 + t("基金") + w16(0) + t("创建成功"));
    EXPECT_EQ(ask(10001, 1514, b3 + t("基金客户") + b1)->body, w16(0) + t("重命名成功"));
    EXPECT_EQ(ask(10001, 1516, w16(2) + w32(10003) + w32(10004) + b2 + b3)->body.substr(0, 2), w16(0));
    EXPECT_EQ(teams(), (Teams{{0, "我的好友", 7}, {1, "同事", 6}, {2, "客户", 5}, {3, "基金客户", 2}}));
    EXPECT_EQ(ask(10001, 1515, b3 + b1)->body, w16(0) + t("删除成功"));
    EXPECT_EQ(ask(10001, 1515, b0 + b1)->body.substr(0, 2), w16(1));
    EXPECT_EQ(teams(), (Teams{{0, "我的好友", 9}, {1, "同事", 6}, {2, "客户", 5}}));

    // 王芳 (10004, now in 我的好友) onto the black list and back; 推销员 is no friend to delete.
    EXPECT_EQ(ask(10001, 1511, w32(10004))->body, w16(0) + t("操作成功"));
    EXPECT_EQ(ask(10001, 1510, {})->body,
              w16(2) + w32(10901) + t("推销员") + t("u10901") + w32(10004) + t("王芳") + t("u10004"));
    EXPECT_EQ(teams(), (Teams{{0, "我的好友", 8}, {1, "同事", 6}, {2, "客户", 5}}));
    EXPECT_EQ(ask(10001, 1512, w32(10004))->body.substr(0, 2), w16(0));
    EXPECT_EQ(ask(10001, 1508, w32(10901))->body.substr(0, 2), w16(1));
    EXPECT_EQ(ask(10001, 1508, w32(10004))->body, w16(0) + t("删除成功"));
    EXPECT_EQ(teams(), (Teams{{0, "我的好友", 8}, {1, "同事", 6}, {2, "客户", 5}}));
    EXPECT_EQ(ask(10001, 1510, {})->body, w16(1) + w32(10901) + t("推销员") + t("u10901"));
    // A short body is refused, not read past.
    EXPECT_EQ(ask(10001, 1516, w16(3) + w32(10002))->body.substr(0, 2), w16(1));

    std::vector<std::string> lines;
    for (const std::string& line : s.lines())
        if (line.rfind("1504", 0) != 0 && line.rfind("1510", 0) != 0)
            lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1516 10001 ids=10003 from=1 to=2");
    EXPECT_EQ(lines[2], "1513 10001 name=基金 team=3");
}

// The states' answer turns with the minute: its journal line names the
// friends it gave an available state (1 to 4), 李静 always, 李四 until the
// scenario sends him away.
TEST(ImServer, TheStatesJournalLineNamesTheAvailableFriends) {
    Standin s("imserver-states");
    ImServer& server = s.server;
    const std::string body = server.answer(request(10001, ImServer::kIM + 1505, {}))->body;
    // Friend: id, state, portrait, signature.
    std::size_t at = 2;
    std::string available;
    int friends = 0;
    while (at + 9 <= body.size()) {
        const auto byteAt = [&](std::size_t i) { return static_cast<uint8_t>(body[i]); };
        const uint32_t id = uint32_t(byteAt(at)) << 24 | uint32_t(byteAt(at + 1)) << 16 |
                            uint32_t(byteAt(at + 2)) << 8 | byteAt(at + 3);
        const uint8_t state = byteAt(at + 4);
        if (state >= 1 && state <= 4)
            available += (available.empty() ? "" : ",") + std::to_string(id);
        at += 9 + ((std::size_t(byteAt(at + 7)) << 8) | byteAt(at + 8));
        ++friends;
    }
    EXPECT_EQ(at, body.size());
    EXPECT_EQ(friends, ImServer::kFriendCount);
    EXPECT_EQ(available.rfind("10002,", 0), 0u) << available;
    EXPECT_NE(available.find(",10006,"), std::string::npos) << available;
    const std::vector<std::string> lines = s.lines();
    EXPECT_EQ(lines.empty() ? std::string() : lines.front(), "1505 10001 online=" + available);
}

TEST(ImServer, EventRemindersAnswerTheQueryAndJournalConfirmations) {
    Standin s("imserver");
    ImServer& server = s.server;
    // Presence, type 1, a condition group (1 group, presence, one condition:
    // presence, 60002 with one value "6", the group's end), page size 30, page 1.
    const std::string query = std::string("\x01", 1) + w16(1) + "\x01" + w16(1) + "\x01" + w16(1) + "\x01" +
                              w16(60002) + w16(1) + t("6") + w16(0) + w16(30) + w16(1);
    auto answer = server.answer(request(10001, ImServer::kMQS + 8001, query));
    ASSERT_TRUE(answer);
    // Two entries; the first: presence, application 6, message id 900001
    // (high half 0, low 0x000DBBA1), eleven indicators, its topic first.
    EXPECT_EQ(answer->body.substr(0, 2 + 1 + 2 + 8 + 2), w16(2) + "\x01" + w16(6) + w32(0) + w32(900001) + w16(11));
    EXPECT_EQ(answer->body.substr(15, 5 + 2 + 18), std::string("\x01", 1) + w16(4503) + w16(1) + t("季度策略会议"));
    // Another user waits for none.
    EXPECT_EQ(server.answer(request(10002, ImServer::kMQS + 8001, query))->body, w16(0));

    // One confirmation: presence, application 6, message id 900003.
    auto confirm =
        server.answer(request(10001, ImServer::kMQS + 8004, w16(1) + "\x01" + w16(6) + w32(0) + w32(900003)));
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->body, w16(0) + t("确认成功"));
    // A short body is refused, not read past.
    EXPECT_EQ(server.answer(request(10001, ImServer::kMQS + 8004, w16(3)))->body.substr(0, 2), w16(1));

    const std::string all = s.text();
    EXPECT_NE(all.find("8001 10001 type=1 size=30 index=1 60002=6\n"), std::string::npos) << all;
    EXPECT_NE(all.find("8004 10001 app=6 msg=900003\n"), std::string::npos) << all;
}

TEST(ImServer, TheThirdReminderIsPushedTenSecondsAfterTheLogOn) {
    Standin s("imserver");
    platform::ManualClock clock;
    ImServer& server = s.server;
    s.logOn(clock);
    clock.advance(9999);
    server.stepScenario();
    const auto journal = [&] { return s.text(); };
    EXPECT_EQ(journal().find("event 10001"), std::string::npos);
    clock.advance(1);
    server.stepScenario();
    server.stepScenario();
    const std::string all = journal();
    EXPECT_NE(all.find("event 10001 msg=900003 研究例会"), std::string::npos) << all;
    EXPECT_EQ(all.find("event 10001"), all.rfind("event 10001"));
}
