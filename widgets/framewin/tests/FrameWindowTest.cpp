// The frame in its real window, offscreen: Qt input through the frame's
// handlers, the window surface, border drags, the rubber band, script events
// in the real engine, hosted forms and the window services.

#include "outside/Skrivo/Skrivo.h"
#include "platform/time/Clock.h"
#include "testkit/WaitFor.h"
#include "testkit/WhenModal.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/framewin/FrameWindow.h"
#include "widgets/framewin/GPForm.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// The fixture of the tests that draw or take input: the frame exists from the start, the window
// only after open(), so a test can choose what the frame holds when the window first lays it out.
struct Window : ::testing::Test {
    TestFrame frame;
    std::unique_ptr<TFrameWindow> window;

    // The ASSERT in here leaves open() alone, not the test that called it: after a failed exposure
    // the test body still runs on.
    void open(int w = 400, int h = 300) {
        window = std::make_unique<TFrameWindow>(frame);
        // A real message box would block the test in its own loop. The hook records "caption|text"
        // in boxes and answers as if OK had been pressed.
        window->MessageBoxHook = [this](const std::string& text, const std::string& caption, int) {
            boxes.push_back(caption + "|" + text);
            return IDOK;
        };
        window->resize(w, h);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Runs what showing and sizing the window queued, so the test starts from a settled
        // layout.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window holds a reference to the frame, so it goes first; the objects are then
        // removed while the frame is still whole.
        window.reset();
        frame.RemoveAllGraphics();
    }
    // Returned by value, so that a picture taken before a drag stays as it was while the window
    // goes on drawing.
    gfx::Bitmap surface() { return *window->Surface(); }
    static bool samePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
        // The sizes must match before the pixels are compared, as std::equal takes the length from
        // the first bitmap and would read past the end of a smaller second one.
        if (a.width() != b.width() || a.height() != b.height())
            return false;
        return std::equal(a.bits(), a.bits() + a.width() * a.height(), b.bits());
    }
    void move(int x, int y) { QTest::mouseMove(window.get(), QPoint(x, y)); }
    std::vector<std::string> boxes;
};

TEST_F(Window, MovesOfTwoPixelsAreDroppedAndThreeAreHandled) {
    std::vector<std::string> log;
    auto* p = new Probe(1, &log, TAlign::alClient);
    frame.AddGraphics(p);
    open();
    // Sets the point that the next move is measured from; what it logs itself is thrown away.
    move(100, 100);
    log.clear();
    move(102, 102);
    EXPECT_TRUE(log.empty());
    // Three pixels in x from the dropped point and five from the handled one, so it is over the
    // limit of two whichever of them it is measured from.
    move(105, 102);
    EXPECT_EQ(log, (std::vector<std::string>{"1:move"}));
}

TEST_F(Window, DraggingTheBottomBorderOfATopBandSetsItsInitHeight) {
    auto* top = new Probe(1, nullptr, TAlign::alTop);
    top->SetInitHeight(100);
    auto* rest = new Probe(2, nullptr, TAlign::alClient);
    frame.AddGraphics(top);
    frame.AddGraphics(rest);
    open();
    ASSERT_EQ(top->GetControlRect(), (gfx::Rect{0, 0, 400, 100}));

    // One whole border drag. The border is taken one pixel below the band's edge: the band ends at
    // y = 100 and the drag starts at 101.
    const auto drag = [&](int fromY, int toY) {
        // Coming from ten pixels away makes the next move large enough to be handled, wherever the
        // last drag left the pointer.
        move(200, fromY - 10);
        move(200, fromY);
        EXPECT_EQ(frame.BorderUnderCursor(), BorderHitTypes::hitBottom);
        EXPECT_EQ(window->Cursor(), TCursor::crSizeNS);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(200, fromY));
        // The frame's update lock is held from the press to the release, not only while the mouse
        // moves.
        EXPECT_TRUE(frame.LockUpdate());
        move(200, toY);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(200, toY));
        EXPECT_FALSE(frame.LockUpdate());
        QApplication::processEvents();
    };
    // Down by 20, so the height goes from 100 to 120 and the client object below starts at 120.
    drag(101, 121);
    EXPECT_EQ(top->InitHeight(), 120);
    EXPECT_EQ(top->GetControlRect(), (gfx::Rect{0, 0, 400, 120}));
    EXPECT_EQ(rest->GetControlRect(), (gfx::Rect{0, 120, 400, 300}));

    top->SetInitHeight(100);
    // Marking the band as not laid out and recalculating puts its border back at y = 100, where
    // the second drag expects it.
    top->SetLayouted(false);
    frame.RecalcLayout(true);
    drag(101, 2);  // up by 99
    // 100 - 99 would leave 1; the height stops at 5, so the band can still be seen and gripped.
    EXPECT_EQ(top->InitHeight(), 5);
}

