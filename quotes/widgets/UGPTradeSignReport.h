#pragma once

// TGPTradeSignReport: the trading signals computed for a futures contract
// (open long, open short, close) with price, resulting position and the
// main contract; a click on a signal centres the associated K-line chart on
// its bar. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/widgets/SecuritySources.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace widgets {
class TGPHighlightReportControl;
class TGPVertScrollBar;
struct tagGridItem;
}  // namespace widgets

namespace quotes::widgets {

class IDealSeriesSource;

enum TSignalSeries : std::int32_t {
    kSignalPrice = 151,  // its length is the number of signals
    kSignalDate = 153,
    kSignalTime = 154,
    kSignalKind = 155,
};

struct TSingalDataItem {
    double Date = 0;  // yyyymmdd
    double Time = 0;  // hhmmss
    double Price = 0;
    double Singnal = 0;
};

// The texts and colour key of a kind of signal; empty texts and no key for
// an unknown kind.
struct TSignalKindText {
    const char* signal;
    const char* position;
    const char* colorKey;
};
TSignalKindText SignalKindText(double kind);

class TGPTradeSignReport : public ::widgets::THQBaseWidget {
public:
    TGPTradeSignReport();
    ~TGPTradeSignReport() override;

    std::string_view ClassName() const override { return "TGPTradeSignReport"; }

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnChangeCode() override;
    void OnChangeVisible(bool bFireSource) override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    virtual void AppendItem(const TSingalDataItem& AItem);
    void RepositionReport();
    // The grid's click on a row: highlights it and positions the K-line.
    void OnItemClick(int nRow);

    bool ShowHeader() const { return FShowHeader; }
    void SetShowHeader(bool v) { FShowHeader = v; }
    void SetSeries(IDealSeriesSource* s) { m_series = s; }
    // The current main contract's code (the context's main-contract object).
    void SetMainContract(std::function<std::string()> f) { m_mainContract = std::move(f); }

    ::widgets::TGPHighlightReportControl* Report() const { return m_ctlReport; }
    ::widgets::TGPVertScrollBar* ScrollBar() const { return m_sbrVert; }
    int CurSelRow() const { return m_CurSelRow; }
    // The date-time of a row's signal (0 outside the rows).
    double RowDateTime(int nRow) const;

private:
    void DrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow);
    void DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, const std::string& caption, std::uint32_t align);
    void ClearRows();

    bool FShowHeader = false;
    std::uint32_t FCrHeader = 0;
    int m_CurSelRow = -1;
    ::widgets::TGPHighlightReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    IDealSeriesSource* m_series = nullptr;
    void BindSources() { m_series = m_bound.Resolve(*this, m_series); }
    TSecuritySourceBinding m_bound;
    std::function<std::string()> m_mainContract;
    // One per row, in row order.
    std::vector<TSingalDataItem> m_items;
};

}  // namespace quotes::widgets
