#pragma once

// TVirtualDealList: what the order list and the per-order trade list share.
// The grid holds only the rows in view while the scroll bar spans the day's
// records; a scroll starts a 100 ms timer that refills the page at each tick
// and, once the bar has rested for half a second, asks the history service
// for the rows around the view. Main thread only; the graphics object base
// checks it (platform::ThreadAffinity).

#include "quotes/widgets/SecuritySources.h"
#include "quotes/widgets/WindowSeriesSource.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace widgets {
class TGPReportControl;
class TGPVertScrollBar;
struct tagGridColumn;
struct tagGridItem;
struct tagGridRow;
}  // namespace widgets

namespace quotes::widgets {

class IDealFormats;

class TVirtualDealList : public ::widgets::THQBaseWidget {
public:
    // The ticks of the request timer and the tick that asks.
    static constexpr std::uint32_t kRequestTickMs = 100;
    static constexpr int kRequestTicks = 5;

    ~TVirtualDealList() override;

    void OnSizeChange() override;
    void OnChangeVisible(bool bFireSource) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnMouseWheel(bool bUp) override;
    virtual void RepositionReport() = 0;

    void SetSource(IWindowSeriesSource* s) { m_source = s; }
    void SetFormats(IDealFormats* f) { m_formats = f; }

    bool IsFirstRequest() const { return FFirstRequest; }
    void SetIsFirstRequest(bool v) { FFirstRequest = v; }
    // The first and last rows the request asks for.
    std::int32_t StartIndex() const;
    std::int32_t EndIndex() const;

    ::widgets::TGPVertScrollBar* ScrollBar() const { return m_sbrVert; }
    // The running request timer's id (0: stopped).
    std::uint32_t RequestTimerID() const { return m_timer; }

protected:
    TVirtualDealList() = default;

    // The grid the derived list made; null before its initialisation.
    virtual ::widgets::TGPReportControl* ListGrid() const = 0;
    // Asks for the rows around the view once the bar has rested.
    virtual void RequestRowsInView() = 0;

    // Makes the bar; it spans the day, not the grid's rows, so the grid is
    // not bound to it and each move restarts the request timer.
    void CreateScrollBar();
    // The header's owner-drawn columns, centred, ids 0.. in order; the bar's
    // page follows the grid's.
    struct TColumnSpec {
        const char* caption;
        int width;
    };
    void InsertOwnerDrawColumns(std::initializer_list<TColumnSpec> columns);
    // Empties the grid and the bar (a new security).
    void ClearList();

    // The rows in view of the day's `total` records of `countId`, with the
    // series of `ids` prepared over them; `complete` when the object holds
    // all of them.
    struct TPreparedWindow {
        TRowWindow rows;
        std::int32_t count = 0;
        bool complete = false;
    };
    TPreparedWindow PrepareWindow(std::int32_t countId, std::int32_t total, std::initializer_list<std::int32_t> ids);
    // After a fill: the bar over `total` records, kept at the end when it was
    // there (unless the list moved itself) or had no range yet.
    void FinishFill(std::int32_t total, const TRowWindow& w);

    // Appends a row and fills its owner-drawn time cell; the row starts a
    // minute after the previous row's time.
    ::widgets::tagGridRow* AppendTimeRow(std::int32_t flagTime, std::int32_t rowID);
    // The text and colour a time cell shows on row `nRow`: a repeated second
    // (but on the top row) and a row not loaded yet show their numbers.
    void TimeCellText(const ::widgets::tagGridItem& item, int nRow, std::string& text, std::uint32_t& color) const;

    // Whether the object lacks any of the rows a request would ask for in
    // series `countId` (all of them without a source).
    bool RequestedRowsMissing(std::int32_t countId) const;
    // A header cell's caption in the cache's font `fontId` and the scheme's
    // `colorKey`, aligned as its column says within `r`.
    void DrawHeaderCaption(gfx::Canvas& dc, const ::widgets::tagGridColumn& col, const gfx::Rect& r, int fontId,
                           const char* colorKey) const;

    std::uint32_t SchemeColor(const char* key) const;

    bool FFirstRequest = true;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    IWindowSeriesSource* m_source = nullptr;
    // The formats too: without them prices and sizes showed unformatted, in black.
    void BindSources() {
        m_source = m_bound.Resolve(*this, m_source);
        m_formats = m_bound.ResolveFormats(*this, m_formats);
    }
    TSecuritySourceBinding m_bound;
    IDealFormats* m_formats = nullptr;
    std::int32_t m_nOldTime = 0;
    double m_dPrice = 0;
    // Set while the list refills itself (a resize, a timer tick): the bar
    // then stays where it is.
    bool m_bUpdateInner = false;

private:
    void StartRequestTimer();
    void StopRequestTimer();
    void OnRequestTimer();

    int m_nTimeCounter = 0;
    std::uint32_t m_timer = 0;
};

}  // namespace quotes::widgets
