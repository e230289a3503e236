#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/format/UILanguage.h"
#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "kovra/addin/ZrKovraAddIn.h"
#include "kovra/addin/ZrKovraCommands.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraSavedFiles.h"
#include "kovra/addin/ZrKovraSavedFilesPane.h"
#include "kovra/addin/ZrKovraTemplateList.h"
#include "kovra/calc/ZrKovraWorkFileStream.h"
#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/tests/LoopbackHosts.h"
#include "kovra/ui/IKovraMainFrame.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "testkit/HttpServer.h"
#include "testkit/Packed.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/KovraGraphFiles.h"
#include "timeseries/ui/ZrTimeSeriesMainForm.h"

using namespace kovra;
namespace fs = std::filesystem;

namespace {

using Context = zrfakes::BasicContext<cachelib::TZrCache, zrfakes::Session>;

constexpr const char* kTreePath = "/KovraTreeServerWeb/KovraTreeHandler2.aspx";

// Two folders of two indicators each, below the root.
std::string catalogueFile() {
    TKovraTreeSerializer w;
    w.TreeNodes = {{"中国宏观", 1, 0, true},    {"国民经济核算", 2, 1, true}, {"GDP:当季值", 3, 2, false},
                   {"GDP:累计值", 4, 2, false}, {"价格指数", 5, 1, true},     {"CPI:当月同比", 6, 5, false}};
    return w.Serialize(true, 46000.5);
}

class KovraPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = tools::CurrentPaths();
        tools::Configure({tmp / "inst", tmp / "user"});
        language = core::format::UILanguageID();
        core::format::SwitchUILanguage(2052);
        server.on("GET", kTreePath, [this](const testkit::HttpRequest& r) {
            const std::string name = r.queryValue("name");
            if (r.queryValue("lan") != "c" || (name != "0" && !answers.count(name)))
                return testkit::httpAnswer(404, "no");
            return testkit::httpAnswer(200, name == "0" ? answer : answers[name]);
        });
        server.start();
        context = zrMake<Context>();
        context->cache = zrMake<cachelib::TZrCache>();
        context->cache->SetObject("vasko", zrMake<kovra::test::LoopbackHosts>());
        context->session = zrMake<zrfakes::Session>("S-1");
        context->session->servers = {{"KovraServer", server.url("")}};
        // The rights of the three databases of the catalogue.
        context->principal = zrMake<zrfakes::Principal>(
            std::vector<std::string>{"F_Kovra", "F_Kovra_CHINAMACRO", "F_Kovra_CHINAINDUSTRY", "F_Kovra_OVERSEAMACRO",
                                     "F_Kovra_USERPRIVATEDATA"});
    }
    void TearDown() override {
        // A load the page stopped as it went ends before the services go.
        EXPECT_TRUE(testkit::waitFor([] { return TfrmKovraPage::RunningDataRequests() == 0; }));
        core::format::SwitchUILanguage(language);
        tools::Configure(saved);
    }
    // A page that has loaded (or failed): the tree's top level or the status.
    std::unique_ptr<TfrmKovraPage> loaded() {
        auto page = std::make_unique<TfrmKovraPage>(context.get(), nullptr);
        // The other databases' catalogues are asked where a test wants them.
        page->PrefetchTrees = prefetch;
        page->LoadCatalogue();
        testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return page->TreeView()->topLevelItemCount() > 0 || page->StatusText().find("失败") != std::string::npos;
        });
        return page;
    }
    // The catalogue requests the server has had (the template list aside).
    std::vector<testkit::HttpRequest> treeRequests() {
        std::vector<testkit::HttpRequest> out;
        for (const testkit::HttpRequest& r : server.requests())
            if (r.path == kTreePath)
                out.push_back(r);
        return out;
    }
    std::vector<std::string> topLevel(const TfrmKovraPage& page) {
        std::vector<std::string> out;
        for (int i = 0; i < page.TreeView()->topLevelItemCount(); ++i)
            out.push_back(page.TreeView()->topLevelItem(i)->text(0).toStdString());
        return out;
    }

    testkit::TempDir tmp;
    tools::Paths saved;
    int language = 0;
    testkit::HttpServer server;
    std::string answer = ZipStreamToStream(catalogueFile());
    // The catalogues of the other databases (by the name the server is asked).
    std::map<std::string, std::string> answers;
    ZrPtr<Context> context;
    bool prefetch = false;
};

}  // namespace

TEST_F(KovraPageTest, TheCatalogueIsFetchedOnceAndCachedInTheUsersEtc) {
    auto page = loaded();
    EXPECT_EQ(topLevel(*page), (std::vector<std::string>{"国民经济核算", "价格指数"}));
    const fs::path cached = tmp / "user/etc/kovra/Kovra0.chs";
    ASSERT_TRUE(fs::exists(cached));
    EXPECT_EQ(treeRequests().size(), 1u);
    EXPECT_EQ(treeRequests()[0].header("Zelm.SessionId"), "S-1");
    // A second page shows the cache and asks whether the server has a newer
    // one: the same stamp changes nothing.
    const auto asked = [&](const TfrmKovraPage& APage, int ACount) {
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return APage.TreeRequestCount() == ACount;
        });
    };
    const auto written = fs::last_write_time(cached);
    auto again = loaded();
    EXPECT_EQ(topLevel(*again), topLevel(*page));
    EXPECT_TRUE(asked(*again, 1));
    EXPECT_EQ(treeRequests().size(), 2u);
    EXPECT_EQ(fs::last_write_time(cached), written);
    EXPECT_EQ(topLevel(*again), topLevel(*page));
}

// The server's catalogue of the next day, stamped later and holding another
// folder, replaces the cache; the page that showed the cache keeps it on
// screen until the database is chosen again.
TEST_F(KovraPageTest, ANewerCatalogueOnTheServerReplacesTheCache) {
    auto page = loaded();
    ASSERT_EQ(topLevel(*page).size(), 2u);
    TKovraTreeSerializer w;
    w.TreeNodes = {{"中国宏观", 1, 0, true}, {"国民经济核算", 2, 1, true},  {"GDP:当季值", 3, 2, false},
                   {"价格指数", 5, 1, true}, {"CPI:当月同比", 6, 5, false}, {"货币金融", 7, 1, true}};
    answer = ZipStreamToStream(w.Serialize(true, 46001.5));
    auto next = loaded();
    EXPECT_EQ(topLevel(*next).size(), 2u);
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return next->TreeRequestCount() == 1;
    }));
    const std::optional<std::string> bytes = platform::file::readFile(tmp / "user/etc/kovra/Kovra0.chs", 1 << 20);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(LoadKovraTreeFromStream(*bytes, 0)->TimeStamp, 46001.5);
    // A third page shows the new catalogue from its cache.
    auto third = loaded();
    EXPECT_EQ(topLevel(*third), (std::vector<std::string>{"国民经济核算", "价格指数", "货币金融"}));
    // A damaged answer keeps the cache.
    answer = "not a zip";
    auto fourth = loaded();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return fourth->TreeRequestCount() == 1;
    }));
    EXPECT_EQ(topLevel(*fourth).size(), 3u);
    EXPECT_EQ(fourth->StatusText().find("失败"), std::string::npos);
}

