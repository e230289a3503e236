// The end-to-end walks' fixture and shared steps: Tarsk against the
// stand-in servers on a real X server with a window manager, driven as a
// person drives it (keys and clicks through XTEST), each step checked by
// what the program's screen dump shows and pictured in build/tour/.
#pragma once

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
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
#include <string_view>
#include <vector>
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
#include "testkit/standin/StandinServers.h"
#include "testkit/standin/Universe.h"

namespace apptest::tour {

using namespace std::chrono_literals;
using apptest::Screen;
using apptest::ScreenEntry;
namespace keys = apptest::keys;

// The lines of a text file (a stand-in's journal, a log); none when it is missing.
inline std::vector<std::string> FileLines(const std::filesystem::path& AFile) {
    std::vector<std::string> lines;
    std::ifstream in(AFile);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The bond service's journal (a request a line) holding each of ATexts.
inline std::vector<std::string> BondRequests(const Rig& ARig, std::initializer_list<std::string_view> ATexts) {
    std::vector<std::string> held;
    for (std::string& line : FileLines(ARig.UserFolder() / "standin" / "bond-requests.txt"))
        if (std::all_of(ATexts.begin(), ATexts.end(),
                        [&](std::string_view t) { return line.find(t) != std::string::npos; }))
            held.push_back(std::move(line));
    return held;
}

// How many times the bond service was asked a command that begins with AHead.
inline std::size_t BondAsked(const Rig& ARig, const std::string& AHead) {
    return BondRequests(ARig, {" " + AHead}).size();
}

class Tour : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_RUNTIME_DIR", rig.RuntimeDir().c_str(), 1);
        // The market in session whatever the hour, as price alerts watch
        // only the trading hours (unless the walk keeps the day's own hour).
        std::vector<std::string> standinArgs;
        if (!marketTime.empty())
            standinArgs = {"--market-time", marketTime};
        standinArgs.insert(standinArgs.end(), extraStandinArgs.begin(), extraStandinArgs.end());
        if (role != "S")
            standinArgs.insert(standinArgs.end(), {"--role", role});
        // The IM's start by itself shows its log-in window, which would take
        // the walk's keys: the walks but the IM's own hold the right that
        // makes the start wait for the user's option ("AutoRun", off).
        std::string granted = rights.empty() ? testkit::standin::defaultRightsArgument() : rights;
        if (!imAutoStart)
            granted += ",F_IM_SYSTEM_AUTOSTART";
        standinArgs.insert(standinArgs.end(), {"--rights", granted});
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
        // Every click and key waits for the program to be ready for it and
        // is confirmed (given again once when it did not arrive).
        display->WatchProgram(rig);
    }
    void TearDown() override {
        platform::ipc::broadcast(platform::ipc::busName(rig.Install()), {"2023", 0, 0, {}});
        // The program ends cleanly after the walk: a crash while it goes
        // (a freed object still held by the shared cache) is a fault too.
        EXPECT_EQ(tarsk.Wait(30s), std::optional<int>(0)) << rig.TarskErrors();
        // The program logs a call off an object's thread (app/main.cpp): a
        // walk that caused one fails.
        for (const std::string& line : rig.AppLogLines())
            EXPECT_EQ(line.find("ThreadAffinity:"), std::string::npos) << line;
        unsetenv("XDG_RUNTIME_DIR");
    }

    // Waits for the step's condition, pictures the screen either way and
    // answers the screen read last.
    Screen Step(const std::string& AName, const std::function<bool(const Screen&)>& AShows,
                std::chrono::milliseconds ATimeout = 40s) {
        Screen s = rig.WaitForScreen(AShows, ATimeout);
        const auto folder = testkit::binDir().parent_path() / "tour";
        // "01-start.png" and its dump beside it; a long walk's later steps
        // take three digits ("100-...") rather than start again at "00".
        ++steps;
        const std::string stem =
            (steps < 100 ? std::to_string(100 + steps).substr(1) : std::to_string(steps)) + "-" + AName;
        display->Screenshot(folder / (stem + ".png"));
        std::ofstream(folder / (stem + ".txt")) << s.raw();
        if (!AShows(s))
            ADD_FAILURE() << "step " << AName << " did not show what it should; " << Diagnosis(s);
        return s;
    }

