#include "reportcentre/ui/URCSpecialReportRegister.h"

#include <QTreeWidget>

#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/ui/URCAddIn.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "reportcentre/ui/URCScriptObjects.h"
#include "screener/engine/VirtualMachine.h"
#include "screener/engine/ZQLScripter.h"

namespace reportcentre::ui {

using namespace screener::engine;

namespace {

// The tree control a handle names, or none.
QTreeWidget* SpecialTreeArg(TQEVirtualMachine& AMachine, int AIndex) {
    auto* object =
        dynamic_cast<TURCScriptObject*>(AMachine.Scripter().ObjectOfHandle(AMachine.GetInputArgAsInteger(AIndex)));
    return object ? qobject_cast<QTreeWidget*>(object->Target.data()) : nullptr;
}

ZrPtr<IZrUser> SpecialUser() {
    TZrURCAddIn* addIn = GetURCAddIn();
    IZrContext* context = addIn ? addIn->Context() : nullptr;
    return context ? context->GetUser() : nullptr;
}

}  // namespace

void DefineURCSpecialReportFunctions(TQEZQLScripter& AScripter, TURCLayoutScript& AScript) {
    auto define = [&](const char* AName, int AArgs, TQETypeKind AKind, void (*ARoutine)(void*, TQEVirtualMachine&)) {
        AScripter.DefineMethod(AName, AArgs, AKind, nullptr, TMachineProc{ARoutine, &AScript});
    };
    // Accepted and without effect here; as a value each gives 0.
    for (const auto& [name, args] :
         {std::pair{"ShowFundWeb", 1}, std::pair{"ShowFendralWeb", 1}, std::pair{"CodeSiteSendMsg", 1},
          std::pair{"DoCommandString", 2}, std::pair{"GoToPage", 2}})
        define(name, args, tkInteger, [](void*, TQEVirtualMachine& m) { m.ReturnOutputArg(Variant(0)); });
    // The Word surveys are written by no module of this program: the call is
    // logged and gives 0.
    for (const char* name : {"ExportMonthlyDoc", "ExportMarketDoc", "ExportWeeklyDoc"})
        define(name, 1, tkInteger, [](void*, TQEVirtualMachine& m) {
            URCWriteLog("The Word survey export is not available");
            m.ReturnOutputArg(Variant(0));
        });
    define("FillFinanceAreaTree", 1, tkInteger, [](void* d, TQEVirtualMachine& m) {
        auto& script = *static_cast<TURCLayoutScript*>(d);
        QTreeWidget* tree = SpecialTreeArg(m, 0);
        if (tree && script.OnFillFinanceAreaTree)
            script.OnFillFinanceAreaTree(*tree);
        m.ReturnOutputArg(Variant(0));
    });
    // The area code of the tree's current node (empty without one).
    define("GetAreaNodeCode", 1, tkString, [](void*, TQEVirtualMachine& m) {
        QTreeWidget* tree = SpecialTreeArg(m, 0);
        QTreeWidgetItem* node = tree ? tree->currentItem() : nullptr;
        m.ReturnOutputArg(
            Variant::FromUtf8(node ? node->data(0, kURCAreaCodeRole).toString().toStdString() : std::string()));
    });
    define("GetCustomerUserName", 0, tkString, [](void*, TQEVirtualMachine& m) {
        const ZrPtr<IZrUser> user = SpecialUser();
        m.ReturnOutputArg(Variant::FromUtf8(user ? user->GetUserName() : std::string()));
    });
    define("GetCustomerCompany", 0, tkString, [](void*, TQEVirtualMachine& m) {
        const ZrPtr<IZrUser> user = SpecialUser();
        m.ReturnOutputArg(Variant::FromUtf8(user ? user->GetUserCompany() : std::string()));
    });
}

}  // namespace reportcentre::ui
