/*
 * Asks how many observations to add after or before a series, or which date range it should cover.
 * The caller sets State, UserProfile, the frequency, the current range and IsInit before showing
 * the dialog; showEvent fills the controls from them. OK writes the choice to the NewObsTF fields,
 * stores the settings and accepts, after which the caller reads the fields. Cancel changes none of
 * them.
 */
#include "kovra/ui/ufrmKovraCustomNewObsDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/ui/ZrKovraControls.h"
#include "kovra/ui/ZrKovraSpinDP.h"
#include "kovra/ui/ZrKovraUi.h"

namespace kovra {

namespace {

QString newObsText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

}  // namespace

TfrmKovraCustomNewObsDlg::TfrmKovraCustomNewObsDlg(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("TfrmKovraCustomNewObsDlg"));
    auto* layout = new QVBoxLayout(this);
    grpSamplePeriod = new QGroupBox(this);
    auto* grid = new QGridLayout(grpSamplePeriod);
    // All three radio buttons share the group box as parent, which makes Qt treat them as mutually
    // exclusive.
    const auto radio = [this](const char* AName) {
        auto* r = new QRadioButton(grpSamplePeriod);
        r->setObjectName(QString::fromLatin1(AName));
        return r;
    };
    const auto spin = [this](const char* AName) {
        auto* s = new QSpinBox(grpSamplePeriod);
        s->setObjectName(QString::fromLatin1(AName));
        // A spin box stops at 99 by default and would cut larger saved counts down to that.
        s->setRange(0, 100000);
        return s;
    };
    rbLast = radio("rbLast");
    seLast = spin("seLast");
    lblObs1 = new QLabel(grpSamplePeriod);
    rbBefore = radio("rbBefore");
    seBefore = spin("seBefore");
    lblObs2 = new QLabel(grpSamplePeriod);
    rbBetween = radio("rbBetween");
    FBeginDatePicker = new TSpinDatePicker(grpSamplePeriod);
    FBeginDatePicker->setObjectName(QStringLiteral("FBeginDatePicker"));
    LblAnd = new QLabel(grpSamplePeriod);
    FEndDatePicker = new TSpinDatePicker(grpSamplePeriod);
    FEndDatePicker->setObjectName(QStringLiteral("FEndDatePicker"));
    grid->addWidget(rbLast, 0, 0);
    grid->addWidget(seLast, 0, 1);
    grid->addWidget(lblObs1, 0, 2);
    grid->addWidget(rbBefore, 1, 0);
    grid->addWidget(seBefore, 1, 1);
    grid->addWidget(lblObs2, 1, 2);
    grid->addWidget(rbBetween, 2, 0);
    grid->addWidget(FBeginDatePicker, 2, 1);
    grid->addWidget(LblAnd, 2, 2);
    grid->addWidget(FEndDatePicker, 2, 3);
    layout->addWidget(grpSamplePeriod);
    chkDefault = new QCheckBox(this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    layout->addWidget(chkDefault);
    layout->addLayout(KovraOkCancelRow(this, "btnOK", btnOK, btnCancel, "btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmKovraCustomNewObsDlg::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    setWindowTitle(newObsText("扩充样本", "Expand Sample"));
    grpSamplePeriod->setTitle(newObsText("样本区间", "Sample Period"));
    rbLast->setText(newObsText("在序列后增加", "After Series Add"));
    rbBefore->setText(newObsText("在序列前增加", "Before Series Add"));
    rbBetween->setText(newObsText("观察期位于", "Observations &between"));
    LblAnd->setText(newObsText("和", "&and"));
    lblObs1->setText(newObsText("观察期", "Observations"));
    lblObs2->setText(newObsText("观察期", "Observations"));
    chkDefault->setText(newObsText("默认配置", "Use for &new graphs and tables"));
    btnOK->setText(newObsText("确定(&O)", "&OK"));
    btnCancel->setText(newObsText("取消(&C)", "&Cancel"));
    SetFormFontByLanguage(this);
    FBeginDatePicker->SetFrequency(HighestFreqType);
    FEndDatePicker->SetFrequency(HighestFreqType);
    // The caller's range goes in first; a range saved in State may replace it below.
    FBeginDatePicker->SetValue(ObsFrom);
    FEndDatePicker->SetValue(ObsTo);
    // Restores the last choice. Any type other than the two tested here selects rbLast, which is
    // also the choice when there is no State.
    if (State) {
        using T = TZrKovraCustomNewObsTFType;
        (State->CustomNewObsType == T::notObsBetween  ? rbBetween
         : State->CustomNewObsType == T::notBeforeObs ? rbBefore
                                                      : rbLast)
            ->setChecked(true);
        seBefore->setValue(State->CustomBeforeObs);
        seLast->setValue(State->CustomLastObs);
        // A range never chosen keeps the caller's.
        if (State->CustomObsFrom != 0 || State->CustomObsTo != 0) {
            // Either bound being non-zero is enough to count as a saved range, and then both
            // bounds are taken from State.
            FBeginDatePicker->SetValue(State->CustomObsFrom);
            FEndDatePicker->SetValue(State->CustomObsTo);
        }
    } else {
        rbLast->setChecked(true);
    }
    // Without IsInit only a date range can be chosen. This has to come after the State block,
    // because it overrides the radio button restored there. The disabled spin boxes keep their
    // values, which btnOKClick still stores.
    if (!IsInit) {
        for (QWidget* w : {static_cast<QWidget*>(seBefore), static_cast<QWidget*>(seLast),
                           static_cast<QWidget*>(rbBefore), static_cast<QWidget*>(rbLast)})
            w->setEnabled(false);
        rbBetween->setChecked(true);
    }
}

void TfrmKovraCustomNewObsDlg::btnOKClick() {
    // Both pickers are committed before any Value() is read, as the results and the stored
    // settings below use the same dates.
    FBeginDatePicker->Commit();
    FEndDatePicker->Commit();
    using T = TZrKovraCustomNewObsTFType;
    // Only the fields of the chosen kind are written, so the caller must look at NewObsTFType
    // first. With rbBefore and 12, the type becomes notBeforeObs and NewObsTFBefore 12, while
    // NewObsTFLast and the dates keep their earlier values.
    if (rbBetween->isChecked()) {
        NewObsTFType = T::notObsBetween;
        NewObsTFFrom = static_cast<std::uint16_t>(FBeginDatePicker->Value());
        NewObsTFTo = static_cast<std::uint16_t>(FEndDatePicker->Value());
    } else if (rbBefore->isChecked()) {
        NewObsTFType = T::notBeforeObs;
        NewObsTFBefore = seBefore->value();
    } else {
        NewObsTFType = T::notLastObs;
        NewObsTFLast = seLast->value();
    }
    // Unlike the result fields, the settings take every control's value, so the next show can
    // refill the options that were not chosen as well.
    const auto keep = [this](TZrKovraState& AState) {
        AState.CustomNewObsType = rbBetween->isChecked() ? T::notObsBetween
                                  : rbLast->isChecked()  ? T::notLastObs
                                                         : T::notBeforeObs;
        AState.CustomLastObs = seLast->value();
        AState.CustomBeforeObs = seBefore->value();
        AState.CustomObsFrom = static_cast<std::uint16_t>(FBeginDatePicker->Value());
        AState.CustomObsTo = static_cast<std::uint16_t>(FEndDatePicker->Value());
    };
    // State is optional; without it the choice is still returned in the NewObsTF fields but is not
    // remembered for the session.
    if (State)
        keep(*State);
    // The profile is changed only when the box is ticked. It passes as a TZrKovraState, so the
    // same lambda fills both.
    if (chkDefault->isChecked() && UserProfile)
        keep(*UserProfile);
    // Comes last, so that the results and settings are complete when a modal caller gets control
    // back.
    accept();
}

}  // namespace kovra
