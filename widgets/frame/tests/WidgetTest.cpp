// The quote widget base: close button, short key, lifecycle hooks, fonts,
// associated widgets, the script events in the real engine, the frame's
// script queue, and the published classes.

#include "core/base/ZrTrace.h"
#include "core/contracts/ZrExceptions.h"
#include "core/rtti/PublishedClass.h"
#include "outside/Skrivo/Skrivo.h"
#include "widgets/UFontMgr.h"
#include "widgets/frame/GPButton.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace widgets::test {
namespace {

// What the script natives saw, call by call.
std::vector<std::string>& seen() {
    // One list serves every test in the program, so defineRecorders empties it; without that a
    // test would find the calls of the one before it.
    static std::vector<std::string> calls;
    return calls;
}

// Defines script functions in context F that report their arguments.
void defineRecorders() {
    importFunc(
        "frame-test-record",
        [](std::span<const skrivo::TValue> args) {
            std::string line;
            // Arguments are joined by one space: the handle 7 and a list of four numbers give "7
            // (10 10 50 40)", the form the tests compare with.
            for (const skrivo::TValue& v : args)
                line += (line.empty() ? "" : " ") + skrivo::Print(v);
            seen().push_back(line);
            return skrivo::TValue::True();
        },
        0);
    // The wrappers live in context F because the frame's script text opens with (context 'F), as
    // the track box test shows. The last form puts the engine back in MAIN.
    const char* script =
        "(context 'F)"
        "(define (Record a b c d) (frame-test-record a b c d))"
        "(define (Record1 a) (frame-test-record a))"
        "(define (Record2 a b) (frame-test-record a b))"
        "(context MAIN)";
    // rfind from position 0 can match only at the very start, so npos means that the answer does
    // not begin with ERR.
    ASSERT_EQ(std::string(HQEvalStr(script)).rfind("ERR", 0), std::string::npos);
    seen().clear();
}

// The host is declared before the frame and so is destroyed after it; the frame's pointer to its
// host stays valid to the end.
struct Widget : ::testing::Test {
    TestHost host{300, 200, true};
    TestFrame frame;
    void SetUp() override {
        frame.AttachHost(&host);
        defineRecorders();
    }
};

TEST_F(Widget, CloseButtonSitsInTheTopRightCornerAndClicksThroughTheFrame) {
    auto* w = new Probe(1);
    w->SetShowCloseButton(true);
    w->SetControlRect({50, 50, 150, 100}, false);
    // The rectangle is in the widget's own coordinates. The widget is 100 wide, and a 9 pixel
    // square 2 pixels from the right edge starts at 100 - 2 - 9 = 89.
    EXPECT_EQ(w->GetCloseButtonRect(), (gfx::Rect{89, 2, 98, 11}));
    ASSERT_TRUE(frame.AddGraphics(w));
    w->_OnInnerShow();
    ASSERT_NE(w->CloseButton(), nullptr);
    EXPECT_EQ(w->CloseButton()->ControlRect(), (gfx::Rect{89, 2, 98, 11}));

    // The frame takes its own coordinates: 145,55 less the widget's corner 50,50 is 95,5, which
    // falls inside the button.
    frame.WMLButtonDown(MK_LBUTTON, {145, 55});
    frame.WMLButtonUp(0, {145, 55});
    EXPECT_EQ(w->closeClicks, 1);

    // With a width of 200 the same sum gives 200 - 11 = 189. The button is asked for its place
    // after OnSizeChange, not straight after the new rectangle.
    w->SetControlRect({50, 50, 250, 100}, false);
    w->OnSizeChange();
    EXPECT_EQ(w->CloseButton()->ControlRect(), (gfx::Rect{189, 2, 198, 11}));
}

TEST(ShortKey, HexTextSetsTheKeyAndBadTextIsRefusedWithoutChange) {
    Probe w(1);
    // The cases share one widget and depend on their order, since key is what remains after the
    // step. "70" is hexadecimal for 112; the empty text is accepted yet leaves 112. Nine digits, a
    // 0x prefix and letters past f are refused, while FFFFFFFF still fits 32 bits.
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t key;  // afterwards
    } cases[] = {
        {"70", true, 112},           {"", true, 112},           {"zz", false, 112},
        {"7g", false, 112},          {"123456789", false, 112}, {"FFFFFFFF", true, 0xFFFFFFFF},
        {"0x70", false, 0xFFFFFFFF}, {"a", true, 10},
    };
    for (const Case& c : cases) {
        // A refusal must keep the text as well as the number. After the empty text the two differ:
        // the text is "" while the key is still 112, and "zz" must leave both so.
        const std::string before = w.ShortKeyHex();
        if (c.ok) {
            EXPECT_NO_THROW(w.SetShortKeyHex(c.text)) << c.text;
            EXPECT_EQ(w.ShortKeyHex(), c.text);
        } else {
            EXPECT_THROW(w.SetShortKeyHex(c.text), EConvertError) << c.text;
            EXPECT_EQ(w.ShortKeyHex(), before) << c.text;
        }
        EXPECT_EQ(w.ShortKey(), c.key) << c.text;
    }
}

