/*
 * Registers the functions with which a layout script writes survey documents, fills and reads the
 * finance-area tree, and asks for the user's name and company. Controls arrive as integer handles,
 * which the scripter turns into a script object and then into its Qt target. The tree functions
 * treat a handle that leads to no tree as nothing to do, while the export functions raise a script
 * error. A routine that runs to its end gives a value: a string from the Get functions, 0 from the
 * others.
 */
#include "reportcentre/ui/URCSpecialReportRegister.h"

#include <QTreeWidget>

#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "export/writers/ExportHost.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCSurveyDocs.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/ui/URCAddIn.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "reportcentre/ui/URCScriptObjects.h"
#include "screener/engine/ScriptErrors.h"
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

// The report grid a handle names; a script that names something else ends
// with an error.
const TZrReportGrid& SpecialGridArg(TQEVirtualMachine& AMachine, int AIndex) {
    auto* object =
        dynamic_cast<TURCScriptObject*>(AMachine.Scripter().ObjectOfHandle(AMachine.GetInputArgAsInteger(AIndex)));
    auto* view = object ? dynamic_cast<TZrURCReportGridView*>(object->Target.data()) : nullptr;
    // A handle of another kind of object, a control of another kind and a null target all end
    // here, because each failed cast gives null.
    if (!view)
        RaiseRuntimeError("The object is no report grid");
    return view->grid();
}

// Writes a survey document from the grid and opens what was written, as a
// document for the user to edit.
template <std::vector<std::filesystem::path> (*AExport)(const TZrReportGrid&, const calc::TSurveyPlace&)>
void SpecialSurveyExport(void*, TQEVirtualMachine& AMachine) {
    // The handle is checked before the export starts, so a wrong one writes nothing. An empty list
    // of files opens nothing, and the script still gets 0.
    for (const std::filesystem::path& file : AExport(SpecialGridArg(AMachine, 0), {}))
        exportwriters::ExportHost().OpenDocument(file);
    AMachine.ReturnOutputArg(Variant(0));
}

// Gives null when there is no add-in or no context; the callers turn a null user into an empty
// text.
ZrPtr<IZrUser> SpecialUser() {
    TZrURCAddIn* addIn = GetURCAddIn();
    IZrContext* context = addIn ? addIn->Context() : nullptr;
    return context ? context->GetUser() : nullptr;
}

}  // namespace

// The routines get the address of AScript as their data, so it has to live as long as they can be
// called. They are plain function pointers: a lambda defined here can capture nothing and reaches
// the script through that data.
void DefineURCSpecialReportFunctions(TQEZQLScripter& AScripter, TURCLayoutScript& AScript) {
    auto define = [&](const char* AName, int AArgs, TQETypeKind AKind, void (*ARoutine)(void*, TQEVirtualMachine&)) {
        AScripter.DefineMethod(AName, AArgs, AKind, nullptr, TMachineProc{ARoutine, &AScript});
    };
    // Accepted and without effect here; as a value each gives 0.
    for (const auto& [name, args] :
         {std::pair{"ShowFundWeb", 1}, std::pair{"ShowFendralWeb", 1}, std::pair{"CodeSiteSendMsg", 1},
          std::pair{"DoCommandString", 2}, std::pair{"GoToPage", 2}})
        define(name, args, tkInteger, [](void*, TQEVirtualMachine& m) { m.ReturnOutputArg(Variant(0)); });
    // The survey documents of the grid the script names.
    define("ExportMonthlyDoc", 1, tkInteger, &SpecialSurveyExport<&calc::ExportMonthlyDoc>);
    define("ExportMarketDoc", 1, tkInteger, &SpecialSurveyExport<&calc::ExportMarketDoc>);
    define("ExportWeeklyDoc", 1, tkInteger, &SpecialSurveyExport<&calc::ExportWeeklyDoc>);
    // The filling is left to the script's OnFillFinanceAreaTree; without a tree or a handler the
    // call only gives 0.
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
