/*
 * Builds the dialogs that derive new series from those selected in a work file tree, or change the
 * parameters of one derived series. A dialog's constructor lays out its controls, calls
 * finishLayout for the shared button row and then shows either stored parameters (edit) or
 * defaults (insert). OK runs okClicked: CheckInput may refuse, then FillSeries rewrites the edited
 * series, or the model creates nodes and hands them back to FillNew. The FillKovra functions write
 * the parameters, while the dialogs gather and check input. MakeKovraTransformDialog picks the
 * dialog for an action code.
 */
#include "kovra/ui/ZrKovraTransformDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/TypedNumber.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/ui/ZrKovraControls.h"
#include "kovra/ui/ZrKovraFrequencyDialogs.h"
#include "kovra/ui/ZrKovraSpinDP.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "kovra/ui/uZrKovraSeriesOptions.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

using TNode = TKovraWorkFileNode;

// The language is asked at the call, so a widget keeps the text of the language in force when its
// dialog was built. Both literals must be UTF-8.
QString transformText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

// The label is parented to AOwner at once, which deletes it with the dialog or group box; the
// caller still has to put it into a layout.
QLabel* makeTransformLabel(QWidget* AOwner, const char* AName, const QString& AText) {
    auto* l = new QLabel(AText, AOwner);
    l->setObjectName(QString::fromLatin1(AName));
    return l;
}

// A typed number, read by the one rule of typed numbers (the user's decimal
// mark), becomes its decimal-point form; what that rule cannot read stays as
// typed, for the dialog to refuse.
std::string kovraDialogNumberText(const QString& AText) {
    // Where the decimal mark is a comma, " 2,5 " is trimmed, read as 2.5 and returned with a
    // point. Text such as "abc" comes back trimmed but otherwise unchanged, so the
    // KovraParseNumber tests in the CheckInput methods are what turn it down.
    const QString typed = AText.trimmed();
    if (const std::optional<double> v = core::ui::ReadTypedNumber(typed))
        return KovraShortestNumberText(*v);
    return typed.toStdString();
}

}  // namespace

// --- the common part --------------------------------------------------------------

TKovraTransformDialog::TKovraTransformDialog(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                             QWidget* AParent)
    : QDialog(AParent),
      FWorkFileView(AWorkFileView),
      FState(AEditSeries ? TSeriesDlgEditState::esEdit : TSeriesDlgEditState::esInsert),
      FEditSeries(AEditSeries) {
    // The mode was settled above by whether a series was given, and the derived constructors and
    // okClicked branch on it. The view and the edited series are not owned here, so both must
    // outlive the dialog.
    SetFormFontByLanguage(this);
}

// Runs once per dialog, after the dialog's own controls are in AContent, because a widget takes a
// single top-level layout. The buttons exist only from here on, so code that touches
// OptionsButton() must follow this call. Creating them last also puts them last in the tab order,
// which follows creation order by default.
void TKovraTransformDialog::finishLayout(QLayout* AContent) {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(AContent);
    QHBoxLayout* row = KovraOkCancelRow(this, "BtnOK", FOk, FCancel);
    FOptions = new QPushButton(transformText("选项(&O)", "&Options..."), this);
    FOptions->setObjectName(QStringLiteral("BtnOptions"));
    // A push button in a QDialog is auto-default unless told otherwise, and then Enter could open
    // the options instead of confirming the dialog.
    FOptions->setAutoDefault(false);
    // Without a state there are no settings to edit. The button is set once here, so
    // optionsClicked tests the state again at the click.
    FOptions->setEnabled(FWorkFileView.Model().State != nullptr);
    row->insertWidget(0, FOptions);
    layout->addLayout(row);
    FOk->setText(transformText("确定(&O)", "&OK"));
    FCancel->setText(transformText("取消(&C)", "&Cancel"));
    connect(FOk, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { okClicked(); }); });
    // Cancel can go straight to reject because the controls hold all pending input; a series is
    // written to in okClicked alone.
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FOptions, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { optionsClicked(); }); });
}

void TKovraTransformDialog::optionsClicked() {
    TKovraWorkFileModel& model = FWorkFileView.Model();
    if (!model.State)
        return;
    // Its settings name the series that the next OK makes.
    core::ui::ExecWatched(new TfrmKovraSeriesOptions(*model.State, model.UserProfile, this));
}

// Only tells the user. It is the caller's false from CheckInput that makes okClicked return before
// accept, so the dialog stays open with the input as typed. The box borrows the window title,
// which the derived constructors set first.
void TKovraTransformDialog::tellInvalid(const char* ACn, const char* AEn, int AIcon) {
    ShowLanguageMessageBox(ACn, AEn, windowTitle().toStdString(), AIcon);
}

// One frequency for the whole selection, or ftUndated both when nothing is selected and when the
// selected series differ. Callers can't tell those two cases apart; the frequency dialog takes
// either as "direction unknown".
TZrKovraFreqType TKovraTransformDialog::commonSelectedFrequency() const {
    TKovraWorkFileModel& model = FWorkFileView.Model();
    const TZrKovraWorkfileSeries* first = model.FirstSelectedSeries();
    if (!first || model.SelectedFrequenciesDiffer())
        return TZrKovraFreqType::ftUndated;
    return static_cast<TZrKovraFreqType>(first->POrigSeriesInfo->Props.TimeFrequency);
}

// The first selected node, in the model's order, that carries a real series. Data is tested for
// null before IsFolder sees it. The result points into the model, is not owned by the caller and
// is null when only folders or nothing are selected.
TZrKovraWorkfileSeries* TKovraTransformDialog::topSelectedSeries() const {
    for (const TNode* n : FWorkFileView.Model().Nodes())
        if (n->Selected && n->Data && n->Data->POrigSeriesInfo && !TKovraWorkFileModel::IsFolder(n->Data))
            return n->Data;
    return nullptr;
}

// The order matters: input is checked before anything is written, so a refusal leaves the work
// file as it was. After that the dialog closes with accept whatever was filled, and FFilled tells
// how many series were: 0 or 1 for an edit, the model's answer for an insert.
void TKovraTransformDialog::okClicked() {
    FThread.check();
    if (!CheckInput())
        return;
    FFilled = 0;
    if (FState == TSeriesDlgEditState::esEdit) {
        // An edited series is filled from the reference it was derived from, whatever is selected
        // in the tree now. If it has no reference, nothing is written and FFilled stays 0.
        if (FEditSeries && FEditSeries->RefSeries) {
            FillSeries(*FEditSeries->RefSeries, *FEditSeries);
            FFilled = 1;
        }
    } else {
        // Must come before the first FillNew: the dialogs with a Y list restart their walk through
        // the list here, and without it a sequential fill would carry on from an earlier count.
        beforeFill();
        // The model makes the nodes and this callback writes the parameters into them. Its result
        // is FillNew's own answer, which the Y dialogs use to say that no Y is left for this
        // series. Both nodes must have Data, since it is dereferenced untested.
        const auto fill = [this](TNode* ARef, TNode* ANew) { return FillNew(*ARef->Data, *ANew->Data); };
        // A dialog that turns the whole selection into one series goes through AddNewSeries2,
        // which answers yes or no, so it counts as 1 however many series were selected. Otherwise
        // the value from AddNewSeries is taken as the count.
        if (wholeSelection())
            FFilled = FWorkFileView.Model().AddNewSeries2(fill) ? 1 : 0;
        else
            FFilled = FWorkFileView.Model().AddNewSeries(fill);
    }
    accept();
}

// --- Transform Frequency ----------------------------------------------------------

TfrmKovraTranFrequency::TfrmKovraTranFrequency(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                               QWidget* AParent)
    : TKovraTypedDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraTranFrequency"));
    setWindowTitle(transformText("改变频率", "Transform Frequency"));
    auto* content = new QVBoxLayout;
    FInfo = makeTransformLabel(this, "LblInfo", QStringLiteral("ANNUAL(series,methods(,obs))"));
    content->addWidget(FInfo);
    auto* freqRow = new QHBoxLayout;
    freqRow->addWidget(makeTransformLabel(this, "LBLNewFreq", transformText("新频率", "&New Frequency")));
    freqRow->addWidget(makeFrequencyBox(this), 1);
    freqRow->addWidget(makeTypeButton(this));
    content->addLayout(freqRow);
    FIncomplete = new QCheckBox(transformText("使用不完整周期", "Use incomplete period"), this);
    FIncomplete->setObjectName(QStringLiteral("CBIncomplete"));
    content->addWidget(FIncomplete);
    auto* group = new QGroupBox(transformText("变频运算", "Transformation Method"), this);
    group->setObjectName(QStringLiteral("GBTranMethod"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(makeTransformLabel(group, "LblAgg", transformText("降低频率", "&Aggregation")), 0, 0);
    FAggregation = new QComboBox(group);
    FAggregation->setObjectName(QStringLiteral("CBAggregation"));
    // The position in this list is the stored code: Choice saves currentIndex and the edit branch
    // sets it back. Reordering or inserting items would change the meaning of series already
    // saved, and would also break methodChanged, which knows "N'th" as index 4.
    for (const auto& [cn, en] : {std::pair{"合计值", "Total"},
                                 {"平均值", "Average"},
                                 {"第一条", "First"},
                                 {"最后一条", "Last"},
                                 {"第n条", "N'th"},
                                 {"最大值", "Biggest"},
                                 {"最小值", "Smallest"}})
        FAggregation->addItem(transformText(cn, en));
    grid->addWidget(FAggregation, 0, 1);
    grid->addWidget(makeTransformLabel(group, "lblObs", transformText("观测值", "&Obs.")), 0, 2);
    FObs = new QSpinBox(group);
    FObs->setObjectName(QStringLiteral("SEObs"));
    FObs->setRange(1, 10000);
    FObs->setValue(1);
    // Starts disabled because the first method, "Total", takes no observation number;
    // methodChanged turns it on for "N'th".
    FObs->setEnabled(false);
    grid->addWidget(FObs, 0, 3);
    grid->addWidget(makeTransformLabel(group, "LblDisAgg", transformText("提高频率", "Di&saggregation")), 1, 0);
    FDisaggregation = new QComboBox(group);
    FDisaggregation->setObjectName(QStringLiteral("CBDisaggregation"));
    // As above, the index is what is stored: 0 distributes, 1 replicates, 2 ascends. methodChanged
    // tests for index 2.
    for (const auto& [cn, en] : {std::pair{"分拆", "Distribute"}, {"复制", "Replicate"}, {"递增", "Ascending"}})
        FDisaggregation->addItem(transformText(cn, en));
    grid->addWidget(FDisaggregation, 1, 1);
    FOverYear = new QCheckBox(transformText("限于当年", "&Limit One Year"), group);
    FOverYear->setObjectName(QStringLiteral("chkOY"));
    grid->addWidget(FOverYear, 1, 2, 1, 2);
    content->addWidget(group);
    finishLayout(content);
    // finishLayout has just named the button BtnOptions; this dialog goes by a different name for
    // it, so the renaming has to come afterwards.
    OptionsButton()->setObjectName(QStringLiteral("BtnOption"));

    if (State() == TSeriesDlgEditState::esEdit) {
        // The type indexes travel as a set of four: the present ones go in as defaults, and the
        // loaded ones replace them all, not just the one for the series' own frequency. This way
        // switching the frequency box later finds a type for weekly, quarterly, semi-annual and
        // yearly alike.
        TKovraTranFrequencyChoice defaults;
        defaults.WeeklyTypeIndex = FTypes.Weekly;
        defaults.QuarterlyTypeIndex = FTypes.Quarterly;
        defaults.SemiAnnualyTypeIndex = FTypes.SemiAnnual;
        defaults.YearlyTypeIndex = FTypes.Yearly;
        const TKovraTranFrequencyChoice c = LoadKovraTranFrequency(*EditSeries(), defaults);
        FTypes.Set(TZrKovraFreqType::ftWeekly, c.WeeklyTypeIndex);
        FTypes.Set(TZrKovraFreqType::ftQuarterly, c.QuarterlyTypeIndex);
        FTypes.Set(TZrKovraFreqType::ftSemiAnnual, c.SemiAnnualyTypeIndex);
        FTypes.Set(TZrKovraFreqType::ftYearly, c.YearlyTypeIndex);
        SetNewFrequency(c.NewFreq);
        FAggregation->setCurrentIndex(c.Aggregation);
        FDisaggregation->setCurrentIndex(c.Disaggregation);
        FObs->setValue(c.Obs);
        FIncomplete->setChecked(c.UseIncomplete);
        FOverYear->setChecked(c.OverYear);
    } else {
        // Undated here, for no selection or a mixed one, makes frequencyChanged leave both method
        // boxes enabled, as no single source frequency can say which way the change goes.
        FInsertFreqType = commonSelectedFrequency();
        SetNewFrequency(TZrKovraFreqType::ftAnnual);
    }
    // Connected after the stored values are in, so that these handlers don't run on half-loaded
    // controls. The direct call to frequencyChanged at the end then brings hint, type button and
    // enabling into line once.
    connect(FrequencyBox(), &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [&] { frequencyChanged(); }); });
    connect(FAggregation, &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [&] { methodChanged(); }); });
    connect(FDisaggregation, &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [&] { methodChanged(); }); });
    frequencyChanged();
}

