// The tour: Tarsk against the stand-in servers on a real X server with a
// window manager, driven as a person drives it (keys and clicks through
// XTEST), each step checked by what the program's screen dump shows and
// pictured in build/tour/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <QColor>
#include <QImage>

#include "app/tests/TarskRig.h"
#include "app/tests/XDisplay.h"
#include "export/writers/DocxTemplate.h"
#include "export/xls/CompoundFile.h"
#include "news/ii/uZrIITheme.h"
#include "news/ii/ui/dmIIMain.h"
#include "platform/ipc/Bus.h"
#include "platform/text/Text.h"
#include "testkit/Paths.h"
#include "testkit/ServerClock.h"
#include "testkit/WaitFor.h"
#include "testkit/XlsxFixture.h"
#include "testkit/standin/ResearchService.h"
#include "testkit/standin/ScrollNewsService.h"
#include "testkit/standin/Universe.h"

namespace {

using namespace std::chrono_literals;
using apptest::Screen;
using apptest::ScreenEntry;
namespace keys = apptest::keys;

class Tour : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_RUNTIME_DIR", rig.RuntimeDir().c_str(), 1);
        // The market in session whatever the hour, as price alerts watch
        // only the trading hours.
        std::vector<std::string> standinArgs{"--market-time", "100000"};
        if (role != "S")
            standinArgs.insert(standinArgs.end(), {"--role", role});
        ASSERT_TRUE(rig.StartStandins(standinArgs));
        if (role != "S") {
            // A user of another role reads the menus made for it.
            std::filesystem::create_directories(rig.UserFolder() / "etc");
            std::filesystem::copy_file(testkit::binDir().parent_path() / "testkit" / ("menus-" + role + ".dat"),
                                       rig.UserFolder() / "etc" / "menus.dat",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        display = std::make_unique<apptest::XDisplay>(rig.Root());
        tarsk = rig.StartTarskOn(*display, {"/autologin"});
    }
    void TearDown() override {
        platform::ipc::broadcast(platform::ipc::busName(rig.Install()), {"2023", 0, 0, {}});
        // The program ends cleanly after the walk: a crash while it goes
        // (a freed object still held by the shared cache) is a fault too.
        EXPECT_EQ(tarsk.Wait(30s), std::optional<int>(0)) << rig.TarskErrors();
        unsetenv("XDG_RUNTIME_DIR");
    }

    // Waits for the step's condition, pictures the screen either way and
    // answers the screen read last.
    Screen Step(const std::string& AName, const std::function<bool(const Screen&)>& AShows,
                std::chrono::milliseconds ATimeout = 40s) {
        Screen s = rig.WaitForScreen(AShows, ATimeout);
        const auto folder = testkit::binDir().parent_path() / "tour";
        // "01-start.png" and its dump beside it.
        const std::string stem = std::to_string(100 + ++steps).substr(1) + "-" + AName;
        display->Screenshot(folder / (stem + ".png"));
        std::ofstream(folder / (stem + ".txt")) << s.raw();
        if (!AShows(s))
            ADD_FAILURE() << "step " << AName << " did not show what it should; " << Diagnosis(s);
        return s;
    }

    // The screen, or why there is none: the program's end, errors and last log lines.
    std::string Diagnosis(const Screen& AScreen) {
        if (!AScreen.empty())
            return "the screen:\n" + AScreen.raw();
        std::string out = "no screen came";
        if (std::optional<int> code = tarsk.Wait(0ms))
            out += "; Tarsk ended with " + std::to_string(*code);
        out += "\nits errors:\n" + rig.TarskErrors() + "\nthe log's end:\n";
        const std::vector<std::string> log = rig.AppLogLines();
        for (std::size_t i = log.size() > 20 ? log.size() - 20 : 0; i < log.size(); ++i)
            out += log[i] + "\n";
        return out;
    }

    void WalkToEconomicData();
    // Keys typed into the smart input that the first of them opens. The rest
    // wait until the input holds the keyboard: keys the window server still
    // addresses to the main window while the input opens are lost to its
    // modal block (a known gap of the smart input under a loaded machine).
    void TypeIntoSmartInput(const std::string& AKeys) {
        // A pop-up of an earlier step (a price alert fires again and again)
        // may hold the activation, or have left none: the master form's
        // caption takes it back (away from the point other steps click, so
        // that two clicks never make the double click that restores the form).
        if (const Screen now = rig.WaitForScreen([](const Screen& s) { return !s.empty(); }, 10s);
            !now.activeWindow() || !now.activeWindow()->cls.ends_with("TMasterForm")) {
            display->Click(display->Width() / 2, 20);
            rig.WaitForScreen(
                [](const Screen& s) { return s.activeWindow() && s.activeWindow()->cls.ends_with("TMasterForm"); },
                20s);
        }
        display->Type(AKeys.substr(0, 1));
        if (AKeys.size() < 2)
            return;
        rig.WaitForScreen(
            [](const Screen& s) {
                const ScreenEntry* input = s.window("TfrmCommand");
                if (!input || !input->has("active"))
                    return false;
                for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
                    if (e->has("focus"))
                        return true;
                return false;
            },
            40s);
        display->Type(AKeys.substr(1));
    }
    // A short-cut typed into the smart input, run once the input offers it.
    void Command(const std::string& AKeys, const std::string& AOffered) {
        TypeIntoSmartInput(AKeys);
        // Every key has reached the input (a list for the first keys may
        // offer the entry too, under another first row that Enter would take).
        const auto typed = [&](const Screen& s) {
            for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
                if (e->has("focus") && e->text.size() == AKeys.size() &&
                    std::equal(AKeys.begin(), AKeys.end(), e->text.begin(), [](char a, char b) {
                        return std::tolower(static_cast<unsigned char>(a)) ==
                               std::tolower(static_cast<unsigned char>(b));
                    }))
                    return true;
            return false;
        };
        Step("smart-input-" + AKeys,
             [&](const Screen& s) { return s.window("TfrmCommand") && typed(s) && s.shows(AOffered); });
        display->Key(keys::Return);
    }

    // The news add-in's feed pages: the Hong Kong news and the RSS reader.
    void WalkTheNewsFeeds();
    // The composite ranking by mouse: a click on a row selects it (the row
    // painted apart, its list taking the focus), a double click on a row
    // opens that security's intraday chart.
    void RankingByMouse(const Screen& AShown);
    // Behind the deal list's tabs on 600000: the trades with the orders
    // they matched and the single orders, prices formatted; then the deal
    // list again.
    void LevelTwoTabs(const Screen& AShown);
    // A tab of the deal list's container by its caption (the rest behind "其它").
    void ClickDealTab(const Screen& AShown, const std::string& ACaption);
    // The information page: NEWSBETA opens its rolling grid, pulled, then a
    // pushed item on top (defined below the walk).
    void InformationPageSteps();
    // The information page's sheets: the news sheet with its side bar, the
    // top news docked beside it (the news sheet floated away and docked
    // back), a pushed row on top.
    void InformationSheetSteps();
    // Then, with the news sheet alone: "其他" shows the time panel, which
    // goes once the mouse rests elsewhere; floated again, its tool bars show
    // pictures only (topic buttons as badges), and it docks back.
    void InformationSheetTools();
    // The quotes page's news ticker: the stand-in's headlines of the push
    // news sector, pulled first, then pushed, one at a time.
    void PushNewsTicker();
    // Closes the information page's floating window (its sheet docks back).
    Screen CloseIIFloatingWindow(Screen AShown);
    void ShortTermAlerts();
    void PriceAlerts();
    void Pad();
    void InstitutionRatings();
    // The M&A events page again: its layout from the stand-in, built into a
    // live frame whose script loads the layout's own grid and reports the
    // rows and the chart's two series.
    void ReportLayoutSteps() {
        Command("topicstockevent", "并购事件");
        // The list's chart report, chosen in the report tree.
        ChooseReport("并购事件图表");
        Step("report-layout", [](const Screen& s) {
            const ScreenEntry* frame = s.first("widget", "reportcentre::ui::TURCLayoutFrame");
            if (!frame || s.window("TfrmCommand") || !s.first("widget", "tzmchart::TZMChart"))
                return false;
            int codes = 0;
            for (const ScreenEntry* t : s.textEntries(*frame))
                if (t->text.size() == 9 && t->text[6] == '.')
                    ++codes;
            // The script's OnLoaded handler wrote the row count and the series.
            bool reported = false;
            for (const ScreenEntry* e : s.all("widget", "QLabel"))
                reported = reported || (e->text.rfind("版式已载入 ", 0) == 0 &&
                                        e->text.find(" 条, 序列 serAmount serShares") != std::string::npos);
            return codes >= 10 && s.shows(*frame, "代码") && reported;
        });
        display->Screenshot(testkit::binDir().parent_path() / "tarsk-report-layout.png");
        std::ifstream asked(rig.UserFolder() / "standin" / "broker-commands.txt");
        int maEvents = 0;
        for (std::string line; std::getline(asked, line);)
            maEvents += line.find("URC_MAEVENTS") != std::string::npos;
        // The page's own grid twice (the walk opened it before) and the layout's grid.
        EXPECT_GE(maEvents, 3);
    }
    // The economic database's data grid: its menu's statistics line.
    void WalkTheDataGrid();
    // The grid's export to a workbook, read back by an outside reader.
    void ExportTheDataGrid();
    // The economic database's chart of the loaded series and its tools.
    void WalkTheEconomicChart();
    // A graph file opened through the menu and the file dialog.
    void WalkAGraphFile();
    void WalkTheChartDialogs();
    void WalkTheWorkFile();
    // A monthly and a quarterly series loaded together with Ctrl+T, the
    // work file's status bar, and a folder of the user's own data made and
    // named in place.
    void WalkTheEconomicFrame();
    // Opens the context menu at (AX, AY) and picks the entry of that caption
    // (a chart's by default; the step's name says whose).
    void ChartMenuEntry(int AX, int AY, const std::string& ACaption, const std::string& AStep = "kovra-chart-menu");
    // Picks the entry of that caption in the open menu of the screen by the keys.
    void PickMenuEntry(const Screen& AMenu, const std::string& ACaption);
    // A derived series: the work file's menu, 变频 to annual totals, Ctrl+Q.
    void WalkADerivedSeries();
    // Right after it: 列调整 → 区间求和 on GDP:当季值 makes its running sums
    // within calendar years (PeriodToDate(..,~ANNUAL)); GDP and then the new
    // series loaded one at a time show each quarter's sum of the year's
    // quarters so far (defined below the walk).
    void WalkPeriodToDate();
    // The indicator search and the user's own indicators' dialogs.
    void KovraSearchAndUserData();
    // The search's history and its closing when the page takes the focus,
    // a derived series' formula in the status bar, a user note on it, and
    // the graph page without splitter bars.
    void WalkTheSearchHistoryAndForms();
    // Right after it: the derived series' user note shows as a glyph at the
    // end of its name's cell, and a click on the glyph opens the note again.
    void WalkTheNoteGlyph();
    void WalkTheCatalogueTreeBase();
    // The layout's script drew the chart's two series from its data grid's
    // rows (the first twelve), through a series drawer of its own.
    void ReportLayoutChartSteps() {
        Step("report-layout-chart", [](const Screen& s) {
            if (!s.first("widget", "tzmchart::TZMChart"))
                return false;
            for (const ScreenEntry* e : s.all("widget", "QLabel"))
                if (e->text.rfind("版式已载入 ", 0) == 0 && e->text.find(", 图 12 点") != std::string::npos)
                    return true;
            return false;
        });
    }
    // A Hong Kong share's deal tabs: 经纪队列 lists the brokers queuing at
    // each price level of both sides by their short names.
    void HongKongBrokers();
    // With the pad's component windows open, codes typed on the master form
    // go to its page; the windows stay and the program runs on.
    void PadKeepsRunningSteps();
    // A future found by its code with its market's suffix ("IC00.CFE").
    void FutureByItsCode();
    // A future's deal tabs: 交易信号 lists its trading signals.
    void FuturesSignals();
    // A right click on a list of the composite ranking: its menu.
    void RankingMenu();
    // Behind the deal list's tabs on 600000: the partial trades and the
    // order queues of the best prices.
    void PartialTradesAndQueues();
    // An indicator of another security: the ratio of rising shares, read
    // from the stand-in's breadth security, under 600000.SH's K-line.
    void BreadthIndicatorPane();
    // The K-line's research overlays, switched on from its menu.
    void ResearchOverlays();
    // F8 on 600000's intraday page: its K-line on one-minute bars, the
    // lowest pane turned to the futures basis (read from the stand-in's
    // basis security), then back to day bars.
    void MinuteCycleBasisPane();
    // Focuses the lowest of the K-line's panes and clicks its close button.
    void CloseLowestPane(const std::vector<const ScreenEntry*>& APanes);
    // The indicator pane under 600000's intraday chart: its fund flow, then
    // the strip's 资金博弈 and 买卖力道, each with the stand-in's figures.
    void IntradayIndicatorPanes();
    // 600000 by the smart input, brought to its intraday chart (F5 from the
    // K-line where the page remembered that); the screen of the step.
    Screen IntradayOf600000(const std::string& AStep);
    static bool ShowsIntradayOf600000(const Screen& AScreen);
    // The listed warrants' file the warrant calculator fetched; the beta
    // calculator again: a company's figures exported by 导出到Excel, the
    // workbook read back carries its chart of the returns (an XY scatter of
    // the process sheet's cells with a trend line).
    void CalculatorWorkbookChartSteps();
    // The world markets' cross rates from the stand-in's exchange rates, and
    // moving; USDCNY.FX's pages, its deal list and its day's ticks; the
    // futures signals' main contract; 600000's first bid and ask
    // levels with their order count and average inside their halves.
    void ForexAndSignalSteps();
    // A quote command typed into the pad's intraday component (F3) changes
    // that component and leaves the master page's chart as it was; the pad
    // closed, the master form active again. Then the recommended shares
    // (jgjg) with the day's research reports: 600000's marker, its hint the
    // stand-in's reports, a click that opens nothing, a double click that
    // opens its intraday chart.
    void PadFrameAndResearchColumnSteps();
    // F7: the institutions' picks by theme from the stand-in's F7 page
    // server; the bar above offers its sectors, 本月金股 first, each pick
    // with its institution, date and target price; 银行精选 shows the banks,
    // 600000's research marker drawn in 研报.
    void F7ReportSteps();
    // The day's research reports as glyphs on 600000's intraday chart; then
    // the pad's page exported to a page file and imported back under a new
    // name, its components coming back; then the pad closes.
    void ResearchAndPadFileSteps();

    // The report centre's page: "TopicStockEvent" fills the report tree from
    // the stand-in's list of the topic, the first report's layout comes up
    // and its grid fills from the data broker; the master page shows the
    // stock topic's buttons; 报表 → 基金.市场概况 swaps in the fund
    // buttons (defined below the walk).
    void ReportCentreSteps();
    // The report centre's calculators: "WACC" opens the WACC calculator on
    // the stand-in's layout, a company typed into its code edit brings its
    // capital shares and costs; "BETA" opens the beta calculator, a company
    // and 开始计算 bring its figures and chart (defined below the walk).
    void CalculatorSteps();
    // Types a code into a calculator's focused code edit through smart input.
    void CalculatorCode(const std::string& ACode, const std::string& AOffered);
    // A click on a report of the report centre's tree, by its caption.
    void ChooseReport(const std::string& ACaption);
    // On the report centre's page again: the M&A list's first report added to
    // the favourites (the tree's 收藏当前报表), the favourites (报表收藏夹)
    // list and open it; the grid's 导出到Excel writes the report as a
    // workbook that is read back (defined below the walk).
    void ReportFavouritesAndExportSteps();
    // 沪深股票.市场概况's 一周市场要情: a double click on its grid writes the
    // weekly summary from the template, read back; 收藏夹管理 renames the
    // favourite of the earlier steps, then deletes it; the single-row
    // transpose is dragged into the page's 单行转置 tab (defined below the
    // walk).
    void SurveyAndFavouritesSteps();
    void BetaScriptAndBulletinSteps();
    // 报表 → 银行理财产品筛选 by keyboard: the screener's bank tree, filters
    // and result rows from the stand-in's products.
    void BankScreenerSteps();
    // "DDM" + Enter: the dividend discount model calculator values a share
    // picked through smart input with the stand-in's defaults; then it
    // closes.
    void DDMCalculatorSteps();
    // In the DDM calculator: 阶段增长 shows the multi-stage rows (the
    // layout's script switches the model) and 重新计算 sends that model's
    // command with its stage conditions.
    void DDMScriptedStageSteps();
    // "WC" + Enter: the warrant calculator lists the stand-in's warrants; the
    // first one's parameters come from the data broker and 计算 values it.
    void WarrantCalculatorSteps();

    // The time-series page of a role "S7" user: the tree, a share by the
    // smart input, two indicators and their query in grid and graph.
    void TimeSeriesSteps();
    // On the same page: an indicator's note from its help glyph, the search
    // by words (a hit located in the tree and added as a row) and the
    // pinyin search by initials.
    void TimeSeriesSearchSteps();
    // On from there: the graph schema, the analysis options and report
    // periods on their hover panels, a data template saved to my templates.
    void TimeSeriesPanelAndTemplateSteps();
    // The time-series table exported to a workbook from the page's button.
    void ExportTheTimeSeries();

    // The stand-in user's role.
    std::string role = "S";
    apptest::Rig rig;
    std::unique_ptr<apptest::XDisplay> display;
    apptest::Child tarsk;
    int steps = 0;
};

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
            out.push_back(std::stod(t->text));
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

// The minute chart's title: "600000.SH[浦发银行]".
std::string MinuteTitle(const Screen& AScreen) {
    const ScreenEntry* chart = AScreen.object("TGPMinute");
    if (!chart)
        return {};
    for (const std::string& t : AScreen.texts(*chart))
        if (t.find('[') != std::string::npos)
            return t;
    return {};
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

// The share of the pixels of a picture's rectangle that have the colour
// (0xRRGGBB, each channel within 12).
double ColourShare(const QImage& APicture, const apptest::ScreenRect& ARect, unsigned AColour) {
    const QColor want(QRgb(0xFF000000u | AColour));
    long hits = 0, all = 0;
    for (int y = std::max(0, ARect.top); y < std::min(APicture.height(), ARect.bottom); ++y)
        for (int x = std::max(0, ARect.left); x < std::min(APicture.width(), ARect.right); ++x) {
            const QColor c = APicture.pixelColor(x, y);
            ++all;
            hits += std::abs(c.red() - want.red()) <= 12 && std::abs(c.green() - want.green()) <= 12 &&
                    std::abs(c.blue() - want.blue()) <= 12;
        }
    return all ? double(hits) / double(all) : 0;
}

// The lines of the stand-in news service's journal.
std::vector<std::string> NewsRequests(const apptest::Rig& ARig) {
    std::vector<std::string> lines;
    std::ifstream in(ARig.UserFolder() / "standin" / "news-requests.txt");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The first widget of a class inside a page of another (pages stay in the
// master page's area under the one in front, so a class alone may find the
// wrong page's).
const ScreenEntry* WidgetIn(const Screen& AScreen, std::string_view AClass, std::string_view APage) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass))
        for (int p = w->parent; p >= 0; p = AScreen.entries()[p].parent)
            if (AScreen.entries()[p].cls.ends_with(APage))
                return w;
    return nullptr;
}

// The economic database page's catalogue view.
// The file dialog's own name box (a focused line edit of a class of its own).
const ScreenEntry* FileDialogNameBox(const Screen& s) {
    const ScreenEntry* dialog = s.window("QFileDialog");
    if (!dialog)
        return nullptr;
    for (const ScreenEntry& e : s.entries())
        if (e.kind == "widget" && e.cls.ends_with("LineEdit") && e.has("focus"))
            for (int p = e.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                if (&s.entries()[std::size_t(p)] == dialog)
                    return &e;
    return nullptr;
}

const ScreenEntry* KovraTree(const Screen& AScreen) { return WidgetIn(AScreen, "TIndictionTreeView", "TfrmKovraPage"); }

// The first row of a view.
const ScreenEntry* FirstItem(const Screen& AScreen, const ScreenEntry& AView) {
    for (int c : AView.children)
        if (AScreen.entries()[c].kind == "item")
            return &AScreen.entries()[c];
    return nullptr;
}

// The item of that text anywhere below an entry (a tree's rows at every depth).
const ScreenEntry* ItemBelow(const Screen& AScreen, const ScreenEntry& AEntry, const std::string& AText) {
    for (int c : AEntry.children) {
        const ScreenEntry& e = AScreen.entries()[std::size_t(c)];
        if (e.kind == "item" && e.text == AText)
            return &e;
        if (const ScreenEntry* deeper = ItemBelow(AScreen, e, AText))
            return deeper;
    }
    return nullptr;
}

// The first widget of a class that holds an item of that text.
const ScreenEntry* ViewWithItem(const Screen& AScreen, std::string_view AClass, const std::string& AText) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass))
        if (ItemBelow(AScreen, *w, AText))
            return w;
    return nullptr;
}

