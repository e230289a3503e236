#pragma once

// The related-securities panel (tag RELATEREPORTCONTAINER): a container of a
// combo box, an intraday chart and a compact real-time report (tag
// RELATEREPORT), all from the layout, plus a placeholder of its own. It
// follows the current security: the combo lists the sectors it belongs to
// (or three index sectors) and the securities related to it; a sector shows
// in the report, a security in the chart. Main thread only; the graphics
// object base checks it (platform::ThreadAffinity).

#include "quotes/reports/UGPDynamicReport.h"
#include "widgets/frame/ContainerObject.h"

#include <string>

namespace widgets {
class TGPComBoBox;
}

namespace quotes::reports {

inline constexpr int kWidgetTypeMinuteChart = 10005;
inline constexpr int kWidgetTypeComboBox = 10023;
// The quote items the panel's intraday chart asks for.
inline constexpr std::int32_t kRelateChartItems[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 59, 75, 79, 80, 81, 95, 146};

class TGPRelateReport : public TGPDynamicReport {
public:
    TGPRelateReport();
    std::string_view ClassName() const override { return "TGPRelateReport"; }
    void OnInitialize() override;
    void OnFirstShow() override;
    bool OnRButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void RefreshReport(const std::string& AReportName) override;
    void RepositionReport() override;

private:
    std::string m_strShouldRefreshReport;
};

class TGPRelateReportContainer : public ::widgets::TContainerObject {
public:
    // Menu entry tags.
    enum TEntryKind : std::uint32_t { ekHeading = 1, ekSector = 2, ekSecurity = 3 };

    TGPRelateReportContainer();
    ~TGPRelateReportContainer() override;
    std::string_view ClassName() const override { return "TGPRelateReportContainer"; }

    void OnInitialize() override;
    void OnGlyphChange() override;
    void OnChangeCode() override;

    // An entry of the combo by index (-1: none).
    void SelectRelateItem(int AItem);
    void OnDetailClick();

    bool IsDefalutRelate() const { return FIsDefalutRelate; }
    void SetIsDefalutRelate(bool v) { FIsDefalutRelate = v; }
    bool SectorBefSecurity = true;
    std::string ReportName = "RELATE";
    bool IsRelateSector() const { return FIsRelateSector; }

    ::widgets::TGPComBoBox* Combo() const;
    ::widgets::THQBaseWidget* Chart() const;
    TGPRelateReport* Report() const;
    ::widgets::THQBaseWidget* Holder() const;
    const TReportServices& Services() const { return m_services ? *m_services : ReportServices(); }
    void SetServices(const TReportServices* AServices) { m_services = AServices; }

private:
    void ShowOnly(::widgets::THQBaseWidget* AShown);
    void EndChartSubscription();

    bool FIsDefalutRelate = true;
    bool FIsRelateSector = true;
    // Children by handle: a child the layout removes is simply gone.
    std::uint32_t m_cmbRelate = 0, m_minuteFix = 0, m_report = 0, m_holderWidget = 0;
    const TReportServices* m_services = nullptr;
};

}  // namespace quotes::reports
