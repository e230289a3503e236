/*
 * Turns the state of a frame's widgets into subscriptions, history requests and HTTP requests.
 * FireRequests collects the visible widgets, subscribes the request masters, then lets
 * ProcessObjRequest choose the request types by the widget's class; a frame timer serves the HTTP
 * widgets when their period is up. History requests leave through Send, and answers come back
 * through a TWidgetLink that looks the widget up by id. The fund overlay instead reads a store of
 * its own and feeds the rows in like a server answer. Widget pointers kept in lists can outlive
 * their widgets, so they are checked against the frame by id.
 */
#include "quotes/addin/adapter/UHQNetAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "quotedata/IZrHQRequestTarget.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotes/addin/adapter/uZrHQDataCollection.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "quotes/charts/minute/UGPMinute.h"
#include "quotes/charts/minute/UGPMinuteFix.h"
#include "quotes/charts/minute/UGPMinuteIndex.h"
#include "quotes/widgets/HisHandshake.h"
#include "quotes/widgets/HisRequestRules.h"
#include "quotes/widgets/shortsmart/UGPShortSmart.h"
#include "quotes/widgets/shortsmart/UGPShortSmartTotal.h"
#include "widgets/content/SimpleWidgets.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/http/UHttpHQBaseWidget.h"
#include "widgets/pageframe/UGraphicsFrameFactory.h"

namespace quotes::addin {

using ::widgets::THQBaseWidget;

namespace {

// The adapter alone reads and resets these two fields of the widget base
// (the code-changed mark and the HTTP tick count), which the base keeps
// without accessors.
struct TWidgetFields : THQBaseWidget {
    // Naming the member through the derived class satisfies protected access, yet the resulting
    // member pointer belongs to THQBaseWidget. It can therefore be applied to a plain widget
    // reference without casting it to TWidgetFields.
    static bool& CodeChanged(THQBaseWidget& w) { return w.*(&TWidgetFields::m_bCodeChanged); }
    static std::int32_t& TickCount(THQBaseWidget& w) { return w.*(&TWidgetFields::m_nTickCount); }
};

template <class T>
T* As(THQBaseWidget* w) {
    // Null comes back for a null widget as well as for one of another class.
    return dynamic_cast<T*>(w);
}

// A missing data object and one without a code both give an empty text, which the subscription
// methods take as nothing to ask for.
std::string CodeOf(quotedata::IZrHQSecurityNew* AData) { return AData ? AData->GetSecurityID() : std::string(); }

double DateNumber(const std::string& ADate) {
    // Request parameters travel as doubles, so the text 20240105 is sent as 20240105.0. A text
    // that does not parse gives 0.
    return static_cast<double>(platform::text::parseInt32(ADate).value_or(0));
}

// hhmmss of a date-time.
std::int32_t TimeOfDay(double ADateTime) {
    int h = 0, m = 0, s = 0, ms = 0;
    core::format::DecodeTime(ADateTime, h, m, s, ms);
    // 09:31:05 gives 9 * 10000 + 31 * 100 + 5 = 93105. Milliseconds are dropped, and midnight
    // gives 0.
    return h * 10000 + m * 100 + s;
}

// Reply rows of the intraday index panes by the pane's index kind.
std::uint32_t MinuteIndexRequestType(std::uint32_t AKind) {
    switch (AKind) {
        case 51:
            return 10;
        case 52:
            return 12;
        case 53:
            return 14;
        case 54:
            return 15;
        case 55:
            return 21;
        case 56:
            return 23;
        default:
            // 0 stands for a kind without a request; ProcessObjRequest then sends nothing.
            return 0;
    }
}

constexpr std::int32_t kFundIndexType = 40;
constexpr const char* kShortSmartCode = "881001.ZL";

}  // namespace

// Where the request service hands an answer for one widget: the widget is
// found again by its id, so an answer for a widget that is gone is dropped.
class THQNetAdapter::TWidgetLink final : public quotedata::IHQRequestWidget {
public:
    TWidgetLink(THQNetAdapter& AOwner, std::uint32_t AID) : FOwner(AOwner), FID(AID) {}

