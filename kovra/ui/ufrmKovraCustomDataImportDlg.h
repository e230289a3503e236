#pragma once

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// The bulk import of user indicators into a folder of the user's tree from
// a worksheet (one indicator per column) or a ".UPD" file with its folders:
// merged into a copy of the folder, overwrites asked, then sent to the
// user-data store on a worker with progress and cancellation, and the
// folder reloaded from the store at the end. Main thread; the worker is
// told to stop when the dialog goes, which never waits for it (the add-in's
// end joins it).
namespace kovra {

class IKovraCustomTreeHost;
class TZrKovraCustomIndicate;
class TZrKovraCustomTree;
class TZrKovraProfile;
struct TKovraCustomImportCommand;
enum class TKovraOverwriteAnswer : std::uint8_t;

class TfrmKovraCustomDataImportDlg : public QDialog {
public:
    explicit TfrmKovraCustomDataImportDlg(QWidget* AParent);
    ~TfrmKovraCustomDataImportDlg() override;

    bool IsUPDType = false;
    // The destination folder in the host's tree.
    TZrKovraCustomIndicate* DesTreeNode = nullptr;
    void SetCustomTreeView(IKovraCustomTreeHost* AHost) { FHost = AHost; }
    TZrKovraProfile* UserProfile = nullptr;
    // The store (worker thread): add (sets the new id), update, the folder's
    // indicators below an id (null when it does not answer).
    std::function<bool(TZrKovraCustomIndicate&)> AddNode;
    std::function<bool(const TZrKovraCustomIndicate&)> UpdateNode;
    std::function<std::unique_ptr<TZrKovraCustomTree>(std::int64_t)> GetUserTree;
    // Where the reloaded folder goes (main thread, posted by the worker),
    // whether or not the dialog is still there; unset: into the host while
    // the dialog lives.
    std::function<void(std::shared_ptr<TZrKovraCustomTree>)> SyncFolder;
    // The overwrite question; a message box with Yes, No, Cancel, No to All
    // and Yes to All by default.
    std::function<TKovraOverwriteAnswer(const std::string& APath)> AskOverwrite;
    // The help button opens this document (nothing when unset).
    std::function<void(const std::string& APage)> OpenHelp;
    static constexpr const char* kHelpPage = "Kovra_XLS_Imp_Help.pdf";

    bool IsImporting() const { return FIsImporting; }
    // Import workers of every dialog not yet returned (a closed dialog's
    // worker may still be in a store call).
    static int RunningImports();
    // Joins the workers of the dialogs that went during their import (each
    // told to stop after its store call): the add-in's end, before the
    // session the store's functions hold goes.
    static void JoinClosedImports();
    // Starts the import, or asks the running one to stop.
    void btnOKClick();

    QLineEdit* edtPath = nullptr;
    QToolButton* btnOpenFile = nullptr;
    QToolButton* btnOpenHelp = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* chkIsFirstDay = nullptr;
    QPushButton* btnOK = nullptr;
    QLabel* lblState = nullptr;
    QLabel* lblPercent = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void reject() override;

private:
    void updateUILanguage();
    void setState(int APosition, const std::string& AText);
    void setImporting(bool AValue);
    void reloaded(std::shared_ptr<TZrKovraCustomTree> ATree);

    IKovraCustomTreeHost* FHost = nullptr;
    // Shared with the overwrite question's walk, which outlives the dialog
    // when it goes during a question.
    std::shared_ptr<TZrKovraCustomTree> FSrcTree, FDesTree;
    std::shared_ptr<std::vector<TKovraCustomImportCommand>> FCommandList;
    bool FIsImporting = false;
    std::shared_ptr<std::atomic<bool>> FIsCanceled = std::make_shared<std::atomic<bool>>(false);
    std::int64_t FDesId = 0;  // the destination folder's id, at the import's start
    std::thread FWorker;
    QGroupBox* GroupBox1 = nullptr;
};

// Replaces the folder's indicators in the host's set with those reloaded
// from the store (the host's view rebuilt); nothing when the folder or the
// set is gone.
void SyncImportedFolder(IKovraCustomTreeHost& AHost, std::int64_t AFolder, std::shared_ptr<TZrKovraCustomTree> ATree);

}  // namespace kovra
