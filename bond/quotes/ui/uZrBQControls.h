#pragma once

// The small controls the bond-quote forms and frames share: date pickers
// on the servers' calendar, their eight-digit dates, tool buttons and
// drop-down lists. They make widgets, so they run where widgets do.

#include <functional>
#include <string>
#include <vector>

#include "bond/quotes/uZrBQMoneyMarket.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"

class QComboBox;
class QDate;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QTimer;
class QToolButton;

namespace bond::quotes::ui {

// The servers' day ADaysBack days (AMonthsBack months) before the
// environment's now.
QDate BQServerDate(const TBQFormEnv& AEnv, int ADaysBack, int AMonthsBack = 0);
// "yyyyMMdd" of a date, of a picker's date.
std::string BQYmd(const QDate& ADate);
std::string BQYmdOf(const QDateEdit* AEdit);
QDateEdit* NewBQDatePicker(QWidget* AParent, const char* AName = nullptr);
QToolButton* NewBQToolButton(QWidget* AParent, const char* AText, const char* AName);
// The brokers' filter bar: bond type, coupon type, a code and the remaining
// term (ATerms), each list on "全部".
struct TBQBrokerFilterBar {
    QWidget* Panel;
    QComboBox* BondKind;
    QComboBox* InterestType;
    QLineEdit* BondCode;
    QComboBox* Matury;
};
TBQBrokerFilterBar NewBQBrokerFilterBar(QWidget* AParent, const std::vector<std::string>& ATerms);
// Runs AQuery, through the owner's exception boundary, on each tick of
// ATimer, each change of the bar's lists and Enter in its code: a broker's
// frame asks again on every one.
void QueryOnBrokerFilters(QWidget* AOwner, QTimer& ATimer, const TBQBrokerFilterBar& ABar,
                          const std::function<void()>& AQuery);
// The fetch and export tool buttons ("提取数据", "导出Excel") on a bar of
// their own, their names given.
QWidget* NewBQFetchBar(QWidget* AParent, QToolButton*& AQuery, QToolButton*& AExport,
                       const char* AQueryName = "tbQuery", const char* AExportName = "tbExportExcel");
// A read-only edit in the colour of a button's face, out of the tab order.
QLineEdit* NewBQReadOnlyEdit(QWidget* AParent, const std::string& AText);
// A drop-down list of the items, item 0 selected.
QComboBox* NewBQList(QWidget* AParent, const char* AName, const std::vector<std::string>& AItems);
// A tab of the pages holding a grid view named AGridName, filling it; the
// grid made and prepared by the frame.
QWidget* NewBQTab(QTabWidget* APages, const char* AName, const char* ACaption);
// Adds a form to a tab made by NewBQTab, filling it.
void PlaceBQForm(QWidget* ASheet, QWidget* AForm);
// A tab holding one new form of the family.
template <class T>
T* NewBQFormTab(QTabWidget* APages, const char* AName, const char* ACaption, const TBQFormEnv& AEnv) {
    QWidget* sheet = NewBQTab(APages, AName, ACaption);
    T* form = TfrmBQBaseWorkForm::Create<T>(AEnv, sheet);
    PlaceBQForm(sheet, form);
    return form;
}
// Clears a grid (rows, columns, bands and its sort column) and declares its
// one band.
void DeclareBQColumns(TZrBQGridView& AView, const TBQColumnSet& ASet);

}  // namespace bond::quotes::ui
