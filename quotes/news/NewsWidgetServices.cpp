/*
 * Gives the news widgets one place to reach the screen, session servers, user, cache, browser
 * pages and picture files. The start-up code fills the hooks of a single shared
 * TNewsWidgetServices, and the screen functions ask those hooks before they ask Qt. Session, cache
 * and user are looked up afresh from the application context on each call, and a missing link
 * gives null or nullopt. The page functions pass their bounds and options on to
 * core::OpenPagrPageOf.
 */
#include "quotes/news/NewsWidgetServices.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QString>

#include <filesystem>

#include "core/base/VirtualKeys.h"
#include "core/base/ZrTrace.h"
#include "core/context/ZrPagrPage.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ISession.h"
#include "core/url/UrlMgr.h"
#include "quotes/news/NimraScrollNewsModel.h"
#include "quotes/news/UNimraHQBaseWidget.h"
#include "widgets/report/UGPReport.h"

namespace quotes::news {

namespace {

QScreen* NearestScreen() {
    // Screens can be asked for only when a QGuiApplication exists; with a plain core application,
    // or none, the callers fall back to fixed values.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // screenAt gives null when the cursor lies on no screen, as in a gap between monitors of
    // different sizes.
    return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

// The object is created on first use and returned by reference, so hooks set through one call are
// seen by later ones. A hook is empty until it is set and must be tested before it is called.
TNewsWidgetServices& NewsWidgetServices() {
    static TNewsWidgetServices services;
    return services;
}

ZrPtr<core::IURLItem> NewsUrlItem(const std::string& AName) {
    const auto& source = NewsWidgetServices().UrlItem;
    return source ? source(AName) : nullptr;
}

ZrPtr<IZrCache> NewsCache() {
    ZrPtr<IZrContext> context = TNimraHQBaseWidget::AppContext();
    return context ? context->GetCache() : nullptr;
}

ZrPtr<IPlovanUser> NewsPlovanUser() {
    ZrPtr<IZrCache> cache = NewsCache();
    return cache ? zrQuery<IPlovanUser>(cache->GetObject("IPlovanUser")) : nullptr;
}

std::optional<std::string> NewsServerAddress(const std::string& AAlias) {
    ZrPtr<IZrContext> context = TNimraHQBaseWidget::AppContext();
    ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
    // The server is a plain pointer, so its address is copied into the result while the session is
    // still held.
    const TZrServerItem* server = session ? session->GetServerByAlias(AAlias) : nullptr;
    if (!server)
        return std::nullopt;
    return server->FServerAddress;
}

ZrPtr<IZrPagrPage> OpenNewsPage(const std::string& AURL, const gfx::Rect& ABounds, bool AAddressBar,
                                const std::function<void(IZrPagrPage*)>& APrepare) {
    if (!IsWebAddress(AURL)) {
        // An empty address is ignored silently; only other refused texts are logged.
        if (!AURL.empty())
            core::ZrTrace("page not opened (not a web address): " + AURL);
        return nullptr;
    }
    core::TZrPagrPageOptions options;
    options.Bounds = core::TZrPagrPageBounds{ABounds.left, ABounds.top, ABounds.width(), ABounds.height()};
    options.AddressBar = AAddressBar;
    if (APrepare)
        options.Prepare = [&APrepare](IZrPagrPage& page) { APrepare(&page); };
    return core::OpenPagrPageOf(TNimraHQBaseWidget::AppContext().get(), AURL, options);
}

ZrPtr<IZrPagrPage> OpenNewsItemPage(const std::string& AAddress) {
    core::TZrPagrPageOptions options;
    options.Bounds = core::TZrPagrPageBounds{150, 150, 770, 550};
    options.AddressBar = true;
    return core::OpenPagrPageOf(TNimraHQBaseWidget::AppContext().get(), AAddress, options);
}

gfx::Rect NewsWorkArea() {
    if (NewsWidgetServices().WorkArea)
        return NewsWidgetServices().WorkArea();
    if (QScreen* screen = NearestScreen()) {
        // This leaves out task bars and docks, while NewsScreenOrigin uses the full screen. With a
        // 30 pixel bar at the top the work area starts at y = 30 and the origin stays at y = 0.
        const QRect r = screen->availableGeometry();
        return gfx::rectXYWH(r.x(), r.y(), r.width(), r.height());
    }
    return {0, 0, 1024, 768};
}

gfx::Point NewsScreenOrigin() {
    if (NewsWidgetServices().NearestScreenOrigin)
        return NewsWidgetServices().NearestScreenOrigin();
    if (QScreen* screen = NearestScreen())
        return {screen->geometry().x(), screen->geometry().y()};
    return {0, 0};
}

gfx::Bitmap LoadPictureFile(const std::string& APath) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (APath.empty() || !std::filesystem::is_regular_file(APath, ec))
        return {};
    QImage image;
    if (!image.load(QString::fromStdString(APath)) || image.isNull())
        return {};
    // The 32-bit format makes each scan line an array of QRgb, which the cast below relies on.
    // Transparency is dropped.
    image = image.convertToFormat(QImage::Format_RGB32);
    gfx::Bitmap out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(
                x, y, gfx::rgb(std::uint8_t(qRed(row[x])), std::uint8_t(qGreen(row[x])), std::uint8_t(qBlue(row[x]))));
    }
    return out;
}

namespace vk = core::vk;

void NewsListKey(::widgets::TGPReportControl& AGrid, std::uint16_t AKey, const std::function<void(int row)>& AOpen) {
    switch (AKey) {
        case vk::Return:
            // A negative selection means no row, so Enter then does nothing.
            if (AGrid.CurSel() >= 0 && AOpen)
                AOpen(AGrid.CurSel());
            break;
        case vk::Home:
            if (AGrid.Count() > 0)
                AGrid.SetCurSel(0);
            break;
        case vk::End:
            // Without this test an empty grid would be asked to select row -1.
            if (AGrid.Count() > 0)
                AGrid.SetCurSel(AGrid.Count() - 1);
            break;
        case vk::Left:
        case vk::Up:
            AGrid.MovePrevious();
            break;
        case vk::Right:
        case vk::Down:
            AGrid.MoveNext();
            break;
        default:
            break;
    }
}

}  // namespace quotes::news
