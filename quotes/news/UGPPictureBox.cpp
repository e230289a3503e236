/*
 * Provides a picture box and a text label. TGPPictureBox keeps its properties as they were given
 * and passes them to its TGPPictureBoxControl, which loads the files and draws them, while the box
 * itself paints the colour and border. OnInitialize passes the properties on again, which costs no
 * second read for a path that has already loaded. PlaceControl gives the control its rectangle on
 * the first show and on each size change. TGPLabel shares only the border pen with them and does
 * its drawing in PaintBkgnd.
 */
#include "quotes/news/UGPPictureBox.h"

#include <filesystem>

#include "core/base/ZrTrace.h"
#include "outside/tools/Tools.h"
#include "platform/gfx/Canvas.h"
#include "quotes/news/NewsPanelsModel.h"
#include "quotes/news/NewsWidgetServices.h"
#include "widgets/UGdiMgr.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::news {

namespace {

// Changes only A to Z, whatever the locale; other bytes, such as those of UTF-8 text, pass
// unchanged.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A layout's picture path: "\" separators become "/", and a relative path is
// taken from the installation's root.
std::string ResolvePicturePath(const std::string& APath) {
    std::string p = APath;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    // The separators are replaced before this point because a platform without "\" as a separator
    // would take "img\logo.png" as a single file name.
    const std::filesystem::path path(p);
    return path.is_absolute() ? p : (std::filesystem::path(tools::GetRootPath()) / path).string();
}

// Nearest-pixel stretch (colour on colour).
gfx::Bitmap Stretch(const gfx::Bitmap& src, int w, int h) {
    // A null source or an empty target gives a null bitmap, which also keeps the divisions below
    // from dividing by zero.
    if (src.isNull() || w <= 0 || h <= 0)
        return {};
    gfx::Bitmap out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y, src.pixel(x * src.width() / w, y * src.height() / h));
    return out;
}

void DrawLine(gfx::Canvas& dc, gfx::Point a, gfx::Point b) {
    dc.moveTo(a);
    dc.lineTo(b);
}

gfx::Pen BorderPen(const ::widgets::TColorMgrEx* colors) {
    ::widgets::PenHandle p = colors ? colors->pen("HQC_BORDER") : ::widgets::PenHandle{};
    // Without a colour manager or a pen of that name the border is still drawn, in a fixed grey.
    return p ? *p : gfx::Pen::solid(0x3C3C3C);
}

}  // namespace

// ---- TGPPictureBoxControl ----

bool TGPPictureBoxControl::Load(const std::string& APath, std::string& AStored, gfx::Bitmap& ABitmap) {
    // The stored path and the bitmap change together, and only after a successful read. A failed
    // path is not stored, so setting it again tries the file again, and the earlier picture stays
    // on show meanwhile.
    Thread().check();
    if (APath == AStored || APath.empty())
        return false;
    gfx::Bitmap loaded = LoadPictureFile(ResolvePicturePath(APath));
    if (loaded.isNull()) {
        core::ZrTrace("picture box: no picture file " + APath);
        return false;
    }
    ++m_loads;
    AStored = APath;
    ABitmap = std::move(loaded);
    return true;
}

void TGPPictureBoxControl::SetShowPicturePath(const std::string& v) {
    Thread().check();
    Load(v, FShowPicturePath, m_bmShowPicture);
}

void TGPPictureBoxControl::SetBkgndPicturePath(const std::string& v) {
    Thread().check();
    Load(v, FBkgndPicturePath, m_bmBkgndPicture);
}

// Draws in FControlRect and ignores both rectangles passed in. The background goes first,
// stretched to the full rectangle whatever its proportions, and the picture lies over it.
void TGPPictureBoxControl::Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) {
    const gfx::Rect& R = FControlRect;
    if (!m_bmBkgndPicture.isNull()) {
        const gfx::Bitmap back = Stretch(m_bmBkgndPicture, R.width(), R.height());
        dc.blit(R, back, {0, 0});
    }
    if (m_bmShowPicture.isNull())
        return;
    const gfx::Rect at = PicturePlacement(R, m_bmShowPicture.width(), m_bmShowPicture.height(), FPictureAlign);
    // Keeps a picture larger than the control from painting outside it; the clip ends with the
    // method.
    gfx::ScopedClip clip(dc, R);
    // The comparison is case-sensitive, so the alignment must arrive in lower case, as
    // TGPPictureBox sends it. The word may stand among others. Other alignments draw the picture
    // at its own size.
    if (at == R && FPictureAlign.find("alclient") != std::string::npos) {
        dc.blit(R, Stretch(m_bmShowPicture, R.width(), R.height()), {0, 0});
        return;
    }
    dc.blit(at, m_bmShowPicture, {0, 0});
}

// ---- TGPPictureBox ----

TGPPictureBox::TGPPictureBox() : m_ctPictureBox(new TGPPictureBoxControl(this)) {}

void TGPPictureBox::SetShowPicturePath(const std::string& v) {
    Thread().check();
    // Kept even if the control can't load the file, so the property reads back as it was set.
    FShowPicturePath = v;
    m_ctPictureBox->SetShowPicturePath(v);
}

void TGPPictureBox::SetBkgndPicturePath(const std::string& v) {
    Thread().check();
    FBkgndPicturePath = v;
    m_ctPictureBox->SetBkgndPicturePath(v);
}

