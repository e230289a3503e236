#pragma once

// TGPShortSmartTotal ("SHORTSMARTTOTAL", 10118): the scrolling list of the
// day's alerts on the floating alert window's page. It grows at its end as
// alerts come and is rebuilt when the filter changed or the series became
// shorter; it stays at its end only when it was there. Main thread only; the
// graphics object base checks it (platform::ThreadAffinity).

#include "hqcalc/uZrHQDataType.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/report/UGPReport.h"

#include <functional>
#include <memory>
#include <string>

namespace quotedata {
class TAlertEventManager;
class IZrHQSecurityNew;
}  // namespace quotedata

namespace widgets {
class TGPVertScrollBar;
}

namespace quotes::widgets::shortsmart {

class IShortSmartSource;

class TGPShortSmartTotal : public ::widgets::THQBaseWidget {
public:
    TGPShortSmartTotal();
    ~TGPShortSmartTotal() override;

    std::string_view ClassName() const override { return "TGPShortSmartTotal"; }
    int GetWidgetType() const override;

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;

    virtual void AppendDealItem(const hqcalc::TZrShortSmartItem& AItem, bool AIsHighlight);
    virtual void ResetShortSmartFilter();

    void SetSource(IShortSmartSource* s) { m_source = s; }
    // Reads another widget's data object (the ticker's) from now on; a
    // source handed in stays.
    void SetSharedData(quotedata::IZrHQSecurityNew* AData);
    void SetAlertManager(const quotedata::TAlertEventManager* m) { FAlertManager = m; }
    // The short name of a code; empty when unknown (default: the frame's
    // security look-up).
    std::function<std::string(const std::string& code)> SecurityName;
    // The value's text by the event's format name (default "0.00").
    std::function<std::string(const std::string& format, double value)> FormatValue;

    ::widgets::TGPReportControl* Report() const { return FCtrlReport; }
    ::widgets::TGPVertScrollBar* ScrollBar() const { return FSbrVert; }

private:
    void CreateReport();
    void RepositionReport();
    void DrawItem(gfx::Canvas& dc, gfx::Rect& rc, ::widgets::PGridItem item, int nRow, int nCol);
    std::string NameOf(const std::string& code) const;

    ::widgets::TGPReportControl* FCtrlReport = nullptr;
    ::widgets::TGPVertScrollBar* FSbrVert = nullptr;
    const quotedata::TAlertEventManager* FAlertManager = nullptr;
    IShortSmartSource* m_source = nullptr;
    // The data object's own feed, when no source was handed in.
    std::unique_ptr<IShortSmartSource> m_ownSource;
    IShortSmartSource* Source();
};

}  // namespace quotes::widgets::shortsmart
