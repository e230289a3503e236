#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
namespace screener::broker {
class TPelmoResponse;
}
namespace widgets {
class TZrF9DataGridView;
}
namespace zmcombo {
class TZMComboBox;
}

// The bank wealth-product query ("查询"): issuers, states, currencies and a
// keyword filter the data broker's products, shown in a grid; the chosen
// rows join the product-management dialog's lists. Each request runs on a
// worker whose answer comes back to a weak handle of the dialog and is
// dropped once the dialog is gone. Main thread only.
namespace fundcompare::ui {

class TfrmLCCPQuery : public QDialog {
public:
    explicit TfrmLCCPQuery(QWidget* AOwner = nullptr);
    ~TfrmLCCPQuery() override;

    // Runs the dialog; chosen products are appended to both lists (the
    // caller's, which outlive the dialog). Always true.
    bool IsQuerySuccess(std::vector<std::string>* AList, QListWidget* AListBox);

    void btnFindClick();
    void btnOKClick();
    void btnExitClick();
    // The command "查询(&F)" sends for the filters as they stand.
    std::string ProductsCommand() const;
    // An answer's rows into the grid; issuers into their selector.
    void FillGrid(const screener::broker::TPelmoResponse& AResponse);
    void FillIssuers(const screener::broker::TPelmoResponse& AResponse);

    QLineEdit* edtKey;
    zmcombo::TZMComboBox* cbPublisher;
    zmcombo::TZMComboBox* cbStatue;
    zmcombo::TZMComboBox* cbCurrencyType;
    QLabel* lbResultCount;
    QPushButton* btnExit;
    QPushButton* btnFind;
    QPushButton* btnOK;
    QWidget* pnlGrid;
    widgets::TZrF9DataGridView* FGrid;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void FormShow();
    void SetupColumns();
    void Request(const std::string& ACommand, bool AIssuers);

    std::vector<std::string>* FCodeList = nullptr;
    QPointer<QListWidget> FNameList;
    bool FShown = false;
    platform::ThreadAffinity FThread;
    platform::WeakFactory<TfrmLCCPQuery> FWeak{this};
};

}  // namespace fundcompare::ui
