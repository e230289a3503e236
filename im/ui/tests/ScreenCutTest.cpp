/*
 * Drives the screen capture from the first hint to its result, against a made-up 800 x 600 screen,
 * so every expected pixel can be worked out from its place. Most tests build a CaptureRig, which
 * starts a capture at once, feed it mouse and key calls, then read the form's state, its object
 * list and the notices it posted. A finished capture leaves its picture in the form, on the
 * clipboard or in a file, and the form returns to tsPrepare. The last tests take single parts
 * alone: the selection object, the slot list and the painting.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <filesystem>
#include <vector>

#include "im/common/uIMConfiger.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/tests/ModalRig.h"
#include "im/ui/uIMScreenCut.h"
#include "im/ui/ufrmIMBaseForm.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/paths/Paths.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace im::ui {
namespace {

// Each pixel tells where it came from: red x / 4, green y / 4, blue x + y.
gfx::Color SourceAt(int x, int y) { return gfx::rgb(std::uint8_t(x / 4), std::uint8_t(y / 4), std::uint8_t(x + y)); }

// Stands in for the real screen. With AWorks false, Grab gives no picture, which is how a failed
// grab looks to the form.
class TFakeScreen : public IScreenSource {
public:
    explicit TFakeScreen(bool AWorks) : FWorks(AWorks) {}
    std::optional<TScreenPicture> Grab() override {
        if (!FWorks)
            return std::nullopt;
        gfx::Bitmap picture(800, 600);
        // Blue is cut to eight bits: at (300, 200) the colour is 75, 50, 244, since 500 - 256 =
        // 244. Red and green step once in four pixels, so blue is what tells direct neighbours
        // apart.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                picture.setPixel(x, y, SourceAt(x, y));
        return TScreenPicture{std::move(picture), {0, 0}};
    }

private:
    bool FWorks;
};

using L = TCutMouseButton;

// The callback given to InitScreen holds this rig's address, so a rig has to stay where it was
// built. The capture is already running when the constructor returns.
struct CaptureRig {
    explicit CaptureRig(std::uint32_t ACutId = 7, bool AGrabs = true)
        : owned(std::make_unique<TScreenCutForm>(std::make_unique<TFakeScreen>(AGrabs))), form(*owned) {
        form.InitScreen([this](TIMWindowMessage m) { posted.push_back({m.Msg, m.WParam}); }, ACutId);
    }
    // A press, a drag and a release: the selection at rest.
    void Select(int x0, int y0, int x1, int y1) {
        // The pointer is brought to the start before the press, as a real mouse would be. The stop
        // halfway makes the drag two moves, so the selection has to follow more than one step.
        form.MouseMove(x0, y0);
        form.MouseDown(L::Left, false, x0, y0);
        form.MouseMove((x0 + x1) / 2, (y0 + y1) / 2);
        form.MouseMove(x1, y1);
        form.MouseUp(L::Left, x1, y1);
    }
    // Looks the selection up afresh on each call, because undo or Escape removes it and a kept
    // pointer would then be stale. GetCount counts slots, and Get gives null for an empty one;
    // dynamic_cast passes that null on, so holes are skipped. Null means there is no selection.
    TSelRectObject* Selection() const {
        for (int i = 0; i < form.MapObjects().GetCount(); ++i)
            if (auto* s = dynamic_cast<TSelRectObject*>(form.MapObjects().Get(i)))
                return s;
        return nullptr;
    }
    // A count rather than a yes or no, so that a second hint left behind by a state change would
    // show up.
    int Hints() const {
        int n = 0;
        for (int i = 0; i < form.MapObjects().GetCount(); ++i)
            n += dynamic_cast<TSelOrginObject*>(form.MapObjects().Get(i)) != nullptr;
        return n;
    }
    void Click(int x, int y) {
        form.MouseMove(x, y);
        form.MouseDown(L::Left, false, x, y);
        form.MouseUp(L::Left, x, y);
    }
    // The centre of tool button i.
    gfx::Point Button(int i) {
        // Needs a selection on screen, as the result of Selection() is used unchecked. Bounds of
        // 406, 302, 426, 322 give the point (416, 312).
        const gfx::Rect& r = Selection()->ToolBar().Buttons()[std::size_t(i)].Bound;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Tools by index, as the tests use them: 0 undoes the selection, 1 saves, 2 leaves, 3
    // finishes. The point is taken by value first, since the click may remove the selection that
    // holds the button.
    void Press(int i) {
        const gfx::Point p = Button(i);
        Click(p.x, p.y);
    }

    // On the heap as the IM keeps it (its single instance), so a test can free it.
    std::unique_ptr<TScreenCutForm> owned;
    // Declared after owned because members are initialised in that order and this one refers into
    // it. Once a test resets owned, form must not be touched.
    TScreenCutForm& form;
    // Msg and WParam of each notice, in the order posted.
    std::vector<std::pair<std::uint32_t, std::int64_t>> posted;
};

TEST(ScreenCut, StatesFromHintToPressDragAndTwoEscapes) {
    CaptureRig rig;
    EXPECT_EQ(rig.form.State(), tsMouseMove);
    EXPECT_TRUE(rig.form.IsScreenInit());
    EXPECT_TRUE(rig.form.isVisible());
    EXPECT_EQ(rig.Hints(), 1);
    EXPECT_EQ(rig.form.CutCursor(), TCutCursor::ScreenCut);

    // The hint follows the mouse, 160 x 20 above it.
    rig.form.MouseMove(250, 180);
    // Two moves, so the hint has to follow the pointer and not just appear: it ends with its lower
    // left corner on the second point, spanning 300 to 460 across.
    rig.form.MouseMove(300, 200);
    TMapObject* hint = rig.form.SelectedObject();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Bound().bottom, 200);
    EXPECT_EQ(hint->Bound().left, 300);
    EXPECT_EQ(hint->Bound().width(), 160);

    // The press alone swaps the hint for a selection, which is in its resize state until the
    // button is released.
    rig.form.MouseDown(L::Left, false, 300, 200);
    EXPECT_EQ(rig.form.State(), tsRect);
    EXPECT_EQ(rig.Hints(), 0);
    ASSERT_NE(rig.Selection(), nullptr);
    EXPECT_EQ(rig.form.CutCursor(), TCutCursor::Cross);
    EXPECT_EQ(rig.Selection()->ObState(), obResize);
    rig.form.MouseMove(400, 260);
    rig.form.MouseUp(L::Left, 400, 260);
    EXPECT_EQ(rig.Selection()->ObState(), obRun);
    EXPECT_EQ(rig.Selection()->Bound(), (gfx::Rect{300, 200, 400, 260}));

    rig.form.KeyDown(Qt::Key_Escape);  // the selection goes, the hint is back
    EXPECT_EQ(rig.form.State(), tsMouseMove);
    EXPECT_EQ(rig.Selection(), nullptr);
    EXPECT_EQ(rig.Hints(), 1);
    rig.form.KeyDown(Qt::Key_Escape);  // the capture ends
    EXPECT_EQ(rig.form.State(), tsPrepare);
    EXPECT_FALSE(rig.form.IsScreenInit());
    EXPECT_FALSE(rig.form.isVisible());
    // Cancelling posts nothing, so a chat waiting for a picture hears only of finished captures.
    EXPECT_TRUE(rig.posted.empty());

    // A right click on the hint ends it too.
    rig.form.InitScreen(nullptr, 0);
    // The same form is started again after it ended. At (10, 40) the hint has room above the
    // pointer, from 20 to 40.
    rig.form.MouseMove(10, 40);
    rig.form.MouseDown(L::Right, false, 10, 40);
    rig.form.MouseUp(L::Right, 10, 40);
    EXPECT_EQ(rig.form.State(), tsPrepare);
}

TEST(ScreenCut, QtMouseAndKeyEventsReachTheObjects) {
    CaptureRig rig;
    EXPECT_TRUE(rig.form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(rig.form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(rig.form.size(), QSize(800, 600));
    QTest::mouseMove(&rig.form, QPoint(300, 200));
    QTest::mousePress(&rig.form, Qt::LeftButton, {}, QPoint(300, 200));
    // Built by hand to say that the left button is held during the move: a Qt move event names no
    // changed button, and the held ones go into the buttons mask.
    QMouseEvent drag(QEvent::MouseMove, QPointF(100, 50), rig.form.mapToGlobal(QPointF(100, 50)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&rig.form, &drag);
    QTest::mouseRelease(&rig.form, Qt::LeftButton, {}, QPoint(100, 50));
    ASSERT_NE(rig.Selection(), nullptr);
    EXPECT_EQ(rig.Selection()->Bound(), (gfx::Rect{100, 50, 300, 200}));
    QTest::mouseDClick(&rig.form, Qt::LeftButton, {}, QPoint(200, 100));
    ASSERT_EQ(rig.posted.size(), 1u);
    // Both edges count: 300 - 100 + 1 = 201.
    EXPECT_EQ(rig.form.GetScreenCutData().width(), 201);

    // Nothing is selected in the new capture, so a single Escape ends it.
    rig.form.InitScreen(nullptr, 0);
    QTest::keyClick(&rig.form, Qt::Key_Escape);
    EXPECT_EQ(rig.form.State(), tsPrepare);
}

TEST(ScreenCut, SelectionIsNormalisedAndItsPictureHasBothEdges) {
    CaptureRig rig;
    // Dragged from the lower right to the upper left, so both axes have to be swapped to give left
    // < right and top < bottom.
    rig.Select(300, 200, 100, 50);
    ASSERT_NE(rig.Selection(), nullptr);
    EXPECT_EQ(rig.Selection()->Bound(), (gfx::Rect{100, 50, 300, 200}));
    const gfx::Bitmap picture = rig.Selection()->GetCutData();
    EXPECT_EQ(picture.width(), 201);
    EXPECT_EQ(picture.height(), 151);
    EXPECT_EQ(picture.pixel(0, 0), SourceAt(100, 50));
    EXPECT_EQ(picture.pixel(200, 150), SourceAt(300, 200));
    // The upper right corner mixes the two ends, which catches an exchange of x and y that the
    // other two corners might let through.
    EXPECT_EQ(picture.pixel(200, 0), SourceAt(300, 50));
}

TEST(ScreenCut, RightEdgeDraggedPastTheLeftBecomesALeftEdgeDrag) {
    CaptureRig rig;
    rig.Select(100, 50, 300, 200);
    TSelRectObject* s = rig.Selection();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->HitTest(300, 120), rcRight);
    EXPECT_EQ(s->HitTest(100, 52), rcTopLeft);  // a handle before the edge
    EXPECT_EQ(s->HitTest(200, 120), rcMove);
    EXPECT_EQ(s->HitTest(600, 500), std::nullopt);
    // Takes the right edge at 300 while the left one stays at 100. Moving to 60 crosses it, so 100
    // becomes the right edge, 60 the left, and the command flips to match.
    rig.form.MouseDown(L::Left, false, 300, 120);
    EXPECT_EQ(s->ResizeCommand(), rcRight);
    rig.form.MouseMove(60, 120);
    EXPECT_EQ(s->ResizeCommand(), rcLeft);
    EXPECT_EQ(s->Bound(), (gfx::Rect{60, 50, 100, 200}));
    // The y of 130 changes nothing, as an edge drag works on one axis. Had the command stayed
    // rcRight, this move would shift the edge resting at 100.
    rig.form.MouseMove(80, 130);  // now the left edge follows
    EXPECT_EQ(s->Bound(), (gfx::Rect{80, 50, 100, 200}));
    rig.form.MouseUp(L::Left, 80, 130);

    // A move shifts the whole rectangle by the mouse's way.
    rig.form.MouseDown(L::Left, false, 90, 100);
    EXPECT_EQ(s->ResizeCommand(), rcMove);
    // The way is +10 and -10, so 80, 50, 100, 200 becomes 90, 40, 110, 190 with its size
    // unchanged.
    rig.form.MouseMove(100, 90);
    rig.form.MouseUp(L::Left, 100, 90);
    EXPECT_EQ(s->Bound(), (gfx::Rect{90, 40, 110, 190}));
}

TEST(ScreenCut, ToolBarBelowTheRightEdgeNoneLitUntilTheMouseComes) {
    CaptureRig rig;
    rig.Select(300, 200, 500, 300);
    TSelRectObject* s = rig.Selection();
    ASSERT_NE(s, nullptr);
    // The bar ends flush with the selection's right edge, 500 - 98 = 402, and starts at its bottom
    // edge, 300. UIRect reaches down to 324 because it takes in the bar as well as the selection.
    EXPECT_EQ(s->ToolBar().ToobarRect(), (gfx::Rect{402, 300, 500, 324}));
    EXPECT_EQ(s->ToolBar().Buttons()[0].Bound, (gfx::Rect{406, 302, 426, 322}));
    EXPECT_EQ(s->ToolBar().FocusButtonIndex(), -1);
    EXPECT_EQ(s->UIRect().bottom, 324);

    // Repaints everything into a fresh recording and counts the solid yellow rectangles, which
    // mark the lit button. A new canvas each time keeps earlier paints out of the count.
    const auto yellowFills = [&] {
        gfx::RecordingCanvas canvas(800, 600);
        rig.form.PaintRect(canvas, {0, 0, 800, 600});
        int n = 0;
        for (const gfx::RecordedOp& op : canvas.opsOf(gfx::OpKind::Rectangle))
            n += op.state.brush.style == gfx::BrushStyle::Solid && op.state.brush.color == gfx::rgb(255, 255, 0);
        return n;
    };
    EXPECT_EQ(yellowFills(), 0);
    rig.form.MouseMove(rig.Button(1).x, rig.Button(1).y);
    EXPECT_EQ(s->ToolBar().FocusButtonIndex(), 1);
    EXPECT_EQ(yellowFills(), 1);
    rig.form.MouseMove(200, 100);  // out of the bar
    EXPECT_EQ(s->ToolBar().FocusButtonIndex(), -1);

    // Undo: the selection goes, a new one can be dragged.
    rig.Press(0);
    // From here s is stale; the selection made next is a different one and is fetched through the
    // rig.
    EXPECT_EQ(rig.form.State(), tsMouseMove);
    EXPECT_EQ(rig.Selection(), nullptr);
    // Flush right, a bar 98 wide would start at 40 - 98 = -58. Press reads the button's actual
    // bounds, so the test need not know where the bar ends up.
    rig.Select(10, 10, 40, 30);
    EXPECT_NE(rig.Selection(), nullptr);
    // Leave: the capture ends without a result.
    rig.Press(2);
    EXPECT_EQ(rig.form.State(), tsPrepare);
    EXPECT_TRUE(rig.posted.empty());
}

TEST(ScreenCut, DoneGoesToTheChatOrTheClipboard) {
    {
        // A nonzero cut id sends the result to a chat: the notice carries the id, and the picture
        // is fetched from the form, which still holds it after the capture has ended.
        CaptureRig rig(7);
        rig.Select(100, 100, 300, 250);
        rig.Press(3);
        ASSERT_EQ(rig.posted.size(), 1u);
        EXPECT_EQ(rig.posted[0], (std::pair<std::uint32_t, std::int64_t>{WM_SCREENCUT_DONE, 7}));
        EXPECT_EQ(rig.form.GetScreenCutData().width(), 201);
        EXPECT_EQ(rig.form.GetScreenCutData().height(), 151);
        EXPECT_EQ(rig.form.State(), tsPrepare);
    }
    {
        // Emptied first, so an image left by an earlier test can't satisfy the checks below. Id 0
        // means no chat: the picture goes to the clipboard and no notice is posted.
        QGuiApplication::clipboard()->clear();
        CaptureRig rig(0);
        rig.Select(10, 20, 50, 40);
        rig.form.MouseDown(L::Left, true, 30, 30);  // a double click inside finishes too
        EXPECT_TRUE(rig.posted.empty());
        const QImage image = QGuiApplication::clipboard()->image();
        // 50 - 10 + 1 = 41 and 40 - 20 + 1 = 21, so (40, 20) is the last pixel and maps back to
        // (50, 40) on the screen.
        EXPECT_EQ(image.size(), QSize(41, 21));
        EXPECT_EQ(FromQImage(image).pixel(40, 20), SourceAt(50, 40));
        EXPECT_EQ(rig.form.State(), tsPrepare);
    }
}

TEST(ScreenCut, SaveNamesTheFileByItsFilterAndAMissingFolderWritesNothing) {
    // Filter 1 stands for .bmp and 2 for .jpg. An ending that already fits, in whatever case, is
    // kept as typed; a different one is added to, not replaced.
    EXPECT_EQ(CutFileName("abc", 2), "abc.jpg");
    EXPECT_EQ(CutFileName("abc.JpG", 2), "abc.JpG");
    EXPECT_EQ(CutFileName("abc.BMP", 1), "abc.BMP");
    EXPECT_EQ(CutFileName("abc.jpg", 1), "abc.jpg.bmp");
    EXPECT_EQ(CutFileName("", 1), ".bmp");

    testkit::TempDir dir;
    struct Case {
        std::string name;
        int filter;
        std::filesystem::path written;  // empty: nothing
        const char* format;
    };
    const std::filesystem::path root = dir.path();
    const Case cases[] = {
        {(root / "abc").string(), 2, root / "abc.jpg", "JPEG"},
        {(root / "abc.BMP").string(), 1, root / "abc.BMP", "BMP"},
        {(root / "none" / "abc").string(), 1, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, as saving ends the capture.
        CaptureRig rig;
        // Replaces the file dialog with a function that answers at once, so no window opens and
        // the save is over when Press returns.
        rig.form.SetSaveDialog([&](QWidget*, std::function<void(const TCutSaveChoice&)> AChosen) {
            AChosen(TCutSaveChoice{c.name, c.filter});
        });
        rig.Select(100, 50, 300, 200);
        rig.Press(1);
        EXPECT_EQ(rig.form.State(), tsPrepare);  // saved or not, the capture ends
        if (c.written.empty()) {
            // The missing folder must not be created on the way either.
            EXPECT_FALSE(std::filesystem::exists(root / "none"));
            continue;
        }
        QImage image(QString::fromStdString(c.written.string()), c.format);
        // An image that failed to load has size 0 x 0, so this also proves that the file exists
        // and can be read.
        EXPECT_EQ(image.size(), QSize(201, 151));
    }
    // A cancelled dialog keeps the capture going.
    CaptureRig rig;
    // Not calling AChosen is what a cancel looks like to the form.
    rig.form.SetSaveDialog([](QWidget*, std::function<void(const TCutSaveChoice&)>) {});
    rig.Select(100, 50, 300, 200);
    rig.Press(1);
    EXPECT_EQ(rig.form.State(), tsRect);
    EXPECT_NE(rig.Selection(), nullptr);
}

// The save dialog is up when the IM ends and frees the capture: the capture
// takes the dialog along, once, and no answer reaches it after.
TEST(ScreenCut, ACaptureFreedWhileItsSaveDialogIsUpTakesTheDialogAlong) {
    CaptureRig rig;
    // QPointer turns null when its object is destroyed, which lets the end of the test ask about a
    // form and a dialog that may be gone.
    const QPointer<TScreenCutForm> capture = rig.owned.get();
    QPointer<QWidget> dialog;
    // Frees the capture from within its own dialog's run. The dialog is then accepted only if it
    // outlived the capture, to show that a late answer would do no harm; if it is gone, the cast
    // gets null and the step is skipped.
    imtest::WhenModalUp up([&](QWidget* AModal) {
        dialog = AModal;
        rig.owned.reset();
        if (auto* files = qobject_cast<QDialog*>(dialog.data()))
            files->accept();
    });
    rig.Select(100, 50, 300, 200);
    rig.Press(1);
    // Events are pumped until the callback has run, since the checks below mean nothing before
    // that.
    testkit::waitFor([&] {
        QApplication::processEvents();
        return up.Ran();
    });
    EXPECT_NE(up.Shown().find("QFileDialog"), std::string::npos) << up.Shown();
    EXPECT_FALSE(capture);
    EXPECT_FALSE(dialog);
}

TEST(ScreenCut, FailedGrabEndsAndBadInputBreaksNothing) {
    CaptureRig rig(7, false);
    EXPECT_EQ(rig.form.State(), tsPrepare);
    EXPECT_FALSE(rig.form.isVisible());
    // With no picture there is no hint or selection to receive these, and 99 and -1 lie outside
    // the object list; all must be ignored.
    rig.form.MouseDown(L::Left, false, 5, 5);
    rig.form.KeyDown(Qt::Key_Escape);
    rig.form.ReceiveObjectNotify(99, maDelete);
    rig.form.ReceiveObjectNotify(-1, maSelect);
    EXPECT_EQ(rig.form.State(), tsPrepare);

    // A click without a drag: a selection of one pixel, picture 2 x 2.
    CaptureRig one;
    // The selection starts out one wide, 20 to 21, and counting both edges makes the picture 2
    // wide.
    one.Select(20, 20, 20, 20);
    ASSERT_NE(one.Selection(), nullptr);
    EXPECT_EQ(one.Selection()->GetCutData().width(), 2);
}

TEST(ScreenCut, OneWindowPerProcessFreedWithTheDialogs) {
    TScreenCutForm& form = TScreenCutForm::CreateScreenCutForm();
    EXPECT_EQ(&form, &TScreenCutForm::CreateScreenCutForm());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.State(), tsPrepare);
    EXPECT_TRUE(IMDialogs().Exists(TIMDialogKind::ScreenCut));
    // The form reference is dead after this, so only the registry is asked.
    FreeIMDialogs();
    EXPECT_FALSE(IMDialogs().Exists(TIMDialogKind::ScreenCut));
}

TEST(ScreenCut, ArrowKeysNudgeTheMouseOnlyWhileDragging) {
    // Records what the selection asks of its host, so the object can be tested without a form or a
    // window.
    struct Host : IMapObjectHost {
        std::vector<std::pair<int, int>> moves;
        std::vector<TMapObjectAction> notices;
        void InvalidateRect(const gfx::Rect&) override {}
        void ReceiveObjectNotify(int, TMapObjectAction AAction) override { notices.push_back(AAction); }
        void SetCutCursor(TCutCursor) override {}
        void MoveMouseBy(int dx, int dy) override { moves.emplace_back(dx, dy); }
        void ShowToolHint(const void*, const std::string&) override {}
        void CloseToolHint(const void*) override {}
    } host;
    TSelRectObject s(host, 10, 10, 1, 1, nullptr);
    // Called by hand, as the object is made here directly and not by a form.
    s.AfterConstruction();
    for (int key : {int(Qt::Key_Left), int(Qt::Key_Up), int(Qt::Key_Right), int(Qt::Key_Down)})
        s.OnKeyDown(key);
    // An arrow moves the mouse, not the rectangle; during a drag the edge then follows through the
    // usual mouse move.
    EXPECT_EQ(host.moves, (std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}));
    // The release ends the drag, so the Left key after it adds no fifth move, while Escape still
    // asks for deletion.
    s.OnMouseUp(TCutMouseButton::Left, 10, 10);
    s.OnKeyDown(Qt::Key_Left);
    EXPECT_EQ(host.moves.size(), 4u);
    s.OnKeyDown(Qt::Key_Escape);
    EXPECT_EQ(host.notices, std::vector<TMapObjectAction>{maDelete});
}

TEST(ScreenCut, ObjectListReusesSlotsAndGrowsByFour) {
    struct Host : IMapObjectHost {
        void InvalidateRect(const gfx::Rect&) override {}
        void ReceiveObjectNotify(int, TMapObjectAction) override {}
        void SetCutCursor(TCutCursor) override {}
        void MoveMouseBy(int, int) override {}
        void ShowToolHint(const void*, const std::string&) override {}
        void CloseToolHint(const void*) override {}
    } host;
    // Declared after host, so the list and its objects, which were given that host, are destroyed
    // first.
    TMapObjectList list;
    // The count is of slots, used or not: an empty list already has four. The fifth Add finds them
    // full, grows the list to eight and lands in slot 4.
    EXPECT_EQ(list.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.Add(std::make_unique<TSelOrginObject>(host, 0, 0, 1, 1)), i);
    EXPECT_EQ(list.Add(std::make_unique<TSelOrginObject>(host, 0, 0, 1, 1)), 4);
    EXPECT_EQ(list.GetCount(), 8);
    // Delete hands the object back and leaves a hole, so the others keep their indexes. With 1, 5,
    // 6 and 7 free, the next Add takes 1.
    EXPECT_NE(list.Delete(1), nullptr);
    EXPECT_EQ(list.Get(1), nullptr);
    EXPECT_EQ(list.Delete(42), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Add(std::make_unique<TSelOrginObject>(host, 0, 0, 1, 1)), 1);
}

TEST(ScreenCut, PictureOfACaptureWithItsToolBar) {
    // The shipped skin's glyphs: the tick of "完成" is green.
    platform::paths::setInstallRoot(testkit::binDir().parent_path());
    // Drops settings made by an earlier test, so that they are created anew after the install root
    // is set.
    TConfigerData::FreeConfigData();
    const gfx::ImageList glyphs = MakeCutToolImages(TConfigerData::CreateConfigData());
    ASSERT_EQ(glyphs.count(), 5);
    EXPECT_EQ(glyphs.image(4)->pixel(6, 12), gfx::rgb(46, 160, 46));
    EXPECT_EQ(glyphs.image(1)->pixel(1, 8), gfx::rgb(60, 60, 60));  // the envelope's side

    CaptureRig rig;
    rig.Select(100, 100, 300, 250);
    rig.form.MouseMove(rig.Button(3).x, rig.Button(3).y);
    gfx::Bitmap shot(400, 300);
    {
        // The inner scope ends the canvas before the pixels of shot are read.
        gfx::ImageCanvas canvas(shot);
        rig.form.PaintRect(canvas, {0, 0, 400, 300});
    }
    // Outside the selection the frozen screen, inside it tinted, the bar grey.
    EXPECT_EQ(shot.pixel(20, 20), SourceAt(20, 20));
    EXPECT_NE(shot.pixel(200, 180), SourceAt(200, 180));
    // The bar spans 202 to 300 and its first button starts at 206, so x = 205 hits bare
    // background.
    EXPECT_EQ(shot.pixel(205, 250), gfx::rgb(231, 231, 231));  // the bar's top row
    // Kept outside any temporary folder, so the picture can be looked at after the run; the next
    // run writes over it.
    const std::filesystem::path file = testkit::binDir().parent_path() / "im" / "screen-cut.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(ToQImage(shot).save(QString::fromStdString(file.string())));
}

}  // namespace
}  // namespace im::ui
