/*
 * Publishes the special report servers, and the widgets that show them, at program start. Each
 * server class is bound by name to a small factory in the report-server registry, so a server can
 * be made from its name alone. The start-up function first runs the report and chart
 * registrations, then binds the servers into the shared registry and registers the list widgets,
 * the sector map and the toolbar. A function-local static holds the whole sequence, so later calls
 * do nothing.
 */
#include "quotes/special/SpecialStartup.h"

#include "quotes/charts/ChartsStartup.h"
#include "quotes/reports/QuoteReportsStartup.h"
#include "quotes/reports/ReportServer.h"
#include "quotes/special/CelvisReportServer.h"
#include "quotes/special/CloudReportServer.h"
#include "quotes/special/CustomToolBar.h"
#include "quotes/special/F7ReportServer.h"
#include "quotes/special/RecommendReportServer.h"
#include "quotes/special/RefreshListReports.h"
#include "quotes/special/SampleWidgets.h"
#include "quotes/special/SectorMapReport.h"
#include "quotes/special/SpecialListWidgets.h"
#include "quotes/special/StrongReportServer.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/report/ReportClasses.h"

namespace quotes::special {

namespace {
template <class T>
void Bind(reports::TReportServerRegistry& reg, const char* name) {
    // Each call of the factory makes a new server and hands its ownership to the caller. The
    // lambda captures nothing, so the binding may outlive this function.
    reg.Bind(name, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterSpecialReportServers(reports::TReportServerRegistry& reg) {
    // The text has to match the name the registry lists: a name it does not know is passed over,
    // and that server stays without a class.
    Bind<TZrOrvaneReportServer>(reg, "TZrOrvaneReportServer");
    Bind<TZrCelvisReportServer>(reg, "TZrCelvisReportServer");
    Bind<TZrRecommendReportServer>(reg, "TZrRecommendReportServer");
    Bind<TZrStrongReportServer>(reg, "TZrStrongReportServer");
    Bind<TZrCloudReportServer>(reg, "TZrCloudReportServer");
    Bind<TZrF7DynamicReportServer>(reg, "TZrF7DynamicReportServer");
}

}  // namespace quotes::special

void registerStartupQuoteSpecial() {
    // The initialiser of a local static runs at the first call only, even with several threads
    // calling; if it throws, the next call runs it again from the top.
    static const bool once = [] {
        // The classes here derive from the report and chart classes, so those
        // are published first (each start-up runs once).
        registerStartupReportWidgets();
        registerStartupChartWidgets();
        registerStartupQuoteReports();
        registerStartupCharts();
        quotes::special::RegisterSpecialReportServers(quotes::reports::ReportServerRegistry());
        quotes::special::RegisterRefreshListWidgets();
        quotes::special::RegisterSpecialListWidgets();
        quotes::special::RegisterSampleWidgets();
        quotes::special::RegisterSectorMapWidget();
        quotes::special::RegisterCustomToolBar();
        return true;
    }();
    (void)once;
}
