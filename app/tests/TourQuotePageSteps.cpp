// The quotes' walk: its rankings, deal list tabs, futures and world markets' steps.
#include "app/tests/TourKit.h"
#include "testkit/NumberTexts.h"

namespace apptest::tour {

void Tour::RankingByMouse(const Screen& AShown) {
    std::map<std::string, std::vector<RankingRow>> lists = RankingLists(AShown);
    ASSERT_TRUE(lists["跌幅排名"].size() == 8 && lists["涨幅排名"].size() == 8) << AShown.raw();
    Screen s;
    const RankingRow fallen = lists["跌幅排名"][2];
    display->Click(fallen.rect.left + 60, fallen.rect.centreY());
    // The selected row's background against its neighbours' (the screen's
    // black), pictured at once: the ranking's refresh, every 8 s, selects the
    // first row of the list that has the focus.
    const std::filesystem::path picture = testkit::binDir().parent_path() / "tour" / "ranking-selected.png";
    const auto blackShare = [](const QImage& AShot, const RankingRow& ARow) {
        return ColourShare(AShot, {ARow.rect.left + 2, ARow.rect.top, ARow.rect.right - 8, ARow.rect.bottom}, 0);
    };
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(picture);
            const QImage shot(QString::fromStdString(picture.string()));
            return blackShare(shot, fallen) < 0.3 && blackShare(shot, lists["跌幅排名"][1]) > 0.6 &&
                   blackShare(shot, lists["跌幅排名"][3]) > 0.6;
        },
        5s))
        << "the clicked row is not painted apart";
    s = Step("ranking-click", [&](const Screen& s) {
        for (const ScreenEntry* list : s.all("object", "TGPTop8Report"))
            if (list->rect.contains(fallen.rect.left + 60, fallen.rect.centreY()))
                return list->has("focus");
        return false;
    });

    // A double click on the second riser: its intraday chart ("601556.SH[恒瑞制药]"),
    // or another riser's when a refresh of the ranking moved the rows in between.
    const RankingRow riser = lists["涨幅排名"][1];
    std::set<std::string> risers;
    for (const RankingRow& r : lists["涨幅排名"])
        risers.insert(r.texts[1] + "[" + r.texts[2] + "]");
    display->DoubleClick(riser.rect.left + 60, riser.rect.centreY());
    s = Step("ranking-double-click", [&](const Screen& s) {
        const std::string title = MinuteTitle(s);
        return !s.object("TGPTop8Container") && title.size() > 10 &&
               risers.count(title.substr(0, 6) + title.substr(title.find('[')));
    });
}

// The texts of a view that read as prices ("9.43", "41.700").
std::size_t PriceTexts(const Screen& AScreen, const ScreenEntry& AView) {
    std::size_t n = 0;
    for (const std::string& t : AScreen.texts(AView))
        n += t.find('.') != std::string::npos && t.find(':') == std::string::npos &&
             std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    return n;
}

void Tour::ClickDealTab(const Screen& AShown, const std::string& ACaption) {
    const ScreenEntry* tabs = AShown.object("TAutoTabContainerExt");
    ASSERT_TRUE(tabs) << AShown.raw();
    if (const ScreenEntry* tab = AShown.textCell(ACaption, tabs)) {
        display->Click(tab->rect.centreX(), tab->rect.centreY());
        return;
    }
    const ScreenEntry* more = AShown.textCell("其它", tabs);
    ASSERT_TRUE(more) << AShown.raw();
    display->Click(more->rect.centreX(), more->rect.centreY());
    const Screen menu = Step("deal-tabs-more", [&](const Screen& s) {
        const ScreenEntry* m = s.window("QMenu");
        return m && s.items(*m).size() >= 1;
    });
    const ScreenEntry* m = menu.window("QMenu");
    ASSERT_TRUE(m);
    const std::vector<std::string> items = menu.items(*m);
    const auto at = std::find(items.begin(), items.end(), ACaption);
    ASSERT_NE(at, items.end()) << menu.raw();
    for (auto k = items.begin(); k <= at; ++k)
        display->Key(keys::Down);
    display->Key(keys::Return);
}

