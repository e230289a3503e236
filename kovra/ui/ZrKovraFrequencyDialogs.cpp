/*
 * Builds the dialogs that ask for a frequency and, for weekly, quarterly, semi-annual and yearly,
 * for an alignment: the weekday or month its periods end on. An alignment travels as a zero-based
 * index into the lists of alignmentTextsOf, from the state or the edited series into a dialog,
 * through the picker that typeClicked opens, and on to FillSeries together with the frequency. The
 * derived constructors create the frequency box and Type button, load an edited series, and only
 * then connect the box's signal. The picker's OK and Reset write to the state themselves, not just
 * to the dialog that opened it.
 */
#include "kovra/ui/ZrKovraFrequencyDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "core/ui/HeapDialog.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/ui/ZrKovraSpinDP.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"

namespace kovra {

namespace {

// The literals are read as UTF-8, so this source must stay saved in that encoding. The language is
// looked up at the call, which fixes a dialog's texts when it is built.
QString frequencyDialogText(const char* ACn, const char* AEn) {
    return QString::fromUtf8(SelectTextByLanguage(ACn, AEn));
}

QLabel* makeFrequencyDialogLabel(QWidget* AOwner, const char* AName, const QString& AText) {
    auto* l = new QLabel(AText, AOwner);
    l->setObjectName(QString::fromLatin1(AName));
    return l;
}

// The frequency box's entries, coarsest first.
constexpr struct {
    // Goes into the box as item data, so the order of the rows is free of the enum's numeric
    // values. NewFrequency and SetNewFrequency go by this data, not by the row.
    TZrKovraFreqType Freq;
    const char *Cn, *En;
} kFrequencyBoxItems[] = {
    {TZrKovraFreqType::ftAnnual, "年度", "Annual"},           {TZrKovraFreqType::ftYearly, "年", "Yearly"},
    {TZrKovraFreqType::ftSemiAnnual, "半年", "Semi-annual"},  {TZrKovraFreqType::ftQuarterly, "季", "Quarterly"},
    {TZrKovraFreqType::ftMonthly, "月", "Monthly"},           {TZrKovraFreqType::ftWeekly, "周", "Weekly"},
    {TZrKovraFreqType::ftDaily, "日(工作日)", "Working day"}, {TZrKovraFreqType::ftEveryday, "日", "Daily"},
};

// The texts of one aligned frequency. The position in Items is the alignment index that states,
// profiles and series hold, so reordering or inserting entries would change the meaning of stored
// values.
struct TAlignmentTexts {
    const char *CaptionCn, *CaptionEn, *HintCn, *HintEn;
    std::vector<std::pair<const char*, const char*>> Items;  // Chinese, English
};

// Gives null for a frequency without alignments. The tables are built on the first call and live
// until the program ends, so callers may keep the pointer. Weekly index 4, for example, is Friday.
const TAlignmentTexts* alignmentTextsOf(TZrKovraFreqType AFreq) {
    static const TAlignmentTexts weekly{"周化类型",
                                        "Weekly Frequency Type",
                                        "每周结束于",
                                        "Week Ending",
                                        {{"星期一", "Monday"},
                                         {"星期二", "Tuesday"},
                                         {"星期三", "Wednesday"},
                                         {"星期四", "Thursday"},
                                         {"星期五", "Friday"},
                                         {"星期六", "Saturday"},
                                         {"星期日", "Sunday"}}};
    // Three entries cover all twelve months, since quarter ends repeat every three: the index is
    // (month - 1) % 3. October gives 9 % 3 = 0, the January entry.
    static const TAlignmentTexts quarterly{"季化类型",
                                           "Quarterly Frequency Type",
                                           "3个结束月份",
                                           "3 Months Ending",
                                           {{"一月,四月,七月,十月", "January,April,July,October"},
                                            {"二月,五月,八月,十一月", "February,May,August,November"},
                                            {"三月,六月,九月,十二月", "March,June,September,December"}}};
    // Half-year ends repeat every six months, so the index is (month - 1) % 6. November gives 10 %
    // 6 = 4, the May entry.
    static const TAlignmentTexts semiAnnual{"半年化类型",
                                            "Semi-annual Frequency Type",
                                            "6个结束月份",
                                            "6 Months Ending",
                                            {{"一月,七月", "January,July"},
                                             {"二月,八月", "February,August"},
                                             {"三月,九月", "March,September"},
                                             {"四月,十月", "April,October"},
                                             {"五月,十一月", "May,November"},
                                             {"六月,十二月", "June,December"}}};
    // Eleven months: a year ending in December is the annual frequency.
    static const TAlignmentTexts yearly{"年化类型",
                                        "Yearly Frequency Type",
                                        "12个结束月份",
                                        "12 Months Ending",
                                        {{"一月", "January"},
                                         {"二月", "February"},
                                         {"三月", "March"},
                                         {"四月", "April"},
                                         {"五月", "May"},
                                         {"六月", "June"},
                                         {"七月", "July"},
                                         {"八月", "August"},
                                         {"九月", "September"},
                                         {"十月", "October"},
                                         {"十一月", "Novermber"}}};
    // These four cases must match those of KovraStateTypeIndex. A frequency listed here but
    // missing there would show a picker whose OK stores nothing in the state or the profile.
    switch (AFreq) {
        case TZrKovraFreqType::ftWeekly:
            return &weekly;
        case TZrKovraFreqType::ftQuarterly:
            return &quarterly;
        case TZrKovraFreqType::ftSemiAnnual:
            return &semiAnnual;
        case TZrKovraFreqType::ftYearly:
            return &yearly;
        default:
            return nullptr;
    }
}

}  // namespace

// Returns a pointer into AState, so one function serves both reading and writing; it is valid only
// as long as AState is. Callers must test for null before they use it.
std::int32_t* KovraStateTypeIndex(TZrKovraState& AState, TZrKovraFreqType AFreq) {
    switch (AFreq) {
        case TZrKovraFreqType::ftWeekly:
            return &AState.WeeklyTypeIndex;
        case TZrKovraFreqType::ftQuarterly:
            return &AState.QuarterlyTypeIndex;
        case TZrKovraFreqType::ftSemiAnnual:
            return &AState.SemiAnnualyTypeIndex;
        case TZrKovraFreqType::ftYearly:
            return &AState.YearlyTypeIndex;
        default:
            return nullptr;
    }
}

// An unaligned frequency gives 0, which can't be told from a real default of 0. resetClicked
// therefore asks KovraStateTypeIndex first and comes here only when that returned a slot.
std::int32_t KovraStateDefaultTypeIndex(const TZrKovraState& AState, TZrKovraFreqType AFreq) {
    switch (AFreq) {
        case TZrKovraFreqType::ftWeekly:
            return AState.DefWeeklyTypeIndex;
        case TZrKovraFreqType::ftQuarterly:
            return AState.DefQuarterlyTypeIndex;
        case TZrKovraFreqType::ftSemiAnnual:
            return AState.DefSemiAnnualTypeIndex;
        case TZrKovraFreqType::ftYearly:
            return AState.DefYearlyTypeIndex;
        default:
            return 0;
    }
}

// --- the dialogs with alignments --------------------------------------------------------

TKovraTypedDialog::TKovraTypedDialog(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                     QWidget* AParent)
    : TKovraTransformDialog(AWorkFileView, AEditSeries, AParent) {
    // An alignment outside its list (a damaged profile) keeps the default.
    if (const TZrKovraState* state = FWorkFileView.Model().State) {
        // Seeds all four alignments, not just that of the current frequency, because the user can
        // switch the box to any of them later. Without a state, FTypes keeps the values it started
        // with.
        FTypes.Set(TZrKovraFreqType::ftWeekly, state->WeeklyTypeIndex);
        FTypes.Set(TZrKovraFreqType::ftQuarterly, state->QuarterlyTypeIndex);
        FTypes.Set(TZrKovraFreqType::ftSemiAnnual, state->SemiAnnualyTypeIndex);
        FTypes.Set(TZrKovraFreqType::ftYearly, state->YearlyTypeIndex);
    }
}

// Must run before NewFrequency, SetNewFrequency or updateTypeButton, which use FFrequency without
// a null test. No signal is connected here: the derived constructors do that once their start
// values are in.
QComboBox* TKovraTypedDialog::makeFrequencyBox(QWidget* AOwner) {
    FFrequency = new QComboBox(AOwner);
    FFrequency->setObjectName(QStringLiteral("CBFrequency"));
    for (const auto& item : kFrequencyBoxItems)
        FFrequency->addItem(frequencyDialogText(item.Cn, item.En), static_cast<int>(item.Freq));
    FFrequency->setCurrentIndex(0);
    return FFrequency;
}

QPushButton* TKovraTypedDialog::makeTypeButton(QWidget* AOwner) {
    FType = new QPushButton(frequencyDialogText("类型", "&Type"), AOwner);
    FType->setObjectName(QStringLiteral("BtnType"));
    // Keeps Enter from pressing this button in place of the dialog's default one when it has the
    // focus.
    FType->setAutoDefault(false);
    connect(FType, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { typeClicked(); }); });
    return FType;
}

