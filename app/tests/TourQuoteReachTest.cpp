// The walk through what a newcomer reaches of a share's pages: the K-line's
// header with the board's figures, years of weekly bars, and the share's
// information page with the sections a user reads there.
#include "app/tests/TourKit.h"
#include "testkit/NumberTexts.h"

#include <chrono>
#include <cstdio>

namespace apptest::tour {

// The browser view of a document of that title (TourQuotesTest.cpp).
const ScreenEntry* Document(const Screen& AScreen, const std::string& ATitle);

namespace {

// The quotes page's objects of a class, as wide as the page.
std::vector<const ScreenEntry*> PageObjects(const Screen& AScreen, std::string_view AClass) {
    std::vector<const ScreenEntry*> out;
    for (const ScreenEntry* e : AScreen.all("object", AClass))
        if (e->rect.width() > 1000)
            out.push_back(e);
    return out;
}

const ScreenEntry* PageObject(const Screen& AScreen, std::string_view AClass) {
    const std::vector<const ScreenEntry*> found = PageObjects(AScreen, AClass);
    return found.empty() ? nullptr : found.front();
}

// The text drawn after a label in an object ("换手" then "1.23%").
std::string TextAfter(const Screen& AScreen, const ScreenEntry& AObject, const std::string& ALabel) {
    const std::vector<std::string> texts = AScreen.texts(AObject);
    const auto it = std::find(texts.begin(), texts.end(), ALabel);
    return it == texts.end() || it + 1 == texts.end() ? std::string() : *(it + 1);
}

// The years the date axis under the K-line's panes names ("22.03", the
// year and month, reads 2022).
std::set<int> YearsShown(const Screen& AScreen) {
    std::set<int> years;
    if (const ScreenEntry* panes = PageObject(AScreen, "TGPKLineContainer"))
        for (const std::string& t : AScreen.texts(*panes))
            if (t.size() == 5 && t[2] == '.' && std::isdigit(static_cast<unsigned char>(t[0])) &&
                std::isdigit(static_cast<unsigned char>(t[1])))
                years.insert(2000 + std::stoi(t.substr(0, 2)));
    return years;
}

// The months the date axis under the K-line's panes names, by the x of
// each label (2022-03 for "22.03").
std::vector<std::pair<int, int>> MonthLabels(const Screen& AScreen) {
    std::vector<std::pair<int, int>> out;
    if (const ScreenEntry* panes = PageObject(AScreen, "TGPKLineContainer"))
        for (const ScreenEntry* e : AScreen.textEntries(*panes)) {
            const std::string& t = e->text;
            if (t.size() == 5 && t[2] == '.' && std::all_of(t.begin(), t.end(), [](char c) {
                    return c == '.' || std::isdigit(static_cast<unsigned char>(c));
                }))
                out.push_back({e->rect.centreX(), (2000 + std::stoi(t.substr(0, 2))) * 100 + std::stoi(t.substr(3))});
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The cross-hair's date box ("2026-1-9(五)") as yyyymm, and its x.
std::optional<std::pair<int, int>> CrossHairMonth(const Screen& AScreen) {
    if (const ScreenEntry* panes = PageObject(AScreen, "TGPKLineContainer"))
        for (const ScreenEntry* e : AScreen.textEntries(*panes)) {
            int y = 0, m = 0, d = 0;
            if (e->text.find('(') != std::string::npos && std::sscanf(e->text.c_str(), "%d-%d-%d", &y, &m, &d) == 3 &&
                y > 1990)
                return std::make_pair(e->rect.centreX(), y * 100 + m);
        }
    return std::nullopt;
}

// The servers' month (UTC+8), yyyymm.
int MarketMonth() {
    const auto day = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now() + std::chrono::hours(8));
    const std::chrono::year_month_day ymd{day};
    return static_cast<int>(ymd.year()) * 100 + static_cast<int>(static_cast<unsigned>(ymd.month()));
}

int MonthsBetween(int AFrom, int ATo) { return (ATo / 100 - AFrom / 100) * 12 + ATo % 100 - AFrom % 100; }

// The lowest and the highest price the K-line's axis and marks name (not
// the dates of the axis under it, "26.11"); 0, 0 without any.
std::pair<double, double> PriceRange(const Screen& AScreen) {
    double low = 0, high = 0;
    if (const ScreenEntry* k = PageObject(AScreen, "TGPKLine"))
        for (const ScreenEntry* e : AScreen.textEntries(*k)) {
            if (e->rect.top >= k->rect.bottom - 20)
                continue;
            const std::string& t = e->text;
            const std::string digits = t.rfind("\u2190", 0) == 0 ? t.substr(3) : t;  // "←15.13"
            char* end = nullptr;
            const double v = testkit::strtodC(digits.c_str(), &end);
            if (end == digits.c_str() || *end != 0 || digits.find('.') == std::string::npos)
                continue;
            low = low == 0 ? v : std::min(low, v);
            high = std::max(high, v);
        }
    return {low, high};
}

double HighestPrice(const Screen& AScreen) { return PriceRange(AScreen).second; }

// How many of the K-line's texts hold a text.
long Count(const Screen& AScreen, const std::string& AText) {
    const ScreenEntry* k = PageObject(AScreen, "TGPKLine");
    if (!k)
        return 0;
    const std::vector<std::string> texts = AScreen.texts(*k);
    return std::count_if(texts.begin(), texts.end(),
                         [&](const std::string& t) { return t.find(AText) != std::string::npos; });
}

}  // namespace

TEST_F(Tour, ANewcomerReadsAShareHeaderHistoryAndInformation) {
    Screen s = Step(
        "reach-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    Command("600000", "浦发银行");
    s = Step("reach-intraday",
             [](const Screen& s) { return MinuteTitle(s) == "600000.SH[浦发银行]" && !s.window("TfrmCommand"); });

    // F5: the K-line, its header signed once and its turnover the board's
    // (the share trades every second, so it is above 0).
    display->Key(keys::F(5));
    s = Step("reach-kline-header", [](const Screen& s) {
        const ScreenEntry* strip = PageObject(s, "TShortNameCodeCtl");
        const ScreenEntry* flow = PageObject(s, "TGPFlowAlign");
        if (!PageObject(s, "TGPKLine") || !strip || !flow)
            return false;
        for (const std::string& t : s.texts(*strip))
            if (t.find("++") != std::string::npos)
                return false;
        const std::string turnover = TextAfter(s, *flow, "换手");
        return turnover.ends_with("%") && testkit::atofC(turnover.c_str()) > 0;
    });
    for (const ScreenEntry* strip : PageObjects(s, "TShortNameCodeCtl"))
        for (const std::string& t : s.texts(*strip))
            EXPECT_EQ(t.find("++"), std::string::npos) << t;

    // The cycle menu's 周线: years of weeks fill the pane, its axis naming
    // three years and more (a year of day bars made a year of weeks).
    const ScreenEntry* kline = PageObject(s, "TGPKLine");
    ASSERT_TRUE(kline) << s.raw();
    const auto offersCycle = [](const Screen& s) { return MenuOffers(s, "日线"); };
    for (int k = 0; k < 3; ++k) {
        display->Click(kline->rect.centreX(), kline->rect.centreY(), 3);
        if (offersCycle(rig.WaitForScreen(offersCycle, 8s)))
            break;
    }
    PickMenuEntry(Step("reach-kline-menu", offersCycle), "日线");
    Step("reach-cycle-menu", [](const Screen& s) { return MenuWith(s, "周线") && MenuWith(s, "年线"); });
    // The sub-menu opens on its first entry, 日线.
    display->Key(keys::Down);
    display->Key(keys::Return);
    s = Step("reach-weekly-kline", [](const Screen& s) {
        const ScreenEntry* k = PageObject(s, "TGPKLine");
        if (!k || s.window("QMenu"))
            return false;
        const std::vector<std::string> texts = s.texts(*k);
        const bool weekly = std::find(texts.begin(), texts.end(), "周线") != texts.end();
        // Until the back-fill has brought the weeks that fill the pane.
        const std::vector<std::pair<int, int>> labels = MonthLabels(s);
        return weekly && YearsShown(s).size() >= 3 && !labels.empty() &&
               labels.front().first < k->rect.left + k->rect.width() / 8 &&
               labels.back().first > k->rect.right - k->rect.width() / 8;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-kline-weekly.png");
    // The weeks fill the pane once the back-fill has brought them: the axis
    // names months from its left edge to the newest ones at its right edge
    // (the newest weeks once ran off it, and a monthly chart started
    // mid-pane).
    const std::vector<std::pair<int, int>> labels = MonthLabels(s);
    ASSERT_GE(labels.size(), 6u) << s.raw();
    const ScreenEntry* weekly = PageObject(s, "TGPKLine");
    ASSERT_TRUE(weekly);
    const ScreenRect pane = weekly->rect;  // the screen it is in is replaced below
    EXPECT_LT(labels.front().first, weekly->rect.left + weekly->rect.width() / 8) << s.raw();
    EXPECT_GT(labels.back().first, weekly->rect.right - weekly->rect.width() / 8) << s.raw();
    EXPECT_LE(MonthsBetween(labels.back().second, MarketMonth()), 2) << s.raw();
    // The cross-hair left where the menu was opened names a date between
    // the axis labels around it (it kept the newest week's date while the
    // weeks arrived under it).
    const std::optional<std::pair<int, int>> hair = CrossHairMonth(s);
    ASSERT_TRUE(hair) << s.raw();
    const auto after = std::upper_bound(labels.begin(), labels.end(), std::make_pair(hair->first, 0));
    ASSERT_TRUE(after != labels.begin() && after != labels.end()) << s.raw();
    EXPECT_GE(hair->second, std::prev(after)->second) << s.raw();
    EXPECT_LE(hair->second, after->second) << s.raw();

    // The space bar adjusts the bars for the share's payouts: backward
    // first, named on the info line, each ex-date in view marked "┏" above
    // its bar, the later prices raised by what was paid out before them;
    // then forward (the marks "┓", the earlier prices lowered), then none.
    const double raw = HighestPrice(s), rawLow = PriceRange(s).first;
    ASSERT_GT(rawLow, 0) << s.raw();
    // A click on the plot gives the K-line the keys.
    display->Click(pane.left + 40, pane.bottom - 40);
    display->Key(' ');
    s = Step("reach-kline-backward-adjusted", [raw](const Screen& s) {
        return Count(s, "向后复权") > 0 && Count(s, "┏") >= 1 && HighestPrice(s) > raw * 1.05;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-kline-adjusted.png");
    display->Key(' ');
    s = Step("reach-kline-forward-adjusted", [raw](const Screen& s) {
        return Count(s, "向前复权") > 0 && Count(s, "┓") >= 1 && Count(s, "┏") == 0 && HighestPrice(s) < raw;
    });
    display->Key(' ');
    s = Step("reach-kline-unadjusted", [raw](const Screen& s) {
        return Count(s, "向后复权") == 0 && Count(s, "向前复权") == 0 && Count(s, "┏") >= 1 &&
               std::fabs(HighestPrice(s) - raw) < 0.01;
    });
    // The chart's menu chooses the same: 向前复权.
    const auto offersAdjustment = [](const Screen& s) { return MenuOffers(s, "向前复权"); };
    for (int k = 0; k < 3; ++k) {
        display->Click(pane.left + 40, pane.bottom - 40, 3);
        if (offersAdjustment(rig.WaitForScreen(offersAdjustment, 8s)))
            break;
    }
    PickMenuEntry(Step("reach-kline-adjustment-menu", offersAdjustment), "向前复权");
    s = Step("reach-kline-forward-by-menu", [raw](const Screen& s) {
        return !s.window("QMenu") && Count(s, "向前复权") > 0 && HighestPrice(s) < raw;
    });
    PickMenuEntry(Step("reach-kline-adjustment-menu-again",
                       [&](const Screen& s) {
                           if (!offersAdjustment(s))
                               display->Click(pane.left + 40, pane.bottom - 40, 3);
                           return offersAdjustment(s);
                       }),
                  "不复权");
    // 任意复权: a click on the first mark in view adjusts backward from its
    // date only: that mark and the later ones pressed (their red), the
    // prices since raised by what was paid out since (those before it
    // kept) and no chart-wide mode named.
    s = Step("reach-kline-marks", [raw](const Screen& s) {
        return !s.window("QMenu") && Count(s, "向前复权") == 0 && std::fabs(HighestPrice(s) - raw) < 0.01;
    });
    const ScreenEntry* chart = PageObject(s, "TGPKLine");
    ASSERT_TRUE(chart);
    const ScreenEntry* mark = nullptr;
    for (const ScreenEntry* e : s.textEntries(*chart))
        if (e->text == "┏" && (!mark || e->rect.left < mark->rect.left))
            mark = e;
    ASSERT_TRUE(mark) << s.raw();
    const ScreenRect at = mark->rect;
    display->Click(at.centreX(), at.centreY());
    s = Step("reach-kline-adjusted-from-a-mark", [raw, rawLow](const Screen& s) {
        const auto [low, high] = PriceRange(s);
        return Count(s, "向后复权") == 0 && Count(s, "┏") >= 1 && high >= raw - 0.005 && low >= rawLow - 0.005 &&
               (high > raw + 0.005 || low > rawLow + 0.005);
    });
    const auto marked = testkit::binDir().parent_path() / "tour" / "reach-kline-mark-pressed.png";
    display->Screenshot(marked);
    EXPECT_GT(ColourShare(QImage(QString::fromStdString(marked.string())), at, 0xFF5252), 0.05) << s.raw();

    // The chart's toolbar: 叠加 → 叠加指数 draws the share's index over the
    // bars, its name in the legend.
    const ScreenEntry* tools = PageObject(s, "TGPToolBar");
    ASSERT_TRUE(tools) << s.raw();
    const ScreenEntry* overlay = nullptr;
    for (const ScreenEntry* e : s.textEntries(*tools))
        if (e->text == "叠加")
            overlay = e;
    ASSERT_TRUE(overlay) << s.raw();
    display->Click(overlay->rect.centreX(), overlay->rect.centreY());
    PickMenuEntry(Step("reach-kline-overlay-menu", [](const Screen& s) { return MenuOffers(s, "叠加指数"); }),
                  "叠加指数");
    s = Step("reach-kline-index-overlay",
             [](const Screen& s) { return !s.window("QMenu") && Count(s, "上证指数") > 0; });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-kline-overlay.png");

    // F10 on the share: its information page with a company's sections in
    // their order, their headings in the page's blue.
    display->Key(keys::F(10));
    s = Step("reach-information-page", [](const Screen& s) {
        const ScreenEntry* page = s.window("PagrBrowserDialog");
        const ScreenEntry* document = Document(s, "600000.SH 浦发银行 个股资料");
        if (!page || !page->has("active") || !document)
            return false;
        std::size_t at = document->text.find("浦发银行 (600000.SH)");
        for (const char* section : {"公司概况", "主营业务", "股本结构", "十大股东", "分红送转", "财务摘要", "近期行情"})
            if (at == std::string::npos ||
                (at = document->text.find(std::string("\n") + section, at)) == std::string::npos)
                return false;
        return true;
    });
    const ScreenEntry* page = Document(s, "600000.SH 浦发银行 个股资料");
    ASSERT_TRUE(page) << s.raw();
    const auto picture = testkit::binDir().parent_path() / "tour" / "reach-information-painted.png";
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(picture);
            return ColourShare(QImage(QString::fromStdString(picture.string())), page->rect, 0x1F4E8C) > 0.002;
        },
        15s))
        << s.raw();
    display->Key(keys::F(4), keys::Alt);
    Step("reach-information-closed", [](const Screen& s) { return !s.window("PagrBrowserDialog"); });
}

}  // namespace apptest::tour

namespace apptest::tour {
namespace {

bool Has(const std::vector<std::string>& ATexts, const std::string& AText) {
    return std::find(ATexts.begin(), ATexts.end(), AText) != ATexts.end();
}

// The sector page's switch bar: each sector shown there becomes a tab, a
// tab shows its sector in the list again, and "开" opens the sector tree.
TEST_F(Tour, TheSectorPageKeepsTheSectorsVisitedAsTabs) {
    Step(
        "sectors-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    const auto tabs = [](const Screen& s) {
        const ScreenEntry* bar = s.object("TGPSectorSwitchBar");
        return bar ? s.texts(*bar) : std::vector<std::string>{};
    };
    // The six-digit codes the list shows: Shanghai's start with 6.
    const auto codes = [](const Screen& s) { return QuoteListCodes(s); };
    const auto onlyShanghai = [&](const Screen& s) {
        const std::vector<std::string> c = codes(s);
        return !c.empty() && std::all_of(c.begin(), c.end(), [](const std::string& t) { return t[0] == '6'; });
    };
    const auto withShenzhen = [&](const Screen& s) {
        const std::vector<std::string> c = codes(s);
        return std::any_of(c.begin(), c.end(), [](const std::string& t) { return t[0] == '0' || t[0] == '3'; });
    };
    Command("60", "沪深A股");
    Step("sectors-all-a", [&](const Screen& s) { return Has(tabs(s), "全部A股") && withShenzhen(s); });
    Command("61", "上证A股");
    Screen s = Step("sectors-shanghai-a", [&](const Screen& s) {
        return Has(tabs(s), "全部A股") && Has(tabs(s), "上证A股") && onlyShanghai(s);
    });
    // The first tab: the whole market's list again.
    const ScreenEntry* bar = s.object("TGPSectorSwitchBar");
    ASSERT_TRUE(bar) << s.raw();
    for (const ScreenEntry* t : s.textEntries(*bar))
        if (t->text == "全部A股")
            display->Click(t->rect.centreX(), t->rect.centreY());
    Step("sectors-tab-back", [&](const Screen& s) { return withShenzhen(s); });
    // "开" shows the sector tree beside the list, and then reads "关".
    s = rig.Dump();
    bar = s.object("TGPSectorSwitchBar");
    ASSERT_TRUE(bar) << s.raw();
    for (const ScreenEntry* t : s.textEntries(*bar))
        if (t->text == "开")
            display->Click(t->rect.centreX(), t->rect.centreY());
    Step("sectors-tree-open", [&](const Screen& s) { return s.object("TGPSectorTree") && Has(tabs(s), "关"); });
}

}  // namespace
}  // namespace apptest::tour

namespace apptest::tour {
namespace {

// The K-line page's indicator panes (those as wide as the page).
std::vector<const ScreenEntry*> IndexPanes(const Screen& AScreen) {
    std::vector<const ScreenEntry*> out;
    for (const ScreenEntry* e : AScreen.all("object", "TGPKLineIndex"))
        if (e->rect.width() > 1000)
            out.push_back(e);
    return out;
}

// The indicator pane whose texts hold one that starts with ATitle.
const ScreenEntry* IndexPaneWith(const Screen& AScreen, const std::string& ATitle) {
    for (const ScreenEntry* p : IndexPanes(AScreen))
        for (const std::string& t : AScreen.texts(*p))
            if (t.rfind(ATitle, 0) == 0)
                return p;
    return nullptr;
}

// The number after a label in a pane ("溢价指数 135.20" or "溢价指数" then "135.20").
double NumberAfter(const Screen& AScreen, const ScreenEntry& APane, const std::string& ALabel) {
    const std::vector<std::string> texts = AScreen.texts(APane);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i].rfind(ALabel, 0) == 0) {
            const std::string rest = texts[i].size() > ALabel.size() ? texts[i].substr(ALabel.size())
                                     : i + 1 < texts.size()          ? texts[i + 1]
                                                                     : std::string();
            return testkit::atofC(rest.c_str());
        }
    return 0;
}

}  // namespace

// An index's K-line: the indicator tabs' 估值指标 shows the AH premium
// index in a pane of its own; back on 指标, a five-minute chart and the
// smart input's XHXTDKCL give a pane the CSI 300's five-minute candles with
// their long and short marks.
TEST_F(Tour, TheIndexPanesShowTheAHPremiumAndTheFiveMinuteSignals) {
    Step(
        "panes-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    Command("000300", "沪深300");
    Step("panes-intraday", [](const Screen& s) { return MinuteTitle(s).rfind("000300.SH", 0) == 0; });
    display->Key(keys::F(5));
    // The tabs under the panes (their texts are painted on the page).
    Screen s = Step("panes-kline", [](const Screen& s) {
        return PageObject(s, "TGPKLine") && PageObject(s, "TGPKLineIndexTabContainer") && s.textCell("估值指标");
    });
    const auto clickTab = [&](const Screen& AShown, const std::string& ACaption) {
        const ScreenEntry* t = AShown.textCell(ACaption);
        ASSERT_TRUE(t) << "no tab " << ACaption << "\n" << AShown.raw();
        display->Click(t->rect.centreX(), t->rect.centreY());
    };
    clickTab(s, "估值指标");
    s = Step("panes-ah-premium", [](const Screen& s) {
        const ScreenEntry* p = IndexPaneWith(s, "溢价指数");
        return p && NumberAfter(s, *p, "溢价指数") > 50;
    });
    const ScreenEntry* ah = IndexPaneWith(s, "溢价指数");
    ASSERT_TRUE(ah) << s.raw();
    // The premium sits near its base of 100 and above it.
    EXPECT_GT(NumberAfter(s, *ah, "溢价指数"), 90) << s.raw();
    EXPECT_LT(NumberAfter(s, *ah, "溢价指数"), 200) << s.raw();
    const ScreenRect ahRect = ah->rect;
    const auto premium = testkit::binDir().parent_path() / "tour" / "panes-ah-premium-line.png";
    display->Screenshot(premium);
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-kline-ah-premium.png");
    // The premium's line, in the overlay's first colour, crosses the pane.
    EXPECT_GT(ColourShare(QImage(QString::fromStdString(premium.string())), ahRect, 0xFFFF00), 0.002) << s.raw();

    // 指标 again: the panes chosen before, free to change.
    clickTab(s, "指标");
    s = Step("panes-custom", [](const Screen& s) { return !IndexPaneWith(s, "AH溢价"); });
    const ScreenEntry* kline = PageObject(s, "TGPKLine");
    ASSERT_TRUE(kline) << s.raw();
    const ScreenRect chart = kline->rect;
    const auto offersCycle = [](const Screen& s) { return MenuOffers(s, "日线"); };
    for (int k = 0; k < 3; ++k) {
        display->Click(chart.centreX(), chart.centreY(), 3);
        if (offersCycle(rig.WaitForScreen(offersCycle, 8s)))
            break;
    }
    PickMenuEntry(Step("panes-kline-menu", offersCycle), "日线");
    s = Step("panes-cycle-menu", [](const Screen& s) { return MenuWith(s, "5分钟线"); });
    // The sub-menu opens on its first entry.
    const ScreenEntry* cycles = MenuWith(s, "5分钟线");
    ASSERT_TRUE(cycles) << s.raw();
    int downs = -1;
    for (int c : cycles->children) {
        const ScreenEntry& e = s.entries()[std::size_t(c)];
        if (e.kind != "item" || e.has("disabled") || e.text == "-" || e.text.empty())
            continue;
        ++downs;
        if (e.text == "5分钟线")
            break;
    }
    for (int k = 0; k < downs; ++k)
        display->Key(keys::Down);
    display->Key(keys::Return);
    Step("panes-five-minutes", [](const Screen& s) {
        const ScreenEntry* k = PageObject(s, "TGPKLine");
        return k && !s.window("QMenu") && Has(s.texts(*k), "5分钟线");
    });
    Command("xhxtdkcl", "现货形态多空策略");
    s = Step("panes-signals", [](const Screen& s) {
        const ScreenEntry* p = IndexPaneWith(s, "现货形态多空策略");
        if (!p)
            return false;
        const std::vector<std::string> texts = s.texts(*p);
        const bool marks = Has(texts, "L") || Has(texts, "S");
        return marks && std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
                   return t.find("参数(2,15,40,10)") != std::string::npos;
               });
    });
    const ScreenEntry* signals = IndexPaneWith(s, "现货形态多空策略");
    ASSERT_TRUE(signals) << s.raw();
    const auto picture = testkit::binDir().parent_path() / "tour" / "panes-signals-candles.png";
    display->Screenshot(picture);
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-kline-bs-signals.png");
    // The pane draws the candles, rising ones in the rise colour.
    EXPECT_GT(ColourShare(QImage(QString::fromStdString(picture.string())), signals->rect, 0xFF5252), 0.002) << s.raw();
}

}  // namespace apptest::tour

