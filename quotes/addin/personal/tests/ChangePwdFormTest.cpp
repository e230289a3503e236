#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "core/http/UHttpCommIntf.h"
#include "quotes/addin/personal/ChangePwdRequest.h"
#include "quotes/addin/personal/ZrSessionLog.h"
#include "quotes/addin/personal/tests/PersonalFixture.h"
#include "quotes/addin/personal/tests/UiFakes.h"
#include "quotes/addin/personal/ufrmChangePwd.h"
#include "testkit/HttpServer.h"
#include "testkit/TestCa.h"
#include "testkit/WaitFor.h"

using namespace quotes::addin::personal;

namespace {

std::string changePwdFormMarked(const std::string& AText) {
    std::string out = "888888";
    const auto n = static_cast<std::uint32_t>(AText.size());
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + AText;
}

class ChangePwdForm : public PersonalFixture {
protected:
    void SetUp() override {
        PersonalFixture::SetUp();
        dir.write("inst/bin/Session.debug", "");
        TZrSessionLog::CreateInstance();
        server.on("POST", "/AuthServer/register.aspx", [this](const testkit::HttpRequest&) {
            return testkit::httpAnswer(200, changePwdFormMarked("flag=" + flag));
        });
        server.start();
        comm = zrMake<core::TGlobeCommIntfC>();
        comm->SetHttpSettings({nullptr, ca.caFile().string()});
        ctx = personaltest::makeContext();
        ctx->cache->SetObject("vasko", ZrPtr<core::IComm>(comm));
        user = zrMake<personaltest::User>();
        user->loginUserType = "5";
        ctx->cache->SetObject("IPlovanUser", ZrPtr<IPlovanUser>(user));
        ctx->session->loginServer = "127.0.0.1:" + std::to_string(server.port());
    }
    void TearDown() override {
        server.stop();
        comm->CleanUp();
        TZrSessionLog::FreeInstance();
        PersonalFixture::TearDown();
    }
    void fill(TfrmChangePwd& f, const char* old, const char* nw, const char* confirm) {
        f.edtOldPwd->setText(old);
        f.edtNewPwd->setText(nw);
        f.edtValidate->setText(confirm);
    }
    bool waitAnswer(TfrmChangePwd& f) {
        return testkit::waitFor([&] {
            QApplication::processEvents();
            return !f.Request()->Pending();
        });
    }

    testkit::TestCa ca;
    testkit::HttpServer server{ca};
    std::string flag = "1";
    ZrPtr<core::TGlobeCommIntfC> comm;
    ZrPtr<personaltest::Context> ctx;
    ZrPtr<personaltest::User> user;
    personaltest::RecordingHooks hooks;
};

TEST_F(ChangePwdForm, ThreeCharactersAreRefusedTwentyAcceptedAndTheNewPasswordKept) {
    TfrmChangePwd form(nullptr, ctx.get());
    EXPECT_EQ(form.windowTitle(), "修改用户密码");
    fill(form, "old", "abc", "abc");
    form.btnSubmitClick();
    EXPECT_EQ(hooks.lastText(), "密码长度应在4～20为字符之间。");
    EXPECT_EQ(hooks.boxes.back().caption, "Tarsk提示");
    fill(form, "old", "abcd", "abce");
    form.btnSubmitClick();
    EXPECT_EQ(hooks.lastText(), "新密码与确认密码不符，请重新输入。");
    EXPECT_TRUE(form.edtNewPwd->text().isEmpty());
    EXPECT_TRUE(form.edtValidate->text().isEmpty());
    EXPECT_EQ(server.requestCount(), 0u);

    const std::size_t boxes = hooks.boxes.size();
    fill(form, "old", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.edtValidate, &enter);  // Enter in the confirmation submits
    ASSERT_TRUE(waitAnswer(form));
    EXPECT_EQ(hooks.boxes.size(), boxes) << hooks.lastText();
    EXPECT_EQ(form.pgcMain->currentIndex(), 1);
    EXPECT_EQ(form.windowTitle(), "修改用户密码成功");
    EXPECT_EQ(user->passwords, std::vector<std::string>{"abcdefghijklmnopqrst"});

    ASSERT_EQ(server.requestCount(), 1u);
    const testkit::HttpRequest seen = server.requests()[0];
    EXPECT_EQ(seen.target, "/AuthServer/register.aspx");
    EXPECT_NE(seen.body.find("usertype=%35"), std::string::npos) << seen.body;
    EXPECT_NE(seen.body.find("&npwd="), std::string::npos);
    EXPECT_NE(appLog().find(" | ChangePassword OK"), std::string::npos);
}

TEST_F(ChangePwdForm, EachAnswerGetsItsMessageAndTheLogTheRealOutcome) {
    const struct {
        const char* flag;
        const char* message;
        const char* log;
    } cases[] = {
        {"2", "用户不存在: u1", "ChangePassword failed: no such user (flag 2)"},
        {"0", "服务器繁忙，请稍后操作。", "ChangePassword failed: the server is busy (flag 0)"},
        {"3", "原密码不对，请重新输入", "ChangePassword failed: wrong old password (flag 3)"},
        {"7", "", "ChangePassword failed: unknown answer (flag \"7\")"},
    };
    TfrmChangePwd form(nullptr, ctx.get());
    for (const auto& c : cases) {
        flag = c.flag;
        hooks.boxes.clear();
        fill(form, "old", "newpass", "newpass");
        form.btnSubmitClick();
        ASSERT_TRUE(waitAnswer(form));
        EXPECT_EQ(hooks.lastText(), c.message);
        EXPECT_NE(appLog().find(std::string(" | ") + c.log), std::string::npos) << c.log;
        EXPECT_EQ(form.pgcMain->currentIndex(), 0);
    }
    EXPECT_TRUE(user->passwords.empty());
    EXPECT_EQ(appLog().find("ChangePassword OK"), std::string::npos);
}

TEST_F(ChangePwdForm, AFailedExchangeNamesNoAddress) {
    TfrmChangePwd form(nullptr, ctx.get());
    const std::string port = std::to_string(server.port());
    server.stop();
    fill(form, "old", "newpass", "newpass");
    form.btnSubmitClick();
    ASSERT_TRUE(waitAnswer(form));
    const std::string text = hooks.lastText();
    EXPECT_EQ(text.rfind("ChangePassword error ", 0), 0u) << text;
    EXPECT_EQ(text.find(port), std::string::npos) << text;
    EXPECT_EQ(text.find("register.aspx"), std::string::npos) << text;
    EXPECT_NE(appLog().find(" | ChangePassword failed: "), std::string::npos);

    // The recovery page's host is a setting; without it nothing opens.
    form.lbForgetpwdClick();
    EXPECT_TRUE(hooks.opened.empty());
    dir.write("inst/etc/ZelmInfo.ini",
              "[ZelmInfo]\r\nPasswordHostPublic=pub.example\r\nPasswordHostInternal=in.example\r\n");
    form.lbForgetpwdClick();
    user->serverId = "2";
    form.lbForgetpwdClick();
    EXPECT_EQ(hooks.opened,
              (std::vector<std::string>{"https://in.example/login/Base.aspx?op=ConformUser&type=plovan",
                                        "https://pub.example/login/Base.aspx?op=ConformUser&type=plovan"}));
}

}  // namespace
