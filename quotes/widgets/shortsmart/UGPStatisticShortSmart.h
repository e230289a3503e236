#pragma once

// The statistics view of the floating alert window: its container
// ("STATISTICSHORTSMARTCONTAINER", 10121) and the statistics widget
// ("STATISTICSHORTSMART", 10119): two upper lists that count today's alerts
// per chosen event type (types alternate left, right, left) and a lower list
// with the alerts of the selected type. Main thread only; the graphics object
// base checks it (platform::ThreadAffinity).

#include "hqcalc/uZrHQDataType.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/pageframe/QuoteWidgetIntf.h"
#include "widgets/report/UGPReport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quotedata {
class TAlertEventManager;
class IZrHQSecurityNew;
struct TAlertEvent;
}  // namespace quotedata

namespace widgets {
class TGPVertScrollBar;
}

namespace core::rtti {
class TPublishedRegistry;
}

namespace quotes::widgets::shortsmart {

class IShortSmartSource;
class TGPShortSmart;

class TGPStatisticShortSmartContainer : public ::widgets::TContainerObject {
public:
    std::string_view ClassName() const override { return "TGPStatisticShortSmartContainer"; }
    int GetWidgetType() const override { return ::widgets::kWidgetStatisticShortSmartContainer; }
};

class TGPStatisticShortSmart : public ::widgets::THQBaseWidget, public ::widgets::IStatisticShortSmart {
public:
    TGPStatisticShortSmart();
    ~TGPStatisticShortSmart() override;

    std::string_view ClassName() const override { return "TGPStatisticShortSmart"; }
    int GetWidgetType() const override { return ::widgets::kWidgetStatisticShortSmart; }

    void OnInitialize() override;
    void OnFirstShow() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void OnSizeChange() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    // Chooses the counted types in the settings dialog.
    void CfgStatistcAlertEvents() override;

    // The comma list of the listed types (those with a definition).
    std::string AlertEventIDs() const;
    void SetAlertEventIDs(const std::string& Value);
    void SetMainWidget(TGPShortSmart* w) { FMainWidget = w; }
    TGPShortSmart* MainWidget() const { return FMainWidget; }
    void SetSource(IShortSmartSource* s) { m_source = s; }
    // Reads another widget's data object (the ticker's) from now on; a
    // source handed in stays.
    void SetSharedData(quotedata::IZrHQSecurityNew* AData);
    void SetAlertManager(const quotedata::TAlertEventManager* m) { FAlertManager = m; }
    // The settings dialog: answers the new ids, none when cancelled.
    std::function<std::optional<std::string>(const std::string& ids)> ShowStatisticShortSmartCfg;
    std::function<std::string(const std::string& code)> SecurityName;

    void RefreshStatistic(const std::string& ids, bool relayout);
    void SelectLeft(int row);
    void SelectRight(int row);
    int LeftSel() const { return m_LCurSelID; }
    int RightSel() const { return m_RCurSelID; }
    int Height() const { return FHeight; }
    ::widgets::TGPReportControl* Left() const { return m_ctlReportLeft; }
    ::widgets::TGPReportControl* Right() const { return m_ctlReportRight; }
    ::widgets::TGPReportControl* Bottom() const { return m_ctlReportBottom; }

private:
    void AddStatisticItem(const quotedata::TAlertEvent* e);
    void AddStatisticItems(const std::string& ids);
    void CalcHeight();
    void RepositionReports();
    void RefreshDetail(bool clear);
    void AppendDetailItem(const hqcalc::TZrShortSmartItem& item);
    ::widgets::TGPReportControl* NewList(int columns);

    std::vector<std::string> m_AlertEventIDs;
    std::string FAlertEventIDs;
    bool m_bLockBottomReport = false;
    int m_LCurSelID = -1;
    int m_RCurSelID = -1;
    ::widgets::TGPReportControl* m_ctlReportLeft = nullptr;
    ::widgets::TGPReportControl* m_ctlReportRight = nullptr;
    ::widgets::TGPReportControl* m_ctlReportBottom = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    int FHeight = 10;
    TGPShortSmart* FMainWidget = nullptr;
    IShortSmartSource* m_source = nullptr;
    // The data object's own feed, when no source was handed in.
    std::unique_ptr<IShortSmartSource> m_ownSource;
    IShortSmartSource* Source();
    const quotedata::TAlertEventManager* FAlertManager = nullptr;
};

// Publishes the alert widgets' layout attributes.
void RegisterShortSmartProperties(core::rtti::TPublishedRegistry& reg);

}  // namespace quotes::widgets::shortsmart