TEST_F(Window, DraggingTheFirstOfThreeClientChildrenFreezesTheOthers) {
    auto* page = new TContainerObject;
    page->SetID(1);
    page->SetAlign(TAlign::alClient);
    page->SetVisible(true);
    std::vector<Probe*> children;
    for (std::uint32_t id : {2u, 3u, 4u}) {
        auto* c = new Probe(id, nullptr, TAlign::alClient);
        // Equal widths of 100 share the page's 300 evenly, which puts the first child's right
        // border at x = 100.
        c->SetInitWidth(100);
        page->AddChild(c, false);
        children.push_back(c);
    }
    frame.AddGraphics(page);
    open(300, 100);
    ASSERT_EQ(children[0]->GetControlRect(), (gfx::Rect{0, 0, 100, 100}));
    move(90, 50);
    move(101, 50);
    // Asserted, not just expected: if another object or border were picked up, the drag below
    // would prove nothing.
    ASSERT_EQ(frame.ObjectToSize(), children[0]);
    ASSERT_EQ(frame.BorderUnderCursor(), BorderHitTypes::hitRight);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(101, 50));
    move(141, 50);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(141, 50));
    // The pointer went from 101 to 141, so 40 is added to the dragged child's 100. The other two
    // keep 100 as their share and shrink only in the layout.
    EXPECT_EQ(children[0]->InitWidth(), 140);
    EXPECT_EQ(children[1]->InitWidth(), 100);
    EXPECT_EQ(children[2]->InitWidth(), 100);
    // 300 shared as 140 : 100 : 100 -> 124 (123.5), 88, 88.
    EXPECT_EQ(children[0]->GetControlRect(), (gfx::Rect{0, 0, 124, 100}));
    // The first two take 124 + 88 = 212, where the third starts; it ends on the page's edge at
    // 300.
    EXPECT_EQ(children[2]->GetControlRect(), (gfx::Rect{212, 0, 300, 100}));
}

TEST_F(Window, RubberBandReportsANormalisedBoxAndEscapeLeavesTheSurfaceAsItWas) {
    auto* p = new Probe(1, nullptr, TAlign::alClient);
    p->fill = 0x336699;
    p->SetShowMouseBox(true);
    frame.AddGraphics(p);
    open();
    // The picture that both endings of the band, release and Escape, have to restore pixel for
    // pixel.
    const gfx::Bitmap before = surface();

    // Up and to the left of the start.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(150, 120));
    move(100, 80);
    move(60, 50);
    // During the drag the box holds the start and then the pointer, so its left of 150 is greater
    // than its right of 60. The box reported on release has them in order.
    EXPECT_EQ(p->MouseBox(), (gfx::Rect{150, 120, 60, 50}));
    EXPECT_FALSE(samePixels(before, surface()));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(60, 50));
    EXPECT_EQ(p->trackBox, (gfx::Rect{60, 50, 150, 120}));
    EXPECT_EQ(p->MouseBox(), kNoMouseBox);
    // The surface is compared only after the loop has run what the release queued.
    QApplication::processEvents();
    EXPECT_TRUE(samePixels(before, surface()));

    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(150, 120));
    // The press confines the pointer, and the Escape below has to lift this again.
    EXPECT_TRUE(window->CursorClip().has_value());
    move(80, 60);
    // Confined to the band's range: the point is clamped, not refused.
    move(-50, -50);
    EXPECT_EQ(p->MouseBox(), (gfx::Rect{150, 120, 0, 0}));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(p->MouseBox(), kNoMouseBox);
    EXPECT_FALSE(p->BeginMouseBox());
    EXPECT_FALSE(window->CursorClip().has_value());
    // The button was still down when Escape ended the band; its release must neither report a box
    // nor draw anything.
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_TRUE(samePixels(before, surface()));
}

