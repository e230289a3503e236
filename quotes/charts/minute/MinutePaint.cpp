/*
 * Paints the scaled days of an intraday chart and builds the pieces of its information row.
 * PaintMinuteDays walks the days, takes the label sides from MinuteDayTextFlags, draws the grid
 * renderers and then the day's TMinuteDayLines over them. Those lines must be filled from the
 * day's glyph beforehand and keep pointers to its maps, so the glyph has to stay in place until
 * the drawing is done. BuildMinuteInfoRow does not touch the canvas: it returns texts, values and
 * colour roles for the caller to format.
 */
#include "quotes/charts/minute/MinutePaint.h"

#include "platform/text/Text.h"
#include "quotes/charts/minute/MinuteRender.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>

namespace quotes::charts {

namespace {

// A missing scheme or an unknown key gives colour 0, so callers need no null check.
gfx::Color SchemeColor(const widgets::TColorMgrEx* AScheme, const char* AKey) {
    const gfx::Color* slot = AScheme ? AScheme->colorSlot(AKey) : nullptr;
    return slot ? *slot : 0;
}

// Points beyond kMaxMinutes are dropped, because the line's buffer is written without growing it.
// The points are copied but the map is only pointed to, so AVC must outlive the line's use of it.
void CopyPoints(widgets::TMinuteLine& ALine, const std::vector<double>& APoints, widgets::TVirtualCoordinate& AVC) {
    const std::size_t n = std::min<std::size_t>(APoints.size(), widgets::TMinuteLine::kMaxMinutes);
    std::copy_n(APoints.begin(), n, ALine.m_data.begin());
    ALine.m_nLength = static_cast<int>(n);
    ALine.VC = &AVC;
}

bool IsCfe(std::string_view ACode) { return platform::text::asciiUpper(GetCodeSuffix(ACode)) == "CFE"; }

}  // namespace

// With both sides on, a previous close of 10 and open interest shown, volume keeps the left side
// and open interest gets the right: VolumeLeft and PositionRight are true, VolumeRight and
// PositionLeft false.
TMinuteTextFlags MinuteDayTextFlags(const TMinuteDaySlot& ASlot, double APrevClose0, bool AShowPosition,
                                    bool ACleanData) {
    TMinuteTextFlags f;
    if (APrevClose0 > 0) {
        f.PriceLeft = f.VolumeLeft = ASlot.DrawLeftText;
        f.PriceRight = f.VolumeRight = ASlot.DrawRightText;
        if (AShowPosition) {
            f.PositionRight = f.VolumeRight;
            f.VolumeRight = false;
            f.PositionLeft = false;
        }
    }
    // Copied after the open-interest step, so the volume drawn in the open-interest style also
    // gives up its right side there.
    f.VolumeAsPositionLeft = f.VolumeLeft;
    f.VolumeAsPositionRight = f.VolumeRight;
    // The lower area's right texts are left as they are; only its left texts and both price sides
    // are cleared.
    if (ACleanData) {
        f.PriceLeft = f.PriceRight = false;
        f.VolumeLeft = f.VolumeAsPositionLeft = false;
    }
    return f;
}

// ---- the lines of a day ----------------------------------------------------------

TMinuteDayLines::TMinuteDayLines(const widgets::TColorMgrEx* AScheme) : m_scheme(AScheme) {
    // The members are built with a null colour manager and get the real one here. The cast is
    // needed because the lines hold a non-const pointer.
    for (widgets::TLine* line :
         std::initializer_list<widgets::TLine*>{&Bars, &Volume, &Average, &LeadIndex, &Price, &Position, &Settle})
        line->m_colorMgr = const_cast<widgets::TColorMgrEx*>(AScheme);
    Bars.m_nPenWidth = 2;
    LeadIndex.IsFilterZeroPoint = true;
    Settle.IsFilterZeroPoint = true;
}

// Has to run before Draw and again whenever the glyph, the switches or the scheme change, since
// pens, points and visibility are all taken over here. Price has no switch of its own, so its
// visibility is not touched.
void TMinuteDayLines::Fill(TMinuteDayGlyph& AGlyph, const TMinuteLineSwitches& ASwitches, const gfx::Pen& APricePen) {
    Volume.Pen = gfx::Pen::solid(SchemeColor(m_scheme, "HQC_VOLUMEVALUE"));
    LeadIndex.Pen = gfx::Pen::solid(SchemeColor(m_scheme, "HQC_MINUTEAVEPRICE"));
    Average.Pen = gfx::Pen::solid(SchemeColor(m_scheme, "HQC_MINUTEAVEPRICE"), ASwitches.AveragePenWidth);
    Price.Pen = APricePen;
    Position.Pen = gfx::Pen::solid(SchemeColor(m_scheme, "HQC_MA1"));
    Settle.Pen = gfx::Pen::solid(SchemeColor(m_scheme, "HQC_PINK"));

    CopyPoints(Volume, AGlyph.Volume, AGlyph.vcVolume);
    CopyPoints(Average, AGlyph.Average, AGlyph.vcMinute);
    CopyPoints(LeadIndex, AGlyph.LeadIndex, AGlyph.vcMinute);
    CopyPoints(Price, AGlyph.Price, AGlyph.vcMinute);
    CopyPoints(Position, AGlyph.Position, AGlyph.vcPosition);
    CopyPoints(Settle, AGlyph.Settle, AGlyph.vcMinute);
    Bars.VC = &AGlyph.vcMinute;
    // Emptied first, so that filling a day again replaces its bars instead of appending to them.
    Bars.m_macdbar.SetCount(0);
    for (const widgets::TMACDBarData& b : AGlyph.Bars)
        Bars.m_macdbar.Add(b);
    Bars.StartCycle = 1;
    Bars.CycleCount = static_cast<int>(AGlyph.Bars.size());

    Bars.Visible = ASwitches.ShowLingXian;
    Volume.Visible = ASwitches.ShowVolumeOrAmount;
    Average.Visible = ASwitches.ShowAvgLine;
    LeadIndex.Visible = ASwitches.ShowLeadIndexLine;
    Position.Visible = ASwitches.ShowPosition;
    Settle.Visible = ASwitches.ShowFuturePrice;
}

// The list order is the stacking order: a later line covers an earlier one. The canvas state is
// put back afterwards, so nothing the lines select reaches the next day's grid.
void TMinuteDayLines::Draw(gfx::Canvas& ADC) {
    const gfx::CanvasState saved = ADC.saveState();
    for (widgets::TLine* line :
         std::initializer_list<widgets::TLine*>{&Bars, &Volume, &Average, &LeadIndex, &Price, &Position, &Settle})
        if (line->Visible)
            line->Draw(ADC);
    ADC.restoreState(saved);
}

// ---- the plot of every day -------------------------------------------------------

void DrawSuspension(gfx::Canvas& ADC, const widgets::TColorMgrEx* AScheme, const gfx::Rect& ARect) {
    if (ARect.isEmpty())
        return;
    gfx::Font font = gfx::Font::defaultGui();
    // Half the shorter side keeps each character inside its half: a 200 by 120 rectangle gives a
    // height of 60.
    font.height = std::min(ARect.width(), ARect.height()) / 2;
    font.face = "宋体";
    font.charset = 134;
    font.weight = 700;
    // The fill hides the grid already drawn in this rectangle, so the grid has to be painted
    // first.
    ADC.fillRect(ARect, gfx::Brush::solid(SchemeColor(AScheme, "HQC_BACKGD")));
    gfx::ScopedFont scoped(ADC, font);
    const gfx::Color oldColour = ADC.setTextColor(SchemeColor(AScheme, "HQC_TEXT"));
    const gfx::BkMode oldMode = ADC.setBkMode(gfx::BkMode::Transparent);
    // Each character is centred by its measured size. In a 200 pixel wide rectangle the halves are
    // 100 wide, so a character 60 wide starts 20 pixels into its half, at left + 20 and left +
    // 120.
    const int half = ARect.width() / 2;
    const char* chars[] = {"停", "牌"};
    for (int i = 0; i < 2; ++i) {
        const gfx::Size sz = ADC.textExtent(chars[i]);
        ADC.textOut(ARect.left + i * half + (half - sz.cx) / 2, ARect.top + (ARect.height() - sz.cy) / 2, chars[i]);
    }
    ADC.setBkMode(oldMode);
    ADC.setTextColor(oldColour);
}

void PaintMinuteDays(gfx::Canvas& ADC, const widgets::TColorMgrEx* AScheme, const TScaleInfoList* AList,
                     const TMinuteScaleResult& AScale, std::span<TMinuteDayLines* const> ALines,
                     std::span<const TMinuteDaySlot> ASlots, const TMinutePaintState& AState,
                     const TFormatLookup& AFormats) {
    // Without a lookup function the items are null, and the renderers then write plain numbers.
    auto format = [&](std::string_view name) { return AFormats ? AFormats(name) : nullptr; };
    // The shortest of the three lists sets the count, so surplus days, slots or lines are ignored
    // and no index runs past an end.
    const std::size_t n = std::min({AScale.Days.size(), ASlots.size(), ALines.size()});
    for (std::size_t d = 0; d < n; ++d) {
        const TMinuteDayGlyph& g = AScale.Days[d];
        const TMinuteDaySlot& slot = ASlots[d];
        const TMinuteTextFlags f = MinuteDayTextFlags(slot, AState.PrevClose0, AState.ShowPosition, AState.CleanData);

        // The renderers are built anew for each day, so they pick up the current scheme colours
        // and no setting carries over from the day before.
        TMinuteFixRender price(AScheme);
        TVolumeFixRender volume(AScheme);
        TPositionFixRender position(AScheme);
        TPositionFixRender volumeAsPosition(AScheme);
        price.FormatItem = format("NewPriceScale");
        volume.FormatItem = format(AState.ShowVolume ? "MinuteVolume" : "Amount");
        position.FormatItem = format("Position");
        position.ScaleName = "持仓量";
        position.TextColor = SchemeColor(AScheme, "HQC_TEXT");
        volumeAsPosition.FormatItem = format("MinuteVolume");
        volumeAsPosition.ScaleName = "成交量";
        volumeAsPosition.TextColor = SchemeColor(AScheme, "HQC_VOLUMEVALUE");
        price.VC = &g.vcMinute;
        // Volume has two renderers on the same map; which one draws depends on ShowPosition below.
        volume.VC = volumeAsPosition.VC = &g.vcVolume;
        position.VC = &g.vcPosition;
        for (TMinuteRenderBase* r :
             std::initializer_list<TMinuteRenderBase*>{&price, &volume, &position, &volumeAsPosition}) {
            r->DrawMiddleLine = slot.DrawMiddleLine;
            r->DrawNormalLine = slot.DrawNormalLine;
            r->MinIndent = AState.MinIndent;
            r->ScaleList = AList;
            r->SetFontId(AState.FontId);
            // The constructors have already set the scheme's pens, so these replace them only when
            // the caller supplies others.
            if (AState.GridPen)
                r->SetGridPen(*AState.GridPen);
            if (AState.BorderPen)
                r->SetBorderPen(*AState.BorderPen);
        }
        price.DrawLeftText = f.PriceLeft;
        price.DrawRightText = f.PriceRight;
        volume.DrawLeftText = f.VolumeLeft;
        volume.DrawRightText = f.VolumeRight;
        position.DrawLeftText = f.PositionLeft;
        position.DrawRightText = f.PositionRight;
        volumeAsPosition.DrawLeftText = f.VolumeAsPositionLeft;
        volumeAsPosition.DrawRightText = f.VolumeAsPositionRight;
        price.DrawCenterLine = true;
        price.ShowPriceLine = false;
        if (d == 0)
            price.PriceValue = AState.NewPrice;

        price.Draw(ADC);
        // With open interest shown the volume grid is drawn by the open-interest style renderer,
        // and each of the two uses its own map.
        if (AState.ShowPosition) {
            volumeAsPosition.Draw(ADC);
            position.Draw(ADC);
        } else {
            volume.Draw(ADC);
        }
        // The mark lies in day 0's price area: drawn once, under its lines.
        if (d == 0 && AScale.Suspension != 0)
            DrawSuspension(ADC, AScheme, AScale.rcSuspension);
        // Without data the grid stays but no lines are drawn. A null entry in ALines is allowed
        // and leaves that day with its grid alone.
        if (!AState.CleanData && ALines[d])
            ALines[d]->Draw(ADC);
    }
}

// ---- the information row ---------------------------------------------------------

int MinuteInfoPoint(int ACycle, int APoints) {
    // With 240 points, cycle 300 and cycle -1 both give 239, while cycle 239 is kept.
    if (ACycle < 0 || ACycle >= APoints)
        return APoints - 1;
    return ACycle;
}

bool MinuteShowsTradeDate(std::string_view ACode) { return !IsCfe(ACode); }

// The pieces are in reading order. A piece carries either a literal Text or a FormatName with its
// Value, and the caller resolves formats and colours.
std::vector<TMinuteInfoPiece> BuildMinuteInfoRow(std::string_view ACode, std::string_view AName, bool AHasData,
                                                 const std::string& ATime, const TMinuteInfoValues& AValues,
                                                 const TMinuteInfoSwitches& ASwitches) {
    const bool cfe = IsCfe(ACode);
    std::vector<TMinuteInfoPiece> row;
    auto label = [&](const char* text, TInfoColour colour = TInfoColour::Title) {
        row.push_back({text, {}, 0, colour, {}});
    };
    auto value = [&](const char* formatName, double v, TInfoColour colour, const char* suffix = "") {
        row.push_back({{}, formatName, v, colour, suffix});
    };
    if (!cfe)
        row.push_back({std::string(ACode) + "[" + std::string(AName) + "]", {}, 0, TInfoColour::Title, {}});
    // For a CFE code the row is still empty here, so without data the caller gets no pieces at
    // all.
    if (!AHasData)
        return row;
    row.push_back({ATime, {}, 0, TInfoColour::Time, {}});

    const TMinuteInfoValues& v = AValues;
    label(cfe ? " 价 " : " 价格 ");
    value("NewPrice", v.Price, TInfoColour::AgainstPrevClose);
    label(" 涨跌 ");
    value("Change", v.Change, TInfoColour::AgainstZero);
    row.push_back({"(", {}, 0, TInfoColour::AgainstZero, {}});
    value("MinuteChangeRange", v.ChangePercent, TInfoColour::AgainstZero, "%)");
    // Changes the piece just pushed, so it must directly follow that value. A fraction of 0.0123
    // becomes 1.23 when no format exists, and with its suffix reads "(1.23%)".
    row.back().FallbackScale = 100;  // the change is a fraction
    if (ASwitches.ShowAvgLine) {
        label(cfe ? " 均 " : " 均价 ");
        value("AveragePrice", v.Average, TInfoColour::AgainstPrevClose);
    }
    // Volume and amount exclude each other: ShowVolumeOrAmount opens the place and ShowVolume
    // picks which of them fills it.
    if (ASwitches.ShowVolumeOrAmount && ASwitches.ShowVolume) {
        label(cfe ? " 量 " : " 成交量 ");
        value("MinuteVolume", v.Volume, TInfoColour::FormatDefault);
    } else if (ASwitches.ShowVolumeOrAmount) {
        label(cfe ? "  金 " : " 成交金额 ");
        value("Amount", v.Amount, TInfoColour::FormatDefault);
    }
    // The switch alone is not enough: a value of zero or below leaves out the label too.
    if (ASwitches.ShowLeadIndexLine && v.LeadIndex > 0) {
        label(" 领先指标 ", TInfoColour::VolumeValue);
        value("LeadIndex", v.LeadIndex, TInfoColour::AgainstPrevClose);
    }
    if (ASwitches.ShowPosition) {
        label(cfe ? " 持 " : " 持仓 ");
        value("Position", v.Position, TInfoColour::FormatDefault);
        label(cfe ? " 增 " : " 增仓 ");
        // An unchanged position is written as a literal "0" and bypasses the format item.
        if (v.PositionInc == 0)
            row.push_back({"0", {}, 0, TInfoColour::AgainstZero, {}});
        else
            value("PositionInc", v.PositionInc, TInfoColour::AgainstZero);
    }
    // Depends on the value alone, with no switch: 0 means there is no estimate to show.
    if (v.Settle != 0) {
        label(" 估结算 ", TInfoColour::Pink);
        value("EstimateSettle", v.Settle, TInfoColour::AgainstPrevClose);
    }
    return row;
}

}  // namespace quotes::charts
