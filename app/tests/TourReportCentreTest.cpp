// The walk through the report centre and its calculators.
#include "app/tests/TourKit.h"
#include "testkit/NumberTexts.h"

namespace apptest::tour {

namespace {

// Whether an entry lies anywhere inside another.
bool Within(const Screen& s, const ScreenEntry& AEntry, const ScreenEntry& AOuter) {
    for (int p = AEntry.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
        if (&s.entries()[std::size_t(p)] == &AOuter)
            return true;
    return false;
}

// The first widget of a class inside an entry (a window), if any.
const ScreenEntry* WidgetWithin(const Screen& s, std::string_view AClass, const ScreenEntry* AOuter) {
    for (const ScreenEntry* w : AOuter ? s.all("widget", AClass) : std::vector<const ScreenEntry*>{})
        if (Within(s, *w, *AOuter))
            return w;
    return nullptr;
}

// The workbooks (.xls) anywhere under a folder whose names start so.
std::vector<std::filesystem::path> WorkbooksUnder(const std::filesystem::path& AFolder, const std::string& APrefix) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(AFolder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".xls" && it->path().filename().string().starts_with(APrefix))
            found.push_back(it->path());
    return found;
}

// The enabled tool button of a window whose caption starts so.
const ScreenEntry* EnabledToolButtonOf(const Screen& s, std::string_view AWindow, std::string_view ACaption) {
    const ScreenEntry* w = s.window(AWindow);
    for (const ScreenEntry* b : w ? s.all("widget", "QToolButton") : std::vector<const ScreenEntry*>{})
        if (b->text.starts_with(ACaption) && b->rect.width() > 0 && !b->has("disabled") && Within(s, *b, *w))
            return b;
    return nullptr;
}

// Clicks an export button and answers the workbook stream of the first
// workbook of that prefix it wrote under the folder (empty when none came).
std::string PressForWorkbook(apptest::XDisplay& ADisplay, const ScreenEntry& AButton,
                             const std::filesystem::path& AFolder, const std::string& APrefix) {
    ADisplay.Click(AButton.rect.centreX(), AButton.rect.centreY());
    if (!testkit::waitFor([&] { return !WorkbooksUnder(AFolder, APrefix).empty(); }, 20s))
        return {};
    return WorkbookStream(WorkbooksUnder(AFolder, APrefix).front());
}

// The beta calculator's company chart.
const ScreenEntry* BetaChart(const Screen& s) { return WidgetWithin(s, "TZMChart", s.window("TfrmBetaCalculator")); }

// The company figures by their labels once the broker's answer replaced the
// dashes (each value follows its label, in the grid's four decimals); the
// ninth row, the number of points, is below the fold. Empty before.
std::map<std::string, double> BetaFigures(const Screen& s) {
    std::map<std::string, double> figures;
    for (const ScreenEntry* g : s.all("widget", "TZrF9DataGridView"))
        if (s.shows(*g, "R-Square") && !s.textCell("-", g)) {
            const std::vector<const ScreenEntry*> cells = s.textEntries(*g);
            for (std::size_t i = 0; i + 1 < cells.size(); ++i)
                figures[cells[i]->text] = testkit::atofC(cells[i + 1]->text.c_str());
        }
    return figures;
}

// The stand-in's figures from the market's day bars agree with each other.
// The layout starts without removing the leverage: the adjusted beta is
// 0.33 + 0.67 beta, the unlevered ones the same as the levered.
void ExpectBetaFiguresAgree(const std::map<std::string, double>& AFigures) {
    const auto figure = [&](const char* AName) {
        const auto it = AFigures.find(AName);
        EXPECT_NE(it, AFigures.end()) << AName;
        return it == AFigures.end() ? 0.0 : it->second;
    };
    EXPECT_NEAR(figure("调整Beta"), 0.33 + 0.67 * figure("原始Beta"), 0.0002);
    EXPECT_NEAR(figure("剔除杠杆原始Beta"), figure("原始Beta"), 0.0001);
    EXPECT_NEAR(figure("剔除杠杆调整Beta"), figure("调整Beta"), 0.0001);
    EXPECT_GE(figure("R-Square"), 0);
    EXPECT_LE(figure("R-Square"), 1);
    EXPECT_GT(figure("Beta标准偏差"), 0);
}

}  // namespace

TEST_F(Tour, AUserWorksTheReportCentre) {
    const Screen s = Step(
        "start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    ReportCentreSteps();
    ReportFavouritesAndExportSteps();
    CalculatorSteps();
    ArbitrageSteps();
    BankScreenerSteps();
    DDMCalculatorSteps();
    WarrantCalculatorSteps();
    CalculatorWorkbookChartSteps();
    SurveyAndFavouritesSteps();
    BetaScriptAndBulletinSteps();
}

void Tour::ReportCentreSteps() {
    Command("topicstockevent", "并购事件");
    // A tool button of the master page by its caption.
    const auto toolButton = [](const Screen& s, const std::string& ACaption) {
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == ACaption && b->rect.width() > 0)
                return true;
        return false;
    };
    int nodes = 0, rows = 0;
    Screen s = Step("report-centre", [&](const Screen& s) {
        const ScreenEntry* tree = ViewWithItem(s, "QTreeWidget", "并购事件一览");
        const ScreenEntry* grid = s.first("widget", "TZrURCReportGridView");
        if (!tree || !grid || s.window("TfrmCommand") || !ItemBelow(s, *tree, "重大事项"))
            return false;
        nodes = static_cast<int>(s.items(*tree).size());
        rows = 0;
        for (const ScreenEntry* t : s.textEntries(*grid))
            rows += t->text.size() == 9 && t->text[6] == '.';
        return rows >= 10 && s.shows(*grid, "交易金额(万元)") && toolButton(s, "并购事件") &&
               toolButton(s, "报表收藏夹") && s.shows("并购事件一览(R00101)");
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-report-centre.png");
    // Two categories and their three reports, the first report's rows.
    EXPECT_GE(nodes, 2) << s.raw();
    EXPECT_GE(rows, 10);
    {
        std::ifstream asked(rig.UserFolder() / "standin" / "broker-commands.txt");
        std::string line, last;
        while (std::getline(asked, line))
            last = line;
        EXPECT_EQ(last, "URC_MAEVENTS");
    }
    // F5 on a row of the report's grid opens that security's chart.
    {
        const ScreenEntry* grid = s.first("widget", "TZrURCReportGridView");
        const ScreenEntry* code = nullptr;
        for (const ScreenEntry* t : grid ? s.textEntries(*grid) : std::vector<const ScreenEntry*>{})
            if (!code && t->text.size() == 9 && t->text[6] == '.')
                code = t;
        ASSERT_TRUE(code) << s.raw();
        const std::string picked = code->text;
        display->Click(code->rect.centreX(), code->rect.centreY());
        display->Key(keys::F(5));
        Step("report-centre-f5", [&](const Screen& s) {
            const ScreenEntry* kline = MasterPageObject(s, "TGPKLine");
            return (kline && ChartTitle(s, kline).rfind(picked + "[", 0) == 0) ||
                   MasterMinuteTitle(s).rfind(picked + "[", 0) == 0;
        });
    }
    // 报表 → 基金.市场概况: the fund topic's buttons and list.
    display->Key('r', keys::Alt);
    Step("report-centre-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "基金.市场概况(F)");
    });
    display->Key('f');
    Step("report-centre-funds", [&](const Screen& s) {
        return toolButton(s, "基金公司") && toolButton(s, "资产配置") && !toolButton(s, "并购事件") &&
               ViewWithItem(s, "QTreeWidget", "基金排名");
    });
}

void Tour::CalculatorCode(const std::string& ACode, const std::string& AOffered) {
    // The first key opens smart input over the calculator, the rest go into it.
    display->Type(ACode.substr(0, 1));
    Step("calc-smart-input-" + ACode, [](const Screen& s) {
        const ScreenEntry* input = s.window("TfrmCommand");
        return input && input->has("active");
    });
    display->Type(ACode.substr(1));
    Step("calc-smart-input-offers-" + ACode, [&](const Screen& s) {
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            if (e->has("focus") && e->text == ACode)
                return s.window("TfrmCommand") && s.shows(AOffered);
        return false;
    });
    display->Key(keys::Return);
}

void Tour::CalculatorSteps() {
    const auto calculator = [](const Screen& s, const std::string& AClass) { return s.window(AClass); };
    // The stand-in writes its journal as it answers: a command may show up
    // a little after the figures it brought.
    const auto brokerAsked = [&](const std::string& APrefix) {
        return testkit::waitFor(
            [&] {
                std::ifstream asked(rig.UserFolder() / "standin" / "broker-commands.txt");
                std::string line;
                while (std::getline(asked, line))
                    if (line.starts_with(APrefix))
                        return true;
                return false;
            },
            10s);
    };
    // WACC: the layout comes with its defaults, the code edit takes the focus.
    Command("wacc", "WACC计算器");
    Step("calc-wacc", [&](const Screen& s) {
        const ScreenEntry* w = calculator(s, "TfrmWaccCalculator");
        return w && w->has("active") && w->title == "WACC计算器" && s.shows("股权资本E(万元)") && s.shows("25.00");
    });
    CalculatorCode("600000", "浦发银行");
    std::string shares;
    Step("calc-wacc-figures", [&](const Screen& s) {
        if (!calculator(s, "TfrmWaccCalculator") || !s.shows("浦发银行"))
            return false;
        // The four capital shares and the two yields, each ending in "%".
        shares.clear();
        int percents = 0;
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text.size() > 1 && l->text.ends_with("%") && l->rect.width() > 0 &&
                l->text.find('(') == std::string::npos) {
                ++percents;
                shares += l->text + " ";
            }
        return percents >= 6;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-calc-wacc.png");
    {
        // The layout's look: the company's name in bold navy (no dump shows
        // fonts, so the step's picture does), and 重新计算 anchored to the
        // top panel's right edge keeps its 20 pixels to it in a window wider
        // than the layout's 630.
        const Screen now = rig.WaitForScreen([](const Screen&) { return true; }, 2s);
        const ScreenEntry *button = nullptr, *panel = nullptr;
        for (const ScreenEntry& e : now.entries())
            if (e.kind == "widget" && e.rect.width() > 0) {
                if (e.text == "重新计算")
                    button = &e;
                else if (e.values.count("name") && e.values.at("name") == "RzPanel1")
                    panel = &e;
            }
        ASSERT_TRUE(button && panel) << now.raw();
        EXPECT_GT(panel->rect.width(), 630) << now.raw();
        EXPECT_EQ(panel->rect.right - button->rect.right, 20) << now.raw();
    }
    EXPECT_TRUE(brokerAsked("report name=Misc.WACCCalcInit zelmCode=[600000.SH]"));
    // The stand-in's companies have no preferred stock.
    EXPECT_NE(shares.find(" 0.00% "), std::string::npos) << shares;
    display->Key(keys::Escape);
    Step("calc-wacc-closed", [&](const Screen& s) { return !calculator(s, "TfrmWaccCalculator"); });

    // Beta: a company, then 开始计算: its figures and the chart of returns.
    Command("beta", "Beta计算");
    Step("calc-beta", [&](const Screen& s) {
        const ScreenEntry* w = calculator(s, "TfrmBetaCalculator");
        return w && w->has("active") && w->title == "Tarsk::贝塔计算器" && s.shows("开始计算") && s.shows("股票代码");
    });
    CalculatorCode("600000", "浦发银行");
    Screen now = Step("calc-beta-code", [](const Screen& s) {
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text == "浦发银行" && l->rect.width() > 0)
                return true;
        return false;
    });
    // 开始计算 by keyboard: Tab goes through the company page's inputs (a
    // date a section at a time) to the button, the space bar presses it.
    const auto startFocused = [](const Screen& s) {
        const ScreenEntry* start = Button(s, "开始计算");
        return start && start->has("focus");
    };
    for (int tabs = 0; tabs < 30 && !startFocused(now); ++tabs) {
        display->Key(keys::Tab);
        now = rig.WaitForScreen([](const Screen& s) { return !s.empty(); }, 10s);
    }
    Step("calc-beta-start-focused", startFocused);
    display->Key(' ');
    std::map<std::string, double> figures;
    const Screen shown = Step("calc-beta-figures", [&](const Screen& s) {
        figures = BetaFigures(s);
        return figures.count("Beta标准偏差") && BetaChart(s) != nullptr;
    });
    ExpectBetaFiguresAgree(figures);
    // The returns drawn in the layout's red (the chart's answer may come a
    // little after the figures').
    const ScreenEntry* chart = BetaChart(shown);
    ASSERT_TRUE(chart) << shown.raw();
    const std::filesystem::path picture = testkit::binDir().parent_path() / "tarsk-calc-beta.png";
    double red = 0;
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(picture);
            red = ColourShare(QImage(QString::fromStdString(picture.string())), chart->rect, 0xFF0000);
            return red > 0.0003;
        },
        20s))
        << "no points on the chart: " << red << " " << picture;
    EXPECT_TRUE(brokerAsked("report name=Misc.BetaCalculatorChart zelmCode=[600000.SH] indexCode=[000001.SH]"));
    EXPECT_TRUE(brokerAsked("matrix2 functions=[s_risk_beta(zelmcode,"));
    display->Key(keys::Escape);
    Step("calc-beta-closed", [&](const Screen& s) { return !calculator(s, "TfrmBetaCalculator"); });
}

