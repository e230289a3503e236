#pragma once

#include <chrono>
#include <functional>

namespace testkit {

// The deadline of the kit's waits unless a test says otherwise.
inline constexpr std::chrono::milliseconds kDefaultTimeout{10000};

// Polls `condition` until it holds or `timeout` passes; true when it held.
// Tests wait for conditions this way, never with a bare sleep. The
// deadline stretches with testkit::slowdown and testkit::stretchWaits
// (testkit/TimeScale.h).
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kDefaultTimeout);

}  // namespace testkit
