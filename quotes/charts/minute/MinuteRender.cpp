/*
 * Draws the grids, frames and scale labels of the intraday chart's areas: price, volume, open
 * interest and indicator panes. Each Draw takes its rectangle from the coordinate map, draws the
 * frame and the time lines, asks CalcGridSteps for the horizontal division, writes the labels and
 * closes with the outline. The map VC is not owned and must be set before drawing; without it Draw
 * returns at once. Pens and colours are read from the scheme in the constructors, so a renderer
 * made before a scheme change keeps the old ones.
 */
#include "quotes/charts/minute/MinuteRender.h"

#include "core/format/ZrFormat.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "widgets/UGdiMgr.h"
#include "widgets/chart/PixelMath.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace quotes::charts {

namespace {

using widgets::pixel::Trunc;

constexpr int kBoxWidth = 180;  // the label boxes beside the area
constexpr int kBoxGap = 3;

// An unknown font id gives a default-constructed font instead of a null pointer.
gfx::Font MinuteRenderGdiFont(int AId) {
    const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(AId);
    return f ? *f : gfx::Font{};
}

}  // namespace

// m_scheme is set in the initialiser list because SchemeColor reads it in the body. The dot line
// pens start as copies of the solid one, so DrawSolidLine makes no visible difference until a pen
// is replaced.
TMinuteRenderBase::TMinuteRenderBase(const widgets::TColorMgrEx* AScheme) : m_scheme(AScheme) {
    m_hPenBorder = gfx::Pen::solid(SchemeColor("HQC_BORDER"));
    m_hPenSolidLine = gfx::Pen::solid(SchemeColor("HQC_DOTLINE"));
    m_hPenDotLine = m_hPenSolidLine;
    m_hPenWideDotLine = m_hPenSolidLine;
    m_fntCoordText = MinuteRenderGdiFont(4);
}

gfx::Color TMinuteRenderBase::SchemeColor(const char* AKey) const {
    const gfx::Color* slot = m_scheme ? m_scheme->colorSlot(AKey) : nullptr;
    return slot ? *slot : 0;
}

void TMinuteRenderBase::SetFontId(int AFontId) { m_fntCoordText = MinuteRenderGdiFont(AFontId); }

// The fallback pattern serves both a null item and one that throws a std::exception, so a bad
// format does not stop the paint.
std::string FormatByItem(const quotedata::TZrHQFormatItem* AItem, std::string_view AFallback, double AValue) {
    if (AItem) {
        try {
            return AItem->CalcAndFormat(AValue);
        } catch (const std::exception&) {
            // A malformed format item shows the fallback.
        }
    }
    return core::format::Format(AFallback, {AValue});
}

// Without a usable item the value gets two decimals, so 3.14159 becomes "3.14".
std::string TMinuteRenderBase::FormatValue(double AValue) const {
    if (FormatItem) {
        try {
            return FormatItem->CalcAndFormat(AValue);
        } catch (const std::exception&) {
            // A malformed format item shows the plain number.
        }
    }
    return core::format::FormatFixed(AValue, 2);
}

// Divides the axis into as many equal steps as fit at MinIndent pixels each. If 30 pixels cover
// 150 on an axis 1000 long, 1000 / 150 is cut to 6 and the step is 166.67.
void TMinuteRenderBase::CalcGridSteps(int& ACount, double& AStep) const {
    ACount = 0;
    AStep = 0;
    if (!VC)
        return;
    const double m = VC->WindowY2Logic(MinIndent);
    const double len = VC->YAxisLen();
    // A zero m would divide by zero, so it counts as no steps. An area lower than one indent also
    // gives 0, and callers then draw no grid; a quotient of 1 is raised to 2.
    int n = m == 0 ? 0 : Trunc(len / m);
    if (n != 0) {
        n = std::max(n, 2);
        AStep = len / n;
    }
    ACount = n;
}

