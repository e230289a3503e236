#include "screener/engine/ScreenerEngine.h"

#include <mutex>

#include "core/base/ZrTrace.h"
#include "core/startup/ZrStartup.h"
#include "screener/engine/EventBroker.h"
#include "screener/engine/ScriptLibraries.h"
#include "screener/engine/ZQLScripter.h"

namespace screener::engine {

const Variant& ScriptConstant(int AIndex) {
    static const Variant constants[kScriptConstantCount] = {Variant(true), Variant(false), Variant::Null(), Variant(),
                                                            Variant::OfKind(VarType::Byte, 0)};
    return constants[AIndex];
}

namespace {
std::mutex& uiLock() {
    static std::mutex m;
    return m;
}
std::shared_ptr<IScriptUI>& uiSlot() {
    static std::shared_ptr<IScriptUI> ui;
    return ui;
}
}  // namespace

void SetScriptUI(std::shared_ptr<IScriptUI> AUI) {
    std::lock_guard<std::mutex> g(uiLock());
    uiSlot() = std::move(AUI);
}

std::shared_ptr<IScriptUI> ScriptUI() {
    std::lock_guard<std::mutex> g(uiLock());
    return uiSlot();
}

void ShowScriptMessage(const std::string& ACaption, const std::string& AText) {
    if (const auto ui = ScriptUI()) {
        ui->ShowMessage(ACaption, AText);
        return;
    }
    core::ZrTrace("Script message [" + ACaption + "]: " + AText);
}

namespace {

void startupEngine() {
    UserProcCollection();
    ScriptConstant(0);
    EventAdapters();
    GlobalLibraryList();
    // The script libraries register after this step, from the layer above
    // (registerStartupScreenerLibraries), none of them for explicit load:
    // system, arrays, math, dates, then equity.
}

}  // namespace

}  // namespace screener::engine

void registerStartupScreenerEngine() {
    static const core::startup::StartupStep steps[] = {{"ScreenerEngine", &screener::engine::startupEngine}};
    core::startup::runStartup(steps);
}