// With no current row the item data would be invalid and toInt would give 0, so that case is
// answered explicitly with annual, the box's first entry.
TZrKovraFreqType TKovraTypedDialog::NewFrequency() const {
    return FFrequency->currentIndex() < 0 ? TZrKovraFreqType::ftAnnual
                                          : static_cast<TZrKovraFreqType>(FFrequency->currentData().toInt());
}

// A frequency that isn't in the box leaves the current row as it was. After this call the
// effective frequency is therefore NewFrequency(), not necessarily AFreq.
void TKovraTypedDialog::SetNewFrequency(TZrKovraFreqType AFreq) {
    const int at = FFrequency->findData(static_cast<int>(AFreq));
    if (at >= 0)
        FFrequency->setCurrentIndex(at);
}

// The null test allows a dialog that has a frequency box but never called makeTypeButton.
void TKovraTypedDialog::updateTypeButton() {
    if (FType)
        FType->setEnabled(KovraFreqHasType(NewFrequency()));
}

// Opens the picker on this dialog's own alignment, which may differ from the state's when a series
// is being edited. After OK the pick is taken over here and typeChosen lets the derived dialog
// react.
void TKovraTypedDialog::typeClicked() {
    const TZrKovraFreqType freq = NewFrequency();
    if (!KovraFreqHasType(freq))
        return;
    TKovraWorkFileModel& model = FWorkFileView.Model();
    core::ui::HeapDialog<TfrmKovraFrequencyType> picker(freq, TypeIndex(freq), model.State, model.UserProfile, this);
    if (picker.Run() != QDialog::Accepted)
        return;
    // The index can't be -1 here: okClicked rejects the picker when no row is current, and that
    // returns above.
    SetTypeIndex(freq, picker->TypeIndex());
    typeChosen();
}

