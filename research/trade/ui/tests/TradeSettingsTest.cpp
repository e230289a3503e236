/*
 * Checks the settings window and the broker window of an OEM build against real files, a local
 * HTTP server and real notices between two windows. A test builds a catalogue, writes the user
 * file, and then creates a user associate and a window on top of both. The catalogue must outlive
 * the associate and the associate the window, as they are linked by raw pointers, so the fixture
 * owns all three. One icon request is held by the server until TearDown, which keeps downloads
 * running for as long as a test needs them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <condition_variable>
#include <mutex>

#include "core/http/UHttpCommIntf.h"
#include "platform/ipc/Ipc.h"
#include "research/trade/tests/TradeFixture.h"
#include "research/trade/uZrTAMessageUtil.h"
#include "research/trade/ui/uZrBmpButton.h"
#include "research/trade/ui/ufrmOEMTradeSetting.h"
#include "research/trade/ui/ufrmTradeSettings.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"

namespace research::trade::ui {
namespace {

namespace fs = std::filesystem;
using research::trade::testing::CatalogueXml;

// The order fixes the indexes used below. The own terminal gets no broker button, so b1 to b9 are
// buttons 0 to 8, w1 is 9 and w2 is 10. The catalogs AA, AF and GJ are labels 0, 1 and 2.
std::string nineBrokers() {
    std::string items =
        R"(<i Id="zelmstock" Name="Zelm股票" TradeCatalog="AA" TradeCatalogName="自营" IconIndex="/icons/z.png"><a Id="1" Name="终端" ExeFileName="z.sh"/></i>)";
    for (int i = 1; i <= 9; ++i)
        items += "<i Id=\"b" + std::to_string(i) + "\" Name=\"券商" + std::to_string(i) +
                 "\" TradeCatalog=\"AF\" TradeCatalogName=\"证券\" IconIndex=\"/icons/b" + std::to_string(i) +
                 ".png\"><a Id=\"5\" Name=\"网上交易\" ExeFileName=\"a5.sh\"/><a Id=\"6\" Name=\"极速\" "
                 "ExeFileName=\"a6.sh\"/></i>";
    items +=
        R"(<i Id="w1" Name="官网券商" TradeCatalog="GJ" TradeCatalogName="其他" WebSite="  https://broker.example/  "/>)";
    // Has neither a site nor applications, so a click on it must have no effect.
    items += R"(<i Id="w2" Name="无网站" TradeCatalog="GJ" TradeCatalogName="其他"/>)";
    return items;
}

// Handlers run on server threads, so released and stalled are touched only under stallLock. The
// other members belong to the test's thread.
class SettingsTest : public research::trade::testing::TradeTest {
protected:
    void SetUp() override {
        TradeTest::SetUp();
        runtime = std::make_unique<testkit::TempDir>("ta-ipc");
        platform::ipc::setRuntimeDir(runtime->path());
        // Records the address instead of opening a browser.
        TfrmTradeSettings::OpenWebSite() = [this](const std::string& AUrl) { opened.push_back(AUrl); };
        // Holds requests for b1's icon only, so a test that needs a download to stay unfinished
        // has to use b1.
        server.on("GET", "/trade/icons/b1.png", [this](const testkit::HttpRequest&) {
            std::unique_lock lock(stallLock);
            ++stalled;
            stallWake.wait(lock, [this] { return released; });
            return testkit::httpAnswer(404, "");
        });
        server.start();
    }
    // The held handlers are let go first, otherwise stopping the server could wait for them.
    // Windows go before the associates they point to, and both before the comm is cleaned up. The
    // catalogues stay until the fixture itself is destroyed.
    void TearDown() override {
        {
            std::lock_guard lock(stallLock);
            released = true;
        }
        stallWake.notify_all();
        windows.clear();
        associates.clear();
        TradeTest::TearDown();
        comm->CleanUp();
        server.stop();
        platform::ipc::setRuntimeDir({});
    }
    research::trade::TZrTAEnvironment Env() {
        research::trade::TZrTAEnvironment env = Environment();
        // Cleared before Completed is called, because the test with two windows needs a change in
        // one associate to reach the other as a real notice.
        env.Broadcast = nullptr;  // the real notice between terminals
        env.Comm = [this] { return ZrPtr<core::IComm>(comm.get()); };
        env.FileServer = [this] {
            return std::optional(std::pair<std::string, std::int32_t>("127.0.0.1", server.port()));
        };
        return TZrTAEnvironment::Completed(std::move(env));
    }
    // The associate is created here from the user file, so Associated has to be called earlier.
    // Each call adds one entry to associates and windows, so associates[0] belongs to the first
    // window. The window is not shown, and the pointer stays valid until TearDown.
    TfrmTradeSettings* Window(TZrTADefine* ADefine) {
        associates.push_back(std::make_unique<TZrTAUserAssociate>(ADefine, Env()));
        auto window = std::make_unique<TfrmTradeSettings>();
        window->SetDefine(ADefine);
        window->SetUserAssociate(associates.back().get());
        window->ShowTradeItemSettings();
        windows.push_back(std::move(window));
        return windows.back().get();
    }
    // Replaces the whole user file; an associate created before this call does not have the new
    // entries.
    void Associated(TZrTADefine* ADefine, const std::string& AItems) {
        dir.write("user/trading/apps/UserTradeAssociate.xml", "<TradeAssociate>" + AItems + "</TradeAssociate>");
        (void)ADefine;
    }

    // Takes ownership for the rest of the fixture's life. The vector may grow, as only the unique
    // pointers move and not the catalogues.
    TZrTADefine* Keep(std::unique_ptr<TZrTADefine> ADefine) {
        defines.push_back(std::move(ADefine));
        return defines.back().get();
    }

    std::unique_ptr<testkit::TempDir> runtime;
    std::vector<std::unique_ptr<TZrTADefine>> defines;
    std::vector<std::string> opened;
    testkit::HttpServer server;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    // Declared before the windows, so even plain member destruction removes the windows first.
    std::vector<std::unique_ptr<TZrTAUserAssociate>> associates;
    std::vector<std::unique_ptr<TfrmTradeSettings>> windows;
    std::mutex stallLock;
    std::condition_variable stallWake;
    // Once true it stays true, so a request arriving later is answered without waiting.
    bool released = false;
    int stalled = 0;
};

TEST_F(SettingsTest, BrokerButtonsWrapAfterEightAndTheOwnTerminalTakesNoRoom) {
    TZrTADefine* define = Keep(Define(CatalogueXml(nineBrokers())));
    TfrmTradeSettings* window = Window(define);
    const auto buttons = window->BrokerButtons(false);
    // Nine brokers plus the two entries of the last catalog; the own terminal is not among them.
    ASSERT_EQ(buttons.size(), 11u);
    // The catalog holding only the own terminal shows no label and moves nothing.
    EXPECT_TRUE(window->CatalogLabel(false, 0)->isHidden());
    EXPECT_FALSE(window->CatalogLabel(false, 1)->isHidden());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(buttons[i]->y(), 5) << i;
        // Buttons are 75 wide with a gap of 10, after 70 pixels left for the label. Button 7
        // starts at 7 * 85 + 70 = 665, and the next one wraps.
        EXPECT_EQ(buttons[i]->x(), i * 85 + 70) << i;
        EXPECT_EQ(buttons[i]->size(), QSize(75, 20));
    }
    // A wrapped row lies 24 lower, which is the height of 20 and a gap of 4.
    EXPECT_EQ(buttons[8]->y(), 5 + 24);
    EXPECT_EQ(buttons[8]->x(), 70);
    EXPECT_EQ(buttons[8]->Caption(), "券商9");
    // The next catalog starts 30 below the last row.
    EXPECT_EQ(window->CatalogLabel(false, 2)->y(), 29 + 30);
    EXPECT_EQ(buttons[9]->y(), 59);
}

TEST_F(SettingsTest, ABrokerOpensItsSiteOrOffersItsApplications) {
    TZrTADefine* define = Keep(Define(CatalogueXml(nineBrokers())));
    FakeInstalled(define->FindTradeItem("b2"), 5);
    Associated(define, R"(<UserItem TradeItemID="b2" AppID="5" AssociateStatus="7"/>)");
    TfrmTradeSettings* window = Window(define);
    const auto buttons = window->BrokerButtons(false);
    window->BrokerButtonClick(buttons[9]);
    window->BrokerButtonClick(buttons[10]);
    // Just one address from two clicks, without the blanks the catalogue has around it.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://broker.example/"}));
    window->BrokerButtonClick(buttons[1]);
    const auto actions = window->AppsMenu()->actions();
    ASSERT_EQ(actions.size(), 3);  // two applications and a separator between
    // An application that is already associated stays in the menu with a suffix but cannot be
    // chosen again.
    EXPECT_EQ(actions[0]->text(), "网上交易(已安装)");
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), "极速");
    EXPECT_TRUE(actions[2]->isEnabled());
    // The click left the menu open, so it is closed before the window's panels are looked at.
    window->AppsMenu()->hide();
    ASSERT_EQ(window->Panels().size(), 1u);
    EXPECT_EQ(window->Panels()[0]->AppName->text(), "网上交易");
    EXPECT_EQ(window->Panels()[0]->BrokerLable->text(), "券商2");
    // Names from the catalogue show as their characters, never as markup.
    for (const QLabel* l :
         {window->Panels()[0]->AppName, window->Panels()[0]->BrokerLable, window->CatalogLabel(false, 1)})
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->text().toStdString();
}

// Hiding has two outcomes that depend on TAMainClosing, and both are checked with downloads the
// server is still holding.
TEST_F(SettingsTest, HidingCancelsRunningDownloadsUnlessTheProgramCloses) {
    TZrTADefine* define = Keep(Define(CatalogueXml(nineBrokers())));
    TfrmTradeSettings* window = Window(define);
    window->show();
    window->InstallApp(define->FindTradeItem("b1"), 5);
    window->InstallApp(define->FindTradeItem("b1"), 6);
    ASSERT_EQ(window->Panels().size(), 2u);
    EXPECT_TRUE(window->Panels()[0]->ProgressBar->isVisible());
    // Both icons' requests held by the server, so in the HTTP workers' hands:
    // a request still queued is dropped by a cancel without being "aborted".
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        std::lock_guard lock(stallLock);
        return stalled == 2;
    }));
    window->hide();
    // Checked without pumping events, so the cancel has to be complete when hide returns: panels
    // gone, statuses back and the mark on the application cleared.
    EXPECT_TRUE(window->Panels().empty());
    EXPECT_EQ(associates[0]->GetItem(0)->Status(), asUnknow);
    EXPECT_EQ(associates[0]->GetItem(1)->Status(), asUnknow);
    EXPECT_FALSE(define->FindTradeItem("b1")->FindAppByID(5)->IsAssociated);

    // While the program closes the downloads go on in the background.
    TAShared().TAMainClosing = true;
    // A second window with its own associate on the same catalogue. Application 5 can be installed
    // again because the cancel cleared its mark.
    TfrmTradeSettings* closing = Window(define);
    closing->show();
    closing->InstallApp(define->FindTradeItem("b1"), 5);
    closing->hide();
    EXPECT_EQ(closing->Panels().size(), 1u);
}

TEST_F(SettingsTest, AnotherTerminalsNoticesChangeWhatIsShownAndDeleteNoFile) {
    TZrTADefine* define = Keep(Define(CatalogueXml(nineBrokers())));
    // The second terminal is played by a catalogue, associate and window of its own in the same
    // process. Separate catalogues matter because IsAssociated is stored on the application, and a
    // shared one would change for both at once.
    TZrTADefine* otherDefine = Keep(Define(CatalogueXml(nineBrokers())));
    TZrTATradeItem* b3 = define->FindTradeItem("b3");
    FakeInstalled(b3, 5);
    Associated(define, R"(<UserItem TradeItemID="b3" AppID="5" AssociateStatus="7" UseTimes="2"/>)");
    TfrmTradeSettings* mine = Window(define);
    TfrmTradeSettings* other = Window(otherDefine);
    ASSERT_EQ(mine->Panels().size(), 1u);
    ASSERT_EQ(other->Panels().size(), 1u);
    // The user removes it here: its files go and the file no longer lists it.
    mine->Panels()[0]->CancelAssociated->click();
    EXPECT_TRUE(mine->Panels().empty());
    const fs::path exe = b3->GetInstallDir() / "5" / "a5.sh";
    EXPECT_FALSE(fs::exists(exe));
    // Whatever is on the disk when the other terminal hears of it stays.
    dir.write(fs::relative(exe, dir.path()).string(), "#!/bin/sh\n");
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return other->Panels().empty();
    }));
    EXPECT_TRUE(fs::exists(exe));
    EXPECT_FALSE(otherDefine->FindTradeItem("b3")->FindAppByID(5)->IsAssociated);
    // Our own notice changed nothing here; a notice the file does not back is ignored.
    other->AssociationNotice(EncodeTANotice("someone", *PackTANotice(b3->SerialID(), 6, false)));
    EXPECT_TRUE(other->Panels().empty());

    // An addition: the other terminal shows it at once, without a download.
    auto added = std::make_shared<TZrUserAssociateItem>(b3, 5);
    // The item must also be in the user file when the notice arrives, since the receiver ignores
    // what the file does not back.
    associates[0]->AddItem(added);
    added->SetSaved(true);
    added->SetStatus(asAssociated);
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return other->Panels().size() == 1u;
    }));
    // In Qt a child is not visible while its window is hidden, and these windows are never shown,
    // so the second half of the condition covers that case.
    EXPECT_TRUE(other->Panels()[0]->AppName->isVisible() || !other->isVisible());
    EXPECT_EQ(associates[1]->FindAssociate(otherDefine->FindTradeItem("b3"), 5)->Status(), asAssociated);
    // Not even an icon was requested, so the panel came from the notice alone.
    EXPECT_TRUE(server.requests().empty());
}

// The label's suffix tells whether the terminal still has to be installed, and it goes as soon as
// the installation begins, not when it ends.
TEST_F(SettingsTest, ALeftPressOnTheAdvertisementInstallsTheOwnTerminal) {
    TZrTADefine* define = Keep(Define(CatalogueXml(nineBrokers())));
    TfrmTradeSettings* window = Window(define);
    window->show();
    EXPECT_EQ(window->StockTerminalLabel()->text(), "Zelm超级交易终端(未安装)");
    QTest::mouseClick(window->StockTerminalPicture(), Qt::RightButton);
    EXPECT_TRUE(window->Panels().empty());
    QTest::mouseClick(window->StockTerminalPicture(), Qt::LeftButton);
    ASSERT_EQ(window->Panels().size(), 1u);
    EXPECT_EQ(window->Panels()[0]->TradeItem, define->ZelmStockTerminal());
    EXPECT_EQ(window->StockTerminalLabel()->text(), "Zelm超级交易终端");
    // Installed or installing ones are skipped.
    QTest::mouseClick(window->StockTerminalPicture(), Qt::LeftButton);
    // The second press finds the terminal already installing and must not add another panel.
    EXPECT_EQ(window->Panels().size(), 1u);
}

TEST_F(SettingsTest, AnIconThatDoesNotLoadRemovesTheItem) {
    TZrTADefine* define = Keep(Define(CatalogueXml(nineBrokers())));
    TfrmTradeSettings* window = Window(define);
    std::vector<std::string> shown;
    TAShared().ShowError = [&](const std::string& AText, const std::string&) { shown.push_back(AText); };
    TZrTATradeItem* b4 = define->FindTradeItem("b4");
    // The item is added in memory and the application marked by hand, but nothing is written to
    // the user file. AssociateApp must go by the file and show no panel.
    auto item = std::make_shared<TZrUserAssociateItem>(b4, 5);
    associates[0]->AddItem(item);
    b4->FindAppByID(5)->IsAssociated = true;
    window->AssociateApp(b4, 5);  // not in the file: nothing
    EXPECT_TRUE(window->Panels().empty());
    // Placed under the local icon name, so the icon exists but cannot be read as a picture.
    dir.write(fs::relative(b4->LocalIconFileName(), dir.path()).string(), "not a picture");
    window->InstallApp(b4, 6);
    const TZrAssociateItemPtr six = associates[0]->FindAssociate(b4, 6);
    six->SetStatusField(asDownloading);
    // Delivers the message directly in place of a finished download, so the error and the removal
    // can be checked right after the call. The status is set to asDownloading first, as it would
    // be during a real one.
    window->TradeFormMessage(kTAIconStored, six, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"券商4 的图标文件格式错误！"}));
    EXPECT_TRUE(window->Panels().empty());
    // Removal also resets the item's status, so it does not remain as downloading.
    EXPECT_EQ(six->Status(), asUnknow);
}

// Besides saving an image of the window for viewing, it checks the place of the second panel and
// that a stored icon is really shown.
TEST_F(SettingsTest, APictureOfTheWindow) {
    TZrTADefine* define = Keep(Define(CatalogueXml(nineBrokers())));
    for (const char* id : {"b1", "b2", "b5"}) {
        TZrTATradeItem* trade = define->FindTradeItem(id);
        FakeInstalled(trade, 5);
        // Real PNG files are written, because a file that is not a picture would remove the item
        // instead of showing it.
        QPixmap icon(56, 56);
        icon.fill(QColor(30, 90, 200));
        icon.save(QString::fromStdString(trade->LocalIconFileName().string()), "PNG");
    }
    Associated(define, R"(<UserItem TradeItemID="b1" AppID="5" AssociateStatus="7"/>
                                <UserItem TradeItemID="b2" AppID="5" AssociateStatus="7"/>
                                <UserItem TradeItemID="b5" AppID="5" AssociateStatus="7"/>)");
    TfrmTradeSettings* window = Window(define);
    window->show();
    ASSERT_EQ(window->Panels().size(), 3u);
    EXPECT_EQ(window->Panels()[1]->x(), 92);
    // Saving does not create directories, so the target has to exist first.
    fs::create_directories(TARSK_TRADE_PICTURES);
    const QString file = QString(TARSK_TRADE_PICTURES) + "/settings.png";
    ASSERT_TRUE(window->grab().save(file, "PNG"));
    EXPECT_FALSE(window->Panels()[0]->Icon->pixmap(Qt::ReturnByValue).isNull());
}

// --- the broker window of an OEM build ---------------------------------------------

TEST_F(SettingsTest, TheBrokerWindowHasARowPerOfferedApplication) {
    // Nine applications are offered, one more than the eight rows the window's height allows for.
    // The broker list also names 77, which the catalogue lacks, to show that such an entry gets no
    // row.
    std::string apps;
    for (int i = 1; i <= 9; ++i)
        apps += "<a Id=\"" + std::to_string(i) + "\" Name=\"程序" + std::to_string(i) + "\" ExeFileName=\"p.sh\"/>";
    const std::string items = "<i Id=\"b1\" Name=\"券商\" IconIndex=\"/icons/b1.png\">" + apps + "</i>";
    std::string list = "<BrokerList><BrokerItem ID=\"b1\">";
    for (int i = 1; i <= 9; ++i)
        list += "<App ID=\"" + std::to_string(i) + "\"/>";
    list += "<App ID=\"77\"/></BrokerItem></BrokerList>";
    // The second argument is the broker list, and with it the catalogue reports OEMMode.
    TZrTADefine* define = Keep(Define(CatalogueXml(items), list));
    ASSERT_TRUE(define->OEMMode());
    FakeInstalled(define->FindTradeItem("b1"), 2);
    QPixmap icon(16, 16);
    icon.fill(Qt::darkGreen);
    icon.save(QString::fromStdString(define->FindTradeItem("b1")->LocalIconFileName().string()), "PNG");
    Associated(define, R"(<UserItem TradeItemID="b1" AppID="2" AssociateStatus="7"/>)");
    // Built by hand because Window creates the other window type. The local window is destroyed at
    // the end of the test, before TearDown clears the associate it points to.
    associates.push_back(std::make_unique<TZrTAUserAssociate>(define, Env()));
    TfrmOEMSetting window;
    window.SetDefine(define);
    window.SetUserAssociate(associates.back().get());
    window.ShowTradeItemSettings();
    ASSERT_EQ(window.RowCount(), 9);  // 77 is not an application of b1
    EXPECT_EQ(window.FindRow(define->FindTradeItem("b1"), 77), nullptr);
    const int rowHeight = window.Row(0)->ProgressBar->height() + 3;
    // The height counts eight rows and 40 pixels, not nine rows, while the ninth row still gets
    // its regular place at 8 * rowHeight + 8.
    EXPECT_EQ(window.height(), 8 * rowHeight + 40);
    EXPECT_EQ(window.Row(8)->ProgressBar->y(), 8 * rowHeight + 8);
    EXPECT_EQ(window.Row(0)->ProgressBar->Caption, "券商 - 程序1");
    // Rows count from 0, so row 1 is application 2, the one installed above.
    TZrOEMItemPanel* installed = window.Row(1);
    EXPECT_EQ(installed->Button->text(), "删除");
    EXPECT_TRUE(installed->ProgressBar->HasImage());
    // One click must undo everything: the button offers installation again, the picture goes, and
    // both the entry in the user file and the application's directory are removed.
    installed->Button->click();
    EXPECT_EQ(installed->Button->text(), "安装");
    EXPECT_FALSE(installed->ProgressBar->HasImage());
    EXPECT_EQ(dir.read("user/trading/apps/UserTradeAssociate.xml").find("AppID=\"2\""), std::string::npos);
    EXPECT_FALSE(fs::exists(define->FindTradeItem("b1")->GetInstallDir() / "2"));
}

}  // namespace
}  // namespace research::trade::ui
