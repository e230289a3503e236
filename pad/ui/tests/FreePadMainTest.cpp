// The pad main panel over a temporary installation, the real manager and
// model, and real offscreen windows: opening views and pages, component ids,
// a window freed by its own close handler, the dot commands, saving while
// closing, moving with the panel, and a picture of the panel with two
// component windows.

#include "pad/FreePadModel.h"
#include "pad/tests/PadTestKit.h"
#include "pad/ui/FormComposite.h"
#include "pad/ui/FreePadMain.h"
#include "pad/ui/PadCompositeHost.h"
#include "pad/ui/PadDialogs.h"
#include "pad/ui/PadPanelRules.h"
#include "pad/ui/ShortKeyDialogs.h"
#include "pad/ui/SkinControls.h"
#include "platform/gfx/Canvas.h"
#include "platform/ipc/Ipc.h"
#include "testkit/WaitFor.h"
#include "testkit/WhenModal.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace pad::ui {
namespace {

using namespace pad::testing;

// A frame that draws a small quote table, as a quote list would.
class QuoteFrame : public ICompositeFrame {
public:
    struct Row {
        const char *code, *name, *price, *change;
    };
    QuoteFrame(std::vector<Row> rows, std::vector<std::string>* commands)
        : rows_(std::move(rows)), commands_(commands) {
        widget_ = new Table(this);
    }
    ~QuoteFrame() override { delete widget_.data(); }
    QWidget* Widget() override { return widget_; }
    bool HasCurrentPage() override { return true; }
    quotedata::CodeData CurrentCode() override {
        quotedata::CodeData c;
        c.Clear();
        return c;
    }
    void FireSetCode(const quotedata::CodeData&) override {}
    void DoHQCommand(const std::string& name, const std::vector<std::string>& args) override {
        std::string line = name;
        for (const std::string& a : args)
            line += " " + a;
        commands_->push_back(line);
    }
    bool UndoPage() override { return false; }
    bool OfferKeyToWidgets(int) override { return false; }
    void OnFrameShow() override {}
    void OnFrameHide() override {}
    void LoadLayoutMonitor(int) override {}
    void SetFrameConfigPath(const std::string&, const std::string&) override {}
    quotedata::PageData PageRef() override { return {}; }
    void TakeLiveLayoutOf(ICompositeFrame& source) override { tookLayoutOf = &source; }
    ICompositeFrame* tookLayoutOf = nullptr;

private:
    class Table : public QWidget {
    public:
        explicit Table(QuoteFrame* f) : f_(f) {}

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.fillRect(rect(), Qt::black);
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
            const char* heads[] = {"代码", "名称", "最新", "涨跌"};
            const int cols[] = {6, 80, 160, 230};
            p.setPen(QColor(192, 192, 192));
            for (int i = 0; i < 4; ++i)
                p.drawText(cols[i], 16, QString::fromUtf8(heads[i]));
            int y = 36;
            for (const Row& r : f_->rows_) {
                const bool up = r.change[0] != '-';
                p.setPen(QColor(255, 255, 0));
                p.drawText(cols[0], y, QString::fromUtf8(r.code));
                p.drawText(cols[1], y, QString::fromUtf8(r.name));
                p.setPen(up ? QColor(255, 60, 60) : QColor(0, 230, 0));
                p.drawText(cols[2], y, QString::fromUtf8(r.price));
                p.drawText(cols[3], y, QString::fromUtf8(r.change));
                y += 20;
            }
        }

    private:
        QuoteFrame* f_;
    };
    std::vector<Row> rows_;
    std::vector<std::string>* commands_;
    QPointer<QWidget> widget_;
};

std::string PageXml(const std::string& name, const std::string& components) {
    return "<FreePadPage><PageInfo name=\"" + name + "\"/><ComponentsLayout>" + components +
           "</ComponentsLayout></FreePadPage>";
}

struct Panel : ::testing::Test {
    Installation inst;
    ZrPtr<TCompositeWidgetsMgr> mgr = zrMake<TCompositeWidgetsMgr>(TwoMonitors());
    ZrPtr<Principal> principal = zrMake<Principal>();
    Dialogs dialogs;
    Audit audit;
    std::unique_ptr<TPadCompositeHost> host;
    // Weak: a window may still ask for the page while the panel is going.
    QPointer<TfrmFreePadMain> panel;
    std::vector<std::string> commands;