void Tour::ArbitrageSteps() {
    display->Key('r', keys::Alt);
    Step("sifa-menu", [](const Screen& s) { return MenuOffers(s, "股指期货套利现货模型(A)"); });
    display->Key('a');
    // The layout's script loads its four grids on opening: the index weights,
    // the tracking errors, the basket with its two summary rows and the
    // basket's industries.
    const auto model = [](const Screen& s) { return s.window("TfrmSIFAMain"); };
    const auto grids = [&](const Screen& s) {
        std::vector<const ScreenEntry*> found;
        for (const ScreenEntry* g : s.all("widget", "TZrF9DataGridView"))
            if (g->rect.width() > 0 && model(s) && Within(s, *g, *model(s)) && s.textEntries(*g).size() > 2)
                found.push_back(g);
        return found;
    };
    Step("sifa", [&](const Screen& s) {
        const ScreenEntry* w = model(s);
        return w && w->has("active") && w->title == "Tarsk::股指期货套利现货模型" && grids(s).size() == 4 &&
               s.shows("追踪误差") && s.shows("信息技术") && s.shows("样本期起始");
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-calc-sifa.png");
    const auto exportButton = [](const Screen& s) { return EnabledToolButtonOf(s, "TfrmSIFAMain", "导出Excel"); };
    const Screen shown = Step("sifa-export", [&](const Screen& s) { return exportButton(s) != nullptr; });
    ASSERT_TRUE(exportButton(shown)) << shown.raw();
    const std::string stream = PressForWorkbook(*display, *exportButton(shown), rig.UserFolder(), "SIFA");
    ASSERT_FALSE(stream.empty()) << "no arbitrage workbook";
    // The worker wrote it; the form takes input again.
    Step("sifa-exported", [&](const Screen& s) { return exportButton(s) != nullptr; });
    // The four sheets in order, the basket's size without its two summary
    // rows, the tracking errors' line chart and the industries' bars.
    std::size_t at = 0;
    for (const char16_t* name :
         {u"参数设定", u"样本起始日指数成分权重", u"大市值组合样本内日追踪误差", u"现货组合成分及权重"}) {
        const std::size_t found = stream.find(Utf16Bytes(name), at);
        EXPECT_NE(found, std::string::npos) << platform::text::utf16ToUtf8(name);
        at = found == std::string::npos ? at : found;
    }
    EXPECT_NE(stream.find(Utf16Bytes(u"现货组合数量：30")), std::string::npos);
    const auto charts = WorkbookChartRecords(stream);
    const auto has = [&](int ASheet, unsigned AId) {
        const auto it = charts.find(ASheet);
        return it != charts.end() &&
               std::any_of(it->second.begin(), it->second.end(), [&](const auto& r) { return r.first == AId; });
    };
    EXPECT_TRUE(has(3, 0x1018)) << "the tracking errors' line";
    EXPECT_TRUE(has(4, 0x1017)) << "the industries' bars";
    EXPECT_FALSE(charts.count(1) || charts.count(2));
    display->Key(keys::Escape);
    Step("sifa-closed", [&](const Screen& s) { return !model(s); });
}

void Tour::ReportFavouritesAndExportSteps() {
    // The report grid's codes.
    const auto codesIn = [](const Screen& s) {
        std::vector<std::string> codes;
        if (const ScreenEntry* grid = s.first("widget", "TZrURCReportGridView"))
            for (const ScreenEntry* t : s.textEntries(*grid))
                if (t->text.size() == 9 && t->text[6] == '.')
                    codes.push_back(t->text);
        return codes;
    };
    Command("topicstockevent", "并购事件");
    Screen s = Step("report-centre-again", [&](const Screen& s) {
        const ScreenEntry* tree = ViewWithItem(s, "QTreeWidget", "并购事件一览");
        const ScreenEntry* first = tree ? ItemBelow(s, *tree, "并购事件一览") : nullptr;
        return first && first->rect.width() > 0 && !s.window("TfrmCommand") && codesIn(s).size() >= 10 &&
               s.shows("并购事件一览(R00101)");
    });
    const std::string firstCode = codesIn(s).empty() ? std::string() : codesIn(s).front();

    // The bar's buttons lie under the pad's window by now: the tree's menu
    // adds the report to the favourites; the dialog proposes its name.
    const ScreenEntry* report = ItemBelow(s, *ViewWithItem(s, "QTreeWidget", "并购事件一览"), "并购事件一览");
    ChartMenuEntry(report->rect.centreX(), report->rect.centreY(), "收藏当前报表(F)", "report-tree-menu");
    if (HasFatalFailure())
        return;
    s = Step("report-favourite-add", [](const Screen& s) {
        if (!s.window("TfrmURCSaveUserReport"))
            return false;
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            if (e->text == "并购事件一览")
                return Button(s, "添加(&A)") != nullptr;
        return false;
    });
    const ScreenEntry* add = Button(s, "添加(&A)");
    ASSERT_TRUE(add) << s.raw();
    display->Click(add->rect.centreX(), add->rect.centreY());
    const auto saved = [this] {
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec))
            if (f.path().filename() == "urc.xml") {
                std::ifstream in(f.path());
                const std::string text((std::istreambuf_iterator<char>(in)), {});
                if (text.find("并购事件一览") != std::string::npos && text.find("URC00101") != std::string::npos)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(testkit::waitFor(saved, 10s)) << "no favourite in the user's urc.xml";

    // 报表收藏夹: the tree lists the favourite once, and its report opens.
    s = Step("report-favourite-added", [](const Screen& s) { return !s.window("TfrmURCSaveUserReport"); });
    for (const ScreenEntry* b : s.all("widget", "QToolButton"))
        if (b->text == "报表收藏夹" && b->rect.width() > 0) {
            display->Click(b->rect.centreX(), b->rect.centreY());
            break;
        }
    s = Step("report-favourites", [&](const Screen& s) {
        const ScreenEntry* tree = ViewWithItem(s, "QTreeWidget", "报表收藏夹");
        if (!tree || !ItemBelow(s, *tree, "并购事件一览"))
            return false;
        // Once, at whatever depth.
        int listed = 0;
        const std::function<void(const ScreenEntry&)> count = [&](const ScreenEntry& AEntry) {
            for (int c : AEntry.children) {
                const ScreenEntry& e = s.entries()[std::size_t(c)];
                listed += e.kind == "item" && e.text == "并购事件一览";
                count(e);
            }
        };
        count(*tree);
        return listed == 1 && codesIn(s).size() >= 10 && s.shows("并购事件一览(R00101)");
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-report-favourites.png");

    // The grid's menu: 导出到Excel through a file name typed into the save
    // dialog; the workbook holds the band and column captions and the first
    // code.
    const ScreenEntry* grid = s.first("widget", "TZrURCReportGridView");
    ASSERT_TRUE(grid) << s.raw();
    ChartMenuEntry(grid->rect.left + 500, grid->rect.top + 200, "导出到Excel", "report-grid-menu");
    if (HasFatalFailure())
        return;
    const auto nameBox = FileDialogNameBox;
    s = Step("report-export-dialog", [&](const Screen& s) { return nameBox(s) != nullptr; });
    display->Key('a', keys::Control);
    display->Type("mna-events");
    Step("report-export-name", [&](const Screen& s) { return nameBox(s) && nameBox(s)->text == "mna-events"; });
    display->Key(keys::Return);
    if (rig.WaitForScreen([](const Screen& s) { return !s.window("QFileDialog"); }, 5s).window("QFileDialog"))
        display->Key(keys::Return);
    std::filesystem::path workbook;
    const auto written = [&] {
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec))
            if (f.path().filename() == "mna-events.xls" && std::filesystem::file_size(f.path(), ec) > 512) {
                workbook = f.path();
                return true;
            }
        return false;
    };
    ASSERT_TRUE(testkit::waitFor(written, 20s)) << "no workbook under " << rig.UserFolder();
    Step("report-exported", [](const Screen& s) { return !s.window("QFileDialog") && !s.window("QMessageBox"); });
    const std::string stream = WorkbookStream(workbook);
    ASSERT_FALSE(stream.empty());
    EXPECT_NE(stream.find(Utf16Bytes(u"并购事件")), std::string::npos);
    EXPECT_NE(stream.find(Utf16Bytes(u"交易金额(万元)")), std::string::npos);
    EXPECT_TRUE(stream.find(firstCode) != std::string::npos ||
                stream.find(Utf16Bytes(std::u16string(firstCode.begin(), firstCode.end()))) != std::string::npos)
        << firstCode;
}

void Tour::BankScreenerSteps() {
    display->Key('r', keys::Alt);
    Step("bank-screener-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "银行理财产品筛选(S)");
    });
    display->Key('s');
    int rows = 0;
    const Screen shown = Step("bank-screener", [&](const Screen& s) {
        // The report centre's page has a grid of its own: the screener's
        // is the one with the products' captions.
        const ScreenEntry* grid = nullptr;
        for (const ScreenEntry* g : s.all("widget", "TZrURCReportGridView"))
            if (g->rect.width() > 0 && s.shows(*g, "产品名称"))
                grid = g;
        const ScreenEntry* tree = ViewWithItem(s, "QTreeWidget", "全部银行");
        if (!grid || !tree || !ItemBelow(s, *tree, "国有控股商业银行"))
            return false;
        rows = 0;
        for (const ScreenEntry* t : s.textEntries(*grid))
            rows += t->text.find("理财") != std::string::npos && t->text.ends_with("号");
        return rows >= 10 && s.shows("提取数据") && s.shows("高级筛选");
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-bank-screener.png");
    EXPECT_GE(rows, 10) << shown.raw();
    std::ifstream asked(rig.UserFolder() / "standin" / "broker-commands.txt");
    int queries = 0, banks = 0;
    std::string journal;
    for (std::string line; std::getline(asked, line);) {
        queries += line.rfind("report name=Financing.FinancingProductFilter2  ", 0) == 0;
        banks += line == "report name=Financing.FinancingProductFilterNodes";
        journal += line + "\n";
    }
    EXPECT_GE(queries, 1) << journal;
    EXPECT_EQ(banks, 1);
}

void Tour::DDMCalculatorSteps() {
    Command("ddm", "DDM计算器");
    Step("ddm-calculator", [](const Screen& s) {
        const ScreenEntry* form = s.window("TfrmDDMCalculator");
        if (!form || !form->has("active"))
            return false;
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            if (e->has("focus"))
                return true;
        return false;
    });
    // The code comes through smart input, as in the other calculators.
    CalculatorCode("600000", "浦发银行");
    // The stand-in's defaults: the risk-free 2.25 and the market 9.50 in all
    // three scenario columns, a theoretical price worked out.
    const auto edits = [](const Screen& s, const std::string& AText) {
        int n = 0;
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            n += e->text == AText;
        return n;
    };
    const Screen shown = Step("ddm-defaults", [&](const Screen& s) {
        if (!s.window("TfrmDDMCalculator") || edits(s, "2.25") != 3 || edits(s, "9.50") != 3)
            return false;
        int priced = 0;
        for (const ScreenEntry* e : s.all("widget", "QLabel"))
            priced += !e->text.empty() && e->text != "--" &&
                      std::isdigit(static_cast<unsigned char>(e->text[e->text[0] == '-' ? 1 : 0]));
        return priced >= 15;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-calc-ddm.png");
    std::ifstream asked(rig.UserFolder() / "standin" / "broker-commands.txt");
    std::string line, last;
    while (std::getline(asked, line))
        last = line;
    EXPECT_EQ(last, "report name=Misc.DDM.DDMZeroCalcInit zelmCode=600000.SH") << shown.raw();
    DDMScriptedStageSteps();
    display->Key(keys::Escape);
    Step("ddm-calculator-closed", [](const Screen& s) { return !s.window("TfrmDDMCalculator"); });
}

void Tour::DDMScriptedStageSteps() {
    const auto button = [](const Screen& s, const char* AText) -> const ScreenEntry* {
        for (const char* cls : {"QToolButton", "QPushButton"})
            for (const ScreenEntry* e : s.all("widget", cls))
                if (e->text == AText && !e->has("disabled"))
                    return e;
        return nullptr;
    };
    const Screen bar = Step("ddm-stage-button", [&](const Screen& s) { return button(s, "阶段增长") != nullptr; });
    const ScreenEntry* stage = button(bar, "阶段增长");
    ASSERT_TRUE(stage);
    display->Click(stage->rect.centreX(), stage->rect.centreY());
    const Screen shown = Step("ddm-stage-model", [&](const Screen& s) {
        return s.shows("超常增长阶段(年)") && s.shows("过渡增长阶段(年)") && !s.shows("预期红利增长率(%)") &&
               button(s, "重新计算") != nullptr;
    });
    const ScreenEntry* calculate = button(shown, "重新计算");
    ASSERT_TRUE(calculate);
    display->Click(calculate->rect.centreX(), calculate->rect.centreY());
    // The stand-in writes its journal as it answers.
    std::string last;
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            std::ifstream asked(rig.UserFolder() / "standin" / "broker-commands.txt");
            std::string line;
            while (std::getline(asked, line))
                last = line;
            return last.starts_with("report name=Misc.DDM.DDMStageCalc ");
        },
        std::chrono::seconds(20)))
        << last;
    EXPECT_TRUE(last.starts_with("report name=Misc.DDM.DDMStageCalc zelmCode=600000.SH lastClose=[0|1;")) << last;
    EXPECT_NE(last.find(" riskFreeYield=[0|1;2.25;2.25] marketYield=[0|1;9.50;9.50]"), std::string::npos) << last;
    EXPECT_NE(last.find(" overNormalYear=["), std::string::npos) << last;
    EXPECT_NE(last.find(" interimYear=["), std::string::npos) << last;
    Step("ddm-stage-calculated", [&](const Screen& s) { return button(s, "重新计算") != nullptr; });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-calc-ddm-stage.png");
}

void Tour::WarrantCalculatorSteps() {
    Command("wc", "权证计算器");
    std::string first;
    const Screen listed = Step("warrant-calculator", [&](const Screen& s) {
        const ScreenEntry* tree = ViewWithItem(s, "QTreeWidget", "已上市权证(A股)");
        if (!s.window("TfrmWarrantsCalcu") || !tree)
            return false;
        const std::vector<std::string> warrants = s.items(*ItemBelow(s, *tree, "已上市权证(A股)"));
        first = warrants.empty() ? "" : warrants.front();
        return !first.empty();
    });
    const ScreenEntry* tree = ViewWithItem(listed, "QTreeWidget", first);
    ASSERT_TRUE(tree) << listed.raw();
    const ScreenEntry* node = ItemBelow(listed, *tree, first);
    display->Click(node->rect.centreX(), node->rect.centreY());
    // The stand-in's defaults: the risk-free 2.25 and a stock price.
    const auto shows = [](const Screen& s, const std::string& AText) {
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            if (e->text == AText)
                return true;
        return false;
    };
    const Screen loaded = Step("warrant-defaults", [&](const Screen& s) {
        return s.window("TfrmWarrantsCalcu") && shows(s, "2.25") && s.shows(first) && Button(s, "计算");
    });
    const ScreenEntry* calc = Button(loaded, "计算");
    ASSERT_TRUE(calc) << loaded.raw();
    display->Click(calc->rect.centreX(), calc->rect.centreY());
    // The edit on a caption's row, right of it; its number (none: NaN).
    const auto numberBeside = [](const Screen& s, const std::string& ACaption) {
        const ScreenEntry* caption = nullptr;
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text == ACaption && l->rect.width() > 0)
                caption = l;
        const ScreenEntry* edit = nullptr;
        for (const ScreenEntry* e : caption ? s.all("widget", "QLineEdit") : std::vector<const ScreenEntry*>{})
            if (std::abs(e->rect.centreY() - caption->rect.centreY()) <= 8 && e->rect.left >= caption->rect.right - 4 &&
                (!edit || e->rect.left < edit->rect.left))
                edit = e;
        try {
            return edit ? testkit::stodC(edit->text) : std::nan("");
        } catch (const std::exception&) {
            return std::nan("");
        }
    };
    double stock = 0, strike = 0, moneyness = 0;
    const Screen valued = Step("warrant-valued", [&](const Screen& s) {
        int results = 0;
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            results += e->text.find('.') != std::string::npos && e->text != "2.25";
        stock = numberBeside(s, "正股价格");
        strike = numberBeside(s, "行权价格");
        moneyness = numberBeside(s, "价内外程度");
        return s.window("TfrmWarrantsCalcu") && results >= 20 && !std::isnan(moneyness);
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-calc-warrant.png");
    // The stand-in's moneyness of the shown prices, to its three decimals.
    ASSERT_GT(strike, 0) << valued.raw();
    EXPECT_NEAR(moneyness, stock / strike, 0.0006) << valued.raw();
    std::ifstream asked(rig.UserFolder() / "standin" / "broker-commands.txt");
    int defaults = 0, valuations = 0;
    for (std::string line; std::getline(asked, line);) {
        defaults += line.rfind("report name=Stock.Warrants.WarrantCalculatorDefaultArguments zelmCode=[", 0) == 0;
        valuations += line.rfind("report name=Stock.Warrants.WarrantCalculator  analysisDate=[", 0) == 0;
    }
    EXPECT_EQ(defaults, 1) << valued.raw();
    EXPECT_EQ(valuations, 1);
    WarrantEditorSteps();
    display->Key(keys::Escape);
    Step("warrant-calculator-closed", [](const Screen& s) { return !s.window("TfrmWarrantsCalcu"); });
}

namespace {

// The visible widget of that object name inside the window of that class.
const ScreenEntry* NamedIn(const Screen& AScreen, std::string_view AWindow, const std::string& AName) {
    const ScreenEntry* window = AScreen.window(AWindow);
    std::vector<int> todo = window ? window->children : std::vector<int>{};
    while (!todo.empty()) {
        const ScreenEntry& e = AScreen.entries()[std::size_t(todo.back())];
        todo.pop_back();
        const auto name = e.values.find("name");
        if (e.kind == "widget" && name != e.values.end() && name->second == AName && e.rect.width() > 0)
            return &e;
        todo.insert(todo.end(), e.children.begin(), e.children.end());
    }
    return nullptr;
}

}  // namespace

void Tour::WarrantEditorSteps() {
    const auto click = [&](const ScreenEntry* AEntry) {
        display->Click(AEntry->rect.centreX(), AEntry->rect.centreY());
    };
    // 新建权证 opens the editor of a user warrant.
    const Screen bar = Step("warrant-new-button", [](const Screen& s) {
        const ScreenEntry* add = NamedIn(s, "TfrmWarrantsCalcu", "btnAdd");
        return add && !add->has("disabled");
    });
    click(NamedIn(bar, "TfrmWarrantsCalcu", "btnAdd"));
    const Screen editor = Step("warrant-editor", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmOPCEdit");
        return w && w->has("active") && w->title == "自定义权证信息" &&
               NamedIn(s, "TfrmOPCEdit", "edtSecurityIDButton");
    });
    // The stock's button opens the selector, whose code box picks through
    // smart input.
    click(NamedIn(editor, "TfrmOPCEdit", "edtSecurityIDButton"));
    Step("warrant-selector", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmWarrantSelectorDialog");
        const ScreenEntry* code = NamedIn(s, "TfrmWarrantSelectorDialog", "edCode");
        return w && w->has("active") && w->title == "选择权证" && code && code->has("focus") &&
               NamedIn(s, "TfrmWarrantSelectorDialog", "TreeViewSec");
    });
    CalculatorCode("600000", "浦发银行");
    const Screen picked = Step("warrant-selector-picked", [](const Screen& s) {
        const ScreenEntry* list = NamedIn(s, "TfrmWarrantSelectorDialog", "LBSelected");
        const ScreenEntry* count = NamedIn(s, "TfrmWarrantSelectorDialog", "Label6");
        return list && s.items(*list) == std::vector<std::string>{"600000.SH[浦发银行]"} && count &&
               count->text == "总数[1]" && !s.window("TfrmCommand");
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-warrant-selector.png");
    click(NamedIn(picked, "TfrmWarrantSelectorDialog", "RzBitBtn1"));
    const Screen named = Step("warrant-editor-stock", [](const Screen& s) {
        const ScreenEntry* stock = NamedIn(s, "TfrmOPCEdit", "lbSecurityName");
        const ScreenEntry* code = NamedIn(s, "TfrmOPCEdit", "edtSecurityID");
        return !s.window("TfrmWarrantSelectorDialog") && stock && stock->text == "浦发银行" && code &&
               code->text == "600000.SH";
    });
    click(NamedIn(named, "TfrmOPCEdit", "edtWarrantName"));
    Step("warrant-editor-name-focus", [](const Screen& s) {
        const ScreenEntry* name = NamedIn(s, "TfrmOPCEdit", "edtWarrantName");
        return name && name->has("focus");
    });
    display->Type("TOUR1");
    const Screen typed = Step("warrant-editor-named", [](const Screen& s) {
        const ScreenEntry* name = NamedIn(s, "TfrmOPCEdit", "edtWarrantName");
        return name && name->text == "TOUR1";
    });
    click(NamedIn(typed, "TfrmOPCEdit", "RzBitBtn1"));
    // The new warrant is listed under 自定义权证 and chosen: the script asks
    // for its stock's price; the user's warrant file keeps it.
    Step("warrant-user-added", [](const Screen& s) {
        const ScreenEntry* tree = ViewWithItem(s, "QTreeWidget", "自定义权证");
        const ScreenEntry* added = tree ? ItemBelow(s, *tree, "TOUR1") : nullptr;
        return !s.window("TfrmOPCEdit") && added && added->has("current");
    });
    std::string last;
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            std::ifstream asked(rig.UserFolder() / "standin" / "broker-commands.txt");
            for (std::string line; std::getline(asked, line);)
                last = line;
            return last.starts_with("report name=Stock.Warrants.WarrantCalculatorStockPrice zelmCode=[600000.SH]");
        },
        10s))
        << last;
    bool kept = false;
    std::error_code ec;
    for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec))
        if (f.path().filename() == "UserWarrantInfo.xml") {
            std::ifstream in(f.path());
            kept = std::string((std::istreambuf_iterator<char>(in)), {}).find("TOUR1") != std::string::npos;
        }
    EXPECT_TRUE(kept);
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-calc-warrant-user.png");
}

