#include "quotes/reports/ZrTimer.h"

#include "core/log/AppLogs.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"

#include <exception>

namespace quotes::reports {

TZrTimer::TZrTimer(::widgets::TGraphicsObject* AOwner) : FOwner(AOwner) {}

TZrTimer::~TZrTimer() {
    FOnTimer = nullptr;
    FEnabled = false;
    UpdateTimer();
}

void TZrTimer::SetEnabled(bool Value) {
    FThread.check();
    // Enabling an enabled timer that is not running (its owner has joined a
    // frame since) starts it; otherwise the same value changes nothing.
    if (Value == FEnabled && (m_id != 0 || !Value))
        return;
    FEnabled = Value;
    UpdateTimer();
}

void TZrTimer::SetInterval(std::uint32_t Value) {
    FThread.check();
    if (Value == FInterval)
        return;
    FInterval = Value;
    UpdateTimer();
}

void TZrTimer::SetOnTimer(std::function<void()> Value) {
    FThread.check();
    FOnTimer = std::move(Value);
    UpdateTimer();
}

void TZrTimer::UpdateTimer() {
    FThread.check();
    ::widgets::TGraphicsFrame* frame = FOwner ? FOwner->ParentFrame() : nullptr;
    if (m_id && frame)
        frame->KillWidgetTimer(FOwner, m_id);
    m_id = 0;
    if (FInterval != 0 && FEnabled && FOnTimer && frame)
        m_id = frame->SetWidgetTimer(FOwner, FInterval, [this] { Tick(); });
}

void TZrTimer::Tick() {
    // A failure in the handler goes to the log, never out of the timer's dispatch.
    try {
        if (FOnTimer)
            FOnTimer();
    } catch (const std::exception& e) {
        AppLog::TryLine(std::string("TZrTimer: ") + e.what());
    }
}

}  // namespace quotes::reports
