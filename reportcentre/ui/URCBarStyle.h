#pragma once

class QWidget;

namespace reportcentre::ui {

// The report pages' tool bars: the office gradient, light at the top.
void SetReportBarStyle(QWidget& ABar);

}  // namespace reportcentre::ui