void TfrmKovraTranFrequency::frequencyChanged() {
    updateTypeButton();
    const TZrKovraFreqType n = NewFrequency();
    // Indexed by the frequency code, so the rows must stay in the order of TZrKovraFreqType. Row 0
    // is a filler that keeps code 1 at EVERYDAY; code 5, for example, shows the QUARTERLY hint.
    static constexpr const char* kHints[] = {"",
                                             "EVERYDAY(series,methods(,obs))",
                                             "DAILY(series,methods(,obs))",
                                             "WEEKLY(day,series,methods(,obs))",
                                             "MONTHLY(series,methods(,obs))",
                                             "QUARTERLY(month,series,methods(,obs))",
                                             "SEMIANNUAL(month,series,methods(,obs))",
                                             "YEARLY(month,series,methods(,obs))",
                                             "ANNUAL(series,methods(,obs))"};
    const int code = static_cast<int>(n);
    // The bounds match the table: a code outside 1 to 8 would read past it or show the filler, so
    // the last hint is left standing instead.
    if (code >= 1 && code <= 8)
        FInfo->setText(QString::fromLatin1(kHints[code]));
    TZrKovraFreqType from = FInsertFreqType;
    // In an edit the source is the reference series. The edited series' own frequency is the
    // result of the change, and comparing with it would give the wrong direction.
    if (State() == TSeriesDlgEditState::esEdit && EditSeries()->RefSeries && EditSeries()->RefSeries->Props())
        from = static_cast<TZrKovraFreqType>(EditSeries()->RefSeries->Props()->TimeFrequency);
    if (from != TZrKovraFreqType::ftUndated) {
        // Codes grow from fine to coarse. From monthly (4) to quarterly (5) is coarser, so
        // aggregation is offered; from monthly to weekly (3) is finer, so disaggregation is. With
        // equal codes both boxes are disabled.
        const bool finer = code<static_cast<int>(from), coarser = code> static_cast<int>(from);
        FAggregation->setEnabled(coarser);
        FDisaggregation->setEnabled(finer);
    }
    // Has to follow the enabling above, because methodChanged reads whether the two boxes are
    // enabled.
    methodChanged();
}

void TfrmKovraTranFrequency::methodChanged() {
    // The observation number belongs to "N'th" (index 4) and the one-year limit to "Ascending"
    // (index 2), each only while its own method box is in use. Picking "N'th" and then a finer
    // frequency therefore greys the number out again.
    FObs->setEnabled(FAggregation->isEnabled() && FAggregation->currentIndex() == 4);
    FOverYear->setEnabled(FDisaggregation->isEnabled() && FDisaggregation->currentIndex() == 2);
}

// Reads the controls whether enabled or not, so both an aggregation and a disaggregation index are
// handed over, along with values last set in greyed-out controls. The enabling rules guide the
// user but do not filter the result.
TKovraTranFrequencyChoice TfrmKovraTranFrequency::Choice() const {
    TKovraTranFrequencyChoice c;
    c.WeeklyTypeIndex = FTypes.Weekly;
    c.QuarterlyTypeIndex = FTypes.Quarterly;
    c.SemiAnnualyTypeIndex = FTypes.SemiAnnual;
    c.YearlyTypeIndex = FTypes.Yearly;
    c.NewFreq = NewFrequency();
    c.Aggregation = FAggregation->currentIndex();
    c.Disaggregation = FDisaggregation->currentIndex();
    c.Obs = FObs->value();
    c.UseIncomplete = FIncomplete->isChecked();
    c.OverYear = FOverYear->isChecked();
    return c;
}

void TfrmKovraTranFrequency::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    FillKovraTranFrequency(Choice(), AReference, ASeries);
}

// --- Changes --------------------------------------------------------------------------

TfrmKovraChanges::TfrmKovraChanges(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                   QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraChanges"));
    setWindowTitle(transformText("变化", "Changes"));
    auto* content = new QGridLayout;
    FInfo = makeTransformLabel(this, "LblInfo", QString());
    content->addWidget(FInfo, 0, 0, 1, 3);
    // The row number is the Kind in TKovraChangesChoice: it indexes FKinds when loading, comes
    // back from Choice and selects the hint in clicked. The three tables must keep the same order.
    static constexpr struct {
        const char *Name, *Cn, *En;
    } kKinds[] = {{"RBPerChg", "百分比变化", "Percentage &Change"},
                  {"RBDiff", "数据变化", "&Differences"},
                  {"RBGrowthRate", "对数增长率(Ln)", "&Growth Rate(Ln)"}};
    // Radio buttons with the same parent exclude one another. Two group boxes give two independent
    // choices, the kind of change and the base of comparison; with the dialog as common parent,
    // picking one would clear the other.
    auto* kinds = new QGroupBox(this);
    kinds->setObjectName(QStringLiteral("PLChangeType"));
    auto* kindsLayout = new QVBoxLayout(kinds);
    for (int i = 0; i < 3; ++i) {
        FKinds[i] = new QRadioButton(transformText(kKinds[i].Cn, kKinds[i].En), kinds);
        FKinds[i]->setObjectName(QString::fromLatin1(kKinds[i].Name));
        kindsLayout->addWidget(FKinds[i]);
    }
    content->addWidget(kinds, 1, 0, 4, 1);
    auto* bases = new QGroupBox(this);
    bases->setObjectName(QStringLiteral("Panel2"));
    auto* grid = new QGridLayout(bases);
    FOverAYear = new QRadioButton(transformText("同比", "Over a Year"), bases);
    FOverAYear->setObjectName(QStringLiteral("RBOverAYear"));
    grid->addWidget(FOverAYear, 0, 0, 1, 2);
    FPeriodOnPeriod = new QRadioButton(transformText("环比", "&Period on Period"), bases);
    FPeriodOnPeriod->setObjectName(QStringLiteral("RBPeriodOnPeriod"));
    grid->addWidget(FPeriodOnPeriod, 1, 0, 1, 2);
    grid->addWidget(makeTransformLabel(bases, "LBLPeriods", transformText("环比期数", "&Nbr of Periods")), 2, 0);
    FNumber = new QSpinBox(bases);
    FNumber->setObjectName(QStringLiteral("SENumber"));
    FNumber->setRange(1, 1000);
    grid->addWidget(FNumber, 2, 1);
    grid->addWidget(makeTransformLabel(bases, "LblBase", transformText("根据", "Based on")), 3, 0);
    FBase = new QComboBox(bases);
    FBase->setObjectName(QStringLiteral("CBBase"));
    // The item index is stored as BaseType, so the order is part of the saved data.
    FBase->addItem(transformText("时间频率", "Time Frequency"));
    FBase->addItem(transformText("非空数据", "Visible Data"));
    grid->addWidget(FBase, 3, 1);
    FAnnualRate = new QCheckBox(transformText("年化", "&Annual Rates"), bases);
    FAnnualRate->setObjectName(QStringLiteral("CBAnnualRate"));
    grid->addWidget(FAnnualRate, 4, 0, 1, 2);
    FLOY = new QCheckBox(transformText("限于当年", "&Limit One Year"), bases);
    FLOY->setObjectName(QStringLiteral("CBLOY"));
    grid->addWidget(FLOY, 5, 0, 1, 2);
    content->addWidget(bases, 1, 1, 4, 2);
    finishLayout(content);
    // For an insert the defaults are those of a freshly made TKovraChangesChoice, so they are kept
    // in that type and not repeated here. An edit replaces the whole choice.
    TKovraChangesChoice c;
    if (State() == TSeriesDlgEditState::esEdit)
        c = LoadKovraChanges(*EditSeries());
    // Kind is used as an index without a test, so it must lie in 0 to 2.
    FKinds[c.Kind]->setChecked(true);
    (c.OverAYear ? FOverAYear : FPeriodOnPeriod)->setChecked(true);
    FNumber->setValue(c.Periods);
    FBase->setCurrentIndex(c.BaseType);
    FAnnualRate->setChecked(c.AnnualRate);
    FLOY->setChecked(c.LimitOneYear);
    // A change of selection emits toggled twice, for the button going off and the one going on.
    // That does no harm, because clicked takes nothing from the signal and reads the buttons
    // afresh.
    for (QRadioButton* b : {FKinds[0], FKinds[1], FKinds[2], FOverAYear, FPeriodOnPeriod})
        connect(b, &QRadioButton::toggled, this, [this] { core::Guarded(this, [&] { clicked(); }); });
    // The buttons were set before the connections were made, so the hint and the enabling need
    // this first call.
    clicked();
}