// The first catalogue shown, the others the user may open are fetched in
// the background and cached; switching to one then reads its file. One the
// server refuses is not cached; those cached are not asked again.
TEST_F(KovraPageTest, TheOtherCataloguesAreFetchedInTheBackgroundOnce) {
    answers["1"] = answer;
    prefetch = true;
    auto page = loaded();
    ASSERT_TRUE(testkit::waitFor([&] { return page->IsTreePrefetchDone(); }));
    EXPECT_TRUE(fs::exists(tmp / "user/etc/kovra/Kovra1.chs"));
    EXPECT_FALSE(fs::exists(tmp / "user/etc/kovra/Kovra2.chs"));
    std::vector<std::string> asked;
    for (const testkit::HttpRequest& r : treeRequests())
        asked.push_back(r.queryValue("name"));
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"0", "1", "2"}));
    page->SetDBId(1);
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return page->TreeView()->topLevelItemCount() > 0 && page->KovraDBId() == 1;
    }));
    EXPECT_EQ(treeRequests().size(), 3u);
    // Another page asks whether its cached catalogue is current, and
    // prefetches only the one still missing.
    auto again = loaded();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return again->IsTreePrefetchDone() && again->TreeRequestCount() == 1;
    }));
    std::vector<std::string> later;
    for (std::size_t i = 3; i < treeRequests().size(); ++i)
        later.push_back(treeRequests()[i].queryValue("name"));
    std::sort(later.begin(), later.end());
    EXPECT_EQ(later, (std::vector<std::string>{"0", "2"}));
}

TEST_F(KovraPageTest, ADamagedAnswerIsShownAndNotCached) {
    answer = "not a zip archive";
    auto page = loaded();
    EXPECT_EQ(page->TreeView()->topLevelItemCount(), 0);
    EXPECT_NE(page->StatusText().find("失败"), std::string::npos);
    EXPECT_FALSE(fs::exists(tmp / "user/etc/kovra/Kovra0.chs"));
}

TEST_F(KovraPageTest, TheAddInRegistersTheCommandAndTheContext) {
    ZrPtr<TZrKovraAddIn> addIn(new TZrKovraAddIn);
    addIn->SetContext(context.get());
    ZrPtr<TZrKovraContext> kovraContext = TZrKovraContext::Instance(*context->cache);
    EXPECT_EQ(kovraContext->GetTerminalType(), TZrKovraTerminalType::ettGlobal);
    addIn->RegisterCommands();
    // The page's command and the 70 mapped commands.
    ASSERT_EQ(addIn->Commands().size(), 71u);
    TZrCommand* command = addIn->Commands()[0];
    EXPECT_EQ(command->CommandID(), kKovraCommand);
    EXPECT_EQ(command->CommandName(), "KOVRA");
    EXPECT_EQ(command->FunctionID(), "F_KOVRA");
    EXPECT_TRUE(command->IsShowInSmartInput());
    EXPECT_EQ(command->CommandDesc(), "经济数据库(Kovra)");
    std::string alias;
    EXPECT_TRUE(command->IsMatch("KOVRA", alias));
    // The user's own indicators: a mapped command, not offered in the smart input.
    TZrCommand* custom = addIn->Commands()[4];
    EXPECT_EQ(custom->CommandID(), kKovraCustomDataCommand);
    EXPECT_EQ(custom->CommandName(), "CUSTOMDATA");
    EXPECT_EQ(custom->FunctionID(), "F_KOVRA");
    EXPECT_FALSE(custom->IsShowInSmartInput());
    TZrCommand* graph = addIn->Commands()[20];
    EXPECT_EQ(graph->CommandID(), kKovraOpenGraphCommand);
    EXPECT_EQ(graph->CommandName(), "OPENGRAPH");
    EXPECT_FALSE(graph->IsShowInSmartInput());
    addIn->UnRegisterCommands();
    EXPECT_EQ(GlobalAddIn(), nullptr);  // the quotes add-in's place
    addIn->SetContext(nullptr);
    EXPECT_EQ(context->cache->GetObject(TZrKovraContext::kKovraContextKey), nullptr);
}

// The time-series command 1604 comes with the roles that read company
// figures over report periods, in either case of the role's letters.
TEST_F(KovraPageTest, TheTimeSeriesCommandFollowsTheRole) {
    const struct {
        const char* role;
        bool timeSeries;
    } cases[] = {{"S", false}, {"S7", true}, {"plovan", true}, {"TV", true}, {"S3", false}};
    for (const auto& c : cases) {
        context->user = zrMake<zrfakes::User>(c.role);
        ZrPtr<TZrKovraAddIn> addIn(new TZrKovraAddIn);
        addIn->SetContext(context.get());
        addIn->RegisterCommands();
        TZrCommand* found = nullptr;
        for (TZrCommand* command : addIn->Commands())
            if (command->CommandID() == timeseries::kTimeSeriesCommand)
                found = command;
        EXPECT_EQ(found != nullptr, c.timeSeries) << c.role;
        if (found) {
            EXPECT_EQ(found->CommandName(), "CWZB 财务纵比");
            EXPECT_EQ(found->FunctionID(), "F_BASE");
            EXPECT_EQ(found->CommandDesc(), "财务纵比");
            EXPECT_TRUE(found->IsShowInSmartInput());
            std::string alias;
            EXPECT_TRUE(found->IsMatch("CWZB", alias));
        }
        addIn->UnRegisterCommands();
        addIn->SetContext(nullptr);
    }
}

TEST_F(KovraPageTest, ADamagedCacheIsFetchedAgainAndReplaced) {
    const fs::path cached = tmp / "user/etc/kovra/Kovra0.chs";
    fs::create_directories(cached.parent_path());
    std::ofstream(cached, std::ios::binary) << "damaged";
    auto page = loaded();
    EXPECT_EQ(topLevel(*page), (std::vector<std::string>{"国民经济核算", "价格指数"}));
    EXPECT_EQ(treeRequests().size(), 1u);
    EXPECT_GT(fs::file_size(cached), 7u);
}

TEST_F(KovraPageTest, AnIndicatorChosenInTheCatalogueLoadsItsObservations) {
    std::string body;
    int answers = 0;
    server.on("POST", "/KovraDataService/KovraGlobalDataHandler.aspx", [&](const testkit::HttpRequest& r) {
        body = UnZipStreamFirstEntry(r.body);
        ++answers;
        // One item: 31 January and 29 February 2024.
        std::string a = {'\1', '\1', '\1', '\0'};
        const auto le32 = [&a](std::uint32_t v) { a.append(reinterpret_cast<const char*>(&v), 4); };
        const auto f64 = [&a](double v) { a.append(reinterpret_cast<const char*>(&v), 8); };
        le32(20240315);
        a += std::string("\2\0", 2);
        le32(20240131);
        f64(1.5);
        le32(20240229);
        f64(2.5);
        return testkit::httpAnswer(200, ZipStreamToStream(a));
    });
    auto page = loaded();
    QTreeWidgetItem* folder = page->TreeView()->topLevelItem(0);
    folder->setExpanded(true);
    ASSERT_EQ(folder->childCount(), 2);
    // Load Data on a folder loads nothing; on an indicator its history, the
    // latest first.
    page->TreeView()->setCurrentItem(folder);
    page->TreeView()->LoadData();
    page->TreeView()->setCurrentItem(folder->child(1));
    page->TreeView()->LoadData();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return page->DataView()->model()->rowCount() == 3;
    }));
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(body.substr(0, 8), std::string("\1\1\0\0\4\0\0\0", 8));  // database 0, node 4
    EXPECT_EQ(page->SeriesText(), "GDP:累计值 2个观测值");
    EXPECT_EQ(page->DataView()->CellText(1, 1), "2024-02-29");
    EXPECT_EQ(page->DataView()->CellText(2, 1), "2.5");
    EXPECT_EQ(page->DataView()->CellText(1, 2), "2024-01-31");
    EXPECT_EQ(page->DataView()->CellText(2, 2), "1.5");
    // The grid's Statistics action shows the panel of the current series.
    EXPECT_TRUE(page->StatisticsPanel()->isHidden());
    page->DataView()->Action(10)->trigger();
    EXPECT_FALSE(page->StatisticsPanel()->isHidden());
    EXPECT_TRUE(page->DataView()->Action(10)->isChecked());
    EXPECT_NE(page->StatisticsPanel()->text().toStdString().find("样本数:2 最小值:1.50 最大值:2.50"), std::string::npos)
        << page->StatisticsPanel()->text().toStdString();
    // Under the table, the chart of the same observations.
    TZrKovraChart& chart = *page->ChartSpace()->ChartControl()->Control().Chart;
    ASSERT_EQ(chart.GetSeriesCount(true), 1);
    EXPECT_EQ(chart.TopChart()->Datas[0]->Caption, "GDP:累计值");
    EXPECT_EQ(chart.TopChart()->Datas[0]->Datas.size(), 2u);
}

