// The walks through the boards' file-server tables and the pad's
// catalogue: a share board's 近期表现 and 机构评级 tabs, read from the
// stand-in file server's sector-analysis and rating files, and a component
// of each group of the pad's component menu, each opening with its layout.
#include "app/tests/TourKit.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace apptest::tour {
// A namespace of the walk's own: the unity build joins the walks' files.
namespace tables_walk {

bool Lists(const std::vector<std::string>& ATexts, const std::string& AText) {
    return std::find(ATexts.begin(), ATexts.end(), AText) != ATexts.end();
}

bool IsSixDigitCode(const std::string& AText) {
    return AText.size() == 6 && std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A figure as the tables write it: digits, a point and `ADecimals` digits.
bool IsFigure(const std::string& AText, std::size_t ADecimals) {
    const std::size_t dot = AText.find('.');
    if (dot == std::string::npos || dot == 0 || AText.size() - dot - 1 != ADecimals)
        return false;
    const std::string digits = AText.substr(AText[0] == '-' ? 1 : 0, dot - (AText[0] == '-' ? 1 : 0));
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t CountOf(const std::vector<std::string>& ATexts, const std::function<bool(const std::string&)>& AIs) {
    return static_cast<std::size_t>(std::count_if(ATexts.begin(), ATexts.end(), AIs));
}

// The visible list of a class on the master page (a pad window may hold one too).
const ScreenEntry* PageList(const Screen& AScreen, std::string_view AClass) {
    for (const ScreenEntry* e : AScreen.all("object", AClass))
        if (e->rect.width() > 600)
            return e;
    return nullptr;
}

// Clicks the tab of that caption under the board.
void ClickBoardTab(apptest::XDisplay& ADisplay, const Screen& AScreen, const std::string& ACaption) {
    const ScreenEntry* tabs = AScreen.object("TGPReportTabContainer");
    ASSERT_TRUE(tabs) << AScreen.raw();
    for (const ScreenEntry* t : AScreen.textEntries(*tabs))
        if (t->text == ACaption) {
            ADisplay.Click(t->rect.centreX(), t->rect.centreY());
            return;
        }
    FAIL() << ACaption << " is no tab: " << AScreen.raw();
}

// Whether an object lies in one of the pad's component windows.
bool InPadWindow(const Screen& AScreen, const ScreenEntry& AEntry) {
    for (int p = AEntry.parent; p >= 0; p = AScreen.entries()[std::size_t(p)].parent)
        if (AScreen.entries()[std::size_t(p)].cls.ends_with("TFormCompositeExt"))
            return true;
    return false;
}

// The texts of the first object of a class inside a component window.
std::vector<std::string> PadWindowTexts(const Screen& AScreen, std::string_view AClass) {
    for (const ScreenEntry* e : AScreen.all("object", AClass))
        if (InPadWindow(AScreen, *e))
            return AScreen.texts(*e);
    return {};
}

// The indices whose compact intraday charts the pad's windows show (their
// title rows name them), each with a price line drawn.
std::set<std::string> IndexChartsShown(const Screen& AScreen) {
    static const char* const kIndices[] = {"000001", "399001", "000300", "399006"};
    std::set<std::string> shown;
    for (const ScreenEntry* e : AScreen.all("object", "TGPMinuteFix"))
        if (InPadWindow(AScreen, *e))
            for (const std::string& t : AScreen.texts(*e))
                for (const char* code : kIndices)
                    if (t.find(code) != std::string::npos)
                        shown.insert(code);
    return shown;
}

// A button of the pad's panel by its caption.
const ScreenEntry* PadButton(const Screen& AScreen, const std::string& ACaption) {
    const ScreenEntry* pad = AScreen.window("TfrmFreePadMain");
    return pad ? AScreen.textCell(ACaption, pad) : nullptr;
}

}  // namespace tables_walk

using namespace tables_walk;

// The walks of this file: each starts on the master page's intraday chart;
// the pad's walks open its panel and pick from its buttons' menus.
class TablesTour : public Tour {
protected:
    void Started(const std::string& AWalk) {
        Step(
            AWalk + "-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    }
    void OpenPad(const std::string& AWalk) {
        Command("kvx", "ZelmPad");
        Step(AWalk + "-pad", [](const Screen& s) { return PadButton(s, "组件") && PadButton(s, "页面"); });
    }
    // Clicks the panel's button of that caption and picks the menu's entry.
    void PickFromPadButton(const std::string& AWalk, const std::string& AButton, const std::string& AEntry) {
        const Screen s = rig.Dump();
        const ScreenEntry* button = PadButton(s, AButton);
        ASSERT_TRUE(button) << s.raw();
        display->Click(button->rect.centreX(), button->rect.centreY());
        PickMenuEntry(Step(AWalk + "-menu", [&](const Screen& s) { return MenuWith(s, AEntry) != nullptr; }), AEntry);
    }
};

TEST_F(TablesTour, TheShareBoardShowsTheFileServersTablesAsTabs) {
    Started("tables");
    Command("60", "沪深A股");
    Screen s = Step("tables-board", [](const Screen& s) {
        const ScreenEntry* tabs = s.object("TGPReportTabContainer");
        return tabs && Lists(s.texts(*tabs), "近期表现") && Lists(s.texts(*tabs), "机构评级") &&
               PageList(s, "TGPDynamicReport");
    });

    // Each table tab: its list's headers, the shares' codes and figures to
    // the table's decimals.
    struct Table {
        std::string tab, list;
        std::vector<std::string> headers;
        std::size_t decimals, figures;
        std::string picture;
    };
    const std::vector<Table> tables = {
        // The shares' last closes, runs and changes over 5 to 250 days
        // (SECTORANALYSIS/SA11.xml of the file server).
        {"近期表现",
         "TGPStaticReport",
         {"收盘价", "5日涨幅%", "250日涨幅%"},
         2,
         50,
         "tarsk-board-recent-performance.png"},
        // The latest report of each share (SA01.xml).
        {"财务指标", "TGPStaticReport", {"每股收益", "净资产收益率%"}, 3, 10, ""},
        // The institutions' ratings (STOCKRATING_ALL.DAT), to one decimal.
        {"机构评级", "TGPStockRatingReport", {"平均评级", "可信度"}, 1, 20, "tarsk-board-ratings.png"},
    };
    for (const Table& t : tables) {
        ClickBoardTab(*display, s, t.tab);
        s = Step("tables-" + t.tab, [&](const Screen& s) {
            const ScreenEntry* list = PageList(s, t.list);
            if (!list)
                return false;
            const std::vector<std::string> texts = s.texts(*list);
            return std::all_of(t.headers.begin(), t.headers.end(),
                               [&](const std::string& h) { return Lists(texts, h); }) &&
                   CountOf(texts, IsSixDigitCode) >= 10 &&
                   CountOf(texts, [&](const std::string& x) { return IsFigure(x, t.decimals); }) >= t.figures;
        });
        if (!t.picture.empty())
            display->Screenshot(testkit::binDir().parent_path() / t.picture);
    }

    // Back to the quotes, the first tab.
    ClickBoardTab(*display, s, "行情报价");
    Step("tables-quotes-again", [](const Screen& s) {
        const ScreenEntry* list = PageList(s, "TGPDynamicReport");
        return list && Lists(s.texts(*list), "涨幅%") && !PageList(s, "TGPStockRatingReport");
    });
}

// The pad's component menu: a component of each group opens in its window
// with its layout's widgets showing their data (an index's intraday chart,
// the day's trades, the file server's table of a board, the pushed news).
TEST_F(TablesTour, APadComponentOfEachGroupOpensWithItsLayout) {
    Started("pad-catalogue");
    OpenPad("pad-catalogue");
    Screen s;
    struct Pick {
        std::string group, component;
        std::function<bool(const Screen&)> shows;
    };
    const std::vector<Pick> picks = {
        {"行情图表", "上证指数",
         [](const Screen& s) { return IndexChartsShown(s) == std::set<std::string>{"000001"}; }},
        {"行情图表", "K线与指标",
         [](const Screen& s) {
             // The K-line's panes above the indicator tabs (those that fit,
             // then 其它), which the page paints.
             const std::vector<std::string> tabs = PadWindowTexts(s, "TGPPage");
             return Lists(tabs, "BOLL") && Lists(tabs, "其它") && !PadWindowTexts(s, "TGPKLine").empty();
         }},
        {"报价与成交", "逐笔成交",
         [](const Screen& s) {
             const std::vector<std::string> texts = PadWindowTexts(s, "TGPDealReportList");
             return CountOf(texts, [](const std::string& t) { return t.size() >= 5 && t[2] == ':'; }) >= 5;
         }},
        {"报价与成交", "盘口分时",
         [](const Screen& s) {
             // Under the chart, what is related to the share: the first of
             // the sectors it belongs to chosen, its members listed with
             // their codes and prices.
             const std::vector<std::string> choice = PadWindowTexts(s, "TGPComBoBox");
             const std::vector<std::string> rows = PadWindowTexts(s, "TGPRelateReport");
             return Lists(choice, "选择相关") && choice.size() >= 2 && Lists(rows, "名称") &&
                    CountOf(rows, IsSixDigitCode) >= 3 &&
                    CountOf(rows, [](const std::string& t) { return IsFigure(t, 2); }) >= 3;
         }},
        {"报价列表", "近期表现",
         [](const Screen& s) {
             const std::vector<std::string> texts = PadWindowTexts(s, "TGPStaticReport");
             return Lists(texts, "5日涨幅%") && CountOf(texts, IsSixDigitCode) >= 5;
         }},
        {"报价列表", "沪深A股",
         [](const Screen& s) {
             // The board's rows with their prices.
             const std::vector<std::string> texts = PadWindowTexts(s, "TGPDynamicReport");
             return Lists(texts, "涨幅%") && CountOf(texts, IsSixDigitCode) >= 5 &&
                    CountOf(texts, [](const std::string& t) { return IsFigure(t, 2); }) >= 10;
         }},
        {"资讯与工具", "滚动新闻",
         [](const Screen& s) {
             // The pushed headlines, each a row of its time, title and kind.
             // The bar above names the sectors it switches the list to.
             const std::vector<std::string> texts = PadWindowTexts(s, "TGPNimraScrollNews");
             const std::vector<std::string> bar = PadWindowTexts(s, "TGPScrollNewsToolBar");
             return CountOf(texts, [](const std::string& t) { return t.size() >= 18; }) >= 3 && Lists(bar, "港股新闻");
         }},
    };
    for (const Pick& pick : picks) {
        PickFromPadButton("pad-catalogue", "组件", pick.group);
        if (HasFatalFailure())
            return;
        // The group's menu opens on its first entry.
        s = Step("pad-catalogue-" + pick.group,
                 [&](const Screen& s) { return MenuWith(s, pick.component) != nullptr; });
        const ScreenEntry* menu = MenuWith(s, pick.component);
        ASSERT_TRUE(menu) << s.raw();
        const std::vector<std::string> entries = s.items(*menu);
        const auto at = std::find(entries.begin(), entries.end(), pick.component);
        ASSERT_NE(at, entries.end()) << s.raw();
        for (auto k = entries.begin(); k != at; ++k)
            display->Key(keys::Down);
        display->Key(keys::Return);
        s = Step("pad-catalogue-" + pick.component,
                 [&](const Screen& s) { return s.all("window", "TFormCompositeExt").size() == 1 && pick.shows(s); });
        // Closed again, out of the way of the menu and the next one: a click
        // on its caption past the texts activates it, Alt+F4 closes it.
        const ScreenEntry* window = s.window("TFormCompositeExt");
        ASSERT_TRUE(window) << s.raw();
        display->Click(window->rect.left + 260, window->rect.top + 8);
        Step("pad-catalogue-active-" + pick.component, [](const Screen& s) {
            const ScreenEntry* w = s.window("TFormCompositeExt");
            return w && w->has("active");
        });
        display->Key(keys::F(4), keys::Alt);
        Step("pad-catalogue-closed-" + pick.component, [](const Screen& s) {
            return s.all("window", "TFormCompositeExt").empty() && s.window("TfrmFreePadMain");
        });
    }
}

// 页面 → 打开系统模板 → 大盘指数: the empty first page becomes the
// template's, its four components opening on the four main indices.
TEST_F(TablesTour, APadPageTemplateOpensItsComponents) {
    Started("pad-template");
    OpenPad("pad-template");
    PickFromPadButton("pad-template", "页面", "打开系统模板");
    if (HasFatalFailure())
        return;
    Screen s;
    // The templates' menu opens on its first entry, 看盘.
    s = Step("pad-template-list", [](const Screen& s) {
        const ScreenEntry* m = MenuWith(s, "大盘指数");
        return m && s.items(*m) == std::vector<std::string>{"看盘", "大盘指数", "技术分析"};
    });
    display->Key(keys::Down);
    display->Key(keys::Return);
    s = Step("pad-template-opened", [](const Screen& s) {
        if (s.all("window", "TFormCompositeExt").size() != 4)
            return false;
        return IndexChartsShown(s) == std::set<std::string>{"000001", "399001", "000300", "399006"};
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-pad-template.png");
}

// A+H股 (typed "ahg"): the A shares of the companies listed in Hong Kong
// too on the left, their H shares row for row on the right, each row's
// names the same company.
TEST_F(TablesTour, TheAHPairsShowEachCompanysTwoSharesSideBySide) {
    Started("ah");
    Command("ahg", "A+H股");
    const auto rows = [](const Screen& s, bool AShares) {
        // The name of each row by its top, from the list of that side.
        std::map<int, std::string> names;
        for (const ScreenEntry* list : s.all("object", "TGPAHDynamicReport"))
            if ((list->rect.left == 0) == AShares)
                for (const ScreenEntry* t : s.textEntries(*list))
                    if (t->text == "工商银行" || t->text == "建设银行" || t->text == "中国银行" ||
                        t->text == "中国平安")
                        names[t->rect.top] = t->text;
        return names;
    };
    Screen s = Step("ah-pairs", [&](const Screen& s) {
        const std::map<int, std::string> a = rows(s, true), h = rows(s, false);
        if (a.size() != 4 || h.size() != 4)
            return false;
        // Row for row: the same company at the same height.
        return std::equal(a.begin(), a.end(), h.begin(), [](const auto& x, const auto& y) {
            return std::abs(x.first - y.first) <= 2 && x.second == y.second;
        });
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-ah-pairs.png");
}

// 机构重仓 (typed "jgcc"): the cloud report of the view STRONGHOLDER, the
// shares the funds hold most of with their largest fund holder and their
// holding now and before, in percent, beside their quotes.
TEST_F(TablesTour, TheCloudReportListsTheSharesTheFundsHoldMost) {
    Started("cloud");
    Command("jgcc", "机构重仓");
    Step("cloud-strong-holders", [](const Screen& s) {
        const ScreenEntry* list = PageList(s, "TGPCloudReport");
        if (!list)
            return false;
        const std::vector<std::string> texts = s.texts(*list);
        return Lists(texts, "第一大机构股东") && Lists(texts, "机构持股%") && CountOf(texts, IsSixDigitCode) >= 20 &&
               CountOf(texts, [](const std::string& t) { return t.find("基金管理有限公司") != std::string::npos; }) >=
                   20 &&
               CountOf(texts,
                       [](const std::string& t) {
                           return t.ends_with("%") && IsFigure(t.substr(0, t.size() - 1), 2);
                       }) >= 40 &&
               // and the quotes beside them
               CountOf(texts, [](const std::string& t) { return IsFigure(t, 2); }) >= 20;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-cloud-strong-holders.png");

    // 研报: a share whose code ends in 0 has a research report every day;
    // a click on its picture opens the share's latest views.
    const auto marked = [](const Screen& s) -> std::pair<const ScreenEntry*, const ScreenEntry*> {
        const ScreenEntry* list = PageList(s, "TGPCloudReport");
        const ScreenEntry* header = list ? s.textCell("研报", list) : nullptr;
        if (!header)
            return {};
        for (const ScreenEntry* t : s.textEntries(*list))
            if (IsSixDigitCode(t->text) && t->text.back() == '0' && t->rect.top > header->rect.bottom + 25)
                return {header, t};
        return {};
    };
    // The pictures come with the day's research items, which the list
    // takes up at its next minute's reload: the row's cell is looked at
    // until its picture is drawn.
    const std::filesystem::path shot = testkit::binDir().parent_path() / "tour" / "cloud-research.png";
    const auto drawn = [&](const ScreenEntry& AHeader, const ScreenEntry& ACode) {
        display->Screenshot(shot);
        const QImage image(QString::fromStdString(shot.string()));
        int coloured = 0;
        for (int y = ACode.rect.top; !image.isNull() && y < ACode.rect.bottom; ++y)
            for (int x = AHeader.rect.left - 5; x < AHeader.rect.right + 5; ++x) {
                const QColor c = image.pixelColor(x, y);
                coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80;
            }
        return coloured > 20;
    };
    const Screen s = Step(
        "cloud-research",
        [&](const Screen& s) {
            const auto [header, code] = marked(s);
            return header && code && drawn(*header, *code);
        },
        100s);
    const auto [header, code] = marked(s);
    ASSERT_TRUE(header && code) << s.raw();
    display->Move(header->rect.centreX() - 3, code->rect.centreY());
    display->Click(header->rect.centreX(), code->rect.centreY());
    const std::string title = "OrvaneBrevant数据 ：：最新机构观点 - " + code->text;
    Step(
        "cloud-research-views",
        [&](const Screen& s) {
            const ScreenEntry* w = s.window("TfrmStockAssess");
            return w && w->title.starts_with(title) && s.shows("观点摘要：");
        },
        30s);
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-cloud-research-views.png");
    display->Key(keys::Escape);
    Step("cloud-research-views-closed",
         [](const Screen& s) { return !s.window("TfrmStockAssess") && PageList(s, "TGPCloudReport"); });
}

}  // namespace apptest::tour