void Tour::LevelTwoTabs(const Screen& AShown) {
    ClickDealTab(AShown, "逐单成交");
    if (HasFatalFailure())
        return;
    Screen s = Step("deal-tab-trades-with-orders", [](const Screen& s) {
        const ScreenEntry* v = s.object("TGPSpecificDeal");
        return v && v->rect.width() > 300 && PriceTexts(s, *v) >= 5;
    });
    ClickDealTab(s, "逐笔委托");
    if (HasFatalFailure())
        return;
    s = Step("deal-tab-single-orders", [](const Screen& s) {
        const ScreenEntry* v = s.object("TGPOrderInfo");
        if (!v || v->rect.width() <= 300 || PriceTexts(s, *v) < 5)
            return false;
        const std::vector<std::string> t = s.texts(*v);
        return std::count(t.begin(), t.end(), "委买") + std::count(t.begin(), t.end(), "委卖") >= 5;
    });
    // Drawn in the formats' colours: the price column is not black on black.
    const std::filesystem::path picture = testkit::binDir().parent_path() / "tour" / "single-orders.png";
    display->Screenshot(picture);
    const ScreenEntry* prices = s.textCell("价格", s.object("TGPOrderInfo"));
    ASSERT_TRUE(prices) << s.raw();
    EXPECT_LT(
        ColourShare(
            QImage(QString::fromStdString(picture.string())),
            {prices->rect.left - 20, prices->rect.bottom + 4, prices->rect.right + 20, prices->rect.bottom + 120}, 0),
        0.97);
    ClickDealTab(s, "逐笔成交");
    Step("deal-tab-back", [](const Screen& s) {
        const ScreenEntry* list = s.object("TGPDealReportList");
        return list && list->rect.width() > 300;
    });
}

// 0005 in the smart input: the share's intraday chart (a page that takes no
// code shows its K-line first; F5 turns it to the intraday chart); F2 and
// the tab 经纪队列: level rows with their prices, each followed by the
// brokers queued there, named from the shipped broker list.
void Tour::HongKongBrokers() {
    Command("0005", "汇丰控股");
    Screen s = Step("hk-share", [](const Screen& s) {
        return !s.window("TfrmCommand") && (MinuteTitle(s).rfind("0005.HK[", 0) == 0 || s.object("TGPKLine"));
    });
    if (!s.object("TGPMinute")) {
        display->Key(keys::F(5));
        s = Step("hk-intraday", [](const Screen& s) { return MinuteTitle(s).rfind("0005.HK[", 0) == 0; });
    }
    display->Key(keys::F(2));
    s = Step("hk-deal-list", [](const Screen& s) {
        const ScreenEntry* tabs = s.object("TAutoTabContainerExt");
        return tabs && s.object("TGPDealReportList") && s.shows(*tabs, "经纪队列");
    });
    ClickDealTab(s, "经纪队列");
    if (HasFatalFailure())
        return;
    static const std::set<std::string> names = {"岚山", "澄江", "沐海", "栖川", "青岑", "曜石", "鹭洲",
                                                "松汀", "远帆", "禾丰", "星垣", "泓岸", "云栈", "朔风",
                                                "映湖", "砚田", "澜亭", "柏溪", "峻岭", "晴川"};
    s = Step("hk-brokers", [](const Screen& s) {
        const ScreenEntry* v = s.object("TGPHKBrokers");
        if (!v || v->rect.width() <= 300)
            return false;
        const std::vector<std::string> t = s.texts(*v);
        const auto named = std::count_if(t.begin(), t.end(), [](const std::string& x) { return names.count(x); });
        return named >= 8 && PriceTexts(s, *v) >= 4 && s.shows(*v, "买入") && s.shows(*v, "卖出");
    });
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "hk-brokers.png");
    // The queues follow the broker lists the quote server pushes (fields 57
    // and 58), which it draws anew every ten seconds: the brokers listed
    // change with no request in between.
    const auto brokers = [](const Screen& AScreen) {
        std::vector<std::string> out;
        if (const ScreenEntry* v = AScreen.object("TGPHKBrokers"))
            for (const std::string& t : AScreen.texts(*v))
                if (names.count(t))
                    out.push_back(t);
        return out;
    };
    const std::vector<std::string> listed = brokers(s);
    Step(
        "hk-brokers-pushed",
        [&](const Screen& now) {
            const std::vector<std::string> shown = brokers(now);
            return shown.size() >= 8 && shown != listed;
        },
        45s);
    display->Key(keys::F(2));
    Step("hk-deal-list-hidden", [](const Screen& s) { return s.object("TGPMinute") && !s.object("TGPHKBrokers"); });
    // Back to the share the walk goes on with.
    Command("600000", "浦发银行");
    Step("hk-left", [](const Screen& s) { return MinuteTitle(s) == "600000.SH[浦发银行]"; });
}

