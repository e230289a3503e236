#pragma once

// The series dialog: one series of the chart edited in place (name, style,
// title, colours, positions, marks and manual marks). Every control writes
// into the series at once, so Cancel keeps what was changed; only the
// template flag reaches the chart on OK.

#include <QDialog>

#include <functional>

namespace tzmchart {

class TZMChartCore;
struct TFont;

struct TSeriesDlgServices {
    std::function<int(QDialog&)> Run;
    std::function<void(TFont&)> PickFont;
    std::function<std::uint32_t(std::uint32_t)> PickColor;
    std::function<void(const std::string&)> Say;
};

// Opens the dialog on series `index`; true on OK.
bool EditSeries(TZMChartCore& chart, int index, QWidget* parent, const TSeriesDlgServices& services);

}  // namespace tzmchart
