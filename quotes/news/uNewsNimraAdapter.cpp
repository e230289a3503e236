/*
 * Feeds news widgets from the push client, one store per sector. The first Subscibe of a sector
 * creates its store, asks for existing news with a request message and subscribes to new items;
 * later widgets get what the store already holds. Answers and pushed items arrive on client
 * threads, go into the store through Shared, and are then posted to the adapter, which calls the
 * receivers of the sector's widgets. A widget therefore needs its id from AddNimraNewsWidget
 * before it subscribes, and RemoveNimraNewsWidget ends its subscriptions.
 */
#include "quotes/news/uNewsNimraAdapter.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

#include "core/base/ZrTrace.h"
#include "platform/time/TimerQueue.h"
#include "platform/xml/XmlLoad.h"

namespace quotes::news {

// --- request ------------------------------------------------------------------

void TNewsRequestMessage::DoMakeEmptyRequest() {
    TBaseNimraRequestMessage::DoMakeEmptyRequest();
    SetMessageProp(msgframe::mpRequest);
    SetTransmissionMode(msgframe::tmTransmit);
    SetMessageBound(msgframe::mbBus);
    SetCommandTag(kNewsCommandTag);
    SetCommandVersion(kNewsCommandVersion);
    SetEncoderId(0);
    SetCompressorId(0);
    SetExtHeaderTag(msgframe::kNimraExtHeaderTag);
}

void TNewsRequestMessage::SerializeBody() {
    // Cleared first, so that serializing the same message twice does not double the body.
    FMessageBody.Clear();
    FMessageBody.Write(FNewsStream.Bytes());
}

// --- configuration --------------------------------------------------------------

std::map<std::string, TNewsQuotaList> LoadNimraNewsConfigure(const std::filesystem::path& AFile) {
    // An unreadable file gives an empty map. Subscibe still succeeds then, but SubscibeFromMsg and
    // SubscibeFromPublish find no sector and send nothing.
    std::map<std::string, TNewsQuotaList> sectors;
    pugi::xml_document doc;
    if (!platform::xml::loadXmlFile(doc, AFile, nullptr, pugi::parse_default))
        return sectors;
    for (pugi::xml_node sector : doc.document_element().children()) {
        if (sector.type() != pugi::node_element)
            continue;
        const std::string caption = sector.attribute("caption").value();
        // Captions are the keys that widgets subscribe by: of two sectors with the same caption
        // the first one stays.
        if (caption.empty() || sectors.count(caption))
            continue;
        TNewsQuotaList quotas;
        for (pugi::xml_node quota : sector.children()) {
            if (quota.type() != pugi::node_element)
                continue;
            TNewsQuotaItem item;
            item.Quota = quota.attribute("Name").value();
            if (item.Quota.empty())
                continue;
            item.valueGet = quota.attribute("ValueGet").value();
            item.valuePut = quota.attribute("ValuePut").value();
            quotas.push_back(std::move(item));
        }
        // A sector without usable quotas is kept with an empty list, which SubscibeFromPublish
        // treats like an unknown sector.
        sectors.emplace(caption, std::move(quotas));
    }
    return sectors;
}

// --- store ------------------------------------------------------------------------

TGPScrollNewsItem TOnPublishProc::SaveNimraNews(TGPScrollNewsItem AItem) {
    std::lock_guard lock(m_dataLocker);
    // Numbered under the lock, so ids rise in the order of storing and are unique within this
    // store; two sectors may use the same id.
    AItem.ID = ++m_newsID;
    // The newest item stands in front, so the one dropped from a full store is the oldest.
    if (m_newsData.size() >= kNewsStoreSize)
        m_newsData.pop_back();
    m_newsData.insert(m_newsData.begin(), AItem);
    return AItem;
}

// Appends to the caller's list and returns the store's own count: a list of 2 and a store of 3
// give a list of 5 and the result 3.
std::int32_t TOnPublishProc::GetNewsData(TGPScrollNewsList& ADataList) const {
    std::lock_guard lock(m_dataLocker);
    ADataList.insert(ADataList.end(), m_newsData.begin(), m_newsData.end());
    return static_cast<std::int32_t>(m_newsData.size());
}

// --- what the client's threads share with the adapter -------------------------------

// Lock order: localDataLocker before a store's own lock; serialLocker is held
// only around a post (the client's own locks) and the serial map; clientLocker
// is never held while another is taken.
struct TNewsNimraAdapter::Shared {
    std::mutex localDataLocker;
    std::map<std::string, std::shared_ptr<TOnPublishProc>> stores;