void TfrmKovraChanges::clicked() {
    static constexpr const char* kHints[] = {"PERCENTCHG(series,periods(,isannualrate,issameyear))",
                                             "DIFFERENCE(series,periods(,isannualrate,issameyear))",
                                             "GROWTHRATE(series,periods(,isannualrate,issameyear))"};
    FInfo->setText(QString::fromLatin1(kHints[Choice().Kind]));
    // The period count, the base, the annual rate and the one-year limit apply to period-on-period
    // changes. For a change over a year they are greyed out but keep their values, so switching
    // back restores them.
    const bool onPeriod = FPeriodOnPeriod->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{FBase, FNumber, FAnnualRate, FLOY})
        w->setEnabled(onPeriod);
}

// Kind keeps its default if no button is checked. The period settings are copied even for a change
// over a year, with OverAYear telling the two cases apart for FillKovraChanges.
TKovraChangesChoice TfrmKovraChanges::Choice() const {
    TKovraChangesChoice c;
    for (int i = 0; i < 3; ++i)
        if (FKinds[i]->isChecked())
            c.Kind = i;
    c.OverAYear = FOverAYear->isChecked();
    c.BaseType = FBase->currentIndex();
    c.Periods = FNumber->value();
    c.AnnualRate = FAnnualRate->isChecked();
    c.LimitOneYear = FLOY->isChecked();
    return c;
}

void TfrmKovraChanges::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    FillKovraChanges(Choice(), AReference, ASeries);
}

// --- Sums -----------------------------------------------------------------------------

TfrmKovraSums::TfrmKovraSums(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSums"));
    setWindowTitle(transformText("求和", "Sums"));
    auto* content = new QGridLayout;
    FInfo = makeTransformLabel(this, "LBLInfo", QStringLiteral("MOVAVG(series,periods)"));
    content->addWidget(FInfo, 0, 0, 1, 2);
    // The row number is cast to TKovraSumsKind in chosen(), so the rows must follow that
    // enumeration, as must the hints in kindClicked.
    static constexpr struct {
        const char *Name, *Cn, *En;
    } kKinds[] = {{"RBMovingAverage", "移动平均值", "&Moving Average"},
                  {"RBRollingSum", "&滚动求和", "&Rolling Sum"},
                  {"RBAccumulate", "累计值", "&Accumulate"},
                  {"RBCapitalize", "现价", "&Capitalize"},
                  {"RBAccAvg", "累计平均值", "Accumulated A&verage"}};
    for (int i = 0; i < 5; ++i) {
        FKinds[i] = new QRadioButton(transformText(kKinds[i].Cn, kKinds[i].En), this);
        FKinds[i]->setObjectName(QString::fromLatin1(kKinds[i].Name));
        content->addWidget(FKinds[i], 1 + i, 0);
    }
    auto* right = new QGridLayout;
    right->addWidget(makeTransformLabel(this, "LBLPeriods", transformText("周期数", "&Periods")), 0, 0);
    FPeriods = new QSpinBox(this);
    FPeriods->setObjectName(QStringLiteral("SEPeriods"));
    FPeriods->setRange(1, 10000);
    // A year of the first selected series' periods.
    const TZrKovraWorkfileSeries* first = FWorkFileView.Model().FirstSelectedSeries();
    // With nothing selected the count falls back to 4. The spin box clamps whatever it gets to 1
    // to 10000, and in an edit of a function with a period count the stored one replaces this
    // value below.
    FPeriods->setValue(first ? GetPeriodsPerYear(static_cast<TZrKovraFreqType>(first->Props()->TimeFrequency)) : 4);
    right->addWidget(FPeriods, 0, 1);
    FOnlyThisYear = new QCheckBox(transformText("限于当年", "&Limit One Year"), this);
    FOnlyThisYear->setObjectName(QStringLiteral("CB_Acc_OnlyThisYear"));
    right->addWidget(FOnlyThisYear, 1, 0, 1, 2);
    right->addWidget(makeTransformLabel(this, "LBInitialValue", transformText("初始值", "&Initial Value")), 2, 0);
    FInitial = new QLineEdit(QStringLiteral("0"), this);
    FInitial->setObjectName(QStringLiteral("MEInitialValue"));
    right->addWidget(FInitial, 2, 1);
    right->addWidget(makeTransformLabel(this, "LBDepreciationRate", transformText("折旧率", "&Depreciation Rate")), 3,
                     0);
    FRate = new QLineEdit(QStringLiteral("0"), this);
    FRate->setObjectName(QStringLiteral("MEDepValue"));
    right->addWidget(FRate, 3, 1);
    content->addLayout(right, 1, 1, 5, 1);
    finishLayout(content);
    // Index 0, the moving average, stands for an insert and also for an edited series whose
    // function matches none of the five kinds.
    int checked = 0;
    if (State() == TSeriesDlgEditState::esEdit) {
        const TZrKovraWorkfileSeries& e = *EditSeries();
        // Finds the button by turning each kind into its function index and comparing, so the
        // mapping lives in KovraSumsFuncIndex alone and is not repeated backwards here.
        for (int i = 0; i < 5; ++i)
            if (KovraSumsFuncIndex(static_cast<TKovraSumsKind>(i)) == e.FuncIndex)
                checked = i;
        // The function index decides which parameters are read: 11 and 12 have a period count, 13
        // and 50 the one-year flag, 14 an initial value and a rate. Controls that the stored
        // function does not use keep their defaults.
        if (e.FuncIndex == 11 || e.FuncIndex == 12)
            FPeriods->setValue(e.ParamsData.APeriods());
        if (e.FuncIndex == 13 || e.FuncIndex == 50)
            FOnlyThisYear->setChecked(e.ParamsData.ARSLOY());
        if (e.FuncIndex == 14) {
            FInitial->setText(QString::fromStdString(KovraShortestNumberText(e.ParamsData.AInitialValue())));
            FRate->setText(QString::fromStdString(KovraShortestNumberText(e.ParamsData.ARate())));
        }
    }
    FKinds[checked]->setChecked(true);
    // Connected after the stored kind is checked, so loading does not run the handler; the call
    // below does it once for the final state.
    for (QRadioButton* b : FKinds)
        connect(b, &QRadioButton::toggled, this, [this] { core::Guarded(this, [&] { kindClicked(); }); });
    kindClicked();
}

// The first checked button wins. The five share the dialog as parent and so exclude one another;
// the final return covers the time before any is checked.
TKovraSumsKind TfrmKovraSums::chosen() const {
    for (int i = 0; i < 5; ++i)
        if (FKinds[i]->isChecked())
            return static_cast<TKovraSumsKind>(i);
    return TKovraSumsKind::skMovingAverage;
}

void TfrmKovraSums::kindClicked() {
    static constexpr const char* kHints[] = {"MOVING(series,periods)", "ROLLSUM(series,periods)", "ACCUMULATE(series)",
                                             "CAPITALIZE(series,initial,rate)", "ACCAVG(series)"};
    const TKovraSumsKind k = chosen();
    FInfo->setText(QString::fromLatin1(kHints[static_cast<int>(k)]));
    // Each parameter control is open just for the kinds that take it. For Capitalize, for
    // instance, the initial value and the rate are open, while the period count and the one-year
    // box are greyed out.
    FPeriods->setEnabled(k == TKovraSumsKind::skMovingAverage || k == TKovraSumsKind::skRollingSum);
    FInitial->setEnabled(k == TKovraSumsKind::skCapitalize);
    FRate->setEnabled(k == TKovraSumsKind::skCapitalize);
    FOnlyThisYear->setEnabled(k == TKovraSumsKind::skAccumulate || k == TKovraSumsKind::skAccAverage);
}

// The initial value and the rate are the dialog's free text, and they matter for Capitalize alone.
// For the other kinds, leftover text in the greyed-out edits must not block OK, and the spin box
// keeps its own number in range.
bool TfrmKovraSums::CheckInput() {
    if (chosen() != TKovraSumsKind::skCapitalize || (KovraParseNumber(kovraDialogNumberText(FInitial->text())) &&
                                                     KovraParseNumber(kovraDialogNumberText(FRate->text()))))
        return true;
    tellInvalid("无效的输入值!", "Invalid input value!");
    return false;
}

void TfrmKovraSums::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    // The two texts go through the same conversion as in CheckInput, so the text that was accepted
    // is the text that is stored. All settings are passed with the kind, including those of
    // greyed-out controls.
    FillKovraSums(chosen(), FPeriods->value(), FOnlyThisYear->isChecked(), kovraDialogNumberText(FInitial->text()),
                  kovraDialogNumberText(FRate->text()), AReference, ASeries);
}

// --- Smoothing ------------------------------------------------------------------------

