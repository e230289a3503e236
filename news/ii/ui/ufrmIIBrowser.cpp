/*
 * Shows an information item or a plain address in an embedded browser page below an address line,
 * inside a parent widget or in a window of its own. Both ways of navigating first go through Init,
 * which asks the context for a page hosted in pnlBrowser; while none can be had, only the address
 * line changes. The page reports back through a callback that captures the widget, so it is
 * detached before the widget goes. Each window given a manager registers with it and leaves in its
 * destructor, so such a window must not outlive the manager, which deletes those still open.
 */
#include "news/ii/ui/ufrmIIBrowser.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"
#include "news/ii/uZrIIAttachment.h"
#include "platform/text/Text.h"

namespace news::ii {

TfrmIIGlobalBrowser::TfrmIIGlobalBrowser(IZrContext* AContext, QWidget* AParent)
    : QWidget(AParent), FContext(AContext) {
    FNewsInfo.FID = "-1";  // no item
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnlAddress = new QWidget(this);
    pnlAddress->setFixedHeight(28);
    auto* row = new QHBoxLayout(pnlAddress);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(QString::fromUtf8("地址:"), pnlAddress));
    edtAddress = new QLineEdit(pnlAddress);
    row->addWidget(edtAddress, 1);
    btn1 = new QToolButton(pnlAddress);
    btn1->setText(QString::fromUtf8("收藏"));
    row->addWidget(btn1);
    connect(btn1, &QToolButton::clicked, this, [this] { btn1Click(); });
    pnlBrowser = new QWidget(this);
    layout->addWidget(pnlAddress);
    layout->addWidget(pnlBrowser, 1);
}

TfrmIIGlobalBrowser::~TfrmIIGlobalBrowser() {
    // The callback captures this, so it is cleared before Close; a completion reported while the
    // page closes would otherwise reach a widget being destroyed.
    if (FPagrPage) {
        FPagrPage->SetOnNavigateComplete2(nullptr);
        FPagrPage->Close();
        FPagrPage.reset();
    }
}

std::string TfrmIIGlobalBrowser::Address() const { return edtAddress->text().toUtf8().toStdString(); }

// The layout sizes pnlBrowser but knows nothing of the page in it, so the page is fitted by hand
// here, once when it is made and again on each resize.
void TfrmIIGlobalBrowser::PlacePage() {
    if (!FPagrPage)
        return;
    FPagrPage->SetPageLeft(0);
    FPagrPage->SetPageTop(0);
    FPagrPage->SetPageWidth(pnlBrowser->width());
    FPagrPage->SetPageHeight(pnlBrowser->height());
    FPagrPage->Show();
    FPagrPage->BringToFront();
}

void TfrmIIGlobalBrowser::Init() {
    // Does nothing once a page exists. A missing pager or page leaves FPagrPage null, so the next
    // navigation tries again.
    if (FPagrPage || !FContext)
        return;
    const ZrPtr<IZrPagr> pagr = FContext->GetPagr();
    if (!pagr)
        return;
    const ZrPtr<IZrSession> session = FContext->GetSession();
    const ZrPtr<IZrMasterPage> master = FContext->GetActiveMasterPage();
    // The host handle is the QWidget pointer itself, not a native window id.
    FPagrPage = pagr->GetPagrPageEmbedded(session.get(), master.get(), reinterpret_cast<ZrHandle>(pnlBrowser));
    if (!FPagrPage)
        return;
    FPagrPage->SetPageCaption(FContext->GetCaption());
    if (session)
        FPagrPage->SetSessionID(session->GetSessionID());
    FPagrPage->SetOnNavigateComplete2([this](void*, const std::string& url) { NavigateComplete(url); });
    PlacePage();
}

void TfrmIIGlobalBrowser::Navigate(const TZrIINewsInfo& AInfo) {
    Init();
    FNewsInfo = AInfo;
    // Set before the page navigates, so that a completion reported from within that call already
    // finds it.
    FisFirst = true;
    edtAddress->setText(QString::fromUtf8(AInfo.FUrl.c_str()));
    if (FPagrPage)
        FPagrPage->Navigate(std::string(platform::text::trim(AInfo.FUrl)));
}

