#include "research/trade/ui/uZrTradeFormBase.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QMessageBox>
#include <QPointer>
#include <QShowEvent>
#include <QSocketNotifier>

#include "core/ui/ModalSteps.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/ipc/Ipc.h"
#include "research/trade/uZrTAMessageUtil.h"

namespace research::trade::ui {

std::function<bool(QWidget*)>& TZrTradeFormBase::AskExit() {
    // A window freed while the box is up takes the box along: no exit then.
    static std::function<bool(QWidget*)> ask = [](QWidget* AOwner) {
        return core::ui::AskBox(AOwner, core::ui::BoxKind::Question, "退出", "有程序正在安装，是否退出？",
                                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    return ask;
}

TZrTradeFormBase::TZrTradeFormBase(QWidget* AOwner, const char* AName) : QWidget(AOwner, Qt::Window) {
    setWindowTitle("交易程序管理");
    setObjectName(AName);
    FTarget.setHostExecutor(core::QtLoopHostPost, nullptr);
    try {
        FNotices = std::make_unique<platform::ipc::NamedEvent>(kTAAssociationEventName);
        FNoticeReady = new QSocketNotifier(FNotices->fd(), QSocketNotifier::Read, this);
        connect(FNoticeReady, &QSocketNotifier::activated, this,
                [this] { core::Guarded(this, [&] { ReadNotices(); }); });
    } catch (const platform::ipc::IpcError& e) {
        AddTALog(std::string("无法接收其他终端的通知: ") + e.what());
    }
}

TZrTradeFormBase::~TZrTradeFormBase() { FWeak.invalidate(); }

TZrTAFormLink TZrTradeFormBase::Link() { return {FTarget.handle(), FWeak.ref()}; }

void TZrTradeFormBase::SetUserAssociate(TZrTAUserAssociate* AValue) {
    FThread.check();
    FUserAssociate = AValue;
    if (FUserAssociate)
        FUserAssociate->SetFormLink(Link());
}

void TZrTradeFormBase::Show() {
    show();
    raise();
    activateWindow();
}

void TZrTradeFormBase::Hide() { hide(); }

void TZrTradeFormBase::ReadNotices() {
    FThread.check();
    while (FNotices) {
        const auto payload = FNotices->receive(std::chrono::milliseconds(0));
        if (!payload)
            break;
        AssociationNotice(*payload);
    }
}

void TZrTradeFormBase::AssociationNotice(const std::string& APayload) {
    FThread.check();
    const auto notice = DecodeTANotice(APayload);
    if (!notice || !FDefine || !FUserAssociate || notice->InstanceId == FUserAssociate->Environment().InstanceId)
        return;
    TZrTATradeItem* trade = FDefine->TradeItemBySerial(notice->Serial());
    if (trade && trade->FindAppByID(notice->AppID()))
        OtherTerminal(trade, notice->AppID(), notice->Removal());
}

void TZrTradeFormBase::TradeFormMessage(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam) {
    core::Guarded(this, [&] {
        FThread.check();
        if (!AItem || !FUserAssociate || !FUserAssociate->Holds(AItem.get()))
            return;
        if (AMessage == kTAInstallNow)
            AItem->Install();
        else
            ItemMessage(AMessage, AItem, ALParam);
    });
}

bool TZrTradeFormBase::DownloadsNeedTheWindow() const { return !TAShared().TAMainClosing; }

void TZrTradeFormBase::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    core::Guarded(this, [&] {
        FThread.check();
        if (FUserAssociate)
            FUserAssociate->CloseCondition(2, false);
    });
}

void TZrTradeFormBase::hideEvent(QHideEvent* AEvent) {
    QWidget::hideEvent(AEvent);
    if (AEvent->spontaneous())
        return;
    core::Guarded(this, [&] {
        FThread.check();
        if (!FUserAssociate)
            return;
        if (DownloadsNeedTheWindow())
            CancelRunningDownloads();
        FUserAssociate->CloseCondition(2, true);
    });
}

void TZrTradeFormBase::closeEvent(QCloseEvent* AEvent) {
    core::Guarded(this, [&] {
        FThread.check();
        const QPointer<TZrTradeFormBase> alive(this);
        if (FUserAssociate && DownloadsNeedTheWindow() && FUserAssociate->AnyDownloading() && AskExit() &&
            (!AskExit()(this) || !alive))
            AEvent->ignore();
    });
}

}  // namespace research::trade::ui
