#pragma once

// TfrmChildPageBase: the base form of the pages that add-ins show inside a
// master page. It answers IZrChildPage and IZrSubscriber with neutral
// defaults, keeps the pressed tool button, hands data requests to the
// publisher and withdraws them when hidden, turns the user message into
// DoUserMessage, and opens smart input below a control. Main thread only.
//
// The publisher keeps only a weak handle of the page, so a page that Qt
// closes and deletes while it still has requests is never called again.

#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPublisher.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/QtForm.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class IZrSecurity;
class QKeyEvent;

namespace widgets {

// The Qt event type of the pages' user message ("message 10000"): posting an
// event of this type to a page runs its DoUserMessage.
inline constexpr int kUserMessageEvent = 1000 + 10000;  // QEvent::User + 10000
// Posts the user message to the page; it runs once the event loop gets to
// it, and not at all when the page is deleted first.
void PostUserMessage(QWidget* APage);

// Shows a page that a command made for a master page in the master page's
// window, filling it without a frame; maximized on its own without one.
void PlaceInMasterPage(QWidget* APage, QWidget* AHost);
// Makes the page the master page's active one, unless it is already.
void ActivateInMasterPage(IZrPage* APages, IZrChildPage* APage);

class TfrmChildPageBase : public TZrQtChildPage, public IZrSubscriber {
public:
    explicit TfrmChildPageBase(QWidget* parent = nullptr);
    ~TfrmChildPageBase() override;

    // IZrForm
    // Hides the form, withdraws every data request of the page and switches
    // the active master page's key capture back on.
    void Hide() override;

    // IZrChildPage
    std::int32_t GetToolButtonDownIndex() override { return FDownIndex; }
    void SetToolButtonDownIndex(std::int32_t Value) override;
    TDownIndexChangeEvent GetOnDownIndexChange() override { return FOnDownIndexChange; }
    void SetOnDownIndexChange(TDownIndexChangeEvent Value) override { FOnDownIndexChange = std::move(Value); }
    TDownIndexChangeEvent GetOnReBuildToolBar() override { return FOnReBuildToolBar; }
    void SetOnReBuildToolBar(TDownIndexChangeEvent AValue) override { FOnReBuildToolBar = std::move(AValue); }
    bool ReBuildToolBar() override;

    // IZrSubscriber
    void DoDataReceive(const TZrDataReq*, TZrResponseStatus, std::string_view) override {}

    // The page's user message (kUserMessageEvent); what it means is each
    // page's own.
    virtual void DoUserMessage() {}
    // Hands a request to the publisher with this page as subscriber.
    void InternalReqData(std::unique_ptr<TZrDataReq> ADataReq);
    // Smart input just below `AControl` with the key of `AKey` typed (the
    // keypad digits give their digits); the security the cache holds under
    // the chosen command's name, or null when cancelled.
    ZrPtr<IZrSecurity> ShowSmartInputAt(QWidget* AControl, const QKeyEvent& AKey);
    // Puts the page into the shared cache under the key, where its command
    // finds it again; the page takes itself out when it goes (its count is
    // its window's, so the cache must never release it after).
    void KeepInCache(const ZrPtr<IZrCache>& ACache, const std::string& AKey);

protected:
    // The context the page works in: the module's add-in object's.
    virtual ZrPtr<IZrContext> PageContext();
    bool event(QEvent* e) override;

private:
    std::int32_t FDownIndex = 0;
    TDownIndexChangeEvent FOnDownIndexChange;
    TDownIndexChangeEvent FOnReBuildToolBar;
    ZrPtr<IZrCache> FCache;
    std::string FCacheKey;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
