#include "quotes/charts/UGPKLineBase.h"

#include "outside/Ctulo/Ctulo.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "widgets/UGPImageMemDC.h"
#include "widgets/chart/MouseTrackContainer.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::charts {

TKLineAddinFactories& KLineAddinFactories() {
    static TKLineAddinFactories factories;
    return factories;
}

TGPKLineBase::TGPKLineBase() {
    // A full repaint of a pane covers the chart's whole area: painted through
    // the cache, its fill and copy alone cost more than the candles.
    SetPaintsBkgndStraight(true);
    m_lstKLineAddin.InitAddinData = [this] { InitAddinData(); };
    // Deferred child repaints run once, when the last holder lets go.
    m_lockControls.OnRepaint = [this] {
        ++m_nControlRepaints;
        SetHasPaintedBkgnd(false);
        Invalidate(false);
    };
}

TGPKLineBase::~TGPKLineBase() {
    if (m_Graduation)
        grad_free(m_Graduation);
}

void TGPKLineBase::PaintGP(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    // Panes without a strip keep no pixels and are left alone; a cache not
    // painted (the last full repaint went onto the window) is painted whole.
    widgets::TImageMemDC* image = HasPaintedBkgnd() ? BkgndImage() : nullptr;
    if (m_bInvalidateInfoText && !m_infoStrip.StripRect().isEmpty() && PaintsBkgnd() && GetVisible() && image &&
        image->DC()) {
        if (m_infoStrip.Restore(*image)) {
            gfx::Canvas& c = *image->DC();
            const gfx::CanvasState saved = c.saveState();
            c.setViewportOrg({-image->Bounds().left, -image->Bounds().top});
            c.intersectClipRect(m_infoStrip.StripRect());
            DrawInfoStrip(c);
            // The controls go on last, as in the full paint.
            gfx::Rect bounds = image->Bounds();
            gfx::Rect strip = m_infoStrip.StripRect();
            PaintControls(c, bounds, strip);
            c.restoreState(saved);
            m_bInvalidateInfoText = false;
        } else {
            SetHasPaintedBkgnd(false);
        }
    }
    // Painted straight onto the window, the pane is painted once, under the
    // whole clip.
    if (!dc.hasClip() || dc.clipRegion().rects().size() <= 1 || WillPaintBkgndStraight(rcRect, rcInvalidate)) {
        THQBaseWidget::PaintGP(dc, rcRect, rcInvalidate);
        return;
    }
    // A cross-hair step leaves a clip of many rectangles (its lines, boxes and
    // strips). Under such a clip the painter clips the copy of the kept
    // background row by row and hands the rows to its worker threads; one
    // rectangle at a time the copy is a plain one. The background, when it
    // must be painted, is painted once, with the first.
    const gfx::Region clip = dc.clipRegion();
    const gfx::Point org = dc.viewportOrg();
    for (const gfx::Rect& r : clip.rects()) {
        gfx::Rect part;
        if (!gfx::intersectRect(part, r.offset(-org.x, -org.y), rcInvalidate))
            continue;
        dc.setClipRegion(gfx::Region(r));
        THQBaseWidget::PaintGP(dc, rcRect, rcInvalidate);
    }
    dc.setClipRegion(clip);
}

void TGPKLineBase::FinishBkgndWithInfoStrip(gfx::Canvas& dc) {
    // Painted elsewhere (a picture of the pane), the kept background stays.
    widgets::TImageMemDC* image = BkgndImage();
    const bool kept = image && image->DC() == &dc;
    if (kept)
        m_infoStrip.Keep(*image, InfoStripRect());
    DrawInfoStrip(dc);
    if (kept)
        m_bInvalidateInfoText = false;
}

void TGPKLineBase::InvalidateInfoStrip(bool bInvalidate) {
    m_bInvalidateInfoText = true;
    if (bInvalidate)
        InvalidateControlRect(InfoStripRect(), false);
}

TCtuloGrad* TGPKLineBase::Graduation() {
    if (!m_Graduation)
        m_Graduation = grad_create();
    return m_Graduation;
}

void TGPKLineBase::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    m_lstKLineAddin.ForEach([](TKLineAddin& a) { a.InitAddin(); });
    InitLayoutMetrics();
}

void TGPKLineBase::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    const gfx::Rect rc{0, 0, Width(), Height()};
    m_rcGlyphClip = {rc.left, rc.top, rc.right - m_nGpKLine_Right_Indent, rc.bottom};
    m_rcMAClip = m_rcGlyphClip;
    m_rcMAClip.top += 28;
}

