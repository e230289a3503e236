#pragma once

// The tab "可转债计算器": the standard measures of one convertible on an
// analysis day, computed by the bond service from the bond, the day, the
// pure-bond method (a spot curve shifted by basis points, or a given
// yield) and the prices the user may set; a changed input asks again.
// Results can be kept in a list, deleted, cleared and exported. Main
// thread only.

#include <QPointer>
#include <array>
#include <functional>
#include <string>

#include "bond/analytics/ui/uZrCBAEnv.h"
#include "bond/base/ui/uZrB1NumberEdit.h"
#include "bond/base/ui/ufrmB1BaseFrame.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace bond::base::ui {
class TZrB1GridView;
}

namespace bond::analytics::ui {

class TfrmCBACalculatorFrame : public base::ui::TfrmB1BaseFrame {
public:
    TfrmCBACalculatorFrame(TCBAEnv AEnv, QWidget* AParent);
    ~TfrmCBACalculatorFrame() override;

    void InitGrid();
    void SetFirstSelectedZelmCode(const std::string& AValue);
    void SetCurQuoteSelectedZelmCode(const std::string& AValue);
    void SetOnSmartInputEnter(std::function<void(QLineEdit&)> AValue) { FOnSmartInput = std::move(AValue); }
    void SetOnSmartInputLeave(std::function<void(QLineEdit&)> AValue) { FOnSmartInputLeave = std::move(AValue); }

    void Calculate();
    void rbCurCurveClick();
    void rbAtTermCurveClick();
    void edtSecurityIDEnter();
    void edtSecurityIDExit();
    void dtpAnalyseDayEnter();
    void dtpAnalyseDayExit();
    void cbbSelectCurveChange();
    void NumberEnter(QLineEdit& AEdit);
    void NumberExit(QLineEdit& AEdit);
    void btnSaveResultClick();
    void mniDeleteClick();
    void mniClearClick();
    void btnExportToExcelClick();

    QLineEdit* edtSecurityID;
    base::ui::TZrB1NumberEdit *edtCurveMove, *edtAtTermCurve, *edtCBPrice, *edtStockPrice;
    QDateEdit* dtpAnalyseDay;
    QComboBox* cbbSelectCurve;
    QRadioButton *rbCurCurve, *rbAtTermCurve;
    // The results, in the order of their columns.
    std::array<QLineEdit*, 15> Results{};
    QLineEdit *edtConvPrice, *edtCurYield, *edtConvValue, *edtBondValue, *edtConvOverflowPriceRate,
        *edtParityOverflowPriceRate, *edtArbitrageSpace;
    QPushButton *btnSaveResult, *btnExportToExcel;
    QMenu* pmPopMenu;
    QAction *mniDelete, *mniClear, *mniExportToExcel;
    QWidget* pnlBottom;
    base::ui::TZrB1GridView *FCalcGrid, *FSaveListGrid;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    base::ui::TZrB1NumberEdit* NewNumberEdit(QWidget* AParent, const char* AName, base::ui::TZrB1NumberFormat AFormat);
    void ChangeRule(const std::string& AOld, const std::string& ANew);
    void ResetForNewBond();
    void ClearResults();
    void ShowResults();
    std::string DayText() const;
    // A box; false when the frame went while it was up.
    bool Message(const char* AChinese, const char* AEnglish);

    TCBAEnv FEnv;
    std::string FOldZelmCode, FOldAnalyseDay, FOldSelectCurve, FOldNumber;
    std::string FFirstSelectedZelmCode, FCurQuoteSelectedZelmCode;
    std::function<void(QLineEdit&)> FOnSmartInput, FOnSmartInputLeave;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analytics::ui