TEST_F(Widget, InitializeOnceRunsOnlyAtTheFirstInitializeShow) {
    auto* w = new Probe(1);
    w->SetScriptEvent(0, "Record1");  // s_oninitializeshow
    ASSERT_TRUE(frame.AddGraphics(w));
    // Two shows run the script event twice but the once hook a single time, which tells the two
    // apart.
    w->OnInitializeShow();
    w->OnInitializeShow();
    EXPECT_EQ(w->initOnce, 1);
    EXPECT_EQ(seen().size(), 2u);
    EXPECT_TRUE(w->OnInitializeShowed());
}

TEST_F(Widget, AnUpdateThatArrivedWhileHiddenIsReplayedOnceAtTheShow) {
    auto* w = new Probe(1, nullptr, TAlign::alClient);
    w->SetVisible(false);
    ASSERT_TRUE(frame.AddGraphics(w));
    // The widget is hidden here, so the update can only be remembered; the count is checked after
    // the show that should deliver it.
    w->SetShouldUpdate(true);
    w->SetVisible(true);  // the frame lays out and shows it
    EXPECT_EQ(w->dataUpdates, 1);
    // A second hide and show without a new update must leave the count at 1, which proves that the
    // first replay used up the remembered one.
    w->SetVisible(false);
    w->SetVisible(true);
    EXPECT_EQ(w->dataUpdates, 1);
}

TEST_F(Widget, TrackBoxArrivesAsAQuotedListAndMouseMovesRunNoScript) {
    auto* w = new Probe(7);
    w->SetControlRect({0, 0, 100, 80}, false);
    w->SetShowMouseBox(true);
    w->SetScriptEvent(19, "Record2");  // s_ontrackboxend
    w->SetScriptEvent(21, "Record1");  // s_onmousemove
    ASSERT_TRUE(frame.AddGraphics(w));
    // The handle is made by the program, so the expected script text is built from it rather than
    // written out.
    const std::string h = std::to_string(w->Handle());

    frame.WMLButtonDown(MK_LBUTTON, {50, 40});
    frame.WMMouseMove(MK_LBUTTON, {10, 10});
    // During the drag the box keeps the press point first and the pointer second, so left may
    // exceed right. The release puts the corners in order: {50, 40, 10, 10} is reported as {10,
    // 10, 50, 40}.
    EXPECT_EQ(w->MouseBox(), (gfx::Rect{50, 40, 10, 10}));
    frame.WMLButtonUp(0, {10, 10});
    EXPECT_EQ(w->trackBox, (gfx::Rect{10, 10, 50, 40}));
    EXPECT_EQ(w->MouseBox(), kNoMouseBox);
    // The quote mark makes the engine take the list as data; without it, (10 10 50 40) would be
    // evaluated as a call. The single entry also shows that event 21, though set, ran nothing for
    // the move.
    EXPECT_EQ(frame.scripts, (std::vector<std::string>{"(context 'F) (Record2 " + h + " '(10 10 50 40)) "}));
    EXPECT_EQ(seen(), (std::vector<std::string>{h + " (10 10 50 40)"}));
}

