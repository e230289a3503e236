/*
 * Polls a condition on the calling thread until it holds or a scaled deadline passes.
 */
#include "testkit/WaitFor.h"

#include <thread>

#include "testkit/TimeScale.h"

namespace testkit {

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout * slowdown() * waitStretch();
    for (;;) {
        if (condition())
            return true;
        // Tested after the condition, so even a zero timeout checks it once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace testkit
