#pragma once

#include <chrono>
#include <functional>

namespace testkit {

// Polls `condition` until it holds or `timeout` passes; true when it held.
// Tests wait for conditions this way, never with a bare sleep.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace testkit