void Tour::CalculatorWorkbookChartSteps() {
    // The warrant calculator (opened earlier in the walk) fetched the listed
    // warrants' file from the stand-in's help server into the data folder.
    bool warrants = false;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(rig.UserFolder().parent_path().parent_path(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == "SystemWarrantInfo.xml") {
            std::ifstream in(it->path());
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            warrants = text.find("<warrant warrantZelmCode=") != std::string::npos;
        }
    EXPECT_TRUE(warrants) << "no listed warrants' file";

    Command("beta", "Beta计算");
    Step("chart-beta", [](const Screen& s) { return s.window("TfrmBetaCalculator") && s.shows("开始计算"); });
    CalculatorCode("600000", "浦发银行");
    const Screen chosen = Step("chart-beta-code", [](const Screen& s) {
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text == "浦发银行" && l->rect.width() > 0)
                return true;
        return false;
    });
    const ScreenEntry* start = Button(chosen, "开始计算");
    ASSERT_TRUE(start) << chosen.raw();
    display->Click(start->rect.centreX(), start->rect.centreY());
    Step("chart-beta-figures", [](const Screen& s) {
        for (const ScreenEntry* g : s.all("widget", "TZrF9DataGridView"))
            if (s.shows(*g, "原始Beta"))
                for (const ScreenEntry* t : s.textEntries(*g))
                    if (t->text.find('.') != std::string::npos)
                        return true;
        return false;
    });
    // The calculator's own 导出到Excel (the page behind it has one too).
    const auto exportButton = [](const Screen& s) {
        return EnabledToolButtonOf(s, "TfrmBetaCalculator", "导出到Excel");
    };
    const Screen figures = Step("chart-beta-export", [&](const Screen& s) { return exportButton(s) != nullptr; });
    ASSERT_TRUE(exportButton(figures)) << figures.raw();
    const std::string stream = PressForWorkbook(*display, *exportButton(figures), rig.UserFolder(), "Beta");
    ASSERT_FALSE(stream.empty()) << "no Beta workbook";
    // The records of the chart substream nested in the second sheet.
    const std::vector<std::pair<unsigned, std::string>> chart = WorkbookChartRecords(stream)[2];
    const auto count = [&](unsigned AId) {
        return std::count_if(chart.begin(), chart.end(), [&](const auto& r) { return r.first == AId; });
    };
    ASSERT_FALSE(chart.empty()) << "the process sheet has no chart";
    EXPECT_EQ(count(0x101B), 1) << "an XY scatter";
    EXPECT_EQ(count(0x104B), 1) << "its trend line";
    // The values: =Sheet2!R3C2:R{n}C2 (sheet position 1, from row index 2,
    // column index 1).
    const auto values = std::find_if(chart.begin(), chart.end(), [](const auto& r) {
        return r.first == 0x1051 && r.second.size() == 19 && r.second[0] == 1;
    });
    ASSERT_NE(values, chart.end());
    EXPECT_EQ(values->second.substr(8, 5), std::string("\x3B\x01\x00\x02\x00", 5));
    EXPECT_EQ(values->second.substr(15, 4), std::string("\x01\x00\x01\x00", 4));
    std::string titles;
    for (const auto& [id, data] : chart)
        if (id == 0x100D)
            for (std::size_t i = 4; i + 1 < data.size(); i += 2)
                titles += platform::text::utf16ToUtf8(
                    std::u16string(1, static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                                            static_cast<unsigned char>(data[i + 1]) << 8)));
    EXPECT_NE(titles.find("浦发银行股票收益率(%)"), std::string::npos) << titles;
    display->Key(keys::Escape);
    Step("chart-beta-closed", [](const Screen& s) { return !s.window("TfrmBetaCalculator"); });
}

