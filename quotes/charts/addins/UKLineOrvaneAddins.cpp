/*
 * Draws two kinds of research data on the price pane: rating markers above the bars
 * (TKLineOrvaneLightAddin) and a band of target prices with a detail button
 * (TKLineOrvaneTargetPriceAddin). Both get the security's item from m_OrvaneManager, use what it
 * already holds and request fresh data. The answer is posted through a weak handle to
 * OnOrvaneDataArrived on the frame's thread, which reads the item again and refreshes.
 * RecalcAllDrawData then turns the values into controls and positions. Clicks go back to the
 * manager's GetStockAssess.
 */
#include "quotes/charts/addins/UKLineOrvaneAddins.h"

#include "core/format/ZrFormat.h"
#include "platform/gfx/RecordingCanvas.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/addins/OrvaneData.h"
#include "widgets/UGdiMgr.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quotes::charts::addins {

namespace {

bool IsLightButton(const widgets::TGPVirtualControl* c) { return dynamic_cast<const TGPLightButton*>(c) != nullptr; }

// White when there is no colour manager or it has no such slot.
gfx::Color KeyColor(const widgets::TColorMgrEx* m, const char* key) {
    const gfx::Color* slot = m ? m->colorSlot(key) : nullptr;
    return slot ? *slot : 0xFFFFFF;
}

// Runs `f(addin)` on the frame's thread if the add-in is still there then.
template <class T, class F>
std::function<void(int)> PostToAddin(widgets::TGraphicsFrameEx* frame, platform::WeakRef<T> ref, F f) {
    // Without a frame there is no thread to post to, so the caller gets an empty function.
    if (!frame)
        return {};
    platform::MsgTarget::Handle h = frame->Messages().handle();
    // The function keeps only the frame's message handle and a weak reference, so a pending
    // request does not keep the add-in alive and the add-in may go before the answer comes.
    return [h, ref, f](int type) { h.post(ref, [f, type](T& a) { f(a, type); }); };
}

}  // namespace

// Maps one rating flag to its sign and colour key. An unknown flag gets an empty caption, so its
// marker draws no text.
TFlagGlyph GetFlagGlyph(int flag) {
    switch (flag) {
        case 0:
            return {"■", "HQC_ORVANE_NUM_YELLOW"};
        case 1:
            return {"▲", "HQC_ORVANE_NUM_RED"};
        case -1:
            return {"▼", "HQC_ORVANE_NUM_GREEN"};
        case 3:
            return {"？", "HQC_ORVANE_NUM_WHITE"};
        default:
            return {"", "HQC_ORVANE_NUM_WHITE"};
    }
}

// Folds the flags of one bar into a single sign, and their order matters. 3 overrides whatever
// sign stands and is not replaced by a later 0, 1 or -1; 0 counts only while there is no sign; 1
// and -1 replace nothing or a square. So {0, 1} gives "▲", {3, 1} gives "？", and {1, -1, 3} gives
// "◆" because the walk ends at the second flag. Other flags are passed over.
TFlagGlyph GetMergedGlyph(const std::vector<int>& flags) {
    TFlagGlyph g;
    for (int f : flags) {
        if (f == 3) {
            g = {"？", "HQC_ORVANE_NUM_WHITE"};
        } else if (f == 0) {
            if (g.Caption.empty())
                g = {"■", "HQC_ORVANE_NUM_YELLOW"};
        } else if (f == 1 || f == -1) {
            const char* against = f == 1 ? "▼" : "▲";
            if (g.Caption.empty() || g.Caption == "■") {
                g = GetFlagGlyph(f);
            } else if (g.Caption == against) {
                // Upgrades and downgrades met: the walk stops here.
                return {"◆", "HQC_ORVANE_LIGHT_BLUE"};
            }
        }
    }
    return g;
}

// The font grows with the bars up to a limit: a width of 5 gives 9, and from 9 on it stays at 13.
int MarkerFontHeight(int kLineWidth) { return std::min(kLineWidth + 4, 13); }

// The price is rounded to two decimals first: 12.3456 becomes 1235 / 100 = 12.35.
std::string TargetPriceLabel(const char* title, double value) {
    return core::format::Format("%s: %g元", {title, std::round(value * 100) / 100});
}

// ---- rating markers ----

TGPLightButton::TGPLightButton(widgets::TGraphicsObject* AOwner) : TGPButton(AOwner) { SetShowHandCursor(true); }

