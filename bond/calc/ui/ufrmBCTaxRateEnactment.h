#pragma once

// The tax and fee settings dialog ("税费设定"): the user's trading fees per
// bond and repo market, corporate taxes, base day counts and other taxes,
// in twelve editable grids over the settings of B1TaxRateConfig.dat. OK
// writes the user's copy (<user>/BC); "恢复默认值(&D)" shows the
// installation's copy again without writing; Cancel drops the edits. A
// cell that is no number becomes "0" when its edit ends. Main thread only
// (checked).

#include <QDialog>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bond/calc/uZrBCTaxRate.h"
#include "platform/thread/ThreadAffinity.h"

class QPushButton;
class QTableWidget;
class QTabWidget;

namespace bond::calc::ui {

class TfrmBCTaxRateEnactment;

// Moves the values between the settings and the grids, and owns the
// settings it loaded.
class TZrBCTaxRateManager {
public:
    explicit TZrBCTaxRateManager(std::filesystem::path AUserFolder);

    void SetFrmTax(TfrmBCTaxRateEnactment* AForm);
    // Loaded on first use: the user's copy, else the installation's, else
    // the built-in rows; a file that cannot be read gives the built-in rows
    // (logged) and LoadError says why.
    TZrTaxRateContainer& TaxRateContainer();
    const std::string& LoadError() const { return FLoadError; }
    void InitializeUI();
    void Data2UI();
    void UI2Data();
    // Creates <user>/BC, takes the grids' values and writes the user's copy.
    void SaveUserConfig();
    // The installation's copy replaces the settings (not written); false
    // when there is none or it cannot be read.
    bool RestoreDefaults();
    std::filesystem::path UserFile() const { return GetUserTaxRateConfigFile(FUserFolder); }

private:
    std::filesystem::path FUserFolder;
    TfrmBCTaxRateEnactment* FfrmTax = nullptr;
    std::unique_ptr<TZrTaxRateContainer> FTaxRateContainer;
    std::string FLoadError;
};

class TfrmBCTaxRateEnactment : public QDialog {
public:
    TfrmBCTaxRateEnactment(QWidget* AParent, std::filesystem::path AUserFolder);
    ~TfrmBCTaxRateEnactment() override;

    TZrBCTaxRateManager& TaxRateManager() { return *FTaxRateManager; }

    // The twelve grids, in the order they are filled.
    QTableWidget *sgBondSHE, *sgBondSZE, *sgBondInterBank, *sgBondInterBankFuture, *sgBondOutside, *sgRepoSHE,
        *sgRepoSZE, *sgRepoInterBank, *sgRepoOutside, *sgCorpRate, *sgRepoBaseDay, *sgOtherTax;
    QPushButton *btnSave, *BtnCancel, *Button3;
    QTabWidget *PageControl1, *PageControl2, *PageControl3;

    void btnSaveClick();
    void Button3Click();

private:
    std::unique_ptr<TZrBCTaxRateManager> FTaxRateManager;
    platform::ThreadAffinity FThread;
};

// The text of a rate in a grid ("0.########") and back (not a number: 0).
std::string TaxCellText(double AValue);
double TaxCellValue(const std::string& AText);
// A whole number, else 0 ("7.5" is 0).
std::int32_t TaxCellDay(const std::string& AText);

}  // namespace bond::calc::ui
