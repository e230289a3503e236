// The frame's object lists: key order, registration and its duplicate IDs,
// removal, destruction, and the posted news-update message.

#include "widgets/frame/tests/FrameTestKit.h"

#include <gtest/gtest.h>

#include "testkit/AffinityProbe.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace widgets::test {
namespace {

// The frame is on the heap so that a test can destroy it halfway through. Declared after the host,
// it is also destroyed before it.
struct FrameTest : ::testing::Test {
    TestHost host{400, 300, true};
    std::unique_ptr<TestFrame> frame = std::make_unique<TestFrame>();
    void SetUp() override { frame->AttachHost(&host); }
};

TEST_F(FrameTest, EventsGoInAscendingKeyTextAndPaintInDescending) {
    std::vector<std::string> log;
    // Side by side, so each paints its own rectangle.
    for (const auto& [id, left] : {std::pair{9u, 0}, {10u, 100}, {100u, 200}}) {
        auto* p = new Probe(id, &log);
        p->SetControlRect({left, 0, left + 100, 50}, false);
        ASSERT_TRUE(frame->AddGraphics(p));
    }
    // The point is below all three rectangles, which end at y = 50, and each object still hears
    // the move.
    frame->WMMouseMove(0, {50, 60});
    // Keys compare as text: "10" is the beginning of "100" and sorts before it, and "9" comes last
    // because '9' is greater than '1'. By number, 9 would be first.
    EXPECT_EQ(log, (std::vector<std::string>{"10:move", "100:move", "9:move"}));

    frame->InvalidateRect(frame->ClientRect(), false);
    frame->UpdateWindow();
    std::vector<int> painted;  // each object copies its cached background at its own origin
    for (const gfx::RecordedOp& op : host.Recording().opsOf(gfx::OpKind::Blit))
        painted.push_back(op.state.viewportOrg.x);
    // The left edges stand for the IDs: 0 is 9, 200 is 100 and 100 is 10. This is the event order
    // reversed, so the object that hears an event first is painted last and, where objects
    // overlap, lies on top.
    EXPECT_EQ(painted, (std::vector<int>{0, 200, 100}));
}

TEST(ObjectIDs, RunTimeIDsCountUpFrom0x80000001AndKeyAsUnsignedText) {
    TGraphicsObjectIDs ids;
    // A counter of its own starts at the beginning, whatever IDs the rest of the process has
    // taken.
    EXPECT_EQ(ids.Next(), 0x80000001u);
    EXPECT_EQ(ids.Next(), 0x80000002u);
    // Read as a signed 32-bit number the same ID would give "-2147483647" and sort elsewhere.
    EXPECT_EQ(IDKey(0x80000001u), "2147483649");
    // This counter is shared by the process, and other tests may already have drawn from it, so
    // only the lower bound can be checked.
    EXPECT_GT(NewGraphicsObjectID(), 0x80000000u);
}

TEST_F(FrameTest, DuplicateChildIsReportedAndFreedWhileTheRestRegisters) {
    auto* original = new Probe(5);
    ASSERT_TRUE(frame->AddGraphics(original));

    // The tree under page 1 holds the second 5, then 6, then container 7 with 8 inside, so the
    // clash comes first and the rest has to get past it.
    auto* page = new TContainerObject;
    page->SetID(1);
    auto* duplicate = new Probe(5);
    auto* sibling = new Probe(6);
    auto* inner = new TContainerObject;
    inner->SetID(7);
    auto* deep = new Probe(8);
    ASSERT_TRUE(inner->AddChild(deep, false));
    ASSERT_TRUE(page->AddChild(duplicate, false));
    ASSERT_TRUE(page->AddChild(sibling, false));
    ASSERT_TRUE(page->AddChild(inner, false));
    // Read now, because registering the page deletes the duplicate.
    const std::uint32_t duplicateHandle = duplicate->Handle();

    // A refused child does not fail the call: the page itself is registered and the result is
    // true.
    ASSERT_TRUE(frame->AddGraphics(page));
    EXPECT_EQ(host.boxes, (std::vector<std::string>{"提示|元件:5 ID重复,可能会造成内存泄漏"}));
    for (const std::uint32_t id : {1u, 6u, 7u, 8u})
        EXPECT_NE(frame->GetGraphicsByID(id), nullptr) << id;
    // The object that was there first keeps the ID.
    EXPECT_EQ(frame->GetGraphicsByID(5), original);
    // The refused child left its container and is gone.
    EXPECT_FALSE(alive(duplicateHandle));
    // The child list shrinks during the registration, and sibling, which came right after the
    // refused child, must not be skipped because of it.
    EXPECT_EQ(page->Children(), (std::vector<TGraphicsObject*>{sibling, inner}));

    // Removing the page leaves its duplicate's namesake registered.
    frame->RemoveGraphics(1);
    EXPECT_EQ(frame->GetGraphicsByID(5), original);
    // The page's descendants leave the frame with it, even those two levels down.
    EXPECT_EQ(frame->GetGraphicsByID(8), nullptr);
}

TEST_F(FrameTest, AddGraphicsRefusesAParentedObjectOrAKnownIDSilently) {
    ASSERT_TRUE(frame->AddGraphics(new Probe(3)));
    Probe sameID(3);
    // The object is on the stack, so nothing may delete it.
    sameID.SetAutoDestroy(false);
    EXPECT_FALSE(frame->AddGraphics(&sameID));
    TContainerObject holder;
    Probe* child = new Probe(4);
    ASSERT_TRUE(holder.AddChild(child, false));
    // The ID 4 is free; the refusal comes from the parent alone. A child enters the frame with the
    // top of its tree.
    EXPECT_FALSE(frame->AddGraphics(child));
    // Unlike a duplicate found inside a container, a refusal of the object passed in shows no box.
    // The caller learns of it only from the result.
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(frame->GetGraphicsByID(4), nullptr);
}

TEST_F(FrameTest, ContainerRefusesAFloatingObjectAndADuplicateChild) {
    TContainerObject page;
    TFloatObject floating;
    floating.SetAutoDestroy(false);
    EXPECT_FALSE(page.AddChild(&floating, false));
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_TRUE(page.AddChild(new Probe(2), false));
    Probe twin(2);
    twin.SetAutoDestroy(false);
    std::vector<std::string> boxes;
    // The page is in no frame and so has no host to show the box; the message goes through this
    // global hook. The lambda refers to a local vector, which is why the hook is cleared again
    // before the test ends.
    FrameGlobals().MessageBox = [&](const std::string& text, const std::string& caption, int) {
        boxes.push_back(caption + "|" + text);
        return IDOK;
    };
    EXPECT_FALSE(page.AddChild(&twin, false));
    FrameGlobals().MessageBox = nullptr;
    EXPECT_EQ(boxes, (std::vector<std::string>{"提示|元件:2 ID重复,可能会造成内存泄漏"}));
    // A refused child is left without a parent, so its creator still has to deal with it.
    EXPECT_EQ(twin.Parent(), nullptr);
}

TEST_F(FrameTest, DestructionEndsWhenAnIDChangedWhileRegistered) {
    auto* renamed = new Probe(20);
    auto* page = new TContainerObject;
    page->SetID(21);
    auto* child = new Probe(22);
    ASSERT_TRUE(page->AddChild(child, false));
    ASSERT_TRUE(frame->AddGraphics(renamed));
    ASSERT_TRUE(frame->AddGraphics(page));
    const std::uint32_t handles[] = {renamed->Handle(), page->Handle(), child->Handle()};
    // The objects were registered as 20 and 22, and now call themselves 30 and 31. A removal that
    // looks up the current ID would miss the old entries, and a loop running until the lists are
    // empty would never end. The frame must still finish and free all three.
    renamed->SetID(30);
    child->SetID(31);
    frame.reset();
    for (const std::uint32_t h : handles)
        EXPECT_FALSE(alive(h));
}

TEST_F(FrameTest, RemovingAContainerUnregistersAndFreesEveryDescendant) {
    auto* page = new TContainerObject;
    page->SetID(40);
    auto* inner = new TContainerObject;
    inner->SetID(41);
    auto* leaf = new Probe(42);
    auto* kept = new Probe(43);
    // Its creator keeps the ownership: removal has to detach this child without deleting it.
    kept->SetAutoDestroy(false);
    ASSERT_TRUE(inner->AddChild(leaf, false));
    ASSERT_TRUE(page->AddChild(inner, false));
    ASSERT_TRUE(page->AddChild(kept, false));
    ASSERT_TRUE(frame->AddGraphics(page));
    auto* plain = new Probe(44);
    ASSERT_TRUE(frame->AddGraphics(plain));
    const std::uint32_t leafHandle = leaf->Handle();

    frame->RemoveGraphics(44);
    // Removing a plain object on its own does not call OnRemoveGraphics; the container below does,
    // for itself and for everything in it.
    EXPECT_TRUE(frame->removed.empty());
    frame->RemoveGraphics(40);
    std::vector<std::uint32_t> removed = frame->removed;
    // Sorted because the test is about which objects are reported, not in which order.
    std::sort(removed.begin(), removed.end());
    // The child that is not freed is reported like the others, since it leaves the frame too.
    EXPECT_EQ(removed, (std::vector<std::uint32_t>{40, 41, 42, 43}));
    EXPECT_FALSE(alive(leafHandle));
    // Not AutoDestroy: let go, its creator frees it.
    EXPECT_EQ(kept->Parent(), nullptr);
    EXPECT_EQ(kept->ParentFrame(), nullptr);
    EXPECT_TRUE(frame->Objects().empty());
    delete kept;
    frame->RemoveGraphics(99);  // unknown: nothing
}

TEST_F(FrameTest, AnObjectFreedByHandLeavesItsFrameAndContainer) {
    auto* page = new TContainerObject;
    page->SetID(1);
    auto* child = new Probe(2);
    ASSERT_TRUE(page->AddChild(child, false));
    ASSERT_TRUE(frame->AddGraphics(page));
    // The destructor itself has to take the object out of the container's child list and out of
    // the frame's lists.
    delete child;
    EXPECT_EQ(frame->GetGraphicsByID(2), nullptr);
    EXPECT_TRUE(page->Children().empty());
    // Had an entry been left behind, this move would be sent to freed memory.
    frame->WMMouseMove(0, {10, 10});
    frame->RemoveGraphics(1);
    EXPECT_TRUE(frame->Objects().empty());
}

TEST(OuterRemove, FreesAnUnregisteredTree) {
    auto* page = new TContainerObject;
    auto* inner = new TContainerObject;
    auto* leaf = new Probe(1);
    inner->AddChild(leaf, false);
    page->AddChild(inner, false);
    const std::uint32_t h = leaf->Handle();
    // The tree was never added to a frame, so there is none to remove it by ID; this static
    // function takes the top object and frees the leaf two levels down as well.
    TGraphicsFrame::OuterRemoveGraphics(page);
    EXPECT_FALSE(alive(h));
}

TEST_F(FrameTest, AnObjectThatRemovesItselfInItsHandlerIsFreedWhenTheDispatchEnds) {
    auto* a = new Probe(1);
    auto* b = new Probe(2);
    a->SetControlRect({0, 0, 50, 50}, false);
    b->SetControlRect({0, 0, 50, 50}, false);
    ASSERT_TRUE(frame->AddGraphics(a));
    ASSERT_TRUE(frame->AddGraphics(b));
    const std::uint32_t ha = a->Handle(), hb = b->Handle();
    bool stillThere = false;
    // Removes the object whose handler is running and also one whose turn has not come. Both leave
    // the frame here, but their memory has to stay until the dispatch is over: the probe still
    // calls its base handler after this hook returns.
    a->onDown = [&] {
        frame->RemoveGraphics(1);
        frame->RemoveGraphics(2);
        stillThere = alive(ha) && alive(hb);
    };
    frame->WMLButtonDown(MK_LBUTTON, {10, 10});
    // Read inside the handler, where both objects still had to be alive; the two checks below show
    // that the freeing was put off and not dropped.
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(alive(ha));
    EXPECT_FALSE(alive(hb));
}

// An object whose handler frees its whole frame, as a context menu's loop
// does when its page closes meanwhile: the handler returns without touching
// the object, which went with the frame.
class FrameFreer : public THQBaseWidget {
public:
    explicit FrameFreer(std::function<void()> AFree) : free_(std::move(AFree)) {
        SetID(1);
        SetVisible(true);
        SetControlRect({0, 0, 50, 50}, false);
    }
    bool OnLButtonDown(std::uint32_t, gfx::Point&) override { return Free(); }
    bool OnLButtonUp(std::uint32_t, gfx::Point&) override { return Free(); }
    bool OnLButtonDblClk(std::uint32_t, gfx::Point&) override { return Free(); }
    bool OnRButtonDown(std::uint32_t, gfx::Point&) override { return Free(); }
    bool OnRButtonUp(std::uint32_t, gfx::Point&) override { return Free(); }
    bool OnMouseMove(std::uint32_t, gfx::Point&) override { return Free(); }

private:
    // The function is copied to the stack first, because calling it destroys this object together
    // with free_, and a std::function must not be destroyed while it runs. After the call no
    // member may be touched, so the result is a constant.
    bool Free() {
        const std::function<void()> free = free_;
        free();
        return true;
    }
    std::function<void()> free_;
};

// The frame freed by a handler of its message: the message ends without
// touching it (its dispatch count, its lists, its drag state) and the
// objects after the one that freed it hear nothing.
TEST(FrameFreedInItsHandler, TheMessageEndsWithoutTouchingIt) {
    using TMessage = void (TGraphicsFrame::*)(std::uint32_t, gfx::Point);
    // Members of the frame are called through pointers, so one loop body covers every kind of
    // message; the name tells a failure's kind.
    const struct {
        const char* name;
        TMessage send;
        std::uint32_t keys;
    } messages[] = {
        {"right button up", &TGraphicsFrame::WMRButtonUp, 0},
        {"right button down", &TGraphicsFrame::WMRButtonDown, 0},
        {"left button down", &TGraphicsFrame::WMLButtonDown, MK_LBUTTON},
        {"left button up", &TGraphicsFrame::WMLButtonUp, 0},
        {"double click", &TGraphicsFrame::WMLButtonDblClk, MK_LBUTTON},
        {"mouse move", &TGraphicsFrame::WMMouseMove, 0},
    };
    for (const auto& [name, send, keys] : messages) {
        // Each round needs a new host and frame, since the previous frame was destroyed by its own
        // message.
        TestHost host{400, 300, true};
        auto frame = std::make_unique<TestFrame>();
        frame->AttachHost(&host);
        std::vector<std::string> log;
        // With ID 1 it comes before object 2 in key order, so it frees the frame while the other
        // is still waiting for its turn.
        auto* freer = new FrameFreer([&] { frame.reset(); });
        auto* after = new Probe(2, &log);
        after->SetControlRect({0, 0, 50, 50}, false);
        ASSERT_TRUE(frame->AddGraphics(freer));
        ASSERT_TRUE(frame->AddGraphics(after));
        const std::uint32_t freerHandle = freer->Handle(), afterHandle = after->Handle();
        // The message is sent through a reference because the unique_ptr is emptied during the
        // call. From then on the reference dangles and must not be used.
        TGraphicsFrame& f = *frame;
        (f.*send)(keys, {10, 10});
        // An empty pointer proves that the handler was really reached; without this the checks
        // below could pass for the wrong reason.
        EXPECT_FALSE(frame) << name;
        EXPECT_TRUE(log.empty()) << name;
        EXPECT_FALSE(alive(freerHandle)) << name;
        EXPECT_FALSE(alive(afterHandle)) << name;
    }
}

// A menu choice in one object's handler may show another in its place (the
// intraday chart's K线图 turning the page to the K-line): the press that
// chose it is not that object's too.
TEST_F(FrameTest, AnObjectShownByAHandlerDoesNotGetTheSameInput) {
    std::vector<std::string> log;
    auto* shown = new Probe(1, &log);
    auto* hidden = new Probe(2, &log);
    shown->SetControlRect({0, 0, 50, 50}, false);
    hidden->SetControlRect({0, 0, 50, 50}, false);
    hidden->SetVisible(false);
    ASSERT_TRUE(frame->AddGraphics(shown));
    ASSERT_TRUE(frame->AddGraphics(hidden));
    // The hook swaps the two objects while the press is still being handed out, before object 2
    // has its turn.
    shown->onDown = [&] {
        shown->SetVisible(false);
        hidden->SetVisible(true);
    };
    frame->WMLButtonDown(MK_LBUTTON, {10, 10});
    // Object 2 is visible by the time its turn comes, but it was hidden when the press arrived,
    // and that decides.
    EXPECT_EQ(log, (std::vector<std::string>{"1:down"}));
    // The next press is the shown one's.
    frame->WMLButtonDown(MK_LBUTTON, {10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"1:down", "2:down"}));
}

