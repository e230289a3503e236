#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "kovra/calc/ZrKovraWorkFileTransforms.h"
#include "kovra/core/ZrKovraCommon.h"
#include "platform/thread/ThreadAffinity.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kovra {
class TSpinDatePicker;
}

// The transformation dialogs of the work-file tree: each gathers the
// choices of its family of operations and, on OK, fills the derived series
// through its fill step (ZrKovraWorkFileTransforms.h): in esInsert one new
// series per usable selected series of the tree, in esEdit the edited
// series from its own reference. Cancel changes nothing. Main thread only.
namespace kovra {

class TWorkFileTreeView;

class TKovraTransformDialog : public QDialog {
public:
    TKovraTransformDialog(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent);

    TSeriesDlgEditState State() const { return FState; }
    TZrKovraWorkfileSeries* EditSeries() const { return FEditSeries; }
    QPushButton* OkButton() const { return FOk; }
    // Opens the options of the new series' names (off without a state).
    QPushButton* OptionsButton() const { return FOptions; }
    // The series the last OK filled (new ones in esInsert).
    int FilledCount() const { return FFilled; }

protected:
    // The fill step of the dialog's choices.
    virtual void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) = 0;
    // A check before anything is filled; false keeps the dialog open.
    virtual bool CheckInput() { return true; }
    // Before the tree fills new series (esInsert).
    virtual bool beforeFill() { return true; }
    // The fill of one new series; false removes it and stops.
    virtual bool FillNew(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
        FillSeries(AReference, ASeries);
        return true;
    }
    // One new series for the whole selection.
    virtual bool wholeSelection() const { return false; }
    // The closing row under AContent; the dialog's layout.
    void finishLayout(QLayout* AContent);
    void tellInvalid(const char* ACn, const char* AEn, int AIcon = miInformation);
    // The usable selected series' shared frequency, ftUndated when they differ.
    TZrKovraFreqType commonSelectedFrequency() const;
    TZrKovraWorkfileSeries* topSelectedSeries() const;

    TWorkFileTreeView& FWorkFileView;

private:
    void okClicked();
    void optionsClicked();

    TSeriesDlgEditState FState;
    TZrKovraWorkfileSeries* FEditSeries;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
    QPushButton* FOptions = nullptr;
    int FFilled = 0;
    platform::ThreadAffinity FThread;
};

// The dialogs that choose a frequency with period alignments (the weekday
// ending the weeks, the months ending the quarters, half-years and years):
// the alignments start from the state's and change through the Type
// button's picker (ZrKovraFrequencyDialogs.h), which is enabled for the
// aligned frequencies only.
class TKovraTypedDialog : public TKovraTransformDialog {
public:
    QComboBox* FrequencyBox() const { return FFrequency; }
    QPushButton* TypeButton() const { return FType; }
    // The frequency shown by the frequency box.
    TZrKovraFreqType NewFrequency() const;
    void SetNewFrequency(TZrKovraFreqType AFreq);
    // The alignment of an aligned frequency (0 for the others).
    int TypeIndex(TZrKovraFreqType AFreq) const { return FTypes.Of(AFreq); }
    void SetTypeIndex(TZrKovraFreqType AFreq, int AIndex) { FTypes.Set(AFreq, AIndex); }

protected:
    TKovraTypedDialog(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent);
    // Made once by the dialog's layout: the frequency box (coarsest first,
    // the first selected) and the Type button.
    QComboBox* makeFrequencyBox(QWidget* AOwner);
    QPushButton* makeTypeButton(QWidget* AOwner);
    void updateTypeButton();
    // After the picker's OK changed the alignment of the shown frequency.
    virtual void typeChosen() {}

    TKovraTypeIndices FTypes;

private:
    void typeClicked();

    QComboBox* FFrequency = nullptr;
    QPushButton* FType = nullptr;
};

// Transform Frequency (operations 0 to 7).
class TfrmKovraTranFrequency : public TKovraTypedDialog {
public:
    TfrmKovraTranFrequency(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                           QWidget* AParent = nullptr);

