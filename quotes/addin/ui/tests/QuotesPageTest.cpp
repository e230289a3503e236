// The quotes add-in with its real windows over a temporary installation and
// user folder, offscreen: the quotes page made by "KLINE" with its frame,
// the page's key commands and published properties, the market list, the
// short-term alert window and index bar, and the whole life of the add-in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>

#include "core/contracts/ILog.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "pad/CompositeWidgetsMgr.h"
#include "pad/ui/FormComposite.h"
#include "quotes/addin/tests/AddinFakes.h"
#include "quotes/addin/uZrHQTestAddIn.h"
#include "quotes/addin/ui/FormHQ.h"
#include "quotes/addin/ui/QuotesAddinUi.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/minute/MinuteStartup.h"
#include "shell/uZrFormHandler.h"
#include "shell/uZrLoadStaticAddIns.h"
#include "testkit/Paths.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/commands/UHQCommands.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/framewin/FrameWindow.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/tabs/GPPage.h"

namespace quotes::addin::test {
namespace {

namespace fs = std::filesystem;

// A master page whose page area and status bar are real widgets.
class UiMaster : public Master {
public:
    QWidget window;
    QWidget* area = new QWidget(&window);
    QWidget* status = new QWidget(&window);
    UiMaster() {
        window.resize(1000, 700);
        area->setGeometry(0, 0, 1000, 640);
        status->setGeometry(0, 640, 1000, 30);
    }
    ZrHandle GetMasterPageHandle() override { return reinterpret_cast<ZrHandle>(area); }
    ZrHandle GetStatusBarHandle() override { return reinterpret_cast<ZrHandle>(status); }
};

class UiContext : public Context {
public:
    UiMaster* master = nullptr;
    ZrHandle GetMasterPageHandle() override { return master ? master->GetMasterPageHandle() : 0; }
};

struct QuotesPage : ::testing::Test {
    testkit::TempDir root{"hqpage"};
    ZrPtr<UiContext> context = zrMake<UiContext>();
    ZrPtr<UiMaster> master = zrMake<UiMaster>();
    ZrPtr<zrfakes::Principal> principal = zrMake<zrfakes::Principal>();
    ZrPtr<TZrHQTestAddIn> addIn;

