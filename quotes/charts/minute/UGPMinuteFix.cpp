/*
 * Lays out and paints a one-day intraday chart of one security. A code change or the first data
 * update binds a source, reads its display switches and picks a time scale. Both paths end in
 * OnSizeChange, which prepares the series, computes the layout and stores copies for drawing, and
 * PaintBkgnd later works mainly from that stored state. ShownDay ties the steps together: it turns
 * the chosen date into a day index, and -1 stops both layout and plot drawing.
 */
#include "quotes/charts/minute/UGPMinuteFix.h"

#include "core/contracts/ICache.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotes/charts/minute/MinuteRender.h"
#include "quotes/charts/minute/MinuteSecuritySource.h"
#include "quotes/charts/minute/MinuteTimeLabels.h"
#include "widgets/UGdiMgr.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::charts {

namespace {

gfx::Font MinuteFixGdiFont(int AId) {
    const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(AId);
    return f ? *f : gfx::Font{};
}

}  // namespace

TGPMinuteFix::TGPMinuteFix() {
    // The frame's formats for the market of the shown security, until a
    // caller hands in its own.
    FFormats = [this](std::string_view AName) -> const quotedata::TZrHQFormatItem* {
        // Frame and source are looked up at call time, so the default lookup also works for a
        // source bound after construction. Without either it yields null, and callers fall back to
        // plain formats and scheme colours.
        auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
        return frame && m_src ? frame->GetFormatItem(m_src->SecurityID(), AName) : nullptr;
    };
}
TGPMinuteFix::~TGPMinuteFix() = default;

gfx::Color TGPMinuteFix::Scheme(const char* AKey) const {
    const gfx::Color* slot = m_ColorMgr ? m_ColorMgr->colorSlot(AKey) : nullptr;
    // A missing colour manager or an unknown key gives colour 0, so callers need no check of their
    // own.
    return slot ? *slot : 0;
}

bool TGPMinuteFix::IsDataValid() const { return m_src && m_src->RealTimeLength() > 0; }

int TGPMinuteFix::ShownDay() const {
    Thread().check();
    if (!m_src)
        return -1;
    // Date 0 stands for today and maps to index 0 without a look at the day records. Other dates
    // must match one of records 0 to 17, and a date found in none of them gives -1.
    if (FMinuteHisDate == 0)
        return 0;
    for (int d = 0; d < 18; ++d)
        if (m_src->DayRecord(d).Date == FMinuteHisDate)
            return d;
    return -1;
}

void TGPMinuteFix::BindDataObject() {
    Thread().check();
    // A source that came through SetSource differs from the one owned here, so it is kept and no
    // binding takes place.
    if (m_src && m_src != m_secSrc.get())
        return;
    if (!BindFrameSecuritySource(*this, m_secSrc))
        return;
    // A new code on the same object: nothing read before still holds.
    m_secSrc->Reset();
    m_src = m_secSrc.get();
    if (!m_ConfigAnalyzer)
        if (const ZrPtr<IZrCache> cache = MinuteAppCache())
            m_ConfigAnalyzer = TGPMinuteConfigAnalyzer::InitInstance(cache.get());
}

void TGPMinuteFix::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    BindDataObject();
    ChangeCode();
}

void TGPMinuteFix::ChangeCode() {
    if (!m_src || m_src->SecurityID().empty())
        return;
    auto on = [this](std::string_view name) {
        // A switch is off only when its variable reads FALSE in any letter case. An empty or
        // unknown text therefore leaves it on.
        return platform::text::asciiUpper(m_src->StockTypeVariable(name)) != "FALSE";
    };
    FShowVolume = on("ShowVolume");
    FShowAvgLine = on("ShowAvgLine");
    FShowVolumeOrAmount = on("ShowVolumeOrAmount");
    // Until OnDataUpdate finds minutes for the new code, painting leaves out the lines and the
    // labels that depend on them.
    m_bCleanData = true;
    FScaleInfoList = nullptr;
    FScaleCount = 0;
    if (m_ConfigAnalyzer) {
        TDateTime start = 0, end = 0;
        // A security with sessions of its own gets a scale generated from their start and end;
        // others share the scale of their market type. Both calls fill FScaleCount, which must
        // stay paired with the list because the layout takes the two together.
        if (m_src->OwnSessions(start, end))
            FScaleInfoList = m_ConfigAnalyzer->GenerateScaleConfig(m_src->SecurityID(), FScaleCount, start, end);
        else
            FScaleInfoList = m_ConfigAnalyzer->GetScaleConfig(m_src->HQType(), FScaleCount);
    }
    OnSizeChange();
}

