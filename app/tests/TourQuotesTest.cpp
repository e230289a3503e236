// The walk through the quotes: smart input, pages, charts, screener, news,
// pad and alerts.
#include "app/tests/TourKit.h"
#include "testkit/NumberTexts.h"

namespace apptest::tour {

// The first code shown in each visible row of a board, top to bottom.
std::vector<std::string> BoardCodes(const Screen& AScreen, const ScreenEntry& ABoard) {
    std::vector<std::string> codes;
    for (const ScreenEntry* t : AScreen.textEntries(ABoard)) {
        const std::string& x = t->text;
        if (x.size() >= 6 && std::all_of(x.begin(), x.begin() + 6, [](char c) { return c >= '0' && c <= '9'; }))
            codes.push_back(x);
    }
    return codes;
}

// The numbers of a board's column, top to bottom: the texts below its header
// cell whose centre lies in the header's columns ("2.13%" reads 2.13).
std::vector<double> ColumnValues(const Screen& AScreen, const ScreenEntry& ABoard, const std::string& AHeader) {
    std::vector<double> out;
    const ScreenEntry* header = AScreen.textCell(AHeader, &ABoard);
    if (!header)
        return out;
    for (const ScreenEntry* t : AScreen.textEntries(ABoard)) {
        if (t == header || t->rect.top <= header->rect.top)
            continue;
        if (t->rect.right < header->rect.left - 40 || t->rect.left > header->rect.right + 40 ||
            t->rect.centreX() < header->rect.left - 30 || t->rect.centreX() > header->rect.right + 30)
            continue;
        try {
            out.push_back(testkit::stodC(t->text));
        } catch (const std::exception&) {}
    }
    return out;
}

// Whether a board's column runs in the given order. The stand-in market
// moves fast, so between the server's ranking and the rows' latest quotes
// neighbours may stand the other way; the top third must still lie clearly
// beyond the bottom third, and most neighbours in order.
bool Ranked(const std::vector<double>& AValues, bool AAscending) {
    if (AValues.size() < 9)
        return false;
    std::size_t inOrder = 0;
    for (std::size_t i = 1; i < AValues.size(); ++i)
        inOrder += AAscending ? AValues[i - 1] <= AValues[i] : AValues[i - 1] >= AValues[i];
    const std::size_t third = AValues.size() / 3;
    double top = 0, bottom = 0;
    for (std::size_t i = 0; i < third; ++i) {
        top += AValues[i];
        bottom += AValues[AValues.size() - 1 - i];
    }
    const bool apart = AAscending ? top < bottom : top > bottom;
    return apart && inOrder * 20 >= (AValues.size() - 1) * 11;
}

const ScreenEntry* Board(const Screen& AScreen) {
    for (const char* cls : {"TGPDynamicReport", "TGPStaticReport", "TGPBaseReport"})
        if (const ScreenEntry* b = AScreen.object(cls))
            return b;
    return nullptr;
}

// The browser view inside a page that shows a document of that title (the
// page container carries the caption too, so it does not count).
const ScreenEntry* Document(const Screen& AScreen, const std::string& ATitle) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "widget" && e.title == ATitle && e.cls.find("PagrPageContainer") == std::string::npos &&
            e.rect.width() > 200)
            return &e;
    return nullptr;
}