void TGPKLineBase::OnGlyphChange() {
    Thread().check();
    THQBaseWidget::OnGlyphChange();
    auto* c = dynamic_cast<TGPKLineContainer*>(Parent());
    m_pContainer = c && c->GetWidgetType() == static_cast<int>(widgets::kWidgetKLineContainer) ? c : nullptr;
}

void TGPKLineBase::PaintControls(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    // A layout or add-in changing the child list holds the lock: the
    // controls are painted once it lets go.
    if (m_lockControls.Locked()) {
        m_lockControls.Repaint();
        return;
    }
    THQBaseWidget::PaintControls(dc, rcRect, rcInvalidate);
}

bool TGPKLineBase::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    THQBaseWidget::OnLButtonDown(uFlags, ptMouse);
    if (!m_pContainer)
        return false;
    m_bSelectLine = false;
    m_pContainer->RecollectAllLines();
    if (!GetControlRect().contains(ptMouse))
        return false;
    m_bSelectLine = SelectChartLineAt(WindowPoint2ClientPoint(ptMouse));
    if (!m_pContainer->ShowMouseTrackLine()) {
        m_pContainer->SetShowMouseTrack(true);
        m_pContainer->SetShowMouseTrackLine(true);
    }
    if (m_bSelectLine)
        m_pContainer->InvalidateAllKLines();
    return m_bSelectLine;
}

bool TGPKLineBase::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    THQBaseWidget::OnRButtonDown(uFlags, ptMouse);
    if (!m_pContainer)
        return false;
    m_bSelectLine = false;
    m_pContainer->RecollectAllLines();
    if (!GetControlRect().contains(ptMouse))
        return false;
    m_bSelectLine = SelectChartLineAt(WindowPoint2ClientPoint(ptMouse));
    if (!m_bSelectLine)
        return false;
    widgets::TGraphicsFrame* frame = ParentFrame();
    if (widgets::IFrameHost* host = frame ? frame->Host() : nullptr) {
        std::vector<widgets::TMenuItem> menu(1);
        menu[0].Command = kTagIndexEdit;
        menu[0].Caption = "编辑(&E)";
        if (host->PopupMenu(menu, host->CursorPos()) == kTagIndexEdit)
            OnModifyParam();
    }
    Refresh(false);
    return true;
}

bool TGPKLineBase::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    THQBaseWidget::OnLButtonDblClk(uFlags, ptMouse);
    if (!GetFocusRect().contains(WindowPoint2ClientPoint(ptMouse)) || !FClickShowDialog)
        return false;
    if (CanModifyParam())
        OnModifyParam();
    return true;
}

bool TGPKLineBase::SelectChartLineAt(gfx::Point pt) {
    if (!m_pContainer)
        return false;
    const auto& all = m_pContainer->AllChildLines();
    for (const auto& e : all) {
        if (e.Owner != ID())
            continue;
        if (!e.Line->InSelectRange(pt)) {
            e.Line->Selected = false;
            continue;
        }
        for (const auto& other : all)
            other.Line->Selected = other.Line == e.Line;
        return true;
    }
    return false;
}

const widgets::KDataArray& TGPKLineBase::KLineData() const {
    static const widgets::KDataArray empty;
    return empty;
}

void TGPKLineBase::PostAddinRefresh(bool bNoRecalc) {
    if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
        f->PostFrameMessage(static_cast<std::uint32_t>(widgets::TPageFrameMessage::KLineAddinRefresh),
                            bNoRecalc ? 0 : 1, static_cast<std::intptr_t>(ID()));
}

bool TGPKLineBase::RegisterAddin(const std::string& name, std::unique_ptr<TKLineAddin> addin) {
    const bool ok = m_lstKLineAddin.RegisterAddin(name, std::move(addin));
    return ok;
}

gfx::Rect TGPKLineBase::GetFocusRect() const { return {Width() - m_nGpKLine_Right_Indent, 1, Width(), Height()}; }

gfx::Color TGPKLineBase::Scheme(const char* key) const {
    const gfx::Color* slot = m_ColorMgr ? m_ColorMgr->colorSlot(key) : nullptr;
    return slot ? *slot : 0;
}

void TGPKLineBase::FillBackground(gfx::Canvas& dc, const gfx::Rect& rc) const {
    dc.fillRect(rc, gfx::Brush::solid(Scheme("HQC_BACKGD")));
}

}  // namespace quotes::charts
