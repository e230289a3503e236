// The event panel's main window: both functions built with and without a
// skin, the three notebooks switched together by the function buttons'
// tags, collapsing with the right edge kept, the tray's items and double
// click, the exit check through the displayer, the IM engine window staying
// hidden while its change-current event brings the panel forward, the event
// pages' posted re-navigations; and a picture of the panel on its IM page
// logged on over the stand-in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

#include <unistd.h>

#include "core/ui/tests/FakeKeyGrabber.h"
#include "im/addin/uIMSysState.h"
#include "im/addin/uLumoCenter.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uIMSetOption.h"
#include "im/ui/tests/DialogRig.h"
#include "im/ui/uIMTray.h"
#include "im/ui/uIMUserInfoFrame.h"
#include "im/ui/uLumoEventAddin.h"
#include "im/ui/uLumoLogInForm.h"
#include "im/ui/uPageButton.h"
#include "im/ui/ufrmIMMainForm.h"
#include "im/ui/ufrmIMMainFrame.h"
#include "im/ui/ufrmLumoMain.h"
#include "im/user/IMMessages.h"
#include "pagrhost/fake/FakeEngine.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "testkit/Paths.h"

using namespace dialogstest;

namespace {

// The engine window with a grabber that grabs nothing of the desktop's.
TLumoMainSettings Settings() {
    TLumoMainSettings s;
    s.IMMainForm = [] {
        TIMMainFormSettings settings;
        settings.KeyGrabber = std::make_shared<coretest::FakeKeyGrabber>();
        settings.DockingAllowed = false;
        return std::make_unique<TfrmIMMainForm>(settings);
    };
    return s;
}

// What the three notebooks show.
std::vector<std::string> Pages(TfrmLumoMain& AMain) {
    std::vector<std::string> out;
    for (QStackedWidget* nb : {AMain.nbFuncMain(), AMain.nbDtlTitle(), AMain.nbDtlMain()})
        out.push_back(nb->currentWidget()->property("lumoPage").toString().toStdString());
    return out;
}

std::vector<std::string> Three(const std::string& APage) { return {APage, APage, APage}; }

void Pump(int AMs = 30) { QTest::qWait(AMs); }

struct PanelRig : DialogRig {
    std::unique_ptr<TfrmLumoMain> main;
    std::size_t firstView = 0;

    PanelRig() {
        setenv("TARSK_PAGR_ENGINE", "libPagrhostFakeEngine.so", 1);
        SetIMiZelmServerAddress("https://panel.izelm.test:8443/");
        TLumoCenterObj::InitInstance().SetSessionID("S-1");
    }
    ~PanelRig() {
        main.reset();
        SetIMiZelmServerAddress({});
        TLumoCenterObj::FreeInstance();
    }
    TfrmLumoMain& make(TLumoMainSettings ASettings = Settings()) {
        if (PagrFakeEngine())
            firstView = PagrFakeEngine()->views.size();
        main = std::make_unique<TfrmLumoMain>(std::move(ASettings));
        Pump();
        return *main;
    }
    TfrmIMMainForm& engine() { return *main->IMAddin()->MainForm(); }
    void doubleClickTray() {
        TIMMessage m{WM_IM_TRAYICON, 0, WM_LBUTTONDBLCLK, 0};
        engine().Tray()->DealTrayMessage(m);
    }
};

// Installation roots: a folder without any skin, or the build's.
struct InstallRoot {
    explicit InstallRoot(const std::filesystem::path& ARoot) {
        platform::paths::setInstallRoot(ARoot);
        TConfigerData::FreeConfigData();
    }
    ~InstallRoot() {
        TConfigerData::FreeConfigData();
        platform::paths::setInstallRoot({});
    }
};

}  // namespace

TEST(LumoMain, FitHeightAndThePagesOfTheTags) {
    EXPECT_EQ(LumoFitHeight(728, true, 1040), 728);
    EXPECT_EQ(LumoFitHeight(728, true, 738), 728);
    EXPECT_EQ(LumoFitHeight(728, true, 700), 690);
    // On another screen the panel keeps its height.
    EXPECT_EQ(LumoFitHeight(728, false, 700), 728);
    const std::pair<int, std::string> tags[] = {{11, "pgIM"},  {12, "pgEvent"}, {13, "pgMe"},
                                                {0, "pgInfo"}, {10, "pgInfo"},  {14, "pgInfo"}};
    for (const auto& [tag, page] : tags)
        EXPECT_EQ(LumoPageOfTag(tag), page) << tag;
}

