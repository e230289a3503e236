// The walk through the research menu: Alt+Y opens 研究, M its first item,
// the research home page (21762), which shows the latest trading day's
// strategy from the stand-in's research files, titled with the page's own
// title; Escape closes it. The opinion radar's first poll ("notime") has
// reached the stand-in's research service by then.
#include <fstream>

#include "app/tests/TourKit.h"

namespace apptest::tour {

// The browser view of a document of that title (TourQuotesTest.cpp).
const ScreenEntry* Document(const Screen& AScreen, const std::string& ATitle);

namespace {

const ScreenEntry* HomePage(const Screen& AScreen) {
    for (const ScreenEntry* w : AScreen.all("window", ""))
        if (w->cls.ends_with("TfrmOrvaneHome"))
            return w;
    return nullptr;
}

}  // namespace

TEST_F(Tour, TheResearchMenuOpensTheHomePage) {
    Step(
        "research-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    display->Key('y', keys::Alt);
    Step("research-menu", [](const Screen& s) { return MenuOffers(s, "Orvane主力攻略(M)"); });
    display->Key('m');
    const Screen s = Step(
        "research-home-page",
        [](const Screen& s) {
            const ScreenEntry* home = HomePage(s);
            return home && home->title.starts_with("今日主力攻略 2");
        },
        30s);
    const ScreenEntry* home = HomePage(s);
    ASSERT_TRUE(home) << s.raw();
    // "今日主力攻略 yyyy-mm-dd — Zelm资讯": the day's page, saved under the user's data.
    const std::string day = home->title.substr(std::string("今日主力攻略 ").size(), 10);
    const std::string ymd = day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2);
    EXPECT_TRUE(std::filesystem::exists(rig.UserFolder() / "data" / "orvane" / ymd / "File_6004.html")) << ymd;
    // The browser has the page: its document carries the same title.
    const std::string title = home->title.substr(0, home->title.find(" — "));
    Step(
        "research-home-page-document", [&](const Screen& s) { return Document(s, title) != nullptr; }, 30s);
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "research-home-page.png");
    // The radar asked for the day's views from the start.
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            for (const std::string& q : FileLines(rig.UserFolder() / "standin" / "research-queries.txt"))
                if (q.starts_with("type=47&") && q.ends_with("&time=notime"))
                    return true;
            return false;
        },
        30s));
    display->Key(keys::Escape);
    Step("research-home-page-closed", [](const Screen& s) { return !HomePage(s) && s.activeWindow(); });
}

}  // namespace apptest::tour