TfrmKovraSmoothing::TfrmKovraSmoothing(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                       QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSmoothing"));
    setWindowTitle(transformText("修匀", "Smoothing"));
    auto* content = new QGridLayout;
    FInfo = makeTransformLabel(this, "LblInfo", QString());
    content->addWidget(FInfo, 0, 0, 1, 3);
    // The row number is cast to TKovraSmoothingKind, so this order, that of the hints in
    // kindClicked and the enumeration must agree.
    static constexpr struct {
        const char *Name, *Cn, *En;
    } kKinds[] = {{"RBCMA", "中心移动平均值", "Center Moving Average"},
                  {"RBES", "指数修匀", "&Exponential Smoothing"},
                  {"RBSeasonAdjust", "季节性调整", "&Seasonal Adjustment"}};
    for (int i = 0; i < 3; ++i) {
        FKinds[i] = new QRadioButton(transformText(kKinds[i].Cn, kKinds[i].En), this);
        FKinds[i]->setObjectName(QString::fromLatin1(kKinds[i].Name));
        content->addWidget(FKinds[i], 1 + i, 0);
    }
    content->addWidget(makeTransformLabel(this, "LbLPeriods", transformText("期数", "&Periods")), 1, 1);
    FPeriods = new QLineEdit(QStringLiteral("5"), this);
    FPeriods->setObjectName(QStringLiteral("MEPeriods"));
    // Five characters allow up to 99999 terms. The field is plain text rather than a spin box, so
    // blanks and letters can be typed and CheckInput has to deal with them.
    FPeriods->setMaxLength(5);
    content->addWidget(FPeriods, 1, 2);
    content->addWidget(makeTransformLabel(this, "LblAlpha", QStringLiteral("&Alpha(0-1)")), 2, 1);
    FAlpha = new QLineEdit(QStringLiteral("0.5"), this);
    FAlpha->setObjectName(QStringLiteral("EdAlpha"));
    content->addWidget(FAlpha, 2, 2);
    finishLayout(content);
    // Function 17 selects exponential smoothing and 18 the seasonal adjustment. Function 15 needs
    // no assignment, because the centre moving average is button 0 already; an unlisted function
    // ends up there too, with the default terms.
    int checked = 0;
    if (State() == TSeriesDlgEditState::esEdit) {
        const TZrKovraWorkfileSeries& e = *EditSeries();
        if (e.FuncIndex == 15)
            FPeriods->setText(QString::number(e.ParamsData.ATerm()));
        if (e.FuncIndex == 17) {
            checked = 1;
            FAlpha->setText(QString::fromStdString(KovraShortestNumberText(e.ParamsData.AAlpha())));
        }
        if (e.FuncIndex == 18)
            checked = 2;
    }
    FKinds[checked]->setChecked(true);
    for (QRadioButton* b : FKinds)
        connect(b, &QRadioButton::toggled, this, [this] { core::Guarded(this, [&] { kindClicked(); }); });
    kindClicked();
}

TKovraSmoothingKind TfrmKovraSmoothing::chosen() const {
    for (int i = 0; i < 3; ++i)
        if (FKinds[i]->isChecked())
            return static_cast<TKovraSmoothingKind>(i);
    return TKovraSmoothingKind::skCentreMovingAverage;
}

void TfrmKovraSmoothing::kindClicked() {
    static constexpr const char* kHints[] = {"CMOVAVG(series,terms[,weights])", "EXPSMOOTH(series,alpha)",
                                             "SEASONADJUST(series)"};
    // The seasonal adjustment takes no parameter, so for that kind both edits are greyed out.
    const TKovraSmoothingKind k = chosen();
    FInfo->setText(QString::fromLatin1(kHints[static_cast<int>(k)]));
    FPeriods->setEnabled(k == TKovraSmoothingKind::skCentreMovingAverage);
    FAlpha->setEnabled(k == TKovraSmoothingKind::skExpSmoothing);
}

// Tests only the field that the chosen kind uses, so a bad alpha does not stop a centre moving
// average. The terms are checked as typed, while alpha is first brought to decimal-point form;
// FillSeries passes both on in just the same forms.
bool TfrmKovraSmoothing::CheckInput() {
    switch (chosen()) {
        case TKovraSmoothingKind::skCentreMovingAverage:
            // Blank, zero or non-numeric terms would average nothing.
            if (KovraCentreTermsValid(FPeriods->text().toStdString()))
                return true;
            tellInvalid("无效的输入值!", "Invalid input value!");
            return false;
        case TKovraSmoothingKind::skExpSmoothing:
            if (KovraAlphaValid(kovraDialogNumberText(FAlpha->text())))
                return true;
            tellInvalid("无效的Alpha数值！", "Invalid alpha number,it must between 0 and 1!");
            return false;
        default:
            return true;
    }
}

void TfrmKovraSmoothing::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    FillKovraSmoothing(chosen(), FPeriods->text().toStdString(), kovraDialogNumberText(FAlpha->text()), AReference,
                       ASeries);
}

// --- Index ------------------------------------------------------------------------------

namespace {

// The name of a frequency's periods in the interface language.
QString kovraPeriodUnit(TZrKovraFreqType AFreq) {
    // Everyday and daily series both count in days, and yearly and annual ones both in years. Any
    // other code, undated included, gives an empty string, which leaves the unit label blank.
    switch (AFreq) {
        case TZrKovraFreqType::ftEveryday:
        case TZrKovraFreqType::ftDaily:
            return transformText("天", "Days");
        case TZrKovraFreqType::ftWeekly:
            return transformText("周", "Weeks");
        case TZrKovraFreqType::ftMonthly:
            return transformText("月", "Months");
        case TZrKovraFreqType::ftQuarterly:
            return transformText("季度", "Quarters");
        case TZrKovraFreqType::ftSemiAnnual:
            return transformText("半年", "Half-years");
        case TZrKovraFreqType::ftYearly:
        case TZrKovraFreqType::ftAnnual:
            return transformText("年", "Years");
        default:
            return {};
    }
}

// A null series, or one without properties, gives code 0 instead of being dereferenced. The
// constructors rely on this when they pass in the first selected series without testing it.
TZrKovraFreqType kovraFrequencyOf(const TZrKovraWorkfileSeries* ASeries) {
    const TKovraTreeNodeProps4* p = ASeries ? ASeries->Props() : nullptr;
    return static_cast<TZrKovraFreqType>(p ? p->TimeFrequency : 0);
}

}  // namespace

TfrmKovraIndex::TfrmKovraIndex(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraIndex"));
    setWindowTitle(transformText("指数", "Index"));
    auto* content = new QGridLayout;
    content->addWidget(makeTransformLabel(this, "lblHint", QStringLiteral("INDEX(series,date,value[,periods])")), 0, 0,
                       1, 3);
    content->addWidget(makeTransformLabel(this, "lblBaseBegin", transformText("基期", "&Base Begins")), 1, 0);
    FSpinDP = new TSpinDatePicker(this);
    FSpinDP->setObjectName(QStringLiteral("SpinDP"));
    content->addWidget(FSpinDP, 1, 1);
    content->addWidget(makeTransformLabel(this, "lblBaseValue", transformText("基点", "Base &Value")), 2, 0);
    FBaseValue = new QLineEdit(QStringLiteral("100"), this);
    FBaseValue->setObjectName(QStringLiteral("MEBaseValue"));
    // Five characters are just enough for 10000, the upper bound that the label beside the field
    // shows.
    FBaseValue->setMaxLength(5);
    content->addWidget(FBaseValue, 2, 1);
    content->addWidget(makeTransformLabel(this, "Label3", QStringLiteral("(1-10000)")), 2, 2);
    content->addWidget(makeTransformLabel(this, "lblPeriodsInBase", transformText("基期长度", "&Periods in Base")), 3,
                       0);
    FPeriods = new QSpinBox(this);
    FPeriods->setObjectName(QStringLiteral("SEPIB"));
    FPeriods->setRange(1, 1000);
    content->addWidget(FPeriods, 3, 1);
    FUnit = makeTransformLabel(this, "lblFiscalYears", QString());
    content->addWidget(FUnit, 3, 2);
    finishLayout(content);
    // The base starts at the end of the first selected series.
    const TZrKovraWorkfileSeries* first =
        State() == TSeriesDlgEditState::esEdit ? EditSeries() : FWorkFileView.Model().FirstSelectedSeries();
    // The frequency has to be set before the date: SetValue normalises the day to the frequency in
    // force, so a date set first would be rounded to everyday and then again to the real
    // frequency.
    FSpinDP->SetFrequency(kovraFrequencyOf(first));
    // An edit shows the stored base date, value and length. An insert takes the end date of the
    // first selected series; with no such series the picker stays at today's date, which its
    // constructor gave it, and the base value stays at 100.
    if (State() == TSeriesDlgEditState::esEdit) {
        FSpinDP->SetValue(static_cast<int>(EditSeries()->ParamsData.BeginDate()));
        FBaseValue->setText(QString::number(EditSeries()->ParamsData.BaseValue()));
        FPeriods->setValue(EditSeries()->ParamsData.Periods());
    } else if (first && first->Props()) {
        FSpinDP->SetValue(first->Props()->EndDate);
    }
    // Read back from the picker, so it must come after SetFrequency. The unit then agrees with the
    // frequency that the date steps in.
    core::ui::SetOutsideText(FUnit, kovraPeriodUnit(FSpinDP->Frequency()));
}

// The base value is judged as typed, without the conversion that other dialogs' numbers go
// through, and FillSeries passes on the same raw text. Whoever converts it in one place must do so
// in both.
bool TfrmKovraIndex::CheckInput() {
    if (KovraIndexBaseValid(FBaseValue->text().toStdString()))
        return true;
    tellInvalid("无效的基准数值！", "Invalid base value!");
    return false;
}

void TfrmKovraIndex::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    // Enter in the date field can press OK without the focus leaving it, so the typed text would
    // not have been read yet. Text that does not parse gives way to the last good date. When
    // several series are filled, a repeated Commit finds the same day and changes nothing.
    FSpinDP->Commit();
    FillKovraIndex(FSpinDP->Value(), FBaseValue->text().toStdString(), FPeriods->value(), AReference, ASeries);
}

// --- Extract Sample -------------------------------------------------------------------

TfrmKovraSeriesES::TfrmKovraSeriesES(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                     QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSeriesES"));
    setWindowTitle(transformText("抽取样本", "Extract Sample"));
    auto* content = new QGridLayout;
    content->addWidget(makeTransformLabel(this, "Label4", QStringLiteral("EXTRACT(series,begin,end)")), 0, 0, 1, 4);
    content->addWidget(makeTransformLabel(this, "LbLSample", transformText("样本区间", "Sample")), 1, 0, 1, 4);
    content->addWidget(makeTransformLabel(this, "LblBegin", transformText("开始时间", "&Beginning")), 2, 0);
    FBegin = new TSpinDatePicker(this);
    FBegin->setObjectName(QStringLiteral("BeginSpinDP"));
    content->addWidget(FBegin, 2, 1);
    content->addWidget(makeTransformLabel(this, "LblEnd", transformText("结束时间", "&Ending")), 2, 2);
    FEnd = new TSpinDatePicker(this);
    FEnd->setObjectName(QStringLiteral("EndSpinDP"));
    content->addWidget(FEnd, 2, 3);
    finishLayout(content);
    const TZrKovraWorkfileSeries* first =
        State() == TSeriesDlgEditState::esEdit ? EditSeries() : FWorkFileView.Model().FirstSelectedSeries();
    // Both pickers need the frequency before their dates, as SetValue normalises to it. Setting it
    // later would still normalise the day, but from one already adapted to everyday.
    FBegin->SetFrequency(kovraFrequencyOf(first));
    FEnd->SetFrequency(kovraFrequencyOf(first));
    // An edit shows the stored bounds. An insert proposes the sample that KovraDefaultSample gives
    // for the first selected series; without a selection both pickers keep today's date, so the
    // proposal is a single period.
    if (State() == TSeriesDlgEditState::esEdit) {
        FBegin->SetValue(static_cast<int>(EditSeries()->ParamsData.ABeginDate()));
        FEnd->SetValue(static_cast<int>(EditSeries()->ParamsData.AEndDate()));
    } else if (first) {
        int begin = 0, end = 0;
        KovraDefaultSample(*first, begin, end);
        FBegin->SetValue(begin);
        FEnd->SetValue(end);
    }
}

