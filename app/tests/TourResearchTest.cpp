// The walk through the research menu: Alt+Y opens 研究, M its first item,
// the research home page (21762), which shows the latest trading day's
// strategy from the stand-in's research files, titled with the page's own
// title; Escape closes it. The opinion radar's first poll ("notime") has
// reached the stand-in's research service by then.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include <QColor>
#include <QImage>

#include "app/tests/TourKit.h"
#include "testkit/NumberTexts.h"

namespace apptest::tour {

// The browser view of a document of that title (TourQuotesTest.cpp).
const ScreenEntry* Document(const Screen& AScreen, const std::string& ATitle);

namespace {

// The rows of the first item view of a class inside an entry.
std::vector<const ScreenEntry*> RowsOf(const Screen& AScreen, const ScreenEntry* AView) {
    std::vector<const ScreenEntry*> out;
    if (!AView)
        return out;
    for (int child : AView->children)
        if (AScreen.entries()[static_cast<std::size_t>(child)].kind == "item")
            out.push_back(&AScreen.entries()[static_cast<std::size_t>(child)]);
    return out;
}

bool Below(const Screen& AScreen, const ScreenEntry* AEntry, const ScreenEntry* AAbove) {
    for (const ScreenEntry* up = AEntry; up;
         up = up->parent >= 0 ? &AScreen.entries()[static_cast<std::size_t>(up->parent)] : nullptr)
        if (up == AAbove)
            return true;
    return false;
}

// The grid of a research page: its first tree whose rows have at least
// ACells cells, with at least ARows rows.
const ScreenEntry* PageGrid(const Screen& AScreen, const std::string& APage, std::size_t ACells, std::size_t ARows) {
    const ScreenEntry* page = AScreen.first("widget", APage);
    if (!page)
        return nullptr;
    for (const ScreenEntry* v : AScreen.all("widget", "QTreeWidget")) {
        const std::vector<const ScreenEntry*> rows = RowsOf(AScreen, v);
        if (Below(AScreen, v, page) && rows.size() >= ARows && !rows.empty() &&
            // The dump writes the cells apart by blanks.
            static_cast<std::size_t>(std::count(rows[0]->text.begin(), rows[0]->text.end(), ' ')) + 1 >= ACells)
            return v;
    }
    return nullptr;
}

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
    // The day runs taller than the window: End scrolls the page to its
    // last row of 机构观点, the stand-in's last view of the day, which the
    // document ends with.
    {
        const std::string detail = [&] {
            std::ifstream in(rig.UserFolder() / "data" / "orvane" / ymd / "Filedetail_6004.xml");
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        const std::size_t at = detail.rfind(" summary=\"");
        ASSERT_NE(at, std::string::npos) << detail;
        const std::string last = detail.substr(at + 10, detail.find('"', at + 10) - at - 10);
        const Screen shown = rig.WaitForScreen([&](const Screen& s) { return Document(s, title) != nullptr; });
        const ScreenEntry* view = Document(shown, title);
        ASSERT_TRUE(view) << shown.raw();
        std::string text = view->text;
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        EXPECT_TRUE(text.ends_with(last)) << last << "\n" << text;
        // The page's end on screen: the last row's bottom border across the
        // table, then only the page's white margin (the right edge has the
        // scroll bar; the view runs a little past the window).
        const ScreenEntry* window = HomePage(shown);
        ASSERT_TRUE(window) << shown.raw();
        const int left = std::max(view->rect.left, window->rect.left) + 12;
        const int right = left + (std::min(view->rect.right, window->rect.right) - left) * 4 / 5;
        const int bottom = std::min(view->rect.bottom, window->rect.bottom);
        const auto picture = testkit::binDir().parent_path() / "tour" / "research-home-page-end.png";
        const auto endShown = [&] {
            display->Screenshot(picture);
            const QImage image(QString::fromStdString(picture.string()));
            if (image.isNull())
                return false;
            const auto share = [&](int y, const std::function<bool(const QColor&)>& AIs) {
                int n = 0;
                for (int x = left; x < right; ++x)
                    n += AIs(image.pixelColor(x, y));
                return static_cast<double>(n) / (right - left);
            };
            const auto white = [](const QColor& c) { return c.red() >= 245 && c.green() >= 245 && c.blue() >= 245; };
            const auto border = [](const QColor& c) {
                return std::abs(c.red() - 0xe0) < 12 && std::abs(c.green() - 0xd8) < 12 &&
                       std::abs(c.blue() - 0xc0) < 12;
            };
            int y = bottom - 2;
            while (y > bottom - 14 && share(y, white) == 1.0)
                --y;
            return y < bottom - 4 && y > bottom - 14 && share(y, border) > 0.9;
        };
        display->Click(view->rect.left + 40, view->rect.top + 20);
        display->Key(keys::End);
        EXPECT_TRUE(testkit::waitFor(endShown, 20s)) << "the page did not scroll to its end";
        Step("research-home-page-end", [&](const Screen& s) { return Document(s, title) != nullptr; });
    }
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

    // 600000, then Alt+Y, A (21761): the K-line with the assessment window
    // of the share's latest views, the first one's text in the detail pane.
    TypeIntoSmartInput("600000");
    Step("research-smart-input", [](const Screen& s) { return s.window("TfrmCommand") && s.shows("浦发银行"); });
    display->Key(keys::Return);
    Step("research-600000", [](const Screen& s) { return !s.window("TfrmCommand") && s.activeWindow(); });
    display->Key('y', keys::Alt);
    Step("research-menu-assess", [](const Screen& s) { return MenuOffers(s, "Orvane个股研报精粹(A)"); });
    display->Key('a');
    const Screen a = Step(
        "research-assess",
        [](const Screen& s) {
            const ScreenEntry* w = s.window("TfrmStockAssess");
            return w && w->title.starts_with("OrvaneBrevant数据 ：：最新机构观点 - 600000.SH") &&
                   s.object("TGPKLine") && s.shows("观点摘要：");
        },
        30s);
    EXPECT_TRUE(a.shows("研究机构")) << a.raw();
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "research-assess.png");
    const auto asked = [&](const std::string& AType, const std::string& APart) {
        for (const std::string& q : FileLines(rig.UserFolder() / "standin" / "research-queries.txt"))
            if (q.starts_with("type=" + AType + "&") && q.find(APart) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(asked("42", "id=600000.SH"));
    EXPECT_TRUE(asked("43", "id="));
    display->Key(keys::Escape);
    Step("research-assess-closed", [](const Screen& s) { return !s.window("TfrmStockAssess") && s.activeWindow(); });

    // Alt+Y, P (21767): the SMS monitoring list with the stand-in user's
    // codes and the login's phone; Escape closes it, sending nothing.
    display->Key('y', keys::Alt);
    Step("research-menu-sms", [](const Screen& s) { return MenuOffers(s, "Orvane短信监测(P)"); });
    display->Key('p');
    Step(
        "research-sms",
        [](const Screen& s) {
            const ScreenEntry* w = s.window("TfrmQVMobileSetting");
            return w && w->title == "OrvaneBrevant数据 ：：机构观点短信监测" && s.shows("600000.SH[浦发银行]") &&
                   s.shows("600036.SH[招商银行]") && s.shows("000001.SZ[平安银行]") && s.shows("12345");
        },
        30s);
    display->Key(keys::Escape);
    Step("research-sms-closed", [](const Screen& s) { return !s.window("TfrmQVMobileSetting") && s.activeWindow(); });
    EXPECT_FALSE(asked("18", "")) << "an unchanged list sent additions";

    // Alt+Y, R (21766): the radar settings, modal, the radar off for a
    // fresh user; Escape closes them.
    display->Key('y', keys::Alt);
    Step("research-menu-radar", [](const Screen& s) { return MenuOffers(s, "Orvane研报雷达(R)"); });
    display->Key('r');
    Step("research-radar-settings", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmRadarSetting");
        return w && w->title == "机构观点雷达" && w->has("active") && Button(s, "机构观点雷达已关闭");
    });
    display->Key(keys::Escape);
    Step("research-radar-closed", [](const Screen& s) { return !s.window("TfrmRadarSetting") && s.activeWindow(); });

    // Alt+Y, S (21764): the stock selection page; its button lists the
    // shares of the ticked "一致看多", the first one's rating details below.
    display->Key('y', keys::Alt);
    Step("research-menu-select", [](const Screen& s) { return MenuOffers(s, "Orvane主力跟踪选股(S)"); });
    display->Key('s');
    const Screen sel = Step(
        "research-select",
        [](const Screen& s) { return s.first("widget", "TfrmStockSelect") && Button(s, "查看选股结果"); }, 30s);
    const ScreenEntry* run = Button(sel, "查看选股结果");
    ASSERT_TRUE(run) << sel.raw();
    display->Click(run->rect.centreX(), run->rect.centreY());
    const Screen selected = Step(
        "research-select-rows",
        [](const Screen& s) {
            return PageGrid(s, "TfrmStockSelect", 10, 3) && PageGrid(s, "TfrmStockSelect", 4, 1) &&
                   s.shows("双击下列明细可查看详细内容");
        },
        30s);
    EXPECT_TRUE(asked("44", "&t=1")) << "the selection went out without its indicator";
    EXPECT_TRUE(asked("45", "&zelmcode="));
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "research-select.png");