void Tour::SurveyAndFavouritesSteps() {
    Command("topicstockmkt", "市场概况");
    ChooseReport("一周市场要情");
    const auto hint = [](const Screen& s, const std::string& AText) {
        for (const ScreenEntry* e : s.all("widget", "QLabel"))
            if (e->text == AText)
                return true;
        return false;
    };
    // The layout's grid (other pages' report grids stay in the dump).
    const auto surveyGrid = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* g : s.all("widget", "TZrURCReportGridView"))
            if (g->rect.width() > 0 && s.shows(*g, "开始日期"))
                return g;
        return nullptr;
    };
    Screen s = Step("survey-report", [&](const Screen& s) {
        const ScreenEntry* grid = surveyGrid(s);
        return grid && !s.window("TfrmCommand") && s.shows(*grid, "2010-01-04") &&
               hint(s, "双击表格生成一周市场要情文档");
    });
    const ScreenEntry* grid = surveyGrid(s);
    ASSERT_TRUE(grid) << s.raw();
    // The data row, below the band and the column captions.
    display->DoubleClick(grid->rect.left + 120, grid->rect.top + 58);
    std::filesystem::path written;
    const auto found = [&] {
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec)) {
            const std::string name = f.path().filename().string();
            if (name.rfind("一周市场要情", 0) == 0 && f.path().extension() == ".docx" &&
                f.path().parent_path().filename() == "export") {
                written = f.path();
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(testkit::waitFor(found, 20s)) << "no weekly summary under " << rig.UserFolder();
    Step("survey-written", [&](const Screen& s) { return hint(s, "一周市场要情文档已生成"); });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-survey.png");
    // Named by the day; its fields filled by the sign and direction rules.
    EXPECT_EQ(written.filename().string().size(), std::string("一周市场要情20100108.docx").size()) << written;
    const std::string xml = exportwriters::TDocxTemplate::Load(written).DocumentXml();
    for (const char* code :
         {"MACROBUTTON 开始日期 2010-01-04", "MACROBUTTON 沪深1 下跌", "MACROBUTTON 沪深300指数涨跌幅 下跌2.67",
          "MACROBUTTON 沪深300指数收盘 +3480.13", "MACROBUTTON 深证综指涨跌幅 上涨+0.46", "MACROBUTTON 恒生1 上涨",
          "MACROBUTTON 上海期铜收盘 上涨+60240", "MACROBUTTON 上海燃料油涨跌 0", "MACROBUTTON 郑州硬麦涨跌 0"})
        EXPECT_NE(xml.find(code), std::string::npos) << code;

    // The page's bar, clear of the pad's window that floats on top of every
    // other (moved aside by its caption when it covers the bar).
    const auto barButton = [](const Screen& s, const std::string& ACaption) -> const ScreenEntry* {
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == ACaption && b->rect.width() > 0)
                return b;
        return nullptr;
    };
    const auto clickBar = [&](const std::string& ACaption) {
        Screen now = Step("report-bar-" + ACaption, [&](const Screen& s) { return barButton(s, ACaption) != nullptr; });
        const ScreenEntry* button = barButton(now, ACaption);
        ASSERT_TRUE(button) << now.raw();
        if (const ScreenEntry* pad = now.window("TfrmFreePadMain");
            pad && pad->rect.contains(button->rect.centreX(), button->rect.centreY())) {
            display->Drag(pad->rect.left + 60, pad->rect.top + 8, display->Width() - pad->rect.width() + 40,
                          display->Height() - 60);
            now = Step("pad-moved-aside", [&](const Screen& s) {
                const ScreenEntry* p = s.window("TfrmFreePadMain");
                const ScreenEntry* b = barButton(s, ACaption);
                return b && (!p || !p->rect.contains(b->rect.centreX(), b->rect.centreY()));
            });
            button = barButton(now, ACaption);
            ASSERT_TRUE(button) << now.raw();
        }
        display->Click(button->rect.centreX(), button->rect.centreY());
    };
    const auto favourites = [this] {
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec))
            if (f.path().filename() == "urc.xml") {
                std::ifstream in(f.path());
                return std::string((std::istreambuf_iterator<char>(in)), {});
            }
        return std::string();
    };
    const auto managerTree = [](const Screen& s) {
        return WidgetWithin(s, "QTreeWidget", s.window("TfrmManagerFavourite"));
    };
    const auto pressIn = [&](const Screen& AShown, const std::string& ACaption) {
        const ScreenEntry* b = Button(AShown, ACaption);
        ASSERT_TRUE(b) << AShown.raw();
        display->Click(b->rect.centreX(), b->rect.centreY());
    };

    // The manager's favourite of that caption made the current one, once
    // the dialog is active.
    const auto chooseFavourite = [&](const std::string& ACaption, const std::string& AStep) {
        const auto current = [&](const Screen& s) {
            const ScreenEntry* tree = managerTree(s);
            const ScreenEntry* item = tree ? ItemBelow(s, *tree, ACaption) : nullptr;
            return item && item->has("current");
        };
        Screen shown = Step(AStep + "-offered", [&](const Screen& s) {
            const ScreenEntry* tree = managerTree(s);
            return tree && s.window("TfrmManagerFavourite")->has("active") && ItemBelow(s, *tree, ACaption);
        });
        if (const ScreenEntry* item = managerTree(shown) ? ItemBelow(shown, *managerTree(shown), ACaption) : nullptr)
            display->Click(item->rect.centreX(), item->rect.centreY());
        return Step(AStep, current);
    };
    // 收藏夹管理: the favourite of the earlier steps renamed in place.
    clickBar("收藏夹管理");
    if (HasFatalFailure())
        return;
    s = chooseFavourite("并购事件一览", "favourite-chosen");
    const auto editing = [](const Screen& s) {
        // The tree's editor is a line edit of its own kind.
        for (const ScreenEntry* e : s.all("widget"))
            if (e->cls.ends_with("LineEdit") && e->has("focus") && e->text == "并购事件一览")
                return true;
        return false;
    };
    pressIn(s, "重命名(&R)");
    Step("favourite-editor", editing);
    display->Key('a', keys::Control);
    display->Type("mna");
    display->Key(keys::Return);
    s = Step("favourite-renamed", [&](const Screen& s) {
        const ScreenEntry* tree = managerTree(s);
        return tree && ItemBelow(s, *tree, "mna") && !ItemBelow(s, *tree, "并购事件一览");
    });
    pressIn(s, "关闭");
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            const std::string text = favourites();
            return text.find("\"mna\"") != std::string::npos && text.find("并购事件一览") == std::string::npos;
        },
        10s))
        << favourites();

    // Again: the renamed favourite deleted.
    Step("favourites-manager-closed", [](const Screen& s) { return !s.window("TfrmManagerFavourite"); });
    clickBar("收藏夹管理");
    if (HasFatalFailure())
        return;
    s = chooseFavourite("mna", "favourite-chosen-again");
    pressIn(s, "删除(&D)");
    s = Step("favourite-deleted", [&](const Screen& s) {
        const ScreenEntry* tree = managerTree(s);
        return tree && !ItemBelow(s, *tree, "mna");
    });
    pressIn(s, "关闭");
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            const std::string text = favourites();
            return !text.empty() && text.find("\"mna\"") == std::string::npos &&
                   text.find("URC00101") == std::string::npos;
        },
        10s))
        << favourites();
    Step("favourites-manager-done", [](const Screen& s) { return !s.window("TfrmManagerFavourite"); });

    // 单行转置 floats the current row; dragged by its caption over the report
    // tree it docks into the tree's page control.
    clickBar("单行转置");
    if (HasFatalFailure())
        return;
    s = Step("transpose-floating", [](const Screen& s) {
        const ScreenEntry* panel = s.window("TZrURCDetailPanel");
        return panel && s.shows("开始日期") && ViewWithItem(s, "QTreeWidget", "一周市场要情");
    });
    const ScreenEntry* panel = s.window("TZrURCDetailPanel");
    const ScreenEntry* tree = ViewWithItem(s, "QTreeWidget", "一周市场要情");
    ASSERT_TRUE(panel && tree) << s.raw();
    display->Drag(panel->rect.centreX(), panel->rect.top - 10, tree->rect.centreX(), tree->rect.top + 30);
    // The panel's table: a row of each column's name and value.
    const auto dockedRow = [](const Screen& s, const std::string& ARow) {
        const ScreenEntry* docked = s.first("widget", "TZrURCDetailPanel");
        if (!docked || s.window("TZrURCDetailPanel") || docked->rect.width() <= 0)
            return false;
        for (int c : docked->children)
            for (const std::string& item : s.items(s.entries()[std::size_t(c)]))
                if (item.find(ARow) != std::string::npos)
                    return true;
        return false;
    };
    // The floating window was the active one: the master form is active
    // again once it docked.
    s = Step("transpose-docked", [&](const Screen& s) {
        const ScreenEntry* active = s.activeWindow();
        return dockedRow(s, "开始日期 2010-01-04") && active && active->cls.ends_with("TMasterForm");
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-transpose-docked.png");
}

// The beta calculator's layout script computes the company's beta: the
// stand-in broker's figures fill the nine result rows, and the chart shows
// the returns in percent. Then 市场概况's
// 专题调查 writes the monthly brief, and the market bulletin with its special
// note from the three input workbooks the user keeps under
// etc/TopicSurvey/Excel; each document is read back.
void Tour::BetaScriptAndBulletinSteps() {
    Command("beta", "Beta计算");
    Step("script-beta", [](const Screen& s) { return s.window("TfrmBetaCalculator") && s.shows("开始计算"); });
    CalculatorCode("600000", "浦发银行");
    const Screen chosen = Step("script-beta-code", [](const Screen& s) {
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text == "浦发银行" && l->rect.width() > 0)
                return true;
        return false;
    });
    // The calculator's chart, and the picture of it before anything came.
    const ScreenEntry* chart = BetaChart(chosen);
    ASSERT_TRUE(chart) << chosen.raw();
    const apptest::ScreenRect plot = chart->rect;
    const std::filesystem::path empty = testkit::binDir().parent_path() / "tour" / "beta-chart-empty.png";
    display->Screenshot(empty);
    const ScreenEntry* start = Button(chosen, "开始计算");
    ASSERT_TRUE(start) << chosen.raw();
    display->Click(start->rect.centreX(), start->rect.centreY());
    // The stand-in's figures after the company's beta, from the market's day
    // bars: each row's value follows its label, in the grid's four decimals.
    std::map<std::string, double> betaFigures;
    Step("script-beta-figures", [&](const Screen& s) {
        betaFigures = BetaFigures(s);
        return betaFigures.count("Beta标准偏差") && BetaChart(s) != nullptr;
    });
    ExpectBetaFiguresAgree(betaFigures);
    // The returns drawn: the chart's picture changed where the line and its
    // axes' marks went.
    const std::filesystem::path picture = testkit::binDir().parent_path() / "tarsk-calc-beta-script.png";
    double changed = 0;
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(picture);
            const QImage before(QString::fromStdString(empty.string())),
                after(QString::fromStdString(picture.string()));
            long differ = 0, all = 0;
            for (int y = std::max(0, plot.top); y < std::min({before.height(), after.height(), plot.bottom}); ++y)
                for (int x = std::max(0, plot.left); x < std::min({before.width(), after.width(), plot.right}); ++x) {
                    ++all;
                    differ += before.pixel(x, y) != after.pixel(x, y);
                }
            changed = all ? double(differ) / double(all) : 0;
            return changed > 0.01;
        },
        20s))
        << "the chart shows no points of its series: " << changed;
    // The layout hides the chart's own tool bar and gives its series the
    // colour 255, red: the points are drawn red, none in a template colour.
    Step("script-beta-chart-settings", [&](const Screen& s) {
        const ScreenEntry* c = BetaChart(s);
        return c && !WidgetWithin(s, "QToolBar", c);
    });
    {
        const QImage shot(QString::fromStdString(picture.string()));
        long red = 0, templateBlue = 0;
        for (int y = std::max(0, plot.top); y < std::min(shot.height(), plot.bottom); ++y)
            for (int x = std::max(0, plot.left); x < std::min(shot.width(), plot.right); ++x) {
                const QRgb p = shot.pixel(x, y) & 0xFFFFFF;
                red += p == 0xFF0000;
                templateBlue += p == 0x39699C;
            }
        EXPECT_GT(red, 40) << "the series is not drawn in the layout's colour: " << picture;
        EXPECT_EQ(templateBlue, 0) << picture;
    }
    display->Key(keys::Escape);
    Step("script-beta-closed", [](const Screen& s) { return !s.window("TfrmBetaCalculator"); });

    // The bulletin's input workbooks: investor groups' net buying in column
    // 6 of rows 4 to 14, the Hong Kong indexes in columns 8 to 10 (this
    // period in rows 2 and 3, the previous one in rows 5 and 6, its volume 0).
    const std::filesystem::path excel = rig.UserFolder() / "etc" / "TopicSurvey" / "Excel";
    std::filesystem::create_directories(excel);
    const auto workbook = [&](const std::string& AName, const std::vector<std::vector<std::string>>& ARows) {
        std::ofstream(excel / AName, std::ios::binary) << testkit::xlsxWorkbook({{"Sheet1", ARows}});
    };
    const auto groups = [](const std::vector<std::string>& AColumn6) {
        std::vector<std::vector<std::string>> rows = {{"类别", "", "", "", "", "净买入"}, {}, {}};
        for (const std::string& value : AColumn6)
            rows.push_back({"组", "", "", "", "", value});
        return rows;
    };
    workbook("上海.xlsx", groups({"10000000", "2345678", "-50000", "0", "0", "0", "0", "0", "0", "0", "1"}));
    workbook("深圳.xlsx", groups({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "-1"}));
    workbook("DLT0905000.xlsx", {{"", "", "", "", "", "", "", "恒生指数", "H股指数", "红筹股指数"},
                                 {"", "", "", "", "", "", "", "20000", "10000", "4000"},
                                 {"", "", "", "", "", "", "", "123456"},
                                 {},
                                 {"", "", "", "", "", "", "", "20035.5", "10000", "0"},
                                 {"", "", "", "", "", "", "", "0"}});

    Command("topicstockmkt", "市场概况");
    const auto hint = [](const Screen& s, const std::string& AText) {
        for (const ScreenEntry* e : s.all("widget", "QLabel"))
            if (e->text == AText && e->rect.width() > 0)
                return true;
        return false;
    };
    // The documents of a title in the export folder.
    const auto written = [&](const std::string& ATitle) {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec))
            if (f.path().filename().string().rfind(ATitle, 0) == 0 && f.path().extension() == ".docx" &&
                f.path().parent_path().filename() == "export")
                found.push_back(f.path());
        return found;
    };
    // A survey chosen in the report tree, its grid's data row double-clicked.
    const auto makeSurvey = [&](const std::string& ATitle, const std::string& ACaption, const std::string& AValue) {
        ChooseReport(ATitle);
        const auto grid = [&](const Screen& s) -> const ScreenEntry* {
            for (const ScreenEntry* g : s.all("widget", "TZrURCReportGridView"))
                if (g->rect.width() > 0 && s.shows(*g, ACaption) && s.shows(*g, AValue))
                    return g;
            return nullptr;
        };
        const Screen shown = Step("survey-" + ATitle, [&](const Screen& s) {
            return grid(s) && !s.window("TfrmCommand") && hint(s, "双击表格生成" + ATitle + "文档");
        });
        const ScreenEntry* g = grid(shown);
        ASSERT_TRUE(g) << shown.raw();
        display->DoubleClick(g->rect.left + 120, g->rect.top + 58);
        ASSERT_TRUE(testkit::waitFor([&] { return !written(ATitle).empty(); }, 20s)) << "no " << ATitle;
        Step("survey-written-" + ATitle, [&](const Screen& s) { return hint(s, ATitle + "文档已生成"); });
    };

    makeSurvey("股市月度简述", "本月沪深股市", "震荡下跌");
    if (HasFatalFailure())
        return;
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-survey-monthly.png");
    const std::string monthly = exportwriters::TDocxTemplate::Load(written("股市月度简述").front()).DocumentXml();
    for (const char* code : {"MACROBUTTON 年份 2010", "MACROBUTTON 本月沪深股市 震荡下跌",
                             "MACROBUTTON 沪深300指数收盘 3,204.16", "MACROBUTTON 较上月日均成交 -4.12%"})
        EXPECT_NE(monthly.find(code), std::string::npos) << code;

    makeSurvey("证券市场快报", "总期数", "421");
    if (HasFatalFailure())
        return;
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-survey-bulletin.png");
    ASSERT_TRUE(testkit::waitFor([&] { return !written("特别说明").empty(); }, 10s)) << "no special note";
    const exportwriters::TDocxTemplate bulletin = exportwriters::TDocxTemplate::Load(written("证券市场快报").front());
    EXPECT_NE(bulletin.DocumentXml().find("MACROBUTTON 总期数 421"), std::string::npos);
    // Table 2: the CSI 300 close, the Shenzhen composite's change; table 3
    // the whole turnover; table 4 the Hong Kong close and, with no previous
    // volume, "-" for the volume's change ratio.
    EXPECT_EQ(bulletin.TableCell(2, 3, 2), "3480.13");
    EXPECT_EQ(bulletin.TableCell(2, 4, 5), "+5.47");
    EXPECT_EQ(bulletin.TableCell(3, 3, 10), "13012.96");
    EXPECT_EQ(bulletin.TableCell(4, 2, 2), "20000");
    EXPECT_EQ(bulletin.TableCell(4, 7, 2), "-");
    const std::string note = exportwriters::TDocxTemplate::Load(written("特别说明").front()).DocumentXml();
    for (const char* code : {"MACROBUTTON 机构帐户净卖出 净买入1229.57", "MACROBUTTON 恒生指数收盘 20000",
                             "MACROBUTTON 新上证综指收盘 2,684.12"})
        EXPECT_NE(note.find(code), std::string::npos) << code;
}

}  // namespace apptest::tour
