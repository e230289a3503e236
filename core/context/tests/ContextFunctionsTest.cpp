#include <gtest/gtest.h>

#include <filesystem>

#include "core/context/ZrContextFunctions.h"
#include "core/context/tests/ContextFakes.h"
#include "core/contracts/ZrExceptions.h"
#include "core/nimra/uZrNimraClientWrapper.h"
#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"

namespace fs = std::filesystem;
using core::SectorCategoryBit;
using core::SetNewsAddIn;
using core::TZrSectorTreeTarget;

namespace {

class ContextFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        ctx->session->servers = {{"news", "10.0.0.1:8080"}, {"empty", ""}, {"netserver", "net.example:80"}};
        ctx->cache->security("600000.SH", "浦发银行", "A");
        ctx->cache->security("000001.SZ", "平安 银行", "A");
        addIn->SetContext(ctx.get());
        SetNewsAddIn(addIn);
    }
    void TearDown() override { SetNewsAddIn(nullptr); }

    ZrPtr<fakes::Context> ctx{new fakes::Context};
    ZrPtr<fakes::NewsAddIn> addIn{new fakes::NewsAddIn};
};

TEST_F(ContextFunctions, NeedTheNewsAddInsContext) {
    SetNewsAddIn(nullptr);
    EXPECT_THROW(GetServerUrl("news/a"), EConfigurationError);
    SetNewsAddIn(ZrPtr<IZrAddIn>(new fakes::NewsAddIn));  // created, no context yet
    EXPECT_THROW(GetCurrentUserID(), EConfigurationError);
    EXPECT_EQ(GetNimraClientFromCache(), nullptr);
}