    // Alt+Y, B (21765): the report browser; "查询" lists a page of 15 views,
    // a click on the second shows its text and, on "日K线图", its share's
    // daily K-line picture.
    display->Key('y', keys::Alt);
    Step("research-menu-browser", [](const Screen& s) { return MenuOffers(s, "Orvane研报浏览器(B)"); });
    display->Key('b');
    const Screen br = Step(
        "research-browser",
        [](const Screen& s) { return s.first("widget", "TfrmQVReportBrowser") && Button(s, "查询"); }, 30s);
    const ScreenEntry* query = Button(br, "查询");
    ASSERT_TRUE(query) << br.raw();
    display->Click(query->rect.centreX(), query->rect.centreY());
    const Screen listed = Step(
        "research-browser-page",
        [](const Screen& s) { return PageGrid(s, "TfrmQVReportBrowser", 8, 15) && s.shows("观点摘要："); }, 30s);
    const ScreenEntry* grid = PageGrid(listed, "TfrmQVReportBrowser", 8, 15);
    ASSERT_TRUE(grid) << listed.raw();
    const std::vector<const ScreenEntry*> rows = RowsOf(listed, grid);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(RowsOf(listed, grid).size(), 15u);
    EXPECT_TRUE(rows[0]->text.starts_with("1 ")) << rows[0]->text;
    display->Click(rows[1]->rect.left + 150, rows[1]->rect.centreY());
    Step("research-browser-view", [](const Screen& s) {
        const ScreenEntry* g = PageGrid(s, "TfrmQVReportBrowser", 8, 15);
        const std::vector<const ScreenEntry*> r = RowsOf(s, g);
        return r.size() >= 2 && r[1]->has("current") && s.shows("观点摘要：");
    });
    const Screen tabs = rig.WaitForScreen([](const Screen& s) { return s.shows("日K线图"); }, 10s);
    const ScreenEntry* klineTab = nullptr;
    for (const ScreenEntry& e : tabs.entries())
        if (e.kind == "item" && e.text == "日K线图" && Below(tabs, &e, tabs.first("widget", "TfrmQVReportBrowser")))
            klineTab = &e;
    ASSERT_TRUE(klineTab) << tabs.raw();
    display->Click(klineTab->rect.centreX(), klineTab->rect.centreY());
    const Screen pic = Step("research-browser-kline", [](const Screen& s) {
        const ScreenEntry* p = s.first("widget", "TKLinePicture");
        return p && p->rect.width() > 100;
    });
    const ScreenEntry* picture = pic.first("widget", "TKLinePicture");
    ASSERT_TRUE(picture) << pic.raw();
    EXPECT_TRUE(asked("42", "&begin="));
    // The picture shows its candles: red and green among the dark.
    const std::filesystem::path shot = testkit::binDir().parent_path() / "tour" / "research-browser-kline.png";
    long red = 0, green = 0;
    const bool painted = testkit::waitFor(
        [&] {
            if (!display->Screenshot(shot))
                return false;
            const QImage image(QString::fromStdString(shot.string()));
            red = green = 0;
            for (int y = picture->rect.top; !image.isNull() && y < picture->rect.bottom; ++y)
                for (int x = picture->rect.left; x < picture->rect.right; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    red += c.red() > 200 && c.green() < 90 && c.blue() < 90;
                    green += c.green() > 160 && c.red() < 60;
                }
            return red >= 50 && green >= 50;
        },
        10s);
    EXPECT_TRUE(painted);
    EXPECT_GE(red, 50);
    EXPECT_GE(green, 50);
    display->Key(keys::Escape);
    Step("research-browser-closed", [](const Screen& s) { return !s.first("widget", "TfrmQVReportBrowser"); });

