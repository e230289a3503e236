/*
 * Shows a web page of rates in an embedded browser inside a Qt panel and decides what its links
 * do. Each show event runs ShowRatePage, which drops the former browser page, makes a new one,
 * sets its place, session and handlers, and then navigates. Link clicks come back through
 * BeforeNavigate, which opens a K-line, swallows the link or lets the browser follow it.
 */
#include "bond/quotes/ui/ufrmMIBGlobalMainPage.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "bond/base/uZrB1Utils.h"
#include "bond/quotes/uZrBQGlobal.h"
#include "bond/quotes/uZrMIBLinks.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::quotes::ui {

namespace {

constexpr const char* kCaption = "基准利率速览";

}  // namespace

TfrmMIBGlobalMainPage::TfrmMIBGlobalMainPage(QWidget* AParent) : TfrmB1GlobalBasePage(AParent) {
    setObjectName(QStringLiteral("frmMIBGlobalMainPage"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlBrowser = new QWidget(this);
    pnlBrowser->setObjectName(QStringLiteral("pnlBrowser"));
    layout->addWidget(pnlBrowser);
    // Read once here for the address built at each show; without a context it stays empty.
    if (const ZrPtr<IZrContext> context = PageContext())
        FUserId = context->GetUserID();
}

// Closes the browser page while pnlBrowser still exists, since Qt deletes child widgets only
// later, in the base destructor.
TfrmMIBGlobalMainPage::~TfrmMIBGlobalMainPage() { ReleasePage(); }

void TfrmMIBGlobalMainPage::ReleasePage() {
    if (!FPagrPage)
        return;
    // The handlers reach this page: they go before it does.
    FPagrPage->SetOnBeforeUserNavigate(nullptr);
    FPagrPage->SetOnNavigateInNewPagrPage(nullptr);
    FPagrPage->Close();
    FPagrPage = nullptr;
}

PMbToolItem TfrmMIBGlobalMainPage::GetToolButton(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetToolButtonCount())
        return nullptr;
    // Built on the first request. Only index 0 gets this far, so the vector never grows again and
    // the returned pointer holds as long as the page.
    if (FToolItems.empty())
        FToolItems.push_back(TMbToolItem{AIndex, ttToolItem, kCaption, kCaption, "", false});
    return &FToolItems.front();
}

void TfrmMIBGlobalMainPage::showEvent(QShowEvent* AEvent) {
    TfrmB1GlobalBasePage::showEvent(AEvent);
    core::Guarded(this, [this] { ShowRatePage(); });
}

void TfrmMIBGlobalMainPage::resizeEvent(QResizeEvent* AEvent) {
    TfrmB1GlobalBasePage::resizeEvent(AEvent);
    // Before the first show there is no browser page; ShowRatePage then takes the panel's size
    // itself.
    if (FPagrPage) {
        FPagrPage->SetPageWidth(pnlBrowser->width());
        FPagrPage->SetPageHeight(pnlBrowser->height());
    }
}

void TfrmMIBGlobalMainPage::ShowRatePage() {
    FPageThread.check();
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrPagr> pagr = context ? context->GetPagr() : nullptr;
    // This return comes before ReleasePage, so a missing context or browser leaves the page
    // already shown in place.
    if (!pagr)
        return;
    const ZrPtr<IZrSession> session = context->GetSession();
    const ZrPtr<IZrMasterPage> master = context->GetActiveMasterPage();
    ReleasePage();
    // The handle is the address of the panel widget itself, not a native window id.
    FPagrPage = pagr->GetPagrPageEmbedded(session.get(), master.get(), reinterpret_cast<ZrHandle>(pnlBrowser));
    if (!FPagrPage)
        return;
    FPagrPage->SetPageLeft(0);
    FPagrPage->SetPageTop(0);
    if (session)
        FPagrPage->SetSessionID(session->GetSessionID());
    FPagrPage->SetPageWidth(pnlBrowser->width());
    FPagrPage->SetPageHeight(pnlBrowser->height());
    // A window the page opens gets a fixed place and size. The handler captures nothing, so it
    // does not depend on this object.
    FPagrPage->SetOnNavigateInNewPagrPage([](IZrPagrPage*, IZrPagrPage* ANew) {
        if (!ANew)
            return;
        ANew->SetPageTop(180);
        ANew->SetPageLeft(180);
        ANew->SetPageWidth(800);
        ANew->SetPageHeight(600);
    });
    // Set before Navigate, so the first address passes through BeforeNavigate as well.
    FPagrPage->SetOnBeforeUserNavigate(
        [this](IZrPagrPage*, std::string& AURL, std::string&, std::string&, std::string&, bool& ACancel, bool&) {
            if (BeforeNavigate(AURL))
                ACancel = true;
        });
    FPagrPage->SetPageCaption(kCaption);
    FPagrPage->Show();
    FPagrPage->BringToFront();
    const std::string server = base::GetServerAddressByAlias(context.get(), kMIBServerAlias);
    FPagrPage->Navigate(MarketRateInfoUrl(server, FUserId));
}

// The return value becomes the cancel flag. MIBLinkAction sorts the address and hands back the
// security code that the K-line case uses.
bool TfrmMIBGlobalMainPage::BeforeNavigate(const std::string& AURL) {
    std::string code;
    switch (MIBLinkAction(AURL, code)) {
        case TMIBLinkAction::KLine:
            ShowSecurityKLine(code);
            return true;
        case TMIBLinkAction::Curve:
            // No module offers the market's rate curve: the link does nothing.
            if (const auto log = TZrBQLog::CreateLog())
                log->AddOneLog("MarketInterestCurve is not offered");
            return true;
        case TMIBLinkAction::Navigate:
            break;
    }
    return false;
}

}  // namespace bond::quotes::ui