TEST_F(KovraPageTest, GraphFilesOpenOnPagesOfTheirOwnServedByTheGraphToolBar) {
    TfrmKovraPage page(context.get(), nullptr);
    const fs::path folder = GetKovraUserFolder(context->GetUserID());
    testkit::standin::writeKovraGraphFiles(folder, 20261219);
    QTabWidget& pages = *page.DataGraphPages();
    ASSERT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.tabText(0).toStdString(), "数据");
    EXPECT_EQ(pages.tabText(1).toStdString(), "图形");
    EXPECT_TRUE(page.GraphToolBar()->isHidden());  // the data page has no graph tools
    fs::path asked;
    page.ChooseGraphFile = [&](const fs::path& AFolder) {
        asked = AFolder;
        return AFolder / fs::u8path("GDP与CPI.qgt");
    };
    page.OpenGraph();
    EXPECT_EQ(asked, folder);
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.currentIndex(), 2);
    EXPECT_EQ(pages.tabText(2).toStdString(), "GDP与CPI");
    TZrKovraChartWorkSpace* space = page.CurrentChartSpace();
    ASSERT_TRUE(space);
    ASSERT_NE(space, page.ChartSpace());
    TZrKovraChartControlWidget& widget = *space->ChartControl();
    TZrKovraChartControl& control = widget.Control();
    EXPECT_EQ(control.Chart->GetSeriesCount(true), 2);
    EXPECT_EQ(control.ChartObjects.size(), 1u);
    EXPECT_FALSE(control.IsGraphDirty());
    EXPECT_EQ(space->SeriesBar()->SeriesListBox()->count(), 2);

    // The bar serves this chart: each button is its action of the index.
    EXPECT_FALSE(page.GraphToolBar()->isHidden());
    EXPECT_TRUE(page.GraphToolBar()->isEnabled());
    QToolButton* grey = page.GraphButton(33);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->defaultAction(), widget.Action(33));
    EXPECT_EQ(grey->text().toStdString(), "灰度模式");
    EXPECT_FALSE(grey->icon().isNull());
    grey->click();
    EXPECT_TRUE(control.Chart->IsMonochrome);
    EXPECT_EQ(grey->text().toStdString(), "彩色模式");
    EXPECT_TRUE(control.IsGraphDirty());
    EXPECT_FALSE(page.ChartSpace()->ChartControl()->Control().Chart->IsMonochrome);
    // The current drawing tool's button is the pressed one.
    EXPECT_TRUE(page.GraphButton(8)->isChecked());
    page.GraphButton(10)->click();
    EXPECT_EQ(control.ToolBoxType(), TZrKovraToolBoxType::osText);
    EXPECT_TRUE(page.GraphButton(10)->isChecked());
    EXPECT_FALSE(page.GraphButton(8)->isChecked());
    EXPECT_EQ(page.GraphButton(0), nullptr);

    // A second graph gets the bar; the first again shows its own page.
    EXPECT_TRUE(page.OpenGraphFile(folder / fs::u8path("M2增速.qgt")));
    ASSERT_EQ(pages.count(), 4);
    EXPECT_EQ(pages.tabText(3).toStdString(), "M2增速");
    EXPECT_EQ(grey->defaultAction(), page.CurrentChartSpace()->ChartControl()->Action(33));
    EXPECT_EQ(grey->text().toStdString(), "灰度模式");
    EXPECT_EQ(grey->actions().size(), 1);
    EXPECT_TRUE(page.OpenGraphFile(folder / fs::u8path("GDP与CPI.qgt")));
    EXPECT_EQ(pages.count(), 4);
    EXPECT_EQ(pages.currentIndex(), 2);
    EXPECT_EQ(grey->text().toStdString(), "彩色模式");
    pages.setCurrentIndex(0);
    EXPECT_TRUE(page.GraphToolBar()->isHidden());
    EXPECT_EQ(page.ChartSpaceOfPage(0), nullptr);
    EXPECT_EQ(page.ChartSpaceOfPage(1), page.ChartSpace());

    // A graph's own "Close Graph" closes its page; the one before it shows.
    pages.setCurrentIndex(3);
    QAction* close = page.CurrentChartSpace()->ChartControl()->Action(36);
    EXPECT_TRUE(close->isEnabled());
    close->trigger();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return pages.count() == 3;
    }));
    EXPECT_EQ(pages.currentIndex(), 2);
    EXPECT_EQ(grey->defaultAction(), page.ChartSpaceOfPage(2)->ChartControl()->Action(33));
    EXPECT_FALSE(page.ChartSpace()->ChartControl()->Action(36)->isEnabled());

    // A missing file, a cancelled choice: nothing changes.
    EXPECT_FALSE(page.OpenGraphFile(folder / "missing.qgt"));
    EXPECT_EQ(page.SeriesText(), "missing 无法打开");
    page.ChooseGraphFile = [](const fs::path&) { return fs::path(); };
    page.OpenGraph();
    EXPECT_EQ(pages.count(), 3);
}

namespace {

using zrfakes::RecordingCommands;

std::vector<std::uint32_t> idsOf(const TZrKovraAddIn& AAddIn) {
    std::vector<std::uint32_t> ids;
    for (TZrCommand* c : AAddIn.Commands())
        ids.push_back(c->CommandID());
    return ids;
}

bool hasId(const std::vector<std::uint32_t>& AIds, std::uint32_t AId) {
    return std::find(AIds.begin(), AIds.end(), AId) != AIds.end();
}

}  // namespace