    // 600036, then Alt+Y, T (21763): the K-line with the target-price band
    // (its three prices labelled) under the window of the share's target
    // prices, whose rows come when the share's views arrive: one row for
    // each institution, the band's highest and lowest among their targets. A share no window
    // asked before (600000's views are held since 个股研报精粹).
    TypeIntoSmartInput("600036");
    Step("research-target-smart-input", [](const Screen& s) { return s.window("TfrmCommand") && s.shows("招商银行"); });
    display->Key(keys::Return);
    Step("research-target-600036", [](const Screen& s) { return !s.window("TfrmCommand") && s.activeWindow(); });
    display->Key('y', keys::Alt);
    Step("research-menu-target", [](const Screen& s) { return MenuOffers(s, "Orvane目标价分布(T)"); });
    display->Key('t');
    static constexpr const char* kBand[] = {"最高目标价:", "目标均价:", "最低目标价:"};
    // The band's label of a price ("目标均价: 12.5元"), its figure.
    const auto band = [](const std::vector<std::string>& ATexts, const char* ALabel) -> std::optional<double> {
        for (const std::string& t : ATexts)
            if (t.rfind(ALabel, 0) == 0 && t.ends_with("元"))
                return testkit::strtodC(t.c_str() + std::strlen(ALabel), nullptr);
        return std::nullopt;
    };
    const auto targetRows = [](const Screen& s) {
        std::vector<const ScreenEntry*> rows;
        const ScreenEntry* w = s.window("TfrmStockAssess");
        for (const ScreenEntry* v : s.all("widget", "QTreeWidget"))
            if (w && Below(s, v, w))
                for (const ScreenEntry* r : RowsOf(s, v))
                    rows.push_back(r);
        return rows;
    };
    const auto target = [&](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmStockAssess");
        const ScreenEntry* kline = s.object("TGPKLine");
        if (!w || !w->title.starts_with("OrvaneBrevant数据 ：：目标价分布 - 600036.SH") || !kline)
            return false;
        const std::vector<std::string> texts = s.texts(*kline);
        if (!std::all_of(std::begin(kBand), std::end(kBand), [&](const char* l) { return band(texts, l).has_value(); }))
            return false;
        // The band's highest and lowest prices are institutions' targets.
        char high[32], low[32];
        std::snprintf(high, sizeof high, " %s ", testkit::fixedC(*band(texts, "最高目标价:"), 2).c_str());
        std::snprintf(low, sizeof low, " %s ", testkit::fixedC(*band(texts, "最低目标价:"), 2).c_str());
        const std::vector<const ScreenEntry*> rows = targetRows(s);
        const auto carries = [&](const char* AFigure) {
            return std::any_of(rows.begin(), rows.end(),
                               [&](const ScreenEntry* r) { return r->text.find(AFigure) != std::string::npos; });
        };
        return !rows.empty() &&
               std::all_of(rows.begin(), rows.end(),
                           [&](const ScreenEntry* r) { return r->text.find("研究机构") != std::string::npos; }) &&
               carries(high) && carries(low);
    };
    const Screen shown = Step("research-target", target, 30s);
    EXPECT_FALSE(shown.shows("暂无数据")) << shown.raw();
    EXPECT_TRUE(asked("42", "id=600036.SH"));
    display->Key(keys::Escape);
    Step("research-target-closed", [](const Screen& s) { return !s.window("TfrmStockAssess") && s.activeWindow(); });

