#pragma once

// The rules of the chart's edit dialogs that do not need a window: the
// watermark preview size, series names and titles, the null-date list, the
// axis grid and the value-axis dialog's control states.

#include "Components/tzmchart/uZrChartTypes.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tzmchart {

// The preview of a watermark picture: both sides times 0.9 (rounded each
// time) while it is wider than 350 or taller than 150.
gfx::Size WaterPreviewSize(int width, int height);

enum class TNameCheck : std::uint8_t { Ok, Empty, Repeat };
// A new name for series `index` among `names` (compared exactly).
TNameCheck CheckSeriesName(const std::vector<std::string>& names, int index, const std::string& name);
std::string SeriesNameMessage(TNameCheck check, TLanguage language);
// A series title cut to its first 30 characters.
std::string CutSeriesTitle(const std::string& title);

// Null dates are "MM-dd" texts. Adding or editing to a text already listed
// changes nothing (false).
bool AddNullDate(std::vector<std::string>& list, const std::string& mmdd);
bool EditNullDate(std::vector<std::string>& list, int index, const std::string& mmdd);
// The picker's date for an entry: the entry in the year 2009.
double NullDateToDate(const std::string& mmdd);

// One row of the axis grid and the axis it edits.
struct TAxisGridRow {
    bool Auto = false;
    std::string Min, Max;
    bool Log = false;
    std::string Unit;
    // Set by the apply: the edits are enabled.
    bool EditsEnabled = true;
};
// Applies every row to its axis (row i edits the axis (i mod 2) x 3 + i div 2
// of the [side][position] table). A row whose bound is not a number gets the
// conversion message and keeps the axis's bounds; the other rows apply.
// Messages go to `say`.
void ApplyAxisGrid(std::array<TAxisGridRow, 6>& rows, std::array<std::array<TAxisLeft, 3>, 2>& axes, TLanguage language,
                   const std::function<void(const std::string&)>& say);

// Which panels of a series page show for a style item (the style rule):
// `hbar` in horizontal-bar mode (series dialog), `percentPanel` where the page
// has one (the chart dialog). The template check hides the whole style panel;
// the line style shows exactly while the width is below 2.
struct TSeriesPanels {
    bool PointStyle = false, LineColor = false, LineWidth = false, AreaColor = false, AreaStyle = false,
         LineStyle = false, Percent = false, ShowPoint = false, StylePanel = true;
};
TSeriesPanels SeriesPanels(int item, bool hbar, bool percentPanel, bool useTemplate, int lineWidth);

// The value-axis dialog's controls for a number style (0 regular, 1 number,
// 2 percent) and the logarithm check.
struct TLeftAxisControls {
    bool DecimalVisible = false;
    bool KiloBitVisible = false;
    bool StepEnabled = true;
};
TLeftAxisControls LeftAxisControls(int numberStyle, bool log, bool autoStep);

}  // namespace tzmchart
