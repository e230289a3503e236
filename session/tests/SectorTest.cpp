/*
 * Runs the user's sector tree end to end: the test service supplies rows, a login builds the tree,
 * and the tests edit it through its sector objects and read the result back from the store, the
 * service or the shared cache. Dropping the library and logging in again stands for a restart, so
 * whatever is found afterwards came from the service or the local file. The service's answer has
 * to be set before the login or save that is to meet it.
 */
#include <fstream>

#include "session/ZrSector.h"
#include "session/ZrSessionServices.h"
#include "session/tests/SessionFixture.h"

using namespace sessiontest;
using session::TZrBaseSector;

class Sectors : public SessionFixture {
protected:
    session::TZrUserSectorStore& store() { return *library().Sectors(); }
    void relogin() {
        // login() reuses lib while it is set; only a null lib makes library() build and Init a new
        // one with nothing in memory.
        lib.reset();
        // A failed ASSERT returns from relogin() only, and the calling test runs on.
        ASSERT_EQ(login("alice", "p&ss=word").Status, lsSuccess);
    }
};

TEST_F(Sectors, LoadEditSaveAndSurviveARestart) {
    // Two sectors, the second below the first (rows: id, parent, name, type, codes...).
    service.setSectors("U100", "sector=1,0,Banks,3,600000.SH,601398.SH&sector=2,1,Big%20banks,0,601398.SH");
    ASSERT_EQ(login("alice", "p&ss=word").Status, lsSuccess);
    ZrPtr<IZrSector> root(store().Root().get());
    // Banks alone lies directly below the root; sector 2 names 1 as its parent, so it shows up
    // only in the total count of 2 below.
    ASSERT_EQ(root->GetSubSectorTotal(), 1);
    ZrPtr<IZrSector> banks = root->GetSubSectorByName("Banks");
    ASSERT_TRUE(banks);
    EXPECT_EQ(banks->GetLevel(), 1);
    EXPECT_EQ(banks->GetSectorType(), 3);
    EXPECT_EQ(banks->GetElementTotal(), 2);
    // Indices start at 0, so 1 is the last of two codes. Past the end an element reads as an empty
    // string and a sub sector as null.
    EXPECT_EQ(banks->GetElement(1), "601398.SH");
    EXPECT_EQ(banks->GetElement(2), "");
    EXPECT_EQ(banks->GetSubSector(5), nullptr);
    ZrPtr<IZrSector> big = banks->GetSubSector(0);
    EXPECT_EQ(big->GetLevel(), 2);
    EXPECT_EQ(big->GetParent().get(), banks.get());
    EXPECT_TRUE(banks->Contains("601398.sh", false));
    EXPECT_FALSE(banks->Contains("000001.SZ", true));
    EXPECT_EQ(root->GetSubSectorTotalCount(), 2);

    int changes = 0;
    // The lambda refers to a local of this test; relogin() drops this store before that local goes
    // out of scope.
    store().SetOnChanged([&] { ++changes; });
    EXPECT_TRUE(banks->AddElements({"000001.sz", "600000.SH"}));  // one new, one already there
    EXPECT_TRUE(banks->RemoveElement("600000.SH"));
    EXPECT_FALSE(banks->RemoveElement("600000.SH"));  // not a member any more
    ZrPtr<IZrSector> added;
    EXPECT_TRUE(root->AddSubSector("New", 0, added));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetLevel(), 1);
    // The add, the first removal and the new sector count. The second removal changed nothing and
    // returned false, so it raised no call.
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(store().Pending());
    // From 600000.SH, 601398.SH the add appends 000001.SZ in upper case and skips the duplicate;
    // the removal then takes the first code away.
    EXPECT_EQ(banks->GetElementAll(), (TStringList{"601398.SH", "000001.SZ"}));

    std::string error;
    ASSERT_TRUE(store().SaveToServer(&error)) << error;
    EXPECT_FALSE(store().Pending());
    // Three edits, one save: editing alone sends nothing to the service.
    EXPECT_EQ(service.sectorSaves(), 1);

    relogin();
    ZrPtr<IZrSector> again = ZrPtr<IZrSector>(store().Root().get())->GetSubSectorByName("Banks");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetElementAll(), (TStringList{"601398.SH", "000001.SZ"}));
    EXPECT_TRUE(store().FindByName("new"));
}

