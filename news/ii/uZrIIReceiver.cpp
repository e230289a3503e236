/*
 * Carries requests from the grids to the messaging client and pushed records back. A pull enters
 * at GetNewsList, which finds or creates the grid's receiver and lets it send. A push begins with
 * Subscribe, which binds a slot to the grid; DoPublish then decodes each record on the client's
 * thread and posts it to the grid's target. Both threads meet at the slot lock: binding, releasing
 * and teardown take it, and DoPublish holds it from its first check to the post. Slots and
 * receivers match grids by raw address, so a grid must pass through UnSubscribe and DoGridFree
 * before it dies.
 */
#include "news/ii/uZrIIReceiver.h"

#include <algorithm>

#include "core/contracts/ICache.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "core/nimra/uZrNimraClientWrapper.h"
#include "news/ii/uZrIIAttachment.h"
#include "news/ii/uZrIILog.h"

namespace news::ii {

namespace {

// Falls back to the bare pattern when formatting throws. Subscribe logs between its steps, and an
// Exception from a log line would otherwise skip the rest of them.
std::string fmt(std::string_view f, std::initializer_list<core::format::FormatArg> args) {
    try {
        return core::format::Format(f, args);
    } catch (const Exception&) {
        return std::string(f);
    }
}

}  // namespace

// The values of one indicator are joined into one comma text, and the indicator's id tells
// SetIINewsField which field takes it. A failed load returns before the item is touched; an
// Exception from a field passes to the caller with the item half filled.
bool IIReadPublish(IPublisher& APublisher, msgframe::TMemoryStream& AStream, TZrIINewsInfo& AItem) {
    if (!APublisher.LoadFromStream(AStream))
        return false;
    AItem.FAttechmentCount = 0;
    for (std::int32_t i = 0; i < APublisher.GetCount(); ++i) {
        std::string text;
        for (const std::string& v : APublisher.GetIndicatorValueList(i))
            text = AppendCommaText(text, v);
        SetIINewsField(AItem, APublisher.GetIndicatorId(i), text);
    }
    return true;
}

void TZrIISubTopicInfo::DoPublish(msgframe::TMemoryStream& APublishInfo) {
    // Held through the post: once UnSubscribe has the lock, no push of this
    // slot reaches the grid it served.
    std::lock_guard lock(FLock);
    // The grid reference is empty after UnSubscribe and the owner is null after the receiver's
    // destructor, so this check must come before FOwner is used.
    if (!FGridRef || !FOwner)
        return;
    ZrPtr<IBaseNimraClient> client = FOwner->Client();
    if (!client)
        return;
    IPublisher* publisher = client->CreatePublisher();
    if (!publisher)
        return;
    auto item = std::make_unique<TZrIINewsInfo>();
    bool ok = false;
    try {
        ok = IIReadPublish(*publisher, APublishInfo, *item);
    } catch (const Exception&) {
        ok = false;  // a bad date in a record spoils that record only
    }
    // Reached after a good read, a failed read and a caught Exception alike, so the publisher is
    // given back in each case.
    publisher->Free();
    if (!ok) {
        IILog().AddLog("Publish1 收到订阅推送信息，反序列化失败！");
        return;
    }
    BuildAttachmentURLs(*item, FOwner->FSettings.SnapshotAddress);
    IILog().AddLog("OnPublish.  NewsID:" + item->FID + " PublishID:" + std::to_string(FID));
    // Copied while the lock is held, because the posted call runs later without it, when the slot
    // may already serve another grid. The number lets the grid tell a record of an earlier
    // subscription from a current one.
    const std::uint64_t generation = FGeneration;
    FTarget.post(FGridRef, [generation, item = std::move(item)](TZrIIGridModel& grid) mutable {
        grid.ShowPushed(generation, std::move(item));
    });
}

// The subscriber is created only here. Without a client the index stays -1, and Subscribe then
// logs and returns.
TZrIIReceiver::TZrIIReceiver(ZrPtr<IZrCache> ACache, platform::MsgTarget::Handle AMain, TZrIIPullSettings ASettings)
    : FCache(ACache), FMain(std::move(AMain)), FSettings(std::move(ASettings)) {
    if (ZrPtr<IBaseNimraClient> client = Client())
        FSubscriberIndex = client->CreateSubscriber(2);
    else
        IILog().AddLog("TZrIIReceiver.AfterConstruction NimraClient = nil");
    FWrapper = std::make_unique<core::TZrNimraClientWrapper>(ACache);
    FWrapper->ModuleName = "II";
    FWrapper->SetOnLog([](const std::string& s) { IILog().AddLog(s); });
}

TZrIIReceiver::~TZrIIReceiver() {
    // Slots first: no push may start once the receivers go. Every slot is
    // visited under its lock, with or without a client, so that a push in
    // flight is waited for and one after finds no owner.
    const ZrPtr<IBaseNimraClient> client = Client();
    ISubscriber* sub = client && FSubscriberIndex >= 0 ? client->GetSubscriber(FSubscriberIndex) : nullptr;
    for (auto& slot : FSlots) {
        std::lock_guard lock(slot->FLock);
        if (sub && slot->FUsed)
            sub->UnsubscribeTopic(slot->FID);
        if (ISubscribeTopic* topic = sub ? sub->GetTopic(slot->FID) : nullptr)
            topic->SetCallback(nullptr, nullptr);
        slot->FGridRef = {};
        // A callback that already holds the slot may still enter DoPublish after this; the null
        // owner makes it return at once.
        slot->FOwner = nullptr;
    }
    for (auto& r : FPullList)
        r->IsExitting = true;
    FPullList.clear();
    FTopicReceivers.clear();
    // The wrapper goes after the pull and topic receivers, which were given its raw address.
    FWrapper.reset();
}

// Looked up in the cache on each call and possibly null, so callers test the result before use.
ZrPtr<IBaseNimraClient> TZrIIReceiver::Client() const {
    return zrCacheGet<IBaseNimraClient>(FCache.get(), "INimraClient");
}

TZrIIPullReceiver* TZrIIReceiver::ReceiverOf(const TZrIIGridModel* AGrid) const {
    for (const auto& r : FPullList)
        if (r->Grid() == AGrid)
            return r.get();
    return nullptr;
}

void TZrIIReceiver::GetNewsList(TZrIIGridModel* AGrid) {
    if (!AGrid || AGrid->Handle == 0)
        return;
    if (!Client()) {
        IILog().AddLog("GetNewsList : NimraClient = nil");
        return;
    }
    TZrIIPullReceiver* receiver = ReceiverOf(AGrid);
    // Loading also clears a request past its time-out, so a lost answer cannot block the grid for
    // good. With the default of 60000 ms, a call 10 seconds after the send only marks a reload,
    // while one after 61 seconds sends again.
    if (receiver && receiver->Loading()) {
        receiver->SetReload(true);
        return;
    }
    if (AGrid->CalcPageCount)
        AGrid->PageCount = AGrid->CalcPageCount();
    if (!receiver) {
        std::shared_ptr<TZrIIPullReceiver> r;
        // The kind is chosen at the grid's first request and stays with its receiver until
        // DoGridFree drops it.
        switch (AGrid->DownloadType) {
            case dltTop:
            case dltTopOnly:
                r = std::make_shared<TZrIITopReceiver>(FWrapper.get(), FSettings);
                break;
            case dltThemes:
                r = std::make_shared<TZrIIThemesReceiver>(FWrapper.get(), FSettings);
                break;
            case dltToday:
                r = std::make_shared<TZrIITodayNewsReceiver>(FWrapper.get(), FSettings);
                break;
            default:
                r = std::make_shared<TZrIINewsReceiver>(FWrapper.get(), FSettings);
                break;
        }
        r->SetGrid(AGrid);
        FPullList.push_back(r);
        receiver = r.get();
    }
    receiver->SendMessage();
}

void TZrIIReceiver::Subscribe(TZrIIGridModel* AGrid) {
    if (!AGrid || AGrid->SubscribeList.empty())
        return;
    ZrPtr<IBaseNimraClient> client = Client();
    ISubscriber* sub = client && FSubscriberIndex >= 0 ? client->GetSubscriber(FSubscriberIndex) : nullptr;
    if (!sub) {
        IILog().AddLog("NimraClient = nil");
        return;
    }
    // A released slot is reused before a new one is made. With two grids subscribed and one
    // released, a third takes the free slot and SlotCount stays 2.
    TZrIISubTopicInfo* slot = nullptr;
    for (auto& s : FSlots)
        if (!s->FUsed) {
            slot = s.get();
            break;
        }
    if (!slot) {
        auto s = std::make_shared<TZrIISubTopicInfo>();
        s->FOwner = this;
        s->FID = sub->AddItem();
        // Set once per slot and kept through reuse, since only the grid binding changes. The weak
        // pointer keeps the client's callback from owning the slot.
        if (ISubscribeTopic* topic = sub->GetTopic(s->FID))
            topic->SetCallback(
                [weak = std::weak_ptr<TZrIISubTopicInfo>(s)](void*, msgframe::TMemoryStream& stream) {
                    if (auto slot = weak.lock())
                        slot->DoPublish(stream);
                },
                nullptr);
        slot = s.get();
        FSlots.push_back(std::move(s));
    }
    try {
        // A reused item is withdrawn before its conditions are cleared and refilled.
        sub->UnsubscribeTopic(slot->FID);
        ISubscribeTopic* topic = sub->GetTopic(slot->FID);
        ISubscribeContent* content = sub->GetContent(slot->FID);
        if (!topic || !content)
            throw Exception("no topic");
        topic->Clear();
        content->Clear();
        // Must precede the binding below, which copies the new number into the slot.
        AGrid->NextPushGeneration();
        {
            // The whole binding changes under one lock and before the subscription goes out, so
            // the first push already finds its grid.
            std::lock_guard lock(slot->FLock);
            slot->FUsed = true;
            slot->FGrid = AGrid;
            slot->FTarget = AGrid->Target();
            slot->FGridRef = AGrid->Ref();
            slot->FGeneration = AGrid->PushGeneration();
        }
        for (const TZrIIIndicator& i : AGrid->SubscribeList) {
            if (!i.FIsEXPO)
                continue;
            // An indicator with a value is both a condition and a requested field; one without a
            // value is only requested.
            if (!i.FValue.empty()) {
                topic->SetValues(i.FID, i.FValue, ',');
                IILog().AddLog(fmt("增加订阅ID:%d,条件[%d： %s]！", {slot->FID, i.FID, i.FValue}));
            }
            content->Add(i.FID);
        }
        sub->Subscribe(slot->FID);
        IILog().AddLog(fmt("增加订阅[%d]！", {slot->FID}));
    } catch (const std::exception& e) {
        // A throw after the binding leaves the slot in use until UnSubscribe releases it.
        IILog().AddLog(fmt("增加订阅[%d]失败！", {slot->FID}) + " On : " + e.what());
    }
}

void TZrIIReceiver::UnSubscribe(TZrIIGridModel* AGrid) {
    ZrPtr<IBaseNimraClient> client = Client();
    ISubscriber* sub = client && FSubscriberIndex >= 0 ? client->GetSubscriber(FSubscriberIndex) : nullptr;
    for (auto& slot : FSlots) {
        if (!slot->FUsed || slot->FGrid != AGrid)
            continue;
        if (sub)
            sub->UnsubscribeTopic(slot->FID);
        {
            std::lock_guard lock(slot->FLock);
            slot->FUsed = false;
            slot->FGrid = nullptr;
            slot->FGridRef = {};
            slot->FTarget = {};
        }
        // Records posted before the release may still be waiting in the main thread's queue; they
        // now carry an outdated number.
        AGrid->NextPushGeneration();
        IILog().AddLog(fmt("取消订阅[%d]！", {slot->FID}));
    }
    if (!sub)
        IILog().AddLog("NimraClient = nil");
}

// Walks backwards so that erasing keeps the iterator usable: with A, B, C, erasing B yields C, and
// the next step back reaches A. The message is removed from the wrapper while the receiver is
// still held by the list.
void TZrIIReceiver::DoGridFree(TZrIIGridModel* AGrid) {
    for (auto it = FPullList.end(); it != FPullList.begin();) {
        --it;
        if ((*it)->Grid() == AGrid) {
            (*it)->IsExitting = true;
            FWrapper->RemoveMessage(it->get());
            it = FPullList.erase(it);
        }
    }
}

// A type already in the map gets only its event replaced, with no second request. A send that
// throws stores nothing, so the next call tries again.
void TZrIIReceiver::LoadMarvekTopic(const std::string& AType, TZrTopicReceiveEvent AReceiveEvent) {
    if (auto it = FTopicReceivers.find(AType); it != FTopicReceivers.end()) {
        it->second->SetEvent(std::move(AReceiveEvent));
        return;
    }
    auto r = std::make_shared<TZrIITopicReceiver>(FWrapper.get(), FMain);
    r->Tree = Tree;
    try {
        r->SendMessage(AType, std::move(AReceiveEvent));
        FTopicReceivers.emplace(AType, std::move(r));
    } catch (const std::exception& e) {
        IILog().AddLog(std::string("LoadMarvekTopic failed: ") + e.what());
    }
}

// Once erased, the type can be requested anew by LoadMarvekTopic.
void TZrIIReceiver::DoTopicReceiveFree(const std::string& AType) { FTopicReceivers.erase(AType); }

}  // namespace news::ii