namespace apptest::tour {
namespace {

// The six-digit codes a list object shows, in its order.
std::vector<std::string> CodesIn(const Screen& AScreen, std::string_view AClass) {
    std::vector<std::string> out;
    if (const ScreenEntry* list = AScreen.object(AClass))
        for (const std::string& t : AScreen.texts(*list))
            if (t.size() == 6 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
                out.push_back(t);
    return out;
}

}  // namespace

// 强势股: the CSI 300's intraday chart over an empty list; a stretch of the
// morning dragged out on the chart fills the list with the index's members
// that rose most over it, ranked by their change over the stretch.
TEST_F(Tour, AStretchDraggedOnTheChartListsTheStrongestSharesOverIt) {
    Step(
        "strong-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    Command("qsg", "强势股");
    Screen s = Step("strong-page", [](const Screen& s) {
        const ScreenEntry* list = s.object("TGPStrongStocksReport");
        return list && Has(s.texts(*list), "区间涨幅%") && MinuteTitle(s).rfind("000300.SH", 0) == 0;
    });
    EXPECT_TRUE(CodesIn(s, "TGPStrongStocksReport").empty()) << s.raw();
    const ScreenEntry* chart = nullptr;
    for (const ScreenEntry* m : s.all("object", "TGPMinute"))
        if (!chart || m->rect.width() > chart->rect.width())
            chart = m;
    ASSERT_TRUE(chart) << s.raw();
    // From just after the open to the latest minute traded (the market's
    // clock stands at 10:00 in the walks), inside the plot right of the
    // price axis.
    const ScreenRect plot = chart->rect;
    display->Drag(plot.left + 75, plot.top + plot.height() / 3, plot.left + 210, plot.top + plot.height() / 2);
    s = Step("strong-ranked", [](const Screen& s) { return CodesIn(s, "TGPStrongStocksReport").size() >= 10; });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-strong-stocks.png");
    const std::vector<std::string> codes = CodesIn(s, "TGPStrongStocksReport");
    ASSERT_GE(codes.size(), 10u) << s.raw();
    // The statistics of the stretch beside the chart.
    EXPECT_TRUE(s.shows("startdate") || s.object("TGPAreaStatObject")) << s.raw();
}

}  // namespace apptest::tour

namespace apptest::tour {

// F2 on a share, the tab 成交笔数: each trade record with its time to the
// second, price, volume and the number of trades in it (the stand-in's
// counts, so not all ones); the tab 题材 lists the share's subjects and a
// chosen subject's tracking comments; the tab 个股资讯 the share's news; F2
// brings the trade-by-trade list back and F2 again hides the lists.
TEST_F(Tour, TheTradeCountsTabListsEachRecordWithItsTrades) {
    Step(
        "counts-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    Command("600000", "浦发银行");
    Step("counts-intraday", [](const Screen& s) { return MinuteTitle(s) == "600000.SH[浦发银行]"; });
    display->Key(keys::F(2));
    Screen s = Step("counts-deal-list",
                    [](const Screen& s) { return s.object("TAutoTabContainerExt") && s.object("TGPDealReportList"); });
    ClickDealTab(s, "成交笔数");
    if (HasFatalFailure())
        return;
    s = Step("counts-tab", [](const Screen& s) {
        const ScreenEntry* list = s.object("TMinuteDealReaport");
        if (!list || list->rect.width() < 200)
            return false;
        const std::vector<std::string> texts = s.texts(*list);
        const long times = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.size() == 8 && t[2] == ':' && t[5] == ':';
        });
        // Counts are whole numbers right of the volumes; some above 1.
        const long counts = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return !t.empty() && t.size() <= 3 && std::all_of(t.begin(), t.end(), ::isdigit) && std::stoi(t) > 1;
        });
        return times >= 5 && counts >= 3;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-trade-counts.png");
    // The last tab, 题材: the share's three to five subjects from the
    // stand-in's subject service, each row painted under the list's header.
    ClickDealTab(s, "题材");
    if (HasFatalFailure())
        return;
    s = Step("counts-subjects", [](const Screen& s) {
        static const char* const themes[] = {"5G商用",   "新能源汽车", "国企改革", "人工智能", "半导体国产替代",
                                             "数字经济", "高股息",     "并购重组", "一带一路", "消费复苏"};
        const ScreenEntry* list = s.object("TGPSubject");
        if (!list || list->rect.width() < 200)
            return false;
        const std::vector<std::string> texts = s.texts(*list);
        const long rows = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return std::find(std::begin(themes), std::end(themes), t) != std::end(themes);
        });
        return std::find(texts.begin(), texts.end(), "题材列表") != texts.end() && rows >= 3;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-subjects.png");
    // A click on another subject than the first: its dated tracking
    // comments below the list.
    const ScreenEntry* subjects = s.object("TGPSubject");
    ASSERT_TRUE(subjects) << s.raw();
    std::vector<const ScreenEntry*> names;
    for (const ScreenEntry* t : s.textEntries(*subjects))
        if (t->rect.top > subjects->rect.top + 22 && t->rect.left < subjects->rect.left + 150)
            names.push_back(t);
    ASSERT_GE(names.size(), 2u) << s.raw();
    const std::string subject = names[1]->text;
    display->Click(names[1]->rect.centreX(), names[1]->rect.centreY());
    s = Step("counts-subject-tracking", [&](const Screen& s) {
        const ScreenEntry* track = s.object("TGPSubjectTrack");
        if (!track || track->rect.width() < 200)
            return false;
        const std::vector<std::string> texts = s.texts(*track);
        const long dated = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.size() == 10 && t[4] == '-' && t[7] == '-';
        });
        const long ofTheSubject = std::count_if(texts.begin(), texts.end(),
                                                [&](const std::string& t) { return t.rfind(subject + "：", 0) == 0; });
        return std::find(texts.begin(), texts.end(), "追踪点评") != texts.end() && dated >= 1 && ofTheSubject >= 1;
    });
    // The last tab, 个股资讯: the share's real-time news under its name.
    ClickDealTab(s, "个股资讯");
    if (HasFatalFailure())
        return;
    s = Step("counts-share-news", [](const Screen& s) {
        const ScreenEntry* news = s.object("TGPScrollNews");
        if (!news || news->rect.width() < 200)
            return false;
        const std::vector<std::string> texts = s.texts(*news);
        const long headlines = std::count_if(texts.begin(), texts.end(),
                                             [](const std::string& t) { return t.rfind("浦发银行：", 0) == 0; });
        return std::find(texts.begin(), texts.end(), "标题") != texts.end() && headlines >= 5;
    });
    display->Key(keys::F(2));
    Step("counts-f2-trade-by-trade",
         [](const Screen& s) { return s.object("TGPDealReportList") && !s.object("TMinuteDealReaport"); });
    display->Key(keys::F(2));
    Step("counts-f2-hidden", [](const Screen& s) {
        return !s.object("TAutoTabContainerExt") && !s.object("TGPDealReportList") && s.object("TGPMinute");
    });
}

}  // namespace apptest::tour

