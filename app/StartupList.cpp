#include "app/StartupList.h"

#include "bond/analysis/ui/ufrmBAMainFrame.h"
#include "bond/analysis/ui/ufrmBARiskGlobalMainPage.h"
#include "bond/analytics/ui/ufrmCBAGlobalPage.h"
#include "bond/analytics/ui/ufrmQMAGlobalMainPage.h"
#include "bond/base/ui/uZrQ1108AddInBase.h"
#include "bond/calc/ui/uZrBCStartup.h"
#include "bond/pricing/ui/ufrmBPGlobalMainPage.h"
#include "bond/quotes/ui/uZrBQStartup.h"
#include "bond/yieldcurve/ui/uZrYCStartup.h"
#include "core/contracts/IContext.h"
#include "core/startup/ZrStartup.h"
#include "core/url/UrlMgr.h"
#include "deepinfo/ui/uZrQ1104AddInBase.h"
#include "export/datacube/ui/uZrDCAddInBase.h"
#include "export/fundcompare/ui/uZrQ1120Startup.h"
#include "kovra/addin/ZrKovraAddIn.h"
#include "news/ui/uQ1103AddInBase.h"
#include "quotes/addin/HQAddinHost.h"
#include "quotes/addin/ui/QuotesAddinUi.h"
#include "quotes/chartpanels/ChartPanelsStartup.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/addins/AddinsStartup.h"
#include "quotes/charts/lines/IndexTabContainer.h"
#include "quotes/charts/minute/MinuteStartup.h"
#include "quotes/charts/ui/KLineDialogsQt.h"
#include "quotes/charts/ui/UfrmInfoMine.h"
#include "quotes/content/ContentStartup.h"
#include "quotes/controls/ControlsStartup.h"
#include "quotes/filedata/FileDataServices.h"
#include "quotes/filedata/ui/FileDataUi.h"
#include "quotes/navigation/NavigationStartup.h"
#include "quotes/navigation/ui/NavigationUiStartup.h"
#include "quotes/news/NewsStartup.h"
#include "quotes/news/NewsWidgetServices.h"
#include "quotes/news/UNimraHQBaseWidget.h"
#include "quotes/reports/QuoteReportsStartup.h"
#include "quotes/reports/ui/ReportConfigDialog.h"
#include "quotes/special/SpecialStartup.h"
#include "quotes/widgets/QuoteWidgetsStartup.h"
#include "reportcentre/ui/URCAddIn.h"
#include "research/trade/ui/uTradeAddInBase.h"
#include "research/ui/uZrQVAddInBase.h"
#include "screener/libraries/EquityLibrary.h"
#include "screener/pages/ScreenerCommand.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/framewin/FrameWindow.h"
#include "widgets/hint/PagrRestrictedBrowser.h"
#include "widgets/pageframe/FrameContextServices.h"
#include "widgets/report/ReportClasses.h"

