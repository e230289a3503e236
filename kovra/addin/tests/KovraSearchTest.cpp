#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>

#include "core/contracts/tests/ContractFakes.h"
#include "core/format/UILanguage.h"
#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/calc/ZrKovraRecords.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/core/tests/LoopbackHosts.h"
#include "kovra/ui/uZrKovraSearch.h"
#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/KovraService.h"

using namespace kovra;

namespace {

using SearchContext = zrfakes::BasicContext<cachelib::TZrCache, zrfakes::Session>;

// The page against the stand-in's tree server, which also searches.
class KovraSearchPage : public ::testing::Test {
protected:
    void SetUp() override {
        saved = tools::CurrentPaths();
        tools::Configure({tmp / "inst", tmp / "user"});
        language = core::format::UILanguageID();
        // The names and messages expected below are Chinese, so the language is switched before a
        // page is built.
        core::format::SwitchUILanguage(2052);
        service = std::make_unique<testkit::standin::KovraService>(server, tmp / "standin");
        server.start();
        context = zrMake<SearchContext>();
        context->cache = zrMake<cachelib::TZrCache>();
        context->cache->SetObject("vasko", zrMake<kovra::test::LoopbackHosts>());
        context->session = zrMake<zrfakes::Session>("S-1");
        context->session->servers = {{"KovraServer", server.url("")}};
        // The second right opens a database; without one the page has no catalogue to show.
        context->principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_Kovra", "F_Kovra_CHINAMACRO"});
        // Messages are recorded and answered with OK at once, so nothing waits for a user. The
        // lambda holds the fixture's address, hence the reset in TearDown.
        SetMessageNotifier([this](const std::string& AText, const std::string&, int) {
            told.push_back(AText);
            return kMsgOk;
        });
    }
    void TearDown() override {
        // A load the page stopped as it went ends before the services go.
        EXPECT_TRUE(testkit::waitFor([] { return TfrmKovraPage::RunningDataRequests() == 0; }));
        // The server's threads may still be answering a request the page
        // left running: they stop before the service they call goes.
        server.stop();
        SetMessageNotifier(nullptr);
        core::format::SwitchUILanguage(language);
        tools::Configure(saved);
    }
    // Counts from the server's start, so a test has to compare the value before and after a step.
    int searches() {
        int n = 0;
        for (const testkit::HttpRequest& r : server.requests())
            n += r.path == testkit::standin::KovraService::kSearchPath;
        return n;
    }
    // The listed descriptions, in the list's order.
    std::vector<std::string> names(const TfrmKovraSearch& AForm) {
        std::vector<std::string> out;
        for (int i = 0; i < AForm.ResultTreeView()->topLevelItemCount(); ++i)
            out.push_back(AForm.ResultTreeView()->topLevelItem(i)->text(0).toStdString());
        return out;
    }
    // A timeout fails the test but returns only from this helper; the caller's next lines still
    // run.
    void search(TfrmKovraSearch& AForm, const char* AWords) {
        AForm.CBInput->setEditText(QString::fromUtf8(AWords));
        AForm.BtnSearchClick();
        ASSERT_TRUE(testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return !AForm.IsSearching();
        }));
    }

    testkit::TempDir tmp;
    tools::Paths saved;
    int language = 0;
    testkit::HttpServer server;
    // Declared after the server and so destroyed before it, which is why TearDown stops the server
    // explicitly.
    std::unique_ptr<testkit::standin::KovraService> service;
    ZrPtr<SearchContext> context;
    std::vector<std::string> told;
};

}  // namespace

