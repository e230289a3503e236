// The quotes' walk: its news, information page, alerts and pad steps.
#include "app/tests/TourKit.h"
#include "testkit/NumberTexts.h"

#include <cstdio>

namespace apptest::tour {

// The texts of a page's list grid that hold the part.
std::vector<std::string> GridTexts(const Screen& AScreen, std::string_view APage, const std::string& APart) {
    std::vector<std::string> out;
    if (const ScreenEntry* grid = WidgetIn(AScreen, "TZrF9DataGridView", APage))
        for (const std::string& t : AScreen.texts(*grid))
            if (t.find(APart) != std::string::npos)
                out.push_back(t);
    return out;
}

void Tour::WalkTheNewsFeeds() {
    const auto pictures = testkit::binDir().parent_path();
    // The Hong Kong news page: entering it asks the stand-in for everything
    // after order number 0; the news land in the first channel's list.
    Command("etnnews", "经济通新闻");
    Screen s = Step("news-etn", [](const Screen& s) { return GridTexts(s, "TfrmETNGlobalPage", "（第").size() >= 10; });
    display->Screenshot(pictures / "tarsk-news-etn.png");
    std::vector<std::string> asked;
    {
        std::ifstream in(rig.UserFolder() / "standin" / "etn-requests.txt");
        for (std::string line; std::getline(in, line);)
            asked.push_back(line);
    }
    EXPECT_NE(std::find(asked.begin(), asked.end(),
                        "GET /ZelmHkBulletinNews/topicsurveyzip.aspx?funcname=GetETNETNews&NewsID=0"),
              asked.end())
        << s.raw();
    EXPECT_TRUE(s.shows("发布时间") && s.shows("ETNET")) << s.raw();

    // The RSS reader: the recommended channels and the user's own, whose
    // HTTPS feed the stand-in serves; choosing it fetches it and lists its items.
    Command("rssnews", "RSS阅读器");
    s = Step("news-rss", [](const Screen& s) {
        const ScreenEntry* tree = WidgetIn(s, "QTreeWidget", "TfrmRssGlobalPage");
        return tree && ItemBelow(s, *tree, "Standin Markets") && ItemBelow(s, *tree, "推荐频道");
    });
    const ScreenEntry* tree = WidgetIn(s, "QTreeWidget", "TfrmRssGlobalPage");
    ASSERT_TRUE(tree) << s.raw();
    const ScreenEntry* channel = ItemBelow(s, *tree, "Standin Markets");
    ASSERT_TRUE(channel && channel->rect.width() > 0) << s.raw();
    display->Click(channel->rect.centreX(), channel->rect.centreY());
    s = Step("news-rss-feed",
             [](const Screen& s) { return GridTexts(s, "TfrmRssGlobalPage", "Standin Markets No.").size() >= 10; });
    display->Screenshot(pictures / "tarsk-news-rss.png");
    EXPECT_TRUE(s.shows("成功更新")) << s.raw();
}

// Whether the pad's component windows show 600000's quotes: the intraday
// chart with its title, and the K-line whose date axis names months (a
// history of bars, not today's alone).
bool PadComponentsShowQuotes(const Screen& s) {
    const auto inComponent = [&s](const ScreenEntry& AEntry) {
        for (int p = AEntry.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
            if (s.entries()[std::size_t(p)].cls.ends_with("TFormCompositeExt"))
                return true;
        return false;
    };
    bool minute = false, kline = false;
    for (const ScreenEntry* e : s.all("object", "TGPMinute"))
        for (const std::string& t : s.texts(*e))
            minute = minute || (inComponent(*e) && t.rfind("600000.SH[", 0) == 0);
    for (const ScreenEntry* e : s.all("object", "TGPKLineContainer")) {
        int months = 0;
        for (const std::string& t : s.texts(*e))
            months += t.size() == 5 && t[2] == '.';
        kline = kline || (inComponent(*e) && months >= 2);
    }
    return minute && kline;
}

// The lines of the stand-in's journal of the information pages' requests
// and publishes.
std::vector<std::string> IIRequests(const apptest::Rig& ARig) {
    std::vector<std::string> lines;
    std::ifstream in(ARig.UserFolder() / "standin" / "ii-requests.txt");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The grid of an information sheet (its side bar's grids aside).
const ScreenEntry* SheetGrid(const Screen& AScreen, std::string_view ASheet) {
    for (const ScreenEntry* w : AScreen.all("widget", "TZrIIGridView")) {
        bool inSheet = false, inSideBar = false;
        for (int p = w->parent; p >= 0; p = AScreen.entries()[std::size_t(p)].parent) {
            inSideBar = inSideBar || AScreen.entries()[std::size_t(p)].cls.ends_with("TfrmIISideBar");
            inSheet = inSheet || AScreen.entries()[std::size_t(p)].cls.ends_with(ASheet);
        }
        if (inSheet && !inSideBar)
            return w;
    }
    return nullptr;
}

void Tour::InformationPageSteps() {
    // The page's grid paints its header ("标题", "时间", "来源"), then each
    // row's title, time and site: the titles, top to bottom.
    const auto titles = [](const Screen& s) {
        std::vector<std::string> out;
        const ScreenEntry* grid = SheetGrid(s, "TfrmIISheet");
        if (!grid)
            return out;
        const std::vector<std::string> texts = s.texts(*grid);
        const auto header = std::find(texts.begin(), texts.end(), "来源");
        for (auto t = header == texts.end() ? texts.end() : header + 1; t < texts.end(); t += 3)
            out.push_back(*t);
        return out;
    };
    Command("newsbeta", "财经新闻");
    Screen s = Step("ii-page", [&](const Screen& s) { return titles(s).size() >= 5; });
    std::vector<std::string> requests = IIRequests(rig);
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const std::string& l) {
        return l.starts_with("58301771 calltype=C#&name=livenews&param=section:macro,market&pagesize=");
    })) << s.raw();

    // The stand-in publishes every few seconds; an item of the page's
    // section comes in on top, in the first of the fading colours.
    const std::vector<std::string> before = titles(s);
    const auto pictures = testkit::binDir().parent_path();
    s = Step(
        "ii-pushed",
        [&](const Screen& s) {
            const std::vector<std::string> now = titles(s);
            return !now.empty() && now.front().starts_with("快讯 ") && !before.empty() && now.front() != before.front();
        },
        60s);
    display->Screenshot(pictures / "tarsk-ii-grid.png");
    requests = IIRequests(rig);
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const std::string& l) {
        return l.starts_with("publish ") && !l.ends_with("subscriptions=0");
    }));
    const ScreenEntry* grid = SheetGrid(s, "TfrmIISheet");
    ASSERT_TRUE(grid) << s.raw();
    // The header and the top row; a row fades one step a second, so the
    // picture may have caught it a step or more on.
    apptest::ScreenRect top = grid->rect;
    top.bottom = std::min(top.bottom, top.top + 2 * (news::ii::IIGridTheme.FDefaultRowHeight + 2) + 4);
    const QImage picture(QString::fromStdString((pictures / "tarsk-ii-grid.png").string()));
    const auto rgb = [](std::uint32_t ABgr) { return ((ABgr & 0xFF) << 16) | (ABgr & 0xFF00) | ((ABgr >> 16) & 0xFF); };
    double rolling = 0;
    for (std::uint32_t c : {news::ii::IIGridTheme.FRolling1, news::ii::IIGridTheme.FRolling2,
                            news::ii::IIGridTheme.FRolling3, news::ii::IIGridTheme.FRolling4})
        rolling += ColourShare(picture, top, rgb(c));
    EXPECT_GT(rolling, 0.0) << "no fading colour in the top row of " << (pictures / "tarsk-ii-grid.png");
}

