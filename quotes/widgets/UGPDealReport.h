#pragma once

// TGPDealReport: the tick-by-tick trade list. One row per trade of the day,
// newest at the bottom: time (repeated seconds numbered), price, volume or
// amount, the initiating side's arrow and, for futures, the position change
// and the kind of trade. New trades are merged incrementally, flash through
// the highlight colours, and the view follows them only while it is at the
// end. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "hqcalc/uZrHQDataType.h"
#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealListRules.h"
#include "quotes/widgets/DealListWidget.h"
#include "quotes/widgets/DealSeriesSource.h"

#include <cstdint>
#include <string>

namespace widgets {
class TGPHighlightReportControl;
struct tagGridItem;
struct tagGridColumn;
}  // namespace widgets

namespace quotes::widgets {

class TGPDealReport : public TDealListWidget<::widgets::TGPHighlightReportControl> {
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

    bool ShowVolume() const { return FShowVolume; }
    void SetShowVolume(bool v) { FShowVolume = v; }
    bool ShowPrice() const { return FShowPrice; }
    void SetShowPrice(bool v) { FShowPrice = v; }
    bool ShowHeader() const { return FShowHeader; }
    void SetShowHeader(bool v) { FShowHeader = v; }

private:
    void DrawDealItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow);
    void ClearRows();

    bool FShowVolume = true;
    bool FShowPrice = false;
    bool FShowHeader = false;
    double m_dCompare = 0;
    // The scheme colours of one merge.
    struct {
        std::uint32_t text = 0;
        TStatusColors status;
    } m_colors;
};

}  // namespace quotes::widgets
