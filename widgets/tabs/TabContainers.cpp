/*
 * Lays out, paints and hit-tests the tab strips, tab grids and title bars that containers draw
 * around their child widgets. The base tab container keeps an ordered page list plus an index by
 * ID, and one routine, LayoutStrip, turns the list and the current ID into tab rectangles that
 * both painting and clicking use. A click goes through HitTest to SetCurTabID and then OnSelPage,
 * which derived containers override to switch pages. The auto and array containers build their
 * page list from their children during RelayOut and show just the current child. Prefix, trailing
 * and title bar controls get their rectangles while painting, so their positions date from the
 * last paint.
 */
#include "widgets/tabs/TabContainers.h"

#include "platform/gfx/RecordingCanvas.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/VirtualControl.h"

#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

// Side strips are laid out as top and bottom strips with x and y exchanged.
gfx::Rect transpose(const gfx::Rect& r) { return {r.top, r.left, r.bottom, r.right}; }

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: a three-byte
// Chinese character counts as 1, where size() would give 3 and make side tabs far too long.
std::size_t charCount(const std::string& s) {
    return std::size_t(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives
// 4. Tab slants and grid columns depend on this at exact halves.
int roundHalfEven(double v) { return int(std::nearbyint(v)); }

// Measures with the frame's window canvas, or without a window with a
// recording canvas of the same metrics.
template <class F>
auto withMeasuringDC(const TGraphicsFrame* frame, F f) {
    // f runs exactly once and its result is returned by value; it must not keep a reference to the
    // canvas, as the fallback one dies on return.
    if (gfx::Canvas* dc = frame ? frame->DC() : nullptr)
        return f(*dc);
    gfx::RecordingCanvas rec(1, 1);
    return f(static_cast<gfx::Canvas&>(rec));
}

}  // namespace

// ---- tab records -------------------------------------------------------------------

TCustomTabContainer::TCustomTabContainer() = default;

// The container owns both strip controls. They are deleted in this body, before the base
// destructor runs, so the base part of their parent still exists while they go.
TCustomTabContainer::~TCustomTabContainer() {
    delete m_gpPostpos;
    delete m_gpPrefix;
}

// Adds a page record at position nOrd; a negative position or one at or past the end appends. An
// ID already present is ignored and the first record stays unchanged. An empty short name falls
// back to the full name.
void TCustomTabContainer::AddPage(int nOrd, const std::string& strName, std::uint32_t dwID, std::uint32_t dwData,
                                  const std::string& strData, const std::string& strShortName) {
    Thread().check();
    if (m_hashID2Page.count(std::to_string(dwID)))
        return;
    // Records live on the heap so that the raw pointers in m_hashID2Page stay valid when the
    // vector grows or shifts its elements.
    auto data = std::make_unique<CustomTabData>(
        CustomTabData{dwID, strName, dwData, strData, strShortName.empty() ? strName : strShortName});
    CustomTabData* raw = data.get();
    if (nOrd < 0 || std::size_t(nOrd) >= m_lstPages.size())
        m_lstPages.push_back(std::move(data));
    else
        m_lstPages.insert(m_lstPages.begin() + nOrd, std::move(data));
    m_hashID2Page[std::to_string(dwID)] = raw;
}

// Takes the record out of both the index and the list; an unknown ID does nothing. The current tab
// ID is left as it is, and neither layout nor painting is triggered here.
void TCustomTabContainer::RemovePage(std::uint32_t dwID, bool) {
    Thread().check();
    const auto it = std::find_if(m_lstPages.begin(), m_lstPages.end(), [&](const auto& p) { return p->dwID == dwID; });
    if (it == m_lstPages.end())
        return;
    m_hashID2Page.erase(std::to_string(dwID));
    m_lstPages.erase(it);
}

void TCustomTabContainer::Clear() {
    Thread().check();
    m_lstPages.clear();
    m_hashID2Page.clear();
}

// The pointer belongs to the page list and dies with RemovePage or Clear, so callers should not
// keep it across a RelayOut that rebuilds the list.
const CustomTabData* TCustomTabContainer::GetPageByID(std::uint32_t dwID) const {
    const auto it = m_hashID2Page.find(std::to_string(dwID));
    return it == m_hashID2Page.end() ? nullptr : it->second;
}

const CustomTabData* TCustomTabContainer::GetPageByOrder(int nOrd) const {
    return nOrd >= 0 && std::size_t(nOrd) < m_lstPages.size() ? m_lstPages[std::size_t(nOrd)].get() : nullptr;
}

// Returns the first match in page order, since names, unlike IDs, may repeat; -1 when none
// matches.
int TCustomTabContainer::GetPageIDByName(const std::string& AValue) const {
    for (const auto& p : m_lstPages)
        if (p->strName == AValue)
            return int(p->dwID);
    return -1;
}

int TCustomTabContainer::IndexOf(std::uint32_t dwID) const {
    for (std::size_t i = 0; i < m_lstPages.size(); ++i)
        if (m_lstPages[i]->dwID == dwID)
            return int(i);
    return -1;
}

// Hands the control over to the container, which deletes it in its destructor. nMinLength counts
// for layout when a trailing control is set to auto-fit.
void TCustomTabContainer::AddVirtualControl(TGPVirtualControl* Ctrl, bool bPrefix, bool bAutoFit, int nMinLength) {
    Thread().check();
    if (!Ctrl)
        return;
    Ctrl->SetParent(this);
    if (bPrefix) {
        m_gpPrefix = Ctrl;
        m_bPreAutoFit = bAutoFit;
        m_nPreMini = nMinLength;
    } else {
        // Adding the same trailing control again must not delete it; this is how its recorded size
        // and fit settings can be renewed.
        if (m_gpPostpos != Ctrl)
            delete m_gpPostpos;
        m_gpPostpos = Ctrl;
        // The natural size is recorded now because PaintBkgnd later stretches the control over the
        // free rest of the strip. Reading ControlRect during layout would then reserve that
        // stretched length.
        m_szPost = {Ctrl->ControlRect().width(), Ctrl->ControlRect().height()};
        m_bPostAutoFit = bAutoFit;
        m_nPostMini = nMinLength;
    }
}

// Changes the current tab and runs the virtual RelayOut, through which derived containers show the
// matching child. The painted flag is cleared before invalidating so that the background, which
// holds the tabs, is drawn again. Code already inside RelayOut uses SetCurTabIDQuiet instead, or
// it would recurse.
void TCustomTabContainer::SetCurTabID(int v) {
    Thread().check();
    FCurTabID = v;
    RelayOut(true);
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

// ---- geometry --------------------------------------------------------------------------

gfx::Rect TCustomTabContainer::GetClientRect() const {
    gfx::Rect r = GetControlRect();
    switch (FTabLayout) {
        case TABLayout::layLeft:
            r.left += FTabSize;
            break;
        case TABLayout::layTop:
            r.top += FTabSize;
            break;
        case TABLayout::layRight:
            r.right -= FTabSize;
            break;
        case TABLayout::layBottom:
            r.bottom -= FTabSize;
            break;
    }
    return r;
}

// The strip in the container's own coordinates, origin at its top left corner. It is clamped to
// the control: with FTabSize 25 and a height of 20, a bottom strip is 0 to 20 rather than starting
// at -5.
gfx::Rect TCustomTabContainer::StripRect() const {
    const gfx::Rect c = GetControlRect();
    const gfx::Rect r{0, 0, c.width(), c.height()};
    switch (FTabLayout) {
        case TABLayout::layLeft:
            return {0, 0, std::min(FTabSize, r.right), r.bottom};
        case TABLayout::layTop:
            return {0, 0, r.right, std::min(FTabSize, r.bottom)};
        case TABLayout::layRight:
            return {std::max(0, r.right - FTabSize), 0, r.right, r.bottom};
        case TABLayout::layBottom:
        default:
            return {0, std::max(0, r.bottom - FTabSize), r.right, r.bottom};
    }
}

// A piece of the strip, with from and len measured along it. The extra 1 matches the pixel
// LayoutStrip leaves free at the start, so slices and tabs share one origin.
gfx::Rect TCustomTabContainer::StripSlice(const gfx::Rect& strip, int from, int len) const {
    if (Horizontal())
        return {strip.left + 1 + from, strip.top, strip.left + 1 + from + len, strip.bottom};
    return {strip.left, strip.top + 1 + from, strip.right, strip.top + 1 + from + len};
}

void TCustomTabContainer::RelayOut(bool bFireSizeChange) { TContainerObject::RelayOut(bFireSizeChange); }

// Measuring and drawing must use the same font, or tab widths would not fit their texts;
// LayoutStrip selects it and the strip painting that follows keeps it.
void TCustomTabContainer::SelectTabFont(gfx::Canvas& dc) const {
    if (const gfx::Font* f = TGdiMgr::GetInstance().GetFont(4))
        dc.setFont(*f);
}

// Only the length along the strip is computed; the other dimension stays that of rcDraw.
// Rectangular tabs are square, others take the text plus 35. On side strips the text is counted as
// one character per line: 4 characters at 16 high give 4 * 16 + 35 = 99.
gfx::Size TCustomTabContainer::GetTabSize(gfx::Canvas& dc, const gfx::Rect& rcDraw, const CustomTabData& data) const {
    gfx::Size sz{rcDraw.width(), rcDraw.height()};
    const gfx::Size text = dc.textExtent(data.strName);
    if (Horizontal())
        sz.cx = FTabStyle == TABStyles::tabrect ? rcDraw.height() : text.cx + 35;
    else
        sz.cy = FTabStyle == TABStyles::tabrect ? rcDraw.width() : int(charCount(data.strName)) * text.cy + 35;
    return sz;
}

// Length reserved for the "other" tab. r must be in real, not exchanged, coordinates, because the
// square style reads the strip's thickness from it.
int TCustomTabContainer::GetOtherTabLength(const gfx::Rect& r) const {
    if (FTabStyle == TABStyles::tabpolygon)
        return 75;
    if (FTabStyle == TABStyles::tabrect)
        return Horizontal() ? r.height() : r.width();
    return 40;
}

// Places the tabs from the start of the strip and decides where the "other" tab takes over.
// Example with FTabOther set, a strip 300 wide, no extra controls, no current tab, other length 40
// and tabs of 100: the first two lie at 1..101 and 100..200. The third would be 199..299; as the
// last page it is kept, since 299 < 300, but with a fourth page it becomes the start of "other",
// cut to 199..239.
TTabStripLayout TCustomTabContainer::LayoutStrip(gfx::Canvas& dc, const gfx::Rect& strip) const {
    SelectTabFont(dc);
    const bool horz = Horizontal();
    // In strip coordinates the tabs run along x.
    gfx::Rect r = horz ? strip : transpose(strip);
    r.left += 1;
    const int other = GetOtherTabLength(horz ? r : transpose(r));
    const auto along = [&](const gfx::Rect& x) { return horz ? x.width() : x.height(); };
    const int pre = m_gpPrefix ? along(m_gpPrefix->ControlRect()) : 0;
    // Room kept free at the end: the minimum length for an auto-fit control, else the size
    // recorded when it was added.
    const int post = !m_gpPostpos ? 0 : m_bPostAutoFit ? m_nPostMini : horz ? m_szPost.cx : m_szPost.cy;
    TTabStripLayout out;
    // rest is the length from the end of the last placed tab to the end of the strip; PaintBkgnd
    // gives it to the trailing control. When the strip is full it becomes just post.
    out.rest = r.right - r.left;
    gfx::Rect t{r.left + pre, r.top, r.right, r.bottom};
    std::optional<std::size_t> cur;
    gfx::Rect curRect;
    const std::size_t n = m_lstPages.size();
    bool stopped = false;
    for (std::size_t i = 0; i < n && !stopped; ++i) {
        const gfx::Size measured = GetTabSize(dc, strip, *m_lstPages[i]);
        const int len = horz ? measured.cx : measured.cy;
        t.right = t.left + len;
        out.rest = r.right - t.right;
        const bool last = i + 1 == n;
        // The sign test comes first because -1, meaning no current tab, would turn into 4294967295
        // in the cast and could match an ID. The current tab is only remembered here and is added
        // after the loop.
        if (FCurTabID >= 0 && m_lstPages[i]->dwID == std::uint32_t(FCurTabID)) {
            cur = i;
            curRect = t;
            // Neighbours overlap by one pixel so that adjoining borders fall on the same line.
            t.left += len - 1;
            // After the current tab there must still be space for an "other" tab, or the pages
            // behind it are not laid out at all.
            if (other + curRect.right + post >= r.right && !last)
                stopped = true;
        } else if (FTabOther) {
            // A tab is placed normally only if an "other" tab would still fit behind it. The last
            // page needs no such reserve, so it is kept when it fits by itself.
            if (other + t.right + post >= r.right) {
                if (t.right + post < r.right && last) {
                    out.tabs.push_back({i, t, false});
                } else {
                    out.otherStart = int(i);
                    t.right = r.right - post;
                    out.otherRect = t;
                    out.rest = post;
                }
                stopped = true;
            } else {
                out.tabs.push_back({i, t, false});
                t.left += len - 1;
            }
        } else {
            out.tabs.push_back({i, t, false});
            if (t.right + post >= r.right) {
                out.rest = post;
                stopped = true;
            } else {
                t.left += len - 1;
            }
        }
    }
    // Adding the current tab last makes it paint over its neighbours. If the loop ended before
    // reaching it, cur is empty and the page is found among those behind the "other" tab. The same
    // fitting rule applies to it as to the rest, so it can itself become the first of those pages.
    if (cur) {
        if (FTabOther && other + curRect.right + post >= r.right) {
            if (*cur + 1 == n && curRect.right < r.right) {
                out.tabs.push_back({*cur, curRect, true});
            } else {
                out.otherStart = int(*cur);
                curRect.right = r.right - post;
                out.otherRect = curRect;
                out.rest = post;
            }
        } else {
            out.tabs.push_back({*cur, curRect, true});
        }
    }
    // The rectangle reaches up to the trailing control so far; it is cut to the fixed length, but
    // not widened when less space is left.
    if (out.otherStart >= 0 && out.otherRect.width() > other)
        out.otherRect.right = out.otherRect.left + other;
    // Back from strip coordinates to real ones, so callers need not know about the exchange.
    if (!horz) {
        for (auto& tab : out.tabs)
            tab.rect = transpose(tab.rect);
        out.otherRect = transpose(out.otherRect);
    }
    return out;
}

// ---- painting ----------------------------------------------------------------------------

void TCustomTabContainer::OnInitialize() {
    TContainerObject::OnInitialize();
    // The handles stay empty without a colour manager, which is why the drawing code tests each
    // before use.
    if (TColorMgrEx* cm = ColorMgr()) {
        m_hPenBorder = cm->pen("HQC_BORDER");
        m_hBrushTab = cm->brush("HQC_TABCOLOR");
        m_hBrushTabHighlight = cm->brush("HQC_TABHIGHLIGHTCOLOR_BG");
        m_hBrushBKGND = cm->brush("HQC_BACKGD");
        m_crTabNormal = cm->GetColor("HQC_TABCOLOR_FG");
        m_crTabHighlight = cm->GetColor("HQC_TABHIGHLIGHTCOLOR_FG");
    }
}

void TCustomTabContainer::DrawTab(gfx::Canvas& dc, const gfx::Rect& rc, bool bActive) {
    if (m_hPenBorder)
        dc.setPen(*m_hPenBorder);
    if (const BrushHandle& b = bActive ? m_hBrushTabHighlight : m_hBrushTab)
        dc.setBrush(*b);
    switch (FTabStyle) {
        case TABStyles::tabrect:
            dc.moveTo({rc.left, rc.top});
            dc.lineTo({rc.right, rc.top});
            dc.lineTo({rc.right, rc.bottom});
            dc.lineTo({rc.left, rc.bottom});
            dc.lineTo({rc.left, rc.top});
            break;
        case TABStyles::tabpolygon: {
            // Half the strip's thickness. The slanted end runs from c before the tab's end to c
            // beyond it, so it leans over the next tab: a thickness of 25 gives 12.5, rounded to
            // 12.
            const int c = roundHalfEven((FTabLayout == TABLayout::layLeft ? rc.width() : rc.height()) / 2.0);
            std::vector<gfx::Point> pts;
            if (FTabLayout == TABLayout::layTop)
                pts = {{rc.left, rc.bottom},
                       {rc.left, rc.top + 2},
                       {rc.left + 2, rc.top},
                       {rc.right - c, rc.top},
                       {rc.right + c, rc.bottom}};
            else if (FTabLayout == TABLayout::layBottom)
                pts = {{rc.left, rc.top},
                       {rc.left, rc.bottom - 2},
                       {rc.left + 2, rc.bottom},
                       {rc.right - c, rc.bottom},
                       {rc.right + c, rc.top}};
            else if (FTabLayout == TABLayout::layLeft)
                pts = {{rc.right, rc.top},
                       {rc.left + 2, rc.top},
                       {rc.left, rc.top + 2},
                       {rc.left, rc.bottom - c},
                       {rc.right, rc.bottom + c}};
            if (!pts.empty())
                dc.polygon(pts);
            break;
        }
        // The rectangle is extended by 20 towards the pages, more than the 13-pixel corner
        // ellipse, so the corners on that side are rounded outside the tab's own rectangle and its
        // sides stay straight within it.
        case TABStyles::tabnormal: {
            gfx::Rect r = rc;
            if (FTabLayout == TABLayout::layBottom)
                r.top -= 20;
            else if (FTabLayout == TABLayout::layTop)
                r.bottom += 20;
            else if (FTabLayout == TABLayout::layLeft)
                r.right += 20;
            else
                break;
            dc.roundRect(r, 13, 13);
            break;
        }
        case TABStyles::tabimage:
            if (m_pParentFrame)
                if (const gfx::ImageList* il =
                        m_pParentFrame->GetImageList(Horizontal() ? "m_imgTabBottom" : "m_imgTabLeft")) {
                    // Three consecutive images make up a tab: start cap, repeated middle, end cap.
                    // Top and right strips use images 6 to 8, the others 0 to 2.
                    const int b = (FTabLayout == TABLayout::layTop || FTabLayout == TABLayout::layRight) ? 6 : 0;
                    if (Horizontal()) {
                        il->draw(dc, b, rc.left, rc.top);
                        // The end cap is drawn last and may cover part of a middle piece, so the
                        // length need not be a multiple of the image width. With images 10 wide
                        // and a tab 0..35, middles go to 10 and 20 and the cap to 25. The max
                        // keeps the cap from starting before a very narrow tab.
                        const int capLeft = std::max(rc.left, rc.right - il->width());
                        for (int x = rc.left + il->width(); x < capLeft; x += il->width())
                            il->draw(dc, b + 1, x, rc.top);
                        il->draw(dc, b + 2, capLeft, rc.top);
                    } else {
                        il->draw(dc, b, rc.left, rc.top);
                        const int capTop = std::max(rc.top, rc.bottom - il->height());
                        for (int y = rc.top + il->height(); y < capTop; y += il->height())
                            il->draw(dc, b + 1, rc.left, y);
                        il->draw(dc, b + 2, rc.left, capTop);
                    }
                }
            break;
    }
}

// Square tabs on horizontal strips have room for the short name only. Side strips wrap the full
// name over several lines, which is the height GetTabSize allows for.
void TCustomTabContainer::DrawTabText(gfx::Canvas& dc, const gfx::Rect& rcDraw, const CustomTabData* pData) {
    if (!pData)
        return;
    dc.setBkMode(gfx::BkMode::Transparent);
    const bool current = FCurTabID >= 0 && pData->dwID == std::uint32_t(FCurTabID);
    dc.setTextColor(current ? m_crTabHighlight : m_crTabNormal);
    gfx::Rect r = rcDraw;
    if (Horizontal()) {
        dc.drawText(FTabStyle == TABStyles::tabrect ? pData->strShortName : pData->strName, r,
                    gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    } else if (!pData->strName.empty()) {
        dc.drawText(pData->strName, r, gfx::DT_CENTER | gfx::DT_WORDBREAK);
    }
}

void TCustomTabContainer::DrawOtherTab(gfx::Canvas& dc, const gfx::Rect& rect, bool active) {
    // Side strips never show the "other" tab as active.
    const bool shownActive = active && Horizontal();
    DrawTab(dc, rect, shownActive);
    // Keeps the drawn length of the "other" tab along the strip.
    m_nOtherLen = Horizontal() ? rect.width() : rect.height();
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(shownActive ? m_crTabHighlight : m_crTabNormal);
    gfx::Rect r = rect;
    dc.drawText(FTabStyle == TABStyles::tabrect ? "它" : "其它", r,
                gfx::DT_CENTER | (Horizontal() ? gfx::DT_VCENTER | gfx::DT_SINGLELINE : gfx::DT_WORDBREAK));
}

// Draws in a fixed order: background, tabs, "other" tab, controls, and last the edge line, which
// would otherwise be covered by tabs and controls. rcRect should have the strip's size, since
// HitTest repeats the layout with that size.
void TCustomTabContainer::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    if (m_hPenBorder)
        dc.setPen(*m_hPenBorder);
    if (m_hBrushBKGND)
        dc.setBrush(*m_hBrushBKGND);
    dc.rectangle({rcRect.left, rcRect.top, rcRect.right + 1, rcRect.bottom + 1});
    // Any other tab type gets the bare background, without tabs or controls; HitTest makes the
    // same test.
    if (FTabType != TABTypes::tabnone)
        return;
    const TTabStripLayout layout = LayoutStrip(dc, rcRect);
    m_nOtherTabStartOrd = layout.otherStart;
    for (const auto& tab : layout.tabs) {
        DrawTab(dc, tab.rect, tab.active);
        DrawTabText(dc, tab.rect, m_lstPages[tab.index].get());
    }
    if (layout.otherStart >= 0) {
        // Without a current page the index is -1, below any start, so "other" is drawn as normal.
        // A current page at or behind the start highlights it, as its own tab is not on the strip.
        const int cur = FCurTabID >= 0 ? IndexOf(std::uint32_t(FCurTabID)) : -1;
        DrawOtherTab(dc, layout.otherRect, cur >= layout.otherStart);
    }
    // The controls' rectangles are in object coordinates (where their mouse
    // events arrive); they draw in the paint rectangle's.
    const gfx::Rect strip = StripRect();
    // One less than the full length, to balance the 1 that StripSlice adds: for a width of 300 and
    // a rest of 60 the slice runs from 1 + 239 = 240 to 300, flush with the end.
    const int length = Horizontal() ? rcRect.width() - 1 : rcRect.height() - 1;
    if (m_gpPrefix) {
        const gfx::Rect own = m_gpPrefix->ControlRect();
        const int pre = Horizontal() ? own.width() : own.height();
        // The control keeps its length along the strip and takes on the strip's thickness, so the
        // length LayoutStrip reserves for it stays the same from paint to paint.
        m_gpPrefix->SetRect(StripSlice(strip, 0, pre));
        gfx::Rect rc = StripSlice(rcRect, 0, pre), inv = rc;
        m_gpPrefix->Draw(dc, rc, inv);
    }
    if (m_gpPostpos) {
        m_gpPostpos->SetRect(StripSlice(strip, length - layout.rest, layout.rest));
        gfx::Rect rc = StripSlice(rcRect, length - layout.rest, layout.rest), inv = rc;
        // Clears the slice before the control draws, including the slanted end of a polygon tab
        // that leans into it.
        if (m_hBrushBKGND)
            dc.fillRect(rc, *m_hBrushBKGND);
        m_gpPostpos->Draw(dc, rc, inv);
    }
    // The edge that faces the pages.
    if (m_hPenBorder)
        dc.setPen(*m_hPenBorder);
    gfx::Rect r = rcRect;
    switch (FTabLayout) {
        case TABLayout::layBottom:
            dc.moveTo({r.left, r.top});
            dc.lineTo({r.right, r.top});
            break;
        case TABLayout::layTop:
            dc.moveTo({r.left, r.bottom - 1});
            dc.lineTo({r.right, r.bottom - 1});
            break;
        case TABLayout::layLeft:
            dc.moveTo({r.right - 1, r.top});
            dc.lineTo({r.right - 1, r.bottom});
            break;
        case TABLayout::layRight:
            dc.moveTo({r.left, r.top});
            dc.lineTo({r.left, r.bottom});
            break;
    }
}

// ---- input ------------------------------------------------------------------------------------

int TCustomTabContainer::HitTest(gfx::Point ptMouse) {
    if (FTabType != TABTypes::tabnone)
        return -1;
    const gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    const gfx::Rect strip = StripRect();
    if (!strip.contains(p))
        return -1;
    const gfx::Point local{p.x - strip.left, p.y - strip.top};
    const gfx::Rect r{0, 0, strip.width(), strip.height()};
    // The same geometry as drawn: what the user sees is what the click hits.
    const TTabStripLayout layout = withMeasuringDC(m_pParentFrame, [&](gfx::Canvas& dc) { return LayoutStrip(dc, r); });
    // Refreshed before OnOtherTab reads it, as the pages may have changed since the last paint.
    m_nOtherTabStartOrd = layout.otherStart;
    if (layout.otherStart >= 0 && layout.otherRect.contains(local)) {
        OnOtherTab(ptMouse);
        return -1;
    }
    // The current tab lies over its neighbours: test it first.
    for (auto it = layout.tabs.rbegin(); it != layout.tabs.rend(); ++it)
        if (it->rect.contains(local))
            return int(m_lstPages[it->index]->dwID);
    return -1;
}

// Lists the pages from the "other" start to the end in a popup menu and selects the chosen one. It
// needs a frame with a host; without one nothing happens.
void TCustomTabContainer::OnOtherTab(gfx::Point pt) {
    if (m_nOtherTabStartOrd < 0 || !m_pParentFrame || !m_pParentFrame->Host())
        return;
    std::vector<TMenuItem> items;
    for (std::size_t i = std::size_t(m_nOtherTabStartOrd); i < m_lstPages.size(); ++i) {
        TMenuItem item;
        // Commands are positions in the whole page list plus 1, so that they are always positive:
        // with the start at 2 the first item is command 3, which maps back to index 2.
        item.Command = int(i) + 1;
        item.Caption = m_lstPages[i]->strName;
        item.Checked = FCurTabID >= 0 && m_lstPages[i]->dwID == std::uint32_t(FCurTabID);
        items.push_back(std::move(item));
    }
    IFrameHost* host = m_pParentFrame->Host();
    const int chosen = host->PopupMenu(items, host->ClientToScreen(pt));
    // Checked against the list's size at this moment, after the menu has closed, before it is used
    // as an index.
    if (chosen > 0 && std::size_t(chosen) <= m_lstPages.size())
        OnSelPage(m_lstPages[std::size_t(chosen) - 1]->dwID);
}

bool TCustomTabContainer::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TContainerObject::OnLButtonDown(uFlags, ptMouse);
    m_bClickTab = false;
    // Remembered before HitTest, because a menu choice made inside it can already change the
    // current tab through an OnSelPage override. In that case OnSelPage runs a second time below
    // with the same ID, so overrides must tolerate repetition.
    const int before = FCurTabID;
    const int hit = HitTest(ptMouse);
    if (hit != -1) {
        SetCurTabID(hit);
        m_bClickTab = true;
    }
    // A click on the tab that is already current lays out again but does not announce a selection.
    if (FCurTabID != before)
        OnSelPage(std::uint32_t(FCurTabID));
    return true;
}

// The plain container just shows the page's name as a message; switching pages is left to
// overrides.
void TCustomTabContainer::OnSelPage(std::uint32_t dwID) {
    if (const CustomTabData* d = GetPageByID(dwID))
        ShowFrameMessage(m_pParentFrame, d->strName);
}

void TCustomTabContainer::SwitchTabPage() {
    if (m_lstPages.empty())
        return;
    const int k = FCurTabID >= 0 ? IndexOf(std::uint32_t(FCurTabID)) : -1;
    // Goes round the list: with 3 pages, index 2 leads to 3 % 3 = 0. With no current page k is -1,
    // so the first page is chosen.
    OnSelPage(m_lstPages[std::size_t(k + 1) % m_lstPages.size()]->dwID);
}

// ---- auto tab container -----------------------------------------------------------------------

void TAutoTabContainer::RelayOut(bool bFireSizeChange) {
    const std::vector<TGraphicsObject*> children = Children();
    if (CurTabID() == -1 && !children.empty())
        SetCurTabIDQuiet(int(children.front()->ID()));
    Clear();
    std::optional<std::uint32_t> lastID;
    for (std::size_t i = 0; i < children.size(); ++i) {
        TGraphicsObject* child = children[i];
        const bool current = int(child->ID()) == CurTabID();
        if (current) {
            child->SetAlign(TAlign::alClient);
            child->SetVisible(true);
        } else {
            child->SetVisible(false);
        }
        if (child->CanAddTab()) {
            // A child without a tab leaves a gap in i, but AddPage appends when the position is
            // past the end, so the order of the children is kept.
            AddPage(int(i), child->Caption(), child->ID(), 0, child->Caption(), "");
            // If the current child has no tab, the nearest tabbed child before it becomes the
            // current ID: with child 11 tabbed and current child 12 not, the ID becomes 11. With
            // no tabbed child before it the ID stays.
            lastID = child->ID();
        } else if (current && lastID) {
            SetCurTabIDQuiet(int(*lastID));
        }
    }
    TCustomTabContainer::RelayOut(bFireSizeChange);
}

bool TAutoTabContainer::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    const bool r = TCustomTabContainer::OnKeyDown(CharCode, KeyData);
    // 9 is the Tab key. The base class sees it first, but with tab switching on the key counts as
    // handled whatever the base returned.
    if (CharCode == 9 && FIsOnTabSwitch) {
        SwitchTabPage();
        return true;
    }
    return r;
}

