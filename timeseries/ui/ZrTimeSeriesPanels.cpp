/*
 * Provides two drop-down panels, one for analysis options and one for report periods, and the
 * hover control that shows them under a tool button. SetQueryContext copies the settings into a
 * panel's widgets, the user's changes only set a mark, and ContextChanged writes them back when
 * the panel is hidden. The loading flag in both panels keeps changes made by code from counting as
 * the user's. The hover control opens on the button's enter event and then polls the cursor with a
 * timer, closing once the pointer is over neither button nor panel. The two derived controls join
 * the halves by reporting showing and hiding to their frame.
 */
#include "timeseries/ui/ZrTimeSeriesPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

#include "core/format/UILanguage.h"
#include "core/ui/ZrQtBoundary.h"
#include "timeseries/core/ZrTimeSeriesContext.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"

namespace timeseries {

namespace {

QString panelText(const char* ACn, const char* AEn) { return QString::fromStdString(PickByLanguage(ACn, AEn)); }

// The period tree's children of a year, in order: child j is quarter 4 - j.
const char* const kPeriodChildTexts[4] = {"1231", "0930", "0630", "0331"};

int currentCalendarYear() { return QDate::currentDate().year(); }

}  // namespace

// --- analysis options ------------------------------------------------------------------------

TfrmTimeSeriesOption::TfrmTimeSeriesOption(QWidget* AParent) : QFrame(AParent) {
    setObjectName(QStringLiteral("frmTimeSeriesOption"));
    setFrameShape(QFrame::Box);
    // Makes a check box that reports only the user's clicks: setChecked does not emit clicked, so
    // loading settings does not run the handler through these boxes.
    const auto box = [this](const char* AName) {
        auto* b = new QCheckBox(this);
        b->setObjectName(QString::fromLatin1(AName));
        connect(b, &QCheckBox::clicked, this, [this] { core::Guarded(this, [&] { cbbAbsClick(); }); });
        return b;
    };
    cbbAvg = box("cbbAvg");
    cbbSum = box("cbbSum");
    cbbAbs = box("cbbAbs");
    cbbPercent = box("cbbPercent");
    cbbCompareAbs = box("cbbCompareAbs");
    cbbComparePercent = box("cbbComparePercent");
    cbbBaseAbs = box("cbbBaseAbs");
    cbbBasePercent = box("cbbBasePercent");
    LBBasePeriod = new QLabel(this);
    LBBasePeriod->setObjectName(QStringLiteral("LBBasePeriod"));
    edBaseYear = new QSpinBox(this);
    edBaseYear->setObjectName(QStringLiteral("edBaseYear"));
    // Any year of reports up to this one may be the base.
    edBaseYear->setRange(kFirstReportYear, currentCalendarYear());
    // Set before the signal is connected, so this starting value does not call the handler.
    edBaseYear->setValue(2003);
    edBaseQuarter = new QComboBox(this);
    edBaseQuarter->setObjectName(QStringLiteral("edBaseQuarter"));
    // Unlike clicked, valueChanged is also emitted when code sets a new value, which is why
    // loading relies on FLoading.
    connect(edBaseYear, &QSpinBox::valueChanged, this, [this] { core::Guarded(this, [&] { cbbAbsClick(); }); });
    connect(edBaseQuarter, &QComboBox::activated, this, [this] { core::Guarded(this, [&] { cbbAbsClick(); }); });

    const auto group = [this](const char* AName, std::initializer_list<QWidget*> AItems) {
        auto* g = new QGroupBox(this);
        g->setObjectName(QString::fromLatin1(AName));
        auto* l = new QHBoxLayout(g);
        l->setContentsMargins(4, 2, 4, 2);
        for (QWidget* w : AItems)
            l->addWidget(w);
        return g;
    };
    GBOverAYear = group("GBOverAYear", {cbbAbs, cbbPercent});
    GBPOP = group("GBPOP", {cbbCompareAbs, cbbComparePercent});
    GBFBR = new QGroupBox(this);
    GBFBR->setObjectName(QStringLiteral("GBFBR"));
    auto* base = new QGridLayout(GBFBR);
    base->setContentsMargins(4, 2, 4, 2);
    base->addWidget(cbbBaseAbs, 0, 0);
    base->addWidget(cbbBasePercent, 0, 1);
    base->addWidget(LBBasePeriod, 1, 0);
    base->addWidget(edBaseYear, 1, 1);
    base->addWidget(edBaseQuarter, 1, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(cbbAvg);
    top->addWidget(cbbSum);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addLayout(top);
    layout->addWidget(GBOverAYear);
    layout->addWidget(GBPOP);
    layout->addWidget(GBFBR);
    // Comes after all widgets exist, since it sets their texts and fills the quarter list.
    UpdateUILanguage();
    // Run here for its enabling of the base period fields. It also sets the changed mark, which
    // the next line takes back.
    cbbAbsClick();
    isChanged = false;
}

// Shared handler for the boxes and the base period. The base fields are usable only while a
// fixed-base box is ticked, and outside loading the call marks the panel as changed.
void TfrmTimeSeriesOption::cbbAbsClick() {
    const bool base = cbbBaseAbs->isChecked() || cbbBasePercent->isChecked();
    LBBasePeriod->setEnabled(base);
    edBaseYear->setEnabled(base);
    edBaseQuarter->setEnabled(base);
    if (!FLoading)
        isChanged = true;
}

// Loads the panel from the context and keeps the pointer for writing back later. Null detaches the
// panel: the widgets keep their state and ContextChanged does nothing.
void TfrmTimeSeriesOption::SetQueryContext(TQueryContext* AContext) {
    FQueryContext = AContext;
    if (!AContext)
        return;
    const TDisplayInfo& d = AContext->DisplayInfo;
    FLoading = true;
    cbbAvg->setChecked(d.ShowAvg);
    cbbSum->setChecked(d.ShowSum);
    cbbAbs->setChecked(d.ShowYOY);
    cbbPercent->setChecked(d.ShowYOYGU);
    cbbCompareAbs->setChecked(d.ShowPOP);
    cbbComparePercent->setChecked(d.ShowPOPGU);
    cbbBaseAbs->setChecked(d.ShowFBR);
    cbbBasePercent->setChecked(d.ShowFBRGU);
    // Without a fixed-base comparison the context's base period is not loaded, and the fields keep
    // what they showed.
    if (d.ShowFBR || d.ShowFBRGU) {
        edBaseYear->setValue(d.BaseYear);
        // Quarters 1 to 4 become list rows 0 to 3. Values outside are clamped, so quarter 0 gives
        // row 0 and quarter 6 gives row 3.
        edBaseQuarter->setCurrentIndex(std::clamp(static_cast<int>(d.BaseQuarter) - 1, 0, 3));
    }
    // Called while FLoading is still set, so the base fields are enabled or disabled without
    // marking a change.
    cbbAbsClick();
    FLoading = false;
    isChanged = false;
}

// Writes the widgets to the context if the user changed something since the last load or write.
// Otherwise the context is left alone and no callback runs.
void TfrmTimeSeriesOption::ContextChanged() {
    if (!isChanged || !FQueryContext)
        return;
    TDisplayInfo& d = FQueryContext->DisplayInfo;
    // Has to be worked out before the assignments below, which make the context equal to the
    // boxes.
    const bool comparisons = cbbAbs->isChecked() != d.ShowYOY || cbbPercent->isChecked() != d.ShowYOYGU ||
                             cbbCompareAbs->isChecked() != d.ShowPOP || cbbComparePercent->isChecked() != d.ShowPOPGU ||
                             cbbBaseAbs->isChecked() != d.ShowFBR || cbbBasePercent->isChecked() != d.ShowFBRGU;
    d.ShowAvg = cbbAvg->isChecked();
    d.ShowSum = cbbSum->isChecked();
    d.ShowYOY = cbbAbs->isChecked();
    d.ShowYOYGU = cbbPercent->isChecked();
    d.ShowPOP = cbbCompareAbs->isChecked();
    d.ShowPOPGU = cbbComparePercent->isChecked();
    d.ShowFBR = cbbBaseAbs->isChecked();
    d.ShowFBRGU = cbbBasePercent->isChecked();
    d.BaseYear = edBaseYear->value();
    // The reverse of loading: row 3 is stored as quarter 4.
    d.BaseQuarter = edBaseQuarter->currentIndex() + 1;
    // Cleared before the callback, so a nested call finds nothing left to write.
    isChanged = false;
    // Average, sum and the base period alone change no analysis rows.
    if (comparisons && OnDisplayChange)
        OnDisplayChange();
}

// Edits take effect when the panel is hidden, not click by click.
void TfrmTimeSeriesOption::AfterVisibleChanged(bool AVisible) {
    if (!AVisible)
        ContextChanged();
}

// Refills the quarter list in the current language. The previous loading state is restored at the
// end, so it can run inside a load as well as alone.
void TfrmTimeSeriesOption::FillQuarters() {
    const bool loading = FLoading;
    FLoading = true;
    // The base quarter chosen stays chosen in the other language.
    const int chosen = edBaseQuarter->currentIndex();
    // Clearing resets the current row to -1, so the choice has been saved beforehand.
    edBaseQuarter->clear();
    if (core::format::IsChineseUILanguage())
        edBaseQuarter->addItems(
            {QStringLiteral("一季报"), QStringLiteral("中报"), QStringLiteral("三季报"), QStringLiteral("年报")});
    else
        edBaseQuarter->addItems(
            {QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3"), QStringLiteral("Q4")});
    // On the first fill nothing was chosen, and row 3, the fourth quarter, becomes the start
    // value.
    edBaseQuarter->setCurrentIndex(chosen >= 0 ? chosen : 3);
    FLoading = loading;
}

void TfrmTimeSeriesOption::UpdateUILanguage() {
    for (QCheckBox* b : {cbbAbs, cbbCompareAbs, cbbBaseAbs})
        b->setText(panelText("增长", "Growth"));
    for (QCheckBox* b : {cbbPercent, cbbComparePercent, cbbBasePercent})
        b->setText(panelText("增长率", "Growth rate"));
    GBOverAYear->setTitle(panelText("同比分析", "Year over year"));
    GBPOP->setTitle(panelText("环比分析", "Period on period"));
    GBFBR->setTitle(panelText("定基比分析", "Fixed base relative"));
    LBBasePeriod->setText(panelText("分析基期", "Base period"));
    cbbAvg->setText(panelText("平均数", "Average"));
    cbbSum->setText(panelText("求和", "Sum "));
    FillQuarters();
}

// --- report periods --------------------------------------------------------------------------

TfrmTimeSeriesSelRpt::TfrmTimeSeriesSelRpt(QWidget* AParent, int ALatestYear) : QFrame(AParent) {
    setObjectName(QStringLiteral("frmTimeSeriesSelRpt"));
    setFrameShape(QFrame::Box);
    // Zero or a negative year means that the latest year is derived from today's date.
    const int latest = ALatestYear > 0 ? ALatestYear : GetDefaultReportYear(std::chrono::system_clock::now());
    const auto changed = [this] { core::Guarded(this, [&] { edBeginYearChange(); }); };

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    rbAllyear = new QRadioButton(GroupBox1);
    rbAllyear->setObjectName(QStringLiteral("rbAllyear"));
    RzRadioButton2 = new QRadioButton(GroupBox1);
    RzRadioButton2->setObjectName(QStringLiteral("RzRadioButton2"));
    RzRadioButton2->setChecked(true);
    edBeginYear = new QSpinBox(GroupBox1);
    edBeginYear->setObjectName(QStringLiteral("edBeginYear"));
    edEndYear = new QSpinBox(GroupBox1);
    edEndYear->setObjectName(QStringLiteral("edEndYear"));
    for (QSpinBox* s : {edBeginYear, edEndYear})
        s->setRange(kFirstReportYear, 2050);
    // Five years with both ends counted: a latest year of 2024 gives 2020 to 2024. The values are
    // set before the signals are connected, because the handler fills RptTree, which does not
    // exist yet.
    edBeginYear->setValue(latest - 4);
    edEndYear->setValue(latest);
    Label1 = new QLabel(GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* range = new QGridLayout(GroupBox1);
    range->setContentsMargins(4, 2, 4, 2);
    range->addWidget(rbAllyear, 0, 0);
    range->addWidget(RzRadioButton2, 1, 0);
    range->addWidget(edBeginYear, 1, 1);
    range->addWidget(Label1, 1, 2);
    range->addWidget(edEndYear, 1, 3);
    for (QRadioButton* r : {rbAllyear, RzRadioButton2})
        connect(r, &QRadioButton::clicked, this, changed);
    for (QSpinBox* s : {edBeginYear, edEndYear})
        connect(s, &QSpinBox::valueChanged, this, changed);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* periods = new QVBoxLayout(GroupBox2);
    periods->setContentsMargins(4, 2, 4, 2);
    auto* quarters = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        // The texts run from the last quarter to the first, the boxes the other way: Q[0] takes
        // text 3, "0331", and Q[3] takes text 0, "1231".
        Q[i] = new QCheckBox(QString::fromLatin1(kPeriodChildTexts[3 - i]), GroupBox2);
        Q[i]->setObjectName(QStringLiteral("Q%1").arg(i + 1));
        quarters->addWidget(Q[i]);
        connect(Q[i], &QCheckBox::clicked, this, [this, i] { core::Guarded(this, [&] { Q1Click(i + 1); }); });
    }
    // This box decides the ticks of the first tree, so a new panel starts with only "1231" ticked
    // under its years.
    Q[3]->setChecked(true);
    RptTree = new QTreeWidget(GroupBox2);
    RptTree->setObjectName(QStringLiteral("RptTree"));
    RptTree->setHeaderHidden(true);
    RptTree->setMinimumHeight(160);
    // itemChanged is emitted for changes made by code too, so tree updates made by code set
    // FLoading around them.
    connect(RptTree, &QTreeWidget::itemChanged, this, [this] {
        if (!FLoading)
            IsChanged = true;
    });
    periods->addLayout(quarters);
    periods->addWidget(RptTree, 1);

    // Creates a group of two radio buttons and stores them in the members passed by reference. The
    // group box is their parent, so sorting and report type exclude choices only among their own
    // pair.
    const auto radioGroup = [this](const char* AName, QRadioButton*& AFirst, QRadioButton*& ASecond) {
        auto* g = new QGroupBox(this);
        g->setObjectName(QString::fromLatin1(AName));
        auto* l = new QHBoxLayout(g);
        l->setContentsMargins(4, 2, 4, 2);
        AFirst = new QRadioButton(g);
        ASecond = new QRadioButton(g);
        l->addWidget(AFirst);
        l->addWidget(ASecond);
        for (QRadioButton* r : {AFirst, ASecond})
            connect(r, &QRadioButton::clicked, this, [this] { IsChanged = true; });
        return g;
    };
    rgSortMode = radioGroup("rgSortMode", FAscend, FDescend);
    rgRptType = radioGroup("rgRptType", FConsolidated, FParent);
    FDescend->setChecked(true);
    FConsolidated->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2, 1);
    layout->addWidget(rgSortMode);
    layout->addWidget(rgRptType);
    UpdateUILanguage();
    // The first tree is built as a load, so it does not count as a change by the user.
    FLoading = true;
    edBeginYearChange();
    FLoading = false;
    IsChanged = false;
}

// Replaces the tree with the years between both limits, newest first. Ticks come from the quarter
// boxes, so ticks set on single periods are lost in a rebuild.
void TfrmTimeSeriesSelRpt::BuildTree(int AFrom, int ATo) {
    const bool loading = FLoading;
    FLoading = true;
    RptTree->clear();
    // The limits may come in either order: 2024 and 2020 give the same tree as 2020 and 2024.
    for (int year = std::max(AFrom, ATo); year >= std::min(AFrom, ATo); --year) {
        auto* node = new QTreeWidgetItem(RptTree, {QString::number(year)});
        for (int j = 0; j < 4; ++j) {
            auto* child = new QTreeWidgetItem(node, {QString::fromLatin1(kPeriodChildTexts[j])});
            child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
            // Child 0, "1231", follows Q[3], and child 3, "0331", follows Q[0].
            child->setCheckState(0, Q[3 - j]->isChecked() ? Qt::Checked : Qt::Unchecked);
        }
    }
    RptTree->expandAll();
    RptTree->scrollToTop();
    FLoading = loading;
}

// Runs for the range buttons and both year fields. With all years chosen the fields are disabled
// and the tree runs from the first report year to the current calendar year.
void TfrmTimeSeriesSelRpt::edBeginYearChange() {
    const bool all = rbAllyear->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{edBeginYear, edEndYear, Label1})
        w->setEnabled(!all);
    if (all)
        BuildTree(kFirstReportYear, currentCalendarYear());
    else
        BuildTree(edBeginYear->value(), edEndYear->value());
    if (!FLoading)
        IsChanged = true;
}

// Copies one quarter box to that quarter in the listed years. AQuarter counts from 1, so quarter 1
// uses Q[0] and child 3.
void TfrmTimeSeriesSelRpt::Q1Click(int AQuarter) {
    if (FLoading)
        return;
    const Qt::CheckState state = Q[AQuarter - 1]->isChecked() ? Qt::Checked : Qt::Unchecked;
    // Suppresses the tree's own change handler during the loop; the change is marked once
    // afterwards.
    FLoading = true;
    for (int i = 0; i < RptTree->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* child = RptTree->topLevelItem(i)->child(4 - AQuarter))
            child->setCheckState(0, state);
    FLoading = false;
    IsChanged = true;
}

// Finds the tree item of a period, or null when the quarter is not 1 to 4 or the year is not in
// the tree. Quarter 4 is child 0.
QTreeWidgetItem* TfrmTimeSeriesSelRpt::PeriodItem(int AYear, int AQuarter) const {
    if (AQuarter < 1 || AQuarter > 4)
        return nullptr;
    const QString text = QString::number(AYear);
    for (int i = 0; i < RptTree->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* node = RptTree->topLevelItem(i); node->text(0) == text)
            return node->child(4 - AQuarter);
    return nullptr;
}

int TfrmTimeSeriesSelRpt::SortModeIndex() const { return FDescend->isChecked() ? 1 : 0; }
int TfrmTimeSeriesSelRpt::RptTypeIndex() const { return FParent->isChecked() ? 1 : 0; }
// Index 1 selects the second button, and any other value falls back to the first. The report type
// setter below does the same.
void TfrmTimeSeriesSelRpt::SetSortModeIndex(int AIndex) { (AIndex == 1 ? FDescend : FAscend)->setChecked(true); }
void TfrmTimeSeriesSelRpt::SetRptTypeIndex(int AIndex) { (AIndex == 1 ? FParent : FConsolidated)->setChecked(true); }

// Loads the range, the ticked periods, the sorting and the report type. The tree must be built for
// the context's years before its periods can be ticked. A null context only detaches the panel.
void TfrmTimeSeriesSelRpt::SetQueryContext(TQueryContext* AContext) {
    FQueryContext = AContext;
    if (!AContext)
        return;
    FLoading = true;
    // A context that begins in the first report year is shown as all years, whatever its end year.
    if (AContext->BeginYear() == kFirstReportYear) {
        rbAllyear->setChecked(true);
    } else {
        RzRadioButton2->setChecked(true);
        edBeginYear->setValue(AContext->BeginYear());
        edEndYear->setValue(AContext->EndYear());
    }
    // Called directly because setting a spin box to the value it already has emits no signal, and
    // switching a radio button by code emits no clicked.
    edBeginYearChange();
    // Ticked only as a starting point for the test further down. setChecked emits no clicked, so
    // Q1Click does not run and the tree keeps its state.
    for (QCheckBox* q : Q)
        q->setChecked(true);
    for (int i = 0; i < RptTree->topLevelItemCount(); ++i)
        for (int j = 0; j < 4; ++j)
            RptTree->topLevelItem(i)->child(j)->setCheckState(0, Qt::Unchecked);
    // Periods whose year is not in the tree are skipped. With 2023 fully ticked and 2022 holding
    // only "1231", just Q[3] remains ticked after the loop below.
    for (const auto& p : AContext->YQTypes())
        if (QTreeWidgetItem* child = PeriodItem(p->Year, p->Quarter))
            child->setCheckState(0, Qt::Checked);
    // A quarter's box stays checked only when that quarter is checked in every year.
    for (int i = 0; i < RptTree->topLevelItemCount(); ++i)
        for (int j = 0; j < 4; ++j)
            if (RptTree->topLevelItem(i)->child(j)->checkState(0) != Qt::Checked)
                Q[3 - j]->setChecked(false);
    SetSortModeIndex(static_cast<int>(AContext->DisplayInfo.SortMode));
    SetRptTypeIndex(static_cast<int>(AContext->DisplayInfo.RptType));
    FLoading = false;
    IsChanged = false;
}

// Writes the selection to the context if something was changed. Unlike the options panel, it calls
// no one back.
void TfrmTimeSeriesSelRpt::ContextChanged() {
    if (!IsChanged || !FQueryContext)
        return;
    TQueryContext& q = *FQueryContext;
    // The list is rebuilt from the ticks, so the old periods have to go first or unticked ones
    // would remain.
    q.ClearYQTypes();
    q.DisplayInfo.SortMode = SortModeIndex() == 1 ? TSortMode::stDescend : TSortMode::stAscend;
    for (int i = 0; i < RptTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = RptTree->topLevelItem(i);
        bool ok = false;
        int year = node->text(0).toInt(&ok);
        if (!ok)
            year = kFallbackReportYear;
        for (int j = 0; j < node->childCount(); ++j)
            if (node->child(j)->checkState(0) == Qt::Checked)
                q.AddYQType(year, 4 - j);
    }
    q.DisplayInfo.RptType = RptTypeIndex() == 1 ? TRptType::rtParent : TRptType::rtConsolidated;
    IsChanged = false;
}

void TfrmTimeSeriesSelRpt::AfterVisibleChanged(bool AVisible) {
    if (!AVisible)
        ContextChanged();
}

void TfrmTimeSeriesSelRpt::UpdateUILanguage() {
    GroupBox1->setTitle(panelText("时间范围", "Time frame"));
    rbAllyear->setText(panelText("全部", "All "));
    RzRadioButton2->setText(panelText("自定义", "From  "));
    Label1->setText(panelText("到", "to"));
    GroupBox2->setTitle(panelText("报告期", "Report period"));
    rgSortMode->setTitle(panelText("排序", "Sort"));
    FAscend->setText(panelText("升序", "Ascend"));
    FDescend->setText(panelText("降序", "Descend"));
    rgRptType->setTitle(panelText("报表类型", "Report type"));
    FConsolidated->setText(panelText("合并报表", "Consolidated"));
    FParent->setText(panelText("母公司报表", "Parent"));
}

// --- the hover control -----------------------------------------------------------------------

TZrTimeSeriesControl::TZrTimeSeriesControl(QWidget* AContainerParent)
    : QObject(AContainerParent), FContainerParent(AContainerParent) {
    // The cursor position comes through a replaceable function, which TimerTick calls at each
    // poll.
    CursorPos = [] { return QCursor::pos(); };
    // The container is a child of the parent widget, not a window of its own, so it is placed in
    // the parent's coordinates and clipped to its area.
    FContainer = new QFrame(AContainerParent);
    FContainer->setObjectName(QStringLiteral("TimeSeriesPanelContainer"));
    FContainer->setFrameShape(QFrame::NoFrame);
    FContainer->setAutoFillBackground(true);
    FContainer->hide();
    FTimer = new QTimer(this);
    FTimer->setInterval(50);
    // FContainer is the connection's context object, so the connection ends with the container
    // that the handler uses.
    connect(FTimer, &QTimer::timeout, FContainer, [this] { core::Guarded(FContainer, [&] { TimerTick(); }); });
}

// The container belongs to its parent widget and is not deleted here.
TZrTimeSeriesControl::~TZrTimeSeriesControl() {
    FTimer->stop();
    if (ToolButton)
        ToolButton->removeEventFilter(this);
}

// Puts the panel into the container, which then owns it as its Qt parent.
void TZrTimeSeriesControl::SetDlg(QFrame* ADlg) {
    FDlg = ADlg;
    ADlg->setParent(FContainer);
    ADlg->move(0, 0);
    // setParent hides a widget, so it must be shown again. It becomes visible only when the
    // container is.
    ADlg->show();
    ADlg->adjustSize();
    FContainer->resize(ADlg->size());
}

// Starts watching the button. Call it after ToolButton is set; a repeated call does not make the
// events arrive twice.
void TZrTimeSeriesControl::UpdateControl() {
    if (ToolButton)
        ToolButton->installEventFilter(this);
}

bool TZrTimeSeriesControl::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The type first: the events of a button being destroyed (no QToolButton
    // any more) never reach the comparison, which casts to one.
    const QEvent::Type type = AEvent->type();
    if ((type == QEvent::Enter || type == QEvent::Leave) && AWatched == ToolButton) {
        if (type == QEvent::Enter)
            core::Guarded(FContainer, [&] { MouseEnter(); });
        else
            MouseLeave();
    }
    // Enter and leave are only observed and then go through the base class like other events, so
    // the button still reacts to them itself.
    return QObject::eventFilter(AWatched, AEvent);
}

// The flag is set before showing, so the first timer tick does not find the pointer outside both
// areas.
void TZrTimeSeriesControl::MouseEnter() {
    FControlEntered = true;
    ShowDlg();
}

// Does not hide anything itself. The next tick decides, which lets the pointer move from the
// button onto the panel.
void TZrTimeSeriesControl::MouseLeave() { FControlEntered = false; }

bool TZrTimeSeriesControl::IsShowing() const { return FContainer->isVisible(); }

void TZrTimeSeriesControl::ShowDlg() {
    if (FDlg) {
        // Measured at each showing because the texts, and with them the needed size, can change
        // with the language.
        FDlg->adjustSize();
        FContainer->resize(FDlg->size());
    }
    if (ToolButton) {
        // Under the button, overlapping it by two pixels.
        const QPoint at = FContainerParent->mapFromGlobal(ToolButton->mapToGlobal(QPoint(0, ToolButton->height())));
        // A button with its lower left corner at (100, 30) puts the container at (98, 28). The
        // left edge is kept at 0 or more. The overlap leaves no gap for the pointer to cross.
        FContainer->move(std::max(0, at.x() - 2), at.y() - 2);
    }
    FContainer->raise();
    FContainer->show();
    if (OnFocused)
        OnFocused(FDlg);
    FTimer->start();
}

// Polls whether the pointer is over the container, using the cursor position instead of enter
// events, which also go to the widgets inside it. The timer stops with the hiding and starts again
// in ShowDlg.
void TZrTimeSeriesControl::TimerTick() {
    FDlgEntered = FContainer->isVisible() && FContainer->rect().contains(FContainer->mapFromGlobal(CursorPos()));
    if (!FDlgEntered && !FControlEntered) {
        FTimer->stop();
        HideDlg();
    }
}

void TZrTimeSeriesControl::HideDlg() { FContainer->hide(); }

// Keeps the caption and puts it on the button if there is one, so the panel's name appears on the
// tool bar.
void TZrTimeSeriesControl::SetCaption(const std::string& AText) {
    FCaption = AText;
    if (ToolButton)
        ToolButton->setText(QString::fromStdString(AText));
}

TZrTimeSeriesOptionControl::TZrTimeSeriesOptionControl(QWidget* AContainerParent)
    : TZrTimeSeriesControl(AContainerParent), FFrame(new TfrmTimeSeriesOption) {
    // The frame was created without a parent; this call places it in the container, which takes
    // over its ownership.
    SetDlg(FFrame);
}

void TZrTimeSeriesOptionControl::ShowDlg() {
    TZrTimeSeriesControl::ShowDlg();
    FFrame->AfterVisibleChanged(true);
}

// Hiding is the moment of writing: after the container is gone from view, the frame stores its
// changes and may call OnDisplayChange.
void TZrTimeSeriesOptionControl::HideDlg() {
    TZrTimeSeriesControl::HideDlg();
    FFrame->AfterVisibleChanged(false);
}

void TZrTimeSeriesOptionControl::UpdateUILanguage() {
    SetCaption(PickByLanguage("纵比分析", "Analyse"));
    FFrame->UpdateUILanguage();
}

// Passes the latest year on to the frame, where a value of 0 or less means the year is taken from
// the date.
TZrTimeSeriesReportControl::TZrTimeSeriesReportControl(QWidget* AContainerParent, int ALatestYear)
    : TZrTimeSeriesControl(AContainerParent), FFrame(new TfrmTimeSeriesSelRpt(nullptr, ALatestYear)) {
    SetDlg(FFrame);
}

void TZrTimeSeriesReportControl::ShowDlg() {
    TZrTimeSeriesControl::ShowDlg();
    FFrame->AfterVisibleChanged(true);
}

// As with the options, hiding makes the frame write its periods, sorting and report type to the
// context.
void TZrTimeSeriesReportControl::HideDlg() {
    TZrTimeSeriesControl::HideDlg();
    FFrame->AfterVisibleChanged(false);
}

// Updates the button's caption and the frame's texts together; the periods ticked in the tree are
// not touched.
void TZrTimeSeriesReportControl::UpdateUILanguage() {
    SetCaption(PickByLanguage("选择报告期", "Fiscal periods"));
    FFrame->UpdateUILanguage();
}

}  // namespace timeseries
