#pragma once

// TKLineCycleLogic: the horizontal geometry of a candlestick chart. The logic
// x axis counts bar slots and its origin holds minus the first visible bar,
// so every pane that copies the origin and the slot count puts bar n in the
// same column. Also turns one bar's prices into the pixel record painters
// draw. Nothing here repaints: callers repaint when an operation answers true.
// Not synchronised: one thread at a time, its chart's.

#include "widgets/chart/ChartLines.h"
#include "widgets/chart/PixelMath.h"
#include "widgets/chart/VirtualCoordinate.h"

namespace quotes::charts {

using widgets::KDataArray;
using widgets::TKLineData;

// Trunc(v), plus one when the fraction is at least 0.6 (for v >= 0).
int TruncSixTenths(double v);

struct TKLineWidth {
    int Width = 0;
    int Indent = 0;
};

// Body width (odd, so the wick sits in its middle) and gap of a bar of
// `pitch` pixels.
TKLineWidth CalcKLineWidth(double pitch);

class TKLineCycleLogic : public widgets::TVirtualCoordinate {
public:
    TKLineCycleLogic() = default;

    void Reset();

    int CycleCount() const { return FCycleCount; }
    void SetCycleCount(int n);
    int StartCycle() const { return GetStartCycle(); }
    int TotalCycle() const { return FTotalCycle; }
    void SetTotalCycle(int n) { FTotalCycle = n; }
    int HalfKLine() const { return FHalfKLine; }
    int KLineWidth() const { return FKLineWidth; }
    int KLineIndent() const { return FKLineIndent; }
    int Offset() const { return FOffset; }
    void SetOffset(int n) { FOffset = n; }
    bool LockRange() const { return FLockRange; }
    void SetLockRange(bool b) { FLockRange = b; }
    double XOrg() const { return m_dXOrg; }
    int XLen() const { return m_nXLen; }

    int GetDefaultCycleCount() const;
    // -1 takes the default count of a 9-pixel pitch.
    void SetDefaultCycle(int nDefCycleCount);
    void SetNewTotalCycle(int nTotalCycle);
    bool SetKLineNewOrg(int nNewOrg);
    bool OffsetKLineXOrg(int nOffset);
    int GetStartCycle() const;
    int GetViewedKLineCount() const;
    void RecalcKLineWidth();
    int GetXPosByViewdCycle(int nCycle) const;
    // nCycle is the bar number plus 1.
    void FillKLineData(int nCycle, double dHigh, double dLow, double dOpen, double dClose, double dPrevClose,
                       TKLineData& data) const;
    // A bar's record from its column and rows (open and close rows as well,
    // the body between them) and the prices its colours compare: red when
    // it closed at or above its open, rising unless it closed below the
    // previous close.
    static void FillBar(int x, int highRow, int lowRow, int openRow, int closeRow, double open, double close,
                        double prevClose, TKLineData& data) {
        data.XPos = x;
        data.nHigh = highRow;
        data.nLow = lowRow;
        data.bRed = close >= open;
        data.nTop = data.bRed ? openRow : closeRow;
        data.nBottom = data.bRed ? closeRow : openRow;
        data.bRise = !(prevClose > close);
    }
    bool ZoomIn();
    bool ZoomOut();

    // Pixel column of a position (bar number + 1) and pixel row of a value.
    int ColumnOf(double position) const;
    // Inline: every bar's four prices and every MA value of a view pass
    // through it.
    int RowOf(double value) const {
        if (m_dYAxisLen == 0)
            return m_nYOrg;
        return m_nYOrg - widgets::pixel::Trunc((value - m_dYOrg) * m_nYLen / m_dYAxisLen);
    }
    // RowOf of n values, and ColumnOf of n positions from `first` on: one
    // plain loop each, which the compiler turns into vector code (a view of
    // thousands of bars maps tens of thousands of prices).
    void RowsOf(const double* values, int n, int* rows) const;
    void ColumnsOf(int first, int n, int* columns) const;
    double Pitch() const;

private:
    bool ApplyOrg(double x);

    int FCycleCount = 0;
    int FTotalCycle = 0;
    int FKLineWidth = 0;
    int FKLineIndent = 0;
    int FHalfKLine = 0;
    int FOffset = 1;
    bool FLockRange = true;
};

}  // namespace quotes::charts
