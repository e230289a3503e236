#pragma once

// The report page's three views of a sector: the list quote ("列表报价"),
// several stocks side by side ("多股同列") and the composite ranking
// ("综合排名"). TGPReportSelectContainer shows one of the containers that
// hold them; TGPReportSwitchPage cycles them with Space, moves the sector
// toolbars with Tab and shows the toolbars that fit a sector code.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "widgets/pageframe/QuoteWidgetIntf.h"
#include "widgets/tabs/GPPage.h"

#include <string>

namespace widgets {
class TGPReportTabContainer;
}

namespace quotes::navigation {

inline constexpr const char* kViewList = "列表报价";
inline constexpr const char* kViewMulti = "多股同列";
inline constexpr const char* kViewRanking = "综合排名";

class TGPReportSelectContainer : public widgets::TContainerObject, public widgets::IReportSelectContainer {
public:
    std::string_view ClassName() const override { return "TGPReportSelectContainer"; }
    int GetWidgetType() const override { return widgets::kWidgetReportSelectContainer; }
    void OnGlyphChange() override;

    void SelPageByName(const std::string& APageName) override;
    void SwitchShowControl();
    const std::string& ShowControlName() const { return FShowControlName; }
    // Shows the view without choosing a tab page or refreshing toolbars.
    void SetShowControlName(const std::string& v);

    widgets::THQBaseWidget* ReportContainer() const { return m_ReportContainer; }
    widgets::THQBaseWidget* MultiContainer() const { return m_MultiContainer; }
    widgets::THQBaseWidget* Top8Container() const { return m_Top8Container; }

private:
    // Shows one view: false (nothing changes) when a container it needs is missing.
    bool ShowView(const std::string& AName);
    void Relayout(bool ARefreshToolBars);

    std::string FShowControlName = kViewList;
    widgets::THQBaseWidget* m_ReportContainer = nullptr;
    widgets::TGPReportTabContainer* m_ReportTabContainer = nullptr;
    widgets::THQBaseWidget* m_MultiContainer = nullptr;
    widgets::THQBaseWidget* m_Top8Container = nullptr;
};

class TGPReportSwitchPage : public widgets::TGPPage {
public:
    std::string_view ClassName() const override { return "TGPReportSwitchPage"; }
    void OnGlyphChange() override;
    bool OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;
    TGPReportSelectContainer* SelectContainer() const { return m_ReportSelContainer; }

private:
    widgets::TGPReportTabContainer* m_ReportTabContainer = nullptr;
    TGPReportSelectContainer* m_ReportSelContainer = nullptr;
};

}  // namespace quotes::navigation
