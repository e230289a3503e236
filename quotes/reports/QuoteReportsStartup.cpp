#include "quotes/reports/QuoteReportsStartup.h"

#include "core/rtti/PublishedClass.h"
#include "quotes/reports/DynamicReportServer.h"
#include "quotes/reports/UGPDynamicReport.h"
#include "quotes/reports/UGPPairReports.h"
#include "quotes/reports/UGPRelateReport.h"
#include "quotes/reports/UGPReportTabs.h"
#include "quotes/reports/UGPSectorReports.h"
#include "quotes/reports/UGPTop8Container.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetTagTable.h"
#include "widgets/reporttabs/ReportTabContainers.h"

#include <cassert>

namespace quotes::reports {

namespace {

// Registers a tag of this module (the registry takes its class's data kinds
// from the tag table).
template <class T>
void Add(::widgets::TWidgetRegistry& reg, const char* tag) {
    assert(::widgets::FindWidgetTag(tag));
    const bool added = reg.RegisterWidgetClass(tag, [] { return new T; });
    assert(added);
    (void)added;
}

}  // namespace

// The sector-linked reports and the report tab containers.
static void RegisterSectorReportTags(::widgets::TWidgetRegistry& reg) {
    Add<TGPConfigDynamicReport>(reg, "CONFIGREPORT");
    Add<TGPSectorReport>(reg, "SECTORREPORT");
    Add<TGPSectorDynamicReport>(reg, "SECTORDYNAMICREPORT");
    Add<TGPMFNReportContainer>(reg, "MFNCONTAINER");
    Add<TGPMFNReportContainerTV>(reg, "MFNCONTAINERTV");
    Add<TGPFixDynamicReport>(reg, "FIXDYNAMICREPORT");
    Add<::widgets::TGPReportTabContainer>(reg, "REPORTTAB");
    Add<TGPZHPReportTabContainer>(reg, "ZHPREPORTTAB");
    Add<TGPCustomReportTabContainer>(reg, "CUSTOMREPORTTAB");
    Add<TGPUserSectorReportTabContainer>(reg, "USERSECTORREPORTTAB");
    Add<TGPGlobalViewTabContainer>(reg, "GLOBALVIEWTAB");
}

static void RegisterSectorReportClasses(core::rtti::TPublishedRegistry& reg) {
    quotes::controls::RegisterConfigReportClass<TGPConfigDynamicReport>(reg, "TGPDynamicReport");
    reg.Register("TGPSectorReport", "TGPConfigDynamicReport");
    reg.Register("TGPSectorDynamicReport", "TGPDynamicReport");
    using M = TGPMFNReportContainer;
    core::rtti::TClassBuilder<M>(reg.Register("TGPMFNReportContainer", "TTitleBarContainer"))
        .String("ParamList", &M::ParamList, &M::SetParamList);
    reg.Register("TGPMFNReportContainerTV", "TGPMFNReportContainer");
    using F = TGPFixDynamicReport;
    core::rtti::TClassBuilder<F>(reg.Register("TGPFixDynamicReport", "TGPConfigDynamicReport"))
        .String("CodeListStr", &F::CodeListStr, &F::SetCodeListStr);
    reg.Register("TGPZHPReportTabContainer", "TCustomTabContainer");
    using C = TGPCustomReportTabContainer;
    core::rtti::TClassBuilder<C>(reg.Register("TGPCustomReportTabContainer", "TGPZHPReportTabContainer"))
        .String("CustomListString", &C::CustomListString, &C::SetCustomListString)
        .String("DefConfigName", &C::DefConfigName, &C::SetDefConfigName)
        .String("DefReportName", &C::DefReportName, &C::SetDefReportName);
    reg.Register("TGPUserSectorReportTabContainer", "TGPZHPReportTabContainer");
    reg.Register("TGPGlobalViewTabContainer", "TGPZHPReportTabContainer");
}

void RegisterReportWidgetTags(::widgets::TWidgetRegistry& reg) {
    // Only named here: the quotes add-in loads it (and the pages work without it).
    reg.RegisterWidgetPluginDll("Quarnix.dll");
    Add<TGPDynamicReport>(reg, "DYNAMICREPORT");
    Add<TGPTop8Container>(reg, "TOP8CONTAINER");
    Add<TGPSubTitleDynamicReport>(reg, "SUBTITLEDYNAMICREPORT");
    Add<TGPAHDynamicReport>(reg, "AHDYNAMICREPORT");
    Add<TGPRelateReportContainer>(reg, "RELATEREPORTCONTAINER");
    Add<TGPRelateReport>(reg, "RELATEREPORT");
    RegisterSectorReportTags(reg);
}

static void RegisterPairReportClasses(core::rtti::TPublishedRegistry& reg) {
    reg.Register("TGPSubTitleDynamicReport", "TGPDynamicReport");
    reg.Register("TGPRelateReport", "TGPDynamicReport");
    using R = TGPRelateReportContainer;
    core::rtti::TClassBuilder<R>(reg.Register("TGPRelateReportContainer", "TContainerObject"))
        .Boolean(
            "IsDefalutRelate", [](const R& r) { return r.IsDefalutRelate(); },
            [](R& r, bool v) { r.SetIsDefalutRelate(v); })
        .Boolean(
            "SectorBefSecurity", [](const R& r) { return r.SectorBefSecurity; },
            [](R& r, bool v) { r.SectorBefSecurity = v; })
        .String(
            "ReportName", [](const R& r) { return r.ReportName; },
            [](R& r, const std::string& v) { r.ReportName = v; });
    using A = TGPAHDynamicReport;
    core::rtti::TClassBuilder<A>(reg.Register("TGPAHDynamicReport", "TGPDynamicReport"))
        .Boolean(
            "IsAStockReport", [](const A& a) { return a.IsAStockReport(); },
            [](A& a, bool v) { a.SetIsAStockReport(v); });
}

void RegisterReportWidgetClasses(core::rtti::TPublishedRegistry& reg) {
    using B = TGPBaseReport;
    auto flag = [](bool B::*m) {
        return std::make_pair([m](const B& b) { return b.*m; }, [m](B& b, bool v) { b.*m = v; });
    };
    core::rtti::TClassBuilder<B> base(reg.Register("TGPBaseReport", "THQBaseWidget"));
    for (auto [name, member] : std::initializer_list<std::pair<const char*, bool B::*>>{
             {"IsShowHeader", &B::IsShowHeader},
             {"IsSetFramElement", &B::IsSetFramElement},
             {"IsChangeFramCode", &B::IsChangeFramCode},
             {"ShouldClickChangeCode", &B::ShouldClickChangeCode},
             {"NotifyCodeOnFirstShow", &B::NotifyCodeOnFirstShow},
             {"IsColumnAutoFit", &B::IsColumnAutoFit},
             {"IsTrackSize", &B::IsTrackSize},
             {"ShowGridVertLine", &B::ShowGridVertLine},
             {"ShowGridHorzLine", &B::ShowGridHorzLine},
             {"CanChangeFontSize", &B::CanChangeFontSize},
             {"EnableConfigColumn", &B::EnableConfigColumn},
             {"SelCurCodeRow", &B::SelCurCodeRow},
             {"HoldReportCode", &B::HoldReportCode},
             {"SaveColumnWidth", &B::SaveColumnWidth},
             {"SaveColumnSort", &B::SaveColumnSort},
             {"EnableGotoPage", &B::EnableGotoPage},
         }) {
        auto [get, set] = flag(member);
        base.Boolean(name, get, set);
    }
    base.Integer(
            "HeaderFontHeightDef", [](const B& b) { return b.HeaderFontHeightDef(); },
            [](B& b, std::int64_t v) { b.SetHeaderFontHeightDef(static_cast<int>(v)); })
        .Integer(
            "ItemFontHeightDef", [](const B& b) { return b.ItemFontHeightDef(); },
            [](B& b, std::int64_t v) { b.SetItemFontHeightDef(static_cast<int>(v)); })
        .Integer(
            "HeaderHeight", [](const B& b) { return b.HeaderHeight; },
            [](B& b, std::int64_t v) { b.HeaderHeight = static_cast<int>(v); })
        .Integer(
            "ItemHeight", [](const B& b) { return b.ItemHeight; },
            [](B& b, std::int64_t v) { b.ItemHeight = static_cast<int>(v); })
        .String(
            "FontSizeChangeRate", [](const B& b) { return b.FontSizeChangeRateText(); },
            [](B& b, const std::string& v) { b.SetFontSizeChangeRateText(v); })
        .String(
            "ConfigReportName", [](const B& b) { return b.ConfigReportName(); },
            [](B& b, const std::string& v) { b.SetConfigReportName(v); })
        .Boolean(
            "ShowColumnConfig", [](const B&) { return false; },
            [](B& b, bool v) {
                if (v)
                    b.ShowColumnConfig();
            })
        .Boolean(
            "ShowDefColumn", [](const B&) { return false; },
            [](B& b, bool v) {
                if (v)
                    b.RestoreDefaultColumns();
            })
        .Boolean(
            "UserNews_DSTX", [](const B&) { return false; },
            [](B& b, bool v) {
                if (v)
                    b.UserNewsDSTX();
            })
        .Boolean(
            "SetUserSector", [](const B&) { return false; },
            [](B& b, bool v) {
                if (v)
                    b.SetUserSector();
            });

    using T = TGPTop8Container;
    core::rtti::TClassBuilder<T>(reg.Register("TGPTop8Container", "TContainerObject"))
        .Boolean(
            "IsShowBorder", [](const T& t) { return t.IsShowBorder; }, [](T& t, bool v) { t.IsShowBorder = v; });

    using D = TGPDynamicReport;
    core::rtti::TClassBuilder<D>(reg.Register("TGPDynamicReport", "TGPBaseReport"))
        .String(
            "DataServerName", [](const D& d) { return d.DataServerName(); },
            [](D& d, const std::string& v) { d.SetDataServerName(v); })
        .String(
            "FixStockRankName", [](const D& d) { return d.FixStockRankName; },
            [](D& d, const std::string& v) { d.FixStockRankName = v; })
        .Integer(
            "FixRowCount", [](const D& d) { return d.FixRowCount; },
            [](D& d, std::int64_t v) { d.FixRowCount = static_cast<int>(v); })
        .Boolean(
            "IsGetDropData", [](const D& d) { return d.IsGetDropData(); }, [](D& d, bool v) { d.SetIsGetDropData(v); })
        .Boolean(
            "IsAcceptDropData", [](const D& d) { return d.IsAcceptDropData(); },
            [](D& d, bool v) { d.SetIsAcceptDropData(v); });
    RegisterPairReportClasses(reg);
    RegisterSectorReportClasses(reg);
}

void RegisterReportServers(TReportServerRegistry& reg) {
    reg.Register("TZrDynamicReportServer", [] { return std::make_unique<TZrDynamicReportServer>(); });
    // The further servers of the research view, recommendations, strong
    // stocks, cloud data and F7 lists are named; they are not built yet.
    for (const char* name : {"TZrOrvaneReportServer", "TZrCelvisReportServer", "TZrRecommendReportServer",
                             "TZrStrongReportServer", "TZrCloudReportServer", "TZrF7DynamicReportServer"})
        reg.Register(name, nullptr);
}

}  // namespace quotes::reports

void registerStartupQuoteReports() {
    static const bool once = [] {
        quotes::reports::RegisterReportWidgetTags(::widgets::WidgetRegistry());
        quotes::reports::RegisterReportWidgetClasses(core::rtti::PublishedClasses());
        quotes::reports::RegisterReportServers(quotes::reports::ReportServerRegistry());
        return true;
    }();
    (void)once;
}
