// The tray icon: menu ids and paths, the right press and the handler chain,
// the menu's clicks, the hint cut to the tip, the icon's state kept where no
// notification area exists, the icon's callback through the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "core/ui/OutsideText.h"
#include "im/ui/uIMTray.h"
#include "platform/text/Text.h"

using namespace im::ui;

namespace {

std::vector<std::string> Captions(const TIMTrayMenuItem& AItem) {
    std::vector<std::string> out;
    for (const auto& child : AItem.Items)
        out.push_back(child->Caption);
    return out;
}

std::vector<std::string> Captions(const QMenu& AMenu) {
    std::vector<std::string> out;
    for (const QAction* a : AMenu.actions())
        out.push_back(a->text().toStdString());
    return out;
}

QAction* ActionOf(const QMenu& AMenu, const std::string& AText) {
    for (QAction* a : AMenu.actions())
        if (a->text().toStdString() == AText)
            return a;
    return nullptr;
}

// The tray's Qt icon, where the screen dump looks for it: a child of a
// top-level widget.
QSystemTrayIcon* QtIcon() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* icon = top->findChild<QSystemTrayIcon*>("IMTray", Qt::FindDirectChildrenOnly))
            return icon;
    return nullptr;
}

TEST(IMTray, MenuIdsRunOnAndPathsReachChildren) {
    TIMTray tray(nullptr);
    EXPECT_EQ(tray.RegistAMenuItem("我的状态", -1, {}, nullptr), 0);
    EXPECT_EQ(tray.RegistAMenuItem("退出", -1, {}, nullptr), 1);
    tray.UnRegistMenu({}, {1});
    EXPECT_EQ(Captions(tray.Menu().Root()), std::vector<std::string>{"我的状态"});
    // Ids are never reused.
    EXPECT_EQ(tray.RegistAMenuItem("显示/隐藏主窗体", -1, {}, nullptr), 2);
    // [root item] adds a child; children of children by longer paths.
    EXPECT_EQ(tray.RegistAMenuItem("我在线上", 1, {0}, nullptr), 3);
    EXPECT_EQ(tray.RegistAMenuItem("忙碌", 2, {0}, nullptr), 4);
    EXPECT_EQ(tray.RegistAMenuItem("更多", -1, {0, 4}, nullptr), 5);
    EXPECT_EQ(Captions(*tray.Menu().Root().Child(0)), (std::vector<std::string>{"我在线上", "忙碌"}));

    // A missing step answers -1 and adds nothing; no id is taken.
    for (const TIMMenuPath& path : {TIMMenuPath{1}, TIMMenuPath{0, 2}, TIMMenuPath{3}, TIMMenuPath{0, 9}})
        EXPECT_EQ(tray.RegistAMenuItem("x", -1, path, nullptr), -1);
    EXPECT_EQ(tray.Menu().MenuCount(), 6);
    EXPECT_EQ(tray.RegistAMenuItem("离开", 4, {0}, nullptr), 6);

    // Enabling and removing work on the direct children of the path's item;
    // a missing step or id changes nothing.
    tray.SetMenuEnable(false, {0}, {3, 4, 2});
    EXPECT_FALSE(tray.Menu().Root().Child(0)->Child(3)->Enabled);
    EXPECT_FALSE(tray.Menu().Root().Child(0)->Child(4)->Enabled);
    EXPECT_TRUE(tray.Menu().Root().Child(2)->Enabled);
    tray.SetMenuEnable(false, {7}, {0});
    tray.UnRegistMenu({5}, {0});
    EXPECT_TRUE(tray.Menu().Root().Child(0)->Enabled);
    tray.UnRegistMenu({0}, {4, 99});
    EXPECT_EQ(Captions(*tray.Menu().Root().Child(0)), (std::vector<std::string>{"我在线上", "离开"}));
}