    // The spans view the caller's lists without a copy, so they are good for the length of this
    // call.
    void StartFireDataUpdate(const quotedata::THQTypeList& ATypes, const quotedata::THQIdList& AIDs) override {
        if (THQBaseWidget* w = Widget())
            w->StartFireDataUpdate(std::span<const std::uint8_t>(ATypes), std::span<const std::int32_t>(AIDs));
    }
    void NotifyHisDataReceive(std::uint32_t AReqID) override {
        THQBaseWidget* w = Widget();
        // The K line is tried by its own class when the widget does not offer the handshake
        // interface. The id handed on is the one stored by SaveRequestID when the request was
        // sent.
        if (auto* h = dynamic_cast<quotes::widgets::IHisRequestHandshake*>(w))
            h->NotifyHisDataReceive(static_cast<std::int32_t>(AReqID));
        else if (auto* k = dynamic_cast<quotes::charts::TGPKLine*>(w))
            k->NotifyHisDataReceive(static_cast<std::int32_t>(AReqID));
    }
    bool GetRequestMaster() override {
        THQBaseWidget* w = Widget();
        // A widget that is gone is no master.
        return w && w->RequestMaster();
    }
    void FireCleanData(const std::string& AGuid) override {
        // This goes to the shared service rather than to the widget, so it works even after the
        // widget has left the frame.
        if (FOwner.FServices.FireCleanData)
            FOwner.FServices.FireCleanData(AGuid);
    }

private:
    THQBaseWidget* Widget() const { return FOwner.FFrame ? FOwner.FFrame->FindWidget(FID) : nullptr; }