class NewsWidget : public Probe, public INewsDataWidget {
public:
    using Probe::Probe;
    void UpdateNewsData() override { ++updates; }
    int updates = 0;
};

TEST_F(FrameTest, NewsUpdateReachesAWidgetOnlyWhileItIsRegistered) {
    auto* news = new NewsWidget(1);
    ASSERT_TRUE(frame->AddGraphics(news));
    frame->PostNewsDataUpdate(news);
    // Posting only queues the update; the widget hears of it when the queue is pumped.
    frame->Messages().pump();
    EXPECT_EQ(news->updates, 1);

    // Gone before the message runs.
    frame->PostNewsDataUpdate(news);
    // Frees the widget while its message is still queued. The pump that follows must look for the
    // registration before using the object, or it would call into freed memory.
    frame->RemoveGraphics(1);
    frame->Messages().pump();

    // Removed but alive (not AutoDestroy): not reached either.
    NewsWidget kept(2);
    kept.SetAutoDestroy(false);
    ASSERT_TRUE(frame->AddGraphics(&kept));
    frame->PostNewsDataUpdate(&kept);
    frame->RemoveGraphics(2);
    frame->Messages().pump();
    // This widget is still alive, so being registered, and not merely existing, is what lets the
    // update through.
    EXPECT_EQ(kept.updates, 0);
}