// Who gets which commands: S2 none, the bond right its command, the roles
// of company figures the miscellaneous database and the time series, TV its
// graph templates, every other role the page's command; all but S2 the 70
// mapped commands.
TEST_F(KovraPageTest, CommandsFollowTheRoleAndTheRights) {
    const fs::path folder = GetKovraUserFolder(context->GetUserID());
    fs::create_directories(folder / "x");
    std::ofstream(folder / "a.qgt") << "g";
    std::ofstream(folder / "x/b.qgt") << "g";
    std::ofstream(folder / "A.QGT") << "g";
    std::ofstream(folder / "c.qet") << "g";
    const struct {
        const char* role;
        bool bond;
        std::size_t count;
        bool page, misc, timeSeries, templates;
    } cases[] = {
        {"S2", true, 0, false, false, false, false}, {"S3", false, 71, true, false, false, false},
        {"s", true, 73, true, false, false, false},  {"S7", false, 72, false, true, true, false},
        {"TV", false, 74, false, true, true, true},  {"plovan", true, 74, false, true, true, false},
    };
    for (const auto& c : cases) {
        context->user = zrMake<zrfakes::User>(c.role);
        std::vector<std::string> rights = {"F_Kovra"};
        if (c.bond)
            rights.push_back("F_BOND");
        context->principal = zrMake<zrfakes::Principal>(rights);
        ZrPtr<TZrKovraAddIn> addIn(new TZrKovraAddIn);
        addIn->SetContext(context.get());
        addIn->RegisterCommands();
        const std::vector<std::uint32_t> ids = idsOf(*addIn);
        EXPECT_EQ(ids.size(), c.count) << c.role;
        EXPECT_EQ(hasId(ids, kKovraCommand), c.page) << c.role;
        EXPECT_EQ(hasId(ids, kKovraMiscCommand), c.misc) << c.role;
        EXPECT_EQ(hasId(ids, timeseries::kTimeSeriesCommand), c.timeSeries) << c.role;
        EXPECT_EQ(hasId(ids, kKovraBondCommand), c.bond && c.count > 0) << c.role;
        EXPECT_EQ(hasId(ids, kKovraFirstChartCommand), c.templates) << c.role;
        if (c.count > 0) {
            // The mapped commands, never 20202 or 20203; 20004 with the bond right.
            EXPECT_TRUE(hasId(ids, 20001) && hasId(ids, 20499) && hasId(ids, 20601)) << c.role;
            EXPECT_FALSE(hasId(ids, 20202) || hasId(ids, 20203)) << c.role;
            EXPECT_EQ(hasId(ids, 20004), c.bond) << c.role;
        }
        for (TZrCommand* command : addIn->Commands()) {
            if (command->CommandID() == kKovraBondCommand) {
                EXPECT_EQ(command->CommandName(), "YH");
                EXPECT_EQ(command->FunctionID(), "F_BOND");
                EXPECT_EQ(command->CommandDesc(), "债券利率走势分析");
                EXPECT_TRUE(command->IsShowInSmartInput());
            } else if (command->CommandID() == kKovraMiscCommand) {
                EXPECT_EQ(command->CommandName(), "KOVRA");
                EXPECT_EQ(command->FunctionID(), "F_KOVRA_MISC");
                EXPECT_EQ(command->FunctionId2(), "10035");
            } else if (command->CommandID() == kKovraFirstChartCommand) {
                EXPECT_EQ(command->CommandName(), "A");
                EXPECT_EQ(command->CommandDesc(), "a");
                EXPECT_EQ(command->FunctionID(), "F_BASE");
            } else if (command->CommandID() == kKovraFirstChartCommand + 1) {
                EXPECT_EQ(command->CommandDesc(), "x.b");
            } else if (command->CommandID() == 20599) {
                EXPECT_EQ(command->CommandName(), "DATABASE");
                EXPECT_EQ(command->FunctionID(), "F_KOVRA");
                EXPECT_FALSE(command->IsShowInSmartInput());
            }
        }
        addIn->UnRegisterCommands();
        addIn->SetContext(nullptr);
    }
}

// Role S3 opens the page at start by the command's name, with the smart
// input off; the start changes no folder and runs no outside program.
TEST_F(KovraPageTest, RoleS3OpensThePageAtStartWithTheSmartInputOff) {
    auto commands = zrMake<RecordingCommands>();
    context->commands = commands;
    const fs::path before = fs::current_path();
    for (const char* role : {"S", "S3"}) {
        context->user = zrMake<zrfakes::User>(role);
        context->smartInputOff = false;
        ZrPtr<TZrKovraAddIn> addIn(new TZrKovraAddIn);
        addIn->SetContext(context.get());
        addIn->RegisterAutoEvents();
        EXPECT_EQ(context->smartInputOff, std::string(role) == "S3") << role;
        addIn->SetContext(nullptr);
    }
    EXPECT_EQ(fs::current_path(), before);
    TZrKovraAutoLoadEvent event(context.get());
    EXPECT_EQ(event.GetName(), "Startup Kovra");
    EXPECT_EQ(event.GetEventType(), aetStartup);
    EXPECT_TRUE(event.IsMatch());
    event.Fire();
    EXPECT_EQ(commands->ran, (std::vector<std::string>{"Kovra"}));
    context->commands = nullptr;
}

// The databases of a role: S7 the miscellaneous one alone, others their
// rights'; an id beyond them or unknown starts nothing; the one shown loads
// again only in another language; the master page's tool buttons follow.
TEST_F(KovraPageTest, DatabasesFollowTheRightsAndLoadOnce) {
    answers["1"] = answer;
    auto page = loaded();
    EXPECT_EQ(page->KovraDBId(), 0);
    EXPECT_TRUE(page->KovraSupportsDB(0) && page->KovraSupportsDB(1) && page->KovraSupportsDB(2));
    EXPECT_FALSE(page->KovraSupportsDB(3) || page->KovraSupportsDB(4));
    EXPECT_EQ(page->GetToolButtonCount(), 5);
    EXPECT_EQ(page->GetToolButton(0)->FID, 20001);
    EXPECT_EQ(page->GetToolButton(1)->FToolType, ttSeperator);
    EXPECT_EQ(page->GetToolButton(4)->FID, 20003);
    const std::size_t asked = treeRequests().size();
    for (int id : {8, 0x103, 4, 3, 0})
        page->SetDBId(id);
    EXPECT_EQ(page->KovraDBId(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(treeRequests().size(), asked);
    // Another database, then the first again: from the session's trees.
    page->SetDBId(1);
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return page->StatusText().find("正在") == std::string::npos && page->TreeView()->topLevelItemCount() > 0;
    }));
    EXPECT_EQ(page->KovraDBId(), 1);
    EXPECT_EQ(treeRequests().size(), asked + 1);
    page->SetDBId(0);
    EXPECT_EQ(page->TreeView()->topLevelItemCount(), 2);
    EXPECT_EQ(treeRequests().size(), asked + 1);
    // In the other language the database shown loads again.
    core::format::SwitchUILanguage(1033);
    page->SetDBId(0);
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return treeRequests().size() == asked + 2 && page->TreeRequestCount() == 3;
    }));
    EXPECT_EQ(treeRequests().back().queryValue("lan"), "e");
    core::format::SwitchUILanguage(2052);
    // The bond and miscellaneous databases by their commands' rights.
    page->AddSupportDB(TfrmKovraPage::kBondDatabase);
    page->SetDBId(3);
    EXPECT_EQ(page->GetToolButtonCount(), 3);
    EXPECT_EQ(page->GetToolButton(0)->FID, 20004);
    EXPECT_EQ(page->GetToolButton(1)->FToolType, ttSeperator);
    EXPECT_EQ(page->GetToolButton(2)->FID, 20004);
    page->AddSupportDB(TfrmKovraPage::kMiscDatabase);
    page->SetDBId(4);
    EXPECT_EQ(page->GetToolButtonCount(), 0);

    context->user = zrMake<zrfakes::User>("S7");
    TfrmKovraPage s7(context.get(), nullptr);
    for (int db = 0; db < 8; ++db)
        EXPECT_EQ(s7.KovraSupportsDB(db), db == 4) << db;
}