void registerStartupTarsk() {
    using namespace core::startup;
    // The units in start-up order: a unit may use what the units before it
    // set up. Modules not built yet have no step.
    // Modules with a registration of their own run it in their place.
    // clang-format off
    static const StartupStep first[] = {
        {"uZrToolsChinese", &startupToolsChinese},
        {"uZrTimeUtils", &startupTimeUtils},
        {"uZrSingleton", &startupSingleton},
    };
    static const StartupStep then[] = {
        {"UAutoObject", &startupAutoObject},
        {"UGraphicsUtil", &widgets::startupGraphicsUtil},
        {"uZrHQSingleton", &widgets::startupHQSingleton},
        {"uZrZelmCodeCodec", &startupZelmCodeCodec},
        {"AppLogs", &startupAppLogs},
        {"UGdiMgr", &widgets::startupGdiMgr},
    };
    // clang-format on
    runStartup(first);
    // The query-language procedures, the script engine's constants, its
    // libraries in order (the equity library last), the script executor.
    registerStartupEquityLibrary();
    runStartup(then);
    // The widget framework's remaining step, its published classes, which the
    // layout loader's tag registry reads; the steps above are not run again.
    registerStartupWidgets();
    // Hint windows show their pages in the browser library's restricted view;
    // page frames reach the application's main window through the window layer.
    widgets::registerStartupRestrictedBrowser();
    widgets::SetWindowActivator(&widgets::ActivateTopLevelWindow);
    registerStartupReportWidgets();
    registerStartupChartWidgets();
    // The quote controls' and the quote widgets' tags.
    registerStartupQuoteControls();
    registerStartupQuoteWidgets();
    // Sector navigation's tags, its tree form and sector dialog.
    registerStartupQuoteNavigation();
    registerStartupQuoteNavigationUi();
    // The content panels' tags: clocks, strip, content table, ticker, flow line, cross rates.
    registerStartupQuoteContent();
    // The push-news widgets' tags and properties (the news toolbar extends the switch bar).
    registerStartupQuoteNews();
    // The HTTP news widgets, page panels, file-data and subject widgets take their URL templates from the
    // quotes add-in's manager.
    const auto urlItem = [](const std::string& name) -> ZrPtr<core::IURLItem> {
        ZrPtr<IZrContext> context = quotes::news::TNimraHQBaseWidget::AppContext();
        core::TURLMgr* urls = quotes::addin::zrCacheObject<core::TURLMgr>(context.get(), "UrlMgr");
        return urls ? urls->GetTheUrlItem(name) : nullptr;
    };
    quotes::news::NewsWidgetServices().UrlItem = urlItem;
    // The file-data and subject widgets also take the application context.
    quotes::filedata::FileDataServices().Context = [] { return quotes::news::TNimraHQBaseWidget::AppContext(); };
    quotes::filedata::FileDataServices().UrlItem = urlItem;
    // The report engine's tags and report data-server names.
    registerStartupQuoteReports();
    registerStartupQuoteReportsUi();
    // The special report servers get their classes (after the engine names them).
    registerStartupQuoteSpecial();
    // The file-data and subject widgets' tags (after the report engine's), the progress window and hints.
    registerStartupQuoteFileData();
    // The K-line charts' tags and attributes (after the chart containers').
    registerStartupCharts();
    // The indicator tab container and the user lines, then the chart forms.
    registerStartupChartsLines();
    registerStartupChartsUi();
    // The intraday charts' tags and attributes.
    registerStartupMinuteCharts();
    // The chart add-ins, the intraday markers and the info-mine window.
    registerStartupChartAddins();
    quotes::charts::ui::registerStartupInfoMineWindow();
    // The fixed K-line chart and pane of composite layouts (after the charts').
    registerStartupChartPanels();
    // The quotes add-in joins the compiled-in add-ins ("PlovanHQ.DLL").
    registerStartupQuotesAddin();
    // The screener's script dialogs.
    registerStartupScreener();
    // The data-cube add-in ("Q1105.DLL"): the screener's 1602 and 2209, and
    // the quotation-sequence export 1603.
    registerStartupDataCube();
    // The news add-in ("Q1103.DLL"): the information centre's, full-text and URL catalogue commands.
    registerStartupNews();
    // The economic database joins the compiled-in add-ins ("Kovra.DLL"): command 20000.
    registerStartupKovra();
    // The report centre ("report.DLL"): topic command 1806; its request test
    // page in a developer build only.
#ifdef TARSK_DEVELOPER_PAGES
    reportcentre::ui::SetURCDeveloperPages(true);
#endif
    registerStartupReportCentre();
    // The bond add-in ("Q1108.DLL"): the bond commands; its modules register their pages.
    registerStartupBond();
    // The yield curves: models, space links and the term-structure page (3701).
    registerStartupYieldCurve();
    // The bond quotes' pages: 3351, the benchmark rates.
    registerStartupBondQuotes();
    // The bond analytics' pages: 3806, the convertible bonds.
    registerStartupBondAnalytics();
    // The quote-depth page: 3006 (also the HQ table's F6).
    registerStartupBondQuoteDepth();
    // The bond-pricing pages: 3751 to 3753, by the kind of bond.
    registerStartupBondPricing();
    // The bond-analysis pages: 3801, 3803, 3804 (they use the analytics' curve picker).
    registerStartupBondAnalysis();
    // The risk-return page: 3807 (the analysis pages' fourth tool button).
    registerStartupBondRiskReturn();
    // The bond calculators: the tax and fee settings (3310).
    registerStartupBondCalculators();
    // The deep-information add-in ("Q1104.DLL"): the F9 commands and key.
    registerStartupDeepInfo();
    // The fund-comparison add-in ("Q1120.DLL"): the comparison windows and the recommendation page.
    registerStartupFundCompare();
    // The trading integration ("Trade.DLL"): commands 23002 to 23006 and F12.
    registerStartupTrade();
    // The research add-in ("Orvane.DLL"): the research menu's commands and
    // the data centre with the opinion radar.
    registerStartupResearch();
}
