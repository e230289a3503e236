#pragma once

// The news dialogs over a condition: the subscription of financial news
// (TfrmNewsInfoOrder), the choice of one subscription
// (TfrmSubscribeSelection) and the advanced search of financial news
// (TfrmNewsAdvanceSearch). Their subject trees check leaves only. Main thread
// only.

#include <QDialog>

#include <functional>
#include <string>

#include "news/uZrFinaInfoTypes.h"
#include "platform/thread/ThreadAffinity.h"

class QComboBox;
class QDate;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace news {
class TZrInfoColumnItem;
}

namespace news::ui {

// Shared by the condition dialogs of the news and the company information:
// every item of the tree, parents before their children; the dialog's OK and
// Cancel buttons, accepting and rejecting it; the date of a date field.
void WalkOrderTree(QTreeWidget* ATree, const std::function<void(QTreeWidgetItem*)>& AVisit);
QDialogButtonBox* OrderOkCancel(QDialog* ADialog);
TDateTime OrderDateOf(const QDate& ADate);

// The subject tree of a root column: every level, leaves with a check box;
// at most AMaxChecked leaves checked (0: no limit).
void FillSubjectTree(QTreeWidget* ATree, TZrInfoColumnItem* ARoot, int AMaxChecked);
// The checked leaves' column ids in tree order, joined by ",".
std::string CheckedSubjectIDs(QTreeWidget* ATree);
// Checks the leaves whose ids the comma list holds.
void CheckSubjectIDs(QTreeWidget* ATree, const std::string& AIDs);

class TfrmNewsInfoOrder : public QDialog {
public:
    TfrmNewsInfoOrder(QWidget* AOwner, TZrFinaInfoCondition& ACondition, TZrInfoColumnItem* ARootColumn);
    void FillSourceList(const TStringList& ASources);
    void done(int AResult) override;

    QLineEdit* edtOrderName;
    QTreeWidget* RzCheckTreeSubject;
    QComboBox* cbxSource;

private:
    TZrFinaInfoCondition& FCondition;
    platform::ThreadAffinity FThread;
};

class TfrmSubscribeSelection : public QDialog {
public:
    TfrmSubscribeSelection(QWidget* AOwner, const TZrFinaInfoConditions& AList);
    PZrFinaInfoCondition Selected() const { return FSelect; }
    void done(int AResult) override;

    QListWidget* clSubscribeList;

private:
    const TZrFinaInfoConditions& FUserSubscribes;
    PZrFinaInfoCondition FSelect = nullptr;
    platform::ThreadAffinity FThread;
};

class TfrmNewsAdvanceSearch : public QDialog {
public:
    TfrmNewsAdvanceSearch(QWidget* AOwner, TZrFinaInfoCondition& ACondition, TZrInfoColumnItem* ARootColumn);
    void FillSourceList(const TStringList& ASources);
    void done(int AResult) override;

    QDateEdit* RzDateTimeEditStart;
    QDateEdit* RzDateTimeEditEnd;
    QLineEdit* RzEditKeyWord;
    QComboBox* cbxSource;
    QLineEdit* RzEditAuthor;
    QTreeWidget* RzCheckTreeSubject;

private:
    TZrFinaInfoCondition& FCondition;
    platform::ThreadAffinity FThread;
};

}  // namespace news::ui
