#pragma once

// TGPSpecificDeal: the level-2 trades of a security with the orders they
// matched: time, price, price-move arrow, volume, the ask and the bid
// order. Trades of one order show as one framed group with the order's
// size. A virtual list like the order list: the bar spans the day's trades
// and a pause after scrolling asks for the rows in view. Main thread only.

#include "hqcalc/uZrHQDataType.h"
#include "quotes/widgets/SpecificDealGroups.h"
#include "widgets/frame/HQBaseWidget.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace widgets {
class TGPReportControl;
class TGPVertScrollBar;
struct tagGridItem;
struct tagGridColumn;
}  // namespace widgets

namespace quotes::widgets {

class IWindowSeriesSource;
class IDealFormats;

class TGPSpecificDeal : public ::widgets::THQBaseWidget {
public:
    static constexpr std::uint32_t kRequestTickMs = 100;
    static constexpr int kRequestTicks = 5;

    TGPSpecificDeal();
    ~TGPSpecificDeal() override;

    std::string_view ClassName() const override { return "TGPSpecificDeal"; }
    int GetWidgetType() const override { return 10030; }

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnChangeCode() override;
    void OnChangeVisible(bool bFireSource) override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnMouseWheel(bool bUp) override;
    virtual void AppendDealItem(const hqcalc::TDealDataItem& item, const hqcalc::TZrHQRestoreDataItem& restore);
    void RepositionReport();

    void SetSource(IWindowSeriesSource* s) { m_source = s; }
    void SetFormats(IDealFormats* f) { m_formats = f; }

    bool IsFirstRequest() const { return FFirstRequest; }
    void SetIsFirstRequest(bool v) { FFirstRequest = v; }
    bool IsAskDeal() const { return FIsAskDeal; }
    bool IsAskRestore() const { return FIsAskRestore; }
    std::int32_t StartIndex() const;
    std::int32_t EndIndex() const;

    ::widgets::TGPReportControl* Report() const { return m_ctlReport; }
    ::widgets::TGPVertScrollBar* ScrollBar() const { return m_sbrVert; }
    std::uint32_t RequestTimerID() const { return m_timer; }
    // The order a row's ask (col 4) or bid (col 5) cell matched.
    const std::optional<TSpecificOrderItem>& RowOrder(int row, int col) const;

private:
    void StartRequestTimer();
    void StopRequestTimer();
    void OnRequestTimer();
    void RequestVisibleDeals();
    void DrawDealItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow, int nCol);
    void DrawOrderCell(gfx::Canvas& dc, const gfx::Rect& rcItem, const ::widgets::tagGridItem& item, int nRow,
                       int nCol);
    void DrawGroup(gfx::Canvas& dc, const gfx::Rect& rc, const TOrderGroup& g, bool bid, std::uint32_t background);
    void DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col);
    std::uint32_t SchemeColor(const char* key) const;

    bool FFirstRequest = true;
    bool FIsAskRestore = true;
    bool FIsAskDeal = true;
    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    IWindowSeriesSource* m_source = nullptr;
    IDealFormats* m_formats = nullptr;
    std::int32_t m_nOldTime = 0;
    double m_dPrice = 0;
    int m_nTimeCounter = 0;
    std::uint32_t m_timer = 0;
    bool m_bUpdateInner = false;
    // Per row: the ask and the bid order it matched.
    std::vector<std::array<std::optional<TSpecificOrderItem>, 2>> m_orders;
};

}  // namespace quotes::widgets
