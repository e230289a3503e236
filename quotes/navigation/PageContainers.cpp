/*
 * Shows, hides and positions child widgets, with the decisions worked out in free functions and
 * applied by container methods. For scrolling, a new item list rebuilds m_Items, ComputeStrip
 * turns the items into bands along a strip and resets the position, and RelayOut maps the bands
 * under the current position to rectangles. Timer ticks and drags then just move m_nPos and lay
 * out again, so items must exist before the strip and the strip before the layout. Dialogs and the
 * index opener are reached through function slots shared by all containers; these start empty and
 * are tested before use.
 */
#include "quotes/navigation/PageContainers.h"

#include "core/base/ZrTrace.h"
#include "platform/text/Text.h"
#include "quotes/navigation/NavigationHost.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/VirtualControl.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>

namespace quotes::navigation {

using widgets::TAlign;

namespace {
// The mouse cursor in the frame window's coordinates (nowhere without a window).
std::optional<gfx::Point> CursorInFrame(const widgets::TGraphicsObject& o) {
    const widgets::TGraphicsFrame* f = o.ParentFrame();
    if (!f || !f->Host())
        return std::nullopt;
    return f->Host()->CursorPos();
}

// Pops the widget's context menu up at the mouse cursor.
void PopupAtCursor(widgets::THQBaseWidget& w) {
    const widgets::TGraphicsFrame* f = w.ParentFrame();
    if (const std::optional<gfx::Point> p = CursorInFrame(w)) {
        // A value in p means CursorInFrame found both the frame and its host, so f->Host() needs
        // no test of its own here.
        const gfx::Point screen = f->Host()->ClientToScreen(*p);
        w.PopupMenu(screen.x, screen.y);
    }
}
}  // namespace
using widgets::TGraphicsObject;
using widgets::THQBaseWidget;

// ---- rights ---------------------------------------------------------------------------------------

std::vector<std::string> PermissionPieces(const std::string& APermission) {
    std::vector<std::string> pieces;
    if (platform::text::trim(APermission, " ").empty())
        return pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = APermission.find(',', from);
        pieces.push_back(APermission.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            break;
        // The search resumes just behind the comma, so a trailing comma still yields a last, empty
        // piece: "a," gives "a" and "".
        from = comma + 1;
    }
    return pieces;
}

// One granted piece is enough, and testing stops there. A text of blanks is not empty, yet gives
// no pieces, so it is refused; a non-empty text is also refused when no check function is passed.
bool PermissionGranted(const std::string& APermission, const std::function<bool(const std::string&)>& AIsAuthorized) {
    if (APermission.empty())
        return true;
    for (const std::string& p : PermissionPieces(APermission))
        if (AIsAuthorized && AIsAuthorized(p))
            return true;
    return false;
}

// The first two children are alternatives: kids[0] is the view without the right, kids[1] the view
// with it. The right is tested anew on every layout, so a changed permission text takes effect at
// the next RelayOut. With fewer than two children nothing is swapped, and children from the third
// on are left alone.
void TGPPermissionContainer::RelayOut(bool bFireSizeChange) {
    widgets::TGraphicsFrame* f = ParentFrame();
    const bool granted =
        PermissionGranted(FPermission, [f](const std::string& right) { return IsAuthorized(f, right); });
    if (!granted && !FShowNoPermission)
        SetCanAddTab(false);
    const auto& kids = Children();
    if (kids.size() >= 2) {
        TGraphicsObject* hide = granted ? kids[0] : kids[1];
        TGraphicsObject* show = granted ? kids[1] : kids[0];
        // The outgoing view is hidden before the other one is sized and shown, so the two are not
        // both switched on in between.
        hide->SetVisible(false);
        show->SetControlRect(GetClientRect(), false);
        show->SetAlign(TAlign::alClient);
        show->SetVisible(true);
    }
    TContainerObject::RelayOut(bFireSizeChange);
}

// ---- auto-fix -------------------------------------------------------------------------------------

std::vector<bool> AutoFixVisibility(const std::vector<TAutoFixChild>& AChildren, int W, int H, bool& fillerShown) {
    // Works in two passes, because children docked to an edge claim their room first wherever they
    // stand in the list. H and W are used up as running remainders. With H = 100 and top children
    // of 60, 50 and 30, the first leaves 40, the second does not fit, and the third still shows
    // and leaves 10: a child that fails does not stop smaller ones after it.
    std::vector<bool> shown(AChildren.size(), false);
    std::vector<std::size_t> waiting;
    bool firstVert = true, firstHorz = true, metVert = false;
    for (std::size_t i = 0; i < AChildren.size(); ++i) {
        const TAutoFixChild& c = AChildren[i];
        if (c.align == TAlign::alTop || c.align == TAlign::alBottom) {
            metVert = true;
            // The first top or bottom child shows even when it is taller than the space, which can
            // leave H negative for those that follow. The left and right branch treats the first
            // child on its axis the same way with W.
            if (firstVert || H >= c.initHeight) {
                shown[i] = true;
                H -= c.initHeight;
            }
            firstVert = false;
        } else if (c.align == TAlign::alLeft || c.align == TAlign::alRight) {
            if (firstHorz || W >= c.initWidth) {
                shown[i] = true;
                W -= c.initWidth;
            }
            firstHorz = false;
        } else {
            waiting.push_back(i);
        }
    }
    bool any = false;
    for (std::size_t i : waiting) {
        const TAutoFixChild& c = AChildren[i];
        // One top or bottom child anywhere in the list makes height the measure for all waiting
        // children; otherwise width counts. The reference lets each child that fits reduce the
        // room for the next.
        int& room = metVert ? H : W;
        const int need = metVert ? c.initHeight : c.initWidth;
        if (room >= need) {
            shown[i] = true;
            room -= need;
            any = true;
        }
    }
    // The filler also shows when there was no waiting child at all, since nothing else would take
    // the remaining space.
    fillerShown = !any;
    return shown;
}

TGPAutoFixContainer::TGPAutoFixContainer() : m_Filler(new THQBaseWidget) {}

TGPAutoFixContainer::~TGPAutoFixContainer() {
    // Until it joined the children the container owns the filler itself.
    if (!m_bFillerAdded)
        delete m_Filler;
}

void TGPAutoFixContainer::OnInitialize() {
    Thread().check();
    TContainerObject::OnInitialize();
    // A repeated initialisation must not add the filler to the children a second time.
    if (m_bFillerAdded)
        return;
    m_Filler->SetID(widgets::NewGraphicsObjectID());
    m_Filler->SetCaption("填充件");
    m_Filler->SetAlign(TAlign::alClient);
    // The result decides who frees the filler: after a false return the flag stays false and the
    // destructor deletes it.
    m_bFillerAdded = AddChild(m_Filler, ParentFrame() != nullptr);
}

// Measures children by their initial sizes, not their current ones, so a child hidden in a small
// container can return once there is room. The filler is left out of the measuring, as it would
// otherwise compete for space with the children it stands in for.
void TGPAutoFixContainer::OnSizeChange() {
    TContainerObject::OnSizeChange();
    std::vector<TGraphicsObject*> kids;
    std::vector<TAutoFixChild> sizes;
    for (TGraphicsObject* c : Children())
        if (c != m_Filler) {
            kids.push_back(c);
            sizes.push_back({c->Align(), c->InitWidth(), c->InitHeight()});
        }
    bool filler = false;
    // The result is parallel to sizes, and so to kids; both lists must be filled in the same loop
    // with the same filter.
    const std::vector<bool> shown = AutoFixVisibility(sizes, Width(), Height(), filler);
    for (std::size_t i = 0; i < kids.size(); ++i)
        kids[i]->SetVisible(shown[i]);
    m_Filler->SetVisible(filler);
}

// ---- scroll container -----------------------------------------------------------------------------

namespace {
TCommonUserConfigRunner& CommonRunner() {
    // A function-local static is built on first use, so the setter works even when it is called
    // during static initialisation elsewhere.
    static TCommonUserConfigRunner runner;
    return runner;
}
}  // namespace

void SetCommonUserConfigRunner(TCommonUserConfigRunner ARunner) { CommonRunner() = std::move(ARunner); }

// Gives each item a band on both axes at once, so a later change of direction needs no new strip.
// Items of one run share a band as large as the largest of them. With 2 rows and widths 50, 80 and
// 60, items 0 and 1 both get 0..80, item 2 gets 80..140 and the total is 140. ADesign must hold a
// size for each item.
void ComputeScrollStrip(std::vector<TZrScrollItem>& AItems, const std::vector<gfx::Size>& ADesign, int ARowCount,
                        int AColumnCount, int& ATotalWidth, int& ATotalHeight) {
    ATotalWidth = ATotalHeight = 0;
    const std::size_t n = AItems.size();
    const std::size_t rows = std::size_t(std::max(ARowCount, 1)), cols = std::size_t(std::max(AColumnCount, 1));
    auto runMax = [&](std::size_t l, std::size_t run, bool width) {
        // Integer division rounds l down to the first index of its run: with runs of 3, item 5
        // belongs to the run starting at 3.
        const std::size_t first = l / run * run;
        int m = 0;
        for (std::size_t j = first; j < std::min(first + run, n); ++j)
            m = std::max(m, width ? ADesign[j].cx : ADesign[j].cy);
        return m;
    };
    for (std::size_t l = 0; l < n; ++l) {
        const int w = runMax(l, rows, true), h = runMax(l, cols, false);
        AItems[l].InitLeft = ATotalWidth;
        AItems[l].InitRight = ATotalWidth + w;
        AItems[l].InitTop = ATotalHeight;
        AItems[l].InitBottom = ATotalHeight + h;
        // The total doubles as the start of the current band, so it may grow only after the run's
        // last item. The second test closes a final run that is not full.
        if ((l + 1) % rows == 0 || l + 1 == n)
            ATotalWidth += w;
        if ((l + 1) % cols == 0 || l + 1 == n)
            ATotalHeight += h;
    }
}

// Moves one step and, when stops are wanted, never past the next item start, so each item comes to
// rest exactly at the edge. With starts 0, 20, 40 and total 60, position 18 and step 5 give 20,
// not 23, and the pause count restarts. The search relies on item starts that never decrease, as
// ComputeScrollStrip makes them.
int AdvanceScroll(const std::vector<TZrScrollItem>& AItems, TZrScrollDirection ADir, int APos, int AStep,
                  int AStopIntervalCount, int ATotalWidth, int ATotalHeight, int& APause) {
    const bool vertical = ADir == TZrScrollDirection::sdUp || ADir == TZrScrollDirection::sdDown;
    const int total = vertical ? ATotalHeight : ATotalWidth;
    auto start = [vertical](const TZrScrollItem& i) { return vertical ? i.InitTop : i.InitLeft; };
    if (ADir == TZrScrollDirection::sdUp || ADir == TZrScrollDirection::sdLeft) {
        if (AStopIntervalCount <= 0) {
            APos += AStep;
        } else {
            // Behind the last start the next stop is the end of the strip; the modulo at the
            // bottom turns that into 0, the same place on the loop.
            int target = total;
            for (const TZrScrollItem& i : AItems)
                if (start(i) > APos) {
                    target = start(i);
                    break;
                }
            if (AStep < target - APos) {
                APos += AStep;
            } else {
                APos = target;
                APause = 0;
            }
        }
    } else {
        // Going backwards from 0 means entering the strip from its end: with total 60, starts 0,
        // 20, 40 and step 5, position 0 becomes 60 and then 55, on the way to the stop at 40.
        if (APos == 0)
            APos = total;
        if (AStopIntervalCount <= 0) {
            APos -= AStep;
        } else {
            int target = 0;
            for (std::size_t k = AItems.size(); k-- > 0;)
                if (start(AItems[k]) < APos) {
                    target = start(AItems[k]);
                    break;
                }
            if (AStep >= APos - target) {
                APos = target;
                APause = 0;
            } else {
                APos -= AStep;
            }
        }
    }
    // An empty strip has no position but 0, and the modulo below must not divide by zero.
    if (total <= 0)
        return 0;
    APos %= total;
    // In C++ the remainder keeps the sign of the dividend: with total 60, a position of -2 stays
    // -2 and is lifted to 58 here.
    return APos < 0 ? APos + total : APos;
}

// Keeps the order and the duplicates of the text. Negative numbers are passed on as well;
// BuildScrollItems drops them.
std::vector<std::int64_t> ScrollItemIDs(const std::string& AText, std::vector<std::string>* bad) {
    std::vector<std::int64_t> ids;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = AText.find(',', from);
        const std::string piece = AText.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (const std::optional<std::int64_t> v = platform::text::parseInt64(piece))
            ids.push_back(*v);
        else if (bad)
            bad->push_back(piece);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return ids;
}

TGPScrollContainer::TGPScrollContainer() = default;

TGPScrollContainer::~TGPScrollContainer() {
    // The timer callback holds a plain this pointer, so the timer has to end before the object
    // does.
    if (m_nTimer && ParentFrame())
        ParentFrame()->KillWidgetTimer(this, m_nTimer);
}

void TGPScrollContainer::SetScrollDirection(TZrScrollDirection v) {
    Thread().check();
    if (v == FScrollDirection)
        return;
    FScrollDirection = v;
    // The position is an offset along the old axis and means nothing on the new one. The bands
    // cover both axes, so a new layout is enough.
    m_nPos = 0;
    RelayOut(false);
}

void TGPScrollContainer::SetScrollInterval(int v) {
    Thread().check();
    FScrollInterval = v;
    // Only a running timer is restarted; otherwise the new interval waits for the next StartTimer.
    if (m_nTimer)
        StartTimer();
}

void TGPScrollContainer::SetBorderType(const std::string& v) {
    Thread().check();
    // Words are searched anywhere in the text without regard to case, and their bits are added:
    // "Left,Bottom" gives 1 + 8 = 9. A text with none of the words means no border.
    const std::string t = platform::text::asciiLower(v);
    if (t.find("all") != std::string::npos) {
        m_nBorder = 15;
        return;
    }
    m_nBorder = 0;
    for (auto [word, bit] : {std::pair{"left", 1}, {"right", 2}, {"top", 4}, {"bottom", 8}})
        if (t.find(word) != std::string::npos)
            m_nBorder += bit;
}

void TGPScrollContainer::SetRowCount(int v) {
    Thread().check();
    // At least 1, because CrossAxisRect divides by this count. SetColumnCount does the same for
    // the other axis.
    v = std::max(v, 1);
    if (v != FRowCount) {
        FRowCount = v;
        ComputeStrip();
    }
}

void TGPScrollContainer::SetColumnCount(int v) {
    Thread().check();
    v = std::max(v, 1);
    if (v != FColumnCount) {
        FColumnCount = v;
        ComputeStrip();
    }
}

void TGPScrollContainer::SetScrollItemList(const std::string& v) {
    Thread().check();
    FScrollItemList = v;
    BuildScrollItems();
}

// Refills m_Items, which hold plain pointers to children and so must be rebuilt when the set of
// children changes. "DEFAULT" takes the children that are visible now, in child order. Any other
// text first hides all children, then shows the ones it names, in the order of the text; an ID
// without a matching child is passed over.
void TGPScrollContainer::BuildScrollItems() {
    m_Items.clear();
    if (FScrollItemList == "DEFAULT") {
        for (TGraphicsObject* c : Children())
            if (c->SelfVisible())
                m_Items.push_back({0, 0, 0, 0, c});
    } else {
        for (TGraphicsObject* c : Children())
            c->SetVisible(false);
        std::vector<std::string> bad;
        for (std::int64_t id : ScrollItemIDs(FScrollItemList, &bad)) {
            // Must come before the cast below, which would turn a negative number into a huge
            // unsigned ID.
            if (id < 0)
                continue;
            for (TGraphicsObject* c : Children())
                if (c->ID() == std::uint64_t(id)) {
                    c->SetVisible(true);
                    m_Items.push_back({0, 0, 0, 0, c});
                    break;
                }
        }
        // A piece that is no number names no child: skipped.
        if (!bad.empty() && !m_bBadIDLogged) {
            core::ZrTrace("[ScrollContainer] item id is no integer: \"" + bad.front() + "\"");
            // One trace for the lifetime of the container, however often the list is rebuilt.
            m_bBadIDLogged = true;
        }
    }
    ComputeStrip();
}

void TGPScrollContainer::ComputeStrip() {
    // New bands make the old offset meaningless, so scrolling starts over at the strip's
    // beginning.
    m_nPos = 0;
    std::vector<gfx::Size> design;
    for (const TZrScrollItem& i : m_Items)
        design.push_back({i.ScrollObject->InitWidth(), i.ScrollObject->InitHeight()});
    ComputeScrollStrip(m_Items, design, FRowCount, FColumnCount, m_nTotalWidth, m_nTotalHeight);
    RelayOut(false);
}

// Divides the axis across the scroll direction among the items of one run, in proportion to their
// initial sizes. With widths 100 and 300 in a span of 200 the factor is 0.5, giving 0..50 and
// 50..200 from the left edge. Only the two cross-axis edges of the result are meaningful; RelayOut
// supplies the others.
gfx::Rect TGPScrollContainer::CrossAxisRect(std::size_t k, const gfx::Rect& r) const {
    const bool v = Vertical();
    const std::size_t run = std::size_t(v ? FColumnCount : FRowCount);
    const std::size_t first = k / run * run, last = std::min(first + run, m_Items.size());
    auto design = [&](std::size_t j) {
        const TGraphicsObject* o = m_Items[j].ScrollObject;
        return v ? o->InitWidth() : o->InitHeight();
    };
    long long S = 0, c = 0;
    for (std::size_t j = first; j < last; ++j) {
        S += design(j);
        if (j < k)
            c += design(j);
    }
    const int span = v ? r.width() : r.height();
    // Items without any size give a factor of 0 instead of a division by zero; the last of the run
    // then takes the whole span.
    const double f = S > 0 ? double(span) / double(S) : 0.0;
    const int lo = (v ? r.left : r.top) + int(double(c) * f);
    // The last item ends at the container's edge rather than at its computed size, which absorbs
    // the pixels lost by rounding down.
    const int hi = k + 1 == last ? (v ? r.right : r.bottom) : lo + int(f * double(design(k)));
    return v ? gfx::Rect{lo, 0, hi, 0} : gfx::Rect{0, lo, 0, hi};
}

// Treats the container as a window from start to end on the strip and places each child whose band
// meets it. The strip is walked up to twice so that its beginning can follow its end. With three
// bands of 20, total 60, height 50 and position 40, the window is 40..90: item 2 lands at 0..20,
// then items 0 and 1 of the second round at 20..40 and 40..60.
void TGPScrollContainer::RelayOut(bool bFireSizeChange) {
    gfx::Rect r = GetControlRect();
    if (m_nBorder & 1)
        r.left += 1;
    if (m_nBorder & 4)
        r.top += 1;
    const bool v = Vertical();
    (v ? m_nFillV : m_nFillH) = v ? r.top : r.left;
    const std::size_t n = m_Items.size();
    if (n > 0) {
        const int total = v ? m_nTotalHeight : m_nTotalWidth;
        const int start = m_nPos, end = start + (v ? r.height() : r.width());
        // An empty rectangle marks a child as not yet placed in this pass; the second round
        // depends on it.
        for (const TZrScrollItem& i : m_Items)
            i.ScrollObject->SetControlRect({0, 0, 0, 0}, false);
        int lastBottom = 0;
        TGraphicsObject* lastPlaced = nullptr;
        for (std::size_t i = 0; i < 2 * n; ++i) {
            const std::size_t k = i % n;
            const int cycle = int(i / n);
            TGraphicsObject* o = m_Items[k].ScrollObject;
            const gfx::Rect have = o->GetControlRect();
            // A child has a single rectangle and cannot appear at both ends, so the second round
            // stops at the first child already placed.
            if (cycle > 0 && (have.width() != 0 || have.height() != 0))
                break;
            // With no length to the strip, a second round would lie exactly on the first.
            if (i >= n && total <= 0)
                break;
            const int lo = (v ? m_Items[k].InitTop : m_Items[k].InitLeft) + cycle * total;
            const int hi = (v ? m_Items[k].InitBottom : m_Items[k].InitRight) + cycle * total;
            lastBottom = hi;
            // Bands that merely touch the edge of the window are left out. A band partly inside is
            // placed at full length and sticks out: at position 30 the band 20..50 starts 10
            // before the edge.
            if (hi > start && lo < end) {
                const gfx::Rect cross = CrossAxisRect(k, r);
                // As end is start plus the window's length, r.bottom - end equals r.top - start:
                // both edges shift by the same amount and the item keeps its band's length.
                gfx::Rect placed = v ? gfx::Rect{cross.left, r.top + lo - start, cross.right, r.bottom + hi - end}
                                     : gfx::Rect{r.left + lo - start, cross.top, r.right + hi - end, cross.bottom};
                o->SetControlRect(placed, false);
                // A nested container has to arrange its own children within the rectangle it was
                // just given.
                if (auto* box = dynamic_cast<widgets::TContainerObject*>(o))
                    box->RelayOut(bFireSizeChange);
                (v ? m_nFillV : m_nFillH) = v ? placed.bottom : placed.right;
                if (bFireSizeChange)
                    o->OnSizeChange();
                lastPlaced = o;
            }
            // The first round runs through all items; after that the walk goes on only while the
            // last band or the last placed child ends short of the window.
            const bool more = i + 1 < n || lastBottom < end ||
                              (lastPlaced && (v ? lastPlaced->GetControlRect().bottom < r.bottom
                                                : lastPlaced->GetControlRect().right < r.right));
            if (!more)
                break;
        }
    }
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

// Shrinks the area to what the last layout filled when the items do not reach the far edge. Fill
// marks at or outside the edges are ignored, so an empty or fully covered container reports its
// whole rectangle.
gfx::Rect TGPScrollContainer::GetClientRect() const {
    gfx::Rect r = GetControlRect();
    if (Vertical() && m_nFillV > r.top && m_nFillV < r.bottom)
        r.bottom = m_nFillV;
    if (!Vertical() && m_nFillH > r.left && m_nFillH < r.right)
        r.right = m_nFillH;
    return r;
}

// While the cursor is over the container the tick does nothing, so neither the position nor the
// pause count moves and a drag is not disturbed. A cursor outside ends a drag even if no mouse
// message reported that it left.
void TGPScrollContainer::OnTimerTick() {
    if (const std::optional<gfx::Point> cursor = CursorInFrame(*this); cursor && GetControlRect().contains(*cursor))
        return;
    StopDrag();
    const gfx::Rect r = GetControlRect();
    // A strip that fits needs no scrolling, but one that was dragged away from 0 keeps moving as
    // long as its position is not 0.
    if (Vertical() ? (r.height() >= m_nTotalHeight && m_nPos == 0) : (r.width() >= m_nTotalWidth && m_nPos == 0))
        return;
    // The pause counts ticks. With a stop count of 300 the strip rests for 300 ticks after
    // AdvanceScroll has set the count to 0; between stops the count stays at 300, so each tick
    // moves it.
    if (m_nPause >= FStopIntervalCount) {
        m_nPos = AdvanceScroll(m_Items, FScrollDirection, m_nPos, FScrollStep, FStopIntervalCount, m_nTotalWidth,
                               m_nTotalHeight, m_nPause);
        RelayOut(true);
    } else {
        ++m_nPause;
    }
}

void TGPScrollContainer::StartTimer() {
    Thread().check();
    widgets::TGraphicsFrame* f = ParentFrame();
    if (!f)
        return;
    // The old timer goes first, so repeated calls leave one timer running and not several that
    // each advance the strip.
    if (m_nTimer)
        f->KillWidgetTimer(this, m_nTimer);
    m_nTimer = f->SetWidgetTimer(this, std::uint32_t(std::max(FScrollInterval, 1)), [this] { OnTimerTick(); });
}

void TGPScrollContainer::OnFirstShow() {
    Thread().check();
    TContainerObject::OnFirstShow();
    // The lambda calls itself, which needs a named std::function. Clipping is set at every depth
    // because children at the edge are placed partly outside the container.
    std::function<void(TGraphicsObject*)> clip = [&](TGraphicsObject* o) {
        o->SetIsClipByParent(true);
        if (auto* box = dynamic_cast<widgets::TContainerObject*>(o))
            for (TGraphicsObject* c : box->Children())
                clip(c);
    };
    clip(this);
    // The initial "DEFAULT" never passed through the setter, so its items are collected here; a
    // named list was already collected by SetScrollItemList.
    if (FScrollItemList == "DEFAULT")
        BuildScrollItems();
    StartTimer();
}

void TGPScrollContainer::OnChangeVisible(bool bFireSource) {
    Thread().check();
    TContainerObject::OnChangeVisible(bFireSource);
    if (Visible())
        StartTimer();
    else if (m_nTimer && ParentFrame()) {
        ParentFrame()->KillWidgetTimer(this, m_nTimer);
        // Zero stands for no timer: SetScrollInterval, StartTimer and the destructor rely on it
        // and must not see the ID of a timer already ended.
        m_nTimer = 0;
    }
}

void TGPScrollContainer::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    TContainerObject::PaintBkgnd(dc, rcRect, rcInvalidate);
    dc.fillSolid(rcRect, ColorMgr() ? ColorMgr()->GetColor("BACKGD") : 0);
}

void TGPScrollContainer::PaintGP(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    TContainerObject::PaintGP(dc, rcRect, rcInvalidate);
    // Without a colour manager or pen the border is still drawn, with whatever pen the canvas
    // holds.
    if (widgets::TColorMgrEx* cm = ColorMgr())
        if (widgets::PenHandle p = cm->pen("HQC_BORDER"))
            dc.setPen(*p);
    TGraphicsObject::DrawBorder(dc, rcRect, m_nBorder);
}

void TGPScrollContainer::StopDrag() {
    Thread().check();
    // Called on every tick with the cursor outside, so without this test the cursor shape and the
    // capture would be reset even when no drag is on.
    if (!m_bDragging)
        return;
    m_bDragging = false;
    if (widgets::TGraphicsFrame* f = ParentFrame()) {
        f->SetScreenCursor(widgets::TCursor::crDefault);
        f->ReleaseCapture();
    }
}

bool TGPScrollContainer::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TContainerObject::OnLButtonDown(uFlags, ptMouse);
    if (GetControlRect().contains(ptMouse)) {
        m_bDragging = true;
        m_ptLast = ptMouse;
        if (widgets::TGraphicsFrame* f = ParentFrame()) {
            f->SetCapture();
            f->SetScreenCursor(widgets::TCursor(-22));  // the four-way arrow
        }
    }
    return true;
}