// The caption is more than text: Draw picks the font by comparing it with "？".
void TGPLightButton::SetGlyph(const TFlagGlyph& g) {
    Thread().check();
    SetCaption(g.Caption);
    m_colorKey = g.ColorKey;
    SetTextColor(KeyColor(m_ColorMgr, g.ColorKey));
}

void TGPLightButton::Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) {
    // The question mark uses the shared font 4, while the other signs use the font fitted to the
    // bar width. Like the star of the info-mine add-in, the marker is drawn without the base
    // button's face.
    if (FCaption == "？") {
        if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(4))
            dc.setFont(*f);
    } else if (FDefFont) {
        dc.setFont(*FDefFont);
    }
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(TextColor());
    dc.textOut(FControlRect.left, FControlRect.top, FCaption);
}

TKLineOrvaneLightAddin::~TKLineOrvaneLightAddin() {
    // Invalidated before anything else, so an answer that is already posted finds no add-in. The
    // request is then cancelled and the markers, whose handlers capture this, are freed.
    m_weak.invalidate();
    if (m_iLastOrvaneItem)
        m_iLastOrvaneItem->CancelLastRequest();
    SetLockVirtualControlList(true);
    ClearLightButtons();
    SetLockVirtualControlList(false);
}

void TKLineOrvaneLightAddin::InitAddin() {
    FThread.check();
    TKLineAddinEx::InitAddin();
    // A manager that is already set is kept.
    if (!m_OrvaneManager)
        m_OrvaneManager = FrameOrvaneManager(Frame());
    ClearLightButtons();
}

bool TKLineOrvaneLightAddin::OnKeyDown(std::uint16_t, int) { return false; }
bool TKLineOrvaneLightAddin::OnLButtonDown(std::uint32_t, gfx::Point&) { return false; }
bool TKLineOrvaneLightAddin::OnMouseMove(std::uint32_t, gfx::Point&) { return false; }

// Switching on again for the same security sends no second request, since m_bRequested is not
// reset here. The markers come back from the list already held, when the next recalculation builds
// them.
void TKLineOrvaneLightAddin::SetEnable(bool bEnable) {
    FThread.check();
    if (bEnable == Enabled())
        return;
    TKLineAddinEx::SetEnable(bEnable);
    if (bEnable)
        FireAddinRequest();
    SetLockVirtualControlList(true);
    ClearLightButtons();
    SetLockVirtualControlList(false);
    Refresh(false);
}

void TKLineOrvaneLightAddin::FireAddinRequest() {
    FThread.check();
    // The program's manager may come after the add-in was set up (its frame
    // gets its communication object later).
    if (!m_OrvaneManager)
        m_OrvaneManager = FrameOrvaneManager(Frame());
    IKLineDataSource* d = Data();
    const std::string code = d ? d->SecurityID() : std::string();
    if (code.empty() || !m_OrvaneManager || !Enabled() || m_bRequested)
        return;
    if (std::shared_ptr<IOrvaneItem> item = m_OrvaneManager->GetOrvane(code)) {
        // The item's present list is taken at once, so markers can show before the answer arrives.
        m_lstOrvaneItem = item->GetOrvaneLightList();
        m_bHasList = true;
        // The previous item's request is cancelled before its pointer is replaced, as only the
        // last item is remembered.
        if (m_iLastOrvaneItem)
            m_iLastOrvaneItem->CancelLastRequest();
        m_iLastOrvaneItem = item;
        item->RequestData(kOrvaneRatings, {code},
                          PostToAddin(Frame(), m_weak.ref(),
                                      [](TKLineOrvaneLightAddin& a, int type) { a.OnOrvaneDataArrived(type); }));
    }
    m_bRequested = true;
}

// Answers of other request types are ignored. The list is read for the security shown now, not for
// the one the request was made for, so an answer that comes after a change of code reads the new
// security's item.
void TKLineOrvaneLightAddin::OnOrvaneDataArrived(int requestType) {
    IKLineDataSource* d = Data();
    if (requestType != kOrvaneRatings || !d || !m_OrvaneManager)
        return;
    if (std::shared_ptr<IOrvaneItem> item = m_OrvaneManager->GetOrvane(d->SecurityID())) {
        m_lstOrvaneItem = item->GetOrvaneLightList();
        m_bHasList = true;
    }
    Refresh(false);
}