    void SetUp() override {
        // The pad's named mutex lives in this test's own runtime folder.
        fs::create_directories(inst.tmp / "run");
        fs::permissions(inst.tmp / "run", fs::perms::owner_all);
        platform::ipc::setRuntimeDir(inst.tmp / "run");
        principal->rights = {"F_ZELMPAD"};
        mgr->SetPrincipal(principal.get());
        mgr->Dialogs = &dialogs;
        mgr->Audit = &audit;
        inst.tmp.write("etc/HQ/FPConfig.xml", R"(<R><Components><ComponentsGroup caption="行情">
            <Component name="FP0003" caption="报价" defwidth="300" defheight="200"
                initaction="HQCMD_TECHANALYZE" initparam="[ZELMCODE],KLine"/>
            <Component name="FP0004" caption="无布局"/></ComponentsGroup></Components></R>)");
        inst.tmp.write("etc/HQ/Frame/FP0003.hqc", "<Root/>");
        // The user's view "V": page A with a window on monitor 0 and one on
        // a monitor that is gone, page B empty.
        inst.tmp.write("user/Config/Views/ViewsConfig.xml",
                       R"(<FreePadViews><View name="ZelmPad"/><View name="V"/></FreePadViews>)");
        inst.tmp.write("user/Config/Views/ZelmPad/ViewConfig.xml",
                       R"(<FreePadView><ViewInfo name="ZelmPad"/><Pages><PageInfo name="Z"/></Pages></FreePadView>)");
        inst.tmp.write("user/Config/Views/ZelmPad/Z/PageConfig.xml", PageXml("Z", ""));
        inst.tmp.write(
            "user/Config/Views/V/ViewConfig.xml",
            R"(<FreePadView><ViewInfo name="V"/><Pages><PageInfo name="A"/><PageInfo name="B"/></Pages></FreePadView>)");
        inst.tmp.write("user/Config/Views/V/A/PageConfig.xml",
                       PageXml("A", R"(<Component name="FP0003_1" screenid="0" relatex="100" relatey="300"
                                         width="320" height="180"/>
                                      <Component name="FP0003_2" screenid="5" relatex="10" relatey="10"
                                         width="300" height="200"/>)"));
        inst.tmp.write("user/Config/Views/V/B/PageConfig.xml", PageXml("B", ""));
        inst.tmp.write("user/Config/FPConfig.xml", "<R/>");
        ASSERT_TRUE(mgr->Init(inst.etcHQ().string(), inst.userConfig().string(), inst.sysViews().string(),
                              inst.userViews().string()));
        mgr->SetFrameFactory(nullptr, inst.frames().string());

        host = std::make_unique<TPadCompositeHost>(*mgr);
        host->MakeFrame = [this](QWidget*, const PadWindowLink& link) -> std::unique_ptr<ICompositeFrame> {
            if (link.GUID == "1")
                return std::make_unique<QuoteFrame>(
                    std::vector<QuoteFrame::Row>{{"600000", "浦发银行", "7.52", "+0.08"},
                                                 {"600519", "贵州茅台", "1688.00", "-12.30"},
                                                 {"000001", "平安银行", "11.05", "+0.21"}},
                    &commands);
            return std::make_unique<QuoteFrame>(
                std::vector<QuoteFrame::Row>{{"399001", "深证成指", "10245.31", "+85.12"},
                                             {"000300", "沪深300", "3912.77", "-6.54"}},
                &commands);
        };
        mgr->RegisterFreePad(
            "FP0003",
            [this](const TFreePadInfo& i, widgets::TGraphicsFrameFactory*, TCompositeWidgetsMgr*) -> QWidget* {
                return TfrmSkinBaseForm::Make<TFormComposite>(
                    PadWindowLink{i.LayoutStyle, i.ViewName, i.PageName, i.FrameName, i.GUID}, host.get());
            });
        mgr->RegisterFreePad(
            "FP0004", [](const TFreePadInfo&, widgets::TGraphicsFrameFactory*, TCompositeWidgetsMgr*) -> QWidget* {
                return nullptr;
            });
        panel = TfrmSkinBaseForm::Make<TfrmFreePadMain>(*mgr, inst.userConfig().string());
        host->CurrentPage = [this] { return panel ? panel->CurrentPage() : nullptr; };
        panel->SetWindowRect(gfx::rectXYWH(200, 40, 700, 75));
        panel->show();
    }
    void TearDown() override {
        delete panel;
        QApplication::processEvents();
        platform::ipc::setRuntimeDir({});
    }
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (QWidget* w : panel->PageWindows())
            out.push_back(dynamic_cast<TFormComposite*>(w)->GUID);
        return out;
    }
    int audits(const std::string& key) {
        return int(
            std::count_if(audit.records.begin(), audit.records.end(), [&](const auto& r) { return r.first == key; }));
    }
};