    // 600000 again, then Alt+Y, L (21770): the K-line's rating lights; a
    // click on a light opens the views of its day.
    TypeIntoSmartInput("600000");
    Step("research-lights-smart-input", [](const Screen& s) { return s.window("TfrmCommand") && s.shows("浦发银行"); });
    display->Key(keys::Return);
    Step("research-lights-600000", [](const Screen& s) { return !s.window("TfrmCommand") && s.activeWindow(); });
    display->Key('y', keys::Alt);
    Step("research-menu-lights", [](const Screen& s) { return MenuOffers(s, "Orvane研报红绿灯(L)"); });
    display->Key('l');
    const auto light = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* kline = s.object("TGPKLine");
        if (!kline)
            return nullptr;
        const ScreenEntry* found = nullptr;
        for (const ScreenEntry* t : s.textEntries(*kline))
            for (const char* glyph : {"▲", "▼", "■", "◆", "？"})
                if (t->text == glyph)
                    found = t;
        return found;
    };
    const Screen lights = Step(
        "research-lights", [&](const Screen& s) { return light(s) != nullptr; }, 30s);
    const ScreenEntry* marker = light(lights);
    ASSERT_TRUE(marker) << lights.raw();
    // Held while quotes arrive (the index bar's figures move twice), then
    // let go: the light the press found is the one the release finds.
    const auto indexFigures = [](const Screen& s) {
        std::string out;
        for (const ScreenEntry* o : s.all("object", "TGPContentNew"))
            for (const std::string& t : s.texts(*o))
                out += t + " ";
        return out;
    };
    display->Press(marker->rect.centreX(), marker->rect.centreY());
    for (int moves = 0; moves < 2; ++moves) {
        const std::string before = indexFigures(rig.WaitForScreen([](const Screen& s) { return !s.empty(); }));
        const auto moved = [&](const Screen& s) { return !s.empty() && indexFigures(s) != before; };
        EXPECT_TRUE(moved(rig.WaitForScreen(moved, 30s))) << "no quote arrived";
    }
    display->Release(marker->rect.centreX(), marker->rect.centreY());
    Step(
        "research-light-views",
        [](const Screen& s) {
            const ScreenEntry* w = s.window("TfrmStockAssess");
            return w && w->title.starts_with("OrvaneBrevant数据 ：：最新机构观点") && s.shows("观点摘要：");
        },
        30s);
    display->Key(keys::Escape);
    Step("research-light-views-closed",
         [](const Screen& s) { return !s.window("TfrmStockAssess") && s.activeWindow(); });