TEST(LumoMain, WithoutASkinBothFunctionsBuildAndTheTagsSwitchTheThreeNotebooks) {
    testkit::TempDir empty("lumo-noskin");
    InstallRoot root(empty.path());
    PanelRig rig;
    TfrmLumoMain& m = rig.make();
    // Construction shows the panel on its IM page; the engine window stays hidden.
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(Pages(m), Three("pgIM"));
    EXPECT_FALSE(rig.engine().isVisible());
    EXPECT_EQ(m.width(), 1020);
    EXPECT_EQ(m.LeftWidth(), 371);
    EXPECT_EQ(m.RightWidth(), 1020 - 4 - 371);
    // Both functions: the IM parts in their frames, the event part's four frames.
    ASSERT_NE(m.IMAddin(), nullptr);
    EXPECT_NE(rig.engine().Panes(), nullptr);
    EXPECT_TRUE(dynamic_cast<TfrmLumoIMMainList*>(m.findChild<QWidget*>("TfrmLumoIMMainList")));
    EXPECT_TRUE(dynamic_cast<TfrmLumoIMInfo*>(m.findChild<QWidget*>("TfrmLumoIMInfo")));
    EXPECT_TRUE(dynamic_cast<TfrmLumoIMChatList*>(m.findChild<QWidget*>("TfrmLumoIMChatList")));
    // The panel builds no title area: the engine window gets none.
    EXPECT_EQ(m.findChild<QWidget*>("TfrmLumoIMTooList"), nullptr);
    ASSERT_NE(m.EventAddin(), nullptr);
    EXPECT_NE(m.EventAddin()->DtlEventMainFrame(), nullptr);
    EXPECT_NE(m.EventAddin()->DtlEventTitleFrame(), nullptr);
    EXPECT_EQ(m.EventAddin()->FuncEventCalendarFrame()->parentWidget(), m.tsCalendar());
    EXPECT_EQ(m.EventAddin()->FuncEventAllEventFrame()->parentWidget(), m.tsAllEvent());
    // Buttons without pictures: two of 80 each, the IM one pressed.
    ASSERT_EQ(m.FuncButtons().ButtonCount(), 2);
    EXPECT_EQ(m.FuncButtons().Button(0).Info.Tag, 11);
    EXPECT_EQ(m.FuncButtons().Button(1).Info.Tag, 12);
    EXPECT_EQ(m.FuncButtons().Button(0).Info.FirstImage(), nullptr);
    EXPECT_EQ(m.FuncButtonHost()->geometry(), QRect(0, 60, 60, 160));
    EXPECT_EQ(m.FuncButtons().SelIndex(), 0);
    ASSERT_NE(m.EventPageButtons(), nullptr);
    EXPECT_EQ(m.EventPageButtons()->SelIndex(), 0);
    EXPECT_EQ(m.pcEvent()->currentWidget(), m.tsCalendar());

    // Every tag shows one page in all three notebooks; others show "pgInfo".
    const std::pair<int, std::string> tags[] = {
        {12, "pgEvent"}, {13, "pgMe"}, {11, "pgIM"}, {42, "pgInfo"}, {11, "pgIM"}};
    for (const auto& [tag, page] : tags) {
        m.DoFuncButtonClick(tag);
        EXPECT_EQ(Pages(m), Three(page)) << tag;
    }
    // The strip's own clicks.
    m.FuncButtons().ClickButton(1);
    EXPECT_EQ(Pages(m), Three("pgEvent"));
    m.EventPageButtons()->ClickButton(1);
    EXPECT_EQ(m.pcEvent()->currentWidget(), m.tsAllEvent());
    // The event part's tab change: its function and that sheet.
    m.FuncButtons().ClickButton(0);
    m.DoEventTabChange(0);
    EXPECT_EQ(Pages(m), Three("pgEvent"));
    EXPECT_EQ(m.pcEvent()->currentWidget(), m.tsCalendar());
    // The centre object's switch.
    TLumoCenterObj::InitInstance().SwitchFunc(fcIM);
    EXPECT_EQ(Pages(m), Three("pgIM"));
    TLumoCenterObj::InitInstance().SwitchFunc(fcMe);
    EXPECT_EQ(Pages(m), Three("pgIM"));
}

