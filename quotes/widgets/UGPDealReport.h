#pragma once

// TGPDealReport: the tick-by-tick trade list. One row per trade of the day,
// newest at the bottom: time (repeated seconds numbered), price, volume or
// amount, the initiating side's arrow and, for futures, the position change
// and the kind of trade. New trades are merged incrementally, flash through
// the highlight colours, and the view follows them only while it is at the
// end. Main thread only.

#include "hqcalc/uZrHQDataType.h"
#include "quotes/widgets/DealListRules.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>
#include <string>

namespace widgets {
class TGPHighlightReportControl;
class TGPVertScrollBar;
struct tagGridItem;
struct tagGridColumn;
}  // namespace widgets

namespace quotes::widgets {

class IDealSeriesSource;
class IDealFormats;

class TGPDealReport : public ::widgets::THQBaseWidget {
public:
    TGPDealReport();
    ~TGPDealReport() override;

    std::string_view ClassName() const override { return "TGPDealReport"; }

    void OnInitialize() override;
    void OnShow() override;
    void OnSizeChange() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;

    virtual void AppendDealItem(const hqcalc::TDealDataItem& item, bool bHighlight);
    virtual void PrepareDealData();
    void RepositionReport();

    // Where the trades and their formats come from (not owned; null: none).
    void SetSeries(IDealSeriesSource* s) { m_series = s; }
    void SetFormats(IDealFormats* f) { m_formats = f; }

    ::widgets::TGPHighlightReportControl* Report() const { return m_ctlReport; }
    ::widgets::TGPVertScrollBar* ScrollBar() const { return m_sbrVert; }

    bool ShowBySelDirection() const { return FShowBySelDirection; }
    void SetShowBySelDirection(bool v) { FShowBySelDirection = v; }
    bool ShowVolume() const { return FShowVolume; }
    void SetShowVolume(bool v) { FShowVolume = v; }
    bool ShowSecond() const { return FShowSecond; }
    void SetShowSecond(bool v) { FShowSecond = v; }
    bool ShowPositionChange() const { return FShowPositionChange; }
    void SetShowPositionChange(bool v) { FShowPositionChange = v; }
    bool ShowPrice() const { return FShowPrice; }
    void SetShowPrice(bool v) { FShowPrice = v; }
    bool ShowHeader() const { return FShowHeader; }
    void SetShowHeader(bool v) { FShowHeader = v; }

private:
    void DrawDealItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow);
    std::uint32_t SchemeColor(const char* key) const;
    void ClearRows();

    bool FShowBySelDirection = true;
    bool FShowVolume = true;
    bool FShowSecond = true;
    bool FShowPositionChange = false;
    bool FShowPrice = false;
    bool FShowHeader = false;
    ::widgets::TGPHighlightReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    IDealSeriesSource* m_series = nullptr;
    IDealFormats* m_formats = nullptr;
    double m_dCompare = 0;
    TSameSecondCounter m_nTradeNumber;
    std::int32_t m_nOldTime = 0;
};

}  // namespace quotes::widgets