    // A plain reference is enough because the adapter owns its links through m_links.
    THQNetAdapter& FOwner;
    std::uint32_t FID;
};

THQNetAdapter::THQNetAdapter() = default;

// A fund store may still hold a callback with a bare pointer to this adapter. Clearing the flag
// makes that callback do nothing, even if it comes after the adapter is gone.
THQNetAdapter::~THQNetAdapter() {
    FThread.check();
    *m_alive = false;
    // The timer's callback holds a bare pointer to the adapter as well, so it must be stopped
    // here.
    if (FFrame && m_timer)
        FFrame->KillWidgetTimer(nullptr, m_timer);
}

void THQNetAdapter::SetFrame(::widgets::TGraphicsFrame* AFrame) {
    FThread.check();
    FFrame = AFrame;
    // The timer is started once; calling this again while it exists does not add a second one,
    // which would make the tick counts run too fast.
    if (FFrame && !m_timer)
        m_timer = FFrame->SetWidgetTimer(nullptr, kHttpTickMs, [this] { OnHttpTimer(); });
}

void THQNetAdapter::SetServices(const TNetAdapterServices& AServices) { FServices = AServices; }

quotedata::IHQRequestWidget* THQNetAdapter::LinkOf(THQBaseWidget* AWidget) {
    FThread.check();
    if (!AWidget)
        return nullptr;
    // The subscript creates an empty entry for a new id, which is filled below. Later requests of
    // the same widget reuse the link, and since the map holds it by pointer, its address stays the
    // same when the map grows.
    std::unique_ptr<TWidgetLink>& link = m_links[AWidget->ID()];
    if (!link)
        link = std::make_unique<TWidgetLink>(*this, AWidget->ID());
    return link.get();
}

std::int32_t THQNetAdapter::Send(std::uint32_t AType, const std::vector<double>& AParams, THQBaseWidget* AWidget,
                                 quotedata::IZrHQSecurityNew* AData, std::uint32_t AMsg) {
    // This is the common gate for history requests. A 0 means that nothing was sent, so callers
    // must not store it as a request id. The data object is not tested here: THQRequestDataSink
    // itself answers 0 for a null one.
    if (FDisable || !FServices.RequestData)
        return 0;
    return FServices.RequestData->Request_HisData(AType, AParams, AWidget, LinkOf(AWidget), AData, FNotifyHandle, AMsg);
}

// ---- collection and rounds ------------------------------------------------------

std::vector<THQBaseWidget*> THQNetAdapter::ReCollectVisiableWidget(bool bWithNoChangeCode) {
    FThread.check();
    // Without a frame there is nothing to look widgets up in, so the result is empty and the
    // stored lists stay as they were.
    if (!FFrame)
        return GetLastVisibleObjects();
    m_lstVisibleObjects.clear();
    m_lstVisibleIDs.clear();
    m_lstMergedObjects.clear();
    for (const auto& [key, obj] : FFrame->Objects()) {
        auto* w = dynamic_cast<THQBaseWidget*>(obj);
        // Hidden widgets, widgets that opted out and widgets without a data object take no part in
        // a round. This test comes before the mark is read, so a hidden widget keeps its
        // code-changed mark and is picked up once it is visible.
        if (!w || !w->GetVisible() || w->DisableAutoRequest() || w->NoDataObj())
            continue;
        if (!bWithNoChangeCode) {
            bool& changed = TWidgetFields::CodeChanged(*w);
            if (!changed)
                continue;
            // Resetting the mark here makes one code change count for one unforced round. A forced
            // round takes the widget without looking at the mark and leaves it as it is.
            changed = false;
        }
        m_lstVisibleObjects.push_back(w);
    }
    m_lstVisibleIDs.clear();
    for (THQBaseWidget* w : m_lstVisibleObjects)
        m_lstVisibleIDs.push_back(w->ID());
    m_lstMergedObjects = m_lstVisibleObjects;
    m_lstHttpWidget.clear();
    m_lstTavroWidget.clear();
    for (THQBaseWidget* w : m_lstMergedObjects) {
        // The timer must not poll K line charts, so they are kept out of the HTTP list even if
        // they are HTTP widgets. Each entry carries the id, because the widget may be gone when
        // the timer walks the list.
        if (As<::widgets::THttpHQBaseWidget>(w) && !As<quotes::charts::TGPKLine>(w)) {
            m_lstHttpWidget.emplace_back(w, w->ID());
        } else if (!w->DataIDs().empty()) {
            w->ReInitDataListIndex();
            m_lstTavroWidget.push_back(w);
        }
    }
    return m_lstVisibleObjects;
}

std::vector<THQBaseWidget*> THQNetAdapter::GetLastVisibleObjects() {
    FThread.check();
    std::vector<THQBaseWidget*> out;
    // The two lists run in parallel: entry i of one is the id of entry i of the other. The stored
    // pointer is compared and not followed, so a freed widget does no harm, and an id now used by
    // another widget does not match.
    for (std::size_t i = 0; i < m_lstVisibleObjects.size(); ++i)
        if (FFrame && FFrame->FindWidget(m_lstVisibleIDs[i]) == m_lstVisibleObjects[i])
            out.push_back(m_lstVisibleObjects[i]);
    return out;
}

void THQNetAdapter::FireRequests(bool bForce, bool bSubscribeOnly) {
    FThread.check();
    if (FDisable || !FFrame)
        return;
    // A forced round takes in the widgets whose code has not changed; an unforced one takes the
    // changed ones alone.
    ReCollectVisiableWidget(bForce);
    // A widget's request may start another round or free widgets: the walk
    // goes over a copy and skips what left the frame.
    std::vector<std::pair<THQBaseWidget*, std::uint32_t>> widgets;
    for (THQBaseWidget* w : m_lstMergedObjects)
        widgets.emplace_back(w, w->ID());
    // The frame is tested again for each widget, since a request made earlier in the walk may have
    // changed it.
    const auto live = [this](const std::pair<THQBaseWidget*, std::uint32_t>& e) {
        return FFrame && FFrame->FindWidget(e.second) == e.first;
    };
    try {
        for (const auto& e : widgets)
            if (live(e) && e.first->RequestMaster()) {
                // The master subscribes for its children too, so their field ids must be gathered
                // before SubscribeData reads AllChildDataList.
                e.first->CollectAllChildIDList();
                SubscribeData(e.first);
            }
        // History follows in a second walk, after the subscriptions of the round are out. A widget
        // that shows loaded data and asks for no reload on show is left out.
        if (!bSubscribeOnly)
            for (const auto& e : widgets)
                if (live(e) && (!e.first->IfHadDataOnShowDontRequest() || !e.first->HadLoadedData()))
                    ProcessObjRequest(e.first);
    } catch (...) {
        // The merged list holds bare pointers meant for this round alone, so it is emptied on the
        // failing path as well.
        m_lstMergedObjects.clear();
        throw;
    }
    m_lstMergedObjects.clear();
}

void THQNetAdapter::OnHttpTimer() {
    FThread.check();
    // The list is walked by copy: a widget's request may re-collect. A
    // widget that left the frame since the collection is skipped.
    const std::vector<std::pair<THQBaseWidget*, std::uint32_t>> widgets = m_lstHttpWidget;
    for (const auto& [w, id] : widgets) {
        if (!FFrame || FFrame->FindWidget(id) != w)
            continue;
        std::int32_t& count = TWidgetFields::TickCount(*w);
        // The count grows by whole ticks, so a period that is not a multiple of kHttpTickMs is
        // rounded up to the next tick. ProcessObjRequest sets it back to 0, which also means that
        // a request made for another reason restarts the period.
        count += static_cast<std::int32_t>(kHttpTickMs);
        // A disabled adapter keeps the count, so the widget is served on the
        // first tick after it is enabled again.
        if (!FDisable && w->TimeTick() > 0 && count >= w->TimeTick())
            ProcessObjRequest(w);
    }
}

// ---- subscriptions --------------------------------------------------------------

void THQNetAdapter::SubscribeData(THQBaseWidget* AWidget) {
    FThread.check();
    if (FDisable || !AWidget || !FServices.RequestData)
        return;
    quotedata::IZrHQSecurityNew* data = AWidget->DataObject();
    if (CodeOf(data).empty())
        return;
    // The ids are those of the widget and its children as CollectAllChildIDList left them;
    // FireRequests calls it just before.
    FServices.RequestData->Request_RealData(data, AWidget->AllChildDataList(), AWidget, LinkOf(AWidget), FNotifyHandle,
                                            kMsgQuoteData);
}

// Here the caller names the data object and the fields, and the widget serves as the address for
// the answer. An id that is not in the frame sends nothing.
void THQNetAdapter::SubscribeData(quotedata::IZrHQSecurityNew* AData, const std::vector<std::int32_t>& AIDs,
                                  std::uint32_t AWidgetID) {
    FThread.check();
    if (FDisable || !FFrame || !FServices.RequestData)
        return;
    if (THQBaseWidget* w = FFrame->FindWidget(AWidgetID))
        FServices.RequestData->Request_RealData(AData, AIDs, w, LinkOf(w), FNotifyHandle, kMsgQuoteData);
}

void THQNetAdapter::UnSubscribeData(THQBaseWidget* AWidget) {
    FThread.check();
    if (FDisable || !AWidget || !FServices.RequestData)
        return;
    // The sink is told the data object and not the widget, so the call cannot single out one of
    // several widgets that show the same object.
    if (quotedata::IZrHQSecurityNew* data = AWidget->DataObject(); !CodeOf(data).empty())
        FServices.RequestData->TerminateRequest(data);
}

void THQNetAdapter::UnSubscribeData(quotedata::IZrHQSecurityNew* AData) {
    FThread.check();
    if (FDisable || !AData || !FServices.RequestData)
        return;
    FServices.RequestData->TerminateRequest(AData);
}

// ---- history --------------------------------------------------------------------

void THQNetAdapter::ProcessObjRequest(THQBaseWidget* AWidget) {
    // The class tests run in order and the first match wins, so a widget is served by one branch.
    // The HTTP part after them is separate: a widget can send a history request and an HTTP
    // request in the same call.
    FThread.check();
    if (FDisable || !AWidget)
        return;
    quotedata::IZrHQSecurityNew* data = AWidget->DataObject();
    if (AWidget->RequestHis()) {
        if (auto* minute = As<quotes::charts::TGPMinute>(AWidget)) {
            RequestMinuteDays(*minute);
        } else if (auto* fix = As<quotes::charts::TGPMinuteFix>(AWidget)) {
            if (fix->MinuteHisDate() != 0) {
                // A fixed date asks for that one day, with the date as the single parameter. A
                // date of 0 means that none is set and takes the branch without parameters.
                Send(5, {static_cast<double>(fix->MinuteHisDate())}, fix, data, kMsgQuoteData);
            } else {
                Send(1, {}, fix, data, kMsgQuoteData);
                if (fix->ShowPosition)
                    Send(22, {}, fix, data, kMsgQuoteData);
            }
        } else if (auto* kline = As<quotes::charts::TGPKLine>(AWidget)) {
            RequestKLine(*kline);
        } else if (As<::widgets::TGPContent>(AWidget)) {
            // Shows what its data object holds.
        } else if (auto* pane = As<quotes::charts::TGPKLineIndex>(AWidget)) {
            RequestKLineIndex(*pane);
        } else if (auto* index = As<quotes::charts::TGPMinuteIndex>(AWidget)) {
            if (const std::uint32_t type = MinuteIndexRequestType(index->CurIndexType()))
                Send(type, {}, index, data, kMsgQuoteData);
        } else if (As<quotes::widgets::shortsmart::TGPShortSmartTotal>(AWidget)) {
            // Reads the alert list the short-term alert widget asked for.
        } else if (As<quotes::widgets::shortsmart::TGPShortSmart>(AWidget)) {
            if (data) {
                // The code is set before sending because the request goes out for whatever code
                // the data object holds at that moment.
                data->SetSecurityID(kShortSmartCode);
                Send(25, {}, AWidget, data, kMsgQuoteData);
            }
        } else {
            // The trade, queue and order lists.
            for (const quotes::widgets::TWidgetHisRequest& r : quotes::widgets::WidgetHisRequests(*AWidget)) {
                const std::int32_t id = Send(static_cast<std::uint32_t>(r.kind), r.params, AWidget, data, r.msg);
                // The id is stored where the rule asks for it, so that the widget can match the
                // answer reported through NotifyHisDataReceive. An id of 0 has no answer to wait
                // for.
                if (r.saveRequestId && id > 0)
                    if (auto* h = dynamic_cast<quotes::widgets::IHisRequestHandshake*>(AWidget))
                        h->SaveRequestID(id, CodeOf(data), {static_cast<std::int32_t>(r.kind)});
            }
        }
    }
    if (auto* http = As<::widgets::THttpHQBaseWidget>(AWidget))
        http->FireRequest();
    // This runs for widgets of all classes, whether or not something was sent. A disabled adapter
    // returns before it and so keeps the count.
    TWidgetFields::TickCount(*AWidget) = 0;
}

std::int32_t THQNetAdapter::MinuteDayDate(quotedata::TZrHQNewSecurity& AData, std::int32_t ADay) {
    // A data time of exactly midnight skips the clock test and takes the day offset as given.
    if (TimeOfDay(AData.GetCycleRealTimeDataTime(0)) == 0)
        return AData.GetLatestDateBef(ADay);
    const std::string code = AData.GetSecurityID();
    // A clean time of 0 stays in force when there is no security manager or no information on the
    // code; from 00:01 on, the offset is then used unchanged.
    std::int32_t clean = 0;
    if (FServices.SecurityManager)
        if (ZrPtr<quotedata::IZrHQSecurityInfo> info = FServices.SecurityManager->GetSecurityInfo(code))
            clean = FServices.SecurityManager->GetHQMarketCleanByID(info->GetHQTypeID());
    // Without a clock this stays 0, which reads as midnight, so for a clean time of 0 or later the
    // extra day is added.
    TDateTime now = 0;
    if (FServices.WorldClock)
        FServices.WorldClock->ZelmCodeNow(code, now);
    // Before the market's clean time the latest day is still yesterday's.
    return TimeOfDay(now) / 100 > clean ? AData.GetLatestDateBef(ADay) : AData.GetLatestDateBef(ADay + 1);
}

// Day 0 is asked for without a date and brings the optional lines that the chart shows. Other days
// need a date, which MinuteDayDate works out from the security; a data object that is not a
// TZrHQNewSecurity has these days left out.
void THQNetAdapter::RequestMinuteDays(quotes::charts::TGPMinute& AMinute) {
    quotedata::IZrHQSecurityNew* data = AMinute.DataObject();
    auto* sec = dynamic_cast<quotedata::TZrHQNewSecurity*>(data);
    for (int day : AMinute.TakeDaysToRequest()) {
        if (day == 0) {
            Send(1, {}, &AMinute, data, kMsgQuoteData);
            if (AMinute.ShowLeadIndexLine())
                Send(24, {}, &AMinute, data, kMsgQuoteData);
            if (AMinute.ShowPosition())
                Send(22, {}, &AMinute, data, kMsgQuoteData);
            if (AMinute.ShowFuturePrice())
                Send(26, {}, &AMinute, data, kMsgQuoteData);
        } else if (sec) {
            // With a clean time of 900, day 1 asked for at 09:05:30 compares 90530 / 100 = 905 and
            // stays 1. At 09:00:30 it is 900, which is not greater, so day 2 is looked up.
            Send(5, {static_cast<double>(MinuteDayDate(*sec, day))}, &AMinute, data, kMsgQuoteData);
        }
    }
}

void THQNetAdapter::ProcessSubObjRequest(THQBaseWidget* AWidget) {
    FThread.check();
    auto* minute = As<quotes::charts::TGPMinute>(AWidget);
    if (FDisable || !minute)
        return;
    // The answers for the overlays' data objects are all addressed to the chart itself, so each
    // request names the chart as widget and the overlay as data.
    quotedata::IZrHQSecurityNew* data = minute->DataObject();
    // The overlays' minutes come with the chart's own secondary requests.
    if (minute->IsJoinIndex() && minute->IndexData())
        Send(1, {}, minute, minute->IndexData(), kMsgQuoteData);
    for (quotedata::IZrHQSecurityNew* extra : minute->ExtraOverlayData())
        Send(1, {}, minute, extra, kMsgQuoteData);
    if (minute->ShowLeadIndexLine())
        Send(24, {}, minute, data, kMsgQuoteData);
    if (minute->ShowPosition())
        Send(22, {}, minute, data, kMsgQuoteData);
    if (minute->HasIOPV() && minute->IOPVData())
        Send(1, {}, minute, minute->IOPVData(), kMsgQuoteData);
}

void THQNetAdapter::RequestKLine(quotes::charts::TGPKLine& AKLine) {
    quotedata::IZrHQSecurityNew* data = AKLine.DataObject();
    const std::string code = CodeOf(data);
    const std::string start = AKLine.DownloadStartDate();
    const std::string end = AKLine.DownloadEndDate();
    // The secondary data is asked for whether or not the chart's own bars are needed below, as are
    // the add-ins' requests at the end.
    AKLine.RequestSecondaryData(start);
    const std::vector<double> params{DateNumber(start), DateNumber(end)};
    const int cycle = AKLine.CycleType();
    const int type = static_cast<int>(KLineRequestType(cycle));
    // The pair of type and cycle, together with the code, is the key of the handshake. The same
    // values must go to SaveRequestID, or the check would not recognise a request already made.
    if (AKLine.IsNeedRequestHisData(code, {type, cycle})) {
        const std::int32_t id = Send(static_cast<std::uint32_t>(type), params, &AKLine, data, kMsgKLineData);
        if (id > 0)
            AKLine.SaveRequestID(id, code, {type, cycle});
    }
    AKLine.Addins().ForEach([](quotes::charts::TKLineAddin& a) { a.FireAddinRequest(); });
    AKLine.SetFirstRequestFlag(false);
}

void THQNetAdapter::RequestKLineIndex(quotes::charts::TGPKLineIndex& APane) {
    const std::int32_t kind = APane.IndexType();
    if (kind == kFundIndexType) {
        RequestFundOverlay(APane);
        return;
    }
    quotes::charts::TGPKLine* price = APane.Container() ? APane.Container()->PricePane() : nullptr;
    // Without a price pane both dates go out as 0; with one, the index asks for the same range as
    // the bars it is drawn under.
    std::vector<double> params{0, 0};
    if (price)
        params = {DateNumber(price->DownloadStartDate()), DateNumber(price->DownloadEndDate())};
    quotedata::IZrHQSecurityNew* data = APane.DataObject();
    const auto own = [&](std::initializer_list<std::uint32_t> types) {
        for (std::uint32_t t : types)
            Send(t, params, &APane, data, kMsgKLineData);
    };
    // The request goes out for each member of the collection and not for the pane's own data
    // object. With three members, kind 43 sends six requests: type 29 for all three, then type 28
    // for all three.
    const auto members = [&](std::initializer_list<std::uint32_t> types) {
        TZrHQDataCollection* collection = GetDataCollection(data);
        if (!collection)
            return;
        for (std::uint32_t t : types)
            for (const ZrPtr<quotedata::TZrHQNewSecurity>& m : collection->GetAllSecurities())
                Send(t, params, &APane, m.get(), kMsgKLineData);
    };
    switch (kind) {
        case 33:
            own({16, 20});
            break;
        case 29:
        case 37:
            own({11});
            break;
        case 30:
            own({13});
            break;
        case 31:
        case 32:
            own({17});
            break;
        case 39:
            own({28});
            break;
        case 43:
            members({29, 28});
            break;
        case 41:
        case 42:
        case 44:
            members({27});
            break;
        // Other kinds send nothing.
        default:
            break;
    }
}

void THQNetAdapter::RequestKLineHisData(const std::string& AStart, const std::string& AEnd, std::uint32_t AWidgetID,
                                        const std::string& ASecurityID, std::int32_t AType) {
    FThread.check();
    if (FDisable || !FFrame)
        return;
    THQBaseWidget* w = FFrame->FindWidget(AWidgetID);
    quotedata::IZrHQSecurityNew* data = w ? w->DataObject() : nullptr;
    // In a collection the code picks the member. A single data object must carry the code asked
    // for, so a request that arrives after the widget changed its security is dropped.
    if (TZrHQDataCollection* collection = GetDataCollection(data))
        data = collection->GetSecurity(ASecurityID);
    else if (CodeOf(data) != ASecurityID)
        data = nullptr;
    if (data)
        RequestKLineHisData(AStart, AEnd, AWidgetID, data, AType);
}

void THQNetAdapter::RequestKLineHisData(const std::string& AStart, const std::string& AEnd, std::uint32_t AWidgetID,
                                        quotedata::IZrHQSecurityNew* AData, std::int32_t AType) {
    FThread.check();
    if (FDisable || !FFrame || !AData)
        return;
    // The local-store flags tell whether the bars are all there; they say
    // nothing of another table (the trading signals of kind 28, which the
    // request service skips by itself when it holds them), which would
    // otherwise never be asked for once a chart of the same security had
    // stored its bars.
    if (AType == 3 || AType == 4)
        if (auto* sec = dynamic_cast<quotedata::IZrHQRequestSecurity*>(AData))
            if (sec->GetHisLocalDataNew() && sec->GetHisLocalDataOld())
                return;
    if (THQBaseWidget* w = FFrame->FindWidget(AWidgetID))
        Send(static_cast<std::uint32_t>(AType), {DateNumber(AStart), DateNumber(AEnd)}, w, AData, kMsgKLineData);
}

// ---- fund net-value overlay -------------------------------------------------------

void THQNetAdapter::RequestFundOverlay(quotes::charts::TGPKLineIndex& APane) {
    quotes::charts::TGPKLine* kline = APane.Container() ? APane.Container()->PricePane() : nullptr;
    quotedata::IZrHQSecurityNew* data = kline ? kline->DataObject() : nullptr;
    if (!data || !kline->Source() || !FServices.FundStore || !FServices.RequestData)
        return;
    quotes::charts::IKLineDataSource& src = *kline->Source();
    // The pending request is registered before the store is read, because OnFundData may run
    // further down in this same call and its answer must find the request waiting. It is
    // registered for the price pane, not for the index pane.
    FServices.RequestData->SetRequestObj(3, kline, LinkOf(kline), data, FNotifyHandle, kMsgKLineData);

    const std::int32_t bars = src.BarCount();
    const quotes::charts::TKLineCycleLogic& vc = kline->GetVCKLine();
    const int first = vc.StartCycle();
    std::int32_t start = bars > first ? src.BarDate(first) : 0;
    // The end is held to the last bar: a first bar of 180 with 60 in view and 200 bars gives
    // min(240, 199) = 199. A first bar beyond the data leaves start at 0 and ends the method
    // below.
    std::int32_t end = bars > 0 ? src.BarDate(std::min(first + vc.GetViewedKLineCount(), bars - 1)) : 0;
    if (start == 0 || end == 0)
        return;
    const std::string code = data->GetSecurityID();
    const std::uint32_t id = APane.ID();
    // A store that cannot tell its range is asked for the whole view.
    if (const auto range = FServices.FundStore->LocalRange()) {
        const auto [min, max] = *range;
        if (min <= start && max >= end) {
            OnFundData(code, id);
            return;
        }
        // Only the part that the store lacks is asked for. With 20240101 to 20240601 stored and a
        // view from 20240301 to 20240801, start moves to 20240601 and end stays. A view that
        // reaches past the store on both sides is asked for whole.
        if (min <= start)
            start = max;
        if (end <= max)
            end = min;
    }
    std::weak_ptr<bool> alive = m_alive;
    // The code and the pane's id are captured by value, since the chart may show another security
    // or be closed by the time the store answers.
    FServices.FundStore->Request(std::to_string(start), std::to_string(end), [this, alive, code, id] {
        if (const auto a = alive.lock(); a && *a)
            OnFundData(code, id);
    });
}

void THQNetAdapter::OnFundData(const std::string& ACode, std::uint32_t AWidgetID) {
    // The answer can arrive late, so the services are tested again here and the pane is looked up
    // anew at the end.
    if (!FServices.FundStore || !FServices.RequestData)
        return;
    const std::vector<std::pair<std::int32_t, double>> rows = FServices.FundStore->Rows();
    if (rows.empty())
        return;
    hqcalc::TTavroHisData his;
    his.FZelmCode = ACode;
    his.FPeriod = 10;
    his.FHisType = 2;
    // The two lines are columns of one table: value i of the second belongs to date i of the
    // first. Each row must therefore add one value to both, which is why an unusable percentage
    // becomes 0 and is not left out.
    hqcalc::TTavroLine dates{1, {}}, percents{247, {}};
    for (const auto& [date, percent] : rows) {
        dates.FValueArray.emplace_back(static_cast<std::int64_t>(date));
        // Noise and values that are no number count as none.
        if (!std::isfinite(percent) || std::fabs(percent) <= 1e-8)
            percents.FValueArray.emplace_back(std::int64_t{0});
        else
            percents.FValueArray.emplace_back(percent);
    }
    his.FLineSet = {std::move(dates), std::move(percents)};
    hqcalc::TZrTavroData package;
    package.FHisData.push_back(std::move(his));
    // The answer is stored before the pane is told to update, so that the pane finds the new
    // values when it reads them.
    FServices.RequestData->SaveTavroData(package);
    if (THQBaseWidget* w = FFrame ? FFrame->FindWidget(AWidgetID) : nullptr)
        w->OnDataUpdate(true);
}

std::uint32_t KLineRequestType(std::int32_t ACycle) {
    // The mapping is taken from the chart's own history logic, so that both sides agree on the
    // type for a cycle.
    return static_cast<std::uint32_t>(quotes::charts::TKLineHistoryRequests::RequestType(ACycle));
}

// ---- factory --------------------------------------------------------------------

void InstallNetAdapterFactory(::widgets::TGraphicsFrameFactory& AFactory, TNetAdapterServices AServices) {
    // The handler already installed is moved into the new one and runs first, so installing this
    // factory does not switch off earlier frame set-up.
    auto previous = std::move(AFactory.OnFrameCreated);
    AFactory.OnFrameCreated = [previous = std::move(previous),
                               services = std::move(AServices)](::widgets::TGraphicsFrameEx& AFrame) {
        if (previous)
            previous(AFrame);
        ::widgets::TGraphicsFrameEx* frame = &AFrame;
        // The adapter is made when the frame calls its factory, not when the frame is created. The
        // bare frame pointer relies on the factory being a member of that same frame; a copy kept
        // longer than the frame would point to nothing. Each adapter gets its own copy of the
        // services structure.
        AFrame.NetAdapterFactory = [frame, services]() -> std::unique_ptr<::widgets::IHQNetAdapter> {
            auto adapter = std::make_unique<THQNetAdapter>();
            adapter->SetServices(services);
            adapter->SetFrame(frame);
            // The frame's message target stands for its notify window.
            adapter->SetNotifyHandle(reinterpret_cast<std::intptr_t>(&frame->Messages()));
            return adapter;
        };
    };
}

}  // namespace quotes::addin
