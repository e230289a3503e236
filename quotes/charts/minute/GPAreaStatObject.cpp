/*
 * Turns the statistics of a selected range into labelled, coloured text items and shows them in a
 * floating panel. MinuteAreaStatItems formats the numbers; the panel keeps the list and draws from
 * it when it paints, so new items reach the screen by SetItems followed by Refresh. Mouse presses
 * go to the close box first and to the floating base class after it. The painter finds the title's
 * parts by item name, so the names given to the items and those looked up must agree.
 */
#include "quotes/charts/minute/GPAreaStatObject.h"

#include "core/format/ZrFormat.h"
#include "quotes/charts/minute/MinuteInteraction.h"
#include "widgets/UGdiMgr.h"
#include "widgets/chart/MouseTrackContainer.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/uColorMgrEx.h"

#include <cmath>

namespace quotes::charts {

using lines::TGPShowItem;

std::string FormatAreaValue(const lines::TColumnFormatter& AFormat, std::string_view AColumn,
                            std::string_view AFallback, double AValue) {
    // An empty formatter and one that returns no text both end at the fallback pattern. The value
    // is not scaled here, so a "%.2f%%" fallback only adds the sign to a number already in
    // percent.
    if (AFormat)
        if (std::optional<std::string> text = AFormat(AColumn, AValue))
            return *text;
    return core::format::Format(AFallback, {AValue});
}

std::vector<TGPShowItem> MinuteAreaStatItems(const TAreaStatistics& s, const lines::TColumnFormatter& AFormat) {
    // One key, from open against close, colours the prices and the change alike; volume, amount,
    // turnover, amplitude and the point counts have fixed keys.
    const std::string c = lines::TAreaStat::GetTextColorKey(s.Open, s.Close);
    auto item = [&](const char* name, const char* column, const char* fallback, double value, std::string key) {
        return TGPShowItem{name, FormatAreaValue(AFormat, column, fallback, value), std::move(key)};
    };
    return {
        {"startdate", s.StartDate, {}},
        {"enddate", s.EndDate, {}},
        {"daycount", std::to_string(s.DayCount), {}},
        item("open", "TodayOpen", "%.2f", s.Open, c),
        item("high", "TodayHigh", "%.2f", s.High, c),
        item("low", "TodayLow", "%.2f", s.Low, c),
        item("close", "NewPrice", "%.2f", s.Close, c),
        item("volume", "Volume", "%.0f", s.Volume, lines::kAreaYellowKey),
        item("amount", "TotalAmount", "%.2f", s.Amount, lines::kAreaYellowKey),
        item("changerange", "ChangeRangeByPercent", "%.2f%%", s.ChangeRange, c),
        item("change", "Change", "%.2f", s.Change, c),
        item("fluc", "FluctuationByPercent", "%.2f%%", s.Fluctuation, lines::kAreaRiseKey),
        item("avgprice", "AveragePrice", "%.2f", s.AveragePrice, c),
        item("changehand", "ChangeHandRateByPercent", "%.2f%%", s.ChangeHand, lines::kAreaYellowKey),
        {"upline", std::to_string(s.UpPoints), lines::kAreaRiseKey},
        {"downline", std::to_string(s.DownPoints), lines::kAreaDropKey},
    };
}

// ---- the panel ---------------------------------------------------------------------

TGPAreaStatObject::TGPAreaStatObject() { SetAutoDestroy(true); }

gfx::Color TGPAreaStatObject::Scheme(const char* AKey) const {
    // The slot is looked up at each call; no scheme, or no slot for the key, gives colour 0.
    const gfx::Color* slot = m_ColorMgr ? m_ColorMgr->colorSlot(AKey) : nullptr;
    return slot ? *slot : 0;
}

void TGPAreaStatObject::InitRect(gfx::Point pt) {
    Thread().check();
    SetControlRect(lines::AreaStatRectAt(pt), true);
}

void TGPAreaStatObject::SetItems(std::vector<TGPShowItem> AItems) {
    Thread().check();
    m_items = std::move(AItems);
}

const TGPShowItem* TGPAreaStatObject::Item(std::string_view AName) const { return lines::FindShowItem(m_items, AName); }

void TGPAreaStatObject::Refresh() {
    Thread().check();
    // PaintBkgnd draws the whole content, so the painted flag is cleared before the repaint is
    // asked for.
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

bool TGPAreaStatObject::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // A press on the close box waits for its release there.
    if (m_closeBox.OnLButtonDown(GetControlRect(), ptMouse))
        return true;
    if (!TFloatObject::OnLButtonDown(uFlags, ptMouse))
        return false;
    if (FContainer) {
        FContainer->SetShowMouseTrackLine(false);
        FContainer->SetShowMouseTrack(false);
        FContainer->Invalidate(false);
    }
    return true;
}

bool TGPAreaStatObject::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // The base never saw a press taken by the close box, so the release is kept from it too, even
    // when OnButtonUp returns false and the panel stays visible.
    if (m_closeBox.Pressed()) {
        if (m_closeBox.OnButtonUp(GetControlRect(), ptMouse))
            SetVisible(false);
        return true;
    }
    return TFloatObject::OnLButtonUp(uFlags, ptMouse);
}

bool TGPAreaStatObject::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    if (m_pParentFrame && GetControlRect().contains(ptMouse) && m_pParentFrame->ChildManagedMouse())
        m_pParentFrame->SetChildManagedMouse(false);
    return TFloatObject::OnMouseMove(uFlags, ptMouse);
}

void TGPAreaStatObject::OnChangeVisible(bool bFireSource) {
    Thread().check();
    TFloatObject::OnChangeVisible(bFireSource);
    // The frame's region is rebuilt after the base has handled the change and before the repaint;
    // a panel without a frame skips this step.
    if (m_pParentFrame)
        m_pParentFrame->ReCreateRgn(true);
    Refresh();
}

void TGPAreaStatObject::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    // The title is the range and its day count, shown once the range has a start.
    std::string title;
    if (const TGPShowItem* start = Item("startdate")) {
        // A missing end or count leaves its place blank: start A, end B and count 3 give "A-B
        // (3)", and A alone gives "A-  ()".
        const TGPShowItem* end = Item("enddate");
        const TGPShowItem* count = Item("daycount");
        title = start->Value + "-" + (end ? end->Value : "") + "  (" + (count ? count->Value : "") + ")";
    }
    lines::PaintAreaStatPanel(
        dc, rcRect, title, m_items, [this](const char* AKey) { return Scheme(AKey); },
        widgets::TGdiMgr::GetInstance().GetFont(4));
}

}  // namespace quotes::charts
