#pragma once

// The sample-figure widgets: the sector capital-flow table
// ("SECTORCAPITAL"), the colour grid report ("COLORREPORT") and the hot
// monitor ("HOTMONITOR"). None has a data source: they show fixed sample
// figures, so each marks its top strip "示例数据" and no shipped layout
// places them. Main thread only; the graphics object and virtual control bases
// check it (platform::ThreadAffinity).

#include "quotes/special/SampleLayouts.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/report/UGPReport.h"

#include <functional>
#include <string>

namespace widgets {
class TGPComboBoxControl;
}

namespace quotes::special {

// Draws the sample mark right-aligned in a strip (object coordinates).
void DrawSampleMark(gfx::Canvas& dc, const gfx::Rect& AStrip, gfx::Color AColor);

// ---- the sector capital-flow table ----

class TGPSectorCapitalControl : public ::widgets::TGPReportControl {
public:
    explicit TGPSectorCapitalControl(::widgets::TGraphicsObject* AOwner);
    std::string_view ClassName() const override { return "TGPSectorCapitalControl"; }

    bool AppendItem(const SectorCapitalItem& AItem);
    // Updates the row of the item's SectorID (names and figures; colours,
    // flags and maxima stay); false when there is none.
    bool UpdateItem(const SectorCapitalItem& AItem);
    void DrawCapitalCell(gfx::Canvas& dc, const gfx::Rect& rcItem, const ::widgets::tagGridItem& AItem);

    double MaxCureVolume() const { return FMaxCureVolume; }
    double MaxTotalCapital() const { return FMaxTotalCapital; }

private:
    double FMaxCureVolume = 0;
    double FMaxTotalCapital = 0;
};

class TGPSectorCapital : public ::widgets::THQBaseWidget {
public:
    static constexpr int kHeaderHeight = 25;
    std::string_view ClassName() const override { return "TGPSectorCapital"; }

    void OnFirstShow() override;
    void OnSizeChange() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    // A row click puts the fixed click sample in that row's place.
    void OnClickedItem(int nRow);

    TGPSectorCapitalControl* Table() const { return FCtlReport; }

private:
    TGPSectorCapitalControl* FCtlReport = nullptr;
    ::widgets::TGPVertScrollBar* FCtlSbrVert = nullptr;
    ::widgets::TGPComboBoxControl* FCtlComboxIndustry = nullptr;
    ::widgets::TGPComboBoxControl* FCtlComboxIndex = nullptr;
};

// ---- the colour grid report ----

class TGPColorReport : public ::widgets::THQBaseWidget {
public:
    std::string_view ClassName() const override { return "TGPColorReport"; }

    void OnInitialize() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void OnSizeChange() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    int CycleType() const { return FCycleType; }
    // A known type sets the grid's size; every value rebuilds the grid.
    void SetCycleType(int Value);
    void BuildPeriodColumns();
    void BuildIndustryRows();
    void RepositionReport();

    ::widgets::TGPReportControl* Grid() const { return m_ctlReport; }
    int Cols() const { return FCol; }
    int Rows() const { return FRow; }
    // The label texts under the visible period columns, left to right.
    std::vector<std::string> ColumnLabels();

private:
    void PlaceBars();
    std::vector<::widgets::PGridColumn> LabelColumns();
    void AddRow(const std::string& ATitle);
    void SetCellValue(int ARow, int ACol, double AValue);
    void DrawGridCell(gfx::Canvas& dc, const gfx::Rect& rcItem, const ::widgets::tagGridItem& AItem);

    int FCycleType = -1;
    int FCol = 0;
    int FRow = 0;
    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    ::widgets::TGPHorzScrollBar* m_sbrHorz = nullptr;
};

// ---- the hot monitor ----

class TGPHotMonitor : public ::widgets::THQBaseWidget {
public:
    std::string_view ClassName() const override { return "TGPHotMonitor"; }

    void OnFirstShow() override;
    void OnSizeChange() override;
    void OnChangeVisible(bool bFireSource) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    virtual void DrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col);
    virtual void RepositionReport();

    // The code of the current row ("" when none); the page takes it.
    std::string GetCurrentRowCode();
    void SelectRowCode();
    void FillSampleRows();

    ::widgets::TGPReportControl* Grid() const { return m_ctlReport; }
    // The current time as a date-time (default: the quote layer's).
    std::function<double()> Now;

private:
    void PlaceBars();
    void DrawGauge(gfx::Canvas& dc, const std::string& ALabel, double AValue, const gfx::Rect& rc);
    void OpenMinute();

    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    ::widgets::TGPHorzScrollBar* m_sbrHorz = nullptr;
};

// The tags and published classes of these widgets.
void RegisterSampleWidgets();

}  // namespace quotes::special
