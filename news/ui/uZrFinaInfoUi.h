#pragma once

#include <memory>

#include "news/IZrFinaInfoUi.h"

// The information centre's pages, windows and dialogs as the manager asks
// for them; the news add-in installs them at its creation.
namespace news::ui {

class TfrmFinanceBase;

std::unique_ptr<IZrFinaInfoUi> NewFinaInfoUi();
// The page behind a page of the manager's (null when it is gone).
TfrmFinanceBase* FinancePageOf(IZrFinaInfoPage& APage);

}  // namespace news::ui
