#pragma once

#include "kovra/chart/ZrKovraChart.h"

// What the graph-date dialog shows and gives back: the chart's date-axis
// settings, read from its bottom axis and written to the bottom and top axes.
namespace kovra {

struct TZrKovraGraphDateSettings {
    // The axis's finest frequency: the dialog shows it, disabled.
    TZrKovraChartFreqType Frequency = TZrKovraChartFreqType::cfYearly;
    int DateFormatIndex = 0;
    bool IsCenterTickMarks = false, IsPadoutWholeYear = false, IsTwoLines = false;
    bool IsHorizontalLabels = true;
    bool operator==(const TZrKovraGraphDateSettings&) const = default;
};

// The settings of the chart's bottom axis, as laid out for the visible
// series (the axis is prepared first).
TZrKovraGraphDateSettings GraphDateSettingsOfChart(TZrKovraChart& AChart);
// The dialog's OK: the bottom axis and then the top one take the settings
// (the frequency stays the series'); both take the label direction.
void ApplyGraphDateSettings(TZrKovraChart& AChart, const TZrKovraGraphDateSettings& ASettings);

}  // namespace kovra