TEST_F(Window, AClickRunsTheWidgetsScriptInTheRealEngine) {
    // Filled by the native function below, which proves that the engine ran the script, while
    // frame.scripts shows only the text it was given.
    std::vector<std::int64_t> seen;
    importFunc(
        "window-test-record",
        [&](std::span<const skrivo::TValue> args) {
            for (const skrivo::TValue& v : args)
                seen.push_back(v.AsInteger());
            return skrivo::TValue::True();
        },
        0);
    // The handler is defined inside context F, the one the frame's script text switches to before
    // it calls OnClick.
    HQEvalStr("(context 'F) (define (OnClick h flags x y) (window-test-record h flags x y)) (context MAIN)");
    auto* p = new Probe(1, nullptr, TAlign::alClient);
    p->SetScriptEvent(15, "OnClick");  // s_onlbuttondown
    frame.AddGraphics(p);
    open();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, 30));
    const std::int64_t h = p->Handle();
    // The arguments are the object's handle, the flags, which are 1 with the left button down, and
    // the client point 20, 30.
    EXPECT_EQ(frame.scripts, (std::vector<std::string>{"(context 'F) (OnClick " + std::to_string(h) + " 1 20 30) "}));
    EXPECT_EQ(seen, (std::vector<std::int64_t>{h, 1, 20, 30}));
}

TEST_F(Window, PostedScriptsRunFromTheLoopAfterTheCurrentMessage) {
    auto* p = new Probe(1, nullptr, TAlign::alClient);
    frame.AddGraphics(p);
    open();
    HQEvalStr("(context 'F) (define (Later n) n) (context MAIN)");
    p->DoScriptAsync("Later", {"1"});
    p->DoScriptAsync("Later", {"2"});
    // Both scripts are still waiting here: posting runs nothing until the loop turns, and then
    // they run in the order they were posted.
    EXPECT_EQ(frame.AsyncScriptCount(), 2u);
    QApplication::processEvents();
    EXPECT_EQ(frame.AsyncScriptCount(), 0u);
    EXPECT_EQ(frame.scripts, (std::vector<std::string>{"(context 'F) (Later 1) ", "(context 'F) (Later 2) "}));
}

class Note : public TGPForm {
public:
    // FormClassOf needs a constructor of just this shape, since MakeGPForm makes the form with new
    // T(frame, obj).
    Note(TGraphicsFrame& f, TGraphicsObject& o) : TGPForm(f, o) { ++made; }
    void OnSizeChange() override { ++sizes; }
    static inline int made = 0;
    int sizes = 0;
};

TEST_F(Window, AHostedFormFollowsItsObjectAndReplacesItsPainting) {
    auto* p = new Probe(1, nullptr, TAlign::alLeft);
    p->SetInitWidth(120);
    // Set before the window opens, so the form is there as soon as the object is first laid out.
    p->SetFormClass(FormClassOf<Note>());
    frame.AddGraphics(p);
    open();
    ASSERT_NE(p->Form(), nullptr);
    // Found through Qt's child tree, which shows that the form was parented to the frame's window
    // and will be freed with it.
    auto* note = window->findChild<Note*>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->geometry(), QRect(0, 0, 120, 300));
    EXPECT_TRUE(note->isVisible());
    // The object never painted its own background, because the form stands in its place.
    EXPECT_EQ(p->backgrounds, 0);
    p->SetInitWidth(150);
    p->SetLayouted(false);
    frame.RecalcLayout(true);
    EXPECT_EQ(note->geometry(), QRect(0, 0, 150, 300));
    p->SetVisible(false);
    EXPECT_FALSE(note->isVisible());
    // The form goes with its window, the object finds it gone.
    window.reset();
    // Showing the object again must not reach the freed widget; the holder's QPointer is null by
    // now.
    p->SetVisible(true);
}

