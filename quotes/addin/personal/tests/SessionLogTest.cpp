/*
 * The session log filters messages by level, and these checks read the result back from the
 * application log. The same calls run without and then with the switch file, followed by the
 * shared instance from creation to release.
 */
#include <gtest/gtest.h>

#include "quotes/addin/personal/ZrSessionLog.h"
#include "quotes/addin/personal/tests/PersonalFixture.h"

using namespace quotes::addin::personal;

namespace {

class SessionLogTest : public PersonalFixture {};

TEST_F(SessionLogTest, TheDebugSwitchFileLetsEveryMessageThrough) {
    TZrSessionLog plain(inst() / "bin");
    EXPECT_EQ(plain.LogType(), IsException);
    plain.AddLog("all-0", IsAllLog);
    plain.AddLog("exception-1", IsException);
    plain.AddLog("debug-2", IsDebug);
    std::string log = appLog();
    EXPECT_NE(log.find("  | all-0\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" | exception-1"), std::string::npos);
    EXPECT_EQ(log.find("debug-2"), std::string::npos);

    // The file is empty: its presence in the bin folder raises the level, not its content.
    dir.write("inst/bin/Session.debug", "");
    TZrSessionLog debug(inst() / "bin");
    EXPECT_EQ(debug.LogType(), IsDebug);
    debug.AddLog("debug-again", IsDebug);
    debug.AddLog("修改密码", IsAllLog);
    log = appLog();
    EXPECT_NE(log.find(" | debug-again"), std::string::npos);
    EXPECT_NE(log.find(" | 修改密码"), std::string::npos);

    // The program's instance reads the installation's bin folder.
    EXPECT_EQ(TZrSessionLog::Instance(), nullptr);
    // IsAllLog passed the filter above even at the lower level, so the missing instance is what
    // drops this message.
    AddSessionLog("nobody listens", IsAllLog);
    TZrSessionLog::CreateInstance();
    ASSERT_NE(TZrSessionLog::Instance(), nullptr);
    EXPECT_EQ(TZrSessionLog::Instance()->LogType(), IsDebug);
    AddSessionLog("through the instance", IsDebug);
    TZrSessionLog::FreeInstance();
    log = appLog();
    EXPECT_EQ(log.find("nobody listens"), std::string::npos);
    EXPECT_NE(log.find(" | through the instance"), std::string::npos);
}

}  // namespace
