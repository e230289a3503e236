#pragma once

// Reports linked to a sector or to one another: the configured report over
// the dynamic report ("CONFIGREPORT"), the index list that retargets its
// associated reports to the constituent sector of the chosen index
// (TGPSectorReport, TGPSectorDynamicReport), the title bar of period buttons
// that switches the index list's definition (TGPMFNReportContainer and its
// large-screen variant), and the report over a fixed list of codes
// (TGPFixDynamicReport). Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/controls/ConfigDynamicReport.h"
#include "quotes/reports/UGPDynamicReport.h"
#include "widgets/tabs/TabContainers.h"

#include <string>
#include <vector>

namespace widgets {
class TGPButtonText;
}

namespace quotes::reports {

using TGPConfigDynamicReport = quotes::controls::TGPConfigDynamicReport<TGPDynamicReport>;

inline constexpr int kWidgetTypeSectorReport = 10109;

class TGPSectorReport : public TGPConfigDynamicReport {
public:
    std::string_view ClassName() const override { return "TGPSectorReport"; }
    int GetWidgetType() const override { return kWidgetTypeSectorReport; }

    void RefreshReport(const std::string& AReportName) override;
    void OnEndSelChange() override;
    // Retargets for a given code; nothing for an empty code or one without a sector.
    void NotifyOtherReport(const std::string& ACode);
    const std::string& ReportType() const { return FReportType; }

private:
    void OnSelectionEnd();
    void RetargetAssociated(const std::string& ASectorName);

    std::string FConfigType;
    std::string FReportType;
    bool m_bOwnsSelection = false;
    platform::ThreadAffinity FThread;
};

class TGPSectorDynamicReport : public TGPDynamicReport {
public:
    std::string_view ClassName() const override { return "TGPSectorDynamicReport"; }

    void NotifySelectedCode() override;
    void RefreshReport(const std::string& AReportName) override;

private:
    std::string FReportType;
};

// Gives associated title bars a caption and associated configured reports
// the sector with `reportType`; shared by the two sector reports.
void RetargetAssociatedReports(widgets::THQBaseWidget& AWidget, const std::string& ASectorName,
                               const std::string& ACaption, const std::string& AReportType);

class TGPMFNReportContainer : public widgets::TTitleBarContainer {
public:
    TGPMFNReportContainer() = default;
    std::string_view ClassName() const override { return "TGPMFNReportContainer"; }

    void OnInitialize() override;
    void OnGlyphChange() override;
    virtual void StyleTitleButton(widgets::TGPButtonText& AButton);
    void OnParamClick(widgets::TGPButtonText* AButton);

    const std::string& ParamList() const { return FParamList; }
    void SetParamList(const std::string& v) { FParamList = v; }
    const std::string& CurrentParam() const { return FCurrentParam; }
    const std::vector<widgets::TGPButtonText*>& ParamButtons() const { return m_buttons; }
    TGPSectorReport* SectorReport() const { return FSectorReport; }

protected:
    std::string m_sReportName = "MFN";
    int m_nFontID = 4;
    int m_nButtonWidth = 24;

private:
    std::string FParamList;
    TGPSectorReport* FSectorReport = nullptr;
    std::string FCurrentParam;
    std::vector<widgets::TGPButtonText*> m_buttons;
};

class TGPMFNReportContainerTV : public TGPMFNReportContainer {
public:
    TGPMFNReportContainerTV() {
        m_sReportName = "MFN_CCTV";
        m_nFontID = 108;
        m_nButtonWidth = 48;
    }
    std::string_view ClassName() const override { return "TGPMFNReportContainerTV"; }
};

class TGPFixDynamicReport : public TGPConfigDynamicReport {
public:
    std::string_view ClassName() const override { return "TGPFixDynamicReport"; }
    // In place of the configured report's: the fixed codes, not a sector.
    void OnFirstShow() override;
    const std::string& CodeListStr() const { return FCodeListStr; }
    void SetCodeListStr(const std::string& v) { FCodeListStr = v; }

private:
    std::string FCodeListStr;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::reports
