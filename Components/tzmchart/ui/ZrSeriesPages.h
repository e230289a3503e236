#pragma once

// The series pages that the chart property dialog and the series dialog
// share (general, axis, mark, manual mark). Every control writes into the
// series shown at once; the style rule decides which style panels show.

#include "Components/tzmchart/uZrChartCommon.h"

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace tzmchart {

class TZrSeries;
struct TFont;

// The names the two dialogs give their controls.
struct TSeriesPageNames {
    const char *general, *axis, *mark, *manual;
    const char *lineColour, *areaColour, *markFont, *markColour, *markBorder, *markArrow, *textFont, *textColour,
        *textBorder, *textArrow, *useTemplate;
};
extern const TSeriesPageNames kChartDlgSeriesNames;
extern const TSeriesPageNames kSeriesDlgSeriesNames;

class TSeriesPages {
public:
    struct Options {
        bool chartDlg = false;  // the percent and date checks; the template check writes the series
        bool hbar = false;      // horizontal-bar mode: the style stays, the bar panels show
    };
    TSeriesPages(QTabWidget* tabs, TLanguage l, const TSeriesPageNames& names, Options options,
                 std::function<TZrSeries*()> current);
    // Fills the controls from the current series and runs the style rule.
    void Load();
    // The style rule with the present controls.
    void ApplyStyleRule();

    std::function<std::uint32_t(std::uint32_t)> PickColor;
    std::function<void(TFont&)> PickFont;

    // The owner connects these: names and titles differ between the dialogs.
    QLineEdit *Name = nullptr, *Title = nullptr;
    QComboBox* Style = nullptr;
    QCheckBox* UseTemplate = nullptr;

private:
    TLanguage FLanguage;
    Options FOptions;
    std::function<TZrSeries*()> FCurrent;
    std::function<void()> FLoad;
    QWidget* FStylePanel = nullptr;
    QWidget *FPanPoint = nullptr, *FPanLineColour = nullptr, *FPanWidth = nullptr, *FPanAreaColour = nullptr,
            *FPanAreaStyle = nullptr, *FPanLineStyle = nullptr, *FPanPercent = nullptr;
    QCheckBox* FShowPoint = nullptr;
    QSpinBox* FWidth = nullptr;
};

}  // namespace tzmchart
