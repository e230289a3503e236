/*
 * Maps bar slots to pixel columns and prices to rows, and moves the visible window when bars
 * arrive, the view scrolls or a zoom step is taken. The slot count, the bar total, the offset and
 * the origin work together: with 300 bars, 100 slots and offset 1, an origin of -201 shows bars
 * 201 to 299 and leaves the last slot empty. A change of slot count or pixel width needs
 * RecalcKLineWidth after it, because the column formulas subtract the half width derived there.
 */
#include "quotes/charts/KLineCycleLogic.h"

#include "widgets/chart/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace quotes::charts {

using widgets::pixel::Trunc;

int TruncSixTenths(double v) {
    const int t = Trunc(v);
    return v - t >= 0.6 ? t + 1 : t;
}

// The body takes about three quarters of the pitch and is then forced odd. Pitch 9 gives 6.75, so
// body 7 and gap 2; pitch 8 gives 6 with 2 left over, so the body grows to 7; pitch 5 gives 4 with
// 1 left over, so it shrinks to 3.
TKLineWidth CalcKLineWidth(double p) {
    int w = TruncSixTenths(p / 4 * 3);
    if (w % 2 == 0) {
        const int g = TruncSixTenths(p - w);
        w = g >= 2 ? w + 1 : w - 1;
    }
    // A pitch below one pixel gets here with -1, as zero counts as even; the body stays visible at
    // 1.
    if (w < 1)
        w = 1;
    return {w, TruncSixTenths(p - w)};
}

// FLockRange keeps its setting. With the slot count at 0, Pitch answers 0 until a new count is
// set.
void TKLineCycleLogic::Reset() {
    FCycleCount = FTotalCycle = FKLineWidth = FKLineIndent = FHalfKLine = 0;
    FOffset = 1;
    m_dXAxisLen = m_dYAxisLen = m_dXOrg = m_dYOrg = 0;
    m_nXOrg = m_nYOrg = m_nXLen = m_nYLen = 0;
    m_dXWindowCoordRatio = m_dXLogicCoordRatio = m_dYWindowCoordRatio = m_dYLogicCoordRatio = 0;
    m_nXMax = m_nYMin = 0;
    m_dXMax = m_dYMax = 0;
}

void TKLineCycleLogic::SetCycleCount(int n) {
    FCycleCount = n;
    RecalcKLineWidth();
}

int TKLineCycleLogic::GetDefaultCycleCount() const { return m_nXLen / 9; }

void TKLineCycleLogic::SetDefaultCycle(int nDefCycleCount) {
    FCycleCount = nDefCycleCount == -1 ? GetDefaultCycleCount() : nDefCycleCount;
    // More bars than slots: the newest ones are shown, so 100 slots, offset 1 and 300 bars give
    // 100 - 1 - 300 = -201.
    if (FCycleCount - FOffset < FTotalCycle)
        m_dXOrg = FCycleCount - FOffset - FTotalCycle;
    else
        m_dXOrg = 0;
    RecalcKLineWidth();
}

void TKLineCycleLogic::SetNewTotalCycle(int nTotalCycle) {
    if (nTotalCycle == FTotalCycle)
        return;
    const int old = FTotalCycle;
    FTotalCycle = nTotalCycle;
    const int d = nTotalCycle - old;
    // A scrolled view moves with the new bars, so its right edge stays equally far from the newest
    // one.
    if (m_dXOrg < 0) {
        m_dXOrg -= d;
    } else if (old - FOffset >= FCycleCount) {
        m_dXOrg -= d;
    } else {
        // Bars that started at slot 0 first use up the free slots. With 100 slots, 95 bars and
        // offset 1 there is room for 4, so 6 new bars move the origin by only 2.
        const int room = FCycleCount - old - FOffset;
        if (room < d)
            m_dXOrg -= d - room;
    }
}

bool TKLineCycleLogic::ApplyOrg(double x) {
    // A locked range keeps the origin between shown - FTotalCycle and 0, for example -201 to 0,
    // and refuses any move while all bars fit. Unlocked, any origin is taken.
    if (FLockRange) {
        const int shown = FCycleCount - FOffset;
        if (shown > FTotalCycle)
            return false;
        if (x > 0)
            x = 0;
        else if (std::fabs(x) + shown > FTotalCycle)
            x = shown - FTotalCycle;
    }
    if (x == m_dXOrg)
        return false;
    m_dXOrg = x;
    return true;
}

bool TKLineCycleLogic::SetKLineNewOrg(int nNewOrg) { return ApplyOrg(nNewOrg); }

bool TKLineCycleLogic::OffsetKLineXOrg(int nOffset) { return ApplyOrg(m_dXOrg + nOffset); }

int TKLineCycleLogic::GetStartCycle() const {
    const long r = std::lround(-m_dXOrg);
    return r < 0 ? 0 : static_cast<int>(r);
}

int TKLineCycleLogic::GetViewedKLineCount() const { return std::min(FCycleCount, FTotalCycle - GetStartCycle()); }

void TKLineCycleLogic::RecalcKLineWidth() {
    // No slots yet: the old widths stay and the division by zero is avoided.
    if (FCycleCount == 0)
        return;
    const TKLineWidth w = CalcKLineWidth(static_cast<double>(m_nXLen) / FCycleCount);
    FKLineWidth = w.Width;
    FKLineIndent = w.Indent;
    FHalfKLine = (FKLineWidth + FKLineIndent) / 2;
}

