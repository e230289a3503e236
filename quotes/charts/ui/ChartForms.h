#pragma once

#include "platform/thread/ThreadAffinity.h"

// The K-line's two settings forms: the range-statistics dates
// (TFormAreaStat) and the overlaid securities (TFormUserStock). Dates are
// the data layer's date-times. Main thread only: each form keeps a
// platform::ThreadAffinity and checks it at its entry points.

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class IZrMasterPage;

namespace quotes::charts::ui {

class TFormAreaStat : public QDialog {
public:
    // ANow: the application clock's date-time; the start shows it three
    // calendar months back.
    explicit TFormAreaStat(double ANow, QWidget* AOwner = nullptr);

    void btnOkClick();
    void btnCancelClick() { reject(); }
    // 0 unless the stored start is before the stored end.
    double StartDate() const { return FStartDate < FEndDate ? FStartDate : 0; }
    double EndDate() const { return FStartDate < FEndDate ? FEndDate : 0; }

    QGroupBox* grpDates = nullptr;
    QDateEdit* dtpickStartDate = nullptr;
    QDateEdit* dtpickEndDate = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    double FTime = 0;  // the time of day the pickers keep
    double FStartDate = 0;
    double FEndDate = 0;
    platform::ThreadAffinity FThread;
};

class TFormUserStock : public QDialog {
public:
    explicit TFormUserStock(QWidget* AOwner = nullptr);

    // The frame's security names by code; nullopt for a code it does not know.
    std::function<std::optional<std::string>(const std::string&)> ParentFrame;
    IZrMasterPage* MasterPage = nullptr;

    // Keeps the caller's list and shows its known codes.
    void SetStockList(std::vector<std::string>* AValue);
    // Refills the caller's list from the items, in order, and answers it.
    std::vector<std::string>* GetStockList();
    // The codes of the items, in order.
    std::vector<std::string> Codes() const;

    // A typed '.', '_', digit or Latin letter opens the smart input.
    void edtSecurityIDKeyPress(char32_t AKey);
    void rzbitbtnDeleteOneClick();
    void rzbitbtnSaveClick() { accept(); }

    QLineEdit* edtSecurityID = nullptr;
    QPushButton* rzbitbtnDeleteOne = nullptr;
    QListWidget* lstSelectedMembers = nullptr;
    QLabel* lblSelectedTotal = nullptr;
    QPushButton* rzbitbtnSave = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AddItem(const std::string& text, const std::string& code);
    void UpdateCount();
    std::vector<std::string>* FStockList = nullptr;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::charts::ui