// Words searched on the server in the database shown, narrowed within the
// results, added to the work file, and a result shown in the catalogue.
TEST_F(KovraSearchPage, MatchesAreListedNarrowedAddedAndShownInTheCatalogue) {
    TfrmKovraPage page(context.get(), nullptr);
    page.PrefetchTrees = false;
    page.LoadCatalogue();
    // The catalogue arrives asynchronously, and the double-click at the end needs its items in
    // place.
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return page.TreeView()->topLevelItemCount() > 0;
    }));
    page.ShowSearch();
    ASSERT_TRUE(page.SearchForm());
    TfrmKovraSearch& form = *page.SearchForm();
    ASSERT_TRUE(form.isVisible());

    search(form, "CPI　当月同比");  // an ideographic space between the words
    std::vector<std::string> found = names(form);
    ASSERT_FALSE(found.empty());
    // Neither name holds the typed text as one piece, since a colon stands between the two words.
    // They are found only if the ideographic space splits the input.
    EXPECT_NE(std::find(found.begin(), found.end(), "CPI:当月同比"), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), "核心CPI:当月同比"), found.end());
    for (const std::string& n : found)
        EXPECT_TRUE(n.find("CPI") != std::string::npos && n.find("当月同比") != std::string::npos) << n;
    EXPECT_EQ(form.ResultTreeView()->CacheCount(), int(found.size()));

    // A word to eliminate drops what holds it.
    form.cbbKick->setEditText(QString::fromUtf8("核心"));
    search(form, "CPI 当月同比");
    found = names(form);
    // This name was listed by the search before, so the word to eliminate is what removed it.
    EXPECT_EQ(std::find(found.begin(), found.end(), "核心CPI:当月同比"), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), "CPI:当月同比"), found.end());

    // Within the results: no request, only what still matches.
    const int asked = searches();
    form.chkInResult->setChecked(true);
    search(form, "食品");
    // Matching is by substring: 非食品 contains 食品, so both rows stay.
    EXPECT_EQ(names(form), (std::vector<std::string>{"CPI:食品:当月同比", "CPI:非食品:当月同比"}));
    EXPECT_EQ(searches(), asked);
    form.chkInResult->setChecked(false);
    form.cbbKick->setEditText({});
    form.CBInput->setEditText({});
    // Clicked directly, as empty input starts no search to wait for. The single message counted
    // below also shows that the earlier searches reported nothing.
    form.BtnSearchClick();
    EXPECT_FALSE(form.IsSearching());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("搜索的字符串不能为空。"), std::string::npos) << told[0];

    search(form, "CPI:当月同比");
    // Looked up after the last search, because each search refills the list and the row is used
    // until the double-click.
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < form.ResultTreeView()->topLevelItemCount(); ++i)
        if (form.ResultTreeView()->topLevelItem(i)->text(0) == QStringLiteral("CPI:当月同比"))
            row = form.ResultTreeView()->topLevelItem(i);
    ASSERT_TRUE(row);
    row->setSelected(true);
    const std::size_t before = page.WorkFile().size();
    form.btnAddToWorkFileClick();
    ASSERT_EQ(page.WorkFile().size(), before + 1);
    const TZrKovraSeriesInfo5& added = page.WorkFile().back()->SeriesInfo();
    EXPECT_EQ(FieldText(added.Description, sizeof added.Description), "CPI:当月同比");
    EXPECT_EQ(added.Props.TimeFrequency, static_cast<std::uint8_t>(TZrKovraFreqType::ftMonthly));
    EXPECT_EQ(added.DBId, 0);

    // Several found at once: every one of them is the next to load.
    form.ResultTreeView()->selectAll();
    const std::size_t several = form.ResultTreeView()->SelectedIndicators().size();
    ASSERT_GE(several, 2u);
    form.btnAddToWorkFileClick();
    // The row added before is selected again and added again: with three found, the work file
    // grows by one, then by three, without merging duplicates.
    ASSERT_EQ(page.WorkFile().size(), before + 1 + several);
    // With nothing selected in the work file, ViewData() takes the latest addition: the text names
    // several indicators, not several plus the first one.
    page.WorkFileView()->clearSelection();
    ASSERT_TRUE(page.ViewData());
    EXPECT_EQ(page.SeriesText(), "正在读取" + std::to_string(several) + "个指标的数据...");
    form.ResultTreeView()->clearSelection();
    row->setSelected(true);

    // No wait follows, so the handler must have selected and revealed the catalogue item by the
    // time the emit returns.
    Q_EMIT form.ResultTreeView()->itemDoubleClicked(row, 0);
    QTreeWidgetItem* current = page.TreeView()->currentItem();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->text(0).toStdString(), "CPI:当月同比");
    ASSERT_TRUE(current->parent());
    EXPECT_TRUE(current->parent()->isExpanded());
    EXPECT_EQ(current->parent()->text(0).toStdString(), "居民消费价格指数");
}