// The short-term alert window: a share's intraday page carries the alert
// ticker; DXJL (the initials of 短线精灵) opens the window just above it,
// listing the day's alerts, and again closes it.
void Tour::ShortTermAlerts() {
    display->Type("600000");
    Step("smart-input-600000", [](const Screen& s) {
        const ScreenEntry* edit = InWindow(s, "QLineEdit", "TfrmCommand");
        return edit && edit->text == "600000";
    });
    display->Key(keys::Return);
    Step("intraday-with-ticker", [](const Screen& s) {
        return MinuteTitle(s) == "600000.SH[浦发银行]" && s.object("TGPShortSmart") && !s.window("TfrmCommand");
    });
    const auto alertWindow = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* w : s.all("window"))
            if (w->title == "短线精灵")
                return w;
        return nullptr;
    };
    // The rows of the list, counted by the alert kinds they name.
    const auto alertRows = [](const Screen& s) {
        const ScreenEntry* list = s.object("TGPShortSmartTotal");
        if (!list)
            return 0;
        int rows = 0;
        for (const std::string& t : s.texts(*list))
            rows += t == "快速拉升" || t == "快速下跌";
        return rows;
    };
    Command("dxjl", "短线精灵");
    Step("short-term-alerts", [&](const Screen& s) {
        const ScreenEntry* window = alertWindow(s);
        const ScreenEntry* ticker = s.object("TGPShortSmart");
        return window && ticker && s.object("TGPShortSmartTotal") && window->rect.bottom <= ticker->rect.top + 2 &&
               window->rect.bottom >= ticker->rect.top - 30 && alertRows(s) > 0;
    });
    Command("dxjl", "短线精灵");
    Step("short-term-alerts-closed", [&](const Screen& s) { return !alertWindow(s) && !s.window("TfrmCommand"); });
}

namespace {

// The price 600000.SH trades at, as its intraday page's book shows it (the
// best bid, a step under the last trade at most); 0 when the page shows
// another security.
double SharePrice(const Screen& AScreen) {
    const ScreenEntry* book = AScreen.object("TGPBABQueueReport");
    if (!book || MinuteTitle(AScreen) != "600000.SH[浦发银行]")
        return 0;
    const std::vector<std::string> texts = AScreen.texts(*book);
    const auto bid = std::find(texts.begin(), texts.end(), "买一");
    return bid == texts.end() || bid + 1 == texts.end() ? 0 : testkit::atofC((bid + 1)->c_str());
}

}  // namespace

