#pragma once

// The collateral dialog of BC4: looks a bond up on the bond service, takes
// its face amount and, for the reverse-repo side, its sale during the repo
// term, and hands the bond to the calculator's collateral grid (a new row,
// or the row being edited). Lives only while it is shown. Main thread only
// (checked).

#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>

#include "bond/calc/ui/uZrBCCalculators.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/grid/uZrF9DataGrid.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bond::calc::ui {

class TZrBCCodeEdit;
class TZrBCGrid;
class TZrBCGridView;

class TfrmBC4BondManager : public QDialog {
public:
    explicit TfrmBC4BondManager(QWidget* AParent = nullptr, const TZrBCFrameEnv& AEnv = BCFrameEnv());
    ~TfrmBC4BondManager() override;

    TZrBCCodeEdit* edtZelmCode;
    QLineEdit *edtShortName, *edtVolume;
    QWidget *pnlAddBond, *pnlSellBond;
    QCheckBox* cbbSell;
    QPushButton *btnSave, *btnCalc, *btnExit;

    TZrBCGrid& AddBondGrid() const;
    TZrBCGrid& SellBondGrid() const;
    // The calculator's collateral grid (not owned) and the row being
    // edited there (null: a new row).
    QPointer<TZrBCGridView> AllBondGrid;
    widgets::TZrF9DataGridNode* ModifyNode = nullptr;
    // The edited row while it is still in the collateral grid; else null.
    widgets::TZrF9DataGridNode* EditedNode() const;
    std::string BeginDate, EndDate;  // "yyyy-MM-dd"
    // The bond code; also the edit's tag text ("bcZelmCode") by which the
    // page restores the code edit.
    const std::string& ZelmCode() const { return FZelmCode; }
    void SetZelmCode(const std::string& AValue);
    std::string TaxOP;
    std::function<void(TfrmBC4BondManager&)> OnAddBond;
    // The fee texts of a code (the page's, through the calculator).
    std::function<std::string(const std::string& AZelmCode, const std::string& ATaxList)> OnReadTax;
    std::function<void(QWidget*)> OnZelmCodeBtnClick, OnEditEnter, OnEditExit;
    // The bonds' smart input opened at the code edit with a key typed
    // there: the chosen bond's code, "" when none was chosen. The
    // terminal's by default; tests answer instead.
    std::function<std::string(QLineEdit& AEdit, const QKeyEvent& AKey)> PickCode;

    void LoadGrid();
    void QueryData();
    // A code the picker wrote into the code edit (message 1133).
    void WMApplyZelmCode();
    // A letter or digit typed into the code edit opens the picker with it:
    // its code goes into the edit and message 1133 is posted; the key is
    // used up. Nothing chosen leaves the bond as it was.
    bool ZelmCodeKeyDown(const QKeyEvent& AKey);
    void edtZelmCodeKeyPress();
    void edtZelmCodeButtonClick();
    void edtZelmCodeEnter();
    void edtZelmCodeExit();
    void btnSaveClick();
    void btnCalcClick();
    void FillSettlementDates();
    // The face amount as typed, read by the typed-number rule, in the form
    // the service reads ("1500.5"); empty when nothing is typed, the text as
    // it stands when it is no number (the buttons refuse that first).
    std::string VolumeCommandText() const;

protected:
    bool event(QEvent* AEvent) override;
    // A dialog closed from inside its code edit gives the terminal its
    // smart input back (the edit's exit does not come: it is a window switch).
    void hideEvent(QHideEvent* AEvent) override;

private:
    // Whether the typed face amount can be read; else a message says so and
    // the edit takes the focus.
    bool VolumeReadable();
    void AddBondGridDecodeData(const TStringList& AColumns, screener::broker::TPelmoResponse& AResponse);
    void CopyEditedRow(TZrBCGrid& AGrid);

    TZrBCFrameEnv FEnv;
    std::string FZelmCode;
    // The code edit entered and not left yet.
    bool FInCodeEdit = false;
    TZrBCGridView *FAddBondGrid, *FSellBondGrid;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::calc::ui
