#include "app/StartupList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/startup/ZrStartup.h"
#include "widgets/frame/WidgetsStartup.h"

namespace {

TEST(StartupList, RunsTheUnitsOnceInStartUpOrder) {
    registerStartupTarsk();
    registerStartupTarsk();
    const std::vector<std::string> ran = core::startup::ranUnits();
    // Core's units with the widget framework's placed between them.
    const std::vector<std::string> expected = {"uZrToolsChinese", "uZrTimeUtils",   "uZrSingleton",     "UAutoObject",
                                               "UGraphicsUtil",   "uZrHQSingleton", "uZrZelmCodeCodec", "AppLogs",
                                               "UGdiMgr",         "UGraphicsFrame"};
    const std::set<std::string> known(expected.begin(), expected.end());
    std::vector<std::string> placed;
    std::copy_if(ran.begin(), ran.end(), std::back_inserter(placed),
                 [&](const std::string& u) { return known.count(u) != 0; });
    EXPECT_EQ(placed, expected);
    // Every step of the widget framework ran, each once.
    for (const core::startup::StartupStep& step : widgets::widgetsStartupSteps())
        EXPECT_EQ(std::count(ran.begin(), ran.end(), step.unit), 1) << step.unit;
    // The script engine's step sits after the singletons, its libraries right
    // behind it.
    const auto script = std::find(ran.begin(), ran.end(), "ScreenerEngine");
    ASSERT_NE(script, ran.end());
    EXPECT_EQ(*(script - 1), "uZrSingleton");
    ASSERT_NE(script + 1, ran.end());
    EXPECT_EQ(*(script + 1), "ScreenerLibraries");
}

}  // namespace
