#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/msgwin/MsgTarget.h"
#include "platform/thread/ThreadAffinity.h"
#include "research/trade/uZrTAUserAssociate.h"
#include "research/trade/ui/uZrTradeForm.h"

class QSocketNotifier;

namespace platform::ipc {
class NamedEvent;
}

// What both trading settings windows share: the message target the
// download threads reach them through, the notice of the user's other
// terminals, the close condition their showing and hiding drive and the
// question before closing while something downloads. A window lives on the
// main thread (its affinity is checked in every handler).
namespace research::trade::ui {

class TZrTradeFormBase : public QWidget, public IZrTradeForm, public ITradeFormMessages {
public:
    TZrTradeFormBase(QWidget* AOwner, const char* AName);
    ~TZrTradeFormBase() override;

    QWidget* GetHandle() override { return this; }
    TZrTADefine* GetDefine() const override { return FDefine; }
    TZrTAUserAssociate* GetUserAssociate() const override { return FUserAssociate; }
    void SetDefine(TZrTADefine* AValue) override { FDefine = AValue; }
    void SetUserAssociate(TZrTAUserAssociate* AValue) override;
    void Show() override;
    void Hide() override;

    // A notice of a thread or an item: the window's own items only; 2034
    // installs.
    void TradeFormMessage(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam) final;
    // A notice of another terminal (its payload); the window's own are ignored.
    void AssociationNotice(const std::string& APayload);
    TZrTAFormLink Link();

    // How a window asks before closing while something downloads (tests answer).
    static std::function<bool(QWidget*)>& AskExit();

protected:
    virtual void ItemMessage(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam) = 0;
    virtual void OtherTerminal(TZrTATradeItem* ATradeItem, std::int32_t AAppID, bool ARemoval) = 0;
    // Called when the window hides while downloads may not go on alone.
    virtual void CancelRunningDownloads() = 0;
    // Whether downloads stop with the window (and closing asks first).
    virtual bool DownloadsNeedTheWindow() const;

    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

    TZrTADefine* FDefine = nullptr;
    TZrTAUserAssociate* FUserAssociate = nullptr;
    platform::ThreadAffinity FThread;

private:
    void ReadNotices();

    std::unique_ptr<platform::ipc::NamedEvent> FNotices;
    QSocketNotifier* FNoticeReady = nullptr;
    platform::MsgTarget FTarget;
    platform::WeakFactory<ITradeFormMessages> FWeak{this};
};

}  // namespace research::trade::ui
