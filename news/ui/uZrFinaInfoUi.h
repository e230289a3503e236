#pragma once

#include <memory>
#include <vector>

class QWidget;

#include "news/IZrFinaInfoUi.h"

// The information centre's pages, windows and dialogs as the manager asks
// for them; the news add-in installs them at its creation.
namespace news::ui {

class TfrmFinanceBase;

std::unique_ptr<IZrFinaInfoUi> NewFinaInfoUi();
// The column chooser, modal; true when the user chose a non-empty list,
// which then replaces AFields.
bool RunCustomFields(QWidget* AOwner, const TZrFinaView& AView, std::vector<PZrFinaInfoField>& AFields);
// The page behind a page of the manager's (null when it is gone).
TfrmFinanceBase* FinancePageOf(IZrFinaInfoPage& APage);

}  // namespace news::ui
