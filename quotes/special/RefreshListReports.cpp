/*
 * Implements list widgets that reload their report when first shown, when another code arrives or
 * when a time range is chosen, and registers them. The time-range list delays its request:
 * AcceptTime stores the range and starts a timer, and the tick handler passes the range to the
 * server once enough ticks have gone by. Registration makes each widget creatable by name and
 * publishes properties and a method for use by name.
 */
#include "quotes/special/RefreshListReports.h"

#include "core/rtti/PublishedClass.h"
#include "quotedata/UFreePadIntf.h"
#include "quotes/reports/ZrTimer.h"
#include "quotes/special/CloudReport.h"
#include "quotes/special/StrongReportServer.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/report/UGPReport.h"

#include <cmath>

namespace quotes::special {

void TGPRefreshListReport::OnFirstShow() {
    FThread.check();
    if (auto* grid = Grid())
        grid->AllowDrag = false;
    reports::TGPDynamicReport::OnFirstShow();
    // The sector name is copied before the report is set up and refreshed, so both steps already
    // run with it in place.
    FixStockRankName = SectorName();
    SetStockListAndReport({}, ConfigName());
    RefreshReport(ReportName());
}

bool TGPNotifySectorReport::SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    FThread.check();
    // Notifications and codes whose lowest type bit is clear are declined, and the list stays as
    // it is.
    if (ANotifyOnly || !(Code.t & 1))
        return false;
    const std::string name = Code.GetZelmCode();
    // The same sector again counts as accepted, but the report is not reloaded.
    if (name == FSectorName)
        return true;
    FSectorName = name;
    FixStockRankName = name;
    SetStockListAndReport({}, ConfigName());
    RefreshReport(ReportName());
    return true;
}

// Turns the fraction of a day into hhmmss with zero seconds. 0.395833 is about 34199971 ms, or 569
// whole minutes, giving 92900, while an exact 09:30 is 34200000 ms, or 570 minutes, giving 93000.
std::int32_t StrongTimeOfDay(double ADateTime) {
    // Subtracting the floor keeps the fraction non-negative for negative dates too. Rounding can
    // reach a full day, as for 23:59:59.9999, and the remainder by 86400000 then wraps it to 0.
    double day = ADateTime - std::floor(ADateTime);
    // Milliseconds first, so 09:30 stored as 09:29:59.9999 reads 09:30.
    const auto ms = static_cast<std::int64_t>(std::llround(day * 86400000.0)) % 86400000;
    const std::int64_t minutes = ms / 60000;
    return static_cast<std::int32_t>((minutes / 60) * 10000 + (minutes % 60) * 100);
}

TGPStrongStocksReport::TGPStrongStocksReport() : m_timer(std::make_unique<reports::TZrTimer>(this)) {
    FDataServerName = "TZrStrongReportServer";
    // The timer stays off until AcceptTime supplies a range.
    m_timer->SetEnabled(false);
    m_timer->SetInterval(kTickMs);
    m_timer->SetOnTimer([this] { StrongTimerTick(); });
}

TGPStrongStocksReport::~TGPStrongStocksReport() { m_timer->SetEnabled(false); }

void TGPStrongStocksReport::AcceptTime(double AStartTime, double AEndTime) {
    m_dStartTime = AStartTime;
    m_dEndTime = AEndTime;
    // Each new range restarts the count, so several changes in quick succession lead to one
    // request, made with the last range.
    m_nIntervalCount = 0;
    m_timer->SetEnabled(true);
}

void TGPStrongStocksReport::StrongTimerTick() {
    // With IntervalCount 3 the first two ticks return here and the third sends the range; 1 or
    // less sends it on the first tick.
    if (++m_nIntervalCount < IntervalCount)
        return;
    // Stopping the timer makes this a single shot for each accepted range.
    m_timer->SetEnabled(false);
    if (auto* server = dynamic_cast<TZrStrongReportServer*>(Server()))
        server->SetTimeRange({StrongTimeOfDay(m_dStartTime), StrongTimeOfDay(m_dEndTime)});
}

void TGPStrongStocksReport::OnClickedCol(int nCol, ::widgets::PGridColumn pcol) {
    // dwID is used below as an index into FieldInfos, so it is checked against the size before
    // anything else happens.
    if (!FReportInfo || !pcol || !pcol->bSortCol || pcol->dwID >= FReportInfo->FieldInfos.size())
        return;
    reports::TGPBaseReport::OnClickedCol(nCol, pcol);
    // The list is requested in descending order on every click, whichever column was sorted
    // before.
    if (m_iDataServer)
        m_iDataServer->RequestList(FSectorName, *FReportInfo->FieldInfos[pcol->dwID], hqcalc::sdDesc);
}

void RegisterRefreshListWidgets() {
    ::widgets::TWidgetRegistry& reg = ::widgets::WidgetRegistry();
    reg.RegisterWidgetClass("REFRESHLISTREPORT", [] { return new TGPRefreshListReport; });
    reg.RegisterWidgetClass("NOTIFYSECTORREPORT", [] { return new TGPNotifySectorReport; });
    reg.RegisterWidgetClass("STRONGSTOCKSREPORT", [] { return new TGPStrongStocksReport; });
    reg.RegisterWidgetClass("CLOUDREPORT", [] { return new TGPCloudReport; });
    // The second name of each registration is the parent class, so the notify and cloud lists
    // build on the refresh list registered first.
    core::rtti::TPublishedRegistry& classes = core::rtti::PublishedClasses();
    classes.Register("TGPRefreshListReport", "TGPConfigDynamicReport");
    classes.Register("TGPNotifySectorReport", "TGPRefreshListReport");
    using C = TGPCloudReport;
    core::rtti::TClassBuilder<C>(classes.Register("TGPCloudReport", "TGPRefreshListReport"))
        .String(
            "ViewName", [](const C& c) { return c.ViewName; }, [](C& c, const std::string& v) { c.ViewName = v; })
        .Integer(
            "Interval", [](const C& c) { return c.Interval; },
            [](C& c, std::int64_t v) { c.Interval = static_cast<int>(v); })
        .String(
            "S_GetHintText", [](const C& c) { return c.S_GetHintText; },
            [](C& c, const std::string& v) { c.S_GetHintText = v; });
    using S = TGPStrongStocksReport;
    core::rtti::TClassBuilder<S>(classes.Register("TGPStrongStocksReport", "TGPConfigDynamicReport"))
        .Integer(
            "IntervalCount", [](const S& s) { return s.IntervalCount; },
            [](S& s, std::int64_t v) { s.IntervalCount = static_cast<int>(v); })
        // A range chosen elsewhere on the page (the intraday chart's) reaches
        // the list by this name.
        .Method("AcceptTime", {core::rtti::TTypeKind::tkFloat, core::rtti::TTypeKind::tkFloat},
                core::rtti::TTypeKind::tkUnknown, [](S& s, std::span<const core::rtti::TPropValue> a) {
                    const auto real = [&](std::size_t i) {
                        // A missing or non-numeric argument reads as 0.0, and a whole number is
                        // accepted as a date, so a call by name need not pass exact doubles.
                        if (i >= a.size())
                            return 0.0;
                        if (const double* d = std::get_if<double>(&a[i]))
                            return *d;
                        if (const std::int64_t* n = std::get_if<std::int64_t>(&a[i]))
                            return static_cast<double>(*n);
                        return 0.0;
                    };
                    s.AcceptTime(real(0), real(1));
                    return core::rtti::TPropValue();
                });
}

}  // namespace quotes::special