// Price alerts: DJTS (the initials of 到价提示) opens their settings; a code
// typed into its box comes through the smart input; two levels below
// where 600000.SH trades are set, and the pop-up comes once the watch reads
// its price, naming the security, the level it rose above and a price
// beyond it.
void Tour::PriceAlerts() {
    Command("600000", "浦发银行");
    Step("price-alerts-share", [](const Screen& s) { return SharePrice(s) > 0 && !s.window("TfrmCommand"); });
    Command("djts", "到价提示");
    Screen s = Step("price-alerts", [](const Screen& s) {
        return s.window("TfrmInvestAssist") && InWindow(s, "QLineEdit", "TfrmInvestAssist") &&
               InWindow(s, "QTableWidget", "TfrmInvestAssist");
    });
    const ScreenEntry* input = InWindow(s, "QLineEdit", "TfrmInvestAssist");
    ASSERT_TRUE(input) << s.raw();
    display->Click(input->rect.centreX(), input->rect.centreY());
    display->Type("600000");
    // The smart input opens beside the box with the code (its rows of
    // securities are painted, not listed); Return adds that security.
    Step("price-alerts-code", [](const Screen& s) {
        const ScreenEntry* edit = InWindow(s, "QLineEdit", "TfrmCommand");
        const ScreenEntry* list = InWindow(s, "QListView", "TfrmCommand");
        return edit && edit->text == "600000" && list && !s.items(*list).empty();
    });
    display->Key(keys::Return);
    s = Step("price-alerts-row", [](const Screen& s) {
        const ScreenEntry* grid = InWindow(s, "QTableWidget", "TfrmInvestAssist");
        return grid && !s.window("TfrmCommand") && s.items(*grid).size() == 1 &&
               s.items(*grid).front().rfind("浦发银行 ", 0) == 0;
    });
    // Levels the price the page behind shows has passed: five steps of 0.01
    // below it to rise above, ten to fall below. The price moves at a
    // market's pace (a crossing of levels either way could take many
    // minutes), so the watch fires on the first quote it reads. The price
    // must still be above the first when the watch starts (on leaving):
    // when it fell to it while they were typed, they are typed again.
    double price = SharePrice(s);
    ASSERT_GT(price, 0) << s.raw();
    char above[16] = {}, below[16] = {};
    bool passed = false;
    for (int attempt = 0; attempt < 4 && !passed; ++attempt) {
        std::snprintf(above, sizeof above, "%s", testkit::fixedC(price - 0.05, 2).c_str());
        std::snprintf(below, sizeof below, "%s", testkit::fixedC(price - 0.10, 2).c_str());
        if (attempt > 0)
            display->Key(keys::Left);  // back to the first level's column
        display->Type(above);
        display->Key(keys::Return);
        display->Key(keys::Right);
        display->Type(below);
        display->Key(keys::Return);
        s = Step("price-alerts-level", [&](const Screen& s) {
            const ScreenEntry* grid = InWindow(s, "QTableWidget", "TfrmInvestAssist");
            const std::string row = grid && !s.items(*grid).empty() ? s.items(*grid).front() : std::string();
            return row.find(std::string(" ") + above) != std::string::npos &&
                   row.find(std::string(" ") + below) != std::string::npos;
        });
        // (The last trade is at the best bid or a step above it.)
        const double now = SharePrice(s);
        passed = now - 0.015 > testkit::atofC(above);
        price = now;
    }
    // Esc leaves, saving the item and watching its code: the price above
    // the first level fires it.
    ASSERT_TRUE(passed) << s.raw();
    display->Key(keys::Escape);
    s = Step(
        "price-alert-popup",
        [](const Screen& s) {
            const ScreenEntry* hint = s.window("TfrmInvestHint");
            return hint && !s.window("TfrmInvestAssist") && s.shows("浦发银行 ( 600000 )") &&
                   (s.shows("满足条件：价格高于") || s.shows("满足条件：价格低于"));
        },
        120s);
    // Its price line: a price beyond the level it names, and the day's
    // change in percent within the day's limit of a main-board share.
    const bool rose = s.shows(std::string("满足条件：价格高于 ") + above + "0");
    EXPECT_TRUE(rose) << s.raw();
    EXPECT_FALSE(s.shows("满足条件：价格低于")) << s.raw();
    bool priced = false;
    for (const ScreenEntry* label : s.all("widget", "QLabel")) {
        const std::size_t gap = label->text.find("  ");
        if (gap == std::string::npos || !label->text.ends_with("%"))
            continue;
        const double hinted = testkit::stodC(label->text), change = testkit::stodC(label->text.substr(gap + 2));
        priced =
            (rose ? hinted > testkit::atofC(above) : hinted < testkit::atofC(below)) && change > -10.5 && change < 10.5;
    }
    EXPECT_TRUE(priced) << s.raw();
}

// The pad: kvx opens its main panel; two components of its component menu
// (its recommended ones: the intraday chart and the K-line) float beside
// it, each showing the current security's quotes.
void Tour::Pad() {
    Command("kvx", "ZelmPad");
    Screen s = Step("pad", [](const Screen& s) {
        const ScreenEntry* pad = s.window("TfrmFreePadMain");
        return pad && s.textCell("组件", pad);
    });
    const ScreenEntry* pad = s.window("TfrmFreePadMain");
    ASSERT_TRUE(pad) << s.raw();
    const ScreenEntry* components = s.textCell("组件", pad);
    ASSERT_TRUE(components) << s.raw();
    const int menuX = components->rect.centreX(), menuY = components->rect.centreY();
    // The centre of a menu's i-th of n entries (menus list no places of their own).
    const auto entry = [](const ScreenEntry& AMenu, int AIndex, int ACount) {
        return std::pair{AMenu.rect.left + 40, AMenu.rect.top + AMenu.rect.height() * (2 * AIndex + 1) / (2 * ACount)};
    };
    for (int k = 0; k < 2; ++k) {
        display->Click(menuX, menuY);
        s = Step("pad-components-menu", [&](const Screen& s) { return MenuWith(s, "行情图表") != nullptr; });
        // The hot components first (the intraday chart, the K-line); the
        // window opens where the mouse chose it.
        const ScreenEntry* menu = MenuWith(s, "行情图表");
        ASSERT_TRUE(menu) << s.raw();
        const auto [hotX, hotY] = entry(*menu, 0, int(s.items(*menu).size()));
        display->Click(hotX, hotY);
        s = Step("pad-hot-components", [&](const Screen& s) { return MenuWith(s, "分时走势") != nullptr; });
        const ScreenEntry* hot = MenuWith(s, "分时走势");
        ASSERT_TRUE(hot) << s.raw();
        const auto [x, y] = entry(*hot, k, int(s.items(*hot).size()));
        display->Click(x, y);
        s = Step("pad-component-" + std::to_string(k + 1),
                 [k](const Screen& s) { return s.all("window", "TFormCompositeExt").size() == std::size_t(k + 1); });
        // The first one is dragged by its caption out of the way of the next.
        if (k == 0) {
            const ScreenEntry* window = s.window("TFormCompositeExt");
            ASSERT_TRUE(window) << s.raw();
            const int fromX = window->rect.right - 160, fromY = window->rect.top + 8;
            display->Drag(fromX, fromY, fromX - window->rect.left + 20, fromY - window->rect.top + 420);
            Step("pad-component-moved", [](const Screen& s) {
                const ScreenEntry* w = s.window("TFormCompositeExt");
                return w && w->rect.left < 100 && w->rect.top >= 400;
            });
        }
    }
    s = Step("pad-quotes", [](const Screen& s) {
        const std::vector<const ScreenEntry*> windows = s.all("window", "TFormCompositeExt");
        if (windows.size() != 2)
            return false;
        return PadComponentsShowQuotes(s);
    });
}