TEST_F(Sectors, UnsentEditsWinOverTheServiceAndTheLocalFileServesWhenItIsDown) {
    service.setSectors("U100", "sector=1,0,Mine,0,600000.SH");
    ASSERT_EQ(login("alice", "p&ss=word").Status, lsSuccess);
    // Set after the login, so the sectors load normally and the failure first meets the save.
    service.setAnswerSectorsWithError(true);
    auto mine = store().FindByName("Mine");
    ASSERT_TRUE(mine->AddElements({"000002.SZ"}));
    EXPECT_FALSE(store().SaveToServer());  // the service fails: the edit stays pending locally
    lib.reset();                           // UnInit tries once more, and fails

    // Restart with the service up again: the local edit is not lost.
    service.setAnswerSectorsWithError(false);
    relogin();
    // The service still has only 600000.SH, so 000002.SZ must come from the local file, which also
    // keeps the pending mark across the restart.
    EXPECT_TRUE(store().FindByName("Mine")->Contains("000002.SZ", false));
    EXPECT_TRUE(store().Pending());
    ASSERT_TRUE(store().SaveToServer());
    EXPECT_NE(service.sectors("U100").find("000002.SZ"), std::string::npos);

    // The service down: the local file serves.
    service.setAnswerSectorsWithError(true);
    relogin();
    EXPECT_TRUE(store().FindByName("Mine")->Contains("000002.SZ", false));
}

TEST_F(Sectors, NewUserGetsTheDefaultSectorAndABadLocalFileIsNotUsed) {
    ASSERT_EQ(login("alice", "p&ss=word").Status, lsSuccess);
    EXPECT_TRUE(store().FindByName(session::TZrUserSectorStore::kDefaultSectorName));
    // A copy of the path, since relogin() in the loop destroys the store it came from.
    const auto file = store().LocalFile();
    service.setAnswerSectorsWithError(true);
    // In order: a parent 9 that does not exist, a bad escape, a type that is no number, and an
    // item without an equals sign.
    for (const char* bad : {"sector=1,9,orphan,0", "sector=%zz", "sector=1,0,a,notanumber", "pending=1&x"}) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the login reads it.
        std::ofstream(file, std::ios::trunc) << bad;
        relogin();
        ASSERT_TRUE(store().Root());
        EXPECT_TRUE(store().FindByName(session::TZrUserSectorStore::kDefaultSectorName)) << bad;
    }
}

TEST_F(Sectors, CacheServicesAnswerFromTheStore) {
    service.setSectors("U100", "sector=1,0,A,0,600000.SH&sector=2,0,B,0,600000.SH,000001.SZ&sector=3,0,,0,600000.SH");
    ASSERT_EQ(login("alice", "p&ss=word").Status, lsSuccess);
    auto belong = zrCacheGet<IBelongSectors>(ctx.cache.get(), "IBelongSectors");
    ASSERT_TRUE(belong);
    // The stale entry shows that GetParentSectors replaces the list instead of appending to it.
    TStringList names{"stale"};
    belong->GetParentSectors("600000.sh", names);
    EXPECT_EQ(names, (TStringList{"A", "B"}));  // the unnamed sector is skipped

    auto sort = zrCacheGet<IUserSectorSort>(ctx.cache.get(), "IUserSectorSort");
    ASSERT_TRUE(sort);
    sort->SetUserSectorOrder("B", {"000001.SZ", "600000.SH"});
    // 300001.SZ is not among B's codes, yet the order takes it, at the end. The removal then finds
    // the same order under "b".
    sort->AddToLocateUserSectorMember("B", "300001.SZ");
    sort->DelFromLocateUserSectorMember("b", "000001.SZ");
    EXPECT_EQ(sort->GetUserSectorOrder("b"), "600000.SH,300001.SZ");
    relogin();  // the order lives in the local file too
    // Fetched again, because the earlier object came from the library that relogin() dropped.
    sort = zrCacheGet<IUserSectorSort>(ctx.cache.get(), "IUserSectorSort");
    EXPECT_EQ(sort->GetUserSectorOrder("B"), "600000.SH,300001.SZ");

    library().SecurityInfo()->SetSecurityInfo("600000.SH", "Pudong Bank");
    auto infos = zrCacheGet<ISecurityInfoManager>(ctx.cache.get(), "ISecurityInfoManager");
    ASSERT_TRUE(infos);
    ZrPtr<ISecurityInfo> info;
    infos->GetSecurityInfo("600000.sh", info);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetENName(), "Pudong Bank");
    // info still holds the record found before; an unknown code must reset it to null.
    infos->GetSecurityInfo("999999.SH", info);
    EXPECT_FALSE(info);
}

TEST_F(Sectors, UserInputInTheServiceUrlIsPercentEncoded) {
    ServiceUser odd;
    odd.password = "pw";
    // Sent unencoded, the ampersand would end the userid value early and start a separate action
    // parameter.
    odd.userId = "U 1&action=save";
    service.addUser("odd", odd);
    service.setSectors("U 1&action=save", "sector=1,0,Odd,0,600000.SH");
    ASSERT_EQ(login("odd", "pw").Status, lsSuccess);
    EXPECT_TRUE(store().FindByName("Odd"));  // the service read the whole id back
    bool seen = false;
    for (const auto& r : server.requests())
        if (r.path == "/UserSectorServer/UserSector.aspx") {
            EXPECT_NE(r.target.find("userid=U%201%26action%3Dsave"), std::string::npos) << r.target;
            seen = true;
        }
    // Without this the test would pass even if no request had matched the path and nothing had
    // been compared.
    EXPECT_TRUE(seen);
}