TEST(LumoMain, CollapsingTwiceRestoresLeftEdgeWidthAndPageWithTheRightEdgeFixed) {
    InstallRoot root(testkit::binDir().parent_path());
    PanelRig rig;
    TfrmLumoMain& m = rig.make();
    m.DoFuncButtonClick(12);
    const QRect before = m.geometry();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m.ResizeButton().ClickButton(0);
        Pump();
        EXPECT_EQ(m.ResizeDirection(), tdrOuter);
        EXPECT_FALSE(m.pnlFunc()->isVisible());
        EXPECT_EQ(m.geometry().right(), before.right());
        EXPECT_EQ(m.width(), 4 + m.RightWidth());
        EXPECT_EQ(m.ResizeButton().Button(0).Info.ImgList[0]->width(),
                  TfrmLumoMain::GetSkinImage("resize", "img_resizeleft_normal")->Picture.width());
        m.ResizeButton().ClickButton(0);
        Pump();
        EXPECT_EQ(m.ResizeDirection(), tdrInner);
        EXPECT_TRUE(m.pnlFunc()->isVisible());
        EXPECT_EQ(m.geometry(), before);
        EXPECT_EQ(Pages(m), Three("pgEvent"));
    }
}

TEST(LumoMain, TheTraysDoubleClickAndItemsHideAndShowThePanel) {
    testkit::TempDir empty("lumo-tray");
    InstallRoot root(empty.path());
    PanelRig rig;
    TfrmLumoMain& m = rig.make();
    ASSERT_NE(rig.engine().Tray(), nullptr);
    ASSERT_TRUE(m.isVisible());
    rig.doubleClickTray();
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(m.IsCovered());
    rig.doubleClickTray();
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(m.windowState() & Qt::WindowMinimized);
    // The menu items: "显示/隐藏主窗体" toggles, "退出" asks for the exit.
    const TIMTrayMenu& menu = rig.engine().Tray()->Menu();
    ASSERT_NE(menu.Root().Child(m.TrayMenuIds()[0]), nullptr);
    EXPECT_EQ(menu.Root().Child(m.TrayMenuIds()[0])->Caption, "显示/隐藏主窗体");
    EXPECT_EQ(menu.Root().Child(m.TrayMenuIds()[1])->Caption, "退出");
    int exits = 0;
    m.SetOnFormExit([&] { ++exits; });
    EXPECT_TRUE(const_cast<TIMTrayMenu&>(menu).Click(m.TrayMenuIds()[0]));
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(const_cast<TIMTrayMenu&>(menu).Click(m.TrayMenuIds()[0]));
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(const_cast<TIMTrayMenu&>(menu).Click(m.TrayMenuIds()[1]));
    EXPECT_EQ(exits, 1);
    // The restore-min button hides to the tray.
    m.findChild<QToolButton*>("btnRestoreMin")->click();
    EXPECT_FALSE(m.isVisible());
    m.ShowFront();
    EXPECT_TRUE(m.isVisible());
}

TEST(LumoMain, TheDisplayerClosesThePanelOnlyWhenTheIMAgrees) {
    testkit::TempDir empty("lumo-exit");
    InstallRoot root(empty.path());
    PanelRig rig;
    TfrmLumoMain* panel = nullptr;
    TIMFormManager::Instance().SetLumoMainFormFactory([&]() -> std::unique_ptr<ILumoMainForm> {
        auto form = std::make_unique<TfrmLumoMain>(Settings());
        panel = form.get();
        return form;
    });
    bool answer = false;
    std::vector<std::string> asked;
    TIMDialogService::Instance().Confirm = [&](const std::string& q) {
        asked.push_back(q);
        return answer;
    };
    TIMSetOption::CreateIMSetOption().SetBooleanOption("ExitConfirm", true);
    TLumoDisplayer displayer;
    int exits = 0;
    displayer.SetFormExitNotifyEvent([&] { ++exits; });
    displayer.InitUI();
    ASSERT_NE(panel, nullptr);
    Pump();
    EXPECT_TRUE(panel->isVisible());
    // Refused: the panel stays open.
    panel->btnClose()->click();
    EXPECT_EQ(asked, std::vector<std::string>{"是否确认退出iZelm？"});
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(panel->isVisible());
    // A window close is the same request.
    panel->close();
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(panel->isVisible());
    answer = true;
    panel->btnClose()->click();
    EXPECT_EQ(exits, 1);
    displayer.Hide();
    EXPECT_FALSE(panel->isVisible());
    displayer.ShowFront();
    EXPECT_TRUE(panel->isVisible());
    displayer.Exit();
    IMMainTarget().pump();
    TIMDialogService::Instance() = TIMDialogService{};
}