namespace apptest::tour {

// 板块轮动: the market's K-line over the industry indices' rotation map,
// each member's name in the chart's margin and its row of coloured days
// (the data broker's history, smoothed), the strongest of the latest day
// first.
TEST_F(Tour, TheRotationMapColoursEachIndustryDayByDay) {
    Step(
        "rotation-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    Command("bkld", "板块轮动");
    // The members' names in the margin ("上证能源", "深证金融", ...).
    const auto names = [](const Screen& s) {
        long n = 0;
        if (const ScreenEntry* map = s.object("TGPSectorMapReport"))
            for (const std::string& t : s.texts(*map))
                n += t.rfind("上证", 0) == 0 || t.rfind("深证", 0) == 0;
        return n;
    };
    Screen s = Step("rotation-map", [&](const Screen& s) {
        return s.object("TGPKLine") && s.object("TGPSectorMapReport") && names(s) >= 5;
    });
    const ScreenEntry* map = s.object("TGPSectorMapReport");
    ASSERT_TRUE(map) << s.raw();
    const ScreenRect cells = map->rect;
    const auto picture = testkit::binDir().parent_path() / "tour" / "rotation-map-cells.png";
    // The cells come once the history is stored: the rise and fall bands.
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(picture);
            const QImage shot(QString::fromStdString(picture.string()));
            const double rise = ColourShare(shot, cells, 0xE50C0C) + ColourShare(shot, cells, 0xFF9C7F) +
                                ColourShare(shot, cells, 0xFFDCC4) + ColourShare(shot, cells, 0xAA0000);
            const double fall = ColourShare(shot, cells, 0x00E59E) + ColourShare(shot, cells, 0x00A46D) +
                                ColourShare(shot, cells, 0x8FFDD2) + ColourShare(shot, cells, 0x005534);
            return rise > 0.05 && fall > 0.05;
        },
        40s))
        << s.raw();
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-rotation-map.png");
}

}  // namespace apptest::tour

