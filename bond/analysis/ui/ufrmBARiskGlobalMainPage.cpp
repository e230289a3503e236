/*
 * Builds the 3807 page from the shared analysis page, hides one entry of its export menu, and
 * registers a factory that creates the page with the program's environment.
 */
#include "bond/analysis/ui/ufrmBARiskGlobalMainPage.h"

#include <QAction>
#include <QMenu>

#include "bond/analysis/ui/ufrmBARisk.h"
#include "bond/base/ui/uZrB1GlobalManager.h"

namespace bond::analysis::ui {

namespace {
constexpr int kRiskToolIndex = 3;  // the analysis pages' fourth tool button: 3807
}

TfrmBARiskGlobalMainPage::TfrmBARiskGlobalMainPage(QWidget* AParent, TBAEnv AEnv)
    : TfrmBAGlobalMainPage(AParent, std::move(AEnv), kBAModules[3], "风险收益散点图", "Bond Risk", kRiskToolIndex) {
    FThread.check();
    setObjectName(QStringLiteral("frmBARiskGlobalMainPage"));
    // The scatter goes to a picture or the clipboard only.
    for (QAction* action : pmExportImg->actions())
        if (action->text() == QString::fromUtf8("导出到Word"))
            action->setVisible(false);
}

TfrmBARiskGlobalMainPage::~TfrmBARiskGlobalMainPage() = default;

// The reference goes straight through the main frame's BondRisk pointer, so that frame must exist
// before a caller asks for it.
TfrmBARisk& TfrmBARiskGlobalMainPage::Risk() const {
    FThread.check();
    return *MainFrame()->BondRisk();
}

}  // namespace bond::analysis::ui

void registerStartupBondRiskReturn() {
    // Each call of the factory makes a new page; the context and the number it is given go unused.
    bond::base::ui::RegisterB1Page(3807, [](QWidget* AHost, IZrContext*, std::uint32_t) {
        return new bond::analysis::ui::TfrmBARiskGlobalMainPage(AHost, bond::analysis::ui::BAProgramEnv());
    });
}
