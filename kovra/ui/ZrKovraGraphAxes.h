/*
 * Pairs an axis with a settings record held by value, and declares the form that works on these
 * pairs. The value axes vary in number and sit in a vector of owned binders, while the single date
 * axis has a binder of its own. The form plugs into TKovraChartDialogBase through FormShow, which
 * the base runs at the first show, and BtnOKClick, which it runs just before accepting.
 */
#pragma once

#include <memory>
#include <vector>

#include "kovra/ui/ZrKovraControls.h"
#include "kovra/ui/ZrKovraGraphDialogs.h"

class QTabWidget;

// The axes dialog: every shown value axis of the chart and its date axis in
// one list, each edited on working copies of its settings; OK stores them
// all into the axes (and into the profile with the default box).
namespace kovra {

// Axis is a borrowed pointer and must stay alive as long as the binder is used; a change to Props
// leaves the axis as it was.
struct TVerAxisPropsBinder {
    TZrKovraVerticalAxis* Axis = nullptr;
    TVerticalAxisProps3 Props{};
};
struct THorAxisPropsBinder {
    TZrKovraHorizontalAxis* Axis = nullptr;
    THorizontalAxisProps Props{};
};

class TfrmKovraGraphAxes : public TKovraChartDialogBase {
public:
    explicit TfrmKovraGraphAxes(QWidget* AParent = nullptr);

    QGroupBox *GBAxis, *GB_L_Show, *RG_T_Major, *RG_T_Minor, *GBIntervals, *GBLimits, *GBText, *RGLocation,
        *RGAlignment;
    QListWidget* LBDirection;
    QCheckBox *CBUFNG, *CBDup, *CBAxis, *CBTickMarks, *CBGrid, *CBZeroLine, *CBLog, *CBIncludeZero, *CBReveresed,
        *CBRound, *chkUseThousand, *chkIntervalMajorAuto, *chkIntervalMinorAuto, *chkMinAuto, *chkMaxAuto, *CBRotated;
    QTabWidget* Pages;
    QWidget *TBLayout, *TBTicks, *TBScale, *TBtitles, *TBGridStyle, *TBZeroLine, *TBAxisStyle;
    QRadioButton *MajorItems[3], *MinorItems[4], *LocationItems[4], *AlignmentItems[3];
    QLabel *LblNMajor, *LblMinorMajor, *LblMin, *LblMax;
    QSpinBox *EdMajor, *EdMinor;
    QLineEdit *EdMin, *EdMax, *EdTitle;
    TZrKovraColorComboBox *GridColor, *ZeroLineColor, *AxisColor;
    TZrKovraLineStyleComboBox *GridStyle, *ZeroLineStyle;
    TZrKovraLineWeightComboBox *GridWidth, *ZeroLineWidth, *AxisWidth;
    TZrKovraLinesPreview *GridPreview, *ZeroLinePreview, *AxisPreviewLine;
    TZrKovraAxesPreview* AxesPreview;

    // The caller can't resize this list, but its unique_ptrs still lead to non-const binders, so
    // Props can be changed through it.
    const std::vector<std::unique_ptr<TVerAxisPropsBinder>>& VerAxisBinders() const { return FVerAxisBinderList; }
    const THorAxisPropsBinder& HorBinder() const { return FHorBinder; }

    void LBDirectionClick();
    void CBAutomaticClick(QCheckBox* ASender);
    void chkMaxAutoClick(QCheckBox* ASender);
    void CBRoundClick();
    void EdMinExit();
    void EdMaxExit();
    void UpdatePreview();

protected:
    void FormShow() override;
    void BtnOKClick() override;

private:
    bool isDateItem(int AIndex) const;
    void storeControls(int AIndex);
    void loadControls(int AIndex);
    void fillLocations(bool ADateAxis);
    void enableEdits();
    std::vector<std::unique_ptr<TVerAxisPropsBinder>> FVerAxisBinderList;
    THorAxisPropsBinder FHorBinder;
    // Starts at -1, which is no valid list row.
    int FLastItemIndex = -1;
    bool FLoading = false;
};

}  // namespace kovra