void TAutoTabContainer::OnSelPage(std::uint32_t dwID) { SetCurTabID(int(dwID)); }

// ---- array tab container ----------------------------------------------------------------------

void TArrayTabContainer::CalcTabGrid() {
    if (m_lstPages.empty())
        return;
    const int w = GetControlRect().width();
    const int perLine = std::max(1, roundHalfEven(double(w) / std::max(1, FTabDefWidth)));
    m_szTab = {w / perLine, FTabDefHeight};
    const int count = int(m_lstPages.size());
    m_nLineCount = count / perLine + (count % perLine > 0 ? 1 : 0);
    m_nCountPerLine = perLine;
}

// The grid takes the bottom of the control, so this depends on the line count from the last
// CalcTabGrid.
gfx::Rect TArrayTabContainer::GetClientRect() const {
    gfx::Rect r = GetControlRect();
    r.bottom -= m_szTab.cy * m_nLineCount;
    return r;
}

void TArrayTabContainer::RelayOut(bool bFireSizeChange) {
    const std::vector<TGraphicsObject*> children = Children();
    if (CurTabID() == -1 && !children.empty())
        SetCurTabIDQuiet(int(children.front()->ID()));
    for (std::size_t i = 0; i < children.size(); ++i) {
        TGraphicsObject* child = children[i];
        if (int(child->ID()) == CurTabID()) {
            child->SetAlign(TAlign::alClient);
            child->SetVisible(true);
        } else {
            child->SetVisible(false);
        }
        // AddPage ignores IDs it already has, so repeated passes add new children only.
        AddPage(int(i), child->Caption(), child->ID(), 0, child->Caption(), "");
    }
    // Must come after the pages are added and before the inherited layout, because GetClientRect
    // is derived from the grid.
    CalcTabGrid();
    TCustomTabContainer::RelayOut(bFireSizeChange);
}