TEST(LumoMain, TheIMWindowNeverShowsAloneItsChangeCurrentBringsTheHiddenPanelOnTheIMPage) {
    testkit::TempDir empty("lumo-current");
    InstallRoot root(empty.path());
    PanelRig rig;
    TfrmLumoMain& m = rig.make();
    TfrmIMMainForm& w = rig.engine();
    m.FuncButtons().ClickButton(1);
    EXPECT_FALSE(m.IsIMPageFront());
    m.HideBack();
    ASSERT_TRUE(m.IsCovered());
    // A chat about to show raises the change-current event.
    TIMWindowMessage about = MakeIMMessage(WM_IM_CHAT_ABOUT_TO_SHOW);
    w.WndProc(about);
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(m.IsCovered());
    EXPECT_EQ(Pages(m), Three("pgIM"));
    EXPECT_TRUE(m.IsIMPageFront());
    EXPECT_FALSE(w.isVisible());
    // Shown, hidden, shown again, moved: the engine window stays hidden.
    m.ShowFront();
    m.move(m.x() + 10, m.y());
    m.ToggleShowHide();
    EXPECT_FALSE(m.IsIMPageFront());
    m.ToggleShowHide();
    Pump();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(m.IsIMPageFront());
}

TEST(LumoMain, PostedReNavigationsAndRemindersRunLaterAndEmptyOnesDoNothing) {
    testkit::TempDir empty("lumo-posts");
    InstallRoot root(empty.path());
    PanelRig rig;
    TfrmLumoMain& m = rig.make();
    ASSERT_NE(PagrFakeEngine(), nullptr);
    const auto& views = PagrFakeEngine()->views;
    ASSERT_GE(views.size(), rig.firstView + 3);
    pagrhost::FakeView* detail = views[rig.firstView];
    pagrhost::FakeView* calendar = views[rig.firstView + 1];
    const std::string base = "https://panel.izelm.test:8443/";
    EXPECT_EQ(Pages(m), Three("pgIM"));

    // 11068: the calendar page comes forward, then navigates.
    m.EventPageButtons()->ClickButton(1);
    auto left = std::make_unique<TResendNavigationData>();
    left->FURL = base + "host/c";
    const std::size_t calendarLoads = calendar->loads.size();
    m.PostResendNavigate(TLumoNavAction::PostLeft, nullptr, std::move(left));
    EXPECT_EQ(Pages(m), Three("pgIM"));  // not yet: after the page's event returned
    Pump();
    EXPECT_EQ(Pages(m), Three("pgEvent"));
    EXPECT_EQ(m.pcEvent()->currentWidget(), m.tsCalendar());
    ASSERT_EQ(calendar->loads.size(), calendarLoads + 1);
    EXPECT_EQ(platform::text::utf16ToUtf8(calendar->loads.back().url), base + "host/c");
    // 11067: the detail frame.
    auto right = std::make_unique<TResendNavigationData>();
    right->FURL = base + "host/a";
    m.PostResendNavigate(TLumoNavAction::PostRight, nullptr, std::move(right));
    Pump();
    EXPECT_EQ(platform::text::utf16ToUtf8(detail->loads.back().url), base + "host/a");
    // 2068 without data, 2067 without a record: nothing.
    m.PostOfflineEvents(nullptr);
    m.PostEventRiser(nullptr);
    Pump();
    EXPECT_EQ(Pages(m), Three("pgEvent"));
    // Posted before the panel goes: dropped with it.
    auto late = std::make_unique<TResendNavigationData>();
    late->FURL = base + "late";
    m.PostResendNavigate(TLumoNavAction::PostRight, nullptr, std::move(late));
    rig.main.reset();
    Pump();
}

