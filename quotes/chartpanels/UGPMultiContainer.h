#pragma once

// The members of one sector side by side as a grid of up to 4 x 4 small
// intraday charts (TGPMultiContainer, "MULTICONTAINER"): Page Up/Down page
// through the members, Up/Down and a right click change the grid, a click
// picks a chart and Enter opens its intraday page. Shown only for sectors
// whose report configuration lists "多股同列"; otherwise the sector
// container's message. The charts (TGPMinuteFixNoRequest,
// "MINUTEFINOREQUEST") are fixed minute charts that never request on their
// own: their owner subscribes and requests for them. Main thread only; the
// graphics object base checks it (platform::ThreadAffinity).

#include "quotes/chartpanels/MultiChartGrids.h"
#include "quotes/charts/minute/UGPMinuteFix.h"
#include "widgets/reporttabs/ReportTabContainers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quotes::chartpanels {

class TGPMinuteFixNoRequest : public quotes::charts::TGPMinuteFix {
public:
    std::string_view ClassName() const override { return "TGPMinuteFixNoRequest"; }
    // Nothing happens in a pad frame; elsewhere the fixed chart's double click.
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // Under a sector container, hidden while the container shows its message.
    bool GetVisible() const override;
    // The owner requests for it.
    void FireRequest() override {}
    void SetDataIDs(std::vector<std::int32_t> ids) { m_DataList = std::move(ids); }
};

extern template class TMultiChartGridBase<widgets::TGPReportSectorContainer>;

class TGPMultiContainer : public TMultiChartGridBase<widgets::TGPReportSectorContainer> {
public:
    static constexpr int kWidgetType = 10015;
    static constexpr int kChartCount = 16;

    TGPMultiContainer();
    ~TGPMultiContainer() override;
    std::string_view ClassName() const override { return "TGPMultiContainer"; }
    int GetWidgetType() const override { return kWidgetType; }

    // Makes the sixteen charts once and shows the sector's first page.
    void OnFirstShow() override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    // A sector record shows that sector (an unknown one "全部A股").
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;
    // Type 1 reloads a user's own sector, so edits of its list show at once.
    void OnUserConfigChange(std::uint32_t dwType) override;
    void RelayOut(bool bFireSizeChange) override;
    // The sector's members, sorted; an unknown sector leaves the grid empty.
    void SetSector(const std::string& SectorName) override;
    // Shown charts take their codes (subscribing only on a change); the
    // others are unsubscribed and hidden.
    void UpdateCells() override;

    // Layout attributes: at most four rows and columns exist, so values are
    // kept between 1 and 4.
    int RowCount() const { return FRowCount; }
    void SetRowCount(int v);
    int ColumnCount() const { return FColCount; }
    void SetColumnCount(int v);

    const std::vector<TGPMinuteFixNoRequest*>& Charts() const { return liMinuteFixObjs; }
    const std::vector<std::string>& Codes() const { return liStockCodes; }
    const std::string& SectorName() const { return FSectorName; }
    // The quote items each chart subscribes.
    static const std::vector<std::int32_t>& ChartItems();

protected:
    std::optional<int> NextPage() const override;
    void AfterPageChange() override { SyncFocusedCode(); }
    // The frame's current sector list, in its own order, when it is this sector's.
    void BeforeShownUpdate() override;
    std::vector<gfx::Rect> EmptyBoxes() const override;
    gfx::Rect FocusedRect() const override;
    widgets::TGraphicsObject* SlotObject(int i) const override;

private:
    void CreateCharts();
    // The frame's current page takes the picked chart's code.
    void SyncFocusedCode();
    std::string ShownCode(const TGPMinuteFixNoRequest& chart) const;

    std::vector<TGPMinuteFixNoRequest*> liMinuteFixObjs;
    std::vector<std::string> liStockCodes;
    std::string FSectorName;
    bool m_bResubscribe = false;
};

}  // namespace quotes::chartpanels
