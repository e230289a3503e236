// The stand-in IM server's answers, against literal bytes: the mail query,
// the log-in's digest check, who may ask, and the journal.
#include <gtest/gtest.h>

#include <fstream>

#include "testkit/TempDir.h"
#include "testkit/standin/ImServer.h"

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

}  // namespace

TEST(ImServer, MailQueryAndLogInCheckTheSenderAndTheDigest) {
    testkit::TempDir dir("imserver");
    ImServer server({10001, "wangming", "王明", "standin"}, dir.path() / "im-requests.txt");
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

    std::ifstream in(dir.path() / "im-requests.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "1571 10001 type=1");
    EXPECT_EQ(lines[2], "1570 10001 alias=wangming type=1");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(ImServer::digestOf("standin")), std::string::npos) << line;
}
