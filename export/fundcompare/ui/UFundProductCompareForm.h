#pragma once

#include <map>
#include <string>
#include <vector>

#include <QDialog>

#include "export/fundcompare/FundCompareRules.h"
#include "platform/thread/ThreadAffinity.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

// The product-management dialog ("产品比较管理"): the products to compare,
// added from the product tree, by codes typed through smart input or (bank
// products) through the bank-product query; their order; and the index
// setup. Entry k of the name list and code k are one product. Main thread
// only.
namespace fundcompare::ui {

class TfrmFundCompare : public QDialog {
public:
    explicit TfrmFundCompare(QWidget* AOwner = nullptr);
    ~TfrmFundCompare() override;

    TMoudleType MoudleType() const { return FMoudleType; }
    void SetMoudleType(TMoudleType AValue) { FMoudleType = AValue; }
    bool IsShowIndexSetup() const { return FIsShowIndexSetup; }

    // Runs the dialog on a code list, which it changes in place (the list
    // outlives the dialog: it is its window's). True when the list changed
    // and is not empty.
    bool AdjustProductOrder(std::vector<std::string>& AProductList);

    void tvFundsDblClick();
    void btn5Click();
    void btn4Click();
    void btnMoveUpClick();
    void btnMoveDownClick();
    void ac_IndexSetupExecute();
    void btnQueryClick();
    void RzBitBtn4Click();
    // The code chosen in the code field joins the list (posted after the key).
    void CodeEntered();

    QGroupBox* GroupBox1;
    QLabel* lbl1;
    QLineEdit* edtCode;
    QListWidget* lbxProducts;
    QPushButton* btn5;
    QPushButton* btn4;
    QPushButton* btnMoveUp;
    QPushButton* btnMoveDown;
    QPushButton* btnSetIndex;
    QPushButton* RzBitBtn4;
    QGroupBox* grpSector;
    QTreeWidget* tvFunds;
    QPushButton* btnQuery;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FormShow();
    std::vector<std::string>& Codes();

    bool FApply = false;
    TMoudleType FMoudleType = 1;
    bool FIsShowIndexSetup = false;
    std::vector<std::string>* FProductList = nullptr;
    std::vector<std::string> FNoList;
    platform::ThreadAffinity FThread;
};

}  // namespace fundcompare::ui
