/*
 * Registers the minute markers and the TV chart classes through their own functions, then adds one
 * factory per K-line add-in to the shared table. Each factory builds a new object on every call
 * and gives its ownership to the caller.
 */
#include "quotes/charts/addins/AddinsStartup.h"

#include "quotes/charts/UGPKLineBase.h"
#include "quotes/charts/addins/MinuteMarkers.h"
#include "quotes/charts/addins/TVCharts.h"
#include "quotes/charts/addins/UBSKLineIndexAttachAddin.h"
#include "quotes/charts/addins/UKLineAttachAddin.h"
#include "quotes/charts/addins/UKLineFQuanAddin.h"
#include "quotes/charts/addins/UKLineInfoMineAddin.h"
#include "quotes/charts/addins/UKLineOrvaneAddins.h"

#include <memory>

void registerStartupChartAddins() {
    using namespace quotes::charts;
    using namespace quotes::charts::addins;
    registerMinuteMarkers();
    RegisterTVChartClasses();
    TKLineAddinFactories& f = KLineAddinFactories();
    // The key is a plain string that the compiler does not tie to the class, so renaming a class
    // leaves its key as it was.
    f.Register("TKLineFQuanAddin", [] { return std::make_unique<TKLineFQuanAddin>(); });
    f.Register("TKLineAttachAddin", [] { return std::make_unique<TKLineAttachAddin>(); });
    f.Register("TKLineIndexAttachAddin", [] { return std::make_unique<TKLineIndexAttachAddin>(); });
    f.Register("TKLineOrvaneLightAddin", [] { return std::make_unique<TKLineOrvaneLightAddin>(); });
    f.Register("TKLineOrvaneTargetPriceAddin", [] { return std::make_unique<TKLineOrvaneTargetPriceAddin>(); });
    f.Register("TKLineInfoMineAddin", [] { return std::make_unique<TKLineInfoMineAddin>(); });
    f.Register("TBSKLineIndexAttachAddin", [] { return std::make_unique<TBSKLineIndexAttachAddin>(); });
}