namespace {

std::string kovraPropsEntry(std::uint32_t AId, const std::string& AIdentity, std::uint8_t ACode,
                            const std::string& AUnit) {
    std::string a;
    const auto le32 = [&a](std::uint32_t v) { a.append(reinterpret_cast<const char*>(&v), 4); };
    const auto text = [&](const std::string& t) {
        const std::string b = platform::text::utf8ToCp936(t);
        le32(static_cast<std::uint32_t>(b.size()));
        a += b;
    };
    le32(AId);
    text(AIdentity);
    le32(200001);
    le32(202312);
    le32(20240115);
    a.push_back(static_cast<char>(ACode));
    text("中国");
    text("国家统计局");
    text("人民币");
    text(AUnit);
    text(AIdentity + "说明");
    a.push_back(2);
    a.push_back(0);
    return a;
}

// One item of a data answer: 31 January and 29 February 2024.
std::string kovraDataItem(double AFirst) {
    std::string a;
    const auto le32 = [&a](std::uint32_t v) { a.append(reinterpret_cast<const char*>(&v), 4); };
    const auto f64 = [&a](double v) { a.append(reinterpret_cast<const char*>(&v), 8); };
    le32(20240315);
    a += std::string("\2\0", 2);
    le32(20240131);
    f64(AFirst);
    le32(20240229);
    f64(AFirst + 1);
    return a;
}

// The data service answering each series asked with two months.
void serveTwoMonths(testkit::HttpServer& AServer) {
    AServer.on("POST", "/KovraDataService/KovraGlobalDataHandler.aspx", [](const testkit::HttpRequest& r) {
        const std::string request = UnZipStreamFirstEntry(r.body);
        const std::size_t count = static_cast<unsigned char>(request[1]);
        std::string a = {'\1', '\1', static_cast<char>(count), '\0'};
        for (std::size_t i = 0; i < count; ++i)
            a += kovraDataItem(10.0 * static_cast<double>(i + 1));
        return testkit::httpAnswer(200, ZipStreamToStream(a));
    });
}

// The first folder's two indicators added to the work file and loaded.
::testing::AssertionResult loadFirstTwo(TfrmKovraPage& APage) {
    QTreeWidgetItem* top = APage.TreeView()->topLevelItem(0);
    top->setExpanded(true);
    top->child(0)->setSelected(true);
    top->child(1)->setSelected(true);
    APage.AddIndicationsToWorkFile();
    if (!APage.ViewData())
        return ::testing::AssertionFailure() << "no load";
    if (!testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return !APage.IsLoadingData() && APage.DataView()->Model().SeriesList.size() == 2;
        }))
        return ::testing::AssertionFailure() << "not loaded";
    return ::testing::AssertionSuccess();
}

}  // namespace

// A folder opened asks its indicators' properties once: they fill the
// catalogue's columns and the series of the work file added before they came.
TEST_F(KovraPageTest, NodePropertiesFillTheCatalogueAndTheWorkFile) {
    std::vector<std::string> asked;
    server.on("GET", "/KovraTreeServerWeb/KovraTreeItemHandler3.aspx", [&](const testkit::HttpRequest& r) {
        asked.push_back(r.queryValue("id") + "/" + r.queryValue("dbid") + "/" + r.queryValue("lan"));
        std::string a =
            std::string("\2\0\0\0", 4) + kovraPropsEntry(3, "GDP", 3, "亿元") + kovraPropsEntry(4, "GDPC", 4, "亿元");
        return testkit::httpAnswer(200, ZipStreamToStream(a));
    });
    std::string body;
    server.on("POST", "/KovraDataService/KovraGlobalDataHandler.aspx", [&](const testkit::HttpRequest& r) {
        body = UnZipStreamFirstEntry(r.body);
        std::string a = {'\1', '\1', '\1', '\0'};
        return testkit::httpAnswer(200, ZipStreamToStream(a + kovraDataItem(1.5)));
    });
    auto page = loaded();
    QTreeWidgetItem* folder = page->TreeView()->topLevelItem(0);
    // Added before the properties came: it stands on single days until then.
    folder->setExpanded(true);
    page->TreeView()->setCurrentItem(folder->child(0));
    QTest::keyClick(page->TreeView(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(page->WorkFile().empty());
    QTest::keyClick(page->TreeView(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(page->WorkFile().size(), 1u);
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return page->NodeProps(4) != nullptr;
    }));
    EXPECT_EQ(asked, (std::vector<std::string>{"2/0/c"}));
    // The catalogue's property tooltip.
    EXPECT_EQ(page->TreeView()->HintLines(folder->child(0)),
              (std::vector<std::string>{"[指标名称]:GDP说明", "[指标ID]:GDP", "[频率]:月", "[单位]:亿元",
                                        "[起始时间]:2000-01", "[结束时间]:2023-12", "[更新时间]:2024-01-15",
                                        "[来源]:国家统计局", "[国家]:中国"}));
    EXPECT_EQ(page->TreeView()->HintLines(folder->child(1))[2], "[频率]:季");
    EXPECT_TRUE(page->TreeView()->HintLines(folder).empty());
    const TKovraTreeNodeProps4* props = page->WorkFile()[0]->Props();
    EXPECT_EQ(props->TimeFrequency, static_cast<std::uint8_t>(TZrKovraFreqType::ftMonthly));
    EXPECT_EQ(props->HasData, 1);
    EXPECT_EQ(page->WorkFileView()->topLevelItem(0)->text(3).toStdString(), "月");
    EXPECT_TRUE(page->IsWorkFileDirty());
    // Load Data: the observations under their months.
    ASSERT_TRUE(page->ViewData());
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return !page->IsLoadingData() && page->DataView()->model()->rowCount() > 1;
    }));
    EXPECT_EQ(body.substr(0, 8), std::string("\1\1\0\0\3\0\0\0", 8));
    EXPECT_EQ(page->DataView()->CellText(1, 1), "2024-02");
    EXPECT_EQ(page->DataView()->CellText(1, 2), "2024-01");
}

// Loading asks for at most 255 series at once; more are told and not sent.
TEST_F(KovraPageTest, AtMost255SeriesAreRequestedAtOnce) {
    TKovraTreeSerializer w;
    w.TreeNodes = {{"中国宏观", 1, 0, true}, {"宏观", 2, 1, true}};
    for (std::uint32_t i = 0; i < 256; ++i)
        w.TreeNodes.push_back({"指标" + std::to_string(i), 10 + i, 2, false});
    answer = ZipStreamToStream(w.Serialize(true, 46000.5));
    int posts = 0;
    server.on("POST", "/KovraDataService/KovraGlobalDataHandler.aspx", [&](const testkit::HttpRequest&) {
        ++posts;
        return testkit::httpAnswer(200, ZipStreamToStream(std::string("\1\1\0\0", 4)));
    });
    std::vector<std::string> told;
    SetMessageNotifier([&](const std::string& AText, const std::string&, int) {
        told.push_back(AText);
        return kMsgOk;
    });
    auto page = loaded();
    QTreeWidgetItem* folder = page->TreeView()->topLevelItem(0);
    folder->setExpanded(true);
    ASSERT_EQ(folder->childCount(), 256);
    for (int i = 0; i < 256; ++i)
        folder->child(i)->setSelected(true);
    page->AddIndicationsToWorkFile();
    ASSERT_EQ(page->WorkFile().size(), 256u);
    EXPECT_FALSE(page->ViewData());
    EXPECT_EQ(told, (std::vector<std::string>{"超过了允许的批次提取的最大限制:255!"}));
    // One less goes.
    page->WorkFileView()->topLevelItem(0)->setSelected(true);
    for (int i = 1; i < 255; ++i)
        page->WorkFileView()->topLevelItem(i)->setSelected(true);
    ASSERT_EQ(page->WorkFileView()->selectedItems().size(), 255);
    EXPECT_TRUE(page->ViewData());
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return !page->IsLoadingData();
    }));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(told.size(), 1u);
    SetMessageNotifier(nullptr);
}

