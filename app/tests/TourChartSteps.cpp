// The quotes' walk: its K-line and intraday chart steps.
#include "app/tests/TourKit.h"
#include "testkit/NumberTexts.h"

namespace apptest::tour {

// Kinds 41 to 44 of the indicators read another security. On 600000.SH's
// K-line, SZGGSBL (the initials of 上涨个股数比例) puts the ratio of rising
// shares into a pane: its values come from the stand-in's breadth security
// 881001.ZL through the price pane's data object, so its title shows the
// ratio of the bar under the view, in per cent between 0 and 100.
void Tour::BreadthIndicatorPane() {
    // The quotes page's charts, as wide as the page (the pad's components
    // left open show charts of their own).
    const auto pageObjects = [](const Screen& s, std::string_view AClass) {
        std::vector<const ScreenEntry*> out;
        for (const ScreenEntry* e : s.all("object", AClass))
            if (e->rect.width() > 1000)
                out.push_back(e);
        return out;
    };
    const auto pagePanes = [&](const Screen& s) { return pageObjects(s, "TGPKLineIndex"); };
    const auto onKLine = [&](const Screen& s) {
        return !pageObjects(s, "TGPKLine").empty() && pageObjects(s, "TGPMinute").empty();
    };
    TypeIntoSmartInput("600000");
    Step("breadth-smart-input", [](const Screen& s) {
        const ScreenEntry* edit = InWindow(s, "QLineEdit", "TfrmCommand");
        return edit && edit->text == "600000";
    });
    display->Key(keys::Return);
    Step("breadth-intraday",
         [](const Screen& s) { return MinuteTitle(s) == "600000.SH[浦发银行]" && !s.window("TfrmCommand"); });
    display->Key(keys::F(5));
    Screen shown = Step("breadth-kline", [&](const Screen& s) { return onKLine(s) && pagePanes(s).size() == 3; });
    // The lowest pane closed, the indicator chosen takes it and shows it again.
    ASSERT_EQ(pagePanes(shown).size(), 3u) << shown.raw();
    CloseLowestPane(pagePanes(shown));
    Step("breadth-pane-closed", [&](const Screen& s) { return pagePanes(s).size() == 2; });
    Command("szggsbl", "上涨个股数比例");
    // The closed pane back with the chosen indicator of the breadth
    // security, its title and its fixed scale (0 to 100 per cent).
    Step("kline-breadth-pane", [&](const Screen& s) {
        if (s.window("TfrmCommand"))
            return false;
        for (const ScreenEntry* pane : pagePanes(s)) {
            const std::vector<std::string> texts = s.texts(*pane);
            const auto has = [&](const char* AText) {
                return std::find_if(texts.begin(), texts.end(),
                                    [&](const std::string& t) { return t.rfind(AText, 0) == 0; }) != texts.end();
            };
            // The ratio of the bar under the view, read from the breadth's
            // days (":56.20%").
            const bool valued = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
                if (t.size() < 3 || t.front() != ':' || t.back() != '%')
                    return false;
                const double v = testkit::atofC(t.c_str() + 1);
                return v > 0 && v < 100;
            });
            if (has("上涨个股数比例") && has("100.00%") && valued)
                return pagePanes(s).size() == 3;
        }
        return false;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-kline-breadth.png");
    display->Key(keys::F(5));
    Step("breadth-back-to-intraday",
         [&](const Screen& s) { return !pageObjects(s, "TGPMinute").empty() && pageObjects(s, "TGPKLine").empty(); });
}

// 600000's K-line and its menu's research overlays: 显示目标价 draws the
// analysts' target prices across the price pane, labelled at its right;
// 显示机构观点红绿灯 marks the rating changes above their bars, 显示信息地雷
// the share's news items under theirs, each from the stand-in's servers.
void Tour::ResearchOverlays() {
    Command("600000", "浦发银行");
    Screen s = Step("research-share", [](const Screen& s) {
        return !s.window("TfrmCommand") && (MinuteTitle(s) == "600000.SH[浦发银行]" || MasterPageObject(s, "TGPKLine"));
    });
    // The intraday chart's menu turns to the K-line (its first entry), also
    // while a pad window of an earlier step holds the keys.
    if (const ScreenEntry* minute = MasterPageObject(s, "TGPMinute"); minute && !MasterPageObject(s, "TGPKLine")) {
        display->Click(minute->rect.centreX(), minute->rect.centreY(), 3);
        const Screen menu = Step("research-intraday-menu", [](const Screen& s) {
            const ScreenEntry* m = s.window("QMenu");
            return m && !s.items(*m).empty() && s.items(*m).front() == "K线图";
        });
        if (const ScreenEntry* m = menu.window("QMenu"))
            display->Move(m->rect.left - 40, m->rect.top - 40);
        display->Key(keys::Down);
        display->Key(keys::Return);
    }
    // The K-line shows, and no menu of its own: the right press that opened
    // the intraday chart's menu was not the K-line's too.
    s = Step("research-kline", [](const Screen& s) {
        return MasterPageObject(s, "TGPKLine") && !MasterPageObject(s, "TGPMinute") && !s.window("QMenu");
    });
    const auto menuEntry = [&](const std::string& ACaption) {
        const ScreenEntry* kline = MasterPageObject(s, "TGPKLine");
        ASSERT_TRUE(kline) << s.raw();
        const auto offers = [&](const Screen& s) { return MenuOffers(s, ACaption); };
        // A click the chart takes while it still lays itself out opens no
        // menu: it is clicked again.
        for (int k = 0; k < 3; ++k) {
            display->Click(kline->rect.centreX(), kline->rect.centreY(), 3);
            if (offers(rig.WaitForScreen(offers, 8s)))
                break;
        }
        const Screen menu = Step("kline-menu", offers);
        PickMenuEntry(menu, ACaption);
    };
    const auto drawn = [](const Screen& s, const std::function<bool(const std::string&)>& AIs) {
        const ScreenEntry* kline = MasterPageObject(s, "TGPKLine");
        if (!kline || s.window("QMenu"))
            return 0;
        const std::vector<std::string> texts = s.texts(*kline);
        return static_cast<int>(std::count_if(texts.begin(), texts.end(), AIs));
    };
    menuEntry("显示目标价");
    // The band's ends are labelled once each; the average's label lies
    // among the prices, where the bars drawn over it can hide it.
    s = Step("kline-target-prices", [&](const Screen& s) {
        return drawn(s, [](const std::string& t) { return t.rfind("最高目标价:", 0) == 0 && t.ends_with("元"); }) ==
                   1 &&
               drawn(s, [](const std::string& t) { return t.rfind("最低目标价:", 0) == 0; }) == 1 &&
               drawn(s, [](const std::string& t) { return t.rfind("目标均价:", 0) == 0; }) <= 1;
    });
    menuEntry("显示机构观点红绿灯");
    s = Step("kline-ratings", [&](const Screen& s) {
        return drawn(s, [](const std::string& t) { return t == "▲" || t == "▼" || t == "■" || t == "◆"; }) > 0;
    });
    menuEntry("显示信息地雷");
    s = Step("kline-info-mines",
             [&](const Screen& s) { return drawn(s, [](const std::string& t) { return t == "★"; }) > 0; });
}

void Tour::CloseLowestPane(const std::vector<const ScreenEntry*>& APanes) {
    const apptest::ScreenRect lowest =
        (*std::max_element(APanes.begin(), APanes.end(), [](const ScreenEntry* a, const ScreenEntry* b) {
            return a->rect.top < b->rect.top;
        }))->rect;
    display->Click(lowest.centreX(), lowest.centreY());
    display->Click(lowest.right - 6, lowest.top + 6);
}

void Tour::MinuteCycleBasisPane() {
    const auto panes = [](const Screen& s) {
        std::vector<const ScreenEntry*> out;
        for (const ScreenEntry* e : s.all("object", "TGPKLineIndex"))
            if (e->rect.width() > 1000)
                out.push_back(e);
        return out;
    };
    const auto onKLine = [](const Screen& s) {
        return MasterPageObject(s, "TGPKLine") && !MasterPageObject(s, "TGPMinute");
    };
    // The price pane's info line names the cycle ("日线", "1分钟线").
    const auto cycleShown = [&](const Screen& s, const std::string& ACycle) {
        const ScreenEntry* kline = MasterPageObject(s, "TGPKLine");
        if (!kline || !onKLine(s))
            return false;
        const std::vector<std::string> texts = s.texts(*kline);
        return std::find(texts.begin(), texts.end(), ACycle) != texts.end();
    };
    Command("600000", "浦发银行");
    Screen s = Step("minute-cycle-share", [&](const Screen& s) {
        return !s.window("TfrmCommand") && (MinuteTitle(s) == "600000.SH[浦发银行]" || onKLine(s));
    });
    // F8 on the intraday page opens the K-line on one-minute bars.
    if (onKLine(s)) {
        display->Key(keys::F(5));
        Step("minute-cycle-intraday", [](const Screen& s) { return MinuteTitle(s) == "600000.SH[浦发银行]"; });
    }
    display->Key(keys::F(8));
    s = Step("minute-cycle-kline", [&](const Screen& s) { return cycleShown(s, "1分钟线") && panes(s).size() == 3; });
    // The lowest pane closed, the basis indicator takes it: its title and
    // the basis of the minute under the view, read from the stand-in's
    // futures basis (its lines stood at 0.00).
    ASSERT_EQ(panes(s).size(), 3u) << s.raw();
    CloseLowestPane(panes(s));
    Step("minute-cycle-pane-closed", [&](const Screen& s) { return panes(s).size() == 2; });
    Command("jcdkcl", "基差多空策略");
    // The panes' titles as last read: a failure names them after the
    // screen's dump, where a shortened log still shows them.
    std::string titles;
    bool shown = false;
    Step("kline-minute-basis-pane", [&](const Screen& s) {
        titles = cycleShown(s, "1分钟线") ? "on the minute K-line;" : "not on the minute K-line;";
        for (const ScreenEntry* pane : panes(s))
            for (const std::string& t : s.texts(*pane))
                titles += " \"" + t + "\"";
        if (s.window("TfrmCommand") || !cycleShown(s, "1分钟线"))
            return false;
        for (const ScreenEntry* pane : panes(s)) {
            const std::vector<std::string> texts = s.texts(*pane);
            const bool titled = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
                return t.rfind("基差多空策略(1分钟)", 0) == 0;
            });
            // A line's value in the title, "基差:12.34" (0 when not shown).
            const auto value = [&](const std::string& AName) {
                for (const std::string& t : texts)
                    if (t.rfind(AName + ":", 0) == 0)
                        return testkit::atofC(t.c_str() + AName.size() + 1);
                return 0.0;
            };
            // The bands are the 240-bar basis average times 1.4 and 0.4, so
            // they need the earlier days' minutes (they read 0.00 on today's
            // bars alone): both shown, the basis between them, apart in
            // that ratio.
            const double basis = value("基差"), upper = value("上通道"), lower = value("下通道");
            if (titled && basis != 0 && upper != 0 && lower != 0) {
                EXPECT_GT(upper, basis);
                EXPECT_GT(basis, lower);
                EXPECT_NEAR(upper / lower, 1.4 / 0.4, 0.05 * 1.4 / 0.4) << upper << " " << lower;
                shown = panes(s).size() == 3;
                return shown;
            }
        }
        return false;
    });
    if (!shown)
        ADD_FAILURE() << "the panes read: " << titles;
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-kline-minute-basis.png");
    // F8 goes on through the minute cycles and back to day bars.
    for (int k = 0; k < 5; ++k)
        display->Key(keys::F(8));
    Step("minute-cycle-back-to-days", [&](const Screen& s) { return cycleShown(s, "日线"); });
}

