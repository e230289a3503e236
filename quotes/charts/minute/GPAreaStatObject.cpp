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
    if (AFormat)
        if (std::optional<std::string> text = AFormat(AColumn, AValue))
            return *text;
    return core::format::Format(AFallback, {AValue});
}

std::vector<TGPShowItem> MinuteAreaStatItems(const TAreaStatistics& s, const lines::TColumnFormatter& AFormat) {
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

const TGPShowItem* TGPAreaStatObject::Item(std::string_view AName) const {
    for (const TGPShowItem& i : m_items)
        if (i.Name == AName)
            return &i;
    return nullptr;
}

void TGPAreaStatObject::Refresh() {
    Thread().check();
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
    if (m_pParentFrame)
        m_pParentFrame->ReCreateRgn(true);
    Refresh();
}

void TGPAreaStatObject::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    const gfx::CanvasState saved = dc.saveState();
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(4))
        dc.setFont(*f);
    dc.setPen(gfx::Pen::solid(Scheme("HQC_BORDER")));
    dc.setBrush(gfx::Brush::solid(Scheme("HQC_BACKGD")));
    dc.rectangle(rcRect);
    dc.setBkMode(gfx::BkMode::Transparent);
    const int L = rcRect.left, T = rcRect.top, R = rcRect.right, B = rcRect.bottom;
    for (int i = 1; i <= 9; ++i) {
        dc.moveTo({L + 1, T + 18 * i});
        dc.lineTo({R - 1, T + 18 * i});
    }
    for (int x : {L + 45, L + 115, L + 160}) {
        dc.moveTo({x, T + 19});
        dc.lineTo({x, B - 1});
    }
    dc.rectangle({L, T, R, T + 19});
    dc.moveTo({R - 18, T});
    dc.lineTo({R - 18, T + 18});
    dc.lineTo({R, T});
    dc.moveTo({R - 18, T});
    dc.lineTo({R, T + 18});

    const gfx::Color label = Scheme(lines::kAreaLabelKey);
    int base = 0;
    if (const TGPShowItem* start = Item("startdate")) {
        const TGPShowItem* end = Item("enddate");
        const TGPShowItem* count = Item("daycount");
        dc.setTextColor(label);
        dc.textOut(L + 4, T + 5,
                   start->Value + "-" + (end ? end->Value : "") + "  (" + (count ? count->Value : "") + ")");
        base = T + 5;
    }
    struct RowText {
        const char* leftLabel;
        const char* leftKey;
        const char* rightLabel;
        const char* rightKey;
    };
    static constexpr RowText rows[] = {
        {"开盘价", "open", "均  价", "avgprice"},    {"最高价", "high", "换手率", "changehand"},
        {"最低价", "low", "阳  线", "upline"},       {"收盘价", "close", "阴  线", "downline"},
        {"成交量", "volume", nullptr, nullptr},      {"成交额", "amount", nullptr, nullptr},
        {"涨跌幅", "changerange", nullptr, nullptr}, {"涨  跌", "change", nullptr, nullptr},
        {"振  幅", "fluc", nullptr, nullptr},
    };
    auto cell = [&](const char* text, const char* key, int labelX, int valueRight, int y) {
        dc.setTextColor(label);
        dc.textOut(labelX, y, text);
        if (const TGPShowItem* item = Item(key)) {
            dc.setTextColor(Scheme(item->ColorKey.c_str()));
            dc.textOut(valueRight - dc.textExtent(item->Value).cx, y, item->Value);
        }
    };
    for (int k = 1; k <= 9; ++k) {
        const RowText& r = rows[k - 1];
        const int y = base + 18 * k;
        cell(r.leftLabel, r.leftKey, L + 4, L + 111, y);
        if (r.rightLabel)
            cell(r.rightLabel, r.rightKey, L + 119, L + 226, y);
    }
    dc.restoreState(saved);
}

}  // namespace quotes::charts