    // The SMS list filled to twenty from 全部A股 (the limit told once), then
    // one code swapped for another: the server keeps the twenty.
    const auto openSms = [&](const std::string& AStep, const std::function<bool(const Screen&)>& AShows) {
        display->Key('y', keys::Alt);
        Step(AStep + "-menu", [](const Screen& s) { return MenuOffers(s, "Orvane短信监测(P)"); });
        display->Key('p');
        return Step(
            AStep, [&](const Screen& s) { return s.window("TfrmQVMobileSetting") && AShows(s); }, 30s);
    };
    // The chosen list: the dialog's list on the right (the members' is on
    // the left).
    const auto chosenOf = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* dialog = s.window("TfrmQVMobileSetting");
        const ScreenEntry* right = nullptr;
        for (const ScreenEntry* l : s.all("widget", "QListWidget"))
            if (dialog && dialog->rect.contains(l->rect.centreX(), l->rect.centreY()) &&
                (!right || l->rect.left > right->rect.left))
                right = l;
        return right;
    };
    const auto chosen = [&](const Screen& s) {
        const ScreenEntry* l = chosenOf(s);
        return l ? s.items(*l) : std::vector<std::string>{};
    };
    Screen sms = openSms("research-sms-fill", [&](const Screen& s) {
        const std::vector<std::string> items = chosen(s);
        return items.size() == 3 && std::find(items.begin(), items.end(), "600000.SH[浦发银行]") != items.end();
    });
    const ScreenEntry* sectors = WidgetIn(sms, "QTreeWidget", "TfrmQVMobileSetting");
    ASSERT_TRUE(sectors) << sms.raw();
    const ScreenEntry* all = ItemBelow(sms, *sectors, "全部A股");
    ASSERT_TRUE(all) << sms.raw();
    display->Click(all->rect.centreX(), all->rect.centreY());
    sms = Step("research-sms-members", [&](const Screen& s) {
        const ScreenEntry* dialog = s.window("TfrmQVMobileSetting");
        for (const ScreenEntry* l : s.all("widget", "QListWidget"))
            if (dialog && dialog->rect.contains(l->rect.centreX(), l->rect.centreY()) && l != chosenOf(s) &&
                s.items(*l).size() > 20)
                return true;
        return false;
    });
    const ScreenEntry* addAll = Button(sms, ">>");
    ASSERT_TRUE(addAll) << sms.raw();
    display->Click(addAll->rect.centreX(), addAll->rect.centreY());
    Step("research-sms-limit", [](const Screen& s) {
        return s.window("QMessageBox") && s.shows("您选择的股票超过了20个，请删除后再次添加");
    });
    display->Key(keys::Return);
    sms =
        Step("research-sms-full", [&](const Screen& s) { return !s.window("QMessageBox") && chosen(s).size() == 20; });
    const ScreenEntry* back = Button(sms, "返回");
    ASSERT_TRUE(back) << sms.raw();
    display->Click(back->rect.centreX(), back->rect.centreY());
    Step("research-sms-fill-closed", [](const Screen& s) { return !s.window("TfrmQVMobileSetting"); });
    sms = openSms("research-sms-twenty", [&](const Screen& s) { return chosen(s).size() == 20; });
    const std::vector<std::string> twenty = chosen(sms);
    // The first out (Delete), 600519 typed in through the smart input.
    const ScreenEntry* list = chosenOf(sms);
    ASSERT_TRUE(list) << sms.raw();
    const ScreenEntry* first = ItemBelow(sms, *list, twenty.front());
    ASSERT_TRUE(first) << sms.raw();
    display->Click(first->rect.centreX(), first->rect.centreY());
    display->Key(keys::Delete);
    sms = Step("research-sms-removed", [&](const Screen& s) { return chosen(s).size() == 19; });
    PickCodeThroughTheEdit([](const Screen& s) { return WidgetIn(s, "QLineEdit", "TfrmQVMobileSetting"); }, sms,
                           "research-sms-typed", "600519", "600519");
    sms = Step("research-sms-swapped-in", [&](const Screen& s) {
        const std::vector<std::string> items = chosen(s);
        return !s.window("TfrmCommand") && items.size() == 20 &&
               std::any_of(items.begin(), items.end(),
                           [](const std::string& i) { return i.rfind("600519.SH[", 0) == 0; });
    });
    back = Button(sms, "返回");
    ASSERT_TRUE(back) << sms.raw();
    display->Click(back->rect.centreX(), back->rect.centreY());
    Step("research-sms-swap-closed", [](const Screen& s) { return !s.window("TfrmQVMobileSetting"); });
    sms = openSms("research-sms-swapped", [&](const Screen& s) {
        const std::vector<std::string> items = chosen(s);
        return items.size() == 20 &&
               std::any_of(items.begin(), items.end(),
                           [](const std::string& i) { return i.rfind("600519.SH[", 0) == 0; }) &&
               std::find(items.begin(), items.end(), twenty.front()) == items.end();
    });
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "research-sms-swapped.png");
    display->Key(keys::Escape);
    Step("research-sms-swapped-closed", [](const Screen& s) { return !s.window("TfrmQVMobileSetting"); });
}

