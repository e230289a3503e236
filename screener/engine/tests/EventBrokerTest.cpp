/*
 * Checks how script routines are bound to an event property of a host component, called when the
 * event fires and taken off again. The broker puts a dispatcher's handler into the property and
 * keeps the previous handler in OldCall, so bindings form a chain that ends at the host's own
 * handler. A click enters notifyEntry for the head of the chain, which calls BeforeCall, the
 * routine and AfterCall in that order. The handlers note themselves in the shared list calls,
 * which SetUp clears before each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "screener/engine/EventBroker.h"
#include "screener/engine/tests/EngineTest.h"

using namespace screener::engine;
using namespace screener::engine::testing;

namespace {

using BrokerNotifyEvent = void (*)(void* ASelf, TObject* ASender);
// The property table and the adapter both refer to this object, which is how an event finds its
// adapter. Its name appears in the message about a missing one.
const TTypeInfo kNotifyEvent{"TNotifyEvent", tkMethod, {}};

std::vector<std::string> calls;  // who handled the clicks, in order

// Calls a handler as a host does, with Data as the first argument. An unassigned handler is
// skipped, so notifyEntry can fire BeforeCall and AfterCall without checking them.
void fire(const TMethod& AHandler, TObject* ASender) {
    if (AHandler.Assigned())
        reinterpret_cast<BrokerNotifyEvent>(AHandler.Code)(AHandler.Data, ASender);
}

// A host component with one event and one plain property.
class THostButton : public TComponent {
public:
    TMethod OnClick;
    std::string Caption;
    void Click() { fire(OnClick, this); }
    const TNativeClass& ClassType() const override { return StaticClass(); }
    static const TNativeClass& StaticClass() {
        // OnClick is reached through the two method accessors and typed by kNotifyEvent. Caption
        // is published too but is a string, which one of the failure cases relies on.
        static const TPublishedProperty props[] = {
            {"OnClick", tkMethod, nullptr, nullptr, nullptr, nullptr, nullptr, &kNotifyEvent,
             [](TObject& o) { return static_cast<THostButton&>(o).OnClick; },
             [](TObject& o, const TMethod& v) { static_cast<THostButton&>(o).OnClick = v; }},
            {"Caption", tkLString, [](TObject& o) { return Variant::FromUtf8(static_cast<THostButton&>(o).Caption); },
             nullptr},
        };
        static const TNativeClass c{"THostButton", &TObject::StaticClass(), true, props};
        return c;
    }
};

// The host's own handler.
int hostTag = 0;
void hostClick(void*, TObject*) { calls.push_back("host"); }
// The same Code and Data pair is built on each call, so the tests can compare a property with it.
TMethod hostHandler() { return TMethod{reinterpret_cast<TMethodCode>(&hostClick), &hostTag}; }

// The test adapter's entry code: the handler below, the routine, the handler above.
void notifyEntry(void* ASelf, TObject* ASender) {
    // Data of a bound handler is its dispatcher, so this one function serves all bindings of the
    // event type.
    auto* d = static_cast<TQEEventDispatcher*>(ASelf);
    fire(d->BeforeCall, ASender);
    // Noted before the routine runs, and also when there is none to run.
    calls.push_back(U8(d->RoutineName));
    if (d->Scripter && !d->RoutineName.empty())
        d->Scripter->ExecuteSubroutine(U8(d->RoutineName));
    fire(d->AfterCall, ASender);
}

class Events : public EngineTest {
protected:
    void SetUp() override {
        calls.clear();
        button.OnClick = hostHandler();
        // Ties the event type to a factory for dispatchers and to the entry code their handlers
        // use.
        adapter = &EventAdapters().DefineEventAdapter(
            &kNotifyEvent, [] { return std::make_unique<TQEEventDispatcher>(); },
            reinterpret_cast<TMethodCode>(&notifyEntry), true);
    }
    void TearDown() override {
        // The registry outlives the fixture, so the adapter must go before the next SetUp defines
        // it again.
        if (adapter)
            EventAdapters().Remove(adapter);
    }
    TQEScripterEventBroker& broker() { return s.EventBroker(); }
    TQEEventDispatcher* head() { return TQEEventDispatcher::FromHandler(button.OnClick); }

    // Destroyed before s, which belongs to the base class, so bindings still on the button end
    // through the component's going.
    THostButton button;
    TQEEventAdapter* adapter = nullptr;
};

}  // namespace

TEST_F(Events, BindingsStackAroundTheHostHandlerAndComeOffInAnyOrder) {
    compile("procedure A; begin end; procedure B; begin end;");
    // epTopCall puts the old handler into AfterCall, so A runs before the host; epBottomCall puts
    // it into BeforeCall, so B runs last. The property name is matched in any letter case.
    TQEEventDispatcher* a = broker().SetEvent(&button, "OnClick", u"A", &s, epTopCall);
    TQEEventDispatcher* b = broker().SetEvent(&button, "onclick", u"B", &s, epBottomCall);
    // The chain: B -> A -> host; B calls A (below it) first, A the host after itself.
    ASSERT_EQ(head(), b);
    EXPECT_EQ(TQEEventDispatcher::FromHandler(b->OldCall), a);
    EXPECT_EQ(a->OldCall, hostHandler());
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "host", "B"}));

    EXPECT_FALSE(broker().UnsetEvent(&button, "OnClick", u"C", &s));
    // A sits in the middle of the chain. B's OldCall and BeforeCall both led to it and must both
    // move on to the host handler, or the next click would still go through A.
    EXPECT_TRUE(broker().UnsetEvent(&button, "OnClick", u"a", &s));
    ASSERT_EQ(head(), b);
    EXPECT_EQ(b->OldCall, hostHandler());
    EXPECT_EQ(b->BeforeCall, hostHandler());
    calls.clear();
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"host", "B"}));

    // Unbinding the head puts its old handler back into the property.
    EXPECT_TRUE(broker().UnsetEvents(&button, "OnClick"));
    EXPECT_EQ(button.OnClick, hostHandler());
    EXPECT_FALSE(broker().UnsetEvents(&button, "OnClick"));
    EXPECT_TRUE(broker().Dispatchers().empty());
}

TEST_F(Events, WritingTheDispatchersMakesTheSourcesBindingsAgainHere) {
    compile("procedure A; begin end;");
    broker().SetEvent(&button, "OnClick", u"A", &s, epTopCall);
    TQEZQLScripter other;
    TQEScripterEventBroker& copy = other.EventBroker();
    copy.SetDispatchers(broker());
    ASSERT_EQ(copy.Dispatchers().size(), 1u);
    const TQEEventDispatcher& d = *copy.Dispatchers().front();
    EXPECT_EQ(d.Instance(), &button);
    // The new binding still names s as its scripter; only the owning broker differs.
    EXPECT_EQ(d.Scripter, &s);
    EXPECT_EQ(d.RoutineName, u"A");
    ASSERT_EQ(head(), &d);  // bound over the source's binding, placed on top
    EXPECT_EQ(d.AfterCall, d.OldCall);
    // An empty list ends every binding of this broker; the source keeps its own.
    TQEZQLScripter none;
    // d refers to a dispatcher that this call removes, so it must not be used afterwards.
    copy.SetDispatchers(none.EventBroker());
    EXPECT_TRUE(copy.Dispatchers().empty());
    EXPECT_EQ(head(), broker().Dispatchers().front().get());
}

TEST_F(Events, ScriptsBindReadAndClearEventProperties) {
    std::int32_t hits = 0;
    s.AddVariable("Hits", hits);
    s.AddObject("Button", &button);
    s.EventSetMode = esAddEventOnTop;
    EXPECT_EQ(run("procedure A; begin Hits := Hits + 1 end;\n"
                  "Button.OnClick := 'A'; Result := Button.OnClick")
                  .toUtf8(),
              "A");
    // The run above only bound A. The click executes it after the main routine has ended and
    // writes through to the C++ variable hits.
    button.Click();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "host"}));

    // Another scripter sees a handler it did not bind as its address.
    TQEZQLScripter other;
    other.AddObject("Button", &button);
    other.SetSourceText("Result := Button.OnClick");
    other.Compile();
    EXPECT_THAT(other.ExecuteSubroutine("").toUtf8(), ::testing::MatchesRegex("@[0-9A-F]{4,}-[0-9A-F]{4,}"));

    // NIL is a routine name ("0"); 0, Null and Unassigned unset (here: clear).
    s.EventSetMode = esReplaceEvent;
    run("Button.OnClick := NIL; Result := Button.OnClick");
    EXPECT_EQ(U8(head()->RoutineName), "0");
    s.EventUnsetMode = euClearEvent;
    for (const char* value : {"0", "Null", "Unassigned"}) {
        // Each turn starts from an assigned handler, so the check below shows that the value
        // cleared the property and put no earlier handler back.
        button.OnClick = hostHandler();
        run(std::string("Button.OnClick := ") + value);
        EXPECT_FALSE(button.OnClick.Assigned()) << value;
    }
    // The host's own handler back (euOriginalEvent): every binding of the
    // property comes off.
    button.OnClick = hostHandler();
    s.EventUnsetMode = euOriginalEvent;
    // Two bindings and a single 0: the property returns to the host handler in one step, not to
    // the first binding.
    run("Button.OnClick := 'A'; Button.OnClick := 'A'; Button.OnClick := 0");
    EXPECT_EQ(button.OnClick, hostHandler());
}

TEST_F(Events, AGoingComponentTakesItsBindingsAlong) {
    auto gone = std::make_unique<THostButton>();
    // Binding takes just the routine's name; no script is compiled in this test.
    broker().SetEvent(gone.get(), "OnClick", u"A", &s, epReplaceCall);
    broker().SetEvent(gone.get(), "OnClick", u"B", &s, epTopCall);
    broker().SetEvent(&button, "OnClick", u"C", &s, epTopCall);
    EXPECT_EQ(broker().Dispatchers().size(), 3u);
    gone.reset();
    ASSERT_EQ(broker().Dispatchers().size(), 1u);
    EXPECT_EQ(head(), broker().Dispatchers().front().get());
}

TEST_F(Events, FailuresNameWhatIsMissing) {
    struct Case {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { broker().SetEvent(nullptr, "OnClick", u"A", &s, epTopCall); },
         "Cannot set event without an instance and a published property name"},
        {[&] { broker().UnsetEvent(&button, "", u"A", &s); },
         "Cannot unset event without an instance and a published property name"},
        // The internal object's class carries no published information.
        {[&] { broker().UnsetEvents(&s.InternalObject(), "X"); },
         "Cannot unset events without an instance and a published property name"},
        {[&] { broker().SetEvent(&button, "OnPress", u"A", &s, epTopCall); },
         "Invalid property (event) information or property is not published"},
        {[&] { broker().SetEvent(&button, "Caption", u"A", &s, epTopCall); },
         "Event adapter not defined for 'Caption' property (string)"},
        {[&] { EventAdapters().DefineEventAdapter(nullptr, nullptr, nullptr, true); },
         "Invalid procedure type information on DefineEventAdapter"},
        {[&] { EventAdapters().DefineEventAdapter(&kNotifyEvent, nullptr, nullptr, true); },
         "Invalid class reference on DefineEventAdapter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageOf(c.call), c.message);
    // A refused call leaves no dispatcher behind and the property untouched.
    EXPECT_TRUE(broker().Dispatchers().empty());
    EXPECT_EQ(button.OnClick, hostHandler());
}

TEST_F(Events, WithoutAnAdapterAScriptCannotBindARoutine) {
    EventAdapters().Remove(adapter);
    // Null tells TearDown that the adapter is already removed.
    adapter = nullptr;
    s.AddObject("Button", &button);
    EXPECT_THAT(messageOf([&] { run("Button.OnClick := 'A'"); }),
                ::testing::HasSubstr("Event adapter not defined for 'OnClick' property (TNotifyEvent)"));
    EXPECT_EQ(button.OnClick, hostHandler());
}
