#pragma once

// TGPConsignQueue: the queue of single orders at the first buy or sell
// price, in up to ten rows of five cells, under or over a title line with
// the side, the number of orders and the average size. Main thread only; the
// graphics object base checks it (platform::ThreadAffinity).

#include "quotes/widgets/OrderQueueLayout.h"
#include "quotes/widgets/SecuritySources.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace widgets {
class TGPReportControl;
class TEnhanceMultiText;
struct tagGridItem;
}  // namespace widgets

namespace quotes::widgets {

class IOrderQueueSource;

class TGPConsignQueue : public ::widgets::THQBaseWidget {
public:
    TGPConsignQueue();
    ~TGPConsignQueue() override;

    std::string_view ClassName() const override { return "TGPConsignQueue"; }
    int GetWidgetType() const override { return 10027; }

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    virtual void ReadTopLevel();
    void RepositionReport();

    bool bBuy() const { return FbBuy; }
    void SetbBuy(bool v);
    bool bUp() const { return FbUp; }
    void SetbUp(bool v) { FbUp = v; }
    std::int32_t Side() const { return FdSide; }
    const std::string& Title() const { return FTitle; }
    const std::string& Display() const { return FsDisplay; }

    void SetSource(IOrderQueueSource* s) { m_source = s; }
    void SetFormats(TNumberText volume, TNumberText minimum, TNumberText average);

    ::widgets::TGPReportControl* Report() const { return m_rptControl; }
    // The cells of grid row `row` (null when it holds none).
    const ::widgets::TEnhanceMultiText* RowText(int row) const;

private:
    void AppendConsignData();
    void OnDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow);
    std::uint32_t SchemeColor(const char* key) const;

    bool FbBuy = true;
    bool FbUp = true;
    std::int32_t FdSide = 1;
    std::string FTitle = "委买队列";
    std::string FsDisplay;
    int m_nTitleHeight = 20;
    double m_dPrice = 0;
    double m_dVolume = 0;
    ::widgets::TGPReportControl* m_rptControl = nullptr;
    IOrderQueueSource* m_source = nullptr;
    void BindSources() { m_source = m_bound.Resolve(*this, m_source); }
    TSecuritySourceBinding m_bound;
    TNumberText m_formatTemp, m_formaterMin, m_formatVol;
    // One per grid row; the grid's cell points at it by row.
    std::vector<std::unique_ptr<::widgets::TEnhanceMultiText>> m_texts;
};

}  // namespace quotes::widgets