// Without a map the rectangle starts out empty. The extra bottom pixels move only the frame, not
// the map's scale.
gfx::Rect TMinuteRenderBase::AreaRect() const {
    gfx::Rect r = VC ? VC->Rect() : gfx::Rect{};
    r.bottom += m_nFrameBottomExtra;
    return r;
}

void TMinuteRenderBase::DrawFrameAndTimeLines(gfx::Canvas& ADC, const gfx::Rect& R) {
    {
        gfx::ScopedPen pen(ADC, m_hPenBorder);
        ADC.moveTo({R.left, R.top});
        ADC.lineTo({R.right, R.top});
        ADC.lineTo({R.right, R.bottom});
        ADC.lineTo({R.left, R.bottom});
        ADC.lineTo({R.left, R.top});
    }
    if (!ScaleList)
        return;
    auto vline = [&](const gfx::Pen& pen, int x) {
        gfx::ScopedPen scoped(ADC, pen);
        ADC.moveTo({x, R.top + 1});
        ADC.lineTo({x, R.bottom});
    };
    // A mark stands at the sum of the spans before it: spans of 30, 30 and 60 put the marks at
    // points 0, 30 and 60.
    long long s = 0;
    for (const TGPMinuteScaleInfo& mark : *ScaleList) {
        const int x = R.left + VC->LogicX2Window(double(s));
        switch (mark.ScaleType) {
            case MinuteScaleType::StartScale:
            case MinuteScaleType::EndScale:
                vline(m_hPenSolidLine, x);
                break;
            case MinuteScaleType::MiddleScale:
                if (DrawMiddleLine) {
                    vline(m_hPenSolidLine, x);
                    // A second line one pixel to the right makes the mark two pixels wide.
                    vline(m_hPenSolidLine, x + 1);
                }
                break;
            case MinuteScaleType::NormalScale:
                if (DrawNormalLine)
                    vline(DrawSolidLine ? m_hPenSolidLine : m_hPenDotLine, x);
                break;
            case MinuteScaleType::BoldScale:
                if (DrawNormalLine) {
                    vline(m_hPenSolidLine, x);
                    vline(m_hPenSolidLine, x + 1);
                }
                break;
            default:
                break;
        }
        // Added for every mark, including those not drawn, as otherwise the later marks would move
        // to the left.
        s += mark.Span;
    }
}

// Drawn last by the renderers, because the grid lines run from edge to edge and paint over the
// frame's border.
void TMinuteRenderBase::DrawOutline(gfx::Canvas& ADC, const gfx::Rect& R) {
    gfx::ScopedPen pen(ADC, m_hPenBorder);
    ADC.moveTo({R.left, R.top});
    ADC.lineTo({R.left, R.bottom});
    ADC.lineTo({R.right, R.bottom});
    ADC.lineTo({R.right, R.top});
    ADC.lineTo({R.left, R.top});
}

void TMinuteRenderBase::HLine(gfx::Canvas& ADC, const gfx::Pen& APen, int x1, int x2, int y) {
    gfx::ScopedPen pen(ADC, APen);
    ADC.moveTo({x1, y});
    ADC.lineTo({x2, y});
}