TEST_F(FrameTest, FrameShowAndHideReachEveryObjectAndSetTheFlag) {
    struct Shown : Probe {
        using Probe::Probe;
        void OnFrameShow() override { ++shows; }
        void OnFrameHide() override { ++hides; }
        int shows = 0, hides = 0;
    };
    auto* visible = new Shown(1);
    auto* hidden = new Shown(2);
    // An object's own visibility does not filter these calls: the hidden one is counted like the
    // visible one below.
    hidden->SetVisible(false);
    frame->AddGraphics(visible);
    frame->AddGraphics(hidden);
    frame->OnFrameShow();
    EXPECT_TRUE(frame->IsFrameVisible());
    frame->OnFrameHide();
    EXPECT_FALSE(frame->IsFrameVisible());
    for (Shown* s : {visible, hidden}) {
        EXPECT_EQ(s->shows, 1);
        EXPECT_EQ(s->hides, 1);
    }
}

TEST_F(FrameTest, HidingTheFocusedObjectMovesTheFocusToACandidate) {
    auto* a = new Probe(1);
    auto* b = new Probe(2);
    frame->AddGraphics(a);
    frame->AddGraphics(b);
    // The candidates for the focus, by ID. After 1 is removed its entry names no object, and the
    // reset has to pass over it to 2.
    frame->m_lstFocusedObjectIDList = {1, 2};
    frame->SetFocusedControlID(1);
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(frame->FocusedControlID(), 1u);
    frame->RemoveGraphics(1);
    frame->ResetFocusObject();
    EXPECT_TRUE(b->Focused());
    EXPECT_EQ(frame->FocusedControlID(), 2u);
    b->SetVisible(false);
    // With 1 gone and 2 hidden no candidate is left, and the hidden object must not keep the
    // focus.
    EXPECT_FALSE(b->Focused());
}

