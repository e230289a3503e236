#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QWidget>

#include "core/contracts/ZrInterface.h"
#include "export/fundcompare/FundCompareRules.h"
#include "platform/thread/ThreadAffinity.h"

class IZrPagrPage;
class QLabel;
class QPushButton;

// A comparison window ("基金产品比较" and its kin): the comparison server's
// page of the chosen products and ticked indexes in an embedded browser
// page, and the button that opens the product-management dialog. Closing
// hides it. Main thread only.
namespace fundcompare::ui {

class TfrmFundCompare;

class TfrmFundWebUI : public QWidget {
public:
    explicit TfrmFundWebUI(TMoudleType AType, QWidget* AOwner = nullptr);
    ~TfrmFundWebUI() override;

    TMoudleType MoudleType() const { return FMoudleType; }
    // 0: the index list is rebuilt from the saved choice at each navigation;
    // otherwise the manager's list is used as it stands.
    std::uint8_t TransferMode() const { return FTransferMode; }
    void SetTransferMode(std::uint8_t AValue) { FTransferMode = AValue; }
    std::vector<std::string>& CpidList() { return FCpidList; }

    void btnShowCompareFormClick();
    // The page's address for the products and indexes now chosen.
    std::string PageUrl();
    void Navigate();
    TfrmFundCompare* Form() const { return FForm; }
    IZrPagrPage* PagrPage() const { return FPagrPage.get(); }

    QLabel* Label1;
    QPushButton* btnShowCompareForm;
    QWidget* pnlMain;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void FormShow();
    void CreatePagrPage();

    ZrPtr<IZrPagrPage> FPagrPage;
    std::string FSelectIndexFileName;
    TfrmFundCompare* FForm = nullptr;
    std::vector<std::string> FCpidList;
    // 0 as a new window starts: its first page asks for the indexes the
    // setup ticks (the saved choice, else the defaults), not an empty list.
    std::uint8_t FTransferMode = 0;
    TMoudleType FMoudleType;
    platform::ThreadAffinity FThread;
};

}  // namespace fundcompare::ui