bool TGPScrollContainer::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TContainerObject::OnLButtonUp(uFlags, ptMouse);
    StopDrag();
    return true;
}

bool TGPScrollContainer::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TContainerObject::OnMouseMove(uFlags, ptMouse);
    if (!m_bDragging)
        return false;
    if (!GetControlRect().contains(ptMouse)) {
        StopDrag();
        return true;
    }
    const int total = Vertical() ? m_nTotalHeight : m_nTotalWidth;
    // The content follows the mouse: moving from y = 50 to 45 adds 5 to the position and shifts
    // the items up by 5.
    m_nPos += Vertical() ? m_ptLast.y - ptMouse.y : m_ptLast.x - ptMouse.x;
    // The second modulo handles negative offsets: with total 60, position 3 dragged back by 10
    // gives -7, then 53.
    m_nPos = total > 0 ? ((m_nPos % total) + total) % total : 0;
    m_ptLast = ptMouse;
    RelayOut(false);
    return true;
}

bool TGPScrollContainer::OnRButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TContainerObject::OnRButtonUp(uFlags, ptMouse);
    if (GetControlRect().contains(ptMouse))
        PopupAtCursor(*this);
    return true;
}

widgets::TZrCommonConfigItems TGPScrollContainer::GetUnSelectedItems() {
    widgets::TZrCommonConfigItems out;
    for (TGraphicsObject* c : Children())
        if (!c->SelfVisible())
            out.push_back({c->Caption(), {}, c->ID()});
    return out;
}

