#pragma once

// TGPOrderInfo: the day's single orders of a security as the exchange
// reported them (time, kind, price, quantity), as a virtual list: the bar
// spans all orders of the day, the rows are the page in view, and a pause
// after scrolling asks the history service for what the data object does
// not hold yet. Main thread only.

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

class IWindowSeriesSource;
class IDealFormats;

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

class TGPOrderInfo : public ::widgets::THQBaseWidget {
public:
    // The ticks of the request timer and the tick that asks.
    static constexpr std::uint32_t kRequestTickMs = 100;
    static constexpr int kRequestTicks = 5;

    TGPOrderInfo();
    ~TGPOrderInfo() override;

    std::string_view ClassName() const override { return "TGPOrderInfo"; }
    int GetWidgetType() const override { return 10034; }

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnChangeCode() override;
    void OnChangeVisible(bool bFireSource) override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnMouseWheel(bool bUp) override;
    virtual void AppendDealItem(const TOrderItem& orditem, bool bHighlight);
    void RepositionReport();

    void SetSource(IWindowSeriesSource* s) { m_source = s; }
    void SetFormats(IDealFormats* f) { m_formats = f; }

    bool IsFirstRequest() const { return FFirstRequest; }
    void SetIsFirstRequest(bool v) { FFirstRequest = v; }
    std::int32_t StartIndex() const;
    std::int32_t EndIndex() const;

    ::widgets::TGPHighlightReportControl* Report() const { return m_ctlReport; }
    ::widgets::TGPVertScrollBar* ScrollBar() const { return m_sbrVert; }
    // The running request timer's id (0: stopped).
    std::uint32_t RequestTimerID() const { return m_timer; }

private:
    void StartRequestTimer();
    void StopRequestTimer();
    void OnRequestTimer();
    void RequestWindow();
    void DrawTimeCell(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow);
    void DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col);
    std::uint32_t SchemeColor(const char* key) const;

    bool FFirstRequest = true;
    ::widgets::TGPHighlightReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    IWindowSeriesSource* m_source = nullptr;
    IDealFormats* m_formats = nullptr;
    std::int32_t m_nOldTime = 0;
    double m_dPrice = 0;
    int m_nTimeCounter = 0;
    std::uint32_t m_timer = 0;
    bool m_bUpdateInner = false;
};

}  // namespace quotes::widgets