// FNewsInfo is left alone, so the favourites button still acts on the item last given to Navigate,
// or on nothing if there was none.
void TfrmIIGlobalBrowser::NavigateURL(const std::string& AURL) {
    Init();
    FisFirst = true;
    edtAddress->setText(QString::fromUtf8(AURL.c_str()));
    if (FPagrPage)
        FPagrPage->Navigate(std::string(platform::text::trim(AURL)));
}

void TfrmIIGlobalBrowser::NavigateComplete(const std::string& AURL) {
    // The address line shows where the first navigation ended, after redirections.
    if (FisFirst && AURL != Address()) {
        edtAddress->setText(QString::fromUtf8(AURL.c_str()));
        FisFirst = false;
    }
}

void TfrmIIGlobalBrowser::btn1Click() {
    if (FNewsInfo.FID != "-1" && OnAddFavorite)
        OnAddFavorite(FNewsInfo);
}

// Also passes the session ID again, so a session that changed since Init reaches the page.
void TfrmIIGlobalBrowser::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    PlacePage();
    if (FPagrPage && FContext)
        if (const ZrPtr<IZrSession> session = FContext->GetSession())
            FPagrPage->SetSessionID(session->GetSessionID());
}

TfrmIIBrowser::TfrmIIBrowser(IZrContext* AContext, TfrmIIBrowserMgr* AManager, QWidget* AMainForm)
    : QWidget(nullptr, Qt::Window), FManager(AManager) {
    // Closing deletes the window, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("frmIIBrowser"));
    resize(800, 550);
    // Needs the size set above: with the main form centred on (960, 540), rect().center() is (399,
    // 274) and the window moves to (561, 266).
    if (AMainForm)
        move(AMainForm->geometry().center() - rect().center());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FBrowser = new TfrmIIGlobalBrowser(AContext, this);
    FBrowser->OnClose = [this] { close(); };
    layout->addWidget(FBrowser);
    if (FManager)
        FManager->AddBrowser(this);
}

TfrmIIBrowser::~TfrmIIBrowser() {
    if (FManager)
        FManager->RemoveBrowser(this);
}

void TfrmIIBrowser::Navigate(const TZrIINewsInfo& AInfo, bool AIsAttechment, std::uint8_t AAttechmentID) {
    setWindowTitle(QString::fromUtf8(AInfo.FTitle.c_str()));
    if (!AIsAttechment) {
        FBrowser->Navigate(AInfo);
        return;
    }
    const std::string url = AttachmentAt(AInfo, AAttechmentID);
    if (!url.empty())
        FBrowser->NavigateURL(url);
}

void TfrmIIBrowser::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

TfrmIIBrowserMgr::~TfrmIIBrowserMgr() {
    // The list is emptied under the lock but the windows are deleted outside it: each destructor
    // calls RemoveBrowser, which takes the same non-recursive mutex and would deadlock.
    std::vector<TfrmIIBrowser*> open;
    {
        std::lock_guard lock(FLock);
        open.swap(FBrowserLst);
    }
    for (TfrmIIBrowser* b : open) {
        b->setAttribute(Qt::WA_DeleteOnClose, false);
        delete b;  // its RemoveBrowser finds an empty list
    }
}

void TfrmIIBrowserMgr::AddBrowser(TfrmIIBrowser* ABrowser) {
    std::lock_guard lock(FLock);
    FBrowserLst.push_back(ABrowser);
}

void TfrmIIBrowserMgr::RemoveBrowser(TfrmIIBrowser* ABrowser) {
    std::lock_guard lock(FLock);
    // A pointer that is not in the list is no error; the manager's destructor relies on that.
    std::erase(FBrowserLst, ABrowser);
}

std::size_t TfrmIIBrowserMgr::Count() {
    std::lock_guard lock(FLock);
    return FBrowserLst.size();
}

}  // namespace news::ii
