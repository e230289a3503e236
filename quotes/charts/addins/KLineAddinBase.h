#pragma once

// The context the chart add-ins of this module share: the panes they live
// on, the price pane's data source and bar logic, the frame's request
// adapter and colours, and the helpers every add-in repeats (the buttons it
// owns among its pane's controls, the window y of a value). Main thread only;
// add-ins run inside their pane's handlers, which the graphics frame checks
// (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/KLineAddin.h"

#include <cstdint>
#include <string>
#include <vector>

namespace widgets {
class TColorMgrEx;
class TGraphicsObject;
class TGraphicsFrameEx;
class TGPVirtualControl;
class TVirtualCoordinate;
}  // namespace widgets

namespace quotes::charts {
class IKLineDataSource;
class IKLineHistoryRequester;
class TGPKLine;
class TGPKLineIndex;
}  // namespace quotes::charts

namespace quotes::charts::addins {

// The cycle codes of the K-line.
inline constexpr std::int32_t kCycleDay = 1120;
inline constexpr std::int32_t kCycleYear = 1123;
inline constexpr std::int32_t kCycleFiveMinutes = 1125;

class TKLineAddinEx : public TKLineAddin {
public:
    void InitAddin() override;

    TGPKLine* PricePane() const;
    TGPKLineIndex* IndexPane() const;
    // The pane the add-in lives on, as a widget.
    widgets::TGraphicsObject* ParentObject() const;
    widgets::TGraphicsFrameEx* Frame() const;
    // The price pane's data source (the pane's data object).
    IKLineDataSource* Data() const;
    IKLineHistoryRequester* HistoryRequester() const;
    std::int32_t CycleType() const;
    bool IsDayCycle() const {
        const std::int32_t c = CycleType();
        return c >= kCycleDay && c <= kCycleYear;
    }
    // The price pane's prices stand on the log mapping: the pane's own
    // rule (attached securities on day bars show linear prices).
    bool IsLogCoord() const;
    bool IsSuspention() const;
    int KLineAuthority() const;
    void SetKLineAuthority(int v);
    void UpdateToolBarStatus() const;
    std::uint32_t ParentID() const;
    widgets::TColorMgrEx* ColorMgr() const { return m_ColorMgr; }
    gfx::Color SchemeColor(const char* key) const;
    // Today at the servers' clock as yyyymmdd (the price pane's clock).
    int Today() const;

protected:
    // Frees every control of the parent's list that `mine` accepts.
    void FreeControls(bool (*mine)(const widgets::TGPVirtualControl*));

    widgets::TColorMgrEx* m_ColorMgr = nullptr;
    platform::ThreadAffinity FThread;
};

// Window y of a value on a value-to-pixel map.
int WindowY(const widgets::TVirtualCoordinate& vc, double v);

// "YYYYMMDD" of a yyyymmdd value; and yyyymmdd of one plus a number of days.
std::string DateText(int yyyymmdd);
int AddDays(int yyyymmdd, int days);

// The comma list split into codes, blanks around each ignored, empties
// dropped, order kept.
std::vector<std::string> SplitCodeList(const std::string& text);

}  // namespace quotes::charts::addins