// "ic00.cfe" in the smart input (which reads it upper-cased) finds the main
// contract by its whole code; Enter shows its intraday chart (a futures
// chart names no code in its information row and shows the short labels
// " 价 " and " 均 ").
void Tour::FutureByItsCode() {
    Command("ic00.cfe", "中证500期指主力");
    Step("future-intraday", [](const Screen& s) {
        const ScreenEntry* chart = s.object("TGPMinute");
        return !s.window("TfrmCommand") && chart && s.shows(*chart, " 价 ") && s.shows(*chart, " 均 ") &&
               MinuteTitle(s).empty();
    });
    Command("600000", "浦发银行");
    Step("future-left", [](const Screen& s) { return MinuteTitle(s) == "600000.SH[浦发银行]"; });
}

// The main contract's deal tabs behind F2: 交易信号 lists its signals of
// the last weeks, each with its day and time, price, kind and position. The
// list waits behind its tab while the chart's quotes pass it by, and asks
// for its signals when it is shown.
void Tour::FuturesSignals() {
    Command("ic00.cfe", "中证500期指主力");
    Step("future-again", [](const Screen& s) { return !s.window("TfrmCommand") && s.object("TGPMinute"); });
    display->Key(keys::F(2));
    Screen s = Step("future-deal-list", [](const Screen& s) {
        const ScreenEntry* tabs = s.object("TAutoTabContainerExt");
        return tabs && s.object("TGPDealReportList") && s.shows(*tabs, "交易信号");
    });
    ClickDealTab(s, "交易信号");
    if (HasFatalFailure())
        return;
    Step("future-signals", [](const Screen& s) {
        const ScreenEntry* v = s.object("TGPTradeSignReport");
        if (!v || v->rect.width() <= 300)
            return false;
        const std::vector<std::string> t = s.texts(*v);
        const auto kinds = std::count_if(
            t.begin(), t.end(), [](const std::string& x) { return x == "多开" || x == "空开" || x == "平仓"; });
        const auto stamps = std::count_if(t.begin(), t.end(), [](const std::string& x) {
            return x.size() == 16 && x[4] == '-' && x[7] == '-' && x[13] == ':';
        });
        return kinds >= 3 && stamps == kinds && PriceTexts(s, *v) >= 3;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "future-signals.png");
    display->Key(keys::F(2));
    Step("future-deal-list-hidden",
         [](const Screen& s) { return s.object("TGPMinute") && !s.object("TGPTradeSignReport"); });
    Command("600000", "浦发银行");
    Step("future-signals-left", [](const Screen& s) { return MinuteTitle(s) == "600000.SH[浦发银行]"; });
}

// 80: the composite ranking; a right click on a row of its risers opens the
// ranking's menu (the watch list's entries, the quotes, the history, the
// deep and the company information of the chosen row's security).
void Tour::RankingMenu() {
    Command("80", "综合排名");
    Screen s =
        Step("ranking-again", [](const Screen& s) { return s.object("TGPTop8Container") && RankingShowsRows(s); });
    std::map<std::string, std::vector<RankingRow>> lists = RankingLists(s);
    ASSERT_EQ(lists["涨幅排名"].size(), 8u) << s.raw();
    const RankingRow row = lists["涨幅排名"][0];
    display->Click(row.rect.left + 60, row.rect.centreY(), 3);
    Step("ranking-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        if (!menu)
            return false;
        const std::vector<std::string> items = s.items(*menu);
        for (const char* entry : {"加入自选股", "从自选股中删除", "实时行情", "历史走势", "深度资料", "个股资料"})
            if (std::find(items.begin(), items.end(), entry) == items.end())
                return false;
        return true;
    });
    display->Key(keys::Escape);
    Step("ranking-menu-closed", [](const Screen& s) { return !s.window("QMenu") && s.object("TGPTop8Container"); });
    // Back to the share the walk goes on with, in its intraday chart.
    Command("600000", "浦发银行");
    s = Step("ranking-left", [](const Screen& s) {
        return !s.window("TfrmCommand") && (MinuteTitle(s) == "600000.SH[浦发银行]" || s.object("TGPKLine"));
    });
    if (!s.object("TGPMinute")) {
        display->Key(keys::F(5));
        Step("ranking-left-intraday", [](const Screen& s) { return MinuteTitle(s) == "600000.SH[浦发银行]"; });
    }
}

