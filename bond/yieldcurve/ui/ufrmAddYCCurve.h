#pragma once

// TfrmAddYCCurve: the overlay dialog ("曲线叠加") of a curve display page.
// Its different-curves layout picks up to four further curves (a forward
// curve with its forward term in months), its different-dates layout up
// to four further dates of the page's curve, each a week before the slot
// above by default. It edits a copy of the page's option and hands the new
// one back on OK; its controls keep their values between uses, so a
// dialog reopened for the same kind shows the last overlay. GUI thread only.

#include <QDialog>
#include <array>
#include <vector>

#include "bond/yieldcurve/ui/ufrmNewBondCurveTool.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;

namespace bond::yieldcurve::ui {

class TfrmAddYCCurve : public QDialog {
public:
    explicit TfrmAddYCCurve(QWidget* AParent = nullptr);

    // The curves a picker offers: every curve of the spaces, short-term
    // ones only for a short-term page (IsYear false).
    void FillCurves(const TZrBondCurveSpaceManager& AManager);
    bool IsYear = true;
    void SetStyleTitle(const std::string& ATitle);
    // The kind of the last accepted overlay.
    TZrYCAddOption OldOption = TZrYCAddOption::ycapDiffrentDate;
    void SetBasePickerEnabled(bool AEnabled);

    void SetBondCurvesOption(const TZrYCSetOption& AValue);
    TZrYCSetOption BondCurvesOption() const;

    QCheckBox* SlotCheck(TZrYCAddOption AKind, int ASlot) const;
    QComboBox* CurvePicker(int ASlot) const { return FCurvePick[std::size_t(ASlot)]; }
    QComboBox* TermCombo(int ASlot) const { return FTerm[std::size_t(ASlot)]; }
    QDateEdit* DatePicker(int ASlot) const { return FDate[std::size_t(ASlot)]; }
    QGroupBox* CurveBox() const { return FCurveBox; }
    QGroupBox* DateBox() const { return FDateBox; }

private:
    void SwitchSelectPanel();
    void PickCurve(int ASlot, int AIndex);

    TZrYCSetOption FSetOption;
    std::vector<TBondCurve*> FCurves;  // the pickers' items after "选择曲线"
    std::array<TBondCurve*, 5> FPicked{};
    QLabel* FTitle = nullptr;
    QGroupBox* FCurveBox = nullptr;
    QGroupBox* FDateBox = nullptr;
    std::array<QComboBox*, 5> FCurvePick{};
    std::array<QComboBox*, 5> FTerm{};
    std::array<QCheckBox*, 5> FCurveCheck{};
    std::array<QDateEdit*, 5> FDate{};
    std::array<QCheckBox*, 5> FDateCheck{};
};

}  // namespace bond::yieldcurve::ui