void Tour::PadKeepsRunningSteps() {
    const auto components = [](const Screen& s) { return s.all("window", "TFormCompositeExt").size(); };
    Command("0005", "汇丰控股");
    Step("pad-open-hk-share", [&](const Screen& s) {
        return !s.window("TfrmCommand") && components(s) == 2 &&
               (MinuteTitle(s).rfind("0005.HK[", 0) == 0 || s.object("TGPKLine"));
    });
    // Back to the share the walk goes on with.
    Command("600000", "浦发银行");
    Step("pad-open-back", [&](const Screen& s) {
        return MinuteTitle(s) == "600000.SH[浦发银行]" && components(s) == 2 && s.window("TfrmFreePadMain");
    });
    EXPECT_EQ(tarsk.Wait(0ms), std::nullopt) << rig.TarskErrors();
}

// F11: the institutions' favourite shares for the long and the short term,
// from the ratings file the terminal fetches from the stand-in file server:
// the top twenty of each list, ranked from 1, each row a share.
void Tour::InstitutionRatings() {
    // The master form takes the keys again (the pad's windows float on).
    display->Click(display->Width() * 2 / 3, 20);
    Step("master-form-active", [](const Screen& s) {
        const ScreenEntry* active = s.activeWindow();
        return active && active->cls.ends_with("TMasterForm");
    });
    display->Key(keys::F(11));
    const auto ranked = [](const Screen& s, std::string_view AClass) {
        const ScreenEntry* list = s.object(AClass);
        if (!list || list->rect.width() < 200)
            return false;
        const std::vector<std::string> texts = s.texts(*list);
        int codes = 0;
        for (const std::string& t : texts)
            codes += t.size() == 6 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        return codes >= 20 && std::find(texts.begin(), texts.end(), "20") != texts.end();
    };
    Step(
        "f11-ratings",
        [&](const Screen& s) {
            return !s.window("TfrmShowProgress") && ranked(s, "TGPF11LongReport") && ranked(s, "TGPF11ShortReport");
        },
        60s);
}

// The rows of a sheet's grid: the titles after the header's last caption.
std::vector<std::string> SheetTitles(const Screen& AScreen, std::string_view ASheet, const std::string& ALastHeader,
                                     std::size_t AColumns) {
    std::vector<std::string> out;
    const ScreenEntry* grid = SheetGrid(AScreen, ASheet);
    if (!grid || grid->rect.width() <= 0)
        return out;
    const std::vector<std::string> texts = AScreen.texts(*grid);
    const auto header = std::find(texts.begin(), texts.end(), ALastHeader);
    for (auto t = header == texts.end() ? texts.end() : header + 1; t < texts.end(); t += AColumns)
        out.push_back(*t);
    return out;
}

// A tool button of that caption inside a widget of a class.
const ScreenEntry* ToolButtonIn(const Screen& AScreen, std::string_view AWidget, const std::string& ACaption) {
    for (const ScreenEntry* b : AScreen.all("widget", "QToolButton"))
        if (b->text == ACaption && b->rect.width() > 0)
            for (int p = b->parent; p >= 0; p = AScreen.entries()[std::size_t(p)].parent)
                if (AScreen.entries()[std::size_t(p)].cls.ends_with(AWidget))
                    return b;
    return nullptr;
}

void Tour::InformationSheetSteps() {
    const auto newsRows = [](const Screen& s) { return SheetTitles(s, "TfrmIISheet", "来源", 3); };
    // The top news' columns: title, time and a repeat flag painted as a mark.
    const auto topRows = [](const Screen& s) { return SheetTitles(s, "TfrmIITopNews", "重复", 2); };
    const auto sideBarRows = [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrIIGridView", "TfrmIISideBar");
        return grid && grid->rect.width() > 0 ? s.texts(*grid).size() : std::size_t(0);
    };
    Command("newsbeta", "财经新闻");
    Screen s = Step("ii-sheet-news", [&](const Screen& s) { return newsRows(s).size() >= 5 && sideBarRows(s) >= 3; });
    const ScreenEntry* floating = ToolButtonIn(s, "TfrmIISheet", "弹出组屏");
    ASSERT_TRUE(floating) << s.raw();
    display->Click(floating->rect.centreX(), floating->rect.centreY());
    s = Step("ii-sheet-floating", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmIIFloating");
        return w && w->rect.width() == 400;
    });

    // The floating sheet does not hold the master page's focus: the top
    // news is added, docked.
    Command("topbeta", "热门资讯");
    s = Step("ii-sheet-top", [&](const Screen& s) { return topRows(s).size() >= 5 && s.window("TfrmIIFloating"); });
    const std::vector<std::string> requests = IIRequests(rig);
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const std::string& l) {
        return l.starts_with("58201838 calltype=C#&name=topnews&param=period:5;kind:1;order:desc&pagesize=");
    })) << s.raw();

    // Closing the floating window docks the news sheet back beside it (the
    // window manager closes the active window: on a loaded machine the click
    // that activates it may come late, so it is tried again).
    ASSERT_TRUE(s.window("TfrmIIFloating")) << s.raw();
    s = CloseIIFloatingWindow(s);
    const auto sideBySide = [&](const Screen& s) {
        const ScreenEntry* news = SheetGrid(s, "TfrmIISheet");
        const ScreenEntry* top = SheetGrid(s, "TfrmIITopNews");
        return !s.window("TfrmIIFloating") && news && top && news->rect.width() > 100 && top->rect.width() > 100 &&
               (news->rect.right <= top->rect.left || top->rect.right <= news->rect.left);
    };
    s = Step("ii-sheet-docked", [&](const Screen& s) { return sideBySide(s) && newsRows(s).size() >= 5; });

    // A publish reaches the docked news sheet: a pushed row on top.
    const std::vector<std::string> before = newsRows(s);
    s = Step(
        "ii-sheet-pushed",
        [&](const Screen& s) {
            const std::vector<std::string> now = newsRows(s);
            return sideBySide(s) && !now.empty() && now.front().starts_with("快讯 ") && !before.empty() &&
                   now.front() != before.front() && topRows(s).size() >= 5;
        },
        60s);
    const auto picture = testkit::binDir().parent_path() / "tarsk-ii-page.png";
    display->Screenshot(picture);
    const std::vector<std::string> after = IIRequests(rig);
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const std::string& l) {
        return l.starts_with("publish ") && !l.ends_with("subscriptions=0");
    }));
    // Both grids show rows in the grid's font colour; the news sheet's top
    // row fades from the first pushed colour.
    const QImage image(QString::fromStdString(picture.string()));
    const auto rgb = [](std::uint32_t ABgr) { return ((ABgr & 0xFF) << 16) | (ABgr & 0xFF00) | ((ABgr >> 16) & 0xFF); };
    const int row = news::ii::IIGridTheme.FDefaultRowHeight + 2;
    for (std::string_view sheet : {std::string_view("TfrmIISheet"), std::string_view("TfrmIITopNews")}) {
        const ScreenEntry* grid = SheetGrid(s, sheet);
        ASSERT_TRUE(grid) << s.raw();
        apptest::ScreenRect rows = grid->rect;
        rows.top += row;
        EXPECT_GT(ColourShare(image, rows, rgb(news::ii::IIGridTheme.FFontColor)), 0.0) << sheet;
    }
    apptest::ScreenRect top = SheetGrid(s, "TfrmIISheet")->rect;
    top.bottom = std::min(top.bottom, top.top + 2 * row + 4);
    double rolling = 0;
    for (std::uint32_t c : {news::ii::IIGridTheme.FRolling1, news::ii::IIGridTheme.FRolling2,
                            news::ii::IIGridTheme.FRolling3, news::ii::IIGridTheme.FRolling4})
        rolling += ColourShare(image, top, rgb(c));
    EXPECT_GT(rolling, 0.0) << "no fading colour in the news sheet's top row of " << picture;
}

