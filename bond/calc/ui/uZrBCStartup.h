#pragma once

class IZrContext;
class QWidget;

// The bond calculators' page in the bond page manager: the commands 3304
// to 3316 all open the one calculator page (3310 its tax and fee settings).
void registerStartupBondCalculators();

namespace bond::calc::ui {

// The tax and fee settings dialog, modal; true after OK. Failures are
// logged, never raised.
bool ShowTaxRateSettings(QWidget* AParent, IZrContext* AContext);

}  // namespace bond::calc::ui
