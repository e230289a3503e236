/*
 * Keeps one topic slot on the messaging client for each subscribed pair of id and kind, and turns
 * what is pushed to it into handler calls. Subscribing raises a count or fills a slot;
 * unsubscribing lowers the count and, at the last one, empties the slot and queues it for reuse. A
 * push arrives on the client's thread, is decoded there into a plain value and posted to the main
 * target, where Fire calls the handlers. The slot map, the counts and the free list change
 * together under one lock, while the handlers belong to the main thread and are called without it.
 */
#include "im/data/IMSubscribeManagement.h"

#include <exception>
#include <set>

#include "core/nimra/uIBaseNimraClient.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uZrIMLog.h"
#include "msgframe/MemoryStream.h"
#include "msgframe/uSubscribe.h"
#include "platform/text/Text.h"

namespace im {

// What the messaging client's threads reach: the topic callbacks post the
// decoded content through it, and find the manager gone once it is.
struct TIMSubscribeManagement::TLink {
    // Reached through the link and not through the manager, so a late callback can still post
    // after the manager has gone.
    platform::MsgTarget::Handle Main;
    platform::WeakRef<TIMSubscribeManagement> Self;
};

namespace {

constexpr std::uint8_t kSubscriberKind = 3;

// The indicators a topic of this kind asks for. Both lists include the user id, because Fire
// raises its events per user.
const std::vector<std::uint16_t>& contentOf(TIMSubscribeType AType) {
    static const std::vector<std::uint16_t> user = {kSubUserId, kSubPortrait, kSubState, kSubSignature, kSubNewUserId};
    static const std::vector<std::uint16_t> group = {
        kSubUserId, kSubGroupId, kSubGroupAction, kSubGroupChat, kSubGroupPortrait, kSubGroupBulletin, kSubGroupTime};
    return AType == SUBTYPE_FRD ? user : group;
}

// Parsed as a signed 64-bit value so that the whole unsigned 32-bit range fits and a negative
// number can be told apart. A value above AMax is refused instead of being cut: "70000" with a
// limit of 0xFFFF gives nullopt, where a cast to 16 bits would give 4464.
std::optional<std::uint32_t> number(const std::string& AText, std::uint32_t AMax) {
    const std::optional<std::int64_t> v = platform::text::parseInt64(AText);
    if (!v || *v < 0 || *v > AMax)
        return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}

}  // namespace

std::optional<TIMSubscribeContent> DecodeSubscribeContent(const msgframe::TMemoryStream& AContent) {
    // Deserializing needs a stream it may change, and the argument is const, so a second stream is
    // built from its bytes.
    msgframe::TMemoryStream stream(AContent.Bytes());
    msgframe::TPublish publish;
    publish.SetBuffer(&stream);
    if (!publish.Deserialize()) {
        WriteIMLog("收到订阅推送信息，反序列化失败！");
        return std::nullopt;
    }
    TIMSubscribeContent c;
    TSubscribeValueStuct& v = c.Value;
    // All records of the push are merged into one content. User ids add up, while for the other
    // indicators a later value replaces an earlier one.
    for (int i = 0; i < publish.Count(); ++i) {
        const msgframe::TPublishIndicatorRecord item = publish.GetPublishIndicatorItem(i);
        if (!item.IndicatorValueList)
            continue;
        for (int k = 0; k < item.IndicatorValueList->Count(); ++k) {
            const std::string text = item.IndicatorValueList->Strings(k);
            // A bad number costs only its own value: the caller's branch is skipped, its change
            // flag stays unset and the loop goes on with the rest of the push.
            auto need = [&](std::uint32_t AMax) {
                std::optional<std::uint32_t> n = number(text, AMax);
                if (!n)
                    WriteIMLog("处理订阅推送信息失败！");
                return n;
            };
            switch (item.IndicatorId) {
                case kSubUserId:
                    if (auto n = need(0xFFFFFFFF))
                        v.Value_UserId.push_back(*n);
                    break;
                case kSubPortrait:
                    if (auto n = need(0xFFFF)) {
                        v.Value_State.IsPicChange = true;
                        v.Value_State.Pic = static_cast<std::uint16_t>(*n);
                        c.PersonChange = true;
                    }
                    break;
                case kSubState:
                    if (auto n = need(0xFFFFFFFF)) {
                        v.Value_State.IsUserStateChange = true;
                        // An ordinal outside 1 to 6 still counts as a state change, but to
                        // STUNKNOWN: "9" sets both change flags and stores STUNKNOWN.
                        v.Value_State.UserState = *n >= 1 && *n <= 6 ? static_cast<TIMUserState>(*n) : STUNKNOWN;
                        c.PersonChange = true;
                    }
                    break;
                case kSubSignature:
                    v.Value_State.IsSignChange = true;
                    v.Value_State.Sign = text;
                    HoldText(v.Value_State.Sign, kIMSignatureLength);
                    c.PersonChange = true;
                    break;
                case kSubGroupId:
                    // Sets no change flag: the group id, like the user ids and the time, only
                    // accompanies the events that other indicators raise.
                    if (auto n = need(0xFFFFFFFF))
                        v.Value_GrpId = *n;
                    break;
                case kSubGroupAction:
                    v.Value_GrpAction = text;
                    c.GrpAction = true;
                    break;
                case kSubGroupChat:
                    v.Value_GrpMsg = text;
                    c.GrpMsg = true;
                    break;
                case kSubGroupPortrait:
                    if (auto n = need(0xFFFF)) {
                        v.Value_GrpInfo.IsGrpPicChange = true;
                        v.Value_GrpInfo.GrpPicId = static_cast<std::uint16_t>(*n);
                        c.GrpInfoChange = true;
                    }
                    break;
                case kSubGroupBulletin:
                    v.Value_GrpInfo.IsGrpBullenceChange = true;
                    v.Value_GrpInfo.GrpBullence = text;
                    HoldText(v.Value_GrpInfo.GrpBullence, kIMBulletinLength);
                    c.GrpInfoChange = true;
                    break;
                case kSubGroupTime:
                    v.Value_Time = text;
                    break;
                case kSubNewUserId:
                    if (auto n = need(0xFFFFFFFF)) {
                        v.Value_UserId_New = *n;
                        c.IdChange = true;
                    }
                    break;
                // Indicators not listed here are passed over, so they do not spoil the values
                // around them.
                default:
                    break;
            }
        }
    }
    return c;
}

TIMSubscribeManagement::TIMSubscribeManagement(ZrPtr<IBaseNimraClient> ABaseNimraClient,
                                               platform::MsgTarget::Handle AMain)
    : FBaseNimraClient(std::move(ABaseNimraClient)), FLink(std::make_shared<TLink>()) {
    // The link is filled before any topic exists, since the topic callbacks copy the pointer and
    // read both fields on another thread.
    FLink->Main = std::move(AMain);
    FLink->Self = FWeak.ref();
    FSubscriberIndex1 = FBaseNimraClient->CreateSubscriber(kSubscriberKind);
}

TIMSubscribeManagement::~TIMSubscribeManagement() {
    FMainThread.check();
    // Done before the callbacks are taken off, so that contents already posted to the main target
    // no longer find this object.
    FWeak.invalidate();
    std::lock_guard lock(FSubcribeLocker);
    if (ISubscriber* s = Subscriber()) {
        // Free slots are included, because each of them was given a callback when it was in use.
        std::set<int> used(FTopicIndexList.begin(), FTopicIndexList.end());
        for (const auto& [index, key] : FSubList)
            used.insert(index);
        for (int index : used)
            if (ISubscribeTopic* topic = s->GetTopic(index))
                topic->SetCallback(nullptr, nullptr);
    }
}

ISubscriber* TIMSubscribeManagement::Subscriber() {
    // Looked up by index at each use instead of being kept. Callers must be ready for null, which
    // also stands for a negative index.
    return FSubscriberIndex1 >= 0 ? FBaseNimraClient->GetSubscriber(FSubscriberIndex1) : nullptr;
}

bool TIMSubscribeManagement::SubscribeItems(const std::vector<std::uint32_t>& ASubArray, TIMSubscribeType AType) {
    std::lock_guard lock(FSubcribeLocker);
    WriteIMLog("发起订阅------");
    ISubscriber* s = Subscriber();
    if (!s)
        return true;
    // Without this set, an id given twice in one call would be counted twice and would need two
    // unsubscriptions to go.
    std::set<std::uint32_t> seen;
    for (std::uint32_t id : ASubArray) {
        if (!seen.insert(id).second)
            continue;
        const TIMSubIndicaId key{id, AType};
        if (auto it = FIndicaCountList.find(key); it != FIndicaCountList.end()) {
            // The count is 16 bits wide; one more at 65535 would wrap to 0, so it stays at the
            // limit.
            if (it->second < 0xFFFF)
                ++it->second;
            continue;
        }
        int index;
        // Slots are freed at the back and taken from the front. If slot 4 was freed before slot 2,
        // the next new pair gets 4; a new slot is made only when none is free.
        if (!FTopicIndexList.empty()) {
            index = FTopicIndexList.front();
            FTopicIndexList.pop_front();
        } else {
            index = s->AddItem();
        }
        ISubscribeTopic* topic = s->GetTopic(index);
        ISubscribeContent* content = s->GetContent(index);
        if (!topic || !content)
            continue;
        // Runs on the messaging client's thread, so it captures the shared link and not this
        // object, touches neither the maps nor the handlers, and leaves those to Fire on the main
        // target.
        topic->SetCallback(
            [link = FLink](void*, msgframe::TMemoryStream& AStream) {
                WriteIMLog("收到订阅推送信息!");
                std::optional<TIMSubscribeContent> decoded = DecodeSubscribeContent(AStream);
                if (!decoded)
                    return;
                // The decoded value moves into the posted call, which therefore depends on nothing
                // that lives in the client's stream.
                link->Main.post(link->Self, [c = std::move(*decoded)](TIMSubscribeManagement& m) { m.Fire(c); });
            },
            nullptr);
        // The callback, the id and the indicators are all in place before Subscribe is called
        // below, so the request goes out complete.
        topic->AddValue(AType == SUBTYPE_FRD ? kSubUserId : kSubGroupId, std::to_string(id));
        for (std::uint16_t indicator : contentOf(AType))
            content->Add(indicator);
        // A pair stands in both maps or in neither: every slot in FSubList has a count of at least
        // 1. Code that changes one map must change the other under the same lock.
        FSubList[index] = key;
        FIndicaCountList[key] = 1;
        s->Subscribe(index);
    }
    return true;
}

bool TIMSubscribeManagement::UnSubscribeItems(const std::vector<std::uint32_t>& ASubArray, TIMSubscribeType AType) {
    std::lock_guard lock(FSubcribeLocker);
    WriteIMLog("反订阅------");
    ISubscriber* s = Subscriber();
    for (std::uint32_t id : ASubArray) {
        const TIMSubIndicaId key{id, AType};
        auto count = FIndicaCountList.find(key);
        if (count == FIndicaCountList.end())
            continue;
        // Other places still want the topic. From a count of 3, two calls only lower it to 1, and
        // the third gives the slot up.
        if (count->second >= 2) {
            --count->second;
            continue;
        }
        // The map is ordered by slot, so finding a pair takes a walk. A pair has at most one slot,
        // which is why the loop can stop after the first match; it also has to, since the erase
        // ends the iterator.
        for (auto it = FSubList.begin(); it != FSubList.end(); ++it) {
            if (!(it->second == key))
                continue;
            // Copied out, because the entry is erased before the index goes to the free list.
            const int index = it->first;
            if (s) {
                // The topic and content are emptied as well, since the next user of the slot adds
                // its own id and indicators to whatever is there. The maps are updated even when
                // there is no subscriber.
                s->UnsubscribeContent(index);
                if (ISubscribeContent* content = s->GetContent(index))
                    content->Clear();
                if (ISubscribeTopic* topic = s->GetTopic(index))
                    topic->Clear();
            }
            FSubList.erase(it);
            FTopicIndexList.push_back(index);
            break;
        }
        FIndicaCountList.erase(count);
    }
    return true;
}

bool TIMSubscribeManagement::ReSubscribeAllItems() {
    std::lock_guard lock(FSubcribeLocker);
    WriteIMLog("----重新订阅所有指标。不增加订阅计数!");
    // Sends the existing slots again as they were filled. Callbacks, ids and indicators are not
    // added a second time, and free slots are left out.
    if (ISubscriber* s = Subscriber())
        for (const auto& [index, key] : FSubList)
            s->Subscribe(index);
    return true;
}

// Disregards the counts: a pair wanted by five places goes at once. Later single unsubscriptions
// for it find no count and do nothing.
void TIMSubscribeManagement::UnSubscribeAllItems() {
    std::lock_guard lock(FSubcribeLocker);
    ISubscriber* s = Subscriber();
    for (const auto& [index, key] : FSubList) {
        if (s) {
            s->UnsubscribeContent(index);
            // A reused slot starts empty, as after a single unsubscription.
            if (ISubscribeContent* content = s->GetContent(index))
                content->Clear();
            if (ISubscribeTopic* topic = s->GetTopic(index))
                topic->Clear();
        }
        // The walk follows the map's order, so these slots join the queue by ascending index.
        FTopicIndexList.push_back(index);
    }
    FSubList.clear();
    FIndicaCountList.clear();
    WriteIMLog("----UnSubscribeItems 反订阅所有。");
}

void TIMSubscribeManagement::PrintSubList() {
    std::lock_guard lock(FSubcribeLocker);
    for (const auto& [index, key] : FSubList) {
        std::string line = "订阅: " + std::to_string(key.IndicaId) + " 类型: " + std::to_string(key.SubType);
        if (auto it = FIndicaCountList.find(key); it != FIndicaCountList.end())
            line += " 计数: " + std::to_string(it->second);
        WriteIMLog(line);
    }
    std::string free = "可用已经创建的主题数目: ";
    for (int index : FTopicIndexList)
        free += std::to_string(index) + ",";
    WriteIMLog(free);
}

void TIMSubscribeManagement::Fire(const TIMSubscribeContent& AContent) {
    const TSubscribeValueStuct& v = AContent.Value;
    // No lock is held here, so a handler may subscribe or unsubscribe; the mutex is not recursive.
    // Events are raised per user id: a chat push with two users calls the chat handler twice, and
    // a push without a user id calls none.
    for (std::uint32_t user : v.Value_UserId) {
        if (AContent.PersonChange && FOnSubUserStateChgEvent)
            FOnSubUserStateChgEvent(user, v.Value_State);
        if (AContent.GrpMsg && FOnSubGrpChatMsgEvent)
            FOnSubGrpChatMsgEvent(v.Value_GrpId, user, v.Value_Time, v.Value_GrpMsg);
        if (AContent.GrpAction && FOnSubGrpActionChgEvent)
            FOnSubGrpActionChgEvent(v.Value_GrpId, user, v.Value_GrpAction);
        if (AContent.GrpInfoChange && FOnSubGrpInfoChgEvent)
            FOnSubGrpInfoChgEvent(v.Value_GrpId, v.Value_GrpInfo);
        // The pushed user id is the old one here, paired with the new one.
        if (AContent.IdChange && FOnSubUserIdChgEvent)
            FOnSubUserIdChgEvent(user, v.Value_UserId_New);
    }
}

TIMHandlerToken TIMSubscribeManagement::SetOnSubUserStateChgEvent(TOnSubUserStateInfoChgEvent AEvent) {
    // Fire reads the handler slots on the main thread without a lock, so they may be set only
    // there; the same holds for the setters below.
    FMainThread.check();
    return FOnSubUserStateChgEvent.Set(std::move(AEvent));
}

TIMHandlerToken TIMSubscribeManagement::SetOnSubUserIdChgEvent(TOnSubUserIdChangeEvent AEvent) {
    FMainThread.check();
    return FOnSubUserIdChgEvent.Set(std::move(AEvent));
}

TIMHandlerToken TIMSubscribeManagement::SetOnSubGrpInfoChgEvent(TOnSubGrpInfoChgEvent AEvent) {
    FMainThread.check();
    return FOnSubGrpInfoChgEvent.Set(std::move(AEvent));
}

TIMHandlerToken TIMSubscribeManagement::SetOnSubGrpChatMsgEvent(TOnSubGrpChatMsgEvent AEvent) {
    FMainThread.check();
    return FOnSubGrpChatMsgEvent.Set(std::move(AEvent));
}

TIMHandlerToken TIMSubscribeManagement::SetOnSubGrpActionChgEvent(TOnSubGrpActionChgEvent AEvent) {
    FMainThread.check();
    return FOnSubGrpActionChgEvent.Set(std::move(AEvent));
}

int TIMSubscribeManagement::CountOf(std::uint32_t AId, TIMSubscribeType AType) {
    std::lock_guard lock(FSubcribeLocker);
    auto it = FIndicaCountList.find({AId, AType});
    return it == FIndicaCountList.end() ? 0 : it->second;
}

std::optional<int> TIMSubscribeManagement::TopicIndexOf(std::uint32_t AId, TIMSubscribeType AType) {
    std::lock_guard lock(FSubcribeLocker);
    for (const auto& [index, key] : FSubList)
        if (key == TIMSubIndicaId{AId, AType})
            return index;
    return std::nullopt;
}

std::size_t TIMSubscribeManagement::TopicCount() {
    std::lock_guard lock(FSubcribeLocker);
    return FSubList.size();
}

// A copy taken under the lock; its first element is the slot that will be reused next.
std::vector<int> TIMSubscribeManagement::FreeTopicIndexes() {
    std::lock_guard lock(FSubcribeLocker);
    return {FTopicIndexList.begin(), FTopicIndexList.end()};
}

TIMSubscribeManagement* GetIMSubscribeManagement() {
    return TIMSingleton<TIMSubscribeManagement>::Slot().GetOrMake([]() -> std::unique_ptr<TIMSubscribeManagement> {
        ZrPtr<IBaseNimraClient> client = IMBaseNimraClient();
        if (!client) {
            WriteIMLog("CreateSubscribeManagement: no push client");
            return nullptr;
        }
        // A failure while creating the manager is logged and becomes null, so callers have one
        // case to check instead of an exception to catch.
        try {
            return std::make_unique<TIMSubscribeManagement>(std::move(client), IMMainTarget().handle());
        } catch (const std::exception& e) {
            WriteIMLog(std::string("CreateSubscribeManagement: ") + e.what());
            return nullptr;
        }
    });
}

void FreeIMSubscribeManagement() { TIMSingleton<TIMSubscribeManagement>::Slot().Free(); }

}  // namespace im
