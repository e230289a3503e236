/*
 * Keeps a linear mapping between a value range and a pixel rectangle. SetAxisInfo gives the value
 * side and SetMapOfWindow the pixel side; each ends in Recalc, which derives the ratios and far
 * edges that the conversions use.
 */
#include "widgets/chart/VirtualCoordinate.h"

#include "widgets/chart/PixelMath.h"

#include <cmath>

namespace widgets {

namespace {

using pixel::Trunc;

}  // namespace

void TVirtualCoordinate::SetAxisInfo(double dXAxisLen, double dYAxisLen, double dXOrg, double dYOrg) {
    m_dXAxisLen = dXAxisLen;
    m_dYAxisLen = dYAxisLen;
    m_dXOrg = dXOrg;
    m_dYOrg = dYOrg;
    Recalc();
}

void TVirtualCoordinate::SetMapOfWindow(int nOrgX, int nOrgY, int nXLen, int nYLen) {
    m_nXOrg = nOrgX;
    m_nYOrg = nOrgY;
    m_nXLen = nXLen;
    m_nYLen = nYLen;
    Recalc();
}

void TVirtualCoordinate::Recalc() {
    // Any zero length leaves the previous ratios and edges in place. This avoids dividing by zero
    // and lets the two setters run in either order.
    if (m_dXAxisLen == 0 || m_dYAxisLen == 0 || m_nXLen == 0 || m_nYLen == 0)
        return;
    m_dXWindowCoordRatio = m_dXAxisLen / m_nXLen;
    m_dXLogicCoordRatio = m_nXLen / m_dXAxisLen;
    // For 50 units over 200 pixels this is 0.25 units per pixel, and its inverse below is 4 pixels
    // per unit.
    m_dYWindowCoordRatio = m_dYAxisLen / m_nYLen;
    m_dYLogicCoordRatio = m_nYLen / m_dYAxisLen;
    m_nXMax = m_nXOrg + m_nXLen;
    m_nYMin = m_nYOrg - m_nYLen;
    m_dXMax = m_dXOrg + m_dXAxisLen;
    m_dYMax = m_dYOrg + m_dYAxisLen;
}

gfx::Point TVirtualCoordinate::Logic2Window(TFPoint p) const {
    return {m_nXOrg + Trunc((m_dXOrg + p.X) * m_dXLogicCoordRatio), RowOfValue(p.Y)};
}

TFPoint TVirtualCoordinate::Window2Logic(gfx::Point p) const {
    return {(p.x - m_nXOrg) * m_dXWindowCoordRatio + m_dXOrg, (m_nYOrg - p.y) * m_dYWindowCoordRatio + m_dYOrg};
}

// Converts a length, so no origin is added: at 4 pixels per unit, 2.6 gives 10.
int TVirtualCoordinate::LogicX2Window(double d) const { return Trunc(d * m_dXLogicCoordRatio); }
double TVirtualCoordinate::WindowX2Logic(int n) const { return n * m_dXWindowCoordRatio; }
int TVirtualCoordinate::LogicY2Window(double d) const { return Trunc(d * m_dYLogicCoordRatio); }
double TVirtualCoordinate::WindowY2Logic(int n) const { return n * m_dYWindowCoordRatio; }

}  // namespace widgets
