#pragma once

// The four small dialogs that format a user drawing: a text box, a text
// box with an arrow, a line with its heads and an area. Controls carry the
// names the chart's settings use as object names.

#include "Components/tzmchart/uZrFeature.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QSpinBox;
class QButtonGroup;

namespace tzmchart {

class TFeatureDlg : public QDialog {
public:
    enum class TKind : std::uint8_t { Line, Text, TextArrow, Rect };
    static TKind KindOf(TFeatureType t);

    TFeatureDlg(TKind kind, TLanguage language, QWidget* parent = nullptr);

    // Fills the controls; the font button then edits the feature's own font.
    void Load(TFeature& f);
    // Writes every control back into the feature.
    void Store(TFeature& f) const;

    // The font picker of the font button (the standard one by default).
    std::function<void(TFont&)> PickFontOf;
    TKind Kind() const { return FKind; }

private:
    QComboBox* colourCombo(const char* name);
    QComboBox* lineStyleCombo(const char* name);
    QComboBox* areaStyleCombo(const char* name);
    QComboBox* arrowCombo(const char* name, int kind);
    QSpinBox* widthSpin(const char* name, int low);

    TKind FKind;
    TLanguage FLanguage;
    TFont* FFont = nullptr;
    QComboBox *FLineColor = nullptr, *FLineStyle = nullptr, *FAreaColor = nullptr, *FAreaStyle = nullptr;
    QComboBox *FALineColor = nullptr, *FALineStyle = nullptr;
    QComboBox *FArrowStyle = nullptr, *FArrowWidth = nullptr, *FArrowHeight = nullptr;
    QSpinBox *FLineWidth = nullptr, *FALineWidth = nullptr;
    QButtonGroup* FAlign = nullptr;
};

// The dialog for the feature: runs it with `exec` and writes back on OK.
// True when the feature was changed.
bool EditFeature(TFeature& f, TLanguage language, QWidget* parent, const std::function<int(QDialog&)>& exec,
                 const std::function<void(TFont&)>& pickFont = {});

}  // namespace tzmchart
