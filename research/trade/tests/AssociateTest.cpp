/*
 * Drives the user's association list, TZrTAUserAssociate, through its whole life: loading the XML
 * file, starting and removing programs, saving, and telling other terminals. A test builds a
 * catalogue with Define, fakes installed programs on disk, writes an association file and
 * constructs the list, which reads that file at once. Results are then checked in the list, in the
 * file, and in the notices, starts and log lines the fixture collects. TAShared holds state
 * outside any one list, so a value set there also reaches lists that already exist. The notice's
 * number packing and text form are tested on their own as well.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "core/contracts/ZrExceptions.h"
#include "platform/ipc/Ipc.h"
#include "research/trade/tests/TradeFixture.h"
#include "research/trade/uZrTAMessageUtil.h"
#include "testkit/WaitFor.h"

namespace research::trade::testing {
namespace {

namespace fs = std::filesystem;

using AssociateTest = TradeTest;

// The order matters: b1 is serial 0 and b2 serial 1 in the notices checked below. Application 6 is
// the one with a Release attribute, and the tests expect it to be on top, while application 5 is
// not.
const char* const kAssociateItems =
    R"(<i Id="b1" Name="Broker1" TradeCatalog="AF" TradeCatalogName="A" IconIndex="/icons/b1.png">
         <a Id="5" Name="A5" ExeFileName="a5.sh"/><a Id="6" Name="A6" ExeFileName="a6.sh" Release="top1"/></i>
       <i Id="b2" Name="Broker2" TradeCatalog="AF" TradeCatalogName="A" IconIndex="/icons/b2.png">
         <a Id="1" Name="B1" ExeFileName="b.sh"/></i>
       <i Id="zelmstock" Name="Z" TradeCatalog="AF" TradeCatalogName="A" IconIndex="/icons/z.png">
         <a Id="1" Name="Z1" ExeFileName="z.sh"/></i>)";

// The trailing Other element is no UserItem, so every file built here also checks that the loader
// passes over foreign elements.
std::string associationFile(const std::string& AItems) {
    return "<?xml version=\"1.0\"?><TradeAssociate>" + AItems + "<Other/></TradeAssociate>";
}

// Eight entries come down to three associations and one candidate. The first names its trade item
// by Name instead of Id and has blanks around its status, the second has its tag and status in
// other letter case, and both must still load. The repeated b1/5, the unknown application 99 and
// the unknown item "nobody" must leave no trace.
TEST_F(AssociateTest, TheFileLoadsByStatusAndOffersAgainWhatIsGone) {
    auto define = Define(CatalogueXml(kAssociateItems));
    TZrTATradeItem* b1 = define->FindTradeItem("b1");
    TZrTATradeItem* b2 = define->FindTradeItem("b2");
    FakeInstalled(b1, 5);
    FakeInstalled(b1, 6);
    FakeInstalled(define->ZelmStockTerminal(), 1);
    // b2's program file is not there.
    dir.write("user/trading/apps/UserTradeAssociate.xml",
              associationFile(R"(<UserItem TradeItemID="Broker1" AppID="5" AssociateStatus=" 7 " UseTimes="4"/>
                 <useritem TradeItemID="b1" AppID="6" AssociateStatus="asassociated" UseTimes="x"/>
                 <UserItem TradeItemID="zelmstock" AppID="1" AssociateStatus="1" UseTimes="2"/>
                 <UserItem TradeItemID="b2" AppID="1" AssociateStatus="asAssociated"/>
                 <UserItem TradeItemID="b1" AppID="5" AssociateStatus="asDownloading"/>
                 <UserItem TradeItemID="b1" AppID="99" AssociateStatus="7"/>
                 <UserItem TradeItemID="nobody" AppID="5" AssociateStatus="7"/>
                 <UserItem TradeItemID="zelmstock" AppID="1" AssociateStatus="xyz"/>)"));
    TZrTAUserAssociate associate(define.get(), Environment());
    // The three are zelmstock/1, b1/5 and b1/6.
    ASSERT_EQ(associate.Count(), 3);
    // The own terminal comes first; the others keep the file's order.
    EXPECT_EQ(associate.GetItem(0)->TradeItem(), define->ZelmStockTerminal());
    EXPECT_EQ(associate.GetItem(1)->AppID(), 5);
    EXPECT_EQ(associate.GetItem(1)->UseTimes(), 4);
    // The count "x" of b1/6 is not a number and reads as 0; the entry itself is kept.
    EXPECT_EQ(associate.GetItem(2)->UseTimes(), 0);
    EXPECT_TRUE(associate.GetItem(2)->OnTop());
    // The statuses were written as 1, " 7 " and "asassociated"; with the program present on disk
    // all of them end as asAssociated.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(associate.GetItem(i)->Status(), asAssociated);
    EXPECT_TRUE(b1->FindAppByID(5)->IsAssociated);
    // Candidates: b2 (its program is gone, not associated); "xyz" of an already
    // associated pair is skipped.
    ASSERT_EQ(associate.OEMTradeItemCount(), 1);
    EXPECT_EQ(associate.GetOEMTradeItem(0)->TradeItem(), b2);
    EXPECT_FALSE(b2->FindAppByID(1)->IsAssociated);

    // A text that is no status makes a candidate.
    dir.write("user/trading/apps/UserTradeAssociate.xml",
              associationFile(R"(<UserItem TradeItemID="b1" AppID="5" AssociateStatus="xyz"/>)"));
    // Application 5 is installed on disk here, so it is the status text alone that keeps it out of
    // the associated items.
    TZrTAUserAssociate other(define.get(), Environment());
    EXPECT_EQ(other.Count(), 0);
    EXPECT_EQ(other.OEMTradeItemCount(), 1);
}

// The removal goes in steps: the program is deleted from disk, the item is marked as saved, and
// DeleteItem then resets the status, rewrites the file and sends the notice.
TEST_F(AssociateTest, RemovingSavesWithoutItAndNoticesTheOthers) {
    auto define = Define(CatalogueXml(kAssociateItems));
    TZrTATradeItem* b1 = define->FindTradeItem("b1");
    FakeInstalled(b1, 5);
    FakeInstalled(b1, 6);
    dir.write("user/trading/apps/UserTradeAssociate.xml",
              associationFile(R"(<UserItem TradeItemID="b1" AppID="5" AssociateStatus="7" UseTimes="1"/>
                                 <UserItem TradeItemID="b1" AppID="6" AssociateStatus="7" UseTimes="3"/>)"));
    TZrTAUserAssociate associate(define.get(), Environment());
    int refreshed = 0;
    associate.OnListChanged = [&] { ++refreshed; };
    const TZrAssociateItemPtr five = associate.FindAssociate(b1, 5);
    ASSERT_TRUE(five);
    ASSERT_TRUE(five->DeleteTradePrograme());
    five->SetSaved(true);
    associate.DeleteItem(five);
    EXPECT_EQ(five->Status(), asUnknow);
    // Item five was loaded first, at index 0. After the removal it sits behind application 6, so
    // indexes taken before DeleteItem no longer hold.
    EXPECT_EQ(associate.GetItem(1), five);  // stays listed, at the end
    EXPECT_FALSE(b1->FindAppByID(5)->IsAssociated);
    EXPECT_EQ(refreshed, 1);
    const std::string saved = dir.read("user/trading/apps/UserTradeAssociate.xml");
    EXPECT_EQ(saved.find("AppID=\"5\""), std::string::npos);
    // The file was written with status 7 but is saved with the status name, so a save changes the
    // spelling of entries that were not touched.
    EXPECT_NE(saved.find(R"(<UserItem TradeItemID="b1" AppID="6" AssociateStatus="asAssociated" UseTimes="3" />)"),
              std::string::npos)
        << saved;
    // Its folder went, the other application's and the shared icon stay.
    EXPECT_FALSE(fs::exists(five->GetAppInstallDir().parent_path() / "5" / "a5.sh"));
    EXPECT_TRUE(fs::exists(b1->GetInstallDir() / "6" / "a6.sh"));
    EXPECT_TRUE(fs::exists(b1->LocalIconFileName()));
    // The notice: serial 0 of b1, application 5, a removal.
    ASSERT_EQ(notices.size(), 1u);
    const auto notice = DecodeTANotice(notices[0]);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->InstanceId, associate.Environment().InstanceId);
    // Serial 0 adds nothing, application 5 is doubled to 10, and the removal bit adds 1.
    EXPECT_EQ(notice->Packed, 11u);
}

// The serial takes the upper 16 bits, the application id the next 15 and the removal flag the
// lowest bit. That bounds the serial at 65535 and the id at 32767; anything beyond, or negative,
// gives nullopt instead of spilling into a neighbouring field.
TEST(TradeNotice, PackingAndItsLimits) {
    // Serial 3, application 5, removal: 3 * 65536 + 11.
    EXPECT_EQ(PackTANotice(3, 5, true), 196619u);
    EXPECT_EQ(PackTANotice(3, 5, false), 196618u);
    // Both fields at their maximum with the flag set fill all 32 bits: 65535 * 65536 + 32767 * 2 +
    // 1.
    EXPECT_EQ(PackTANotice(65535, 32767, true), 0xFFFFFFFFu);
    EXPECT_EQ(PackTANotice(65536, 1, false), std::nullopt);
    EXPECT_EQ(PackTANotice(1, 32768, false), std::nullopt);
    EXPECT_EQ(PackTANotice(-1, 1, false), std::nullopt);
    const TZrTANotice n = *DecodeTANotice(EncodeTANotice("abc", 196619));
    EXPECT_EQ(n.Serial(), 3);
    EXPECT_EQ(n.AppID(), 5);
    EXPECT_TRUE(n.Removal());
    // Refused are missing parts, another leading tag, a negative number, 4294967296 (one past 32
    // bits), and an empty instance id between two blanks.
    for (const char* bad : {"", "TA1", "TA1 abc", "TA2 abc 1", "TA1 abc -1", "TA1 abc 4294967296", "TA1  1", "x y z"})
        EXPECT_FALSE(DecodeTANotice(bad)) << bad;
    EXPECT_NE(NewTAInstanceId(), NewTAInstanceId());
}

// 40000 is above the 32767 that fit into 15 bits. The status change that would otherwise send a
// notice must then leave only a log line.
TEST_F(AssociateTest, AnIdTheNoticeCannotCarryIsNotSent) {
    auto define = Define(CatalogueXml(R"(<i Id="b1" Name="B"><a Id="40000" ExeFileName="a"/></i>)"));
    TZrTAUserAssociate associate(define.get(), Environment());
    auto item = std::make_shared<TZrUserAssociateItem>(define->FindTradeItem("b1"), 40000);
    associate.AddItem(item);
    item->SetStatus(asAssociated);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(LogHas("交易软件编号超出通知范围"));
}

TEST_F(AssociateTest, TheNoticeReachesAnotherTerminalOfTheUser) {
    const testkit::TempDir runtime("ta-ipc");
    platform::ipc::setRuntimeDir(runtime.path());
    // The receiver is created after the runtime directory is set and before the status changes, so
    // that it is in the same place as the sender and already listening when the notice goes out.
    platform::ipc::NamedEvent other(kTAAssociationEventName);
    auto define = Define(CatalogueXml(kAssociateItems));
    TZrTAEnvironment env = Environment();
    env.Broadcast = nullptr;  // the terminal's own notice
    // With Broadcast left null, Completed has to supply a working one; the other tests collect
    // notices in the fixture instead.
    TZrTAUserAssociate associate(define.get(), TZrTAEnvironment::Completed(std::move(env)));
    auto item = std::make_shared<TZrUserAssociateItem>(define->FindTradeItem("b2"), 1);
    associate.AddItem(item);
    item->SetStatus(asAssociated);
    const auto payload = other.receive(std::chrono::seconds(5));
    // Reset before the assertions, because a failing ASSERT leaves the function at once and the
    // directory setting would outlast this test.
    platform::ipc::setRuntimeDir({});
    ASSERT_TRUE(payload);
    const auto notice = DecodeTANotice(*payload);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->InstanceId, associate.Environment().InstanceId);
    EXPECT_EQ(notice->Serial(), 1);
    EXPECT_EQ(notice->AppID(), 1);
    EXPECT_FALSE(notice->Removal());
}

// The role is read at each start, not when the item is created: the same item passes "S2" first
// and "T9" after the role has changed.
TEST_F(AssociateTest, StartingPassesTheRoleOnlyToAProgramOnTopAndCountsUses) {
    auto define = Define(CatalogueXml(kAssociateItems));
    TZrTATradeItem* b1 = define->FindTradeItem("b1");
    FakeInstalled(b1, 5);
    FakeInstalled(b1, 6);
    TZrTAUserAssociate associate(define.get(), Environment());
    int closes = 0;
    associate.OnCanClose = [&] { ++closes; };
    auto plain = std::make_shared<TZrUserAssociateItem>(b1, 5);
    auto top = std::make_shared<TZrUserAssociateItem>(b1, 6);
    associate.AddItem(plain);
    associate.AddItem(top);
    plain->StartTradeProgram();
    role = "S2";
    top->StartTradeProgram();
    role = "S1";
    top->StartTradeProgram();  // not S2 or S7: the login user type
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].program, b1->GetInstallDir() / "5" / "a5.sh");
    EXPECT_TRUE(started[0].args.empty());
    EXPECT_EQ(started[1].args, (std::vector<std::string>{"S2"}));
    EXPECT_EQ(started[2].args, (std::vector<std::string>{"T9"}));
    EXPECT_EQ(top->UseTimes(), 2);
    EXPECT_EQ(closes, 3);  // each start ends with the close conditions holding

    // While the settings window is shown nothing may close; a failed start is logged.
    EXPECT_EQ(associate.CloseCondition(2, false), 0);
    // A copy of the environment whose Launch refuses, so the failure path runs without touching
    // the list above.
    TZrTAEnvironment env = Environment();
    env.Launch = [](const fs::path&, const std::vector<std::string>&, std::string& AError) {
        AError = "refused";
        return false;
    };
    TZrTAUserAssociate failing(define.get(), std::move(env));
    auto again = std::make_shared<TZrUserAssociateItem>(b1, 5);
    failing.AddItem(again);
    again->StartTradeProgram();
    EXPECT_TRUE(LogHas("启动交易程序失败"));
    EXPECT_EQ(associate.CloseCondition(2, true), 1);
    // The flag is set long after the list was constructed and still turns the answer to 1, even
    // with the second argument false.
    TAShared().TAMainClosing = true;
    EXPECT_EQ(associate.CloseCondition(1, false), 1);
}

// Two terminals of the user on one file, neither hearing the other's
// notices: each keeps what the other installed, a removal goes, and the
// uses of both add up, also when both save at once.
TEST_F(AssociateTest, TwoTerminalsKeepEachOthersInstallsAndUses) {
    // Each terminal gets its own catalogue, since the IsAssociated marks live in the catalogue's
    // objects. The installed files and the association file are what the two share.
    const auto defineA = Define(CatalogueXml(kAssociateItems));
    const auto defineB = Define(CatalogueXml(kAssociateItems));
    FakeInstalled(defineA->FindTradeItem("b1"), 5);
    FakeInstalled(defineA->FindTradeItem("b1"), 6);
    FakeInstalled(defineA->FindTradeItem("b2"), 1);
    const std::string file = "user/trading/apps/UserTradeAssociate.xml";
    dir.write(file, associationFile(R"(<UserItem TradeItemID="b1" AppID="5" AssociateStatus="7" UseTimes="2"/>
                                       <UserItem TradeItemID="b1" AppID="6" AssociateStatus="7" UseTimes="1"/>)"));
    auto a = std::make_unique<TZrTAUserAssociate>(defineA.get(), Environment());
    auto b = std::make_unique<TZrTAUserAssociate>(defineB.get(), Environment());
    const TZrAssociateItemPtr a5 = a->FindAssociate(defineA->FindTradeItem("b1"), 5);
    const TZrAssociateItemPtr b5 = b->FindAssociate(defineB->FindTradeItem("b1"), 5);
    ASSERT_TRUE(a5 && b5);
    a5->StartTradeProgram();
    a5->StartTradeProgram();  // 2 + 2 on A
    b5->StartTradeProgram();  // 2 + 1 on B
    // B installs b2's program.
    const TZrAssociateItemPtr installed = b->FindOrAddItem(defineB->FindTradeItem("b2"), 1);
    installed->SetSaved(true);
    installed->SetStatus(asAssociated);
    // A removes b1's second program.
    const TZrAssociateItemPtr a6 = a->FindAssociate(defineA->FindTradeItem("b1"), 6);
    ASSERT_TRUE(a6 && a6->DeleteTradePrograme());
    a6->SetSaved(true);
    a->DeleteItem(a6);
    // Both lists are destroyed before the file is read. B still holds b1/6 from its own load, and
    // that must not bring the removed entry back.
    b.reset();
    a.reset();
    // An unreadable file gives an empty map, so it shows up as a failed comparison.
    const auto listed = [&] {
        std::map<std::string, std::string> out;
        const std::vector<TZrTAAssociationEntry> entries =
            ReadAssociationEntries(dir.read(file)).value_or(std::vector<TZrTAAssociationEntry>{});
        for (const TZrTAAssociationEntry& e : entries)
            out[e.TradeItemID + "/" + e.AppID] = e.UseTimes;
        return out;
    };
    // b1/5 is the stored 2 plus A's two starts and B's one, neither A's own 4 nor B's own 3. b2/1
    // comes from B alone.
    EXPECT_EQ(listed(), (std::map<std::string, std::string>{{"b1/5", "5"}, {"b2/1", "0"}}));

    // Both terminals again, each saving after every use of b1's program.
    a = std::make_unique<TZrTAUserAssociate>(defineA.get(), Environment());
    b = std::make_unique<TZrTAUserAssociate>(defineB.get(), Environment());
    const auto uses = [](TZrTAUserAssociate& AAssociate, TZrTATradeItem* ATrade) {
        const TZrAssociateItemPtr item = AAssociate.FindAssociate(ATrade, 5);
        for (int k = 0; k < 20; ++k) {
            item->SetUseTimes(item->UseTimes() + 1);
            AAssociate.Save();
        }
    };
    // The thread touches only B's list and catalogue and the main thread only A's, so the file is
    // the one thing they contend for.
    std::thread other(uses, std::ref(*b), defineB->FindTradeItem("b1"));
    uses(*a, defineA->FindTradeItem("b1"));
    other.join();
    // 5 stored plus 20 from each side. If a save simply wrote its own count over the other's, uses
    // would be lost and the total could end as low as 25.
    EXPECT_EQ(listed().at("b1/5"), "45");
}

TEST_F(AssociateTest, AnUnreadableFileShowsItsMessage) {
    auto define = Define(CatalogueXml(kAssociateItems));
    dir.write("user/trading/apps/UserTradeAssociate.xml", "<TradeAssociate><UserItem");
    std::string shown;
    TAShared().ShowError = [&](const std::string& AText, const std::string&) { shown = AText; };
    // The broken file must do both: show the message through the shared handler and let the
    // exception leave the constructor, so no half-loaded list comes into being.
    EXPECT_THROW(TZrTAUserAssociate(define.get(), Environment()), EReadError);
    EXPECT_EQ(shown, "读用户配置交易软件列表文件时发生错误！");
}

}  // namespace
}  // namespace research::trade::testing
