/*
 * Runs a component window around one web page instead of a widget frame. SkinFormCreate lays a
 * splash label over the client area and parks the browser off screen, SkinFormShow starts the
 * navigation, and DocumentComplete trims the page, hides the label and moves the browser into
 * view. Whether the label is hidden is the state the steps share: SkinFormResize leaves the
 * browser parked until then.
 */
#include "pad/ui/FormCompositeWebTV.h"

#include "core/url/UrlMgr.h"
#include "pad/WebVideoTrim.h"

#include <QFont>
#include <QLabel>

namespace pad::ui {

namespace {

// Built on the first call, so a library that registers its factory during static initialisation
// still finds it constructed.
TWebVideoBrowserFactory& browserFactory() {
    static TWebVideoBrowserFactory factory;
    return factory;
}

}  // namespace

void SetWebVideoBrowserFactory(TWebVideoBrowserFactory AFactory) { browserFactory() = std::move(AFactory); }

TfrmCompositeWebTV::TfrmCompositeWebTV(const PadWindowLink& link, ICompositeHost* host, const core::TURLMgr* AUrlMgr,
                                       QWidget* owner)
    : TFormCompositeExt(link, host, owner), FUrlMgr(AUrlMgr) {
    setWindowTitle(QString::fromUtf8("灵活屏电视组件"));
    resize(529, 453);
}

TfrmCompositeWebTV::~TfrmCompositeWebTV() = default;

void TfrmCompositeWebTV::SkinFormCreate() {
    FThread.check();
    // No widget frame: this window shows a page.
    pnlSplash = new QLabel(QString::fromUtf8("正在加载视频..."), ClientArea());
    pnlSplash->setAlignment(Qt::AlignCenter);
    pnlSplash->setStyleSheet(QStringLiteral("background: black; color: white;"));
    QFont f(QStringLiteral("Fixedsys"));
    f.setPixelSize(28);
    pnlSplash->setFont(f);
    // Calling an empty std::function throws, hence the test; the result is tested again because
    // the factory may return null.
    if (const TWebVideoBrowserFactory& make = browserFactory())
        m_browser = make(ClientArea());
    if (m_browser) {
        // Out of sight while the page loads.
        m_browser->Widget()->setGeometry(-900, -900, 0, 0);
        m_browser->OnDocumentComplete = [this](bool hasBody) { DocumentComplete(hasBody); };
    }
    SkinFormResize();
}

void TfrmCompositeWebTV::SkinFormResize() {
    TFormComposite::SkinFormResize();
    const QRect client(0, 0, ClientArea()->width(), ClientArea()->height());
    if (pnlSplash)
        pnlSplash->setGeometry(client);
    if (m_browser && pnlSplash && pnlSplash->isHidden())
        m_browser->Widget()->setGeometry(client);
}

void TfrmCompositeWebTV::SkinFormShow() {
    TFormComposite::SkinFormShow();
    if (!m_browser || !FUrlMgr)
        return;
    // Without an item of that name nothing is loaded and the splash stays.
    if (ZrPtr<core::IURLItem> item = FUrlMgr->GetTheUrlItem("WebTV"))
        m_browser->Navigate(item->GetTheUrl());
}

void TfrmCompositeWebTV::DocumentComplete(bool AHasBody) {
    FThread.check();
    // A document without a body has nothing to trim, so the splash waits for a later one.
    if (!AHasBody || !m_browser)
        return;
    m_browser->RunScript(WebVideoTrimScript());
    pnlSplash->hide();
    m_browser->Widget()->setGeometry(0, 0, ClientArea()->width(), ClientArea()->height());
}

}  // namespace pad::ui
