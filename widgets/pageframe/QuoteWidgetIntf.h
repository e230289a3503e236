#pragma once

// Quote widgets above the widget framework that the page frame's commands
// drive, found among a page's widgets by widget type; the quote widgets
// implement them, tests use doubles.

#include <string>

namespace widgets {

inline constexpr int kWidgetToolBar = 10009;
inline constexpr int kWidgetPriceDealList = 10022;
inline constexpr int kWidgetSectorTree = 10024;
inline constexpr int kWidgetAutoTabContainer = 1034;
inline constexpr int kWidgetAutoTabContainerExt = 10025;
inline constexpr int kWidgetMinuteDealList = 10051;
inline constexpr int kWidgetDealReportList = 10116;
inline constexpr int kWidgetShortSmartTotal = 10118;
inline constexpr int kWidgetStatisticShortSmart = 10119;
inline constexpr int kWidgetShortSmart = 10120;
inline constexpr int kWidgetStatisticShortSmartContainer = 10121;
inline constexpr int kWidgetReportSelectContainer = 1033;

// A toolbar (10009).
class IToolBar {
public:
    // Every button takes the state of what it stands for.
    virtual void UpdateAllToolBarStatus() = 0;

protected:
    ~IToolBar() = default;
};

// The short-term alert list (10120).
class IShortSmart {
public:
    virtual void ShowAll() = 0;

protected:
    ~IShortSmart() = default;
};

// The statistic short-term alert (10119).
class IStatisticShortSmart {
public:
    virtual void CfgStatistcAlertEvents() = 0;

protected:
    ~IStatisticShortSmart() = default;
};

// The report select container (1033).
class IReportSelectContainer {
public:
    virtual void SelPageByName(const std::string& AName) = 0;

protected:
    ~IReportSelectContainer() = default;
};

}  // namespace widgets