// A user who switched the opinion radar on before: the first poll's latest
// view pops up its notice by itself; ">>>查看当日所有提示" opens the day's views.
class RadarOnTour : public Tour {
protected:
    RadarOnTour() { extraStandinArgs = {"--radar-on"}; }
};

TEST_F(RadarOnTour, ARadarNoticeForAUserWhoseRadarIsOn) {
    Step(
        "radar-on-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    const auto notice = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* w = s.window("TfrmRadarHint");
        return w && w->has("exposed") && s.shows("OrvaneBrevant数据::机构观点雷达") && Button(s, " >>>查看当日所有提示")
                   ? w
                   : nullptr;
    };
    // The first poll goes ten seconds after the start.
    const Screen s = Step(
        "radar-notice", [&](const Screen& s) { return notice(s) != nullptr; }, 60s);
    ASSERT_TRUE(notice(s)) << s.raw();
    const ScreenEntry* all = Button(s, " >>>查看当日所有提示");
    ASSERT_TRUE(all) << s.raw();
    display->Click(all->rect.centreX(), all->rect.centreY());
    Step(
        "radar-notice-views",
        [](const Screen& s) {
            const ScreenEntry* w = s.window("TfrmStockAssess");
            return w && w->title.starts_with("OrvaneBrevant数据 ：：") && !s.window("TfrmRadarHint");
        },
        30s);
    display->Key(keys::Escape);
    Step("radar-notice-views-closed", [](const Screen& s) { return !s.window("TfrmStockAssess") && s.activeWindow(); });
}

}  // namespace apptest::tour
