// The fund comparison on the user's path: 基金产品比较 opened (its
// configuration fetched from the comparison server, the window shown with
// its product dialog), three funds added by double-clicks in the dialog's
// product tree, 确定, and the compared table of the three painted by the real
// browser engine from the stand-in comparison server on loopback. Beside
// each opening, in the same run and alternating with it, the floor: the same
// page address loaded into a bare browser page of the same size, through the
// same browser wrapper, until the same table is painted. Both are timed the
// same way: the page's picture grabbed every 2 ms of the event loop, the
// figure taken at the grab that showed the finished table.
//
// The work is checked first: the dialog listed the three funds, the first
// opening's page is titled with their codes and its address names them, the
// floor's first table of that address has exactly three tinted rows, and
// the window's table counts only once its rows are pixel for pixel the
// floor's (so the page the window shows before the dialog, the server's own
// three funds, never passes for it). The configuration comes from the
// stand-in's handler called in process, unpacked as the pool unpacks it.
//
// Targets: the painted table within 500 ms of the command, and within 3x the
// floor. A user who chooses three funds waits for the window, the dialog and
// one page; the dialog's own work (the product tree, the saved index choice)
// and the configuration's fetch are what the window adds to the page, and
// together they should cost no more than two more page loads. 500 ms is the
// time past which an opening feels slow where a page of its own does not.
//
//   build/bench/bench_fundcompare
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchFolder.h"
#include "bench/BenchTargets.h"
#include "bench/BenchVerdict.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"
#include "export/fundcompare/FundCompareAddIn.h"
#include "export/fundcompare/ui/UFundProductCompareForm.h"
#include "export/fundcompare/ui/uZelmFundCompareManager.h"
#include "export/fundcompare/ui/ufrmFundWebUI.h"
#include "outside/tools/Tools.h"
#include "shell/uZrConnectionManager.h"
#include "shell/uZrPagr2.h"
#include "testkit/HttpServer.h"
#include "testkit/ServerClock.h"
#include "testkit/standin/FundCompareService.h"
#include "testkit/standin/Universe.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fundcompare::ui::TfrmFundCompare;
using fundcompare::ui::TfrmFundWebUI;
using fundcompare::ui::TFuncCompareManager;

constexpr double kTargetMs = 500.0;
constexpr double kTargetOverFloor = 3.0;
constexpr std::uint64_t kSeed = 1;
// The stand-in page tints each product's row so.
constexpr QRgb kRowTint = 0xDFE8F4;
constexpr int kProducts = 3;

double MsSince(std::chrono::steady_clock::time_point AStart, std::chrono::steady_clock::time_point AEnd) {
    return std::chrono::duration<double, std::milli>(AEnd - AStart).count();
}

// The configuration as the real pool hands it: the stand-in server's zip,
// unpacked. Called on the download's worker.
class Pool : public zrfakes::CommPool {
public:
    explicit Pool(const testkit::standin::FundCompareService& AService) : FService(AService) {}

protected:
    void Fetch(bool APost, const TZrDataReq& AReq, TZrResponseStatus& AStatus, std::string& AData,
               const TZrDownloadProgressEvent&) override {
        AStatus = rsFailed;
        if (APost)
            return;
        testkit::HttpRequest request;
        request.method = "GET";
        request.target = request.path = AReq.FAction;
        const testkit::HttpAnswer answer = FService.answer(request);
        if (answer.status != 200)
            return;
        if (!AReq.FCompressed)
            AData = answer.body;
        else if (!tools::UnZipToStream(answer.body, AData))
            return;
        AStatus = rsSuccess;
    }

private:
    const testkit::standin::FundCompareService& FService;
};

class Context : public zrfakes::BasicContext<fakes::Cache, zrfakes::Session, zrfakes::User> {
public:
    ZrPtr<IZrCommPool> pool;
    ZrPtr<IZrCommPool> GetCommPool() override { return pool; }
};