#ifndef NDEBUG
// The frame, its objects and their controls belong to the thread that made
// them: a debug build stops at the first entry point called from another.
TEST(FrameThreadDeathTest, DebugBuildsStopAnEntryPointCalledOffTheFramesThread) {
    // The suite's name ends in DeathTest, which makes GoogleTest run it ahead of the ordinary
    // suites, before they can start threads of their own.
    TestHost host{200, 100, true};
    TestFrame frame;
    frame.AttachHost(&host);
    auto* widget = new Probe(1);
    ASSERT_TRUE(frame.AddGraphics(widget));
    auto* control = new TGPVirtualControl(widget);
    const std::uint32_t handle = widget->Handle();
    // Each entry makes a single call, so every entry point has to notice the wrong thread by
    // itself and cannot rely on an earlier one having done so.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"a message", [&] { frame.WMKeyDown(13, 0); }},
        {"a size change", [&] { frame.WMSize(); }},
        {"a timer", [&] { frame.WMTimer(1); }},
        {"a posted script", [&] { frame.QueueAsyncScript("x()"); }},
        {"a registration", [&] { frame.RemoveGraphics(1); }},
        {"a repaint", [&] { widget->Invalidate(false); }},
        {"the focus", [&] { widget->SetFocused(true); }},
        {"a data update", [&] { widget->FireDataUpdate(false); }},
        {"a request", [&] { widget->FireRequest(); }},
        {"a control",
         [&] {
             control->SetRect({0, 0, 10, 10});
         }},
        {"the table of live objects", [&] { FrameGlobals().Handles.Find(handle); }},
    };
    const testkit::WithoutAffinityReport bare;
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        // EXPECT_DEATH runs the statement in a child process, so the frame here is untouched and
        // serves the next entry too. The join makes the child wait for the call: if nothing stops
        // it, the statement completes and the check fails.
        EXPECT_DEATH(std::thread(call).join(), "owns this object");
    }
}
#endif

}  // namespace
}  // namespace widgets::test
