/*
 * Runs the start-up steps against temporary folders and checks their order, that repeats do
 * nothing, and the global state they leave behind. That state belongs to the whole process, so the
 * test puts the paths, trace sink and logs back at its end.
 */
#include <gtest/gtest.h>

#include "core/base/ZrTrace.h"
#include "core/codes/uZrZelmCodeCodec.h"
#include "core/datetime/uZrTimeUtils.h"
#include "core/log/AppLogs.h"
#include "core/log/uZrFrameLog.h"
#include "core/pinyin/ZrToolsChinese.h"
#include "core/startup/ZrStartup.h"
#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"

namespace {

TEST(Startup, CoreRowsRunOnceInOrder) {
    testkit::TempDir tmp;
    tools::Paths saved = tools::CurrentPaths();
    tools::Configure({tmp / "inst", tmp / "user"});
    tmp.write("inst/bin/Frame.DEBUG", "");

    // Static, so the lambda needs no capture and can convert to the plain function pointer a step
    // holds.
    static int extra = 0;
    const core::startup::StartupStep other[] = {{"UGPToolBar", [] { ++extra; }}};
    core::startup::runStartup(other);
    registerStartupCore();
    registerStartupCore();
    core::startup::runStartup(other);
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(core::startup::ranUnits(),
              (std::vector<std::string>{"UGPToolBar", "uZrToolsChinese", "uZrTimeUtils", "uZrSingleton", "UAutoObject",
                                        "uZrZelmCodeCodec", "AppLogs"}));

    // The configuration files are missing: the built-in contents are used.
    EXPECT_EQ(HardWords().size(), 20u);
    EXPECT_EQ(core::MultiPronounce().MultiPronouncePatterns.size(), 17u);
    EXPECT_EQ(TimeUtilsFormatSettings().DateSeparator, '-');
    EXPECT_EQ(TimeUtilsFormatSettings().ShortTimeFormat, "HH:MM:SS");
    EXPECT_TRUE(CodecTablesBuilt());
    EXPECT_EQ(CodecLookUpTable()[59].CodePrefix, 580900);
    EXPECT_EQ(AppLog::Folder(), std::filesystem::path(tools::GetLogPath()));

    // The framework trace reaches the frame log.
    core::ZrTrace("loaded add-ins");
    bool found = false;
    // The test does not rely on a log file name; it searches every file in the folder.
    for (auto& e : std::filesystem::directory_iterator(tmp / "user/log/Frame"))
        found = found || tmp.read(std::filesystem::relative(e.path(), tmp.path()).string()).find("loaded add-ins") !=
                             std::string::npos;
    EXPECT_TRUE(found);

    // The sink goes first, so no later trace line can reach the frame log once that has been
    // freed.
    core::SetZrTraceSink(nullptr);
    core::FreeHQLog();
    AppLog::SetFolder({});
    tools::Configure(saved);
}

}  // namespace
