/*
 * Hosts an embedded browser page comparing the chosen products and points it at a new address when
 * the window is shown or the product dialog reports a change. Showing leads to FormShow, which
 * creates the page if there is none and then navigates. PageUrl combines the window's own product
 * list with the index list of the manager, which is shared with the setup and the product dialog,
 * so the family must be set there before either is used.
 */
#include "export/fundcompare/ui/ufrmFundWebUI.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ISession.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/fundcompare/FundCompareAddIn.h"
#include "export/fundcompare/ui/UFundProductCompareForm.h"
#include "export/fundcompare/ui/uZelmFundCompareManager.h"
#include "export/fundcompare/ui/ufrmFundIndexSetup.h"

namespace fundcompare::ui {

// Qt::Window keeps this a top-level window even when it has an owner; the owner still deletes it.
TfrmFundWebUI::TfrmFundWebUI(TMoudleType AType, QWidget* AOwner) : QWidget(AOwner, Qt::Window), FMoudleType(AType) {
    setObjectName("frmFundWebUI");
    setWindowTitle(QString::fromStdString(WindowCaption(AType)));
    setWindowIcon(QApplication::windowIcon());
    resize(1000, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    auto* top = new QHBoxLayout(panel);
    Label1 = new QLabel(QString::fromUtf8("注：需要调整、删除、和增加比较产品，请点击\"产品比较管理\"按钮"), panel);
    Label1->setObjectName("Label1");
    btnShowCompareForm = new QPushButton(QString::fromUtf8("产品比较管理"), panel);
    btnShowCompareForm->setObjectName("btnShowCompareForm");
    top->addWidget(Label1, 1);
    top->addWidget(btnShowCompareForm);
    layout->addWidget(panel);
    pnlMain = new QWidget(this);
    pnlMain->setObjectName("pnlMain");
    layout->addWidget(pnlMain, 1);
    connect(btnShowCompareForm, &QPushButton::clicked, this,
            [this] { core::Guarded(this, [this] { btnShowCompareFormClick(); }); });
}

TfrmFundWebUI::~TfrmFundWebUI() {
    // The page was given pnlMain as its host, so it is closed here, while pnlMain still exists;
    // the QWidget base deletes the child widgets after this body.
    if (FPagrPage) {
        FPagrPage->Close();
        FPagrPage = nullptr;
    }
}

void TfrmFundWebUI::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    core::Guarded(this, [this] { FormShow(); });
}

void TfrmFundWebUI::FormShow() {
    FThread.check();
    setWindowTitle(QString::fromStdString(WindowCaption(FMoudleType)));
    FSelectIndexFileName = SelectedIndexFileName(FMoudleType);
    // If creation failed, FPagrPage is still null and the next show tries again. An existing page
    // is kept and only navigated.
    if (!FPagrPage)
        CreatePagrPage();
    Navigate();
}

void TfrmFundWebUI::CreatePagrPage() {
    IZrContext* context = FundCompareContext();
    const ZrPtr<IZrPagr> pagr = context ? context->GetPagr() : nullptr;
    if (!pagr)
        return;
    const ZrPtr<IZrSession> session = context->GetSession();
    const ZrPtr<IZrMasterPage> master = context->GetActiveMasterPage();
    // The handle is the address of the pnlMain widget itself, not a native window id.
    FPagrPage = pagr->GetPagrPageEmbedded(session.get(), master.get(), reinterpret_cast<ZrHandle>(pnlMain));
    if (!FPagrPage)
        return;
    FPagrPage->SetPageLeft(0);
    FPagrPage->SetPageTop(0);
    // This is the starting size; resizeEvent keeps the page matched to pnlMain afterwards.
    FPagrPage->SetPageWidth(pnlMain->width());
    FPagrPage->SetPageHeight(pnlMain->height());
    FPagrPage->SetPageCaption(context->GetCaption());
    if (session)
        FPagrPage->SetSessionID(session->GetSessionID());
    FPagrPage->Show();
    FPagrPage->BringToFront();
}

std::string TfrmFundWebUI::PageUrl() {
    FThread.check();
    TFuncCompareManager* manager = TFuncCompareManager::Instance();
    std::string indexList = manager ? manager->IndexList() : std::string();
    // The order matters: the hidden setup reads its family from the manager, so the type is set
    // first, and the list is read again once rebuilt. Type 1 in mode 0 gets a rebuilt list; type
    // 5, or a mode other than 0, keeps the list read above.
    if (FTransferMode == 0 && manager && FMoudleType != 5) {
        manager->SetMoudleType(FMoudleType);
        TfrmFundIndexSetup::AssembleSavedChoice();
        indexList = manager->IndexList();
    }
    IZrContext* context = FundCompareContext();
    const ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
    // A missing context, session or server entry gives an empty server address, and ComparePageUrl
    // decides what comes of it.
    const TZrServerItem* server = session ? session->GetServerByAlias(kFendralWebAlias) : nullptr;
    return ComparePageUrl(FMoudleType, server ? server->FServerAddress : std::string(), indexList, FCpidList);
}

void TfrmFundWebUI::Navigate() {
    FThread.check();
    const std::string url = PageUrl();
    // With an empty address the page keeps what it shows.
    if (FPagrPage && !url.empty())
        FPagrPage->Navigate(url);
}

void TfrmFundWebUI::btnShowCompareFormClick() {
    FThread.check();
    // The dialog is created at the first click and reused, as a child of this window.
    if (!FForm) {
        FForm = new TfrmFundCompare(this);
        FForm->setWindowModality(Qt::ApplicationModal);
    }
    FForm->SetMoudleType(FMoudleType);
    // The manager is shared, so its family may have been set by someone else since this window
    // last navigated.
    if (TFuncCompareManager* manager = TFuncCompareManager::Instance())
        manager->SetMoudleType(FMoudleType);
    btnShowCompareForm->setEnabled(false);
    // The window may go while the dialog is up.
    const QPointer<TfrmFundWebUI> alive(this);
    // A local destructor enables the button again on every way out, exceptions included. Its
    // QPointer turns null if the window, and the button with it, was destroyed meanwhile.
    struct Enable {
        QPointer<QPushButton> b;
        ~Enable() {
            if (b)
                b->setEnabled(true);
        }
    } enable{btnShowCompareForm};
    // alive is tested after the dialog returns and before any member is touched; swapping the
    // operands would test it too early.
    if (FForm->AdjustProductOrder(FCpidList) && alive)
        Navigate();
}

void TfrmFundWebUI::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    // Resizes before the page exists need no action, since CreatePagrPage reads the panel's size
    // itself.
    if (!FPagrPage)
        return;
    FPagrPage->SetPageLeft(0);
    FPagrPage->SetPageTop(0);
    FPagrPage->SetPageWidth(pnlMain->width());
    FPagrPage->SetPageHeight(pnlMain->height());
    if (IZrContext* context = FundCompareContext())
        if (const ZrPtr<IZrSession> session = context->GetSession())
            FPagrPage->SetSessionID(session->GetSessionID());
}

void TfrmFundWebUI::keyPressEvent(QKeyEvent* AEvent) {
    // A plain QWidget does not close on Escape as a QDialog does, so it is handled here.
    if (AEvent->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

}  // namespace fundcompare::ui