    QComboBox* AggregationBox() const { return FAggregation; }
    QComboBox* DisaggregationBox() const { return FDisaggregation; }
    QSpinBox* ObsEdit() const { return FObs; }
    QCheckBox* IncompleteBox() const { return FIncomplete; }
    QCheckBox* OverYearBox() const { return FOverYear; }
    QLabel* InfoLabel() const { return FInfo; }
    TKovraTranFrequencyChoice Choice() const;

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;

private:
    void frequencyChanged();
    void methodChanged();

    QLabel* FInfo = nullptr;
    QCheckBox* FIncomplete = nullptr;
    QComboBox* FAggregation = nullptr;
    QComboBox* FDisaggregation = nullptr;
    QSpinBox* FObs = nullptr;
    QCheckBox* FOverYear = nullptr;
    TZrKovraFreqType FInsertFreqType = TZrKovraFreqType::ftUndated;
};

// Changes (8 to 10).
class TfrmKovraChanges : public TKovraTransformDialog {
public:
    TfrmKovraChanges(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent = nullptr);
    // Percentage change, differences, growth rate.
    QRadioButton* Kind(int AIndex) const { return FKinds[AIndex]; }
    QRadioButton* OverAYearButton() const { return FOverAYear; }
    QRadioButton* PeriodOnPeriodButton() const { return FPeriodOnPeriod; }
    QSpinBox* NumberEdit() const { return FNumber; }
    QComboBox* BaseBox() const { return FBase; }
    QCheckBox* AnnualRateBox() const { return FAnnualRate; }
    QCheckBox* LimitOneYearBox() const { return FLOY; }
    QLabel* InfoLabel() const { return FInfo; }
    TKovraChangesChoice Choice() const;

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;

private:
    void clicked();

    QLabel* FInfo = nullptr;
    QRadioButton* FKinds[3] = {};
    QRadioButton* FOverAYear = nullptr;
    QRadioButton* FPeriodOnPeriod = nullptr;
    QSpinBox* FNumber = nullptr;
    QComboBox* FBase = nullptr;
    QCheckBox* FAnnualRate = nullptr;
    QCheckBox* FLOY = nullptr;
};

