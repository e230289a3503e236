// The drawing tools on the chart: presses, moves and releases as plain
// calls; rubber bands, new objects, selecting, dragging, erasing, editing.
#include <algorithm>
#include <cstdlib>

#include "kovra/chart/ZrKovraChartControl.h"

namespace kovra {

namespace {

using T = TZrKovraToolBoxType;

// These tools need a band with both width and height; createObjectOnRelease drops the release if
// either is zero.
bool isRectTool(T t) {
    return t == T::osText || t == T::osTextArrow || t == T::osEmptyBox || t == T::osFilledBox ||
           t == T::osEmptyEllipse || t == T::osFilledEllipse || t == T::osHorArea || t == T::osVerArea;
}
// These need only one of the two, since a line may be exactly level or upright.
bool isLineTool(T t) { return t == T::osLine || t == T::osArrow || t == T::osHorLine || t == T::osVerLine; }

}  // namespace

void TZrKovraChartControl::SetToolBoxType(TZrKovraToolBoxType AValue) {
    if (FToolBoxType == AValue)
        return;
    // The new value is stored before the event fires, so a handler that reads the tool sees the
    // new one. Setting the same tool again fires nothing.
    FToolBoxType = AValue;
    if (OnToolBoxTypeChange)
        OnToolBoxTypeChange(this);
}

bool TZrKovraChartControl::IsEditing() const {
    return std::any_of(ChartObjects.begin(), ChartObjects.end(), [](const auto& o) { return o->IsEditting; });
}

// AObject is null on a miss. On a hit it is a borrowed pointer, owned by ChartObjects and valid
// only until that object is deleted.
bool TZrKovraChartControl::IsInUserObjectRegion(int X, int Y, TZrKovraChartUserObject*& AObject) {
    AObject = nullptr;
    if (ChartObjects.empty())
        return false;
    // The list itself is reordered by level, and the walk from its end then makes the last object
    // in that order win where several overlap.
    SortObjectsByLevel();
    for (auto it = ChartObjects.rbegin(); it != ChartObjects.rend(); ++it)
        if ((*it)->IsInObjectRegion(X, Y)) {
            AObject = it->get();
            return true;
        }
    return false;
}

void TZrKovraChartControl::DeleteObject(TZrKovraChartUserObject* AObject) {
    if (!AObject)
        return;
    AObject->Draw();
    // The selection is cleared before the object is destroyed by the erase, or it would point at
    // freed memory. A caller's own pointer is dead after this call as well.
    if (SelectObject == AObject)
        SelectObject = nullptr;
    std::erase_if(ChartObjects, [&](const auto& o) { return o.get() == AObject; });
    FIsGraphDirty = true;
}

void TZrKovraChartControl::DeleteSelected() {
    if (SelectObject) {
        DeleteObject(SelectObject);
        SelectObject = nullptr;
    }
}

// Ends whatever the selection is doing: a running edit is closed, a plain selection is undone. In
// both cases nothing is selected afterwards, and without a selection the call changes nothing.
void TZrKovraChartControl::FinishEditting() {
    if (TZrKovraChartUserObject* o = SelectObject) {
        if (o->IsEditting) {
            try {
                o->UnEdit();
            } catch (const std::exception&) {
                // An edit that cannot end cleanly still ends.
            }
            IsMouseDown = false;
            // The flag still being set means that UnEdit did not complete the edit. This also
            // covers an UnEdit that threw before clearing it, so no half-edited object stays in
            // the list.
            if (o->IsEditting)
                DeleteObject(o);  // an empty text goes
        } else
            o->DoUnSelect();
    }
    SelectObject = nullptr;
}

bool TZrKovraChartControl::DblClick() {
    // The double click acts on the object that is already selected and does no hit test of its
    // own.
    if (!SelectObject)
        return false;
    SelectObject->Edit();
    return true;
}

void TZrKovraChartControl::SelectObjectAt(int X, int Y) {
    SortObjectsByLevel();
    for (auto it = ChartObjects.rbegin(); it != ChartObjects.rend(); ++it) {
        TZrKovraChartUserObject* o = it->get();
        if (!o->IsInObjectRegion(X, Y))
            continue;
        // The old selection is undone before the new one is made. If the same object is hit again
        // it is unselected and selected once more, so this order leaves it selected.
        if (SelectObject)
            SelectObject->DoUnSelect();
        // From here MouseMove treats the press as a drag of the selected object, until MouseUp
        // clears the flag.
        IsMouseDown = true;
        MouseDownX = X, MouseDownY = Y;
        setCursor(TZrKovraCursor::crSizeAll);
        MoveStartX = X, MoveStartY = Y;
        o->DoSelect();
        SelectObject = o;
        return;
    }
    // A press on empty ground closes a running edit or drops the selection.
    FinishEditting();
}

void TZrKovraChartControl::eraseAt(int X, int Y) {
    for (auto it = ChartObjects.rbegin(); it != ChartObjects.rend(); ++it)
        if ((*it)->IsInObjectRegion(X, Y)) {
            TZrKovraChartUserObject* o = it->get();
            if (SelectObject == o)
                SelectObject = nullptr;
            DeleteObject(o);
            // DeleteObject has taken an element out of ChartObjects, so the walk must not go on
            // with its iterator. One press therefore erases at most one object.
            break;
        }
    // With nothing left to erase the tool switches itself off.
    if (ChartObjects.empty() && IsChartAvailable()) {
        setCursor(TZrKovraCursor::crDefault);
        SetToolBoxType(T::osNone);
    }
}

void TZrKovraChartControl::MouseDown(TZrKovraMouseButton AButton, int X, int Y) {
    if (Host)
        Host->FocusHost();
    const bool available = IsChartAvailable();
    switch (FToolBoxType) {
        case T::osNone:
            if (AButton == TZrKovraMouseButton::mbRight) {
                MouseX = X, MouseY = Y;
                // Without a selection the chart's menu opens, after its actions are brought up to
                // date. With one the object's menu opens, and only while the chart is available.
                if (!SelectObject) {
                    UpdateActions();
                    if (Host)
                        Host->PopupChartMenu(X, Y);
                } else if (available && Host)
                    Host->PopupObjectMenu(X, Y);
            } else if (AButton == TZrKovraMouseButton::mbLeft && available)
                SelectObjectAt(X, Y);
            return;
        case T::osErase:
            if (AButton == TZrKovraMouseButton::mbLeft && available)
                eraseAt(X, Y);
            return;
        default:
            break;
    }
    if (!available)
        return;
    // A drawing tool starts with nothing selected, so an open edit is ended first, and a text
    // whose edit stays open is deleted as in FinishEditting.
    if (TZrKovraChartUserObject* o = SelectObject) {
        if (o->IsEditting) {
            o->UnEdit();
            IsMouseDown = false;
            if (o->IsEditting)
                DeleteObject(o);
        } else {
            o->Draw();
            o->Selected = false;
            o->Draw();
        }
        SelectObject = nullptr;
    }
    IsMouseDown = true;
    // The band starts at the position MouseMove stored last, not at X and Y, so a move to the
    // point has to be reported before the press.
    UserObjectStartX = MouseX, UserObjectStartY = MouseY;
    // Both ends at -1 mean that no band has been drawn yet; MouseMove and createObjectOnRelease
    // test for this.
    UserObjectEndX = UserObjectEndY = -1;
}

// Draws the band from the stored UserObject coordinates. MouseMove calls it once before changing
// them, which repeats the last shape exactly, and once after, so nothing may alter them between a
// draw and its repeat.
void TZrKovraChartControl::drawBand() {
    gfx::Canvas* c = Chart->Canvas;
    const int sx = UserObjectStartX, sy = UserObjectStartY, ex = UserObjectEndX, ey = UserObjectEndY;
    const auto& bottom = *Chart->BottomAxis;
    switch (FToolBoxType) {
        case T::osText:
        case T::osTextArrow:
        case T::osEmptyBox:
        case T::osFilledBox:
            TZrKovraChartUserObject::DrawDashRect(c, *this, sx, ex, sy, ey);
            break;
        case T::osEmptyEllipse:
        case T::osFilledEllipse:
            TZrKovraChartUserObject::DrawDashEllipse(c, *this, sx, ex, sy, ey);
            break;
        case T::osHorArea:
            // Only the mouse's y counts here, as the area runs from axis to axis. For the upright
            // area below it is only x.
            TZrKovraChartUserObject::DrawDashRect(c, *this, bottom.LeftAxisX, bottom.RightAxisX, sy, ey);
            break;
        case T::osVerArea:
            TZrKovraChartUserObject::DrawDashRect(c, *this, sx, ex, Chart->TopAxis->AxisY, bottom.AxisY);
            break;
        case T::osLine:
        case T::osArrow:
        case T::osHorLine:
        case T::osVerLine:
            TZrKovraChartUserObject::DrawDashLine(c, *this, sx, ex, sy, ey);
            break;
        default:
            break;
    }
}

void TZrKovraChartControl::MouseMove(int X, int Y) {
    if (!IsChartAvailable())
        return;
    // The position is kept 5 inside the host's right and bottom edges: in a host 600 wide an X of
    // 598 becomes 595. Without a host the 5 is added first, so the limits are the control's own
    // Width and Height.
    const gfx::Size host = Host ? Host->HostClientSize() : gfx::Size{Width + 5, Height + 5};
    MouseX = std::min(X, host.cx - 5);
    MouseY = std::min(Y, host.cy - 5);
    const int mx = MouseX, my = MouseY;
    // One end different from -1 is enough, because a horizontal area moves only EndY and a
    // vertical one only EndX. It is read before the switch below changes the ends.
    const bool banding = UserObjectEndX != -1 || UserObjectEndY != -1;
    TZrKovraChartUserObject* hit = nullptr;
    switch (FToolBoxType) {
        case T::osNone:
            if (IsMouseDown) {
                // An object in edit is not dragged, even with the button down.
                if (SelectObject && !SelectObject->IsEditting)
                    SelectObject->HandleMouseMove();
            } else if (IsInUserObjectRegion(X, Y, hit)) {
                setCursor(hit->CursorShape(X, Y));
            } else {
                setCursor(TZrKovraCursor::crDefault);
                showHintAt(X, Y);
            }
            return;
        case T::osErase:
            return;
        default:
            break;
    }
    // With no button down only the cursor changes: it shows whether the selected object under the
    // mouse fits the current tool, and is a cross otherwise.
    if (!IsMouseDown) {
        TZrKovraCursor cursor = TZrKovraCursor::crCross;
        if (SelectObject && SelectObject->IsInObjectRegion(X, Y)) {
            if ((FToolBoxType == T::osHorArea && dynamic_cast<TZrKovraChartHorArea*>(SelectObject)) ||
                (FToolBoxType == T::osVerArea && dynamic_cast<TZrKovraChartVerArea*>(SelectObject)))
                cursor = TZrKovraCursor::crSizeAll;
            else if (isRectTool(FToolBoxType) && FToolBoxType != T::osHorArea && FToolBoxType != T::osVerArea &&
                     isTextObjectPtr(SelectObject))
                cursor = TZrKovraCursor::crIBeam;
        }
        setCursor(cursor);
        return;
    }
    setCursor(TZrKovraCursor::crSizeAll);
    if (banding)
        drawBand();
    const auto& bottom = *Chart->BottomAxis;
    switch (FToolBoxType) {
        case T::osHorArea:
            UserObjectEndY = my;
            break;
        case T::osVerArea:
            UserObjectEndX = mx;
            break;
        case T::osHorLine:
            // The start is moved along with the end, so the line follows the mouse over the full
            // width instead of stretching from the press point.
            UserObjectStartX = bottom.LeftAxisX, UserObjectEndX = bottom.RightAxisX;
            UserObjectStartY = UserObjectEndY = ClampToPlotY(my);
            break;
        case T::osVerLine:
            UserObjectStartX = UserObjectEndX = ClampToPlotX(mx);
            UserObjectStartY = Chart->TopAxis->AxisY, UserObjectEndY = bottom.AxisY;
            break;
        default:
            UserObjectEndX = ClampToControlX(mx), UserObjectEndY = ClampToControlY(my);
            break;
    }
    drawBand();
}

bool TZrKovraChartControl::isTextObjectPtr(const TZrKovraChartUserObject* AObject) {
    // The cast gives null for a null pointer, so that answers false. An arrow box counts as text,
    // since its class derives from TZrKovraChartText.
    return dynamic_cast<const TZrKovraChartText*>(AObject) != nullptr;
}

void TZrKovraChartControl::MouseUp(TZrKovraMouseButton, int, int) {
    if (!IsChartAvailable())
        return;
    switch (FToolBoxType) {
        case T::osNone:
            // Only a real move marks the graph dirty and is committed; a click that just selects
            // does neither.
            if (IsMouseDown && SelectObject && SelectObject->HasMoved) {
                FIsGraphDirty = true;
                SelectObject->HasMoved = false;
                SelectObject->CommitMove();
            }
            setCursor(TZrKovraCursor::crDefault);
            IsMouseDown = false;
            return;
        case T::osErase:
            if (ChartObjects.empty()) {
                setCursor(TZrKovraCursor::crDefault);
                SetToolBoxType(T::osNone);
            }
            return;
        default:
            break;
    }
    // The object is made before the tool is reset, because its kind is read from FToolBoxType. The
    // tool returns to osNone even if nothing was made, so each choice of a tool serves for one
    // release.
    createObjectOnRelease();
    setCursor(TZrKovraCursor::crDefault);
    SetToolBoxType(T::osNone);
}

void TZrKovraChartControl::createObjectOnRelease() {
    // A release without a press that started a band makes nothing.
    if (!IsMouseDown)
        return;
    setCursor(TZrKovraCursor::crCross);
    const T tool = FToolBoxType;
    const bool banding = UserObjectEndX != -1 || UserObjectEndY != -1;
    if (banding)
        drawBand();
    // Cleared before the early returns below, so a band that is too small does not leave the
    // control in a drag.
    IsMouseDown = false;
    const int mx = MouseX, my = MouseY;
    const auto& bottom = *Chart->BottomAxis;
    // These are references to the members, so the corrections below also change the stored band.
    int& sx = UserObjectStartX;
    int& sy = UserObjectStartY;
    int& ex = UserObjectEndX;
    int& ey = UserObjectEndY;
    switch (tool) {
        case T::osText:
            // A text keeps the ends of the last MouseMove. After a click without a move they are
            // still -1, and the test below drops it.
            break;
        case T::osHorArea:
            ex = bottom.RightAxisX, ey = std::min(my, bottom.AxisY);
            break;
        case T::osVerArea:
            ex = ClampToControlX(mx), ey = std::min(my, bottom.AxisY);
            break;
        case T::osHorLine:
            sy = ey = ClampToPlotY(my);
            break;
        case T::osVerLine:
            sx = ex = ClampToPlotX(mx);
            break;
        default:
            ex = ClampToControlX(mx), ey = ClampToControlY(my);
            break;
    }
    // A box pressed at 50, 60 and released at 50, 90 has no width and is dropped.
    if (isRectTool(tool) && (ex == sx || ey == sy || (ex == -1 && ey == -1)))
        return;
    // The same press and release makes a line, and only a release on the starting point is
    // dropped. A full-width or full-height line needs no drag, as one end is still -1 while the
    // other was just set.
    if (isLineTool(tool) && ((ex == sx && ey == sy) || (ex == -1 && ey == -1)))
        return;
    std::unique_ptr<TZrKovraChartUserObject> made;
    // A borrowed second pointer to the object in made, needed because ShowEdit is called on the
    // text type.
    TZrKovraChartText* text = nullptr;
    switch (tool) {
        case T::osText: {
            auto t = std::make_unique<TZrKovraChartText>();
            text = t.get();
            made = std::move(t);
            break;
        }
        case T::osTextArrow: {
            auto a = std::make_unique<TZrKovraChartArrowBox>();
            text = a.get();
            made = std::move(a);
            break;
        }
        case T::osLine:
        case T::osArrow:
            made = std::make_unique<TZrKovraChartLine>();
            break;
        case T::osEmptyBox:
        case T::osFilledBox:
            made = std::make_unique<TZrKovraChartBox>();
            break;
        case T::osEmptyEllipse:
        case T::osFilledEllipse:
            made = std::make_unique<TZrKovraChartEllipse>();
            break;
        case T::osHorArea:
            made = std::make_unique<TZrKovraChartHorArea>();
            break;
        case T::osVerArea:
            made = std::make_unique<TZrKovraChartVerArea>();
            break;
        case T::osHorLine:
            made = std::make_unique<TZrKovraChartHorLine>();
            break;
        case T::osVerLine:
            made = std::make_unique<TZrKovraChartVerLine>();
            break;
        default:
            return;
    }
    // The reference outlives the move into ChartObjects below, since only the owning pointer moves
    // and not the object.
    TZrKovraChartUserObject& o = *made;
    o.Chart = Chart.get();
    o.Parent = this;
    o.Selected = true;
    switch (tool) {
        case T::osText:
            o.IsEditting = true;
            o.StartX = sx, o.StartY = sy, o.EndX = ex, o.EndY = ey;
            o.Draw();
            text->ShowEdit(o.StartX, o.StartY, o.EndX, o.EndY);
            break;
        case T::osTextArrow: {
            auto& a = static_cast<TZrKovraChartArrowBox&>(o);
            a.IsEditting = true;
            a.StartX = sx, a.StartY = sy, a.EndX = ex;
            // The text box is at most 40 high and grows towards the release point, while the arrow
            // reaches all the way. From y 100 to 200 the box ends at 140 and the arrow at 200;
            // from 200 to 100 the box ends at 160.
            const int h = std::min(std::abs(sy - ey), 40);
            a.EndY = sy >= ey ? sy - h : sy + h;
            a.ArrowEndX = ex, a.ArrowEndY = ey;
            a.Draw();
            text->ShowEdit(a.StartX, a.StartY, a.EndX, a.EndY);
            break;
        }
        case T::osArrow:
            static_cast<TZrKovraChartLine&>(o).ArrowHeadStyle = TZrKovraArrowHeadStyle::ahsStarttoEndFilled;
            [[fallthrough]];
        case T::osLine:
            o.StartX = sx, o.StartY = sy, o.EndX = ex, o.EndY = ey;
            break;
        case T::osEmptyBox:
        case T::osFilledBox:
        case T::osEmptyEllipse:
        case T::osFilledEllipse:
            // Ellipses take this path too, so the cast holds only while their class derives from
            // TZrKovraChartBox.
            static_cast<TZrKovraChartBox&>(o).IsFilled = tool == T::osFilledBox || tool == T::osFilledEllipse;
            o.StartX = sx, o.StartY = sy, o.EndX = ex, o.EndY = ey;
            break;
        case T::osHorArea:
            // The x values of the band are replaced by the plot's edges; only sy and ey come from
            // the mouse.
            o.StartX = GetPlotLeft(), o.EndX = GetPlotRight(), o.StartY = sy, o.EndY = ey;
            break;
        case T::osVerArea:
            o.StartX = sx, o.EndX = ex, o.StartY = GetPlotTop(), o.EndY = GetPlotBottom();
            break;
        case T::osHorLine:
            o.StartX = GetPlotLeft(), o.EndX = GetPlotRight(), o.StartY = o.EndY = sy;
            break;
        case T::osVerLine:
            o.StartY = GetPlotTop(), o.EndY = GetPlotBottom(), o.StartX = o.EndX = sx;
            break;
        default:
            break;
    }
    // The two text kinds were already drawn above, before their edit opened.
    if (tool != T::osText && tool != T::osTextArrow)
        o.Draw();
    if (SelectObject)
        SelectObject->DoUnSelect();
    SelectObject = &o;
    // ChartObjects owns the object from here on, and SelectObject merely points to it.
    ChartObjects.push_back(std::move(made));
    FIsGraphDirty = true;
}

void TZrKovraChartControl::toolAction(TZrKovraToolBoxType ATool, TZrKovraCursor ACursor, bool AFinish,
                                      bool ASetCursor) {
    // The edit is finished even when the chart is not available; only the change of cursor and
    // tool depends on that.
    if (AFinish)
        FinishEditting();
    if (!IsChartAvailable())
        return;
    if (ASetCursor)
        setCursor(ACursor);
    SetToolBoxType(ATool);
}

}  // namespace kovra