// The visible button of that caption.
const ScreenEntry* Button(const Screen& AScreen, const std::string& ACaption) {
    for (const ScreenEntry* b : AScreen.all("widget", "QPushButton"))
        if (b->text == ACaption && b->rect.width() > 0)
            return b;
    return nullptr;
}

// The rows of the screener's result view.
std::vector<std::string> ResultRows(const Screen& AScreen) {
    const ScreenEntry* view = AScreen.first("widget", "TResultTreeView");
    return view ? AScreen.items(*view) : std::vector<std::string>{};
}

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

// The composite ranking's lists by their titles, each with its rows top to
// bottom: the texts of a row (number, code, name, price, value) and where it lies.
struct RankingRow {
    std::vector<std::string> texts;
    apptest::ScreenRect rect;
};
std::map<std::string, std::vector<RankingRow>> RankingLists(const Screen& AScreen) {
    static const char* const kTitles[] = {"涨幅排名",     "5分钟涨幅排名", "换手率排名", "跌幅排名", "5分钟跌幅排名",
                                          "成交金额排名", "振幅排名",      "量比排名",   "委比排名"};
    std::map<std::string, std::vector<RankingRow>> lists;
    for (const ScreenEntry* list : AScreen.all("object", "TGPTop8Report")) {
        const std::vector<const ScreenEntry*> texts = AScreen.textEntries(*list);
        const auto title = std::find_if(texts.begin(), texts.end(), [](const ScreenEntry* t) {
            return std::find(std::begin(kTitles), std::end(kTitles), t->text) != std::end(kTitles);
        });
        if (title == texts.end())
            continue;
        std::vector<RankingRow>& rows = lists[(*title)->text];
        for (const ScreenEntry* t : texts) {
            if (t == *title)
                continue;
            // A row's texts share its line; the number opens it.
            if (rows.empty() || std::abs(t->rect.top - rows.back().rect.top) > 4)
                rows.push_back({{}, {list->rect.left, t->rect.top, list->rect.right, t->rect.bottom}});
            rows.back().texts.push_back(t->text);
        }
    }
    return lists;
}

// The six-digit codes of the universe's securities.
const std::set<std::string>& UniverseCodes() {
    static const std::set<std::string> codes = [] {
        std::set<std::string> out;
        for (const testkit::standin::Security& sec : testkit::standin::makeUniverse(1))
            out.insert(sec.code.substr(0, 6));
        return out;
    }();
    return codes;
}

// Every one of the nine lists with eight rows, each numbered, with a code
// of the market, a name, a price and its list's value (not "-", which
// says the value has no format).
bool RankingShowsRows(const Screen& AScreen) {
    const std::map<std::string, std::vector<RankingRow>> lists = RankingLists(AScreen);
    if (lists.size() != 9)
        return false;
    for (const auto& [title, rows] : lists) {
        if (rows.size() != 8)
            return false;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::vector<std::string>& t = rows[r].texts;
            if (t.size() != 5 || t[0] != std::to_string(r + 1) || !UniverseCodes().count(t[1]) || t[2].empty() ||
                std::find(t.begin(), t.end(), "-") != t.end())
                return false;
        }
    }
    return true;
}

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

    // The Quotes menu, from its key.
    display->Key('q', keys::Alt);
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
        EXPECT_TRUE(std::stod(f[3]) > 0 && std::stod(f[3]) <= 15 && std::stod(f[5]) <= 3) << row;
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
    std::string bytes;
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            std::ifstream in(workbooks().front(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            return bytes.size() > 512;
        },
        10s));
    std::string stream;
    for (const xls::cfb::TElement& e : xls::cfb::ReadDocument(bytes, xls::ECFILE_OPEN_DOCFILE))
        if (e.Name == u"Workbook")
            stream = e.Data;
    ASSERT_FALSE(stream.empty());
    const std::string firstCode = fields(rows.front())[1];
    // Texts are stored as UTF-16LE, one byte per character when all are Latin-1.
    const auto utf16 = [](const std::u16string& AText) {
        return std::string(reinterpret_cast<const char*>(AText.data()), AText.size() * 2);
    };
    EXPECT_TRUE(stream.find(firstCode) != std::string::npos ||
                stream.find(utf16(std::u16string(firstCode.begin(), firstCode.end()))) != std::string::npos)
        << firstCode;
    EXPECT_NE(stream.find(utf16(u"选股结果")), std::string::npos);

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

// The walk goes on in two programs of their own, each started afresh: the
// economic database and the report centre need nothing the quotes' walk
// leaves behind, and three shorter walks keep each well inside its time.
TEST_F(Tour, AUserWorksTheEconomicDatabase) {
    Screen s = Step(
        "start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    // The catalogue's first folder opened, as a user finds it, and back to
    // the quotes.
    Command("kovra", "经济数据库(Kovra)");
    Step("kovra-first-catalogue", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* first = tree ? FirstItem(s, *tree) : nullptr;
        return first && first->text == "国民经济核算" && first->has("current") && tree->has("focus");
    });
    display->Key(keys::Right);
    Step("kovra-first-folder", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* gdp = tree ? ItemBelow(s, *tree, "国内生产总值") : nullptr;
        return gdp && gdp->rect.width() > 0;
    });
    display->Key(keys::Escape);
    Step("kovra-first-back", [](const Screen& s) {
        const ScreenEntry* quotes = s.first("widget", "TFormHQ");
        const ScreenEntry* kovra = s.first("widget", "TfrmKovraPage");
        return quotes && (!kovra || quotes > kovra);
    });
    WalkToEconomicData();
    WalkTheDataGrid();
    ExportTheDataGrid();
    WalkTheEconomicChart();
    WalkTheWorkFile();
    WalkTheEconomicFrame();
    WalkADerivedSeries();
    WalkPeriodToDate();
    KovraSearchAndUserData();
    WalkTheSearchHistoryAndForms();
    WalkTheCatalogueTreeBase();
}

TEST_F(Tour, AUserWorksTheReportCentre) {
    const Screen s = Step(
        "start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    ReportCentreSteps();
    ReportFavouritesAndExportSteps();
    CalculatorSteps();
    BankScreenerSteps();
    DDMCalculatorSteps();
    WarrantCalculatorSteps();
    CalculatorWorkbookChartSteps();
    SurveyAndFavouritesSteps();
    BetaScriptAndBulletinSteps();
}

void Tour::ChooseReport(const std::string& ACaption) {
    const Screen listed = Step("report-tree-" + ACaption, [&](const Screen& s) {
        const ScreenEntry* tree = ViewWithItem(s, "QTreeWidget", ACaption);
        return tree && ItemBelow(s, *tree, ACaption)->rect.width() > 0;
    });
    const ScreenEntry* report = ItemBelow(listed, *ViewWithItem(listed, "QTreeWidget", ACaption), ACaption);
    display->Click(report->rect.centreX(), report->rect.centreY());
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
    const Screen chosen = Step("calc-beta-code", [](const Screen& s) {
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text == "浦发银行" && l->rect.width() > 0)
                return true;
        return false;
    });
    for (const ScreenEntry* b : chosen.all("widget", "QPushButton"))
        if (b->text == "开始计算" && b->rect.width() > 0) {
            display->Click(b->rect.centreX(), b->rect.centreY());
            break;
        }
    Step("calc-beta-figures", [&](const Screen& s) {
        const ScreenEntry* grid = nullptr;
        for (const ScreenEntry* g : s.all("widget", "TZrF9DataGridView"))
            if (s.shows(*g, "原始Beta"))
                grid = g;
        if (!grid)
            return false;
        // The figures replaced the dashes.
        for (const ScreenEntry* t : s.textEntries(*grid))
            if (t->text.find('.') != std::string::npos && t->text != "-")
                return s.first("widget", "TZMChart") != nullptr;
        return false;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-calc-beta.png");
    EXPECT_TRUE(brokerAsked("report name=Misc.BetaCalculatorChart zelmCode=[600000.SH] indexCode=[000001.SH]"));
    EXPECT_TRUE(brokerAsked("matrix2 functions=[s_risk_beta(zelmcode,"));
    display->Key(keys::Escape);
    Step("calc-beta-closed", [&](const Screen& s) { return !calculator(s, "TfrmBetaCalculator"); });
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
    std::string bytes;
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            std::ifstream in(workbook, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            return bytes.size() > 512;
        },
        10s));
    std::string stream;
    for (const xls::cfb::TElement& e : xls::cfb::ReadDocument(bytes, xls::ECFILE_OPEN_DOCFILE))
        if (e.Name == u"Workbook")
            stream = e.Data;
    ASSERT_FALSE(stream.empty());
    const auto utf16 = [](const std::u16string& AText) {
        return std::string(reinterpret_cast<const char*>(AText.data()), AText.size() * 2);
    };
    EXPECT_NE(stream.find(utf16(u"并购事件")), std::string::npos);
    EXPECT_NE(stream.find(utf16(u"交易金额(万元)")), std::string::npos);
    EXPECT_TRUE(stream.find(firstCode) != std::string::npos ||
                stream.find(utf16(std::u16string(firstCode.begin(), firstCode.end()))) != std::string::npos)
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
    // The first warrant clicked until it is the tree's current item: the
    // list may still be laid out again when the listed warrants arrive.
    Screen shown = listed;
    const auto currentWarrant = [&](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* tree = ViewWithItem(s, "QTreeWidget", first);
        return tree ? ItemBelow(s, *tree, first) : nullptr;
    };
    for (int k = 0; k < 3; ++k) {
        const ScreenEntry* node = currentWarrant(shown);
        ASSERT_TRUE(node) << shown.raw();
        display->Click(node->rect.centreX(), node->rect.centreY());
        shown = rig.WaitForScreen(
            [&](const Screen& s) {
                const ScreenEntry* n = currentWarrant(s);
                return n && n->has("current");
            },
            10s);
        const ScreenEntry* n = currentWarrant(shown);
        if (n && n->has("current"))
            break;
    }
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
            return edit ? std::stod(edit->text) : std::nan("");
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
    display->Key(keys::Escape);
    Step("warrant-calculator-closed", [](const Screen& s) { return !s.window("TfrmWarrantsCalcu"); });
}