void TGPPictureBox::SetPictureAlign(const std::string& v) {
    Thread().check();
    FPictureAlign = v;
    // The control gets a lower-case copy, while the property keeps its original spelling.
    m_ctPictureBox->SetPictureAlign(Lower(v));
    SetHasPaintedBkgnd(false);
    Invalidate(true);
}

void TGPPictureBox::SetBkgndColorStr(const std::string& v) {
    Thread().check();
    FBkgndColorStr = v;
    UpdateBkgndColor();
}

void TGPPictureBox::UpdateBkgndColor() {
    Thread().check();
    // Without a colour manager the last colour stays, which is 0 at first; OnInitialize therefore
    // resolves the name again.
    if (m_ColorMgr)
        m_crBkgndColor = m_ColorMgr->GetColor(FBkgndColorStr.empty() ? "HQC_BACKGD" : FBkgndColorStr);
}

void TGPPictureBox::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    // Sends what was set before initialisation. Load returns at once for an empty path or one it
    // already holds.
    m_ctPictureBox->SetShowPicturePath(FShowPicturePath);
    m_ctPictureBox->SetBkgndPicturePath(FBkgndPicturePath);
    m_ctPictureBox->SetPictureAlign(Lower(FPictureAlign.empty() ? "default" : FPictureAlign));
    UpdateBkgndColor();
}

void TGPPictureBox::PlaceControl() {
    const gfx::Rect r = GetControlRect();
    const int inset = FIsShowBorder ? 1 : 0;
    m_ctPictureBox->SetRect({inset, inset, r.width(), r.height()});
}

void TGPPictureBox::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    PlaceControl();
}

void TGPPictureBox::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    PlaceControl();
}

bool TGPPictureBox::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // The base handles the click first and its result is returned whether or not a page opens. The
    // point is converted to client coordinates because the rectangle tested starts at 0, 0.
    const bool result = THQBaseWidget::OnLButtonDown(uFlags, ptMouse);
    const gfx::Rect r = GetControlRect();
    if (!FUrl.empty() && gfx::Rect{0, 0, r.width(), r.height()}.contains(WindowPoint2ClientPoint(ptMouse)))
        OpenNewsPage(FUrl, {0, 0, 1024, 768}, true);
    return result;
}

void TGPPictureBox::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    dc.fillSolid(rcRect, m_crBkgndColor);
    if (!FIsShowBorder)
        return;
    gfx::ScopedPen pen(dc, BorderPen(m_ColorMgr));
    const gfx::Rect& r = rcRect;
    // Right and bottom lie just outside the rectangle, so a box of 100 by 50 at the origin has its
    // far corner at 99, 49. The first point is repeated to close the outline.
    const gfx::Point corners[] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
    dc.polyline(corners);
}

// ---- TGPLabel ----

void TGPLabel::SetTextAlignValue(std::int32_t v) {
    Thread().check();
    // A number outside the enumeration is ignored and the earlier alignment stays, so the cast
    // can't yield an undeclared value from a layout.
    if (v >= 0 && v <= static_cast<std::int32_t>(::widgets::TAlign::alCustom))
        FTextAlign = static_cast<::widgets::TAlign>(v);
}

void TGPLabel::SetText(const std::string& AText) {
    Thread().check();
    FText = AText;
    SetCaption(AText);
    SetHasPaintedBkgnd(false);
    Invalidate(true);
}

void TGPLabel::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    const gfx::Rect& r = rcRect;
    dc.fillSolid(r, m_ColorMgr ? m_ColorMgr->GetColor("HQC_BACKGD") : gfx::Color(0));
    // If the manager has no such font, the canvas keeps the one it has.
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(FFont > 0 ? FFont : 4))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    // Drawn in the scheme's text colour.
    if (m_ColorMgr)
        dc.setTextColor(m_ColorMgr->GetColor("HQC_TEXT"));
    // Measured after setFont, since the extent depends on the font and the placements below use
    // it.
    const gfx::Size size = dc.textExtent(FText);
    switch (FTextAlign) {
        case ::widgets::TAlign::alBottom:
            dc.textOut(r.left, r.bottom - size.cy, FText);
            break;
        case ::widgets::TAlign::alRight:
            dc.textOut(r.right - size.cx, r.top, FText);
            break;
        case ::widgets::TAlign::alClient:
            // Centred both ways: text 40 wide in a label 100 wide starts 30 from the left. Text
            // wider than the label gives a negative offset and overhangs equally on both sides.
            dc.textOut(r.left + (r.width() - size.cx) / 2, r.top + (r.height() - size.cy) / 2, FText);
            break;
        // Covers alNone, the initial value, and each alignment not named above.
        default:
            dc.textOut(r.left, r.top, FText);
            break;
    }
    // The lines come after the text, so they stay visible where the text reaches an edge.
    gfx::ScopedPen pen(dc, BorderPen(m_ColorMgr));
    // The bottom and right lines on the widget's last row and column, so that
    // they show inside it.
    const int right = r.right - 1, bottom = r.bottom - 1;
    if (FBorderBottom)
        DrawLine(dc, {r.left, bottom}, {r.right, bottom});
    if (FBorderTop)
        DrawLine(dc, {r.left, r.top}, {r.right, r.top});
    if (FBorderLeft)
        DrawLine(dc, {r.left, r.top}, {r.left, r.bottom});
    if (FBorderRight)
        DrawLine(dc, {right, r.top}, {right, r.bottom});
}

}  // namespace quotes::news
