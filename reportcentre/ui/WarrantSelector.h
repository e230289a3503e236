#pragma once

// The warrant calculator's selector ("选择权证"): the calculators' stock
// selector under its own caption and size (a sector's members or typed A or
// B shares into the picked list); the caller takes the first picked entry.
// The selector it extends checks its thread.

#include <string>

#include "reportcentre/calc/ui/URCCalcPickers.h"

class IZrContext;
class QWidget;

namespace reportcentre::ui {

class TfrmWarrantSelectorDialog : public calc::ui::TfrmStockSelectorDialog {
public:
    // AUserConfig as the stock selector takes it.
    explicit TfrmWarrantSelectorDialog(QWidget* AParent = nullptr, IZrContext* AContext = nullptr,
                                       const std::string& AUserConfig = {});
};

// The first picked entry's code (the text before its "["), or empty when
// cancelled or none was picked.
std::string SelectSecurityCode(QWidget* AParent, IZrContext* AContext);

}  // namespace reportcentre::ui
