#include "screener/libraries/ScreenerLibraries.h"

#include "core/startup/ZrStartup.h"
#include "screener/engine/ScreenerEngine.h"
#include "screener/libraries/ArrayLibrary.h"
#include "screener/libraries/DateLibrary.h"
#include "screener/libraries/MathLibrary.h"
#include "screener/libraries/SystemLibrary.h"

namespace screener::libraries {
namespace {

void startupLibraries() {
    // Later libraries are searched first for unqualified names, so this order
    // decides which IncMonth and IsLeapYear scripts reach (the dates').
    RegisterScripterLibrary(LibraryClassOf<TQESystemLibrary>(), false);
    RegisterScripterLibrary(LibraryClassOf<TQEArrayLibrary>(), false);
    RegisterScripterLibrary(LibraryClassOf<TQEMathLibrary>(), false);
    RegisterScripterLibrary(LibraryClassOf<TQEDateUtilsLibrary>(), false);
}

}  // namespace
}  // namespace screener::libraries

void registerStartupScreenerLibraries() {
    registerStartupScreenerEngine();
    static const core::startup::StartupStep steps[] = {{"ScreenerLibraries", &screener::libraries::startupLibraries}};
    core::startup::runStartup(steps);
}
