#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "outside/tools/Tools.h"
#include "shell/uMbMenus.h"
#include "testkit/TempDir.h"

namespace {

using namespace shell;

TMbMenuItem item(std::int32_t id, const char* cn, const char* en, char key = ' ') {
    TMbMenuItem i;
    i.FID = id;
    i.FNameCN = cn;
    i.FNameEN = en;
    i.FHotKey = key;
    return i;
}

std::unique_ptr<TMbToolItem> tool(std::int32_t id, const char* cn, bool down = false) {
    auto t = std::make_unique<TMbToolItem>();
    t->FID = id;
    t->FNameCN = cn;
    t->FNameEN = "T";
    t->FIcon = "t.bmp";
    t->FIsDown = down;
    return t;
}

// A root with a file menu (two items and a separator) and two tool buttons.
std::unique_ptr<TMbMenu> sampleTree() {
    auto root = std::make_unique<TMbMenu>(item(0, "ROOT", "ROOT"));
    root->AddTool(tool(101, "退出"));
    root->AddTool(tool(102, "关于", true));
    auto file = std::make_unique<TMbMenu>(item(0, "文件", "File", 'F'));
    file->AddSubMenu(std::make_unique<TMbMenu>(item(101, "退出", "Exit", 'x')));
    TMbMenuItem sep;
    sep.FMenuType = mtSeperator;
    file->AddSubMenu(std::make_unique<TMbMenu>(sep));
    TMbMenuItem link = item(5, "网站", "Site");
    link.FActionType = atLink;
    link.FIcon = "site.bmp";
    file->AddSubMenu(std::make_unique<TMbMenu>(link));
    root->AddSubMenu(std::move(file));
    return root;
}

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { tools::Configure({dir / "inst", dir / "user"}); }
    std::string file(const std::string& stream) {
        return dir.write("menu.dat", EncodeMenuFile(stream, DefaultMenuFileKey())).string();
    }
    testkit::TempDir dir{"shellmenu"};
};

TEST_F(MenusTest, StreamLayoutOfOneNode) {
    TMbMenu root(item(7, "中", "E", 'A'));
    root.AddTool(tool(9, ""));
    const std::string s = WriteMenuStream("S7", root);
    const std::string expected = std::string("S7\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16) + "\x01"   // flag, version
                                 + std::string("\x07\0\0\0", 4) + std::string("\x00\x01", 2)  // id, item, command
                                 + std::string("\x02\0\xd6\xd0", 4)                           // "中" in code page 936
                                 + std::string("\x01\0E", 3) + "A" + std::string("\0\0", 2)   // English, key, no icon
                                 + "\x01"                                                     // one tool
                                 + std::string("\x09\0\0\0\0", 5) + std::string("\0\0\x01\0T\x05\0t.bmp\0", 13)  // tool
                                 + std::string("\0", 1);  // no sub menus
    EXPECT_EQ(s, expected);
}

TEST_F(MenusTest, FileRoundTripsAndRoleIgnoresCase) {
    const std::string path = file(WriteMenuStream("S7", *sampleTree()));
    std::unique_ptr<TMbMenu> root = TMbMenuReader("s7", path).Read();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->ToolCount(), 2);
    EXPECT_EQ(root->GetTool(1)->FNameCN, "关于");
    EXPECT_TRUE(root->GetTool(1)->FIsDown);
    EXPECT_EQ(root->GetTool(2), nullptr);
    ASSERT_EQ(root->SubMenuCount(), 1);
    TMbMenu* fileMenu = root->GetSubMenu(0);
    ASSERT_EQ(fileMenu->SubMenuCount(), 3);
    EXPECT_EQ(MenuItemCaption(fileMenu->MenuItem(), "CHS"), "文件(&F)");
    EXPECT_EQ(MenuItemCaption(fileMenu->GetSubMenu(0)->MenuItem(), "ENU"), "E&xit");
    EXPECT_TRUE(MenuItemRunsCommand(fileMenu->GetSubMenu(0)->MenuItem()));
    EXPECT_FALSE(MenuItemRunsCommand(fileMenu->GetSubMenu(1)->MenuItem()));  // separator
    EXPECT_FALSE(MenuItemRunsCommand(fileMenu->GetSubMenu(2)->MenuItem()));  // link
    EXPECT_EQ(fileMenu->GetSubMenu(2)->MenuItem().FIcon, "site.bmp");
    EXPECT_EQ(MenuItemCaption(fileMenu->GetSubMenu(2)->MenuItem(), "CHS"), "网站");  // no key

    // Sixteen characters without a zero byte are all compared.
    const std::string full = file(WriteMenuStream("ABCDEFGHIJKLMNOPQ", *sampleTree()));
    EXPECT_TRUE(TMbMenuReader("abcdefghijklmnop", full).Read());
}

