/*
 * Holds the process-wide service set, wraps its optional log and colour callbacks so that callers
 * need not test them, converts between numbers and text, and runs a restartable timer.
 */
#include "quotes/special/SpecialServices.h"

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

namespace quotes::special {

TSpecialServices& SpecialServices() {
    static TSpecialServices services;
    return services;
}

void SpecialLog(const TSpecialServices& AServices, const std::string& ALogName, const std::string& AText) {
    if (AServices.Log)
        AServices.Log(ALogName, AText);
}

TQuoteColors SpecialColors(const TSpecialServices& AServices) {
    // Without a colour service all three colours are 0.
    return AServices.Colors ? AServices.Colors() : TQuoteColors{};
}

std::string ShortDecimal(double AValue) { return core::format::FormatFloat("0.###############", AValue); }

std::string Fixed2(double AValue) { return core::format::FormatFloat("0.00", AValue); }

double TextToNumber(const std::string& AText) { return platform::text::parseDecimal(AText).value_or(0); }

TSpecialTimer::TSpecialTimer(std::function<std::shared_ptr<void>(std::uint32_t, std::function<void()>)> AStart,
                             std::uint32_t AInterval, std::function<void()> ATick)
    : m_start(std::move(AStart)), m_interval(AInterval), m_tick(std::move(ATick)) {}

void TSpecialTimer::SetEnabled(bool Value) {
    if (m_enabled == Value)
        return;
    m_enabled = Value;
    Update();
}

void TSpecialTimer::SetInterval(std::uint32_t Value) {
    if (m_interval == Value)
        return;
    m_interval = Value;
    Update();
}

// Both setters end here when a value really changes. The old handle is released first, so two
// timers never overlap; a new interval on an enabled timer therefore starts a fresh period.
// Interval 0 keeps it stopped though still enabled.
void TSpecialTimer::Update() {
    m_handle.reset();
    if (m_enabled && m_interval > 0 && m_start && m_tick)
        m_handle = m_start(m_interval, m_tick);
}

}  // namespace quotes::special