// --- Period To Date -----------------------------------------------------------------------

TfrmKovraSeriesP2D::TfrmKovraSeriesP2D(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                       QWidget* AParent)
    : TKovraTypedDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSeriesP2D"));
    setWindowTitle(frequencyDialogText("区间求和", "Period To Date"));
    auto* content = new QVBoxLayout;
    FInfo = makeFrequencyDialogLabel(this, "LBLInfo", QStringLiteral("PERIODTODATE(series,frequency(,type))"));
    content->addWidget(FInfo);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PLP2D"));
    auto* row = new QHBoxLayout(panel);
    row->addWidget(makeFrequencyDialogLabel(panel, "LblPreFreq", frequencyDialogText("区间频率", "Period &Frequency")));
    row->addWidget(makeFrequencyBox(panel), 1);
    row->addWidget(makeTypeButton(panel));
    content->addWidget(panel);
    finishLayout(content);
    // An edited series brings its own frequency and alignment, which replace the start values
    // taken from the state. The alignment is read only for an aligned frequency; for others the
    // series' index is left alone.
    if (State() == TSeriesDlgEditState::esEdit) {
        const TZrKovraParamsData& p = EditSeries()->ParamsData;
        const auto freq = static_cast<TZrKovraFreqType>(p.AP2DFreqType());
        SetNewFrequency(freq);
        if (KovraFreqHasType(freq))
            SetTypeIndex(freq, p.ATypeIndex());
    }
    // Connected after the loading above, so setting the row there triggers nothing. The direct
    // call below then gives the Type button its first enabled state, in both edit and new mode.
    connect(FrequencyBox(), &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [&] { updateTypeButton(); }); });
    updateTypeButton();
}

