#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QPushButton;

// The manual editing of one user indicator: its grid with buttons to widen
// the sample, blank an observation, show or hide blank periods and save
// through the user-data store. Main thread, modal.
namespace kovra {

class TZrKovraCustomDataGrid;
class TZrKovraCustomIndicate;

class TfrmKovraCustomDataDlg : public QDialog {
public:
    explicit TfrmKovraCustomDataDlg(QWidget* AParent);

    // The indicator to edit (the caller's) and the header's table name.
    TZrKovraCustomIndicate* Indicate = nullptr;
    std::string TableName;
    int OwnerID = 0;
    // Sends the indicator to the user-data store; false or a throw refuses.
    std::function<bool(const TZrKovraCustomIndicate&)> UpdateNode;
    // When set, the save goes to the store this way instead, off the
    // user-interface thread: ADone (on this thread) tells whether the store
    // took the copy, or why not; the dialog closes once it has.
    using TSaveDone = std::function<void(bool AOk, const std::string& AReason)>;
    std::function<void(std::shared_ptr<const TZrKovraCustomIndicate> AIndicate, TSaveDone ADone)> SaveOnStore;

    TZrKovraCustomDataGrid* Grid() const { return FGrid; }
    // Writes the rows into the indicator and saves; false keeps the dialog
    // (with SaveOnStore, until the store has answered).
    bool btnOKClick();

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnNewObs = nullptr;
    QPushButton* btnDelObs = nullptr;
    QPushButton* btnShowBlank = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void showBlankText();
    void tellSaveRefused(const std::string& AReason);

    TZrKovraCustomDataGrid* FGrid = nullptr;
};

}  // namespace kovra
