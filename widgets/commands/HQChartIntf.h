#pragma once

// The chart widgets the HQ commands drive, declared here and implemented by
// the charts above the widget framework. The frame finds them among a page's
// widgets by widget type and reaches these interfaces from the widget.
// Property writes (KLineType, KLineCoord, MAType, ShowVolume, MaConfigDlg,
// IncIndexGlyph, DecIndexGlyph, ShowYBHLD, ShowTargetPrice) go through the
// published-property registry on Published().

#include <cstdint>
#include <string>
#include <vector>

namespace core::rtti {
class TPublished;
}

namespace widgets {

inline constexpr std::uint32_t kWidgetKLineContainer = 10001;
inline constexpr std::uint32_t kWidgetKLineChart = 10003;
inline constexpr std::uint32_t kWidgetIndicatorPane = 10007;
inline constexpr std::uint32_t kWidgetIndicatorTemplateTabs = 10100;
inline constexpr std::uint32_t kWidgetMinuteIndicatorContainer = 10101;

// The K-line chart (10003).
class IKLineChart {
public:
    virtual core::rtti::TPublished& Published() = 0;
    // Changes the cycle and requests its data.
    virtual void SetCycleType(std::int32_t ACycle) = 0;
    virtual void SetCycleTypeNoRequest(std::int32_t ACycle) = 0;
    virtual std::int32_t CycleType() = 0;
    // Moves on to the chart's next cycle.
    virtual void SwitchCycleType() = 0;
    virtual void ShowMA(bool AShow, bool ARefresh) = 0;
    virtual void SetMAGroup(std::int32_t AGroup) = 0;
    virtual std::int32_t IndexGlyphCount() = 0;
    virtual void Refresh() = 0;
    virtual void SimpleRefresh() = 0;
    // Centres the chart on the bar of a date-time (a trade signal's, say);
    // a chart that cannot position itself ignores it.
    virtual void PositionKLine(double ADateTime) { (void)ADateTime; }

protected:
    ~IKLineChart() = default;
};

// An indicator pane (10007).
class IIndicatorPane {
public:
    // The id of the indicator shown, 1 to 45.
    virtual std::int32_t IndexType() = 0;
    // Switches the pane's indicator.
    virtual void SetIndexType(std::int32_t AType) = 0;
    virtual void OnModifyParam() = 0;
    virtual bool PaneVisible() = 0;

protected:
    ~IIndicatorPane() = default;
};

// The K-line container (10001).
class IKLineContainer {
public:
    // Its chart; null when it has none.
    virtual IKLineChart* KLineChart() = 0;
    // The pane whose ID is the container's focused pane ID; null when none.
    virtual IIndicatorPane* FocusedIndexPane() = 0;
    // Its direct children of widget type 10007, in order.
    virtual std::vector<IIndicatorPane*> IndexPanes() = 0;

protected:
    ~IKLineContainer() = default;
};

// The indicator template tab container (10100).
class IIndicatorTemplateTabs {
public:
    virtual void SwitchTemplate(std::int32_t ATemplate) = 0;

protected:
    ~IIndicatorTemplateTabs() = default;
};

// The minute indicator container (10101).
class IMinuteIndicatorContainer {
public:
    virtual void SwitchIndex(const std::string& AName) = 0;

protected:
    ~IMinuteIndicatorContainer() = default;
};

// The time control bar ("TGPTimeControlBar"): an intraday chart hands it the
// market's opening and closing times after a code change.
class ITimeControlBar {
public:
    // The start and end pickers show these times of day (fractions of a day).
    virtual void SetChangeTime(double ADTStart, double ADTEnd) = 0;

protected:
    ~ITimeControlBar() = default;
};

}  // namespace widgets