// The words searched, the sources and the words to eliminate go to the
// user's profile, ten of each, the latest first, and come back in the next
// page's search form.
TEST_F(KovraSearchPage, TheHistoriesAreKeptInTheUsersProfileTenOfEach) {
    // The returned form belongs to the page and is usable only while that page lives.
    const auto open = [&](TfrmKovraPage& APage) -> TfrmKovraSearch& {
        APage.PrefetchTrees = false;
        APage.ShowSearch();
        return *APage.SearchForm();
    };
    {
        // This page is gone before the next is built, so the second form's lists cannot be taken
        // from the first form.
        TfrmKovraPage page(context.get(), nullptr);
        TfrmKovraSearch& form = open(page);
        form.CBSource->setEditText(QString::fromUtf8("国家统计局"));
        form.cbbKick->setEditText(QString::fromUtf8("核心"));
        for (int i = 1; i <= 11; ++i)
            search(form, ("GDP" + std::to_string(i)).c_str());
        // The open form still lists all eleven; the limit of ten shows in the profile and in the
        // next form.
        ASSERT_EQ(form.CBInput->count(), 11);
    }
    const std::filesystem::path file = GetKovraUserFolder(context->GetUserID()) / "kovra.ini";
    platform::IniFile ini(file);
    ini.load();
    // The numbering starts at the latest: GDP11 is entry 1, GDP10 entry 2, down to GDP2 as entry
    // 10. GDP1 falls out.
    EXPECT_EQ(ini.readString("Search", "HisSearch1"), "GDP11");
    EXPECT_EQ(ini.readString("Search", "HisSearch10"), "GDP2");
    EXPECT_EQ(ini.readString("Search", "HisSource1"), "国家统计局");
    // The same source went with all eleven searches but takes a single entry.
    EXPECT_EQ(ini.readString("Search", "HisSource2"), "");
    EXPECT_EQ(ini.readString("Search", "HisKick1"), "核心");

    TfrmKovraPage page(context.get(), nullptr);
    TfrmKovraSearch& form = open(page);
    ASSERT_EQ(form.CBInput->count(), 10);
    EXPECT_EQ(form.CBInput->itemText(0).toStdString(), "GDP11");
    // List positions count from 0, so position 9 is the profile's entry 10.
    EXPECT_EQ(form.CBInput->itemText(9).toStdString(), "GDP2");
    EXPECT_EQ(form.CBSource->itemText(0).toStdString(), "国家统计局");
    EXPECT_EQ(form.cbbKick->itemText(0).toStdString(), "核心");
    // The boxes start empty; their histories are in the lists.
    EXPECT_TRUE(form.CBInput->currentText().isEmpty());
}

// The form goes when another window of the program takes the focus.
TEST_F(KovraSearchPage, TheFormGoesWhenAnotherWindowTakesTheFocus) {
    TfrmKovraPage page(context.get(), nullptr);
    page.PrefetchTrees = false;
    page.show();
    page.ShowSearch();
    TfrmKovraSearch& form = *page.SearchForm();
    QApplication::setActiveWindow(&form);
    // Activation arrives through the event loop. The form must really be active first, or
    // activating the page would take no focus from it.
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return form.isActiveWindow();
    }));
    QApplication::setActiveWindow(&page);
    EXPECT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        // The form is still read here, so going means being hidden, not deleted.
        return !form.isVisible();
    }));
}
