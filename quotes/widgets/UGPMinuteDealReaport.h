#pragma once

// The trade lists with trade counts: one row per record of a trade series
// (time to the second, price, volume, side arrow, number of trades), minutes
// parted by separator lines. TMinuteDealReaport flows the tick history
// through several column groups and flashes new rows; T24MinuteDealReaport
// lists the day's trades under a title strip, keeps a selected row and asks
// the associated partial trade lists to mark the trades behind it. Main thread
// only; the graphics object base checks it (platform::ThreadAffinity).

#include "hqcalc/uZrHQDataType.h"
#include "quotes/widgets/HisHandshake.h"
#include "quotes/widgets/SecuritySources.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace widgets {
class TGPReportControl;
class TGPVertScrollBar;
struct tagGridItem;
struct tagGridRow;
}  // namespace widgets

namespace quotes::widgets {

class IDealSeriesSource;
class IDealFormats;

// What the two lists share: the records, the load and the cells.
class TCountedDealList : public ::widgets::THQBaseWidget {
public:
    struct TSeriesIds {
        std::int32_t length, time, price, volume, side, count;
    };

    void SetSeries(IDealSeriesSource* s) { m_series = s; }
    void SetFormats(IDealFormats* f) { m_formats = f; }
    ::widgets::TGPReportControl* Report() const { return m_ctlReport; }
    ::widgets::TGPVertScrollBar* ScrollBar() const { return m_sbrVert; }
    // The held records, in series order (time 0 included).
    const std::vector<hqcalc::TDealDataItem>& Records() const { return m_lstDealPriceDataItems; }

    void OnChangeCode() override;
    void OnSizeChange() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    virtual void PrepareDealData();
    virtual void RePositionReport() = 0;

protected:
    explicit TCountedDealList(TSeriesIds ids) : m_ids(ids) {}
    // Makes the grid, of type `Grid`, in the lists' look: the frame's arrows,
    // plain rows 22 high, the scheme's highlight levels.
    template <class Grid>
    Grid* CreateGrid();
    // Makes the bar the grid scrolls by and the grid's five headless columns.
    void CreateBarAndColumns();
    // The record's time as "HH:MM:SS".
    static std::string TimeText(std::int32_t time);
    // Reads the records from FLastDataLen on (all again after a
    // restatement) and appends their rows.
    void LoadDealData();
    // Whether the held records were restated (the list is read again).
    virtual bool Restated() = 0;
    // How many records or rows a shorter series must not fall below.
    virtual int HeldCount() const = 0;
    virtual void BeforeAppend(std::int32_t n) { (void)n; }
    virtual void AfterAppend() {}
    // Appends rows for all records or for the last one.
    virtual void UpdateInsetDealReportItem(bool bAll) = 0;
    // Fills the cells of a new row for record `index`; `timeAlign` of its
    // time cell.
    void FillRow(::widgets::tagGridItem* cells, const hqcalc::TDealDataItem& r, std::uint32_t timeAlign);
    // Appends a filled row for each held record with a time, all of them or
    // the last one, the record's index in the row's lParam; `finish`
    // completes each row from its record's "HH:MM:SS".
    void AppendRecordRows(bool bAll, std::uint32_t timeAlign,
                          const std::function<void(::widgets::tagGridRow& row, const std::string& timeText)>& finish);
    void FreeRecords();
    std::uint32_t SchemeColor(const char* key) const;
    void DrawCellContent(gfx::Canvas& dc, const gfx::Rect& rc, const ::widgets::tagGridItem& item, bool firstCol);

    TSeriesIds m_ids;
    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    IDealSeriesSource* m_series = nullptr;
    IDealFormats* m_formats = nullptr;
    void BindSources() {
        m_series = m_bound.Resolve(*this, m_series);
        m_formats = m_bound.ResolveFormats(*this, m_formats);
    }
    TSecuritySourceBinding m_bound;
    std::vector<hqcalc::TDealDataItem> m_lstDealPriceDataItems;
    std::int32_t FLastDataLen = 0;
    double m_dCompare = 0;
    std::string m_LastMinute;
    bool m_bRebuild = false;
    bool m_bKeysWithoutFocus = false;
    // Set while the list updates itself: its own moves of the current row
    // are no user's selection.
    bool m_bUpdating = false;
};

class TMinuteDealReaport : public TCountedDealList, public TTickHistoryHandshake {
public:
    TMinuteDealReaport();
    std::string_view ClassName() const override { return "TMinuteDealReaport"; }
    int GetWidgetType() const override { return 10051; }

    void OnInitialize() override;
    void OnFirstShow() override;
    void OnChangeCode() override;
    bool HadLoadedData() const override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void RePositionReport() override;

    bool ShowBySelDirection() const { return FShowBySelDirection; }
    void SetShowBySelDirection(bool v) { FShowBySelDirection = v; }
    bool BVisible() const { return FBVisible; }
    void SetBVisible(bool v) { FBVisible = v; }

protected:
    bool Restated() override;
    int HeldCount() const override;
    void BeforeAppend(std::int32_t n) override;
    void AfterAppend() override { FbIsChanged = false; }
    void UpdateInsetDealReportItem(bool bAll) override;

private:
    void OnDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nCol);

    bool FFirstLoad = true;
    bool FbIsChanged = false;
    bool FShowBySelDirection = true;
    bool FBVisible = false;
};

class T24MinuteDealReaport : public TCountedDealList {
public:
    T24MinuteDealReaport();
    std::string_view ClassName() const override { return "T24MinuteDealReaport"; }
    int GetWidgetType() const override { return 10052; }

    void OnInitialize() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void RePositionReport() override;
    // The grid's end of a selection: a new selected row marks its trades in
    // the associated partial trade lists.
    void OnSelChange();

    int CurSelID() const { return m_CurSelID; }

protected:
    bool Restated() override;
    int HeldCount() const override { return static_cast<int>(m_lstDealPriceDataItems.size()); }
    void BeforeAppend(std::int32_t n) override;
    void AfterAppend() override;
    void UpdateInsetDealReportItem(bool bAll) override;

private:
    void SyncPartDeal();
    void OnDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow, int nCol);

    int m_CurSelID = 0;
    bool m_bFollowLast = false;
};

}  // namespace quotes::widgets
