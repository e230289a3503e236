#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "im/common/IMHandlerToken.h"
#include "im/data/uIMPerson.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"

class IBaseNimraClient;
class ISubscriber;
namespace msgframe {
class TMemoryStream;
}

// The state topics of users and groups on the messaging client: one topic
// per subscribed (id, kind), however many places want it (a count per
// pair), topic slots reused oldest first, everything subscribed again after
// an automatic reconnect. Pushed contents are decoded on the messaging
// client's thread and their events run on the main target, in arrival
// order.
namespace im {

enum TIMSubscribeType : std::uint8_t { SUBTYPE_FRD, SUBTYPE_GRP };

struct TIMSubIndicaId {
    std::uint32_t IndicaId = 0;
    TIMSubscribeType SubType = SUBTYPE_FRD;
    bool operator<(const TIMSubIndicaId& o) const {
        return IndicaId != o.IndicaId ? IndicaId < o.IndicaId : SubType < o.SubType;
    }
    bool operator==(const TIMSubIndicaId& o) const = default;
};

struct TSubGrpInfoValue {
    bool IsGrpPicChange = false;
    std::uint16_t GrpPicId = 0;
    bool IsGrpBullenceChange = false;
    std::string GrpBullence;
};

// The decoded content of one push.
struct TSubscribeValueStuct {
    std::vector<std::uint32_t> Value_UserId;
    TSubPersonStateValue Value_State;
    std::uint32_t Value_GrpId = 0;
    std::string Value_GrpAction;
    std::string Value_GrpMsg;
    TSubGrpInfoValue Value_GrpInfo;
    std::string Value_Time;
    std::uint32_t Value_UserId_New = 0;
};

// A push with what it changed.
struct TIMSubscribeContent {
    TSubscribeValueStuct Value;
    bool PersonChange = false;
    bool GrpAction = false;
    bool GrpMsg = false;
    bool GrpInfoChange = false;
    bool IdChange = false;
};

// Indicator ids of the contents.
enum TIMSubIndicator : std::uint16_t {
    kSubUserId = 3001,
    kSubPortrait = 3002,
    kSubState = 3003,
    kSubSignature = 3004,
    kSubGroupId = 3005,
    kSubGroupAction = 3006,
    kSubGroupChat = 3007,
    kSubGroupPortrait = 3008,
    kSubGroupBulletin = 3009,
    kSubGroupTime = 3010,
    kSubNewUserId = 3011,
};

// The content of a pushed publish record; nullopt (logged) when the record
// does not read. A value that is no number where one is needed is skipped
// (logged).
std::optional<TIMSubscribeContent> DecodeSubscribeContent(const msgframe::TMemoryStream& AContent);

using TOnSubGrpActionChgEvent =
    std::function<void(std::uint32_t AGrpID, std::uint32_t AUserID, const std::string& AChgValue)>;
using TOnSubGrpChatMsgEvent = std::function<void(std::uint32_t AGrpID, std::uint32_t AUserID,
                                                 const std::string& ADateTime, const std::string& AChgValue)>;
using TOnSubUserStateInfoChgEvent = std::function<void(std::uint32_t AUserID, const TSubPersonStateValue& AChgValue)>;
using TOnSubGrpInfoChgEvent = std::function<void(std::uint32_t AGrpID, const TSubGrpInfoValue& AChgValue)>;
using TOnSubUserIdChangeEvent = std::function<void(std::uint32_t AOldUserId, std::uint32_t ANewUserId)>;

class TIMSubscribeManagement {
public:
    // Creates a subscriber set (kind 3) on the client. Main thread.
    TIMSubscribeManagement(ZrPtr<IBaseNimraClient> ABaseNimraClient, platform::MsgTarget::Handle AMain);
    ~TIMSubscribeManagement();
    TIMSubscribeManagement(const TIMSubscribeManagement&) = delete;
    TIMSubscribeManagement& operator=(const TIMSubscribeManagement&) = delete;

    // Each id once (repeats in the array count once); true always.
    bool SubscribeItems(const std::vector<std::uint32_t>& ASubArray, TIMSubscribeType AType);
    bool UnSubscribeItems(const std::vector<std::uint32_t>& ASubArray, TIMSubscribeType AType);
    // Subscribes every topic again; counts stay.
    bool ReSubscribeAllItems();
    void UnSubscribeAllItems();
    void PrintSubList();

    // Main-thread handlers; the last setter wins. Each is withdrawn when its
    // token goes.
    TIMHandlerToken SetOnSubUserStateChgEvent(TOnSubUserStateInfoChgEvent AEvent);
    TIMHandlerToken SetOnSubUserIdChgEvent(TOnSubUserIdChangeEvent AEvent);
    TIMHandlerToken SetOnSubGrpInfoChgEvent(TOnSubGrpInfoChgEvent AEvent);
    TIMHandlerToken SetOnSubGrpChatMsgEvent(TOnSubGrpChatMsgEvent AEvent);
    TIMHandlerToken SetOnSubGrpActionChgEvent(TOnSubGrpActionChgEvent AEvent);

    // What is subscribed, for the log and for tests.
    int CountOf(std::uint32_t AId, TIMSubscribeType AType);
    std::optional<int> TopicIndexOf(std::uint32_t AId, TIMSubscribeType AType);
    std::size_t TopicCount();
    std::vector<int> FreeTopicIndexes();

private:
    struct TLink;
    // Main thread: the events of one decoded push.
    void Fire(const TIMSubscribeContent& AContent);
    ISubscriber* Subscriber();

    platform::ThreadAffinity FMainThread;
    std::mutex FSubcribeLocker;
    ZrPtr<IBaseNimraClient> FBaseNimraClient;
    std::map<int, TIMSubIndicaId> FSubList;
    std::map<TIMSubIndicaId, std::uint16_t> FIndicaCountList;
    TIMHandlerSlot<TOnSubGrpActionChgEvent> FOnSubGrpActionChgEvent;
    TIMHandlerSlot<TOnSubGrpChatMsgEvent> FOnSubGrpChatMsgEvent;
    TIMHandlerSlot<TOnSubUserStateInfoChgEvent> FOnSubUserStateChgEvent;
    TIMHandlerSlot<TOnSubGrpInfoChgEvent> FOnSubGrpInfoChgEvent;
    int FSubscriberIndex1 = -1;
    std::deque<int> FTopicIndexList;
    TIMHandlerSlot<TOnSubUserIdChangeEvent> FOnSubUserIdChgEvent;
    std::shared_ptr<TLink> FLink;
    platform::WeakFactory<TIMSubscribeManagement> FWeak{this};
};

// The library's subscriptions over its push client, made on first use on
// the main target; null (logged) when there is no push client.
TIMSubscribeManagement* GetIMSubscribeManagement();
void FreeIMSubscribeManagement();

}  // namespace im