TEST_F(Panel, AViewOpensOnlyWindowsOfPresentMonitorsAndOpeningDirtiesNothing) {
    // The panel holds the pad's named mutex.
    platform::ipc::NamedMutex other("MT_ZELMPAD");
    EXPECT_FALSE(other.tryLock());
    // The first show opened the default view.
    ASSERT_NE(panel->CurrentView(), nullptr);
    EXPECT_EQ(panel->CurrentView()->GetName(), "ZelmPad");
    ASSERT_TRUE(panel->OpenView("V"));
    ASSERT_NE(panel->CurrentPage(), nullptr);
    EXPECT_EQ(panel->CurrentPage()->GetName(), "A");
    EXPECT_EQ(ids(), std::vector<std::string>{"1"});
    EXPECT_EQ(panel->CurrentPage()->GetComponentCount(), 2);  // the absent monitor's layout stays
    EXPECT_FALSE(panel->CurrentView()->GetIsDirty());
    ASSERT_EQ(panel->PageButtons().size(), 2u);
    EXPECT_EQ(panel->PageButtons()[0]->State(), bsPushDown);
    EXPECT_EQ(audits("ZELMPAD\\SWITCHPAGE"), 2);  // the start view's page, then A

    // Another page hides the first one's windows and comes back to them.
    QWidget* w = panel->PageWindows().front();
    ASSERT_TRUE(panel->OpenPage("B"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(panel->OpenPage("missing"));
    EXPECT_EQ(panel->CurrentPage()->GetName(), "B");
    ASSERT_TRUE(panel->OpenPage("A"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(panel->CurrentView()->GetIsDirty());
}

TEST_F(Panel, APageSavedAtAnotherResolutionIsScaledToTheMonitorOfItsIndex) {
    inst.tmp.write("user/Config/Views/V/B/PageConfig.xml", R"(<FreePadPage><PageInfo name="B"/><ComponentsLayout>
        <Component name="FP0003_1" screenid="1" relatex="960" relatey="540" width="480" height="270"/>
        <Component name="FP0003_2" screenid="0" relatex="10" relatey="10" width="200" height="100"/>
        </ComponentsLayout><DispInfo><Disp screenid="1" resox="1920" resoy="1080"/></DispInfo></FreePadPage>)");
    std::string err;
    mgr->UsrViews()->LoadViewsDir(inst.userViews().string(), err);
    ASSERT_TRUE(panel->OpenView("V"));
    ASSERT_TRUE(panel->OpenPage("B"));
    ZrPtr<IComponentsLayoutInfo> scaled = panel->CurrentPage()->GetComponentInfoByIndex(0);
    ASSERT_NE(scaled->GetComposite(), nullptr);
    TWindowPlacement want;
    ASSERT_TRUE(mgr->LayoutToPlacementEx(*scaled, {1, 1920, 1080}, {1, 1280, 1024}, want));
    const QRect got = scaled->GetComposite()->geometry();
    EXPECT_EQ(gfx::rectXYWH(got.x(), got.y(), got.width(), got.height()), want.rcNormalPosition);
    EXPECT_EQ(want.rcNormalPosition.width(), 320);  // 480 * 1280 / 1920
    // The switch is audited under the name asked for.
    EXPECT_EQ(audit.records.back(), (std::pair<std::string, std::string>{"ZELMPAD\\SWITCHPAGE", "B"}));
}

TEST_F(Panel, NewComponentsTakeTheLowestFreeIdAndAWindowClosedByItselfIsFreedAfterItsCloseEvent) {
    ASSERT_TRUE(panel->OpenView("V"));
    ASSERT_TRUE(panel->OpenPage("B"));
    TFormComposite* first = panel->CreateComponent("FP0003");
    TFormComposite* second = panel->CreateComponent("FP0003");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ids(), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(panel->CurrentPage()->GetSelfIsDirty());
    EXPECT_EQ(first->Caption(), "报价.1");  // the window's own title rule

    // The window's own close handler removes its layout, which frees the
    // window: it must live until its close event has returned.
    QPointer<TFormComposite> gone = first;
    EXPECT_TRUE(first->close());
    EXPECT_FALSE(gone.isNull());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(ids(), std::vector<std::string>{"2"});
    TFormComposite* again = panel->CreateComponent("FP0003");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GUID, "1");
    EXPECT_EQ(audits("ZELMPAD\\CREATECOMPONENT"), 3);
}

TEST_F(Panel, ANewComponentRunsItsInitialActionWithTheCurrentCode) {
    ASSERT_TRUE(panel->OpenView("V"));
    ASSERT_TRUE(panel->OpenPage("B"));
    commands.clear();
    ASSERT_NE(panel->CreateComponent("FP0003"), nullptr);
    panel->CurrentCodeData = [] {
        quotedata::CodeData c;
        c.Clear();
        c.SetZelmCode("600000.SH");
        return c;
    };
    ASSERT_NE(panel->CreateComponent("FP0003"), nullptr);
    // Without a code the parameter stays as written.
    EXPECT_EQ(commands,
              (std::vector<std::string>{"HQCMD_TECHANALYZE [ZELMCODE] KLine", "HQCMD_TECHANALYZE 600000.SH KLine"}));
}

// A page's windows open on the code and layout page their layout infos
// saved, as a new component opens on the current code (a page read from a
// page file shows its components as they were exported).
TEST_F(Panel, APagesWindowsOpenOnTheirSavedCodeAndLayoutPage) {
    inst.tmp.write("user/Config/Views/V/B/PageConfig.xml",
                   PageXml("B", R"(<Component name="FP0003_1" screenid="0" relatex="10" relatey="10" width="300"
                                     height="200"><CodeData t="1"><ZelmCode>600519.SH</ZelmCode><SectorName/>
                                     </CodeData><PageData pagegroup="KLine" pageid="3"/></Component>)"));
    std::string err;
    mgr->UsrViews()->LoadViewsDir(inst.userViews().string(), err);
    ASSERT_TRUE(panel->OpenView("V"));
    commands.clear();
    ASSERT_TRUE(panel->OpenPage("B"));
    EXPECT_EQ(commands, (std::vector<std::string>{"HQCMD_TECHANALYZE 600519.SH KLine", "HQCMD_LOADLAYOUT KLine 3"}));
    // Back on a page whose windows exist, nothing runs again.
    ASSERT_TRUE(panel->OpenPage("A"));
    ASSERT_TRUE(panel->OpenPage("B"));
    EXPECT_EQ(commands.size(), 2u);
}

TEST_F(Panel, PagesAreRenamedOnlyToFreeLegalNamesAndADeletedCurrentViewGivesWayToTheStartView) {
    ASSERT_TRUE(panel->OpenView("V"));
    dialogs.boxes.clear();
    dialogs.inputs = {"B", "a/b", std::string(51, 'x'), " ", "新"};
    panel->RenamePageAt(0);
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"页面名“B”与现有页面有重名!", "页面名不能包含 \\ / : * ? \" < > |",
                                        "页面名不能大于50字符!", "页面名不能是空的!"}));
    EXPECT_EQ(panel->PageButtons()[0]->text().toStdString(), "新");
    EXPECT_EQ(panel->CurrentPage()->GetName(), "新");

    // The view's name box refuses the blank name and another view's name.
    dialogs.boxes.clear();
    dialogs.inputs = {"ViewBlank", "ZelmPad", "W"};
    panel->RenameCurrentView();
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"视图名称不能是 ViewBlank", "视图名“ZelmPad”与现有视图重名!"}));
    EXPECT_EQ(panel->CurrentView()->GetName(), "W");
    dialogs.inputs = {"V"};
    panel->RenameCurrentView();  // back to its own name

    dialogs.answers = {TPadMsgResult::No};
    panel->DeleteView("V");
    EXPECT_EQ(panel->CurrentView()->GetName(), "V");
    panel->DeleteView("V");
    EXPECT_FALSE(fs::exists(inst.userViews() / "V"));
    ASSERT_NE(panel->CurrentView(), nullptr);
    EXPECT_EQ(panel->CurrentView()->GetName(), "ZelmPad");
    EXPECT_EQ(mgr->UsrViews()->GetViewCount(), 1);
}

