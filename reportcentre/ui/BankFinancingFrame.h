#pragma once

// The bank wealth-product screener's frame: the bank tree, the filters, the
// result grid and its two hidden grids (banks, regions), and the requests
// that fill them. One request per grid at a time: a load while one runs
// hands it the newer command, which it posts after its answer. Main thread
// only; the requests hold the frame's weak handle and the frame stops and
// joins them when it goes.

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "reportcentre/financing/BankFinancingModel.h"

class IZrContext;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace screener::broker {
class TPelmoReport;
class TPelmoResponse;
}  // namespace screener::broker

namespace zmcombo {
class TZMComboBox;
}

namespace reportcentre {
class TZrURCReportGrid;
}

namespace reportcentre::layout {
class TURCGridDataRequest;
class TURCRequestList;
}  // namespace reportcentre::layout

namespace reportcentre::ui {

class TZrURCReportGridView;

class TfrmBankFinancingFrame : public QWidget {
public:
    explicit TfrmBankFinancingFrame(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);
    ~TfrmBankFinancingFrame() override;

    std::string UserId;
    // The folder of the column file's "Config" (the user's folder).
    std::filesystem::path UserFolder;
    // Posts a command body and gives the answer (any thread; throws on a
    // failure): the context's communication pool unless a test sets it.
    std::function<std::string(std::string ABody)> PostBody;
    // Asks which captions to show (the column dialog); false when cancelled.
    std::function<bool(std::vector<std::string>& AChecked, const std::vector<std::string>& AAll)> ChooseColumns;
    // The bank-financing log's line sink (the day log unless a test sets
    // it; any thread).
    std::function<void(const std::string&)> LogLine;
    // A message for the user; a message box without one.
    std::function<void(const std::string& AText)> ShowMessage;
    // The export's workbook file (the export folder's when not set) and
    // its opening.
    std::function<std::filesystem::path()> ExportFileName;
    std::function<void(const std::filesystem::path&)> OpenDocument;

    std::function<void()> OnSetBtnEnabledProc, OnSetBtnUnEnabledProc, OnEditEnterEvent, OnEditExitEvent;

    void InitGrid();
    void AfterShow();
    // Runs the product query.
    void LoadData();
    // Stops the requests, then loads banks, regions and products.
    void GetData();
    // All rows, or the selected ones; false when nothing was written.
    bool ExportToExcel(bool ASelected);
    void FilterClickAction();
    void Compare();
    void SetColumn();
    void InitColumn();
    void ResetFilters();
    void TryToStopAllThread();
    void UpdateControlLanguage();

    // The filters as the query takes them, and its text.
    financing::TBankFinancingFilters CurrentFilters() const;
    std::string ProductQuery() const { return financing::BuildProductQuery(CurrentFilters()); }

    // --- the parts (tests and the page reach them) --------------------------
    QTreeWidget* Tree() const { return FTree; }
    TZrURCReportGridView& GridBankQuery() const { return *FQueryView; }
    TZrURCReportGrid& GridOf(int AIndex) const;
    QLabel* lblProcess() const { return FProcess; }
    zmcombo::TZMComboBox* Combo(const std::string& AName) const;
    zmcombo::TZMComboBox* edtCity() const { return FCity; }
    QLineEdit* edtName() const { return FName; }
    QPushButton* btnQuery() const { return FQueryButton; }
    QPushButton* BtnBack() const { return FBackButton; }
    QWidget* PanQuery() const { return FPanQuery; }
    struct TDateRow {
        QCheckBox* Check;
        QDateEdit* From;
        QDateEdit* To;
    };
    struct TCompareRow {
        QCheckBox* Check;
        QComboBox* Operator;
        QLineEdit* Mark;
    };
    // chkSaleStart, chkSaleEnd, chkIncomeStart, ChkIncomeEnd.
    const TDateRow& DateRow(int AIndex) const { return FDates.at(static_cast<std::size_t>(AIndex)); }
    // chkEntrust, chkKeep, chkIncomeUp, chkIncomeDown, chkIncomeAct, chkPlanUp, chkPlanDown.
    const TCompareRow& CompareRow(int AIndex) const { return FCompares.at(static_cast<std::size_t>(AIndex)); }
    const std::vector<financing::TRegionEntry>& RegionList() const { return FRegionList; }
    // Requests not yet ended (for tests).
    int RunningRequests() const;
    // The region drop-down's typed text (the key-up handler).
    void CityKeyUp(const std::string& AText);
    // The result grid's double click or F9 on a grid row.
    void OpenProduct(int ARow);

private:
    struct TGridSlot;
    void BuildFilters(QWidget* AHost);
    void BuildAdvanced(QWidget* AHost);
    void LoadReportGridData(int AIndex);
    void DoLoadAllData();
    void DoLoadData();
    void FillBankTree();
    void FillCityTree();
    void TreeStateChange(QTreeWidgetItem* AItem);
    void SetSubtree(QTreeWidgetItem* AItem, Qt::CheckState AState);
    void ProgressOn();
    void ProgressOff(bool AHideNow);
    void Fill(int AIndex, std::unique_ptr<screener::broker::TPelmoResponse> AResponse);
    void FilterHandler();
    void Log(const std::string& AText) const;
    // False when the frame went while the box was up.
    bool Message(const std::string& AText);

    IZrContext* FContext;
    QTreeWidget* FTree = nullptr;
    int FTreeTag = 0;
    QLabel* FProcess = nullptr;
    int FProcessCount = 0;
    TZrURCReportGridView* FQueryView = nullptr;
    std::unique_ptr<TGridSlot> FSlots[3];
    std::vector<std::pair<std::string, zmcombo::TZMComboBox*>> FCombos;
    zmcombo::TZMComboBox* FCity = nullptr;
    QLineEdit* FName = nullptr;
    QPushButton* FQueryButton = nullptr;
    QPushButton* FBackButton = nullptr;
    QWidget* FPanQuery = nullptr;
    std::vector<TDateRow> FDates;
    std::vector<TCompareRow> FCompares;
    std::vector<financing::TRegionEntry> FRegionList;
    std::unique_ptr<layout::TURCRequestList> FRequests;
    platform::WeakFactory<TfrmBankFinancingFrame> FWeak{this};
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
