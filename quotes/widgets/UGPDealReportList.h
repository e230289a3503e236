#pragma once

// TGPDealReportList: the compact trade list. The tick history flows through
// several column groups side by side, without a header: time (repeated
// seconds numbered), price, volume, the side arrow and, for futures, the
// position change and the kind of trade. Main thread only.

#include "hqcalc/uZrHQDataType.h"
#include "quotes/widgets/DealListRules.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>

namespace widgets {
class TGPMultiColReportControl;
class TGPVertScrollBar;
}  // namespace widgets

namespace quotes::widgets {

class IDealSeriesSource;
class IDealFormats;

class TGPDealReportList : public ::widgets::THQBaseWidget {
public:
    TGPDealReportList();
    ~TGPDealReportList() override;

    std::string_view ClassName() const override { return "TGPDealReportList"; }
    int GetWidgetType() const override { return 10116; }

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;

    virtual void AppendDealItem(const hqcalc::TDealDataItem& item, bool bHighlight);
    virtual void PrepareDealData();
    void RepositionReport();

    void SetSeries(IDealSeriesSource* s) { m_series = s; }
    void SetFormats(IDealFormats* f) { m_formats = f; }

    ::widgets::TGPMultiColReportControl* Report() const { return m_ctlReport; }
    ::widgets::TGPVertScrollBar* ScrollBar() const { return m_sbrVert; }

    bool ShowBySelDirection() const { return FShowBySelDirection; }
    void SetShowBySelDirection(bool v) { FShowBySelDirection = v; }
    bool ShowSecond() const { return FShowSecond; }
    void SetShowSecond(bool v) { FShowSecond = v; }
    bool ShowPositionChange() const { return FShowPositionChange; }
    void SetShowPositionChange(bool v) { FShowPositionChange = v; }

private:
    std::uint32_t SchemeColor(const char* key) const;

    bool FShowBySelDirection = true;
    bool FShowSecond = true;
    bool FShowPositionChange = false;
    ::widgets::TGPMultiColReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    IDealSeriesSource* m_series = nullptr;
    IDealFormats* m_formats = nullptr;
    std::int32_t m_nOldTime = 0;
    TSameSecondCounter m_nTradeNumber;
};

}  // namespace quotes::widgets