void TKLineOrvaneLightAddin::OnChangeCode() {
    FThread.check();
    TKLineAddinEx::OnChangeCode();
    ClearLightButtons();
    // Lets the next FireAddinRequest ask for the new security.
    m_bRequested = false;
}

// The order matters: the font step sets m_nTextWidth, which the placing uses, and the building
// step makes the hidden markers that the placing shows.
void TKLineOrvaneLightAddin::RecalcAllDrawData() {
    FThread.check();
    CreateMarkerFont();
    SetLockVirtualControlList(true);
    BuildLightButtons();
    RepositionLightButtons();
    SetLockVirtualControlList(false);
}

void TKLineOrvaneLightAddin::CreateMarkerFont() {
    TGPKLine* k = PricePane();
    m_hFont = gfx::Font::defaultGui();
    m_hFont.face = "宋体";
    m_hFont.charset = 134;
    m_hFont.weight = 0;
    // A negative height asks for the character height rather than the cell height, as in GDI.
    // Without a price pane the bar width counts as 0 and the height is 4.
    m_hFont.height = -MarkerFontHeight(k ? k->GetVCKLine().KLineWidth() : 0);
    // Nothing is drawn on this canvas; it only measures the font. Half the width of the sign is
    // kept, rounded: 13 gives 6.5 and so 7.
    gfx::RecordingCanvas measure(1, 1);
    measure.setFont(m_hFont);
    m_nTextWidth = static_cast<int>(std::lround(measure.textExtent("▲").cx / 2.0));
}

void TKLineOrvaneLightAddin::ClearLightButtons() {
    FThread.check();
    // Walks the parent's controls, not m_lstLightButtons, so each button touched still exists. The
    // hover state has to be released before FreeControls, because LetGoOf reads the button.
    if (widgets::TGraphicsObject* parent = ParentObject())
        for (const widgets::TGPVirtualControl* c : parent->Controls())
            if (const auto* b = dynamic_cast<const TGPLightButton*>(c))
                LetGoOf(*b);
    FreeControls(IsLightButton);
    m_lstLightButtons.clear();
}

void TKLineOrvaneLightAddin::LetGoOf(const TGPLightButton& b) {
    // A marker under the mouse leaves no hint or hand cursor behind.
    if (!b.MouseHover())
        return;
    if (widgets::TGraphicsFrame* f = Frame()) {
        f->SetShowHint(false);
        f->SetScreenCursor(widgets::TCursor::crDefault);
        f->SetChildManagedMouse(false);
    }
}