void TfrmKovraSeriesES::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    // Both dates are read from the edit lines first, for an OK pressed with Enter while one of
    // them still has the focus. The values must be fetched after these two calls.
    FBegin->Commit();
    FEnd->Commit();
    FillKovraExtract(FBegin->Value(), FEnd->Value(), AReference, ASeries);
}

// --- Math Functions -----------------------------------------------------------------

TfrmKovraMathFuncs::TfrmKovraMathFuncs(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                       QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraMathFuncs"));
    setWindowTitle(transformText("数学函数", "Math Functions"));
    auto* content = new QVBoxLayout;
    FInfo = makeTransformLabel(this, "LblInfo", QStringLiteral("LN(series)"));
    content->addWidget(FInfo);
    // The row number plus 20 is the function index that chosen() returns and that the edit branch
    // takes apart again, so rows may not be moved. The Hint column is shown when the row's button
    // goes on.
    static constexpr struct {
        const char *Name, *Cn, *En, *Hint;
    } kFunctions[] = {{"RBNaturalLog", "自然对数", "&Natural Log", "LN(series)"},
                      {"RBBase10Log", "10为底对数", "&Base 10 Log", "LOG(series)"},
                      {"RBSquareRoot", "平方根", "&Square Root", "SQRT(series)"},
                      {"RBExponential", "指数", "&Exponential", "EXP(series)"},
                      {"RBAntilog", "反对数", "&Antilog", "ANTILOG(series)"},
                      {"RBReciprocal", "倒数", "&Reciprocal", "1/series"}};
    for (int i = 0; i < 6; ++i) {
        FFunctions[i] = new QRadioButton(transformText(kFunctions[i].Cn, kFunctions[i].En), this);
        FFunctions[i]->setObjectName(QString::fromLatin1(kFunctions[i].Name));
        content->addWidget(FFunctions[i]);
        // Copying the pointer into the lambda is enough, although the handler runs long after the
        // constructor: it points to a string literal, which lasts as long as the program.
        const char* hint = kFunctions[i].Hint;
        connect(FFunctions[i], &QRadioButton::toggled, this, [this, hint](bool AOn) {
            // toggled is also sent by the button going off; ignoring that one keeps it from
            // writing its own hint over the new one.
            if (AOn)
                core::ui::SetOutsideText(FInfo, QString::fromLatin1(hint));
        });
    }
    finishLayout(content);
    // Function indexes 20 to 25 are the buttons 0 to 5: a stored 22 gives 2, the square root. An
    // index outside that span falls back to the natural logarithm instead of reaching beyond the
    // array.
    const int stored = State() == TSeriesDlgEditState::esEdit ? EditSeries()->FuncIndex - 20 : 0;
    // The hint handlers are connected by now, so checking the button also shows its hint. This is
    // why no separate first call is needed here, unlike in the dialogs that connect last.
    FFunctions[stored >= 0 && stored < 6 ? stored : 0]->setChecked(true);
}

// Returns the function index itself, 20 to 25, not the button number. The k-constant dialog's
// method of the same name returns the bare button number.
int TfrmKovraMathFuncs::chosen() const {
    for (int i = 0; i < 6; ++i)
        if (FFunctions[i]->isChecked())
            return 20 + i;
    return 20;
}

void TfrmKovraMathFuncs::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    FillKovraMathFunction(chosen(), AReference, ASeries);
}

// --- Lag --------------------------------------------------------------------------------

TfrmKovraSeriesLag::TfrmKovraSeriesLag(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                       QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSeriesLag"));
    setWindowTitle(transformText("后置", "Lag"));
    auto* content = new QVBoxLayout;
    content->addWidget(makeTransformLabel(this, "LBHint", QStringLiteral("LAG(series,periods)")));
    auto* row = new QHBoxLayout;
    row->addWidget(makeTransformLabel(
        this, "LblNumPer", transformText("区间数(+ 向后, - 向前)", "Number of &Periods(+ to lag, - to lead)")));
    FValue = new QSpinBox(this);
    FValue->setObjectName(QStringLiteral("SEValue"));
    // No bounds of its own: the whole range of a 32-bit number.
    FValue->setRange(INT_MIN, INT_MAX);
    // A new lag moves the series by one period. Negative counts are valid input and turn the lag
    // into a lead, which is why the range has to reach below zero.
    FValue->setValue(State() == TSeriesDlgEditState::esEdit ? EditSeries()->ParamsData.APeriods() : 1);
    row->addWidget(FValue);
    content->addLayout(row);
    finishLayout(content);
}

void TfrmKovraSeriesLag::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    FillKovraLag(FValue->value(), AReference, ASeries);
}

// --- k-Constant ---------------------------------------------------------------------

TfrmKovraKConstant::TfrmKovraKConstant(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                       QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraKConstant"));
    setWindowTitle(transformText("指标与常数运算", "K_Constant"));
    auto* content = new QVBoxLayout;
    FInfo = makeTransformLabel(this, "LBLInfo", QStringLiteral("series + k"));
    content->addWidget(FInfo);
    auto* group = new QGroupBox(transformText("运算", "Operation"), this);
    group->setObjectName(QStringLiteral("RGOperation"));
    auto* grid = new QGridLayout(group);
    // The row number is the operation handed to FillKovraKConstant and, plus 42, the stored
    // function index.
    static constexpr struct {
        const char *Cn, *En, *Hint;
    } kOperations[] = {{"加", "&Add", "series + k"},
                       {"减", "&Subtract", "series - k"},
                       {"乘", "&Multiply", "series * k"},
                       {"除", "&Divide", "series / k"},
                       {"乘方", "&Power", "series ^ k"}};
    for (int i = 0; i < 5; ++i) {
        FOperations[i] = new QRadioButton(transformText(kOperations[i].Cn, kOperations[i].En), group);
        // Two columns, filled row by row: button 3 lands in row 1, column 1, and button 4 alone in
        // row 2.
        grid->addWidget(FOperations[i], i / 2, i % 2);
        const char* hint = kOperations[i].Hint;
        // As with the mathematical functions, only the button going on writes the hint, and the
        // captured pointer refers to a literal that outlives the dialog.
        connect(FOperations[i], &QRadioButton::toggled, this, [this, hint](bool AOn) {
            if (AOn)
                core::ui::SetOutsideText(FInfo, QString::fromLatin1(hint));
        });
    }
    content->addWidget(group);
    auto* row = new QHBoxLayout;
    row->addWidget(makeTransformLabel(this, "lblKConstant", transformText("常数(k)", "K_Constant")));
    FConstant = new QLineEdit(QStringLiteral("0"), this);
    FConstant->setObjectName(QStringLiteral("EdKConstant"));
    row->addWidget(FConstant);
    content->addLayout(row);
    finishLayout(content);
    int stored = 0;
    if (State() == TSeriesDlgEditState::esEdit) {
        // Function indexes 42 to 46 give 0 to 4; a stored 45 becomes 3, Divide. The range test
        // below sends anything else to Add, while the stored constant is shown either way.
        stored = EditSeries()->FuncIndex - 42;
        FConstant->setText(QString::fromStdString(KovraShortestNumberText(EditSeries()->ParamsData.AKConstant())));
    }
    FOperations[stored >= 0 && stored < 5 ? stored : 0]->setChecked(true);
}

// Returns the button number, 0 to 4, with Add as the answer when none is checked. The offset of 42
// is applied when loading but not here.
int TfrmKovraKConstant::chosen() const {
    for (int i = 0; i < 5; ++i)
        if (FOperations[i]->isChecked())
            return i;
    return 0;
}

// The single source of the constant for both CheckInput and FillSeries, so the value that was
// tested is the one that is written.
std::string TfrmKovraKConstant::constantText() const { return kovraDialogNumberText(FConstant->text()); }

bool TfrmKovraKConstant::CheckInput() {
    if (KovraParseNumber(constantText()))
        return true;
    tellInvalid("无效的常数值!", "Invalid constant value!");
    return false;
}

void TfrmKovraKConstant::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    FillKovraKConstant(chosen(), constantText(), AReference, ASeries);
}

// --- Fill Gaps ----------------------------------------------------------------------

TfrmKovraSeriesFillGaps::TfrmKovraSeriesFillGaps(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                                 QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSeriesFillGaps"));
    setWindowTitle(transformText("补充区间", "Fill Gaps"));
    auto* content = new QVBoxLayout;
    content->addWidget(makeTransformLabel(this, "Label2", QStringLiteral("FILLGAPS(series,method,n)")));
    content->addWidget(
        makeTransformLabel(this, "LblFillGaps", transformText("空白区间数据补充采用", "Fill Gaps With")));
    static constexpr struct {
        const char *Name, *Cn, *En;
    } kMethods[] = {{"RBPrevObs", "前一个观测值", "&Previous Observation"},
                    {"RBLinearInter", "前后平均值", "&Linear Interpolation"},
                    {"RBNextObs", "后一个观测值", "&Next Observation"},
                    {"rbAscending", "前后递增值", "Ascending btw Prev and Next"}};
    for (int i = 0; i < 4; ++i) {
        FMethods[i] = new QRadioButton(transformText(kMethods[i].Cn, kMethods[i].En), this);
        FMethods[i]->setObjectName(QString::fromLatin1(kMethods[i].Name));
        content->addWidget(FMethods[i]);
    }
    FOmitWE = new QCheckBox(transformText("忽略周末观察点", "Omit weekend observations"), this);
    FOmitWE->setObjectName(QStringLiteral("CBOmitWE"));
    content->addWidget(FOmitWE);
    finishLayout(content);
    int checked = 0;
    if (State() == TSeriesDlgEditState::esEdit) {
        // The stored codes 0, 1 and 2 equal the button numbers, but the fourth button, ascending,
        // is stored as 4. A stored 3, or anything else outside the list, shows the previous
        // observation.
        const int stored = EditSeries()->ParamsData.AFillGapMethod();
        checked = stored == 4 ? 3 : (stored >= 0 && stored <= 2 ? stored : 0);
        FOmitWE->setChecked(EditSeries()->ParamsData.AOmitWE());
    }
    FMethods[checked]->setChecked(true);
}