Screen Tour::CloseIIFloatingWindow(Screen AShown) {
    Screen s = std::move(AShown);
    for (int attempt = 0; attempt < 3 && s.window("TfrmIIFloating"); ++attempt) {
        const ScreenEntry* window = s.window("TfrmIIFloating");
        display->Click(window->rect.centreX(), window->rect.top + window->rect.height() / 2);
        rig.WaitForScreen(
            [](const Screen& s) { return s.activeWindow() && s.activeWindow()->cls.ends_with("TfrmIIFloating"); }, 20s);
        display->Key(keys::F(4), keys::Alt);
        s = rig.WaitForScreen([](const Screen& s) { return !s.empty() && !s.window("TfrmIIFloating"); }, 15s);
    }
    return s;
}

void Tour::InformationSheetTools() {
    // The top news closes: the news sheet alone opens its right panel.
    Screen s = rig.WaitForScreen([](const Screen& s) { return ToolButtonIn(s, "TfrmIITopNews", "关闭栏目"); }, 15s);
    const ScreenEntry* close = ToolButtonIn(s, "TfrmIITopNews", "关闭栏目");
    ASSERT_TRUE(close) << s.raw();
    display->Click(close->rect.centreX(), close->rect.centreY());
    const auto dateChoice = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* c : s.all("widget", "QComboBox"))
            if (c->text == "选择时间" && c->rect.width() > 0)
                for (int p = c->parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                    if (s.entries()[std::size_t(p)].cls.ends_with("TfrmIISheet"))
                        return c;
        return nullptr;
    };
    s = Step("ii-sheet-alone", [&](const Screen& s) {
        return !SheetGrid(s, "TfrmIITopNews") && SheetGrid(s, "TfrmIISheet") && dateChoice(s);
    });
    const ScreenEntry* choice = dateChoice(s);
    const ScreenEntry* sheet = WidgetIn(s, "TfrmIISheet", "TfrmIIGlobalMainPage");
    ASSERT_TRUE(choice && sheet) << s.raw();
    const apptest::ScreenRect combo = choice->rect, page = sheet->rect;
    display->Click(combo.centreX(), combo.centreY());
    s = rig.WaitForScreen([](const Screen& s) { return ViewWithItem(s, "QComboBoxListView", "其他"); }, 15s);
    const ScreenEntry* list = ViewWithItem(s, "QComboBoxListView", "其他");
    ASSERT_TRUE(list) << s.raw();
    const ScreenEntry* other = ItemBelow(s, *list, "其他");
    ASSERT_TRUE(other && other->rect.width() > 0) << s.raw();
    // The panel opens right-aligned below the keyword bar; the mouse goes
    // onto it at once, before its timer looks (a second).
    display->Click(other->rect.centreX(), other->rect.centreY());
    display->Move(page.right - 6, combo.bottom + 14);
    const auto datePanel = [](const Screen& s) { return WidgetIn(s, "QDateEdit", "TfrmIISheet"); };
    s = Step("ii-date-panel", [&](const Screen& s) {
        const ScreenEntry* d = datePanel(s);
        return d && d->rect.right <= page.right && d->rect.top >= combo.bottom - 2;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-ii-date-panel.png");
    // Resting over the grid, the panel goes on its own.
    const ScreenEntry* grid = SheetGrid(s, "TfrmIISheet");
    ASSERT_TRUE(grid) << s.raw();
    display->Move(grid->rect.centreX(), grid->rect.centreY());
    s = Step("ii-date-panel-gone", [&](const Screen& s) { return !datePanel(s) && SheetGrid(s, "TfrmIISheet"); });

    // Floating, the bars show pictures: the topic buttons are badges.
    const ScreenEntry* floating = ToolButtonIn(s, "TfrmIISheet", "弹出组屏");
    ASSERT_TRUE(floating) << s.raw();
    display->Click(floating->rect.centreX(), floating->rect.centreY());
    s = Step("ii-sheet-floating-pictures", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmIIFloating");
        return w && w->rect.width() == 400 && SheetGrid(s, "TfrmIISheet");
    });
    const auto picture = testkit::binDir().parent_path() / "tarsk-ii-floating.png";
    display->Screenshot(picture);
    const QImage image(QString::fromStdString(picture.string()));
    int badges = 0;
    for (const ScreenEntry* b : s.all("widget", "QToolButton")) {
        bool inFloating = false;
        for (int p = b->parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
            inFloating = inFloating || s.entries()[std::size_t(p)].cls.ends_with("TfrmIIFloating");
        // Narrow: a picture without its caption.
        if (inFloating && b->rect.width() > 0 && b->rect.width() < 40 &&
            ColourShare(image, b->rect, news::ii::kIITopicBadgeColour) > 0.1)
            ++badges;
    }
    EXPECT_GE(badges, 2) << "no topic badges in " << picture;
    s = CloseIIFloatingWindow(s);
    Step("ii-sheet-docked-again",
         [](const Screen& s) { return !s.window("TfrmIIFloating") && SheetGrid(s, "TfrmIISheet"); });
}

void Tour::PushNewsTicker() {
    Command("600000", "浦发银行");
    // The headline the ticker shows at rest: one sliding in from below (or
    // out at the top) is painted partly outside the line, and a picture
    // taken then shows the line empty.
    const auto headline = [](const Screen& s) -> std::string {
        const ScreenEntry* ticker = s.object("TGPScrollNewsControl");
        if (!ticker || ticker->rect.width() <= 100)
            return {};
        for (const ScreenEntry* t : s.textEntries(*ticker))
            if (t->text != "▲" && t->text != "▼" && !t->text.empty())
                return t->rect.top >= ticker->rect.top && t->rect.bottom <= ticker->rect.bottom ? t->text
                                                                                                : std::string();
        return {};
    };
    const std::string pushed = std::string(testkit::standin::ScrollNewsService::kPushedMark) + " ";
    Screen s = Step(
        "news-ticker-pushed",
        [&](const Screen& s) { return MinuteTitle(s) == "600000.SH[浦发银行]" && headline(s).starts_with(pushed); },
        60s);
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-news-ticker.png");
    const std::string first = headline(s);
    Step(
        "news-ticker-moves",
        [&](const Screen& s) {
            const std::string now = headline(s);
            return now.starts_with(pushed) && now != first;
        },
        60s);
    // The sector's pull went to the stand-in, and its publishes found subscribers.
    std::vector<std::string> lines;
    std::ifstream in(rig.UserFolder() / "standin" / "scroll-news.txt");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_TRUE(std::count(lines.begin(), lines.end(), "scrollnews pagesize=10") >= 1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("publish scrollnews ") && !l.ends_with("subscriptions=0");
    }));
}

