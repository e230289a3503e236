/*
 * Shows web reports and linked pages in a browser frame. An address goes through NavigateUrl,
 * which filters it and keeps it in FUrl; the page opens it at once if it exists, otherwise
 * showEvent does so when the page is made.
 */
#include "reportcentre/ui/URCWebPages.h"

#include <QVBoxLayout>

#include "core/contracts/IPagr.h"
#include "reportcentre/grid/URCReportGrid.h"
#include "reportcentre/layout/URCWebLinks.h"

namespace reportcentre::ui {

TfrmURCWebFrame::TfrmURCWebFrame(QWidget* AParent) : TZrBaseWebFrame(AParent) { setObjectName("TfrmURCWebFrame"); }

void TfrmURCWebFrame::NavigateUrl(const std::string& AUrl) {
    FThread.check();
    // Web addresses only: a link never opens files or programs.
    const std::optional<std::string> url = TZrURCReportGrid::WebAddressOf(AUrl);
    if (!url)
        return;
    FUrl = *url;
    if (IZrPagrPage* page = wbsMain())
        page->Navigate(FUrl);
}

void TfrmURCWebFrame::showEvent(QShowEvent* AEvent) {
    // Read before the base call, which may make the page: only a page made by this showing
    // navigates here, so showing the frame again does not reload it.
    const bool had = wbsMain() != nullptr;
    TZrBaseWebFrame::showEvent(AEvent);
    if (!had && wbsMain() && !FUrl.empty())
        wbsMain()->Navigate(FUrl);
}

TfrmURCWebFrame* CreateURCWebFrame() { return new TfrmURCWebFrame(); }

TfrmURCGlobalWebPage::TfrmURCGlobalWebPage(QWidget* AParent) : QDialog(AParent) {
    setObjectName("TfrmURCGlobalWebPage");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8("投资评级与盈利预测"));
    resize(800, 600);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    FFrame = new TfrmURCWebFrame(this);
    box->addWidget(FFrame);
}

void TfrmURCGlobalWebPage::ShowAction(const layout::TURCWebAction& AAction) {
    FThread.check();
    if (!AAction.Caption.empty())
        setWindowTitle(QString::fromStdString(AAction.Caption));
    else if (AAction.Module == "Details")
        setWindowTitle(QString::fromUtf8("Zelm资讯"));
    // A width or height of 0 or less keeps the present one: 0 by 400 on a new form gives 800 by
    // 400.
    resize(AAction.Width > 0 ? AAction.Width : width(), AAction.Height > 0 ? AAction.Height : height());
    FFrame->NavigateUrl(AAction.Url);
    show();
}

}  // namespace reportcentre::ui
