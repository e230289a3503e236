/*
 * Places, draws and hit-tests check boxes and radio buttons inside an owner's area. Drawing and
 * clicking both start from ControlRectIn, so a change there moves the picture and the sensitive
 * area together. A click passes through Hit, then SetChecked with its callback, then a redraw that
 * shows the new state. The two test widgets create three controls apiece on their first show.
 */
#include "quotes/navigation/CheckControls.h"

#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsObject.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::navigation {

namespace {
constexpr int kGap = 5;
}

TGPCheckControl::TGPCheckControl(widgets::TGraphicsObject* AOwner, int boxSize, int initialHeight)
    : TGPVirtualControl(AOwner), Height(initialHeight), m_nBox(boxSize) {}

// Set fields are used as owner coordinates, not as offsets from R. With Left 202, Top 1, Width 200
// and Height 20 the result is {202, 1, 402, 21}. With the fields unset, a box of 12 and R {10, 5,
// 110, 45}, it is {10, 5, 127, 45}: the gap and the box are added to R's width.
gfx::Rect TGPCheckControl::ControlRectIn(const gfx::Rect& R) const {
    gfx::Rect r;
    r.left = Left != 0 ? Left : R.left;
    r.top = Top > 0 ? Top : R.top;
    r.right = Width > 0 ? r.left + Width : r.left + kGap + m_nBox + R.width();
    r.bottom = Height > 0 ? r.top + Height : R.bottom;
    return r;
}

void TGPCheckControl::SetChecked(bool v) {
    Thread().check();
    // Stored before the callback runs, so a handler that asks Checked() gets the new value.
    FChecked = v;
    if (OnCheckChanged)
        OnCheckChanged(v);
}

bool TGPCheckControl::Hit(gfx::Point pt) const {
    if (!FParent)
        return false;
    // The parent's rectangle, in client coordinates, fills in for the position and size fields
    // left unset.
    const gfx::Rect client = FParent->WindowRect2ClientRect(FParent->GetControlRect());
    const gfx::Rect r = ControlRectIn(client);
    // Only the first Height rows count (all of it while Height is unset).
    const int rows = Height > 0 ? Height : r.height();
    return r.contains(pt) && pt.y < r.top + rows;
}

// The column that holds the mark, 5 in from the left and 2 down. A control at {1, 1, 201, 21} with
// Height 20 and a box of 12 gives {6, 3, 18, 23}.
gfx::Rect TGPCheckControl::BoxArea(const gfx::Rect& R) const {
    gfx::Rect r = ControlRectIn(R);
    r.top += 2;
    r.bottom -= 2;
    r.right -= 2;
    return {r.left + kGap, r.top, r.left + kGap + m_nBox, r.top + (Height > 0 ? Height : r.height())};
}

// Falls back to color 0 without a parent or color manager, so drawing needs no check of its own.
gfx::Color TGPCheckControl::Scheme(const char* key) const {
    widgets::TColorMgrEx* cm = FParent ? FParent->ColorMgr() : nullptr;
    return cm ? cm->GetColor(key) : 0;
}

void TGPCheckControl::DrawCaption(gfx::Canvas& dc, const gfx::Rect& box, const gfx::Rect& ctl) {
    gfx::Rect area{box.right + kGap, box.top, ctl.right - 2, box.bottom};
    if (area.right <= area.left)
        return;
    // The background goes first because the text is drawn transparently and would otherwise lie
    // over the previous caption.
    dc.fillSolid(area, Scheme("BACKGD"));
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(4))
        dc.setFont(*f);
    dc.setTextColor(Scheme("CHECKBOXTEXT"));
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.drawText(Caption, area, gfx::DT_LEFT | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

void TGPCheckControl::DrawMini(gfx::Canvas& dc, const gfx::Rect&, gfx::Rect& rcUpdate) {
    // Draw takes its rectangles by mutable reference; copies keep FControlRect out of its reach.
    gfx::Rect all = FControlRect, inv = FControlRect;
    Draw(dc, all, inv);
    rcUpdate = FControlRect;
}

void TGPCheckBox::Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    const gfx::Rect ctl = ControlRectIn(rcRect);
    const gfx::Rect area = BoxArea(rcRect);
    dc.fillSolid(area, Scheme("BACKGD"));
    // Centers the 12 pixel square, rounding an odd rest up. Area {6, 3, 18, 23} gives by = 3 + (20
    // - 12 + 1) / 2 = 7, so the box is {6, 7, 18, 19}.
    const int bx = area.left + (area.width() - 12 + 1) / 2, by = area.top + (area.height() - 12 + 1) / 2;
    const gfx::Rect box{bx, by, bx + 12, by + 12};
    dc.fillSolid({box.left + 1, box.top + 1, box.right, box.bottom}, Scheme("CHECKBOXFILLCOLOR"));
    dc.setPen(gfx::Pen::solid(Scheme("BORDER")));
    const gfx::Point outline[] = {{box.right, box.top},
                                  {box.left, box.top},
                                  {box.left, box.bottom},
                                  {box.right, box.bottom},
                                  {box.right, box.top - 1}};
    dc.polyline(outline);
    if (FChecked) {
        dc.setPen(gfx::Pen::solid(Scheme("CHECKBOXSELCOLOR"), 2));
        // The tick spans 8 by 6, hence offsets of 2 and 3. In the box {6, 7, 18, 19} it runs (8,
        // 13), (11, 16), (16, 10).
        const int mx = box.left + (12 - 8) / 2, my = box.top + (12 - 6) / 2;
        const gfx::Point tick[] = {{mx, my + 3}, {mx + 3, my + 6}, {mx + 8, my}};
        dc.polyline(tick);
    }
    DrawCaption(dc, area, ctl);
}

