/*
 * Paints and drives a set of small frame widgets, which read colours from the scheme, fonts from
 * the shared font manager, and pictures and layouts from the parent frame. Almost all drawing
 * happens in the PaintBkgnd overrides, so a state change has to clear the painted flag and
 * invalidate before it shows. The shrink handle reaches its target by ID through the frame, and a
 * press followed by a release toggles that target and recalculates the layout. The clock is driven
 * by a frame timer. The content table draws from a layout that RefreshLayout must have set first.
 */
#include "widgets/content/SimpleWidgets.h"

#include "core/addin/ZrAddInBase.h"
#include "core/base/ZrTrace.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "quotedata/IZrHQSecurityNew.h"
#include "quotedata/uZrHQUtils.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/WidgetPictures.h"

#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

// Takes the scheme's pen, brush and text colour of the keys, when there is a scheme.
void selectScheme(gfx::Canvas& dc, TColorMgrEx* cm, const char* pen, const char* brush, const char* text) {
    // Without a scheme the canvas keeps the pen, brush and text colour it came with. With one, a
    // missing pen or brush is skipped in the same way, but the text colour is set regardless.
    if (!cm)
        return;
    if (PenHandle p = cm->pen(pen))
        dc.setPen(*p);
    if (BrushHandle b = cm->brush(brush))
        dc.setBrush(*b);
    dc.setTextColor(cm->GetColor(text));
}

// An ID the font manager does not know leaves the canvas's current font selected.
void selectFont(gfx::Canvas& dc, int id) {
    if (const gfx::Font* f = TGdiMgr::GetInstance().GetFont(id))
        dc.setFont(*f);
}

}  // namespace

// ---- auto-visible container -------------------------------------------------------------