// The economic database's page again: a double click on an indicator of the
// catalogue loads its history from the stand-in data service into the table
// beside the tree, the latest observation first.
void Tour::WalkToEconomicData() {
    Command("kovra", "经济数据库(Kovra)");
    const auto labelled = [](const Screen& s, const std::string& APrefix) -> const ScreenEntry* {
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text.rfind(APrefix, 0) == 0)
                return l;
        return nullptr;
    };
    Screen s = Step("kovra-again", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* gdp = tree ? ItemBelow(s, *tree, "国内生产总值") : nullptr;
        return gdp && gdp->rect.width() > 0;
    });
    const ScreenEntry* tree = KovraTree(s);
    ASSERT_TRUE(tree) << s.raw();
    const ScreenEntry* folder = ItemBelow(s, *tree, "国内生产总值");
    ASSERT_TRUE(folder) << s.raw();
    display->DoubleClick(folder->rect.centreX(), folder->rect.centreY());
    s = Step("kovra-gdp-folder", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* leaf = tree ? ItemBelow(s, *tree, "GDP:当季值") : nullptr;
        return leaf && leaf->rect.width() > 0;
    });
    const ScreenEntry* leaf = ItemBelow(s, *KovraTree(s), "GDP:当季值");
    ASSERT_TRUE(leaf) << s.raw();
    display->DoubleClick(leaf->rect.centreX(), leaf->rect.centreY());
    s = Step("kovra-data", [&labelled](const Screen& s) {
        const ScreenEntry* title = labelled(s, "GDP:当季值 ");
        const ScreenEntry* table = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        if (!title || title->text.find("个观测值") == std::string::npos || !table)
            return false;
        // Under the header row, quarters from 2000 on, the latest first: each
        // row its number, a quarter (its month, once the indicator's
        // properties have come, else its last day) and a value (the cells
        // apart by a blank in the dump).
        const std::vector<std::string> rows = s.items(*table);
        const auto quarterEnd = [](const std::string& ARow) {
            const std::size_t at = ARow.find(' ');
            if (at == std::string::npos || ARow.size() <= at + 9)
                return false;
            const std::string month = ARow.substr(at + 5, 4), rest = ARow.substr(at + 8, 1);
            const std::string day = ARow.substr(at + 5, 7);
            return (rest == " " && (month == "-03 " || month == "-06 " || month == "-09 " || month == "-12 ")) ||
                   day == "-03-31 " || day == "-06-30 " || day == "-09-30 " || day == "-12-31 ";
        };
        return rows.size() > 80 && rows.front().rfind("序号 指标名称 ", 0) == 0 &&
               std::all_of(rows.begin() + 1, rows.end(), quarterEnd) &&
               (rows.back().find(" 2000-03 ") != std::string::npos ||
                rows.back().find(" 2000-03-31 ") != std::string::npos);
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-data.png");

    // 经济数据库 → 云数据管理(Beta): the user's own indicators from the
    // stand-in's user-data store in place of the catalogue; Right opens the
    // first folder, and a double click loads an indicator's observations.
    display->Key('e', keys::Alt);
    s = Step("kovra-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "云数据管理(Beta)(C)");
    });
    display->Key('c');
    s = Step("kovra-userdata", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* first = tree ? FirstItem(s, *tree) : nullptr;
        return !s.window("QMenu") && first && first->text == "我的门店数据" && first->has("current") &&
               tree->has("focus") && s.items(*tree) == std::vector<std::string>{"我的门店数据", "调研指标"};
    });
    display->Key(keys::Right);
    s = Step("kovra-userdata-open", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* first = tree ? FirstItem(s, *tree) : nullptr;
        return first && s.items(*first) == std::vector<std::string>{"华东门店销售额", "华南门店销售额"};
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-userdata.png");
    const ScreenEntry* own = ItemBelow(s, *KovraTree(s), "华东门店销售额");
    ASSERT_TRUE(own) << s.raw();
    display->DoubleClick(own->rect.centreX(), own->rect.centreY());
    s = Step("kovra-userdata-series", [&labelled](const Screen& s) {
        const ScreenEntry* title = labelled(s, "华东门店销售额 ");
        const ScreenEntry* table = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        // Month ends from January 2015 on.
        return title && title->text.find("个观测值") != std::string::npos && table && s.items(*table).size() > 100 &&
               s.items(*table).back().find(" 2015-01-31 ") != std::string::npos;
    });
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

// The widget of a class anywhere inside a top-level window of another.
const ScreenEntry* InWindow(const Screen& AScreen, std::string_view AClass, std::string_view AWindow) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass))
        for (int p = w->parent; p >= 0; p = AScreen.entries()[std::size_t(p)].parent)
            if (AScreen.entries()[std::size_t(p)].kind == "window" &&
                AScreen.entries()[std::size_t(p)].cls.ends_with(AWindow))
                return w;
    return nullptr;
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

// Price alerts: DJTS (the initials of 到价提示) opens their settings; a code
// typed into its box comes through the smart input, a level of 0.01 above
// which 600000.SH trades is met by the stand-in's next price, and the
// pop-up names the security and the condition met.
void Tour::PriceAlerts() {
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
    display->Type("0.01");
    display->Key(keys::Return);
    s = Step("price-alerts-level", [](const Screen& s) {
        const ScreenEntry* grid = InWindow(s, "QTableWidget", "TfrmInvestAssist");
        return grid && !s.items(*grid).empty() && s.items(*grid).front().find(" 0.01 ") != std::string::npos;
    });
    // Esc leaves, saving the item and watching its code.
    display->Key(keys::Escape);
    s = Step(
        "price-alert-popup",
        [](const Screen& s) {
            const ScreenEntry* hint = s.window("TfrmInvestHint");
            return hint && !s.window("TfrmInvestAssist") && s.shows("满足条件：价格高于 0.010") &&
                   s.shows("浦发银行 ( 600000 )");
        },
        60s);
    // Its price line: the price and the day's change in percent, within the
    // day's limit of a main-board share.
    bool priced = false;
    for (const ScreenEntry* label : s.all("widget", "QLabel")) {
        const std::size_t gap = label->text.find("  ");
        if (gap == std::string::npos || !label->text.ends_with("%"))
            continue;
        const double change = std::stod(label->text.substr(gap + 2));
        priced = std::stod(label->text) > 0 && change > -10.5 && change < 10.5;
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
    const auto menuWith = [](const Screen& s, const std::string& AItem) -> const ScreenEntry* {
        for (const ScreenEntry* m : s.all("window", "QMenu")) {
            const std::vector<std::string> items = s.items(*m);
            if (std::find(items.begin(), items.end(), AItem) != items.end())
                return m;
        }
        return nullptr;
    };
    for (int k = 0; k < 2; ++k) {
        display->Click(menuX, menuY);
        s = Step("pad-components-menu", [&](const Screen& s) { return menuWith(s, "行情图表") != nullptr; });
        // The hot components first (the intraday chart, the K-line); the
        // window opens where the mouse chose it.
        const ScreenEntry* menu = menuWith(s, "行情图表");
        ASSERT_TRUE(menu) << s.raw();
        const auto [hotX, hotY] = entry(*menu, 0, int(s.items(*menu).size()));
        display->Click(hotX, hotY);
        s = Step("pad-hot-components", [&](const Screen& s) { return menuWith(s, "分时走势") != nullptr; });
        const ScreenEntry* hot = menuWith(s, "分时走势");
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

// The chart of the series the economic database's page loaded, on its
// graph page: the series' legend is painted in it; the tool bar's 灰度模式
// turns it grey (the button then offers 彩色模式), and with 文字 a drag on
// the plot opens a text box whose editor takes what is typed. Then a graph
// file of the user's folder through 经济数据库 → 打开图形 and the file
// dialog, on a page of its own.
// The loaded series in the data grid: a right click on a value opens the
// grid's menu, 数据统计 shows the statistics line of that series under it.
void Tour::WalkTheDataGrid() {
    const auto statistics = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text.rfind("指标名称:华东门店销售额", 0) == 0 && l->rect.width() > 0)
                return l;
        return nullptr;
    };
    Screen s = Step("kovra-grid", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        return grid && grid->rect.height() > 200;
    });
    const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
    ASSERT_TRUE(grid) << s.raw();
    // The third data row of the series column (below the 119-pixel header).
    ChartMenuEntry(grid->rect.left + 200, grid->rect.top + 119 + 18 * 2 + 10, "数据统计");
    s = Step("kovra-grid-statistics", [&statistics](const Screen& s) {
        const ScreenEntry* line = statistics(s);
        return !s.window("QMenu") && line && line->text.find("样本数:") != std::string::npos &&
               line->text.find("标准差:") != std::string::npos;
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-grid.png");
}

void Tour::ExportTheDataGrid() {
    // A widget of that class and text inside a window of that class.
    const auto inWindow = [](const Screen& s, const char* AClass, const char* AWindow,
                             const std::function<bool(const std::string&)>& AText) -> const ScreenEntry* {
        const ScreenEntry* w = s.window(AWindow);
        if (!w)
            return nullptr;
        for (const ScreenEntry* b : s.all("widget", AClass))
            if (AText(b->text) && b->rect.width() > 0)
                for (int p = b->parent; p >= 0; p = s.entries()[p].parent)
                    if (&s.entries()[p] == w)
                        return b;
        return nullptr;
    };
    const auto fileEdit = [&inWindow](const Screen& s) {
        return inWindow(s, "QLineEdit", "TfrmKovraExportDlg", [](const std::string& t) { return t.ends_with(".xls"); });
    };
    Screen s = Step("kovra-export-grid", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        return grid && grid->rect.height() > 200;
    });
    const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
    ASSERT_TRUE(grid) << s.raw();
    ChartMenuEntry(grid->rect.left + 200, grid->rect.top + 119 + 18 * 2 + 10, "数据导出");
    if (HasFatalFailure())
        return;
    // The dialog proposes a workbook in the user's export folder.
    s = Step("kovra-export-dialog", [&fileEdit](const Screen& s) { return fileEdit(s) != nullptr; });
    const ScreenEntry* edit = fileEdit(s);
    ASSERT_TRUE(edit) << s.raw();
    const std::filesystem::path file = edit->text;
    std::filesystem::remove(file);
    display->Screenshot(testkit::binDir().parent_path() / "kovra-export.png");
    const ScreenEntry* ok =
        inWindow(s, "QPushButton", "TfrmKovraExportDlg", [](const std::string& t) { return t == "确定(&O)"; });
    ASSERT_TRUE(ok) << s.raw();
    display->Click(ok->rect.centreX(), ok->rect.centreY());
    // The stand-in's data service accepts the report; the workbook is written.
    Step("kovra-export-written", [&file](const Screen& s) {
        std::error_code error;
        return !s.window("TfrmKovraExportDlg") && std::filesystem::file_size(file, error) > 512;
    });
    const std::string check = "/usr/bin/python3 " +
                              (testkit::sourceDir() / "kovra" / "ui" / "tests" / "export_check.py").string() +
                              " --tour " + file.string() + " 华东门店销售额";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

void Tour::WalkTheEconomicChart() {
    const auto button = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == AText)
                for (int p = b->parent; p >= 0; p = s.entries()[p].parent)
                    if (s.entries()[p].cls.ends_with("TfrmKovraPage"))
                        return b;
        return nullptr;
    };
    const auto tab = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* bar = WidgetIn(s, "QTabBar", "TfrmKovraPage");
        return bar ? ItemBelow(s, *bar, AText) : nullptr;
    };
    Screen s = Step("kovra-graph-tab", [&tab](const Screen& s) { return tab(s, "图形") != nullptr; });
    const ScreenEntry* graphTab = tab(s, "图形");
    ASSERT_TRUE(graphTab) << s.raw();
    display->Click(graphTab->rect.centreX(), graphTab->rect.centreY());
    s = Step("kovra-chart", [](const Screen& s) {
        const ScreenEntry* chart = WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage");
        return chart && chart->rect.width() > 100 && s.textCell("华东门店销售额", chart);
    });
    const ScreenEntry* grey = button(s, "灰度模式");
    ASSERT_TRUE(grey) << s.raw();
    display->Click(grey->rect.centreX(), grey->rect.centreY());
    s = Step("kovra-chart-grey", [&button](const Screen& s) { return button(s, "彩色模式") != nullptr; });
    const ScreenEntry* text = button(s, "文字");
    ASSERT_TRUE(text) << s.raw();
    display->Click(text->rect.centreX(), text->rect.centreY());
    const ScreenEntry* chart = WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage");
    ASSERT_TRUE(chart) << s.raw();
    const int x = chart->rect.left + chart->rect.width() / 3, y = chart->rect.top + chart->rect.height() / 3;
    display->Press(x, y);
    display->Move(x + 60, y + 20);
    display->Release(x + 120, y + 40);
    s = Step("kovra-chart-text", [](const Screen& s) {
        const ScreenEntry* edit = WidgetIn(s, "QPlainTextEdit", "TfrmKovraPage");
        return edit && edit->rect.width() > 0 && edit->has("focus");
    });
    // Plain letters: while the text object's editor has the keyboard, the
    // page's keys open no smart input.
    display->Type("peak");
    s = Step("kovra-chart-typed", [](const Screen& s) {
        const ScreenEntry* edit = WidgetIn(s, "QPlainTextEdit", "TfrmKovraPage");
        return edit && edit->text == "peak" && !s.window("TfrmCommand");
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-workfile-graph.png");
    // A click on the tree ends the typing: the page's keys are short-cuts again.
    if (const ScreenEntry* tree = KovraTree(s)) {
        display->Click(tree->rect.left + 40, tree->rect.bottom - 10);
        Step("kovra-chart-left", [](const Screen& s) {
            const ScreenEntry* tree = KovraTree(s);
            return tree && tree->has("focus");
        });
    }
    // The dialogs on the loaded series' chart, before a graph file opens
    // a page of its own.
    WalkTheChartDialogs();
    WalkAGraphFile();
}

// The economic database's work file: a new one (not saving the changed
// one), two indicators of the catalogue added by Ctrl+D, 提取数据 loads both
// into the grid and the graph, 保存模板 keeps them as a work file of the
// user's folder, and after 新建模板 the work file opens again by 打开模板 with
// its two series, on the graph page it was saved from.
void Tour::WalkTheWorkFile() {
    const auto inPage = [](const Screen& s, const ScreenEntry& AEntry) {
        for (int p = AEntry.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
            if (s.entries()[std::size_t(p)].cls.ends_with("TfrmKovraPage"))
                return true;
        return false;
    };
    const auto tool = [&inPage](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == AText && b->rect.width() > 0 && inPage(s, *b))
                return b;
        return nullptr;
    };
    // The work file's tree, right of the catalogue.
    const auto workFile = [](const Screen& s) { return WidgetIn(s, "TWorkFileTreeView", "TfrmKovraPage"); };
    const auto rowsOf = [&workFile](const Screen& s) {
        const ScreenEntry* tree = workFile(s);
        return tree ? s.items(*tree) : std::vector<std::string>{};
    };
    const auto tab = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* bar = WidgetIn(s, "QTabBar", "TfrmKovraPage");
        return bar ? ItemBelow(s, *bar, AText) : nullptr;
    };
    const auto click = [this](const ScreenEntry* AEntry) {
        display->Click(AEntry->rect.centreX(), AEntry->rect.centreY());
    };
    // Back from the user's own indicators to the catalogue, its GDP folder open.
    Command("kovra", "经济数据库(Kovra)");
    Screen s = Step("kovra-wf-catalogue", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* top = tree ? ItemBelow(s, *tree, "国民经济核算") : nullptr;
        return top && top->rect.width() > 0;
    });
    for (const char* folder : {"国民经济核算", "国内生产总值"}) {
        const ScreenEntry* item = ItemBelow(s, *KovraTree(s), folder);
        ASSERT_TRUE(item) << s.raw();
        if (!ItemBelow(s, *KovraTree(s), folder == std::string("国民经济核算") ? "国内生产总值" : "GDP:当季值"))
            display->DoubleClick(item->rect.centreX(), item->rect.centreY());
        s = Step("kovra-wf-open", [folder](const Screen& s) {
            const ScreenEntry* tree = KovraTree(s);
            const ScreenEntry* below =
                tree ? ItemBelow(s, *tree, folder == std::string("国民经济核算") ? "国内生产总值" : "GDP:累计值")
                     : nullptr;
            return below && below->rect.width() > 0;
        });
    }
    s = Step("kovra-wf-start", [&](const Screen& s) { return tab(s, "数据") && tool(s, "新建模板"); });
    click(tab(s, "数据"));
    s = Step("kovra-wf-data", [&](const Screen& s) { return tab(s, "数据") && tab(s, "数据")->has("current"); });
    // The changed work file asks to be saved: No.
    click(tool(s, "新建模板"));
    const auto noButton = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* box = s.window("QMessageBox");
        if (!box || !s.shows("数据发生了修改"))
            return nullptr;
        for (const ScreenEntry* b : s.all("widget", "QPushButton"))
            if ((b->text == "No" || b->text == "否" || b->text == "&No") && b->rect.width() > 0)
                return b;
        return nullptr;
    };
    s = Step("kovra-wf-ask", [&](const Screen& s) { return noButton(s) != nullptr; });
    ASSERT_TRUE(noButton(s)) << s.raw();
    click(noButton(s));
    s = Step("kovra-wf-new",
             [&](const Screen& s) { return !s.window("QMessageBox") && workFile(s) && rowsOf(s).empty(); });
    // Ctrl+D adds the indicator chosen in the catalogue.
    for (const char* name : {"GDP:当季值", "GDP:累计值"}) {
        const ScreenEntry* leaf = KovraTree(s) ? ItemBelow(s, *KovraTree(s), name) : nullptr;
        ASSERT_TRUE(leaf) << s.raw();
        click(leaf);
        display->Key('d', keys::Control);
        s = Step(std::string("kovra-wf-add-") + std::to_string(rowsOf(s).size() + 1), [&rowsOf, name](const Screen& s) {
            const std::vector<std::string> rows = rowsOf(s);
            return !rows.empty() && rows.back().rfind(name, 0) == 0;
        });
    }
    EXPECT_EQ(rowsOf(s).size(), 2u) << s.raw();
    // Both rows name their frequency once the properties have come.
    for (const std::string& row : rowsOf(s))
        EXPECT_NE(row.find("季"), std::string::npos) << row;
    click(tool(s, "提取数据"));
    s = Step("kovra-wf-loaded", [](const Screen& s) {
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text.rfind("2个指标, ", 0) == 0 && l->text.find("个观测值") != std::string::npos)
                return WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage") != nullptr;
        return false;
    });
    const auto bothCharted = [](const Screen& s) {
        const ScreenEntry* chart = WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage");
        return chart && chart->rect.width() > 100 && s.textCell("GDP:当季值", chart) && s.textCell("GDP:累计值", chart);
    };
    click(tab(s, "图形"));
    s = Step("kovra-wf-graph", bothCharted);
    // 保存模板: the save dialog proposes a name in the user's folder; another is typed.
    click(tool(s, "保存模板"));
    const auto nameBox = FileDialogNameBox;
    s = Step("kovra-wf-save-dialog", [&](const Screen& s) { return nameBox(s) && nameBox(s)->text.ends_with(".qet"); });
    display->Key('a', keys::Control);
    display->Type("我的GDP");
    Step("kovra-wf-save-name", [&](const Screen& s) { return nameBox(s) && nameBox(s)->text == "我的GDP"; });
    display->Key(keys::Return);
    if (rig.WaitForScreen([](const Screen& s) { return !s.window("QFileDialog"); }, 5s).window("QFileDialog"))
        display->Key(keys::Return);
    s = Step("kovra-wf-saved", [&](const Screen& s) { return !s.window("QFileDialog") && tool(s, "新建模板"); });
    // In the user's economic-database folder.
    const auto saved = [this] {
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec))
            if (f.path().filename() == std::filesystem::u8path("我的GDP.qet"))
                return f.path().parent_path().filename() == "kovra";
        return false;
    };
    EXPECT_TRUE(testkit::waitFor(saved, 10s));
    // It is listed under 我的模板, the user's own files.
    const auto anyTab = [&inPage](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        for (const ScreenEntry* bar : s.all("widget", "QTabBar"))
            if (const ScreenEntry* t = inPage(s, *bar) ? ItemBelow(s, *bar, AText) : nullptr)
                return t;
        return nullptr;
    };
    ASSERT_TRUE(anyTab(s, "我的模板")) << s.raw();
    click(anyTab(s, "我的模板"));
    s = Step("kovra-wf-my-files", [](const Screen& s) {
        const ScreenEntry* files = WidgetIn(s, "TZrKovraSavedFilesView", "TfrmKovraPage");
        const ScreenEntry* mine = files ? ItemBelow(s, *files, "我的GDP") : nullptr;
        return mine && mine->rect.width() > 0;
    });
    click(anyTab(s, "待选指标"));
    s = Step("kovra-wf-catalogue-again", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        return tree && tree->rect.width() > 0;
    });
    // A new work file asks nothing now; the saved one opens again.
    click(tool(s, "新建模板"));
    s = Step("kovra-wf-new-again", [&](const Screen& s) { return !s.window("QMessageBox") && rowsOf(s).empty(); });
    click(tool(s, "打开模板"));
    s = Step("kovra-wf-open-dialog", [&](const Screen& s) { return nameBox(s) != nullptr; });
    display->Type("我的GDP.qet");
    Step("kovra-wf-open-name", [&](const Screen& s) { return nameBox(s) && nameBox(s)->text == "我的GDP.qet"; });
    display->Key(keys::Return);
    if (rig.WaitForScreen([](const Screen& s) { return !s.window("QFileDialog"); }, 5s).window("QFileDialog"))
        display->Key(keys::Return);
    s = Step("kovra-wf-reopened", [&](const Screen& s) {
        const std::vector<std::string> rows = rowsOf(s);
        const ScreenEntry* graph = tab(s, "图形");
        return !s.window("QFileDialog") && rows.size() == 2 && rows[0].rfind("GDP:当季值", 0) == 0 &&
               rows[1].rfind("GDP:累计值", 0) == 0 && graph && graph->has("current") && bothCharted(s);
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-workfile.png");
    // Zelm模板: the maker's graphs from the stand-in's list, one opened by a
    // double click on a page of its own.
    click(anyTab(s, "Zelm模板"));
    const auto templateItem = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* list = WidgetIn(s, "TZrKovraTemplateListView", "TfrmKovraPage");
        const ScreenEntry* item = list ? ItemBelow(s, *list, AText) : nullptr;
        return item && item->rect.width() > 0 ? item : nullptr;
    };
    s = Step("kovra-wf-zelm", [&](const Screen& s) { return templateItem(s, "宏观图形") != nullptr; });
    display->DoubleClick(templateItem(s, "宏观图形")->rect.centreX(), templateItem(s, "宏观图形")->rect.centreY());
    s = Step("kovra-wf-zelm-open", [&](const Screen& s) { return templateItem(s, "M2增速") != nullptr; });
    display->DoubleClick(templateItem(s, "M2增速")->rect.centreX(), templateItem(s, "M2增速")->rect.centreY());
    if (const ScreenEntry* no =
            noButton(rig.WaitForScreen([&](const Screen& s) { return noButton(s) || tab(s, "m2"); }, 10s)))
        click(no);
    s = Step("kovra-wf-zelm-graph", [&](const Screen& s) {
        const ScreenEntry* page = tab(s, "m2");
        return page && page->has("current") && !s.window("QMessageBox");
    });
    click(anyTab(s, "待选指标"));
    Step("kovra-wf-left", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        return tree && tree->rect.width() > 0;
    });
}

