#include "reportcentre/ui/WarrantSelector.h"

#include <vector>

#include "reportcentre/calc/URCCalcFunctions.h"

namespace reportcentre::ui {

TfrmWarrantSelectorDialog::TfrmWarrantSelectorDialog(QWidget* AParent, IZrContext* AContext,
                                                     const std::string& AUserConfig)
    : TfrmStockSelectorDialog(AContext, AParent, AUserConfig) {
    setObjectName("frmWarrantSelectorDialog");
    setWindowTitle("选择权证");
    resize(549, 337);
}

std::string SelectSecurityCode(QWidget* AParent, IZrContext* AContext) {
    TfrmWarrantSelectorDialog dialog(AParent, AContext);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const std::vector<std::string> picked = dialog.Selected();
    return picked.empty() ? std::string() : calc::CodeOfChosenEntry(picked.front());
}

}  // namespace reportcentre::ui