TEST_F(Widget, EscapeCancelsTheRubberBandOnly) {
    auto* w = new Probe(7);
    w->SetControlRect({0, 0, 100, 80}, false);
    w->SetShowMouseBox(true);
    ASSERT_TRUE(frame.AddGraphics(w));
    // Key 27 is Escape. With no band being drawn the widget answers false, so it does not claim
    // the key.
    EXPECT_FALSE(w->OnKeyDown(27, 0));
    frame.WMLButtonDown(MK_LBUTTON, {50, 40});
    // The press that starts a band also locks the frame's updates and clips the cursor; a cancel
    // has to undo both, or the frame would stay locked after the band is gone.
    EXPECT_TRUE(frame.LockUpdate());
    EXPECT_TRUE(host.clipped);
    frame.WMMouseMove(MK_LBUTTON, {20, 20});
    EXPECT_TRUE(w->OnKeyDown(27, 0));
    EXPECT_EQ(w->MouseBox(), kNoMouseBox);
    EXPECT_FALSE(w->BeginMouseBox());
    EXPECT_FALSE(frame.LockUpdate());
    EXPECT_FALSE(frame.InMouseOperator());
    EXPECT_FALSE(host.clipped);
    // A cancelled drag reports no box, unlike the release in the track box test.
    EXPECT_EQ(w->trackBox, (gfx::Rect{-7, -7, -7, -7}));
}

TEST_F(Widget, TwoAsyncScriptsRunInOrderOnTheFirstMessage) {
    auto* w = new Probe(1);
    ASSERT_TRUE(frame.AddGraphics(w));
    w->DoScriptAsync("Record1", {"1"});
    w->DoScriptAsync("Record1", {"2"});
    EXPECT_TRUE(seen().empty());
    // One message drains the whole queue, so both scripts run here in the order they were queued,
    // and the second message finds no work.
    frame.RunAsyncScripts();  // the first of the two posted messages
    EXPECT_EQ(seen(), (std::vector<std::string>{"1", "2"}));
    frame.Messages().pump();  // both messages: the queue is empty by then
    EXPECT_EQ(seen().size(), 2u);
    EXPECT_EQ(frame.AsyncScriptCount(), 0u);
}

// Throws for the text that names "Explode", as a failing evaluation would.
class ThrowingFrame : public TestFrame {
public:
    // The throw comes before the engine sees the text; all other texts take the ordinary path, so
    // one queue can mix failing and working scripts.
    std::string EvalScriptText(const std::string& text) override {
        if (text.find("Explode") != std::string::npos)
            throw std::runtime_error("engine gone");
        return TestFrame::EvalScriptText(text);
    }
};

TEST(ScriptQueue, EachScriptLeavesTheQueueBeforeItRunsSoFailuresRunNothingTwice) {
    // This test needs a frame class of its own and does without the fixture, so it defines the
    // recorders itself.
    defineRecorders();
    TestHost host(100, 100, true);
    ThrowingFrame frame;
    frame.AttachHost(&host);
    std::vector<std::string> log;
    // The sink holds a reference to the local log, which is why it is taken out again before the
    // test returns.
    core::SetZrTraceSink([&](const std::string& line) { log.push_back(line); });
    auto* w = new Probe(1);
    ASSERT_TRUE(frame.AddGraphics(w));
    // The first script queues another while the queue drains.
    importFunc(
        "frame-test-queue",
        [w](std::span<const skrivo::TValue>) {
            // This runs inside the drain: the new script joins the end of the queue, behind those
            // already waiting.
            w->DoScriptAsync("Record1", {"4"});
            return skrivo::TValue::True();
        },
        0);
    ASSERT_EQ(std::string(HQEvalStr("(context 'F) (define (Queue a) (frame-test-queue) (frame-test-record a))")),
              "(lambda (a) (frame-test-queue) (frame-test-record a))");
    // Queue adds Record1 4 and then records 1. The unknown function and the throwing text each
    // leave one trace line and do not stop the rest, so 3 and then 4 follow.
    w->DoScriptAsync("Queue", {"1"});
    w->DoScriptAsync("NoSuchFunction", {});
    w->DoScriptAsync("Explode", {});
    w->DoScriptAsync("Record1", {"3"});
    frame.Messages().pump();
    frame.Messages().pump();
    core::SetZrTraceSink(nullptr);
    EXPECT_EQ(seen(), (std::vector<std::string>{"1", "3", "4"}));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("NoSuchFunction"), std::string::npos);
    EXPECT_NE(log[1].find("engine gone"), std::string::npos);
    EXPECT_EQ(frame.AsyncScriptCount(), 0u);
}

