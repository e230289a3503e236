#include "app/MenuText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "testkit/Paths.h"
#include "testkit/TempDir.h"

namespace {

TEST(MenuText, ReadsNodesToolsAndSeparators) {
    const auto root = app::ParseMenuText(
        "# a comment\n"
        "根|ROOT\n"
        "  系统|System|S\n"
        "    新建窗口|New Window|N|100\n"
        "    -\n"
        "\n"
        "    退出|Exit||101|exit.bmp\n"
        "  窗口|Window\n"
        "  tool 全屏|Full Screen|106|full.bmp\n");
    EXPECT_EQ(root->MenuItem().FNameEN, "ROOT");
    ASSERT_EQ(root->SubMenuCount(), 2);
    const TMbMenu* system = root->GetSubMenu(0);
    EXPECT_EQ(system->MenuItem().FHotKey, 'S');
    ASSERT_EQ(system->SubMenuCount(), 3);
    EXPECT_EQ(system->GetSubMenu(0)->MenuItem().FID, 100);
    EXPECT_EQ(system->GetSubMenu(1)->MenuItem().FMenuType, mtSeperator);
    EXPECT_EQ(system->GetSubMenu(2)->MenuItem().FHotKey, ' ');
    EXPECT_EQ(system->GetSubMenu(2)->MenuItem().FIcon, "exit.bmp");
    EXPECT_EQ(root->GetSubMenu(1)->MenuItem().FNameCN, "窗口");
    ASSERT_EQ(root->ToolCount(), 1);
    EXPECT_EQ(root->GetTool(0)->FID, 106);
}

TEST(MenuText, RefusesWhatItCannotRead) {
    const char* bad[] = {
        "",                   // no root
        "A|a\nB|b\n",         // a second root
        "A|a\n   B|b\n",      // odd indent
        "A|a\n    B|b\n",     // skips a level
        "A|a\n  B|b|key\n",   // access key of three characters
        "A|a\n  B|b|k|x\n",   // no command id
        "A\n",                // no English name
        "tool T|t|1\nA|a\n",  // tool before any node
    };
    for (const char* text : bad)
        EXPECT_THROW(app::ParseMenuText(text), app::MenuTextError) << text;
}

TEST(MenuText, TheBuildShipsAMenuForRoleS) {
    // The build wrote etc/menus.dat from app/menus-S.txt.
    const auto file = testkit::binDir().parent_path() / "etc" / "menus.dat";
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto menu = TMbMenuReader("S", file.string(), shell::DefaultMenuFileKey()).Read();
    ASSERT_TRUE(menu);
    std::ifstream in(testkit::sourceDir() / "app" / "menus-S.txt");
    std::stringstream source;
    source << in.rdbuf();
    EXPECT_EQ(shell::WriteMenuStream("S", *menu), shell::WriteMenuStream("S", *app::ParseMenuText(source.str())));
    EXPECT_THROW(TMbMenuReader("S2", file.string(), shell::DefaultMenuFileKey()).Read(), std::exception);
}

std::string SourceText(const std::filesystem::path& AFile) {
    std::ifstream in(AFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> TopLevel(const TMbMenu& AMenu) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < AMenu.SubMenuCount(); ++i)
        names.push_back(AMenu.GetSubMenu(i)->MenuItem().FNameCN);
    return names;
}

std::vector<std::int32_t> Commands(const TMbMenu& AMenu) {
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < AMenu.SubMenuCount(); ++i)
        ids.push_back(AMenu.GetSubMenu(i)->MenuItem().FID);
    return ids;
}

TEST(MenuText, ARolesMenusReplaceTheSharedOnesOfTheirNameAndNewOnesGoBeforeTools) {
    const auto base = app::ParseMenuText(
        "根|ROOT\n  系统|System\n  行情|Quotes\n  工具|Tools\n  帮助|Help\n    关于|About||102\n"
        "  tool 全屏|Full Screen|106\n");
    app::OverlayRoleMenu(*base, app::ParseMenuText("根|ROOT\n  帮助|Help\n    关于我们|About Us||509\n"
                                                   "  资讯|News\n    财经新闻|News||8501\n"
                                                   "  行情|Quotes\n  报表|Reports\n  tool 新窗口|New Window|100\n"));
    // An empty menu takes the shared one of its name away, or adds nothing.
    EXPECT_EQ(TopLevel(*base), (std::vector<std::string>{"系统", "资讯", "工具", "帮助"}));
    EXPECT_EQ(Commands(*base->GetSubMenu(3)), std::vector<std::int32_t>{509});
    ASSERT_EQ(base->ToolCount(), 1);  // the shared menu's tools stay, the overlay's are not used
    EXPECT_EQ(base->GetTool(0)->FID, 106);
}