TEST_F(Panel, ACopiedComponentTakesTheSourcesSettingsAndSize) {
    ASSERT_TRUE(panel->OpenView("V"));
    ASSERT_TRUE(panel->OpenPage("B"));
    TFormComposite* source = panel->CreateComponent("FP0003");
    ASSERT_NE(source, nullptr);
    source->SetWindowRect(gfx::rectXYWH(100, 100, 333, 222));
    inst.tmp.write("user/Config/Views/V/B/FP0003_1/SerializeProp.xml", "<mine/>");
    panel->CopyComponent(source);
    ASSERT_EQ(ids(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(inst.tmp.read("user/Config/Views/V/B/FP0003_2/SerializeProp.xml"), "<mine/>");
    auto* copied = dynamic_cast<TFormComposite*>(panel->PageWindows()[1]);
    const gfx::Rect copy = copied->WindowRect();
    EXPECT_EQ(copy.width(), 333);
    EXPECT_EQ(copy.height(), 222);
    // The copy's frame starts from what the source's frame shows now.
    EXPECT_EQ(dynamic_cast<QuoteFrame*>(copied->Frame())->tookLayoutOf, source->Frame());
    // A window that is not a component of the catalogue is not copied.
    panel->CopyComponent(panel);
    EXPECT_EQ(dialogs.texts().back(), "复制组件发生异常：组件不存在！");
}

TEST_F(Panel, ComponentsThatCannotBeMadeShowWhyAndAreStillAudited) {
    ASSERT_TRUE(panel->OpenView("V"));
    EXPECT_EQ(panel->CreateComponent("FP0004"), nullptr);
    EXPECT_EQ(dialogs.texts().back(), "创建组件失败！");
    EXPECT_EQ(audits("ZELMPAD\\CREATECOMPONENT"), 1);

    // Without any pad screen right nothing is created.
    principal->rights.clear();
    delete panel;
    panel = TfrmSkinBaseForm::Make<TfrmFreePadMain>(*mgr, inst.userConfig().string());
    ASSERT_TRUE(panel->OpenView("V"));
    EXPECT_TRUE(panel->PageWindows().empty());  // no permitted monitor at all
    EXPECT_EQ(panel->CreateComponent("FP0003"), nullptr);
    EXPECT_EQ(dialogs.texts().back(), "您没有权限创建组件！");
}

TEST(PadPanelRules, DotCommandsAndLowestFreeIds) {
    struct Case {
        const char* text;
        std::optional<TDotCommand::Kind> kind;
        int number;
    } cases[] = {
        {"..3", TDotCommand::OpenPage, 3},
        {".0", TDotCommand::ActivateWindow, 0},
        {".12", TDotCommand::ActivateWindow, 12},
        {".a", std::nullopt, 0},
        {"..", std::nullopt, 0},
        {".", std::nullopt, 0},
        {"3", std::nullopt, 0},
        {".3x", std::nullopt, 0},
        {"..-1", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::optional<TDotCommand> got = ParseDotCommand(c.text);
        ASSERT_EQ(got.has_value(), c.kind.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->kind, *c.kind) << c.text;
            EXPECT_EQ(got->number, c.number) << c.text;
        }
    }
    EXPECT_EQ(LowestFreeComponentID({}), "1");
    EXPECT_EQ(LowestFreeComponentID({"2", "abc", "1", "4"}), "3");
}

TEST_F(Panel, DotCommandsOpenPagesAndDeletingTheCurrentPageOpensTheLast) {
    ASSERT_TRUE(panel->OpenView("V"));
    panel->RunDotCommand("..2");
    EXPECT_EQ(panel->CurrentPage()->GetName(), "B");
    EXPECT_TRUE(panel->CurrentView()->GetSelfIsDirty());
    panel->RunDotCommand(".a");
    panel->RunDotCommand("..9");  // beyond the pages: nothing
    EXPECT_EQ(panel->CurrentPage()->GetName(), "B");

    panel->NewPage();
    EXPECT_EQ(panel->CurrentPage()->GetName(), "页1");
    ASSERT_TRUE(panel->OpenPage("A"));
    panel->DeleteCurrentPageAt(0);  // confirmed with Yes
    EXPECT_EQ(panel->CurrentPage()->GetName(), "页1");
    EXPECT_EQ(panel->PageButtons().size(), 2u);
    EXPECT_FALSE(fs::exists(inst.userViews() / "V/A"));
}

// The page and services menus: the settings dialog writes the manager and
// the panel takes its options again; the short-key view lists one entry per
// monitor; "关于" runs command 102. Each dialog runs while the panel is
// off the top, and the panel is on top again afterwards.
TEST_F(Panel, MenuDialogsRunBelowThePanelsTopAndTheirAnswersReachTheManager) {
    auto triggerTag = [](QMenu* menu, int tag) {
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->menu() && a->data().toInt() == tag)
                return a->trigger(), true;
        return false;
    };
    std::vector<std::string> shown;
    panel->ExecModal = [&](QDialog& dlg) {
        shown.push_back(dlg.windowTitle().toStdString());
        if (auto* settings = dynamic_cast<TfrmFreePadSetting*>(&dlg)) {
            settings->yes[0]->setChecked(true);  // LinkWindow
            settings->yes[2]->setChecked(true);  // HideCaption
            settings->btnOKClick();
            return int(QDialog::Accepted);
        }
        if (auto* view = dynamic_cast<TfrmShortKeyView*>(&dlg)) {
            // "系统": nine fixed entries and one per monitor of the two.
            EXPECT_EQ(view->tvShortKeyList->topLevelItem(0)->childCount(), 9 + 2);
        }
        return int(QDialog::Rejected);
    };
    std::vector<int> ran;
    panel->RunCommand = [&](int id) { ran.push_back(id); };
    mgr->LinkWindow = false;
    ASSERT_TRUE(triggerTag(panel->BuildPageMenu(), 5));
    EXPECT_TRUE(mgr->LinkWindow);
    EXPECT_TRUE(mgr->HideCaption);
    EXPECT_TRUE(panel->HideFreePadTitleBar());
    ASSERT_TRUE(triggerTag(panel->BuildPageMenu(), 6));
    ASSERT_TRUE(triggerTag(panel->BuildServicesMenu(), 46));
    EXPECT_EQ(ran, (std::vector<int>{102}));
    EXPECT_EQ(shown, (std::vector<std::string>{"设置", "快捷键查看"}));

    // Without the test's answer the dialog runs modally while the panel is
    // not on top; it is on top again afterwards.
    panel->ExecModal = nullptr;
    bool topmostWhileShown = true;
    QTimer::singleShot(0, [&] {
        topmostWhileShown = panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (QWidget* d = QApplication::activeModalWidget())
            static_cast<QDialog*>(d)->reject();
    });
    panel->ShowShortKeyView();
    EXPECT_FALSE(topmostWhileShown);
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel->isVisible());
}

