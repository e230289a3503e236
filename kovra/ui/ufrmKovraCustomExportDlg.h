#pragma once

#include <QDialog>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The export of the user's own indicators: a check tree of folders and
// indicators, a target folder, and a worker that writes the files with
// progress and cancellation; the dialog cannot close while it writes.
// Main thread; the worker is stopped and joined when the dialog goes.
namespace kovra {

class TZrKovraCustomIndicate;
class TZrKovraCustomTree;
class TZrKovraProfile;

class TfrmKovraCustomExportDlg : public QDialog {
public:
    explicit TfrmKovraCustomExportDlg(QWidget* AParent);
    ~TfrmKovraCustomExportDlg() override;

    void SetCustomTree(const TZrKovraCustomTree* ATree) { FCustomTree = ATree; }
    void SetExportIndicate(const TZrKovraCustomIndicate* AIndicate) { FExportIndicate = AIndicate; }
    TZrKovraProfile* UserProfile = nullptr;
    // The folder proposed when the profile has none.
    std::filesystem::path DefaultFolder;

    bool IsExporting() const { return FIsExporting; }
    // Starts an export, or asks the running one to stop.
    void btnSubmitClick();
    void btnClearClick();
    // The item of an indicator (tests tick them).
    QTreeWidgetItem* ItemOf(const TZrKovraCustomIndicate* AIndicate) const;

    QLineEdit* edtFolderPath = nullptr;
    QTreeWidget* RzCheckTree1 = nullptr;
    QPushButton* btnSubmit = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnSelectFolder = nullptr;
    QPushButton* btnOpenFolder = nullptr;
    QLabel* lblState = nullptr;
    QLabel* lblPercent = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void reject() override;

private:
    void updateUILanguage();
    void setProgress(int APosition, const std::string& AState);
    void bindTree();
    void exportEnded();

    const TZrKovraCustomTree* FCustomTree = nullptr;
    const TZrKovraCustomIndicate* FExportIndicate = nullptr;
    bool FIsExporting = false;
    std::shared_ptr<std::atomic<bool>> FIsCanceled = std::make_shared<std::atomic<bool>>(false);
    std::thread FWorker;
    QLabel* lblDir = nullptr;
    QLabel* lblExportNode = nullptr;
    QGroupBox* grpProcess = nullptr;
};

}  // namespace kovra
