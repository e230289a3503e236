/*
 * Fills the add-in's services with Qt-backed functions, then registers its create, get and
 * finalize steps with the shell. Nothing is created here; the manager comes with the first window
 * asked for.
 */
#include "export/fundcompare/ui/uZrQ1120Startup.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/ui/ModalSteps.h"
#include "export/fundcompare/FundCompareAddIn.h"
#include "export/fundcompare/ui/uZelmFundCompareManager.h"
#include "shell/uZrLoadStaticAddIns.h"

void registerStartupFundCompare() {
    using namespace fundcompare;
    TFundCompareServices& services = Services();
    services.ShowMessage = [](TMessageKind AKind, const std::string& AText) {
        core::ui::ShowBox(nullptr,
                          AKind == TMessageKind::Error ? core::ui::BoxKind::Error : core::ui::BoxKind::Information,
                          QString(), QString::fromStdString(AText));
    };
    // Gives left, top, width and height, not right and bottom edges; without a screen, 1024 by 768
    // stands in.
    services.WorkArea = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        return core::TZrPagrPageBounds{area.left(), area.top(), area.width(), area.height()};
    };
    services.ShowFormWebUI = [](TMoudleType AType, const std::string& ACodes) {
        // An existing manager is reused without raising its count: three windows opened through
        // here add at most one, which a single FreeManager call takes back.
        ui::TFuncCompareManager* manager = ui::TFuncCompareManager::Instance();
        if (!manager)
            manager = ui::TFuncCompareManager::CreateManagerSingleton();
        manager->ShowFormWebUI(AType, ACodes);
    };
    services.FreeManager = [] { ui::TFuncCompareManager::Free(); };

    shell::TZrCompiledInProcs procs;
    procs.Create = [] { CreateFundCompareAddIn(); };
    procs.GetAddIn = [] { return GetFundCompareAddInIntf(); };
    procs.Finalize = [] { FinalizeFundCompareAddIn(); };
    shell::CompiledInAddIns().Register("Q1120.DLL", std::move(procs));
}
