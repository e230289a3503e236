// The walk through what a user's own things reach: the short key of the
// user's watch list, and the trading programs the 工具 menu's 交易设置 keeps.
#include "app/tests/TourKit.h"

namespace apptest::tour {
namespace {

// The visible widget of a class and text inside a top-level window of
// another class.
const ScreenEntry* OwnWidget(const Screen& AScreen, std::string_view AClass, std::string_view AWindow,
                             const std::string& AText) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass)) {
        if (w->text != AText || w->rect.width() <= 0)
            continue;
        // Climbs the parent indices until one is negative, so a widget nested several levels deep
        // is still found. A window of another class on the way doesn't stop the climb, and the
        // class is compared by its ending, so a namespace in front of it doesn't matter.
        for (int p = w->parent; p >= 0; p = AScreen.entries()[std::size_t(p)].parent)
            if (AScreen.entries()[std::size_t(p)].kind == "window" &&
                AScreen.entries()[std::size_t(p)].cls.ends_with(AWindow))
                return w;
    }
    return nullptr;
}

// Compares whole codes, so "60003" doesn't match "600036".
bool OwnLists(const std::vector<std::string>& ACodes, const std::string& ACode) {
    return std::find(ACodes.begin(), ACodes.end(), ACode) != ACodes.end();
}

}  // namespace

TEST_F(Tour, AUsersWatchListKeyAndTradingPrograms) {
    Step(
        "own-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    // 061: the first of the user's sectors, the watch list the stand-in
    // gives a new user, in the quote list.
    Command("061", "061 我的自选股");
    // The two codes present aren't enough: a longer list could hold them as well. 600004 must be
    // absent, which tells the watch list from such a list.
    Step("own-watch-list", [](const Screen& s) {
        const std::vector<std::string> codes = QuoteListCodes(s);
        return !s.window("TfrmCommand") && OwnLists(codes, "600036") && OwnLists(codes, "300750") &&
               !OwnLists(codes, "600004");
    });

    // 工具 → 交易设置: the trading programs; one added, chosen and kept.
    display->Key('t', keys::Alt);
    PickMenuEntry(Step("own-tools-menu", [](const Screen& s) { return MenuOffers(s, "交易设置"); }), "交易设置");
    Screen s = Step("own-trading", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmOnlineTradingManager");
        return w && w->title == "在线交易" && OwnWidget(s, "QPushButton", "TfrmOnlineTradingManager", "增加服务商");
    });
    // The pointer leads into the entries of s, so it is used before s is assigned the next screen;
    // later buttons are looked up afresh for the same reason.
    const ScreenEntry* add = OwnWidget(s, "QPushButton", "TfrmOnlineTradingManager", "增加服务商");
    ASSERT_TRUE(add) << s.raw();
    display->Click(add->rect.centreX(), add->rect.centreY());
    s = Step("own-trading-add", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmAddTradingProvider");
        return w && w->title == "添加在线交易服务" && InWindow(s, "QLineEdit", "TfrmAddTradingProvider");
    });
    // Both edit boxes are needed here, so every QLineEdit is checked for the dialog among its
    // ancestors. The break keeps a box from being counted twice.
    std::vector<const ScreenEntry*> edits;
    for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
        for (int p = e->parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
            if (s.entries()[std::size_t(p)].kind == "window" &&
                s.entries()[std::size_t(p)].cls.ends_with("TfrmAddTradingProvider")) {
                edits.push_back(e);
                break;
            }
    // The boxes are told apart only by their order on the screen, the name first and the program
    // second, so any other count would make the indices below meaningless.
    ASSERT_EQ(edits.size(), 2u) << s.raw();
    const ScreenRect name = edits[0]->rect, program = edits[1]->rect;
    display->Click(name.centreX(), name.centreY());
    display->Type("Broker");
    display->Click(program.centreX(), program.centreY());
    display->Type("/bin/sh");
    // Both texts are read back from the boxes before 确定 is looked up, so keys that landed in the
    // wrong box show up here.
    s = Step("own-trading-typed", [](const Screen& s) {
        return OwnWidget(s, "QLineEdit", "TfrmAddTradingProvider", "Broker") &&
               OwnWidget(s, "QLineEdit", "TfrmAddTradingProvider", "/bin/sh");
    });
    const ScreenEntry* ok = OwnWidget(s, "QPushButton", "TfrmAddTradingProvider", "确定");
    ASSERT_TRUE(ok) << s.raw();
    display->Click(ok->rect.centreX(), ok->rect.centreY());
    // Exactly one row means the list must have been empty before the walk. The size is tested
    // first, so front() is never called on an empty list.
    s = Step("own-trading-added", [](const Screen& s) {
        const ScreenEntry* list = InWindow(s, "QListWidget", "TfrmOnlineTradingManager");
        return !s.window("TfrmAddTradingProvider") && list && s.items(*list).size() == 1 &&
               s.items(*list).front().find("Broker") != std::string::npos;
    });
    const ScreenEntry* back = OwnWidget(s, "QPushButton", "TfrmOnlineTradingManager", "返回");
    ASSERT_TRUE(back) << s.raw();
    display->Click(back->rect.centreX(), back->rect.centreY());
    Step("own-trading-closed", [](const Screen& s) { return !s.window("TfrmOnlineTradingManager"); });
    // Opened again, the program is still there.
    display->Key('t', keys::Alt);
    PickMenuEntry(Step("own-tools-menu-again", [](const Screen& s) { return MenuOffers(s, "交易设置"); }), "交易设置");
    // A program that wasn't kept gives 0 rows and one stored twice gives 2; either fails the
    // condition.
    Step("own-trading-kept", [](const Screen& s) {
        const ScreenEntry* list = InWindow(s, "QListWidget", "TfrmOnlineTradingManager");
        return s.window("TfrmOnlineTradingManager") && list && s.items(*list).size() == 1 &&
               s.items(*list).front().find("Broker") != std::string::npos;
    });
    display->Key(keys::Escape);
    Step("own-trading-left", [](const Screen& s) { return !s.window("TfrmOnlineTradingManager"); });
}

}  // namespace apptest::tour
