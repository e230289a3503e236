#pragma once

// What the tick list and the compact trade list share: their grid and bar,
// where the trades come from, the display switches both have and the state
// of the merge. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealListRules.h"
#include "quotes/widgets/SecuritySources.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>

namespace widgets {
class TGPVertScrollBar;
}  // namespace widgets

namespace quotes::widgets {

class IDealSeriesSource;
class IDealFormats;

template <class Grid>
class TDealListWidget : public ::widgets::THQBaseWidget {
public:
    // Where the trades and their formats come from (not owned; null: none).
    void SetSeries(IDealSeriesSource* s) {
        this->Thread().check();
        m_series = s;
    }
    void SetFormats(IDealFormats* f) {
        this->Thread().check();
        m_formats = f;
    }

    Grid* Report() const { return m_ctlReport; }
    ::widgets::TGPVertScrollBar* ScrollBar() const { return m_sbrVert; }

    bool ShowBySelDirection() const { return FShowBySelDirection; }
    void SetShowBySelDirection(bool v) { FShowBySelDirection = v; }
    bool ShowSecond() const { return FShowSecond; }
    void SetShowSecond(bool v) { FShowSecond = v; }
    bool ShowPositionChange() const { return FShowPositionChange; }
    void SetShowPositionChange(bool v) { FShowPositionChange = v; }

protected:
    std::uint32_t SchemeColor(const char* key) const { return SchemeKeyColor(m_ColorMgr, key); }

    bool FShowBySelDirection = true;
    bool FShowSecond = true;
    bool FShowPositionChange = false;
    Grid* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    IDealSeriesSource* m_series = nullptr;
    IDealFormats* m_formats = nullptr;
    // The data object's series and the frame's formats, unless handed in.
    void BindSources() {
        m_series = m_bound.Resolve(*this, m_series);
        m_formats = m_bound.ResolveFormats(*this, m_formats);
    }
    TSecuritySourceBinding m_bound;
    // The last merged trade's time and the numbers of repeated seconds.
    std::int32_t m_nOldTime = 0;
    TSameSecondCounter m_nTradeNumber;
};

}  // namespace quotes::widgets
