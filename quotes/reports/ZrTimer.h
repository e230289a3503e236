#pragma once

// TZrTimer: a timer for window-less widgets, run by the owner's frame (whose
// timer service a test drives by hand). Every change of Enabled, Interval or
// OnTimer stops it and, when enabled with an interval and a callback, starts
// it again; setting a value it already has changes nothing. An owner not yet
// on a frame starts it at the next change. Main thread only; the frame's timer
// service it runs on checks it (platform::ThreadAffinity).

#include <cstdint>
#include <functional>

#include "platform/thread/ThreadAffinity.h"

namespace widgets {
class TGraphicsObject;
}

namespace quotes::reports {

class TZrTimer {
public:
    explicit TZrTimer(::widgets::TGraphicsObject* AOwner);
    ~TZrTimer();
    TZrTimer(const TZrTimer&) = delete;
    TZrTimer& operator=(const TZrTimer&) = delete;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    std::uint32_t Interval() const { return FInterval; }
    void SetInterval(std::uint32_t Value);
    void SetOnTimer(std::function<void()> Value);
    // Whether the frame's timer runs now.
    bool Running() const { return m_id != 0; }

private:
    void UpdateTimer();
    void Tick();

    ::widgets::TGraphicsObject* FOwner;
    std::uint32_t FInterval = 1000;
    std::function<void()> FOnTimer;
    bool FEnabled = true;
    std::uint32_t m_id = 0;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::reports
