// The drawing objects: streams, XOR pictures, hit and handle tests, cursor
// shapes, ghost positions while dragging, and text editing.
#include "kovra/chart/ZrKovraChartUserObject.h"

#include <algorithm>
#include <cstdlib>

#include "core/contracts/ZrExceptions.h"
#include "kovra/chart/ZrKovraChartControl.h"

namespace kovra {

using namespace chartstream;

namespace {

// On a white target an exclusive-or copy shows the complement of a mark's colour: 0xFFFFFF xor
// 0x00FFFF leaves 0xFF0000.
constexpr gfx::Color kUoYellow = 0x00FFFF;
constexpr gfx::Color kUoRed = 0x0000FF;
constexpr gfx::Color kUoWhite = 0xFFFFFF;
// A handle reaches 4 pixels out from its centre, so this margin just holds the handles on a box's
// edges. Enlarge the two together.
constexpr int kBoxMargin = 4;
constexpr int kLineMargin = 5;

// Corners may arrive in either order, since a drag can pull one side past the other. Code that
// needs a real left and top goes through here.
TKovraRect normalised(int SX, int SY, int EX, int EY) {
    return {std::min(SX, EX), std::min(SY, EY), std::max(SX, EX), std::max(SY, EY)};
}

// On a white background the exclusive-or copy gives the wanted colour back: black becomes 0xFFFFFF
// in the picture, and 0xFFFFFF xor 0xFFFFFF is 0 again on the target.
TColor xorWhite(TColor c) { return XorColor(c, clWhite); }

// AMax is the highest enumerator, not their number: the three box types 0 to 2 pass 2. A new
// enumerator at the end of an enum needs its limit raised where it is loaded.
std::uint8_t enumByte(TZrKovraChartReader& AIn, std::uint8_t AMax, const char* AWhat) { return AIn.Enum(AMax, AWhat); }

}  // namespace

// --- user object --------------------------------------------------------------

TZrKovraChartUserObject::TZrKovraChartUserObject() = default;

// The order is the file format, with both X values ahead of both Y values, and LoadFromStream must
// read it the same way. Selection, ghost position and edit state are not written.
void TZrKovraChartUserObject::SaveToStream(std::string& AOut) const {
    TZrKovraChartObject::SaveToStream(AOut);
    WriteInteger(AOut, Level);
    WriteInteger(AOut, StartX);
    WriteInteger(AOut, EndX);
    WriteInteger(AOut, StartY);
    WriteInteger(AOut, EndY);
}

void TZrKovraChartUserObject::LoadFromStream(TZrKovraChartReader& AIn) {
    TZrKovraChartObject::LoadFromStream(AIn);
    Level = AIn.Integer();
    StartX = AIn.Integer();
    EndX = AIn.Integer();
    StartY = AIn.Integer();
    EndY = AIn.Integer();
}

// Both limits are inclusive. The check keeps pictures bounded: a box from -64 to 8192 needs 8256 +
// 1 + 8 = 8265 pixels across.
bool TZrKovraChartUserObject::OnPage() const {
    return KovraOnPage(StartX) && KovraOnPage(EndX) && KovraOnPage(StartY) && KovraOnPage(EndY);
}

void TZrKovraChartUserObject::Paint() {
    if (!Chart || !Chart->Canvas)
        return;
    try {
        // Bands and full-width lines take their fixed sides from the plot here, so it has to come
        // before the corners are passed on.
        AdjustPosition();
        PaintOnCanvas(*Chart->Canvas, StartX, StartY, EndX, EndY);
    } catch (const std::exception&) {
        // An object that cannot be drawn is simply not shown.
    }
}

// Paint is virtual, so a type with its own Paint is toggled by that version.
void TZrKovraChartUserObject::Draw() { Paint(); }

bool TZrKovraChartUserObject::IsInObjectRegion(int X, int Y) {
    if (IsPointInRect(X, Y, normalised(StartX, StartY, EndX, EndY)))
        return true;
    // A tiny object would be hard to hit by its rectangle alone. With corners (10,10) and (12,12),
    // the point (8,8) lies outside but within 4 pixels of both corners, so it counts as a hit.
    return std::abs(StartX - EndX) <= 4 && std::abs(StartY - EndY) <= 4 && IsNearPoint(X, Y, StartX, StartY) &&
           IsNearPoint(X, Y, EndX, EndY);
}

void TZrKovraChartUserObject::PaintOnCanvas(gfx::Canvas& ACanvas, int SX, int SY, int EX, int EY) {
    DrawObject(ACanvas, true, SX, SY, EX, EY);
}

// Shifts both corners by the pointer's travel since the drag began, measured from StartX to EndY
// and not from the last ghost, so clamping in one step does not add up over later steps. Parent
// must be set.
void TZrKovraChartUserObject::wholeMove() {
    const TZrKovraChartControl& c = *Parent;
    const int dx = c.MoveEndX - c.MoveStartX, dy = c.MoveEndY - c.MoveStartY;
    IllusiveStartX = c.ClampToControlX(StartX + dx);
    IllusiveEndX = c.ClampToControlX(EndX + dx);
    IllusiveStartY = c.ClampToControlY(StartY + dy);
    IllusiveEndY = c.ClampToControlY(EndY + dy);
}

void TZrKovraChartUserObject::UpdateIllusivePosition() {
    HasMoved = true;
    wholeMove();
}

// The ghost is a toggle: paint it at its old place to remove it, move it, then paint it at the new
// one. The removing paint must come before the Illusive values change, or the old ghost stays on
// the canvas.
void TZrKovraChartUserObject::HandleMouseMove() {
    gfx::Canvas* canvas = Chart ? Chart->Canvas : nullptr;
    if (HasMoved && canvas)
        PaintOnCanvas(*canvas, IllusiveStartX, IllusiveStartY, IllusiveEndX, IllusiveEndY);
    // UpdateIllusivePosition reads these, so they are set before it runs.
    Parent->MoveEndX = Parent->MouseX;
    Parent->MoveEndY = Parent->MouseY;
    if (HasMoved) {
        UpdateIllusivePosition();
        if (canvas)
            PaintOnCanvas(*canvas, IllusiveStartX, IllusiveStartY, IllusiveEndX, IllusiveEndY);
    } else {
        // The first step only places the ghost on the object's own corners and paints nothing. The
        // object's picture already stands there, so the next step's removing paint takes away the
        // object itself and the ghost replaces it.
        HasMoved = true;
        IllusiveStartX = StartX, IllusiveStartY = StartY, IllusiveEndX = EndX, IllusiveEndY = EndY;
    }
    Parent->SetDirty();
}

// Needs a ghost that HandleMouseMove has already placed. The Illusive values start at 0, so a
// commit without a drag would collapse a new object to the origin. HasMoved is left as it is.
void TZrKovraChartUserObject::CommitMove() {
    StartX = IllusiveStartX, StartY = IllusiveStartY, EndX = IllusiveEndX, EndY = IllusiveEndY;
}

// The first Draw removes the object in its old look and the second shows it in the new one.
// Selected must change between them: set earlier, the first Draw would toggle handles that were
// never there and leave them behind.
void TZrKovraChartUserObject::Edit() {
    Draw();
    Selected = true;
    Draw();
}

void TZrKovraChartUserObject::UnEdit() {
    Draw();
    Selected = false;
    Draw();
}

// Toggles the look as Edit does, and also records this object as the control's selection.
void TZrKovraChartUserObject::DoSelect() {
    Draw();
    Selected = true;
    Draw();
    if (Parent)
        Parent->SelectObject = this;
}

void TZrKovraChartUserObject::DoUnSelect() {
    Draw();
    Selected = false;
    Draw();
    // Clears the control's selection whichever object it names, so when the selection passes from
    // one object to another, the old one must be unselected before the new one is selected.
    if (Parent)
        Parent->SelectObject = nullptr;
}

// The tolerance is a square, not a circle: 9 by 9 pixels around the point, the same reach as a
// drawn handle.
bool TZrKovraChartUserObject::IsNearPoint(int X, int Y, int PX, int PY) {
    return std::abs(X - PX) <= 4 && std::abs(Y - PY) <= 4;
}

void TZrKovraChartUserObject::DrawHandle(gfx::Canvas& ACanvas, int X, int Y) {
    const gfx::Rect r{X - 4, Y - 4, X + 4, Y + 4};
    ACanvas.fillRect(r, gfx::Brush::solid(kUoRed));
    ACanvas.frameRect(r, gfx::Brush::solid(kUoWhite));
}

// Without a Parent there is no canvas. Callers then leave their picture black, and copying black
// by exclusive-or changes nothing on the target.
std::unique_ptr<gfx::Canvas> TZrKovraChartUserObject::canvasFor(gfx::Bitmap& ABitmap) const {
    return Parent ? Parent->MakeCanvas(ABitmap) : nullptr;
}

void TZrKovraChartUserObject::xorCopy(gfx::Canvas& ATarget, const gfx::Bitmap& APicture, int X, int Y, int W, int H,
                                      int SX, int SY) const {
    // SrcInvert stores target xor source, so the picture's black pixels leave the target
    // untouched. SX and SY are the first pixel taken from the picture.
    ATarget.blit({X, Y, X + W, Y + H}, APicture, {SX, SY}, gfx::Rop3::SrcInvert);
}

namespace {

// A black bitmap with a yellow dash-dot-dot pen, XOR-copied: the rubber bands.
template <class F>
void dashBand(gfx::Canvas* ACanvas, TZrKovraChartControl& AControl, int ALeft, int ARight, int ATop, int ABottom,
              F&& ADraw) {
    if (!ACanvas)
        return;
    // Both ends belong to the band, hence the + 1: from 10 to 14 is 5 pixels. A band of no extent
    // still gets a picture of 1 by 1.
    const int w = std::abs(ARight - ALeft) + 1, h = std::abs(ABottom - ATop) + 1;
    gfx::Bitmap picture(w, h, 0);
    if (auto c = AControl.MakeCanvas(picture)) {
        c->setPen({gfx::PenStyle::DashDotDot, 1, kUoYellow});
        c->setBrush(gfx::Brush::null());
        ADraw(*c, w, h);
    }
    // The pointer may be dragged left or up from its start, so the copy begins at the smaller
    // coordinate of each pair.
    const int x = std::min(ALeft, ARight), y = std::min(ATop, ABottom);
    ACanvas->blit({x, y, x + w, y + h}, picture, {0, 0}, gfx::Rop3::SrcInvert);
}

}  // namespace

// Mind the parameter order: both X values first, then both Y values. A second call with the same
// values removes the band.
void TZrKovraChartUserObject::DrawDashRect(gfx::Canvas* ACanvas, TZrKovraChartControl& AControl, int ALeft, int ARight,
                                           int ATop, int ABottom) {
    dashBand(ACanvas, AControl, ALeft, ARight, ATop, ABottom, [](gfx::Canvas& c, int w, int h) {
        // The first point is repeated to close the outline, and w - 1 and h - 1 are the picture's
        // last pixels.
        const gfx::Point pts[5] = {{0, 0}, {0, h - 1}, {w - 1, h - 1}, {w - 1, 0}, {0, 0}};
        c.polyline(pts);
    });
}

void TZrKovraChartUserObject::DrawDashLine(gfx::Canvas* ACanvas, TZrKovraChartControl& AControl, int ALeft, int ARight,
                                           int ATop, int ABottom) {
    const int x0 = std::min(ALeft, ARight), y0 = std::min(ATop, ABottom);
    dashBand(ACanvas, AControl, ALeft, ARight, ATop, ABottom, [&](gfx::Canvas& c, int, int) {
        // The ends are moved into the picture without being sorted, which keeps the slope. From
        // (30,5) to (10,25) the origin is (10,5) and the line runs from (20,0) to (0,20).
        const gfx::Point pts[2] = {{ALeft - x0, ATop - y0}, {ARight - x0, ABottom - y0}};
        c.polyline(pts);
    });
}

void TZrKovraChartUserObject::DrawDashEllipse(gfx::Canvas* ACanvas, TZrKovraChartControl& AControl, int ALeft,
                                              int ARight, int ATop, int ABottom) {
    dashBand(ACanvas, AControl, ALeft, ARight, ATop, ABottom, [](gfx::Canvas& c, int w, int h) {
        c.ellipse({0, 0, w - 1, h - 1});
    });
}

// --- box ---------------------------------------------------------------------------

TZrKovraChartBox::TZrKovraChartBox() { IsInGraphFront = true; }

// Written after the base part and read back in the same order. Each enum takes one byte.
void TZrKovraChartBox::SaveToStream(std::string& AOut) const {
    TZrKovraChartUserObject::SaveToStream(AOut);
    WriteBool(AOut, IsFilled);
    WriteInteger(AOut, FilledColor);
    WriteByte(AOut, static_cast<std::uint8_t>(PatternStyle));
    WriteInteger(AOut, PatternColor);
    WriteBool(AOut, IsBorder);
    WriteInteger(AOut, BorderColor);
    WriteInteger(AOut, BorderWidth);
    WriteByte(AOut, static_cast<std::uint8_t>(BoxType));
}

void TZrKovraChartBox::LoadFromStream(TZrKovraChartReader& AIn) {
    TZrKovraChartUserObject::LoadFromStream(AIn);
    IsFilled = AIn.Bool();
    FilledColor = AIn.Integer();
    PatternStyle = static_cast<TZrKovraPatternStyle>(enumByte(AIn, 6, "pattern style"));
    PatternColor = AIn.Integer();
    IsBorder = AIn.Bool();
    BorderColor = AIn.Integer();
    BorderWidth = AIn.Integer();
    BoxType = static_cast<TZrKovraBoxType>(enumByte(AIn, 2, "box type"));
}

// AType is written on every path, and is tftOther when the result is false. An unselected box, or
// one whose text is being edited, has no handles to grab.
bool TZrKovraChartBox::IsInFocusArea(int X, int Y, TZrKovraRectangeFocusType& AType) const {
    AType = TZrKovraRectangeFocusType::tftOther;
    if (!Selected || IsEditting)
        return false;
    const int mx = (StartX + EndX) / 2, my = (StartY + EndY) / 2;
    // The points stand in the order of TZrKovraRectangeFocusType, because the index is cast to
    // that type below. On a small box where handles overlap, the earlier entry wins, so the left
    // top corner comes first.
    const int pts[8][2] = {{StartX, StartY}, {mx, StartY}, {EndX, StartY}, {EndX, my},
                           {EndX, EndY},     {mx, EndY},   {StartX, EndY}, {StartX, my}};
    for (int i = 0; i < 8; ++i)
        if (IsNearPoint(X, Y, pts[i][0], pts[i][1])) {
            AType = static_cast<TZrKovraRectangeFocusType>(i);
            return true;
        }
    return false;
}

TZrKovraRectangeFocusType TZrKovraChartBox::handleAt(int X, int Y) const {
    // Needs no starting value, since IsInFocusArea sets it before anything else, and its result
    // can be ignored for the same reason.
    TZrKovraRectangeFocusType t;
    IsInFocusArea(X, Y, t);
    return t;
}

bool TZrKovraChartBox::IsInObjectRegion(int X, int Y) {
    TZrKovraRectangeFocusType t;
    // The handles stick out 4 pixels beyond the rectangle, so they are tested first. Otherwise
    // their outer half could not be grabbed.
    if (Selected && IsInFocusArea(X, Y, t))
        return true;
    return TZrKovraChartUserObject::IsInObjectRegion(X, Y);
}

void TZrKovraChartBox::illusiveForHandle(TZrKovraChartUserObject& o, TZrKovraRectangeFocusType AHandle) {
    const TZrKovraChartControl& c = *o.Parent;
    // A grabbed side goes to the pointer itself, not by the distance travelled as in wholeMove.
    const int cx = c.ClampToControlX(c.MouseX), cy = c.ClampToControlY(c.MouseY);
    // Starts from the object's own corners, so sides the handle does not control stay put. Sides
    // may cross: with X from 10 to 50 and the left one pulled to 70, the ghost runs from 70 to 50
    // and is sorted only when drawn.
    o.IllusiveStartX = o.StartX, o.IllusiveEndX = o.EndX, o.IllusiveStartY = o.StartY, o.IllusiveEndY = o.EndY;
    using F = TZrKovraRectangeFocusType;
    switch (AHandle) {
        case F::tftLeftTop:
            o.IllusiveStartX = cx, o.IllusiveStartY = cy;
            break;
        case F::tftMiddleTop:
            o.IllusiveStartY = cy;
            break;
        case F::tftRightTop:
            o.IllusiveEndX = cx, o.IllusiveStartY = cy;
            break;
        case F::tftRightMiddle:
            o.IllusiveEndX = cx;
            break;
        case F::tftRightBottom:
            o.IllusiveEndX = cx, o.IllusiveEndY = cy;
            break;
        case F::tftMiddleBottom:
            o.IllusiveEndY = cy;
            break;
        case F::tftLeftBottom:
            o.IllusiveStartX = cx, o.IllusiveEndY = cy;
            break;
        case F::tftLeftMiddle:
            o.IllusiveStartX = cx;
            break;
        case F::tftOther:
            break;
    }
}

void TZrKovraChartBox::UpdateIllusivePosition() {
    HasMoved = true;
    // The handle is looked up at the press point against the committed corners, which do not
    // change before CommitMove. Looking under the moving pointer instead would lose the handle as
    // soon as the pointer left it.
    FT = handleAt(Parent->MouseDownX, Parent->MouseDownY);
    if (FT == TZrKovraRectangeFocusType::tftOther)
        wholeMove();
    else
        illusiveForHandle(*this, FT);
}

TZrKovraCursor TZrKovraChartBox::CursorShape(int X, int Y) {
    using F = TZrKovraRectangeFocusType;
    // Needed as a case of its own: while editing, handleAt reports tftOther, which would end in
    // the move cursor below.
    if (IsEditting)
        return TZrKovraCursor::crDefault;
    switch (handleAt(X, Y)) {
        case F::tftLeftTop:
        case F::tftRightBottom:
            return TZrKovraCursor::crSizeNWSE;
        case F::tftMiddleTop:
        case F::tftMiddleBottom:
            return TZrKovraCursor::crSizeNS;
        case F::tftRightTop:
        case F::tftLeftBottom:
            return TZrKovraCursor::crSizeNESW;
        case F::tftRightMiddle:
        case F::tftLeftMiddle:
            return TZrKovraCursor::crSizeWE;
        case F::tftOther:
            break;
    }
    // Reached when no handle is hit, which includes every point of an unselected box.
    return TZrKovraCursor::crSizeAll;
}

void TZrKovraChartBox::drawShape(gfx::Canvas& p, int W, int H) {
    const int m = kBoxMargin;
    // Over a fill, the pattern is given relative to the fill colour; without one, relative to
    // white like the other colours.
    const TColor pattern = IsFilled ? XorColor(PatternColor, FilledColor) : xorWhite(PatternColor);
    // The box spans W - 2m pixels from m: its right and bottom sides are the
    // last of them (the handles sit there too), inside what is copied out.
    DrawBox(p, m, m, W - m - 1, H - m - 1, IsFilled, xorWhite(FilledColor), PatternStyle, pattern, IsBorder,
            xorWhite(BorderColor), BorderWidth, false);
}

void TZrKovraChartBox::drawMarks(gfx::Canvas& p, int W, int H) const {
    const int m = kBoxMargin;
    // A box without a border gets a thin outline while selected, so that its extent can be seen.
    if (!IsBorder) {
        p.setPen({gfx::PenStyle::DashDot, 1, kUoYellow});
        const gfx::Point pts[5] = {{m, m}, {W - m - 1, m}, {W - m - 1, H - m - 1}, {m, H - m - 1}, {m, m}};
        p.polyline(pts);
    }
    if (IsEditting)
        return;
    // Matches the points IsInFocusArea tests. For a box from 10 to 50, W is 49 and mx is 24, which
    // is 20 pixels past the margin, just as (10 + 50) / 2 is 20 pixels past 10.
    const int mx = (W - 1) / 2, my = (H - 1) / 2, r = W - m - 1, b = H - m - 1;
    // Shows only handles that do something: a horizontal band gets top and bottom, a vertical band
    // left and right. Text objects get all eight whatever their BoxType.
    const bool text = dynamic_cast<const TZrKovraChartText*>(this) != nullptr;
    const bool corners = text || BoxType == TZrKovraBoxType::btNormal;
    const bool sides = text || BoxType != TZrKovraBoxType::btHor;
    const bool tops = text || BoxType != TZrKovraBoxType::btVer;
    if (corners) {
        DrawHandle(p, m, m), DrawHandle(p, r, m), DrawHandle(p, r, b), DrawHandle(p, m, b);
    }
    if (tops)
        DrawHandle(p, mx, m), DrawHandle(p, mx, b);
    if (sides)
        DrawHandle(p, m, my), DrawHandle(p, r, my);
}

gfx::Bitmap TZrKovraChartBox::boxPicture(bool ADrawText, int SX, int SY, int EX, int EY) {
    const int bw = std::abs(EX - SX), bh = std::abs(EY - SY);
    // The corners are inclusive and the margin goes on both sides: a box 40 pixels from corner to
    // corner gives 40 + 1 + 8 = 49.
    const int W = bw + 1 + 2 * kBoxMargin, H = bh + 1 + 2 * kBoxMargin;
    gfx::Bitmap picture(W, H, 0);
    if (auto p = canvasFor(picture)) {
        // Later steps paint over earlier ones: the text lies on the shape and the handles on both.
        drawShape(*p, W, H);
        if (ADrawText)
            drawText(*p, W, H, bw, bh);
        if (Selected)
            drawMarks(*p, W, H);
    }
    return picture;
}

void TZrKovraChartBox::DrawObject(gfx::Canvas& ACanvas, bool ADrawText, int SX, int SY, int EX, int EY) {
    const TKovraRect r = normalised(SX, SY, EX, EY);
    const gfx::Bitmap picture = boxPicture(ADrawText, SX, SY, EX, EY);
    const int m = kBoxMargin;
    // Without handles only the box itself is copied, skipping the margin; with them the whole
    // picture goes out, shifted back by the margin. The copied area thus depends on Selected and
    // IsEditting, so both must be the same when a drawing is removed as when it was made.
    if (!Selected || IsEditting)
        xorCopy(ACanvas, picture, r.Left, r.Top, picture.width() - 2 * m, picture.height() - 2 * m, m, m);
    else
        xorCopy(ACanvas, picture, r.Left - m, r.Top - m, picture.width(), picture.height(), 0, 0);
}

// --- bands and ellipse ----------------------------------------------------------

TZrKovraChartHorArea::TZrKovraChartHorArea() {
    IsFilled = true;
    // Makes drawMarks show only the top and bottom handles, the two that UpdateIllusivePosition
    // acts on.
    BoxType = TZrKovraBoxType::btHor;
}

// Replaces any stored or dragged X values, so the band spans the plot at its present width. Parent
// must be set.
void TZrKovraChartHorArea::AdjustPosition() {
    StartX = Parent->GetPlotLeft();
    EndX = Parent->GetPlotRight();
}

void TZrKovraChartHorArea::UpdateIllusivePosition() {
    HasMoved = true;
    const TZrKovraChartControl& c = *Parent;
    FT = handleAt(c.MouseDownX, c.MouseDownY);
    // The ghost is painted without AdjustPosition, so it has to take the plot's sides here.
    IllusiveStartX = c.GetPlotLeft(), IllusiveEndX = c.GetPlotRight();
    IllusiveStartY = StartY, IllusiveEndY = EndY;
    if (FT == TZrKovraRectangeFocusType::tftMiddleTop)
        IllusiveStartY = c.ClampToPlotY(c.MouseY);
    else if (FT == TZrKovraRectangeFocusType::tftMiddleBottom)
        IllusiveEndY = c.ClampToPlotY(c.MouseY);
    else {
        // Any other grab, even on a corner that is hit but not drawn, moves the band. Only the
        // vertical travel counts, and the result stays within the plot, not just the control.
        const int dy = c.MoveEndY - c.MoveStartY;
        IllusiveStartY = c.ClampToPlotY(StartY + dy);
        IllusiveEndY = c.ClampToPlotY(EndY + dy);
    }
}

// The inherited hit test still reports all eight handles; those that cannot resize a band show the
// move cursor.
TZrKovraCursor TZrKovraChartHorArea::CursorShape(int X, int Y) {
    const auto h = handleAt(X, Y);
    return h == TZrKovraRectangeFocusType::tftMiddleTop || h == TZrKovraRectangeFocusType::tftMiddleBottom
               ? TZrKovraCursor::crSizeNS
               : TZrKovraCursor::crSizeAll;
}

TZrKovraChartVerArea::TZrKovraChartVerArea() {
    BoxType = TZrKovraBoxType::btVer;
    IsFilled = true;
}

// The counterpart of the horizontal band: Y always comes from the plot, while X belongs to the
// user.
void TZrKovraChartVerArea::AdjustPosition() {
    StartY = Parent->GetPlotTop();
    EndY = Parent->GetPlotBottom();
}

void TZrKovraChartVerArea::UpdateIllusivePosition() {
    HasMoved = true;
    const TZrKovraChartControl& c = *Parent;
    FT = handleAt(c.MouseDownX, c.MouseDownY);
    IllusiveStartY = c.GetPlotTop(), IllusiveEndY = c.GetPlotBottom();
    IllusiveStartX = StartX, IllusiveEndX = EndX;
    // Only the left and right handles resize. Other grabs fall through to the sideways move.
    if (FT == TZrKovraRectangeFocusType::tftRightMiddle)
        IllusiveEndX = c.ClampToPlotX(c.MouseX);
    else if (FT == TZrKovraRectangeFocusType::tftLeftMiddle)
        IllusiveStartX = c.ClampToPlotX(c.MouseX);
    else {
        const int dx = c.MoveEndX - c.MoveStartX;
        IllusiveStartX = c.ClampToPlotX(StartX + dx);
        IllusiveEndX = c.ClampToPlotX(EndX + dx);
    }
}

// Offers resizing only on the handles that UpdateIllusivePosition honours.
TZrKovraCursor TZrKovraChartVerArea::CursorShape(int X, int Y) {
    const auto h = handleAt(X, Y);
    return h == TZrKovraRectangeFocusType::tftRightMiddle || h == TZrKovraRectangeFocusType::tftLeftMiddle
               ? TZrKovraCursor::crSizeWE
               : TZrKovraCursor::crSizeAll;
}

// Only the shape differs from a box. Handles, copying and hit tests are inherited, so a point in a
// corner of the rectangle outside the curve still hits the ellipse.
void TZrKovraChartEllipse::drawShape(gfx::Canvas& p, int W, int H) {
    const int m = kBoxMargin;
    const TColor pattern = IsFilled ? XorColor(PatternColor, FilledColor) : xorWhite(PatternColor);
    DrawEllipseBox(p, clBlack, m, m, W - m, H - m, IsFilled, xorWhite(FilledColor), PatternStyle, pattern, IsBorder,
                   xorWhite(BorderColor), BorderWidth);
}

// --- line family -----------------------------------------------------------------------

TZrKovraChartLine::TZrKovraChartLine() {
    Color = clBlack;
    IsInGraphFront = true;
}

// An arrow reports osLine as well, since its heads are kept in ArrowHeadStyle. The factory builds
// the same class for osLine and osArrow.
TZrKovraToolBoxType TZrKovraChartLine::GetType() const {
    switch (LineType) {
        case TZrKovraLineType::ltHor:
            return TZrKovraToolBoxType::osHorLine;
        case TZrKovraLineType::ltVer:
            return TZrKovraToolBoxType::osVerLine;
        case TZrKovraLineType::ltNormal:
            break;
    }
    return TZrKovraToolBoxType::osLine;
}

// The head's width style goes before its length style, the reverse of their declaration in the
// class. Keep to this order, not the declared one.
void TZrKovraChartLine::SaveToStream(std::string& AOut) const {
    TZrKovraChartUserObject::SaveToStream(AOut);
    WriteByte(AOut, static_cast<std::uint8_t>(LineType));
    WriteByte(AOut, static_cast<std::uint8_t>(ArrowHeadStyle));
    WriteByte(AOut, static_cast<std::uint8_t>(ArrowHeadWidthStyle));
    WriteByte(AOut, static_cast<std::uint8_t>(ArrowHeadLengthStyle));
    WriteInteger(AOut, LineWidth);
    WriteByte(AOut, static_cast<std::uint8_t>(LineStyle));
}

void TZrKovraChartLine::LoadFromStream(TZrKovraChartReader& AIn) {
    TZrKovraChartUserObject::LoadFromStream(AIn);
    LineType = static_cast<TZrKovraLineType>(enumByte(AIn, 2, "line type"));
    ArrowHeadStyle = static_cast<TZrKovraArrowHeadStyle>(enumByte(AIn, 6, "arrow head"));
    ArrowHeadWidthStyle = static_cast<TZrKovraArrowHeadWidthStyle>(enumByte(AIn, 2, "arrow head width"));
    ArrowHeadLengthStyle = static_cast<TZrKovraArrowHeadLengthStyle>(enumByte(AIn, 2, "arrow head length"));
    LineWidth = AIn.Integer();
    LineStyle = static_cast<TPenStyle>(enumByte(AIn, 8, "pen style"));
}

// The start is tested first, then the middle, then the end. On a level line from X 10 to 14, a
// press at 12 is near all three and counts as the start. lftTop means the start point, even when
// it is the lower one.
bool TZrKovraChartLine::IsInFocusArea(int X, int Y, TZrKovraLineFocusType& AType) const {
    AType = TZrKovraLineFocusType::lftOther;
    if (!Selected)
        return false;
    if (IsNearPoint(X, Y, StartX, StartY))
        AType = TZrKovraLineFocusType::lftTop;
    else if (IsNearPoint(X, Y, (StartX + EndX) / 2, (StartY + EndY) / 2))
        AType = TZrKovraLineFocusType::lftMiddle;
    else if (IsNearPoint(X, Y, EndX, EndY))
        AType = TZrKovraLineFocusType::lftBottom;
    return AType != TZrKovraLineFocusType::lftOther;
}

bool TZrKovraChartLine::IsInObjectRegion(int X, int Y) {
    TZrKovraLineFocusType t;
    // Handles reach beyond the line, so they are tried before the distance to it.
    if (Selected && IsInFocusArea(X, Y, t))
        return true;
    return IsPointNearLine(StartX, StartY, EndX, EndY, X, Y);
}

void TZrKovraChartLine::DrawObject(gfx::Canvas& ACanvas, bool, int SX, int SY, int EX, int EY) {
    const TKovraRect r = normalised(SX, SY, EX, EY);
    const int m = kLineMargin;
    const int W = r.Right - r.Left + 1 + 2 * m, H = r.Bottom - r.Top + 1 + 2 * m;
    gfx::Bitmap picture(W, H, 0);
    if (auto p = canvasFor(picture)) {
        // Moves chart coordinates into the picture while keeping the line's direction, which the
        // arrow heads depend on. With SX 100 and EX 60, ox is -55, so the line runs from 45 to 5
        // in a picture 51 wide.
        const int ox = m - r.Left, oy = m - r.Top;
        DrawArrowLine(*p, SX + ox, SY + oy, EX + ox, EY + oy, xorWhite(Color), LineWidth, LineStyle, ArrowHeadStyle,
                      ArrowHeadWidthStyle, ArrowHeadLengthStyle);
        if (Selected) {
            // Full-width lines cannot be dragged by their ends, so they show just the middle
            // handle.
            if (LineType == TZrKovraLineType::ltNormal)
                DrawHandle(*p, SX + ox, SY + oy);
            DrawHandle(*p, (SX + EX) / 2 + ox, (SY + EY) / 2 + oy);
            if (LineType == TZrKovraLineType::ltNormal)
                DrawHandle(*p, EX + ox, EY + oy);
        }
    }
    // The margin is copied whether or not the line is selected. Whatever would reach further out
    // than the margin is cut off by the picture's edge.
    xorCopy(ACanvas, picture, r.Left - m, r.Top - m, W, H, 0, 0);
}

void TZrKovraChartLine::UpdateIllusivePosition() {
    HasMoved = true;
    const TZrKovraChartControl& c = *Parent;
    // Taken from the press point, so the choice holds while the pointer moves away from the
    // handle.
    IsInFocusArea(c.MouseDownX, c.MouseDownY, FT);
    const int cx = c.ClampToControlX(c.MouseX), cy = c.ClampToControlY(c.MouseY);
    // An end handle moves its own end to the pointer and keeps the other fixed. The middle handle,
    // or a grab elsewhere on the line, moves both.
    if (FT == TZrKovraLineFocusType::lftTop) {
        IllusiveStartX = cx, IllusiveStartY = cy, IllusiveEndX = EndX, IllusiveEndY = EndY;
    } else if (FT == TZrKovraLineFocusType::lftBottom) {
        IllusiveStartX = StartX, IllusiveStartY = StartY, IllusiveEndX = cx, IllusiveEndY = cy;
    } else
        wholeMove();
}

TZrKovraCursor TZrKovraChartLine::CursorShape(int X, int Y) {
    TZrKovraLineFocusType t;
    // Unlike a box, a line shows the move cursor only on its handles.
    return IsInFocusArea(X, Y, t) ? TZrKovraCursor::crSizeAll : TZrKovraCursor::crDefault;
}

void TZrKovraChartHorLine::AdjustPosition() {
    StartX = Parent->GetPlotLeft();
    EndX = Parent->GetPlotRight();
}

void TZrKovraChartHorLine::UpdateIllusivePosition() {
    HasMoved = true;
    const TZrKovraChartControl& c = *Parent;
    IsInFocusArea(c.MouseDownX, c.MouseDownY, FT);
    // A grab away from the middle handle leaves the ghost where HandleMouseMove first put it, on
    // the line itself, so committing it changes nothing.
    if (FT != TZrKovraLineFocusType::lftMiddle)
        return;
    IllusiveStartX = c.GetPlotLeft(), IllusiveEndX = c.GetPlotRight();
    // One value for both ends keeps the line level. It follows the pointer directly and stays
    // within the plot.
    IllusiveStartY = IllusiveEndY = c.ClampToPlotY(c.MouseY);
}

TZrKovraCursor TZrKovraChartHorLine::CursorShape(int X, int Y) {
    TZrKovraLineFocusType t;
    IsInFocusArea(X, Y, t);
    // The ends are still hit by the inherited test but cannot be dragged, so they show the default
    // cursor.
    return t == TZrKovraLineFocusType::lftMiddle ? TZrKovraCursor::crSizeAll : TZrKovraCursor::crDefault;
}

// Keeps the line as tall as the plot at each Paint, whatever Y values were stored.
void TZrKovraChartVerLine::AdjustPosition() {
    StartY = Parent->GetPlotTop();
    EndY = Parent->GetPlotBottom();
}

void TZrKovraChartVerLine::UpdateIllusivePosition() {
    HasMoved = true;
    const TZrKovraChartControl& c = *Parent;
    IsInFocusArea(c.MouseDownX, c.MouseDownY, FT);
    if (FT != TZrKovraLineFocusType::lftMiddle)
        return;
    // Both ends share one X, which keeps the line upright.
    IllusiveStartX = IllusiveEndX = c.ClampToPlotX(c.MouseX);
    IllusiveStartY = c.GetPlotTop(), IllusiveEndY = c.GetPlotBottom();
}

TZrKovraCursor TZrKovraChartVerLine::CursorShape(int X, int Y) {
    TZrKovraLineFocusType t;
    IsInFocusArea(X, Y, t);
    return t == TZrKovraLineFocusType::lftMiddle ? TZrKovraCursor::crSizeAll : TZrKovraCursor::crDefault;
}

// --- factory ----------------------------------------------------------------------------------

std::unique_ptr<TZrKovraChartUserObject> MakeKovraUserObject(std::uint8_t AType) {
    // The enum has a fixed 8-bit type, so any byte can be cast to it. One without a case, such as
    // 200, drops out of the switch and gives null.
    switch (static_cast<TZrKovraToolBoxType>(AType)) {
        case TZrKovraToolBoxType::osText:
            return std::make_unique<TZrKovraChartText>();
        case TZrKovraToolBoxType::osTextArrow:
            return std::make_unique<TZrKovraChartArrowBox>();
        case TZrKovraToolBoxType::osLine:
        case TZrKovraToolBoxType::osArrow:
            return std::make_unique<TZrKovraChartLine>();
        case TZrKovraToolBoxType::osEmptyBox:
        // The filled codes build the same object as the empty ones. IsFilled is still false on
        // return and has to come from LoadFromStream or the caller, as do Chart and Parent from
        // the caller.
        case TZrKovraToolBoxType::osFilledBox:
            return std::make_unique<TZrKovraChartBox>();
        case TZrKovraToolBoxType::osHorArea:
            return std::make_unique<TZrKovraChartHorArea>();
        case TZrKovraToolBoxType::osVerArea:
            return std::make_unique<TZrKovraChartVerArea>();
        case TZrKovraToolBoxType::osHorLine:
            return std::make_unique<TZrKovraChartHorLine>();
        case TZrKovraToolBoxType::osVerLine:
            return std::make_unique<TZrKovraChartVerLine>();
        case TZrKovraToolBoxType::osEmptyEllipse:
        case TZrKovraToolBoxType::osFilledEllipse:
            return std::make_unique<TZrKovraChartEllipse>();
        // These two are tools without an object of their own, so callers must be ready for null.
        case TZrKovraToolBoxType::osNone:
        case TZrKovraToolBoxType::osErase:
            break;
    }
    return nullptr;
}

}  // namespace kovra
