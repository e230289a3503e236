#pragma once

// TGPOrderInfo: the day's single orders of a security as the exchange
// reported them (time, kind, price, quantity), as a virtual list: the bar
// spans all orders of the day, the rows are the page in view, and a pause
// after scrolling asks the history service for what the data object does
// not hold yet. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/widgets/VirtualDealList.h"

#include <cstdint>
#include <string>

namespace widgets {
class TGPHighlightReportControl;
struct tagGridItem;
struct tagGridColumn;
}  // namespace widgets

namespace quotes::widgets {

struct TOrderItem {
    std::int32_t FlagTime = 0;  // HHMMSS
    std::int32_t RowID = 0;     // the order's number within its second
    std::int32_t Number = 0;
    double Price = 0;
    double Volume = 0;
    std::int32_t Flag = 0;  // kind of order
};

// The kind column's text and colour key, and whether the price shows as
// "市价" (a market order); an empty text and no key for unknown kinds.
struct TOrderKindText {
    const char* text;
    const char* colorKey;
    bool marketPrice;
};
TOrderKindText OrderKindText(std::int32_t flag);

class TGPOrderInfo : public TVirtualDealList {
public:
    TGPOrderInfo();
    ~TGPOrderInfo() override;

    std::string_view ClassName() const override { return "TGPOrderInfo"; }
    int GetWidgetType() const override { return 10034; }

    void OnInitialize() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    virtual void AppendDealItem(const TOrderItem& orditem, bool bHighlight);
    void RepositionReport() override;

    ::widgets::TGPHighlightReportControl* Report() const { return m_ctlReport; }

protected:
    ::widgets::TGPReportControl* ListGrid() const override;
    void RequestRowsInView() override;

private:
    void DrawTimeCell(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow);
    void DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col);

    ::widgets::TGPHighlightReportControl* m_ctlReport = nullptr;
};

}  // namespace quotes::widgets