TEST(IMTray, ARightPressOpensTheMenuThenTheHandlersUntilOneAnswersMinusOne) {
    TIMTray tray(nullptr);
    tray.RegistAMenuItem("我的状态", -1, {}, nullptr);
    tray.RegistAMenuItem("退出", -1, {}, nullptr);
    std::vector<std::string> seen;
    const auto handler = [&](const std::string& AName, bool AStop) {
        return TTrayMessageEventStruct{true, [&seen, AName, AStop](void* ASender, TIMMessage& Msg) {
                                           EXPECT_EQ(ASender, nullptr);
                                           seen.push_back(AName + ":" + std::to_string(Msg.LParam));
                                           if (AStop)
                                               Msg.Result = -1;
                                       }};
    };
    EXPECT_EQ(tray.RegistATrayMessageEvent(handler("first", false)), 0);
    EXPECT_EQ(tray.RegistATrayMessageEvent(handler("stopper", true)), 1);
    EXPECT_EQ(tray.RegistATrayMessageEvent(handler("last", false)), 2);

    TIMMessage right{WM_IM_TRAYICON, 0, WM_RBUTTONDOWN, 0};
    tray.DealTrayMessage(right);
    ASSERT_TRUE(tray.OpenMenu());
    EXPECT_EQ(Captions(*tray.OpenMenu()), (std::vector<std::string>{"我的状态", "退出"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"first:516", "stopper:516"}));
    EXPECT_EQ(right.Result, -1);
    tray.OpenMenu()->close();

    // Unregistered handlers are skipped; the ids of the others stay.
    seen.clear();
    tray.UnRegistTrayMessageEvent({1, 7, -1});
    EXPECT_EQ(tray.RegistATrayMessageEvent(handler("added", false)), 3);
    TIMMessage twice{WM_IM_TRAYICON, 0, WM_LBUTTONDBLCLK, 0};
    tray.DealTrayMessage(twice);
    EXPECT_FALSE(tray.OpenMenu());  // a double-click opens no menu
    EXPECT_EQ(seen, (std::vector<std::string>{"first:515", "last:515", "added:515"}));
}

TEST(IMTray, TheMenuRunsItsItemsClicksWithTheirIdsAndFollowsTheModel) {
    TIMTray tray(nullptr);
    std::vector<std::int32_t> clicked;
    const TIMMenuClick click = [&](std::int32_t AId) { clicked.push_back(AId); };
    const std::int32_t status = tray.RegistAMenuItem("我的状态", -1, {}, nullptr);
    const std::int32_t online = tray.RegistAMenuItem("我在线上", 1, {status}, click);
    const std::int32_t busy = tray.RegistAMenuItem("忙碌", 2, {status}, click);
    tray.RegistAMenuItem("R&D", -1, {}, click);
    tray.SetMenuEnable(false, {status}, {online});

    tray.PopupMenu();
    QMenu* menu = tray.OpenMenu();
    ASSERT_TRUE(menu);
    // Captions stand as they are: an ampersand is no access key.
    EXPECT_EQ(Captions(*menu), (std::vector<std::string>{"我的状态", "R&&D"}));
    QAction* statusAction = ActionOf(*menu, "我的状态");
    ASSERT_TRUE(statusAction && statusAction->menu());
    QMenu& sub = *statusAction->menu();
    EXPECT_EQ(Captions(sub), (std::vector<std::string>{"我在线上", "忙碌"}));
    EXPECT_FALSE(ActionOf(sub, "我在线上")->isEnabled());
    EXPECT_FALSE(ActionOf(sub, "忙碌")->icon().isNull());
    ActionOf(sub, "忙碌")->trigger();
    ActionOf(sub, "我在线上")->trigger();  // disabled: nothing
    EXPECT_EQ(clicked, std::vector<std::int32_t>{busy});
    menu->close();

    // A change in the model shows at the next opening.
    tray.SetMenuEnable(true, {status}, {online});
    tray.UnRegistMenu({status}, {busy});
    tray.PopupMenu();
    ASSERT_TRUE(tray.OpenMenu());
    QMenu& again = *ActionOf(*tray.OpenMenu(), "我的状态")->menu();
    EXPECT_EQ(Captions(again), std::vector<std::string>{"我在线上"});
    ActionOf(again, "我在线上")->trigger();
    EXPECT_EQ(clicked, (std::vector<std::int32_t>{busy, online}));
    tray.OpenMenu()->close();
}