// Brings the markers in line with the rating list in three steps: group the ratings by bar, match
// each group with an existing marker or make one, and delete the markers left over. When the
// add-in is off, no list has come or the pane's bars do not fill the view, all markers go instead.
void TKLineOrvaneLightAddin::BuildLightButtons() {
    TGPKLine* k = PricePane();
    IKLineDataSource* d = Data();
    widgets::TGraphicsObject* parent = ParentObject();
    if (!Enabled() || !m_bHasList || !k || !d || !parent ||
        static_cast<int>(k->KLineData().size()) < k->GetVCKLine().GetViewedKLineCount()) {
        ClearLightButtons();
        return;
    }
    // The markers the list makes, one per bar, in list order.
    struct TMark {
        int Date = 0, KLineDate = 0;
        std::vector<int> Flags;
        std::string Tooltip;
    };
    std::vector<TMark> marks;
    for (const TZrOrvaneLightDataItem& r : m_lstOrvaneItem) {
        const int date = r.FDateTime;
        // The date is a yyyymmdd number: 20241300 splits into 2024, 13 and 0, is no calendar date
        // and is skipped before it is looked up.
        if (!core::format::IsValidDate(date / 10000, date / 100 % 100, date % 100))
            continue;
        // The bar's own date is the key, so grouping follows the chart's period: ratings from
        // different days of one week share a marker on a weekly chart.
        const int kd = d->BarDate(d->CycleByDate(date, true));
        auto it = std::find_if(marks.begin(), marks.end(), [&](const TMark& m) { return m.KLineDate == kd; });
        if (it == marks.end()) {
            marks.push_back({date, kd, {r.FBuyFlag}, r.FTital});
        } else {
            // The marker keeps the latest date of its ratings, which later places it and is passed
            // on by a click. Ratings of 20240103 and 20240104 on one bar give the date 20240104,
            // two flags and a tool-tip of two lines.
            it->Date = std::max(it->Date, date);
            it->Flags.push_back(r.FBuyFlag);
            it->Tooltip += "\r" + r.FTital;
        }
    }
    // Every live update rebuilds them: a bar's marker stays the same button,
    // changed in place, as a button fires only on the release of a press it
    // saw itself (a click while quotes move would be lost otherwise).
    const std::vector<widgets::TGPVirtualControl*> controls = parent->Controls();
    std::vector<TGPLightButton*> old;
    // A marker may have been freed by the parent in the meantime. Only the addresses are compared,
    // so a stale pointer is dropped without being read.
    for (TGPLightButton* b : m_lstLightButtons)
        if (std::find(controls.begin(), controls.end(), b) != controls.end())
            old.push_back(b);
    std::vector<TGPLightButton*> kept;
    for (const TMark& m : marks) {
        auto it = std::find_if(old.begin(), old.end(),
                               [&](const TGPLightButton* b) { return b->KLineDate() == m.KLineDate; });
        TGPLightButton* b = nullptr;
        if (it != old.end()) {
            b = *it;
            // Matched markers leave this list, so what remains after the loop has no ratings any
            // more.
            old.erase(it);
        } else {
            b = new TGPLightButton(parent);
            b->SetVisible(false);
            // Set only on creation, as this date is the key by which the marker is found again on
            // the next build.
            b->SetKLineDate(m.KLineDate);
            b->Clicked = [this, b](widgets::TGPVirtualControl*, gfx::Point) { OnMarkerClicked(*b); };
        }
        // From here on new and reused markers are treated alike, so a reused one shows no text or
        // sign from its earlier ratings.
        b->SetDate(m.Date);
        b->BuyFlags() = m.Flags;
        b->SetTooltip(m.Tooltip);
        b->SetGlyph(m.Flags.size() == 1 ? GetFlagGlyph(m.Flags.front()) : GetMergedGlyph(m.Flags));
        kept.push_back(b);
    }
    for (TGPLightButton* b : old) {
        // Comes before the delete, since it reads the button's hover state.
        LetGoOf(*b);
        delete b;  // leaves the parent's list on its way out
    }
    m_lstLightButtons = std::move(kept);
}

// Places each marker above its bar and hides those out of view. If the bars do not fill the view,
// the markers keep their places.
void TKLineOrvaneLightAddin::RepositionLightButtons() {
    TGPKLine* k = PricePane();
    IKLineDataSource* d = Data();
    if (!Enabled() || !m_bHasList || !k || !d)
        return;
    const TKLineCycleLogic& vc = k->GetVCKLine();
    const widgets::KDataArray& bars = k->KLineData();
    if (static_cast<int>(bars.size()) < vc.GetViewedKLineCount())
        return;
    const int first = vc.StartCycle(), last = first + vc.GetViewedKLineCount() - 1;
    const int axisTop = vc.WindowYMin();
    // The cycles that already have a marker. If two markers fall on the same bar, the first in
    // list order is shown and the other hidden.
    std::set<int> used;
    for (TGPLightButton* b : m_lstLightButtons) {
        const int c = d->CycleByDate(b->Date(), true);
        if (c < first || c > last || c - first >= static_cast<int>(bars.size()) || used.count(c)) {
            b->SetVisible(false);
            continue;
        }
        used.insert(c);
        const TKLineData& kd = bars[static_cast<std::size_t>(c - first)];
        // Centres the sign on the bar with a margin of one pixel: with XPos 200 and a text width
        // of 7, half rounds to 4 and left is 195; the box is 7 + 6 = 13 wide and ends at 208.
        const int left = kd.XPos - static_cast<int>(std::lround(m_nTextWidth / 2.0)) - 1;
        int top = kd.nHigh - 30;
        // A marker that would rise above the top of the price area goes to a fixed place just over
        // it. With axisTop 40, a high at 100 gives 70, while a high at 60 gives 30 and is moved to
        // 25.
        if (top < axisTop)
            top = axisTop - 15;
        b->SetDefFont(m_hFont);
        b->SetRect({left, top, left + m_nTextWidth + 6, top + m_nTextWidth + 6});
        b->SetVisible(true);
    }
}

void TKLineOrvaneLightAddin::OnMarkerClicked(const TGPLightButton& b) {
    IKLineDataSource* d = Data();
    if (m_OrvaneManager && d)
        m_OrvaneManager->GetStockAssess(d->SecurityID(), b.Date(), 0, {});
}