namespace apptest::tour {

// 分析师评级: the ranked analysts' latest ratings from the cloud store's
// view, each share with its institution, analyst, rating word, EPS
// forecast and target-price range beside its quotes.
TEST_F(Tour, TheAnalystRatingsListEachSharesLatestRating) {
    Step(
        "celvis-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    Command("fxspj", "分析师评级");
    static const char* const kWords[] = {"强烈看涨", "看涨", "看平", "看跌", "强烈看跌"};
    Screen s = Step("celvis-list", [](const Screen& s) {
        const ScreenEntry* list = s.object("TGPCelvisReport");
        if (!list)
            return false;
        const std::vector<std::string> texts = s.texts(*list);
        const long codes = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.size() == 6 && std::all_of(t.begin(), t.end(), ::isdigit);
        });
        const long words = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return std::find(std::begin(kWords), std::end(kWords), t) != std::end(kWords);
        });
        // The target prices: ranges "12.5~15" (a row's number would be a
        // bare whole number).
        const long ranges = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            const size_t tilde = t.find('~');
            return tilde != std::string::npos && tilde > 0 && std::isdigit(static_cast<unsigned char>(t[0])) &&
                   tilde + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[tilde + 1]));
        });
        return Has(texts, "分析师") && Has(texts, "预测EPS") && Has(texts, "目标价") && codes >= 10 && words >= 10 &&
               ranges >= 5;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-analyst-ratings.png");
}

}  // namespace apptest::tour

