// The walk through the trading integration: F12 opens 交易程序管理, which
// fetches the broker icons and installs the default program from the
// stand-in's file server (its signature checked); 退出, and F12 starts the
// one installed program; the 交易 menu opens the window again, starts the
// stock terminal (T), as the smart input does, and offers the futures
// terminal (F), not installed, for installing.
#include <fstream>

#include "app/tests/TourKit.h"

namespace apptest::tour {
namespace {

// A visible widget of that class and text inside the settings window (or,
// with APanel, inside one of its item panels).
const ScreenEntry* InTradeWindow(const Screen& AScreen, std::string_view AClass, const std::string& AText,
                                 bool APanel = false) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass)) {
        if (w->text != AText || w->rect.width() <= 0)
            continue;
        if (APanel &&
            (w->parent < 0 || !AScreen.entries()[std::size_t(w->parent)].cls.ends_with("TAssociatedItemPanel")))
            continue;
        for (int p = w->parent; p >= 0; p = AScreen.entries()[std::size_t(p)].parent)
            if (AScreen.entries()[std::size_t(p)].kind == "window" &&
                AScreen.entries()[std::size_t(p)].cls.ends_with("TfrmTradeSettings"))
                return w;
    }
    return nullptr;
}

int BrokerButtons(const Screen& AScreen) {
    int n = 0;
    for (const ScreenEntry* w : AScreen.all("widget", "research::trade::ui::TZrBmpButton"))
        n += w->rect.width() > 0 && w->values.count("name") != 0;
    return n;
}

}  // namespace

TEST_F(Tour, AUserInstallsAndStartsATradingProgram) {
    Step(
        "trade-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    const std::filesystem::path program = rig.UserFolder() / "trading" / "zelmstock" / "1" / "bin" / "trade.sh";
    display->Key(keys::F(12));
    Screen s = Step(
        "trade-settings",
        [&](const Screen& s) {
            const ScreenEntry* w = s.window("TfrmTradeSettings");
            return w && w->title == "交易程序管理" && BrokerButtons(s) >= 9 &&
                   InTradeWindow(s, "QLabel", "Zelm超级交易终端", true) && InTradeWindow(s, "QLabel", "证券") &&
                   std::filesystem::exists(program);
        },
        60s);
    ASSERT_TRUE(s.window("TfrmTradeSettings")) << s.raw();
    // The own terminal's panel: its broker and program names.
    EXPECT_TRUE(InTradeWindow(s, "QLabel", "Zelm超级交易终端", true)) << s.raw();
    EXPECT_FALSE(InTradeWindow(s, "QLabel", "Zelm超级交易终端(未安装)"));
    EXPECT_EQ(std::filesystem::status(program).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::owner_exec);
    const std::vector<std::string> asked = FileLines(rig.UserFolder() / "standin" / "trade-requests.txt");
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/trade/packages/zelmstock/1.zip.sig"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/trade/icons/zelmstock.png"), asked.end());
    EXPECT_NE(FileLines(rig.UserFolder() / "trading" / "UserTradeAssociate.xml").size(), 0u);

    // 退出 once the window takes it (on a loaded machine the icons may still come).
    s = Step("trade-exit-ready", [](const Screen& s) {
        const ScreenEntry* b = InTradeWindow(s, "QPushButton", "退出");
        return b && !b->has("disabled") && s.window("TfrmTradeSettings")->has("active");
    });
    const ScreenEntry* exit = InTradeWindow(s, "QPushButton", "退出");
    ASSERT_TRUE(exit) << s.raw();
    display->Click(exit->rect.centreX(), exit->rect.centreY());
    Step("trade-closed", [](const Screen& s) { return !s.window("TfrmTradeSettings") && s.activeWindow(); });

    // One program installed: F12 starts it.
    display->Key(keys::F(12));
    const std::filesystem::path marker = rig.UserFolder() / "trading" / "zelmstock" / "1" / "trade-started.txt";
    EXPECT_TRUE(testkit::waitFor([&] { return std::filesystem::exists(marker); }, 30s));
    Step("trade-started",
         [&](const Screen& s) { return !s.window("TfrmTradeSettings") && std::filesystem::exists(marker); });

    // 交易 → 交易程序管理 (23006).
    display->Key('j', keys::Alt);
    PickMenuEntry(Step("trade-menu", [](const Screen& s) { return MenuOffers(s, "交易程序管理(S)"); }),
                  "交易程序管理(S)");
    s = Step("trade-settings-again", [](const Screen& s) {
        return s.window("TfrmTradeSettings") && InTradeWindow(s, "QLabel", "Zelm超级交易终端", true);
    });
    EXPECT_TRUE(s.window("TfrmTradeSettings")) << s.raw();
    s = Step("trade-exit-again-ready", [](const Screen& s) {
        const ScreenEntry* b = InTradeWindow(s, "QPushButton", "退出");
        return b && !b->has("disabled") && s.window("TfrmTradeSettings")->has("active");
    });
    exit = InTradeWindow(s, "QPushButton", "退出");
    ASSERT_TRUE(exit) << s.raw();
    display->Click(exit->rect.centreX(), exit->rect.centreY());
    Step("trade-closed-again", [](const Screen& s) { return !s.window("TfrmTradeSettings") && s.activeWindow(); });

    // 交易 → 超级股票交易终端 (T): the installed stock terminal starts.
    std::filesystem::remove(marker);
    display->Key('j', keys::Alt);
    Step("trade-menu-stock", [](const Screen& s) { return MenuOffers(s, "超级股票交易终端(T)"); });
    display->Key('t');
    EXPECT_TRUE(testkit::waitFor([&] { return std::filesystem::exists(marker); }, 30s)) << "the stock terminal";
    Step("trade-stock-started",
         [&](const Screen& s) { return !s.window("TfrmTradeSettings") && std::filesystem::exists(marker); });

    // The smart input finds it by its name's initials and starts it again.
    std::filesystem::remove(marker);
    Command("cjgp", "超级股票交易终端");
    EXPECT_TRUE(testkit::waitFor([&] { return std::filesystem::exists(marker); }, 30s)) << "from the smart input";
    Step("trade-smart-started",
         [&](const Screen& s) { return !s.window("TfrmCommand") && std::filesystem::exists(marker); });

    // 交易 → 超级期货交易终端 (F): not installed, so the window to install it.
    display->Key('j', keys::Alt);
    Step("trade-menu-futures", [](const Screen& s) { return MenuOffers(s, "超级期货交易终端(F)"); });
    display->Key('f');
    s = Step("trade-futures-settings", [](const Screen& s) {
        return s.window("TfrmTradeSettings") && InTradeWindow(s, "QLabel", "Zelm超级交易终端", true);
    });
    EXPECT_TRUE(s.window("TfrmTradeSettings")) << s.raw();
}

}  // namespace apptest::tour
