#pragma once

// The title dialog (title, subtitle, data source, foot and author with their
// fonts) and the legend dialog (visibility, position, font) of the chart.

#include <QDialog>

#include <functional>

namespace tzmchart {

class TZMChartCore;
struct TFont;

using TDialogRunner = std::function<int(QDialog&)>;
using TFontPicker = std::function<void(TFont&)>;

// Fills the title dialog from the chart, runs it and, on OK, writes the
// values back in the order title, font, subtitle, font, alignment, data
// source, font, position, foot, font, author, font. A font picked is the
// chart's at once, also when the dialog is cancelled. True on OK.
bool EditTitles(TZMChartCore& chart, QWidget* parent, const TDialogRunner& run, const TFontPicker& pickFont = {});
// The legend dialog works on a copy of the legend font, applied on OK only.
bool EditLegend(TZMChartCore& chart, QWidget* parent, const TDialogRunner& run, const TFontPicker& pickFont = {});

}  // namespace tzmchart
