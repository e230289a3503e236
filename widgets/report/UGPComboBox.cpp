/*
 * Implements a drop-down as two cooperating classes: a drawn box that holds the items, the
 * selection and the shown caption, and a widget around it that lays out the label, the box and a
 * button. A press and release inside the box opens the host window's pop-up menu; the chosen entry
 * goes to the box's OnInnerSelItem, whose callback, wired in the widget's constructor, raises the
 * page-script event. The caption is stored apart from the selection, so the two can differ.
 */
#include "widgets/report/UGPComboBox.h"

#include "quotedata/uZrHQUtils.h"
#include "widgets/UGdiMgr.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>

namespace widgets {

namespace {

// Copies the font, so the control keeps no pointer into the manager. Without a font the result is
// nullopt, and Paint then uses whatever font the canvas has.
std::optional<gfx::Font> CacheFont(int id) {
    const gfx::Font* f = TGdiMgr::GetInstance().GetFont(id);
    return f ? std::optional<gfx::Font>(*f) : std::nullopt;
}

}  // namespace

// ---- the box -----------------------------------------------------------------------

TGPComboBoxControl::TGPComboBoxControl(TGraphicsObject* AOwner) : TGPVirtualControl(AOwner), FDefFont(CacheFont(4)) {}

// A missing colour manager or key gives 0, so painting goes on without a scheme.
gfx::Color TGPComboBoxControl::Scheme(const char* key) const {
    const gfx::Color* slot = m_ColorMgr ? m_ColorMgr->colorSlot(key) : nullptr;
    return slot ? *slot : 0;
}

gfx::Color TGPComboBoxControl::TextColor() const { return FTextColor ? *FTextColor : Scheme("HQC_COMBOX_TEXT"); }

void TGPComboBoxControl::Repaint() {
    if (!FParent)
        return;
    FParent->SetHasPaintedBkgnd(false);
    FParent->Invalidate(false);
}

void TGPComboBoxControl::AppendItem(const std::string& ACaption, std::uint32_t ADwordData,
                                    const std::string& AStringData) {
    Thread().check();
    m_items.push_back({ACaption, ADwordData, AStringData});
}

void TGPComboBoxControl::ClearItems() {
    Thread().check();
    m_items.clear();
    FCurSel = -1;
    Repaint();
}

// An index out of range deselects: with three items, 0 to 2 select, while -1 and 3 both clear
// selection and caption. OnSelItem is not called, so setting the selection from code raises no
// script event.
void TGPComboBoxControl::SetCurSel(int Value) {
    Thread().check();
    if (Value < 0 || Value >= static_cast<int>(m_items.size())) {
        FCurSel = -1;
        FCaption.clear();
    } else {
        FCaption = m_items[static_cast<std::size_t>(Value)].Caption;
        FCurSel = Value;
    }
    Repaint();
}

// Unlike SetCurSel, an index out of range changes nothing here. The selection and caption are set
// before the callback, so the handler already sees the new state; choosing the current item again
// is reported again.
void TGPComboBoxControl::OnInnerSelItem(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    FCurSel = index;
    FCaption = m_items[static_cast<std::size_t>(index)].Caption;
    Repaint();
    // A copy: the handler may change the items.
    const TComboMenuItem item = m_items[static_cast<std::size_t>(index)];
    if (OnSelItem)
        OnSelItem(item);
}

// The drop button is about as wide as the box is high. In a box 100 wide and 20 high at the
// origin, the text runs from 3 to 80 and the button face from 81 to 99.
void TGPComboBoxControl::Paint(gfx::Canvas& dc) {
    const gfx::CanvasState saved = dc.saveState();
    const gfx::Rect& r = FControlRect;
    const int h = r.height();
    PenHandle border = m_ColorMgr ? m_ColorMgr->pen("HQC_BORDER") : nullptr;
    BrushHandle bg = m_ColorMgr ? m_ColorMgr->brush("HQC_BACKGD") : nullptr;
    dc.setPen(border ? *border : gfx::Pen::solid(Scheme("HQC_BORDER")));
    dc.setBrush(bg ? *bg : gfx::Brush::solid(Scheme("HQC_BACKGD")));
    dc.rectangle(r);
    const gfx::Rect t{r.left + 3, r.top + 4, r.right - h, r.bottom};
    if (FDefFont)
        dc.setFont(*FDefFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(FEnable ? TextColor() : Scheme("HQC_BORDER"));
    if (TextAlign & (1 | 2 | 4))
        DrawAlignedText(dc, FCaption, t, TextAlign, true);
    else
        dc.textOut(t.left, t.top, FCaption);
    const gfx::Rect square{r.right - h + 1, r.top + 1, r.right - 1, r.bottom - 1};
    DrawRaisedFace(dc, square, m_ColorMgr);
    dc.setPen(gfx::Pen::solid(Scheme("HQC_SCROLLBARARROW_ENABLE")));
    DrawArrow(dc, square, 4);
    dc.restoreState(saved);
}

void TGPComboBoxControl::Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) { Paint(dc); }

void TGPComboBoxControl::DrawMini(gfx::Canvas& dc, const gfx::Rect&, gfx::Rect&) { Paint(dc); }

// A press outside the box also returns true but leaves m_bPressed false, so the release after it
// does not count as a click.
bool TGPComboBoxControl::OnLButtonDown(std::uint32_t, gfx::Point& pt) {
    if (!FEnable)
        return false;
    m_bPressed = FControlRect.contains(pt);
    return true;
}

bool TGPComboBoxControl::OnLButtonUp(std::uint32_t, gfx::Point& pt) {
    if (!FEnable)
        return false;
    if (FControlRect.contains(pt) && m_bPressed) {
        // Cleared before the call, since the members may be gone once OnClicked returns.
        m_bPressed = false;
        // Its menu's loop may free the control: nothing touches it after.
        OnClicked(pt);
        return true;
    }
    m_bPressed = false;
    return true;
}

void TGPComboBoxControl::OnClicked(gfx::Point pt) {
    if (!FEnable)
        return;
    TGraphicsFrame* frame = Frame();
    IFrameHost* host = frame ? frame->Host() : nullptr;
    // Without a host, a parent or items no menu appears, but Clicked is still called below.
    if (host && FParent && !m_items.empty()) {
        gfx::Point at;
        if (IsMousePos)
            at = FParent->ClientPoint2WindowPoint(pt);
        else if (IsTopAlign)
            at = FParent->ClientPoint2WindowPoint({FControlRect.left, FControlRect.bottom});
        else
            at = FParent->ClientPoint2WindowPoint({FControlRect.left, FControlRect.top});
        std::vector<TMenuItem> menu;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            TMenuItem entry;
            // Commands start at 1, which leaves 0 to stand for no choice: the item at index 2 goes
            // out as 3 and comes back through chosen - 1 as 2.
            entry.Command = static_cast<int>(i) + 1;
            entry.Caption = m_items[i].Caption;
            menu.push_back(std::move(entry));
        }
        // The page may close during the menu's loop, freeing its frame and
        // this control with it.
        const std::weak_ptr<const int> alive = frame->AliveToken();
        const int chosen = host->PopupMenu(menu, host->ClientToScreen(at));
        if (alive.expired())
            return;
        if (chosen > 0)
            OnInnerSelItem(chosen - 1);
    }
    if (Clicked)
        Clicked(this, pt);
}

