#pragma once

class IZrContext;
class QWidget;

// The bond calculators' pages in the bond page manager. Until the
// calculator page takes the tax command, 3310 shows the tax and fee
// settings dialog alone.
void registerStartupBondCalculators();

namespace bond::calc::ui {

// The tax and fee settings dialog, modal; true after OK. Failures are
// logged, never raised.
bool ShowTaxRateSettings(QWidget* AParent, IZrContext* AContext);

}  // namespace bond::calc::ui