void TfrmKovraSeriesFillGaps::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    // The way back from button to method. A table is needed because the button number and the
    // method's code part ways at the last button; its rows must follow kMethods in the
    // constructor.
    static constexpr TZrKovraFillGapMethod kByButton[] = {
        TZrKovraFillGapMethod::fgmPrev, TZrKovraFillGapMethod::fgmLiner, TZrKovraFillGapMethod::fgmNext,
        TZrKovraFillGapMethod::fgmAscending};
    // Starts with the first method, so there is a defined answer even if no button is checked.
    TZrKovraFillGapMethod method = kByButton[0];
    for (int i = 0; i < 4; ++i)
        if (FMethods[i]->isChecked())
            method = kByButton[i];
    FillKovraFillGaps(method, FOmitWE->isChecked(), AReference, ASeries);
}

// --- Replace Observations -------------------------------------------------------

TfrmKovraSeriesRepObs::TfrmKovraSeriesRepObs(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                             QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSeriesRepObs"));
    setWindowTitle(transformText("替换数据", "Replace Observations"));
    auto* content = new QGridLayout;
    content->addWidget(makeTransformLabel(this, "Label3", QStringLiteral("REPLACE(series,value,replacement)")), 0, 0, 1,
                       2);
    content->addWidget(makeTransformLabel(this, "LblValue", transformText("替换前数据", "Value to Replace")), 1, 0);
    FValue = new QLineEdit(this);
    FValue->setObjectName(QStringLiteral("EdValue"));
    content->addWidget(FValue, 1, 1);
    content->addWidget(makeTransformLabel(this, "LblReplace", transformText("替换后数据", "Replacement")), 2, 0);
    FReplace = new QLineEdit(this);
    FReplace->setObjectName(QStringLiteral("EdReplace"));
    content->addWidget(FReplace, 2, 1);
    finishLayout(content);
    if (State() == TSeriesDlgEditState::esEdit) {
        // The two values are stored as code page 936 text, while Qt needs Unicode, hence the
        // conversion. They are shown as stored, not reformatted as numbers, because either of them
        // may be empty.
        FValue->setText(QString::fromStdString(platform::text::cp936ToUtf8(EditSeries()->ParamsData.AValue())));
        FReplace->setText(QString::fromStdString(platform::text::cp936ToUtf8(EditSeries()->ParamsData.AReplace())));
    }
}

bool TfrmKovraSeriesRepObs::CheckInput() {
    // An empty box, or one with just spaces, is accepted in both fields; text that is there but is
    // not a number is refused. The loop stops at the first bad field, so the user gets one
    // message, not two.
    for (QLineEdit* edit : {FValue, FReplace}) {
        const std::string text = kovraDialogNumberText(edit->text());
        if (!text.empty() && !KovraParseNumber(text)) {
            tellInvalid("无效的输入值!", "Invalid input value!", miWarning);
            return false;
        }
    }
    return true;
}

void TfrmKovraSeriesRepObs::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    FillKovraReplace(kovraDialogNumberText(FValue->text()), kovraDialogNumberText(FReplace->text()), AReference,
                     ASeries);
}

// --- Round ----------------------------------------------------------------------------

TfrmKovraSeriesRound::TfrmKovraSeriesRound(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                           QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSeriesRound"));
    setWindowTitle(transformText("舍入", "Round"));
    auto* content = new QVBoxLayout;
    content->addWidget(makeTransformLabel(this, "Label4", QStringLiteral("ROUND(series,decimals)")));
    auto* row = new QHBoxLayout;
    row->addWidget(
        makeTransformLabel(this, "LblNumber", transformText("舍入的小数位", "&Number of Decimal Places to Round to ")));
    FDecimals = new QSpinBox(this);
    FDecimals->setObjectName(QStringLiteral("SEDecimals"));
    // Beyond these the evaluator keeps the value or gives zero anyway.
    FDecimals->setRange(-300, 300);
    // A new rounding starts at 0 places. The stored count comes through KovraRoundPlacesOf and is
    // clamped by the spin box to the range above, which has to be set first: the default range
    // would cut off negative counts.
    FDecimals->setValue(State() == TSeriesDlgEditState::esEdit ? KovraRoundPlacesOf(*EditSeries()) : 0);
    row->addWidget(FDecimals);
    content->addLayout(row);
    finishLayout(content);
}

void TfrmKovraSeriesRound::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    FillKovraRound(FDecimals->value(), AReference, ASeries);
}

// --- Normalize ------------------------------------------------------------------------

TfrmKovraSeriesNor::TfrmKovraSeriesNor(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                       QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSeriesNor"));
    setWindowTitle(transformText("标准化", "Normalize"));
    auto* content = new QGridLayout;
    FInfo = makeTransformLabel(this, "LblInfo", QStringLiteral("(s-MIN(s))/RANGE(s)"));
    content->addWidget(FInfo, 0, 0, 1, 2);
    FMinMax = new QRadioButton(transformText("最小值,最大值", "&Minimum,Maximum"), this);
    FMinMax->setObjectName(QStringLiteral("RBMinMax"));
    content->addWidget(FMinMax, 1, 0, 1, 2);
    FMeanStd = new QRadioButton(transformText("平均值,标准差", "Mean,&Std Deviation"), this);
    FMeanStd->setObjectName(QStringLiteral("RBSTD"));
    content->addWidget(FMeanStd, 2, 0, 1, 2);
    content->addWidget(makeTransformLabel(this, "LBLMin", transformText("最小值", "Mi&nimum")), 3, 0);
    FMin = new QLineEdit(QStringLiteral("0"), this);
    FMin->setObjectName(QStringLiteral("EdMin"));
    content->addWidget(FMin, 3, 1);
    content->addWidget(makeTransformLabel(this, "LBLMax", transformText("最大值", "Ma&ximum")), 4, 0);
    FMax = new QLineEdit(QStringLiteral("1"), this);
    FMax->setObjectName(QStringLiteral("EdMax"));
    content->addWidget(FMax, 4, 1);
    finishLayout(content);
    // This order differs from the other dialogs: a start state is set and the handlers are
    // connected before the stored one is loaded. Checking FMeanStd below then runs radioClicked by
    // signal, which changes the hint and greys out both bounds.
    FMinMax->setChecked(true);
    for (QRadioButton* b : {FMinMax, FMeanStd})
        connect(b, &QRadioButton::toggled, this, [this] { core::Guarded(this, [&] { radioClicked(); }); });
    radioClicked();
    if (State() == TSeriesDlgEditState::esEdit) {
        // Function 36 is the mean and standard deviation form, which has no bounds to load. In the
        // other case FMinMax is already checked, and just the two bounds are filled in.
        if (EditSeries()->FuncIndex == 36) {
            FMeanStd->setChecked(true);
        } else {
            FMin->setText(QString::fromStdString(KovraShortestNumberText(EditSeries()->ParamsData.AMinValue())));
            FMax->setText(QString::fromStdString(KovraShortestNumberText(EditSeries()->ParamsData.AMaxValue())));
        }
    }
}

// The bounds belong to the minimum and maximum form. Their text is kept while greyed out, so it is
// there again when the user switches back.
void TfrmKovraSeriesNor::radioClicked() {
    const bool minMax = FMinMax->isChecked();
    FInfo->setText(minMax ? QStringLiteral("(s-MIN(s))/RANGE(s)") : QStringLiteral("(s-MEAN(s))/SDSMP(s)"));
    FMin->setEnabled(minMax);
    FMax->setEnabled(minMax);
}

bool TfrmKovraSeriesNor::CheckInput() {
    // Blank or non-numeric bounds would make a series of nothing.
    if (FMeanStd->isChecked() || (KovraParseNumber(kovraDialogNumberText(FMin->text())) &&
                                  KovraParseNumber(kovraDialogNumberText(FMax->text()))))
        return true;
    tellInvalid("无效的输入值!", "Invalid input value!");
    return false;
}

void TfrmKovraSeriesNor::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    // The two forms are written by separate functions. Under mean and deviation the bounds are not
    // read at all, which fits CheckInput letting any text in them pass.
    if (FMeanStd->isChecked())
        FillKovraMeanStd(AReference, ASeries);
    else
        FillKovraMinMax(kovraDialogNumberText(FMin->text()), kovraDialogNumberText(FMax->text()), AReference, ASeries);
}

// --- the Y list -----------------------------------------------------------------------

TKovraYListDialog::TKovraYListDialog(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                     QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    // Makes the two controls that the Y dialogs share but puts them into no layout. The derived
    // constructor has to place them in its own grid and call fillYList, since where they go and
    // which series sets the frequency differ.
    FYSeries = new QComboBox(this);
    FYSeries->setObjectName(QStringLiteral("CBYSeries"));
    FSeq = new QCheckBox(transformText("连续", "Se&quential"), this);
    FSeq->setObjectName(QStringLiteral("CBSeq"));
    // Sequential means one Y after another for several new series. An edit fills a single series
    // through FillSeries, which takes ChosenY, so the box would have no effect there.
    FSeq->setEnabled(State() == TSeriesDlgEditState::esInsert);
}

// Offers the series whose frequency class equals that of AGiven, leaving out AExcluded and those
// marked IsDelReserved. The filter works on classes, not exact frequencies. A null AGiven counts
// as frequency code 0, so the list then holds the series of that code's class.
void TKovraYListDialog::fillYList(const TZrKovraWorkfileSeries* AGiven, const TZrKovraWorkfileSeries* AExcluded) {
    FYSeries->clear();
    const int cls = KovraFrequencyClass(kovraFrequencyOf(AGiven));
    for (const TNode* n : FWorkFileView.Model().Nodes()) {
        TZrKovraWorkfileSeries* s = n->Data;
        if (!s || !s->POrigSeriesInfo || s->IsDelReserved || s == AExcluded ||
            KovraFrequencyClass(kovraFrequencyOf(s)) != cls)
            continue;
        // The entry carries a bare pointer to the series as its data; ChosenY and nextY cast it
        // back. The list is not refreshed, so those series must stay alive as long as the dialog
        // does. The description is converted from code page 936 for display.
        FYSeries->addItem(QString::fromStdString(platform::text::cp936ToUtf8(FieldText(s->SeriesInfo().Description))),
                          QVariant::fromValue<void*>(s));
    }
    if (State() == TSeriesDlgEditState::esEdit) {
        // The stored Y is found by identity, as descriptions may repeat and pointers are not
        // saved. If no entry matches, the first one stays current, because a combo box selects the
        // first item added to an empty list. With several matches the last one wins.
        const std::string stored = KovraYIdentityOf(*EditSeries());
        for (int i = 0; i < FYSeries->count(); ++i)
            if (KovraIdentityOf(*static_cast<TZrKovraWorkfileSeries*>(FYSeries->itemData(i).value<void*>())) == stored)
                FYSeries->setCurrentIndex(i);
    }
}