TEST_F(Widget, NoFrameNoScript) {
    // This widget is not added to the frame, so it has no way to a script engine. The result
    // argument must keep its text, not be cleared.
    Probe w(1);
    w.SetScriptEvent(12, "Record1");  // s_onshow
    w.OnShow();
    std::string result = "untouched";
    w.DoEvent("Record1", {"1"}, result);
    w.DoScriptAsync("Record1", {"1"});
    EXPECT_EQ(result, "untouched");
    EXPECT_TRUE(seen().empty());
}

class Page : public TContainerObject {
public:
    int GetWidgetType() const override { return kWidgetTypePage; }
};
// A probe under another class name, which is what the associated widget list selects by.
class Quote : public Probe {
public:
    using Probe::Probe;
    std::string_view ClassName() const override { return "TQuote"; }
    // The address serves only as an identity to compare; it points at no real data object and must
    // not be used as one.
    void ShareDataWith(const void* token) { m_iData = reinterpret_cast<IZrHQSecurityNew*>(const_cast<void*>(token)); }
};

TEST_F(Widget, AssociatedWidgetsAreThoseOfTheSamePageAndDataObject) {
    auto* page = new Page;
    page->SetID(1);
    auto* other = new Page;
    other->SetID(2);
    auto* owner = new Probe(10);
    // The list holds a duplicate, a space after a comma and a class that no widget has. The
    // duplicate must not list a widget twice.
    owner->SetAssocWidgetList("TQuote, TQuote,TMissing");
    auto* same = new Quote(11);
    auto* panel = new TContainerObject;
    panel->SetID(12);
    auto* nested = new Quote(13);
    auto* otherData = new Quote(14);
    const int token = 0;
    // This one sits on the right page but has another data object; the next one has the class but
    // sits on the other page. Both must stay out of the answer.
    otherData->ShareDataWith(&token);
    auto* elsewhere = new Quote(15);
    // The nested widget is inside a panel, so the search has to go below the page's direct
    // children.
    panel->AddChild(nested, false);
    page->AddChild(owner, false);
    page->AddChild(same, false);
    page->AddChild(panel, false);
    page->AddChild(otherData, false);
    other->AddChild(elsewhere, false);
    ASSERT_TRUE(frame.AddGraphics(page));
    ASSERT_TRUE(frame.AddGraphics(other));

    EXPECT_EQ(owner->GetPage(), page);
    EXPECT_EQ(page->GetPage(), page);
    Probe loose(99);
    EXPECT_EQ(loose.GetPage(), nullptr);

    owner->OnInitialize();
    EXPECT_EQ(owner->GetAssocWidget("TQuote"), (std::vector<THQBaseWidget*>{same, nested}));
    // A listed class without widgets answers an empty list, while a class that is not in the list
    // answers no value at all.
    EXPECT_EQ(owner->GetAssocWidget("TMissing"), std::vector<THQBaseWidget*>{});
    EXPECT_EQ(owner->GetAssocWidget("Probe"), std::nullopt);
    // A widget that goes is no longer answered.
    frame.RemoveGraphics(13);
    EXPECT_EQ(owner->GetAssocWidget("TQuote"), (std::vector<THQBaseWidget*>{same}));
}

class FontFrame : public TestFrame {
public:
    TFontMgr* GetFontMgr() const override { return &fonts; }
    // Mutable because the const getter hands out a pointer through which fonts are added and
    // released.
    mutable TFontMgr fonts{[](const std::string&) { return true; }};
};

TEST(Fonts, AWidgetTakesThePageFramesFontsAndReleasesThemWhenItGoes) {
    Probe alone(1);
    // Without a frame there is no font manager to ask, and the widget answers no value.
    EXPECT_EQ(alone.GetFont("n", "Arial", 12, 0, {}), std::nullopt);
    TestHost host(100, 100, true);
    FontFrame frame;
    frame.AttachHost(&host);
    auto* w = new Probe(2);
    ASSERT_TRUE(frame.AddGraphics(w));
    const std::uint8_t bold[] = {1};
    const auto font = w->GetFont("title", "Arial", 14, 0, bold);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(frame.fonts.FontCount(), 1u);
    // Removing the widget must give back its font; a count still at 1 would mean that fonts pile
    // up as widgets come and go.
    frame.RemoveGraphics(2);
    EXPECT_EQ(frame.fonts.FontCount(), 0u);
}