TEST(IMTray, TheTipIsTheHintCutTo127UnitsAndNeverHalfACharacter) {
    EXPECT_EQ(TrayTipOf("iZelm"), "iZelm");
    const std::string exact(127, 'a');
    EXPECT_EQ(TrayTipOf(exact), exact);
    EXPECT_EQ(TrayTipOf(exact + "b"), exact);
    // Chinese characters are one unit each.
    std::string chinese;
    for (int i = 0; i < 130; ++i)
        chinese += "王";
    EXPECT_EQ(platform::text::utf16Length(TrayTipOf(chinese)), 127u);
    // A character outside the basic plane takes two units: at 126/127 it
    // would be split, so it goes whole.
    const std::string wide = std::string(126, 'a') + "\xF0\x9F\x98\x80" + "z";
    EXPECT_EQ(TrayTipOf(wide), std::string(126, 'a'));
}

TEST(IMTray, StateHintAndIconIndexAreKeptWhereNoNotificationAreaIs) {
    TIMTray tray(nullptr);
    EXPECT_FALSE(tray.IsTraySet());
    EXPECT_EQ(tray.TrayHint(), "iZelm");
    // Not set: a change shows nothing.
    tray.ModifyTrayIcon();
    EXPECT_EQ(tray.TrayTip(), "");

    tray.SetupTrayIcon();
    EXPECT_TRUE(tray.IsTraySet());
    EXPECT_EQ(tray.TrayTip(), "iZelm");
    EXPECT_EQ(tray.TrayIconIndex(), 0);
    // Hint and icon wait for the next change.
    tray.SetTrayHint("系统消息");
    tray.SetIconHandle(QIcon(), 2);
    EXPECT_EQ(tray.TrayTip(), "iZelm");
    EXPECT_EQ(tray.TrayIconIndex(), 0);
    tray.ModifyTrayIcon();
    EXPECT_EQ(tray.TrayTip(), "系统消息");
    EXPECT_EQ(tray.TrayIconIndex(), 2);
    // Set up again while set: nothing changes.
    tray.SetupTrayIcon();
    EXPECT_EQ(tray.TrayIconIndex(), 2);

    // The Qt icon says the same (the screen dump reads it).
    QSystemTrayIcon* icon = QtIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->toolTip().toStdString(), "系统消息");
    EXPECT_EQ(icon->property("iconIndex").toInt(), 2);
    EXPECT_TRUE(icon->isVisible());

    tray.DeleteTrayIcon();
    EXPECT_FALSE(tray.IsTraySet());
    EXPECT_FALSE(icon->isVisible());
    // Set up after a delete (the desktop's tray came back): the first tray picture.
    tray.SetupTrayIcon();
    EXPECT_EQ(tray.TrayIconIndex(), 0);
}

// The tip names the newest sender or group: shown as the characters they
// typed, never as markup.
TEST(IMTray, ASendersNameInTheTipIsPlainText) {
    TIMTray tray(nullptr);
    tray.SetupTrayIcon();
    tray.SetTrayHint("<b>李静</b><img src=x>");
    tray.ModifyTrayIcon();
    QSystemTrayIcon* icon = QtIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->toolTip(), core::ui::PlainToolTip(QString::fromUtf8("<b>李静</b><img src=x>")));
    EXPECT_FALSE(icon->toolTip().contains("<b>"));
    EXPECT_TRUE(icon->toolTip().contains("&lt;b&gt;"));
    tray.SetTrayHint("李静");  // a plain name shows as it is
    tray.ModifyTrayIcon();
    EXPECT_EQ(icon->toolTip().toStdString(), "李静");
}

TEST(IMTray, TheIconsMouseComesThroughTheWindowAndGoesWithTheTray) {
    std::vector<TIMMessage> posted;
    {
        TIMTray tray([&](const TIMMessage& m) { posted.push_back(m); });
        tray.SetupTrayIcon();
        QSystemTrayIcon* icon = QtIcon();
        ASSERT_TRUE(icon);
        Q_EMIT icon->activated(QSystemTrayIcon::DoubleClick);
        Q_EMIT icon->activated(QSystemTrayIcon::Context);
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);  // a single click is nobody's
        ASSERT_EQ(posted.size(), 2u);
        EXPECT_EQ(posted[0].Msg, WM_IM_TRAYICON);
        EXPECT_EQ(posted[0].LParam, WM_LBUTTONDBLCLK);
        EXPECT_EQ(posted[1].LParam, WM_RBUTTONDOWN);
        // Posted, not handled: the window hands it on.
        EXPECT_FALSE(tray.OpenMenu());
    }
    EXPECT_FALSE(QtIcon());
}

}  // namespace
