#pragma once

// The minute renderers: the frame, the time grid of a scale list, the value
// grid and the side labels of one intraday plot area. A chart makes them for
// one paint, sets them up from its state and lets them draw; colours and
// pens are the scheme's when the renderer is made, so a style change shows
// at the next paint. Nothing is drawn without a map. Not synchronised: one
// thread at a time, its chart's.
//
// TMinuteFixRender: the price area, symmetric about its centre (the
// previous close), labels red above, white at, green below the centre.
// TVolumeFixRender: the volume area from 0. TPositionFixRender: the open
// interest about its centre, with a caption at the bottom line.
// TMinuteIndexRender: an intraday indicator pane with its selection marker.

#include "platform/gfx/Canvas.h"
#include "quotes/charts/minute/GPMinuteConfigAnalyzer.h"
#include "widgets/chart/VirtualCoordinate.h"

#include <string>
#include <string_view>

namespace quotedata {
class TZrHQFormatItem;
}

namespace widgets {
class TColorMgrEx;
}

namespace quotes::charts {

// The value by the format item, else by the fallback (a Format pattern such
// as "%.2f%%"); a malformed item shows the fallback too.
std::string FormatByItem(const quotedata::TZrHQFormatItem* AItem, std::string_view AFallback, double AValue);

class TMinuteRenderBase {
public:
    // The scheme's pens and colours (none: black) and the GDI manager's
    // font 4.
    explicit TMinuteRenderBase(const widgets::TColorMgrEx* AScheme);
    virtual ~TMinuteRenderBase() = default;
    TMinuteRenderBase(const TMinuteRenderBase&) = delete;
    TMinuteRenderBase& operator=(const TMinuteRenderBase&) = delete;

    // The format item's text, else "%.2f".
    virtual std::string FormatValue(double AValue) const;
    // The number of grid steps of the value axis and their value: at least
    // MinIndent pixels apart, at least two when any fits.
    virtual void CalcGridSteps(int& ACount, double& AStep) const;
    virtual void Draw(gfx::Canvas& ADC) { (void)ADC; }

    const widgets::TVirtualCoordinate* VC = nullptr;
    const TScaleInfoList* ScaleList = nullptr;
    const quotedata::TZrHQFormatItem* FormatItem = nullptr;
    int MinIndent = 20;
    bool DrawSolidLine = true;
    bool DrawLeftText = true;
    bool DrawRightText = false;
    bool DrawMiddleLine = true;
    bool DrawNormalLine = true;

    // The GDI manager's font of that id for the labels.
    void SetFontId(int AFontId);
    const gfx::Pen& PenSolidLine() const { return m_hPenSolidLine; }
    // One pen for every grid line; the outline's pen.
    void SetGridPen(const gfx::Pen& APen) { m_hPenSolidLine = m_hPenDotLine = m_hPenWideDotLine = APen; }
    void SetBorderPen(const gfx::Pen& APen) { m_hPenBorder = APen; }

protected:
    // The grid of an axis symmetric about its middle (price, open interest).
    void CalcSymmetricGridSteps(int& ACount, double& AStep) const;
    gfx::Color SchemeColor(const char* AKey) const;
    // The area R: the map's window rectangle.
    gfx::Rect AreaRect() const;
    // The outline, then the time lines of the scale list.
    void DrawFrameAndTimeLines(gfx::Canvas& ADC, const gfx::Rect& R);
    // The outline again, as a closed path left, bottom, right, top.
    void DrawOutline(gfx::Canvas& ADC, const gfx::Rect& R);
    void HLine(gfx::Canvas& ADC, const gfx::Pen& APen, int x1, int x2, int y);
    // A text right-aligned in the left box or left-aligned in the right box
    // of R, spanning rows ATop .. ABottom, vertically centred and clipped.
    void LeftBoxText(gfx::Canvas& ADC, const gfx::Rect& R, int ATop, int ABottom, const std::string& AText);
    void RightBoxText(gfx::Canvas& ADC, const gfx::Rect& R, int ATop, int ABottom, const std::string& AText);

    const widgets::TColorMgrEx* m_scheme = nullptr;
    gfx::Pen m_hPenBorder;
    gfx::Pen m_hPenSolidLine;
    gfx::Pen m_hPenDotLine;
    gfx::Pen m_hPenWideDotLine;
    gfx::Font m_fntCoordText;
    // The index renderer's frame reaches one row lower.
    int m_nFrameBottomExtra = 0;
};

class TMinuteFixRender : public TMinuteRenderBase {
public:
    explicit TMinuteFixRender(const widgets::TColorMgrEx* AScheme);
    // Half the axis in steps, doubled: the middle is always a grid line.
    void CalcGridSteps(int& ACount, double& AStep) const override;
    void Draw(gfx::Canvas& ADC) override;

    bool DrawCenterLine = false;
    bool ShowPriceLine = false;
    double PriceValue = 0;

private:
    gfx::Color m_crRed = 0;
    gfx::Color m_crWhite = 0;
    gfx::Color m_crGreen = 0;
};

class TVolumeFixRender : public TMinuteRenderBase {
public:
    explicit TVolumeFixRender(const widgets::TColorMgrEx* AScheme);
    void Draw(gfx::Canvas& ADC) override;

private:
    gfx::Color m_crText = 0;
};

class TPositionFixRender : public TMinuteRenderBase {
public:
    using TMinuteRenderBase::TMinuteRenderBase;
    void CalcGridSteps(int& ACount, double& AStep) const override;
    void Draw(gfx::Canvas& ADC) override;

    gfx::Color TextColor = 0;
    std::string ScaleName;
};

class TMinuteIndexRender : public TMinuteRenderBase {
public:
    explicit TMinuteIndexRender(const widgets::TColorMgrEx* AScheme);
    void Draw(gfx::Canvas& ADC) override;

    bool IsSelected = true;
    bool ShowZeroLine = false;

private:
    gfx::Color m_crText = 0;
    gfx::Color m_crSelectArea = 0;
};

}  // namespace quotes::charts