// The alignment is passed for every frequency, including those without a Type button.
void TfrmKovraSeriesP2D::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    const TZrKovraFreqType freq = NewFrequency();
    FillKovraPeriodToDate(freq, TypeIndex(freq), AReference, ASeries);
}

// --- Change Sample ------------------------------------------------------------------------

TfrmKovraSeriesCS::TfrmKovraSeriesCS(TWorkFileTreeView& AWorkFileView, TZrKovraWorkfileSeries* AEditSeries,
                                     QWidget* AParent)
    : TKovraTypedDialog(AWorkFileView, AEditSeries, AParent) {
    setObjectName(QStringLiteral("frmKovraSeriesCS"));
    setWindowTitle(frequencyDialogText("改变样本", "Change Sample"));
    auto* content = new QVBoxLayout;
    FInfo = makeFrequencyDialogLabel(this, "Label6", QStringLiteral("CHANGES(series,date,frequency[,type])"));
    content->addWidget(FInfo);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PLCS"));
    auto* grid = new QGridLayout(panel);
    grid->addWidget(
        makeFrequencyDialogLabel(panel, "lblSampeBegin", frequencyDialogText("样本开始于", "Sample &Beginning")), 0, 0);
    FSpinDP = new TSpinDatePicker(panel);
    FSpinDP->setObjectName(QStringLiteral("SpinDP"));
    grid->addWidget(FSpinDP, 0, 1, 1, 2);
    grid->addWidget(makeFrequencyDialogLabel(panel, "lblNew", frequencyDialogText("新频率", "New &Frequency")), 1, 0);
    grid->addWidget(makeFrequencyBox(panel), 1, 1);
    grid->addWidget(makeTypeButton(panel), 1, 2);
    content->addWidget(panel);
    finishLayout(content);
    // Change Sample has its own frequency and alignment fields in the parameters, separate from
    // the ones Period To Date reads.
    if (State() == TSeriesDlgEditState::esEdit) {
        const TZrKovraParamsData& p = EditSeries()->ParamsData;
        const auto freq = static_cast<TZrKovraFreqType>(p.AFreqType());
        SetNewFrequency(freq);
        if (KovraFreqHasType(freq))
            SetTypeIndex(freq, p.ACSTypeIndex());
        // Asks the box again rather than using freq, because SetNewFrequency ignores a frequency
        // it doesn't list; picker and box then agree in any case.
        FSpinDP->SetFrequency(NewFrequency());
        FSpinDP->SetValue(p.ACSEndDate());
    }
    connect(FrequencyBox(), &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [&] { frequencyChanged(); }); });
    // Also needed for a new series, whose picker has not been given a frequency yet. For an edited
    // one with an aligned frequency it passes the loaded date through KovraSampleEnd too.
    frequencyChanged();
}

// Reached from the box, from typeChosen and from the constructor. Commit comes first, while the
// picker still has the old frequency, so the value read at the end is a committed one.
void TfrmKovraSeriesCS::frequencyChanged() {
    const TZrKovraFreqType freq = NewFrequency();
    FSpinDP->Commit();
    FSpinDP->SetFrequency(freq);
    updateTypeButton();
    // With weekly index 4, Friday, a Wednesday moves back to the Friday five days earlier.
    if (KovraFreqHasType(freq))
        FSpinDP->SetValue(KovraSampleEnd(freq, TypeIndex(freq), FSpinDP->Value()));
}

void TfrmKovraSeriesCS::FillSeries(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    // OK can come while the picker's edit is still open, so it is committed before Value() is
    // read.
    FSpinDP->Commit();
    const TZrKovraFreqType freq = NewFrequency();
    FillKovraChangeSample(FSpinDP->Value(), freq, TypeIndex(freq), AReference, ASeries);
}

// --- the alignment picker -----------------------------------------------------------------