    void SetUp() override {
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        registerStartupMinuteCharts();
        fs::create_directories(root / "install/etc/HQ/Frame");
        fs::create_directories(root / "install/bin");
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        // The short-term alert window's layout exists; the quotes frame's
        // layout file is looked up by the factory.
        root.write("install/etc/HQ/Frame/FP0010.hqc", "<Root/>");
        // The quotes frame's layout is the one the installation ships.
        fs::copy_file(testkit::sourceDir() / "etc/HQ/Frame/FP0001.hqc", root / "install/etc/HQ/Frame/FP0001.hqc");
        // So is the pad's blank view, from which the pad makes its first view.
        fs::create_directories(root / "install/etc/HQ/Views");
        fs::copy_file(testkit::binDir().parent_path() / "etc/HQ/Views/ViewBlank.kvxt",
                      root / "install/etc/HQ/Views/ViewBlank.kvxt");
        platform::paths::setInstallRoot(root / "install");
        platform::paths::setUserDir(root / "user");
        platform::ipc::setRuntimeDir(root / "run");
        context->cache = zrMake<Cache>();
        context->commands = zrMake<Commands>();
        context->configuration = zrMake<zrfakes::Configuration>();
        context->user = zrMake<zrfakes::User>("S");
        context->session = zrMake<zrfakes::Session>();
        context->principal = principal;
        context->master = master.get();
        context->masterPages.push_back(master);
        addIn = zrMake<TZrHQTestAddIn>(kAddinDescription);
        ui::InstallQuotesAddinUi(*addIn);
        addIn->Ui().MessageBox = [this](const std::string& t, const std::string& c, THQBoxKind) {
            boxes.push_back(c + ": " + t);
            return false;
        };
        addIn->SetContext(context.get());
        addIn->RegisterCommands();
        addIn->RegisterAutoEvents();
    }
    void TearDown() override {
        // The shell's page list holds its pages weakly; the double lets go.
        context->pages->active = nullptr;
        addIn->UnRegisterCommands();
        addIn->AddinFinalization();
        addIn->SetContext(nullptr);
        addIn = nullptr;
        QApplication::processEvents();
        platform::ipc::setRuntimeDir({});
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
    }
    ui::TFormHQ* page() {
        return dynamic_cast<ui::TFormHQ*>(
            zrCacheGet<IHQFormPage>(context->cache.get(), ::widgets::kQuotesFormKey).get());
    }
    std::vector<std::string> boxes;
};

TEST_F(QuotesPage, KLineMakesThePageWithItsFrameAndKeepsTheCode) {
    context->current = "600000.SH";
    master->window.show();
    context->commands->DoCommand(10001, nullptr);
    ui::TFormHQ* p = page();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(context->commands->ran, (std::vector<std::uint32_t>{10001, 10000}));
    EXPECT_EQ(context->pages->active.get(), static_cast<IZrChildPage*>(p));
    EXPECT_EQ(context->current, "600000.SH");
    EXPECT_EQ(p->parentWidget(), master->area);
    ASSERT_NE(p->GetFrameEx(), nullptr);
    EXPECT_EQ(p->GetFrameEx()->FInfo.FrameName, "FP0001");
    ASSERT_NE(p->FrameWindow(), nullptr);
    EXPECT_EQ(p->FrameWindow()->geometry(), p->rect());
    EXPECT_EQ(addIn->PadManager()->ActiveHQForm(), p);
    // The frame shows the intraday page of the code.
    ASSERT_NE(p->GetFrameEx()->CurPage(), nullptr);
    EXPECT_EQ(p->GetFrameEx()->CurPage()->PageType(), ::widgets::PageTypes::ptMinute);
    EXPECT_EQ(p->GetFrameEx()->CurPage()->CurrentCode(), "600000.SH");
    // The frame factory is in the cache for the frames' users.
    EXPECT_EQ(zrCacheObject<::widgets::TGraphicsFrameFactory>(context.get(), "TGraphicsFrameFactory"),
              addIn->FrameFactory());
    // The index bar fills the status bar, which grew to 47.
    ASSERT_NE(addIn->IndexBar(), nullptr);
    EXPECT_EQ(master->status->height(), 47);
    QApplication::processEvents();
    const QImage shot = master->window.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QString::fromStdString((testkit::binDir().parent_path() / "quotes-page.png").string()));
    // The K-line view of the same code.
    p->GetFrameEx()->DoHQCommand(kTechAnalyze, {ZrVariant(std::string("600000.SH")), ZrVariant(std::string("KLine"))});
    QApplication::processEvents();
    EXPECT_EQ(p->GetFrameEx()->CurPage()->PageType(), ::widgets::PageTypes::ptKLine);
    master->window.grab().toImage().save(
        QString::fromStdString((testkit::binDir().parent_path() / "quotes-page-kline.png").string()));
}

// The layouts' menu entries and toolbar buttons bound to "[form]" reach the
// page that shows the frame: the chart's "K线图" opens the K-line.
TEST_F(QuotesPage, AChartMenuEntryBoundToThePageRunsOnIt) {
    context->current = "600000.SH";
    master->window.show();
    context->commands->DoCommand(10001, nullptr);
    ui::TFormHQ* p = page();
    ASSERT_NE(p, nullptr);
    ::widgets::TGraphicsFrameEx* frame = p->GetFrameEx();
    EXPECT_EQ(frame->QuoteForm(), static_cast<core::rtti::TPublished*>(p));
    auto* chart = dynamic_cast<::widgets::THQBaseWidget*>(frame->GetGraphicsByID(11));
    ASSERT_NE(chart, nullptr);
    p->FrameWindow()->PopupMenuHook = [](const std::vector<::widgets::TMenuItem>& items, gfx::Point) {
        for (const ::widgets::TMenuItem& item : items)
            if (item.Caption == "K线图")
                return item.Command;
        return 0;
    };
    chart->PopupMenu(0, 0);
    QApplication::processEvents();
    ASSERT_NE(frame->CurPage(), nullptr);
    EXPECT_EQ(frame->CurPage()->PageType(), ::widgets::PageTypes::ptKLine);
}

TEST_F(QuotesPage, SecurityAndKeyCommands) {
    context->commands->DoCommand(10000, nullptr);
    ui::TFormHQ* p = page();
    ASSERT_NE(p, nullptr);
    // Any code is taken, even one the frame has no page for.
    EXPECT_TRUE(p->DoSecurityCommand("NOSUCH.XX"));
    EXPECT_EQ(context->current, "NOSUCH.XX");
    EXPECT_TRUE(p->DoSectorCommand("我的自选股"));
    // Backspace with no history clears the page and runs 900; Escape leaves
    // the key to the shell.
    context->commands->ran.clear();
    EXPECT_TRUE(p->DoCommand(8));
    EXPECT_EQ(context->commands->ran, std::vector<std::uint32_t>{900});
    EXPECT_EQ(p->GetFrameEx()->CurPage(), nullptr);
    // Escape goes back to the page the history still holds, then, with
    // nothing left, clears the page and leaves the key to the shell.
    EXPECT_TRUE(p->DoCommand(27));
    EXPECT_NE(p->GetFrameEx()->CurPage(), nullptr);
    EXPECT_FALSE(p->DoCommand(27));
    EXPECT_EQ(p->GetFrameEx()->CurPage(), nullptr);
    EXPECT_FALSE(p->DoCommand(13));
    EXPECT_EQ(context->commands->ran.size(), 1u);
}

TEST_F(QuotesPage, AClosedPageIsMadeAgainWithItsFrame) {
    context->commands->DoCommand(10000, nullptr);
    QPointer<ui::TFormHQ> first = page();
    ASSERT_NE(first, nullptr);
    context->pages->active = nullptr;
    first->close();
    EXPECT_EQ(page(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    context->commands->DoCommand(10001, nullptr);
    ASSERT_NE(page(), nullptr);
    EXPECT_NE(page()->GetFrameEx(), nullptr);
}

TEST_F(QuotesPage, TheUserMessageRenumbersTheSectorKeys) {
    context->commands->DoCommand(10000, nullptr);
    ui::TFormHQ* p = page();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(context->commands->GetCommandByID(21500), nullptr);
    context->cache->userRoot->subs.push_back(zrMake<Sector>("我的板块"));
    ::widgets::PostUserMessage(p);
    QApplication::processEvents();
    TZrCommand* key = context->commands->GetCommandByID(21500);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Caption(), "061 我的板块");
}

TEST_F(QuotesPage, PublishedPropertiesRunTheirActions) {
    context->commands->DoCommand(10000, nullptr);
    ui::TFormHQ* p = page();
    ASSERT_NE(p, nullptr);
    auto& reg = core::rtti::PublishedClasses();
    context->commands->ran.clear();
    // Writing False runs the command like True.
    EXPECT_TRUE(reg.SetProp(*p, "News_DSTX", core::rtti::TPropValue(std::int64_t(0))));
    EXPECT_TRUE(reg.SetProp(*p, "news_tzyd", core::rtti::TPropValue(std::int64_t(1))));
    EXPECT_TRUE(reg.SetProp(*p, "CustomersList", core::rtti::TPropValue(std::int64_t(1))));
    EXPECT_EQ(context->commands->ran, (std::vector<std::uint32_t>{21302, 21301, 22017}));
    EXPECT_EQ(reg.GetProp(*p, "News_DSTX"), core::rtti::TPropValue(std::int64_t(0)));
    // Texts are kept; the sector to delete from needs a current sector.
    EXPECT_TRUE(reg.SetProp(*p, "DelFromUserSector", core::rtti::TPropValue(std::string("x"))));
    EXPECT_EQ(reg.GetProp(*p, "DelFromUserSector"), core::rtti::TPropValue(std::string("x")));
    EXPECT_EQ(reg.GetProp(*p, "DefaultStyle"), core::rtti::TPropValue(std::string("ZelmDefault")));
    EXPECT_FALSE(reg.SetProp(*p, "IsUserSector", core::rtti::TPropValue(std::int64_t(1))));
    // ShowMsg answers twice the id.
    std::vector<std::string> shown;
    p->MessageBoxHook = [&](const std::string& t, const std::string& c) { shown.push_back(c + "|" + t); };
    const auto* method = reg.ClassOf(*p)->FindMethod("ShowMsg");
    ASSERT_NE(method, nullptr);
    const core::rtti::TPropValue args[] = {std::string("hello"), std::int64_t(21)};
    EXPECT_EQ(method->Invoke(*p, args), core::rtti::TPropValue(42.0));
    EXPECT_EQ(shown, std::vector<std::string>{"hello|hello"});
    // The test layout adds one plain widget that fills the frame.
    const std::size_t before = p->GetFrameEx()->Objects().size();
    const auto* test = reg.ClassOf(*p)->FindMethod("LoadTestLayOut");
    ASSERT_NE(test, nullptr);
    test->Invoke(*p, {});
    ASSERT_EQ(p->GetFrameEx()->Objects().size(), before + 1);
}

// The command service double: makes a recording page as the real one makes
// the quotes page.
class RecordingFrame : public ::widgets::IHQCommandFrame {
public:
    std::vector<std::vector<std::string>> ran;
    bool DoHQCommand(const std::string& AName, const std::vector<ZrVariant>& AParams) override {
        std::vector<std::string> r{AName};
        for (const ZrVariant& v : AParams)
            r.push_back(std::get<std::string>(v));
        ran.push_back(r);
        return true;
    }
    void SetCurrentSector(const std::string&) override {}
};
class StubPage : public TZrRefCounted, public IHQFormPage, public ChildPageStub {
public:
    RecordingFrame frame;
    ::widgets::IHQCommandFrame* GetFrame() override { return &frame; }
    ZrHandle GetFormHandle() override { return 7; }
    ZrHandle GetPageHandle() override { return 7; }
    void RestoreLayout() override {}
    ::widgets::TGraphicsFrameEx* GetFrameEx() override { return nullptr; }
    void RepositionFrame() override {}
    bool IsPageVisible() override { return true; }
    void FocusPage() override {}
    void BecomeActiveHQForm() override {}
};
class GlobalCommand : public TZrRefCounted, public IHQGlobalCommand {
public:
    IZrCache* cache = nullptr;
    ZrPtr<StubPage> page;
    bool IsHQFormCreated() override { return bool(page); }
    bool CreateHQForm() override {
        page = zrMake<StubPage>();
        cache->SetObject(::widgets::kQuotesFormKey, ZrPtr<IZrUnknown>(static_cast<IHQFormPage*>(page.get())));
        return true;
    }
    void DoHQCommand(const std::string&, const std::vector<ZrVariant>&) override {}
    ZrVariant GetHQInfo(const std::string&, const std::vector<ZrVariant>&) override { return {}; }
};

TEST_F(QuotesPage, TheFirstMarketOpensItsSampleCode) {
    ZrPtr<GlobalCommand> global = zrMake<GlobalCommand>();
    global->cache = context->cache.get();
    context->cache->SetObject(core::kHQGlobalCommandKey,
                              ZrPtr<IZrUnknown>(static_cast<IHQGlobalCommand*>(global.get())));
    ui::TFrmChangeMarket list(context.get());
    list.show();
    ASSERT_EQ(list.lvMarketList->count(), 16);
    EXPECT_EQ(list.lvMarketList->item(13)->data(Qt::UserRole).toString(), "000001.SH");
    EXPECT_EQ(list.lvMarketList->item(14)->data(Qt::UserRole).toString(), "000001.SH");
    list.lvMarketList->setCurrentRow(0);
    ASSERT_NE(global->page, nullptr);
    EXPECT_EQ(context->pages->active.get(), static_cast<IZrChildPage*>(global->page.get()));
    EXPECT_EQ(global->page->frame.ran,
              (std::vector<std::vector<std::string>>{{"HQCMD_TECHANALYZE", "600000.SH", "Minute"}}));
    context->cache->SetObject(::widgets::kQuotesFormKey, nullptr);
}

TEST_F(QuotesPage, ShortSmartWindowAndPadComponentsAreMade) {
    QWidget* smart = addIn->ShortSmartWindow();
    ASSERT_NE(smart, nullptr);
    EXPECT_EQ(smart->geometry(), QRect(0, 0, 280, 453));
    EXPECT_EQ(smart->minimumSize(), QSize(280, 453));
    EXPECT_NE(dynamic_cast<pad::ui::TFormComposite*>(smart), nullptr);
    // A pad component of the table opens as a component window.
    root.write("install/etc/HQ/Frame/FP1003.hqc", "<Root/>");
    QWidget* w = addIn->PadManager()->CreateCompositeForm({"ZelmDefault", "V", "P", "FP1003", "3"});
    ASSERT_NE(w, nullptr);
    EXPECT_NE(dynamic_cast<pad::ui::TFormComposite*>(w), nullptr);
    delete w;
}

class AuditLog : public TZrRefCounted, public IBaseLog {
public:
    std::vector<std::pair<std::string, std::vector<std::string>>> records;
    void WriteAuditLog(const std::string& AKey, const std::string&, const TStringList& ANames,
                       const TStringList& AValues) override {
        std::vector<std::string> fields;
        for (std::size_t i = 0; i < ANames.size() && i < AValues.size(); ++i)
            fields.push_back(ANames[i] + "=" + AValues[i]);
        records.emplace_back(AKey, fields);
    }
};

TEST_F(QuotesPage, ThePadCommandOpensOneMainPanelAndLogsTheMonitors) {
    ZrPtr<AuditLog> audit = zrMake<AuditLog>();
    context->cache->SetObject("IBaseLog", ZrPtr<IZrUnknown>(static_cast<IBaseLog*>(audit.get())));
    principal->rights = {"F_ZELMPAD"};
    context->commands->DoCommand(1003, nullptr);
    ASSERT_TRUE(addIn->Ui().FreePadMainOpen());
    ASSERT_EQ(audit->records.size(), 1u);
    EXPECT_EQ(audit->records[0].first, "ZELMPAD\\MONITORINFO");
    const auto& fields = audit->records[0].second;
    ASSERT_GE(fields.size(), 2u);
    EXPECT_EQ(fields[0], "COUNT=" + std::to_string(fields.size() - 1));
    EXPECT_EQ(fields[1].rfind("DISP1=", 0), 0u);
    // The open panel holds the pad's lock: a second start is refused.
    context->commands->DoCommand(1003, nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"启动ZelmPad: 对不起，ZelmPad不支持多开。"});
    EXPECT_EQ(audit->records.size(), 1u);
}

// The pad manager's questions reach the desktop: a box over the open panel
// answers Yes or No as clicked, an input box gives what was typed once its
// check passes.
TEST_F(QuotesPage, ThePadsQuestionsAndInputsAreAskedOnTheDesktop) {
    principal->rights = {"F_ZELMPAD"};
    context->commands->DoCommand(1003, nullptr);
    ASSERT_TRUE(addIn->Ui().FreePadMainOpen());
    pad::TCompositeWidgetsMgr* mgr = addIn->PadManager();
    ASSERT_NE(mgr->Dialogs, nullptr);
    const auto answer = [](const std::function<void(QWidget*)>& AWith) {
        QTimer::singleShot(0, [AWith] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            AWith(modal);
        });
    };
    answer([](QWidget* box) {
        auto* m = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->text().toStdString(), "确定删除页面“页1”？");
        m->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(mgr->ShowMessage("确定删除页面“页1”？", "提示", pad::TPadMsgIcon::Question, pad::TPadMsgButtons::YesNo),
              pad::TPadMsgResult::Yes);
    std::vector<std::string> checked;
    answer([](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText("bad/name");
        QMetaObject::invokeMethod(dialog, [dialog] {
            auto* edit = dialog->findChild<QLineEdit*>();
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->isDefault()) {
                    b->click();  // refused: the dialog stays
                    edit->setText("kvx2");
                    b->click();
                }
        });
    });
    const std::optional<std::string> name =
        mgr->Dialogs->InputQuery("页面名称", "重命名导入页面名称：", "页1", [&checked](const std::string& n) {
            checked.push_back(n);
            return n.find('/') == std::string::npos;
        });
    EXPECT_EQ(name, std::optional<std::string>("kvx2"));
    EXPECT_EQ(checked, (std::vector<std::string>{"bad/name", "kvx2"}));
}