TEST(PublishedClasses, TheFrameClassesAreReachedByNameWithoutRegardToCase) {
    // A registry of its own keeps the test class Probe out of the program's registry.
    core::rtti::TPublishedRegistry reg;
    RegisterFrameClasses(reg);
    reg.Register("Probe", "THQBaseWidget");
    Probe w(1);
    using V = core::rtti::TPropValue;
    const auto* align = reg.PropOf(w, "align");
    ASSERT_NE(align, nullptr);
    EXPECT_TRUE(reg.SetProp(w, "ALIGN", *align->EnumValue("alclient")));
    EXPECT_EQ(w.Align(), TAlign::alClient);
    EXPECT_TRUE(reg.SetProp(w, "visible", V(std::int64_t(0))));
    EXPECT_FALSE(w.Visible());
    // 4294967295 is the largest 32-bit value. It travels as a signed 64-bit number and must reach
    // the unsigned ID whole.
    EXPECT_TRUE(reg.SetProp(w, "id", V(std::int64_t(4294967295))));
    EXPECT_EQ(w.ID(), 0xFFFFFFFFu);
    EXPECT_TRUE(reg.SetProp(w, "ShortKeyHex", V(std::string("70"))));
    // The setter's exception passes through SetProp instead of becoming false, and the key keeps
    // the 112 set just before.
    EXPECT_THROW(reg.SetProp(w, "shortkeyhex", V(std::string("zz"))), EConvertError);
    EXPECT_EQ(w.ShortKey(), 112u);
    // A property that cannot be written answers false without a throw, and its value stays 0.
    EXPECT_FALSE(reg.SetProp(w, "WidgetType", V(std::int64_t(5))));
    EXPECT_EQ(reg.GetProp(w, "widgettype"), V(std::int64_t(0)));
    // Each script event name must be a published text property, so that a function name can be
    // assigned to it by name.
    for (const std::string& name : THQBaseWidget::ScriptEventNames()) {
        const auto* p = reg.PropOf(w, name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->Kind, core::rtti::TTypeKind::tkUString);
    }
    EXPECT_TRUE(reg.SetProp(w, "S_ONLBUTTONDOWN", V(std::string("OnClick"))));
    EXPECT_EQ(reg.GetProp(w, "s_onlbuttondown"), V(std::string("OnClick")));
    EXPECT_EQ(reg.ClassOf(w)->FindMethod("getwidgettype")->Invoke(w, {}), V(std::int64_t(0)));

    TContainerObject page;
    EXPECT_TRUE(reg.SetProp(page, "DefFocusID", V(std::int64_t(9))));
    EXPECT_EQ(page.DefFocusID(), 9u);
    TGPButtonText button(&w);
    EXPECT_TRUE(reg.SetProp(button, "text", V(std::string("OK"))));
    EXPECT_TRUE(reg.SetProp(button, "Enable", V(std::int64_t(0))));
    EXPECT_EQ(button.Text, "OK");
    EXPECT_FALSE(button.Enable());
    int data = 0;
    EXPECT_TRUE(reg.SetProp(button, "UserData", V(static_cast<void*>(&data))));
    EXPECT_EQ(reg.PropOf(button, "userdata")->Kind, core::rtti::TTypeKind::tkPointer);
}

TEST(Startup, TheWidgetStepsRunOnceAndFillTheProgramsRegistry) {
    // The second call must do no harm: callers need not know whether the steps have already run.
    registerStartupWidgets();
    registerStartupWidgets();
    EXPECT_TRUE(core::startup::hasRun("UGraphicsFrame"));
    EXPECT_TRUE(core::startup::hasRun("UGdiMgr"));
    const auto* widget = core::rtti::PublishedClasses().Find("THQBaseWidget");
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->InheritsFrom("TGraphicsObject"));
    EXPECT_NE(widget->FindProp("s_oninitializeonce"), nullptr);
}

}  // namespace
}  // namespace widgets::test
