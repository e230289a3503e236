#pragma once

// TUGPF2DealReaport: the price-volume distribution. One row per traded
// price, highest first: total, outer (buyer-initiated) and inner
// (seller-initiated) volume, a two-sided bar of outer against inner volume
// and the buy ratio. The day's tick series is folded in incrementally. Main
// thread only; the graphics object base checks it (platform::ThreadAffinity).

#include "quotes/widgets/DealPriceDistribution.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/HisHandshake.h"
#include "quotes/widgets/SecuritySources.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace widgets {
class TGPHighlightReportControl;
class TGPVertScrollBar;
struct tagGridItem;
struct tagGridRow;
struct tagGridColumn;
}  // namespace widgets

namespace quotes::widgets {

class IDealSeriesSource;
class IDealFormats;

class TUGPF2DealReaport : public ::widgets::THQBaseWidget, public TTickHistoryHandshake {
public:
    TUGPF2DealReaport();
    ~TUGPF2DealReaport() override;

    std::string_view ClassName() const override { return "TUGPF2DealReaport"; }
    int GetWidgetType() const override { return 10022; }

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnChangeCode() override;
    bool HadLoadedData() const override;
    void OnChangeVisible(bool bFireSource) override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;

    virtual void PrepareDealData();
    void RePositionReport();
    void UpdateInsetDealReportItem();
    // Numeric order of two rows by a column's stored value; 0 for a hidden column.
    int SortProcBySingle(const ::widgets::tagGridRow& Left, const ::widgets::tagGridRow& Right,
                         std::uint32_t dwColID) const;

    void SetSeries(IDealSeriesSource* s) { m_series = s; }
    void SetFormats(IDealFormats* f) { m_formats = f; }

    ::widgets::TGPHighlightReportControl* Report() const { return m_ctlReport; }
    ::widgets::TGPVertScrollBar* ScrollBar() const { return m_sbrVert; }
    const TDealPriceDistribution& Distribution() const { return *m_dist; }

    bool ShowBySelDirection() const { return FShowBySelDirection; }
    void SetShowBySelDirection(bool v) { FShowBySelDirection = v; }
    bool BVisible() const { return FBVisible; }
    void SetBVisible(bool v) { FBVisible = v; }

private:
    void CollectDealPriceData();
    void DrawDealPriceItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem);
    void DrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col);
    std::uint32_t SchemeColor(const char* key) const;
    std::string PriceText(double v) const;

    bool FShowBySelDirection = true;
    bool FBVisible = false;
    ::widgets::TGPHighlightReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    IDealSeriesSource* m_series = nullptr;
    IDealFormats* m_formats = nullptr;
    void BindSources() {
        m_series = m_bound.Resolve(*this, m_series);
        m_formats = m_bound.ResolveFormats(*this, m_formats);
    }
    TSecuritySourceBinding m_bound;
    std::unique_ptr<TDealPriceDistribution> m_dist;
};

}  // namespace quotes::widgets