// On the data page, GDP:当季值 and CPI:当月同比 chosen in the catalogue
// (Ctrl+Down passes the rows between, Ctrl+Space adds the second) and
// Ctrl+T: one grid of month ends, the quarterly values in the quarter-end
// rows alone. The status bar under the work file counts its series. Then
// the user's own data: 新建目录 from the tree's menu makes "新目录" at the
// top, its name edited in place, and the name typed stays.
void Tour::WalkTheEconomicFrame() {
    const auto tab = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* bar = WidgetIn(s, "QTabBar", "TfrmKovraPage");
        return bar ? ItemBelow(s, *bar, AText) : nullptr;
    };
    const auto seen = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* item = tree ? ItemBelow(s, *tree, AText) : nullptr;
        return item && item->rect.width() > 0 ? item : nullptr;
    };
    Screen s = Step("kovra-mixed-start", [&](const Screen& s) { return tab(s, "数据") && seen(s, "价格指数"); });
    ASSERT_TRUE(tab(s, "数据")) << s.raw();
    display->Click(tab(s, "数据")->rect.centreX(), tab(s, "数据")->rect.centreY());
    for (const auto& [folder, below] : {std::pair<std::string, std::string>{"价格指数", "居民消费价格指数"},
                                        std::pair<std::string, std::string>{"居民消费价格指数", "CPI:当月同比"}}) {
        s = Step("kovra-mixed-folder", [&](const Screen& s) { return seen(s, folder) != nullptr; });
        ASSERT_TRUE(seen(s, folder)) << s.raw();
        if (!seen(s, below))
            display->DoubleClick(seen(s, folder)->rect.centreX(), seen(s, folder)->rect.centreY());
        s = Step("kovra-mixed-open", [&](const Screen& s) { return seen(s, below) && seen(s, "GDP:当季值"); });
    }
    const ScreenEntry* gdp = seen(s, "GDP:当季值");
    const ScreenEntry* cpi = seen(s, "CPI:当月同比");
    ASSERT_TRUE(gdp && cpi && cpi->rect.top > gdp->rect.top && gdp->rect.height() > 0) << s.raw();
    display->Click(gdp->rect.centreX(), gdp->rect.centreY());
    Step("kovra-mixed-gdp", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* item = tree ? ItemBelow(s, *tree, "GDP:当季值") : nullptr;
        return item && item->has("current");
    });
    const int rows = (cpi->rect.top - gdp->rect.top + gdp->rect.height() / 2) / gdp->rect.height();
    for (int i = 0; i < rows; ++i)
        display->Key(keys::Down, keys::Control);
    s = Step("kovra-mixed-cpi", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* item = tree ? ItemBelow(s, *tree, "CPI:当月同比") : nullptr;
        return item && item->has("current");
    });
    display->Key(' ', keys::Control);
    display->Key('t', keys::Control);
    // Rows "number date GDP CPI", the latest first; a blank cell stays an
    // empty field between blanks.
    const auto fields = [](const std::string& ARow) {
        std::vector<std::string> out(1);
        for (char c : ARow)
            if (c == ' ')
                out.emplace_back();
            else
                out.back() += c;
        return out;
    };
    const auto mixed = [&fields](const Screen& s) {
        bool loaded = false;
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            loaded = loaded || (l->text.rfind("2个指标, ", 0) == 0 && l->text.find("个观测值") != std::string::npos);
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        if (!loaded || !grid)
            return false;
        const std::vector<std::string> rows = s.items(*grid);
        int quarters = 0, months = 0;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const std::vector<std::string> f = fields(rows[r]);
            // Month ends as "yyyy-mm" (days as "yyyy-mm-dd" until the properties come).
            if (f.size() < 4 || f[1].size() < 7 || f[1][4] != '-')
                return false;
            const std::string month = f[1].substr(5, 2);
            const bool quarterEnd = month == "03" || month == "06" || month == "09" || month == "12";
            if (!f[2].empty() && !quarterEnd)
                return false;
            quarters += !f[2].empty();
            months += !f[3].empty() && !quarterEnd;
        }
        return rows.size() > 24 && rows.front().find("GDP:当季值") != std::string::npos &&
               rows.front().find("CPI:当月同比") != std::string::npos && quarters >= 8 && months >= 16;
    };
    s = Step("kovra-mixed-grid", mixed);
    display->Screenshot(testkit::binDir().parent_path() / "kovra-mixed.png");
    // The work file's status bar: its series, or the row chosen among them.
    EXPECT_TRUE([&s] {
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if ((l->text.rfind("  总指标数:", 0) == 0 || l->text.rfind("  [行]:", 0) == 0) && l->rect.width() > 0)
                return true;
        return false;
    }()) << s.raw();

    // 经济数据库 → 云数据管理(Beta): the user's own folders; 新建目录 from the menu.
    display->Key('e', keys::Alt);
    Step("kovra-own-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "云数据管理(Beta)(C)");
    });
    display->Key('c');
    s = Step("kovra-own", [&](const Screen& s) { return !s.window("QMenu") && seen(s, "调研指标"); });
    ASSERT_TRUE(seen(s, "调研指标")) << s.raw();
    // The folder chosen first; a click right after the menu closed may be
    // lost, and is given again.
    const auto chosen = [&](const Screen& s) { return seen(s, "调研指标") && seen(s, "调研指标")->has("current"); };
    for (int attempt = 0; attempt < 2 && !chosen(s); ++attempt) {
        display->Click(seen(s, "调研指标")->rect.centreX(), seen(s, "调研指标")->rect.centreY());
        s = rig.WaitForScreen(chosen, 5s);
        if (!seen(s, "调研指标"))
            s = Step("kovra-own-again", [&](const Screen& s) { return seen(s, "调研指标") != nullptr; });
    }
    s = Step("kovra-own-chosen", chosen);
    ChartMenuEntry(seen(s, "调研指标")->rect.centreX(), seen(s, "调研指标")->rect.centreY(), "新建目录");
    if (HasFatalFailure())
        return;
    // The new folder is the current row, its name open for editing (the
    // editor itself is not in the screen's dump).
    s = Step("kovra-own-new-folder", [&](const Screen& s) {
        const ScreenEntry* folder = seen(s, "新目录");
        return folder && folder->has("current");
    });
    display->Key('a', keys::Control);
    display->Type("我的计划");
    display->Key(keys::Return);
    s = Step("kovra-own-renamed", [&](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        return tree && seen(s, "我的计划") && !seen(s, "新目录") &&
               s.items(*tree) == std::vector<std::string>{"我的门店数据", "调研指标", "我的计划"};
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-own-folder.png");
}

// On the data page a right click on GDP:当季值 in the work file shows its
// menu; 变频 opens the frequency dialog, whose OK (annual totals) adds a
// derived series with its formula under it; Ctrl+Q loads it, computed from
// its quarters, into the grid.
void Tour::WalkADerivedSeries() {
    const auto workFile = [](const Screen& s) { return WidgetIn(s, "TWorkFileTreeView", "TfrmKovraPage"); };
    // The first row of the work file whose text starts with APrefix and
    // holds AInside.
    const auto row = [&workFile](const Screen& s, const std::string& APrefix,
                                 const std::string& AInside) -> const ScreenEntry* {
        const ScreenEntry* tree = workFile(s);
        if (tree)
            for (const ScreenEntry& e : s.entries())
                if (e.kind == "item" && e.rect.width() > 0 && e.text.rfind(APrefix, 0) == 0 &&
                    e.text.find(AInside) != std::string::npos)
                    for (int p = e.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                        if (&s.entries()[std::size_t(p)] == tree)
                            return &e;
        return nullptr;
    };
    const auto dataTab = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* bar = WidgetIn(s, "QTabBar", "TfrmKovraPage");
        return bar ? ItemBelow(s, *bar, "数据") : nullptr;
    };
    Screen s = Step("kovra-derived-start", [&](const Screen& s) { return dataTab(s) && row(s, "GDP:当季值", ""); });
    display->Click(dataTab(s)->rect.centreX(), dataTab(s)->rect.centreY());
    s = Step("kovra-derived-data",
             [&](const Screen& s) { return dataTab(s) && dataTab(s)->has("current") && row(s, "GDP:当季值", ""); });
    const ScreenEntry* gdp = row(s, "GDP:当季值", "");
    display->Click(gdp->rect.left + 40, gdp->rect.centreY());
    display->Click(gdp->rect.left + 40, gdp->rect.centreY(), 3);
    s = Step("kovra-derived-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        if (!menu)
            return false;
        const std::vector<std::string> items = s.items(*menu);
        const auto has = [&items](const std::string& AText) {
            return std::any_of(items.begin(), items.end(),
                               [&AText](const std::string& i) { return i.rfind(AText, 0) == 0; });
        };
        return has("提取数据") && has("变频") && has("指标复制") && has("删除指标");
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-workfile-menu.png");
    // 变频 by the keys.
    PickMenuEntry(s, "变频");
    if (HasFatalFailure())
        return;
    s = Step("kovra-derived-dialog", [](const Screen& s) {
        const ScreenEntry* dialog = s.window("TfrmKovraTranFrequency");
        return dialog && s.shows("ANNUAL(series,methods(,obs))");
    });
    display->Key(keys::Return);
    s = Step("kovra-derived-row",
             [&](const Screen& s) { return !s.window("TfrmKovraTranFrequency") && row(s, "GDP:当季值", "ANNUAL("); });
    const ScreenEntry* derived = row(s, "GDP:当季值", "ANNUAL(");
    EXPECT_NE(derived->text.find("~TOTAL)"), std::string::npos) << derived->text;
    EXPECT_NE(derived->text.find("年"), std::string::npos) << "annual: " << derived->text;
    display->Click(derived->rect.left + 40, derived->rect.centreY());
    display->Key('q', keys::Control);
    s = Step("kovra-derived-load", [&](const Screen& s) {
        const ScreenEntry* table = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text.rfind("GDP:当季值", 0) == 0 && l->text.find("个观测值") != std::string::npos &&
                l->text.find(" 0个观测值") == std::string::npos)
                return table && table->rect.width() > 0 && s.items(*table).size() > 2;
        return false;
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-derived.png");
}

void Tour::WalkPeriodToDate() {
    const auto workFile = [](const Screen& s) { return WidgetIn(s, "TWorkFileTreeView", "TfrmKovraPage"); };
    // The first row of the work file starting with APrefix and holding AInside.
    const auto row = [&workFile](const Screen& s, const std::string& APrefix,
                                 const std::string& AInside) -> const ScreenEntry* {
        const ScreenEntry* tree = workFile(s);
        if (tree)
            for (const ScreenEntry& e : s.entries())
                if (e.kind == "item" && e.rect.width() > 0 && e.text.rfind(APrefix, 0) == 0 &&
                    e.text.find(AInside) != std::string::npos)
                    for (int p = e.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                        if (&s.entries()[std::size_t(p)] == tree)
                            return &e;
        return nullptr;
    };
    // The open menu window that lists AItem.
    const auto menuWith = [](const Screen& s, const std::string& AItem) -> const ScreenEntry* {
        for (const ScreenEntry* m : s.all("window", "QMenu"))
            if (ItemBelow(s, *m, AItem))
                return m;
        return nullptr;
    };
    // The enabled entries of a menu up to AItem (0 when it is not there).
    const auto enabledUpTo = [](const Screen& s, const ScreenEntry& AMenu, const std::string& AItem) {
        int n = 0;
        for (int c : AMenu.children) {
            const ScreenEntry& e = s.entries()[std::size_t(c)];
            if (e.kind != "item" || e.has("disabled"))
                continue;
            ++n;
            if (e.text == AItem)
                return n;
        }
        return 0;
    };
    // The grid's values by date ("yyyy-mm" of the quarter's end) once the
    // load of ATitle's series is shown.
    const auto loaded = [](const Screen& s, const std::string& ATitle, std::map<std::string, double>& AValues) {
        bool shown = false;
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            shown = shown || (l->text.rfind(ATitle, 0) == 0 && l->text.find("个观测值") != std::string::npos &&
                              l->text.find(" 0个观测值") == std::string::npos);
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        if (!shown || !grid)
            return false;
        AValues.clear();
        const std::vector<std::string> rows = s.items(*grid);
        for (std::size_t r = 1; r < rows.size(); ++r) {
            std::vector<std::string> f(1);
            for (char c : rows[r])
                if (c == ' ' || c == '\t')
                    f.emplace_back();
                else if (c != ',')
                    f.back() += c;
            if (f.size() < 3 || f[1].size() < 7 || f[2].empty())
                continue;
            try {
                AValues[f[1].substr(0, 7)] = std::stod(f[2]);
            } catch (const std::exception&) {
                return false;
            }
        }
        return AValues.size() >= 8;
    };

    Screen s = Step("kovra-p2d-start", [&](const Screen& s) { return row(s, "GDP:当季值", "") != nullptr; });
    const ScreenEntry* gdp = row(s, "GDP:当季值", "");
    display->Click(gdp->rect.left + 40, gdp->rect.centreY());
    display->Click(gdp->rect.left + 40, gdp->rect.centreY(), 3);
    s = Step("kovra-p2d-menu", [&](const Screen& s) { return menuWith(s, "列调整") != nullptr; });
    const ScreenEntry* menu = menuWith(s, "列调整");
    const int toAdjust = enabledUpTo(s, *menu, "列调整");
    ASSERT_GT(toAdjust, 0) << s.raw();
    display->Move(menu->rect.left - 40, menu->rect.top - 40);
    for (int k = 0; k < toAdjust; ++k)
        display->Key(keys::Down);
    display->Key(keys::Right);
    s = Step("kovra-p2d-submenu", [&](const Screen& s) { return menuWith(s, "区间求和") != nullptr; });
    const int toP2D = enabledUpTo(s, *menuWith(s, "区间求和"), "区间求和");
    ASSERT_GT(toP2D, 0) << s.raw();
    // Opened by the keyboard, the submenu has its first entry active.
    for (int k = 1; k < toP2D; ++k)
        display->Key(keys::Down);
    display->Key(keys::Return);
    s = Step("kovra-p2d-dialog", [](const Screen& s) {
        return s.window("TfrmKovraSeriesP2D") && s.shows("PERIODTODATE(series,frequency(,type))") && s.shows("年度");
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-p2d-dialog.png");
    // Annual periods (the box's first entry): OK.
    display->Key(keys::Return);
    s = Step("kovra-p2d-row",
             [&](const Screen& s) { return !s.window("TfrmKovraSeriesP2D") && row(s, "GDP:当季值", "PeriodToDate("); });
    const ScreenEntry* derived = row(s, "GDP:当季值", "PeriodToDate(");
    EXPECT_NE(derived->text.find(",~ANNUAL)"), std::string::npos) << derived->text;
    EXPECT_NE(derived->text.find("区间求和"), std::string::npos) << "named by its operation: " << derived->text;

    // GDP's quarters alone, then the running sums alone.
    std::map<std::string, double> quarters, sums;
    gdp = row(s, "GDP:当季值", "");
    display->Click(gdp->rect.left + 40, gdp->rect.centreY());
    display->Key('q', keys::Control);
    s = Step("kovra-p2d-quarters", [&](const Screen& s) { return loaded(s, "GDP:当季值 ", quarters); });
    derived = row(s, "GDP:当季值", "PeriodToDate(");
    display->Click(derived->rect.left + 40, derived->rect.centreY());
    display->Key('q', keys::Control);
    s = Step("kovra-p2d-load", [&](const Screen& s) { return loaded(s, "GDP:当季值:区间求和", sums); });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-p2d.png");
    int checked = 0;
    for (const auto& [date, sum] : sums) {
        double want = 0;
        for (const auto& [d, v] : quarters)
            if (d.compare(0, 4, date, 0, 4) == 0 && d <= date)
                want += v;
        EXPECT_NEAR(sum, want, 0.05 + 1e-9 * std::abs(want)) << date;
        ++checked;
    }
    EXPECT_GE(checked, 8) << s.raw();
    EXPECT_EQ(sums.size(), quarters.size()) << "one sum per quarter";
}

// The economic database's search and the user's own indicators: Ctrl+F on
// the catalogue opens the search form, "GDP" and Enter list what the
// stand-in's tree server finds, and a double click on the first result
// selects it in the catalogue. In 云数据管理(Beta) the popup's 新建指标 makes
// a monthly "社零总额(自编)" in the first folder, 手工编辑 enters two months
// and saves them, and the editor opened again shows them from the store.
void Tour::KovraSearchAndUserData() {
    const auto click = [this](const ScreenEntry* AEntry) {
        display->Click(AEntry->rect.centreX(), AEntry->rect.centreY());
    };
    const auto tab = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* bar = WidgetIn(s, "QTabBar", "TfrmKovraPage");
        return bar ? ItemBelow(s, *bar, AText) : nullptr;
    };
    const auto button = [](const Screen& s, const std::string& AWindow,
                           const std::string& AText) -> const ScreenEntry* {
        for (const ScreenEntry* b : s.all("widget", "QPushButton"))
            if (b->text == AText && b->rect.width() > 0)
                for (int p = b->parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                    if (s.entries()[std::size_t(p)].cls.ends_with(AWindow))
                        return b;
        return nullptr;
    };
    const auto results = [](const Screen& s) { return WidgetIn(s, "TSearchResultTreeView", "TfrmKovraSearch"); };
    Command("kovra", "经济数据库(Kovra)");
    Screen s = Step("kovra-search-page", [&](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* first = tree ? FirstItem(s, *tree) : nullptr;
        return first && first->rect.width() > 0 && tab(s, "数据");
    });
    if (!tab(s, "数据")->has("current")) {
        click(tab(s, "数据"));
        s = Step("kovra-search-data-page", [&](const Screen& s) { return tab(s, "数据")->has("current"); });
    }
    const ScreenEntry* tree = KovraTree(s);
    ASSERT_TRUE(tree && FirstItem(s, *tree)) << s.raw();
    click(FirstItem(s, *tree));
    Step("kovra-search-tree", [](const Screen& s) { return KovraTree(s) && KovraTree(s)->has("focus"); });
    display->Key('f', keys::Control);
    s = Step("kovra-search-form", [](const Screen& s) {
        const ScreenEntry* form = s.window("TfrmKovraSearch");
        const ScreenEntry* words = WidgetIn(s, "QLineEdit", "TfrmKovraSearch");
        return form && form->title == "搜索" && words && words->has("focus");
    });
    display->Type("GDP");
    display->Key(keys::Return);
    s = Step("kovra-search-results", [&](const Screen& s) {
        const ScreenEntry* view = results(s);
        if (!view || s.items(*view).size() < 2 || !s.shows("开始查找"))
            return false;
        // Each row: the name holding the word, its frequency, unit and source.
        for (const std::string& row : s.items(*view))
            if (row.find("GDP") == std::string::npos || row.find("国家统计局") == std::string::npos)
                return false;
        return true;
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-search.png");
    const ScreenEntry* first = FirstItem(s, *results(s));
    ASSERT_TRUE(first) << s.raw();
    // The cells stand apart by a blank in the dump; the names found have none.
    const std::string found = first->text.substr(0, first->text.find(' '));
    display->DoubleClick(first->rect.centreX(), first->rect.centreY());
    s = Step("kovra-search-located", [&found](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* item = tree ? ItemBelow(s, *tree, found) : nullptr;
        return item && item->has("current") && item->rect.width() > 0;
    });
    display->Key(keys::Escape);
    Step("kovra-search-closed", [](const Screen& s) { return !s.window("TfrmKovraSearch"); });

    // The user's own indicators: a new one in the first folder.
    display->Key('e', keys::Alt);
    Step("kovra-own-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "云数据管理(Beta)(C)");
    });
    display->Key('c');
    s = Step("kovra-own-tree", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        // Shown once the first folder is the current row (the loading line gone).
        const ScreenEntry* first = tree ? FirstItem(s, *tree) : nullptr;
        return !s.window("QMenu") && first && first->text == "我的门店数据" && first->has("current") &&
               first->rect.width() > 0 && !s.shows("正在读取用户数据");
    });
    // The first folder is the current row: its popup.
    const ScreenEntry* folder = ItemBelow(s, *KovraTree(s), "我的门店数据");
    display->Click(folder->rect.centreX(), folder->rect.centreY(), 3);
    s = Step("kovra-own-popup", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        const ScreenEntry* create = menu ? ItemBelow(s, *menu, "新建指标") : nullptr;
        return create && !create->has("disabled");
    });
    PickMenuEntry(s, "新建指标");
    s = Step("kovra-new-indicator", [](const Screen& s) {
        const ScreenEntry* form = s.window("TfrmKovraNewIndicateDlg");
        const ScreenEntry* name = WidgetIn(s, "QLineEdit", "TfrmKovraNewIndicateDlg");
        return form && form->has("active") && name && name->has("focus");
    });
    display->Type("社零总额(自编)");
    display->Key(0xff09);  // Tab
    display->Key(keys::Down);
    display->Key(keys::Down);
    display->Key(keys::Down);
    s = Step("kovra-new-indicator-filled", [](const Screen& s) {
        const ScreenEntry* freq = WidgetIn(s, "TZrKovraCustomFrequencyComboBox", "TfrmKovraNewIndicateDlg");
        return s.shows("社零总额(自编)") && freq && freq->text == "月";
    });
    click(button(s, "TfrmKovraNewIndicateDlg", "确定(&O)"));
    s = Step("kovra-new-indicator-added", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* own = tree ? ItemBelow(s, *tree, "社零总额(自编)") : nullptr;
        return !s.window("TfrmKovraNewIndicateDlg") && own && own->has("current") && own->rect.width() > 0;
    });
    // 手工编辑: two months typed into the first rows, then saved.
    const auto openEditor = [&](const char* AStep) {
        const ScreenEntry* own = ItemBelow(s, *KovraTree(s), "社零总额(自编)");
        display->Click(own->rect.centreX(), own->rect.centreY(), 3);
        s = Step(std::string(AStep) + "-popup", [](const Screen& s) {
            const ScreenEntry* menu = s.window("QMenu");
            const ScreenEntry* edit = menu ? ItemBelow(s, *menu, "手工编辑") : nullptr;
            return edit && !edit->has("disabled") && ItemBelow(s, *menu, "新建指标")->has("disabled");
        });
        PickMenuEntry(s, "手工编辑");
    };
    openEditor("kovra-own-edit");
    s = Step("kovra-own-edit", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraCustomDataGrid", "TfrmKovraCustomDataDlg");
        return s.window("TfrmKovraCustomDataDlg") && grid && s.items(*grid).size() == 25 && grid->has("focus");
    });
    // A double click on a row's value opens it; a number and Enter keep it.
    const auto typeValue = [&](const std::string& AValue, const char* AStep) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraCustomDataGrid", "TfrmKovraCustomDataDlg");
        const std::size_t row = std::string(AStep).ends_with("first") ? 1 : 2;
        const ScreenEntry* item = grid ? ItemBelow(s, *grid, s.items(*grid)[row]) : nullptr;
        ASSERT_TRUE(item) << s.raw();
        display->DoubleClick(grid->rect.right - 80, item->rect.centreY());
        Step(AStep, [](const Screen& s) {
            const ScreenEntry* editor = WidgetIn(s, "QExpandingLineEdit", "TZrKovraCustomDataGrid");
            return editor && editor->has("focus");
        });
        display->Type(AValue);
        display->Key(keys::Return);
    };
    typeValue("352", "kovra-own-edit-first");
    s = Step("kovra-own-edit-first-kept", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraCustomDataGrid", "TfrmKovraCustomDataDlg");
        return grid && !WidgetIn(s, "QExpandingLineEdit", "TZrKovraCustomDataGrid") && s.items(*grid).size() == 25 &&
               s.items(*grid)[1].ends_with(" 352");
    });
    typeValue("368", "kovra-own-edit-second");
    s = Step("kovra-own-edited", [&](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraCustomDataGrid", "TfrmKovraCustomDataDlg");
        const std::vector<std::string> rows = grid ? s.items(*grid) : std::vector<std::string>{};
        const ScreenEntry* save = button(s, "TfrmKovraCustomDataDlg", "保存(&S)");
        return rows.size() == 25 && rows[1].ends_with(" 352") && rows[2].ends_with(" 368") && save &&
               !save->has("disabled");
    });
    click(button(s, "TfrmKovraCustomDataDlg", "保存(&S)"));
    s = Step("kovra-own-saved", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        return !s.window("TfrmKovraCustomDataDlg") && tree && ItemBelow(s, *tree, "社零总额(自编)");
    });
    openEditor("kovra-own-again");
    s = Step("kovra-own-again", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraCustomDataGrid", "TfrmKovraCustomDataDlg");
        const std::vector<std::string> rows = grid ? s.items(*grid) : std::vector<std::string>{};
        // The sample is now the two months the store holds.
        return rows.size() == 3 && rows[0].find("社零总额(自编)") != std::string::npos && rows[1].ends_with(" 352") &&
               rows[2].ends_with(" 368");
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-userdata-edit.png");
    click(button(s, "TfrmKovraCustomDataDlg", "取消(&C)"));
    Step("kovra-own-done", [](const Screen& s) { return !s.window("TfrmKovraCustomDataDlg"); });
}

// Ctrl+F again: the words box's list holds the words searched before; a
// click on the page's work file takes the focus and the search form goes.
// The derived series alone selected shows its formula in the status bar;
// 增加用户注释 keeps a note on it that the note form shows again. On the
// graph page the frame has no splitter bars; the data page brings them back.
void Tour::WalkTheSearchHistoryAndForms() {
    const auto click = [this](const ScreenEntry* AEntry) {
        display->Click(AEntry->rect.centreX(), AEntry->rect.centreY());
    };
    const auto tab = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* bar = WidgetIn(s, "QTabBar", "TfrmKovraPage");
        return bar ? ItemBelow(s, *bar, AText) : nullptr;
    };
    const auto derivedRow = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* tree = WidgetIn(s, "TWorkFileTreeView", "TfrmKovraPage");
        if (tree)
            for (const ScreenEntry& e : s.entries())
                if (e.kind == "item" && e.rect.width() > 0 && e.text.rfind("GDP:当季值", 0) == 0 &&
                    e.text.find("ANNUAL(") != std::string::npos)
                    for (int p = e.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                        if (&s.entries()[std::size_t(p)] == tree)
                            return &e;
        return nullptr;
    };
    Screen s = Step("kovra-history-start", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        return tree && FirstItem(s, *tree) && !s.window("TfrmKovraSearch");
    });
    click(FirstItem(s, *KovraTree(s)));
    Step("kovra-history-tree", [](const Screen& s) { return KovraTree(s) && KovraTree(s)->has("focus"); });
    display->Key('f', keys::Control);
    Step("kovra-history-form", [](const Screen& s) {
        const ScreenEntry* words = WidgetIn(s, "QLineEdit", "TfrmKovraSearch");
        return s.window("TfrmKovraSearch") && words && words->has("focus");
    });
    // The words box's list: the words searched before.
    display->Key(keys::Down, keys::Alt);
    const auto listed = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry& e : s.entries())
            if (e.kind == "item" && e.text == "GDP" && e.rect.width() > 0)
                for (int p = e.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                    if (s.entries()[std::size_t(p)].cls.ends_with("QComboBoxListView"))
                        return &e;
        return nullptr;
    };
    s = Step("kovra-history-list", [&](const Screen& s) { return listed(s) != nullptr; });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-search-history.png");
    // The earlier words chosen from the list.
    click(listed(s));
    s = Step("kovra-history-listed", [&](const Screen& s) {
        return s.window("TfrmKovraSearch") && derivedRow(s) && !s.window("QComboBoxPrivateContainer");
    });
    // The page takes the focus: the form goes. The derived row chosen.
    click(derivedRow(s));
    s = Step("kovra-history-gone", [&](const Screen& s) {
        if (s.window("TfrmKovraSearch"))
            return false;
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text.rfind("  [行]:", 0) == 0 && l->text.find("[选中指标]:1 :ANNUAL(") != std::string::npos)
                return true;
        return false;
    });

    // 增加用户注释 on the derived series; the note shows again.
    const auto openNote = [&](const std::string& AStep) {
        const ScreenEntry* row = derivedRow(s);
        ASSERT_TRUE(row) << s.raw();
        display->Click(row->rect.left + 40, row->rect.centreY(), 3);
        s = Step(AStep + "-menu", [](const Screen& s) {
            const ScreenEntry* menu = s.window("QMenu");
            const ScreenEntry* note = menu ? ItemBelow(s, *menu, "增加用户注释") : nullptr;
            return note && !note->has("disabled");
        });
        PickMenuEntry(s, "增加用户注释");
    };
    openNote("kovra-note");
    s = Step("kovra-note", [](const Screen& s) {
        const ScreenEntry* form = s.window("TfrmKovraUserNote");
        const ScreenEntry* memo = WidgetIn(s, "QPlainTextEdit", "TfrmKovraUserNote");
        return form && form->title == "用户注释" && memo && memo->has("focus");
    });
    display->Type("季调后年度合计");
    s = Step("kovra-note-typed",
             [](const Screen& s) { return s.window("TfrmKovraUserNote") && s.shows("季调后年度合计"); });
    for (const ScreenEntry* b : s.all("widget", "QPushButton"))
        if (b->text == "关闭(&O)" && b->rect.width() > 0)
            click(b);
    s = Step("kovra-note-closed", [&](const Screen& s) { return !s.window("TfrmKovraUserNote") && derivedRow(s); });
    openNote("kovra-note-again");
    s = Step("kovra-note-again",
             [](const Screen& s) { return s.window("TfrmKovraUserNote") && s.shows("季调后年度合计"); });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-user-note.png");
    display->Key(keys::Escape);
    s = Step("kovra-note-done", [&](const Screen& s) { return !s.window("TfrmKovraUserNote") && tab(s, "图形"); });

    // The graph page: the frame's splitter bars go; the data page brings them back.
    const auto handles = [](const Screen& s, int AThickness) {
        int n = 0;
        for (const ScreenEntry* h : s.all("widget", "QSplitterHandle"))
            for (int p = h->parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                if (s.entries()[std::size_t(p)].cls.ends_with("TfrmKovraPage")) {
                    n += std::min(h->rect.width(), h->rect.height()) == AThickness;
                    break;
                }
        return n;
    };
    click(tab(s, "图形"));
    s = Step("kovra-graph-page",
             [&](const Screen& s) { return tab(s, "图形") && tab(s, "图形")->has("current") && handles(s, 7) == 0; });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-graph-page.png");
    click(tab(s, "数据"));
    Step("kovra-graph-data-page",
         [&](const Screen& s) { return tab(s, "数据") && tab(s, "数据")->has("current") && handles(s, 7) >= 2; });
    WalkTheNoteGlyph();
}

