/*
 * Draws buttons and menu rows from plain values through gfx::Canvas, and works out which pages of
 * a tab strip are visible. The painters keep nothing between calls and select pens, brushes and
 * fonts through scoped objects. TSkinTabBtnGroup does keep state: Init sets the slots and the
 * window of pages from FLeftIndex to FRightIndex, and Left and Right shift that window by one
 * page. Each change of the window ends in DoLayout, which rebuilds the placements that callers
 * read.
 */
#include "pad/ui/SkinControlsPaint.h"

#include "pad/ui/SkinPaint.h"

#include <algorithm>
#include <cmath>

namespace pad::ui {

namespace {

// Restores the text colour and background mode it found.
class TextState {
public:
    // The setters return the previous values, which the members keep for the destructor.
    TextState(gfx::Canvas& c, gfx::Color color)
        : c_(c), color_(c.setTextColor(color)), mode_(c.setBkMode(gfx::BkMode::Transparent)) {}
    ~TextState() {
        c_.setBkMode(mode_);
        c_.setTextColor(color_);
    }
    TextState(const TextState&) = delete;
    TextState& operator=(const TextState&) = delete;

private:
    gfx::Canvas& c_;
    gfx::Color color_;
    gfx::BkMode mode_;
};

}  // namespace

void PaintPlainButton(gfx::Canvas& c, const gfx::Rect& C, TBtnState state, const SkinButtonColors& k,
                      const gfx::Font& font, const std::string& caption) {
    const gfx::Rect I = C.inflate(-2, -2);
    {
        gfx::ScopedPen pen(c, gfx::Pen::solid(k.outBorder, 2));
        gfx::ScopedBrush brush(c, gfx::Brush::null());
        c.rectangle(C);
    }
    switch (state) {
        case bsMove: {
            gfx::ScopedPen pen(c, gfx::Pen::solid(k.selectBorder, 2));
            gfx::ScopedBrush brush(c, gfx::Brush::null());
            c.rectangle(C.inflate(-1, -1));
            // Filling the inner rectangle after the stroke trims whatever part of the two-pixel
            // border reached inside it.
            c.fillSolid(I, k.mouseIn);
            break;
        }
        case bsNormal:
            c.fillSolid(I, k.normal);
            break;
        case bsPushDown:
            // Fills the whole button, so the outer border drawn above disappears while it is
            // pushed.
            c.fillSolid(C, k.push);
            break;
        // No fill: the inside keeps what the canvas already held, which is white when
        // TSkinButton::Render calls.
        case bsDisable:
            break;
    }
    gfx::ScopedFont f(c, font);
    TextState text(c, k.text);
    gfx::Rect r = I;
    c.drawText(caption, r, gfx::DT_SINGLELINE | gfx::DT_CENTER | gfx::DT_VCENTER);
}

// Page index -1 means no badge, and the caption gets the whole button. Otherwise the right 40
// pixels are kept for the badge. On a button from 0 to 120, a caption 80 wide is centred in 0 to
// 80, while one 90 wide is left-aligned in 2 to 78, so that its start stays readable.
gfx::Rect PictureCaptionRect(const gfx::Rect& C, int captionWidth, int pageIndex, std::uint32_t& flags) {
    if (pageIndex == -1) {
        flags = gfx::DT_SINGLELINE | gfx::DT_CENTER | gfx::DT_VCENTER;
        return C;
    }
    if (captionWidth > 80) {
        flags = gfx::DT_SINGLELINE | gfx::DT_LEFT | gfx::DT_VCENTER;
        return {C.left + 2, C.top, C.right - 40 - 2, C.bottom};
    }
    flags = gfx::DT_SINGLELINE | gfx::DT_CENTER | gfx::DT_VCENTER;
    return {C.left, C.top, C.right - 40, C.bottom};
}

void PaintPictureButton(gfx::Canvas& c, const gfx::Rect& C, TBtnState state, const gfx::ImageList& images,
                        const gfx::Font& font, const std::string& caption, int pageIndex) {
    // The state's number is the image index, so the list must hold its pictures in the order of
    // TBtnState.
    images.draw(c, int(state), C.left, C.top);
    if (caption.empty())
        return;
    gfx::Font captionFont = font;
    captionFont.height = 18;
    captionFont.weight = state == bsPushDown ? 700 : 400;
    gfx::ScopedFont f(c, captionFont);
    TextState text(c, state == bsPushDown ? gfx::Color(0) : gfx::Color(0xFFFFFF));
    std::uint32_t flags = 0;
    // The width is measured with the caption font already selected; measuring earlier would use
    // the wrong font, and weight 700 can change the result.
    gfx::Rect r = PictureCaptionRect(C, c.textExtent(caption).cx, pageIndex, flags);
    c.drawText(caption, r, flags);
    if (pageIndex == -1)
        return;
    gfx::Font badgeFont = font;
    badgeFont.height = 13;
    badgeFont.weight = 400;
    gfx::ScopedFont bf(c, badgeFont);
    gfx::Rect badge{C.right - 40, C.top, C.right, C.bottom};
    c.drawText("<.." + std::to_string(pageIndex) + ">", badge, gfx::DT_SINGLELINE | gfx::DT_CENTER | gfx::DT_VCENTER);
}

void TSkinTabBtnGroup::Init(int n, const gfx::Rect& strip, int slotWidth) {
    // The first Init, or one after a count of 0, is not a change, so the strip keeps its left page
    // instead of jumping to the end.
    const bool changed = FLastBtnCount != 0 && FLastBtnCount != n;
    FLastBtnCount = n;
    count_ = n;
    FBtnWidth = slotWidth;
    const int k = slotWidth > 0 ? strip.width() / slotWidth : 0;
    m_lstBtnRc.clear();
    for (int i = 0; i < k; ++i)
        m_lstBtnRc.push_back(gfx::rectXYWH(strip.left + i * slotWidth, strip.top, slotWidth, strip.height()));
    FBtnHeight = strip.height();
    FnCount = std::min(n, k);
    // When pages were added or removed, the window moves to the last pages: 10 pages in 4 slots
    // show 6 to 9.
    if (changed) {
        FRightIndex = n - 1;
        FLeftIndex = n - FnCount;
    } else {
        // With the same count the left page stays. From page 0 with 4 slots the window is 0 to 3.
        // If fewer pages remain than slots, it ends at the last page: from page 6 of 10 with 6
        // slots it is 6 to 9.
        FRightIndex = n - FLeftIndex < FnCount ? n - 1 : FLeftIndex + FnCount - 1;
    }
    DoLayout();
}

void TSkinTabBtnGroup::Left() {
    if (FLeftIndex <= 0)
        return;
    --FLeftIndex;
    FRightIndex = FLeftIndex + FnCount - 1;
    DoLayout();
}

void TSkinTabBtnGroup::Right() {
    if (FRightIndex < count_ - 1) {
        // Both ends move together, so the window keeps its width: 0 to 3 becomes 1 to 4.
        ++FRightIndex;
        FLeftIndex = FRightIndex - FnCount + 1;
        DoLayout();
    } else {
        FRightIndex = count_ - 1;
    }
}

void TSkinTabBtnGroup::DoLayout() {
    // All placements start out hidden; only pages inside the window get a slot. With the window at
    // 6 to 9, page 7 takes slot 1.
    placements_.assign(std::size_t(std::max(count_, 0)), Placement{});
    for (int i = 0; i < count_; ++i) {
        const int slot = i - FLeftIndex;
        if (i >= FLeftIndex && i <= FRightIndex && slot < int(m_lstBtnRc.size())) {
            const gfx::Rect& s = m_lstBtnRc[std::size_t(slot)];
            placements_[std::size_t(i)] = {true, gfx::rectXYWH(s.left, s.top, FBtnWidth, FBtnHeight)};
        }
    }
}

// Under the default rounding mode halves go to the even number: height 5 gives row 2, height 7
// gives row 4.
int SeparatorRow(const gfx::Rect& r) { return r.top + int(std::nearbyint(r.height() / 2.0)); }

void PaintSkinMenuItem(gfx::Canvas& c, const gfx::Rect& R, const SkinMenuItem& item, const TfrmSkinMgr& skin,
                       bool groupMenu, const gfx::Font& font) {
    gfx::ScopedFont f(c, font);
    if (item.caption == "-") {
        c.fillSolid(R, skin.MenuBgColor);
        const int m = SeparatorRow(R);
        gfx::ScopedPen pen(c, gfx::Pen::solid(skin.MenuTextColor));
        c.moveTo({R.left + 2, m});
        c.lineTo({R.right - 2, m});
        return;
    }
    if (item.enabled) {
        gfx::Color text = 0;
        if (item.selected) {
            c.fillSolid(R, skin.MenuSelColor);
            // gfx::Color holds red in its low byte, so 0x0000FF is red.
            text = item.red ? 0x0000FF : 0;
        } else {
            c.fillSolid(R, skin.MenuBgColor);
            text = item.red ? 0x0000FF : skin.MenuTextColor;
        }
        {
            TextState ts(c, text);
            c.textOut(R.left + 10, R.top + 4, item.caption);
        }
        if (item.checked) {
            gfx::ScopedPen pen(c, gfx::Pen::solid(skin.MenuTextColor, 2));
            const gfx::Point tick[] = {{R.left + 2, R.top + 8}, {R.left + 4, R.top + 11}, {R.left + 8, R.top + 5}};
            c.polyline(tick);
        }
        {
            gfx::ScopedPen pen(c, gfx::Pen::solid(skin.MenuBorderColor));
            gfx::ScopedBrush brush(c, gfx::Brush::null());
            // This outlines the canvas's clip box, not the row, so each enabled item redraws the
            // frame of the whole menu.
            c.rectangle(c.clipBox());
        }
        // The arrow normally has the selection colour, which would vanish on a selected row, so it
        // turns black there.
        if (item.hasSubMenu)
            DrawSubMenuArrow(c, R.right - kMenuArrowWidth, R.top + 3, item.selected ? 0 : skin.MenuSelColor);
    } else {
        // A disabled row leaves one pixel free at each side and ignores the red, checked and
        // sub-menu marks.
        const gfx::Rect d{R.left + 1, R.top, R.right - 1, R.bottom};
        c.fillSolid(d, skin.MenuBgColor);
        TextState ts(c, 0xC8D0D4);
        c.textOut(d.left + 10, R.top + 4, item.caption);
    }
    // The range check also guards the index into kGroupMenuColor. The mark is 11 by 9 pixels and
    // is drawn last, on disabled rows as well; separators have returned before this.
    if (groupMenu && item.tag >= 1 && item.tag <= 9)
        c.fillSolid({R.right - 13, R.top + 6, R.right - 2, R.top + 15}, kGroupMenuColor[item.tag]);
}

}  // namespace pad::ui
