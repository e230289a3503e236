#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "im/addin/uLumoCenter.h"
#include "im/protocol/uIMCommonType.h"
#include "im/ui/uIMRiser.h"
#include "im/ui/uLumoDtlTitleFrame.h"
#include "im/ui/ufrmEventBrowserFrame.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"

class QWidget;
namespace im {
class TIMClient;
}
namespace msgframe {
class TPublish;
}

// The event function of the panel: its four frames (detail page, title
// bar, calendar, all events), the reminders pushed to the IM client or
// queried once at start, raised as notices of kind 4, and what a notice's
// click or close does (its pages opened, the reminder confirmed with
// MQS+8004). Main thread only; pushes and replies arrive there already
// (the IM client's main target) and go on to the panel as posted messages.
namespace im::ui {

// An indicator of an event reminder: 4501 to 4598, 60001 (message id) and
// 60002 (application id).
bool IsEventIndicator(std::uint32_t AId);
// A pushed content's reminder; none without any of 4503 to 4511. Values
// of 60001 and 60002 that do not convert are skipped.
std::unique_ptr<TScheduleRiserStruct> ScheduleFromPublish(const msgframe::TPublish& APublish);
// The reminders of the offline query's answer, in order (ids from the
// entries themselves).
std::vector<std::unique_ptr<TScheduleRiserStruct>> SchedulesFromOfflineReply(const TMQSEventMsgReturn& AReply);
// The offline query: QueryType 1, PageSize 30, PageIndex 1, application 6.
TMQSEventMsgRequest OfflineEventQuery();

class TLumoEventAddin {
public:
    using TEventTabChgEvent = std::function<void(TLumoEventAddin* ASender, std::int32_t AIndex)>;
    using TResendNavigateEvent =
        std::function<void(const std::shared_ptr<TPagrFrameRef>& AFrame, std::unique_ptr<TResendNavigationData> AData)>;

    TLumoEventAddin(ILumoEventPanel* AMainHandle, ILumoCenter* ALumoIntf);
    ~TLumoEventAddin();
    TLumoEventAddin(const TLumoEventAddin&) = delete;
    TLumoEventAddin& operator=(const TLumoEventAddin&) = delete;

    // Each builds its frame client-aligned in AParent (which owns it).
    TfrmEventBrowserFrame* BuildEventDtlMain(QWidget* AParent);
    TfrmLumoDtlTitleFrame* BuildEventTitle(QWidget* AParent);
    TfrmEventBrowserFrame* BuildEventCalendarFunc(QWidget* AParent);
    TfrmEventBrowserFrame* BuildEventFunc(QWidget* AParent);

    // Registers the pushed reminders' callback and sends the offline query.
    void InitEventPubCallBack();
    int EventPubId() const { return FEventPubId; }

    // What the panel does with its posted messages.
    // 11067 (right) and 11068 (left: the calendar sheet selected first).
    void ResendNavigate(TLumoNavAction ADirection, const std::shared_ptr<TPagrFrameRef>& AFrame,
                        std::unique_ptr<TResendNavigationData> AData);
    // 2067: the reminder as a notice of kind 4.
    void ShowEventRiser(std::unique_ptr<TScheduleRiserStruct> AData);
    // 2068: the offline answer's reminders as notices.
    void ShowOfflineEvents(std::unique_ptr<TMQSEventMsgReturn> AData);
    // A notice clicked (its pages open) or closed; confirmed either way.
    void RiseEvent(std::unique_ptr<TScheduleCallBackData> AData);

    ILumoCenter* LumoIntf() const { return FLumoIntf; }
    void SetLumoIntf(ILumoCenter* AValue) { FLumoIntf = AValue; }
    ILumoEventPanel* MainHandle() const { return FMainHandle; }
    void SetMainHandle(ILumoEventPanel* AValue) { FMainHandle = AValue; }
    void SetEventTabChange(TEventTabChgEvent AEvent) { FEventTabChange = std::move(AEvent); }
    void SetOnResendNavigateEvent(TResendNavigateEvent AEvent) { FOnResendNavigateEvent = std::move(AEvent); }
    void SetOnMainNavigateEvent(TResendNavigateEvent AEvent) { FOnMainNavigateEvent = std::move(AEvent); }

    TfrmEventBrowserFrame* DtlEventMainFrame() const { return FDtlEventMainFrame; }
    TfrmEventBrowserFrame* FuncEventCalendarFrame() const { return FFuncEventCalendarFrame; }
    TfrmEventBrowserFrame* FuncEventAllEventFrame() const { return FFuncEventAllEventFrame; }
    TfrmLumoDtlTitleFrame* DtlEventTitleFrame() const { return FDtlEventTitleFrame; }

private:
    TfrmEventBrowserFrame* BuildBrowserFrame(QWidget* AParent, const char* APage);
    void EventPublished(const msgframe::TPublish& APublish);

    platform::ThreadAffinity FThread;
    // The frames belong to their parents: they are held weakly.
    QPointer<TfrmLumoDtlTitleFrame> FDtlEventTitleFrame;
    QPointer<TfrmEventBrowserFrame> FFuncEventCalendarFrame;
    QPointer<TfrmEventBrowserFrame> FFuncEventAllEventFrame;
    QPointer<TfrmEventBrowserFrame> FDtlEventMainFrame;
    ILumoCenter* FLumoIntf;
    ILumoEventPanel* FMainHandle;
    TResendNavigateEvent FOnResendNavigateEvent;
    TResendNavigateEvent FOnMainNavigateEvent;
    int FEventPubId = -1;
    // The client the entry is registered with (a later one holds other entries).
    platform::WeakRef<TIMClient> FEventPubClient;
    TEventTabChgEvent FEventTabChange;
    platform::WeakFactory<TLumoEventAddin> FWeak{this};
};

}  // namespace im::ui
