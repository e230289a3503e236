#pragma once

// What the panes read from the add-ins they host, found by the add-ins'
// registration names: the attached securities ("TKLineAttachAddin") and the
// ex-rights adjustment mode ("KLineFQuanAddin") of the price pane, the
// attached code of an indicator pane's overlays and the premium index's
// value at a bar. Called from the charts'
// handlers on their frame's thread, which the graphics frame checks
// (platform::ThreadAffinity).

#include <string>

namespace quotes::charts {

// The comma list of attached securities.
class IKLineAttachAddin {
public:
    virtual const std::string& AttachKLine() const = 0;
    virtual void SetAttachKLine(const std::string& value) = 0;

protected:
    ~IKLineAttachAddin() = default;
};

// The chart-wide adjustment: 0 none, 1 backward, 2 forward.
class IKLineAuthorityAddin {
public:
    virtual int Authority() const = 0;
    virtual void SetAuthority(int value) = 0;

protected:
    ~IKLineAuthorityAddin() = default;
};

// An indicator pane's overlay that has a value at each bar of the price
// pane (the premium index's close), which the pane's title shows.
class IKLineCycleValueAddin {
public:
    virtual double GetCycleValue(int nCycle) const = 0;

protected:
    ~IKLineCycleValueAddin() = default;
};

inline constexpr const char* kAttachAddinName = "TKLineAttachAddin";
inline constexpr const char* kIndexAttachAddinName = "TKLineIndexAttachAddin";
inline constexpr const char* kBSIndexAttachAddinName = "TBSKLineIndexAttachAddin";
inline constexpr const char* kFQuanAddinName = "KLineFQuanAddin";

}  // namespace quotes::charts
