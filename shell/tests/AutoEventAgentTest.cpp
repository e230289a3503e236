#include <gtest/gtest.h>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/tests/ContractFakes.h"
#include "platform/time/Clock.h"
#include "shell/uAutoEventAgent.h"

namespace {

class Item : public TZrRefCounted, public IZrAutoEventItem {
public:
    Item(std::string name, TZrAutoEventType type, bool match = true)
        : name_(std::move(name)), type_(type), match_(match) {}
    std::string GetName() override { return name_; }
    TZrAutoEventType GetEventType() override { return type_; }
    bool IsMatch() override { return match_; }
    void Fire() override {
        ++fired;
        if (onFire)
            onFire();
    }
    int fired = 0;
    std::function<void()> onFire;

private:
    std::string name_;
    TZrAutoEventType type_;
    bool match_;
};

class AutoEventAgentTest : public ::testing::Test {
protected:
    // Lets the clock pass one interval and runs what the timer posted.
    void minute() {
        clock.advance(shell::kAutoEventCheckIntervalMs);
        timers.settle();
        main.pump();
    }

    platform::ManualClock clock;
    platform::TimerQueue timers{clock};
    platform::MsgTarget main;
    TZrAutoEventAgent agent{timers, main.handle()};
};

TEST_F(AutoEventAgentTest, ListKeepsOneItemPerNameIgnoringCase) {
    auto a = zrMake<Item>("Alert", aetCondition);
    auto b = zrMake<Item>("ALERT", aetStartup);
    auto c = zrMake<Item>("Other", aetExit);
    agent.Add(a.get());
    agent.Add(b.get());
    agent.Add(c.get());
    EXPECT_EQ(agent.GetCount(), 2);
    EXPECT_EQ(agent.GetEventByName("alert"), ZrPtr<IZrAutoEventItem>(a.get()));
    EXPECT_EQ(agent.GetEvent(2), nullptr);
    agent.RemoveByName("OTHER");
    agent.RemoveByIndex(5);
    EXPECT_EQ(agent.GetCount(), 1);
    agent.Remove(a.get());
    EXPECT_EQ(agent.GetCount(), 0);
}

TEST_F(AutoEventAgentTest, StartupAndExitFireEvenWhenDisabled) {
    auto s = zrMake<Item>("s", aetStartup);
    auto e = zrMake<Item>("e", aetExit);
    auto c = zrMake<Item>("c", aetCondition);
    for (auto* i : {s.get(), e.get(), c.get()})
        agent.Add(i);
    agent.FireStartupEvents();
    agent.FireTerminateEvents();
    EXPECT_EQ(s->fired, 1);
    EXPECT_EQ(e->fired, 1);
    EXPECT_EQ(c->fired, 0);
}

TEST_F(AutoEventAgentTest, ConditionEventsFireOncePerIntervalWhileEnabled) {
    auto yes = zrMake<Item>("yes", aetCondition, true);
    auto no = zrMake<Item>("no", aetCondition, false);
    agent.Add(yes.get());
    agent.Add(no.get());
    minute();
    EXPECT_EQ(yes->fired, 0);  // disabled

    agent.SetEnabled(true);
    clock.advance(shell::kAutoEventCheckIntervalMs - 1);
    timers.settle();
    main.pump();
    EXPECT_EQ(yes->fired, 0);
    clock.advance(1);
    timers.settle();
    main.pump();
    EXPECT_EQ(yes->fired, 1);
    minute();
    minute();
    EXPECT_EQ(yes->fired, 3);
    EXPECT_EQ(no->fired, 0);

    agent.SetEnabled(false);
    minute();
    EXPECT_EQ(yes->fired, 3);
}

TEST_F(AutoEventAgentTest, AnItemMayRemoveItselfWhileFiringAndAThrowingItemKeepsTheTimer) {
    auto once = zrMake<Item>("once", aetCondition);
    once->onFire = [&] { agent.Remove(once.get()); };
    auto thrower = zrMake<Item>("thrower", aetCondition);
    thrower->onFire = [] { throw std::runtime_error("x"); };
    agent.Add(once.get());
    agent.Add(thrower.get());
    main.setExceptionHandler([](std::exception_ptr) {});
    agent.SetEnabled(true);
    minute();
    minute();
    EXPECT_EQ(once->fired, 1);
    EXPECT_EQ(thrower->fired, 2);
}

// An item freed while listed (its add-in unloaded without removing it) is
// neither listed nor fired; under AddressSanitizer a call would stop the test.
TEST_F(AutoEventAgentTest, AFreedItemLeavesTheListByItself) {
    auto kept = zrMake<Item>("kept", aetCondition);
    auto gone = zrMake<Item>("gone", aetCondition);
    agent.Add(kept.get());
    agent.Add(gone.get());
    gone = nullptr;
    EXPECT_EQ(agent.GetCount(), 1);
    EXPECT_EQ(agent.GetEventByName("gone"), nullptr);
    EXPECT_EQ(agent.GetEvent(0), ZrPtr<IZrAutoEventItem>(kept.get()));
    agent.FireStartupEvents();
    agent.SetEnabled(true);
    minute();
    EXPECT_EQ(kept->fired, 1);
    // The name is free again.
    auto again = zrMake<Item>("GONE", aetExit);
    agent.Add(again.get());
    EXPECT_EQ(agent.GetCount(), 2);
}

// An item that fires may free another that is due in the same pass.
TEST_F(AutoEventAgentTest, AnItemFreedByAnEarlierOneDoesNotFire) {
    auto first = zrMake<Item>("first", aetStartup);
    auto second = zrMake<Item>("second", aetStartup);
    first->onFire = [&] { second = nullptr; };
    agent.Add(first.get());
    agent.Add(second.get());
    agent.FireStartupEvents();
    EXPECT_EQ(first->fired, 1);
    EXPECT_EQ(agent.GetCount(), 1);
}

class EventsContext : public zrfakes::Context {
public:
    explicit EventsContext(IZrAutoEvent* AEvents) : events(AEvents) {}
    ZrPtr<IZrAutoEvent> GetEvents() override { return events; }
    IZrAutoEvent* events;
};

class EventAddIn : public TZrUserAddInBase {
public:
    EventAddIn() : TZrUserAddInBase("Events") {}
    void RegisterCommands() override {}
    void RegisterAutoEvents() override { AddAutoEvent(zrMake<Item>("tick", aetStartup).get()); }
};

// The add-in holds the items it added: they stay listed while it lives and
// go with it.
TEST_F(AutoEventAgentTest, AnAddInsItemsLiveAsLongAsTheAddIn) {
    auto ctx = zrMake<EventsContext>(&agent);
    auto addin = zrMake<EventAddIn>();
    addin->SetContext(ctx.get());
    addin->RegisterAutoEvents();
    ASSERT_EQ(agent.GetCount(), 1);
    agent.FireStartupEvents();
    EXPECT_EQ(static_cast<Item*>(agent.GetEvent(0).get())->fired, 1);
    addin = nullptr;
    EXPECT_EQ(agent.GetCount(), 0);
    agent.FireStartupEvents();
}

}  // namespace