TEST_F(ContextFunctions, ServerUrls) {
    const struct {
        const char* in;
        const char* plain;
        const char* withOem;
    } rows[] = {
        {"http://news/path/a.aspx?x=1", "http://10.0.0.1:8080/path/a.aspx?x=1",
         "http://10.0.0.1:8080/path/a.aspx?x=1&s=OEM1"},
        {"news/path/a.aspx", "http://10.0.0.1:8080/path/a.aspx", "http://10.0.0.1:8080/path/a.aspx?s=OEM1"},
        {"news", "http://10.0.0.1:8080", "http://10.0.0.1:8080?s=OEM1"},
        {"http://unknown/p?x=1", "http://unknown/p?x=1", "http://unknown/p?x=1&s=OEM1"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(GetServerUrl(r.in), r.plain) << r.in;
    ctx->cache->SetObject("OEMType", ZrPtr<IZrUnknown>(new TZrTextValue("OEM1")));
    EXPECT_EQ(GetOEMType(), "OEM1");
    for (const auto& r : rows)
        EXPECT_EQ(GetServerUrl(r.in), r.withOem) << r.in;

    EXPECT_EQ(ResolveNetServer(), "http://net.example:80");
    EXPECT_EQ(GetServerAddressOf(ctx.get(), "news"), "10.0.0.1:8080");
    EXPECT_EQ(GetServerAddressOf(ctx.get(), "empty"), "empty");
    EXPECT_EQ(GetServerAddressOf(ctx.get(), "nope"), "nope");
}

TEST_F(ContextFunctions, UserLanguageAndCommands) {
    for (auto [role, cat] : std::vector<std::pair<const char*, int>>{
             {"s7", 1}, {"S2", 1}, {"plovan", 2}, {"S", 0}, {"S3", 0}, {"S9", 0}, {"", 0}}) {
        ctx->user->role = role;
        EXPECT_EQ(GetUserRoleCategory(), cat) << role;
    }
    EXPECT_EQ(SelectByLanguage("中文", "English"), "中文");
    ctx->configuration->locale = "ENU";
    EXPECT_EQ(SelectByLanguage("中文", "English"), "English");

    DoCommandByID(1001);
    EXPECT_EQ(ctx->commands->done, std::vector<std::uint32_t>{1001});
    SetMasterPageCaptureKeys(true);
    EXPECT_TRUE(ctx->page->capture);
    DisableSmartInput();
    EXPECT_TRUE(ctx->smartInputOff);
    EnableSmartInput();
    EXPECT_FALSE(ctx->smartInputOff);
    SetCurrentZelmCodeOf(ctx.get(), "000001.SZ");
    EXPECT_EQ(ctx->current, "000001.SZ");
    EXPECT_EQ(GetCurrentUserID(), "u1");
}

TEST_F(ContextFunctions, SmartInputAtAnEdit) {
    TZrCommand chosen(0, "600000.SH", "");
    ctx->page->choice = &chosen;
    // Keys arrive as virtual-key codes: 0x63 is the numeric keypad's 3.
    ZrPtr<IZrSecurity> s = ShowSmartInputAtEdit({120, 40}, 0x63, SectorCategoryBit(bscEquity), anBottomLeft);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetZelmCode(), "600000.SH");
    EXPECT_EQ(ctx->page->key, U'3');  // numeric keypad 3
    EXPECT_EQ(ctx->page->pos.X, 120);
    EXPECT_EQ(ctx->page->anchor, anBottomLeft);
    EXPECT_EQ(ctx->page->set, SectorCategoryBit(bscEquity));
    ShowSmartInputAtEdit({0, 0}, 'A', 0, anTopLeft);
    EXPECT_EQ(ctx->page->key, U'A');
    ctx->page->choice = nullptr;
    EXPECT_FALSE(ShowSmartInputAtEdit({0, 0}, '6', 0, anTopLeft));
}

TEST_F(ContextFunctions, SecuritiesAndNames) {
    EXPECT_EQ(GetSecurityFromCache("600000.SH")->GetStockName(), "浦发银行");
    EXPECT_FALSE(GetSecurityFromCache("1.XX"));
    EXPECT_EQ(FindSecurityInCache("浦发银行")->GetZelmCode(), "600000.SH");
    EXPECT_EQ(GetSecurityNameOf(ctx.get(), "9.XX"), "");
    EXPECT_EQ(GetStockCodeOf(ctx.get(), "9.XX"), "9.XX");
    EXPECT_EQ(CodesToNamesText("600000.SH,999999.XX, 000001.SZ"),
              "600000\u3000浦发银行,999999.XX,\"000001\u3000平安 银行\"");
}

TEST_F(ContextFunctions, AuditRecordsStartWithTheRole) {
    AddAuditLog("1001", "", {}, {});  // no audit log registered: nothing happens
    ZrPtr<fakes::AuditLog> log(new fakes::AuditLog);
    ctx->cache->SetObject("IBaseLog", log);
    ctx->user->role = "S7";
    AddAuditLog("1001", "", {}, {});
    WriteAuditLogTo(ctx.get(), "2002", "txt", {"code"}, {"600000.SH"});
    ASSERT_EQ(log->records.size(), 2u);
    EXPECT_EQ(log->records[0].names, TStringList{"T"});
    EXPECT_EQ(log->records[0].values, TStringList{"S7"});
    EXPECT_EQ(log->records[1].id, "2002");
    EXPECT_EQ(log->records[1].names, (TStringList{"T", "code"}));
    EXPECT_EQ(log->records[1].values, (TStringList{"S7", "600000.SH"}));
    // A cache object of another kind is no messaging client.
    ctx->cache->SetObject("INimraClient", log);
    EXPECT_EQ(GetNimraClientFromCache(), nullptr);
    EXPECT_TRUE(NewNimraClientWrapper());
}

TEST_F(ContextFunctions, FoldersAreCreated) {
    testkit::TempDir tmp;
    tools::Paths saved = tools::CurrentPaths();
    tools::Configure({tmp / "inst", tmp / "user"});
    EXPECT_EQ(GetIILogPathForced(), (tmp / "user/log/II/").string());
    EXPECT_TRUE(fs::is_directory(tmp / "user/log/II"));
    EXPECT_EQ(GetCurrentUserPathForced(), (tmp / "user/Users/u1/").string());
    EXPECT_TRUE(fs::is_directory(tmp / "user/Users/u1"));
    EXPECT_EQ(GetCurrentUserPath(), (tmp / "user/Users/u1/").string());
    bool exists = false;
    GetLogPathForced(&exists);
    EXPECT_TRUE(exists);
    GetEtcPathForced();
    GetDataPathForced();
    EXPECT_TRUE(fs::is_directory(tmp / "user/etc"));
    EXPECT_TRUE(fs::is_directory(tmp / "user/data"));
    tools::Configure(saved);
}

struct Tree : TZrSectorTreeTarget {
    void Clear() override { paths.clear(); }
    Node AddChild(Node, const std::string& c) override {
        paths.push_back(c);
        return &paths;
    }
    std::vector<std::string> paths;
};

TEST_F(ContextFunctions, SectorTreeByNameAndXml) {
    fakes::Sector* root = ctx->cache->sector("沪深股票");
    root->add(ZrPtr<fakes::Sector>(new fakes::Sector("上证A股")));
    Tree tree;
    FillSectorTreeByName("股票", tree);
    EXPECT_EQ(tree.paths, std::vector<std::string>{"上证A股"});
    FillSectorTreeByName("其他", tree);
    EXPECT_TRUE(tree.paths.empty());

    EXPECT_FALSE(GetNowTimestampText().empty());
}

}  // namespace
