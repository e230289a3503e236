#pragma once

// The SMS monitoring list: the securities whose new institution views the
// research server sends to the user's phone, at most 20. The list is loaded
// from the research server when the dialog shows and what changed is sent
// back when it closes (removals, then additions, codes compared whole). The
// requests go out without blocking the dialog; their answers come back on
// the main thread, and an answer for a dialog that has gone is dropped.
// Main thread only (checked).

#include "research/ui/uZrOrvaneUi.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace research::ui {

class TfrmQVMobileSetting : public QDialog {
public:
    explicit TfrmQVMobileSetting(TOrvaneUiDeps ADeps, QWidget* AParent = nullptr);
    ~TfrmQVMobileSetting() override;

    // The user sectors as top-level nodes of the sector tree.
    void FillUserSectorToListView();

    // What the tests and the walk look at and press.
    QTreeWidget* Sectors() const { return FSectors; }
    QListWidget* Members() const { return FMembers; }
    QListWidget* Chosen() const { return FChosen; }
    QLineEdit* CodeEdit() const { return FEdit; }
    QLabel* Note() const { return FNote; }
    QGroupBox* ChosenGroup() const { return FChosenGroup; }
    QPushButton* PhoneButton() const { return FPhoneButton; }
    const TMobileList& List() const { return FList; }
    // The buttons ">", ">>", "<", "<<".
    void AddSelected();
    void AddAll();
    void RemoveSelected();
    void RemoveAll();
    // Picks a sector node (its members fill the list).
    void ChooseSector(QTreeWidgetItem* ANode);
    void ChangePhone();
    // Whether the server's list has been read.
    bool Loaded() const { return FLoaded; }
    // The last save's result: -1 under way, 1 the server answered nothing,
    // 0 it refused a removal or an addition.
    int UpdateStatus() const { return FUpdateStatus; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void done(int AResult) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    bool ShowPhoneState();
    void SyncPhoneBinding();
    void FillSectorTree();
    void LoadMonitoredList();
    void MonitoredListArrived(const std::string& AReply);
    void AddCodeText(const std::string& ACode);
    // False when the limit stops further additions.
    bool AddToSelected(const std::string& AEntry);
    void SaveOnce();
    void SaveMonitoredList();
    void ShowChosen();
    std::string EntryOf(const std::string& ACode);
    // A request without waiting; AOnText gets the reply text (not for a
    // dialog that has gone).
    bool Send(std::uint32_t AID, std::vector<std::string> AParams, std::function<void(const std::string&)> AOnText);

    platform::ThreadAffinity FThread;
    TOrvaneUiDeps FDeps;
    std::shared_ptr<quotedata::IOrvaneItem> FOrvaneItem;
    std::vector<std::string> FSL;  // the server's codes at the last load
    TMobileList FList;
    std::string FSelectedSecurityID;
    int FUpdateStatus = 1;
    bool FisShowMessage = false;
    bool FLoaded = false;
    bool FSaved = false;
    QTreeWidget* FSectors = nullptr;
    QListWidget* FMembers = nullptr;
    QListWidget* FChosen = nullptr;
    QLineEdit* FEdit = nullptr;
    QLabel *FPhoneNum = nullptr, *FNote = nullptr, *FLabel1 = nullptr;
    QGroupBox* FChosenGroup = nullptr;
    QWidget *FLeft = nullptr, *FMiddle = nullptr;
    QPushButton* FPhoneButton = nullptr;
    // Last member: what replies still out hold, cleared first when the
    // dialog goes.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The dialog's one instance: made and shown modally when absent, refreshed
// when showing.
void ShowQVMobileSetting(TOrvaneUiDeps ADeps);
TfrmQVMobileSetting* ShowingQVMobileSetting();

}  // namespace research::ui
