#include <gtest/gtest.h>

#include "core/des/uZrEncrypt.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/text/Text.h"
#include "quotes/addin/personal/ChangePwdRequest.h"
#include "testkit/HttpServer.h"
#include "testkit/TestCa.h"
#include "testkit/WaitFor.h"

using namespace quotes::addin::personal;

namespace {

std::string changePwdRequestMarked(const std::string& AText) {
    std::string out = "888888";
    const auto n = static_cast<std::uint32_t>(AText.size());
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + AText;
}

TEST(ChangePwdInput, ChecksInOrder) {
    const struct {
        const char *old, *nw, *confirm;
        TZrPwdField focus;
        const char* message;
        bool clear;
    } cases[] = {
        {"", "", "", TZrPwdField::Old, "请输入原密码。", false},
        {"old", "", "x", TZrPwdField::New, "请输入新密码。", false},
        {"old", "abc", "abc", TZrPwdField::New, "密码长度应在4～20为字符之间。", false},
        {"old", "abcdefghijklmnopqrstu", "", TZrPwdField::New, "密码长度应在4～20为字符之间。", false},
        {"old", "abcd", "", TZrPwdField::Confirm, "请输入确认密码。", false},
        {"old", "abcd", "abce", TZrPwdField::New, "新密码与确认密码不符，请重新输入。", true},
        {"old", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", TZrPwdField::None, "", false},
        {"old", "密码四字", "密码四字", TZrPwdField::None, "", false},  // characters, not bytes
    };
    for (const auto& c : cases) {
        const TZrPwdCheck r = CheckChangePwdInput(c.old, c.nw, c.confirm);
        EXPECT_EQ(r.Focus, c.focus) << c.nw;
        EXPECT_EQ(r.Message, c.message) << c.nw;
        EXPECT_EQ(r.ClearNewAndConfirm, c.clear) << c.nw;
    }
}

TEST(ChangePwdRequestText, BodyCarriesTheDigestsOfTheTrimmedPasswords) {
    const std::string body = BuildChangePwdBody({"u 1", "5", "18093000", " old ", "新密码1 "});
    const std::string opwd = core::TZrEncrypt::MD5Encode("old");
    const std::string npwd = core::TZrEncrypt::MD5Encode(platform::text::utf8ToCp936("新密码1"));
    EXPECT_EQ(body, "type=%31%36&u=u+%31&k=%31%38%30%39%33%30%30%30&x=%31&usertype=%35&opwd=" +
                        core::TZrEncrypt::HTTPEncode(opwd) + "&npwd=" + core::TZrEncrypt::HTTPEncode(npwd));
    EXPECT_EQ(ChangePwdKey().size(), 8u);
}

TEST(ChangePwdRequestText, AnswersAndAddressesRead) {
    auto items = ReadChangePwdAnswer("junk" + changePwdRequestMarked("flag=3&error=old+%E9%94%99"));
    ASSERT_TRUE(items);
    EXPECT_EQ((*items)["flag"], "3");
    EXPECT_EQ((*items)["error"], "old 错");
    for (const std::string& bad : {std::string("flag=1"), changePwdRequestMarked("flag"), changePwdRequestMarked("=1"),
                                   changePwdRequestMarked("flag=%G1"), changePwdRequestMarked("flag=1").substr(0, 9)})
        EXPECT_FALSE(ReadChangePwdAnswer(bad)) << bad;

    const struct {
        const char* address;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"login.example:8443", true, "login.example", 8443},
        {"https://login.example", true, "login.example", 443},
        {"HTTP://10.0.0.1:81/AuthServer/", true, "10.0.0.1", 81},
        {"", false, "", 0},
        {"host:port", false, "", 0},
        {"host:70000", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host;
        std::int32_t port = 0;
        EXPECT_EQ(SplitLoginServer(c.address, host, port), c.ok) << c.address;
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
}

class ChangePwdExchange : public ::testing::Test {
protected:
    void SetUp() override {
        comm = zrMake<core::TGlobeCommIntfC>();
        comm->SetHttpSettings({nullptr, ca.caFile().string()});
        request = std::make_unique<TZrChangePwdRequest>(comm);
        request->OnAnswer = [this](bool AOk, const std::map<std::string, std::string>& AAnswer,
                                   const std::string& AError) {
            done = true;
            ok = AOk;
            answer = AAnswer;
            error = AError;
        };
    }
    void TearDown() override {
        request.reset();
        comm->CleanUp();
    }
    bool waitDone() {
        return testkit::waitFor([&] {
            request->Window().pump();
            return done;
        });
    }

    testkit::TestCa ca;
    ZrPtr<core::TGlobeCommIntfC> comm;
    std::unique_ptr<TZrChangePwdRequest> request;
    bool done = false, ok = false;
    std::map<std::string, std::string> answer;
    std::string error;
};

TEST_F(ChangePwdExchange, TheDigestsTravelInAnHttpsBodyNeverInTheAddress) {
    testkit::HttpServer server(ca);
    server.on("POST", "/AuthServer/register.aspx",
              [](const testkit::HttpRequest&) { return testkit::httpAnswer(200, changePwdRequestMarked("flag=1")); });
    server.start();
    const std::string body = BuildChangePwdBody({"u1", "5", "18093000", "old", "newpass"});
    std::string why;
    ASSERT_TRUE(request->Send("127.0.0.1:" + std::to_string(server.port()), body, why)) << why;
    ASSERT_TRUE(waitDone());
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(answer["flag"], "1");
    ASSERT_EQ(server.requestCount(), 1u);
    const testkit::HttpRequest seen = server.requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/AuthServer/register.aspx");
    EXPECT_EQ(seen.body, body);
    EXPECT_NE(seen.body.find("opwd="), std::string::npos);
}

TEST_F(ChangePwdExchange, FailuresNameNeitherAddressNorBody) {
    testkit::TestCa other;
    testkit::HttpServer wrongCa(other);  // a certificate nobody trusts here
    wrongCa.answer("POST", "/AuthServer/register.aspx", testkit::httpAnswer(200, changePwdRequestMarked("flag=1")));
    wrongCa.start();
    testkit::HttpServer plain;  // plain HTTP is never spoken
    plain.answer("POST", "/AuthServer/register.aspx", testkit::httpAnswer(200, changePwdRequestMarked("flag=1")));
    plain.start();
    testkit::HttpServer redirecting(ca);  // sends the body elsewhere: refused
    redirecting.redirect("/AuthServer/register.aspx", "https://localhost:9/AuthServer/register.aspx", 307);
    redirecting.start();
    testkit::HttpServer garbled(ca);
    garbled.answer("POST", "/AuthServer/register.aspx", testkit::httpAnswer(200, "no marker"));
    garbled.start();

    const std::string body = BuildChangePwdBody({"u1", "5", "18093000", "old", "newpass"});
    for (const testkit::HttpServer* s : {&wrongCa, &plain, &redirecting, &garbled}) {
        done = false;
        std::string why;
        const std::string address = "127.0.0.1:" + std::to_string(s->port());
        ASSERT_TRUE(request->Send(address, body, why));
        ASSERT_TRUE(waitDone());
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find(std::to_string(s->port())), std::string::npos) << error;
        EXPECT_EQ(error.find("opwd"), std::string::npos) << error;
        EXPECT_EQ(error.find("register.aspx"), std::string::npos) << error;
        EXPECT_EQ(error.find("127.0.0.1"), std::string::npos) << error;
        EXPECT_EQ(error.find("localhost"), std::string::npos) << error;
    }
    EXPECT_EQ(garbled.requestCount(), 1u);

    std::string why;
    EXPECT_FALSE(request->Send("host:port", body, why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
