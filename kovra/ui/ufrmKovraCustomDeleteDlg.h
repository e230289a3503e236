#pragma once

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

// Confirms and carries out the deletion of the selected user indicators
// and folders (a folder takes its contents with it): a worker deletes them
// on the user-data store one by one, and each leaves the tree once the
// store took it, with progress and cancellation. Main thread; the worker
// is stopped and joined when the dialog goes.
namespace kovra {

class IKovraCustomTreeHost;
class TZrKovraCustomIndicate;

class TfrmKovraCustomDeleteDlg : public QDialog {
public:
    explicit TfrmKovraCustomDeleteDlg(QWidget* AParent);
    ~TfrmKovraCustomDeleteDlg() override;

    void SetCustomTreeView(IKovraCustomTreeHost* AHost) { FHost = AHost; }
    // Deletes one indicator on the store (worker thread); false or a throw refuses.
    std::function<bool(const TZrKovraCustomIndicate&)> DeleteNode;

    // The nodes to delete: the selection without what a selected folder holds.
    const std::vector<TZrKovraCustomIndicate*>& DeleteList() const { return FDeleteList; }
    bool IsDeleting() const { return FIsDeleting; }
    void btnOKClick();
    void btnCancelClick();

    QLabel* Label1 = nullptr;
    QLabel* lblState = nullptr;
    QLabel* lblPercent = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void reject() override;

private:
    void setProgress(int APosition);

    IKovraCustomTreeHost* FHost = nullptr;
    std::vector<TZrKovraCustomIndicate*> FDeleteList;
    bool FIsDeleting = false;
    std::shared_ptr<std::atomic<bool>> FIsCancel = std::make_shared<std::atomic<bool>>(false);
    std::thread FWorker;
};

}  // namespace kovra