void TGPAutoVisibleContainer::SetName(const std::string& v) {
    // Only the list is rebuilt here. Visibility is decided in OnChangeCode, so a new name takes
    // effect at the next code change.
    Thread().check();
    m_strName = v;
    m_NameList.clear();
    // A blank name leaves the list empty, which hides the container for any security code. The
    // trim serves this test alone: the entries below are stored as written, spaces included.
    if (platform::text::trim(v).empty())
        return;
    std::size_t start = 0;
    while (true) {
        // With "B.SZ,A.SH" the first pass finds the comma at 4, stores "B.SZ" and moves start to
        // 5. The second finds no comma, stores "A.SH" and ends. Repeated entries collapse in the
        // set.
        const std::size_t end = v.find(',', start);
        m_NameList.insert(v.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

void TGPAutoVisibleContainer::OnChangeCode() {
    Thread().check();
    TContainerObject::OnChangeCode();
    // Only a code whose type is exactly 1 is judged. Anything else, such as a sector, leaves the
    // visibility from the last judged code in place.
    if (m_code.t != 1 || !m_pParentFrame)
        return;
    const bool show = m_NameList.count(m_pParentFrame->GetHQTypeOfCode(m_code.GetZelmCode())) > 0;
    SetVisible(show);
    SetCanAddTab(show);
    // The parent is laid out only after the new visibility is set, so that it arranges its
    // children by the new state. Its painted flag is cleared before Invalidate so that its
    // background is drawn again.
    if (auto* parent = dynamic_cast<TContainerObject*>(Parent())) {
        parent->RelayOut(true);
        parent->SetHasPaintedBkgnd(false);
        parent->Invalidate(false);
    }
}

// ---- caption container ----------------------------------------------------------------------

gfx::Rect TGPCaptionContainer::GetClientRect() const {
    // Children get the control rectangle less the caption strip: with the default height of 18,
    // {0, 0, 100, 50} becomes {0, 18, 100, 50}.
    gfx::Rect r = GetControlRect();
    r.top += FCaptionHeight;
    return r;
}

void TGPCaptionContainer::SetTextAlignText(const std::string& v) {
    Thread().check();
    FTextAlign = platform::text::asciiEqualNoCase(v, "alRight")  ? 2
                 : platform::text::asciiEqualNoCase(v, "alLeft") ? 0
                                                                 : 1;
}

// Gives the canonical spelling, not the text that was set: after "ALRIGHT" it returns "alRight",
// and after unknown text "alCenter".
std::string TGPCaptionContainer::TextAlignText() const {
    return FTextAlign == 2 ? "alRight" : FTextAlign == 0 ? "alLeft" : "alCenter";
}

void TGPCaptionContainer::SetColorText(const std::string& v) {
    Thread().check();
    // The key is kept even when there is no colour manager yet, because OnInitialize passes it in
    // again to resolve it then.
    FColorTextStr = v;
    if (m_ColorMgr && !v.empty())
        m_crText = m_ColorMgr->GetColor(v);
}

void TGPCaptionContainer::SetColorBkg(const std::string& v) {
    Thread().check();
    FColorBkgStr = v;
    if (m_ColorMgr && !v.empty())
        m_crBkg = m_ColorMgr->GetColor(v);
}

void TGPCaptionContainer::OnInitialize() {
    TContainerObject::OnInitialize();
    // Keys set before the colour manager was available are resolved here. The base call comes
    // first, and an empty key leaves the colour to the scheme defaults used in PaintBkgnd.
    SetColorText(FColorTextStr);
    SetColorBkg(FColorBkgStr);
}

void TGPCaptionContainer::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    TColorMgrEx* cm = ColorMgr();
    // The widget's own colour wins, then the scheme's default key, then 0 when there is no scheme.
    // The text colour below follows the same order.
    const gfx::Color bkg = m_crBkg ? *m_crBkg : cm ? cm->GetColor("HQC_CAPTIONBACKGD") : 0;
    const gfx::Color text = m_crText ? *m_crText : cm ? cm->GetColor("HQC_TEXT") : 0;
    if (cm)
        if (PenHandle p = cm->pen("HQC_BORDER"))
            dc.setPen(*p);
    dc.setBrush(gfx::Brush::solid(bkg));
    dc.rectangle({rcRect.left, rcRect.top, rcRect.right + 1, rcRect.bottom + 1});
    dc.setTextColor(text);
    selectFont(dc, 7);
    dc.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect r{rcRect.left + 4, rcRect.top + 2, rcRect.right - 4, rcRect.bottom};
    const std::uint32_t align = FTextAlign == 2 ? gfx::DT_RIGHT : FTextAlign == 1 ? gfx::DT_CENTER : gfx::DT_LEFT;
    dc.drawText(Caption(), r, align | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

// ---- placeholder and blank ------------------------------------------------------------------------

void TGPTempHqBaseWidget::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    selectScheme(dc, ColorMgr(), "HQC_BORDER", "HQC_BACKGD", "HQC_TEXT");
    // The hot line has no paint method of its own and is recognised here by its type. Its colour
    // must be set after selectScheme, which would otherwise overwrite it with HQC_TEXT.
    if (auto* hot = dynamic_cast<TGPHotLine*>(this); hot && ColorMgr() && !hot->TextColor().empty())
        dc.setTextColor(ColorMgr()->GetColor(hot->TextColor()));
    selectFont(dc, 13);
    dc.rectangle({rcRect.left, rcRect.top, rcRect.right + 1, rcRect.bottom + 1});
    dc.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect r = rcRect;
    dc.drawText(Caption(), r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

// ---- gradient samples ----------------------------------------------------------------------------

void TGPTestGradientObject::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    TColorMgrEx* cm = ColorMgr();
    selectScheme(dc, cm, "HQC_BORDER", "HQC_BACKGD", "HQC_MINUTEINDEX_SAME2");
    selectFont(dc, 10);
    dc.rectangle({rcRect.left, rcRect.top, rcRect.right + 1, rcRect.bottom + 1});
    dc.setBkMode(gfx::BkMode::Transparent);
    // Without a scheme the sample colours all become 0, so the labels and bands are still laid
    // out.
    const auto color = [cm](const char* key) { return cm ? cm->GetColor(key) : gfx::Color(0); };
    const gfx::Color up = color("HQC_MINUTEINDEX_UP1"), same = color("HQC_MINUTEINDEX_SAME1"),
                     down = color("HQC_MINUTEINDEX_DOWN1"), up4 = color("HQC_MINUTEINDEX_UP4");
    struct Sample {
        const char* label;
        TGradinetInfoList stops;
        int mode;
    };
    const Sample samples[] = {
        {"三色颜色渐变", {{up, 2}, {same, 4}, {down, 2}}, 0},
        {"三色颜色渐变，不等比例", {{up, 8}, {same, 4}, {down, 2}}, 0},
        {"四色颜色渐变", {{up, 2}, {same, 4}, {down, 4}, {up4, 2}}, 0},
        {"三色分填充单元渐变", {{up, 2}, {same, 4}, {down, 2}}, 1},
        {"三色分填充单元渐变，不等比例", {{up, 8}, {same, 4}, {down, 2}}, 1},
        {"四色分填充单元渐变", {{up, 4}, {same, 6}, {down, 6}, {up4, 4}}, 1},
        {"三色分段填充", {{up, 2}, {same, 2}, {down, 2}}, 2},
        {"三色分段填充，不等比例", {{up, 8}, {same, 4}, {down, 2}}, 2},
        {"四色分段填充", {{up, 2}, {same, 2}, {down, 2}, {up4, 2}}, 2},
    };
    int y = rcRect.top;
    for (const Sample& k : samples) {
        // One sample takes 31 pixels: a 16-pixel label line, then a 15-pixel band from y + 16 to y
        // + 31. The nine together need 279 pixels, and sample i starts at top + 31 * i.
        gfx::Rect line{rcRect.left, y, rcRect.right, y + 16};
        dc.drawText(k.label, line, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
        GradientFillRect(dc, {rcRect.left, y + 16, rcRect.right, y + 31}, k.stops, k.mode, true);
        y += 31;
    }
}

void TGPBlankWidget::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    // With the logo switched off nothing is painted, not even a background.
    if (!FIsShowLogo)
        return;
    selectScheme(dc, ColorMgr(), "HQC_BORDER", "HQC_BACKGD", "HQC_TEXT");
    selectFont(dc, 114);
    dc.rectangle({rcRect.left, rcRect.top + 2, rcRect.right + 1, rcRect.bottom + 1});
    dc.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect r = rcRect;
    dc.drawText(Caption(), r, gfx::DT_RIGHT | gfx::DT_TOP | gfx::DT_SINGLELINE);
    // The logo stands directly left of the right-aligned caption. With a right edge of 200, a logo
    // 20 wide and a caption 50 wide, it is drawn at 130 and the caption begins at 150. The caption
    // is measured with the font selected above, so that selection has to come first.
    if (const gfx::ImageList* logo = m_pParentFrame ? m_pParentFrame->GetImageList("m_imgLogo") : nullptr)
        logo->draw(dc, 0, rcRect.right - logo->width() - dc.textExtent(Caption()).cx, rcRect.top);
}

// ---- shrink object -------------------------------------------------------------------------------

TGPShrinkObject::TGPShrinkObject() { SetSaveProp(true); }

// Looks the target up anew on each call and stores no pointer, so a widget that is removed or
// replaced under the same ID is noticed.
THQBaseWidget* TGPShrinkObject::Target(bool report) {
    const char* problem = nullptr;
    THQBaseWidget* target = nullptr;
    // ID 0 means that no target was chosen, which gets its own message. The lookup is reached only
    // when there is a frame, so target stays null on either failure.
    if (FShrinkObjId == 0)
        problem = "没有指定收缩的元件";
    else if (!m_pParentFrame || !(target = m_pParentFrame->FindWidget(std::uint32_t(FShrinkObjId))))
        problem = "请检查指定收缩的元件ID是否正确";
    if (problem) {
        if (report)
            ShowFrameMessage(m_pParentFrame, problem);
        else
            core::ZrTrace("[Shrink " + std::to_string(ID()) + "] " + problem);
    }
    return target;
}

gfx::Rect TGPShrinkObject::HotRect() const {
    gfx::Rect r = GetControlRect();
    if (FShrinkType == TShrinkType::tsLeft || FShrinkType == TShrinkType::tsRight) {
        // The hot band is 60 pixels long around the middle: a left or right handle from 0 to 100
        // takes presses from 20 to 80. The types tsLR and tsTB match neither branch, so their
        // whole control rectangle is hot.
        const int c = r.top + int(std::lround(r.height() / 2.0));
        r.top = c - 30;
        r.bottom = c + 30;
    } else if (FShrinkType == TShrinkType::tsTop || FShrinkType == TShrinkType::tsBottom) {
        const int c = r.left + int(std::lround(r.width() / 2.0));
        r.left = c - 30;
        r.right = c + 30;
    }
    return r;
}

bool TGPShrinkObject::OnMouseMove(std::uint32_t, gfx::Point& ptMouse) {
    // Runs on each move so that the frame's flag is also cleared once the mouse is outside the hot
    // band. Returning false leaves the move unclaimed.
    if (m_pParentFrame)
        m_pParentFrame->SetInMouseOperator(HotRect().contains(ptMouse));
    return false;
}

bool TGPShrinkObject::OnLButtonDown(std::uint32_t, gfx::Point& ptMouse) {
    // Cleared first, so a press outside the band also cancels an earlier press that never got its
    // release.
    FIsClick = false;
    if (!HotRect().contains(ptMouse))
        return false;
    m_ptPress = ptMouse;
    FIsClick = true;
    return true;
}

bool TGPShrinkObject::OnLButtonUp(std::uint32_t, gfx::Point& ptMouse) {
    if (!FIsClick)
        return false;
    THQBaseWidget* target = Target(true);
    if (!target)
        return false;
    FIsClick = false;
    const bool sideways = FShrinkType == TShrinkType::tsLeft || FShrinkType == TShrinkType::tsRight;
    const bool upright = FShrinkType == TShrinkType::tsTop || FShrinkType == TShrinkType::tsBottom;
    // Only movement along the collapse direction counts as a drag, and 2 pixels are still
    // tolerated. For a left handle pressed at x = 5, a release at 7 toggles the target and one at
    // 8 does not, whatever y is.
    if ((sideways && std::abs(ptMouse.x - m_ptPress.x) > 2) || (upright && std::abs(ptMouse.y - m_ptPress.y) > 2))
        return false;
    // Toggles the target's own visibility flag, the same one GetArrowDirection reads. The layout
    // is recalculated afterwards so that it works with the new state.
    target->FireSetVisible(!target->SelfVisible());
    if (m_pParentFrame)
        m_pParentFrame->RecalcLayout(false);
    return true;
}

TShrinkType TGPShrinkObject::GetArrowDirection(bool report) {
    THQBaseWidget* target = Target(report);
    // A visible target, or none at all, gives the configured direction. Only a hidden target turns
    // the arrow round.
    if (!target || target->SelfVisible())
        return FShrinkType;
    switch (FShrinkType) {
        case TShrinkType::tsLeft:
            return TShrinkType::tsRight;
        case TShrinkType::tsRight:
            return TShrinkType::tsLeft;
        case TShrinkType::tsTop:
            return TShrinkType::tsBottom;
        case TShrinkType::tsBottom:
            return TShrinkType::tsTop;
        // tsLR and tsTB have no opposite and stay as they are.
        default:
            return FShrinkType;
    }
}

bool TGPShrinkObject::IsShrink() {
    THQBaseWidget* target = Target(true);
    // A missing target counts as not shrunk, after the message box that Target shows.
    return target && !target->SelfVisible();
}

void TGPShrinkObject::SetIsShrink(bool v) {
    Thread().check();
    if (THQBaseWidget* target = Target(true)) {
        // Shrunk means hidden, hence the negation. The target is changed before the layout is
        // recalculated, and without a target neither step happens.
        target->SetVisible(!v);
        if (m_pParentFrame)
            m_pParentFrame->RecalcLayout(false);
    }
}

void TGPShrinkObject::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    // Must pass false: painting may only log a missing target, not open a box.
    const TShrinkType dir = GetArrowDirection(false);
    const char* list = nullptr;
    int index = 0;
    // Left and right share one image list, as pictures 0 and 1, while top and bottom have a list
    // each and use picture 0. The remaining types leave list null, and so get the background but
    // no arrow.
    switch (dir) {
        case TShrinkType::tsLeft:
            list = "m_imgLeftRight";
            break;
        case TShrinkType::tsRight:
            list = "m_imgLeftRight";
            index = 1;
            break;
        case TShrinkType::tsTop:
            list = "m_imgTopItem";
            break;
        case TShrinkType::tsBottom:
            list = "m_imgBottomItem";
            break;
        default:
            break;
    }
    const gfx::ImageList* il = list && m_pParentFrame ? m_pParentFrame->GetImageList(list) : nullptr;
    if (!il)
        return;
    // Centres the picture: an 8 by 8 arrow in a 10 by 100 handle lands at (1, 46).
    const int x = rcRect.left + (rcRect.width() - il->width()) / 2;
    const int y = rcRect.top + (rcRect.height() - il->height()) / 2;
    il->draw(dc, index, x, y);
}

// ---- bitmap content -------------------------------------------------------------------------------

TGPBMPContent::TGPBMPContent() : Fbmp(LoadWidgetPicture("IDB_HQ_ETN")) {}

void TGPBMPContent::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    if (Fbmp.isNull())
        return;
    // The clamp keeps a picture wider than the control at the left edge instead of starting
    // outside it, so the excess runs over the right side.
    const int x = rcRect.left + std::max(0, (rcRect.width() - Fbmp.width()) / 2);
    int dy = (rcRect.height() - Fbmp.height()) / 2;
    // Keeps at least 2 pixels above the picture, also when it is taller than the control and dy is
    // negative. For a 20-pixel picture, a height of 22 gives 1 and is raised to 2, while 24 gives
    // 2 by itself.
    if (dy <= 1)
        dy = 2;
    dc.blit({x, rcRect.top + dy, x + Fbmp.width(), rcRect.top + dy + Fbmp.height()}, Fbmp, {0, 0});
}

// ---- clock -------------------------------------------------------------------------------------------

TGPTimeContent::TGPTimeContent() : FStrTime(core::format::FormatDateTime("hh:nn:ss", Now())) {}

TGPTimeContent::~TGPTimeContent() {
    // Out of the frame's lists its timer is gone already (and the frame may be).
    if (Registered() && m_pParentFrame)
        m_pParentFrame->KillWidgetTimer(this, m_timer);
}

// The constructor calls this too, and at that point C++ picks this version even for a derived
// class. An override takes effect from the first data update on.
double TGPTimeContent::Now() const {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    return quotedata::GetCurrentDateTime(addIn ? addIn->GetContext().get() : nullptr);
}

void TGPTimeContent::OnInitialize() {
    THQBaseWidget::OnInitialize();
    // A second initialisation restarts the one timer.
    if (m_pParentFrame) {
        m_pParentFrame->KillWidgetTimer(this, m_timer);
        // The callback holds a bare this, so the timer must not outlive the widget. The returned
        // ID is stored because both the restart above and the destructor need it to stop the
        // timer.
        m_timer = m_pParentFrame->SetWidgetTimer(this, kTickMs, [this] { OnClockTimer(); });
    }
}

void TGPTimeContent::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    FStrTime = core::format::FormatDateTime("hh:nn:ss", Now());
    // The time is drawn by PaintBkgnd, so the background has to count as unpainted before
    // Invalidate, or the old text could remain.
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPTimeContent::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    selectFont(dc, 13);
    if (TColorMgrEx* cm = ColorMgr())
        dc.setTextColor(cm->GetColor("HQC_VOLUMEVALUE"));
    dc.setBkMode(gfx::BkMode::Transparent);
    // The width is measured after the font is selected, so the centring fits the text as drawn.
    dc.textOut(rcRect.left + (rcRect.width() - dc.textExtent(FStrTime).cx) / 2, rcRect.top + 2, FStrTime);
}

// ---- content widget --------------------------------------------------------------------------------

TGPContent::~TGPContent() = default;

void TGPContent::RefreshLayout(bool IsInvalidate) {
    Thread().check();
    IContentLayout* stored = m_pParentFrame ? m_pParentFrame->GetContentLayout(Key()) : nullptr;
    if (m_pParentFrame && m_pParentFrame->IsFreePad()) {
        // The free-pad copy keeps this widget's sizing and colours apart from the stored layout.
        // m_layout is the pointer that the other methods use, and it has to be reset together with
        // m_ownLayout because it may point into it.
        m_ownLayout = stored ? stored->Clone() : nullptr;
        m_layout = m_ownLayout.get();
    } else {
        m_ownLayout.reset();
        m_layout = stored;
    }
    // Without a layout under the key no fields are collected, and PaintBkgnd draws nothing.
    if (!m_layout)
        return;
    if (ColorMgr())
        m_layout->GetColorFromCache(*ColorMgr());
    const auto& lookUp = FrameGlobals().FieldIDByName;
    const auto addVars = [&](const std::vector<std::string>& vars) {
        for (const std::string& v : vars)
            if (const std::int32_t id = lookUp ? lookUp(v) : 0)
                m_DataList.push_back(id);
    };
    for (const TContentRow& row : m_layout->Rows())
        for (const TContentCell& cell : row.Cells) {
            for (const TContentStyle& style : cell.Styles)
                addVars(style.VarList);
            addVars(cell.HintVars);
        }
    const std::string type = platform::text::asciiLower(m_layout->ContentType());
    // These content types bring their own security. The bit set here is the one OnDataUpdate
    // tests, and the data object, if there is one, is switched to the same code.
    if (type == "selfrequst" || type == "selfrequst2") {
        m_code.t |= 1;
        m_code.SetZelmCode(m_layout->Zelmcode());
        if (m_iData)
            m_iData->SetSecurityID(m_layout->Zelmcode());
    }
    if (IsInvalidate) {
        SetHasPaintedBkgnd(false);
        Invalidate(false);
    }
}

void TGPContent::OnInitialize() {
    THQBaseWidget::OnInitialize();
    // A layout already taken through RefreshLayout is kept.
    if (!m_layout)
        RefreshLayout(false);
}

void TGPContent::OnSizeChange() {
    // The layout gets the new rectangle before the base class reacts to the size.
    if (m_layout)
        m_layout->OnSizeChanged(GetControlRect());
    THQBaseWidget::OnSizeChange();
}

void TGPContent::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    // PaintBkgnd reads the cell positions from the layout, so new data for a security code runs
    // the size step again even though the control has not changed size.
    if ((m_code.t & 1) && m_layout)
        OnSizeChange();
}