// 600000's intraday chart carries the day's research reports that the
// research data centre reads from the stand-in's research server: a glyph
// per report time at the foot of the price area (▲ up, ▼ down, ■ kept, ？
// first coverage, ◆ ups and downs met). Then the pad: 页面 → 导出页面为kvx文件
// writes the current page to a page file; 从kvx文件导入页面 reads it back,
// asks for a new name as the page's own is taken, and opens the imported
// page with its two components showing quotes. The pad closes at the end
// and the master form takes the keys again.
void Tour::ResearchAndPadFileSteps() {
    const auto intraday = ShowsIntradayOf600000;
    Screen s = IntradayOf600000("research-day-share");
    // The markers are read again every 30 s while the chart shows.
    Step(
        "minute-research-reports",
        [&](const Screen& s) {
            const ScreenEntry* chart = MasterPageObject(s, "TGPMinute");
            if (!chart || !intraday(s))
                return false;
            for (const std::string& t : s.texts(*chart))
                if (t == "▲" || t == "▼" || t == "■" || t == "？" || t == "◆")
                    return true;
            return false;
        },
        45s);
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "minute-research-reports.png");

    // The pad, still open from its earlier steps, or opened again.
    if (!rig.WaitForScreen([](const Screen& s) { return s.window("TfrmFreePadMain") != nullptr; }, 5s)
             .window("TfrmFreePadMain"))
        Command("kvx", "ZelmPad");
    s = Step("pad-again", [](const Screen& s) {
        const ScreenEntry* pad = s.window("TfrmFreePadMain");
        return pad && s.textCell("页面", pad) && s.all("window", "TFormCompositeExt").size() == 2;
    });
    const auto pageMenu = [&](const std::string& ACaption) {
        const ScreenEntry* pad = s.window("TfrmFreePadMain");
        ASSERT_TRUE(pad) << s.raw();
        const ScreenEntry* button = s.textCell("页面", pad);
        ASSERT_TRUE(button) << s.raw();
        display->Click(button->rect.centreX(), button->rect.centreY());
        const auto offers = [&](const Screen& s) { return MenuOffers(s, ACaption); };
        const Screen menu = Step("pad-page-menu", offers);
        PickMenuEntry(menu, ACaption);
    };
    const auto nameBox = FileDialogNameBox;
    const auto pageFile = [&]() -> std::filesystem::path {
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec))
            if (f.path().filename() == "tour-page.kvx" && std::filesystem::file_size(f.path(), ec) > 100)
                return f.path();
        return {};
    };

    // Export: the save dialog proposes the page's name; a name of our own.
    pageMenu("导出页面为kvx文件");
    if (HasFatalFailure())
        return;
    Step("pad-export-dialog", [&](const Screen& s) { return nameBox(s) != nullptr; });
    display->Key('a', keys::Control);
    display->Type("tour-page.kvx");
    Step("pad-export-name", [&](const Screen& s) { return nameBox(s) && nameBox(s)->text == "tour-page.kvx"; });
    display->Key(keys::Return);
    ASSERT_TRUE(testkit::waitFor([&] { return !pageFile().empty(); }, 20s))
        << "no page file under " << rig.UserFolder();
    s = Step("pad-exported", [](const Screen& s) {
        return !s.window("QFileDialog") && !s.window("QMessageBox") && s.window("TfrmFreePadMain");
    });

    // Import: the same file, whose page name the view holds: a new name.
    pageMenu("从kvx文件导入页面");
    if (HasFatalFailure())
        return;
    Step("pad-import-dialog", [&](const Screen& s) { return nameBox(s) != nullptr; });
    display->Key('a', keys::Control);
    display->Type("tour-page.kvx");
    Step("pad-import-name", [&](const Screen& s) { return nameBox(s) && nameBox(s)->text == "tour-page.kvx"; });
    display->Key(keys::Return);
    const auto renameBox = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* dialog = s.window("TfrmInputDialog");
        if (!dialog || dialog->title != "页面名称")
            return nullptr;
        bool prompted = false;
        for (const ScreenEntry* e : s.all("widget", "QLabel"))
            prompted = prompted || e->text == "重命名导入页面名称：";
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            if (prompted && e->has("focus"))
                return e;
        return nullptr;
    };
    Step("pad-import-rename", [&](const Screen& s) { return renameBox(s) != nullptr; });
    display->Key('a', keys::Control);
    display->Type("kvx2");
    Step("pad-import-renamed", [&](const Screen& s) { return renameBox(s) && renameBox(s)->text == "kvx2"; });
    display->Key(keys::Return);
    // The imported page is open: its button, its two components with quotes
    // (the intraday chart with its title, the K-line with its bars' months).
    Step("pad-imported", [](const Screen& s) {
        const std::vector<const ScreenEntry*> buttons = s.all("widget", "TSkinButton");
        const bool listed =
            std::any_of(buttons.begin(), buttons.end(), [](const ScreenEntry* b) { return b->text == "kvx2"; });
        if (!s.window("TfrmFreePadMain") || !listed || s.window("TfrmInputDialog") || s.window("QMessageBox") ||
            s.all("window", "TFormCompositeExt").size() != 2)
            return false;
        return PadComponentsShowQuotes(s);
    });
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "pad-imported.png");

    // The pad closes by the window manager; the master form takes the keys.
    // A click on its page menu (closed again) makes it the active window.
    s = rig.WaitForScreen([](const Screen& s) { return s.window("TfrmFreePadMain") != nullptr; }, 5s);
    if (const ScreenEntry* pad = s.window("TfrmFreePadMain"))
        if (const ScreenEntry* button = s.textCell("页面", pad)) {
            display->Click(button->rect.centreX(), button->rect.centreY());
            Step("pad-menu-before-closing", [](const Screen& s) { return s.window("QMenu") != nullptr; });
            display->Key(keys::Escape);
            Step("pad-active", [](const Screen& s) {
                const ScreenEntry* active = s.activeWindow();
                return !s.window("QMenu") && active && active->cls.ends_with("TfrmFreePadMain");
            });
        }
    display->Key(keys::F(4), keys::Alt);
    Step("pad-closed",
         [](const Screen& s) { return !s.window("TfrmFreePadMain") && s.all("window", "TFormCompositeExt").empty(); });
    display->Click(display->Width() * 2 / 3, 20);
    Step("pad-closed-master-active", [](const Screen& s) {
        const ScreenEntry* active = s.activeWindow();
        return active && active->cls.ends_with("TMasterForm") && !s.window("TfrmFreePadMain");
    });
}

