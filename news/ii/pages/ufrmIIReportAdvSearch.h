#pragma once

// "高级检索": the advanced announcement search of a news sheet. The user
// picks a security kind, a time range, title words, announcement types (a
// check tree of topics) and up to 25 securities from sector trees or typed
// codes; the sheet reads the choices after OK. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include <QDate>
#include <QDialog>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "platform/thread/ThreadAffinity.h"

class IZrCache;
class IZrSector;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace news::ii {

class TZrIITopic;
class TZrIITopicManager;

// A date edit's day as a date-time (days since 1899-12-30) and back.
TDateTime IIDateTimeOf(const QDate& ADate);
QDate IIQDateOf(TDateTime AValue);

// The most securities one search takes.
inline constexpr int IIAdvSearchMaxSecurities = 25;

class TfrmIIReportAdvSearch : public QDialog {
public:
    TfrmIIReportAdvSearch(QWidget* AParent, IZrCache* ACache, const TZrIITopicManager* ATree);
    ~TfrmIIReportAdvSearch() override;

    // The kind (0 stocks, 1 funds, 2 bonds): the type tree, the sectors,
    // both member lists emptied.
    void ApplyKind(int AKind);
    void LoadAnnouncementTypes(const std::string& AType);
    // False (the dialog shown) when 25 are chosen already.
    bool AddSelected(const std::string& AText);
    void btnAddClick();
    void btnAddAllClick();
    void btnRemoveClick();
    void btnRemoveAllClick();
    void ProcessCode();
    void btnOKClick();
    // The sector's members as "code[name]" lines.
    void ShowSector(IZrSector* ASector);

    // A code key in the code edit: the smart input at the edit, true when it
    // put a chosen code into the edit.
    std::function<bool(QLineEdit*, const QKeyEvent&)> OnCodeKey;

    QComboBox* cbbType;
    QDateEdit* dtpBegin;
    QDateEdit* dtpEnd;
    QLineEdit* edtKeyword;
    QTreeWidget* tvTopic;
    QTreeWidget* tvSector;
    QListWidget* lstMember;
    QListWidget* lstSelected;
    QLineEdit* edtZelmCode;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool Chosen(const std::string& AText) const;

    IZrCache* FCache;
    const TZrIITopicManager* FTree;
    std::vector<ZrPtr<IZrSector>> FSectors;
    platform::ThreadAffinity FThread;
};

// The securities' codes of the chosen lines ("code[name]"), joined by commas.
std::string IIAdvSearchCodes(const std::vector<std::string>& ALines);

}  // namespace news::ii