void Tour::WalkTheNoteGlyph() {
    const auto noted = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* tree = WidgetIn(s, "TWorkFileTreeView", "TfrmKovraPage");
        if (tree)
            for (const ScreenEntry* row : s.all("item"))
                if (row->rect.width() > 0 && row->text.rfind("GDP:当季值", 0) == 0 &&
                    row->text.find("ANNUAL(") != std::string::npos &&
                    tree->rect.contains(row->rect.left, row->rect.top))
                    return row;
        return nullptr;
    };
    Screen s = Step("kovra-note-glyph", [&](const Screen& s) { return noted(s) && !s.window("TfrmKovraUserNote"); });
    const ScreenEntry* row = noted(s);
    ASSERT_TRUE(row) << s.raw();
    // The glyph: 14 pixels square, its right edge 3 pixels inside the cell's,
    // mostly yellow (a sheet with written lines).
    const int top = row->rect.top + (row->rect.height() - 14) / 2;
    const apptest::ScreenRect glyph{row->rect.right - 17, top, row->rect.right - 3, top + 14};
    const auto picture = testkit::binDir().parent_path() / "kovra-note-glyph.png";
    ASSERT_TRUE(display->Screenshot(picture));
    EXPECT_GT(ColourShare(QImage(QString::fromStdString(picture.string())), glyph, 0xFFFF80), 0.4)
        << "no note glyph at " << glyph.left << "," << glyph.top;
    display->Click(glyph.centreX(), glyph.centreY());
    s = Step("kovra-note-glyph-click",
             [](const Screen& s) { return s.window("TfrmKovraUserNote") && s.shows("季调后年度合计"); });
    display->Key(keys::Escape);
    Step("kovra-note-glyph-done", [&](const Screen& s) { return !s.window("TfrmKovraUserNote") && noted(s); });
}