// A work file saved as a graph file opens again with its series, its time
// frame and its graph; a failed save says why and keeps the dirty marks.
TEST_F(KovraPageTest, AWorkFileSavedOpensAgainWithItsSeriesAndTimeFrame) {
    serveTwoMonths(server);
    std::vector<std::string> told;
    SetMessageNotifier([&](const std::string& AText, const std::string&, int) {
        told.push_back(AText);
        return kMsgNo;
    });
    const fs::path folder = GetKovraUserFolder(context->GetUserID());
    fs::path saved;
    {
        auto page = loaded();
        ASSERT_TRUE(loadFirstTwo(*page));
        TZrKovraChart& chart = *page->ChartSpace()->ChartControl()->Control().Chart;
        ASSERT_EQ(chart.GetSeriesCount(true), 2);
        // The last 12 observations, and the second series hidden in the graph.
        TZrKovraState& state = *page->DataView()->Model().State;
        state.TFPeriodType = TZrKovraTimeFramePeriodType::ptLastObs;
        state.LastObs = 12;
        chart.TopChart()->Datas[1]->Visible = false;
        // A save that fails says why and keeps the marks.
        std::ofstream(tmp / "not-a-folder") << "x";
        page->ChooseSaveFile = [&](const fs::path&) { return tmp / "not-a-folder" / "w.qet"; };
        EXPECT_FALSE(page->SaveGraphExecute());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].rfind("保存文件失败,原因:", 0), 0u) << told[0];
        EXPECT_TRUE(page->IsWorkFileDirty());
        fs::path proposed;
        page->ChooseSaveFile = [&](const fs::path& AProposed) {
            proposed = AProposed;
            return folder / "宏观";  // no extension: ".qet" is added
        };
        ASSERT_TRUE(page->SaveGraphExecute());
        EXPECT_EQ(proposed, folder / fs::u8path("GDP当季值.qet"));
        saved = folder / fs::u8path("宏观.qet");
        EXPECT_TRUE(fs::exists(saved));
        EXPECT_FALSE(page->IsWorkFileDirty());
        EXPECT_EQ(page->WorkFileName(), saved);
        // A new work file asks nothing now.
        EXPECT_TRUE(page->NewWorkFile());
        EXPECT_TRUE(page->WorkFile().empty());
        EXPECT_EQ(told.size(), 1u);
        state.TFPeriodType = TZrKovraTimeFramePeriodType::ptFullPeriod;
    }
    auto page = loaded();
    ASSERT_TRUE(page->OpenTemplateFile(saved));
    ASSERT_EQ(page->WorkFile().size(), 2u);
    EXPECT_EQ(testkit::byCopy(page->WorkFile()[0]->SeriesInfo().Id), 3);
    EXPECT_EQ(testkit::byCopy(page->WorkFile()[1]->SeriesInfo().Id), 4);
    EXPECT_EQ(page->WorkFileView()->topLevelItemCount(), 2);
    EXPECT_EQ(page->DataView()->Model().State->TFPeriodType, TZrKovraTimeFramePeriodType::ptLastObs);
    EXPECT_EQ(page->DataView()->Model().State->LastObs, 12);
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return !page->IsLoadingData() && page->DataView()->Model().SeriesList.size() == 2;
    }));
    TZrKovraChart& chart = *page->ChartSpace()->ChartControl()->Control().Chart;
    ASSERT_EQ(chart.TopChart()->Datas.size(), 2u);
    EXPECT_EQ(chart.TopChart()->Datas[0]->Caption, "GDP:当季值");
    EXPECT_TRUE(chart.TopChart()->Datas[0]->Visible);
    EXPECT_FALSE(chart.TopChart()->Datas[1]->Visible);
    EXPECT_FALSE(page->IsWorkFileDirty());
    // A work file whose series are damaged changes nothing: a count of
    // series beyond the bytes (the series list follows the version and its size).
    std::string bytes = *platform::file::readFile(saved, 1 << 20);
    bytes[11] = bytes[12] = '\xFF';
    std::ofstream(folder / "bad.qet", std::ios::binary) << bytes;
    EXPECT_FALSE(page->OpenTemplateFile(folder / "bad.qet"));
    EXPECT_EQ(page->WorkFile().size(), 2u);
    page->DataView()->Model().State->TFPeriodType = TZrKovraTimeFramePeriodType::ptFullPeriod;
    SetMessageNotifier(nullptr);
}

// The graph follows the grid: a time frame changed or a series picked
// rebuilds it at once while it shows, and on being shown otherwise.
TEST_F(KovraPageTest, TheWorkFilesGraphFollowsItsData) {
    serveTwoMonths(server);
    auto page = loaded();
    ASSERT_TRUE(loadFirstTwo(*page));
    TZrKovraChart& chart = *page->ChartSpace()->ChartControl()->Control().Chart;
    const auto points = [&] { return chart.TopChart()->Datas.at(0)->Datas.size(); };
    // Two months each (the answer's January and February).
    const std::size_t all = points();
    ASSERT_EQ(all, 2u);
    TZrKovraState& state = *page->DataView()->Model().State;
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };

    page->DataGraphPages()->setCurrentIndex(1);
    state.TFPeriodType = TZrKovraTimeFramePeriodType::ptLastObs;
    state.LastObs = 1;
    page->DataView()->TimeFrameChanged();
    settle();
    EXPECT_EQ(points(), 1u);
    // One series picked in the grid: the graph shows it alone.
    page->DataView()->Model().SelectedSeriesList = {page->DataView()->Model().SeriesList[1]};
    page->DataView()->MainFrame->SetIsGraphDataDirty(true);
    settle();
    ASSERT_EQ(chart.TopChart()->Datas.size(), 1u);
    EXPECT_EQ(chart.TopChart()->Datas[0]->Caption, "GDP:累计值");

    // On the data page the change waits for the graph to show.
    page->DataView()->Model().SelectedSeriesList.clear();
    page->DataGraphPages()->setCurrentIndex(0);
    state.TFPeriodType = TZrKovraTimeFramePeriodType::ptFullPeriod;
    page->DataView()->TimeFrameChanged();
    settle();
    EXPECT_EQ(chart.TopChart()->Datas.size(), 1u);
    EXPECT_TRUE(page->DataView()->MainFrame->IsGraphDataDirty());
    page->DataGraphPages()->setCurrentIndex(1);
    EXPECT_EQ(chart.TopChart()->Datas.size(), 2u);
    EXPECT_EQ(points(), all);
    EXPECT_FALSE(page->DataView()->MainFrame->IsGraphDataDirty());
}

// Yes to "save?" with a save that fails or is cancelled keeps the work
// file: New and Open stop.
TEST_F(KovraPageTest, ASaveThatFailsOrIsCancelledKeepsTheWorkFile) {
    std::vector<std::string> told;
    SetMessageNotifier([&](const std::string& AText, const std::string&, int) {
        told.push_back(AText);
        return kMsgYes;
    });
    auto page = loaded();
    QTreeWidgetItem* top = page->TreeView()->topLevelItem(0);
    top->setExpanded(true);
    top->child(0)->setSelected(true);
    page->AddIndicationsToWorkFile();
    ASSERT_EQ(page->WorkFile().size(), 1u);
    ASSERT_TRUE(page->IsWorkFileDirty());
    std::ofstream(tmp / "not-a-folder") << "x";
    std::ofstream(tmp / "other.qet") << "x";
    const fs::path failing = tmp / "not-a-folder" / "w.qet";
    struct Case {
        const char* name;
        fs::path chosen;  // empty: the dialog cancelled
    };
    for (const Case& c : {Case{"failing", failing}, Case{"cancelled", {}}}) {
        page->ChooseSaveFile = [&](const fs::path&) { return c.chosen; };
        told.clear();
        EXPECT_FALSE(page->NewWorkFile()) << c.name;
        EXPECT_EQ(page->WorkFile().size(), 1u) << c.name;
        EXPECT_FALSE(page->OpenTemplateFile(tmp / "other.qet")) << c.name;
        EXPECT_EQ(page->WorkFile().size(), 1u) << c.name;
        EXPECT_TRUE(page->IsWorkFileDirty()) << c.name;
        EXPECT_EQ(told.front(), "数据发生了修改,是否进行保存?") << c.name;
    }
    SetMessageNotifier(nullptr);
}

