/*
 * Computes the fixed figures and pixel positions that the sample widgets draw, keeping no state
 * and drawing nothing itself. Callers take the sample records when they fill a list, then pass
 * values and the cell or client size here when they paint or resize. Zero totals, maxima or row
 * heights give zero results instead of a division by zero.
 */
#include "quotes/special/SampleLayouts.h"

#include <algorithm>
#include <cmath>

namespace quotes::special {

std::vector<SectorCapitalItem> SectorCapitalSamples() {
    std::vector<SectorCapitalItem> items = {
        {"test", 3520.45, 2657.89, 3562.01, 0, "1"}, {"test1", 355.45, 365.89, 352.01, 0, "2"},
        {"test2", 3355.45, 255.89, 122.01, 0, "3"},  {"test", 355.45, 5695.89, 230.01, 0, "4"},
        {"test", 355.45, 3665.89, 22.01, 0, "5"},    {"test", 355.45, 39.89, 22.01, 0, "6"},
    };
    // Sector IDs run on from the six fixed records, so they stay unique while names repeat. Record
    // 7 gets 78 * 7 + 355.45 = 901.45 as its first figure.
    for (int i = 7; i <= 30; ++i)
        items.push_back({"test" + std::to_string(i), 78.0 * i + 355.45, 300.0 * i + 39.89, 321.0 * i + 22.01, 0,
                         std::to_string(i)});
    return items;
}

SectorCapitalItem SectorCapitalClickSample(const std::string& ASectorID) {
    return {"wwww", 456, 359, 965.03, 0, ASectorID};
}

TCapitalBar CapitalInOutBar(double ATotal, double AOut, double AMaxTotal, int ACellWidth, bool AInflowDominates) {
    TCapitalBar bar;
    if (AMaxTotal <= 0 || ATotal <= 0 || ACellWidth <= 1)
        return bar;
    bar.BarWidth = static_cast<int>(std::trunc((ACellWidth - 1) * ATotal / AMaxTotal));
    // The inflow part is rounded and the outflow part takes the rest, so both add up to BarWidth.
    // With cell 100, maximum 200, total 100 and outflow 25, the width is 49, split 37 and 12.
    const int in = static_cast<int>(std::lround((ATotal - AOut) / ATotal * bar.BarWidth));
    const int out = bar.BarWidth - in;
    bar.Left = AInflowDominates ? in : out;
    bar.Right = AInflowDominates ? out : in;
    bar.Painted = in > 0 && out > 0;
    return bar;
}

int CapitalNetBarWidth(double AValue, double AMaxValue, int ACellWidth) {
    if (AMaxValue <= 0 || ACellWidth <= 1)
        return 0;
    return std::max(0, static_cast<int>(std::trunc(AValue / AMaxValue * (ACellWidth - 1))));
}

bool ColorGridSize(int ACycleType, int& ACols, int& ARows) {
    switch (ACycleType) {
        case 0:
            ACols = 10, ARows = 11;
            return true;
        case 1:
            ACols = 20, ARows = 11;
            return true;
        case 2:
            ACols = 10, ARows = 22;
            return true;
        case 3:
            ACols = 25, ARows = 30;
            return true;
        default:
            return false;
    }
}

std::string ColorGridRowTitle(int ARow) { return "行业" + std::to_string(ARow); }

std::string ColorGridLabel(int ACycleType, int AColumnId) {
    return "T" + std::to_string(ACycleType) + std::to_string(AColumnId);
}

int ColorGridVisibleRows(int AHeight, int AItemHeight, int ARows) {
    if (AItemHeight <= 0)
        return 0;
    const int room = (AHeight - 12) - 26;
    // A widget too low for one row gives 0. A negative ARows is raised to 0 because clamp needs an
    // upper bound not below its lower one.
    return std::clamp(room / AItemHeight, 0, std::max(ARows, 0));
}

TGaugeLayout HotGaugeLayout(int ALeft, int ATop, int ARight, int ABottom, double AValue) {
    TGaugeLayout g;
    g.LabelLeft = ALeft + 6;
    g.LabelTop = ATop + 3;
    g.LabelBottom = ABottom - 3;
    const int w = std::clamp(static_cast<int>(std::trunc((ARight - ALeft - 20) * 0.3)), 80, 120);
    g.LabelRight = g.LabelLeft + w - 1;
    g.BarLeft = g.LabelRight + 11;
    g.BarRight = ARight - 6;
    int x = g.BarLeft + static_cast<int>(std::trunc((g.BarRight - g.BarLeft) * AValue));
    if (x < g.BarLeft + 7)
        x = g.BarLeft;
    // For a gauge from 0 to 400 the bar runs from 130 to 394; value 1 lands on 394 and moves to
    // 380, so the marker ends with the bar.
    if (x > g.BarRight - 7)
        x = g.BarRight - 14;
    g.MarkerX = x;
    return g;
}

void HotGaugeRects(int AClientLeft, int AClientRight, bool AVertBar, int& AFirstRight, int& ASecondLeft,
                   int& ASecondRight) {
    const int s = AVertBar ? 11 : 0;
    const int h = (AClientRight - AClientLeft - s - 60) / 2;
    AFirstRight = h;
    ASecondLeft = h + 61;
    ASecondRight = AClientRight - s - 1;
}

}  // namespace quotes::special
