#pragma once

// The company bulletins' dialogs over a condition: the subscription
// (TfrmCompanyInfoOrder: name, bulletin types and sectors of one security
// type) and the advanced search (TfrmCompanyAdvanceSearch: dates, keyword,
// bulletin types and up to 25 chosen securities). Their subject trees check
// leaves only; a chosen security keeps its code, which is what the search
// asks for. Main thread only.

#include <QDialog>

#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "news/uZrFinaInfoTypes.h"
#include "platform/thread/ThreadAffinity.h"

class IZrCache;
class IZrSector;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QTreeWidget;

namespace news {
class TZrInfoColumnItem;
}

namespace news::ui {

inline constexpr int kMaxChosenSecurities = 25;

// The root's sub-column of that name (case ignored); null when none.
TZrInfoColumnItem* SubColumnNamed(TZrInfoColumnItem* ARoot, const std::string& AName);

class TfrmCompanyInfoOrder : public QDialog {
public:
    TfrmCompanyInfoOrder(QWidget* AOwner, IZrCache* ACache, TZrFinaInfoCondition& ACondition,
                         TZrInfoColumnItem* ARootColumn);
    void cbxStockTypeChange();
    // "板块管理": the sector manager, then the sectors again.
    void btnSectorManageClick();
    void done(int AResult) override;

    QLineEdit* edtOrderName;
    QComboBox* cbxStockType;
    QTreeWidget* RzCheckTreeSubject;
    QTreeWidget* cktSector;
    std::string FStockType;

private:
    void FillSectors();

    ZrPtr<IZrCache> FCache;
    TZrFinaInfoCondition& FCondition;
    TZrInfoColumnItem* FRootColumn;
    std::vector<ZrPtr<IZrSector>> FSectors;
    platform::ThreadAffinity FThread;
};

class TfrmCompanyAdvanceSearch : public QDialog {
public:
    TfrmCompanyAdvanceSearch(QWidget* AOwner, IZrCache* ACache, TZrFinaInfoCondition& ACondition,
                             TZrInfoColumnItem* ARootColumn);
    void cbxStockTypeChange();
    void treeSectorsChange();
    void actAddSecurityExecute();
    void actAddALLExecute();
    void actDelSecurityExecute();
    void actDelALLExecute();
    void done(int AResult) override;

    QDateEdit* RzDateTimeEditStart;
    QDateEdit* RzDateTimeEditEnd;
    QLineEdit* RzEditKeyWord;
    QComboBox* cbxStockType;
    QTreeWidget* treeSectors;
    QListWidget* lbxSectorMembers;
    QListWidget* lbxSelectedSectorMembers;
    QLineEdit* edtSecurityID;
    QTreeWidget* RzCheckTreeSubject;
    std::string FStockType;

protected:
    void changeEvent(QEvent* AEvent) override;

private:
    bool Choose(const std::string& AText, const std::string& ACode, bool ACheckDuplicate);

    ZrPtr<IZrCache> FCache;
    TZrFinaInfoCondition& FCondition;
    TZrInfoColumnItem* FRootColumn;
    std::vector<ZrPtr<IZrSector>> FSectors;
    platform::ThreadAffinity FThread;
};

}  // namespace news::ui