// The lines of the stand-in news service's journal.
std::vector<std::string> NewsRequests(const apptest::Rig& ARig) {
    std::vector<std::string> lines;
    std::ifstream in(ARig.UserFolder() / "standin" / "news-requests.txt");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The rows of the screener's result view.
std::vector<std::string> ResultRows(const Screen& AScreen) {
    const ScreenEntry* view = AScreen.first("widget", "TResultTreeView");
    return view ? AScreen.items(*view) : std::vector<std::string>{};
}

TEST_F(Tour, AUserWalksThroughTheQuotes) {
    Screen s = Step(
        "start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();

    // Typing a code opens the smart input with the security found.
    TypeIntoSmartInput("600000");
    s = Step("smart-input", [](const Screen& s) {
        const ScreenEntry* input = s.window("TfrmCommand");
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            if (e->has("focus") && e->text == "600000")
                return input && s.shows("浦发银行");
        return false;
    });
    display->Key(keys::Return);
    s = Step("intraday",
             [](const Screen& s) { return MinuteTitle(s) == "600000.SH[浦发银行]" && !s.window("TfrmCommand"); });

    // A right click on the intraday chart: its menu, the dividing lines
    // drawn as lines.
    const ScreenEntry* minute = s.object("TGPMinute");
    ASSERT_TRUE(minute);
    display->Click(minute->rect.centreX(), minute->rect.centreY(), 3);
    s = Step("intraday-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        if (!menu)
            return false;
        const std::vector<std::string> items = s.items(*menu);
        for (const char* entry : {"K线图", "成交明细", "个股资料", "加入自选股", "到价提示", "板块导航"})
            if (std::find(items.begin(), items.end(), entry) == items.end())
                return false;
        return std::find(items.begin(), items.end(), "-") == items.end();
    });
    display->Key(keys::Escape);

    // F5: the K-line with a year of days: its date axis names several months.
    display->Key(keys::F(5));
    s = Step("kline", [](const Screen& s) {
        const ScreenEntry* kline = s.object("TGPKLine");
        if (!kline || s.object("TGPMinute"))
            return false;
        int months = 0;
        for (const std::string& t : s.texts(*kline))
            months += t.size() == 5 && t[2] == '.' && std::isdigit(static_cast<unsigned char>(t[0])) &&
                      std::isdigit(static_cast<unsigned char>(t[4]));
        // Its panes compute with the installed periods.
        return months >= 3 && s.shows("MACD指标(12,26,9)") && s.shows("W&R威廉指标(10)");
    });

    // The indicator panes below it: a click focuses W&R (the frame's focus
    // stays with the price pane, which takes the keys); its close box closes it.
    std::vector<const ScreenEntry*> panes = s.all("object", "TGPKLineIndex");
    ASSERT_EQ(panes.size(), 3u) << s.raw();
    const apptest::ScreenRect wr = panes.back()->rect;
    const std::uint32_t wrId = panes.back()->id;
    display->Click(wr.centreX(), wr.centreY());
    display->Click(wr.right - 6, wr.top + 6);
    s = Step("kline-pane-closed", [&](const Screen& s) {
        const std::vector<const ScreenEntry*> left = s.all("object", "TGPKLineIndex");
        return left.size() == 2 &&
               std::none_of(left.begin(), left.end(), [&](const ScreenEntry* e) { return e->id == wrId; });
    });

    display->Key(keys::F(5));
    s = Step("back-to-intraday", [](const Screen& s) { return s.object("TGPMinute") && !s.object("TGPKLine"); });

    // F2: the day's trades beside the chart; F2 again hides them.
    display->Key(keys::F(2));
    s = Step("deal-list", [](const Screen& s) {
        const ScreenEntry* list = s.object("TGPDealReportList");
        if (!list || list->rect.width() <= 300 || !s.object("TGPMinute"))
            return false;
        // The level-2 views behind their tabs.
        if (!s.shows("分价表") || !s.shows("逐单成交"))
            return false;
        // The chart's security's trades, each with its time.
        const std::vector<std::string> texts = s.texts(*list);
        return std::count_if(texts.begin(), texts.end(),
                             [](const std::string& t) { return t.size() == 8 && t[2] == ':' && t[5] == ':'; }) >= 1;
    });
    LevelTwoTabs(s);
    ASSERT_FALSE(HasFatalFailure());
    display->Key(keys::F(2));
    s = Step("deal-list-hidden",
             [](const Screen& s) { return s.object("TGPMinute") && !s.object("TGPDealReportList"); });

    // 60: all A shares ranked; a click on the change header sorts by it.
    Command("60", "沪深A股");
    // It opens at the top of the ranking: the largest rise first.
    s = Step("board-60", [](const Screen& s) {
        const ScreenEntry* b = Board(s);
        if (!b || BoardCodes(s, *b).size() < 10)
            return false;
        return Ranked(ColumnValues(s, *b, "涨幅%"), false);
    });

    // A click on the change header ranks the other way (the chosen row
    // stays in view, now near the end): rising down the screen, read from
    // one screen as it is painted.
    const ScreenEntry* changeHeader = Board(s) ? s.textCell("涨幅%", Board(s)) : nullptr;
    ASSERT_TRUE(changeHeader) << s.raw();
    display->Click(changeHeader->rect.centreX(), changeHeader->rect.centreY());
    s = Step("board-60-rising", [](const Screen& s) {
        const ScreenEntry* b = Board(s);
        return b && BoardCodes(s, *b).size() >= 10 && Ranked(ColumnValues(s, *b, "涨幅%"), true);
    });
    std::vector<std::string> firstScreen = Board(s) ? BoardCodes(s, *Board(s)) : std::vector<std::string>{};

    display->Key(keys::PageDown);
    s = Step("board-60-next-screen", [&](const Screen& s) {
        const ScreenEntry* b = Board(s);
        return b && !firstScreen.empty() && !BoardCodes(s, *b).empty() &&
               BoardCodes(s, *b).front() != firstScreen.front();
    });
    std::vector<std::string> secondScreen = Board(s) ? BoardCodes(s, *Board(s)) : std::vector<std::string>{};
    ASSERT_FALSE(secondScreen.empty());

    // Enter on the selected row: that security's intraday chart.
    display->Key(keys::Return);
    s = Step("row-intraday",
             [&](const Screen& s) { return MinuteTitle(s).rfind(secondScreen.front().substr(0, 6), 0) == 0; });
    // Page Down: the next security of the sector (which one depends on the
    // ranking of the moment, as the market moves).
    const std::string shown = MinuteTitle(s);
    display->Key(keys::PageDown);
    s = Step("next-security", [&](const Screen& s) {
        const std::string title = MinuteTitle(s);
        return !title.empty() && title != shown;
    });

    Command("80", "综合排名");
    s = Step("composite-ranking", [](const Screen& s) { return s.object("TGPTop8Container") && RankingShowsRows(s); });
    RankingByMouse(s);
    ASSERT_FALSE(HasFatalFailure());

    // DZQ: the security in several cycles, each cell's bars above its
    // indicator pane, the day K-line among them.
    Command("dzq", "多周期同列");
    s = Step("multi-cycle", [](const Screen& s) {
        const std::vector<const ScreenEntry*> charts = s.all("object", "TGPKLineFix");
        const bool tall = charts.size() >= 4 && std::all_of(charts.begin(), charts.end(), [](const ScreenEntry* c) {
                              return c->rect.height() > 100;
                          });
        return s.object("TGPMultiCycleContainer") && tall && s.shows("日线");
    });

    // QQSC: the world's clocks over the cross rates of the main currencies.
    Command("qqsc", "全球市场");
    s = Step("world-markets", [](const Screen& s) {
        const ScreenEntry* rates = s.object("TGPCrossCurrency");
        return s.all("object", "TGPGlobalClock").size() >= 6 && rates && s.shows(*rates, "人民币") &&
               s.shows(*rates, "瑞郎");
    });

    display->Key(keys::F(6));
    s = Step("watch-list", [](const Screen& s) {
        const ScreenEntry* b = Board(s);
        return b && s.shows(*b, "600036");
    });

    display->Key(keys::F(3));
    s = Step("index", [](const Screen& s) { return MinuteTitle(s).rfind("000001.SH", 0) == 0; });

    Command("60", "沪深A股");
    s = Step("board-again", [](const Screen& s) { return Board(s) && BoardCodes(s, *Board(s)).size() >= 10; });
    const ScreenEntry* board = Board(s);
    ASSERT_TRUE(board);
    display->Click(board->rect.centreX(), board->rect.top + 60, 3);
    s = Step("board-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && !s.items(*menu).empty();
    });
    display->Key(keys::Escape);

    // A right click on the index bar: the choice of its indices.
    display->Click(100, display->Height() - 20, 3);
    s = Step("index-bar-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && s.items(*menu) == std::vector<std::string>{"指数栏设置"};
    });
    display->Key(keys::Escape);

    // The Quotes menu, from its key (Alt+K: Alt+Q is the IM's hot key).
    display->Key('k', keys::Alt);
    s = Step("quotes-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && !s.items(*menu).empty();
    });
    const ScreenEntry* menu = s.window("QMenu");
    ASSERT_TRUE(menu);
    // Its entry 板块导航(B): the board with the sector tree beside it.
    display->Key('b');
    s = Step("sector-tree", [](const Screen& s) {
        const ScreenEntry* tree = s.first("widget", "QTreeWidget");
        if (s.window("QMenu") || !s.object("TGPSectorTree") || !tree || !Board(s))
            return false;
        const std::vector<std::string> sectors = s.items(*tree);
        return std::find(sectors.begin(), sectors.end(), "沪深股票") != sectors.end();
    });

    // Escape goes back through the pages seen: the index's chart before
    // the boards.
    display->Key(keys::Escape);
    s = Step("back-to-index", [](const Screen& s) { return MinuteTitle(s).rfind("000001.SH", 0) == 0; });

    // "kovra" in the smart input: the economic database's page with the
    // China-macro catalogue fetched from the stand-in, its first row chosen;
    // Right opens that folder.
    Command("kovra", "经济数据库(Kovra)");
    s = Step("kovra-catalogue", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        if (!tree)
            return false;
        const std::vector<std::string> tops = s.items(*tree);
        const ScreenEntry* first = FirstItem(s, *tree);
        return std::find(tops.begin(), tops.end(), "国民经济核算") != tops.end() &&
               std::find(tops.begin(), tops.end(), "货币金融") != tops.end() && first && first->has("current") &&
               tree->has("focus");
    });
    display->Key(keys::Right);
    s = Step("kovra-folder-open", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* first = tree ? FirstItem(s, *tree) : nullptr;
        if (!first || first->text != "国民经济核算")
            return false;
        const std::vector<std::string> children = s.items(*first);
        return std::find(children.begin(), children.end(), "国内生产总值") != children.end() &&
               std::find(children.begin(), children.end(), "地区生产总值") != children.end();
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-catalogue.png");
    EXPECT_TRUE(std::filesystem::exists(rig.UserFolder() / "etc" / "kovra" / "Kovra0.chs"));
    // Escape goes back to the index's chart, where F10 finds its security.
    display->Key(keys::Escape);
    s = Step("back-from-kovra", [](const Screen& s) {
        // The quotes page is in front again: listed after the economic
        // database's page, as later siblings lie above earlier ones.
        const ScreenEntry* quotes = s.first("widget", "TFormHQ");
        const ScreenEntry* kovra = s.first("widget", "TfrmKovraPage");
        return quotes && (!kovra || quotes > kovra) && MinuteTitle(s).rfind("000001.SH", 0) == 0;
    });

    // F10: the security's information page from the information server of
    // the login's server list, in a browser window of its own.
    display->Key(keys::F(10));
    s = Step("information-page", [](const Screen& s) {
        const ScreenEntry* page = s.window("PagrBrowserDialog");
        if (!page || !page->has("active"))
            return false;
        for (const ScreenEntry& e : s.entries())
            if (e.kind == "widget" && e.title == "000001.SH 上证指数 个股资料")
                return true;
        return false;
    });

    // The window manager closes the information page; the master form takes
    // the keys again.
    display->Key(keys::F(4), keys::Alt);
    s = Step("information-page-closed", [](const Screen& s) {
        const ScreenEntry* active = s.activeWindow();
        return !s.window("PagrBrowserDialog") && active && active->cls.find("PagrBrowserDialog") == std::string::npos;
    });

    // The news add-in: the full-text search page of the news server, in the
    // master page, its banner in the news service's colour.
    Command("fulltextsearch", "全文检索");
    s = Step("news-fulltext", [](const Screen& s) { return Document(s, "全文检索") != nullptr; });
    // The page paints after its title arrives: picture it until the banner shows.
    const auto bannerShows = [&](const std::string& ATitle, const std::filesystem::path& APicture) {
        const ScreenEntry* page = Document(s, ATitle);
        if (!page)
            return false;
        const apptest::ScreenRect banner{page->rect.left + 4, page->rect.top + 8, page->rect.right - 4,
                                         page->rect.top + 80};
        return testkit::waitFor(
            [&] {
                display->Screenshot(APicture);
                return ColourShare(QImage(QString::fromStdString(APicture.string())), banner, 0x1F4E8C) > 0.8;
            },
            10s);
    };
    const auto pictures = testkit::binDir().parent_path();
    EXPECT_TRUE(bannerShows("全文检索", pictures / "tarsk-news-fulltext.png")) << s.raw();

    // An embedded page of the URL catalogue, by its key: its query expanded,
    // with the session the login gave.
    Command("newshome", "资讯首页");
    s = Step("news-home", [](const Screen& s) { return Document(s, "资讯首页") != nullptr; });
    EXPECT_TRUE(bannerShows("资讯首页", pictures / "tour" / "news-home-painted.png")) << s.raw();
    const std::string today = std::to_string(testkit::serverClockOf(std::chrono::system_clock::now()).date);
    std::vector<std::string> requests = NewsRequests(rig);
    EXPECT_NE(std::find(requests.begin(), requests.end(), "GET /FullTextSearch/"), requests.end());
    const auto home = std::find_if(requests.begin(), requests.end(),
                                   [](const std::string& l) { return l.rfind("GET /NewsPortal/Home.aspx?", 0) == 0; });
    ASSERT_NE(home, requests.end()) << "the news service saw no home page";
    EXPECT_NE(home->find("sid="), std::string::npos) << *home;
    EXPECT_NE(home->find("&v=1"), std::string::npos) << *home;
    EXPECT_EQ(home->find(":"), std::string::npos) << *home;  // no macro left as written
    EXPECT_TRUE(home->find("date=" + today) != std::string::npos ||
                home->find("date=" + std::to_string(testkit::dateOf(testkit::dayOf(std::stoi(today)) -
                                                                    std::chrono::days(1)))) != std::string::npos)
        << *home;
    EXPECT_TRUE(home->ends_with(" [session]")) << *home;

    // The information centre: the news columns of the catalogue with the
    // default column's first page of titles, numbered from 1.
    Command("news", "财经新闻");
    const auto titleRows = [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrF9DataGridView", "TfrmFinaQuoltMainPage");
        int rows = 0;
        if (grid)
            for (const std::string& t : s.texts(*grid))
                rows += t == std::to_string(rows + 1);
        return rows;
    };
    s = Step("news-centre", [&](const Screen& s) {
        const ScreenEntry* tree = WidgetIn(s, "QTreeWidget", "TfrmFinaQuoltMainPage");
        if (!tree)
            return false;
        const std::vector<std::string> columns = s.items(*tree);
        return std::find(columns.begin(), columns.end(), "要闻") != columns.end() &&
               std::find(columns.begin(), columns.end(), "收藏夹") != columns.end() && titleRows(s) >= 5;
    });
    display->Screenshot(pictures / "tarsk-news-centre.png");
    requests = NewsRequests(rig);
    EXPECT_NE(std::find(requests.begin(), requests.end(), "GET /NewsWebHandler/LudexNewsTreeHandler.aspx?clientCode=1"),
              requests.end());
    EXPECT_NE(std::find(requests.begin(), requests.end(), "POST /NewsWebHandler/LudexNewsHandler.aspx"),
              requests.end());
    EXPECT_TRUE(s.shows("下页") && s.shows("标题")) << s.raw();

    // The report centre's M&A events: the grid over the stand-in data
    // broker's report, banded and interlaced, one row per event from the
    // first A share of the universe on.
    Command("topicstockevent", "并购事件");
    std::string firstShare;
    for (const testkit::standin::Security& sec : testkit::standin::makeUniverse(1))
        if (testkit::standin::kindOf(sec) == testkit::standin::Kind::Share) {
            firstShare = sec.code;
            break;
        }
    s = Step("report-grid", [&](const Screen& s) {
        const ScreenEntry* grid = s.first("widget", "TZrURCReportGridView");
        if (!grid || s.window("TfrmCommand"))
            return false;
        // The sequence numbers are the texts left of the code caption.
        const ScreenEntry* codeCaption = s.textCell("代码", grid);
        if (!codeCaption)
            return false;
        std::vector<std::string> codes, numbers;
        for (const ScreenEntry* t : s.textEntries(*grid)) {
            if (t->text.size() == 9 && t->text[6] == '.')
                codes.push_back(t->text);
            else if (t->rect.right <= codeCaption->rect.left && t->rect.top > codeCaption->rect.top)
                numbers.push_back(t->text);
        }
        // Every shown row numbered from 1 and carrying its code.
        bool numbered = numbers.size() >= codes.size() && !codes.empty();
        for (std::size_t i = 0; numbered && i < codes.size(); ++i)
            numbered = numbers[i] == std::to_string(i + 1);
        return codes.size() >= 10 && codes.front() == firstShare && numbered && s.shows(*grid, "并购事件") &&
               s.shows(*grid, "交易金额(万元)");
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-report-grid.png");
    {
        std::ifstream asked(rig.UserFolder() / "standin" / "broker-commands.txt");
        std::string line, all;
        while (std::getline(asked, line))
            all += line + "\n";
        EXPECT_NE(all.find("URC_MAEVENTS"), std::string::npos) << all;
    }

    // "tjxg" (the initials of 条件选股) in the smart input: the screener page
    // over the shipped catalogue; the low-P/E plan of the system plans runs
    // against the stand-in matrix service and its result goes to a workbook.
    Command("tjxg", "条件选股");
    s = Step("screener", [](const Screen& s) {
        return !s.window("TfrmCommand") && !s.window("QMessageBox") && s.first("widget", "TFrmPageEquityQuery2") &&
               ViewWithItem(s, "QTabBar", "Zelm方案") && Button(s, "执行");
    });
    const ScreenEntry* tabs = ViewWithItem(s, "QTabBar", "Zelm方案");
    ASSERT_TRUE(tabs) << s.raw();
    const ScreenEntry* planTab = ItemBelow(s, *tabs, "Zelm方案");
    display->Click(planTab->rect.centreX(), planTab->rect.centreY());
    s = Step("screener-plans", [](const Screen& s) {
        const ScreenEntry* tree = ViewWithItem(s, "QTreeWidget", "股票筛选模板——低市盈率");
        const ScreenEntry* plan = tree ? ItemBelow(s, *tree, "股票筛选模板——低市盈率") : nullptr;
        return plan && plan->rect.width() > 0 && ItemBelow(s, *tree, "股票筛选模板——向上突破") &&
               ItemBelow(s, *tree, "股票筛选模板——温和放量");
    });
    const ScreenEntry* plans = ViewWithItem(s, "QTreeWidget", "股票筛选模板——低市盈率");
    ASSERT_TRUE(plans) << s.raw();
    const ScreenEntry* lowPe = ItemBelow(s, *plans, "股票筛选模板——低市盈率");
    display->DoubleClick(lowPe->rect.centreX(), lowPe->rect.centreY());
    s = Step("screener-plan-loaded", [](const Screen& s) {
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            if (e->text == "#1 and #2 and #3")
                return true;
        return false;
    });
    const ScreenEntry* run = Button(s, "执行");
    ASSERT_TRUE(run) << s.raw();
    display->Click(run->rect.centreX(), run->rect.centreY());
    // Done when the hint counts the hits over the whole scope and the rows are in.
    s = Step(
        "screener-result",
        [](const Screen& s) {
            const std::vector<std::string> rows = ResultRows(s);
            return !rows.empty() && Button(s, "执行") && s.shows("选中数量：" + std::to_string(rows.size()) + "，");
        },
        60s);
    const std::vector<std::string> rows = ResultRows(s);
    ASSERT_FALSE(rows.empty()) << s.raw();
    // Each row (its cells apart by blanks in the dump): number, code, name,
    // then the conditions' values (P/E twice, P/B), every one passing the plan.
    const auto fields = [](const std::string& ARow) {
        std::vector<std::string> out(1);
        for (char c : ARow) {
            if (c == ' ')
                out.emplace_back();
            else
                out.back().push_back(c);
        }
        return out;
    };
    for (const std::string& row : rows) {
        const std::vector<std::string> f = fields(row);
        ASSERT_EQ(f.size(), 6u) << row;
        EXPECT_EQ(f[1].size(), 6u) << row;
        EXPECT_TRUE(testkit::stodC(f[3]) > 0 && testkit::stodC(f[3]) <= 15 && testkit::stodC(f[5]) <= 3) << row;
        // In the catalogue's display format: two decimals.
        for (std::size_t i = 3; i < f.size(); ++i)
            EXPECT_EQ(f[i].find('.') + 3, f[i].size()) << row;
    }

    const std::filesystem::path results = rig.UserFolder() / "EquityQuery";
    const auto workbooks = [&] {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(results, ec))
            if (f.path().extension() == ".xls")
                found.push_back(f.path());
        return found;
    };
    const ScreenEntry* toExcel = Button(s, "导出到Excel");
    ASSERT_TRUE(toExcel) << s.raw();
    display->Click(toExcel->rect.centreX(), toExcel->rect.centreY());
    ASSERT_TRUE(testkit::waitFor([&] { return !workbooks().empty(); }, 20s)) << "no workbook in " << results;
    Step("screener-exported", [](const Screen& s) { return !s.window("QMessageBox"); });
    // Read back: a compound file whose workbook stream names the sheet and
    // holds the first hit's code.
    const std::string stream = WorkbookStream(workbooks().front());
    ASSERT_FALSE(stream.empty());
    const std::string firstCode = fields(rows.front())[1];
    // Texts are stored as UTF-16LE, one byte per character when all are Latin-1.
    EXPECT_TRUE(stream.find(firstCode) != std::string::npos ||
                stream.find(Utf16Bytes(std::u16string(firstCode.begin(), firstCode.end()))) != std::string::npos)
        << firstCode;
    EXPECT_NE(stream.find(Utf16Bytes(u"选股结果")), std::string::npos);

    WalkTheNewsFeeds();
    InformationPageSteps();
    ShortTermAlerts();
    BreadthIndicatorPane();
    PriceAlerts();
    HongKongBrokers();
    FutureByItsCode();
    FuturesSignals();
    RankingMenu();
    PartialTradesAndQueues();
    Pad();
    PadKeepsRunningSteps();
    InstitutionRatings();
    ReportLayoutSteps();
    ReportLayoutChartSteps();
    InformationSheetSteps();
    InformationSheetTools();
    PushNewsTicker();
    ResearchOverlays();
    MinuteCycleBasisPane();
    IntradayIndicatorPanes();
    ResearchAndPadFileSteps();
    ForexAndSignalSteps();
    PadFrameAndResearchColumnSteps();
    F7ReportSteps();
}

// 600000's intraday page carries one indicator pane under the chart, fund
// flow first: its title names the item and each line's latest value. A tab
// of the strip under it switches the pane, which asks for that item's
// minutes: 资金博弈 (the four order sizes) and 买卖力道.
// Whether the master form's chart is 600000's intraday chart: a pad
// component of an earlier step may show an intraday chart of its own, and
// hold the keys.
bool Tour::ShowsIntradayOf600000(const Screen& AScreen) {
    const ScreenEntry* chart = MasterPageObject(AScreen, "TGPMinute");
    if (!chart)
        return false;
    for (const std::string& t : AScreen.texts(*chart))
        if (t.rfind("600000.SH[浦发银行]", 0) == 0)
            return true;
    return false;
}

Screen Tour::IntradayOf600000(const std::string& AStep) {
    Command("600000", "浦发银行");
    Screen s = Step(AStep, [&](const Screen& s) {
        return !s.window("TfrmCommand") && (ShowsIntradayOf600000(s) || MasterPageObject(s, "TGPKLine"));
    });
    for (int k = 0; k < 3 && !ShowsIntradayOf600000(s); ++k) {
        if (const ScreenEntry* kline = MasterPageObject(s, "TGPKLine"))
            display->Click(kline->rect.centreX(), kline->rect.top + 40);
        display->Key(keys::F(5));
        s = rig.WaitForScreen(ShowsIntradayOf600000, 10s);
    }
    return s;
}

}  // namespace apptest::tour
