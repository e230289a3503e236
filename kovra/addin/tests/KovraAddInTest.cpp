#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <fstream>

#include "core/commands/ZrCommand.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/format/UILanguage.h"
#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "kovra/addin/ZrKovraAddIn.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/KovraGraphFiles.h"
#include "timeseries/ui/ZrTimeSeriesMainForm.h"

using namespace kovra;
namespace fs = std::filesystem;

namespace {

// The communication object's part that names the program's own hosts.
class OwnHosts : public TZrRefCounted, public core::IHttpSettingsSource {
public:
    core::THttpSettings GetHttpSettings() override {
        auto policy = std::make_shared<core::THostPolicy>();
        policy->AddHost("127.0.0.1");
        core::THttpSettings s;
        s.hostPolicy = policy;
        return s;
    }
};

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
            if (r.queryValue("name") != "0" || r.queryValue("lan") != "c")
                return testkit::httpAnswer(404, "no");
            return testkit::httpAnswer(200, answer);
        });
        server.start();
        context = zrMake<Context>();
        context->cache = zrMake<cachelib::TZrCache>();
        context->cache->SetObject("vasko", zrMake<OwnHosts>());
        context->session = zrMake<zrfakes::Session>("S-1");
        context->session->servers = {{"KovraServer", server.url("")}};
    }
    void TearDown() override {
        core::format::SwitchUILanguage(language);
        tools::Configure(saved);
    }
    // A page that has loaded (or failed): the tree's top level or the status.
    std::unique_ptr<TfrmKovraPage> loaded() {
        auto page = std::make_unique<TfrmKovraPage>(context.get(), nullptr);
        page->LoadCatalogue();
        testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return page->TreeView()->topLevelItemCount() > 0 || page->StatusText().find("失败") != std::string::npos;
        });
        return page;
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
    ZrPtr<Context> context;
};

}  // namespace

TEST_F(KovraPageTest, TheCatalogueIsFetchedOnceAndCachedInTheUsersEtc) {
    auto page = loaded();
    EXPECT_EQ(topLevel(*page), (std::vector<std::string>{"国民经济核算", "价格指数"}));
    const fs::path cached = tmp / "user/etc/kovra/Kovra0.chs";
    ASSERT_TRUE(fs::exists(cached));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("Zelm.SessionId"), "S-1");
    // A second page reads the cache and asks nothing.
    auto again = loaded();
    EXPECT_EQ(topLevel(*again), topLevel(*page));
    EXPECT_EQ(server.requests().size(), 1u);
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
    ASSERT_EQ(addIn->Commands().size(), 3u);
    TZrCommand* command = addIn->Commands()[0];
    EXPECT_EQ(command->CommandID(), kKovraCommand);
    EXPECT_EQ(command->CommandName(), "KOVRA");
    EXPECT_EQ(command->FunctionID(), "F_KOVRA");
    EXPECT_TRUE(command->IsShowInSmartInput());
    EXPECT_EQ(command->CommandDesc(), "经济数据库(Kovra)");
    std::string alias;
    EXPECT_TRUE(command->IsMatch("KOVRA", alias));
    // The user's own indicators: a mapped command, not offered in the smart input.
    TZrCommand* custom = addIn->Commands()[1];
    EXPECT_EQ(custom->CommandID(), kKovraCustomDataCommand);
    EXPECT_EQ(custom->CommandName(), "CUSTOMDATA");
    EXPECT_EQ(custom->FunctionID(), "F_KOVRA");
    EXPECT_FALSE(custom->IsShowInSmartInput());
    TZrCommand* graph = addIn->Commands()[2];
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
    EXPECT_EQ(server.requests().size(), 1u);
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
    // A folder loads nothing; an indicator its history, the latest first.
    page->TreeView()->itemActivated(folder, 0);
    page->TreeView()->itemActivated(folder->child(1), 0);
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
