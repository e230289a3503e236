#pragma once

// The dividend discount model calculator ("红利贴现模型"): one stock's inputs
// of the zero, stable and multi-stage growth models in three scenario
// columns, valued by the data broker and exported to a workbook. The
// layout "uframeDDMCalculator" holds the controls, and its script switches
// the models, sends the defaults and calculation commands and fills in the
// answers; this form takes the code, drives the model buttons and writes
// the workbook. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "reportcentre/calc/DDMModel.h"
#include "reportcentre/calc/ui/URCCalculatorForm.h"

class IZrContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace reportcentre::calc::ui {
class TWaccManager;
}

namespace reportcentre::ui {

inline constexpr const char* kDDMLayoutID = "uframeDDMCalculator";
inline constexpr const char* kDDMLayoutPath = "DDMCalcu";

class TfrmDDMCalculator : public calc::ui::TfrmURCCalculatorBase {
public:
    explicit TfrmDDMCalculator(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);
    ~TfrmDDMCalculator() override;

    // The calculators' code entry: smart input or the stock selector puts
    // the code into EdtCode; the help button opens the calculators' help.
    calc::ui::TWaccManager& CodeEntry() { return *FManager; }
    std::function<std::filesystem::path()> ExportFileName;
    std::function<void(const std::filesystem::path&)> OpenDocument;

    // The model the layout shows (lblStatu).
    calc::TDDMModel Model() const;
    // Shows a model: lblStatu takes it (its Tag the one left) and its click
    // runs the layout's switch.
    void ChangeUI(calc::TDDMModel AModel);
    // The typed code (code, name or initials) as the stock to value: a share
    // goes to lbCode, whose click asks for its defaults.
    void AcceptCode(const std::string& AText);
    void LoadDefaults();
    void Calculate();
    bool ExportToExcel();

    QLineEdit* EdtCode() const { return Edit("EdtCode"); }
    QLabel* LabelStockName() const { return Label("LabelStockName"); }
    QPushButton* btnLoadData() const;
    QWidget* Panel(int AModel) const;
    // The state the screen shows now.
    calc::TDDMState ReadState() const;

protected:
    void LayoutReady(TfrmBinderFrame& AFrame) override;

private:
    std::unique_ptr<calc::ui::TWaccManager> FManager;
};

}  // namespace reportcentre::ui
