#include <gtest/gtest.h>

#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/ISessionServices.h"
#include "outside/cache/ZrCache.h"
#include "session/ZrSector.h"
#include "session/ZrSecurities.h"
#include "session/ZrSessionServices.h"
#include "session/tests/SessionFixture.h"

namespace sessiontest {
namespace {

// The code file as the service sends it: "888888", the payload's length
// (274 = 0x0112, little-endian) and the payload. The name of 600000.SH is
// "浦发银行" in UTF-8; the English name of 510050.SH holds a comma (%252C);
// 688999.SH is a new listing with its date and issue price, 688998.SH one
// whose listing facts do not read.
const std::string kCodeFile = std::string("888888\x12\x01\x00\x00", 10) +
                              "flag=1&security=600000.SH,600000,%E6%B5%A6%E5%8F%91%E9%93%B6%E8%A1%8C,A,"
                              "Shanghai%20Pudong&security=000001.SZ,000001,Ping%20An,A"
                              "&security=510050.SH,510050,50ETF,OF,SSE%252C50"
                              "&security=688999.SH,688999,NEW,A,New%20Co,20261218,12.50"
                              "&security=688998.SH,688998,BAD,A,Bad,2026x,-1";

// The program's context with the real shared cache.
struct SecurityRealCacheContext : shelldouble::Context {
    ZrPtr<cachelib::TZrCache> real = zrMake<cachelib::TZrCache>();
    ZrPtr<IZrCache> GetCache() override { return real; }
};

class SecurityTest : public SessionFixture {
protected:
    void loginReal() {
        real = std::make_unique<session::TZrSessionLibrary>();
        real->Init(&realCtx);
        session::TZrLoginRequest r;
        r.UserName = "alice";
        r.Password = "p&ss=word";
        ASSERT_EQ(real->TryLogin(r).Status, lsSuccess);
    }
    void TearDown() override {
        real.reset();
        SessionFixture::TearDown();
    }
    SecurityRealCacheContext realCtx;
    std::unique_ptr<session::TZrSessionLibrary> real;
};

// The code file's records serve a code's facts as if each record were set in
// turn: of two records of one code the last, over what was set before for
// it; what is set afterwards wins over them, and Clear forgets both.
TEST(SecurityInfoManager, RecordsActAsIfSetInTurn) {
    auto records =
        std::make_shared<const std::vector<session::TZrSecurityRecord>>(std::vector<session::TZrSecurityRecord>{
            {"600000.SH", "600000", "", "A", "First", "", 0},
            {"000001.sz", "000001", "", "A", "Ping An", "20260105", 9.5},
            {"600000.sh", "600000", "", "A", "Second", "", 0},
        });
    auto infos = zrMake<session::TZrSecurityInfoManager>();
    infos->SetSecurityInfo("000001.SZ", "set before");
    infos->SetSecurityInfo("510050.SH", "kept");
    infos->SetSecurityRecords(records);
    infos->SetSecurityInfo("688999.sh", "set after");
    const auto en = [&](const std::string& code) -> std::string {
        ZrPtr<ISecurityInfo> info;
        infos->GetSecurityInfo(code, info);
        return info ? info->GetENName() : "<none>";
    };
    EXPECT_EQ(en("600000.SH"), "Second");
    EXPECT_EQ(en("000001.Sz"), "Ping An");
    EXPECT_EQ(en("510050.SH"), "kept");
    EXPECT_EQ(en("688999.SH"), "set after");
    EXPECT_EQ(en("999999.SH"), "<none>");
    EXPECT_EQ(en(""), "<none>");
    ZrPtr<ISecurityInfo> info;
    infos->GetSecurityInfo("000001.SZ", info);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetListDate(), "20260105");
    EXPECT_EQ(info->GetIssuePrice(), 9.5);
    infos->SetSecurityInfo("600000.SH", "over the record");
    EXPECT_EQ(en("600000.sh"), "over the record");
    infos->Clear();
    EXPECT_EQ(en("000001.SZ"), "<none>");
    EXPECT_EQ(en("510050.SH"), "<none>");
    // What a caller still holds reads on after the manager let go.
    EXPECT_EQ(info->GetENName(), "Ping An");
}

TEST_F(SecurityTest, LoginFillsTheCacheAndUnInitTakesItBack) {
    service.codeFileAnswer = kCodeFile;
    loginReal();
    IZrCache* cache = realCtx.real.get();

    ZrPtr<IZrSecurity> s = cache->GetSecurity("600000.sh");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetZelmCode(), "600000.SH");
    EXPECT_EQ(s->GetStockCode(), "600000");
    EXPECT_EQ(s->GetStockName(), "浦发银行");
    EXPECT_EQ(s->GetStockType(), "A");
    EXPECT_EQ(cache->FindSecurity("000001")->GetZelmCode(), "000001.SZ");
    EXPECT_EQ(cache->FindSecurity("50ETF")->GetStockType(), "OF");
    EXPECT_FALSE(cache->FindSecurity("nothing"));

