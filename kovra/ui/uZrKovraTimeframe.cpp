/*
 * Shows and edits the session's time frame as four mutually exclusive choices, each radio button
 * beside the editors it uses. UpdateUI copies a TZrKovraState into the widgets and SaveState
 * copies them back, so the widgets hold the pending edit in between. The dialog loads the state
 * each time it is shown and stores it only on OK. User edits inside the frame also mark the main
 * frame's graph data dirty, once a grid is attached. BindTimeFrameValue attaches that grid and
 * presets the pickers' dates and frequency.
 */
#include "kovra/ui/uZrKovraTimeframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "core/format/ZrFormat.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/ui/IKovraMainFrame.h"
#include "kovra/ui/ZrKovraControls.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraSpinDP.h"
#include "kovra/ui/ZrKovraUi.h"

namespace kovra {

namespace {

QString timeframeText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

// "YYYY-mm" or "mmm-YYYY": the monthly long form of the interface language.
std::string timeframeMonth(int ADay) { return FormatDateByFreq(TZrKovraFreqType::ftMonthly, ADay); }

}  // namespace

TframeTimeFrame::TframeTimeFrame(QWidget* AParent) : QWidget(AParent) {
    setObjectName(QStringLiteral("frameTimeFrame"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    GBSamplePeriod = new QGroupBox(this);
    outer->addWidget(GBSamplePeriod);
    auto* grid = new QGridLayout(GBSamplePeriod);
    RBFullPeriod = new QRadioButton(GBSamplePeriod);
    RBFullPeriod->setObjectName(QStringLiteral("RBFullPeriod"));
    // The four radio buttons share this group box as parent, which makes Qt keep them exclusive.
    // Checking one here means SaveState finds a choice even if UpdateUI was never called.
    RBFullPeriod->setChecked(true);
    RBLastObs = new QRadioButton(GBSamplePeriod);
    RBLastObs->setObjectName(QStringLiteral("RBLastObs"));
    SELO = new QSpinBox(GBSamplePeriod);
    SELO->setObjectName(QStringLiteral("SELO"));
    SELO->setRange(1, 1000000);
    SELO->setValue(24);
    CBLastType = new QComboBox(GBSamplePeriod);
    CBLastType->setObjectName(QStringLiteral("CBLastType"));
    // The six entries start blank because UpdateUILanguage only renames existing items. They must
    // exist before it runs, since setItemText does nothing for an index that has no item.
    CBLastType->addItems({QString(), QString(), QString(), QString(), QString(), QString()});
    RBObsFrom = new QRadioButton(GBSamplePeriod);
    RBObsFrom->setObjectName(QStringLiteral("RBObsFrom"));
    RBObsBetween = new QRadioButton(GBSamplePeriod);
    RBObsBetween->setObjectName(QStringLiteral("RBObsBetween"));
    LblAnd = new QLabel(GBSamplePeriod);
    FObsFrom = new TSpinDatePicker(GBSamplePeriod);
    FObsFrom->setObjectName(QStringLiteral("ObsFrom"));
    FObsStart = new TSpinDatePicker(GBSamplePeriod);
    FObsStart->setObjectName(QStringLiteral("ObsStart"));
    FObsEnd = new TSpinDatePicker(GBSamplePeriod);
    FObsEnd->setObjectName(QStringLiteral("ObsEnd"));
    // Quarterly matches the initial HighestFreqType, so the pickers and that field agree until
    // BindTimeFrameValue or UpdateUI applies another frequency.
    for (TSpinDatePicker* p : {FObsFrom, FObsStart, FObsEnd}) {
        p->SetFrequency(TZrKovraFreqType::ftQuarterly);
        p->setFixedWidth(90);
    }
    grid->addWidget(RBFullPeriod, 0, 0, 1, 3);
    grid->addWidget(RBLastObs, 1, 0);
    grid->addWidget(SELO, 1, 1);
    grid->addWidget(CBLastType, 1, 2);
    grid->addWidget(RBObsFrom, 2, 0);
    grid->addWidget(FObsFrom, 2, 1);
    grid->addWidget(RBObsBetween, 3, 0);
    grid->addWidget(FObsStart, 3, 1);
    grid->addWidget(LblAnd, 4, 0, Qt::AlignRight);
    grid->addWidget(FObsEnd, 4, 1);
    // The clicked signal comes from user action and not from setChecked, so selecting a button in
    // UpdateUI does not run this handler.
    for (QRadioButton* b : {RBFullPeriod, RBLastObs, RBObsFrom, RBObsBetween})
        connect(b, &QRadioButton::clicked, this, [this] { RBFullPeriodClick(); });
    // Unlike clicked, valueChanged also fires when code changes the number. Connecting after
    // setValue(24) keeps the initial value from reaching the handler.
    connect(SELO, qOverload<int>(&QSpinBox::valueChanged), this, [this] { SELOClick(); });
    for (TSpinDatePicker* p : {FObsFrom, FObsStart, FObsEnd})
        connect(p->Editor(), &QLineEdit::textChanged, this, [this] { SELOClick(); });
    UpdateUILanguage();
    updateEnabling();
}

// Enables just the editors of the checked button; the start and end pickers go together. UpdateUI
// has to call this itself, because its setChecked calls do not reach the click handler.
void TframeTimeFrame::updateEnabling() {
    SELO->setEnabled(RBLastObs->isChecked());
    CBLastType->setEnabled(RBLastObs->isChecked());
    FObsFrom->setEnabled(RBObsFrom->isChecked());
    FObsStart->setEnabled(RBObsBetween->isChecked());
    FObsEnd->setEnabled(RBObsBetween->isChecked());
}

// Serves all four radio buttons. DataGrid stays null until someone attaches a grid, and the frame
// then works as a plain editor that notifies nobody.
void TframeTimeFrame::RBFullPeriodClick() {
    updateEnabling();
    if (DataGrid != nullptr && DataGrid->MainFrame != nullptr)
        DataGrid->MainFrame->SetIsGraphDataDirty(true);
}

// Shared by the count box and the three date editors. The chosen kind of period is unchanged here,
// so enabling needs no update.
void TframeTimeFrame::SELOClick() {
    if (DataGrid != nullptr && DataGrid->MainFrame != nullptr)
        DataGrid->MainFrame->SetIsGraphDataDirty(true);
}

void TframeTimeFrame::UpdateUILanguage() {
    GBSamplePeriod->setTitle(timeframeText("样本区间", "Sample Period"));
    RBFullPeriod->setText(timeframeText("全部区间", "Full &Period"));
    RBLastObs->setText(timeframeText("最后", "&Last"));
    RBObsFrom->setText(timeframeText("观察值开始于", "Observations &from"));
    RBObsBetween->setText(timeframeText("观察值位于", "Observations &between"));
    LblAnd->setText(timeframeText("和", "&and"));
    // The row order is part of the data: the combo index is cast to and from the state's LastType.
    // Index 2 shows "quarters" and is saved as enum value 2, so reordering rows would change the
    // meaning of stored states.
    static const char* const kUnits[6][2] = {{"观察值", "Observations"}, {"年", "years"}, {"季度", "quarters"},
                                             {"月", "months"},           {"周", "weeks"}, {"日", "days"}};
    for (int i = 0; i < 6; ++i)
        CBLastType->setItemText(i, timeframeText(kUnits[i][0], kUnits[i][1]));
    SetFrameFontByLanguage(this);
}

// Loads only the editors that belong to the state's period type. The other date pickers keep their
// dates, so a preset made by BindTimeFrameValue survives for the choices the state does not use.
void TframeTimeFrame::UpdateUI(const TZrKovraState& AState) {
    FThread.check();
    using P = TZrKovraTimeFramePeriodType;
    // Puts the unit back to the first entry for the kinds that have none; the last-observations
    // case below replaces it.
    CBLastType->setCurrentIndex(0);
    switch (AState.TFPeriodType) {
        case P::ptFullPeriod:
            RBFullPeriod->setChecked(true);
            break;
        case P::ptLastObs:
            RBLastObs->setChecked(true);
            // The spin box limits the number to 1 to 1000000. A state with LastObs 0 is shown as
            // 1, and saving the frame then stores 1.
            SELO->setValue(AState.LastObs);
            CBLastType->setCurrentIndex(static_cast<int>(AState.LastType));
            break;
        case P::ptObsFrom:
            RBObsFrom->setChecked(true);
            FObsFrom->SetValue(AState.ObsFrom);
            break;
        case P::ptObsBetween:
            RBObsBetween->setChecked(true);
            // The state has one ObsFrom field for both dated kinds. It goes to a different picker
            // depending on the kind.
            FObsStart->SetValue(AState.ObsFrom);
            FObsEnd->SetValue(AState.ObsTo);
            break;
    }
    const TZrKovraGridModel* grid = DataGrid != nullptr ? &DataGrid->Model() : nullptr;
    if (grid != nullptr && grid->CheckHasData()) {
        // Replaces the plain caption set by UpdateUILanguage with one that includes the grid's
        // first and last month. A later UpdateUILanguage call drops the months again until
        // UpdateUI runs.
        RBFullPeriod->setText(QString::fromStdString(
            IsChineseUI()
                ? "全部时间区间(" + timeframeMonth(grid->StartDate) + " 到 " + timeframeMonth(grid->EndDate) + ")"
                : "Full &period(" + timeframeMonth(grid->StartDate) + " to " + timeframeMonth(grid->EndDate) + ")"));
    } else {
        RBFullPeriod->setText(timeframeText("全部时间区间", "Full &period"));
    }
    for (TSpinDatePicker* p : {FObsFrom, FObsStart, FObsEnd})
        p->SetFrequency(HighestFreqType);
    updateEnabling();
}

// Tests the buttons in turn, and the final branch stands for the between choice. Both dated
// branches write ObsFrom, so going from one kind to the other replaces the earlier start date.
void TframeTimeFrame::SaveState(TZrKovraState& AState) const {
    using P = TZrKovraTimeFramePeriodType;
    if (RBFullPeriod->isChecked()) {
        AState.TFPeriodType = P::ptFullPeriod;
    } else if (RBLastObs->isChecked()) {
        AState.TFPeriodType = P::ptLastObs;
        AState.LastObs = SELO->value();
        // A combo box without a selection reports index -1, which is stored as 0, the first unit.
        // The upper bound 5 matches the six entries and must grow with them.
        AState.LastType = static_cast<TZrKovraTimeFrameLastType>(std::clamp(CBLastType->currentIndex(), 0, 5));
    } else if (RBObsFrom->isChecked()) {
        AState.TFPeriodType = P::ptObsFrom;
        AState.ObsFrom = static_cast<TKovraDay>(FObsFrom->Value());
    } else {
        AState.TFPeriodType = P::ptObsBetween;
        AState.ObsFrom = static_cast<TKovraDay>(FObsStart->Value());
        AState.ObsTo = static_cast<TKovraDay>(FObsEnd->Value());
    }
}

TfrmKovraTimeframe::TfrmKovraTimeframe(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("frmKovraTimeframe"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    FFrame = new TframeTimeFrame(this);
    layout->addWidget(FFrame);
    CBUFNGAT = new QCheckBox(this);
    CBUFNGAT->setObjectName(QStringLiteral("CBUFNGAT"));
    layout->addWidget(CBUFNGAT);
    // Both button pointers are null until this call fills them in, so the connections below have
    // to come after it.
    layout->addLayout(KovraOkCancelRow(this, "btnOK", btnOK, BtnCancel));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reloads from State at each showing, so edits left behind by Cancel do not reappear when the
// dialog is reused.
void TfrmKovraTimeframe::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    setWindowTitle(timeframeText("设置日期", "Timeframe"));
    btnOK->setText(timeframeText("确定(&O)", "&OK"));
    BtnCancel->setText(timeframeText("取消(&C)", "&Cancel"));
    CBUFNGAT->setText(timeframeText("默认配置", "Use for &new graphs and tables"));
    SetFormFontByLanguage(this);
    // Must run before UpdateUI, which puts the dated caption on the full-period button; the other
    // way round this call would overwrite it.
    FFrame->UpdateUILanguage();
    if (State != nullptr)
        FFrame->UpdateUI(*State);
}

void TfrmKovraTimeframe::btnOKClick() {
    FThread.check();
    // Commit runs on all three pickers, whichever period is chosen, before SaveState reads their
    // values.
    for (TSpinDatePicker* p : {FFrame->ObsFrom(), FFrame->ObsStart(), FFrame->ObsEnd()})
        p->Commit();
    if (State != nullptr)
        FFrame->SaveState(*State);
    // The profile gets the same choice through a second SaveState, independently of whether a
    // session state is set.
    if (CBUFNGAT->isChecked() && UserProfile != nullptr)
        FFrame->SaveState(*UserProfile);
    accept();
}

// Leaves the chosen radio button alone and sets dates for every dated choice. When the dialog is
// shown afterwards, UpdateUI overrides the pickers its state uses.
void BindTimeFrameValue(TZrKovraDataGrid& AGrid, TframeTimeFrame& AFrame, TZrKovraFreqType* AWorkFileHighest) {
    AFrame.DataGrid = &AGrid;
    const TZrKovraGridModel& g = AGrid.Model();
    const bool empty = g.DisplayDateList.empty();
    // The emptiness test comes first because back() on an empty list is undefined. Without display
    // dates, the start and end are both today.
    const int last = empty ? KovraToday() : g.DisplayDateList.back().Date;
    const int from = empty ? KovraToday() : KovraTimeFramePresetFrom(last);
    // The series pointer is tested as well as the data, so the grid is asked for its highest
    // frequency only when it has such a series.
    if (g.CheckHasData() && g.HighestFrequencySeries != nullptr)
        AFrame.HighestFreqType = g.HighestFrequency();
    else if (AWorkFileHighest != nullptr)
        AFrame.HighestFreqType = *AWorkFileHighest;
    for (TSpinDatePicker* p : {AFrame.ObsFrom(), AFrame.ObsStart(), AFrame.ObsEnd()})
        p->SetFrequency(AFrame.HighestFreqType);
    AFrame.ObsFrom()->SetValue(from);
    AFrame.ObsStart()->SetValue(from);
    AFrame.ObsEnd()->SetValue(last);
}

}  // namespace kovra
