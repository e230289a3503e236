#pragma once

// The dividend discount model calculator ("红利贴现模型"): one stock's inputs
// of the zero, stable and multi-stage growth models in three scenario
// columns, valued by the data broker and exported to a workbook. GUI thread
// only.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "reportcentre/calc/DDMModel.h"

class IZrContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace reportcentre::calc::ui {
class TWaccManager;
}

namespace reportcentre::ui {

class TURCCalcBroker;

class TfrmDDMCalculator : public QDialog {
public:
    explicit TfrmDDMCalculator(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);
    ~TfrmDDMCalculator() override;

    TURCCalcBroker& Broker() { return *FBroker; }
    // The calculators' code entry: smart input or the stock selector puts
    // the code into EdtCode; the help button opens the calculators' help.
    calc::ui::TWaccManager& CodeEntry() { return *FManager; }
    std::function<void(const std::string&)> ShowMessage;
    std::function<std::filesystem::path()> ExportFileName;
    std::function<void(const std::filesystem::path&)> OpenDocument;

    calc::TDDMModel Model() const { return FModel; }
    void ChangeUI(calc::TDDMModel AModel);
    // The typed code (code, name or initials) as the stock to value.
    void AcceptCode(const std::string& AText);
    void LoadDefaults();
    void Calculate();
    bool ExportToExcel();

    // The named controls (edits and value labels by their layout names).
    QLineEdit* Edit(const std::string& AName) const;
    QLabel* Label(const std::string& AName) const;
    QComboBox* Combo(const std::string& AName) const;
    QLineEdit* EdtCode() const { return FCode; }
    QLabel* LabelStockName() const { return FStockName; }
    QPushButton* btnLoadData() const { return FLoad; }
    QWidget* Panel(int AModel) const;
    // The state the screen shows now.
    calc::TDDMState ReadState() const;

private:
    void ShowState(const calc::TDDMState& AState);
    void Message(const std::string& AText);

    IZrContext* FContext;
    std::unique_ptr<TURCCalcBroker> FBroker;
    std::unique_ptr<calc::ui::TWaccManager> FManager;
    calc::TDDMModel FModel = calc::ddmZero;
    std::map<int, calc::TDDMState> FStored;
    std::map<std::string, QLineEdit*> FEdits;
    std::map<std::string, QLabel*> FLabels;
    std::map<std::string, QComboBox*> FCombos;
    QLineEdit* FCode;
    QLabel* FStockName;
    QLabel* FCodeLabel;
    QPushButton* FLoad;
    QPushButton* FExport;
    QWidget *FZero, *FStable, *FStage;
};

}  // namespace reportcentre::ui