    auto infos = zrCacheGet<ISecurityInfoManager>(cache, "ISecurityInfoManager");
    ZrPtr<ISecurityInfo> info;
    infos->GetSecurityInfo("510050.sh", info);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetENName(), "SSE,50");
    EXPECT_EQ(info->GetListDate(), "");
    EXPECT_EQ(info->GetIssuePrice(), 0);
    infos->GetSecurityInfo("688999.SH", info);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetListDate(), "20261218");
    EXPECT_DOUBLE_EQ(info->GetIssuePrice(), 12.5);
    infos->GetSecurityInfo("688998.SH", info);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetListDate(), "");
    EXPECT_EQ(info->GetIssuePrice(), 0);
    infos->GetSecurityInfo("999999.SH", info);
    EXPECT_FALSE(info);

    // One security command per code, told apart through its interface.
    TZrCommand* c = realCtx.commands.GetCommandByName("600000.SH");
    ASSERT_TRUE(c);
    auto* sc = dynamic_cast<IZrSecurityCommand*>(c);
    ASSERT_TRUE(sc);
    EXPECT_EQ(sc->GetStockType(), "A");
    // The smart input lists it by its code and name.
    EXPECT_EQ(c->CommandDesc(), "600000.SH  浦发银行");
    EXPECT_NE(realCtx.commands.GetCommandByName("510050.SH")->CommandID(), c->CommandID());
    // Their ids lie where the smart input indexes the name of a command that
    // is no numeric code (a future's "IC00.CFE"): 30000 to 99999.
    for (const char* code : {"600000.SH", "000001.SZ", "510050.SH", "688999.SH"}) {
        const std::uint32_t id = realCtx.commands.GetCommandByName(code)->CommandID();
        EXPECT_TRUE(id >= 30000 && id <= 99999) << code << " " << id;
    }

    // The user's sectors through the cache's root, "我的自选股" among them.
    ZrPtr<IZrSector> root = cache->GetUserSectorRoot();
    ASSERT_TRUE(root);
    ZrPtr<IZrSector> mine = cache->GetSector("我的自选股");
    ASSERT_TRUE(mine);
    EXPECT_EQ(root->GetSubSectorByName("我的自选股"), mine);

    real->UnInit();
    EXPECT_FALSE(cache->GetSecurity("600000.SH"));
    EXPECT_FALSE(cache->GetUserSectorRoot());
    EXPECT_FALSE(cache->GetSector("我的自选股"));
    EXPECT_FALSE(realCtx.commands.GetCommandByName("600000.SH"));
    EXPECT_FALSE(cache->GetObject("ISecurityInfoManager"));
}

// A code no page takes becomes the current security and ends in "KLINE".
TEST_F(SecurityTest, ASecurityCommandNoPageTakesEndsInKLine) {
    service.codeFileAnswer = kCodeFile;
    loginReal();
    struct KLine : TZrCommand {
        KLine() : TZrCommand(10001, "KLINE", "F_BASE") {}
        void Execute(TZrParamInfo*) override { ++runs; }
        int runs = 0;
    } kline;
    realCtx.commands.RegisterCommand(&kline);
    realCtx.principal->rights.push_back("F_BASE");
    realCtx.commands.DoCommand(std::string("600000.SH"), nullptr);
    EXPECT_EQ(realCtx.code, "600000.SH");
    EXPECT_EQ(kline.runs, 1);
    realCtx.commands.RemoveCommand(&kline);
}

TEST_F(SecurityTest, AnEditThatCannotBeSavedIsUndoneInTheSectorsTheCacheHolds) {
    loginReal();
    IZrCache* cache = realCtx.real.get();
    ZrPtr<IZrSector> root = cache->GetUserSectorRoot();
    ZrPtr<IZrSector> mine = cache->GetSector("我的自选股");
    ASSERT_TRUE(mine);
    ASSERT_TRUE(mine->AddElements({"600000.SH"}));

    // The local file cannot be replaced: a folder with a file stands in its place.
    const auto local = real->Sectors()->LocalFile();
    std::filesystem::remove(local);
    dir.write(std::filesystem::relative(local / "block", dir.path()).string(), "x");
    ZrPtr<IZrSector> made;
    EXPECT_FALSE(mine->AddElements({"000001.SZ"}));
    EXPECT_FALSE(root->AddSubSector("新板块", made));
    EXPECT_FALSE(mine->RemoveElement("600000.SH"));

    // The same objects still are the tree, unchanged, and still commit.
    EXPECT_EQ(cache->GetUserSectorRoot(), root);
    EXPECT_EQ(cache->GetSector("我的自选股"), mine);
    EXPECT_EQ(mine->GetElements(), TStringList{"600000.SH"});
    EXPECT_EQ(root->GetSubSectorTotal(), 1);
    EXPECT_EQ(mine->GetParent(), root);
    std::filesystem::remove_all(local);
    EXPECT_TRUE(mine->AddElements({"000001.SZ"}));
    EXPECT_EQ(cache->GetSector("我的自选股")->GetElementTotal(), 2);
}

TEST_F(SecurityTest, BadOrMissingCodeFileFallsBackToTheLocalCopy) {
    service.codeFileAnswer = kCodeFile;
    login("alice", "p&ss=word");
    ASSERT_EQ(library().Securities()->Records().size(), 5u);

    const std::string row0 = "flag=1&security=,600000,X,A";
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"no file", ""},
        {"no marker", "flag=1&security=600000.SH"},
        {"length past the body", std::string("888888\xff\x00\x00\x00", 10) + "flag=1"},
        {"row without a code",
         std::string("888888", 6) + std::string(1, char(row0.size())) + std::string(3, '\0') + row0},
        {"refused", std::string("888888\x0e\x00\x00\x00", 10) + "flag=0&error=x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service.codeFileAnswer = c.body;
        ASSERT_EQ(login("alice", "p&ss=word").Status, lsSuccess);
        EXPECT_EQ(library().Securities()->Records().size(), 5u);
        EXPECT_TRUE(ctx.commands.GetCommandByName("600000.SH"));
    }

    // Without a local copy nothing is known, and the login still succeeds.
    std::filesystem::remove(library().Securities()->LocalFile());
    ASSERT_EQ(login("alice", "p&ss=word").Status, lsSuccess);
    EXPECT_TRUE(library().Securities()->Records().empty());
    EXPECT_FALSE(ctx.commands.GetCommandByName("600000.SH"));
}

}  // namespace
}  // namespace sessiontest