// The box ends kBoxGap short of the area and the text is right-aligned: with R.left at 200 it
// spans 20 to 197, so labels of different length end on the same pixel.
void TMinuteRenderBase::LeftBoxText(gfx::Canvas& ADC, const gfx::Rect& R, int ATop, int ABottom,
                                    const std::string& AText) {
    gfx::Rect box{R.left - kBoxWidth, ATop, R.left - kBoxGap, ABottom};
    ADC.drawText(AText, box, gfx::DT_RIGHT | gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
}

// The mirror image of the left box: with R.right at 600 it spans 603 to 780 and the text starts at
// the left.
void TMinuteRenderBase::RightBoxText(gfx::Canvas& ADC, const gfx::Rect& R, int ATop, int ABottom,
                                     const std::string& AText) {
    gfx::Rect box{R.right + kBoxGap, ATop, R.right + kBoxWidth, ABottom};
    ADC.drawText(AText, box, gfx::DT_LEFT | gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
}

// An even count of steps, at least two each side of the middle, none
// narrower than the minimum indent.
void TMinuteRenderBase::CalcSymmetricGridSteps(int& ACount, double& AStep) const {
    ACount = 0;
    AStep = 0;
    if (!VC)
        return;
    const double m = VC->WindowY2Logic(MinIndent);
    const double half = VC->YAxisLen() / 2;
    // Works on one half and doubles the count, so a grid line falls exactly on the middle. A half
    // of 500 with 150 per indent gives 3 steps of 166.67 on each side and ACount 6.
    int n = m == 0 ? 0 : Trunc(half / m);
    if (n != 0) {
        n = std::max(n, 2);
        AStep = half / n;
    }
    ACount = 2 * n;
}

// ---- the price area --------------------------------------------------------------

TMinuteFixRender::TMinuteFixRender(const widgets::TColorMgrEx* AScheme) : TMinuteRenderBase(AScheme) {
    m_crRed = SchemeColor("HQC_PRICEUP");
    m_crWhite = SchemeColor("HQC_PRICESAME");
    m_crGreen = SchemeColor("HQC_PRICEDOWN");
}

void TMinuteFixRender::CalcGridSteps(int& ACount, double& AStep) const { CalcSymmetricGridSteps(ACount, AStep); }

void TMinuteFixRender::Draw(gfx::Canvas& ADC) {
    if (!VC)
        return;
    const gfx::Rect R = AreaRect();
    DrawFrameAndTimeLines(ADC, R);

    int count = 0;
    double step = 0;
    CalcGridSteps(count, step);
    const double top = VC->LogicYMax();
    const double bottom = VC->LogicYMin();
    double centre = top - (top - bottom) / 2;
    // The centre divides the percentages below, so an axis centred on zero gets a tiny value in
    // its place.
    if (centre == 0)
        centre = 0.00001;
    // The axis maximum decides for all labels, so one scale does not mix whole numbers and
    // decimals. A maximum of exactly 10000 still uses the format.
    const bool integers = top > 10000;

    gfx::ScopedFont font(ADC, m_fntCoordText);
    const gfx::BkMode oldMode = ADC.setBkMode(gfx::BkMode::Transparent);
    // The loop runs downwards, so labels are red above the middle, white on it and green below.
    gfx::Color colour = m_crRed;
    if (count > 0) {
        // Both ends are included, so the top and bottom edges get labels as well.
        for (int e = 0; e <= count; ++e) {
            const double v = top - e * step;
            const int y = R.top + VC->LogicY2Window(e * step);
            // The percentage is the distance from the centre without a sign; the colour shows the
            // side. On an axis from 9 to 11 the centre is 10, and both edges read 10.00%.
            const std::string percent = core::format::FormatFixed(std::fabs(v - centre) / centre * 100, 2) + "%";
            HLine(ADC, DrawSolidLine ? m_hPenSolidLine : m_hPenWideDotLine, R.left, R.right, y);
            const std::string price = integers ? std::to_string(widgets::pixel::RoundHalfEven(v)) : FormatValue(v);
            // The count is even here, so count / 2 is exactly the middle line. It is drawn again
            // with the solid pen and, with DrawCenterLine, made two pixels thick.
            if (e == count / 2) {
                colour = m_crWhite;
                HLine(ADC, m_hPenSolidLine, R.left, R.right, y);
                if (DrawCenterLine)
                    HLine(ADC, m_hPenSolidLine, R.left, R.right, y + 1);
            }
            ADC.setTextColor(colour);
            // Half the text height moves the label up so that it is centred on its line; a height
            // of 13 moves it by 6.
            const int boxTop = y - Trunc(ADC.textExtent(price).cy / 2.0);
            if (DrawLeftText) {
                const int w = ADC.textExtent(price).cx;
                ADC.textOut(R.left - kBoxGap - w, boxTop, price);
            }
            if (DrawRightText)
                ADC.textOut(R.right + kBoxGap, boxTop, percent);
            if (e == count / 2)
                colour = m_crGreen;
        }
    }
    ADC.setBkMode(oldMode);

    if (ShowPriceLine) {
        // Measured up from the bottom edge: with an axis from 9 to 11 over 200 pixels, a price of
        // 10 lies 100 pixels above R.bottom.
        const int y = R.bottom - VC->LogicY2Window(PriceValue - bottom);
        HLine(ADC, m_hPenDotLine, R.left, R.right, y);
    }
    DrawOutline(ADC, R);
}

// ---- the volume area ------------------------------------------------------------

TVolumeFixRender::TVolumeFixRender(const widgets::TColorMgrEx* AScheme) : TMinuteRenderBase(AScheme) {
    m_crText = SchemeColor("HQC_VOLUMEVALUE");
}

void TVolumeFixRender::Draw(gfx::Canvas& ADC) {
    if (!VC)
        return;
    const gfx::Rect R = AreaRect();
    DrawFrameAndTimeLines(ADC, R);
    int count = 0;
    double step = 0;
    CalcGridSteps(count, step);
    gfx::ScopedFont font(ADC, m_fntCoordText);
    const gfx::Color oldColour = ADC.setTextColor(m_crText);
    const gfx::BkMode oldMode = ADC.setBkMode(gfx::BkMode::Transparent);
    // Only the inner lines are drawn and labelled; the two edges belong to the frame. With a count
    // of 0 or 1 the loop does not run.
    for (int b = 1; b <= count - 1; ++b) {
        // The value is b * step with no offset, which takes the volume axis to begin at zero.
        const gfx::Point p = VC->Logic2Window({0, b * step});
        HLine(ADC, DrawSolidLine ? m_hPenSolidLine : m_hPenWideDotLine, p.x, R.right, p.y);
        if (VC->YAxisLen() > 0) {
            const std::string text = FormatValue(b * step);
            const int half = Trunc(ADC.textExtent(text).cy / 2.0);
            if (DrawLeftText)
                LeftBoxText(ADC, R, p.y - half, p.y + half, text);
            if (DrawRightText)
                RightBoxText(ADC, R, p.y - half, p.y + half, text);
        }
    }
    ADC.setBkMode(oldMode);
    ADC.setTextColor(oldColour);
    DrawOutline(ADC, R);
}

// ---- the open-interest area ------------------------------------------------------

void TPositionFixRender::CalcGridSteps(int& ACount, double& AStep) const { CalcSymmetricGridSteps(ACount, AStep); }

void TPositionFixRender::Draw(gfx::Canvas& ADC) {
    if (!VC)
        return;
    const gfx::Rect R = AreaRect();
    DrawFrameAndTimeLines(ADC, R);
    int count = 0;
    double step = 0;
    CalcGridSteps(count, step);
    const double bottom = VC->LogicYMin();
    gfx::ScopedFont font(ADC, m_fntCoordText);
    const gfx::Color oldColour = ADC.setTextColor(TextColor);
    const gfx::BkMode oldMode = ADC.setBkMode(gfx::BkMode::Transparent);
    for (int b = 1; b <= count - 1; ++b) {
        const double v = bottom + b * step;
        const gfx::Point p = VC->Logic2Window({0, v});
        HLine(ADC, DrawSolidLine ? m_hPenSolidLine : m_hPenWideDotLine, p.x, R.right, p.y);
        if (VC->YAxisLen() > 0) {
            const std::string text = FormatValue(v);
            const int half = Trunc(ADC.textExtent(text).cy / 2.0);
            if (DrawLeftText)
                LeftBoxText(ADC, R, p.y - half, p.y + half, text);
            if (DrawRightText)
                RightBoxText(ADC, R, p.y - half, p.y + half, text);
        }
    }
    if (!ScaleName.empty()) {
        // The name stands on the axis base, its box reaching up by one text height. It is written
        // only when WindowYMin is not 0.
        const int y = VC->Logic2Window({0, bottom}).y;
        if (VC->WindowYMin() != 0) {
            const int h = ADC.textExtent(ScaleName).cy;
            if (DrawLeftText)
                LeftBoxText(ADC, R, y - h, y, ScaleName);
            if (DrawRightText)
                RightBoxText(ADC, R, y - h, y, ScaleName);
        }
    }
    ADC.setBkMode(oldMode);
    ADC.setTextColor(oldColour);
    DrawOutline(ADC, R);
}

// ---- an indicator pane ----------------------------------------------------------

TMinuteIndexRender::TMinuteIndexRender(const widgets::TColorMgrEx* AScheme) : TMinuteRenderBase(AScheme) {
    // Puts the frame's bottom one pixel below the map's rectangle.
    m_nFrameBottomExtra = 1;
    m_crText = SchemeColor("HQC_PRICEUP");
    m_crSelectArea = SchemeColor("HQC_AREASTATBG");
}

void TMinuteIndexRender::Draw(gfx::Canvas& ADC) {
    if (!VC)
        return;
    const gfx::Rect R = AreaRect();
    DrawFrameAndTimeLines(ADC, R);
    int count = 0;
    double step = 0;
    CalcGridSteps(count, step);
    const double bottom = VC->LogicYMin();
    gfx::ScopedFont font(ADC, m_fntCoordText);
    // Only read here, since the colour is set anew for each label in the loop; it is restored at
    // the end.
    const gfx::Color oldColour = ADC.textColor();
    const gfx::BkMode oldMode = ADC.setBkMode(gfx::BkMode::Transparent);
    // The last round is the upper edge, which gets a label but no line.
    for (int i = 1; i <= count; ++i) {
        const double v = bottom + i * step;
        const gfx::Point p = VC->Logic2Window({0, v});
        if (i < count)
            HLine(ADC, DrawSolidLine ? m_hPenSolidLine : m_hPenWideDotLine, p.x, R.right, p.y);
        if (DrawLeftText) {
            const std::string text = FormatValue(v);
            // A format item can colour each value by itself; without one all labels share the
            // scheme's colour.
            ADC.setTextColor(FormatItem ? gfx::Color(FormatItem->GetColor(v, 0, false)) : m_crText);
            const int half = Trunc(ADC.textExtent(text).cy / 2.0);
            LeftBoxText(ADC, R, p.y - half, p.y + half, text);
        }
    }
    if (ShowZeroLine) {
        const gfx::Point p = VC->Logic2Window({0, 0});
        // A zero line on the frame's bottom edge or one pixel above it is left out: with R.bottom
        // at 300, y 299 is skipped and 298 is drawn.
        if (R.bottom - p.y > 1)
            HLine(ADC, m_hPenWideDotLine, p.x, R.right, p.y);
    }
    if (DrawRightText && IsSelected) {
        // The selection marker stands where the right labels would.
        const gfx::Rect marker{R.right, R.top - 22 + 2, R.right + 56 + 1, R.bottom + 1};
        // Filled first and framed afterwards with a null brush, so the border stays visible and
        // the frame does not paint over the fill.
        ADC.fillRect(marker, gfx::Brush::solid(m_crSelectArea));
        gfx::ScopedPen pen(ADC, m_hPenBorder);
        gfx::ScopedBrush none(ADC, gfx::Brush::null());
        ADC.rectangle(marker);
    }
    ADC.setBkMode(oldMode);
    ADC.setTextColor(oldColour);
    DrawOutline(ADC, R);
}

}  // namespace quotes::charts