// ---- the widget --------------------------------------------------------------------

TGPComBoBox::TGPComBoBox() : m_box(new TGPComboBoxControl(this)), m_button(new TGPButton(this)) {
    m_box->OnSelItem = [this](const TComboMenuItem& item) { OnInnerSelItem(item); };
}

void TGPComBoBox::OnInitialize() {
    THQBaseWidget::OnInitialize();
    if (const gfx::Font* f = TGdiMgr::GetInstance().GetFont(5))
        m_button->SetDefFont(*f);
    // A scheme that has this colour replaces the text colour the button had before this call.
    if (const gfx::Color* c = m_ColorMgr ? m_ColorMgr->colorSlot("HQC_COMBOX_LABEL") : nullptr)
        m_button->SetTextColor(*c);
}

// With a widget 300 wide, beforeTextLen 50 and behindButtonLen 40, the box would span 50 to 260;
// the default ControlMaxLen of 190 cuts it at 240. The button still takes 260 to 300, so the gap
// stays empty.
std::pair<gfx::Rect, gfx::Rect> TGPComBoBox::CalcComboRect() const {
    const gfx::Rect c = GetControlRect();
    const gfx::Rect r{0, 0, c.width(), c.height()};
    gfx::Rect box{r.left + beforeTextLen, r.top, r.right - behindButtonLen, r.bottom};
    box.right = std::min(box.right, box.left + ControlMaxLen);
    return {box, {r.right - behindButtonLen, r.top, r.right, r.bottom}};
}

void TGPComBoBox::PlaceControls() {
    const auto [box, button] = CalcComboRect();
    m_box->SetRect(box);
    m_button->SetRect(button);
}

void TGPComBoBox::OnFirstShow() {
    // No first-show script event and no close button for this widget.
    TGraphicsObject::OnFirstShow();
    PlaceControls();
    m_button->SetCaption(behindButton);
    m_button->SetShowHandCursor(true);
    // ButtonClicked is read at the time of the click, so a handler assigned after the first show
    // works too.
    m_button->Clicked = [this](TGPVirtualControl* sender, gfx::Point pt) {
        if (ButtonClicked)
            ButtonClicked(sender, pt);
    };
}

void TGPComBoBox::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    PlaceControls();
}

// The base paints first, otherwise it could cover the label. The label's top follows the box with
// the same offset of 4 as the box's unaligned caption.
void TGPComBoBox::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    const gfx::CanvasState saved = dc.saveState();
    if (const gfx::Font* f = TGdiMgr::GetInstance().GetFont(4))
        dc.setFont(*f);
    const gfx::Color* c = m_ColorMgr ? m_ColorMgr->colorSlot("HQC_COMBOX_LABEL") : nullptr;
    dc.setTextColor(c ? *c : 0);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.textOut(rcRect.left + 3, m_box->ControlRect().top + 4, beforeText);
    dc.restoreState(saved);
}

// Changes the shown text only: the items and the selection stay. The box's SetCaption does not
// repaint, hence the invalidation here.
void TGPComBoBox::SetOutText(const std::string& v) {
    Thread().check();
    m_box->SetCaption(v);
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPComBoBox::SetEnable(bool AEnable) {
    Thread().check();
    m_box->SetEnable(AEnable);
    if (Parent() || ParentFrame())
        m_box->RedrawNow(true);
}

// An empty s_onselitem means no script is attached. The script gets the widget's handle, the
// item's Tag and its StringData in that order, without the caption, and its result is dropped.
void TGPComBoBox::OnInnerSelItem(const TComboMenuItem& item) {
    if (s_onselitem.empty())
        return;
    // Scripts reach widgets by their handle in the table of live objects.
    std::string result;
    DoEvent(s_onselitem,
            {quotedata::ScriptInteger(Handle()), quotedata::ScriptInteger(item.Tag),
             quotedata::ScriptString(item.StringData)},
            result);
}

}  // namespace widgets