// The panel freed while its short-key view is up (the program closing it
// meanwhile) frees the view once and is not put back on top after it.
TEST_F(Panel, ThePanelFreedWhileItsDialogIsUpIsNotTouchedAfter) {
    QPointer<TfrmFreePadMain> shown(panel);
    bool asked = false;
    testkit::whenModal([&](QWidget* AModal) {
        asked = dynamic_cast<TfrmShortKeyView*>(AModal) != nullptr;
        delete panel;
        panel = nullptr;
    });
    shown->ShowShortKeyView();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(shown);
}

// A page button's menu opens without a loop: the panel freed while it is
// open takes the menu with it, once.
TEST_F(Panel, ThePanelFreedWhileAPageMenuIsOpenFreesTheMenuOnce) {
    ASSERT_TRUE(panel->OpenView("V"));
    ASSERT_FALSE(panel->PageButtons().empty());
    QPointer<TfrmFreePadMain> shown(panel);
    QPointer<QWidget> menu;
    testkit::whenPopup([&](QWidget* APopup) {
        menu = APopup;
        delete panel;
        panel = nullptr;
    });
    QTest::mouseClick(panel->PageButtons().front(), Qt::RightButton);
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !shown;
    }));
    EXPECT_FALSE(menu);
}

TEST_F(Panel, PagesAreReorderedOnlyByAPermutation) {
    ASSERT_TRUE(panel->OpenView("V"));
    panel->SetPageOrder({"A", "A"});  // would lose B
    panel->SetPageOrder({"A"});
    EXPECT_EQ(panel->CurrentView()->GetPageByIndex(0)->GetName(), "A");
    EXPECT_FALSE(panel->CurrentView()->GetSelfIsDirty());
    panel->SetPageOrder({"B", "A"});
    EXPECT_EQ(panel->CurrentView()->GetPageByIndex(0)->GetName(), "B");
    EXPECT_EQ(panel->PageButtons()[0]->text().toStdString(), "B");
    EXPECT_TRUE(panel->CurrentView()->GetSelfIsDirty());
}

