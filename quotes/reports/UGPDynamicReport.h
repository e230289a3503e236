#pragma once

// TGPDynamicReport (tag DYNAMICREPORT, widget type 10012): the real-time
// quote list. Its rows come from a sector or a fixed list; a data server
// chosen by class name subscribes only the visible rows (again 50 to 100 ms
// after a scroll, resize or show settles), reports which columns of which
// codes changed so that only those cells are repainted, and ranks the whole
// list through the quote data layer when a quote column is sorted. Main thread
// only; the graphics object base checks it (platform::ThreadAffinity).

#include "quotes/reports/UGPBaseReport.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quotes::reports {

inline constexpr int kWidgetTypeDynamicReport = 10012;
inline constexpr const char* kMyStocksSector = "我的自选股";

class TGPDynamicReport : public TGPBaseReport {
public:
    TGPDynamicReport();
    ~TGPDynamicReport() override;

    std::string_view ClassName() const override { return "TGPDynamicReport"; }
    int GetWidgetType() const override { return kWidgetTypeDynamicReport; }

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnChangeVisible(bool bFireSource) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;
    void CreateReportControl() override;
    void BuildColumns() override;
    void FillReportRows() override;
    void OnClickedCol(int nCol, ::widgets::PGridColumn pcol) override;
    void OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::PGridColumn pcol, int nColOrder, int nRow,
                       ::widgets::PGridItem pItem) override;

    // ---- the dynamic report's own operations ----
    virtual void OnRefreshList(const std::vector<std::string>& AZelmCodeList);
    virtual void InitRowCell(const std::string& ACode, int ARowIndex, ::widgets::tagGridItem& AItem,
                             const TZrReportFieldInfo& AFieldInfo);
    virtual void OnEndVScroll();
    virtual void InitDataServer();
    // A click on a cell: a user selection when only clicks change the code;
    // an image cell opens its code's assessment page.
    void OnClickedItem(int nCol, int nRow, ::widgets::PGridItem pItem);
    // The grid's hover: the hint of an image cell, of a user sector's rows
    // and of the header.
    void OnHover(int nCol, int nRow, ::widgets::PGridItem pItem);
    void OnTimerTick();
    void RequestVisibleData();
    void FillVisibleCells();
    void OnServerDataUpdate(const TZrReportUpdateList& AUpdateList);
    void ApplySort();
    bool IsSameAsSector();
    static std::uint32_t TextStyleCode(const std::string& ATextStyle);
    // While it lives, cells take the text colour read once at its start.
    class TFillColor {
    public:
        explicit TFillColor(TGPDynamicReport& AReport);
        ~TFillColor();
        TFillColor(const TFillColor&) = delete;
        TFillColor& operator=(const TFillColor&) = delete;

    private:
        TGPDynamicReport& FReport;
    };

    IDynamicReportServer* Server() const { return m_iDataServer.get(); }
    TZrTimer& SubscribeTimer() { return *m_timer; }
    // The rows visible now: first and count (page + 1, up to the last row).
    std::pair<int, int> VisibleRows() const;

    // ---- published properties ----
    const std::string& DataServerName() const { return FDataServerName; }
    // An unregistered name keeps the old one and says so.
    void SetDataServerName(const std::string& v);
    std::string FixStockRankName;
    int FixRowCount = 99999999;
    bool IsGetDropData() const { return FIsGetDropData; }
    void SetIsGetDropData(bool v);
    bool IsAcceptDropData() const { return FIsAcceptDropData; }
    void SetIsAcceptDropData(bool v);
    // A container's receiver of accepted drops (the frame's drag record).
    using TAcceptDataProc = std::function<void(const ::widgets::recDragData& AData)>;
    void SetNotifyAcceptDropData(TAcceptDataProc v) { FNotifyAcceptDropData = std::move(v); }

protected:
    std::string ListName() const { return m_bFixStockList ? FixStockRankName : FSectorName; }
    void RestartTimer();
    void ShowServerMissing(const std::string& AName);
    void AppendRowsFor(const std::vector<std::string>& ACodes);
    // The rows' own codes in a new order: the rows move with what they show
    // and their serial numbers follow; false, and nothing changes, when the
    // codes are not the rows' codes.
    bool ReorderRowsAs(const std::vector<std::string>& ACodes);
    // Between two rankings the values shown move on: the visible rows of a
    // ranked list are put in the order of their values, the highlighted
    // code kept, so that the list reads in order at every repaint (the next
    // ranking orders the whole list again). True when rows moved.
    bool OrderVisibleRows();
    int FindCodeRow(const std::string& ACode) override;

    std::unique_ptr<TZrTimer> m_timer;
    int m_counter = 0;
    std::unique_ptr<IDynamicReportServer> m_iDataServer;
    std::map<std::string, int> m_diFieldAndColId;
    std::string FDataServerName = "TZrDynamicReportServer";
    bool FIsGetDropData = false;
    bool FIsAcceptDropData = false;
    TAcceptDataProc FNotifyAcceptDropData;

private:
    // The rows' codes in an open-addressed table of their hashes, kept from
    // one answer to the next: while the grid's rows stamp stays the one
    // written here, no row was made, freed or moved but by ReorderRowsAs,
    // which moves the table's rows with the grid's, so an answer finds its
    // rows without reading a cell of each.
    struct TReorderTable {
        struct TSlot {
            std::size_t Hash = 0;
            int Key = -1;  // -1: empty
        };
        std::optional<std::uint64_t> Stamp;  // none: to be read from the rows
        int Column = -1;
        std::size_t Rows = 0;
        std::vector<TSlot> Slots;
        std::vector<std::string> Codes;  // by key, as the rows hold them
        std::vector<int> RowOfKey;       // the row holding each key's code now
        // An answer's working buffers: its codes' hashes and slots.
        std::vector<std::size_t> Hashes;
        std::vector<int> Found, Order;
        // The slot of a code; -1 when no row holds it.
        int Find(std::string_view ACode) const;
    };
    // The table read afresh from the rows; false when a row has no code cell
    // or two rows hold one code.
    bool ReadReorderTable();
    // The table when it still tells the rows' codes, else null.
    const TReorderTable* CurrentReorderTable() const;
    TReorderTable FReorderTable;
    std::optional<std::uint32_t> FFillTextColor;  // set by a TFillColor
    // Dragging a row offers its index's sector; the grid takes dropped sectors.
    void ApplyDragDrop();
};

}  // namespace quotes::reports
