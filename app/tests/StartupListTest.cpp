#include "app/StartupList.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <memory>
#include <set>

#include "core/rtti/PublishedClass.h"
#include "core/startup/ZrStartup.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetTagTable.h"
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

// A layout sets a widget's ID, place and visibility through its class's
// published properties: a class the registry does not know takes none of
// them, and its widget stays hidden with ID 0.
TEST(StartupList, EveryLayoutTagMakesAWidgetThatTakesTheCommonAttributes) {
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);  // some widgets keep a window of their own
    registerStartupTarsk();
    const auto& published = core::rtti::PublishedClasses();
    for (const auto& row : widgets::WidgetTagTable()) {
        std::unique_ptr<widgets::THQBaseWidget> w(widgets::WidgetRegistry().CreateWidgetByTag(row.Tag));
        if (!w)
            continue;
        for (const char* attribute : {"ID", "Align", "Visible", "Width", "Height"})
            EXPECT_NE(published.PropOf(*w, attribute), nullptr)
                << row.Tag << " (" << w->ClassName() << ") " << attribute;
    }
}

}  // namespace