// The table's tinted rows, top to bottom: runs of picture lines with at
// least 40 tinted pixels. AArea: the rows' band, the picture's full width.
int TintedRows(const QImage& AImage, QRect* AArea) {
    int rows = 0;
    bool inRow = false;
    int top = -1, bottom = -1;
    for (int y = 0; y < AImage.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(AImage.constScanLine(y));
        int tinted = 0;
        for (int x = 0; x < AImage.width() && tinted < 40; ++x)
            tinted += (line[x] & 0xFFFFFF) == kRowTint;
        const bool row = tinted >= 40;
        if (row && !inRow) {
            ++rows;
            if (top < 0)
                top = y;
        }
        if (row)
            bottom = y;
        inRow = row;
    }
    if (AArea)
        *AArea = top < 0 ? QRect() : QRect(0, top, AImage.width(), bottom - top + 1);
    return rows;
}

QImage Picture(QWidget& AWidget) { return AWidget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Runs the event loop until ADone holds for the picture of the widget
// AWidget gives (looked at every 2 ms); the time of the grab that showed it,
// nullopt after 20 s.
std::optional<std::chrono::steady_clock::time_point> PumpUntilPainted(const std::function<QWidget*()>& AWidget,
                                                                      const std::function<bool(const QImage&)>& ADone) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::optional<std::chrono::steady_clock::time_point> shown;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto at = std::chrono::steady_clock::now();
        if (QWidget* w = AWidget(); w && ADone(Picture(*w))) {
            shown = at;
            loop.quit();
        } else if (at > deadline) {
            loop.quit();
        }
    });
    tick.start();
    loop.exec();
    return shown;
}

void Settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The stand-in comparison server on loopback, a session naming it, a cache
// of three open-end funds under 基金 → 开放式基金 and the shell's browser
// wrapper over the real engine.
class Rig {
public:
    Rig()
        : FService(Universe(), kSeed, testkit::standin::FundCompareService::shippedConfigFolder(),
                   bench::RunFolder("fundcompare-bench") / "requests.txt") {
        const fs::path dir = bench::RunFolder("fundcompare-bench");
        fs::create_directories(dir / "install" / "etc" / "fundCompare");
        for (const auto& f : fs::directory_iterator(testkit::standin::FundCompareService::shippedConfigFolder()))
            fs::copy_file(f.path(), dir / "install" / "etc" / "fundCompare" / f.path().filename(),
                          fs::copy_options::overwrite_existing);
        tools::Configure({dir / "install", dir / "user"});
        FService.serveOn(FServer);
        FServer.start();

        FContext = zrMake<Context>();
        FContext->pool = zrMake<Pool>(FService);
        FContext->cache = zrMake<fakes::Cache>();
        FContext->session = zrMake<zrfakes::Session>();
        FContext->session->servers.push_back(
            TZrServerItem("FENDRALWEB", "127.0.0.1:" + std::to_string(FServer.port())));
        FContext->user = zrMake<zrfakes::User>("S");
        FContext->masterPages.push_back(zrMake<zrfakes::MasterPage>());
        FPagr = zrMake<TZrPagr>(FContext.get(), FConnections);
        FContext->pagr = FPagr;

        // Funds past the server's own first three of the family, so the
        // page the window shows before the dialog is another table.
        fakes::Cache& cache = *FContext->cache;
        int open = 0;
        for (const testkit::standin::Security& s : Universe())
            if (testkit::standin::kindOf(s) == testkit::standin::Kind::OpenFund && s.code < "900000" && ++open > 3 &&
                FCodes.size() < kProducts) {
                cache.security(s.code, s.name, "OF");
                FCodes.push_back(s.code);
            }
        fakes::Sector* funds = cache.sector("基金");
        funds->add(ZrPtr<fakes::Sector>(cache.sector("开放式基金", TStringList(FCodes.begin(), FCodes.end()))));

        fundcompare::CreateFundCompareAddIn();
        fundcompare::GetFundCompareAddIn()->SetContext(FContext.get());
        fundcompare::Services().ShowMessage = [this](fundcompare::TMessageKind, const std::string& AText) {
            FMessages.push_back(AText);
        };
        FManager = TFuncCompareManager::CreateManagerSingleton();
        // The product dialog as a user works it: shown, the three funds
        // double-clicked in its tree, 确定 clicked.
        fundcompare::ui::ModalRunner() = [this](QDialog& ADialog) {
            auto& form = static_cast<TfrmFundCompare&>(ADialog);
            form.show();
            // Clicks reach a window once it is up.
            if (!QTest::qWaitForWindowExposed(&form))
                return 0;
            form.tvFunds->expandAll();
            for (const std::string& code : FCodes)
                for (QTreeWidgetItem* node : fundcompare::ui::AllNodes(*form.tvFunds))
                    if (TFuncCompareManager::GetSectorMember(node) == code) {
                        form.tvFunds->scrollToItem(node);
                        // Press, release, then the second press a double-click makes.
                        const QPoint at = form.tvFunds->visualItemRect(node).center();
                        QTest::mouseClick(form.tvFunds->viewport(), Qt::LeftButton, {}, at);
                        QTest::mouseDClick(form.tvFunds->viewport(), Qt::LeftButton, {}, at);
                    }
            FListed = form.lbxProducts->count();

            QTest::mouseClick(form.RzBitBtn4, Qt::LeftButton);
            return ADialog.result();
        };
    }
    ~Rig() {
        fundcompare::ui::ModalRunner() = nullptr;
        CloseWindows();
        TFuncCompareManager::Free();
        fundcompare::Services() = {};
        fundcompare::FinalizeFundCompareAddIn();
        FServer.stop();
        tools::Configure({});
    }