void TGPMinuteFix::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    // Data can arrive before any code change has bound a source, so the binding and the code
    // change steps are caught up here. If binding fails, the validity check below ends the update.
    if (!m_src) {
        BindDataObject();
        ChangeCode();
    }
    if (!IsDataValid())
        return;
    const int day = ShownDay();
    if (day >= 0)
        m_src->Prepare(kMinPrice, day);
    m_bCleanData = day < 0 || m_src->Series(kMinPrice, day).empty();
    OnSizeChange();
}

void TGPMinuteFix::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    const int day = ShownDay();
    // An early return keeps the previous layout and glyph. PaintBkgnd tests the same conditions
    // again, so it does not draw the old plot in that case.
    if (!IsDataValid() || !FScaleInfoList || day < 0)
        return;
    // The volume or amount choice made here has to match the one used for in.Volume further down,
    // otherwise the series read would not be the one prepared.
    for (std::int32_t item : {kMinPrice, kMinAverage, FShowVolume ? kMinVolume : kMinAmount})
        m_src->Prepare(item, day);
    const TMinuteDayRecord rec = m_src->DayRecord(day);
    TMinuteFixInput in;
    in.Client = {0, 0, Width(), Height()};  // object coordinates
    in.ShowRightText = ShowRightText;
    in.ShowVolumeOrAmount = FShowVolumeOrAmount;
    in.ScaleCount = FScaleCount;
    TDateTime start = 0, end = 0;
    // Own sessions, or no analyzer at all, mean a fixed precision of 100, since only market types
    // have a configured one.
    in.Precision = m_src->OwnSessions(start, end) || !m_ConfigAnalyzer
                       ? 100
                       : m_ConfigAnalyzer->GetScalePrecision(m_src->HQType());
    in.PrevClose = rec.PrevClose;
    in.TodayHigh = rec.TodayHigh;
    in.TodayLow = rec.TodayLow;
    in.Price = m_src->Series(kMinPrice, day);
    in.Volume = m_src->Series(FShowVolume ? kMinVolume : kMinAmount, day);
    m_layout = LayoutMinuteFix(in);

    // The glyph takes copies of the series, so what is kept between layouts does not depend on
    // spans into the source's storage.
    m_glyph.vcMinute = m_layout.vcMinute;
    m_glyph.vcVolume = m_layout.vcVolume;
    m_glyph.Price.assign(in.Price.begin(), in.Price.end());
    m_glyph.Volume.assign(in.Volume.begin(), in.Volume.end());
    const std::span<const double> avg = m_src->Series(kMinAverage, day);
    m_glyph.Average.assign(avg.begin(), avg.end());
    if (!m_lines)
        m_lines = std::make_unique<TMinuteDayLines>(m_ColorMgr);
    TMinuteLineSwitches sw;
    sw.ShowAvgLine = FShowAvgLine;
    sw.ShowVolumeOrAmount = FShowVolumeOrAmount;
    m_lines->Fill(m_glyph, sw, gfx::Pen::solid(Scheme("HQC_MINUTEPRICE")));
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

bool TGPMinuteFix::SetMinuteHisDate(int AYyyymmdd, int ATodayYyyymmdd) {
    Thread().check();
    bool changed = false;
    FMinuteHisDate = MinuteFixHisDate(AYyyymmdd, ATodayYyyymmdd, FMinuteHisDate, changed);
    // Only a real change clears the loaded flag, so repeating the same date does not mark the data
    // as missing again.
    if (changed)
        m_bHadLoadedData = false;
    return changed;
}

