/*
 * Moves date-axis settings between a chart and a plain struct: reading lays out the bottom axis
 * first, writing covers whichever of the bottom and top axes exist, and the frequency is read but
 * not written back.
 */
#include "kovra/chart/ZrKovraGraphDate.h"

namespace kovra {

TZrKovraGraphDateSettings GraphDateSettingsOfChart(TZrKovraChart& AChart) {
    TZrKovraHorizontalAxis& axis = *AChart.BottomAxis;
    // The finest frequency is the visible series', found as the axis lays out.
    axis.Prepare();
    TZrKovraGraphDateSettings s;
    s.Frequency = axis.HighestFrequency;
    s.DateFormatIndex = axis.DateFormatIndex;
    s.IsCenterTickMarks = axis.IsCenterTickMarks;
    s.IsPadoutWholeYear = axis.IsPadoutWholeYear;
    s.IsTwoLines = axis.IsTwoLines;
    // Label direction has two values here: anything other than sltHor reads as false and is
    // written back as sltVer.
    s.IsHorizontalLabels = axis.ScaleLabelType == TZrKovraScaleLabelType::sltHor;
    return s;
}

void ApplyGraphDateSettings(TZrKovraChart& AChart, const TZrKovraGraphDateSettings& ASettings) {
    for (TZrKovraHorizontalAxis* axis : {AChart.BottomAxis.get(), AChart.TopAxis.get()}) {
        if (!axis)
            continue;
        axis->SetDateFormatIndex(ASettings.DateFormatIndex);
        axis->IsCenterTickMarks = ASettings.IsCenterTickMarks;
        axis->IsPadoutWholeYear = ASettings.IsPadoutWholeYear;
        axis->IsTwoLines = ASettings.IsTwoLines;
        axis->ScaleLabelType =
            ASettings.IsHorizontalLabels ? TZrKovraScaleLabelType::sltHor : TZrKovraScaleLabelType::sltVer;
    }
}

}  // namespace kovra