TEST_F(Window, DuplicateIDsAreReportedInAHintBox) {
    // The window comes first here, as its hook is what catches the box.
    open();
    auto* page = new TContainerObject;
    page->SetID(1);
    // The second object with ID 2 sits inside a container, so adding the page has to look at its
    // children too. The clash is reported once.
    page->AddChild(new Probe(2), false);
    frame.AddGraphics(new Probe(2));
    frame.AddGraphics(page);
    EXPECT_EQ(boxes, (std::vector<std::string>{"提示|元件:2 ID重复,可能会造成内存泄漏"}));
}

class TimedFrame : public TestFrame {
public:
    // Records the id in place of the frame's own handling, so the test sees exactly which timers
    // fired.
    void OnTimer(std::uint32_t id) override { fired.push_back(id); }
    std::vector<std::uint32_t> fired;
};

TEST(WindowServices, TimersRunOnTheInjectedClock) {
    platform::ManualClock clock(1000);
    TimedFrame frame;
    {
        TFrameWindow window(frame, nullptr, clock);
        // Set at 1000 with an interval of 2000, the timer is due at 3000; the pump at 1000 must
        // not fire it.
        frame.SetTimer(7, 2000);
        window.PumpTimers();
        EXPECT_TRUE(frame.fired.empty());
        clock.advance(2000);
        window.PumpTimers();
        // A second pump at the same moment finds nothing due, so the timer fires once for each
        // interval and not once for each pump.
        window.PumpTimers();
        EXPECT_EQ(frame.fired, (std::vector<std::uint32_t>{7}));
        frame.KillTimer(7);
        // The clock goes to 8000, well past another interval, so only the KillTimer above keeps
        // the timer quiet.
        clock.advance(5000);
        window.PumpTimers();
        EXPECT_EQ(frame.fired.size(), 1u);
    }
}

TEST_F(Window, AltWithACharacterReachesTheFocusedObjectWithTheAltBit) {
    struct Keys : Probe {
        using Probe::Probe;
        bool OnKeyDown(std::uint16_t c, std::int32_t d) override {
            // Each key down is kept with its data word, whose bits tell whether Alt was held.
            keys.emplace_back(c, d);
            return false;
        }
        std::vector<std::pair<std::uint16_t, std::int32_t>> keys;
    };
    auto* k = new Keys(1, nullptr, TAlign::alClient);
    frame.AddGraphics(k);
    open();
    // Keys go to the object with the focus, named here by its ID.
    frame.SetFocusedControlID(1);
    QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
    // Qt would use Tab to move the focus; it arrives as a key because the window's
    // focusNextPrevChild gives it to the frame.
    QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_EQ(k->keys.size(), 2u);
    EXPECT_EQ(k->keys[0].first, 'K');
    EXPECT_TRUE(k->keys[0].second & kKeyDataAlt);
    EXPECT_EQ(k->keys[1].first, 0x09);
    EXPECT_FALSE(k->keys[1].second & kKeyDataAlt);
}

TEST_F(Window, PopupMenusComeFromTheMenuModel) {
    open();
    std::vector<TMenuItem> items(3);
    items[0].Command = 1;
    items[0].Caption = "刷新";
    items[1].Separator = true;
    items[2].Command = 2;
    items[2].Caption = "关闭";
    // Answers with the last entry's command, 2, so the result shows that the hook was given the
    // whole model, separator included.
    window->PopupMenuHook = [](const std::vector<TMenuItem>& model, gfx::Point) { return model.back().Command; };
    EXPECT_EQ(window->PopupMenu(items, {10, 10}), 2);
}

