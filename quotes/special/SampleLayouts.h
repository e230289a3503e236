#pragma once

// The pure steps of the sample-figure widgets (the sector capital-flow
// table and the colour grid report): their fixed sample sets, the geometry
// of the capital bars, the grid's size by cycle type, its column labels and
// the rows that fit. These widgets show sample figures, never market data.

#include <cstdint>
#include <string>
#include <vector>

namespace quotes::special {

// The strip text of every sample-figure widget.
inline constexpr const char* kSampleDataMark = "示例数据";

struct SectorCapitalItem {
    std::string SectorName;
    double CureVolume = 0;
    double CapitalIn = 0;
    double CapitalOut = 0;
    double TotalCapital = 0;
    std::string SectorID;
};

// The capital-flow table's sample set, in order (30 rows), and the record a
// row click puts in its place.
std::vector<SectorCapitalItem> SectorCapitalSamples();
SectorCapitalItem SectorCapitalClickSample(const std::string& ASectorID);

// The in/out bar of a cell: from one pixel inside the left edge, ABarWidth
// wide; the left part (ALeft pixels) and the right part (ARight pixels).
// Painted only when both parts are above 0.
struct TCapitalBar {
    int BarWidth = 0;
    int Left = 0;
    int Right = 0;
    bool Painted = false;
};
// Total = inflow + outflow; when inflow dominates, the left part is the
// inflow share (shading out-colour to white, then white to in-colour);
// otherwise the left part is the outflow share.
TCapitalBar CapitalInOutBar(double ATotal, double AOut, double AMaxTotal, int ACellWidth, bool AInflowDominates);
// The net-volume bar's width, flush with the right edge less one pixel.
int CapitalNetBarWidth(double AValue, double AMaxValue, int ACellWidth);

// The colour grid's columns and rows of a cycle type; false for a type
// that keeps the previous size.
bool ColorGridSize(int ACycleType, int& ACols, int& ARows);
// Row titles "行业%d" (0-based) and column labels "T%d%d" (cycle type, column ID 1..).
std::string ColorGridRowTitle(int ARow);
std::string ColorGridLabel(int ACycleType, int AColumnId);
// Whole rows of AItemHeight that fit a widget AHeight high (grid from top + 26
// to bottom - 12), at most ARows.
int ColorGridVisibleRows(int AHeight, int AItemHeight, int ARows);

// A hot-monitor gauge in (l, t, r, b): the label box (left l + 6, 80..120
// wide), the bar from the label's right + 11 to r - 6, and the left x of
// the 14-pixel marker of a value 0..1 (kept 7 pixels inside the bar's ends).
struct TGaugeLayout {
    int LabelLeft = 0, LabelTop = 0, LabelRight = 0, LabelBottom = 0;
    int BarLeft = 0, BarRight = 0;
    int MarkerX = 0;
};
TGaugeLayout HotGaugeLayout(int ALeft, int ATop, int ARight, int ABottom, double AValue);
// The two gauges' rectangles (left, right) in a client width: the strip
// from top + 6 to top + 30, with 60 pixels between them.
void HotGaugeRects(int AClientLeft, int AClientRight, bool AVertBar, int& AFirstRight, int& ASecondLeft,
                   int& ASecondRight);

}  // namespace quotes::special
