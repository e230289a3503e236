// The drawing objects' geometry and the drawing tools as plain mouse calls:
// hit and handle tests, ghosts while dragging, objects made on release,
// erasing, editing texts.
#include <gtest/gtest.h>

#include "kovra/chart/tests/ChartControlFixture.h"

using namespace kovra;
using M = TZrKovraMouseButton;
using T = TZrKovraToolBoxType;

namespace {

// Every test starts with series on the chart, because a control without a visible series ignores
// mouse moves and refuses tools, as the test that hides them all shows. Objects get into the list
// in two ways: add() places them directly, and the tools make them through mouse calls.
class ChartTools : public ChartControlFixture {
protected:
    void SetUp() override {
        ChartControlFixture::SetUp();
        addSeries();
    }
    // Plays one whole gesture with the left button: a move to the start, the press, two moves
    // while held, and the release at the end point. drag(100, 100, 300, 250) passes through (200,
    // 175). A start equal to the end would be a click, so the tests that need a click make the
    // calls themselves.
    void drag(int x0, int y0, int x1, int y1) {
        control.MouseMove(x0, y0);
        control.MouseDown(M::mbLeft, x0, y0);
        control.MouseMove((x0 + x1) / 2, (y0 + y1) / 2);
        control.MouseMove(x1, y1);
        control.MouseUp(M::mbLeft, x1, y1);
    }
    template <class O>
    O& add(int sx, int sy, int ex, int ey) {
        auto o = std::make_unique<O>();
        o->Chart = control.Chart.get();
        o->Parent = &control;
        o->StartX = sx, o->StartY = sy, o->EndX = ex, o->EndY = ey;
        // Taken before the move, since o is null afterwards.
        O& ref = *o;
        control.ChartObjects.push_back(std::move(o));
        return ref;
    }
    // Worked out anew on each call, so the middle follows the plot after a resize.
    int midY() const { return (control.GetPlotTop() + control.GetPlotBottom()) / 2; }
    int midX() const { return (control.GetPlotLeft() + control.GetPlotRight()) / 2; }
};

TEST_F(ChartTools, ThePlotComesFromTheDateAxes) {
    const auto& b = *control.Chart->BottomAxis;
    EXPECT_EQ(control.GetPlotLeft(), b.LeftAxisX + 1);
    EXPECT_EQ(control.GetPlotRight(), b.RightAxisX - 2);
    EXPECT_EQ(control.GetPlotBottom(), b.AxisY - 2);
    EXPECT_EQ(control.GetPlotTop(), control.Chart->TopAxis->AxisY);
    EXPECT_LT(control.GetPlotLeft(), control.GetPlotRight());
    EXPECT_LT(control.GetPlotTop(), control.GetPlotBottom());
    // Clamping keeps a point four pixels inside the control: -100 becomes 4, and 796 and 596 are
    // 800 and 600 less the same four.
    EXPECT_EQ(control.ClampToControlX(-100), 4);
    EXPECT_EQ(control.ClampToControlX(5000), 796);
    EXPECT_EQ(control.ClampToControlY(5000), 596);
}

TEST_F(ChartTools, HitTestsNormaliseTheCornersAndFindTheHandles) {
    auto& box = add<TZrKovraChartBox>(300, 300, 200, 200);  // corners in reverse
    EXPECT_TRUE(box.IsInObjectRegion(200, 250));
    EXPECT_TRUE(box.IsInObjectRegion(300, 300));
    EXPECT_FALSE(box.IsInObjectRegion(199, 250));
    TZrKovraRectangeFocusType ft;
    EXPECT_FALSE(box.IsInFocusArea(300, 300, ft));  // handles only when selected
    box.Selected = true;
    // The handle names follow the stored corners and not the screen. With the start at (300, 300)
    // and the end at (200, 200), tftLeftTop is the start corner, which the user sees at the bottom
    // right, and tftRightBottom is found near (200, 200). A handle reaches some pixels around its
    // point: (303, 297) and (196, 204) still count. Inside the box but off the handles the answer
    // is tftOther, with the cursor for moving.
    struct TCase {
        int X, Y;
        TZrKovraRectangeFocusType Type;
        TZrKovraCursor Cursor;
    };
    using F = TZrKovraRectangeFocusType;
    using C = TZrKovraCursor;
    for (const TCase& c :
         {TCase{303, 297, F::tftLeftTop, C::crSizeNWSE}, TCase{250, 300, F::tftMiddleTop, C::crSizeNS},
          TCase{200, 300, F::tftRightTop, C::crSizeNESW}, TCase{200, 250, F::tftRightMiddle, C::crSizeWE},
          TCase{196, 204, F::tftRightBottom, C::crSizeNWSE}, TCase{250, 250, F::tftOther, C::crSizeAll}}) {
        box.IsInFocusArea(c.X, c.Y, ft);
        EXPECT_EQ(ft, c.Type) << c.X << "," << c.Y;
        EXPECT_EQ(box.CursorShape(c.X, c.Y), c.Cursor) << c.X << "," << c.Y;
    }
    // A handle outside the rectangle still hits while selected.
    EXPECT_TRUE(box.IsInObjectRegion(304, 304));

    // A very small box gets a wider hit region, so that it can still be picked: at 2 by 3 pixels
    // it is hit two pixels left of its edge and missed at three. The unselected larger box above
    // is missed just one pixel outside.
    auto& tiny = add<TZrKovraChartBox>(100, 100, 102, 103);
    EXPECT_TRUE(tiny.IsInObjectRegion(98, 104));
    EXPECT_FALSE(tiny.IsInObjectRegion(97, 100));

    // A line has no area, so it is hit within a tolerance: five pixels below it counts and twenty
    // does not. The sizing cursor appears only once the line is selected.
    auto& line = add<TZrKovraChartLine>(100, 400, 300, 400);
    EXPECT_TRUE(line.IsInObjectRegion(200, 405));
    EXPECT_FALSE(line.IsInObjectRegion(200, 420));
    EXPECT_EQ(line.CursorShape(100, 400), C::crDefault);
    line.Selected = true;
    EXPECT_EQ(line.CursorShape(100, 400), C::crSizeAll);
}

TEST_F(ChartTools, TheArrowStartsAtTheMiddleOfTheBoxEdgeFacingTheTip) {
    // No chart or parent is set, as the start of the arrow depends on nothing but the corners and
    // the tip.
    TZrKovraChartArrowBox a;
    a.StartX = -5, a.EndX = 2;
    // (-5 + 2) / 2 is -3 / 2, which integer division makes -1; rounding down would give -2 and
    // shift the arrow by a pixel.
    EXPECT_EQ(a.ArrowStartX(), -1);  // truncated towards zero
    a.StartX = 10, a.EndX = 110, a.StartY = 100, a.EndY = 140;
    // A tip below the box, at 300, makes the arrow leave from the lower edge at 140; a tip above
    // it, at 20, from the upper edge at 100.
    a.ArrowEndY = 300;
    EXPECT_EQ(a.ArrowStartY(), 140);
    a.ArrowEndY = 20;
    EXPECT_EQ(a.ArrowStartY(), 100);
    // With the corners swapped the upper edge is still 100, so the choice must go by the smaller
    // and larger y and not by StartY and EndY.
    a.StartY = 140, a.EndY = 100;
    EXPECT_EQ(a.ArrowStartY(), 100);
}

TEST_F(ChartTools, GhostsStayInsideTheControlAndBandsInsideThePlot) {
    auto& box = add<TZrKovraChartBox>(100, 100, 200, 150);
    // The press is inside the box, so the whole box moves by (-550, 1880). Its x values would be
    // -450 and -350, and each is clamped by itself to 4, so the box loses its width instead of
    // leaving the control.
    drag(150, 120, -400, 2000);
    EXPECT_EQ(box.StartX, 4);
    EXPECT_EQ(box.EndX, 4);
    EXPECT_EQ(box.StartY, 596);
    EXPECT_TRUE(control.IsGraphDirty());

    auto& band = add<TZrKovraChartHorArea>(0, midY() - 10, 0, midY() + 10);
    // The band was given 0 for both x values; this call sets them to the edges of the plot. Only
    // the height of a horizontal band is the user's, and a drag far to the right must not change
    // its sides.
    band.AdjustPosition();
    drag(midX(), midY(), midX() + 300, 5000);
    EXPECT_EQ(band.StartX, control.GetPlotLeft());
    EXPECT_EQ(band.EndX, control.GetPlotRight());
    EXPECT_EQ(band.EndY, control.GetPlotBottom());
    EXPECT_GE(band.StartY, control.GetPlotTop());

    auto& vband = add<TZrKovraChartVerArea>(midX() - 10, 0, midX() + 10, 0);
    vband.AdjustPosition();
    // Pressed five pixels left of the middle, inside the band's twenty pixels. The sideways move
    // stops at the left edge of the plot, while top and bottom stay on the plot whatever the
    // vertical move.
    drag(midX() - 5, midY(), -900, -900);
    EXPECT_EQ(vband.StartX, control.GetPlotLeft());
    EXPECT_EQ(vband.StartY, control.GetPlotTop());
    EXPECT_EQ(vband.EndY, control.GetPlotBottom());
}

TEST_F(ChartTools, AHandleDraggedPastTheOppositeCornerStillHits) {
    auto& box = add<TZrKovraChartBox>(100, 100, 200, 150);
    // The flag turns the handles on for hit tests and the pointer names the control's selection,
    // so an object selected without a click needs both.
    box.Selected = true;
    control.SelectObject = &box;
    drag(100, 100, 300, 250);  // the left-top handle
    // The dragged corner goes past the fixed one at (200, 150) and the two are not swapped back:
    // the start is now the larger in x and y. Code that reads StartX and EndX must therefore not
    // assume an order, and (250, 200) is hit only because the test sorts them.
    EXPECT_EQ(box.StartX, 300);
    EXPECT_EQ(box.StartY, 250);
    EXPECT_EQ(box.EndX, 200);
    EXPECT_TRUE(box.IsInObjectRegion(250, 200));
    TZrKovraChartUserObject* hit = nullptr;
    EXPECT_TRUE(control.IsInUserObjectRegion(250, 200, hit));
    EXPECT_EQ(hit, &box);
}

TEST_F(ChartTools, AHorizontalLineMovesOnlyByItsMiddleHandle) {
    auto& line = add<TZrKovraChartHorLine>(0, midY(), 0, midY());
    line.AdjustPosition();
    const int y = midY();
    // Pressed on the line, but 20 pixels from its left end. The same 40 pixels of travel that move
    // the line from its middle leave it alone here.
    drag(control.GetPlotLeft() + 20, y, control.GetPlotLeft() + 20, y + 40);
    EXPECT_EQ(line.StartY, y);
    EXPECT_EQ(line.EndY, y);
    drag(midX(), y, midX(), y + 40);  // pressed: selects; the middle is a handle now
    EXPECT_EQ(line.StartY, y + 40);
    EXPECT_EQ(line.EndY, y + 40);
    EXPECT_EQ(line.StartX, control.GetPlotLeft());
}

TEST_F(ChartTools, BandsAndFullWidthLinesFollowThePlotAfterAResize) {
    auto& band = add<TZrKovraChartHorArea>(0, 200, 0, 240);
    auto& vline = add<TZrKovraChartVerLine>(300, 0, 300, 0);
    // The test never calls AdjustPosition itself, so the new bounds and the repaint must bring
    // both objects back onto the plot. The zeros given to add() would show if they did not.
    control.SetBounds(0, 0, 500, 400);
    control.RepaintAll(canvas, 0, 0, 500, 400);
    EXPECT_EQ(band.StartX, control.GetPlotLeft());
    EXPECT_EQ(band.EndX, control.GetPlotRight());
    EXPECT_LT(control.GetPlotRight(), 500);
    EXPECT_EQ(vline.StartY, control.GetPlotTop());
    EXPECT_EQ(vline.EndY, control.GetPlotBottom());
}

TEST_F(ChartTools, ToolsMakeTheirObjectsOnReleaseAndReturnToThePointer) {
    std::vector<T> changes;
    // Notes the tool as it is at the moment of the call, so the new type must be set before the
    // event fires. One click gives two entries: the tool chosen and the return to the pointer.
    control.OnToolBoxTypeChange = [&](void*) { changes.push_back(control.ToolBoxType()); };
    // A click with the box tool makes nothing.
    control.ExecuteAction(14);
    EXPECT_EQ(control.ToolBoxType(), T::osEmptyBox);
    control.MouseMove(200, 200);
    control.MouseDown(M::mbLeft, 200, 200);
    control.MouseUp(M::mbLeft, 200, 200);
    EXPECT_TRUE(control.ChartObjects.empty());
    EXPECT_EQ(control.ToolBoxType(), T::osNone);
    EXPECT_EQ(changes, (std::vector<T>{T::osEmptyBox, T::osNone}));

    // A click with the horizontal-line tool: full width at the click's height.
    control.ExecuteAction(19);
    control.MouseMove(300, 2);
    control.MouseDown(M::mbLeft, 300, 2);
    control.MouseUp(M::mbLeft, 300, 2);
    ASSERT_EQ(control.ChartObjects.size(), 1u);
    auto& h = *control.ChartObjects[0];
    EXPECT_EQ(h.GetType(), T::osHorLine);
    EXPECT_EQ(h.StartY, control.GetPlotTop());  // clamped to the plot
    EXPECT_EQ(h.StartX, control.GetPlotLeft());
    EXPECT_EQ(h.EndX, control.GetPlotRight());
    EXPECT_EQ(control.SelectObject, &h);

    // A vertical band dragged only sideways is not made.
    control.ExecuteAction(16);
    drag(200, 300, 350, 300);
    EXPECT_EQ(control.ChartObjects.size(), 1u);
    control.ExecuteAction(16);
    // Thirty pixels of height are enough for the band to be made. They decide nothing else, since
    // its top and bottom come from the plot; only the x values of the drag are kept.
    drag(200, 300, 350, 330);
    ASSERT_EQ(control.ChartObjects.size(), 2u);
    EXPECT_EQ(control.ChartObjects[1]->StartY, control.GetPlotTop());
    EXPECT_EQ(control.ChartObjects[1]->EndX, 350);

    // A filled ellipse and an arrow.
    control.ExecuteAction(44);
    drag(100, 100, 180, 160);
    control.ExecuteAction(13);
    drag(400, 100, 500, 180);
    ASSERT_EQ(control.ChartObjects.size(), 4u);
    EXPECT_EQ(control.ChartObjects[2]->GetType(), T::osFilledEllipse);
    // The arrow tool makes a plain line object with an arrow head, which is why the cast is to the
    // line class.
    EXPECT_EQ(static_cast<TZrKovraChartLine&>(*control.ChartObjects[3]).ArrowHeadStyle,
              TZrKovraArrowHeadStyle::ahsStarttoEndFilled);
    EXPECT_TRUE(control.IsGraphDirty());
}

TEST_F(ChartTools, ATextArrowDraggedDownHasAFortyPixelBoxAndItsEditorOpen) {
    control.ExecuteAction(11);
    drag(200, 150, 260, 250);
    ASSERT_EQ(control.ChartObjects.size(), 1u);
    auto& a = static_cast<TZrKovraChartArrowBox&>(*control.ChartObjects[0]);
    // The release point becomes the tip of the arrow and not a corner of the box. The box begins
    // at the press, so its bottom is 150 + 40 = 190 although the drag went down to 250.
    EXPECT_EQ(a.ArrowEndX, 260);
    EXPECT_EQ(a.ArrowEndY, 250);
    EXPECT_EQ(a.StartY, 150);
    EXPECT_EQ(a.EndY, 190);
    EXPECT_TRUE(a.IsEditting);
    ASSERT_EQ(host.Editors.size(), 1u);
    EXPECT_TRUE(host.Editors[0]->Visible);
    EXPECT_EQ(control.ToolBoxType(), T::osNone);
    // Dragging it while editing does not move it.
    control.MouseDown(M::mbLeft, 220, 170);
    // The press at (220, 170) was inside the box, so without the open editor these moves would
    // carry the box along.
    control.MouseMove(300, 300);
    control.MouseMove(320, 320);
    control.MouseUp(M::mbLeft, 320, 320);
    EXPECT_EQ(a.StartX, 200);
    EXPECT_EQ(a.StartY, 150);
}

TEST_F(ChartTools, TheEraserStaysWhileObjectsRemain) {
    add<TZrKovraChartBox>(100, 100, 200, 150);
    add<TZrKovraChartBox>(300, 100, 400, 150);
    control.ExecuteAction(9);
    EXPECT_EQ(host.Cursor, TZrKovraCursor::crErase);
    // The eraser acts on the press and looks under the press point itself, as no mouse move comes
    // first. A hit removes one object, a miss changes nothing, and the removal of the last object
    // gives the pointer back.
    control.MouseDown(M::mbLeft, 150, 120);
    control.MouseUp(M::mbLeft, 150, 120);
    EXPECT_EQ(control.ChartObjects.size(), 1u);
    EXPECT_EQ(control.ToolBoxType(), T::osErase);
    control.MouseDown(M::mbLeft, 10, 10);  // nothing there
    control.MouseUp(M::mbLeft, 10, 10);
    EXPECT_EQ(control.ToolBoxType(), T::osErase);
    control.MouseDown(M::mbLeft, 350, 120);
    control.MouseUp(M::mbLeft, 350, 120);
    EXPECT_TRUE(control.ChartObjects.empty());
    EXPECT_EQ(control.ToolBoxType(), T::osNone);
}

TEST_F(ChartTools, ARightClickWithASelectionOpensTheObjectMenuAnywhere) {
    add<TZrKovraChartBox>(100, 100, 200, 150);
    // Nothing is selected yet, so this opens the chart's menu. After the click on the box the next
    // right click is far outside it and still opens the object's menu: the selection decides, not
    // the place.
    control.MouseDown(M::mbRight, 500, 500);
    control.MouseDown(M::mbLeft, 150, 120);
    control.MouseUp(M::mbLeft, 150, 120);
    control.MouseDown(M::mbRight, 600, 400);
    EXPECT_EQ(host.Menus, (std::vector<std::string>{"chart 500,500", "object 600,400"}));
    // True means that the control has dealt with the double click itself, which it does only while
    // an object is selected.
    EXPECT_TRUE(control.DblClick());
    control.MouseDown(M::mbLeft, 700, 500);  // on nothing: the selection ends
    EXPECT_EQ(control.SelectObject, nullptr);
    EXPECT_FALSE(control.DblClick());  // the host's turn
}

TEST_F(ChartTools, TypedLinesGrowTheBoxDownwardsAndAfterEditFiresOnce) {
    int after = 0, before = 0;
    control.AfterEdit = [&](void*) { ++after; };
    control.BeforeEdit = [&](void*) { ++before; };
    control.ExecuteAction(10);
    drag(100, 100, 200, 120);
    ASSERT_EQ(host.Editors.size(), 1u);
    auto& t = static_cast<TZrKovraChartText&>(*control.ChartObjects[0]);
    TZrKovraMemoryEditor& e = *host.Editors[0];
    const int startBottom = t.EndY;
    // The memory editor stands in for typing: the lines are set, then the key event is raised by
    // hand, and the box takes its new height from that.
    e.SetLines({"one", "two", "three", "four"});
    e.OnKeyUp();
    const int grown = t.EndY;
    EXPECT_GT(grown, startBottom);
    e.SetLines({"one"});
    e.OnKeyUp();
    EXPECT_EQ(t.EndY, grown);  // deleting lines does not shrink it
    EXPECT_GE(before, 3);
    control.FinishEditting();
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(t.IsEditting);
    // Finishing hides the editor and does not destroy it, so the reference e can still be read
    // here.
    EXPECT_FALSE(e.Visible);
    // With no edit open this does nothing, so callers may finish at any time without a second
    // AfterEdit.
    control.FinishEditting();
    EXPECT_EQ(after, 1);
}

TEST_F(ChartTools, AToolChosenWhileEditingDropsAnEmptyText) {
    control.ExecuteAction(10);
    drag(100, 100, 200, 140);
    ASSERT_EQ(control.ChartObjects.size(), 1u);
    host.Editors[0]->SetLines({"   "});
    // Choosing a tool first ends the open edit. A text of blanks alone counts as empty and its
    // object is removed, so the selection has to be cleared with it or it would point at a deleted
    // object. The new tool is active afterwards.
    control.ExecuteAction(14);
    EXPECT_TRUE(control.ChartObjects.empty());
    EXPECT_EQ(control.SelectObject, nullptr);
    EXPECT_EQ(control.ToolBoxType(), T::osEmptyBox);
}

TEST_F(ChartTools, WithoutVisibleSeriesNothingTracksAndToolsDoNotChange) {
    for (auto& sc : control.Chart->SubCharts)
        for (auto& s : sc->Datas)
            s->Visible = false;
    // A marker value: a move that was tracked would overwrite it with 300.
    control.MouseX = 1;
    control.MouseMove(300, 300);
    EXPECT_EQ(control.MouseX, 1);
    EXPECT_TRUE(host.Hints.empty());
    control.ExecuteAction(14);
    EXPECT_EQ(control.ToolBoxType(), T::osNone);
    control.MouseDown(M::mbRight, 10, 10);
    EXPECT_EQ(host.Menus.size(), 1u);  // the chart menu still opens
}

TEST_F(ChartTools, TheHintShowsOncePerPointAndGoesWithTheTimer) {
    const TZrKovraSeries& gdp = *control.Chart->TopChart()->Datas[0];
    ASSERT_FALSE(gdp.LinePointList.empty());
    const gfx::Point p = gdp.LinePointList[2].P;
    control.MouseMove(p.x, p.y);
    ASSERT_EQ(host.Hints.size(), 1u);
    // rfind from position 0 matches only at the start, so this asks whether the hint begins with
    // the caption and value of the third point.
    EXPECT_EQ(host.Hints[0].rfind("GDP 3.00(", 0), 0u) << host.Hints[0];
    EXPECT_NE(host.Hints[0].find("@" + std::to_string(p.x) + "," + std::to_string(p.y + 20)), std::string::npos);
    control.MouseMove(p.x, p.y);
    EXPECT_EQ(host.Hints.size(), 1u);  // the same point: not shown again
    // Called directly in place of the timer, so the test does not wait. It hides the hint once.
    control.HintTimeout();
    EXPECT_EQ(host.Hides, 1);
    EXPECT_FALSE(control.IsHintShowing());
    control.MouseMove(5, 5);  // off every point
    EXPECT_EQ(control.LastHintData.VEndDate, 0);
}

}  // namespace