double TKLineCycleLogic::Pitch() const {
    if (FCycleCount == 0)
        return 0;
    return static_cast<double>(m_nXLen) / FCycleCount;
}

// Counts slots from the left edge and ignores the origin. At pitch 9 and half width 4, slot 0 lies
// at m_nXOrg + 5, where ColumnOf puts position 202 under an origin of -201.
int TKLineCycleLogic::GetXPosByViewdCycle(int nCycle) const {
    return Trunc((nCycle + 1) * Pitch()) + m_nXOrg - FHalfKLine;
}

int TKLineCycleLogic::ColumnOf(double position) const {
    // The axis length may lag behind the slot count until the owner sets it.
    const double pitch = m_dXAxisLen != 0 ? m_nXLen / m_dXAxisLen : Pitch();
    return Trunc((position + m_dXOrg) * pitch) + m_nXOrg - FHalfKLine;
}

namespace {

// The loops of RowsOf and ColumnsOf, plain enough for vector code.
inline void RowsOfValues(const double* values, int n, int* rows, double org, double len, double axis, int top) {
    // The order of operations has to match RowOf: another order can round differently and shift a
    // row by a pixel.
    for (int i = 0; i < n; ++i)
        rows[i] = top - Trunc((values[i] - org) * len / axis);
}
inline void ColumnsOfPositions(int first, int n, int* columns, double org, double pitch, int shift) {
    for (int i = 0; i < n; ++i)
        columns[i] = Trunc((static_cast<double>(first + i) + org) * pitch) + shift;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same loops with 256-bit vectors (the same operations, so the same
// pixels); only called where the processor has them.
[[gnu::target("avx2")]] void RowsOfValuesAvx2(const double* values, int n, int* rows, double org, double len,
                                              double axis, int top) {
    RowsOfValues(values, n, rows, org, len, axis, top);
}
[[gnu::target("avx2")]] void ColumnsOfPositionsAvx2(int first, int n, int* columns, double org, double pitch,
                                                    int shift) {
    ColumnsOfPositions(first, n, columns, org, pitch, shift);
}
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
bool HasAvx2() { return false; }
#endif

}  // namespace

void TKLineCycleLogic::RowsOf(const double* values, int n, int* rows) const {
    // A zero axis length puts every value on m_nYOrg, as RowOf does, instead of dividing by zero.
    if (m_dYAxisLen == 0) {
        std::fill_n(rows, std::max(n, 0), m_nYOrg);
        return;
    }
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) {
        RowsOfValuesAvx2(values, n, rows, m_dYOrg, m_nYLen, m_dYAxisLen, m_nYOrg);
        return;
    }
#endif
    RowsOfValues(values, n, rows, m_dYOrg, m_nYLen, m_dYAxisLen, m_nYOrg);
}

void TKLineCycleLogic::ColumnsOf(int first, int n, int* columns) const {
    const double pitch = m_dXAxisLen != 0 ? m_nXLen / m_dXAxisLen : Pitch();
    const int shift = m_nXOrg - FHalfKLine;
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) {
        ColumnsOfPositionsAvx2(first, n, columns, m_dXOrg, pitch, shift);
        return;
    }
#endif
    ColumnsOfPositions(first, n, columns, m_dXOrg, pitch, shift);
}

void TKLineCycleLogic::FillKLineData(int nCycle, double dHigh, double dLow, double dOpen, double dClose,
                                     double dPrevClose, TKLineData& data) const {
    // Prices go along with the rows because two different prices can fall on the same row, and the
    // colours must still tell them apart.
    FillBar(ColumnOf(nCycle), RowOf(dHigh), RowOf(dLow), RowOf(dOpen), RowOf(dClose), dOpen, dClose, dPrevClose, data);
}

bool TKLineCycleLogic::ZoomIn() {
    // Counts of 10 and below are at the floor: a zoom step changes nothing.
    if (FCycleCount <= 10)
        return false;
    const int next = std::max(10, Trunc(FCycleCount / 1.5));
    if (next == FCycleCount)
        return false;
    // The origin drops by the slots removed, which holds the right edge: 100 to 66 slots takes
    // -201 to -235. If too few bars would remain in view, it is set back to the newest bars.
    if (FCycleCount < FTotalCycle - FOffset) {
        m_dXOrg -= FCycleCount - next;
        FCycleCount = next;
        if (GetViewedKLineCount() < next - FOffset)
            m_dXOrg = next - FOffset - FTotalCycle;
    } else {
        FCycleCount = next;
        if (next - FOffset < FTotalCycle)
            m_dXOrg = next - FOffset - FTotalCycle;
    }
    RecalcKLineWidth();
    return true;
}

bool TKLineCycleLogic::ZoomOut() {
    const int def = GetDefaultCycleCount();
    int next = Trunc(FCycleCount * 1.5);
    // A history shorter than the default count may zoom out to twice that count; a longer one
    // stops at all its bars plus the offset.
    if (def > FTotalCycle)
        next = std::min(next, 2 * def);
    else if (next > FTotalCycle)
        next = FTotalCycle + FOffset;
    if (next == FCycleCount)
        return false;
    const int d = next - FCycleCount;
    FCycleCount = next;
    // Adding the new slots to the origin holds the right edge, -201 becoming -151 for 100 to 150
    // slots; it stops at 0 so that no gap opens before bar 0.
    if (m_dXOrg + d > 0 || d < 0)
        m_dXOrg = 0;
    else
        m_dXOrg += d;
    RecalcKLineWidth();
    return true;
}

}  // namespace quotes::charts
