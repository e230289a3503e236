#pragma once

// Grids of up to 4 x 4 small charts: one day K-line per security of a
// sector (TGPMultiKLineContainer), or one security in ten views, its
// intraday chart and its K-line in nine cycles (TGPMultiCycleContainer).
// The arrow keys change the grid size, Page Up/Down page through it, a
// right click offers the sizes, Enter opens the focused chart's page. The
// sector grid of intraday charts (UGPMultiContainer.h) shares their base.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/chartpanels/ChartPanelRules.h"
#include "widgets/frame/ContainerObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quotes::charts {
class TGPKLineContainer;
}

namespace quotes::charts::lines {
class TGPKLineInfoObject;
}

namespace widgets {
class IHQNetAdapter;
}

namespace quotes::chartpanels {

class TGPKLineFix;
class TGPKLineIndexFix;

// What the grids share: the grid size and start, the keys, the menu, the
// focus, Enter and the painting of empty boxes and the focus frame. A
// template over its base, since the sector grid of intraday charts derives
// from the sector container (instantiated for both in the .cpp).
template <class Base>
class TMultiChartGridBase : public Base {
public:
    void OnChangeVisible(bool bFireSource) override;
    bool OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void PaintGP(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    virtual void UpdateCells() = 0;

    // The menu's items (caption "rows x columns", command = tag) and a choice.
    std::vector<widgets::TMenuItem> GridMenuItems() const;
    void GridMenuClick(int tag);

    GridSize Grid() const { return {FRowCount, FColCount}; }
    int StartIndex() const { return FStartIndex; }
    int FocusIndex() const { return FFocusIndex; }

protected:
    // A frame message (2044 the intraday page, 2045 the K-line page) to the
    // page frame; the page frame's queue in a real frame.
    virtual void PostToFrame(std::uint32_t msg);
    widgets::IHQNetAdapter* Adapter() const;
    // Enter: nothing focused is taken, a hidden focused chart is not, else
    // `msg` goes to the frame unless `post` is false.
    bool EnterOnFocused(bool focusedShown, std::uint32_t msg, bool post = true);
    // What a page key may reach: the number of codes, or the last view.
    virtual std::optional<int> NextPage() const = 0;
    virtual void AfterPageChange() {}
    // Runs when the grid shows again, before its cells are updated.
    virtual void BeforeShownUpdate() {}
    // Rectangles the grid paints as empty boxes (object coordinates).
    virtual std::vector<gfx::Rect> EmptyBoxes() const = 0;
    // The focused chart's rectangle; empty when it is not shown.
    virtual gfx::Rect FocusedRect() const = 0;
    gfx::Rect ToObject(const gfx::Rect& r) const;

    // Grids whose slot i holds one object (a K-line cell, an intraday
    // chart), the shown ones first: the object, null past the last.
    virtual widgets::TGraphicsObject* SlotObject(int i) const {
        (void)i;
        return nullptr;
    }
    // Places the grid's slots in `r`; the slots keep the size given.
    void PlaceSlots(const gfx::Rect& r);
    bool SlotShown(int i) const;
    // The shown slot whose rectangle, right and bottom edges included,
    // holds the point; -1 for none.
    int HitSlot(gfx::Point p) const;
    // The hidden slots of the grid, and the focused slot (empty when hidden).
    std::vector<gfx::Rect> HiddenSlots() const;
    gfx::Rect FocusedSlot() const;
    // Frees objects the grid made with AutoDestroy off: the frame that
    // removes the grid leaves them alive, so the grid can end their
    // subscriptions first. The frame forgets each, then it goes.
    void FreeOwned(const std::vector<widgets::TGraphicsObject*>& objects);
    // A sector's codes as the grids show them: sorted, once each.
    static std::vector<std::string> SortedCodes(std::vector<std::string> codes);

    int FMaxRowCount = 4;
    int FMaxColCount = 4;
    int FRowCount = 3;
    int FColCount = 3;
    int FStartIndex = 0;
    int FFocusIndex = -1;
};

extern template class TMultiChartGridBase<widgets::TContainerObject>;

// The K-line grids: cells of a data line, a K-line and its indicator pane.
class TMultiChartGrid : public TMultiChartGridBase<widgets::TContainerObject> {
public:
    ~TMultiChartGrid() override;

    void OnInitialize() override;
    void OnFirstShow() override;

    // A cell: its data line (date, close, change) over the K-line and its pane.
    struct TCell {
        quotes::charts::TGPKLineContainer* box = nullptr;
        quotes::charts::lines::TGPKLineInfoObject* info = nullptr;
        TGPKLineFix* kline = nullptr;
        TGPKLineIndexFix* pane = nullptr;
    };
    const std::vector<TCell>& Cells() const { return m_cells; }

protected:
    TMultiChartGrid();
    // The cell containers of the numbers first..first+count-1.
    void CreateCells(int first, int count);
    // The K-line takes the code (a request master), subscribes and asks for
    // its history.
    void ShowKLineCode(TCell& cell, const std::string& code, int cycle);
    void HideCell(TCell& cell);

    std::vector<TCell> m_cells;
};

class TGPMultiKLineContainer : public TMultiChartGrid {
public:
    static constexpr int kWidgetType = 10114;
    std::string_view ClassName() const override { return "TGPMultiKLineContainer"; }
    int GetWidgetType() const override { return kWidgetType; }
    void OnInitialize() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void RelayOut(bool bFireSizeChange) override;
    void UpdateCells() override;

    // The sector's codes, sorted, from the first; a sector the frame does
    // not know leaves the grid empty.
    void SetSector(const std::string& name);
    // The codes, sorted, without duplicates (what SetSector fills).
    void SetCodes(std::vector<std::string> codes);
    const std::vector<std::string>& Codes() const { return FLstCode; }
    // The frame's current page takes the focused cell's security.
    void SelectFocusedCode();

protected:
    // The sector's element codes from the page frame; none when unknown.
    virtual std::vector<std::string> SectorCodes(const std::string& name) const;
    std::optional<int> NextPage() const override;
    void AfterPageChange() override { SelectFocusedCode(); }
    // Shown, the grid takes the securities the user was going through on
    // this frame (a board's rows, a sector's members), from the first.
    void BeforeShownUpdate() override;
    std::vector<gfx::Rect> EmptyBoxes() const override { return HiddenSlots(); }
    gfx::Rect FocusedRect() const override { return FocusedSlot(); }
    widgets::TGraphicsObject* SlotObject(int i) const override;

private:
    std::vector<std::string> FLstCode;
};

class TGPMultiCycleContainer : public TMultiChartGrid {
public:
    static constexpr int kWidgetType = 10115;
    TGPMultiCycleContainer();
    ~TGPMultiCycleContainer() override;
    std::string_view ClassName() const override { return "TGPMultiCycleContainer"; }
    int GetWidgetType() const override { return kWidgetType; }
    void OnInitialize() override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void RelayOut(bool bFireSizeChange) override;
    void UpdateCells() override;

    widgets::THQBaseWidget* MinuteChart() const { return FMinuteObj; }
    // The chart of a view (0 the intraday chart, v the K-line of cell v - 1).
    widgets::THQBaseWidget* ViewWidget(int view) const;

protected:
    std::optional<int> NextPage() const override;
    std::vector<gfx::Rect> EmptyBoxes() const override;
    gfx::Rect FocusedRect() const override;

private:
    widgets::TGraphicsObject* ViewObject(int view) const;
    widgets::THQBaseWidget* FMinuteObj = nullptr;
};

}  // namespace quotes::chartpanels