// The catalogue again: its header over the rows, GDP's folder open; the
// note glyph at the start of a GDP row (blue, once the properties have
// come) opens the indicator's note on a left click.
void Tour::WalkTheCatalogueTreeBase() {
    Command("kovra", "经济数据库(Kovra)");
    Screen s = Step("kovra-base-catalogue", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* top = tree ? ItemBelow(s, *tree, "国民经济核算") : nullptr;
        return top && top->rect.width() > 0;
    });
    for (const char* folder : {"国民经济核算", "国内生产总值"}) {
        const char* below = folder == std::string("国民经济核算") ? "国内生产总值" : "GDP:当季值";
        const ScreenEntry* item = ItemBelow(s, *KovraTree(s), folder);
        ASSERT_TRUE(item) << s.raw();
        if (!ItemBelow(s, *KovraTree(s), below))
            display->DoubleClick(item->rect.centreX(), item->rect.centreY());
        s = Step("kovra-base-open", [below](const Screen& s) {
            const ScreenEntry* tree = KovraTree(s);
            const ScreenEntry* row = tree ? ItemBelow(s, *tree, below) : nullptr;
            return row && row->rect.width() > 0;
        });
    }
    // The header: a strip above the rows, as wide as the tree.
    const auto header = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* tree = KovraTree(s);
        if (tree)
            for (int c : tree->children)
                if (const ScreenEntry& e = s.entries()[std::size_t(c)];
                    e.kind == "widget" && e.cls.ends_with("QHeaderView") && e.rect.width() > 100 &&
                    e.rect.height() > 10 && e.rect.top < tree->rect.top + 10)
                    return &e;
        return nullptr;
    };
    const auto row = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* tree = KovraTree(s);
        return tree ? ItemBelow(s, *tree, "GDP:当季值") : nullptr;
    };
    // The glyph: a 14-pixel square left in the row's name cell, mostly blue.
    const auto picture = testkit::binDir().parent_path() / "kovra-catalogue-tree.png";
    apptest::ScreenRect glyph{};
    const auto findGlyph = [&](const Screen& s) {
        const ScreenEntry* r = row(s);
        const ScreenEntry* tree = KovraTree(s);
        if (!r || !tree || !header(s) || !display->Screenshot(picture))
            return false;
        const QImage shot(QString::fromStdString(picture.string()));
        const int top = r->rect.top + (r->rect.height() - 14) / 2;
        for (int x = tree->rect.left; x < r->rect.left + 20; ++x) {
            const apptest::ScreenRect at{x, top, x + 14, top + 14};
            if (ColourShare(shot, at, 0x0060C0) > 0.5) {
                glyph = at;
                return true;
            }
        }
        return false;
    };
    s = Step("kovra-base-glyph", [&](const Screen& s) { return findGlyph(s); });
    ASSERT_GT(glyph.width(), 0) << s.raw();
    display->Click(glyph.centreX(), glyph.centreY());
    s = Step("kovra-base-note",
             [](const Screen& s) { return s.window("TfrmKovraNote") && s.shows("国内生产总值按季度核算"); });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-catalogue-note.png");
    display->Key(keys::Escape);
    Step("kovra-base-done", [&](const Screen& s) { return !s.window("TfrmKovraNote") && row(s); });
}

// 经济数据库 → 打开图形: the file dialog in the user's folder takes the name
// of a graph the stand-in saved there, and the graph opens on a page
// captioned with it, under the graph tool bar; 灰度模式, 文字, a drag and
// "峰值" typed, and the page shows both series' legend, the typed text and a
// grey plot.
void Tour::WalkAGraphFile() {
    const std::string file = "GDP与CPI.qgt";
    ASSERT_TRUE(std::filesystem::exists(rig.UserFolder() / "standin")) << "no stand-in folder";
    display->Key('e', keys::Alt);
    Step("kovra-graph-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "打开图形(O)");
    });
    display->Key('o');
    // The dialog's own name box (a line edit of a class of its own).
    const auto nameBox = FileDialogNameBox;
    // It starts in the user's own folder.
    Step("kovra-graph-dialog", [&](const Screen& s) {
        const ScreenEntry* dialog = s.window("QFileDialog");
        if (!dialog || !nameBox(s))
            return false;
        for (const ScreenEntry* c : s.all("widget", "QFileDialogComboBox"))
            if (c->text.ends_with("/U10001/kovra"))
                return true;
        return false;
    });
    display->Type(file);
    Step("kovra-graph-name", [&](const Screen& s) {
        const ScreenEntry* box = nameBox(s);
        return box && box->text == file;
    });
    display->Key(keys::Return);
    // Enter may first close the name's completion list.
    if (rig.WaitForScreen([](const Screen& s) { return !s.window("QFileDialog"); }, 5s).window("QFileDialog"))
        display->Key(keys::Return);
    const auto tab = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* bar = WidgetIn(s, "QTabBar", "TfrmKovraPage");
        return bar ? ItemBelow(s, *bar, AText) : nullptr;
    };
    const auto chartOf = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* c : s.all("widget", "TZrKovraChartControlWidget"))
            if (s.textCell("GDP:不变价:当季同比", c))
                return c;
        return nullptr;
    };
    Screen s = Step("kovra-graph-page", [&](const Screen& s) {
        const ScreenEntry* page = tab(s, "GDP与CPI");
        const ScreenEntry* chart = chartOf(s);
        return !s.window("QFileDialog") && page && page->has("current") && chart && s.textCell("CPI:当月同比", chart);
    });
    const auto button = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* bar = WidgetIn(s, "QToolBar", "TfrmKovraPage");
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == AText && bar && b->parent >= 0 && &s.entries()[b->parent] == bar)
                return b;
        return nullptr;
    };
    const ScreenEntry* grey = button(s, "灰度模式");
    ASSERT_TRUE(grey) << s.raw();
    display->Click(grey->rect.centreX(), grey->rect.centreY());
    s = Step("kovra-graph-grey", [&button](const Screen& s) { return button(s, "彩色模式") != nullptr; });
    const ScreenEntry* text = button(s, "文字");
    ASSERT_TRUE(text) << s.raw();
    display->Click(text->rect.centreX(), text->rect.centreY());
    const ScreenEntry* chart = chartOf(s);
    ASSERT_TRUE(chart) << s.raw();
    const apptest::ScreenRect plot = chart->rect;
    // On the upper pane, left of the stored arrow.
    const int x = plot.left + plot.width() / 5, y = plot.top + plot.height() / 4;
    display->Press(x, y);
    display->Move(x + 60, y + 20);
    display->Release(x + 120, y + 40);
    Step("kovra-graph-text", [](const Screen& s) {
        const ScreenEntry* edit = WidgetIn(s, "QPlainTextEdit", "TfrmKovraPage");
        return edit && edit->rect.width() > 0 && edit->has("focus");
    });
    display->Type("峰值");
    s = Step("kovra-graph-typed", [&](const Screen& s) {
        const ScreenEntry* edit = nullptr;
        for (const ScreenEntry* e : s.all("widget", "QPlainTextEdit"))
            if (e->has("focus"))
                edit = e;
        const ScreenEntry* page = tab(s, "GDP与CPI");
        const ScreenEntry* chart = chartOf(s);
        return edit && edit->text == "峰值" && !s.window("TfrmCommand") && page && page->has("current") && chart &&
               s.textCell("CPI:当月同比", chart);
    });
    const std::filesystem::path picture = testkit::binDir().parent_path() / "kovra-graph.png";
    ASSERT_TRUE(display->Screenshot(picture));
    // Grey mode: the plot's pixels have no colour (each channel alike).
    const QImage shot(QString::fromStdString(picture.string()));
    ASSERT_FALSE(shot.isNull());
    long coloured = 0, all = 0;
    for (int py = plot.top; py < plot.bottom; ++py)
        for (int px = plot.left; px < plot.right; ++px) {
            const QColor c = shot.pixelColor(px, py);
            ++all;
            coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 24;
        }
    EXPECT_GT(all, 10000);
    EXPECT_LT(double(coloured) / double(std::max(1L, all)), 0.01) << coloured << " of " << all;
    // The typing ends on a click on the tree.
    if (const ScreenEntry* tree = KovraTree(s)) {
        display->Click(tree->rect.left + 40, tree->rect.bottom - 10);
        Step("kovra-graph-left", [](const Screen& s) {
            const ScreenEntry* tree = KovraTree(s);
            return tree && tree->has("focus");
        });
    }
}

// The chart's dialogs from its menu: the graph type turns the line into
// stacked bars, the axes dialog reverses the left axis; the user's kovra.ini
// files stay as they were (no "default" box was ticked).
void Tour::ChartMenuEntry(int AX, int AY, const std::string& ACaption, const std::string& AStep) {
    // A left click first: with a drawing object selected the right button
    // opens the object's menu instead.
    display->Click(AX, AY);
    display->Click(AX, AY, 3);
    const Screen menu = Step(AStep, [&](const Screen& s) {
        const ScreenEntry* m = s.window("QMenu");
        return m && ItemBelow(s, *m, ACaption);
    });
    PickMenuEntry(menu, ACaption);
}

void Tour::PickMenuEntry(const Screen& AMenu, const std::string& ACaption) {
    const Screen& menu = AMenu;
    const ScreenEntry* m = menu.window("QMenu");
    ASSERT_TRUE(m) << menu.raw();
    // The keys pass over disabled entries and separators.
    int downs = 0;
    bool found = false;
    for (int c : m->children) {
        const ScreenEntry& e = menu.entries()[std::size_t(c)];
        if (e.kind != "item" || e.has("disabled") || e.text == "-" || e.text.empty())
            continue;
        ++downs;
        if (e.text == ACaption) {
            found = true;
            break;
        }
    }
    ASSERT_TRUE(found) << menu.raw();
    // The pointer leaves the menu, which then has no entry under it.
    display->Move(m->rect.left - 40, m->rect.top - 40);
    for (int k = 0; k < downs; ++k)
        display->Key(keys::Down);
    display->Key(keys::Return);
}