    // What an answer is matched against: the listener learns the sector from the serial number
    // alone, and postedAt, in FClock milliseconds, lets unanswered requests expire.
    struct Pending {
        std::string sector;
        std::int64_t postedAt = 0;
    };
    std::mutex serialLocker;
    std::map<std::uint16_t, Pending> sendMessageMap;

    // Cleared when the adapter goes, so that a late publish finds no client.
    std::mutex clientLocker;
    // A plain pointer beside the adapter's own FNimraClient; it stays null when the adapter was
    // built without a client.
    IBaseNimraClient* client = nullptr;

    platform::MsgTarget::Handle window;
    platform::WeakRef<TNewsNimraAdapter> adapter;

    // Read under the lock that the destructor clears it under, so a caller gets either the client
    // or null.
    ZrPtr<IBaseNimraClient> Client() {
        std::lock_guard lock(clientLocker);
        return ZrPtr<IBaseNimraClient>(client);
    }
    // Hands out shared ownership, so the map's lock is free again before the caller locks the
    // store itself. Null for a sector nobody has subscribed to.
    std::shared_ptr<TOnPublishProc> Store(const std::string& sector) {
        std::lock_guard lock(localDataLocker);
        auto it = stores.find(sector);
        return it == stores.end() ? nullptr : it->second;
    }
    void PostWhole(const std::string& sector) {
        // The closure keeps its own copy of the sector name because it runs later, on the
        // adapter's side.
        window.post(adapter, [sector](TNewsNimraAdapter& a) { a.NotifyWidgetUpdateData(sector); });
    }
    void PostOne(const std::string& sector, TGPScrollNewsItem item) {
        window.post(adapter,
                    [sector, item = std::move(item)](TNewsNimraAdapter& a) { a.NotifyWidgetUpdateData(sector, item); });
    }

    // The message listener (a client thread): a pull answer fills its store.
    void OnMessageGetNews(msgframe::TBaseNimraMessage& AMsg) {
        if (AMsg.CommandTag() != kNewsCommandTag)
            return;
        // Copied out of the map so that serialLocker is free while the answer is decoded and
        // stored.
        std::string sector;
        {
            std::lock_guard lock(serialLocker);
            // A number not in the map belongs to somebody else's request or to one that has
            // expired; both are ignored.
            auto it = sendMessageMap.find(AMsg.NimraSerialNum());
            if (it == sendMessageMap.end())
                return;
            sector = it->second.sector;
            // An error answer ends the request: its serial number is free.
            if (AMsg.MessageProp() == msgframe::mpError) {
                sendMessageMap.erase(it);
                core::ZrTrace("news request of " + sector + " answered with an error");
                return;
            }
        }
        if (!AMsg.Deserialize())
            return;
        msgframe::TMemoryStream body;
        body.Assign(AMsg.MessageBody().Bytes());
        const TGPScrollNewsList items = ReadNewsAnswer(body);
        // Each item is put in front of the last, so the final item of the answer ends up first in
        // the store.
        if (std::shared_ptr<TOnPublishProc> store = Store(sector))
            for (const TGPScrollNewsItem& item : items)
                store->SaveNimraNews(item);
        // The receivers get the store's whole content, including items pushed before the answer
        // came.
        PostWhole(sector);
        std::lock_guard lock(serialLocker);
        // Erased by key, not by the iterator found above: the lock was released in between, and
        // another thread may have changed the map.
        sendMessageMap.erase(AMsg.NimraSerialNum());
    }