    // The screen, or why there is none: the program's end, errors and last log lines.
    std::string Diagnosis(const Screen& AScreen) {
        // The windows, the focus and the input last, where a shortened log
        // still shows them.
        if (!AScreen.empty()) {
            std::string out = "the screen:\n" + AScreen.raw() + "\nthe log's failures:\n";
            const std::vector<std::string> log = rig.AppLogLines();
            std::vector<std::string> failures;
            // Failures in either language, and answers the program put aside.
            static const char* const kFailureWords[] = {"ail",      "rror",    "dropped", "not stored", "not sent",
                                                        "not read", "skipped", "失败",    "错误"};
            for (const std::string& line : log)
                if (std::any_of(std::begin(kFailureWords), std::end(kFailureWords),
                                [&](const char* w) { return line.find(w) != std::string::npos; }))
                    failures.push_back(line);
            for (std::size_t i = failures.size() > 15 ? failures.size() - 15 : 0; i < failures.size(); ++i)
                out += failures[i] + "\n";
            return out + "the windows and the input:\n" + rig.Probe(std::nullopt).raw();
        }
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
    // Keys typed into the smart input that the first of them opens (the
    // display holds the rest until the input has the keyboard).
    void TypeIntoSmartInput(const std::string& AKeys) {
        // A pop-up of an earlier step (a price alert fires again and again)
        // may hold the activation, or have left none: the master form's
        // caption takes it back (away from the point other steps click, so
        // that two clicks never make the double click that restores the form).
        if (const Screen now = rig.WaitForScreen([](const Screen& s) { return !s.empty(); }, 10s);
            !now.activeWindow() || !now.activeWindow()->cls.ends_with("TMasterForm")) {
            // The caption's own middle, once laid out: the menus beside it
            // grow with the add-ins.
            const auto captionOf = [](const Screen& s) -> const ScreenEntry* {
                const ScreenEntry* c = s.first("widget", "TZrCaption");
                return c && c->rect.width() > 0 ? c : nullptr;
            };
            const Screen laid = rig.WaitForScreen([&](const Screen& s) { return captionOf(s) != nullptr; }, 20s);
            if (const ScreenEntry* caption = captionOf(laid))
                display->Click(caption->rect.centreX(), caption->rect.centreY());
            rig.WaitForScreen(
                [](const Screen& s) { return s.activeWindow() && s.activeWindow()->cls.ends_with("TMasterForm"); },
                20s);
        }
        display->Type(AKeys);
    }
    // A click into a code edit (AEdit finds it), then ACode typed: the
    // first character opens the smart input with it, Enter picks the entry
    // that shows AOffered (600000.SH by default).
    void PickCodeThroughTheEdit(const std::function<const ScreenEntry*(const Screen&)>& AEdit, const Screen& AShown,
                                const std::string& AStep, const std::string& ACode = "600000",
                                const std::string& AOffered = "600000") {
        const ScreenEntry* edit = AEdit(AShown);
        ASSERT_TRUE(edit) << AShown.raw();
        display->Click(edit->rect.centreX(), edit->rect.centreY());
        rig.WaitForScreen([&](const Screen& s) {
            const ScreenEntry* e = AEdit(s);
            return e && e->has("focus");
        });
        display->Type(ACode.substr(0, 1));
        rig.WaitForScreen(
            [](const Screen& s) {
                const ScreenEntry* input = s.window("TfrmCommand");
                return input && input->has("active");
            },
            40s);
        display->Type(ACode.substr(1));
        Step(AStep, [&](const Screen& s) { return s.window("TfrmCommand") && s.shows(AOffered); });
        display->Key(keys::Return);
    }
    // 债券 → 债券计算器 (Alt+B, C), then the calculator's mnemonic once its
    // entry AItem shows (walks of app/tests/TourBondCalculatorsTest.cpp).
    void OpenBondCalculator(const std::string& AStep, const std::string& AItem, char AKey);
    // 债券 → 债券报价 (Alt+B, Q), then the page's mnemonic once the submenu
    // shows (walks of app/tests/TourBondQuotePagesTest.cpp).
    void OpenBondQuotePage(char AKey, const std::string& AStep);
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
        // The label under the list names the row Enter takes: it must be the
        // one offered (the list may still show an earlier key's rows first).
        const auto taken = [&](const Screen& s) {
            const ScreenEntry* input = s.window("TfrmCommand");
            bool labelled = false;
            for (const ScreenEntry* label : s.all("widget", "QLabel")) {
                if (label->text.empty())
                    continue;
                for (int p = label->parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                    if (&s.entries()[std::size_t(p)] == input) {
                        if (label->text.find(AOffered) != std::string::npos)
                            return true;
                        labelled = true;
                        break;
                    }
            }
            return !labelled && s.shows(AOffered);
        };
        Step("smart-input-" + AKeys, [&](const Screen& s) { return s.window("TfrmCommand") && typed(s) && taken(s); });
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
    // A derived series: the work file's menu on the monthly CPI, 变频 to
    // annual totals, Ctrl+Q; each year's total is its months summed by hand;
    // 收藏指标 keeps the new series as a series file of the user's.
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
    // The catalogue's property tooltip over an indicator's name.
    void WalkThePropertyTooltip();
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
    // and 开始计算 pressed by keyboard bring its figures and chart (defined
    // below the walk).
    void CalculatorSteps();
    // 报表 → 股指期货套利现货模型 by keyboard: the arbitrage model on the
    // stand-in's layout fills its four grids; 导出Excel writes the four-sheet
    // workbook with its two charts, read back (defined below the walk).
    void ArbitrageSteps();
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
    // In the warrant calculator: 新建权证 opens the editor, its stock's button
    // the selector, whose code comes through smart input; the named warrant
    // joins 自定义权证 and its stock's price is asked.
    void WarrantEditorSteps();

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

    // The market's clock of the stand-ins (HHMMSS, UTC+8) at the start;
    // empty: the servers' own time of day, as a user's session meets it.
    std::string marketTime = "100000";
    // The stand-in user's role.
    std::string role = "S";
    // More of the stand-ins' options (a fixture's constructor sets them).
    std::vector<std::string> extraStandinArgs;
    // The stand-in user's function rights, a comma list; empty: all of them.
    std::string rights;
    // Whether instant messaging starts by itself after the login (its log-in window then shows).
    bool imAutoStart = false;
    apptest::Rig rig;
    std::unique_ptr<apptest::XDisplay> display;
    apptest::Child tarsk;
    int steps = 0;
};

// The minute chart's title: "600000.SH[浦发银行]".
std::string MinuteTitle(const Screen& AScreen);

// The title of the master page's intraday chart (a pad's page may show one too).
std::string MasterMinuteTitle(const Screen& AScreen);

// Whether an open menu offers an entry of that caption.
bool MenuOffers(const Screen& AScreen, const std::string& ACaption);

// The open menu window that lists AItem.
const ScreenEntry* MenuWith(const Screen& AScreen, const std::string& AItem);

// The economic database page's tab of that caption (数据, 图形, a graph page;
// 待选指标, 我的模板, Zelm模板 over the catalogue).
const ScreenEntry* KovraPageTab(const Screen& AScreen, const std::string& AText);

// The share of the pixels of a picture's rectangle that have the colour
// (0xRRGGBB, each channel within 12).
double ColourShare(const QImage& APicture, const apptest::ScreenRect& ARect, unsigned AColour);

// The first widget of a class inside a page of another (pages stay in the
// master page's area under the one in front, so a class alone may find the
// wrong page's).
const ScreenEntry* WidgetIn(const Screen& AScreen, std::string_view AClass, std::string_view APage);

// The file dialog's own name box (a focused line edit of a class of its own).
const ScreenEntry* FileDialogNameBox(const Screen& s);

// The economic database page's indicator tree shown: the catalogue's or the user's own.
const ScreenEntry* KovraTree(const Screen& AScreen);

// The page's work-file rows, an open row's rows after it.
std::vector<const ScreenEntry*> KovraWorkFileRows(const Screen& AScreen);
// The first shown work-file row whose text starts with APrefix and holds
// AInside.
const ScreenEntry* KovraWorkFileRow(const Screen& AScreen, const std::string& APrefix, const std::string& AInside);

// The workbook stream of a compound-file workbook the program writes, read
// once the file holds more than its header (within 10 s); empty when it
// never does or holds no workbook stream.
std::string WorkbookStream(const std::filesystem::path& AFile);

// A text's UTF-16LE bytes, as a workbook stores texts beyond Latin-1.
std::string Utf16Bytes(const std::u16string& AText);

// The records (id, data) of the chart substreams nested in each sheet of a
// workbook stream, by the sheet's place (1 the first sheet).
std::map<int, std::vector<std::pair<unsigned, std::string>>> WorkbookChartRecords(const std::string& AStream);

// The cells of one sheet of a workbook stream (ASheet 0 the first), read
// back by row and column: texts as they are, numbers in their shortest
// form; empty cells empty.
std::vector<std::vector<std::string>> WorkbookSheetCells(const std::string& AStream, int ASheet = 0);
// Pictures cells read back as a table, the first row and column on grey, so
// that a person can look at what a workbook holds; false when it cannot.
bool SaveCellsPicture(const std::vector<std::vector<std::string>>& ACells, const std::filesystem::path& AFile);

// The first row of a view.
const ScreenEntry* FirstItem(const Screen& AScreen, const ScreenEntry& AView);

// The item of that text anywhere below an entry (a tree's rows at every depth).
const ScreenEntry* ItemBelow(const Screen& AScreen, const ScreenEntry& AEntry, const std::string& AText);

// The first widget of a class that holds an item of that text.
const ScreenEntry* ViewWithItem(const Screen& AScreen, std::string_view AClass, const std::string& AText);

// The visible button of that caption.
const ScreenEntry* Button(const Screen& AScreen, const std::string& ACaption);

// The composite ranking's lists by their titles, each with its rows top to
// bottom: the texts of a row (number, code, name, price, value) and where it lies.
struct RankingRow {
    std::vector<std::string> texts;
    apptest::ScreenRect rect;
};

std::map<std::string, std::vector<RankingRow>> RankingLists(const Screen& AScreen);

// The six-digit codes of the universe's securities.
const std::set<std::string>& UniverseCodes();

// Every one of the nine lists with eight rows, each numbered, with a code
// of the market, a name, a price and its list's value (not "-", which
// says the value has no format).
bool RankingShowsRows(const Screen& AScreen);

// The widget of a class anywhere inside a top-level window of another.
const ScreenEntry* InWindow(const Screen& AScreen, std::string_view AClass, std::string_view AWindow);

// The six-digit codes the quote list (TGPDynamicReport) shows, in its order.
std::vector<std::string> QuoteListCodes(const Screen& AScreen);

// An object of the master form's page (the quotes page spans the screen; a
// pad component's charts of an earlier step are narrower).
const ScreenEntry* MasterPageObject(const Screen& AScreen, std::string_view AClass);

}  // namespace apptest::tour