void TGPMinuteFix::ShowMinuteHisDate(int AYyyymmdd, int ATodayYyyymmdd) {
    Thread().check();
    // The date is set first and visibility tested second: a hidden chart still remembers the new
    // date but sends no request.
    if (SetMinuteHisDate(AYyyymmdd, ATodayYyyymmdd) && Visible())
        FireRequest();
}

bool TGPMinuteFix::DblClickOpensMinutePage(gfx::Point APoint) const {
    return OnDbClickSwitchPage == "minute" && m_layout.rcGlyph.contains(APoint);
}

std::vector<TGPMinuteFix::TTitlePiece> TGPMinuteFix::TitlePieces() const {
    if (!m_src)
        return {};
    std::vector<TTitlePiece> out;
    out.push_back({m_src->SecurityID() + "[" + m_src->SecurityName() + "] ", Scheme("HQC_MINUTETOPTITLE")});
    const int day = ShownDay();
    // Without valid data, without the day, or in a plot too narrow for the full text, the title
    // stops after code and name.
    if (!IsDataValid() || day < 0 || !MinuteFixShowsFullTitle(m_layout.rcGlyph.width()))
        return out;
    const std::span<const double> price = m_src->Series(kMinPrice, day);
    const double p = price.empty() ? 0 : price.back();
    const double c = m_src->DayRecord(day).PrevClose;
    auto item = [this](std::string_view column) { return FFormats ? FFormats(column) : nullptr; };
    // The item's colour of a value against its reference; the scheme's rise,
    // drop and equal colours without an item.
    auto colour = [this](const quotedata::TZrHQFormatItem* AItem, double v, double against) {
        if (AItem)
            return static_cast<gfx::Color>(AItem->GetColor(v, against, false));
        return Scheme(v > against ? "HQC_PRICEUP" : v < against ? "HQC_PRICEDOWN" : "HQC_PRICESAME");
    };
    const quotedata::TZrHQFormatItem* newPrice = item("NewPrice");
    out.push_back({FormatByItem(newPrice, "%.2f", p), colour(newPrice, p, c)});
    out.push_back({" ", Scheme("HQC_MINUTETOPTITLE")});
    const quotedata::TZrHQFormatItem* range = item("MinuteChangeRange");
    // The market's format turns the fraction into its percentage; the
    // fallback shows the percentage itself.
    const double fraction = MinuteFixChange(p, c);
    const std::string change =
        range ? FormatByItem(range, "%.2f", fraction) : FormatByItem(nullptr, "%.2f", fraction * 100);
    // Coloured by the number the text shows, so a change that rounds to 0 is
    // equal.
    const double shown = platform::text::parseGroupedDecimal(change).value_or(0);
    out.push_back({change + "%", colour(range, shown, 0)});
    return out;
}

std::string TGPMinuteFix::TitleText() const {
    std::string out;
    for (const TTitlePiece& p : TitlePieces())
        out += p.Text;
    return out;
}

std::string TGPMinuteFix::TradeDateText() const {
    const int day = ShownDay();
    if (!IsShowTradeDate || !m_src || day < 0)
        return {};
    const int date = m_src->DayRecord(day).Date;
    if (date <= 0)
        return {};
    // The date is split by decimal places: 20240315 gives 2024, then 202403 % 100 = 3, then 15,
    // printed as "2024-03-15".
    return core::format::Format("%.4d-%.2d-%.2d", {date / 10000, date / 100 % 100, date % 100});
}

void TGPMinuteFix::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    if (DefaultCode.empty())
        return;
    quotedata::CodeData code;
    code.Clear();
    code.t = 1;
    code.SetZelmCode(DefaultCode);
    FireSetCode(code, false);
}

bool TGPMinuteFix::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptFrame) {
    THQBaseWidget::OnLButtonDblClk(uFlags, ptFrame);
    // The plot rectangle is in object coordinates, so the frame point is converted before the hit
    // test.
    if (!m_src || !DblClickOpensMinutePage(WindowPoint2ClientPoint(ptFrame)))
        return false;
    if (auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame())) {
        // The current page gets the code before the page switch is posted, so the switch follows
        // with the code already in place.
        if (widgets::TGPPage* page = frame->CurPage())
            page->SetCurrentCode(m_src->SecurityID());
        frame->PostFrameMessage(static_cast<std::uint32_t>(widgets::TPageFrameMessage::GotoPageMinute), 0, 0);
    }
    return false;
}