    const std::vector<std::string>& Codes() const { return FCodes; }
    const std::vector<std::string>& Messages() const { return FMessages; }

    // The comparison window open now (one at a time here).
    static TfrmFundWebUI* Window() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<TfrmFundWebUI*>(w); window && window->isVisible())
                return window;
        return nullptr;
    }
    static QWidget* PageOf(TfrmFundWebUI* AWindow) {
        IZrPagrPage* page = AWindow ? AWindow->PagrPage() : nullptr;
        return page ? reinterpret_cast<QWidget*>(page->GetPageHandle()) : nullptr;
    }
    static void CloseWindows() {
        while (TfrmFundWebUI* w = Window()) {
            const QPointer<TfrmFundWebUI> gone(w);
            w->close();
            for (int i = 0; i < 100 && gone; ++i)
                QApplication::processEvents();
        }
        Settle();
    }

    // The user's path: the command to the table of the three painted; the
    // milliseconds, or nullopt with the reason in AWhy.
    std::optional<double> OpenAddPaint(const std::function<bool(const QImage&)>& ADone, std::string& AWhy) {
        FListed = -1;
        const auto start = std::chrono::steady_clock::now();
        FManager->ShowFormWebUI(1, "");
        const auto shown = PumpUntilPainted([] { return PageOf(Window()); }, ADone);
        if (!FMessages.empty()) {
            AWhy = "the comparison said: " + FMessages.front();
            return std::nullopt;
        }
        if (FListed != kProducts) {
            AWhy =
                "the product dialog listed " + std::to_string(FListed) + " products, not " + std::to_string(kProducts);
            return std::nullopt;
        }
        if (!shown) {
            AWhy = "the window's table of the three funds was not painted within 20 s";
            return std::nullopt;
        }
        return MsSince(start, *shown);
    }

    // The floor: the same address in a bare page of that size, to the same
    // table painted.
    std::optional<double> LoadPaint(const std::string& AUrl, QSize ASize,
                                    const std::function<bool(const QImage&)>& ADone) {
        QWidget host;
        host.resize(ASize);
        host.show();
        const auto start = std::chrono::steady_clock::now();
        ZrPtr<IZrPagrPage> page = FPagr->GetPagrPageEmbedded(
            FContext->session.get(), FContext->masterPages.front().get(), reinterpret_cast<ZrHandle>(&host));
        if (!page)
            return std::nullopt;
        page->SetPageLeft(0);
        page->SetPageTop(0);
        page->SetPageWidth(ASize.width());
        page->SetPageHeight(ASize.height());
        page->SetSessionID(FContext->session->GetSessionID());
        page->Show();
        page->Navigate(AUrl);
        const auto shown = PumpUntilPainted([&] { return reinterpret_cast<QWidget*>(page->GetPageHandle()); }, ADone);
        page->Close();
        page = nullptr;
        Settle();
        if (!shown)
            return std::nullopt;
        return MsSince(start, *shown);
    }

