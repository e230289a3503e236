#include <gtest/gtest.h>

#include <chrono>

#include "kovra/core/ZrKovraLog.h"
#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono;

TEST(KovraLogTest, WritesTheUsersKovraFolderAndCleansItAtStart) {
    testkit::TempDir tmp;
    tools::Paths saved = tools::CurrentPaths();
    tools::Configure({tmp / "inst", tmp / "user"});
    tmp.write("user/log/kovra/l20240314.log", "old");
    // 09:05:07 in UTC+8 on 15 March 2024.
    auto t = sys_days{year{2024} / 3 / 15} + hours(1) + minutes(5) + seconds(7);
    {
        kovra::TZrKovraLog log([t] { return system_clock::time_point(t); });
        EXPECT_FALSE(fs::exists(tmp / "user/log/kovra/l20240314.log"));
        EXPECT_TRUE(log.AddOneLog("abc"));
    }
    EXPECT_EQ(tmp.read("user/log/kovra/l20240315.log"), "20240315 09:05:07  abc\r\n");
    tools::Configure(saved);
}
