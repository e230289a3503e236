/*
 * Keeps a list of weakly held event items and fires them either on request by type or, for
 * condition items, on a repeating timer. Each timer shot is one-time: it posts a check to the main
 * thread, and the check arms the next shot when it ends. Public calls take a recursive lock,
 * because they call one another and items may call back while firing. Turning the agent on or off
 * moves a generation number that voids checks already posted.
 */
#include "shell/uAutoEventAgent.h"

#include <algorithm>

#include "platform/text/Text.h"

using platform::text::asciiEqualNoCase;

TZrAutoEventAgent::TZrAutoEventAgent(platform::TimerQueue& ATimers, platform::MsgTarget::Handle AMainThread,
                                     std::int64_t AIntervalMs)
    : FTimers(ATimers), FMainThread(std::move(AMainThread)), FInterval(AIntervalMs) {}

// The weak reference is voided first, so a check still queued for the main thread has no agent to
// reach; then the pending timer is cancelled.
TZrAutoEventAgent::~TZrAutoEventAgent() {
    FWeak.invalidate();
    Unschedule();
}

std::int32_t TZrAutoEventAgent::GetCount() {
    FThread.check();
    std::lock_guard lock(FLock);
    return static_cast<std::int32_t>(Snapshot().size());
}

ZrPtr<IZrAutoEventItem> TZrAutoEventAgent::GetEvent(std::int32_t Index) {
    FThread.check();
    std::lock_guard lock(FLock);
    const std::vector<ItemRef> items = Snapshot();
    if (Index < 0 || Index >= static_cast<std::int32_t>(items.size()))
        return nullptr;
    return items[static_cast<std::size_t>(Index)].get();
}

ZrPtr<IZrAutoEventItem> TZrAutoEventAgent::GetEventByName(const std::string& AName) {
    FThread.check();
    std::lock_guard lock(FLock);
    for (const ItemRef& e : Snapshot())
        if (IZrAutoEventItem* item = e.get(); item && asciiEqualNoCase(item->GetName(), AName))
            return item;
    return nullptr;
}

// The first living item of a name keeps it: with "Backup" listed, adding "BACKUP" does nothing.
// The name is free again once its item is freed, since the look-up drops expired entries.
void TZrAutoEventAgent::Add(IZrAutoEventItem* AEvent) {
    FThread.check();
    if (!AEvent)
        return;
    std::lock_guard lock(FLock);
    if (GetEventByName(AEvent->GetName()))
        return;
    FList.emplace_back(AEvent);
}

void TZrAutoEventAgent::Remove(IZrAutoEventItem* AEvent) {
    FThread.check();
    std::lock_guard lock(FLock);
    Snapshot();
    auto it = std::find_if(FList.begin(), FList.end(), [&](const ItemRef& e) { return e.is(AEvent); });
    if (it != FList.end())
        FList.erase(it);
}

void TZrAutoEventAgent::RemoveByName(const std::string& AName) {
    FThread.check();
    std::lock_guard lock(FLock);
    if (ZrPtr<IZrAutoEventItem> e = GetEventByName(AName))
        Remove(e.get());
}

void TZrAutoEventAgent::RemoveByIndex(std::int32_t AIndex) {
    FThread.check();
    std::lock_guard lock(FLock);
    // Purging first makes AIndex count the same living items that GetCount and GetEvent count.
    Snapshot();
    if (AIndex < 0 || AIndex >= static_cast<std::int32_t>(FList.size()))
        return;
    FList.erase(FList.begin() + AIndex);
}

std::vector<TZrAutoEventAgent::ItemRef> TZrAutoEventAgent::Snapshot() {
    std::lock_guard lock(FLock);
    std::erase_if(FList, [](const ItemRef& e) { return e.expired(); });
    return FList;
}

// Items may add, remove or free items while they fire: the walk goes over a
// copy and asks each entry again whether its item still lives.
void TZrAutoEventAgent::FireOfType(TZrAutoEventType AType) {
    FThread.check();
    std::lock_guard lock(FLock);
    for (const ItemRef& e : Snapshot()) {
        // Held while it fires: a counted item that its owner releases meanwhile
        // ends after the call.
        const ZrPtr<IZrAutoEventItem> item = e.get();
        if (item && item->GetEventType() == AType)
            item->Fire();
    }
}

void TZrAutoEventAgent::SetEnabled(bool AValue) {
    FThread.check();
    FEnabled = AValue;
    if (AValue)
        Schedule();
    else
        Unschedule();
}

void TZrAutoEventAgent::TimerTick() {
    FThread.check();
    if (!FEnabled)
        return;
    Unschedule();
    // Rearms on every way out, even when an item throws, so one failing item doesn't end the
    // checks. The interval therefore runs from the end of a check, and an item that disables the
    // agent while firing prevents the next shot.
    struct Rearm {
        TZrAutoEventAgent* self;
        ~Rearm() {
            if (self->FEnabled)
                self->Schedule();
        }
    } rearm{this};
    std::lock_guard lock(FLock);
    for (const ItemRef& e : Snapshot()) {
        const ZrPtr<IZrAutoEventItem> item = e.get();
        if (item && item->GetEventType() == aetCondition && item->IsMatch())
            item->Fire();
    }
}

void TZrAutoEventAgent::Schedule() {
    Unschedule();
    const std::uint64_t gen = ++FGeneration;
    FTimer = FTimers.scheduleOnce(FInterval, [main = FMainThread, weak = FWeak.ref(), gen]() mutable {
        main.post(weak, [gen](TZrAutoEventAgent& agent) {
            // A check that was switched off or replaced after it was posted.
            if (gen != agent.FGeneration)
                return;
            // This shot has already run, so its id is cleared before TimerTick calls Unschedule,
            // which would otherwise cancel it.
            agent.FTimer = 0;
            agent.TimerTick();
        });
    });
}

void TZrAutoEventAgent::Unschedule() {
    ++FGeneration;
    // Zero means no shot is pending, so repeated calls only advance the generation.
    if (const platform::TimerQueue::TimerId id = std::exchange(FTimer, 0))
        FTimers.cancel(id);
}