private:
    static const std::vector<testkit::standin::Security>& Universe() {
        static const std::vector<testkit::standin::Security> universe =
            testkit::standin::makeUniverse(1, testkit::serverClockOf(std::chrono::system_clock::now()).date / 100);
        return universe;
    }

    testkit::standin::FundCompareService FService;
    testkit::HttpServer FServer;
    TZrConnectionManager FConnections;
    ZrPtr<Context> FContext;
    ZrPtr<TZrPagr> FPagr;
    std::vector<std::string> FCodes;
    std::vector<std::string> FMessages;
    TFuncCompareManager* FManager = nullptr;
    int FListed = -1;
};

double Median(std::vector<double> AValues) {
    std::sort(AValues.begin(), AValues.end());
    return AValues[AValues.size() / 2];
}

void BM_OpenAddThreeFundsToTablePainted(benchmark::State& state) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    bench::EnsureApp<QApplication>();
    Rig rig;
    std::string why;

    // A first opening: the page's address and size, the engine started.
    std::string url;
    QSize size;
    const auto firstTable = [&](const QImage& AImage) { return TintedRows(AImage, nullptr) == kProducts; };
    bool titled = false;
    const auto named = [&](const QImage& AImage) {
        TfrmFundWebUI* window = Rig::Window();
        QWidget* page = Rig::PageOf(window);
        if (!page || !firstTable(AImage))
            return false;
        const std::string title = page->windowTitle().toStdString();
        titled = std::all_of(rig.Codes().begin(), rig.Codes().end(),
                             [&](const std::string& c) { return title.find(c) != std::string::npos; });
        return titled;
    };
    if (!rig.OpenAddPaint(named, why)) {
        state.SkipWithError(("first opening: " + why).c_str());
        return;
    }
    url = Rig::Window()->PageUrl();
    size = Rig::Window()->pnlMain->size();
    Rig::CloseWindows();
    for (const std::string& c : rig.Codes())
        if (url.find(c) == std::string::npos) {
            state.SkipWithError(("the window's page address lacks " + c + ": " + url).c_str());
            return;
        }

    // The floor's first table: the three tinted rows, its title the three
    // codes; its rows' picture is what the window's must show.
    QImage reference;
    QRect area;
    const auto floorFirst = [&](const QImage& AImage) {
        if (TintedRows(AImage, &area) != kProducts)
            return false;
        reference = AImage.copy(area);
        return true;
    };
    if (!rig.LoadPaint(url, size, floorFirst) || reference.isNull()) {
        state.SkipWithError(("the bare page did not paint the three funds' rows of " + url).c_str());
        return;
    }
    const auto same = [&](const QImage& AImage) {
        QRect at;
        return TintedRows(AImage, &at) == kProducts && at == area && AImage.copy(at) == reference;
    };

    std::vector<double> user, floor;
    for (auto _ : state) {
        const std::optional<double> f = rig.LoadPaint(url, size, same);
        if (!f) {
            state.SkipWithError("the bare page's table did not match its first picture");
            return;
        }
        floor.push_back(*f);
        const std::optional<double> u = rig.OpenAddPaint(same, why);
        if (!u) {
            state.SkipWithError(why.c_str());
            return;
        }
        user.push_back(*u);
        state.SetIterationTime(*u / 1000.0);
        Rig::CloseWindows();
    }
    const double median = Median(user);
    const double floorMedian = Median(floor);
    bench::Report(state, median, kTargetMs, floorMedian);
    state.counters["min_ms"] = *std::min_element(user.begin(), user.end());
    state.counters["max_ms"] = *std::max_element(user.begin(), user.end());
    state.counters["x_target_floor"] = median / floorMedian / kTargetOverFloor;
    state.counters["target_x_floor"] = kTargetOverFloor;
}
BENCHMARK(BM_OpenAddThreeFundsToTablePainted)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