widgets::TZrCommonConfigItems TGPScrollContainer::GetSelectedItems() {
    widgets::TZrCommonConfigItems out;
    // Taken from m_Items, so the dialog lists the chosen items in strip order rather than child
    // order.
    for (const TZrScrollItem& i : m_Items)
        out.push_back({i.ScrollObject->Caption(), {}, i.ScrollObject->ID()});
    return out;
}

void TGPScrollContainer::SetScrollItems(const std::vector<std::uint32_t>& ATags) {
    Thread().check();
    std::string text;
    // Goes through the text form, so the stored list and the items cannot drift apart. An empty
    // selection gives an empty text, which is not "DEFAULT" and hides every child.
    for (std::uint32_t t : ATags)
        text += (text.empty() ? "" : ",") + std::to_string(t);
    SetScrollItemList(text);
}

// Setting this property opens the dialog at once if the container is visible and a runner is set;
// otherwise the text is only stored. Up to three comma-separated captions are read.
void TGPScrollContainer::SetShowUserConfig(const std::string& v) {
    Thread().check();
    FShowUserConfig = v;
    if (!Visible() || !CommonRunner())
        return;
    std::vector<std::string> pieces = PermissionPieces(v);
    // Missing captions become empty and extra ones are dropped, so the three indexes below exist
    // for any text: "Add,null" ends as "Add", "" and "".
    pieces.resize(3);
    for (std::string& p : pieces)
        if (p == "null")
            p.clear();
    widgets::TZrCommonConfigItems chosen = GetSelectedItems();
    // The runner works on chosen in place; a false result leaves the current item list untouched.
    if (!CommonRunner()(pieces[0], pieces[1], pieces[2], GetUnSelectedItems(), chosen))
        return;
    std::vector<std::uint32_t> tags;
    for (const auto& c : chosen)
        tags.push_back(c.Tag);
    SetScrollItems(tags);
}

