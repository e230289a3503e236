#include "bond/quotes/ui/uZrBQControls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPalette>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "bond/quotes/ui/ufrmBQBestQuoteForm.h"
#include "core/datetime/ServerClock.h"

namespace bond::quotes::ui {

QDate BQServerDate(const TBQFormEnv& AEnv, int ADaysBack, int AMonthsBack) {
    const auto day = core::ServerDay(AEnv.Now() - std::chrono::days(ADaysBack));
    return QDate(int(day.year()), int(unsigned(day.month())), int(unsigned(day.day()))).addMonths(-AMonthsBack);
}

std::string BQYmd(const QDate& ADate) { return ADate.toString(QStringLiteral("yyyyMMdd")).toStdString(); }

std::string BQYmdOf(const QDateEdit* AEdit) { return BQYmd(AEdit->date()); }

QDateEdit* NewBQDatePicker(QWidget* AParent, const char* AName) {
    auto* d = new QDateEdit(AParent);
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

QLineEdit* NewBQReadOnlyEdit(QWidget* AParent, const std::string& AText) {
    auto* edit = new QLineEdit(QString::fromStdString(AText), AParent);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edit->setPalette(palette);
    return edit;
}

QComboBox* NewBQList(QWidget* AParent, const char* AName, const std::vector<std::string>& AItems) {
    auto* box = new QComboBox(AParent);
    box->setObjectName(QString::fromUtf8(AName));
    for (const std::string& item : AItems)
        box->addItem(QString::fromStdString(item));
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

void PlaceBQForm(QWidget* ASheet, QWidget* AForm) { ASheet->layout()->addWidget(AForm); }

void DeclareBQColumns(TZrBQGridView& AView, const TBQColumnSet& ASet) {
    TZrBQGrid& grid = AView.bqGrid();
    grid.ClearAll();
    AddBQBand(grid, ASet.Band, ASet.Columns, ASet.Fixed);
    AView.refresh();
}

}  // namespace bond::quotes::ui
