#pragma once

// TfrmNewBondCurveExportHistory: the history export ("导出历史数据"), a
// four-step wizard: up to five curves, the date range, period and terms,
// a preview, then the export on a background worker and the workbook the
// user names. Closing the dialog while the worker runs unhooks it: its
// progress and result are dropped. Main thread only.

#include <QDialog>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bond/yieldcurve/uZrYCExport.h"
#include "platform/thread/ThreadAffinity.h"

class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace bond::yieldcurve::ui {

class TfrmNewBondCurveExportHistory : public QDialog {
public:
    TfrmNewBondCurveExportHistory(QWidget* AParent, base::TZrB1ThreadEnv AEnv);
    ~TfrmNewBondCurveExportHistory() override;

    // The tree of the downloaded configuration, without the forward families.
    void FillTree(const ArrayOfBondCurveCfgNode& ANodes);
    // Adds the selected node (a curve not chosen yet, at most five).
    void AddSelected();
    void AddAllSelected();
    void RemoveSelected();
    void RemoveAll();
    void NextClick();
    void BackClick();
    int Step() const { return FStep; }
    const std::vector<std::string>& ExportNames() const { return FNames; }

    QTreeWidget* Tree() const { return FTree; }
    QDateEdit* StartDate() const { return FDate1; }
    QDateEdit* EndDate() const { return FDate2; }
    QRadioButton* Monthly() const { return FMonth; }
    QDoubleSpinBox* TermFrom() const { return FTerm1; }
    QDoubleSpinBox* TermTo() const { return FTerm2; }
    QDoubleSpinBox* TermStep() const { return FTerm3; }
    QProgressBar* Progress() const { return FBar; }

    std::function<void(const std::string& ACaption, const std::string& AText)> ShowMessage;
    // The workbook writer (tests give a failing one); the curves' own by default.
    std::function<bool(const exportwriters::TExportDataSet& ATable, const std::vector<std::string>& ABand,
                       const std::filesystem::path& AFile, std::string& AError)>
        WriteWorkbook;
    // After the workbook was written (tests; the program opens it).
    std::function<void(const std::filesystem::path&)> OnWritten;

private:
    void ShowExportStep(int AStep);
    bool CheckConditions();
    void StartExport();
    void HandleExport(std::vector<TZrYCExportResultItem> AResults);
    bool AddNode(QTreeWidgetItem* AItem);
    void RefreshList();
    // A box; false when the dialog went while it was up.
    bool Message(const std::string& ACaption, const std::string& AText);
    platform::ThreadAffinity FUiThread;

    base::TZrB1ThreadEnv FEnv;
    std::weak_ptr<TZrYCExportThd> FThread;
    std::shared_ptr<const int> FAlive = std::make_shared<const int>(0);
    ArrayOfBondCurveCfgNode FNodes;
    std::vector<QTreeWidgetItem*> FChosen;
    std::vector<std::string> FNames;
    std::vector<TYCExportCurve> FCurves;
    int FStep = 0;

    QStackedWidget* FPages = nullptr;
    QTreeWidget* FTree = nullptr;
    QListWidget* FList = nullptr;
    QLabel* FCount = nullptr;
    QDateEdit* FDate1 = nullptr;
    QDateEdit* FDate2 = nullptr;
    QRadioButton* FDay = nullptr;
    QRadioButton* FWeek = nullptr;
    QRadioButton* FMonth = nullptr;
    QRadioButton* FAvg = nullptr;
    QDoubleSpinBox* FTerm1 = nullptr;
    QDoubleSpinBox* FTerm2 = nullptr;
    QDoubleSpinBox* FTerm3 = nullptr;
    QLabel* FState = nullptr;
    QProgressBar* FBar = nullptr;
    QPushButton* FView = nullptr;
    QPushButton* FBack = nullptr;
    QPushButton* FNext = nullptr;
    QPushButton* FCancel = nullptr;
};

}  // namespace bond::yieldcurve::ui
