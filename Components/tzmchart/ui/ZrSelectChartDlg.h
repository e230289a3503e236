#pragma once

// The chart settings dialog: margins, axis scale lengths and fonts, the
// watermark, general settings with the null dates, and the enabled tool
// buttons. The opener fills it from the chart and writes it back on OK.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tzmchart {

class TZMChart;
struct TFont;

struct TChartDlgServices {
    std::function<int(QDialog&)> Run;
    std::function<void(TFont&)> PickFont;
    std::function<std::uint32_t(std::uint32_t)> PickColor;
    std::function<std::string()> PickPictureFile;
    // The date picker: a date from `initial`, or nothing when cancelled.
    std::function<std::optional<double>(double initial)> PickDate;
};

// True on OK (the chart then holds the settings and is repainted).
bool EditChartSettings(TZMChart& chart, QWidget* parent, const TChartDlgServices& services);

}  // namespace tzmchart