void Tour::WalkTheChartDialogs() {
    const auto iniFiles = [this] {
        std::map<std::string, std::string> files;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(rig.UserFolder(), error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->path().filename() == "kovra.ini") {
                std::ifstream in(it->path(), std::ios::binary);
                files[it->path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        return files;
    };
    const auto before = iniFiles();
    const auto widgetOf = [](const Screen& s, const char* AClass, const char* AWindow,
                             const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* w = s.window(AWindow);
        if (!w)
            return nullptr;
        for (const ScreenEntry* b : s.all("widget", AClass))
            if (b->text == AText)
                for (int p = b->parent; p >= 0; p = s.entries()[p].parent)
                    if (&s.entries()[p] == w)
                        return b;
        return nullptr;
    };
    Screen s = Step("kovra-chart-dialogs", [](const Screen& s) {
        return WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage") != nullptr;
    });
    const ScreenEntry* chart = WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage");
    ASSERT_TRUE(chart) << s.raw();
    const apptest::ScreenRect plot = chart->rect;
    // Away from the text object the walk drew at a third of the chart.
    const int x = plot.left + plot.width() * 3 / 4, y = plot.top + plot.height() * 3 / 4;
    // The share of the plot's inner pixels that differ between two pictures.
    const auto changedShare = [&](const std::filesystem::path& ABefore, const std::filesystem::path& AAfter) {
        const QImage before(QString::fromStdString(ABefore.string())), after(QString::fromStdString(AAfter.string()));
        const apptest::ScreenRect inner{plot.left + plot.width() / 10, plot.top + plot.height() / 10,
                                        plot.right - plot.width() / 10, plot.bottom - plot.height() / 5};
        long changed = 0, all = 0;
        for (int py = inner.top; py < inner.bottom; ++py)
            for (int px = inner.left; px < inner.right; ++px, ++all)
                changed += before.pixel(px, py) != after.pixel(px, py);
        return double(changed) / double(std::max(1L, all));
    };
    const auto pictures = testkit::binDir().parent_path();
    display->Screenshot(pictures / "kovra-graph-line.png");

    ChartMenuEntry(x, y, "图形类型");
    if (HasFatalFailure())
        return;
    s = Step("kovra-graph-type", [&](const Screen& s) {
        return widgetOf(s, "QRadioButton", "TfrmKovraSelGraphType", "多层柱状图") != nullptr;
    });
    const ScreenEntry* stacked = widgetOf(s, "QRadioButton", "TfrmKovraSelGraphType", "多层柱状图");
    ASSERT_TRUE(stacked) << s.raw();
    display->Click(stacked->rect.centreX(), stacked->rect.centreY());
    const ScreenEntry* ok = widgetOf(s, "QPushButton", "TfrmKovraSelGraphType", "确定(&O)");
    ASSERT_TRUE(ok) << s.raw();
    display->Click(ok->rect.centreX(), ok->rect.centreY());
    // A click that a loaded machine lost is given again.
    for (int k = 0; k < 2; ++k) {
        const Screen open = rig.WaitForScreen([](const Screen& s) { return !s.window("TfrmKovraSelGraphType"); }, 10s);
        const ScreenEntry* again = widgetOf(open, "QPushButton", "TfrmKovraSelGraphType", "确定(&O)");
        if (!again)
            break;
        display->Click(again->rect.centreX(), again->rect.centreY());
    }
    s = Step("kovra-graph-stacked", [](const Screen& s) { return !s.window("TfrmKovraSelGraphType"); });
    display->Screenshot(pictures / "kovra-graph-stacked.png");
    // The line made way for bricks: the page's series stand on single days
    // (the catalogue gives no frequency), so over years of days the bricks
    // are a pixel wide and the plot differs where the line ran.
    const double changed = changedShare(pictures / "kovra-graph-line.png", pictures / "kovra-graph-stacked.png");
    EXPECT_GT(changed, 0.005) << changed;

    ChartMenuEntry(x, y, "轴选项");
    if (HasFatalFailure())
        return;
    s = Step("kovra-graph-axes", [&](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmKovraGraphAxes");
        return w && ItemBelow(s, *w, "刻度");
    });
    const ScreenEntry* axes = s.window("TfrmKovraGraphAxes");
    ASSERT_TRUE(axes) << s.raw();
    const ScreenEntry* scales = ItemBelow(s, *axes, "刻度");
    ASSERT_TRUE(scales) << s.raw();
    display->Click(scales->rect.centreX(), scales->rect.centreY());
    s = Step("kovra-graph-axes-scales",
             [&](const Screen& s) { return widgetOf(s, "QCheckBox", "TfrmKovraGraphAxes", "反向") != nullptr; });
    const ScreenEntry* reversed = widgetOf(s, "QCheckBox", "TfrmKovraGraphAxes", "反向");
    ASSERT_TRUE(reversed) << s.raw();
    display->Click(reversed->rect.left + 8, reversed->rect.centreY());
    display->Screenshot(pictures / "kovra-graph-axes-dialog.png");
    ok = widgetOf(s, "QPushButton", "TfrmKovraGraphAxes", "确定(&O)");
    ASSERT_TRUE(ok) << s.raw();
    display->Click(ok->rect.centreX(), ok->rect.centreY());
    // The left axis grows downwards: its labels rise from the top.
    const auto leftLabels = [](const Screen& s, const ScreenEntry& AChart) {
        std::vector<std::pair<int, double>> labels;
        for (const ScreenEntry* t : s.textEntries(AChart)) {
            if (t->rect.left > AChart.rect.left + AChart.rect.width() / 8 || t->text.empty())
                continue;
            char* end = nullptr;
            const double v = std::strtod(t->text.c_str(), &end);
            if (end && *end == '\0')
                labels.push_back({t->rect.top, v});
        }
        std::sort(labels.begin(), labels.end());
        return labels;
    };
    s = Step("kovra-graph-reversed", [&](const Screen& s) {
        const ScreenEntry* c = WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage");
        if (s.window("TfrmKovraGraphAxes") || !c)
            return false;
        const auto labels = leftLabels(s, *c);
        return labels.size() >= 3 && labels.front().second < labels.back().second;
    });
    display->Screenshot(pictures / "kovra-graph-dialogs.png");
    EXPECT_EQ(iniFiles(), before);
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
                const double v = std::atof(t.c_str() + 1);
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

// A user of role "S7", whose menus and commands hold the time-series page.
class TourS7 : public Tour {
protected:
    TourS7() { role = "S7"; }
};

// A view of a class inside the time-series page holding an item of that text.
const ScreenEntry* TimeSeriesView(const Screen& AScreen, std::string_view AClass, const std::string& AText) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass))
        for (int p = w->parent; p >= 0; p = AScreen.entries()[p].parent)
            if (AScreen.entries()[p].cls.ends_with("TfrmTimeSeriesAddinMainForm")) {
                if (AText.empty() || ItemBelow(AScreen, *w, AText))
                    return w;
                break;
            }
    return nullptr;
}

void Tour::TimeSeriesSteps() {
    Command("cwzb", "财务纵比");
    Screen s = Step("timeseries-page", [](const Screen& s) {
        const ScreenEntry* tree = TimeSeriesView(s, "QTreeWidget", "利润表");
        return tree && tree->rect.width() > 0;
    });
    // Role "S7" starts further monitor windows only within its rights: the
    // stand-in user, who has none, is told nothing.
    EXPECT_FALSE(s.shows("您无权限打开更多窗口")) << s.raw();
    // A folder opens on a double click; a leaf's double click adds its row.
    const ScreenEntry* folder = ItemBelow(s, *TimeSeriesView(s, "QTreeWidget", "利润表"), "利润表");
    ASSERT_TRUE(folder) << s.raw();
    display->DoubleClick(folder->rect.centreX(), folder->rect.centreY());
    s = Step("timeseries-leaves", [](const Screen& s) {
        const ScreenEntry* tree = TimeSeriesView(s, "QTreeWidget", "营业收入");
        const ScreenEntry* leaf = tree ? ItemBelow(s, *tree, "净利润") : nullptr;
        return leaf && leaf->rect.width() > 0;
    });
    for (const std::string leaf : {"营业收入", "净利润"}) {
        const ScreenEntry* view = TimeSeriesView(s, "QTreeWidget", leaf);
        const ScreenEntry* item = view ? ItemBelow(s, *view, leaf) : nullptr;
        ASSERT_TRUE(item) << s.raw();
        display->DoubleClick(item->rect.centreX(), item->rect.centreY());
        s = rig.WaitForScreen([](const Screen&) { return true; }, 2s);
    }
    // The code edit opens the smart input with the first digit; its pick
    // joins the stock list.
    const ScreenEntry* edit = TimeSeriesView(s, "QLineEdit", "");
    ASSERT_TRUE(edit) << s.raw();
    display->Click(edit->rect.centreX(), edit->rect.centreY());
    rig.WaitForScreen([](const Screen& s) {
        const ScreenEntry* e = TimeSeriesView(s, "QLineEdit", "");
        return e && e->has("focus");
    });
    display->Type("6");
    rig.WaitForScreen(
        [](const Screen& s) {
            const ScreenEntry* input = s.window("TfrmCommand");
            return input && input->has("active");
        },
        40s);
    display->Type("00000");
    Step("timeseries-smart-input", [](const Screen& s) { return s.window("TfrmCommand") && s.shows("600000"); });
    display->Key(keys::Return);
    s = Step("timeseries-stock", [](const Screen& s) {
        const ScreenEntry* list = TimeSeriesView(s, "QListWidget", "");
        if (!list)
            return false;
        const std::vector<std::string> rows = s.items(*list);
        return rows.size() == 1 && rows[0].rfind("600000.SH[", 0) == 0;
    });
    // "提取数据": the stand-in's figures in the grid.
    const ScreenEntry* extract = nullptr;
    for (const ScreenEntry* b : s.all("widget", "QToolButton"))
        if (b->text == "提取数据")
            extract = b;
    ASSERT_TRUE(extract) << s.raw();
    display->Click(extract->rect.centreX(), extract->rect.centreY());
    s = Step("timeseries-data", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrTimeSeriesGridView", "TfrmTimeSeriesAddinMainForm");
        if (!grid)
            return false;
        const std::vector<std::string> texts = s.texts(*grid);
        const auto has = [&texts](const std::string& APrefix) {
            return std::any_of(texts.begin(), texts.end(),
                               [&](const std::string& t) { return t.rfind(APrefix, 0) == 0; });
        };
        // Names, the latest annual report's band and a figure with decimals.
        return has("营业收入") && has("净利润") && std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
                   return t.size() > 3 && std::isdigit(static_cast<unsigned char>(t[0])) &&
                          t.find('.') != std::string::npos;
               });
    });
    // The graph tab: the chart of the first row and the check tree of rows.
    const ScreenEntry* tabs = TimeSeriesView(s, "QTabBar", "图形");
    ASSERT_TRUE(tabs) << s.raw();
    const ScreenEntry* graphTab = ItemBelow(s, *tabs, "图形");
    display->Click(graphTab->rect.centreX(), graphTab->rect.centreY());
    Step("timeseries-graph", [](const Screen& s) {
        const ScreenEntry* tree = TimeSeriesView(s, "QTreeWidget", "营业收入(元)");
        return tree && ItemBelow(s, *tree, "净利润(元)") && tree->rect.width() > 0;
    });
    display->Screenshot(testkit::binDir().parent_path() / "timeseries-page.png");
}

void Tour::TimeSeriesSearchSteps() {
    // Back on the data page, the help glyph of 营业收入 opens its note.
    Screen s = rig.WaitForScreen([](const Screen& s) { return TimeSeriesView(s, "QTabBar", "数据") != nullptr; });
    const ScreenEntry* tabs = TimeSeriesView(s, "QTabBar", "数据");
    ASSERT_TRUE(tabs) << s.raw();
    const ScreenEntry* dataTab = ItemBelow(s, *tabs, "数据");
    display->Click(dataTab->rect.centreX(), dataTab->rect.centreY());
    s = Step("timeseries-help-glyph", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrTimeSeriesGridView", "TfrmTimeSeriesAddinMainForm");
        return grid && grid->rect.width() > 0 && s.textCell("?", grid);
    });
    const ScreenEntry* grid = WidgetIn(s, "TZrTimeSeriesGridView", "TfrmTimeSeriesAddinMainForm");
    ASSERT_TRUE(grid) << s.raw();
    const ScreenEntry* glyph = s.textCell("?", grid);
    ASSERT_TRUE(glyph) << s.raw();
    display->Click(glyph->rect.centreX(), glyph->rect.centreY());
    Step("timeseries-help-note", [](const Screen& s) {
        const ScreenEntry* help = s.window("TfrmTimeSeriesIndictorHelp");
        return help && help->title == "说明" && s.shows("营业收入：企业在日常经营活动中形成的经济利益总流入");
    });
    display->Key(keys::Escape);
    rig.WaitForScreen([](const Screen& s) { return !s.window("TfrmTimeSeriesIndictorHelp"); });

    // The search by words: both hits of 资产 among the indicators and the folder.
    s = rig.WaitForScreen([](const Screen& s) { return Button(s, "搜索指标") != nullptr; });
    const ScreenEntry* searchButton = Button(s, "搜索指标");
    ASSERT_TRUE(searchButton) << s.raw();
    display->Click(searchButton->rect.centreX(), searchButton->rect.centreY());
    rig.WaitForScreen([](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmTimeSeriesSearch");
        return w && w->has("active");
    });
    display->Type("资产");
    display->Key(keys::Return);
    s = Step("timeseries-search", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmTimeSeriesSearch");
        return w && ItemBelow(s, *w, "资产负债表") && ItemBelow(s, *w, "总资产") && ItemBelow(s, *w, "资产负债率(%)") &&
               Button(s, "开始查找");
    });
    const ScreenEntry* window = s.window("TfrmTimeSeriesSearch");
    ASSERT_TRUE(window) << s.raw();
    const ScreenEntry* hit = ItemBelow(s, *window, "总资产");
    ASSERT_TRUE(hit) << s.raw();
    // A double click shows the hit in the page's tree.
    display->DoubleClick(hit->rect.centreX(), hit->rect.centreY());
    s = Step("timeseries-search-located", [](const Screen& s) {
        const ScreenEntry* tree = TimeSeriesView(s, "QTreeWidget", "总资产");
        const ScreenEntry* item = tree ? ItemBelow(s, *tree, "总资产") : nullptr;
        return item && item->has("current") && item->rect.width() > 0;
    });
    // The popup adds it to the template as a row.
    window = s.window("TfrmTimeSeriesSearch");
    hit = window ? ItemBelow(s, *window, "总资产") : nullptr;
    ASSERT_TRUE(hit) << s.raw();
    display->Click(hit->rect.centreX(), hit->rect.centreY(), 3);
    Step("timeseries-search-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "添加到模板");
    });
    display->Key(keys::Down);
    display->Key(keys::Return);
    rig.WaitForScreen([](const Screen& s) { return !s.window("QMenu"); });
    display->Screenshot(testkit::binDir().parent_path() / "timeseries-search.png");
    display->Key(keys::Escape);
    Step("timeseries-search-added", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrTimeSeriesGridView", "TfrmTimeSeriesAddinMainForm");
        return !s.window("TfrmTimeSeriesSearch") && grid && s.textCell("总资产(元)", grid);
    });

    // The pinyin search: M, G, S leave 每股收益; Enter picks it in the tree.
    s = rig.WaitForScreen([](const Screen& s) { return TimeSeriesView(s, "QLabel", "") != nullptr; });
    const ScreenEntry* pinyin = nullptr;
    for (const ScreenEntry* w : s.all("widget", "QLabel"))
        if (w->text.find("按拼音查找指标") != std::string::npos && w->rect.width() > 0)
            pinyin = w;
    ASSERT_TRUE(pinyin) << s.raw();
    display->Click(pinyin->rect.centreX(), pinyin->rect.centreY());
    rig.WaitForScreen([](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmTimeSeriesPYSearch");
        return w && w->has("active") && ItemBelow(s, *w, "<请输入指标拼音首字母>");
    });
    display->Type("mgs");
    Step("timeseries-pinyin", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmTimeSeriesPYSearch");
        const ScreenEntry* list = w ? s.first("widget", "QListWidget") : nullptr;
        return w && list && ItemBelow(s, *w, "每股收益") && !ItemBelow(s, *w, "营业收入") && s.shows("MGS");
    });
    display->Key(keys::Return);
    Step("timeseries-pinyin-picked", [](const Screen& s) {
        const ScreenEntry* tree = TimeSeriesView(s, "QTreeWidget", "每股收益");
        const ScreenEntry* item = tree ? ItemBelow(s, *tree, "每股收益") : nullptr;
        return !s.window("TfrmTimeSeriesPYSearch") && item && item->has("current");
    });
}

// A widget of a class inside the time-series page with that text.
const ScreenEntry* TimeSeriesWidget(const Screen& AScreen, std::string_view AClass, const std::string& AText) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass))
        if (w->text == AText)
            for (int p = w->parent; p >= 0; p = AScreen.entries()[p].parent)
                if (AScreen.entries()[p].cls.ends_with("TfrmTimeSeriesAddinMainForm"))
                    return w;
    return nullptr;
}

