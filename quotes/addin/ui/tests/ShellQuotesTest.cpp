// The quotes add-in inside the real shell, offscreen: the application object
// loads it as the compiled-in "PlovanHQ.DLL", a code ends in "KLINE" on the
// master page, the quotes page becomes the active page with its frame on
// the code's intraday view, whose chart takes the code, "F5" switches to
// its K-line view, and the program ends through the add-in's unregistration
// and AddinFinalization. The master form's picture goes to the build folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTimer>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/IPage.h"
#include "core/contracts/tests/ContractFakes.h"
#include "outside/tools/Tools.h"
#include "platform/ipc/Bus.h"
#include "platform/paths/Paths.h"
#include "quotes/addin/uZrHQTestAddIn.h"
#include "quotes/addin/ui/FormHQ.h"
#include "quotes/addin/ui/QuotesAddinUi.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/minute/MinuteStartup.h"
#include "shell/uMainControl.h"
#include "shell/ui/uEventManager.h"
#include "shell/ui/uMasterForm.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/tabs/GPPage.h"

namespace quotes::addin::test {
namespace {

namespace fs = std::filesystem;

struct SessionLibrary {
    ZrPtr<zrfakes::User> user;
    ZrPtr<zrfakes::Principal> principal;
    ZrPtr<zrfakes::Session> session;
};
SessionLibrary* gLib = nullptr;

TZrSessionExports sessionExports() {
    TZrSessionExports e;
    e.Init = [](IZrContext*) {};
    e.Login = [](std::uint8_t) -> std::uint8_t { return lsSuccess; };
    e.GetUser = [](IZrUser** u) { *u = ZrPtr<IZrUser>(gLib->user.get()).detach(); };
    e.GetPrincipal = [](IZrPrincipal** p) { *p = ZrPtr<IZrPrincipal>(gLib->principal.get()).detach(); };
    e.GetSession = [](IZrSession** s) { *s = ZrPtr<IZrSession>(gLib->session.get()).detach(); };
    e.UnInit = [] {};
    return e;
}

struct InShell : ::testing::Test {
    testkit::TempDir tmp{"hqshell"};
    SessionLibrary lib;
    shell::TZrCompiledInAddIns table;

    void SetUp() override {
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        registerStartupMinuteCharts();
        gLib = &lib;
        lib.user = zrMake<zrfakes::User>("S");
        lib.user->id = "u9";
        lib.principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_BASE"});
        lib.session = zrMake<zrfakes::Session>("S-1");
        for (const char* d : {"inst/bin", "inst/etc", "user", "run"})
            fs::create_directories(tmp / d);
        ::chmod((tmp / "run").c_str(), 0700);
        // The quote configuration the installation ships.
        fs::copy(testkit::sourceDir() / "etc/HQ", tmp / "inst/etc/HQ", fs::copy_options::recursive);
        setenv("XDG_RUNTIME_DIR", (tmp / "run").c_str(), 1);
        platform::paths::setInstallRoot(tmp / "inst");
        platform::paths::setUserDir(tmp / "user");
        TMasterForm::ResetNumbering();
        GlobalAddIn() = nullptr;
        table.Register("PlovanHQ.DLL",
                       {[] { TZrHQTestAddIn::CreateOnce(&ui::InstallQuotesAddinUi); },
                        [] { return ZrPtr<IZrAddIn>(TZrHQTestAddIn::Instance()); }, [] { AddinFinalization(); }});
    }
    void TearDown() override {
        platform::paths::setInstallRoot({});
        platform::paths::setUserDir({});
        unsetenv("XDG_RUNTIME_DIR");
        GlobalAddIn() = nullptr;
        gLib = nullptr;
    }