// Sums (11 to 14, 50).
class TfrmKovraSums : public TKovraTransformDialog {
public:
    TfrmKovraSums(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent = nullptr);
    // Moving average, rolling sum, accumulate, capitalize, accumulated average.
    QRadioButton* Kind(int AIndex) const { return FKinds[AIndex]; }
    QSpinBox* PeriodsEdit() const { return FPeriods; }
    QCheckBox* OnlyThisYearBox() const { return FOnlyThisYear; }
    QLineEdit* InitialEdit() const { return FInitial; }
    QLineEdit* RateEdit() const { return FRate; }
    QLabel* InfoLabel() const { return FInfo; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;
    bool CheckInput() override;

private:
    TKovraSumsKind chosen() const;
    void kindClicked();

    QLabel* FInfo = nullptr;
    QRadioButton* FKinds[5] = {};
    QSpinBox* FPeriods = nullptr;
    QCheckBox* FOnlyThisYear = nullptr;
    QLineEdit* FInitial = nullptr;
    QLineEdit* FRate = nullptr;
};

// Smoothing (15, 17, 18).
class TfrmKovraSmoothing : public TKovraTransformDialog {
public:
    TfrmKovraSmoothing(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                       QWidget* AParent = nullptr);
    // Centre moving average, exponential smoothing, seasonal adjustment.
    QRadioButton* Kind(int AIndex) const { return FKinds[AIndex]; }
    QLineEdit* PeriodsEdit() const { return FPeriods; }
    QLineEdit* AlphaEdit() const { return FAlpha; }
    QLabel* InfoLabel() const { return FInfo; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;
    bool CheckInput() override;

private:
    TKovraSmoothingKind chosen() const;
    void kindClicked();

    QLabel* FInfo = nullptr;
    QRadioButton* FKinds[3] = {};
    QLineEdit* FPeriods = nullptr;
    QLineEdit* FAlpha = nullptr;
};

// Index (19).
class TfrmKovraIndex : public TKovraTransformDialog {
public:
    TfrmKovraIndex(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent = nullptr);
    TSpinDatePicker* SpinDP() const { return FSpinDP; }
    QLineEdit* BaseValueEdit() const { return FBaseValue; }
    QSpinBox* PeriodsEdit() const { return FPeriods; }
    QLabel* UnitLabel() const { return FUnit; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;
    bool CheckInput() override;

private:
    TSpinDatePicker* FSpinDP = nullptr;
    QLineEdit* FBaseValue = nullptr;
    QSpinBox* FPeriods = nullptr;
    QLabel* FUnit = nullptr;
};

// Extract Sample (29).
class TfrmKovraSeriesES : public TKovraTransformDialog {
public:
    TfrmKovraSeriesES(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                      QWidget* AParent = nullptr);
    TSpinDatePicker* BeginSpinDP() const { return FBegin; }
    TSpinDatePicker* EndSpinDP() const { return FEnd; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;

private:
    TSpinDatePicker* FBegin = nullptr;
    TSpinDatePicker* FEnd = nullptr;
};

// Math Functions (20 to 25).
class TfrmKovraMathFuncs : public TKovraTransformDialog {
public:
    TfrmKovraMathFuncs(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                       QWidget* AParent = nullptr);
    // The button of operation 20 + AIndex.
    QRadioButton* Function(int AIndex) const { return FFunctions[AIndex]; }
    QLabel* InfoLabel() const { return FInfo; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;

private:
    int chosen() const;

    QLabel* FInfo = nullptr;
    QRadioButton* FFunctions[6] = {};
};

// Lag (26).
class TfrmKovraSeriesLag : public TKovraTransformDialog {
public:
    TfrmKovraSeriesLag(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                       QWidget* AParent = nullptr);
    QSpinBox* ValueEdit() const { return FValue; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;

private:
    QSpinBox* FValue = nullptr;
};

// k-Constant (42 to 46).
class TfrmKovraKConstant : public TKovraTransformDialog {
public:
    TfrmKovraKConstant(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                       QWidget* AParent = nullptr);
    QRadioButton* Operation(int AIndex) const { return FOperations[AIndex]; }
    QLineEdit* ConstantEdit() const { return FConstant; }
    QLabel* InfoLabel() const { return FInfo; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;
    bool CheckInput() override;

private:
    int chosen() const;
    // The typed constant as the text the formula keeps and the number
    // (read in the user's locale or with a decimal point).
    std::string constantText() const;

    QLabel* FInfo = nullptr;
    QRadioButton* FOperations[5] = {};
    QLineEdit* FConstant = nullptr;
};

// Fill Gaps (27).
class TfrmKovraSeriesFillGaps : public TKovraTransformDialog {
public:
    TfrmKovraSeriesFillGaps(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                            QWidget* AParent = nullptr);
    // Previous, linear, next, ascending.
    QRadioButton* Method(int AIndex) const { return FMethods[AIndex]; }
    QCheckBox* OmitWeekendBox() const { return FOmitWE; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;

private:
    QRadioButton* FMethods[4] = {};
    QCheckBox* FOmitWE = nullptr;
};

// Replace Observations (28).
class TfrmKovraSeriesRepObs : public TKovraTransformDialog {
public:
    TfrmKovraSeriesRepObs(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                          QWidget* AParent = nullptr);
    QLineEdit* ValueEdit() const { return FValue; }
    QLineEdit* ReplaceEdit() const { return FReplace; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;
    bool CheckInput() override;

private:
    QLineEdit* FValue = nullptr;
    QLineEdit* FReplace = nullptr;
};

// Round (31).
class TfrmKovraSeriesRound : public TKovraTransformDialog {
public:
    TfrmKovraSeriesRound(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                         QWidget* AParent = nullptr);
    QSpinBox* DecimalsEdit() const { return FDecimals; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;

private:
    QSpinBox* FDecimals = nullptr;
};

// Normalize (35, 36).
class TfrmKovraSeriesNor : public TKovraTransformDialog {
public:
    TfrmKovraSeriesNor(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                       QWidget* AParent = nullptr);
    QRadioButton* MinMaxButton() const { return FMinMax; }
    QRadioButton* MeanStdButton() const { return FMeanStd; }
    QLineEdit* MinEdit() const { return FMin; }
    QLineEdit* MaxEdit() const { return FMax; }
    QLabel* InfoLabel() const { return FInfo; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;
    bool CheckInput() override;

private:
    void radioClicked();

    QLabel* FInfo = nullptr;
    QRadioButton* FMinMax = nullptr;
    QRadioButton* FMeanStd = nullptr;
    QLineEdit* FMin = nullptr;
    QLineEdit* FMax = nullptr;
};

// The dialogs that take a Y series from the work file's series of the same
// frequency class, one after the other when "Sequential" is ticked.
class TKovraYListDialog : public TKovraTransformDialog {
public:
    QComboBox* YSeriesBox() const { return FYSeries; }
    QCheckBox* SequentialBox() const { return FSeq; }
    // The Y series chosen, or null.
    TZrKovraWorkfileSeries* ChosenY() const;

protected:
    TKovraYListDialog(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent);
    // Fills the list with the series of AGiven's class but AExcluded; an
    // edit chooses the stored Y identity.
    void fillYList(const TZrKovraWorkfileSeries* AGiven, const TZrKovraWorkfileSeries* AExcluded);
    // The Y for the next series filled: the chosen entry, or in sequential
    // mode the entry after it by the number filled so far; null past the end.
    TZrKovraWorkfileSeries* nextY();
    void resetSequence() { FCount = 0; }
    bool beforeFill() override;