// Null means an empty list. The result belongs to the work file, not to the caller.
TZrKovraWorkfileSeries* TKovraYListDialog::ChosenY() const {
    return FYSeries->currentIndex() < 0 ? nullptr
                                        : static_cast<TZrKovraWorkfileSeries*>(FYSeries->currentData().value<void*>());
}

bool TKovraYListDialog::beforeFill() {
    resetSequence();
    return true;
}

// Gives the Y for the next new series. Without the sequential box that is the chosen one every
// time. With it, the walk starts at the chosen entry: with five entries and index 2 current, calls
// return entries 2, 3 and 4, and then null. FCount moves on at each sequential call, so call this
// exactly once per new series.
TZrKovraWorkfileSeries* TKovraYListDialog::nextY() {
    if (FYSeries->currentIndex() < 0)
        return nullptr;
    if (!FSeq->isChecked())
        return ChosenY();
    const int at = FYSeries->currentIndex() + FCount++;
    return at < FYSeries->count() ? static_cast<TZrKovraWorkfileSeries*>(FYSeries->itemData(at).value<void*>())
                                  : nullptr;
}

// --- Y Series -----------------------------------------------------------------------

TfrmKovraYSeries::TfrmKovraYSeries(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                   QWidget* AParent)
    : TKovraYListDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraYSeries"));
    setWindowTitle(transformText("指标间运算(同频率)", "Y Series"));
    // X for the hint and for the frequency filter: the reference of an edited series, otherwise
    // the topmost selected one. It may be null, which fillYList and changed both allow for.
    FSelSeries = State() == TSeriesDlgEditState::esEdit ? EditSeries()->RefSeries : topSelectedSeries();
    auto* content = new QGridLayout;
    content->addWidget(makeTransformLabel(this, "LblYSeries", transformText("选择指标", "&Y-series")), 0, 0);
    content->addWidget(FYSeries, 0, 1);
    FInfo = makeTransformLabel(this, "LBLInfo", QStringLiteral("series + Y"));
    content->addWidget(FInfo, 1, 0, 1, 2);
    auto* group = new QGroupBox(transformText("运算", "Operation"), this);
    group->setObjectName(QStringLiteral("RGOperation"));
    auto* grid = new QGridLayout(group);
    static constexpr struct {
        const char *Cn, *En;
    } kOperations[] = {
        {"加", "&Add"}, {"减", "&Subtract"}, {"乘", "&Multiply"}, {"除", "&Divide"}, {"百分比", "&Percentage"}};
    for (int i = 0; i < 5; ++i) {
        FOperations[i] = new QRadioButton(transformText(kOperations[i].Cn, kOperations[i].En), group);
        grid->addWidget(FOperations[i], i / 2, i % 2);
    }
    content->addWidget(group, 2, 0, 1, 2);
    content->addWidget(FSeq, 3, 0, 1, 2);
    finishLayout(content);
    // The edited series is left out of its own list, so it cannot be chosen as its own Y. Filling
    // comes before the connections below, or changed would run while entries are still being
    // added.
    fillYList(FSelSeries, State() == TSeriesDlgEditState::esEdit ? EditSeries() : nullptr);
    // Function indexes 37 to 41 are the operations 0 to 4, so a stored 41 shows Percentage. Any
    // other index falls back to Add.
    const int stored = State() == TSeriesDlgEditState::esEdit ? EditSeries()->FuncIndex - 37 : 0;
    FOperations[stored >= 0 && stored < 5 ? stored : 0]->setChecked(true);
    for (QRadioButton* b : FOperations)
        connect(b, &QRadioButton::toggled, this, [this] { core::Guarded(this, [&] { changed(); }); });
    connect(FYSeries, &QComboBox::currentIndexChanged, this, [this] { core::Guarded(this, [&] { changed(); }); });
    changed();
}

int TfrmKovraYSeries::chosen() const {
    for (int i = 0; i < 5; ++i)
        if (FOperations[i]->isChecked())
            return i;
    return 0;
}

void TfrmKovraYSeries::changed() {
    const TZrKovraWorkfileSeries* y = ChosenY();
    // With an empty list there is no formula to show, and the initial "series + Y" stays.
    if (!y)
        return;
    const std::string x = FSelSeries ? KovraIdentityOf(*FSelSeries) : std::string(), yi = KovraIdentityOf(*y);
    // Four signs for five operations: the percentage, operation 4, is caught by the conditional
    // below before the array is read. With X as A and Y as B, operation 1 gives "A - B" and
    // operation 4 gives "(A * 100)/B". The pieces are joined in code page 936 and converted once,
    // as a whole.
    static constexpr const char* kSigns[] = {" + ", " - ", " * ", " / "};
    const int op = chosen();
    core::ui::SetOutsideText(
        FInfo,
        QString::fromStdString(platform::text::cp936ToUtf8(op == 4 ? "(" + x + " * 100)/" + yi : x + kSigns[op] + yi)));
}

// Runs once per new series. When the sequential walk has run out of Y entries, or the list is
// empty, it returns false before touching the new series.
bool TfrmKovraYSeries::FillNew(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    TZrKovraWorkfileSeries* y = nextY();
    if (!y)
        return false;
    // A derived series stands at least one level above its Y. If the new series came in at level 1
    // and Y is at level 2, it becomes 3; with Y at level 0 it stays at 1. The cast is there
    // because adding 1 turns the 16-bit level into an int.
    ASeries.DerivedLevel =
        std::max<std::uint16_t>(ASeries.DerivedLevel, static_cast<std::uint16_t>(y->DerivedLevel + 1));
    FillKovraYSeries(chosen(), *y, AReference, ASeries);
    return true;
}

void TfrmKovraYSeries::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    // Stands in when no Y is chosen, because FillKovraYSeries takes Y by reference and a null
    // pointer could not be passed. An edit is carried through with this blank Y, where FillNew
    // would have refused.
    TZrKovraWorkfileSeries empty;
    // ChosenY and not nextY: an edit concerns one series, and the count of the sequential walk
    // should not move.
    const TZrKovraWorkfileSeries* y = ChosenY();
    if (y)
        ASeries.DerivedLevel =
            std::max<std::uint16_t>(ASeries.DerivedLevel, static_cast<std::uint16_t>(y->DerivedLevel + 1));
    FillKovraYSeries(chosen(), y ? *y : empty, AReference, ASeries);
}

// --- Update X with Y ------------------------------------------------------------------

TfrmKovraSeriesUXWY::TfrmKovraSeriesUXWY(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                         QWidget* AParent)
    : TKovraYListDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSeriesUXWY"));
    setWindowTitle(transformText("指标合并", "Update X With Y"));
    auto* content = new QGridLayout;
    content->addWidget(makeTransformLabel(this, "Label4", QStringLiteral("UPDATE(series,Y)")), 0, 0, 1, 2);
    content->addWidget(makeTransformLabel(this, "LblYSeries", transformText("合并指标", "Y Series")), 1, 0);
    content->addWidget(FYSeries, 1, 1);
    content->addWidget(FSeq, 2, 0, 1, 2);
    FObsFrom = new QCheckBox(transformText("观测值开始于", "Observations From"), this);
    FObsFrom->setObjectName(QStringLiteral("CBObsFrom"));
    content->addWidget(FObsFrom, 3, 0);
    FSpinDP = new TSpinDatePicker(this);
    FSpinDP->setObjectName(QStringLiteral("SpinDP"));
    FSpinDP->setEnabled(false);
    content->addWidget(FSpinDP, 3, 1);
    finishLayout(content);
    const TZrKovraWorkfileSeries* given = State() == TSeriesDlgEditState::esEdit ? EditSeries() : topSelectedSeries();
    // Set before any date, so that both the default date and a stored one are normalised to the
    // frequency of the given series.
    FSpinDP->SetFrequency(kovraFrequencyOf(given));
    fillYList(given, nullptr);
    // A stored date of 0 means that no starting point was set, and the box stays clear. fillWith
    // writes the same 0 when the box is not checked, so the setting survives being saved and
    // loaded.
    if (State() == TSeriesDlgEditState::esEdit && EditSeries()->ParamsData.AYSeriesObsFrom() != 0) {
        FObsFrom->setChecked(true);
        FSpinDP->SetValue(EditSeries()->ParamsData.AYSeriesObsFrom());
        // Needed because the box was checked before the connection below exists. From then on the
        // signal keeps the picker's enabling in step with the box.
        FSpinDP->setEnabled(true);
    }
    connect(FObsFrom, &QCheckBox::toggled, FSpinDP, &QWidget::setEnabled);
}

void TfrmKovraSeriesUXWY::fillWith(const TZrKovraWorkfileSeries* AY, const TZrKovraWorkfileSeries& AReference,
                                   TZrKovraWorkfileSeries& ASeries) {
    // Takes in a date still being typed before Value is read. It also runs when the box is clear,
    // where the date is not used.
    FSpinDP->Commit();
    // No Y is written as an empty identity, which can come about through an edit with an empty
    // list; FillNew does not get this far without a Y.
    FillKovraUpdate(AY ? KovraIdentityOf(*AY) : std::string(), FObsFrom->isChecked() ? FSpinDP->Value() : 0, AReference,
                    ASeries);
}

bool TfrmKovraSeriesUXWY::FillNew(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    // Called once per new series so that the sequential walk advances by one. Without a Y left,
    // the new series is not written to and the answer is false.
    TZrKovraWorkfileSeries* y = nextY();
    if (!y)
        return false;
    fillWith(y, AReference, ASeries);
    return true;
}

void TfrmKovraSeriesUXWY::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    fillWith(ChosenY(), AReference, ASeries);
}

// --- Splice X onto Y ------------------------------------------------------------------

TfrmKovraSeriesSXOY::TfrmKovraSeriesSXOY(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                         QWidget* AParent)
    : TKovraYListDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSeriesSXOY"));
    setWindowTitle(transformText("将X连接到", "Splice X onto Y"));
    auto* content = new QGridLayout;
    content->addWidget(makeTransformLabel(this, "Label4", QStringLiteral("SPLICE(series,Y)")), 0, 0, 1, 2);
    content->addWidget(makeTransformLabel(this, "LBLYSeries", transformText("合并指标", "Y Series")), 1, 0);
    content->addWidget(FYSeries, 1, 1);
    content->addWidget(FSeq, 2, 0, 1, 2);
    finishLayout(content);
    fillYList(State() == TSeriesDlgEditState::esEdit ? EditSeries() : topSelectedSeries(), nullptr);
}