void TGPContent::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    if (!m_layout)
        return;
    // A positive border type replaces the base background instead of being drawn over it.
    if (m_layout->BorderType() > 0)
        DrawBorder(dc, rcRect, m_layout->BorderType());
    else
        THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    const int p = m_layout->Padding();
    dc.setBkMode(gfx::BkMode::Transparent);
    for (const TContentRow& row : m_layout->Rows()) {
        for (const TContentCell& cell : row.Cells) {
            int y = cell.Top;
            int x = cell.OutputStart;
            for (const TContentStyle& style : cell.Styles) {
                // Lowers a subscript so that its bottom meets that of the full-height text: a
                // 10-pixel style in a 14-pixel cell moves down by 4.
                if (platform::text::asciiUpper(style.ScriptText) == "SUB")
                    y += cell.TextHeight - style.Size.cy;
                if (cell.HasBrush)
                    dc.fillRect({cell.Left - p + 1, cell.Top - 2, cell.Right + p - 1, cell.Bottom + 2},
                                gfx::Brush::solid(cell.Brush));
                // The style's font applies to this one output. The previous font is put back
                // below, before the next style.
                const gfx::Font previous = dc.setFont(style.Font);
                // A "draw" cell is a plain bar in the style's colour between its output limits,
                // and its caption is not written.
                if (cell.DataType == "draw") {
                    dc.fillRect({cell.OutputStart, cell.Top, cell.OutputEnd, cell.Bottom},
                                gfx::Brush::solid(style.Color));
                } else if (cell.DataType == "gradient") {
                    // Without a scheme only the colour run is left out. The marker is still drawn,
                    // TextWidth pixels further right.
                    if (TColorMgrEx* cm = ColorMgr()) {
                        const gfx::Color up = cm->GetColor("HQC_MINUTEINDEX_UP1");
                        const gfx::Color down = cm->GetColor("HQC_MINUTEINDEX_DOWN1");
                        dc.gradientFill({cell.Left, cell.Top, cell.Right, cell.Bottom}, up, down, true);
                    }
                    x += cell.TextWidth;
                    dc.setTextColor(0);
                    dc.textOut(x, y, "◆");
                } else {
                    // A "-" stands for no value: it takes the "equal" colour.
                    dc.setTextColor(style.Caption == "-" ? style.ColorEQ : style.Color);
                    dc.textOut(x, y, style.Caption);
                }
                dc.setFont(previous);
                // Styles of a cell follow one another on a line: a dash 6 wide at x = 4 puts the
                // next style at 10.
                x += style.Size.cx;
            }
        }
    }
}

}  // namespace widgets