// ---- index bar ------------------------------------------------------------------------------------

namespace {
std::function<void(const std::string&)>& IndexOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}
TIndexBarConfigRunner& IndexRunner() {
    static TIndexBarConfigRunner runner;
    return runner;
}
}  // namespace

void SetIndexCellOpener(std::function<void(const std::string& code)> AOpener) { IndexOpener() = std::move(AOpener); }
void SetIndexBarConfigRunner(TIndexBarConfigRunner ARunner) { IndexRunner() = std::move(ARunner); }
const TIndexBarConfigRunner& IndexBarConfigRunner() { return IndexRunner(); }

bool TIndexItemContainer::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TContainerObject::OnLButtonDown(uFlags, ptMouse);
    // Rectangle and point are both converted, since a hit test is valid only within one coordinate
    // system.
    if (WindowRect2ClientRect(GetControlRect()).contains(WindowPoint2ClientPoint(ptMouse)) && IndexOpener())
        IndexOpener()(FIndexName);
    return true;
}

void TIndexBarContainer::OnInitialize() {
    Thread().check();
    TContainerObject::OnInitialize();
    // Records the names before any reordering: all cells in child order, and the visible ones as
    // the shown list. SetIndexList later replaces the shown list but leaves the full one as it is.
    FIndexList.clear();
    FAllIndexList.clear();
    for (TGraphicsObject* c : Children())
        if (auto* cell = dynamic_cast<TIndexItemContainer*>(c)) {
            FAllIndexList.push_back(cell->IndexName());
            if (cell->SelfVisible())
                FIndexList.push_back(cell->IndexName());
        }
}

