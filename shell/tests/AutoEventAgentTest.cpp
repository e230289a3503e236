#include <gtest/gtest.h>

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
        clock.advance(kAutoEventCheckIntervalMs);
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
    clock.advance(kAutoEventCheckIntervalMs - 1);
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

}  // namespace
