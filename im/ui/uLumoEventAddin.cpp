/*
 * Turns event reminders into notices and connects the panel's browser frames. A push is converted
 * to a record at once, an offline answer is passed on whole; both are posted to the main handle
 * and come back through ShowEventRiser and ShowOfflineEvents. A notice's callback ends in
 * RiseEvent, which opens the pages and confirms the reminder. Callbacks that reach back to the
 * add-in hold a weak reference, and the frames are watched through QPointer, because notices,
 * client replies and parent widgets have lifetimes of their own.
 */
#include "im/ui/uLumoEventAddin.h"

#include <QVBoxLayout>
#include <QWidget>

#include <limits>

#include "im/common/uZrIMLog.h"
#include "im/protocol/uIMClient.h"
#include "msgframe/uAnsiStrings.h"
#include "msgframe/uSubscribe.h"
#include "platform/text/Text.h"

namespace im::ui {

namespace {

constexpr std::uint16_t kMsgIdIndicator = 60001;
constexpr std::uint16_t kAppIdIndicator = 60002;
// The application whose reminders the panel shows.
constexpr const char* kEventApplication = "6";

// A whole number that fits T (non-negative); false leaves AOut as it was.
template <class T>
bool ToNumber(const std::string& AText, T& AOut) {
    const auto value = platform::text::parseInt64(AText);
    // The sign is tested before the cast, as a negative number would turn into a huge unsigned
    // one. For a 32-bit T, 4294967295 passes and 4294967296 is refused instead of wrapping to 0.
    if (!value || *value < 0 || static_cast<std::uint64_t>(*value) > std::numeric_limits<T>::max())
        return false;
    AOut = static_cast<T>(*value);
    return true;
}

// Sets the reminder field of a content indicator (4503 to 4511); the
// record is made on first need. False for any other id.
bool SetScheduleField(std::unique_ptr<TScheduleRiserStruct>& ARecord, std::uint32_t AId, const std::string& AValue) {
    if (AId < 4503 || AId > 4511)
        return false;
    if (!ARecord)
        ARecord = std::make_unique<TScheduleRiserStruct>();
    // The order of this table is the order of the ids: 4503 is entry 0 (Topic), 4506 entry 3
    // (Place), 4511 entry 8 (UrlDetail). A field put in or moved shifts all that follow, and the
    // range test above has to match the number of entries.
    std::string* fields[] = {&ARecord->Topic,   &ARecord->BeginTime,   &ARecord->EndTime,
                             &ARecord->Place,   &ARecord->Participant, &ARecord->Tag,
                             &ARecord->Summary, &ARecord->UrlMain,     &ARecord->UrlDetail};
    *fields[AId - 4503] = AValue;
    return true;
}

// Fills the parent with the child through a layout without margins. A layout the parent already
// has is reused, so a second child shares the space with the first. Without a parent the child is
// left unplaced.
void AlignClient(QWidget* AParent, QWidget* AChild) {
    if (!AParent)
        return;
    auto* layout = AParent->layout();
    if (!layout) {
        layout = new QVBoxLayout(AParent);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(AChild);
}

}  // namespace

bool IsEventIndicator(std::uint32_t AId) {
    // Wider than the fields SetScheduleField knows: 4501, 4502 and 4512 to 4598 pass here but are
    // then ignored and make no record.
    return (AId >= 4501 && AId <= 4598) || AId == kMsgIdIndicator || AId == kAppIdIndicator;
}

// The two ids are collected in locals and written at the end, since they may come before the first
// field has made the record. Where an indicator has several values, or comes twice, the last
// usable one wins. A push with ids alone gives null.
std::unique_ptr<TScheduleRiserStruct> ScheduleFromPublish(const msgframe::TPublish& APublish) {
    std::unique_ptr<TScheduleRiserStruct> record;
    std::uint64_t msgId = 0;
    std::uint32_t appId = 0;
    for (int i = 0; i < APublish.Count(); ++i) {
        const msgframe::TPublishIndicatorRecord item = APublish.GetPublishIndicatorItem(i);
        if (!IsEventIndicator(item.IndicatorId) || !item.IndicatorValueList)
            continue;
        for (int v = 0; v < item.IndicatorValueList->GetCount(); ++v) {
            const std::string value = item.IndicatorValueList->Get(v);
            // A value that does not convert is skipped; the others still count.
            if (item.IndicatorId == kMsgIdIndicator)
                ToNumber(value, msgId);
            else if (item.IndicatorId == kAppIdIndicator)
                ToNumber(value, appId);
            else
                SetScheduleField(record, item.IndicatorId, value);
        }
    }
    if (record) {
        // The id is read as 32 bits but kept as 16: 6 stays 6, while 65542 would also become 6.
        record->AppId = static_cast<std::uint16_t>(appId & 0xFFFF);
        record->MsgId = msgId;
    }
    return record;
}

std::vector<std::unique_ptr<TScheduleRiserStruct>> SchedulesFromOfflineReply(const TMQSEventMsgReturn& AReply) {
    std::vector<std::unique_ptr<TScheduleRiserStruct>> out;
    for (const TEventData& e : AReply) {
        std::unique_ptr<TScheduleRiserStruct> record;
        for (const TEventIndica& indica : e.IndicaList) {
            // Only the first value counts here, unlike in a push. An empty list still sets its
            // field to empty text, and so still makes a record.
            const std::string value = indica.IndicaValue.empty() ? std::string() : indica.IndicaValue.front();
            SetScheduleField(record, indica.IndicaId, value);
        }
        if (!record)
            continue;
        record->AppId = e.AppId;
        record->MsgId = e.MsgId;
        out.push_back(std::move(record));
    }
    return out;
}

TMQSEventMsgRequest OfflineEventQuery() {
    TMQSEventMsgRequest q;
    q.QueryType = 1;
    q.PageSize = 30;
    q.PageIndex = 1;
    q.ConditionList.push_back({kAppIdIndicator, {kEventApplication}});
    return q;
}

TLumoEventAddin::TLumoEventAddin(ILumoEventPanel* AMainHandle, ILumoCenter* ALumoIntf)
    : FLumoIntf(ALumoIntf), FMainHandle(AMainHandle) {}

// The weak references are cut first, so a callback that comes later finds no add-in. The entry is
// removed only from the client it was registered with, and only if that client still exists.
TLumoEventAddin::~TLumoEventAddin() {
    FWeak.invalidate();
    if (FEventPubId != -1)
        if (TIMClient* client = FEventPubClient.get())
            client->DelAPersistentCallBack(FEventPubId);
}

TfrmEventBrowserFrame* TLumoEventAddin::BuildBrowserFrame(QWidget* AParent, const char* APage) {
    FThread.check();
    auto* frame = new TfrmEventBrowserFrame(AParent, FMainHandle);
    AlignClient(AParent, frame);
    frame->InitOnBeforeNavigate2();
    frame->NavigateTo(APage);
    return frame;
}

TfrmEventBrowserFrame* TLumoEventAddin::BuildEventDtlMain(QWidget* AParent) {
    FDtlEventMainFrame = BuildBrowserFrame(AParent, kEventBackgroundPage);
    // The handler captures its own weak pointer to this frame, not the add-in. Once the frame's
    // parent has deleted it, a resent navigation is dropped.
    QPointer<TfrmEventBrowserFrame> frame = FDtlEventMainFrame;
    FOnResendNavigateEvent = [frame](const std::shared_ptr<TPagrFrameRef>& AFrame,
                                     std::unique_ptr<TResendNavigationData> AData) {
        if (frame)
            frame->ReNavigate(AFrame, std::move(AData));
    };
    return FDtlEventMainFrame;
}

TfrmLumoDtlTitleFrame* TLumoEventAddin::BuildEventTitle(QWidget* AParent) {
    FThread.check();
    auto* title = new TfrmLumoDtlTitleFrame(AParent);
    AlignClient(AParent, title);
    title->SetCaption("事件");
    // The detail frame is looked up at the click, so the title may be built before the detail
    // page, and a rebuilt page is picked up too.
    title->AddAFuncButton("img_event_add", "新增事件", 0, [weak = FWeak.ref()](const void*, int) {
        if (TLumoEventAddin* self = weak.get(); self && self->FDtlEventMainFrame)
            self->FDtlEventMainFrame->DoNewEvent();
    });
    FDtlEventTitleFrame = title;
    return title;
}

TfrmEventBrowserFrame* TLumoEventAddin::BuildEventCalendarFunc(QWidget* AParent) {
    FFuncEventCalendarFrame = BuildBrowserFrame(AParent, kEventCalendarPage);
    QPointer<TfrmEventBrowserFrame> frame = FFuncEventCalendarFrame;
    FOnMainNavigateEvent = [frame](const std::shared_ptr<TPagrFrameRef>& AFrame,
                                   std::unique_ptr<TResendNavigationData> AData) {
        if (frame)
            frame->ReNavigate(AFrame, std::move(AData));
    };
    return FFuncEventCalendarFrame;
}

TfrmEventBrowserFrame* TLumoEventAddin::BuildEventFunc(QWidget* AParent) {
    FFuncEventAllEventFrame = BuildBrowserFrame(AParent, kEventAllEventsPage);
    return FFuncEventAllEventFrame;
}

// May be called again, for example after the client has changed: the callback is registered once
// per client, but the offline query goes out on each call. Without a client the id falls back to
// -1, so the next call registers anew.
void TLumoEventAddin::InitEventPubCallBack() {
    FThread.check();
    TIMClient* client = GetIMClient();
    if (!client) {
        FEventPubId = -1;
        return;
    }
    // An id means something only together with its client, so a kept id does not count when the
    // current client is another one.
    if (FEventPubId == -1 || FEventPubClient.get() != client) {
        FEventPubId = client->AddAPersistentCallBack([weak = FWeak.ref()](msgframe::TPublish& APublish, std::uint16_t) {
            if (TLumoEventAddin* self = weak.get())
                self->EventPublished(APublish);
        });
        FEventPubClient = client->WeakSelf();
    }
    client->QryEventHintMsg(OfflineEventQuery(),
                            [weak = FWeak.ref()](std::uint32_t, std::unique_ptr<TMQSEventMsgReturn> AData) {
                                WriteIMLog("查询事件离线通知消息返回8001");
                                TLumoEventAddin* self = weak.get();
                                if (self && self->FMainHandle && AData)
                                    self->FMainHandle->PostOfflineEvents(std::move(AData));
                            });
}

void TLumoEventAddin::EventPublished(const msgframe::TPublish& APublish) {
    WriteIMLog("处理Event提醒事件");
    std::unique_ptr<TScheduleRiserStruct> record = ScheduleFromPublish(APublish);
    if (record && FMainHandle)
        FMainHandle->PostEventRiser(std::move(record));
}

// The data is moved into the handler for its direction; without a handler it is freed on return.
// For PostLeft the tab change comes before the navigation.
void TLumoEventAddin::ResendNavigate(TLumoNavAction ADirection, const std::shared_ptr<TPagrFrameRef>& AFrame,
                                     std::unique_ptr<TResendNavigationData> AData) {
    FThread.check();
    if (ADirection == TLumoNavAction::PostLeft) {
        if (FEventTabChange)
            FEventTabChange(this, 0);
        if (FOnMainNavigateEvent)
            FOnMainNavigateEvent(AFrame, std::move(AData));
    } else if (ADirection == TLumoNavAction::PostRight) {
        if (FOnResendNavigateEvent)
            FOnResendNavigateEvent(AFrame, std::move(AData));
    }
}

void TLumoEventAddin::ShowEventRiser(std::unique_ptr<TScheduleRiserStruct> AData) {
    FThread.check();
    if (!AData)
        return;
    auto item = std::make_unique<TRiserItemStruct>();
    item->RiserId = 0;
    item->RiserType = rtSchedule;
    // Moves the contents out of the record; the emptied record itself is freed on return.
    item->RiserData = std::move(*AData);
    item->Event = [weak = FWeak.ref()](std::unique_ptr<TScheduleCallBackData> ACallBack) {
        if (TLumoEventAddin* self = weak.get())
            self->RiseEvent(std::move(ACallBack));
    };
    TIMRiserManager::ShowRiserWindow(std::move(item));
}

void TLumoEventAddin::ShowOfflineEvents(std::unique_ptr<TMQSEventMsgReturn> AData) {
    if (!AData)
        return;
    for (auto& record : SchedulesFromOfflineReply(*AData))
        ShowEventRiser(std::move(record));
}

// Cancel skips only the pages; the confirmation below runs in both cases. Each page opens on its
// own, if its frame still exists and its address is not empty.
void TLumoEventAddin::RiseEvent(std::unique_ptr<TScheduleCallBackData> AData) {
    FThread.check();
    if (!AData)
        return;
    if (!AData->Cancel) {
        if (FFuncEventCalendarFrame && !AData->URL_Main.empty()) {
            if (FEventTabChange)
                FEventTabChange(this, 0);
            FFuncEventCalendarFrame->NavigateTo(AData->URL_Main);
        }
        if (FDtlEventMainFrame && !AData->URL_Detail.empty())
            FDtlEventMainFrame->NavigateTo(AData->URL_Detail);
    }
    // Both ids are needed to confirm. ScheduleFromPublish leaves 0 for an id that was absent or
    // did not convert, so such a reminder is shown but not confirmed.
    if (AData->AppId == 0 || AData->MsgId == 0)
        return;
    // The current client is asked for, not the one the push callback is registered with. The reply
    // handler captures nothing and only logs, so it may run after the add-in is gone.
    if (TIMClient* client = GetIMClient())
        client->ConfirmEventMsg({{AData->AppId, AData->MsgId}}, [](std::uint32_t, std::unique_ptr<TReturnMsg> AReply) {
            WriteIMLog("确认事件消息返回处理(8004):" + (AReply ? AReply->RetMsg : std::string()));
        });
}

}  // namespace im::ui
