#pragma once

// The bottom-axis dialog: first and last visible label (as label numbers or
// dates), tick style, date units and step, title, label angle and the
// chart's date format.

#include "Components/tzmchart/uZrChartCommon.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

namespace tzmchart {

class TZMChartCore;

// True on OK; the bottom axis and the date format then hold the choices.
bool EditBottomAxis(TZMChartCore& chart, QWidget* parent, const std::function<int(QDialog&)>& run);

// The 18 date formats of the date lists, by language.
const std::vector<std::string>& DateFormats(TLanguage language);

}  // namespace tzmchart