void Tour::IntradayIndicatorPanes() {
    const auto intraday = ShowsIntradayOf600000;
    Screen s = IntradayOf600000("minute-index-share");
    s = Step("minute-index-intraday", intraday);
    // The pane's title: the caption, then each line's caption and value.
    const auto title = [](const Screen& s) -> std::string {
        const ScreenEntry* pane = MasterPageObject(s, "TGPMinuteIndex");
        if (!pane || pane->rect.height() < 60)
            return {};
        for (const std::string& t : s.texts(*pane))
            if (!t.empty())
                return t;
        return {};
    };
    const auto valued = [&](const Screen& s, const std::string& ACaption, std::initializer_list<const char*> ALines) {
        const std::string t = title(s);
        if (t.rfind(ACaption, 0) != 0)
            return false;
        for (const char* line : ALines)
            if (t.find(std::string(" ") + line + " ") == std::string::npos)
                return false;
        return true;
    };
    s = Step(
        "minute-index-flow",
        [&](const Screen& s) {
            return valued(s, "资金流向", {"1分钟", "全天累计"});
        },
        30s);
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "minute-index-flow.png");
    const auto chooseTab = [&](const std::string& ACaption) {
        const ScreenEntry* strip = MasterPageObject(s, "TGPMinuteIndexContainer");
        ASSERT_TRUE(strip) << s.raw();
        const ScreenEntry* tab = s.textCell(ACaption, strip);
        ASSERT_TRUE(tab) << s.raw();
        display->Click(tab->rect.centreX(), tab->rect.centreY());
    };
    chooseTab("资金博弈");
    s = Step("minute-index-contest", [&](const Screen& s) {
        return valued(s, "资金博弈(手)", {"超级资金", "大户资金", "中户资金", "散户资金"});
    });
    chooseTab("买卖力道");
    s = Step("minute-index-force", [&](const Screen& s) { return valued(s, "买卖力道", {"总买力道", "总卖力道"}); });
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "minute-index-force.png");
}

}  // namespace apptest::tour
