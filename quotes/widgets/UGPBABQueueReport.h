#pragma once

// TGPBABQueueReport: the ten ask levels on the left and the ten bid levels
// on the right of a level-2 quote, each with the order queue behind its
// first level. Both halves are grids of rich-text rows, padded to one
// length and scrolled together by the bar at the right. Rebuilt at every
// update. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/widgets/OrderQueueLayout.h"
#include "quotes/widgets/SecuritySources.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/report/GPScrollBar.h"

#include <array>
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
class IDealFormats;

class TGPBABQueueReport : public ::widgets::THQBaseWidget {
public:
    TGPBABQueueReport();
    ~TGPBABQueueReport() override;

    std::string_view ClassName() const override { return "TGPBABQueueReport"; }
    int GetWidgetType() const override { return 10028; }

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnChangeCode() override;
    void OnCleanData() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    virtual void UpdateBABData();
    void RepositionReport();
    void AppendBABItem(int nIndex);
    void OnVScroll(::widgets::TGPVirtualControl* Sender, ::widgets::eScrollEventType EventType, int nPos);
    void OnVScroll2(::widgets::TGPVirtualControl* Sender, ::widgets::eScrollEventType EventType, int nPos);

    void SetSource(IOrderQueueSource* s) { m_source = s; }
    // Prices and level volumes.
    void SetFormats(IDealFormats* f) { m_formats = f; }
    // The order sizes, the sizes below one unit and the average size.
    void SetQueueFormats(TNumberText volume, TNumberText minimum, TNumberText average);

    ::widgets::TGPReportControl* BuyReport() const { return m_rptBuy; }
    ::widgets::TGPReportControl* BringReport() const { return m_rptBring; }
    ::widgets::TGPVertScrollBar* MainScrollBar() const { return m_sbrMain; }
    ::widgets::TGPVertScrollBar* HideScrollBar() const { return m_sbrHide; }
    const std::string& BuyTitle() const { return m_strBuy; }
    const std::string& BringTitle() const { return m_strBring; }
    // The rich text of a row of the bid (buy) or ask half; null when none.
    const ::widgets::TEnhanceMultiText* RowText(bool buy, int row) const;

private:
    using TRowTexts = std::vector<std::unique_ptr<::widgets::TEnhanceMultiText>>;
    void AppendSide(int nIndex, bool ask);
    void AppendRow(::widgets::TGPReportControl& grid, TRowTexts& texts, const char* cellText,
                   std::unique_ptr<::widgets::TEnhanceMultiText> text);
    void DrawRow(gfx::Canvas& dc, gfx::Rect& rcItem, const TRowTexts& texts, int nRow);
    void ResetTitles();
    std::uint32_t SchemeColor(const char* key) const;
    std::string PriceText(double v) const;
    std::string VolumeText(double v) const;

    ::widgets::TGPVertScrollBar* m_sbrMain = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrHide = nullptr;
    ::widgets::TGPReportControl* m_rptBuy = nullptr;
    ::widgets::TGPReportControl* m_rptBring = nullptr;
    int m_nTitleHeight = 20;
    std::string m_strBuy, m_strBring;
    std::array<double, 10> m_aryPriceBuy{}, m_aryPriceBring{};
    std::array<double, 10> m_aryVolBuy{}, m_aryVolBring{};
    IOrderQueueSource* m_source = nullptr;
    IDealFormats* m_formats = nullptr;
    void BindSources() {
        m_source = m_bound.Resolve(*this, m_source);
        m_formats = m_bound.ResolveFormats(*this, m_formats);
    }
    TSecuritySourceBinding m_bound;
    TNumberText m_formatTemp, m_formaterMin, m_formatVol;
    TRowTexts m_textsBuy, m_textsBring;
};

}  // namespace quotes::widgets
