/*
 * Lets the user pick the time range and the other conditions of a subject. LoadSecConditions fills
 * two check lists whose entries point back at the caller's condition items, and storeChecks writes
 * the ticks into those items. The year tab builds a tree of report periods from two spin boxes and
 * four quarter boxes; the date tab holds a begin and an end. The active tab, or the remembered one
 * when all tabs are hidden, decides through TimeConditionType which of the three sources the query
 * item and the condition text are made from.
 */
#include "deepinfo/ui/udlgSecConditions.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/ui/ZrQtBoundary.h"

namespace deepinfo::ui {

namespace {

// Each list entry carries two raw pointers stored as integers: its item, zero on a group's header,
// and its condition. The conditions must outlive the entries, which stay until the next
// LoadSecConditions.
constexpr int kItemRole = Qt::UserRole;
constexpr int kConditionRole = Qt::UserRole + 1;

data::TZrConditionItem* itemOf(const QListWidgetItem* AEntry) {
    return reinterpret_cast<data::TZrConditionItem*>(AEntry->data(kItemRole).value<quintptr>());
}

data::TZrCondition* conditionOf(const QListWidgetItem* AEntry) {
    return reinterpret_cast<data::TZrCondition*>(AEntry->data(kConditionRole).value<quintptr>());
}

// The rows of the group the entry belongs to: its header and items.
std::pair<int, int> groupRange(QListWidget* AList, int ARow) {
    // Example: with a header at 0, items at 1 and 2 and the next header at 3, row 2 gives 0 and 3.
    // The end is one past the last item. Starting on a header gives that header's own group.
    int first = ARow;
    while (first > 0 && itemOf(AList->item(first)))
        --first;
    int last = ARow + 1;
    while (last < AList->count() && itemOf(AList->item(last)))
        ++last;
    return {first, last};
}

std::string dateText(const QDateEdit* AEdit, const char* AFormat) {
    return AEdit->date().toString(QString::fromLatin1(AFormat)).toStdString();
}

}  // namespace

TdlgSecConditions::TdlgSecConditions(data::TZrSubject* ASubject, QDate AToday, bool AChinese, QWidget* AParent)
    : QDialog(AParent), FSubject(ASubject), FToday(AToday), FIsChinese(AChinese) {
    setWindowTitle(QString::fromUtf8("筛选条件"));
    setObjectName("dlgSecConditions");
    // Until LoadSecConditions replaces this set, the tab of common periods is hidden when the
    // dialog is shown.
    HideTimeConditionTabs.Include(data::tcCustom);

    chkSelectAll = new QCheckBox(QString::fromUtf8("全部资料"), this);
    chkSelectAll->setVisible(false);
    pagTime = new QTabWidget(this);
    pagTime->setObjectName("pagTime");

    clTimeConditions = new QListWidget;
    clTimeConditions->setObjectName("clTimeConditions");
    pagTime->addTab(clTimeConditions, QString::fromUtf8("常用时间查询"));

    auto* yearTab = new QWidget;
    auto* yearLayout = new QVBoxLayout(yearTab);
    auto* yearRow = new QHBoxLayout;
    rzedStartYear = new QSpinBox;
    rzedEndYear = new QSpinBox;
    // The spin boxes clamp what SetYears passes them: a year after 2050 becomes 2050.
    for (QSpinBox* s : {rzedStartYear, rzedEndYear})
        s->setRange(1988, 2050);
    yearRow->addWidget(new QLabel(QString::fromUtf8("报告期")));
    yearRow->addWidget(new QLabel(QString::fromUtf8("从")));
    yearRow->addWidget(rzedStartYear);
    yearRow->addWidget(new QLabel(QString::fromUtf8("年到")));
    yearRow->addWidget(rzedEndYear);
    yearRow->addWidget(new QLabel(QString::fromUtf8("年")));
    auto* quarterRow = new QHBoxLayout;
    static const char* const kCaptions[] = {"一季", "中报", "三季", "年报"};
    for (int i = 0; i < 4; ++i) {
        Q[i] = new QCheckBox(QString::fromUtf8(kCaptions[i]));
        quarterRow->addWidget(Q[i]);
    }
    // buildTree reads this box, so a new dialog starts with the last period of each year ticked
    // and the other three clear.
    Q[3]->setChecked(true);
    RptTree = new QTreeWidget;
    RptTree->setObjectName("RptTree");
    RptTree->setHeaderHidden(true);
    yearLayout->addLayout(yearRow);
    yearLayout->addLayout(quarterRow);
    yearLayout->addWidget(RptTree, 1);
    pagTime->addTab(yearTab, QString::fromUtf8("自定义年度查询"));

    auto* dateTab = new QWidget;
    auto* dateLayout = new QVBoxLayout(dateTab);
    auto* group = new QGroupBox(QString::fromUtf8("请选择时间范围"));
    auto* groupLayout = new QVBoxLayout(group);
    dtpBegin = new QDateEdit(FToday.addYears(-4));
    dtpEnd = new QDateEdit(FToday);
    for (QDateEdit* d : {dtpBegin, dtpEnd}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat("yyyy-MM-dd");
    }
    groupLayout->addWidget(new QLabel(QString::fromUtf8("开始时间：")));
    groupLayout->addWidget(dtpBegin);
    groupLayout->addWidget(new QLabel(QString::fromUtf8("结束时间：")));
    groupLayout->addWidget(dtpEnd);
    dateLayout->addWidget(group);
    dateLayout->addStretch(1);
    pagTime->addTab(dateTab, QString::fromUtf8("自定义时间查询"));

    clConditions = new QListWidget(this);
    clConditions->setObjectName("clConditions");

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromUtf8("&O 确认"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QString::fromUtf8("&C 放弃"), QDialogButtonBox::RejectRole);
    ok->setObjectName("actOK");
    cancel->setObjectName("actCancel");

    auto* body = new QHBoxLayout;
    body->addWidget(pagTime, 3);
    body->addWidget(clConditions, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkSelectAll);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    resize(560, 380);

    // Accepts and drops whatever arguments a signal passes, so one wrapper serves clicked and
    // valueChanged alike, and runs the slot through core::Guarded.
    const auto guard = [this](auto AFn) { return [this, AFn](auto&&...) { core::Guarded(this, AFn); }; };
    QObject::connect(ok, &QPushButton::clicked, this, guard([this] { actOKExecute(); }));
    QObject::connect(cancel, &QPushButton::clicked, this, guard([this] { actCancelExecute(); }));
    QObject::connect(chkSelectAll, &QCheckBox::toggled, this, [this](bool AOn) { enableAll(!AOn); });
    // Connected after the tabs were added, so the switch Qt makes while the tabs are being added
    // is not recorded. Example: going from tab 1 to tab 2 leaves 1 as the previous index and 2 as
    // the last.
    QObject::connect(pagTime, &QTabWidget::currentChanged, this, [this](int AIndex) {
        FPrevActivePageIndex = FLastIndex;
        FLastIndex = AIndex;
    });
    for (QSpinBox* s : {rzedStartYear, rzedEndYear})
        QObject::connect(s, &QSpinBox::valueChanged, this, guard([this] {
                             if (!FLoading)
                                 buildTree();
                         }));
    for (int i = 0; i < 4; ++i)
        QObject::connect(Q[i], &QCheckBox::toggled, this, [this, i](bool AOn) { tickQuarter(i + 1, AOn); });
    // A double click leaves its entry as the only tick of the group whatever the condition's kind;
    // a plain tick does so only in a radio group.
    for (QListWidget* list : {clTimeConditions, clConditions}) {
        QObject::connect(list, &QListWidget::itemDoubleClicked, this,
                         [list](QListWidgetItem* AItem) { CheckOnly(list, AItem); });
        QObject::connect(list, &QListWidget::itemChanged, this,
                         [this, list](QListWidgetItem* AItem) { radioChanged(list, AItem); });
    }
    // Must come last: it builds the tree from the spin boxes and quarter boxes made above.
    initReportYears();
}

TdlgSecConditions::~TdlgSecConditions() = default;

void TdlgSecConditions::showEvent(QShowEvent* AEvent) {
    FThread.check();
    // Hiding the active tab moves Qt to another one; that is no user's
    // change of tab, so the last active tab stays the one remembered.
    const QSignalBlocker block(pagTime);
    pagTime->setTabVisible(0, !HideTimeConditionTabs.Contains(data::tcCustom));
    pagTime->setTabVisible(1, !HideTimeConditionTabs.Contains(data::tcReportYear));
    pagTime->setTabVisible(2, !HideTimeConditionTabs.Contains(data::tcDate));
    // The first tab that is not hidden becomes current at each showing, whichever was active
    // before. As the signals are blocked, the handler of currentChanged does not run and the two
    // remembered indexes are moved by hand.
    int first = -1;
    for (int i = 0; i < 3 && first < 0; ++i)
        if (pagTime->isTabVisible(i))
            first = i;
    pagTime->setVisible(first >= 0);
    if (first >= 0) {
        pagTime->setCurrentIndex(first);
        if (first != FLastIndex) {
            FPrevActivePageIndex = FLastIndex;
            FLastIndex = first;
        }
    } else {
        // With every tab hidden, the last active tab is kept as the previous one, and
        // TimeConditionType answers by it.
        FPrevActivePageIndex = FLastIndex;
    }
    chkSelectAll->setChecked(false);
    // Clearing a box that is already clear raises no toggled signal, so the lists are enabled here
    // in any case.
    enableAll(true);
    // Goes back to the default years and rebuilds the tree with the current IsQuarter wording.
    // Rows ticked one by one at an earlier showing are lost and follow the quarter boxes again;
    // the boxes and the two dates keep their values.
    initReportYears();
    static const char* const kReports[] = {"一季", "中报", "三季", "年报"};
    static const char* const kQuarters[] = {"一季度", "二季度", "三季度", "四季度"};
    for (int i = 0; i < 4; ++i)
        Q[i]->setText(QString::fromUtf8(IsQuarter ? kQuarters[i] : kReports[i]));
    QDialog::showEvent(AEvent);
}

// isHidden is true only for a widget hidden by itself, so the index can still be read after the
// dialog has closed. isVisible would be false by then and give -1 for every tab.
int TdlgSecConditions::activeIndex() const { return pagTime->isHidden() ? -1 : pagTime->currentIndex(); }

void TdlgSecConditions::SetActiveTab(int AIndex) { pagTime->setCurrentIndex(AIndex); }

void TdlgSecConditions::SetYears(int AStart, int AEnd) {
    // Each changed spin box would otherwise rebuild the tree at once, the first time with one new
    // and one old year. The flag holds both back, and the tree is built once at the end.
    FLoading = true;
    rzedStartYear->setValue(AStart);
    rzedEndYear->setValue(AEnd);
    FLoading = false;
    buildTree();
}

void TdlgSecConditions::initReportYears() {
    // Example: a today in 2024 gives 2020 to 2024, five years with twenty period rows.
    SetYears(FToday.year() - 4, FToday.year());
    if (RptTree->topLevelItemCount())
        RptTree->scrollToItem(RptTree->topLevelItem(0));
}

void TdlgSecConditions::buildTree() {
    FThread.check();
    static const char* const kReports[] = {"年报", "三季报", "中报", "一季报"};
    static const char* const kQuarters[] = {"第四季度", "第三季度", "第二季度", "第一季度"};
    RptTree->setUpdatesEnabled(false);
    RptTree->clear();
    const int a = rzedStartYear->value(), b = rzedEndYear->value();
    // The two years may be entered in either order; the newest year comes first.
    for (int year = std::max(a, b); year >= std::min(a, b); --year) {
        auto* node = new QTreeWidgetItem(RptTree, {QString::number(year)});
        for (int k = 0; k < 4; ++k) {
            auto* child = new QTreeWidgetItem(node, {QString::fromUtf8(IsQuarter ? kQuarters[k] : kReports[k])});
            // The code is the year followed by the quarter. For 2024, k = 0 gives 20244 and takes
            // its tick from Q[3], while k = 3 gives 20241 and takes it from Q[0]. The captions
            // above run in the same order, last quarter first, so the three must be changed
            // together.
            child->setData(0, Qt::UserRole, year * 10 + (4 - k));
            child->setCheckState(0, Q[3 - k]->isChecked() ? Qt::Checked : Qt::Unchecked);
        }
    }
    RptTree->expandAll();
    RptTree->setUpdatesEnabled(true);
}

// Sets one quarter in every year of the tree, matched by the last digit of the row's code: quarter
// 4 finds 20244 and 20234. Ticks the user set on single rows of that quarter are overwritten.
void TdlgSecConditions::tickQuarter(int AQuarter, bool AOn) {
    for (int i = 0; i < RptTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* year = RptTree->topLevelItem(i);
        for (int k = 0; k < year->childCount(); ++k)
            if (year->child(k)->data(0, Qt::UserRole).toInt() % 10 == AQuarter)
                year->child(k)->setCheckState(0, AOn ? Qt::Checked : Qt::Unchecked);
    }
}

void TdlgSecConditions::enableAll(bool AOn) {
    pagTime->setEnabled(AOn);
    clTimeConditions->setEnabled(AOn);
    clConditions->setEnabled(AOn);
}

void TdlgSecConditions::addCondition(QListWidget* AList, data::TZrCondition& ACondition) {
    auto* header = new QListWidgetItem(QString::fromStdString(ACondition.Name()), AList);
    // A header can be neither selected nor ticked. Its zero item pointer, set below, is what ends
    // a group in groupRange and makes the check routines pass over it.
    header->setFlags(Qt::ItemIsEnabled);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setData(kItemRole, quintptr{0});
    header->setData(kConditionRole, reinterpret_cast<quintptr>(&ACondition));
    for (int i = 0; i < ACondition.ItemCount(); ++i) {
        data::TZrConditionItem* item = ACondition.Items(i);
        auto* entry =
            new QListWidgetItem(QString::fromStdString("  " + (FIsChinese ? item->NameCN() : item->NameEN())), AList);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        entry->setCheckState(item->FSelected ? Qt::Checked : Qt::Unchecked);
        entry->setData(kItemRole, reinterpret_cast<quintptr>(item));
        entry->setData(kConditionRole, reinterpret_cast<quintptr>(&ACondition));
    }
}

void TdlgSecConditions::LoadSecConditions(data::TZrConditions& AConditions) {
    FThread.check();
    // Only stored here; the tabs themselves are shown or hidden at the next showEvent.
    HideTimeConditionTabs = AConditions.FHideTimeConditionTabs;
    // Filling the lists raises itemChanged. The flag keeps radioChanged out, so the ticks appear
    // exactly as the items hold them, even if a radio group brings several.
    FLoading = true;
    clTimeConditions->clear();
    clConditions->clear();
    for (int i = 0; i < AConditions.Count(); ++i) {
        data::TZrCondition* c = AConditions.Items(i);
        addCondition(c->FIsTimeCondition ? clTimeConditions : clConditions, *c);
    }
    FLoading = false;
}

// Keeps a radio group to one tick by clearing the others when an entry is ticked. Removing a tick
// is let through, so a group can end up with none.
void TdlgSecConditions::radioChanged(QListWidget* AList, QListWidgetItem* AItem) {
    if (FLoading || !itemOf(AItem) || AItem->checkState() != Qt::Checked)
        return;
    const data::TZrCondition* c = conditionOf(AItem);
    if (!c || c->FKind != data::ckRadio)
        return;
    // Clearing the other entries raises itemChanged again; with the flag set those nested calls
    // return at once.
    FLoading = true;
    const auto [first, last] = groupRange(AList, AList->row(AItem));
    for (int r = first; r < last; ++r)
        if (AList->item(r) != AItem && itemOf(AList->item(r)))
            AList->item(r)->setCheckState(Qt::Unchecked);
    FLoading = false;
}

// A double click on a header, which has no item, changes nothing.
void TdlgSecConditions::CheckOnly(QListWidget* AList, QListWidgetItem* AItem) {
    if (!AItem || !itemOf(AItem))
        return;
    const auto [first, last] = groupRange(AList, AList->row(AItem));
    for (int r = first; r < last; ++r)
        if (itemOf(AList->item(r)))
            AList->item(r)->setCheckState(AList->item(r) == AItem ? Qt::Checked : Qt::Unchecked);
}

void TdlgSecConditions::storeChecks(QListWidget* AList) {
    for (int r = 0; r < AList->count(); ++r)
        if (data::TZrConditionItem* item = itemOf(AList->item(r)))
            item->FSelected = AList->item(r)->checkState() == Qt::Checked;
}

// The argument is not read: the entries already point at the items of the conditions last loaded.
// The ticks of the common periods are written only while their tab is the active one, since
// otherwise the range comes from the years or the dates.
void TdlgSecConditions::SetSecConditions(data::TZrConditions&) {
    storeChecks(clConditions);
    if (activeIndex() == 0)
        storeChecks(clTimeConditions);
}

void TdlgSecConditions::SelectAll() {
    for (QListWidget* list : {clTimeConditions, clConditions})
        for (int r = 0; r < list->count(); ++r)
            if (itemOf(list->item(r)))
                list->item(r)->setCheckState(Qt::Unchecked);
    // While the first tab is active TimeConditionType gives tcCustom, so no range from the tree or
    // the date boxes is applied.
    SetActiveTab(0);
}

void TdlgSecConditions::actOKExecute() {
    FThread.check();
    if (chkSelectAll->isChecked()) {
        SelectAll();
    } else {
        storeChecks(clTimeConditions);
        storeChecks(clConditions);
    }
    accept();
}

// Collects the ticked periods in tree order, newest first; the result is empty when none is
// ticked.
std::vector<data::TZrF9ReportPeriod> TdlgSecConditions::GetSelectedReportPeriods() const {
    std::vector<data::TZrF9ReportPeriod> out;
    for (int i = 0; i < RptTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* year = RptTree->topLevelItem(i);
        for (int k = 0; k < year->childCount(); ++k) {
            QTreeWidgetItem* node = year->child(k);
            if (node->checkState(0) != Qt::Checked)
                continue;
            // Example: 20244 becomes 2024.4 for QuarterToReportDate, and the caption is 2024年报, or
            // 2024第四季度 when IsQuarter is set.
            const std::string code = node->data(0, Qt::UserRole).toString().toStdString();
            out.push_back({data::QuarterToReportDate(code.substr(0, 4) + "." + code.substr(4, 1)),
                           code.substr(0, 4) + node->text(0).toStdString()});
        }
    }
    return out;
}

data::TZrSecTimeConditionType TdlgSecConditions::TimeConditionType() const {
    switch (activeIndex()) {
        case 0:
            return data::tcCustom;
        case 1:
            return data::tcReportYear;
        case 2:
            return data::tcDate;
        default:
            // Reached when the tab widget is hidden and the index is -1. Example: if the year tab
            // was active before every tab was hidden, the previous index is 1 and the type stays
            // tcReportYear.
            return FPrevActivePageIndex == 1   ? data::tcReportYear
                   : FPrevActivePageIndex == 2 ? data::tcDate
                                               : data::tcCustom;
    }
}

// Null means that no separate time range applies and the ticks of the common periods count.
// Otherwise the caller owns a new item that holds either report dates or a begin and an end, not
// both.
std::unique_ptr<data::TZrQueryConditionItem> TdlgSecConditions::GetTimeConditionItem() const {
    const data::TZrSecTimeConditionType type = TimeConditionType();
    if (type == data::tcCustom)
        return nullptr;
    auto item = std::make_unique<data::TZrQueryConditionItem>();
    item->FIsTimeCondition = true;
    if (type == data::tcReportYear) {
        // With no period ticked the item is still returned, with FValues empty.
        for (const data::TZrF9ReportPeriod& p : GetSelectedReportPeriods())
            item->FValues.push_back(p.ReportDate);
    } else {
        item->FBegin = dateText(dtpBegin, "yyyyMMdd");
        item->FEnd = dateText(dtpEnd, "yyyyMMdd");
    }
    return item;
}

std::string TdlgSecConditions::ConditionText() const {
    const data::TZrSecTimeConditionType type = TimeConditionType();
    // The text then comes wholly from the subject, and is empty without one; the tree and the
    // dates are not consulted.
    if (type == data::tcCustom)
        return FSubject ? FSubject->GetDefaultConditionText(FIsChinese) : std::string();
    std::string out = type == data::tcReportYear ? data::F9ReportPeriodsCaption(GetSelectedReportPeriods(), FIsChinese)
                                                 : data::F9DateCaption(dateText(dtpBegin, "yyyy-MM-dd"),
                                                                       dateText(dtpEnd, "yyyy-MM-dd"), FIsChinese);
    // The subject's other conditions follow the time part and are joined to it only when there are
    // some, so the text never ends in a bare 且 or AND.
    const std::string rest = FSubject ? FSubject->GetNotDateConditionText(FIsChinese) : std::string();
    if (!rest.empty())
        out += (FIsChinese ? " 且 " : " AND ") + rest;
    return out;
}

// Reads the tree whichever tab is active, as GetDateXClause reads the two dates; a caller that
// wants the active range has to ask TimeConditionType first.
std::string TdlgSecConditions::GetReportYearXClause() const {
    return data::F9ReportYearXClause(GetSelectedReportPeriods());
}

std::string TdlgSecConditions::GetDateXClause() const {
    return data::F9DateXClause(dateText(dtpBegin, "yyyy-MM-dd"), dateText(dtpEnd, "yyyy-MM-dd"));
}

}  // namespace deepinfo::ui
