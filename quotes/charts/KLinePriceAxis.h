#pragma once

// The price pane's value axis: the kind the user chose, the kind shown
// (percentages from the first visible open while attached securities stand
// on day bars), the value mapping that goes with the kind shown (prices, or
// their logarithms on the log axis), the fit of the pane's rows to a value
// range and the renderers of the kinds with their labels' style. The kind
// shown decides the mapping, so the candles, the lines over them and the
// labels never disagree about where a price stands. Main thread, the
// pane's.

#include "platform/gfx/Geometry.h"

#include <functional>
#include <memory>
#include <span>

struct TCtuloGrad;

namespace gfx {
class Canvas;
}

namespace quotedata {
class TZrHQFormatItem;
}

namespace widgets {
class TGraphicsObject;
class TKLineCoordinateRender;
class TKLineLogCoordinateRender;
class TKLinePercent2CoordinateRender;
class TLogCoordTransUtil;
}  // namespace widgets

namespace quotes::charts {

class TKLineCycleLogic;

enum class eCoordType { ctNormal = 0, ctPercent, ctPercent2, ctLog, ctRound, ctAuto };

// What one paint of the axis reads from the pane.
struct TKLinePriceAxisView {
    gfx::Rect Plot;
    int TopOffset = 0;
    // The x of the vertical grid lines; entry 0 is never drawn.
    std::span<const int> VLines;
    // The market's "NewPrice" format; none: two decimals.
    const quotedata::TZrHQFormatItem* Format = nullptr;
    std::span<const double> Open, Close;
    bool Bars = false;
    TCtuloGrad* Grad = nullptr;
};

class TKLinePriceAxis {
public:
    // `overlaid` answers whether attached securities stand on day bars now
    // (asked at every use: the attachments and the cycle change elsewhere).
    TKLinePriceAxis(TKLineCycleLogic& rows, std::function<bool()> overlaid);
    ~TKLinePriceAxis();
    TKLinePriceAxis(const TKLinePriceAxis&) = delete;
    TKLinePriceAxis& operator=(const TKLinePriceAxis&) = delete;

    // The renderers draw in the owner's scheme, so they are made once the
    // owner has one.
    void CreateRenderers(widgets::TGraphicsObject* owner);
    // The labels' font (GDI manager id) and the grid's scheme key.
    void SetStyle(int labelFont, const char* gridKey);

    eCoordType Chosen() const { return m_chosen; }
    // 0-5; another value is refused (false) and keeps the kind.
    bool Choose(int kind);
    eCoordType Shown() const { return m_overlaid() ? eCoordType::ctPercent2 : m_chosen; }
    // Prices stand on the log mapping.
    bool Log() const { return Shown() == eCoordType::ctLog; }

    // A price as the rows' logic value, and back.
    double ToAxis(double price) const;
    double FromAxis(double value) const;
    int RowOf(double price) const;
    double ValueAtRow(int y) const;
    // Fits the rows to a value range; the log mapping also takes the last
    // close.
    void Fit(double highest, double lowest, double lastClose);

    void Draw(gfx::Canvas& dc, const TKLinePriceAxisView& view);

    // The log mapping (set by the last Fit on the log axis); its address
    // lasts as long as the axis.
    const widgets::TLogCoordTransUtil& LogUtil() const { return *m_log; }
    // The renderer of the normal, percent and rounded kinds (null before
    // CreateRenderers).
    const widgets::TKLineCoordinateRender* PriceCoord() const { return m_coord.get(); }

private:
    TKLineCycleLogic& m_rows;
    std::function<bool()> m_overlaid;
    eCoordType m_chosen = eCoordType::ctNormal;
    std::unique_ptr<widgets::TLogCoordTransUtil> m_log;
    std::unique_ptr<widgets::TKLineCoordinateRender> m_coord;
    std::unique_ptr<widgets::TKLineLogCoordinateRender> m_logcoord;
    std::unique_ptr<widgets::TKLinePercent2CoordinateRender> m_perccoord;
};

}  // namespace quotes::charts