void TGPMinuteFix::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    dc.fillRect(rcRect, gfx::Brush::solid(Scheme("HQC_BACKGD")));
    auto separator = [&] {
        gfx::ScopedPen pen(dc, gfx::Pen::solid(Scheme("HQC_BORDER")));
        dc.moveTo({rcRect.right - 1, rcRect.top});
        dc.lineTo({rcRect.right - 1, rcRect.bottom});
    };
    // With nothing to plot, the background and the right border line are still drawn.
    if (!m_src || m_src->SecurityID().empty() || !IsDataValid() || !FScaleInfoList || ShownDay() < 0) {
        separator();
        return;
    }
    const gfx::CanvasState saved = dc.saveState();
    TMinuteFixRender price(m_ColorMgr);
    TVolumeFixRender volume(m_ColorMgr);
    for (TMinuteRenderBase* r : std::initializer_list<TMinuteRenderBase*>{&price, &volume}) {
        r->DrawRightText = ShowRightText;
        r->DrawLeftText = ShowLeftText;
        r->DrawSolidLine = false;
        r->ScaleList = FScaleInfoList;
        r->MinIndent = 20;
    }
    if (FFormats) {
        price.FormatItem = FFormats("NewPriceScale");
        volume.FormatItem = FFormats(FShowVolume ? "MinuteVolume" : "Amount");
    }
    // The renderers point into m_layout instead of copying it; they are locals and end with this
    // paint.
    price.VC = &m_layout.vcMinute;
    volume.VC = &m_layout.vcVolume;
    price.ShowPriceLine = false;
    // Before minutes exist the grid is still drawn, but without price labels on either side and
    // without the left volume labels.
    if (m_bCleanData) {
        price.DrawLeftText = price.DrawRightText = false;
        volume.DrawLeftText = false;
    }
    price.Draw(dc);
    volume.Draw(dc);
    // The font is selected before the time labels are laid out, because the width callback
    // measures with the canvas's current font.
    gfx::ScopedFont font(dc, MinuteFixGdiFont(4));
    dc.setBkMode(gfx::BkMode::Transparent);
    if (ShowBottomText) {
        dc.setTextColor(Scheme("HQC_MINUTECOORMIDDLE"));
        auto width = [&dc](std::string_view t) { return dc.textExtent(t).cx; };
        for (const TTimeLabel& l : LayoutDayTimeLabels(*FScaleInfoList, m_layout.vcVolume, width))
            dc.textOut(l.X, m_layout.vcVolume.WindowYMax() + 3, l.Text);
    }
    if (!m_bCleanData && m_lines)
        m_lines->Draw(dc);
    if (ShowTopText) {
        int x = m_layout.rcGlyph.left + 1;
        for (const TTitlePiece& p : TitlePieces()) {
            dc.setTextColor(p.Colour);
            dc.textOut(x, rcRect.top + 4, p.Text);
            // Each title piece starts where the measured width of the one before it ends, which
            // lets the colours differ within one row.
            x += dc.textExtent(p.Text).cx;
        }
    }
    if (const std::string date = TradeDateText(); !date.empty()) {
        dc.setTextColor(Scheme("HQC_MINUTETOPTITLE"));
        dc.textOut(m_layout.rcGlyph.right - 66, rcRect.top + 4, date);
    }
    dc.restoreState(saved);
    separator();
}

bool TGPMinuteFixHis::HadLoadedData() const {
    const int day = ShownDay();
    if (!IsDataValid() || day < 0)
        return false;
    // The answer comes from the day's price series itself, not from the flag that SetMinuteHisDate
    // clears.
    m_src->Prepare(kMinPrice, day);
    return !m_src->Series(kMinPrice, day).empty();
}

}  // namespace quotes::charts
