/*
 * Keeps the tabs in a vector in the order they were added and works out tab and header rectangles
 * from the index, FFirstIndex and the control's size, so scrolling only changes FFirstIndex. Mouse
 * input runs through HitTest to SetObjectAtCursor and then to Select or HeaderAction; Paint reads
 * the flags these leave behind. After a change of the tab count, FFirstIndex or the size,
 * UpdateHeaders must run, because hit testing and painting rely on its stored flags. FlashATab
 * asks the owner to start the flash timer, and FlashStep, called on each tick, asks to stop it
 * once no tab flashes.
 */
#include "im/ui/uTabGroup.h"

#include <algorithm>

#include "im/ui/IMTextFit.h"

namespace im::ui {

namespace {
constexpr gfx::Color kPanel = 14999516;
constexpr gfx::Color kArrow = 8412721;
}  // namespace

TZTabPanelGroup::TZTabPanelGroup(TGetTabImgEvent AImages) : FImages(std::move(AImages)) {}

// Tabs start below the 18-pixel top header and leave 12 pixels free on the right. With FFirstIndex
// 2, tab 3 lies at 88 to 158, while tab 1 gets -52 to 18, above the tab area. The index is not
// checked.
gfx::Rect TZTabPanelGroup::TabRect(int i) const {
    const int k = i - FFirstIndex;
    return {0, 18 + 70 * k, FWidth - 12, 88 + 70 * k};
}

gfx::Rect TZTabPanelGroup::HeaderRect(TZHeaderType t) const {
    return t == htTop ? gfx::Rect{0, 0, FWidth - 12, 18} : gfx::Rect{0, FHeight - 18, FWidth - 12, FHeight};
}

int TZTabPanelGroup::IndexOfTag(int ATag) const {
    for (int i = 0; i < TabCount(); ++i)
        if (FTabs[std::size_t(i)].Tag == ATag)
            return i;
    return -1;
}

int TZTabPanelGroup::SelectedIndex() const {
    for (int i = 0; i < TabCount(); ++i)
        if (FTabs[std::size_t(i)].IsSelected)
            return i;
    return -1;
}

// The two header strips stay reserved even while they are hidden. At height 300 the limit is 282:
// three tabs fit (bottoms 88, 158, 228), and the fourth, ending at 298, does not.
bool TZTabPanelGroup::TabShown(int i) const {
    const gfx::Rect r = TabRect(i);
    return i >= FFirstIndex && r.top >= 18 && r.bottom <= FHeight - 18;
}

// Tags are not checked for duplicates; of two tabs with the same tag, the lookups find only the
// earlier one.
void TZTabPanelGroup::AddATab(const std::string& ATabCaption, int ATabTag) {
    FThread.check();
    TZTab t;
    t.Caption = ATabCaption;
    t.Tag = ATabTag;
    FTabs.push_back(std::move(t));
    Invalidate(TabRect(TabCount() - 1));
    UpdateHeaders();
}

// An index outside the list, such as -1, only clears the selection. Choosing the tab that is
// already selected does nothing and raises no event.
void TZTabPanelGroup::Select(int AIndex) {
    const int old = SelectedIndex();
    if (AIndex == old)
        return;
    gfx::Rect dirty;
    if (old >= 0) {
        dirty = TabRect(old);
        FTabs[std::size_t(old)].IsSelected = false;
    }
    if (AIndex >= 0 && AIndex < TabCount()) {
        FTabs[std::size_t(AIndex)].IsSelected = true;
        gfx::unionRect(dirty, dirty, TabRect(AIndex));
        // The callers go on using their index after this handler returns, so it must not add or
        // remove tabs.
        if (TabActionEvent)
            TabActionEvent(taClick, FTabs[std::size_t(AIndex)].Tag);
    }
    Invalidate(dirty);
}

void TZTabPanelGroup::ScrollIntoView(int AIndex) {
    if (AIndex < 0 || AIndex >= TabCount())
        return;
    // A tab above the visible part becomes the first one; for one further down, the strip moves up
    // a tab at a time. The header flags are left to the callers, which run UpdateHeaders
    // afterwards.
    if (AIndex < FFirstIndex) {
        FFirstIndex = AIndex;
    } else {
        while (!(0 < TabRect(AIndex).top && TabRect(AIndex).bottom < FHeight) && FFirstIndex < TabCount() - 1)
            ++FFirstIndex;
    }
    FTabs[std::size_t(AIndex)].IsFlashing = false;
    InvalidateAll();
}

void TZTabPanelGroup::DelATab(int ATag) {
    FThread.check();
    const int i = IndexOfTag(ATag);
    if (i < 0)
        return;
    // The selection moves while the old indexes still hold: to the tab below, or to the one above
    // when the last tab goes. The flag is cleared first, so Select finds no old selection and
    // reports the neighbour as clicked. Deleting the only tab raises no event.
    if (FTabs[std::size_t(i)].IsSelected) {
        const int next = i + 1 < TabCount() ? i + 1 : i - 1;
        FTabs[std::size_t(i)].IsSelected = false;
        if (next >= 0) {
            Select(next);
            ScrollIntoView(next);
        }
    }
    FTabs.erase(FTabs.begin() + i);
    // Erasing shifts the later tabs down by one, so the hover index follows. The header values -2
    // and -3 match neither branch and stay as they are.
    if (FObjectAtCursor == i)
        FObjectAtCursor = TabCount() == 0 ? -1 : std::min(i, TabCount() - 1);
    else if (FObjectAtCursor > i)
        --FObjectAtCursor;
    if (FObjectAtCursor >= 0)
        FTabs[std::size_t(FObjectAtCursor)].IsAtCursor = true;
    // Keeps at least one tab in view: with three tabs scrolled to index 2, deleting one leaves
    // two, and FFirstIndex drops to 1.
    if (FFirstIndex > 0 && FFirstIndex >= TabCount())
        FFirstIndex = std::max(0, TabCount() - 1);
    InvalidateAll();
    UpdateHeaders();
}

void TZTabPanelGroup::ActiveATab(int ATag) {
    const int i = IndexOfTag(ATag);
    if (i < 0)
        return;
    Select(i);
    FTabs[std::size_t(i)].SetFlashing(false);
    if (!TabShown(i))
        ScrollIntoView(i);
    UpdateHeaders();
}

bool TZTabPanelGroup::FlashATab(int ATag) {
    FThread.check();
    const int i = IndexOfTag(ATag);
    // The selected tab never flashes; false tells the caller that nothing was started.
    if (i < 0 || FTabs[std::size_t(i)].IsSelected)
        return false;
    TZTab& t = FTabs[std::size_t(i)];
    // Only the first message zeroes the counters. Later ones just raise MsgCount, so the blinking
    // goes on without restarting.
    if (!t.IsFlashing)
        t.SetFlashing(true);
    ++t.MsgCount;
    SetFlashTimer(true);
    Invalidate(TabRect(i));
    return true;
}

void TZTabPanelGroup::UpdateTabCaption(int ATagId, const std::string& ACaption) {
    const int i = IndexOfTag(ATagId);
    if (i < 0)
        return;
    FTabs[std::size_t(i)].Caption = ACaption;
    Invalidate(TabRect(i));
}

void TZTabPanelGroup::UpdateATabTag(int AOldTagId, int ANewTagId) {
    // Both tabs are looked up before either tag is written; otherwise the second lookup could find
    // the tag just assigned. If the new tag is already taken, the two tabs swap: with tags 5 and
    // 9, a call with 5 and 9 leaves 9 and 5.
    const int a = IndexOfTag(AOldTagId), b = IndexOfTag(ANewTagId);
    if (a >= 0)
        FTabs[std::size_t(a)].Tag = ANewTagId;
    if (b >= 0 && b != a)
        FTabs[std::size_t(b)].Tag = AOldTagId;
}

// The owner hears only about changes, so repeated messages do not restart its timer.
void TZTabPanelGroup::SetFlashTimer(bool ARun) {
    if (FFlashRunning == ARun)
        return;
    FFlashRunning = ARun;
    if (OnFlashTimer)
        OnFlashTimer(ARun);
}

// BadgeShown reads FlashCount: the badge is hidden at 1, 3 and 5 and steady from 6 on. A flashing
// tab keeps the timer running even then; once the last one stops, the next tick ends it.
bool TZTabPanelGroup::FlashStep() {
    gfx::Rect dirty;
    bool any = false;
    for (int i = 0; i < TabCount(); ++i) {
        TZTab& t = FTabs[std::size_t(i)];
        if (!t.IsFlashing)
            continue;
        ++t.FlashCount;
        any = true;
        gfx::unionRect(dirty, dirty, TabRect(i));
    }
    Invalidate(dirty);
    SetFlashTimer(any);
    return any;
}

void TZTabPanelGroup::UpdateHeaders() {
    const bool top = FFirstIndex != 0;
    // At height 300 with four tabs from index 0, the last bottom is 298, past 282, so the lower
    // header shows. Scrolled down by one, it is 228 and the header goes.
    const bool bottom = TabCount() > 0 && TabRect(TabCount() - 1).bottom > HeaderRect(htBottom).top;
    if (top != FHeaderVisible[htTop])
        Invalidate(HeaderRect(htTop));
    if (bottom != FHeaderVisible[htBottom])
        Invalidate(HeaderRect(htBottom));
    FHeaderVisible[htTop] = top;
    FHeaderVisible[htBottom] = bottom;
}

// Moves by one tab and stops at either end of the list; the last tab can still become the first
// one shown. Any other action only repaints.
void TZTabPanelGroup::HeaderAction(THeaderAction AAction) {
    if (AAction == thUp && TabCount() > 0 && FFirstIndex > 0)
        --FFirstIndex;
    else if (AAction == thDown && TabCount() > 0 && FFirstIndex + 1 != TabCount())
        ++FFirstIndex;
    InvalidateAll();
    UpdateHeaders();
}

int TZTabPanelGroup::HitTest(gfx::Point p) const {
    const gfx::Rect area{0, 18, FWidth, FHeight - 18};
    if (area.contains(p))
        for (int i = FFirstIndex; i < TabCount(); ++i)
            if (TabRect(i).contains(p))
                return i;
    // A hidden header takes no hits, so a click on its empty strip gives -1.
    if (FHeaderVisible[htTop] && HeaderRect(htTop).contains(p))
        return -2;
    if (FHeaderVisible[htBottom] && HeaderRect(htBottom).contains(p))
        return -3;
    return -1;
}

void TZTabPanelGroup::SetObjectAtCursor(int AObject) {
    if (AObject == FObjectAtCursor)
        return;
    const auto rectOf = [this](int o) {
        return o >= 0 ? TabRect(o) : o == -2 ? HeaderRect(htTop) : o == -3 ? HeaderRect(htBottom) : gfx::Rect{};
    };
    // The old index is checked against the list before its flag is cleared; -1 and the header
    // values have no tab flag.
    if (FObjectAtCursor >= 0 && FObjectAtCursor < TabCount())
        FTabs[std::size_t(FObjectAtCursor)].IsAtCursor = false;
    Invalidate(rectOf(FObjectAtCursor));
    FObjectAtCursor = AObject;
    if (AObject >= 0)
        FTabs[std::size_t(AObject)].IsAtCursor = true;
    Invalidate(rectOf(AObject));
}

void TZTabPanelGroup::MouseDown(TIMMouseButton AButton, gfx::Point APoint, bool) {
    const int o = HitTest(APoint);
    SetObjectAtCursor(o);
    if (o == -2)
        HeaderAction(thUp);
    else if (o == -3)
        HeaderAction(thDown);
    else if (o >= 0 && AButton == TIMMouseButton::Left) {
        // The counters may keep their old values here: BadgeShown needs IsFlashing, and FlashATab
        // zeroes them when flashing starts again.
        FTabs[std::size_t(o)].IsFlashing = false;
        Select(o);
    }
}

void TZTabPanelGroup::MouseMove(gfx::Point APoint) { SetObjectAtCursor(HitTest(APoint)); }

void TZTabPanelGroup::MouseUp(TIMMouseButton, gfx::Point APoint) {
    const int o = HitTest(APoint);
    SetObjectAtCursor(o);
    if (o >= 0)
        Invalidate(TabRect(o));
}

void TZTabPanelGroup::MouseLeave() { SetObjectAtCursor(-1); }

void TZTabPanelGroup::Paint(gfx::Canvas& ACanvas) {
    FThread.check();
    ACanvas.fillSolid(ClientRect(), kPanel);
    const gfx::Rect clip = ACanvas.clipBox();
    for (int i = FFirstIndex; i < TabCount(); ++i) {
        gfx::Rect r;
        if (TabRect(i).top >= FHeight)
            break;
        if (TabShown(i) && gfx::intersectRect(r, TabRect(i), clip))
            DrawTab(ACanvas, i);
    }
    // The strip of a hidden header is filled with the panel colour.
    for (TZHeaderType t : {htTop, htBottom})
        if (FHeaderVisible[t])
            DrawHeader(ACanvas, t);
        else
            ACanvas.fillSolid(HeaderRect(t), kPanel);
}

void TZTabPanelGroup::DrawTab(gfx::Canvas& ACanvas, int AIndex) {
    const TZTab& t = FTabs[std::size_t(AIndex)];
    const gfx::Rect r = TabRect(AIndex);
    // Selection outranks flashing, and flashing outranks the pointer, so a flashing tab looks the
    // same when hovered.
    const int state = t.IsSelected ? 1 : t.IsFlashing ? 3 : t.IsAtCursor ? 2 : 0;
    const gfx::Bitmap* img = FImages ? FImages(state) : nullptr;
    ACanvas.setBkMode(gfx::BkMode::Transparent);
    if (img) {
        ACanvas.stretchBlit({r.left, r.top, r.left + img->width(), r.top + img->height()}, *img, img->rect());
        ACanvas.setTextColor(t.IsSelected ? 0 : 0xFFFFFF);
        // The font is set before PrefixBelow runs, because its callback measures with the canvas's
        // current font.
        ACanvas.setFont(IMUIFont(10, true));
        const std::string shown =
            PrefixBelow(t.Caption, r.width(), [&](std::string_view s) { return ACanvas.textExtent(s).cx; });
        const gfx::Size e = ACanvas.textExtent(shown);
        ACanvas.textOut(r.left + (r.width() - e.cx) / 2, r.top + (r.height() - e.cy) / 2, shown);
    } else {
        static const gfx::Color kFrom[4] = {8412721, 13471555, 9102332, 255};
        static const gfx::Color kTo[4] = {11305798, 14197877, 14285308, 255};
        const gfx::Rect inner{r.left, r.top + 4, r.right, r.bottom - 4};
        // These two 4-pixel squares fill the left corners that the rounded clip below cuts off, so
        // only the right side looks round.
        ACanvas.fillSolid({inner.left, inner.top, inner.left + 4, inner.top + 4}, kFrom[state]);
        ACanvas.fillSolid({inner.left, inner.bottom - 4, inner.left + 4, inner.bottom}, kFrom[state]);
        const bool had = ACanvas.hasClip();
        const gfx::Region old = ACanvas.clipRegion();
        // The clip region is offset by the viewport origin, unlike the drawing coordinates. It is
        // cut with the previous clip, so the gradient cannot paint outside it, and that clip is
        // put back afterwards.
        gfx::Region round =
            gfx::Region::roundRect(inner.offset(ACanvas.viewportOrg().x, ACanvas.viewportOrg().y), 8, 8);
        if (had)
            round.intersect(old);
        else
            round.intersect(ACanvas.bounds());
        ACanvas.setClipRegion(round);
        ACanvas.gradientFill(inner, kFrom[state], kTo[state], true);
        had ? ACanvas.setClipRegion(old) : ACanvas.clearClip();
    }
    if (t.BadgeShown()) {
        ACanvas.setTextColor(0xFFFFFF);
        ACanvas.setFont(IMUIFont(10));
        const std::string count = std::to_string(t.MsgCount);
        const gfx::Size e = ACanvas.textExtent(count);
        // Without a badge picture the count is centred in the upper right quarter: for a tab at 0
        // to 80 by 18 to 88, that is 40 to 80 by 22 to 53.
        gfx::Rect badge{(r.left + r.right) / 2, r.top + 4, r.right, (r.top + r.bottom) / 2};
        if (const gfx::Bitmap* b = FImages ? FImages(4) : nullptr) {
            badge = {r.right - b->width(), r.top, r.right, r.top + b->height()};
            ACanvas.stretchBlit(badge, *b, b->rect());
        }
        ACanvas.textOut(badge.left + (badge.width() - e.cx) / 2, badge.top + (badge.height() - e.cy) / 2, count);
    }
}

void TZTabPanelGroup::DrawHeader(gfx::Canvas& ACanvas, TZHeaderType AType) {
    const gfx::Rect r = HeaderRect(AType);
    ACanvas.fillSolid(r, kPanel);
    const bool hot = FObjectAtCursor == (AType == htTop ? -2 : -3);
    const int kind = AType == htTop ? (hot ? 6 : 5) : (hot ? 8 : 7);
    if (const gfx::Bitmap* img = FImages ? FImages(kind) : nullptr) {
        const int x = r.left + (r.width() - img->width()) / 2, y = r.top + (r.height() - img->height()) / 2;
        ACanvas.stretchBlit({x, y, x + img->width(), y + img->height()}, *img, img->rect());
        return;
    }
    // The fallback is a triangle. For a top header 80 wide and 18 high, w is 40 and q is 4: the
    // apex is at (40, 4) and the base runs from 27 to 53 at y 12. The bottom header mirrors it.
    const int w = r.width() / 2, q = r.height() / 4;
    const gfx::Point apex = AType == htTop ? gfx::Point{r.left + w, r.top + q} : gfx::Point{r.left + w, r.bottom - q};
    const int base = AType == htTop ? apex.y + 2 * q : apex.y - 2 * q;
    const gfx::Point pts[3] = {apex, {apex.x - w / 3, base}, {apex.x + w / 3, base}};
    gfx::ScopedPen pen(ACanvas, gfx::Pen::solid(kArrow));
    gfx::ScopedBrush brush(ACanvas, gfx::Brush::solid(kArrow));
    ACanvas.polygon(pts);
}

}  // namespace im::ui
