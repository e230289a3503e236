#pragma once

#include <QDialog>
#include <QWidget>

#include "kovra/core/ZrKovraCommon.h"
#include "platform/thread/ThreadAffinity.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The sample period of the data grid: the frame that shows and edits the
// session's time frame (all dates, the last n observations or years ...,
// dates from one day, dates between two) and the modal dialog that hosts
// it. Main thread only.
namespace kovra {

class TSpinDatePicker;
class TZrKovraDataGrid;
class TZrKovraState;

class TframeTimeFrame : public QWidget {
public:
    explicit TframeTimeFrame(QWidget* AParent = nullptr);

    TZrKovraDataGrid* DataGrid = nullptr;
    TSpinDatePicker* ObsFrom() const { return FObsFrom; }
    TSpinDatePicker* ObsStart() const { return FObsStart; }
    TSpinDatePicker* ObsEnd() const { return FObsEnd; }
    TZrKovraFreqType HighestFreqType = TZrKovraFreqType::ftQuarterly;

    QRadioButton* FullPeriod() const { return RBFullPeriod; }
    QRadioButton* LastObs() const { return RBLastObs; }
    QRadioButton* ObsFromButton() const { return RBObsFrom; }
    QRadioButton* ObsBetween() const { return RBObsBetween; }
    QSpinBox* LastCount() const { return SELO; }
    QComboBox* LastType() const { return CBLastType; }

    void UpdateUILanguage();
    // Shows the state's time frame.
    void UpdateUI(const TZrKovraState& AState);
    // Writes the frame's choice; fields the kind does not use keep theirs.
    void SaveState(TZrKovraState& AState) const;
    void RBFullPeriodClick();
    void SELOClick();

private:
    void updateEnabling();

    QGroupBox* GBSamplePeriod = nullptr;
    QRadioButton* RBFullPeriod = nullptr;
    QRadioButton* RBLastObs = nullptr;
    QSpinBox* SELO = nullptr;
    QComboBox* CBLastType = nullptr;
    QRadioButton* RBObsFrom = nullptr;
    QRadioButton* RBObsBetween = nullptr;
    QLabel* LblAnd = nullptr;
    TSpinDatePicker* FObsFrom = nullptr;
    TSpinDatePicker* FObsStart = nullptr;
    TSpinDatePicker* FObsEnd = nullptr;
    platform::ThreadAffinity FThread;
};

class TfrmKovraTimeframe : public QDialog {
public:
    explicit TfrmKovraTimeframe(QWidget* AParent = nullptr);

    TframeTimeFrame* Frame() const { return FFrame; }
    QCheckBox* ForNewGraphs() const { return CBUFNGAT; }
    QPushButton* OKButton() const { return btnOK; }
    // The session's state and, when "for new graphs and tables" is ticked,
    // the user's profile (either may be null).
    TZrKovraState* State = nullptr;
    TZrKovraState* UserProfile = nullptr;
    void btnOKClick();

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    TframeTimeFrame* FFrame = nullptr;
    QCheckBox* CBUFNGAT = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    platform::ThreadAffinity FThread;
};

// Presets the frame from the grid: the pickers' dates from the grid's last
// display date (today without one) and their frequency from the grid's
// highest series, else AWorkFileHighest's, else unchanged.
void BindTimeFrameValue(TZrKovraDataGrid& AGrid, TframeTimeFrame& AFrame, TZrKovraFreqType* AWorkFileHighest);

}  // namespace kovra