TEST_F(Panel, ASaveThatFailsWhileClosingKeepsThePanelTheDirtyViewAndItsBackup) {
    ASSERT_TRUE(panel->OpenView("V"));
    panel->NewPage();
    ASSERT_TRUE(panel->CurrentView()->GetIsDirty());
    // The views list cannot be written: a folder stands where the file goes.
    fs::remove(inst.userViews() / "ViewsConfig.xml");
    fs::create_directories(inst.userViews() / "ViewsConfig.xml");
    EXPECT_FALSE(panel->close());
    EXPECT_TRUE(panel->isVisible());
    ASSERT_NE(panel->CurrentView(), nullptr);
    EXPECT_TRUE(panel->CurrentView()->GetIsDirty());
    EXPECT_EQ(dialogs.texts().back(), "视图 V 保存失败");
    EXPECT_TRUE(fs::exists(inst.userViews() / "V_bak/ViewConfig.xml"));
    EXPECT_EQ(audits("ZELMPAD\\CLOSEWNDPAD"), 0);

    // Once it can be written, closing saves and goes.
    fs::remove(inst.userViews() / "ViewsConfig.xml");
    EXPECT_TRUE(panel->close());
    EXPECT_EQ(panel->CurrentView(), nullptr);
    EXPECT_TRUE(fs::exists(inst.userViews() / "V/页1/PageConfig.xml"));
    EXPECT_FALSE(fs::exists(inst.userViews() / "V_bak"));
    EXPECT_EQ(audits("ZELMPAD\\CLOSEWNDPAD"), 1);
}