void Tour::PartialTradesAndQueues() {
    display->Key(keys::F(2));
    Screen s = Step("f2-again", [](const Screen& s) {
        const ScreenEntry* list = s.object("TGPDealReportList");
        return list && list->rect.width() > 300 && s.shows("分笔成交");
    });
    ClickDealTab(s, "分笔成交");
    if (HasFatalFailure())
        return;
    s = Step("deal-tab-partial-trades", [](const Screen& s) {
        const ScreenEntry* v = s.object("TGPPartDealList");
        return v && v->rect.width() > 300 && PriceTexts(s, *v) >= 5;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "partial-trades.png");
    ClickDealTab(s, "委托队列");
    if (HasFatalFailure())
        return;
    s = Step("deal-tab-order-queues", [](const Screen& s) {
        const std::vector<const ScreenEntry*> queues = s.all("object", "TGPConsignQueue");
        return queues.size() == 2 && std::all_of(queues.begin(), queues.end(), [&s](const ScreenEntry* q) {
                   return q->rect.width() > 300 && s.texts(*q).size() >= 5;
               });
    });
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "order-queues.png");
    ClickDealTab(s, "逐笔成交");
    display->Key(keys::F(2));
    Step("f2-again-hidden", [](const Screen& s) { return s.object("TGPMinute") && !s.object("TGPDealReportList"); });
}

