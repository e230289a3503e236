#pragma once

// The value-axis dialog: bounds, step, unit and name, logarithm, tick styles,
// base line and number format of one value axis.

#include <QDialog>

#include <functional>

namespace tzmchart {

class TZMChartCore;

// Opens the dialog on the working axis `index`; on OK its settings go to the
// axis and to the chart's setting of the same side and image. True on OK.
bool EditLeftAxis(TZMChartCore& chart, int index, QWidget* parent, const std::function<int(QDialog&)>& run,
                  const std::function<void(const std::string&)>& say);

}  // namespace tzmchart