TEST_F(Panel, AnUnnamedDirtyViewAsksForANameAndCancelKeepsThePanel) {
    inst.tmp.write("user/Config/Views/ViewsConfig.xml",
                   R"(<FreePadViews><View name="V"/><View name="ViewBlank"/></FreePadViews>)");
    inst.tmp.write("user/Config/Views/ViewBlank/ViewConfig.xml",
                   R"(<FreePadView><ViewInfo name="ViewBlank"/><Pages><PageInfo name="P"/></Pages></FreePadView>)");
    inst.tmp.write("user/Config/Views/ViewBlank/P/PageConfig.xml", PageXml("P", ""));
    std::string err;
    mgr->UsrViews()->LoadViewsDir(inst.userViews().string(), err);
    ASSERT_TRUE(panel->OpenView("ViewBlank"));
    panel->NewPage();
    dialogs.inputs = {std::nullopt};
    EXPECT_FALSE(panel->close());
    EXPECT_TRUE(panel->isVisible());
    // A name that clashes asks to overwrite; No, then a fresh name saves.
    dialogs.inputs = {"V", "Mine"};
    dialogs.answers = {TPadMsgResult::No};
    EXPECT_TRUE(panel->CloseCurrentView(true));
    EXPECT_TRUE(fs::exists(inst.userViews() / "Mine/ViewConfig.xml"));
    EXPECT_TRUE(fs::exists(inst.userViews() / "V/ViewConfig.xml"));
}

TEST_F(Panel, ANewDefaultViewSavedOverTheOldOneKeepsItsOwnFolder) {
    fs::create_directories(inst.sysViews());
    fs::copy_file(fs::path(PAD_BUILD_DIR) / "etc/HQ/Views/ViewBlank.kvxt", inst.sysViews() / "ViewBlank.kvxt");
    panel->OpenStartView(true);  // "新建ZelmPad": made over the user's old "ZelmPad"
    ASSERT_NE(panel->CurrentView(), nullptr);
    EXPECT_EQ(panel->CurrentView()->GetName(), "ZelmPad");
    panel->NewPage();
    ASSERT_TRUE(panel->CloseCurrentView(false));
    // The old entry shared the folder: it leaves the list, the folder stays.
    EXPECT_TRUE(fs::exists(inst.userViews() / "ZelmPad/ViewConfig.xml"));
    EXPECT_TRUE(fs::exists(inst.userViews() / "ZelmPad/页2/PageConfig.xml"));
    EXPECT_TRUE(fs::exists(inst.userViews() / "ZelmPad/页1/PageConfig.xml"));  // unchanged, not rewritten
    int named = 0;
    for (int i = 0; i < mgr->UsrViews()->GetViewCount(); ++i)
        named += mgr->UsrViews()->GetViewByIndex(i)->GetName() == "ZelmPad";
    EXPECT_EQ(named, 1);
}

