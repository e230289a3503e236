#include <gtest/gtest.h>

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
#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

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
    ASSERT_EQ(addIn->Commands().size(), 1u);
    TZrCommand* command = addIn->Commands()[0];
    EXPECT_EQ(command->CommandID(), kKovraCommand);
    EXPECT_EQ(command->CommandName(), "KOVRA");
    EXPECT_EQ(command->FunctionID(), "F_KOVRA");
    EXPECT_TRUE(command->IsShowInSmartInput());
    EXPECT_EQ(command->CommandDesc(), "经济数据库(Kovra)");
    std::string alias;
    EXPECT_TRUE(command->IsMatch("KOVRA", alias));
    addIn->UnRegisterCommands();
    EXPECT_EQ(GlobalAddIn(), nullptr);  // the quotes add-in's place
    addIn->SetContext(nullptr);
    EXPECT_EQ(context->cache->GetObject(TZrKovraContext::kKovraContextKey), nullptr);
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