namespace apptest::tour {

namespace {

// How many texts of an object begin with a text.
long Starting(const Screen& AScreen, const ScreenEntry& AObject, const std::string& AHead) {
    const std::vector<std::string> texts = AScreen.texts(AObject);
    return std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(AHead, 0) == 0; });
}

}  // namespace

// 环球视野: the main indices of both markets, Hong Kong's blue chips and the
// main exchange rates with their changes in one list, each group under its
// sub-title and numbered from 1 again; a tab of a known sector lists it
// alone.
TEST_F(Tour, TheGlobalViewListsEachMarketUnderItsSubTitle) {
    Step(
        "global-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    Command("hqsy", "环球视野");
    Screen s = Step("global-overview", [](const Screen& s) {
        const ScreenEntry* list = s.object("TGPSubTitleDynamicReport");
        if (!list)
            return false;
        const std::vector<std::string> texts = s.texts(*list);
        // Each group numbered from 1: three rows numbered 1.
        const long ones = std::count(texts.begin(), texts.end(), std::string("1"));
        // The quotes of all three groups: prices to two decimals.
        const long prices = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            const size_t dot = t.find('.');
            return dot != std::string::npos && dot > 0 && t.size() == dot + 3 &&
                   std::all_of(t.begin(), t.end(),
                               [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
        });
        // The exchange rates at four decimals, each with its change (a
        // value without a format reads "-").
        const long rates = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            const size_t dot = t.find('.');
            return dot != std::string::npos && dot > 0 && t.size() == dot + 5 &&
                   std::all_of(t.begin(), t.end(),
                               [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
        });
        const auto group = std::find(texts.begin(), texts.end(), "主要汇率");
        const bool changes =
            group != texts.end() && std::none_of(group, texts.end(), [](const std::string& t) { return t == "-"; });
        return Has(texts, "中国内地主要指数") && Has(texts, "香港主要指数") && Has(texts, "香港蓝筹股") &&
               Has(texts, "主要汇率") && Has(texts, "上证指数") && Has(texts, "恒生指数") && Has(texts, "汇丰控股") &&
               Has(texts, "美元指数") && ones >= 4 && prices >= 24 && rates >= 4 && changes;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-global-view.png");
    const ScreenEntry* tabs = s.object("TGPGlobalViewTabContainer");
    ASSERT_TRUE(tabs) << s.raw();
    const ScreenEntry* tab = s.textCell("港股指数", tabs);
    ASSERT_TRUE(tab) << s.raw();
    display->Click(tab->rect.centreX(), tab->rect.centreY());
    Step("global-hong-kong-indices", [](const Screen& s) {
        const ScreenEntry* list = s.object("TGPSubTitleDynamicReport");
        if (!list)
            return false;
        const std::vector<std::string> texts = s.texts(*list);
        return Has(texts, "恒生科技指数") && !Has(texts, "香港蓝筹股") && !Has(texts, "上证指数");
    });
}

// 资讯频道: today's important news behind the first tab, the world's news
// behind its own (the stand-in's news server), and beside them a share's
// headlines under its short name (its realnews server).
TEST_F(Tour, TheNewsChannelsAndAShareNewsListTheirHeadlines) {
    Step(
        "channels-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    Command("zxpd", "资讯频道");
    Screen s = Step("channels-today", [](const Screen& s) {
        long today = 0;
        for (const ScreenEntry* list : s.all("object", "TGPScrollNews"))
            today += Starting(s, *list, "今日要闻·");
        const ScreenEntry* named = s.object("TGPStockNewsReport");
        return today >= 5 && named && Starting(s, *named, "浦发银行：") >= 5;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-news-channels.png");
    const ScreenEntry* tabs = s.object("TAutoTabContainer");
    ASSERT_TRUE(tabs) << s.raw();
    const ScreenEntry* tab = s.textCell("全球", tabs);
    ASSERT_TRUE(tab) << s.raw();
    display->Click(tab->rect.centreX(), tab->rect.centreY());
    Step("channels-global", [](const Screen& s) {
        long global = 0, today = 0;
        for (const ScreenEntry* list : s.all("object", "TGPScrollNews")) {
            global += Starting(s, *list, "全球·");
            today += Starting(s, *list, "今日要闻·");
        }
        return global >= 5 && today == 0;
    });
}

}  // namespace apptest::tour