TEST_F(Panel, WindowsOfTheCurrentPageMoveWithThePanelAndTheMenuButtonsOpenMenusNotDrags) {
    // The two menu buttons keep their places from the right edge.
    const gfx::Rect comp = panel->ComponentMenuButtonRect(), page = panel->PageMenuButtonRect();
    EXPECT_EQ(comp.width(), 51);
    EXPECT_EQ(page.right, comp.left - 5);
    EXPECT_EQ(comp.top, 2);
    EXPECT_EQ(comp.bottom, 33);
    const gfx::Rect win = panel->WindowRect();
    panel->NcLButtonDown(HTCAPTION, {win.left + comp.left + 10, win.top + 10});
    EXPECT_FALSE(panel->Dragging());
    EXPECT_EQ(panel->MenuButtonAt({page.left + 1, 20}), 1);
    EXPECT_EQ(panel->MenuButtonAt({page.right + 1, 20}), 0);  // the gap between them

    ASSERT_TRUE(panel->OpenView("V"));
    QWidget* w = panel->PageWindows().front();
    const QPoint before = w->pos();
    panel->MoveFreePadWithMainForm = true;
    panel->BeginPanelDrag();
    gfx::Rect r = panel->WindowRect().offset(30, 12);
    panel->PanelMovedTo(r.topLeft());
    EXPECT_EQ(w->pos(), before + QPoint(30, 12));
}

TEST_F(Panel, MenusShownDuringASkinnedPopupWearTheSkinnedFrameOnlyWhileThePanelLives) {
    // A menu with a style of its own that gives it a 3-pixel frame.
    struct FramedStyle : QProxyStyle {
        int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
            return m == PM_MenuPanelWidth ? 3 : QProxyStyle::pixelMetric(m, o, w);
        }
    } framed;
    QMenu menu;
    menu.setStyle(&framed);
    menu.addAction(QStringLiteral("一"));
    menu.addAction(QStringLiteral("二二"));
    TfrmSkinMgr& skin = TfrmSkinMgr::Instance();
    // Shows the menu as a skinned popup's sub-menu or as a plain menu; the
    // size it shows at and its panel frame.
    const auto show = [&](bool duringSkinnedPopup) {
        skin.LHPMenuShow = duringSkinnedPopup;
        menu.popup(QPoint(300, 300));
        const std::pair<QSize, int> shown{menu.size(),
                                          menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu)};
        menu.hide();
        skin.LHPMenuShow = false;
        return shown;
    };
    const auto [plainSize, plainFrame] = show(false);
    ASSERT_EQ(plainFrame, 3);
    const auto [skinnedSize, skinnedFrame] = show(true);
    EXPECT_EQ(skinnedFrame, 0);
    EXPECT_LT(skinnedSize.width(), plainSize.width());
    EXPECT_LT(skinnedSize.height(), plainSize.height());
    // The same menu shown plainly again has its own frame back.
    EXPECT_EQ(show(false), std::make_pair(plainSize, plainFrame));

    // A menu still wearing the frame gets its own back when the panel goes,
    // and none takes the frame after.
    show(true);
    delete panel;
    panel = nullptr;
    EXPECT_EQ(menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu), plainFrame);
    EXPECT_EQ(show(true), std::make_pair(plainSize, plainFrame));
}

// The panel with two component windows, composed as they lie on the
// desktop, written to the build folder for a look.
TEST_F(Panel, PictureOfThePanelWithTwoComponentWindows) {
    ASSERT_TRUE(panel->OpenView("V"));
    panel->NewPage();
    panel->CursorPosOverride = gfx::Point{200, 130};
    TFormComposite* a = panel->CreateComponent("FP0003");
    panel->CursorPosOverride = gfx::Point{520, 130};
    TFormComposite* b = panel->CreateComponent("FP0003");
    ASSERT_TRUE(a && b);
    QApplication::processEvents();
    QImage desk(860, 360, QImage::Format_RGB32);
    desk.fill(QColor(58, 110, 165));
    QPainter p(&desk);
    for (QWidget* w : {static_cast<QWidget*>(panel), static_cast<QWidget*>(a), static_cast<QWidget*>(b)})
        p.drawPixmap(w->x() - 180, w->y() - 30, w->grab());
    p.end();
    const fs::path out = fs::path(PAD_BUILD_DIR) / "pad_main_panel.png";
    ASSERT_TRUE(desk.save(QString::fromStdString(out.string())));
    // The title bars and the tables drew something other than the desktop.
    EXPECT_NE(desk.pixel(a->x() - 180 + 20, a->y() - 30 + 60), desk.pixel(5, 5));
}

}  // namespace
}  // namespace pad::ui
