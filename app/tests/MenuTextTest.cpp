#include "app/MenuText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

}  // namespace