// ---- target price band ----

TKLineOrvaneTargetPriceAddin::~TKLineOrvaneTargetPriceAddin() {
    m_weak.invalidate();
    // The button's handler captures this, so it must not outlive the add-in. The pointer may be
    // null if InitAddin never found a parent.
    delete m_btnHint;
}

void TKLineOrvaneTargetPriceAddin::InitAddin() {
    FThread.check();
    TKLineAddinEx::InitAddin();
    if (!m_OrvaneManager)
        m_OrvaneManager = FrameOrvaneManager(Frame());
    // Made once, even if InitAddin runs again, and hidden until RecalcAllDrawData has values to
    // place it by.
    if (!m_btnHint && ParentObject()) {
        m_btnHint = new widgets::TGPButton(ParentObject());
        m_btnHint->SetVisible(false);
        m_btnHint->SetTextColor(KeyColor(m_ColorMgr, "HQC_ORVANE_NUM_YELLOW"));
        m_btnHint->SetCaption(">>> 详细");
        if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(4))
            m_btnHint->SetDefFont(*f);
        m_btnHint->SetShowHandCursor(true);
        m_btnHint->Clicked = [this](widgets::TGPVirtualControl*, gfx::Point) { OnDetailClicked(); };
    }
}

bool TKLineOrvaneTargetPriceAddin::OnKeyDown(std::uint16_t, int) { return false; }
bool TKLineOrvaneTargetPriceAddin::OnLButtonDown(std::uint32_t, gfx::Point&) { return false; }
bool TKLineOrvaneTargetPriceAddin::OnMouseMove(std::uint32_t, gfx::Point&) { return false; }
void TKLineOrvaneTargetPriceAddin::PaintBkgnd(gfx::Canvas&, gfx::Rect&, gfx::Rect&) {}

void TKLineOrvaneTargetPriceAddin::SetEnable(bool bEnable) {
    FThread.check();
    if (bEnable == Enabled())
        return;
    TKLineAddinEx::SetEnable(bEnable);
    // FireAddinRequest refreshes by itself if the item already holds values; switching off needs
    // its own refresh to take the band away.
    if (bEnable)
        FireAddinRequest();
    else
        Refresh(false);
}

// The drawing and scaling code treats 0 as no value.
void TKLineOrvaneTargetPriceAddin::ReadValues(IOrvaneItem& item) {
    m_dHigh = item.GetOrvaneTrigetPriceData(kOrvaneTargetHigh);
    m_dLow = item.GetOrvaneTrigetPriceData(kOrvaneTargetLow);
    m_dAvg = item.GetOrvaneTrigetPriceData(kOrvaneTargetAverage);
}

void TKLineOrvaneTargetPriceAddin::FireAddinRequest() {
    FThread.check();
    TKLineAddinEx::FireAddinRequest();
    if (!m_OrvaneManager)
        m_OrvaneManager = FrameOrvaneManager(Frame());
    IKLineDataSource* d = Data();
    const std::string code = d ? d->SecurityID() : std::string();
    if (code.empty() || !m_OrvaneManager || !Enabled())
        return;
    std::shared_ptr<IOrvaneItem> item = m_OrvaneManager->GetOrvane(code);
    if (!item)
        return;
    // Kept for OnOrvaneDataArrived, which reads the new values from this same item.
    m_item = item;
    item->RequestData(kOrvaneTargetPrices, {code},
                      PostToAddin(Frame(), m_weak.ref(),
                                  [](TKLineOrvaneTargetPriceAddin& a, int type) { a.OnOrvaneDataArrived(type); }));
    ReadValues(*item);
    // Before the answer the values count as data only if all three are there. After it m_bHadData
    // is set in any case, and the drawing code checks for three zeros itself.
    if (m_dHigh != 0 && m_dLow != 0 && m_dAvg != 0) {
        m_bHadData = true;
        Refresh(false);
    }
}

void TKLineOrvaneTargetPriceAddin::OnOrvaneDataArrived(int requestType) {
    IKLineDataSource* d = Data();
    if (requestType != kOrvaneTargetPrices || !m_OrvaneManager || !d)
        return;
    if (m_item)
        ReadValues(*m_item);
    m_bHadData = true;
    Refresh(true);
}

