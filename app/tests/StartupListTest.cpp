#include "app/StartupList.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "core/rtti/PublishedClass.h"
#include "core/startup/ZrStartup.h"
#include "platform/text/Text.h"
#include "quotes/addin/HQPadComponents.h"
#include "testkit/Paths.h"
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

// Every layout the installation ships names widgets by tags the program
// registers and sets only attributes their classes publish (a misspelt tag
// leaves a hole in its page, a misspelt attribute is dropped without a word).
TEST(StartupList, EveryShippedLayoutNamesRegisteredTagsAndTheirAttributes) {
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    registerStartupTarsk();
    const auto& published = core::rtti::PublishedClasses();
    // What a layout holds beside widgets: its frame, menus and tool buttons,
    // and the tabs and stock file of a report tab container.
    static const std::set<std::string> kNoWidget = {"ROOT",     "LAYOUT", "GROUP",   "CONTEXTMENU",      "MENUITEM",
                                                    "ITEMLIST", "BUTTON", "COMMAND", "SECTORLISTBUTTON", "TABDATA",
                                                    "STOCKLIST"};
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testkit::sourceDir() / "etc/HQ/Frame")) {
        if (entry.path().extension() != ".hqc")
            continue;
        ++files;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(entry.path().c_str())) << entry.path();
        const std::string file = entry.path().filename().string();
        // The widgets' ids of the group being walked: the loader warns of a
        // second widget under an id the group has given already.
        std::map<std::string, std::string> ids;
        std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node node) {
            for (pugi::xml_node child : node.children()) {
                if (child.type() != pugi::node_element)
                    continue;
                const std::string tag = platform::text::asciiUpper(child.name());
                if (tag == "GROUP")
                    ids.clear();
                if (const char* id = child.attribute("ID").value(); *id && !kNoWidget.count(tag)) {
                    EXPECT_TRUE(ids.emplace(id, tag).second)
                        << file << ": " << tag << " ID " << id << " already names a " << ids[id];
                }
                // Menus and tool buttons hold no widgets.
                if (kNoWidget.count(tag) && tag != "ROOT" && tag != "LAYOUT" && tag != "GROUP")
                    continue;
                if (!kNoWidget.count(tag)) {
                    std::unique_ptr<widgets::THQBaseWidget> w(widgets::WidgetRegistry().CreateWidgetByTag(tag));
                    EXPECT_TRUE(w) << file << ": " << tag;
                    if (w)
                        for (pugi::xml_attribute a : child.attributes())
                            // A page's type and first focus are the loader's own.
                            if (std::string_view(a.name()) != "type" && std::string_view(a.name()) != "deffocus") {
                                EXPECT_NE(published.PropOf(*w, a.name()), nullptr)
                                    << file << ": " << tag << " (" << w->ClassName() << ") " << a.name();
                            }
                }
                walk(child);
            }
        };
        walk(doc);
    }
    EXPECT_GT(files, 40u);
}

// The pad's catalogue offers each of the composite components the quotes
// add-in registers (read from its registration), each with a layout that
// holds what its first action opens: a security's pages, the boards'
// "default" group or the group it loads by name; its page templates are
// packed into the installation and name only catalogue components.
TEST(StartupList, ThePadCatalogueOffersEveryComponentWithALayoutForItsFirstAction) {
    pugi::xml_document config;
    ASSERT_TRUE(config.load_file((testkit::sourceDir() / "etc/HQ/FPConfig.xml").c_str()));
    const std::vector<std::string> registered = quotes::addin::CompositePadComponents();
    const std::set<std::string> expected(registered.begin(), registered.end());
    std::set<std::string> offered;
    for (pugi::xml_node group : config.child("FreePadConfiguration").child("Components").children("ComponentsGroup"))
        for (pugi::xml_node c : group.children()) {
            const std::string name = c.attribute("name").value();
            EXPECT_TRUE(offered.insert(name).second) << name << " twice";
            pugi::xml_document layout;
            ASSERT_TRUE(layout.load_file((testkit::sourceDir() / "etc/HQ/Frame" / (name + ".hqc")).c_str())) << name;
            std::set<std::string> groups;
            for (pugi::xml_node g : layout.child("Root").child("Layout").children("Group"))
                groups.insert(g.attribute("name").value());
            const std::string action = c.attribute("initaction").value();
            const std::string param = c.attribute("initparam").value();
            if (action == "HQCMD_TECHANALYZE")
                EXPECT_TRUE(std::any_of(groups.begin(), groups.end(), [](const std::string& g) {
                    return g.find("A.SH") != std::string::npos;
                })) << name;
            else if (action == "HQCMD_STOCKLIST")
                EXPECT_TRUE(groups.count("default")) << name;
            else if (action == "HQCMD_LOADLAYOUT")
                EXPECT_TRUE(groups.count(param)) << name << " " << param;
            else
                ADD_FAILURE() << name << " opens with " << action;
        }
    EXPECT_EQ(offered, expected);
    std::size_t templates = 0;
    for (pugi::xml_node t : config.child("FreePadConfiguration").child("PageTemplates").children("PageInfo")) {
        ++templates;
        const std::string link = t.attribute("fplink").value();
        const std::size_t colon = link.find(':');
        ASSERT_NE(colon, std::string::npos) << link;
        EXPECT_TRUE(std::filesystem::exists(testkit::binDir().parent_path() / "etc/HQ/Views" / link.substr(0, colon) /
                                            (link.substr(colon + 1) + ".kvxt")))
            << link;
        pugi::xml_document page;
        ASSERT_TRUE(page.load_file(
            (testkit::sourceDir() / "pad/etc/Templates" / link.substr(colon + 1) / "PageConfig.xml").c_str()))
            << link;
        for (pugi::xml_node c : page.child("FreePadPage").child("ComponentsLayout").children("Component")) {
            const std::string instance = c.attribute("name").value();
            EXPECT_TRUE(offered.count(instance.substr(0, instance.find('_')))) << link << " " << instance;
        }
    }
    EXPECT_GE(templates, 3u);
}

}  // namespace

// The quotes add-in's command table names each id and each typed code once:
// a second entry of an id is dropped when the table is read, so its menu
// item and short-cut would run the first entry's command.
TEST(StartupList, TheQuoteCommandTableNamesEachIdAndCodeOnce) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((testkit::sourceDir() / "etc/HQ/COMMANDS.xml").c_str()));
    std::map<std::string, std::string> ids, codes;
    std::size_t n = 0;
    for (const pugi::xpath_node& c : doc.select_nodes("//cmd")) {
        ++n;
        const std::string id = c.node().attribute("id").value(), name = c.node().attribute("displayname").value();
        EXPECT_TRUE(ids.emplace(id, name).second) << id << " " << name << " and " << ids[id];
        const std::string code = platform::text::asciiUpper(c.node().attribute("code").value());
        if (!code.empty()) {
            EXPECT_TRUE(codes.emplace(code, name).second) << code << " " << name << " and " << codes[code];
        }
    }
    EXPECT_GT(n, 50u);
}