TEST_F(Window, AMenuEntrysPictureShowsWithItsMaskColourClear) {
    open();
    std::vector<TMenuItem> items(2);
    items[0].Command = 1;
    items[0].Caption = "a";
    items[0].Icon = gfx::Bitmap(16, 16, 0xFF00FF);
    // One pixel that differs from the mask colour, to show that only the mask is cleared and the
    // picture stays.
    items[0].Icon.setPixel(8, 8, 0x0000FF);
    items[0].IconMask = 0xFF00FF;
    items[1].Command = 2;
    items[1].Caption = "b";
    QImage shown;
    // Starts as true, and the image as null, so the checks at the end fail if the menu was never
    // seen.
    bool second = true;
    // The open menu is read, then closed without a choice.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        const QList<QAction*> actions = menu->actions();
        shown = actions.at(0)->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        second = !actions.at(1)->icon().isNull();
        menu->close();
    });
    // Without a hook this opens a real menu and blocks in its loop, which is where the zero timer
    // above fires. Closing without a choice answers 0.
    EXPECT_EQ(window->PopupMenu(items, {10, 10}), 0);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    // The bitmap's colours hold red in the low byte, so 0x0000FF comes out as pure red.
    EXPECT_EQ(shown.pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_FALSE(second);
}

// The window freed while its context menu is open (its page closed
// meanwhile) frees the menu once; nothing was chosen.
TEST(WindowServices, TheWindowFreedWhileItsMenuIsOpenAnswersNothing) {
    TimedFrame frame;
    // On the heap, as the test deletes the window itself from inside the menu's loop; the QPointer
    // tells afterwards that it went.
    QPointer<TFrameWindow> window = new TFrameWindow(frame);
    window->show();
    std::vector<TMenuItem> items(1);
    items[0].Command = 7;
    items[0].Caption = "刷新";
    QPointer<QWidget> menu;
    testkit::whenPopup([&](QWidget* APopup) {
        // Kept before the delete, so that it turns null when the menu is freed with the window.
        menu = APopup;
        delete window.data();
    });
    EXPECT_EQ(window->PopupMenu(items, {10, 10}), 0);
    EXPECT_FALSE(window);
    EXPECT_FALSE(menu) << "freed with its window, once";
}

// The window freed while its question is up (its page closed meanwhile)
// frees the box once, and the question answers as a close would.
TEST(WindowServices, TheWindowFreedWhileItAsksAnswersNoAndIsNotTouchedAfter) {
    TimedFrame frame;
    QPointer<TFrameWindow> window = new TFrameWindow(frame);
    window->show();
    // Starts at a value other than the expected one, so a box that was never seen fails the check.
    Qt::TextFormat shown = Qt::AutoText;
    testkit::whenModal([&](QWidget* AModal) {
        if (auto* box = dynamic_cast<QMessageBox*>(AModal))
            shown = box->textFormat();
        // The box is still waiting for an answer at this point, so the call to MessageBox returns
        // after its window has gone.
        delete window.data();
    });
    // Its text may be a page's: shown as the characters it holds.
    EXPECT_EQ(window->MessageBox("<b>删除？</b>", "提示", MB_YESNO), IDNO);
    EXPECT_EQ(shown, Qt::PlainText);
    EXPECT_FALSE(window);
}

TEST(WindowServices, AWindowHandleBringsItsTopLevelWindowForward) {
    // The main window with a panel inside (the master page's handle), and
    // another window that has the focus.
    QWidget main;
    auto* panel = new QWidget(&main);
    QWidget other;
    for (QWidget* w : {&main, &other}) {
        w->resize(200, 100);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    // The other window is made active first; otherwise main might be in front already and the call
    // would prove nothing.
    other.activateWindow();
    auto activeIs = [](QWidget* w) {
        // Activation comes back through the window system, so it is polled for with the loop
        // running and not read straight after the call.
        return testkit::waitFor([w] {
            QApplication::processEvents();
            return QApplication::activeWindow() == w;
        });
    };
    ASSERT_TRUE(activeIs(&other));
    EXPECT_TRUE(ActivateTopLevelWindow(reinterpret_cast<std::intptr_t>(panel)));
    EXPECT_TRUE(activeIs(&main));
    // A handle that names no live widget is refused, not followed.
    auto* gone = new QWidget(&other);
    // The address is kept as a number before the delete, as a stale handle would be.
    const auto goneHandle = reinterpret_cast<std::intptr_t>(gone);
    delete gone;
    EXPECT_FALSE(ActivateTopLevelWindow(goneHandle));
    EXPECT_FALSE(ActivateTopLevelWindow(0));
}

}  // namespace
}  // namespace widgets::test
