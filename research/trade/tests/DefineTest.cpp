/*
 * Builds trade definitions from catalogue XML held in strings and checks what the reader keeps,
 * drops, orders and reports. Most tests go through Define() of the fixture, which hands the XML to
 * a new TZrTADefine with its folders below the test's own directory. They share the kBrokers
 * catalogue, so a change to one of its items shifts item counts, serials and default lists in
 * several tests at once. The last test feeds seed files to the same constructor and to the two
 * message readers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/contracts/ZrExceptions.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "research/trade/tests/TradeFixture.h"
#include "research/trade/uZrTAMessageUtil.h"

namespace research::trade::testing {
namespace {

namespace fs = std::filesystem;

using DefineTest = TradeTest;

// A null item gives an empty list, so a failed lookup shows up as a plain mismatch instead of a
// crash. The ids come in the item's own order, so the comparisons check order as well as
// membership.
std::vector<int> appIds(const TZrTATradeItem* AItem) {
    std::vector<int> ids;
    for (int i = 0; AItem && i < AItem->AppsCount(); ++i)
        ids.push_back(AItem->GetAppInfo(i)->AppID);
    return ids;
}

// Each item carries its own case: b1 is hidden but default, b2 only hidden, b3 has an unreadable
// Visible and program names that leave the folder, and b4 shares catalog AF with zelmstock and has
// no applications.
const char* const kBrokers =
    R"(<i Id="zelmstock" Name="Zelm股票" TradeCatalog="AF" TradeCatalogName="自营" IconIndex="/icons/z.png">
         <a Id="1" Name="Z1" ExeFileName="run.sh" Url="/z1.zip" Default="true"/></i>
       <i Id="b1" Name="Broker1" DisplayName="一号" Visible="false" Default="true" TradeCatalog="gj" TradeCatalogName="国金">
         <a Id="5" Name="A5" Default="1" ExeFileName="bin/a5.sh"/>
         <a Id="7" Name="A7" Visible="false" ExeFileName="a7.sh"/>
         <a Id="9" Name="A9" Default="TRUE" Release="TOP1" ExeFileName="a9.sh"/>
         <a Id="11" Name="A11" Release="other" ExeFileName="a11.sh"/></i>
       <i Id="b2" Name="Broker2" Visible="false" TradeCatalog="KX"/>
       <i Id="b3" Name="Broker3" Visible="maybe" Default="true" TradeCatalog="ZZ" TradeCatalogName="其他">
         <a Id="1" Name="Climb" ExeFileName="../x"/>
         <a Id="2" Name="Absolute" ExeFileName="/bin/sh"/>
         <a Id="3" Name="Word" ExeFileName="ok.sh"/>
         <a Id="x" Name="NoNumber" ExeFileName="ok.sh"/></i>
       <i Id="b4" Name="Broker4" TradeCatalog="AF" TradeCatalogName="自营" WebSite=" http://broker4.example/ "/>)";

TEST_F(DefineTest, NormalModeLoadsWhatIsVisibleOrDefaultAndDropsUnsafePrograms) {
    const auto define =
        Define(CatalogueXml(kBrokers, R"(<i Id="zelmfuture" Name="期货"><a Id="2" ExeFileName="f"/></i>)"));
    EXPECT_FALSE(define->OEMMode());
    // b1 is hidden but installed by default; b2 is only hidden.
    ASSERT_NE(define->FindTradeItem("b1"), nullptr);
    EXPECT_EQ(define->FindTradeItem("b2"), nullptr);
    // The display name and the name in another letter case must lead to the same item.
    EXPECT_EQ(define->FindTradeItem("一号"), define->FindTradeItem("BROKER1"));
    const TZrTATradeItem* b1 = define->FindTradeItem("b1");
    EXPECT_EQ(appIds(b1), (std::vector<int>{5, 9, 11}));  // 7 is not visible
    // OnTop comes from Release compared with the TopMark "Top1" that CatalogueXml writes.
    // Application 5 has no Release and 11 has a different word, so both stay off.
    EXPECT_FALSE(b1->FindAppByID(5)->OnTop);
    EXPECT_TRUE(b1->FindAppByID(9)->OnTop);  // "TOP1" is the mark "Top1"
    EXPECT_FALSE(b1->FindAppByID(11)->OnTop);
    EXPECT_EQ(b1->TradeCatalog(), taCatalogGJ);
    // A program outside its folder, or an id that is no number, drops the application.
    const TZrTATradeItem* b3 = define->FindTradeItem("b3");
    ASSERT_NE(b3, nullptr);
    EXPECT_EQ(appIds(b3), (std::vector<int>{3}));
    EXPECT_TRUE(LogHas("交易程序文件名无效"));
    // An unknown catalog code does not drop the item: b3 is still listed below under its own code
    // ZZ.
    EXPECT_EQ(b3->TradeCatalog(), taUnknow);

    // Catalogs in code order, items in file order inside one.
    std::vector<std::string> codes;
    // In plain byte order ZZ would come before gj, so the expected order is not a simple string
    // sort. The codes keep the spelling of the file.
    for (const TZrTACatalog& c : define->StockTrader())
        codes.push_back(c.Code + "=" + c.Name);
    EXPECT_EQ(codes, (std::vector<std::string>{"AF=自营", "gj=国金", "ZZ=其他"}));
    ASSERT_EQ(define->StockTrader()[0].Items.size(), 2u);
    // b4 joins zelmstock under AF although b1 and b3 stand between them in the file.
    EXPECT_EQ(define->StockTrader()[0].Items[1]->TradeID(), "b4");

    // Serials: stock items first, in load order.
    EXPECT_EQ(define->ItemCount(), 5);
    // b2 is not loaded and takes no serial: zelmstock is 0, b1 is 1, b3 is 2, b4 is 3 and the
    // future item is 4. That makes 4 the last valid serial, and -1 and 5 give null.
    EXPECT_EQ(define->TradeItemBySerial(0), define->ZelmStockTerminal());
    EXPECT_EQ(define->TradeItemBySerial(4), define->ZelmFutureTerminal());
    EXPECT_EQ(define->TradeItemBySerial(-1), nullptr);
    EXPECT_EQ(define->TradeItemBySerial(5), nullptr);
    EXPECT_EQ(define->FindTradeItem("b4")->SerialID(), 3);

    // Default applications by id, not position.
    std::vector<std::string> defaults;
    // "true", "1" and "TRUE" all mark a default. b3 adds nothing, because its Default stands on
    // the item and not on an application.
    for (const auto& [id, item] : define->GetDefaultInstallTradeItem())
        defaults.push_back(item->TradeID() + ":" + id);
    EXPECT_EQ(defaults, (std::vector<std::string>{"zelmstock:1", "b1:5", "b1:9"}));

    // Folders: the user's folder, never the installation's.
    EXPECT_EQ(define->InstallPath(), user / "trading" / "apps");
    EXPECT_EQ(define->TempInstallPath(), dir / "tmp" / "Trade");
    // The leading slash of IconIndex does not make the path absolute; the icon lands below the
    // install folder.
    EXPECT_EQ(define->ZelmStockTerminal()->LocalIconFileName(), user / "trading" / "apps" / "icons" / "z.png");
    // No step of the test makes this folder, so loading the definition must have created it.
    EXPECT_TRUE(fs::is_directory(user / "trading" / "apps" / "icons"));
    EXPECT_EQ(define->FindTradeItem("b1")->GetInstallDir(), user / "trading" / "apps" / "b1");
    EXPECT_TRUE(TAShared().Debug());
}

TEST_F(DefineTest, OemModeFiltersByTheBrokerList) {
    // Element names differ in case on purpose and must still match, while Other is no application,
    // so its 5 is not taken. The two entries for b1 merge: 9 comes from the first and 11 from the
    // second.
    const std::string oem = R"(<BrokerList>
        <brokeritem ID="B1"><App ID="9" Default="true"/><App ID="9"/><App ID="42" Default="true"/><Other ID="5"/></brokeritem>
        <BrokerItem ID="b1"><app ID="11"/></BrokerItem>
        <BrokerItem ID="nobody"><App ID="1"/></BrokerItem>
      </BrokerList>)";
    const auto define = Define(CatalogueXml(kBrokers), oem);
    EXPECT_TRUE(define->OEMMode());
    // Only the brokers of the list load, whatever their Visible and Default.
    EXPECT_EQ(define->ItemCount(), 1);
    const TZrTATradeItem* b1 = define->FindTradeItem("b1");
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(appIds(b1), (std::vector<int>{9, 11}));
    ASSERT_EQ(define->OEMBrokerList().size(), 1u);  // "nobody" names no item
    const TZrTAOemInfo& broker = *define->OEMBrokerList()[0];
    EXPECT_EQ(broker.OrderTradeApps, (TStringList{"9", "11"}));  // 9 once, 42 unknown
    EXPECT_EQ(broker.DefaultTradeApps, (TStringList{"9"}));
    // Compares addresses: the lookup must return the very object held in the list, not a copy.
    EXPECT_EQ(define->FindOEMInfo(b1), &broker);
}

TEST_F(DefineTest, OemInfoOfTheLoginLoadsAllApplicationsAndAListNamingNoItemEndsInNormalMode) {
    // Without the file, the login's OEM items name one broker with all of its applications.
    const auto fromLogin =
        Define(CatalogueXml(kBrokers), std::nullopt, {{"StockItemID", "b1"}, {"StockAppInfoID", "11"}}, true);
    // OEM mode is reached here without any list file, through the name and value pairs alone; the
    // final true makes the fixture pass them on.
    EXPECT_TRUE(fromLogin->OEMMode());
    // 7 loads although its Visible is false, which normal mode would have left out.
    EXPECT_EQ(appIds(fromLogin->FindTradeItem("b1")), (std::vector<int>{5, 7, 9, 11}));
    EXPECT_EQ(fromLogin->OEMBrokerList()[0]->DefaultTradeApps, (TStringList{"11"}));

    const auto none = Define(CatalogueXml(kBrokers), "<BrokerList><BrokerItem ID=\"gone\"/></BrokerList>");
    EXPECT_FALSE(none->OEMMode());
    // zelmstock, b1, b3 and b4 remain; b2 is hidden and this catalogue has no future item.
    EXPECT_EQ(none->ItemCount(), 4);
    EXPECT_EQ(appIds(none->FindTradeItem("b1")), (std::vector<int>{5, 9, 11}));
}

TEST_F(DefineTest, AdvertisementsAndMissingParts) {
    const auto define = Define(CatalogueXml("", "",
                                            R"(<ZelmAD><TASTOCK Visible="false" Caption="股票"/>
                                                <taFuture Visible="x" Comment="期货说明"/></ZelmAD>)"));
    EXPECT_FALSE(define->ZelmStockAD().Visible);
    EXPECT_EQ(define->ZelmStockAD().Caption, "股票");
    // Visible="x" is no readable truth value, so the advertisement stays visible.
    EXPECT_TRUE(define->ZelmFutureAD().Visible);
    EXPECT_EQ(define->ZelmFutureAD().Comment, "期货说明");
    EXPECT_EQ(define->ZelmStockTerminal(), nullptr);
    // Without TradeDefine the catalogue is empty; without InstallPath no folder.
    EXPECT_EQ(Define("<Other/>")->ItemCount(), 0);
    EXPECT_TRUE(Define("<TradeDefine><taStock><i Id=\"a\"/></taStock></TradeDefine>")->InstallPath().empty());
}

TEST_F(DefineTest, UnreadableFilesShowTheirMessageAndCreateNothing) {
    std::vector<std::string> shown;
    // The callback refers to the local list. TearDown clears it, so a later test does not call
    // into a dead frame.
    TAShared().ShowError = [&](const std::string& AText, const std::string& ACaption) {
        shown.push_back(ACaption + ":" + AText);
    };
    EXPECT_THROW(Define("<TradeDefine><unclosed>"), EReadError);
    EXPECT_THROW(Define(CatalogueXml(kBrokers), "<BrokerList"), EReadError);
    // The installation's file is looked up among the trusted etc files only.
    platform::paths::setInstallRoot(dir / "inst");
    EXPECT_THROW(TZrTADefine::LoadInstalled(nullptr), EReadError);
    // A catalogue in the user's pushed folder must not be picked up: the next load still throws,
    // and loading works once the file lies under inst/etc.
    dir.write("user/pushed/trading/TradeAssociateDefine.xml", CatalogueXml(kBrokers));
    EXPECT_THROW(TZrTADefine::LoadInstalled(nullptr), EReadError);
    dir.write("inst/etc/trading/TradeAssociateDefine.xml", CatalogueXml(kBrokers));
    EXPECT_EQ(TZrTADefine::LoadInstalled(nullptr)->ItemCount(), 4);
    // The install root is process-wide and must be cleared here, as the fixture's TearDown resets
    // only the user folder.
    platform::paths::setInstallRoot({});
    // One message for each failed load, in order: broken catalogue, broken OEM list, then the
    // missing file twice. The load that worked adds none.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "错误提示:读交易软件列表时发生错误！", "错误提示:读OEM交易软件列表文件时发生错误！",
                         "错误提示:交易软件列表文件不存在！", "错误提示:交易软件列表文件不存在！"}));
    try {
        Define("<");
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Read Integeration XML File Error.");
    }
}

// There are three outcomes, since text that is neither a word nor a number gives no value and
// leaves the choice to the caller. Any number but zero counts as true, so "-3" is true.
TEST(TradeBool, TextsAndNumbers) {
    EXPECT_EQ(TABoolOf("TRUE"), true);
    EXPECT_EQ(TABoolOf("false"), false);
    EXPECT_EQ(TABoolOf("0"), false);
    EXPECT_EQ(TABoolOf("-3"), true);
    EXPECT_EQ(TABoolOf("yes"), std::nullopt);
    EXPECT_EQ(CatalogOf("yz"), taCatalogYZ);
    EXPECT_EQ(CatalogOf("ZZ"), taUnknow);
}

// The fuzz corpora replayed through the readers' entry points.
TEST_F(DefineTest, EverySeedOfBothCorporaReads) {
    // The variable must name the source tree, or the test stops at the assertion below.
    const char* source = std::getenv("TARSK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    int seeds = 0;
    for (const auto& e : fs::directory_iterator(fs::path(source) / "fuzz" / "corpus" / "trade_catalogue")) {
        const std::string bytes = platform::file::readFile(e.path(), std::size_t{1} << 20).value_or("");
        // A seed holds the catalogue and, after an optional zero byte, the OEM list: "abc\0def"
        // splits into "abc" and "def". Without a zero byte the whole seed is the catalogue and the
        // OEM list stays unset.
        const std::size_t nul = bytes.find('\0');
        TZrTADefineInput input;
        input.CatalogueXml = bytes.substr(0, nul);
        if (nul != std::string::npos)
            input.OEMListXml = bytes.substr(nul + 1);
        input.UserRoot = dir / "corpus-user";
        input.TempRoot = dir / "corpus-tmp";
        // Seeds may name any install path, so reading them must not create folders.
        input.MakeFolders = false;
        try {
            TZrTADefine define(input);
            EXPECT_GE(define.ItemCount(), 1) << e.path();
        } catch (const EReadError&) {
            ADD_FAILURE() << "a seed that does not read: " << e.path();
        }
        ++seeds;
    }
    for (const auto& e : fs::directory_iterator(fs::path(source) / "fuzz" / "corpus" / "trade_associations")) {
        const std::string bytes = platform::file::readFile(e.path(), std::size_t{1} << 20).value_or("");
        // This folder mixes two formats, so a seed passes when either reader accepts it.
        EXPECT_TRUE(ReadAssociationEntries(bytes) || DecodeTANotice(bytes)) << e.path();
        ++seeds;
    }
    // Keeps an empty or nearly empty corpus from passing with nothing checked.
    EXPECT_GE(seeds, 5);
}

}  // namespace
}  // namespace research::trade::testing
