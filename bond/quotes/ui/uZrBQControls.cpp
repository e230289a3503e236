/*
 * Builds and wires the small widgets that the bond-quote forms share. The factories return raw
 * pointers to widgets parented to the caller's widget, so Qt's parent tree frees them. The
 * brokers' filter bar is built first and connected afterwards by QueryOnBrokerFilters, so filling
 * its lists starts no query. NewBQTab gives a tab an empty layout, which PlaceBQForm then relies
 * on.
 */
#include "bond/quotes/ui/uZrBQControls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "bond/quotes/ui/ufrmBQBestQuoteForm.h"
#include "core/datetime/ServerClock.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::quotes::ui {

QDate BQServerDate(const TBQFormEnv& AEnv, int ADaysBack, int AMonthsBack) {
    const auto day = core::ServerDay(AEnv.Now() - std::chrono::days(ADaysBack));
    // Days come off before months, and addMonths clamps to the month's end: on 1 April, one day
    // and one month back is 31 March, then the last day of February.
    return QDate(int(day.year()), int(unsigned(day.month())), int(unsigned(day.day()))).addMonths(-AMonthsBack);
}

// Zero-padded, so text order is date order; an invalid date gives an empty string.
std::string BQYmd(const QDate& ADate) { return ADate.toString(QStringLiteral("yyyyMMdd")).toStdString(); }

std::string BQYmdOf(const QDateEdit* AEdit) { return BQYmd(AEdit->date()); }

QDateEdit* NewBQDatePicker(QWidget* AParent, const char* AName) {
    auto* d = new QDateEdit(AParent);
    // No date is set here: the picker shows QDateEdit's default until the caller sets one.
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    if (AName)
        d->setObjectName(QString::fromUtf8(AName));
    return d;
}

QToolButton* NewBQToolButton(QWidget* AParent, const char* AText, const char* AName) {
    auto* b = new QToolButton(AParent);
    b->setText(QString::fromUtf8(AText));
    b->setObjectName(QString::fromUtf8(AName));
    return b;
}

// The returned pointers do not own their widgets: the panel is the parent of the lists and the
// edit, and deleting it leaves them dangling.
TBQBrokerFilterBar NewBQBrokerFilterBar(QWidget* AParent, const std::vector<std::string>& ATerms) {
    TBQBrokerFilterBar b;
    b.Panel = new QWidget(AParent);
    b.Panel->setObjectName(QStringLiteral("RzPanel1"));
    auto* bar = new QHBoxLayout(b.Panel);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(new QLabel(QString::fromUtf8("债券类型"), b.Panel));
    b.BondKind = NewBQList(b.Panel, "cbBondKind", kBQBrokerBondKinds);
    bar->addWidget(b.BondKind);
    bar->addWidget(new QLabel(QString::fromUtf8("票息类别"), b.Panel));
    b.InterestType = NewBQList(b.Panel, "cbInterestType", kBQBrokerCouponTypes);
    bar->addWidget(b.InterestType);
    bar->addWidget(new QLabel(QString::fromUtf8("债券代码"), b.Panel));
    b.BondCode = new QLineEdit(b.Panel);
    b.BondCode->setObjectName(QStringLiteral("edtBondCode"));
    bar->addWidget(b.BondCode);
    bar->addWidget(new QLabel(QString::fromUtf8("剩余期限"), b.Panel));
    b.Matury = NewBQList(b.Panel, "cbMatury", ATerms);
    bar->addWidget(b.Matury);
    bar->addStretch();
    return b;
}

void QueryOnBrokerFilters(QWidget* AOwner, QTimer& ATimer, const TBQBrokerFilterBar& ABar,
                          const std::function<void()>& AQuery) {
    // AQuery is captured by copy, so it outlives this call. With AOwner as the context object, the
    // connections end when the owner is destroyed. A second call for the same bar would run the
    // query twice per event, and the timer is not started here.
    const auto guarded = [AOwner, AQuery] { core::Guarded(AOwner, AQuery); };
    QObject::connect(&ATimer, &QTimer::timeout, AOwner, guarded);
    for (QComboBox* box : {ABar.BondKind, ABar.InterestType, ABar.Matury})
        QObject::connect(box, &QComboBox::currentIndexChanged, AOwner, guarded);
    QObject::connect(ABar.BondCode, &QLineEdit::returnPressed, AOwner, guarded);
}

QWidget* NewBQFetchBar(QWidget* AParent, QToolButton*& AQuery, QToolButton*& AExport, const char* AQueryName,
                       const char* AExportName) {
    auto* toolbar = new QWidget(AParent);
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(2, 2, 2, 2);
    AQuery = NewBQToolButton(toolbar, "提取数据", AQueryName);
    AExport = NewBQToolButton(toolbar, "导出Excel", AExportName);
    tools->addWidget(AQuery);
    tools->addSpacing(8);
    tools->addWidget(AExport);
    tools->addStretch();
    return toolbar;
}

QLineEdit* NewBQReadOnlyEdit(QWidget* AParent, const std::string& AText) {
    auto* edit = new QLineEdit(QString::fromStdString(AText), AParent);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette palette = edit->palette();
    // Base is the colour an edit paints behind its text.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edit->setPalette(palette);
    return edit;
}

QComboBox* NewBQList(QWidget* AParent, const char* AName, const std::vector<std::string>& AItems) {
    auto* box = new QComboBox(AParent);
    box->setObjectName(QString::fromUtf8(AName));
    for (const std::string& item : AItems)
        box->addItem(QString::fromStdString(item));
    // With no items the index stays at -1.
    box->setCurrentIndex(0);
    return box;
}

QWidget* NewBQTab(QTabWidget* APages, const char* AName, const char* ACaption) {
    auto* sheet = new QWidget(APages);
    sheet->setObjectName(QString::fromUtf8(AName));
    (new QVBoxLayout(sheet))->setContentsMargins(0, 0, 0, 0);
    APages->addTab(sheet, QString::fromUtf8(ACaption));
    return sheet;
}

// The sheet must already have a layout, as NewBQTab gives it; a plain widget returns null from
// layout().
void PlaceBQForm(QWidget* ASheet, QWidget* AForm) { ASheet->layout()->addWidget(AForm); }

void DeclareBQColumns(TZrBQGridView& AView, const TBQColumnSet& ASet) {
    TZrBQGrid& grid = AView.bqGrid();
    // AddBQBand must find an empty grid, or the old columns would stay beside the new ones.
    grid.ClearAll();
    AddBQBand(grid, ASet.Band, ASet.Columns, ASet.Fixed);
    AView.refresh();
}

}  // namespace bond::quotes::ui