// 追加到当前模板: a saved work file's series join the current work file; a
// file that does not read adds nothing.
TEST_F(KovraPageTest, ASavedFilesSeriesAreAppendedToTheWorkFile) {
    SetMessageNotifier([](const std::string&, const std::string&, int) { return kMsgNo; });
    auto page = loaded();
    QTreeWidgetItem* top = page->TreeView()->topLevelItem(0);
    top->setExpanded(true);
    top->child(0)->setSelected(true);
    top->child(1)->setSelected(true);
    page->AddIndicationsToWorkFile();
    const fs::path saved = tmp / "two.qet";
    page->ChooseSaveFile = [&](const fs::path&) { return saved; };
    ASSERT_TRUE(page->SaveGraphExecute());
    ASSERT_TRUE(page->NewWorkFile());
    top->child(0)->setSelected(false);
    page->AddIndicationsToWorkFile();
    ASSERT_EQ(page->WorkFile().size(), 1u);
    EXPECT_TRUE(page->AppendSavedFile(saved));
    ASSERT_EQ(page->WorkFile().size(), 3u);
    EXPECT_EQ(testkit::byCopy(page->WorkFile()[1]->SeriesInfo().Id), 3);
    EXPECT_EQ(testkit::byCopy(page->WorkFile()[2]->SeriesInfo().Id), 4);
    EXPECT_TRUE(page->IsWorkFileDirty());
    std::ofstream(tmp / "bad.qet") << "not a graph";
    EXPECT_FALSE(page->AppendSavedFile(tmp / "bad.qet"));
    EXPECT_EQ(page->WorkFile().size(), 3u);
    SetMessageNotifier(nullptr);
}

// A work file's graph that cannot be read whole tells the log, as a graph
// page's does; the series still open.
TEST_F(KovraPageTest, AWorkFileGraphsReadErrorsGoToTheLog) {
    TZrKovraChartControl control;
    control.AttachmentStream = SaveKovraWorkFileStream(TZrKovraSeriesList());
    std::string bytes;
    control.SaveToStream(bytes);
    bytes.resize(bytes.size() - 4);
    bytes += std::string("\x01\x00\x00\x00\x00", 5);  // one text box, cut short
    const fs::path folder = GetKovraUserFolder(context->GetUserID());
    fs::create_directories(folder);
    std::ofstream(folder / "cut.qet", std::ios::binary) << bytes;
    TfrmKovraPage page(context.get(), nullptr);
    EXPECT_TRUE(page.OpenTemplateFile(folder / "cut.qet"));
    std::string log;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(platform::paths::logDir() / "kovra", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file())
            log += *platform::file::readFile(it->path(), 1 << 20);
    EXPECT_NE(log.find("Read Graph Error:"), std::string::npos) << log;
}

// A graph page saves under its own name, as a work file of the user's folder.
TEST_F(KovraPageTest, AGraphPageProposesItsOwnName) {
    TfrmKovraPage page(context.get(), nullptr);
    const fs::path folder = GetKovraUserFolder(context->GetUserID());
    testkit::standin::writeKovraGraphFiles(folder, 20261219);
    ASSERT_TRUE(page.OpenGraphFile(folder / fs::u8path("GDP与CPI.qgt")));
    // The same graph twice: its page again.
    ASSERT_TRUE(page.OpenGraphFile(folder / fs::u8path("GDP与CPI.qgt")));
    EXPECT_EQ(page.DataGraphPages()->count(), 3);
    fs::path proposed;
    page.ChooseSaveFile = [&](const fs::path& AProposed) {
        proposed = AProposed;
        return AProposed;
    };
    ASSERT_TRUE(page.SaveGraphExecute());
    EXPECT_EQ(proposed, folder / fs::u8path("GDP与CPI.qet"));
    EXPECT_TRUE(fs::exists(proposed));
    EXPECT_EQ(page.DataGraphPages()->tabText(2).toStdString(), "GDP与CPI");
}

// The page goes at once while an answer stalls, and nothing arrives late.
TEST_F(KovraPageTest, ClosingThePageDuringAStalledAnswerReturnsAtOnce) {
    // The server's threads may still wait when the test ends: they share
    // what they read, never the test's own locals.
    struct Stall {
        std::atomic<bool> release{false};
        std::atomic<int> started{0};
    };
    const auto stall = std::make_shared<Stall>();
    server.on("GET", kTreePath, [stall, body = answer](const testkit::HttpRequest&) {
        ++stall->started;
        testkit::waitFor([&] { return stall->release.load(); }, std::chrono::seconds(20));
        return testkit::httpAnswer(200, body);
    });
    auto page = std::make_unique<TfrmKovraPage>(context.get(), nullptr);
    page->LoadCatalogue();
    // The first catalogue's request, and the others' the page fetches beside it.
    ASSERT_TRUE(testkit::waitFor([&] { return stall->started.load() >= 1; }));
    const auto t0 = std::chrono::steady_clock::now();
    page.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    stall->release = true;
    QCoreApplication::processEvents();
}

// A close that lands while the catalogue's worker is on its way to the
// server (its leaving check behind it, its request not yet out) still
// returns at once: the request is refused or cut, never waited for. The
// server holds every request until the test lets go; the close must be
// back before that.
TEST_F(KovraPageTest, ACloseJustBeforeTheCatalogueIsAskedReturnsAtOnce) {
    struct Stall {
        std::atomic<bool> release{false};
        std::atomic<int> started{0};
    };
    const auto stall = std::make_shared<Stall>();
    server.on("GET", kTreePath, [stall, body = answer](const testkit::HttpRequest&) {
        ++stall->started;
        testkit::waitFor([&] { return stall->release.load(); }, std::chrono::seconds(60));
        return testkit::httpAnswer(200, body);
    });
    std::atomic<bool> atTheServer{false};
    auto page = std::make_unique<TfrmKovraPage>(context.get(), nullptr);
    page->PrefetchTrees = false;
    // The worker waits, short of the server, until the page is leaving.
    page->BeforeCatalogueRequest = [&](const std::atomic<bool>& AExiting) {
        atTheServer = true;
        testkit::waitFor([&] { return AExiting.load(); }, std::chrono::seconds(60));
    };
    page->LoadCatalogue();
    ASSERT_TRUE(testkit::waitFor([&] { return atTheServer.load(); }));
    // The server lets go once the close is back, or after a generous bound
    // when it is not.
    std::atomic<bool> closed{false};
    std::thread releaser([&] {
        testkit::waitFor([&] { return closed.load(); }, std::chrono::seconds(30));
        stall->release = true;
    });
    page.reset();
    const bool beforeTheServer = !stall->release.load();
    closed = true;
    releaser.join();
    EXPECT_TRUE(beforeTheServer) << "the close waited for the server";
    QCoreApplication::processEvents();
}

// The data service's refusals are told and leave the grid as it was.
TEST_F(KovraPageTest, RefusedDataIsToldAndChangesNothing) {
    const struct {
        char code;
        const char* text;
    } cases[] = {{0, "您已达到允许的最大指标提取数，请稍后再使用！"},
                 {5, "无此数据权限！"},
                 {6, "不存在所选指标，指标已删除！"},
                 {7, "不可读取其他用户的数据！"}};
    char code = 0;
    server.on("POST", "/KovraDataService/KovraGlobalDataHandler.aspx", [&](const testkit::HttpRequest&) {
        return testkit::httpAnswer(200, ZipStreamToStream(std::string{code, '\1', '\0', '\0'}));
    });
    std::vector<std::string> told;
    SetMessageNotifier([&](const std::string& AText, const std::string& ACaption, int) {
        told.push_back(ACaption + ":" + AText);
        return kMsgOk;
    });
    auto page = loaded();
    QTreeWidgetItem* folder = page->TreeView()->topLevelItem(0);
    folder->setExpanded(true);
    for (const auto& c : cases) {
        code = c.code;
        told.clear();
        page->TreeView()->setCurrentItem(folder->child(0));
        page->TreeView()->LoadData();
        ASSERT_TRUE(testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return !told.empty();
        })) << int(c.code);
        EXPECT_EQ(told, (std::vector<std::string>{std::string("经济数据库(Kovra):") + c.text})) << int(c.code);
        EXPECT_TRUE(page->DataView()->Model().SeriesList.empty());
    }
    SetMessageNotifier(nullptr);
}

