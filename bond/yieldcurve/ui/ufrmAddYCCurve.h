#pragma once

// TfrmAddYCCurve: the overlay dialog ("曲线叠加") of a curve display page.
// Its different-curves layout picks up to four further curves (a forward
// curve with its forward term in months), its different-dates layout up
// to four further dates of the page's curve, each a week before the slot
// above by default. It edits a copy of the page's option and hands the new
// one back on OK; its controls keep their values between uses, so a
// dialog reopened for the same kind shows the last overlay. Main thread only.

#include <QComboBox>
#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bond/yieldcurve/ui/ufrmNewBondCurveTool.h"
#include "platform/thread/ThreadAffinity.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace bond::yieldcurve::ui {

// The slots' colours of every overlay dialog: a colour the user picks in
// the different-dates layout stays its slot's until the program ends.
std::array<std::uint32_t, 5>& YCDialogColors();

// A curve picker: it shows the picked curve's name, takes no keys, and
// its drop-down opens the dialog's curve tree instead of a list.
class TYCCurvePopEdit : public QComboBox {
public:
    explicit TYCCurvePopEdit(QWidget* AParent);
    void SetText(const QString& AText) { setItemText(0, AText); }
    std::function<void()> OnDropDown;
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
};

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
    TYCCurvePopEdit* CurvePicker(int ASlot) const { return FCurvePick[std::size_t(ASlot)]; }
    // The curve tree ("tvCurve") and the borderless form it pops up in.
    QTreeWidget* CurveTree() const { return FTree; }
    QWidget* CurvePopup() const { return FTreeForm; }
    QComboBox* TermCombo(int ASlot) const { return FTerm[std::size_t(ASlot)]; }
    QDateEdit* DatePicker(int ASlot) const { return FDate[std::size_t(ASlot)]; }
    QGroupBox* CurveBox() const { return FCurveBox; }
    QLabel* DateShape(int ASlot) const { return FDateShape[std::size_t(ASlot)]; }
    // A new colour for a slot (0xBBGGRR), nullopt: cancelled (tests answer
    // without the colour dialog).
    std::function<std::optional<std::uint32_t>(std::uint32_t ACurrent)> PickColor;
    QGroupBox* DateBox() const { return FDateBox; }
    // An input error (caption, text); by default a box over the dialog that
    // opens without a loop of its own (tests answer instead).
    std::function<void(const std::string& ACaption, const std::string& AText)> ShowError;
    // OK takes only forward terms of more than 0 months.
    void accept() override;

protected:
    // A double click on a colour of the different-dates layout picks
    // another; a forward term left with no number above 0 is refused.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    // A slot date that could not be set is told once the dialog shows.
    void showEvent(QShowEvent* AEvent) override;

private:
    // The term of an enabled slot is a number above 0 months; otherwise the
    // combo gets the focus back and the error is told.
    bool CheckTerm(std::size_t ASlot);
    void ChooseColor(int ASlot);
    void SwitchSelectPanel();
    void DropDown(int ASlot);
    void PickCurve(QTreeWidgetItem* AItem);
    void SetPicked(std::size_t ASlot, TBondCurve* ACurve);

    TZrYCSetOption FSetOption;
    std::array<TBondCurve*, 5> FPicked{};
    QLabel* FTitle = nullptr;
    QGroupBox* FCurveBox = nullptr;
    QGroupBox* FDateBox = nullptr;
    std::array<TYCCurvePopEdit*, 5> FCurvePick{};
    int FCurrentPopEdit = -1;
    QWidget* FTreeForm = nullptr;
    QTreeWidget* FTree = nullptr;
    std::array<QComboBox*, 5> FTerm{};
    std::array<QCheckBox*, 5> FCurveCheck{};
    std::array<QDateEdit*, 5> FDate{};
    std::array<QCheckBox*, 5> FDateCheck{};
    std::array<QLabel*, 5> FCurveShape{};
    std::array<QLabel*, 5> FDateShape{};
    std::string FPendingError;
    // The spaces its tree and slots show.
    std::shared_ptr<const void> FSpaceHold;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::yieldcurve::ui
