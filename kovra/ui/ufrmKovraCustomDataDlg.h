#pragma once

#include <QDialog>

#include <functional>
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

    TZrKovraCustomDataGrid* Grid() const { return FGrid; }
    // Writes the rows into the indicator and saves; false keeps the dialog.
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

    TZrKovraCustomDataGrid* FGrid = nullptr;
};

}  // namespace kovra
