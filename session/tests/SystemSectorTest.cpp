#include <gtest/gtest.h>

#include "core/contracts/ICache.h"
#include "core/sector/ZrMemorySector.h"
#include "outside/cache/ZrCache.h"
#include "session/ZrSystemSectors.h"
#include "session/tests/SessionFixture.h"

namespace sessiontest {
namespace {

// A sector file's payload: two groups, three sectors; "上证A股" lists a code
// twice and in lower case.
const std::string kSectors =
    "flag=1&sector=1000,0,%E6%B2%AA%E6%B7%B1%E8%82%A1%E7%A5%A8,0"                                      // 沪深股票
    "&sector=1001,1000,%E4%B8%8A%E8%AF%81A%E8%82%A1,0,600000.SH,600519.sh,600000.SH"                   // 上证A股
    "&sector=1002,1000,%E6%B7%B1%E8%AF%81A%E8%82%A1,0,000001.SZ"                                       // 深证A股
    "&sector=2000,0,%E5%80%BA%E5%88%B8,10&sector=2001,2000,%E5%8F%AF%E8%BD%AC%E5%80%BA,12,110030.SH";  // 债券, 可转债

struct RealCacheContext : shelldouble::Context {
    ZrPtr<cachelib::TZrCache> real = zrMake<cachelib::TZrCache>();
    ZrPtr<IZrCache> GetCache() override { return real; }
};

class SystemSectorTest : public SessionFixture {
protected:
    session::TZrLoginOutcome loginReal() {
        if (!real) {
            real = std::make_unique<session::TZrSessionLibrary>();
            real->Init(&realCtx);
        }
        session::TZrLoginRequest r;
        r.UserName = "alice";
        r.Password = "p&ss=word";
        return real->TryLogin(r);
    }
    void TearDown() override {
        real.reset();
        SessionFixture::TearDown();
    }
    RealCacheContext realCtx;
    std::unique_ptr<session::TZrSessionLibrary> real;
};

TEST(SectorFile, RowsParentsBeforeChildrenWithTheirMembersOnce) {
    const auto rows = session::ParseSectorFile(kSectors);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].ID, "1001");
    EXPECT_EQ(rows[1].ParentID, "1000");
    EXPECT_EQ(rows[1].Name, "上证A股");
    EXPECT_EQ(rows[1].Codes, (std::vector<std::string>{"600000.SH", "600519.SH"}));
    EXPECT_EQ(rows[4].Type, 12);

    // Each of these rejects the whole file.
    for (const char* bad : {
             "flag=0&error=no",                       // refused
             "flag=1&sector=1,0,A,0&sector=1,0,B,0",  // an id twice
             "flag=1&sector=2,1,B,0&sector=1,0,A,0",  // a child before its parent
             "flag=1&sector=1,0,,0",                  // no name
             "flag=1&sector=,0,A,0",                  // no id
             "flag=1&sector=1,0,A",                   // no type
             "flag=1&sector=1,0,A,x",                 // a type that is no number
             "flag=1&sector=1,1,A,0",                 // its own parent
             "flag=1&sector=1,0,A%ZZ,0",              // a bad escape
         }) {
        EXPECT_THROW(session::ParseSectorFile(bad), EReadError) << bad;
    }
    EXPECT_TRUE(session::ParseSectorFile("flag=1").empty());
}

