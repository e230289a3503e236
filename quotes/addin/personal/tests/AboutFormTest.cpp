#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>

#include "platform/text/Text.h"
#include "quotes/addin/personal/PersonalUiHooks.h"
#include "quotes/addin/personal/tests/PersonalFixture.h"
#include "quotes/addin/personal/tests/UiFakes.h"
#include "quotes/addin/personal/ufrmZelmNETAbout.h"

using namespace quotes::addin::personal;

namespace {

class AboutForm : public PersonalFixture {
protected:
    void SetUp() override {
        PersonalFixture::SetUp();
        ctx = personaltest::makeContext();
        user = zrMake<personaltest::User>();
        user->serverId = "CTC";
        ctx->cache->SetObject("IPlovanUser", ZrPtr<IPlovanUser>(user));
    }
    ZrPtr<personaltest::Context> ctx;
    ZrPtr<personaltest::User> user;
    personaltest::RecordingHooks hooks;
};

TEST_F(AboutForm, ShowsTheMakersInformationTheUserAndTheServer) {
    dir.write("inst/etc/ZelmInfo.ini",
              "[ZelmInfo]\r\nEMail=help@maker.test\r\nWebAddress=www.maker.test\r\nVersion=V5.2\r\n");
    dir.write("inst/etc/private.txt", platform::text::utf8ToCp936("隐私条款"));
    TfrmZelmNETAbout form(nullptr, ctx.get());
    EXPECT_EQ(form.windowTitle(), "关于我们");
    EXPECT_EQ(form.lblProduct->text(), "Tarsk");
    EXPECT_EQ(form.lblVersion->text(), "V5.2 (2.1.0)");
    EXPECT_EQ(form.lblUser->text(), "用户：u1");
    EXPECT_EQ(form.lblServer->text(), "当前服务器：电信");
    EXPECT_EQ(form.mmoPrivate->toPlainText(), "隐私条款");
    EXPECT_TRUE(form.RzLabel1->text().contains("help@maker.test"));

    form.RzLabel1Click();
    form.RzLabel2Click();
    EXPECT_EQ(hooks.opened, (std::vector<std::string>{"mailto:help@maker.test", "http://www.maker.test"}));
}

TEST_F(AboutForm, ServerNamesAndTheAddressesThatMayLeaveTheProgram) {
    const std::pair<const char*, const char*> servers[] = {{"CTC", "当前服务器：电信"},
                                                           {"CNC", "当前服务器：联通"},
                                                           {"TEST", "当前服务器：测试"},
                                                           {"X9", "当前服务器：X9"}};
    for (const auto& [id, line] : servers)
        EXPECT_EQ(TfrmZelmNETAbout::ServerLine(id), line);

    for (const char* refused : {"file:///bin/sh", "/usr/bin/xterm", "javascript:alert(1)", "www.no-scheme.test"})
        EXPECT_FALSE(PersonalOpenUrl(refused)) << refused;
    EXPECT_TRUE(hooks.opened.empty());
    EXPECT_TRUE(PersonalOpenUrl("https://ok.test/a?b=1"));

    // Without the maker's file nothing is linked.
    TfrmZelmNETAbout form(nullptr, ctx.get());
    form.RzLabel1Click();
    form.RzLabel2Click();
    EXPECT_EQ(hooks.opened.size(), 1u);
    EXPECT_TRUE(form.RzLabel1->isHidden());
}

}  // namespace
