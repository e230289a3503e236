#include "shell/uAutoEventAgent.h"

#include <algorithm>

#include "platform/text/Text.h"

using platform::text::asciiEqualNoCase;

TZrAutoEventAgent::TZrAutoEventAgent(platform::TimerQueue& ATimers, platform::MsgTarget::Handle AMainThread,
                                     std::int64_t AIntervalMs)
    : FTimers(ATimers), FMainThread(std::move(AMainThread)), FInterval(AIntervalMs) {}

TZrAutoEventAgent::~TZrAutoEventAgent() {
    FWeak.invalidate();
    Unschedule();
}

std::int32_t TZrAutoEventAgent::GetCount() {
    std::lock_guard lock(FLock);
    return static_cast<std::int32_t>(FList.size());
}

ZrPtr<IZrAutoEventItem> TZrAutoEventAgent::GetEvent(std::int32_t Index) {
    std::lock_guard lock(FLock);
    if (Index < 0 || Index >= static_cast<std::int32_t>(FList.size()))
        return nullptr;
    return FList[static_cast<std::size_t>(Index)];
}

ZrPtr<IZrAutoEventItem> TZrAutoEventAgent::GetEventByName(const std::string& AName) {
    std::lock_guard lock(FLock);
    for (const auto& e : FList)
        if (asciiEqualNoCase(e->GetName(), AName))
            return e;
    return nullptr;
}

void TZrAutoEventAgent::Add(IZrAutoEventItem* AEvent) {
    if (!AEvent)
        return;
    std::lock_guard lock(FLock);
    if (GetEventByName(AEvent->GetName()))
        return;
    FList.emplace_back(AEvent);
}

void TZrAutoEventAgent::Remove(IZrAutoEventItem* AEvent) {
    std::lock_guard lock(FLock);
    auto it = std::find_if(FList.begin(), FList.end(), [&](const auto& e) { return e.get() == AEvent; });
    if (it != FList.end())
        FList.erase(it);
}

void TZrAutoEventAgent::RemoveByName(const std::string& AName) {
    std::lock_guard lock(FLock);
    if (ZrPtr<IZrAutoEventItem> e = GetEventByName(AName))
        Remove(e.get());
}

void TZrAutoEventAgent::RemoveByIndex(std::int32_t AIndex) {
    std::lock_guard lock(FLock);
    if (AIndex < 0 || AIndex >= static_cast<std::int32_t>(FList.size()))
        return;
    FList.erase(FList.begin() + AIndex);
}

std::vector<ZrPtr<IZrAutoEventItem>> TZrAutoEventAgent::Snapshot() {
    std::lock_guard lock(FLock);
    return FList;
}

// Items may add or remove items while they fire: the walk goes over a copy.
void TZrAutoEventAgent::FireOfType(TZrAutoEventType AType) {
    std::lock_guard lock(FLock);
    for (const auto& e : Snapshot())
        if (e->GetEventType() == AType)
            e->Fire();
}

void TZrAutoEventAgent::SetEnabled(bool AValue) {
    FEnabled = AValue;
    if (AValue)
        Schedule();
    else
        Unschedule();
}

void TZrAutoEventAgent::TimerTick() {
    if (!FEnabled)
        return;
    Unschedule();
    struct Rearm {
        TZrAutoEventAgent* self;
        ~Rearm() {
            if (self->FEnabled)
                self->Schedule();
        }
    } rearm{this};
    std::lock_guard lock(FLock);
    for (const auto& e : Snapshot())
        if (e->GetEventType() == aetCondition && e->IsMatch())
            e->Fire();
}

void TZrAutoEventAgent::Schedule() {
    Unschedule();
    const std::uint64_t gen = ++FGeneration;
    FTimer = FTimers.scheduleOnce(FInterval, [main = FMainThread, weak = FWeak.ref(), gen]() mutable {
        main.post(weak, [gen](TZrAutoEventAgent& agent) {
            // A check that was switched off or replaced after it was posted.
            if (gen != agent.FGeneration)
                return;
            agent.FTimer = 0;
            agent.TimerTick();
        });
    });
}

void TZrAutoEventAgent::Unschedule() {
    ++FGeneration;
    if (const platform::TimerQueue::TimerId id = std::exchange(FTimer, 0))
        FTimers.cancel(id);
}