// After login the cache's system tree holds the file's sectors, found by
// name and by id, before the sectors the program hangs below its root; the
// next login and UnInit take them back.
TEST_F(SystemSectorTest, LoginPutsTheSystemSectorsIntoTheCacheBesideTheProgramsOwn) {
    service.sectorFileAnswer = LoginService::marked(kSectors);
    IZrCache* cache = realCtx.real.get();
    // The quotes add-in hangs its F7 sectors below the root before any login.
    ZrPtr<IZrSector> root = cache->GetSystemSectorRoot();
    ZrPtr<IZrSector> f7;
    ASSERT_TRUE(root->AddSubSector("F7_SECTOR", f7));
    ASSERT_EQ(loginReal().Status, lsSuccess);
    EXPECT_EQ(real->SystemSectors()->Root()->GetSubSectorTotal(), 2);

    EXPECT_EQ(cache->GetSystemSectorRoot(), root);
    ASSERT_EQ(root->GetSubSectorTotal(), 3);
    EXPECT_EQ(root->GetSubSector(0)->GetSectorName(), "沪深股票");
    EXPECT_EQ(root->GetSubSector(1)->GetSectorName(), "债券");
    EXPECT_EQ(root->GetSubSector(2), f7);
    EXPECT_EQ(root->GetSubSectorByName("F7_SECTOR"), f7);

    ZrPtr<IZrSector> sh = cache->GetSector("上证A股");
    ASSERT_TRUE(sh);
    EXPECT_EQ(sh->GetSectorID(), "1001");
    EXPECT_EQ(sh->GetElements(), (TStringList{"600000.SH", "600519.SH"}));
    EXPECT_TRUE(sh->GetIsReadOnly());
    EXPECT_FALSE(sh->AddElements({"600036.SH"}));
    EXPECT_EQ(sh->GetLevel(), 2);  // below its group, below the root
    EXPECT_EQ(sh->GetParent()->GetSectorName(), "沪深股票");
    EXPECT_EQ(cache->GetSectorByID("2001")->GetSectorName(), "可转债");
    EXPECT_EQ(cache->GetSectorByID("2001")->GetSectorType(), 12);
    EXPECT_EQ(cache->GetSectorByID("F7_SECTOR"), f7);
    EXPECT_TRUE(root->Contains("110030.SH", true));
    // The user's sectors stay apart.
    EXPECT_TRUE(cache->GetSector("我的自选股"));

    // The next login brings the file's sectors anew; UnInit takes them back
    // and leaves the program's own.
    service.sectorFileAnswer = LoginService::marked("flag=1&sector=9,0,%E6%8C%87%E6%95%B0,5,000001.SH");  // 指数
    ASSERT_EQ(loginReal().Status, lsSuccess);
    ASSERT_EQ(root->GetSubSectorTotal(), 2);
    EXPECT_EQ(root->GetSubSector(0)->GetSectorName(), "指数");
    EXPECT_FALSE(cache->GetSector("上证A股"));
    real->UnInit();
    ASSERT_EQ(root->GetSubSectorTotal(), 1);
    EXPECT_EQ(root->GetSubSector(0), f7);
    EXPECT_FALSE(cache->GetSectorByID("9"));
}

// A bad, refused or missing sector file leaves the last good one in place;
// without one there are no system sectors and the login still succeeds.
TEST_F(SystemSectorTest, BadOrMissingSectorFileFallsBackToTheLastGoodCopy) {
    service.sectorFileAnswer = LoginService::marked(kSectors);
    ASSERT_EQ(loginReal().Status, lsSuccess);
    const auto local = real->SystemSectors()->LocalFile();
    ASSERT_TRUE(std::filesystem::exists(local));

    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"no file", ""},
        {"no marker", "flag=1&sector=1,0,A,0"},
        {"length past the body", std::string("888888\xff\x00\x00\x00", 10) + "flag=1"},
        {"a child before its parent", LoginService::marked("flag=1&sector=2,1,B,0&sector=1,0,A,0")},
        {"refused", LoginService::marked("flag=0&error=x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service.sectorFileAnswer = c.body;
        ASSERT_EQ(loginReal().Status, lsSuccess);
        EXPECT_EQ(real->SystemSectors()->Load(), "local");
        ZrPtr<IZrSector> sh = realCtx.real->GetSector("上证A股");
        ASSERT_TRUE(sh);
        EXPECT_EQ(sh->GetElementTotal(), 2);
    }

    std::filesystem::remove(local);
    service.sectorFileAnswer.clear();
    ASSERT_EQ(loginReal().Status, lsSuccess);
    EXPECT_EQ(real->SystemSectors()->Root()->GetSubSectorTotal(), 0);
    EXPECT_FALSE(realCtx.real->GetSector("上证A股"));
}

}  // namespace
}  // namespace sessiontest