TfrmKovraFrequencyType::TfrmKovraFrequencyType(TZrKovraFreqType AFrequencyType, int ACurrent, TZrKovraState* AState,
                                               TZrKovraState* AUserProfile, QWidget* AParent)
    : QDialog(AParent), FFrequencyType(AFrequencyType), FState(AState), FUserProfile(AUserProfile) {
    setObjectName(QStringLiteral("frmKovraFrequencyType"));
    auto* layout = new QVBoxLayout(this);
    FHint = makeFrequencyDialogLabel(this, "lblHint", QString());
    layout->addWidget(FHint);
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("LBFrequency"));
    layout->addWidget(FList, 1);
    FAsNewDefault = new QCheckBox(frequencyDialogText("作为缺省类型", "&Use as Default Type"), this);
    FAsNewDefault->setObjectName(QStringLiteral("CBAsNewDefault"));
    layout->addWidget(FAsNewDefault);
    auto* row = new QHBoxLayout;
    FReset = new QPushButton(frequencyDialogText("重置(&R)", "&Reset..."), this);
    FReset->setObjectName(QStringLiteral("BtnReset"));
    FReset->setAutoDefault(false);
    row->addWidget(FReset);
    row->addStretch(1);
    FOk = new QPushButton(frequencyDialogText("确定(&O)", "&OK"), this);
    FOk->setObjectName(QStringLiteral("btnOK"));
    FOk->setDefault(true);
    auto* cancel = new QPushButton(frequencyDialogText("取消(&C)", "&Cancel"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    cancel->setAutoDefault(false);
    row->addWidget(FOk);
    row->addWidget(cancel);
    layout->addLayout(row);
    // A frequency without alignments leaves caption, hint and list empty. Reset is then disabled
    // and OK acts as a cancel.
    if (const TAlignmentTexts* texts = alignmentTextsOf(AFrequencyType)) {
        setWindowTitle(frequencyDialogText(texts->CaptionCn, texts->CaptionEn));
        core::ui::SetOutsideText(FHint, frequencyDialogText(texts->HintCn, texts->HintEn));
        for (const auto& [cn, en] : texts->Items)
            FList->addItem(frequencyDialogText(cn, en));
        // An index outside the list preselects nothing, so a damaged value is not silently shown
        // as some other alignment.
        if (ACurrent >= 0 && ACurrent < FList->count())
            FList->setCurrentRow(ACurrent);
    }
    // Reset needs a state to take the default from and a list to show it in.
    FReset->setEnabled(FState != nullptr && FList->count() > 0);
    SetFormFontByLanguage(this);
    connect(FOk, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { okClicked(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FReset, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { resetClicked(); }); });
}

// Gives -1 while no row is current, which okClicked tests for.
int TfrmKovraFrequencyType::TypeIndex() const { return FList->currentRow(); }

void TfrmKovraFrequencyType::okClicked() {
    FThread.check();
    const int picked = TypeIndex();
    if (picked < 0) {
        // Nothing to choose from: the caller keeps its alignment.
        reject();
        return;
    }
    // The state is changed before the dialog that opened the picker is itself accepted. It is what
    // the next typed dialog starts from, so the pick is offered again there.
    if (FState)
        if (std::int32_t* index = KovraStateTypeIndex(*FState, FFrequencyType))
            *index = picked;
    if (FUserProfile && FAsNewDefault->isChecked())
        if (std::int32_t* index = KovraStateTypeIndex(*FUserProfile, FFrequencyType))
            *index = picked;
    accept();
}

// Writes the default into the state at once, without waiting for OK. If the picker is then
// cancelled, the state keeps the default while the calling dialog keeps its own alignment. The
// user profile isn't touched.
void TfrmKovraFrequencyType::resetClicked() {
    FThread.check();
    if (!FState)
        return;
    std::int32_t* index = KovraStateTypeIndex(*FState, FFrequencyType);
    if (!index)
        return;
    *index = KovraStateDefaultTypeIndex(*FState, FFrequencyType);
    if (*index >= 0 && *index < FList->count())
        FList->setCurrentRow(*index);
}

}  // namespace kovra
