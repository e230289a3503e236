// The stand-in's group chat against literal bytes: a week of the group's
// log, a member's own line, the members' timed posts, and a temporary
// group made, joined, listed and ended by its owner only.
#include <gtest/gtest.h>

#include "testkit/standin/ImServerGroupScenario.h"

// Named, not anonymous: the unity build puts the other stand-in tests' helpers beside these.
namespace imgroupscenariotest {

using testkit::NimraRequest;
using testkit::standin::ImGroupScenario;

std::string w16(uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string w32(uint32_t v) { return w16(static_cast<uint16_t>(v >> 16)) + w16(static_cast<uint16_t>(v)); }
std::string t(const std::string& s) { return w16(static_cast<uint16_t>(s.size())) + s; }

NimraRequest request(uint32_t user, uint32_t command, std::string body, uint16_t version = 16) {
    NimraRequest r;
    r.userId = user;
    r.commandTag = command;
    r.body = std::move(body);
    r.version = version;
    return r;
}

constexpr uint32_t kUser = 10001;
constexpr uint32_t kSTATE = ImGroupScenario::kSTATE, kLOG = ImGroupScenario::kLOG, kIM = ImGroupScenario::kIM;

struct Scenario {
    std::vector<std::string> journal;
    ImGroupScenario s{{{10002, "李静"}, {10003, "张伟"}},
                      {{kUser, "王明"}, {10002, "李静"}, {10003, "张伟"}},
                      nullptr,
                      [this](const std::string& l) { journal.push_back(l); },
                      20240110};
    // The count of lines a log query between the two stamps answers.
    int logCount(const std::string& begin, const std::string& end) {
        auto a = s.answer(request(kUser, kLOG + 1804, w32(300001) + t(begin) + t(end) + std::string(1, '\2')));
        if (!a || a->body.size() < 6 || a->body.substr(0, 4) != w32(300001))
            return -1;
        return static_cast<uint8_t>(a->body[4]) << 8 | static_cast<uint8_t>(a->body[5]);
    }
};

TEST(ImGroupScenario, AWeekOfTheGroupsLogAMembersLineAndTheTimedPosts) {
    Scenario sc;
    // Three lines a day over the seven days before 2024-01-10.
    EXPECT_EQ(sc.logCount("20240103 000000", "20240109 235959"), 21);
    EXPECT_EQ(sc.logCount("20240105 000000", "20240105 235959"), 3);
    EXPECT_EQ(sc.logCount("20240110 000000", "20240110 235959"), 0);
    // A person's log is not the group's.
    EXPECT_FALSE(sc.s.answer(
        request(kUser, kLOG + 1804, w32(10002) + t("20240101 000000") + t("20240131 235959") + std::string(1, '\1'))));
    // The first of them, exactly: sender, group, stamp, text.
    auto day = sc.s.answer(
        request(kUser, kLOG + 1804, w32(300001) + t("20240103 000000") + t("20240103 093000") + std::string(1, '\2')));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->body.substr(0, 6 + 8 + 17), w32(300001) + w16(1) + w32(10002) + w32(300001) + t("20240103 093000"));

    auto sent = sc.s.answer(request(kUser, kSTATE + 1650, w32(300001) + t("20240110 100000") + t("<b>大家好</b>")));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->body, w16(0) + t("发送成功"));
    EXPECT_EQ(sc.journal.back(), "1650 10001 group=300001 <b>大家好</b>");
    auto cut = sc.s.answer(request(kUser, kSTATE + 1650, w32(300001) + w16(40) + "short"));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->body, w16(1) + t("格式错误"));
    EXPECT_EQ(sc.s.lineCount(), 22u);

    // One post per three minutes after the log-on, each once.
    sc.s.step(std::chrono::minutes(2), std::chrono::minutes(3));
    EXPECT_EQ(sc.s.lineCount(), 22u);
    sc.s.step(std::chrono::minutes(7), std::chrono::minutes(3));
    sc.s.step(std::chrono::minutes(7), std::chrono::minutes(3));
    EXPECT_EQ(sc.s.lineCount(), 24u);
    EXPECT_EQ(sc.journal.back(), "scenario 群聊 10003 group=300001");
}

TEST(ImGroupScenario, ATemporaryGroupIsItsOwnersToFillAndToEnd) {
    Scenario sc;
    auto made = sc.s.answer(request(kUser, kSTATE + 1654, ""));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->body, w32(900001) + w16(0) + t("成功"));
    const std::string invite = w16(2) + w32(10002) + w32(10003) + w32(900001);
    auto other = sc.s.answer(request(10002, kSTATE + 1655, invite));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->body, w32(900001) + w16(1) + t("讨论组不存在"));
    auto invited = sc.s.answer(request(kUser, kSTATE + 1655, invite));
    ASSERT_TRUE(invited);
    EXPECT_EQ(invited->body, w32(900001) + w16(0) + t("成功"));
    EXPECT_EQ(sc.journal.back(), "1655 10001 group=900001 users=10002,10003");

    auto members = sc.s.answer(request(kUser, kIM + 1503, w32(900001), 17));
    ASSERT_TRUE(members);
    EXPECT_EQ(members->body.substr(0, 6 + 4), w32(900001) + w16(3) + w32(kUser));
    EXPECT_NE(members->body.find(t("张伟")), std::string::npos);
    // A fixed group's members are the IM server's own.
    EXPECT_FALSE(sc.s.answer(request(kUser, kIM + 1503, w32(300001))));

    sc.s.answer(request(kUser, kSTATE + 1656, w32(900001) + std::string(1, '\2')));
    EXPECT_EQ(sc.journal.back(), "1656 10001 group=900001");
    EXPECT_FALSE(sc.s.answer(request(kUser, kIM + 1503, w32(900001))));
}

}  // namespace imgroupscenariotest