    shell::TZrMainControlOptions options() {
        shell::TZrMainControlOptions o;
        o.Arguments = {"/autologin"};
        o.Session = sessionExports();
        o.BinFolder = tmp / "inst/bin";
        shell::TZrStaticAddInLists lists;
        lists.StaticList = lists.DynamicLoadList = lists.AssistantList = {};
        lists.IncludeList = {"PlovanHQ.DLL"};
        o.AddInLists = lists;
        o.CompiledInAddIns = &table;
        o.CreateNimraClient = [] { return ZrPtr<IBaseNimraClient>(); };
        o.MultiMonitor.MutexBaseName = tools::GetInstanceMutexName() + "-monitor";
        o.MultiMonitor.Bus = shell::InstallationBus();
        o.MultiMonitor.Spawn = [](const std::string&) { return true; };
        o.MultiMonitor.ShowNotice = [](const std::string&, const std::string&) {};
        o.MultiMonitor.Log = [](const std::string&) {};
        return o;
    }
};

TEST_F(InShell, ACodeEndsInKLineOnTheQuotesPage) {
    shell::SetCloseQuestion([](TfrmCloseQuery&) { return int(QDialog::Accepted); });
    auto o = options();
    bool registered = false, active = false, framed = false, switched = false;
    std::string viewCode, currentCode, chartCode, chartType, klineCode;
    ::widgets::PageTypes viewType = ::widgets::PageTypes::ptNone;
    o.OnRunning = [&](TZrMainControl& mc) {
        QTimer::singleShot(0, [&] {
            registered = mc.GetCommands()->GetCommandByName("KLINE") != nullptr;
            // The end of the code road: the active page took no code.
            mc.SetCurrentZelmCode("600000.SH");
            TZrParamInfo none;
            mc.GetCommands()->DoCommand("KLINE", &none);
            QApplication::processEvents();
            ZrPtr<IZrCache> cache = mc.GetCache();
            auto* page =
                dynamic_cast<ui::TFormHQ*>(zrCacheGet<IHQFormPage>(cache.get(), ::widgets::kQuotesFormKey).get());
            if (page) {
                ZrPtr<IZrChildPage> shown = mc.GetPages()->GetActivePage();
                active = shown && shown->GetPageHandle() == page->GetFormHandle();
                framed = page->GetFrameEx() && page->GetFrameEx()->FInfo.FrameName == "FP0001";
                if (::widgets::TGPPage* p = framed ? page->GetFrameEx()->CurPage() : nullptr) {
                    viewCode = p->CurrentCode();
                    viewType = p->PageType();
                }
                // The page hands the code to its intraday chart; the code's
                // quote type picks the page group and the chart's time axis.
                if (auto* minute = framed ? page->GetFrameEx()->FindWidget(11) : nullptr)
                    chartCode = minute->Code().GetZelmCode();
                if (framed)
                    chartType = page->GetFrameEx()->GetHQTypeOfCode("600000.SH");
            }
            currentCode = mc.GetCurrentZelmCode();
            if (!mc.MasterPageObjs().empty()) {
                TMasterForm* form = mc.MasterPageObjs().front();
                form->resize(1000, 700);
                QApplication::processEvents();
                form->grab().toImage().save(
                    QString::fromStdString((testkit::binDir().parent_path() / "quotes-in-shell.png").string()));
                // "F5" of the command table: the same code's K-line view.
                if (page && page->GetFrameEx()) {
                    mc.GetCommands()->DoCommand(3005u, &none);
                    QApplication::processEvents();
                    ::widgets::TGPPage* p = page->GetFrameEx()->CurPage();
                    switched = p && p->PageType() == ::widgets::PageTypes::ptKLine;
                    if (auto* kline = page->GetFrameEx()->FindWidget(21))
                        klineCode = kline->Code().GetZelmCode();
                    form->grab().toImage().save(QString::fromStdString(
                        (testkit::binDir().parent_path() / "quotes-in-shell-kline.png").string()));
                }
            }
            mc.GetCommands()->DoCommand(101u, &none);  // EXIT
        });
    };
    auto dog = std::make_unique<QObject>();
    QTimer::singleShot(std::chrono::seconds(20), dog.get(), [] { QCoreApplication::exit(99); });
    EXPECT_EQ(shell::RunMainBlock(std::move(o)), 0);
    shell::SetCloseQuestion({});
    EXPECT_TRUE(registered);
    EXPECT_TRUE(active);
    EXPECT_TRUE(framed);
    EXPECT_EQ(viewCode, "600000.SH");
    EXPECT_EQ(viewType, ::widgets::PageTypes::ptMinute);
    EXPECT_EQ(currentCode, "600000.SH");
    EXPECT_EQ(chartCode, "600000.SH");
    EXPECT_EQ(chartType, "A.SH");
    EXPECT_TRUE(switched);
    EXPECT_EQ(klineCode, "600000.SH");
    // AddinFinalization let the add-in go.
    EXPECT_EQ(TZrHQTestAddIn::Instance(), nullptr);
}

}  // namespace
}  // namespace quotes::addin::test
