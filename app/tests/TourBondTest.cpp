// The walk of the bond commands' ways in: smart input offers the two bond
// commands meant for it and no other, and the quote pages' keys work as
// before the bond commands took their ids.
#include "app/tests/TourKit.h"

namespace apptest::tour {

namespace {

// The rows of the smart-input window's list.
std::vector<std::string> Offered(const Screen& AScreen) {
    const ScreenEntry* input = AScreen.window("TfrmCommand");
    if (!input)
        return {};
    for (const ScreenEntry* list : AScreen.all("widget", "QListView"))
        for (int up = list->parent; up >= 0; up = AScreen.entries()[std::size_t(up)].parent)
            if (&AScreen.entries()[std::size_t(up)] == input)
                return AScreen.items(*list);
    return {};
}

bool OffersText(const Screen& AScreen, const std::string& AText) {
    for (const std::string& row : Offered(AScreen))
        if (row.find(AText) != std::string::npos)
            return true;
    return false;
}

}  // namespace

TEST_F(Tour, BondCommandsInSmartInputAndTheQuoteKeysAfterThem) {
    Screen s = Step(
        "bond-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();

    // Each bond command meant for smart input, by its name.
    for (const auto& [typed, offered] : std::vector<std::pair<std::string, std::string>>{
             {"sitico", "国利货币现券报价"}, {"marketinterestbrief", "基准利率速览"}}) {
        TypeIntoSmartInput(typed);
        s = Step("bond-smart-input-" + typed, [&](const Screen& s) {
            for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
                if (e->has("focus") && e->text.size() == typed.size())
                    return s.window("TfrmCommand") && OffersText(s, offered);
            return false;
        });
        display->Key(keys::Escape);
        rig.WaitForScreen([](const Screen& s) { return !s.window("TfrmCommand"); }, 20s);
    }

    // "ibq" is a bond command the smart input does not offer.
    TypeIntoSmartInput("ibq");
    s = Step("bond-smart-input-ibq", [](const Screen& s) {
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            if (e->has("focus") && e->text.size() == 3)
                return s.window("TfrmCommand") != nullptr;
        return false;
    });
    EXPECT_FALSE(OffersText(s, "银行间现券报价")) << s.raw();
    EXPECT_FALSE(OffersText(s, "IBQ")) << s.raw();
    display->Key(keys::Escape);
    rig.WaitForScreen([](const Screen& s) { return !s.window("TfrmCommand"); }, 20s);

    // A security, then F5 and F10 as ever: the keys keep their commands.
    TypeIntoSmartInput("600000");
    Step("bond-walk-600000", [](const Screen& s) { return s.window("TfrmCommand") && s.shows("浦发银行"); });
    display->Key(keys::Return);
    rig.WaitForScreen([](const Screen& s) { return s.object("TGPMinute") && !s.window("TfrmCommand"); }, 40s);
    display->Key(keys::F(5));
    Step("bond-walk-kline", [](const Screen& s) { return s.object("TGPKLine") && !s.object("TGPMinute"); });
    display->Key(keys::F(10));
    s = Step("bond-walk-information", [](const Screen& s) {
        const ScreenEntry* page = s.window("PagrBrowserDialog");
        if (!page)
            return false;
        for (const ScreenEntry& e : s.entries())
            if (e.kind == "widget" && e.title == "600000.SH 浦发银行 个股资料")
                return true;
        return false;
    });
    display->Key(keys::F(4), keys::Alt);
    rig.WaitForScreen([](const Screen& s) { return !s.window("PagrBrowserDialog"); }, 20s);
}

}  // namespace apptest::tour