void Tour::TimeSeriesPanelAndTemplateSteps() {
    // The graph page's tool bar: its schema button switches the comparison
    // (one security's query starts as the security comparison).
    const auto schemaButton = [](const Screen& s) {
        const ScreenEntry* b = TimeSeriesWidget(s, "QToolButton", "股票对比图");
        return b ? b : TimeSeriesWidget(s, "QToolButton", "指标对比图");
    };
    // The searches leave the data page in front: the graph page's tab.
    Screen s = rig.WaitForScreen([](const Screen& s) { return TimeSeriesView(s, "QTabBar", "图形") != nullptr; });
    const ScreenEntry* pages = TimeSeriesView(s, "QTabBar", "图形");
    ASSERT_TRUE(pages) << s.raw();
    const ScreenEntry* graphTab = ItemBelow(s, *pages, "图形");
    if (!graphTab->has("current"))
        display->Click(graphTab->rect.centreX(), graphTab->rect.centreY());
    s = Step("timeseries-graph-bar", [&](const Screen& s) { return schemaButton(s) != nullptr; });
    const ScreenEntry* schema = schemaButton(s);
    ASSERT_TRUE(schema) << s.raw();
    const std::string other = schema->text == "股票对比图" ? "指标对比图" : "股票对比图";
    display->Click(schema->rect.centreX(), schema->rect.centreY());
    s = Step("timeseries-schema",
             [&](const Screen& s) { return TimeSeriesWidget(s, "QToolButton", other) != nullptr; });

    // The analysis options open while the pointer rests on their button;
    // year-on-year growth, written when the panel has closed, adds a row
    // behind each indicator.
    const ScreenEntry* options = TimeSeriesWidget(s, "QToolButton", "纵比分析");
    ASSERT_TRUE(options) << s.raw();
    const int awayX = options->rect.centreX(), awayY = options->rect.centreY() + 520;
    display->Move(options->rect.centreX(), options->rect.centreY());
    s = Step("timeseries-options", [](const Screen& s) { return TimeSeriesWidget(s, "QCheckBox", "求和") != nullptr; });
    const ScreenEntry* growth = nullptr;  // the top one of the three: year on year
    for (const ScreenEntry* w : s.all("widget", "QCheckBox"))
        if (w->text == "增长" && (!growth || w->rect.top < growth->rect.top))
            growth = w;
    ASSERT_TRUE(growth) << s.raw();
    display->Click(growth->rect.centreX(), growth->rect.centreY());
    display->Move(awayX, awayY);
    s = Step("timeseries-growth-rows", [](const Screen& s) {
        const ScreenEntry* tree = TimeSeriesView(s, "QTreeWidget", "营业收入(元)");
        if (!tree || TimeSeriesWidget(s, "QCheckBox", "求和"))
            return false;
        const std::vector<std::string> rows = s.items(*tree);
        return std::count_if(rows.begin(), rows.end(),
                             [](const std::string& r) { return r.find("同比增长") != std::string::npos; }) >= 2;
    });

    // The report periods: the half-year reports join the annual ones, and
    // the next query brings them.
    const ScreenEntry* periods = TimeSeriesWidget(s, "QToolButton", "选择报告期");
    ASSERT_TRUE(periods) << s.raw();
    display->Move(periods->rect.centreX(), periods->rect.centreY());
    s = Step("timeseries-periods", [](const Screen& s) { return TimeSeriesWidget(s, "QCheckBox", "0630") != nullptr; });
    const ScreenEntry* half = TimeSeriesWidget(s, "QCheckBox", "0630");
    display->Click(half->rect.centreX(), half->rect.centreY());
    display->Move(awayX, awayY);
    rig.WaitForScreen([](const Screen& s) { return !TimeSeriesWidget(s, "QCheckBox", "0630"); });
    s = rig.WaitForScreen([](const Screen&) { return true; }, 2s);
    const ScreenEntry* extract = TimeSeriesWidget(s, "QToolButton", "提取数据");
    ASSERT_TRUE(extract) << s.raw();
    display->Click(extract->rect.centreX(), extract->rect.centreY());
    const ScreenEntry* tabs = TimeSeriesView(s, "QTabBar", "数据");
    ASSERT_TRUE(tabs) << s.raw();
    const ScreenEntry* dataTab = ItemBelow(s, *tabs, "数据");
    display->Click(dataTab->rect.centreX(), dataTab->rect.centreY());
    s = Step("timeseries-half-years", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrTimeSeriesGridView", "TfrmTimeSeriesAddinMainForm");
        if (!grid)
            return false;
        const std::vector<std::string> texts = s.texts(*grid);
        return std::any_of(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("0630") != std::string::npos; });
    });

    // My templates: the query saved under its proposed name is listed.
    const ScreenEntry* leftTabs = TimeSeriesView(s, "QTabBar", "我的模板");
    ASSERT_TRUE(leftTabs) << s.raw();
    const ScreenEntry* mineTab = ItemBelow(s, *leftTabs, "我的模板");
    display->Click(mineTab->rect.centreX(), mineTab->rect.centreY());
    const ScreenEntry* save = TimeSeriesWidget(s, "QToolButton", "保存模板");
    ASSERT_TRUE(save) << s.raw();
    display->Click(save->rect.centreX(), save->rect.centreY());
    Step("timeseries-save-template", [](const Screen& s) {
        const ScreenEntry* dialog = s.window("QFileDialog");
        return dialog && dialog->has("active");
    });
    display->Key(keys::Return);
    Step("timeseries-my-template", [](const Screen& s) {
        if (s.window("QFileDialog"))
            return false;
        for (const ScreenEntry* list : s.all("widget", "QListWidget")) {
            const std::vector<std::string> rows = s.items(*list);
            if (rows.size() == 1 && rows[0].rfind("600000", 0) != 0 && TimeSeriesView(s, "QListWidget", rows[0]))
                return true;
        }
        return false;
    });
    display->Screenshot(testkit::binDir().parent_path() / "timeseries-templates.png");
}

void Tour::ExportTheTimeSeries() {
    Screen s = Step("timeseries-export-tab", [](const Screen& s) { return TimeSeriesView(s, "QTabBar", "数据"); });
    const ScreenEntry* tabs = TimeSeriesView(s, "QTabBar", "数据");
    ASSERT_TRUE(tabs) << s.raw();
    const ScreenEntry* dataTab = ItemBelow(s, *tabs, "数据");
    display->Click(dataTab->rect.centreX(), dataTab->rect.centreY());
    const auto exportButton = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == "数据导出" && b->rect.width() > 0)
                return b;
        return nullptr;
    };
    s = Step("timeseries-export-button", [&exportButton](const Screen& s) { return exportButton(s) != nullptr; });
    display->Click(exportButton(s)->rect.centreX(), exportButton(s)->rect.centreY());
    // The dialog proposes a workbook of the query in the user's folder.
    const auto fileEdit = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* w = s.window("TfrmTimeSeriesExportDlg");
        if (!w)
            return nullptr;
        for (const ScreenEntry* e : s.all("widget", "QLineEdit"))
            if (e->text.ends_with(".xls"))
                for (int p = e->parent; p >= 0; p = s.entries()[p].parent)
                    if (&s.entries()[p] == w)
                        return e;
        return nullptr;
    };
    s = Step("timeseries-export-dialog", [&fileEdit](const Screen& s) { return fileEdit(s) != nullptr; });
    const std::filesystem::path file = fileEdit(s)->text;
    std::filesystem::remove(file);
    const ScreenEntry* ok = nullptr;
    for (const ScreenEntry* b : s.all("widget", "QPushButton"))
        if (b->text == "确定(&O)" && b->rect.width() > 0)
            ok = b;
    ASSERT_TRUE(ok) << s.raw();
    display->Click(ok->rect.centreX(), ok->rect.centreY());
    // A click that a loaded machine's dialog did not take yet is given again.
    for (int again = 0; again < 2; ++again) {
        s = rig.WaitForScreen([](const Screen& s) { return !s.window("TfrmTimeSeriesExportDlg"); }, 8s);
        if (!s.window("TfrmTimeSeriesExportDlg"))
            break;
        for (const ScreenEntry* b : s.all("widget", "QPushButton"))
            if (b->text == "确定(&O)" && b->rect.width() > 0)
                display->Click(b->rect.centreX(), b->rect.centreY());
    }
    Step("timeseries-export-written", [&file](const Screen& s) {
        std::error_code error;
        return !s.window("TfrmTimeSeriesExportDlg") && std::filesystem::file_size(file, error) > 512;
    });
    const std::string check = "/usr/bin/python3 " +
                              (testkit::sourceDir() / "timeseries" / "tests" / "export_check.py").string() +
                              " --tour " + file.string();
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

TEST_F(TourS7, AnAnalystComparesCompanyFigures) {
    TimeSeriesSteps();
    TimeSeriesSearchSteps();
    TimeSeriesPanelAndTemplateSteps();
    if (!HasFatalFailure())
        ExportTheTimeSeries();
}

// An object of the master form's page (the quotes page spans the screen; a
// pad component's charts of an earlier step are narrower).
const ScreenEntry* MasterPageObject(const Screen& AScreen, std::string_view AClass) {
    for (const ScreenEntry* e : AScreen.all("object", AClass))
        if (e->rect.width() > 1000)
            return e;
    return nullptr;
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
    s = Step("research-kline",
             [](const Screen& s) { return MasterPageObject(s, "TGPKLine") && !MasterPageObject(s, "TGPMinute"); });
    const auto menuEntry = [&](const std::string& ACaption) {
        const ScreenEntry* kline = MasterPageObject(s, "TGPKLine");
        ASSERT_TRUE(kline) << s.raw();
        const auto offers = [&](const Screen& s) {
            const ScreenEntry* m = s.window("QMenu");
            if (!m)
                return false;
            const std::vector<std::string> items = s.items(*m);
            return std::find(items.begin(), items.end(), ACaption) != items.end();
        };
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
    s = Step("kline-target-prices", [&](const Screen& s) {
        return drawn(s, [](const std::string& t) { return t.rfind("最高目标价:", 0) == 0 && t.ends_with("元"); }) ==
                   1 &&
               drawn(s, [](const std::string& t) { return t.rfind("最低目标价:", 0) == 0; }) == 1 &&
               drawn(s, [](const std::string& t) { return t.rfind("目标均价:", 0) == 0; }) == 1;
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
    Step("kline-minute-basis-pane", [&](const Screen& s) {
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
                        return std::atof(t.c_str() + AName.size() + 1);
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
                return panes(s).size() == 3;
            }
        }
        return false;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-kline-minute-basis.png");
    // F8 goes on through the minute cycles and back to day bars.
    for (int k = 0; k < 5; ++k)
        display->Key(keys::F(8));
    Step("minute-cycle-back-to-days", [&](const Screen& s) { return cycleShown(s, "日线"); });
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
    const auto workbooks = [&] {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->path().extension() == ".xls" && it->path().filename().string().starts_with("Beta"))
                found.push_back(it->path());
        return found;
    };
    // The calculator's own 导出到Excel (the page behind it has one too).
    const auto exportButton = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* w = s.window("TfrmBetaCalculator");
        if (!w)
            return nullptr;
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == "导出到Excel" && b->rect.width() > 0 && !b->has("disabled"))
                for (int p = b->parent; p >= 0; p = s.entries()[p].parent)
                    if (&s.entries()[p] == w)
                        return b;
        return nullptr;
    };
    const Screen figures = Step("chart-beta-export", [&](const Screen& s) { return exportButton(s) != nullptr; });
    const ScreenEntry* toExcel = exportButton(figures);
    display->Click(toExcel->rect.centreX(), toExcel->rect.centreY());
    ASSERT_TRUE(testkit::waitFor([&] { return !workbooks().empty(); }, 20s)) << "no Beta workbook";
    std::string bytes;
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            std::ifstream in(workbooks().front(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            return bytes.size() > 512;
        },
        10s));
    std::string stream;
    for (const xls::cfb::TElement& e : xls::cfb::ReadDocument(bytes, xls::ECFILE_OPEN_DOCFILE))
        if (e.Name == u"Workbook")
            stream = e.Data;
    // The records of the chart substream nested in the second sheet.
    const auto u16 = [&](std::size_t AAt) {
        return static_cast<unsigned>(static_cast<unsigned char>(stream[AAt]) |
                                     static_cast<unsigned char>(stream[AAt + 1]) << 8);
    };
    std::vector<std::pair<unsigned, std::string>> chart;
    int sheet = -1, depth = 0;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const unsigned id = u16(at), size = u16(at + 2);
        if (id == 0 && depth == 0)
            break;
        if (id == 0x0809 && depth++ == 0)
            ++sheet;
        if (depth == 2 && sheet == 2)
            chart.emplace_back(id, stream.substr(at + 4, size));
        if (id == 0x000A)
            --depth;
        at += 4 + size;
    }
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

void Tour::ForexAndSignalSteps() {
    // The title of the master page's intraday chart (a pad's page may show one too).
    const auto masterTitle = [](const Screen& s) -> std::string {
        if (const ScreenEntry* chart = MasterPageObject(s, "TGPMinute"))
            for (const std::string& t : s.texts(*chart))
                if (t.find('[') != std::string::npos)
                    return t;
        return {};
    };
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
        return !s.window("TfrmCommand") && masterTitle(s).rfind("USDCNY.FX[美元人民币]", 0) == 0;
    });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-fx-minute.png");
    display->Key(keys::F(5));
    Step("fx-kline", [](const Screen& s) { return MasterPageObject(s, "TGPKLine") != nullptr; });
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-fx-kline.png");
    display->Key(keys::F(5));
    Step("fx-intraday-again", [&](const Screen& s) { return masterTitle(s).rfind("USDCNY.FX[美元人民币]", 0) == 0; });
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
                prices.push_back(std::stod(t));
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
               masterTitle(s).rfind("USDCNY.FX", 0) != 0;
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
    const auto managerTree = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* dialog = s.window("TfrmManagerFavourite");
        if (!dialog)
            return nullptr;
        for (const ScreenEntry* t : s.all("widget", "QTreeWidget"))
            for (int p = t->parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                if (&s.entries()[std::size_t(p)] == dialog)
                    return t;
        return nullptr;
    };
    const auto pressIn = [&](const Screen& AShown, const std::string& ACaption) {
        const ScreenEntry* b = Button(AShown, ACaption);
        ASSERT_TRUE(b) << AShown.raw();
        display->Click(b->rect.centreX(), b->rect.centreY());
    };

    // The manager's favourite of that caption made the current one, once
    // the dialog is active (a click before that may go astray).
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
        for (int attempt = 0; attempt < 3 && managerTree(shown) && !current(shown); ++attempt) {
            const ScreenEntry* item = ItemBelow(shown, *managerTree(shown), ACaption);
            if (!item)
                break;
            display->Click(item->rect.centreX(), item->rect.centreY());
            shown = rig.WaitForScreen(current, 10s);
        }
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
    for (int attempt = 0; attempt < 3 && !editing(s) && Button(s, "重命名(&R)"); ++attempt) {
        pressIn(s, "重命名(&R)");
        s = rig.WaitForScreen(editing, 10s);
    }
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
    const auto betaChart = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* w = s.window("TfrmBetaCalculator");
        for (const ScreenEntry* c : w ? s.all("widget", "TZMChart") : std::vector<const ScreenEntry*>{})
            for (int p = c->parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                if (&s.entries()[std::size_t(p)] == w)
                    return c;
        return nullptr;
    };
    const ScreenEntry* chart = betaChart(chosen);
    ASSERT_TRUE(chart) << chosen.raw();
    const apptest::ScreenRect plot = chart->rect;
    const std::filesystem::path empty = testkit::binDir().parent_path() / "tour" / "beta-chart-empty.png";
    display->Screenshot(empty);
    const ScreenEntry* start = Button(chosen, "开始计算");
    ASSERT_TRUE(start) << chosen.raw();
    display->Click(start->rect.centreX(), start->rect.centreY());
    // The stand-in's figures after the company's beta: Alpha 0.0012,
    // R-Square 0.62 and the standard error 0.18, in the grid's four decimals.
    Step("script-beta-figures", [&](const Screen& s) {
        for (const ScreenEntry* g : s.all("widget", "TZrF9DataGridView"))
            if (s.shows(*g, "R-Square") && s.shows(*g, "0.0012") && s.shows(*g, "0.6200") && s.shows(*g, "0.1800") &&
                !s.textCell("-", g))
                return betaChart(s) != nullptr;
        return false;
    });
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
        const ScreenEntry* c = betaChart(s);
        if (!c)
            return false;
        for (const ScreenEntry* bar : s.all("widget", "QToolBar"))
            for (int p = bar->parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                if (&s.entries()[std::size_t(p)] == c)
                    return false;
        return true;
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
        const auto offers = [&](const Screen& s) {
            const ScreenEntry* m = s.window("QMenu");
            if (!m)
                return false;
            const std::vector<std::string> items = s.items(*m);
            return std::find(items.begin(), items.end(), ACaption) != items.end();
        };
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
    const auto masterTitle = [](const Screen& s) -> std::string {
        if (const ScreenEntry* chart = MasterPageObject(s, "TGPMinute"))
            for (const std::string& t : s.texts(*chart))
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
               masterTitle(s) == "600000.SH[浦发银行]" && s.all("window", "TFormCompositeExt").size() == 2 && titled;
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
    Step("recommend-research-double-click",
         [&](const Screen& s) { return masterTitle(s) == "600000.SH[浦发银行]" && !s.object("TGPRecommendReport"); });
}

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
    // institution, date of the pick and target price.
    Screen s = Step(
        "f7-picks",
        [&](const Screen& s) {
            const ScreenEntry* bar = s.object("TGPCustomToolBar");
            const ScreenEntry* list = s.object("TGPF7DynamicReport");
            if (!bar || !list || list->rect.width() < 400 || !s.shows(*bar, "本月金股") || !s.shows(*bar, "科技成长"))
                return false;
            if (!s.textCell("研报", list) || !s.textCell("目标价", list) || !s.textCell("推荐机构", list))
                return false;
            const auto codes = codesOf(s, *list);
            if (codes.size() < 5 || !s.shows(*list, "贵州茅台"))
                return false;
            return rowShows(s, *list, *codes.front(), isPrice) &&
                   rowShows(s, *list, *codes.front(),
                            [](const std::string& t) { return t.rfind("20", 0) == 0 && t.size() == 10; }) &&
                   rowShows(s, *list, *codes.front(),
                            [](const std::string& t) { return t.find("研究") != std::string::npos; });
        },
        60s);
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

}  // namespace