TEST(LumoMain, ThePanelOnItsIMPageLoggedOnOverTheStandIn) {
    InstallRoot root(testkit::binDir().parent_path());
    PanelRig rig;
    ASSERT_TRUE(rig.connect());
    TfrmLumoMain& m = rig.make();
    TfrmIMMainForm& w = rig.engine();
    // The shipped pictures: the strip as tall as its two buttons.
    ASSERT_NE(m.FuncButtons().Button(0).Info.ImgList[0], std::nullopt);
    EXPECT_EQ(m.FuncButtonHost()->height(), m.FuncButtons().Button(0).Info.ImgList[0]->height() +
                                                m.FuncButtons().Button(1).Info.ImgList[0]->height());
    ASSERT_NE(m.findChild<QLabel*>("FFuncBackImg"), nullptr);
    // The event title's strip: its one picture (20 wide) and both edges.
    ASSERT_NE(m.EventAddin(), nullptr);
    EXPECT_EQ(m.EventAddin()->DtlEventTitleFrame()->StripWidth(), 20 + 12);
    ASSERT_TRUE(rig.pump([&] { return w.Panes() && w.Panes()->LogOnFrame() == nullptr; }));
    auto* band = dynamic_cast<TIMSingleInfoDisplayer*>(w.InfoDisplay());
    ASSERT_TRUE(band && band->Frame());
    ASSERT_TRUE(rig.pump([&] { return band->Frame()->lblName()->text().toStdString() == "王明"; }));
    rig.pump([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Pages(m), Three("pgIM"));
    const QImage shot = m.grab().toImage();
    ASSERT_EQ(shot.width(), 1020);
    // The gradients: the base strip light at its top and darker below, the
    // function title from gray to black.
    const QColor top = shot.pixelColor(500, 2), bottom = shot.pixelColor(500, 17);
    EXPECT_GT(top.lightness(), bottom.lightness());
    EXPECT_GT(top.lightness(), 220);
    const QColor titleTop = shot.pixelColor(m.width() - 20, 19), titleBottom = shot.pixelColor(m.width() - 20, 60);
    EXPECT_GT(titleTop.lightness(), titleBottom.lightness());
    const std::filesystem::path dir = testkit::binDir().parent_path() / "im";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(shot.save(QString::fromStdString((dir / "lumo-main.png").string())));
    // The event function: its page buttons above the calendar, the title bar's strip.
    m.FuncButtons().ClickButton(1);
    rig.pump([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(Pages(m), Three("pgEvent"));
    EXPECT_TRUE(m.grab().save(QString::fromStdString((dir / "lumo-main-event.png").string())));
}

// The way a user comes to the panel: the IM started, the mail service's
// log-in window answered with the password, the logged-on state's
// displayer showing the panel on its IM page; the tray hides and shows it,
// and the close button ends the logged-on state.
TEST(LumoMain, TheLogInWindowsPasswordOpensThePanelOnItsIMPage) {
    InstallRoot root(testkit::binDir().parent_path());
    PanelRig rig;
    ASSERT_TRUE(rig.connect());
    SetIMUserName("tester-lumo-" + std::to_string(::getpid()));
    RegisterLumoLogInForm();
    TfrmLumoMain* panel = nullptr;
    TIMFormManager::Instance().SetLumoMainFormFactory([&]() -> std::unique_ptr<ILumoMainForm> {
        auto form = std::make_unique<TfrmLumoMain>(Settings());
        panel = form.get();
        return form;
    });
    TIMSetOption::CreateIMSetOption().SetBooleanOption("ExitConfirm", false);
    TIMSysState& state = TIMSysState::CreateSysState();
    ASSERT_TRUE(state.InitNimra_Dependent(0, rig.a, IMUserName().c_str()));
    ASSERT_TRUE(state.Start());
    TLumoLogInForm* form = nullptr;
    ASSERT_TRUE(rig.pump([&] { return (form = ShownWindow<TLumoLogInForm>()) != nullptr; }));
    EXPECT_EQ(panel, nullptr);
    QTest::keyClicks(form->edtPassword(), "standin");
    QTest::keyClick(form->edtPassword(), Qt::Key_Return);
    ASSERT_TRUE(rig.pump([&] { return panel && panel->isVisible(); }));
    EXPECT_EQ(state.State(), tsLogOn);
    EXPECT_EQ(Pages(*panel), Three("pgIM"));
    EXPECT_EQ(panel->width(), 1020);
    TfrmIMMainForm& w = *panel->IMAddin()->MainForm();
    auto* band = dynamic_cast<TIMSingleInfoDisplayer*>(w.InfoDisplay());
    ASSERT_TRUE(band && band->Frame());
    ASSERT_TRUE(rig.pump([&] { return band->Frame()->lblName()->text().toStdString() == "王明"; }));
    EXPECT_FALSE(w.isVisible());
    // A start again brings the panel to the front.
    panel->HideBack();
    EXPECT_TRUE(state.Start());
    EXPECT_TRUE(panel->isVisible());
    // The tray: hidden, then shown again.
    TIMMessage dbl{WM_IM_TRAYICON, 0, WM_LBUTTONDBLCLK, 0};
    w.Tray()->DealTrayMessage(dbl);
    EXPECT_FALSE(panel->isVisible());
    w.Tray()->DealTrayMessage(dbl);
    EXPECT_TRUE(panel->isVisible());
    // Closing ends the logged-on state; the panel goes.
    QPointer<QWidget> alive = panel;
    panel->btnClose()->click();
    EXPECT_EQ(state.State(), tsInit);
    ASSERT_TRUE(rig.pump([&] { return alive.isNull(); }));
    TIMSysState::Quit();
    ReleaseInstanceMutex();
}