// Without a user-data store (no messaging client) the user's tree is asked
// three times and the failure told once.
TEST_F(KovraPageTest, AFailingUserDataStoreIsToldOnceOverThreeRequests) {
    std::vector<std::string> told;
    SetMessageNotifier([&](const std::string& AText, const std::string& ACaption, int) {
        told.push_back(ACaption + ":" + AText);
        return kMsgOk;
    });
    TfrmKovraPage page(context.get(), nullptr);
    page.ShowCustomData();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return page.StatusText().find("失败") != std::string::npos;
    }));
    EXPECT_EQ(page.CustomTreeRequestTimes(), 3);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("云数据管理(Beta):", 0), 0u) << told[0];
    SetMessageNotifier(nullptr);
}

// The user's saved files: listed by kind and name, the extensions in small
// letters only; new folders numbered; a name a file may not have refused;
// deleted entries in the trash.
TEST_F(KovraPageTest, SavedFilesAreListedRenamedAndDeletedToTheTrash) {
    const fs::path folder = GetKovraUserFolder(context->GetUserID());
    fs::create_directories(folder / "x");
    for (const char* f : {"b.qet", "A.QET", "c.qdt", "x/d.qgt", "e.txt", "s.qss"})
        std::ofstream(folder / f) << "f";
    const std::vector<TKovraSavedFile> listed = ListKovraSavedFiles(folder);
    std::vector<std::string> captions;
    for (const TKovraSavedFile& f : listed)
        captions.push_back(std::to_string(f.Kind) + f.Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"0x", "1c", "3s", "4b"}));
    ASSERT_EQ(listed[0].Children.size(), 1u);
    EXPECT_EQ(listed[0].Children[0].Caption, "d");
    EXPECT_EQ(NextKovraNewFolderName({}), "New folder");
    EXPECT_EQ(NextKovraNewFolderName({"New folder (1)"}), "New folder");
    EXPECT_EQ(NextKovraNewFolderName({"New folder"}), "New folder (1)");
    EXPECT_EQ(NextKovraNewFolderName({"New folder", "New folder (1)", "New folder (3)"}), "New folder (2)");

    std::vector<std::string> told;
    SetMessageNotifier([&](const std::string& AText, const std::string&, int) {
        told.push_back(AText);
        return kMsgOk;
    });
    TfrmKovraPage page(context.get(), nullptr);
    page.SavedFiles().LoadMyKovra();
    QTreeWidget& view = *page.SavedFiles().SavedFilesView();
    ASSERT_EQ(view.topLevelItemCount(), 4);
    EXPECT_EQ(view.topLevelItem(1)->text(0).toStdString(), "c");
    // Two new folders in a row.
    EXPECT_TRUE(page.SavedFiles().NewSavedFolder(false));
    EXPECT_TRUE(page.SavedFiles().NewSavedFolder(false));
    EXPECT_TRUE(fs::is_directory(folder / "New folder"));
    EXPECT_TRUE(fs::is_directory(folder / "New folder (1)"));
    // A question mark is refused and the file stays.
    page.SavedFiles().LoadMyKovra();
    QTreeWidgetItem* c = nullptr;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        if (view.topLevelItem(i)->text(0) == "c")
            c = view.topLevelItem(i);
    ASSERT_TRUE(c);
    EXPECT_FALSE(page.SavedFiles().RenameSavedFile(c, "c?"));
    EXPECT_EQ(told, (std::vector<std::string>{"文件名当中包含非法字符!"}));
    EXPECT_TRUE(fs::exists(folder / "c.qdt"));
    EXPECT_TRUE(page.SavedFiles().RenameSavedFile(c, "月报"));
    EXPECT_TRUE(fs::exists(folder / fs::u8path("月报.qdt")));
    EXPECT_FALSE(fs::exists(folder / "c.qdt"));
    // Deleted: to the trash of the user's data folder.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((tmp / "data").string()));
    fs::create_directories(tmp / "data");
    QCoreApplication::processEvents();
    page.SavedFiles().LoadMyKovra();
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        view.topLevelItem(i)->setSelected(view.topLevelItem(i)->text(0) == "b");
    page.SavedFiles().DeleteSavedFiles();
    EXPECT_FALSE(fs::exists(folder / "b.qet"));
    EXPECT_TRUE(fs::exists(tmp / "data/Trash/files/b.qet"));
    qunsetenv("XDG_DATA_HOME");
    SetMessageNotifier(nullptr);
}

// The maker's template list: folders and items, other elements skipped, an
// address of another kind without a template; a downloaded template lands
// under its last name in the user's folder, never beside it.
TEST_F(KovraPageTest, ServerTemplatesLandInTheUsersFolderUnderTheirLastName) {
    const std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<templates>
  <group>
    <folder name="宏观" name_en="Macro">
      <item name="GDP图" url="graphs/gdp.qgt"/>
      <item name="越界" url="../x.qgt"/>
      <item name="说明" url="readme.txt"/>
      <other name="skip"/>
    </folder>
    <item name="顶层" name_en="Top" url="top.qgt" url_en="top_en.qgt"/>
  </group>
</templates>)";
    server.on("GET", "/KovraTreeServerWeb/template/zelmtemp2.xml",
              [&](const testkit::HttpRequest&) { return testkit::httpAnswer(200, xml); });
    const std::string graph = testkit::standin::kovraGraphFiles(20261219)[0].bytes;
    for (const char* path : {"/KovraTreeServerWeb/template/../x.qgt", "/KovraTreeServerWeb/x.qgt",
                             "/KovraTreeServerWeb/template/graphs/gdp.qgt"})
        server.on("GET", path, [&](const testkit::HttpRequest&) { return testkit::httpAnswer(200, graph); });
    EXPECT_THROW(ParseKovraTemplateList("<templates><group>"), EReadError);
    // A list nested past the program's server-tree depth is refused whole.
    std::string deep = "<templates><group>";
    for (int i = 0; i < 200000; ++i)
        deep += "<folder name=\"f\">";
    for (int i = 0; i < 200000; ++i)
        deep += "</folder>";
    EXPECT_THROW(ParseKovraTemplateList(deep + "</group></templates>"), EReadError);
    const std::vector<TZrKovraZelmTempNode> parsed = ParseKovraTemplateList(xml);
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[1].Caption(false), "Top");
    EXPECT_EQ(parsed[1].Url(false), "top_en.qgt");
    ASSERT_EQ(parsed[0].Children.size(), 3u);
    EXPECT_EQ(parsed[0].Caption(false), "Macro");
    EXPECT_FALSE(parsed[0].Children[2].HasTemplate);

    auto page = loaded();
    QTreeWidget& list = *page->SavedFiles().TemplateListView();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return list.topLevelItemCount() == 2;
    }));
    EXPECT_EQ(list.topLevelItem(0)->text(0).toStdString(), "宏观");
    ASSERT_EQ(list.topLevelItem(0)->childCount(), 3);
    EXPECT_TRUE(list.topLevelItem(0)->child(2)->data(0, Qt::UserRole).toString().isEmpty());
    const fs::path folder = GetKovraUserFolder(context->GetUserID());
    page->SavedFiles().DoOpenServerTemplate("../x.qgt");
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return page->DataGraphPages()->count() == 3;
    }));
    EXPECT_TRUE(fs::exists(folder / "x.qgt"));
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x.qgt"));
    EXPECT_EQ(page->DataGraphPages()->tabText(2).toStdString(), "x");
    // A double click on an item does the same.
    list.itemDoubleClicked(list.topLevelItem(0)->child(0), 0);
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return page->DataGraphPages()->count() == 4;
    }));
    EXPECT_TRUE(fs::exists(folder / "gdp.qgt"));
}
