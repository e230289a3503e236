#pragma once

// What the K-line price pane hands the day under its cross-hair to: the
// history minute charts associated with it in the layout. The intraday
// charts sit above the K-line library, so they implement this and the price
// pane finds them by class name. Called from the charts' handlers on their
// frame's thread, which the graphics frame checks (platform::ThreadAffinity).

namespace quotes::charts {

class IMinuteHisDateTarget {
public:
    virtual ~IMinuteHisDateTarget() = default;
    // Shows the day AYyyymmdd (today's date shows the live day) and, when the
    // day changed and the chart is visible, asks for its data.
    virtual void ShowMinuteHisDate(int AYyyymmdd, int ATodayYyyymmdd) = 0;
};

}  // namespace quotes::charts
