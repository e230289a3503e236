#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "core/base/ZrInterfacedObject.h"
#include "core/contracts/IAutoEvent.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "platform/time/TimerQueue.h"

namespace shell {

// How often condition events are checked.
inline constexpr std::int64_t kAutoEventCheckIntervalMs = 60000;

}  // namespace shell

// The automatic events that add-ins register: start-up and exit events that
// the application fires, and condition events checked once per interval on
// the main thread while the agent is enabled. Lives on the main thread (the
// owner of the message target, where it is made); the timer thread only
// posts the checks. Items are kept by weak handle: whoever added an item
// holds it, and an item that is freed is no longer listed or fired.
class TZrAutoEventAgent : public TZrInterfacedObject, public IZrAutoEvent {
public:
    TZrAutoEventAgent(platform::TimerQueue& ATimers, platform::MsgTarget::Handle AMainThread,
                      std::int64_t AIntervalMs = shell::kAutoEventCheckIntervalMs);
    ~TZrAutoEventAgent() override;

    std::int32_t GetCount() override;
    ZrPtr<IZrAutoEventItem> GetEvent(std::int32_t Index) override;
    ZrPtr<IZrAutoEventItem> GetEventByName(const std::string& AName) override;
    void Add(IZrAutoEventItem* AEvent) override;
    void Remove(IZrAutoEventItem* AEvent) override;
    void RemoveByName(const std::string& AName) override;
    void RemoveByIndex(std::int32_t AIndex) override;

    void FireStartupEvents() { FireOfType(aetStartup); }
    void FireTerminateEvents() { FireOfType(aetExit); }
    bool Enabled() const { return FEnabled; }
    // Starts or stops the condition checks (the first one an interval later).
    void SetEnabled(bool AValue);
    // One check of the condition events (what the timer runs).
    void TimerTick();

private:
    using ItemRef = core::Weak<IZrAutoEventItem>;
    // The living items, in order (entries of freed ones are dropped).
    std::vector<ItemRef> Snapshot();
    void FireOfType(TZrAutoEventType AType);
    void Schedule();
    void Unschedule();

    platform::TimerQueue& FTimers;
    platform::MsgTarget::Handle FMainThread;
    std::int64_t FInterval;
    bool FEnabled = false;
    std::recursive_mutex FLock;
    std::vector<ItemRef> FList;
    // Main thread only: the pending check and the number that voids older ones.
    platform::TimerQueue::TimerId FTimer = 0;
    std::uint64_t FGeneration = 0;
    platform::ThreadAffinity FThread;
    platform::WeakFactory<TZrAutoEventAgent> FWeak{this};
};