void Tour::PadFrameAndResearchColumnSteps() {
    // The window of a pad component holding an entry, and the title of a
    // component's intraday chart.
    const auto componentOf = [](const Screen& s, const ScreenEntry& AEntry) -> const ScreenEntry* {
        for (int p = AEntry.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
            if (s.entries()[std::size_t(p)].cls.ends_with("TFormCompositeExt"))
                return &s.entries()[std::size_t(p)];
        return nullptr;
    };
    const auto componentMinuteTitle = [&](const Screen& s) -> std::string {
        for (const ScreenEntry* e : s.all("object", "TGPMinute"))
            if (componentOf(s, *e))
                for (const std::string& t : s.texts(*e))
                    if (t.find('[') != std::string::npos)
                        return t;
        return {};
    };
    Command("kvx", "ZelmPad");
    Screen s = Step("pad-frame-open", [](const Screen& s) {
        return s.window("TfrmFreePadMain") && s.all("window", "TFormCompositeExt").size() == 2 &&
               PadComponentsShowQuotes(s);
    });
    // The intraday component becomes the active window by its caption.
    const ScreenEntry* minuteWindow = nullptr;
    for (const ScreenEntry* e : s.all("object", "TGPMinute"))
        if (const ScreenEntry* w = componentOf(s, *e))
            minuteWindow = w;
    ASSERT_TRUE(minuteWindow) << s.raw();
    const auto caption = minuteWindow->rect;
    display->Click(caption.left + caption.width() / 2, caption.top + 8);
    Step("pad-frame-active", [&](const Screen& s) {
        const ScreenEntry* active = s.activeWindow();
        return active && active->cls.ends_with("TFormCompositeExt") &&
               active->rect.contains(caption.left + 10, caption.top + 8);
    });
    // Typed into it: the smart input offers the quote command.
    display->Type("F");
    Step("pad-frame-smart-input", [](const Screen& s) {
        const ScreenEntry* input = s.window("TfrmCommand");
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            if (input && input->has("active") && e->has("focus") && (e->text == "F" || e->text == "f"))
                return true;
        return false;
    });
    display->Type("3");
    Step("pad-frame-smart-input-f3", [](const Screen& s) {
        const ScreenEntry* input = s.window("TfrmCommand");
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            if (input && e->has("focus") && (e->text == "F3" || e->text == "f3"))
                return s.shows("F3  上证指数");
        return false;
    });
    display->Key(keys::Return);
    // The component's title names the security it shows now.
    Step("pad-frame-command", [&](const Screen& s) {
        bool titled = false;
        for (const ScreenEntry* w : s.all("window", "TFormCompositeExt"))
            titled = titled || (w->rect.left == caption.left && w->rect.top == caption.top &&
                                s.shows(*w, "[000001.SH 上证指数]"));
        return !s.window("TfrmCommand") && componentMinuteTitle(s).rfind("000001.SH[", 0) == 0 &&
               MasterMinuteTitle(s) == "600000.SH[浦发银行]" && s.all("window", "TFormCompositeExt").size() == 2 &&
               titled;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "pad-frame-command.png");

    // The pad closes by the window manager once its panel is active; then
    // the master form takes the keys again.
    s = rig.WaitForScreen([](const Screen& s) { return s.window("TfrmFreePadMain") != nullptr; }, 5s);
    const ScreenEntry* pad = s.window("TfrmFreePadMain");
    const ScreenEntry* pageButton = pad ? s.textCell("页面", pad) : nullptr;
    ASSERT_TRUE(pageButton) << s.raw();
    display->Click(pageButton->rect.centreX(), pageButton->rect.centreY());
    Step("pad-frame-menu-before-closing", [](const Screen& s) { return s.window("QMenu") != nullptr; });
    display->Key(keys::Escape);
    Step("pad-frame-panel-active", [](const Screen& s) {
        const ScreenEntry* active = s.activeWindow();
        return !s.window("QMenu") && active && active->cls.ends_with("TfrmFreePadMain");
    });
    display->Key(keys::F(4), keys::Alt);
    Step("pad-frame-closed",
         [](const Screen& s) { return !s.window("TfrmFreePadMain") && s.all("window", "TFormCompositeExt").empty(); });
    display->Click(display->Width() * 2 / 3, 20);
    Step("pad-frame-closed-master-active", [](const Screen& s) {
        const ScreenEntry* active = s.activeWindow();
        return active && active->cls.ends_with("TMasterForm") && !s.window("TfrmFreePadMain");
    });

    // The recommended shares with the day's research reports (研报): 600000
    // first, its marker drawn as a picture, its hint the stand-in's authors
    // and titles of the day.
    const std::vector<testkit::standin::DayReport> reports =
        testkit::standin::ResearchService(testkit::standin::makeUniverse(1), 1, {}).dayReports("600000.SH");
    ASSERT_FALSE(reports.empty());
    Command("jgjg", "机构荐股");
    const auto shareRow = [](const Screen& s, const ScreenEntry& AList) -> const ScreenEntry* {
        for (const ScreenEntry* t : s.textEntries(AList))
            if (t->text == "浦发银行")
                return t;
        return nullptr;
    };
    s = Step("recommend-list", [&](const Screen& s) {
        const ScreenEntry* list = s.object("TGPRecommendReport");
        if (!list || s.window("TfrmCommand") || !s.textCell("研报", list) || !shareRow(s, *list))
            return false;
        int names = 0;
        for (const ScreenEntry* t : s.textEntries(*list))
            names +=
                t->rect.left > shareRow(s, *list)->rect.left - 5 && t->rect.left < shareRow(s, *list)->rect.left + 5;
        return names >= 10;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "recommend-research.png");
    const ScreenEntry* list = s.object("TGPRecommendReport");
    ASSERT_TRUE(list) << s.raw();
    const ScreenEntry* header = s.textCell("研报", list);
    const ScreenEntry* row = shareRow(s, *list);
    ASSERT_TRUE(header && row) << s.raw();
    const int cellX = header->rect.centreX(), cellY = row->rect.centreY();
    // A picture, not the code it holds, in the research column: a share
    // whose code ends in 0 has a report every day (600000's row is the
    // selected one).
    for (const ScreenEntry* t : s.textEntries(*list))
        EXPECT_FALSE(t->rect.contains(cellX, cellY)) << t->text;
    const ScreenEntry* other = nullptr;
    for (const ScreenEntry* t : s.textEntries(*list))
        if (!other && t->text.size() == 6 && t->text != "600000" && t->text.back() == '0' &&
            std::all_of(t->text.begin(), t->text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            other = t;
    ASSERT_TRUE(other) << s.raw();
    const QImage shot(
        QString::fromStdString((testkit::binDir().parent_path() / "tour" / "recommend-research.png").string()));
    ASSERT_FALSE(shot.isNull());
    int coloured = 0;
    for (int y = other->rect.top; y < other->rect.bottom; ++y)
        for (int x = header->rect.left - 5; x < header->rect.right + 5; ++x) {
            const QColor c = shot.pixelColor(x, y);
            coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80;
        }
    EXPECT_GT(coloured, 20) << "no research marker in the row of " << other->text;
    display->Move(cellX - 3, cellY);
    display->Move(cellX, cellY);
    const std::string firstReport = reports.front().writer + ":" + reports.front().title;
    Step("recommend-research-hint", [&](const Screen& s) { return s.shows(firstReport); });
    // A click on the marker opens nothing in this list; a double click opens
    // the share's intraday chart.
    display->Click(cellX, cellY);
    Step("recommend-research-click", [&](const Screen& s) {
        const ScreenEntry* active = s.activeWindow();
        return s.object("TGPRecommendReport") && active && active->cls.ends_with("TMasterForm") &&
               !MasterPageObject(s, "TGPMinute");
    });
    display->DoubleClick(cellX, cellY);
    Step("recommend-research-double-click", [&](const Screen& s) {
        return MasterMinuteTitle(s) == "600000.SH[浦发银行]" && !s.object("TGPRecommendReport");
    });
}

}  // namespace apptest::tour