// Every role the terminal knows gets the five menus in their order, and a
// file made for it that its reader takes; the roles with menus of their own
// get their commands.
TEST(MenuText, EveryRoleHasTheFiveMenus) {
    const std::filesystem::path app = testkit::sourceDir() / "app";
    const std::set<std::string> roles = {"S",      "S2",    "S3",     "S5",   "S6",   "S7",  "S9",
                                         "Kaplen", "Tarsk", "Plovan", "DORN", "VELK", "MUSO"};
    for (const auto& entry : std::filesystem::directory_iterator(app)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("menus-", 0) == 0 && entry.path().extension() == ".txt") {
            EXPECT_EQ(roles.count(name.substr(6, name.size() - 10)), 1u) << name << " names no role";
        }
    }
    std::map<std::string, std::vector<std::int32_t>> help;
    for (const std::string& role : roles) {
        auto menu = app::ParseMenuText(SourceText(app / "menus-S.txt"));
        if (role != "S" && std::filesystem::exists(app / ("menus-" + role + ".txt")))
            app::OverlayRoleMenu(*menu, app::ParseMenuText(SourceText(app / ("menus-" + role + ".txt"))));
        std::vector<std::string> order;
        for (const std::string& top : TopLevel(*menu))
            if (top == "系统" || top == "行情" || top == "工具" || top == "窗口" || top == "帮助")
                order.push_back(top);
        EXPECT_EQ(order, (std::vector<std::string>{"系统", "行情", "工具", "窗口", "帮助"})) << role;
        const auto read = shell::ReadMenuStream(shell::WriteMenuStream(role, *menu), role);
        ASSERT_TRUE(read) << role;
        help[role] = Commands(*read->GetSubMenu(read->SubMenuCount() - 1));
    }
    const auto has = [&help](const std::string& role, std::int32_t id) {
        return std::count(help[role].begin(), help[role].end(), id) == 1;
    };
    // The about box is no command of the product line's role; "about us" is.
    EXPECT_FALSE(has("Plovan", 102));
    EXPECT_TRUE(has("Plovan", 509));
    EXPECT_TRUE(has("MUSO", 102) && has("MUSO", 509));
    EXPECT_TRUE(has("VELK", 19) && has("VELK", 508));
    EXPECT_TRUE(has("DORN", 19));
    EXPECT_TRUE(has("S7", 102) && !has("S7", 509));
}

// The menu bar's access keys are Alt + a letter, and the desktop's hot keys
// take theirs before any window sees them: the IM's tray-message key (Alt+Q
// by default, Alt+G or Alt+M by its "MsgKey") and the boss key's default
// Alt+Z. No role's top-level menu uses those, nor one letter twice; 行情
// takes K.
TEST(MenuText, TheTopLevelAccessKeysLeaveTheHotKeysFree) {
    const std::filesystem::path app = testkit::sourceDir() / "app";
    for (const auto& entry : std::filesystem::directory_iterator(app)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("menus-", 0) != 0 || entry.path().extension() != ".txt")
            continue;
        const std::string role = name.substr(6, name.size() - 10);
        auto menu = app::ParseMenuText(SourceText(app / "menus-S.txt"));
        if (role != "S")
            app::OverlayRoleMenu(*menu, app::ParseMenuText(SourceText(entry.path())));
        std::set<char> seen;
        for (std::int32_t i = 0; i < menu->SubMenuCount(); ++i) {
            const TMbMenuItem& top = menu->GetSubMenu(i)->MenuItem();
            const char key = top.FHotKey;
            if (top.FNameCN == "行情") {
                EXPECT_EQ(key, 'K') << role;
            }
            if (key == ' ' || key == 0)
                continue;
            EXPECT_TRUE(seen.insert(key).second) << role << ": " << top.FNameCN << " takes " << key << " twice";
            EXPECT_EQ(std::string("QGMZ").find(key), std::string::npos)
                << role << ": " << top.FNameCN << " takes the hot key Alt+" << key;
        }
    }
}

}  // namespace