// Reports the high target in place of the base value, so that the pane's scale can take in the
// band. A target of 0 is left out, as it would pull the scale down to zero; GetLowestValue does
// the same for the low target.
double TKLineOrvaneTargetPriceAddin::GetHighestValue() {
    if (m_bHadData && Enabled() && m_dHigh != 0)
        return m_dHigh;
    return TKLineAddinEx::GetHighestValue();
}

double TKLineOrvaneTargetPriceAddin::GetLowestValue() {
    if (m_bHadData && Enabled() && m_dLow != 0)
        return m_dLow;
    return TKLineAddinEx::GetLowestValue();
}

void TKLineOrvaneTargetPriceAddin::OnChangeCode() {
    FThread.check();
    TKLineAddinEx::OnChangeCode();
    // The three old prices stay in their fields, but scaling, button and band all ask this flag
    // first, so they do not show for the new security.
    m_bHadData = false;
    m_item.reset();
    if (m_btnHint)
        m_btnHint->SetVisible(false);
}

void TKLineOrvaneTargetPriceAddin::RecalcAllDrawData() {
    FThread.check();
    TGPKLine* k = PricePane();
    if (!m_btnHint)
        return;
    // The same conditions as in PaintBkgndBefore, so the button and the band come and go together.
    if (!m_bHadData || !Enabled() || !k || (m_dHigh == 0 && m_dLow == 0 && m_dAvg == 0)) {
        m_btnHint->SetVisible(false);
        return;
    }
    const TKLineCycleLogic& vc = k->GetVCKLine();
    // The price is converted to the axis's own value before it becomes a pixel row; the band uses
    // the same conversion, so the button lines up with the top line.
    const int y = WindowY(vc, k->PriceAxis().ToAxis(m_dHigh));
    const int right = vc.WindowXMin() + vc.XLen();
    // With the right edge at 800 the button spans 740 to 798 and hangs 15 pixels down from the
    // high target's line.
    m_btnHint->SetRect({right - 60, y, right - 2, y + 15});
    m_btnHint->SetVisible(true);
}

void TKLineOrvaneTargetPriceAddin::PaintBkgndBefore(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    TKLineAddinEx::PaintBkgndBefore(dc, rcRect, rcInvalidate);
    TGPKLine* k = PricePane();
    if (!k || (m_dHigh == 0 && m_dLow == 0 && m_dAvg == 0) || !Enabled() || !m_bHadData)
        return;
    const TKLineCycleLogic& vc = k->GetVCKLine();
    const auto yOf = [&](double v) { return WindowY(vc, k->PriceAxis().ToAxis(v)); };
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(4))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(KeyColor(m_ColorMgr, "HQC_ORVANE_NUM_WHITE"));
    const int L = vc.WindowXMin(), R = vc.WindowXMin() + vc.XLen();
    const gfx::Color yellow = KeyColor(m_ColorMgr, "HQC_ORVANE_NUM_YELLOW");
    const gfx::Pen solid{gfx::PenStyle::Solid, 2, yellow};
    const gfx::Pen dot{gfx::PenStyle::Dot, 1, yellow};
    // When the high equals the average, only the dotted average line is drawn: a high and an
    // average of 12 leave one line instead of two on the same row.
    if (m_dHigh != m_dAvg) {
        for (const auto& [v, title] : {std::pair{m_dHigh, "最高目标价"}, std::pair{m_dLow, "最低目标价"}}) {
            const int y = yOf(v);
            dc.setPen(solid);
            dc.moveTo({L, y});
            dc.lineTo({R, y});
            // The label starts 170 pixels left of the right edge and 3 below its line.
            dc.textOut(R - 170, y + 3, TargetPriceLabel(title, v));
        }
    }
    const int y = yOf(m_dAvg);
    dc.setPen(dot);
    dc.moveTo({L, y});
    dc.lineTo({R, y});
    // The dotted pen is one pixel wide, so a second pass one row lower makes the line as thick as
    // the solid ones.
    dc.moveTo({L, y + 1});
    dc.lineTo({R, y + 1});
    dc.textOut(R - 170, y + 3, TargetPriceLabel("目标均价", m_dAvg));
}

// Asks about the security as a whole: 0 stands where a click on a rating marker passes its date.
void TKLineOrvaneTargetPriceAddin::OnDetailClicked() {
    IKLineDataSource* d = Data();
    if (m_OrvaneManager && d)
        m_OrvaneManager->GetStockAssess(d->SecurityID(), 0, 2, {});
}

}  // namespace quotes::charts::addins
