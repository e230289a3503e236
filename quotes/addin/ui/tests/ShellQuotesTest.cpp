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
#include <QPointer>
#include <QTimer>
#include <QWidget>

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
#include "quotes/addin/adapter/UHQGlobalCommand.h"
#include "quotes/addin/adapter/uHQ3rdInvoke.h"
#include "quotes/addin/uZrHQTestAddIn.h"
#include "quotes/addin/ui/FormHQ.h"
#include "quotes/addin/ui/QuotesAddinUi.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/minute/MinuteStartup.h"
#include "quotes/content/ContentStartup.h"
#include "quotes/content/ContentTableWidget.h"
#include "quotes/controls/ControlsStartup.h"
#include "quotes/navigation/NavigationStartup.h"
#include "quotes/navigation/PageContainers.h"
#include "quotes/reports/ReportServer.h"
#include "quotes/widgets/QuoteWidgetsStartup.h"
#include "shell/uMainControl.h"
#include "shell/ui/uEventManager.h"
#include "shell/ui/uMasterForm.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/framewin/FrameWindow.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/ReportClasses.h"
#include "widgets/tabs/GPPage.h"

namespace quotes::addin::test {
namespace {

namespace fs = std::filesystem;

// Holds the fakes that sessionExports hands to the shell. The fixture owns one, so its objects
// stay alive through the whole run of a test and through TearDown.
struct SessionLibrary {
    ZrPtr<zrfakes::User> user;
    ZrPtr<zrfakes::Principal> principal;
    ZrPtr<zrfakes::Session> session;
};
// The export lambdas capture nothing and reach the fakes through this pointer. It is valid only
// between SetUp and TearDown, and the three getters dereference it without a check, so no run may
// start outside that span.
SessionLibrary* gLib = nullptr;

TZrSessionExports sessionExports() {
    TZrSessionExports e;
    e.Init = [](IZrContext*) {};
    e.Login = [](std::uint8_t) -> std::uint8_t { return lsSuccess; };
    // The temporary ZrPtr wraps the fake under the interface type, and detach passes that pointer
    // on to the out parameter, so the temporary's destructor has nothing left to release. The two
    // getters below work the same way.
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

    // Everything here must be in place before RunToItsEnd starts the shell: the widget classes,
    // the fakes behind gLib, the folders and paths, and last the add-in table that options()
    // points to.
    void SetUp() override {
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        registerStartupMinuteCharts();
        registerStartupReportWidgets();
        registerStartupQuoteControls();
        registerStartupQuoteWidgets();
        registerStartupQuoteNavigation();
        registerStartupQuoteContent();
        gLib = &lib;
        lib.user = zrMake<zrfakes::User>("S");
        lib.user->id = "u9";
        lib.principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_BASE"});
        lib.session = zrMake<zrfakes::Session>("S-1");
        // inst/etc has to exist before the copy below, because a recursive fs::copy creates the
        // target folder HQ but not its missing parents.
        for (const char* d : {"inst/bin", "inst/etc", "user", "run"})
            fs::create_directories(tmp / d);
        ::chmod((tmp / "run").c_str(), 0700);
        // The quote configuration the installation ships.
        fs::copy(testkit::sourceDir() / "etc/HQ", tmp / "inst/etc/HQ", fs::copy_options::recursive);
        // The last argument 1 replaces a value already in the environment, so the run uses the
        // temporary folder and not the runtime folder of the logged-in user. The XDG rules ask for
        // owner-only access there, hence the mode 0700 set above.
        setenv("XDG_RUNTIME_DIR", (tmp / "run").c_str(), 1);
        platform::paths::setInstallRoot(tmp / "inst");
        platform::paths::setUserDir(tmp / "user");
        // The form numbering and the global add-in pointer are static state shared by the tests of
        // one process. Both are reset so that a test does not start with what the one before it
        // left.
        TMasterForm::ResetNumbering();
        GlobalAddIn() = nullptr;
        // The name must match the entry in IncludeList in options(). The three callbacks create
        // the add-in together with its UI installer, hand out the instance, and finalize it; after
        // the last one Instance() is expected to be null.
        table.Register("PlovanHQ.DLL",
                       {[] { TZrHQTestAddIn::CreateOnce(&ui::InstallQuotesAddinUi); },
                        [] { return ZrPtr<IZrAddIn>(TZrHQTestAddIn::Instance()); }, [] { AddinFinalization(); }});
    }
    // Runs before the fixture's members are destroyed, so the global paths and gLib are cleared
    // while the folder object and the fakes they refer to still exist.
    void TearDown() override {
        platform::paths::setInstallRoot({});
        platform::paths::setUserDir({});
        unsetenv("XDG_RUNTIME_DIR");
        GlobalAddIn() = nullptr;
        gLib = nullptr;
    }

    // Builds the options for one run. The result holds a pointer to the fixture's table and paths
    // below its temporary folder, so it must not be used after the fixture is gone.
    shell::TZrMainControlOptions options() {
        shell::TZrMainControlOptions o;
        o.Arguments = {"/autologin"};
        o.Session = sessionExports();
        o.BinFolder = tmp / "inst/bin";
        shell::TZrStaticAddInLists lists;
        lists.StaticList = lists.DynamicLoadList = lists.AssistantList = {};
        // The other three lists are empty, so this one name is the only add-in these lists give
        // the shell.
        lists.IncludeList = {"PlovanHQ.DLL"};
        o.AddInLists = lists;
        o.CompiledInAddIns = &table;
        // Yields an empty pointer, so the run gets no client object from here.
        o.CreateNimraClient = [] { return ZrPtr<IBaseNimraClient>(); };
        o.MultiMonitor.MutexBaseName = tools::GetInstanceMutexName() + "-monitor";
        o.MultiMonitor.Bus = shell::InstallationBus();
        // Reports success without starting a process. The notice and log callbacks beside it
        // swallow their text, so a run neither opens a notice through them nor waits on one.
        o.MultiMonitor.Spawn = [](const std::string&) { return true; };
        o.MultiMonitor.ShowNotice = [](const std::string&, const std::string&) {};
        o.MultiMonitor.Log = [](const std::string&) {};
        return o;
    }
    // The program run until its exit command, its close question answered
    // yes; a run past 20 s ends with 99.
    static int RunToItsEnd(shell::TZrMainControlOptions AOptions) {
        shell::SetCloseQuestion([](TfrmCloseQuery&) { return int(QDialog::Accepted); });
        // The context object of the timeout. It dies when this function returns and takes the
        // pending timer with it, so a run that ends after 2 s leaves no exit(99) to hit the next
        // test's run in the same process.
        auto dog = std::make_unique<QObject>();
        QTimer::singleShot(std::chrono::seconds(20), dog.get(), [] { QCoreApplication::exit(99); });
        const int code = shell::RunMainBlock(std::move(AOptions));
        // The question handler is static state as well, so it is emptied again once the run is
        // over.
        shell::SetCloseQuestion({});
        return code;
    }
};

TEST_F(InShell, ACodeEndsInKLineOnTheQuotesPage) {
    auto o = options();
    // The lambda only records what it sees, and the checks follow after the shell has ended. These
    // locals are captured by reference, which holds because RunToItsEnd blocks until the run is
    // over.
    bool registered = false, active = false, framed = false, switched = false;
    std::string viewCode, currentCode, chartCode, chartType, klineCode;
    ::widgets::PageTypes viewType = ::widgets::PageTypes::ptNone;
    o.OnRunning = [&](TZrMainControl& mc) {
        // A zero timer puts the work off until the event loop turns, so OnRunning returns before
        // the first command is issued.
        QTimer::singleShot(0, [&] {
            registered = mc.GetCommands()->GetCommandByName("KLINE") != nullptr;
            // The end of the code road: the active page took no code.
            mc.SetCurrentZelmCode("600000.SH");
            TZrParamInfo none;
            mc.GetCommands()->DoCommand("KLINE", &none);
            QApplication::processEvents();
            ZrPtr<IZrCache> cache = mc.GetCache();
            // The interface pointer from the cache is a temporary that ends with this statement,
            // so the raw page pointer relies on the page's other holders. The cast gives null for
            // a missing or different page, and the steps on the page are then skipped.
            auto* page =
                dynamic_cast<ui::TFormHQ*>(zrCacheGet<IHQFormPage>(cache.get(), ::widgets::kQuotesFormKey).get());
            if (page) {
                ZrPtr<IZrChildPage> shown = mc.GetPages()->GetActivePage();
                // Compares window handles, since the active page and the cached form are reached
                // through different interfaces.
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
                // Lets the resize and its layout events be handled before the picture is taken.
                // The picture is only saved; no check compares it.
                QApplication::processEvents();
                form->grab().toImage().save(
                    QString::fromStdString((testkit::binDir().parent_path() / "quotes-in-shell.png").string()));
                // "F5" of the command table: the same code's K-line view.
                if (page && page->GetFrameEx()) {
                    mc.GetCommands()->DoCommand(3173u, &none);
                    QApplication::processEvents();
                    ::widgets::TGPPage* p = page->GetFrameEx()->CurPage();
                    // Read again from the frame after the command, because the earlier page
                    // pointer belongs to the intraday view.
                    switched = p && p->PageType() == ::widgets::PageTypes::ptKLine;
                    if (auto* kline = page->GetFrameEx()->FindWidget(21))
                        klineCode = kline->Code().GetZelmCode();
                    form->grab().toImage().save(QString::fromStdString(
                        (testkit::binDir().parent_path() / "quotes-in-shell-kline.png").string()));
                }
            }
            // Stands outside the conditions above, so the run also ends when the page or form is
            // missing. The flags then keep their initial values and the checks below show which
            // step failed.
            mc.GetCommands()->DoCommand(101u, &none);  // EXIT
        });
    };
    EXPECT_EQ(RunToItsEnd(std::move(o)), 0);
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

TEST_F(InShell, TheIndexBarAndTheAlertWindowComeFromTheShippedLayouts) {
    auto o = options();
    std::string shownIndexes, cellCode;
    bool cellTable = false, listShown = false, statHidden = false, ticked = false, stopped = false;
    // The bar, window and frame are read inside the run because they belong to the live add-in;
    // only strings and flags are carried out to the checks.
    o.OnRunning = [&](TZrMainControl& mc) {
        QTimer::singleShot(0, [&] {
            TZrHQTestAddIn* addIn = TZrHQTestAddIn::Instance();
            // The index bar: the visible cells of its layout, in order, each
            // a content table fixed on its index.
            if (::widgets::TGraphicsFrameEx* bar = addIn ? addIn->IndexBar() : nullptr) {
                // Widget 10 is the container that joins its visible cells' codes with commas, and
                // widget 111 is the cell expected to be fixed on the first of them, 000001.SH.
                if (auto* cells = dynamic_cast<navigation::TIndexBarContainer*>(bar->FindWidget(10)))
                    shownIndexes = cells->IndexList();
                if (auto* cell = dynamic_cast<content::TGPContentNew*>(bar->FindWidget(111))) {
                    cellCode = cell->FixZelmCode();
                    cellTable = cell->Table() != nullptr;
                }
            }
            // The alert window: the list first, the statistics behind it.
            QWidget* window = addIn ? addIn->ShortSmartWindow() : nullptr;
            ::widgets::TGraphicsFrameEx* frame =
                window && addIn->Windows().FrameOf ? addIn->Windows().FrameOf(window) : nullptr;
            if (frame && frame->CurPage()) {
                ::widgets::TGraphicsObject* list = frame->FindWidget(11);
                ::widgets::TGraphicsObject* stat = frame->FindWidget(12);
                listShown = list && list->Visible();
                statHidden = stat && !stat->Visible();
            }
            // The report engine's live rankings tick on the main loop while
            // their handle lives.
            if (const auto& start = reports::ReportServices().StartTimer) {
                // The tick captures this counter by reference, so the timer has to be reset before
                // the counter goes out of scope. Waiting for two ticks shows that the timer
                // repeats.
                int ticks = 0;
                std::shared_ptr<void> timer = start(5, [&ticks] { ++ticks; });
                ticked = testkit::waitFor([&] {
                    QApplication::processEvents();
                    return ticks >= 2;
                });
                timer.reset();
                // Taken after the reset: if ticks was 2 here, it must still be 2 after 30 ms of
                // handled events. A timer that outlived its handle would push it higher.
                const int seen = ticks;
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
                while (std::chrono::steady_clock::now() < until)
                    QApplication::processEvents();
                stopped = ticks == seen;
                // A handle dropped by its own tick ends the timer there.
                int once = 0;
                // Declared before the start call because the tick captures it by reference and
                // empties it, which drops the handle while its own callback is still running.
                std::shared_ptr<void> self;
                self = start(5, [&] {
                    ++once;
                    self.reset();
                });
                testkit::waitFor([&] {
                    QApplication::processEvents();
                    return once >= 1;
                });
                const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
                while (std::chrono::steady_clock::now() < later)
                    QApplication::processEvents();
                // Exactly one tick passes: 0 means the timer never fired within the wait, and 2
                // means it went on after its handle was dropped.
                stopped = stopped && once == 1;
            }
            TZrParamInfo none;
            mc.GetCommands()->DoCommand(101u, &none);  // EXIT
        });
    };
    EXPECT_EQ(RunToItsEnd(std::move(o)), 0);
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(shownIndexes, "000001.SH,399001.SZ,000300.SH,399006.SZ");
    EXPECT_EQ(cellCode, "000001.SH");
    EXPECT_TRUE(cellTable);
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(statHidden);
}

// Another module's form embeds a quotes frame and is freed after the quotes
// add-in at the program's end (the bond pages do): the frame's window goes
// with the add-in's frames, the record's command forgets its frame, and the
// form and its record end without touching what the add-in freed.
TEST_F(InShell, AFormThatOutlivesTheAddInLosesItsFrameWindowFirst) {
    auto o = options();
    // Owned by the test and not by the shell, so the form is still alive when RunToItsEnd returns.
    // The interface and the frame record below are kept outside the lambda for the same reason.
    auto form = std::make_unique<QWidget>();
    form->resize(400, 300);
    ZrPtr<IHQ3rdInvoke> invoke;
    THQFrameData data;
    // A QPointer turns null when its QObject is destroyed, so it can be asked about the window
    // after the run without touching freed memory.
    QPointer<::widgets::TFrameWindow> window;
    o.OnRunning = [&](TZrMainControl& mc) {
        QTimer::singleShot(0, [&] {
            ZrPtr<IZrCache> cache = mc.GetCache();
            invoke = zrCacheGet<IHQ3rdInvoke>(cache.get(), kHQ3rdInvokeKey);
            if (invoke)
                data = invoke->CreateFrame(form.get(), {u"ZelmDefault", u"ViewMain", u"PageMain", u"FP0001", u"7"});
            if (data.pData)
                window = ::widgets::TFrameWindow::Of(*data.pData);
            TZrParamInfo none;
            mc.GetCommands()->DoCommand(101u, &none);  // EXIT
        });
    };
    EXPECT_EQ(RunToItsEnd(std::move(o)), 0);
    // These are ASSERTs because the lines below use the interface and the record; a failure leaves
    // the test here.
    ASSERT_NE(invoke, nullptr);
    ASSERT_NE(data.pData, nullptr);
    // The form has not been freed yet at this point, so its deletion cannot be what removed the
    // window.
    EXPECT_TRUE(window.isNull());
    auto* command = dynamic_cast<THQ3rdCommand*>(data.pDataIntf.get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Frame(), nullptr);
    // With no frame behind the record, setting a property must pass quietly and reading the width
    // must give an empty variant.
    invoke->SetProp(data, HQFrameProp::poVisible, true);
    EXPECT_EQ(invoke->GetProp(data, HQFrameProp::poWidth), ZrVariant{});
    // Clears the pointer in the caller's record, even though the frame itself went earlier with
    // the add-in.
    invoke->FreeFrame(data);
    EXPECT_EQ(data.pData, nullptr);
    // Freed explicitly while the interface and the record still exist, which completes the order
    // in which such a form ends.
    form.reset();
}

}  // namespace
}  // namespace quotes::addin::test
