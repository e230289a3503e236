/*
 * Runs the stock selector as a warrant picker and cuts the first picked entry down to its code.
 */
#include "reportcentre/ui/WarrantSelector.h"

#include <vector>

#include "core/ui/ModalSteps.h"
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
    auto* dialog = new TfrmWarrantSelectorDialog(AParent, AContext);
    std::vector<std::string> picked;
    // The picks are copied in the accept step, and the dialog pointer is not used afterwards. An
    // entry "X1[Name]" gives "X1"; cancelling gives an empty string.
    if (!core::ui::ExecAccepted(dialog, [&] { picked = dialog->Selected(); }))
        return {};
    return picked.empty() ? std::string() : calc::CodeOfChosenEntry(picked.front());
}

}  // namespace reportcentre::ui