TEST_F(MenusTest, RejectedFiles) {
    auto tree = sampleTree();
    auto messageOf = [&](const std::string& role, const std::string& path) -> std::string {
        try {
            TMbMenuReader(role, path).Read();
        } catch (const Exception& e) {
            return e.Message();
        }
        return "accepted";
    };
    EXPECT_EQ(messageOf("S8", file(WriteMenuStream("S7", *tree))), "配置文件不匹配！");
    EXPECT_EQ(messageOf("S7", file(WriteMenuStream("S7", *tree, 2))), "菜单构造器版本不一致！");

    // A truncated stream at every length is an error, never a read past the end.
    const std::string stream = WriteMenuStream("S7", *tree);
    for (std::size_t n = 17; n < stream.size(); ++n)
        EXPECT_THROW(TMbMenuReader("S7", file(stream.substr(0, n))).Read(), EReadError) << n;
    EXPECT_THROW(TMbMenuReader("S7", file(stream + "x")).Read(), EReadError);
    // Another key, or bytes that are no cipher text.
    TMbMenuKey other = DefaultMenuFileKey();
    other[0] ^= 1;
    dir.write("other.dat", EncodeMenuFile(stream, other));
    EXPECT_THROW(TMbMenuReader("S7", (dir / "other.dat").string()).Read(), Exception);
    // Missing and empty files give no tree.
    EXPECT_EQ(TMbMenuReader("S7", (dir / "none.dat").string()).Read(), nullptr);
    EXPECT_EQ(TMbMenuReader("S7", dir.write("empty.dat", "").string()).Read(), nullptr);
    EXPECT_EQ(TMbMenuReader("S7", file("")).Read(), nullptr);
}

TEST_F(MenusTest, DeepNestingIsRefused) {
    auto root = std::make_unique<TMbMenu>();
    TMbMenu* n = root.get();
    for (int i = 0; i < 40; ++i) {
        n->AddSubMenu(std::make_unique<TMbMenu>());
        n = n->GetSubMenu(0);
    }
    EXPECT_THROW(TMbMenuReader("S7", file(WriteMenuStream("S7", *root))).Read(), EReadError);
}

TEST_F(MenusTest, KeyIsASettingWithTheBuiltInDefault) {
    EXPECT_EQ(MenuFileKeySetting(), DefaultMenuFileKey());
    dir.write("inst/etc/global.ini", "[MENU]\r\nFileKey=000102030405060708090a0b0c0d0e0f\r\n");
    TMbMenuKey k = MenuFileKeySetting();
    EXPECT_EQ(k[0], 0);
    EXPECT_EQ(k[15], 15);
    EXPECT_FALSE(ParseMenuFileKey("0001"));
    EXPECT_FALSE(ParseMenuFileKey("zz0102030405060708090a0b0c0d0e0f"));
    dir.write("menu.dat", EncodeMenuFile(WriteMenuStream("S7", *sampleTree()), k));
    EXPECT_TRUE(TMbMenuReader("S7", (dir / "menu.dat").string()).Read());
}

TEST_F(MenusTest, NodeEditing) {
    TMbMenu m;
    auto a = std::make_unique<TMbMenu>(item(1, "a", "a"));
    auto b = std::make_unique<TMbMenu>(item(2, "b", "b"));
    TMbMenu* pa = a.get();
    TMbMenu* pb = b.get();
    m.AddSubMenu(std::move(a));
    m.InsertSubMenu(0, std::move(b));
    EXPECT_EQ(m.IndexOf(pa), 1);
    EXPECT_EQ(m.GetSubMenu(0), pb);
    EXPECT_EQ(m.RemoveSubMenuAt(5), nullptr);
    std::unique_ptr<TMbMenu> back = m.RemoveSubMenu(pb);
    EXPECT_EQ(back.get(), pb);
    EXPECT_EQ(m.SubMenuCount(), 1);
    m.AddTool(tool(1, "x"));
    m.InsertTool(0, tool(2, "y"));
    EXPECT_EQ(m.GetTool(0)->FID, 2);
    EXPECT_EQ(m.IndexOfTool(m.GetTool(1)), 1);
    m.ClearTools();
    m.ClearSubMenus();
    EXPECT_EQ(m.ToolCount(), 0);
    EXPECT_EQ(m.SubMenuCount(), 0);
}

}  // namespace
