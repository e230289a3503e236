#pragma once

// TGPSectorMapReport ("SECTORMAPREPORT"): the sector rotation map. Under the
// main K-line of its container, each member of a sector is a row of cells,
// one per visible trading day, coloured by the band of the member's
// smoothed daily value; today's cell comes from live data. Rows can be
// ordered by the band of the tracked day or of today, or by name; a click
// on a name opens that member's K-line page. The day layout of the chart
// above is read through a view the container's price pane fills (tests
// hand their own). Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/charts/UGPKLineBase.h"
#include "quotes/special/SectorMapLayout.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace widgets {
class TGPReportControl;
class TGPVertScrollBar;
struct tagGridRow;
}  // namespace widgets

namespace quotedata {
class TZrHQQuoteOBServer;
}

namespace quotes::navigation {
class TGPProgressBarCtrl;
}

namespace quotes::reports {
struct TReportServices;
class TZrTimer;
}  // namespace quotes::reports

namespace quotes::special {

class TSectorMapRequest;
class TSectorMapDataItem;

// What the map reads of the chart above it: the visible cycles (the first
// one's index and each one's date yyyymmdd and bar x in the map's own
// coordinates) and the half width of a bar.
struct TMapChartView {
    int StartCycle = 0;
    std::vector<int> Dates;
    std::vector<int> BarX;
    int HalfBar = 0;
};

class TGPSectorMapReport : public charts::TGPKLineBase {
public:
    static constexpr int kBarWidth = 7;
    static constexpr int kMaxRepeatReq = 5;

    TGPSectorMapReport();
    ~TGPSectorMapReport() override;

    std::string_view ClassName() const override { return "TGPSectorMapReport"; }
    int GetWidgetType() const override { return 0; }
    bool HadLoadedData() const override { return false; }

    void OnInitialize() override;
    void OnSizeChange() override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t, gfx::Point&) override { return false; }
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseWheel(bool bUp) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    void PaintFgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void RecalcAllDrawData() override;
    // The track moved to an absolute cycle (-1 none): orders the rows by it.
    void UpdateInfoText(int nCycle, bool bInvalidate) override;

    // ---- operations ----
    void SortReport();
    void UpdateCurDate();
    void RequireData();
    void RePositionReport();
    void UpdateInsetReportItem();
    void TimerTick();
    void OnUpdateHis(bool ARet);

    // ---- published properties ----
    const std::string& SectorName() const { return m_strReqSectorName; }
    void ChangeSectorName(const std::string& Value);
    int ArrangeByMouse() const { return FArrangeByMouse; }
    void SetArrange(int Value);
    int ArrangeByLastDay() const { return FArrangeByLastDay; }
    void SetLastDayArrange(int Value);
    const std::string& ArrangeTime() const { return FArrangeTime; }
    void SetArrangeTime(const std::string& Value);
    std::string s_ArrDateChange;

    // ---- hosts and tests ----
    // The chart's visible days; false without a chart or cycles (default:
    // the container's price pane).
    std::function<bool(TMapChartView&)> ChartView;
    // Milliseconds of a steady clock for the arrange limit.
    std::function<std::int64_t()> NowMs;
    void SetServices(const reports::TReportServices* AServices) { m_services = AServices; }

    const std::vector<TSectorMapItem>& Items() const { return m_lstSectorMapItmes; }
    const TMapRange& Range() const { return m_range; }
    int HisMapLength() const { return m_iHisMapLength; }
    bool HisLoading() const { return m_bHisChanged; }
    const std::string& ProgressTips() const;
    bool ProgressVisible() const;
    ::widgets::TGPReportControl* Rows() const { return m_ctlReport; }
    reports::TZrTimer& Timer() { return *m_tTimer; }
    // The bands of a row's visible cells, as painted.
    std::vector<int> RowBands(int ARow) const;
    // The member codes in row order.
    std::vector<std::string> RowCodes() const;

private:
    const reports::TReportServices& Services() const;
    void EnsureStore();
    void Subscribe();
    void Unsubscribe();
    bool DefaultChartView(TMapChartView& AView);
    void ShowRows(bool AShow);
    void DrawCell(gfx::Canvas& dc, const gfx::Rect& rc, int nRow, bool AName);
    void DrawTrackLine();
    int ArrangeSlot() const;
    void SortMapColumn(bool AAsc);
    int CompareRows(const ::widgets::tagGridRow& L, const ::widgets::tagGridRow& R) const;
    std::string DateText(int ADate) const;

    std::vector<TSectorMapItem> m_lstSectorMapItmes;
    std::vector<std::string> m_lsStockList;
    std::vector<std::string> m_names;
    std::string m_strReqSectorName, m_strSectorName;
    std::unique_ptr<TSectorMapRequest> m_CloudDataRequest;
    std::unique_ptr<TSectorMapDataItem> m_CloudDataItem;
    std::unique_ptr<reports::TZrTimer> m_tTimer;
    // The members' live trade date and compare value (no ranking).
    ZrPtr<quotedata::TZrHQQuoteOBServer> m_hqObServer;
    bool m_bSubscribed = false;
    navigation::TGPProgressBarCtrl* m_tProgressBar = nullptr;
    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    std::vector<std::pair<int, int>> m_aMapPos;
    std::vector<int> m_cycleDates;
    int m_iCycleCount = 0, m_iStartCycle = -1;
    TMapRange m_range;
    int m_iMapLength = 0, m_iHisMapLength = 0;
    std::string m_strLastDate, m_strLastLastDate, m_strStartDate, m_strEndDate;
    bool m_bHisChanged = false, m_bNeedReq = false, m_bSizeChanged = false, m_bRequested = false;
    int m_iReqHisTime = 0, m_iRepeatReq = 0;
    int m_iArrangeMap = -1, m_iCurCycle = -1;
    bool m_bNeedSort = false, m_bNeedArrange = false;
    TArrangeThrottle m_throttle;
    int FArrangeByMouse = -1, FArrangeByLastDay = 1;
    std::string FArrangeTime;
    const reports::TReportServices* m_services = nullptr;
};

void RegisterSectorMapWidget();

}  // namespace quotes::special
