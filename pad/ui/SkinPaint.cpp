/*
 * Paints the title bar, frame sides, title-bar buttons and sub-menu arrow of a skinned window onto
 * a canvas the caller supplies. Colours travel in a FrameColors copied from the skin, and pictures
 * come in as bitmaps or image lists. Apart from a button's Region, which Draw moves, nothing is
 * kept between calls.
 */
#include "pad/ui/SkinPaint.h"

#include <cmath>

namespace pad::ui {

void TSkinVirtualButton::Draw(gfx::Canvas& c, const gfx::Rect& window, const gfx::Font& captionFont) {
    // WidthRight is the distance to keep between the button's right edge and the window's. With
    // WidthRight 2 and Region.right 298, a window widened from 300 to 340 gives a shift of 40. The
    // moved Region is stored, so the next draw shifts by 0.
    const int shift = (window.right - Region.right) - WidthRight;
    if (shift != 0)
        Region = Region.offset(shift, 0);
    if (!IsImageBtn || !Image) {
        gfx::ScopedFont font(c, captionFont);
        const gfx::Color oldText = c.setTextColor(0);
        const gfx::BkMode oldMode = c.setBkMode(gfx::BkMode::Transparent);
        gfx::Rect r = Region;
        c.drawText(Name, r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
        c.setBkMode(oldMode);
        c.setTextColor(oldText);
        return;
    }
    // Dividing by 2.0 and rounding sends halves to even by default: 1 spare pixel gives offset 0,
    // 3 give 2.
    const int x = Region.left + int(std::nearbyint((Region.width() - Image->width()) / 2.0));
    const int y = Region.top + int(std::nearbyint((Region.height() - Image->height()) / 2.0));
    // The frame is the group number itself, so State and Enable have no effect here; group 0 gets
    // no label.
    if (GroupBtn) {
        Image->draw(c, GroupID, x, y);
        if (GroupID != 0) {
            gfx::ScopedFont font(c, captionFont);
            const gfx::Color oldText = c.setTextColor(0);
            const gfx::BkMode oldMode = c.setBkMode(gfx::BkMode::Transparent);
            c.textOut(x + 10, y + 1, "组" + std::to_string(GroupID));
            c.setBkMode(oldMode);
            c.setTextColor(oldText);
        }
        return;
    }
    int frame = 0;
    // The max button shows frame 2 when maximised and else 0, whatever its State or Enable.
    if (MaxBtn)
        frame = WndIsMax ? 2 : 0;
    else if (Enable)
        frame = int(State);
    else
        frame = 3;
    Image->draw(c, frame, x, y);
}

FrameColors FrameColorsOf(const TfrmSkinMgr& skin) {
    return {skin.BorderOutColor, skin.BorderInnerColor, skin.ActiveColor};
}

void StretchBlit(gfx::Canvas& c, const gfx::Rect& dst, const gfx::Bitmap& src) {
    if (src.isNull() || dst.isEmpty())
        return;
    if (dst.width() == src.width() && dst.height() == src.height()) {
        c.blit(dst, src, {0, 0});
        return;
    }
    gfx::Bitmap scaled(dst.width(), dst.height());
    for (int y = 0; y < dst.height(); ++y) {
        // The 64-bit product cannot overflow, and as y stays below the target height, sy stays
        // below the source height.
        const int sy = int(std::int64_t(y) * src.height() / dst.height());
        for (int x = 0; x < dst.width(); ++x)
            scaled.setPixel(x, y, src.pixel(int(std::int64_t(x) * src.width() / dst.width()), sy));
    }
    c.blit(dst, scaled, {0, 0});
}

void PaintTitleBarLines(gfx::Canvas& c, const gfx::Rect& t, const gfx::Bitmap& image, const FrameColors& k, bool active,
                        int borderBottom) {
    StretchBlit(c, t, image);
    c.fillSolid({t.left, t.top, t.right, t.top + 1}, k.out);
    if (borderBottom > 1)
        c.fillSolid({t.left, t.top + 1, t.right, t.top + borderBottom}, k.inner);
    // Drawn last, so the active colour covers the lines beneath it.
    if (active)
        c.fillSolid({t.left, t.top, t.right, borderBottom}, k.active);
}

void PaintBottomBorder(gfx::Canvas& c, const gfx::Rect& r, const FrameColors& k, bool active) {
    if (r.isEmpty())
        return;
    c.fillSolid({r.left, r.top, r.right, r.bottom - 1}, k.inner);
    c.fillSolid({r.left, r.bottom - 1, r.right, r.bottom}, k.out);
    if (active)
        c.fillSolid(r, k.active);
}

void PaintLeftBorder(gfx::Canvas& c, const gfx::Rect& r, const FrameColors& k, bool active) {
    if (r.isEmpty())
        return;
    c.fillSolid({r.left, r.top, r.left + 1, r.bottom}, k.out);
    // Skips the first and last row, where just the outer column is painted.
    c.fillSolid({r.left + 1, r.top + 1, r.right, r.bottom - 1}, k.inner);
    if (active)
        c.fillSolid(r, k.active);
}

void PaintRightBorder(gfx::Canvas& c, const gfx::Rect& r, const FrameColors& k, bool active) {
    if (r.isEmpty())
        return;
    c.fillSolid({r.left, r.top + 1, r.right - 1, r.bottom - 1}, k.inner);
    c.fillSolid({r.right - 1, r.top, r.right, r.bottom}, k.out);
    if (active)
        c.fillSolid(r, k.active);
}

TitlePicture TitlePictureFor(int flashStep, bool active, bool isMainPanel) {
    // The flash step is tested before `active`, so an inactive window flashes too.
    if (flashStep == 0 || flashStep == 2)
        return TitlePicture::Active;
    if (flashStep == 1)
        return TitlePicture::Plain;
    return active && !isMainPanel ? TitlePicture::HighLight : TitlePicture::Plain;
}

void DrawSubMenuArrow(gfx::Canvas& c, int x, int y, gfx::Color color) {
    // The triangle is 8 pixels high with 2 free rows above and below in its 12-pixel box.
    const gfx::Point pts[] = {{x + 4, y + 2}, {x + 4, y + 10}, {x + 8, y + 6}};
    gfx::ScopedPen pen(c, gfx::Pen::solid(color));
    gfx::ScopedBrush brush(c, gfx::Brush::solid(color));
    c.polygon(pts);
}

}  // namespace pad::ui