// The pad component the user activated is where the HQ commands addressed to
// the pad run: a quote command with the pad's type and the program's global
// command change that component and leave the quotes page as it was; once
// the master window is active again they run on the quotes page, and a
// component window that goes leaves no frame behind.
TEST_F(QuotesPage, TheActivePadComponentIsWhereThePadsCommandsRun) {
    principal->rights = {"F_ZELMPAD"};
    context->current = "600000.SH";
    master->window.show();
    context->commands->DoCommand(10001, nullptr);
    ui::TFormHQ* p = page();
    ASSERT_NE(p, nullptr);
    context->commands->DoCommand(1003, nullptr);
    pad::TCompositeWidgetsMgr* mgr = addIn->PadManager();
    ASSERT_NE(mgr, nullptr);
    // The pad's intraday component, whose layout shows K-lines too.
    fs::copy_file(testkit::sourceDir() / "etc/HQ/Frame/FP1001.hqc", root / "install/etc/HQ/Frame/FP1001.hqc");
    auto* window =
        dynamic_cast<pad::ui::TFormComposite*>(mgr->CreateCompositeForm({"ZelmDefault", "V", "P", "FP1001", "1"}));
    ASSERT_NE(window, nullptr) << mgr->LastCreateError();
    ::widgets::TGraphicsFrameEx* padFrame = addIn->Windows().FrameOf(window);
    ASSERT_NE(padFrame, nullptr);
    ASSERT_NE(padFrame, p->GetFrameEx());
    window->setGeometry(100, 100, 480, 320);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(mgr->ActiveHQForm(), window);
    EXPECT_EQ(mgr->GetActiveHQFrame(), static_cast<::widgets::IHQCommandFrame*>(padFrame));

    const auto shown = [](::widgets::TGraphicsFrameEx* AFrame) {
        return AFrame->CurPage() ? AFrame->CurPage()->CurrentCode() : std::string();
    };
    ::widgets::TZrHQConfigCommand f3(3003, "", "F3", context);
    f3.HQCommandName = kTechAnalyze;
    f3.Args = {ZrVariant(std::string("000001.SH")), ZrVariant(std::string("Minute"))};
    TZrParamInfo onPad;
    onPad.SetParam("type", "FreePad");
    f3.Execute(&onPad);
    EXPECT_EQ(shown(padFrame), "000001.SH");
    EXPECT_EQ(shown(p->GetFrameEx()), "600000.SH");
    ZrPtr<IHQGlobalCommand> global = zrCacheGet<IHQGlobalCommand>(context->cache.get(), core::kHQGlobalCommandKey);
    ASSERT_NE(global, nullptr);
    global->DoHQCommand(kTechAnalyze, {ZrVariant(std::string("399001.SZ")), ZrVariant(std::string("KLine"))});
    EXPECT_EQ(shown(padFrame), "399001.SZ");
    ASSERT_NE(padFrame->CurPage(), nullptr);
    EXPECT_EQ(padFrame->CurPage()->PageType(), ::widgets::PageTypes::ptKLine);
    EXPECT_EQ(shown(p->GetFrameEx()), "600000.SH");

    master->window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&master->window));
    EXPECT_EQ(mgr->ActiveHQForm(), p);
    global->DoHQCommand(kTechAnalyze, {ZrVariant(std::string("000001.SH")), ZrVariant(std::string("Minute"))});
    EXPECT_EQ(shown(p->GetFrameEx()), "000001.SH");
    EXPECT_EQ(shown(padFrame), "399001.SZ");

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_EQ(mgr->ActiveHQForm(), window);
    delete window;
    EXPECT_EQ(mgr->ActiveHQForm(), nullptr);
    EXPECT_EQ(mgr->GetActiveHQFrame(), nullptr);
    // With no active form the pad's commands do nothing.
    f3.Execute(&onPad);
    EXPECT_EQ(shown(p->GetFrameEx()), "000001.SH");
}

TEST_F(QuotesPage, TheCompiledInAddInRegistersAndFinalises) {
    shell::TZrCompiledInAddIns& table = shell::CompiledInAddIns();
    registerStartupQuotesAddin();
    const shell::TZrCompiledInProcs* procs = table.Find("plovanhq.dll");
    ASSERT_NE(procs, nullptr);
    GlobalAddIn() = nullptr;
    procs->Create();
    ZrPtr<IZrAddIn> a = procs->GetAddIn();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetDescription(), "PlovanHQ");
    procs->Create();
    EXPECT_EQ(procs->GetAddIn(), a);
    a->SetContext(context.get());
    a->RegisterCommands();
    a->RegisterAutoEvents();
    a->UnRegisterAutoEvents();
    a->UnRegisterCommands();
    procs->Finalize();
    a->SetContext(nullptr);
    a = nullptr;
    GlobalAddIn() = nullptr;
    table.Clear();
}

}  // namespace
}  // namespace quotes::addin::test