void Tour::ForexAndSignalSteps() {
    // A rate as the exchange rates' format writes it: "7.1850".
    const auto isRate = [](const std::string& t) {
        const std::size_t dot = t.find('.');
        return dot != std::string::npos && dot > 0 && t.size() == dot + 5 &&
               std::all_of(t.begin(), t.end(),
                           [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
    };
    const auto rates = [&](const Screen& s) {
        std::vector<std::string> out;
        if (const ScreenEntry* table = s.object("TGPCrossCurrency"))
            for (const std::string& t : s.texts(*table))
                if (isRate(t))
                    out.push_back(t);
        return out;
    };
    Command("qqsc", "全球市场");
    Screen s = Step("fx-cross-rates", [&](const Screen& s) { return rates(s).size() >= 30; });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-fx.png");
    const std::vector<std::string> first = rates(s);
    Step("fx-cross-rates-move", [&](const Screen& s) {
        const std::vector<std::string> now = rates(s);
        return now.size() >= 30 && now != first;
    });
    // One of them on its own pages: the day so far, then its K-line.
    Command("usdcny.fx", "美元人民币");
    Step("fx-intraday", [&](const Screen& s) {
        return !s.window("TfrmCommand") && MasterMinuteTitle(s).rfind("USDCNY.FX[美元人民币]", 0) == 0;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-fx-minute.png");
    display->Key(keys::F(5));
    // A rate trades no volume: its day bars all the same, a year of them
    // (the first answer holds today's bar only, the back-fill the rest).
    const auto digits = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    Step("fx-kline", [&](const Screen& s) {
        const ScreenEntry* kline = MasterPageObject(s, "TGPKLine");
        if (!kline)
            return false;
        std::set<std::string> months;
        bool named = false, days = false, fourDecimals = false;
        for (const std::string& t : s.texts(*kline)) {
            named |= t == "美元人民币";
            days |= t == "日线";
            const std::string_view v(t);
            if (v.size() == 5 && v[2] == '.' && digits(v.substr(0, 2)) && digits(v.substr(3)))
                months.insert(t);
            fourDecimals |= v.size() == 6 && v[1] == '.' && digits(v.substr(0, 1)) && digits(v.substr(2));
        }
        return named && days && fourDecimals && months.size() >= 5;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-fx-kline.png");
    display->Key(keys::F(5));
    Step("fx-intraday-again",
         [&](const Screen& s) { return MasterMinuteTitle(s).rfind("USDCNY.FX[美元人民币]", 0) == 0; });
    // F2: the deal list beside the chart, with its tabs. A rate trades no
    // volume, and the tick history keeps only ticks with a price and a
    // volume, so its 逐笔成交 stays empty; the rate's ticks of the day show in
    // the trade list at the right, each with its time and at four decimals,
    // all near one another. F2 again hides the list.
    display->Key(keys::F(2));
    Step("fx-deal-list", [&](const Screen& s) {
        const ScreenEntry* list = s.object("TGPDealReportList");
        const ScreenEntry* tabs = s.object("TAutoTabContainerExt");
        const ScreenEntry* trades = s.object("TGPDealReport");
        // The chart narrows beside the list.
        const auto rateChart = [&] {
            for (const ScreenEntry* chart : s.all("object", "TGPMinute"))
                for (const std::string& t : s.texts(*chart))
                    if (t.rfind("USDCNY.FX[", 0) == 0)
                        return true;
            return false;
        };
        if (!list || !tabs || !trades || !s.shows(*tabs, "逐笔成交") || !rateChart())
            return false;
        int times = 0;
        std::vector<double> prices;
        for (const std::string& t : s.texts(*trades)) {
            times += t.size() == 8 && t[2] == ':' && t[5] == ':';
            if (isRate(t))
                prices.push_back(testkit::stodC(t));
        }
        if (times < 10 || prices.size() < static_cast<std::size_t>(times))
            return false;
        const auto [low, high] = std::minmax_element(prices.begin(), prices.end());
        return *high < *low * 1.01;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-fx-deals.png");
    display->Key(keys::F(2));
    Step("fx-deal-list-hidden",
         [](const Screen& s) { return s.object("TGPMinute") && !s.object("TGPDealReportList"); });

    // The futures signals name the index futures' main contract ("IF2612"),
    // which the local store fetched from the data broker.
    Command("ic00.cfe", "中证500期指主力");
    Step("fx-future", [&](const Screen& s) {
        // The future's chart titles itself without its code; the deal list's
        // signal tab below tells the page apart.
        return !s.window("TfrmCommand") && MasterPageObject(s, "TGPMinute") &&
               MasterMinuteTitle(s).rfind("USDCNY.FX", 0) != 0;
    });
    display->Key(keys::F(2));
    s = Step("fx-future-deal-list", [](const Screen& s) {
        const ScreenEntry* tabs = s.object("TAutoTabContainerExt");
        return tabs && s.object("TGPDealReportList") && s.shows(*tabs, "交易信号");
    });
    ClickDealTab(s, "交易信号");
    if (HasFatalFailure())
        return;
    const auto isContract = [](const std::string& t) {
        return t.size() == 6 && t.rfind("IF", 0) == 0 &&
               std::all_of(t.begin() + 2, t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    Step("fx-signals-contract", [&](const Screen& s) {
        const ScreenEntry* v = s.object("TGPTradeSignReport");
        if (!v)
            return false;
        const std::vector<std::string> t = s.texts(*v);
        const auto kinds = std::count_if(
            t.begin(), t.end(), [](const std::string& x) { return x == "多开" || x == "空开" || x == "平仓"; });
        return kinds >= 3 && std::count_if(t.begin(), t.end(), isContract) == kinds;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-signals.png");
    display->Key(keys::F(2));
    Step("fx-signals-hidden", [](const Screen& s) { return s.object("TGPMinute") && !s.object("TGPTradeSignReport"); });

    // 600000's queues: the first ask and bid levels' order count ("23笔")
    // and average ("12手/笔") show inside their halves of the list.
    Command("600000", "浦发银行");
    const auto halvesShowTheirCounts = [](const Screen& s, const ScreenEntry* list) {
        const int mid = list->rect.left + list->rect.width() / 2;
        int counts[2] = {0, 0}, units[2] = {0, 0};
        for (const ScreenEntry* t : s.textEntries(*list)) {
            const bool left = t->rect.right <= mid, right = t->rect.left >= mid && t->rect.right <= list->rect.right;
            if (!left && !right)
                continue;
            const std::size_t n = t->text.size();
            if (t->text == "手/笔")
                ++units[right];
            else if (n > 3 && t->text.compare(n - 3, 3, "笔") == 0 &&
                     std::isdigit(static_cast<unsigned char>(t->text[0])))
                ++counts[right];
        }
        return counts[0] >= 1 && counts[1] >= 1 && units[0] >= 1 && units[1] >= 1;
    };
    Step("fx-queue-level-one", [&](const Screen& s) {
        if (!MasterPageObject(s, "TGPMinute"))
            return false;
        // The list beside the master page's chart (a pad's page may show one too).
        for (const ScreenEntry* list : s.all("object", "TGPBABQueueReport"))
            if (halvesShowTheirCounts(s, list))
                return true;
        return false;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-bab.png");
}

namespace {

// Whether the picture holds each price of the F7 list where the dump places
// it: a price of the 最新 column has ink from its text's left edge to its
// right edge and none in the gap before it. A quote cell repainted on a row
// other than its own leaves a price of another width there, or none.
bool F7PricesInkTheirRows(const Screen& AScreen, const QImage& AShot, std::string& AWhy) {
    const ScreenEntry* list = AScreen.object("TGPF7DynamicReport");
    const ScreenEntry* header = list ? AScreen.textCell("最新", list) : nullptr;
    const ScreenEntry* next = list ? AScreen.textCell("目标价", list) : nullptr;
    if (!header || !next) {
        AWhy = "no list with 最新 and 目标价";
        return false;
    }
    const std::vector<const ScreenEntry*> texts = AScreen.textEntries(*list);
    int checked = 0;
    for (const ScreenEntry* price : texts) {
        const ScreenRect& r = price->rect;
        const bool numeric = !price->text.empty() && std::all_of(price->text.begin(), price->text.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.';
        });
        // Right-aligned under the header, which is centred in its column.
        if (!numeric || r.top <= header->rect.bottom || r.right <= header->rect.centreX() || r.right > next->rect.left)
            continue;
        // From the end of the text before it on the row.
        int from = r.left - 40;
        for (const ScreenEntry* t : texts)
            if (t != price && std::abs(t->rect.centreY() - r.centreY()) < 5 && t->rect.right <= r.left)
                from = std::max(from, t->rect.right + 1);
        // A column of the text's height holds ink where its pixels differ: a
        // background, whatever its colour (the selection, a change's flash),
        // is the same all the way down.
        const auto inked = [&](int x) {
            const QColor top = AShot.pixelColor(x, r.top);
            for (int y = r.top + 1; y < r.bottom; ++y) {
                const QColor px = AShot.pixelColor(x, y);
                if (std::max({std::abs(px.red() - top.red()), std::abs(px.green() - top.green()),
                              std::abs(px.blue() - top.blue())}) > 90)
                    return true;
            }
            return false;
        };
        int inkLeft = -1, inkRight = -1;
        for (int x = from; x < r.right + 2; ++x)
            if (inked(x)) {
                inkLeft = inkLeft < 0 ? x : inkLeft;
                inkRight = x;
            }
        if (inkLeft < 0 || std::abs(inkLeft - r.left) > 4 || std::abs(inkRight - (r.right - 1)) > 4) {
            AWhy = "the price " + price->text + " at (" + std::to_string(r.left) + "-" + std::to_string(r.right) +
                   ", " + std::to_string(r.top) + ") has ink at " + std::to_string(inkLeft) + "-" +
                   std::to_string(inkRight) + " in the picture";
            return false;
        }
        ++checked;
    }
    if (checked < 5)
        AWhy = "only " + std::to_string(checked) + " prices in the list";
    return checked >= 5;
}

// Whether each code's row of the F7 list, as the dump gives it, holds a
// price under 最新 below the row's target price and not far below: the
// stand-in sets a pick's target 15-30 % over its close, and a day moves a
// price by 10 % at most. A price shown on another pick's row is off by far
// more in this list.
bool F7PricesBelowTheirTargets(const Screen& AScreen, std::string& AWhy) {
    const ScreenEntry* list = AScreen.object("TGPF7DynamicReport");
    const ScreenEntry* price = list ? AScreen.textCell("最新", list) : nullptr;
    const ScreenEntry* target = list ? AScreen.textCell("目标价", list) : nullptr;
    const ScreenEntry* date = list ? AScreen.textCell("推荐日期", list) : nullptr;
    if (!price || !target || !date) {
        AWhy = "no list with 最新, 目标价 and 推荐日期";
        return false;
    }
    const auto isNumber = [](const std::string& t) {
        return t.find('.') != std::string::npos &&
               std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    };
    const std::vector<const ScreenEntry*> texts = AScreen.textEntries(*list);
    int rows = 0;
    for (const ScreenEntry* code : texts) {
        if (code->text.size() != 6 ||
            !std::all_of(code->text.begin(), code->text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        double now = 0, goal = 0;
        for (const ScreenEntry* t : texts) {
            if (std::abs(t->rect.centreY() - code->rect.centreY()) >= 5 || !isNumber(t->text))
                continue;
            if (t->rect.right > price->rect.centreX() && t->rect.right <= target->rect.left)
                now = testkit::stodC(t->text);
            else if (t->rect.right > target->rect.left && t->rect.right <= date->rect.left)
                goal = testkit::stodC(t->text);
        }
        if (now <= 0 || goal <= 0 || goal / now <= 1.0 || goal / now >= 1.6) {
            AWhy = "the row of " + code->text + " shows the price " + testkit::fixedC(now, 6) + " under the target " +
                   testkit::fixedC(goal, 6);
            return false;
        }
        ++rows;
    }
    if (rows < 5)
        AWhy = "only " + std::to_string(rows) + " rows";
    return rows >= 5;
}

// The list's prices (texts of digits and points) and their places, to
// tell two dumps of it apart.
std::string F7ListTexts(const Screen& AScreen) {
    std::string out;
    if (const ScreenEntry* list = AScreen.object("TGPF7DynamicReport"))
        for (const ScreenEntry* t : AScreen.textEntries(*list))
            if (t->text.find('.') != std::string::npos &&
                std::all_of(t->text.begin(), t->text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }))
                out += std::to_string(t->rect.left) + "," + std::to_string(t->rect.top) + " " + t->text + "\n";
    return out;
}

}  // namespace

void Tour::F7ReportSteps() {
    // The six-digit codes a list shows, in their order from the top.
    const auto codesOf = [](const Screen& s, const ScreenEntry& AList) {
        std::vector<const ScreenEntry*> codes;
        for (const ScreenEntry* t : s.textEntries(AList))
            if (t->text.size() == 6 &&
                std::all_of(t->text.begin(), t->text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                codes.push_back(t);
        std::sort(codes.begin(), codes.end(),
                  [](const ScreenEntry* a, const ScreenEntry* b) { return a->rect.top < b->rect.top; });
        return codes;
    };
    const auto rowShows = [](const Screen& s, const ScreenEntry& AList, const ScreenEntry& ACode, auto&& AWanted) {
        for (const ScreenEntry* t : s.textEntries(AList))
            if (std::abs(t->rect.centreY() - ACode.rect.centreY()) < 5 && AWanted(t->text))
                return true;
        return false;
    };
    const auto isPrice = [](const std::string& t) {
        return t.find('.') != std::string::npos &&
               std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    };
    display->Key(keys::F(7));
    // 本月金股 is the first sector and shown: its picks with their
    // institution, date of the pick and target price. The list asks for
    // them again each minute, which a request lost on a loaded machine
    // waits for. What was missing last goes with a failure, after the
    // screen.
    std::string missing;
    const auto lacks = [&](const char* AWhat) {
        missing = AWhat;
        return false;
    };
    Screen s = Step(
        "f7-picks",
        [&](const Screen& s) {
            missing.clear();
            const ScreenEntry* bar = s.object("TGPCustomToolBar");
            const ScreenEntry* list = s.object("TGPF7DynamicReport");
            if (!bar || !list)
                return lacks("the sector bar or the list");
            if (list->rect.width() < 400 || !s.shows(*bar, "本月金股") || !s.shows(*bar, "科技成长"))
                return lacks("the list's width or the bar's sectors");
            if (!s.textCell("研报", list) || !s.textCell("目标价", list) || !s.textCell("推荐机构", list))
                return lacks("the list's headers");
            const auto codes = codesOf(s, *list);
            if (codes.size() < 5 || !s.shows(*list, "贵州茅台"))
                return lacks("five codes and 贵州茅台");
            if (!rowShows(s, *list, *codes.front(), isPrice))
                return lacks("the first row's price");
            if (!rowShows(s, *list, *codes.front(),
                          [](const std::string& t) { return t.rfind("20", 0) == 0 && t.size() == 10; }))
                return lacks("the first row's date");
            return rowShows(s, *list, *codes.front(),
                            [](const std::string& t) { return t.find("研究") != std::string::npos; }) ||
                   lacks("the first row's institution");
        },
        100s);
    ASSERT_TRUE(missing.empty()) << "f7-picks lacks " << missing;
    const std::filesystem::path shotFile = testkit::binDir().parent_path() / "tour" / "f7-picks.png";
    display->Screenshot(shotFile);
    // 研报 holds a picture in the rows of the shares with research reports
    // today and nothing in the others (the top row, selected, aside).
    {
        const ScreenEntry* list = s.object("TGPF7DynamicReport");
        ASSERT_TRUE(list) << s.raw();
        const ScreenEntry* header = s.textCell("研报", list);
        ASSERT_TRUE(header) << s.raw();
        const QImage shot(QString::fromStdString(shotFile.string()));
        ASSERT_FALSE(shot.isNull());
        const testkit::standin::ResearchService research(testkit::standin::makeUniverse(1), 1, {});
        const auto codes = codesOf(s, *list);
        int marked = 0;
        for (std::size_t i = 1; i < codes.size(); ++i) {
            const ScreenEntry* c = codes[i];
            int coloured = 0;
            for (int y = c->rect.top; y < c->rect.bottom; ++y)
                for (int x = header->rect.left - 5; x < header->rect.right + 5; ++x) {
                    const QColor px = shot.pixelColor(x, y);
                    coloured +=
                        std::max({px.red(), px.green(), px.blue()}) - std::min({px.red(), px.green(), px.blue()}) > 80;
                }
            const std::string code = c->text + (c->text[0] == '6' ? ".SH" : ".SZ");
            if (research.dayReports(code).empty()) {
                EXPECT_LT(coloured, 5) << c->text;
            } else {
                EXPECT_GT(coloured, 20) << "no research marker in the row of " << c->text;
                ++marked;
            }
        }
        EXPECT_GT(marked, 0);  // 300750 has a report every day
    }

    // The quotes pushed since the list was painted whole are painted on
    // their own rows, and stay there as pushes go on, over some seconds of
    // pushes: each dump shows every pick's price near its own target, and
    // every picture taken while the prices stayed the same (a dump before
    // and after it) holds each price where the dump places it. A cell
    // painted off its row lasts until the grid's next flash step repaints
    // it whole, so each dump and picture counts.
    {
        const std::filesystem::path pushed = testkit::binDir().parent_path() / "tour" / "f7-pushed.png";
        const auto anyScreen = [](const Screen& x) { return !x.empty(); };
        int pictures = 0;
        std::string first, last;
        for (int attempt = 0; attempt < 30 && (attempt < 8 || pictures < 3 || first == last); ++attempt) {
            const Screen before = rig.WaitForScreen(anyScreen, 10s);
            display->Screenshot(pushed);
            const Screen after = rig.WaitForScreen(anyScreen, 10s);
            std::string why;
            if (!F7PricesBelowTheirTargets(before, why) || !F7PricesBelowTheirTargets(after, why)) {
                ADD_FAILURE() << "a pushed price off its row: " << why << " (build/tour/f7-pushed.png)\n"
                              << before.raw();
                break;
            }
            if (F7ListTexts(before) != F7ListTexts(after))
                continue;
            const QImage shot(QString::fromStdString(pushed.string()));
            ASSERT_FALSE(shot.isNull());
            if (!F7PricesInkTheirRows(before, shot, why)) {
                ADD_FAILURE() << "a pushed price painted apart from its text: " << why
                              << " (build/tour/f7-pushed.png)\n"
                              << before.raw();
                break;
            }
            ++pictures;
            last = F7ListTexts(before);
            first = first.empty() ? last : first;
        }
        EXPECT_GE(pictures, 3);
        EXPECT_NE(first, last) << "no quote of the list moved";
    }

    // 银行精选 on the bar: the banks in place of the month's picks, each
    // with its target price.
    const ScreenEntry* banks = s.textCell("银行精选", s.object("TGPCustomToolBar"));
    ASSERT_TRUE(banks) << s.raw();
    display->Click(banks->rect.centreX(), banks->rect.centreY());
    s = Step(
        "f7-banks",
        [&](const Screen& s) {
            const ScreenEntry* list = s.object("TGPF7DynamicReport");
            if (!list || !s.shows(*list, "浦发银行") || !s.shows(*list, "招商银行") || s.shows(*list, "贵州茅台"))
                return false;
            for (const ScreenEntry* c : codesOf(s, *list))
                if (c->text == "600000")
                    return rowShows(s, *list, *c, isPrice);
            return false;
        },
        60s);
    display->Screenshot(testkit::binDir().parent_path() / "tour" / "f7-banks.png");
}

}  // namespace apptest::tour