    QComboBox* FYSeries = nullptr;
    QCheckBox* FSeq = nullptr;

private:
    int FCount = 0;
};

// Y Series (37 to 41).
class TfrmKovraYSeries : public TKovraYListDialog {
public:
    TfrmKovraYSeries(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent = nullptr);
    QRadioButton* Operation(int AIndex) const { return FOperations[AIndex]; }
    QLabel* InfoLabel() const { return FInfo; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;
    bool FillNew(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;

private:
    int chosen() const;
    void changed();

    const TZrKovraWorkfileSeries* FSelSeries = nullptr;
    QLabel* FInfo = nullptr;
    QRadioButton* FOperations[5] = {};
};

// Update X with Y (33).
class TfrmKovraSeriesUXWY : public TKovraYListDialog {
public:
    TfrmKovraSeriesUXWY(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                        QWidget* AParent = nullptr);
    QCheckBox* ObsFromBox() const { return FObsFrom; }
    TSpinDatePicker* SpinDP() const { return FSpinDP; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;
    bool FillNew(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;

private:
    void fillWith(const TZrKovraWorkfileSeries* AY, const TZrKovraWorkfileSeries& AReference,
                  TZrKovraWorkfileSeries& ASeries);

    QCheckBox* FObsFrom = nullptr;
    TSpinDatePicker* FSpinDP = nullptr;
};

// Splice X onto Y (34).
class TfrmKovraSeriesSXOY : public TKovraYListDialog {
public:
    TfrmKovraSeriesSXOY(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                        QWidget* AParent = nullptr);

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;
    bool FillNew(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;
};

// Calculate Selected (48, 49): one series for the whole selection.
class TfrmKovraSumSelected : public TKovraTransformDialog {
public:
    TfrmKovraSumSelected(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                         QWidget* AParent = nullptr);
    QRadioButton* SumButton() const { return FSum; }
    QRadioButton* AverageButton() const { return FAverage; }
    QCheckBox* UseNullBox() const { return FUseNull; }
    QCheckBox* OmitNullBox() const { return FOmitNull; }
    QLabel* InfoLabel() const { return FInfo; }
    // The identities of the usable selected series, in selection order, and
    // whether their units differ.
    static std::vector<std::string> CollectSelection(TWorkFileTreeView& AView, bool* ADifferentUnits);

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;
    bool wholeSelection() const override { return true; }

private:
    void clicked();

    std::vector<std::string> FIdentities;
    bool FDifferentUnits = false;
    QLabel* FInfo = nullptr;
    QRadioButton* FSum = nullptr;
    QRadioButton* FAverage = nullptr;
    QCheckBox* FUseNull = nullptr;
    QCheckBox* FOmitNull = nullptr;
};

// Reference series (47).
class TfrmKovraRef : public TKovraTransformDialog {
public:
    TfrmKovraRef(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent = nullptr);
    QLabel* InfoLabel() const { return FInfo; }

protected:
    void FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) override;

private:
    QLabel* FInfo = nullptr;
};

// The dialog of a work-file action (TKovraWorkFileAction), or none where
// the action has no dialog here.
std::unique_ptr<TKovraTransformDialog> MakeKovraTransformDialog(int AAction, TWorkFileTreeView& AWorkFileView,
                                                                TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent);

}  // namespace kovra
