#pragma once

#include <cstdint>

#include <QDialog>

#include "platform/thread/ThreadAffinity.h"

#include "kovra/ui/ZrKovraTransformDialogs.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// The dialogs that keep a series' own frequency or give it a new one from a
// sample start, and the picker of the period alignments that they and the
// Transform Frequency dialog open from their Type button. Main thread only.
namespace kovra {

class TZrKovraState;

// Period To Date (32): running sums within the periods of a lower frequency.
class TfrmKovraSeriesP2D : public TKovraTypedDialog {
public:
    TfrmKovraSeriesP2D(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                       QWidget* AParent = nullptr);
    QLabel* InfoLabel() const { return FInfo; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;

private:
    QLabel* FInfo = nullptr;
};

// Change Sample (30): the values re-dated to a new frequency from a sample
// start, which follows the frequency's current alignment.
class TfrmKovraSeriesCS : public TKovraTypedDialog {
public:
    TfrmKovraSeriesCS(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                      QWidget* AParent = nullptr);
    TSpinDatePicker* SpinDP() const { return FSpinDP; }
    QLabel* InfoLabel() const { return FInfo; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;
    void typeChosen() override { frequencyChanged(); }

private:
    // The picker follows the new frequency; for an aligned one its date
    // moves back to the latest end of a period.
    void frequencyChanged();

    QLabel* FInfo = nullptr;
    TSpinDatePicker* FSpinDP = nullptr;
};

// The alignment picker of one aligned frequency. OK makes the picked
// alignment the state's (and, when "Use as Default Type" is ticked, the
// user profile's); Reset restores the state's default and stays open.
class TfrmKovraFrequencyType : public QDialog {
public:
    // ACurrent: the caller's alignment of AFrequencyType; AUserProfile may
    // be null (no default is then stored).
    TfrmKovraFrequencyType(TZrKovraFreqType AFrequencyType, int ACurrent, TZrKovraState* AState,
                           TZrKovraState* AUserProfile, QWidget* AParent = nullptr);

    TZrKovraFreqType FrequencyType() const { return FFrequencyType; }
    // The picked alignment (0 first).
    int TypeIndex() const;
    QListWidget* FrequencyList() const { return FList; }
    QCheckBox* AsNewDefaultBox() const { return FAsNewDefault; }
    QLabel* HintLabel() const { return FHint; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* ResetButton() const { return FReset; }

private:
    void okClicked();
    void resetClicked();

    TZrKovraFreqType FFrequencyType;
    TZrKovraState* FState;
    TZrKovraState* FUserProfile;
    QLabel* FHint = nullptr;
    QListWidget* FList = nullptr;
    QCheckBox* FAsNewDefault = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FReset = nullptr;
    platform::ThreadAffinity FThread;
};

// The alignment of an aligned frequency held by a state (null for the
// other frequencies), and its default.
std::int32_t* KovraStateTypeIndex(TZrKovraState& AState, TZrKovraFreqType AFreq);
std::int32_t KovraStateDefaultTypeIndex(const TZrKovraState& AState, TZrKovraFreqType AFreq);

}  // namespace kovra
