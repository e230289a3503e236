#pragma once

// TVirtualCoordinate: the mapping of a chart pane between values (a bar or
// minute index on X, a price, volume or indicator value on Y) and window
// pixels. Pixel Y grows downward, value Y upward: the bottom pixel carries
// the smallest value. The X origin value is added on the way to pixels, so
// a chart that keeps it at minus the first shown bar places bar i at
// i + origin. A zero span or zero pixel length keeps the previous ratios.
// Not synchronised: a plain value, one thread at a time.

#include "platform/gfx/Geometry.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/chart/PixelMath.h"

namespace widgets {

class TVirtualCoordinate {
public:
    virtual ~TVirtualCoordinate() = default;

    // ---- virtual operations, in slot order ----
    virtual void SetAxisInfo(double dXAxisLen, double dYAxisLen, double dXOrg, double dYOrg);
    // The left pixel, the bottom pixel, the width and the height.
    virtual void SetMapOfWindow(int nOrgX, int nOrgY, int nXLen, int nYLen);
    virtual void SetLogCoordXZeroRef(double) {}
    virtual gfx::Point Logic2Window(TFPoint ptLogic) const;
    virtual TFPoint Window2Logic(gfx::Point ptWindow) const;
    // Lengths, not positions: no origin is involved; pixels are truncated.
    virtual int LogicX2Window(double dValue) const;
    virtual double WindowX2Logic(int nValue) const;
    virtual int LogicY2Window(double dValue) const;
    virtual double WindowY2Logic(int nValue) const;

    void Recalc();
    // The row Logic2Window gives a value, without its call: the panes map
    // every value of every line through it (no class remaps Y by overriding
    // Logic2Window).
    int RowOfValue(double y) const { return m_nYOrg - pixel::Trunc((y - m_dYOrg) * m_dYLogicCoordRatio); }

    int WindowXMin() const { return m_nXOrg; }
    int WindowXMax() const { return m_nXMax; }
    int WindowYMin() const { return m_nYMin; }
    int WindowYMax() const { return m_nYOrg; }
    double LogicXMin() const { return m_dXOrg; }
    double LogicXMax() const { return m_dXMax; }
    double LogicYMin() const { return m_dYOrg; }
    double LogicYMax() const { return m_dYMax; }
    double YAxisLen() const { return m_dYAxisLen; }
    double XAxisLen() const { return m_dXAxisLen; }
    double XWindowCoordRatio() const { return m_dXWindowCoordRatio; }
    double YLogicCoordRatio() const { return m_dYLogicCoordRatio; }
    gfx::Rect Rect() const { return {m_nXOrg, m_nYMin, m_nXMax, m_nYOrg}; }

protected:
    double m_dXAxisLen = 0;
    double m_dYAxisLen = 0;
    double m_dXOrg = 0;
    double m_dYOrg = 0;
    int m_nXOrg = 0;
    int m_nYOrg = 0;
    int m_nXLen = 0;
    int m_nYLen = 0;
    double m_dXWindowCoordRatio = 0;
    double m_dXLogicCoordRatio = 0;
    double m_dYWindowCoordRatio = 0;
    double m_dYLogicCoordRatio = 0;
    int m_nXMax = 0;
    int m_nYMin = 0;
    double m_dXMax = 0;
    double m_dYMax = 0;
};

}  // namespace widgets