bool TGPCheckBox::OnLButtonDown(std::uint32_t, gfx::Point& ptMouse) {
    if (!Hit(ptMouse))
        return false;
    SetChecked(!FChecked);
    RedrawNow(true);
    return true;
}

void TGPRadio::Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    const gfx::Rect ctl = ControlRectIn(rcRect);
    const gfx::Rect area = BoxArea(rcRect);
    const int bx = area.left + (area.width() - 14) / 2, by = area.top + (area.height() - 14) / 2;
    dc.setPen(gfx::Pen::solid(Scheme("BORDER")));
    dc.setBrush(gfx::Brush::solid(Scheme("CHECKBOXFILLCOLOR")));
    dc.ellipse({bx + 1, by + 1, bx + 14, by + 14});
    if (FChecked) {
        dc.setPen(gfx::Pen::solid(Scheme("RADIOSELCOLOR")));
        // Two short strokes cross at the middle of the circle: with bx and by both 6, they meet at
        // (12, 12).
        const int mx = bx + (14 - 3) / 2, my = by + (14 - 3) / 2;
        const gfx::Point row[] = {{mx, my + 1}, {mx + 2, my + 1}};
        const gfx::Point col[] = {{mx + 1, my}, {mx + 1, my + 2}};
        dc.polyline(row);
        dc.polyline(col);
    }
    DrawCaption(dc, area, ctl);
}

bool TGPRadio::OnLButtonDown(std::uint32_t, gfx::Point& ptMouse) {
    if (!Hit(ptMouse) || !FParent)
        return false;
    // Matched by identity, not by caption: equal captions in other groups
    // stay apart.
    for (widgets::TGPVirtualControl* c : FParent->Controls()) {
        auto* r = dynamic_cast<TGPRadio*>(c);
        if (!r || (r != this && r->GroupID != GroupID))
            continue;
        // Members of the group get SetChecked even when their state stays the same, so their
        // callbacks run too. Clicking a checked button leaves it checked.
        r->SetChecked(r == this);
        r->RedrawNow(true);
    }
    return true;
}

void TGPCheckBoxTest::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    // Starts at 1, not 0, because a Left of 0 would count as unset. The controls land at 1, 202
    // and 403, one pixel apart.
    int x = 1;
    for (auto [slot, caption] :
         {std::pair{&m_CheckBox, "CheckBox Test"}, {&m_CheckBox1, "CheckBox Test1"}, {&m_CheckBox2, "CheckBox Test"}}) {
        auto* c = new TGPCheckBox(this);
        c->Caption = caption;
        c->Left = x;
        c->Top = 1;
        c->Width = 200;
        c->Height = 20;
        c->SetRect({x, 1, x + 200, 21});
        *slot = c;
        x += 201;
    }
}

void TGPRadioTest::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    int x = 1;
    for (auto [slot, caption, group] : {std::tuple{&m_RadioList, "Radio Test", 1},
                                        {&m_RadioList1, "Radio Test1", 1},
                                        {&m_RadioList2, "Other Group Radio Test2", 2}}) {
        auto* r = new TGPRadio(this);
        r->Caption = caption;
        r->GroupID = group;
        r->Left = x;
        r->Top = 1;
        r->Width = 200;
        r->Height = 20;
        r->SetRect({x, 1, x + 200, 20});
        *slot = r;
        x += 201;
    }
}

}  // namespace quotes::navigation