// Answers true on every path, unlike the other two Y dialogs, so the model is not told to refuse a
// series here. An empty list leaves the new series alone, while a walk that has passed the last
// entry still writes the splice, with an empty identity.
bool TfrmKovraSeriesSXOY::FillNew(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    if (FYSeries->currentIndex() < 0)
        return true;  // nothing chosen: the new series stays as copied
    // Past the end of the list in sequential mode the series splices onto nothing.
    const TZrKovraWorkfileSeries* y = nextY();
    FillKovraSplice(y ? KovraIdentityOf(*y) : std::string(), AReference, ASeries);
    return true;
}

void TfrmKovraSeriesSXOY::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    // The chosen entry, without the sequential count; an empty list stores an empty identity.
    const TZrKovraWorkfileSeries* y = ChosenY();
    FillKovraSplice(y ? KovraIdentityOf(*y) : std::string(), AReference, ASeries);
}

// --- Calculate Selected -------------------------------------------------------------

std::vector<std::string> TfrmKovraSumSelected::CollectSelection(TWorkFileTreeView& AView, bool* ADifferentUnits) {
    // The identities keep the order of the selected nodes, which is also their order in the
    // formula text. Folders, blank series and nodes without original information are passed over,
    // so the result can be shorter than the selection, or empty.
    std::vector<std::string> out;
    const char* firstUnit = nullptr;
    bool different = false;
    for (const TNode* n : AView.Model().SelectedNodes()) {
        const TZrKovraWorkfileSeries* s = n->Data;
        if (!s || !s->POrigSeriesInfo || TKovraWorkFileModel::IsFolder(s) || s->IsBlankSeries())
            continue;
        out.push_back(KovraIdentityOf(*s));
        const char* unit = s->POrigSeriesInfo->Props._Unit;
        // Comparing each unit with the first is enough: if none differs from it, they all agree.
        // The unit is compared as a fixed-size field over its full length. The pointer leads into
        // the model's own data and is used only inside this loop.
        if (!firstUnit)
            firstUnit = unit;
        else if (std::memcmp(firstUnit, unit, sizeof s->POrigSeriesInfo->Props._Unit) != 0)
            different = true;
    }
    // The flag is optional; the factory passes null because it needs nothing but the list.
    if (ADifferentUnits)
        *ADifferentUnits = different;
    return out;
}

TfrmKovraSumSelected::TfrmKovraSumSelected(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                           QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSumSelected"));
    setWindowTitle(transformText("多指标计算", "Calculate Se&lected..."));
    auto* content = new QVBoxLayout;
    FInfo = makeTransformLabel(this, "lblInfo", QString());
    FInfo->setWordWrap(true);
    content->addWidget(FInfo);
    FSum = new QRadioButton(transformText("多指标求和", "Sum Selected"), this);
    FSum->setObjectName(QStringLiteral("RBSum"));
    content->addWidget(FSum);
    FAverage = new QRadioButton(transformText("多指标求均值", "Average Selected"), this);
    FAverage->setObjectName(QStringLiteral("RBAverage"));
    content->addWidget(FAverage);
    FUseNull = new QCheckBox(transformText("空值做0处理", "Treat Null as Zero"), this);
    FUseNull->setObjectName(QStringLiteral("CBUseNull"));
    content->addWidget(FUseNull);
    FOmitNull = new QCheckBox(transformText("除时剔除空值", "Omit Null When Div"), this);
    FOmitNull->setObjectName(QStringLiteral("CBOmitNull"));
    // Dividing by the series that have a value is the default for a new average. An edit
    // overwrites this with the stored setting.
    FOmitNull->setChecked(true);
    content->addWidget(FOmitNull);
    finishLayout(content);
    // An edit takes its series from the stored text, one identity per line, and ignores the tree's
    // present selection. An insert collects them once, here, so a later change of the selection
    // would not reach the dialog.
    if (State() == TSeriesDlgEditState::esEdit) {
        const TZrKovraParamsData& p = EditSeries()->ParamsData;
        (EditSeries()->FuncIndex == 49 ? FAverage : FSum)->setChecked(true);
        FUseNull->setChecked(p.IsCalcNull());
        FOmitNull->setChecked(p.IsOmitNull());
        FIdentities = platform::text::splitLines(p.SelectedSeries());
    } else {
        FSum->setChecked(true);
        FIdentities = CollectSelection(FWorkFileView, &FDifferentUnits);
    }
    for (QRadioButton* b : {FSum, FAverage})
        connect(b, &QRadioButton::toggled, this, [this] { core::Guarded(this, [&] { clicked(); }); });
    clicked();
}

void TfrmKovraSumSelected::clicked() {
    // Leaving out empty values changes the divisor, which just an average has, so the box is
    // greyed out for a sum.
    FOmitNull->setEnabled(FAverage->isChecked());
    // The formula is built from the same identities that FillSeries stores, so the user sees what
    // will be written. It comes in code page 936 and is converted for display.
    core::ui::SetOutsideText(FInfo, QString::fromStdString(platform::text::cp936ToUtf8(
                                        KovraSumSelectedFormula(FIdentities, FAverage->isChecked()))));
}

// The reference is left unnamed because it is not used: the sum is made from FIdentities, gathered
// in the constructor, and not from any one series of the selection.
void TfrmKovraSumSelected::FillSeries(const TZrKovraWorkfileSeries&, TZrKovraWorkfileSeries& ASeries) {
    FillKovraSumSelected(FAverage->isChecked(), FIdentities, FUseNull->isChecked(), FOmitNull->isChecked(),
                         FDifferentUnits, ASeries);
}

// --- Reference series ---------------------------------------------------------------

TfrmKovraRef::TfrmKovraRef(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraRef"));
    setWindowTitle(transformText("指标复制", "Refere&nce"));
    auto* content = new QVBoxLayout;
    // Only for the label. An edit shows the stored identity, an insert that of the topmost
    // selected series; if neither gives one, the neutral "=Series" is shown.
    std::string shown;
    if (State() == TSeriesDlgEditState::esEdit)
        shown = std::string(EditSeries()->ParamsData.SelectedSeries());
    else if (const TZrKovraWorkfileSeries* top = topSelectedSeries())
        shown = KovraIdentityOf(*top);
    FInfo = makeTransformLabel(
        this, "lblInfo",
        shown.empty() ? QStringLiteral("=Series") : QString::fromStdString("=" + platform::text::cp936ToUtf8(shown)));
    content->addWidget(FInfo);
    finishLayout(content);
}

void TfrmKovraRef::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    // Uses the reference handed in, not the series named in the label, so with several selected
    // series the label shows one example and not what every copy refers to.
    FillKovraReference(AReference, ASeries);
}

// --- by action ------------------------------------------------------------------------

std::unique_ptr<TKovraTransformDialog> MakeKovraTransformDialog(int AAction, TWorkFileTreeView& AWorkFileView,
                                                                TZrKovraWorkfileSeries* AEditSeries, QWidget* AParent) {
    // The caller owns the dialog and must test for null, which is returned both for an action
    // without a dialog here and for a selection too large to sum. AEditSeries goes through
    // unchanged, and so decides between edit and insert.
    switch (AAction) {
        case waTransformFrequency:
            return std::make_unique<TfrmKovraTranFrequency>(AWorkFileView, AEditSeries, AParent);
        case waMathFunctions:
            return std::make_unique<TfrmKovraMathFuncs>(AWorkFileView, AEditSeries, AParent);
        case waLag:
            return std::make_unique<TfrmKovraSeriesLag>(AWorkFileView, AEditSeries, AParent);
        case waKConstant:
            return std::make_unique<TfrmKovraKConstant>(AWorkFileView, AEditSeries, AParent);
        case waReference:
            return std::make_unique<TfrmKovraRef>(AWorkFileView, AEditSeries, AParent);
        case waChanges:
            return std::make_unique<TfrmKovraChanges>(AWorkFileView, AEditSeries, AParent);
        case waSums:
            return std::make_unique<TfrmKovraSums>(AWorkFileView, AEditSeries, AParent);
        case waSmoothing:
            return std::make_unique<TfrmKovraSmoothing>(AWorkFileView, AEditSeries, AParent);
        case waIndex:
            return std::make_unique<TfrmKovraIndex>(AWorkFileView, AEditSeries, AParent);
        case waExtractSample:
            return std::make_unique<TfrmKovraSeriesES>(AWorkFileView, AEditSeries, AParent);
        case waYSeries:
            return std::make_unique<TfrmKovraYSeries>(AWorkFileView, AEditSeries, AParent);
        case waUpdateXWithY:
            return std::make_unique<TfrmKovraSeriesUXWY>(AWorkFileView, AEditSeries, AParent);
        case waSpliceXOntoY:
            return std::make_unique<TfrmKovraSeriesSXOY>(AWorkFileView, AEditSeries, AParent);
        case waCalculateSelected:
            // Tested before the dialog is built, so the user is told at once and not after filling
            // it in. An edit skips the test, because it works with its stored series and not with
            // the current selection.
            if (!AEditSeries && !KovraSelectionFits(TfrmKovraSumSelected::CollectSelection(AWorkFileView, nullptr))) {
                ShowLanguageMessageBox("选中的指标过多,请分几次求和!",
                                       "Too many series selected,please sum in several times!",
                                       SelectTextByLanguage("多指标计算", "Calculate Se&lected..."), miInformation);
                // The user has already been told why, so a caller need not show a message of its
                // own for this null.
                return nullptr;
            }
            return std::make_unique<TfrmKovraSumSelected>(AWorkFileView, AEditSeries, AParent);
        case waFillGaps:
            return std::make_unique<TfrmKovraSeriesFillGaps>(AWorkFileView, AEditSeries, AParent);
        case waReplaceObs:
            return std::make_unique<TfrmKovraSeriesRepObs>(AWorkFileView, AEditSeries, AParent);
        case waRound:
            return std::make_unique<TfrmKovraSeriesRound>(AWorkFileView, AEditSeries, AParent);
        case waNormalize:
            return std::make_unique<TfrmKovraSeriesNor>(AWorkFileView, AEditSeries, AParent);
        case waPeriodToDate:
            return std::make_unique<TfrmKovraSeriesP2D>(AWorkFileView, AEditSeries, AParent);
        case waChangeSample:
            return std::make_unique<TfrmKovraSeriesCS>(AWorkFileView, AEditSeries, AParent);
        default:
            return nullptr;
    }
}

}  // namespace kovra
