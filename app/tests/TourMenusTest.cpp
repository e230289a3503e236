// Every role's menus run commands the program registered: a user of each
// role with menus of their own logs in, and each item of the menu bar made
// for that role names a command the running program holds once its add-ins
// have started. A command whose right the user lacks is refused.
#include "app/MenuText.h"
#include "app/tests/TourKit.h"

#include <regex>

namespace apptest::tour {
namespace {

std::string FileText(const std::filesystem::path& AFile) {
    std::ifstream in(AFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The menu tree a user of the role sees: the shared menus with the role's
// own laid over them, as the build writes its file.
std::unique_ptr<TMbMenu> RoleMenu(const std::string& ARole) {
    const std::filesystem::path app = testkit::sourceDir() / "app";
    auto menu = app::ParseMenuText(FileText(app / "menus-S.txt"));
    if (ARole != "S")
        app::OverlayRoleMenu(*menu, app::ParseMenuText(FileText(app / ("menus-" + ARole + ".txt"))));
    return menu;
}

// The master form's own actions, which run no command: the first, prior,
// next and last page of the history, a new window and closing this one.
bool IsFormAction(std::int32_t AID) { return (AID >= 1 && AID <= 4) || AID == 100 || AID == 105; }

// "系统/退出" for each item that runs a command, by its id; tool buttons too.
void ItemsOf(const TMbMenu& ANode, const std::string& APath, std::map<std::int32_t, std::string>& AItems) {
    for (std::int32_t i = 0; i < ANode.SubMenuCount(); ++i) {
        const TMbMenu& sub = *ANode.GetSubMenu(i);
        const std::string path = APath.empty() ? sub.MenuItem().FNameCN : APath + "/" + sub.MenuItem().FNameCN;
        if (shell::MenuItemRunsCommand(sub.MenuItem()) && !IsFormAction(sub.MenuItem().FID))
            AItems.emplace(sub.MenuItem().FID, path);
        ItemsOf(sub, path, AItems);
    }
    for (std::int32_t i = 0; i < ANode.ToolCount(); ++i)
        if (const PMbToolItem tool = ANode.GetTool(i);
            tool && tool->FToolType == ttToolItem && tool->FID > 0 && !IsFormAction(tool->FID))
            AItems.emplace(tool->FID, "tool " + tool->FNameCN);
}

std::set<std::int32_t> RegisteredCommands(const Screen& AList) {
    std::set<std::int32_t> ids;
    static const std::regex line(R"(^command id=(\d+) )");
    std::istringstream in(AList.raw());
    for (std::string l; std::getline(in, l);)
        if (std::smatch m; std::regex_search(l, m, line))
            ids.insert(std::stoi(m[1].str()));
    return ids;
}

class TourMenus : public Tour, public ::testing::WithParamInterface<std::string> {
protected:
    TourMenus() { role = GetParam(); }
};

TEST_P(TourMenus, EveryMenuItemRunsARegisteredCommand) {
    Step(
        "menus-" + role + "-start",
        [](const Screen& s) { return s.activeWindow() && s.activeWindow()->cls.ends_with("TMasterForm"); }, 60s);
    std::map<std::int32_t, std::string> items;
    ItemsOf(*RoleMenu(role), "", items);
    ASSERT_FALSE(items.empty());
    // The add-ins register their commands while the first page comes up.
    std::set<std::int32_t> registered;
    testkit::waitFor(
        [&] {
            registered = RegisteredCommands(rig.Commands());
            return std::all_of(items.begin(), items.end(), [&](const auto& i) { return registered.count(i.first); });
        },
        30s);
    ASSERT_FALSE(registered.empty()) << Diagnosis(rig.Dump());
    for (const auto& [id, path] : items)
        EXPECT_EQ(registered.count(id), 1u)
            << role << ": " << path << " runs command " << id << ", which the program did not register";
}

INSTANTIATE_TEST_SUITE_P(Roles, TourMenus, ::testing::Values("S", "S2", "S7", "DORN", "MUSO", "Plovan", "VELK"),
                         [](const ::testing::TestParamInfo<std::string>& AInfo) { return AInfo.param; });

// A user without the economic database's right asks for it and is told so;
// nothing opens.
class TourWithoutKovra : public Tour {
protected:
    TourWithoutKovra() { rights = "F_BASE,F_ZELMPAD,F_EXPORT2EXCEL"; }
};

TEST_F(TourWithoutKovra, AMenuItemWithoutItsRightIsRefused) {
    Step(
        "rights-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    // The smart input offers no command the user may not run; the menu
    // still holds it, and its access key picks it.
    display->Key('e', keys::Alt);
    Screen s = Step("rights-menu", [](const Screen& s) { return MenuOffers(s, "经济数据库(Kovra)(K)"); });
    display->Key('k');
    s = Step("rights-refused",
             [](const Screen& s) { return s.window("TfrmMessageBox") && s.shows("对不起，您没有访问此模块的权限！"); });
    EXPECT_FALSE(s.object("TZMChart")) << s.raw();
    display->Key(keys::Escape);
    Step("rights-refusal-closed", [](const Screen& s) { return !s.window("TfrmMessageBox") && s.activeWindow(); });
}

}  // namespace
}  // namespace apptest::tour