    // A topic callback (a client thread): one pushed item.
    void OnPublish(const std::shared_ptr<TOnPublishProc>& AProc, msgframe::TMemoryStream& AInfo) {
        ZrPtr<IBaseNimraClient> c = Client();
        if (!c) {
            core::ZrTrace("OnPublish FNimraClient is nil!");
            return;
        }
        IPublisher* publisher = c->CreatePublisher();
        if (!publisher)
            return;
        TGPScrollNewsItem item;
        try {
            if (!publisher->LoadFromStream(AInfo))
                core::ZrTrace("OnPublish 反序列化失败!");
            for (std::int32_t i = 0; i < publisher->GetCount(); ++i) {
                // An indicator with several values becomes one text: "a" and "b" give "a,b".
                std::string joined;
                const std::vector<std::string> values = publisher->GetIndicatorValueList(i);
                for (std::size_t v = 0; v < values.size(); ++v)
                    joined += (v ? "," : "") + values[v];
                FillNewsField(item, publisher->GetIndicatorId(i), joined);
            }
        } catch (const std::exception& e) {
            core::ZrTrace(std::string("OnPublish 反序列化失败! ") + e.what());
        }
        // Outside the try block, so the publisher is also freed after a caught exception.
        publisher->Free();
        // SaveNimraNews returns the item with its new id, and just this item is posted, not the
        // whole store as after a pull answer.
        PostOne(AProc->NewsSector(), AProc->SaveNimraNews(std::move(item)));
    }
};

namespace {

// Accepts a whole decimal number that fits 16 bits and gives 0 for anything else: "2003" gives
// 2003, while "", "12a" and "70000" give 0.
std::uint16_t QuotaId(const std::string& AQuota) {
    std::uint16_t id = 0;
    const auto [end, ec] = std::from_chars(AQuota.data(), AQuota.data() + AQuota.size(), id);
    return ec == std::errc() && end == AQuota.data() + AQuota.size() ? id : 0;
}

}  // namespace

// --- adapter ----------------------------------------------------------------------

TNewsNimraAdapter::TNewsNimraAdapter(ZrPtr<IBaseNimraClient> AClient, const std::filesystem::path& AConfigFile,
                                     TNewsNimraAdapterSettings ASettings, const platform::Clock& AClock)
    : FNimraClient(std::move(AClient)), FSettings(ASettings), FClock(AClock), FShared(std::make_shared<Shared>()) {
    // Window and weak reference are set before the listener is added, since an answer handled on a
    // client thread posts through them.
    FShared->window = FWindow.handle();
    FShared->adapter = FWeak.ref();
    // Without a client there is no listener, configuration or timer queue. Widgets can still
    // register, but Subscibe returns false.
    if (!FNimraClient) {
        core::ZrTrace("TNewsNimraAdapter: no INimraClient in the cache; news stays off");
        return;
    }
    FShared->client = FNimraClient.get();
    m_subscriberIndex = FNimraClient->CreateSubscriber(2);
    // The listener holds Shared weakly and never touches the adapter itself, so a message that
    // comes after the adapter has gone finds nothing to work on. The adapter's address is passed
    // along only as the key for RemoveMessageListener.
    std::weak_ptr<Shared> weak = FShared;
    FNimraClient->AddMessageListener(
        [weak](void*, msgframe::TBaseNimraMessage& AMsg) {
            if (std::shared_ptr<Shared> shared = weak.lock())
                shared->OnMessageGetNews(AMsg);
        },
        this);
    m_dicSectorRequest = LoadNimraNewsConfigure(AConfigFile);
    FTimers = std::make_unique<platform::TimerQueue>(FClock);
}

TNewsNimraAdapter::~TNewsNimraAdapter() {
    // Comes first, so that closures already posted by the timer or by client threads no longer
    // reach an adapter that is being taken apart.
    FWeak.invalidate();
    FTimers.reset();  // joins a running tick
    if (FNimraClient) {
        FNimraClient->RemoveMessageListener(this);
        ISubscriber* subscriber = FNimraClient->GetSubscriber(m_subscriberIndex);
        std::lock_guard lock(FShared->localDataLocker);
        for (auto& [sector, store] : FShared->stores) {
            if (!subscriber)
                break;
            subscriber->UnsubscribeContent(store->TopicIndex());
            // Dropping the callback also drops the topic's hold on the store, which the closure
            // owns.
            if (ISubscribeTopic* topic = subscriber->GetTopic(store->TopicIndex()))
                topic->SetCallback(nullptr, nullptr);
        }
    }
    // A callback already running keeps its store and finds no client.
    std::lock_guard lock(FShared->clientLocker);
    FShared->client = nullptr;
}

// May include requests past their timeout: they are swept out only when SubscibeFromMsg posts the
// next request.
std::size_t TNewsNimraAdapter::PendingAnswerCount() const {
    std::lock_guard lock(FShared->serialLocker);
    return FShared->sendMessageMap.size();
}

void TNewsNimraAdapter::AddNimraNewsWidget(const TPublishNewsData& APublishNewsData, std::int32_t& AWidgetID) {
    if (!APublishNewsData) {
        // An id of -1 is ignored by RemoveNimraNewsWidget and PublishWidgetData, so a caller may
        // pass it on.
        AWidgetID = -1;
        return;
    }
    std::lock_guard lock(m_widgetLocker);
    AWidgetID = ++m_widgetID;
    m_dicObjIDInterfaceMap[AWidgetID] = APublishNewsData;
    ++m_widgetCount;
}

void TNewsNimraAdapter::RemoveNimraNewsWidget(std::int32_t AWidgetID) {
    if (AWidgetID <= 0)
        return;
    // Must come before DeSubscibeAll. DeSubscibe keeps a sector's content subscribed while the
    // widget's history still names it, so with the history in place the last widget's removal
    // would cancel nothing.
    m_dicWidgetSubHistory.erase(AWidgetID);
    DeSubscibeAll(AWidgetID);
    std::lock_guard lock(m_widgetLocker);
    // The count falls only when an entry was really removed, so removing the same id twice is
    // harmless to it.
    if (m_dicObjIDInterfaceMap.erase(AWidgetID))
        --m_widgetCount;
}

bool TNewsNimraAdapter::Subscibe(const std::string& ANewsSector, std::int32_t AWidgetID) {
    if (!FNimraClient)
        return false;
    // A sector counts as subscribed once it has an entry in m_dicSubscribeRequest, even with an
    // empty widget list, so its store and topic are created once and used again.
    if (!IsNewsSectorAlreadySubscibe(ANewsSector)) {
        auto proc = std::make_shared<TOnPublishProc>(ANewsSector);
        if (ISubscriber* subscriber = FNimraClient->GetSubscriber(m_subscriberIndex)) {
            proc->SetTopicIndex(subscriber->AddItem());
            if (ISubscribeTopic* topic = subscriber->GetTopic(proc->TopicIndex())) {
                // The callback owns the store but holds Shared weakly: a running callback can
                // always save into its store, yet does not keep the shared state alive between
                // calls.
                std::weak_ptr<Shared> weak = FShared;
                topic->SetCallback(
                    [weak, proc](void*, msgframe::TMemoryStream& AInfo) {
                        if (std::shared_ptr<Shared> shared = weak.lock())
                            shared->OnPublish(proc, AInfo);
                    },
                    nullptr);
            }
        }
        {
            std::lock_guard lock(FShared->localDataLocker);
            // The store must be in the map before the request below is posted; an answer that
            // found no store would lose its items.
            FShared->stores[ANewsSector] = proc;
        }
        // Creates the empty entry that marks the sector as subscribed; the widget itself is added
        // at the end.
        m_dicSubscribeRequest[ANewsSector];
        if (FNimraClient->GetConnected()) {
            SubscibeFromMsg(ANewsSector);
        } else {
            m_msgNeedToSendList.push_back(ANewsSector);
            // Zero means that no timer runs. Sectors that wait for the connection share one timer:
            // three of them make three list entries and one schedule.
            if (!FSendTimer && FTimers)
                FSendTimer =
                    FTimers->schedulePeriodic(FSettings.sendIntervalMs, [h = FWindow.handle(), w = FWeak.ref()] {
                        // The tick only posts, so that m_msgNeedToSendList and the request map are
                        // worked on from the adapter's side and not from the timer's thread.
                        h.post(w, [](TNewsNimraAdapter& a) { a.OnSenMsgTimer(); });
                    });
        }
        SubscibeFromPublish(ANewsSector, *proc);
    } else {
        // Its last widget went and its content was cancelled: subscribe anew.
        if (m_dicSubscribeRequest[ANewsSector].empty() && m_cancelledSectors.erase(ANewsSector))
            if (std::shared_ptr<TOnPublishProc> proc = FShared->Store(ANewsSector))
                SubscibeFromPublish(ANewsSector, *proc);
        // A later widget gets the stored news at once instead of waiting for the next push. The
        // first widget of a sector needs no such step, as its store has just been created.
        TGPScrollNewsList list;
        GetNewsData(list, ANewsSector);
        std::lock_guard lock(m_widgetLocker);
        auto it = m_dicObjIDInterfaceMap.find(AWidgetID);
        if (it != m_dicObjIDInterfaceMap.end() && !list.empty()) {
            try {
                TPublishNewsData receiver = it->second;
                receiver(list, ANewsSector);
            } catch (...) {
                core::ZrTrace("news receiver failed on " + ANewsSector);
            }
        }
    }
    std::vector<std::int32_t>& widgets = m_dicSubscribeRequest[ANewsSector];
    // A widget that subscribes twice is listed once and so gets each item once.
    if (std::find(widgets.begin(), widgets.end(), AWidgetID) == widgets.end())
        widgets.push_back(AWidgetID);
    AddSubToHistory(ANewsSector, AWidgetID);
    return true;
}

bool TNewsNimraAdapter::DeSubscibe(const std::string& ANewsSector, std::int32_t AWidgetID) {
    // False means that the widget was not on this sector, and nothing has changed.
    if (!IsWidgetAlreadySubscibe(ANewsSector, AWidgetID))
        return false;
    std::vector<std::int32_t>& widgets = m_dicSubscribeRequest[ANewsSector];
    {
        std::lock_guard lock(m_widgetLocker);
        std::erase(widgets, AWidgetID);
    }
    // The history lasts until RemoveNimraNewsWidget erases it. A direct call therefore takes the
    // widget off the list, so it gets no more news, but leaves the content subscribed.
    auto history = m_dicWidgetSubHistory.find(AWidgetID);
    if (history != m_dicWidgetSubHistory.end() &&
        std::find(history->second.begin(), history->second.end(), ANewsSector) != history->second.end())
        return true;
    if (widgets.empty() && FNimraClient) {
        std::shared_ptr<TOnPublishProc> proc = FShared->Store(ANewsSector);
        ISubscriber* subscriber = FNimraClient->GetSubscriber(m_subscriberIndex);
        if (proc && subscriber) {
            subscriber->UnsubscribeContent(proc->TopicIndex());
            // Remembers that the content was cancelled while the store and its topic index remain,
            // so that the next Subscibe renews the subscription on the same topic.
            m_cancelledSectors.insert(ANewsSector);
        }
    }
    return true;
}

bool TNewsNimraAdapter::SubscibeFromMsg(const std::string& ANewsSector) {
    auto sector = m_dicSectorRequest.find(ANewsSector);
    if (sector == m_dicSectorRequest.end())
        return false;
    // Only the quota named "2003" carries a pull query, in its ValueGet. A sector without it lives
    // on pushed items alone, and the result is false.
    auto query = std::find_if(sector->second.begin(), sector->second.end(),
                              [](const TNewsQuotaItem& q) { return q.Quota == "2003"; });
    if (query == sector->second.end() || query->valueGet.empty())
        return false;
    TNewsRequestMessage request;
    request.MakeEmptyRequest();
    msgframe::TStreamSerializer writer;
    writer.SetBuffer(&request.NewsStream());
    writer.AnsiStringToStream(NewsQueryText(query->valueGet));
    // Held across the post: the client numbers the request as it queues it,
    // and its answer must not reach the listener before the number is known.
    std::lock_guard lock(FShared->serialLocker);
    if (!FNimraClient->PostMessage(request)) {
        core::ZrTrace("news request of " + ANewsSector + " not posted");
        return false;
    }
    // The sweep runs before the new entry goes in. With a timeout of 10000, a request posted at
    // 5000 is dropped at 15000 but kept at 14999.
    const std::int64_t now = FClock.nowMs();
    // Requests the server never answered free their serial numbers.
    std::erase_if(FShared->sendMessageMap,
                  [&](const auto& p) { return now - p.second.postedAt >= FSettings.answerTimeoutMs; });
    // The serial number has 16 bits and can come round again; the assignment then replaces the
    // older entry.
    FShared->sendMessageMap[request.NimraSerialNum()] = {ANewsSector, now};
    return true;
}

void TNewsNimraAdapter::SubscibeFromPublish(const std::string& ANewsSector, TOnPublishProc& AProc) {
    auto sector = m_dicSectorRequest.find(ANewsSector);
    if (sector == m_dicSectorRequest.end() || sector->second.empty())
        return;
    ISubscriber* subscriber = FNimraClient->GetSubscriber(m_subscriberIndex);
    if (!subscriber)
        return;
    ISubscribeContent* content = subscriber->GetContent(AProc.TopicIndex());
    ISubscribeTopic* topic = subscriber->GetTopic(AProc.TopicIndex());
    if (!content || !topic)
        return;
    // A renewed sector comes here again with the same topic index, so content and topic are
    // emptied before they are refilled.
    content->Clear();
    for (const TNewsQuotaItem& q : sector->second)
        content->Add(QuotaId(q.Quota));
    topic->Clear();
    for (const TNewsQuotaItem& q : sector->second) {
        // A ValuePut of "1,2" is handed over as a list split at the comma, a plain "1" as a single
        // value.
        if (q.valuePut.find(',') != std::string::npos)
            topic->SetValues(QuotaId(q.Quota), q.valuePut, ',');
        else
            topic->AddValue(QuotaId(q.Quota), q.valuePut);
    }
    // Comes last, when both the content's ids and the topic's values are in place.
    subscriber->Subscribe(AProc.TopicIndex());
}

bool TNewsNimraAdapter::IsWidgetAlreadySubscibe(const std::string& ANewsSector, std::int32_t AWidgetID) const {
    auto it = m_dicSubscribeRequest.find(ANewsSector);
    return it != m_dicSubscribeRequest.end() &&
           std::find(it->second.begin(), it->second.end(), AWidgetID) != it->second.end();
}

bool TNewsNimraAdapter::IsNewsSectorAlreadySubscibe(const std::string& ANewsSector) const {
    return m_dicSubscribeRequest.count(ANewsSector) > 0;
}

void TNewsNimraAdapter::DeSubscibeAll(std::int32_t AWidgetID) {
    // The names are gathered first because DeSubscibe changes the widget lists this loop walks
    // through.
    std::vector<std::string> sectors;
    for (const auto& [sector, widgets] : m_dicSubscribeRequest)
        if (std::find(widgets.begin(), widgets.end(), AWidgetID) != widgets.end())
            sectors.push_back(sector);
    for (const std::string& sector : sectors)
        DeSubscibe(sector, AWidgetID);
}

void TNewsNimraAdapter::AddSubToHistory(const std::string& ANewsSector, std::int32_t AWidgetID) {
    std::vector<std::string>& history = m_dicWidgetSubHistory[AWidgetID];
    if (std::find(history.begin(), history.end(), ANewsSector) == history.end())
        history.push_back(ANewsSector);
}

void TNewsNimraAdapter::OnSenMsgTimer() {
    // While there is no connection the timer simply keeps running and the list waits.
    if (!FNimraClient || !FNimraClient->GetConnected())
        return;
    if (FSendTimer && FTimers)
        FTimers->cancel(FSendTimer);
    // A tick posted before the cancel may still arrive; it finds no timer and an empty list, and
    // does nothing.
    FSendTimer = 0;
    // The list is emptied before the loop, so each waiting sector is requested once per queueing.
    const std::vector<std::string> pending = std::exchange(m_msgNeedToSendList, {});
    for (const std::string& sector : pending)
        SubscibeFromMsg(sector);
}

std::int32_t TNewsNimraAdapter::GetNewsData(TGPScrollNewsList& ADataList, const std::string& ANewsSector) const {
    // Holds the map's lock while the store takes its own, which is the order set down at Shared.
    std::lock_guard lock(FShared->localDataLocker);
    auto it = FShared->stores.find(ANewsSector);
    if (it != FShared->stores.end())
        it->second->GetNewsData(ADataList);
    // The length of the caller's list, including anything it held before the call; an unknown
    // sector adds nothing.
    return static_cast<std::int32_t>(ADataList.size());
}

void TNewsNimraAdapter::NotifyWidgetUpdateData(const std::string& ANewsSector) {
    TGPScrollNewsList list;
    GetNewsData(list, ANewsSector);
    // Walks a copy, since a receiver may subscribe or unsubscribe and so change the sector's own
    // list.
    const std::vector<std::int32_t> widgets = m_dicSubscribeRequest[ANewsSector];
    for (std::int32_t id : widgets)
        PublishWidgetData(list, ANewsSector, id);
}

void TNewsNimraAdapter::NotifyWidgetUpdateData(const std::string& ANewsSector, const TGPScrollNewsItem& AItem) {
    // Receivers take lists, so a pushed item travels as a list of one; they cannot tell it from a
    // full update by its type.
    const TGPScrollNewsList one{AItem};
    const std::vector<std::int32_t> widgets = m_dicSubscribeRequest[ANewsSector];
    for (std::int32_t id : widgets)
        PublishWidgetData(one, ANewsSector, id);
}

void TNewsNimraAdapter::PublishWidgetData(const TGPScrollNewsList& ADataList, const std::string& ANewsSector,
                                          std::int32_t AWidgetID) {
    if (AWidgetID < 0)
        return;
    std::lock_guard lock(m_widgetLocker);
    auto it = m_dicObjIDInterfaceMap.find(AWidgetID);
    // A widget removed by an earlier receiver in the same round is still in the copied id list and
    // is passed over here.
    if (it == m_dicObjIDInterfaceMap.end())
        return;
    // A copy: the receiver may remove its widget while it runs.
    TPublishNewsData receiver = it->second;
    // Caught here so that one failing receiver does not keep the news from the widgets after it.
    try {
        receiver(ADataList, ANewsSector);
    } catch (...) {
        core::ZrTrace("news receiver failed on " + ANewsSector);
    }
}

}  // namespace quotes::news