std::string TIndexBarContainer::IndexList() const {
    std::string out;
    for (const std::string& n : FIndexList)
        out += (out.empty() ? "" : ",") + n;
    return out;
}

void TIndexBarContainer::SetIndexList(const std::string& v) {
    Thread().check();
    FIndexList.clear();
    std::string cur;
    auto flush = [&] {
        // Drops leading blanks only, so a blank at the end of a name stays and counts in the
        // comparison with the cells. Pieces of nothing but blanks vanish, which also covers the
        // empty piece between "\r" and "\n".
        const std::size_t first = cur.find_first_not_of(' ');
        if (first != std::string::npos)
            FIndexList.push_back(cur.substr(first));
        cur.clear();
    };
    for (char c : v) {
        if (c == ',' || c == '\n' || c == '\r')
            flush();
        else
            cur += c;
    }
    // The last name has no separator behind it and would be lost without this call.
    flush();
    // Cells named in the list come first, in list order.
    for (std::size_t i = FIndexList.size(); i-- > 0;)
        for (TGraphicsObject* c : Children())
            if (auto* cell = dynamic_cast<TIndexItemContainer*>(c); cell && cell->IndexName() == FIndexList[i]) {
                // Brings the cell to the front by taking all children out and adding them back
                // behind it. Names are handled from last to first, so the first ends up in front:
                // children A, B, C with the list "C,A" become A, B, C and then C, A, B.
                TakeChild(cell);
                // A copy is needed, because each TakeChild changes the list that Children()
                // returns.
                std::vector<TGraphicsObject*> rest(Children().begin(), Children().end());
                for (TGraphicsObject* o : rest)
                    TakeChild(o);
                AddChild(cell, false);
                for (TGraphicsObject* o : rest)
                    AddChild(o, false);
                // The child list was rebuilt inside the loop over it, so that loop must not take
                // another step.
                break;
            }
    // Visibility goes by count, not by name, and so depends on the reordering above: after "C,A"
    // the first two cells show and B is hidden. Children that are not index cells keep their
    // visibility.
    std::size_t shown = 0;
    for (TGraphicsObject* c : Children())
        if (dynamic_cast<TIndexItemContainer*>(c))
            c->SetVisible(shown++ < FIndexList.size());
    RelayOut(false);
}

void TIndexBarContainer::SetCustomize(bool) {
    Thread().check();
    if (!IndexRunner())
        return;
    IndexRunner()(ParentFrame(), FAllIndexList, FIndexList,
                  [this, alive = std::weak_ptr<char>(FAlive)](const std::vector<std::string>& AShown) {
                      // The weak pointer expires with the bar, so this test has to come before
                      // anything that uses this.
                      if (alive.expired())
                          return;
                      std::string text;
                      for (const std::string& s : AShown)
                          text += (text.empty() ? "" : ",") + s;
                      SetIndexList(text);
                  });
}

bool TIndexBarContainer::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TContainerObject::OnRButtonDown(uFlags, ptMouse);
    // Tested in the bar's own rectangle for every user.
    if (GetControlRect().contains(ptMouse))
        PopupAtCursor(*this);
    return true;
}

}  // namespace quotes::navigation