int TArrayTabContainer::HitTest(gfx::Point ptMouse) {
    const gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    const gfx::Rect c = GetControlRect();
    const int areaTop = c.height() - m_szTab.cy * m_nLineCount;
    // The size tests also cover the time before the first CalcTabGrid and prevent a division by
    // zero below.
    if (p.y < areaTop || p.y >= c.height() || p.x < 0 || p.x >= c.width() || m_szTab.cx <= 0 || m_szTab.cy <= 0)
        return -1;
    // Column plus row times columns per line: with cells of 87 by 25 and 4 per line, a point at x
    // 200 and 30 below the grid's top gives 2 + 1 * 4 = 6. An index past the last page finds no
    // record and yields -1.
    const int index = p.x / m_szTab.cx + ((p.y - areaTop) / m_szTab.cy) * m_nCountPerLine;
    const CustomTabData* d = GetPageByOrder(index);
    return d ? int(d->dwID) : -1;
}

void TArrayTabContainer::OnSelPage(std::uint32_t dwID) { SetCurTabID(int(dwID)); }

void TArrayTabContainer::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    if (TColorMgrEx* cm = ColorMgr())
        dc.setPen(gfx::Pen::solid(cm->GetColor("HQC_TEXT")));
    SelectTabFont(dc);
    if (m_hBrushBKGND)
        dc.setBrush(*m_hBrushBKGND);
    dc.rectangle({rcRect.left, rcRect.top, rcRect.right + 1, rcRect.bottom + 1});
    if (m_hBrushTab)
        dc.setBrush(*m_hBrushTab);
    // The count may still be 0 if no grid has been computed, and it is used as a divisor.
    const int perLine = std::max(1, m_nCountPerLine);
    for (std::size_t i = 0; i < m_lstPages.size(); ++i) {
        const int col = int(i) % perLine, row = int(i) / perLine;
        gfx::Rect cell{rcRect.left + col * m_szTab.cx, rcRect.top + row * m_szTab.cy,
                       rcRect.left + (col + 1) * m_szTab.cx, rcRect.top + (row + 1) * m_szTab.cy};
        // The last column takes the pixels lost in the integer division, 2 for a width of 350 in 4
        // columns of 87.
        if (col == perLine - 1)
            cell.right = rcRect.right;
        dc.rectangle(cell);
        DrawTabText(dc, cell, m_lstPages[i].get());
    }
}

