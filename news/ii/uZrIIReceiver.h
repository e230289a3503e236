#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "news/ii/uZrIIPullDataReceiver.h"

class IZrCache;
class IBaseNimraClient;
class IPublisher;
namespace msgframe {
class TMemoryStream;
}

// The information grids' one way to data: one pull receiver per grid, one
// topic request per topic type, and one push subscription slot per
// subscribed grid. Main thread, except DoPublish (the client's thread).
namespace news::ii {

class TZrIIReceiver;

// One push subscription of the messaging client serving one grid.
class TZrIISubTopicInfo {
public:
    // Client thread: one pushed record for the slot's grid.
    void DoPublish(msgframe::TMemoryStream& APublishInfo);

    std::int32_t FID = 0;  // the item's index in the subscriber

private:
    friend class TZrIIReceiver;
    TZrIIReceiver* FOwner = nullptr;
    // Guards the grid's address, so that UnSubscribe and a push never cross.
    std::mutex FLock;
    bool FUsed = false;
    TZrIIGridModel* FGrid = nullptr;  // main thread's view, for matching
    platform::MsgTarget::Handle FTarget;
    platform::WeakRef<TZrIIGridModel> FGridRef;
    std::uint64_t FGeneration = 0;
};

// One pushed record into an item; false on a malformed record.
bool IIReadPublish(IPublisher& APublisher, msgframe::TMemoryStream& AStream, TZrIINewsInfo& AItem);

class TZrIIReceiver {
public:
    // ACache holds the messaging client under "INimraClient"; AMain is the
    // main thread's target that topic answers go through.
    TZrIIReceiver(ZrPtr<IZrCache> ACache, platform::MsgTarget::Handle AMain, TZrIIPullSettings ASettings = {});
    ~TZrIIReceiver();
    TZrIIReceiver(const TZrIIReceiver&) = delete;
    TZrIIReceiver& operator=(const TZrIIReceiver&) = delete;

    void GetNewsList(TZrIIGridModel* AGrid);
    void Subscribe(TZrIIGridModel* AGrid);
    void UnSubscribe(TZrIIGridModel* AGrid);
    void DoGridFree(TZrIIGridModel* AGrid);
    void LoadMarvekTopic(const std::string& AType, TZrTopicReceiveEvent AReceiveEvent);
    void DoTopicReceiveFree(const std::string& AType);

    TZrIITopicManager* Tree = nullptr;  // where topic answers attach
    core::TZrNimraClientWrapper& NimraWrapper() { return *FWrapper; }
    TZrIIPullReceiver* ReceiverOf(const TZrIIGridModel* AGrid) const;
    std::size_t SlotCount() const { return FSlots.size(); }

private:
    friend class TZrIISubTopicInfo;
    ZrPtr<IBaseNimraClient> Client() const;

    ZrPtr<IZrCache> FCache;
    platform::MsgTarget::Handle FMain;
    TZrIIPullSettings FSettings;
    std::unique_ptr<core::TZrNimraClientWrapper> FWrapper;
    std::int32_t FSubscriberIndex = -1;
    // Shared so that a push the client started before a slot's callback
    // was withdrawn finds the slot alive or gone, never half freed.
    std::vector<std::shared_ptr<TZrIISubTopicInfo>> FSlots;
    std::vector<std::shared_ptr<TZrIIPullReceiver>> FPullList;
    std::map<std::string, std::shared_ptr<TZrIITopicReceiver>> FTopicReceivers;
};

}  // namespace news::ii
