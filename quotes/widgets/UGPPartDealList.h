#pragma once

// TGPPartDealList: the individual trades of a security (time, price, a
// price-move arrow and volume) under an optional title strip; it marks the
// run of trades a per-minute summary row consists of. TGPPartDeal is the
// same list over the summary's own series, without a visible scroll bar.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "hqcalc/uZrHQDataType.h"
#include "quotes/widgets/PartDealSelection.h"
#include "quotes/widgets/SecuritySources.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>
#include <vector>

namespace widgets {
class TGPReportControl;
class TGPVertScrollBar;
}  // namespace widgets

namespace quotes::widgets {

class IDealSeriesSource;
class IDealFormats;

class TGPPartDealList : public ::widgets::THQBaseWidget {
public:
    TGPPartDealList();
    ~TGPPartDealList() override;

    std::string_view ClassName() const override { return "TGPPartDealList"; }
    int GetWidgetType() const override { return 10031; }

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    virtual void RepositionReport();
    virtual void AppendDealItem(const hqcalc::TDealDataItem& item, bool bHighlight);
    virtual void PrepareDealData();

    void SelectPartDeal(std::int32_t nTime, std::int32_t nVol, std::int32_t nCount, double dPrice);
    void UnSelectPartDeal(int nSelect, int nCount);
    void SetSelectItem(int nIndex, int nIndexNext);
    void UnSelectItem(int nIndex, int nIndexNext);

    bool HeadVisible() const { return FHeadVisible; }
    void SetHeadVisible(bool v) { FHeadVisible = v; }
    void SetSeries(IDealSeriesSource* s) { m_series = s; }
    void SetFormats(IDealFormats* f) { m_formats = f; }

    ::widgets::TGPReportControl* Report() const { return m_ctlReport; }
    ::widgets::TGPVertScrollBar* ScrollBar() const { return m_sbrVert; }
    int SelectedRow() const { return m_selection.Selected(); }
    int SelectedCount() const { return m_selection.SelectedCount(); }

protected:
    struct TSeriesIds {
        std::int32_t time, seq, price, move, volume, count;
        bool roundSeq;  // the summary's sequence numbers are rounded, the list's truncated
    };
    virtual TSeriesIds Series() const;
    void ClearList();
    void CreateControls(bool visibleBar);
    void PlaceColumns();
    std::uint32_t SchemeColor(const char* key) const;
    std::int32_t TimeAt(int i) const;
    hqcalc::TDealDataItem ReadTrade(int i) const;
    // Appends the trades [from, to) and remembers each one's time and volume.
    void AppendTrades(int from, int to);

    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    IDealSeriesSource* m_series = nullptr;
    IDealFormats* m_formats = nullptr;
    void BindSources() {
        m_series = m_bound.Resolve(*this, m_series);
        m_formats = m_bound.ResolveFormats(*this, m_formats);
    }
    TSecuritySourceBinding m_bound;
    std::int32_t m_nOldTime = 0;
    bool m_bLock = false;
    bool m_bEnd = true;
    bool FHeadVisible = true;
    // One per shown row: what a selection searches.
    std::vector<TPartDealTrade> m_lstData;
    TPartDealSelection m_selection;
};

class TGPPartDeal : public TGPPartDealList {
public:
    std::string_view ClassName() const override { return "TGPPartDeal"; }
    int GetWidgetType() const override { return 10033; }

    void OnInitialize() override;
    void OnChangeCode() override;
    void OnInitializeShow() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void RepositionReport() override;
    void PrepareDealData() override;
    bool HadLoadedData() const override;

protected:
    TSeriesIds Series() const override;

private:
    double m_dCompare = 0;
};

}  // namespace quotes::widgets
