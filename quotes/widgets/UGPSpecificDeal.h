#pragma once

// TGPSpecificDeal: the level-2 trades of a security with the orders they
// matched: time, price, price-move arrow, volume, the ask and the bid
// order. Trades of one order show as one framed group with the order's
// size. A virtual list like the order list: the bar spans the day's trades
// and a pause after scrolling asks for the rows in view. Main thread only; the
// graphics object base checks it (platform::ThreadAffinity).

#include "hqcalc/uZrHQDataType.h"
#include "quotes/widgets/SpecificDealGroups.h"
#include "quotes/widgets/VirtualDealList.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace widgets {
struct tagGridItem;
struct tagGridColumn;
}  // namespace widgets

namespace quotes::widgets {

class TGPSpecificDeal : public TVirtualDealList {
public:
    TGPSpecificDeal();
    ~TGPSpecificDeal() override;

    std::string_view ClassName() const override { return "TGPSpecificDeal"; }
    int GetWidgetType() const override { return 10030; }

    void OnInitialize() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    virtual void AppendDealItem(const hqcalc::TDealDataItem& item, const hqcalc::TZrHQRestoreDataItem& restore);
    void RepositionReport() override;

    bool IsAskDeal() const { return FIsAskDeal; }
    bool IsAskRestore() const { return FIsAskRestore; }

    ::widgets::TGPReportControl* Report() const { return m_ctlReport; }
    // The order a row's ask (col 4) or bid (col 5) cell matched.
    const std::optional<TSpecificOrderItem>& RowOrder(int row, int col) const;

protected:
    ::widgets::TGPReportControl* ListGrid() const override { return m_ctlReport; }
    void RequestRowsInView() override;

private:
    void DrawDealItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow, int nCol);
    void DrawOrderCell(gfx::Canvas& dc, const gfx::Rect& rcItem, const ::widgets::tagGridItem& item, int nRow,
                       int nCol);
    void DrawGroup(gfx::Canvas& dc, const gfx::Rect& rc, const TOrderGroup& g, bool bid, std::uint32_t background);
    void DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col);

    bool FIsAskRestore = true;
    bool FIsAskDeal = true;
    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    // Per row: the ask and the bid order it matched.
    std::vector<std::array<std::optional<TSpecificOrderItem>, 2>> m_orders;
};

}  // namespace quotes::widgets
