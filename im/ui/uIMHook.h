#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "im/protocol/uIMCommonType.h"
#include "platform/thread/ThreadAffinity.h"

// Idle detection: after the automatic-away time without keyboard or mouse
// input the user's state turns away, and back to online at the first input.
// The time of the last input comes from a source (the X screen saver
// extension in the terminal, a fake in tests); the options say whether and
// after how many minutes. The owner runs the two checks on timers (2 s for
// going away, 500 ms for coming back) and changes the state itself. Main
// thread only.
namespace im::ui {

class ILastInputSource {
public:
    virtual ~ILastInputSource() = default;
    // Milliseconds since the last input; negative when unknown.
    virtual std::int64_t IdleMilliseconds() = 0;
};

// The X screen saver extension's idle time; a source that always answers
// "unknown" (logged once) without an X display.
std::unique_ptr<ILastInputSource> MakeX11LastInputSource();

class TIMHooker {
public:
    using TIMUserStateChangeEvent = std::function<void(TIMUserState AState)>;
    static constexpr int kAwayInterval = 2000;
    static constexpr int kInputInterval = 500;

    // Without the option readers: the IM options "AUTOAWAY" and "AUTOAWAYTIME".
    explicit TIMHooker(std::unique_ptr<ILastInputSource> ASource, std::function<bool()> AAutoAway = nullptr,
                       std::function<int()> AAutoAwayMinutes = nullptr);

    TIMUserStateChangeEvent OnStateChange;
    // The source is asked once; the checks run from now on.
    void InitHook();
    bool Valid() const { return FValid; }
    bool InAutoAway() const { return FInAutoAway; }
    // The two timers' ticks.
    void AwayCheck();
    void InputCheck();

private:
    std::int64_t LimitMs() const;

    std::unique_ptr<ILastInputSource> FSource;
    std::function<bool()> FAutoAway;
    std::function<int()> FAutoAwayMinutes;
    bool FValid = false;
    bool FStarted = false;
    bool FInAutoAway = false;
    platform::ThreadAffinity FThread;
};

}  // namespace im::ui