// ---- title bar container ----------------------------------------------------------------------

gfx::Rect TTitleBarContainer::GetClientRect() const {
    gfx::Rect r = GetControlRect();
    // A control lower than the title keeps its full rectangle, which avoids one whose top lies
    // below its bottom.
    if (FTitleHeight > 0 && r.height() >= FTitleHeight)
        r.top += FTitleHeight;
    return r;
}

void TTitleBarContainer::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    if (TColorMgrEx* cm = ColorMgr()) {
        if (PenHandle p = cm->pen("HQC_BORDER"))
            dc.setPen(*p);
        if (BrushHandle b = cm->brush("HQC_CAPTIONBACKGD"))
            dc.setBrush(*b);
        dc.setTextColor(cm->GetColor("HQC_TEXT"));
    }
    if (const gfx::Font* f = TGdiMgr::GetInstance().GetFont(TitleFontID()))
        dc.setFont(*f);
    dc.rectangle({rcRect.left, rcRect.top, rcRect.right + 1, rcRect.bottom + 1});
    gfx::Rect r{rcRect.left + FLInterval, rcRect.top, rcRect.right - FRInterval, rcRect.bottom};
    dc.setBkMode(gfx::BkMode::Transparent);
    const std::uint32_t align = FTextAlign == TextAlignTypes::taLeft    ? gfx::DT_LEFT
                                : FTextAlign == TextAlignTypes::taRight ? gfx::DT_RIGHT
                                                                        : gfx::DT_CENTER;
    // The caption is drawn across the whole bar before the buttons, so a long one runs underneath
    // them instead of over them.
    dc.drawText(Caption(), r, align | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    // Buttons from the right end leftwards (caRight, last first) or from the
    // left end rightwards; a shorter button narrows r for those after it.
    const bool fromRight = FControlAlign == ControlAlignTypes::caRight;
    int x = fromRight ? r.right : r.left;
    const std::vector<TGPVirtualControl*> buttons = LiveButtons();
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        TGPVirtualControl* b = buttons[fromRight ? buttons.size() - 1 - k : k];
        const gfx::Rect own = b->ControlRect();
        if (own.height() < r.height())
            r.bottom = r.top + own.height();
        gfx::Rect rc =
            fromRight ? gfx::Rect{x - own.width(), r.top, x, r.bottom} : gfx::Rect{x, r.top, x + own.width(), r.bottom};
        b->SetRect(rc);
        gfx::Rect inv = rc;
        b->Draw(dc, rc, inv);
        // With a right end of 200, buttons 20 wide and a gap of 4, the last button lies at
        // 180..200 and the one before it at 156..176.
        x = fromRight ? x - own.width() - FMInterval : x + own.width() + FMInterval;
    }
}

void TTitleBarContainer::AddVirtualControl(TGPVirtualControl* Ctrl) {
    Thread().check();
    if (!Ctrl)
        return;
    Ctrl->SetParent(this);
    m_lstButton.push_back(Ctrl);
}

// The index counts live buttons in the order they were added, so it shifts when an earlier button
// is freed.
TGPVirtualControl* TTitleBarContainer::GetButtonByIndex(int AIndex) const {
    const std::vector<TGPVirtualControl*> buttons = LiveButtons();
    return AIndex >= 0 && std::size_t(AIndex) < buttons.size() ? buttons[std::size_t(AIndex)] : nullptr;
}

std::vector<TGPVirtualControl*> TTitleBarContainer::LiveButtons() const {
    // A button freed on its own has left the control list; the order is ours.
    std::vector<TGPVirtualControl*> live;
    // Only pointer values are compared, so an entry for a freed button is never dereferenced. The
    // result is built anew on each call and m_lstButton itself keeps its entries.
    for (TGPVirtualControl* b : m_lstButton)
        if (std::find(Controls().begin(), Controls().end(), b) != Controls().end())
            live.push_back(b);
    return live;
}

}  // namespace widgets
