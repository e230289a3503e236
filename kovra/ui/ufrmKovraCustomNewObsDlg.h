#pragma once

#include <QDialog>

#include <cstdint>

#include "kovra/core/ZrKovraCommon.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// How a user indicator's sample grows: periods after its last observation,
// before its first, or to a range of dates. The last choice is kept in the
// session's settings and, when asked, in the user's profile. Main thread,
// modal.
namespace kovra {

class TSpinDatePicker;
class TZrKovraProfile;
class TZrKovraState;

class TfrmKovraCustomNewObsDlg : public QDialog {
public:
    explicit TfrmKovraCustomNewObsDlg(QWidget* AParent);

    TZrKovraState* State = nullptr;
    TZrKovraProfile* UserProfile = nullptr;
    TZrKovraFreqType HighestFreqType = TZrKovraFreqType::ftEveryday;
    TZrKovraCustomNewObsTFType NewObsTFType = TZrKovraCustomNewObsTFType::notLastObs;
    int NewObsTFLast = 0, NewObsTFBefore = 0;
    std::uint16_t NewObsTFFrom = 0, NewObsTFTo = 0;
    std::uint16_t ObsFrom = 0, ObsTo = 0;
    bool IsInit = true;

    // Reads the choice, keeps it, closes with OK.
    void btnOKClick();

    QRadioButton* rbLast = nullptr;
    QRadioButton* rbBefore = nullptr;
    QRadioButton* rbBetween = nullptr;
    QSpinBox* seLast = nullptr;
    QSpinBox* seBefore = nullptr;
    TSpinDatePicker* FBeginDatePicker = nullptr;
    TSpinDatePicker* FEndDatePicker = nullptr;
    QCheckBox* chkDefault = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    QGroupBox* grpSamplePeriod = nullptr;
    QLabel *lblObs1 = nullptr, *lblObs2 = nullptr, *LblAnd = nullptr;
};

}  // namespace kovra
